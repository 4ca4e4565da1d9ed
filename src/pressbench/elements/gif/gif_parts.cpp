/*
 * Holds the building blocks of an image: lists that own their parts, colour tables, and the header
 * with its screen descriptor. Edits to a colour table report through Changed, which drops the
 * image's palette cache for the global table and the frame's palette for a local one. Optimize
 * sorts a table by use and renumbers the pixels of the frames that UsingFrames returns, so table
 * and pixels change together. On saving, the header packs the table's size and sort flag into the
 * descriptor before writing both; loading reads the size back from the same bits.
 */
#include "pressbench/elements/gif/gif_extensions.h"

#include <QtEndian>
#include <algorithm>

TGifLimits& GifLimits()
{
    // One object for the whole program, built on the first call. The reference lets a caller
    // change the limits that CheckGifPixels reads.
    static TGifLimits Limits;
    return Limits;
}

void CheckGifPixels(qint64 Width, qint64 Height)
{
    // The product is taken in 64 bits, so two 16-bit sides cannot overflow it: 65535 x 65535 is
    // 4294836225. A zero side passes.
    if (Width < 0 || Height < 0 || Width * Height > GifLimits().MaxPixels)
        throw EHtGIFException(QStringLiteral("Invalid image size"));
}

// ---- part lists ----

int THtGIFPartList::Add(THtGIFPart* Item)
{
    // A part added twice keeps its first index, so the list never holds it twice through Add and
    // does not delete it twice.
    const int Index = IndexOf(Item);
    if (Index >= 0)
        return Index;
    FItems.push_back(Item);
    return Count() - 1;
}

void THtGIFPartList::Delete(int Index)
{
    // The part leaves the list before it is destroyed, so a Remove called during its destruction
    // finds nothing to erase. An index past the end throws from at().
    THtGIFPart* Item = FItems.at(size_t(Index));
    FItems.erase(FItems.begin() + Index);
    delete Item;
}

void THtGIFPartList::Clear()
{
    // Takes the last part each time, so nothing has to shift, and tests the list anew in case
    // destroying a part changes it.
    while (!FItems.empty())
        Delete(Count() - 1);
}

int THtGIFPartList::IndexOf(const THtGIFPart* Item) const
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void THtGIFPartList::Insert(int Index, THtGIFPart* Item)
{
    FItems.insert(FItems.begin() + Index, Item);
}

void THtGIFPartList::Remove(const THtGIFPart* Item)
{
    // Only unlinks the part; unlike Delete it does not destroy it. A part not in the list is
    // ignored.
    const int Index = IndexOf(Item);
    if (Index >= 0)
        FItems.erase(FItems.begin() + Index);
}

void THtGIFPartList::SaveToStream(QIODevice& Stream) const
{
    for (THtGIFPart* Item : FItems)
        Item->SaveToStream(Stream);
}

// ---- colour tables ----

TGIFColor TGIFColorTable::Colors(int Index) const
{
    // Reading is lenient: an index outside the table yields the first colour, and only an empty
    // table throws. SetColors and Delete throw on any bad index.
    if (Index < 0 || Index >= FCount) {
        if (FCount == 0)
            throw EHtGIFException(QStringLiteral("Color table is empty"));
        return FPalette[0];
    }
    return FPalette[size_t(Index)];
}

void TGIFColorTable::SetColors(int Index, const TGIFColor& Color)
{
    if (Index < 0 || Index >= FCount)
        throw EHtGIFException(QStringLiteral("Bad color index"));
    FPalette[size_t(Index)] = Color;
    Changed();
}

int TGIFColorTable::BitsPerPixel() const
{
    if (FCount == 0)
        return 0;
    // The smallest width that can number all entries, but at least 1: 5 colours need 3 bits
    // because 4 < 5 <= 8, and 256 need 8.
    int Bits = 1;
    while ((1 << Bits) < FCount)
        ++Bits;
    return Bits;
}

int TGIFColorTable::Add(const TGIFColor& Color)
{
    // Pixels are single bytes, so no index above 255 could be used.
    if (FCount >= 256)
        throw EHtGIFException(QStringLiteral("Too many colors"));
    FPalette.push_back(Color);
    ++FCount;
    FOptimized = false;
    Changed();
    return FCount - 1;
}

int TGIFColorTable::IndexOf(const TGIFColor& Color) const
{
    for (int I = 0; I < FCount; ++I)
        if (FPalette[size_t(I)] == Color)
            return I;
    return -1;
}

int TGIFColorTable::AddUnique(const TGIFColor& Color)
{
    const int Index = IndexOf(Color);
    return Index >= 0 ? Index : Add(Color);
}

void TGIFColorTable::Delete(int Index)
{
    if (Index < 0 || Index >= FCount)
        throw EHtGIFException(QStringLiteral("Bad color index"));
    FPalette.erase(FPalette.begin() + Index);
    --FCount;
    FOptimized = false;
    Changed();
}

void TGIFColorTable::Clear()
{
    FPalette.clear();
    FCount = 0;
    FOptimized = false;
}

void TGIFColorTable::ImportPalette(const TGIFPalette& Palette)
{
    Clear();
    // Entries beyond the 256th are dropped without an error.
    FPalette.assign(Palette.begin(), Palette.begin() + std::min<size_t>(Palette.size(), 256));
    FCount = int(FPalette.size());
    Changed();
}

void TGIFColorTable::Assign(const TGIFColorTable& Source)
{
    if (&Source == this)
        return;
    ImportPalette(Source.FPalette);
    // ImportPalette has reset the flag by way of Clear, so it must be copied afterwards.
    FOptimized = Source.FOptimized;
    Changed();
}

void TGIFColorTable::LoadFromStream(QIODevice& Stream, int ACount)
{
    Clear();
    // The table is filled only once all bytes have been read, so an exception from the read leaves
    // it empty rather than half loaded.
    std::vector<quint8> Bytes(size_t(ACount) * 3);
    ReadGifExact(Stream, Bytes.data(), qint64(Bytes.size()));
    FPalette.resize(size_t(ACount));
    for (int I = 0; I < ACount; ++I)
        FPalette[size_t(I)] = {Bytes[size_t(I) * 3], Bytes[size_t(I) * 3 + 1], Bytes[size_t(I) * 3 + 2]};
    FCount = ACount;
}

void TGIFColorTable::SaveToStream(QIODevice& Stream) const
{
    if (FCount == 0)
        return;
    // The stored size must be a power of two, so the rest is padded with zeros: 5 colours give 3
    // << 3 = 24 bytes, of which 15 are used.
    QByteArray Bytes(3 << BitsPerPixel(), '\0');
    for (int I = 0; I < FCount; ++I) {
        Bytes[I * 3] = char(FPalette[size_t(I)].Red);
        Bytes[I * 3 + 1] = char(FPalette[size_t(I)].Green);
        Bytes[I * 3 + 2] = char(FPalette[size_t(I)].Blue);
    }
    Stream.write(Bytes);
}

void TGIFColorTable::RemapIndices(const std::vector<int>& Map)
{
    for (THtGIFFrame* Frame : UsingFrames()) {
        quint8* Pixel = Frame->Data();
        // Map is indexed by the old index and gives the new one. Pixels beyond its size have no
        // entry and stay as they are.
        for (qint64 I = 0; I < Frame->DataSize(); ++I)
            if (Pixel[I] < Map.size())
                Pixel[I] = quint8(Map[Pixel[I]]);
        // The transparent index has to move along with the pixels, or a visible colour would turn
        // transparent.
        if (Frame->Transparent()) {
            TGIFGraphicControlExtension* GCE = Frame->GraphicControlExtension();
            if (GCE->TransparentColorIndex() < int(Map.size()))
                GCE->SetTransparentColorIndex(Map[size_t(GCE->TransparentColorIndex())]);
        }
        Frame->FreeCaches();
    }
}

bool TGIFColorTable::Optimize()
{
    if (FCount <= 1)
        return false;
    FOptimized = true;
    struct TUsage
    {
        qint64 Count;
        int OldIndex;
    };
    std::vector<TUsage> Usage(static_cast<size_t>(FCount));
    for (int I = 0; I < FCount; ++I)
        Usage[size_t(I)] = {0, I};
    for (const THtGIFFrame* Frame : UsingFrames()) {
        const quint8* Pixel = Frame->Data();
        for (qint64 I = 0; I < Frame->DataSize(); ++I)
            if (Pixel[I] < FCount)
                ++Usage[Pixel[I]].Count;
    }
    // The partitioning order decides the order of equal counts.
    const auto QuickSort = [&](auto&& Self, int First, int Last) -> void {
        // Sorts by falling count, recursing into the left part and looping on the right. Counts 0,
        // 7, 3 have the pivot 7: the first swap gives 7, 0, 3 and the next round 7, 3, 0, so the
        // old indices now stand as 1, 2, 0.
        while (First < Last) {
            int I = First, J = Last;
            const qint64 Pivot = Usage[size_t((First + Last) / 2)].Count;
            while (I <= J) {
                while (Usage[size_t(I)].Count > Pivot)
                    ++I;
                while (Usage[size_t(J)].Count < Pivot)
                    --J;
                if (I <= J)
                    std::swap(Usage[size_t(I++)], Usage[size_t(J--)]);
            }
            if (First < J)
                Self(Self, First, J);
            First = I;
        }
    };
    QuickSort(QuickSort, 0, FCount - 1);
    bool InOrder = true;
    for (int I = 0; I < FCount && InOrder; ++I)
        InOrder = Usage[size_t(I)].OldIndex == I;
    if (InOrder)
        return true;
    // Usage gives the old index for each new position, and Map is its inverse: the order 1, 2, 0
    // becomes Map[1] = 0, Map[2] = 1, Map[0] = 2.
    std::vector<int> Map(static_cast<size_t>(FCount));
    for (int I = 0; I < FCount; ++I)
        Map[size_t(Usage[size_t(I)].OldIndex)] = I;
    // Done while the table still has its full length, so that every old index has a valid target.
    RemapIndices(Map);
    TGIFPalette Reordered(static_cast<size_t>(FCount));
    for (int I = 0; I < FCount; ++I)
        Reordered[size_t(Map[size_t(I)])] = FPalette[size_t(I)];
    FPalette = std::move(Reordered);
    // Counts fall from here on, so the first zero starts the unused tail and everything from it
    // can go. With counts 7, 3, 0 two colours remain.
    for (int I = 0; I < FCount; ++I)
        if (Usage[size_t(I)].Count == 0) {
            FCount = I;
            FPalette.resize(size_t(I));
            break;
        }
    Changed();
    return true;
}

TGIFGlobalColorTable::~TGIFGlobalColorTable() = default;

bool TGIFGlobalColorTable::Optimize()
{
    // With no pixels every count would be zero, and the table could be cut to nothing.
    if (FHeader->Image()->Empty())
        return false;
    return TGIFColorTable::Optimize();
}

void TGIFGlobalColorTable::Changed()
{
    FHeader->Image()->ClearPaletteCache();
}

std::vector<THtGIFFrame*> TGIFGlobalColorTable::UsingFrames() const
{
    std::vector<THtGIFFrame*> Frames;
    const TGIFImageList& List = FHeader->Image()->Frames();
    // Compared by address: a frame belongs here only if its active table is this very object, not
    // one with equal colours.
    for (int I = 0; I < List.Count(); ++I)
        if (&List.Frames(I)->ActiveColorTable() == this)
            Frames.push_back(List.Frames(I));
    return Frames;
}

TGIFLocalColorTable::~TGIFLocalColorTable() = default;

void TGIFLocalColorTable::Changed()
{
    FFrame->FLocalPalette.clear();
}

std::vector<THtGIFFrame*> TGIFLocalColorTable::UsingFrames() const
{
    return {FFrame};
}

// ---- header ----

TGIFHeader::TGIFHeader(THtGifImage* AImage) : THtGIFPart(AImage), FColorTable(this)
{}

TGIFHeader::~TGIFHeader() = default;

THtGIFVersion TGIFHeader::Version() const
{
    // The sort flag and the aspect ratio have a meaning only in 89a, so either one rules out the
    // older version.
    return FColorTable.Optimized() || AspectRatio() != 0 ? gv89a : gv87a;
}

void TGIFHeader::Clear()
{
    FColorTable.Clear();
    FScreenDescriptor = {};
}

void TGIFHeader::Prepare()
{
    const int Bits = FColorTable.BitsPerPixel();
    int Packed = FColorTable.Count() > 0 ? 0x80 : 0;
    if (FColorTable.Count() > 0 && FColorTable.Optimized())
        Packed |= 0x08;
    // The width less one goes into bits 4 to 6 and bits 0 to 2. Five colours give 3 bits, hence
    // 0x80 | 0x20 | 0x02 = 0xA2, or 0xAA when the table is sorted.
    Packed |= (((Bits - 1) << 4) & 0x70) | ((Bits - 1) & 7);
    FScreenDescriptor.PackedFields = quint8(Packed);
}

void TGIFHeader::Assign(const TGIFHeader& Source)
{
    if (&Source == this)
        return;
    FColorTable.Assign(Source.FColorTable);
    FScreenDescriptor = Source.FScreenDescriptor;
}

void TGIFHeader::Assign(const TGIFColorTable& Source)
{
    // Clear resets the screen descriptor too, so size and background index are lost here, while
    // the other Assign copies them.
    Clear();
    FColorTable.Assign(Source);
}

void TGIFHeader::SetBackgroundColorIndex(int Value)
{
    // Wraps into 0..255 for negative values as well: -1 becomes 255 and 300 becomes 44. The range
    // of the table is checked only if it has colours.
    Value = ((Value % 256) + 256) % 256;
    if (FColorTable.Count() != 0 && Value >= FColorTable.Count())
        Value = 0;
    FScreenDescriptor.BackgroundColorIndex = quint8(Value);
}

quint32 TGIFHeader::BackgroundColor() const
{
    return GIFColorToColor(FColorTable.Colors(BackgroundColorIndex()));
}

void TGIFHeader::SetBackgroundColor(quint32 Color)
{
    // A colour not yet in the table is appended, which throws if there are already 256.
    SetBackgroundColorIndex(FColorTable.AddUnique(ColorToGIFColor(Color)));
}

void TGIFHeader::LoadFromStream(QIODevice& Stream)
{
    const qint64 Start = Stream.pos();
    char Signature[6];
    ReadGifExact(Stream, Signature, 6);
    const auto IsGif = [&] { return QByteArray(Signature, 3).toUpper() == "GIF"; };
    if (!IsGif()) {
        // Gives the signature a second chance four bytes further on, for data with a short prefix.
        // Start is needed because the image may begin in the middle of the stream.
        Stream.seek(Start + 4);
        ReadGifExact(Stream, Signature, 6);
        if (!IsGif())
            throw EHtGIFException(QStringLiteral("Bad GIF signature"));
    }
    TGIFScreenDescriptor Screen{};
    ReadGifExact(Stream, &Screen, sizeof(Screen));
    Screen.ScreenWidth = qFromLittleEndian(Screen.ScreenWidth);
    Screen.ScreenHeight = qFromLittleEndian(Screen.ScreenHeight);
    FScreenDescriptor = Screen;
    // The low three bits hold the width less one: 2 means 2 << 2 = 8 entries, the padded size that
    // SaveToStream writes for 5 colours.
    if ((Screen.PackedFields & 0x80) != 0)
        FColorTable.LoadFromStream(Stream, 2 << (Screen.PackedFields & 7));
    else
        FColorTable.Clear();
}

void TGIFHeader::SaveToStream(QIODevice& Stream)
{
    // Asks the image, not just this header, as the signature speaks for the whole file.
    const THtGIFVersion Version = FImage->Version();
    if (Version == gvUnknown)
        throw EHtGIFException(QStringLiteral("Cannot save empty GIF"));
    // Has to run before the descriptor is copied, and before its table flag is tested below.
    Prepare();
    Stream.write(Version == gv87a ? "GIF87a" : "GIF89a", 6);
    // The byte order is changed in a copy, so the member keeps the host's order for later use.
    TGIFScreenDescriptor Screen = FScreenDescriptor;
    Screen.ScreenWidth = qToLittleEndian(Screen.ScreenWidth);
    Screen.ScreenHeight = qToLittleEndian(Screen.ScreenHeight);
    Stream.write(reinterpret_cast<const char*>(&Screen), sizeof(Screen));
    if ((FScreenDescriptor.PackedFields & 0x80) != 0)
        FColorTable.SaveToStream(Stream);
}
