#include "snippetry/options/formats/pdf/mail_combine_list.h"

#include <QFile>

void TMailCombineList::Add(const QString& FileName, const QString& MapName)
{
    append(FileName);
    FMapNames.append(MapName);
}

void TMailCombineList::Remove(const QString& FileName)
{
    const qsizetype Index = indexOf(FileName);
    if (Index < 0)
        return;
    removeAt(Index);
    if (Index < FMapNames.size())
        FMapNames.removeAt(Index);
}

void TMailCombineList::Clear(const QString& Destination)
{
    for (const QString& FileName : std::as_const(*this))
        if (FileName.compare(Destination, Qt::CaseInsensitive) != 0)
            QFile::remove(FileName);
    clear();
    FMapNames.clear();
}
