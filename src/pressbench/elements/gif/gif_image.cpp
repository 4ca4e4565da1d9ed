/*
 * Implements the image level of the GIF model: loading, saving, copying, and the properties worked
 * out over all frames. Loading runs header, size check, frame list and trailer in stream order,
 * and an exception leaves the frames read so far in the image. The image keeps two derived values,
 * the composed bitmap and the cached global palette, so methods that change frames, screen or
 * colours must drop whichever of them goes stale.
 */
#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <QBuffer>
#include <QFile>

TGIFImageList::~TGIFImageList()
{
    Clear();
}

// Reads frames until the ';' trailer, the end of the stream or a byte that starts no known block.
// On ';' it steps back, so that THtGifImage::LoadFromStream can consume the trailer itself.
void TGIFImageList::LoadFromStream(QIODevice& Stream)
{
    // Skips zero bytes between blocks, which would otherwise end the loop as an unknown block
    // type.
    const auto NextByte = [&](char& Byte) {
        while (Stream.getChar(&Byte))
            if (Byte != 0)
                return true;
        return false;
    };
    char Byte = 0;
    if (!NextByte(Byte))
        return;
    while (Byte != ';') {
        // The frame reads its own introducer byte, so the byte peeked at here goes back first.
        Stream.seek(Stream.pos() - 1);
        if (Byte != '!' && Byte != ',')
            return;
        // The new frame enters the image's list on creation, so deleting it on failure also takes
        // the half-read frame out of the list.
        auto* Frame = new THtGIFFrame(FImage);
        try {
            Frame->LoadFromStream(Stream);
        } catch (...) {
            delete Frame;
            throw;
        }
        // A frame without pixels stays if it carries extensions, since LoopCount looks for the
        // loop extension in the frames' lists.
        if (Frame->Empty() && Frame->Extensions().Count() == 0)
            delete Frame;
        if (!NextByte(Byte))
            return;
    }
    Stream.seek(Stream.pos() - 1);
}

THtGifImage::THtGifImage() : FFrames(this), FHeader(this)
{
    Clear();
}

// FFrames is declared before FHeader and would be destroyed after it, so the frames are freed here
// while the header and its colour table still exist.
THtGifImage::~THtGifImage()
{
    FBitmap.reset();
    FFrames.Clear();
}

// Resets content only: drawing, dithering and reduction settings survive, so they can be set
// before a load.
void THtGifImage::Clear()
{
    FBitmap.reset();
    FFrames.Clear();
    FHeader.ColorTable().Clear();
    FHeader.SetWidth(0);
    FHeader.SetHeight(0);
    FHeader.Prepare();
    FGlobalPalette.clear();
    FFrameIndex = -1;
    FDecodedPixels = 0;
}

// Adds to a total shared by all frames of one load, so many small frames are limited just like a
// single huge one. A total exactly at the limit still passes; Clear starts the count again.
void THtGifImage::ChargePixels(qint64 Pixels)
{
    FDecodedPixels += Pixels;
    if (FDecodedPixels > GifLimits().MaxTotalPixels)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
}

void THtGifImage::LoadFromStream(QIODevice& Stream)
{
    Clear();
    FHeader.LoadFromStream(Stream);
    CheckGifPixels(FHeader.Width(), FHeader.Height());
    FFrames.LoadFromStream(Stream);
    // The result is ignored, so a file that ends without a trailer still loads.
    char Trailer = 0;
    Stream.getChar(&Trailer);
}

void THtGifImage::LoadfromFile(const QString& FileName)
{
    QFile File(FileName);
    // Opening comes before LoadFromStream clears anything, so a file that can't be opened leaves
    // the current image as it was.
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    LoadFromStream(File);
}

void THtGifImage::SaveToStream(QIODevice& Stream)
{
    FHeader.SaveToStream(Stream);
    for (int I = 0; I < FFrames.Count(); ++I)
        FFrames.Frames(I)->SaveToStream(Stream);
    Stream.putChar(';');
    FModified = false;
}

void THtGifImage::SaveToFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    SaveToStream(File);
}

QByteArray THtGifImage::SaveToBytes()
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    SaveToStream(Buffer);
    return Buffer.data();
}

// The copy belongs to this image. If Assign throws, the frame is deleted, and so unlisted, before
// the exception goes on.
THtGIFFrame* THtGifImage::Add(const THtGIFFrame& Source)
{
    auto* Frame = new THtGIFFrame(this);
    try {
        Frame->Assign(&Source);
    } catch (...) {
        delete Frame;
        throw;
    }
    FBitmap.reset();
    return Frame;
}

// Returns the last copy made, or null when Source has no frames.
THtGIFFrame* THtGifImage::Add(const THtGifImage& Source)
{
    THtGIFFrame* Last = nullptr;
    for (int I = 0; I < Source.Frames().Count(); ++I)
        Last = Add(*Source.Frames().Frames(I));
    FBitmap.reset();
    return Last;
}

THtGIFFrame* THtGifImage::Add(const TGifBitmap& Source)
{
    auto* Frame = new THtGIFFrame(this);
    try {
        Frame->Assign(Source);
    } catch (...) {
        delete Frame;
        throw;
    }
    FBitmap.reset();
    return Frame;
}

void THtGifImage::Assign(const THtGifImage* Source)
{
    // Without this test, Clear would wipe the source before it is copied. A null source just
    // leaves the image empty.
    if (Source == this)
        return;
    Clear();
    if (Source == nullptr)
        return;
    FHeader.Assign(Source->FHeader);
    FDrawBackgroundColor = Source->FDrawBackgroundColor;
    FColorReduction = Source->FColorReduction;
    FDitherMode = Source->FDitherMode;
    // Taken from the source's frames, not from its own FTransparent setting.
    FTransparent = Source->IsTransparent();
    Add(*Source);
}

void THtGifImage::Assign(const TGifBitmap& Source)
{
    Clear();
    auto* Frame = new THtGIFFrame(this);
    try {
        Frame->Assign(Source);
    } catch (const EHtGIFException&) {
        // A source the frame cannot take leaves that frame empty.
        Frame->Clear();
    }
}

// The highest version that the header or a frame needs; the loop stops at gv89a because nothing
// ranks above it here.
THtGIFVersion THtGifImage::Version() const
{
    if (Empty())
        return gvUnknown;
    THtGIFVersion Result = FHeader.Version();
    for (int I = 0; I < FFrames.Count() && Result < gv89a; ++I)
        Result = std::max(Result, FFrames.Frames(I)->Version());
    return Result;
}

int THtGifImage::ColorResolution() const
{
    int Result = FHeader.BitsPerPixel() - 1;
    for (int I = 0; I < FFrames.Count(); ++I)
        Result = std::max(Result, FFrames.Frames(I)->ColorResolution());
    return Result;
}

int THtGifImage::BitsPerPixel() const
{
    int Result = FHeader.BitsPerPixel();
    for (int I = 0; I < FFrames.Count(); ++I)
        Result = std::max(Result, FFrames.Frames(I)->BitsPerPixel());
    return Result;
}

// An unchanged value returns early, because Pack discards caches and may move a colour table.
void THtGifImage::SetBackgroundColorIndex(int Value)
{
    if (Value == BackgroundColorIndex())
        return;
    FHeader.SetBackgroundColorIndex(Value);
    Pack();
}

void THtGifImage::SetBackgroundColor(quint32 Value)
{
    if (GlobalColorTable().Count() > 0 && Value == BackgroundColor())
        return;
    FHeader.SetBackgroundColor(Value);
    Pack();
}

void THtGifImage::SetAspectRatio(int Value)
{
    if (Value == AspectRatio())
        return;
    FHeader.SetAspectRatio(Value);
    Pack();
}

bool THtGifImage::IsTransparent() const
{
    for (int I = 0; I < FFrames.Count(); ++I)
        if (FFrames.Frames(I)->Transparent())
            return true;
    return false;
}

// An out-of-range value becomes 0 and is then raised until every frame fits: 70000 with one frame
// at left 10, width 50 gives 60. SetHeight works the same way.
void THtGifImage::SetWidth(int Value)
{
    if (Value < 0 || Value > 65535)
        Value = 0;
    for (int I = 0; I < FFrames.Count(); ++I)
        Value = std::max(Value, FFrames.Frames(I)->Left() + FFrames.Frames(I)->Width());
    if (Value != Width()) {
        FHeader.SetWidth(Value);
        FBitmap.reset();
    }
}

void THtGifImage::SetHeight(int Value)
{
    if (Value < 0 || Value > 65535)
        Value = 0;
    for (int I = 0; I < FFrames.Count(); ++I)
        Value = std::max(Value, FFrames.Frames(I)->Top() + FFrames.Frames(I)->Height());
    if (Value != Height()) {
        FHeader.SetHeight(Value);
        FBitmap.reset();
    }
}

// Converts stored repeats into total plays, using the first loop extension found: 3 repeats give 4
// plays, no extension gives 1, and 0 stays 0 for an endless loop.
int THtGifImage::LoopCount() const
{
    for (int I = 0; I < FFrames.Count(); ++I) {
        const TGIFExtensionList& List = FFrames.Frames(I)->Extensions();
        for (int J = 0; J < List.Count(); ++J)
            if (const auto* Loop = dynamic_cast<const TGIFAppExtNSLoop*>(List.Extensions(J)))
                return Loop->Loops() == 0 ? 0 : Loop->Loops() + 1;
    }
    return 1;
}

quint32 THtGifImage::EffectiveBackgroundColor() const
{
    // The field's initial value marks that no drawing colour has been set.
    if (FDrawBackgroundColor != 0x1FFFFFFF)
        return FDrawBackgroundColor;
    if (GlobalColorTable().Count() == 0)
        return 0xFFFFFFFF;
    return BackgroundColor();
}

void THtGifImage::SetReductionBits(int Value)
{
    if (Value < 3 || Value > 8)
        throw EHtGIFException(QStringLiteral("Invalid Bits Per Pixel value"));
    FReductionBits = Value;
}

// Looks in order at the composed bitmap, the cached palette, the global table and the first frame.
// The flag turns a nested call into an exception instead of endless recursion, and the guard
// clears it on every way out, exceptions included.
TGIFPalette THtGifImage::Palette() const
{
    if (IsInsideGetPalette)
        throw EHtGIFException(QStringLiteral("No global or local color table defined"));
    struct TGuard
    {
        bool& Flag;
        explicit TGuard(bool& F) : Flag(F) { Flag = true; }
        ~TGuard() { Flag = false; }
    } Guard(IsInsideGetPalette);
    // A composed 32-bit bitmap has no palette to offer.
    if (FBitmap && !FBitmap->Palette().empty())
        return FBitmap->Palette();
    if (!FGlobalPalette.empty())
        return FGlobalPalette;
    if (GlobalColorTable().Count() > 0) {
        auto* Self = const_cast<THtGifImage*>(this);
        Self->FGlobalPalette = GlobalColorTable().Data();
        // The table tracks its colour count apart from its vector, so the copy is set to exactly
        // that many entries.
        Self->FGlobalPalette.resize(size_t(GlobalColorTable().Count()));
        return FGlobalPalette;
    }
    if (!Empty())
        return FFrames.Frames(0)->Palette();
    return {};
}

void THtGifImage::FreeBitmap()
{
    FBitmap.reset();
}

// Drops all derived data, then, for a single frame with no global table, moves the local table
// into the global one. The copy must come before the local table is cleared, or the colours would
// be lost.
void THtGifImage::Pack()
{
    FBitmap.reset();
    FGlobalPalette.clear();
    for (int I = 0; I < FFrames.Count(); ++I)
        FFrames.Frames(I)->FreeCaches();
    if (GlobalColorTable().Count() == 0 && FFrames.Count() == 1) {
        THtGIFFrame* Frame = FFrames.Frames(0);
        GlobalColorTable().Assign(Frame->ColorTable());
        Frame->ColorTable().Clear();
    }
}
