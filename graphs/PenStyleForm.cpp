/*
 * Edits one pen (style, thickness, colour) in a modal dialog that holds no pen of its own.
 * SetPenStyleForm copies the values into the controls, the dialog runs, and GetPenStyleForm turns
 * the controls back into values; EditPenStyle chains the three. Styles pass between code and combo
 * by name, through PenStyleText and PenStyleFromText. This is needed because the combo lists Dot
 * before Dash, while the codes put Dash at 1 and Dot at 2.
 */
#include "graphs/PenStyleForm.h"

#include "graphs/DialogParts.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"
#include "widgets/Panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const QString kSolid = QStringLiteral("Solid");

} // namespace

TPenStyleForm::TPenStyleForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PenStyleForm"));
    setWindowTitle(QStringLiteral("Line Properties"));

    auto* styleBox = new QGroupBox(QStringLiteral("Line Style"), this);
    LineStyle = new QComboBox(styleBox);
    // The item order differs from the code order, so the combo index is never used as a style
    // code; only the text is converted.
    LineStyle->addItems({kSolid, QStringLiteral("Dot"), QStringLiteral("Dash"),
                         QStringLiteral("Dash Dot"), QStringLiteral("Dash Dot Dot"),
                         QStringLiteral("None")});
    (new QVBoxLayout(styleBox))->addWidget(LineStyle);

    auto* thicknessBox = new QGroupBox(QStringLiteral("Thickness"), this);
    Thickness = new QSlider(Qt::Horizontal, thicknessBox);
    Thickness->setRange(0, 5);
    Thickness->setPageStep(1);
    Thickness->setTickPosition(QSlider::TicksBelow);
    Thickness->setTickInterval(1);
    (new QVBoxLayout(thicknessBox))
        ->addLayout(dialogparts::sliderWithEnds(Thickness, "Min", "Max"));

    auto* colorBox = new QGroupBox(QStringLiteral("Color"), this);
    ColorRect = dialogparts::colorSwatch(colorBox);
    EditColor = new QPushButton(QStringLiteral("Color"), colorBox);
    EditColor->setToolTip(QStringLiteral("Edit line color"));
    auto* colorRow = new QHBoxLayout(colorBox);
    colorRow->addWidget(ColorRect, 1);
    colorRow->addWidget(EditColor);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(styleBox);
    layout->addWidget(thicknessBox);
    layout->addWidget(colorBox);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, BitBtn3));
    // Designed 260 wide; wider where its texts need it.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));

    connect(LineStyle, &QComboBox::currentTextChanged, this, [this] { LineStyleChange(); });
    connect(EditColor, &QPushButton::clicked, this, [this] { EditColorClick(); });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TPenStyleForm::EditColorClick() {
    dialogparts::editSwatchColor(ColorRect);
}

void TPenStyleForm::LineStyleChange() {
    // QSlider clamps its value to the new maximum. Picking any style but Solid drops the thickness
    // to 0, and going back to Solid leaves it at 0 rather than restoring the old width.
    Thickness->setMaximum(LineStyle->currentText() == kSolid ? 5 : 0);
}

void TPenStyleForm::BitBtn3Click() {
    ShowHelpContext(263);
}

QString PenStyleText(uint8_t style) {
    switch (style) {
    case 0:
        return QStringLiteral("Solid");
    case 1:
        return QStringLiteral("Dash");
    case 2:
        return QStringLiteral("Dot");
    case 3:
        return QStringLiteral("Dash Dot");
    case 4:
        return QStringLiteral("Dash Dot Dot");
    default:
        // Every unknown code shows as None. For example, code 9 gives None, and PenStyleFromText
        // turns that back into 5.
        return QStringLiteral("None");
    }
}

uint8_t PenStyleFromText(const QString& text) {
    if (text == QLatin1String("Solid")) return 0;
    if (text == QLatin1String("Dot")) return 2;
    if (text == QLatin1String("Dash")) return 1;
    if (text == QLatin1String("Dash Dot")) return 3;
    if (text == QLatin1String("Dash Dot Dot")) return 4;
    return 5;
}

void SetPenStyleForm(TPenStyleForm* form, TColor color, int32_t width, uint8_t style) {
    // On a fresh form the maximum is still 5, so a width of 8 becomes 5 here. For a style other
    // than Solid, the maximum set below then cuts it to 0.
    form->Thickness->setValue(width);
    form->ColorRect->SetColor(color);
    {
        // The blocker keeps LineStyleChange from running during the preset. The maximum is then
        // set directly below, which also covers style 0: there the text stays Solid and no change
        // signal would come.
        const QSignalBlocker block(form->LineStyle);
        form->LineStyle->setCurrentText(PenStyleText(style));
    }
    form->Thickness->setMaximum(form->LineStyle->currentText() == kSolid ? 5 : 0);
}

void GetPenStyleForm(const TPenStyleForm* form, TColor& color, int32_t& width, uint8_t& style) {
    color = form->ColorRect->Color();
    width = form->Thickness->value();
    // The width is the slider position, so any style other than Solid comes back with width 0.
    style = PenStyleFromText(form->LineStyle->currentText());
}

bool EditPenStyle(QWidget* owner, TColor& color, int32_t& width, uint8_t& style) {
    TPenStyleForm form(owner);
    SetPenStyleForm(&form, color, width, style);
    // On Cancel, or any other result, it returns false, and color, width and style keep the
    // caller's values.
    if (dlg::execModal(form) != QDialog::Accepted) return false;
    GetPenStyleForm(&form, color, width, style);
    return true;
}
