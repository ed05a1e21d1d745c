/*
 * Lays out one radio button per item in a box layout and registers each one in a QButtonGroup
 * under its item index, so the checked button's id is the item index. User clicks reach OnClick
 * through the group's idClicked signal. SetItemIndex checks a button through setChecked, which
 * does not emit that signal.
 */
#include "widgets/RadioGroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent,
                         Qt::Orientation orientation)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    QBoxLayout* layout =
        orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    setLayout(layout);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id equals the button's position in items, and ItemIndex and Button rely on that.
        group_->addButton(button, i);
        layout->addWidget(button);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick) OnClick();
    });
}

int TRadioGroup::ItemIndex() const {
    // checkedId gives -1 when no button is checked.
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group cannot be cleared while one of its buttons is checked.
    group_->setExclusive(false);
    // Example: SetItemIndex(-1) with item 1 checked finds no button -1, so every button is
    // unchecked and exclusivity is then restored.
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int index) const {
    // Null for an index that has no button.
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int TRadioGroup::Count() const {
    return static_cast<int>(group_->buttons().size());
}
