#pragma once
// The File Information Block of a binary Word document: the fixed header of
// the main stream that says which generation the file is, where its tables
// lie in the table stream, and the document's language.

#include <QByteArray>

#include <array>

class QIODevice;

// Indexes into FibRgFcLcb of the tables the reader uses.
enum TWordFcLcb : int
{
    fclStshf = 1,
    fclPlcffndRef = 2,
    fclPlcffndTxt = 3,
    fclPlcfSed = 6,
    fclPlcfHdd = 11,
    fclPlcfBteChpx = 12,
    fclPlcfBtePapx = 13,
    fclSttbfFfn = 15,
    fclDop = 31,
    fclClx = 33,
    fclPlcSpaMom = 40,
    fclPlcSpaHdr = 41,
    fclDggInfo = 50,
    fclPlcftxbxTxt = 56,
    fclPlcfHdrtxbxTxt = 58,
    fclPlfLst = 73,
    fclPlfLfo = 74,
};

struct TWordFcLcbPair
{
    quint32 fc = 0;
    quint32 lcb = 0;
};

struct TWordFib
{
    static constexpr int FibBaseSize = 32;
    static constexpr int Word6FibSize = 392;
    static constexpr int MaxRgW = 14;
    static constexpr int MaxRgLw = 22;
    static constexpr int MaxRgFcLcb = 93;

    QByteArray FibBase;   // the first 32 bytes, zero-filled when short
    QByteArray Word6Fib;  // Word 6/95: the first 392 bytes
    std::array<quint16, MaxRgW> FibRgW{};
    std::array<quint32, MaxRgLw> FibRgLw{};
    std::array<TWordFcLcbPair, MaxRgFcLcb> FibRgFcLcb{};

    quint16 wIdent() const { return U16(FibBase, 0); }
    quint16 nFib() const { return U16(FibBase, 2); }
    quint16 lid() const { return U16(FibBase, 6); }
    quint16 Flags() const { return U16(FibBase, 10); }
    bool fEncrypted() const { return Flags() & 0x0100; }
    bool fWhichTblStm() const { return Flags() & 0x0200; }
    bool fFarEast() const { return Flags() & 0x4000; }
    // Word 6 and 95 format: the text is 16-bit (files of the later
    // Macintosh editions) rather than in the document's code page.
    bool fExtChar() const { return Flags() & 0x1000; }
    quint32 fcMin() const { return U32(FibBase, 24); }
    quint32 fcMac() const { return U32(FibBase, 28); }
    // Word 6 and Word 95 files have an identifier below that of Word 97, or
    // (the Macintosh editions' identifiers are above it) their own version.
    bool IsWord6() const { return wIdent() < 0xA5EC || (nFib() >= 101 && nFib() <= 105); }
    quint32 ccpText() const { return FibRgLw[3]; }
    quint32 ccpFtn() const { return FibRgLw[4]; }
    quint32 ccpHdd() const { return FibRgLw[5]; }
    const TWordFcLcbPair& Pair(TWordFcLcb Index) const { return FibRgFcLcb[std::size_t(Index)]; }
    quint32 Word6U32(int Offset) const { return U32(Word6Fib, Offset); }
    quint16 Word6U16(int Offset) const { return U16(Word6Fib, Offset); }

    static quint16 U16(const QByteArray& Bytes, int Offset);
    static quint32 U32(const QByteArray& Bytes, int Offset);
};

// Reads the FIB from the start of the main stream.
void ReadFib(QIODevice& Stream, TWordFib& Fib);
// The document code page of a language id (no East Asian entries).
unsigned CodePageOfLid(unsigned Lid);
