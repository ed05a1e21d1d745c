#pragma once

#include <QString>
#include <cstdint>

// Number text as the system shows and reads it. The decimal separator is the
// regional one, QLocale().decimalPoint(); group separators are never written
// or accepted.
namespace numtext {

// The regional decimal separator.
QChar decimalSeparator();

// General format: up to `digits` significant digits (1..17), trailing zeros
// dropped, fixed notation for 1E-5 <= |x| < 1E15 (within the digits),
// otherwise scientific as "1E-6", "1.5E20". Infinity and NaN give "INF", "NAN".
QString formatGeneral(double value, int digits = 15);

// General format with at least `decimals` decimals, zeros added where it has
// fewer ("75" -> "75.000" for 3): nothing is rounded away. A value written in
// scientific form is left as it is.
QString formatGeneralPadded(double value, int decimals);

// A single-precision value as the shortest general-format text that reads
// back to the same single (0.001, not the 0.00100000004749745 of its digits).
QString formatSingle(float value);

// Pattern format: "0", "0.00", "0.000", "#,##0.00", "0.0#"... Rounds half away
// from zero on the exact value of the double. Text outside the digit
// placeholders is copied as it stands; a text in quotes is copied literally.
QString formatFloat(const QString& pattern, double value);

// Fixed format with `digits` decimals (0..18) of the value rounded to at most
// `precision` significant digits (1..18), half away from zero; a value with
// more integer digits than `precision` is written in scientific form
// ("1.234568E+007"). A value that rounds to zero has no sign. Infinity and
// NaN give "INF", "NAN".
QString formatFixed(double value, int precision, int digits);

// Strict conversion with the regional separator: optional blanks around it,
// optional sign, digits with at most one separator, optional exponent. No
// group separators, no inf or nan. Gives false and leaves `out` alone when
// the text is not a number.
bool tryParse(const QString& text, double& out);

// Whether `c`, typed at `position` of `text`, can be part of a real number
// still being typed: digits, a leading sign or point, a sign after an
// exponent, a point or the regional separator where none stands before it,
// an exponent after a digit.
bool floatCharFits(const QString& text, QChar c, int position);

// Tolerant conversion: an empty text or one that does not convert gives 0.
double toFloatOrZero(const QString& text);

// Integer conversion of decimal text (optionally "$" or "0x" hexadecimal);
// gives `fallback` when the text is not a whole number in range.
int32_t toIntDef(const QString& text, int32_t fallback);

// Truncation toward zero, as an integer cast does; NaN gives 0 and values out
// of range are clamped, so no undefined conversion can happen.
int64_t truncate(double value);
int32_t truncate32(double value);

// Truncation of a computed value as a hand calculation gives it: a value
// within 1e-9 (relative) of the next whole number away from zero, and within
// a millionth of it, counts as that number first, so that binary noise
// (50.29 x 100 is 5028.999...) does not cost the last step.
int64_t truncateComputed(double value);

// Rounding half away from zero to the nearest integer, guarded like truncate.
int64_t roundHalfAway(double value);

} // namespace numtext
