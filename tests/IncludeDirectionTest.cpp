// The folders of the source tree form layers: each includes only from the
// folders beneath it, in the order the README's layout table gives, and the
// core (the folders beneath widgets/) includes no header of Qt's widget
// modules, not even by its module path. Inside a folder, one direction too: a
// module (folder/Name.h with folder/Name.cpp) never includes, directly or
// through other modules, a module that includes it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lowest first.
const QStringList kLayers = {"platform", "records", "analysis", "page",
                             "widgets",  "forms",   "graphs",   "shell"};
const int kFirstWindowLayer = 4; // widgets/

QStringList sourcesOf(const QString& folder) {
    QStringList out;
    const QDir dir(QDir(QStringLiteral(VELASTRA_SOURCE_DIR)).filePath(folder));
    for (const QString& name : dir.entryList({"*.h", "*.cpp"}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QString textOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Module ("folder/Name") to the modules it includes.
using ModuleGraph = QMap<QString, QSet<QString>>;

ModuleGraph moduleGraph() {
    static const QRegularExpression project(
        QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+/[A-Za-z0-9_]+)\\.h\""),
        QRegularExpression::MultilineOption);
    ModuleGraph graph;
    for (const QString& folder : kLayers)
        for (const QString& path : sourcesOf(folder)) {
            const QString module = folder + '/' + QFileInfo(path).completeBaseName();
            QSet<QString>& includes = graph[module];
            auto it = project.globalMatch(textOf(path));
            while (it.hasNext()) {
                const QString included = it.next().captured(1);
                if (included != module) includes.insert(included);
            }
        }
    return graph;
}

// The strongly connected groups of two or more modules (Tarjan), each sorted,
// in order of their first module.
QList<QStringList> circlesOf(const ModuleGraph& graph) {
    QHash<QString, int> index, low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> circles;
    int next = 0;
    std::function<void(const QString&)> visit = [&](const QString& v) {
        index[v] = low[v] = next++;
        stack << v;
        onStack.insert(v);
        for (const QString& w : graph.value(v)) {
            if (!graph.contains(w)) continue; // a header of no module, or outside the tree
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        QStringList group;
        QString w;
        do {
            w = stack.takeLast();
            onStack.remove(w);
            group << w;
        } while (w != v);
        if (group.size() > 1) {
            group.sort();
            circles << group;
        }
    };
    for (auto it = graph.cbegin(); it != graph.cend(); ++it)
        if (!index.contains(it.key())) visit(it.key());
    std::sort(circles.begin(), circles.end(),
              [](const QStringList& a, const QStringList& b) { return a.first() < b.first(); });
    return circles;
}

} // namespace

TEST(IncludeDirection, CirclesAreFoundWithEveryModuleInThem) {
    struct Case {
        ModuleGraph graph;
        QList<QStringList> circles;
    };
    const Case cases[] = {
        // A chain is no circle; a header outside the tree is no module.
        {{{"a/A", {"a/B"}}, {"a/B", {"a/C", "x/Gone"}}, {"a/C", {}}}, {}},
        // Two modules that include each other.
        {{{"a/A", {"a/B"}}, {"a/B", {"a/A"}}}, {{"a/A", "a/B"}}},
        // Round through a third, with a module hanging off the circle and a
        // second, separate circle.
        {{{"a/A", {"a/B", "a/D"}},
          {"a/B", {"a/C"}},
          {"a/C", {"a/A"}},
          {"a/D", {}},
          {"b/E", {"b/F"}},
          {"b/F", {"b/E", "a/A"}}},
         {{"a/A", "a/B", "a/C"}, {"b/E", "b/F"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(circlesOf(c.graph), c.circles);
}

TEST(IncludeDirection, NoModuleIncludesAModuleThatIncludesIt) {
    const ModuleGraph graph = moduleGraph();
    EXPECT_GT(graph.size(), 100); // the folders were found
    QStringList found;
    for (const QStringList& circle : circlesOf(graph))
        found << QStringLiteral("circle: ") + circle.join(QStringLiteral(", "));
    EXPECT_EQ(found.join('\n').toStdString(), "");
}

TEST(IncludeDirection, EveryFolderIncludesOnlyFromTheFoldersBeneathIt) {
    static const QRegularExpression project(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"),
                                            QRegularExpression::MultilineOption);
    QStringList upward;
    int files = 0;
    for (int layer = 0; layer < kLayers.size(); ++layer) {
        for (const QString& path : sourcesOf(kLayers[layer])) {
            ++files;
            auto it = project.globalMatch(textOf(path));
            while (it.hasNext()) {
                const QString folder = it.next().captured(1);
                const int included = kLayers.indexOf(folder);
                if (included > layer)
                    upward << QStringLiteral("%1 includes from %2/")
                                  .arg(QDir(QStringLiteral(VELASTRA_SOURCE_DIR))
                                           .relativeFilePath(path),
                                       folder);
            }
        }
    }
    EXPECT_GT(files, 100); // the folders were found
    EXPECT_EQ(upward.join('\n').toStdString(), "");
}

TEST(IncludeDirection, TheCoreIncludesNoWidgetModuleHeader) {
    // Qt Svg itself (the chart's SVG pictures) needs no widget and is allowed;
    // Qt Svg Widgets, Qt Widgets and Qt Print Support all bring QWidget in.
    static const QRegularExpression widgetModule(
        QStringLiteral("^\\s*#\\s*include\\s+<(QtWidgets|QtPrintSupport|QtSvgWidgets)\\b"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (int layer = 0; layer < kFirstWindowLayer; ++layer)
        for (const QString& path : sourcesOf(kLayers[layer]))
            if (widgetModule.match(textOf(path)).hasMatch())
                found << QDir(QStringLiteral(VELASTRA_SOURCE_DIR)).relativeFilePath(path);
    EXPECT_EQ(found.join('\n').toStdString(), "");
}
