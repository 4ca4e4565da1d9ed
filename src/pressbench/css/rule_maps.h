#pragma once
// The weight list the matcher fills for one element: declarations sorted by
// weight key (specificity, important bits) and then by rule order, so that
// the cascade can apply them first to last and let later entries win.

#include "pressbench/dom/ht_id_list.h"

#include <QtGlobal>

struct TCSSValue;

// Weight keys of the cascade.
constexpr quint32 CSSKeyImportant = 0xFF000000;
constexpr quint32 CSSKeyStyleAttributeImportant = 0xFFFFFFFF;
constexpr quint32 CSSKeyImportantLimit = 0xFFFFFFFE;
// Rules from this order on (hints, author sheets) outrank user-agent rules
// among important declarations of equal weight.
constexpr qint32 CSSOrderImportantBump = 5000;

// Entries: ID the weight key (compared unsigned), object the declaration
// (owned by its rule), tag the rule order.
class TCSSWeightList : public TIDList
{
public:
    TCSSWeightList();

    // Sorted insert after entries of equal key and not higher order; nothing
    // when an entry with the same key already refers to D.
    void AddWeighted(quint32 Key, qint32 Order, TCSSValue* D);

    quint32 Key(int Index) const { return quint32(Get(Index)); }
    qint32 Order(int Index) const { return qint32(List()[Index].FTag); }
    TCSSValue* Value(int Index) const
    {
        CheckIndex(Index, Count());
        return static_cast<TCSSValue*>(List()[Index].FObject);
    }

private:
    // First index whose key is not below Key.
    int LowerBound(quint32 Key) const;
};
