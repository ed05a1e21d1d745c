#pragma once

#include <QString>
#include <cstdint>

// A Windows logical-font description as templates store it. Heights follow the
// Windows rule: negative is the character height (the cell minus internal
// leading), positive the cell height, both in logical pixels at 96 dpi.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName; // at most MaxFaceNameLength characters

    static constexpr int MaxFaceNameLength = 31;

    // Stores a face name, keeping at most MaxFaceNameLength characters.
    void setFaceName(const QString& name) { lfFaceName = name.left(MaxFaceNameLength); }

    bool operator==(const TLogFont&) const = default;
};
