#include "forms/UserHydrometerForm.h"
#include "records/UserHydrometers.h"
#include "tests/TestSupport.h"
#include "widgets/ColumnGrid.h"

#include <QPushButton>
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

// The editor run on a list with rows typed into its grid.
THydrometerClass edit(const THydrometerClass& list, const QList<QStringList>& rows) {
    TUserDefinedHydrometerForm form;
    form.SetHydrometerClass(list);
    form.FormActivate();
    form.Grid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 5; ++c)
            form.Grid->SetCell(c, r + 1, rows[r].value(c));
    form.OkBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    return form.GetHydrometerClass();
}

// Two hydrometers of one name (an older or hand-edited list): each row stays
// the hydrometer it shows, so OK changes only what was changed.
TEST(UserHydrometerForm, TwoOfOneNameStayTwo) {
    THydrometerClass list;
    list.Entries = {hydrometer("Lab", 153, 190), hydrometer("Lab", 154, 180)};
    TUserDefinedHydrometerForm form;
    form.SetHydrometerClass(list);
    form.FormActivate();
    form.OkBtn->click();
    ASSERT_EQ(namesAndNumbers(form.GetHydrometerClass()), QStringList({"Lab 153", "Lab 154"}));
    EXPECT_EQ(form.GetHydrometerClass()[1].FactorA, 180);

    // The first one deleted, the second's factor changed.
    form.SetHydrometerClass(list);
    form.FormActivate();
    bool canSelect = true;
    form.GridSelectCell(0, 1, canSelect);
    form.DeleteBtnClick();
    form.Grid->SetCell(1, 2, "185");
    form.OkBtn->click();
    ASSERT_EQ(namesAndNumbers(form.GetHydrometerClass()), QStringList({"Lab 154"}));
    EXPECT_EQ(form.GetHydrometerClass()[0].FactorA, 185);
}

TEST(UserHydrometerForm, OkKeepsNumbersWhileNamesStay) {
    THydrometerClass list;
    list.Entries = {hydrometer("A", 153), hydrometer("B", 154)};
    const QStringList full = {"", "195.15", "-3.8481", "0.5", "1"};
    auto row = [&](const QString& name) {
        QStringList r = full;
        r[0] = name;
        return r;
    };
    struct Case {
        QList<QStringList> rows;
        QStringList result;
    };
    const Case cases[] = {
        // B deleted and C added in the same OK: C counts past B.
        {{row("A"), row("C")}, {"A 153", "C 155"}},
        // Renaming is a new name and so a new number.
        {{row("A2"), row("B")}, {"B 154", "A2 155"}},
        // Two rows of one name give one entry.
        {{row("A"), row("B"), row("A")}, {"A 153", "B 154"}},
        // Deleting the only row leaves an empty list.
        {{{"", "", "", "", ""}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesAndNumbers(edit(list, c.rows)), c.result);

    // A freed number is given again at a later editing.
    THydrometerClass onlyA;
    onlyA.Entries = {hydrometer("A", 153)};
    EXPECT_EQ(namesAndNumbers(edit(onlyA, {row("A"), row("D")})), QStringList({"A 153", "D 154"}));
}

// A row begun and not finished is neither taken nor dropped: OK keeps the
// dialog open at its first empty cell and says which row it is.
TEST(UserHydrometerForm, AHalfFilledRowKeepsTheDialogOpenAndIsNamed) {
    struct Case {
        QList<QStringList> rows;
        QString message;
        int col, row;
    };
    const Case cases[] = {
        {{{"A", "195.15", "-3.8481", "0.5", "1"}, {"Lab"}},
         "Hydrometer 'Lab' has no Calibration Factor A. Please enter it, or delete the row, and "
         "then click OK.",
         1,
         2},
        {{{"B", "1", "2", "", "1"}},
         "Hydrometer 'B' has no Meniscus Correction. Please enter it, or delete the row, and then "
         "click OK.",
         3,
         1},
        {{{"", "", "", "", ""}, {"", "195", "-3.8", "0.5", "1"}},
         "The hydrometer in row 2 has no name. Please enter its name, or delete the row, and then "
         "click OK.",
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        testing_support::answers().clear();
        THydrometerClass list;
        list.Entries = {hydrometer("A", 153)};
        TUserDefinedHydrometerForm form;
        form.SetHydrometerClass(list);
        form.FormActivate();
        form.Grid->SetRowCount(static_cast<int>(c.rows.size()) + 1);
        for (int r = 0; r < c.rows.size(); ++r)
            for (int col = 0; col < 5; ++col)
                form.Grid->SetCell(col, r + 1, c.rows[r].value(col));
        form.OkBtn->click();
        EXPECT_EQ(testing_support::answers().messageTexts(), QStringList({c.message}));
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(namesAndNumbers(form.GetHydrometerClass()), QStringList({"A 153"}));
        EXPECT_EQ(form.Grid->Col(), c.col);
        EXPECT_EQ(form.Grid->Row(), c.row);
    }
}

TEST(UserHydrometerForm, ValuesAreReadTolerantly) {
    const THydrometerClass result = edit(THydrometerClass(), {{"X", "abc", "-3.5", "0.25", "2"}});
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result[0].FactorA, 0);
    EXPECT_EQ(result[0].FactorB, -3.5);
    EXPECT_EQ(result[0].Cm, 0.25);
    EXPECT_EQ(result[0].Ro, 2);
}

TEST(UserHydrometerForm, FillInsertAndDelete) {
    TUserDefinedHydrometerForm form;
    form.FormActivate(); // an empty list: one empty data row
    EXPECT_EQ(form.Grid->RowCount(), 2);
    EXPECT_EQ(form.Grid->Cell(0, 0), "Hydrometer Name");

    THydrometerClass list;
    list.Entries = {hydrometer("A"), hydrometer("B", 154, 200.5)};
    form.SetHydrometerClass(list);
    form.FormActivate();
    EXPECT_EQ(form.Grid->RowCount(), 3);
    EXPECT_EQ(form.Grid->Cell(0, 2), "B");
    EXPECT_EQ(form.Grid->Cell(1, 2), "200.5");
    EXPECT_EQ(form.Grid->Cell(2, 2), "-3.8481");

    bool canSelect = true;
    form.GridSelectCell(0, 1, canSelect);
    form.InsertBtnClick(); // not the last row: an empty row in its place
    EXPECT_EQ(form.Grid->Cell(0, 1), "");
    EXPECT_EQ(form.Grid->Cell(0, 2), "A");
    form.GridSelectCell(0, 3, canSelect);
    form.InsertBtnClick(); // the last row: a new row at the end
    EXPECT_EQ(form.Grid->RowCount(), 5);
    EXPECT_EQ(form.Grid->Row(), 4);
    form.GridSelectCell(0, 2, canSelect);
    form.DeleteBtnClick();
    EXPECT_EQ(form.Grid->Cell(0, 2), "B");
    form.GridSelectCell(0, 1, canSelect);
    form.DeleteBtnClick(); // the first data row is emptied, not removed
    EXPECT_EQ(form.Grid->RowCount(), 4);
    EXPECT_EQ(form.Grid->Cell(0, 1), "");
}

} // namespace
