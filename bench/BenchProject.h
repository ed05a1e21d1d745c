#pragma once

// The project the window benchmarks open: project P1 in a scratch folder, its
// database a copy of a given file beside a copy of the shipped program
// database, and the main window on it as the program opens it.

#include "shell/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace benchdata {

// Notes each paint of the widget it watches.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

struct BenchProject {
    QString project; // P1velastra.mdb
    QString program; // velastra.mdb
};

// Copies `source` in as the project's database.
inline BenchProject PlaceBenchProject(const QString& dir, const QString& source) {
    BenchProject p{QDir(dir).filePath("P1velastra.mdb"), QDir(dir).filePath("velastra.mdb")};
    QFile::copy(source, p.project);
    QFile::copy(QDir(VELASTRA_DB_DIR).filePath("velastra.mdb"), p.program);
    for (const QString& f : {p.project, p.program})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    return p;
}

// The main window on that project, its current project, shown at the
// benches' size.
inline void ShowOnBenchProject(TMainForm& main, const BenchProject& p) {
    TWorkspace& workspace = *main.Workspace;
    workspace.CurrentDb.ProjectNumber = "P1";
    workspace.CurrentDb.ProjectDirectory = QFileInfo(p.project).absolutePath();
    workspace.VelastraDB.SetDatabaseName(p.program);
    workspace.Data.SetDatabaseName(p.project);
    main.resize(1280, 900);
    main.show();
    QApplication::processEvents();
}

} // namespace benchdata
