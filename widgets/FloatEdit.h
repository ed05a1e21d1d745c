#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPoint>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QPainter;

// Shared machinery of the two numeric edits: a single-line edit that keeps
// the last text that converted and puts it back when a typed character cannot
// belong to a number.
class TNumericEdit : public QLineEdit {
public:
    using Handler = std::function<void(TNumericEdit*)>;

    bool BeepOnInvalid = false;
    QString LastValidText = QStringLiteral("0");
    // The form's handlers: change after each valid change, exit after the exit check.
    Handler SavedOnChange;
    Handler SavedOnExit;
    // Called with the control when an input is refused.
    Handler OnInvalidData;
    // Judges a text the user changed as the field is left: the reason it
    // cannot stand, or empty. A refused text is replaced by the one the field
    // had when it was entered, the reason is shown, and the field takes the
    // focus back.
    std::function<QString(const QString& text)> RefuseEntry;

    void SetOnChange(Handler handler) { SavedOnChange = std::move(handler); }
    void SetOnExit(Handler handler) { SavedOnExit = std::move(handler); }

    // Runs once the form has set its handlers and initial text: checks that
    // text and takes it as the last valid one.
    void Loaded();

    // The change and exit checks; public so that forms and tests can run them.
    void InternalChange();
    void InternalExit();

    // Whether the text is changing under a key the user typed.
    bool Typing() const { return typing_; }

    // Judges the text now, as leaving the field does (a default button pressed
    // with Enter leaves no field); false when it was refused.
    bool CheckEntry();

protected:
    explicit TNumericEdit(QWidget* parent);
    // Whether the number may hold a decimal separator.
    virtual bool TakesDecimals() const { return false; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Converts the text into the value; false when it is no number.
    virtual bool Convert(const QString& text) = 0;
    // Whether a character can stand at a position of a number being typed.
    virtual bool ValidChar(QChar c, int position) const = 0;
    virtual void WriteZero() = 0;

    // Sets the text and raises the change event even when the text is unchanged.
    void WriteText(const QString& text);

private:
    void Refuse(const QString& why);

    bool typing_ = false;
    QString textOnEntry_;
};

// A button that closes its dialog without keeping what was typed (Cancel):
// a field or cell left for it judges nothing, or a message would stop the
// click that throws the entry away.
void SetDiscardsEntries(QWidget* button);
bool DiscardsEntries(const QWidget* widget);

// A single-line edit that accepts only a real number in the regional format;
// one beyond single precision is refused when the edit is left.
class TFloatEdit : public TNumericEdit {
public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    // The number of the last valid text (0 for an empty text).
    double Value = 0;

    // Value takes the number and the text its general format; the change
    // event runs every time, even when the text stays the same.
    void WriteValue(double value);
    // Shows a text that a model of the form has checked already, with the
    // number and last valid text it gave: no change event runs.
    void ShowChecked(const QString& text, double value, const QString& lastValidText);

    bool ValidChar(QChar c, int position) const override;

protected:
    bool TakesDecimals() const override { return true; }
    bool Convert(const QString& text) override;
    void WriteZero() override { WriteValue(0); }
};

// The text a key typed into a number edit stands for. Where the regional
// decimal separator is "." a typed "," is taken as it, and the other way
// round, while the edit (less the selection the key replaces) holds no
// separator yet: "200,5" is never 2005. Any other key gives its own text.
QString TypedNumberText(const QLineEdit& edit, const QKeyEvent& event);
// A plain edit of a number (a grid's number cell, an axis limit) takes the
// separator of either convention once, as the number fields do; a key its
// validator refuses is told beside it.
void TakeEitherSeparator(QLineEdit* edit);

// Tells why a key or a text was refused, beside the control: no box, which
// would take the focus and the keys that follow.
void TellRefusal(QWidget* control, const QString& why);
// What is told of a key that cannot belong to a number.
QString OnlyNumbersText();
// The text a key would leave in an edit (the selection replaced by it).
QString TextAfterKey(const QLineEdit& edit, const QString& typed);

// The whole-number twin of TFloatEdit (32-bit, decimal).
class TIntegerEdit : public TNumericEdit {
public:
    explicit TIntegerEdit(QWidget* parent = nullptr);

    int32_t Value = 0;

    void WriteValue(int32_t value);

    bool ValidChar(QChar c, int position) const override;

protected:
    bool Convert(const QString& text) override;
    void WriteZero() override { WriteValue(0); }
};

// A pen description: colour (red in the lowest byte), style code (0 solid,
// 1 dash, 2 dot, 3 dash dot, 4 dash dot dot, 5 clear, 6 inside frame) and
// width in pixels.
struct TMorvanePen {
    uint32_t Color = 0;
    uint8_t Style = 0;
    int32_t Width = 1;
};

// The drawing state a pen sample needs: the painter, the pen given to it and
// the current pen position that MoveTo and the line ends move.
struct TPenCanvas {
    QPainter& Painter;
    TMorvanePen Pen;
    QPoint PenPos;

    explicit TPenCanvas(QPainter& painter) : Painter(painter) {}
    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    void LineTo(int x, int y);
};

// Gives a pen record to a canvas pen: colour and width as recorded, the style
// only for a pen of width 1 (wider pens draw solid).
void ApplyPen(const TMorvanePen& pen, TMorvanePen& canvasPen);

// Draws from the canvas's pen position to (x, y) in a pen style, with dashes
// of 5 pen widths, dots of 1 and gaps of 4, so that wide pens still show
// their pattern. Only horizontal and vertical lines are patterned.
void DrawPenSample(TPenCanvas& canvas, int x, int y, int style);

// A panel that shows a line drawn with a pen.
class TPenPreview : public QFrame {
public:
    enum DIRECTION { Horizontal, Vertical };

    explicit TPenPreview(QWidget* parent = nullptr);

    DIRECTION Direction = Horizontal;
    QRect PaintRect;
    TMorvanePen PreviewPen;
    // The panel colour; the system's window colour by default.
    QColor Color;

    void SetPen(const TMorvanePen& pen);
    void SetPenColor(uint32_t color);
    void SetPenStyle(uint8_t style);
    void SetPenWidth(int32_t width);
    void SetDirection(DIRECTION direction);
    // Schedules a repaint.
    void Change() { update(); }

    // Draws the panel into a painter of the control's size.
    void Paint(QPainter& painter);
    // The pen the line is drawn with.
    const TMorvanePen& CanvasPen() const { return canvasPen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMorvanePen canvasPen_;
};
