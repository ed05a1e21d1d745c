#pragma once

#include "analysis/HydrometerCalculations.h"
#include "analysis/TestSheet.h"
#include "platform/NumberText.h"
#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

// Records and test sheets for the calculation tests.
namespace sheet_test {

// The columns of the sieve grids.
enum SieveColumn { Plot, Label, Size, Retained, Cumulative, Percent };

struct Row {
    double size;
    const char* label;
    double retained;
    double cumulative = 0;
    int32_t checked = kSievePlotted;
};

inline QList<TSieveSizeData> sieveRows(std::initializer_list<Row> rows) {
    QList<TSieveSizeData> out;
    for (const Row& r : rows) {
        TSieveSizeData d;
        d.Checked = r.checked;
        d.SieveSize = r.size;
        d.SieveLabel = QString::fromLatin1(r.label);
        d.WeightRetained = r.retained;
        d.CumulativeWeight = r.cumulative;
        out.append(d);
    }
    return out;
}

struct Reading {
    double time, reading, temperature;
};

inline QList<THydrometer> readings(std::initializer_list<Reading> rows) {
    QList<THydrometer> out;
    for (const Reading& r : rows) {
        THydrometer h;
        h.Time = r.time;
        h.Reading = r.reading;
        h.Temperature = r.temperature;
        out.append(h);
    }
    return out;
}

// A test sheet filled from a record, as the recalculation on open fills it.
inline std::unique_ptr<TTestSheet> filled(const TSieve& sieve, THydrometerClass* list = nullptr,
                                          bool includeSplitSieve = true) {
    auto sheet = std::make_unique<TTestSheet>();
    sheet->UserHydrometerList = list;
    sheet->IncludeSplitSieve = includeSplitSieve;
    sheet->Sieve = sieve;
    sheet->Fill();
    return sheet;
}

// A filled sheet with a corrected weight and readings of one hydrometer
// type, its hydrometer grid computed.
inline std::unique_ptr<TTestSheet> hydrometerTest(int32_t type, double corrected,
                                                  std::initializer_list<Reading> rows,
                                                  double gs = 2.65,
                                                  THydrometerClass* list = nullptr) {
    TSieve s;
    s.HydrometerType = type;
    s.SpecificGravity = gs;
    s.HydrometerRows = readings(rows);
    auto f = filled(s, list);
    f->CorWeight.SetText(numtext::formatGeneral(corrected));
    CalculateHydrometer(*f);
    return f;
}

inline QStringList columnTexts(const TCellTable& grid, int col) {
    QStringList out;
    for (int r = 0; r < grid.RowCount(); ++r)
        out << grid.Cell(col, r);
    return out;
}

// Sets one grid row's cells from left to right.
inline void setRow(TCellTable& grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid.SetCell(c, row, cells[c]);
}

// Types a text into a field key by key, then leaves the field.
inline void typeAndLeave(TTestSheet& f, TSheetNumber& field, const QString& text) {
    for (int i = 1; i <= text.size(); ++i)
        f.TypeInto(field, text.left(i));
    field.Exit();
}

} // namespace sheet_test
