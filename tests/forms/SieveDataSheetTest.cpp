/*
 * Tests the sieve data sheet. BuildDataSheet turns the sheet's TSieve record, the specification
 * rows in the program database and the graph window's template into a TSheetDocument of paragraph
 * and table blocks. FormActivate renders that document into the Report text edit, PaintReport lays
 * it out on pages, and PrintBtnClick prints it. The fixture stores one specification in a new copy
 * of the shipped database and fills one four-sieve record; tests change single fields and rebuild.
 * Helpers find a table by a text in its first row and read the cell after a label. Two
 * paint-device classes record what is painted, with page and position, so page layout can be
 * checked without a printer.
 */
#include "forms/SieveDataSheet.h"
#include "graphs/SieveForm.h"
#include "platform/Dates.h"
#include "records/ProgramState.h"
#include "shell/MainForm.h"
#include "tests/TestSupport.h"
#include "widgets/Printing.h"

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The program database holds specification "TS1"; the graph window's template
// names it. The record is a dry sieve test of four sieves.
class DataSheet : public ::testing::Test {
protected:
    // Members are built in declaration order, so main must come before sheet: sheet's initializer
    // reads main.Workspace.
    TMainForm main;
    TSieveForm window;
    TSieveDataSheet sheet{nullptr, main.Workspace.get()};

    void SetUp() override {
        // A new copy per test keeps these INSERTs out of every other test's database.
        main.Workspace->VelastraDB.SetDatabaseName(testing_support::copyShippedDatabase(
            "velastra.mdb", testing_support::freshDir("program")));
        main.Workspace->VelastraDB.Execute(
            "INSERT INTO Specs (\"Index\", SpecID, SpecName, Agency, "
            "Description) VALUES (1, 'TS1', 'Test grading', 'ASTM', 'Fine')");
        // The label " #40 " has spaces, and "#10" has both limits 0. The sieve table expects
        // "15-30" for #40, an empty Specs cell for #10, and " " for #200, which has no row here.
        const QList<std::tuple<QString, double, double, double>> rows = {
            {"#4", 4.75, 90, 100}, {"#10", 2.0, 0, 0}, {" #40 ", 0.425, 15, 30}};
        for (const auto& [label, size, lower, upper] : rows)
            main.Workspace->VelastraDB.Execute(
                "INSERT INTO SpecData (SpecIndex, SpecID, SieveLabel, SieveIndex, SieveSize, "
                "LowerLimit, UpperLimit) VALUES (1, 'TS1', :l, :i, :s, :lo, :up)",
                {{"l", label}, {"i", -size}, {"s", size}, {"lo", lower}, {"up", upper}});
        // The template names TS1, so the sheet takes its limits and fields from the rows just
        // inserted.
        window.Page.GraphTemplate.SpecId = "TS1";
        window.Page.GraphTemplate.SpecName = "Test grading";
        main.Workspace->CurrentDb.ProjectNumber = "P-17";

        TSieve& s = sheet.Sieve;
        s.BoreholeNumber = "BH1";
        s.SampleNumber = "S1";
        s.TestNumber = "T1";
        s.Client = "ACME";
        s.Description = "Sandy gravel";
        s.Location = "Pit 3";
        s.Source = "Quarry";
        s.Northing = 1234.5;
        s.Easting = 0.25;
        s.CollectedBy = "JS";
        s.UserDefined1 = "U1";
        // The date is built through dates::fromDate, and the expected text through
        // dates::dateToText, so the test does not depend on a date format.
        s.TestDate = dates::fromDate(QDate(2026, 3, 14));
        // Dry sample 500 - 100 = 400 g, and moisture (550 - 500) / 400 = 12.50 %, as the weights
        // table expects.
        s.WetSampleWeight = 550;
        s.DrySampleWeight = 500;
        s.PanWeight = 100;
        // Each sieve row gives its size, label, weight retained and cumulative weight. 350 g of
        // the 400 g are retained, leaving 50.00 g for the Pan row.
        s.SieveRows = {{99, 4.75, "#4", 40, 40},
                       {99, 2.0, "#10", 100, 140},
                       {99, 0.425, "#40", 150, 290},
                       {99, 0.075, "#200", 60, 350}};
        // Results[0] holds (size, % passing) points. With three points, #200 gets no % passing.
        // LastSievePoint is expected to end at the index of the last point shown: 2 here, and 5
        // when six points are all placed.
        s.Results[0] = {{4.75, 90}, {2.0, 65}, {0.425, 27.5}};
        // The sheet reads the template through this page, so it must be set before Build.
        sheet.SieveWindow = &window.Page;
    }

    // Builds from the current fixture state on each call, so a case can change a field and build
    // again.
    TSheetDocument Build() { return BuildDataSheet(&sheet); }
};

// Paragraphs and row-less tables are skipped, so callers may index Rows.front().
QList<const TSheetBlock*> Tables(const TSheetDocument& d) {
    QList<const TSheetBlock*> out;
    for (const TSheetBlock& b : d.Blocks)
        if (b.Type == TSheetBlock::Table && !b.Rows.isEmpty()) out << &b;
    return out;
}

// The table whose first row starts with the text.
const TSheetBlock* TableStarting(const TSheetDocument& d, const QString& text) {
    for (const TSheetBlock* t : Tables(d))
        for (const TSheetCell& c : t->Rows.front())
            if (c.Text == text) return t;
    return nullptr;
}

// The text of the cell after the labelled one.
QString ValueOf(const TSheetBlock* table, const QString& label) {
    if (!table) return "<no table>";
    for (const TSheetRow& row : table->Rows)
        for (int i = 0; i + 1 < row.size(); ++i)
            if (row[i].Text == label) return row[i + 1].Text;
    return "<no label>";
}

bool HasLabel(const TSheetBlock* table, const QString& label) {
    return table && ValueOf(table, label) != "<no label>";
}

// The table must not be null; callers assert it first.
QList<QStringList> RowTexts(const TSheetBlock* table) {
    QList<QStringList> out;
    for (const TSheetRow& row : table->Rows) {
        QStringList texts;
        for (const TSheetCell& c : row)
            texts << c.Text;
        out << texts;
    }
    return out;
}

// Matching uses contains, so the newlines that lead a caption do not stop a match.
const TSheetBlock* ParagraphWith(const TSheetDocument& d, const QString& text) {
    for (const TSheetBlock& b : d.Blocks)
        if (b.Type == TSheetBlock::Paragraph && b.Text().contains(text)) return &b;
    return nullptr;
}

} // namespace

TEST_F(DataSheet, KnownRecordGivesTheBlocksAndTables) {
    const TSheetDocument d = Build();
    ASSERT_FALSE(d.Blocks.isEmpty());
    EXPECT_EQ(d.Blocks[0].Text(), "SIEVE DATA SHEET");
    EXPECT_EQ(d.Blocks[0].Alignment, Qt::AlignHCenter);
    EXPECT_EQ(d.Blocks[0].Runs[0].Style, TSheetStyle::Title);

    // The project table is the one whose first row holds an empty cell. Its block title sits in
    // row 1.
    const TSheetBlock* project = TableStarting(d, "");
    ASSERT_TRUE(project);
    EXPECT_EQ(project->Rows[1][0].Text, "Project Information:");
    EXPECT_EQ(project->Rows[1][0].Style, TSheetStyle::BlockTitle);
    const QList<std::pair<QString, QString>> projectCells = {
        {"Project:", "P-17"},
        {"Client:", "ACME"},
        {"Borehole ID:", "BH1"},
        {"Description:", "Sandy gravel"},
        {"Sample ID:", "S1"},
        {"Location:", "Pit 3"},
        {"Test ID:", "T1"},
        {"Source:", "Quarry"},
        {"Test Date:", dates::dateToText(sheet.Sieve.TestDate)},
        {"Northing:", "1234.5"},
        {"Easting:", "0.25"},
        {"Collected By:", "JS"},
        {"User Defined:", "U1"}};
    for (const auto& [label, value] : projectCells)
        EXPECT_EQ(ValueOf(project, label), value) << label.toStdString();
    // Each pair row is a label and value, a spacer of width 0, and a second label and value, at
    // widths 50, 95, 0, 50, 95.
    const TSheetRow& pair = project->Rows[2];
    ASSERT_EQ(pair.size(), 5);
    EXPECT_EQ(
        QList<int>({pair[0].Width, pair[1].Width, pair[2].Width, pair[3].Width, pair[4].Width}),
        QList<int>({50, 95, 0, 50, 95}));
    EXPECT_EQ(pair[0].Style, TSheetStyle::Label);
    EXPECT_EQ(pair[1].Style, TSheetStyle::Value);

    const TSheetBlock* grading = TableStarting(d, "Specifications Data:");
    EXPECT_EQ(ValueOf(grading, "Specimen ID:"), "TS1");
    EXPECT_EQ(ValueOf(grading, "Specimen Name:"), "Test grading");
    EXPECT_EQ(ValueOf(grading, "Agency:"), "ASTM");
    EXPECT_EQ(ValueOf(grading, "Description:"), "Fine");

    const TSheetBlock* weights = TableStarting(d, "Sieve Data:");
    // Column 1 of the first row holds the washed heading only for a split sample.
    EXPECT_EQ(weights->Rows[0][1].Text, ""); // not a split sample
    const QList<std::pair<QString, QString>> weightCells = {{"Wet Sample & Pan Wt.(g):", "550.00"},
                                                            {"Dry Sample & Pan Wt.(g):", "500.00"},
                                                            {"Pan Weight(g):", "100.00"},
                                                            {"Dry Sample Wt.(g):", "400.00"},
                                                            {"Percent Moisture:", "12.50"},
                                                            {"Split Sample:", "No"},
                                                            {"Split Sieve Size:", " "}};
    for (const auto& [label, value] : weightCells)
        EXPECT_EQ(ValueOf(weights, label), value) << label.toStdString();
    // Without a split sample there is no after-sieving weight. Without a nonzero hydrometer
    // reading there is no Weight Data table.
    EXPECT_FALSE(HasLabel(weights, "Wt. After Sieving:"));
    EXPECT_FALSE(TableStarting(d, "Weight Data:"));

    const TSheetBlock* sieves = TableStarting(d, "Sieve");
    ASSERT_TRUE(sieves);
    // Sizes are shown in general format ("2", not "2.0"), limits as "lower-upper", and % passing
    // with two decimals. The Pan row shows 400 - 350 = 50.00. An empty row closes the table.
    EXPECT_EQ(RowTexts(sieves),
              QList<QStringList>({{"Sieve", "Size (mm)", "Weight Retained", "Cumulative Weight",
                                   "Specs", "% Passing"},
                                  {"#4", "4.75", "40", "40", "90-100", "90.00"},
                                  {"#10", "2", "100", "140", "", "65.00"},
                                  {"#40", "0.425", "150", "290", "15-30", "27.50"},
                                  {"#200", "0.075", "60", "350", " ", ""},
                                  {"Pan", "", "50.00", "", "", ""},
                                  {"", "", "", "", "", ""}}));
    // The header cells are framed and shaded, body cells are framed only, and the closing empty
    // row is not framed.
    EXPECT_TRUE(sieves->Rows[0][0].Framed && sieves->Rows[0][0].Shaded);
    EXPECT_TRUE(sieves->Rows[1][5].Framed && !sieves->Rows[1][5].Shaded);
    EXPECT_FALSE(sieves->Rows.back()[0].Framed);
    EXPECT_FALSE(TableStarting(d, "Time"));
    EXPECT_EQ(sheet.LastSievePoint, 2);
}

TEST_F(DataSheet, HydrometerBlocksAndLineBreaksFollowTheReadings) {
    for (const bool withReading : {false, true}) {
        // A reading of 0 does not count as a hydrometer reading. Only the case with 1.02 sets
        // HydrometerPresent and adds the hydrometer tables.
        sheet.Sieve.HydrometerRows = {{1, 0, 20, ""}, {2, withReading ? 1.02 : 0, 20, "0.05"}};
        const TSheetDocument d = Build();
        EXPECT_EQ(sheet.HydrometerPresent, withReading);
        const TSheetBlock* caption = ParagraphWith(d, "    Sieve Size Data");
        ASSERT_TRUE(caption);
        // Nineteen blank lines come before the caption without hydrometer data, and five with it.
        EXPECT_EQ(caption->Text(), QString(withReading ? 5 : 19, '\n') + "    Sieve Size Data");
        EXPECT_EQ(caption->Alignment, Qt::AlignHCenter);
        EXPECT_EQ(caption->Runs.back().Style, TSheetStyle::Caption);
        EXPECT_EQ(TableStarting(d, "Weight Data:") != nullptr, withReading);
        EXPECT_EQ(TableStarting(d, "Time") != nullptr, withReading);
        EXPECT_EQ(ParagraphWith(d, "     Hydrometer Data") != nullptr, withReading);
    }
}

TEST_F(DataSheet, HydrometerTableTakesThePointsAfterTheLastSievePoint) {
    // Four points match the four sieve sizes. The remaining 0.05 and 0.02 points go, in order, to
    // the hydrometer rows with a nonzero reading.
    sheet.Sieve.Results[0] = {{4.75, 90},  {2.0, 65},    {0.425, 27.5},
                              {0.075, 21}, {0.05, 20.5}, {0.02, 18.25}};
    sheet.Sieve.HydrometerRows = {
        {1, 0, 20, ""}, {2, 1.02, 20.5, "0.0512"}, {5, 0, 21, ""}, {15, 1.015, 21, "0.0201"}};
    // Air-dried 52 and oven-dried 50 give a moisture loss of 2.00 g and 2 / 50 = 4.00 %. The
    // sample weight is 160 - 110 = 50.00, and type 152 is shown as "152H".
    sheet.Sieve.AirDriedWeight = 52;
    sheet.Sieve.OvenDriedWeight = 50;
    sheet.Sieve.HydrometerSampleWeight = 160;
    sheet.Sieve.HydrometerPanWeight = 110;
    sheet.Sieve.SpecificGravity = 2.65;
    sheet.Sieve.HydrometerType = 152;
    const TSheetDocument d = Build();
    const TSheetBlock* hydro = TableStarting(d, "Time");
    ASSERT_TRUE(hydro);
    // Rows whose reading is 0 take no point and show " " as % passing. The diameters are the typed
    // texts.
    EXPECT_EQ(RowTexts(hydro), QList<QStringList>({{"Time", "Reading", "Temperature",
                                                    "Soil Diameter (mm)", "% Passing"},
                                                   {"1", "0", "20", "", " "},
                                                   {"2", "1.02", "20.5", "0.0512", "20.5"},
                                                   {"5", "0", "21", "", " "},
                                                   {"15", "1.015", "21", "0.0201", "18.25"},
                                                   {"", "", "", "", ""}}));
    EXPECT_EQ(sheet.LastSievePoint, 5);

    // The hygroscopic table is found by the text of row 1, not row 0. The loop keeps the last
    // match.
    const TSheetBlock* hydroscopic = nullptr;
    for (const TSheetBlock* t : Tables(d))
        if (t->Rows.size() > 1 && t->Rows[1][0].Text == "Hydroscopic Data") hydroscopic = t;
    ASSERT_TRUE(hydroscopic);
    EXPECT_EQ(hydroscopic->Rows[0][1].Text, "         Hydrometer Data");
    EXPECT_EQ(ValueOf(hydroscopic, "Dry Sample & Pan Wt.(g):"), "52.00");
    EXPECT_EQ(ValueOf(hydroscopic, "Loss of Moisture(g):"), "2.00");
    EXPECT_EQ(ValueOf(hydroscopic, "Percent Moisture:"), "4.00");
    const TSheetBlock* weightData = TableStarting(d, "Weight Data:");
    EXPECT_EQ(ValueOf(weightData, "Sample Weight:"), "50.00");
    EXPECT_EQ(ValueOf(weightData, "Specific Gravity:"), "2.65");
    EXPECT_EQ(ValueOf(weightData, "Hydrometer Type:"), "152H");
}

TEST_F(DataSheet, WeightRetainedLabelFollowsTheSignOfTheBasis) {
    sheet.Sieve.HydrometerRows = {{2, 1.02, 20, ""}};
    // A negative basis is labelled as of the total sample, a positive one as of the hydrometer
    // sample, and zero counts as total. The shown value is the magnitude, here 12.50.
    const QList<std::tuple<double, QString, QString>> cases = {
        {-12.5, "Weight Retained of Total Sample:", "12.50"},
        {12.5, "Weight Retained of Hydro. Sample:", "12.50"},
        {0, "Weight Retained of Total Sample:", "0.00"}};
    for (const auto& [retained, label, value] : cases) {
        sheet.Sieve.HydrometerWeightRetained = retained;
        const TSheetDocument d = Build();
        EXPECT_EQ(ValueOf(TableStarting(d, "Weight Data:"), label), value) << retained;
    }
}

TEST_F(DataSheet, PercentPassingOutsideZeroToHundredOrWithoutPointIsEmpty) {
    // % passing is shown only for 0 to 100 inclusive, with two decimals. A point whose size is not
    // exactly the sieve's is ignored.
    const QList<std::pair<QList<TSieveResults>, QString>> cases = {
        {{}, ""},
        {{{4.75, 100.5}}, ""},
        {{{4.75, -0.5}}, ""},
        {{{4.75, 0}}, "0.00"},
        {{{4.75, 100}}, "100.00"},
        {{{4.7500001, 50}}, ""}}; // sizes match exactly or not at all
    for (const auto& [points, shown] : cases) {
        sheet.Sieve.Results[0] = points;
        const TSheetDocument d = Build();
        // Row 1, column 5 is the % passing of #4, the only sieve these points can reach.
        EXPECT_EQ(TableStarting(d, "Sieve")->Rows[1][5].Text, shown) << shown.toStdString();
    }
}

TEST_F(DataSheet, TemplateWithoutSpecificationLeavesTheFieldsEmpty) {
    window.Page.GraphTemplate.SpecId.clear();
    window.Page.GraphTemplate.SpecName.clear();
    const TSheetDocument d = Build();
    const TSheetBlock* grading = TableStarting(d, "Specifications Data:");
    for (const char* label : {"Specimen ID:", "Specimen Name:", "Agency:", "Description:"})
        EXPECT_EQ(ValueOf(grading, label), "") << label;
    // Without a specification, every sieve's Specs cell is " ".
    for (const TSheetRow& row : TableStarting(d, "Sieve")->Rows.mid(1, 4))
        EXPECT_EQ(row[4].Text, " ");
    // Building leaves no database transaction open when no specification is named.
    EXPECT_FALSE(main.Workspace->VelastraDB.InTransaction());
}

TEST_F(DataSheet, DerivedFiguresAreEmptyWithoutTheirWeights) {
    TSieve& s = sheet.Sieve;
    s.SplitSample = true;
    s.SplitSieve = 2.0;
    s.WeightAfterWash = 340;
    s.WashedPanWeight = 95;
    s.HydrometerRows = {{2, 1.02, 20, ""}};
    s.AirDriedWeight = 52;
    s.OvenDriedWeight = 50;
    s.HydrometerSampleWeight = 160;
    s.HydrometerPanWeight = 110;
    // Each case restores the full record and then sets one weight to 0 through a member pointer. A
    // weight of 0 counts as not weighed.
    const TSieve full = s;
    struct Case {
        const char* missing;
        double TSieve::*weight;
        QStringList empty; // "Sieve Data:" and "Weight Data:" labels left empty
        bool panRowEmpty;
    };
    // The pan weight depends on the dry sample weight, so zeroing the dry or pan weight empties
    // the Pan row as well. The washed weights feed only the washed figures, and the hydrometer pan
    // only the sample weight.
    const QList<Case> cases = {
        {"nothing", nullptr, {}, false},
        {"wet", &TSieve::WetSampleWeight, {"Percent Moisture:"}, false},
        {"dry", &TSieve::DrySampleWeight, {"Dry Sample Wt.(g):", "Percent Moisture:"}, true},
        {"pan", &TSieve::PanWeight, {"Dry Sample Wt.(g):", "Percent Moisture:"}, true},
        {"washed pan",
         &TSieve::WashedPanWeight,
         {"Dry Sample Weight:", "Percent Accuracy:"},
         false},
        {"after wash",
         &TSieve::WeightAfterWash,
         {"Dry Sample Weight:", "Percent Accuracy:"},
         false},
        {"hydrometer pan", &TSieve::HydrometerPanWeight, {"Sample Weight:"}, false},
    };
    const QStringList derived = {"Dry Sample Wt.(g):", "Percent Moisture:", "Dry Sample Weight:",
                                 "Percent Accuracy:", "Sample Weight:"};
    for (const Case& c : cases) {
        s = full;
        if (c.weight) s.*c.weight = 0;
        const TSheetDocument d = Build();
        for (const QString& label : derived) {
            // "Sample Weight:" is in the Weight Data table. The other derived labels are in the
            // Sieve Data table.
            const QString value = label == "Sample Weight:"
                                      ? ValueOf(TableStarting(d, "Weight Data:"), label)
                                      : ValueOf(TableStarting(d, "Sieve Data:"), label);
            EXPECT_EQ(value.isEmpty(), c.empty.contains(label))
                << c.missing << ": " << label.toStdString() << " " << value.toStdString();
        }
        const TSheetBlock* sieves = TableStarting(d, "Sieve");
        // The Pan row is second from last, because the closing empty row follows it.
        EXPECT_EQ(sieves->Rows[sieves->Rows.size() - 2][2].Text.isEmpty(), c.panRowEmpty)
            << c.missing;
    }
    // The hygroscopic moisture needs both of its weights.
    for (double TSieve::*weight : {&TSieve::AirDriedWeight, &TSieve::OvenDriedWeight}) {
        s = full;
        s.*weight = 0;
        const TSheetDocument d = Build();
        const TSheetBlock* hydroscopic = nullptr;
        for (const TSheetBlock* t : Tables(d))
            if (t->Rows.size() > 1 && t->Rows[1][0].Text == "Hydroscopic Data") hydroscopic = t;
        ASSERT_TRUE(hydroscopic);
        EXPECT_EQ(ValueOf(hydroscopic, "Loss of Moisture(g):"), "");
        EXPECT_EQ(ValueOf(hydroscopic, "Percent Moisture:"), "");
    }
}

TEST_F(DataSheet, SplitSampleShowsTheWashedWeights) {
    TSieve& s = sheet.Sieve;
    s.SplitSample = true;
    s.SplitSieve = 2.0;
    s.WeightAfterWash = 340;
    s.WashedPanWeight = 95;
    struct Case {
        bool includeSplitSieve;        // the split sieve is counted with the dry-sieved rows
        double retained2, retained425; // on the split sieve and the one below it
        QString afterSieving, accuracy;
    };
    // Weighed after sieving is what the washed rows hold, as in the dialog:
    // with the preference on, the split sieve's 100 g are the dry sieving's.
    const QList<Case> cases = {{false, 100, 150, "250.00", "2.00"},
                               {false, 0, 0, "", ""},
                               {true, 100, 150, "150.00", "63.33"},
                               {true, 100, 0, "", ""}};
    for (const Case& c : cases) {
        main.Workspace->IncludeSplitSieve = c.includeSplitSieve;
        s.SieveRows[1].WeightRetained = c.retained2;
        s.SieveRows[2].WeightRetained = c.retained425;
        // #200 is set to 0 so only the split sieve and the sieve below it can add to the washed
        // sum.
        s.SieveRows[3].WeightRetained = 0;
        const TSheetDocument d = Build();
        const TSheetBlock* weights = TableStarting(d, "Sieve Data:");
        ASSERT_TRUE(weights);
        // The two blocks sit side by side, with an empty spacer column between the label and value
        // pairs.
        EXPECT_EQ(
            RowTexts(weights).mid(0, 8),
            QList<QStringList>(
                {{"Sieve Data:", "Washed Sieve Data:"},
                 {"Wet Sample & Pan Wt.(g):", "550.00", "", "Dry Sample & Pan Wt.(g):", "340.00"},
                 {"Dry Sample & Pan Wt.(g):", "500.00", "", "Pan Weight(g):", "95.00"},
                 {"Pan Weight(g):", "100.00", "", "Dry Sample Weight:", "245.00"},
                 {"Dry Sample Wt.(g):", "400.00", "", "Wt. After Sieving:", c.afterSieving},
                 {"Percent Moisture:", "12.50", "", "Percent Accuracy:", c.accuracy},
                 {"Split Sample:", "Yes", "", "", ""},
                 {"Split Sieve Size:", "2", "", "", ""}}));
    }
}

TEST_F(DataSheet, ReportHoldsTheDocumentOnceWithFramesAndShading) {
    sheet.FormActivate();
    // A second FormActivate must not add the document again, so the title appears once.
    const QString once = sheet.Report->document()->toPlainText();
    sheet.FormActivate();
    EXPECT_EQ(sheet.Report->document()->toPlainText(), once);
    EXPECT_EQ(once.count("SIEVE DATA SHEET"), 1);

    QList<QTextTable*> tables;
    for (QTextFrame* f : sheet.Report->document()->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) tables << t;
    ASSERT_EQ(tables.size(), 4); // project, specification, weights, sieves
    // Cells are laid out on the union of the rows' cell edges; a cell of
    // width 0 takes no room.
    QTextTable* project = tables[0];
    QStringList row;
    for (int c = 0; c < project->columns(); ++c) {
        const QTextTableCell cell = project->cellAt(2, c);
        // cellAt gives a spanning cell at every column it covers. Only the column where a cell
        // starts is read, so each text is taken once.
        if (cell.column() != c) continue;
        QTextCursor cur = cell.firstCursorPosition();
        cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        row << cur.selectedText();
    }
    EXPECT_EQ(row, QStringList({"Project:", "P-17", "Client:", "ACME"}));
    const QTextTableCell header = tables[3]->cellAt(0, 0);
    // The sieve table's header is grey (192, 192, 192), has a border, and is bold at 10 points.
    EXPECT_EQ(header.format().background().color(), QColor(192, 192, 192));
    EXPECT_GT(header.format().toTableCellFormat().leftBorder(), 0);
    QTextCursor inHeader = header.firstCursorPosition();
    // charFormat returns the format of the character before the cursor, so the cursor is moved
    // past the first character to read that character's format.
    inHeader.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(inHeader.charFormat().font().bold());
    EXPECT_EQ(inHeader.charFormat().fontPointSize(), 10);
}

namespace {

// A 300 dpi letter page that records the texts painted on it.
class RecordingEngine : public QPaintEngine {
public:
    // One painted text: the page it was drawn on, the font size, and its baseline after the
    // painter's transform.
    struct Text {
        int page;
        QString text;
        double pointSize;
        double y; // baseline on the page, in device pixels
    };
    QList<Text> texts;
    // Starts at 1, and the tests' new-page callback advances it.
    int page = 1;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        // The latest transform is kept so drawTextItem can map each position onto the page.
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.append({page, item.text(), item.font().pointSizeF(), transform_.map(p).y()});
    }
    // The first text that holds `part` and shows in the body of its page
    // (each page draws the document clipped to its own part of it); nullptr
    // when none does.
    const Text* find(const QString& part) const {
        for (const Text& t : texts)
            if (t.text.contains(part) && t.y > kBodyTop && t.y <= kBodyBottom) return &t;
        return nullptr;
    }
    // The body of a letter page at 300 dpi: one inch margins.
    static constexpr double kBodyTop = 300;
    static constexpr double kBodyBottom = 3000;
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform transform_;
};

// Reports letter paper at 300 dpi: 8.5 × 300 = 2550 wide and 11 × 300 = 3300 high. The engine is
// mutable because paintEngine is const.
class RecordingPage : public QPaintDevice {
public:
    mutable RecordingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 2550;
        case PdmHeight:
            return 3300;
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

} // namespace

TEST_F(DataSheet, EveryPageCarriesItsNumberAndTheSampleLines) {
    // Eighty more rows make the sieve table too long for one page.
    for (int i = 0; i < 80; ++i)
        sheet.Sieve.SieveRows.append({99, 0.01 * (i + 1), "x", 1, 1});
    sheet.FormActivate();
    RecordingPage device;
    int pages = 0;
    {
        QPainter painter(&device);
        pages = PaintReport(&sheet, painter, [&device] { ++device.engine.page; });
    }
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        QStringList header;
        for (const auto& t : device.engine.texts)
            if (t.page == p && t.pointSize < 9.5) header << t.text;
        EXPECT_EQ(header, QStringList({QString::number(p), "Test ID: T1", "Sample ID: S1"}))
            << "page " << p;
    }
    bool bodyOnSecondPage = false;
    for (const auto& t : device.engine.texts)
        bodyOnSecondPage |= t.page == 2 && t.text == "x";
    EXPECT_TRUE(bodyOnSecondPage);
}

// The sieve table follows the blank lines that set it apart; it stays on
// the page where they begin, with its heading, as long as it fits there.
TEST_F(DataSheet, ATableStaysWithItsHeadingOnThePageWhereItStarts) {
    // FormActivate runs on each paint so rows added in a block reach the report.
    const auto paint = [this](RecordingPage& device) {
        sheet.FormActivate();
        QPainter painter(&device);
        return PaintReport(&sheet, painter, [&device] { ++device.engine.page; });
    };
    {
        SCOPED_TRACE("four sieves, no hydrometer: nineteen blank lines before the table");
        RecordingPage device;
        // One page only: the empty lines after the table must not start a second page.
        EXPECT_EQ(paint(device), 1); // the empty lines after the table make no page of their own
        for (const char* text : {"Sieve Size Data", "#200", "Pan"}) {
            const auto* t = device.engine.find(text);
            ASSERT_NE(t, nullptr) << text;
            EXPECT_EQ(t->page, 1) << text;
        }
    }
    {
        SCOPED_TRACE("thirty sieves: the table fits a page, not what is left of the first");
        // Adds 26 sieves labelled s0 to s25, with sizes falling from 0.05, giving thirty rows.
        for (int i = 0; i < 26; ++i)
            sheet.Sieve.SieveRows.append(
                {99, 0.05 - 0.001 * i, QStringLiteral("s%1").arg(i), 1, 1});
        RecordingPage device;
        paint(device);
        const auto* heading = device.engine.find("Sieve Size Data");
        const auto* last = device.engine.find("s25");
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(heading->page, 2);
        EXPECT_EQ(last->page, 2);
        // No blank lines carried over: the heading opens the page (one
        // 12-point line below the top margin).
        EXPECT_LT(heading->y, RecordingEngine::kBodyTop + 80);
    }
}

// The data sheet prints on the paper of the page set-up, as the graph does.
TEST_F(DataSheet, PrintsOnThePaperOfThePageSetUp) {
    // printing::printer() is the shared page set-up. Its paper is saved and put back before any
    // skip, so no later test prints on A5.
    QPrinter& setUp = printing::printer();
    const QPageSize chosen = setUp.pageLayout().pageSize();
    setUp.setPageSize(QPageSize(QPageSize::A5));
    sheet.FormActivate();
    const QString pdf = QDir(testing_support::freshDir("print")).filePath("sheet.pdf");
    // The queued name answers the file dialog. answers().files stays empty when no dialog was
    // asked, which means a printer was used, and the test is skipped.
    testing_support::answers().fileAnswers.push_back(pdf);
    sheet.PrintBtnClick();
    setUp.setPageSize(chosen);
    if (testing_support::answers().files.empty()) GTEST_SKIP() << "a printer exists here";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PDF's MediaBox gives the page size in points. A5's width and height must match within
    // one point, with the width the smaller side.
    const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")
                                            .match(QString::fromLatin1(file.readAll()));
    ASSERT_TRUE(box.hasMatch());
    const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
    EXPECT_NEAR(box.captured(1).toDouble(), a5.width(), 1); // portrait
    EXPECT_NEAR(box.captured(2).toDouble(), a5.height(), 1);
}

TEST_F(DataSheet, PrintsToAPdfFileWhereNoPrinterExists) {
    sheet.FormActivate();
    const QString pdf = QDir(testing_support::freshDir("print")).filePath("sheet.pdf");
    testing_support::answers().fileAnswers.push_back(pdf);
    sheet.PrintBtnClick();
    if (testing_support::answers().files.empty()) GTEST_SKIP() << "a printer exists here";
    // The file dialog is expected to offer only PDF files.
    EXPECT_EQ(testing_support::answers().files[0].filter, "PDF files (*.pdf)");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF".
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}
