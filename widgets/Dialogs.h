#pragma once

#include "platform/Messages.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The one road to every message box, file, colour and font dialog and modal
// form. Tests install an Answerer that answers instead of a person.
namespace dlg {

struct FileRequest {
    enum class Kind { Open, Save, Directory };
    Kind kind = Kind::Open;
    QString caption;
    QString directory; // initial folder
    QString fileName;  // initial file name
    QString filter;    // Qt filter, e.g. "Template files (*.stm);;All files (*)"
    QString defaultSuffix;
};

struct FontChoice {
    QFont font;
    QColor color; // the font dialog's colour, as the Windows dialog had
};

// Answers in place of the user; installed by tests.
class Answerer {
public:
    virtual ~Answerer() = default;
    virtual Result message(const MessageRequest& request) = 0;
    // Gives the chosen path, or an empty text for Cancel.
    virtual QString file(const FileRequest& request) = 0;
    virtual bool color(QColor& color) = 0;
    virtual bool font(FontChoice& choice) = 0;
    // Runs a modal form without showing it: set its controls, click its
    // buttons, and give back the dialog's result code.
    virtual int modal(QDialog& dialog) = 0;
};

// nullptr puts the real dialogs back.
void setAnswerer(Answerer* answerer);
Answerer* answerer();

// The sink that shows the messages of the code beneath the windows as
// message boxes (or hands them to the answerer); the program installs it.
MessageSink& messageBoxes();

// While one lives, a box that only informs (an OK button alone) is not
// opened at once: it answers OK and is shown once control is back in the
// event loop, boxes in the order raised. Grids keep one around the key, mouse
// and edit events they hand to the form: a modal box opened inside such an
// event runs a loop that can destroy the in-place editor under the event.
// Questions are asked at once.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;
};

QString openFileName(const FileRequest& request);
QString saveFileName(const FileRequest& request);
QString existingDirectory(const FileRequest& request);
bool chooseColor(QColor& color);
bool chooseFont(FontChoice& choice);

// Runs a form modally (QDialog::exec), or hands it to the answerer.
int execModal(QDialog& dialog);

} // namespace dlg
