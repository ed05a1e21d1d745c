#pragma once

#include <QString>
#include <QStringList>

// Preferences storage: QSettings of organisation "Morvane" and application
// "Velastra" in the native format; the system's key paths are groups and
// every value is a string.
namespace settings {

QString readString(const QString& group, const QString& key, const QString& def);
void writeString(const QString& group, const QString& key, const QString& value);
bool valueExists(const QString& group, const QString& key);
QStringList keys(const QString& group);
void removeGroup(const QString& group);
// Writes pending changes now.
void sync();

} // namespace settings
