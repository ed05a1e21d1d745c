#include "platform/Help.h"

#include "platform/Dialogs.h"
#include "records/ProgramState.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

// The desktop's viewer opens the help file at its start: it has no notion of
// the context numbers the dialogs pass.
void ShowHelpContext([[maybe_unused]] int context) {
    const QFileInfo file(HelpFilePath);
    if (HelpFilePath.isEmpty() || !file.isFile()) {
        dlg::messageBox(QStringLiteral("The help file %1 cannot be found.").arg(HelpFilePath),
                        QStringLiteral("Help"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

void ShowHelpContents() {
    ShowHelpContext(0);
}

void ShowHelpIndex() {
    ShowHelpContext(0);
}
