/*
 * Edits a point symbol, size and colour in a dialog, and converts symbol names to and from the
 * numeric codes stored elsewhere. SetPointStyleForm loads a colour, size and code into the
 * controls, the dialog runs, and GetPointStyleForm reads them back. EditPointStyle does all three
 * steps and leaves the caller's values untouched on Cancel. OK closes only when the combo text
 * names a listed symbol or "None". It also rewrites the text to the list's exact spelling, because
 * PointTypeFromText compares case-sensitively.
 */
#include "graphs/PointStyleForm.h"

#include "graphs/DialogParts.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"
#include "widgets/Panel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

TPointStyleForm::TPointStyleForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PointStyleForm"));
    setWindowTitle(QStringLiteral("Point Properties"));

    auto* typeBox = new QGroupBox(QStringLiteral("Point Type"), this);
    PtType = new QComboBox(typeBox);
    // The combo is editable so that "None", which has no item, can be shown as its edit text;
    // NoInsert keeps typed texts out of the list.
    PtType->setEditable(true);
    PtType->setInsertPolicy(QComboBox::NoInsert);
    PtType->addItems({QStringLiteral("Square"), QStringLiteral("Circle"),
                      QStringLiteral("Triangle"), QStringLiteral("Inverted Triangle"),
                      QStringLiteral("Star"), QStringLiteral("Cross"), QStringLiteral("Diamond")});
    (new QVBoxLayout(typeBox))->addWidget(PtType);

    auto* sizeBox = new QGroupBox(QStringLiteral("Size"), this);
    Size = new QSlider(Qt::Horizontal, sizeBox);
    // Sizes run from 1 to 5; the slider pulls a value set outside that range to the nearer end, so
    // a stored 0 reads back as 1.
    Size->setRange(1, 5);
    Size->setPageStep(1);
    Size->setTickPosition(QSlider::TicksBelow);
    Size->setTickInterval(1);
    (new QVBoxLayout(sizeBox))->addLayout(dialogparts::sliderWithEnds(Size, "Min", "Max"));

    auto* colorBox = new QGroupBox(QStringLiteral("Color"), this);
    ColorRect = dialogparts::colorSwatch(colorBox);
    EditColor = new QPushButton(QStringLiteral("Color"), colorBox);
    EditColor->setToolTip(QStringLiteral("Select the color of the points"));
    auto* colorRow = new QHBoxLayout(colorBox);
    colorRow->addWidget(ColorRect, 1);
    colorRow->addWidget(EditColor);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addWidget(sizeBox);
    layout->addWidget(colorBox);
    layout->addLayout(dialogparts::buttonRow(OkBtn, CancelBtn, BitBtn3));
    // Designed 260 wide; wider where its texts need it.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));

    connect(EditColor, &QPushButton::clicked, this, [this] { EditColorClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TPointStyleForm::OkBtnClick() {
    // A type typed in must be one of the list (or the "None" the dialog shows
    // for a point without a symbol); in any letter case it becomes that entry.
    const QString typed = PtType->currentText().trimmed();
    // MatchFixedString compares without case, so "circle" finds item 1 and the text becomes
    // "Circle". Because the text is trimmed first, " Star " matches as well.
    const int item = PtType->findText(typed, Qt::MatchFixedString);
    if (item >= 0) {
        PtType->setEditText(PtType->itemText(item));
    } else if (typed.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        PtType->setEditText(QStringLiteral("None"));
    } else {
        dlg::messageBox(
            QStringLiteral("'%1' is not a point type. Please choose one from the list.").arg(typed),
            QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        // The dialog stays open with the rejected text selected, so the next keystroke replaces
        // it.
        PtType->setFocus(Qt::OtherFocusReason);
        PtType->lineEdit()->selectAll();
        return;
    }
    accept();
}

void TPointStyleForm::EditColorClick() {
    dialogparts::editSwatchColor(ColorRect);
}

void TPointStyleForm::BitBtn3Click() {
    ShowHelpContext(273);
}

// Code 5 and any code above 7 have no symbol and show as "None". Cross is 4 and Star is 6,
// although the list shows Star before Cross.
QString PointTypeText(uint8_t type) {
    switch (type) {
    case 0:
        return QStringLiteral("Square");
    case 1:
        return QStringLiteral("Circle");
    case 2:
        return QStringLiteral("Triangle");
    case 3:
        return QStringLiteral("Inverted Triangle");
    case 4:
        return QStringLiteral("Cross");
    case 6:
        return QStringLiteral("Star");
    case 7:
        return QStringLiteral("Diamond");
    default:
        return QStringLiteral("None");
    }
}

// Only exact, case-sensitive matches count. "None" and any other text give 5, so code 5 survives a
// trip through the dialog, while a code such as 9 comes back as 5.
uint8_t PointTypeFromText(const QString& text) {
    if (text == QLatin1String("Circle")) return 1;
    if (text == QLatin1String("Square")) return 0;
    if (text == QLatin1String("Triangle")) return 2;
    if (text == QLatin1String("Inverted Triangle")) return 3;
    if (text == QLatin1String("Star")) return 6;
    if (text == QLatin1String("Cross")) return 4;
    if (text == QLatin1String("Diamond")) return 7;
    return 5;
}

void SetPointStyleForm(TPointStyleForm* form, TColor color, int32_t size, uint8_t type) {
    form->Size->setValue(size);
    form->ColorRect->SetColor(color);
    // Signals from the combo are held while its text is set. The text is set directly rather than
    // by index because "None" has no item.
    const QSignalBlocker block(form->PtType);
    form->PtType->setEditText(PointTypeText(type));
}

void GetPointStyleForm(const TPointStyleForm* form, TColor& color, int32_t& size, uint8_t& type) {
    color = form->ColorRect->Color();
    size = form->Size->value();
    type = PointTypeFromText(form->PtType->currentText());
}

bool EditPointStyle(QWidget* owner, TColor& color, int32_t& size, uint8_t& type) {
    TPointStyleForm form(owner);
    SetPointStyleForm(&form, color, size, type);
    // On Cancel the references keep the caller's values.
    if (dlg::execModal(form) != QDialog::Accepted) return false;
    GetPointStyleForm(&form, color, size, type);
    return true;
}
