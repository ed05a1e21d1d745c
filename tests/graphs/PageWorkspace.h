#pragma once

#include "records/Workspace.h"

// The workspace of a graph window drawn without the main window, with the
// preferences such a window draws with; the tests fill in the standard
// sieves and the open project.
struct PageWorkspace : TWorkspace {
    PageWorkspace() {
        ExtendLine = true;
        IncludeSplitSieve = true;
    }
};
