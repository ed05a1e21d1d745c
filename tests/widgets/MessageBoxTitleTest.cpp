// A message box is wide enough for its whole title beside the window frame's
// icon and buttons: a window manager shortens a title that does not fit
// ("Delete Project?" read "Delete... oject?" over a one-letter project name).
#include "tests/TestSupport.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxTitle, TheBoxIsWideEnoughForItsTitle) {
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {{"Delete Project?", "ProjectName: A"},
                 {"Error - Database Does Not Exist", "Unable to delete."},
                 {"Delete Ostrimo Project?", "Delete?"}};
    // The real box, shown and closed again at once from its own event loop.
    dlg::setAnswerer(nullptr);
    for (const auto& c : cases) {
        int width = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                box->done(QMessageBox::No);
            }
        });
        dlg::messageBox(QString::fromLatin1(c.text), QString::fromLatin1(c.caption),
                        dlg::Yes | dlg::No, dlg::Icon::Warning);
        // Title bars draw their titles bold; the frame's icon and its three
        // buttons take about eight lines' height beside it.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        EXPECT_GE(width,
                  metrics.horizontalAdvance(QString::fromLatin1(c.caption)) + 8 * metrics.height())
            << c.caption;
    }
    dlg::setAnswerer(&testing_support::answers());
}
