#pragma once
// Image records of the recording canvas. A recorded image is referenced
// (the document's image cache owns it and must outlive the record) until
// Unify replaces the reference by the image's encoded bytes; images decoded
// from bytes (a loaded stream) belong to the record.

#include "pressbench/canvas/meta_records.h"

#include <QByteArray>

#include <array>

class THtMetaImageRec : public THtMetaCanvasRec
{
public:
    // References AImage (may be null).
    THtMetaImageRec(THtImage* AImage, const TRectF& ARSource, const TRectF& ARDest, float AOpacity);
    // An image the record owns (decoded from the stream).
    THtMetaImageRec(std::unique_ptr<THtImage> AImage, const TRectF& ARSource, const TRectF& ARDest, float AOpacity);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    // ImageData becomes the bytes of the image's data stream; the image is
    // released (freed when the record owns it).
    void Unify() override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    THtImage* Image() const { return FImage; }
    bool ImageSelfCreated() const { return FOwnedImage != nullptr; }

    TRectF RSource;  // the whole image; not used for drawing
    TRectF RDest;
    QByteArray ImageData;  // encoded image: set by Unify or loading
    float Opacity;

protected:
    // The image as the target draws it: the recorded one when native or
    // vector, else a copy decoded by the target's image class (in Decoded);
    // null when there is nothing valid to draw.
    THtImage* DrawableImage(THtCanvas& Canvas, std::unique_ptr<THtImage>& Decoded) const;
    // ImageData decoded by the target's image class; null when the bytes
    // are empty, undecodable or invalid.
    std::unique_ptr<THtImage> DecodeData(THtCanvas& Canvas) const;

private:
    THtImage* FImage;
    std::unique_ptr<THtImage> FOwnedImage;
};

// A CSS background layer painted with an image; written as a plain image
// record (origin, radius and background are not stored).
class THtMetaFillImageRec : public THtMetaImageRec
{
public:
    // Keeps a frozen copy of ABackground: lengths resolved to pixels, with
    // no calc expression, percentage base or style binding left.
    THtMetaFillImageRec(const TRectF& AR, THtImage* AImage, float AOriginDeltaX, float AOriginDeltaY,
                        const TElementBackground& ABackground, float AOpacity, float ARadius);
    ~THtMetaFillImageRec() override;
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    // Also applies the zoom the measures were recorded under.
    void Unify() override;

    float OriginDeltaX;
    float OriginDeltaY;
    float Radius;
    std::unique_ptr<TElementBackground> Background;

private:
    // Zoom of the style each measure (PositionX, PositionY, SizeX, SizeY)
    // was bound to when recorded; 1 without a style.
    std::array<float, 4> FZoom{1, 1, 1, 1};
};
