/*
 * Sends links to an opener installed by tests when one is set, and otherwise to the desktop
 * through QDesktopServices.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

namespace desktop {

namespace {

Opener& opener() {
    static Opener theOpener;
    return theOpener;
}

} // namespace

bool openUrl(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setOpener(Opener o) {
    opener() = std::move(o);
}

} // namespace desktop
