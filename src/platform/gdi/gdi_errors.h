#pragma once
// The last error of the calling thread as the device-context calls leave
// it, and the exception a caller raises from it when a failed call would
// leave a device context in a wrong state.

#include "platform/core/errors.h"

#include <QtGlobal>

// An operating-system call failed; the message is
// "System Error.  Code: <n>.\n<system text>".
DECLARE_EXCEPTION(EOSError, Exception)

enum : quint32
{
    ERROR_SUCCESS = 0,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_CAN_NOT_COMPLETE = 1003,
    ERROR_INVALID_FUNCTION = 1
};

quint32 GetLastError();
void SetLastError(quint32 Code);
// Raises EOSError for the thread's last error.
[[noreturn]] void RaiseLastOSError();
// Raises EOSError for Code.
[[noreturn]] void RaiseLastOSError(quint32 Code);
// Raises EOSError for the last error when Ok is false.
void Win32Check(bool Ok);
