/*
 * Places two auto-repeating arrow buttons in a narrow column and keeps an integer position in step
 * with the associated edit's text. Each click reads the edit's number through Position, steps it
 * by Increment with SetPosition, which clamps it and writes it back, then calls OnClick.
 */
#include "widgets/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QLineEdit* associate, QWidget* parent) : QWidget(parent), associate_(associate) {
    upButton_ = new QToolButton(this);
    upButton_->setArrowType(Qt::UpArrow);
    downButton_ = new QToolButton(this);
    downButton_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton_, downButton_}) {
        b->setAutoRepeat(true);
        // Without focus the buttons leave keyboard focus in the edit while clicking.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
        b->setFixedWidth(16);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upButton_);
    layout->addWidget(downButton_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(upButton_, &QToolButton::clicked, this, [this] { Click(true); });
    connect(downButton_, &QToolButton::clicked, this, [this] { Click(false); });
}

int TUpDown::Position() const {
    bool ok = false;
    const int value = associate_ ? associate_->text().trimmed().toInt(&ok) : 0;
    // If Max is below Min, the range collapses to Min. Text that is not a number leaves the cached
    // position unchanged.
    if (ok) position_ = std::clamp(value, Min, std::max(Min, Max));
    return position_;
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, Min, std::max(Min, Max));
    if (associate_) associate_->setText(QString::number(position_));
}

void TUpDown::Click(bool up) {
    const int from = Position();
    // With Min 0, Max 100, Increment 5 and the edit showing "98", up computes 103, which is
    // clamped to 100.
    SetPosition(up ? from + Increment : from - Increment);
    if (OnClick) OnClick(up);
}
