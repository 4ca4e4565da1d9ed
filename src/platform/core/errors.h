#pragma once
// Base of every failure the programs raise. The message is the English text
// the user sees; what() gives it in UTF-8 for logs and test output.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(const QString& Message) : FMessage(Message), FUtf8(Message.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

#define DECLARE_EXCEPTION(Name, Base)                                                                                  \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };

// Run-time library failures the code relies on by kind.
DECLARE_EXCEPTION(EListError, Exception)     // index outside a list
DECLARE_EXCEPTION(EConvertError, Exception)  // text that is not a number or date
DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFOpenError, EStreamError)    // a file that cannot be opened
DECLARE_EXCEPTION(EFCreateError, EStreamError)  // a file that cannot be created
DECLARE_EXCEPTION(EReadError, EStreamError)
DECLARE_EXCEPTION(EWriteError, EStreamError)
DECLARE_EXCEPTION(EInOutError, Exception)  // other input-output failures
// A silent abort: callers stop what they do without showing a message.
DECLARE_EXCEPTION(EAbort, Exception)
