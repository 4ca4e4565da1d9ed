/*
 * Turns the filtered bytes of a PDF stream back into plain data. The filter functions are
 * independent of each other; LZW and the predictors hand their work to local classes that live for
 * one call. LZW grows a table of strings while it reads codes, and a predictor rebuilds each row
 * from bytes it has already decoded. Damaged input mostly ends the output early, while LZW also
 * throws for a code it cannot resolve and for output past its limit. Callers can take that limit
 * from PDFFilterOutputLimit.
 */
#include "pressbench/pdfreader/pdf_filters.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void LZWFailure()
{
    throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect LZW data in PDF"));
}

// LZW with the early width change; the table stops growing at its limit.
class TLZWDecoder
{
public:
    // The upper bound is the size of FEntries, and the lower one leaves room for the literals and
    // the two control codes. AInput is held by reference, so it must outlive the decoder.
    TLZWDecoder(const QByteArray& AInput, qint64 ALimit)
        : FInput(AInput), FLimit(ALimit), FMaxEntries(std::clamp(PDFReaderLimits().MaxLZWTableEntries, 258, 4096))
    {}

    QByteArray Decode()
    {
        Reset();
        int Previous = -1;
        for (;;) {
            const int Code = ReadCode();
            // Input that runs out counts as an end, just like code 257, so a cut stream still
            // gives what was decoded so far.
            if (Code < 0 || Code == 257)
                break;
            if (Code == 256) {
                Reset();
                // The first code after a clear has no predecessor, so it adds no table entry.
                Previous = -1;
                continue;
            }
            int Current = Code;
            quint8 First;
            if (Code < FNext) {
                First = FEntries[std::size_t(Code)].First;
                Append(Code);
            } else {
                // a code not yet in the table: the previous string and its own first byte
                if (Previous < 0)
                    LZWFailure();
                // Codes 97, 258 show the case: 258 is still free when it is read, so the output is
                // string 97 plus its first byte, "aa", and entry 258 then becomes that same
                // string.
                First = FEntries[std::size_t(Previous)].First;
                Append(Previous);
                AppendByte(First);
                Current = -1;
            }
            if (Previous >= 0 && FNext < FMaxEntries) {
                TEntry& Entry = FEntries[std::size_t(FNext)];
                Entry.Prefix = Previous;
                Entry.Byte = First;
                // The first byte is carried from entry to entry, so it never has to be found by
                // walking the prefixes.
                Entry.First = FEntries[std::size_t(Previous)].First;
                Entry.Length = FEntries[std::size_t(Previous)].Length + 1;
                if (Current < 0)
                    Current = FNext;
                ++FNext;
                // The width grows one entry early: filling entry 510 makes FNext 511, so the next
                // code is read with 10 bits and the threshold becomes 1023. It stays at 12 bits
                // from then on.
                if (FNext >= FThreshold && FWidth < 12) {
                    ++FWidth;
                    FThreshold = FThreshold * 2 + 1;
                }
            }
            // Once the table is full, an unresolved code leaves Current at -1, and the older
            // Previous is kept as a valid index.
            Previous = Current >= 0 ? Current : Previous;
        }
        return FOutput;
    }

private:
    struct TEntry
    {
        int Prefix = -1;
        quint8 Byte = 0;
        quint8 First = 0;
        int Length = 1;
    };

    // Entries from 258 up keep their old contents. They can't be reached, because Decode checks
    // each code against FNext first.
    void Reset()
    {
        FWidth = 9;
        FThreshold = 511;
        FNext = 258;
        for (int i = 0; i < 256; ++i)
            FEntries[std::size_t(i)] = {-1, quint8(i), quint8(i), 1};
    }

    // Bits are taken from the highest down: the bytes 0x80 0x0B give 256 as the first 9-bit code.
    // An incomplete code at the end of the input is dropped and gives -1.
    int ReadCode()
    {
        int Code = 0;
        for (int i = 0; i < FWidth; ++i) {
            if (FBitsLeft == 0) {
                if (FPos >= FInput.size())
                    return -1;
                FByte = quint8(FInput[FPos++]);
                FBitsLeft = 8;
            }
            --FBitsLeft;
            Code = (Code << 1) | ((FByte >> FBitsLeft) & 1);
        }
        return Code;
    }

    void AppendByte(quint8 B)
    {
        if (FOutput.size() >= FLimit)
            throw EHtOfficeTooLarge(QStringLiteral("Decoded PDF stream is too large"));
        FOutput.append(char(B));
    }

    // The prefix chain yields the string from its end, so the output is grown once by the stored
    // length and filled backwards.
    void Append(int Code)
    {
        const int Length = FEntries[std::size_t(Code)].Length;
        if (FOutput.size() + Length > FLimit)
            throw EHtOfficeTooLarge(QStringLiteral("Decoded PDF stream is too large"));
        const qsizetype Start = FOutput.size();
        FOutput.resize(Start + Length);
        for (int i = Length - 1, C = Code; i >= 0 && C >= 0; --i) {
            FOutput[Start + i] = char(FEntries[std::size_t(C)].Byte);
            C = FEntries[std::size_t(C)].Prefix;
        }
    }

    const QByteArray& FInput;
    qint64 FLimit;
    int FMaxEntries;
    qsizetype FPos = 0;
    int FBitsLeft = 0;
    quint8 FByte = 0;
    int FWidth = 9;
    int FThreshold = 511;
    int FNext = 258;
    std::array<TEntry, 4096> FEntries{};
    QByteArray FOutput;
};

// Picks the neighbour closest to Left + Up - UpperLeft; ties go to Left, then Up. For 10, 20 and
// 12 the distances are 8, 2 and 6, so Up is chosen.
quint8 Paeth(int Left, int Up, int UpperLeft)
{
    const int Pa = std::abs(Up - UpperLeft);
    const int Pb = std::abs(Left - UpperLeft);
    const int Pc = std::abs(Left + Up - 2 * UpperLeft);
    if (Pa <= Pb && Pa <= Pc)
        return quint8(Left);
    return quint8(Pb <= Pc ? Up : UpperLeft);
}

// The predictor of one stream: TIFF (2) or PNG (10 and up).
class TPDFPredictor
{
public:
    TPDFPredictor(int APredictor, qint64 ABytesPerPixel, qint64 ARowBytes)
        : Predictor(APredictor), BytesPerPixel(ABytesPerPixel), RowBytes(ARowBytes)
    {}

    QByteArray Decode(const QByteArray& Input) const { return Predictor == 2 ? DecodeTIFF(Input) : DecodePNG(Input); }

private:
    QByteArray DecodeTIFF(const QByteArray& Input) const
    {
        // The division drops an incomplete last row, whereas DecodePNG keeps one.
        const qint64 Rows = Input.size() / RowBytes;
        QByteArray Output(qsizetype(Rows * RowBytes), Qt::Uninitialized);
        for (qint64 Row = 0; Row < Rows; ++Row) {
            const char* In = Input.constData() + Row * RowBytes;
            char* Out = Output.data() + Row * RowBytes;
            quint8 Last = 0;
            for (qint64 i = 0; i < RowBytes; ++i) {
                Last = i == 0 ? quint8(In[0]) : quint8(quint8(In[i]) + Last);
                Out[i] = char(Last);
            }
        }
        return Output;
    }

    QByteArray DecodePNG(const QByteArray& Input) const
    {
        const qint64 Stride = RowBytes + 1;
        // With 4-byte rows, 12 input bytes make two full rows of 5 and a third with one data byte;
        // the rest of that row stays zero.
        const qint64 Rows = Input.size() / Stride + (Input.size() % Stride ? 1 : 0);
        QByteArray Output(qsizetype(Rows * RowBytes), char(0));
        std::vector<quint8> Prior(std::size_t(RowBytes), 0);
        qsizetype In = 0;
        qsizetype OutRow = 0;
        for (qint64 Row = 0; Row < Rows; ++Row) {
            if (In >= Input.size())
                break;
            const int Type = quint8(Input[In++]);
            if (In >= Input.size())
                break;
            const qint64 Count = std::min<qint64>(RowBytes, Input.size() - In);
            // A row of unknown type takes up no output row, so later rows move up and Prior still
            // holds the last decoded row.
            if (Type > 4) {
                In += qsizetype(Count);
                continue;
            }
            quint8* Out = reinterpret_cast<quint8*>(Output.data()) + OutRow * RowBytes;
            for (qint64 i = 0; i < Count; ++i) {
                const int Raw = quint8(Input[In + qsizetype(i)]);
                const int Left = i >= BytesPerPixel ? Out[i - BytesPerPixel] : 0;
                const int Up = Prior[std::size_t(i)];
                const int UpperLeft = i >= BytesPerPixel ? Prior[std::size_t(i - BytesPerPixel)] : 0;
                int Value = Raw;
                switch (Type) {
                case 1: Value = Raw + Left; break;
                case 2: Value = Raw + Up; break;
                case 3: Value = Raw + (Left + Up) / 2; break;
                case 4: Value = Raw + Paeth(Left, Up, UpperLeft); break;
                default: break;
                }
                Out[i] = quint8(Value);
            }
            for (qint64 i = 0; i < Count; ++i)
                Prior[std::size_t(i)] = Out[i];
            In += qsizetype(Count);
            ++OutRow;
        }
        return Output;
    }

    int Predictor;
    qint64 BytesPerPixel;
    qint64 RowBytes;
};

}  // namespace

qint64 PDFFilterOutputLimit(qint64 Input, qint64 Budget)
{
    const TPDFReaderLimits& Limits = PDFReaderLimits();
    qint64 ByRatio = Limits.InflateRatioFloor;
    // The test keeps the product from overflowing; if it fails, only the floor applies.
    if (Input > 0 && Input < std::numeric_limits<qint64>::max() / std::max<qint64>(Limits.MaxInflateRatio, 1))
        ByRatio = std::max(ByRatio, Input * Limits.MaxInflateRatio);
    return std::max<qint64>(0, std::min({ByRatio, Limits.MaxStreamBytes, Budget}));
}

QByteArray PDFASCIIHexDecode(const QByteArray& Data)
{
    QByteArray Out;
    Out.reserve(Data.size() / 2 + 1);
    int High = -1;
    for (const char C : Data) {
        if (C == '>')
            break;
        const int Nibble = PDFHexDigit(quint8(C));
        if (Nibble < 0)
            continue;
        if (High < 0) {
            High = Nibble;
        } else {
            Out.append(char(High * 16 + Nibble));
            High = -1;
        }
    }
    // A lone last digit counts as the high half, so "7" gives 0x70.
    if (High >= 0)
        Out.append(char(High * 16));
    return Out;
}

QByteArray PDFASCII85Decode(const QByteArray& Data)
{
    static constexpr quint32 Weights[5] = {85u * 85 * 85 * 85, 85u * 85 * 85, 85u * 85, 85u, 1u};
    // Sized for the worst case, where each input byte is a 'z' that stands for four zero bytes.
    QByteArray Out(Data.size() * 4 + 4, Qt::Uninitialized);
    qsizetype Len = 0;
    quint32 Value = 0;
    int Digits = 0;
    for (const char Raw : Data) {
        const auto C = quint8(Raw);
        if (C == '\r' || C == '\n')
            continue;
        if (C == 'z' && Digits == 0) {
            for (int i = 0; i < 4; ++i)
                Out[Len++] = 0;
            continue;
        }
        // The '~' of the end mark stops here, and so does a 'z' inside a group.
        if (C < '!' || C > 'u')
            break;
        Value += quint32(C - 33) * Weights[Digits];
        if (++Digits == 5) {
            for (int i = 3; i >= 0; --i)
                Out[Len++] = char((Value >> (8 * i)) & 0xFF);
            Value = 0;
            Digits = 0;
        }
    }
    if (Digits >= 2) {
        // Adding one unit of the last digit makes up for the missing digits. "@/" gives
        // 1626817125, whose top byte is 96; with 614125 added it is 97, the encoded 'a'. A single
        // leftover digit yields nothing.
        Value += Weights[Digits - 1];
        for (int i = 0; i < Digits - 1; ++i)
            Out[Len++] = char((Value >> (8 * (3 - i))) & 0xFF);
    }
    Out.truncate(Len);
    return Out;
}

QByteArray PDFLZWDecode(const QByteArray& Data, qint64 Limit)
{
    TLZWDecoder Decoder(Data, Limit);
    return Decoder.Decode();
}

// A length byte below 128 copies that many bytes plus one, and one above 128 repeats the next byte
// 257 minus length times: 254, 65 gives "AAA".
QByteArray PDFRunLengthDecode(const QByteArray& Data, qint64 Limit)
{
    QByteArray Out;
    qsizetype P = 0;
    while (P < Data.size() && Out.size() < Limit) {
        const int Length = quint8(Data[P++]);
        if (Length == 128)
            break;
        if (Length < 128) {
            const qsizetype Count = std::min<qsizetype>(Length + 1, Data.size() - P);
            Out.append(Data.constData() + P, std::min<qsizetype>(Count, qsizetype(Limit - Out.size())));
            P += Count;
        } else if (P < Data.size()) {
            Out.append(std::min<qsizetype>(257 - Length, qsizetype(Limit - Out.size())), Data[P++]);
        }
    }
    return Out;
}

QByteArray PDFApplyPredictor(const QByteArray& Data, TPDFDictionary* DecodeParms, qint64 Limit)
{
    if (!DecodeParms)
        return Data;
    const qint64 Predictor = DecodeParms->GetInteger(QStringLiteral("Predictor"), 1);
    const qint64 Colors = DecodeParms->GetInteger(QStringLiteral("Colors"), 1);
    const qint64 Columns = DecodeParms->GetInteger(QStringLiteral("Columns"), 1);
    const qint64 Bits = DecodeParms->GetInteger(QStringLiteral("BitsPerComponent"), 8);
    if (Predictor <= 1 || Bits == 16)
        return Data;
    // These bounds keep the products below far inside 64 bits.
    if (Colors <= 0 || Columns <= 0 || Bits <= 0 || Bits > 16 || Colors > 64 || Columns > (qint64(1) << 32))
        return QByteArray();
    const qint64 BytesPerPixel = std::max<qint64>(1, Bits * Colors / 8);
    const qint64 Samples = Columns * Colors;
    const qint64 PerByte = std::max<qint64>(1, 8 / Bits);
    // Rows end on a whole byte: 10 one-bit samples at 8 per byte take 2 bytes.
    const qint64 RowBytes = Samples / PerByte + (Samples % PerByte ? 1 : 0);
    // The extra row covers DecodePNG, which rounds a partial last row up to a full one.
    if (RowBytes <= 0 || RowBytes > Limit || Data.size() + RowBytes > Limit)
        return QByteArray();
    return TPDFPredictor(int(Predictor), BytesPerPixel, RowBytes).Decode(Data);
}
