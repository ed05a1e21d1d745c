/*
 * Builds the Select Directory dialog: a list of starting places (the home folder, the root and
 * ready mounted volumes under /media, /mnt or /run/media) above a folder-only tree over a file
 * system model rooted at the root path. directory_ holds the chosen folder. It is set by
 * SetDirectory, by picking a place, and by moving the tree's current item, and the Selected label
 * always shows it with native separators. SelectDirectory seeds the dialog, runs it modally and
 * returns directory_ after Select, or an empty string after Cancel.
 */
#include "forms/SelectDirForm.h"

#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

TSelectDirForm::TSelectDirForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("SelectDirForm"));
    setWindowTitle(QStringLiteral("Select Directory"));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setToolTip(QStringLiteral("Select drive that contains the directory"));
    // The places a folder is looked for in: the home folder, the root and the
    // mounted media.
    DriveComboBox1->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    DriveComboBox1->addItem(QDir::toNativeSeparators(QDir::rootPath()), QDir::rootPath());
    // Only valid, ready volumes mounted under the three removable-media prefixes are offered. Each
    // item keeps the path with forward slashes as its data, which DriveComboBox1Change reads,
    // while the shown text uses native separators.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() &&
            (root.startsWith(QStringLiteral("/media/")) ||
             root.startsWith(QStringLiteral("/mnt/")) ||
             root.startsWith(QStringLiteral("/run/media/"))))
            DriveComboBox1->addItem(QDir::toNativeSeparators(root), root);
    }

    model_ = new QFileSystemModel(this);
    // The tree lists only directories, leaving out "." and "..". Drives adds drive roots on
    // platforms that have them.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setToolTip(QStringLiteral("Select directory"));
    DirectoryListBox1->setModel(model_);
    DirectoryListBox1->setRootIndex(model_->index(QDir::rootPath()));
    // Column 0 is the name; the size, type and date columns are hidden, so the tree shows bare
    // folder names.
    for (int c = 1; c < model_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setMinimumSize(320, 260);

    CurrentDir = new QLabel(this);
    CurrentDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CurrentDir->setWordWrap(true);

    OkBtn = new QPushButton(QStringLiteral("Select"), this);
    OkBtn->setToolTip(QStringLiteral("Press to select the current directory"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to not select any directory"));
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on how to fill out this form."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(new QLabel(QStringLiteral("Look In:"), this));
    layout->addWidget(DirectoryListBox1, 1);
    auto* selected = new QHBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("Selected:"), this));
    selected->addWidget(CurrentDir, 1);
    layout->addLayout(selected);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    layout->addLayout(buttons);

    connect(DriveComboBox1, &QComboBox::activated, this, &TSelectDirForm::DriveComboBox1Change);
    // directory_ follows the tree's current item. An invalid index leaves the previous folder and
    // label in place.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) {
                    directory_ = model_->filePath(index);
                    CurrentDir->setText(QDir::toNativeSeparators(directory_));
                }
            });
    connect(OkBtn, &QPushButton::clicked, this, &TSelectDirForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSelectDirForm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TSelectDirForm::HelpBtnClick);
}

void TSelectDirForm::SetDirectory(const QString& folder) {
    // A relative path is made absolute against the working directory, and cleanPath drops ".",
    // ".." and doubled or trailing slashes. For example, "docs/../data/" with working directory
    // /home/u becomes /home/u/data. The text is stored and shown even when the model has no index
    // for it, and then the tree's selection stays where it was.
    directory_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    CurrentDir->setText(QDir::toNativeSeparators(directory_));
    const QModelIndex index = model_->index(directory_);
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
    }
}

void TSelectDirForm::DriveComboBox1Change(int index) {
    SetDirectory(DriveComboBox1->itemData(index).toString());
    // Opens the chosen place so that its subfolders are visible at once.
    DirectoryListBox1->expand(DirectoryListBox1->currentIndex());
}

void TSelectDirForm::OkBtnClick() {
    accept();
}

void TSelectDirForm::CancelBtnClick() {
    reject();
}

void TSelectDirForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}

QString SelectDirectory(QWidget* owner, const QString& start) {
    TSelectDirForm form(owner);
    // An empty start, or a path that is not an existing folder, falls back to the home folder.
    form.SetDirectory(!start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath());
    // Any result other than Accepted gives an empty string, so callers can treat an empty result
    // as Cancel.
    if (dlg::execModal(form) != QDialog::Accepted) return QString();
    return form.Directory();
}
