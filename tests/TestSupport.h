#pragma once

// The tests of the window folders: the core tests' support, and an answerer
// of every dialog.
#include "tests/CoreSupport.h"
#include "widgets/Dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace testing_support {

// Answers every dialog in place of the user and records what was asked.
// Installed for the whole test run; cleared before each test.
class ScriptedAnswerer : public MessageRecorder, public dlg::Answerer {
public:
    // What each kind of dialog asked, in order (the messages, MessageRecorder).
    std::vector<dlg::FileRequest> files;
    std::vector<QString> modalForms; // class names of the forms run modally

    // Queued answers; an unscripted file dialog gets Cancel, an unscripted
    // form Rejected.
    std::deque<QString> fileAnswers;
    std::deque<std::function<int(QDialog&)>> modalAnswers;
    std::deque<std::function<bool(QColor&)>> colorAnswers;
    std::deque<std::function<bool(dlg::FontChoice&)>> fontAnswers;
    void clear() override;

    dlg::Result message(const dlg::MessageRequest& request) override {
        return MessageRecorder::message(request);
    }
    QString file(const dlg::FileRequest& request) override;
    bool color(QColor& color) override;
    bool font(dlg::FontChoice& choice) override;
    int modal(QDialog& dialog) override;
};

// The answerer the test main installs.
ScriptedAnswerer& answers();

} // namespace testing_support
