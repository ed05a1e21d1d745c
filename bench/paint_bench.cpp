// Paint time of a full graph page, drawn by the graph window's own paint:
// five curves of 30 points smoothed at order 5, the classification band, the
// sieve-size scale, the decade grid, the specification envelope, the legend
// (5 rows, 10 columns) and the header with a bitmap, rendered into a
// 1600 x 1000 image. Prints the median full
// repaint (curves kept smoothed between paints, as on screen), the median
// repaint with every curve smoothed afresh, and the median time to smooth the
// five curves. Target: a full repaint under 8 ms. An optional argument names a
// PNG file to write the page to.

#include "graphs/CurveSmoothing.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "records/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

void loadStandardSieves() {
    const struct {
        double size;
        const char* label;
    } sieves[] = {{75, "3 in"},      {50, "2 in"},      {37.5, "1.5 in"}, {25, "1 in"},
                  {19, "3/4 in"},    {9.5, "3/8 in"},   {4.75, "No. 4"},  {2, "No. 10"},
                  {0.85, "No. 20"},  {0.425, "No. 40"}, {0.25, "No. 60"}, {0.15, "No. 100"},
                  {0.075, "No. 200"}};
    SieveSizeList.clear();
    for (const auto& s : sieves)
        SieveSizeList.append({s.size, QString::fromLatin1(s.label)});
}

// Five analyses of 30 points each, coarsest first, and an envelope.
void setUpPage(TSieveForm* form) {
    ResetSieveForm(form);
    TTemplate& t = form->GraphTemplate;
    for (int k = 0; k < kResultSlots; ++k) {
        t.CurveDegree[k] = 5;
        QList<TSieveResults>& points = form->Sieve.Results[k];
        for (int i = 0; i < 30; ++i) {
            const double size = 75 * std::pow(10.0, -4.5 * i / 29);
            const double percent = 100 / (1 + std::pow(0.2 * (k + 1) / size, 0.7 + 0.1 * k));
            points.append({size, percent});
        }
        form->SeriesActive[k] = 1;
        for (const TSieveResults& p : points)
            form->Series(k + 1).AddXY(p.Size, p.PercentPassing);
    }
    // A legend of ten columns with identification, D-values, coefficients,
    // statistics and fractions; five rows.
    const char* columns[] = {"Symbol", "Borehole No.", "Sample No.", "Test Date", "D10",
                             "D60",    "Cu",           "Cc",         "Mean",      "% Sand"};
    t.nColumns = 10;
    for (int i = 0; i < 10; ++i) {
        t.ColumnContents[i] = t.ColumnTitles[i] = QString::fromLatin1(columns[i]);
        t.ColumnPercentage[i] = i == 0 ? 5 : 10;
    }
    for (int k = 0; k < kResultSlots; ++k) {
        TSieveForm::SieveInfo& info = form->SeriesInfo[k];
        info.BoreholeNumber = QStringLiteral("BH-%1").arg(k + 1);
        info.SampleNumber = QStringLiteral("S-%1").arg(10 + k);
        info.TestDate = QStringLiteral("2024-05-1%1").arg(k);
    }
    // A header with a logo in its merged middle cell.
    QImage logo(160, 48, QImage::Format_RGB32);
    logo.fill(QColor(0, 70, 127));
    const QString logoFile = QDir(QDir::tempPath()).filePath("velastra-bench-logo.png");
    logo.save(logoFile);
    t.HeaderContent[3] = QStringLiteral("Bitmap: ") + logoFile;
    t.ShowSpec = true;
    t.SpecShadeStyle = 2;
    const double sizes[] = {0.075, 0.15, 0.425, 2, 4.75, 9.5, 19, 37.5, 75};
    for (int i = 0; i < 9; ++i) {
        form->Series6().AddXY(sizes[i], std::clamp(i * 12.0 - 5, 0.0, 100.0));
        form->Series7().AddXY(sizes[i], std::clamp(i * 12.0 + 20, 0.0, 100.0));
    }
    form->Graph1->resize(kWidth, kHeight);
    UpdateGraph(form);
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double timeMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateProgramState();
    loadStandardSieves();

    auto form = std::make_unique<TSieveForm>();
    setUpPage(form.get());
    TChart& chart = *form->Graph1;

    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        chart.render(painter, image.size());
    };
    for (int i = 0; i < 5; ++i)
        paint(); // warm the font and glyph caches

    const double kept = timeMs(51, paint);
    const double fresh = timeMs(51, [&] {
        form->SmoothedCurves.reset();
        paint();
    });

    std::vector<std::vector<TCurvePoint>> controls;
    for (int k = 0; k < kResultSlots; ++k)
        controls.push_back(CurveControlPoints(form->Sieve.Results[k], k == 0, 0.001));
    const double smoothing = timeMs(51, [&] {
        for (const auto& control : controls) {
            TSmoothedCurve curve;
            SmoothCurve(control, 5, curve);
        }
    });

    std::printf("graph page 1600x1000: 5 curves x 30 points at order 5, band, sieve scale, "
                "envelope, legend 5 x 10, header with a bitmap\n");
    std::printf("  full repaint (curves kept):       median %.3f ms (target < 8 ms)\n", kept);
    std::printf("  full repaint (curves smoothed):   median %.3f ms\n", fresh);
    std::printf("  smoothing 5 curves (5000 samples): median %.3f ms\n", smoothing);
    if (argc > 1) image.save(QString::fromLocal8Bit(argv[1]));
    return 0;
}
