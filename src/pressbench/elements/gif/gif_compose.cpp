/*
 * Composes the frames of an animation on one 32-bit canvas that the image owns. SetFrameIndex
 * draws forward from the last frame drawn, held in FFrameIndex, where -1 means that nothing is
 * drawn yet. Bitmap() shows frame 0 if no canvas exists.
 */
#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <QtEndian>

TGifBitmap* THtGifImage::Bitmap()
{
    if (Empty())
        return nullptr;
    if (!FBitmap)
        SetFrameIndex(0);
    return FBitmap.get();
}

void THtGifImage::SetFrameIndex(int Value)
{
    if (Empty())
        return;
    Value = std::clamp(Value, 0, FFrames.Count() - 1);
    // Earlier states of the canvas are not kept, so going back from frame 5 to 3 draws 0 to 3
    // again.
    if (Value < FFrameIndex)
        FFrameIndex = -1;
    if (!FBitmap) {
        CheckGifPixels(Width(), Height());
        FBitmap = std::make_unique<TGifBitmap>();
        FBitmap->SetPixelFormat(gpf32bit);
        FBitmap->SetWidth(Width());
        FBitmap->SetHeight(Height());
        FFrameIndex = -1;
    }
    // A single frame needs no composing: the canvas takes over its size, format and palette.
    if (FFrames.Count() == 1) {
        if (TGifBitmap* Single = FFrames.Frames(0)->Bitmap())
            FBitmap->Assign(*Single);
        FFrameIndex = 0;
        return;
    }
    if (FFrameIndex == -1)
        FBitmap->Fill(0);
    while (FFrameIndex < Value) {
        ++FFrameIndex;
        THtGIFFrame* Frame = FFrames.Frames(FFrameIndex);
        TGifBitmap* Source = Frame->Bitmap();
        if (Source == nullptr)
            continue;
        if (FFrameIndex > 0) {
            const THtGIFFrame* Previous = FFrames.Frames(FFrameIndex - 1);
            // How a frame is removed is stored with that frame but carried out only now, before
            // its successor is drawn.
            const TGIFGraphicControlExtension* GCE = Previous->GraphicControlExtension();
            const TFrameDisposalMethod Disposal = GCE != nullptr ? GCE->Disposal() : fdmUnspecified;
            if (Disposal == fdmBackground)
                FBitmap->FillRect(Previous->BoundsRect(), Frame->Transparent() ? 0 : EffectiveBackgroundColor());
            else if (Disposal == fdmPreviousFrame)
                FBitmap->FillRect(Previous->BoundsRect(), 0);
        }
        // No pixel index equals -1, so an opaque frame skips none here.
        const int TransparentIndex = Source->Transparent() ? Source->TransparentIndex() : -1;
        const TGIFPalette& Palette = Source->Palette();
        const QRect Bounds = Frame->BoundsRect();
        for (int Y = 0; Y < Bounds.height() && Bounds.top() + Y < Height(); ++Y) {
            const quint8* Src = Source->ScanLine(Y);
            quint8* Dst = FBitmap->ScanLine(Bounds.top() + Y);
            for (int X = 0; X < Bounds.width() && Bounds.left() + X < Width(); ++X) {
                const int Index = Src[X];
                if (Index == TransparentIndex || size_t(Index) >= Palette.size())
                    continue;
                const TGIFColor& C = Palette[size_t(Index)];
                // Stored low byte first, this gives red, green, blue and an opaque alpha of 255;
                // skipped pixels keep what earlier frames drew.
                const quint32 Pixel = 0xFF000000u | (quint32(C.Blue) << 16) | (quint32(C.Green) << 8) | C.Red;
                qToLittleEndian(Pixel, Dst + (Bounds.left() + X) * 4);
            }
        }
    }
}
