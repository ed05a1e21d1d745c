/*
 * Builds the Page Setup dialog and moves a graph window's print settings in and out of it. The
 * constructor lays out the controls with design defaults, and the first showEvent runs
 * FormActivate, which copies the owner's Page orientation, resolution and margins into them.
 * OkClick only checks the four margins and accepts. Nothing reaches the window until the caller
 * passes the accepted dialog to ApplyPageSetupForm, which writes the radio choice, track bar and
 * spin positions back into Page.
 */
#include "graphs/PageSetupForm.h"

#include "graphs/DialogParts.h"
#include "graphs/SieveForm.h"
#include "widgets/Help.h"
#include "widgets/RadioGroup.h"
#include "widgets/UpDown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The margin in percent that each spin starts at. It remains only when the dialog has no owner
// window to read from.
constexpr int kDesignMargin = 3;

} // namespace

TPageSetupForm::TPageSetupForm(TSieveForm* owner) : QDialog(owner), window_(owner) {
    setObjectName(QStringLiteral("PageSetupForm"));
    setWindowTitle(QStringLiteral("Page Setup"));

    Orientation = new TRadioGroup(QStringLiteral("Orientation"),
                                  {QStringLiteral("Landscape"), QStringLiteral("Portrait")}, this);
    Orientation->SetItemIndex(0);

    auto* marginsBox = new QGroupBox(QStringLiteral("Margins"), this);
    auto* margins = new QGridLayout(marginsBox);
    // Holds references to the member pointers, so assigning row.edit and row.spin in the loop
    // below fills LeftEdit, LeftSpin and the rest.
    struct Row {
        const char* caption;
        QLineEdit*& edit;
        TUpDown*& spin;
        const char* hint;
    };
    const Row rows[] = {
        {"Left:", LeftEdit, LeftSpin, "Adjusts left margin as a percentage of page width"},
        {"Top:", TopEdit, TopSpin, "Adjusts top margin as a percentage of page height"},
        {"Right:", RightEdit, RightSpin, "Adjusts right margin as a percentage of page width"},
        {"Bottom:", BottomEdit, BottomSpin, "Adjusts bottom margin as a percentage of page height"},
    };
    int r = 0;
    for (const Row& row : rows) {
        row.edit = new QLineEdit(marginsBox);
        row.edit->setFixedWidth(48);
        row.spin = new TUpDown(row.edit, marginsBox);
        row.spin->Min = 0;
        row.spin->Max = 100;
        row.spin->SetPosition(kDesignMargin);
        row.spin->setToolTip(QString::fromLatin1(row.hint));
        row.edit->setToolTip(QString::fromLatin1(row.hint));
        auto* label = new QLabel(QString::fromLatin1(row.caption), marginsBox);
        label->setBuddy(row.edit);
        auto* spin = new QHBoxLayout;
        spin->setSpacing(0);
        spin->addWidget(row.edit);
        spin->addWidget(row.spin);
        spin->addStretch();
        // Two rows by two pairs of columns: r % 2 picks the row and (r / 2) * 2 the label column.
        // So Left (r 0) and Top (r 1) take columns 0 and 1, and Right (r 2) and Bottom (r 3) take
        // columns 2 and 3.
        margins->addWidget(label, r % 2, (r / 2) * 2);
        margins->addLayout(spin, r % 2, (r / 2) * 2 + 1);
        ++r;
    }
    // Column 2 holds the Right and Bottom labels, and its minimum width keeps them apart from the
    // Left and Top edits.
    margins->setColumnMinimumWidth(2, 60);

    auto* resolutionBox = new QGroupBox(QStringLiteral("Resolution"), this);
    Resolution = new QSlider(Qt::Horizontal, resolutionBox);
    Resolution->setRange(0, 100);
    Resolution->setTickPosition(QSlider::TicksBelow);
    Resolution->setTickInterval(10);
    Resolution->setPageStep(10);
    (new QVBoxLayout(resolutionBox))
        ->addLayout(dialogparts::sliderWithEnds(Resolution, "Low", "High"));

    Ok = new QPushButton(QStringLiteral("Ok"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Help = new QPushButton(QStringLiteral("Help"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Orientation);
    layout->addWidget(marginsBox);
    layout->addWidget(resolutionBox);
    layout->addLayout(dialogparts::buttonRow(Ok, Cancel, Help));
    // Designed 300 wide; wider where its texts need it.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Help, &QPushButton::clicked, this, [this] { HelpClick(); });
}

void TPageSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag keeps a later show from overwriting, with the window's settings again, what was
    // changed in the dialog.
    if (!activated_) FormActivate();
}

void TPageSetupForm::FormActivate() {
    activated_ = true;
    // Without an owner window the controls keep their design defaults: Landscape and margins of 3.
    if (!window_) return;
    // Any nonzero Orientation selects Portrait (index 1), which ApplyPageSetupForm writes back as
    // 1.
    Orientation->SetItemIndex(window_->Page.Orientation != 0 ? 1 : 0);
    Resolution->setValue(window_->Page.Resolution);
    LeftSpin->SetPosition(window_->Page.Margins.Left);
    RightSpin->SetPosition(window_->Page.Margins.Right);
    TopSpin->SetPosition(window_->Page.Margins.Top);
    BottomSpin->SetPosition(window_->Page.Margins.Bottom);
}

// Checks Left, Top, Right and Bottom in that order. The first margin that refuseShare refuses ends
// the check and keeps the dialog open, so the later margins are not looked at.
void TPageSetupForm::OkClick() {
    // A margin typed beyond 0 to 100 percent is refused, not clamped.
    for (const auto& [edit, spin] :
         {std::pair{LeftEdit, LeftSpin}, std::pair{TopEdit, TopSpin},
          std::pair{RightEdit, RightSpin}, std::pair{BottomEdit, BottomSpin}})
        if (dialogparts::refuseShare(edit, spin->Position())) return;
    accept();
}

void TPageSetupForm::HelpClick() {
    ShowHelpContext(289);
}

void ApplyPageSetupForm(const TPageSetupForm* form, TSieveForm* window) {
    window->Page.Orientation = form->Orientation->ItemIndex() == 0 ? 0 : 1;
    window->Page.Resolution = form->Resolution->value();
    window->Page.Margins.Left = form->LeftSpin->Position();
    window->Page.Margins.Top = form->TopSpin->Position();
    window->Page.Margins.Right = form->RightSpin->Position();
    window->Page.Margins.Bottom = form->BottomSpin->Position();
}
