#pragma once

// A shown main window over a database folder of its own, with a project open,
// for the tests of the main window's commands.
#include "analysis/TestSheet.h"
#include "forms/NewSieveForm.h"
#include "forms/SelectSieveForm.h"
#include "graphs/SelectTemplateForm.h"
#include "graphs/SieveFormStores.h"
#include "graphs/TemplateNameForm.h"
#include "records/ProjectDatabases.h"
#include "records/SieveStore.h"
#include "shell/ProjectOpening.h"
#include "shell/SieveCommands.h"
#include "tests/shell/ShellFixture.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTableWidget>

namespace testing_support {

// An analysis with every field set, its rows in the order the store reads
// them back (sieves coarse to fine, readings by time, results coarse to fine).
inline TSieve sampleAnalysis(const QString& borehole = QStringLiteral("BH1"),
                             const QString& sample = QStringLiteral("S2"),
                             const QString& test = QStringLiteral("T3")) {
    TSieve s;
    s.BoreholeNumber = borehole;
    s.SampleNumber = sample;
    s.TestNumber = test;
    s.Description = QStringLiteral("Brown silty sand\nwith gravel");
    s.Location = QStringLiteral("North pit");
    s.Source = QStringLiteral("Trench 4");
    s.Client = QStringLiteral("Acme Ltd");
    s.Northing = 5234567.125;
    s.Easting = 412345.5;
    s.Depth = 3.75;
    s.Length = 0.45;
    s.CollectedBy = QStringLiteral("J. Doe");
    s.UserDefined1 = QStringLiteral("Job 17");
    s.TestDate = 45123.0;
    s.TestedBy = QStringLiteral("A. Tester");
    s.WetSampleWeight = 812.5;
    s.DrySampleWeight = 745.25;
    s.PanWeight = 112.0;
    s.SplitSieve = 2.0;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    s.UserDefined = QStringLiteral("Rush");
    s.SieveRows = {{99, 4.75, QStringLiteral("No. 4"), 20.0, 20.0},
                   {99, 2.0, QStringLiteral("No. 10"), 10.5, 30.5},
                   {150, 0.075, QStringLiteral("No. 200"), 5.25, 35.75}};
    for (auto [time, reading] : {std::pair{0.5, 45.0}, {2.0, 40.5}, {1440.0, 12.25}}) {
        THydrometer h;
        h.Time = time;
        h.Reading = reading;
        h.Temperature = 21.5;
        s.HydrometerRows << h;
    }
    s.Results[0] = {{4.75, 97.3}, {2.0, 83.1}, {0.075, 12.3}, {0.01, 4.5}};
    return s;
}

// sampleAnalysis with the results and cumulative weights its test data give,
// as the program computes them on opening or importing it.
inline TSieve computedAnalysis(const QString& borehole = QStringLiteral("BH1"),
                               const QString& sample = QStringLiteral("S2"),
                               const QString& test = QStringLiteral("T3")) {
    TSieve s = sampleAnalysis(borehole, sample, test);
    const THydrometerClass none;
    RecomputeAnalysis(s, &none, true);
    return s;
}

// Every stored field of two analyses alike (the computed diameters, which are
// never stored, aside; Depth only when asked).
inline void expectSameAnalysis(const TSieve& a, const TSieve& b, bool depth = true) {
    EXPECT_EQ(a.BoreholeNumber, b.BoreholeNumber);
    EXPECT_EQ(a.SampleNumber, b.SampleNumber);
    EXPECT_EQ(a.TestNumber, b.TestNumber);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Location, b.Location);
    EXPECT_EQ(a.Source, b.Source);
    EXPECT_EQ(a.Client, b.Client);
    EXPECT_EQ(a.Northing, b.Northing);
    EXPECT_EQ(a.Easting, b.Easting);
    if (depth) {
        EXPECT_EQ(a.Depth, b.Depth);
    }
    EXPECT_EQ(a.Length, b.Length);
    EXPECT_EQ(a.CollectedBy, b.CollectedBy);
    EXPECT_EQ(a.UserDefined1, b.UserDefined1);
    EXPECT_EQ(a.TestDate, b.TestDate);
    EXPECT_EQ(a.TestedBy, b.TestedBy);
    for (auto m : {&TSieve::WetSampleWeight, &TSieve::DrySampleWeight, &TSieve::PanWeight,
                   &TSieve::SplitSieve, &TSieve::WeightAfterWash, &TSieve::WashedPanWeight,
                   &TSieve::OvenDriedWeight, &TSieve::AirDriedWeight,
                   &TSieve::HydrometerSampleWeight, &TSieve::HydrometerPanWeight,
                   &TSieve::HydrometerWeightRetained, &TSieve::SpecificGravity})
        EXPECT_EQ(a.*m, b.*m);
    EXPECT_EQ(a.SplitSample, b.SplitSample);
    EXPECT_EQ(a.HydrometerType, b.HydrometerType);
    EXPECT_EQ(a.UserDefined, b.UserDefined);
    ASSERT_EQ(a.SieveRows.size(), b.SieveRows.size());
    for (int i = 0; i < a.SieveRows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.SieveRows[i].Checked, b.SieveRows[i].Checked);
        EXPECT_EQ(a.SieveRows[i].SieveSize, b.SieveRows[i].SieveSize);
        EXPECT_EQ(a.SieveRows[i].SieveLabel, b.SieveRows[i].SieveLabel);
        EXPECT_EQ(a.SieveRows[i].WeightRetained, b.SieveRows[i].WeightRetained);
        EXPECT_EQ(a.SieveRows[i].CumulativeWeight, b.SieveRows[i].CumulativeWeight);
    }
    ASSERT_EQ(a.HydrometerRows.size(), b.HydrometerRows.size());
    for (int i = 0; i < a.HydrometerRows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.HydrometerRows[i].Time, b.HydrometerRows[i].Time);
        EXPECT_EQ(a.HydrometerRows[i].Reading, b.HydrometerRows[i].Reading);
        EXPECT_EQ(a.HydrometerRows[i].Temperature, b.HydrometerRows[i].Temperature);
    }
    ASSERT_EQ(a.Results[0].size(), b.Results[0].size());
    for (int i = 0; i < a.Results[0].size(); ++i) {
        SCOPED_TRACE(i);
        // Result points are kept in single precision.
        EXPECT_EQ(float(a.Results[0][i].Size), float(b.Results[0][i].Size));
        EXPECT_EQ(float(a.Results[0][i].PercentPassing), float(b.Results[0][i].PercentPassing));
    }
}

class CommandsTest : public ShellTest {
protected:
    std::unique_ptr<TMainForm> main;

    void SetUp() override {
        ShellTest::SetUp();
        main = makeMainForm();
        main->resize(1100, 800);
        main->show();
    }

    void TearDown() override {
        main.reset();
        ShellTest::TearDown();
    }

    // Opens project "P1" in a fresh folder; its database is a copy of the blank
    // one, as New Project leaves it.
    void openProject(const QString& number = QStringLiteral("P1")) {
        TCurrentDb project;
        project.ProjectNumber = number;
        project.ProjectName = QStringLiteral("Project ") + number;
        project.ProjectDirectory = projectFolder(number);
        ASSERT_TRUE(OpenProjectDatabase(main.get(), project));
    }

    // A sieve-analysis window holding `sieve` with the template "Default",
    // stored in the project when asked.
    TSieveForm* analysisWindow(const TSieve& sieve, bool store = true) {
        TSieveForm* w = CreateGraphWindow(main.get(), TGraphWindowKind::Analysis);
        ResetSieveForm(w);
        w->Page.Sieve = sieve;
        w->Page.GraphTemplate.Name = QStringLiteral("Default");
        w->setWindowTitle(SieveWindowCaption(sieve));
        if (store) {
            // Over whatever the key holds, as after the user agreed to replace it.
            const TSieveKey key = SieveKeyOf(sieve);
            w->KnownStored = {key, StoredSieveRows(w->SieveStore, key)};
            EXPECT_TRUE(SaveSieveOfWindow(w));
        }
        return w;
    }

    QList<TSieveForm*> windows() const { return main->GraphWindows(); }

    // Scripts the next modal form of type F.
    template <typename F> static void answerForm(std::function<int(F&)> answer) {
        answers().modalAnswers.push_back([answer](QDialog& d) {
            auto* f = dynamic_cast<F*>(&d);
            if (!f) ADD_FAILURE() << "another form ran: " << d.metaObject()->className();
            return f ? answer(*f) : int(QDialog::Rejected);
        });
    }

    // Scripts the template selection dialog: the listed names to select, then OK.
    static void answerTemplateSelection(const QStringList& names) {
        answerForm<TSelectTemplateForm>([names](TSelectTemplateForm& f) {
            f.FormActivate();
            for (int i = 0; i < f.TemplateList->count(); ++i)
                if (names.contains(f.TemplateList->item(i)->text()))
                    f.TemplateList->item(i)->setSelected(true);
            f.OkBtnClick();
            return f.result();
        });
    }

    // Scripts the template naming dialog: the name, then OK.
    static void answerTemplateName(const QString& name) {
        answerForm<TTemplateNameForm>([name](TTemplateNameForm& f) {
            f.NameEdit->setText(name);
            f.OkBtnClick();
            return f.result();
        });
    }

    // Scripts the new-key dialog: the three keys, then OK (which may refuse them).
    static void answerNewKey(const QString& borehole, const QString& sample, const QString& test,
                             QString* caption = nullptr) {
        answerForm<TNewSieveForm>([=](TNewSieveForm& f) {
            if (caption) *caption = f.windowTitle();
            EXPECT_TRUE(f.BoreholeID->text().isEmpty());
            f.FormActivate();
            f.BoreholeID->setText(borehole);
            f.SampleID->setText(sample);
            f.TestID->setText(test);
            f.OkBtnClick();
            return f.result();
        });
    }

    // Scripts the analysis selection dialog: rows first to last selected,
    // then OK; `setUp` may change the dialog first.
    static void answerSieveSelection(int first, int last,
                                     std::function<void(TSelectSieveForm&)> setUp = {}) {
        answerForm<TSelectSieveForm>([=](TSelectSieveForm& f) {
            f.FormActivate();
            if (setUp) setUp(f);
            f.SieveList->clearSelection();
            f.SieveList->setRangeSelected(
                QTableWidgetSelectionRange(first, 0, last, f.SieveList->columnCount() - 1), true);
            f.SieveList->setCurrentCell(first, 0, QItemSelectionModel::NoUpdate);
            f.OkBtnClick();
            return f.result();
        });
    }

    // Names of the stored templates, in name order.
    QStringList storedTemplates() {
        TDataset ds(&main->Workspace->VelastraDB);
        ds.SetSQL(QStringLiteral("SELECT Name FROM Templates ORDER BY Name"));
        ds.Open();
        QStringList names;
        for (ds.First(); !ds.Eof(); ds.Next())
            names << ds.FieldByName(QStringLiteral("Name")).AsString();
        ds.Close();
        return names;
    }

    // Keys of the stored analyses ("borehole/sample/test"), in key order.
    QStringList storedAnalyses(const QString& table = QStringLiteral("Sieves")) {
        TDataset ds(&main->Workspace->Data);
        ds.SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY BoreholeNumber, SampleNumber, "
                                 "TestNumber")
                      .arg(table));
        ds.Open();
        QStringList keys;
        for (ds.First(); !ds.Eof(); ds.Next())
            keys << ds.FieldByName(QStringLiteral("BoreholeNumber")).AsString() + "/" +
                        ds.FieldByName(QStringLiteral("SampleNumber")).AsString() + "/" +
                        ds.FieldByName(QStringLiteral("TestNumber")).AsString();
        ds.Close();
        return keys;
    }
};

} // namespace testing_support
