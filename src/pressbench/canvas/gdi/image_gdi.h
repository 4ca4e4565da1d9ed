#pragma once
// The image class of the GDI canvas: image bytes decoded into one 32-bit
// bitmap that the canvas blits or alpha-blends. Metafiles are drawn on
// white; JPEG and PNG go through the image converter of the
// document-converter registry (nothing without one), 32-bit PNG pixels
// premultiplied; BMP, GIF (with its frames), ICO and TIFF through the
// QPainter back-end's decoder. A still image in a process that already uses
// DormantThreshold device-layer objects keeps its pixels but gives its
// bitmap handle back until it is drawn again.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/canvas_image.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <memory>

class QBuffer;
class THtImageGP;

class THtImageGDI : public THtImage
{
public:
    THtImageGDI();
    ~THtImageGDI() override;

    static THtImageClass StaticClass() { return HtClassOf<THtImage, THtImageGDI>(); }
    THtImageClass ClassType() const override { return StaticClass(); }

    static constexpr quint32 DormantThreshold = 5000;
    // GIF frames advance at this speed (percent of the file's pace).
    static constexpr qint32 AnimationSpeed = 120;

    // The bytes of the loaded data; null before loading.
    QIODevice* GetStream() const override;
    // Data of 9 bytes or fewer decodes to nothing; decoding failures leave
    // the image invalid.
    void LoadFromBytes(const QByteArray& Data, bool Flag) override;
    // Elapsed milliseconds count towards the frame delay; True when the
    // frame changed since the previous call.
    bool NextFrame(qint32 Elapsed) override;
    // The current frame becomes the bitmap's pixels.
    void SelectFrame() override;

    // Premultiplied 32-bit pixels; null when invalid.
    const QImage& Pixels() const { return FPixels; }
    // The pixels carry alpha to blend with (else they are copied).
    bool Premultiplied() const { return FPremultiplied; }
    // The bitmap handle, made again after the image went dormant; no handle
    // for an invalid image.
    HBITMAP Handle();
    bool Dormant() const { return Valid && !FHandle; }
    qint32 FrameCount() const { return FFrameCount; }
    qint32 Frame() const { return FFrame; }
    // Milliseconds per GIF frame.
    qint32 FrameDelay() const { return FDelay; }

private:
    void ReleaseHandle();
    void DecodeConverted(bool PNG);

    std::unique_ptr<QBuffer> FStream;
    std::unique_ptr<THtImageGP> FDecoder;  // BMP, GIF, ICO and TIFF frames
    QImage FPixels;
    HBITMAP FHandle;
    bool FPremultiplied = false;
    qint32 FFrameCount = 1;
    qint32 FFrame = 0;
    qint32 FLastFrame = 0;
    qint32 FDelay = 0;
    qint32 FElapsed = 0;
};
