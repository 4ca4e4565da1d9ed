#pragma once
// The common bases of the back-ends' images and off-screen bitmaps, and the
// recognition of an image's format from its bytes. A back-end derives its
// image class from THtImage (decoding in LoadFromBytes after the base has
// set ImageType) and its bitmap class from THtBitmap; clients create both
// through the canvas's ImageClass and BitmapClass.

#include "pressbench/canvas/class_ref.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;
class THtCanvas;
class THtMetaList;

// The engine's image base: the pixel size of an image.
class TBaseHtImage
{
public:
    TBaseHtImage() = default;
    virtual ~TBaseHtImage() = default;
    TBaseHtImage(const TBaseHtImage&) = delete;
    TBaseHtImage& operator=(const TBaseHtImage&) = delete;

    qint32 Width = 0;
    qint32 Height = 0;
};

// Values of THtImage::ImageType.
enum THtImageType : quint8
{
    hitUnknown,
    hitMetafile,  // EMF or WMF
    hitBMP,
    hitJPEG,
    hitPNG,
    hitGIF,
    hitSVG,  // or any XML
    hitICO,
    hitTIFF
};

// Packed AspectRatio of an SVG image, least significant byte first: view box
// present (1), scaling mode, horizontal alignment, vertical alignment.
enum THtAspectMode : quint8
{
    hamMeet,
    hamSlice,
    hamNone
};
enum THtAspectAlign : quint8
{
    haaMid,
    haaMin,
    haaMax
};

class THtImage;
using THtImageClass = THtClassRef<THtImage>;

class THtImage : public TBaseHtImage
{
public:
    THtImage() = default;
    // Frees Meta unless SharedMeta is set.
    ~THtImage() override;

    static THtImageClass StaticClass() { return HtClassOf<THtImage, THtImage>(); }
    // The class of this image; every image class overrides it.
    virtual THtImageClass ClassType() const { return StaticClass(); }

    // Virtual constructors through an image class: a new image of AClass,
    // loaded with LoadFromBytes(Data, false) / LoadFromString(Text) when the
    // argument is not empty.
    static std::unique_ptr<THtImage> CreateFromBytes(THtImageClass AClass, const QByteArray& Data);
    static std::unique_ptr<THtImage> CreateFromText(THtImageClass AClass, const QString& Text);

    // The image's data stream, owned by the image; null in the base.
    virtual QIODevice* GetStream() const { return nullptr; }
    virtual bool IsValid() const { return Valid; }
    // One byte per UTF-16 unit of Text (its low byte, Latin-1), then
    // LoadFromBytes(bytes, false).
    virtual void LoadFromString(const QString& Text);
    // Sets ImageType from the signature; back-ends call the base first and
    // then decode. The base ignores Flag.
    virtual void LoadFromBytes(const QByteArray& Data, bool Flag);
    // Advances an animation; false in the base.
    virtual bool NextFrame(qint32 /*Elapsed*/) { return false; }
    // Makes the current frame active; nothing in the base.
    virtual void SelectFrame() {}

    // The encoded data: empty without a stream; a byte stream's buffer (cut
    // to the stream's size); else the whole stream read from position 0.
    QByteArray AsBytes() const;

    // Signature tests; each false for data shorter than it needs.
    static bool IsJPEG(const QByteArray& Data);
    static bool IsPNG(const QByteArray& Data);
    static bool IsGIF(const QByteArray& Data);
    static bool IsBMP(const QByteArray& Data);
    static bool IsWebP(const QByteArray& Data);
    static bool IsTIFF(const QByteArray& Data);
    static bool IsTIFFData(const QByteArray& Data);
    static bool IsMetafile(const QByteArray& Data);
    static bool IsSVG(const QByteArray& Data);
    static bool IsRasterImage(const QByteArray& Data);
    // The detected THtImageType, hitUnknown when nothing matches.
    static THtImageType ImageTypeOfBytes(const QByteArray& Data);
    // Data, or the output of the "WEBP" decoder of the converter registry
    // for WebP data (when it succeeds with more than 8 bytes). Decoder
    // failures are swallowed.
    static void DecodeWebPBytes(const QByteArray& Data, QByteArray& Result);

    bool Valid = false;           // set by a back-end after a successful decode
    bool External = false;        // owned elsewhere: the image cache does not free it
    bool Vector = false;          // drawn by replaying Meta
    bool SharedMeta = false;      // Meta belongs to another object: not freed, no view-box fitting
    THtMetaList* Meta = nullptr;  // recorded drawing of a vector image; owned unless SharedMeta
    bool Animated = false;
    qint32 Duration = 0;      // sum of the frame delays of an animation
    quint32 AspectRatio = 0;  // packed view box and preserveAspectRatio; 0 when none
    quint8 LoadState = 0;     // 2 once the image is in a document's image cache
    quint8 ImageType = hitUnknown;
    QString SourceUrl;  // the address of an image loaded by reference
};

class THtBitmap;
using THtBitmapClass = THtClassRef<THtBitmap>;

// An off-screen pixel surface of a back-end. The operations a back-end must
// provide raise EHtAbstractError in the base.
class THtBitmap
{
public:
    THtBitmap() = default;
    virtual ~THtBitmap() = default;
    THtBitmap(const THtBitmap&) = delete;
    THtBitmap& operator=(const THtBitmap&) = delete;

    static THtBitmapClass StaticClass() { return HtClassOf<THtBitmap, THtBitmap>(); }

    qint32 Height() const { return GetHeight(); }
    qint32 Width() const { return GetWidth(); }
    void* Canvas() const { return GetCanvas(); }  // the platform drawing target
    void* Buffer() { return GetBuffer(); }        // the pixels

    virtual qint32 GetHeight() const;
    virtual qint32 GetWidth() const;
    virtual void* GetCanvas() const;
    // Raises EHtCanvasError "HtBitmap buffer not implemented" in the base.
    virtual void* GetBuffer();
    // Virtual constructor; sets VerticalInverted to 1.
    virtual THtBitmap& Create(qint32 AWidth, qint32 AHeight, bool DIB);
    virtual void FillRect(const TRect& /*R*/, quint32 /*Color*/) {}
    virtual void CopyFromCanvas(void* /*Canvas*/, const TRect& /*R*/) {}
    virtual void DrawOnCanvas(void* Canvas, const TRect& R, quint8 Alpha, bool AlphaBlend);
    virtual void SetSize(qint32 NewWidth, qint32 NewHeight);

    // 1: rows stored bottom-up (every back-end here); -1: top-down.
    qint32 VerticalInverted = 1;
};
