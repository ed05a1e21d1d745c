#pragma once

#include <QLayout>
#include <QString>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

// Small helpers the analysis dialogs share for their plain controls.

// Cell texts of a table widget; a cell never written reads as empty.
inline QString GridText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

inline void SetGridText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// A flat toolbar button added to a layout: with an icon when one is given
// (SP_CustomBase for none), else with its text.
inline QToolButton* ToolbarButton(QWidget* owner, QLayout* layout, QStyle::StandardPixmap icon,
                                  const QString& text, const QString& hint) {
    auto* b = new QToolButton(owner);
    const bool hasIcon = icon != QStyle::SP_CustomBase;
    if (hasIcon) b->setIcon(owner->style()->standardIcon(icon));
    b->setText(text);
    b->setToolButtonStyle(hasIcon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    layout->addWidget(b);
    return b;
}
