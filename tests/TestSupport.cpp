#include "tests/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

QString scratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

QString freshDir(const QString& name) {
    static int counter = 0;
    const QString path =
        QDir(scratchDir()).filePath(QStringLiteral("%1-%2").arg(name).arg(++counter));
    QDir().mkpath(path);
    return path;
}

QString copyShippedDatabase(const QString& fileName, const QString& toDir) {
    const QString target = QDir(toDir).filePath(fileName);
    QFile::remove(target);
    QFile::copy(QDir(QStringLiteral(VELASTRA_DB_DIR)).filePath(fileName), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void ScriptedAnswerer::clear() {
    messages.clear();
    files.clear();
    modalForms.clear();
    messageAnswers.clear();
    fileAnswers.clear();
    modalAnswers.clear();
    colorAnswers.clear();
    fontAnswers.clear();
    onMessage = nullptr;
}

QStringList ScriptedAnswerer::messageTexts() const {
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

dlg::Result ScriptedAnswerer::message(const dlg::MessageRequest& request) {
    messages.push_back(request);
    if (onMessage) onMessage(request);
    if (!messageAnswers.empty()) {
        const dlg::Result r = messageAnswers.front();
        messageAnswers.pop_front();
        return r;
    }
    if (request.buttons & dlg::Yes) return dlg::Result::Yes;
    return dlg::Result::Ok;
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

} // namespace testing_support
