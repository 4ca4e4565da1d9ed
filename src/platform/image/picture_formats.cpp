/*
 * Keeps the registered formats in a vector in registration order, which lookups scan from the
 * front, so the earliest match wins. The finders return pointers into that vector, good only until
 * the next Register or Remove.
 */
#include "platform/image/picture_formats.h"

#include <QIODevice>

#include <algorithm>

void TPictureFormats::Register(TPictureFormat Format)
{
    // Removing first keeps file types unique; a format registered again moves to the end and is
    // probed last.
    Remove(Format.FileType);
    FFormats.push_back(std::move(Format));
}

void TPictureFormats::Remove(int FileType)
{
    std::erase_if(FFormats, [FileType](const TPictureFormat& F) { return F.FileType == FileType; });
}

const TPictureFormat* TPictureFormats::Find(int FileType) const
{
    const auto It = std::find_if(FFormats.begin(), FFormats.end(),
                                 [FileType](const TPictureFormat& F) { return F.FileType == FileType; });
    return It == FFormats.end() ? nullptr : &*It;
}

const TPictureFormat* TPictureFormats::FindByExtension(const QString& Ext) const
{
    const QString Name = Ext.startsWith(u'.') ? Ext.mid(1) : Ext;
    for (const TPictureFormat& Format : FFormats)
        if (Format.Extensions.split(u';', Qt::SkipEmptyParts).contains(Name, Qt::CaseInsensitive))
            return &Format;
    return nullptr;
}

const TPictureFormat* TPictureFormats::FindByContent(QIODevice& Stream) const
{
    // A format without a probe is skipped, since calling an empty std::function throws.
    for (const TPictureFormat& Format : FFormats)
        if (Format.Probe && Format.Probe(Stream))
            return &Format;
    return nullptr;
}

TPictureFormats& PictureFormats()
{
    static TPictureFormats Formats;
    return Formats;
}
