#pragma once

#include <QUrl>
#include <functional>

// Hands links (a mail address, a web page) to the desktop's programs for them.
namespace desktop {

// False when no program of the desktop took the link.
bool openUrl(const QUrl& url);

// Tests put an opener in place of the desktop; an empty one puts it back.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

} // namespace desktop
