#include "platform/Colors.h"

#include <array>

namespace {

constexpr TColor rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// The standard Windows colour scheme, by system colour index (25 is unused).
constexpr std::array<TColor, 31> SystemColors = {
    rgb(200, 200, 200), // scroll bar
    rgb(0, 0, 0),       // desktop
    rgb(153, 180, 209), // active caption
    rgb(191, 205, 219), // inactive caption
    rgb(240, 240, 240), // menu
    rgb(255, 255, 255), // window
    rgb(100, 100, 100), // window frame
    rgb(0, 0, 0),       // menu text
    rgb(0, 0, 0),       // window text
    rgb(0, 0, 0),       // caption text
    rgb(180, 180, 180), // active border
    rgb(244, 247, 252), // inactive border
    rgb(171, 171, 171), // application work space
    rgb(51, 153, 255),  // highlight
    rgb(255, 255, 255), // highlight text
    rgb(240, 240, 240), // button face
    rgb(160, 160, 160), // button shadow
    rgb(109, 109, 109), // grey text
    rgb(0, 0, 0),       // button text
    rgb(67, 78, 84),    // inactive caption text
    rgb(255, 255, 255), // button highlight
    rgb(105, 105, 105), // 3D dark shadow
    rgb(227, 227, 227), // 3D light
    rgb(0, 0, 0),       // tooltip text
    rgb(255, 255, 225), // tooltip background
    rgb(0, 0, 0),       // (unused)
    rgb(0, 102, 204),   // hot-tracked item
    rgb(185, 209, 234), // gradient of the active caption
    rgb(215, 228, 242), // gradient of the inactive caption
    rgb(51, 153, 255),  // menu highlight
    rgb(240, 240, 240), // menu bar
};

// The system colour index of a value, or -1 when it names none.
int systemIndex(TColor color) {
    const uint32_t u = color;
    switch (u >> 24) {
    case 0x80:
        return static_cast<int>(u & 0x00FFFFFFu);
    case 0xFF:
        return static_cast<int>(~u);
    default:
        return -1;
    }
}

} // namespace

bool isSystemColor(TColor color) {
    return systemIndex(color) >= 0;
}

TColor colorToRgb(TColor color) {
    if (color == clNone) return clNone;
    const int index = systemIndex(color);
    if (index >= 0)
        return index < static_cast<int>(SystemColors.size()) ? SystemColors[index] : clBlack;
    return color & 0x00FFFFFF;
}

QColor colorToQColor(TColor color) {
    if (color == clNone) return QColor(0, 0, 0, 0);
    const TColor c = colorToRgb(color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor colorFromQColor(const QColor& color) {
    if (!color.isValid() || color.alpha() == 0) return clNone;
    const QColor c = color.toRgb();
    return rgb(c.red(), c.green(), c.blue());
}
