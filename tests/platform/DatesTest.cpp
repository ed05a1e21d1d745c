/*
 * Checks the day-count form of dates: whole days since 1899-12-30, with the time of day as the
 * fraction. Text is written in the default locale with a four-digit year and reads back to the
 * same value.
 */
#include "platform/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(Dates, DayCountsSince1899) {
    EXPECT_EQ(dates::fromDate(QDate(1899, 12, 30)), 0);
    // 1899-12-30 is day 0, so 1900-01-01, two days later, is day 2.
    EXPECT_EQ(dates::fromDate(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(dates::fromDate(QDate(2026, 12, 12)), 46368);
    // The fraction .75 is three quarters of a day, so 18:00.
    EXPECT_EQ(dates::toDate(46368.75), QDate(2026, 12, 12));
    EXPECT_EQ(dates::toDateTime(46368.75).time(), QTime(18, 0));
    EXPECT_DOUBLE_EQ(dates::fromDateTime(QDateTime(QDate(2026, 12, 12), QTime(6, 0))), 46368.25);
}

TEST(Dates, TextRoundTripWithFourDigitYears) {
    for (const QLocale& loc : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(loc);
        const QString text = dates::dateToText(46368);
        EXPECT_TRUE(text.contains("2026")) << text.toStdString();
        double back = 0;
        ASSERT_TRUE(dates::tryTextToDate(text, back)) << text.toStdString();
        EXPECT_EQ(back, 46368);
        ASSERT_TRUE(dates::tryTextToDate(dates::dateTimeToText(46368.5), back));
        EXPECT_DOUBLE_EQ(back, 46368.5);
    }
    QLocale::setDefault(QLocale::c());
    double d = 0;
    EXPECT_FALSE(dates::tryTextToDate("not a date", d));
    EXPECT_TRUE(dates::tryTextToDate("2026-12-12", d));
}
