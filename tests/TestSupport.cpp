/*
 * Stands in for the user at every dialog: each call takes the front answer of its queue, or
 * declines when the queue is empty (an empty file name, false, or Rejected), and file and modal
 * calls also record what was asked. One static answerer serves the whole run, and recorder()
 * returns it as its message recorder.
 */
#include "tests/TestSupport.h"

#include <QDialog>

namespace testing_support {

void ScriptedAnswerer::clear() {
    MessageRecorder::clear();
    files.clear();
    modalForms.clear();
    fileAnswers.clear();
    modalAnswers.clear();
    colorAnswers.clear();
    fontAnswers.clear();
}

QString ScriptedAnswerer::file(const dlg::FileRequest& request) {
    files.push_back(request);
    if (fileAnswers.empty()) return {};
    const QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

bool ScriptedAnswerer::color(QColor& color) {
    if (colorAnswers.empty()) return false;
    auto f = colorAnswers.front();
    colorAnswers.pop_front();
    return f(color);
}

bool ScriptedAnswerer::font(dlg::FontChoice& choice) {
    if (fontAnswers.empty()) return false;
    auto f = fontAnswers.front();
    fontAnswers.pop_front();
    return f(choice);
}

int ScriptedAnswerer::modal(QDialog& dialog) {
    // The class name is recorded before the queue is checked, so an unscripted form still appears
    // in modalForms.
    modalForms.push_back(QString::fromLatin1(dialog.metaObject()->className()));
    if (modalAnswers.empty()) return QDialog::Rejected;
    auto f = modalAnswers.front();
    modalAnswers.pop_front();
    return f(dialog);
}

ScriptedAnswerer& answers() {
    static ScriptedAnswerer a;
    return a;
}

MessageRecorder& recorder() {
    return answers();
}

} // namespace testing_support
