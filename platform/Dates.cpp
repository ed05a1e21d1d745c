#include "platform/Dates.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace dates {

namespace {

const QDate& epoch() {
    static const QDate d(1899, 12, 30);
    return d;
}

// The regional short date order with the year widened to four digits.
QString shortDateFormat() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy"))) f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

} // namespace

double fromDate(const QDate& date) {
    return date.isValid() ? static_cast<double>(epoch().daysTo(date)) : 0.0;
}

double fromDateTime(const QDateTime& dateTime) {
    // Before the epoch the days count back but the time of day still runs
    // forward from midnight: 1899-12-29 06:00 is -1.25.
    const double day = fromDate(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return day < 0 ? day - time : day + time;
}

QDate toDate(double days) {
    if (!std::isfinite(days)) return epoch();
    return epoch().addDays(static_cast<qint64>(std::trunc(days)));
}

QDateTime toDateTime(double days) {
    if (!std::isfinite(days)) return QDateTime(epoch(), QTime(0, 0));
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    // A time that rounds to 24:00 is the next day's midnight.
    const qint64 ms = std::llround(frac * 86400000.0);
    return QDateTime(toDate(days), QTime(0, 0)).addMSecs(ms);
}

double today() {
    return fromDate(QDate::currentDate());
}

QString dateToText(double days) {
    return QLocale().toString(toDate(days), shortDateFormat());
}

QString dateTimeToText(double days) {
    // The date of the time shown: one rounded up to midnight is the next day's.
    const QDateTime dt = toDateTime(days);
    const QString date = QLocale().toString(dt.date(), shortDateFormat());
    if (dt.time() == QTime(0, 0)) return date;
    return date + ' ' + QLocale().toString(dt.time(), QLatin1String("HH:mm:ss"));
}

bool tryTextToDate(const QString& text, double& days) {
    const QString t = text.trimmed();
    const QLocale loc;
    const QStringList dateFormats = {shortDateFormat(), loc.dateFormat(QLocale::ShortFormat),
                                     QStringLiteral("yyyy-MM-dd")};
    for (const QString& f : dateFormats) {
        const QDate d = loc.toDate(t, f);
        if (d.isValid()) {
            days = fromDate(d);
            return true;
        }
        for (const char* tf : {"HH:mm:ss", "H:mm:ss", "HH:mm"}) {
            const QDateTime dt = loc.toDateTime(t, f + ' ' + QLatin1String(tf));
            if (dt.isValid()) {
                days = fromDateTime(dt);
                return true;
            }
        }
    }
    return false;
}

} // namespace dates
