#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TIniFile;

// What the two exchange files (sieve ".sve", template ".stm") and the undo
// snapshots written in their formats share: the check that a file is text at
// all, the quoting of texts, the numbered rows of a section, and the note of
// what a damaged file lost.

// Throws platform::EInOutError when the path is no file that opens, and
// platform::Exception with `refusal` when its bytes are not text of an INI
// file: empty, NUL bytes, a UTF-16 or UTF-32 byte-order mark, or control
// characters other than tab, line ends, form feed and the end-of-file mark.
void CheckExchangeText(const QString& path, const QString& refusal);

// A text as it must be written to come back unchanged: one that starts or
// ends with a blank, or that is enclosed in quotes, gets one more pair of
// double quotes, which INI readers remove.
QString ProtectExchangeText(const QString& text);

// Writes a text so that it reads back as it was. A text with control
// characters (a tab, a line break, BEL, ESC, NUL...) is written with blanks in
// their place under its key, which every reader of the format can read, and
// whole, with the control characters and "%" as "%" and two hex digits, under
// the key followed by " Escaped"; any other text is written as it always was
// (and a stale escaped key of an earlier write is removed).
void WriteExchangeText(TIniFile& ini, const QString& section, const QString& key,
                       const QString& text);
// Reads a text written by WriteExchangeText(); `def` when the key is missing.
// The escaped form is taken only while the plain value still matches it, so
// a hand edit of the plain value wins.
QString ReadExchangeText(const TIniFile& ini, const QString& section, const QString& key,
                         const QString& def = {});

// The most characters a text of an exchange file may hold: what the
// program's one-line edits hold. A longer text is none the program made.
inline constexpr int kMaxExchangeText = 32767;

// The numbers of the rows of a section to read: those from 1 to the count
// under `countKey` that have at least one key "<stem> <n>" in the file, in
// order. A file that declares more rows than it holds, or whose count is
// missing or not a whole number of zero or more, adds a line to `notes`
// saying what was read; rows beyond the count (left by an earlier, longer
// export) are passed over without a note.
QList<int> NumberedRows(const TIniFile& ini, const QString& section, const QString& countKey,
                        const QStringList& stems, QStringList& notes);

// The one message an import shows for a damaged file: the file and what of
// it was skipped or taken as a default.
QString DamagedFileMessage(const QString& path, const QStringList& notes);
