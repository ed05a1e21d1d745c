#pragma once

#include <QString>

// Messages and questions of the code beneath the windows (stores, exchange
// files, calculations). They reach the user through the sink the program
// installs: the dialog seam shows them as message boxes, tests install a
// recorder that answers.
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

// Where messages go and where the answers to questions come from.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual Result message(const MessageRequest& request) = 0;
};

// With no sink installed a message is written to the error output and
// answered as a box closed without a choice: Cancel, else No, else OK.
void setMessageSink(MessageSink* sink);
MessageSink* messageSink();

// A box with the given caption, buttons and icon.
Result messageBox(const QString& text, const QString& caption, Buttons buttons = Ok,
                  Icon icon = Icon::None);
// A box whose caption follows its icon: "Error", "Warning", "Information",
// "Confirm" (the application title for Icon::None).
Result messageDlg(const QString& text, Icon icon, Buttons buttons = Ok);
// A plain box with the application title and OK.
void showMessage(const QString& text);

} // namespace dlg
