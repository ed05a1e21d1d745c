#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// Base of the system's exceptions. The message is what a user reads; the
// class name is for the code and the tests, never shown.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), what_(message_.toUtf8()) {}
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

// A text that should be a number and is not.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// A file that cannot be read or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EInOutError"); }
};

} // namespace platform

// Every failure of the database engine: a file that does not open, a
// statement that fails.
class EDatabaseEngineError : public platform::Exception {
public:
    using platform::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseEngineError"); }
};
