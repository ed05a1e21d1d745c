// Imports randomly damaged exchange files: exchange_fuzz [count] [seed] [folder]
//
// Writes a sound sieve exchange file and a sound template exchange file, makes
// `count` (1,000) damaged copies of each with a fixed seed, and imports every
// copy through the readers the import commands use, each in a child process
// of its own with a time limit. Counts the crashes, the hangs, the files
// refused with a message, and the imports that hold a value no dialog could
// have made (a value that is not finite, out of its range, a text longer than
// a field, a hydrometer type the program lacks or one the readings do not
// fit, a reading outside its hydrometer's range, a result size that single
// precision holds as 0, a pen style or point type code outside the dialogs'
// choices, or one outside them in the file that no note names). Exit status 1
// when any crash, hang or such value was seen. Not a test: run it by hand, in
// the plain and in a sanitizer build.
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "records/ExchangeFiles.h"
#include "records/ImportLimits.h"
#include "records/SieveExchange.h"
#include "records/Template.h"
#include "records/TemplateExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The wall-clock time a child import gets before run kills it and counts a hang; run polls once a
// millisecond, so the real wait can run slightly past it.
constexpr int kTimeLimitMs = 5000;

// The undamaged analysis that main writes as the sound .sve file; the description holds a line
// break and the client a quoted word, so both pass through the writer and into every damaged copy.
TSieve soundAnalysis() {
    TSieve s;
    // Reset first, so the fields not set below (Depth, TestDate and the other weights) keep the
    // values checkAnalysis then tests as well.
    ResetSieve(s);
    s.BoreholeNumber = QStringLiteral("BH1");
    s.SampleNumber = QStringLiteral("S2");
    s.TestNumber = QStringLiteral("T3");
    s.Description = QStringLiteral("Brown silty sand\nwith gravel");
    s.Location = QStringLiteral("North pit");
    s.Client = QStringLiteral("Acme \"Ltd\"");
    s.Northing = 5234567.125;
    s.Easting = 412345.5;
    s.Length = 0.45;
    s.WetSampleWeight = 812.5;
    s.DrySampleWeight = 745.25;
    s.PanWeight = 112.0;
    s.SpecificGravity = 2.65;
    // Type 152 makes checkAnalysis hold each reading to 0..60; the readings 45, 40.5 and 12.25
    // below fit, and 21.5 degrees fits the 16..30 temperature check.
    s.HydrometerType = 152;
    s.SieveRows = {{99, 4.75, QStringLiteral("No. 4"), 20.0, 20.0},
                   {99, 2.0, QStringLiteral("No. 10"), 10.5, 30.5},
                   {150, 0.075, QStringLiteral("No. 200"), 5.25, 35.75}};
    for (auto [time, reading] : {std::pair{0.5, 45.0}, {2.0, 40.5}, {1440.0, 12.25}}) {
        THydrometer h;
        h.Time = time;
        h.Reading = reading;
        h.Temperature = 21.5;
        s.HydrometerRows << h;
    }
    // Only result slot 0 is filled, the only slot checkAnalysis reads.
    s.Results[0] = {{4.75, 97.3}, {2.0, 83.1}, {0.075, 12.3}, {0.01, 4.5}};
    return s;
}

// ------------------------------------------------------------ damage

const char* const kValues[] = {
    "1E39", "-1E39", "1E308", "-1E308",      "nan",          "inf",        "-inf",
    "0",    "-0",    "-1",    "150",         "100.0001",     "10001",      "-10000",
    "15.9", "30.1",  "9",     "-2147483649", "4294967296",   "2147483647", "",
    "\"\"", "1,5",   "0x10",  "1e-46",       "3.4028236E38", "abc",        "99999999999999999999",
    "261",  "6",     "8",     "255",         "99",           "153",        "1.0385",
    "60.5", "2.5",   "-0.5"};

// Splits the file on '\n', applies 1 to 6 random changes to single lines and joins it again. All
// randomness comes from rng, so one seed gives the same damaged files in the same order. A rebuilt
// line ends in '\r', as a line split from a file with CR LF ends does.
QByteArray damaged(const QByteArray& sound, std::mt19937& rng) {
    QList<QByteArray> lines = sound.split('\n');
    // Draws uniformly from 0..n-1; n must be at least 1, which callers keep by checking for an
    // empty list or line, or by passing a size plus 1.
    const auto pick = [&](qsizetype n) {
        return static_cast<qsizetype>(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng));
    };
    const int changes = std::uniform_int_distribution<int>(1, 6)(rng);
    // Stops early when removals leave no lines, since pick(0) would have an empty range.
    for (int c = 0; c < changes && !lines.isEmpty(); ++c) {
        const qsizetype at = pick(lines.size());
        QByteArray& line = lines[at];
        // Twelve choices with three of them for a new value, so a value swap is drawn three times
        // as often as any other change.
        switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
        case 0:
        case 1:
        case 2: { // another value
            const qsizetype eq = line.indexOf('=');
            // Keeps the key and '=' and replaces the rest with one of kValues, e.g. "Key=5" may
            // become "Key=nan\r"; lines without '=' stay as they are.
            if (eq >= 0) line = line.left(eq + 1) + kValues[pick(std::size(kValues))] + "\r";
            break;
        }
        case 3:
            lines.removeAt(at);
            break;
        case 4:
            // A copy is inserted before the line, giving a duplicate key or section.
            lines.insert(at, line);
            break;
        case 5: { // random bytes in the line
            for (int i = 0, n = 1 + int(pick(8)); i < n; ++i)
                line.insert(pick(line.size() + 1), char(pick(256)));
            break;
        }
        case 6: { // flipped bits
            // Flips one bit of one byte.
            if (!line.isEmpty()) line[pick(line.size())] ^= char(1 << pick(8));
            break;
        }
        case 7:
            // Every '=' becomes a space, so the line no longer reads as key and value.
            line.replace('=', ' ');
            break;
        case 8: { // a huge value
            const qsizetype eq = line.indexOf('=');
            if (eq >= 0)
                line = line.left(eq + 1) +
                       QByteArray(pick(2) ? 40000 : 2 * 1024 * 1024, "xA9 "[pick(4)]) + "\r";
            break;
        }
        case 9: { // a count far off
            const qsizetype eq = line.indexOf('=');
            // Only keys starting with "Number" get a count: pick(4000000) gives 0..3999999, so the
            // count runs from -100 to 3999899.
            if (eq >= 0 && line.startsWith("Number"))
                line = line.left(eq + 1) + QByteArray::number(qint64(pick(4000000)) - 100) + "\r";
            break;
        }
        case 10:
            // The first 0..length bytes of the line become a section header, e.g. 3 bytes of
            // "Key=5" give "[Key]\r".
            line = "[" + line.left(pick(line.size() + 1)) + "]\r";
            break;
        default: { // the file cut off here
            // Drops every line after the chosen one and cuts the chosen one at a random point,
            // possibly to nothing.
            lines = lines.mid(0, at + 1);
            lines.last() = lines.last().left(pick(lines.last().size() + 1));
            break;
        }
        }
    }
    return lines.join('\n');
}

// ------------------------------------------------------------ what may be stored

QStringList problems; // what one import holds that no dialog makes

// Only a child adds to problems; the parent never does, so each forked child starts with an empty
// list and its own import alone decides Imported or Outside.
void check(bool ok, const QString& what) {
    if (!ok) problems << what;
}

// True when v is finite and its size fits a float, e.g. 1E39 fails and 1E38 passes.
bool held(double v) {
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
}

// Counts UTF-16 characters of the QString against kMaxExchangeText.
void checkText(const QString& text, const char* what) {
    check(text.size() <= kMaxExchangeText,
          QStringLiteral("%1 of %2 characters").arg(what).arg(text.size()));
}

// A failed check adds a line to problems and checking goes on, so one import can report several
// values.
void checkAnalysis(const TSieve& s) {
    for (const QString* t :
         {&s.BoreholeNumber, &s.SampleNumber, &s.TestNumber, &s.Location, &s.Source, &s.Client,
          &s.CollectedBy, &s.UserDefined1, &s.TestedBy, &s.UserDefined})
        checkText(*t, "a text");
    // Each description line is held to the limit on its own, so a long description of short lines
    // passes.
    for (const QString& line : s.Description.split('\n'))
        checkText(line, "a description line");
    for (double v : {s.Northing, s.Easting, s.Depth, s.Length, s.TestDate, s.SplitSieve,
                     s.HydrometerWeightRetained})
        check(held(v), QStringLiteral("a number %1").arg(v));
    for (double w : {s.WetSampleWeight, s.DrySampleWeight, s.PanWeight, s.WeightAfterWash,
                     s.WashedPanWeight, s.OvenDriedWeight, s.AirDriedWeight,
                     s.HydrometerSampleWeight, s.HydrometerPanWeight, s.SpecificGravity})
        check(held(w) && w >= 0, QStringLiteral("a weight %1").arg(w));
    // SplitSieve may be 0 here, while every sieve size below must be above 0.
    check(s.SplitSieve >= 0 && s.SplitSieve <= kMaxImportedSize, "the split sieve");
    for (const TSieveSizeData& r : s.SieveRows) {
        check(r.SieveSize > 0 && r.SieveSize <= kMaxImportedSize,
              QStringLiteral("a sieve size %1").arg(r.SieveSize));
        check(held(r.WeightRetained) && r.WeightRetained >= 0, "a weight retained");
        check(held(r.CumulativeWeight) && r.CumulativeWeight >= 0, "a cumulative weight");
        checkText(r.SieveLabel, "a label");
    }
    // Any type from 153 up passes; the reading ranges below apply only to 151 and 152.
    const int32_t type = s.HydrometerType;
    check(type == 151 || type == 152 || type >= 153,
          QStringLiteral("the hydrometer type %1").arg(type));
    for (const THydrometer& h : s.HydrometerRows) {
        check(held(h.Time) && h.Time >= 0, QStringLiteral("a time %1").arg(h.Time));
        check(held(h.Reading), "a reading");
        // Readings are compared after narrowing to float, so a value that rounds onto a bound
        // counts as inside it.
        const float r = static_cast<float>(h.Reading);
        if (type == 151)
            check(r == 0 || (r >= 1.0f && r <= 1.038f),
                  QStringLiteral("a 151H reading %1").arg(h.Reading));
        if (type == 152)
            check(r >= 0.0f && r <= 60.0f, QStringLiteral("a 152H reading %1").arg(h.Reading));
        // 0 passes as well as 16..30.
        check(h.Temperature == 0 || (h.Temperature >= 16 && h.Temperature <= 30),
              QStringLiteral("a temperature %1").arg(h.Temperature));
    }
    for (const TSieveResults& p : s.Results[0]) {
        // The float cast catches a positive size that single precision holds as 0, e.g. 1e-46
        // passes the first test and fails this one.
        check(p.Size > 0 && p.Size <= kMaxImportedSize && static_cast<float>(p.Size) > 0,
              QStringLiteral("a result size %1").arg(p.Size));
        check(p.PercentPassing >= 0 && p.PercentPassing <= 100,
              QStringLiteral("a percent %1").arg(p.PercentPassing));
    }
}

void checkTemplate(const TTemplate& t, const TEnvelope& e) {
    for (const QString* text : {&t.Name, &t.XTitle, &t.LeftTitle, &t.RightTitle, &t.SieveSizeTitle,
                                &t.SpecId, &t.SpecName})
        checkText(*text, "a text");
    for (int i = 0; i < kMaxColumns; ++i) {
        checkText(t.ColumnContents[i], "a column");
        checkText(t.ColumnTitles[i], "a column title");
    }
    for (const QString& cell : t.HeaderContent)
        checkText(cell, "a header cell");
    check(t.LayoutSelection >= 1 && t.LayoutSelection <= 3, "the layout");
    check(t.HeaderSelection >= 1 && t.HeaderSelection <= 4, "the header");
    check(t.Classification >= 0 && t.Classification <= 8, "the classification");
    check(t.TitleJustify >= 0 && t.TitleJustify <= 2, "the justification");
    check(t.SpecShadeStyle >= 0 && t.SpecShadeStyle <= 2, "the shade style");
    for (int32_t p : {t.GraphHeight, t.LegendHeight, t.HeaderHeight, t.HeaderRow[0], t.HeaderRow[1],
                      t.HeaderRow[2], t.HeaderColumn[0], t.HeaderColumn[1], t.HeaderColumn[2]})
        check(p >= 0 && p <= 100, QStringLiteral("a percentage %1").arg(p));
    // Only the first ColumnCount widths are checked.
    for (int i = 0; i < t.ColumnCount(); ++i)
        check(t.ColumnPercentage[i] >= 0 && t.ColumnPercentage[i] <= 100, "a column width");
    // The x axis must start above 0; the y axis may start at or below 0.
    check(std::isfinite(t.MinX) && std::isfinite(t.MaxX) && t.MinX > 0 && t.MinX < t.MaxX,
          QStringLiteral("the x axis %1 to %2").arg(t.MinX).arg(t.MaxX));
    check(std::isfinite(t.MinY) && std::isfinite(t.MaxY) && t.MinY < t.MaxY,
          QStringLiteral("the y axis %1 to %2").arg(t.MinY).arg(t.MaxY));
    // Codes are read as bytes here, so a file value outside 0..255 may have wrapped into range;
    // checkCodesNoted tests the file's own text for that.
    const auto pen = [](uint8_t code) { return code <= psNoneCode; };
    const auto point = [](uint8_t code) { return code <= ptDiamond; };
    for (const uint8_t code : {t.LegendPenStyle, t.HeaderPenStyle, t.ClassLineStyle,
                               t.InteriorLineStyle, t.XStyle, t.YStyle, t.SpecLineStyle})
        check(pen(code), QStringLiteral("a pen style %1").arg(code));
    for (int c = 0; c < kCurves; ++c) {
        check(pen(t.PtLineStyle[c]) && pen(t.LabelFrameStyle[c]),
              QStringLiteral("a pen style of curve %1").arg(c + 1));
        check(point(t.PtType[c]), QStringLiteral("a point type %1").arg(t.PtType[c]));
    }
    check(point(t.SpecPtType), QStringLiteral("a point type %1").arg(t.SpecPtType));
    // Lower and Upper must match in size, and that size must equal nSpecPts.
    check(e.Lower.size() == e.Upper.size() && t.nSpecPts == e.Lower.size(), "the envelope count");
    for (const auto* points : {&e.Lower, &e.Upper})
        for (const TEnvelopePoint& p : *points)
            check(p.Size > 0 && p.Size <= kMaxImportedSize && p.Percent >= 0 && p.Percent <= 100,
                  QStringLiteral("an envelope point %1 %2").arg(p.Size).arg(p.Percent));
}

// A pen style or point type outside the dialogs' choices in the file (which a
// byte could wrap into range) is named by a note of the import.
void checkCodesNoted(const QString& path, const QStringList& notes) {
    // Each entry names a file key and the highest code accepted for it: 5 for pen and line styles,
    // 7 for point types.
    struct Code {
        QString section, key;
        int highest;
    };
    QList<Code> codes = {{"Legend", "Pen Style", 5},
                         {"Header", "Pen Style", 5},
                         {"Classification", "Line Style", 5},
                         {"Interior", "Line Style", 5},
                         {"Axes", "X Style", 5},
                         {"Axes", "Y Style", 5},
                         {"Specifications", "Point Type", 7},
                         {"Specifications", "Line Style", 5}};
    // Three keys for each of the kCurves curves, numbered from 1.
    for (int i = 1; i <= kCurves; ++i)
        codes << Code{"Series", QStringLiteral("Point Type %1").arg(i), 7}
              << Code{"Series", QStringLiteral("Point Line Style %1").arg(i), 5}
              << Code{"Series", QStringLiteral("Label Frame Style %1").arg(i), 5};
    // Reads the damaged file again, apart from the import, to see the raw text of each code.
    const TIniFile ini(path);
    for (const Code& c : codes) {
        const QString raw = ini.ReadString(c.section, c.key, QString());
        // Skips a missing or empty value and one that toIntDef turns into different results with
        // defaults 0 and 1, i.e. one it fell back on: "abc" gives 0 and 1, skipped; "261" gives
        // 261 both times, checked.
        if (raw.isEmpty() || numtext::toIntDef(raw, 0) != numtext::toIntDef(raw, 1)) continue;
        const int value = numtext::toIntDef(raw, 0);
        if (value >= 0 && value <= c.highest) continue;
        // A matching note must begin with the section, ': "', the key and '=', e.g. Axes: "X
        // Style=.
        const QString named = c.section + QStringLiteral(": \"") + c.key + '=';
        check(std::any_of(notes.cbegin(), notes.cend(),
                          [&](const QString& n) { return n.startsWith(named); }),
              QStringLiteral("%1=%2 unnoted").arg(c.key, raw));
    }
}

// ------------------------------------------------------------ one import per child

enum Outcome { Imported = 0, Refused = 2, Outside = 3, Crashed = 4, Hung = 5 };

// Runs in the child and returns the exit code run reads. A platform::Exception is a refusal; any
// other exception leaves the child without a normal exit, which run counts as a crash. Values are
// checked only after a read that succeeded.
int importOne(const QString& path, bool sieve) {
    try {
        if (sieve) {
            TSieve s;
            ResetSieve(s);
            QString name;
            ReadSieveExchangeFile(s, name, path);
            checkAnalysis(s);
        } else {
            TTemplate t;
            ResetTemplate(t);
            TEnvelope e;
            const QStringList notes = ReadTemplateFile(t, e, path);
            checkTemplate(t, e);
            checkCodesNoted(path, notes);
        }
    } catch (const platform::Exception&) {
        return Refused;
    }
    if (problems.isEmpty()) return Imported;
    // All problems of this import go to stderr on one line after its path.
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(problems.join("; ")));
    return Outside;
}

Outcome run(const QString& path, bool sieve) {
    // Flushes stdio so output buffered in the parent is not written a second time by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    // _exit ends the child with importOne's code without running destructors or exit handlers of
    // the state it copied from the parent.
    if (child == 0) _exit(importOne(path, sieve));
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int status = 0;
        // WNOHANG polls without blocking, so the time limit can be checked between polls.
        if (waitpid(child, &status, WNOHANG) == child) {
            // Any other end (a signal, a sanitizer's report) is a crash.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (code == Imported || code == Refused || code == Outside)
                return static_cast<Outcome>(code);
            std::fprintf(stderr, "%s: crashed (status %d)\n", qPrintable(path), status);
            return Crashed;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kTimeLimitMs)) {
            // The blocking waitpid after SIGKILL reaps the child so none is left behind.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::fprintf(stderr, "%s: no answer within %d ms\n", qPrintable(path), kTimeLimitMs);
            return Hung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    // atoi gives 0 for an unreadable count, so no copies are made and the status is 0.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 20260421u;
    // scratch is removed when main returns; a folder given as third argument is created if needed
    // and keeps the two sound files.
    QTemporaryDir scratch;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : scratch.path();
    QDir().mkpath(folder);

    const QString soundSieve = QDir(folder).filePath("sound.sve");
    const QString soundTemplate = QDir(folder).filePath("sound.stm");
    // The sound files are written with the program's own writers, so damage starts from a file
    // those writers make.
    WriteSieveExchangeFile(soundAnalysis(), QStringLiteral("Default"), soundSieve, QString());
    TTemplate t;
    ResetTemplate(t);
    t.Name = QStringLiteral("Fuzz");
    t.ShowSpec = true;
    TEnvelope envelope;
    envelope.Lower = {{0.075, 0}, {2, 20}, {50, 90}};
    envelope.Upper = {{0.075, 10}, {2, 40}, {50, 100}};
    WriteTemplateFile(t, envelope, soundTemplate);

    // One generator serves both kinds: the sieve copies draw first, so the template copies depend
    // on count as well as on seed.
    std::mt19937 rng(seed);
    int failures = 0;
    for (const auto& [sound, sieve] : {std::pair{soundSieve, true}, {soundTemplate, false}}) {
        QFile in(sound);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // Indexed by Outcome, whose values run 0..5; index 1 stays 0.
        int counts[6] = {};
        for (int i = 0; i < count; ++i) {
            const QString path = QDir(folder).filePath(
                QStringLiteral("damaged-%1.%2").arg(i).arg(sieve ? "sve" : "stm"));
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(damaged(bytes, rng));
            out.close();
            // The copy is removed whatever the outcome; the same count and seed make it again.
            ++counts[run(path, sieve)];
            QFile::remove(path);
        }
        std::printf("%s: %d files: imported %d, refused %d, values outside stored %d, crashes %d, "
                    "hangs %d\n",
                    sieve ? ".sve" : ".stm", count, counts[Imported], counts[Refused],
                    counts[Outside], counts[Crashed], counts[Hung]);
        // Refusals are not failures; only values outside, crashes and hangs raise the exit status.
        failures += counts[Outside] + counts[Crashed] + counts[Hung];
    }
    return failures == 0 ? 0 : 1;
}
