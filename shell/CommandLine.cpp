#include "shell/MainForm.h"

bool OpenProjectFromArgs(TMainForm*, const QString&, const QString&, const QString&) {
    return false;
}

void OpenSieveFromArgs(TMainForm*, const QString&, const QString&, const QString&) {}
