/*
 * Reads and writes string preferences in one shared QSettings store; each function joins group and
 * key into a slash-separated path, so an empty group means a top-level key.
 */
#include "platform/Settings.h"

#include <QSettings>

namespace settings {

namespace {

QSettings& store() {
    static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvane"),
                       QStringLiteral("Velastra"));
    return s;
}

QString path(const QString& group, const QString& key) {
    return group.isEmpty() ? key : group + '/' + key;
}

} // namespace

QString readString(const QString& group, const QString& key, const QString& def) {
    const QVariant v = store().value(path(group, key));
    // A key that is absent gives def; a stored value comes back converted to text.
    return v.isValid() ? v.toString() : def;
}

void writeString(const QString& group, const QString& key, const QString& value) {
    store().setValue(path(group, key), value);
}

bool valueExists(const QString& group, const QString& key) {
    return store().contains(path(group, key));
}

QStringList keys(const QString& group) {
    QSettings& s = store();
    // beginGroup and endGroup bracket childKeys so the shared store's current group is unchanged
    // for later calls.
    s.beginGroup(group);
    const QStringList k = s.childKeys();
    s.endGroup();
    return k;
}

void removeGroup(const QString& group) {
    store().remove(group);
}

void sync() {
    store().sync();
}

} // namespace settings
