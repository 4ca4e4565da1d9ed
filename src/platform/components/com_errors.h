#pragma once
// Failing result codes turned into exceptions, as the safecall binding of a
// component interface does: the caller sees an exception with the
// component's own description, else the system text of the code.

#include "platform/core/com_types.h"
#include "platform/core/errors.h"

class EOleSysError : public Exception
{
public:
    EOleSysError(const QString& Message, HRESULT ErrorCode) : Exception(Message), FErrorCode(ErrorCode) {}
    HRESULT ErrorCode() const noexcept { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

// A failure the component described itself.
DECLARE_EXCEPTION(EOleException, EOleSysError)

// The system's text for Result ("No such interface supported", ...), else
// "OLE error" with the code in hexadecimal.
QString ComErrorMessage(HRESULT Result);

// Raises EOleSysError with the system text when Result fails.
void OleCheck(HRESULT Result);

// Raises when Result fails: EOleException with the description Object gives
// through IErrorInfo, else EOleSysError with the system text.
void SafeCallCheck(HRESULT Result, IUnknown* Object);
