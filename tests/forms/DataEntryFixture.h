#pragma once

#include "forms/DataEntryForm.h"
#include "records/SieveRecord.h"
#include "records/UserHydrometers.h"
#include "tests/analysis/SheetFixture.h"
#include "widgets/ColumnGrid.h"
#include "tests/KeyInput.h"
#include "widgets/Dialogs.h"
#include "widgets/FloatEdit.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include <QStringList>
#include <initializer_list>
#include <memory>

// Records and dialogs for the data entry tests.
namespace data_entry_test {

using sheet_test::Reading;
using sheet_test::SieveColumn;
using enum sheet_test::SieveColumn;
using sheet_test::readings;
using sheet_test::Row;
using sheet_test::sieveRows;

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

// Answers a message as a real box does: it takes the focus from the dialog,
// runs its own event loop, and goes with the Return key pressed in it, once
// `whileUp` (what the window system hands over meanwhile) has run.
inline void showRealBox(const dlg::MessageRequest& request,
                        const std::function<void()>& whileUp = {}) {
    QMessageBox box(QMessageBox::NoIcon, request.caption, request.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    QTimer::singleShot(0, &box, [&box, &whileUp] {
        if (whileUp) whileUp();
        QApplication::setActiveWindow(&box);
        key_input::press(&box, Qt::Key_Return);
    });
    box.exec();
}

// Sets one grid row's cells from left to right.
inline void setRow(TColumnGrid* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c)
        grid->SetCell(c, row, cells[c]);
}

} // namespace data_entry_test
