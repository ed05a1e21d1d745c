// The reference-data commands store what their editors accepted.
#include "analysis/HydrometerTimesForm.h"
#include "analysis/SieveSizesForm.h"
#include "tests/shell/ShellFixture.h"

#include <QTableWidget>

using namespace testing_support;

namespace {

using ReferenceCommands = ShellTest;

int rows(TMainForm& form, const QString& table) {
    TQxDaoDataset q(&form.VelastraDB);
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

} // namespace
