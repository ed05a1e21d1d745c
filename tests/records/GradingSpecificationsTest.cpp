// The grading specifications read from the program database: the rows of
// one and the envelope they draw; and each reading against the callers' own
// readers it took the place of (the editor's list, the data sheet's
// specification, Graph Options' list), text for text, over the shipped
// specifications and generated ones.
#include "records/GradingSpecifications.h"
#include "platform/Dataset.h"
#include "tests/CoreSupport.h"

#include <QVariant>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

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
    TSpecification spec;
    EXPECT_THROW(ReadSpecification(nullptr, QStringLiteral("MIX"), spec), EDatabaseEngineError);
    EXPECT_THROW(ListSpecifications(nullptr), EDatabaseEngineError);
}

TEST_F(SpecificationRows, EnvelopeHasBothPointsOfEachRowWithALimitAboveZero) {
    const TEnvelope envelope = SpecEnvelope(ReadSpecRows(&db, QStringLiteral("MIX")));
    EXPECT_EQ(envelope.Lower, (QList<TEnvelopePoint>{{25, 100}, {4.75, 60}, {2.0, 0}, {0.425, 0}}));
    EXPECT_EQ(envelope.Upper,
              (QList<TEnvelopePoint>{{25, 100}, {4.75, 90}, {2.0, 70}, {0.425, 30}}));
    // Limits of 0 and below give no point.
    EXPECT_EQ(SpecEnvelope({{1, 0, -1, "x"}}), TEnvelope{});
}

// ---------------------------------------------------------------- the readers before

// The readers of table Specs as each caller had them, with its own SQL; the
// records module now reads for all of them and must give what they gave.
namespace before {

void readRow(TDataset& specs, TSpecification& spec) {
    spec.Index = specs.FieldByName(QStringLiteral("Index")).AsInteger();
    spec.SpecID = specs.FieldByName(QStringLiteral("SpecID")).AsString();
    spec.SpecName = specs.FieldByName(QStringLiteral("SpecName")).AsString();
    spec.Agency = specs.FieldByName(QStringLiteral("Agency")).AsString();
    spec.Description = specs.FieldByName(QStringLiteral("Description")).AsString();
}

// The specification editor's load: every row, each with its rows.
QList<TSpecification> editorList(TDatabase* db) {
    TDataset specs(db);
    specs.SetSQL(QStringLiteral("SELECT * FROM Specs;"));
    specs.Open();
    QList<TSpecification> list;
    for (specs.First(); !specs.Eof(); specs.Next()) {
        TSpecification spec;
        readRow(specs, spec);
        spec.SpecRows = ReadSpecRows(db, spec.SpecID);
        list << spec;
    }
    return list;
}

// The data sheet's specification: the first row of its SpecId; what was read
// stays when an error stops the read.
TSpecification dataSheet(TDatabase* db, const QString& specId) {
    TSpecification spec;
    TDataset specs(db);
    specs.SetSQL(QStringLiteral("SELECT * FROM Specs\nWHERE SpecId = :SpecIDParam;"));
    try {
        specs.ParamByName(QStringLiteral("SpecIDParam")).SetAsString(specId);
        specs.Open();
        if (specs.RecordCount() == 0) throw EDatabaseError(QStringLiteral("none"));
        specs.First();
        readRow(specs, spec);
        spec.SpecRows = ReadSpecRows(db, specId);
    } catch (const std::exception&) {
    }
    return spec;
}

// Graph Options' list: the table opened whole, identifiers and names trimmed.
QStringList graphOptions(TDatabase* db) {
    TDataset specs(db);
    specs.SetTableName(QStringLiteral("Specs"));
    specs.Open();
    QStringList list;
    for (specs.First(); !specs.Eof(); specs.Next())
        list << specs.FieldByName(QStringLiteral("SpecID")).AsString().trimmed() + '|' +
                    specs.FieldByName(QStringLiteral("SpecName")).AsString().trimmed();
    return list;
}

} // namespace before

QString text(const TSpecification& s) {
    QString out = QStringLiteral("%1|%2|%3|%4|%5\n")
                      .arg(s.Index)
                      .arg(s.SpecID, s.SpecName, s.Agency, s.Description);
    for (const TSpecData& r : s.SpecRows)
        out += QStringLiteral("  %1|%2|%3|%4\n")
                   .arg(r.SieveLabel)
                   .arg(r.SieveSize, 0, 'g', 17)
                   .arg(r.LowerLimit, 0, 'g', 17)
                   .arg(r.UpperLimit, 0, 'g', 17);
    return out;
}

QString text(const QList<TSpecification>& list) {
    QString out;
    for (const TSpecification& s : list)
        out += text(s);
    return out;
}

QVariant orNull(bool null, const QVariant& v) {
    return null ? QVariant() : v;
}

class GradingSpecifications : public ::testing::Test {
protected:
    // The shipped program database with specifications and rows from a
    // fixed seed beside its own: keys from a small pool in either case and
    // with blanks, names that repeat, NULLs in every column, SieveIndex that
    // does not always follow the size, and rows of keys no specification has.
    void generate(unsigned seed) {
        db.Close();
        db.SetDatabaseName(testing_support::copyShippedDatabase(
            QStringLiteral("velastra.mdb"), testing_support::freshDir(QStringLiteral("specs"))));
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return static_cast<int>(rng() % unsigned(n)); };
        const QStringList keys = {"C33-FA", "G1", "g1", "Sand", "SAND", " S2", "S2 ", "", "X"};
        const QStringList names = {
            "Gravel", "gravel", "Sand", " Sand", "Base course", "", "ASTM C33 Fine Aggregate"};
        const double sizes[] = {75, 37.5, 9.5, 4.75, 2, 0.425, 0.075, 0.0001};
        db.StartTransaction();
        for (int k = 0; k < 30; ++k) {
            const QString key = keys[pick(keys.size())];
            db.Execute(QStringLiteral("INSERT INTO Specs (\"Index\", SpecID, SpecName, Agency, "
                                      "Description) VALUES (:i, :id, :name, :agency, :d)"),
                       {{"i", orNull(pick(5) == 0, pick(9) + 1)},
                        {"id", orNull(pick(12) == 0, key)},
                        {"name", orNull(pick(12) == 0, names[pick(names.size())])},
                        {"agency", orNull(pick(3) == 0, QStringLiteral("Agency %1").arg(k))},
                        {"d", orNull(pick(3) == 0, QStringLiteral("Line 1\nLine %1").arg(k))}});
            for (int r = pick(7); r > 0; --r) {
                const double size = sizes[pick(8)];
                QString rowKey = pick(2) ? key.toLower() : key.toUpper();
                if (pick(8) == 0) rowKey = QStringLiteral("ORPHAN");
                db.Execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, "
                                          "SieveIndex, SieveSize, LowerLimit, UpperLimit) "
                                          "VALUES (:si, :id, :label, :index, :size, :lo, :up)"),
                           {{"si", k + 3},
                            {"id", rowKey},
                            {"label", orNull(pick(10) == 0, QStringLiteral(" No. %1").arg(r))},
                            {"index", pick(6) == 0 ? QVariant(double(pick(50))) : -size},
                            {"size", orNull(pick(15) == 0, size)},
                            {"lo", orNull(pick(10) == 0, double(pick(4) * 10 - 5))},
                            {"up", orNull(pick(10) == 0, double(pick(4) * 30))}});
            }
        }
        db.Commit();
    }

    TDatabase db;
};

const unsigned kSeeds[] = {0, 1, 7, 42, 1234};

TEST_F(GradingSpecifications, ReadAsEachCallerReadThemBefore) {
    for (const unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        generate(seed);

        QList<qint64> rowIds;
        EXPECT_EQ(text(ReadSpecifications(&db, &rowIds)), text(before::editorList(&db)));
        EXPECT_EQ(rowIds.size(), before::editorList(&db).size());
        QStringList listed;
        for (const TSpecification& s : ListSpecifications(&db)) {
            EXPECT_TRUE(s.SpecRows.isEmpty());
            listed << s.SpecID.trimmed() + '|' + s.SpecName.trimmed();
        }
        EXPECT_EQ(listed, before::graphOptions(&db));

        // Every stored key, in other cases too, and keys no specification has.
        QStringList keys = {"", "none", " C33-FA", "c33-fa"};
        for (const TSpecification& s : ListSpecifications(&db))
            keys << s.SpecID << s.SpecID.toLower() << s.SpecID.toUpper();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            TSpecification read;
            read.Agency = QStringLiteral("kept");
            if (ReadSpecification(&db, key, read)) {
                EXPECT_EQ(text(read), text(before::dataSheet(&db, key)));
            } else {
                EXPECT_EQ(read.Agency, "kept"); // left alone
                EXPECT_EQ(text(before::dataSheet(&db, key)), text(TSpecification{}));
            }
        }
    }
}

} // namespace
