/*
 * Builds a modal dialog that embeds Qt's font chooser as a plain child widget and puts a combo box
 * of the sixteen named colours below it, each entry holding its QColor as item data. Callers set
 * the starting font and colour, run the dialog, then read CurrentFont and CurrentColor. The font
 * comes straight from the embedded chooser, and the colour from the data of the selected entry.
 * SetCurrentColor keeps at most one extra "Custom" entry at the top, so a starting colour outside
 * the table comes back unchanged when the user leaves it.
 */
#include "widgets/FontColorDialog.h"

#include "platform/Colors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Pairs a display name with a colour constant; the order of the table is the order of the combo
// entries.
struct NamedColor {
    const char* name;
    TColor color;
};

const NamedColor kColors[] = {
    {"Black", clBlack},   {"Maroon", clMaroon},   {"Green", clGreen}, {"Olive", clOlive},
    {"Navy", clNavy},     {"Purple", clPurple},   {"Teal", clTeal},   {"Gray", clGray},
    {"Silver", clSilver}, {"Red", clRed},         {"Lime", clLime},   {"Yellow", clYellow},
    {"Blue", clBlue},     {"Fuchsia", clFuchsia}, {"Aqua", clAqua},   {"White", clWhite},
};

// A 24x12 icon filled with the colour and outlined in gray along its edge, so light colours such
// as White stay visible in the list.
QIcon swatch(const QColor& color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 23, 11);
    return QIcon(pixmap);
}

} // namespace

TFontColorDialog::TFontColorDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font"));
    FontChooser = new QFontDialog(this);
    // NoButtons drops the chooser's own OK and Cancel so that the dialog's button box is the only
    // one. Only the non-native chooser is a widget that can be embedded.
    FontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget turns the chooser from a window into an ordinary child that the layout can hold.
    FontChooser->setWindowFlags(Qt::Widget);
    FontChooser->setSizeGripEnabled(false);

    ColorCombo = new QComboBox(this);
    for (const NamedColor& c : kColors)
        ColorCombo->addItem(swatch(colorToQColor(c.color)), QString::fromLatin1(c.name),
                            colorToQColor(c.color));

    auto* colorRow = new QFormLayout;
    colorRow->addRow(QStringLiteral("&Color:"), ColorCombo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FontChooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    // All entries exist by now; Black is in the table, so no Custom entry is added.
    SetCurrentColor(Qt::black);
}

void TFontColorDialog::SetCurrentFont(const QFont& font) {
    // The chooser lists point sizes; a font sized in pixels is offered at the
    // same size in points of the 96-dpi logical screen.
    QFont start = font;
    // Example: a font of 16 pixels starts at 16 * 72 / 96 = 12 points.
    if (font.pixelSize() > 0) start.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    FontChooser->setCurrentFont(start);
}

QFont TFontColorDialog::CurrentFont() const {
    return FontChooser->currentFont();
}

void TFontColorDialog::SetCurrentColor(const QColor& color) {
    // Taking rgb() gives an opaque colour, so findData can match it against the opaque table
    // entries.
    const QColor rgb = QColor(color.rgb());
    // Only the basic colours are offered; another starting colour is kept as
    // an extra first entry so that an unchanged choice gives it back.
    if (ColorCombo->count() > int(std::size(kColors))) ColorCombo->removeItem(0);
    int index = ColorCombo->findData(rgb);
    // findData gives -1 when no entry matches; the colour then becomes the selected Custom entry
    // at the top.
    if (index < 0) {
        ColorCombo->insertItem(0, swatch(rgb), QStringLiteral("Custom"), rgb);
        index = 0;
    }
    ColorCombo->setCurrentIndex(index);
}

QColor TFontColorDialog::CurrentColor() const {
    // Every entry stores a QColor as its data, so the selected entry converts straight back.
    return ColorCombo->currentData().value<QColor>();
}
