/*
 * Converts between doubles and text in the regional decimal format: general, fixed and pattern
 * output, parsing, keystroke checks for number fields, and integer conversions that saturate or
 * fall back rather than overflow. Digits come from std::to_chars, and withSeparator then swaps its
 * '.' for the locale's separator. Fixed and pattern output round half away from zero through
 * fixedHalfAway, which finds the exact binary ties that to_chars would round to even. Parsing
 * builds an ASCII copy, so the point is accepted only as the locale's separator.
 */
#include "platform/NumberText.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace numtext {

namespace {

// The exact decimal expansions of printf's "%.*f" and "%.*e" (rounded half
// to even on exact ties), from to_chars, which gives the same digits faster.
std::string printfFixed(double absValue, int decimals) {
    // When to_chars reports that the text does not fit here, a buffer sized from the decimals is
    // used instead.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, absValue, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
    // Many decimals: at most 309 digits stand before the point.
    std::string s(static_cast<size_t>(decimals) + 320, '\0');
    r = std::to_chars(s.data(), s.data() + s.size(), absValue, std::chars_format::fixed, decimals);
    s.resize(static_cast<size_t>(r.ptr - s.data()));
    return s;
}

// Adds one unit in the last place of a plain decimal text ("9.99" -> "10.00").
std::string incrementLastDigit(std::string s) {
    // Walks from the right, turning 9s into 0s and skipping the point until a digit can be raised;
    // a text of all nines gains a leading 1, so "99" gives "100".
    for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
        if (s[i] == '.') continue;
        if (s[i] < '9') {
            ++s[i];
            return s;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    return s;
}

// |value| as fixed text with `decimals` decimals, rounded half away from zero
// on the exact binary value. printf rounds correctly except on exact ties,
// where it picks the even digit; those are found and rounded up here.
std::string fixedHalfAway(double absValue, int decimals) {
    // Cheap test first: a tie scaled by 10^(decimals+1) is an integer ending
    // in 5. Only values near one pay for the wide exact text.
    if (decimals <= 15 && absValue < 1e12) {
        static const double pow10[] = {1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
        // pow10[decimals] is 10^(decimals+1), one digit past the kept ones: 0.125 with 2 decimals
        // scales to 125, which ends in 5 and is examined further.
        const double scaled = absValue * pow10[decimals];
        const double nearest = std::nearbyint(scaled);
        // The margin lets in products that noise moved off an integer. 1.005 is stored below 1.005
        // and scales to about 1004.9999999999999, so it passes here and is then found not to be a
        // tie.
        const bool nearTie = std::fabs(scaled - nearest) <= 1e-6 && std::fmod(nearest, 10.0) == 5.0;
        if (!nearTie) return printfFixed(absValue, decimals);
    }
    // Forty extra decimals show whether the rest is exactly 5 followed by zeros. 0.125 gives
    // "0.125000…", a tie, and becomes 0.13 where printf gives 0.12; 1.005 shows "1.00499…" and
    // stays 1.00.
    const std::string wide = printfFixed(absValue, decimals + 40);
    const size_t point = wide.find('.');
    const std::string tail = wide.substr(point + 1 + static_cast<size_t>(decimals));
    const bool tie = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
    if (tie) {
        std::string cut = wide.substr(0, point + 1 + static_cast<size_t>(decimals));
        // With 0 decimals the cut ends in the point, which is dropped before incrementing: 2.5
        // gives "2.", then "3".
        if (cut.back() == '.') cut.pop_back();
        return incrementLastDigit(cut);
    }
    return printfFixed(absValue, decimals);
}

// True for texts such as "0.00", so a negative value that rounds to zero gets no minus sign.
bool isZeroText(const std::string& s) {
    return s.find_first_not_of("0.") == std::string::npos;
}

QString withSeparator(const std::string& s) {
    QString out = QString::fromLatin1(s.c_str());
    out.replace(QLatin1Char('.'), decimalSeparator());
    return out;
}

// Writes "%.*e" of a finite value into buf (64 bytes).
void printfScientific(char* buf, double absValue, int decimals) {
    const auto r = std::to_chars(buf, buf + 63, absValue, std::chars_format::scientific, decimals);
    if (r.ec == std::errc())
        *r.ptr = '\0';
    else
        std::snprintf(buf, 64, "%.*e", decimals, absValue);
}

} // namespace

QChar decimalSeparator() {
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

QString formatGeneral(double value, int digits) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0) return QStringLiteral("0");
    digits = std::clamp(digits, 1, 17);
    char buf[64];
    printfScientific(buf, std::fabs(value), digits - 1);
    // buf: d.ddddde[+-]xx
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant += *p;
    const int exp10 = std::atoi(p + 1);
    while (mant.size() > 1 && mant.back() == '0')
        mant.pop_back();
    const int pointPos = exp10 + 1; // value = 0.mant x 10^pointPos
    std::string out = value < 0 ? "-" : "";
    // Exponent form is used when the value has more integer digits than `digits`, or more than
    // four zeros after the point. At 15 digits, 1e15 gives "1E15" and 1e-6 gives "1E-6", while
    // 0.00001 stays "0.00001"; the exponent has no plus sign and no leading zeros.
    if (pointPos > digits || pointPos < -4) {
        out += mant.substr(0, 1);
        if (mant.size() > 1) out.append(".").append(mant, 1, std::string::npos);
        out.append("E").append(std::to_string(exp10));
    } else if (pointPos <= 0) {
        out += "0." + std::string(static_cast<size_t>(-pointPos), '0') + mant;
    } else if (static_cast<size_t>(pointPos) >= mant.size()) {
        out += mant + std::string(static_cast<size_t>(pointPos) - mant.size(), '0');
    } else {
        // For 123.45 the trimmed mantissa is "12345" and the point goes after 3 digits; 1200
        // instead gets mantissa "12", padded with zeros by the branch above.
        out += mant.substr(0, static_cast<size_t>(pointPos)) + "." +
               mant.substr(static_cast<size_t>(pointPos));
    }
    return withSeparator(out);
}

QString formatGeneralPadded(double value, int decimals) {
    QString text = formatGeneral(value);
    // Digits are only ever added, never removed: 2.5 with 3 decimals gives "2.500", and 1.23456
    // with 2 stays as it is.
    if (!std::isfinite(value) || text.contains(QLatin1Char('E'))) return text;
    const QChar sep = decimalSeparator();
    qsizetype at = text.indexOf(sep);
    if (at < 0 && decimals > 0) {
        at = text.size();
        text += sep;
    }
    const qsizetype have = at < 0 ? 0 : text.size() - at - 1;
    if (have < decimals) text += QString(decimals - have, QLatin1Char('0'));
    return text;
}

QString formatSingle(float value) {
    if (!std::isfinite(value)) return formatGeneral(value);
    // The shortest decimal that converts back to this single (to_chars gives
    // it, without regard to the C locale), then written as general text: a
    // decimal of at most 9 digits survives the double and the 15 digits.
    char buf[32];
    // 0.1f prints as "1e-01" and is read back as the double 0.1, so it shows as "0.1" and not as
    // the digits of its exact binary value.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    double shortest = 0;
    if (written.ec != std::errc() || std::from_chars(buf, written.ptr, shortest).ec != std::errc())
        return formatGeneral(value);
    return formatGeneral(shortest, 15);
}

QString formatFloat(const QString& pattern, double value) {
    // Only the first section of a "pos;neg;zero" pattern is used.
    QString prefix, suffix;
    int intZeros = 0, minDec = 0, maxDec = 0;
    bool grouping = false, seenPlaceholder = false, inDecimals = false;
    bool afterLast = false;
    // Text before the first placeholder is the prefix and text after it is the suffix. Once other
    // text has followed the placeholders, later placeholder characters are suffix text too; an
    // unclosed quote takes the rest of the pattern as literal.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == ';') break;
        if (c == '"' || c == '\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const QString lit = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenPlaceholder ? suffix : prefix) += lit;
            if (seenPlaceholder) afterLast = true;
            i = end < 0 ? pattern.size() : end;
            continue;
        }
        const bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
        if (placeholder && !afterLast) {
            seenPlaceholder = true;
            if (c == '.')
                inDecimals = true;
            else if (c == ',')
                grouping = grouping || !inDecimals;
            else if (inDecimals) {
                ++maxDec;
                // A 0 raises the minimum to the current count, so "0.#0" gives 2 for both minimum
                // and maximum.
                if (c == '0') minDec = maxDec;
            } else if (c == '0') {
                ++intZeros;
            }
        } else {
            if (seenPlaceholder) afterLast = true;
            (seenPlaceholder ? suffix : prefix) += c;
        }
    }
    if (std::isnan(value) || std::isinf(value)) return formatGeneral(value);
    // The value is rounded once, to the most decimals, and trailing zeros are removed only down to
    // the minimum. With "0.##", 2.5 gives "2.50" and then "2.5", and 3 gives "3".
    std::string s = fixedHalfAway(std::fabs(value), maxDec);
    const bool negative = value < 0 && !isZeroText(s);
    std::string intPart = s.substr(0, s.find('.'));
    std::string decPart = s.find('.') == std::string::npos ? "" : s.substr(s.find('.') + 1);
    while (static_cast<int>(decPart.size()) > minDec && decPart.back() == '0')
        decPart.pop_back();
    // Only '0' placeholders restore leading zeros, so with pattern "#" a zero value prints as
    // empty text.
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (static_cast<int>(intPart.size()) < intZeros)
        intPart.insert(0, static_cast<size_t>(intZeros) - intPart.size(), '0');
    QString intText = QString::fromLatin1(intPart.c_str());
    if (grouping) {
        const QString group = QLocale().groupSeparator();
        // Inserting from the right keeps the earlier positions valid: "1234567" gets a separator
        // at 4, then at 1.
        for (qsizetype pos = intText.size() - 3; pos > 0; pos -= 3)
            intText.insert(pos, group);
    }
    QString out = intText;
    if (!decPart.empty()) out += decimalSeparator() + QString::fromLatin1(decPart.c_str());
    // The minus sign follows the prefix, so pattern "'$'0.00" with -5 gives "$-5.00".
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

QString formatFixed(double value, int precision, int digits) {
    if (std::isnan(value) || std::isinf(value)) return formatGeneral(value);
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    const double a = std::fabs(value);
    int intDigits = 0; // digits before the point of the rounded value
    if (a != 0) {
        char buf[64];
        printfScientific(buf, a, precision - 1);
        // Counts the integer digits after rounding to `precision` digits: 9.99 at precision 2
        // becomes 1.0e+01, which has two.
        intDigits = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    }
    // The exponent is signed and has at least three digits: 123456 at precision 3 gives
    // "1.23E+005".
    if (intDigits > precision) {
        char buf[64];
        printfScientific(buf, a, precision - 1);
        std::string s = buf;
        const size_t e = s.find('e');
        const int exp10 = std::atoi(s.c_str() + e + 1);
        std::string expText = std::to_string(std::abs(exp10));
        if (expText.size() < 3) expText.insert(0, 3 - expText.size(), '0');
        s = s.substr(0, e) + (exp10 < 0 ? "E-" : "E+") + expText;
        return (value < 0 ? QStringLiteral("-") : QString()) + withSeparator(s);
    }
    // 123.456 at precision 5 with 4 digits rounds to "123.46", then is padded to "123.4600".
    const int decimals = std::min(digits, precision - intDigits);
    std::string s = fixedHalfAway(a, std::max(decimals, 0));
    if (decimals < digits) {
        if (s.find('.') == std::string::npos && digits > 0) s += '.';
        s.append(static_cast<size_t>(digits - std::max(decimals, 0)), '0');
    }
    const bool negative = value < 0 && !isZeroText(s);
    return (negative ? QStringLiteral("-") : QString()) + withSeparator(s);
}

bool tryParse(const QString& text, double& out) {
    const QString t = text.trimmed();
    const QChar sep = decimalSeparator();
    std::string ascii;
    qsizetype i = 0;
    // ".5" and "5." pass, while "." and "1e" fail, as does any text left over after the number.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ascii += t[i++].toLatin1();
    int mantDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ascii += t[i++].toLatin1(), ++mantDigits;
    if (i < t.size() && t[i] == sep) {
        ascii += '.';
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ascii += t[i++].toLatin1(), ++mantDigits;
    }
    if (mantDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ascii += t[i++].toLatin1();
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ascii += t[i++].toLatin1(), ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    double v = 0;
    // from_chars reads as strtod does; it refuses a leading "+" and what
    // rounds to 0 or infinity, which strtod takes.
    const char* begin = ascii.c_str() + (ascii[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, ascii.c_str() + ascii.size(), v);
    if (r.ec != std::errc() || r.ptr != ascii.c_str() + ascii.size())
        v = std::strtod(ascii.c_str(), nullptr);
    if (std::isinf(v) || std::isnan(v)) return false;
    out = v;
    return true;
}

bool floatCharFits(const QString& text, QChar c, int position) {
    const bool digit = c >= '0' && c <= '9';
    // Judged only from the text left of `position`: a sign is allowed only after e or E, an
    // exponent letter only after a digit, and a point only when none is there yet.
    if (position <= 0) return digit || c == '+' || c == '-' || c == '.';
    const QChar before = position - 1 < text.size() ? text[position - 1] : QChar();
    if (digit) return true;
    if (c == '+' || c == '-') return before == 'e' || before == 'E';
    // One separator to a number: a second one can never convert.
    if (c == '.' || c == decimalSeparator()) {
        const QString head = text.left(position);
        return !head.contains(QLatin1Char('.')) && !head.contains(decimalSeparator());
    }
    if (c == 'e' || c == 'E') return before >= '0' && before <= '9';
    return false;
}

double toFloatOrZero(const QString& text) {
    double v = 0;
    return tryParse(text, v) ? v : 0.0;
}

int32_t toIntDef(const QString& text, int32_t fallback) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negative = t.startsWith('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith('$'))
        t = t.mid(1), base = 16;
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2), base = 16;
    if (t.isEmpty()) return fallback;
    for (const QChar c : t)
        if (!(c.isDigit() || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c))))
            return fallback;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok) return fallback;
    const qlonglong signedValue = negative ? -v : v;
    // Unsigned hex up to 32 bits is taken as an int32 bit pattern, so "$FFFFFFFF" gives -1 and
    // "-$10" gives -16. Other values outside int32 give the fallback.
    if (base == 16 && !negative && v <= 0xFFFFFFFFLL) return static_cast<int32_t>(v);
    if (signedValue < std::numeric_limits<int32_t>::min() ||
        signedValue > std::numeric_limits<int32_t>::max())
        return fallback;
    return static_cast<int32_t>(signedValue);
}

int64_t truncate(double value) {
    if (std::isnan(value)) return 0;
    // Saturating just below 2^63 keeps the cast defined; infinities saturate too.
    if (value >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

int64_t truncateComputed(double value) {
    const int64_t t = truncate(value);
    if (!std::isfinite(value) || std::fabs(value) >= 9e18) return t;
    // Moves to the next integer away from zero when the value lies within the guard short of it.
    // 0.29 * 100 is 28.999999999999996, which gives 29 where truncate gives 28.
    const double next = static_cast<double>(value < 0 ? t - 1 : t + 1);
    // Relative, as binary noise is, but never more than a millionth of a
    // step: at a billion hundredths 1e-9 would be a whole step.
    const double guard = std::min(1e-9 * std::fabs(next), 1e-6);
    return std::fabs(next - value) <= guard ? static_cast<int64_t>(next) : t;
}

int32_t truncate32(double value) {
    const int64_t v = truncate(value);
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int64_t roundHalfAway(double value) {
    if (std::isnan(value)) return 0;
    // std::round already rounds halves away from zero, 2.5 to 3; truncate then saturates.
    return truncate(std::round(value));
}

} // namespace numtext
