/*
 * Converts small Office Math snippets to HTML and checks spacing, script sizes, separators and
 * rules. The fixture loads a one-slide deck for each test because the converter takes a shape; a
 * helper then wraps a snippet in a14:m and converts it at 32px. Character expectations go through
 * a tag-stripping helper, while fonts, sizes and borders are sought in the raw HTML. Paragraph
 * alignment and character classes are tested by calling their functions directly.
 */
#include "pptx_test_support.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/slides/pptx/office_math.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace pptxtest;
using namespace Qt::StringLiterals;

namespace {

// Text and Extra go into the XML unescaped, so markup characters must arrive as entities. Extra
// lands before m:t, where run properties belong.
QString R(const QString& Text, const QString& Extra = {})
{
    return u"<m:r>"_s + Extra + u"<m:t>"_s + Text + u"</m:t></m:r>"_s;
}

class PptxMath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PptxBuilder B;
        B.AddSlide(Sp({}, {}, Para(u"x"_s)));
        Doc = Load(B);
        // Shape is a plain pointer taken from Doc's first slide, so Doc has to stay loaded as long
        // as Math() uses it.
        Shape = ShapeOf(*Doc->Slides[0]);
    }
    // The HTML of an a14:m holding an m:oMath with Inner, in a 32px run.
    QString Math(const QString& Inner, const QString& Wrapper = u"m:oMath"_s)
    {
        const auto Node =
            THtXMLNode::Create(u"<a14:m><"_s + Wrapper + u'>' + Inner + u"</"_s + Wrapper + u"></a14:m>"_s);
        TCSSStyleSet Style;
        Style.SetValue(u"font-size"_s, u"32px"_s);
        QString Size, Html;
        MathToHTML(*Shape, Node.get(), nullptr, &Style, nullptr, Size, Html);
        return Html;
    }
    // The text of the spans, tags dropped.
    static QString Text(const QString& Html)
    {
        QString T = Html;
        // Entities are not tags and survive, which is why expected strings spell out &radic; and
        // &Sum;.
        T.remove(QRegularExpression(u"<[^>]*>"_s));
        return T;
    }
    std::unique_ptr<TPPTXDocument> Doc;
    TPPTXShape* Shape = nullptr;
};

}  // namespace

TEST_F(PptxMath, OperatorSpacing)
{
    // The plus gets U+205F on both sides and the equals sign the wider U+2005, while a leading
    // minus has no left operand and stays tight. A run marked m:nor gets ordinary blanks.
    struct TCase
    {
        QString Inner;
        QString Expected;
    } Cases[] = {
        {R(u"x+y"_s), u"x\u205F+\u205Fy"_s},
        {R(u"x=y"_s), u"x\u2005=\u2005y"_s},
        {R(u"-x"_s), u"-x"_s},
        {R(u"x+y"_s, u"<m:rPr><m:nor/></m:rPr><a:rPr><a:latin typeface=\"Arial\"/></a:rPr>"_s), u"x + y"_s},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Text(Math(C.Inner)), C.Expected) << C.Inner.toStdString();
    EXPECT_TRUE(Math(R(u"x"_s)).contains(u"font-family:'Cambria';"_s));
}

TEST_F(PptxMath, Fractions)
{
    const QString Num = u"<m:num>"_s + R(u"a"_s) + u"</m:num>"_s;
    const QString Den = u"<m:den>"_s + R(u"b+c"_s) + u"</m:den>"_s;
    // b+c is bracketed in the linear and skewed forms because a/b+c would read as (a/b)+c; the
    // lone a needs no brackets. Without a bar, a blank parts the two and no brackets are added.
    struct TCase
    {
        QString Type;
        QString Expected;
    } Cases[] = {
        {QString(), u"a/(b\u205F+\u205Fc)"_s},
        {u"<m:fPr><m:type m:val=\"skw\"/></m:fPr>"_s, u"a\u2044(b\u205F+\u205Fc)"_s},
        {u"<m:fPr><m:type m:val=\"noBar\"/></m:fPr>"_s, u"a b\u205F+\u205Fc"_s},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Text(Math(u"<m:f>"_s + C.Type + Num + Den + u"</m:f>"_s)), C.Expected) << C.Type.toStdString();
}

TEST_F(PptxMath, NestedScriptsScale)
{
    const QString Html = Math(u"<m:sSup><m:e>"_s + R(u"x"_s) + u"</m:e><m:sup><m:sSup><m:e>"_s + R(u"y"_s)
                              + u"</m:e><m:sup>"_s + R(u"z"_s) + u"</m:sup></m:sSup></m:sup></m:sSup>"_s);
    EXPECT_TRUE(Html.contains(u"<sup style=\"font-family:'Cambria';font-size:22.4px;\">y</sup>"_s))
        << Html.toStdString();
    // Both sizes derive from the 32px base: 0.7 of it is 22.4px and 0.55 is 17.6px. Applying 0.7
    // twice would give 15.68px instead.
    EXPECT_TRUE(Html.contains(u"<sup style=\"font-family:'Cambria';font-size:17.6px;\">z</sup>"_s))
        << Html.toStdString();
}

TEST_F(PptxMath, RadicalWithHiddenDegree)
{
    const QString Html =
        Math(u"<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>"_s + R(u"x"_s) + u"</m:e></m:rad>"_s);
    EXPECT_EQ(Text(Html), u"&radic;x"_s);
    EXPECT_TRUE(Html.contains(u"border-top:2px solid #000000;\">"_s)) << Html.toStdString();
}

TEST_F(PptxMath, MatrixPunctuation)
{
    QString Rows;
    for (const auto& [A, B] : {std::pair{u"1", u"2"}, std::pair{u"3", u"4"}})
        Rows += u"<m:mr><m:e>"_s + R(QString::fromUtf16(A)) + u"</m:e><m:e>"_s + R(QString::fromUtf16(B))
                + u"</m:e></m:mr>"_s;
    EXPECT_EQ(Text(Math(u"<m:m>"_s + Rows + u"</m:m>"_s)), u"1, 2; 3, 4"_s);
}

TEST_F(PptxMath, DelimitersAccentsAndBars)
{
    // The m:d case names no characters and so shows the defaults: parentheses outside, a bar plus
    // U+2009 between. The accent's tilde becomes combining U+0303 after its base letter.
    struct TCase
    {
        QString Inner;
        QString Expected;
    } Cases[] = {
        {u"<m:d><m:e>"_s + R(u"a"_s) + u"</m:e><m:e>"_s + R(u"b"_s) + u"</m:e></m:d>"_s, u"(a|\u2009b)"_s},
        {u"<m:acc><m:accPr><m:chr m:val=\"~\"/></m:accPr><m:e>"_s + R(u"a"_s) + u"</m:e></m:acc>"_s, u"a\u0303"_s},
        {u"<m:nary><m:naryPr><m:chr m:val=\"\u2211\"/><m:supHide/></m:naryPr><m:sub>"_s + R(u"i"_s)
             + u"</m:sub><m:sup/><m:e>"_s + R(u"x"_s) + u"</m:e></m:nary>"_s,
         u"&Sum;i\u2009x"_s},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Text(Math(C.Inner)), C.Expected) << C.Inner.toStdString();
    EXPECT_TRUE(Math(u"<m:bar><m:e>"_s + R(u"a"_s) + u"</m:e></m:bar>"_s).contains(u"border-bottom:2px solid"_s));
}

TEST_F(PptxMath, DisplayMathAlignment)
{
    const QString Para = u"<m:oMath>"_s + R(u"x"_s) + u"</m:oMath>"_s;
    // An alignment comes back only for an m:oMathPara that has the paragraph to itself: its m:jc
    // value, or center by default. Text beside it, or a bare m:oMath, gives an empty string.
    struct TCase
    {
        QString Paragraph;
        QString Expected;
    } Cases[] = {
        {u"<a:p><a14:m><m:oMathPara><m:oMathParaPr><m:jc m:val=\"left\"/></m:oMathParaPr>"_s + Para
             + u"</m:oMathPara></a14:m></a:p>"_s,
         u"left"_s},
        {u"<a:p><a14:m><m:oMathPara>"_s + Para + u"</m:oMathPara></a14:m></a:p>"_s, u"center"_s},
        {u"<a:p><a:r><a:t>text</a:t></a:r><a14:m><m:oMathPara>"_s + Para + u"</m:oMathPara></a14:m></a:p>"_s,
         QString()},
        {u"<a:p><a14:m>"_s + Para + u"</a14:m></a:p>"_s, QString()},
    };
    for (const TCase& C : Cases) {
        const auto P = THtXMLNode::Create(C.Paragraph);
        EXPECT_EQ(MathParagraphAlign(P.get()), C.Expected) << C.Paragraph.toStdString();
    }
    // Through the paragraph: left aligned, no top padding.
    PptxBuilder B;
    B.AddSlide(Sp({}, Xfrm(0, 0, 95250, 95250), Cases[0].Paragraph));
    const QString Html = Render(B);
    EXPECT_TRUE(Html.contains(u"text-align:left;"_s)) << Html.toStdString();
    EXPECT_TRUE(Html.contains(u">x</span>"_s));
}

TEST_F(PptxMath, CharacterClasses)
{
    // Minus U+2212 shares a class with plus, the arrow U+2192 with the equals sign, and the prime
    // U+2032 with the closing parenthesis.
    const std::pair<char32_t, int> Cases[] = {{U' ', 0},   {U'x', 1}, {U'+', 2}, {0x2212, 2}, {U'=', 3},
                                              {0x2192, 3}, {U'(', 4}, {U')', 5}, {U',', 6},   {0x2032, 5}};
    for (const auto& [Ch, Class] : Cases)
        EXPECT_EQ(MathCharClass(Ch), Class) << int(Ch);
}
