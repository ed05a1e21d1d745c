/*
 * The help window is a QTextBrowser that reads HTML pages from the program's embedded resources
 * under qrc:/help/, with Contents, Index, Back, Forward and Close buttons. HelpViewer creates one
 * viewer lazily and keeps it in a guarded static pointer. ShowPage loads a page and sets the
 * window's modality according to whether a modal dialog is active. Context numbers map to pages
 * through a text file in the same resources, which is read once. Both entry points register the
 * resources before they use them.
 */
#include "widgets/HelpViewer.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-level helper.
static void initHelpResources() {
    Q_INIT_RESOURCE(velastra);
}

namespace {

// Page names are appended to this root, so "projects.html#x" becomes qrc:/help/projects.html#x.
const QString kHelpRoot = QStringLiteral("qrc:/help/");

// "<context> <page>" lines; a line that starts with "#" is a comment.
QMap<int, QString> readContextMap() {
    QMap<int, QString> map;
    QFile f(QStringLiteral(":/help/contexts.txt"));
    // A missing map file gives an empty map, and then every context opens the contents page.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return map;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const int context = parts.value(0).toInt(&ok);
        // Only lines made of a number and exactly one page are kept, so "12 projects.html" maps
        // 12, while "12" alone or "x projects.html" is skipped. A later line for the same number
        // replaces an earlier one.
        if (ok && parts.size() == 2) map.insert(context, parts[1]);
    }
    return map;
}

} // namespace

THelpViewer::THelpViewer(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Velastra Help"));
    // Closing the help must not end the program when it is the last visible window.
    setAttribute(Qt::WA_QuitOnClose, false);

    Browser = new QTextBrowser(this);
    // External links open in the desktop browser instead of replacing the help page.
    Browser->setOpenExternalLinks(true);
    ContentsBtn = new QPushButton(QStringLiteral("&Contents"), this);
    IndexBtn = new QPushButton(QStringLiteral("&Index"), this);
    BackBtn = new QPushButton(QStringLiteral("&Back"), this);
    ForwardBtn = new QPushButton(QStringLiteral("&Forward"), this);
    CloseBtn = new QPushButton(QStringLiteral("C&lose"), this);
    // Both start disabled and follow the browser's history signals, through the connections below.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ContentsBtn, IndexBtn, BackBtn, ForwardBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Browser);
    resize(720, 640);

    connect(ContentsBtn, &QPushButton::clicked, this,
            [this] { ShowPage(QString::fromLatin1(kHelpContentsPage)); });
    connect(IndexBtn, &QPushButton::clicked, this,
            [this] { ShowPage(QString::fromLatin1(kHelpIndexPage)); });
    connect(BackBtn, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QPushButton::setEnabled);
}

void THelpViewer::ShowPage(const QString& page) {
    Browser->setSource(QUrl(kHelpRoot + page));
    // Asked for from a modal dialog, the help would open blocked behind it
    // and the main window: it goes above the dialog as the modal window
    // until it is closed. Asked for from the main window, it is an ordinary
    // window beside it.
    const QWidget* modal = QApplication::activeModalWidget();
    // An active modal dialog means the help must become the modal window to be usable; otherwise
    // it stays non-modal.
    const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        hide(); // modality changes only while hidden
        setWindowModality(wanted);
    }
    show();
    raise();
    activateWindow();
}

void THelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes it, as it closes a dialog; the page and its buttons pass it on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only the path's file name is kept, so any anchor is dropped: "projects.html#x" gives
// "projects.html".
QString THelpViewer::CurrentPage() const {
    return Browser->source().fileName();
}

THelpViewer* HelpViewer() {
    // QPointer turns null if the viewer is deleted, so the next call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<THelpViewer> viewer;
    if (!viewer) {
        initHelpResources();
        viewer = new THelpViewer;
        // The viewer has no parent, so its deletion is tied to the application's shutdown.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QObject::deleteLater);
    }
    return viewer;
}

QString HelpTopicForContext(int context) {
    initHelpResources();
    // The map is read on the first call only and then kept for every later lookup.
    static const QMap<int, QString> map = readContextMap();
    // An unknown number falls back to the contents page.
    return map.value(context, QString::fromLatin1(kHelpContentsPage));
}
