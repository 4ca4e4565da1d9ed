/*
 * Turns a bitmap into an 8-bit one with a palette. ReduceColors takes the caller's palette or lets
 * an octree build one from the pixels, then drives a scan engine over the rows, which asks
 * TFastColorLookup for a near palette entry for each pixel. The engine owns the column and the
 * direction: rows alternate between left to right and right to left, so Reset must come before the
 * first row and NextLine after each. The error-diffusing engine also carries colour errors on to
 * later pixels and to the next row.
 */
#include "pressbench/elements/gif/gif_quantize.h"

#include <array>

// ---- nearest colour with a 5-6-5 cache ----

TFastColorLookup::TFastColorLookup(const TGIFPalette& Palette)
    : FPaletteEntries(Palette.begin(), Palette.begin() + std::min<size_t>(Palette.size(), 256)),
      FColors(int(FPaletteEntries.size())), FInverseLookup(65536, -1)
{
    for (int I = 0; I < FColors; ++I) {
        const TGIFColor& C = FPaletteEntries[size_t(I)];
        // The key holds the top 5 bits of blue, 6 of green and 5 of red: pure red gives 31, pure
        // blue 31 << 11 = 63488. If two entries share a key, the first keeps it.
        qint16& Slot = FInverseLookup[size_t(((C.Blue >> 3) << 11) + ((C.Green >> 2) << 5) + (C.Red >> 3))];
        if (Slot == -1)
            Slot = qint16(I);
    }
}

int TFastColorLookup::Lookup(quint32 Rgb, TGIFColor& Res)
{
    const int Red = int((Rgb >> 16) & 0xFF), Green = int((Rgb >> 8) & 0xFF), Blue = int(Rgb & 0xFF);
    qint16& Slot = FInverseLookup[size_t(((Blue >> 3) << 11) + ((Green >> 2) << 5) + (Red >> 3))];
    // Searched once per key and then kept in the slot, so colours that differ only in the dropped
    // low bits get the answer found for the first of them.
    if (Slot == -1) {
        // 0x30000 is 196608, just above the largest possible distance of 3 * 255 * 255 = 195075,
        // so the first entry is always accepted.
        int Best = 0x30000, BestIndex = 0;
        for (int I = 0; I < FColors; ++I) {
            const TGIFColor& C = FPaletteEntries[size_t(I)];
            const int Distance = (C.Red - Red) * (C.Red - Red) + (C.Green - Green) * (C.Green - Green)
                                 + (C.Blue - Blue) * (C.Blue - Blue);
            if (Distance < Best) {
                Best = Distance;
                BestIndex = I;
            }
        }
        Slot = qint16(BestIndex);
    }
    // Needs at least one palette entry; ReduceColors returns early when there is none.
    Res = FPaletteEntries[size_t(Slot)];
    return Slot;
}

// ---- scan engines ----

TDitherEngine::TDitherEngine(int AWidth, TFastColorLookup& Lookup) : FLookup(Lookup), FWidth(AWidth), ErrorLimit(511)
{
    // The table is addressed with an offset of 255, and here it maps each error to itself.
    for (int I = -255; I <= 255; ++I)
        ErrorLimit[size_t(I + 255)] = I;
}

void TDitherEngine::Reset()
{
    FDirection = 1;
    FColumn = 0;
}

int TDitherEngine::Dither(quint32& Rgb)
{
    TGIFColor Chosen;
    const int Index = FLookup.Lookup(Rgb, Chosen);
    Rgb = (quint32(Chosen.Red) << 16) | (quint32(Chosen.Green) << 8) | Chosen.Blue;
    FColumn += FDirection;
    return Index;
}

void TDitherEngine::NextLine()
{
    FDirection = -FDirection;
    // The direction is flipped first, so the new row starts at the edge where the last one ended.
    FColumn = FDirection == 1 ? 0 : FWidth - 1;
}

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int AWidth, TFastColorLookup& Lookup) : TDitherEngine(AWidth, Lookup)
{
    for (int I = 0; I <= 255; ++I) {
        // Small errors pass whole, medium ones grow at half speed and large ones stop at 32, which
        // curbs streaks: 10 stays 10, 40 becomes 16 + 24 / 2 = 28, and 200 becomes 32.
        const int L = I <= 15 ? I : I <= 47 ? 16 + (I - 16) / 2 : 32;
        ErrorLimit[size_t(255 + I)] = L;
        ErrorLimit[size_t(255 - I)] = -L;
    }
    // Two cells more than pixels: positions run from 0 to AWidth on the way right, and from AWidth
    // + 1 down to 1 on the way back.
    for (TChannel& Channel : FChannels)
        Channel.Errors.assign(size_t(AWidth) + 2, 0);
    Reset();
}

void TFloydSteinbergDitherer::Reset()
{
    TDitherEngine::Reset();
    for (TChannel& Channel : FChannels) {
        std::fill(Channel.Errors.begin(), Channel.Errors.end(), 0);
        Channel.Position = 0;
        Channel.CurrentError = Channel.BelowError = Channel.BelowPrevError = 0;
    }
}

int TFloydSteinbergDitherer::Dither(quint32& Rgb)
{
    std::array<int, 3> Wanted{};
    for (int C = 0; C < 3; ++C) {
        TChannel& Channel = FChannels[size_t(C)];
        // Division truncating toward zero, as the C++ operator does.
        int Value = (Channel.CurrentError + Channel.Errors[size_t(Channel.Position)] + 8) / 16;
        // The inner clamp keeps the value within the 511 entries of the limit table; the one below
        // keeps the corrected channel a valid byte for the lookup.
        Value = Limit(std::clamp(Value, -255, 255)) + int((Rgb >> (16 - 8 * C)) & 0xFF);
        Wanted[size_t(C)] = std::clamp(Value, 0, 255);
    }
    TGIFColor Chosen;
    const int Index =
        FLookup.Lookup((quint32(Wanted[0]) << 16) | (quint32(Wanted[1]) << 8) | quint32(Wanted[2]), Chosen);
    const std::array<int, 3> Got{Chosen.Red, Chosen.Green, Chosen.Blue};
    for (int C = 0; C < 3; ++C) {
        TChannel& Channel = FChannels[size_t(C)];
        // The error is measured against the corrected colour, not the source pixel. The weights 7,
        // 3, 5 and 1 add up to 16, matching the division above: an error of 10 is split into 70,
        // 30, 50 and 10.
        const int Err = Wanted[size_t(C)] - Got[size_t(C)];
        if (Err != 0) {
            Channel.Errors[size_t(Channel.Position)] = Channel.BelowPrevError + 3 * Err;
            Channel.BelowPrevError = Channel.BelowError + 5 * Err;
            Channel.BelowError = Err;
        }
        Channel.CurrentError = 7 * Err;
        Channel.Position += FDirection;
    }
    Rgb = (quint32(Chosen.Red) << 16) | (quint32(Chosen.Green) << 8) | Chosen.Blue;
    FColumn += FDirection;
    return Index;
}

void TFloydSteinbergDitherer::NextLine()
{
    for (TChannel& Channel : FChannels) {
        // The sum for the last pixel is still pending and is stored here, before the running
        // errors are cleared for the next row.
        Channel.Errors[size_t(Channel.Position)] = Channel.BelowPrevError;
        Channel.CurrentError = Channel.BelowError = Channel.BelowPrevError = 0;
    }
    TDitherEngine::NextLine();
    // Uses the direction that the base class has just flipped, so it must come after that call.
    for (TChannel& Channel : FChannels)
        Channel.Position = FDirection == 1 ? 0 : FWidth + 1;
}

// ---- octree ----

namespace {

// A leaf stands for one palette colour by its sums and pixel count. An inner node keeps its own
// sums at zero until ReduceTree folds its children into it.
struct TOctreeNode
{
    bool IsLeaf = false;
    quint32 PixelCount = 0;
    quint64 RedSum = 0, GreenSum = 0, BlueSum = 0;
    // Links inner nodes of the same level into a list; it does not own them, the parent's Child
    // does.
    TOctreeNode* Next = nullptr;
    std::array<std::unique_ptr<TOctreeNode>, 8> Child;
};

// Adds pixels one at a time to a tree owned by FTree and merges nodes as soon as there are too
// many leaves, so memory stays bounded however many colours the image has.
class TColorQuantizer
{
public:
    TColorQuantizer(int MaxColors, int ColorBits) : FMaxColors(MaxColors), FColorBits(ColorBits) {}

    void ProcessImage(const TGifBitmap& DIB);
    void GetColorTable(TGIFPalette& Palette) const;

private:
    std::unique_ptr<TOctreeNode> NewNode(int Level);
    void AddColor(quint8 Red, quint8 Green, quint8 Blue);
    void ReduceTree();
    static void Collect(const TOctreeNode& Node, TGIFPalette& Palette);

    std::unique_ptr<TOctreeNode> FTree;
    int FLeafCount = 0;
    // Heads of the lists of inner nodes, one for each level.
    std::array<TOctreeNode*, 9> FReducibleNodes{};
    int FMaxColors;
    int FColorBits;
};

std::unique_ptr<TOctreeNode> TColorQuantizer::NewNode(int Level)
{
    auto Node = std::make_unique<TOctreeNode>();
    Node->IsLeaf = Level == FColorBits;
    if (Node->IsLeaf)
        ++FLeafCount;
    else {
        // Pushed at the front, so ReduceTree takes the newest node of a level first.
        Node->Next = FReducibleNodes[size_t(Level)];
        FReducibleNodes[size_t(Level)] = Node.get();
    }
    return Node;
}

void TColorQuantizer::AddColor(quint8 Red, quint8 Green, quint8 Blue)
{
    TOctreeNode* Node = FTree.get();
    for (int Level = 0; !Node->IsLeaf; ++Level) {
        // Each level looks at one bit of every channel, the highest first. Red 0xC0, green 0x40
        // and blue 0 go to child 4 and then, with mask 0x40, to child 4 + 2 = 6. A node already
        // reduced is a leaf and ends the descent early.
        const int Mask = 0x80 >> Level;
        const int Index = ((Red & Mask) ? 4 : 0) + ((Green & Mask) ? 2 : 0) + ((Blue & Mask) ? 1 : 0);
        if (!Node->Child[size_t(Index)])
            Node->Child[size_t(Index)] = NewNode(Level + 1);
        Node = Node->Child[size_t(Index)].get();
    }
    ++Node->PixelCount;
    Node->RedSum += Red;
    Node->GreenSum += Green;
    Node->BlueSum += Blue;
}

void TColorQuantizer::ReduceTree()
{
    // Starts at the deepest level that still has inner nodes. All children of such a node are
    // leaves and in no list, so deleting them leaves no dangling link.
    int Level = FColorBits - 1;
    while (Level > 0 && FReducibleNodes[size_t(Level)] == nullptr)
        --Level;
    TOctreeNode* Node = FReducibleNodes[size_t(Level)];
    if (Node == nullptr)
        return;
    FReducibleNodes[size_t(Level)] = Node->Next;
    int Children = 0;
    for (auto& Child : Node->Child)
        if (Child) {
            Node->PixelCount += Child->PixelCount;
            Node->RedSum += Child->RedSum;
            Node->GreenSum += Child->GreenSum;
            Node->BlueSum += Child->BlueSum;
            Child.reset();
            ++Children;
        }
    Node->IsLeaf = true;
    // The children vanish and the node becomes a leaf itself: three children lower the count by
    // two, a single child by none.
    FLeafCount -= Children - 1;
}

void TColorQuantizer::ProcessImage(const TGifBitmap& DIB)
{
    if (!FTree)
        FTree = NewNode(0);
    for (int Y = 0; Y < DIB.Height(); ++Y) {
        const quint8* P = DIB.ScanLine(Y);
        for (int X = 0; X < DIB.Width(); ++X, P += 3) {
            // Bytes lie in the order blue, green, red, so the bitmap must have 24 bits per pixel.
            AddColor(P[2], P[1], P[0]);
            // Repeats because folding a node with one child frees no leaf. FMaxColors must be at
            // least 1, since even a fully reduced tree keeps one leaf.
            while (FLeafCount > FMaxColors)
                ReduceTree();
        }
    }
}

void TColorQuantizer::Collect(const TOctreeNode& Node, TGIFPalette& Palette)
{
    if (Node.IsLeaf) {
        // The colour is the mean of all pixels in the leaf, rounded down: red values 10 and 13
        // give 23 / 2 = 11.
        const quint64 N = Node.PixelCount;
        Palette.push_back(
            N == 0 ? TGIFColor{}
                   : TGIFColor{quint8(Node.RedSum / N), quint8(Node.GreenSum / N), quint8(Node.BlueSum / N)});
        return;
    }
    for (const auto& Child : Node.Child)
        if (Child)
            Collect(*Child, Palette);
}

void TColorQuantizer::GetColorTable(TGIFPalette& Palette) const
{
    Palette.clear();
    if (FTree)
        Collect(*FTree, Palette);
}

}  // namespace

void QuantizePalette(const TGifBitmap& DIB, int MaxColors, int ColorBits, TGIFPalette& Palette)
{
    TColorQuantizer Quantizer(MaxColors, ColorBits);
    Quantizer.ProcessImage(DIB);
    Quantizer.GetColorTable(Palette);
}

std::unique_ptr<TGifBitmap> ReduceColors(TGifBitmap& Source, TColorReduction ColorReduction, TDitherMode DitherMode,
                                         const TGIFPalette& Palette, int ReductionBits)
{
    auto Result = std::make_unique<TGifBitmap>();
    if (ColorReduction == rmNone) {
        Result->Assign(Source);
        Result->SetPixelFormat(gpf24bit);
        return Result;
    }
    // The caller's bitmap is changed: it is converted here, and its pixels are later overwritten
    // with the chosen palette colours.
    Source.SetPixelFormat(gpf24bit);
    TGIFPalette Colors = Palette;
    // Six bits of each channel are told apart, and ReductionBits = 8 allows up to 256 colours. The
    // result replaces the palette passed in.
    if (ColorReduction == rmQuantize)
        QuantizePalette(Source, 1 << ReductionBits, 6, Colors);
    TFastColorLookup Lookup(Colors);
    // Covers an empty palette, and also an image without pixels when quantizing. The bitmap
    // returned has not been set up, but is not null.
    if (Lookup.Colors() == 0)
        return Result;
    const int Width = std::abs(Source.Width());
    std::unique_ptr<TDitherEngine> Engine;
    if (DitherMode == dmNearest)
        Engine = std::make_unique<TDitherEngine>(Width, Lookup);
    else
        Engine = std::make_unique<TFloydSteinbergDitherer>(Width, Lookup);
    TDIBWriter(*Result, Colors, std::abs(Source.Height()), Width, gpf8bit);
    Engine->Reset();
    for (int Y = 0; Y < Result->Height(); ++Y) {
        quint8* Src = Source.ScanLine(Y);
        quint8* Dst = Result->ScanLine(Y);
        // The engine moves the column as a side effect of Dither, and the row ends when it leaves
        // the range on either side.
        for (int X = Engine->Column(); X >= 0 && X < Width; X = Engine->Column()) {
            quint8* P = Src + X * 3;
            quint32 Rgb = (quint32(P[2]) << 16) | (quint32(P[1]) << 8) | P[0];
            Dst[X] = quint8(Engine->Dither(Rgb));
            P[0] = quint8(Rgb);
            P[1] = quint8(Rgb >> 8);
            P[2] = quint8(Rgb >> 16);
        }
        Engine->NextLine();
    }
    return Result;
}
