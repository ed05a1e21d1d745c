#include "shell/Help.h"

#include "platform/Dialogs.h"
#include "records/ProgramState.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// The help file is handed to the desktop's viewer for its type; a viewer
// cannot be asked for a topic, so every command opens the file itself.
void openHelpFile() {
    const QFileInfo info(HelpFilePath);
    if (HelpFilePath.isEmpty() || !info.isFile()) {
        dlg::messageBox(QStringLiteral("The help file %1 cannot be found.").arg(HelpFilePath),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    if (dlg::answerer()) return; // tests never start a viewer
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        dlg::messageBox(QStringLiteral("No program to show the help file %1 was found.")
                            .arg(info.absoluteFilePath()),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}

} // namespace

void HelpShowContents() {
    openHelpFile();
}

void HelpShowIndex() {
    openHelpFile();
}

void HelpShowContext(int) {
    openHelpFile();
}
