#include "forms/SheetDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kLineWidth = 255;

// Colours of the word processor's colour table.
const QColor kBlack(0, 0, 0);
const QColor kTitleRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kSilver(192, 192, 192);

// Left and right edges of each cell of a row, in 255ths, fitted to the line.
QList<std::pair<double, double>> CellEdges(const TSheetRow& row) {
    QList<double> widths;
    double sum = 0;
    for (const TSheetCell& c : row) {
        widths << std::max(0, c.Width);
        sum += widths.back();
    }
    if (!widths.isEmpty() && sum < kLineWidth) {
        widths.back() += kLineWidth - sum;
    } else if (sum > kLineWidth) {
        for (double& w : widths)
            w *= kLineWidth / sum;
    }
    QList<std::pair<double, double>> edges;
    double x = 0;
    for (double w : widths) {
        edges.append({x, x + w});
        x += w;
    }
    return edges;
}

int EdgeIndex(const QList<double>& edges, double x) {
    for (int i = 0; i < edges.size(); ++i)
        if (std::abs(edges[i] - x) < 1e-6) return i;
    return -1;
}

void RenderTable(QTextCursor& cursor, const TSheetBlock& block) {
    // The table's columns are the union of the cell edges of all its rows; a
    // cell spans the columns between its edges.
    QList<QList<std::pair<double, double>>> rowEdges;
    QList<double> edges;
    for (const TSheetRow& row : block.Rows) {
        rowEdges.append(CellEdges(row));
        for (const auto& [l, r] : rowEdges.back())
            for (double x : {l, r})
                if (EdgeIndex(edges, x) < 0) edges.append(x);
    }
    std::sort(edges.begin(), edges.end());
    if (edges.size() < 2) edges = {0.0, double(kLineWidth)};
    const int columns = int(edges.size()) - 1;

    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setMargin(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> constraints;
    for (int c = 0; c < columns; ++c)
        constraints << QTextLength(QTextLength::PercentageLength,
                                   100.0 * (edges[c + 1] - edges[c]) / kLineWidth);
    format.setColumnWidthConstraints(constraints);

    QTextTable* table = cursor.insertTable(int(block.Rows.size()), columns, format);
    for (int r = 0; r < block.Rows.size(); ++r) {
        const TSheetRow& row = block.Rows[r];
        for (int i = 0; i < row.size(); ++i) {
            const int first = EdgeIndex(edges, rowEdges[r][i].first);
            const int last = EdgeIndex(edges, rowEdges[r][i].second);
            if (last <= first) continue; // no room: the cell is not drawn
            if (last - first > 1) table->mergeCells(r, first, 1, last - first);
            QTextTableCell cell = table->cellAt(r, first);
            QTextTableCellFormat cellFormat;
            const double border = row[i].Framed ? 1 : 0;
            cellFormat.setLeftBorder(border);
            cellFormat.setRightBorder(border);
            cellFormat.setTopBorder(border);
            cellFormat.setBottomBorder(border);
            if (row[i].Framed) {
                cellFormat.setLeftBorderBrush(kBlack);
                cellFormat.setRightBorderBrush(kBlack);
                cellFormat.setTopBorderBrush(kBlack);
                cellFormat.setBottomBorderBrush(kBlack);
                cellFormat.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cellFormat.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cellFormat.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            }
            if (row[i].Shaded) cellFormat.setBackground(kSilver);
            cell.setFormat(cellFormat);
            QTextCursor text = cell.firstCursorPosition();
            text.insertText(row[i].Text, SheetCharFormat(row[i].Style));
        }
    }
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

QString TSheetBlock::Text() const {
    QString text;
    for (const TSheetRun& run : Runs)
        text += run.Text;
    return text;
}

void TSheetDocument::NewParagraph() {
    Blocks.append(TSheetBlock{});
}

void TSheetDocument::SetAlignment(Qt::Alignment alignment) {
    CurrentParagraph().Alignment = alignment;
}

void TSheetDocument::SetAttributes(TSheetStyle style) {
    current_ = style;
}

void TSheetDocument::InsertText(const QString& text) {
    TSheetBlock& p = CurrentParagraph();
    if (!p.Runs.isEmpty() && p.Runs.back().Style == current_)
        p.Runs.back().Text += text;
    else
        p.Runs.append(TSheetRun{text, current_});
}

void TSheetDocument::LineBreak(int count) {
    InsertText(QString(count, QLatin1Char('\n')));
}

void TSheetDocument::StartTable() {
    TSheetBlock table;
    table.Type = TSheetBlock::Table;
    Blocks.append(table);
}

void TSheetDocument::AddRow(const TSheetRow& cells) {
    if (Blocks.isEmpty() || Blocks.back().Type != TSheetBlock::Table) StartTable();
    Blocks.back().Rows.append(cells);
}

TSheetBlock& TSheetDocument::CurrentParagraph() {
    if (Blocks.isEmpty() || Blocks.back().Type != TSheetBlock::Paragraph) NewParagraph();
    return Blocks.back();
}

QTextCharFormat SheetCharFormat(TSheetStyle style) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(11);
    f.setFontWeight(QFont::Normal);
    f.setForeground(kBlack);
    switch (style) {
    case TSheetStyle::Title:
        f.setFontWeight(QFont::Bold);
        f.setFontPointSize(16);
        f.setForeground(kTitleRed);
        break;
    case TSheetStyle::BlockTitle:
        f.setFontWeight(QFont::Bold);
        f.setFontPointSize(12);
        f.setForeground(kTitleRed);
        break;
    case TSheetStyle::Caption:
        f.setFontWeight(QFont::Bold);
        f.setFontPointSize(12);
        f.setForeground(kBlue);
        break;
    case TSheetStyle::Label:
        f.setFontWeight(QFont::Bold);
        f.setFontPointSize(10);
        break;
    case TSheetStyle::Value:
        break;
    }
    return f;
}

void RenderSheetDocument(const TSheetDocument& sheet, QTextDocument& document) {
    document.clear();
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    QTextCursor cursor(&document);
    // The document starts with one empty block, and a table leaves one after
    // it: the next paragraph takes that block instead of adding a blank line.
    bool freshBlock = true;
    for (const TSheetBlock& block : sheet.Blocks) {
        if (block.Type == TSheetBlock::Table) {
            if (block.Rows.isEmpty()) continue;
            RenderTable(cursor, block);
            freshBlock = true;
            continue;
        }
        QTextBlockFormat format;
        format.setAlignment(block.Alignment);
        if (freshBlock)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        freshBlock = false;
        for (const TSheetRun& run : block.Runs) {
            QString text = run.Text;
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, SheetCharFormat(run.Style));
        }
    }
}

namespace {

// The paragraph of the root frame just before a table, past empty ones; an
// invalid block when a table or nothing comes first.
QTextBlock HeadingOf(const QTextTable* table) {
    QTextDocument* document = table->document();
    QTextBlock block = document->findBlock(table->firstPosition() - 1);
    while (block.isValid()) {
        if (QTextCursor(block).currentTable()) return {};
        if (!block.text().isEmpty()) return block;
        block = block.previous();
    }
    return {};
}

int PageOf(const QTextDocument& document, double y) {
    return static_cast<int>(std::floor(y / document.pageSize().height()));
}

// The page where a paragraph begins.
int FirstPageOf(const QTextBlock& block) {
    const QTextDocument& document = *block.document();
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* lines = block.layout();
    const double first = lines && lines->lineCount() > 0 ? lines->lineAt(0).y() : 0;
    return PageOf(document, rect.top() + first);
}

// The page where row `row` of a table ends (the table's end past its rows).
int RowEndPage(QTextTable* table, int row) {
    const QTextDocument& document = *table->document();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (row >= table->rows() - 1)
        return PageOf(document, layout->frameBoundingRect(table).bottom() - 1);
    const QTextBlock cell = table->cellAt(row, 0).firstCursorPosition().block();
    return PageOf(document, layout->blockBoundingRect(cell).bottom() - 1);
}

// A row that shows nothing: no text, no frame, no shading.
bool IsBlankRow(QTextTable* table, int row) {
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (format.leftBorder() > 0 || format.rightBorder() > 0 || format.topBorder() > 0 ||
            format.bottomBorder() > 0 || format.background().style() != Qt::NoBrush)
            return false;
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (!text.selectedText().trimmed().isEmpty()) return false;
    }
    return true;
}

// Leading blank lines (line separators) of a paragraph.
int LeadingBreaks(const QTextBlock& block) {
    const QString text = block.text();
    int n = 0;
    while (n < text.size() && text[n] == QChar::LineSeparator)
        ++n;
    return n;
}

} // namespace

void KeepHeadingsWithTables(QTextDocument& document) {
    if (!(document.pageSize().height() > 0)) return;
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables << table;
    for (QTextTable* table : tables) {
        const QTextBlock heading = HeadingOf(table);
        if (!heading.isValid()) continue;
        const int page = FirstPageOf(heading);
        const int lastRow = table->rows() - 1;
        if (RowEndPage(table, lastRow) == page) continue;

        // Blank lines set the table apart; at the end of a page they only
        // push it on. They go, one by one, while the table is not whole on
        // the page where its heading begins.
        const int breaks = LeadingBreaks(heading);
        QTextCursor cursor(heading);
        for (int i = 0; i < breaks && RowEndPage(table, lastRow) != page; ++i) {
            cursor.setPosition(heading.position());
            cursor.deleteChar();
        }
        if (RowEndPage(table, lastRow) == page) continue;
        // So do blank rows at its end, when they are all that spills over.
        int shown = lastRow;
        while (shown > 0 && IsBlankRow(table, shown))
            --shown;
        if (shown < lastRow && RowEndPage(table, shown) == page) {
            table->removeRows(shown + 1, lastRow - shown);
            continue;
        }

        // Too long for what is left of the page: it begins there and runs on
        // when at least half of it fits; otherwise the heading opens the next
        // page rather than stand at the foot of this one with a few rows.
        if (RowEndPage(table, lastRow / 2) == page) continue;
        QTextBlockFormat opening = heading.blockFormat();
        opening.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setPosition(heading.position());
        cursor.setBlockFormat(opening);
    }
}

int SheetPageCount(const QTextDocument& document) {
    if (!(document.pageSize().height() > 0)) return 1;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    int last = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.remove(QChar::LineSeparator);
        if (text.trimmed().isEmpty()) continue;
        const QRectF rect = layout->blockBoundingRect(block);
        last = std::max(last, PageOf(document, rect.bottom() - 1));
    }
    return last + 1;
}
