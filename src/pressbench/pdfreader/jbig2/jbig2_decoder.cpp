/*
 * Turns the arithmetic-coded bytes of one segment into single decisions, and those into signed
 * integers and symbol IDs. A TJBIG2Decoder owns one TJBig2State, whose registers move on with each
 * decision, so callers must ask for values in exactly the order in which they were coded. The
 * context arrays adapt as they are used, and contexts of one kind must never be fed the decisions
 * of another. Each decision also draws on a step budget that the caller owns, which bounds the
 * work that damaged or hostile data can cause.
 */
#include "pressbench/pdfreader/jbig2/jbig2_decoder.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

const TJBIG2Qe JBIG2QeTable[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0}};

void InvalidJBIG2()
{
    throw EHtOfficeFileCorrupted(QStringLiteral("Invalid JBIG2 image"));
}

TJBig2State::TJBig2State(const QByteArray& AData, qsizetype AStart, qint64& ASteps)
    : FData(AData), FPos(AStart), FSteps(ASteps)
{
    FC = quint32(ByteAt(FPos)) << 16;
    ByteIn();
    FC <<= 7;
    FCT -= 7;
    FA = 0x8000;
}

void TJBig2State::ByteIn()
{
    if (ByteAt(FPos) == 0xFF) {
        const quint8 Next = ByteAt(FPos + 1);
        // 0xFF followed by more than 0x8F is a marker: the position stays put and the decoder is
        // fed one bits from here on. ByteAt yields 0xFF past the end, so data that runs out takes
        // this branch too.
        if (Next > 0x8F) {
            FC += 0xFF00;
            FCT = 8;
        } else {
            // A byte after 0xFF brings only seven new bits, hence the shift by 9 instead of 8 and
            // the count of 7.
            ++FPos;
            FC += quint32(Next) << 9;
            FCT = 7;
        }
    } else {
        ++FPos;
        FC += quint32(ByteAt(FPos)) << 8;
        FCT = 8;
    }
}

void TJBig2State::Charge(qint64 Work)
{
    FSteps -= Work;
    if (FSteps < 0)
        InvalidJBIG2();
}

int TJBig2State::DecodeBit(TJContext& Contexts, quint32 Index)
{
    if (--FSteps < 0)
        InvalidJBIG2();
    quint8& Cx = Contexts[Index];
    int I = Cx >> 1;
    int MPS = Cx & 1;
    const quint32 Qe = JBIG2QeTable[I].Qe;
    int D;
    FA -= Qe;
    if ((FC >> 16) < Qe) {
        // the lower, less probable interval
        if (FA < Qe) {
            // When FA has shrunk below Qe, the lower interval is the larger one, so the two
            // outcomes trade places and it stands for the MPS.
            D = MPS;
            I = JBIG2QeTable[I].NMPS;
        } else {
            D = 1 - MPS;
            if (JBIG2QeTable[I].Switch)
                MPS = 1 - MPS;
            I = JBIG2QeTable[I].NLPS;
        }
        FA = Qe;
    } else {
        FC -= Qe << 16;
        // An interval still at 0x8000 or above needs no renormalization, and the context stays
        // unchanged.
        if (FA & 0x8000)
            return MPS;
        if (FA < Qe) {
            D = 1 - MPS;
            if (JBIG2QeTable[I].Switch)
                MPS = 1 - MPS;
            I = JBIG2QeTable[I].NLPS;
        } else {
            D = MPS;
            I = JBIG2QeTable[I].NMPS;
        }
    }
    // Doubles FA until bit 15 is set again, fetching a byte whenever the shifted-in bits are used
    // up. An FA of 0x1801 takes three rounds, to 0xC008.
    do {
        if (FCT == 0)
            ByteIn();
        FA <<= 1;
        FC <<= 1;
        --FCT;
    } while (!(FA & 0x8000));
    Cx = quint8(I * 2 + MPS);
    return D;
}

TJBIG2Decoder::TJBIG2Decoder(const QByteArray& Data, qsizetype Start, qint64 SymbolCount, qint64& Steps)
    : State(Data, Start, Steps), Generic(1 << 16, 0), Refinement(1 << 16, 0)
{
    // Finds the shortest code that can number all symbols: 5 symbols need 3 bits, a single one
    // needs 0.
    while ((qint64(1) << SBSYMCODELEN) < SymbolCount) {
        if (++SBSYMCODELEN > PDFReaderLimits().MaxJBIG2SymbolCodeLength)
            InvalidJBIG2();
    }
    for (auto& Contexts : FIntegers)
        Contexts.assign(512, 0);
    FIAID.assign(std::size_t(1) << (SBSYMCODELEN + 1), 0);
}

qint32 TJBIG2Decoder::DecodeInteger(TIntegerContext Context)
{
    TJContext& Cx = FIntegers[Context];
    quint32 Prev = 1;
    const auto Bit = [&]() {
        const int D = State.DecodeBit(Cx, Prev);
        // Prev is a leading 1 followed by the bits read so far. Once it reaches 256, only the last
        // eight bits are kept below a fixed bit 8, so the index never leaves the 512 contexts.
        Prev = Prev < 256 ? (Prev << 1) | quint32(D) : ((((Prev << 1) | quint32(D)) & 511) | 256);
        return D;
    };
    const int S = Bit();
    int Bits;
    qint64 Offset;
    // The prefix selects a range, and each Offset continues where the shorter range ended: two
    // bits cover 0 to 3, four bits 4 to 19. Sign 1, prefix 10 and bits 0101 give 5 + 4 = 9,
    // returned as -9.
    if (!Bit()) {
        Bits = 2;
        Offset = 0;
    } else if (!Bit()) {
        Bits = 4;
        Offset = 4;
    } else if (!Bit()) {
        Bits = 6;
        Offset = 20;
    } else if (!Bit()) {
        Bits = 8;
        Offset = 84;
    } else if (!Bit()) {
        Bits = 12;
        Offset = 340;
    } else {
        Bits = 32;
        Offset = 4436;
    }
    qint64 V = 0;
    for (int i = 0; i < Bits; ++i)
        V = (V << 1) | Bit();
    V += Offset;
    // Minus zero is the out-of-band value. The result is then plain 0, so a caller that may meet
    // it has to test OutOfBand before the next call overwrites it.
    OutOfBand = S == 1 && V == 0;
    // 32 bits plus the offset can exceed a qint32, which is why V is summed in 64 bits.
    if (V > std::numeric_limits<qint32>::max())
        InvalidJBIG2();
    return S ? qint32(-V) : qint32(V);
}

qint32 TJBIG2Decoder::DecodeIAID()
{
    quint32 Prev = 1;
    for (int i = 0; i < SBSYMCODELEN; ++i)
        Prev = (Prev << 1) | quint32(State.DecodeBit(FIAID, Prev));
    OutOfBand = false;
    // Removes the leading 1 that Prev started with. With three bits 1, 0, 1, Prev runs 1, 3, 6,
    // 13, and 13 - 8 gives ID 5; with a code length of 0 no bit is read and the ID is 0.
    return qint32(Prev - (quint32(1) << SBSYMCODELEN));
}
