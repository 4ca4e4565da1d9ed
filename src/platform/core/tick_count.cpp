/*
 * Keeps the low 32 bits of the steady clock's milliseconds, which changes to the wall clock do not
 * disturb.
 */
#include "platform/core/tick_count.h"

#include <chrono>

quint32 GetTickCount()
{
    using namespace std::chrono;
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
