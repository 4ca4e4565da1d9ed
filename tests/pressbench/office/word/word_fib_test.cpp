#include "pressbench/office/word/word_fib.h"

#include "pressbench/office/base/office_exceptions.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

QByteArray Dop(int Lcb, quint16 DxaTab)
{
    QByteArray D(Lcb, '\0');
    PutU16(D, 10, DxaTab);
    return D.left(Lcb);
}

// A Word 97 document with a font table, a Normal style and one paragraph.
QByteArray StyledDoc(int NormalSize, int AsciiFont)
{
    TWord97Builder B;
    B.AddPiece(QByteArray("Body\r"));
    B.SetTable(fclSttbfFfn, FontTable({{QStringLiteral("Liberation Serif"), {}, 1, 2, 0}}));
    TStyle Normal{0,    1,
                  4095, QStringLiteral("Normal"),
                  {},   NormalSize >= 0 ? Sprm(0x4A43, U16(quint16(NormalSize))) : QByteArray()};
    B.SetTable(fclStshf, StyleSheet({Normal}, AsciiFont));
    return B.Build();
}

}  // namespace

// Counts above the FIB's maxima are skipped and the next count is read from
// the right place.
TEST(WordFib, LongCountsAreSkipped)
{
    TWord97Builder B;
    B.ExtraRgW = 3;
    B.ExtraRgLw = 5;
    B.AddPiece(QByteArray("Hello"));
    const QByteArray Main = B.MainStream();
    TWordFib Fib;
    auto Stream = BufferOver(Main);
    ReadFib(*Stream, Fib);
    EXPECT_FALSE(Fib.IsWord6());
    EXPECT_EQ(Fib.ccpText(), 5u);
    EXPECT_NE(Fib.Pair(fclClx).lcb, 0u);
    EXPECT_EQ(WordText(B.Build()), QStringLiteral("Hello "));
}

TEST(WordFib, TableStreamChoice)
{
    // fWhichTblStm clear and no "0Table": "1Table".
    TWord97Builder One;
    One.Flags = 0;
    One.AddPiece(QByteArray("one"));
    EXPECT_EQ(WordText(One.Build()), QStringLiteral("one "));
    // fWhichTblStm clear with a "0Table": that one, whatever "1Table" holds.
    TWord97Builder Zero;
    Zero.Flags = 0;
    Zero.TableName = QStringLiteral("0Table");
    Zero.ExtraStreams = {{QStringLiteral("1Table"), QByteArray(64, '\x7F')}};
    Zero.AddPiece(QByteArray("zero"));
    EXPECT_EQ(WordText(Zero.Build()), QStringLiteral("zero "));
}

// Stream names compare without regard to case.
TEST(WordFib, StreamNamesInAnyCase)
{
    TWord97Builder B;
    B.AddPiece(QByteArray("cased"));
    QByteArray File = B.Build();
    EXPECT_EQ(TCfbBuilder::Respell(File, QStringLiteral("WordDocument"), QStringLiteral("worddocument")), 1);
    EXPECT_EQ(TCfbBuilder::Respell(File, QStringLiteral("1Table"), QStringLiteral("1TABLE")), 1);
    EXPECT_EQ(WordText(File), QStringLiteral("cased "));
}

TEST(WordFib, EncryptedDocumentIsRefused)
{
    TWord97Builder B;
    B.Flags |= 0x0100;
    B.AddPiece(QByteArray("secret"));
    try {
        LoadWord(B.Build(), true);
        FAIL() << "no exception";
    } catch (const EHtOfficeFileEncrypted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("File is encrypted"));
    }
}

TEST(WordFib, DefaultTabFromDop)
{
    struct TCase
    {
        quint16 DxaTab;
        int Expected;
    };
    for (const TCase C : {TCase{119, 0}, TCase{120, 120}, TCase{4000, 4000}, TCase{4001, 0}}) {
        TWord97Builder B;
        B.AddPiece(QByteArray("x"));
        B.SetTable(fclDop, Dop(84, C.DxaTab) + QByteArray(4, '\0'));
        EXPECT_EQ(LoadWord(B.Build(), false)->DefaultTabTwips, C.Expected) << C.DxaTab;
    }
    // A DOP of 11 bytes is too short for dxaTab.
    TWord97Builder Short;
    Short.AddPiece(QByteArray("x"));
    Short.SetTable(fclDop, Dop(11, 720));
    const auto Doc = LoadWord(Short.Build(), false);
    EXPECT_TRUE(Doc->DopRead);
    EXPECT_EQ(Doc->DefaultTabTwips, 0);
}

TEST(WordFib, DocumentCssDefaultFontAndSize)
{
    struct TCase
    {
        int HalfPoints;
        const char* Size;
    };
    for (const TCase C :
         {TCase{3288, "14px"}, TCase{0, "14px"}, TCase{21, "10.5pt"}, TCase{24, "12pt"}, TCase{-1, "10pt"}}) {
        const QString Css = LoadWord(StyledDoc(C.HalfPoints, 0), false)->DocumentCss;
        EXPECT_TRUE(Css.startsWith(
            QStringLiteral(".docbody, .part, div {font-family:'Liberation Serif', 'Times New Roman', serif;font-size: ")
            + QLatin1String(C.Size) + QStringLiteral("; }")))
            << Css.toStdString();
    }
    // A default font outside the font list: no font declarations at all.
    const QString Css = LoadWord(StyledDoc(24, 5), false)->DocumentCss;
    EXPECT_TRUE(Css.startsWith(QStringLiteral(".docbody, .part, div { } p {margin: 0px}"))) << Css.toStdString();
    EXPECT_TRUE(
        Css.endsWith(QStringLiteral("h1,h2,h3,h4,h5 {font-size:initial;} h1,h2,h3,h4,h5,h6 {font-weight:inherit}")));
}

// Word writes the style sheet at the very start of the table stream: a
// position of 0 is no missing style sheet.
TEST(WordFib, StyleSheetAtTableStreamStart)
{
    const auto Doc = LoadWord(StyledDoc(22, 0), false);
    EXPECT_EQ(Doc->Fib.Pair(fclStshf).fc, 0u);
    ASSERT_FALSE(Doc->StyleSheet.Styles.empty());
    EXPECT_EQ(Doc->StyleSheet.Styles[0].Name, QStringLiteral("Normal"));
    EXPECT_TRUE(Doc->DocumentCss.contains(QStringLiteral("font-size: 11pt;"))) << qPrintable(Doc->DocumentCss);
}

TEST(WordFib, DocumentCodePageOfLanguage)
{
    EXPECT_EQ(CodePageOfLid(1049), 1251u);
    EXPECT_EQ(CodePageOfLid(1032), 1253u);
    EXPECT_EQ(CodePageOfLid(1045), 1250u);
    EXPECT_EQ(CodePageOfLid(1041), 1252u);  // no East Asian entries here
    EXPECT_EQ(CodePageOfLid(16385), 1256u);
}
