/*
 * A dialog for choosing up to four extra sieve analyses to plot. Each row of SeriesGrid holds a
 * key, and only its fourth (Select) column may hold the current cell. Clicking a Select cell lays
 * SelectBtn over it; that button runs TSelectSieveForm and writes the chosen key into the row with
 * "Active". After OK, the caller reads the rows through SeriesRowActive and SeriesRowKey. OK
 * itself checks nothing.
 */
#include "forms/PlotSieveForm.h"

#include "records/Workspace.h"

#include "forms/FormControls.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

TPlotSieveForm::TPlotSieveForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("PlotSieveForm"));
    setWindowTitle(QStringLiteral("Plot Sieve Analysis Results"));

    PlotCurrent = new QCheckBox(QStringLiteral("Plot Current Results"), this);
    PlotCurrent->setToolTip(QStringLiteral("Check to plot the current sieve analysis results"));
    PlotCurrent->setChecked(true);

    auto* label = new QLabel(QStringLiteral("Additional Series"), this);
    // The row count is fixed at kPlotSeriesRows; rows are never added or removed.
    SeriesGrid = new QTableWidget(kPlotSeriesRows, 4, this);
    SeriesGrid->setToolTip(QStringLiteral("Additional sieve analyses to plot"));
    SeriesGrid->setHorizontalHeaderLabels({QStringLiteral("Borehole ID"),
                                           QStringLiteral("Sample ID"), QStringLiteral("Test ID"),
                                           QStringLiteral("Select")});
    SeriesGrid->verticalHeader()->hide();
    SeriesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeriesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {138, 145, 135, 64};
    for (int c = 0; c < 4; ++c)
        SeriesGrid->setColumnWidth(c, widths[c]);
    // The minimum width is the four column widths plus 8: 138 + 145 + 135 + 64 + 8 = 490.
    SeriesGrid->setMinimumWidth(138 + 145 + 135 + 64 + 8);
    SeriesGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits the header, all four rows and the frame, and the vertical scroll bar is off,
    // so every row is visible and row positions never scroll away from SelectBtn.
    SeriesGrid->setFixedHeight(SeriesGrid->horizontalHeader()->sizeHint().height() +
                               kPlotSeriesRows *
                                   SeriesGrid->verticalHeader()->defaultSectionSize() +
                               2 * SeriesGrid->frameWidth() + 2);

    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    SelectBtn->setToolTip(QStringLiteral("Press to select the sieve analysis to plot"));
    SelectBtn->setAutoDefault(false);
    // SelectBtn stays hidden until a Select cell is clicked.
    SelectBtn->hide();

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
    layout->addWidget(PlotCurrent);
    layout->addWidget(label);
    layout->addWidget(SeriesGrid);
    layout->addLayout(buttons);

    // The first three columns refuse the current cell: it goes back where it was.
    connect(SeriesGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                // setCurrentCell inside this handler emits currentCellChanged again, and
                // movingBack_ stops that nested call from moving the cell once more.
                if (movingBack_ || row < 0 || SeriesGridSelectCell(column, row)) return;
                movingBack_ = true;
                // For example, a click on (2, 0) coming from (1, 3) goes back to (1, 3). With no
                // allowed previous cell, it goes to (2, 3), the Select cell of the clicked row.
                if (previousRow >= 0 && SeriesGridSelectCell(previousColumn, previousRow))
                    SeriesGrid->setCurrentCell(previousRow, previousColumn);
                else
                    SeriesGrid->setCurrentCell(row, kSelectColumn);
                movingBack_ = false;
            });
    // A click counts when it moved the current cell (a refused cell did not).
    connect(SeriesGrid, &QTableWidget::cellClicked, this,
            platform::guarded([this](int row, int column) {
                if (row == SeriesGrid->currentRow() && column == SeriesGrid->currentColumn())
                    SeriesGridClick();
            }));
    connect(SelectBtn, &QPushButton::clicked, this,
            platform::guarded([this] { SelectBtnClick(); }));
    connect(OkBtn, &QPushButton::clicked, this, platform::guarded([this] { OkBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, platform::guarded([this] { HelpBtnClick(); }));
}

bool TPlotSieveForm::SeriesGridSelectCell(int column, int /*row*/) const {
    // The row is ignored, so each row's Select cell is allowed and every other column is refused.
    return column == kSelectColumn;
}

void TPlotSieveForm::SeriesGridClick() {
    const int row = SeriesGrid->currentRow();
    // Any other current cell, or none, only hides the button.
    if (row < 0 || SeriesGrid->currentColumn() != kSelectColumn) {
        SelectBtn->hide();
        return;
    }
    const QRect cell = SeriesGrid->visualRect(SeriesGrid->model()->index(row, kSelectColumn));
    // visualRect is in viewport coordinates, while the button is a child of the dialog, so the
    // corner is mapped to the dialog before the button is placed over the cell.
    SelectBtn->setGeometry(QRect(SeriesGrid->viewport()->mapTo(this, cell.topLeft()), cell.size()));
    // Raising keeps the button above the grid, which was created before it.
    SelectBtn->raise();
    SelectBtn->show();
}

void TPlotSieveForm::SelectBtnClick() {
    TSelectSieveForm select(this, workspace_);
    select.setWindowTitle(QStringLiteral("Select Sieve Analysis"));
    if (dlg::execModal(select) == QDialog::Accepted) {
        // The row is read after the selection dialog closes; that dialog does not move the grid's
        // current cell.
        const int row = SeriesGrid->currentRow();
        if (row >= 0) {
            const TSieveKey key = CurrentSieve(&select);
            SetGridText(SeriesGrid, row, 0, key.BoreholeNumber);
            SetGridText(SeriesGrid, row, 1, key.SampleNumber);
            SetGridText(SeriesGrid, row, 2, key.TestNumber);
            // "Active" is the exact text SeriesRowActive compares against, so the two must stay
            // the same.
            SetGridText(SeriesGrid, row, kSelectColumn, QStringLiteral("Active"));
        }
    }
    // The button is hidden after both OK and Cancel of the selection dialog.
    SelectBtn->hide();
}

void TPlotSieveForm::OkBtnClick() {
    accept();
}

void TPlotSieveForm::HelpBtnClick() {
    ShowHelpContext(252);
}

bool SeriesRowActive(const TPlotSieveForm* form, int t) {
    // t counts from 1: t = 1 reads grid row 0, and t = 4 reads row 3. t = 0 or 5 gives false.
    if (t < 1 || t > kPlotSeriesRows) return false;
    return GridText(form->SeriesGrid, t - 1, kSelectColumn) == QLatin1String("Active");
}

TSieveKey SeriesRowKey(const TPlotSieveForm* form, int t) {
    // An out-of-range t gives an empty key.
    if (t < 1 || t > kPlotSeriesRows) return {};
    return TSieveKey{GridText(form->SeriesGrid, t - 1, 0), GridText(form->SeriesGrid, t - 1, 1),
                     GridText(form->SeriesGrid, t - 1, 2)};
}
