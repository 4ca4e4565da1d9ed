#include "snippetry/foundation/hash_tables.h"

const QString* TWideStringHash::Add(const QString& Key)
{
    const auto [Slot, Added] = FItems.Insert(Key, {});
    return Added ? &FItems.KeyAt(Slot) : nullptr;
}

const QString* TWideStringHash::KeyPointer(const QString& Key) const
{
    const int Slot = FItems.Find(Key);
    return Slot < 0 ? nullptr : &FItems.KeyAt(Slot);
}

void TWideStringHash::LoadArray(std::span<const QString> Items)
{
    for (const QString& Item : Items)
        Add(Item);
}

void TWideStringHash::LoadStrings(const QStringList& Lines)
{
    for (const QString& Line : Lines)
        Add(Line);
}

void TWideStringHash::LoadFileMask(const QString& FileMask)
{
    const QStringList Pieces = FileMask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& Piece : Pieces)
        Add(Piece.startsWith(QLatin1Char('.')) ? Piece : QLatin1Char('.') + Piece);
}
