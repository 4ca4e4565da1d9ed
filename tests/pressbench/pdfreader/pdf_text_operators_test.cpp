// Text operators: runs, shifts, word gaps, matrices, render modes,
// ActualText, Type 3 glyph procedures and the plain text of text mode.

#include "pdf_font_support.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// The page's SVG with F1 Helvetica (and F2 when given).
QString TextSvg(const QByteArray& Content, const QByteArray& F2 = QByteArray(), const QByteArray& Extra = QByteArray())
{
    TFontPage Page;
    Page.Builder.Set(5, Helvetica);
    if (!F2.isEmpty())
        Page.Builder.Set(6, F2);
    if (!Extra.isEmpty())
        Page.Resources = "<< /Font << /F1 5 0 R /F2 6 0 R >> " + Extra + " >>";
    Page.Content = Content;
    auto Doc = Page.Load();
    return PageSVG(*Doc);
}

QStringList TextElements(const QString& Svg)
{
    QStringList List;
    static const QRegularExpression Text(u"<text[^>]*>[^<]*</text>"_s);
    for (auto It = Text.globalMatch(Svg); It.hasNext();)
        List << It.next().captured(0);
    return List;
}

QString Characters(const QString& Element)
{
    return Element.mid(Element.indexOf(u'>') + 1).chopped(7);
}

// The full HTML (style sheet and pages) with F1 Helvetica and F2.
QString Html(const QByteArray& Content, const QByteArray& F2 = QByteArray())
{
    TFontPage Page;
    Page.Builder.Set(5, Helvetica);
    if (!F2.isEmpty())
        Page.Builder.Set(6, F2);
    Page.Content = Content;
    auto Doc = Page.Load();
    QString Result;
    Doc->GetFullHTML(Result);
    return Result;
}

struct TRunCase
{
    const char* Content;
    int Elements;
    const char16_t* Chars;  // of the first element
};

class PdfTextOperatorsRuns : public ::testing::TestWithParam<TRunCase>
{};

TEST_P(PdfTextOperatorsRuns, GiveTheTextElements)
{
    const TRunCase& C = GetParam();
    const QStringList List = TextElements(TextSvg(C.Content));
    ASSERT_EQ(List.size(), C.Elements) << C.Content;
    if (C.Elements > 0) {
        EXPECT_EQ(Characters(List[0]), QString::fromUtf16(C.Chars)) << List[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    PdfTextOperators, PdfTextOperatorsRuns,
    ::testing::Values(
        // Glyphs 23 units apart continue the run after a space; 63 units
        // apart start a new one (the word break still written).
        TRunCase{"BT /F1 10 Tf 10 50 Td (A) Tj 30 0 Td (B) Tj ET", 1, u"A B"},
        TRunCase{"BT /F1 10 Tf 10 50 Td (A) Tj 70 0 Td (B) Tj ET", 2, u"A "},
        // Cells of a table row shown one by one keep their words apart.
        TRunCase{"BT /F1 10 Tf 10 50 Td (lo) Tj 20 0 Td (10) Tj 20 0 Td (ru) Tj ET", 1, u"lo 10 ru"},
        // A gap below a sixth of the size is only a shift.
        TRunCase{"BT /F1 10 Tf 10 50 Td (A) Tj 7 0 Td (B) Tj ET", 1, u"AB"},
        // Tabs and soft hyphens.
        TRunCase{"BT /F1 10 Tf 10 50 Td (a\tb\255) Tj ET", 1, u"a\u2005b-"},
        // Without a font nothing is shown.
        TRunCase{"BT 10 50 Td (A) Tj ET", 0, u""},
        // An empty string after ' still moves to the next line.
        TRunCase{"BT 12 TL /F1 10 Tf 10 50 Td (A) Tj () ' (B) Tj ET", 2, u"A"},
        // A font that cannot be loaded leaves the previous one in force.
        TRunCase{"BT /F1 10 Tf 10 50 Td (A) Tj /F9 10 Tf (B) Tj ET", 1, u"AB"},
        // ActualText replaces the glyphs once; an empty one hides them; one
        // of blanks only is ignored.
        TRunCase{"BT /F1 10 Tf 10 50 Td /Span << /ActualText (fi) >> BDC (X) Tj (Y) Tj EMC ET", 1, u"fi"},
        TRunCase{"BT /F1 10 Tf 10 50 Td /Span << /ActualText <FEFF00660069> >> BDC (X) Tj EMC ET", 1, u"fi"},
        TRunCase{"BT /F1 10 Tf 10 50 Td /Span << /ActualText () >> BDC (X) Tj EMC ET", 0, u""},
        TRunCase{"BT /F1 10 Tf 10 50 Td /Span << /ActualText (  ) >> BDC (X) Tj EMC ET", 1, u"X"},
        TRunCase{"BT /F1 10 Tf 10 50 Td /Span << /MCID 0 >> BDC (X) Tj EMC ET", 1, u"X"}));

TEST(PdfTextOperators, TJNumbersShiftTheNextGlyph)
{
    const QStringList List = TextElements(TextSvg("BT /F1 10 Tf 10 50 Td [(A) -120 (B)] TJ ET"));
    ASSERT_EQ(List.size(), 1);
    // 1.2 units (below a word gap) at the page scale of 4/3.
    EXPECT_TRUE(List[0].contains(u"dx=\"13.3 1.6\""_s)) << List[0].toStdString();
    EXPECT_EQ(Characters(List[0]), u"AB"_s);
}

QList<double> DxList(const QString& Element)
{
    static const QRegularExpression Dx(u"dx=\"([^\"]*)\""_s);
    QList<double> List;
    for (const QString& Value : Dx.match(Element).captured(1).split(u' ', Qt::SkipEmptyParts))
        List << Value.toDouble();
    return List;
}

TEST(PdfTextOperators, TJWordGapsBecomeSpacesThatMoveNoGlyph)
{
    // -333 is a word gap, -50 a kern.
    const QStringList List = TextElements(TextSvg("BT /F1 10 Tf 10 50 Td [(they) -333 (have) -50 (no)] TJ ET"));
    ASSERT_EQ(List.size(), 1);
    EXPECT_EQ(Characters(List[0]), u"they haveno"_s);
    // The shifts less the space's advance (Helvetica's 278) still add up to
    // the TJ numbers, at the page scale of 4/3.
    const QList<double> Dx = DxList(List[0]);
    ASSERT_GE(Dx.size(), 2) << List[0].toStdString();
    double Shifts = 0;
    for (qsizetype i = 1; i < Dx.size(); ++i)
        Shifts += Dx[i];
    EXPECT_NEAR(Shifts + 2.78 * 4 / 3, 3.83 * 4 / 3, 0.15) << List[0].toStdString();
}

TEST(PdfTextOperators, WordGapOfAFontWithoutASpaceStartsARunAtTheNextGlyph)
{
    // Widths for A and B only: the space's advance is unknown.
    const QStringList List = TextElements(
        TextSvg("BT /F2 10 Tf 10 50 Td [(A) -400 (B)] TJ ET",
                "<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 65 /LastChar 66 /Widths [500 600] "
                "/Encoding /WinAnsiEncoding >>"));
    ASSERT_EQ(List.size(), 2);
    EXPECT_EQ(Characters(List[0]), u"A "_s);
    EXPECT_EQ(Characters(List[1]), u"B"_s);
    // 10 + 5 (the A) + 4 (the gap) units at 4/3.
    EXPECT_TRUE(List[1].contains(u"x=\"25.3\""_s)) << List[1].toStdString();
}

TEST(PdfTextOperators, AMillionGlyphsPlacedOneByOneConvertWithinThePageBudget)
{
    // Each glyph a word of its own (gaps of a third of the size), 80 to a
    // line.
    QByteArray Content = "BT /F1 10 Tf 10 700 Td\n";
    Content.reserve(16 << 20);
    for (int i = 0; i < 1000000; ++i)
        Content += (i + 1) % 80 == 0 ? "(a) Tj -711 -12 Td\n" : "(a) Tj 9 0 Td\n";
    Content += "ET";
    const qint64 Limit = PDFReaderLimits().MaxPageHtmlLength;
    const QString Cut = u"page 1 truncated at %1 characters of HTML: page output limit"_s.arg(CutCount(Limit));
    // With the font's space the words share one run a line; without it
    // each is a run of its own, and the page stops at its budget.
    for (const bool WithSpace : {true, false}) {
        TFontPage Page;
        Page.Builder.Set(5, WithSpace ? Helvetica
                                      : QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 97 "
                                                   "/LastChar 97 /Widths [556] /Encoding /WinAnsiEncoding >>"));
        Page.Content = Content;
        ResetConversionReport();
        auto Doc = Page.Load();
        QString Html;
        Doc->GetHTML(Html);
        EXPECT_LT(Html.size(), Limit + 100000) << WithSpace;
        qint64 Glyphs = 0;
        for (const QString& Element : TextElements(Html))
            Glyphs += Characters(Element).count(u'a');
        if (WithSpace) {
            EXPECT_EQ(Glyphs, 1000000);
            EXPECT_TRUE(ConversionReport().Cuts.isEmpty());
        } else {
            EXPECT_GT(Glyphs, 100000);
            EXPECT_EQ(ConversionReport().Cuts, QStringList{Cut});
        }
    }
    ResetConversionReport();
}

TEST(PdfTextOperators, UnknownEncodingKeepsThePreviousFont)
{
    const QStringList List = TextElements(TextSvg("BT /F1 10 Tf 10 50 Td (A) Tj /F2 10 Tf (B) Tj ET",
                                                  "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Bogus >>"));
    ASSERT_EQ(List.size(), 1);
    EXPECT_EQ(Characters(List[0]), u"AB"_s);
}

TEST(PdfTextOperators, RotatedAndMirroredTextIsTransformed)
{
    for (const char* Matrix : {"0 1 -1 0 50 50", "-1 0 0 1 50 50", "1 0 0 2 50 50"}) {
        const QString Out = Html("BT /F1 10 Tf " + QByteArray(Matrix) + " Tm (A) Tj ET");
        const QStringList List = TextElements(Out);
        ASSERT_EQ(List.size(), 1) << Matrix;
        EXPECT_TRUE(List[0].contains(u"transform=\""_s)) << List[0].toStdString();
        EXPECT_TRUE(Out.contains(u"font-size:10px"_s)) << Matrix;
    }
    const QString Upright = Html("BT /F1 10 Tf 1 0 0 1 50 50 Tm (A) Tj ET");
    EXPECT_FALSE(TextElements(Upright)[0].contains(u"transform"_s));
    EXPECT_TRUE(Upright.contains(u"font-size:13.33px;font-family:'Arial';fill:#000000"_s));
}

TEST(PdfTextOperators, InvisibleTextIsTransparent)
{
    const QString Out = Html("BT /F1 10 Tf 3 Tr 10 50 Td (A) Tj ET");
    EXPECT_TRUE(Out.contains(u"fill:transparent"_s));
    EXPECT_EQ(TextElements(Out).size(), 1);
}

struct TProcessed
{
    std::unique_ptr<TPDFDocument> Doc;
    std::unique_ptr<TPDFOutput> Output;
    std::unique_ptr<TPDFProcessor> Processor;
};

// Content run in a processor of its own over the page of Page.
TProcessed RunContent(TFontPage& Page, const QByteArray& Content)
{
    TProcessed R;
    R.Doc = Page.Load();
    TPDFPage* P = R.Doc->GetPage(0);
    R.Output = std::make_unique<TPDFOutput>(R.Doc.get(), P);
    R.Processor = std::make_unique<TPDFProcessor>(Content, R.Output.get(), P->GetResources(), P, R.Doc.get());
    R.Processor->Run(THtMatrixData());
    return R;
}

const QByteArray Type3Font =
    "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] "
    "/CharProcs << /a 7 0 R /b 8 0 R >> /Encoding << /Differences [97 /a /b] >> "
    "/FirstChar 97 /LastChar 98 /Widths [1000 1000] /Resources << /Font << /F2 6 0 R >> >> >>";

TEST(PdfTextOperators, Type3GlyphsAdvanceByTheirWidth)
{
    TFontPage Page;
    Page.Builder.Set(6, Type3Font);
    Page.Builder.SetStream(7, "", "1000 0 d0 0 0 1000 1000 re f");
    // A glyph that shows text in its own font stops there.
    Page.Builder.SetStream(8, "", "1000 0 d0 BT /F2 1 Tf (b) Tj ET");
    auto R = RunContent(Page, "BT /F2 10 Tf 10 50 Td (aa) Tj ET");
    EXPECT_FLOAT_EQ(R.Processor->State->TextMatrix.Matrix.Dx(), 30);
    // The characters, as invisible text.
    EXPECT_EQ(R.Output->RunText, u"aa"_s);
    auto Self = RunContent(Page, "BT /F2 10 Tf 10 50 Td (bab) Tj ET");
    EXPECT_FLOAT_EQ(Self.Processor->State->TextMatrix.Matrix.Dx(), 40);
}

TEST(PdfTextOperators, Type3GlyphsShowingTheirOwnFontStop)
{
    // Each glyph shows both glyphs again: only the page's own glyphs run.
    TFontPage Page;
    Page.Builder.Set(6, Type3Font);
    Page.Builder.SetStream(7, "", "1000 0 d0 BT /F2 1 Tf (abab) Tj ET 0 0 1 1 re f");
    Page.Builder.SetStream(8, "", "1000 0 d0 BT /F2 1 Tf (baba) Tj ET 0 0 1 1 re f");
    auto R = RunContent(Page, "BT /F2 10 Tf 10 50 Td (abababab) Tj ET");
    EXPECT_FLOAT_EQ(R.Processor->State->TextMatrix.Matrix.Dx(), 90);
    EXPECT_LT(R.Output->OperatorCount, 100);
}

TEST(PdfTextOperators, ActualTextOverType3Glyphs)
{
    TFontPage Page;
    Page.Builder.Set(6, Type3Font);
    Page.Builder.SetStream(7, "", "1000 0 d0 0 0 1000 1000 re f");
    Page.Builder.SetStream(8, "", "1000 0 d1 0 0 1000 1000 re f");
    auto R = RunContent(Page, "BT /F2 10 Tf 10 50 Td /Span << /ActualText (xy) >> BDC (ab) Tj (a) Tj EMC ET");
    EXPECT_EQ(R.Output->RunText, u"xy"_s);
    EXPECT_FLOAT_EQ(R.Processor->State->TextMatrix.Matrix.Dx(), 40);
}

struct TPlainCase
{
    const char* Content;
    const char16_t* Text;
};

class PdfTextOperatorsPlain : public ::testing::TestWithParam<TPlainCase>
{};

TEST_P(PdfTextOperatorsPlain, GivesThePlainText)
{
    TFontPage Page;
    Page.Builder.Set(5, Helvetica);
    Page.Content = GetParam().Content;
    auto Doc = Page.Load(true);
    EXPECT_EQ(PageText(*Doc), QString::fromUtf16(GetParam().Text)) << GetParam().Content;
}

// Right-to-left letters are placed left to right, last letter first: the
// plain text takes each line back in reading order.
TEST(PdfTextOperators, RightToLeftLinesAreReadInOrder)
{
    const struct
    {
        const char* Content;
        const char16_t* Text;
    } Cases[] = {
        {"BT /F1 10 Tf 10 50 Td (CBA) Tj ET", u"\u05D0\u05D1\u05D2"},
        // A move far right starts a line of its own, in either direction.
        {"BT /F1 10 Tf 10 50 Td (BA) Tj 30 0 Td (C) Tj ET", u"\u05D0\u05D1\r\u05D2"},
        {"BT /F1 10 Tf 10 50 Td (CB) Tj 0 -14 Td (A) Tj ET", u"\u05D1\u05D2\r\u05D0"},
        {"BT /F1 10 Tf 10 50 Td (1 CBA) Tj ET", u"1 \u05D0\u05D1\u05D2"},
    };
    for (const auto& C : Cases) {
        TFontPage Page;
        Page.Builder.Set(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
                            "/Differences [65 /afii57664 /afii57665 /afii57666] >> >>");
        Page.Content = C.Content;
        auto Doc = Page.Load(true);
        EXPECT_EQ(PageText(*Doc), QString::fromUtf16(C.Text)) << C.Content;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PdfTextOperators, PdfTextOperatorsPlain,
    ::testing::Values(
        TPlainCase{"BT /F1 10 Tf 10 50 Td (Hello) Tj 24.5 0 Td (world) Tj 0 -14 Td (Next) Tj ET", u"Hello world\rNext"},
        // A move far right of the pen starts a line of its own.
        TPlainCase{"BT /F1 10 Tf 10 50 Td (Hello) Tj 30 0 Td (world) Tj ET", u"Hello\rworld"},
        // A text object after Q, moved before its Tf, stays on the line.
        TPlainCase{"q BT /F1 10 Tf 10 50 Td (Hello) Tj ET Q q BT 32.78 50 Td /F1 10 Tf (world) Tj ET Q", u"Helloworld"},
        TPlainCase{"BT /F1 10 Tf 10 50 Td [(Hel) -20 (lo)] TJ ET", u"Hello"},
        TPlainCase{"BT /F1 10 Tf 10 50 Td [(Hello) -400 (you)] TJ ET", u"Hello you"},
        TPlainCase{"BT /F1 10 Tf 10 50 Td (Hyph-) Tj 0 -14 Td (en) Tj ET", u"Hyphen"},
        TPlainCase{"BT 14 TL /F1 10 Tf 10 50 Td (one) Tj T* (two) Tj (three) ' ET", u"one\rtwo\rthree"},
        TPlainCase{"BT /F1 10 Tf 10 50 Td (A) Tj ET BT /F1 10 Tf 10 30 Td (B) Tj ET", u"A\rB"}));

}  // namespace
