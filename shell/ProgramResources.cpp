/*
 * Registers the built-in resource bundle once, however often InitResources is called.
 */
#include "shell/ProgramResources.h"

#include <QtGlobal>

static void initVelastraResources() {
    Q_INIT_RESOURCE(velastra);
}

void InitResources() {
    static const bool done = (initVelastraResources(), true);
    (void)done;
}
