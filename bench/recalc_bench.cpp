// Hidden recomputation of an analysis, as a graph window does it when it
// opens one: create the data entry dialog unshown, give it the record, run
// its fill and OK steps and take the record back. The analysis has 30 sieve
// rows (split, with washed rows), a moisture sample and 12 hydrometer
// readings. Prints the median, fastest and slowest of the runs in
// milliseconds; the target is a median under 5 ms.

#include "analysis/DataEntryForm.h"
#include "analysis/UserHydrometers.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts messages instead of showing them; the analysis should raise none.
class SilentAnswerer : public dlg::Answerer {
public:
    int messages = 0;
    dlg::Result message(const dlg::MessageRequest&) override {
        ++messages;
        return dlg::Result::Ok;
    }
    QString file(const dlg::FileRequest&) override { return {}; }
    bool color(QColor&) override { return false; }
    bool font(dlg::FontChoice&) override { return false; }
    int modal(QDialog&) override { return 0; }
};

TSieve analysis() {
    TSieve s;
    s.WetSampleWeight = 2650.5;
    s.DrySampleWeight = 2598.3;
    s.PanWeight = 98.3;
    s.SplitSample = true;
    s.WeightAfterWash = 160.4;
    s.WashedPanWeight = 100;
    s.AirDriedWeight = 105.2;
    s.OvenDriedWeight = 100;
    s.HydrometerSampleWeight = 150;
    s.HydrometerPanWeight = 100;
    s.HydrometerWeightRetained = 0.5;
    s.SpecificGravity = 2.65;
    s.HydrometerType = 152;
    // 30 sieves from 100 mm down, the split at the 18th.
    double size = 100;
    for (int i = 0; i < 30; ++i) {
        TSieveSizeData row;
        row.Checked = kSievePlotted;
        row.SieveSize = size;
        row.SieveLabel = QStringLiteral("S%1").arg(i + 1);
        row.WeightRetained = i < 18 ? 40 + i * 2.5 : 1.5 + (i - 18) * 0.25;
        s.SieveRows.append(row);
        if (i == 17) s.SplitSieve = size;
        size *= 0.75;
    }
    const double times[] = {0.5, 1, 2, 4, 8, 15, 30, 60, 120, 250, 480, 1440};
    for (int i = 0; i < 12; ++i) {
        THydrometer h;
        h.Time = times[i];
        h.Reading = 40 - i * 2.5;
        h.Temperature = 20 + (i % 4) * 0.5;
        s.HydrometerRows.append(h);
    }
    return s;
}

double recomputeOnce(const TSieve& stored, THydrometerClass* list, TSieve& out) {
    QElapsedTimer timer;
    timer.start();
    {
        TDataEntryForm form;
        form.SetHydrometerClass(list);
        form.Sieve = stored;
        form.FormActivate();
        form.OKClick();
        out = form.Sieve;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentAnswerer answerer;
    dlg::setAnswerer(&answerer);

    const TSieve stored = analysis();
    THydrometerClass list;
    TSieve result;
    for (int i = 0; i < 20; ++i)
        recomputeOnce(stored, &list, result); // warm-up
    std::vector<double> ms;
    const int runs = 300;
    for (int i = 0; i < runs; ++i)
        ms.push_back(recomputeOnce(stored, &list, result));
    std::sort(ms.begin(), ms.end());
    std::printf("hidden recomputation, 30 sieve rows + 12 readings, %d runs\n", runs);
    std::printf("median %.3f ms  fastest %.3f ms  slowest %.3f ms  (target: median < 5 ms)\n",
                ms[ms.size() / 2], ms.front(), ms.back());
    std::printf("result points %lld, messages %d\n",
                static_cast<long long>(result.Results[0].size()), answerer.messages);
    return 0;
}
