/*
 * Writes CFF fonts and a Type 1 program for the tests as raw bytes, and runs outside tools on
 * fonts. DictInt, DictOp and Index encode the pieces, and PrivateBlock and Assemble join them.
 * BuildCFF runs Assemble twice, because the Top DICT holds offsets to blocks that lie behind it
 * and its own length decides where they start.
 */
#include "cff_test_support.h"
#include "common/source_folder.h"

#include "font_test_support.h"
#include "ps_test_support.h"

#include "pressbench/fonts/otf_tables.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace cfftest {

// Takes five bytes even for small numbers. A form that varied with the value would let the head
// change its length between BuildCFF's two passes, and the offsets would be wrong.
QByteArray DictInt(qint32 V)
{
    TOTFWriter W;
    W.Put(quint8(29));
    W.Put(quint32(V));
    return W.Data;
}

QByteArray DictOp(int Op)
{
    // Escaped operators are passed as 1200 plus their second byte: 1237 becomes 12 37.
    return Op >= 1200 ? QByteArray(1, char(12)) + char(Op - 1200) : QByteArray(1, char(Op));
}

QByteArray Index(const std::vector<QByteArray>& Items, int OffSize)
{
    TOTFWriter W;
    W.Put(quint16(Items.size()));
    if (Items.empty())
        return W.Data;
    W.Put(quint8(OffSize));
    quint32 Offset = 1;
    QByteArray Data;
    // Writes one offset more than there are items, counted from 1: "ab", "", "cde" give 1, 3, 3,
    // 6. OffSize must be wide enough for the last one, or its high bytes are lost.
    for (std::size_t i = 0; i <= Items.size(); ++i) {
        for (int b = OffSize - 1; b >= 0; --b)
            W.Put(quint8(Offset >> (8 * b)));
        if (i < Items.size()) {
            Offset += quint32(Items[i].size());
            Data += Items[i];
        }
    }
    return W.Data + Data;
}

namespace {

// A Private DICT with its Subrs INDEX right after it.
QByteArray PrivateBlock(const TPrivatePart& P, qint32& DictSize)
{
    QByteArray Dict = P.Dict;
    // The offset counts from the start of this DICT, and the entry itself takes 5 + 1 bytes: a
    // DICT of 6 bytes gets offset 12, right behind its new end.
    if (!P.Subrs.empty())
        Dict += DictInt(qint32(P.Dict.size()) + 6) + DictOp(19);
    DictSize = qint32(Dict.size());
    return Dict + (P.Subrs.empty() ? QByteArray() : Index(P.Subrs));
}

QByteArray OffsetOp(qint32 Offset, int Op)
{
    return DictInt(Offset) + DictOp(Op);
}

// The font with the tail blocks placed at Base onwards; answers the offset
// the tail actually started at, so a second pass can place it right.
QByteArray Assemble(const TCFFParts& Parts, qint32 Base, qint32& TailStart)
{
    QByteArray Tail;
    QByteArray Top = Parts.TopDictExtra;
    const auto Place = [&](const QByteArray& Block, int Op) {
        // The offset is taken before the block is appended, so it points to the block's first
        // byte.
        Top += OffsetOp(Base + qint32(Tail.size()), Op);
        Tail += Block;
    };
    Place(Index(Parts.CharStrings), 17);
    if (!Parts.Charset.isEmpty())
        Place(Parts.Charset, 15);
    if (!Parts.Encoding.isEmpty())
        Place(Parts.Encoding, 16);
    if (!Parts.FDSelect.isEmpty())
        Place(Parts.FDSelect, 1237);
    if (Parts.Private) {
        qint32 Size = 0;
        const qint32 At = Base + qint32(Tail.size());
        Tail += PrivateBlock(*Parts.Private, Size);
        Top += DictInt(Size) + DictInt(At) + DictOp(18);
    }
    std::vector<QByteArray> FontDicts;
    for (const TPrivatePart& P : Parts.FontDicts) {
        qint32 Size = 0;
        const qint32 At = Base + qint32(Tail.size());
        Tail += PrivateBlock(P, Size);
        FontDicts.push_back(DictInt(Size) + DictInt(At) + DictOp(18));
    }
    // Has to follow the loop, as each font DICT holds the size and place of its Private block.
    if (!FontDicts.empty())
        Place(Index(FontDicts), 1236);
    const QByteArray Head = QByteArray("\x01\x00\x04\x04", 4) + Index({"Test"}) + Index({Top}) + Index(Parts.Strings)
                            + Index(Parts.GlobalSubrs);
    TailStart = qint32(Head.size());
    return Head + Tail;
}

}  // namespace

QByteArray BuildCFF(const TCFFParts& Parts)
{
    qint32 TailStart = 0;
    Assemble(Parts, 0, TailStart);
    return Assemble(Parts, TailStart, TailStart);
}

TCFFFont ParseCFF(const QByteArray& Data)
{
    TCFFFont Font;
    Font.LoadFromBytes(Data);
    return Font;
}

QByteArray Type1Program(const QByteArray& CharstringA, int LenIV)
{
    const auto Stored = [LenIV](const QByteArray& Plain) {
        return LenIV < 0 ? Plain : pstest::Encrypt(QByteArray(LenIV, 'r') + Plain, CharstringKey);
    };
    const QByteArray A = Stored(CharstringA);
    const QByteArray NotDef = Stored(QByteArray("\x8b\xf7\x8c\x0d\x0e", 5));  // 0 500 hsbw endchar
    // 4 is the Type 1 default, so that case covers a font without the entry.
    const QByteArray LenIVDef = LenIV == 4 ? QByteArray() : "/lenIV " + QByteArray::number(LenIV) + " def";
    // The lengths are those of the stored bytes, lead bytes included, since RD reads exactly that
    // many. A is put at codes 65 and 193 on purpose.
    return "/RD {string currentfile exch readstring pop} def /ND {def} def\n"
           "6 dict begin /FontName /T def\n"
           "/Encoding 256 array 0 1 255 {1 index exch /.notdef put} for dup 65 /A put dup 193 /A put def\n"
           "/Private 2 dict dup begin "
           + LenIVDef + " end def\n/CharStrings 2 dict dup begin /.notdef " + QByteArray::number(NotDef.size()) + " RD "
           + NotDef + " ND /A " + QByteArray::number(A.size()) + " RD " + A
           + " ND end def\ncurrentdict end /T exch definefont pop";
}

QString RunReference(const QStringList& Args)
{
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/cff_reference.py");
    const fonttest::TToolResult Result =
        fonttest::RunTool(QStringLiteral("/usr/bin/python3"), QStringList{Script} + Args);
    // A fatal assertion cannot stand in a function that returns a value, so the failure is
    // recorded and the caller still gets the output.
    if (!Result.Started || Result.ExitCode != 0)
        ADD_FAILURE() << "cff_reference.py " << Args.join(u' ').toStdString()
                      << " failed: " << Result.Output.toStdString();
    return Result.Output;
}

QByteArray CFFTableOf(const QByteArray& Sfnt)
{
    return fonttest::TableBytes(Sfnt, OTFTag("CFF "));
}

// An empty answer means the font was accepted. A missing tool and a failure without output both
// give text, so neither passes for success.
QString SanitizerComplaint(const QTemporaryDir& Dir, const QByteArray& Font)
{
    static int Serial = 0;
    const QString Path = Dir.filePath(QStringLiteral("sanitize%1.font").arg(++Serial));
    fonttest::WriteFile(Path, Font);
    const fonttest::TToolResult Result = fonttest::RunTool(QStringLiteral("ots-sanitize"), {Path});
    if (!Result.Started)
        return QStringLiteral("ots-sanitize is missing (opentype-sanitizer)");
    return Result.ExitCode == 0 ? QString() : Result.Output + QStringLiteral(" (exit %1)").arg(Result.ExitCode);
}

}  // namespace cfftest
