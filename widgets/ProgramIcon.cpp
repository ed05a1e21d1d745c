#include "widgets/ProgramIcon.h"

static void initIconResources() {
    Q_INIT_RESOURCE(velastra);
}

QIcon ProgramIcon() {
    // One icon for all: each window that shows it then shares the pictures
    // drawn from the SVG instead of drawing its own. Never destroyed, as it
    // would be after the application.
    static const QIcon* icon =
        (initIconResources(), new QIcon(QStringLiteral(":/icons/velastra.svg")));
    return *icon;
}
