#include "shell/MainForm.h"

void TMainForm::NewSieveAnalysisMenuItemClick() {}

void TMainForm::OpenSieveAnalysisMenuItemClick() {}

void TMainForm::SaveSieveAnalysisMenuItemClick() {}

void TMainForm::SaveAsSieveBtnClick() {}

void TMainForm::CloseSieveAnalysisMenuItemClick() {}

void TMainForm::DeleteSieveAnalysisMenuItemClick() {}

void TMainForm::SieveExchangeFileMenuItemClick() {}

void TMainForm::ExportFileMenuItemClick() {}

void TMainForm::ChangeTemplateBtnClick() {}

void TMainForm::UndoTemBtnClick() {}

void TMainForm::UndoSieveBtnClick() {}

void TMainForm::PrintProjectBtnClick() {}

// Built with the sieve-analysis commands.
bool OpenSieveWindow(TMainForm*, const QString&, const QString&, const QString&) {
    return false;
}
