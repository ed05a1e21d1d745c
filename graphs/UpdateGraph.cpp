#include "graphs/UpdateGraph.h"

#include "analysis/TestSheet.h"
#include "page/PageChartSetup.h"
#include "graphs/SieveForm.h"
#include "page/PageResults.h"
#include "platform/Chart.h"
#include "platform/LogFont.h"
#include "records/Workspace.h"

void UpdateGraph(TSieveForm* form) {
    ApplyTemplateToChart(form->Page);
    form->Graph1->Repaint();
    if (form->Recalculate)
        RecalculateSieve(form);
    else
        UpdatePageResults(form->Page);
    FillChartSeries(form->Page);
}

void RecalculateSieve(TSieveForm* form) {
    // The calculations' messages may appear; the record is taken whatever
    // they report. Without a workspace (tests, tools) the split sieve
    // preference has its default, on.
    RecomputeAnalysis(form->Page.Sieve, form->UserHydrometerList,
                      form->Workspace ? form->Workspace->IncludeSplitSieve : true);
    form->Recalculate = false;
    UpdatePageResults(form->Page);
    FillChartSeries(form->Page);
    form->Graph1->Repaint();
}
