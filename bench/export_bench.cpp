// Picture export of the whole graph page (1600 x 1000, five curves, band,
// envelope, legend and header): the file actually written, as the Export
// Bitmap, Export Metafile and Print commands write it. Prints the median time
// of each format: PNG, BMP, SVG and PDF (the print job without a printer),
// with the size of the file, and beside PNG what the render alone costs.
//
//   export_bench [points per curve]             prints the figures
//   export_bench --data FILE [points]           writes the page's data (the
//                                               points, smoothed curves,
//                                               envelope, band and legend
//                                               texts) as JSON for the
//                                               matplotlib comparison
//   export_bench --serve DIR [points]           for the comparison script:
//                                               each line "png" on stdin
//                                               writes DIR/page.png and
//                                               answers with the milliseconds

#include "BenchPage.h"
#include "analysis/ClassificationLimits.h"
#include "analysis/CurveSmoothing.h"
#include "page/ClassificationBands.h"
#include "page/LegendTable.h"
#include "graphs/PageExport.h"
#include "graphs/SieveFormCommands.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "widgets/Printing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace benchpage;

constexpr int kRuns = 31;

// The Export Bitmap command's writing of the picture.
bool writeBitmap(TChart& chart, const QString& path, const char* format) {
    return chart.saveImage(path, format);
}

bool writePdf(TSieveForm* form, const QString& path) {
    QPrinter& printer = printing::printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintPage(form->Page, printer);
    return QFileInfo(path).size() > 0;
}

double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::unique_ptr<TSieveForm> makePage(int n, TWorkspace& workspace) {
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&workspace);
    setUpPage(form.get(), n);
    form->Graph1->SetSize(kWidth, kHeight);
    UpdateGraph(form.get());
    form->Graph1->renderToImage(); // the first paint, as the window has had before an export
    return form;
}

QJsonArray pair(double a, double b) {
    return QJsonArray{a, b};
}

// What the page shows, for another program to draw the same page.
void writeData(TSieveForm* form, const QString& file) {
    const TTemplate& t = form->Page.GraphTemplate;
    QJsonObject page;
    page["width"] = kWidth;
    page["height"] = kHeight;
    QJsonArray curves;
    for (int k = 0; k < kResultSlots; ++k) {
        QJsonObject curve;
        QJsonArray points, samples;
        for (const TSieveResults& p : form->Page.Sieve.Results[k])
            points.append(pair(p.Size, p.PercentPassing));
        for (const TCurvePoint& s : form->Page.SmoothedCurves->Slots[k].Samples)
            samples.append(pair(s.Size, s.Percent));
        curve["points"] = points;
        curve["samples"] = samples;
        curves.append(curve);
    }
    page["curves"] = curves;
    QJsonArray lower, upper;
    for (const TEnvelopePoint& p : form->Page.Envelope.Lower)
        lower.append(pair(p.Size, p.Percent));
    for (const TEnvelopePoint& p : form->Page.Envelope.Upper)
        upper.append(pair(p.Size, p.Percent));
    page["lower"] = lower;
    page["upper"] = upper;
    QJsonArray boundaries;
    for (float b : ClassificationBoundaries(t.Classification))
        boundaries.append(b);
    page["boundaries"] = boundaries;
    page["bandTitle"] = ClassificationTitle(t.Classification);
    QJsonArray labels;
    for (const QString& l : ClassificationBandLabels(t.Classification, t.MinX, t.MaxX))
        labels.append(l);
    page["bandLabels"] = labels;
    QJsonArray sieves;
    for (const TSieveSizes& s : form->Workspace->SieveSizeList)
        sieves.append(QJsonArray{s.Size, s.Label});
    page["sieves"] = sieves;
    QJsonArray titles, rows;
    const TLegendDrawer drawer = LegendDrawerFor(t.Classification);
    for (int c = 0; c < t.ColumnCount(); ++c)
        titles.append(t.ColumnTitles[c]);
    for (int k = 0; k < kResultSlots; ++k) {
        QJsonArray row;
        for (int c = 0; c < t.ColumnCount(); ++c)
            row.append(LegendCellText(form->Page, drawer, LegendKeyword(t.ColumnContents[c]), k));
        rows.append(row);
    }
    page["legendTitles"] = titles;
    page["legendRows"] = rows;
    QJsonArray header;
    for (const QString& h : t.HeaderContent)
        header.append(h);
    page["header"] = header;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(QJsonDocument(page).toJson(QJsonDocument::Compact));
}

int serve(TSieveForm* form, const QString& dir) {
    const QString path = QDir(dir).filePath("page.png");
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
        QElapsedTimer timer;
        timer.start();
        const bool ok = writeBitmap(*form->Graph1, path, "PNG");
        std::printf("%s %.3f\n", ok ? "ok" : "failed", timer.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TWorkspace workspace;
    setUpPageWorkspace(workspace);
    const QStringList args = app.arguments().mid(1);
    const bool data = !args.isEmpty() && args[0] == "--data";
    const bool serving = !args.isEmpty() && args[0] == "--serve";
    const int pointsArg = data || serving ? 2 : 0;
    const int n = args.size() > pointsArg ? std::clamp(args[pointsArg].toInt(), 6, 100000) : 30;
    auto form = makePage(n, workspace);
    if (data) {
        writeData(form.get(), args.value(1));
        return 0;
    }
    if (serving) return serve(form.get(), args.value(1));

    QTemporaryDir dir;
    TChart& chart = *form->Graph1;
    const QString png = dir.filePath("page.png"), bmp = dir.filePath("page.bmp");
    const QString svg = dir.filePath("page.svg"), pdf = dir.filePath("page.pdf");
    for (int i = 0; i < 3; ++i)
        writeBitmap(chart, png, "PNG"); // warm the caches
    const double render = medianMs([&] { chart.renderToImage(); });
    const double pngMs = medianMs([&] { writeBitmap(chart, png, "PNG"); });
    const double bmpMs = medianMs([&] { writeBitmap(chart, bmp, "BMP"); });
    const double svgMs = medianMs([&] { chart.renderToSvg(svg); });
    const double pdfMs = medianMs([&] { writePdf(form.get(), pdf); });
    const auto kb = [](const QString& f) { return QFileInfo(f).size() / 1024.0; };
    std::printf("picture export of the graph page %dx%d, 5 curves x %d points (medians of %d)\n",
                kWidth, kHeight, n, kRuns);
    std::printf("  PNG file written:  %7.3f ms  (%.0f KB, valid: %s)\n", pngMs, kb(png),
                QImage(png).size() == chart.Size() ? "yes" : "NO");
    std::printf("    the render alone: %7.3f ms\n", render);
    std::printf("  BMP file written:  %7.3f ms  (%.0f KB)\n", bmpMs, kb(bmp));
    std::printf("  SVG file written:  %7.3f ms  (%.0f KB)\n", svgMs, kb(svg));
    std::printf("  PDF file written:  %7.3f ms  (%.0f KB)\n", pdfMs, kb(pdf));
    return 0;
}
