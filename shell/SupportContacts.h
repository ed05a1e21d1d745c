#pragma once

#include <QString>

// The maker's support mail address and web page, opened from the Help menu
// and shown in the About box. Placeholders until the maker's own are known.
inline const QString kSupportMailAddress = QStringLiteral("support@morvane.example");
inline const QString kMakerWebSite = QStringLiteral("https://www.morvane.example");
