/*
 * Builds the small widgets and layouts that the template dialogs share, and checks typed
 * percentages. CellInput, reached through passInputToCellEditors, watches a grid for clicks and
 * typed keys and hands them to the control that the caller's editorOf returns for a column. It is
 * parented to the grid, so it lives and dies with it. percentRefusal is the one range test:
 * shareRefusal reads an edit into it, and refuseShare also reports the refusal.
 */
#include "graphs/DialogParts.h"

#include "platform/Colors.h"
#include "platform/NumberText.h"
#include "widgets/Dialogs.h"
#include "widgets/Panel.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

namespace dialogparts {

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
    auto* row = new QHBoxLayout;
    // The stretch comes first so the buttons sit at the right; a null button is left out and the
    // row still builds.
    row->addStretch();
    for (QPushButton* b : {ok, cancel, help})
        if (b) row->addWidget(b);
    // As the default button, OK takes Enter anywhere in the dialog.
    if (ok) ok->setDefault(true);
    return row;
}

QLayout* sliderWithEnds(QSlider* slider, const char* low, const char* high) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(low)));
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(QString::fromLatin1(high)));
    return row;
}

TPanel* colorSwatch(QWidget* parent) {
    auto* swatch = new TPanel(QString(), parent);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setMinimumSize(40, 24);
    return swatch;
}

void editSwatchColor(TPanel* swatch) {
    QColor color = colorToQColor(colorToRgb(swatch->Color()));
    // A cancelled colour dialog leaves the swatch as it was.
    if (dlg::chooseColor(color)) swatch->SetColor(colorFromQColor(color));
}

namespace {

class CellInput : public QObject {
public:
    CellInput(QTableWidget* grid, std::function<QWidget*(int)> editorOf)
        : QObject(grid), grid_(grid), editorOf_(std::move(editorOf)) {
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::cellClicked, this, [this](int, int column) { enter(column); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != grid_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only printable text without Ctrl, Alt or Meta is redirected. Shift passes, so capitals
        // reach the editor, while shortcuts and navigation keys stay with the grid.
        if (text.isEmpty() || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QWidget* target = enter(grid_->currentColumn());
        if (!target) return false;
        // A copy of the key goes to the editor, and returning true keeps the grid from also acting
        // on the original.
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat());
        QApplication::sendEvent(target, &typed);
        return true;
    }

private:
    // Focuses the control of a column with its text selected, as a grid's
    // own editor starts: what is typed replaces it. The widget that takes
    // the keys, or nullptr.
    QWidget* enter(int column) {
        QWidget* editor = editorOf_(column);
        if (!editor || !editor->isVisible()) return nullptr;
        QLineEdit* edit = qobject_cast<QLineEdit*>(editor);
        // An editable combo box types into its line edit; a non-editable one has none, so the
        // combo itself takes the focus and the key.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) edit = combo->lineEdit();
        editor->setFocus(Qt::OtherFocusReason);
        if (!edit) return editor;
        edit->selectAll();
        return edit;
    }

    QTableWidget* grid_;
    std::function<QWidget*(int)> editorOf_;
};

} // namespace

QString percentRefusal(double percent) {
    // Both ends are allowed: 100 and 0 give an empty text, and 100.5 gives the first message.
    if (percent > 100) return QStringLiteral("Percentage must be less than or equal to 100.");
    if (percent < 0) return QStringLiteral("Percentage must be greater than or equal to 0.");
    return QString();
}

QString shareRefusal(const QLineEdit* edit, int none) {
    return percentRefusal(numtext::toIntDef(edit->text(), none));
}

bool refuseShare(QLineEdit* edit, int none) {
    const QString why = shareRefusal(edit, none);
    if (why.isEmpty()) return false;
    dlg::messageBox(why, QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return true;
}

void passInputToCellEditors(QTableWidget* grid, std::function<QWidget*(int column)> editorOf) {
    // The filter's parent is the grid, which owns and deletes it.
    new CellInput(grid, std::move(editorOf));
}

} // namespace dialogparts
