/*
 * Edits the grading specifications in memory and stores them only at OK. FormActivate loads the
 * list once, keeps a copy as LoadedList, and shows the entry at CurrentSpec. Every move (the arrow
 * buttons, the combo, insert, delete) first writes the shown edits and grid back into the list
 * with StoreShownSpec, then redraws with ShowSpec, which also refills the combo. At OK, only the
 * shown specification's complete rows are kept, every new or changed specification is checked by
 * CheckChangedSpecs, and LoadedList and the edited list go to SaveSpecifications. The dialog
 * closes only when that reports Saved.
 */
#include "forms/SpecForm.h"

#include "platform/NumberText.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A new or emptied specification: one row per standard sieve, limits 0.
void fillStandardSieves(TSpecification& spec, const TWorkspace* workspace) {
    // The old rows are removed first, so with no workspace the specification ends up with no rows
    // rather than its previous ones.
    spec.SpecRows.clear();
    if (!workspace) return;
    for (const TSieveSizes& sieve : workspace->SieveSizeList) {
        TSpecData row;
        row.SieveLabel = sieve.Label;
        row.SieveSize = sieve.Size;
        spec.SpecRows << row;
    }
}

// Cells that the user never typed in and ShowSpec never filled have no item; they read as empty
// text instead of being dereferenced.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// Only the widgets are built here; nothing is read from the workspace until the first showEvent
// runs FormActivate.
TSpecForm::TSpecForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SpecForm"));
    setWindowTitle(QStringLiteral("Specifications"));

    SpecID = new QLineEdit(this);
    SpecName = new QLineEdit(this);
    Agency = new QLineEdit(this);
    Description = new QPlainTextEdit(this);
    Description->setFixedHeight(70);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Spec. ID:"), SpecID);
    fields->addRow(QStringLiteral("Spec. Name:"), SpecName);
    fields->addRow(QStringLiteral("Agency:"), Agency);
    fields->addRow(Description);

    Grid = new QTableWidget(0, 4, this);
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Sieve\nNo."), QStringLiteral("Sieve\nSize (mm)"),
         QStringLiteral("Lower\nLimit"), QStringLiteral("Upper\nLimit")});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    SpecCombo = new QComboBox(this);
    StartBtn = new QPushButton(QStringLiteral("|<"), this);
    StartBtn->setToolTip(QStringLiteral("First specification"));
    PrevBtn = new QPushButton(QStringLiteral("<"), this);
    PrevBtn->setToolTip(QStringLiteral("Previous specification"));
    NextBtn = new QPushButton(QStringLiteral(">"), this);
    NextBtn->setToolTip(QStringLiteral("Next specification"));
    EndBtn = new QPushButton(QStringLiteral(">|"), this);
    EndBtn->setToolTip(QStringLiteral("Last specification"));
    InsertBtn = new QPushButton(QStringLiteral("+"), this);
    InsertBtn->setToolTip(QStringLiteral("Add a specification"));
    DeleteBtn = new QPushButton(QStringLiteral("-"), this);
    DeleteBtn->setToolTip(QStringLiteral("Delete this specification"));
    // The arrow buttons are as wide as their signs need, so that the list
    // beside them has room for whole identifiers.
    auto* navigation = new QHBoxLayout;
    for (QPushButton* b : {StartBtn, PrevBtn, NextBtn, EndBtn, InsertBtn, DeleteBtn}) {
        const QFontMetrics metrics(b->font());
        // Each width is the larger of the button's own height and its text advance plus one line
        // height, so a one-sign button such as '>' is at least square.
        b->setFixedWidth(std::max(b->sizeHint().height(),
                                  metrics.horizontalAdvance(b->text()) + metrics.height()));
        navigation->addWidget(b);
    }
    navigation->addWidget(SpecCombo, 1);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(navigation);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    setFixedSize(460, 560);

    connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(EndBtn, &QPushButton::clicked, this, [this] { EndBtnClick(); });
    connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    // currentIndexChanged fires for programmatic changes as well as user picks; FillCombo blocks
    // it while refilling, so only a user's choice reaches SpecComboChange.
    connect(SpecCombo, &QComboBox::currentIndexChanged, this, [this] { SpecComboChange(); });
}

// Qt calls this on every showing; activated_ limits the load to the first one, so reopening the
// same dialog keeps the unsaved edits in the list.
void TSpecForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

// Guards every indexed access: CurrentSpec can be 0 while the list is empty, for example when
// there is no workspace.
bool TSpecForm::HasCurrent() const {
    return CurrentSpec >= 0 && CurrentSpec < SpecificationList.size();
}

void TSpecForm::FormActivate() {
    // This is set before the early return, so a dialog with no workspace does not try to load
    // again on a later showing, and its fields stay empty.
    activated_ = true;
    if (!workspace_) return;
    SpecificationList = LoadSpecifications(workspace_);
    // This is the snapshot OK compares against to find what changed; the blank specification added
    // below is not in it, so it counts as new.
    LoadedList = SpecificationList;
    CurrentSpec = 0;
    if (SpecificationList.isEmpty()) {
        // Something to type into: one empty specification over the standard sieves.
        TSpecification spec;
        spec.Index = 1;
        fillStandardSieves(spec, workspace_);
        SpecificationList << spec;
    }
    ShowSpec();
}

void TSpecForm::StoreShownSpec() {
    // With no current specification nothing is written, so moving on an empty list cannot write
    // past its end.
    if (!HasCurrent()) return;
    TSpecification& spec = SpecificationList[CurrentSpec];
    spec.SpecID = SpecID->text();
    spec.SpecName = SpecName->text();
    spec.Agency = Agency->text();
    spec.Description = Description->toPlainText();
    // Every grid row is kept here, even half-typed ones, so moving away and back shows exactly
    // what was typed; incomplete rows are dropped only at OK, and only for the shown
    // specification.
    spec.SpecRows.clear();
    for (int r = 0; r < Grid->rowCount(); ++r) {
        TSpecData row;
        row.SieveLabel = cellText(Grid, r, 0);
        row.SieveSize = StrToFloatOrZero(cellText(Grid, r, 1));
        row.LowerLimit = StrToFloatOrZero(cellText(Grid, r, 2));
        row.UpperLimit = StrToFloatOrZero(cellText(Grid, r, 3));
        spec.SpecRows << row;
    }
}

void TSpecForm::ShowSpec() {
    // With nothing to show, all fields and the grid are emptied and the combo is still refilled,
    // so it ends with no entry selected.
    if (!HasCurrent()) {
        SpecID->clear();
        SpecName->clear();
        Agency->clear();
        Description->clear();
        Grid->setRowCount(0);
        FillCombo();
        return;
    }
    const TSpecification& spec = SpecificationList[CurrentSpec];
    SpecID->setText(spec.SpecID);
    SpecName->setText(spec.SpecName);
    Agency->setText(spec.Agency);
    Description->setPlainText(spec.Description);
    // The row count is set to the specification's before filling, and each of the four cells of
    // every row gets a fresh item, so no text of the previously shown specification survives.
    Grid->setRowCount(static_cast<int>(spec.SpecRows.size()));
    for (int r = 0; r < spec.SpecRows.size(); ++r) {
        const TSpecData& row = spec.SpecRows[r];
        const QString texts[4] = {row.SieveLabel, numtext::formatGeneral(row.SieveSize),
                                  numtext::formatGeneral(row.LowerLimit),
                                  numtext::formatGeneral(row.UpperLimit)};
        for (int c = 0; c < 4; ++c)
            Grid->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    FillCombo();
}

// The combo follows the list, so that picking an entry shows the specification
// it names even after additions, deletions and new identifiers.
void TSpecForm::FillCombo() {
    // Without the blocker, clear() and the first addItem would emit currentIndexChanged; the index
    // 0 that addItem selects would make SpecComboChange jump to the first specification.
    const QSignalBlocker blocker(SpecCombo);
    SpecCombo->clear();
    for (const TSpecification& spec : SpecificationList)
        SpecCombo->addItem(spec.SpecID);
    // An index of -1 leaves the combo showing no entry when there is no current specification.
    SpecCombo->setCurrentIndex(HasCurrent() ? CurrentSpec : -1);
}

// Unlike the other moves this one has no guard: on the first specification it stores it and
// redraws it in place.
void TSpecForm::StartBtnClick() {
    StoreShownSpec();
    CurrentSpec = 0;
    ShowSpec();
}

void TSpecForm::PrevBtnClick() {
    if (CurrentSpec <= 0) return;
    StoreShownSpec();
    --CurrentSpec;
    ShowSpec();
}

void TSpecForm::NextBtnClick() {
    // LastPosition is size minus 1, so on an empty list it is -1 and this check also stops the
    // move.
    if (CurrentSpec >= LastPosition()) return;
    StoreShownSpec();
    ++CurrentSpec;
    ShowSpec();
}

void TSpecForm::EndBtnClick() {
    if (CurrentSpec >= LastPosition()) return;
    StoreShownSpec();
    CurrentSpec = LastPosition();
    ShowSpec();
}

void TSpecForm::SpecComboChange() {
    const int chosen = SpecCombo->currentIndex();
    // Rejects the -1 that an emptied combo reports, and any index past the end of the list.
    if (chosen < 0 || chosen > LastPosition()) return;
    StoreShownSpec();
    CurrentSpec = chosen;
    ShowSpec();
}

void TSpecForm::InsertBtnClick() {
    // The shown edits go into the current specification before CurrentSpec moves to the new one.
    StoreShownSpec();
    TSpecification spec;
    CurrentSpec = static_cast<int32_t>(SpecificationList.size());
    // Index counts from 1: with three specifications, CurrentSpec becomes 3 and the new one gets
    // Index 4.
    spec.Index = CurrentSpec + 1;
    fillStandardSieves(spec, workspace_);
    SpecificationList << spec;
    ShowSpec();
}

void TSpecForm::DeleteBtnClick() {
    int n = static_cast<int>(SpecificationList.size());
    if (n == 0 || !HasCurrent()) return;
    const bool only = n == 1;
    // The one to delete is swapped to the end so that removeLast drops it; stable_sort then puts
    // the rest back in the order given by TSpecification's operator<.
    std::swap(SpecificationList[CurrentSpec], SpecificationList[n - 1]);
    if (!only) {
        SpecificationList.removeLast();
        std::stable_sort(SpecificationList.begin(), SpecificationList.end());
        n = static_cast<int>(SpecificationList.size());
    }
    // CurrentSpec then moves by position in the sorted list. With three specifications, deleting
    // the first (0) gives 1, deleting the middle one (1) gives 0, and deleting the last (2) gives
    // 1.
    if (CurrentSpec < n - 1)
        ++CurrentSpec;
    else if (CurrentSpec > 0)
        --CurrentSpec;
    // With a single specification the swap was with itself and nothing was removed, so n is still
    // 1 and CurrentSpec is still 0; the entry keeps its Index and gets fresh standard-sieve rows.
    if (only) {
        // The last one left is emptied rather than removed.
        CurrentSpec = 0;
        TSpecification& spec = SpecificationList[0];
        spec.SpecID.clear();
        spec.SpecName.clear();
        spec.Agency.clear();
        spec.Description.clear();
        fillStandardSieves(spec, workspace_);
    }
    ShowSpec();
}

void TSpecForm::OkBtnClick() {
    // Only the shown specification's edits are tested here; CheckChangedSpecs later skips the
    // others that lack an ID or a name.
    if (SpecID->text().isEmpty() || SpecName->text().isEmpty()) {
        dlg::showMessage(
            QStringLiteral("A value must be entered in both the SpecID and SpecName text boxes."));
        return;
    }
    if (!HasCurrent()) return;
    // The edits are written straight into the list rather than through StoreShownSpec, so that
    // rows can be filtered as they are read.
    TSpecification& spec = SpecificationList[CurrentSpec];
    spec.SpecID = SpecID->text();
    spec.SpecName = SpecName->text();
    spec.Agency = Agency->text();
    spec.Description = Description->toPlainText();
    // Only complete rows of the shown specification are kept.
    spec.SpecRows.clear();
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const QString label = cellText(Grid, r, 0);
        const float size = static_cast<float>(StrToFloatOrZero(cellText(Grid, r, 1)));
        // The negated comparison also drops a size that reads as NaN; a size of 0 or less, or of
        // exactly 0.0001, is dropped as well.
        if (label.isEmpty() || !(size > 0.0001f)) continue;
        TSpecData row;
        row.SieveLabel = label;
        row.SieveSize = RoundSize(size);
        row.LowerLimit = StrToFloatOrZero(cellText(Grid, r, 2));
        row.UpperLimit = StrToFloatOrZero(cellText(Grid, r, 3));
        spec.SpecRows << row;
    }
    // A refusal here leaves the filtered rows in the list, and the dialog stays open on the
    // specification that failed.
    if (!CheckChangedSpecs()) return;
    if (!workspace_) return;
    // A save that failed wrote nothing: the edits stay for another try.
    if (SaveSpecifications(workspace_, LoadedList, SpecificationList) != TSpecSaveResult::Saved)
        return;
    accept();
}

// Walks the list in order and stops at the first changed specification that has a problem. A
// specification is unchanged when LoadedList holds one with the same key for which
// SameSpecification holds on both stored forms; unchanged ones are not checked at all.
bool TSpecForm::CheckChangedSpecs() {
    for (int i = 0; i < SpecificationList.size(); ++i) {
        const TSpecification spec = StoredForm(SpecificationList[i]);
        if (spec.SpecID.isEmpty() || spec.SpecName.isEmpty()) continue; // not stored
        const QString key = SpecKey(spec.SpecID);
        bool changed = true;
        for (const TSpecification& was : LoadedList)
            if (SpecKey(was.SpecID) == key && SameSpecification(StoredForm(was), spec))
                changed = false;
        if (!changed) continue;

        QString problem;
        // The duplicate-ID test runs first and stops at the first other specification with the
        // same key; the limit tests below run only when it found none.
        for (int j = 0; j < SpecificationList.size() && problem.isEmpty(); ++j)
            if (j != i && SpecKey(SpecificationList[j].SpecID) == key)
                problem = QStringLiteral("Two specifications have the Spec. ID '%1'. Please "
                                         "change one of them and then click OK.")
                              .arg(spec.SpecID);
        for (const TSpecData& row : spec.SpecRows) {
            if (!problem.isEmpty()) break;
            const auto within = [](double limit) { return limit >= 0 && limit <= 100; };
            // The range test comes before the order test: lower 20 with upper 150 reports the
            // range, while lower 20 with upper 10 reports the order.
            if (!within(row.LowerLimit) || !within(row.UpperLimit))
                problem = QStringLiteral("Limits must be between 0 and 100. Please change the "
                                         "limits of sieve '%1' in '%2' and then click OK.");
            else if (row.LowerLimit > row.UpperLimit)
                problem = QStringLiteral("The lower limit must not be above the upper limit. "
                                         "Please change the limits of sieve '%1' in '%2' and "
                                         "then click OK.");
            // The label and Spec. ID are filled in only once a limit message has been chosen; the
            // duplicate message already holds its ID.
            if (!problem.isEmpty()) problem = problem.arg(row.SieveLabel, spec.SpecID);
        }
        if (problem.isEmpty()) continue;
        // Switching the display loses no edits: OkBtnClick has already written the shown
        // specification into the list before calling this.
        if (i != CurrentSpec) {
            CurrentSpec = i;
            ShowSpec();
        }
        dlg::messageBox(problem, QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        return false;
    }
    return true;
}

void TSpecForm::HelpBtnClick() {
    ShowHelpContext(229);
}
