// The rows of one grading specification read from the program database, and
// the envelope they draw.
#include "records/SpecificationRows.h"
#include "platform/Dataset.h"
#include "tests/CoreSupport.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace {

class SpecificationRows : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dir = testing_support::freshDir(QStringLiteral("specrows"));
        db.SetDatabaseName(
            testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
        // Without the index on (SpecID, SieveIndex) the rows come in the order
        // the query gives them, not the index's.
        db.Execute(QStringLiteral("DROP INDEX SpecDataSpecID"));
        // Stored out of size order, beside the shipped specifications; a NULL
        // limit reads as 0.
        const struct {
            const char* label;
            double size;
            QVariant lower, upper;
        } rows[] = {
            {"No. 200", 0.075, 0, 0}, {"No. 4", 4.75, 60, 90},         {"1 in", 25, 100, 100},
            {"No. 40", 0.425, 0, 30}, {"No. 10", 2.0, QVariant(), 70},
        };
        for (const auto& r : rows)
            db.Execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, "
                                      "SieveIndex, SieveSize, LowerLimit, UpperLimit) VALUES "
                                      "(3, 'MIX', :label, :index, :size, :lower, :upper)"),
                       {{QStringLiteral("label"), QString::fromLatin1(r.label)},
                        {QStringLiteral("index"), -r.size},
                        {QStringLiteral("size"), r.size},
                        {QStringLiteral("lower"), r.lower},
                        {QStringLiteral("upper"), r.upper}});
    }

    TDatabase db;
};

TEST_F(SpecificationRows, ComeBySieveIndexWhateverTheStoredOrder) {
    const QList<TSpecData> expected = {
        {25, 100, 100, "1 in"},   {4.75, 60, 90, "No. 4"},  {2.0, 0, 70, "No. 10"},
        {0.425, 0, 30, "No. 40"}, {0.075, 0, 0, "No. 200"},
    };
    EXPECT_EQ(ReadSpecRows(&db, QStringLiteral("MIX")), expected);
    // The SpecID as the database compares it: letters without case.
    EXPECT_EQ(ReadSpecRows(&db, QStringLiteral("mix")), expected);
    EXPECT_TRUE(ReadSpecRows(&db, QStringLiteral("NONE")).isEmpty());
    EXPECT_THROW(ReadSpecRows(nullptr, QStringLiteral("MIX")), EDatabaseEngineError);
}

TEST_F(SpecificationRows, EnvelopeHasBothPointsOfEachRowWithALimitAboveZero) {
    const TEnvelope envelope = SpecEnvelope(ReadSpecRows(&db, QStringLiteral("MIX")));
    EXPECT_EQ(envelope.Lower, (QList<TEnvelopePoint>{{25, 100}, {4.75, 60}, {2.0, 0}, {0.425, 0}}));
    EXPECT_EQ(envelope.Upper,
              (QList<TEnvelopePoint>{{25, 100}, {4.75, 90}, {2.0, 70}, {0.425, 30}}));
    // Limits of 0 and below give no point.
    EXPECT_EQ(SpecEnvelope({{1, 0, -1, "x"}}), TEnvelope{});
}

} // namespace
