/*
 * Reads a JBIG2 stream segment by segment and composes its regions into a one-bit page. Decode
 * runs the global segments first and then the image's own, on one page object, so that later
 * segments can refer to symbol dictionaries of either. Dictionaries are decoded while the segments
 * are being read; text and generic regions only parse their headers then, and are drawn in a
 * second pass. Symbols are passed around as plain pointers, so the dictionary that created them
 * must outlive each region that uses them. All decoders draw on the page's Steps, which limits the
 * work of the whole image rather than of one region.
 */
#include "pressbench/pdfreader/jbig2/jbig2_image.h"

#include "pressbench/pdfreader/jbig2/jbig2_decoder.h"
#include "pressbench/pdfreader/jbig2/jbig2_generic.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <cstring>

namespace {

// Big-endian fields of one segment's data.
class TJBig2Stream
{
public:
    explicit TJBig2Stream(const QByteArray& AData) : Data(AData) {}

    quint32 Read(int Bytes)
    {
        // Checked before the loop, so a field is either read whole or the image is rejected.
        if (Pos + Bytes > Data.size())
            InvalidJBIG2();
        quint32 V = 0;
        for (int i = 0; i < Bytes; ++i)
            V = (V << 8) | quint8(Data[Pos++]);
        return V;
    }
    qint8 Signed() { return qint8(Read(1)); }
    void ReadAT(TJBIG2ATPixel* AT, int Count)
    {
        for (int i = 0; i < Count; ++i) {
            AT[i].X = Signed();
            AT[i].Y = Signed();
        }
    }

    QByteArray Data;
    qsizetype Pos = 0;
};

struct TRegionInfo
{
    qint64 Width;
    qint64 Height;
    qint32 X;
    qint32 Y;
    int Operator;

    void Read(TJBig2Stream& S)
    {
        Width = S.Read(4);
        Height = S.Read(4);
        // The position is signed, so a region may start left of or above the page; the sizes above
        // stay unsigned in 64 bits.
        X = qint32(S.Read(4));
        Y = qint32(S.Read(4));
        Operator = S.Read(1) & 7;
        // Values 0 to 4 are the ones later cast to a pixel operation in CombineRegion.
        if (Operator > 4)
            InvalidJBIG2();
    }
};

using TSymbols = std::vector<const TJBIG2Image*>;

// The placement and refinement parameters of a text region (T.88 6.4.2).
struct TTextParams
{
    // The defaults are what a symbol built from several instances uses: strips of one row, the top
    // left corner as reference, no transposition. The symbol dictionary relies on them and sets
    // only the refinement fields and the instance count.
    bool SBREFINE = false;
    int SBSTRIPS = 1;
    int REFCORNER = 1;
    bool TRANSPOSED = false;
    int SBCOMBOP = 0;
    int SBDEFPIXEL = 0;
    int SBDSOFFSET = 0;
    int SBRTEMPLATE = 0;
    qint64 SBNUMINSTANCES = 0;
    TJBIG2ATPixel RAT[2] = {{-1, -1}, {-1, -1}};
};

std::unique_ptr<TJBIG2Image> RefinedSymbol(TJBIG2Decoder& D, const TJBIG2Image& Reference, qint64 Width, qint64 Height,
                                           int Template, qint32 DX, qint32 DY, const TJBIG2ATPixel* AT)
{
    // Width and Height can be the sum of a symbol size and a decoded difference; NewJBIG2Bitmap
    // rejects negative or oversized results before anything is allocated.
    auto Bitmap = NewJBIG2Bitmap(Width, Height, PDFReaderLimits().MaxJBIG2SymbolPixels);
    DecodeJBIG2Refinement(D, *Bitmap, Reference, Template, DX, DY, AT);
    return Bitmap;
}

// For values where out-of-band has no meaning. Reading on with the 0 that DecodeInteger returns in
// that case would hide the damage.
qint32 Checked(TJBIG2Decoder& D, TJBIG2Decoder::TIntegerContext Context)
{
    const qint32 V = D.DecodeInteger(Context);
    if (D.OutOfBand)
        InvalidJBIG2();
    return V;
}

// T.88 6.4.5 with arithmetic coding.
void DecodeTextRegion(TJBIG2Decoder& D, TJBIG2Image& Region, const TTextParams& P, const TSymbols& Symbols)
{
    Region.Fill(P.SBDEFPIXEL);
    // T counts across the strips and S along them. Both are kept in 64 bits because they add up
    // many decoded 32-bit differences.
    qint64 StripT = -qint64(Checked(D, TJBIG2Decoder::IADT)) * P.SBSTRIPS;
    qint64 FirstS = 0;
    qint64 Instances = 0;
    while (Instances < P.SBNUMINSTANCES) {
        StripT += qint64(Checked(D, TJBIG2Decoder::IADT)) * P.SBSTRIPS;
        // The first S of a strip is relative to the first S of the strip before, not to where that
        // strip ended, so CurS works on a copy.
        FirstS += Checked(D, TJBIG2Decoder::IAFS);
        qint64 CurS = FirstS;
        for (bool First = true;; First = false) {
            // The first instance of a strip takes its S from IAFS; the later ones read IADS, whose
            // out-of-band value ends the strip.
            if (!First) {
                const qint32 IDS = D.DecodeInteger(TJBIG2Decoder::IADS);
                if (D.OutOfBand)
                    break;
                CurS += qint64(IDS) + P.SBDSOFFSET;
            }
            // With strips of one row there is no offset inside the strip and none is coded;
            // reading one would put the decoder out of step.
            const qint64 CurT = P.SBSTRIPS == 1 ? 0 : Checked(D, TJBIG2Decoder::IAIT);
            const qint64 T = StripT + CurT;
            const qint32 ID = D.DecodeIAID();
            // The code length is rounded up to whole bits, so with 5 symbols the 3-bit codes 5 to
            // 7 name nothing. In a dictionary, IDs of symbols not decoded yet are caught here as
            // well.
            if (ID < 0 || ID >= qint32(Symbols.size()))
                InvalidJBIG2();
            const TJBIG2Image* Symbol = Symbols[std::size_t(ID)];
            std::unique_ptr<TJBIG2Image> Refined;
            if (P.SBREFINE && Checked(D, TJBIG2Decoder::IARI) > 0) {
                const qint32 RDW = Checked(D, TJBIG2Decoder::IARDW);
                const qint32 RDH = Checked(D, TJBIG2Decoder::IARDH);
                const qint32 RDX = Checked(D, TJBIG2Decoder::IARDX);
                const qint32 RDY = Checked(D, TJBIG2Decoder::IARDY);
                // Halves with rounding down: 3 gives 1 and -3 gives -2, where plain division would
                // give -1. Widening to 64 bits first lets the smallest qint32 be negated.
                const auto Half = [](qint32 V) { return qint32(V >= 0 ? V / 2 : -((-qint64(V) + 1) / 2)); };
                Refined = RefinedSymbol(D, *Symbol, qint64(Symbol->Width()) + RDW, qint64(Symbol->Height()) + RDH,
                                        P.SBRTEMPLATE, Half(RDW) + RDX, Half(RDH) + RDY, P.RAT);
                Symbol = Refined.get();
            }
            const qint64 W = Symbol->Width();
            const qint64 H = Symbol->Height();
            const bool Right = P.REFCORNER == 2 || P.REFCORNER == 3;
            const bool Bottom = P.REFCORNER == 0 || P.REFCORNER == 2;
            // CurS has to end on the far edge of the symbol whichever corner is the reference. If
            // that corner lies on the far side, the extent is added before drawing, otherwise
            // after it. With W = 10 and CurS = 100, a right corner gives S = 109 and X = 100, a
            // left corner X = 100 and then CurS = 109.
            if (!P.TRANSPOSED && Right)
                CurS += W - 1;
            else if (P.TRANSPOSED && Bottom)
                CurS += H - 1;
            const qint64 S = CurS;
            qint64 X, Y;
            if (!P.TRANSPOSED) {
                X = Right ? S - W + 1 : S;
                Y = Bottom ? T - H + 1 : T;
            } else {
                X = Right ? T - W + 1 : T;
                Y = Bottom ? S - H + 1 : S;
            }
            // drawing a large symbol many times is work too
            D.State.Charge(W * H / 8 + 1);
            // Positions that do not fit a qint32 are not drawn, but the instance still counts and
            // still moves CurS.
            if (X > INT_MIN && X < INT_MAX && Y > INT_MIN && Y < INT_MAX)
                Region.CombineRegion(*Symbol, qint32(X), qint32(Y), P.SBCOMBOP);
            if (!P.TRANSPOSED && !Right)
                CurS += W - 1;
            else if (P.TRANSPOSED && !Bottom)
                CurS += H - 1;
            // Uses > rather than >= so that the loop goes on to read the out-of-band IADS behind
            // the last instance. When the region is a symbol in a dictionary, the same decoder
            // reads the next symbol right after it.
            if (++Instances > P.SBNUMINSTANCES)
                break;
        }
    }
}

}  // namespace

// One region or dictionary segment; Decode draws regions into the page.
class TJBIG2Region
{
public:
    virtual ~TJBIG2Region() = default;
    // Does nothing by default, which suits dictionaries: they are finished by their constructor.
    virtual void Decode() {}
};

// One parsed segment. Region stays null for the types that leave nothing to draw or refer to, so
// users have to test it.
struct TJBIG2Image::TJBIG2Segment
{
    quint32 Number = 0;
    quint8 Flags = 0;
    std::vector<quint32> Referred;
    std::unique_ptr<TJBIG2Region> Region;
};

namespace {

class TJBIG2SymbolDictionary : public TJBIG2Region
{
public:
    TJBIG2SymbolDictionary(TJBig2Stream& S, const TSymbols& Input, qint64& Steps)
    {
        const quint32 Flags = S.Read(2);
        // Refuses Huffman coding with its table choices, and coding contexts taken over from
        // another dictionary (bit 8).
        if (Flags & 0x01BD)
            InvalidJBIG2();
        const bool RefAgg = Flags & 2;
        const int Template = (Flags >> 10) & 3;
        const int RTemplate = (Flags >> 12) & 1;
        TJBIG2ATPixel AT[4] = {};
        S.ReadAT(AT, Template == 0 ? 4 : 1);
        TJBIG2ATPixel RAT[2] = {{-1, -1}, {-1, -1}};
        if (RefAgg && RTemplate == 0)
            S.ReadAT(RAT, 2);
        const qint64 NumExported = S.Read(4);
        const qint64 NumNew = S.Read(4);
        const qint64 MaxSymbols = PDFReaderLimits().MaxJBIG2Symbols;
        // NumNew is tested before it is used in the sum, and all counts before any symbol is
        // decoded.
        if (NumNew > MaxSymbols || qint64(Input.size()) + NumNew > MaxSymbols || NumExported > MaxSymbols)
            InvalidJBIG2();
        All = Input;
        const qint64 Total = qint64(Input.size()) + NumNew;
        // Symbol IDs are coded for the input and all new symbols together, even while the first
        // new one is decoded. With 3 inputs and 5 new symbols each ID has 3 bits, though only 0 to
        // 2 are valid at first.
        TJBIG2Decoder D(S.Data, S.Pos, Total, Steps);
        qint64 HeightClass = 0;
        qint64 Decoded = 0;
        while (Decoded < NumNew) {
            // Symbols come in classes of equal height, each height coded as the difference from
            // the class before. Within a class the widths are differences too, starting from 0,
            // until an out-of-band value closes it.
            HeightClass += Checked(D, TJBIG2Decoder::IADH);
            if (HeightClass < 0)
                InvalidJBIG2();
            qint64 Width = 0;
            for (;;) {
                const qint32 DW = D.DecodeInteger(TJBIG2Decoder::IADW);
                if (D.OutOfBand)
                    break;
                Width += DW;
                // Also stops a class that holds more symbols than the header announced.
                if (Width <= 0 || Decoded >= NumNew)
                    InvalidJBIG2();
                std::unique_ptr<TJBIG2Image> Symbol;
                if (!RefAgg) {
                    Symbol = NewJBIG2Bitmap(Width, HeightClass, PDFReaderLimits().MaxJBIG2SymbolPixels);
                    DecodeJBIG2Generic(D, *Symbol, Template, false, AT);
                } else {
                    const qint32 Instances = Checked(D, TJBIG2Decoder::IAAI);
                    if (Instances <= 0)
                        InvalidJBIG2();
                    // A single instance has a shorter form: just an ID and an offset, without the
                    // strip and position values of a text region. The result takes its size from
                    // the class, not from the symbol it refines.
                    if (Instances == 1) {
                        const qint32 ID = D.DecodeIAID();
                        const qint32 RDX = Checked(D, TJBIG2Decoder::IARDX);
                        const qint32 RDY = Checked(D, TJBIG2Decoder::IARDY);
                        if (ID < 0 || ID >= qint32(All.size()))
                            InvalidJBIG2();
                        Symbol = RefinedSymbol(D, *All[std::size_t(ID)], Width, HeightClass, RTemplate, RDX, RDY, RAT);
                    } else {
                        Symbol = NewJBIG2Bitmap(Width, HeightClass, PDFReaderLimits().MaxJBIG2SymbolPixels);
                        TTextParams P;
                        P.SBREFINE = true;
                        P.SBNUMINSTANCES = Instances;
                        P.SBRTEMPLATE = RTemplate;
                        P.RAT[0] = RAT[0];
                        P.RAT[1] = RAT[1];
                        // Shares D with the rest of the dictionary, so its position and adapted
                        // contexts carry on through the nested region.
                        DecodeTextRegion(D, *Symbol, P, All);
                    }
                }
                // All holds the plain pointer and Created the ownership. Moving the unique_ptr
                // does not move the bitmap, so the pointer stays valid, and from now on later
                // symbols can refer to this one.
                All.push_back(Symbol.get());
                Created.push_back(std::move(Symbol));
                ++Decoded;
            }
        }
        // export flags: runs that alternate between not exported and exported
        bool Export = false;
        qint64 Index = 0;
        int ZeroRuns = 0;
        while (Index < qint64(All.size())) {
            const qint32 Run = D.DecodeInteger(TJBIG2Decoder::IAEX);
            if (D.OutOfBand || Run < 0 || Index + Run > qint64(All.size()))
                InvalidJBIG2();
            // A run of 0 is legal, for instance to start with exported symbols, but it does not
            // advance Index. Five in a row are taken as damage. With five symbols in All, the runs
            // 2 and 3 skip the first two and export the rest.
            ZeroRuns = Run == 0 ? ZeroRuns + 1 : 0;
            if (ZeroRuns >= 5)
                InvalidJBIG2();
            if (Export) {
                if (qint64(Exported.size()) + Run > NumExported)
                    InvalidJBIG2();
                for (qint64 i = Index; i < Index + Run; ++i)
                    Exported.push_back(All[std::size_t(i)]);
            }
            Index += Run;
            Export = !Export;
        }
    }

    std::vector<std::unique_ptr<TJBIG2Image>> Created;
    TSymbols All;
    TSymbols Exported;
};

class TJBIG2TextRegion : public TJBIG2Region
{
public:
    TJBIG2TextRegion(TJBig2Stream& S, TJBIG2Image& APage, TSymbols ASymbols, bool AIntermediate, qint64& ASteps)
        : FPage(APage), FSymbols(std::move(ASymbols)), FIntermediate(AIntermediate), FSteps(ASteps), FData(S.Data)
    {
        // The fields have to be read in this order, as the coded data begins where the header
        // ends; FStart records that place for Decode.
        FInfo.Read(S);
        const quint32 Flags = S.Read(2);
        // Bit 0 selects Huffman coding, which is refused.
        if (Flags & 1)
            InvalidJBIG2();
        FParams.SBREFINE = Flags & 2;
        // Two bits give strips of 1, 2, 4 or 8 rows.
        FParams.SBSTRIPS = 1 << ((Flags >> 2) & 3);
        FParams.REFCORNER = (Flags >> 4) & 3;
        FParams.TRANSPOSED = Flags & 0x40;
        FParams.SBCOMBOP = (Flags >> 7) & 3;
        FParams.SBDEFPIXEL = (Flags >> 9) & 1;
        // A signed five-bit number: 15 stays 15, 16 becomes -16 and 31 becomes -1.
        FParams.SBDSOFFSET = int((Flags >> 10) & 0x1F);
        if (FParams.SBDSOFFSET > 15)
            FParams.SBDSOFFSET -= 32;
        FParams.SBRTEMPLATE = (Flags >> 15) & 1;
        if (FParams.SBREFINE && FParams.SBRTEMPLATE == 0)
            S.ReadAT(FParams.RAT, 2);
        FParams.SBNUMINSTANCES = S.Read(4);
        FStart = S.Pos;
    }

    void Decode() override
    {
        // Without symbols no ID could be valid, so the region is left out instead of failing the
        // image.
        if (FSymbols.empty())
            return;
        auto Region = NewJBIG2Bitmap(FInfo.Width, FInfo.Height, PDFReaderLimits().MaxJBIG2RegionPixels);
        TJBIG2Decoder D(FData, FStart, qint64(FSymbols.size()), FSteps);
        DecodeTextRegion(D, *Region, FParams, FSymbols);
        // An intermediate region is decoded, with its cost and its errors, but is not put on the
        // page.
        if (!FIntermediate)
            FPage.CombineRegion(*Region, FInfo.X, FInfo.Y, FInfo.Operator);
    }

private:
    TJBIG2Image& FPage;
    TSymbols FSymbols;
    bool FIntermediate;
    qint64& FSteps;
    QByteArray FData;
    qsizetype FStart = 0;
    TRegionInfo FInfo{};
    TTextParams FParams;
};

class TJBIG2GenericRegion : public TJBIG2Region
{
public:
    TJBIG2GenericRegion(TJBig2Stream& S, TJBIG2Image& APage, qint64& ASteps)
        : FPage(APage), FSteps(ASteps), FData(S.Data)
    {
        FInfo.Read(S);
        FFlags = quint8(S.Read(1));
        // Bit 0 selects MMR coding, which is refused.
        if (FFlags & 1)
            InvalidJBIG2();
        FTemplate = (FFlags >> 1) & 3;
        // Template 0 has four movable pixels, the others one; the unread entries of FAT stay zero.
        S.ReadAT(FAT, FTemplate == 0 ? 4 : 1);
        FStart = S.Pos;
    }

    void Decode() override
    {
        auto Region = NewJBIG2Bitmap(FInfo.Width, FInfo.Height, PDFReaderLimits().MaxJBIG2RegionPixels);
        // No symbol IDs occur here, and a count of 1 keeps their code length at 0.
        TJBIG2Decoder D(FData, FStart, 1, FSteps);
        DecodeJBIG2Generic(D, *Region, FTemplate, FFlags & 8, FAT);
        FPage.CombineRegion(*Region, FInfo.X, FInfo.Y, FInfo.Operator);
    }

private:
    TJBIG2Image& FPage;
    qint64& FSteps;
    QByteArray FData;
    qsizetype FStart = 0;
    TRegionInfo FInfo{};
    quint8 FFlags = 0;
    int FTemplate = 0;
    TJBIG2ATPixel FAT[4] = {};
};

}  // namespace

std::unique_ptr<TJBIG2Image> NewJBIG2Bitmap(qint64 Width, qint64 Height, qint64 MaxPixels)
{
    // Both sides are limited to the int range before they are multiplied, so the product cannot
    // overflow 64 bits.
    if (Width < 0 || Height < 0 || Width > INT_MAX - 32 || Height > INT_MAX || Width * Height > MaxPixels)
        InvalidJBIG2();
    return std::make_unique<TJBIG2Image>(qint32(Width), qint32(Height));
}

// The page itself carries the step budget; decoders hold a reference to it, so the page must
// outlive them.
TJBIG2Image::TJBIG2Image() : Steps(PDFReaderLimits().MaxJBIG2Steps)
{}

// Symbol and region bitmaps are charged to the page's budget and need none of their own.
TJBIG2Image::TJBIG2Image(qint32 AWidth, qint32 AHeight) : Steps(0)
{
    Create(AWidth, AHeight, 1);
}

// Defined here because TJBIG2Segment is complete only in this file, and deleting the segments
// needs the full type.
TJBIG2Image::~TJBIG2Image() = default;

void TJBIG2Image::CombineRegion(const TJBIG2Image& Region, qint32 X, qint32 Y, int Operator)
{
    if (FBits == 1 && Region.PixelBits() == 1)
        Combine(Region, X, Y, THtPixelOperation(Operator));
}

void TJBIG2Image::CopyRow(qint32 From, qint32 To)
{
    // Copies whole bytes, padding included. The two rows must differ and lie inside the image;
    // nothing is checked here.
    std::memcpy(FData.data() + qsizetype(To) * FStride, FData.constData() + qsizetype(From) * FStride,
                std::size_t(FStride));
}

void TJBIG2Image::DecodeSegments(const QByteArray& Bytes)
{
    // Created once and kept, so the second call finds the segments of the first.
    if (!FSegments)
        FSegments = std::make_unique<THtIdObjectDictionary<TJBIG2Segment>>(31, true);
    TJBig2Stream S(Bytes);
    std::vector<TJBIG2Segment*> Added;
    // 11 bytes is the shortest possible header: 4 for the number, 1 each for flags, reference
    // count and page, 4 for the length. A shorter rest is ignored.
    while (S.Pos + 11 <= Bytes.size()) {
        auto Segment = std::make_unique<TJBIG2Segment>();
        Segment->Number = S.Read(4);
        Segment->Flags = quint8(S.Read(1));
        const int Type = Segment->Flags & 63;
        // The top three bits hold a small count. The value 7 announces the long form: a 29-bit
        // count in four bytes, then one flag bit for each reference and one for the segment
        // itself, rounded up to bytes. A count of 10 is followed by 2 such bytes.
        qint64 Count = quint8(Bytes[S.Pos]) >> 5;
        if (Count < 7) {
            S.Pos += 1;
        } else {
            Count = S.Read(4) & 0x1FFFFFFF;
            if (Count > Bytes.size() - S.Pos)
                InvalidJBIG2();
            S.Pos += qsizetype((Count + 1 + 7) / 8);
        }
        // The width of the references is not stored but follows from the segment's own number.
        const int RefSize = Segment->Number <= 256 ? 1 : Segment->Number <= 65536 ? 2 : 4;
        if (Count * RefSize > Bytes.size() - S.Pos)
            InvalidJBIG2();
        for (qint64 i = 0; i < Count; ++i)
            Segment->Referred.push_back(S.Read(RefSize));
        // Skips the page number, which takes 4 bytes if flag 0x40 is set; its value is not used.
        S.Read(Segment->Flags & 0x40 ? 4 : 1);
        const quint32 Length = S.Read(4);
        const qsizetype Available = Bytes.size() - S.Pos;
        // An unknown length, or one beyond the data, takes everything that is left. The end of
        // this segment is then not known, so the loop stops after it.
        const bool ToEnd = Length == 0xFFFFFFFF || qint64(Length) > Available;
        const qsizetype DataLength = ToEnd ? Available : qsizetype(Length);
        TJBig2Stream Data(Bytes.mid(S.Pos, DataLength));
        S.Pos += DataLength;
        const auto ReferredSymbols = [&] {
            TSymbols Symbols;
            // The order of the references matters: the exported symbols are joined in that order,
            // and symbol IDs index the joined list. References to unknown segments or to other
            // types are passed over.
            for (const quint32 Ref : Segment->Referred) {
                TJBIG2Segment* Other = nullptr;
                if (FSegments->TryGetObject(qint32(Ref), Other) && Other)
                    if (auto* Dict = dynamic_cast<TJBIG2SymbolDictionary*>(Other->Region.get()))
                        Symbols.insert(Symbols.end(), Dict->Exported.begin(), Dict->Exported.end());
            }
            if (qint64(Symbols.size()) > PDFReaderLimits().MaxJBIG2Symbols)
                InvalidJBIG2();
            return Symbols;
        };
        switch (Type) {
        // Decoded at once, so that the segments after it can take its exported symbols.
        case 0: Segment->Region = std::make_unique<TJBIG2SymbolDictionary>(Data, ReferredSymbols(), Steps); break;
        case 4:
        case 6:
        case 7:
            Segment->Region = std::make_unique<TJBIG2TextRegion>(Data, *this, ReferredSymbols(), Type == 4, Steps);
            break;
        case 38:
        case 39: Segment->Region = std::make_unique<TJBIG2GenericRegion>(Data, *this, Steps); break;
        case 48: {
            const quint32 Width = Data.Read(4);
            const quint32 Height = Data.Read(4);
            if (Height == 0xFFFFFFFF)
                InvalidJBIG2();  // striped pages
            // The temporary bitmap serves to apply the size checks before the page itself is
            // created.
            auto Page = NewJBIG2Bitmap(Width, Height, PDFReaderLimits().MaxJBIG2PagePixels);
            Create(Page->Width(), Page->Height(), 1);
            break;
        }
        default: break;
        }
        // Taken before ownership moves, as Segment is empty afterwards in both branches.
        TJBIG2Segment* Kept = Segment.get();
        if (FSegments->AddObject(qint32(Segment->Number), Kept) >= 0) {
            Segment.release();
            Added.push_back(Kept);
        } else {
            // a repeated number: the segment still draws, its owner is the list
            FDuplicates.push_back(std::move(Segment));
            Added.push_back(Kept);
        }
        if (Type == 51 || ToEnd)
            break;
    }
    // Drawing waits until all segments of this call are read, and keeps their order, since later
    // regions combine with what is already on the page. Added lists only this call's segments, so
    // the global ones are not drawn a second time.
    for (TJBIG2Segment* Segment : Added)
        if (Segment->Region)
            Segment->Region->Decode();
}

QByteArray TJBIG2Image::Decode(const QByteArray& Data, const QByteArray& Globals)
{
    TJBIG2Image Page;
    if (!Globals.isEmpty())
        Page.DecodeSegments(Globals);
    Page.DecodeSegments(Data);
    QByteArray Bytes = Page.Data();
    // JBIG2 marks black with 1, while the image data returned here has 0 for black. Every byte is
    // inverted, padding bits included, so 0x80 becomes 0x7F.
    for (char& C : Bytes)
        C = char(~quint8(C));
    return Bytes;
}
