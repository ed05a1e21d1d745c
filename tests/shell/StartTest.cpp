// Program start: the checks of the two shared databases, the first-show road
// (start-up screen, last project, command line) and the start-up choices.
#include "forms/NewProjectForm.h"
#include "forms/OpenProjectForm.h"
#include "records/ProjectDatabases.h"
#include "shell/Preferences.h"
#include "shell/StartUpForm.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace testing_support;

namespace {

// Copies the class names of the modal forms the fixture recorded, in the order they ran, so a
// whole sequence can be checked with one comparison.
QStringList formsRun() {
    return QStringList(answers().modalForms.begin(), answers().modalForms.end());
}

// Compared word for word against the shown message, so any change to the wording here must match
// the program's text exactly.
const QString kMasterMissing = QStringLiteral(
    "Master Database is not in the specified directory. Select another directory in Program "
    "Preferences.");
const QString kProgramMissing = QStringLiteral(
    "Velastra Database is not in the specified directory. Select another directory in Program "
    "Preferences.");

class Start : public ShellTest {
protected:
    // A project listed in the master list, with its folder and, when asked, its database.
    QString addProject(const QString& number, const QString& name, bool withDatabase = true) {
        // Each project gets its own fresh folder. With withDatabase false the folder stays empty,
        // so the project's database path does not exist.
        const QString dir = freshDir(QStringLiteral("project"));
        if (withDatabase) QFile::copy(BlankDatabasePath(dbDir), ProjectDatabasePath(dir, number));
        // Writes the row straight into the master database in dbDir, so every caller here runs
        // makeDatabaseFolder before adding projects.
        TDatabase master;
        master.SetDatabaseName(MasterDatabasePath(dbDir));
        master.Execute(
            QStringLiteral("INSERT INTO Projects (ProjectNumber, ProjectName, Directory) "
                           "VALUES (:n, :m, :d)"),
            {{QStringLiteral("n"), number},
             {QStringLiteral("m"), name},
             {QStringLiteral("d"), dir}});
        return dir;
    }

    // Writes the three "Other" keys holding the last project's number, name and folder, which the
    // last-project tests below expect start-up to use.
    void setLastProject(const QString& number, const QString& name, const QString& dir) {
        settings::writeString(QStringLiteral("Other"), QStringLiteral("Last Project"), number);
        settings::writeString(QStringLiteral("Other"), QStringLiteral("Last Project Name"), name);
        settings::writeString(QStringLiteral("Other"), QStringLiteral("Last Project Directory"),
                              dir);
    }

    // Queues the answer for the next modal dialog. It ticks or clears the start-up screen's check
    // box and returns the choice as the dialog result. The reference dynamic_cast throws if that
    // dialog is not a TStartUpForm. The arguments are captured by value because the lambda runs
    // after this call returns.
    static void answerStartUp(int choice, bool skipNextTime = false) {
        answers().modalAnswers.push_back([=](QDialog& d) {
            dynamic_cast<TStartUpForm&>(d).ShowScreen->setChecked(skipNextTime);
            return choice;
        });
    }
};

TEST_F(Start, MainWindowFrameWithMenus) {
    auto form = makeMainForm();
    EXPECT_EQ(MainForm, form.get());
    EXPECT_EQ(form->windowTitle(), "Velastra");
    QStringList menus;
    for (QAction* a : form->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&View", "&Window", "&Help"}));
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(form->Workspace->Projects.DatabaseName(), MasterDatabasePath(dbDir));
    EXPECT_EQ(form->Workspace->VelastraDB.DatabaseName(), ProgramDatabasePath(dbDir));
    // The reference lists come from the program database.
    EXPECT_FALSE(form->Workspace->SieveSizeList.isEmpty());
    EXPECT_FALSE(form->Workspace->HydrometerTimeList.isEmpty());
}

TEST_F(Start, BothDatabasesMissingDisableTheirCommands) {
    auto form = makeMainForm({false, false, true});
    // The master database is reported first, then the program database, each in its own message.
    ASSERT_EQ(answers().messages.size(), 2u);
    EXPECT_EQ(answers().messages[0].text, kMasterMissing);
    EXPECT_EQ(answers().messages[0].caption, "Error - Master Database not found");
    EXPECT_EQ(answers().messages[1].text, kProgramMissing);
    EXPECT_EQ(answers().messages[1].caption, "Error - Velastra Database not found");
    for (const auto& m : answers().messages)
        EXPECT_EQ(m.icon, dlg::Icon::Error);
    EXPECT_TRUE(form->Workspace->Projects.DatabaseName().isEmpty());
    EXPECT_TRUE(form->Workspace->VelastraDB.DatabaseName().isEmpty());

    // Neither the start-up screen nor the command line is looked at.
    form->CommandLineArgs = {"P1", "Name", scratchDir(), "B1", "S1", "T1"};
    form->FormShow();
    EXPECT_TRUE(answers().modalForms.empty());
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    EXPECT_EQ(answers().messages.size(), 2u);

    // Every command that needs either database is disabled.
    for (QAction* a :
         {form->ProjectMenu->menuAction(), form->PopupOpenProject, form->NewProjectBtn,
          form->OpenProjectBtn, form->TemplateMenu->menuAction(),
          form->TemplateExchangeFileMenuItem, form->PopupOpenTemplate, form->SieveSizesMenuItem,
          form->HydrometersMenuItem, form->HydrometerTimesMenuItem})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(form->SpecificationsMenuItem->isVisible());
    EXPECT_TRUE(form->TemplateBar->isHidden());
    EXPECT_FALSE(form->ShowTemplateToolbarMenuItem->isChecked());
    EXPECT_FALSE(form->ProjectBar->isHidden());
    EXPECT_TRUE(form->UpdateCommandsFlag);
}

TEST_F(Start, AFileThatIsNoDatabaseCountsAsMissing) {
    makeDatabaseFolder();
    QFile f(ProgramDatabasePath(dbDir));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A file that exists but holds only a few bytes of text is treated like a missing database.
    // Its caption is plain "Error", not the "not found" caption.
    f.write("Standard Jet DB");
    f.close();
    auto form = makeForm();
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].caption, "Error");
    EXPECT_TRUE(form->Workspace->VelastraDB.DatabaseName().isEmpty());
    form->FormShow();
    EXPECT_FALSE(form->TemplateMenu->menuAction()->isEnabled());
}

// A damaged page in the program database (one its lists are read from): the
// message at start names the file and its backup, and the program stays up
// with the commands that need that database disabled.
TEST_F(Start, ADamagedProgramDatabaseIsNamedWithItsBackup) {
    makeDatabaseFolder();
    const QString program = ProgramDatabasePath(dbDir);
    // Only the program database is damaged, so the project commands, which need the master
    // database, stay enabled while the program-database commands do not.
    damageIndex(program, "Sizes", IndexDamage::WholePage);
    auto form = makeForm();
    ASSERT_EQ(answers().messages.size(), 1u);
    const QString said = answers().messages[0].text;
    EXPECT_TRUE(
        said.startsWith("The database " + QDir::toNativeSeparators(program) + " is damaged"))
        << said.toStdString();
    // The backup named in the message sits beside the damaged file in dbDir as velastra.bak.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(dbDir + "/velastra.bak")));
    EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Error);
    EXPECT_TRUE(form->Workspace->VelastraDB.DatabaseName().isEmpty());
    form->FormShow();
    for (QAction* a : {form->TemplateMenu->menuAction(), form->SieveSizesMenuItem,
                       form->HydrometersMenuItem, form->HydrometerTimesMenuItem})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(form->SpecificationsMenuItem->isVisible());
    EXPECT_TRUE(form->ProjectMenu->menuAction()->isEnabled());
}

TEST_F(Start, StartUpChoiceIsStoredBeforeItIsActedOn) {
    auto form = makeMainForm();
    answerStartUp(TStartUpForm::NewChoice, true);
    bool storedFirst = false;
    // This answer runs while the New Project form is open, so reading the setting here shows it
    // was already written before the choice was acted on.
    answers().modalAnswers.push_back([&](QDialog& d) {
        storedFirst = settings::readString("Other", "Skip Introduction", "") == "1";
        EXPECT_NE(dynamic_cast<TNewProjectForm*>(&d), nullptr);
        // Rejecting the New Project form leaves no project open.
        return int(QDialog::Rejected);
    });
    form->FormShow();
    EXPECT_EQ(formsRun(), QStringList({"TStartUpForm", "TNewProjectForm"}));
    EXPECT_TRUE(storedFirst);
    EXPECT_TRUE(form->SkipIntro);
}

TEST_F(Start, StartUpChoices) {
    struct Case {
        int choice;
        QStringList forms; // modal forms run after the screen
        QString message;   // the one message shown, if any
        bool opensLast;
    };
    // One row per start-up choice. Only LastChoice opens the last project; Help and Skip run no
    // further form.
    const Case cases[] = {
        {TStartUpForm::HelpChoice, {}, "", false},
        {TStartUpForm::NewChoice, {"TNewProjectForm"}, "", false},
        {TStartUpForm::ExistingChoice, {"TOpenProjectForm"}, "", false},
        {TStartUpForm::LastChoice, {}, "", true},
        {TStartUpForm::SkipChoice, {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Each case rebuilds its own state, with a fresh SetUp, cleared answers, a new database
        // folder and a listed last project. This keeps one case's forms, messages and opened
        // project out of the next.
        SetUp();
        answers().clear();
        makeDatabaseFolder();
        const QString dir = addProject("L1", "Last one");
        setLastProject("L1", "Last one", dir);
        auto form = makeForm();
        // The box is left clear in every case, so each case must leave "Skip Introduction" stored
        // as "0".
        answerStartUp(c.choice, false);
        form->FormShow();
        QStringList expected{"TStartUpForm"};
        expected += c.forms;
        EXPECT_EQ(formsRun(), expected);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers().messages.empty());
        } else {
            ASSERT_EQ(answers().messages.size(), 1u);
            EXPECT_TRUE(answers().messages[0].text.startsWith(c.message));
        }
        EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, c.opensLast ? "L1" : "");
        // Opening a project appends " - " and its name to the title. Otherwise the title is just
        // "Velastra".
        EXPECT_EQ(form->windowTitle(), c.opensLast ? "Velastra - Last one" : "Velastra");
        EXPECT_EQ(settings::readString("Other", "Skip Introduction", ""), "0");
    }
}

TEST_F(Start, StartUpExistingProjectOpensTheChosenRow) {
    makeDatabaseFolder();
    addProject("A1", "First");
    addProject("B2", "Second");
    auto form = makeForm();
    answerStartUp(TStartUpForm::ExistingChoice);
    // The answer selects row 1, the second listed project, and clicks OK itself, so the form's own
    // accept path runs. Its result is returned as the dialog result.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TOpenProjectForm&>(d);
        f.SetCurrentRow(1);
        f.OKBtnClick();
        return f.result();
    });
    form->FormShow();
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "B2");
    EXPECT_EQ(form->windowTitle(), "Velastra - Second");
    // The opened project is also remembered as LastProject.
    EXPECT_EQ(form->LastProject, "B2");
}

TEST_F(Start, LastProjectWhoseDatabaseIsGone) {
    makeDatabaseFolder();
    // The project is listed and its folder exists, but it has no database file.
    const QString dir = addProject("G1", "Gone", false);
    setLastProject("G1", "Gone", dir);

    // From the start-up screen: a message, and nothing open.
    {
        auto form = makeForm();
        answerStartUp(TStartUpForm::LastChoice);
        form->FormShow();
        ASSERT_EQ(answers().messages.size(), 1u);
        EXPECT_EQ(answers().messages[0].text, "Database directory does not exist. Select another "
                                              "project or create a new one.");
        EXPECT_EQ(answers().messages[0].caption, "Error - Directory Does Not Exist");
        EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    }
    // Skipping the screen: silently nothing, and no project is current.
    answers().clear();
    settings::writeString("Other", "Skip Introduction", "1");
    auto form = makeForm();
    form->FormShow();
    EXPECT_TRUE(answers().modalForms.empty());
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(form->Workspace->CurrentDb.ProjectNumber.isEmpty());
    // With nothing open, the project-only commands stay disabled.
    EXPECT_FALSE(form->CloseProjectMenuItem->isEnabled());
    EXPECT_FALSE(form->NewSieveBtn->isEnabled());
}

TEST_F(Start, SkipIntroOpensTheLastProjectSilently) {
    makeDatabaseFolder();
    const QString dir = addProject("K7", "Kept");
    setLastProject("K7", "Kept", dir);
    settings::writeString("Other", "Skip Introduction", "1");
    auto form = makeForm();
    form->FormShow();
    EXPECT_TRUE(answers().modalForms.empty());
    EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, "K7");
    // The project's own database is opened as Data, at its path inside the stored folder.
    EXPECT_EQ(form->Workspace->Data.DatabaseName(), ProjectDatabasePath(dir, "K7"));
    EXPECT_TRUE(form->CloseProjectMenuItem->isEnabled());
    EXPECT_TRUE(form->NewSieveBtn->isEnabled());
}

TEST_F(Start, CommandLine) {
    struct Case {
        // The first three arguments are the project number, name and folder. The optional next
        // three are borehole, sample and test, as the expected C6 message shows.
        QStringList args; // {number, name, directory, ...}; "<dir>" is a fresh folder
        QString opened;   // project number current afterwards
        bool problem;     // "There was a problem opening the project!!"
        QString message;  // otherwise the one message shown, if any
    };
    // Both an empty number and a number containing a slash fail with the same generic message, and
    // nothing opens.
    const Case cases[] = {
        {{"C3", "Three", "<dir>"}, "C3", false, ""},
        {{"C4", "Four", "<dir>", "B1"}, "C4", false, ""},
        // The new project holds no such analysis: it says so.
        {{"C6", "Six", "<dir>", "B1", "S1", "T1"},
         "C6",
         false,
         "The sieve analysis Borehole: B1, Sample: S1, Test: T1 is not in project C6."},
        {{"", "Empty", "<dir>", "B1", "S1", "T1"}, "", true, ""},
        {{"a/b", "Slash", "<dir>"}, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        answers().clear();
        auto form = makeMainForm();
        QStringList args = c.args;
        // Each case gets a fresh, empty folder. Every successful case therefore first reports that
        // a blank project database was copied in.
        const QString dir = freshDir("cmdline");
        args.replaceInStrings("<dir>", dir);
        form->CommandLineArgs = args;
        form->FormShow();
        EXPECT_TRUE(answers().modalForms.empty()); // no start-up screen
        EXPECT_EQ(form->Workspace->CurrentDb.ProjectNumber, c.opened);
        if (c.problem) {
            ASSERT_EQ(answers().messages.size(), 1u);
            EXPECT_EQ(answers().messages[0].text, "There was a problem opening the project!!");
            EXPECT_EQ(answers().messages[0].caption, "ERROR OPENING VELASTRA PROJECT");
            // Unlike the database errors at start, this message carries no icon.
            EXPECT_EQ(answers().messages[0].icon, dlg::Icon::None);
            EXPECT_EQ(form->windowTitle(), "Velastra");
        } else {
            // The folder held no database: the blank one was copied there,
            // and the user is told.
            QStringList expected = {QStringLiteral("The project database %1 was not found. A new, "
                                                   "empty project database was made in its place.")
                                        .arg(ProjectDatabasePath(dir, c.opened))};
            // The "not found" message always comes first, then any analysis message.
            if (!c.message.isEmpty()) expected << c.message;
            EXPECT_EQ(answers().messageTexts(), expected);
            // Even with borehole, sample and test given, no graph window is opened.
            EXPECT_TRUE(form->GraphWindows().isEmpty());
            // args[1] is the project name, so the title shows the name from the command line.
            EXPECT_EQ(form->windowTitle(), "Velastra - " + args[1]);
            EXPECT_TRUE(QFile::exists(ProjectDatabasePath(dir, c.opened)));
        }
    }
}

TEST_F(Start, FirstShowRoadRunsOnce) {
    auto form = makeMainForm();
    // Show, minimize, restore, hide and show again: the start-up screen must appear only on the
    // first show.
    form->show();
    QApplication::processEvents();
    form->showMinimized();
    form->showNormal();
    form->hide();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(formsRun(), QStringList({"TStartUpForm"}));
}

TEST_F(Start, ClosingAsksEachUnsavedWindowAndStopsWhenOneStaysOpen) {
    auto form = makeMainForm();
    addWindow(*form, TGraphWindowKind::Analysis, false);
    addWindow(*form, TGraphWindowKind::Template, false);
    // Answering No to both unsaved windows discards them, and closing goes ahead.
    answers().messageAnswers = {dlg::Result::No, dlg::Result::No};
    EXPECT_TRUE(form->FormClose());
    EXPECT_EQ(answers().messages.size(), 2u);
    EXPECT_TRUE(form->GraphWindows().isEmpty());
    // The toolbar layout is stored once the windows are gone.
    EXPECT_FALSE(settings::readString("Toolbar", "Layout", "").isEmpty());

    // A failed save keeps its window, and the main window, open.
    answers().clear();
    // The stored layout is removed so the check below shows whether this close wrote it again.
    settings::removeGroup("Toolbar");
    addWindow(*form, TGraphWindowKind::Analysis, false);
    // Answering Yes tries to save the window. In this setup the save fails, so FormClose returns
    // false and the window stays.
    answers().messageAnswers = {dlg::Result::Yes};
    EXPECT_FALSE(form->FormClose());
    EXPECT_EQ(form->GraphWindows().size(), 1);
    // An interrupted close stores no toolbar layout.
    EXPECT_TRUE(settings::readString("Toolbar", "Layout", "").isEmpty());
}

} // namespace
