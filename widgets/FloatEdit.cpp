/*
 * Numeric line edits that keep the last text that converted to a number. Every text change, typed
 * or written, runs InternalChange. That check either takes the text as LastValidText and calls the
 * form's change handler, lets a number still being typed stand, or puts the last valid text back
 * and tells the refusal beside the field. Leaving the field first runs CheckEntry, where
 * RefuseEntry judges a text that differs from the one on entry, unless focus went to a discarding
 * button. InternalExit then writes 0 for a text that is no number. Float edits and filtered plain
 * edits turn a typed "," or "." into the regional separator. The file also draws pen samples whose
 * dash patterns scale with pen width, and a panel that previews them.
 */
#include "widgets/FloatEdit.h"

#include "platform/NumberText.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cfloat>
#include <cmath>

// ---- TNumericEdit

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {
    // Programmatic text changes run the check too: writing a value raises
    // the form's change handler, as the form's calculations rely on.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text written while the user is elsewhere is where an entry starts.
        if (!hasFocus()) textOnEntry_ = text();
        InternalChange();
    });
}

void TNumericEdit::Loaded() {
    // The check runs first, so Value follows the initial text. The text standing afterwards then
    // becomes the fallback.
    InternalChange();
    LastValidText = text();
}

void TNumericEdit::InternalChange() {
    const QString t = text();
    if (Convert(t)) {
        LastValidText = t;
        if (SavedOnChange) SavedOnChange(this);
        return;
    }
    // A number still being typed ("-", "1e", "2.") stays as it is.
    if (!t.isEmpty() && ValidChar(t.back(), static_cast<int>(t.size()) - 1)) return;
    // The caret goes one to the left of where the rejected character was typed, clamped to the
    // restored text. Typing "a" after "12" restores "12" with the caret at 2.
    const int caret = std::max(0, cursorPosition() - 1);
    // setText re-enters InternalChange through textChanged, which judges the restored text afresh.
    setText(LastValidText);
    setCursorPosition(std::min(caret, static_cast<int>(text().size())));
    Refuse(OnlyNumbersText());
}

void TNumericEdit::InternalExit() {
    if (Convert(text())) {
        LastValidText = text();
        if (SavedOnChange) SavedOnChange(this);
    } else {
        const QString left = text();
        // WriteZero goes through WriteValue, so the change handler runs before the exit handler
        // below.
        WriteZero();
        // The refused text was captured before WriteZero overwrote it.
        Refuse(QStringLiteral("\"%1\" is no number: 0 was taken.").arg(left));
    }
    if (SavedOnExit) SavedOnExit(this);
}

namespace {

// The name of a dynamic property set on the button.
const char* const kDiscardsEntries = "discardsEntries";

// Focus that a message box or a menu takes for a while, and gives back.
bool passingFocus(const QFocusEvent* event) {
    // ActiveWindowFocusReason comes with the window losing activation, and PopupFocusReason with a
    // menu opening.
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

} // namespace

void SetDiscardsEntries(QWidget* button) {
    button->setProperty(kDiscardsEntries, true);
}

bool DiscardsEntries(const QWidget* widget) {
    return widget && widget->property(kDiscardsEntries).toBool();
}

void TNumericEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A focus-in that only returns focus after a box or menu keeps the text the entry started
    // with.
    if (!passingFocus(event)) textOnEntry_ = text();
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving means another control of the form takes focus; a message box or
    // a menu taking it for a while is no exit.
    if (passingFocus(event)) return;
    // QApplication::focusWidget() names the widget taking focus here, so a click on a discarding
    // button skips the judgement.
    if (!DiscardsEntries(QApplication::focusWidget())) CheckEntry();
    // InternalExit runs even after a refusal; by then the refused text has been replaced by the
    // text on entry.
    InternalExit();
}

bool TNumericEdit::CheckEntry() {
    // With no judge, or with the text unchanged since entry, the entry is accepted without asking.
    if (!RefuseEntry || text() == textOnEntry_) return true;
    const QString why = RefuseEntry(text());
    if (why.isEmpty()) {
        textOnEntry_ = text();
        return true;
    }
    setText(textOnEntry_);
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
    // Taken back once the focus change under way is over.
    QTimer::singleShot(0, this, [self = QPointer<TNumericEdit>(this)] {
        if (!self || !self->isVisible()) return;
        self->setFocus(Qt::OtherFocusReason);
        self->selectAll();
    });
    return false;
}

void TNumericEdit::keyPressEvent(QKeyEvent* event) {
    const QPointer<TNumericEdit> self(this);
    // The earlier flag is saved for nested key presses. It is restored only if the edit survived,
    // because a handler run by the key may delete it.
    const bool typing = typing_;
    typing_ = true;
    const QString text = TakesDecimals() ? TypedNumberText(*this, *event) : event->text();
    if (text != event->text()) {
        // A copy of the event carries the substituted text, and its accepted state is copied back
        // so the event propagates as the original would.
        QKeyEvent separator(event->type(), event->key(), event->modifiers(), text,
                            event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&separator);
        event->setAccepted(separator.isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }
    if (self) typing_ = typing;
}

void TNumericEdit::WriteText(const QString& newText) {
    // LastValidText is set first, so that a restore during the change check restores this text.
    LastValidText = newText;
    // setText emits no textChanged for an identical text, so the check is called directly; this is
    // how WriteValue raises the handler every time.
    if (text() == newText)
        InternalChange();
    else
        setText(newText); // textChanged runs InternalChange
}

void TNumericEdit::Refuse(const QString& why) {
    // A hidden control shows no tooltip, but the beep and the handler still run.
    if (isVisible()) TellRefusal(this, why);
    if (BeepOnInvalid) QApplication::beep();
    if (OnInvalidData) OnInvalidData(this);
}

QString OnlyNumbersText() {
    return QStringLiteral("Only a number can be typed here.");
}

void TellRefusal(QWidget* control, const QString& why) {
    // The tooltip is placed at the control's bottom-left corner.
    QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), why, control);
}

QString TextAfterKey(const QLineEdit& edit, const QString& typed) {
    QString after = edit.text();
    int at = edit.cursorPosition();
    // The selection is replaced by the typed text: in "1234" with "23" selected, typing "9" gives
    // "194".
    if (edit.hasSelectedText()) {
        at = edit.selectionStart();
        after.remove(at, edit.selectedText().size());
    }
    return after.insert(at, typed);
}

// ---- TFloatEdit

TFloatEdit::TFloatEdit(QWidget* parent) : TNumericEdit(parent) {
    // Values are kept in single precision: a number beyond it cannot be stored.
    RefuseEntry = [](const QString& text) {
        double v = 0;
        // A text that parses within FLT_MAX, or does not parse at all, gives no reason here; an
        // unparsable text is left to InternalExit.
        return numtext::tryParse(text, v) && std::fabs(v) > FLT_MAX
                   ? QStringLiteral("This number is too large. Please change the input.")
                   : QString();
    };
}

void TFloatEdit::WriteValue(double value) {
    Value = value;
    WriteText(numtext::formatGeneral(value));
}

void TFloatEdit::ShowChecked(const QString& newText, double value, const QString& lastValidText) {
    {
        // The blocker suppresses textChanged, so neither InternalChange nor the form's handlers
        // run for the shown text.
        const QSignalBlocker blocker(this);
        if (text() != newText) setText(newText);
    }
    Value = value;
    LastValidText = lastValidText;
}

bool TFloatEdit::Convert(const QString& t) {
    // An empty text is valid and means 0.
    if (t.isEmpty()) {
        Value = 0;
        return true;
    }
    double v = 0;
    if (!numtext::tryParse(t, v)) return false;
    Value = v;
    return true;
}

bool TFloatEdit::ValidChar(QChar c, int position) const {
    return numtext::floatCharFits(text(), c, position);
}

QString TypedNumberText(const QLineEdit& edit, const QKeyEvent& event) {
    const QString typed = event.text();
    const QChar sep = numtext::decimalSeparator();
    // Only single-character keys are considered, and only while the regional separator is "." or
    // ",".
    if (typed.size() != 1 || (sep != '.' && sep != ',')) return typed;
    const QChar other = sep == '.' ? QLatin1Char(',') : QLatin1Char('.');
    if (typed[0] != other) return typed;
    QString kept = edit.text();
    if (edit.hasSelectedText()) kept.remove(edit.selectionStart(), edit.selectedText().size());
    // With "," as separator, typing "." into "200" gives ","; into "200,5" the "." is kept as
    // typed.
    return kept.contains(sep) ? typed : QString(sep);
}

namespace {

class TSeparatorKeyFilter : public QObject {
public:
    explicit TSeparatorKeyFilter(QLineEdit* editor) : QObject(editor), editor_(editor) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Other objects and other events pass on untouched.
        if (watched != editor_ || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = TypedNumberText(*editor_, *key);
        // A key the number cannot take is kept out with a word.
        if (const QValidator* validator = editor_->validator();
            validator && text.size() == 1 && text[0].isPrint()) {
            QString after = TextAfterKey(*editor_, text);
            // The position handed to the validator is the end of the candidate text.
            int pos = static_cast<int>(after.size());
            if (validator->validate(after, pos) == QValidator::Invalid) {
                TellRefusal(editor_, OnlyNumbersText());
                return true;
            }
        }
        // When nothing was substituted, the editor handles the original event.
        if (text == key->text()) return false;
        QKeyEvent separator(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(),
                            key->count());
        // The substitute passes this filter again. Its text is now the regional separator, which
        // TypedNumberText leaves as it is, so the event is delivered.
        QApplication::sendEvent(editor_, &separator);
        return true;
    }

private:
    QLineEdit* editor_;
};

} // namespace

void TakeEitherSeparator(QLineEdit* edit) {
    // The filter is parented to the edit and is destroyed with it.
    edit->installEventFilter(new TSeparatorKeyFilter(edit));
}

// ---- TIntegerEdit

TIntegerEdit::TIntegerEdit(QWidget* parent) : TNumericEdit(parent) {}

void TIntegerEdit::WriteValue(int32_t value) {
    Value = value;
    WriteText(QString::number(value));
}

bool TIntegerEdit::Convert(const QString& t) {
    if (t.isEmpty()) {
        Value = 0;
        return true;
    }
    // Spaces around the number are allowed, but a text of spaces alone is refused.
    const QString s = t.trimmed();
    if (s.isEmpty()) return false;
    // Only an optional leading sign followed by digits gets through. toInt then refuses values
    // beyond 32 bits, such as "3000000000".
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool sign = i == 0 && (s[i] == '+' || s[i] == '-');
        if (!sign && !(s[i] >= '0' && s[i] <= '9')) return false;
    }
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (!ok) return false;
    Value = v;
    return true;
}

bool TIntegerEdit::ValidChar(QChar c, int position) const {
    const bool digit = c >= '0' && c <= '9';
    // A sign may stand only in the first position.
    if (position <= 0) return digit || c == '+' || c == '-';
    return digit;
}

// ---- pens

namespace {

QColor penColor(uint32_t c) {
    // Red is taken from the lowest byte, green from the next, blue from the third; the top byte is
    // ignored.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The Qt pen of a canvas pen; style 5 draws nothing.
QPen qtPen(const TMorvanePen& pen) {
    QPen p(penColor(pen.Color));
    // The width is at least 1, and flat caps end each dash exactly at its endpoint.
    p.setWidth(std::max(1, pen.Width));
    p.setCapStyle(Qt::FlatCap);
    switch (pen.Style) {
    case 1:
        p.setStyle(Qt::DashLine);
        break;
    case 2:
        p.setStyle(Qt::DotLine);
        break;
    case 3:
        p.setStyle(Qt::DashDotLine);
        break;
    case 4:
        p.setStyle(Qt::DashDotDotLine);
        break;
    case 5:
        p.setStyle(Qt::NoPen);
        break;
    default:
        p.setStyle(Qt::SolidLine);
        break;
    }
    return p;
}

} // namespace

void TPenCanvas::LineTo(int x, int y) {
    const QPoint to(x, y);
    // A zero-length segment is not drawn, but the pen position still moves.
    if (to != PenPos) {
        Painter.setPen(qtPen(Pen));
        Painter.drawLine(PenPos, to);
    }
    PenPos = to;
}

void ApplyPen(const TMorvanePen& pen, TMorvanePen& canvasPen) {
    canvasPen.Color = pen.Color;
    canvasPen.Width = pen.Width;
    // A pen of width 1 keeps its style; a width-2 dashed pen gets style 0 and draws solid.
    canvasPen.Style = pen.Width == 1 ? pen.Style : 0;
}

void DrawPenSample(TPenCanvas& canvas, int x, int y, int style) {
    // Style 0 draws one plain line.
    if (style == 0) {
        canvas.LineTo(x, y);
        return;
    }
    const QPoint start = canvas.PenPos;
    const bool horizontal = start.y() == y;
    const bool vertical = start.x() == x;
    // A diagonal patterned line draws nothing and leaves the pen position where it was.
    if (!horizontal && !vertical) return;
    const int w = std::max(1, canvas.Pen.Width);
    // For width 2 this gives dashes of 10, dots of 2 and gaps of 8.
    const int dash = 5 * w, dot = w, gap = 4 * w;
    // The pattern as lengths: positive draws, negative moves.
    QList<int> pattern;
    switch (style) {
    case 1:
        pattern = {dash, -gap};
        break;
    case 2:
        pattern = {dot, -gap};
        break;
    case 3:
        pattern = {dash, -gap, dot, -gap};
        break;
    case 4:
        pattern = {dash, -gap, dot, -gap, dot, -gap};
        break;
    default:
        return;
    }
    const int from = horizontal ? start.x() : start.y();
    const int end = horizontal ? x : y;
    const int dir = end >= from ? 1 : -1;
    int pos = from;
    // Each step is clamped to the end, and the loop is capped at 1000 rounds. For 0 to 30 at width
    // 1 in style 1, it draws 0-5, moves to 9, draws to 14, moves to 18, draws to 23, moves to 27
    // and draws to 30.
    for (int n = 0; n < 1000 && (end - pos) * dir > 0; ++n) {
        for (const int step : pattern) {
            const int next =
                dir > 0 ? std::min(pos + std::abs(step), end) : std::max(pos - std::abs(step), end);
            const QPoint p = horizontal ? QPoint(next, y) : QPoint(x, next);
            if (step > 0)
                canvas.LineTo(p.x(), p.y());
            else
                canvas.MoveTo(p.x(), p.y());
            pos = next;
        }
    }
}

// ---- TPenPreview

TPenPreview::TPenPreview(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The default panel colour comes from the application palette's Base role.
    Color = QApplication::palette().color(QPalette::Base);
    resize(80, 30);
}

void TPenPreview::SetPen(const TMorvanePen& pen) {
    PreviewPen = pen;
    ApplyPen(pen, canvasPen_);
    Change();
}

void TPenPreview::SetPenColor(uint32_t color) {
    PreviewPen.Color = color;
    canvasPen_.Color = color;
    Change();
}

void TPenPreview::SetPenStyle(uint8_t style) {
    PreviewPen.Style = style;
    canvasPen_.Style = style;
    Change();
}

void TPenPreview::SetPenWidth(int32_t width) {
    PreviewPen.Width = width;
    canvasPen_.Width = width;
    Change();
}

void TPenPreview::SetDirection(DIRECTION direction) {
    Direction = direction;
    Change();
}

void TPenPreview::Paint(QPainter& painter) {
    // PaintRect records the area last painted.
    PaintRect = QRect(0, 0, width(), height());
    painter.fillRect(PaintRect, Color);
    TPenCanvas canvas(painter);
    canvas.Pen = canvasPen_;
    if (Direction == Horizontal) {
        const int h = height() / 2 - 2;
        canvas.MoveTo(0, h);
        // The style comes from PreviewPen rather than the canvas pen, so a wide pen still shows
        // its pattern, drawn in solid segments.
        DrawPenSample(canvas, width(), h, PreviewPen.Style);
    } else {
        const int v = width() / 2 - 2;
        canvas.MoveTo(v, 0);
        DrawPenSample(canvas, v, height(), PreviewPen.Style);
    }
}

void TPenPreview::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        // The painter ends before QFrame paints the frame over the line.
        Paint(painter);
    }
    QFrame::paintEvent(event);
}
