/*
 * Asks the user about one merge conflict with a Yes/No message box whose question depends on which
 * side deleted the entry; when both flags are set, the other copy's deletion is the one asked
 * about.
 */
#include "records/ListMerge.h"

#include "platform/Messages.h"

namespace listmerge {

Choice ask(const QString& entry, bool mineDeletes, bool theirsDeleted) {
    QString text;
    if (theirsDeleted)
        text = QStringLiteral("Another user has deleted %1 since you opened this list.\n"
                              "Keep your version of it? (No leaves it deleted.)");
    else if (mineDeletes)
        text = QStringLiteral("Another user has changed %1 since you opened this list.\n"
                              "Delete it all the same? (No keeps their version.)");
    else
        text = QStringLiteral("Another user has changed %1 since you opened this list.\n"
                              "Keep your version? (No keeps theirs.)");
    const dlg::Result answer =
        dlg::messageDlg(text.arg(entry), dlg::Icon::Question, dlg::Yes | dlg::No);
    // Only Yes keeps this copy's version; No, or any other result, gives Theirs.
    return answer == dlg::Result::Yes ? Choice::Mine : Choice::Theirs;
}

} // namespace listmerge
