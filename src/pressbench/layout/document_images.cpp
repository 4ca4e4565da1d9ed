#include "pressbench/canvas/image_cache.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/local_files.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The image of a data URL; SVG text is kept as the image's text.
std::unique_ptr<THtImage> DataUrlImage(THtImageClass Class, const QString& Url)
{
    const int Comma = Url.indexOf(u',');
    QString Payload = Comma < 0 ? QString() : Url.mid(Comma + 1);
    const int Semicolon = Url.indexOf(u';');
    if (Semicolon >= 0 && QStringView(Url).mid(Semicolon + 1).startsWith(u"ut"))
        Payload = DecodeFormURL(Payload);
    QString Svg;
    if (Payload.startsWith(u"<svg") || Payload.startsWith(u"<?xml"))
        Svg = Payload;
    else
        DecodeInlineSvg(Payload, Svg);
    if (!Svg.isEmpty())
        return THtImage::CreateFromText(Class, Svg);
    if (Payload.contains(u'%'))
        Payload = DecodeURLPercent(Payload);
    return THtImage::CreateFromBytes(Class, Base64DecodeToBytes(Payload));
}

std::unique_ptr<THtImage> BytesImage(THtImageClass Class, const QByteArray& Bytes)
{
    return Bytes.isEmpty() ? nullptr : THtImage::CreateFromBytes(Class, Bytes);
}

}  // namespace

THtImages& THtDocument::ImageList()
{
    if (!FImages)
        FImages = std::make_shared<THtImages>();
    return *FImages;
}

THtImage* THtDocument::CacheImage(const QString& Key, std::unique_ptr<THtImage> Image)
{
    if (Image)
        Image->LoadState = 2;
    THtImage* Result = Image.release();
    ImageList().AddObject(Key, Result);
    return Result;
}

THtImage* THtDocument::GetImage(const QString& Url, TElement* Element, bool SetURLOnly)
{
    THtImages& Images = ImageList();
    const THtImageClass Class = FCanvasClass ? FCanvasClass->ImageClass() : THtImage::StaticClass();
    int Index = -1;
    if (Url.startsWith(u"data:")) {
        const int Comma = Url.indexOf(u',');
        const QString Key = DataUrlCacheKey(Comma < 0 ? QString() : Url.mid(Comma + 1));
        if (Images.Find(Key, Index))
            return Images.Objects(Index);
        return CacheImage(Key, DataUrlImage(Class, Url));
    }
    if (Images.Find(Url, Index))
        return Images.Objects(Index);
    if (GetHtGlobal()->IsVirtualImage(Url)) {
        QByteArray Bytes;
        if (GetHtGlobal()->GetImage(this, Url, Bytes) && !Bytes.isEmpty())
            return CacheImage(Url, BytesImage(Class, Bytes));
    }
    if (SetURLOnly) {
        std::unique_ptr<THtImage> Empty = Class->Create();
        Empty->SourceUrl = Url;
        return CacheImage(Url, std::move(Empty));
    }
    if (OnGetImage) {
        QByteArray Bytes;
        OnGetImage(this, Url, Bytes);
        if (!Bytes.isEmpty())
            return CacheImage(Url, BytesImage(Class, Bytes));
    } else if (!OnGetUrl) {
        QString Name = Url.startsWith(u"file://") ? Url.mid(7) : Url;
        if (!Name.contains(u':')) {
            const QString Folder = !CurrentFile.isEmpty()         ? QFileInfo(CurrentFile).absolutePath()
                                   : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                  : QString();
            Name = Folder + u'/' + Name;
        }
        if (QByteArray Bytes; ReadLocalFile(Name, Bytes) && !Bytes.isEmpty())
            return CacheImage(Url, BytesImage(Class, Bytes));
    }
    QString Text;
    GetURL(Url, Element, Text);
    return CacheImage(Url, Text.isEmpty() ? nullptr : THtImage::CreateFromText(Class, Text));
}
