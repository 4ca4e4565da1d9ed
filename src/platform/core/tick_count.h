#pragma once
// The system's millisecond counter: milliseconds since an unspecified start
// (boot), wrapping at 2^32 like the classic tick count it stands for.

#include <QtGlobal>

quint32 GetTickCount();
