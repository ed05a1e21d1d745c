/*
 * Sorts standard sieves by size, largest first; equal sizes keep their order.
 */
#include "records/StandardLists.h"

#include <algorithm>

void SortSieveSizes(QList<TSieveSizes>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TSieveSizes& a, const TSieveSizes& b) { return a.Size > b.Size; });
}
