/*
 * Opens an existing help file in the desktop's viewer and ignores the context number. An empty
 * name or a missing file does nothing.
 */
#include "platform/HelpFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace help {

void showContext(const QString& helpFile, int /*context*/) {
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

} // namespace help
