/*
 * Gives the program icon from compiled resources, registering those resources once, on the first
 * call.
 */
#include "platform/ProgramIcon.h"

static void initIconResources() {
    Q_INIT_RESOURCE(velastra);
}

QIcon ProgramIcon() {
    static const bool ready = (initIconResources(), true);
    (void)ready;
    return QIcon(QStringLiteral(":/icons/velastra.svg"));
}
