#pragma once

// The graph page the drawing benchmarks draw: a 1600 x 1000 chart with five
// curves of n points each smoothed at order 5, the classification band, the
// sieve-size scale, the decade grid, the shaded specification envelope, a
// legend of 5 rows and 10 columns and a header with a bitmap.

#include "graphs/SieveForm.h"
#include "page/PageChartSetup.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "records/Workspace.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace benchpage {

inline constexpr int kWidth = 1600;
inline constexpr int kHeight = 1000;

inline void loadStandardSieves(TWorkspace& workspace) {
    const struct {
        double size;
        const char* label;
    } sieves[] = {{75, "3 in"},      {50, "2 in"},      {37.5, "1.5 in"}, {25, "1 in"},
                  {19, "3/4 in"},    {9.5, "3/8 in"},   {4.75, "No. 4"},  {2, "No. 10"},
                  {0.85, "No. 20"},  {0.425, "No. 40"}, {0.25, "No. 60"}, {0.15, "No. 100"},
                  {0.075, "No. 200"}};
    workspace.SieveSizeList.clear();
    for (const auto& s : sieves)
        workspace.SieveSizeList.append({s.size, QString::fromLatin1(s.label)});
}

// The workspace a page drawn without the main window is handed: the standard
// sieves, and the preferences a window without a workspace draws with.
inline void setUpPageWorkspace(TWorkspace& workspace) {
    workspace.ExtendLine = true;
    workspace.IncludeSplitSieve = true;
    loadStandardSieves(workspace);
}

// The results of slot k, coarsest first; `edit` moves one point a little, as
// a change of one weight would.
inline QList<TSieveResults> results(int k, int n, bool edit) {
    QList<TSieveResults> points;
    for (int i = 0; i < n; ++i) {
        const double size = 75 * std::pow(10.0, -4.5 * i / (n - 1));
        double percent = 100 / (1 + std::pow(0.2 * (k + 1) / size, 0.7 + 0.1 * k));
        if (edit && i == n / 2) percent += 0.5;
        points.append({size, percent});
    }
    return points;
}

// New results for every slot, the page's results (smoothed curves, D-values,
// fractions) and the series that show them.
inline void changeData(TSieveForm* form, int n, bool edit) {
    for (int k = 0; k < kResultSlots; ++k)
        form->Page.Sieve.Results[k] = results(k, n, edit);
    // As after an edit: the document's refresh (the page's results and the
    // chart's series follow the new data).
    form->Document.Refresh();
}

// A legend of ten columns with identification, D-values, coefficients,
// statistics and fractions, five rows, a header with a logo in its merged
// middle cell (written to the temporary folder under `logoName`) and a
// shaded specification envelope.
inline void dressLegendAndHeader(TSieveForm* form, const QString& logoName) {
    TTemplate& t = form->Page.GraphTemplate;
    const char* columns[] = {"Symbol", "Borehole No.", "Sample No.", "Test Date", "D10",
                             "D60",    "Cu",           "Cc",         "Mean",      "% Sand"};
    t.nColumns = 10;
    for (int i = 0; i < 10; ++i) {
        t.ColumnContents[i] = t.ColumnTitles[i] = QString::fromLatin1(columns[i]);
        t.ColumnPercentage[i] = i == 0 ? 5 : 10;
    }
    for (int k = 0; k < kResultSlots; ++k) {
        TSieveForm::SieveInfo& info = form->Page.SeriesInfo[k];
        info.BoreholeNumber = QStringLiteral("BH-%1").arg(k + 1);
        info.SampleNumber = QStringLiteral("S-%1").arg(10 + k);
        info.TestDate = QStringLiteral("2024-05-1%1").arg(k);
    }
    QImage logo(160, 48, QImage::Format_RGB32);
    logo.fill(QColor(0, 70, 127));
    const QString logoFile = QDir(QDir::tempPath()).filePath(logoName);
    logo.save(logoFile);
    t.HeaderContent[3] = QStringLiteral("Bitmap: ") + logoFile;
    t.ShowSpec = true;
    t.SpecShadeStyle = 2;
}

// The envelope's lower and upper limits.
inline void addEnvelope(TSieveForm* form) {
    const double sizes[] = {0.075, 0.15, 0.425, 2, 4.75, 9.5, 19, 37.5, 75};
    TEnvelope envelope;
    for (int i = 0; i < 9; ++i) {
        envelope.Lower.append({sizes[i], std::clamp(i * 12.0 - 5, 0.0, 100.0)});
        envelope.Upper.append({sizes[i], std::clamp(i * 12.0 + 20, 0.0, 100.0)});
    }
    SetPageEnvelope(form->Page, envelope);
    FillChartSeries(form->Page);
}

inline void setUpPage(TSieveForm* form, int n) {
    ResetSieveForm(form);
    TTemplate& t = form->Page.GraphTemplate;
    for (int k = 0; k < kResultSlots; ++k) {
        t.CurveDegree[k] = 5;
        form->Page.SeriesActive[k] = 1;
    }
    changeData(form, n, false);
    dressLegendAndHeader(form, QStringLiteral("velastra-bench-logo.png"));
    addEnvelope(form);
}

} // namespace benchpage
