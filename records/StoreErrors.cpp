#include "records/StoreErrors.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"

QString StoreErrorText(const QString& methodName, const std::exception& error) {
    QString method = methodName.trimmed();
    if (!method.endsWith(QLatin1String("()"))) method += QLatin1String("()");
    QString className = QStringLiteral("Exception");
    QString message;
    if (const auto* e = dynamic_cast<const platform::Exception*>(&error)) {
        className = e->ClassName();
        message = e->Message();
    } else {
        message = QString::fromUtf8(error.what());
    }
    return QStringLiteral("Error in method ") + method + QStringLiteral("\n\n") + className +
           message;
}

void ShowDatabaseError(const QString& methodName, const EDatabaseEngineError& error) {
    dlg::messageBox(StoreErrorText(methodName, error), QStringLiteral("Velastra Error"), dlg::Ok,
                    dlg::Icon::None);
}

void ShowMethodError(const QString& methodName, const std::exception& error) {
    dlg::messageBox(StoreErrorText(methodName, error), QStringLiteral("Velastra Error"), dlg::Ok,
                    dlg::Icon::None);
}
