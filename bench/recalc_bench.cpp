// Recomputation of an analysis, as a graph window does it when it opens one:
// the record filled into a test sheet, taken back through OK. Beside it the
// same through the data entry dialog, unshown (fill and OK), as the open did
// it before the calculations ran on the sheet. The analysis has 30 sieve rows
// (split, with washed rows), a moisture sample and 12 hydrometer readings.
// Prints the median, fastest and slowest of the runs in milliseconds.

#include "BenchAnalyses.h"
#include "analysis/TestSheet.h"
#include "forms/DataEntryForm.h"
#include "records/UserHydrometers.h"
#include "widgets/Dialogs.h"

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


double recomputeOnce(const TSieve& stored, THydrometerClass* list, TSieve& out) {
    QElapsedTimer timer;
    timer.start();
    out = stored;
    RecomputeAnalysis(out, list, true);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double throughDialogOnce(const TSieve& stored, THydrometerClass* list, TSieve& out) {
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
    dlg::setMessageSink(&dlg::messageBoxes());

    const TSieve stored = benchdata::weighedAnalysis();
    THydrometerClass list;
    TSieve result, viaDialog;
    const int runs = 300;
    const auto measure = [&](double (*once)(const TSieve&, THydrometerClass*, TSieve&),
                             TSieve& out) {
        for (int i = 0; i < 20; ++i)
            once(stored, &list, out); // warm-up
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i)
            ms.push_back(once(stored, &list, out));
        std::sort(ms.begin(), ms.end());
        return ms;
    };
    const std::vector<double> sheet = measure(recomputeOnce, result);
    const std::vector<double> dialog = measure(throughDialogOnce, viaDialog);
    std::printf("recomputation of 30 sieve rows + 12 readings, %d runs (ms)\n", runs);
    std::printf("  on the test sheet:          median %.3f  fastest %.3f  slowest %.3f\n",
                sheet[runs / 2], sheet.front(), sheet.back());
    std::printf("  through the unshown dialog: median %.3f  fastest %.3f  slowest %.3f\n",
                dialog[runs / 2], dialog.front(), dialog.back());
    std::printf("result points %lld (dialog %lld), messages %d\n",
                static_cast<long long>(result.Results[0].size()),
                static_cast<long long>(viaDialog.Results[0].size()), answerer.messages);
    return 0;
}
