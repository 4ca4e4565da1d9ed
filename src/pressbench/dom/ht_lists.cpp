/*
 * Throws the list templates' errors out of line, so their header does not need to include the
 * exception declarations.
 */
#include "pressbench/dom/ht_lists.h"

#include "platform/core/errors.h"

void HtListIndexError(qsizetype Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void HtSortedListError()
{
    throw EListError(QStringLiteral("Operation not allowed on sorted list"));
}

void HtDuplicateStringError()
{
    throw EListError(QStringLiteral("String list does not allow duplicates"));
}
