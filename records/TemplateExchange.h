#pragma once

#include <QString>

class TIniFile;
class TSieveForm;
struct TTemplateFont;

// The template exchange file: one graph template and its envelope points as an
// INI text file (".stm" for users, ".tmp" for undo snapshots).

// Writes the window's template and envelope (Series6, Series7). Keys of an
// earlier file that this write does not cover stay in the file. A file that
// cannot be written raises platform::Exception.
void WriteTemplateFile(TSieveForm* form, const QString& path);

// Reads a file into the window's template and envelope series; a missing key
// or a value that does not convert takes its default, a missing file gives
// every default and the path as the template's name. Neither draws nor
// touches Saved.
void ReadTemplateFile(TSieveForm* form, const QString& path);

// The five keys of one font ("<prefix> Font Name", "Font Size", "Font Style",
// "Font Italic", "Font Color") in a section.
void WriteFontEntry(TIniFile& ini, const QString& section, const QString& prefix,
                    const TTemplateFont& font);
void ReadFontEntry(const TIniFile& ini, const QString& section, const QString& prefix,
                   TTemplateFont& font);
