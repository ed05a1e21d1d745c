#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TFloatEdit;

// "Enter Percentage by Weight": the percentage of a "DXX" legend column.
// After OK, Percent->Value holds a number from 0 to 100.
class TPercentageForm : public QDialog {
    Q_OBJECT
public:
    explicit TPercentageForm(QWidget* owner = nullptr);

    QLabel* PercentbyWeight = nullptr;
    TFloatEdit* Percent = nullptr; // starts at 0
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr; // no action

    // Clamps the percentage to 0 to 100 and closes with OK.
    void OkBtnClick();
};
