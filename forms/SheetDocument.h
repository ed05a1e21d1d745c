#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QTextCharFormat;
class QTextDocument;

// The data sheet's document as a word processor is given it: paragraphs of
// text runs and tables of rows, each cell with its text, width, attributes,
// frame and shading. Tests read it as built; RenderSheetDocument lays it out
// as a QTextDocument.

// The text attributes the data sheet uses.
enum class TSheetStyle { Title, BlockTitle, Caption, Label, Value };

struct TSheetCell {
    QString Text;
    int Width = 0; // 255ths of the line width
    TSheetStyle Style = TSheetStyle::Value;
    bool Framed = false;
    bool Shaded = false; // filled with silver
};
using TSheetRow = QList<TSheetCell>;

// A piece of paragraph text in one style; "\n" is a line break.
struct TSheetRun {
    QString Text;
    TSheetStyle Style = TSheetStyle::Value;
};

struct TSheetBlock {
    enum Kind { Paragraph, Table };
    Kind Type = Paragraph;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QList<TSheetRun> Runs; // of a paragraph
    QList<TSheetRow> Rows; // of a table

    // The paragraph's text, runs joined.
    QString Text() const;
};

class TSheetDocument {
public:
    QList<TSheetBlock> Blocks;

    // A new, empty, left-aligned paragraph.
    void NewParagraph();
    // Alignment of the current paragraph.
    void SetAlignment(Qt::Alignment alignment);
    // The attributes of the text inserted from now on.
    void SetAttributes(TSheetStyle style);
    TSheetStyle Attributes() const { return current_; }
    // Text at the end of the current paragraph (a new one after a table).
    void InsertText(const QString& text);
    void LineBreak(int count = 1);
    // A new table; rows go to the last table started.
    void StartTable();
    void AddRow(const TSheetRow& cells);

private:
    TSheetBlock& CurrentParagraph();
    TSheetStyle current_ = TSheetStyle::Value;
};

// The character format of a style over the document's Arial 11 points.
QTextCharFormat SheetCharFormat(TSheetStyle style);

// Replaces the content of `document` by the sheet. Widths are fitted to the
// line: a row ending short of the right edge has its last cell widened, a row
// running past it is scaled down; cells of width 0 take no room.
void RenderSheetDocument(const TSheetDocument& sheet, QTextDocument& document);

// Pagination of a laid-out sheet (its page size set): a table and the
// heading paragraph just before it stay on the page where the heading
// begins when they fit there, giving up as many of the heading's leading
// blank lines as that takes. A table that does not fit begins there all the
// same, right after what comes before, and runs on to the next page when at
// least half of its rows fit; otherwise the heading opens the next page.
// Blank lines are never carried over to a new page.
void KeepHeadingsWithTables(QTextDocument& document);

// Pages of a laid-out sheet up to the last that shows any text: the empty
// lines and rows that end the sheet make no page of their own. At least 1.
int SheetPageCount(const QTextDocument& document);
