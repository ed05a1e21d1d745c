/*
 * Builds the text of the stores' error box from a method name and an exception, then shows it. The
 * two Show functions give the same box and differ only in the exception type they accept.
 */
#include "records/StoreErrors.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"

QString ErrorSentence(const std::exception& error) {
    // A platform::Exception gives its Message(); any other exception gives what(), read as UTF-8.
    const auto* e = dynamic_cast<const platform::Exception*>(&error);
    QString text = (e ? e->Message() : QString::fromUtf8(error.what())).trimmed();
    if (text.isEmpty()) return QStringLiteral("An unknown error occurred.");
    // Only the first character is raised, so "disk full" becomes "Disk full.". A text that already
    // ends in ".", "!" or "?" gets no second mark.
    text[0] = text[0].toUpper();
    if (!text.endsWith('.') && !text.endsWith('!') && !text.endsWith('?')) text += '.';
    return text;
}

QString StoreErrorText(const QString& methodName, const std::exception& error) {
    QString method = methodName.trimmed();
    if (!method.endsWith(QLatin1String("()"))) method += QLatin1String("()");
    return QStringLiteral("Error in method ") + method + QStringLiteral("\n\n") +
           ErrorSentence(error);
}

void ShowDatabaseError(const QString& methodName, const EDatabaseEngineError& error) {
    dlg::messageBox(StoreErrorText(methodName, error), QStringLiteral("Velastra Error"), dlg::Ok,
                    dlg::Icon::None);
}

void ShowMethodError(const QString& methodName, const std::exception& error) {
    dlg::messageBox(StoreErrorText(methodName, error), QStringLiteral("Velastra Error"), dlg::Ok,
                    dlg::Icon::None);
}
