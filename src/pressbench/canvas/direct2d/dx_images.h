#pragma once
// The images of the Direct2D back-end: decoded with Qt's image readers
// (under an allocation limit), metafiles rasterised by the QPainter
// back-end, GIF animations composed frame by frame from the frames a frame
// source supplies. The canvas draws a device bitmap made from the source
// pixels for the render target current at the time (stamped with its
// context version). The back-end's bitmap class is the QPainter back-end's.

#include "platform/core/errors.h"
#include "platform/direct2d/d2d_bitmap.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QBuffer;

// An image whose data a decoder accepted but could not read.
DECLARE_EXCEPTION(EInvalidGraphic, Exception)

using THtBitmapDX = THtBitmapGP;

// One frame of an animation: its rectangle in image pixels, delay in
// milliseconds, disposal method and transparency flag.
struct TDXFrameProp
{
    TRect R{};
    qint32 Delay = 0;
    qint32 Disposal = 0;
    bool Transparent = true;
};

// The frames of a GIF stream as a higher layer decodes them.
struct THtGifFrames
{
    qint32 LoopCount = 0;  // 0: endless
    std::vector<TDXFrameProp> Props;
    std::vector<QImage> Pixels;  // one per frame, of its rectangle's size
};

// Fills Frames from GIF bytes; False when it cannot.
using THtGifFrameSource = std::function<bool(const QByteArray& Data, THtGifFrames& Frames)>;
// Set at start-up by the unit that reads GIFs (null clears it); without a
// source a GIF shows its first frame.
void RegisterGifFrameSource(THtGifFrameSource Source);

// Limits on images from documents.
constexpr qint32 MaxImageFrames = 4096;
constexpr qint64 MaxFramePixels = qint64(1) << 26;
constexpr int ImageAllocationLimitMB = 512;

class THtImageDX : public THtImage
{
public:
    THtImageDX();
    ~THtImageDX() override;

    static THtImageClass StaticClass() { return HtClassOf<THtImage, THtImageDX>(); }
    THtImageClass ClassType() const override { return StaticClass(); }

    // A stream over the loaded bytes.
    QIODevice* GetStream() const override;
    // Undecodable data leaves the image invalid; data a decoder accepted
    // but cannot read raises EInvalidGraphic "Invalid image. Error " + code.
    void LoadFromBytes(const QByteArray& Data, bool Flag) override;
    // True when the shown frame changed.
    bool NextFrame(qint32 Elapsed) override;

    qint32 FrameDelay(qint32 Index) const;
    qint32 FrameCount() const { return FFrameCount; }
    // Raises EInvalidGraphic for a negative code.
    static void CheckImageResult(qint32 Code);

    // The source pixels (frame 0) and the device bitmap with its stamp.
    QImage Source;
    TD2DBitmapRef Bitmap;
    qint64 BitmapVersion = -1;
    qint32 BitmapBuilds = 0;  // device bitmaps made so far

    // Composes the current frame into the composition pixels and makes the
    // device bitmap of them.
    void ComposeFrame(qint64 Version);

private:
    void LoadRaster(const QByteArray& Data);
    void LoadFrames(const QByteArray& Data);

    std::unique_ptr<QBuffer> FBytes;
    qint32 FFrameCount = 0;
    qint32 FLoopCount = 0;
    qint32 FFirstDelay = 10;
    qint32 FCurrentFrame = 0;
    qint32 FElapsed = 0;
    qint32 FLastComposed = -1;
    std::vector<TDXFrameProp> FFrameProps;
    std::vector<QImage> FFrames;
    QImage FComposition;
};
