#include "platform/Messages.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

// Without a sink nobody can answer: a question must not come back as a Yes
// that lets a command go on.
TEST(Messages, WithoutASinkABoxGetsTheAnswerOfOneClosedUnanswered) {
    dlg::MessageSink* installed = dlg::messageSink();
    dlg::setMessageSink(nullptr);
    const dlg::Result yesNoCancel =
        dlg::messageBox("Replace?", "Save", dlg::Yes | dlg::No | dlg::Cancel);
    const dlg::Result yesNo = dlg::messageBox("Replace?", "Save", dlg::Yes | dlg::No);
    const dlg::Result ok = dlg::messageBox("Done", "Save");
    dlg::setMessageSink(installed);
    EXPECT_EQ(yesNoCancel, dlg::Result::Cancel);
    EXPECT_EQ(yesNo, dlg::Result::No);
    EXPECT_EQ(ok, dlg::Result::Ok);
    EXPECT_TRUE(testing_support::recorder().messages.empty());
}
