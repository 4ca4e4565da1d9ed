#pragma once
// The enumerators behind for-in over host containers.

#include "script_class.h"

// Over a TStringList (another class raises "Invalid class typecast").
THtEnumeratorFactory StringListEnumerator();
// Over a TList: object references to its items.
THtEnumeratorFactory ListEnumerator();
// Over a node: object references to its children.
THtEnumeratorFactory NodesEnumerator();
// Over a node list: object references to its items.
THtEnumeratorFactory NodeListEnumerator();
