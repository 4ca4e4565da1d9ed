#pragma once
// The lazily built, process-wide tables of the font unit: each is built
// once, under the write lock of FontDataLock with a second test, and only
// read afterwards. Readers of single fonts in tools and tests may come
// before the unit starts; they share a lock of their own instead.

#include "pressbench/fonts/font_service.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

// FontDataLock once the unit has started, else the lock of the early readers.
std::shared_mutex& FontDataLockOrStandalone();

// The table in Slot, built by Build() when missing.
template <class T, class TBuild>
T& EnsureFontData(std::unique_ptr<T>& Slot, TBuild&& Build)
{
    std::shared_mutex& Lock = FontDataLockOrStandalone();
    {
        std::shared_lock Reader(Lock);
        if (Slot)
            return *Slot;
    }
    std::unique_lock Writer(Lock);
    if (!Slot)
        Slot = Build();
    return *Slot;
}
