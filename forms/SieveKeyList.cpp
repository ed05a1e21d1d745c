#include "forms/SieveKeyList.h"

#include "platform/Dataset.h"
#include "widgets/CommandGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <limits>

namespace {

// Rows read at once: a few screens, so that scrolling reads seldom.
constexpr int kWindow = 256;
// Windows kept; beyond them the list forgets what it read and reads afresh.
constexpr size_t kWindowsKept = 64;
// Matches of a prefix beyond which the first one after a row is looked for
// along the list rather than through the index.
constexpr int kFewMatches = 512;

const QString kKeyFields[3] = {QStringLiteral("BoreholeNumber"), QStringLiteral("SampleNumber"),
                               QStringLiteral("TestNumber")};

// Above every text that begins with the prefix: the prefix followed by the
// last character there is. The database compares without ASCII case, so the
// range [prefix, this) holds exactly the texts that begin with the prefix,
// and typed text stays a value: nothing in it is a wildcard.
QString pastPrefix(const QString& prefix) {
    return prefix + QString::fromUcs4(U"\U0010FFFF", 1);
}

QByteArray foldedUtf8(const QString& text) {
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return bytes;
}

quint64 monotonicMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<quint64>(clock.elapsed()) + 1;
}

} // namespace

bool StartsWithNoCase(const QString& text, const QString& prefix) {
    return foldedUtf8(text).startsWith(foldedUtf8(prefix));
}

TSieveKeyModel::TSieveKeyModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSieveKeyModel::Load(TDatabase* database, const QString& table, const QStringList& orderBy,
                          int searchColumn) {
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
    table_ = table;
    searchColumn_ = std::clamp(searchColumn, 0, 2);
    searchField_ = kKeyFields[searchColumn_];
    searchLeads_ = !orderBy.isEmpty() && orderBy.first() == searchField_;
    order_ = orderBy.join(QStringLiteral(", "));
    reverseOrder_ = orderBy.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC");
    count_ = std::max(0, n);
    middle_.clear();
    if (searchLeads_ && count_ > 2 * kWindow) {
        // The search column's text halfway down the list: a row found by
        // typing is counted from the nearer end.
        const QList<Row> middle = read(count_ / 2, 1);
        if (!middle.isEmpty()) {
            const TSieveKey& k = middle.first().key;
            middle_ = foldedUtf8(searchColumn_ == 0   ? k.BoreholeNumber
                                 : searchColumn_ == 1 ? k.SampleNumber
                                                      : k.TestNumber);
        }
    }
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

QList<TSieveKeyModel::Row> TSieveKeyModel::select(const QString& where,
                                                  const std::map<QString, QVariant>& params,
                                                  bool reverse, int count, int skip) const {
    QList<Row> rows;
    if (!database_ || count <= 0) return rows;
    TDataset ds(database_);
    ds.SetSQL(QStringLiteral("SELECT rowid AS R, BoreholeNumber, SampleNumber, TestNumber FROM ") +
              table_ + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
              QStringLiteral(" ORDER BY ") + (reverse ? reverseOrder_ : order_) +
              QStringLiteral(" LIMIT :n OFFSET :o"));
    for (const auto& [name, value] : params)
        ds.ParamByName(name).SetValue(value);
    ds.ParamByName(QStringLiteral("n")).SetAsInteger(count);
    ds.ParamByName(QStringLiteral("o")).SetAsInteger(std::max(0, skip));
    ds.Open();
    rows.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next())
        rows.append(Row{TSieveKey{ds.FieldByName(kKeyFields[0]).AsString(),
                                  ds.FieldByName(kKeyFields[1]).AsString(),
                                  ds.FieldByName(kKeyFields[2]).AsString()},
                        ds.FieldByName(QStringLiteral("R")).Value().toLongLong()});
    ds.Close();
    if (reverse) std::reverse(rows.begin(), rows.end());
    return rows;
}

QList<TSieveKeyModel::Row> TSieveKeyModel::read(int first, int count) const {
    count = std::min(count, count_ - first);
    // The database steps over the rows it skips: from the nearer end.
    if (first + count / 2 > count_ / 2) return select({}, {}, true, count, count_ - first - count);
    return select({}, {}, false, count, first);
}

int TSieveKeyModel::countWhere(const QString& where,
                               const std::map<QString, QVariant>& params) const {
    TDataset ds(database_);
    ds.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table_ + QStringLiteral(" WHERE ") +
              where);
    for (const auto& [name, value] : params)
        ds.ParamByName(name).SetValue(value);
    ds.Open();
    const int n = ds.FieldByName(QStringLiteral("N")).AsInteger();
    ds.Close();
    return n;
}

int TSieveKeyModel::countUpTo(const QString& where, const std::map<QString, QVariant>& params,
                              int most) const {
    return countWhere(QStringLiteral("rowid IN (SELECT rowid FROM ") + table_ +
                          QStringLiteral(" WHERE ") + where +
                          QStringLiteral(" LIMIT %1)").arg(most),
                      params);
}

void TSieveKeyModel::keepWindow(int window, QList<Row> rows) const {
    if (windows_.size() >= kWindowsKept) windows_.clear();
    windows_[window] = std::move(rows);
}

const TSieveKeyModel::Row* TSieveKeyModel::rowAt(int row) const {
    if (row < 0 || row >= count_) return nullptr;
    const int window = row / kWindow;
    auto at = windows_.find(window);
    if (at == windows_.end()) {
        QList<Row> rows;
        try {
            rows = read(window * kWindow, kWindow);
        } catch (const platform::Exception&) {
            // Painting must go on: a window that cannot be read shows empty
            // and is read again when next asked for.
            return nullptr;
        }
        keepWindow(window, std::move(rows));
        at = windows_.find(window);
    }
    const int i = row - window * kWindow;
    return i < at->second.size() ? &at->second[i] : nullptr;
}

TSieveKey TSieveKeyModel::Key(int row) const {
    const Row* r = rowAt(row);
    return r ? r->key : TSieveKey{};
}

QList<TSieveKey> TSieveKeyModel::Keys(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (first > last) return {};
    QList<TSieveKey> keys;
    if (first / kWindow == last / kWindow) {
        for (int row = first; row <= last; ++row)
            keys.append(Key(row));
        return keys;
    }
    for (const Row& r : read(first, last - first + 1))
        keys.append(r.key);
    return keys;
}

void TSieveKeyModel::readAround(int row, const QString& after, const QStringList& before,
                                const std::map<QString, QVariant>& params) const {
    // The window of the row and one each side: whatever the view then shows
    // around the row is read, each part from the row on through the index.
    const int window = row / kWindow;
    const int from = std::max(0, (window - 1) * kWindow);
    const int to = std::min(count_, (window + 2) * kWindow);
    // The rows before it, nearest first: each condition of `before` takes
    // over where the one ahead of it ran out (an OR of them would not search
    // the index by range).
    QList<Row> rows;
    for (const QString& condition : before) {
        if (rows.size() >= row - from) break;
        QList<Row> more = select(condition, params, true, row - from - rows.size(), 0);
        more += rows;
        rows = std::move(more);
    }
    if (rows.size() != row - from) return; // the table changed meanwhile
    rows += select(after, params, false, to - row, 0);
    if (rows.size() != to - from) return;
    for (int w = from / kWindow; w * kWindow < to; ++w)
        keepWindow(w, rows.mid(w * kWindow - from, kWindow));
}

int TSieveKeyModel::FindPrefix(const QString& prefix, int from) const {
    if (!database_ || count_ == 0 || prefix.isEmpty()) return -1;
    from = std::clamp(from, 0, count_ - 1);
    const std::map<QString, QVariant> range{{QStringLiteral("lo"), prefix},
                                            {QStringLiteral("hi"), pastPrefix(prefix)}};
    const QString matches =
        searchField_ + QStringLiteral(" >= :lo AND ") + searchField_ + QStringLiteral(" < :hi");
    if (countUpTo(matches, range, 1) == 0) return -1;
    const Row* start = rowAt(from);
    if (!start) return -1;
    const QString& startText = searchColumn_ == 0   ? start->key.BoreholeNumber
                               : searchColumn_ == 1 ? start->key.SampleNumber
                                                    : start->key.TestNumber;
    if (StartsWithNoCase(startText, prefix)) return from;

    if (searchLeads_) {
        // The rows that match stand together from the first of them, which
        // comes after every row whose text sorts before the prefix (empty
        // ones first).
        const QStringList before = {searchField_ + QStringLiteral(" < :lo"),
                                    searchField_ + QStringLiteral(" IS NULL")};
        const int row = !middle_.isEmpty() && foldedUtf8(prefix) > middle_
                            ? count_ - countWhere(searchField_ + QStringLiteral(" >= :lo"), range)
                            : countWhere(before[0], range) + countWhere(before[1], {});
        readAround(row, searchField_ + QStringLiteral(" >= :lo"), before, range);
        return row < count_ ? row : -1;
    }

    // A list in the table's order: the first match after the start, else the
    // first of all. Few matches are found through the index; many, along the
    // list, where one soon comes.
    const bool few = countUpTo(matches, range, kFewMatches) < kFewMatches;
    const auto firstMatch = [&](qint64 after) -> qint64 {
        std::map<QString, QVariant> params = range;
        params[QStringLiteral("r")] = after;
        TDataset ds(database_);
        // "+rowid": the few matches come through the index, not by walking the
        // table from the row on.
        ds.SetSQL(few ? QStringLiteral("SELECT MIN(rowid) AS R FROM ") + table_ +
                            QStringLiteral(" WHERE ") + matches + QStringLiteral(" AND +rowid > :r")
                      : QStringLiteral("SELECT rowid AS R FROM ") + table_ +
                            QStringLiteral(" NOT INDEXED WHERE ") + matches +
                            QStringLiteral(" AND rowid > :r ORDER BY rowid LIMIT 1"));
        for (const auto& [name, value] : params)
            ds.ParamByName(name).SetValue(value);
        ds.Open();
        const QVariant found =
            ds.RecordCount() > 0 ? ds.FieldByName(QStringLiteral("R")).Value() : QVariant();
        ds.Close();
        return found.isNull() ? -1 : found.toLongLong();
    };
    qint64 rowid = firstMatch(start->rowid);
    if (rowid < 0) rowid = firstMatch(std::numeric_limits<qint64>::min());
    if (rowid < 0) return -1;
    const std::map<QString, QVariant> at{{QStringLiteral("r"), rowid}};
    // Counted from the nearer end of the table, judged by the rowids at its
    // ends (each found through the table's own order).
    const auto endRowid = [&](const char* which) {
        TDataset ds(database_);
        ds.SetSQL(QStringLiteral("SELECT %1(rowid) AS R FROM ").arg(QLatin1String(which)) + table_);
        ds.Open();
        const qint64 r = ds.FieldByName(QStringLiteral("R")).Value().toLongLong();
        ds.Close();
        return r;
    };
    const qint64 first = endRowid("MIN"), last = endRowid("MAX");
    const int row = rowid - first > last - rowid
                        ? count_ - countWhere(QStringLiteral("rowid >= :r"), at)
                        : countWhere(QStringLiteral("rowid < :r"), at);
    readAround(row, QStringLiteral("rowid >= :r"), {QStringLiteral("rowid < :r")}, at);
    return row < count_ ? row : -1;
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

void TSieveKeyView::keyPressEvent(QKeyEvent* event) {
    keyTimestamp_ = event->timestamp();
    typing_ = true;
    QTableView::keyPressEvent(event);
    typing_ = false;
}

void TSieveKeyView::keyboardSearch(const QString& search) {
    if (keys_->KeyCount() == 0) return;
    // When each key was typed: the window system's time of the key when it
    // gives one, so that keys typed in a run stay one run even when the
    // program took them late.
    const bool stamped = typing_ && keyTimestamp_ != 0;
    const quint64 now = stamped ? keyTimestamp_ : monotonicMs();
    const bool sameClock = stamped == typedStamped_;
    const bool newRun =
        search.isEmpty() || typed_.isEmpty() || !sameClock || now < typedAt_ ||
        now - typedAt_ > static_cast<quint64>(QApplication::keyboardInputInterval());
    typed_ = newRun ? search : typed_ + search;
    typedAt_ = now;
    typedStamped_ = stamped;
    if (typed_.isEmpty()) return;

    // The same key again and again goes from one row that begins with it to
    // the next.
    const bool sameKey = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
    const QString prefix = sameKey ? QString(typed_.back()) : typed_;
    const QModelIndex current = currentIndex();
    int from = current.isValid() ? current.row() : 0;
    if (current.isValid() && (newRun || sameKey))
        from = from + 1 < keys_->KeyCount() ? from + 1 : 0;
    int row = -1;
    platform::runGuarded([&] { row = keys_->FindPrefix(prefix, from); });
    if (row < 0) return;
    setCurrentIndex(keys_->index(row, current.isValid() ? current.column() : 0));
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
