/*
 * A dialog that lists the workspace's master project table in a read-only grid and lets one row be
 * chosen. FormActivate re-runs the query, copies every record into the grid in dataset order and
 * makes the first row current. The navigator buttons only move the grid's current row. OK walks
 * ProjectTable forward to the record with the same index, reads its fields, and checks that the
 * resolved directory exists before filling Chosen and accepting. The grid and the dataset must
 * therefore stay in the same order, which holds because the grid is filled straight from the query
 * and never sorted.
 */
#include "forms/OpenProjectForm.h"

#include "records/ProjectDatabases.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TOpenProjectForm::TOpenProjectForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("OpenProjectForm"));
    setWindowTitle(QStringLiteral("Open Project"));
    // The workspace is dereferenced here, so it must not be null.
    ProjectTable.SetDatabase(&workspace->Projects);
    // The list in the order of its project numbers.
    ProjectTable.SetSQL(QStringLiteral("SELECT * FROM Projects ORDER BY ProjectNumber"));

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Project Number"),
                                        QStringLiteral("Project Name"),
                                        QStringLiteral("Directory")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumSize(560, 240);

    DBNavigator1 = new QWidget(this);
    auto navButton = [this](const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, DBNavigator1);
        b->setToolTip(hint);
        // A navigator button that is not auto-default never takes over Enter, so Enter keeps
        // pressing OK.
        b->setAutoDefault(false);
        b->setFixedWidth(36);
        return b;
    };
    NavFirst = navButton(QStringLiteral("|<"), QStringLiteral("First record"));
    NavPrior = navButton(QStringLiteral("<"), QStringLiteral("Prior record"));
    NavNext = navButton(QStringLiteral(">"), QStringLiteral("Next record"));
    NavLast = navButton(QStringLiteral(">|"), QStringLiteral("Last record"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setToolTip(QStringLiteral("Open Selected Project"));
    BitBtn1->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Do Not Select Any Project"));
    BitBtn3 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn3->setToolTip(QStringLiteral("Help on this Form"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    auto* navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {NavFirst, NavPrior, NavNext, NavLast})
        navigator->addWidget(b);
    auto* row = new QHBoxLayout;
    row->addWidget(DBNavigator1);
    row->addStretch();
    row->addWidget(BitBtn1);
    row->addWidget(CancelBtn);
    row->addWidget(BitBtn3);
    layout->addLayout(row);

    connect(NavFirst, &QPushButton::clicked, this, [this] { SetCurrentRow(0); });
    // Both ends are clamped: Prior on row 0 stays on max(0, -1) = 0, and Next on the last of 5
    // rows stays on min(4, 5) = 4.
    connect(NavPrior, &QPushButton::clicked, this,
            [this] { SetCurrentRow(std::max(0, CurrentRow() - 1)); });
    connect(NavNext, &QPushButton::clicked, this,
            [this] { SetCurrentRow(std::min(DBGrid1->rowCount() - 1, CurrentRow() + 1)); });
    connect(NavLast, &QPushButton::clicked, this,
            [this] { SetCurrentRow(DBGrid1->rowCount() - 1); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // A double-click goes through the OK button, so it gets the same directory check.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1->click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TOpenProjectForm::FormActivate() {
    // Closing before opening re-runs the query each time, so projects added since the last showing
    // are listed.
    ProjectTable.Close();
    ProjectTable.Open();
    FillGrid();
    SetCurrentRow(0);
}

void TOpenProjectForm::FillGrid() {
    DBGrid1->setRowCount(0);
    // An inactive dataset leaves an empty grid, and OK then reports a missing directory.
    if (!ProjectTable.Active()) return;
    int row = 0;
    // row advances with the dataset, so grid row i always holds the i-th record; GotoCurrentRow
    // relies on this.
    for (ProjectTable.First(); !ProjectTable.Eof(); ProjectTable.Next(), ++row) {
        DBGrid1->insertRow(row);
        const QString cells[3] = {
            ProjectTable.FieldByName(QStringLiteral("ProjectNumber")).AsString(),
            ProjectTable.FieldByName(QStringLiteral("ProjectName")).AsString(),
            QDir::toNativeSeparators(
                ProjectTable.FieldByName(QStringLiteral("Directory")).AsString()),
        };
        for (int c = 0; c < 3; ++c)
            DBGrid1->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    DBGrid1->resizeColumnsToContents();
}

int TOpenProjectForm::CurrentRow() const {
    if (DBGrid1->rowCount() == 0) return -1;
    // With rows but no current cell (-1), row 0 is used, so OK still has a record to read.
    return std::max(0, DBGrid1->currentRow());
}

void TOpenProjectForm::SetCurrentRow(int row) {
    // Out-of-range rows are ignored, which is what makes the navigator safe on an empty grid.
    if (row < 0 || row >= DBGrid1->rowCount()) return;
    DBGrid1->setCurrentCell(row, 0);
    DBGrid1->selectRow(row);
}

void TOpenProjectForm::GotoCurrentRow() {
    const int row = CurrentRow();
    ProjectTable.First();
    // The dataset is walked from the first record: row 2 takes two Next calls. The walk stops
    // early at Eof if the dataset is shorter than the grid.
    for (int i = 0; i < row && !ProjectTable.Eof(); ++i)
        ProjectTable.Next();
}

void TOpenProjectForm::OKBtnClick() {
    QString number, name, directory;
    if (CurrentRow() >= 0) {
        GotoCurrentRow();
        number = ProjectTable.FieldByName(QStringLiteral("ProjectNumber")).AsString();
        name = ProjectTable.FieldByName(QStringLiteral("ProjectName")).AsString();
        // The stored Directory is handed, together with the workspace's DatabaseDir, to
        // ListedProjectDirectory; its result is what gets checked and stored in Chosen.
        directory = ListedProjectDirectory(
            workspace_->DatabaseDir,
            ProjectTable.FieldByName(QStringLiteral("Directory")).AsString());
    }
    // An empty result covers both an empty list and an empty stored directory; in every failing
    // case the dialog stays open.
    if (directory.isEmpty() || !QFileInfo(directory).isDir()) {
        dlg::messageBox(QStringLiteral("Database directory does not exist. Select another project "
                                       "or create a new one."),
                        QStringLiteral("Error - Directory Does Not Exist"), dlg::Ok | dlg::Cancel,
                        dlg::Icon::Error);
        return;
    }
    // Chosen is written only on success, so after Cancel it keeps whatever it held before.
    Chosen.ProjectNumber = number;
    Chosen.ProjectName = name;
    Chosen.ProjectDirectory = directory;
    accept();
}

void TOpenProjectForm::CancelBtnClick() {
    reject();
}

void TOpenProjectForm::HelpBtnClick() {
    ShowHelpContents();
}
