/*
 * Routes every prompt of the program (message boxes and file, color, font and modal dialogs)
 * either to a registered Answerer or to the real Qt dialog, parented to the active window. Message
 * boxes go through the MessageSink that messageBoxes() returns. While a DeferredMessages object
 * lives, plain Ok notices are queued instead of shown, and a queued call shows them one after
 * another from the event loop. The kind of each file request is set here, whatever the caller
 * passed.
 */
#include "widgets/Dialogs.h"

#include "widgets/FontColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace dlg {

namespace {

// When set, each prompt below is answered by it and no window opens, deferred notices included.
Answerer* g_answerer = nullptr;

// May be null when no window of the program is active; the dialog is then a top-level window.
QWidget* parentWidget() {
    return QApplication::activeWindow();
}

struct ButtonMap {
    Button button;
    QMessageBox::StandardButton standard;
    Result result;
};

// askNow picks the default button by index into this table, so its order matters.
const ButtonMap kButtons[] = {
    {Ok, QMessageBox::Ok, Result::Ok},
    {Cancel, QMessageBox::Cancel, Result::Cancel},
    {Yes, QMessageBox::Yes, Result::Yes},
    {No, QMessageBox::No, Result::No},
    {Abort, QMessageBox::Abort, Result::Abort},
    {Retry, QMessageBox::Retry, Result::Retry},
    {Ignore, QMessageBox::Ignore, Result::Ignore},
    {Help, QMessageBox::Help, Result::Help},
};

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A window manager shortens a title its frame has no room for ("Delete
// Project?" read "Delete... oject?" over a short text): the box is made wide
// enough for its title in bold beside the frame's icon and buttons.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width =
        std::min(metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height(), 1000);
    // The spacer fills a new bottom row across every column, so it widens the box without adding
    // height; the width is capped at 1000 pixels.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The number of live DeferredMessages objects; each nested scope adds one.
int g_deferring = 0;
QList<MessageRequest> g_deferred;
// Set while showDeferred is emptying the queue; g_showPosted is set while a queued call to it is
// pending, so at most one call is posted at a time.
bool g_showingDeferred = false;
bool g_showPosted = false;

Result askNow(const MessageRequest& request) {
    const Buttons buttons = request.buttons;
    // Checked before any box is built, so an answerer sees deferred notices too.
    if (g_answerer) return g_answerer->message(request);
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    parentWidget());
    QMessageBox::StandardButtons standard;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.button) standard |= b.standard;
    box.setStandardButtons(standard);
    fitTitle(box);
    // Like Windows, the first button is the default one.
    for (const ButtonMap& b : {kButtons[2], kButtons[0], kButtons[4], kButtons[5]})
        if (buttons & b.button) {
            // Yes is tried before Ok, Abort and Retry. Yes|No makes Yes the default, Ok|Cancel
            // makes Ok and Retry|Cancel makes Retry; a box with none of these four gets no default
            // here.
            box.setDefaultButton(b.standard);
            break;
        }
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonMap& b : kButtons)
        if (b.standard == clicked) return b.result;
    // A box closed without a listed button counts as Cancel if offered, else No, else Ok: Yes|No
    // closed that way gives No.
    return (buttons & Cancel) ? Result::Cancel : (buttons & No) ? Result::No : Result::Ok;
}

void showDeferred() {
    // Cleared before the early return, so that a notice arriving after the running loop ends can
    // post a new call.
    g_showPosted = false;
    if (g_showingDeferred) return; // the running loop below takes them
    g_showingDeferred = true;
    // Each box runs its own event loop; notices deferred meanwhile join this list and are shown
    // before the loop ends.
    while (!g_deferred.isEmpty())
        askNow(g_deferred.takeFirst());
    g_showingDeferred = false;
}

void defer(const MessageRequest& request) {
    g_deferred.append(request);
    if (g_showPosted || g_showingDeferred) return;
    g_showPosted = true;
    // Shown once control returns to the event loop, after the current event is through.
    QMetaObject::invokeMethod(qApp, &showDeferred, Qt::QueuedConnection);
}

} // namespace

DeferredMessages::DeferredMessages() {
    ++g_deferring;
}

DeferredMessages::~DeferredMessages() {
    --g_deferring;
}

void setAnswerer(Answerer* answerer) {
    g_answerer = answerer;
}

Answerer* answerer() {
    return g_answerer;
}

namespace {

class MessageBoxes : public MessageSink {
public:
    Result message(const MessageRequest& request) override {
        // Only a notice whose sole button is Ok is deferred, and only with an application object
        // to post to. Its answer can only be Ok, so the caller gets that at once; questions are
        // always asked immediately.
        if (g_deferring > 0 && request.buttons == Ok && qApp) {
            defer(request);
            return Result::Ok;
        }
        return askNow(request);
    }
};

} // namespace

MessageSink& messageBoxes() {
    static MessageBoxes boxes;
    return boxes;
}

QString openFileName(const FileRequest& request) {
    // The kind is set here so an answerer can tell the three file requests apart.
    FileRequest r = request;
    r.kind = FileRequest::Kind::Open;
    if (g_answerer) return g_answerer->file(r);
    // A given file name is joined to the directory so the dialog starts with it.
    return QFileDialog::getOpenFileName(
        parentWidget(), r.caption,
        r.fileName.isEmpty() ? r.directory : r.directory + '/' + r.fileName, r.filter);
}

QString saveFileName(const FileRequest& request) {
    FileRequest r = request;
    r.kind = FileRequest::Kind::Save;
    if (g_answerer) return g_answerer->file(r);
    QFileDialog d(parentWidget(), r.caption, r.directory, r.filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultSuffix.isEmpty()) d.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
    // Empty when the dialog is cancelled or nothing was chosen.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

QString existingDirectory(const FileRequest& request) {
    FileRequest r = request;
    r.kind = FileRequest::Kind::Directory;
    if (g_answerer) return g_answerer->file(r);
    return QFileDialog::getExistingDirectory(parentWidget(), r.caption, r.directory);
}

bool chooseColor(QColor& color) {
    if (g_answerer) return g_answerer->color(color);
    const QColor c = QColorDialog::getColor(color, parentWidget());
    // An invalid color means the dialog was cancelled; the caller's color is then left unchanged.
    if (!c.isValid()) return false;
    color = c;
    return true;
}

bool chooseFont(FontChoice& choice) {
    if (g_answerer) return g_answerer->font(choice);
    TFontColorDialog dialog(parentWidget());
    dialog.SetCurrentFont(choice.font);
    // A choice without a valid color starts the dialog at black.
    dialog.SetCurrentColor(choice.color.isValid() ? choice.color : QColor(Qt::black));
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.font = dialog.CurrentFont();
    choice.color = dialog.CurrentColor();
    return true;
}

int execModal(QDialog& dialog) {
    // The answerer stands in for exec, and its result is returned as the dialog's.
    if (g_answerer) return g_answerer->modal(dialog);
    return dialog.exec();
}

} // namespace dlg
