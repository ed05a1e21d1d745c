#pragma once

#include <QIcon>

// The program's own icon, for the main window, the graph windows and the
// application as a whole.
QIcon ProgramIcon();
