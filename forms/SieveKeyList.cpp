#include "forms/SieveKeyList.h"

#include "platform/Dataset.h"

#include <QHeaderView>
#include <algorithm>

namespace {

// Rows read at once: a few screens, so that scrolling reads seldom.
constexpr int kWindow = 256;
// Windows kept; beyond them the list forgets what it read and reads afresh.
constexpr size_t kWindowsKept = 64;

} // namespace

TSieveKeyModel::TSieveKeyModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSieveKeyModel::Load(TDatabase* database, const QString& table, const QString& orderBy) {
    beginResetModel();
    database_ = nullptr;
    count_ = 0;
    windows_.clear();
    endResetModel();
    if (!database) return;
    TDataset count(database);
    count.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    count.Open();
    const int n = count.FieldByName(QStringLiteral("N")).AsInteger();
    count.Close();
    beginResetModel();
    database_ = database;
    select_ = QStringLiteral("SELECT BoreholeNumber, SampleNumber, TestNumber FROM ") + table +
              QStringLiteral(" ORDER BY ") + orderBy + QStringLiteral(" LIMIT :n OFFSET :o");
    count_ = std::max(0, n);
    endResetModel();
}

void TSieveKeyModel::Clear() {
    beginResetModel();
    database_ = nullptr;
    count_ = 0;
    windows_.clear();
    endResetModel();
}

void TSieveKeyModel::SetBlankRows(int rows) {
    beginResetModel();
    blankRows_ = std::max(0, rows);
    endResetModel();
}

void TSieveKeyModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QList<TSieveKey> TSieveKeyModel::read(int first, int count) const {
    QList<TSieveKey> keys;
    if (!database_ || count <= 0) return keys;
    TDataset ds(database_);
    ds.SetSQL(select_);
    ds.ParamByName(QStringLiteral("n")).SetAsInteger(count);
    ds.ParamByName(QStringLiteral("o")).SetAsInteger(first);
    ds.Open();
    keys.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next())
        keys.append(TSieveKey{ds.FieldByName(QStringLiteral("BoreholeNumber")).AsString(),
                              ds.FieldByName(QStringLiteral("SampleNumber")).AsString(),
                              ds.FieldByName(QStringLiteral("TestNumber")).AsString()});
    ds.Close();
    return keys;
}

TSieveKey TSieveKeyModel::Key(int row) const {
    if (row < 0 || row >= count_) return {};
    const int window = row / kWindow;
    auto at = windows_.find(window);
    if (at == windows_.end()) {
        QList<TSieveKey> keys;
        try {
            keys = read(window * kWindow, kWindow);
        } catch (const platform::Exception&) {
            // Painting must go on: a window that cannot be read shows empty
            // and is read again when next asked for.
            return {};
        }
        if (windows_.size() >= kWindowsKept) windows_.clear();
        at = windows_.emplace(window, std::move(keys)).first;
    }
    const int i = row - window * kWindow;
    return i < at->second.size() ? at->second[i] : TSieveKey{};
}

QList<TSieveKey> TSieveKeyModel::Keys(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (first > last) return {};
    if (first / kWindow == last / kWindow) {
        QList<TSieveKey> keys;
        for (int row = first; row <= last; ++row)
            keys.append(Key(row));
        return keys;
    }
    return read(first, last - first + 1);
}

int TSieveKeyModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return count_ > 0 ? count_ : blankRows_;
}

int TSieveKeyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TSieveKeyModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const TSieveKey key = Key(index.row());
    switch (index.column()) {
    case 0:
        return key.BoreholeNumber;
    case 1:
        return key.SampleNumber;
    case 2:
        return key.TestNumber;
    default:
        return {};
    }
}

QVariant TSieveKeyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

TSieveKeyView::TSieveKeyView(QWidget* parent)
    : QTableView(parent), keys_(new TSieveKeyModel(this)) {
    setModel(keys_);
    verticalHeader()->hide();
    // Every row as high as the font: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
}

void TSieveKeyView::setCurrentCell(int row, int column) {
    setCurrentIndex(model()->index(row, column));
}

void TSieveKeyView::setCurrentCell(int row, int column,
                                   QItemSelectionModel::SelectionFlags command) {
    selectionModel()->setCurrentIndex(model()->index(row, column), command);
}

void TSieveKeyView::setRangeSelected(const QTableWidgetSelectionRange& range, bool select) {
    const QModelIndex topLeft = model()->index(range.topRow(), range.leftColumn());
    const QModelIndex bottomRight = model()->index(range.bottomRow(), range.rightColumn());
    if (!topLeft.isValid() || !bottomRight.isValid()) return;
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::pair<int, int> TSieveKeyView::selectedRowRange() const {
    int first = -1, last = -1;
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        first = first < 0 ? r.top() : std::min(first, r.top());
        last = std::max(last, r.bottom());
    }
    return {first, last};
}
