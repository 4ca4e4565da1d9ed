/*
 * Counts and decodes the pages of a picture through QImageReader, over a buffer filled by
 * OpenPictureBuffer.
 */
#include "platform/image/tiff_pages.h"

#include "platform/image/picture_kinds.h"
#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

int PicturePageCount(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    QImageReader Reader(&Buffer);
    if (!Reader.canRead())
        return 0;
    return std::clamp(Reader.imageCount(), 1, MaxPicturePages);
}

QList<QImage> LoadPicturePages(const QByteArray& Data)
{
    QBuffer Buffer;
    OpenPictureBuffer(Buffer, Data);
    QImageReader Reader(&Buffer);
    // Formats without a page count report 0; raising it to 1 still gives one read, which also
    // produces the error for unreadable data.
    const int Count = std::clamp(Reader.imageCount(), 1, MaxPicturePages);
    QList<QImage> Pages;
    for (int Page = 0; Page < Count; ++Page) {
        // The first page is read without a jump, because single-image formats refuse jumping.
        if (Page > 0 && !Reader.jumpToImage(Page))
            throw EPictureError(QStringLiteral("Cannot read page %1 of the picture.").arg(Page + 1));
        // Pages can differ in size, so each is checked before its decoding.
        CheckPictureSize(Reader.size());
        QImage Image;
        if (!Reader.read(&Image))
            throw EPictureError(QStringLiteral("Cannot read the picture: ") + Reader.errorString());
        Pages.append(Image);
    }
    return Pages;
}
