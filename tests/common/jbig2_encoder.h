/*
 * Turns bitmaps and symbol placements into JBIG2 segment data. TMQEncoder compresses single
 * decisions under adaptive contexts, and TJbigCoder breaks integers, symbol numbers and pixels
 * into such decisions, all feeding one bit stream. The free functions write the uncompressed
 * fields of a segment, run a new coder over the content and append what Finish returns;
 * JbigSegment and JbigFile then add the outer framing. The probability table and the integer
 * context numbers come from the decoder's header, so both sides share them.
 */
#pragma once
// A small JBIG2 writer for tests: the MQ arithmetic encoder (T.88 Annex E),
// integer and symbol-ID coding (Annex A), generic regions, symbol
// dictionaries and text regions with refinement, and segment headers.

#include "pressbench/pdfreader/jbig2/jbig2_decoder.h"

#include <QByteArray>

#include <vector>

using TJbigBitmap = std::vector<std::vector<int>>;  // rows of 0 white / 1 black

// Keeps the current interval as its base C and its size A, and narrows it for each decision. CT
// counts the shifts left until C has a full byte to give up.
class TMQEncoder
{
public:
    using TContexts = std::vector<quint8>;

    // A context byte holds the table state times 2 plus the more probable bit, so a zeroed context
    // starts at state 0 expecting 0.
    void Encode(TContexts& Contexts, quint32 Index, int Bit)
    {
        quint8& Cx = Contexts[Index];
        int I = Cx >> 1;
        int MPS = Cx & 1;
        const quint32 Qe = JBIG2QeTable[I].Qe;
        A -= Qe;
        // The less probable bit normally gets the lower part of the interval, of size Qe. When the
        // remainder is smaller than Qe the two parts swap roles, so the probable bit keeps the
        // larger one.
        if (Bit != MPS) {
            if (A < Qe)
                C += Qe;
            else
                A = Qe;
            if (JBIG2QeTable[I].Switch)
                MPS = 1 - MPS;
            I = JBIG2QeTable[I].NLPS;
            Renormalize();
        } else if (!(A & 0x8000)) {
            if (A < Qe)
                A = Qe;
            else
                C += Qe;
            I = JBIG2QeTable[I].NMPS;
            Renormalize();
        } else {
            C += Qe;
        }
        Cx = quint8(I * 2 + MPS);
    }

    QByteArray Finish()
    {
        // Picks a value inside the final interval that ends in as many 1 bits as possible, then
        // pushes it out with two bytes. This uses up the registers, so Finish is called once,
        // after the last decision.
        const quint32 Temp = C + A;
        C |= 0xFFFF;
        if (C >= Temp)
            C -= 0x8000;
        C <<= CT;
        ByteOut();
        C <<= CT;
        ByteOut();
        // Leaves out the placeholder byte that Buffer starts with.
        QByteArray Out(reinterpret_cast<const char*>(Buffer.data()) + 1, int(Buffer.size()) - 1);
        // The data ends with the marker FF AC; a final FF already written serves as its first
        // half.
        if (!Out.isEmpty() && quint8(Out.back()) != 0xFF)
            Out += char(0xFF);
        Out += char(0xAC);
        return Out;
    }

private:
    void Renormalize()
    {
        do {
            A <<= 1;
            C <<= 1;
            if (--CT == 0)
                ByteOut();
        } while (!(A & 0x8000));
    }

    void ByteOut()
    {
        // After an FF only 7 new bits go out, leaving the top bit of the byte free to take a later
        // carry. That is why the shift is 20 here and 19 elsewhere.
        if (Buffer.back() == 0xFF) {
            Buffer.push_back(quint8(C >> 20));
            C &= 0xFFFFF;
            CT = 7;
        } else if (C < 0x8000000) {
            Buffer.push_back(quint8(C >> 19));
            C &= 0x7FFFF;
            CT = 8;
        } else {
            // Bit 27 of C is a carry into the byte already written. If that byte becomes FF, the
            // carry is cleared and the next byte is a 7-bit one; otherwise the cast to quint8
            // drops it.
            ++Buffer.back();
            if (Buffer.back() == 0xFF) {
                C &= 0x7FFFFFF;
                Buffer.push_back(quint8(C >> 20));
                C &= 0xFFFFF;
                CT = 7;
            } else {
                Buffer.push_back(quint8(C >> 19));
                C &= 0x7FFFF;
                CT = 8;
            }
        }
    }

    quint32 A = 0x8000;
    quint32 C = 0;
    int CT = 12;
    // The first entry gives ByteOut a previous byte to look at. No carry reaches it, because C + A
    // is at most 0x8000 << 12 when the first byte leaves.
    std::vector<quint8> Buffer{0};
};

// The coding procedures over one MQ encoder, with their own contexts.
class TJbigCoder
{
public:
    explicit TJbigCoder(int SymbolCodeLength = 0)
        : CodeLength(SymbolCodeLength), Generic(1 << 16, 0), Refinement(1 << 16, 0),
          IAID(std::size_t(2) << SymbolCodeLength, 0)
    {
        // 512 contexts suffice because Integer keeps Prev within 9 bits.
        for (auto& Contexts : Integers)
            Contexts.assign(512, 0);
    }

    using TContext = TJBIG2Decoder::TIntegerContext;
    static constexpr TContext IADH = TJBIG2Decoder::IADH, IADW = TJBIG2Decoder::IADW, IAEX = TJBIG2Decoder::IAEX,
                              IAAI = TJBIG2Decoder::IAAI, IARDX = TJBIG2Decoder::IARDX, IARDY = TJBIG2Decoder::IARDY,
                              IARDW = TJBIG2Decoder::IARDW, IARDH = TJBIG2Decoder::IARDH, IADT = TJBIG2Decoder::IADT,
                              IAFS = TJBIG2Decoder::IAFS, IADS = TJBIG2Decoder::IADS, IARI = TJBIG2Decoder::IARI;

    void Integer(int Which, qint64 Value, bool OutOfBand = false)
    {
        auto& Cx = Integers[Which];
        quint32 Prev = 1;
        const auto Put = [&](int Bit) {
            MQ.Encode(Cx, Prev, Bit);
            // Prev is the history of coded bits behind a leading 1. From 256 on only the last 8
            // bits are kept: 300 followed by a 1 gives 601, and (601 & 511) | 256 = 345.
            Prev = Prev < 256 ? (Prev << 1) | quint32(Bit) : ((((Prev << 1) | quint32(Bit)) & 511) | 256);
        };
        const qint64 Magnitude = OutOfBand ? 0 : (Value < 0 ? -Value : Value);
        // Out-of-band is coded as minus zero, which no ordinary value produces.
        Put(OutOfBand || Value < 0);
        struct TRange
        {
            int Prefix, PrefixBits, Bits;
            qint64 Offset;
        };
        // Each range starts where the previous one ends. The value 25 falls in the third: sign 0,
        // prefix 110, then 25 - 20 = 5 in six bits.
        static constexpr TRange Ranges[] = {{0, 1, 2, 0},   {2, 2, 4, 4},     {6, 3, 6, 20},
                                            {14, 4, 8, 84}, {30, 5, 12, 340}, {31, 5, 32, 4436}};
        for (const TRange& R : Ranges) {
            const bool Last = R.Bits == 32;
            if (Last || Magnitude < R.Offset + (qint64(1) << R.Bits)) {
                for (int i = R.PrefixBits - 1; i >= 0; --i)
                    Put((R.Prefix >> i) & 1);
                for (int i = R.Bits - 1; i >= 0; --i)
                    Put(int(((Magnitude - R.Offset) >> i) & 1));
                return;
            }
        }
    }
    void OutOfBand(int Which) { Integer(Which, 0, true); }

    void SymbolID(quint32 ID)
    {
        // Each prefix of the number has its own context: with 3 bits, ID 5 (101) uses contexts 1,
        // 3 and 6. A CodeLength of 0 codes nothing.
        quint32 Prev = 1;
        for (int i = CodeLength - 1; i >= 0; --i) {
            const int Bit = (ID >> i) & 1;
            MQ.Encode(IAID, Prev, Bit);
            Prev = (Prev << 1) | quint32(Bit);
        }
    }

    static int Pixel(const TJbigBitmap& B, int X, int Y)
    {
        // Pixels outside the bitmap count as white. Y is tested first, so B[0] is not touched when
        // there are no rows.
        if (Y < 0 || Y >= int(B.size()) || X < 0 || X >= int(B[0].size()))
            return 0;
        return B[std::size_t(Y)][std::size_t(X)];
    }

    // Template pixels from the highest context bit down to bit 0.
    static std::vector<std::pair<int, int>> TemplatePixels(int Template, const int* AT)
    {
        // Template 0 reads four pairs from AT, the others only the first. The order of the pixels
        // decides the context number, so it cannot be changed on this side alone.
        switch (Template) {
        case 0:
            return {{AT[6], AT[7]}, {-1, -2}, {0, -2}, {1, -2}, {AT[4], AT[5]}, {AT[2], AT[3]},
                    {-2, -1},       {-1, -1}, {0, -1}, {1, -1}, {2, -1},        {AT[0], AT[1]},
                    {-4, 0},        {-3, 0},  {-2, 0}, {-1, 0}};
        case 1:
            return {{-1, -2}, {0, -2}, {1, -2},        {2, -2}, {-2, -1}, {-1, -1}, {0, -1},
                    {1, -1},  {2, -1}, {AT[0], AT[1]}, {-3, 0}, {-2, 0},  {-1, 0}};
        case 2:
            return {{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {AT[0], AT[1]}, {-2, 0}, {-1, 0}};
        default:
            return {{-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {AT[0], AT[1]}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}};
        }
    }

    void GenericRegion(const TJbigBitmap& B, int Template, bool TPGDON, const int* AT)
    {
        static constexpr quint32 Typical[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};
        const auto Pixels = TemplatePixels(Template, AT);
        int LTP = 0;
        for (int Y = 0; Y < int(B.size()); ++Y) {
            if (TPGDON) {
                // The first row is compared with an imaginary white row above it.
                const bool Same = Y == 0 ? std::all_of(B[0].begin(), B[0].end(), [](int V) { return V == 0; })
                                         : B[std::size_t(Y)] == B[std::size_t(Y - 1)];
                // Codes whether the sameness changed, not the sameness itself: rows that are same,
                // same, different give 1, 0, 1. A repeated row then has no pixels coded.
                MQ.Encode(Generic, Typical[Template], int(Same) ^ LTP);
                LTP = Same;
                if (Same)
                    continue;
            }
            for (int X = 0; X < int(B[0].size()); ++X) {
                quint32 Context = 0;
                for (const auto& [DX, DY] : Pixels)
                    Context = (Context << 1) | quint32(Pixel(B, X + DX, Y + DY));
                MQ.Encode(Generic, Context, B[std::size_t(Y)][std::size_t(X)]);
            }
        }
    }

    // Template 0 refinement with nominal AT pixels.
    void RefinementRegion(const TJbigBitmap& Target, const TJbigBitmap& Reference, int DX, int DY)
    {
        for (int Y = 0; Y < int(Target.size()); ++Y)
            for (int X = 0; X < int(Target[0].size()); ++X) {
                const auto T = [&](int OX, int OY) { return quint32(Pixel(Target, X + OX, Y + OY)); };
                // DX and DY move the reference over the target, so they are subtracted to get back
                // to reference coordinates.
                const auto R = [&](int OX, int OY) { return quint32(Pixel(Reference, X - DX + OX, Y - DY + OY)); };
                // Nine reference pixels around the position fill bits 12 to 4; the four target
                // neighbours in bits 3 to 0 have already been coded.
                const quint32 Context = R(-1, -1) << 12 | R(0, -1) << 11 | R(1, -1) << 10 | R(-1, 0) << 9 | R(0, 0) << 8
                                        | R(1, 0) << 7 | R(-1, 1) << 6 | R(0, 1) << 5 | R(1, 1) << 4 | T(-1, -1) << 3
                                        | T(0, -1) << 2 | T(1, -1) << 1 | T(-1, 0);
                MQ.Encode(Refinement, Context, Target[std::size_t(Y)][std::size_t(X)]);
            }
    }

    QByteArray Finish() { return MQ.Finish(); }

    // One encoder serves all procedures, so their decisions must be issued in exactly the order a
    // decoder asks for them.
    TMQEncoder MQ;
    int CodeLength;
    TMQEncoder::TContexts Generic, Refinement, IAID;
    TMQEncoder::TContexts Integers[TJBIG2Decoder::IntegerContextCount];
};

inline QByteArray BigEndian(quint32 V, int Bytes)
{
    QByteArray Out;
    for (int i = Bytes - 1; i >= 0; --i)
        Out += char((V >> (8 * i)) & 0xFF);
    return Out;
}

inline QByteArray JbigSegment(quint32 Number, int Type, const std::vector<quint32>& Referred, int Page,
                              const QByteArray& Data)
{
    QByteArray Out = BigEndian(Number, 4);
    Out += char(Type);
    // The count sits in the top three bits, and this short form takes at most 4 referred segments.
    // Their numbers and the page are written as single bytes.
    Out += char(Referred.size() << 5);
    for (const quint32 R : Referred)
        Out += char(R);
    Out += char(Page);
    Out += BigEndian(quint32(Data.size()), 4);
    return Out + Data;
}

inline QByteArray JbigPageInfo(int Width, int Height)
{
    // The zero bytes stand for unknown resolution, default flags and no striping.
    return BigEndian(quint32(Width), 4) + BigEndian(quint32(Height), 4) + QByteArray(8, 0) + QByteArray(1, 0)
           + QByteArray(2, 0);
}

inline QByteArray JbigRegionInfo(int Width, int Height, int X, int Y, int Operator = 0)
{
    return BigEndian(quint32(Width), 4) + BigEndian(quint32(Height), 4) + BigEndian(quint32(X), 4)
           + BigEndian(quint32(Y), 4) + QByteArray(1, char(Operator));
}

// Immediate generic region data.
inline QByteArray JbigGenericRegion(const TJbigBitmap& B, int X, int Y, int Template, bool TPGDON, const int* AT)
{
    QByteArray Data = JbigRegionInfo(int(B[0].size()), int(B.size()), X, Y);
    Data += char(Template << 1 | (TPGDON ? 8 : 0));
    // The same AT goes into the header and the coder; negative offsets are stored as two's
    // complement bytes.
    for (int i = 0; i < (Template == 0 ? 8 : 2); ++i)
        Data += char(AT[i]);
    TJbigCoder Coder;
    Coder.GenericRegion(B, Template, TPGDON, AT);
    return Data + Coder.Finish();
}

// A symbol dictionary of Symbols (coded in height classes of equal heights,
// in the given order), all exported; template 0 with nominal AT pixels.
inline QByteArray JbigSymbolDictionary(const std::vector<TJbigBitmap>& Symbols)
{
    static const int AT[8] = {3, -1, -3, -1, 2, -2, -2, -2};
    QByteArray Data = BigEndian(0, 2);
    for (const int V : AT)
        Data += char(V);
    Data += BigEndian(quint32(Symbols.size()), 4) + BigEndian(quint32(Symbols.size()), 4);
    TJbigCoder Coder;
    int Height = 0;
    // The inner loop advances i. Only neighbours of equal height share a class, and widths are
    // coded as differences within it: widths 10 and 14 give 10, 4, then out-of-band.
    for (std::size_t i = 0; i < Symbols.size();) {
        const int H = int(Symbols[i].size());
        Coder.Integer(TJbigCoder::IADH, H - Height);
        Height = H;
        int Width = 0;
        for (; i < Symbols.size() && int(Symbols[i].size()) == H; ++i) {
            const int W = int(Symbols[i][0].size());
            Coder.Integer(TJbigCoder::IADW, W - Width);
            Width = W;
            Coder.GenericRegion(Symbols[i], 0, false, AT);
        }
        Coder.OutOfBand(TJbigCoder::IADW);
    }
    // Export flags are run lengths that begin with the symbols not exported: none, then all.
    Coder.Integer(TJbigCoder::IAEX, 0);
    Coder.Integer(TJbigCoder::IAEX, qint64(Symbols.size()));
    return Data + Coder.Finish();
}

// Symbol indexes the list given to JbigTextRegion. Refined is borrowed, so its bitmap must live
// until that call returns.
struct TJbigInstance
{
    int Symbol;
    int X;
    int Y;
    const TJbigBitmap* Refined = nullptr;  // a refinement of the symbol drawn instead
};

// A text region of one instance per strip, top-left corner, OR; with
// refinement when any instance carries one.
inline QByteArray JbigTextRegion(int Width, int Height, const std::vector<TJbigBitmap>& Symbols,
                                 const std::vector<TJbigInstance>& Instances)
{
    bool Refine = false;
    for (const auto& I : Instances)
        Refine |= I.Refined != nullptr;
    QByteArray Data = JbigRegionInfo(Width, Height, 0, 0);
    // Bit 1 announces refinement and bit 4 selects the top-left reference corner; the zero bits
    // leave strips one row high and the operator OR.
    const quint32 Flags = (Refine ? 2 : 0) | (1 << 4);
    Data += BigEndian(Flags, 2);
    // Two refinement AT pairs of (-1, -1), the nominal positions RefinementRegion relies on.
    if (Refine)
        Data += QByteArray("\xFF\xFF\xFF\xFF", 4);
    Data += BigEndian(quint32(Instances.size()), 4);
    int CodeLength = 0;
    // The smallest length that can number all symbols: 5 need 3 bits, and a single one needs none.
    while ((std::size_t(1) << CodeLength) < Symbols.size())
        ++CodeLength;
    TJbigCoder Coder(CodeLength);
    Coder.Integer(TJbigCoder::IADT, 0);
    qint64 StripT = 0, FirstS = 0;
    for (const auto& I : Instances) {
        // Positions are coded as differences from the previous instance: Y of 10 and 30 gives 10
        // and 20, and X works the same way.
        Coder.Integer(TJbigCoder::IADT, I.Y - StripT);
        StripT = I.Y;
        Coder.Integer(TJbigCoder::IAFS, I.X - FirstS);
        FirstS = I.X;
        Coder.SymbolID(quint32(I.Symbol));
        if (Refine) {
            // Once the region has refinement, each instance codes this flag, including those drawn
            // unrefined.
            Coder.Integer(TJbigCoder::IARI, I.Refined ? 1 : 0);
            if (I.Refined) {
                const TJbigBitmap& Base = Symbols[std::size_t(I.Symbol)];
                const int RDW = int((*I.Refined)[0].size()) - int(Base[0].size());
                const int RDH = int(I.Refined->size()) - int(Base.size());
                Coder.Integer(TJbigCoder::IARDW, RDW);
                Coder.Integer(TJbigCoder::IARDH, RDH);
                Coder.Integer(TJbigCoder::IARDX, 0);
                Coder.Integer(TJbigCoder::IARDY, 0);
                // Rounds down for negative differences as well, where plain division would round
                // towards zero: -3 gives -2, not -1.
                const auto Half = [](int V) { return V >= 0 ? V / 2 : -((-V + 1) / 2); };
                Coder.RefinementRegion(*I.Refined, Base, Half(RDW), Half(RDH));
            }
        }
        // Ends the strip after its single instance.
        Coder.OutOfBand(TJbigCoder::IADS);
    }
    return Data + Coder.Finish();
}

// The segments with a JBIG2 file header, for the reference decoder.
inline QByteArray JbigFile(const QByteArray& Segments)
{
    // The explicit length is needed because the header contains zero bytes.
    return QByteArray("\x97\x4A\x42\x32\x0D\x0A\x1A\x0A\x01\x00\x00\x00\x01", 13) + Segments;
}
