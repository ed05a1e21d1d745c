/*
 * Edits one sieve and hydrometer test record. Fill copies the stored TSieve into fields and three
 * grids; the edit handlers rerun the calculations as the user changes them; OK writes fields and
 * grids back into Sieve and rebuilds its result curve. Field writes raise OnChange handlers wired
 * in the constructor, and the Filling flag and TRecalculation scopes keep the partly filled sheet
 * from settling results. Sieve rows are divided between the sieve grid and the washed grid by
 * their size against the split sieve. RecomputeAnalysis runs Fill and then OK on a fresh sheet to
 * recompute a record.
 */
#include "analysis/TestSheet.h"

#include "analysis/EntryChecks.h"
#include "analysis/HydrometerCalculations.h"
#include "analysis/Recalculation.h"
#include "analysis/SieveCalculations.h"
#include "analysis/SieveGrids.h"
#include "analysis/WashedCalculations.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"

#include <algorithm>

// ---- the sheet

namespace {

// A grid that holds no rows still shows one blank row; that row is no data.
bool sieveGridEmpty(const TCellTable& grid) {
    // Only the label and size decide; a plot mark or weights in the single row do not make it
    // data.
    return grid.RowCount() == 1 && grid.Cell(ColLabel, 0).isEmpty() &&
           grid.Cell(ColSize, 0).isEmpty();
}

bool hydrometerGridEmpty(const TCellTable& grid) {
    // Judged on time, reading and temperature, the three columns a reading is stored from.
    return grid.RowCount() == 1 && grid.Cell(0, 0).isEmpty() && grid.Cell(1, 0).isEmpty() &&
           grid.Cell(2, 0).isEmpty();
}

// Cuts a grid to the rows placed in it; with none it keeps one blank row.
void cutGrid(TCellTable& grid, int placed) {
    // The grid never drops to zero rows. The kept row is cleared so no old text reads as data.
    if (placed == 0) {
        grid.SetRowCount(1);
        grid.ClearRow(0);
    } else {
        grid.SetRowCount(placed);
    }
}

// The sieve rows of a grid as the record holds them, with each row's percent
// text and whether its cumulative weight was computed.
void readSieveRows(const TCellTable& grid, const QStringList& written, QList<TSieveSizeData>& rows,
                   QStringList& percents, QList<bool>& computed) {
    // The blank placeholder row adds nothing, so a sheet without sieves stores no rows. rows,
    // percents and computed grow together and stay aligned by index across the sieve-grid and
    // washed-grid calls.
    if (sieveGridEmpty(grid)) return;
    for (int r = 0; r < grid.RowCount(); ++r) {
        computed.append(CumulativeComputed(grid, written, r));
        TSieveSizeData row;
        row.Checked = GridRowPlotted(grid, r) ? kSievePlotted : kSieveNotPlotted;
        row.SieveLabel = grid.Cell(ColLabel, r);
        // Unreadable cells read 0.
        row.SieveSize = numtext::toFloatOrZero(grid.Cell(ColSize, r));
        row.WeightRetained = numtext::toFloatOrZero(grid.Cell(ColRetained, r));
        row.CumulativeWeight = numtext::toFloatOrZero(grid.Cell(ColCumulative, r));
        rows.append(row);
        percents.append(grid.Cell(ColPercent, r));
    }
}

void showError(const QString& text, const QString& caption) {
    dlg::messageBox(text, caption, dlg::Ok, dlg::Icon::None);
}

} // namespace

TTestSheet::TTestSheet() {
    for (TSheetNumber* f : {&WetSampleWeight, &DrySampleWeight, &PanWeight})
        f->OnChange = [this] { CalculateSieveData(*this); };
    for (TSheetNumber* f : {&WeightAfterWash, &WashedPanWeight})
        f->OnChange = [this] { CalculateWashedData(*this); };
    for (TSheetNumber* f : {&AirDried, &OvenDried})
        f->OnChange = [this] { CalculateMoisture(*this); };
    for (TSheetNumber* f : {&HydrometerWgt, &HydrometerPanWgt, &HydrometerWgtRetained})
        f->OnChange = [this] { CalculateHydrometerWeights(*this); };
}

void TTestSheet::ChangeSpecificGravity(double value) {
    // Compared before and after, so setting the same value triggers no recalculation. During a
    // fill the final calculations cover it.
    const double before = SpecificGravity();
    SetSpecificGravity(value);
    if (SpecificGravity() != before && !Filling) CalculateHydrometer(*this);
}

// ---- fill

bool SieveRowInSieveGrid(const TSieve& sieve, double size, bool includeSplitSieve) {
    // Unsplit, every row belongs to the sieve grid. With a split at 4.75 mm, 9.5 goes to the sieve
    // grid, 2.0 to the washed grid, and 4.75 to the sieve grid only when IncludeSplitSieve is set.
    return !sieve.SplitSample || size > sieve.SplitSieve ||
           (size == sieve.SplitSieve && includeSplitSieve);
}

void TTestSheet::PlaceSieveRows(const QList<TSieveSizeData>& rows, const QStringList* percents,
                                const QList<bool>* computed, bool fromFill) {
    // Rows are renumbered here, so the record of computed cumulative texts is rebuilt from
    // `computed`.
    SieveCumulativeWritten.clear();
    WashedCumulativeWritten.clear();
    // Result points are matched to rows by their sizes in "0.000".
    QStringList resultSizes;
    if (fromFill)
        for (const TSieveResults& point : Sieve.Results[0])
            resultSizes.append(numtext::formatFloat(QStringLiteral("0.000"), point.Size));
    int placedSieve = 0, placedWashed = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TSieveSizeData& row = rows[i];
        const bool inSieveGrid = SieveRowInSieveGrid(Sieve, row.SieveSize, IncludeSplitSieve);
        TCellTable& grid = inSieveGrid ? SieveGrid : WashedGrid;
        // Each grid has its own counter, so rows keep their record order within each grid.
        const int r = inSieveGrid ? placedSieve++ : placedWashed++;
        const bool plotted = fromFill ? SieveRowPlotted(row) : row.Checked == kSievePlotted;
        grid.SetCell(ColPlot, r, plotted ? QStringLiteral("X") : QString());
        grid.SetCell(ColLabel, r, row.SieveLabel);
        // Sizes show three decimals and weights two, with every digit they hold.
        grid.SetCell(ColSize, r, numtext::formatGeneralPadded(row.SieveSize, 3));
        // Stored weights are shown with two decimals; weights carried over from the grids keep
        // every digit they held.
        grid.SetCell(ColRetained, r,
                     fromFill ? TwoDecimals(row.WeightRetained)
                              : numtext::formatGeneralPadded(row.WeightRetained, 2));
        const QString cumulative = numtext::formatGeneral(row.CumulativeWeight);
        grid.SetCell(ColCumulative, r, cumulative);
        // QList::value gives false past the end, so a shorter or absent list marks no row as
        // computed.
        if (computed && computed->value(i)) {
            QStringList& written = inSieveGrid ? SieveCumulativeWritten : WashedCumulativeWritten;
            while (written.size() <= r)
                written.append(QString());
            written[r] = cumulative;
        }
        if (fromFill) {
            // The sieve grid takes the first matching point, the washed grid the last.
            const QString size = numtext::formatFloat(QStringLiteral("0.000"), row.SieveSize);
            // BuildSieveResults appends the sieve grid's points before the washed grid's. For a
            // size found in both, the first match is therefore the sieve grid's and the last the
            // washed grid's.
            const qsizetype at =
                inSieveGrid ? resultSizes.indexOf(size) : resultSizes.lastIndexOf(size);
            if (at >= 0)
                grid.SetCell(ColPercent, r, TwoDecimals(Sieve.Results[0][at].PercentPassing));
        } else if (percents) {
            // A row keeps its own percentage until the calculations recompute it.
            grid.SetCell(ColPercent, r, percents->value(i));
        }
    }
    // The grids were sized for all rows beforehand; each is cut to the rows it received.
    cutGrid(SieveGrid, placedSieve);
    cutGrid(WashedGrid, placedWashed);
}

void TTestSheet::Fill() {
    // The fill runs the calculations many times over: one recalculation.
    TRecalculation run(*this);
    SieveGrid.SetRowCount(1);
    // While Filling is set, CalculateSieveData does not clear the calculated weight for missing
    // weights, and the split and gravity handlers return early.
    Filling = true;
    StandingMessages.clear();
    SetSpecificGravity(Sieve.SpecificGravity);
    HydrometerType.Clear();
    HydrometerType.AddItem(QStringLiteral("151H"));
    HydrometerType.AddItem(QStringLiteral("152H"));
    if (UserHydrometerList)
        for (const SUserDefHydro& e : UserHydrometerList->Entries)
            HydrometerType.AddItem(e.Name);
    // No type is selected until the record's type is looked up further down.
    HydrometerType.SetCurrentIndex(-1);
    InitHydrometerTables(*this);
    PassingAtSplit = 0;
    // Texts longer than the field allows are cut to kTextFieldLength.
    TestedBy = Sieve.TestedBy.left(kTextFieldLength);
    UserDefined = Sieve.UserDefined.left(kTextFieldLength);
    SetTestDate(dates::toDate(Sieve.TestDate));
    Show();

    // Each write raises the field's handler; what those compute on the partly
    // filled sheet is computed again at the end.
    WetSampleWeight.WriteValue(Sieve.WetSampleWeight);
    DrySampleWeight.WriteValue(Sieve.DrySampleWeight);
    PanWeight.WriteValue(Sieve.PanWeight);
    WeightAfterWash.WriteValue(Sieve.WeightAfterWash);
    WashedPanWeight.WriteValue(Sieve.WashedPanWeight);

    SplitSample = Sieve.SplitSample;
    SplitSieveEnabled = Sieve.SplitSample;
    if (!Sieve.SplitSample) SplitSieve.SetCurrentIndex(-1);
    WashedSheetVisible = Sieve.SplitSample;

    const int n = static_cast<int>(Sieve.SieveRows.size());
    // Both grids get room for every row; PlaceSieveRows cuts each down to what it placed.
    SieveGrid.SetRowCount(n);
    WashedGrid.SetRowCount(n);
    SplitSieve.Clear();
    QString splitLabel;
    for (const TSieveSizeData& row : Sieve.SieveRows) {
        SplitSieve.AddItem(row.SieveLabel);
        // The combo lists every sieve. If two rows share the split size, the later label wins.
        if (Sieve.SplitSample && row.SieveSize == Sieve.SplitSieve) splitLabel = row.SieveLabel;
    }
    PlaceSieveRows(Sieve.SieveRows, nullptr, nullptr, true);
    // With no split, or no row at the split size, the combo shows no choice.
    SplitSieve.SetCurrentIndex(splitLabel.isEmpty() ? -1 : SplitSieve.FindText(splitLabel));
    Show();

    AirDried.WriteValue(Sieve.AirDriedWeight);
    OvenDried.WriteValue(Sieve.OvenDriedWeight);
    // Stored moisture weights that are the defaults keep following the sample
    // weights; others were a separate moisture sample.
    double airDefault = 0, ovenDefault = 0;
    const bool defaults = MoistureDefaults(*this, airDefault, ovenDefault);
    // A stored weight counts as a separate moisture sample only when it is nonzero and differs, as
    // shown, from the default. Wet 1250.5 g and pan 250.5 g give a default of 1000, so a stored
    // 1000 keeps following later weight changes.
    AirDriedEntered = AirDried.Value != 0 && !(defaults && IsMoistureDefault(AirDried, airDefault));
    OvenDriedEntered =
        OvenDried.Value != 0 && !(defaults && IsMoistureDefault(OvenDried, ovenDefault));
    HydrometerWgt.WriteValue(Sieve.HydrometerSampleWeight);
    HydrometerPanWgt.WriteValue(Sieve.HydrometerPanWeight);

    // The sign of the weight retained carries its basis.
    PercentHydro = Sieve.HydrometerWeightRetained > 0;
    Show();
    HydrometerWgtRetained.WriteValue(PercentHydro ? Sieve.HydrometerWeightRetained
                                                  : -Sieve.HydrometerWeightRetained);
    SetSpecificGravity(Sieve.SpecificGravity);
    QString typeName;
    // 151 and 152 are built-in types; any other code is looked up among the user hydrometers by
    // Indx, with the last match winning. An unknown code leaves no type selected.
    if (Sieve.HydrometerType == 151)
        typeName = QStringLiteral("151H");
    else if (Sieve.HydrometerType == 152)
        typeName = QStringLiteral("152H");
    else if (UserHydrometerList)
        for (const SUserDefHydro& e : UserHydrometerList->Entries)
            if (e.Indx == Sieve.HydrometerType) typeName = e.Name;
    const int typeIndex = HydrometerType.FindText(typeName);
    if (typeIndex >= 0) HydrometerType.SetCurrentIndex(typeIndex);
    Show();

    const int readings = static_cast<int>(Sieve.HydrometerRows.size());
    // Only time, reading and temperature are restored. Diameter and percent passing start blank.
    cutGrid(HydrometerGrid, readings);
    for (int r = 0; r < readings; ++r) {
        const THydrometer& h = Sieve.HydrometerRows[r];
        HydrometerGrid.SetCell(ColTime, r, numtext::formatGeneral(h.Time));
        HydrometerGrid.SetCell(ColReading, r, numtext::formatGeneral(h.Reading));
        HydrometerGrid.SetCell(ColTemperature, r, numtext::formatGeneral(h.Temperature));
        HydrometerGrid.SetCell(ColDiameter, r, QString());
        HydrometerGrid.SetCell(ColPassing, r, QString());
    }

    // Run while Filling is still set, in order sieve, washed, hydrometer, so each part sees the
    // weights the one before it wrote.
    CalculateSieveData(*this);
    CalculateWashedData(*this);
    CalculateHydrometerWeights(*this);
    Filling = false;
}

// ---- OK

int32_t HydrometerTypeFromText(const THydrometerClass* list, const QString& text, int32_t current) {
    // An unknown name keeps `current`, and a name listed twice resolves to its last entry.
    if (text == QLatin1String("151H")) return 151;
    if (text == QLatin1String("152H")) return 152;
    int32_t type = current;
    if (list)
        for (const SUserDefHydro& e : list->Entries)
            if (e.Name == text) type = e.Indx;
    return type;
}

// Sieve is fully rewritten before the duplicate check, so a false return still leaves the edited
// values in Sieve.
bool TTestSheet::OK() {
    Sieve.TestedBy = TestedBy;
    Sieve.UserDefined = UserDefined;
    // The picker shows a date; an unchanged date keeps the stored time of day.
    if (TestDate != dates::toDate(Sieve.TestDate)) Sieve.TestDate = dates::fromDate(TestDate);
    Sieve.WetSampleWeight = WetSampleWeight.Value;
    Sieve.DrySampleWeight = DrySampleWeight.Value;
    Sieve.PanWeight = PanWeight.Value;
    // The washed weights belong to a split analysis: while it is not split,
    // the record keeps what it held.
    if (SplitSample) {
        Sieve.WeightAfterWash = WeightAfterWash.Value;
        Sieve.WashedPanWeight = WashedPanWeight.Value;
    }
    Sieve.SplitSample = SplitSample;

    QList<TSieveSizeData> rows;
    QStringList percents;
    QList<bool> computed;
    // Unsplit, every row stands in the sieve grid, so only the split case needs the washed grid.
    readSieveRows(SieveGrid, SieveCumulativeWritten, rows, percents, computed);
    if (Sieve.SplitSample)
        readSieveRows(WashedGrid, WashedCumulativeWritten, rows, percents, computed);
    Sieve.SieveRows = rows;

    Sieve.AirDriedWeight = AirDried.Value;
    Sieve.OvenDriedWeight = OvenDried.Value;
    Sieve.HydrometerSampleWeight = HydrometerWgt.Value;
    Sieve.HydrometerPanWeight = HydrometerPanWgt.Value;
    const double retained = HydrometerWgtRetained.Value;
    // A weight is stored negated when PercentHydro is off: 12.5 stores as -12.5. A zero stays 0
    // and reads back with PercentHydro off.
    Sieve.HydrometerWeightRetained = !PercentHydro && retained != 0 ? -retained : retained;
    Sieve.SpecificGravity = SpecificGravity();
    Sieve.HydrometerType = HydrometerTypeFromText(UserHydrometerList, HydrometerType.CurrentText(),
                                                  Sieve.HydrometerType);

    Sieve.HydrometerRows.clear();
    if (!hydrometerGridEmpty(HydrometerGrid))
        for (int r = 0; r < HydrometerGrid.RowCount(); ++r) {
            THydrometer h;
            h.Time = numtext::toFloatOrZero(HydrometerGrid.Cell(ColTime, r));
            h.Reading = numtext::toFloatOrZero(HydrometerGrid.Cell(ColReading, r));
            h.Temperature = numtext::toFloatOrZero(HydrometerGrid.Cell(ColTemperature, r));
            // The diameter is kept as the text it shows, not as a number.
            h.SoilDiameter = HydrometerGrid.Cell(ColDiameter, r);
            Sieve.HydrometerRows.append(h);
        }

    // Built from the grids as they stand, after every field was copied.
    BuildSieveResults(*this);
    return CheckDuplicateSieveRows();
}

// Sizes compare as formatGeneral text, so values that print alike count as duplicates. Each pair
// is met in both orders; its size is checked before its label, and only the first duplicate found
// is reported.
bool TTestSheet::CheckDuplicateSieveRows() {
    const QList<TSieveSizeData>& rows = Sieve.SieveRows;
    QStringList sizes;
    for (const TSieveSizeData& row : rows)
        sizes.append(numtext::formatGeneral(row.SieveSize));
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows.size(); ++j) {
            if (i == j) continue;
            if (sizes[i] == sizes[j]) {
                showError(QStringLiteral("You have entered two sieves with a size of '") +
                              sizes[i] +
                              QStringLiteral("' , please change the size of one and then click OK"),
                          QStringLiteral("ERROR -> Trying to add duplicate sieve sizes."));
                return false;
            }
            if (rows[i].SieveLabel == rows[j].SieveLabel) {
                showError(QStringLiteral("You have entered two sieves with a Label of '") +
                              rows[i].SieveLabel +
                              QStringLiteral("' , please remove (or rename) one of then and then "
                                             "click OK"),
                          QStringLiteral("ERROR -> Trying to add duplicate labels"));
                return false;
            }
        }
    return true;
}

// ---- edits

void TTestSheet::TypeInto(TSheetNumber& field, const QString& text) {
    // The previous Typing value is restored rather than cleared, so a call nested in another
    // typing scope keeps the outer state.
    const bool typing = Typing;
    Typing = true;
    field.TakeText(text);
    Typing = typing;
}

void TTestSheet::RecalculateWhileTyping() {
    const bool typing = Typing;
    Typing = true;
    CalculateSieveData(*this);
    Typing = typing;
}

void TTestSheet::SplitSampleClick() {
    // The fill sets the split state itself; a click raised by it is ignored.
    if (Filling) return;
    const bool split = SplitSample;
    SplitSieveEnabled = split;
    WashedSheetVisible = split;
    Show();
    // SplitSieveChange reads Sieve.SplitSample, so it is updated first.
    Sieve.SplitSample = split;
    SplitSieveChange();
}

void TTestSheet::SplitSieveChange() {
    if (Filling) return;
    // With no split sieve stored, the last row's size is taken.
    if (Sieve.SplitSieve == 0 && !Sieve.SieveRows.isEmpty())
        Sieve.SplitSieve = Sieve.SieveRows.last().SieveSize;
    const QString label = SplitSieve.CurrentText();
    bool chosen = false;
    for (const TSieveSizeData& row : Sieve.SieveRows)
        if (row.SieveLabel == label) {
            Sieve.SplitSieve = row.SieveSize;
            chosen = true;
        }
    // No sieve chosen yet: show the one the rows are now split at, as the
    // fill does, instead of an empty choice beside grids already split.
    if (!chosen && Sieve.SplitSample) {
        QString splitLabel;
        for (const TSieveSizeData& row : Sieve.SieveRows)
            if (row.SieveSize == Sieve.SplitSieve) splitLabel = row.SieveLabel;
        if (!splitLabel.isEmpty()) {
            SplitSieve.SetCurrentIndex(SplitSieve.FindText(splitLabel));
            Show();
        }
    }

    // The rows of both grids, each with its own percent text; rows that stood
    // in the washed grid go back to the sieve grid when the split is removed.
    QList<TSieveSizeData> rows;
    QStringList percents;
    QList<bool> computed;
    // Both grids are read whatever the split state, so rows move between grids with their percent
    // text and computed flags.
    readSieveRows(SieveGrid, SieveCumulativeWritten, rows, percents, computed);
    readSieveRows(WashedGrid, WashedCumulativeWritten, rows, percents, computed);
    Sieve.SieveRows = rows;
    const int n = static_cast<int>(rows.size());
    SieveGrid.SetRowCount(n);
    WashedGrid.SetRowCount(n);
    PlaceSieveRows(rows, &percents, &computed, false);
    CalculateSieveData(*this);
}

void TTestSheet::HydrometerTypeChange() {
    Sieve.HydrometerType = HydrometerTypeFromText(UserHydrometerList, HydrometerType.CurrentText(),
                                                  Sieve.HydrometerType);
    CalculateHydrometerWeights(*this);
}

bool TTestSheet::HydrometerCellLeaving(int row, int col) {
    TRecalculation run(*this);
    // A cell holding "0" is accepted without the refusal check or a recalculation.
    if (HydrometerGrid.Cell(col, row) == QLatin1String("0")) return true;
    const QString message = CellEntryRefusal(*this, HydrometerGrid, col, row);
    if (!message.isEmpty()) ReportCalculationError(*this, message);
    CalculateHydrometerWeights(*this);
    return message.isEmpty();
}

bool TTestSheet::SieveCellLeaving(const TCellTable& grid, int row, int col) {
    // Judged on the running sums of the weights as they now stand.
    RecalculateWhileTyping();
    const QString message = CellEntryRefusal(*this, grid, col, row);
    if (message.isEmpty()) return true;
    ReportCalculationError(*this, message);
    return false;
}

void TTestSheet::TogglePlotMark(TCellTable& grid, int row) {
    const bool marked = grid.Cell(ColPlot, row).contains(QLatin1Char('X'));
    grid.SetCell(ColPlot, row, marked ? QString() : QStringLiteral("X"));
    // Any "X" in the cell counts as marked; toggling clears the whole cell or sets it to "X", then
    // the sieve data is recomputed.
    CalculateSieveData(*this);
}

int TTestSheet::InsertReading(int row) {
    // A negative row counts as 0. At the last row a row is appended and its index returned: five
    // rows and row 4 give six rows and 5. Otherwise a row is inserted at r.
    const int r = std::max(0, row);
    if (r == HydrometerGrid.RowCount() - 1) {
        HydrometerGrid.SetRowCount(HydrometerGrid.RowCount() + 1);
        return HydrometerGrid.RowCount() - 1;
    }
    HydrometerGrid.InsertRow(r);
    return r;
}

void TTestSheet::DeleteReading(int row) {
    // Row 0 is never touched and row 1 is only cleared, so the grid keeps at least two rows.
    if (row >= 2)
        HydrometerGrid.RemoveRow(row);
    else if (row == 1)
        HydrometerGrid.ClearRow(1);
}

void RecomputeAnalysis(TSieve& sieve, const THydrometerClass* list, bool includeSplitSieve) {
    // A fresh sheet: the record is filled in, taken back through OK, and copied back out, whatever
    // OK's duplicate check returns.
    TTestSheet sheet;
    sheet.UserHydrometerList = list;
    sheet.IncludeSplitSieve = includeSplitSieve;
    sheet.Sieve = sieve;
    sheet.Fill();
    sheet.OK();
    sieve = sheet.Sieve;
}
