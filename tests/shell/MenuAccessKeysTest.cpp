// Every menu item has an access letter of its own within its menu, so that
// Alt and a letter reach each one.
#include "tests/shell/CommandsFixture.h"

#include <QMenu>
#include <QMenuBar>

using namespace testing_support;

namespace {

// The access letter of a caption ("&&" is a plain ampersand), or a null
// character when it has none; `count` gives how many it marks.
QChar accessLetter(const QString& caption, int& count) {
    QChar letter;
    count = 0;
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        ++count;
        if (letter.isNull()) letter = caption[i + 1].toLower();
    }
    return letter;
}

// Checks the items of one menu (and of the menus inside it).
void checkMenu(const QString& path, const QList<QAction*>& actions) {
    QHash<QChar, QString> taken;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString item = path + " > " + a->text();
        int count = 0;
        const QChar letter = accessLetter(a->text(), count);
        EXPECT_EQ(count, 1) << item.toStdString();
        if (!letter.isNull()) {
            EXPECT_FALSE(taken.contains(letter))
                << item.toStdString() << " shares its letter with " << taken[letter].toStdString();
            taken.insert(letter, a->text());
        }
        if (QMenu* sub = a->menu()) checkMenu(item, sub->actions());
    }
}

class MenuAccessKeys : public CommandsTest {};

TEST_F(MenuAccessKeys, EveryItemHasALetterOfItsOwnInItsMenu) {
    int marks = 0;
    EXPECT_EQ(accessLetter("Sa&ve && Close", marks), QChar('v'));
    EXPECT_EQ(marks, 1);
    openProject();
    TSieveForm* analysis = analysisWindow(sampleAnalysis("BH1", "S2", "T3"));
    analysis->setWindowTitle("R&D 1"); // an ampersand of a caption is no access key
    answerTemplateName("Wall");
    main->NewTemBtnClick();
    TSieveForm* templateWindow = main->ActiveGraphWindow();
    ASSERT_NE(templateWindow, nullptr);
    emit main->WindowMenu->aboutToShow(); // fills the list of windows

    // The menu bar with a template window's Edit menu merged into it.
    checkMenu("menu bar", main->menuBar()->actions());
    checkMenu("pop-up", main->ChartPopupMenu->actions());
    for (TSieveForm* w : {analysis, templateWindow}) {
        checkMenu(w->windowTitle() + " Edit", w->WindowMenu()->actions());
        checkMenu(w->windowTitle() + " pop-up", w->PopupMenu()->actions());
    }
    // The analysis window's Edit menu in the menu bar.
    main->MdiArea->setActiveSubWindow(analysis);
    checkMenu("menu bar", main->menuBar()->actions());
}

} // namespace
