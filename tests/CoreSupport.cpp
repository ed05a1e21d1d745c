/*
 * Gives the tests their scratch folders, database copies, second SQLite connections, damaged or
 * read-only files and the message recorder. SavingProcess starts this same test program again with
 * VELASTRA_TEST_CHILD=saving-copy. The test main then calls runChild, which finds holdWriteLock,
 * registered during static initialisation through registerChild. The child prints "holding" once
 * it has the write lock, and the parent waits for that line before it returns. Function-local
 * statics hold the shared state: the scratch folder, the name counters and the table of child
 * bodies.
 */
#include "tests/CoreSupport.h"

#include "platform/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace testing_support {

QString scratchDir() {
    // Created on the first call and removed when the program exits; every later call gives the
    // same path.
    static QTemporaryDir dir;
    return dir.path();
}

QString freshDir(const QString& name) {
    // One counter for every name, so freshDir("a") then freshDir("b") give "a-1" and "b-2", and no
    // folder is ever reused.
    static int counter = 0;
    const QString path =
        QDir(scratchDir()).filePath(QStringLiteral("%1-%2").arg(name).arg(++counter));
    QDir().mkpath(path);
    return path;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeBytes(const QString& name, const QByteArray& bytes, const QString& folder) {
    // Each call makes a fresh folder, so two files of the same name never overwrite each other.
    const QString path = QDir(freshDir(folder)).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QString copyShippedDatabase(const QString& fileName, const QString& toDir) {
    const QString target = QDir(toDir).filePath(fileName);
    // QFile::copy does not overwrite, so an earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(QDir(QStringLiteral(VELASTRA_DB_DIR)).filePath(fileName), target);
    // The copy is made writable for its owner, whatever permissions the shipped file has.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

void MessageRecorder::clear() {
    // The queued answers and the hook go too, so one test's script never answers another test's
    // messages.
    messages.clear();
    messageAnswers.clear();
    onMessage = nullptr;
}

QStringList MessageRecorder::messageTexts() const {
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

dlg::Result MessageRecorder::message(const dlg::MessageRequest& request) {
    // The request is recorded before the hook runs and before the answer is chosen. Queued answers
    // come first, in order. With an empty queue, a request offering Yes|No gets Yes and an OK-only
    // request gets Ok.
    messages.push_back(request);
    if (onMessage) onMessage(request);
    if (!messageAnswers.empty()) {
        const dlg::Result r = messageAnswers.front();
        messageAnswers.pop_front();
        return r;
    }
    if (request.buttons & dlg::Yes) return dlg::Result::Yes;
    return dlg::Result::Ok;
}

OtherConnection::OtherConnection(const QString& file) {
    static int counter = 0;
    // A distinct name per object ("other-1", "other-2") lets several connections be open at once.
    name_ = QStringLiteral("other-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    // A busy timeout of 0 makes a locked database fail at once instead of waiting.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    EXPECT_TRUE(db.open()) << file.toStdString();
}

OtherConnection::~OtherConnection() {
    // database(name_, false) does not open the connection again, and the close comes before
    // removeDatabase.
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

bool OtherConnection::exec(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    const bool ok = q.exec(sql);
    EXPECT_TRUE(ok) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

QVariant OtherConnection::value(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    // An error or an empty result gives an invalid QVariant and records a test failure.
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}

namespace {

// The child of SavingProcess.
int holdWriteLock() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saver"));
    db.setDatabaseName(qEnvironmentVariable("VELASTRA_SAVER_FILE"));
    // Each failing step exits with its own code (3 to 7), so the parent's finish() sees a non-zero
    // exit.
    if (!db.open()) return 3;
    QSqlQuery q(db);
    if (qEnvironmentVariableIsSet("VELASTRA_SAVER_SPILL") &&
        !q.exec(QStringLiteral("PRAGMA cache_size=4")))
        return 7;
    if (!q.exec(qEnvironmentVariable("VELASTRA_SAVER_BEGIN"))) return 4;
    const QString sql = qEnvironmentVariable("VELASTRA_SAVER_SQL");
    if (!sql.isEmpty() && !q.exec(sql)) return 5;
    // This line is what the SavingProcess constructor waits for; the flush sends it down the pipe
    // at once.
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    const int holdMs = qEnvironmentVariableIntValue("VELASTRA_SAVER_MS");
    // A negative holdMs sleeps in one-second steps until the child is killed. Otherwise it sleeps
    // once and then commits, so holdMs 0 commits straight away.
    do
        QThread::msleep(holdMs < 0 ? 1000 : holdMs);
    while (holdMs < 0); // until killed
    if (!q.exec(QStringLiteral("COMMIT"))) return 6;
    return 0;
}

// Registration runs at static initialisation, before main can call runChild.
[[maybe_unused]] const bool saverRegistered = registerChild("saving-copy", holdWriteLock);

} // namespace

struct SavingProcess::Child {
    QProcess process;
};

SavingProcess::SavingProcess(const QString& file, const QString& sql, int holdMs,
                             const SaveHold& hold)
    : child_(new Child) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELASTRA_TEST_CHILD"), QStringLiteral("saving-copy"));
    env.insert(QStringLiteral("VELASTRA_TEST_SCRATCH"), scratchDir());
    env.insert(QStringLiteral("VELASTRA_SAVER_FILE"), file);
    env.insert(QStringLiteral("VELASTRA_SAVER_SQL"), sql);
    env.insert(QStringLiteral("VELASTRA_SAVER_MS"), QString::number(holdMs));
    env.insert(QStringLiteral("VELASTRA_SAVER_BEGIN"), hold.begin);
    if (hold.spill) env.insert(QStringLiteral("VELASTRA_SAVER_SPILL"), QStringLiteral("1"));
    QProcess& p = child_->process;
    p.setProcessEnvironment(env);
    // The program starts with no arguments; main sends it to runChild because of the variable set
    // above.
    p.start(QCoreApplication::applicationFilePath(), {});
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer waiting;
    waiting.start();
    // Output is read in 20 ms steps for up to 20 s, and the loop stops early if the child exits.
    while (!out.contains("holding") && waiting.elapsed() < 20000 &&
           p.state() == QProcess::Running) {
        p.waitForReadyRead(20);
        out += p.readAllStandardOutput();
    }
    EXPECT_TRUE(out.contains("holding")) << p.readAllStandardError().toStdString();
}

bool SavingProcess::finish() {
    QProcess& p = child_->process;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(30000)) return false;
    // True only for a normal exit with code 0, after waiting up to 30 s.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void SavingProcess::kill() {
    QProcess& p = child_->process;
    p.kill(); // SIGKILL
    EXPECT_TRUE(p.waitForFinished(30000));
    killed_ = true;
}

SavingProcess::~SavingProcess() {
    // A child that was not killed is waited for, and its commit is checked.
    if (!killed_) {
        EXPECT_TRUE(finish()) << "the other copy's save failed";
    }
    delete child_;
}

void damageIndex(const QString& file, const QString& index, IndexDamage damage) {
    int page = 0, pageSize = 0;
    {
        // The connection is scoped so it is closed before the file is written raw.
        OtherConnection db(file);
        page = db.value("SELECT rootpage FROM sqlite_master WHERE name = '" + index + "'").toInt();
        pageSize = db.value("PRAGMA page_size").toInt();
    }
    // Page 1 holds the schema, so an index root must come after it.
    ASSERT_GT(page, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Page numbers start at 1: page 3 with 4096-byte pages starts at byte 8192.
    const qint64 start = qint64(page - 1) * pageSize;
    if (damage == IndexDamage::WholePage) {
        // The first 8 bytes of the page are kept and the rest is overwritten.
        ASSERT_TRUE(f.seek(start + 8));
        f.write(QByteArray(pageSize - 8, '\x5a'));
    } else {
        // Cells fill a page from its end: the last one's key ends there.
        ASSERT_TRUE(f.seek(start + pageSize - 3));
        f.write("zzz");
    }
}

int rowsNamed(TDatabase& db, const char* table, const QString& name) {
    TDataset q(&db);
    // The table name is spliced into the text, while the name value is bound as a parameter.
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE Name = :Name")
                 .arg(QLatin1String(table)));
    q.ParamByName(QStringLiteral("Name")).SetAsString(name);
    q.Open();
    return q.FieldByName(QStringLiteral("n")).AsInteger();
}

QString integrityOf(const QString& file) {
    OtherConnection check(file);
    return check.value(QStringLiteral("PRAGMA integrity_check")).toString();
}

QString crashedCopy(const QString& database, const QStringList& statements) {
    const QString folder = freshDir(QStringLiteral("crashed"));
    const QString copy = QDir(folder).filePath(QFileInfo(database).fileName());
    OtherConnection writer(database);
    // DELETE mode keeps a -journal file beside the database while the transaction is open.
    writer.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    writer.exec(QStringLiteral("PRAGMA cache_size=4"));
    writer.exec(QStringLiteral("BEGIN"));
    for (const QString& sql : statements)
        writer.exec(sql);
    const QString journal = database + QStringLiteral("-journal");
    EXPECT_TRUE(QFile::exists(journal));
    QFile::copy(database, copy);
    QFile::copy(journal, copy + QStringLiteral("-journal"));
    // The rollback leaves the original unchanged once both files have been copied.
    writer.exec(QStringLiteral("ROLLBACK"));
    return copy;
}

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (::geteuid() == 0)
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

bool ReadOnlyFile::made() const {
    // The test is whether this process can still write the file.
    return !QFileInfo(path_).isWritable();
}

namespace {
std::map<QString, ChildBody>& children() {
    // A function-local static exists before any registerChild call, whatever order the files
    // initialise in.
    static std::map<QString, ChildBody> bodies;
    return bodies;
}
} // namespace

bool registerChild(const char* name, ChildBody body) {
    children()[QString::fromLatin1(name)] = body;
    return true;
}

int runChild(const QString& name) {
    const auto it = children().find(name);
    if (it == children().end()) {
        // An unknown name is reported on stderr and the child exits with code 2.
        std::fprintf(stderr, "no child part named %s\n", qPrintable(name));
        return 2;
    }
    return it->second();
}

} // namespace testing_support
