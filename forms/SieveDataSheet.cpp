/*
 * Builds the sieve data sheet from a copied analysis, shows it in an editable text window and
 * prints or previews it. On the dialog's first showing, FormActivate calls BuildDataSheet, which
 * reads Sieve, the graph page's template and the specification it names into a TSheetDocument of
 * paragraphs and tables. RenderSheetDocument then lays that document out in Report. Print and
 * preview both end in PrintReport, which forces full-page portrait with no margins and hands over
 * to PaintReport. PaintReport paginates a clone of Report's current document, so edits made in the
 * window are printed. BuildDataSheet also writes HydrometerPresent, SheetSpec and LastSievePoint
 * on the dialog, and the sieve rows must raise LastSievePoint before the hydrometer rows read it.
 */
#include "forms/SieveDataSheet.h"
#include "analysis/TestSheet.h"

#include "page/GraphPage.h"
#include "platform/Dates.h"
#include "platform/NumberText.h"
#include "records/Template.h"
#include "records/Workspace.h"
#include "widgets/CommandGuard.h"
#include "widgets/Dialogs.h"
#include "widgets/Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

using S = TSheetStyle;

// Page margins in inches (the document's twips / 1440); the paper is the
// printer's.
constexpr double kSideMargin = 1080 / 1440.0;
// Worked at 600 dpi: the body starts 600 units down and the header band starts 300 units down, the
// header band being 300 units high.
constexpr double kTopBottomMargin = 1440 / 1440.0;
constexpr double kHeaderMargin = 720 / 1440.0;

QString F2(double value) {
    return numtext::formatFloat(QStringLiteral("0.00"), value);
}

// The general form is used for sizes, readings, coordinates and gravity, which carry no fixed
// number of decimals.
QString G(double value) {
    return numtext::formatGeneral(value);
}

// Cells made here are neither framed nor shaded, since those members keep their defaults.
TSheetCell C(const QString& text, int width, S style) {
    return TSheetCell{text, width, style};
}

// The five-cell rows of the sheet: label, value, an empty spacer, label, value.
TSheetRow PairRow(const QString& leftLabel, const QString& leftValue,
                  const QString& rightLabel = QString(), const QString& rightValue = QString(),
                  int labelWidth = 95, int valueWidth = 50) {
    // The default widths add up to 95+50+0+95+50 = 290 of 255, so the renderer scales such rows
    // down. The zero-width spacer takes no room.
    return {C(leftLabel, labelWidth, S::Label), C(leftValue, valueWidth, S::Value),
            C(QString(), 0, S::Value), C(rightLabel, labelWidth, S::Label),
            C(rightValue, valueWidth, S::Value)};
}

TSheetRow TwoCellRow(const QString& label, const QString& value, S labelStyle = S::Label,
                     S valueStyle = S::Value, int labelWidth = 95, int valueWidth = 50) {
    // The widths 95+50 = 145 fall short of 255, so rendering widens the value cell to the right
    // edge.
    return {C(label, labelWidth, labelStyle), C(value, valueWidth, valueStyle)};
}

// A percentage of a divisor that may be 0: no figure rather than INF or NAN.
QString PercentText(double numerator, double divisor) {
    if (divisor == 0) return QString();
    // The percentage is rounded to float before formatting. An empty result also blanks the cell
    // through IfWeighed's callers.
    return F2(static_cast<float>(100 * numerator / divisor));
}

// The sheet prints what was measured: a figure derived from weights that were
// not entered (0) is left empty, as the calculations leave it uncomputed.
bool Weighed(std::initializer_list<double> weights) {
    // `!(w > 0)` turns away zero, negative and NaN weights alike. An empty list counts as weighed.
    for (double w : weights)
        if (!(w > 0)) return false;
    return true;
}

QString IfWeighed(std::initializer_list<double> weights, const QString& text) {
    // The text argument is already computed by the caller; this only decides whether it is shown.
    return Weighed(weights) ? text : QString();
}

// Body is the area the document flows in, inside the margins. Header is the band between the
// header margin and the body's top.
struct PageLayout {
    QRectF Body;
    QRectF Header;
};

// The device is the whole sheet of paper (a printer prints full page).
PageLayout SheetPageLayout(const QPaintDevice& device) {
    // Logical dpi turns the inch margins into device units.
    const double dx = device.logicalDpiX(), dy = device.logicalDpiY();
    PageLayout page;
    page.Body =
        QRectF(kSideMargin * dx, kTopBottomMargin * dy, device.width() - 2 * kSideMargin * dx,
               device.height() - 2 * kTopBottomMargin * dy);
    page.Header = QRectF(kSideMargin * dx, kHeaderMargin * dy, page.Body.width(),
                         (kTopBottomMargin - kHeaderMargin) * dy);
    return page;
}

} // namespace

// Without a workspace the split sieve is not counted.
bool TSieveDataSheet::IncludeSplitSieve() const {
    return workspace_ && workspace_->IncludeSplitSieve;
}

QString TSieveDataSheet::ProjectNumber() const {
    return workspace_ ? workspace_->CurrentDb.ProjectNumber : QString();
}

// The pointer goes into the workspace itself and is null when there is no workspace.
TDatabase* TSieveDataSheet::ProgramDatabase() const {
    return workspace_ ? &workspace_->VelastraDB : nullptr;
}

TSieveDataSheet::TSieveDataSheet(QWidget* owner, TWorkspace* workspace)
    : QDialog(owner), workspace_(workspace) {
    setObjectName(QStringLiteral("SieveDataSheet"));
    setWindowTitle(QStringLiteral("Sieve Data Sheet"));
    resize(720, 581);

    Report = new QTextEdit(this);
    Report->setAcceptRichText(true);
    // This is the base font the sheet's styles are applied over.
    Report->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 11));

    WPToolBar1 = new QToolBar(this);
    ExitBtn = WPToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                    QStringLiteral("Exit"));
    PrintBtn = WPToolBar1->addAction(QStringLiteral("Print"));
    PreviewBtn = WPToolBar1->addAction(QStringLiteral("Preview"));
    PreviewBtn->setToolTip(QStringLiteral("Print Preview"));
    WPToolBar1->addSeparator();
    QAction* zoomIn = WPToolBar1->addAction(QStringLiteral("Zoom In"));
    QAction* zoomOut = WPToolBar1->addAction(QStringLiteral("Zoom Out"));
    WPToolBar1->addSeparator();
    QAction* undo = WPToolBar1->addAction(QStringLiteral("Undo"));
    QAction* cut = WPToolBar1->addAction(QStringLiteral("Cut"));
    QAction* copy = WPToolBar1->addAction(QStringLiteral("Copy"));
    QAction* paste = WPToolBar1->addAction(QStringLiteral("Paste"));
    QAction* selectAll = WPToolBar1->addAction(QStringLiteral("Select All"));
    WPToolBar1->addSeparator();
    QAction* bold = WPToolBar1->addAction(QStringLiteral("B"));
    QAction* italic = WPToolBar1->addAction(QStringLiteral("I"));
    QAction* underline = WPToolBar1->addAction(QStringLiteral("U"));
    bold->setToolTip(QStringLiteral("Bold"));
    italic->setToolTip(QStringLiteral("Italic"));
    underline->setToolTip(QStringLiteral("Underline"));

    // The word processor's own commands.
    connect(zoomIn, &QAction::triggered, Report, [this] { Report->zoomIn(1); });
    connect(zoomOut, &QAction::triggered, Report, [this] { Report->zoomOut(1); });
    connect(undo, &QAction::triggered, Report, &QTextEdit::undo);
    connect(cut, &QAction::triggered, Report, &QTextEdit::cut);
    connect(copy, &QAction::triggered, Report, &QTextEdit::copy);
    connect(paste, &QAction::triggered, Report, &QTextEdit::paste);
    connect(selectAll, &QAction::triggered, Report, &QTextEdit::selectAll);
    // Any weight heavier than Normal turns back to Normal; anything else becomes Bold.
    connect(bold, &QAction::triggered, Report, [this] {
        Report->setFontWeight(Report->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    connect(italic, &QAction::triggered, Report,
            [this] { Report->setFontItalic(!Report->fontItalic()); });
    connect(underline, &QAction::triggered, Report,
            [this] { Report->setFontUnderline(!Report->fontUnderline()); });
    // Every toolbar action also arrives here. Only Exit, Print and Preview are acted on there; the
    // others are served by the direct connections above.
    connect(WPToolBar1, &QToolBar::actionTriggered, this,
            platform::guarded([this](QAction* a) { WPToolBar1IconSelection(a); }));

    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the toolbar and the editor fill the dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WPToolBar1);
    layout->addWidget(Report);
}

void TSieveDataSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Built once per window: coming back from the preview must not add the
    // document again.
    if (built_) return;
    // The build runs after the base class has shown the window.
    platform::runGuarded([this] { FormActivate(); });
}

void TSieveDataSheet::FormActivate() {
    // The flag is set before building, so a later showing does not rebuild even if this build
    // stopped partway.
    built_ = true;
    Sheet = BuildDataSheet(this);
    RenderSheetDocument(Sheet, *Report->document());
    // The freshly built sheet counts as unmodified, and the cursor starts at the title.
    Report->document()->setModified(false);
    Report->moveCursor(QTextCursor::Start);
}

// Actions other than these three fall through here with no effect.
void TSieveDataSheet::WPToolBar1IconSelection(QAction* icon) {
    if (icon == ExitBtn)
        close();
    else if (icon == PrintBtn)
        PrintBtnClick();
    else if (icon == PreviewBtn)
        PreviewBtnClick();
}

void TSieveDataSheet::PreviewBtnClick() {
    QPrinter printer(QPrinter::HighResolution);
    // This page set-up supplies the paper size. PrintReport keeps that size but forces portrait
    // and zero margins.
    printing::takePageSetUp(printer);
    QPrintPreviewDialog WPPreviewDlg(&printer, this);
    WPPreviewDlg.setWindowTitle(QStringLiteral("Print-Preview"));
    WPPreviewDlg.setWindowState(Qt::WindowMaximized);
    // If the preview widget is not found, the dialog's own zoom stays.
    if (auto* view = WPPreviewDlg.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    // The preview asks for painting whenever it needs pages, and each time the sheet is repainted
    // from Report as it stands then.
    connect(&WPPreviewDlg, &QPrintPreviewDialog::paintRequested, this,
            platform::guarded([this](QPrinter* p) { PrintReport(this, *p); }));
    dlg::execModal(WPPreviewDlg);
}

void TSieveDataSheet::PrintBtnClick() {
    QPrinter printer(QPrinter::HighResolution);
    printing::takePageSetUp(printer);
    // With no printer installed, the sheet goes to a PDF file. For sample "S1" and test "T2" the
    // suggested name is "Sieve S1 T2.pdf"; a cancelled save prints nothing.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dlg::FileRequest request;
        request.caption = QStringLiteral("Print Sieve Data Sheet");
        request.directory = workspace_ ? workspace_->DefaultDir : QString();
        request.fileName =
            QStringLiteral("Sieve %1 %2.pdf").arg(Sieve.SampleNumber, Sieve.TestNumber);
        request.filter = QStringLiteral("PDF files (*.pdf)");
        request.defaultSuffix = QStringLiteral("pdf");
        const QString file = dlg::saveFileName(request);
        if (file.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        QPrintDialog dialog(&printer, this);
        // Cancelling the printer dialog prints nothing.
        if (dlg::execModal(dialog) != QDialog::Accepted) return;
    }
    PrintReport(this, printer);
}

void TSieveDataSheet::ReportPrintHeader(QPainter& canvas, int pageNumber, int left, int top,
                                        int width) {
    canvas.save(); // the canvas gets its font and pen back below
    // Point sizes already follow the resolution of the device painted on, so
    // the printer-to-canvas factor of a screen canvas is not needed here.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    QFontMetrics metrics(font, canvas.device());
    // The page number begins at the middle of the width, not centred on it. Its baseline lies 30
    // units plus one ascent below `top`.
    canvas.drawText(QPoint(left + numtext::truncate32(width * 0.5), top + 30 + metrics.ascent()),
                    QString::number(pageNumber));

    font.setPointSize(6);
    canvas.setFont(font);
    metrics = QFontMetrics(font, canvas.device());
    // Lines are spaced 1.2 font heights apart, so the Sample ID line sits one such step below the
    // Test ID line.
    const int lineHeight = numtext::truncate32(1.2 * metrics.height());
    canvas.drawText(QPoint(left, top + metrics.ascent()),
                    QStringLiteral("Test ID: ") + Sieve.TestNumber);
    canvas.drawText(QPoint(left, top + lineHeight + metrics.ascent()),
                    QStringLiteral("Sample ID: ") + Sieve.SampleNumber);
    canvas.restore();
}

double FindPercentPassing(TSieveDataSheet* sheet, double size) {
    // Sizes are matched by exact floating equality against the first result set only.
    const QList<TSieveResults>& points = sheet->Sieve.Results[0];
    for (int k = 0; k < points.size(); ++k) {
        if (points[k].Size != size) continue;
        // Keeping the maximum makes LastSievePoint independent of row order. Matches at indexes 2
        // and 5 leave it at 5.
        sheet->LastSievePoint = std::max(sheet->LastSievePoint, k);
        return points[k].PercentPassing;
    }
    // The value -9 marks "no point found", and BuildDataSheet checks for it.
    return -9;
}

void LoadSpecification(TSieveDataSheet* sheet) {
    // Resetting first keeps a previous build's specification from showing when this read finds
    // nothing.
    sheet->SheetSpec = TSpecification{};
    const QString specId =
        sheet->SieveWindow ? sheet->SieveWindow->GraphTemplate.SpecId : QString();
    try {
        // Without a graph page the id is empty. Only std::exception errors are caught.
        ReadSpecification(sheet->ProgramDatabase(), specId, sheet->SheetSpec);
    } catch (const std::exception&) {
        // A specification that cannot be read leaves its fields as far as read.
    }
}

QString SpecRangeText(const TSieveDataSheet* sheet, const QString& label) {
    const QString wanted = label.trimmed();
    // The first row whose trimmed label matches wins. The range is the two limits in general form,
    // joined by a hyphen.
    for (const TSpecData& row : sheet->SheetSpec.SpecRows)
        if (row.SieveLabel.trimmed() == wanted)
            return G(row.LowerLimit) + QLatin1Char('-') + G(row.UpperLimit);
    return QStringLiteral(" ");
}

double WeightAfterSieving(const TSieveDataSheet* sheet) {
    const TSieve& s = sheet->Sieve;
    // An unsplit sample gives 0, which the sheet shows as an empty cell.
    if (!s.SplitSample) return 0;
    double sum = 0;
    // Only rows that SieveRowInSieveGrid places outside the dry-sieved grid are summed; the split
    // sieve's place follows IncludeSplitSieve.
    for (const TSieveSizeData& row : s.SieveRows)
        if (!SieveRowInSieveGrid(s, row.SieveSize, sheet->IncludeSplitSieve()))
            sum += row.WeightRetained;
    return sum;
}

bool HasHydrometerData(const TSieveDataSheet* sheet) {
    // A single non-zero reading is enough to add the hydrometer sections.
    for (const THydrometer& row : sheet->Sieve.HydrometerRows)
        if (row.Reading != 0) return true;
    return false;
}

TSheetDocument BuildDataSheet(TSieveDataSheet* sheet) {
    const TSieve& s = sheet->Sieve;
    const TTemplate* graphTemplate =
        sheet->SieveWindow ? &sheet->SieveWindow->GraphTemplate : nullptr;
    TSheetDocument d;

    // These must be set before the document is built, since later sections branch on
    // HydrometerPresent and read SheetSpec.
    sheet->HydrometerPresent = HasHydrometerData(sheet);
    // Starting from 0, the sieve rows raise the index and the hydrometer rows then advance it.
    sheet->LastSievePoint = 0;
    LoadSpecification(sheet);

    // Title.
    d.NewParagraph();
    d.SetAlignment(Qt::AlignHCenter);
    d.SetAttributes(S::Title);
    d.InsertText(QStringLiteral("SIEVE DATA SHEET"));
    // The title's paragraph ends here, and text from now on takes the Value attributes.
    d.NewParagraph();
    d.SetAttributes(S::Value);

    // Project and sample.
    d.StartTable();
    // The two empty block-title cells make a blank row above the heading.
    d.AddRow(TwoCellRow(QString(), QString(), S::BlockTitle, S::BlockTitle));
    d.AddRow(TwoCellRow(QStringLiteral("Project Information:"), QString(), S::BlockTitle,
                        S::BlockTitle));
    const auto projectRow = [&d](const QString& ll, const QString& lv, const QString& rl,
                                 const QString& rv) { d.AddRow(PairRow(ll, lv, rl, rv, 50, 95)); };
    projectRow(QStringLiteral("Project:"), sheet->ProjectNumber(), QStringLiteral("Client:"),
               s.Client);
    projectRow(QStringLiteral("Borehole ID:"), s.BoreholeNumber, QStringLiteral("Description:"),
               s.Description);
    projectRow(QStringLiteral("Sample ID:"), s.SampleNumber, QStringLiteral("Location:"),
               s.Location);
    projectRow(QStringLiteral("Test ID:"), s.TestNumber, QStringLiteral("Source:"), s.Source);
    projectRow(QStringLiteral("Test Date:"), dates::dateToText(s.TestDate),
               QStringLiteral("Northing:"), G(s.Northing));
    projectRow(QString(), QString(), QStringLiteral("Easting:"), G(s.Easting));
    projectRow(QString(), QString(), QStringLiteral("Collected By:"), s.CollectedBy);
    projectRow(QString(), QString(), QStringLiteral("User Defined:"), s.UserDefined1);

    // Specification.
    d.NewParagraph();
    d.StartTable();
    d.AddRow(TwoCellRow(QStringLiteral("Specifications Data:"), QString(), S::BlockTitle,
                        S::BlockTitle));
    d.AddRow(TwoCellRow(QStringLiteral("Specimen ID:"),
                        graphTemplate ? graphTemplate->SpecId : QString()));
    d.AddRow(TwoCellRow(QStringLiteral("Specimen Name:"),
                        graphTemplate ? graphTemplate->SpecName : QString()));
    d.AddRow(TwoCellRow(QStringLiteral("Agency:"), sheet->SheetSpec.Agency));
    d.AddRow(TwoCellRow(QStringLiteral("Description:"), sheet->SheetSpec.Description));
    d.AddRow(TwoCellRow(QString(), QString()));

    // Weights; the right-hand pairs belong to a split (washed) sample.
    const bool split = s.SplitSample;
    // This is the washed sample's weight retained, compared below with its dry weight after
    // washing.
    const float afterSieving = static_cast<float>(WeightAfterSieving(sheet));
    const double washedDry = s.WeightAfterWash - s.WashedPanWeight;
    const auto ifSplit = [split](const QString& text) { return split ? text : QString(); };
    d.NewParagraph();
    d.StartTable();
    d.AddRow({C(QStringLiteral("Sieve Data:"), 145, S::BlockTitle),
              C(ifSplit(QStringLiteral("Washed Sieve Data:")), 145, S::BlockTitle)});
    d.AddRow(PairRow(QStringLiteral("Wet Sample & Pan Wt.(g):"), F2(s.WetSampleWeight),
                     ifSplit(QStringLiteral("Dry Sample & Pan Wt.(g):")),
                     ifSplit(F2(s.WeightAfterWash))));
    d.AddRow(PairRow(QStringLiteral("Dry Sample & Pan Wt.(g):"), F2(s.DrySampleWeight),
                     ifSplit(QStringLiteral("Pan Weight(g):")), ifSplit(F2(s.WashedPanWeight))));
    // The dry pair is reused for the pan row of the sieve table.
    const std::initializer_list<double> dryWeights = {s.DrySampleWeight, s.PanWeight};
    const std::initializer_list<double> washedWeights = {s.WeightAfterWash, s.WashedPanWeight};
    d.AddRow(PairRow(QStringLiteral("Pan Weight(g):"), F2(s.PanWeight),
                     ifSplit(QStringLiteral("Dry Sample Weight:")),
                     ifSplit(IfWeighed(washedWeights, F2(washedDry)))));
    d.AddRow(PairRow(QStringLiteral("Dry Sample Wt.(g):"),
                     IfWeighed(dryWeights, F2(s.DrySampleWeight - s.PanWeight)),
                     ifSplit(QStringLiteral("Wt. After Sieving:")),
                     ifSplit(afterSieving == 0 ? QString() : F2(afterSieving))));
    // Moisture is (wet − dry) / (dry − pan) × 100. For wet 250, dry 230 and pan 30 that is 20 /
    // 200 × 100 = 10.00.
    d.AddRow(PairRow(
        QStringLiteral("Percent Moisture:"),
        IfWeighed(
            {s.WetSampleWeight, s.DrySampleWeight, s.PanWeight},
            PercentText(s.WetSampleWeight - s.DrySampleWeight, s.DrySampleWeight - s.PanWeight)),
        ifSplit(QStringLiteral("Percent Accuracy:")),
        ifSplit(IfWeighed(washedWeights,
                          PercentText(std::fabs(afterSieving - washedDry), afterSieving)))));
    d.AddRow(PairRow(QStringLiteral("Split Sample:"),
                     split ? QStringLiteral("Yes") : QStringLiteral("No")));
    d.AddRow(PairRow(QStringLiteral("Split Sieve Size:"),
                     split ? G(s.SplitSieve) : QStringLiteral(" ")));
    d.AddRow(TwoCellRow(QString(), QString()));

    if (sheet->HydrometerPresent) {
        d.NewParagraph();
        d.StartTable();
        // The three cells total 75+100+75 = 250, so the last cell is widened by 5 to reach the
        // edge.
        d.AddRow({C(QString(), 75, S::BlockTitle),
                  C(QStringLiteral("         Hydrometer Data"), 100, S::BlockTitle),
                  C(QString(), 75, S::BlockTitle)});
        d.AddRow({C(QStringLiteral("Hydroscopic Data"), 75, S::BlockTitle),
                  C(QString(), 100, S::BlockTitle)});
        d.AddRow(PairRow(QStringLiteral("Dry Sample & Pan Wt.(g):"), F2(s.AirDriedWeight)));
        d.AddRow(PairRow(QStringLiteral("Dry Sample Wt.(g):"), F2(s.OvenDriedWeight)));
        const std::initializer_list<double> moistureWeights = {s.AirDriedWeight, s.OvenDriedWeight};
        d.AddRow(PairRow(QStringLiteral("Loss of Moisture(g):"),
                         IfWeighed(moistureWeights, F2(s.AirDriedWeight - s.OvenDriedWeight))));
        d.AddRow(
            PairRow(QStringLiteral("Percent Moisture:"),
                    IfWeighed(moistureWeights, PercentText(s.AirDriedWeight - s.OvenDriedWeight,
                                                           s.OvenDriedWeight))));

        d.NewParagraph();
        d.StartTable();
        d.AddRow({C(QStringLiteral("Weight Data:"), 145, S::BlockTitle),
                  C(QString(), 145, S::BlockTitle)});
        d.AddRow(PairRow(QStringLiteral("Sample & Pan Wt(g):"), F2(s.HydrometerSampleWeight)));
        d.AddRow(PairRow(QStringLiteral("Pan Weight:"), F2(s.HydrometerPanWeight)));
        d.AddRow(PairRow(QStringLiteral("Sample Weight:"),
                         IfWeighed({s.HydrometerSampleWeight, s.HydrometerPanWeight},
                                   F2(s.HydrometerSampleWeight - s.HydrometerPanWeight))));
        d.AddRow(
            TwoCellRow(QStringLiteral("Weight Retained") +
                           (s.HydrometerWeightRetained > 0 ? QStringLiteral(" of Hydro. Sample:")
                                                           : QStringLiteral(" of Total Sample:")),
                       F2(std::fabs(s.HydrometerWeightRetained))));
        d.AddRow(TwoCellRow(QStringLiteral("Specific Gravity:"), G(s.SpecificGravity)));
        // A type of 152 prints as "152H".
        d.AddRow(TwoCellRow(QStringLiteral("Hydrometer Type:"),
                            QString::number(s.HydrometerType) + QLatin1Char('H')));
    }

    d.NewParagraph();
    d.SetAlignment(Qt::AlignHCenter);
    // The caption's paragraph starts with blank lines: 5, or 19 without the hydrometer tables.
    // Pagination gives up as many of them as it needs to keep the caption with the sieve table.
    d.LineBreak(sheet->HydrometerPresent ? 5 : 5 + 14);

    // Sieve table.
    d.SetAttributes(S::Caption);
    d.InsertText(QStringLiteral("    Sieve Size Data"));
    d.NewParagraph();
    d.StartTable();
    const auto framed = [](const QString& text, int width, S style, bool shaded = false) {
        return TSheetCell{text, width, style, true, shaded};
    };
    TSheetRow header;
    // Six cells of 42 make 252, so the last header cell is widened by 3.
    for (const char* title :
         {"Sieve", "Size (mm)", "Weight Retained", "Cumulative Weight", "Specs", "% Passing"})
        header << framed(QString::fromLatin1(title), 42, S::Label, true);
    d.AddRow(header);
    float retainedSum = 0;
    for (const TSieveSizeData& row : s.SieveRows) {
        retainedSum += static_cast<float>(row.WeightRetained);
        QString limits = SpecRangeText(sheet, row.SieveLabel);
        // A range that reads "0-0" is left empty. Trimming is needed because a missing range comes
        // back as a single blank.
        if (limits.trimmed() == QLatin1String("0-0")) limits.clear();
        const double p = FindPercentPassing(sheet, row.SieveSize);
        // Percent passing is shown only when a point was found and lies within 0 to 100.
        const QString passing = (p != -9 && p >= 0 && p <= 100) ? F2(p) : QString();
        d.AddRow({framed(row.SieveLabel, 42, S::Value), framed(G(row.SieveSize), 42, S::Value),
                  framed(G(row.WeightRetained), 42, S::Value),
                  framed(G(row.CumulativeWeight), 42, S::Value), framed(limits, 42, S::Value),
                  framed(passing, 42, S::Value)});
    }
    const float dryWeight = static_cast<float>(s.DrySampleWeight - s.PanWeight);
    // The pan weight is the dry sample weight less everything retained, in float. For 230 − 30 =
    // 200 and 195.5 retained it shows 4.50, and only when the dry and pan weights are both above
    // 0.
    const float pan = dryWeight - retainedSum;
    d.AddRow({framed(QStringLiteral("Pan"), 42, S::Value), framed(QString(), 42, S::Value),
              framed(IfWeighed(dryWeights, F2(pan)), 42, S::Value), framed(QString(), 42, S::Value),
              framed(QString(), 42, S::Value), framed(QString(), 42, S::Value)});
    // A trailing row of six empty, unframed cells closes the table.
    d.AddRow(TSheetRow(6, C(QString(), 42, S::Value)));
    d.NewParagraph();

    // Hydrometer table.
    if (sheet->HydrometerPresent) {
        d.LineBreak();
        d.SetAttributes(S::Caption);
        d.InsertText(QStringLiteral("     Hydrometer Data"));
        d.NewParagraph();
        d.StartTable();
        TSheetRow hydroHeader;
        for (const char* title :
             {"Time", "Reading", "Temperature", "Soil Diameter (mm)", "% Passing"})
            hydroHeader << framed(QString::fromLatin1(title), 50, S::Label, true);
        d.AddRow(hydroHeader);
        const QList<TSieveResults>& points = s.Results[0];
        // Each non-zero reading takes the point after LastSievePoint. With LastSievePoint at 7,
        // the readings use points 8, 9 and so on. Zero readings show a blank and do not advance
        // it.
        for (const THydrometer& row : s.HydrometerRows) {
            QString passing = QStringLiteral(" ");
            if (row.Reading != 0) {
                const int k = sheet->LastSievePoint + 1;
                // A reading without its point shows as a zero reading does.
                if (k < points.size()) passing = G(points[k].PercentPassing);
                // The index advances even when no point exists, so later readings stay blank as
                // well.
                sheet->LastSievePoint = k;
            }
            d.AddRow({framed(G(row.Time), 50, S::Value), framed(G(row.Reading), 50, S::Value),
                      framed(G(row.Temperature), 50, S::Value),
                      framed(row.SoilDiameter, 50, S::Value), framed(passing, 50, S::Value)});
        }
        d.AddRow(TSheetRow(5, C(QString(), 50, S::Value)));
        d.NewParagraph();
    }

    d.LineBreak();
    d.SetAttributes(S::Caption);
    d.NewParagraph();
    // The sheet ends with a line break, an empty paragraph and a table with no rows.
    // SheetPageCount gives no page to trailing empty lines and rows.
    d.StartTable();
    return d;
}

int PaintReport(TSieveDataSheet* sheet, QPainter& painter, const std::function<void()>& newPage) {
    const PageLayout page = SheetPageLayout(*painter.device());
    // Working on a clone keeps the device layout and pagination out of Report while still printing
    // any edits made in it.
    std::unique_ptr<QTextDocument> doc(sheet->Report->document()->clone());
    // Laying out for the painter's device measures fonts at that device's resolution.
    doc->documentLayout()->setPaintDevice(painter.device());
    doc->setDocumentMargin(0);
    // With no margin and the body's size as page size, page p spans document y from p·h to
    // (p+1)·h.
    doc->setPageSize(page.Body.size());
    // Pagination needs the page size set above, and the count must come after it.
    KeepHeadingsWithTables(*doc);
    const int pages = SheetPageCount(*doc);
    const double h = page.Body.height();
    for (int p = 0; p < pages; ++p) {
        if (p > 0) newPage();
        painter.save();
        // Example at 600 dpi on letter paper: h is 9 × 600 = 5400. For p = 1 the shift is 600 −
        // 5400 = −4800, so document y 5400 lands at the body top.
        painter.translate(page.Body.left(), page.Body.top() - p * h);
        // Clipping to this page's slice keeps the neighbouring pages' content out of the margins.
        const QRectF clip(0, p * h, page.Body.width(), h);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        // Text is drawn black whatever the window palette is.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc->documentLayout()->draw(&painter, context);
        // Restoring first lets the header be drawn in plain device coordinates without the clip.
        // Page numbers start at 1.
        painter.restore();
        sheet->ReportPrintHeader(painter, p + 1, numtext::truncate32(page.Header.left()),
                                 numtext::truncate32(page.Header.top()),
                                 numtext::truncate32(page.Header.width()));
    }
    return pages;
}

void PrintReport(TSieveDataSheet* sheet, QPrinter& printer) {
    // Upright on the printer's paper; the sheet draws its own margins.
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(printer.pageLayout().pageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setCopyCount(1);
    QPainter painter(&printer);
    // A painter that could not begin on the printer ends printing with this exception.
    if (!painter.isActive())
        throw platform::EInOutError(QStringLiteral("The printer cannot be opened."));
    // A new printer page is started between pages, never before the first.
    PaintReport(sheet, painter, [&printer] { printer.newPage(); });
}
