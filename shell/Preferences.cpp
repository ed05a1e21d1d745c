#include "shell/Preferences.h"

#include "platform/Settings.h"
#include "shell/MainForm.h"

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
    const QString t = text.trimmed();
    int start = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
    if (t.size() <= start || t.size() > 20) return std::nullopt;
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

bool readFlag(const QString& group, const QString& key, bool def) {
    if (!settings::valueExists(group, key)) return def;
    const auto v = decimalInteger(settings::readString(group, key, QString()));
    return v ? *v != 0 : def;
}

uint32_t readColor(const QString& group, const QString& key, uint32_t def) {
    if (!settings::valueExists(group, key)) return def;
    const auto v = decimalInteger(settings::readString(group, key, QString()));
    // A 32-bit colour value, written signed or unsigned.
    if (!v || *v < INT32_MIN || *v > UINT32_MAX) return def;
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

void ReadPreferences(TMainForm* form) {
    form->DatabaseDir = readText(kDirectories, QStringLiteral("Database"), DefaultDatabaseDir());
    form->DefaultDir = readText(kDirectories, QStringLiteral("Default"), DefaultDefaultDir());
    form->LastProject = readText(kOther, QStringLiteral("Last Project"), QString());
    form->LastProjectName = readText(kOther, QStringLiteral("Last Project Name"), QString());
    form->LastProjectDirectory =
        readText(kOther, QStringLiteral("Last Project Directory"), QString());
    form->LastTemplate = readText(kOther, QStringLiteral("Last Template"), QString());
    form->SkipIntro = readFlag(kOther, QStringLiteral("Skip Introduction"), false);
    form->ExtendLine = readFlag(kOther, QStringLiteral("ExtendLine"), true);
    form->BackgroundColor =
        readColor(kOther, QStringLiteral("Background Color"), kDefaultBackground);
    form->IncludeSplitSieve = readFlag(kOther, QStringLiteral("Include Split Sieve"), true);
}

void WritePreferences(TMainForm* form) {
    settings::writeString(kDirectories, QStringLiteral("Database"), form->DatabaseDir);
    settings::writeString(kDirectories, QStringLiteral("Default"), form->DefaultDir);
    settings::writeString(kOther, QStringLiteral("Last Project"), form->LastProject);
    settings::writeString(kOther, QStringLiteral("Last Project Name"), form->LastProjectName);
    settings::writeString(kOther, QStringLiteral("Last Project Directory"),
                          form->LastProjectDirectory);
    settings::writeString(kOther, QStringLiteral("Last Template"), form->LastTemplate);
    settings::writeString(kOther, QStringLiteral("Skip Introduction"), flagText(form->SkipIntro));
    settings::writeString(kOther, QStringLiteral("ExtendLine"), flagText(form->ExtendLine));
    settings::writeString(kOther, QStringLiteral("Include Split Sieve"),
                          flagText(form->IncludeSplitSieve));
    // Signed, as the colour value has always been written.
    settings::writeString(kOther, QStringLiteral("Background Color"),
                          QString::number(static_cast<int32_t>(form->BackgroundColor)));
    settings::sync();
}
