#pragma once
// File-type filters in the classic form "Description|mask;mask|Description|mask"
// and their Qt counterparts.

#include <QList>
#include <QString>
#include <QStringList>

struct TFileFilterItem
{
    QString Description;
    QStringList Masks;  // "*.pdf", "*.*", ...
    friend bool operator==(const TFileFilterItem&, const TFileFilterItem&) = default;
};

// The description and mask pairs of Filter, in order; a description without
// its mask part is left out.
QList<TFileFilterItem> ParseFileFilter(const QString& Filter);

// Qt name filters "Description (mask mask)", one per pair. A parenthesised
// mask list at the end of the description is replaced by the real masks, and
// "*.*" becomes "*" (any file, with or without an extension).
QStringList QtNameFilters(const QString& Filter);

// True when Mask is "*." followed by Ext; Ext may start with "." and case is
// ignored ("*.bat" matches "bat", ".BAT"). An empty Ext matches nothing.
bool MaskMatchesExtension(const QString& Mask, const QString& Ext);
