#pragma once

#include "graphs/SieveForm.h"

#include <memory>

// A window's saved state as a test sets it up: unsaved as after an edit, or
// saved as after a read, nothing else changed.
inline void SetSaved(TSieveForm* w, bool saved) {
    if (saved)
        w->Document.MarkUnchanged();
    else
        w->Document.SaveOutcome(false);
}
inline void SetSaved(TSieveForm& w, bool saved) {
    SetSaved(&w, saved);
}
inline void SetSaved(const std::unique_ptr<TSieveForm>& w, bool saved) {
    SetSaved(w.get(), saved);
}
