/*
 * Loads grading specifications from the program database and saves edits back through a three-way
 * merge of the list as loaded, the list as edited and the list stored now. SaveSpecifications
 * first backs the database up, then brings all three lists to StoredForm so they compare alike.
 * Inside one transaction it merges them, leaving the write out while conflicts stay open and
 * putting those conflicts to the user through a second callback. writeChanges issues only the
 * deletes, updates and inserts that turn the stored list into the merged one. SpecKey matches
 * specifications across the lists, ignoring ASCII case.
 */
#include "analysis/Specifications.h"

#include "platform/Dataset.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "records/DatabaseBackup.h"
#include "records/ListMerge.h"
#include "records/ProgramState.h"
#include "records/StoreErrors.h"
#include "records/Workspace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

// The float is widened before scaling, so 2.3456 gives floor(2345.6 + 0.5) / 1000 = 2.346.
double RoundSize(float size) {
    return std::floor(static_cast<double>(size) * 1000.0 + 0.5) / 1000.0;
}

namespace {

// Largest sieve first; rows of one size keep their order.
void sortLargestFirst(QList<TSpecData>& rows) {
    // Descending comparison; stable_sort keeps rows of equal size in their read order.
    std::stable_sort(rows.begin(), rows.end(), [](const TSpecData& a, const TSpecData& b) {
        return a.SieveSize > b.SieveSize;
    });
}

} // namespace

QList<TSpecification> LoadSpecifications(TWorkspace* workspace) {
    QList<TSpecification> list = ReadSpecifications(&workspace->VelastraDB);
    for (TSpecification& spec : list)
        sortLargestFirst(spec.SpecRows);
    return list;
}

QString SpecKey(const QString& specId) {
    QString key = specId;
    // Only A to Z are lowered; every other character stands, so "AbC-Ä" keys as "abc-Ä".
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}

TSpecification StoredForm(TSpecification spec) {
    // Written as a negated comparison, so a NaN size is dropped as well.
    spec.SpecRows.removeIf([](const TSpecData& row) { return !(row.SieveSize > 0.0001); });
    sortLargestFirst(spec.SpecRows);
    return spec;
}

bool SameSpecification(const TSpecification& a, const TSpecification& b) {
    // Index is left out, and rows compare in order. Both sides therefore need StoredForm for equal
    // rows to sort alike.
    return a.SpecID == b.SpecID && a.SpecName == b.SpecName && a.Agency == b.Agency &&
           a.Description == b.Description && a.SpecRows == b.SpecRows;
}

namespace {

QString specificationKey(const TSpecification& spec) {
    return SpecKey(spec.SpecID);
}

// The stored specification (its number) with the texts each copy changed and
// the rows of the copy that changed them.
std::optional<TSpecification> combineSpecifications(const TSpecification& was,
                                                    const TSpecification& mine,
                                                    const TSpecification& theirs) {
    return listmerge::mergeFields(was, mine, theirs, &TSpecification::SpecID,
                                  &TSpecification::SpecName, &TSpecification::Agency,
                                  &TSpecification::Description, &TSpecification::SpecRows);
}

// The specifications a save stores, as a load reads them back.
QList<TSpecification> storable(const QList<TSpecification>& list) {
    QList<TSpecification> out;
    for (const TSpecification& spec : list)
        if (!spec.SpecID.isEmpty() && !spec.SpecName.isEmpty()) out << StoredForm(spec);
    return out;
}

// Writes the difference of `theirs` (stored in the rows `rowIds`) and
// `merged`. Each write names its row of Specs, so that of two specifications
// of one SpecID only the one changed is written. Their SpecData rows, which
// readers find by SpecID, are shared: while another specification keeps the
// SpecID, only the rows numbered with the written one's Index go.
void writeChanges(TWorkspace* workspace, const QList<TSpecification>& theirs,
                  const QList<qint64>& rowIds, const QList<TSpecification>& merged) {
    TDatabase& db = workspace->VelastraDB;
    // New specifications are numbered above the largest stored Index. Stored 1, 2 and 5 give new
    // ones 6, then 7.
    int32_t lastIndex = 0;
    for (const TSpecification& spec : theirs)
        lastIndex = std::max(lastIndex, spec.Index);
    // Counts the merged specifications that share the key, the one being written included.
    const auto keptTimes = [&](const QString& specId) {
        return std::count_if(merged.cbegin(), merged.cend(), [&](const TSpecification& s) {
            return SpecKey(s.SpecID) == SpecKey(specId);
        });
    };
    // Shared SpecData rows are removed only for this specification's Index. Otherwise every row of
    // the SpecID goes.
    const auto removeRows = [&](const TSpecification& stored, bool shared) {
        if (shared)
            db.Execute(QStringLiteral("DELETE FROM SpecData WHERE SpecID = :id AND SpecIndex = "
                                      ":position"),
                       {{QStringLiteral("id"), stored.SpecID},
                        {QStringLiteral("position"), stored.Index}});
        else
            db.Execute(QStringLiteral("DELETE FROM SpecData WHERE SpecID = :id"),
                       {{QStringLiteral("id"), stored.SpecID}});
    };
    listmerge::writeDifference(
        theirs, merged, specificationKey, SameSpecification,
        [&](const TSpecification& gone, qsizetype at) {
            // rowIds runs parallel to `theirs`, so `at` picks the stored Specs row.
            db.Execute(QStringLiteral("DELETE FROM Specs WHERE rowid = :row"),
                       {{QStringLiteral("row"), rowIds[at]}});
            // The deleted specification is no longer in `merged`, so any count above 0 means
            // another one keeps the SpecID.
            removeRows(gone, keptTimes(gone.SpecID) > 0);
        },
        [&](const TSpecification& spec, const std::optional<TSpecification>& stored, qsizetype at) {
            // A changed one keeps its row and number; a new one comes last.
            const int32_t index = stored ? stored->Index : ++lastIndex;
            std::map<QString, QVariant> values = {{QStringLiteral("id"), spec.SpecID},
                                                  {QStringLiteral("name"), spec.SpecName},
                                                  {QStringLiteral("agency"), spec.Agency},
                                                  {QStringLiteral("text"), spec.Description},
                                                  {QStringLiteral("position"), index}};
            // An update keeps the rowid and leaves the stored Index column untouched.
            if (stored) {
                values[QStringLiteral("row")] = rowIds[at];
                db.Execute(QStringLiteral("UPDATE Specs SET SpecID = :id, SpecName = :name, "
                                          "Agency = :agency, Description = :text WHERE rowid = "
                                          ":row"),
                           values);
                // The updated specification itself is counted in `merged`, so only a count above 1
                // means another one shares the SpecID. Its old rows go before the new ones are
                // inserted.
                removeRows(*stored, keptTimes(stored->SpecID) > 1);
            } else {
                db.Execute(QStringLiteral("INSERT INTO Specs (\"Index\", SpecID, SpecName, Agency, "
                                          "Description) VALUES (:position, :id, :name, :agency, "
                                          ":text)"),
                           values);
            }
            // Every row is inserted afresh under the number used above. SieveIndex holds the
            // negated size, which ascends from the largest sieve down.
            for (const TSpecData& row : spec.SpecRows)
                db.Execute(QStringLiteral("INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, "
                                          "SieveIndex, SieveSize, LowerLimit, UpperLimit) VALUES "
                                          "(:position, :id, :label, :minus, :size, :lower, "
                                          ":upper)"),
                           {{QStringLiteral("position"), index},
                            {QStringLiteral("id"), spec.SpecID},
                            {QStringLiteral("label"), row.SieveLabel},
                            {QStringLiteral("minus"), -row.SieveSize},
                            {QStringLiteral("size"), row.SieveSize},
                            {QStringLiteral("lower"), row.LowerLimit},
                            {QStringLiteral("upper"), row.UpperLimit}});
        });
}

} // namespace

namespace {

void showNotSaved(const std::exception& e) {
    dlg::showMessage(QStringLiteral("The specifications could not be saved.\n\n") +
                     ErrorSentence(e));
}

} // namespace

TSpecSaveResult SaveSpecifications(TWorkspace* workspace, const QList<TSpecification>& loaded,
                                   const QList<TSpecification>& list) {
    TDatabase& db = workspace->VelastraDB;
    try {
        // The backup comes before any write, so a failed backup returns NoBackup with the database
        // untouched.
        BackUpDatabase(db, BackupPathBeside(db.DatabaseName(), QStringLiteral("velastra.tmp")));
    } catch (const std::exception& e) {
        showNotSaved(e);
        return TSpecSaveResult::NoBackup;
    }
    // Loaded and edited lists are brought to the form a read returns, so unchanged specifications
    // compare equal.
    const QList<TSpecification> was = storable(loaded);
    const QList<TSpecification> mine = storable(list);
    // Declared outside both callbacks, so what askOpen records stays available to every later call
    // of the merge.
    listmerge::Answers<TSpecification, decltype(&SameSpecification)> answers(SameSpecification);
    // One transaction: its rollback is what undoes a failed save.
    try {
        listmerge::saveAsking(
            db,
            [&] {
                QList<qint64> rowIds;
                // The stored list is read again inside the transaction, so the merge sees what
                // other copies stored up to this point.
                QList<TSpecification> theirs = ReadSpecifications(&db, &rowIds);
                for (TSpecification& spec : theirs)
                    spec = StoredForm(spec);
                const QList<TSpecification> merged =
                    listmerge::merge(was, mine, theirs, specificationKey, SameSpecification,
                                     combineSpecifications, answers);
                // With conflicts still unanswered nothing is written for this attempt.
                if (!answers.open.isEmpty()) return false;
                writeChanges(workspace, theirs, rowIds, merged);
                return true;
            },
            [&] {
                answers.askOpen([](const listmerge::Conflict<TSpecification>& c) {
                    // A missing side means that copy deleted the specification; its label comes
                    // from whichever side still holds it.
                    const TSpecification& spec = c.mine ? *c.mine : *c.theirs;
                    return listmerge::ask(QStringLiteral("the specification '%1'").arg(spec.SpecID),
                                          !c.mine, !c.theirs);
                });
            });
        // Reached only when saveAsking returns without throwing; any exception lands in the
        // handler below.
        return TSpecSaveResult::Saved;
    } catch (const std::exception& e) {
        showNotSaved(e);
        return TSpecSaveResult::Failed;
    }
}
