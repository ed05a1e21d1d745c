#pragma once

#include "records/SieveRecord.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTableWidgetSelectionRange>
#include <QVariant>
#include <map>
#include <vector>

class TDatabase;

// The keys of a project's analyses as a list of three columns (borehole,
// sample, test), read from the database in windows of rows as the view asks
// for them: the database sorts, and only the rows on screen are read, so a
// project of 100,000 analyses lists as fast as one of ten.
class TSieveKeyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSieveKeyModel(QObject* parent = nullptr);

    // Lists the keys of `table` in the order of the columns `orderBy` (names
    // from constants, the last of them "rowid", which makes the order total so
    // that windows read apart fit together). Typing finds rows by the
    // beginning of column `searchColumn` (0 borehole, 1 sample, 2 test).
    // Counts the rows now; database errors pass to the caller and leave the
    // list empty.
    void Load(TDatabase* database, const QString& table, const QStringList& orderBy,
              int searchColumn);
    void Clear();
    // Rows shown, empty, while no key is listed.
    void SetBlankRows(int rows);
    void SetHeaders(const QStringList& headers);

    // Rows that hold a key.
    int KeyCount() const { return count_; }
    // The key of one row; empty texts outside the keys or when the database
    // cannot be read.
    TSieveKey Key(int row) const;
    // The keys of rows first to last, read at once.
    QList<TSieveKey> Keys(int first, int last) const;
    // The column typing searches.
    int SearchColumn() const { return searchColumn_; }

    // The first row from `from` on (going round to the top after the last)
    // whose search column begins with `prefix`, capitals and small letters
    // alike; -1 when no row does. The database finds it through its index,
    // and the rows around it are read at once. Database errors pass to the
    // caller.
    int FindPrefix(const QString& prefix, int from) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Row {
        TSieveKey key;
        qint64 rowid = 0;
    };
    // Rows where `where` holds (empty: all), in list order (or its reverse),
    // `count` of them after skipping `skip`.
    QList<Row> select(const QString& where, const std::map<QString, QVariant>& params, bool reverse,
                      int count, int skip) const;
    QList<Row> read(int first, int count) const;
    const Row* rowAt(int row) const;
    int countWhere(const QString& where, const std::map<QString, QVariant>& params) const;
    // Rows where `where` holds, counted up to `most`.
    int countUpTo(const QString& where, const std::map<QString, QVariant>& params, int most) const;
    // Reads the windows around `row`, the first row where `after` holds (the
    // rows before it being those where one of `before` holds, the nearest
    // where the first does).
    void readAround(int row, const QString& after, const QStringList& before,
                    const std::map<QString, QVariant>& params) const;
    void keepWindow(int window, QList<Row> rows) const;

    TDatabase* database_ = nullptr;
    QString table_;
    QString columns_;
    QString order_;
    QString reverseOrder_;
    QString searchField_;
    // The list is ordered by the search column first: the rows a prefix
    // finds stand together.
    bool searchLeads_ = false;
    int searchColumn_ = 0;
    // The search column's text (ASCII capitals folded) halfway down the list.
    QByteArray middle_;
    int count_ = 0;
    int blankRows_ = 0;
    QStringList headers_;
    // Windows of rows already read, by window number.
    mutable std::map<int, QList<Row>> windows_;
};

// The list view of the selection dialogs, with the calls of a table widget
// that their callers use to choose rows. Typing finds a row by its search
// column; the keys typed in a quick run (by when they were typed, however
// long the program took to take them) make one beginning to find.
class TSieveKeyView : public QTableView {
    Q_OBJECT
public:
    explicit TSieveKeyView(QWidget* parent = nullptr);

    TSieveKeyModel* Keys() const { return keys_; }
    int rowCount() const { return keys_->rowCount(); }
    int columnCount() const { return keys_->columnCount(); }
    int currentRow() const { return currentIndex().row(); }
    void setCurrentCell(int row, int column);
    void setCurrentCell(int row, int column, QItemSelectionModel::SelectionFlags command);
    void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);
    // First and last selected rows, or {-1, -1}.
    std::pair<int, int> selectedRowRange() const;

    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TSieveKeyModel* keys_;
    QString typed_;
    quint64 typedAt_ = 0;       // when the last key of the run was typed
    bool typedStamped_ = false; // typedAt_ is the window system's time
    quint64 keyTimestamp_ = 0;  // of the key being handled
    bool typing_ = false;
};

// Whether `text` begins with `prefix`, ASCII capitals and small letters
// alike, as the database's NOCASE comparison has it.
bool StartsWithNoCase(const QString& text, const QString& prefix);
