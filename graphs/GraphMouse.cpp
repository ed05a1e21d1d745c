#include "graphs/SieveForm.h"

void TSieveForm::FormMouseDown(Qt::MouseButton, int, int) {}
