/*
 * Finds by binary search where the run of equal keys starts, then scans that run to place a
 * declaration by rule order.
 */
#include "pressbench/css/rule_maps.h"

TCSSWeightList::TCSSWeightList()
{
    // Kept in order by AddWeighted; the base list sorts by signed ID.
    SetSorted(false);
}

int TCSSWeightList::LowerBound(quint32 AKey) const
{
    if (Count() == 0 || Key(0) >= AKey)
        return 0;
    if (Key(Count() - 1) < AKey)
        return Count();
    int Lo = 0;
    int Hi = Count();
    while (Lo < Hi) {
        const int Mid = (Lo + Hi) / 2;
        if (Key(Mid) < AKey)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    return Lo;
}

void TCSSWeightList::AddWeighted(quint32 AKey, qint32 AOrder, TCSSValue* D)
{
    int Pos = LowerBound(AKey);
    int InsertAt = -1;
    for (; Pos < Count() && Key(Pos) == AKey; ++Pos) {
        if (Value(Pos) == D)
            return;
        // The first higher order fixes the position, but the scan runs on, since D may still turn
        // up later among the equal keys.
        if (InsertAt < 0 && Order(Pos) > AOrder)
            InsertAt = Pos;
    }
    if (InsertAt < 0)
        InsertAt = Pos;
    InsertObject(InsertAt, qint32(AKey), D);
    List()[InsertAt].FTag = quint32(AOrder);
}
