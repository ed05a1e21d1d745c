// Grading specifications in the program database: the shipped ones read, a
// list written in one transaction with what a save keeps of it, and a save
// that fails leaving the database as it was.
#include "analysis/Specifications.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <span>

namespace {

using testing_support::recorder;

class Specifications : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::freshDir(QStringLiteral("specs"));
        database = testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir);
        workspace.VelastraDB.SetDatabaseName(database);
    }

    QByteArray bytes() {
        workspace.VelastraDB.Close();
        QFile f(database);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The database file as it was.
    void restore(const QByteArray& was) {
        workspace.VelastraDB.Close();
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(was);
    }

    QString dir;
    QString database;
    TWorkspace workspace;
};

TSpecification spec(const char* id, const char* name, QList<TSpecData> rows = {}) {
    TSpecification s;
    s.SpecID = QLatin1String(id);
    s.SpecName = QLatin1String(name);
    s.SpecRows = rows;
    return s;
}

TEST_F(Specifications, TheShippedOnesLoadWithTheirRowsCoarseToFine) {
    const QList<TSpecification> list = LoadSpecifications(&workspace);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Index, 1);
    EXPECT_EQ(list[0].SpecID, "C33-FA");
    EXPECT_EQ(list[0].Agency, "ASTM International");
    ASSERT_EQ(list[0].SpecRows.size(), 7);
    EXPECT_EQ(list[0].SpecRows.first(), (TSpecData{9.5, 100, 100, "3/8 in"}));
    EXPECT_EQ(list[0].SpecRows.last(), (TSpecData{0.15, 0, 10, "No. 100"}));
    EXPECT_EQ(list[1].SpecID, "C33-57");
}

// The shipped ones deleted and two added: new ones are numbered after the
// stored ones; a specification without ID or name and a row of no size are
// left out; the backup is taken first.
TEST_F(Specifications, ASaveStoresTheChangesOfTheList) {
    const QList<TSpecification> loaded = LoadSpecifications(&workspace);
    const QList<TSpecification> list = {
        spec("B", "Second", {{2.0, 10, 20, "No. 10"}, {0.0001, 1, 2, "Tiny"}}), spec("", "No ID"),
        spec("A", "First", {{4.75, 90, 100, "No. 4"}}),
        spec("C", "", {{4.75, 80, 100, "No. 4"}}), // no name
    };
    EXPECT_EQ(SaveSpecifications(&workspace, loaded, list), TSpecSaveResult::Saved);
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath("velastra.tmp")));
    const QList<TSpecification> stored = LoadSpecifications(&workspace);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].Index, 3);
    EXPECT_EQ(stored[0].SpecID, "B");
    EXPECT_EQ(stored[0].SpecRows, (QList<TSpecData>{{2.0, 10, 20, "No. 10"}}));
    EXPECT_EQ(stored[1].Index, 4);
    EXPECT_EQ(stored[1].SpecName, "First");
}

TEST_F(Specifications, AFailedSaveLeavesTheDatabaseAsItWas) {
    workspace.VelastraDB.Execute(QStringLiteral("CREATE TRIGGER RefuseRows BEFORE INSERT ON "
                                                "SpecData BEGIN SELECT RAISE(ABORT, 'rows "
                                                "refused'); END"));
    const QByteArray before = bytes();
    EXPECT_EQ(SaveSpecifications(&workspace, {}, {spec("A", "First", {{4.75, 90, 100, "No. 4"}})}),
              TSpecSaveResult::Failed);
    EXPECT_EQ(recorder().messageTexts(),
              QStringList({"The specifications could not be saved.\n\nRows refused."}));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(LoadSpecifications(&workspace).size(), 2);
}

// Another copy is part way through a save of its own: this save waits for it
// and then stores, keeping what the other stored.
TEST_F(Specifications, ASaveWaitsForAnotherCopysSave) {
    const QList<TSpecification> loaded = LoadSpecifications(&workspace);
    QList<TSpecification> list = loaded;
    list << spec("NEW", "Added", {{4.75, 90, 100, "No. 4"}});
    {
        testing_support::SavingProcess other(
            database, QStringLiteral("INSERT INTO Templates (Name) VALUES ('Theirs')"), 1000);
        EXPECT_EQ(SaveSpecifications(&workspace, loaded, list), TSpecSaveResult::Saved);
        EXPECT_TRUE(other.finish());
    }
    EXPECT_TRUE(recorder().messages.empty()) << recorder().messageTexts().join('|').toStdString();
    const QList<TSpecification> stored = LoadSpecifications(&workspace);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].SpecID, "NEW");
    testing_support::OtherConnection check(database);
    EXPECT_EQ(check.value("SELECT COUNT(*) FROM Templates WHERE Name = 'Theirs'").toInt(), 1);
}

// Two specifications "DUP" in an older or hand-edited database: a save that
// touched neither leaves both rows as they are; deleting one leaves the other
// with its rows.
TEST_F(Specifications, SpecificationsStoredTwiceStayAsTheyAre) {
    testing_support::OtherConnection hand(database);
    hand.exec("INSERT INTO Specs (\"Index\", SpecID, SpecName, Agency, Description) VALUES "
              "(3, 'DUP', 'First', 'A', ''), (4, 'DUP', 'Second', 'B', '')");
    hand.exec("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, SieveSize, "
              "LowerLimit, UpperLimit) VALUES (3, 'DUP', 'No. 4', -4.75, 4.75, 10, 20), "
              "(4, 'DUP', 'No. 10', -2, 2, 30, 40)");
    const auto specsRows = [&] {
        return hand
            .value("SELECT group_concat(rowid || \"Index\" || SpecID || SpecName || "
                   "IFNULL(Agency, ''), '|') FROM Specs")
            .toString();
    };
    const auto dataRows = [&] {
        return hand
            .value("SELECT group_concat(SpecIndex || SpecID || SieveLabel, '|') FROM "
                   "SpecData WHERE SpecID = 'DUP'")
            .toString();
    };
    const QString specsBefore = specsRows();
    const QString dataBefore = dataRows();

    const QList<TSpecification> loaded = LoadSpecifications(&workspace);
    ASSERT_EQ(loaded.size(), 4);
    QList<TSpecification> list = loaded;
    list << spec("NEW", "Added", {{4.75, 90, 100, "No. 4"}});
    EXPECT_EQ(SaveSpecifications(&workspace, loaded, list), TSpecSaveResult::Saved);
    EXPECT_TRUE(specsRows().startsWith(specsBefore + '|')) << specsRows().toStdString();
    EXPECT_EQ(dataRows(), dataBefore);

    // The second DUP deleted: the first keeps its row and its sieve.
    const QList<TSpecification> again = LoadSpecifications(&workspace);
    list = again;
    list.removeAt(3);
    EXPECT_EQ(SaveSpecifications(&workspace, again, list), TSpecSaveResult::Saved);
    const QList<TSpecification> stored = LoadSpecifications(&workspace);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[2].SpecName, "First");
    EXPECT_EQ(stored[2].SpecRows, (QList<TSpecData>{{4.75, 10, 20, "No. 4"}}));
    EXPECT_EQ(stored[3].SpecID, "NEW");
    EXPECT_TRUE(recorder().messages.empty());
}

// The head and the rows of a specification, each changed alone: C33-FA as
// shipped ("Fine Aggregate", ASTM International, rows 9.5 mm to 0.15 mm).
struct SpecificationEdit {
    const char* what;
    void (*change)(TSpecification&);
};
const SpecificationEdit kSpecificationEdits[] = {
    {"SpecID's case", [](TSpecification& s) { s.SpecID = s.SpecID.toLower(); }},
    {"SpecName", [](TSpecification& s) { s.SpecName = QStringLiteral("Renamed"); }},
    {"Agency", [](TSpecification& s) { s.Agency = QStringLiteral("Agency"); }},
    {"Description", [](TSpecification& s) { s.Description = QStringLiteral("Described"); }},
    {"a row's limit", [](TSpecification& s) { s.SpecRows[1].UpperLimit = 99; }},
    {"a row's label", [](TSpecification& s) { s.SpecRows[2].SieveLabel = QStringLiteral("#8"); }},
    {"a row's size", [](TSpecification& s) { s.SpecRows[0].SieveSize = 10; }},
    {"a row added",
     [](TSpecification& s) {
         s.SpecRows.append({0.1, 0, 5, "No. 140"});
     }},
    {"a row removed", [](TSpecification& s) { s.SpecRows.removeLast(); }},
};

QString specificationText(const TSpecification& s) {
    QString text = QStringLiteral("%1|%2|%3|%4|%5:")
                       .arg(s.Index)
                       .arg(s.SpecID, s.SpecName, s.Agency, s.Description);
    for (const TSpecData& r : s.SpecRows)
        text += QStringLiteral(" %1 %2 %3-%4")
                    .arg(r.SieveLabel)
                    .arg(r.SieveSize)
                    .arg(r.LowerLimit)
                    .arg(r.UpperLimit);
    return text;
}

QStringList specificationTexts(const QList<TSpecification>& list) {
    QStringList out;
    for (const TSpecification& s : list)
        out << specificationText(s);
    return out;
}

// Each part of a specification changed alone in one copy is stored, and the
// other copy's later save, which did not touch it, keeps it.
TEST_F(Specifications, EachPartChangedAloneIsStored) {
    const QList<TSpecification> shipped = LoadSpecifications(&workspace);
    const QByteArray start = bytes();
    for (const SpecificationEdit& e : kSpecificationEdits) {
        SCOPED_TRACE(e.what);
        restore(start);
        QList<TSpecification> mine = shipped;
        e.change(mine[0]);
        ASSERT_EQ(SaveSpecifications(&workspace, shipped, mine), TSpecSaveResult::Saved);
        QList<TSpecification> want = mine;
        want[0] = StoredForm(want[0]);
        EXPECT_EQ(specificationTexts(LoadSpecifications(&workspace)), specificationTexts(want));
        // The other copy, which read the shipped list, saves a change of the other one.
        QList<TSpecification> theirs = shipped;
        theirs[1].Agency = QStringLiteral("Other");
        want[1].Agency = QStringLiteral("Other");
        ASSERT_EQ(SaveSpecifications(&workspace, shipped, theirs), TSpecSaveResult::Saved);
        EXPECT_EQ(specificationTexts(LoadSpecifications(&workspace)), specificationTexts(want));
        EXPECT_TRUE(recorder().messages.empty());
    }
}

// Two copies change one part each of one specification (each text of the
// head, the rows): both changes stay and nobody is asked.
TEST_F(Specifications, PartsChangedInTwoCopiesBothStay) {
    const QList<TSpecification> shipped = LoadSpecifications(&workspace);
    const QByteArray start = bytes();
    const auto parts = std::span(kSpecificationEdits).first(5); // the rows' limit stands for them
    for (const SpecificationEdit& theirs : parts)
        for (const SpecificationEdit& mine : parts) {
            if (&theirs == &mine) continue;
            SCOPED_TRACE(
                QStringLiteral("theirs %1, mine %2").arg(theirs.what, mine.what).toStdString());
            restore(start);
            QList<TSpecification> other = shipped;
            theirs.change(other[0]);
            ASSERT_EQ(SaveSpecifications(&workspace, shipped, other), TSpecSaveResult::Saved);
            QList<TSpecification> list = shipped;
            mine.change(list[0]);
            ASSERT_EQ(SaveSpecifications(&workspace, shipped, list), TSpecSaveResult::Saved);
            QList<TSpecification> want = shipped;
            theirs.change(want[0]);
            mine.change(want[0]);
            want[0] = StoredForm(want[0]);
            EXPECT_EQ(specificationTexts(LoadSpecifications(&workspace)), specificationTexts(want));
            EXPECT_TRUE(recorder().messages.empty());
        }
}

// A specification's key folds the 26 ASCII letters as the database does, and
// nothing beside them: '@', '[', '`' and '{' border the two alphabets, and
// accented letters keep their case in the database.
TEST(SpecKey, FoldsTheAsciiLettersAlone) {
    EXPECT_EQ(SpecKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(SpecKey("abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(SpecKey("@[`{ 09-"), "@[`{ 09-");
    EXPECT_EQ(SpecKey(QString::fromUtf8("\xc3\x89\xc3\xa9")),
              QString::fromUtf8("\xc3\x89\xc3\xa9"));
}

TEST(RoundSize, HalfUpToAThousandth) {
    EXPECT_DOUBLE_EQ(RoundSize(0.0749f), 0.075);
    EXPECT_DOUBLE_EQ(RoundSize(4.7504f), 4.75);
    EXPECT_DOUBLE_EQ(RoundSize(0.0004f), 0.0);
}

} // namespace
