#include "records/UserHydrometers.h"
#include "tests/CoreSupport.h"

#include <gtest/gtest.h>

namespace {

SUserDefHydro hydrometer(const QString& name, int32_t indx = 153, double factorA = 195.15) {
    SUserDefHydro h;
    h.Name = name;
    h.Indx = indx;
    h.FactorA = factorA;
    return h;
}

QStringList namesAndNumbers(const THydrometerClass& list) {
    QStringList out;
    for (const SUserDefHydro& e : list.Entries)
        out << QString("%1 %2").arg(e.Name).arg(e.Indx);
    return out;
}

TEST(UserHydrometers, NumbersStartAt153AndFollowTheLargest) {
    THydrometerClass list;
    EXPECT_EQ(list.NextIndex(), 153);
    list.AddOrUpdate(hydrometer("A", 0));
    list.AddOrUpdate(hydrometer("B", 0));
    EXPECT_EQ(namesAndNumbers(list), QStringList({"A 153", "B 154"}));
    list.Entries[1].Indx = 155;
    EXPECT_EQ(list.NextIndex(), 156);
    // A number given to a hydrometer since deleted is not given again.
    list.LargestIndx = 160;
    EXPECT_EQ(list.NextIndex(), 161);
    list.LargestIndx = 155;
    EXPECT_EQ(list.NextIndex(), 156);
    // An existing name keeps its number and takes the new values.
    list.ClearFlags();
    list.AddOrUpdate(hydrometer("A", 0, 180));
    EXPECT_EQ(list[0].Indx, 153);
    EXPECT_EQ(list[0].FactorA, 180);
    EXPECT_TRUE(list[0].Present);
    EXPECT_FALSE(list[1].Present);
    list.Purge();
    EXPECT_EQ(namesAndNumbers(list), QStringList({"A 153"}));
    // Names are matched exactly.
    EXPECT_EQ(list.FindByName("A"), 0);
    EXPECT_EQ(list.FindByName("a"), THydrometerClass::NotFound);
    EXPECT_EQ(list.FindByName("A "), THydrometerClass::NotFound);
}

// An existing name takes every value given, and keeps its number and place;
// the entry beside it is left alone.
TEST(UserHydrometers, AnExistingNameTakesEveryValue) {
    THydrometerClass list;
    list.AddOrUpdate(hydrometer("A", 0));
    list.AddOrUpdate(hydrometer("B", 0));
    list.ClearFlags();
    SUserDefHydro changed = hydrometer("B", 999, 181.5);
    changed.FactorB = -2.25;
    changed.Cm = 0.75;
    changed.Ro = 1.125;
    list.AddOrUpdate(changed);
    ASSERT_EQ(list.Count(), 2);
    const SUserDefHydro& b = list[1];
    EXPECT_EQ(b.Name, "B");
    EXPECT_EQ(b.Indx, 154);
    EXPECT_EQ(b.FactorA, 181.5);
    EXPECT_EQ(b.FactorB, -2.25);
    EXPECT_EQ(b.Cm, 0.75);
    EXPECT_EQ(b.Ro, 1.125);
    EXPECT_TRUE(b.Present);
    const SUserDefHydro defaults;
    EXPECT_EQ(list[0].FactorA, defaults.FactorA);
    EXPECT_EQ(list[0].FactorB, defaults.FactorB);
    EXPECT_EQ(list[0].Cm, defaults.Cm);
    EXPECT_EQ(list[0].Ro, defaults.Ro);
    EXPECT_FALSE(list[0].Present);
}

} // namespace
