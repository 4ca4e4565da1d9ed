#pragma once
// Which counter a node sees. A counter covers the node that resets it, the
// node's later siblings and all their descendants; the search walks back
// over siblings, and on a long sibling list every search would pass every
// sibling again, so the siblings holding each counter are remembered per
// parent while its child list keeps its shape.

#include "pressbench/dom/lazy_vector.h"

#include <QString>

class THtNode;
struct TCSSCounter;

// The counter of the name among a node's own; null when it has none.
TCSSCounter* FindCounter(THtLazyVector<TCSSCounter>& Counters, const QString& Name);
inline const TCSSCounter* FindCounter(const THtLazyVector<TCSSCounter>& Counters, const QString& Name)
{
    return FindCounter(const_cast<THtLazyVector<TCSSCounter>&>(Counters), Name);
}

// The counter of the name in scope at N: N's own or one of the siblings
// before it, nearest first, else the same from its parent upward. Null when
// there is none; Owner, when given, gets the node that holds it.
TCSSCounter* CounterInScope(const THtNode* N, const QString& Name, const THtNode** Owner = nullptr);

// Tells the remembered siblings that N got a counter of the name.
void CounterHolderAdded(const THtNode* N, const QString& Name);

// Gives back what was remembered (at the end of a style pass).
void ForgetCounterScopes();
