#include "analysis/Specifications.h"

#include "platform/Dataset.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "records/DatabaseBackup.h"
#include "records/ProgramState.h"
#include "records/Workspace.h"

#include <algorithm>
#include <cmath>

double RoundSize(float size) {
    return std::floor(static_cast<double>(size) * 1000.0 + 0.5) / 1000.0;
}

QList<TSpecification> LoadSpecifications(TWorkspace* workspace) {
    TQxDaoDataset& specs = workspace->SpecTable;
    TQxDaoDataset& rows = workspace->SpecData;
    QList<TSpecification> list;
    try {
        specs.Close();
        specs.Open();
        rows.Close();
        for (specs.First(); !specs.Eof(); specs.Next()) {
            TSpecification spec;
            spec.Index = specs.FieldByName(QStringLiteral("Index")).AsInteger();
            spec.SpecID = specs.FieldByName(QStringLiteral("SpecID")).AsString();
            spec.SpecName = specs.FieldByName(QStringLiteral("SpecName")).AsString();
            spec.Agency = specs.FieldByName(QStringLiteral("Agency")).AsString();
            spec.Description = specs.FieldByName(QStringLiteral("Description")).AsString();
            rows.Close();
            rows.ParamByName(QStringLiteral("SpecID")).SetAsString(spec.SpecID);
            rows.Open();
            for (rows.First(); !rows.Eof(); rows.Next()) {
                TSpecData row;
                row.SieveLabel = rows.FieldByName(QStringLiteral("SieveLabel")).AsString();
                row.SieveSize = rows.FieldByName(QStringLiteral("SieveSize")).AsFloat();
                row.LowerLimit = rows.FieldByName(QStringLiteral("LowerLimit")).AsFloat();
                row.UpperLimit = rows.FieldByName(QStringLiteral("UpperLimit")).AsFloat();
                spec.SpecRows << row;
            }
            rows.Close();
            std::stable_sort(
                spec.SpecRows.begin(), spec.SpecRows.end(),
                [](const TSpecData& a, const TSpecData& b) { return a.SieveSize > b.SieveSize; });
            list << spec;
        }
    } catch (...) {
        specs.Close();
        rows.Close();
        throw;
    }
    specs.Close();
    rows.Close();
    return list;
}

void WriteSpecifications(TWorkspace* workspace, const QList<TSpecification>& list) {
    TQxDaoDataset& specs = workspace->SpecTable;
    TQxDaoDataset& rows = workspace->SpecData;
    specs.Close();
    rows.Close();
    DeleteAllRecords(workspace, QStringLiteral("Specs"));
    DeleteAllRecords(workspace, QStringLiteral("SpecData"));
    specs.Open();
    rows.ParamByName(QStringLiteral("SpecID")).SetAsString(QString());
    rows.Open();
    for (qsizetype j = 0; j < list.size(); ++j) {
        const TSpecification& spec = list[j];
        if (spec.SpecID.isEmpty() || spec.SpecName.isEmpty()) continue;
        const int32_t index = static_cast<int32_t>(j + 1);
        specs.Insert();
        specs.FieldByName(QStringLiteral("Index")).SetAsInteger(index);
        specs.FieldByName(QStringLiteral("SpecID")).SetAsString(spec.SpecID);
        specs.FieldByName(QStringLiteral("SpecName")).SetAsString(spec.SpecName);
        specs.FieldByName(QStringLiteral("Agency")).SetAsString(spec.Agency);
        specs.FieldByName(QStringLiteral("Description")).SetAsString(spec.Description);
        specs.Post();
        for (const TSpecData& row : spec.SpecRows) {
            if (!(row.SieveSize > 0.0001)) continue;
            rows.Insert();
            rows.FieldByName(QStringLiteral("SpecIndex")).SetAsInteger(index);
            rows.FieldByName(QStringLiteral("SpecID")).SetAsString(spec.SpecID);
            rows.FieldByName(QStringLiteral("SieveLabel")).SetAsString(row.SieveLabel);
            rows.FieldByName(QStringLiteral("SieveIndex")).SetAsFloat(-row.SieveSize);
            rows.FieldByName(QStringLiteral("SieveSize")).SetAsFloat(row.SieveSize);
            rows.FieldByName(QStringLiteral("LowerLimit")).SetAsFloat(row.LowerLimit);
            rows.FieldByName(QStringLiteral("UpperLimit")).SetAsFloat(row.UpperLimit);
            rows.Post();
        }
    }
    specs.Close();
    rows.Close();
}

namespace {

QString classAndMessage(const std::exception& e) {
    if (const auto* p = dynamic_cast<const platform::Exception*>(&e))
        return p->ClassName() + p->Message();
    return QStringLiteral("Exception") + QString::fromUtf8(e.what());
}

} // namespace

TSpecSaveResult SaveSpecifications(TWorkspace* workspace, const QList<TSpecification>& list) {
    TQxDaoDataBase& db = workspace->VelastraDB;
    try {
        BackUpDatabase(db, BackupPathBeside(db.DatabaseName(), QStringLiteral("velastra.tmp")));
    } catch (const std::exception& e) {
        dlg::showMessage(classAndMessage(e));
        return TSpecSaveResult::NoBackup;
    }
    // One transaction: its rollback is what undoes a failed save.
    try {
        db.StartTransaction();
        WriteSpecifications(workspace, list);
        db.Commit();
        return TSpecSaveResult::Saved;
    } catch (const std::exception& e) {
        workspace->SpecTable.Close();
        workspace->SpecData.Close();
        AbandonTransaction(db);
        dlg::showMessage(classAndMessage(e));
        return TSpecSaveResult::Failed;
    }
}
