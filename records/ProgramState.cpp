/*
 * Holds the program-wide state (the current project record, the standard sieve list and the
 * hydrometer time list) and small helpers for numbers, names, the trash and database tables.
 * CreateProgramState must run before anything reads CurrentDb, and FreeCurrentDb leaves it null.
 * The table helpers go through a workspace: DeleteAllRecords uses its DeleteQuery, and TableExists
 * refills its TableNameList.
 */
#include "records/ProgramState.h"

#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <climits>

TCurrentDb* CurrentDb = nullptr;
QList<TSieveSizes> SieveSizeList;
QList<TTimes> HydrometerTimeList;
const QString VersionText = QStringLiteral("1.20");
QString HelpFilePath;

void CreateProgramState() {
    // Deleting the old record first keeps a repeated call from leaking it; deleting a null pointer
    // does nothing.
    delete CurrentDb;
    CurrentDb = new TCurrentDb;
    SieveSizeList.clear();
    HydrometerTimeList.clear();
}

void SortSieveSizes(QList<TSieveSizes>& list) {
    // Sorts largest first, and stable_sort keeps the stored order among equal sizes: sizes 0.075,
    // 4.75 and 2 become 4.75, 2, 0.075.
    std::stable_sort(list.begin(), list.end(),
                     [](const TSieveSizes& a, const TSieveSizes& b) { return a.Size > b.Size; });
}

void FreeCurrentDb() {
    delete CurrentDb;
    // Nulled so that a second free, or a later CreateProgramState, does not delete the same object
    // twice.
    CurrentDb = nullptr;
}

double StrToFloatOrZero(const QString& text) {
    return numtext::toFloatOrZero(text);
}

QString FloatToText(float value) {
    try {
        // Fifteen significant digits; if formatting throws, the text "0.0" is given instead.
        return numtext::formatGeneral(static_cast<double>(value), 15);
    } catch (...) {
        return QStringLiteral("0.0");
    }
}

bool IsValidName(const QString& name) {
    static const QString refused = QStringLiteral(":#<>?|\"'");
    // Each character is checked against the refused set, so an empty name passes.
    for (const QChar c : name)
        if (refused.contains(c)) return false;
    return true;
}

void DeleteToRecycleBin(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The length is counted in local 8-bit bytes, not characters; a path that is too long is
    // reported and nothing is moved.
    if (absolute.toLocal8Bit().size() >= PATH_MAX) {
        dlg::messageBox(QStringLiteral("The path is too long to delete:\n%1").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    if (!QFileInfo::exists(absolute)) {
        dlg::messageBox(QStringLiteral("Cannot delete %1: the file does not exist.").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
        return;
    }
    // The home trash lives in the data folder, which the trash does not make:
    // without it the file would be "trashed" into the working directory.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(absolute);
    // A failed move only shows a message; nothing is thrown to the caller.
    if (!file.moveToTrash())
        dlg::messageBox(QStringLiteral("Cannot move %1 to the trash.").arg(absolute),
                        QStringLiteral("Error"), dlg::Ok, dlg::Icon::Error);
}

void DeleteAllRecords(TWorkspace* workspace, const QString& tableName) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Only identifier characters pass, so the name can be put between quotes in the SQL without
    // escaping: "Sizes" passes, while "My Table" throws before the query is touched.
    if (!identifier.match(tableName).hasMatch())
        throw EDatabaseEngineError(QStringLiteral("Invalid table name '%1'.").arg(tableName));
    workspace->DeleteQuery.Close();
    workspace->DeleteQuery.SetSQL(QStringLiteral("DELETE FROM \"%1\"").arg(tableName));
    workspace->DeleteQuery.Execute();
}

bool TableExists(TWorkspace* workspace, const QString& tableName, TDataset& dataset) {
    // Cleared first, so the list holds only this database's names.
    workspace->TableNameList.clear();
    if (!dataset.Database())
        throw EDatabaseEngineError(QStringLiteral("The dataset has no database."));
    for (const QString& name : dataset.Database()->GetTableNames())
        workspace->TableNameList << name;
    const QString wanted = tableName.trimmed();
    // Both sides are trimmed but case counts: "Sizes " matches "Sizes", while "sizes" does not.
    for (const QString& name : workspace->TableNameList)
        if (name.trimmed() == wanted) return true;
    return false;
}

bool FieldExists(const QString& fieldName, TDataset& dataset) {
    const QStringList names = dataset.GetFieldNames();
    const QString wanted = fieldName.trimmed();
    for (const QString& name : names)
        if (name.trimmed() == wanted) return true;
    return false;
}
