/*
 * Creates a new project: a copy of the blank database in the chosen folder, named from the project
 * ID, plus a row for it in the master project list. The project is then opened through the
 * creator's callback. FormActivate clears the edits and locks all but the ID; ProjectNumberExit
 * unlocks the rest, and OK, only for a valid, unused ID. OKBtnClick checks the entries, refuses a
 * damaged master list, and makes the folder and the database. It then adds the row, removing the
 * database again if the row cannot be written. SetEditEnabled is shared with the Import Project
 * dialog.
 */
#include "forms/NewProjectForm.h"

#include "forms/SelectDirForm.h"
#include "records/DatabaseBackup.h"
#include "records/ProjectDatabases.h"
#include "records/Workspace.h"
#include "widgets/DialogKeys.h"
#include "widgets/Dialogs.h"
#include "widgets/FocusExit.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Besides enabling, recolours the edit's background: the style's normal base when enabled, its
// tooltip base when disabled. The colour is set in the active, inactive and disabled groups alike,
// so it shows whatever state the window is in.
void SetEditEnabled(QLineEdit* edit, bool enabled) {
    edit->setEnabled(enabled);
    QPalette palette = edit->palette();
    const QPalette standard = QApplication::palette(edit);
    const QColor base = enabled ? standard.color(QPalette::Active, QPalette::Base)
                                : standard.color(QPalette::Active, QPalette::ToolTipBase);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, base);
    edit->setPalette(palette);
}

namespace {

QLineEdit* edit(QWidget* owner, const char* name, const QString& hint) {
    auto* e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    e->setMinimumWidth(300);
    return e;
}

void warning(const QString& text) {
    dlg::messageBox(text, QStringLiteral("Warning"), dlg::Ok, dlg::Icon::Warning);
}

// Longer than the file system takes: a name of more than 255 bytes, or a
// path of 4096 bytes or more.
bool pathTooLong(const QString& path) {
    constexpr qsizetype kMaxName = 255;
    constexpr qsizetype kMaxPath = 4096;
    // Sizes are counted in the bytes the file system is given, so a 200-character name of two-byte
    // characters is 400 bytes and too long.
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= kMaxPath) return true;
    // Each part between '/' separators is measured as one name.
    const QList<QByteArray> names = bytes.split('/');
    return std::any_of(names.begin(), names.end(),
                       [](const QByteArray& name) { return name.size() > kMaxName; });
}

} // namespace

TNewProjectForm::TNewProjectForm(QWidget* owner, TWorkspace* workspace,
                                 std::function<void(const TCurrentDb&)> openProject)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      workspace_(workspace), openProject_(std::move(openProject)) {
    setObjectName(QStringLiteral("NewProjectForm"));
    setWindowTitle(QStringLiteral("New Project"));
    // Unlike Import Project, the dataset is the whole Projects table, so Append adds a row without
    // any query parameter.
    ProjectTable.SetDatabase(&workspace->Projects);
    ProjectTable.SetTableName(QStringLiteral("Projects"));

    ProjectNumber = edit(this, "ProjectNumber", QStringLiteral("Unique ID for new project"));
    ProjectName = edit(this, "ProjectName", QStringLiteral("Name of the new project"));
    Location = edit(this, "Location", QStringLiteral("Location of the project (optional)"));
    Directory = edit(this, "Directory", QStringLiteral("Directory to store the project database"));
    DirBtn = new QPushButton(QStringLiteral("..."), this);
    DirBtn->setToolTip(QStringLiteral("Press to select the directory"));
    DirBtn->setAutoDefault(false);
    Grid = edit(this, "Grid", QStringLiteral("Reference grid of the project (optional)"));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setToolTip(QStringLiteral("Press to create the new project"));
    OKBtn->setDefault(true);
    CANCELBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CANCELBtn->setToolTip(QStringLiteral("Press to exit without creating the new project"));
    CANCELBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on using this form"));
    HelpBtn->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Project ID:"), ProjectNumber);
    form->addRow(QStringLiteral("Project Name:"), ProjectName);
    form->addRow(QStringLiteral("Location:"), Location);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(Directory, 1);
    dirRow->addWidget(DirBtn);
    form->addRow(QStringLiteral("Directory:"), dirRow);
    form->addRow(QStringLiteral("Reference Grid:"), Grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CANCELBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    OnExitThenFocus(ProjectNumber, {CANCELBtn, HelpBtn}, [this] { ProjectNumberExit(); });
    connect(ProjectNumber, &QLineEdit::returnPressed, this, [this] { ProjectNumberExit(); });
    connect(DirBtn, &QPushButton::clicked, this, [this] { DirBtnClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CANCELBtn, &QPushButton::clicked, this, [this] { CANCELBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

void TNewProjectForm::FormActivate() {
    ProjectTable.Close();
    ProjectTable.Open();
    for (QLineEdit* e : {ProjectNumber, ProjectName, Directory, Location, Grid})
        e->clear();
    // Everything but the ID is locked, and OK is disabled, until ProjectNumberExit accepts an ID.
    for (QLineEdit* e : {ProjectName, Directory, Location, Grid})
        SetEditEnabled(e, false);
    DirBtn->setEnabled(false);
    OKBtn->setEnabled(false);
    ProjectNumber->setFocus();
}

bool TNewProjectForm::ProjectNumberExit() {
    // Blanks around the ID would end up in the database's file name.
    const QString id = ProjectNumber->text().trimmed();
    if (!IsValidProjectNumber(id) || ProjectNumberUsed(workspace_->Projects, id)) {
        dlg::messageBox(QStringLiteral("Project ID is invalid. A unique non-zero ID must be "
                                       "specified."),
                        QStringLiteral("Project ID Error"), dlg::Ok, dlg::Icon::Error);
        // A refused ID also wipes what was typed in the other edits, and the focus goes to Cancel
        // rather than back to the ID.
        for (QLineEdit* e : {ProjectName, Directory, Grid, Location}) {
            e->clear();
            SetEditEnabled(e, false);
        }
        DirBtn->setEnabled(false);
        OKBtn->setEnabled(false);
        CANCELBtn->setFocus();
        return false;
    }
    for (QLineEdit* e : {ProjectName, Directory, Location, Grid})
        SetEditEnabled(e, true);
    DirBtn->setEnabled(true);
    ProjectName->setFocus();
    // OK becomes usable only here, once an ID has passed.
    OKBtn->setEnabled(true);
    return true;
}

void TNewProjectForm::DirBtnClick() {
    const QString folder = SelectDirectory(this, Directory->text());
    if (!folder.isEmpty()) Directory->setText(QDir::toNativeSeparators(folder));
}

void TNewProjectForm::OKBtnClick() {
    // The ID may have changed since it was accepted.
    if (!ProjectNumberExit()) return;
    // The name is tested untrimmed, so a name made only of blanks passes.
    if (ProjectName->text().isEmpty()) {
        warning(QStringLiteral("Invalid Project Name.  Project could not be created."));
        ProjectName->setFocus();
        return;
    }
    if (Directory->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Please enter a directory."));
        Directory->setFocus();
        return;
    }
    // The edit is turned into '/' form before ProjectDirectoryText, and the database path is built
    // from that folder and the trimmed ID.
    const QString folder = ProjectDirectoryText(QDir::fromNativeSeparators(Directory->text()));
    TCurrentDb project;
    project.ProjectNumber = ProjectNumber->text().trimmed();
    project.ProjectDirectory = folder;
    project.ProjectName = ProjectName->text();
    const QString database = ProjectDatabasePath(folder, project.ProjectNumber);
    // Checked before anything is written, so a path that cannot be made leaves no folder behind.
    if (pathTooLong(database)) {
        warning(QStringLiteral("The path %1 is too long. Project could not be created.")
                    .arg(QDir::toNativeSeparators(database)));
        Directory->setFocus();
        return;
    }
    // Nothing goes into a damaged master list: the backup Import Project makes
    // holds its last good state.
    try {
        TDatabase& projects = workspace_->Projects;
        // The check runs before the folder and the database are made, so a list that cannot take
        // the row leaves nothing new on disk.
        RefuseWritesIfDamaged(projects, BackupPathBeside(projects.DatabaseName(),
                                                         QStringLiteral("morvaneproject.bak")));
    } catch (const EDamagedDatabase& e) {
        dlg::messageBox(e.Message(), QStringLiteral("Error - Damaged Database"), dlg::Ok,
                        dlg::Icon::Error);
        // QDialog::reject is called directly because this class's reject goes through Cancel and
        // its confirmation.
        QDialog::reject();
        return;
    } catch (const platform::Exception& e) {
        // Another copy saving into the list, say: OK again can make it.
        dlg::messageBox(e.Message() + QStringLiteral("\n\nProject could not be created."),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    // A missing folder is made, with its parents, only after the user agrees.
    if (!QFileInfo(folder).isDir()) {
        const auto answer =
            dlg::messageBox(QStringLiteral("The project directory ") + Directory->text() +
                                QStringLiteral(" does not exist. Create the directory?"),
                            QStringLiteral("Warning"), dlg::Yes | dlg::No, dlg::Icon::Warning);
        // Any answer but Yes leaves the dialog open on the directory.
        if (answer != dlg::Result::Yes) {
            warning(QStringLiteral("Project could not be created."));
            Directory->setFocus();
            return;
        }
        // If mkpath fails, the dialog stays open with the entries as typed.
        if (!QDir().mkpath(folder)) {
            warning(QStringLiteral("Invalid directory name.  Directory could not be created."));
            return;
        }
    }

    // The blank database is looked for in the workspace's database directory; without it no
    // project can be made, so the dialog closes.
    const QString blank = BlankDatabasePath(workspace_->DatabaseDir);
    if (!QFileInfo(blank).isFile()) {
        dlg::messageBox(QStringLiteral("Blank Database file can not be found. Contact Morvane."),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        QDialog::reject();
        return;
    }
    // Every outcome but Made stops here. An existing file closes the dialog, since this ID and
    // folder already hold a database. A left-over journal or a failed copy keeps the dialog open
    // with the focus on the directory.
    switch (MakeProjectDatabase(blank, database)) {
    case TNewDatabaseEnd::Made:
        break;
    case TNewDatabaseEnd::Exists:
        dlg::messageBox(QStringLiteral("Database file already exists in project directory. Use "
                                       "import project or delete project instead."),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::None);
        QDialog::reject();
        return;
    case TNewDatabaseEnd::JournalLeft:
        warning(QStringLiteral("The file %1, left by a save cut short in a project database "
                               "deleted since, cannot be removed: SQLite would play it into the "
                               "new database. Move it away, then try again. Project could not "
                               "be created.")
                    .arg(QDir::toNativeSeparators(JournalPath(database))));
        Directory->setFocus();
        return;
    case TNewDatabaseEnd::Failed:
        // Said for what it is: the user can choose another folder.
        warning(QFileInfo(folder).isWritable()
                    ? QStringLiteral("The project database %1 could not be written. Project "
                                     "could not be created.")
                          .arg(QDir::toNativeSeparators(database))
                    : QStringLiteral("The project directory %1 is read-only. Project could not "
                                     "be created.")
                          .arg(QDir::toNativeSeparators(folder)));
        Directory->setFocus();
        return;
    }

    try {
        // The row is written only once the database file has been made.
        ProjectTable.Append();
        ProjectTable.FieldByName(QStringLiteral("ProjectNumber"))
            .SetAsString(project.ProjectNumber);
        ProjectTable.FieldByName(QStringLiteral("Directory")).SetAsString(folder);
        ProjectTable.FieldByName(QStringLiteral("ProjectName")).SetAsString(project.ProjectName);
        ProjectTable.FieldByName(QStringLiteral("Location")).SetAsString(Location->text());
        ProjectTable.FieldByName(QStringLiteral("ReferenceGrid")).SetAsString(Grid->text());
        ProjectTable.Post();
    } catch (...) {
        // A project that is not listed leaves no database behind.
        ProjectTable.Cancel();
        QFile::remove(database);
        // Only the database file is removed, not a folder made above. The error then goes on to
        // the caller, and the dialog is not accepted.
        throw;
    }
    ProjectTable.Close();

    // The project is opened before the dialog closes, after the master table has been closed.
    openProject_(project);
    accept();
}

void TNewProjectForm::CANCELBtnClick() {
    // When ConfirmDiscardChanges gives false, the dialog stays open and the table stays as it was.
    if (!ConfirmDiscardChanges()) return;
    ProjectTable.Close();
    QDialog::reject();
}

// Escape and the window's close come here through QDialog, so they ask the same question as the
// Cancel button.
void TNewProjectForm::reject() {
    CANCELBtnClick();
}

void TNewProjectForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
