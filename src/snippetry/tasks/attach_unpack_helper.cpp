/*
 * Unpacks an archive into an indexed list held in memory, and separately maps content types to
 * file extensions.
 */
#include "snippetry/tasks/attach_unpack_helper.h"

#include "platform/archives/archive_memory.h"
#include "snippetry/tasks/content_type_table.h"

#include <QBuffer>
#include <QHash>

void TAttachUnpackHelper::Unpack(const QString& FileName, const QByteArray& Data)
{
    UnpackArchiveToMemory(FileName, Data,
                          [this](const QString& Name, QByteArray Bytes) { DoExtract(Name, std::move(Bytes)); });
}

void TAttachUnpackHelper::DoExtract(const QString& Name, QByteArray Data)
{
    FAttaches.push_back({Name, std::move(Data)});
}

std::unique_ptr<QIODevice> TAttachUnpackHelper::TakeData(int Index)
{
    auto Buffer = std::make_unique<QBuffer>();
    // The exchange empties the entry, so a second call for the same index opens an empty stream,
    // while its name and index stay valid.
    Buffer->setData(std::exchange(FAttaches.at(Index).Data, {}));
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}

QString ContentTypeToExt(const QString& ContentType)
{
    static const QHash<QString, QString> Table = [] {
        QHash<QString, QString> Result;
        for (const TContentTypeExt& Row : ContentTypeExtTable())
            Result.insert(QString::fromLatin1(Row.ContentType), QString::fromLatin1(Row.Ext));
        return Result;
    }();
    // Parameters are cut off: "Text/HTML; charset=utf-8" looks up "text/html". An unknown type
    // gives an empty string.
    return Table.value(ContentType.section(u';', 0, 0).trimmed().toLower());
}
