/*
 * Encodes one image of a list as icon bytes in memory, with or without an alpha channel as the
 * list's settings and first image decide.
 */
#include "pressbench/canvas/gdiplus/image_list_gp.h"

#include "pressbench/canvas/canvas_errors.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

bool HoldsAlphaImages(const THtImageList& List)
{
    // Only the first image is examined; ColorDepth decides when there is none to examine.
    if (List.Images.isEmpty() || List.Images.first().isNull())
        return List.ColorDepth == 32;
    return List.Images.first().hasAlphaChannel();
}

}  // namespace

QByteArray ImageListItemToIconBytes(QObject* ImageList, qint32 Index)
{
    // A null ImageList also ends in the exception, since qobject_cast of null gives null.
    auto* List = qobject_cast<THtImageList*>(ImageList);
    if (!List)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    if (Index < 0 || Index >= List->Images.size())
        return {};
    const bool Transparent = List->DrawTransparent || HoldsAlphaImages(*List);
    const QImage Icon = List->Images[Index].convertToFormat(Transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray Result;
    QBuffer Buffer(&Result);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "ico");
    if (!Writer.write(Icon))
        return {};
    return Result;
}
