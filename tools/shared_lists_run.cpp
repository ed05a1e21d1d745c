// Two copies of the program saving the shared lists of one program database:
// shared_lists_run [saves] [seed] [folder]
//
// Two worker processes (this program again, with --copy) edit the standard
// sieves, the reading times and the user-defined hydrometers of one copy of
// the shipped program database, as two copies of Velastra on one database
// folder do: each adds entries of its own and deletes some of them again, and
// saves after each change, at random moments. Now and then one is killed
// (SIGKILL) while it saves, as a copy of the program dies, and started again.
// Each worker keeps a log of what it began to save and what it saved. When
// `saves` (1,000) saves have gone through, the lists stored are checked
// against the logs: a saved entry that is not there is lost, a deleted one
// that is there came back; no entry may be stored twice, no hydrometer
// number may belong to two hydrometers (at any time either copy saw the
// list), and SQLite's integrity check must pass. A save refused as damage,
// any other failure but a lock held past the wait, a crash, a lost, returned
// or duplicated entry or a reused number makes the exit status 1. Not a test:
// run it by hand.
#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "records/ReferenceTables.h"
#include "records/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <map>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

// ------------------------------------------------------------ the log

// One line per event, written straight to the file (it outlives a kill).
class Log {
public:
    explicit Log(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~Log() { ::close(fd_); }
    void line(const QString& text) {
        const QByteArray bytes = text.toUtf8() + '\n';
        if (::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
            std::fprintf(stderr, "the log cannot be written\n");
    }

private:
    int fd_;
};

// Questions of the stores: a copy that changes only entries of its own is
// never asked one; any message is counted as a failure.
class Counter : public dlg::MessageSink {
public:
    int messages = 0;
    QString last;
    dlg::Result message(const dlg::MessageRequest& request) override {
        ++messages;
        last = request.text;
        return dlg::Result::No;
    }
};

QString oneLine(QString text) {
    return text.replace('\n', ' ');
}

// ------------------------------------------------------------ a copy

enum class List { Sizes, Times, Hydrometers };

QString listName(List l) {
    switch (l) {
    case List::Sizes:
        return QStringLiteral("sizes");
    case List::Times:
        return QStringLiteral("times");
    case List::Hydrometers:
        return QStringLiteral("hydrometers");
    }
    return {};
}

// Keys of a copy's own entries: a sieve by its label, a reading time by its
// minutes, a hydrometer by its name.
QString sieveLabel(int copy, int n) {
    return QStringLiteral("c%1-%2").arg(copy).arg(n);
}
double sieveSize(int copy, int n) {
    return copy * 10000.0 + n + 0.25;
}
double readingTime(int copy, int n) {
    return copy * 1000000.0 + n;
}
QString timeKey(double t) {
    return QString::number(static_cast<qint64>(t));
}

void logHydrometers(Log& log, const TWorkspace& w) {
    QStringList pairs;
    for (const SUserDefHydro& h : w.UserHydrometerList.Entries)
        pairs << QStringLiteral("%1=%2").arg(h.Name).arg(h.Indx);
    log.line(QStringLiteral("H ") + pairs.join(' '));
}

// Reads the lists as stored, waiting out the other copy; false when that
// never works.
bool load(TWorkspace& w, Log& log) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        try {
            LoadSieveDefaults(&w);
            LoadUserHydrometers(&w);
            logHydrometers(log, w);
            return true;
        } catch (const std::exception& e) {
            log.line(QStringLiteral("L ") + oneLine(QString::fromUtf8(e.what())));
            QThread::msleep(50);
        }
    }
    return false;
}

// The loop of one worker: a change to one list of its own entries, then the
// save, until the stop file appears.
int runCopy(int copy, const QString& database, const QString& logPath, const QString& stopFile,
            unsigned seed) {
    Counter questions;
    dlg::setMessageSink(&questions);
    // The keys given before this start (an earlier run of this copy was
    // killed): never given again.
    int n = 0;
    {
        QFile old(logPath);
        if (old.open(QIODevice::ReadOnly))
            for (const QByteArray& line : old.readAll().split('\n'))
                if (line.startsWith("B ")) n = std::max(n, line.split(' ').value(1).toInt());
    }
    Log log(logPath);
    std::mt19937 rng(seed);
    TWorkspace w;
    w.VelastraDB.SetDatabaseName(database);
    if (!load(w, log)) return 3;
    std::fputs("R\n", stdout);
    std::fflush(stdout);

    while (!QFile::exists(stopFile)) {
        const List list = static_cast<List>(rng() % 3);
        // A deletion one time in four, of an entry of its own.
        const bool remove = rng() % 4 == 0;
        QString op = QStringLiteral("add");
        QString key;
        if (list == List::Sizes) {
            qsizetype own = -1;
            for (qsizetype i = 0; remove && i < w.SieveSizeList.size(); ++i)
                if (w.SieveSizeList[i].Label.startsWith(QStringLiteral("c%1-").arg(copy))) own = i;
            if (own >= 0) {
                op = QStringLiteral("del");
                key = w.SieveSizeList[own].Label;
                w.SieveSizeList.removeAt(own);
            } else {
                ++n;
                key = sieveLabel(copy, n);
                w.SieveSizeList.append(TSieveSizes{sieveSize(copy, n), key});
            }
        } else if (list == List::Times) {
            qsizetype own = -1;
            for (qsizetype i = 0; remove && i < w.HydrometerTimeList.size(); ++i)
                if (static_cast<int>(w.HydrometerTimeList[i].Time / 1000000) == copy) own = i;
            if (own >= 0) {
                op = QStringLiteral("del");
                key = timeKey(w.HydrometerTimeList[own].Time);
                w.HydrometerTimeList.removeAt(own);
            } else {
                ++n;
                key = timeKey(readingTime(copy, n));
                w.HydrometerTimeList.append(TTimes{readingTime(copy, n)});
            }
        } else {
            QList<SUserDefHydro>& entries = w.UserHydrometerList.Entries;
            qsizetype own = -1;
            for (qsizetype i = 0; remove && i < entries.size(); ++i)
                if (entries[i].Name.startsWith(QStringLiteral("c%1-").arg(copy))) own = i;
            if (own >= 0) {
                op = QStringLiteral("del");
                key = entries[own].Name;
                entries.removeAt(own);
            } else {
                ++n;
                key = QStringLiteral("c%1-%2").arg(copy).arg(n);
                SUserDefHydro h;
                h.Name = key;
                h.FactorA = 190 + n % 10;
                w.UserHydrometerList.AddOrUpdate(h);
            }
        }
        log.line(QStringLiteral("B %1 %2 %3 %4").arg(n).arg(listName(list), op, key));
        std::fputs("S\n", stdout); // the parent may kill from here on
        std::fflush(stdout);
        bool saved = false;
        try {
            if (list == List::Hydrometers)
                SaveUserHydrometers(&w);
            else
                SaveSieveDefaults(&w);
            saved = true;
        } catch (const std::exception& e) {
            const QString why = oneLine(QString::fromUtf8(e.what()));
            const QString kind = why.contains(QStringLiteral("damaged")) ? QStringLiteral("damage")
                                 : why.contains(QStringLiteral("did not finish in time"))
                                     ? QStringLiteral("busy")
                                     : QStringLiteral("other");
            log.line(QStringLiteral("F %1 %2").arg(kind, why));
        }
        if (saved) {
            log.line(QStringLiteral("D"));
            if (list == List::Hydrometers) logHydrometers(log, w);
            std::fputs("D\n", stdout);
        }
        if (!w.VelastraDB.ReadOnlyReason().isEmpty())
            log.line(QStringLiteral("F damage locked: ") + oneLine(w.VelastraDB.ReadOnlyReason()));
        if (questions.messages > 0) {
            log.line(QStringLiteral("F other asked: ") + oneLine(questions.last));
            questions.messages = 0;
        }
        std::fputs("E\n", stdout);
        std::fflush(stdout);
        // What failed stays out of the lists, as an editor closed after it.
        if (!saved && !load(w, log)) return 3;
        QThread::usleep(rng() % 30000);
    }
    return 0;
}

// ------------------------------------------------------------ the run

struct Worker {
    int copy = 0;
    QProcess* process = nullptr;
    QByteArray out; // what it printed since it started
};

void start(Worker& worker, const QStringList& args) {
    delete worker.process;
    worker.process = new QProcess;
    worker.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.process->start(QCoreApplication::applicationFilePath(), args);
    worker.process->waitForStarted(10000);
    worker.out.clear();
}

// What one copy's log says of its own entries at the end: present, absent,
// or either (its last change was cut short by a kill).
enum class Expect { Present, Absent, Either };

struct Outcome {
    std::map<QString, Expect> expected; // "list key"
    int saved = 0;
    int busy = 0;
    int damage = 0;
    int other = 0;
    QStringList failures;
    // Every hydrometer list the copy saw: name -> number.
    QList<QHash<QString, int>> hydrometerViews;
};

Outcome readLog(const QString& path) {
    Outcome o;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    std::optional<QString> pending; // "list key" of the save begun
    QString pendingOp;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("B "))) {
            if (pending) o.expected[*pending] = Expect::Either; // killed in its save
            const QStringList p = line.split(' ');
            pending = p.value(2) + ' ' + p.value(4);
            pendingOp = p.value(3);
        } else if (line == QLatin1String("D") && pending) {
            o.expected[*pending] =
                pendingOp == QLatin1String("add") ? Expect::Present : Expect::Absent;
            ++o.saved;
            pending.reset();
        } else if (line.startsWith(QLatin1String("F "))) {
            const QString kind = line.section(' ', 1, 1);
            if (kind == QLatin1String("busy"))
                ++o.busy;
            else if (kind == QLatin1String("damage"))
                ++o.damage;
            else
                ++o.other;
            if (kind != QLatin1String("busy")) o.failures << line.mid(2);
            // A failed save changed nothing: an entry it added (its key
            // new) was never stored; one it deleted is as it was.
            if (pending && pendingOp == QLatin1String("add")) o.expected[*pending] = Expect::Absent;
            pending.reset();
        } else if (line.startsWith(QLatin1String("H"))) {
            QHash<QString, int> view;
            for (const QString& pair : line.mid(2).split(' ', Qt::SkipEmptyParts))
                view.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
            o.hydrometerViews << view;
        }
    }
    if (pending) o.expected[*pending] = Expect::Either;
    return o;
}

// Whether a journal that a save left beside the database is hot: SQLite
// writes its header's magic number only once the journal is synced, just
// before the database file itself is written, and plays it back from then on.
bool hotJournal(const QString& database) {
    QFile journal(database + QStringLiteral("-journal"));
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return journal.open(QIODevice::ReadOnly) && journal.read(8) == magic;
}

// Whether a stored entry is one the copies made (the shipped ones are not).
bool isCopysKey(const QString& listAndKey) {
    const QString key = listAndKey.section(' ', 1);
    if (listAndKey.startsWith(QLatin1String("times "))) return key.toLongLong() >= 1000000;
    return key.size() > 1 && key[0] == 'c' && key[1].isDigit();
}

QString integrity(TDatabase& db) {
    TDataset q(&db);
    q.SetSQL(QStringLiteral("PRAGMA integrity_check"));
    q.Open();
    return q.FieldValues(q.GetFieldNames().value(0)).toString();
}

int runParent(int saves, unsigned seed, const QString& folder) {
    const QString database = QDir(folder).filePath(QStringLiteral("velastra.mdb"));
    const QString stopFile = QDir(folder).filePath(QStringLiteral("stop"));
    QFile::remove(database);
    QFile::remove(stopFile);
    if (!QFile::copy(QDir(QStringLiteral(VELASTRA_DB_DIR)).filePath(QStringLiteral("velastra.mdb")),
                     database)) {
        std::fprintf(stderr, "no program database to copy in %s\n", VELASTRA_DB_DIR);
        return 2;
    }
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    std::mt19937 rng(seed);
    Worker workers[2];
    const auto argsOf = [&](int copy) {
        const QString log = QDir(folder).filePath(QStringLiteral("copy%1.log").arg(copy));
        return QStringList{QStringLiteral("--copy"), QString::number(copy), database, log, stopFile,
                           QString::number(rng())};
    };
    for (int c = 0; c < 2; ++c) {
        workers[c].copy = c + 1;
        QFile::remove(argsOf(c + 1).value(3));
        start(workers[c], argsOf(c + 1));
    }

    int kills = 0, killedSaving = 0, journalsLeft = 0, crashes = 0, done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < saves) {
        for (Worker& w : workers) {
            w.process->waitForReadyRead(5);
            const QByteArray more = w.process->readAllStandardOutput();
            w.out += more;
            done += static_cast<int>(more.count("D\n"));
            if (w.process->state() == QProcess::NotRunning) {
                ++crashes; // ended by itself: a crash or a failed start
                std::fprintf(stderr, "copy %d ended by itself (status %d)\n", w.copy,
                             w.process->exitCode());
                start(w, argsOf(w.copy));
            }
        }
        // A kill every ten saves or so, most of them in the middle of one.
        if (rng() % 100 >= 4) continue;
        Worker& victim = workers[rng() % 2];
        QByteArray seen;
        QElapsedTimer waiting;
        waiting.start();
        while (!seen.contains("S\n") && waiting.elapsed() < 5000) {
            victim.process->waitForReadyRead(20);
            seen += victim.process->readAllStandardOutput();
        }
        victim.out += seen;
        QThread::usleep(rng() % 40000);
        victim.process->kill();
        victim.process->waitForFinished(10000);
        ++kills;
        victim.out += victim.process->readAllStandardOutput();
        done += static_cast<int>(seen.count("D\n"));
        if (victim.out.lastIndexOf("S\n") > victim.out.lastIndexOf("E\n")) {
            ++killedSaving;
            if (hotJournal(database)) ++journalsLeft;
        }
        // The other copy works on meanwhile, as a lab goes on while the
        // user of the copy that died starts it again.
        QThread::msleep(rng() % 200);
        start(victim, argsOf(victim.copy));
    }
    QFile(stopFile).open(QIODevice::WriteOnly);
    for (Worker& w : workers) {
        if (!w.process->waitForFinished(60000)) {
            ++crashes;
            w.process->kill();
        }
        delete w.process;
    }

    // What is stored, read as a copy starting now reads it.
    TWorkspace w;
    w.VelastraDB.SetDatabaseName(database);
    LoadSieveDefaults(&w);
    LoadUserHydrometers(&w);
    QHash<QString, int> stored; // "list key" -> how many times
    for (const TSieveSizes& s : w.SieveSizeList)
        ++stored[QStringLiteral("sizes ") + s.Label];
    for (const TTimes& t : w.HydrometerTimeList)
        ++stored[QStringLiteral("times ") + timeKey(t.Time)];
    QHash<QString, int> finalView;
    for (const SUserDefHydro& h : w.UserHydrometerList.Entries) {
        ++stored[QStringLiteral("hydrometers ") + h.Name];
        finalView.insert(h.Name, h.Indx);
    }
    const QString check = integrity(w.VelastraDB);

    int saved = 0, busy = 0, damage = 0, other = 0, lost = 0, returned = 0, duplicated = 0,
        unknown = 0;
    QList<QHash<QString, int>> views{finalView};
    QSet<QString> ownKeys;
    for (int c = 1; c <= 2; ++c) {
        const Outcome o = readLog(argsOf(c).value(3));
        saved += o.saved;
        busy += o.busy;
        damage += o.damage;
        other += o.other;
        for (const QString& f : o.failures.mid(0, 3))
            std::printf("copy %d: %s\n", c, qPrintable(f.left(160)));
        views += o.hydrometerViews;
        for (const auto& [key, expect] : o.expected) {
            ownKeys.insert(key);
            const bool there = stored.value(key) > 0;
            if (expect == Expect::Present && !there) {
                ++lost;
                std::printf("lost: %s\n", qPrintable(key));
            }
            if (expect == Expect::Absent && there) {
                ++returned;
                std::printf("came back: %s\n", qPrintable(key));
            }
        }
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value() > 1) {
            duplicated += it.value() - 1;
            std::printf("stored %d times: %s\n", it.value(), qPrintable(it.key()));
        }
        if (isCopysKey(it.key()) && !ownKeys.contains(it.key())) {
            ++unknown;
            std::printf("stored without a save: %s\n", qPrintable(it.key()));
        }
    }
    // A number belongs to one hydrometer, in every list either copy saw.
    QHash<int, QString> owner;
    QHash<QString, int> numberOf;
    int reused = 0;
    for (const QHash<QString, int>& view : views) {
        QHash<int, QString> inView;
        for (auto it = view.cbegin(); it != view.cend(); ++it) {
            const QString was = owner.value(it.value());
            const bool clash = (!was.isEmpty() && was != it.key()) ||
                               (numberOf.contains(it.key()) && numberOf[it.key()] != it.value()) ||
                               inView.contains(it.value());
            if (clash) {
                ++reused;
                std::printf("number %d: %s and %s\n", it.value(), qPrintable(was),
                            qPrintable(it.key()));
            }
            owner.insert(it.value(), it.key());
            numberOf.insert(it.key(), it.value());
            inView.insert(it.value(), it.key());
        }
    }

    std::printf("%d saves in %.1f s (sieve sizes, reading times and user hydrometers of two "
                "copies); %d did not finish in time (another copy's lock), %d refused as "
                "damage, %d failed otherwise\n",
                saved, clock.elapsed() / 1000.0, busy, damage, other);
    std::printf("%d copies killed (%d in the middle of a save, %d of them leaving a hot journal: "
                "pages of the database written), "
                "%d ended by themselves\n",
                kills, killedSaving, journalsLeft, crashes);
    std::printf("lost %d, came back %d, duplicated %d, stored without a save %d, hydrometer "
                "numbers reused %d; integrity check: %s\n",
                lost, returned, duplicated, unknown, reused, qPrintable(check));
    const bool sound = damage == 0 && other == 0 && crashes == 0 && lost == 0 && returned == 0 &&
                       duplicated == 0 && unknown == 0 && reused == 0 &&
                       check == QLatin1String("ok");
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--copy"))
        return runCopy(args.value(2).toInt(), args.value(3), args.value(4), args.value(5),
                       args.value(6).toUInt());
    const int saves = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 20260421u;
    QTemporaryDir scratch;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : scratch.path();
    QDir().mkpath(folder);
    return runParent(saves, seed, folder);
}
