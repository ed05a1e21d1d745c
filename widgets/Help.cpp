/*
 * Entry points that open the shared help viewer at a context's topic, at the contents page or at
 * the index page.
 */
#include "widgets/Help.h"

#include "widgets/HelpViewer.h"

void ShowHelpContext(int context) {
    HelpViewer()->ShowPage(HelpTopicForContext(context));
}

void ShowHelpContents() {
    HelpViewer()->ShowPage(QString::fromLatin1(kHelpContentsPage));
}

void ShowHelpIndex() {
    HelpViewer()->ShowPage(QString::fromLatin1(kHelpIndexPage));
}
