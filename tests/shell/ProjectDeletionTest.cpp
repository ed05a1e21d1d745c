// Deleting projects with their databases and those of the sister programs,
// and importing an existing project database into the master list.
#include "records/ProjectDeletion.h"
#include "forms/DeleteProjectForm.h"
#include "forms/ImportProjectForm.h"
#include "records/ProjectDatabases.h"
#include "shell/ProjectOpening.h"
#include "tests/shell/ShellFixture.h"

#include <QLineEdit>
#include <QTableWidget>

using namespace testing_support;

namespace {

// Each test gets a fresh main window over its own database folder, since ShellTest::SetUp clears
// the preferences and makeMainForm builds a new folder and names it in them.
class ProjectDeletion : public ShellTest {
protected:
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        ShellTest::SetUp();
        form = makeMainForm();
    }

    // Makes a project folder holding a copy of the blank database for each wanted program, named
    // as the project number followed by the program's suffix, then adds the row to the master
    // Projects table. For example, number "D1" with all three flags gives D1velastra.mdb,
    // D1ostrimo.mdb and D1lodrima.mdb.
    QString listProject(const QString& number, const QString& name, bool velastra = true,
                        bool ostrimo = false, bool lodrima = false) {
        const QString dir = freshDir("del");
        // The three flags pair with the three suffixes, so leaving velastra false lists a project
        // whose own database is missing.
        for (auto [wanted, suffix] : {std::pair{velastra, "velastra.mdb"},
                                      {ostrimo, "ostrimo.mdb"},
                                      {lodrima, "lodrima.mdb"}})
            if (wanted) QFile::copy(BlankDatabasePath(dbDir), dir + "/" + number + suffix);
        // The row goes straight into the master table, not through the New Project path, so only
        // the folder and the files made above exist for it.
        form->Workspace->Projects.Execute(
            "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) VALUES (:n, :m, :d)",
            {{"n", number}, {"m", name}, {"d", dir}});
        return dir;
    }

    // Asks the same helper the program uses to refuse a used number, so "listed" means the row is
    // still there as the program sees it.
    bool listed(const QString& number) {
        return ProjectNumberUsed(form->Workspace->Projects, number);
    }

    // The Delete Project dialog on the only listed project, confirmed.
    void deleteOnly() {
        // The callback runs ForgetCurrentProject on the main window. Only
        // DeletingTheOpenProjectForgetsIt shows its effect: the window's title, menu state and
        // current project are reset.
        TDeleteProjectForm dialog(form.get(), form->Workspace.get(),
                                  [this] { ForgetCurrentProject(form.get()); });
        dialog.FormActivate();
        // Each test lists exactly one project, so the grid must hold one row for OKBtnClick to act
        // on it.
        ASSERT_EQ(dialog.DBGrid1->rowCount(), 1);
        dialog.OKBtnClick();
        // After OK, the dialog has closed its view of the Projects table.
        EXPECT_FALSE(dialog.ProjectTable.Active());
    }
};

TEST_F(ProjectDeletion, YesToAllDeletesTheThreeDatabasesAndTheRow) {
    // No message answers are queued, so each question is answered with the scripted default. The
    // files being gone shows that this default counts as Yes.
    const QString dir = listProject("D1", "Dock", true, true, true);
    deleteOnly();
    QStringList asked;
    // Collects the captions in the order asked. Each sister database present adds its own question
    // after the main one.
    for (const auto& m : answers().messages)
        asked << m.caption;
    EXPECT_EQ(asked, QStringList({"Delete Project?", "Delete Ostrimo Project?",
                                  "Delete Lodrima Project?"}));
    EXPECT_EQ(answers().messages[0].text, "ProjectName: Dock");
    for (const char* f : {"D1velastra.mdb", "D1ostrimo.mdb", "D1lodrima.mdb"})
        EXPECT_FALSE(QFile::exists(dir + "/" + f)) << f;
    EXPECT_FALSE(listed("D1"));
}

// Yes deletes the Velastra database at once. No to the Ostrimo question then stops the deletion
// before the Lodrima question and before the row goes.
TEST_F(ProjectDeletion, NoToOstrimoKeepsTheSisterFilesAndTheRow) {
    const QString dir = listProject("D2", "Dune", true, true, true);
    answers().messageAnswers = {dlg::Result::Yes, dlg::Result::No};
    deleteOnly();
    EXPECT_FALSE(QFile::exists(dir + "/D2velastra.mdb")); // already gone
    EXPECT_TRUE(QFile::exists(dir + "/D2ostrimo.mdb"));
    EXPECT_TRUE(QFile::exists(dir + "/D2lodrima.mdb"));
    EXPECT_TRUE(listed("D2"));
}

TEST_F(ProjectDeletion, MissingDatabaseIsReportedAndTheRowStillGoes) {
    // With velastra false, no file is made, so the deletion reports the missing database as a
    // second message after the confirmation. The row is still removed.
    listProject("D3", "Delta", false);
    deleteOnly();
    ASSERT_EQ(answers().messages.size(), 2u);
    EXPECT_EQ(answers().messages[1].text,
              "Project database does not exist. Unable to delete database tables");
    EXPECT_EQ(answers().messages[1].caption, "Error - Database Does Not Exist");
    EXPECT_FALSE(listed("D3"));
}

// A single No to the first question leaves both the file and the row.
TEST_F(ProjectDeletion, NoToTheFirstQuestionChangesNothing) {
    const QString dir = listProject("D4", "Dam");
    answers().messageAnswers = {dlg::Result::No};
    deleteOnly();
    EXPECT_TRUE(QFile::exists(dir + "/D4velastra.mdb"));
    EXPECT_TRUE(listed("D4"));
}

TEST_F(ProjectDeletion, DeletingTheOpenProjectForgetsIt) {
    // OpenProjectDatabase opens D5 as the current project, so the deletion also has to close its
    // database and clear CurrentDb.
    const QString dir = listProject("D5", "Open one");
    TCurrentDb p{"D5", dir, "Open one"};
    ASSERT_TRUE(OpenProjectDatabase(form.get(), p));
    addWindow(*form, TGraphWindowKind::Analysis, false); // its analysis goes without a question
    // The unsaved analysis window goes without a question, so the one message counted below is the
    // deletion's confirmation. Only the template window remains, which gives a count of 1.
    addWindow(*form, TGraphWindowKind::Template);
    deleteOnly();
    EXPECT_EQ(answers().messages.size(), 1u);
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    EXPECT_TRUE(form->Workspace->Data.DatabaseName().isEmpty());
    EXPECT_EQ(form->windowTitle(), "Velastra");
    EXPECT_FALSE(form->CloseProjectMenuItem->isEnabled());
    EXPECT_EQ(form->GraphWindows().size(), 1);
    EXPECT_FALSE(QFile::exists(dir + "/D5velastra.mdb"));
}

// A copy of the program killed in the middle of a save left the project's
// journal beside its database: Delete Project takes it with the database, so
// that nothing of the project comes back into a new one of that name; the
// backup stays, for going back.
TEST_F(ProjectDeletion, TheJournalOfASaveCutShortGoesWithTheDatabase) {
    const QString dir = listProject("D6", "Dying");
    const QString database = dir + "/D6velastra.mdb";
    // The .tbk copy is made before the killed save, so it holds the database as it was; it must
    // survive the deletion.
    ASSERT_TRUE(QFile::copy(database, dir + "/D6velastra.tbk"));
    {
        // The recursive CTE generates 3000 rows, which keeps a separate process inside its write
        // transaction long enough to be killed mid-save. Killing it leaves SQLite's rollback
        // journal beside the database.
        SavingProcess dying(database,
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 3000) INSERT INTO Sieves (BoreholeNumber, SampleNumber, "
                            "TestNumber, Description) SELECT 'B' || i, '1', '1', "
                            "hex(randomblob(100)) FROM n",
                            -1, {"BEGIN IMMEDIATE", true});
        dying.kill();
    }
    // Without the journal on disk the test would not cover the case it names, so it stops here.
    ASSERT_TRUE(QFile::exists(database + "-journal"));
    deleteOnly();
    EXPECT_EQ(answers().messages.size(), 1u);
    EXPECT_FALSE(listed("D6"));
    EXPECT_FALSE(QFile::exists(database));
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    EXPECT_TRUE(QFile::exists(dir + "/D6velastra.tbk"));
}

TEST_F(ProjectDeletion, ARowWhoseNumberIsNoFileNameDeletesNoFile) {
    // The blank database sits in the parent of the listed folder. A deletion that joined "sub",
    // "../" and "velastra.mdb" naively would reach it.
    const QString dir = freshDir("outside");
    QDir(dir).mkdir("sub");
    QFile::copy(BlankDatabasePath(dbDir), dir + "/velastra.mdb");
    // Joined as it stands, "sub" + "../" + "velastra.mdb" names the file above.
    form->Workspace->Projects.Execute(
        "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) "
        "VALUES ('../', 'Bad', :d)",
        {{"d", dir + "/sub"}});
    deleteOnly();
    // The file outside the listed folder survives, but the row still goes.
    EXPECT_TRUE(QFile::exists(dir + "/velastra.mdb"));
    EXPECT_FALSE(listed("../"));
}

TEST_F(ProjectDeletion, ProjectNumberFromAFileName) {
    // The directory is dropped and the number is what comes before "velastra.mdb".
    EXPECT_EQ(ProjectNumberFromFileName("/jobs/P9velastra.mdb"), "P9");
    EXPECT_EQ(ProjectNumberFromFileName("velastra.mdb"), "");
    EXPECT_EQ(ProjectNumberFromFileName("/jobs/P9ostrimo.mdb"), "");
    EXPECT_EQ(ProjectNumberFromFileName("/jobs/P9Velastra.mdb"), ""); // case counts
    // Only the first "velastra.mdb" ends the number, so the duplicated suffix still yields "A1".
    EXPECT_EQ(ProjectNumberFromFileName("A1velastra.mdbvelastra.mdb"), "A1");
}

TEST_F(ProjectDeletion, ImportListsAChosenDatabase) {
    const QString dir = freshDir("import");
    QFile::copy(BlankDatabasePath(dbDir), dir + "/P9velastra.mdb");
    // The backup is removed first, so the check below proves FormActivate writes a new one.
    QFile::remove(dbDir + "/morvaneproject.bak");
    TImportProjectForm dialog(form.get(), form->Workspace.get());
    dialog.FormActivate();
    // integrityOf runs SQLite's integrity check, which answers "ok" only for a sound database
    // file. This shows the backup of the master list is a valid database.
    EXPECT_EQ(integrityOf(dbDir + "/morvaneproject.bak"), "ok"); // a copy made through SQLite
    EXPECT_FALSE(dialog.ProjectName->isEnabled());
    // The queued file answer is what ProjectBtnClick's file dialog returns. The number is taken
    // from the file name, the name defaults to the number, and the directory is the file's folder.
    answers().fileAnswers.push_back(dir + "/P9velastra.mdb");
    dialog.ProjectBtnClick();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Import Project");
    EXPECT_EQ(answers().files[0].directory, form->Workspace->DefaultDir);
    EXPECT_EQ(dialog.ProjectNumber->text(), "P9");
    EXPECT_EQ(dialog.ProjectName->text(), "P9");
    EXPECT_EQ(dialog.Directory->text(), dir);
    EXPECT_TRUE(dialog.ProjectName->isEnabled());
    dialog.ProjectName->setText("Ninth");
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(listed("P9"));
    // Importing only adds the row; the current project stays empty.
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty()); // imported, not opened
}

TEST_F(ProjectDeletion, ImportRefusals) {
    // U1 is listed so that the duplicate case below has something to collide with.
    listProject("U1", "Used");
    struct Case {
        const char* id;
        bool folderExists;
        QString message;
    };
    const Case cases[] = {
        {"", true, "Project ID must not be blank."},
        {"u1", true, "Project ID has already been used. A unique ID must be specified."},
        {"a/b", true, "Project ID is invalid. A unique non-zero ID must be specified."},
        {"I4", false, "does not exist. Project could not be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case builds its own dialog on a cleared answerer, so exactly one message is
        // expected from each refused OK.
        answers().clear();
        TImportProjectForm dialog(form.get(), form->Workspace.get());
        dialog.FormActivate();
        dialog.ProjectNumber->setText(c.id);
        dialog.ProjectName->setText("Name");
        dialog.Directory->setText(c.folderExists ? freshDir("imp") : scratchDir() + "/nowhere");
        dialog.OKBtnClick();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_TRUE(answers().messages[0].text.endsWith(c.message));
        // No case may leave a row behind, including the one whose id and name are otherwise valid.
        EXPECT_FALSE(listed("I4"));
    }
    // Choosing a file whose name lacks "velastra.mdb" leaves the ID and name empty.
    answers().clear();
    TImportProjectForm dialog(form.get(), form->Workspace.get());
    dialog.FormActivate();
    // The chosen file ends in "ostrimo.mdb", so ProjectNumberFromFileName gives an empty number
    // and the name stays empty too.
    answers().fileAnswers.push_back(freshDir("other") + "/P9ostrimo.mdb");
    dialog.ProjectBtnClick();
    EXPECT_EQ(dialog.ProjectNumber->text(), "");
    EXPECT_EQ(dialog.ProjectName->text(), "");
}

// A relative folder in the list lies in the database folder, not in the
// folder the program was started from.
TEST_F(ProjectDeletion, ARelativeListedFolderIsInTheDatabaseFolder) {
    QDir(dbDir).mkpath("jobs/d9");
    const QString database = dbDir + "/jobs/d9/D9velastra.mdb";
    QFile::copy(BlankDatabasePath(dbDir), database);
    // The decoy has the same relative path under the working directory. Deleting it instead of the
    // real file would show the path was resolved against the wrong folder.
    const QString cwd = freshDir("cwd");
    QDir(cwd).mkpath("jobs/d9");
    const QString decoy = cwd + "/jobs/d9/D9velastra.mdb";
    QFile::copy(BlankDatabasePath(dbDir), decoy);
    const QString started = QDir::currentPath();
    QDir::setCurrent(cwd);
    form->Workspace->Projects.Execute(
        "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) "
        "VALUES ('D9', 'Rel', 'jobs/d9')");
    deleteOnly();
    // The working directory is restored before the checks. An ASSERT failing inside deleteOnly
    // only returns from that helper, so this line still runs and later tests keep their paths.
    QDir::setCurrent(started);
    EXPECT_FALSE(QFile::exists(database));
    EXPECT_TRUE(QFile::exists(decoy));
    EXPECT_FALSE(listed("D9"));
}

} // namespace
