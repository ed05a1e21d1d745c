// The document of a graph window, without any window: its edits, undo and
// saved state, and what its chart is given to show.
#include "page/GraphDocument.h"
#include "page/PageChart.h"
#include "page/PageChartSetup.h"
#include "platform/Chart.h"
#include "records/Workspace.h"
#include "tests/CoreSupport.h"

#include "platform/Dates.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using testing_support::freshDir;

namespace {

// A document on a page of either kind, with a chart, whose snapshots go to a
// fresh folder, and what its views were told.
struct Doc {
    TWorkspace workspace;
    TGraphDocument doc;
    TChart chart;
    int changed = 0;
    std::vector<bool> undoAvailable;

    explicit Doc(TGraphPageKind kind) {
        workspace.DefaultDir = freshDir(QStringLiteral("document"));
        workspace.CurrentDb.ProjectNumber = QStringLiteral("P-9");
        doc.Reset();
        doc.Page.Kind = kind;
        doc.Page.Workspace = &workspace;
        AttachPageChart(doc.Page, chart);
        doc.Changed = [this] {
            ++changed;
            FillChartSeries(doc.Page);
        };
        doc.UndoAvailable = [this](bool available) { undoAvailable.push_back(available); };
    }
    TGraphPage& page() { return doc.Page; }
    const QStringList& snapshots() const {
        return doc.Page.Kind == TGraphPageKind::Analysis ? doc.SieveUndoFiles
                                                         : doc.TemplateUndoFiles;
    }
};

QList<double> shownPercentages(const TLineSeries& series) {
    QList<double> ys;
    for (int i = 0; i < series.Count(); ++i)
        ys << series.YValue(i);
    return ys;
}

} // namespace

TEST(GraphDocument, EachKindOfEditSnapshotsMarksAndTellsAsItSays) {
    const struct {
        TGraphEdit kind;
        int snapshots;
        bool saved;
        int changed;
    } cases[] = {
        {TGraphEdit::Undoable, 1, false, 1},
        {TGraphEdit::PrintSettings, 1, false, 0}, // nothing on the screen changes
        {TGraphEdit::WithoutUndo, 0, false, 1},
        {TGraphEdit::PlotOnly, 0, true, 1}, // plotted beside, never stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Doc d(TGraphPageKind::Template);
        d.page().GraphTemplate.Name = QStringLiteral("T");
        ASSERT_TRUE(d.doc.Saved);
        bool applied = false;
        d.doc.Edit(c.kind, [&] {
            // The snapshot is taken before the change.
            EXPECT_EQ(d.snapshots().size(), c.snapshots);
            applied = true;
        });
        EXPECT_TRUE(applied);
        EXPECT_EQ(d.snapshots().size(), c.snapshots);
        EXPECT_EQ(d.doc.Saved, c.saved);
        EXPECT_EQ(d.changed, c.changed);
        EXPECT_EQ(d.undoAvailable, std::vector<bool>(c.snapshots, true));
    }
}

TEST(GraphDocument, UndoGivesTheAnalysisBackButNotWhichAnalysisItIs) {
    Doc d(TGraphPageKind::Analysis);
    TSieve& s = d.page().Sieve;
    s.BoreholeNumber = "BH1";
    s.SampleNumber = "S1";
    s.TestNumber = "T1";
    s.TestedBy = "A. Before";
    s.Depth = 2.5;
    s.Results[0] = {{4.75, 90}, {0.075, 12}};
    d.doc.MarkUnchanged();

    d.doc.Edit(TGraphEdit::Undoable, [&] {
        s.TestedBy = "B. After";
        s.Depth = 7;
        s.Results[0] = {{4.75, 80}, {0.075, -4}};
        d.doc.PlotOwnPoints();
    });
    ASSERT_EQ(d.doc.SieveUndoFiles.size(), 1);
    const QString snapshot = d.doc.SieveUndoFiles.first();
    EXPECT_TRUE(QFileInfo::exists(snapshot));
    // A Save As since: the window is another analysis now.
    s.TestNumber = "T2";
    d.doc.SaveOutcome(true);

    d.changed = 0;
    d.doc.Undo();
    EXPECT_EQ(s.TestedBy, "A. Before");
    EXPECT_EQ(float(s.Depth), 2.5f); // kept beside what the exchange file holds
    ASSERT_EQ(s.Results[0].size(), 2);
    EXPECT_EQ(float(s.Results[0][0].PercentPassing), 90.0f);
    EXPECT_EQ(s.TestNumber, "T2");
    EXPECT_EQ(d.page().SeriesInfo[0].TestNumber, "T2");
    EXPECT_EQ(d.page().SeriesInfo[0].TestedBy, "A. Before");
    EXPECT_FALSE(d.doc.Saved); // no store holds the restored analysis
    EXPECT_TRUE(d.doc.SieveUndoFiles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    EXPECT_EQ(d.undoAvailable, (std::vector<bool>{true, false}));
    EXPECT_EQ(d.changed, 1);

    // With nothing to undo, nothing happens.
    d.doc.Undo();
    EXPECT_EQ(d.changed, 1);
}

TEST(GraphDocument, UndoGivesATemplateBackWithItsEnvelopeAndPageSetUp) {
    Doc d(TGraphPageKind::Template);
    TTemplate& t = d.page().GraphTemplate;
    t.Name = "Before";
    t.XTitle = "Size";
    t.ShowSpec = true;
    // Values a single-precision file keeps exactly.
    const TEnvelope envelope{{{0.25, 5}, {2, 40}}, {{0.25, 20}, {2, 80}}};
    SetPageEnvelope(d.page(), envelope);
    d.page().Margins = {1, 2, 3, 4};
    d.page().Orientation = 1;

    d.doc.Edit(TGraphEdit::Undoable, [&] {
        t.XTitle = "Grain";
        SetPageEnvelope(d.page(), {{{1, 1}}, {{1, 2}}});
        d.page().Margins = {9, 9, 9, 9};
        d.page().Orientation = 0;
    });
    t.Name = "Renamed"; // saved under another name since
    d.doc.Undo();
    EXPECT_EQ(t.XTitle, "Size");
    EXPECT_EQ(d.page().Envelope, envelope);
    EXPECT_EQ(d.page().Margins.Left, 1);
    EXPECT_EQ(d.page().Margins.Bottom, 4);
    EXPECT_EQ(d.page().Orientation, 1);
    EXPECT_EQ(t.Name, "Renamed");
    EXPECT_EQ(d.chart.Series(5).Count(), 2); // the views were told
}

TEST(GraphDocument, ACancelledEditKeepsItsSnapshotAndLeavesTheRestAlone) {
    // The legend's snapshot is taken before its dialog: a cancelled dialog
    // leaves one, and the page and its saved state as they were.
    Doc d(TGraphPageKind::Template);
    d.page().GraphTemplate.Name = "L";
    d.page().GraphTemplate.nColumns = 3;
    ASSERT_TRUE(d.doc.TakeSnapshot());
    EXPECT_EQ(d.doc.TemplateUndoFiles.size(), 1);
    EXPECT_TRUE(d.doc.Saved);
    EXPECT_EQ(d.changed, 0);

    // Accepted instead: no second snapshot.
    d.doc.EditAfterSnapshot([&] { d.page().GraphTemplate.nColumns = 5; });
    EXPECT_EQ(d.doc.TemplateUndoFiles.size(), 1);
    EXPECT_FALSE(d.doc.Saved);
    d.doc.Undo();
    EXPECT_EQ(d.page().GraphTemplate.nColumns, 3);
}

TEST(GraphDocument, TheChartShowsThePagesPointsByHowTheyWerePlotted) {
    Doc d(TGraphPageKind::Analysis);
    TSieve& s = d.page().Sieve;
    s.BoreholeNumber = "BH1";
    s.Results[0] = {{4.75, 95}, {0.425, 30}, {0.075, -10}};
    // A stored analysis opened: every point, the one below 0 percent too.
    d.page().SeriesActive[0] = 1;
    d.page().ShownPoints[0] = TShownPoints::All;
    FillChartSeries(d.page());
    EXPECT_EQ(shownPercentages(d.chart.Series(0)), (QList<double>{-10, 30, 95}));

    // An edit of the test data plots its points from 0 percent up.
    d.doc.Edit(TGraphEdit::Undoable, [&] {
        s.Results[0] = {{4.75, 96}, {0.425, 31}, {0.075, -11}};
        d.doc.PlotOwnPoints();
    });
    EXPECT_EQ(shownPercentages(d.chart.Series(0)), (QList<double>{31, 96}));

    // Its undo gives the opened points back, plotted as after an edit.
    d.doc.Undo();
    EXPECT_EQ(shownPercentages(d.chart.Series(0)), (QList<double>{30, 95}));

    // A slot that is not active shows nothing, whatever its results.
    s.Results[1] = {{1, 50}};
    FillChartSeries(d.page());
    EXPECT_EQ(d.chart.Series(1).Count(), 0);
    d.page().SeriesActive[1] = 1;
    FillChartSeries(d.page());
    EXPECT_EQ(shownPercentages(d.chart.Series(1)), (QList<double>{50}));

    // The envelope's series follow the page's envelope, by rising size.
    SetPageEnvelope(d.page(), {{{2, 40}, {0.25, 5}}, {{2, 80}, {0.25, 20}}});
    FillChartSeries(d.page());
    EXPECT_EQ(d.chart.Series(5).XValue(0), 0.25);
    EXPECT_EQ(shownPercentages(d.chart.Series(6)), (QList<double>{20, 80}));
}

TEST(GraphDocument, OnlyASaveThatStoresEndsTheRenameAndTheNewMark) {
    Doc d(TGraphPageKind::Analysis);
    d.doc.MarkNotYetStored();
    d.doc.RenamedFrom = TSieveKey{"OLD", "1", "1"};
    EXPECT_FALSE(d.doc.Saved);

    d.doc.SaveOutcome(false);
    EXPECT_FALSE(d.doc.Saved);
    EXPECT_TRUE(d.doc.NotYetStored);
    EXPECT_TRUE(d.doc.RenamedFrom.has_value());

    d.doc.SaveOutcome(true);
    EXPECT_TRUE(d.doc.Saved);
    EXPECT_FALSE(d.doc.NotYetStored);
    EXPECT_FALSE(d.doc.RenamedFrom.has_value());

    // A read from a store is saved, but not yet a save of this document's.
    d.doc.MarkNotYetStored();
    d.doc.MarkUnchanged();
    EXPECT_TRUE(d.doc.Saved);
    EXPECT_TRUE(d.doc.NotYetStored);
}

// A snapshot file that is gone (removed by hand, or its folder emptied) gives
// nothing back: the page and its saved state stay as they are, the list of
// snapshots moves on to the one before, which still undoes.
TEST(GraphDocument, AVanishedSnapshotIsPassedOverAndTheOneBeforeStillUndoes) {
    Doc d(TGraphPageKind::Analysis);
    TSieve& s = d.page().Sieve;
    s.BoreholeNumber = "BH1";
    s.TestedBy = "first";
    d.doc.MarkUnchanged();
    d.doc.Edit(TGraphEdit::Undoable, [&] { s.TestedBy = "second"; });
    d.doc.Edit(TGraphEdit::Undoable, [&] { s.TestedBy = "third"; });
    ASSERT_EQ(d.doc.SieveUndoFiles.size(), 2);
    ASSERT_TRUE(QFile::remove(d.doc.SieveUndoFiles.last()));
    d.doc.SaveOutcome(true);

    d.changed = 0;
    d.doc.Undo();
    EXPECT_EQ(s.TestedBy, "third");
    EXPECT_TRUE(d.doc.Saved);
    EXPECT_EQ(d.doc.SieveUndoFiles.size(), 1);
    EXPECT_EQ(d.undoAvailable, (std::vector<bool>{true, true}));
    EXPECT_EQ(d.changed, 1);

    d.doc.Undo();
    EXPECT_EQ(s.TestedBy, "first");
    EXPECT_FALSE(d.doc.Saved);
    EXPECT_TRUE(d.doc.SieveUndoFiles.isEmpty());
    EXPECT_EQ(d.undoAvailable, (std::vector<bool>{true, true, false}));

    // The last one gone too: the list empties and says so.
    d.doc.Edit(TGraphEdit::Undoable, [&] { s.TestedBy = "fourth"; });
    ASSERT_TRUE(QFile::remove(d.doc.SieveUndoFiles.last()));
    d.doc.Undo();
    EXPECT_EQ(s.TestedBy, "fourth");
    EXPECT_TRUE(d.doc.SieveUndoFiles.isEmpty());
    EXPECT_EQ(d.undoAvailable.back(), false);
}

// The page's own points go into slot 0 with its identification row while the
// page plots its own analysis; a page that does not leaves slot 0 alone.
TEST(GraphDocument, OwnPointsFillSlotZeroWhileThePagePlotsItsAnalysis) {
    Doc d(TGraphPageKind::Analysis);
    TSieve& s = d.page().Sieve;
    s.BoreholeNumber = "BH7";
    s.SampleNumber = "S8";
    s.TestNumber = "T9";
    s.TestDate = 45123.0;
    s.TestedBy = "A. Tester";
    d.page().SeriesActive[0] = 0;
    d.page().ShownPoints[0] = TShownPoints::All;
    d.doc.PlotOwnPoints();
    EXPECT_EQ(d.page().SeriesActive[0], 1);
    EXPECT_EQ(d.page().ShownPoints[0], TShownPoints::FromZero);
    const TSieveInfo& info = d.page().SeriesInfo[0];
    EXPECT_EQ(info.ProjectNumber, "P-9");
    EXPECT_EQ(info.BoreholeNumber, "BH7");
    EXPECT_EQ(info.SampleNumber, "S8");
    EXPECT_EQ(info.TestNumber, "T9");
    EXPECT_EQ(info.TestDate, dates::dateToText(45123.0));
    EXPECT_EQ(info.TestedBy, "A. Tester");
    // Every point, as a stored analysis is opened.
    d.doc.PlotOwnPoints(TShownPoints::All);
    EXPECT_EQ(d.page().ShownPoints[0], TShownPoints::All);
    // Slot 0 left to another analysis: untouched.
    d.doc.PlotCurrent = false;
    d.page().SeriesActive[0] = 0;
    d.page().SeriesInfo[0].BoreholeNumber = "other";
    s.BoreholeNumber = "BH8";
    d.doc.PlotOwnPoints();
    EXPECT_EQ(d.page().SeriesActive[0], 0);
    EXPECT_EQ(d.page().SeriesInfo[0].BoreholeNumber, "other");
    EXPECT_EQ(d.page().ShownPoints[0], TShownPoints::All);
}

// An undo gives back what the page held, also what an import would not take:
// a stored analysis's point below 0 percent stays one of its points.
TEST(GraphDocument, UndoKeepsPointsAnImportWouldLeaveOut) {
    Doc d(TGraphPageKind::Analysis);
    TSieve& s = d.page().Sieve;
    s.BoreholeNumber = "BH1";
    s.Results[0] = {{4.75, 90}, {0.425, 0}, {0.075, -4}};
    d.doc.PlotOwnPoints(TShownPoints::All);
    d.doc.Edit(TGraphEdit::Undoable, [&] { s.TestedBy = "changed"; });
    d.doc.Undo();
    ASSERT_EQ(s.Results[0].size(), 3);
    EXPECT_EQ(float(s.Results[0][2].PercentPassing), -4.0f);
    EXPECT_TRUE(testing_support::recorder().messages.empty());
}

// A snapshot's name holds its document's keys or name whole up to 200 bytes
// of UTF-8; beyond, their start and a hash of the whole, so that two long
// keys still differ. A base that is no file name is "Unknown".
TEST(GraphDocument, SnapshotNamesKeepTheirBaseWholeUpTo200Bytes) {
    const QString folder = QStringLiteral("/snapshots");
    const auto name = [&](const QString& base) {
        return UndoSnapshotFileName(folder, base, 7, 2).mid(folder.size() + 1);
    };
    const QString whole(200, QLatin1Char('a'));
    EXPECT_EQ(name(whole), whole + "-7-2.tmp");
    const QString longer(201, QLatin1Char('a'));
    const QString cut = name(longer);
    EXPECT_EQ(cut.size(), 200 + QStringLiteral("-7-2.tmp").size());
    EXPECT_TRUE(cut.startsWith(QString(183, QLatin1Char('a')) + QLatin1Char('~')));
    EXPECT_NE(cut, name(QString(202, QLatin1Char('a'))));
    // 100 two-byte letters are 200 bytes; one more is beyond.
    const QString twoByte(100, QChar(0xE9));
    EXPECT_EQ(name(twoByte), twoByte + "-7-2.tmp");
    EXPECT_TRUE(name(twoByte + QChar(0xE9)).contains(QLatin1Char('~')));
    for (const QString& bad : {QString(), QStringLiteral("a\x01b"), QStringLiteral("a\x7f")})
        EXPECT_EQ(name(bad), "Unknown-7-2.tmp");
}
