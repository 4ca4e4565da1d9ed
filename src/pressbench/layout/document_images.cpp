/*
 * Finds, caches and releases the pictures of a document. GetImage looks in the cache first, then
 * asks its sources in a fixed order, and stores what it gets under the address or, for data URLs,
 * under a key made from the payload. SVG results are also rendered into pictures, with a cap on
 * nesting. Elements and backgrounds hold bare pointers into the cache, so ClearSharedImages resets
 * those before it replaces the list. EmbedAllImages goes the other way and writes loaded pictures
 * back into the markup as data URLs.
 */
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/canvas/image_cache.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/image_loader.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/local_files.h"
#include "pressbench/layout/paint/document_paint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

namespace {

// SVG pictures rendered inside SVG pictures on this thread.
thread_local int PictureDepth = 0;

// Without a comma there is no payload and the result is empty.
QString DataUrlPayload(const QString& Url)
{
    const int Comma = Url.indexOf(u',');
    return Comma < 0 ? QString() : Url.mid(Comma + 1);
}

// The SVG text of a data URL's payload; empty for other data.
QString DataUrlSvg(const QString& Payload)
{
    if (Payload.startsWith(u"<svg") || Payload.startsWith(u"<?xml"))
        return Payload;
    QString Svg;
    DecodeInlineSvg(Payload, Svg);
    return Svg;
}

// An address without a scheme names a file beside the document (or the
// program); absolute paths stay as they are.
QString LocalImageFile(const QString& Url, const QString& CurrentFile)
{
    QString Name = Url.startsWith(u"file://") ? Url.mid(7) : Url;
    if (Name.contains(u':') || Name.startsWith(u'/'))
        return Name;
    const QString Folder = !CurrentFile.isEmpty()         ? QFileInfo(CurrentFile).absolutePath()
                           : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                          : QString();
    return Folder + u'/' + Name;
}

QString EmbeddedTypeName(quint8 Type)
{
    switch (Type) {
    case hitJPEG: return QStringLiteral("jpeg");
    case hitPNG: return QStringLiteral("png");
    case hitGIF: return QStringLiteral("gif");
    case hitSVG: return QStringLiteral("svg");
    default: return QStringLiteral("bitmap");
    }
}

}  // namespace

// The list is made on first use; until then FImages is null, which the other methods take as no
// images at all.
THtImages& THtDocument::ImageList()
{
    if (!FImages)
        FImages = std::make_shared<THtImages>();
    return *FImages;
}

// The list receives the bare pointer that the unique_ptr gives up. A null image is stored too, as
// an entry that records a failed load.
THtImage* THtDocument::CacheImage(const QString& Key, std::unique_ptr<THtImage> Image)
{
    if (Image)
        Image->LoadState = hisLoaded;
    THtImage* Result = Image.release();
    ImageList().AddObject(Key, Result);
    return Result;
}

void THtDocument::RenderSvgImage(THtImage& Image, const QByteArray& Bytes, const QString& Text)
{
    // Adds the pictures now being rendered on this thread to the chain of this document and its
    // frame parents. A document with one frame parent, asked for during one outer picture, has a
    // depth of 1 + 2 = 3.
    int Depth = PictureDepth;
    for (const THtDocument* D = this; D; D = D->FrameParent)
        ++Depth;
    // Pictures that embed pictures (and frames) end at the nesting cap.
    if (Depth > MaxNestedDocuments) {
        ReportConversionCut(
            QStringLiteral("a picture nested more than %1 deep left out: nesting limit").arg(MaxNestedDocuments));
        return;
    }
    ++PictureDepth;
    try {
        RenderHtmlPicture(Image, Bytes, Text);
    } catch (...) {
        // The count belongs to the thread and outlives this call, so a failed rendering must take
        // its level back as well.
        --PictureDepth;
        throw;
    }
    --PictureDepth;
}

THtImage* THtDocument::GetImage(const QString& Url, TElement* Element, bool SetURLOnly)
{
    THtImages& Images = ImageList();
    const THtImageClass Class = FCanvasClass ? FCanvasClass->ImageClass() : THtImage::StaticClass();
    // An image of bytes (or text) is loaded; SVG data becomes a picture.
    const auto Made = [&](const QString& Key, const QByteArray& Bytes, const QString& Text) {
        std::unique_ptr<THtImage> Image =
            Text.isEmpty() ? THtImage::CreateFromBytes(Class, Bytes) : THtImage::CreateFromText(Class, Text);
        // The image enters the cache before it is rendered, so the entry exists even if the
        // nesting cap leaves the picture out.
        THtImage* Result = CacheImage(Key, std::move(Image));
        if (Result->ImageType == hitSVG)
            RenderSvgImage(*Result, Bytes, Text);
        return Result;
    };
    int Index = -1;
    if (Url.startsWith(u"data:")) {
        QString Payload = DataUrlPayload(Url);
        // The key comes from the payload as written, so a repeated data URL is found without
        // decoding it again.
        const QString Key = DataUrlCacheKey(Payload);
        if (Images.Find(Key, Index))
            return Images.Objects(Index);
        const int Semicolon = Url.indexOf(u';');
        // Tests for a parameter such as "utf8" after the first semicolon. Such a payload is text
        // and has to be decoded before the SVG test can recognise its opening tag.
        if (Semicolon >= 0 && QStringView(Url).mid(Semicolon + 1).startsWith(u"ut"))
            Payload = DecodeFormURL(Payload);
        const QString Svg = DataUrlSvg(Payload);
        if (!Svg.isEmpty())
            return Made(Key, {}, Svg);
        // Base64 in a URL may have its signs escaped, "%3D" for "=" for instance, and these must
        // be restored before decoding.
        if (Payload.contains(u'%'))
            Payload = DecodeURLPercent(Payload);
        return Made(Key, Base64DecodeToBytes(Payload), {});
    }
    if (Images.Find(Url, Index))
        return Images.Objects(Index);
    if (HtGlobalExists() && GetHtGlobal()->IsVirtualImage(Url)) {
        QByteArray Bytes;
        // An empty answer is not final: the search goes on with the sources below.
        if (GetHtGlobal()->GetImage(this, Url, Bytes) && !Bytes.isEmpty())
            return Made(Url, Bytes, {});
    }
    if (BackgroundImageLoading) {
        // The image is cached before its load is queued, so another request for the same address
        // gets this object and queues no second load.
        THtImage* Queued = CacheImage(Url, Class->Create());
        GetHtGlobal()->LoadImage(this, Url, false, Queued);
        return Queued;
    }
    if (OnGetImageObject)
        if (std::unique_ptr<THtImage> Object = OnGetImageObject(this, Url, Element))
            return CacheImage(Url, std::move(Object));
    // Keeps only the address in an empty image and fetches nothing. Later calls find this entry in
    // the cache.
    if (SetURLOnly) {
        std::unique_ptr<THtImage> Empty = Class->Create();
        Empty->SourceUrl = Url;
        return CacheImage(Url, std::move(Empty));
    }
    if (OnGetImage) {
        QByteArray Bytes;
        OnGetImage(this, Url, Bytes);
        if (!Bytes.isEmpty())
            return Made(Url, Bytes, {});
    } else if (!OnGetUrl) {
        // The file system is tried only when neither OnGetImage nor OnGetUrl is set. If the
        // handler or the file gives no bytes, GetURL below is the last source.
        if (QByteArray Bytes = ImageFiletoBytes(LocalImageFile(Url, CurrentFile)); !Bytes.isEmpty())
            return Made(Url, Bytes, {});
    }
    QString Text;
    GetURL(Url, Element, Text);
    // The null entry makes later calls return null at once instead of fetching again, until the
    // cache is cleared.
    if (Text.isEmpty())
        return CacheImage(Url, nullptr);
    return Made(Url, {}, Text);
}

void THtDocument::ClearSharedImages()
{
    // Queued loads point at the images that go now.
    if (HtGlobalExists())
        GetHtGlobal()->UnsubscribeLoads(this);
    WalkElements(this, true, [](TElement* E) {
        if (E->Flags.Has(efHasBackground) && E->Style()) {
            TElementBackground& B = *E->Style()->Background();
            B.Image = nullptr;
            B.SecondImage = nullptr;
        }
        if (auto* Image = dynamic_cast<TImageElement*>(E))
            Image->HI = nullptr;
        return true;
    });
    if (!FImages)
        return;
    // StepAnimatedImages walks the list under this lock, so the list must not be swapped in the
    // middle of a step. Other holders of the shared list keep their images.
    const std::lock_guard Guard(FAnimationsLock);
    FImages = std::make_shared<THtImages>();
}

void THtDocument::ResetImageCache()
{
    if (FImages)
        ClearSharedImages();
}

QByteArray THtDocument::ImageFiletoBytes(const QString& FileName)
{
    QByteArray Bytes;
    if (FileName.trimmed().isEmpty() || !ReadLocalFile(FileName, Bytes))
        return {};
    // Bitmaps, told by the file name and not by content, are rewritten with 24 bits per pixel,
    // which drops any alpha channel. One that can't be read or saved gives an empty result.
    if (!FileName.endsWith(u".bmp", Qt::CaseInsensitive))
        return Bytes;
    QImage Bitmap;
    if (!Bitmap.loadFromData(Bytes, "BMP"))
        return {};
    QByteArray Saved;
    QBuffer Buffer(&Saved);
    Buffer.open(QIODevice::WriteOnly);
    if (!Bitmap.convertToFormat(QImage::Format_RGB888).save(&Buffer, "BMP"))
        return {};
    return Saved;
}

QString THtDocument::ImageFiletoString(const QString& FileName)
{
    QByteArray Bytes;
    if (FileName.isEmpty() || !ReadLocalFile(FileName, Bytes))
        return {};
    return THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

QByteArray THtDocument::ImageListItemtoBytes(QObject* ImageList, int Index) const
{
    return FCanvasClass ? FCanvasClass->ImageListItemtoBytes(ImageList, Index) : QByteArray();
}

void THtDocument::EmbedAllImages()
{
    WalkElements(this, false, [](TElement* E) {
        auto* Image = dynamic_cast<TImageElement*>(E);
        // A set InlinePrefix marks a picture that is embedded already, so a second call does not
        // encode it again.
        if (!Image || Image->Tag() != u"img" || !Image->InlinePrefix.isEmpty() || !Image->Loaded())
            return true;
        const QByteArray Bytes = Image->HI->AsBytes();
        if (Bytes.isEmpty())
            return true;
        // A PNG gets "data:image/png;base64,", followed by its encoded bytes in the src attribute.
        Image->InlinePrefix =
            QStringLiteral("data:image/") + EmbeddedTypeName(Image->HI->ImageType) + QStringLiteral(";base64,");
        Image->SetAttr(QStringLiteral("src"), Image->InlinePrefix + Base64EncodeRaw(Bytes));
        return true;
    });
}
