#pragma once

#include "platform/CellTable.h"
#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// A numeric field of the test sheet, holding what the data entry dialog's
// numeric edit holds: the text shown, the number of the last text that
// converted (0 for an empty text), and that last valid text. Writing a value
// shows it in general format and reads the number back from that text; each
// change of the text runs the change check, which takes a text that converts
// and then runs the field's change handler, keeps a number still being typed
// ("-", "1e") as it is, and puts the last valid text back otherwise.
class TSheetNumber {
public:
    double Value = 0;
    QString Text = QStringLiteral("0");
    QString LastValidText = QStringLiteral("0");

    // What a change of the field computes; set by the sheet.
    std::function<void()> OnChange;
    // A view showing the field: Text, Value or LastValidText may have changed.
    std::function<void()> OnShow;

    // Takes the value and shows its general-format text; the change check
    // and handler run even when the text stays the same.
    void WriteValue(double value);
    // A new text set from code: the change check runs when it differs.
    void SetText(const QString& text);
    // A text as typed (each key gives one), or as a view took it: the change
    // check runs whatever the text was.
    void TakeText(const QString& text);
    // Leaving the field: a text that converts is taken once more (and the
    // handler runs), anything else gives 0.
    void Exit();

private:
    void ChangeText(const QString& text);
    void InternalChange();
    bool Convert(const QString& text);
    bool ValidChar(QChar c, int position) const;
    void Show() {
        if (OnShow) OnShow();
    }
};

// A drop-down list of the sheet: its items and the current one (-1 for none).
// The first item added to an empty list becomes the current one.
struct TSheetChoice {
    QStringList Items;
    int Index = -1;

    QString CurrentText() const { return Items.value(Index); }
    int FindText(const QString& text) const { return static_cast<int>(Items.indexOf(text)); }
    void Clear() {
        Items.clear();
        Index = -1;
    }
    void AddItem(const QString& text) {
        Items.append(text);
        if (Index < 0 && Items.size() == 1) Index = 0;
    }
    void SetCurrentIndex(int index) { Index = index >= 0 && index < Items.size() ? index : -1; }
};

// Columns of the sieve and washed grids, and of the hydrometer grid.
enum SieveColumn { ColPlot, ColLabel, ColSize, ColRetained, ColCumulative, ColPercent };
enum HydrometerColumn { ColTime, ColReading, ColTemperature, ColDiameter, ColPassing };

// What the test sheet holds: its fields, choices and grids as the data entry
// dialog shows them, the record they came from, and the state of the
// calculations that read and write them. The calculations work on this; the
// test sheet (analysis/TestSheet.h) adds the fill, the edits and OK, which
// run them.
class TSheetState {
public:
    TSheetState() = default;
    TSheetState(const TSheetState&) = delete;
    TSheetState& operator=(const TSheetState&) = delete;

    // ---- handed in
    const THydrometerClass* UserHydrometerList = nullptr;
    // Whether the sieve used for the split is listed with the dry-sieved rows.
    bool IncludeSplitSieve = true;
    TSieve Sieve;

    // ---- numeric fields
    // Sieve Data
    TSheetNumber WetSampleWeight, DrySampleWeight, PanWeight, CalcWeight;
    // Washed Sieve
    TSheetNumber WeightAfterWash, WashedPanWeight, WashedSampleWeight, CalcWashedWeight, Accuracy;
    // Hydrometer
    TSheetNumber AirDried, OvenDried, CorFactor;
    TSheetNumber HydrometerWgt, HydrometerPanWgt, HydrometerSampleWgt, HydrometerWgtRetained;
    TSheetNumber CorWeight;

    // ---- other controls
    // A text field holds at most kTextFieldLength characters.
    static constexpr int kTextFieldLength = 32767;
    QString TestedBy, UserDefined;
    // The date picker's date: it shows no date outside its calendar range.
    QDate TestDate = QDate(2000, 1, 1);
    bool SplitSample = false;
    TSheetChoice SplitSieve;
    bool SplitSieveEnabled = true;
    bool WashedSheetVisible = true;
    // The weight retained is of the hydrometer sample (else of the total sample).
    bool PercentHydro = false;
    TSheetChoice HydrometerType;

    // ---- grids: sieve and washed rows (6 columns), hydrometer readings (5)
    TCellTable SieveGrid{6}, WashedGrid{6}, HydrometerGrid{5};

    // ---- calculation state
    bool Filling = false;
    bool SieveCumulativeMode = false;
    bool WashedCumulativeMode = false;
    // The cumulative weight texts the calculations wrote, by grid row: a cell
    // that still holds one was computed, not typed, and is no entered
    // cumulative weight once its weight retained is gone.
    QStringList SieveCumulativeWritten, WashedCumulativeWritten;
    // Effective depth (cm) of the 152H hydrometer for the readings 0 to 60.
    std::array<double, 61> Depth152H{};
    // K factor by temperature (16 to 30 degrees) and specific gravity (2.45 to 2.85).
    std::array<std::array<double, 9>, 15> KTable{};
    double LastTemperature = 20.0;
    // Fraction of the dry sample that passed the sieve used for the split.
    double PassingAtSplit = 0;
    // The sample weights were cleared (or set to 0) after they had given a
    // dry sample weight: the percentages computed from it no longer hold.
    bool DrySampleWeightCleared = false;
    // The moisture weights the user entered; until then they follow the
    // sample weights (the moisture of the whole sample).
    bool AirDriedEntered = false;
    bool OvenDriedEntered = false;
    // The running recalculation (TRecalculation) and the messages it showed.
    int RecalculationDepth = 0;
    QStringList RecalculationMessages;
    // Messages about weights that stand wrong, told once until put right.
    QStringList StandingMessages;
    // A number is being typed into a field: the calculations show no message
    // until the field is left, when its handler runs again and tells what
    // still holds. A box must not take the keys that follow.
    bool Typing = false;

    // A view showing the sheet: a control other than the numeric fields and
    // the grids may have changed.
    std::function<void()> OnShow;

    // The specific gravity as its spin edit holds it: rounded to two decimals
    // through its text.
    double SpecificGravity() const { return specificGravity_; }
    void SetSpecificGravity(double value);
    // The date picker takes a date within its range, the nearest end of the
    // range for one outside it, and keeps its date for no date at all.
    void SetTestDate(const QDate& date);

protected:
    void Show() {
        if (OnShow) OnShow();
    }

private:
    double specificGravity_ = 2.65;
};

// An error box of the calculations (caption "Error", OK only, no icon), shown
// unless the running recalculation has shown the same text already, or a
// number is being typed into a field.
void ReportCalculationError(TSheetState& sheet, const QString& text);
