#include <gtest/gtest.h>
#include <QCoreApplication>

TEST(Start, ApplicationExists) {
    EXPECT_EQ(QCoreApplication::applicationName(), "Velastra");
}
