/*
 * Packs and unpacks RTF as a 16-byte little-endian header and a body of runs. A run is a control
 * byte and up to eight items, each a literal byte or a two-byte reference into a circular
 * dictionary. Compressor and decompressor start from the same TDictionary and Put every byte of
 * the text into it in order; if they differ in one Put, later references yield wrong text.
 * LzfuDecompress rejects a body that is broken or fails its CRC, while LzfuDecompressLenient keeps
 * what could be decoded.
 */
#include "platform/lzfu/lzfu.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr quint32 CompressedMagic = 0x75465A4C;    // "LZFu"
constexpr quint32 UncompressedMagic = 0x414C454D;  // "MELA"
constexpr int HeaderSize = 16;
constexpr int DictSize = 4096;
// The length field has four bits, 0 to 15, and counts from MinMatch, which gives 2 to 17.
constexpr int MaxMatch = 17;
constexpr int MinMatch = 2;

// The dictionary starts with this RTF prefix.
constexpr char PrimedDict[] = "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss "
                              "\\fmodern \\fscript \\fdecor MS Sans SerifSymbolArialTimes New RomanCourier"
                              "{\\colortbl\\red0\\green0\\blue0\r\n\\par \\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
// Leaves out the terminating NUL. This is also the first write position, so a change to the prefix
// shifts the offsets of the format.
constexpr int PrimedSize = int(sizeof(PrimedDict) - 1);

// The header fields in file order. CompSize counts the 12 header bytes after itself too: a 20-byte
// body gives 32.
struct THeader
{
    quint32 CompSize;
    quint32 RawSize;
    quint32 Magic;
    quint32 Crc;
};

bool ReadHeader(const QByteArray& Data, THeader& Header)
{
    if (Data.size() < HeaderSize)
        return false;
    const uchar* P = reinterpret_cast<const uchar*>(Data.constData());
    Header = {qFromLittleEndian<quint32>(P), qFromLittleEndian<quint32>(P + 4), qFromLittleEndian<quint32>(P + 8),
              qFromLittleEndian<quint32>(P + 12)};
    return Header.Magic == CompressedMagic || Header.Magic == UncompressedMagic;
}

const std::array<quint32, 256>& CrcTable()
{
    // Built once, on first use; each entry is the CRC of one byte value, worked out bit by bit.
    static const std::array<quint32, 256> Table = [] {
        std::array<quint32, 256> T{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 C = i;
            for (int k = 0; k < 8; ++k)
                C = (C & 1) ? 0xEDB88320 ^ (C >> 1) : C >> 1;
            T[i] = C;
        }
        return T;
    }();
    return Table;
}

// The CRC-32 of the format: reflected polynomial, initial value 0, no final
// inversion.
quint32 LzfuCrc32(const char* Data, qsizetype Size)
{
    quint32 Crc = 0;
    const auto& Table = CrcTable();
    for (qsizetype i = 0; i < Size; ++i)
        Crc = Table[(Crc ^ uchar(Data[i])) & 0xFF] ^ (Crc >> 8);
    return Crc;
}

struct TDictionary
{
    std::array<char, DictSize> Bytes{};
    int WritePos = PrimedSize;

    TDictionary() { std::memcpy(Bytes.data(), PrimedDict, PrimedSize); }
    void Put(char C)
    {
        // WritePos stays within 0..4095; once the dictionary is full, each Put replaces the oldest
        // byte.
        Bytes[size_t(WritePos)] = C;
        WritePos = (WritePos + 1) % DictSize;
    }
};

// The data after the header of a "LZFu" body; false on a broken run. With
// Truncate, output beyond RawSize ends the run instead of failing it.
bool Inflate(const uchar* In, qsizetype Size, quint32 RawSize, QByteArray& Out, bool Truncate = false)
{
    TDictionary Dict;
    // Reserved before anything is decoded, so callers must bound RawSize first.
    Out.reserve(RawSize);
    qsizetype Pos = 0;
    while (Pos < Size) {
        const uchar Control = In[Pos++];
        for (int Bit = 0; Bit < 8; ++Bit) {
            if (Pos >= Size)
                return true;  // the last run may stop before its control bits do
            if (!(Control & (1 << Bit))) {
                if (quint32(Out.size()) >= RawSize)
                    return Truncate;
                Out.append(char(In[Pos]));
                Dict.Put(char(In[Pos++]));
                continue;
            }
            if (Pos + 2 > Size)
                return Truncate;
            // High byte first: 12 bits of offset, then 4 of length. Bytes 01 23 give offset 18 and
            // length 3 + 2 = 5.
            const int Ref = (In[Pos] << 8) | In[Pos + 1];
            Pos += 2;
            const int Offset = Ref >> 4;
            const int Length = (Ref & 0xF) + MinMatch;
            if (Offset == Dict.WritePos)
                return true;  // end marker
            for (int i = 0; i < Length; ++i) {
                if (quint32(Out.size()) >= RawSize)
                    return Truncate;
                // Copied byte by byte because a reference may run into its own output: one that
                // starts just behind the write position repeats the last byte Length times.
                const char C = Dict.Bytes[size_t((Offset + i) % DictSize)];
                Out.append(C);
                Dict.Put(C);
            }
        }
    }
    return true;
}

// Longest match of Rtf at Pos in the dictionary that does not reach the
// write position (so the decoder reads only bytes already there).
int FindMatch(const TDictionary& Dict, const QByteArray& Rtf, qsizetype Pos, int& Offset)
{
    const int Limit = int(qMin<qsizetype>(MaxMatch, Rtf.size() - Pos));
    int Best = 0;
    for (int Start = 0; Start < DictSize && Limit >= MinMatch; ++Start) {
        // Distance forward from Start to the write position around the ring: with WritePos 5,
        // Start 4090 has room for 11. Start at the write position gets 0, so a match is never
        // mistaken for the end marker.
        const int Room = (Dict.WritePos - Start + DictSize) % DictSize;
        int Len = 0;
        while (Len < Limit && Len < Room && Dict.Bytes[size_t((Start + Len) % DictSize)] == Rtf[Pos + Len])
            ++Len;
        if (Len > Best) {
            Best = Len;
            Offset = Start;
        }
    }
    // A single byte is left to a literal; the length field cannot express it.
    return Best >= MinMatch ? Best : 0;
}

}  // namespace

// Size is the header's claim, not compared with the body, and is left untouched on failure.
bool LzfuGetUncompressedSize(const QByteArray& Compressed, quint32& Size, quint32 MaxSize)
{
    THeader Header;
    if (!ReadHeader(Compressed, Header) || Header.RawSize > MaxSize)
        return false;
    Size = Header.RawSize;
    return true;
}

bool LzfuDecompress(const QByteArray& Compressed, QByteArray& Rtf, quint32 MaxSize)
{
    Rtf.clear();
    THeader Header;
    // A CompSize below 12 would make the data size negative in the subtraction that follows.
    if (!ReadHeader(Compressed, Header) || Header.RawSize > MaxSize || Header.CompSize < HeaderSize - 4)
        return false;
    // The compressed size counts the bytes after its own field.
    const qsizetype DataSize = qMin<qsizetype>(Compressed.size() - HeaderSize, qsizetype(Header.CompSize) - 12);
    const uchar* Data = reinterpret_cast<const uchar*>(Compressed.constData()) + HeaderSize;
    if (Header.Magic == UncompressedMagic) {
        // Stored text is copied as it is, without a CRC check, so the body must hold all of
        // RawSize.
        if (DataSize < qsizetype(Header.RawSize))
            return false;
        Rtf = QByteArray(reinterpret_cast<const char*>(Data), Header.RawSize);
        return true;
    }
    // The CRC covers the compressed bytes, so it is checked before decoding; the clear below drops
    // partial output.
    if (LzfuCrc32(reinterpret_cast<const char*>(Data), DataSize) != Header.Crc
        || !Inflate(Data, DataSize, Header.RawSize, Rtf)) {
        Rtf.clear();
        return false;
    }
    return true;
}

bool LzfuDecompressLenient(const QByteArray& Compressed, QByteArray& Rtf, quint32 MaxSize)
{
    Rtf.clear();
    THeader Header;
    if (!ReadHeader(Compressed, Header))
        return false;
    // The header's sizes and CRC are ignored here; whatever follows the header is used.
    const qsizetype DataSize = Compressed.size() - HeaderSize;
    const uchar* Data = reinterpret_cast<const uchar*>(Compressed.constData()) + HeaderSize;
    if (Header.Magic == UncompressedMagic) {
        Rtf = Compressed.mid(HeaderSize, qMin<qsizetype>(DataSize, MaxSize));
        return true;
    }
    // A reference writes at most 17 bytes for its 2 and an eighth.
    const quint32 Limit = quint32(qMin<qint64>(MaxSize, qint64(DataSize) * 9));
    // Eight references and their control byte take 17 bytes and write at most 136, so nine times
    // the input cuts nothing off and only MaxSize can. The result is ignored to keep the text
    // decoded before a fault.
    Inflate(Data, DataSize, Limit, Rtf, true);
    return true;
}

QByteArray LzfuCompress(const QByteArray& Rtf)
{
    TDictionary Dict;
    QByteArray Data;
    qsizetype Pos = 0;
    bool Ended = false;
    // Only the end marker ends the loop, so text that ends with a full run gets one more run for
    // the marker alone.
    while (!Ended) {
        // The control byte is known only after its items, so its place is held by index; appending
        // may move the buffer.
        const qsizetype ControlPos = Data.size();
        Data.append('\0');
        uchar Control = 0;
        for (int Bit = 0; Bit < 8; ++Bit) {
            if (Pos >= Rtf.size()) {
                // The end marker: a reference to the write position.
                Control |= uchar(1 << Bit);
                Data.append(char(Dict.WritePos >> 4));
                Data.append(char((Dict.WritePos & 0xF) << 4));
                Ended = true;
                break;
            }
            int Offset = 0;
            const int Len = FindMatch(Dict, Rtf, Pos, Offset);
            if (Len == 0) {
                Data.append(Rtf[Pos]);
                Dict.Put(Rtf[Pos++]);
                continue;
            }
            Control |= uchar(1 << Bit);
            const int Ref = (Offset << 4) | (Len - MinMatch);
            Data.append(char(Ref >> 8));
            Data.append(char(Ref & 0xFF));
            // Every matched byte goes into the dictionary, as the decoder does when it copies
            // them.
            for (int i = 0; i < Len; ++i)
                Dict.Put(Rtf[Pos++]);
        }
        Data[ControlPos] = char(Control);
    }
    QByteArray Out(HeaderSize, '\0');
    uchar* H = reinterpret_cast<uchar*>(Out.data());
    // Empty text has a 3-byte body, a control byte and the end marker, and so stores 15 here.
    qToLittleEndian<quint32>(quint32(Data.size() + 12), H);
    qToLittleEndian<quint32>(quint32(Rtf.size()), H + 4);
    qToLittleEndian<quint32>(CompressedMagic, H + 8);
    qToLittleEndian<quint32>(LzfuCrc32(Data.constData(), Data.size()), H + 12);
    return Out + Data;
}
