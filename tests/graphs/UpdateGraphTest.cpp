/*
 * Checks how UpdateGraph carries a page's template onto the form's chart: size and percent axis
 * ranges and directions, titles, fonts and grid pens, the styles of the result and envelope
 * series, and the margins. It also checks how sieve results are rebuilt from the sieve rows when
 * the form's Recalculate flag is set. Each test gets a fresh TSieveForm, reset and with its chart
 * sized 1000 by 700, changes the template or the sieve record, calls UpdateGraph or
 * RecalculateSieve, and reads back the chart, the record and any messages.
 */
#include "graphs/UpdateGraph.h"
#include "graphs/SieveForm.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// t and chart are references into form, bound in declaration order, so form must stay declared
// first.
class Update : public ::testing::Test {
protected:
    std::unique_ptr<TSieveForm> form = std::make_unique<TSieveForm>();
    TTemplate& t = form->Page.GraphTemplate;
    TChart& chart = *form->Graph1;

    void SetUp() override {
        ResetSieveForm(form.get());
        // The fixed 700-pixel height is what the margin arithmetic in MarginsFollowTheTemplate
        // divides by.
        chart.SetSize(1000, 700);
    }
};

} // namespace

TEST_F(Update, SizeAxisRangeAndDirection) {
    UpdateGraph(form.get()); // MinX 0.001, MaxX 1000: coarse sizes on the left
    TChartAxis& x = chart.BottomAxis();
    EXPECT_FLOAT_EQ(x.Minimum(), 0.001f);
    EXPECT_FLOAT_EQ(x.Maximum(), 1000);
    EXPECT_TRUE(x.Inverted);

    // With MinX and MaxX swapped, the axis still spans 0.001 to 1000 and only Inverted changes, so
    // direction comes from the order of the two values.
    t.MinX = 1000;
    t.MaxX = 0.001f;
    UpdateGraph(form.get());
    EXPECT_FLOAT_EQ(x.Minimum(), 0.001f);
    EXPECT_FLOAT_EQ(x.Maximum(), 1000);
    EXPECT_FALSE(x.Inverted);

    // A range wholly above the zoomed view is taken in one step.
    chart.ZoomRect(TRect(600, 100, 700, 200));
    t.MinX = 2000;
    t.MaxX = 5000;
    UpdateGraph(form.get());
    EXPECT_FLOAT_EQ(x.Minimum(), 2000);
    EXPECT_FLOAT_EQ(x.Maximum(), 5000);
}

TEST_F(Update, PercentAxesReadOppositeWays) {
    UpdateGraph(form.get());
    EXPECT_FALSE(chart.LeftAxis().Inverted);
    EXPECT_TRUE(chart.RightAxis().Inverted);

    // Reversing MinY and MaxY flips both percent axes while each keeps the range 0 to 100.
    t.MinY = 100;
    t.MaxY = 0;
    UpdateGraph(form.get());
    EXPECT_TRUE(chart.LeftAxis().Inverted);
    EXPECT_FALSE(chart.RightAxis().Inverted);
    for (TChartAxis* axis : {&chart.LeftAxis(), &chart.RightAxis()}) {
        EXPECT_EQ(axis->Minimum(), 0);
        EXPECT_EQ(axis->Maximum(), 100);
    }
}

TEST_F(Update, TitlesFontsAndGridPens) {
    t.XTitle = "Particle size (mm)";
    t.XTitleFont.lfHeight = -14;
    t.XTitleFont.lfWeight = 700;
    t.XTitleFont.Color = clNavy;
    t.YTitleFont.setFaceName("Times New Roman");
    t.YTitleFont.lfItalic = 1;
    t.YStyle = psDotCode;
    t.YColor = clTeal;
    t.YWidth = 2;
    t.XStyle = psDashCode;
    form->Page.FontScale = 2; // not for axis fonts
    UpdateGraph(form.get());

    TChartAxis& x = chart.BottomAxis();
    EXPECT_EQ(x.Title.Caption, "Particle size (mm)");
    // The expected font is built at scale 1.0 even though FontScale is 2, and it takes its colour
    // from the log font.
    EXPECT_EQ(x.Title.Font, TFont(drawingFontFromLogFont(t.XTitleFont, 1.0), clNavy));
    EXPECT_EQ(x.LabelsFont, x.Title.Font);
    EXPECT_TRUE(x.Title.Font.bold());
    EXPECT_EQ(x.Grid.Style, TPenStyle::Dash);
    EXPECT_FALSE(x.Grid.Visible); // the paint draws the decade lines itself

    EXPECT_EQ(chart.LeftAxis().Title.Caption, "Percent Finer by Weight");
    EXPECT_EQ(chart.RightAxis().Title.Caption, "Percent Coarser by Weight");
    EXPECT_TRUE(chart.RightAxis().LabelsFont.italic());
    // The two axes are compared with each other, so the check holds whichever family the face name
    // resolves to.
    EXPECT_EQ(chart.LeftAxis().LabelsFont.family(), chart.RightAxis().Title.Font.family());
    const TChartPen& grid = chart.LeftAxis().Grid;
    EXPECT_EQ(grid.Style, TPenStyle::Dot);
    EXPECT_EQ(grid.Color, clTeal);
    EXPECT_EQ(grid.Width, 2);
}

TEST_F(Update, ResultSeriesStyles) {
    t.ShowLabel[2] = true;
    t.LabelFont.lfHeight = -8;
    t.LabelBackground[2] = clAqua;
    t.LabelFrameStyle[2] = psNoneCode;
    t.PtLineStyle[3] = psDashDotCode;
    t.PtLineWidth[3] = 2;
    t.PtType[4] = 9; // damaged: no point shape
    UpdateGraph(form.get());

    // One shape per result slot; the last one is Nothing because point type 9 has no shape.
    const TPointerStyle shapes[] = {TPointerStyle::Square, TPointerStyle::Circle,
                                    TPointerStyle::Triangle, TPointerStyle::InvertedTriangle,
                                    TPointerStyle::Nothing};
    // Slot k is drawn by Series(k + 1), so the settings at index 2 show on Series(3) and those at
    // index 3 on Series(4).
    for (int k = 0; k < kResultSlots; ++k) {
        const TLineSeries& s = form->Series(k + 1);
        EXPECT_EQ(s.Pointer.Style, shapes[k]) << k;
        EXPECT_EQ(s.Pointer.Pen.Color, t.PtLineColor[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(s.Pointer.BrushColor, t.PtColor[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(s.Pointer.HorizSize, 3);
        EXPECT_EQ(s.Pointer.VertSize, 3);
        EXPECT_FALSE(s.LinePen.Visible) << k; // the smoothed curve is the paint's
        EXPECT_FALSE(s.ColorEachPoint);
        EXPECT_EQ(s.Marks.Visible, k == 2);
        EXPECT_EQ(s.Marks.Font, TFont(drawingFontFromLogFont(t.LabelFont, 1.0), clBlack));
    }
    EXPECT_EQ(form->Series(3).Marks.BackColor, clAqua);
    EXPECT_EQ(form->Series(3).Marks.Frame.Style, TPenStyle::Clear);
    EXPECT_EQ(form->Series(4).LinePen.Style, TPenStyle::DashDot);
    EXPECT_EQ(form->Series(4).LinePen.Width, 2);
    // Series 1 keeps a blue line pen even though its line is hidden.
    EXPECT_EQ(form->Series(1).LinePen.Color, clBlue);
}

TEST_F(Update, EnvelopeSeriesShownOnlyWithTheSpecification) {
    UpdateGraph(form.get());
    // With ShowSpec off, both envelope series are inactive but are styled all the same.
    for (TLineSeries* s : {&form->Series6(), &form->Series7()}) {
        EXPECT_FALSE(s->Active);
        // Point type 5 shows diagonal crosses on the chart.
        EXPECT_EQ(s->Pointer.Style, TPointerStyle::DiagonalCross);
        EXPECT_EQ(s->Pointer.HorizSize, 2);
        EXPECT_EQ(s->LinePen.Color, clBlue);
        EXPECT_TRUE(s->LinePen.Visible);
    }
    t.ShowSpec = true;
    t.SpecLineStyle = psDotCode;
    t.SpecPtColor = clGreen;
    UpdateGraph(form.get());
    for (TLineSeries* s : {&form->Series6(), &form->Series7()}) {
        EXPECT_TRUE(s->Active);
        EXPECT_EQ(s->LinePen.Style, TPenStyle::Dot);
        EXPECT_EQ(s->Pointer.BrushColor, clGreen);
        EXPECT_EQ(s->Pointer.Pen.Color, clGreen);
    }
}

TEST_F(Update, MarginsFollowTheTemplate) {
    t.LayoutSelection = 2;
    // A height of -10 gives the m of 10 in the margin formula below: 4.5 x 10 x 100 = 4500, and
    // 4500 / 700 = 6.43, truncated to 6.
    t.ClassFont.lfHeight = -10;
    UpdateGraph(form.get());
    // Layout 2 with a system, m 10, height 700: bottom trunc(4.5 x 10 x 100 / 700).
    EXPECT_EQ(chart.MarginBottom, 6);
    EXPECT_EQ(chart.MarginLeft, 2);
    EXPECT_TRUE(chart.ClipPoints);
}

TEST_F(Update, WithoutRecalculateTheRecordStays) {
    form->Page.Sieve.Results[0] = {{2, 100}, {0.075, 12}};
    form->Page.Sieve.DrySampleWeight = 512.5;
    const TSieve before = form->Page.Sieve;
    // With Recalculate off, UpdateGraph keeps the stored results and the dry sample weight instead
    // of rebuilding them from the empty sieve rows.
    form->Recalculate = false;
    UpdateGraph(form.get());
    EXPECT_EQ(form->Page.Sieve.Results[0].size(), before.Results[0].size());
    EXPECT_EQ(form->Page.Sieve.Results[0][1].PercentPassing, 12);
    EXPECT_EQ(form->Page.Sieve.DrySampleWeight, 512.5);
    EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());
}

TEST_F(Update, ANonPositiveSizeRangeStillPaints) {
    // A zero minimum cannot be shown on the size axis; the range is reported invalid, yet
    // rendering still gives an image and D60 stays finite.
    t.MinX = 0;
    t.MaxX = 1000;
    form->Page.Sieve.Results[0] = {{10, 100}, {1, 60}, {0.1, 20}, {0.01, 5}};
    form->Page.SeriesActive[0] = 1;
    UpdateGraph(form.get());
    EXPECT_FALSE(chart.BottomAxis().IsValidRange());
    const QImage image = chart.renderToImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(std::isfinite(form->Page.D60[0]));
}

TEST_F(Update, RecalculateRebuildsTheRecordUnshown) {
    // Dry sieving of 500 g: 35.5, 60.25, 44.25 and 40 g retained below 50 mm.
    TSieve& s = form->Page.Sieve;
    // The dry sample is 598.3 - 98.3 = 500 g. Cumulative retained is 35.5, 95.75, 140 and 180 g,
    // giving 92.9, 80.85, 72 and 64 percent passing; the 75 and 50 mm rows pass 100.
    s.DrySampleWeight = 598.3;
    s.PanWeight = 98.3;
    const struct {
        double size;
        const char* label;
        double retained;
    } rows[] = {{75, "3 in", 0},        {50, "2 in", 0},        {25, "1 in", 35.5},
                {9.5, "3/8 in", 60.25}, {4.75, "No. 4", 44.25}, {2, "No. 10", 40}};
    for (const auto& r : rows) {
        TSieveSizeData row;
        row.Checked = kSievePlotted;
        row.SieveSize = r.size;
        row.SieveLabel = QString::fromLatin1(r.label);
        row.WeightRetained = r.retained;
        s.SieveRows.append(row);
    }
    // The stale first analysis is replaced by the rebuilt one, while Results[1] is left as it was.
    s.Results[0] = {{2, 12.5}}; // stale
    s.Results[1] = {{1, 50}};   // a further analysis plotted with it stays
    form->Recalculate = true;
    UpdateGraph(form.get());

    // The flag is cleared once the recalculation has run.
    EXPECT_FALSE(form->Recalculate);
    const QList<TSieveResults> expected = {{75, 100},    {50, 100},  {25, 92.9},
                                           {9.5, 80.85}, {4.75, 72}, {2, 64}};
    ASSERT_EQ(s.Results[0].size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.Results[0][i].Size, expected[i].Size) << i;
        EXPECT_EQ(s.Results[0][i].PercentPassing, expected[i].PercentPassing) << i;
    }
    EXPECT_EQ(s.SieveRows[5].CumulativeWeight, 180);
    EXPECT_EQ(s.Results[1].size(), 1);
    EXPECT_TRUE(testing_support::answers().modalForms.empty()); // nothing was shown
    EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());      // and nothing is left
}

TEST_F(Update, RecalculateBuildsNoWidget) {
    // A sieve row retaining more than the dry sample: the recalculation says
    // so, and while it does, no widget has been made to compute it.
    TSieve& s = form->Page.Sieve;
    s.DrySampleWeight = 600;
    s.PanWeight = 100;
    TSieveSizeData row;
    row.Checked = kSievePlotted;
    row.SieveSize = 4.75;
    row.SieveLabel = "No. 4";
    row.WeightRetained = 900;
    // Both rows retain 900 g, more than the 600 g dry sample, yet only one message is expected.
    s.SieveRows = {row, row};
    s.SieveRows[1].SieveSize = 2;
    s.SieveRows[1].SieveLabel = "No. 10";
    // The widget count before the call is compared with the count taken while the message is
    // raised; equal counts mean the recalculation made no widget.
    const qsizetype widgets = QApplication::allWidgets().size();
    qsizetype during = -1;
    testing_support::answers().onMessage = [&](const dlg::MessageRequest&) {
        during = QApplication::allWidgets().size();
    };
    form->Recalculate = true;
    RecalculateSieve(form.get());
    ASSERT_EQ(testing_support::answers().messageTexts(),
              QStringList({"Weight Retained must be less than or equal to Total Weight."}));
    EXPECT_EQ(during, widgets);
    // Recalculate is cleared even though the recalculation stopped on invalid weights.
    EXPECT_FALSE(form->Recalculate);
}
