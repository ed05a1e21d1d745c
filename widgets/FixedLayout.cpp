/*
 * Scales a form laid out in fixed pixels so that its texts fit. It gathers the controls the form
 * places itself, then finds the largest ratio of needed to given width and of needed to given
 * height among their captions and grid column titles. Every placed control's edges, each grid's
 * column widths and row height, and the form's size are scaled by those two factors. A second pass
 * grows each tab widget sitting directly on the form by what its pages still lack, moving the
 * controls below it down. When both factors stay 1, nothing changes.
 */
#include "widgets/FixedLayout.h"

#include "widgets/ColumnGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace {

// A child in a Qt layout is sized by that layout, so the scaling passes over it.
bool managedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

// Containers whose children the form places itself.
bool holdsPlacedControls(const QWidget* w) {
    // These controls keep inner widgets of their own, such as a viewport, a line edit or spin
    // buttons, which Qt positions. Descending into them would scale those parts a second time.
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w))
        return false;
    return true;
}

// The controls the form places itself, its tab pages' controls included.
void collectPlaced(QWidget* parent, QList<QWidget*>& out) {
    // Only the pages are descended into, not the tab widget's own tab bar and stack, so just the
    // controls drawn on the pages are collected.
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
        for (int i = 0; i < tabs->count(); ++i)
            collectPlaced(tabs->widget(i), out);
        return;
    }
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Separate windows, such as popups parented here, are no part of the form's face.
        if (child->isWindow() || managedByLayout(child)) continue;
        out << child;
        if (holdsPlacedControls(child)) collectPlaced(child, out);
    }
}

// Removes each "&" not followed by another "&": "&Open" becomes "Open" and "A&&B" becomes "A&B",
// as the button shows them.
QString withoutMnemonics(QString text) {
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    return text.remove(mnemonic);
}

// The room a control's text needs, or an empty size for one without text.
QSize textNeed(const QWidget* w) {
    const QFontMetrics metrics(w->font());
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // A word-wrapping label can take more lines instead of more width, so it sets no need.
        if (label->text().isEmpty() || label->wordWrap()) return {};
        return label->minimumSizeHint();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* button = static_cast<const QAbstractButton*>(w);
        if (button->text().isEmpty()) return {};
        // The width includes the indicator through sizeHint, while the height is one text line, so
        // the indicator's margins do not force the form to grow down.
        return {button->sizeHint().width(), metrics.height()};
    }
    if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty()) return {};
        // The text clear of the button's frame.
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        // For example, a caption 60 px wide with a frame width of 2 needs 60 + 2 * (2 + 1) = 66.
        return {metrics.horizontalAdvance(withoutMnemonics(button->text())) + 2 * (frame + 1),
                metrics.height()};
    }
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w))
        return {0, metrics.height() + 4}; // the text inside its frame
    return {};
}

int scaled(int v, double k) {
    // std::lround rounds halves away from zero, so 10 * 1.25 = 12.5 gives 13.
    return static_cast<int>(std::lround(v * k));
}

} // namespace

void FitFixedLayoutToText(QWidget* form) {
    QList<QWidget*> placed;
    collectPlaced(form, placed);
    // Both factors start at 1 and are only raised through std::max, so the form never shrinks.
    double kx = 1, ky = 1;
    for (const QWidget* w : placed) {
        // A grid's columns as wide as their titles.
        if (auto* grid = dynamic_cast<const TColumnGrid*>(w); grid && grid->FixedRows() > 0)
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->ColWidth(c) > 0)
                    kx = std::max(kx, double(grid->TitleWidth(c)) / grid->ColWidth(c));
        const QSize need = textNeed(w);
        // Controls of zero width or height are skipped, which also keeps the ratio from dividing
        // by zero.
        if (need.width() > 0 && w->width() > 0)
            kx = std::max(kx, double(need.width()) / w->width());
        if (need.height() > 0 && w->height() > 0)
            ky = std::max(ky, double(need.height()) / w->height());
    }
    // Exact comparison holds here, because a factor stays exactly 1 unless some ratio exceeded it.
    if (kx == 1 && ky == 1) return;

    for (QWidget* w : placed) {
        const QRect g = w->geometry();
        // Edges are scaled, not sizes, so that neighbours stay neighbours.
        const int left = scaled(g.x(), kx), top = scaled(g.y(), ky);
        w->setGeometry(left, top, scaled(g.x() + g.width(), kx) - left,
                       scaled(g.y() + g.height(), ky) - top);
        if (auto* grid = dynamic_cast<TColumnGrid*>(w)) {
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetColWidth(c, scaled(grid->ColWidth(c), kx));
            grid->SetDefaultRowHeight(scaled(grid->DefaultRowHeight(), ky));
        }
    }
    // The form size is scaled before the tab pass, which then adds to its height.
    QSize size(scaled(form->width(), kx), scaled(form->height(), ky));

    // A page control's tabs grow with the face, not in proportion: it grows
    // by what its pages then lack, and what lies below it moves down.
    for (QWidget* w : placed) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        // Only tab widgets directly on the form are handled, because the loop below moves siblings
        // of the form.
        if (!tabs || tabs->parentWidget() != form) continue;
        // The pages' room as the page control will lay it out once shown.
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(tabs);
        frame.rect = tabs->rect();
        frame.shape = tabs->tabBar()->shape();
        frame.tabBarSize = tabs->tabBar()->sizeHint();
        frame.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
        // The page area is computed from the style as the tab widget will lay it out, because the
        // pages' own geometry may not be settled before the form is shown.
        const int room =
            tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &frame, tabs).height();
        int lacking = 0;
        for (int i = 0; i < tabs->count(); ++i)
            for (const QWidget* child :
                 tabs->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                lacking = std::max(lacking, child->geometry().bottom() + 2 - room);
        if (lacking <= 0) continue;
        // The bottom edge is taken before the resize, and every sibling starting below it moves
        // down by the same amount.
        const int below = tabs->geometry().bottom();
        for (QWidget* other : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != tabs && !other->isWindow() && other->y() > below)
                other->move(other->x(), other->y() + lacking);
        tabs->resize(tabs->width(), tabs->height() + lacking);
        size.rheight() += lacking;
    }

    // A form whose minimum and maximum sizes are equal is fixed, so both limits must move with it;
    // any other form is simply resized.
    if (form->minimumSize() == form->maximumSize())
        form->setFixedSize(size);
    else
        form->resize(size);
}
