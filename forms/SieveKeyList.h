#pragma once

#include "records/SieveRecord.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTableView>
#include <QTableWidgetSelectionRange>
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

    // Lists the keys of `table` in the order of `orderBy` (an ORDER BY list
    // from constants, which must make the order total so that windows read
    // apart fit together). Counts the rows now; database errors pass to the
    // caller and leave the list empty.
    void Load(TDatabase* database, const QString& table, const QString& orderBy);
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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<TSieveKey> read(int first, int count) const;

    TDatabase* database_ = nullptr;
    QString select_;
    int count_ = 0;
    int blankRows_ = 0;
    QStringList headers_;
    // Windows of rows already read, by window number.
    mutable std::map<int, QList<TSieveKey>> windows_;
};

// The list view of the selection dialogs, with the calls of a table widget
// that their callers use to choose rows.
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

private:
    TSieveKeyModel* keys_;
};
