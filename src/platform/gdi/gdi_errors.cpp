/*
 * Keeps one last-error code per thread and turns a code into an EOSError with a readable text.
 */
#include "platform/gdi/gdi_errors.h"

namespace {

thread_local quint32 LastError = ERROR_SUCCESS;

QString SystemText(quint32 Code)
{
    switch (Code) {
    case ERROR_SUCCESS: return QStringLiteral("The operation completed successfully");
    case ERROR_INVALID_FUNCTION: return QStringLiteral("Incorrect function");
    case ERROR_INVALID_HANDLE: return QStringLiteral("The handle is invalid");
    case ERROR_NOT_ENOUGH_MEMORY:
        return QStringLiteral("Not enough memory resources are available to process this command");
    case ERROR_INVALID_PARAMETER: return QStringLiteral("The parameter is incorrect");
    // ERROR_CAN_NOT_COMPLETE and unknown codes share this text; the number in the message still
    // tells them apart.
    default: return QStringLiteral("Cannot complete this function");
    }
}

}  // namespace

quint32 GetLastError()
{
    return LastError;
}

void SetLastError(quint32 Code)
{
    LastError = Code;
}

void RaiseLastOSError()
{
    RaiseLastOSError(LastError);
}

void RaiseLastOSError(quint32 Code)
{
    throw EOSError(QStringLiteral("System Error.  Code: %1.\n%2").arg(Code).arg(SystemText(Code)));
}

// Reads the stored code at once, so call it before anything else on this thread can set another.
void Win32Check(bool Ok)
{
    if (!Ok)
        RaiseLastOSError();
}
