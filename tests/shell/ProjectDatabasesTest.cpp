// Project databases: naming, opening a project, and the New Project and Open
// Project dialogs over the master project list.
#include "records/ProjectDatabases.h"
#include "forms/NewProjectForm.h"
#include "shell/ProjectOpening.h"

#include "forms/ImportProjectForm.h"
#include "forms/OpenProjectForm.h"
#include "tests/shell/ShellFixture.h"
#include "widgets/CommandGuard.h"
#include <QApplication>
#include <QKeyEvent>

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// Each test gets a fresh main form from makeMainForm after ShellTest::SetUp. The helpers open
// projects, count rows of the master project list, build TCurrentDb values and drive the New
// Project dialog the way a user does.
class ProjectDatabases : public ShellTest {
protected:
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        ShellTest::SetUp();
        form = makeMainForm();
    }

    // What the New Project command hands its dialog to open the new project.
    std::function<void(const TCurrentDb&)> openProject() {
        // The lambda reads form through this when it is called, not when it is made. The bool from
        // OpenProjectDatabase is dropped, so tests check the outcome through the workspace and
        // answers().
        return [this](const TCurrentDb& p) { OpenProjectDatabase(form.get(), p); };
    }

    // An empty number counts every row of the master Projects table; otherwise only rows with that
    // ProjectNumber are counted, so 1 means the project is listed once.
    int projectRows(const QString& number = {}) {
        TDataset q(&form->Workspace->Projects);
        q.SetSQL(number.isEmpty() ? "SELECT * FROM Projects"
                                  : "SELECT * FROM Projects WHERE ProjectNumber = :N");
        // The parameter is bound only when the WHERE clause with :N was chosen above.
        if (!number.isEmpty()) q.ParamByName("N").SetAsString(number);
        q.Open();
        return q.RecordCount();
    }

    static TCurrentDb project(const QString& number, const QString& dir,
                              const QString& name = "Name") {
        TCurrentDb p;
        p.ProjectNumber = number;
        p.ProjectDirectory = dir;
        p.ProjectName = name;
        return p;
    }

    // Makes a folder read-only even for a process that may write anywhere.
    static bool makeReadOnly(const QString& dir) {
        // Owner read and execute only. A process allowed to write anywhere still finds the folder
        // writable after this, which the check below detects.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        if (!QFileInfo(dir).isWritable()) return true;
        // Making the folder immutable is the fallback. Success is judged by writability, not by
        // the exit code; false means the folder stays writable and the caller skips its test.
        QProcess::execute("chattr", {"+i", dir});
        return !QFileInfo(dir).isWritable();
    }
    static void makeWritable(const QString& dir) {
        // The immutable flag is cleared first, because a folder that keeps it refuses the
        // permission change after it.
        QProcess::execute("chattr", {"-i", dir});
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A New Project dialog filled in and confirmed.
    void createProject(const QString& id, const QString& name, const QString& dir) {
        // The steps follow the user's order: activate, type the ID, leave the ID field, then fill
        // the rest and confirm.
        TNewProjectForm dialog(form.get(), form->Workspace.get(), openProject());
        dialog.FormActivate();
        dialog.ProjectNumber->setText(id);
        // A refused ID ends here, so the test sees only the ID message and nothing else is filled
        // in.
        if (!dialog.ProjectNumberExit()) return;
        dialog.ProjectName->setText(name);
        dialog.Directory->setText(dir);
        dialog.Location->setText("Harbour");
        dialog.Grid->setText("UTM 32");
        // Confirming creates and lists the project, then opens it through openProject().
        dialog.OKBtnClick();
    }
};

TEST_F(ProjectDatabases, Naming) {
    EXPECT_EQ(ProjectDatabaseName("A1"), "A1velastra.mdb");
    EXPECT_EQ(ProjectDatabasePath("/soil", "A1"), "/soil/A1velastra.mdb");
    // A trailing slash on the folder gives no doubled separator: "/soil/" and "P17" give
    // "/soil/P17velastra.mdb".
    EXPECT_EQ(ProjectDatabasePath("/soil/", "P17"), "/soil/P17velastra.mdb");
    EXPECT_EQ(MasterDatabasePath("/db"), "/db/morvaneproject.mdb");
    EXPECT_EQ(BlankDatabasePath("/db"), "/db/velastrablank.mdb");
    // The trailing slash is dropped from a folder as shown to the user.
    EXPECT_EQ(ProjectDirectoryText("/jobs/p1/"), "/jobs/p1");
}

TEST_F(ProjectDatabases, ProjectNumberMustFitInAFileName) {
    // Spaces, dashes, underscores and inner dots are allowed, because the number only has to make
    // a file name.
    for (const char* ok : {"P17", "A-1 b", "2024_07", "Job.5"})
        EXPECT_TRUE(IsValidProjectNumber(ok)) << ok;
    // Refused: empty or blank numbers, path separators, "..", a leading dot, a colon, wildcards, a
    // tab, a quote and a pipe.
    for (const char* bad :
         {"", "   ", "a/b", "a\\b", "..", ".hidden", "x:y", "a?b", "a\tb", "quote'd", "a|b"})
        EXPECT_FALSE(IsValidProjectNumber(bad)) << bad;
}

TEST_F(ProjectDatabases, OpeningMakesTheProjectCurrent) {
    const QString dir = projectFolder("Q1");
    // Opening sets the database file, the current project, the title "Velastra - " plus the name,
    // and the last project in the "Other" settings group, and enables the project menus.
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("Q1", dir, "Quay")));
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(form->Workspace->Data.DatabaseName(), dir + "/Q1velastra.mdb");
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "Q1");
    EXPECT_EQ(form->windowTitle(), "Velastra - Quay");
    EXPECT_EQ(settings::readString("Other", "Last Project", ""), "Q1");
    EXPECT_EQ(settings::readString("Other", "Last Project Directory", ""), dir);
    EXPECT_TRUE(form->SieveAnalysesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(form->PrintProjectBtn->isEnabled());
}

// A listed project whose database has gone: the old project's windows have
// their question first, then the blank copy is made and the user told, once.
TEST_F(ProjectDatabases, AMissingDatabaseIsMadeAfterTheSaveQuestionAndAnnounced) {
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("M1", projectFolder("M1"))));
    // The first project's backup is done before its database is moved away:
    // a copy ending after the move would add a message of its own.
    form->ProjectBackup.Wait();
    // Passing false makes an analysis window with unsaved changes, so the next open asks its save
    // question first.
    TSieveForm* unsaved = addWindow(*form, TGraphWindowKind::Analysis, false);
    const QString dir = freshDir("missing");
    const QString path = dir + "/Q1velastra.mdb";

    // The old window's save fails: the open stops, and nothing is made.
    ASSERT_TRUE(QFile::rename(form->Workspace->Data.DatabaseName(),
                              form->Workspace->Data.DatabaseName() + ".away"));
    // Yes to the save question. The save fails because M1's database has been renamed away, so the
    // open returns false before Q1's database is made.
    answers().messageAnswers = {dlg::Result::Yes};
    EXPECT_FALSE(OpenProjectDatabase(form.get(), project("Q1", dir, "Quay")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "M1");
    // M1's database is put back so the second attempt can ask the question and go on.
    ASSERT_TRUE(QFile::rename(form->Workspace->Data.DatabaseName() + ".away",
                              form->Workspace->Data.DatabaseName()));

    answers().clear();
    // No discards the unsaved analysis. The open then closes its window, makes the blank database
    // and warns about it.
    answers().messageAnswers = {dlg::Result::No};
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("Q1", dir, "Quay")));
    EXPECT_FALSE(form->GraphWindows().contains(unsaved));
    // Exactly two messages, in this order: the save question, then the single warning about the
    // new database.
    ASSERT_EQ(answers().messages.size(), 2u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the sieve data"));
    EXPECT_EQ(answers().messages[1].text,
              "The project database " + path +
                  " was not found. A new, empty project database was made in its place.");
    EXPECT_EQ(answers().messages[1].icon, dlg::Icon::Warning);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(form->Workspace->Data.DatabaseName(), path);
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "Q1");
}

// The backup beside the project database is the database as the project
// opened, taken through SQLite: a transaction a crash cut short is not in it.
TEST_F(ProjectDatabases, OpeningBacksTheProjectUpAsSQLiteSeesIt) {
    const QString dir = projectFolder("B1");
    const QString database = dir + "/B1velastra.mdb";
    const QString backup = dir + "/B1velastra.tbk";
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("B1", dir)));
    // This row is written before the reopen, so the backup that the reopen takes includes it.
    form->Workspace->Data.Execute("INSERT INTO Sieves (BoreholeNumber) VALUES ('Saved before')");
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("B1", dir)));
    // Waiting here keeps the next insert out of the backup.
    form->ProjectBackup.Wait();
    form->Workspace->Data.Execute("INSERT INTO Sieves (BoreholeNumber) VALUES ('Saved after')");
    // The project connection is closed before the backup is read through a connection of its own.
    form->Workspace->Data.Close();
    {
        OtherConnection copy(backup);
        EXPECT_EQ(copy.value("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(copy.value("SELECT group_concat(BoreholeNumber) FROM Sieves").toString(),
                  "Saved before");
    }

    // A crash half way through a transaction, then the project opens.
    QStringList crash;
    // 300 rows, each holding 300 copies of one letter that cycles a to z, make a transaction large
    // enough to leave a journal when it is cut short.
    for (int i = 0; i < 300; ++i)
        crash << QString("INSERT INTO SieveResults (BoreholeNumber, ProjectNumber) VALUES "
                         "('Aborted', '%1')")
                     .arg(QString(300, QChar('a' + i % 26)));
    // The transaction ends by deleting every analysis; had it been applied, the backup would hold
    // no Sieves rows.
    crash << "DELETE FROM Sieves";
    const QString crashed = crashedCopy(database, crash);
    const QString crashedDir = QFileInfo(crashed).absolutePath();
    // The crash is shown by the journal left beside the copy.
    ASSERT_TRUE(QFile::exists(crashed + "-journal"));
    answers().clear();
    // The project is opened from the crashed copy's folder, so the backup is taken there.
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("B1", crashedDir)));
    form->ProjectBackup.Wait();
    EXPECT_TRUE(answers().messages.empty());
    form->Workspace->Data.Close();
    OtherConnection copy(crashedDir + "/B1velastra.tbk");
    EXPECT_EQ(copy.value("PRAGMA integrity_check").toString(), "ok");
    // No SieveResults rows and both Sieves rows mean the backup holds the rolled-back state. The
    // ORDER BY gives a stable list to compare.
    EXPECT_EQ(copy.value("SELECT count(*) FROM SieveResults").toInt(), 0);
    EXPECT_EQ(copy.value("SELECT group_concat(b) FROM (SELECT BoreholeNumber AS b FROM Sieves "
                         "ORDER BY b)")
                  .toString(),
              "Saved after,Saved before");
    // The crashed database itself passes its integrity check after the open.
    EXPECT_EQ(integrityOf(crashed), "ok");
}

TEST_F(ProjectDatabases, OpeningThatStopsChangesNothing) {
    const QString dir = projectFolder("F1");
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("F1", dir, "First")));
    const QString data = form->Workspace->Data.DatabaseName();

    const QString notADatabase = freshDir("junk");
    QFile junk(notADatabase + "/J1velastra.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file starts with text but is not an SQLite database, for the "not a database" case.
    junk.write("Standard Jet DB");
    junk.close();
    const QString noBlank = freshDir("noblank");

    // Replies are queued as answers to the questions asked. An empty lastMessage checks only that
    // some message was shown.
    struct Case {
        const char* what;
        TCurrentDb target;
        std::vector<dlg::Result> replies;
        QString lastMessage;
    };
    // The cases cover a declined folder question, a folder whose parents are missing, a hidden
    // blank database, a number that cannot name a file, and a file that is not a database.
    const Case cases[] = {
        {"folder declined",
         project("N1", scratchDir() + "/absent-n1"),
         {dlg::Result::No},
         "Could not create project directory."},
        {"folder cannot be made",
         project("N2", scratchDir() + "/absent/deeper/n2"),
         {dlg::Result::Yes},
         "Invalid directory name.  Directory could not be created."},
        {"blank missing",
         project("N3", noBlank),
         {},
         "Blank Database file can not be found. Contact Morvane."},
        {"no file name", project("../N4", noBlank), {}, ""},
        {"not a database", project("J1", notADatabase), {}, ""},
    };
    const QString blank = BlankDatabasePath(dbDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        answers().messageAnswers.assign(c.replies.begin(), c.replies.end());
        // The blank database is hidden only for its case and renamed back right after the call.
        // EXPECT_FALSE does not end the test, so the rename back always runs.
        const bool hideBlank = QString(c.what) == "blank missing";
        if (hideBlank) QFile::rename(blank, blank + ".away");
        EXPECT_FALSE(OpenProjectDatabase(form.get(), c.target));
        if (hideBlank) QFile::rename(blank + ".away", blank);
        ASSERT_FALSE(answers().messages.empty());
        if (!c.lastMessage.isEmpty()) {
            EXPECT_EQ(answers().messages.back().text, c.lastMessage);
        }
        // After every refused open, F1 stays current: its number, its database file, its title and
        // the remembered last project.
        EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "F1");
        EXPECT_EQ(form->Workspace->Data.DatabaseName(), data);
        EXPECT_EQ(form->windowTitle(), "Velastra - First");
        EXPECT_EQ(form->LastProject, "F1");
    }
    // Declining the folder question makes no folder, and with no blank database no N3 file is left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(scratchDir() + "/absent-n1"));
    EXPECT_FALSE(QFileInfo::exists(noBlank + "/N3velastra.mdb"));
}

TEST_F(ProjectDatabases, OpeningFreesAnalysisWindowsAndKeepsTemplates) {
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("W1", projectFolder("W1"))));
    // One saved analysis, one unsaved one and an unsaved template. Only the unsaved analysis asks
    // its question.
    addWindow(*form, TGraphWindowKind::Analysis);
    addWindow(*form, TGraphWindowKind::Analysis, false);
    TSieveForm* templ = addWindow(*form, TGraphWindowKind::Template, false);
    answers().messageAnswers = {dlg::Result::No}; // the unsaved analysis: do not save
    ASSERT_TRUE(OpenProjectDatabase(form.get(), project("W2", projectFolder("W2"))));
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the sieve data"));
    // Both analysis windows are freed; the template window is kept without being asked about.
    ASSERT_EQ(form->GraphWindows().size(), 1);
    EXPECT_EQ(form->GraphWindows()[0], templ);
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "W2");

    // An analysis whose save fails keeps its project open.
    addWindow(*form, TGraphWindowKind::Analysis, false);
    // With W2's database removed, the save of the new unsaved analysis fails.
    ASSERT_TRUE(QFile::remove(form->Workspace->Data.DatabaseName())); // no backup can be made
    answers().clear();
    answers().messageAnswers = {dlg::Result::Yes};
    // The failed save stops the open: W2 stays current, and the template and the new analysis both
    // stay open.
    EXPECT_FALSE(OpenProjectDatabase(form.get(), project("W3", projectFolder("W3"), "Third")));
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "W2");
    EXPECT_TRUE(form->Workspace->Data.DatabaseName().endsWith("W2velastra.mdb"));
    EXPECT_EQ(form->GraphWindows().size(), 2);
}

TEST_F(ProjectDatabases, NewProjectIsCreatedListedAndOpened) {
    const QString dir = freshDir("new");
    createProject("N17", "North quay", dir);
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(projectRows("N17"), 1);
    EXPECT_TRUE(QFile::exists(dir + "/N17velastra.mdb"));
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "N17");
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectName, "North quay");
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectDirectory, dir);
    EXPECT_EQ(form->windowTitle(), "Velastra - North quay");
    EXPECT_EQ(form->Workspace->Data.DatabaseName(), dir + "/N17velastra.mdb");
    // The row keeps every field typed into the dialog, with the folder as entered.
    TDataset row(&form->Workspace->Projects);
    row.SetSQL("SELECT * FROM Projects WHERE ProjectNumber = 'N17'");
    row.Open();
    EXPECT_EQ(row.FieldByName("Location").AsString(), "Harbour");
    EXPECT_EQ(row.FieldByName("ReferenceGrid").AsString(), "UTM 32");
    EXPECT_EQ(row.FieldByName("Directory").AsString(), dir);

    // The same ID again, in any case, is refused.
    answers().clear();
    TNewProjectForm dialog(form.get(), form->Workspace.get(), openProject());
    dialog.FormActivate();
    // "n17" clashes with the listed "N17", so the uniqueness check ignores case.
    dialog.ProjectNumber->setText("n17");
    EXPECT_FALSE(dialog.ProjectNumberExit());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "Project ID is invalid. A unique non-zero ID must be specified.");
    EXPECT_EQ(answers().messages[0].caption, "Project ID Error");
    // After a refused ID, OK and the later fields stay disabled, so nothing can be confirmed.
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    EXPECT_FALSE(dialog.ProjectName->isEnabled());
}

// A damaged master list takes no new project: New Project is refused with the
// message of every save into a damaged database, and leaves no database behind.
TEST_F(ProjectDatabases, NewProjectIsRefusedByADamagedMasterList) {
    const QString master = MasterDatabasePath(dbDir);
    // The master connection is closed before another connection writes two rows, so its index has
    // keys to damage.
    form->Workspace->Projects.Close();
    OtherConnection(master).exec("INSERT INTO Projects (ProjectNumber) VALUES ('P1'), ('P2')");
    const QString good = freshDir("good") + "/morvaneproject.mdb";
    QFile::copy(master, good);
    for (const bool importFirst : {true, false}) {
        SCOPED_TRACE(importFirst ? "found by Import Project" : "found by New Project");
        // Each round starts without a master backup file left by the round before, and with the
        // master restored from the good copy.
        QFile::remove(dbDir + "/morvaneproject.bak");
        QFile::remove(master);
        QFile::copy(good, master);
        damageIndex(master, "ProjectsProjectNumber", IndexDamage::KeyBytes);
        const QByteArray damaged = fileBytes(master);
        // Setting an empty name and then the master again makes the workspace reopen the damaged
        // file.
        form->Workspace->Projects.SetDatabaseName(QString());
        form->Workspace->Projects.SetDatabaseName(master);
        answers().clear();
        if (importFirst) {
            TImportProjectForm import(form.get(), form->Workspace.get());
            import.FormActivate();
            ASSERT_EQ(answers().messages.size(), 1u);
            answers().clear();
        }
        const QString dir = freshDir("new");
        platform::runGuarded([&] { createProject("D1", "Damaged", dir); });
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_TRUE(answers().messages[0].text.startsWith(
            "The database " + QDir::toNativeSeparators(master) + " is damaged"))
            << answers().messages[0].text.toStdString();
        form->Workspace->Projects.Close();
        // After closing, the damaged master's bytes are unchanged: the refusal wrote nothing into
        // it.
        EXPECT_EQ(fileBytes(master), damaged);
        EXPECT_FALSE(QFile::exists(dir + "/D1velastra.mdb"));
        EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    }
}

// The database of a project deleted while a copy that died mid-save had left
// its journal beside it (by hand, or by a Delete Project that left journals):
// a new database of that name, made by New Project or by opening the listed
// project, is never made beside that journal, which SQLite would play into it.
TEST_F(ProjectDatabases, ANewDatabaseIsNeverMadeBesideALeftoverJournal) {
    for (const bool byNewProject : {true, false}) {
        SCOPED_TRACE(byNewProject ? "New Project" : "opening the listed project");
        const QString number = byNewProject ? "J1" : "J2";
        const QString dir = freshDir("leftover");
        const QString database = ProjectDatabasePath(dir, number);
        QFile::copy(BlankDatabasePath(dbDir), database);
        // 3000 rows with 200 hex characters each give the killed DELETE below many pages to
        // journal.
        OtherConnection(database).exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Sieves (BoreholeNumber, SampleNumber, TestNumber, Description) "
            "SELECT 'B' || i, '1', '1', hex(randomblob(100)) FROM n");
        {
            // A separate process deletes every row inside BEGIN IMMEDIATE and is killed before it
            // commits. The scope ends the process object before the checks.
            SavingProcess dying(database, "DELETE FROM Sieves", -1, {"BEGIN IMMEDIATE", true});
            dying.kill();
        }
        ASSERT_TRUE(QFile::exists(database + "-journal"));
        // Only the journal is left, holding the rows the delete would have removed.
        ASSERT_TRUE(QFile::remove(database));

        answers().clear();
        if (byNewProject)
            createProject(number, "Again", dir);
        else
            ASSERT_TRUE(OpenProjectDatabase(form.get(), project(number, dir)));
        EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, number);
        form->ProjectBackup.Wait();
        // New Project says nothing. Opening the listed project gives one message, as a listed
        // project whose database is gone is reported when its empty database is made.
        EXPECT_EQ(answers().messages.size(), byNewProject ? 0u : 1u)
            << answers().messageTexts().join('|').toStdString();
        // No journal, a sound file and zero rows mean the journal's 3000 rows were not played into
        // the new database.
        EXPECT_FALSE(QFile::exists(database + "-journal"));
        EXPECT_EQ(integrityOf(database), "ok");
        EXPECT_EQ(OtherConnection(database).value("SELECT COUNT(*) FROM Sieves").toInt(), 0);
    }
}

// A database the program makes takes the mode a new file gets under the
// user's umask, whatever the mode of the blank database it copies.
TEST_F(ProjectDatabases, NewDatabasesFollowTheUsersUmask) {
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const struct {
        mode_t umask;
        QFile::Permissions blank;
        mode_t made;
    } cases[] = {{077, readable, 0600}, {022, ownerOnly, 0644}, {027, readable, 0640}};
    int n = 0;
    for (const auto& c : cases)
        for (const bool byNewProject : {true, false}) {
            SCOPED_TRACE(QString("umask %1, %2")
                             .arg(c.umask, 3, 8, QChar('0'))
                             .arg(byNewProject ? "New Project" : "opening the listed project")
                             .toStdString());
            ASSERT_TRUE(QFile::setPermissions(BlankDatabasePath(dbDir), c.blank));
            // The counter gives each of the six runs its own number, U1 to U6.
            const QString number = QString("U%1").arg(++n);
            const QString dir = freshDir("umask");
            // The umask is changed only around the call and then restored, so the rest of the run
            // keeps the process's own mode.
            const mode_t was = ::umask(c.umask);
            if (byNewProject)
                createProject(number, "Modes", dir);
            else
                OpenProjectDatabase(form.get(), project(number, dir));
            ::umask(was);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(ProjectDatabasePath(dir, number)).constData(), &st),
                      0);
            // Only the permission bits are compared, not the file type bits.
            EXPECT_EQ(st.st_mode & 0777, c.made);
        }
}

TEST_F(ProjectDatabases, TabbingFromAnAcceptedIdGoesToTheName) {
    TNewProjectForm dialog(form.get(), form->Workspace.get(), openProject());
    // The dialog is shown and made active so keyboard focus can really move.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.FormActivate();
    dialog.ProjectNumber->setFocus();
    dialog.ProjectNumber->setText("T1");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(dialog.ProjectNumber, &tab);
    // The Tab press is handled and the focus change finished before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(dialog.ProjectName->isEnabled());
    // An accepted ID enables the name field and moves focus to it, with no message.
    EXPECT_EQ(QApplication::focusWidget(), dialog.ProjectName);
    dialog.hide();
}

TEST_F(ProjectDatabases, NewProjectRefusals) {
    // The row count taken first lets each case check that nothing was added to the list.
    const int rows = projectRows();
    struct Case {
        const char* id;
        const char* name;
        bool existingFile; // a database of that ID already in the folder
        bool blankMissing;
        QString message;
    };
    const Case cases[] = {
        {"a/b", "Slash", false, false,
         "Project ID is invalid. A unique non-zero ID must be specified."},
        {"", "Empty", false, false,
         "Project ID is invalid. A unique non-zero ID must be specified."},
        {"E1", "", false, false, "Invalid Project Name.  Project could not be created."},
        {"E2", "Exists", true, false,
         "Database file already exists in project directory. Use import project or delete "
         "project instead."},
        {"E3", "No blank", false, true, "Blank Database file can not be found. Contact Morvane."},
    };
    const QString blank = BlankDatabasePath(dbDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        answers().clear();
        const QString dir = freshDir("refused");
        // This puts a database for the ID, such as E2velastra.mdb, in the folder before the dialog
        // runs.
        if (c.existingFile) QFile::copy(blank, ProjectDatabasePath(dir, c.id));
        if (c.blankMissing) QFile::rename(blank, blank + ".away");
        createProject(c.id, c.name, dir);
        // The blank database is restored before the asserts, so a failing case cannot leave it
        // hidden.
        if (c.blankMissing) QFile::rename(blank + ".away", blank);
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, c.message);
        EXPECT_EQ(projectRows(), rows);
        // Each refusal leaves no current project and the bare title.
        EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
        EXPECT_EQ(form->windowTitle(), "Velastra");
    }
}

TEST_F(ProjectDatabases, NewProjectCreatesItsFolderOnRequest) {
    const QString dir = freshDir("parent") + "/made";
    answers().messageAnswers = {dlg::Result::Yes};
    createProject("M1", "Made", dir);
    ASSERT_EQ(answers().messages.size(), 1u);
    // The only message is the folder question; answering Yes makes the folder and the database and
    // opens the project.
    EXPECT_EQ(answers().messages[0].text,
              "The project directory " + dir + " does not exist. Create the directory?");
    EXPECT_TRUE(QFile::exists(dir + "/M1velastra.mdb"));
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "M1");
}

TEST_F(ProjectDatabases, OpenProjectDialogRefusesARowWithoutItsFolder) {
    createProject("B1", "Beta", freshDir("beta"));
    const QString gone = freshDir("gone");
    createProject("A1", "Alpha", gone);
    // The opened project's backup copy, still being written there, would
    // keep the folder.
    form->ProjectBackup.Stop();
    // The backup of A1, which is open, is stopped and waited for so that no thread is still
    // writing into the folder removed next.
    form->ProjectBackup.WaitForStopped();
    ASSERT_TRUE(QDir(gone).removeRecursively());
    answers().clear();

    TOpenProjectForm dialog(form.get(), form->Workspace.get());
    dialog.FormActivate();
    EXPECT_EQ(dialog.DBGrid1->rowCount(), 2);
    EXPECT_EQ(dialog.CurrentRow(), 0); // A1 sorts first
    dialog.OKBtnClick();
    // Confirming a row whose folder is gone shows one error with OK and Cancel and leaves the
    // dialog unaccepted.
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].caption, "Error - Directory Does Not Exist");
    EXPECT_EQ(answers().messages[0].buttons, dlg::Ok | dlg::Cancel);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Moving to the next row selects B1, whose folder exists, so confirming now accepts it.
    dialog.NavNext->click();
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen.ProjectNumber, "B1");
    EXPECT_EQ(dialog.Chosen.ProjectName, "Beta");
}

// The ID is what is left without blanks around it: " P1 " is P1, for the
// uniqueness check and for the file name alike.
TEST_F(ProjectDatabases, NewProjectTrimsTheIdAndMakesNestedFolders) {
    createProject("P1", "First", freshDir("p1"));
    answers().clear();
    TNewProjectForm dialog(form.get(), form->Workspace.get(), openProject());
    dialog.FormActivate();
    dialog.ProjectNumber->setText(" p1 ");
    // " p1 " is trimmed and matched without case against the listed P1, so it is refused.
    EXPECT_FALSE(dialog.ProjectNumberExit());

    // Three missing levels below a fresh folder are all made after a single Yes.
    const QString nested = freshDir("parent") + "/jobs/2024/p2";
    answers().clear();
    answers().messageAnswers = {dlg::Result::Yes};
    createProject(" P2 ", "Second", nested);
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The project directory " + nested + " does not exist. Create the directory?");
    EXPECT_TRUE(QFile::exists(nested + "/P2velastra.mdb"));
    EXPECT_EQ(projectRows("P2"), 1);
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "P2");
    // The database and its backup, taken as the project opened.
    form->ProjectBackup.Wait();
    // Only the database and its backup are in the folder.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files),
              QStringList({"P2velastra.mdb", "P2velastra.tbk"}));
}

TEST_F(ProjectDatabases, NewProjectWithoutADirectoryAsksForOne) {
    const int rows = projectRows();
    // A folder of blanks counts as none: the dialog asks for one and lists nothing.
    createProject("D1", "No folder", "  ");
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, "Please enter a directory.");
    EXPECT_EQ(answers().messages[0].caption, "Warning");
    EXPECT_EQ(projectRows(), rows);
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
}

// A database that cannot be made is reported for what stops it, not as one
// that already exists.
TEST_F(ProjectDatabases, NewProjectReportsAPathTooLongAndAReadOnlyFolder) {
    const int rows = projectRows();
    const QString dir = freshDir("long");
    // 250 L's plus "velastra.mdb" make a 262-character file name.
    const QString longId(250, QLatin1Char('L'));
    createProject(longId, "Long ID", dir);
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, "The path " + ProjectDatabasePath(dir, longId) +
                                              " is too long. Project could not be created.");

    answers().clear();
    // A 300-character folder name is reported as too long before any question about creating it.
    const QString deep = dir + "/" + QString(300, QLatin1Char('d'));
    createProject("L2", "Long folder", deep);
    ASSERT_EQ(answers().messages.size(), 1u); // no question about creating it
    EXPECT_EQ(answers().messages[0].text, "The path " + ProjectDatabasePath(deep, "L2") +
                                              " is too long. Project could not be created.");
    EXPECT_EQ(projectRows(), rows);
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());

    answers().clear();
    const QString locked = freshDir("locked");
    // When no folder can be made read-only here, the test ends skipped.
    if (!makeReadOnly(locked)) GTEST_SKIP() << "no folder can be made read-only here";
    createProject("R1", "Read-only", locked);
    // The folder is made writable again before the asserts, so a failing assert never leaves it
    // locked.
    makeWritable(locked);
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The project directory " + locked + " is read-only. Project could not be created.");
    EXPECT_EQ(projectRows(), rows);
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
}

// A relative folder in the list lies in the database folder, wherever the
// program was started.
TEST_F(ProjectDatabases, ARelativeListedFolderIsInTheDatabaseFolder) {
    QDir(dbDir).mkpath("jobs/r1");
    QFile::copy(BlankDatabasePath(dbDir), dbDir + "/jobs/r1/R1velastra.mdb");
    // The row is written straight into the master list with a relative folder, which the dialog
    // resolves against the database folder.
    form->Workspace->Projects.Execute(
        "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) VALUES ('R1', 'Rel', "
        "'jobs/r1')");
    TOpenProjectForm dialog(form.get(), form->Workspace.get());
    dialog.FormActivate();
    ASSERT_EQ(dialog.DBGrid1->rowCount(), 1);
    dialog.OKBtnClick();
    EXPECT_TRUE(answers().messages.empty());
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The chosen folder comes out as the absolute path under the database folder.
    EXPECT_EQ(dialog.Chosen.ProjectDirectory, dbDir + "/jobs/r1");
}

} // namespace
