#include "graphs/SieveForm.h"
#include "shell/MainForm.h"

#include <QMdiArea>
#include <QMenuBar>
#include <gtest/gtest.h>

TEST(Start, MainWindowFrameWithMenus) {
    TMainForm form;
    EXPECT_EQ(MainForm, &form);
    EXPECT_EQ(form.windowTitle(), "Velastra");
    ASSERT_NE(form.MdiArea, nullptr);
    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&View", "&Window", "&Help"}));
    EXPECT_EQ(TMainForm::ControlTag(form.CloseSieveBtn), 2);
    EXPECT_EQ(TMainForm::ControlTag(form.NewSieveBtn), 1);
}
