// Whatever a dialog lets the user store, our own export writes and our own
// import reads back as it was, without a word of damage: the dialogs are
// driven at their limits (values just inside what they take, and the
// neighbours just outside, which they must refuse), and the analysis and the
// template they make go through the exchange files.
#include "forms/DataEntryForm.h"
#include "forms/FormControls.h"
#include "forms/SampleForm.h"
#include "forms/SieveSizesForm.h"
#include "graphs/GraphPropForm.h"
#include "graphs/HeaderOptionsForm.h"
#include "graphs/LegendOptionsForm.h"
#include "graphs/SelectLayoutForm.h"
#include "graphs/SieveForm.h"
#include "graphs/SieveFormStores.h"
#include "platform/Chart.h"
#include "platform/IniFile.h"
#include "records/ExchangeFiles.h"
#include "records/SieveExchange.h"
#include "records/TemplateExchange.h"
#include "records/UserHydrometers.h"
#include "records/Workspace.h"
#include "shell/MainForm.h"
#include "tests/KeyInput.h"
#include "tests/TestSupport.h"
#include "tests/forms/DataEntryFixture.h"
#include "tests/records/TemplateSample.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace data_entry_test;
using testing_support::answers;

void activateDialog(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
}

// A number typed into a field as a user types it; the field is left by the
// next one typed into (or by OK).
void typeField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    key_input::type(edit, text);
}

// ---- the analysis

// The standard sieves the Sieve Sizes editor takes at its limits: each size
// typed as a new sieve, kept when OK takes it.
QList<TSieveSizes> sievesAtTheLimits() {
    const struct {
        const char* size;
        bool taken;
    } cases[] = {{"10000", true},   {"9999.99", true},  {"1", true},  {"0.001", true},
                 {"1e-30", true},   {"10000.5", false}, {"0", false}, {"-1", false},
                 {"3.5e38", false}, {"1e-50", false}};
    QList<TSieveSizes> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        answers().clear();
        TWorkspace workspace;
        TSieveSizeForm form(nullptr, &workspace);
        form.FormActivate();
        form.SizeGrid->setRowCount(1);
        SetGridText(form.SizeGrid, 0, 0, QStringLiteral("S%1").arg(kept.size()));
        SetGridText(form.SizeGrid, 0, 1, c.size);
        form.OkBtnClick();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.taken);
        if (form.result() == QDialog::Accepted) kept << workspace.SieveSizeList;
    }
    SortSieveSizes(kept);
    return kept;
}

// A new analysis on those sieves, split at the third.
TSieve newAnalysis(const QList<TSieveSizes>& sieves) {
    TSieve s;
    s.BoreholeNumber = "BH";
    s.SampleNumber = "S";
    s.TestNumber = "T";
    ResetSieve(s);
    for (const TSieveSizes& size : sieves) {
        TSieveSizeData row;
        row.Checked = kSievePlotted;
        row.SieveLabel = size.Label;
        row.SieveSize = size.Size;
        s.SieveRows << row;
    }
    s.SplitSample = true;
    s.SplitSieve = sieves.value(2).Size;
    s.HydrometerRows = readings({{0, 0, 0}, {1, 0, 0}, {1440, 0, 0}, {3.4e38, 0, 0}});
    return s;
}

struct Entry {
    TFloatEdit* TDataEntryForm::*field;
    const char* typed;
    bool taken;
};

// One data entry at its limits: fields typed and left, cells typed, OK.
TSieve enterAtTheLimits(const TSieve& blank, const THydrometerClass& hydrometers, int type,
                        const QList<Entry>& fields, const QStringList& weights,
                        const QList<QStringList>& readingCells) {
    TDataEntryForm f;
    f.SetHydrometerClass(&hydrometers);
    f.Sieve = blank;
    activateDialog(f);
    answers().clear();
    f.HydrometerTypeList->setCurrentIndex(type);
    f.HydrometerTypeListChange();
    for (const Entry& e : fields) {
        SCOPED_TRACE(e.typed);
        TFloatEdit* edit = f.*(e.field);
        for (QWidget* page = edit; page; page = page->parentWidget())
            f.PageControl1->setCurrentWidget(page);
        const QString before = edit->text();
        typeField(edit, e.typed);
        f.TestedBy->setFocus(); // leaves the field
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), e.taken ? QString(e.typed) : before);
    }
    // Weights retained and cumulative weights, row by row of both grids.
    int w = 0;
    for (TColumnGrid* grid : {f.SieveGrid, f.WashedGrid}) {
        for (int r = 0; r < grid->RowCount() && w < weights.size(); ++r, ++w)
            grid->SetCell(ColRetained, r, weights[w]);
        grid->OnExit();
    }
    for (int r = 0; r < readingCells.size(); ++r)
        for (int c = 0; c < readingCells[r].size(); ++c)
            f.HydrometerGrid->SetCell(c + 1, r, readingCells[r][c]);
    f.HydrometerGridExit();
    answers().clear();
    f.OK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << answers().messageTexts().join("\n").toStdString();
    return f.Sieve;
}

QString sieveText(const TSieve& s) {
    TIniFile ini;
    WriteSieveExchange(ini, s, QStringLiteral("Limits"), QStringLiteral("P1"));
    return QString::fromUtf8(ini.Text());
}

// Exported and imported again: nothing noted, nothing changed.
void expectSieveRoundTrip(const TSieve& stored, const QString& name) {
    const QString path = QDir(testing_support::freshDir(QStringLiteral("limits-sve")))
                             .filePath(name + QStringLiteral(".sve"));
    WriteSieveExchangeFile(stored, QStringLiteral("Limits"), path, QStringLiteral("P1"));
    TSieve read;
    QString templateName;
    const QStringList notes = ReadSieveExchangeFile(read, templateName, path);
    EXPECT_TRUE(notes.isEmpty()) << notes.join("\n").toStdString();
    EXPECT_EQ(sieveText(read), sieveText(stored));
}

// ---- the template

QString templateText(const TTemplate& t, const TEnvelope& e) {
    TIniFile ini;
    WriteTemplateExchange(ini, t, e);
    return QString::fromUtf8(ini.Text());
}

} // namespace

TEST(DialogLimits, AnAnalysisMadeAtTheDialogsLimitsImportsWithoutDamage) {
    const QList<TSieveSizes> sieves = sievesAtTheLimits();
    ASSERT_EQ(sieves.size(), 5);
    const TSieve blank = newAnalysis(sieves);
    THydrometerClass hydrometers;
    hydrometers.Entries = {SUserDefHydro{QStringLiteral("Lab"), 153}};

    // Weights at their limits: from 0 to the largest a value holds.
    const QList<Entry> extremes = {
        {&TDataEntryForm::WetSampleWeight, "3.4e38", true},
        {&TDataEntryForm::WetSampleWeight, "3.5e38", false},
        {&TDataEntryForm::DrySampleWeight, "3.4e38", true},
        {&TDataEntryForm::PanWeight, "1e-30", true},
        {&TDataEntryForm::PanWeight, "-1e-30", false},
        {&TDataEntryForm::WeightAfterWash, "1e-30", true},
        {&TDataEntryForm::WashedPanWeight, "0", true},
        {&TDataEntryForm::AirDried, "0", true},
        {&TDataEntryForm::OvenDried, "3.4e38", true},
        {&TDataEntryForm::HydrometerWgt, "200", true},
        {&TDataEntryForm::HydrometerPanWgt, "199.99", true},
        // The weight retained on No. 10 up to the 10,000 g it is computed with.
        {&TDataEntryForm::HydrometerWgtRetained, "3.4e38", false},
        {&TDataEntryForm::HydrometerWgtRetained, "10000", true},
        {&TDataEntryForm::HydrometerWgtRetained, "-0.01", false},
    };
    const TSieve heavy = enterAtTheLimits(blank, hydrometers, 1, extremes,
                                          {"3.4e38", "0", "1e-30", "1e-30", "0"}, {});
    expectSieveRoundTrip(heavy, QStringLiteral("weights"));

    // Readings at their limits, on a test whose weights give every reading a
    // percentage.
    const QList<Entry> test = {
        {&TDataEntryForm::WetSampleWeight, "612.5", true},
        {&TDataEntryForm::DrySampleWeight, "598.3", true},
        {&TDataEntryForm::PanWeight, "98.3", true},
        {&TDataEntryForm::WeightAfterWash, "115.7", true},
        {&TDataEntryForm::WashedPanWeight, "100", true},
        {&TDataEntryForm::AirDried, "105.2", true},
        {&TDataEntryForm::OvenDried, "100", true},
        {&TDataEntryForm::HydrometerWgt, "150", true},
        {&TDataEntryForm::HydrometerPanWgt, "100", true},
    };
    const QStringList weights = {"35.5", "60.25", "40", "5.2", "6.3"};

    // 152H: readings at 0 and 60, temperatures at 16 and 30 or none, times
    // from 0 to the largest a value holds (where the diameter is below the
    // 0.0001 mm it is given in).
    const TSieve t152 = enterAtTheLimits(blank, hydrometers, 1, test, weights,
                                         {{"0", "16"}, {"60", "30"}, {"30", "0"}, {"59.99", "0"}});
    EXPECT_EQ(t152.HydrometerType, 152);
    // The readings give points at sizes no sieve has: 30 after a day (60 is
    // above 100 percent of this sample; 59.99 after 3.4e38 minutes is below
    // the smallest diameter given, and gives none at 0 mm).
    int readingPoints = 0;
    for (const TSieveResults& point : t152.Results[0])
        readingPoints +=
            std::none_of(sieves.begin(), sieves.end(),
                         [&point](const TSieveSizes& sieve) { return sieve.Size == point.Size; });
    EXPECT_EQ(readingPoints, 1);
    expectSieveRoundTrip(t152, QStringLiteral("152H"));

    // 151H: readings at 1 and 1.038.
    const TSieve t151 =
        enterAtTheLimits(blank, hydrometers, 0, test, weights,
                         {{"1", "16"}, {"1.038", "30"}, {"1.02", "0"}, {"1.01", "0"}});
    EXPECT_EQ(t151.HydrometerType, 151);
    expectSieveRoundTrip(t151, QStringLiteral("151H"));

    // A hydrometer of the user's: readings are not checked.
    const TSieve user =
        enterAtTheLimits(blank, hydrometers, 2, test, weights,
                         {{"-3.4e38", "20"}, {"3.4e38", "20"}, {"1.01", "0"}, {"1.005", "0"}});
    EXPECT_EQ(user.HydrometerType, 153);
    expectSieveRoundTrip(user, QStringLiteral("user"));

    // The sample information at its limits.
    TMainForm main;
    TSampleForm sample(nullptr, main.Workspace.get());
    SetSampleInformation(&sample, t152);
    activateDialog(sample);
    const QString longest(kMaxExchangeText, QLatin1Char('x'));
    sample.Location->setText(longest);
    EXPECT_EQ(sample.Location->text().size(), kMaxExchangeText);
    // A line beyond what a text of the file holds is refused.
    sample.Description->setPlainText(longest + QStringLiteral("x"));
    answers().clear();
    sample.OkBtn->click();
    EXPECT_NE(sample.result(), QDialog::Accepted);
    EXPECT_EQ(answers().messages.size(), 1u);
    sample.Description->setPlainText(longest + QStringLiteral("\n") + longest);
    typeField(sample.Northing, "3.4e38");
    typeField(sample.Easting, "-3.4e38");
    typeField(sample.Depth, "3.5e38"); // refused: it stays as it was
    typeField(sample.Length, "1e-30");
    answers().clear();
    sample.OkBtn->click();
    EXPECT_EQ(sample.result(), QDialog::Accepted);
    TSieve described = t152;
    GetSampleInformation(&sample, described);
    EXPECT_EQ(described.Depth, t152.Depth);
    EXPECT_EQ(described.Northing, 3.4e38);
    expectSieveRoundTrip(described, QStringLiteral("sample"));
}

TEST(DialogLimits, ATemplateMadeAtTheDialogsLimitsImportsWithoutDamage) {
    TMainForm main;
    const QString dir = testing_support::freshDir(QStringLiteral("limits-stm"));
    main.Workspace->VelastraDB.SetDatabaseName(
        testing_support::copyShippedDatabase(QStringLiteral("velastra.mdb"), dir));
    TSieveForm window;
    ResetSieveForm(&window);
    TTemplate t = window.Page.GraphTemplate;

    // Graph options: the widest axes it takes.
    {
        TGraphPropForm form(nullptr, main.Workspace.get());
        form.WorkTemplate = t;
        activateDialog(form);
        form.MinX->setText("1e-30");
        form.MaxX->setText("3.4e38");
        form.MinY->setText("-3.4e38");
        form.MaxY->setText("3.4e38");
        form.OkBtn->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        t = form.WorkTemplate;
    }
    // Layout: heights at 0 and 100; just outside is refused.
    {
        window.Page.GraphTemplate = t;
        TSelectLayoutForm form(&window);
        activateDialog(form);
        for (const char* outside : {"101", "-1"}) {
            answers().clear();
            form.Legend->setText(outside);
            form.OkBtn->click();
            EXPECT_NE(form.result(), QDialog::Accepted) << outside;
            EXPECT_EQ(answers().messages.size(), 1u) << outside;
        }
        form.Graph->setText("100");
        form.Legend->setText("0");
        form.Header->setText("100");
        form.OkBtn->click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        ApplySelectLayoutForm(&form, t);
    }
    // Header: shares at 0 and 100.
    {
        THeaderOptionsForm form(nullptr, main.Workspace.get());
        form.WorkTemplate = t;
        activateDialog(form);
        form.Row1->setText("0");
        form.Row2->setText("100");
        form.Column1->setText("100");
        form.Column3->setText("0");
        form.OkBtnClick();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        t = form.WorkTemplate;
    }
    // Legend: widths at 0 and 100.
    {
        TLegendOptionsForm form;
        form.WorkTemplate = t;
        activateDialog(form);
        for (int row : {0, 1}) {
            form.StringGrid1->setCurrentCell(row, 0);
            form.Percentage->setText(row == 0 ? "100" : "0");
            form.PercentageExit();
        }
        form.OkBtnClick();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        t = form.WorkTemplate;
    }
    EXPECT_EQ(t.MinX, 1e-30f);
    EXPECT_EQ(t.MaxY, 3.4e38f);
    EXPECT_EQ(t.GraphHeight, 100);
    EXPECT_EQ(t.HeaderRow[1], 100);

    const QString path = QDir(dir).filePath(QStringLiteral("limits.stm"));
    const TEnvelope envelope;
    WriteTemplateFile(t, envelope, path);
    TTemplate read;
    TEnvelope readEnvelope;
    const QStringList notes = ReadTemplateFile(read, readEnvelope, path);
    EXPECT_TRUE(notes.isEmpty()) << notes.join("\n").toStdString();
    EXPECT_EQ(templateText(read, readEnvelope), templateText(t, envelope));
}
