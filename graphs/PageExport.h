#pragma once

#include "page/PageOutput.h"

class QPrinter;
class TSieveForm;
struct TGraphPage;

// Prints the page on one landscape page of the printer, stretched over the
// page less the page set-up's right and bottom margins (PrintTargetRect). The
// printer is left in portrait. Throws platform::EInOutError when the printer
// cannot start.
void PrintPage(const TGraphPage& page, QPrinter& printer);
// Prints the graph window's page, as PrintPage does.
void PrintGraph(const TSieveForm* form, QPrinter& printer);
