#include "forms/NewSieveForm.h"
#include "forms/SelectSieveForm.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidgetSelectionRange>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// More analyses than the lists read at once, stored in an order unlike the
// list's: the windows the list reads apart must fit together.
class LongKeyList : public ::testing::Test {
protected:
    static constexpr int kAnalyses = 700;
    TMainForm main;
    QList<TSieveKey> stored; // in table order

    void SetUp() override {
        main.Workspace->Data.SetDatabaseName(testing_support::copyShippedDatabase(
            "velastrablank.mdb", testing_support::freshDir("long-list")));
        main.Workspace->Data.StartTransaction();
        for (int n = 0; n < kAnalyses; ++n) {
            // Sample numbers repeat and mix case; boreholes run backwards.
            const TSieveKey k{QStringLiteral("BH%1").arg(kAnalyses - n, 4, 10, QChar('0')),
                              (n % 3 ? QStringLiteral("s%1") : QStringLiteral("S%1")).arg(n % 17),
                              QStringLiteral("T1")};
            stored << k;
            for (const char* table : {"Sieves", "SieveTestData"})
                main.Workspace->Data.Execute(
                    QStringLiteral("INSERT INTO %1 (ProjectNumber, BoreholeNumber, "
                                   "SampleNumber, TestNumber) VALUES ('P1', :b, :s, :t)")
                        .arg(QLatin1String(table)),
                    {{"b", k.BoreholeNumber}, {"s", k.SampleNumber}, {"t", k.TestNumber}});
        }
        main.Workspace->Data.Commit();
    }

    // The list's order: sample number without case, then the rest of the key.
    QList<TSieveKey> bySample() const {
        QList<TSieveKey> keys = stored;
        std::stable_sort(keys.begin(), keys.end(), [](const TSieveKey& a, const TSieveKey& b) {
            const int s = a.SampleNumber.compare(b.SampleNumber, Qt::CaseInsensitive);
            if (s != 0) return s < 0;
            return a.BoreholeNumber < b.BoreholeNumber;
        });
        return keys;
    }
};

} // namespace

TEST_F(LongKeyList, SelectionListShowsEveryRowInOrderAndARangeAcrossWindows) {
    TSelectSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    const QList<TSieveKey> expected = bySample();
    ASSERT_EQ(form.SieveList->rowCount(), kAnalyses);
    // From the end backwards, so that no row comes from a window read for
    // its neighbour.
    for (int row = kAnalyses - 1; row >= 0; --row)
        ASSERT_EQ(form.SieveList->Keys()->Key(row), expected[row]) << row;

    form.SieveList->clearSelection();
    form.SieveList->setRangeSelected(QTableWidgetSelectionRange(250, 0, 530, 2), true);
    EXPECT_EQ(SelectedSieves(&form), expected.mid(250, 281));
    form.SieveList->setCurrentCell(530, 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(CurrentSieve(&form), expected[530]);
}

TEST_F(LongKeyList, NewDialogListsTheKeysInTableOrderAndFindsATakenOneAnywhere) {
    TNewSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    ASSERT_EQ(form.SieveList->rowCount(), kAnalyses);
    for (int row : {0, 255, 256, 511, 512, kAnalyses - 1})
        EXPECT_EQ(form.SieveList->Keys()->Key(row), stored[row]) << row;

    const TSieveKey last = stored.last();
    form.BoreholeID->setText(last.BoreholeNumber.toLower());
    form.SampleID->setText(last.SampleNumber);
    form.TestID->setText(last.TestNumber);
    form.OkBtnClick();
    ASSERT_EQ(testing_support::answers().messages.size(), 1u);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

namespace {

// Keys pressed on the list as the window system stamps them, `ms` apart.
void typeStamped(QWidget* list, const QString& text, ulong& clock, ulong ms) {
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, key_input::keyOf(c), Qt::NoModifier, QString(c));
        down.setTimestamp(clock);
        QApplication::sendEvent(list, &down);
        clock += ms;
    }
}

// The first row of `keys` from `from` on, going round, whose text in
// `column` begins with `prefix` without regard to case.
int firstFrom(const QList<TSieveKey>& keys, int column, const QString& prefix, int from) {
    for (int i = 0; i < keys.size(); ++i) {
        const int row = (from + i) % keys.size();
        const TSieveKey& k = keys[row];
        const QString& text = column == 0   ? k.BoreholeNumber
                              : column == 1 ? k.SampleNumber
                                            : k.TestNumber;
        if (text.startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

} // namespace

TEST_F(LongKeyList, TypingInTheSelectionListFindsTheSampleNumberTyped) {
    // Texts a careless query would take for wildcards.
    for (const char* sample : {"A%2", "A_1", "AB1"}) {
        const TSieveKey k{QStringLiteral("BH9"), QString::fromLatin1(sample), QStringLiteral("T1")};
        stored << k;
        main.Workspace->Data.Execute(
            QStringLiteral("INSERT INTO SieveTestData (ProjectNumber, BoreholeNumber, "
                           "SampleNumber, TestNumber) VALUES ('P1', :b, :s, :t)"),
            {{"b", k.BoreholeNumber}, {"s", k.SampleNumber}, {"t", k.TestNumber}});
    }
    // A row without a sample number (a hand-edited database) lists first.
    stored << TSieveKey{QStringLiteral("BH8"), QString(), QStringLiteral("T1")};
    main.Workspace->Data.Execute(
        QStringLiteral("INSERT INTO SieveTestData (ProjectNumber, BoreholeNumber, TestNumber) "
                       "VALUES ('P1', 'BH8', 'T1')"));
    const QList<TSieveKey> listed = bySample();
    struct Case {
        const char* typed;
        int from;     // the current row before typing
        int expected; // -1: the row found by the prefix in the list
        const char* prefix;
    };
    const Case cases[] = {
        {"s1", 0, -1, "s1"},     // a run of keys: one prefix
        {"S16", 0, -1, "s16"},   // capitals alike
        {"s9", 0, -1, "s9"},     // beyond the middle of the list
        {"a_", 0, -1, "a_"},     // "_" is a character, not any character
        {"x", 5, 5, nullptr},    // nothing begins so: the row stays
        {"%", 5, 5, nullptr},    // nor so
        {"s", 20, 21, nullptr},  // a new run looks from the next row on
        {"s1", 699, -1, "s1"},   // from the last rows round to the first match
        {"sss", 40, 43, nullptr} // the same key again goes row by row
    };
    for (const Case& c : cases) {
        TSelectSieveForm form(nullptr, main.Workspace.get());
        form.FormActivate();
        ASSERT_EQ(form.SieveList->rowCount(), listed.size());
        form.SieveList->setCurrentCell(c.from, 0);
        key_input::type(form.SieveList, QString::fromLatin1(c.typed));
        const int expected =
            c.prefix ? firstFrom(listed, 1, QString::fromLatin1(c.prefix), 0) : c.expected;
        EXPECT_EQ(form.SieveList->currentRow(), expected) << c.typed;
        EXPECT_EQ(CurrentSieve(&form), listed[expected]) << c.typed;
        // The rows around the one found read as the list's own.
        for (int row = std::max(0, expected - 300);
             row < std::min<int>(listed.size(), expected + 300); row += 37)
            ASSERT_EQ(form.SieveList->Keys()->Key(row), listed[row]) << c.typed << " " << row;
    }
}

TEST_F(LongKeyList, TypingInTheNewDialogsListFindsABoreholeInTableOrder) {
    struct Case {
        const char* typed;
        int from;
        int expected;
    };
    const Case cases[] = {
        {"bh0005", 0, kAnalyses - 5}, // far down the list
        {"BH069", 0, 1},              // the next match after the current row
        {"bh07", 0, 0},               // only the current row: round to it
        {"bh07", 300, 0},             // round the end
        {"q", 10, 10},                // no borehole begins so
        {"b", 10, 11},                // every row matches: the next one
    };
    for (const Case& c : cases) {
        TNewSieveForm form(nullptr, main.Workspace.get());
        form.FormActivate();
        form.SieveList->setCurrentCell(c.from, 0);
        key_input::type(form.SieveList, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.SieveList->currentRow(), c.expected) << c.typed << " from " << c.from;
        for (int row = std::max(0, c.expected - 300); row < std::min(kAnalyses, c.expected + 300);
             row += 41)
            ASSERT_EQ(form.SieveList->Keys()->Key(row), stored[row]) << c.typed << " " << row;
    }
}

TEST_F(LongKeyList, KeysTypedInARunStayOneRunWhenTheProgramTakesThemLate) {
    TNewSieveForm form(nullptr, main.Workspace.get());
    form.FormActivate();
    form.SieveList->setCurrentCell(0, 0);
    ulong clock = 100000;
    typeStamped(form.SieveList, QStringLiteral("bh00"), clock, 60);
    // The program was busy longer than a pause between two runs of typing;
    // the user was not.
    QThread::msleep(QApplication::keyboardInputInterval() + 100);
    typeStamped(form.SieveList, QStringLiteral("05"), clock, 60);
    EXPECT_EQ(form.SieveList->currentRow(), kAnalyses - 5);
    // A real pause between keys starts a new run.
    clock += QApplication::keyboardInputInterval() + 100;
    typeStamped(form.SieveList, QStringLiteral("bh0699"), clock, 60);
    EXPECT_EQ(form.SieveList->currentRow(), 1);
}

TEST_F(LongKeyList, TheNewDialogTakesWhatIsTypedFirstAsTheNewBorehole) {
    TNewSieveForm form(nullptr, main.Workspace.get());
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    key_input::type(QApplication::focusWidget(), QStringLiteral("new1"));
    EXPECT_EQ(form.BoreholeID->text(), QStringLiteral("new1"));
    EXPECT_EQ(form.SieveList->currentRow(), 0);
}
