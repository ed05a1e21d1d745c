/*
 * Both calls redraw through the document's Refresh; RecalculateSieve sets Recalculate first.
 */
#include "graphs/UpdateGraph.h"

#include "graphs/SieveForm.h"

void UpdateGraph(TSieveForm* form) {
    form->Document.Refresh();
}

void RecalculateSieve(TSieveForm* form) {
    form->Recalculate = true;
    form->Document.Refresh();
}
