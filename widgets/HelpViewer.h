#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The viewer of the program's help: HTML pages shipped inside the program
// (":/help/"), shown in a window of its own beside the main window. Stands in
// for the compiled help file and its viewer: contents, index and the topic of
// a context number. Esc closes it.
class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* owner = nullptr);

    QTextBrowser* Browser = nullptr;
    QPushButton* ContentsBtn = nullptr;
    QPushButton* IndexBtn = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* ForwardBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // Shows a page of the help (a file name such as "projects.html", with an
    // optional "#anchor") and brings the window to the front.
    void ShowPage(const QString& page);
    // The page shown, as its file name.
    QString CurrentPage() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The help window, created on first use.
THelpViewer* HelpViewer();

// The page that a context number opens, from the help's own context map
// (":/help/contexts.txt"); the contents page for a number it does not know.
QString HelpTopicForContext(int context);

// Pages the help commands open.
inline constexpr const char* kHelpContentsPage = "index.html";
inline constexpr const char* kHelpIndexPage = "topics.html";
inline constexpr const char* kHelpOnHelpPage = "using-help.html";
