// The reference-data commands store what their editors accepted.
#include "forms/FormControls.h"
#include "forms/HydrometerTimesForm.h"
#include "forms/SieveSizesForm.h"
#include "forms/UserHydrometerForm.h"
#include "tests/shell/ShellFixture.h"

#include <QTableWidget>

using namespace testing_support;

namespace {

using ReferenceCommands = ShellTest;

int rows(TMainForm& form, const QString& table) {
    TDataset q(&form.VelastraDB);
    q.SetSQL("SELECT * FROM " + table);
    q.Open();
    return q.RecordCount();
}

TEST_F(ReferenceCommands, SieveSizesOkIsStoredAndCancelIsNot) {
    auto form = makeMainForm();
    ASSERT_EQ(rows(*form, "Sizes"), 14);
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSieveSizeForm&>(d);
        f.FormActivate();
        f.SizeGrid->setCurrentCell(0, 0);
        f.DeleteBtnClick(); // the 3 in sieve goes
        f.OkBtnClick();
        return f.result();
    });
    form->SieveSizes1Click();
    EXPECT_EQ(SieveSizeList.size(), 13);
    EXPECT_EQ(rows(*form, "Sizes"), 13);

    form->HydrometerTimesMenuItemClick(); // unanswered: Cancel
    EXPECT_EQ(rows(*form, "HydrometerTimes"), 7);
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<THydrometerTimes&>(d);
        f.FormActivate();
        f.TimeGrid->setCurrentCell(6, 0);
        f.DeleteBtnClick();
        f.OkBtnClick();
        return f.result();
    });
    form->HydrometerTimesMenuItemClick();
    EXPECT_EQ(HydrometerTimeList.size(), 6);
    EXPECT_EQ(rows(*form, "HydrometerTimes"), 6);
}

TEST_F(ReferenceCommands, ASieveInsertedAtTheEndIsStoredInItsPlace) {
    auto form = makeMainForm();
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TSieveSizeForm&>(d);
        f.FormActivate();
        f.SizeGrid->setCurrentCell(f.SizeGrid->rowCount() - 1, 0);
        f.InsertBtnClick(); // below No. 200
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 0, "No. 8");
        SetGridText(f.SizeGrid, f.SizeGrid->currentRow(), 1, "2.36");
        f.OkBtnClick();
        return f.result();
    });
    form->SieveSizes1Click();
    ASSERT_EQ(SieveSizeList.size(), 15);
    for (int i = 1; i < SieveSizeList.size(); ++i)
        EXPECT_GT(SieveSizeList[i - 1].Size, SieveSizeList[i].Size) << i;
    EXPECT_EQ(SieveSizeList.last().Label, "No. 200");
    // Stored in that order too.
    TDataset q(&form->VelastraDB);
    q.SetSQL("SELECT Size FROM Sizes");
    q.Open();
    QList<double> stored;
    for (q.First(); !q.Eof(); q.Next())
        stored << q.FieldByName("Size").AsFloat();
    ASSERT_EQ(stored.size(), 15);
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], SieveSizeList[i].Size) << i;
}

TEST_F(ReferenceCommands, HydrometersOkReplacesTheListInPlaceAndStoresIt) {
    auto form = makeMainForm();
    const THydrometerClass* list = &form->UserHydrometerList;
    form->HydrometersMenuItemClick(); // unanswered: Cancel
    EXPECT_EQ(rows(*form, "UserHydrometers"), form->UserHydrometerList.Count());
    answers().modalAnswers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<TUserDefinedHydrometerForm&>(d);
        THydrometerClass edited = f.GetHydrometerClass();
        SUserDefHydro h;
        h.Name = "BS-1";
        h.Indx = edited.NextIndex();
        edited.Entries.append(h);
        f.SetHydrometerClass(edited);
        return int(QDialog::Accepted);
    });
    const int before = form->UserHydrometerList.Count();
    form->HydrometersMenuItemClick();
    EXPECT_EQ(&form->UserHydrometerList, list);
    ASSERT_EQ(form->UserHydrometerList.Count(), before + 1);
    EXPECT_EQ(form->UserHydrometerList.Entries.last().Name, "BS-1");
    EXPECT_EQ(rows(*form, "UserHydrometers"), before + 1);
}

TEST_F(ReferenceCommands, AMissingHydrometerTableIsMadeAtStart) {
    auto form = makeMainForm();
    form->VelastraDB.Execute("DROP TABLE UserHydrometers");
    form->VelastraDB.Close();
    answers().clear();
    auto again = makeForm();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(again->UserHydrometerList.Empty());
    EXPECT_TRUE(again->VelastraDB.GetTableNames().contains("UserHydrometers"));
}

} // namespace
