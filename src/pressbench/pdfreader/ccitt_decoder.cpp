/*
 * Decodes CCITT fax data into rows of one bit per pixel, choosing the scheme by the sign of K:
 * negative for purely two-dimensional rows, zero for one-dimensional, positive for mixed. Bits are
 * read through ReadBit, run lengths through two shared Huffman trees, and each decoded run is
 * painted into FCurrent by Fill. FReference holds the previous row, against which two-dimensional
 * modes are resolved. Inside the decoder a set bit is white; EmitRow converts the polarity when
 * the output needs it. Malformed data throws, while a recognized end of data simply stops the
 * decoding.
 */
#include "pressbench/pdfreader/ccitt_decoder.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include <memory>
#include <mutex>

namespace {

[[noreturn]] void Corrupted()
{
    throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect CCITT image in PDF"));
}

class THuffmanTreeNode
{
public:
    virtual ~THuffmanTreeNode() = default;
};

class THuffmanTreeBranch : public THuffmanTreeNode
{
public:
    std::unique_ptr<THuffmanTreeNode> Zero;
    std::unique_ptr<THuffmanTreeNode> One;
};

class THuffmanTreeLeaf : public THuffmanTreeNode
{
public:
    explicit THuffmanTreeLeaf(int AValue) : Value(AValue) {}
    int Value;
};

struct TCode
{
    const char* Bits;
    int Value;
};

// ITU-T T.4 tables 2 and 3: terminating codes 0 .. 63, then make-up codes.
const TCode WhiteCodes[] = {
    {"00110101", 0},     {"000111", 1},       {"0111", 2},         {"1000", 3},         {"1011", 4},
    {"1100", 5},         {"1110", 6},         {"1111", 7},         {"10011", 8},        {"10100", 9},
    {"00111", 10},       {"01000", 11},       {"001000", 12},      {"000011", 13},      {"110100", 14},
    {"110101", 15},      {"101010", 16},      {"101011", 17},      {"0100111", 18},     {"0001100", 19},
    {"0001000", 20},     {"0010111", 21},     {"0000011", 22},     {"0000100", 23},     {"0101000", 24},
    {"0101011", 25},     {"0010011", 26},     {"0100100", 27},     {"0011000", 28},     {"00000010", 29},
    {"00000011", 30},    {"00011010", 31},    {"00011011", 32},    {"00010010", 33},    {"00010011", 34},
    {"00010100", 35},    {"00010101", 36},    {"00010110", 37},    {"00010111", 38},    {"00101000", 39},
    {"00101001", 40},    {"00101010", 41},    {"00101011", 42},    {"00101100", 43},    {"00101101", 44},
    {"00000100", 45},    {"00000101", 46},    {"00001010", 47},    {"00001011", 48},    {"01010010", 49},
    {"01010011", 50},    {"01010100", 51},    {"01010101", 52},    {"00100100", 53},    {"00100101", 54},
    {"01011000", 55},    {"01011001", 56},    {"01011010", 57},    {"01011011", 58},    {"01001010", 59},
    {"01001011", 60},    {"00110010", 61},    {"00110011", 62},    {"00110100", 63},    {"11011", 64},
    {"10010", 128},      {"010111", 192},     {"0110111", 256},    {"00110110", 320},   {"00110111", 384},
    {"01100100", 448},   {"01100101", 512},   {"01101000", 576},   {"01100111", 640},   {"011001100", 704},
    {"011001101", 768},  {"011010010", 832},  {"011010011", 896},  {"011010100", 960},  {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280}, {"011011010", 1344},
    {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600}, {"011000", 1664},
    {"010011011", 1728}};

const TCode BlackCodes[] = {{"0000110111", 0},
                            {"010", 1},
                            {"11", 2},
                            {"10", 3},
                            {"011", 4},
                            {"0011", 5},
                            {"0010", 6},
                            {"00011", 7},
                            {"000101", 8},
                            {"000100", 9},
                            {"0000100", 10},
                            {"0000101", 11},
                            {"0000111", 12},
                            {"00000100", 13},
                            {"00000111", 14},
                            {"000011000", 15},
                            {"0000010111", 16},
                            {"0000011000", 17},
                            {"0000001000", 18},
                            {"00001100111", 19},
                            {"00001101000", 20},
                            {"00001101100", 21},
                            {"00000110111", 22},
                            {"00000101000", 23},
                            {"00000010111", 24},
                            {"00000011000", 25},
                            {"000011001010", 26},
                            {"000011001011", 27},
                            {"000011001100", 28},
                            {"000011001101", 29},
                            {"000001101000", 30},
                            {"000001101001", 31},
                            {"000001101010", 32},
                            {"000001101011", 33},
                            {"000011010010", 34},
                            {"000011010011", 35},
                            {"000011010100", 36},
                            {"000011010101", 37},
                            {"000011010110", 38},
                            {"000011010111", 39},
                            {"000001101100", 40},
                            {"000001101101", 41},
                            {"000011011010", 42},
                            {"000011011011", 43},
                            {"000001010100", 44},
                            {"000001010101", 45},
                            {"000001010110", 46},
                            {"000001010111", 47},
                            {"000001100100", 48},
                            {"000001100101", 49},
                            {"000001010010", 50},
                            {"000001010011", 51},
                            {"000000100100", 52},
                            {"000000110111", 53},
                            {"000000111000", 54},
                            {"000000100111", 55},
                            {"000000101000", 56},
                            {"000001011000", 57},
                            {"000001011001", 58},
                            {"000000101011", 59},
                            {"000000101100", 60},
                            {"000001011010", 61},
                            {"000001100110", 62},
                            {"000001100111", 63},
                            {"0000001111", 64},
                            {"000011001000", 128},
                            {"000011001001", 192},
                            {"000001011011", 256},
                            {"000000110011", 320},
                            {"000000110100", 384},
                            {"000000110101", 448},
                            {"0000001101100", 512},
                            {"0000001101101", 576},
                            {"0000001001010", 640},
                            {"0000001001011", 704},
                            {"0000001001100", 768},
                            {"0000001001101", 832},
                            {"0000001110010", 896},
                            {"0000001110011", 960},
                            {"0000001110100", 1024},
                            {"0000001110101", 1088},
                            {"0000001110110", 1152},
                            {"0000001110111", 1216},
                            {"0000001010010", 1280},
                            {"0000001010011", 1344},
                            {"0000001010100", 1408},
                            {"0000001010101", 1472},
                            {"0000001011010", 1536},
                            {"0000001011011", 1600},
                            {"0000001100100", 1664},
                            {"0000001100101", 1728}};

// Extended make-up codes of both colours and EOL.
const TCode CommonCodes[] = {{"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},
                             {"000000010010", 1984}, {"000000010011", 2048}, {"000000010100", 2112},
                             {"000000010101", 2176}, {"000000010110", 2240}, {"000000010111", 2304},
                             {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
                             {"000000011111", 2560}, {"000000000001", -1}};

// Walks the code bit by bit, creating branches as needed, and places the leaf at the last bit. No
// code may be a prefix of another: the cast below would then treat a leaf as a branch.
void Insert(THuffmanTreeBranch& Root, const TCode& Code)
{
    THuffmanTreeBranch* Node = &Root;
    for (const char* P = Code.Bits; *P; ++P) {
        auto& Child = *P == '1' ? Node->One : Node->Zero;
        if (!P[1]) {
            Child = std::make_unique<THuffmanTreeLeaf>(Code.Value);
            return;
        }
        if (!Child)
            Child = std::make_unique<THuffmanTreeBranch>();
        Node = static_cast<THuffmanTreeBranch*>(Child.get());
    }
}

template <std::size_t N>
std::unique_ptr<THuffmanTreeBranch> BuildTree(const TCode (&Codes)[N])
{
    auto Root = std::make_unique<THuffmanTreeBranch>();
    for (const TCode& Code : Codes)
        Insert(*Root, Code);
    // The extended make-up codes and EOL belong to both colours, so each tree receives them. EOL
    // carries -1, which readers see as "not a run".
    for (const TCode& Code : CommonCodes)
        Insert(*Root, Code);
    return Root;
}

struct TTrees
{
    std::unique_ptr<THuffmanTreeBranch> White = BuildTree(WhiteCodes);
    std::unique_ptr<THuffmanTreeBranch> Black = BuildTree(BlackCodes);
};

const TTrees& Trees()
{
    // Built once on first use, then shared read-only by all decoders.
    static const TTrees Shared;
    return Shared;
}

// The values lie far below the vertical offsets -3 to 3, because ReadMode returns either kind
// through the same int.
enum TMode
{
    mdEnd = -100,
    mdPass = -101,
    mdHorizontal = -102
};

// The leftmost pixel is the highest bit: X = 10 reads byte 1 shifted right by 5.
bool PixelWhite(const QByteArray& Row, int X)
{
    return (quint8(Row[X >> 3]) >> (7 - (X & 7))) & 1;
}

}  // namespace

TPDFCCITTFaxDecoder::TPDFCCITTFaxDecoder(TPDFObject* DecodeParms)
{
    if (TPDFDictionary* Parms = FirstPDFDictionary(DecodeParms)) {
        K = Parms->GetInteger(QStringLiteral("K"), 0);
        EncodedByteAlign = Parms->GetBoolean(QStringLiteral("EncodedByteAlign"), false);
        if (Parms->HasKey(QStringLiteral("BlackIs1")))
            BlackIs1 = Parms->GetBoolean(QStringLiteral("BlackIs1"), false);
        Columns = Parms->GetInteger(QStringLiteral("Columns"), 1728);
        Rows = Parms->GetInteger(QStringLiteral("Rows"), 0);
    }
    // Columns is checked before it serves as a divisor and a buffer size. Zero rows is allowed and
    // means that the height is not known.
    const TPDFReaderLimits& Limits = PDFReaderLimits();
    if (Columns <= 0 || Columns > Limits.MaxCCITTColumns || Rows < 0)
        Corrupted();
    // Rows are padded to whole bytes: 1728 columns take 216 bytes, 1729 take 217.
    FRowBytes = (Columns + 7) / 8;
    const qint64 ByBytes = Limits.MaxStreamBytes / FRowBytes;
    // The row limit is the smallest of the declared height, the general row limit and the number
    // of rows that fit the stream size limit. It bounds the output even when the data would go on.
    FMaxRows = int(std::min<qint64>({Rows > 0 ? qint64(Rows) : Limits.MaxCCITTRows, Limits.MaxCCITTRows, ByBytes}));
}

int TPDFCCITTFaxDecoder::ReadBit()
{
    // Past the end this yields zeros without advancing, so a loop that waits for a set bit must
    // test EndOfData itself.
    if (FPos >= FInput.size())
        return 0;
    const int Bit = (quint8(FInput[FPos]) >> FBit) & 1;
    if (FBit == 0) {
        FBit = 7;
        ++FPos;
    } else {
        --FBit;
    }
    return Bit;
}

// Follows the bits down the tree of the given colour to a leaf. The result is a run length or
// make-up value, or -1 for EOL, an unknown code or exhausted input; the caller can't tell these
// apart.
int TPDFCCITTFaxDecoder::ReadCode(bool White)
{
    const THuffmanTreeNode* Node = White ? Trees().White.get() : Trees().Black.get();
    for (;;) {
        const int Bit = ReadBit();
        const auto* Branch = static_cast<const THuffmanTreeBranch*>(Node);
        const THuffmanTreeNode* Child = Bit ? Branch->One.get() : Branch->Zero.get();
        if (!Child) {
            // The longest all-zero path is the eleven zeros of EOL, so a twelfth zero ends up
            // here. The rest of the fill is skipped through the next set bit, and the answer is -1
            // just as for an EOL without fill.
            if (Bit)
                return -1;
            // fill bits before an EOL
            for (int i = 0; i < 10; ++i)
                if (ReadBit())
                    return -1;
            while (!EndOfData() && !ReadBit()) {
            }
            return -1;
        }
        if (const auto* Leaf = dynamic_cast<const THuffmanTreeLeaf*>(Child))
            return Leaf->Value;
        Node = Child;
    }
}

int TPDFCCITTFaxDecoder::ReadRun(bool White)
{
    int Last = ReadCode(White);
    // Values up to 63 are terminating codes and complete the run by themselves; -1 also leaves
    // here.
    if (Last <= 63)
        return Last;
    int Total = Last;
    // The code for 2560 may repeat. A run of 5200 arrives as 2560, 2560, 64 and 16: the loop
    // brings Total to 5184 and the step after it adds the terminating 16.
    while (Last == 2560) {
        Last = ReadCode(White);
        if (Last < 0)
            return -1;
        Total += Last;
    }
    if (Last > 63) {
        Last = ReadCode(White);
        if (Last < 0)
            return -1;
        Total += Last;
    }
    return Total;
}

// Mode codes differ in their number of leading zeros, and the vertical ones with an offset add a
// bit for the direction: 011 gives 1, 010 gives -1 and 000010 gives -2. Six or more zeros, or no
// set bit before the data ends, count as the end; this is also how an EOL shows up here.
int TPDFCCITTFaxDecoder::ReadMode()
{
    int Zeros = 0;
    for (;;) {
        if (EndOfData())
            return mdEnd;
        if (ReadBit())
            break;
        ++Zeros;
    }
    switch (Zeros) {
    case 0: return 0;
    case 1: return ReadBit() ? 1 : -1;
    case 2: return mdHorizontal;
    case 3: return mdPass;
    case 4: return ReadBit() ? 2 : -2;
    case 5: return ReadBit() ? 3 : -3;
    default: return mdEnd;
    }
}

bool TPDFCCITTFaxDecoder::ReadEOL()
{
    int Zeros = 0;
    for (;;) {
        if (EndOfData())
            return false;
        if (ReadBit())
            break;
        ++Zeros;
    }
    // EOL is eleven zeros and a one. More zeros are accepted as fill; fewer mean that the row
    // didn't end where it should.
    if (Zeros < 11)
        Corrupted();
    return true;
}

// Paints the pixels from A0 up to but not including A1. The check keeps every write inside the row
// and rejects changes that would move backwards, so callers may pass decoded positions straight
// in.
void TPDFCCITTFaxDecoder::Fill(int A0, int A1, bool White)
{
    if (A0 > A1 || A1 > Columns || A0 < 0)
        Corrupted();
    // An empty run must stop here: with A0 = A1 = 8 the first byte would be 1 and the last 0, and
    // the masks below would touch pixels outside the run.
    if (A0 == A1)
        return;
    auto* Row = reinterpret_cast<quint8*>(FCurrent.data());
    const auto Apply = [&](int Byte, quint8 Mask) {
        Row[Byte] = White ? quint8(Row[Byte] | Mask) : quint8(Row[Byte] & ~Mask);
    };
    const int FirstByte = A0 >> 3;
    const int LastByte = (A1 - 1) >> 3;
    // The masks select the pixels from A0 to the end of its byte and from the start of the last
    // byte to A1 - 1. For 3 to 12, Head is 0x1F in byte 0 and Tail is 0xF0 in byte 1.
    const quint8 Head = quint8(0xFF >> (A0 & 7));
    const quint8 Tail = quint8(0xFF << (7 - ((A1 - 1) & 7)));
    if (FirstByte == LastByte) {
        Apply(FirstByte, quint8(Head & Tail));
        return;
    }
    Apply(FirstByte, Head);
    for (int i = FirstByte + 1; i < LastByte; ++i)
        Row[i] = White ? 0xFF : 0x00;
    Apply(LastByte, Tail);
}

bool TPDFCCITTFaxDecoder::Finished() const
{
    if (FRowsOut >= FMaxRows)
        return true;
    // With a declared height, running out of input does not count as finished; the row readers
    // then meet the end themselves.
    return Rows > 0 ? false : EndOfData();
}

void TPDFCCITTFaxDecoder::EmitRow()
{
    // The copy is inverted, not FCurrent, because the next row still needs the original as its
    // reference.
    if (BlackIs1) {
        QByteArray Row = FCurrent;
        for (char& C : Row)
            C = char(~quint8(C));
        FOutput += Row;
    } else {
        FOutput += FCurrent;
    }
    ++FRowsOut;
    // Drops the rest of a partly read byte when encoded rows start on byte boundaries; at bit 7
    // the position is already on one.
    if (EncodedByteAlign && FBit != 7) {
        FBit = 7;
        ++FPos;
    }
}

// Skips reference pixels of the other colour first, since a change lying at or before a0 doesn't
// count. With the reference WWWBBBWW, a0 = 2 and white current, b1 is 3 and b2 is 6. Where no
// change is left, both are Columns.
void TPDFCCITTFaxDecoder::FindReferenceElements(bool White)
{
    // b1: the first change on the reference row to the other colour after a0
    int G = FA0;
    while (G < Columns && PixelWhite(FReference, G) != White)
        ++G;
    int B1 = G;
    while (B1 < Columns && PixelWhite(FReference, B1) == White)
        ++B1;
    int B2 = B1;
    if (B1 < Columns)
        while (B2 < Columns && PixelWhite(FReference, B2) != White)
            ++B2;
    FB1 = B1;
    FB2 = B1 >= Columns ? Columns : B2;
}

// Makes the finished row the reference and resets the position and colour. FCurrent then holds
// stale pixels, which is harmless because a row is only emitted once runs have covered it from 0
// to Columns.
void TPDFCCITTFaxDecoder::StartTwoDimensionalRow()
{
    FA0 = 0;
    FWhite = true;
    std::swap(FReference, FCurrent);
    // A row starts after an imaginary white pixel, so a black first pixel is itself a change and
    // b1 may be 0. For the reference BBWW this gives 0 and 2, whereas FindReferenceElements would
    // skip the leading black and answer 4.
    int B1 = 0;
    while (B1 < Columns && PixelWhite(FReference, B1))
        ++B1;
    int B2 = B1;
    while (B2 < Columns && !PixelWhite(FReference, B2))
        ++B2;
    FB1 = B1;
    FB2 = B1 >= Columns ? Columns : B2;
}

// Reads alternating white and black runs until the row is full; a row that begins black opens with
// a white run of length 0. Returns false when decoding should stop, either at the end-of-data
// marker or after the last row.
bool TPDFCCITTFaxDecoder::OneDimensionalRow()
{
    FA0 = 0;
    FWhite = true;
    do {
        int Run = ReadRun(FWhite);
        if (Run < 0) {
            // The first failure is taken for an EOL in front of the run, and one retry steps over
            // it.
            Run = ReadRun(FWhite);
            if (Run < 0) {
                // Two failures in a row are taken as the start of the closing sequence of six
                // EOLs. The other four are read here, and a real run among them means corrupted
                // data.
                for (int i = 0; i < 4; ++i)
                    if (ReadRun(FWhite) > 0)
                        Corrupted();
                return false;
            }
        }
        // Fill throws when the run passes Columns, so the loop can only end with FA0 exactly at
        // Columns.
        Fill(FA0, FA0 + Run, FWhite);
        FA0 += Run;
        FWhite = !FWhite;
    } while (FA0 < Columns);
    EmitRow();
    FA0 = 0;
    FWhite = true;
    return !Finished();
}

// Decodes rows until the image is finished or an end code turns up, and returns how many it
// emitted. Unless the image is finished, the next row has already been started on return, which
// Decode relies on.
int TPDFCCITTFaxDecoder::TwoDimensionalRows()
{
    int Count = 0;
    for (;;) {
        const int Mode = ReadMode();
        if (Mode == mdEnd) {
            // An end code is legal only between rows; in the middle of one it means corrupted
            // data.
            if (FA0 == 0)
                return Count;
            Corrupted();
        }
        if (Mode == mdPass) {
            // Pass mode runs beyond b2 without a colour change, so the same run continues with the
            // next code.
            Fill(FA0, FB2, FWhite);
            FA0 = FB2;
        } else if (Mode == mdHorizontal) {
            const int Run1 = ReadRun(FWhite);
            const int Run2 = ReadRun(!FWhite);
            if (Run1 < 0 || Run2 < 0)
                Corrupted();
            Fill(FA0, FA0 + Run1, FWhite);
            Fill(FA0 + Run1, FA0 + Run1 + Run2, !FWhite);
            FA0 += Run1 + Run2;
        } else {
            // Vertical mode puts the change up to 3 pixels either side of b1: with b1 = 40 and
            // mode -2 the run ends at 38. The colour then flips.
            const int A1 = FB1 + Mode;
            Fill(FA0, A1, FWhite);
            FA0 = A1;
            FWhite = !FWhite;
        }
        if (FA0 == Columns) {
            EmitRow();
            ++Count;
            if (Finished())
                return Count;
            StartTwoDimensionalRow();
        } else {
            FindReferenceElements(FWhite);
        }
    }
}

void TPDFCCITTFaxDecoder::Decode(QByteArray& Bytes)
{
    FInput = Bytes;
    FPos = 0;
    FBit = 7;
    // An all-white reference row stands in for the row above the image.
    FReference = QByteArray(FRowBytes, char(0xFF));
    FCurrent = QByteArray(FRowBytes, char(0xFF));
    FOutput.clear();
    FRowsOut = 0;
    if (K < 0) {
        StartTwoDimensionalRow();
        FB1 = FB2 = Columns;
        TwoDimensionalRows();
    } else if (K == 0) {
        while (!Finished() && OneDimensionalRow()) {
        }
    } else {
        if (!ReadEOL())
            Corrupted();
        // The bit after an EOL tells how the next row is coded, 1 meaning one-dimensional. The
        // first row has no real predecessor, so it must be coded that way.
        if (!ReadBit())
            Corrupted();
        bool OneDimensional = true;
        // two-dimensional rows leave the next row started
        bool Started = false;
        while (!Finished()) {
            // Starting a row twice would swap the buffers back and make an older row the
            // reference.
            if (!Started)
                StartTwoDimensionalRow();
            if (OneDimensional) {
                Started = false;
                // OneDimensionalRow returns false after the last row, so no EOL is demanded there.
                if (!OneDimensionalRow() || !ReadEOL())
                    break;
            } else {
                Started = true;
                // The EOL behind these rows is consumed as their end code, so the next bit read is
                // already the tag bit.
                TwoDimensionalRows();
                if (Finished() || EndOfData())
                    break;
            }
            OneDimensional = ReadBit();
        }
    }
    // Assigned only at the end, so the caller's bytes stay unchanged when decoding throws.
    Bytes = FOutput;
}
