// The template commands of the main window: new, open, save, save as, delete
// and import, with the windows and command state they leave.
#include "forms/SpecForm.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "platform/Settings.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "tests/shell/CommandsFixture.h"

#include <QMenu>
#include <QToolBar>

using namespace testing_support;

namespace {

class TemplateCommands : public CommandsTest {
protected:
    // Level-2 controls of a toolbar that are enabled.
    static int enabledLevel2(QToolBar* bar) {
        // Counts the toolbar's actions whose control tag is above 1 and that are enabled; the
        // new-template test expects this to be zero.
        int n = 0;
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) > 1 && a->isEnabled()) ++n;
        return n;
    }

    // A stored template made through New Template and Save Template.
    TSieveForm* newStoredTemplate(const QString& name) {
        // The naming answer is queued before the click because the naming dialog runs modally
        // inside NewTemBtnClick; with no answer queued the dialog is cancelled and no window
        // opens.
        answerTemplateName(name);
        main->NewTemBtnClick();
        TSieveForm* w = main->ActiveGraphWindow();
        EXPECT_NE(w, nullptr);
        // Saving is tried only when a window opened, so a failed New shows up as the EXPECT
        // failure above and the helper returns null.
        if (w) main->SaveTemBtnClick();
        return w;
    }
};

TEST_F(TemplateCommands, NewTemplateOpensAnUnsavedWindowThatSaveStores) {
    answerTemplateName("Wall");
    main->NewTemBtnClick();
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    EXPECT_EQ(main->ActiveGraphWindow(), w);
    EXPECT_EQ(w->Kind, TGraphWindowKind::Template);
    // A template window swaps in the template menu and popup menu as its own.
    EXPECT_EQ(w->WindowMenu(), w->TemplateMenu);
    EXPECT_EQ(w->PopupMenu(), w->TemplatePopupMenu);
    EXPECT_EQ(w->windowTitle(), "Template: Wall");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Wall");
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(main->LastTemplate, "Wall");
    // The last template name is written to the settings under "Other", "Last Template", as well as
    // kept on the main form.
    EXPECT_EQ(settings::readString("Other", "Last Template", ""), "Wall");
    EXPECT_TRUE(main->SaveTemplateMenuItem->isEnabled());
    EXPECT_TRUE(main->ExportMenu->menuAction()->isEnabled());
    // A new template window leaves every control on the sieve toolbar with a tag above 1 disabled.
    EXPECT_EQ(enabledLevel2(main->SieveBar), 0);
    EXPECT_FALSE(main->UndoTemBtn->isEnabled());
    EXPECT_TRUE(main->SaveTemBtn->isEnabled());
    EXPECT_FALSE(storedTemplates().contains("Wall")); // stored only when saved

    main->SaveTemBtnClick();
    EXPECT_TRUE(w->Saved);
    EXPECT_TRUE(storedTemplates().contains("Wall"));
    // Saving under a name not yet stored raises no message box.
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(TemplateCommands, CancelledDialogsOpenNothing) {
    // No answers are queued, so every dialog these commands raise is cancelled; the import's file
    // request is not among the modal forms recorded below.
    main->NewTemBtnClick();  // naming dialog cancelled
    main->OpenTemBtnClick(); // selection dialog cancelled
    main->TemplateExchangeFileMenuItemClick();
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_EQ(answers().modalForms,
              std::vector<QString>({"TTemplateNameForm", "TSelectTemplateForm"}));
}

TEST_F(TemplateCommands, OpenTemplateLoadsTheChosenTemplateSaved) {
    newStoredTemplate("Alpha")->Page.GraphTemplate.Classification = 3;
    main->SaveTemBtnClick();
    main->CloseSieveAnalysisMenuItemClick();
    ASSERT_TRUE(windows().isEmpty());

    answerTemplateSelection({"Alpha"});
    main->OpenTemBtnClick();
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    EXPECT_EQ(w->windowTitle(), "Template: Alpha");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Alpha");
    // A classification of 3 shows that the second save reached the store.
    EXPECT_EQ(w->Page.GraphTemplate.Classification, 3);
    // A template read back from the store starts out saved.
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(main->LastTemplate, "Alpha");
    EXPECT_EQ(answers().modalForms.back(), "TSelectTemplateForm");
}

TEST_F(TemplateCommands, SaveAsStoresUnderTheNewNameAndKeepsTheOld) {
    TSieveForm* w = newStoredTemplate("Old");
    answerTemplateName("New");
    // Save As renames the window and writes a second record, so both names are stored afterwards.
    main->SaveAsTemBtnClick();
    EXPECT_EQ(w->windowTitle(), "Template: New");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "New");
    EXPECT_TRUE(w->Saved);
    const QStringList stored = storedTemplates();
    EXPECT_TRUE(stored.contains("Old"));
    EXPECT_TRUE(stored.contains("New"));
}

TEST_F(TemplateCommands, SaveAsThatFailsLeavesTheWindowUnsaved) {
    TSieveForm* w = newStoredTemplate("Old");
    // Dropping this table makes the store write fail.
    main->Workspace->VelastraDB.Execute("DROP TABLE TemplateLegend");
    answerTemplateName("Broken");
    main->SaveAsTemBtnClick();
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages.back().caption, "Velastra Error");
    EXPECT_FALSE(w->Saved);
    // The window takes the new name before the write fails, so it keeps "Broken" but stays
    // unsaved, and no "Broken" record is stored.
    EXPECT_EQ(w->windowTitle(), "Template: Broken");
    EXPECT_FALSE(storedTemplates().contains("Broken"));
}

TEST_F(TemplateCommands, DeleteRemovesEachSelectedTemplateAndLeavesOpenWindows) {
    TSieveForm* a = newStoredTemplate("A");
    TSieveForm* b = newStoredTemplate("B");
    main->MdiArea->setActiveSubWindow(a);
    // Answers the selection dialog. It checks the title and the multi-select mode, runs the form's
    // activation handler before reading the list as showing it would, selects every entry except
    // "Default", and presses OK.
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSelectTemplateForm&>(d);
        EXPECT_EQ(f.windowTitle(), "Delete Template");
        EXPECT_EQ(f.TemplateList->selectionMode(), QAbstractItemView::ExtendedSelection);
        f.FormActivate();
        for (int i = 0; i < f.TemplateList->count(); ++i)
            f.TemplateList->item(i)->setSelected(f.TemplateList->item(i)->text() != "Default");
        f.OkBtnClick();
        // The dialog's own result is returned so the command sees the OK.
        return f.result();
    });
    main->DeleteTemplateMenuItemClick();
    // Only "Default" is left, so both A and B were deleted even though their windows are still
    // open.
    EXPECT_EQ(storedTemplates(), QStringList({"Default"}));
    // The progress window is gone; the template windows stay, the one that
    // was active is active again and maximised.
    EXPECT_EQ(windows(), QList<TSieveForm*>({a, b}));
    EXPECT_EQ(main->ActiveGraphWindow(), a);
    EXPECT_TRUE(a->isMaximized());
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(TemplateCommands, ImportNamesTheWindowAfterTheFileAndTheTemplateAfterItsKey) {
    TSieveForm* source = newStoredTemplate("Inner");
    // The title is set on the source so it can be traced through the file into the imported
    // window.
    source->Page.GraphTemplate.XTitle = "Imported title";
    const QString file = QDir(freshDir("stm")).filePath("wall.stm");
    WriteTemplateFile(source, file);
    // The source window is closed, so the only window left after the import is the imported one.
    main->CloseSieveAnalysisMenuItemClick();
    main->UndoTemBtn->setEnabled(true); // the import leaves the undo button as it was

    answers().fileAnswers.push_back(file);
    main->TemplateExchangeFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Import Template");
    EXPECT_EQ(answers().files[0].directory, main->Workspace->DefaultDir);
    EXPECT_EQ(answers().files[0].filter, "Exchange Template Files (*.stm)");
    ASSERT_EQ(windows().size(), 1);
    TSieveForm* w = windows()[0];
    // The window caption comes from the file's base name ("wall"), while the template name comes
    // from the file's content ("Inner").
    EXPECT_EQ(w->windowTitle(), "Template: wall");
    EXPECT_EQ(w->Page.GraphTemplate.Name, "Inner");
    EXPECT_EQ(w->Page.GraphTemplate.XTitle, "Imported title");
    EXPECT_FALSE(w->Saved);
    EXPECT_TRUE(main->UndoTemBtn->isEnabled());
    // The last template is set to the template name, not to the file name.
    EXPECT_EQ(main->LastTemplate, "Inner");
}

// An imported template named like a stored one: its save asks before it
// replaces the stored template (Yes), stores it under a new name (No), or
// saves nothing (Cancel).
TEST_F(TemplateCommands, AnImportedTemplateAsksBeforeItReplacesAStoredOne) {
    const QString file = QDir(freshDir("stm")).filePath("Default.stm");
    {
        TSieveForm* source = newStoredTemplate("Source");
        // The source is renamed to the stored "Default" and written out, but it is destroyed
        // without saving, so the store still holds the shipped Default.
        source->Page.GraphTemplate.Name = "Default";
        source->Page.GraphTemplate.XTitle = "Imported title";
        WriteTemplateFile(source, file);
        main->DestroyGraphWindow(source);
    }
    // Reads a stored template's X title through a throwaway template window, so the check leaves
    // the window under test alone.
    const auto storedTitle = [&](const QString& name) {
        TSieveForm* reader = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
        reader->Page.GraphTemplate.Name = name;
        OpenTemplate(reader);
        const QString title = reader->Page.GraphTemplate.XTitle;
        main->DestroyGraphWindow(reader);
        return title;
    };
    const QString shipped = storedTitle("Default");
    // The shipped title must differ from the imported one, or the replace case could not be told
    // apart from the others.
    ASSERT_NE(shipped, "Imported title");
    const QString question = "A template named Default is already stored.\n\nYes replaces the "
                             "stored template with this one, No saves this one under a new name, "
                             "Cancel saves nothing.";
    struct Case {
        const char* what;
        dlg::Result answer;
        bool saved;
        QString defaultTitle;
    };
    // Cancel leaves Default as shipped and the window unsaved. No keeps Default and stores the
    // import under the name given. Yes overwrites Default with the imported title.
    const Case cases[] = {
        {"cancel", dlg::Result::Cancel, false, shipped},
        {"new name", dlg::Result::No, true, shipped},
        {"replace", dlg::Result::Yes, true, "Imported title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers are cleared so each case records only its own question and dialogs.
        answers().clear();
        answers().fileAnswers.push_back(file);
        main->TemplateExchangeFileMenuItemClick();
        TSieveForm* w = main->ActiveGraphWindow();
        ASSERT_NE(w, nullptr);
        answers().messageAnswers.push_back(c.answer);
        // Only the No path asks for a new name, so only it needs a naming answer.
        if (c.answer == dlg::Result::No) answerTemplateName("Copy of Default");
        main->SaveTemBtnClick();
        EXPECT_EQ(answers().messageTexts(), QStringList({question}));
        EXPECT_EQ(w->Saved, c.saved);
        EXPECT_EQ(storedTitle("Default"), c.defaultTitle);
        if (c.answer == dlg::Result::No) {
            EXPECT_EQ(w->Page.GraphTemplate.Name, "Copy of Default");
            EXPECT_EQ(w->windowTitle(), "Template: Copy of Default");
            EXPECT_EQ(storedTitle("Copy of Default"), "Imported title");
        }
        // Once saved, the window's name is its own stored record, so a second save through the
        // popup asks nothing.
        if (c.saved) {
            answers().clear();
            w->SaveTemplatePopupMenuItem->trigger();
            EXPECT_TRUE(answers().messages.empty());
        }
        // The window is destroyed so the next case's import becomes the active window.
        main->DestroyGraphWindow(w);
    }
}

// A file that is no template opens nothing and says so; one that reads in part
// opens its window and says once what it lost.
TEST_F(TemplateCommands, ImportOfADamagedFileSaysSo) {
    const QString folder = freshDir("stm");
    const QString analysis = QDir(folder).filePath("bh1.stm");
    QFile a(analysis);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // The file holds only a [General] section with a borehole number, not a template.
    a.write("[General]\r\nBorehole Number=BH1\r\n");
    a.close();
    answers().fileAnswers.push_back(analysis);
    main->TemplateExchangeFileMenuItem->trigger(); // the command's guard shows what it threw
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text,
              "The file " + analysis + " is not a template exchange file.");

    const QString partial = QDir(folder).filePath("partial.stm");
    QFile p(partial);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    // The file declares 4 points but holds only one row (Min X 1, Max X 1, Max Y 1), so the import
    // keeps that one row and warns about the rest.
    p.write("[Layout]\r\nName=Partial\r\n[Specifications]\r\nNumber of Points=4\r\n"
            "Min X 1=0.1\r\nMax X 1=0.1\r\nMax Y 1=20\r\n");
    p.close();
    answers().fileAnswers.push_back(partial);
    main->TemplateExchangeFileMenuItem->trigger();
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows()[0]->Page.GraphTemplate.Name, "Partial");
    EXPECT_EQ(windows()[0]->Series7().Count(), 1);
    ASSERT_EQ(answers().messages.size(), 2u);
    EXPECT_EQ(answers().messages[1].caption, "Warning");
    EXPECT_TRUE(
        answers().messages[1].text.startsWith("The file " + QDir::toNativeSeparators(partial)));
    EXPECT_TRUE(answers().messages[1].text.contains("declares 4 rows and holds 1"));
}

TEST_F(TemplateCommands, ExportOfATemplateWindowWritesATemplateFile) {
    TSieveForm* w = newStoredTemplate("Out");
    // The title is set after the save, so the check at the end shows that the export writes the
    // window's current state.
    w->Page.GraphTemplate.LeftTitle = "Exported";
    const QString file = QDir(freshDir("stm")).filePath("out.stm");
    answers().fileAnswers.push_back(file);
    main->ExportFileMenuItemClick();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].caption, "Export Template");
    EXPECT_EQ(answers().files[0].kind, dlg::FileRequest::Kind::Save);
    EXPECT_EQ(answers().files[0].filter, "Exchange Template Files (*.stm)");
    // The window is reset before the file is read back, so the title checked next has to come from
    // the file.
    ResetSieveForm(w);
    ReadTemplateFile(w, file);
    EXPECT_EQ(w->Page.GraphTemplate.LeftTitle, "Exported");
}

TEST_F(TemplateCommands, SpecificationsRunsItsEditor) {
    main->Specifications1Click();
    // No answer is queued, so the editor runs as a modal form and is cancelled.
    EXPECT_EQ(answers().modalForms, std::vector<QString>({"TSpecForm"}));
}

} // namespace
