// The folders of the source tree form layers: each includes only from the
// folders beneath it, in the order the README's layout table gives, and the
// core (the folders beneath widgets/) includes no header of Qt's widget
// modules, not even by its module path.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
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

} // namespace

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
    static const QRegularExpression widgetModule(
        QStringLiteral("^\\s*#\\s*include\\s+<(QtWidgets|QtPrintSupport|QtSvg|QtSvgWidgets)\\b"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (int layer = 0; layer < kFirstWindowLayer; ++layer)
        for (const QString& path : sourcesOf(kLayers[layer]))
            if (widgetModule.match(textOf(path)).hasMatch())
                found << QDir(QStringLiteral(VELASTRA_SOURCE_DIR)).relativeFilePath(path);
    EXPECT_EQ(found.join('\n').toStdString(), "");
}
