#include "graphs/DialogParts.h"

#include "platform/Colors.h"
#include "widgets/Dialogs.h"
#include "widgets/Panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace dialogparts {

QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {ok, cancel, help})
        if (b) row->addWidget(b);
    if (ok) ok->setDefault(true);
    return row;
}

QLayout* sliderWithEnds(QSlider* slider, const char* low, const char* high) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(low)));
    row->addWidget(slider, 1);
    row->addWidget(new QLabel(QString::fromLatin1(high)));
    return row;
}

TPanel* colorSwatch(QWidget* parent) {
    auto* swatch = new TPanel(QString(), parent);
    swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    swatch->setMinimumSize(40, 24);
    return swatch;
}

void editSwatchColor(TPanel* swatch) {
    QColor color = colorToQColor(colorToRgb(swatch->Color()));
    if (dlg::chooseColor(color)) swatch->SetColor(colorFromQColor(color));
}

} // namespace dialogparts
