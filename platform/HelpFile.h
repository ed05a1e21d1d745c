#pragma once

#include <QString>

namespace help {

// Opens the help file at a topic's context number. Where the viewer cannot
// address a context, the file opens at its start; a missing file opens nothing.
void showContext(const QString& helpFile, int context);

} // namespace help
