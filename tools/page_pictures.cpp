// Writes graph pages of many template variants as PNG pictures into a folder;
// given a second folder, compares each picture with the one of the same name
// there and names those that differ:
//   page_pictures OUTDIR [REFERENCEDIR]
// Each variant (every classification band, point shape, pen style, header
// layout, zoomed, inverted, ...) is rendered at scale 1 after a first paint
// (so from what paints keep), at scale 2, stretched onto a scaled painter as
// printing does, and from its SVG. Beside each variant's pictures goes a text
// of the results the page shows (D-values, fractions and the legend's cell
// texts), compared in the same way. Run it before and after a change of the
// drawing to see which pixels or texts the change moved.

#include "analysis/CurveSmoothing.h"
#include "bench/BenchPage.h"
#include "page/LegendTable.h"
#include "graphs/SieveForm.h"
#include "graphs/UpdateGraph.h"
#include "platform/Chart.h"
#include "platform/PngWriter.h"
#include "records/ProgramState.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Variant {
    QString name;
    int points = 30;
    QSize size{1600, 1000};
    std::function<void(TSieveForm*)> tweak;
    bool zoom = false;
};

// Builds one page for a variant. Each result slot k gets v.points points whose sizes fall
// geometrically from 75 over 4.5 decades, with a percent from a smooth S-curve plus a small sine.
// For example, with n = 30, k = 0 and i = 0, the size is 75 and the percent is 100 / (1 +
// (0.2/75)^0.7) ≈ 98.4; at i = 29 the size is 75·10^-4.5 ≈ 0.0024. CurveDegree for slot k is set
// to 2 + k.
std::unique_ptr<TSieveForm> makePage(const Variant& v, TWorkspace& workspace) {
    auto form = std::make_unique<TSieveForm>();
    form->SetWorkspace(&workspace);
    ResetSieveForm(form.get());
    TTemplate& t = form->Page.GraphTemplate;
    for (int k = 0; k < kResultSlots; ++k) {
        t.CurveDegree[k] = 2 + k;
        QList<TSieveResults>& points = form->Page.Sieve.Results[k];
        const int n = v.points;
        for (int i = 0; i < n; ++i) {
            // The step divides by n - 1, so points must be at least 2. With 1 it gives 0/0 and
            // every size becomes NaN. The variants use 30, 40 or 1000.
            const double size = 75 * std::pow(10.0, -4.5 * i / (n - 1));
            double percent = 100 / (1 + std::pow(0.2 * (k + 1) / size, 0.7 + 0.1 * k));
            percent += 0.8 * std::sin(i * 0.7 + k); // a little noise
            // Without the clamp, the sine noise could push the end points slightly past 0 or 100.
            percent = std::clamp(percent, 0.0, 100.0);
            points.append({size, percent});
        }
        form->Page.SeriesActive[k] = 1;
    }
    benchpage::dressLegendAndHeader(form.get(), QStringLiteral("velastra-pictures-logo.png"));
    // The tweak runs after the legend and header are dressed and before addEnvelope and
    // UpdateGraph, so both of those see the changed template.
    if (v.tweak) v.tweak(form.get());
    benchpage::addEnvelope(form.get());
    // The size is set before UpdateGraph, so the layout is computed for this size.
    form->Graph1->SetSize(v.size);
    UpdateGraph(form.get());
    // Zooming waits for UpdateGraph because it needs the plot rectangle that update laid out. With
    // a plot of Left 100 and Width 1200, x runs from 400 to 900. With Top 50 and Height 1000, y
    // runs from 250 to 800.
    if (v.zoom) {
        TChart& chart = *form->Graph1;
        const TRect plot = chart.ChartRect();
        chart.ZoomRect(TRect(plot.Left + plot.Width() / 4, plot.Top + plot.Height() / 5,
                             plot.Left + plot.Width() * 2 / 3, plot.Top + plot.Height() * 3 / 4));
    }
    return form;
}

// Names become file names in both folders, so each must be unique for the reference comparison to
// pair the right pictures. The first five entries keep the default tweak of nullptr.
std::vector<Variant> variants() {
    std::vector<Variant> out;
    out.push_back({"base", 30, {1600, 1000}, nullptr});
    out.push_back({"thousand", 1000, {1600, 1000}, nullptr});
    out.push_back({"small", 30, {500, 380}, nullptr});
    out.push_back({"zoomed", 30, {1600, 1000}, nullptr, true});
    out.push_back({"zoomed1000", 1000, {1100, 850}, nullptr, true});
    // class0 to class8 also cycle title justification through 0..2 and layout selection through
    // 1..3. This way every justification and layout is met by three classifications.
    for (int c = 0; c <= 8; ++c)
        out.push_back({QStringLiteral("class%1").arg(c), 30, {1100, 850}, [c](TSieveForm* f) {
                           f->Page.GraphTemplate.Classification = c;
                           f->Page.GraphTemplate.TitleJustify = c % 3;
                           f->Page.GraphTemplate.LayoutSelection = 1 + c % 3;
                       }});
    // These use 40 points, with point sizes cycling 1..6 across slots. Only slot p % 5 shows
    // labels, so points5 to points8 repeat the label slots of points0 to points3 with other
    // shapes.
    for (int p = 0; p <= 8; ++p)
        out.push_back({QStringLiteral("points%1").arg(p), 40, {1100, 850}, [p](TSieveForm* f) {
                           TTemplate& t = f->Page.GraphTemplate;
                           for (int k = 0; k < kResultSlots; ++k) {
                               t.PtType[k] = static_cast<uint8_t>(p);
                               t.PtSize[k] = 1 + (k + p) % 6;
                               t.ShowLabel[k] = k == p % 5;
                           }
                           t.SpecPtType = static_cast<uint8_t>(p);
                           t.SpecPtSize = 1 + p % 4;
                           t.SpecShadeStyle = p % 3;
                       }});
    // The style values cycle modulo 6 and the widths modulo 3 or 4. Each pens variant therefore
    // gives every pen a different style offset.
    for (int s = 0; s <= 5; ++s)
        out.push_back({QStringLiteral("pens%1").arg(s), 30, {1100, 850}, [s](TSieveForm* f) {
                           TTemplate& t = f->Page.GraphTemplate;
                           t.XStyle = static_cast<uint8_t>(s);
                           t.YStyle = static_cast<uint8_t>((s + 2) % 6);
                           t.XWidth = s % 3;
                           t.YWidth = (s + 1) % 3;
                           t.ClassLineStyle = static_cast<uint8_t>((s + 1) % 6);
                           t.ClassLineThickness = s % 4;
                           t.InteriorLineStyle = static_cast<uint8_t>(s);
                           t.LegendPenStyle = static_cast<uint8_t>((s + 3) % 6);
                           t.HeaderPenStyle = static_cast<uint8_t>((s + 4) % 6);
                           t.HeaderPenWidth = s % 3;
                           t.SpecLineStyle = static_cast<uint8_t>(s);
                           t.SpecLineWidth = s % 4;
                           for (int k = 0; k < kResultSlots; ++k) {
                               t.PtLineStyle[k] = static_cast<uint8_t>((s + k) % 6);
                               t.PtLineWidth[k] = (s + k) % 4;
                           }
                       }});
    // Swapping the minimum and maximum makes both axes run backwards.
    out.push_back({"inverted", 30, {1100, 850}, [](TSieveForm* f) {
                       std::swap(f->Page.GraphTemplate.MinX, f->Page.GraphTemplate.MaxX);
                       std::swap(f->Page.GraphTemplate.MinY, f->Page.GraphTemplate.MaxY);
                   }});
    out.push_back({"narrowrange", 30, {1100, 850}, [](TSieveForm* f) {
                       f->Page.GraphTemplate.MinX = 0.05f;
                       f->Page.GraphTemplate.MaxX = 30;
                       f->Page.GraphTemplate.MinY = 10;
                       f->Page.GraphTemplate.MaxY = 90;
                   }});
    out.push_back({"nous", 30, {1100, 850}, [](TSieveForm* f) {
                       f->Page.GraphTemplate.NoUSstandard = true;
                       f->Page.GraphTemplate.SieveSizeTitle = QStringLiteral("Sieve sizes");
                       f->Page.GraphTemplate.LegendWidth = 1;
                       f->Page.GraphTemplate.HeaderWidth = 1;
                   }});
    out.push_back({"nosieve", 30, {1100, 850}, [](TSieveForm* f) {
                       f->Page.GraphTemplate.ShowSieve = false;
                       f->Page.FontScale = 1.5f;
                   }});
    out.push_back(
        {"template", 30, {1100, 850}, [](TSieveForm* f) { f->Kind = TGraphWindowKind::Template; }});
    // header1 to header4 fill header contents 7 and 8. Content 7 names the same picture file that
    // makePage passes to dressLegendAndHeader, but inside the temp folder. Negative lfHeight
    // values are font heights.
    for (int h = 1; h <= 4; ++h)
        out.push_back({QStringLiteral("header%1").arg(h), 30, {1100, 850}, [h](TSieveForm* f) {
                           TTemplate& t = f->Page.GraphTemplate;
                           t.HeaderSelection = h;
                           t.HeaderContent[8] = QStringLiteral("Specification");
                           t.HeaderContent[7] =
                               QStringLiteral("Stretched Bitmap: ") +
                               QDir(QDir::tempPath()).filePath("velastra-pictures-logo.png");
                           t.HeaderFont.lfHeight = -14;
                           t.LegendFont.lfHeight = -12;
                           t.ClassFont.lfHeight = -9;
                           t.LegendShadeColor = 0xFFE0E0;
                       }});
    out.push_back({"fewactive", 30, {1100, 850}, [](TSieveForm* f) {
                       // Only slots 0 and 2 are active.
                       f->Page.SeriesActive = {1, 0, 1, 0, 0};
                       f->Page.GraphTemplate.Classification = clsDetailedWentworth;
                   }});
    return out;
}

// These are set once by main before the loop and read by savePng and saveText. differing counts
// the files that did not match, pictures and texts alike.
QDir referenceDir;
bool compare = false;
int differing = 0;

// When comparing, the reference is the file of the same name in referenceDir. Both images are
// converted to RGB32, so a difference in stored format alone does not count. A missing or
// unreadable reference gives a null image whose size differs. That is reported as -1 pixels with
// an empty rectangle. Otherwise the reported rectangle is the bounding box of all differing
// pixels.
bool savePng(const QImage& image, const QString& path) {
    if (compare) {
        const QImage ref(referenceDir.filePath(QFileInfo(path).fileName()));
        const QImage a = image.convertToFormat(QImage::Format_RGB32);
        const QImage b = ref.convertToFormat(QImage::Format_RGB32);
        int count = 0;
        QRect where;
        if (a.size() != b.size()) {
            count = -1;
        } else {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) {
                        ++count;
                        where |= QRect(x, y, 1, 1);
                    }
        }
        if (count != 0) {
            ++differing;
            std::printf("%s: %d pixels differ in (%d,%d)-(%d,%d)\n",
                        qPrintable(QFileInfo(path).fileName()), count, where.left(), where.top(),
                        where.right(), where.bottom());
        }
    }
    // The new picture is written whether or not it matched, so the output folder can serve as the
    // next run's reference.
    return png::write(image, path);
}

// The results of the page after its paint, one line each.
QString resultsText(const TGraphPage& page) {
    // The keywords are asked of every slot. The fraction row names and the keywords of the
    // template's legend columns are added to the fixed ones, so a keyword can appear twice.
    QStringList keywords = {
        "D10",        "D30",      "D60",       "DXX",     "D16",         "D50",      "D84",
        "Cc",         "Cu",       "Mean",      "Sorting", "Skewness",    "Kurtosis", "Borehole No.",
        "Sample No.", "Test No.", "Tested By", "Depth",   "Description", "Location", "Symbol"};
    for (int row = 0; row < kFractionRows; ++row)
        keywords << "% " + FractionRowName(row);
    const TTemplate& t = page.GraphTemplate;
    for (int c = 0; c < t.ColumnCount(); ++c)
        keywords << LegendKeyword(t.ColumnContents[static_cast<size_t>(c)]);
    const TLegendDrawer drawer = LegendDrawerFor(t.Classification);
    QString out;
    for (int k = 0; k < kResultSlots; ++k) {
        const size_t slot = static_cast<size_t>(k);
        // Seventeen significant digits print a double exactly, so even a change in the last bit of
        // a D-value shows as a differing line.
        out += QStringLiteral("slot %1 D %2 %3 %4 %5 %6 %7 %8 %9\n")
                   .arg(k)
                   .arg(page.D10[slot], 0, 'g', 17)
                   .arg(page.D30[slot], 0, 'g', 17)
                   .arg(page.D60[slot], 0, 'g', 17)
                   .arg(page.DXX[slot], 0, 'g', 17)
                   .arg(page.D84[slot], 0, 'g', 17)
                   .arg(page.D50[slot], 0, 'g', 17)
                   .arg(page.D16[slot], 0, 'g', 17)
                   .arg(page.D1578[slot], 0, 'g', 17);
        // Each fraction text is bracketed so that an empty one still leaves a visible line.
        for (int i = 0; i < kFractionTexts; ++i)
            out += QStringLiteral("slot %1 fraction %2 [%3]\n")
                       .arg(k)
                       .arg(i)
                       .arg(page.Fractions[slot][static_cast<size_t>(i)]);
        for (const QString& keyword : keywords)
            out += QStringLiteral("slot %1 %2 [%3]\n")
                       .arg(k)
                       .arg(keyword, LegendCellText(page, drawer, keyword, k));
    }
    return out;
}

// A missing reference reads as an empty string, so it counts as differing unless the new text is
// empty too. The reported line is 1-based. value() gives an empty string past the end of the
// shorter text, so the report works when one text has extra lines.
bool saveText(const QString& text, const QString& path) {
    if (compare) {
        QFile ref(referenceDir.filePath(QFileInfo(path).fileName()));
        const QString before =
            ref.open(QIODevice::ReadOnly) ? QString::fromUtf8(ref.readAll()) : QString();
        if (before != text) {
            ++differing;
            const QStringList a = before.split('\n'), b = text.split('\n');
            int line = 0;
            while (line < a.size() && line < b.size() && a[line] == b[line])
                ++line;
            std::printf("%s: differs from line %d: [%s] / [%s]\n",
                        qPrintable(QFileInfo(path).fileName()), line + 1, qPrintable(a.value(line)),
                        qPrintable(b.value(line)));
        }
    }
    QFile f(path);
    // A partial write still passes this test; only a failed open or a write returning -1 makes it
    // false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen unless one is already set, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The usage line does not mention the optional reference folder, which argv[2] gives.
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_pictures OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        compare = true;
        referenceDir = QDir(QString::fromLocal8Bit(argv[2]));
    }
    // mkpath creates the output folder and any missing parents. It is harmless if the folder
    // already exists.
    QDir().mkpath(dir.path());
    TWorkspace workspace;
    benchpage::setUpPageWorkspace(workspace);
    int written = 0;
    for (const Variant& v : variants()) {
        // Every variant shares the one workspace set up once before the loop.
        auto form = makePage(v, workspace);
        TChart& chart = *form->Graph1;
        // Twice, so that a second paint from caches is compared as well.
        chart.renderToImage();
        savePng(chart.renderToImage(), dir.filePath(v.name + ".png"));
        saveText(resultsText(form->Page), dir.filePath(v.name + ".txt"));
        // The scale 2 picture is twice the chart size, so it is compared only with the x2 picture
        // of the reference.
        savePng(chart.renderToImage(2.0), dir.filePath(v.name + "-x2.png"));
        {
            // This stands in for a printed page: the chart is stretched into a 1900×1300 rectangle
            // at a 30, 40 margin on a white 2000×1400 image. Its aspect therefore differs from the
            // chart's own size.
            QImage page(2000, 1400, QImage::Format_ARGB32_Premultiplied);
            page.fill(Qt::white);
            QPainter painter(&page);
            chart.renderStretched(painter, QRectF(30, 40, 1900, 1300));
            painter.end();
            savePng(page, dir.filePath(v.name + "-print.png"));
        }
        {
            // The SVG goes into memory and is drawn back at the chart's own size on white. Its
            // picture then lines up with the scale 1 one when the two are compared.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            chart.renderToSvg(&buffer);
            QSvgRenderer svg(buffer.data());
            QImage image(chart.Size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            svg.render(&painter);
            painter.end();
            savePng(image, dir.filePath(v.name + "-svg.png"));
        }
        // Four pictures per variant are counted; the text file beside them is not.
        written += 4;
    }
    std::printf("%d pictures written to %s\n", written, qPrintable(dir.path()));
    // The count covers pictures and texts.
    if (compare) std::printf("%d differ from %s\n", differing, qPrintable(referenceDir.path()));
    return 0;
}
