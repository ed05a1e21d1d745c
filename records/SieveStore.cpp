#include "records/SieveStore.h"

#include "graphs/SieveForm.h"

bool SaveSieve(TSieveForm* form) {
    form->Saved = false;
    return false;
}
