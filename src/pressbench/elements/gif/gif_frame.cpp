/*
 * Holds one GIF frame, its bounds, pixel indexes, colour table and extensions, and reads, writes
 * and copies it. LoadFromStream takes the extensions first, since they precede the image
 * descriptor, then the descriptor, the colour table and the compressed pixels; SaveToStream writes
 * in that order. FData holds one index per pixel, rows top to bottom, and may be empty. SetPixels
 * and a change of size drop FBitmap. A frame adds itself to its image on construction, and the
 * image grows to enclose it.
 */
#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"
#include "pressbench/elements/gif/gif_lzw.h"

#include <QBuffer>
#include <QtEndian>

THtGIFFrame::THtGIFFrame(THtGifImage* GIFImage) : THtGIFPart(GIFImage), FColorTable(this), FExtensions(this)
{
    FImageDescriptor.Separator = ',';
    FImage->Frames().Add(this);
}

THtGIFFrame::~THtGIFFrame()
{
    // Destroying an extension calls back into Extensions() and may clear FGCE, so the list is
    // emptied while the frame is still whole.
    FExtensions.Clear();
    FImage->Frames().Remove(this);
}

THtGIFVersion THtGIFFrame::Version() const
{
    return FColorTable.Optimized() || FExtensions.Count() > 0 ? gv89a : gv87a;
}

void THtGIFFrame::Clear()
{
    FExtensions.Clear();
    FColorTable.Clear();
    FData.clear();
    SetBounds(0, 0, 0, 0);
    FGCE = nullptr;
    FreeCaches();
}

bool THtGIFFrame::Empty() const
{
    return FData.empty() || Width() == 0 || Height() == 0;
}

int THtGIFFrame::BackgroundIndex() const
{
    return Transparent() ? FGCE->TransparentColorIndex() : 0;
}

void THtGIFFrame::AllocateData()
{
    CheckGifPixels(Width(), Height());
    // Pixels start as the transparent index when there is one, else as 0. The product is taken in
    // size_t because 65535 by 65535 overflows an int.
    FData.assign(size_t(Width()) * size_t(Height()), quint8(BackgroundIndex()));
}

void THtGIFFrame::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Position plus size must fit 16 bits: left 60000 with width 6000 is refused. The test
    // precedes the writes, so the old bounds survive it.
    if (ALeft < 0 || ATop < 0 || AWidth < 0 || AHeight < 0 || ALeft + AWidth > 65535 || ATop + AHeight > 65535)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
    const bool Resized = AWidth != Width() || AHeight != Height();
    if (Resized)
        CheckGifPixels(AWidth, AHeight);
    FImageDescriptor.Left = quint16(ALeft);
    FImageDescriptor.Top = quint16(ATop);
    FImageDescriptor.Width = quint16(AWidth);
    FImageDescriptor.Height = quint16(AHeight);
    // A new size discards the pixels, while a mere move keeps them.
    if (Resized) {
        FBitmap.reset();
        AllocateData();
    }
    if (FImage->Width() < ALeft + AWidth)
        FImage->SetWidth(ALeft + AWidth);
    if (FImage->Height() < ATop + AHeight)
        FImage->SetHeight(ATop + AHeight);
}

QRect THtGIFFrame::BoundsRect() const
{
    return QRect(Left(), Top(), Width(), Height());
}

void THtGIFFrame::SetBoundsRect(const QRect& Rect)
{
    SetBounds(Rect.left(), Rect.top(), Rect.width(), Rect.height());
}

void THtGIFFrame::SetInterlaced(bool Value)
{
    if (Value)
        FImageDescriptor.PackedFields |= 0x40;
    else
        FImageDescriptor.PackedFields &= ~0x40;
}

TGIFColorTable& THtGIFFrame::ActiveColorTable()
{
    if (FColorTable.Count() > 0)
        return FColorTable;
    if (FImage->GlobalColorTable().Count() > 0)
        return FImage->GlobalColorTable();
    // With no colours anywhere the frame's own empty table is returned, so a colour added through
    // the result becomes local to the frame.
    return FColorTable;
}

const TGIFColorTable& THtGIFFrame::ActiveColorTable() const
{
    return const_cast<THtGIFFrame*>(this)->ActiveColorTable();
}

quint8* THtGIFFrame::Scanline(int Y)
{
    if (Y < 0 || Y >= Height())
        throw EHtGIFException(QStringLiteral("Invalid pixel coordinates"));
    // Pixels may not exist yet, for example after Decompress gave up on the code size. A zero
    // width leaves them empty even after allocation, hence the second test.
    if (FData.empty())
        AllocateData();
    if (FData.empty())
        throw EHtGIFException(QStringLiteral("Image is empty"));
    return FData.data() + size_t(Y) * size_t(Width());
}

quint8 THtGIFFrame::Pixels(int X, int Y)
{
    if (X < 0 || X >= Width())
        throw EHtGIFException(QStringLiteral("Invalid pixel coordinates"));
    return Scanline(Y)[X];
}

void THtGIFFrame::SetPixels(int X, int Y, int Value)
{
    if (X < 0 || X >= Width())
        throw EHtGIFException(QStringLiteral("Invalid pixel coordinates"));
    quint8* Row = Scanline(Y);
    // 257 wraps to 1 and -1 to 255. An unchanged value returns before the table check, so it keeps
    // FBitmap and is accepted even when the table lacks that index.
    const quint8 Byte = quint8(Value % 256);
    if (Row[X] == Byte)
        return;
    if (Byte >= ActiveColorTable().Count())
        throw EHtGIFException(QStringLiteral("Color not in color table"));
    FBitmap.reset();
    Row[X] = Byte;
}

bool THtGIFFrame::Transparent() const
{
    return FGCE != nullptr && FGCE->Transparent();
}

int THtGIFFrame::Delay() const
{
    return FGCE == nullptr || FGCE->Delay() == 0 ? 10 : FGCE->Delay();
}

void THtGIFFrame::SetDelay(int Value)
{
    // The result needs no variable: the constructor adds the object to the extension list and, as
    // FGCE is null, makes it FGCE.
    if (FGCE == nullptr)
        new TGIFGraphicControlExtension(this);
    FGCE->SetDelay(Value);
}

void THtGIFFrame::MakeTransparent(int ColorIndex)
{
    auto* GCE = new TGIFGraphicControlExtension(this);
    GCE->SetTransparent(true);
    GCE->SetTransparentColorIndex(ColorIndex);
}

TGIFPalette THtGIFFrame::Palette() const
{
    if (FBitmap)
        return FBitmap->Palette();
    if (!FLocalPalette.empty())
        return FLocalPalette;
    if (FColorTable.Count() > 0) {
        auto* Self = const_cast<THtGIFFrame*>(this);
        Self->FLocalPalette = FColorTable.Data();
        Self->FLocalPalette.resize(size_t(FColorTable.Count()));
        return FLocalPalette;
    }
    return FImage->Palette();
}

void THtGIFFrame::SetPalette(const TGIFPalette& Value)
{
    if (Value == FLocalPalette)
        return;
    if (FBitmap && FBitmap->Palette() != Value)
        FBitmap.reset();
    FLocalPalette = Value;
}

void THtGIFFrame::FreeCaches()
{
    FBitmap.reset();
    FLocalPalette.clear();
}

// ---- reading ----

void THtGIFFrame::LoadFromStream(QIODevice& Stream)
{
    Clear();
    FExtensions.LoadFromStream(Stream);
    char Next = 0;
    if (!Stream.getChar(&Next))
        return;
    // The byte was only peeked at, so it is put back for the descriptor or the caller. A ";" or a
    // zero leaves a frame that has extensions but no pixels.
    Stream.seek(Stream.pos() - 1);
    if (Next == ';' || Next == 0)
        return;
    TGIFImageDescriptor Descriptor{};
    ReadGifExact(Stream, &Descriptor, sizeof(Descriptor));
    if (Descriptor.Separator != ',')
        throw EHtGIFException(QStringLiteral("Invalid GIF data"));
    Descriptor.Left = qFromLittleEndian(quint16(Descriptor.Left));
    Descriptor.Top = qFromLittleEndian(quint16(Descriptor.Top));
    Descriptor.Width = qFromLittleEndian(quint16(Descriptor.Width));
    Descriptor.Height = qFromLittleEndian(quint16(Descriptor.Height));
    // If either side is 0 both are replaced: 0 by 50 in a 320 by 200 image becomes 320 by 200.
    if (Descriptor.Width == 0 || Descriptor.Height == 0) {
        Descriptor.Width = quint16(FImage->Width());
        Descriptor.Height = quint16(FImage->Height());
    }
    // Checked before anything is allocated for the frame.
    if (Descriptor.Left + Descriptor.Width > 65535 || Descriptor.Top + Descriptor.Height > 65535)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
    CheckGifPixels(Descriptor.Width, Descriptor.Height);
    FImageDescriptor = Descriptor;
    // The low three bits give the entry count: 7 means 2 << 7, or 256, and 0 means 2.
    if ((Descriptor.PackedFields & 0x80) != 0)
        FColorTable.LoadFromStream(Stream, 2 << (Descriptor.PackedFields & 7));
    Decompress(Stream);
    // The size is unchanged, so this keeps the pixels and only lets the image grow around the
    // frame.
    if (!Empty())
        SetBounds(Left(), Top(), Width(), Height());
}

void THtGIFFrame::Decompress(QIODevice& Stream)
{
    char MinCodeSize = 0;
    // No exception here: a missing code size or one above 12 leaves FData empty, so the frame
    // counts as Empty().
    if (!Stream.getChar(&MinCodeSize) || quint8(MinCodeSize) > 12)
        return;
    FImage->ChargePixels(qint64(Width()) * Height());
    AllocateData();
    DecodeGifPixels(Stream, quint8(MinCodeSize), FData.data(), Width(), Height(), Interlaced());
}

void TGIFExtensionList::LoadFromStream(QIODevice& Stream)
{
    char Byte = 0;
    if (!Stream.getChar(&Byte))
        return;
    while (Byte != ',' && Byte != ';') {
        if (Byte != '!')
            break;
        const TGIFExtensionClass Class = TGIFExtension::FindExtension(Stream);
        if (!Class)
            throw EHtGIFException(QStringLiteral("Unknown extension type"));
        // Back onto the "!", because the extension's own LoadFromStream checks introducer and
        // label together.
        Stream.seek(Stream.pos() - 1);
        // Held here while loading: if that throws, the destructor takes the half-read extension
        // out of the frame's list.
        std::unique_ptr<TGIFExtension> Extension(Class(FFrame));
        Extension->LoadFromStream(Stream);
        Add(Extension.release());
        if (!Stream.getChar(&Byte))
            return;
    }
    Stream.seek(Stream.pos() - 1);
}

TGIFExtensionList::~TGIFExtensionList()
{
    Clear();
}

TGIFExtension* TGIFExtensionList::Extensions(int Index) const
{
    return static_cast<TGIFExtension*>(Items(Index));
}

void TGIFExtensionList::Assign(const TGIFExtensionList& Source)
{
    // Reading back creates new extensions bound to this list's frame. They join whatever is
    // already there, so the list must be cleared first, as THtGIFFrame::Assign does.
    QBuffer Buffer;
    Buffer.open(QIODevice::ReadWrite);
    Source.SaveToStream(Buffer);
    Buffer.seek(0);
    LoadFromStream(Buffer);
}

// ---- writing ----

void THtGIFFrame::SaveToStream(QIODevice& Stream)
{
    FExtensions.SaveToStream(Stream);
    if (Empty())
        return;
    // Keeps only bits 0x40 (interlaced) and 0x10; the table bits are rebuilt from FColorTable. A
    // BitsPerPixel of 8 stores 7, which LoadFromStream turns back into 256 entries.
    int Packed = FImageDescriptor.PackedFields & 0x50;
    if (FColorTable.Count() > 0) {
        Packed |= 0x80;
        if (FColorTable.Optimized())
            Packed |= 0x20;
        Packed |= (FColorTable.BitsPerPixel() - 1) & 7;
    }
    FImageDescriptor.PackedFields = quint8(Packed);
    TGIFImageDescriptor Descriptor = FImageDescriptor;
    Descriptor.Left = qToLittleEndian(quint16(Descriptor.Left));
    Descriptor.Top = qToLittleEndian(quint16(Descriptor.Top));
    Descriptor.Width = qToLittleEndian(quint16(Descriptor.Width));
    Descriptor.Height = qToLittleEndian(quint16(Descriptor.Height));
    Stream.write(reinterpret_cast<const char*>(&Descriptor), sizeof(Descriptor));
    FColorTable.SaveToStream(Stream);
    Compress(Stream);
}

void THtGIFFrame::Compress(QIODevice& Stream) const
{
    int Bits, MaxColor;
    if (FColorTable.Count() > 0) {
        Bits = FColorTable.BitsPerPixel();
        MaxColor = FColorTable.Count();
    } else {
        Bits = FImage->BitsPerPixel();
        MaxColor = 1 << Bits;
    }
    // Interlaced frames keep their flag, so their rows go in pass order.
    std::vector<quint8> PassOrder;
    const quint8* Pixels = FData.data();
    // FData keeps its rows top to bottom, while for 8 rows the GIF pass order is 0, 4, 2, 6, 1, 3,
    // 5, 7.
    if (Interlaced()) {
        PassOrder.resize(FData.size());
        const size_t RowSize = size_t(Width());
        size_t Out = 0;
        for (const int Row : GifInterlacedRows(Height())) {
            std::copy_n(FData.data() + size_t(Row) * RowSize, RowSize, PassOrder.data() + Out);
            Out += RowSize;
        }
        Pixels = PassOrder.data();
    }
    TLZWEncoder Encoder;
    Encoder.Compress(Stream, Bits, MaxColor, Pixels, Height(), Width());
}

// ---- copying ----

void THtGIFFrame::Assign(const THtGIFFrame* Source)
{
    if (Source == this)
        return;
    Clear();
    if (Source == nullptr || Source->Empty())
        return;
    FImageDescriptor = Source->FImageDescriptor;
    FData = Source->FData;
    // Takes the table in use, perhaps the global one, so the colours hold when this frame sits in
    // another image.
    FColorTable.Assign(Source->ActiveColorTable());
    FExtensions.Assign(Source->FExtensions);
    if (Source->FBitmap) {
        FBitmap = std::make_unique<TGifBitmap>();
        FBitmap->Assign(*Source->FBitmap);
    }
    // The descriptor was copied directly, without SetBounds, so the image has to be grown here.
    if (FImage->Width() < Left() + Width())
        FImage->SetWidth(Left() + Width());
    if (FImage->Height() < Top() + Height())
        FImage->SetHeight(Top() + Height());
}
