// Two copies of the program on one program database: each save of a
// reference list stores what that copy changed and keeps what the other
// stored meanwhile; an entry both changed is asked about.
#include "records/ProgramState.h"
#include "records/ReferenceTables.h"
#include "records/StoreErrors.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class SharedReferenceLists : public ::testing::Test {
protected:
    void SetUp() override {
        recorder().clear();
        const QString file =
            copyShippedDatabase(QStringLiteral("velastra.mdb"), freshDir(QStringLiteral("shared")));
        for (TWorkspace* w : {&a, &b}) {
            w->VelastraDB.SetDatabaseName(file);
            LoadSieveDefaults(w);
            LoadUserHydrometers(w);
        }
        shipped = a.SieveSizeList;
        shippedTimes = a.HydrometerTimeList;
    }

    // What a third copy starting now would see.
    QStringList storedSizes() {
        TWorkspace c;
        c.VelastraDB.SetDatabaseName(a.VelastraDB.DatabaseName());
        LoadSieveDefaults(&c);
        QStringList out;
        for (const TSieveSizes& s : c.SieveSizeList)
            out << QStringLiteral("%1 %2").arg(s.Label).arg(s.Size);
        return out;
    }
    QList<double> storedTimes() {
        TWorkspace c;
        c.VelastraDB.SetDatabaseName(a.VelastraDB.DatabaseName());
        LoadSieveDefaults(&c);
        QList<double> out;
        for (const TTimes& t : c.HydrometerTimeList)
            out << t.Time;
        return out;
    }
    QStringList storedHydrometers() {
        TWorkspace c;
        c.VelastraDB.SetDatabaseName(a.VelastraDB.DatabaseName());
        LoadUserHydrometers(&c);
        QStringList out;
        for (const SUserDefHydro& h : c.UserHydrometerList.Entries)
            out << QStringLiteral("%1 %2 %3").arg(h.Name).arg(h.Indx).arg(h.FactorA);
        return out;
    }

    // Each copy edits its own lists before it saves.
    void saveSizes(TWorkspace& copy, QList<TSieveSizes> sizes) {
        copy.SieveSizeList = sizes;
        copy.HydrometerTimeList = shippedTimes;
        SaveSieveDefaults(&copy);
    }
    void saveTimes(TWorkspace& copy, QList<TTimes> times) {
        copy.SieveSizeList = shipped;
        copy.HydrometerTimeList = times;
        SaveSieveDefaults(&copy);
    }

    static SUserDefHydro hydrometer(const QString& name, double factorA) {
        SUserDefHydro h;
        h.Name = name;
        h.FactorA = factorA;
        return h;
    }

    TWorkspace a;
    TWorkspace b;
    QList<TSieveSizes> shipped;
    QList<TTimes> shippedTimes;
};

TEST_F(SharedReferenceLists, SieveSizesOfBothCopiesStay) {
    QList<TSieveSizes> withNo8 = shipped;
    withNo8.insert(7, {2.36, QStringLiteral("No. 8")});
    withNo8[8].Label = QStringLiteral("#10"); // a sieve the other copy leaves alone
    saveSizes(b, withNo8);

    QList<TSieveSizes> without3in = shipped;
    without3in.removeFirst();
    without3in[0].Label = QStringLiteral("2 inch");
    saveSizes(a, without3in);

    const QStringList stored = storedSizes();
    EXPECT_TRUE(stored.contains("No. 8 2.36")) << stored.join('|').toStdString();
    EXPECT_FALSE(stored.contains("3 in 75"));
    EXPECT_TRUE(stored.contains("2 inch 50"));
    EXPECT_TRUE(stored.contains("#10 2"));
    EXPECT_EQ(stored.size(), 14);
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(SharedReferenceLists, ReadingTimesOfBothCopiesStay) {
    QList<TTimes> with120 = shippedTimes;
    with120.insert(5, {120});
    saveTimes(b, with120);

    QList<TTimes> without2 = shippedTimes;
    without2.removeFirst();
    saveTimes(a, without2);

    EXPECT_EQ(storedTimes(), (QList<double>{5, 15, 30, 60, 120, 250, 1440}));
}

TEST_F(SharedReferenceLists, HydrometersOfBothCopiesStayWithNumbersOfTheirOwn) {
    b.UserHydrometerList.AddOrUpdate(hydrometer("B-1", 190));
    SaveUserHydrometers(&b);
    a.UserHydrometerList.AddOrUpdate(hydrometer("A-1", 180));
    SaveUserHydrometers(&a);

    // Both took 153 in their own lists; the one stored second moves on.
    EXPECT_EQ(storedHydrometers(), QStringList({"B-1 153 190", "A-1 154 180"}));
    // What the copy holds is what is stored.
    ASSERT_EQ(a.UserHydrometerList.Count(), 2);
    EXPECT_EQ(a.UserHydrometerList[1].Indx, 154);

    // A deletion touches only its own entry.
    b.UserHydrometerList.Entries.removeFirst();
    SaveUserHydrometers(&b);
    EXPECT_EQ(storedHydrometers(), QStringList({"A-1 154 180"}));
}

// Analyses store a hydrometer's number: a number once given is never given to
// another hydrometer, whether the one that had it was deleted in this copy or
// in the other, and in a database made before the largest number was kept.
TEST_F(SharedReferenceLists, AHydrometerNumberIsNeverGivenAgain) {
    a.VelastraDB.Execute(QStringLiteral("DROP TABLE IF EXISTS UserHydrometerNumbers"));
    LoadUserHydrometers(&a);
    a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", 190));
    SaveUserHydrometers(&a);
    a.UserHydrometerList.Clear(); // Lab (153) deleted
    SaveUserHydrometers(&a);
    a.UserHydrometerList.AddOrUpdate(hydrometer("New", 180));
    EXPECT_EQ(a.UserHydrometerList[0].Indx, 154) << "the editor's number";
    SaveUserHydrometers(&a);
    EXPECT_EQ(storedHydrometers(), QStringList({"New 154 180"}));

    // The other copy read the list before any of it: it gives the next
    // number never given, whatever it had read.
    b.UserHydrometerList.AddOrUpdate(hydrometer("Other", 170));
    EXPECT_EQ(b.UserHydrometerList[0].Indx, 153);
    SaveUserHydrometers(&b);
    EXPECT_EQ(storedHydrometers(), QStringList({"New 154 180", "Other 155 170"}));
    EXPECT_EQ(b.UserHydrometerList[0].Indx, 154);
    EXPECT_EQ(b.UserHydrometerList[1].Indx, 155);

    // Deleted in the other copy, 155 is not given again here either.
    b.UserHydrometerList.Entries.removeLast();
    SaveUserHydrometers(&b);
    LoadUserHydrometers(&a);
    a.UserHydrometerList.AddOrUpdate(hydrometer("Third", 160));
    SaveUserHydrometers(&a);
    EXPECT_EQ(storedHydrometers(), QStringList({"New 154 180", "Third 156 160"}));

    // Nor is 156, which the other copy never saw, once it is deleted here.
    a.UserHydrometerList.Entries.removeLast();
    SaveUserHydrometers(&a);
    b.UserHydrometerList.AddOrUpdate(hydrometer("Late", 150));
    SaveUserHydrometers(&b);
    EXPECT_EQ(storedHydrometers(), QStringList({"New 154 180", "Late 157 150"}));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(SharedReferenceLists, AnEntryBothChangedIsAskedAbout) {
    a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", 100));
    SaveUserHydrometers(&a);
    LoadUserHydrometers(&b);

    struct Case {
        const char* what;
        double theirs; // 0: the other copy deletes it
        double mine;   // 0: this copy deletes it
        dlg::Result answer;
        QStringList stored;
        const char* question;
    };
    const Case cases[] = {
        {"both changed, keep mine",
         200,
         300,
         dlg::Result::Yes,
         {"Lab 153 300"},
         "Another user has changed the hydrometer 'Lab' since you opened this list.\nKeep your "
         "version? (No keeps theirs.)"},
        {"both changed, keep theirs", 200, 300, dlg::Result::No, {"Lab 153 200"}, nullptr},
        {"they deleted it, keep mine",
         0,
         300,
         dlg::Result::Yes,
         {"Lab 153 300"},
         "Another user has deleted the hydrometer 'Lab' since you opened this list.\nKeep your "
         "version of it? (No leaves it deleted.)"},
        {"they deleted it, leave it", 0, 300, dlg::Result::No, {}, nullptr},
        {"I deleted it, delete", 200, 0, dlg::Result::Yes, {}, nullptr},
        {"I deleted it, keep theirs",
         200,
         0,
         dlg::Result::No,
         {"Lab 153 200"},
         "Another user has changed the hydrometer 'Lab' since you opened this list.\nDelete it "
         "all the same? (No keeps their version.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies start from "Lab 153 100", in a database that has given
        // no number yet.
        a.VelastraDB.Execute(QStringLiteral("DROP TABLE IF EXISTS UserHydrometerNumbers"));
        a.VelastraDB.Execute(QStringLiteral("DELETE FROM UserHydrometers"));
        LoadUserHydrometers(&a);
        a.UserHydrometerList.Entries = {hydrometer("Lab", 100)};
        SaveUserHydrometers(&a);
        LoadUserHydrometers(&a);
        LoadUserHydrometers(&b);

        if (c.theirs == 0)
            b.UserHydrometerList.Clear();
        else
            b.UserHydrometerList.AddOrUpdate(hydrometer("Lab", c.theirs));
        SaveUserHydrometers(&b);

        recorder().clear();
        recorder().messageAnswers.push_back(c.answer);
        // The other copy is not kept waiting while the user decides.
        recorder().onMessage = [this](const dlg::MessageRequest&) {
            EXPECT_FALSE(a.VelastraDB.InTransaction());
        };
        if (c.mine == 0)
            a.UserHydrometerList.Clear();
        else
            a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", c.mine));
        SaveUserHydrometers(&a);
        EXPECT_EQ(storedHydrometers(), c.stored);
        ASSERT_EQ(recorder().messages.size(), 1u);
        if (c.question) {
            EXPECT_EQ(recorder().messages[0].text, c.question);
        }
        EXPECT_EQ(recorder().messages[0].buttons, dlg::Yes | dlg::No);
        EXPECT_EQ(a.UserHydrometerList.Count(), c.stored.size());
    }
    recorder().onMessage = nullptr;
}

// While the other copy is part way through a save, the list saves wait for it
// instead of failing.
TEST_F(SharedReferenceLists, ListSavesWaitForAnotherCopysSave) {
    const QString file = a.VelastraDB.DatabaseName();
    {
        SavingProcess other(file, QStringLiteral("INSERT INTO Templates (Name) VALUES ('B')"),
                            1000);
        QList<TSieveSizes> withNo8 = shipped;
        withNo8.insert(7, {2.36, QStringLiteral("No. 8")});
        saveSizes(a, withNo8);
        EXPECT_TRUE(other.finish());
    }
    EXPECT_TRUE(storedSizes().contains("No. 8 2.36"));
    {
        SavingProcess other(file, QStringLiteral("INSERT INTO Templates (Name) VALUES ('C')"),
                            1000);
        a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", 190));
        SaveUserHydrometers(&a);
        EXPECT_TRUE(other.finish());
    }
    EXPECT_EQ(storedHydrometers(), QStringList({"Lab 153 190"}));
    EXPECT_TRUE(recorder().messages.empty());
}

// An older or hand-edited database holds two entries of one name (two "Lab"
// hydrometers, two sieves of one size): a save changes only the entries its
// editor changed, and leaves the pair as it is.
TEST_F(SharedReferenceLists, EntriesStoredTwiceStayAsTheyAre) {
    OtherConnection hand(a.VelastraDB.DatabaseName());
    hand.exec("INSERT INTO UserHydrometers (Name, Indx, FactorA, FactorB, Cm, Ro) VALUES "
              "('Lab', 153, 190, -3, 0.5, 1), ('Lab', 154, 180, -3, 0.5, 1)");
    hand.exec("INSERT INTO Sizes (Label, Size, SizeIndex) VALUES ('#4', 4.75, -4.75)");
    LoadUserHydrometers(&a);
    LoadUserHydrometers(&b);
    LoadSieveDefaults(&a);
    ASSERT_EQ(a.SieveSizeList.size(), shipped.size() + 1);
    const QVariant sizesBefore =
        hand.value("SELECT group_concat(rowid || Label || Size, '|') FROM Sizes");

    a.UserHydrometerList.AddOrUpdate(hydrometer("New", 170));
    SaveUserHydrometers(&a);
    EXPECT_EQ(storedHydrometers(), QStringList({"Lab 153 190", "Lab 154 180", "New 155 170"}));

    // The other copy deletes the first Lab, then changes the second.
    b.UserHydrometerList.Entries.removeFirst();
    SaveUserHydrometers(&b);
    EXPECT_EQ(storedHydrometers(), QStringList({"Lab 154 180", "New 155 170"}));
    b.UserHydrometerList[0].FactorA = 185;
    SaveUserHydrometers(&b);
    EXPECT_EQ(storedHydrometers(), QStringList({"Lab 154 185", "New 155 170"}));

    // A reading-time save stores the sieves too: they were not touched.
    QList<TTimes> times = a.HydrometerTimeList;
    times.append(TTimes{2880});
    a.HydrometerTimeList = times;
    SaveSieveDefaults(&a);
    EXPECT_EQ(hand.value("SELECT group_concat(rowid || Label || Size, '|') FROM Sizes"),
              sizesBefore);
    EXPECT_TRUE(recorder().messages.empty());
}

// The same change in both copies, and a change of an entry the other copy did
// not touch, ask nothing.
TEST_F(SharedReferenceLists, TheSameChangeTwiceAsksNothing) {
    QList<TSieveSizes> renamed = shipped;
    renamed[6].Label = QStringLiteral("#4");
    saveSizes(b, renamed);
    renamed[7].Label = QStringLiteral("#10");
    saveSizes(a, renamed);
    EXPECT_TRUE(recorder().messages.empty());
    const QStringList stored = storedSizes();
    EXPECT_TRUE(stored.contains("#4 4.75"));
    EXPECT_TRUE(stored.contains("#10 2"));
}

// Another copy killed in the middle of a save (its write lock held, changed
// pages already in the file, its journal left hot): the next list save of this
// copy rolls that save back, as any open of the file does, and stores, with no
// word of damage; each list in turn, so every later save stores too.
TEST_F(SharedReferenceLists, ASaveOfACopyThatDiedIsRolledBackNotTakenForDamage) {
    const QString file = a.VelastraDB.DatabaseName();
    QList<TSieveSizes> withNo8 = shipped;
    withNo8.insert(7, {2.36, QStringLiteral("No. 8")});
    QList<TTimes> with120 = shippedTimes;
    with120.insert(5, {120});
    const struct {
        const char* list;
        std::function<void()> save;
        std::function<bool()> stored;
    } cases[] = {
        {"sieve sizes", [&] { saveSizes(a, withNo8); },
         [&] { return storedSizes().contains("No. 8 2.36"); }},
        {"reading times", [&] { saveTimes(a, with120); },
         [&] { return storedTimes().contains(120); }},
        {"user hydrometers",
         [&] {
             a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", 190));
             SaveUserHydrometers(&a);
         },
         [&] { return storedHydrometers() == QStringList({"Lab 153 190"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        {
            SavingProcess dying(file,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                               "i + 1 FROM n WHERE i < 3000) INSERT INTO Sizes "
                                               "(Label, Size, SizeIndex) SELECT 'dying ' || i, "
                                               "i, -i FROM n"),
                                -1, {QStringLiteral("BEGIN IMMEDIATE"), true});
            dying.kill();
        }
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-journal")));
        try {
            c.save();
        } catch (const std::exception& e) {
            ADD_FAILURE() << ErrorSentence(e).toStdString();
        }
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(OtherConnection(file)
                      .value("SELECT COUNT(*) FROM Sizes WHERE Label LIKE 'dying%'")
                      .toInt(),
                  0);
        EXPECT_TRUE(a.VelastraDB.ReadOnlyReason().isEmpty());
        EXPECT_TRUE(recorder().messages.empty());
    }
    EXPECT_EQ(integrityOf(file), "ok");
}

// A copy that keeps even readers out for longer than a save waits: the save
// did not finish in time and says so (not that the database is damaged),
// locks nothing, and the same save stores once that copy is done.
TEST_F(SharedReferenceLists, ALockHeldPastTheWaitIsNotDamage) {
    const QString file = a.VelastraDB.DatabaseName();
    QList<TSieveSizes> withNo8 = shipped;
    withNo8.insert(7, {2.36, QStringLiteral("No. 8")});
    a.VelastraDB.Close();
    a.VelastraDB.SetBusyTimeout(300);
    {
        SavingProcess other(file, QStringLiteral("INSERT INTO Templates (Name) VALUES ('B')"), 6000,
                            {QStringLiteral("BEGIN EXCLUSIVE")});
        try {
            saveSizes(a, withNo8);
            ADD_FAILURE() << "saved while the other copy held the file";
        } catch (const std::exception& e) {
            const QString said = ErrorSentence(e);
            EXPECT_TRUE(said.contains("did not finish in time")) << said.toStdString();
            EXPECT_FALSE(said.contains("damaged")) << said.toStdString();
        }
        EXPECT_TRUE(a.VelastraDB.ReadOnlyReason().isEmpty());
        EXPECT_TRUE(other.finish());
    }
    saveSizes(a, withNo8);
    EXPECT_TRUE(storedSizes().contains("No. 8 2.36"));
}

// Both copies delete the same entry, or add the same one: nothing to ask,
// and the entry is stored once or not at all.
TEST_F(SharedReferenceLists, TheSameDeletionOrAdditionInBothCopiesAsksNothing) {
    for (TWorkspace* copy : {&b, &a}) {
        QList<TSieveSizes> sizes = shipped;
        sizes.removeAt(6);                                // No. 4
        sizes.insert(7, {2.36, QStringLiteral("No. 8")}); // after No. 10
        saveSizes(*copy, sizes);
        copy->UserHydrometerList.AddOrUpdate(hydrometer("Lab", 190));
        SaveUserHydrometers(copy);
    }
    const QStringList stored = storedSizes();
    EXPECT_FALSE(stored.contains("No. 4 4.75")) << stored.join('|').toStdString();
    EXPECT_EQ(stored.count("No. 8 2.36"), 1);
    EXPECT_EQ(stored.size(), shipped.size());
    EXPECT_TRUE(recorder().messages.empty()) << recorder().messageTexts().join('|').toStdString();
}

// After a save a copy knows its lists as stored: an entry it added that the
// other copy deletes afterwards stays deleted at this copy's next save, which
// changes something else.
TEST_F(SharedReferenceLists, WhatACopySavedIsWhatItKnowsStored) {
    QList<TTimes> times = shippedTimes;
    times.append(TTimes{2880});
    QList<TSieveSizes> sizes = shipped;
    sizes.insert(7, {2.36, QStringLiteral("No. 8")});
    a.SieveSizeList = sizes;
    a.HydrometerTimeList = times;
    SaveSieveDefaults(&a);
    a.UserHydrometerList.AddOrUpdate(hydrometer("Lab", 190));
    SaveUserHydrometers(&a);

    // The other copy reads them and deletes what this one added.
    LoadSieveDefaults(&b);
    LoadUserHydrometers(&b);
    b.HydrometerTimeList.removeLast();
    b.SieveSizeList.removeAt(7);
    SaveSieveDefaults(&b);
    b.UserHydrometerList.Clear();
    SaveUserHydrometers(&b);

    // This copy, still showing them, changes something else.
    a.HydrometerTimeList[0].Time = 1;
    a.SieveSizeList[0].Label = QStringLiteral("3 inch");
    SaveSieveDefaults(&a);
    a.UserHydrometerList.AddOrUpdate(hydrometer("Field", 170));
    SaveUserHydrometers(&a);

    EXPECT_EQ(storedTimes(), (QList<double>{1, 5, 15, 30, 60, 250, 1440}));
    const QStringList stored = storedSizes();
    EXPECT_FALSE(stored.contains("No. 8 2.36")) << stored.join('|').toStdString();
    EXPECT_TRUE(stored.contains("3 inch 75"));
    EXPECT_EQ(storedHydrometers(), QStringList({"Field 154 170"}));
    EXPECT_TRUE(recorder().messages.empty());
}

// The fields of a user hydrometer, each changed alone: to a value no other
// field holds, so that a write of the wrong field shows.
struct HydrometerField {
    const char* name;
    void (*change)(SUserDefHydro&);
};
const HydrometerField kHydrometerFields[] = {
    {"Name", [](SUserDefHydro& h) { h.Name += QStringLiteral(" renamed"); }},
    {"FactorA", [](SUserDefHydro& h) { h.FactorA = 181.25; }},
    {"FactorB", [](SUserDefHydro& h) { h.FactorB = -2.75; }},
    {"Cm", [](SUserDefHydro& h) { h.Cm = 0.625; }},
    {"Ro", [](SUserDefHydro& h) { h.Ro = 1.375; }},
};

QString hydrometerText(const SUserDefHydro& h) {
    return QStringLiteral("%1 #%2 A%3 B%4 Cm%5 Ro%6")
        .arg(h.Name)
        .arg(h.Indx)
        .arg(h.FactorA)
        .arg(h.FactorB)
        .arg(h.Cm)
        .arg(h.Ro);
}

class SharedHydrometerFields : public SharedReferenceLists {
protected:
    // Both copies start from "Lab" (153) and "Field" (154) with values of
    // their own.
    void startBoth() {
        a.VelastraDB.Execute(QStringLiteral("DELETE FROM UserHydrometers"));
        a.VelastraDB.Execute(QStringLiteral("DROP TABLE IF EXISTS UserHydrometerNumbers"));
        LoadUserHydrometers(&a);
        SUserDefHydro lab = hydrometer("Lab", 190);
        lab.FactorB = -3.5;
        lab.Cm = 0.25;
        lab.Ro = 1.5;
        SUserDefHydro field = hydrometer("Field", 170);
        field.FactorB = -4;
        field.Cm = 1;
        field.Ro = 0.5;
        a.UserHydrometerList.AddOrUpdate(lab);
        a.UserHydrometerList.AddOrUpdate(field);
        SaveUserHydrometers(&a);
        LoadUserHydrometers(&a);
        LoadUserHydrometers(&b);
        start = a.UserHydrometerList.Entries;
        recorder().clear();
    }
    QStringList storedTexts() {
        TWorkspace c;
        c.VelastraDB.SetDatabaseName(a.VelastraDB.DatabaseName());
        LoadUserHydrometers(&c);
        QStringList out;
        for (const SUserDefHydro& h : c.UserHydrometerList.Entries)
            out << hydrometerText(h);
        return out;
    }
    QList<SUserDefHydro> start;
};

// A field changed in one copy is stored, and a later save of the other copy,
// which did not touch it, keeps it.
TEST_F(SharedHydrometerFields, EachFieldChangedAloneIsStored) {
    for (const HydrometerField& f : kHydrometerFields) {
        SCOPED_TRACE(f.name);
        startBoth();
        QList<SUserDefHydro> want = start;
        f.change(want[1]);
        f.change(a.UserHydrometerList[1]);
        SaveUserHydrometers(&a);
        const QStringList expected = {hydrometerText(want[0]), hydrometerText(want[1])};
        EXPECT_EQ(storedTexts(), expected);
        SaveUserHydrometers(&b);
        EXPECT_EQ(storedTexts(), expected);
        EXPECT_TRUE(recorder().messages.empty());
    }
}

// Two copies change one field each: of two hydrometers, or two fields of one.
// Neither change is lost and nobody is asked.
TEST_F(SharedHydrometerFields, ChangesOfTwoCopiesToDifferentFieldsOrEntriesBothStay) {
    for (const HydrometerField& theirs : kHydrometerFields)
        for (const HydrometerField& mine : kHydrometerFields)
            for (const int mineAt : {0, 1}) {
                // Two fields of one entry, or one field of each.
                if ((mineAt == 0) == (&mine == &theirs)) continue;
                SCOPED_TRACE(QStringLiteral("theirs %1 of Lab, mine %2 of %3")
                                 .arg(theirs.name, mine.name, mineAt == 0 ? "Lab" : "Field")
                                 .toStdString());
                startBoth();
                QList<SUserDefHydro> want = start;
                theirs.change(want[0]);
                mine.change(want[mineAt]);
                theirs.change(b.UserHydrometerList[0]);
                SaveUserHydrometers(&b);
                mine.change(a.UserHydrometerList[mineAt]);
                SaveUserHydrometers(&a);
                const QStringList expected = {hydrometerText(want[0]), hydrometerText(want[1])};
                EXPECT_EQ(storedTexts(), expected);
                EXPECT_TRUE(recorder().messages.empty());
                ASSERT_EQ(a.UserHydrometerList.Count(), 2);
                EXPECT_EQ(hydrometerText(a.UserHydrometerList[0]), expected[0]);
            }
}

// The answer to a conflict holds for the version the user was asked about:
// when the other copy changes the entry again while the question is open, the
// user is asked about the new version.
TEST_F(SharedHydrometerFields, AnAnswerHoldsOnlyForTheVersionAskedAbout) {
    startBoth();
    b.UserHydrometerList[0].FactorA = 200;
    SaveUserHydrometers(&b);

    int asked = 0;
    recorder().onMessage = [&](const dlg::MessageRequest&) {
        if (++asked > 1) return;
        b.UserHydrometerList[0].FactorA = 210; // while the first question is open
        SaveUserHydrometers(&b);
    };
    recorder().messageAnswers = {dlg::Result::Yes, dlg::Result::No};
    a.UserHydrometerList[0].FactorA = 300;
    SaveUserHydrometers(&a);
    recorder().onMessage = nullptr;
    EXPECT_EQ(asked, 2);
    // The second answer (theirs) decides.
    EXPECT_EQ(storedTexts()[0], "Lab #153 A210 B-3.5 Cm0.25 Ro1.5");
    EXPECT_EQ(a.UserHydrometerList[0].FactorA, 210);
}

// Sieves: a label changed alone is stored; a size changed alone moves the
// sieve; changes of two copies to different sieves both stay.
TEST_F(SharedReferenceLists, SieveLabelsAndSizesOfEachCopyStay) {
    const int no4 = 6, no10 = 7;
    ASSERT_EQ(shipped[no4].Label, "No. 4");
    ASSERT_EQ(shipped[no10].Label, "No. 10");
    QList<TSieveSizes> relabelled = shipped;
    relabelled[no4].Label = QStringLiteral("#4");
    saveSizes(b, relabelled);
    QStringList stored = storedSizes();
    EXPECT_TRUE(stored.contains("#4 4.75")) << stored.join('|').toStdString();
    EXPECT_FALSE(stored.contains("No. 4 4.75"));

    QList<TSieveSizes> resized = shipped;
    resized[no10].Size = 2.36;
    saveSizes(a, resized);
    stored = storedSizes();
    EXPECT_TRUE(stored.contains("#4 4.75")) << stored.join('|').toStdString();
    EXPECT_TRUE(stored.contains("No. 10 2.36"));
    EXPECT_FALSE(stored.contains("No. 10 2"));
    EXPECT_EQ(stored.size(), shipped.size());
    EXPECT_TRUE(recorder().messages.empty());
    // Each copy holds what is stored afterwards.
    EXPECT_EQ(a.SieveSizeList[no4].Label, "#4");
    EXPECT_EQ(a.SieveSizeList[no10].Size, 2.36);
}

// A reading time changed in one copy and another changed in the other: both
// stay, each where its copy put it.
TEST_F(SharedReferenceLists, AReadingTimeChangedInEachCopyStays) {
    ASSERT_EQ(shippedTimes.size(), 7);
    QList<TTimes> theirs = shippedTimes;
    theirs[1].Time = 6;
    saveTimes(b, theirs);
    EXPECT_EQ(storedTimes(), (QList<double>{2, 6, 15, 30, 60, 250, 1440}));
    QList<TTimes> mine = shippedTimes;
    mine[5].Time = 240;
    saveTimes(a, mine);
    EXPECT_EQ(storedTimes(), (QList<double>{2, 6, 15, 30, 60, 240, 1440}));
    EXPECT_TRUE(recorder().messages.empty());
}

} // namespace
