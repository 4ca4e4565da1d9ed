#pragma once
// Binary Word files built byte by byte for tests: Word 97 documents (a
// compound file with the main and table streams), Word 6/95 documents (one
// main stream whose FIB holds the table positions) and Word 2 files.
// Offsets of every table are chosen by the builder; tests compose the
// tables' bytes with the helpers below.

#include "common/cfb_builder.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <map>
#include <utility>
#include <vector>

namespace wordfile {

inline void PutU16(QByteArray& B, int At, quint16 V)
{
    if (B.size() < At + 2)
        B.resize(At + 2, '\0');
    qToLittleEndian<quint16>(V, B.data() + At);
}

inline void PutU32(QByteArray& B, int At, quint32 V)
{
    if (B.size() < At + 4)
        B.resize(At + 4, '\0');
    qToLittleEndian<quint32>(V, B.data() + At);
}

inline QByteArray U16(quint16 V)
{
    QByteArray B;
    PutU16(B, 0, V);
    return B;
}

inline QByteArray U32(quint32 V)
{
    QByteArray B;
    PutU32(B, 0, V);
    return B;
}

inline QByteArray Utf16(const QString& S)
{
    QByteArray B;
    for (const QChar C : S)
        B += U16(C.unicode());
    return B;
}

// A Word 97 modifier: code and operand.
inline QByteArray Sprm(quint16 Code, const QByteArray& Operand)
{
    return U16(Code) + Operand;
}

// A Word 6 modifier: one-byte code and operand.
inline QByteArray Sprm6(quint8 Code, const QByteArray& Operand)
{
    return QByteArray(1, char(Code)) + Operand;
}

struct TRun
{
    quint32 FcStart;
    quint32 FcEnd;     // exclusive
    QByteArray Props;  // PAPX: istd and modifiers; CHPX: modifiers
};

// A 512-byte FKP page of paragraph runs (Word 97: 13-byte entries; Word 6:
// 7-byte entries) or character runs.
inline QByteArray Fkp(const std::vector<TRun>& Runs, bool Para, int EntrySize = 13)
{
    QByteArray P(512, '\0');
    const int Crun = int(Runs.size());
    for (int i = 0; i < Crun; ++i)
        PutU32(P, 4 * i, Runs[std::size_t(i)].FcStart);
    PutU32(P, 4 * Crun, Crun ? Runs.back().FcEnd : 0);
    int Top = 511;
    std::map<QByteArray, int> Written;  // runs with equal blocks share one
    for (int i = 0; i < Crun; ++i) {
        const QByteArray& Props = Runs[std::size_t(i)].Props;
        if (Props.isEmpty())
            continue;
        const int Entry = 4 * (Crun + 1) + (Para ? EntrySize * i : i);
        if (const auto It = Written.find(Props); It != Written.end()) {
            P[Entry] = char(It->second / 2);
            continue;
        }
        QByteArray Block;
        if (Para) {
            // Count byte cb: the block is 2 cb - 1 bytes.
            QByteArray Data = Props;
            if (Data.size() % 2 == 0)
                Data += '\0';
            Block = QByteArray(1, char((Data.size() + 1) / 2)) + Data;
        } else {
            Block = QByteArray(1, char(Props.size())) + Props;
        }
        Top = (Top - int(Block.size())) & ~1;
        P.replace(Top, Block.size(), Block);
        P[Entry] = char(Top / 2);
        Written[Props] = Top;
    }
    P[511] = char(Crun);
    return P;
}

// A bin table: n + 1 positions and n page numbers (32-bit for Word 97,
// 16-bit for Word 6).
inline QByteArray BinTable(const std::vector<quint32>& Fcs, const std::vector<quint32>& Pages, bool Word6 = false)
{
    QByteArray B;
    for (quint32 Fc : Fcs)
        B += U32(Fc);
    for (quint32 Page : Pages)
        B += Word6 ? U16(quint16(Page)) : U32(Page);
    return B;
}

struct TFont
{
    QString Name;
    QString AltName;
    int Family = 0;
    int Pitch = 0;
    int Charset = 0;
    QByteArray Panose = QByteArray(10, '\0');
};

inline QByteArray FontTable(const std::vector<TFont>& Fonts)
{
    QByteArray T = U16(quint16(Fonts.size())) + U16(0);
    for (const TFont& F : Fonts) {
        QByteArray E(40, '\0');
        E[1] = char((F.Family << 4) | F.Pitch);
        E[4] = char(F.Charset);
        E[5] = char(F.AltName.isEmpty() ? 0 : F.Name.size() + 1);
        E.replace(6, 10, F.Panose.left(10));
        E += Utf16(F.Name) + U16(0);
        if (!F.AltName.isEmpty())
            E += Utf16(F.AltName) + U16(0);
        E[0] = char(E.size() - 1);
        T += E;
    }
    return T;
}

struct TStyle
{
    int Sti = 0;
    int Stk = 1;  // 1 paragraph, 2 character
    int IstdBase = 4095;
    QString Name;
    QByteArray ParaProps;  // modifiers without the istd
    QByteArray CharProps;
    bool Empty = false;
};

inline QByteArray Upx(const QByteArray& Data)
{
    QByteArray U = U16(quint16(Data.size())) + Data;
    if (Data.size() % 2)
        U += '\0';
    return U;
}

// A Word 97 style sheet (STSHI of 18 bytes, 10-byte STD bases).
inline QByteArray StyleSheet(const std::vector<TStyle>& Styles, int AsciiFont = 0, int EastAsianFont = 0)
{
    QByteArray Stshi(18, '\0');
    PutU16(Stshi, 0, quint16(Styles.size()));
    PutU16(Stshi, 2, 10);
    PutU16(Stshi, 12, quint16(AsciiFont));
    PutU16(Stshi, 14, quint16(EastAsianFont));
    QByteArray S = U16(18) + Stshi;
    for (std::size_t i = 0; i < Styles.size(); ++i) {
        const TStyle& St = Styles[i];
        if (St.Empty) {
            S += U16(0);
            continue;
        }
        QByteArray Std(10, '\0');
        PutU16(Std, 0, quint16(St.Sti));
        PutU16(Std, 2, quint16(St.Stk | (St.IstdBase << 4)));
        PutU16(Std, 4, quint16(St.Stk == 1 ? 2 : 1));
        Std += U16(quint16(St.Name.size())) + Utf16(St.Name) + U16(0);
        if (St.Stk == 1)
            Std += Upx(U16(quint16(i)) + St.ParaProps);
        Std += Upx(St.CharProps);
        if (Std.size() % 2)
            Std += '\0';
        S += U16(quint16(Std.size())) + Std;
    }
    return S;
}

// A Word 97 document. Text goes into the main stream after the FIB; tables
// into the table stream: the style sheet at 0, every other table after it.
class TWord97Builder
{
public:
    quint16 Lid = 1033;
    quint16 Flags = 0x0200;  // fWhichTblStm: "1Table"
    int ExtraRgW = 0;
    int ExtraRgLw = 0;
    QString TableName = QStringLiteral("1Table");
    bool ReverseFileOrder = false;
    std::vector<std::pair<QString, QByteArray>> ExtraStreams;

    // A piece of text; compressed pieces are Windows-1252 bytes, others the
    // UTF-16 of Text.
    void AddPiece(const QByteArray& Cp1252) { FPieces.push_back({Cp1252, true}); }
    void AddPiece(const QString& Text) { FPieces.push_back({Utf16(Text), false}); }
    void SetTable(int PairIndex, const QByteArray& Bytes) { FTables[PairIndex] = Bytes; }
    // Appends to the main stream after the text; page-aligned for FKPs.
    quint32 AddMain(const QByteArray& Bytes, bool PageAligned)
    {
        LayoutText();
        if (PageAligned)
            FMain.resize((FMain.size() + 511) / 512 * 512, '\0');
        const quint32 At = quint32(FMain.size());
        FMain += Bytes;
        return At;
    }
    // File position of the first byte of piece i.
    quint32 PieceFc(int i)
    {
        LayoutText();
        return FPieceFcs[std::size_t(i)];
    }

    QByteArray MainStream()
    {
        LayoutText();
        QByteArray M = FMain;
        std::map<int, QByteArray> Tables = FTables;
        Tables[33] = Clx();
        // As Word writes it, a style sheet opens the table stream; other
        // tables never start at 0.
        QByteArray Table(Tables.count(StyleSheetPair) ? 0 : 1, '\0');
        const int Csw = 14 + ExtraRgW;
        const int Cslw = 22 + ExtraRgLw;
        int At = 32;
        PutU16(M, 0, 0xA5EC);
        PutU16(M, 2, 0x00C1);
        PutU16(M, 6, Lid);
        PutU16(M, 10, Flags);
        PutU16(M, At, quint16(Csw));
        At += 2 + 2 * Csw;
        PutU16(M, At, quint16(Cslw));
        PutU32(M, At + 2 + 4 * 3, CcpText());
        At += 2 + 4 * Cslw;
        PutU16(M, At, 93);
        At += 2;
        const auto Place = [&](int Index, const QByteArray& Bytes) {
            PutU32(M, At + 8 * Index, quint32(Table.size()));
            PutU32(M, At + 8 * Index + 4, quint32(Bytes.size()));
            Table += Bytes;
        };
        if (Tables.count(StyleSheetPair))
            Place(StyleSheetPair, Tables[StyleSheetPair]);
        for (const auto& [Index, Bytes] : Tables)
            if (Index != StyleSheetPair)
                Place(Index, Bytes);
        FTableBytes = Table;
        return M;
    }

    QByteArray Build()
    {
        const QByteArray Main = MainStream();
        TCfbBuilder Cfb;
        Cfb.Stream(QStringLiteral("WordDocument"), Main);
        Cfb.Stream(TableName, FTableBytes);
        for (const auto& [Name, Bytes] : ExtraStreams)
            Cfb.Stream(Name, Bytes);
        return Cfb.Build();
    }

    // The table stream laid out by the last MainStream call.
    const QByteArray& TableBytes() const { return FTableBytes; }
    static constexpr int FibSize = 32 + 2 + 2 * 14 + 2 + 4 * 22 + 2 + 8 * 93;
    static constexpr int StyleSheetPair = 1;  // fcStshf/lcbStshf

private:
    struct TPiece
    {
        QByteArray Bytes;
        bool Compressed;
    };

    void LayoutText()
    {
        if (FLaidOut)
            return;
        FLaidOut = true;
        FMain = QByteArray(FibSize + 2 * ExtraRgW + 4 * ExtraRgLw, '\0');
        FPieceFcs.assign(FPieces.size(), 0);
        for (std::size_t k = 0; k < FPieces.size(); ++k) {
            const std::size_t i = ReverseFileOrder ? FPieces.size() - 1 - k : k;
            FPieceFcs[i] = quint32(FMain.size());
            FMain += FPieces[i].Bytes;
        }
    }

    quint32 CcpText() const
    {
        quint32 Cp = 0;
        for (const TPiece& P : FPieces)
            Cp += quint32(P.Compressed ? P.Bytes.size() : P.Bytes.size() / 2);
        return Cp;
    }

    QByteArray Clx() const
    {
        QByteArray Plc;
        quint32 Cp = 0;
        Plc += U32(0);
        for (const TPiece& P : FPieces) {
            Cp += quint32(P.Compressed ? P.Bytes.size() : P.Bytes.size() / 2);
            Plc += U32(Cp);
        }
        for (std::size_t i = 0; i < FPieces.size(); ++i) {
            const quint32 Fc = FPieces[i].Compressed ? (FPieceFcs[i] * 2) | 0x40000000 : FPieceFcs[i];
            Plc += U16(0) + U32(Fc) + U16(0);
        }
        return QByteArray(1, '\x02') + U32(quint32(Plc.size())) + Plc;
    }

    std::vector<TPiece> FPieces;
    std::vector<quint32> FPieceFcs;
    std::map<int, QByteArray> FTables;
    QByteArray FMain;
    QByteArray FTableBytes;
    bool FLaidOut = false;
};

// A Word 6 or Word 95 main stream: a 402-byte FIB, then the text from
// fcMin, then what AddMain appends. Put* write FIB fields.
class TWord6Builder
{
public:
    explicit TWord6Builder(const QByteArray& Text, quint16 NFib = 104, quint16 Lid = 1033, quint16 Chse = 0)
    {
        FMain = QByteArray(FibSize, '\0');
        PutU16(FMain, 0, 0xA5DC);
        PutU16(FMain, 2, NFib);
        PutU16(FMain, 6, Lid);
        PutU16(FMain, 20, Chse);
        PutU32(FMain, 0x18, FibSize);
        PutU32(FMain, 0x1C, FibSize + quint32(Text.size()));
        PutU32(FMain, 0x34, quint32(Text.size()));
        FMain += Text;
    }
    static constexpr int FibSize = 0x200;

    quint32 AddMain(const QByteArray& Bytes, bool PageAligned = false)
    {
        if (PageAligned)
            FMain.resize((FMain.size() + 511) / 512 * 512, '\0');
        const quint32 At = quint32(FMain.size());
        FMain += Bytes;
        return At;
    }
    // A table at FIB offset FcAt (position) and FcAt + 4 (size).
    void SetTable(int FcAt, const QByteArray& Bytes)
    {
        const quint32 At = AddMain(Bytes);
        PutU32(FMain, FcAt, At);
        PutU32(FMain, FcAt + 4, quint32(Bytes.size()));
    }
    void PutFibU16(int At, quint16 V) { PutU16(FMain, At, V); }
    QByteArray& Main() { return FMain; }

    QByteArray Build() const
    {
        TCfbBuilder Cfb;
        Cfb.Stream(QStringLiteral("WordDocument"), FMain);
        return Cfb.Build();
    }

private:
    QByteArray FMain;
};

// A Word 2 file: its 32-byte header and the text at fcMin.
inline QByteArray Word2File(const QByteArray& Text)
{
    QByteArray F(0x80, '\0');
    PutU16(F, 0, 0xA5DB);
    PutU32(F, 24, 0x80);
    PutU32(F, 28, 0x80 + quint32(Text.size()));
    return F + Text;
}

}  // namespace wordfile
