/*
 * Reads the rows of one grading specification from the SpecData table in sieve order and turns
 * them into the envelope a template draws. SpecEnvelope works on the list that ReadSpecRows gives,
 * keeping only the rows that carry a limit.
 */
#include "records/SpecificationRows.h"

#include "platform/Dataset.h"

QList<TSpecData> ReadSpecRows(TDatabase* database, const QString& specId) {
    // The SpecData index is on (SpecID, SieveIndex): rows of equal SieveIndex
    // come in the order they were stored, with or without the index.
    TDataset rows(database);
    rows.SetSQL(QStringLiteral(
        "SELECT * FROM SpecData WHERE SpecID = :SpecID\nORDER BY SieveIndex, rowid;"));
    rows.ParamByName(QStringLiteral("SpecID")).SetAsString(specId);
    rows.Open();
    QList<TSpecData> list;
    // Room for every row counted is reserved before the loop appends them one by one.
    list.reserve(rows.RecordCount());
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TSpecData row;
        row.SieveLabel = rows.FieldByName(QStringLiteral("SieveLabel")).AsString();
        row.SieveSize = rows.FieldByName(QStringLiteral("SieveSize")).AsFloat();
        row.LowerLimit = rows.FieldByName(QStringLiteral("LowerLimit")).AsFloat();
        row.UpperLimit = rows.FieldByName(QStringLiteral("UpperLimit")).AsFloat();
        list << row;
    }
    return list;
}

TEnvelope SpecEnvelope(const QList<TSpecData>& rows) {
    TEnvelope envelope;
    for (const TSpecData& row : rows)
        if (row.LowerLimit > 0 || row.UpperLimit > 0) {
            envelope.Lower.append({row.SieveSize, row.LowerLimit});
            envelope.Upper.append({row.SieveSize, row.UpperLimit});
        }
    return envelope;
}
