// Zoom, picture export, printing, help, the maker's links and the About box.
#include "platform/Chart.h"
#include "platform/Desktop.h"
#include "shell/AboutBox.h"
#include "shell/ProgramResources.h"
#include "tests/shell/CommandsFixture.h"
#include "tests/graphs/WindowState.h"
#include "widgets/ChartView.h"
#include "widgets/Help.h"
#include "widgets/HelpViewer.h"
#include "widgets/Printing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

using namespace testing_support;

namespace {

class WindowCommands : public CommandsTest {
protected:
    // The sample analysis window each test starts with; it stays null until SetUp runs.
    TSieveForm* window = nullptr;

    // Opens the project, opens the sample analysis in a window and maximises it, so every test has
    // an active graph window.
    void SetUp() override {
        CommandsTest::SetUp();
        openProject();
        window = analysisWindow(sampleAnalysis());
        window->showMaximized();
    }

    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so the size and signature checks fail
        // instead of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WindowCommands, PictureExportsWriteTheChartInTheirFormat) {
    const QString dir = freshDir("pictures");
    struct Case {
        void (TMainForm::*command)();
        QString file;
        QByteArray magic;
        QString caption;
        QString suggested;
    };
    // The bitmap command writes a .bmp or a .png depending on the path chosen. The suggested name
    // comes from the analysis (sample S2, test T3) and keeps its default extension either way.
    const Case cases[] = {
        {&TMainForm::ExportBitmapMenuItemClick, "graph.bmp", "BM", "Export Bitmap",
         "Sample S2 Test T3.bmp"},
        {&TMainForm::ExportBitmapMenuItemClick, "graph.png", "\x89PNG", "Export Bitmap",
         "Sample S2 Test T3.bmp"},
        {&TMainForm::ExportMetafileMenuItemClick, "graph.svg", "<?xml", "Export Metafile",
         "Sample S2 Test T3.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        answers().clear();
        const QString path = QDir(dir).filePath(c.file);
        answers().fileAnswers.push_back(path);
        (main.get()->*c.command)();
        ASSERT_EQ(answers().files.size(), 1u);
        EXPECT_EQ(answers().files[0].caption, c.caption);
        EXPECT_EQ(answers().files[0].directory, main->Workspace->DefaultDir);
        EXPECT_EQ(answers().files[0].fileName, c.suggested);
        const QByteArray bytes = fileBytes(path);
        // More than 1000 bytes rules out a file that is empty or holds only a header.
        EXPECT_GT(bytes.size(), 1000);
        EXPECT_TRUE(bytes.startsWith(c.magic));
    }
    // A picture as large as the chart.
    QImage bmp(QDir(dir).filePath("graph.bmp"));
    // The bitmap has the same size as the chart.
    EXPECT_EQ(bmp.size(), window->Graph1->Size());
    // After the loop, files[0] is the last case's request, the metafile export, because answers
    // are cleared on each pass.
    EXPECT_EQ(answers().files[0].filter, "Metafiles (*.svg)");

    // Cancelled dialogs write nothing.
    answers().clear();
    main->ExportBitmapMenuItemClick();
    main->ExportMetafileMenuItemClick();
    // Both dialogs are cancelled, so only the three files written above are in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 3);
}

TEST_F(WindowCommands, ClipboardGetsTheChartAndTheUserIsTold) {
    // The clipboard is cleared first, so the image checked below can only come from the export.
    QApplication::clipboard()->clear();
    main->ExportClipboardMenuItemClick();
    EXPECT_EQ(QApplication::clipboard()->image().size(), window->Graph1->Size());
    ASSERT_EQ(answers().messages.size(), 1u);
    EXPECT_EQ(answers().messages[0].text, "Sieve has been copied to the clipboard.");
    EXPECT_EQ(answers().messages[0].caption, "Success");
    EXPECT_EQ(answers().messages[0].icon, dlg::Icon::Information);
}

TEST_F(WindowCommands, ZoomCommandsSetOneModeWithItsCursorAndFullScreenUnzooms) {
    main->ZoomInMenuItemClick();
    EXPECT_TRUE(window->ZoomInMode);
    EXPECT_FALSE(window->ZoomOutMode);
    // Zoom In sets a custom bitmap cursor on the graph view.
    EXPECT_EQ(window->GraphView->cursor().shape(), Qt::BitmapCursor);
    // Zoom Out after Zoom In: the next click zooms out, as the cursor shows.
    main->SieveZoomOutBtn->trigger();
    EXPECT_FALSE(window->ZoomInMode);
    EXPECT_TRUE(window->ZoomOutMode);
    // The template toolbar's Zoom In also switches this analysis window back to zoom-in mode.
    main->TemZoomInBtnClick();
    EXPECT_TRUE(window->ZoomInMode);

    // Zooming to a rectangle puts the chart into its zoomed state, so Unzoom has something to
    // undo.
    window->Graph1->ZoomRect(TRect(100, 100, 300, 300));
    ASSERT_TRUE(window->Graph1->Zoomed());
    main->UnzoomMenuItemClick();
    EXPECT_FALSE(window->Graph1->Zoomed());
    // Unzooming puts the bottom axis back to its minimum of 0.001.
    EXPECT_EQ(window->Graph1->BottomAxis().Minimum(), 0.001);
    // The mode stays; the cursor is the default again.
    EXPECT_TRUE(window->ZoomInMode);
    EXPECT_FALSE(window->GraphView->testAttribute(Qt::WA_SetCursor));
}

TEST_F(WindowCommands, CommandsOnTheActiveWindowDoNothingWithoutOne) {
    // With the only window destroyed there is no active window, and each command below has to
    // return without a message, file request or modal form.
    main->DestroyGraphWindow(window);
    for (auto command :
         {&TMainForm::ZoomInMenuItemClick, &TMainForm::ZoomOutMenuItemClick,
          &TMainForm::UnzoomMenuItemClick, &TMainForm::ExportClipboardMenuItemClick,
          &TMainForm::ExportBitmapMenuItemClick, &TMainForm::ExportMetafileMenuItemClick,
          &TMainForm::ExportFileMenuItemClick, &TMainForm::PrintTemBtnClick,
          &TMainForm::FilePrintItemClick, &TMainForm::SaveSieveAnalysisMenuItemClick,
          &TMainForm::SaveTemBtnClick, &TMainForm::SaveAsTemBtnClick,
          &TMainForm::ChangeTemplateBtnClick, &TMainForm::CloseSieveAnalysisMenuItemClick})
        (main.get()->*command)();
    EXPECT_TRUE(answers().messages.empty());
    EXPECT_TRUE(answers().files.empty());
    EXPECT_TRUE(answers().modalForms.empty());
}

// With no printer present, printing asks for a PDF file; the suggested name comes from the
// analysis.
TEST_F(WindowCommands, PrintWritesAPdfPageWhereNoPrinterExists) {
    const QString path = QDir(freshDir("print")).filePath("page.pdf");
    answers().fileAnswers.push_back(path);
    main->PrintSieveBtn->trigger();
    ASSERT_EQ(answers().files.size(), 1u);
    EXPECT_EQ(answers().files[0].fileName, "Sample S2 Test T3.pdf");
    const QByteArray pdf = fileBytes(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Page objects are counted with each kind of whitespace that can follow them; "/Type /Pages"
    // does not match because an 's' follows. Exactly one page is expected.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              1);
    EXPECT_TRUE(answers().messages.empty());

    // Cancelled: nothing printed.
    answers().clear();
    // The file is removed and no answer is queued, so the cancelled print must not create it
    // again.
    QFile::remove(path);
    main->FilePrintItemClick();
    EXPECT_FALSE(QFile::exists(path));

    // Print Setup sets up the program's printer and prints nothing: its
    // dialog has no Print button and no output file to ask about.
    answers().clear();
    QPrinter* chosen = nullptr;
    QStringList buttons;
    QString caption;
    // Records the dialog's caption and the text of its visible buttons with '&' mnemonics removed,
    // and takes the printer from either kind of dialog before accepting it.
    answers().modalAnswers.push_back([&](QDialog& d) {
        caption = d.windowTitle();
        for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&d)) buttons << b->text().remove(QLatin1Char('&'));
        if (auto* setup = qobject_cast<QPageSetupDialog*>(&d)) chosen = setup->printer();
        if (auto* print = qobject_cast<QPrintDialog*>(&d)) chosen = print->printer();
        return int(QDialog::Accepted);
    });
    main->FilePrintSetup();
    // The setup dialog works on the program's shared printer object, not on a copy.
    EXPECT_EQ(chosen, &printing::printer());
    EXPECT_EQ(caption, "Print Setup");
    EXPECT_TRUE(buttons.contains("OK")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Print")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(answers().messages.empty());
}

TEST_F(WindowCommands, HelpCommandsOpenTheirPages) {
    main->HelpContents();
    THelpViewer* help = HelpViewer();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), "index.html");
    EXPECT_TRUE(help->Browser->toPlainText().contains("Contents"));
    main->HelpSearch();
    EXPECT_EQ(help->CurrentPage(), "topics.html");
    main->HelpHowToUse();
    EXPECT_EQ(help->CurrentPage(), "using-help.html");
    // Context 233 leads to the preferences page.
    ShowHelpContext(233);
    EXPECT_EQ(help->CurrentPage(), "preferences.html");
    // A context with no page falls back to the contents page.
    ShowHelpContext(12345);
    EXPECT_EQ(help->CurrentPage(), "index.html");
    main->HelpBtn->trigger();
    EXPECT_EQ(help->CurrentPage(), "index.html");
    EXPECT_TRUE(answers().messages.empty());
    help->close();
}

// Help asked for from a modal dialog (the Help button of Preferences) comes
// above the dialog and takes the input; from the main window it is an
// ordinary window beside it.
TEST_F(WindowCommands, HelpFromAModalDialogComesAboveItAndTakesTheInput) {
    // An application-modal dialog stands in for Preferences and is made the active modal widget.
    QDialog dialog(main.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ShowHelpContext(233);
    THelpViewer* help = HelpViewer();
    EXPECT_TRUE(help->isVisible());
    // The help viewer becomes the active modal widget itself, so the dialog does not block it.
    EXPECT_EQ(QApplication::activeModalWidget(), help); // not blocked by the dialog
    // Events are processed so that window activation takes effect before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), help);
    help->ContentsBtn->click(); // paging within the help keeps it above the dialog
    EXPECT_EQ(QApplication::activeModalWidget(), help);
    help->close();
    // Closing the help hands modality back to the dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    dialog.close();

    // The same viewer object is reused after closing; opened from the main window, it is
    // non-modal.
    main->HelpContents();
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    help->close();
}

TEST(HelpPages, EveryLinkAndContextLeadsToAPageAndAnchorThatExist) {
    // Every page under :/help is read into a map from file name to text.
    InitResources();
    const QDir pages(":/help");
    ASSERT_GT(pages.entryList().size(), 5);
    QMap<QString, QString> text;
    for (const QString& name : pages.entryList()) {
        QFile f(pages.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        text[name] = QString::fromUtf8(f.readAll());
    }
    // Splits a target at '#'. The page part must be a loaded page, and an anchor, if there is one,
    // must appear as id="anchor" in that page; for example "preferences.html#x" needs id="x" in
    // preferences.html. Any href that does not name a loaded page, including an outside address,
    // fails.
    auto exists = [&](const QString& target) {
        const QString page = target.section('#', 0, 0);
        const QString anchor = target.section('#', 1);
        if (!text.contains(page)) return false;
        return anchor.isEmpty() || text[page].contains("id=\"" + anchor + "\"");
    };
    const QRegularExpression href("href=\"([^\"]+)\"");
    for (auto it = text.begin(); it != text.end(); ++it)
        for (const auto& m : href.globalMatch(it.value()))
            EXPECT_TRUE(exists(m.captured(1)))
                << it.key().toStdString() << " -> " << m.captured(1).toStdString();
    // Each listed help context must map to a page and anchor that exist.
    for (int context : {205, 212, 214, 225, 227, 229, 233, 239, 241, 243, 246,
                        252, 263, 265, 266, 273, 276, 277, 287, 289, 290})
        EXPECT_TRUE(exists(HelpTopicForContext(context))) << context;
}

TEST_F(WindowCommands, MakersLinksGoToTheDesktopAndFailuresAreShown) {
    QList<QUrl> opened;
    bool succeed = true;
    // The desktop opener is replaced by a recorder that returns `succeed`. The first two links
    // succeed silently; the next two fail and each shows its own error.
    desktop::setOpener([&](const QUrl& url) {
        opened << url;
        return succeed;
    });
    main->EmailTechnicalSupportMenuItemClick();
    main->MorvanesWebSiteMenuItemClick();
    EXPECT_TRUE(answers().messages.empty());
    succeed = false;
    main->EmailTechnicalSupportMenuItemClick();
    main->MorvanesWebSiteMenuItemClick();
    // The default opener is restored so later tests are not affected by the recorder.
    desktop::setOpener({});
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // The mail link uses mailto and the web link uses https.
    EXPECT_EQ(opened[1].scheme(), "https");
    EXPECT_EQ(answers().messageTexts(),
              QStringList({"Cannot open default mail client.", "Cannot open default browser."}));
    for (const auto& m : answers().messages) {
        EXPECT_EQ(m.caption, "Error");
        EXPECT_EQ(m.icon, dlg::Icon::Error);
    }
}

TEST_F(WindowCommands, AboutBoxShowsTheVersion) {
    QString version, caption;
    // Reads the version label and the caption, then presses Continue and returns the box's result.
    answers().modalAnswers.push_back([&](QDialog& d) {
        auto& box = dynamic_cast<TAboutBox&>(d);
        version = box.Version->text();
        caption = box.windowTitle();
        box.ContinueBtn->click();
        return box.result();
    });
    main->HelpAbout();
    EXPECT_EQ(version, "Version 1.20");
    EXPECT_EQ(caption, "Velastra");
}

// Closing the active window hands the frame to the one behind it, as a
// click on it would: its menu, caption and toolbars follow it at once.
TEST_F(WindowCommands, ClosingAWindowActivatesTheNextOne) {
    // A template window is opened maximised in front of the analysis window and made active.
    TSieveForm* templateWindow = CreateGraphWindow(main.get(), TGraphWindowKind::Template);
    ResetSieveForm(templateWindow);
    templateWindow->showMaximized();
    main->MdiArea->setActiveSubWindow(templateWindow);
    QApplication::processEvents();
    ASSERT_EQ(main->ActiveGraphWindow(), templateWindow);
    // While the template window is active, the analysis Save button is disabled; this is what the
    // checks after the close compare against.
    ASSERT_FALSE(main->SaveSieveBtn->isEnabled());

    templateWindow->close();
    // Events are processed so the MDI area can activate the window behind before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(main->MdiArea->activeSubWindow(), window);
    EXPECT_EQ(main->ActiveGraphWindow(), window);
    EXPECT_TRUE(main->SaveSieveBtn->isEnabled());
    EXPECT_FALSE(main->SaveTemBtn->isEnabled());
}

// The frame's windows were maximised: the one behind a closed one comes to
// the front maximised too, whether it was maximised itself or tiled.
TEST_F(WindowCommands, TheWindowBehindAClosedMaximisedOneStaysMaximised) {
    for (const bool tiled : {false, true}) {
        // A new second window is opened on each pass, because the previous one was closed. On the
        // second pass the windows are tiled first, so the one left behind is not maximised itself.
        TSieveForm* second = analysisWindow(sampleAnalysis("B", "2", "2"));
        if (tiled) main->WindowTile();
        second->showMaximized();
        main->MdiArea->setActiveSubWindow(second);
        QApplication::processEvents();
        second->close();
        QApplication::processEvents();
        EXPECT_EQ(main->ActiveGraphWindow(), window) << (tiled ? "tiled" : "maximised");
        EXPECT_TRUE(window->isMaximized()) << (tiled ? "tiled" : "maximised");
    }
}

// The one behind is the one that was active before, not the first opened.
TEST_F(WindowCommands, ClosingAWindowActivatesTheOneActiveBeforeIt) {
    TSieveForm* second = analysisWindow(sampleAnalysis("B", "2", "2"));
    TSieveForm* third = analysisWindow(sampleAnalysis("C", "3", "3"));
    // The windows are activated in the order second, third, window, so third is the one that was
    // active before window.
    for (TSieveForm* w : {second, third, window}) {
        w->showMaximized();
        main->MdiArea->setActiveSubWindow(w);
        QApplication::processEvents();
    }
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(main->ActiveGraphWindow(), third);
}

TEST_F(WindowCommands, TileAndCascadeArrangeTheWindows) {
    TSieveForm* second = analysisWindow(sampleAnalysis("B", "2", "2"));
    main->WindowTile();
    EXPECT_FALSE(window->isMaximized());
    // Tiling un-maximises the windows and places them side by side without overlap.
    EXPECT_FALSE(window->geometry().intersects(second->geometry()));
    main->WindowCascade();
    EXPECT_NE(window->pos(), second->pos());
    // Each keeps a graph to look at, not just its title bar.
    for (TSieveForm* w : {window, second}) {
        // After cascading, each chart is at least 400 by 300 and each window lies inside the
        // viewport.
        EXPECT_GE(w->Graph1->Width(), 400);
        EXPECT_GE(w->Graph1->Height(), 300);
        EXPECT_TRUE(main->MdiArea->viewport()->rect().contains(w->geometry()));
    }
    window->showMinimized();
    second->showMinimized();
    // Arranging the minimised windows lines them up along the same bottom edge without overlap.
    main->WindowArrange();
    EXPECT_EQ(window->geometry().bottom(), second->geometry().bottom());
    EXPECT_FALSE(window->geometry().intersects(second->geometry()));
}

} // namespace

namespace {

TEST_F(WindowCommands, ExitAsksForUnsavedWindowsAndAFailedSaveKeepsTheProgram) {
    // The window is marked unsaved, and dropping this table makes its save fail. Answering Yes
    // tries the save, and the failure stops the exit.
    SetSaved(window, false);
    main->Workspace->Data.Execute("DROP TABLE SieveResults"); // the save will fail
    answers().messageAnswers.push_back(dlg::Result::Yes);
    main->ExitBtn->trigger();
    // The program stays open with its window.
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(windows(), QList<TSieveForm*>({window}));
    ASSERT_FALSE(answers().messages.empty());
    EXPECT_EQ(answers().messages[0].text,
              "Changes to the sieve data have not been saved. Do you wish to save them now?");

    answers().clear();
    // Answering No discards the changes, so the exit completes and every window is closed.
    answers().messageAnswers.push_back(dlg::Result::No);
    main->FileExitItem->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(WindowCommands, EachSaveQuestionIsAskedInFrontOfItsOwnWindow) {
    // With several windows unsaved, the window in front tells the user which
    // one the question is about.
    TSieveForm* second = analysisWindow(sampleAnalysis("BH2"));
    second->showMaximized();
    for (TSieveForm* w : {window, second})
        SetSaved(w, false);
    main->MdiArea->setActiveSubWindow(window);
    QList<QMdiSubWindow*> inFront;
    // Records which subwindow is active each time a save question is shown.
    answers().onMessage = [&](const dlg::MessageRequest&) {
        inFront << main->MdiArea->activeSubWindow();
    };
    // Two No answers are queued, one for each unsaved window.
    answers().messageAnswers = {dlg::Result::No, dlg::Result::No};
    main->FileExitItem->trigger();
    answers().onMessage = nullptr;
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(answers().messages.size(), 2u);
    // Windows are closed last-opened first.
    EXPECT_EQ(inFront, QList<QMdiSubWindow*>({second, window}));
}

} // namespace
