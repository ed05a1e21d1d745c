#pragma once

// What the tests of every folder share: scratch folders, database copies and
// connections of another program, child processes, and the recorder of the
// messages the code raises. The tests of the core folders include this; those
// of the window folders include TestSupport.h, which adds the dialogs.

#include "widgets/Dialogs.h"

class TDatabase;

#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

namespace testing_support {

// A scratch folder for the running test program, removed at exit.
QString scratchDir();
// A new empty folder under the scratch folder.
QString freshDir(const QString& name);
// The bytes of a file (empty when it cannot be read).
QByteArray fileBytes(const QString& path);
// Writes bytes to a new file of that name in a fresh folder named after
// `folder`, and gives its path.
QString writeBytes(const QString& name, const QByteArray& bytes, const QString& folder);
// Copies a shipped database (velastra.mdb, morvaneproject.mdb,
// velastrablank.mdb) into a folder and gives the copy's path.
QString copyShippedDatabase(const QString& fileName, const QString& toDir);

// A connection of another program to a database file, beside the program's
// own: it can hold a write lock and commit while the program works.
class OtherConnection {
public:
    explicit OtherConnection(const QString& file);
    ~OtherConnection();
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    // Runs one statement; false (and a test failure) when it fails.
    bool exec(const QString& sql);
    // The first column of the first row of a query.
    QVariant value(const QString& sql);

private:
    QString name_;
};

// How the other copy's save holds the file.
struct SaveHold {
    // The statement that starts its transaction ("BEGIN EXCLUSIVE" keeps
    // readers out too).
    QString begin = QStringLiteral("BEGIN IMMEDIATE");
    // A page cache so small that the changed pages reach the file before the
    // commit, as in a large save: the journal is hot from then on.
    bool spill = false;
};

// Another copy of the program part way through a save: a child process that
// takes the write lock of a database file, runs `sql` and holds the lock for
// `holdMs` (for ever when negative) before it commits. The constructor
// returns once the lock is held; finish() waits for the commit, kill() ends
// the child where it is, as a copy of the program dies.
class SavingProcess {
public:
    SavingProcess(const QString& file, const QString& sql, int holdMs, const SaveHold& hold = {});
    ~SavingProcess();
    SavingProcess(const SavingProcess&) = delete;
    SavingProcess& operator=(const SavingProcess&) = delete;
    // True once the child has committed and ended.
    bool finish();
    // SIGKILL while it holds the lock; waits until it is gone.
    void kill();

private:
    struct Child;
    Child* child_;
    bool killed_ = false;
};

// Damages the index of that name in place, as a failing disk does: its root
// page overwritten (a malformed page), or the last bytes of its keys changed
// (the file still opens and reads, and SQLite's integrity check finds entries
// that disagree with the table).
enum class IndexDamage { WholePage, KeyBytes };
void damageIndex(const QString& file, const QString& index, IndexDamage damage);

// Rows of a table whose Name is `name`, through the program's connection.
int rowsNamed(TDatabase& db, const char* table, const QString& name);

// PRAGMA integrity_check of a database file, through a connection of its own
// ("ok" when the file is sound).
QString integrityOf(const QString& file);

// Copies a database into a new folder as a crash in the middle of a
// transaction leaves it: the statements run in one transaction with a page
// cache so small that changed pages reach the file, and the file and its hot
// journal are copied before the transaction ends. Gives the copy's path.
QString crashedCopy(const QString& database, const QStringList& statements);

// Makes a file read-only for this program, as a read-only share or a file
// without write permission is (as root, whom permissions do not stop, the
// file is made immutable); made() tells whether that worked here. The file is
// writable again afterwards.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool made() const;

private:
    QString path_;
    bool immutable_ = false;
};

// The part of a test that runs in a child process: the test program started
// again with VELASTRA_TEST_CHILD=<name> runs the body registered under that
// name instead of the tests, and exits with what it gives.
using ChildBody = int (*)();
bool registerChild(const char* name, ChildBody body);
int runChild(const QString& name);

// Records every message and question of the code beneath the windows and
// answers them in place of the user. Cleared before each test.
class MessageRecorder : public dlg::MessageSink {
public:
    // What was asked, in order.
    std::vector<dlg::MessageRequest> messages;
    // Queued answers; an unscripted message gets its first button (Yes, else
    // OK).
    std::deque<dlg::Result> messageAnswers;
    // Runs when a message is asked, before it is answered: a test can show
    // a real box here to see what its modal loop does to the program.
    std::function<void(const dlg::MessageRequest&)> onMessage;

    virtual void clear();
    // Texts of the recorded messages.
    QStringList messageTexts() const;

    dlg::Result message(const dlg::MessageRequest& request) override;
};

// The recorder the test main installs (the window tests' answerer is one).
MessageRecorder& recorder();

} // namespace testing_support

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
