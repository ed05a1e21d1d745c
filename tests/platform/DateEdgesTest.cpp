#include "platform/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Before 1899-12-30 the whole days count back and the fraction is the time
// of day forward from that day's midnight: -1.25 is 1899-12-29 06:00.
TEST(DateEdges, NegativeFractionalDays) {
    const struct {
        double days;
        QDateTime when;
    } cases[] = {
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-1.0, QDateTime(QDate(1899, 12, 29), QTime(0, 0))},
        {-700.75, QDateTime(QDate(1898, 1, 29), QTime(18, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dates::toDateTime(c.days), c.when) << c.days;
        EXPECT_DOUBLE_EQ(dates::fromDateTime(c.when), c.days) << c.days;
    }
}

// A time that rounds to midnight belongs to the next day, in the date and in
// its text; an exact midnight shows no time.
TEST(DateEdges, MidnightTimes) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(dates::dateTimeToText(46368), dates::dateToText(46368));
    const double lastInstant = 46368 + 0.9999999999; // 23:59:59.99999
    EXPECT_EQ(dates::toDateTime(lastInstant), QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    EXPECT_EQ(dates::dateTimeToText(lastInstant), dates::dateToText(46369));
    EXPECT_EQ(dates::dateTimeToText(46368.5), dates::dateToText(46368) + " 12:00:00");
}

} // namespace
