#pragma once

#include <QString>
#include <QStringList>

class TIniFile;
struct TEnvelope;
struct TTemplate;
struct TTemplateFont;

// The template exchange file: one graph template and its envelope points as an
// INI text file (".stm" for users, ".tmp" for undo snapshots). The title
// justification of the classification band is kept under "Title
// Justification" in [Classification]. Texts that start or end with a blank,
// or that are enclosed in quotes, are written inside one more pair of double
// quotes, which INI readers remove.

// Writes a template and its envelope. Keys of an earlier file that this write
// does not cover stay in the file. A file that cannot be written raises
// platform::Exception.
void WriteTemplateFile(const TTemplate& t, const TEnvelope& envelope, const QString& path);
// The same into an INI file in memory (or one the caller writes).
void WriteTemplateExchange(TIniFile& ini, const TTemplate& t, const TEnvelope& envelope);

// Reads a file into a template and an envelope; a missing key or a value that
// does not convert takes its default, and a file without the title
// justification leaves the template's. Numbers are brought within what the
// drawing handles (ClampTemplateValues).
//
// Refused with platform::Exception, template and envelope left unchanged: a
// file that is
// not text (empty, binary, UTF-16) or that has none of the template sections
// (another kind of exchange file). A file that cannot be opened throws
// platform::EInOutError.
//
// Gives what a damaged file lost (envelope points it declares but does not
// hold, values that do not convert, texts longer than a field holds) and, for
// an import, each value no dialog could have made that was left out or
// brought into range (LimitImportedTemplate), one line each; empty for a
// sound file.
enum class TTemplateFileUse { Import, UndoSnapshot };
QStringList ReadTemplateFile(TTemplate& t, TEnvelope& envelope, const QString& path,
                             TTemplateFileUse use = TTemplateFileUse::Import);

// What a page holds of a template that the exchange file leaves out, for the
// undo snapshots, in a section of their own that the exchange reader passes
// over: every member of each font (its height with its sign), the header
// bitmap, the envelope's position and line width. The reader leaves each
// member the section does not give as it is.
void WriteTemplateUndoExtras(TIniFile& ini, const QString& section, const TTemplate& t);
void ReadTemplateUndoExtras(const TIniFile& ini, const QString& section, TTemplate& t);

// The five keys of one font ("<prefix> Font Name", "Font Size", "Font Style",
// "Font Italic", "Font Color") in a section.
void WriteFontEntry(TIniFile& ini, const QString& section, const QString& prefix,
                    const TTemplateFont& font);
void ReadFontEntry(const TIniFile& ini, const QString& section, const QString& prefix,
                   TTemplateFont& font);
