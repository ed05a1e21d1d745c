#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the system holds them: days since 1899-12-30 as a double, the
// fraction being the time of day.
namespace dates {

double fromDate(const QDate& date);
double fromDateTime(const QDateTime& dateTime);
QDate toDate(double days);
QDateTime toDateTime(double days);

// Today with no time part.
double today();

// Short date text in the regional order with a four-digit year ("12/31/2026"
// in the C locale's month/day/year order).
QString dateToText(double days);
// Date and time text: the short date, and the time when there is one.
QString dateTimeToText(double days);

// Reads a date written by dateToText or dateTimeToText, or an ISO date;
// false when the text is no date.
bool tryTextToDate(const QString& text, double& days);

} // namespace dates
