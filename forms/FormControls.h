#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "widgets/CommandGuard.h"

// Small helpers the analysis dialogs share for their plain controls.

// Cell texts of a table widget; a cell never written reads as empty.
inline QString GridText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Cell texts of a list over a model.
inline QString GridText(const QTableView* view, int row, int column) {
    return view->model()->index(row, column).data().toString();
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

// The frame of a list editor dialog: a bar of first, previous, next, last,
// insert and delete buttons whose hints name what one row holds, the grid,
// and OK, Cancel and Help below it. Each button runs the form's handler of
// its name, guarded; Cancel rejects. Enter stays with the grid's cell editor.
template <typename Form>
void BuildListEditor(Form* form, QTableWidget* grid, const QString& row, const QString& okCaption,
                     const QString& helpCaption) {
    auto* bar = new QHBoxLayout;
    form->StartBtn = ToolbarButton(form, bar, QStyle::SP_MediaSkipBackward, QStringLiteral("First"),
                                   QStringLiteral("Display the first ") + row);
    form->PrevBtn = ToolbarButton(form, bar, QStyle::SP_MediaSeekBackward,
                                  QStringLiteral("Previous"),
                                  QStringLiteral("Display the previous ") + row);
    form->NextBtn = ToolbarButton(form, bar, QStyle::SP_MediaSeekForward, QStringLiteral("Next"),
                                  QStringLiteral("Display the next ") + row);
    form->EndBtn = ToolbarButton(form, bar, QStyle::SP_MediaSkipForward, QStringLiteral("Last"),
                                 QStringLiteral("Display the last ") + row);
    form->InsertBtn = ToolbarButton(form, bar, QStyle::SP_CustomBase, QStringLiteral("Insert"),
                                    QStringLiteral("Insert a ") + row);
    form->DeleteBtn = ToolbarButton(form, bar, QStyle::SP_CustomBase, QStringLiteral("Delete"),
                                    QStringLiteral("Delete this ") + row);
    bar->addStretch();

    form->OkBtn = new QPushButton(okCaption, form);
    form->OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    form->CancelBtn = new QPushButton(QStringLiteral("Cancel"), form);
    form->CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    form->HelpBtn = new QPushButton(helpCaption, form);
    form->HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {form->OkBtn, form->CancelBtn, form->HelpBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Created after the grid, the bar still comes first in the tab order.
    QWidget::setTabOrder(form->DeleteBtn, grid);
    QWidget::setTabOrder(grid, form->OkBtn);
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(bar);
    layout->addWidget(grid);
    layout->addLayout(buttons);

    const auto on = [form](QAbstractButton* b, void (Form::*handler)()) {
        QObject::connect(b, &QAbstractButton::clicked, form,
                         platform::guarded([form, handler] { (form->*handler)(); }));
    };
    on(form->StartBtn, &Form::StartBtnClick);
    on(form->PrevBtn, &Form::PrevBtnClick);
    on(form->NextBtn, &Form::NextBtnClick);
    on(form->EndBtn, &Form::EndBtnClick);
    on(form->InsertBtn, &Form::InsertBtnClick);
    on(form->DeleteBtn, &Form::DeleteBtnClick);
    on(form->OkBtn, &Form::OkBtnClick);
    on(form->HelpBtn, &Form::HelpBtnClick);
    QObject::connect(form->CancelBtn, &QPushButton::clicked, form, &QDialog::reject);
}
