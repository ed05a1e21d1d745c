#pragma once

#include <QString>
#include <exception>

class EDatabaseEngineError;

// The stores' error box: OK only, no icon, caption "Velastra Error", text
// "Error in method <name>()", a blank line, then the exception's class name
// directly followed by its message.

// The text of the box. The method name may be given with or without its "()".
QString StoreErrorText(const QString& methodName, const std::exception& error);

// A database error of the dataset layer.
void ShowDatabaseError(const QString& methodName, const EDatabaseEngineError& error);
// Any other error of the system's exception family (or a standard exception).
void ShowMethodError(const QString& methodName, const std::exception& error);
