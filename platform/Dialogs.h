#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The one road to every message box, file, colour and font dialog and modal
// form. Tests install an Answerer that answers instead of a person.
namespace dlg {

enum class Icon { None, Information, Warning, Error, Question };

enum Button : unsigned {
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    Help = 1u << 7,
};
using Buttons = unsigned;

enum class Result { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, Help };

struct MessageRequest {
    QString text;
    QString caption;
    Buttons buttons = Ok;
    Icon icon = Icon::None;
};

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

// A box with the given caption, buttons and icon.
Result messageBox(const QString& text, const QString& caption, Buttons buttons = Ok,
                  Icon icon = Icon::None);
// A box whose caption follows its icon: "Error", "Warning", "Information",
// "Confirm" (the application title for Icon::None).
Result messageDlg(const QString& text, Icon icon, Buttons buttons = Ok);
// A plain box with the application title and OK.
void showMessage(const QString& text);

QString openFileName(const FileRequest& request);
QString saveFileName(const FileRequest& request);
QString existingDirectory(const FileRequest& request);
bool chooseColor(QColor& color);
bool chooseFont(FontChoice& choice);

// Runs a form modally (QDialog::exec), or hands it to the answerer.
int execModal(QDialog& dialog);

} // namespace dlg
