// Builds one SQLite database file from SQL scripts: mkdb <output> <script>...
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace {

// Splits a script into statements at semicolons outside quotes; "--" comments
// run to the end of their line.
QStringList splitStatements(const QString& script) {
    QStringList out;
    QString cur;
    // Holds the opening quote while inside a quoted string and is null outside one.
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        // The comment is skipped up to its '\n', which continue then steps past; the added '\n'
        // keeps the words on either side apart.
        if (quote.isNull() && c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n') ++i;
            cur += '\n';
            continue;
        }
        // A doubled quote inside a string closes and reopens it, so the quote state stays right.
        if (quote.isNull() && (c == '\'' || c == '"')) quote = c;
        else if (!quote.isNull() && c == quote) quote = QChar();
        if (quote.isNull() && c == ';') {
            // Empty statements such as ";;" are dropped; a last statement without ';' is kept
            // after the loop.
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkdb <output.mdb> <script.sql>...\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The database is built under "<output>.part" and renamed only on success, so a failed run
    // leaves an earlier output as it was.
    const QString tmp = output + ".part";
    QFile::remove(tmp);
    int rc = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mkdb");
        db.setDatabaseName(tmp);
        if (!db.open()) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(tmp));
            return 1;
        }
        QSqlQuery q(db);
        q.exec("PRAGMA journal_mode=DELETE");
        // Every script runs in one transaction, committed only when all statements succeeded.
        db.transaction();
        for (int a = 2; a < argc && rc == 0; ++a) {
            QFile f(QString::fromLocal8Bit(argv[a]));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", argv[a]);
                rc = 1;
                break;
            }
            for (const QString& stmt : splitStatements(QString::fromUtf8(f.readAll()))) {
                if (!q.exec(stmt)) {
                    std::fprintf(stderr, "%s: %s\n  in: %s\n", argv[a],
                                 qPrintable(q.lastError().text()), qPrintable(stmt.left(200)));
                    rc = 1;
                    break;
                }
            }
        }
        if (rc == 0) db.commit();
        // q and db end inside the block, before removeDatabase, which needs no live handles on the
        // connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("mkdb");
    if (rc != 0) {
        QFile::remove(tmp);
        return rc;
    }
    QFile::remove(output);
    // QFile::rename does not replace an existing file, hence the removal first.
    return QFile::rename(tmp, output) ? 0 : 1;
}
