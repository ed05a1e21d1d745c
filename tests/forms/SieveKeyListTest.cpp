#include "forms/NewSieveForm.h"
#include "forms/SelectSieveForm.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"

#include <QLineEdit>
#include <QTableWidgetSelectionRange>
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
