#include "page/HeaderBlock.h"
#include "page/CellText.h"
#include "platform/Canvas.h"
#include "platform/LogFont.h"
#include "tests/CoreSupport.h"
#include "tests/page/ChartedPage.h"
#include "tests/page/RecordingDevice.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class Header : public ::testing::Test, protected ChartedPage {
protected:
    TTemplate& t = page.GraphTemplate;
    recording::Device device{1200, 900};
    recording::Engine& drawn = device.engine();

    void SetUp() override {
        t.HeaderRect = TRect(100, 700, 500, 820); // 400 by 120
        t.LegendFont.lfHeight = -10;              // margins 5 across, 2 down
    }
    void draw() {
        drawn.clear();
        QPainter painter(&device);
        TCanvas canvas(painter);
        DrawHeaderBlock(page, canvas);
    }
    void letterCells() {
        for (int i = 0; i < kHeaderCells; ++i)
            t.HeaderContent[static_cast<size_t>(i)] =
                QStringLiteral("Text: %1").arg(QChar('A' + i));
    }
    QString drawnLetters() {
        QString letters;
        for (const recording::Text& text : drawn.texts)
            letters += text.text;
        return letters;
    }
    QString expand(const char* content) {
        return ExpandHeaderContent(page, QString::fromUtf8(content)).Value;
    }
};

} // namespace

TEST_F(Header, GridLinesFromRowAndColumnShares) {
    const struct {
        std::array<int32_t, 3> columns, rows;
        int x1, x2, y1, y2;
    } cases[] = {
        {{25, 25, 50}, {1, 1, 1}, 200, 300, 740, 780}, // fx 4, fy 40
        {{50, 50, 0}, {1, 1, 1}, 300, 500, 740, 780},  // no third column: x2 on the frame
        {{0, 50, 50}, {0, 50, 50}, 100, 300, 700, 760},
        {{35, 30, 35}, {0, 0, 0}, 240, 360, 700, 820}, // no row shares: fy 0, y2 on the frame
        {{0, 0, 0}, {33, 33, 33}, 100, 500, 740, 780},
        // A share of 0 between two others: its two lines fall together.
        {{50, 0, 50}, {50, 0, 50}, 300, 300, 760, 760},
    };
    for (const auto& c : cases) {
        t.HeaderColumn = c.columns;
        t.HeaderRow = c.rows;
        const THeaderGrid g = HeaderGrid(t);
        EXPECT_EQ(g.X1, c.x1) << c.columns[0] << " " << c.rows[0];
        EXPECT_EQ(g.X2, c.x2) << c.columns[0] << " " << c.rows[0];
        EXPECT_EQ(g.Y1, c.y1) << c.columns[0] << " " << c.rows[0];
        EXPECT_EQ(g.Y2, c.y2) << c.columns[0] << " " << c.rows[0];
    }
}

TEST_F(Header, InnerLinesOfTheFourLayouts) {
    t.HeaderColumn = {25, 25, 50};
    t.HeaderRow = {1, 1, 1};
    const THeaderGrid g = HeaderGrid(t); // x 200, 300; y 740, 780
    const struct {
        int layout;
        std::vector<QLine> lines;
    } cases[] = {
        {1,
         {QLine(100, 740, 200, 740), QLine(100, 780, 200, 780), QLine(200, 700, 200, 820),
          QLine(500, 740, 300, 740), QLine(500, 780, 300, 780), QLine(300, 700, 300, 820)}},
        {2,
         {QLine(100, 740, 500, 740), QLine(100, 780, 500, 780), QLine(200, 700, 200, 820),
          QLine(300, 700, 300, 820)}},
        {3,
         {QLine(200, 740, 500, 740), QLine(200, 780, 500, 780), QLine(200, 700, 200, 820),
          QLine(300, 700, 300, 820)}},
        {4,
         {QLine(100, 740, 300, 740), QLine(100, 780, 300, 780), QLine(200, 700, 200, 820),
          QLine(300, 700, 300, 820)}},
        {5, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        t.HeaderSelection = c.layout;
        EXPECT_EQ(HeaderInnerLines(t, g), c.lines) << c.layout;
    }
    // Layout 5 draws the frame alone, and no cell.
    letterCells();
    t.HeaderSelection = 5;
    draw();
    EXPECT_EQ(drawn.lines.size(), 4u);
    EXPECT_TRUE(drawn.texts.empty());
}

TEST_F(Header, CellsDrawnByLayoutAndShares) {
    letterCells();
    const struct {
        int layout;
        std::array<int32_t, 3> rows;
        std::array<int32_t, 3> columns;
        const char* letters;
    } cases[] = {
        {1, {1, 1, 1}, {1, 1, 1}, "ABCDEFG"},
        {2, {1, 1, 1}, {1, 1, 1}, "ABCDEFGHI"},
        {3, {1, 1, 1}, {1, 1, 1}, "ABCDEFG"},
        {4, {1, 1, 1}, {1, 1, 1}, "ABCDEFG"},
        {1, {50, 50, 0}, {1, 1, 1}, "ABDEF"},  // cell 7 in the third row is not drawn
        {1, {0, 50, 50}, {1, 1, 1}, "BCFG"},   // nor the first row, the merged cell 4 with it
        {3, {0, 50, 50}, {1, 1, 1}, "CDFG"},   // merged cell 1 counts as row 1
        {2, {1, 1, 1}, {50, 50, 0}, "ABCDEF"}, // no third column
        {2, {0, 0, 0}, {1, 1, 1}, ""},
        {2, {50, 0, 50}, {1, 1, 1}, "ACDFGI"}, // the middle row not drawn
        {2, {1, 1, 1}, {50, 0, 50}, "ABCGHI"}, // nor the middle column
        {1, {50, 0, 50}, {1, 1, 1}, "ACDEG"},  // the merged cell 4 stays
    };
    for (const auto& c : cases) {
        t.HeaderSelection = c.layout;
        t.HeaderRow = c.rows;
        t.HeaderColumn = c.columns;
        draw();
        EXPECT_EQ(drawnLetters(), c.letters) << c.layout << " " << c.rows[0] << c.rows[2];
    }
}

TEST_F(Header, TextsSitAtTheCellsMarginsWhateverTheHeaderFont) {
    t.HeaderSelection = 2;
    t.HeaderRow = {1, 1, 1};
    t.HeaderColumn = {25, 25, 50};
    t.HeaderFont.lfHeight = -20;
    t.HeaderContent = {"Text: A", "", "", "", "Text: E", "", "", "", ""};
    draw();
    const recording::Text* a = drawn.find("A");
    const recording::Text* e = drawn.find("E");
    ASSERT_TRUE(a && e);
    EXPECT_NEAR(a->left, 105, 1); // 0.5 x 10 right of the cell's left
    EXPECT_NEAR(e->left, 205, 1);
    // Top-aligned at 2 below the cell's top: the baseline lies one ascent lower.
    EXPECT_GT(a->baseline, 702 + 10);
    EXPECT_LT(a->baseline, 702 + 30);
    EXPECT_NEAR(e->baseline - a->baseline, 40, 1);
}

// Rows just high enough for their texts (a small window, or 200 percent on a
// screen of 1600 pixels): at 100, 150 and 200 percent the letters that reach
// down ("j", "p") and the text's box stop above the row line, which no text
// paints over. A row as high as the text's rounded height is too low for its
// letters: the text is drawn smaller there.
TEST_F(Header, TextsStayOffTheRowLinesAtEveryScale) {
    t.HeaderSelection = 2;
    t.HeaderRow = {1, 1, 1};
    t.HeaderColumn = {1, 1, 1};
    t.HeaderPenColor = clRed;
    t.HeaderPenWidth = 1;
    t.HeaderPenStyle = 0;
    t.HeaderFont.Color = clBlack;
    const QString text = QStringLiteral("Project jpg");
    t.HeaderContent = {"Text: " + text, "", "", "", "", "", "", "", ""};
    const QFontMetricsF font(drawingFontFromLogFont(t.HeaderFont, page.FontScale));
    const double letters = font.ascent() + font.boundingRect(text).bottom();
    // A smaller font whose box fits a whole number of pixels its letters do
    // not: there "…" fits where the text does not, yet the text is drawn
    // whole in a font smaller still, not shortened to the letters that fit.
    int between = 0;
    for (int pixels = 11; pixels > kSmallestCellFontPixels && between == 0; --pixels) {
        QFont smaller = drawingFontFromLogFont(t.HeaderFont, page.FontScale);
        smaller.setPixelSize(pixels);
        const QFontMetricsF m(smaller);
        const int room = int(std::ceil(m.ascent() + m.descent()));
        if (room < m.ascent() + m.boundingRect(text).bottom()) between = room;
    }
    ASSERT_GT(between, 0);
    const struct {
        int row; // the cell's height: the margin (2) and the text's
        bool whole;
    } cases[] = {{2 + int(std::ceil(letters)), true},
                 {2 + qRound(font.height()), false},
                 {2 + between, false}};
    for (const auto& c : cases) {
        t.HeaderRect = TRect(10, 10, 310, 10 + 3 * c.row);
        const int lineY = 10 + c.row; // between the first and the second row
        for (double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << scale);
            QImage image(int(320 * scale), int((20 + 3 * c.row) * scale), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.scale(scale, scale);
                TCanvas canvas(painter); // over a solid white brush, as after the legend
                DrawHeaderBlock(page, canvas);
            }
            // Within the first column, from the text's top down to the line.
            const int left = int(15 * scale), right = int(100 * scale);
            const int lineTop = int(std::ceil(lineY * scale)), lineEnd = int((lineY + 1) * scale);
            int inkRight = 0;
            for (int y = int(12 * scale); y < lineEnd; ++y) {
                int red = 0, ink = 0;
                for (int x = left; x < right; ++x) {
                    const QColor color = image.pixelColor(x, y);
                    if (color == Qt::red) {
                        ++red;
                    } else if (color != Qt::white) {
                        ++ink;
                        inkRight = std::max(inkRight, x);
                    }
                }
                if (y < lineTop) {
                    EXPECT_EQ(red, 0) << "row " << y; // the line does not stand higher
                } else {
                    EXPECT_EQ(red, right - left) << "row " << y; // nor is it cut
                    EXPECT_EQ(ink, 0) << "row " << y;
                }
            }
            // Whole in its own font where it fits, else smaller.
            const double ownRight = (15 + font.horizontalAdvance(text)) * scale;
            EXPECT_EQ(inkRight > ownRight - 2 * scale, c.whole) << inkRight << " " << ownRight;
        }
        // Smaller, not shortened: the row is wide enough for all of it.
        draw();
        const recording::Text* drawnText = drawn.find(text);
        ASSERT_TRUE(drawnText) << c.row;
        EXPECT_EQ(drawnText->ascent < font.ascent() - 0.5, !c.whole) << c.row;
    }
}

TEST_F(Header, KeywordsInAnAnalysisWindow) {
    workspace.CurrentDb.ProjectNumber = "P-104";
    workspace.CurrentDb.ProjectName = "Riverside Levee";
    TSieve& s = page.Sieve;
    s.Client = "Acme Ltd", s.Location = "Pier 4", s.Source = "Borrow pit";
    s.CollectedBy = "R. Hale", s.Northing = 5123456.25, s.Easting = 401.5, s.Length = 0.3,
    s.Depth = 2.75;
    t.SpecName = "Base course";
    page.SeriesActive = {0, 1, 0, 0, 0}; // the first shown slot is 1
    TSieveInfo& info = page.SeriesInfo[1];
    info.BoreholeNumber = "BH-2", info.SampleNumber = "S-4", info.TestNumber = "3";
    info.TestDate = "14/05/2024", info.TestedBy = "AK";
    const struct {
        const char* content;
        const char* text;
    } cases[] = {
        {"Text: GRAINSIZE DISTRIBUTION GRAPH", "GRAINSIZE DISTRIBUTION GRAPH"},
        {"Project No.:", "Project No.: P-104"},
        {"Project Name:", "Project Name: Riverside Levee"},
        {"Client:", "Client: Acme Ltd"},
        {"Location:", "Location: Pier 4"},
        {"Source:", "Source: Borrow pit"},
        {"Northing:", "Northing: 5123456.25"},
        {"Easting", "Easting 401.5"},
        {"Length:", "Length: 0.3"},
        {"Depth (m):", "Depth (m): 2.75"},
        {"Collected By:", "Collected By: R. Hale"},
        {"Borehole No.:", "Borehole No.: BH-2"},
        {"Sample No.:", "Sample No.: S-4"},
        {"Test Id", "Test Id: 3"},
        {"Test Date:", "Test Date: 14/05/2024"},
        {"Tested By:", "Tested By: AK"},
        {"Specification:", "Specification: Base course"},
        {"Checked by the lab", "Checked by the lab"},
        {"", ""},
        {"Text", ""},                                       // shorter than "Text: "
        {"Bitmap: C:/Text/logo.bmp", ": C:/Text/logo.bmp"}, // "Text" comes first
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.content), c.text) << c.content;
    EXPECT_EQ(ExpandHeaderContent(page, "Bitmap: /tmp/logo.png").What, THeaderCellContent::Bitmap);
    EXPECT_EQ(expand("Bitmap: /tmp/logo.png"), "/tmp/logo.png");
    EXPECT_EQ(ExpandHeaderContent(page, "Stretched Bitmap: /tmp/logo.png").What,
              THeaderCellContent::StretchedBitmap);
    EXPECT_EQ(expand("Stretched Bitmap: /tmp/logo.png"), "/tmp/logo.png");
    EXPECT_EQ(expand("Stretched Bitmap"), "");

    // A one-character project number: the analysis values and the
    // specification show the content alone; the others do not depend on it.
    workspace.CurrentDb.ProjectNumber = "7";
    EXPECT_EQ(expand("Test Id"), "Test Id");
    EXPECT_EQ(expand("Borehole No.:"), "Borehole No.:");
    EXPECT_EQ(expand("Specification:"), "Specification:");
    EXPECT_EQ(expand("Client:"), "Client: Acme Ltd");
    EXPECT_EQ(expand("Project No.:"), "Project No.: 7");
}

TEST_F(Header, KeywordsInATemplateWindow) {
    page.Kind = TGraphPageKind::Template; // no curve shown, an empty record
    workspace.CurrentDb.ProjectNumber = "P-104";
    const struct {
        const char* content;
        const char* text;
    } cases[] = {
        {"Borehole No.:", "Borehole No.:"}, {"Test Id", "Test Id"},  {"Test Date:", "Test Date:"},
        {"Tested By:", "Tested By:"},       {"Client:", "Client: "}, {"Northing:", "Northing: 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expand(c.content), c.text) << c.content;
}

namespace {

QString writeImage(const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(testing_support::scratchDir()).filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

int countColour(const QImage& image, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST_F(Header, BitmapsAtNaturalSizeAndStretched) {
    const QString logo = writeImage("logo.png", QSize(20, 10), Qt::green);
    t.HeaderSelection = 2;
    t.HeaderRow = {1, 1, 1};
    t.HeaderColumn = {25, 25, 50}; // cells 100 (or 200) by 40
    t.HeaderContent = {"Bitmap: " + logo,           "", "", "", "", "", "Stretched Bitmap: " + logo,
                       "Bitmap: /no/such/file.png", ""};
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawHeaderBlock(page, canvas);
    }
    const QRgb green = qRgb(0, 255, 0);
    // Natural size with its top-left corner on the anchor (105, 702).
    EXPECT_EQ(countColour(image, QRect(100, 700, 100, 40), green), 200);
    EXPECT_EQ(image.pixel(105, 702), green);
    // Stretched into (305, 702) .. (495, 738).
    EXPECT_EQ(countColour(image, QRect(300, 700, 200, 40), green), 190 * 36);
}

TEST(HeaderBitmapFile, OnlyReadableRegularFilesOfSaneSize) {
    const QString dir = testing_support::freshDir("bitmaps");
    EXPECT_TRUE(HeaderBitmap("").isNull());
    EXPECT_TRUE(HeaderBitmap(QDir(dir).filePath("missing.png")).isNull());
    EXPECT_TRUE(HeaderBitmap(dir).isNull());         // a folder
    EXPECT_TRUE(HeaderBitmap("/dev/zero").isNull()); // a device, never read
    QFile text(QDir(dir).filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_TRUE(HeaderBitmap(text.fileName()).isNull());
    QFile huge(QDir(dir).filePath("huge.bmp"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(kMaxHeaderBitmapBytes + 1)); // sparse
    huge.close();
    EXPECT_TRUE(HeaderBitmap(huge.fileName()).isNull());
}

TEST(HeaderBitmapFile, DecodedOnceUntilTheFileChanges) {
    const QString dir = testing_support::freshDir("cache");
    const QString path = QDir(dir).filePath("logo.png");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    const QImage first = HeaderBitmap(path);
    const QImage again = HeaderBitmap(path);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), again.cacheKey()); // the same decoded picture

    QImage blue(16, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    file.close();
    const QImage changed = HeaderBitmap(path);
    EXPECT_EQ(changed.size(), QSize(16, 4));
    EXPECT_EQ(changed.pixel(0, 0), qRgb(0, 0, 255));
}
