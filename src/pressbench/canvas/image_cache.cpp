/*
 * Looks images up by key in a sorted string list and deletes the owned ones together with it.
 */
#include "pressbench/canvas/image_cache.h"

#include <unordered_set>

THtImages::THtImages() : TFastStringList<THtImage>(false)
{
    SetSorted(true);
}

THtImages::~THtImages()
{
    // An image cached under two keys is freed once.
    std::unordered_set<THtImage*> Freed;
    // The set is asked before External is read, as a repeated pointer may already be deleted.
    for (const TItem& Item : List())
        if (Item.Object && Freed.insert(Item.Object).second && !Item.Object->External)
            delete Item.Object;
}

THtImage* THtImages::FindImage(QStringView Url) const
{
    int Index = -1;
    return Find(Url, Index) ? Objects(Index) : nullptr;
}
