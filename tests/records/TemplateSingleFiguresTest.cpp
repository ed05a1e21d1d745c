// Figures a template holds in single precision (axis ends, class limits) are
// stored, in the database and in the exchange file, as the decimal typed: 0.001,
// not the 0.0010000000474974513 of the single's binary digits; and they read
// back to the very same single.
#include "platform/IniFile.h"
#include "records/TemplateExchange.h"
#include "records/TemplateStore.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"
#include "tests/records/TemplateSample.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Figure {
    float typed;
    double stored; // the double of the decimal typed
};
// 0.001 and 0.1 are not exact in either precision, and their singles differ
// from their doubles; 1000 and 0.5 are exact.
const Figure kFigures[] = {{0.001f, 0.001}, {1000.0f, 1000.0}, {0.1f, 0.1}, {99.9f, 99.9}};

TTemplate withAxes(const QString& name) {
    TTemplate t = SampleTemplate(name);
    t.MinX = kFigures[0].typed;
    t.MaxX = kFigures[1].typed;
    t.MinY = kFigures[2].typed;
    t.MaxY = kFigures[3].typed;
    return t;
}

TEST(TemplateSingleFigures, StoredInTheDatabaseAsTyped) {
    const QString dir = testing_support::freshDir(QStringLiteral("templatefigures"));
    TWorkspace workspace;
    workspace.DatabaseDir = dir;
    workspace.VelastraDB.SetDatabaseName(
        testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
    TTemplateStore store{&workspace.VelastraDB};

    TTemplate t = withAxes(QStringLiteral("Figures"));
    t.Limits[0] = 0.075f;
    t.nLimits = std::max(t.nLimits, 1);
    ASSERT_EQ(SaveTemplate(store, t, {{4, 5, 6, 7}, 1, 600}, nullptr), TTemplateSave::Saved);

    QSqlQuery q(workspace.VelastraDB.Database());
    ASSERT_TRUE(q.exec(
        QStringLiteral("SELECT MinX, MaxX, MinY, MaxY FROM TemplateGraph WHERE Name = 'Figures'")));
    ASSERT_TRUE(q.next());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.value(i).toDouble(), kFigures[i].stored) << i;
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT \"Limit\" FROM TemplateLimits WHERE Name = 'Figures' ORDER BY \"Index\"")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 0.075);
    q.finish();

    TTemplate read = BuiltInTemplate();
    read.Name = t.Name;
    TPageSetup page = DefaultPageSetup();
    std::optional<TEnvelope> envelope;
    ReadTemplate(store, read, page, envelope);
    EXPECT_EQ(read.MinX, 0.001f);
    EXPECT_EQ(read.MaxX, 1000.0f);
    EXPECT_EQ(read.MinY, 0.1f);
    EXPECT_EQ(read.MaxY, 99.9f);
    EXPECT_EQ(read.Limits[0], 0.075f);
}

TEST(TemplateSingleFigures, WrittenToTheExchangeFileAsTyped) {
    const QString dir = testing_support::freshDir(QStringLiteral("templatefiguresstm"));
    const QString path = QDir(dir).filePath(QStringLiteral("figures.stm"));
    WriteTemplateFile(withAxes(QStringLiteral("Figures")), TEnvelope(), path);

    const TIniFile ini(path);
    const char* keys[] = {"Min X", "Max X", "Min Y", "Max Y"};
    const char* texts[] = {"0.001", "1000", "0.1", "99.9"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ini.ReadString(QStringLiteral("Axes"), QLatin1String(keys[i]), QString()),
                  QLatin1String(texts[i]))
            << keys[i];

    TTemplate read = BuiltInTemplate();
    TEnvelope envelope;
    EXPECT_TRUE(ReadTemplateFile(read, envelope, path).isEmpty());
    EXPECT_EQ(read.MinX, 0.001f);
    EXPECT_EQ(read.MinY, 0.1f);
    EXPECT_EQ(read.MaxY, 99.9f);
}

} // namespace
