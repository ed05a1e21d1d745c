#include "shell/MainForm.h"

void TMainForm::NewProjectClick() {}

void TMainForm::OpenProjectClick() {}

void TMainForm::CloseProjectClick() {}

void TMainForm::DeleteProjectClick() {}

void TMainForm::ImportProjectClick() {}

void TMainForm::NewTemBtnClick() {}

void TMainForm::OpenTemBtnClick() {}

void TMainForm::SaveTemBtnClick() {}

void TMainForm::SaveAsTemBtnClick() {}

void TMainForm::DeleteTemplateMenuItemClick() {}

void TMainForm::TemplateExchangeFileMenuItemClick() {}

void TMainForm::SieveSizes1Click() {}

void TMainForm::HydrometersMenuItemClick() {}

void TMainForm::HydrometerTimesMenuItemClick() {}

void TMainForm::Specifications1Click() {}

void TMainForm::ShowProjectToolbarMenuItemClick() {}

void TMainForm::ShowSieveToolbarMenuItemClick() {}

void TMainForm::ShowTemplateToolbarMenuItemClick() {}
