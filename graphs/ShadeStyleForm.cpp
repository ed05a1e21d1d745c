/*
 * Asks where specification shading goes (inside, outside or nowhere) and in which colour.
 * SetShadeStyleForm checks one radio button from a style code and sets the swatch. The dialog then
 * runs, and GetShadeStyleForm turns the checked button back into a code. EditShadeStyle does the
 * three steps and keeps the caller's values on Cancel. OK closes with no checks.
 */
#include "graphs/ShadeStyleForm.h"

#include "graphs/DialogParts.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"
#include "widgets/Panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TShadeStyleForm::TShadeStyleForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("ShadeStyleForm"));
    setWindowTitle(QStringLiteral("Specification Shading"));

    auto* shadeBox = new QGroupBox(QStringLiteral("Shade"), this);
    Outside = new QRadioButton(QStringLiteral("Outside Specifications"), shadeBox);
    Inside = new QRadioButton(QStringLiteral("Inside Specifications"), shadeBox);
    None = new QRadioButton(QStringLiteral("None"), shadeBox);
    auto* shadeColumn = new QVBoxLayout(shadeBox);
    // The three buttons share one parent, so they are mutually exclusive: checking one clears the
    // others.
    for (QRadioButton* b : {Outside, Inside, None})
        shadeColumn->addWidget(b);

    auto* colorBox = new QGroupBox(QStringLiteral("Color"), this);
    ColorRect = dialogparts::colorSwatch(colorBox);
    EditColor = new QPushButton(QStringLiteral("Color"), colorBox);
    EditColor->setToolTip(QStringLiteral("Select the color of the shading"));
    auto* colorRow = new QHBoxLayout(colorBox);
    colorRow->addWidget(ColorRect, 1);
    colorRow->addWidget(EditColor);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shadeBox);
    layout->addWidget(colorBox);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, HelpBtn));
    // Designed 260 wide; wider where its texts need it.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));

    connect(EditColor, &QPushButton::clicked, this, [this] { EditColorClick(); });
    // Accepts directly, because a radio choice and a colour need no checking.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TShadeStyleForm::EditColorClick() {
    dialogparts::editSwatchColor(ColorRect);
}

void TShadeStyleForm::HelpBtnClick() {
    ShowHelpContext(276);
}

void SetShadeStyleForm(TShadeStyleForm* form, TColor color, int32_t shadeStyle) {
    form->ColorRect->SetColor(color);
    // Codes other than 1 and 2 check None, so a stored 5 reads back as 0.
    QRadioButton* checked = shadeStyle == 1   ? form->Inside
                            : shadeStyle == 2 ? form->Outside
                                              : form->None;
    checked->setChecked(true);
}

void GetShadeStyleForm(const TShadeStyleForm* form, TColor& color, int32_t& shadeStyle) {
    color = form->ColorRect->Color();
    // The result is also 0 if no button is checked.
    shadeStyle = form->Inside->isChecked() ? 1 : form->Outside->isChecked() ? 2 : 0;
}

bool EditShadeStyle(QWidget* owner, TColor& color, int32_t& shadeStyle) {
    TShadeStyleForm form(owner);
    SetShadeStyleForm(&form, color, shadeStyle);
    if (dlg::execModal(form) != QDialog::Accepted) return false;
    GetShadeStyleForm(&form, color, shadeStyle);
    return true;
}
