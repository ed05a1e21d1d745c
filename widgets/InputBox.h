#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The small input box: a prompt, one edit, OK and Cancel. Run through the
// modal-form seam, so tests answer it like any other form.
class TInputBoxForm : public QDialog {
    Q_OBJECT
public:
    TInputBoxForm(const QString& caption, const QString& prompt, const QString& value,
                  QWidget* parent = nullptr);

    QLabel* Prompt = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// Asks for a text; gives the default when the box is cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue,
                 QWidget* parent = nullptr);
// Asks for a text, starting from `value`: true with the answer in `value`,
// false (and `value` as it was) when the box is cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value,
                QWidget* parent = nullptr);
