/*
 * Chooses the lock for lazily built font tables by unit state.
 */
#include "pressbench/fonts/font_data.h"

std::shared_mutex& FontDataLockOrStandalone()
{
    static std::shared_mutex Standalone;
    return FontsUnitStarted() ? FontDataLock() : Standalone;
}
