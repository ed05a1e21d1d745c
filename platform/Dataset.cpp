/*
 * Wraps a SQLite file, opened through Qt's QSQLITE driver, in a connection object and offers
 * record-at-a-time datasets over it. TDatabase opens lazily on the first Database() call, caches
 * prepared SELECTs by statement text, tracks one transaction, and keeps the set of datasets that
 * use it so Close and its destructor can close or detach them. A TDataset reads all rows of its
 * table or SELECT into memory in fetch. When the statement reads a single table, it also reads
 * each row's rowid so Post and Delete can write back by rowid. Edits run Edit or Insert, then
 * TField::SetValue into a buffer, then Post, which writes only the changed columns and updates the
 * cached rows.
 */
#include "platform/Dataset.h"

#include "platform/Dates.h"
#include "platform/NumberText.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

// Alias of the rowid column that fetch puts first in editable selects; the offset of 1 in fetch
// skips it, so callers never see it among the fields.
const QString kRowId = QStringLiteral("__qx_rowid");

// The engine's message, led by what it means to a user where that is known.
QString errorText(const QSqlError& e) {
    // The driver's own text is preferred over Qt's combined text. A numeric native code is passed
    // to DatabaseErrorText so known SQLite codes get a plain-language lead; a non-numeric code
    // leaves the engine text alone.
    const QString engine = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
    bool isCode = false;
    const int code = e.nativeErrorCode().toInt(&isCode);
    return isCode ? DatabaseErrorText(code, engine) : engine;
}

// A single-table SELECT that can carry rowids: "SELECT ... FROM name [WHERE|ORDER ...]".
QString editableTable(const QString& sql) {
    // Accepts a plain SELECT (not DISTINCT) from one table that is followed only by WHERE, ORDER,
    // a semicolon or the end, with no JOIN, UNION or GROUP later on. For example, "SELECT a, b
    // FROM t WHERE x = 1" gives "t", while "SELECT count(*) FROM t" gives an empty name and so a
    // read-only dataset.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*SELECT\s+(?!DISTINCT\b)(.+?)\s+FROM\s+("[^"]+"|\[[^\]]+\]|\w+)\s*)"
                       R"((?:WHERE\b|ORDER\b|;|$)(?!.*\b(?:JOIN|UNION|GROUP)\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch()) return {};
    if (m.captured(1).contains('(')) return {}; // functions and aggregates
    QString table = m.captured(2);
    // Strips one pair of surrounding quotes or brackets: "[my t]" gives my t.
    if (table.startsWith('"') || table.startsWith('[')) table = table.mid(1, table.size() - 2);
    return table;
}

QString quoted(const QString& name) {
    // Doubles embedded double quotes, so a"b becomes "a""b", and the result is one SQL identifier.
    QString n = name;
    n.replace('"', QLatin1String("\"\""));
    return '"' + n + '"';
}

QVariant valueOf(const QVariant& v) {
    return v;
}
QVariant valueOf(const TParam& p) {
    return p.Value();
}

// Binds only the names whose ":name" appears in the text; parameters the statement does not use
// are skipped rather than bound. Works for plain QVariant maps and for TParam maps through the
// valueOf overloads.
template <typename Map> void bindAll(QSqlQuery& q, const QString& sql, const Map& params) {
    for (const auto& [name, value] : params)
        if (sql.contains(':' + name)) q.bindValue(':' + name, valueOf(value));
}

} // namespace

QString DatabaseErrorText(int resultCode, const QString& engineText) {
    const QString engine = engineText.trimmed();
    QString meaning;
    // Extended codes carry the primary code in the low byte: 1032 & 0xFF is 8, so it takes the
    // read-only case, where the full code then picks the moved-file message.
    switch (resultCode & 0xFF) { // SQLite's primary result codes
    case 5:                      // SQLITE_BUSY
    case 6:                      // SQLITE_LOCKED
        meaning = QStringLiteral("Another copy of Velastra, or another program, was saving into "
                                 "the database and did not finish in time");
        break;
    case 8: // SQLITE_READONLY
        // SQLITE_READONLY_DBMOVED: the file it opened has been deleted or
        // replaced since, as when another copy deletes the project.
        meaning = resultCode == 1032
                      ? QStringLiteral("The database file is no longer there: it has been "
                                       "deleted or moved since it was opened (another copy of "
                                       "Velastra may have deleted the project)")
                      : QStringLiteral("The database cannot be written: the file or its folder "
                                       "is read-only");
        break;
    case 10: // SQLITE_IOERR
        meaning = QStringLiteral("The database file could not be read or written (a disk or "
                                 "network fault)");
        break;
    case 13: // SQLITE_FULL
        meaning = QStringLiteral("The disk that holds the database is full");
        break;
    // Codes with no known meaning pass the engine text through unchanged, without a trailing
    // period.
    default:
        return engine;
    }
    // Gives "meaning (engine text)." or, when the engine said nothing, "meaning.".
    return engine.isEmpty() ? meaning + '.' : QStringLiteral("%1 (%2).").arg(meaning, engine);
}

// ---------------------------------------------------------------- connection

TDatabase::TDatabase() {
    // The shared atomic counter gives each instance its own Qt connection name (…-0, …-1, …), so
    // several TDatabase objects never share a QSqlDatabase.
    static QAtomicInt counter;
    connectionName_ = QStringLiteral("qxdao-%1").arg(counter.fetchAndAddRelaxed(1));
}

TDatabase::~TDatabase() {
    Close();
    // Detaching each dataset stops its destructor from erasing itself from this object's set once
    // the set is gone.
    for (TDataset* ds : std::set<TDataset*>(datasets_))
        ds->database_ = nullptr;
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
}

void TDatabase::SetDatabaseName(const QString& fileName) {
    // Naming the same file again keeps the connection open; any other name closes it, and the
    // read-only reason, which belonged to the old file, is dropped.
    if (fileName == fileName_) return;
    Close();
    fileName_ = fileName;
    readOnlyReason_.clear();
}

void TDatabase::SetBusyTimeout(int milliseconds) {
    busyTimeout_ = std::max(0, milliseconds);
}

void TDatabase::Open() {
    // Open is idempotent; once connected, later calls return at once.
    if (connected_) return;
    if (fileName_.trimmed().isEmpty())
        throw EDatabaseEngineError(QStringLiteral("No database file is named."));
    const QFileInfo info(fileName_);
    if (info.isDir())
        throw EDatabaseEngineError(
            QStringLiteral("'%1' is a folder, not a database file.").arg(fileName_));
    if (!info.exists() || !info.isFile())
        throw EDatabaseEngineError(QStringLiteral("Could not find file '%1'.").arg(fileName_));
    {
        QFile f(fileName_);
        if (!f.open(QIODevice::ReadOnly))
            throw EDatabaseEngineError(QStringLiteral("Could not open file '%1'.").arg(fileName_));
        // Checks the 16-byte SQLite header before the driver opens the file, so an empty or
        // foreign file fails here with a clear message.
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            throw EDatabaseEngineError(
                QStringLiteral("The file '%1' is not a database of this program.").arg(fileName_));
    }
    // The connection is created once per name and reused on reopen; passing false means looking it
    // up does not open it.
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(fileName_);
    // The busy timeout is always set. A read-only reason opens the file read-only; otherwise
    // shared cache is added only when sharedCache_ is set. For example, 5000 with shared cache
    // gives "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_ENABLE_SHARED_CACHE".
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout_) +
        (readOnlyReason_.isEmpty()
             ? (sharedCache_ ? QStringLiteral(";QSQLITE_ENABLE_SHARED_CACHE") : QString())
             : QStringLiteral(";QSQLITE_OPEN_READONLY")));
    if (!db.open()) throw EDatabaseEngineError(errorText(db.lastError()));
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    connected_ = true;
}

void TDatabase::Close() {
    // Datasets are closed even when the connection is not open, so none keeps stale rows.
    for (TDataset* ds : std::set<TDataset*>(datasets_))
        ds->Close();
    prepared_.clear(); // before the connection they belong to
    if (!connected_) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // An unfinished transaction is rolled back rather than committed by the close.
    if (inTransaction_) db.rollback();
    inTransaction_ = false;
    db.close();
    connected_ = false;
    checked_.clear();
}

// Every use of the connection goes through here, so any call may throw the errors of Open on first
// use.
QSqlDatabase TDatabase::Database() {
    Open();
    return QSqlDatabase::database(connectionName_, false);
}

QStringList TDatabase::GetTableNames() {
    QSqlQuery q(Database());
    // ESCAPE '!' makes the underscore literal, so only names starting "sqlite_" are left out,
    // while a table named "sqliteX" is still listed.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name")))
        throw EDatabaseEngineError(errorText(q.lastError()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// A cached statement is reused only when its text and its list of bound parameter names both
// match; otherwise it is prepared again and replaces the entry. The returned reference points into
// the cache and stays valid only until the cache is cleared or the entry forgotten.
QSqlQuery& TDatabase::preparedSelect(const QString& text, const QStringList& bound) {
    QSqlDatabase db = Database();
    const auto found = prepared_.find(text);
    if (found != prepared_.end() && found->second.bound == bound) return found->second.query;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text)) throw EDatabaseEngineError(errorText(q.lastError()));
    Prepared& p = prepared_[text];
    p.query = std::move(q);
    p.bound = bound;
    return p.query;
}

void TDatabase::Execute(const QString& sql, const std::map<QString, QVariant>& params) {
    // A read-only reason is raised as the error itself before anything is prepared.
    if (!readOnlyReason_.isEmpty()) throw EDatabaseEngineError(readOnlyReason_);
    prepared_.clear(); // the statement may change a table's columns
    QSqlQuery q(Database());
    if (!q.prepare(sql)) throw EDatabaseEngineError(errorText(q.lastError()));
    bindAll(q, sql, params);
    if (!q.exec()) throw EDatabaseEngineError(errorText(q.lastError()));
}

void TDatabase::StartTransaction() {
    QSqlDatabase db = Database();
    // The connection is opened first, so open errors come before the nesting and read-only checks.
    if (inTransaction_)
        throw EDatabaseEngineError(QStringLiteral("A transaction is already running."));
    if (!readOnlyReason_.isEmpty()) throw EDatabaseEngineError(readOnlyReason_);
    // Every transaction here writes: it takes the write lock at once, waiting
    // out another connection's save. One that read first could not wait for
    // the lock later (SQLite refuses at once rather than deadlock).
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw EDatabaseEngineError(errorText(begin.lastError()));
    // Set only after BEGIN succeeds, so a failed start leaves no transaction to commit or roll
    // back.
    inTransaction_ = true;
}

void TDatabase::Commit() {
    if (!inTransaction_) throw EDatabaseEngineError(QStringLiteral("No transaction is running."));
    QSqlDatabase db = Database();
    // If the commit fails, the flag stays set, so Rollback can still end the transaction.
    if (!db.commit()) throw EDatabaseEngineError(errorText(db.lastError()));
    inTransaction_ = false;
}

void TDatabase::Rollback() {
    // Unlike Commit, a rollback with no transaction is a quiet no-op.
    if (!inTransaction_) return;
    QSqlDatabase db = Database();
    // The flag is cleared before the engine call, so a failing rollback does not leave the object
    // believing a transaction is still running.
    inTransaction_ = false;
    // What the checks found, and the columns the prepared statements return,
    // may have come with the transaction.
    checked_.clear();
    prepared_.clear();
    if (!db.rollback()) throw EDatabaseEngineError(errorText(db.lastError()));
}

// ---------------------------------------------------------------- field

const QString& TField::FieldName() const {
    // A TField is only a dataset pointer and a column index; every accessor reads through the
    // dataset, so while editing it returns the buffered value.
    return dataset_->fields_[index_];
}

QVariant TField::Value() const {
    return dataset_->currentValue(index_);
}

bool TField::IsNull() const {
    return Value().isNull();
}

QString TField::AsString() const {
    const QVariant v = Value();
    if (v.isNull()) return {};
    // Doubles go through numtext::formatGeneral rather than QVariant's own conversion.
    if (v.typeId() == QMetaType::Double) return numtext::formatGeneral(v.toDouble());
    return v.toString();
}

double TField::AsFloat() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        const QString s = v.toString();
        if (s.trimmed().isEmpty()) return 0;
        // The text is tried as written, then with '.' replaced by the local decimal separator:
        // with ',' as separator, "1.5" is retried as "1,5".
        if (!numtext::tryParse(s, d) &&
            !numtext::tryParse(QString(s).replace('.', numtext::decimalSeparator()), d))
            throw platform::EConvertError(
                QStringLiteral("'%1' is not a valid floating point value").arg(s));
        return d;
    }
    return v.toDouble();
}

int32_t TField::AsInteger() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    // Rounds with the current rounding mode (to nearest, ties to even by default: 2.5 gives 2)
    // before numtext::truncate32.
    if (v.typeId() == QMetaType::Double) return numtext::truncate32(std::nearbyint(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Surrounding spaces are allowed (" 42 " gives 42), but a fraction such as "4.2" raises
        // EConvertError.
        const int32_t i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw platform::EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return i;
    }
    // Other types are read as 64-bit and narrowed to 32 bits.
    return static_cast<int32_t>(v.toLongLong());
}

bool TField::AsBoolean() const {
    const QVariant v = Value();
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return false;
        // A leading T or Y in either case counts as true ("yes", "true"); otherwise the text must
        // parse as a nonzero number, so "no" and "0.0" are false and "2" is true.
        const QChar c = s.at(0).toUpper();
        if (c == 'T' || c == 'Y') return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0;
    }
    return v.toDouble() != 0;
}

double TField::AsDateTime() const {
    const QVariant v = Value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        // Text that is not a recognised date falls back to AsFloat, which raises EConvertError for
        // text that is not a number either.
        if (dates::tryTextToDate(v.toString(), d)) return d;
        return AsFloat();
    }
    return v.toDouble();
}

void TField::SetValue(const QVariant& value) {
    TDataset& ds = *dataset_;
    if (ds.state_ != TDataset::State::Edit && ds.state_ != TDataset::State::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // The index comes from FieldByName; buffer_ and changed_ are sized to the field count by
    // Insert and Edit, and the changed flag makes Post write this column.
    ds.buffer_[index_] = value;
    ds.changed_[index_] = true;
}

// ---------------------------------------------------------------- dataset

TDataset::TDataset(TDatabase* database) {
    // Registers the dataset with the database through SetDatabase, so the database can close it.
    SetDatabase(database);
}

TDataset::~TDataset() {
    if (database_) database_->datasets_.erase(this);
}

void TDataset::SetDatabase(TDatabase* database) {
    // The dataset is closed before moving, so no rows read through the old connection remain.
    Close();
    if (database_) database_->datasets_.erase(this);
    database_ = database;
    if (database_) database_->datasets_.insert(this);
}

void TDataset::SetSQL(const QString& sql) {
    Close();
    // A statement and a table name exclude each other: setting one clears the other and all
    // parameters.
    sql_ = sql;
    tableName_.clear();
    params_.clear();
}

void TDataset::SetTableName(const QString& table) {
    Close();
    sql_.clear();
    tableName_ = table;
    params_.clear();
}

TParam& TDataset::ParamByName(const QString& name) {
    // Creates an empty parameter on first use of a name.
    return params_[name];
}

QSqlDatabase TDataset::connection() {
    if (!database_) throw EDatabaseEngineError(QStringLiteral("The dataset has no database."));
    return database_->Database();
}

void TDataset::fetch() {
    connection(); // a dataset without a database fails here
    QString select;
    QString table = tableName_;
    if (sql_.isEmpty()) {
        // A table dataset always reads the rowid first, under kRowId, and is always editable.
        select = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kRowId, quoted(tableName_));
        editable_ = true;
    } else {
        // The regular expression runs again only when the statement text has changed since the
        // last fetch.
        if (analysedSql_ != sql_) {
            analysedTable_ = editableTable(sql_);
            analysedSql_ = sql_;
        }
        table = analysedTable_;
        editable_ = !table.isEmpty();
        select = sql_;
        if (editable_) {
            static const QRegularExpression lead(QStringLiteral(R"(^\s*SELECT\s+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            // Prepends the rowid to the select list: "SELECT a FROM t" becomes "SELECT rowid AS
            // __qx_rowid, a FROM t".
            select.replace(lead, QStringLiteral("SELECT rowid AS %1, ").arg(kRowId));
        }
    }
    QStringList bound;
    for (const auto& [name, param] : params_)
        if (sql_.contains(':' + name)) bound << name;
    QSqlQuery& q = database_->preparedSelect(select, bound);
    // A statement that failed is prepared afresh the next time.
    const auto failed = [&](const QSqlError& error) {
        const QString text = errorText(error);
        database_->forgetPrepared(select);
        return EDatabaseEngineError(text);
    };
    bindAll(q, sql_, params_);
    if (!q.exec()) throw failed(q.lastError());
    const QSqlRecord rec = q.record();
    const int offset = editable_ ? 1 : 0;
    QStringList fields;
    for (int i = offset; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    std::vector<std::vector<QVariant>> rows;
    std::vector<qint64> ids;
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(rec.count() - offset));
        for (int i = offset; i < rec.count(); ++i)
            row.push_back(q.value(i));
        rows.push_back(std::move(row));
        if (editable_) ids.push_back(q.value(0).toLongLong());
    }
    // An error while stepping through rows is reported here, since next() only returns false.
    if (q.lastError().isValid()) throw failed(q.lastError());
    q.finish(); // the statement stays prepared, its read ended
    // A statement dataset's table name is derived from the statement here and cleared again by
    // Close.
    if (!sql_.isEmpty()) tableName_ = editable_ ? table : QString();
    // Fields, rows and ids are replaced only after the whole read succeeds, so a failed fetch
    // leaves the previous contents in place.
    fields_ = fields;
    rows_ = std::move(rows);
    rowIds_ = std::move(ids);
}

void TDataset::Open() {
    if (Active()) return;
    if (sql_.isEmpty() && tableName_.isEmpty())
        throw EDatabaseEngineError(QStringLiteral("The dataset has no statement."));
    fetch();
    state_ = State::Browse;
    // First sets eof_ when the result is empty.
    First();
}

void TDataset::Close() {
    state_ = State::Inactive;
    rows_.clear();
    rowIds_.clear();
    buffer_.clear();
    changed_.clear();
    current_ = 0;
    eof_ = true;
    // Only a derived table name is cleared; a dataset opened by table name keeps it.
    if (!sql_.isEmpty()) tableName_.clear();
}

// Runs a statement that returns no rows. The dataset is closed first, and the prepared-statement
// cache is cleared because the statement may change a table.
void TDataset::Execute() {
    if (sql_.isEmpty()) throw EDatabaseEngineError(QStringLiteral("The dataset has no statement."));
    if (database_ && !database_->readOnlyReason_.isEmpty())
        throw EDatabaseEngineError(database_->readOnlyReason_);
    Close();
    QSqlDatabase db = connection();
    database_->prepared_.clear(); // the statement may change a table's columns
    QSqlQuery q(db);
    if (!q.prepare(sql_)) throw EDatabaseEngineError(errorText(q.lastError()));
    bindAll(q, sql_, params_);
    if (!q.exec()) throw EDatabaseEngineError(errorText(q.lastError()));
}

void TDataset::First() {
    requireOpen();
    current_ = 0;
    eof_ = rows_.empty();
}

void TDataset::Next() {
    requireOpen();
    // A pending edit or insert is posted before moving.
    if (state_ != State::Browse) Post();
    // At the last row the cursor stays put and only eof_ is set: with 3 rows, Next from index 2
    // leaves index 2 with eof_ true.
    if (current_ + 1 < static_cast<int>(rows_.size()))
        ++current_;
    else
        eof_ = true;
}

int TDataset::fieldIndex(const QString& name) const {
    const QString wanted = name.trimmed();
    // Names are matched trimmed and without regard to case; with duplicate column names, the first
    // wins.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TField TDataset::FieldByName(const QString& name) {
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return TField(this, i);
}

QStringList TDataset::GetFieldNames() {
    // Opens the dataset, running its query, if it is not open yet.
    Open();
    return fields_;
}

QVariant TDataset::currentValue(int index) const {
    // While editing or inserting, values come from the buffer, not the cached row.
    if (state_ == State::Edit || state_ == State::Insert) return buffer_[index];
    if (rows_.empty()) return {};
    return rows_[static_cast<size_t>(current_)][index];
}

void TDataset::requireOpen() const {
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataset::requireEditable() const {
    requireOpen();
    if (!editable_) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataset::Insert() {
    requireEditable();
    // A pending edit or insert is posted first; the new buffer starts all null with nothing marked
    // changed.
    if (state_ != State::Browse) Post();
    buffer_.assign(static_cast<size_t>(fields_.size()), QVariant());
    changed_.assign(static_cast<size_t>(fields_.size()), false);
    state_ = State::Insert;
}

void TDataset::Edit() {
    requireEditable();
    // Calling Edit while already editing or inserting keeps the current buffer.
    if (state_ != State::Browse) return;
    // Edit on an empty dataset turns into Insert.
    if (rows_.empty()) {
        Insert();
        return;
    }
    buffer_ = rows_[static_cast<size_t>(current_)];
    changed_.assign(static_cast<size_t>(fields_.size()), false);
    state_ = State::Edit;
}

void TDataset::Post() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    if (database_ && !database_->readOnlyReason_.isEmpty())
        throw EDatabaseEngineError(database_->readOnlyReason_);
    QSqlQuery q(connection());
    QStringList names;
    std::vector<QVariant> values;
    for (int i = 0; i < fields_.size(); ++i)
        if (changed_[static_cast<size_t>(i)]) {
            names << quoted(fields_[i]);
            values.push_back(buffer_[static_cast<size_t>(i)]);
        }
    if (state_ == State::Insert) {
        // With no column set, the row is inserted with the table's defaults.
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(tableName_))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(tableName_), names.join(QStringLiteral(", ")),
                           QStringList(names.size(), QStringLiteral("?"))
                               .join(QStringLiteral(", ")));
        if (!q.prepare(sql)) throw EDatabaseEngineError(errorText(q.lastError()));
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec()) throw EDatabaseEngineError(errorText(q.lastError()));
        const qint64 id = q.lastInsertId().toLongLong();
        // The new row goes just after the current one (or first when the dataset is empty) in the
        // cached rows, with the engine's last insert id as its rowid. Columns not set stay null in
        // the cached row until Refresh reads them back.
        const size_t at = rows_.empty() ? 0 : static_cast<size_t>(current_) + 1;
        rows_.insert(rows_.begin() + static_cast<long>(at), buffer_);
        rowIds_.insert(rowIds_.begin() + static_cast<long>(at), id);
        current_ = static_cast<int>(at);
    } else {
        // With fields a, b and c and only b changed, this builds UPDATE "t" SET "b" = ? WHERE
        // rowid = ?, with the rowid bound last; when nothing changed, no statement runs.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoted(tableName_), sets.join(QStringLiteral(", ")));
            if (!q.prepare(sql)) throw EDatabaseEngineError(errorText(q.lastError()));
            for (const QVariant& v : values)
                q.addBindValue(v);
            q.addBindValue(rowIds_[static_cast<size_t>(current_)]);
            if (!q.exec()) throw EDatabaseEngineError(errorText(q.lastError()));
        }
        rows_[static_cast<size_t>(current_)] = buffer_;
    }
    // Reached only when the write succeeded. On an engine error the dataset stays in Edit or
    // Insert with its buffer, so the caller can retry or Cancel.
    state_ = State::Browse;
    eof_ = false;
    buffer_.clear();
    changed_.clear();
}

void TDataset::Cancel() {
    // An inserted row that was never posted never reaches the cached rows.
    if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
    buffer_.clear();
    changed_.clear();
}

void TDataset::Delete() {
    requireEditable();
    if (database_ && !database_->readOnlyReason_.isEmpty())
        throw EDatabaseEngineError(database_->readOnlyReason_);
    // Deleting during Insert only drops the unposted row.
    if (state_ == State::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (rows_.empty())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    QSqlQuery q(connection());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(tableName_))))
        throw EDatabaseEngineError(errorText(q.lastError()));
    q.addBindValue(rowIds_[static_cast<size_t>(current_)]);
    if (!q.exec()) throw EDatabaseEngineError(errorText(q.lastError()));
    rows_.erase(rows_.begin() + current_);
    rowIds_.erase(rowIds_.begin() + current_);
    // The cursor keeps its index, which now holds the next row, or moves to the new last row: with
    // 3 rows, deleting index 2 leaves index 1.
    if (current_ >= static_cast<int>(rows_.size()))
        current_ = std::max(0, static_cast<int>(rows_.size()) - 1);
    eof_ = rows_.empty();
}

void TDataset::Refresh() {
    requireOpen();
    if (state_ != State::Browse) Post();
    // The current row is remembered by rowid when the dataset has rowids, otherwise by position.
    const qint64 id = editable_ && !rowIds_.empty() ? rowIds_[static_cast<size_t>(current_)] : -1;
    const int oldCurrent = current_;
    fetch();
    current_ = 0;
    if (id >= 0) {
        // An editable dataset returns to the same rowid, or to the first row when that row is
        // gone.
        for (size_t i = 0; i < rowIds_.size(); ++i)
            if (rowIds_[i] == id) current_ = static_cast<int>(i);
    } else {
        // A read-only dataset keeps its old position, clamped to the new row count: old index 5
        // with 3 rows now gives 2.
        current_ = std::clamp(oldCurrent, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
    }
    eof_ = rows_.empty();
}
