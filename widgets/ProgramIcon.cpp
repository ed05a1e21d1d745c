#include "widgets/ProgramIcon.h"

static void initIconResources() {
    Q_INIT_RESOURCE(velastra);
}

QIcon ProgramIcon() {
    // One icon for all: each window that shows it then shares its pictures.
    // Never destroyed, as it would be after the application. The pictures
    // are drawn from the SVG at build time, at the sizes window systems ask
    // for, so that showing a window draws no SVG.
    static const QIcon* icon = [] {
        initIconResources();
        auto* made = new QIcon;
        for (int px : {16, 24, 32, 48, 64, 128})
            made->addFile(QStringLiteral(":/rendered/velastra-%1.png").arg(px), QSize(px, px));
        if (made->availableSizes().isEmpty()) *made = QIcon(QStringLiteral(":/icons/velastra.svg"));
        return made;
    }();
    return *icon;
}
