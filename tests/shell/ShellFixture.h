#pragma once

// A main window over a database folder of its own, with clean preferences.
#include "graphs/SieveForm.h"
#include "platform/Settings.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"
#include "tests/graphs/WindowState.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// Which shipped databases the folder holds.
struct Shipped {
    bool master = true;
    bool program = true;
    bool blank = true;
};

class ShellTest : public ::testing::Test {
protected:
    QString dbDir;

    void SetUp() override {
        for (const char* group : {"Directories", "Other", "Toolbar"})
            settings::removeGroup(QLatin1String(group));
    }

    // A database folder with the chosen databases, named in the preferences.
    QString makeDatabaseFolder(Shipped shipped = {}) {
        dbDir = freshDir(QStringLiteral("db"));
        if (shipped.master) copyShippedDatabase(QStringLiteral("morvaneproject.mdb"), dbDir);
        if (shipped.program) copyShippedDatabase(QStringLiteral("velastra.mdb"), dbDir);
        if (shipped.blank) copyShippedDatabase(QStringLiteral("velastrablank.mdb"), dbDir);
        settings::writeString(QStringLiteral("Directories"), QStringLiteral("Database"), dbDir);
        settings::writeString(QStringLiteral("Directories"), QStringLiteral("Default"),
                              freshDir(QStringLiteral("default")));
        return dbDir;
    }

    // The main window as the program builds it, with no command line.
    std::unique_ptr<TMainForm> makeMainForm(Shipped shipped = {}) {
        makeDatabaseFolder(shipped);
        return makeForm();
    }

    std::unique_ptr<TMainForm> makeForm() {
        auto form = std::make_unique<TMainForm>();
        form->CommandLineArgs.clear();
        return form;
    }

    // A fresh project folder holding the project's database, a copy of the
    // blank one, as New Project leaves it.
    static QString projectFolder(const QString& number) {
        const QString dir = freshDir(QStringLiteral("project"));
        QFile::rename(copyShippedDatabase(QStringLiteral("velastrablank.mdb"), dir),
                      QDir(dir).filePath(number + QStringLiteral("velastra.mdb")));
        return dir;
    }

    // A graph window of a kind in the frame.
    static TSieveForm* addWindow(TMainForm& form, TGraphWindowKind kind, bool saved = true) {
        auto* w = new TSieveForm;
        w->Kind = kind;
        SetSaved(w, saved);
        form.AddGraphWindow(w);
        return w;
    }
};

} // namespace testing_support
