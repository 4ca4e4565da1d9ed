/*
 * Checks how DrawingML text becomes HTML and CSS, from single runs and paragraph properties up to
 * whole bodies with bullets, numbering and links. Most cases wrap a snippet in a complete shape,
 * call one conversion step on it and compare the exact string, so the order of CSS properties and
 * even stray spaces count. The shapes share a test document whose theme supplies fonts and
 * colours; it is declared before them because they keep only a pointer to it. Numbering, tab stops
 * and symbol helpers are also called directly, without a shape.
 */
#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/oo_relations.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/shapes/text_bodies.h"
#include "shapes_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Paragraphs is inserted unescaped after the body properties, so it must be well-formed markup, or
// empty when only BodyPr matters.
QString Body(const QString& Paragraphs, const QString& BodyPr = QStringLiteral("<a:bodyPr/>"))
{
    return TestSp(QStringLiteral("<a:prstGeom prst=\"rect\"/>"), 0, 0, 952500, 476250,
                  u"<xdr:txBody>"_s + BodyPr + Paragraphs + u"</xdr:txBody>"_s);
}

// The HTML of the first run of the first paragraph.
QString FirstRun(TTestShape& Shape, TOORelations* Relations = nullptr)
{
    const THtXMLNode* P = Shape.OwnProperty(QStringLiteral("xdr:txBody/a:p"));
    QString Size, Html;
    // Child 0 is passed on whatever it is, so the paragraph must begin with its run; a leading
    // a:pPr would be taken instead.
    Shape.RunToHTML(P->Nodes(0), Relations, nullptr, nullptr, Size, Html);
    return Html;
}

}  // namespace

TEST(DrawingMLText, RunProperties)
{
    TTestDocument Doc;
    struct Case
    {
        QString RPr;
        QString Html;
    };
    // Sizes are hundredths of a point, so 1100 is 11pt. A baseline shift of either sign turns
    // 18pt, which is 24px, into 24 x 0.7 = 16.8px. Strike replaces underline when both are given,
    // and values such as wavy or dblStrike leave the style empty. The font +mn-lt resolves to the
    // theme's minor font, Calibri.
    const Case Cases[] = {
        {"<a:rPr u=\"wavy\"/>", "<span style=\"\">x</span>"},
        {"<a:rPr u=\"dbl\"/>", "<span style=\"text-decoration:underline;\">x</span>"},
        {"<a:rPr u=\"1\" strike=\"sngStrike\"/>", "<span style=\"text-decoration:line-through;\">x</span>"},
        {"<a:rPr strike=\"dblStrike\"/>", "<span style=\"\">x</span>"},
        {"<a:rPr b=\"1\" i=\"true\" sz=\"1100\"/>",
         "<span style=\"font-size:11pt;font-style:italic;font-weight:bold;\">x</span>"},
        {"<a:rPr sz=\"1800\" baseline=\"30000\"/>", "<sup style=\"font-size:16.8px;\">x</sup>"},
        {"<a:rPr sz=\"1800\" baseline=\"-25000\"/>", "<sub style=\"font-size:16.8px;\">x</sub>"},
        {"<a:rPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:latin typeface=\"+mn-lt\"/></a:rPr>",
         "<span style=\"color:#00FF00;font-family:'Calibri';\">x</span>"},
    };
    for (const Case& C : Cases) {
        TTestShape Shape(Body(u"<a:p><a:r>"_s + C.RPr + u"<a:t>x</a:t></a:r></a:p>"_s), &Doc);
        EXPECT_EQ(FirstRun(Shape), C.Html) << C.RPr.toStdString();
    }
    TTestShape Scaled(Body(QStringLiteral("<a:p><a:r><a:rPr sz=\"1800\"/><a:t>x</a:t></a:r></a:p>"),
                           QStringLiteral("<a:bodyPr><a:normAutofit fontScale=\"62500\"/></a:bodyPr>")),
                      &Doc);
    // The scale comes from the body, not the run: 62500 is 62.5 %, and 18 x 0.625 = 11.25.
    EXPECT_EQ(FirstRun(Scaled), QStringLiteral("<span style=\"font-size:11.25pt;\">x</span>"));
}

TEST(DrawingMLText, ParagraphProperties)
{
    TTestDocument Doc;
    TTestShape Shape(Body(QString(), QStringLiteral("<a:bodyPr><a:normAutofit lnSpcReduction=\"20000\"/></a:bodyPr>")),
                     &Doc);
    TCSSStyleSet S;
    // The temporary node lives until the end of this full expression, so the raw pointer is valid
    // during the call but not afterwards.
    Shape.ParagraphPropsToCSS(
        S, THtXMLNode::Create(
               QStringLiteral("<a:pPr algn=\"ctr\" latinLnBrk=\"1\" wrap=\"none\"><a:lnSpc><a:spcPct val=\"150000\"/>"
                              "</a:lnSpc><a:spcBef><a:spcPts val=\"600\"/></a:spcBef><a:tabLst>"
                              "<a:tab pos=\"914400\"/><a:tab pos=\"1828800\" algn=\"ctr\"/>"
                              "<a:tab pos=\"2743200\"/></a:tabLst></a:pPr>"))
               .get());
    // Tab positions are EMU at 9525 a pixel, so 914400 gives 96px. The last tab names no alignment
    // but is written as left because it follows a centred one. The line height .96 equals 1.5 x
    // 0.64, below the 1.2 that a 20 % reduction alone would give.
    EXPECT_EQ(S.AsString(), QStringLiteral("line-height:.96;padding-top:6pt;tab-stops:96px center 192px left 288px ;"
                                           "text-align:center;white-space:pre;word-break:break-all;"));
    const auto Tabs = THtXMLNode::Create(
        QStringLiteral("<a:tabLst><a:tab pos=\"914400\"/><a:tab pos=\"1828800\" algn=\"l\"/></a:tabLst>"));
    // With no other alignment before it, an explicit left tab is written as a bare position, and
    // the list keeps its trailing space.
    EXPECT_EQ(TabStopsCSS(Tabs.get()), QStringLiteral("96px 192px "));
}

TEST(DrawingMLText, AutoNumberText)
{
    struct Case
    {
        const char* Scheme;
        int N;
        QString Text;
    };
    // Letters repeat rather than count in base 26: 28 is the second letter doubled, BB, and 53 is
    // the first letter tripled, aaa. Numbers beyond a scheme's range fall back to plain digits, as
    // 4000 in Roman and 21 in circles do. Circled 3 is U+2460 plus 2.
    const Case Cases[] = {
        {"alphaUcParenR", 28, "BB)"},
        {"alphaLcPeriod", 53, "aaa."},
        {"romanLcPeriod", 4, "iv."},
        {"romanUcPeriod", 4000, "4000."},
        {"arabicParenBoth", 7, "(7)"},
        {"arabicMinus", 3, "3-"},
        {"circleNumDbPlain", 21, "21"},
        {"circleNumDbPlain", 3, QString(QChar(0x2462))},
        {"circleNumWdBlackPlain", 10, QString(QChar(0x277F))},
        {"arabicPlain", 12, "12"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(AutoNumberText(QString::fromLatin1(C.Scheme), C.N), C.Text) << C.Scheme;
}

TEST(DrawingMLText, SymbolRunsAndBullets)
{
    TTestDocument Doc;
    TTestShape Shape(
        Body(QStringLiteral("<a:p><a:r><a:rPr><a:sym typeface=\"Symbol\"/></a:rPr><a:t>a</a:t></a:r></a:p>")), &Doc);
    EXPECT_EQ(FirstRun(Shape), QStringLiteral("<span style=\"\">&#%1;</span>").arg(SymbolCharToUnicode(u'a')));
    EXPECT_EQ(SymbolCharToUnicode(u'a'), 0x3B1);

    const auto Sym = THtXMLNode::Create(QStringLiteral("<a:sym typeface=\"Wingdings\"/>"));
    // Only the private use character gets the symbol font; its neighbours stay outside the span
    // and are escaped as usual.
    EXPECT_EQ(SymbolRunHTML(QStringLiteral("a") + QChar(0xF0A7) + u"<"_s, Sym.get()),
              QStringLiteral("a<span style=\"font-family:'Wingdings'\">") + QChar(0xF0A7) + u"</span>&lt;"_s);
    EXPECT_EQ(SymbolRunHTML(QStringLiteral("<"), nullptr), QStringLiteral("&lt;"));

    bool Needs = false;
    const QString Wing = SymbolBulletToHTML(QString(QChar(0xF0A7)), QStringLiteral("Wingdings"), Needs);
    // U+F0A7 and U+00A7 must name the same glyph, since symbol fonts are addressed with or without
    // the F000 offset.
    EXPECT_EQ(Wing, SymbolBulletToHTML(QString(QChar(0xA7)), QStringLiteral("Wingdings"), Needs));
    EXPECT_NE(Wing, QStringLiteral("&#8226;"));
    // Characters without a mapping become one standard bullet each, so two go in and two come out.
    EXPECT_EQ(SymbolBulletToHTML(QStringLiteral("ab"), QStringLiteral("Wingdings 2"), Needs),
              QStringLiteral("&#8226;&#8226;"));
    // The flag is shared with the calls above, so it is cleared to make the last check speak for
    // the next call alone.
    Needs = false;
    EXPECT_EQ(SymbolBulletToHTML(QStringLiteral("\u00B7"), QStringLiteral("Symbol"), Needs), QStringLiteral("&#8226;"));
    EXPECT_FALSE(Needs);
}

TEST(DrawingMLText, ParagraphWithBulletsAndLinks)
{
    TTestDocument Doc;
    TTestShape Shape(
        Body(QStringLiteral("<a:p><a:pPr><a:buFont typeface=\"Arial\"/><a:buChar char=\"&lt;\"/></a:pPr>"
                            "<a:r><a:rPr sz=\"1200\"><a:hlinkClick r:id=\"rId1\"/></a:rPr><a:t>a&lt;b</a:t>"
                            "</a:r><a:br/><a:r><a:rPr><a:hlinkClick r:id=\"rId2\"/></a:rPr><a:t>ok</a:t>"
                            "</a:r></a:p><a:p><a:pPr><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>"
                            "<a:r><a:t>n</a:t></a:r></a:p>")),
        &Doc);
    const auto Rels = THtXMLNode::Create<TOORelations>(
        QStringLiteral("<Relationships><Relationship Id=\"rId1\" Target=\"javascript:alert(1)\"/>"
                       "<Relationship Id=\"rId2\" Target=\"http://x/?a=1&amp;b=&quot;2\"/></Relationships>"));
    QString Html;
    Shape.ParagraphToHTML(Shape.OwnProperty(QStringLiteral("xdr:txBody/a:p")), Rels.get(), 1, nullptr, Html);
    // The bullet borrows the 12pt of the first run and is escaped like text. The javascript target
    // leaves an anchor without href, while the http target keeps its address with ampersand and
    // quotes escaped again.
    EXPECT_EQ(Html.toStdString(),
              QStringLiteral("<div style=\"\"><span style=\"font-family:Arial;font-size:12pt;\">&lt;</span>"
                             "<a style=\"font-size:12pt;\">a&lt;b</a><br><a href=\"http://x/?a=1&amp;b=&quot;2\" "
                             "style=\"\">ok</a></div>")
                  .toStdString());
    int Patterns = 0;
    const QString Whole = Shape.Render(Patterns);
    // The second paragraph is the first numbered one, yet 2. is expected: the number follows its
    // position in the body.
    EXPECT_TRUE(
        Whole.contains(QStringLiteral("<div style=\"\"><span style=\"\">2.</span><span style=\"\">n</span></div>")))
        << Whole.toStdString();
    QString Plain;
    Shape.PlainText(Plain);
    // Plain text leaves out bullets and numbers, adds nothing for the line break and puts one
    // space between the paragraphs.
    EXPECT_EQ(Plain, QStringLiteral("a<bok n"));
}
