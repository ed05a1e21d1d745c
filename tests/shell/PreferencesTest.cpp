// Preferences: reading with defaults and odd values, writing all ten, and the
// preferences dialog.
#include "shell/Preferences.h"
#include "records/ProjectDatabases.h"
#include "shell/PreferencesForm.h"
#include "tests/shell/ShellFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

using namespace testing_support;

namespace {

using Preferences = ShellTest;

// Both groups are removed before the read, so every key is absent and each value checked here must
// come from ReadPreferences' own defaults rather than from an earlier test's settings.
TEST_F(Preferences, FirstRunGivesTheDefaults) {
    auto form = makeMainForm();
    settings::removeGroup("Directories");
    settings::removeGroup("Other");
    ReadPreferences(form.get());
    EXPECT_EQ(form->Workspace->DatabaseDir, DefaultDatabaseDir());
    EXPECT_TRUE(form->Workspace->DatabaseDir.endsWith("/Morvane/Database"));
    EXPECT_EQ(form->Workspace->DefaultDir, DefaultDefaultDir());
    EXPECT_TRUE(form->Workspace->DefaultDir.endsWith("/Velastra/Default"));
    EXPECT_EQ(form->BackgroundColor, 8421376u);
    EXPECT_FALSE(form->SkipIntro);
    EXPECT_TRUE(form->Workspace->ExtendLine);
    EXPECT_TRUE(form->Workspace->IncludeSplitSieve);
    for (const QString* s : {&form->LastProject, &form->LastProjectName,
                             &form->LastProjectDirectory, &form->LastTemplate})
        EXPECT_TRUE(s->isEmpty());
}

// Each case stores one key of Other and checks all four values, so it also shows that the three
// unset keys keep their defaults. Skip Introduction is true for any nonzero integer ("7", "-1")
// and false for text or empty. "1.0" for ExtendLine is not taken as an integer and leaves the
// default. " 0 " is read as 0, so spaces around a number are ignored. A colour in hex ("0x10") or
// beyond 32 bits keeps the default.
TEST_F(Preferences, OddStoredValues) {
    struct Case {
        const char* key;
        const char* text;
        bool skip, extend, split;
        // The colour as the unsigned value the form holds: -16777201 wraps modulo 2^32 to
        // 4278190095, which is 0xFF00000F.
        uint32_t color;
    };
    // Defaults: skip false, extend true, split true, colour 8421376.
    const Case cases[] = {
        {"Skip Introduction", "7", true, true, true, 8421376},
        {"Skip Introduction", "-1", true, true, true, 8421376},
        {"Skip Introduction", "yes", false, true, true, 8421376},
        {"Skip Introduction", "", false, true, true, 8421376},
        {"ExtendLine", "0", false, false, true, 8421376},
        {"ExtendLine", "1.0", false, true, true, 8421376},
        {"Include Split Sieve", " 0 ", false, true, false, 8421376},
        {"Background Color", "255", false, true, true, 255},
        {"Background Color", "-16777201", false, true, true, 0xFF00000Fu},
        {"Background Color", "0x10", false, true, true, 8421376},
        {"Background Color", "teal", false, true, true, 8421376},
        {"Background Color", "99999999999", false, true, true, 8421376},
    };
    auto form = makeMainForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.text + "'");
        // Clearing the group before each write keeps one case's key from carrying into the next.
        settings::removeGroup("Other");
        settings::writeString("Other", c.key, c.text);
        ReadPreferences(form.get());
        EXPECT_EQ(form->SkipIntro, c.skip);
        EXPECT_EQ(form->Workspace->ExtendLine, c.extend);
        EXPECT_EQ(form->Workspace->IncludeSplitSieve, c.split);
        EXPECT_EQ(form->BackgroundColor, c.color);
    }
    // A text value that exists is taken as it is, even when empty.
    settings::writeString("Directories", "Database", "");
    // The Other group still holds the last case's key here; only Directories/Database is checked.
    ReadPreferences(form.get());
    EXPECT_EQ(form->Workspace->DatabaseDir, "");
}

// Booleans are expected as "1" or "0" and the colour as a decimal number: 0x00FF8040 is 255·65536
// + 128·256 + 64 = 16744512.
TEST_F(Preferences, WriteStoresAllTenAsText) {
    auto form = makeMainForm();
    form->Workspace->DatabaseDir = "/data/db";
    form->Workspace->DefaultDir = "/data/default";
    form->LastProject = "P9";
    form->LastProjectName = "Ninth";
    form->LastProjectDirectory = "/jobs/p9";
    form->LastTemplate = "Coarse";
    form->SkipIntro = true;
    form->Workspace->ExtendLine = false;
    form->Workspace->IncludeSplitSieve = false;
    form->BackgroundColor = 0x00FF8040;
    WritePreferences(form.get());
    const std::pair<const char*, const char*> expected[] = {
        {"Directories/Database", "/data/db"},
        {"Directories/Default", "/data/default"},
        {"Other/Last Project", "P9"},
        {"Other/Last Project Name", "Ninth"},
        {"Other/Last Project Directory", "/jobs/p9"},
        {"Other/Last Template", "Coarse"},
        {"Other/Skip Introduction", "1"},
        {"Other/ExtendLine", "0"},
        {"Other/Include Split Sieve", "0"},
        {"Other/Background Color", "16744512"},
    };
    for (const auto& [path, value] : expected) {
        // Each path is split at its first '/' into group and key. The "<missing>" default makes an
        // absent key fail rather than match.
        const QString p = QLatin1String(path);
        EXPECT_EQ(settings::readString(p.section('/', 0, 0), p.section('/', 1), "<missing>"),
                  QLatin1String(value))
            << path;
    }
    // The key counts show that the two groups hold exactly these ten entries and nothing else.
    EXPECT_EQ(settings::keys("Other").size(), 8);
    EXPECT_EQ(settings::keys("Directories").size(), 2);

    // And they read back.
    auto again = makeForm();
    // A second form, made after the write, reports the written values, so they survive a fresh
    // read.
    EXPECT_EQ(again->LastTemplate, "Coarse");
    EXPECT_EQ(again->BackgroundColor, 0x00FF8040u);
    EXPECT_TRUE(again->SkipIntro);
}

TEST_F(Preferences, DialogOkStoresTheEditsAndCancelNothing) {
    auto form = makeMainForm();
    // Captured first, so the cancelled dialog can be shown to leave the stored colour as it was.
    const QString before = settings::readString("Other", "Background Color", "<none>");
    {
        TPreferencesForm dialog(form.get());
        dialog.FormActivate();
        EXPECT_EQ(dialog.PageControl->currentIndex(), 0);
        EXPECT_EQ(dialog.DatabaseDir->text(), QDir::toNativeSeparators(dbDir));
        dialog.SkipIntro->setChecked(true);
        dialog.SetBoxColor(0x0000FF);
        // The first dialog is rejected inside its own block, so it is destroyed before the second
        // one is built.
        dialog.reject();
    }
    EXPECT_FALSE(form->SkipIntro);
    EXPECT_EQ(settings::readString("Other", "Background Color", "<none>"), before);

    TPreferencesForm dialog(form.get());
    dialog.FormActivate();
    // The pushed answer is consumed when ColorBtnClick asks for a colour. It sets red (255, 0, 0)
    // and reports acceptance.
    answers().colorAnswers.push_back([](QColor& c) {
        c = QColor(255, 0, 0);
        return true;
    });
    dialog.ColorBtnClick();
    EXPECT_EQ(dialog.BoxColor(), 0x0000FFu); // red in the lowest byte
    dialog.SkipIntro->setChecked(true);
    dialog.ExtendLine->setChecked(false);
    dialog.OkBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(form->SkipIntro);
    EXPECT_FALSE(form->Workspace->ExtendLine);
    EXPECT_EQ(form->BackgroundColor, 0x0000FFu);
    // The chosen colour 0x0000FF is stored in decimal as "255".
    EXPECT_EQ(settings::readString("Other", "Background Color", ""), "255");
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(Preferences, ChangedDatabaseFolderRepointsAndReloads) {
    auto form = makeMainForm();
    // The sieve size list is emptied first, so the last step can show that a full folder loads it
    // again.
    form->Workspace->SieveSizeList.clear();

    // To a folder without the program database: its message, no error, and
    // the commands that need it go.
    const QString onlyMaster = freshDir("only-master");
    // Only the project database is copied in, so the folder lacks the program database that the
    // template and sieve size commands rely on.
    copyShippedDatabase("morvaneproject.mdb", onlyMaster);
    {
        TPreferencesForm dialog(form.get());
        dialog.FormActivate();
        dialog.DatabaseDir->setText(onlyMaster);
        dialog.OkBtnClick();
    }
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].caption, "Error - Velastra Database not found");
    EXPECT_EQ(form->Workspace->Projects.DatabaseName(), MasterDatabasePath(onlyMaster));
    // The project connection follows the new folder, while the program connection is left without
    // a name.
    EXPECT_TRUE(form->Workspace->VelastraDB.DatabaseName().isEmpty());
    EXPECT_FALSE(form->TemplateMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->SieveSizesMenuItem->isEnabled());
    EXPECT_TRUE(form->TemplateBar->isHidden());
    EXPECT_TRUE(form->Workspace->SieveSizeList.isEmpty());

    // OK again with that folder: the reload is skipped, nothing is raised.
    answers().clear();
    {
        TPreferencesForm dialog(form.get());
        dialog.FormActivate();
        // OK with the folder unchanged should neither reload nor show another message.
        dialog.OkBtnClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(answers().messages.empty());

    // Back to a full folder: everything returns, lists loaded.
    const QString full = freshDir("full");
    // All three shipped databases are copied, so the program database is found this time.
    for (const char* db : {"morvaneproject.mdb", "velastra.mdb", "velastrablank.mdb"})
        copyShippedDatabase(db, full);
    {
        TPreferencesForm dialog(form.get());
        dialog.FormActivate();
        dialog.DatabaseDir->setText(full);
        dialog.OkBtnClick();
    }
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_EQ(form->Workspace->VelastraDB.DatabaseName(), ProgramDatabasePath(full));
    EXPECT_TRUE(form->TemplateMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->TemplateBar->isHidden());
    EXPECT_TRUE(form->ShowTemplateToolbarMenuItem->isChecked());
    EXPECT_FALSE(form->Workspace->SieveSizeList.isEmpty());
    // OK writes the new folder to the settings as well as repointing the connections.
    EXPECT_EQ(settings::readString("Directories", "Database", ""), full);
}

} // namespace
