/*
 * Reads and writes the program's preferences as text values in two settings groups, with a default
 * for each value. StoredPreferences fills every field through readText, readFlag or readColor.
 * Each of these returns the caller's default when the key is missing or its text does not parse.
 * StorePreferences writes every field back as text and finishes with settings::sync. Flags travel
 * as "1" or "0" and the colour as a signed decimal, so the two functions read back what the other
 * wrote.
 */
#include "shell/Preferences.h"

#include "platform/Settings.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdint>
#include <optional>

namespace {

const QString kDirectories = QStringLiteral("Directories");
const QString kOther = QStringLiteral("Other");

constexpr uint32_t kDefaultBackground = 8421376; // teal

QString dataLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// A decimal integer, optionally signed; anything else is no number.
std::optional<qint64> decimalInteger(const QString& text) {
    static const QString digits = QStringLiteral("0123456789");
    // Surrounding spaces are ignored, so " 7 " reads as 7.
    const QString t = text.trimmed();
    int start = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
    // Rejects a bare sign and any text longer than 20 characters, which is a sign plus the 19
    // digits of the largest qint64. Within that length toLongLong can still overflow, for example
    // on 99999999999999999999, and then the ok check below gives no number.
    if (t.size() <= start || t.size() > 20) return std::nullopt;
    // Only ASCII digits may follow the optional sign, so "1.0" or "1e3" count as no number.
    for (int i = start; i < t.size(); ++i)
        if (!digits.contains(t[i])) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

QString readText(const QString& group, const QString& key, const QString& def) {
    return settings::readString(group, key, def);
}

// A missing key, or text that is not a decimal integer, gives def. Any nonzero integer reads as
// true, so "2" and "-1" both mean on.
bool readFlag(const QString& group, const QString& key, bool def) {
    if (!settings::valueExists(group, key)) return def;
    const auto v = decimalInteger(settings::readString(group, key, QString()));
    return v ? *v != 0 : def;
}

// A missing key, non-integer text or a value outside 32 bits gives def; "4294967296" is one such
// value.
uint32_t readColor(const QString& group, const QString& key, uint32_t def) {
    if (!settings::valueExists(group, key)) return def;
    const auto v = decimalInteger(settings::readString(group, key, QString()));
    // A 32-bit colour value, written signed or unsigned.
    if (!v || *v < INT32_MIN || *v > UINT32_MAX) return def;
    // The cast wraps negatives: "-1" and "4294967295" both give 0xFFFFFFFF, and StorePreferences
    // writes that value as "-1". A colour such as 0x80FF is written and read as 33023 either way.
    return static_cast<uint32_t>(*v);
}

QString flagText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString DefaultDatabaseDir() {
    return QDir(dataLocation()).filePath(QStringLiteral("Morvane/Database"));
}

QString DefaultDefaultDir() {
    return QDir(dataLocation()).filePath(QStringLiteral("Velastra/Default"));
}

// Each field falls back to its own default: the built-in folders for the two directories and empty
// text for the last project and template. The flags and colour use the values passed below, which
// need not match the struct's member initialisers (BackgroundColor is 0 there).
TPreferences StoredPreferences() {
    TPreferences p;
    p.DatabaseDir = readText(kDirectories, QStringLiteral("Database"), DefaultDatabaseDir());
    p.DefaultDir = readText(kDirectories, QStringLiteral("Default"), DefaultDefaultDir());
    p.LastProject = readText(kOther, QStringLiteral("Last Project"), QString());
    p.LastProjectName = readText(kOther, QStringLiteral("Last Project Name"), QString());
    p.LastProjectDirectory = readText(kOther, QStringLiteral("Last Project Directory"), QString());
    p.LastTemplate = readText(kOther, QStringLiteral("Last Template"), QString());
    p.SkipIntro = readFlag(kOther, QStringLiteral("Skip Introduction"), false);
    p.ExtendLine = readFlag(kOther, QStringLiteral("ExtendLine"), true);
    p.BackgroundColor = readColor(kOther, QStringLiteral("Background Color"), kDefaultBackground);
    p.IncludeSplitSieve = readFlag(kOther, QStringLiteral("Include Split Sieve"), true);
    return p;
}

// Uses exactly the group and key pairs StoredPreferences reads, since a key written under another
// group would never be found.
void StorePreferences(const TPreferences& p) {
    settings::writeString(kDirectories, QStringLiteral("Database"), p.DatabaseDir);
    settings::writeString(kDirectories, QStringLiteral("Default"), p.DefaultDir);
    settings::writeString(kOther, QStringLiteral("Last Project"), p.LastProject);
    settings::writeString(kOther, QStringLiteral("Last Project Name"), p.LastProjectName);
    settings::writeString(kOther, QStringLiteral("Last Project Directory"), p.LastProjectDirectory);
    settings::writeString(kOther, QStringLiteral("Last Template"), p.LastTemplate);
    settings::writeString(kOther, QStringLiteral("Skip Introduction"), flagText(p.SkipIntro));
    settings::writeString(kOther, QStringLiteral("ExtendLine"), flagText(p.ExtendLine));
    settings::writeString(kOther, QStringLiteral("Include Split Sieve"),
                          flagText(p.IncludeSplitSieve));
    // Signed, as the colour value has always been written.
    settings::writeString(kOther, QStringLiteral("Background Color"),
                          QString::number(static_cast<int32_t>(p.BackgroundColor)));
    settings::sync();
}
