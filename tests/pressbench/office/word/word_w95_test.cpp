#include "pressbench/office/word/word_w95_codepages.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// A Word 6/95 file whose text is one character run with the given CHPX
// (one-byte modifiers), optionally with a font table.
QByteArray Word6WithRun(const QByteArray& Text, const QByteArray& Chpx, quint16 NFib, quint16 Lid, quint16 Chse,
                        const QByteArray& Fonts = {})
{
    TWord6Builder B(Text, NFib, Lid, Chse);
    if (!Fonts.isEmpty())
        B.SetTable(0xD0, Fonts);
    const quint32 Fc = TWord6Builder::FibSize;
    const quint32 Page = B.AddMain(Fkp({{Fc, Fc + quint32(Text.size()), Chpx}}, false), true) / 512;
    B.SetTable(0xB8, BinTable({Fc, Fc + quint32(Text.size())}, {Page}, true));
    B.PutFibU16(0x18A, quint16(Page));
    B.PutFibU16(0x18E, 1);
    return B.Build();
}

// A Word 6 font table: a u16 size, then entries led by cbFfnM1 with the
// character set at entry offset 4.
QByteArray Word6Fonts(int Charset)
{
    QByteArray Entry(8, '\0');
    Entry[0] = char(Entry.size() - 1);
    Entry[4] = char(Charset);
    return U16(quint16(2 + Entry.size())) + Entry;
}

}  // namespace

TEST(WordW95, DocumentLanguageDecidesWithoutCharacterSets)
{
    // Greek (lid 1032) without any character-set properties: 1253.
    EXPECT_EQ(WordText(TWord6Builder("\xE1\xE2\xE3", 104, 1032).Build()), QString::fromUtf8("αβγ "));
}

TEST(WordW95, RunCodePages)
{
    struct TCase
    {
        const char* What;
        QByteArray Text;
        QByteArray Chpx;
        quint16 NFib;
        quint16 Chse;
        QByteArray Fonts;
        QString Expected;
    };
    const TCase Cases[] = {
        // A Japanese character set (128) gives the document code page, not 932.
        {"charset 128",
         "\x82\xA0",
         Sprm6(73, Byte(1) + Byte(128) + Byte(0)),
         104,
         0,
         {},
         QString::fromUtf8("\u201A\u00A0")},
        {"charset 204", "\xCF\xF0", Sprm6(73, Byte(1) + Byte(204) + Byte(0)), 104, 0, {}, QString::fromUtf8("Пр")},
        // A Macintosh font in a Macintosh file: Mac Roman.
        {"mac font", "\x8A\x8E", Sprm6(93, U16(0)), 104, 256, Word6Fonts(77), QString::fromUtf8("äé")},
        {"mac font, windows file", "\x8A", Sprm6(93, U16(0)), 104, 0, Word6Fonts(77), QString::fromUtf8("Š")},
        // Outside nFib 101-105 the document code page alone decides.
        {"nFib 100", "\x8A", Sprm6(93, U16(0)), 100, 256, Word6Fonts(77), QString::fromUtf8("Š")},
        {"nFib 106", "\xCF", Sprm6(73, Byte(1) + Byte(204) + Byte(0)), 106, 0, {}, QString::fromUtf8("Ï")},
        // A run language of Russian.
        {"lid 1049", "\xCF", Sprm6(97, U16(1049)), 105, 0, {}, QString::fromUtf8("П")},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(WordText(Word6WithRun(C.Text, C.Chpx, C.NFib, 1033, C.Chse, C.Fonts)), C.Expected + u' ') << C.What;
}

TEST(WordW95, StyleCyclesResolve)
{
    TW95CodePages M;
    M.Active = true;
    M.DefaultCodePage = 1252;
    M.Lid = 1033;
    M.Styles.resize(5);
    for (TW95CpStyle& S : M.Styles) {
        S.Exists = true;
        S.Sgc = 1;
    }
    M.Styles[1].IstdBase = 1;  // itself
    M.Styles[1].HasFont = true;
    M.Styles[1].FontCodePage = 1251;
    M.Styles[2].IstdBase = 3;  // a cycle of two
    M.Styles[3].IstdBase = 2;
    M.Styles[3].Lid = 1032;
    M.Styles[4].IstdBase = 3;
    const TW95CpRun Run;
    EXPECT_EQ(M.CodePageAt(Run, 1), 1251);
    EXPECT_EQ(M.CodePageAt(Run, 2), 1253);
    EXPECT_EQ(M.CodePageAt(Run, 4), 1253);
    EXPECT_EQ(M.Styles[2].State, 2);
    EXPECT_EQ(CodePageOfRunLid(1041), 932);
    EXPECT_EQ(CodePageOfRunLid(2052), 936);
    EXPECT_EQ(CodePageOfCharset(222), 874);
    EXPECT_EQ(CodePageOfCharset(2), -2);
}

// A segment that decodes to fewer characters than bytes makes the whole
// stretch decode with the document code page.
TEST(WordW95, DoubleByteSegmentFallsBack)
{
    TW95CodePages M;
    M.Active = true;
    M.DefaultCodePage = 932;
    M.Lid = 1041;
    auto Stream = BufferOver("\x82\xA0");
    EXPECT_EQ(M.DecodeStretch(*Stream, 2, 1252), QString::fromUtf8("\u201A\u00A0"));
    TW95CodePages Inactive;
    auto Greek = BufferOver("\xE1");
    EXPECT_EQ(Inactive.DecodeStretch(*Greek, 1, 1253), QString::fromUtf8("α"));
}

TEST(WordW95, EachPageIsReadOnce)
{
    // A FIB that names 0xFFFF character pages, all of the same page with
    // many runs, still reads each page once.
    TWord6Builder B("abc");
    const quint32 Fc = TWord6Builder::FibSize;
    std::vector<TRun> Runs;
    for (quint32 i = 0; i < 3; ++i)
        Runs.push_back({Fc + i, Fc + i + 1, {}});
    const quint32 Page = B.AddMain(Fkp(Runs, false), true) / 512;
    B.PutFibU16(0x18A, quint16(Page));
    B.PutFibU16(0x18E, 0xFFFF);
    TW95CodePages M;
    auto Main = BufferOver(B.Main());
    M.Build(*Main, 1252);
    EXPECT_TRUE(M.Active);
    EXPECT_EQ(M.CharCpRuns.size(), 3u);
    EXPECT_EQ(Main->pos(), 0);
}

// Word 6/95 section blocks hold one-byte codes: page size, margins, header
// distances and the break kind come from them; codes without a later
// counterpart are stepped over.
TEST(WordW95, SectionPropertiesFromOneByteCodes)
{
    TWord6Builder B("Body\r");
    const QByteArray Grpprl = Byte(142) + Byte(0) + Byte(153) + Byte(0x0C) + Byte(156) + U16(900) + Byte(164)
                              + U16(12240) + Byte(165) + U16(15840) + Byte(166) + U16(1440) + Byte(167) + U16(1134)
                              + Byte(168) + U16(1418) + Byte(169) + U16(851);
    const quint32 Sepx = B.AddMain(U16(quint16(Grpprl.size())) + Grpprl);
    B.SetTable(0x88, U32(0) + U32(5) + U16(0) + U32(Sepx) + U16(0) + U32(0));
    const auto Doc = LoadWord(B.Build(), false);
    ASSERT_EQ(Doc->Sections.size(), 1u);
    const TWordSection& S = Doc->Sections[0];
    const std::vector<int> Read = {S.PageWidthPx, S.PageHeightPx, S.LeftPx,   S.RightPx, S.TopPx,
                                   S.BottomPx,    S.HeaderPx,     S.FooterPx, S.Bkc};
    EXPECT_EQ(Read, (std::vector<int>{816, 1056, 96, 76, 95, 57, 60, 48, 0}));
}
