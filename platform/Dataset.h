#pragma once

#include "platform/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

// The database layer: connections to SQLite files and datasets over them,
// with the dataset operations the system is written against. Every failure
// of the database engine raises EDatabaseEngineError; asking a dataset for a
// column it does not have, or for an operation its state refuses, raises
// EDatabaseError.

class EDatabaseError : public platform::Exception {
public:
    using platform::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

class TDataset;

// An error of the database engine as the user reads it: SQLite's result code
// (extended codes too) and its message, led by what it means where that is
// known (another copy saving, a read-only file, a full disk...).
QString DatabaseErrorText(int resultCode, const QString& engineText);

// One database connection. Setting the file only points it; it opens on
// Open() or when a dataset on it is opened. Only existing SQLite files open.
class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Points the connection at a file; an open connection is closed first.
    void SetDatabaseName(const QString& fileName);
    const QString& DatabaseName() const { return fileName_; }

    // How long a statement waits for another connection's lock on the file
    // before it fails with "database is locked"; takes effect at the next open.
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const { return busyTimeout_; }

    // Shares the connection's page cache with the other connections of this
    // program to the same file that ask for it (the backup's): a change made
    // here then reaches a backup copy in progress instead of restarting it.
    // Takes effect at the next open.
    void SetSharedCache(bool shared) { sharedCache_ = shared; }

    // Refuses every change from now on, with `reason` as the error of each
    // attempt; the file opens read-only at the next open. Pointing the
    // connection at another file lifts it.
    void SetReadOnly(const QString& reason) { readOnlyReason_ = reason; }
    const QString& ReadOnlyReason() const { return readOnlyReason_; }

    void Open();
    // Closes every dataset on the connection, then the connection itself; a
    // transaction still running is given up.
    void Close();
    bool Connected() const { return connected_; }

    // Names of the tables, in name order.
    QStringList GetTableNames();

    // Runs an action statement with ":name" parameters.
    void Execute(const QString& sql, const std::map<QString, QVariant>& params = {});

    // Begins a transaction holding the write lock (waiting up to the busy
    // timeout for another connection's), so that its reads and writes see
    // one state of the file.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // The open Qt connection (opening it when needed).
    QSqlDatabase Database();

    // Checks of the database's tables that hold for as long as the connection
    // stays open (a migration that found its columns there): forgotten when
    // it closes, so that a file opened anew is checked again, and when a
    // transaction is rolled back, which may take the columns with it.
    bool Checked(const QString& check) const { return connected_ && checked_.count(check) > 0; }
    void SetChecked(const QString& check) {
        if (connected_) checked_.insert(check);
    }

private:
    friend class TDataset;
    // A prepared SELECT of this connection (preparing the same text again
    // for the next dataset that opens on it), with the names it binds.
    QSqlQuery& preparedSelect(const QString& text, const QStringList& bound);
    void forgetPrepared(const QString& text) { prepared_.erase(text); }

    QString fileName_;
    QString connectionName_;
    QString readOnlyReason_;
    int busyTimeout_ = 5000;
    bool sharedCache_ = false;
    bool connected_ = false;
    bool inTransaction_ = false;
    std::set<TDataset*> datasets_;
    std::set<QString> checked_;
    // Kept while the connection stays open and no statement that may change
    // the tables' columns (an action statement, a rollback) has run on it.
    struct Prepared {
        QSqlQuery query;
        QStringList bound;
    };
    std::map<QString, Prepared> prepared_;
};

// A column of the dataset's current record, read or written by name.
class TField {
public:
    TField(TDataset* dataset, int index) : dataset_(dataset), index_(index) {}

    const QString& FieldName() const;
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    double AsFloat() const;
    int32_t AsInteger() const;
    bool AsBoolean() const;
    double AsDateTime() const;

    // Writing needs the dataset in insert or edit state.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsInteger(int32_t value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value ? 1 : 0); }
    void SetAsDateTime(double value) { SetValue(value); }
    void Clear() { SetValue(QVariant()); }

private:
    TDataset* dataset_;
    int index_;
};

// A parameter of a SELECT or action statement, written ":Name" in the SQL.
class TParam {
public:
    void SetValue(const QVariant& value) { value_ = value; }
    void SetAsString(const QString& value) { value_ = value; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsInteger(int32_t value) { value_ = value; }
    const QVariant& Value() const { return value_; }

private:
    QVariant value_;
};

// A dataset: either a parameterised SELECT (SetSQL) or a whole table
// (SetTableName). A SELECT over one table, and a table dataset, can be edited.
// Rows are fetched when the dataset opens.
class TDataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit TDataset(TDatabase* database = nullptr);
    ~TDataset();
    TDataset(const TDataset&) = delete;
    TDataset& operator=(const TDataset&) = delete;

    void SetDatabase(TDatabase* database);
    TDatabase* Database() const { return database_; }

    // Setting the statement or table closes the dataset and drops its params.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return sql_; }
    void SetTableName(const QString& table);
    const QString& TableName() const { return tableName_; }
    TParam& ParamByName(const QString& name);

    void Open();
    void Close();
    bool Active() const { return state_ != State::Inactive; }
    State DatasetState() const { return state_; }
    // Runs the statement as an action query (no rows).
    void Execute();

    void First();
    void Next();
    bool Eof() const { return eof_; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }

    TField FieldByName(const QString& name);
    bool HasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant FieldValues(const QString& name) { return FieldByName(name).Value(); }
    void SetFieldValues(const QString& name, const QVariant& value) {
        FieldByName(name).SetValue(value);
    }
    // Column names of the open dataset (opening it when needed).
    QStringList GetFieldNames();

    void Insert();
    void Append() { Insert(); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Fetches the rows again, staying on the same record where it still exists.
    void Refresh();

private:
    friend class TField;
    friend class TDatabase;
    int fieldIndex(const QString& name) const;
    void requireOpen() const;
    void requireEditable() const;
    QVariant currentValue(int index) const;
    void fetch();
    QSqlDatabase connection();

    TDatabase* database_ = nullptr;
    QString sql_;
    // The statement's table when it is an editable SELECT, found once per
    // statement.
    QString analysedSql_;
    QString analysedTable_;
    QString tableName_;     // table of a table dataset, or the one table of a SELECT
    bool editable_ = false; // rows carry their rowid
    std::map<QString, TParam> params_;
    State state_ = State::Inactive;
    QStringList fields_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<qint64> rowIds_;
    std::vector<QVariant> buffer_;
    std::vector<bool> changed_;
    int current_ = 0;
    bool eof_ = true;
};
