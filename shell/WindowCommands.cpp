#include "platform/Dialogs.h"
#include "shell/MainForm.h"
#include "shell/PreferencesForm.h"

void TMainForm::PrintTemBtnClick() {}

void TMainForm::FilePrintItemClick() {}

void TMainForm::FilePrintSetup() {}

void TMainForm::Preferences1Click() {
    TPreferencesForm form(this);
    form.FormActivate();
    dlg::execModal(form);
}

void TMainForm::FileExit() {
    // The main window's closing gives each unsaved graph window its question.
    close();
}

void TMainForm::UnzoomMenuItemClick() {}

void TMainForm::ZoomInMenuItemClick() {}

void TMainForm::ZoomOutMenuItemClick() {}

void TMainForm::TemZoomInBtnClick() {}

void TMainForm::TemZoomOutBtnClick() {}

void TMainForm::UnzoomBtnClick() {}

void TMainForm::WindowTile() {}

void TMainForm::WindowCascade() {}

void TMainForm::WindowArrange() {}

void TMainForm::HelpContents() {}

void TMainForm::HelpSearch() {}

void TMainForm::HelpHowToUse() {}

void TMainForm::EmailTechnicalSupportMenuItemClick() {}

void TMainForm::MorvanesWebSiteMenuItemClick() {}

void TMainForm::HelpAbout() {}

void TMainForm::ExportClipboardMenuItemClick() {}

void TMainForm::ExportBitmapMenuItemClick() {}

void TMainForm::ExportMetafileMenuItemClick() {}
