/*
 * Builds a two-page dialog that edits the main window's preferences and hands them back only on
 * Ok. FormActivate must run before the dialog is shown: it fills the checkboxes, folder fields and
 * colour box, and the colour is held in boxColor_ rather than in a widget. Without that call, Ok
 * would store empty folders and colour 0. The browse and colour buttons change only the dialog's
 * fields. OkBtnClick copies every field to the main window, stores and applies them, and either
 * re-points the shared databases (folder changed) or reloads the sieve defaults. Cancel rejects,
 * and nothing is written.
 */
#include "shell/PreferencesForm.h"

#include "forms/SelectDirForm.h"
#include "records/ReferenceTables.h"
#include "shell/MainForm.h"
#include "shell/Preferences.h"
#include "widgets/Dialogs.h"
#include "widgets/Help.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual window
// buttons, so Cancel, or Esc through QDialog's reject, is the way out.
TPreferencesForm::TPreferencesForm(TMainForm* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(owner) {
    setObjectName(QStringLiteral("PreferencesForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    setToolTip(QStringLiteral("Enter program preferences that will be used when the program is "
                              "started."));

    // Page "Other".
    auto* other = new QWidget;
    ColorBtn = new QPushButton(QStringLiteral("Background Color"), other);
    ColorBtn->setToolTip(QStringLiteral("Change color of page shadow"));
    // Every button except Ok is kept from becoming the default when focused, so Enter in any field
    // still triggers Ok.
    ColorBtn->setAutoDefault(false);
    ColorBox = new QFrame(other);
    ColorBox->setToolTip(QStringLiteral("Current color of page shadow"));
    ColorBox->setFrameShape(QFrame::Box);
    ColorBox->setFixedSize(48, 24);
    // Without auto-fill the frame would not paint the Window colour that SetBoxColor puts in its
    // palette.
    ColorBox->setAutoFillBackground(true);
    SkipIntro = new QCheckBox(QStringLiteral("Skip Introduction Screen"), other);
    SkipIntro->setToolTip(QStringLiteral("Check to not display the introduction screen"));
    ExtendLine = new QCheckBox(QStringLiteral("Extend Grain Size Curve to 0 ppm"), other);
    ExtendLine->setToolTip(SkipIntro->toolTip());
    IncludeSplitSieveCheckbox =
        new QCheckBox(QStringLiteral("Include split sieve in sieve data"), other);
    IncludeSplitSieveCheckbox->setToolTip(QStringLiteral("Include split sieve  in sieve data"));
    auto* otherLayout = new QVBoxLayout(other);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(ColorBtn);
    colorRow->addWidget(ColorBox);
    colorRow->addStretch();
    otherLayout->addLayout(colorRow);
    otherLayout->addWidget(SkipIntro);
    otherLayout->addWidget(ExtendLine);
    otherLayout->addWidget(IncludeSplitSieveCheckbox);
    otherLayout->addStretch();

    // Page "Directories".
    auto* dirs = new QWidget;
    // Takes the member pointers by reference, so each call fills the edit and browse-button
    // members it is given. Stretch 1 lets only the edit widen with the dialog.
    auto folderRow = [dirs](QLineEdit*& edit, QPushButton*& button, const QString& hint) {
        edit = new QLineEdit(dirs);
        edit->setToolTip(hint);
        edit->setMinimumWidth(340);
        button = new QPushButton(QStringLiteral("..."), dirs);
        button->setToolTip(QStringLiteral("Press to select the directory"));
        button->setAutoDefault(false);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    auto* dirsLayout = new QVBoxLayout(dirs);
    dirsLayout->addWidget(new QLabel(QStringLiteral("Main Database Directory:"), dirs));
    dirsLayout->addLayout(folderRow(DatabaseDir, DataBtn,
                                    QStringLiteral("Directory where the master project database "
                                                   "is stored")));
    dirsLayout->addWidget(new QLabel(QStringLiteral("Default Directory:"), dirs));
    dirsLayout->addLayout(folderRow(
        DefaultDir, DefBtn, QStringLiteral("Default directory to use for temporary files")));
    dirsLayout->addStretch();

    PageControl = new QTabWidget(this);
    PageControl->addTab(other, QStringLiteral("Other"));
    PageControl->addTab(dirs, QStringLiteral("Directories"));
    // Index 0 is the page "Other", so the dialog opens on it each time.
    PageControl->setCurrentIndex(0);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setToolTip(QStringLiteral("Press to save changes and exit"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setToolTip(QStringLiteral("Press to exit without saving changes"));
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setToolTip(QStringLiteral("Press for more information on how to fill out this form"));
    HelpBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    connect(ColorBtn, &QPushButton::clicked, this, [this] { ColorBtnClick(); });
    connect(DataBtn, &QPushButton::clicked, this, [this] { DataBtnClick(); });
    connect(DefBtn, &QPushButton::clicked, this, [this] { DefBtnClick(); });
    connect(ExtendLine, &QCheckBox::clicked, this, [this] { ExtendLineClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // Cancel goes straight to reject, so none of the fields reach the main window.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

// Stores the packed value for OkBtnClick and ColorBtnClick, and shows it through the frame's
// Window palette role.
void TPreferencesForm::SetBoxColor(uint32_t color) {
    boxColor_ = color;
    QPalette palette = ColorBox->palette();
    palette.setColor(QPalette::Window, TMainForm::ColorOf(color));
    ColorBox->setPalette(palette);
}

// Folders are shown with the platform's separators, for example C:/Data as C:\Data on Windows. The
// browse buttons and OkBtnClick turn them back with fromNativeSeparators.
void TPreferencesForm::FormActivate() {
    DatabaseDir->setText(QDir::toNativeSeparators(main_->Workspace->DatabaseDir));
    DefaultDir->setText(QDir::toNativeSeparators(main_->Workspace->DefaultDir));
    SkipIntro->setChecked(main_->SkipIntro);
    ExtendLine->setChecked(main_->Workspace->ExtendLine);
    IncludeSplitSieveCheckbox->setChecked(main_->Workspace->IncludeSplitSieve);
    SetBoxColor(main_->BackgroundColor);
}

// The field's current folder is the starting point; an empty result leaves the field as it was.
void TPreferencesForm::DataBtnClick() {
    const QString folder = SelectDirectory(this, QDir::fromNativeSeparators(DatabaseDir->text()));
    if (!folder.isEmpty()) DatabaseDir->setText(QDir::toNativeSeparators(folder));
}

void TPreferencesForm::DefBtnClick() {
    const QString folder = SelectDirectory(this, QDir::fromNativeSeparators(DefaultDir->text()));
    if (!folder.isEmpty()) DefaultDir->setText(QDir::toNativeSeparators(folder));
}

void TPreferencesForm::ColorBtnClick() {
    QColor color = TMainForm::ColorOf(boxColor_);
    // A declined chooser leaves boxColor_ and the colour box unchanged.
    if (!dlg::chooseColor(color)) return;
    // Red goes into the lowest byte: red 255, green 128 and blue 0 give 255 | 128 << 8 = 33023
    // (0x80FF). Any alpha is dropped.
    SetBoxColor(static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
                static_cast<uint32_t>(color.blue()) << 16);
}

void TPreferencesForm::OkBtnClick() {
    // Kept before the field is overwritten, so the comparison below can tell whether the folder
    // changed.
    const QString oldDatabaseDir = main_->Workspace->DatabaseDir;
    main_->Workspace->DatabaseDir = QDir::fromNativeSeparators(DatabaseDir->text());
    main_->Workspace->DefaultDir = QDir::fromNativeSeparators(DefaultDir->text());
    main_->SkipIntro = SkipIntro->isChecked();
    main_->Workspace->ExtendLine = ExtendLine->isChecked();
    main_->Workspace->IncludeSplitSieve = IncludeSplitSieveCheckbox->isChecked();
    main_->BackgroundColor = boxColor_;
    WritePreferences(main_);
    main_->ApplyBackgroundColor();
    // cleanPath makes two spellings of one folder compare equal, for example "C:/Data/" and
    // "C:/Data". Only a real change re-points the databases.
    if (QDir::cleanPath(main_->Workspace->DatabaseDir) != QDir::cleanPath(oldDatabaseDir)) {
        // Both shared databases come from the new folder, with the checks
        // and loads of the start.
        main_->PointSharedDatabases();
        main_->SetDatabaseCommands();
        // Once the shared database has a name, a hidden template toolbar is shown and its menu
        // item is ticked together, so the two stay in step.
        if (!main_->Workspace->VelastraDB.DatabaseName().isEmpty() &&
            main_->TemplateBar->isHidden()) {
            main_->TemplateBar->show();
            main_->ShowTemplateToolbarMenuItem->setChecked(true);
        }
    } else if (!main_->Workspace->VelastraDB.DatabaseName().isEmpty()) {
        // With the folder unchanged, the sieve defaults are still reloaded whenever that database
        // is named.
        LoadSieveDefaults(main_->Workspace.get());
    }
    // Accepted only after every step above, so exec returns Accepted with the main window already
    // holding the new values.
    accept();
}

void TPreferencesForm::HelpBtnClick() {
    ShowHelpContext(HelpContext);
}
