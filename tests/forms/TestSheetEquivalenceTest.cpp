// Every analysis of the case table run through the data entry dialog as the
// program runs it unshown (fill, what the user does, OK) and through the test
// sheet alone, every field text, cell text, message, result point and stored
// row written out; the two must agree with each other and with the capture
// checked in under tests/data, which the dialog gave before the calculations
// moved to the sheet.
//
// VELASTRA_UPDATE_GOLDEN=1 writes the capture afresh instead of comparing.

#include "analysis/HydrometerCalculations.h"
#include "analysis/SieveCalculations.h"
#include "analysis/TestSheet.h"
#include "analysis/WashedCalculations.h"
#include "forms/DataEntryForm.h"
#include "platform/Dates.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/analysis/TestSheetCases.h"
#include "widgets/ColumnGrid.h"
#include "widgets/FloatEdit.h"
#include "widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace sheet_cases;
using testing_support::answers;

// Both tests read the capture from this path, and the first test rewrites it when
// VELASTRA_UPDATE_GOLDEN is set.
const char* kGoldenFile = VELASTRA_TEST_DATA "/test_sheet_equivalence.txt";

// ---- writing a state as text

// Texts are written between bars; a bar or line break inside one is escaped,
// and a very long text is written as its length and digest.
QString esc(const QString& text) {
    // Texts longer than 200 characters become their length and the first 12 hex digits of the
    // SHA-1 of their UTF-8 bytes, so a 300-character text gives "<300 chars " plus 12 digits and
    // ">". This keeps capture lines short while any change to the text still changes the line.
    if (text.size() > 200)
        return QStringLiteral("<%1 chars %2>")
            .arg(text.size())
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1)
                    .toHex()
                    .left(12)));
    QString out = text;
    // The backslash is replaced first, so backslashes added later for bars and line breaks are not
    // doubled again. For example, "a|b" becomes "a\|b". Escaped line breaks keep each value on one
    // capture line, so firstDifference's line numbers stay aligned.
    out.replace('\\', "\\\\").replace('|', "\\|").replace('\n', "\\n").replace('\r', "\\r");
    return out;
}

// A double as the shortest text that reads back the same.
QString num(double v) {
    // QString::number ignores the default locale, so the comma-locale cases still write a dot.
    // Shortest form writes 0.1 as "0.1", and the text still reads back to the same double.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Each text is escaped before the join, so a bar in the output only ever separates entries.
QString joined(const QStringList& texts) {
    QStringList e;
    for (const QString& t : texts)
        e << esc(t);
    return e.join('|');
}

// What the dialog shows and holds once the user is done, and what OK stored.
struct SheetState {
    // Each entry is the text of one field, taken from the dialog's edit or from the sheet's
    // number, and compared in that order.
    QStringList fields; // in the order of fieldNames()
    QString testDate, testedBy, userDefined;
    bool split = false, splitEnabled = false, washedVisible = false;
    QStringList splitItems;
    int splitIndex = -1;
    // Both radio states are kept. The dialog reads its two buttons, and the sheet's run writes
    // total as the negation of hydrometer, so a dialog with both or neither checked would differ
    // from the sheet.
    bool basisHydro = false, basisTotal = false;
    double gravity = 0;
    QStringList typeItems;
    int typeIndex = -1;
    // Index 0 is the sieve grid, 1 the washed grid and 2 the hydrometer grid, as chosen by grid().
    // Each row holds its cell texts by column.
    QList<QStringList> grids[3];
    bool sieveCumulative = false, washedCumulative = false;
    double passingAtSplit = 0, lastTemperature = 0;
    bool airEntered = false, ovenEntered = false;
    // The dialog's result() code. The sheet's run maps its OK answer to QDialog::Accepted or 0, so
    // both runs write the same number.
    int accepted = 0;
    TSieve stored;
};

// The record as OK stored it.
QString recordText(const TSieve& r) {
    QString out;
    // Every line ends in a newline, so a record's lines can be split and compared one by one.
    const auto line = [&](const QString& text) { out += text + '\n'; };
    // The three-string arg fills %1 to %3 at once. Each later single arg fills the lowest
    // placeholder still open, %4 to %7 in turn.
    line(QStringLiteral("record date %1 tested %2 user %3 split %4 at %5 type %6 gravity %7")
             .arg(num(r.TestDate), esc(r.TestedBy), esc(r.UserDefined))
             .arg(r.SplitSample)
             .arg(num(r.SplitSieve))
             .arg(r.HydrometerType)
             .arg(num(r.SpecificGravity)));
    line(
        QStringLiteral("weights %1")
            .arg(QStringList({num(r.WetSampleWeight), num(r.DrySampleWeight), num(r.PanWeight),
                              num(r.WeightAfterWash), num(r.WashedPanWeight), num(r.AirDriedWeight),
                              num(r.OvenDriedWeight), num(r.HydrometerSampleWeight),
                              num(r.HydrometerPanWeight), num(r.HydrometerWeightRetained)})
                     .join('|')));
    for (const TSieveSizeData& d : r.SieveRows)
        line(QStringLiteral("row %1|%2|%3|%4|%5")
                 .arg(d.Checked)
                 .arg(num(d.SieveSize), esc(d.SieveLabel), num(d.WeightRetained),
                      num(d.CumulativeWeight)));
    for (const THydrometer& h : r.HydrometerRows)
        line(QStringLiteral("reading %1|%2|%3|%4")
                 .arg(num(h.Time), num(h.Reading), num(h.Temperature), esc(h.SoilDiameter)));
    QStringList points;
    // Only the first result list is written, as "size percent" pairs joined by bars.
    for (const TSieveResults& p : r.Results[0])
        points << num(p.Size) + ' ' + num(p.PercentPassing);
    line("points " + points.join('|'));
    return out;
}

// The lines come in a fixed order, with the stored record last. Two runs agree only when each
// value matches at the same line.
QString stateText(const SheetState& s) {
    QString out;
    const auto line = [&](const QString& text) { out += text + '\n'; };
    line("fields " + joined(s.fields));
    line(QStringLiteral("date %1 tested %2 user %3")
             .arg(s.testDate, esc(s.testedBy), esc(s.userDefined)));
    line(QStringLiteral("split %1 enabled %2 washed page %3 sieve %4 of [%5]")
             .arg(s.split)
             .arg(s.splitEnabled)
             .arg(s.washedVisible)
             .arg(s.splitIndex)
             .arg(joined(s.splitItems)));
    line(QStringLiteral("basis hydrometer %1 total %2 gravity %3 type %4 of [%5]")
             .arg(s.basisHydro)
             .arg(s.basisTotal)
             .arg(num(s.gravity))
             .arg(s.typeIndex)
             .arg(joined(s.typeItems)));
    line(QStringLiteral("modes sieve %1 washed %2 passing %3 air %4 oven %5 temperature %6")
             .arg(s.sieveCumulative)
             .arg(s.washedCumulative)
             .arg(num(s.passingAtSplit))
             .arg(s.airEntered)
             .arg(s.ovenEntered)
             .arg(num(s.lastTemperature)));
    // These labels start the grid lines in the same index order as SheetState::grids.
    static const char* gridNames[] = {"sieve", "washed", "hydro"};
    for (int g = 0; g < 3; ++g)
        for (const QStringList& row : s.grids[g])
            line(QStringLiteral("%1 %2").arg(gridNames[g], joined(row)));
    line(QStringLiteral("ok %1").arg(s.accepted));
    return out + recordText(s.stored);
}

// The messages raised since the last call, each under the step that raised it.
QString takeMessages(const QString& step) {
    // The messages are read from answers() and then cleared. Each message is written once, under
    // the step after which it was found: "fill", an action number counted from 1, or "ok".
    QString out;
    for (const dlg::MessageRequest& m : answers().messages)
        out += QStringLiteral("message %1 %2|%3\n").arg(step, esc(m.caption), esc(m.text));
    answers().messages.clear();
    return out;
}

// ---- the dialog's run

TFloatEdit* field(TDataEntryForm& f, const QString& name) {
    // This order must match fieldNames(), because a name's index in that list picks the edit. The
    // name given must be one of fieldNames().
    TFloatEdit* fields[] = {
        f.WetSampleWeight, f.DrySampleWeight,  f.PanWeight,           f.CalcWeight,
        f.WeightAfterWash, f.WashedPanWeight,  f.WashedSampleWeight,  f.CalcWashedWeight,
        f.Accuracy,        f.AirDried,         f.OvenDried,           f.CorFactor,
        f.HydrometerWgt,   f.HydrometerPanWgt, f.HydrometerSampleWgt, f.HydrometerWgtRetained,
        f.CorWeight};
    return fields[fieldNames().indexOf(name)];
}

TColumnGrid* grid(TDataEntryForm& f, int g) {
    // Any index other than 0 or 1 gives the hydrometer grid.
    return g == 0 ? f.SieveGrid : g == 1 ? f.WashedGrid : f.HydrometerGrid;
}

// Rows are walked outermost. Cell takes the column first, then the row.
QList<QStringList> cells(const TColumnGrid* grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid->RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->ColCount(); ++c)
            row << grid->Cell(c, r);
        rows << row;
    }
    return rows;
}

QStringList items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction. It is
    // emitted by hand so the dialog's handler runs as for a user's choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void perform(TDataEntryForm& f, const Action& a) {
    switch (a.kind) {
    case Action::Type: {
        TFloatEdit* e = field(f, a.field);
        // The whole field is selected so the typed text replaces it, as the sheet's first key
        // does.
        e->selectAll();
        key_input::type(e, a.text);
        e->InternalExit(); // and on to the next field
        break;
    }
    case Action::Cell: {
        TColumnGrid* g = grid(f, a.grid);
        g->SetCurrent(a.col, a.row);
        // The cell grows one character at a time, with a key up after each. "12.5" passes through
        // "1", "12" and "12." before "12.5", and the grid's exit handler runs after the last
        // character.
        for (int i = 1; i <= a.text.size(); ++i) {
            g->SetCell(a.col, a.row, a.text.left(i));
            if (g->OnKeyUp) g->OnKeyUp(key_input::keyOf(a.text[i - 1]));
        }
        if (g->OnExit) g->OnExit();
        break;
    }
    case Action::LeaveCell: {
        TColumnGrid* g = f.HydrometerGrid;
        g->SetCurrent(a.col, a.row);
        g->SetCell(a.col, a.row, a.text);
        bool allow = true;
        // The handler is asked about a move to column 0 of the next row. The current cell moves
        // there only if the handler leaves allow true.
        g->OnCellChanging(a.row, a.col, a.row + 1, 0, allow);
        if (allow) g->SetCurrent(0, a.row + 1);
        break;
    }
    case Action::Mark: {
        TColumnGrid* g = grid(f, a.grid);
        bool canSelect = true;
        // The cell-select handler runs before the current cell is set and the click handler runs.
        g->OnSelectCell(0, a.row, canSelect);
        g->SetCurrent(0, a.row);
        g->OnClick();
        break;
    }
    case Action::Split:
        f.SplitSample->click();
        break;
    case Action::SplitSieve:
        pick(f.SplitSieveCombo, a.text);
        break;
    case Action::HydroType:
        pick(f.HydrometerTypeList, a.text);
        break;
    case Action::Basis:
        (a.row ? f.PercentHydro : f.PercentTotal)->click();
        break;
    case Action::Gravity:
        f.SpecificGravity->SetFloatValue(a.value);
        break;
    case Action::Insert:
        f.HydrometerGrid->SetCurrent(0, a.row);
        f.InsertBtn->click();
        break;
    case Action::Delete:
        f.HydrometerGrid->SetCurrent(0, a.row);
        f.DeleteBtn->click();
        break;
    case Action::TestedBy:
        f.TestedBy->setText(a.text);
        break;
    }
}

// The case run through an unshown dialog: its capture, messages first.
QString runDialog(const Case& c) {
    // The locale is set for this case only and reset to C at the end, so the next case and later
    // tests start from C.
    QLocale::setDefault(c.commaLocale ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    THydrometerClass list = hydrometers();
    // An entry with an empty name is added for the cases that ask for it. The list must outlive
    // the form, which keeps a pointer to it.
    if (c.unnamedHydrometer) list.Entries.append(SUserDefHydro{QString(), 160});
    // Cleared before the form is built, so no earlier case's message is written under this case's
    // fill step.
    answers().clear();
    TDataEntryForm f;
    f.SetHydrometerClass(&list);
    f.SetIncludeSplitSieve(c.includeSplitSieve);
    f.Sieve = c.sieve;
    f.PageControl1->setCurrentWidget(f.SieveSheet);
    f.FormActivate();
    QString out = takeMessages("fill");
    for (int i = 0; i < c.actions.size(); ++i) {
        perform(f, c.actions[i]);
        out += takeMessages(QString::number(i + 1));
    }
    // The OK step itself: the OK button refuses an impossible entry before it,
    // which the cases hold on purpose.
    f.ModalResult = QDialog::Accepted;
    f.OKClick();
    if (f.ModalResult == QDialog::Accepted) f.accept();
    out += takeMessages("ok");

    SheetState s;
    for (const QString& name : fieldNames())
        s.fields << field(f, name)->text();
    // An ISO date keeps the capture the same under either locale.
    s.testDate = f.DateTimePicker1->date().toString(Qt::ISODate);
    s.testedBy = f.TestedBy->text();
    s.userDefined = f.UserDefined->text();
    s.split = f.SplitSample->isChecked();
    s.splitEnabled = f.SplitSieveCombo->isEnabled();
    s.washedVisible = f.WashedSheetVisible();
    s.splitItems = items(f.SplitSieveCombo);
    s.splitIndex = f.SplitSieveCombo->currentIndex();
    s.basisHydro = f.PercentHydro->isChecked();
    s.basisTotal = f.PercentTotal->isChecked();
    s.gravity = f.SpecificGravity->FloatValue();
    s.typeItems = items(f.HydrometerTypeList);
    s.typeIndex = f.HydrometerTypeList->currentIndex();
    for (int g = 0; g < 3; ++g)
        s.grids[g] = cells(grid(f, g));
    // These values come from the sheet held inside the dialog, so they compare with the sheet that
    // runs alone.
    s.sieveCumulative = f.Sheet.SieveCumulativeMode;
    s.washedCumulative = f.Sheet.WashedCumulativeMode;
    s.passingAtSplit = f.Sheet.PassingAtSplit;
    s.lastTemperature = f.Sheet.LastTemperature;
    s.airEntered = f.Sheet.AirDriedEntered;
    s.ovenEntered = f.Sheet.OvenDriedEntered;
    s.accepted = f.result();
    s.stored = f.Sieve;
    // The locale is reset before stateText. num() does not depend on it, so only later code is
    // affected.
    QLocale::setDefault(QLocale::c());
    return out + stateText(s);
}

// ---- the sheet's run, alone

TSheetNumber& field(TTestSheet& t, const QString& name) {
    TSheetNumber* fields[] = {
        &t.WetSampleWeight, &t.DrySampleWeight,  &t.PanWeight,           &t.CalcWeight,
        &t.WeightAfterWash, &t.WashedPanWeight,  &t.WashedSampleWeight,  &t.CalcWashedWeight,
        &t.Accuracy,        &t.AirDried,         &t.OvenDried,           &t.CorFactor,
        &t.HydrometerWgt,   &t.HydrometerPanWgt, &t.HydrometerSampleWgt, &t.HydrometerWgtRetained,
        &t.CorWeight};
    return *fields[fieldNames().indexOf(name)];
}

TCellTable& grid(TTestSheet& t, int g) {
    return g == 0 ? t.SieveGrid : g == 1 ? t.WashedGrid : t.HydrometerGrid;
}

QList<QStringList> cells(const TCellTable& grid) {
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows << row;
    }
    return rows;
}

// What the dialog hands the sheet for each thing the user does.
void perform(TTestSheet& t, const Action& a) {
    switch (a.kind) {
    case Action::Type: {
        TSheetNumber& f = field(t, a.field);
        // A field of the hidden "Washed Sieve" page takes no key.
        if (!t.WashedSheetVisible && (&f == &t.WeightAfterWash || &f == &t.WashedPanWeight)) break;
        // For "12", the first call passes "1" and the second passes the field's current text plus
        // "2". A key that TypeInto refuses therefore leaves later keys building on what the field
        // kept.
        for (int i = 0; i < a.text.size(); ++i) {
            // The first key replaces the selected text, the others follow it.
            if (&f == &t.AirDried) t.AirDriedEntered = true;
            if (&f == &t.OvenDried) t.OvenDriedEntered = true;
            t.TypeInto(f, i == 0 ? a.text.left(1) : f.Text + a.text[i]);
        }
        // This is the sheet's side of the dialog's InternalExit.
        f.Exit();
        break;
    }
    case Action::Cell: {
        TCellTable& g = grid(t, a.grid);
        for (int i = 1; i <= a.text.size(); ++i) {
            g.SetCell(a.col, a.row, a.text.left(i));
            // Only the sieve and washed grids recalculate on each key. After the last key, each
            // grid runs its own calculation, standing for that grid's exit.
            if (a.grid < 2) t.RecalculateWhileTyping(); // each key up
        }
        if (a.grid == 0) t.RecalculateWhileTyping();
        if (a.grid == 1) CalculateWashedData(t);
        if (a.grid == 2) CalculateHydrometer(t);
        break;
    }
    case Action::LeaveCell:
        t.HydrometerGrid.SetCell(a.col, a.row, a.text);
        t.HydrometerCellLeaving(a.row, a.col);
        break;
    case Action::Mark:
        // The sieve grid takes the click on a row it has; the washed grid
        // takes the click on the cell last selected.
        if (a.grid == 1 || a.row < t.SieveGrid.RowCount()) t.TogglePlotMark(grid(t, a.grid), a.row);
        break;
    case Action::Split:
        // The flag is flipped here before the handler runs, since the dialog's click changes the
        // box before its handler.
        t.SplitSample = !t.SplitSample;
        t.SplitSampleClick();
        break;
    case Action::SplitSieve:
        t.SplitSieve.SetCurrentIndex(t.SplitSieve.FindText(a.text));
        t.SplitSieveChange();
        break;
    case Action::HydroType:
        t.HydrometerType.SetCurrentIndex(t.HydrometerType.FindText(a.text));
        t.HydrometerTypeChange();
        break;
    case Action::Basis:
        // A nonzero row means the hydrometer basis, as in the dialog's run, and the weights are
        // recalculated for it.
        t.PercentHydro = a.row != 0;
        CalculateHydrometerWeights(t);
        break;
    case Action::Gravity:
        t.ChangeSpecificGravity(a.value);
        break;
    case Action::Insert:
        t.InsertReading(a.row);
        break;
    case Action::Delete:
        t.DeleteReading(a.row);
        break;
    case Action::TestedBy:
        // The name is cut to kTextFieldLength characters before it is stored.
        t.TestedBy = a.text.left(TTestSheet::kTextFieldLength);
        break;
    }
}

QString runSheet(const Case& c) {
    // The setup matches runDialog. Fill takes the place of FormActivate, and no dialog is built.
    QLocale::setDefault(c.commaLocale ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    THydrometerClass list = hydrometers();
    if (c.unnamedHydrometer) list.Entries.append(SUserDefHydro{QString(), 160});
    answers().clear();
    TTestSheet t;
    t.UserHydrometerList = &list;
    t.IncludeSplitSieve = c.includeSplitSieve;
    t.Sieve = c.sieve;
    t.Fill();
    QString out = takeMessages("fill");
    for (int i = 0; i < c.actions.size(); ++i) {
        perform(t, c.actions[i]);
        out += takeMessages(QString::number(i + 1));
    }
    // OK's answer is kept, and its messages are written under the "ok" step.
    const bool accepted = t.OK();
    out += takeMessages("ok");

    SheetState s;
    for (const QString& name : fieldNames())
        s.fields << field(t, name).Text;
    s.testDate = t.TestDate.toString(Qt::ISODate);
    s.testedBy = t.TestedBy;
    s.userDefined = t.UserDefined;
    s.split = t.SplitSample;
    s.splitEnabled = t.SplitSieveEnabled;
    s.washedVisible = t.WashedSheetVisible;
    s.splitItems = t.SplitSieve.Items;
    s.splitIndex = t.SplitSieve.Index;
    s.basisHydro = t.PercentHydro;
    s.basisTotal = !t.PercentHydro;
    s.gravity = t.SpecificGravity();
    s.typeItems = t.HydrometerType.Items;
    s.typeIndex = t.HydrometerType.Index;
    for (int g = 0; g < 3; ++g)
        s.grids[g] = cells(grid(t, g));
    s.sieveCumulative = t.SieveCumulativeMode;
    s.washedCumulative = t.WashedCumulativeMode;
    s.passingAtSplit = t.PassingAtSplit;
    s.lastTemperature = t.LastTemperature;
    s.airEntered = t.AirDriedEntered;
    s.ovenEntered = t.OvenDriedEntered;
    s.accepted = accepted ? QDialog::Accepted : 0;
    s.stored = t.Sieve;
    QLocale::setDefault(QLocale::c());
    return out + stateText(s);
}

// ---- the capture file: "# <case name>" and the case's lines

QString captureOf(const QList<Case>& cases, QString (*run)(const Case&)) {
    QString out;
    for (const Case& c : cases)
        out += "# " + c.name + '\n' + run(c);
    return out;
}

// The first case whose lines differ, with the lines that differ.
QString firstDifference(const QString& expected, const QString& actual) {
    // A trailing newline leaves an empty last entry. value() gives an empty text past the end, so
    // a capture two lines longer fails at the first extra line against "".
    const QStringList e = expected.split('\n'), a = actual.split('\n');
    QString caseName;
    for (int i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString el = e.value(i), al = a.value(i);
        // The case name is taken from the expected side only.
        if (el.startsWith("# ")) caseName = el;
        if (el != al)
            return QStringLiteral("%1, line %2:\n  expected: %3\n  actual:   %4")
                .arg(caseName)
                .arg(i + 1)
                .arg(el, al);
    }
    // An empty result means the texts agree. On failure, EXPECT_EQ against QString() prints the
    // difference.
    return {};
}

class TestSheetEquivalence : public ::testing::Test {
protected:
    // A main form is built for each test before any dialog and destroyed after it.
    void SetUp() override { main_ = std::make_unique<TMainForm>(); }
    std::unique_ptr<TMainForm> main_;
};

TEST_F(TestSheetEquivalence, DialogAndSheetAloneGiveTheCapturedTexts) {
    const QList<Case> cases = allCases();
    // The subtraction is of signed sizes, so fewer than 500 cases beyond the fixtures fails
    // cleanly.
    ASSERT_GE(cases.size() - fixtures().size(), 500);
    const QString dialog = captureOf(cases, runDialog);
    const QString sheet = captureOf(cases, runSheet);
    // This comparison runs before the update branch. An update run where the two runs differ still
    // fails, though the dialog's capture is written.
    EXPECT_EQ(firstDifference(dialog, sheet), QString()) << "dialog against sheet alone";
    if (qEnvironmentVariableIntValue("VELASTRA_UPDATE_GOLDEN")) {
        QFile out(kGoldenFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The capture is written from the dialog's run, and GTEST_SKIP ends the test before any
        // comparison with the file.
        out.write(dialog.toUtf8());
        GTEST_SKIP() << "capture written to " << kGoldenFile;
    }
    QFile in(kGoldenFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kGoldenFile;
    const QString golden = QString::fromUtf8(in.readAll());
    EXPECT_EQ(firstDifference(golden, dialog), QString()) << "dialog against the capture";
    EXPECT_EQ(firstDifference(golden, sheet), QString()) << "sheet alone against the capture";
}

// The recalculation on open, RecomputeAnalysis, gives each analysis the
// user left alone its record as OK stored it in the capture, with the same
// messages.
TEST_F(TestSheetEquivalence, RecalculationOnOpenGivesTheCapturedRecords) {
    QFile in(kGoldenFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kGoldenFile;
    // Only message and record lines are kept, the parts RecomputeAnalysis can reproduce.
    QHash<QString, QStringList> captured; // case name: its message and record lines
    QString name;
    for (const QString& line : QString::fromUtf8(in.readAll()).split('\n')) {
        if (line.startsWith("# "))
            name = line.mid(2);
        else if (line.startsWith("message "))
            captured[name] << line.section(' ', 2); // without the step
        else if (line.startsWith("record ") || line.startsWith("weights ") ||
                 line.startsWith("row ") || line.startsWith("reading ") ||
                 line.startsWith("points "))
            captured[name] << line;
    }
    int compared = 0;
    for (const Case& c : allCases()) {
        // Only cases without user actions are compared, since the recalculation has no user steps.
        if (!c.actions.isEmpty()) continue;
        QLocale::setDefault(c.commaLocale ? QLocale(QLocale::German, QLocale::Germany)
                                          : QLocale::c());
        THydrometerClass list = hydrometers();
        if (c.unnamedHydrometer) list.Entries.append(SUserDefHydro{QString(), 160});
        answers().clear();
        TSieve s = c.sieve;
        RecomputeAnalysis(s, &list, c.includeSplitSieve);
        QStringList lines;
        for (const dlg::MessageRequest& m : answers().messages)
            lines << esc(m.caption) + '|' + esc(m.text);
        // SkipEmptyParts drops the empty entry after recordText's final newline.
        lines << recordText(s).split('\n', Qt::SkipEmptyParts);
        QLocale::setDefault(QLocale::c());
        // A case name missing from the capture gives an empty list and fails. ASSERT stops at the
        // first case that differs.
        ASSERT_EQ(lines, captured.value(c.name)) << c.name.toStdString();
        ++compared;
    }
    // At least 400 untouched cases must have been compared.
    EXPECT_GE(compared, 400);
}

} // namespace
