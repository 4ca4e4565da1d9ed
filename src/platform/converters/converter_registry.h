#pragma once
// The text converters registered in the settings registry: one subkey per
// converter class under a key such as
// "SOFTWARE\Microsoft\Shared Tools\Text Converters\Import", each with the
// values "Name", "Path" and "Extensions".

#include <QList>
#include <QString>

class TRegistry;

struct TConverterEntry
{
    QString ConvClass;  // the subkey's name
    QString Name;
    QString Path;
    QString Extensions;  // blank-separated, as registered
};

// The entries of Key in their registry order; a subkey lacking a value is
// skipped, names and values longer than 260 characters likewise. A key that
// cannot be read gives the entries read so far.
QList<TConverterEntry> ReadConverterEntries(TRegistry& Registry, const QString& Key);
