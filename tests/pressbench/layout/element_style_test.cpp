#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_tokenizer.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<THtDocument> FontDocument(const QString& Css, const QString& Html)
{
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
    Doc->DefaultFontName = QStringLiteral("DejaVu Sans");
    Doc->ParseStyles(Css);
    Doc->Parse(Html);
    return Doc;
}

TCSSTokens Tokenize(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    TCSSTokens Tokens;
    while (Tokenizer.NextToken() || !Tokenizer.Eof)
        if (Tokenizer.Token.CType != ctUnknown)
            Tokens.append(Tokenizer.Token);
    return Tokens;
}

// The text of the tokens Style's var() resolution leaves for Value.
QString Resolved(TElementStyle& Style, const QString& Value)
{
    const TCSSTokens Tokens = Tokenize(Value);
    TCSSTokenSequence Seq;
    Seq.InitStore(Tokens);
    Style.ResolveVarReference(Seq);
    QString Text;
    for (qint32 i = Seq.Index; Seq.FPTokens && i < Seq.FPTokens->size(); ++i)
        Text += (*Seq.FPTokens)[i].Name;
    return Text;
}

}  // namespace

TEST(ElementStyle, FontFamilyFallsThroughToAnInstalledFamily)
{
    struct TCase
    {
        const char* Declaration;
        const char* Family;
    };
    const auto Doc =
        FontDocument(QString(), QStringLiteral("<p id=a style=\"font-family:NoSuchFaceXq, 'DejaVu Sans'\">a</p>"
                                               "<p id=b style=\"font-family:NoSuchFaceXq, NoSuchFaceYq\">b</p>"
                                               "<p id=c style=\"font-family:inherit\">c</p>"));
    for (const TCase& C : {TCase{"a", "DejaVu Sans"}, TCase{"b", "NoSuchFaceYq"}, TCase{"c", "DejaVu Sans"}})
        EXPECT_EQ(StyleOf(*Doc, QString::fromLatin1(C.Declaration)).FontFamily(), QString::fromLatin1(C.Family))
            << C.Declaration;
}

TEST(ElementStyle, InheritedFontFamilyIsTheDocumentDefault)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-family:inherit\">a</p>"));
    Doc->DefaultFontName = QStringLiteral("DejaVu Serif");
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("p")).FontFamily(), QStringLiteral("DejaVu Serif"));
}

TEST(ElementStyle, VarChainsAndCyclesEnd)
{
    QString Css = QStringLiteral(":root{--c0: red;");
    for (int i = 1; i <= 17; ++i)
        Css += QStringLiteral("--c%1: var(--c%2);").arg(i).arg(i - 1);
    Css += QStringLiteral("--x: var(--y); --y: var(--x); --short: var(--c3);}");
    const auto Doc = FontDocument(Css, QStringLiteral("<p id=p>a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--short)")), QStringLiteral("red"));
    EXPECT_NE(Resolved(S, QStringLiteral("var(--c17)")), QStringLiteral("red")) << "17 names are one too many";
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--x)")), QStringLiteral("--x)"))
        << "the cycle stops on the name met again";
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--none, blue)")), QStringLiteral("blue"));
    EXPECT_EQ(Resolved(S, QStringLiteral("var(--none,blue)")), QStringLiteral("blue"));
}

TEST(ElementStyle, VariablesComeFromTheDocumentSheet)
{
    const auto Doc =
        FontDocument(QStringLiteral(".k{--gap: 4px}"), QStringLiteral("<p id=p class=k>a</p><p id=q>b</p>"));
    TCSSTokens Tokens;
    EXPECT_TRUE(StyleOf(*Doc, QStringLiteral("p")).GetVariable(QStringLiteral("gap"), Tokens));
    ASSERT_FALSE(Tokens.isEmpty());
    EXPECT_FALSE(StyleOf(*Doc, QStringLiteral("q")).GetVariable(QStringLiteral("gap"), Tokens));
    EXPECT_TRUE(Tokens.isEmpty());
}

TEST(ElementStyle, FontOfTheStyle)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-size:20px\">a</p>"));
    THtFont* Font = StyleOf(*Doc, QStringLiteral("p")).GetFont();
    ASSERT_NE(Font, nullptr);
    EXPECT_FLOAT_EQ(Font->Height(), 20.0f);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("p")).GetFont(), Font) << "the collection keeps one font per key";

    const auto Plain = StyledDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    EXPECT_EQ(StyleOf(*Plain, QStringLiteral("p")).GetFont(), nullptr) << "no font collection without a canvas";
}

TEST(ElementStyle, ExHeightRatioIsCachedInItsRange)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p style=\"font-size:20px\">a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    S.FExRatio = 0;
    const float Ratio = S.ExHeightRatio();
    EXPECT_GE(Ratio, 0.2f);
    EXPECT_LE(Ratio, 0.9f);
    EXPECT_EQ(S.FExRatio, Ratio);
    S.FExRatio = 0.95f;  // a cached value is answered as it is
    EXPECT_EQ(S.ExHeightRatio(), 0.95f);
}

TEST(ElementStyle, BackgroundBrushTakesTheOpacity)
{
    const auto Doc = FontDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    TElementStyle& S = StyleOf(*Doc, QStringLiteral("p"));
    THtBrush* Brush = S.CreateBGColorBrush(0xFF102030u, 0.5f);
    ASSERT_NE(Brush, nullptr);
    EXPECT_EQ(Brush->Color(), 0x80102030u);
    EXPECT_EQ(S.CreateBGColorBrush(0x40102030u, 1.0f)->Color(), 0x40102030u);
}
