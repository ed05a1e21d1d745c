#pragma once

#include <QString>

class TCellTable;
class TSheetNumber;
class TSheetState;

// Entries no test can have, refused where they are typed: a negative weight;
// a sample and pan that weigh no more than their pan; a hydrometer reading,
// temperature or time out of range; weights retained beyond the dry sample;
// a number beyond the single precision the values are kept in. Each check
// gives the message that tells the user why (empty when the entry stands).

// A text the user leaves a numeric field with: the field's own weight, and
// with its pan or its sample and pan the sample weight they give. A text
// that is no number is left to the field.
QString FieldEntryRefusal(const TSheetState& sheet, const TSheetNumber& field, const QString& text);

// A specific gravity typed: outside the range of the K factor table no
// diameter can be computed.
QString SpecificGravityRefusal(double specificGravity);

// The cell of a sieve, washed or hydrometer grid that is left. A hydrometer
// cell holding exactly "0" always passes, as an empty reading or temperature
// the dialog wrote itself. A sieve weight is refused too when the running sum
// of the weights, from its row down, passes the dry sample weight.
QString CellEntryRefusal(const TSheetState& sheet, const TCellTable& grid, int col, int row);

// The first refused entry of the sheet, in the order of the dialog's pages,
// and where it stands: a field, or a cell of a grid.
struct TRefusedEntry {
    QString Message;
    const TSheetNumber* Field = nullptr;
    const TCellTable* Grid = nullptr;
    int Col = -1;
    int Row = -1;

    explicit operator bool() const { return !Message.isEmpty(); }
};
TRefusedEntry FirstRefusedEntry(const TSheetState& sheet);
