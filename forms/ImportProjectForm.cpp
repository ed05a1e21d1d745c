/*
 * Adds an existing project database to the workspace's master project list under a project ID that
 * is not yet listed. ProjectTable is a query for one project number. FormActivate backs up and
 * opens the master database. ProjectNumberExit reruns the query for the typed ID and enables the
 * name and directory edits only when no row comes back. The file button fills all three edits from
 * a chosen database file. OK checks the ID and the folder again, then appends the row through the
 * same query and closes the master database.
 */
#include "forms/ImportProjectForm.h"

#include "forms/NewProjectForm.h"
#include "forms/SelectDirForm.h"
#include "records/ProjectDatabases.h"
#include "records/ProjectDeletion.h"
#include "records/Workspace.h"
#include "widgets/Dialogs.h"
#include "widgets/FocusExit.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every ID complaint shares this title and the error icon.
void idError(const QString& text) {
    dlg::messageBox(text, QStringLiteral("Project ID Error"), dlg::Ok, dlg::Icon::Error);
}

} // namespace

TImportProjectForm::TImportProjectForm(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      workspace_(workspace) {
    setObjectName(QStringLiteral("ImportProjectForm"));
    setWindowTitle(QStringLiteral("Import Project"));
    // The query runs against the master Projects database; ProjectNumberExit gives its parameter
    // the trimmed ID.
    ProjectTable.SetDatabase(&workspace->Projects);
    ProjectTable.SetSQL(
        QStringLiteral("SELECT *\nFROM Projects\nWHERE ProjectNumber = :ProjectParam;"));

    auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(hint);
        e->setMinimumWidth(300);
        return e;
    };
    auto button = [this] {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setToolTip(QStringLiteral("Press to select the directory"));
        b->setAutoDefault(false);
        return b;
    };
    ProjectNumber = edit("ProjectNumber", QStringLiteral("ID of project to import"));
    ProjectBtn = button();
    ProjectName = edit("ProjectName", QStringLiteral("Name of the project to import"));
    Directory = edit("Directory", QStringLiteral("Directory where project database is located"));
    DirBtn = button();

    OKBtn = new QPushButton(QStringLiteral("Ok"), this);
    OKBtn->setToolTip(QStringLiteral("Press to import the project"));
    OKBtn->setDefault(true);
    CANCELBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CANCELBtn->setToolTip(QStringLiteral("Press to exit without importing the project"));
    CANCELBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    HelpBtn->setAutoDefault(false);

    auto* form = new QFormLayout;
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(ProjectNumber, 1);
    idRow->addWidget(ProjectBtn);
    form->addRow(QStringLiteral("Project ID:"), idRow);
    form->addRow(QStringLiteral("Project Name:"), ProjectName);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(Directory, 1);
    dirRow->addWidget(DirBtn);
    form->addRow(QStringLiteral("Directory:"), dirRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CANCELBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    OnExitThenFocus(ProjectNumber, {CANCELBtn, HelpBtn, ProjectBtn},
                    [this] { ProjectNumberExit(); });
    // Enter in the ID edit checks the ID at once, without leaving the field.
    connect(ProjectNumber, &QLineEdit::returnPressed, this, [this] { ProjectNumberExit(); });
    connect(ProjectBtn, &QPushButton::clicked, this, [this] { ProjectBtnClick(); });
    connect(DirBtn, &QPushButton::clicked, this, [this] { DirBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CANCELBtn, &QPushButton::clicked, this, [this] { CANCELBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TImportProjectForm::FormActivate() {
    ProjectTable.Close();
    // A failed copy is not reported; a damaged list is, and takes no more rows.
    BackupMasterDatabase(workspace_->Projects);
    workspace_->Projects.Open();
    ProjectTable.Open();
    for (QLineEdit* e : {ProjectNumber, ProjectName, Directory})
        e->clear();
    // Name and directory stay locked until an ID has been accepted.
    SetEditEnabled(ProjectName, false);
    SetEditEnabled(Directory, false);
    ProjectNumber->setFocus();
}

bool TImportProjectForm::ProjectNumberExit() {
    ProjectTable.Close();
    // The ID is trimmed, so " 12 " and "12" look up the same row.
    ProjectTable.ParamByName(QStringLiteral("ProjectParam"))
        .SetAsString(ProjectNumber->text().trimmed());
    ProjectTable.Open();
    // No row with this number means the ID is free. The query stays open on it, and OK relies on
    // that when it appends.
    if (ProjectTable.RecordCount() == 0) {
        SetEditEnabled(ProjectName, true);
        SetEditEnabled(Directory, true);
        return true;
    }
    idError(QStringLiteral("Project ID has already been used. A unique ID must be specified."));
    // The other edits keep whatever state they had, and the focus returns to the ID so it can be
    // changed.
    ProjectNumber->setFocus();
    return false;
}

void TImportProjectForm::ProjectBtnClick() {
    dlg::FileRequest request;
    request.caption = QStringLiteral("Import Project");
    request.directory = workspace_->DefaultDir;
    request.filter = QStringLiteral("Project Files (*.mdb)");
    request.defaultSuffix = QStringLiteral("mdb");
    const QString file = dlg::openFileName(request);
    if (file.isEmpty()) return;
    // The ID and the name are both taken from the file name; the name can be edited afterwards
    // once the ID is accepted.
    const QString number = ProjectNumberFromFileName(file);
    ProjectNumber->setText(number);
    ProjectName->setText(number);
    Directory->setText(
        QDir::toNativeSeparators(ProjectDirectoryText(QFileInfo(file).absolutePath())));
    // Checks the derived ID at once, which either enables the other edits or reports the ID as
    // used.
    ProjectNumberExit();
}

void TImportProjectForm::DirBtnClick() {
    // The chooser gets the edit's path in '/' form, and its answer is shown in native form.
    const QString folder = SelectDirectory(this, QDir::fromNativeSeparators(Directory->text()));
    if (!folder.isEmpty()) Directory->setText(QDir::toNativeSeparators(folder));
}

void TImportProjectForm::OKBtnClick() {
    const QString id = ProjectNumber->text().trimmed();
    if (id.isEmpty()) {
        idError(QStringLiteral("Project ID must not be blank."));
        ProjectNumber->setFocus();
        return;
    }
    // The ID becomes part of file names, and must be unique in the list.
    if (!IsValidProjectNumber(id)) {
        idError(QStringLiteral("Project ID is invalid. A unique non-zero ID must be specified."));
        ProjectNumber->setFocus();
        return;
    }
    // Reruns the uniqueness query even if the ID was checked on exit, since the edit may have
    // changed since then. It also leaves the query open for the append.
    if (!ProjectNumberExit()) return;
    // The directory is stored as ProjectDirectoryText makes it from the '/' form of the edit; an
    // empty result fails like a missing folder.
    const QString folder = ProjectDirectoryText(QDir::fromNativeSeparators(Directory->text()));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        dlg::messageBox(QStringLiteral("The project directory ") + Directory->text() +
                            QStringLiteral(" does not exist. Project could not be imported."),
                        QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Error);
        Directory->setFocus();
        return;
    }
    ProjectTable.Append();
    ProjectTable.FieldByName(QStringLiteral("ProjectNumber")).SetAsString(id);
    ProjectTable.FieldByName(QStringLiteral("ProjectName")).SetAsString(ProjectName->text());
    ProjectTable.FieldByName(QStringLiteral("Directory")).SetAsString(folder);
    ProjectTable.Post();
    ProjectTable.Close();
    // Closing the master database after the post pairs with the Open in FormActivate; Cancel
    // closes only the query.
    workspace_->Projects.Close();
    accept();
}

void TImportProjectForm::CANCELBtnClick() {
    ProjectTable.Close();
    reject();
}

void TImportProjectForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
