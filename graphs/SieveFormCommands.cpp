#include "graphs/SieveForm.h"

void TSieveForm::LayoutMenuItemClick() {}

void TSieveForm::GraphMenuItemClick() {}

void TSieveForm::HeaderMenuItemClick() {}

void TSieveForm::LegendMenuItemClick() {}

void TSieveForm::PageSetupMenuItemClick() {}

void TSieveForm::SaveTemplatePopupMenuItemClick() {}

void TSieveForm::CloseTemplatePopupMenuItemClick() {}

void TSieveForm::SampleInformationMenuItemClick() {}

void TSieveForm::TestDataMenuItemClick() {}

void TSieveForm::PlotResultsMenuItemClick() {}

void TSieveForm::DataSheetMenuItemClick() {}

void TSieveForm::SavePopupMenuItemClick() {}

void TSieveForm::ClosePopupMenuItemClick() {}
