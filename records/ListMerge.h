#pragma once

#include "platform/Dataset.h"
#include "records/DatabaseBackup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Saving a list that several copies of the program edit at once (reference
// tables of the program database). An editor starts from the list as it was
// loaded; its save applies only what this copy changed to the list as it is
// stored at that moment, so that what another copy stored meanwhile stays.
// Entries are told apart by a key; an entry both copies changed differently
// is a conflict, which the user settles (ask()).
namespace listmerge {

enum class Choice { Mine, Theirs };

template <typename T> struct Conflict {
    QString key;
    std::optional<T> mine;   // empty: this copy deleted the entry
    std::optional<T> theirs; // empty: the other copy deleted it
};

template <typename T, typename Same>
bool sameEntry(const std::optional<T>& a, const std::optional<T>& b, Same same) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || same(*a, *b);
}

// One value of an entry that both copies changed: the copy that changed it
// gives it. False when both changed it, to different values.
template <typename V> bool mergeValue(const V& was, const V& mine, const V& theirs, V& merged) {
    if (mine == theirs || theirs == was)
        merged = mine;
    else if (mine == was)
        merged = theirs;
    else
        return false;
    return true;
}

// An entry that both copies changed, value by value (the fields named; any
// other member is the stored entry's): nothing when a value was changed in
// both, differently.
template <typename T, typename... V>
std::optional<T> mergeFields(const T& was, const T& mine, const T& theirs, V T::*... fields) {
    T merged = theirs;
    if ((mergeValue(was.*fields, mine.*fields, theirs.*fields, merged.*fields) && ...))
        return merged;
    return std::nullopt;
}

// A list's keys, one per entry, and the position of each. An older or
// hand-edited list may hold two entries of one key: the second and later ones
// are told apart by their place among the entries of that key, so that each
// stays an entry of its own, neither merged with the first nor written over it.
template <typename T> struct Keyed {
    const QList<T>& list;
    QList<QString> keys;
    QHash<QString, qsizetype> first;

    template <typename KeyOf> Keyed(const QList<T>& entries, KeyOf keyOf) : list(entries) {
        keys.reserve(list.size());
        QHash<QString, int> seen;
        for (qsizetype i = 0; i < list.size(); ++i) {
            QString key = keyOf(list[i]);
            const int earlier = seen[key]++;
            if (earlier > 0) key += QStringLiteral("\x1f%1").arg(earlier + 1);
            keys << key;
            first.insert(key, i);
        }
    }
    std::optional<T> find(const QString& key) const {
        const auto it = first.constFind(key);
        if (it == first.cend()) return std::nullopt;
        return list[*it];
    }
};

// The stored list with this copy's changes (loaded -> mine) applied. An entry
// changed here and differently in `theirs` takes what `combine` (was, mine,
// theirs) makes of the two, the values each copy changed; where it makes
// nothing (a value both changed, a deletion) it is put to `decide`, which
// answers with a choice or with nothing (the stored entry then stays).
// Changed entries stay where the stored list has them; a new one goes after
// the entry it follows in this copy's list.
template <typename T, typename KeyOf, typename Same, typename Combine, typename Decide>
QList<T> merge(const QList<T>& loaded, const QList<T>& mine, const QList<T>& theirs, KeyOf keyOf,
               Same same, Combine combine, Decide&& decide) {
    const Keyed<T> was(loaded, keyOf), now(mine, keyOf), stored(theirs, keyOf);

    // The keys whose entry becomes this copy's: the entry, or nothing for a deletion.
    QHash<QString, std::optional<T>> applied;
    QHash<QString, bool> seen;
    for (const QList<QString>* keys : {&now.keys, &was.keys})
        for (const QString& key : *keys) {
            if (seen.contains(key)) continue;
            seen.insert(key, true);
            const std::optional<T> before = was.find(key);
            const std::optional<T> after = now.find(key);
            if (sameEntry(before, after, same)) continue; // not changed here
            const std::optional<T> current = stored.find(key);
            if (sameEntry(current, after, same)) continue; // stored as it is wanted already
            if (!sameEntry(current, before, same)) {
                std::optional<T> both;
                if (before && after && current) both = combine(*before, *after, *current);
                if (both) {
                    applied.insert(key, both);
                    continue;
                }
                const std::optional<Choice> choice = decide(Conflict<T>{key, after, current});
                if (!choice || *choice == Choice::Theirs) continue;
            }
            applied.insert(key, after);
        }
    const auto kept = [&](const QString& key) {
        const auto it = applied.constFind(key);
        return it != applied.cend() ? it->has_value() : stored.first.contains(key);
    };

    // Each new entry follows the nearest entry before it in this copy's list
    // that the merged list holds.
    QHash<QString, QList<qsizetype>> followers;
    QList<qsizetype> atFront;
    std::optional<QString> anchor;
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const QString& key = now.keys[i];
        if (now.first.value(key) != i || !kept(key)) continue;
        if (applied.contains(key) && !stored.first.contains(key))
            (anchor ? followers[*anchor] : atFront) << i;
        anchor = key;
    }

    QList<T> merged;
    merged.reserve(theirs.size() + mine.size());
    const auto put = [&](const T& entry, const QString& key) {
        merged << entry;
        QList<qsizetype> pending; // depth first, in this copy's order
        const auto queue = [&](const QString& k) {
            const QList<qsizetype> f = followers.take(k);
            for (auto it = f.crbegin(); it != f.crend(); ++it)
                pending << *it;
        };
        queue(key);
        while (!pending.isEmpty()) {
            const qsizetype i = pending.takeLast();
            merged << mine[i];
            queue(now.keys[i]);
        }
    };
    for (const qsizetype i : atFront)
        put(mine[i], now.keys[i]);
    for (qsizetype j = 0; j < theirs.size(); ++j) {
        const QString& key = stored.keys[j];
        const auto it = applied.constFind(key);
        if (it == applied.cend())
            put(theirs[j], key);
        else if (it->has_value() && stored.first.value(key) == j)
            put(**it, key);
    }
    return merged;
}

// The user's answers to the conflicts of one list, kept across the attempts
// of one save. An answer holds as long as the stored entry is still the one
// the user was asked about; any other conflict is kept in `open`.
template <typename T, typename Same> class Answers {
public:
    explicit Answers(Same same) : same_(same) {}

    QList<Conflict<T>> open;

    std::optional<Choice> operator()(const Conflict<T>& c) {
        const auto it = answers_.constFind(c.key);
        if (it != answers_.cend() && sameEntry(it->first, c.theirs, same_)) return it->second;
        open.append(c);
        return std::nullopt;
    }

    template <typename Ask> void askOpen(Ask ask) {
        for (const Conflict<T>& c : open)
            answers_.insert(c.key, {c.theirs, ask(c)});
        open.clear();
    }

private:
    Same same_;
    QHash<QString, std::pair<std::optional<T>, Choice>> answers_;
};

// Runs one save: `attempt` reads the stored lists, merges and, when nothing is
// left to ask, writes and gives true, all in one transaction. Otherwise the
// transaction is rolled back, `askOpen` asks the user with no transaction
// running (the other copy is not kept waiting on an answer) and the save
// starts over. Database errors roll back and pass on.
template <typename Attempt, typename AskOpen>
void saveAsking(TDatabase& db, Attempt attempt, AskOpen askOpen) {
    for (;;) {
        db.StartTransaction();
        bool done = false;
        try {
            done = attempt();
            if (done)
                db.Commit();
            else
                AbandonTransaction(db);
        } catch (...) {
            AbandonTransaction(db);
            throw;
        }
        if (done) return;
        askOpen();
    }
}

// The row writes that turn `theirs` into `merged`, entry by entry: `remove`
// gets each stored entry that goes with its position in `theirs`, `store`
// each new or changed entry with the stored one of its key, if any, and that
// one's position (-1 for a new entry). Entries left as they are get no write.
template <typename T, typename KeyOf, typename Same, typename Remove, typename Store>
void writeDifference(const QList<T>& theirs, const QList<T>& merged, KeyOf keyOf, Same same,
                     Remove remove, Store store) {
    const Keyed<T> stored(theirs, keyOf), wanted(merged, keyOf);
    for (qsizetype j = 0; j < theirs.size(); ++j)
        if (!wanted.first.contains(stored.keys[j])) remove(theirs[j], j);
    for (qsizetype i = 0; i < merged.size(); ++i) {
        const auto at = stored.first.constFind(wanted.keys[i]);
        if (at == stored.first.cend())
            store(merged[i], std::optional<T>(), qsizetype(-1));
        else if (!same(theirs[*at], merged[i]))
            store(merged[i], std::optional<T>(theirs[*at]), *at);
    }
}

// Asks whether this copy's version of a conflicting entry is kept; `entry`
// names it ("the sieve 'No. 4'").
Choice ask(const QString& entry, bool mineDeletes, bool theirsDeleted);

} // namespace listmerge
