/*
 * Reads grading specifications from tables Specs and SpecData through parameterised TDataset
 * queries and turns their rows into plot envelopes. One helper lists Specs in rowid order and,
 * when asked, fills each entry's rows with one SpecData query per specification after the Specs
 * query is closed. The lookups by SpecID use the same field mapping, and the envelope functions
 * build on ReadSpecRows, with the template's ShowSpec deciding whether any envelope is read or
 * returned.
 */
#include "records/GradingSpecifications.h"

#include "platform/Dataset.h"

namespace {

// Whether a template shows the envelope of its specification.
bool showsEnvelope(const TTemplate& t) {
    return t.ShowSpec;
}

// The texts of the current row of a dataset over table Specs.
void readSpecificationRow(TDataset& specs, TSpecification& spec) {
    spec.Index = specs.FieldByName(QStringLiteral("Index")).AsInteger();
    spec.SpecID = specs.FieldByName(QStringLiteral("SpecID")).AsString();
    spec.SpecName = specs.FieldByName(QStringLiteral("SpecName")).AsString();
    spec.Agency = specs.FieldByName(QStringLiteral("Agency")).AsString();
    spec.Description = specs.FieldByName(QStringLiteral("Description")).AsString();
}

QList<TSpecification> listSpecifications(TDatabase* database, QList<qint64>* rowIds,
                                         bool withRows) {
    TDataset specs(database);
    // rowid is selected under its own name, RowNumber, so it can be read by field name next to all
    // the table's columns; ordering by it gives table order.
    specs.SetSQL(QStringLiteral("SELECT rowid AS RowNumber, * FROM Specs ORDER BY rowid"));
    specs.Open();
    QList<TSpecification> list;
    list.reserve(specs.RecordCount());
    for (specs.First(); !specs.Eof(); specs.Next()) {
        TSpecification spec;
        readSpecificationRow(specs, spec);
        // Appended in step with `list`, so the ids added here pair with the entries by position;
        // anything `rowIds` already held stays ahead of them.
        if (rowIds) *rowIds << specs.FieldByName(QStringLiteral("RowNumber")).Value().toLongLong();
        list << spec;
    }
    specs.Close();
    // Each specification then costs one more query, so reading all of n specifications runs n + 1
    // queries.
    if (withRows)
        for (TSpecification& spec : list)
            spec.SpecRows = ReadSpecRows(database, spec.SpecID);
    return list;
}

} // namespace

QList<TSpecification> ListSpecifications(TDatabase* database, QList<qint64>* rowIds) {
    return listSpecifications(database, rowIds, false);
}

QList<TSpecification> ReadSpecifications(TDatabase* database, QList<qint64>* rowIds) {
    return listSpecifications(database, rowIds, true);
}

bool ReadSpecification(TDatabase* database, const QString& specId, TSpecification& spec) {
    TDataset specs(database);
    specs.SetSQL(QStringLiteral("SELECT * FROM Specs WHERE SpecID = :SpecID ORDER BY rowid"));
    specs.ParamByName(QStringLiteral("SpecID")).SetAsString(specId);
    specs.Open();
    // No match returns before any field is read, so `spec` keeps what it held.
    if (specs.RecordCount() == 0) return false;
    specs.First();
    readSpecificationRow(specs, spec);
    // The rows are looked up by the `specId` argument, not by the SpecID just read from the row.
    spec.SpecRows = ReadSpecRows(database, specId);
    return true;
}

QList<TSpecData> ReadSpecRows(TDatabase* database, const QString& specId) {
    // The SpecData index is on (SpecID, SieveIndex): rows of equal SieveIndex
    // come in the order they were stored, with or without the index.
    TDataset rows(database);
    rows.SetSQL(QStringLiteral(
        "SELECT * FROM SpecData WHERE SpecID = :SpecID\nORDER BY SieveIndex, rowid;"));
    rows.ParamByName(QStringLiteral("SpecID")).SetAsString(specId);
    rows.Open();
    QList<TSpecData> list;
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

std::optional<TEnvelope> TemplateEnvelope(TDatabase* database, const TTemplate& t) {
    // No query runs when the template hides its specification.
    if (!showsEnvelope(t)) return std::nullopt;
    return SpecEnvelope(ReadSpecRows(database, t.SpecId));
}

TEnvelope TemplateEnvelope(const TTemplate& t, const TEnvelope& read) {
    return showsEnvelope(t) ? read : TEnvelope{};
}
