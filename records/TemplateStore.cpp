#include "records/TemplateStore.h"

#include "graphs/SieveForm.h"

bool SaveTemplate(TSieveForm* form) {
    form->Saved = false;
    return false;
}
