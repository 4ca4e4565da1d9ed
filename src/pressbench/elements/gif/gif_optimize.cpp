/*
 * Shrinks an image in place by rewriting its pixels, colour tables, extensions and frames.
 * THtGifImage::Optimize runs the passes in a fixed order: sorted colour tables can leave room for
 * a transparent entry, Merge turns pixels that repeat an earlier frame into transparent ones, and
 * Crop cuts away the transparent borders this creates. The passes share the frame list and the
 * graphic control extension of each frame, which holds transparent index, delay and disposal.
 * Passes that may delete frames walk the list from its end, so the indices still to be visited
 * stay valid.
 */
#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <algorithm>

// ---- frame operations ----

void THtGIFFrame::Crop()
{
    // What is cut are border rows and columns made up wholly of the transparent index, so an
    // opaque frame has nothing to crop.
    if (Empty() || !Transparent())
        return;
    const quint8 T = quint8(FGCE->TransparentColorIndex());
    const int W = Width(), H = Height();
    const auto Pixel = [&](int X, int Y) { return FData[size_t(Y) * size_t(W) + size_t(X)]; };
    const auto ColumnUsed = [&](int X) {
        for (int Y = 0; Y < H; ++Y)
            if (Pixel(X, Y) != T)
                return true;
        return false;
    };
    int Left = 0;
    while (Left < W && !ColumnUsed(Left))
        ++Left;
    // Every pixel is transparent. A frame that is alone, or has a delay within an animation,
    // shrinks to one transparent pixel so that it still exists and keeps its time. A zero-delay
    // frame among others is emptied, and ApplyCrop then deletes it.
    if (Left == W) {
        if ((FImage->Frames().Count() > 1 && FGCE->Delay() > 0) || FImage->Frames().Count() == 1) {
            FImageDescriptor.Left = 0;
            FImageDescriptor.Top = 0;
            FImageDescriptor.Width = 1;
            FImageDescriptor.Height = 1;
            FData.assign(1, T);
            FBitmap.reset();
        } else
            Clear();
        return;
    }
    // No lower bound is tested: column Left is known to hold a visible pixel, so the scan stops
    // there at the latest. The two row scans rest on the same fact.
    int Right = W - 1;
    while (!ColumnUsed(Right))
        --Right;
    const auto RowUsed = [&](int Y) {
        for (int X = Left; X <= Right; ++X)
            if (Pixel(X, Y) != T)
                return true;
        return false;
    };
    int Top = 0;
    while (!RowUsed(Top))
        ++Top;
    int Bottom = H - 1;
    while (!RowUsed(Bottom))
        --Bottom;
    // Both ends are inclusive, hence the + 1. With W = 10, Left = 2, Right = 6, Top = 1 and Bottom
    // = 3 the result is 5 x 3, and its first row is copied from offset 1 * 10 + 2 = 12.
    const int NewW = Right - Left + 1, NewH = Bottom - Top + 1;
    std::vector<quint8> Cropped(size_t(NewW) * size_t(NewH));
    for (int Y = 0; Y < NewH; ++Y)
        std::copy_n(FData.begin() + (size_t(Top + Y) * size_t(W) + size_t(Left)), NewW,
                    Cropped.begin() + size_t(Y) * size_t(NewW));
    FData = std::move(Cropped);
    // The frame moves by what was cut off, so the kept pixels stay in place on the screen: a frame
    // at 20 that loses two columns on the left is now at 22.
    FImageDescriptor.Left = quint16(FImageDescriptor.Left + Left);
    FImageDescriptor.Top = quint16(FImageDescriptor.Top + Top);
    FImageDescriptor.Width = quint16(NewW);
    FImageDescriptor.Height = quint16(NewH);
    FBitmap.reset();
}

void THtGIFFrame::Merge(THtGIFFrame* Previous)
{
    if (Previous == nullptr || Empty() || Previous->Empty())
        return;
    // After these disposals the previous frame's pixels no longer stand on the screen, so a
    // transparent pixel here would show something other than what was compared.
    if (const TGIFGraphicControlExtension* GCE = Previous->GraphicControlExtension())
        if (GCE->Disposal() == fdmBackground || GCE->Disposal() == fdmPreviousFrame)
            return;
    const QRect Common = BoundsRect().intersected(Previous->BoundsRect());
    if (Common.isEmpty())
        return;
    const bool IsTransparent = Transparent();
    int Replacement = IsTransparent ? FGCE->TransparentColorIndex() : -1;
    if (!IsTransparent) {
        const TGIFColorTable& Active = ActiveColorTable();
        // An opaque frame may need a new entry to act as transparent. Add throws at 256 colours,
        // so a full table ends the merge before any pixel has changed.
        const bool Room = Active.Count() >= 1 && Active.Count() <= 255;
        if (!Room)
            return;
    }
    const bool PreviousTransparent = Previous->Transparent();
    const int PreviousIndex = PreviousTransparent ? Previous->GraphicControlExtension()->TransparentColorIndex() : -1;
    const TGIFColorTable& Mine = ActiveColorTable();
    const TGIFColorTable& Theirs = Previous->ActiveColorTable();
    // Copies, because the Add further down can grow the live table while the loop is still
    // comparing colours.
    const TGIFPalette MinePalette(Mine.Data().begin(), Mine.Data().begin() + Mine.Count());
    const TGIFPalette TheirPalette(Theirs.Data().begin(), Theirs.Data().begin() + Theirs.Count());
    const auto Same = [&](int A, int B) {
        // Within one shared table equal indices are enough. Across two tables the colours decide,
        // and an index past the end of either palette counts as different.
        if (&Mine == &Theirs)
            return A == B;
        return A < int(MinePalette.size()) && B < int(TheirPalette.size())
               && MinePalette[size_t(A)] == TheirPalette[size_t(B)];
    };
    bool Allocated = false;
    for (int Y = Common.top(); Y <= Common.bottom(); ++Y)
        for (int X = Common.left(); X <= Common.right(); ++X) {
            // X and Y are screen coordinates, and each frame subtracts its own origin. With this
            // frame at left 5 and the previous one at left 2, X = 7 is column 2 here and column 5
            // there.
            quint8& Here = FData[size_t(Y - Top()) * size_t(Width()) + size_t(X - Left())];
            const quint8 Below =
                Previous->FData[size_t(Y - Previous->Top()) * size_t(Previous->Width()) + size_t(X - Previous->Left())];
            // A pixel that is transparent already needs no work. Where the previous frame is
            // transparent, the screen shows something older that is not compared here, so the
            // pixel has to stay.
            if ((IsTransparent && Here == Replacement) || (PreviousTransparent && Below == PreviousIndex))
                continue;
            if (!Same(Here, Below))
                continue;
            // The index is chosen at the first matching pixel, so a frame without repeats gains
            // neither a colour nor an extension. A frame without its own table first takes over
            // the transparent index of another such frame, which saves a global entry.
            if (Replacement < 0) {
                if (FColorTable.Count() == 0)
                    for (int I = 0; I < FImage->Frames().Count() && Replacement < 0; ++I) {
                        const THtGIFFrame* Other = FImage->Frames().Frames(I);
                        if (Other != this && Other->Transparent() && Other->ColorTable().Count() == 0)
                            Replacement = Other->GraphicControlExtension()->TransparentColorIndex();
                    }
                if (Replacement < 0)
                    Replacement = ActiveColorTable().Add(TGIFColor{});
                Allocated = true;
            }
            Here = quint8(Replacement);
        }
    if (Allocated) {
        // The new extension attaches itself to this frame; the lines below rely on FGCE being set
        // by its constructor.
        if (FGCE == nullptr)
            new TGIFGraphicControlExtension(this);
        FGCE->SetTransparent(true);
        FGCE->SetTransparentColorIndex(Replacement);
    }
    FBitmap.reset();
}

// ---- image optimisation ----

void THtGifImage::ApplyCleanupFirst()
{
    for (int I = 0; I < FFrames.Count(); ++I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        if (!Frame->Transparent())
            continue;
        const quint8 T = quint8(Frame->GraphicControlExtension()->TransparentColorIndex());
        const quint8* Data = Frame->Data();
        // A transparent index that no pixel uses has no effect. Clearing the flag makes the frame
        // count as opaque, which can let ApplyCleanupThird drop the whole extension.
        if (std::find(Data, Data + Frame->DataSize(), T) == Data + Frame->DataSize())
            Frame->GraphicControlExtension()->SetTransparent(false);
    }
    for (int I = 0; I + 1 < FFrames.Count(); ++I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        THtGIFFrame* Next = FFrames.Frames(I + 1);
        TGIFGraphicControlExtension* GCE = Frame->GraphicControlExtension();
        if (GCE == nullptr || (GCE->Disposal() != fdmBackground && GCE->Disposal() != fdmPreviousFrame)
            || Next->Transparent())
            continue;
        const QRect Common = Frame->BoundsRect().intersected(Next->BoundsRect());
        if (!Common.isEmpty() && Common == Next->BoundsRect())
            GCE->SetDisposal(fdmUnspecified);
    }
}

void THtGifImage::ApplyMerge()
{
    // Runs from the last frame down, so the frame compared against still has its original pixels.
    // In the other order its own merged pixels would already be transparent and Merge would skip
    // them.
    for (int C = FFrames.Count() - 1; C >= 1; --C) {
        int Below = C - 1;
        // A frame that restores what was before it leaves no trace, so the search goes on beneath
        // it: if frame 3 is such a frame, frame 4 is compared with frame 2.
        while (Below > 0) {
            const TGIFGraphicControlExtension* GCE = FFrames.Frames(Below)->GraphicControlExtension();
            if (GCE == nullptr || GCE->Disposal() != fdmPreviousFrame)
                break;
            --Below;
        }
        FFrames.Frames(C)->Merge(FFrames.Frames(Below));
    }
}

void THtGifImage::ApplyCleanupSecond()
{
    for (int I = FFrames.Count() - 1; I >= 0; --I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        TGIFExtensionList& List = Frame->Extensions();
        for (int J = List.Count() - 1; J >= 0; --J) {
            TGIFExtension* Extension = List.Extensions(J);
            // A loop extension has meaning only for several frames and is kept on the first one
            // alone. The count is read afresh because this walk may have deleted later frames.
            const bool KeepLoop = I == 0 && FFrames.Count() > 1;
            if (dynamic_cast<TGIFCommentExtension*>(Extension) || dynamic_cast<TGIFTextExtension*>(Extension)
                || dynamic_cast<TGIFUnknownAppExtension*>(Extension)
                || (dynamic_cast<TGIFAppExtNSLoop*>(Extension) && !KeepLoop))
                List.Delete(J);
        }
        if (Frame->Empty() && List.Count() == 0)
            FFrames.Delete(I);
    }
}

void THtGifImage::ApplyCrop()
{
    for (int I = FFrames.Count() - 1; I >= 0; --I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        if (Frame->Empty() || !Frame->Transparent())
            continue;
        const int Delay = Frame->GraphicControlExtension()->Delay();
        Frame->Crop();
        if (!Frame->Empty())
            continue;
        if (I > 0 && FFrames.Frames(I - 1)->Transparent()) {
            TGIFGraphicControlExtension* Previous = FFrames.Frames(I - 1)->GraphicControlExtension();
            Previous->SetDelay(Previous->Delay() + Delay);
        }
        FFrames.Delete(I);
    }
}

void THtGifImage::ApplyCleanupThird()
{
    for (int I = FFrames.Count() - 1; I >= 0; --I) {
        THtGIFFrame* Frame = FFrames.Frames(I);
        if (TGIFGraphicControlExtension* GCE = Frame->GraphicControlExtension()) {
            const bool Single = FFrames.Count() == 1;
            // Such an extension states nothing beyond the defaults. For a single frame delay and
            // disposal do not matter either, but transparency and user input still keep it.
            if ((GCE->Delay() == 0 || Single) && !GCE->Transparent() && !GCE->UserInput()
                && (GCE->Disposal() == fdmUnspecified || GCE->Disposal() == fdmNoDisposal || Single))
                delete GCE;
        }
        if (Frame->Empty() && Frame->Extensions().Count() == 0)
            FFrames.Delete(I);
    }
}

void THtGifImage::Optimize(TGIFOptimizeOptions Options, TColorReduction, TDitherMode, int)
{
    if (Empty())
        return;
    // Comes first because it renumbers pixels and can drop unused colours, which may free the
    // entry that Merge needs in a full table.
    if (Options & ooColorTable) {
        if (GlobalColorTable().Count() > 0)
            GlobalColorTable().Optimize();
        for (int I = 0; I < FFrames.Count(); ++I)
            if (FFrames.Frames(I)->ColorTable().Count() > 0)
                FFrames.Frames(I)->ColorTable().Optimize();
    }
    if (Options & ooCleanup)
        ApplyCleanupFirst();
    // Must precede cropping, since merging is what produces many of the transparent borders.
    if (Options & ooMerge)
        ApplyMerge();
    if (Options & ooCleanup)
        ApplyCleanupSecond();
    if (Options & ooCrop)
        ApplyCrop();
    if (Options & ooCleanup)
        ApplyCleanupThird();
    FBitmap.reset();
}
