#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// Up and down arrow buttons bound to an edit, as the Windows up-down control
// with an integer buddy: the position follows the number in the edit, each
// click moves it by the increment within the range and writes it into the
// edit. The edit itself accepts any text.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QLineEdit* associate, QWidget* parent = nullptr);

    QLineEdit* Associate() const { return associate_; }

    int Min = 0;
    int Max = 100;
    int Increment = 1;

    // The whole number in the edit, clamped to the range; the last position
    // when the edit holds no whole number.
    int Position() const;
    // Sets the position (clamped) and writes it into the edit.
    void SetPosition(int position);

    // Runs after a click has moved the position; `up` tells the direction.
    std::function<void(bool up)> OnClick;
    // Simulates a click on one of the arrows.
    void Click(bool up);

private:
    QLineEdit* associate_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    mutable int position_ = 0;
};
