// Legend and header cells narrower or lower than their texts (a small or tiled
// window): a figure is drawn whole, in a smaller font, or as "###", never cut
// at the cell's lines where "156.922" would read as "56.92"; a name is
// shortened with "…". Nothing is drawn past a cell's lines.
#include "page/HeaderBlock.h"
#include "page/LegendTable.h"
#include "platform/Canvas.h"
#include "platform/LogFont.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString kEllipsisText(QChar(0x2026));
const QString kMark = QStringLiteral("###");

// The whole text is on the page: no clip takes a part of it away.
bool whole(const recording::Text& t) {
    return t.shownLeft <= t.left + 0.01 && t.shownRight >= t.left + t.width - 0.01 &&
           t.shownTop <= t.baseline - t.ascent + 0.01 && t.shownBottom >= t.baseline - 0.01;
}

// A text shows its figure whole or the mark, nothing else.
bool figureOrMark(const QString& drawn, const QString& figure) {
    return drawn == figure || drawn == kMark;
}

// A text shows its name whole or a beginning of it followed by "…".
bool nameOrItsBeginning(const QString& drawn, const QString& name) {
    if (drawn == name) return true;
    return drawn.endsWith(kEllipsisText) && name.startsWith(drawn.chopped(1));
}

class CellFit : public ::testing::Test, protected ChartedPage {
protected:
    TTemplate& t = page.GraphTemplate;
    recording::Device device{1200, 900};
    recording::Engine& drawn = device.engine();

    void SetUp() override {
        page.SeriesActive = {1, 1, 0, 0, 0};
        page.D60[0] = 156.922, page.D10[0] = 1; // Cu 156.922
        page.D60[1] = 2, page.D10[1] = 1;       // Cu 2.000
        page.SeriesInfo[0].TestDate = "2 Dec 2024";
        page.SeriesInfo[1].TestDate = "12 Dec 2026";
        page.SeriesInfo[0].Description = "Silty sand with some gravel";
        page.SeriesInfo[1].Description = "Clay";
        t.LegendFont.lfHeight = -12;
        t.nColumns = 3;
        t.ColumnContents[0] = "Cu", t.ColumnTitles[0] = "Cu";
        t.ColumnContents[1] = "Test Date", t.ColumnTitles[1] = "Test Date";
        t.ColumnContents[2] = "Description", t.ColumnTitles[2] = "Description";
        t.ColumnPercentage = {1, 1, 1};
    }
    void drawLegend() {
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        DrawLegendTable(page, canvas);
    }
    void drawHeader() {
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        DrawHeaderBlock(page, canvas);
    }
};

} // namespace

TEST_F(CellFit, LegendFiguresWholeOrMarkedNamesShortened) {
    // Columns of 200 down to 15 pixels: the narrowest holds neither the
    // figure nor the date.
    for (int width : {600, 180, 135, 90, 45}) {
        SCOPED_TRACE(width);
        t.LegendRect = TRect(100, 500, 100 + width, 580);
        drawLegend();
        const TLegendLayout layout = LegendLayout(t);
        const QString texts[3][3] = {{"Cu", "156.922", "2.000"},
                                     {"Test Date", "2 Dec 2024", "12 Dec 2026"},
                                     {"Description", "Silty sand with some gravel", "Clay"}};
        for (const recording::Text& d : drawn.texts) {
            EXPECT_TRUE(whole(d)) << d.text.toStdString();
            int column = -1;
            for (int i = 0; i < 3; ++i)
                if (layout.Columns[i].Left < d.centre() && d.centre() < layout.Columns[i].Right)
                    column = i;
            ASSERT_GE(column, 0) << d.text.toStdString();
            EXPECT_GT(d.left, layout.Columns[column].Left) << d.text.toStdString();
            EXPECT_LT(d.left + d.width, layout.Columns[column].Right) << d.text.toStdString();
            const int row = d.baseline < 520 ? 0 : d.baseline < 545 ? 1 : 2;
            const QString& expected = texts[column][row];
            if (row == 0 || column == 2)
                EXPECT_TRUE(nameOrItsBeginning(d.text, expected))
                    << d.text.toStdString() << " for " << expected.toStdString();
            else
                EXPECT_TRUE(figureOrMark(d.text, expected))
                    << d.text.toStdString() << " for " << expected.toStdString();
        }
        if (width == 600) {
            EXPECT_TRUE(drawn.find("156.922") && drawn.find("Silty sand with some gravel"));
        }
        if (width == 45) {
            EXPECT_TRUE(drawn.find(kMark));
        }
    }
    // A column of 50 pixels holds "156.922" (51 wide) in a smaller font.
    t.LegendRect = TRect(100, 500, 250, 580);
    drawLegend();
    const recording::Text* cu = drawn.find("156.922");
    ASSERT_TRUE(cu);
    const QFontMetricsF normal(drawingFontFromLogFont(t.LegendFont));
    EXPECT_LT(cu->width, normal.horizontalAdvance("156.922"));
    EXPECT_LT(cu->ascent, normal.ascent());
}

TEST_F(CellFit, HeaderTextsStayInsideTheirRows) {
    workspace.CurrentDb.ProjectNumber = "P-104";
    page.Sieve.Northing = 5123456.25;
    page.Sieve.Client = "Riverside Levee Construction Partnership";
    t.HeaderSelection = 2;
    t.HeaderColumn = {1, 1, 1};
    t.HeaderRow = {1, 1, 1};
    t.HeaderFont.lfHeight = -12;
    t.HeaderContent = {"Northing:", "Client:", "Test Date:", "", "", "", "", "", ""};
    const QString expected[] = {"Northing: 5123456.25",
                                "Client: Riverside Levee Construction Partnership",
                                "Test Date: 2 Dec 2024"};
    // Rows of 30, 15 and 9 pixels; columns of 200, 100 and 40.
    for (const TRect& rect :
         {TRect(100, 700, 700, 790), TRect(100, 700, 400, 745), TRect(100, 700, 220, 727)}) {
        SCOPED_TRACE(rect.Right);
        t.HeaderRect = rect;
        drawHeader();
        const THeaderGrid grid = HeaderGrid(t);
        const int bottoms[] = {grid.Y1, grid.Y2, rect.Bottom};
        for (const recording::Text& d : drawn.texts) {
            EXPECT_TRUE(whole(d)) << d.text.toStdString();
            EXPECT_LT(d.left + d.width, grid.X1) << d.text.toStdString();
            int row = 0;
            while (row < 2 && d.baseline - d.ascent > bottoms[row])
                ++row;
            EXPECT_LE(d.box.bottom(), bottoms[row] + 0.5) << d.text.toStdString();
            if (row == 1)
                EXPECT_TRUE(nameOrItsBeginning(d.text, expected[1])) << d.text.toStdString();
            else
                EXPECT_TRUE(figureOrMark(d.text, expected[row])) << d.text.toStdString();
        }
    }
    workspace.CurrentDb.ProjectNumber.clear();
}
