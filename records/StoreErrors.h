#pragma once

#include <QString>
#include <exception>

class EDatabaseEngineError;

// The stores' error box: OK only, no icon, caption "Velastra Error", text
// "Error in method <name>()", a blank line, then what went wrong as a
// sentence.

// What went wrong, as a sentence for the user: the exception's message with a
// capital first letter and a full stop. Never the exception's class name.
QString ErrorSentence(const std::exception& error);

// The text of the box. The method name may be given with or without its "()".
QString StoreErrorText(const QString& methodName, const std::exception& error);

// A database error of the dataset layer.
void ShowDatabaseError(const QString& methodName, const EDatabaseEngineError& error);
// Any other error of the system's exception family (or a standard exception).
void ShowMethodError(const QString& methodName, const std::exception& error);
