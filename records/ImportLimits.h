#pragma once

#include "records/SieveRecord.h"

#include <QStringList>

struct TEnvelope;
struct TTemplate;

// What an imported exchange file may give: only values the program's dialogs
// could have made. A damaged or hand-edited file can hold anything; each value
// outside is dropped (a sieve row, a reading, a result or envelope point) or
// brought into range, with one line in `notes` naming the key, the value and
// what was done.

// Sizes of sieves, results and envelopes, in mm.
inline constexpr double kMaxImportedSize = 10000;

// Whether an import keeps a sieve, result or envelope size (mm): the
// dialogs that make sizes keep to the same range.
bool ImportedSizeInRange(double size);

// Weights below 0, sieve rows, readings and result points that no dialog
// makes (a size <= 0 or above 10,000 mm, or one single precision holds as 0,
// a percentage outside 0..100, a temperature other than empty or 16..30
// degrees, a negative time, a 151H reading other than empty or 1.000..1.038,
// a 152H reading outside 0..60). A hydrometer type other than 151, 152 or a
// user-defined number (153 on), or 151 with readings in grams per litre (a
// file without the type reads as 151), takes the built-in hydrometer the
// readings fit.
void LimitImportedSieve(TSieve& s, QStringList& notes);

// Layout, header, classification, justification and shade codes; pen styles
// (0 to 5) and point types (0 to 7), which TemplateExchange checks as it reads
// them, before they are held in a byte; percent
// shares of the page, the legend and the header; the axis ranges; envelope
// points outside 0..100 % or 0..10,000 mm.
void LimitImportedTemplate(TTemplate& t, TEnvelope& envelope, QStringList& notes);
