/*
 * Checks the dialog helpers against the scripted answerer from testing_support. Queued answers
 * take the place of the user, and each box is recorded with its caption, icon and buttons.
 * runGuarded turns a thrown error into an error box and carries on. A DeferredMessages scope holds
 * back plain boxes until the event loop runs.
 */
#include "widgets/Dialogs.h"
#include "platform/Dataset.h"
#include "tests/TestSupport.h"
#include "widgets/CommandGuard.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Dialogs, AnswererSeesEveryBox) {
    auto& a = testing_support::answers();
    a.messageAnswers.push_back(dlg::Result::No);
    EXPECT_EQ(dlg::messageDlg("Save?", dlg::Icon::Warning, dlg::Yes | dlg::No), dlg::Result::No);
    ASSERT_EQ(a.messages.size(), 1u);
    EXPECT_EQ(a.messages[0].caption, "Warning");
    EXPECT_EQ(a.messages[0].buttons, unsigned(dlg::Yes | dlg::No));
    dlg::showMessage("Plain");
    EXPECT_EQ(a.messages[1].caption, "Velastra");
    EXPECT_EQ(a.messages[1].icon, dlg::Icon::None);
    a.fileAnswers.push_back("/tmp/x.stm");
    EXPECT_EQ(dlg::openFileName({}), "/tmp/x.stm");
    // No file answer is queued, so the dialog returns an empty name, as on Cancel.
    EXPECT_EQ(dlg::saveFileName({}), ""); // unscripted: Cancel
}

TEST(Dialogs, GuardShowsTheMessageAndGoesOn) {
    auto& a = testing_support::answers();
    bool after = false;
    platform::runGuarded([] { throw EDatabaseEngineError("disk full"); });
    platform::runGuarded([] { throw std::runtime_error("boom"); });
    platform::runGuarded([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(a.messageTexts(), QStringList({"disk full", "boom"}));
    EXPECT_EQ(a.messages[0].icon, dlg::Icon::Error);
}

TEST(Dialogs, DeferredBoxesComeAfterTheEventInTheirOrder) {
    auto& a = testing_support::answers();
    {
        // While this object lives, boxes with only Ok are queued and answer Ok at once; they
        // appear in their order once events are processed after the scope ends.
        dlg::DeferredMessages deferred;
        EXPECT_EQ(dlg::messageBox("First", "Error"), dlg::Result::Ok);
        dlg::messageBox("Second", "Error");
        EXPECT_TRUE(a.messages.empty());
        // A question needs its answer now.
        a.messageAnswers.push_back(dlg::Result::No);
        EXPECT_EQ(dlg::messageBox("Save?", "Warning", dlg::Yes | dlg::No), dlg::Result::No);
        EXPECT_EQ(a.messageTexts(), QStringList({"Save?"}));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(a.messageTexts(), QStringList({"Save?", "First", "Second"}));
    dlg::messageBox("Third", "Error"); // outside the scope: at once
    EXPECT_EQ(a.messages.size(), 4u);
}
