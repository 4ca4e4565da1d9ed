/*
 * Runs TPDFTokenizer over short byte strings, several of them malformed, and checks the tokens it
 * yields. Next reads a token and returns false at the end, Current gives the one just read, and
 * TokenAt looks back into the history. FindHeader runs before FindStartXRef, because the offset
 * found is counted from the header's base.
 */
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <gtest/gtest.h>

namespace {

// With a null Text, as for <<, only the kind is compared.
struct TTokenCase
{
    const char* Input;
    quint8 Kind;
    const char* Text;  // bytes of a string, name text or keyword text
};

class PdfTokenizerCases : public ::testing::TestWithParam<TTokenCase>
{};

TEST_P(PdfTokenizerCases, FirstTokenHasItsKindAndText)
{
    const TTokenCase& Case = GetParam();
    TPDFTokenizer T{QByteArray(Case.Input)};
    ASSERT_TRUE(T.Next());
    const TPDFToken& Token = T.Current();
    EXPECT_EQ(Token.Kind, Case.Kind);
    if (Token.Kind == pdfLiteralString || Token.Kind == pdfHexString) {
        EXPECT_EQ(Token.Bytes, QByteArray(Case.Text));
    } else if (Token.Kind == pdfName) {
        EXPECT_EQ(Token.Name, QString::fromLatin1(Case.Text));
    } else if (Case.Text) {
        EXPECT_EQ(T.TokenText(Token), QByteArray(Case.Text));
    }
}

// A missing last hex digit counts as 0: <414> gives the bytes 41 and 40, which are A@. streamX is
// recognised by its start, but R must stand alone, so Robj is a plain keyword.
INSTANTIATE_TEST_SUITE_P(
    Edges, PdfTokenizerCases,
    ::testing::Values(TTokenCase{"(a(b)c)", pdfLiteralString, "a(b)c"}, TTokenCase{"(x(y)\nz", pdfLiteralString, "x(y"},
                      TTokenCase{"(\\101)", pdfLiteralString, "A"}, TTokenCase{"(\\9)", pdfLiteralString, "\t"},
                      TTokenCase{"(a\\qb)", pdfLiteralString, "aqb"}, TTokenCase{"(a\\\nb)", pdfLiteralString, "a\nb"},
                      TTokenCase{"(a\\\r\nb)", pdfLiteralString, "ab"}, TTokenCase{"<41 4 2>", pdfHexString, "AB"},
                      TTokenCase{"<414>", pdfHexString, "A@"}, TTokenCase{"<>", pdfHexString, ""},
                      TTokenCase{"/A#20B", pdfName, "A B"}, TTokenCase{">", pdfLiteralString, ""},
                      TTokenCase{"streamX", pdfStream, "streamX"}, TTokenCase{"nullable", pdfNull, "nullable"},
                      TTokenCase{"Robj", pdfKeyword, "Robj"}, TTokenCase{"R", pdfR, "R"},
                      TTokenCase{"obj", pdfObj, "obj"}, TTokenCase{"endobj", pdfEndObj, "endobj"},
                      TTokenCase{"<<", pdfDictOpen, nullptr}, TTokenCase{") } true", pdfTrue, "true"},
                      TTokenCase{"'", pdfKeyword, "'"}));

TEST(PdfTokenizer, NumbersKeepSixFractionDigitsAndSplitAtTheBound)
{
    // Digits past the sixth decimal are cut, not rounded: rounding 3.1415926 would give 3.141593.
    // The run of 20 digits breaks after the 16th, and the remaining 7890 is a token of its own.
    TPDFTokenizer T{QByteArray("3.1415926 -0.5 -.5 12345678901234567890 12abc")};
    ASSERT_TRUE(T.Next());
    EXPECT_DOUBLE_EQ(T.Current().RealValue, 3.141592);
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().IntValue, 0);
    EXPECT_DOUBLE_EQ(T.Current().RealValue, -0.5);
    ASSERT_TRUE(T.Next());
    EXPECT_DOUBLE_EQ(T.Current().RealValue, -0.5);
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().IntValue, 1234567890123456);
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().Kind, pdfNumber);
    EXPECT_EQ(T.Current().IntValue, 7890);
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().IntValue, 12);
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().Kind, pdfKeyword);
    EXPECT_FALSE(T.Next());
    EXPECT_TRUE(T.AtEnd);
}

TEST(PdfTokenizer, OnlyTheFirstOfTwoCommentLinesIsSkipped)
{
    TPDFTokenizer T{QByteArray("%first\n%second\n1")};
    ASSERT_TRUE(T.Next());
    EXPECT_EQ(T.Current().Kind, pdfComment);
    EXPECT_EQ(T.TokenText(T.Current()), QByteArray("second"));
}

TEST(PdfTokenizer, BadNameEscapeAndHistoryUnderflowRaise)
{
    TPDFTokenizer Bad{QByteArray("/A#G0")};
    try {
        Bad.Next();
        FAIL();
    } catch (const EHtOfficeFileCorrupted& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Incorrect Hex string"));
    }
    TPDFTokenizer T{QByteArray("1 2 3")};
    while (T.Next()) {
    }
    // Offsets count back from the current token, so 1 - TokenCount is the oldest one and one step
    // further raises.
    EXPECT_EQ(T.TokenAt(1 - T.TokenCount).IntValue, 1);
    try {
        T.TokenAt(-T.TokenCount);
        FAIL();
    } catch (const EHtOfficeException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("PDF token index is outside token history"));
    }
}

TEST(PdfTokenizer, HeaderSetsTheBaseAndStartXRefFallsBackToTheLastXRef)
{
    // The header starts after the 4 bytes of junk. 99999 lies past the end of the data, so the
    // xref keyword at byte 13 is used, giving 13 - 4 = 9; the xref inside startxref, at byte 29,
    // is not taken.
    TPDFTokenizer T{QByteArray("junk%PDF-1.7\nxref\nstuff\nstartxref\n99999\n%%EOF")};
    T.FindHeader();
    EXPECT_EQ(T.Base, 4);
    EXPECT_EQ(T.TokenText(T.Current()), QByteArray("PDF-1.7"));
    ASSERT_TRUE(T.FindStartXRef());
    EXPECT_EQ(T.XRefOffset, 13 - 4);
    TPDFTokenizer NoHeader{QByteArray("1 0 obj")};
    NoHeader.FindHeader();
    EXPECT_EQ(NoHeader.Base, 0);
}

TEST(PdfTokenizer, TheHistoryHasACap)
{
    QByteArray Many;
    for (int i = 0; i < 5000; ++i)
        Many += "1 ";
    TPDFReaderLimits Limits;
    Limits.MaxTokenHistory = 1000;
    // Declared before the tokenizer and alive through the loop, so that the cap of 1000 applies
    // while the 5000 numbers are read.
    const TPDFReaderLimitsScope Scope(Limits);
    TPDFTokenizer T{Many};
    EXPECT_THROW(while (T.Next()){}, EHtOfficeFileCorrupted);
}

}  // namespace
