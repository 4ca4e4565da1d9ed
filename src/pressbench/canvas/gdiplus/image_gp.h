#pragma once
// The raster images of the QPainter back-end: decoded from their bytes with
// Qt's image readers (TIFF through tiff_gp.h), GIF animations with their
// frames and delays, and the images of printed pages (a QPicture drawn by
// reference). The active frame's pixels are premultiplied ARGB32; frames
// are decoded one at a time from the retained bytes when selected.

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/gdiplus/raster_source_gp.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <memory>
#include <vector>

class QBuffer;
class QImageReader;
class QPicture;

class THtImageGP : public THtImage, public IHtRasterSourceGP
{
public:
    THtImageGP();
    ~THtImageGP() override;

    static THtImageClass StaticClass() { return HtClassOf<THtImage, THtImageGP>(); }
    THtImageClass ClassType() const override { return StaticClass(); }

    // A byte stream over a copy of the loaded bytes; null for an image of a
    // picture.
    QIODevice* GetStream() const override;
    // Decodes Data; an image that cannot be decoded stays invalid. SVG and
    // XML data are only kept (vector images are built by the document).
    void LoadFromBytes(const QByteArray& Data, bool Flag) override;
    // Elapsed milliseconds count towards the current frame's delay; True
    // when the next frame became current.
    bool NextFrame(qint32 Elapsed) override;
    // Decodes the current frame unless it is the active one already.
    void SelectFrame() override;
    // The image draws Picture (not owned: it must outlive the image), of the
    // picture's size.
    void LoadFromPicture(const QPicture& Picture);

    // The active frame; a null image for an invalid image. An image of a
    // picture answers the picture rendered once at its own size (null
    // beyond 2^26 pixels).
    const QImage& RasterImage() const override;
    // The picture drawn by this image; null unless made from one.
    const QPicture* Picture() const { return FPicture; }
    qint32 FrameCount() const { return FFrameCount; }
    qint32 Frame() const { return FFrame; }
    qint32 ActiveFrame() const { return FActiveFrame; }
    // Per frame, hundredths of a second (0 delays already replaced).
    const std::vector<qint32>& Delays() const { return FDelays; }

private:
    bool DecodeNextFrame();
    void RestartFrames();

    std::unique_ptr<QBuffer> FImageData;
    std::unique_ptr<QBuffer> FReaderData;  // the reader's own cursor over the bytes
    std::unique_ptr<QImageReader> FReader;
    const QPicture* FPicture = nullptr;
    mutable QImage FPixels;
    qint32 FFrameCount = 1;
    qint32 FActiveFrame = 0;
    qint32 FReaderFrame = -1;  // the frame the reader decoded last
    qint32 FFrame = 0;
    std::vector<qint32> FDelays;
    qint32 FElapsed = 0;
};
