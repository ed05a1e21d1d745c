/*
 * Draws the template's header block: a frame, inner rules and cells placed on a grid of three
 * columns and three rows whose weights share out the header rectangle. HeaderGrid turns the
 * weights into two x and two y boundaries. HeaderSelection then picks which rules HeaderInnerLines
 * gives and which cells HeaderCells places; layouts 1, 3 and 4 merge one column into a single
 * cell. ExpandHeaderContent turns each cell's content string into text or a bitmap, taken from the
 * record, the open project or the first shown slot. Decoded bitmap files are cached by name.
 */
#include "page/HeaderBlock.h"

#include "page/CellText.h"
#include "page/GraphPage.h"
#include "platform/Canvas.h"
#include "platform/LogFont.h"
#include "platform/NumberText.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <cmath>

namespace {

// The first slot whose curve is shown, or -1.
int firstShownSlot(const TGraphPage& page) {
    // Only a SeriesActive value of exactly 1 counts as shown; any other value is skipped.
    for (int k = 0; k < kResultSlots; ++k)
        if (page.SeriesActive[static_cast<size_t>(k)] == 1) return k;
    return -1;
}

// The file's modification time and size when it was decoded, so a changed file is read again.
struct CachedBitmap {
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};

// Decoded header bitmaps by file name; a handful of files at most in practice.
QHash<QString, CachedBitmap>& bitmapCache() {
    // A function-local static: one cache shared by every page, built on the first call.
    static QHash<QString, CachedBitmap> cache;
    return cache;
}

constexpr qsizetype kMaxCachedBitmaps = 32;

} // namespace

QImage HeaderBitmap(const QString& fileName) {
    QHash<QString, CachedBitmap>& cache = bitmapCache();
    if (fileName.isEmpty()) return {};
    const QFileInfo info(fileName);
    // A missing file, a directory, or a file over kMaxHeaderBitmapBytes gives a null image. It
    // also drops any cached entry, so the cache never serves it again.
    if (!info.isFile() || info.size() > kMaxHeaderBitmapBytes) {
        cache.remove(fileName);
        return {};
    }
    const QDateTime modified = info.lastModified();
    const auto it = cache.constFind(fileName);
    // A hit needs both the modification time and the size to match the decoded copy.
    if (it != cache.constEnd() && it->modified == modified && it->size == info.size())
        return it->image;

    QImageReader reader(fileName);
    QImage image = reader.read(); // a file that is no picture gives a null image
    // A full cache is emptied whole, not one entry at a time: the 33rd distinct file clears all
    // 32. A null image from a file that is no picture is cached too, so it is not read again until
    // the file changes.
    if (cache.size() >= kMaxCachedBitmaps) cache.clear();
    cache.insert(fileName, CachedBitmap{modified, info.size(), image});
    return image;
}

// Each boundary lies the sum of the weights before it, times pixels per weight. Example: Left 0,
// Right 300, columns 1, 2, 1 give cs 4 and fx 75, so X1 = 75 and X2 = 225. Zero weight sums give a
// factor of 0, which collapses the boundaries onto Left and Top.
THeaderGrid HeaderGrid(const TTemplate& t) {
    const TRect& rect = t.HeaderRect;
    const double c1 = t.HeaderColumn[0], c2 = t.HeaderColumn[1], c3 = t.HeaderColumn[2];
    const double r1 = t.HeaderRow[0], r2 = t.HeaderRow[1], r3 = t.HeaderRow[2];
    const double cs = c1 + c2 + c3;
    const double rs = r1 + r2 + r3;
    const double fx = cs != 0 ? (rect.Right - rect.Left) / cs : 0;
    const double fy = rs != 0 ? (rect.Bottom - rect.Top) / rs : 0;
    THeaderGrid g;
    g.X1 = numtext::truncate32(rect.Left + c1 * fx);
    g.X2 = numtext::truncate32(g.X1 + c2 * fx);
    g.Y1 = numtext::truncate32(rect.Top + r1 * fy);
    g.Y2 = numtext::truncate32(g.Y1 + r2 * fy);
    // A zero outer weight pins its boundary to the rectangle's edge, so truncation cannot leave a
    // sliver of an empty column or row.
    if (c3 == 0) g.X2 = rect.Right;
    if (c1 == 0) g.X1 = rect.Left;
    if (r1 == 0) g.Y1 = rect.Top;
    if (r3 == 0) g.Y2 = rect.Bottom;
    return g;
}

// Rules stop where a merged column begins. Layout 1 runs row rules from each side only to X1 and
// X2. Layout 3 runs them from X1 to the right edge, layout 4 from the left edge to X2, and layout
// 2 across the full width. Any other selection gives no inner rules, only the frame.
std::vector<QLine> HeaderInnerLines(const TTemplate& t, const THeaderGrid& g) {
    const int L = t.HeaderRect.Left, T = t.HeaderRect.Top;
    const int R = t.HeaderRect.Right, B = t.HeaderRect.Bottom;
    switch (t.HeaderSelection) {
    case 1:
        return {QLine(L, g.Y1, g.X1, g.Y1), QLine(L, g.Y2, g.X1, g.Y2), QLine(g.X1, T, g.X1, B),
                QLine(R, g.Y1, g.X2, g.Y1), QLine(R, g.Y2, g.X2, g.Y2), QLine(g.X2, T, g.X2, B)};
    case 2:
        return {QLine(L, g.Y1, R, g.Y1), QLine(L, g.Y2, R, g.Y2), QLine(g.X1, T, g.X1, B),
                QLine(g.X2, T, g.X2, B)};
    case 3:
        return {QLine(g.X1, g.Y1, R, g.Y1), QLine(g.X1, g.Y2, R, g.Y2), QLine(g.X1, T, g.X1, B),
                QLine(g.X2, T, g.X2, B)};
    case 4:
        return {QLine(L, g.Y1, g.X2, g.Y1), QLine(L, g.Y2, g.X2, g.Y2), QLine(g.X1, T, g.X1, B),
                QLine(g.X2, T, g.X2, B)};
    default:
        return {};
    }
}

std::vector<THeaderCellPlace> HeaderCells(const TTemplate& t, const THeaderGrid& g) {
    const int L = t.HeaderRect.Left, T = t.HeaderRect.Top;
    const int R = t.HeaderRect.Right, B = t.HeaderRect.Bottom;
    // Column c spans xs[c] to xs[c + 1], and row r spans ys[r] to ys[r + 1].
    const int xs[4] = {L, g.X1, g.X2, R};
    const int ys[4] = {T, g.Y1, g.Y2, B};
    std::vector<THeaderCellPlace> cells;
    auto gridCell = [&](int row, int column) {
        // A cell's number is the order in which it is placed: column by column, top to bottom. In
        // layout 1, cells 0 to 2 fill column 0, cell 3 is the merged middle, and cells 4 to 6 fill
        // column 2.
        const int n = static_cast<int>(cells.size());
        cells.push_back({n, xs[column], ys[row], xs[column + 1], ys[row + 1], row, column});
    };
    // A whole column as one cell, which counts as its first row.
    auto mergedColumn = [&](int column) {
        const int n = static_cast<int>(cells.size());
        cells.push_back({n, xs[column], T, xs[column + 1], B, 0, column});
    };
    auto columnOfThree = [&](int column) {
        for (int row = 0; row < 3; ++row)
            gridCell(row, column);
    };
    switch (t.HeaderSelection) {
    case 1:
        columnOfThree(0);
        mergedColumn(1);
        columnOfThree(2);
        break;
    case 2:
        columnOfThree(0);
        columnOfThree(1);
        columnOfThree(2);
        break;
    case 3:
        mergedColumn(0);
        columnOfThree(1);
        columnOfThree(2);
        break;
    case 4:
        columnOfThree(0);
        columnOfThree(1);
        mergedColumn(2);
        break;
    // Any other selection places no cells, so only the frame and no content is drawn.
    default:
        break;
    }
    return cells;
}

THeaderCellContent ExpandHeaderContent(const TGraphPage& page, const QString& content) {
    const TSieve& sieve = page.Sieve;
    const TWorkspace* workspace = page.Workspace;
    const QString projectNumber = workspace ? workspace->CurrentDb.ProjectNumber : QString();
    const QString projectName = workspace ? workspace->CurrentDb.ProjectName : QString();
    // Analysis values and the specification need a project.
    const bool noProject = projectNumber.size() < 2;
    const int slot = firstShownSlot(page);
    // Analysis values come from the SeriesInfo row of the first shown slot; this is null when no
    // slot is shown.
    const TSieveInfo* info =
        slot >= 0 && slot < page.SeriesInfo.size() ? &page.SeriesInfo[slot] : nullptr;
    auto has = [&](const char* keyword) { return content.contains(QLatin1String(keyword)); };
    auto with = [&](const QString& value) { return content + QLatin1Char(' ') + value; };
    auto number = [](double v) { return numtext::formatGeneral(v, 15); };
    auto text = [](const QString& value) {
        return THeaderCellContent{THeaderCellContent::Text, value};
    };
    // Marks the value as a figure, which DrawHeaderCell passes on as TCellText::Figure.
    auto figure = [](const QString& value) {
        return THeaderCellContent{THeaderCellContent::Text, value, true};
    };

    // Keywords are matched anywhere in the string, and the first match in this order wins.
    // "Stretched Bitmap" is tested before "Bitmap", which it contains. The mid calls drop the
    // keyword's length plus two characters, which assumes the keyword leads the string.
    if (has("Text")) return text(content.mid(6));
    if (has("Stretched Bitmap"))
        return THeaderCellContent{THeaderCellContent::StretchedBitmap, content.mid(18)};
    if (has("Bitmap")) return THeaderCellContent{THeaderCellContent::Bitmap, content.mid(8)};
    if (has("Project No.")) return figure(with(projectNumber));
    if (has("Project Name")) return text(with(projectName));
    if (has("Client")) return text(with(sieve.Client));
    if (has("Location")) return text(with(sieve.Location));
    if (has("Source")) return text(with(sieve.Source));
    if (has("Northing")) return figure(with(number(sieve.Northing)));
    if (has("Easting")) return figure(with(number(sieve.Easting)));
    if (has("Length")) return figure(with(number(sieve.Length)));
    if (has("Depth")) return figure(with(number(sieve.Depth)));
    if (has("Collected By")) return text(with(sieve.CollectedBy));
    const struct {
        const char* keyword;
        QString TSieveInfo::*field;
        const char* separator;
        bool figure;
    } analysisValues[] = {
        {"Borehole No.", &TSieveInfo::BoreholeNumber, " ", true},
        {"Sample No.", &TSieveInfo::SampleNumber, " ", true},
        {"Test Id", &TSieveInfo::TestNumber, ": ", true},
        {"Test Date", &TSieveInfo::TestDate, " ", true},
        {"Tested By", &TSieveInfo::TestedBy, " ", false},
    };
    for (const auto& v : analysisValues) {
        if (!has(v.keyword)) continue;
        // Without a project or a shown slot, only the keyword text itself is shown.
        if (noProject || !info) return text(content);
        const QString value = content + QLatin1String(v.separator) + info->*v.field;
        return v.figure ? figure(value) : text(value);
    }
    // The template's specification name is added only when there is a project.
    if (has("Specification")) return text(noProject ? content : with(page.GraphTemplate.SpecName));
    return text(content);
}

void DrawHeaderCell(const TGraphPage& page, TCanvas& canvas, double left, double top, double right,
                    double bottom, int row, int column, int cell, double unit) {
    const TTemplate& t = page.GraphTemplate;
    // Out-of-range positions are ignored. A cell in a zero-weight row or column is not drawn. A
    // merged column counts as row 0, so it disappears when the first row's weight is zero.
    if (row < 0 || row > 2 || column < 0 || column > 2 || cell < 0 || cell >= kHeaderCells) return;
    if (!(t.HeaderColumn[static_cast<size_t>(column)] > 0 &&
          t.HeaderRow[static_cast<size_t>(row)] > 0))
        return;
    // Contents are inset half a unit from the left and a fifth of a unit from the top. With a
    // 20-pixel unit, that is 10 and 4 pixels.
    const int x = numtext::truncate32(left + 0.5 * unit);
    const int y = numtext::truncate32(top + 0.2 * unit);
    const THeaderCellContent content =
        ExpandHeaderContent(page, t.HeaderContent[static_cast<size_t>(cell)]);
    switch (content.What) {
    case THeaderCellContent::Text:
        // Smaller, marked or shortened where it does not fit (a small window).
        TextOutInCell(canvas,
                      TRect(numtext::truncate32(left) + 1, numtext::truncate32(top),
                            numtext::truncate32(right), numtext::truncate32(bottom)),
                      x, y, content.Value, content.Figure ? TCellText::Figure : TCellText::Name,
                      TCellBottom::Ruled);
        break;
    case THeaderCellContent::Bitmap: {
        const QImage image = HeaderBitmap(content.Value);
        // A bitmap is drawn at its own size; a missing or unreadable file draws nothing.
        if (!image.isNull()) canvas.Draw(x, y, image);
        break;
    }
    case THeaderCellContent::StretchedBitmap: {
        const QImage image = HeaderBitmap(content.Value);
        if (!image.isNull())
            canvas.StretchDraw(TRect(x, y, numtext::truncate32(right - 0.5 * unit),
                                     numtext::truncate32(bottom - 0.2 * unit)),
                               image);
        break;
    }
    }
}

void DrawHeaderBlock(const TGraphPage& page, TCanvas& canvas) {
    const TTemplate& t = page.GraphTemplate;
    // The unit is the legend font's height. Its absolute value is taken because a LOGFONT height
    // may be negative.
    const double u = std::abs(static_cast<double>(t.LegendFont.lfHeight));
    const TRect& rect = t.HeaderRect;

    canvas.SetPen(t.HeaderPenColor, t.HeaderPenWidth, penStyleFromCode(t.HeaderPenStyle));
    // The frame's pen stays set for the inner rules drawn below.
    canvas.MoveTo(rect.Left, rect.Top);
    canvas.LineTo(rect.Right, rect.Top);
    canvas.LineTo(rect.Right, rect.Bottom);
    canvas.LineTo(rect.Left, rect.Bottom);
    canvas.LineTo(rect.Left, rect.Top);

    canvas.SetFont(drawingFontFromLogFont(t.HeaderFont, page.FontScale), t.HeaderFont.Color);
    canvas.SetTextAlign(TCanvas::TA_LEFT | TCanvas::TA_TOP | TCanvas::TA_NOUPDATECP);

    const THeaderGrid grid = HeaderGrid(t);
    for (const QLine& line : HeaderInnerLines(t, grid)) {
        canvas.MoveTo(line.x1(), line.y1());
        canvas.LineTo(line.x2(), line.y2());
    }
    // Cells are drawn after all rules, so their text lies over the lines.
    for (const THeaderCellPlace& c : HeaderCells(t, grid))
        DrawHeaderCell(page, canvas, c.Left, c.Top, c.Right, c.Bottom, c.Row, c.Column, c.Cell, u);
}
