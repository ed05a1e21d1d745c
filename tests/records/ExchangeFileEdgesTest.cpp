#include "records/SieveExchange.h"

#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString writeEdgeFile(const QString& name, const QByteArray& bytes) {
    return testing_support::writeBytes(name, bytes, QStringLiteral("edges"));
}

// What editors and older programs leave in a file: a UTF-8 byte-order mark,
// a Ctrl-Z end-of-file byte, row keys spelled "Size 0" and "Size 01" (no row
// of the count), a key written twice (the first one counts).
TEST(ExchangeFileEdges, MarksAndOddKeysReadAsTheRowsMeant) {
    const QString path = writeEdgeFile("edges.sve", "\xEF\xBB\xBF[General]\r\n"
                                                    "Borehole Number=BH\xC3\xA9\r\n"
                                                    "Description=first\r\n"
                                                    "Description Lines=2\r\n"
                                                    "Description 1=not a line of its own\r\n"
                                                    "Description 2=second\r\n"
                                                    "Description 2=again\r\n"
                                                    "[Sieve Size Data]\r\n"
                                                    "Number=2\r\n"
                                                    "Size 0=9.5\r\n"
                                                    "Size 01=8\r\n"
                                                    "Size 1=4.75\r\n"
                                                    "Label 1=No. 4\r\n"
                                                    "Size 2=2\r\n"
                                                    "Label 2=No. 10\r\n"
                                                    "\x1A");
    TSieve s;
    QString templateName;
    const QStringList notes = ReadSieveExchangeFile(s, templateName, path);
    EXPECT_EQ(s.BoreholeNumber, QString::fromUtf8("BH\xC3\xA9"));
    EXPECT_EQ(s.Description, "first\nsecond");
    ASSERT_EQ(s.SieveRows.size(), 2);
    EXPECT_EQ(s.SieveRows[0].SieveSize, 4.75);
    EXPECT_EQ(s.SieveRows[0].SieveLabel, "No. 4");
    EXPECT_EQ(s.SieveRows[1].SieveSize, 2.0);
    EXPECT_EQ(s.SieveRows[1].SieveLabel, "No. 10");
    for (const QString& note : notes)
        EXPECT_FALSE(note.startsWith("General") || note.startsWith("Sieve Size Data"))
            << note.toStdString();
}

// Only the spelling the readers look a row up by counts it: a key "Size 03"
// is no third row, so a file that declares three rows and holds two says so.
TEST(ExchangeFileEdges, ARowKeyWithALeadingZeroIsNoRow) {
    const QString path = writeEdgeFile("zero.sve", "[General]\r\n"
                                                   "Borehole Number=BH\r\n"
                                                   "[Sieve Size Data]\r\n"
                                                   "Number=3\r\n"
                                                   "Size 1=4.75\r\n"
                                                   "Size 2=2\r\n"
                                                   "Size 03=1\r\n");
    for (const TSieveFileUse use : {TSieveFileUse::Import, TSieveFileUse::UndoSnapshot}) {
        TSieve s;
        QString templateName;
        const QStringList notes = ReadSieveExchangeFile(s, templateName, path, use);
        ASSERT_EQ(s.SieveRows.size(), 2);
        EXPECT_EQ(s.SieveRows[1].SieveSize, 2.0);
        ASSERT_FALSE(notes.isEmpty());
        EXPECT_EQ(notes[0], "Sieve Size Data: the file declares 3 rows and holds 2; 2 were read.");
    }
}
} // namespace
