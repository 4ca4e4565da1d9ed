/*
 * Several threads may use these caches at once: lookups, stores and clears run under the cache's
 * mutex, and the first sheet stored for a key wins.
 */
#include "pressbench/layout/self_styles.h"

#include "pressbench/css/css_style_sheet.h"

#include <QMutexLocker>

bool TSelfStyles::FindSS(const QString& Key, std::shared_ptr<TCSSStyleSheet>& Sheet)
{
    const QMutexLocker Lock(&FLock);
    Sheet = FSheets.value(Key);
    return Sheet != nullptr;
}

std::shared_ptr<TCSSStyleSheet> TSelfStyles::AddSS(const QString& Key, std::shared_ptr<TCSSStyleSheet> Sheet)
{
    const QMutexLocker Lock(&FLock);
    if (const auto Found = FSheets.constFind(Key); Found != FSheets.constEnd())
        return Found.value();
    // A full cache returns the caller's sheet unstored and leaves its Key untouched, so equal
    // texts are then compiled again.
    if (FSheets.size() >= MaxEntries)
        return Sheet;
    Sheet->Key = Key;
    FSheets.insert(Key, Sheet);
    return Sheet;
}

void TSelfStyles::Clear()
{
    const QMutexLocker Lock(&FLock);
    FSheets.clear();
}

TSelfStyles& ElementSelfStyles()
{
    static TSelfStyles Cache;
    return Cache;
}

TSelfStyles& DocumentSheetCache()
{
    static TSelfStyles Cache;
    return Cache;
}
