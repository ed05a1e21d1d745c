// The shipped databases as the build makes them from their SQL scripts: every
// table with its columns and types, text compared without case, no key that
// would refuse a row the program writes, indexed per-key lookups, and the
// reference rows of the program database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <atomic>
#include <iterator>
#include <vector>

#include "tests/CoreSupport.h"

namespace {

constexpr const char* T = "TEXT";
constexpr const char* R = "REAL";
constexpr const char* I = "INTEGER";

// One expected column; its name and type are joined as "Name TYPE" and compared in declared order,
// so a column out of place fails as surely as a missing one.
struct Column {
    const char* name;
    const char* type;
};

// One expected table; an empty lookup skips the index check for that table.
struct Table {
    const char* name;
    std::vector<Column> columns;
    std::vector<const char*> lookup; // columns a reader or delete selects by
};

// Every blank-project table is looked up by these three columns, so the index check there builds
// WHERE "BoreholeNumber" = 'x' AND "SampleNumber" = 'x' AND "TestNumber" = 'x'.
const std::vector<const char*> kAnalysisKey{"BoreholeNumber", "SampleNumber", "TestNumber"};

// Puts the four key columns first, in this order, then the table's own; SieveResults, for example,
// is expected as six columns: the four keys, then Size and PercentPassing.
std::vector<Column> projectColumns(std::vector<Column> rest) {
    std::vector<Column> c{
        {"ProjectNumber", T}, {"BoreholeNumber", T}, {"SampleNumber", T}, {"TestNumber", T}};
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// tableNames is compared with this list as a whole, so an extra table in the master database fails
// just as a missing one does.
const std::vector<Table> kMasterTables{
    {"Projects",
     {{"ProjectNumber", T},
      {"ProjectName", T},
      {"Directory", T},
      {"Location", T},
      {"ReferenceGrid", T}},
     {"ProjectNumber"}},
};

// Checked with shippedEmpty true: each of these tables must be built with no rows.
const std::vector<Table> kBlankTables{
    {"Sieves",
     projectColumns({{"Description", T},
                     {"Location", T},
                     {"Source", T},
                     {"Client", T},
                     {"Northing", R},
                     {"Easting", R},
                     {"Depth", R},
                     {"Length", R},
                     {"CollectedBy", T},
                     {"UserDefined1", T},
                     {"Template", T}}),
     kAnalysisKey},
    {"SieveTestData",
     projectColumns({{"TestDate", R},
                     {"TestedBy", T},
                     {"WetSampleWeight", R},
                     {"DrySampleWeight", R},
                     {"PanWeight", R},
                     {"SplitSample", I},
                     {"SplitSieve", R},
                     {"WeightAfterWash", R},
                     {"WashedPanWeight", R},
                     {"OvenDriedWeight", R},
                     {"AirDriedWeight", R},
                     {"HydrometerSampleWeight", R},
                     {"HydrometerPanWeight", R},
                     {"HydrometerWeightRetained", R},
                     {"SpecificGravity", R},
                     {"HydrometerType", I},
                     {"UserDefined", T}}),
     kAnalysisKey},
    {"SieveSizeData",
     projectColumns({{"SieveIndex", R},
                     {"SieveSize", R},
                     {"SieveLabel", T},
                     {"Checked", I},
                     {"WeightRetained", R},
                     {"CumulativeWeight", R}}),
     kAnalysisKey},
    {"SieveHydrometerData", projectColumns({{"Time", R}, {"Reading", R}, {"Temperature", R}}),
     kAnalysisKey},
    {"SieveResults", projectColumns({{"Size", R}, {"PercentPassing", R}}), kAnalysisKey},
};

// Checked with shippedEmpty false, since Sizes and HydrometerTimes are built with reference rows
// (see ReferenceRows); tables with an empty lookup, such as Sizes and UserHydrometers, get no
// index check.
const std::vector<Table> kProgramTables{
    {"Sizes", {{"Label", T}, {"Size", R}, {"SizeIndex", R}}, {}},
    {"HydrometerTimes", {{"Index", I}, {"Time", R}}, {"Index"}},
    {"UserHydrometers",
     {{"Name", T}, {"Indx", I}, {"FactorA", R}, {"FactorB", R}, {"Cm", R}, {"Ro", R}},
     {}},
    {"UserHydrometerNumbers", {{"Largest", I}}, {}},
    {"Specs",
     {{"Index", I}, {"SpecID", T}, {"SpecName", T}, {"Agency", T}, {"Description", T}},
     {"SpecID"}},
    {"SpecData",
     {{"SpecIndex", I},
      {"SpecID", T},
      {"SieveLabel", T},
      {"SieveIndex", R},
      {"SieveSize", R},
      {"LowerLimit", R},
      {"UpperLimit", R}},
     {"SpecID"}},
    {"Templates", {{"Name", T}}, {"Name"}},
    {"TemplateClass",
     {{"Name", T},
      {"Classification", I},
      {"nLimits", I},
      {"ClassLocation", I},
      {"ClassLineThickness", I},
      {"ClassLineStyle", I},
      {"ClassLineColor", I},
      {"InteriorLineThickness", I},
      {"InteriorLineStyle", I},
      {"InteriorLineColor", I}},
     {"Name"}},
    {"TemplateLimits", {{"Name", T}, {"Index", I}, {"Limit", R}}, {"Name"}},
    {"TemplateGraph",
     {{"Name", T},
      {"ShowSieve", I},
      {"XTitle", T},
      {"MinX", R},
      {"MaxX", R},
      {"XStyle", I},
      {"XColor", I},
      {"XWidth", I},
      {"LeftTitle", T},
      {"RightTitle", T},
      {"MinY", R},
      {"MaxY", R},
      {"YStyle", I},
      {"YColor", I},
      {"YWidth", I},
      {"TitleJustify", I},
      {"SpecPos", I},
      {"SieveSizeTitle", T},
      {"NoUSstandard", I}},
     {"Name"}},
    {"TemplateCurves",
     {{"Name", T},
      {"Index", I},
      {"CurveDegree", I},
      {"PtColor", I},
      {"PtSize", I},
      {"PtType", I},
      {"PtLineColor", I},
      {"PtLineWidth", I},
      {"PtLineStyle", I},
      {"ShowLabel", I},
      {"LabelBackground", I},
      {"LabelFrameWidth", I},
      {"LabelFrameStyle", I},
      {"LabelFrameColor", I}},
     {"Name"}},
    {"TemplateSpec",
     {{"Name", T},
      {"ShowSpec", I},
      {"SpecId", T},
      {"SpecName", T},
      {"nSpecPts", I},
      {"SpecPtColor", I},
      {"SpecPtSize", I},
      {"SpecPtType", I},
      {"SpecLineColor", I},
      {"SpecLineStyle", I},
      {"SpecLineWidth", I},
      {"SpecShadeStyle", I},
      {"SpecShadeColor", I}},
     {"Name"}},
    {"TemplateLayout",
     {{"Name", T},
      {"LayoutSelection", I},
      {"GraphHeight", I},
      {"LegendHeight", I},
      {"HeaderHeight", I},
      {"GraphRectLeft", I},
      {"GraphRectRight", I},
      {"GraphRectTop", I},
      {"GraphRectBottom", I},
      {"LegendRectLeft", I},
      {"LegendRectRight", I},
      {"LegendRectTop", I},
      {"LegendRectBottom", I},
      {"HeaderRectLeft", I},
      {"HeaderRectRight", I},
      {"HeaderRectTop", I},
      {"HeaderRectBottom", I},
      {"nColumns", I},
      {"MarginsLeft", I},
      {"MarginsRight", I},
      {"MarginsTop", I},
      {"MarginsBottom", I},
      {"Orientation", I},
      {"Resolution", I}},
     {"Name"}},
    {"TemplateColumns",
     {{"Name", T},
      {"Index", I},
      {"ColumnPercentage", I},
      {"ColumnContents", T},
      {"ColumnTitles", T}},
     {"Name"}},
    {"TemplateFonts",
     {{"Name", T},
      {"Type", T},
      {"FontName", T},
      {"Color", I},
      {"Height", I},
      {"Weight", I},
      {"Italic", I},
      {"Underline", I}},
     {"Name", "Type"}},
    {"TemplateHeader",
     {{"Name", T},           {"HeaderSelection", I}, {"HeaderWidth", I},    {"HeaderPenStyle", I},
      {"HeaderPenColor", I}, {"HeaderPenWidth", I},  {"HeaderBitmap", T},   {"HeaderRow1", I},
      {"HeaderRow2", I},     {"HeaderRow3", I},      {"HeaderColumn1", I},  {"HeaderColumn2", I},
      {"HeaderColumn3", I},  {"HeaderContent1", T},  {"HeaderContent2", T}, {"HeaderContent3", T},
      {"HeaderContent4", T}, {"HeaderContent5", T},  {"HeaderContent6", T}, {"HeaderContent7", T},
      {"HeaderContent8", T}, {"HeaderContent9", T}},
     {"Name"}},
    {"TemplateLegend",
     {{"Name", T},
      {"LegendWidth", I},
      {"LegendPenStyle", I},
      {"LegendPenColor", I},
      {"LegendPenWidth", I},
      {"LegendShadeColor", I}},
     {"Name"}},
};

// Double quotes make names that are also SQL words, such as Index or Time, usable as identifiers
// in the built statements.
QString quoted(const QString& name) {
    return '"' + name + '"';
}

// Turns a whole list into one string, so a failed EXPECT_EQ prints both lists in full rather than
// only that they differ.
std::string joined(const QStringList& list) {
    return list.join(", ").toStdString();
}

// A scratch copy of one built database on a connection of its own, so that
// writes made to probe it never touch the build's file.
class ScratchDatabase {
public:
    // The serial makes each instance's connection name and file name unique within the process. If
    // the built file is missing or the copy fails, the connection is still added but never opened,
    // and ok() is false.
    explicit ScratchDatabase(const QString& file) {
        static std::atomic<int> serial{0};
        name_ = QString("ShippedDatabasesTest%1").arg(++serial);
        const QString source = QDir(VELASTRA_DB_DIR).filePath(file);
        path_ = QDir(testing_support::scratchDir()).filePath(name_ + "-" + file);
        copied_ = QFile::exists(source) && QFile::copy(source, path_);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(path_);
        opened_ = copied_ && db.open();
    }
    // Closes the connection before removing it, then deletes the copy; callers declare their
    // QSqlDatabase handles after the scratch object so those are destroyed first.
    ~ScratchDatabase() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
        QFile::remove(path_);
    }
    bool ok() const { return opened_; }
    // Passing false returns the named connection without trying to open it again.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    QString path_;
    bool copied_ = false;
    bool opened_ = false;
};

// Internal sqlite_ tables are left out, and names come back sorted, so the caller compares them
// with its own sorted list.
QStringList tableNames(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
           "ORDER BY name");
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// "Name TYPE" of each column, in declared order.
QStringList declaredColumns(const QSqlDatabase& db, const QString& table) {
    // In each table_info row, value 1 is the column name and value 2 its declared type.
    QSqlQuery q(db);
    q.exec("PRAGMA table_info(" + quoted(table) + ")");
    QStringList columns;
    while (q.next())
        columns << q.value(1).toString() + " " + q.value(2).toString();
    return columns;
}

// Columns and types, emptiness, an index for the lookup, and two rows whose
// texts differ only in case: both are accepted and both match an equality
// in a third case. Leaves a transaction for the caller to roll back.
void checkTable(QSqlDatabase& db, const Table& t, bool shippedEmpty) {
    SCOPED_TRACE(t.name);
    QStringList expected;
    QStringList names, texts;
    for (const Column& c : t.columns) {
        expected << QString("%1 %2").arg(c.name, c.type);
        names << quoted(c.name);
        // Only TEXT columns take part in the case check below.
        if (QString(c.type) == T) texts << c.name;
    }
    EXPECT_EQ(joined(declaredColumns(db, t.name)), joined(expected));

    QSqlQuery q(db);
    // The count is always read, but only compared when the database must ship empty.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM " + quoted(t.name)) && q.next());
    if (shippedEmpty) {
        EXPECT_EQ(q.value(0).toInt(), 0) << "shipped with rows";
    }
    // Releases the statement before q is reused for the next query.
    q.finish();

    // EXPLAIN QUERY PLAN puts its detail text in column 3; a lookup served by an index reads like
    // "SEARCH ... USING INDEX ...", while a full scan names no index and fails the check.
    if (!t.lookup.empty()) {
        QStringList where;
        for (const char* c : t.lookup)
            where << quoted(c) + " = 'x'";
        ASSERT_TRUE(q.exec("EXPLAIN QUERY PLAN SELECT * FROM " + quoted(t.name) + " WHERE " +
                           where.join(" AND ")));
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + "; ";
        EXPECT_TRUE(plan.contains("INDEX")) << "no index serves the lookup: " << plan.toStdString();
        q.finish();
    }

    // The probe rows go into a transaction that checkDatabase rolls back, so the tables stay as
    // built for the next table's checks.
    ASSERT_TRUE(db.transaction());
    // One placeholder per column: three columns give "?, ?, ?, ", and chopped(2) drops the
    // trailing comma and space.
    const QString insert = "INSERT INTO " + quoted(t.name) + " (" + names.join(", ") +
                           ") VALUES (" + QString("?, ").repeated(names.size()).chopped(2) + ")";
    // The two probe texts differ only in case, and every non-text column gets 1 in both rows, so a
    // unique key on any column would refuse the second insert and fail here.
    for (const char* text : {"pRoBe-ShIpPeD", "PrObE-sHiPpEd"}) {
        ASSERT_TRUE(q.prepare(insert));
        for (const Column& c : t.columns)
            q.addBindValue(QString(c.type) == T ? QVariant(QString(text)) : QVariant(1));
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Each text column is matched against a third, upper-case spelling; the count is 2 only if the
    // comparison ignores case for both rows.
    for (const QString& column : texts) {
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM " + quoted(t.name) + " WHERE " + quoted(column) +
                           " = 'PROBE-SHIPPED'") &&
                    q.next());
        EXPECT_EQ(q.value(0).toInt(), 2) << column.toStdString();
    }
}

void checkDatabase(const QString& file, const std::vector<Table>& tables, bool shippedEmpty) {
    SCOPED_TRACE(file.toStdString());
    ScratchDatabase scratch(file);
    ASSERT_TRUE(scratch.ok()) << "cannot open a copy of the built " << file.toStdString();
    QSqlDatabase db = scratch.db();

    // The built file must use the delete journal mode; any other answer fails.
    QSqlQuery journal(db);
    ASSERT_TRUE(journal.exec("PRAGMA journal_mode") && journal.next());
    EXPECT_EQ(journal.value(0).toString(), "delete");
    journal.finish();

    QStringList expectedTables;
    for (const Table& t : tables)
        expectedTables << t.name;
    // tableNames returns names in sorted order, so the expected names are sorted the same way.
    expectedTables.sort();
    EXPECT_EQ(joined(tableNames(db)), joined(expectedTables));

    // The rollback follows every table, including one whose check stopped at a failed ASSERT with
    // its transaction still open, so probe rows never carry over.
    for (const Table& t : tables) {
        checkTable(db, t, shippedEmpty);
        db.rollback();
    }
}

TEST(ShippedDatabases, MasterProjectDatabase) {
    checkDatabase("morvaneproject.mdb", kMasterTables, true);
}

TEST(ShippedDatabases, BlankProjectDatabase) {
    checkDatabase("velastrablank.mdb", kBlankTables, true);
}

TEST(ShippedDatabases, ProgramDatabase) {
    checkDatabase("velastra.mdb", kProgramTables, false);
}

// Reads the reference rows from a scratch copy, just as the schema checks do.
TEST(ShippedDatabases, ReferenceRows) {
    ScratchDatabase scratch("velastra.mdb");
    ASSERT_TRUE(scratch.ok());

    // The standard sieves by their designations and nominal openings in mm,
    // as ASTM E11 gives them.
    struct Sieve {
        const char* label;
        double size;
    };
    const Sieve sieves[] = {{"3 in", 75},       {"2 in", 50},      {"1-1/2 in", 37.5},
                            {"1 in", 25},       {"3/4 in", 19},    {"3/8 in", 9.5},
                            {"No. 4", 4.75},    {"No. 10", 2},     {"No. 20", 0.85},
                            {"No. 40", 0.425},  {"No. 60", 0.25},  {"No. 100", 0.15},
                            {"No. 140", 0.106}, {"No. 200", 0.075}};
    // In the order the loader reads them: no ORDER BY.
    QSqlQuery q(scratch.db());
    // Each row must match the table in position: a row out of order fails on its label even if
    // every sieve is present.
    ASSERT_TRUE(q.exec("SELECT Label, Size, SizeIndex FROM Sizes"));
    size_t n = 0;
    for (; q.next(); ++n) {
        // Stops at the first row beyond the expected list rather than reading past the end of the
        // array.
        ASSERT_LT(n, std::size(sieves)) << "extra sieve " << q.value(0).toString().toStdString();
        EXPECT_EQ(q.value(0).toString(), sieves[n].label);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), sieves[n].size);
        // SizeIndex is stored as the negated opening, e.g. No. 4 with 4.75 has SizeIndex -4.75.
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -sieves[n].size);
    }
    EXPECT_EQ(n, std::size(sieves));

    // Seven times in minutes; the count check below fails if the table holds more or fewer rows.
    const double times[] = {2, 5, 15, 30, 60, 250, 1440};
    ASSERT_TRUE(q.exec("SELECT \"Index\", \"Time\" FROM HydrometerTimes ORDER BY \"Index\""));
    n = 0;
    for (; q.next(); ++n) {
        ASSERT_LT(n, std::size(times));
        // Indexes must run 1, 2, 3 … with no gaps: row n (from 0) has Index n + 1, so the first
        // row is Index 1 with time 2.
        EXPECT_EQ(q.value(0).toInt(), int(n + 1));
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), times[n]);
    }
    EXPECT_EQ(n, std::size(times));
}

} // namespace
