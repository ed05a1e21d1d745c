#include "shell/MainForm.h"

void UpdateCommandStates(TMainForm*) {}

void CommandTimerProc(TMainForm* form) {
    if (!form->UpdateCommandsFlag) return;
    UpdateCommandStates(form);
    form->UpdateCommandsFlag = false;
}

void LoadDesktop(TMainForm*) {}

void SaveDesktop(TMainForm*) {}
