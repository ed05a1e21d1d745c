/*
 * Checks the plain value types behind a sieve analysis and a template: copies of TSieve own their
 * rows, SieveRowPlotted decides plotting from the check code and the weights, and TTemplate starts
 * empty, clamps its counts and compares by value.
 */
#include "records/SieveRecord.h"
#include "records/Template.h"

#include <gtest/gtest.h>

TEST(SieveRecord, CopiesAreDeep) {
    TSieve source;
    source.BoreholeNumber = "BH-1";
    source.SieveRows.append({kSievePlotted, 4.75, "No. 4", 10, 10});
    source.HydrometerRows.append({2, 33, 20, "0.0318"});
    source.Results[0].append({4.75, 98.5});
    TSieve copy = source;
    copy.SieveRows[0].WeightRetained = 99;
    copy.HydrometerRows[0].Reading = 1;
    copy.Results[0][0].PercentPassing = 1;
    copy.BoreholeNumber = "BH-2";
    EXPECT_EQ(source.SieveRows[0].WeightRetained, 10);
    EXPECT_EQ(source.HydrometerRows[0].Reading, 33);
    EXPECT_EQ(source.Results[0][0].PercentPassing, 98.5);
    EXPECT_EQ(source.BoreholeNumber, QString("BH-1"));
}

// Code 0 plots only when a weight is nonzero, 99 plots with no weight, and 150 does not plot even
// with both weights set.
TEST(SieveRecord, PlotMarkByCodeOrWeight) {
    struct Case {
        int32_t code;
        double retained, cumulative;
        bool plotted;
    } cases[] = {
        {0, 0, 0, false}, {0, 0.5, 0, true},  {0, 0, 3, true},
        {99, 0, 0, true}, {150, 5, 5, false}, {7, 1, 0, true},
    };
    for (const Case& c : cases) {
        TSieveSizeData row;
        row.Checked = c.code;
        row.WeightRetained = c.retained;
        row.CumulativeWeight = c.cumulative;
        EXPECT_EQ(SieveRowPlotted(row), c.plotted) << c.code << " " << c.retained;
    }
}

TEST(TemplateRecord, StartsEmptyAndCopiesByValue) {
    TTemplate t;
    EXPECT_TRUE(t.Name.isEmpty());
    EXPECT_EQ(t.ClassLocation, 0);
    EXPECT_EQ(t.MinX, 0);
    EXPECT_TRUE(t.ColumnContents[19].isEmpty());
    t.nLimits = 99;
    t.nColumns = -3;
    // nLimits 99 clamps to kMaxLimits, and a negative nColumns clamps to 0.
    EXPECT_EQ(t.LimitCount(), kMaxLimits);
    EXPECT_EQ(t.ColumnCount(), 0);
    TTemplate copy = t;
    copy.HeaderContent[4] = "Text: X";
    copy.LegendFont.setFaceName(QString(40, 'A'));
    EXPECT_TRUE(t.HeaderContent[4].isEmpty());
    // A 40-character face name is cut to 31 characters.
    EXPECT_EQ(copy.LegendFont.lfFaceName.size(), 31);
    EXPECT_FALSE(copy == t);
}
