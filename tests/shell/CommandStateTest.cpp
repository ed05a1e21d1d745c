// Command state: the tag levels of the toolbars, UpdateCommandStates for a
// sieve-analysis window, a template window and none, the timer, the project
// commands, the toolbar toggles and the saved toolbar layout.
#include "records/ProjectDatabases.h"
#include "tests/shell/ShellFixture.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace testing_support;

namespace {

class CommandState : public ShellTest {
protected:
    // Enabled states of the controls of a toolbar with a tag of at least `minTag`.
    static std::vector<bool> states(QToolBar* bar, int minTag) {
        std::vector<bool> out;
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) >= minTag && !a->isSeparator())
                out.push_back(a->isEnabled());
        return out;
    }
    static bool all(QToolBar* bar, int tag, bool enabled) {
        for (QAction* a : TMainForm::ToolbarControls(bar))
            if (TMainForm::ControlTag(a) == tag && !a->isSeparator() && a->isEnabled() != enabled)
                return false;
        return true;
    }

    void openProject(TMainForm& form) {
        TCurrentDb p;
        p.ProjectNumber = QStringLiteral("CS1");
        p.ProjectName = QStringLiteral("Command states");
        p.ProjectDirectory = freshDir(QStringLiteral("cs"));
        ASSERT_TRUE(OpenProjectDatabase(&form, p));
    }
};

TEST_F(CommandState, TagLevelsAtStart) {
    auto form = makeMainForm();
    EXPECT_EQ(TMainForm::ControlTag(form->NewProjectBtn), 1);
    EXPECT_EQ(TMainForm::ControlTag(form->CloseProjectBtn), 2);
    EXPECT_EQ(TMainForm::ControlTag(form->NewSieveBtn), 1);
    EXPECT_EQ(TMainForm::ControlTag(form->ChangeTemplateBtn), 2);
    // Only the level-1 controls of the project and template toolbars.
    EXPECT_TRUE(all(form->ProjectBar, 1, true));
    EXPECT_TRUE(all(form->ProjectBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 1, true));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));
    EXPECT_TRUE(all(form->SieveBar, 1, false));
    EXPECT_TRUE(all(form->SieveBar, 2, false));
}

TEST_F(CommandState, ActiveWindowKindSetsTheSaveCommandsAndToolbars) {
    auto form = makeMainForm();
    form->show();
    openProject(*form);
    EXPECT_TRUE(all(form->ProjectBar, 2, true));
    EXPECT_TRUE(all(form->SieveBar, 1, true));
    EXPECT_TRUE(form->SieveAnalysesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(form->CloseProjectMenuItem->isEnabled());

    TSieveForm* sieve = addWindow(*form, 0);
    TSieveForm* templ = addWindow(*form, 1);

    form->MdiArea->setActiveSubWindow(sieve);
    UpdateCommandStates(form.get());
    EXPECT_TRUE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_FALSE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, true));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));

    form->MdiArea->setActiveSubWindow(templ);
    UpdateCommandStates(form.get());
    EXPECT_FALSE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_TRUE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_TRUE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 2, true));
    EXPECT_TRUE(form->NewSieveBtn->isEnabled()); // as the project left it

    // No graph window: the save commands, Export and both level-2 sets go.
    ASSERT_TRUE(form->CloseGraphWindows(TMainForm::AllWindows));
    UpdateCommandStates(form.get());
    EXPECT_FALSE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_FALSE(form->SaveTemplateMenuItem->isEnabled());
    EXPECT_FALSE(form->ExportMenu->menuAction()->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 2, false));
    EXPECT_TRUE(all(form->TemplateBar, 2, false));
    EXPECT_TRUE(all(form->SieveBar, 1, true));
}

TEST_F(CommandState, TemplateWindowWithoutProjectKeepsTheSieveCommandsOff) {
    auto form = makeMainForm();
    form->show();
    form->MdiArea->setActiveSubWindow(addWindow(*form, 1));
    UpdateCommandStates(form.get());
    EXPECT_TRUE(all(form->TemplateBar, 2, true));
    EXPECT_FALSE(form->NewSieveBtn->isEnabled());
    EXPECT_FALSE(form->OpenSieveBtn->isEnabled());
}

TEST_F(CommandState, TimerUpdatesOncePerFlag) {
    auto form = makeMainForm();
    form->show();
    form->MdiArea->setActiveSubWindow(addWindow(*form, 0));
    form->UpdateCommandsFlag = false;
    CommandTimerProc(form.get());
    EXPECT_FALSE(form->SaveSieveAnalysisMenuItem->isEnabled()); // no flag, no update
    form->UpdateCommandsFlag = true;
    CommandTimerProc(form.get());
    EXPECT_TRUE(form->SaveSieveAnalysisMenuItem->isEnabled());
    EXPECT_FALSE(form->UpdateCommandsFlag);
}

TEST_F(CommandState, WindowMenuListsTheOpenGraphWindows) {
    auto form = makeMainForm();
    form->show();
    addWindow(*form, 0)->setWindowTitle("BH1 S2 T3");
    TSieveForm* templ = addWindow(*form, 1);
    templ->setWindowTitle("Template: Coarse");
    form->MdiArea->setActiveSubWindow(templ);
    for (int round = 0; round < 2; ++round) { // rebuilt, not appended again
        form->FillWindowList();
        QStringList entries;
        for (QAction* a : form->WindowMenu->actions())
            if (!a->isSeparator()) entries << a->text() + (a->isChecked() ? " *" : "");
        EXPECT_EQ(entries, QStringList({"&Tile", "&Cascade", "&Arrange All", "&1 BH1 S2 T3",
                                        "&2 Template: Coarse *"}));
    }
}

TEST_F(CommandState, CloseProjectAsksUnsavedAnalysesAndKeepsTemplates) {
    auto form = makeMainForm();
    openProject(*form);
    addWindow(*form, 0, false);
    TSieveForm* templ = addWindow(*form, 1, false);
    templ->setWindowTitle("Template: T");
    answers().messageAnswers = {dlg::Result::No};
    form->CloseProjectClick();
    ASSERT_EQ(answers().messages.size(), 1u); // the analysis only
    EXPECT_TRUE(answers().messages[0].text.startsWith("Changes to the sieve data"));
    ASSERT_EQ(form->GraphWindows().size(), 1);
    EXPECT_EQ(form->GraphWindows()[0]->windowTitle(), "Template: T");
    EXPECT_EQ(form->windowTitle(), "Velastra");
    EXPECT_TRUE(CurrentDb->ProjectNumber.isEmpty());
    EXPECT_FALSE(form->CloseProjectMenuItem->isEnabled());
    EXPECT_TRUE(all(form->SieveBar, 1, false));
    EXPECT_TRUE(all(form->ProjectBar, 2, false));
    // The closed project is still the last one.
    EXPECT_EQ(form->LastProject, "CS1");
}

TEST_F(CommandState, CloseProjectStopsWhenAnAnalysisCannotBeSaved) {
    auto form = makeMainForm();
    openProject(*form);
    addWindow(*form, 0, false);
    // The save cannot even make its backup copy.
    ASSERT_TRUE(QFile::remove(form->Data.DatabaseName()));
    answers().messageAnswers = {dlg::Result::Yes};
    form->CloseProjectClick();
    EXPECT_EQ(form->GraphWindows().size(), 1);
    EXPECT_EQ(CurrentDb->ProjectNumber, "CS1");
    EXPECT_EQ(form->windowTitle(), "Velastra - Command states");
    EXPECT_TRUE(form->CloseProjectMenuItem->isEnabled());
}

TEST_F(CommandState, ToolbarTogglesAndLayoutCarryOver) {
    QByteArray saved;
    {
        auto form = makeMainForm();
        form->ShowSieveToolbarMenuItemClick();
        EXPECT_TRUE(form->SieveBar->isHidden());
        EXPECT_FALSE(form->ShowSieveToolbarMenuItem->isChecked());
        form->ShowSieveToolbarMenuItemClick();
        EXPECT_FALSE(form->SieveBar->isHidden());
        EXPECT_TRUE(form->ShowSieveToolbarMenuItem->isChecked());

        form->removeToolBar(form->ProjectBar);
        form->addToolBar(Qt::LeftToolBarArea, form->ProjectBar);
        form->ProjectBar->show();
        form->ShowTemplateToolbarMenuItemClick(); // hidden at exit
        ASSERT_TRUE(form->FormClose());
    }
    answers().clear();
    auto form = makeForm();
    EXPECT_EQ(form->toolBarArea(form->ProjectBar), Qt::LeftToolBarArea);
    EXPECT_FALSE(form->TemplateBar->isHidden()); // every toolbar is shown at start
    EXPECT_TRUE(form->ShowTemplateToolbarMenuItem->isChecked());
    EXPECT_FALSE(form->CloseProjectBtn->isEnabled());
}

} // namespace
