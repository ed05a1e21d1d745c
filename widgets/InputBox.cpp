/*
 * Builds a fixed-size dialog with a prompt and one edit, and wraps it in two calls. InputQuery
 * runs the dialog through dlg::execModal and writes the edit's text back only on OK. InputBox
 * starts InputQuery from a default and returns whatever it leaves, so Cancel yields the default.
 */
#include "widgets/InputBox.h"

#include "widgets/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInputBoxForm::TInputBoxForm(const QString& caption, const QString& prompt, const QString& value,
                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    Prompt = new QLabel(prompt, this);
    Edit = new QLineEdit(value, this);
    Edit->setMinimumWidth(260);
    // With the edit as buddy, a mnemonic in the prompt moves the focus to the edit.
    Prompt->setBuddy(Edit);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK is pressed by Enter in the edit.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(Edit);
    layout->addLayout(buttons);
    // The size is fixed at the laid-out size, and the edit's minimum keeps the dialog at least
    // wide enough for 260 pixels of text.
    setFixedSize(sizeHint());
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue,
                 QWidget* parent) {
    QString value = defaultValue;
    InputQuery(caption, prompt, value, parent);
    return value;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent) {
    TInputBoxForm box(caption, prompt, value, parent);
    // The text is selected so that typing replaces the starting value.
    box.Edit->selectAll();
    if (dlg::execModal(box) != QDialog::Accepted) return false;
    value = box.Edit->text();
    return true;
}
