#pragma once
// The predefined CMaps that PDF composite fonts name ("UniJIS-UCS2-H",
// "GBK-EUC-H", ...), read from the program's binary CMap resources and
// cached for the life of the process. CMaps of the GB family map codes
// straight to Unicode values instead of CIDs.

#include <QByteArray>
#include <QString>

#include <memory>

class THtCMap;

// The cached map of the named CMap (the name compared without regard to
// case), or null when the program has no such CMap or its data is broken.
// The map belongs to the cache: callers neither change nor free it. Safe
// from several threads.
THtCMap* GetCMap(const QString& Name);

// Parses binary CMap data into Map (records added, the map not sorted).
// Raises EHtFontException on data that breaks the format or that would
// expand past the reader's limits.
void ReadBinaryCMap(const QByteArray& Data, THtCMap& Map);

// The sorted map of one binary CMap resource; with ToUnicode (the GB
// CMaps) codes map to the Unicode values of their Adobe-GB1 CIDs. Raises
// like ReadBinaryCMap, also when the codes to convert exceed a fixed budget.
std::unique_ptr<THtCMap> ParseCMapResource(const QByteArray& Data, bool ToUnicode);

// Frees the cache with every cached map and the GB CID table (font unit
// shut-down).
void ReleasePredefinedCMaps();
