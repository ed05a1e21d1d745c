#include "widgets/DialogKeys.h"

#include "widgets/ColumnGrid.h"
#include "widgets/Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>

namespace {

const char* const kTypedProperty = "typedIntoSinceShown";
const char* const kOwnTabProperty = "keepsItsOwnTab";

bool keepsOwnTab(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->property(kOwnTabProperty).toBool()) return true;
    return false;
}

QDialog* dialogOf(const QWidget* w) {
    auto* d = qobject_cast<QDialog*>(w->window());
    return d && !qobject_cast<QMessageBox*>(d) ? d : nullptr;
}

// The grid a widget belongs to: the grid itself, its viewport or the editor
// of a cell. Grids inside pop-ups (a date picker's calendar) keep their keys.
QTableView* gridOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* view = qobject_cast<QTableView*>(p))
            return view->window()->windowType() == Qt::Popup ? nullptr : view;
        if (p->isWindow()) break;
    }
    return nullptr;
}

bool editable(const QTableView* view) {
    return view->editTriggers() != QAbstractItemView::NoEditTriggers;
}

// Whether the view has a cell editor of its own open (its state is only
// told to subclasses).
bool editing(const QAbstractItemView* view) {
    struct Reader : QAbstractItemView {
        using QAbstractItemView::EditingState;
        using QAbstractItemView::state;
    };
    return (view->*(&Reader::state))() == Reader::EditingState;
}

// The cell editor that holds `w`, or nullptr when `w` is no editor's.
QWidget* editorOf(QTableView* view, QWidget* w) {
    QWidget* viewport = view->viewport();
    for (QWidget* p = w; p && p != view; p = p->parentWidget())
        if (p->parentWidget() == viewport) return p;
    return nullptr;
}

// The control Tab (or Shift+Tab) reaches from the grid, outside the grid.
QWidget* neighbour(QWidget* grid, bool forward) {
    QWidget* window = grid->window();
    const auto step = [forward](QWidget* w) {
        return forward ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    int guard = 10000; // the chain is a ring; this only bounds a broken one
    for (QWidget* w = step(grid); w && w != grid && guard-- > 0; w = step(w)) {
        if (w == window || grid->isAncestorOf(w) || w->window() != window) continue;
        QWidget* target = w;
        while (target->focusProxy())
            target = target->focusProxy();
        if (target == grid || grid->isAncestorOf(target)) continue;
        if ((target->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (!target->isEnabled() || !w->isVisibleTo(window)) continue;
        return w;
    }
    return nullptr;
}

// What was typed into the cell is kept, as when a click leaves it. A control
// a form lays over a cell itself (no editor of the view's) keeps its text
// through its own exit handler.
void commitCell(QTableView* view, QWidget* receiver) {
    QWidget* editor = editorOf(view, receiver);
    if (editor && editing(view)) {
        QAbstractItemDelegate* delegate = view->itemDelegateForIndex(view->currentIndex());
        if (delegate) {
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void leaveGrid(QTableView* view, QWidget* receiver, bool forward) {
    commitCell(view, receiver);
    if (QWidget* next = neighbour(view, forward))
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The next (or previous) cell of a plain table, row by row: one that is shown
// and enabled.
QModelIndex nextTableCell(const QTableView* view, bool forward) {
    const QAbstractItemModel* model = view->model();
    if (!model) return QModelIndex();
    const int rows = model->rowCount(view->rootIndex());
    const int cols = model->columnCount(view->rootIndex());
    const QModelIndex cur = view->currentIndex();
    int pos = cur.isValid() ? cur.row() * cols + cur.column() : (forward ? -1 : rows * cols);
    for (pos += forward ? 1 : -1; pos >= 0 && pos < rows * cols; pos += forward ? 1 : -1) {
        const int row = pos / cols, col = pos % cols;
        if (view->isRowHidden(row) || view->isColumnHidden(col)) continue;
        const QModelIndex i = model->index(row, col, view->rootIndex());
        if (model->flags(i) & Qt::ItemIsEnabled) return i;
    }
    return QModelIndex();
}

// Tab in a grid whose cells are typed into goes on to the next cell that may
// be selected; false from the last one (Shift+Tab: the first), where it
// leaves the grid.
bool tabInGrid(QTableView* view, QWidget* receiver, bool forward) {
    if (auto* grid = dynamic_cast<TColumnGrid*>(view)) {
        int col = -1, row = -1;
        if (!grid->NextSelectableCell(forward, col, row)) return false;
        commitCell(view, receiver);
        grid->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The move may be refused (a reading out of range): the cell stays.
        grid->TryMoveTo(col, row);
        return true;
    }
    const QModelIndex next = nextTableCell(view, forward);
    if (!next.isValid()) return false;
    commitCell(view, receiver);
    view->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    view->setCurrentIndex(next);
    return true;
}

// The page control a widget stands on (on one of its pages or its tabs).
QTabWidget* pagesOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* pages = qobject_cast<QTabWidget*>(p)) return pages;
        if (p->isWindow()) break;
    }
    return nullptr;
}

// Ctrl+Tab and Ctrl+PgDn (forward), Ctrl+Shift+Tab and Ctrl+PgUp (back):
// the next page that is shown and enabled, whatever control of the page
// has the focus; a cell being edited keeps what was typed. False where no
// page control is.
bool turnPage(QWidget* w, bool forward) {
    QTabWidget* pages = pagesOf(w);
    if (!pages) return false;
    const int n = pages->count();
    const int from = pages->currentIndex();
    for (int step = 1; step < n; ++step) {
        const int i = ((from + (forward ? step : -step)) % n + n) % n;
        if (!pages->isTabVisible(i) || !pages->isTabEnabled(i)) continue;
        if (QTableView* view = gridOf(w)) commitCell(view, w);
        pages->setCurrentIndex(i);
        return true;
    }
    return true;
}

bool hasGrid(QDialog* dialog) {
    for (QTableView* view : dialog->findChildren<QTableView*>())
        if (view->window() == dialog) return true;
    return false;
}

QAbstractButton* helpButton(QDialog* dialog) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String("Help") && b->isVisibleTo(dialog) &&
            b->isEnabled())
            return b;
    return nullptr;
}

bool changesSomething(const QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    const QString text = key->text();
    return !text.isEmpty() && text[0].isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

class DialogKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        if (type == QEvent::Show) {
            if (auto* d = qobject_cast<QDialog*>(w)) {
                d->setProperty(kTypedProperty, false);
                // Filters installed later run first: the main window's area
                // of windows takes Ctrl+Tab for itself (the next window).
                // The dialog's keys come first while it is up; installed
                // again once this event is through.
                QMetaObject::invokeMethod(
                    this, [this] { qApp->installEventFilter(this); }, Qt::QueuedConnection);
            }
            return false;
        }
        return KeyPress(w, static_cast<QKeyEvent*>(event));
    }

private:
    // A key event goes to the focus widget first and then, while nobody
    // takes it, to each parent in turn; each of those comes by here.
    bool KeyPress(QWidget* w, QKeyEvent* key) {
        const Qt::KeyboardModifiers mods =
            key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        QDialog* dialog = dialogOf(w);
        if (dialog && changesSomething(key)) dialog->setProperty(kTypedProperty, true);

        switch (key->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (mods != Qt::ControlModifier || !turnPage(w, key->key() == Qt::Key_PageDown))
                return false;
            key->accept();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (mods == Qt::ControlModifier) {
                const bool forward =
                    !(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
                if (!turnPage(w, forward)) return false;
                key->accept();
                return true;
            }
            if (mods != Qt::NoModifier || keepsOwnTab(w)) return false;
            if (QTableView* view = gridOf(w)) {
                const bool forward =
                    !(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
                if (!editable(view) || !tabInGrid(view, w, forward)) leaveGrid(view, w, forward);
                key->accept();
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Stays in an editable grid: passed on, it would press the
            // dialog's default button while values are being entered.
            // The column grid keeps its own Enter, with the key-up it hands on.
            if (QTableView* view = gridOf(w); view && editable(view) &&
                                              !dynamic_cast<TColumnGrid*>(view) &&
                                              (w == view || w == view->viewport())) {
                key->accept();
                return true;
            }
            return false;
        case Qt::Key_Escape:
            if (mods != Qt::NoModifier || !dialog) return false;
            if (QTableView* view = gridOf(w)) {
                // An open cell editor takes its own Esc; what it leaves
                // reaches the grid, which keeps it from the dialog.
                if (editable(view) && (w == view || w == view->viewport())) {
                    key->accept();
                    return true;
                }
                return false;
            }
            // Reached the dialog: nothing below it took the key.
            if (w == dialog && TypedInto(dialog) && hasGrid(dialog) && !ConfirmDiscardChanges()) {
                key->accept();
                return true;
            }
            return false;
        case Qt::Key_F1:
            if (mods != Qt::NoModifier || !dialog) return false;
            if (QAbstractButton* help = helpButton(dialog)) {
                help->click();
                key->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

QPointer<DialogKeyFilter> g_filter;

} // namespace

void InstallDialogKeys() {
    if (g_filter || !qApp) return;
    g_filter = new DialogKeyFilter(qApp);
    qApp->installEventFilter(g_filter);
}

void KeepsItsOwnTab(QWidget* control) {
    control->setProperty(kOwnTabProperty, true);
}

bool ConfirmDiscardChanges() {
    return dlg::messageBox(QStringLiteral("Are you sure you want to cancel?. All changes made will "
                                          "be lost."),
                           QStringLiteral("Warning"), dlg::Ok | dlg::Cancel,
                           dlg::Icon::Warning) == dlg::Result::Ok;
}

bool TypedInto(const QDialog* dialog) {
    return dialog && dialog->property(kTypedProperty).toBool();
}
