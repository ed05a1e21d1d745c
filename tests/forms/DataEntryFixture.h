#pragma once

#include "forms/DataEntryForm.h"
#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"
#include "widgets/ColumnGrid.h"
#include "widgets/FloatEdit.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

// Records and dialogs for the data entry tests.
namespace data_entry_test {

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

// A dialog filled from a record, as the hidden recalculation makes it.
inline std::unique_ptr<TDataEntryForm> filled(const TSieve& sieve, THydrometerClass* list = nullptr,
                                              bool includeSplitSieve = true) {
    auto form = std::make_unique<TDataEntryForm>();
    form->SetHydrometerClass(list);
    form->SetIncludeSplitSieve(includeSplitSieve);
    form->Sieve = sieve;
    form->FormActivate();
    return form;
}

inline QStringList columnTexts(const TColumnGrid* grid, int col) {
    QStringList out;
    for (int r = 0; r < grid->RowCount(); ++r)
        out << grid->Cell(col, r);
    return out;
}

// Sets one grid row's cells from left to right.
inline void setRow(TColumnGrid* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->SetCell(c, row, cells[c]);
}

} // namespace data_entry_test
