// The template selection and naming dialogs over a copy of the shipped
// program database: listing and sorting, the empty table, OK that needs a
// choice, and the naming checks with their messages.
#include "graphs/SelectTemplateForm.h"
#include "graphs/TemplateNameForm.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "widgets/HelpViewer.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::answers;

// Collects item texts top to bottom, so a comparison checks both the names and their order.
QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

class TemplateDialogs : public ::testing::Test {
protected:
    // Each test gets its own directory and copy of the shipped database, so inserts and deletes
    // stay within that test.
    void SetUp() override {
        const QString dir = testing_support::freshDir(QStringLiteral("templatedialogs"));
        main = std::make_unique<TMainForm>();
        // The dialogs read through the main form's workspace, so its database is named before any
        // dialog is built.
        main->Workspace->VelastraDB.SetDatabaseName(
            testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
    }
    void addTemplates(const QStringList& names) {
        // Each name becomes one Templates row with only Name set; it is passed as the bound value
        // :n.
        for (const QString& name : names)
            main->Workspace->VelastraDB.Execute(
                QStringLiteral("INSERT INTO Templates (Name) VALUES (:n)"),
                {{QStringLiteral("n"), name}});
    }
    std::unique_ptr<TMainForm> main;
};

TEST_F(TemplateDialogs, SelectionListsNamesWithoutRegardToCase) {
    addTemplates({"gamma", "Alpha", "delta", "beta"});
    TSelectTemplateForm form(nullptr, main->Workspace.get());
    form.show();
    // Sorted without regard to case: Alpha before beta, and the shipped Default between beta and
    // delta.
    EXPECT_EQ(listed(form.TemplateList),
              QStringList({"Alpha", "beta", "Default", "delta", "gamma"}));
    EXPECT_TRUE(answers().messages.empty());
    // The fresh installation offers its default template.
    EXPECT_TRUE(listed(form.TemplateList).contains("Default"));
}

TEST_F(TemplateDialogs, SelectionOkNeedsAChosenEntry) {
    addTemplates({"Second"});
    TSelectTemplateForm form(nullptr, main->Workspace.get());
    form.show();
    // Nothing is selected yet, so OK is disabled, and the calls below show that OkBtnClick and a
    // double click do nothing either.
    EXPECT_FALSE(form.OkBtn->isEnabled());
    form.OkBtnClick();
    form.TemplateListDblClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // Nothing is chosen while OK waits for a choice, yet the list taking the
    // focus shows where the keys act: its first entry, framed.
    QApplication::setActiveWindow(&form);
    form.CancelBtn->setFocus();
    QApplication::processEvents();
    // The image with Cancel holding focus is the baseline for the focused image below.
    const QImage unfocused = form.TemplateList->viewport()->grab().toImage();
    // Focus gained by Tab makes the list set a current row without selecting it.
    form.TemplateList->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(form.TemplateList->currentRow(), 0);
    EXPECT_TRUE(form.TemplateList->selectedItems().isEmpty());
    EXPECT_FALSE(form.OkBtn->isEnabled());
    const QRect first = form.TemplateList->visualItemRect(form.TemplateList->item(0));

    // Only the first item's rectangle is compared: a different image there is the focus frame.
    EXPECT_NE(form.TemplateList->viewport()->grab().toImage().copy(first), unfocused.copy(first));

    // Item 1 is "Second" in the sorted list (Default, Second).
    form.TemplateList->item(1)->setSelected(true);
    EXPECT_TRUE(form.OkBtn->isEnabled());
    // With an entry chosen, a double click accepts just as OK does.
    form.TemplateListDblClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SelectedNames(), QStringList({"Second"}));
}

// Help and F1 open the help at the dialog's topic, whatever the caption its
// command gives it; Esc closes the help again.
TEST_F(TemplateDialogs, HelpAndF1OpenTheTopicAndEscClosesTheHelp) {
    // Two captions share the "select" topic, so the topic follows the kind of form, not its title.
    const struct {
        const char* caption;
        bool naming;
        const char* topic;
    } cases[] = {{"Select Template", false, "select"},
                 {"Open Template", false, "select"},
                 {"Save Template", true, "name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<QDialog> form;
        QPushButton* help = nullptr;
        QWidget* list = nullptr;
        if (c.naming) {
            auto* f = new TTemplateNameForm(nullptr, main->Workspace.get());
            help = f->HelpBtn;
            list = f->TemplateList;
            form.reset(f);
        } else {
            auto* f = new TSelectTemplateForm(nullptr, main->Workspace.get());
            help = f->HelpBtn;
            list = f->TemplateList;
            form.reset(f);
        }
        form->setWindowTitle(c.caption);
        form->show();
        QApplication::setActiveWindow(form.get());
        // Each form is tried twice: by the Help button, then by F1 on the list.
        for (bool byKey : {false, true}) {
            // Moving the viewer to another page and hiding it first means the checks below can
            // only pass through this attempt.
            HelpViewer()->ShowPage(QString::fromLatin1(kHelpOnHelpPage));
            HelpViewer()->hide();
            if (byKey)
                key_input::key(list, Qt::Key_F1);
            else
                help->click();
            EXPECT_TRUE(HelpViewer()->isVisible()) << byKey;
            EXPECT_EQ(HelpViewer()->CurrentPage(), "templates.html") << byKey;
            // The fragment names the topic within templates.html.
            EXPECT_EQ(HelpViewer()->Browser->source().fragment(), c.topic) << byKey;
            // Esc goes to the viewer's browser; the template dialog behind it must stay open.
            key_input::key(HelpViewer()->Browser, Qt::Key_Escape);
            EXPECT_FALSE(HelpViewer()->isVisible()) << byKey;
            EXPECT_TRUE(form->isVisible()) << byKey;
        }
    }
}

TEST_F(TemplateDialogs, SelectionOfSeveralForDeletion) {
    addTemplates({"c", "a", "b"});
    TSelectTemplateForm form(nullptr, main->Workspace.get());
    form.SetMultiSelect(true);
    form.show();
    // The sorted list reads a, b, c, Default, so indices 3, 0 and 2 are Default, a and c.
    form.TemplateList->item(3)->setSelected(true); // Default
    form.TemplateList->item(0)->setSelected(true); // a
    form.TemplateList->item(2)->setSelected(true); // c
    form.OkBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Names come back in list order, not in the order they were selected.
    EXPECT_EQ(form.SelectedNames(), QStringList({"a", "c", "Default"}));
}

TEST_F(TemplateDialogs, EmptyTableWarnsOnceAndOffersOnlyCancel) {
    // Removes every row, the shipped Default included, so the list has nothing to offer.
    main->Workspace->VelastraDB.Execute(QStringLiteral("DELETE FROM Templates"));
    TSelectTemplateForm form(nullptr, main->Workspace.get());
    form.show();
    form.hide();
    form.show(); // set-up runs once
    // One message after two shows proves the warning belongs to the one-time set-up.
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, "There are no templates in the database.");
    EXPECT_EQ(answers().messages[0].caption, "Warning");
    EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Warning);
    EXPECT_FALSE(form.OkBtn->isEnabled());
    EXPECT_TRUE(form.CancelBtn->isEnabled());
    // A double click with nothing to choose must not accept.
    form.TemplateListDblClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(TemplateDialogs, NamingChecks) {
    addTemplates({"Wall"});
    // A non-null message goes with its caption and an error icon; nullptr means the name is taken.
    struct Case {
        QString name;
        const char* message; // nullptr: accepted
        const char* caption;
    };
    const Case cases[] = {
        {"", "Template name cannot be empty.", "Error - Template Name Empty"},
        {"Wall", "Template name has been used. Enter a unique name.", "Error - Template Name Used"},
        // The database tells names apart without case: WALL would overwrite Wall.
        {"WALL", "Template name has been used. Enter a unique name.", "Error - Template Name Used"},
        {"Wall ", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {"Wall's copy", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case starts with no recorded messages and a new form.
        answers().clear();
        TTemplateNameForm form(nullptr, main->Workspace.get());
        form.show();
        form.NameEdit->setText(c.name);
        form.OkBtnClick();
        if (c.message) {
            ASSERT_EQ(answers().messages.size(), 1u);
            EXPECT_EQ(answers().messages[0].text, c.message);
            EXPECT_EQ(answers().messages[0].caption, c.caption);
            EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Error);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(answers().messages.empty());
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
    }
}

// The form is never shown, yet OK still checks the stored names, and lower-case "default" collides
// with Default.
TEST_F(TemplateDialogs, NamingChecksTheStoredNamesEvenUnshown) {
    TTemplateNameForm form(nullptr, main->Workspace.get());
    form.NameEdit->setText(QStringLiteral("default"));
    form.OkBtnClick();
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Template name has been used. Enter a unique name."}));
    // Only the shipped Default is stored, and the list holds it without the form ever having been
    // shown.
    EXPECT_EQ(listed(form.TemplateList), QStringList({"Default"}));
}

} // namespace
