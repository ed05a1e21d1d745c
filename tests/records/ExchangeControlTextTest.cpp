// Texts holding control characters come back from the program's own
// exchange files as they were, and plain texts are written as they always
// were.
#include "platform/IniFile.h"
#include "records/SieveExchange.h"
#include "records/Template.h"
#include "records/TemplateExchange.h"
#include "tests/records/SieveSample.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Control characters a text may pick up (pasted, or typed with a key that
// gives one), alone and beside blanks, quotes and a percent sign.
QString odd(const char* stem) {
    return QLatin1String(stem) + QStringLiteral(" \x07 bell %41 \x1b[1m") + QChar(0) +
           QStringLiteral("\ttab\x7f\"");
}

QString filePath(const QString& name) {
    return QDir(testing_support::freshDir("control-text")).filePath(name);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExchangeControlText, EveryTextOfAnAnalysisComesBackFromExportAndImport) {
    TSieve a =
        sieve_sample::fullAnalysis(odd("BH"), QStringLiteral("\x01S"), QStringLiteral("T\x1f"));
    a.Description = odd("first") + QStringLiteral("\n") + odd("second");
    a.Location = odd("loc");
    a.Source = QStringLiteral("\x1b");
    a.Client = odd("client");
    a.CollectedBy = odd("by");
    a.UserDefined1 = odd("u1");
    a.TestedBy = odd("tester");
    a.UserDefined = QStringLiteral(" \x07 ");
    a.SieveRows[1].SieveLabel = odd("No. 4");
    const QString path = filePath("odd.sve");
    WriteSieveExchangeFile(a, odd("template"), path, QString());

    TSieve s;
    QString templateName;
    EXPECT_NO_THROW(ReadSieveExchangeFile(s, templateName, path));
    EXPECT_EQ(templateName, odd("template"));
    EXPECT_EQ(s.BoreholeNumber, a.BoreholeNumber);
    EXPECT_EQ(s.SampleNumber, a.SampleNumber);
    EXPECT_EQ(s.TestNumber, a.TestNumber);
    EXPECT_EQ(s.Description, a.Description);
    for (const auto& [got, want] : {std::pair{s.Location, a.Location},
                                    {s.Source, a.Source},
                                    {s.Client, a.Client},
                                    {s.CollectedBy, a.CollectedBy},
                                    {s.UserDefined1, a.UserDefined1},
                                    {s.TestedBy, a.TestedBy},
                                    {s.UserDefined, a.UserDefined}})
        EXPECT_EQ(got, want);
    ASSERT_EQ(s.SieveRows.size(), a.SieveRows.size());
    EXPECT_EQ(s.SieveRows[1].SieveLabel, a.SieveRows[1].SieveLabel);
}

// A description keeps its kind of line break (a Windows program's CR LF, an
// old Mac's CR, LF), also mixed, and the lines readers of the format expect.
TEST(ExchangeControlText, LineBreaksOfADescriptionComeBackAsTheyWere) {
    for (const char* text : {"one\r\ntwo\r\nthree", "one\rtwo", "one\ntwo\r\nthree\rfour",
                             "ends\r\n", "\r\n", "\r", "one\n\ntwo"}) {
        SCOPED_TRACE(QString::fromLatin1(text).toUtf8().toPercentEncoding().toStdString());
        TSieve a = sieve_sample::fullAnalysis("BH1", "S1", "T1");
        a.Description = QString::fromLatin1(text);
        const QString path = filePath("breaks.sve");
        WriteSieveExchangeFile(a, "Default", path, QString());
        TSieve s;
        QString templateName;
        EXPECT_TRUE(ReadSieveExchangeFile(s, templateName, path).isEmpty());
        EXPECT_EQ(s.Description, a.Description);
    }
    // Readers that know only "Description" still get the first line.
    TSieve a = sieve_sample::fullAnalysis("BH1", "S1", "T1");
    a.Description = "first\r\nsecond";
    const QString path = filePath("first.sve");
    WriteSieveExchangeFile(a, "Default", path, QString());
    EXPECT_EQ(TIniFile(path).ReadString("General", "Description", {}).trimmed(), "first");
}

TEST(ExchangeControlText, PlainTextsAreWrittenAsBeforeAndAHandEditWins) {
    // Exported over a file that held an odd text: the plain one replaces it.
    const QString path = filePath("plain.sve");
    WriteSieveExchangeFile(sieve_sample::fullAnalysis(odd("BH")), QString(), path, QString());
    WriteSieveExchangeFile(sieve_sample::fullAnalysis(QStringLiteral("BH 7%")), QString(), path,
                           QString());
    const QByteArray bytes = bytesOf(path);
    EXPECT_TRUE(bytes.contains("\r\nBorehole Number=BH 7%\r\n"));
    for (const char c : bytes)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n');
    TSieve s;
    QString name;
    ReadSieveExchangeFile(s, name, path);
    EXPECT_EQ(s.BoreholeNumber, "BH 7%");

    // An odd text edited by hand in its readable form reads as edited.
    WriteSieveExchangeFile(sieve_sample::fullAnalysis(QStringLiteral("BH\x07")), QString(), path,
                           QString());
    {
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("General", "Borehole Number", {}), "BH ");
        ini.WriteString("General", "Borehole Number", "BH9");
        ini.UpdateFile();
    }
    ReadSieveExchangeFile(s, name, path);
    EXPECT_EQ(s.BoreholeNumber, "BH9");
}

TEST(ExchangeControlText, EveryTextOfATemplateComesBackFromExportAndImport) {
    TTemplate t;
    ResetTemplate(t);
    t.Name = odd("name");
    t.nColumns = 3;
    for (int i = 0; i < 3; ++i) {
        t.ColumnContents[i] = odd("contents");
        t.ColumnTitles[i] = odd("title") + QString::number(i);
    }
    for (QString& cell : t.HeaderContent)
        cell = odd("cell");
    t.XTitle = odd("x");
    t.LeftTitle = odd("left");
    t.RightTitle = odd("right");
    t.SieveSizeTitle = odd("sieves");
    t.SpecId = odd("id");
    t.SpecName = odd("spec");
    t.LegendFont.setFaceName(QStringLiteral("Ari\x07l"));
    const QString path = filePath("odd.stm");
    WriteTemplateFile(t, TEnvelope(), path);

    TTemplate r;
    ResetTemplate(r);
    TEnvelope envelope;
    EXPECT_NO_THROW(ReadTemplateFile(r, envelope, path));
    EXPECT_EQ(r.Name, t.Name);
    EXPECT_EQ(r.ColumnContents, t.ColumnContents);
    EXPECT_EQ(r.ColumnTitles, t.ColumnTitles);
    EXPECT_EQ(r.HeaderContent, t.HeaderContent);
    EXPECT_EQ(r.XTitle, t.XTitle);
    EXPECT_EQ(r.LeftTitle, t.LeftTitle);
    EXPECT_EQ(r.RightTitle, t.RightTitle);
    EXPECT_EQ(r.SieveSizeTitle, t.SieveSizeTitle);
    EXPECT_EQ(r.SpecId, t.SpecId);
    EXPECT_EQ(r.SpecName, t.SpecName);
    EXPECT_EQ(r.LegendFont.lfFaceName, t.LegendFont.lfFaceName);
}

} // namespace
