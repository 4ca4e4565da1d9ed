/*
 * Builds small decks in memory and checks how slide paragraphs become HTML: inherited level
 * properties, numbering, spacing, indents, bullets and links. Most tests put paragraph XML in a
 * text body, add it to a PptxBuilder as a slide, render the deck and search the resulting string.
 * Two go lower and call the list style chain or the bullet resolver directly. Many expected
 * strings fix the exact style order and number format, so a change in either breaks them even if
 * the page looks the same.
 */
#include "pptx_test_support.h"
#include "pressbench/office/slides/pptx/pptx_paragraphs.h"

#include <gtest/gtest.h>

using namespace pptxtest;
using namespace Qt::StringLiterals;

namespace {

// marL serves only as a label here: each style source gets its own digit, so the order of the
// chain can be read back.
QString Lvl2(const QString& Mark)
{
    return u"<a:lvl2pPr marL=\""_s + Mark + u"\"/>"_s;
}

// Level counts from 0, so 1 selects lvl2pPr. Extra replaces the default arabicPeriod numbering
// rather than adding to it.
QString Numbered(const QString& Text, int Level = 0, const QString& Extra = {})
{
    return u"<a:p><a:pPr lvl=\""_s + QString::number(Level) + u"\">"_s
           + (Extra.isEmpty() ? u"<a:buAutoNum type=\"arabicPeriod\"/>"_s : Extra) + u"</a:pPr><a:r><a:t>"_s + Text
           + u"</a:t></a:r></a:p>"_s;
}

// The bullet spans of the output in order, their text only.
QStringList Bullets(const QString& Html)
{
    QStringList List;
    for (qsizetype At = Html.indexOf(u"<div style=\""_s); At >= 0; At = Html.indexOf(u"<div style=\""_s, At + 1)) {
        const qsizetype Open = Html.indexOf(u"\">"_s, At) + 2;
        if (!Html.mid(Open).startsWith(u"<span"_s))
            continue;
        const qsizetype Start = Html.indexOf(u'>', Open) + 1;
        // Skipping 7 characters passes the closing tag; the 9 after it are just enough for a tab
        // entity and the start of the next span. A lone text span has no such separator behind it
        // and is left out.
        const qsizetype End = Html.indexOf(u"</span>"_s, Start);
        // A bullet span is followed by a blank or a tab and the runs.
        const QString After = Html.mid(End + 7, 9);
        if (After.startsWith(u" <span"_s) || After.startsWith(u"&#9;<span"_s))
            List << Html.mid(Start, End - Start);
    }
    return List;
}

// 952500 EMU is 100px at 9525 per pixel. The body's own list style stays empty, so it adds nothing
// to what the paragraphs set or inherit.
QString TextBody(const QString& Paragraphs, const QString& BodyPr = u"<a:bodyPr/>"_s)
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"_s
           + Xfrm(0, 0, 952500, 952500) + u"</p:spPr><p:txBody>"_s + BodyPr + u"<a:lstStyle/>"_s + Paragraphs
           + u"</p:txBody></p:sp>"_s;
}

}  // namespace

TEST(PptxParagraphs, LevelTwoChainOrder)
{
    // Digits by source: 2 layout placeholder, 3 master placeholder, 4 master body style, 5
    // presentation defaults, 6 master other style. The slide's placeholder goes from the nearest
    // source outward, giving 2,3,4,5; it finds the layout's through idx 1, though its own tag
    // names no type.
    PptxBuilder B;
    B.DefaultTextStyle = u"<p:defaultTextStyle>"_s + Lvl2(u"5"_s) + u"</p:defaultTextStyle>"_s;
    B.MasterShapes = Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, {}, Para(u"m"_s))
                         .replace(u"<a:lstStyle/>"_s, u"<a:lstStyle>"_s + Lvl2(u"3"_s) + u"</a:lstStyle>"_s);
    B.MasterTail += u"<p:txStyles><p:bodyStyle>"_s + Lvl2(u"4"_s) + u"</p:bodyStyle><p:otherStyle>"_s + Lvl2(u"6"_s)
                    + u"</p:otherStyle></p:txStyles>"_s;
    B.SetLayout(0, Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, {}, Para(u"l"_s))
                       .replace(u"<a:lstStyle/>"_s, u"<a:lstStyle>"_s + Lvl2(u"2"_s) + u"</a:lstStyle>"_s));
    B.AddSlide(Sp(u"<p:ph idx=\"1\"/>"_s, {}, Para(u"s"_s, u"<a:pPr lvl=\"1\"/>"_s))
               + Sp({}, {}, Para(u"t"_s, u"<a:pPr lvl=\"1\"/>"_s), {}, {}, u" txBox=\"1\""_s));
    auto Doc = Load(B);
    const auto Marks = [](const std::vector<const THtXMLNode*>& Chain) {
        QStringList L;
        for (const THtXMLNode* N : Chain)
            L << N->GetAttribute(u"marL"_s);
        return L.join(u',');
    };
    TPPTXShape* Body = ShapeOf(*Doc->Slides[0]);
    const THtXMLNode* P = Body->OwnProperty(u"p:txBody/a:p"_s);
    EXPECT_EQ(Marks(Body->ListStyleChain(P, 1, false)), u"2,3,4,5"_s);
    // A text box takes the presentation's defaults before the master's
    // other style, except for its runs.
    TPPTXShape* Box = ShapeOf(*Doc->Slides[0], 1);
    const THtXMLNode* Q = Box->OwnProperty(u"p:txBody/a:p"_s);
    EXPECT_EQ(Marks(Box->ListStyleChain(Q, 1, false)), u"5,6"_s);
    EXPECT_EQ(Marks(Box->ListStyleChain(Q, 1, true)), u"6,5"_s);
}

TEST(PptxParagraphs, Numbering)
{
    // A repeated startAt doesn't restart the list: 4 gives IV, then V. The start value is held
    // between 1 and 32767, so 0 becomes 1 and 2147483647 becomes 32767, but counting on from there
    // may pass the limit and reach 32768.
    struct TCase
    {
        QString Paragraphs;
        QStringList Expected;
    } Cases[] = {
        // An empty paragraph and a deeper one do not break the count.
        {Numbered(u"a"_s) + u"<a:p/>"_s + Numbered(u"b"_s) + Numbered(u"sub"_s, 1) + Numbered(u"c"_s),
         {u"1."_s, u"2."_s, u"1."_s, u"3."_s}},
        // buNone at the same level does.
        {Numbered(u"a"_s) + Numbered(u"n"_s, 0, u"<a:buNone/>"_s) + Numbered(u"b"_s), {u"1."_s, u"1."_s}},
        {Numbered(u"a"_s, 0, u"<a:buAutoNum type=\"arabicPeriod\" startAt=\"0\"/>"_s), {u"1."_s}},
        {Numbered(u"a"_s, 0, u"<a:buAutoNum type=\"romanUcParenR\" startAt=\"4\"/>"_s)
             + Numbered(u"b"_s, 0, u"<a:buAutoNum type=\"romanUcParenR\" startAt=\"4\"/>"_s),
         {u"IV)"_s, u"V)"_s}},
        {Numbered(u"a"_s, 0, u"<a:buAutoNum type=\"arabicPlain\" startAt=\"2147483647\"/>"_s)
             + Numbered(u"b"_s, 0, u"<a:buAutoNum type=\"arabicPlain\" startAt=\"2147483647\"/>"_s),
         {u"32767"_s, u"32768"_s}},
        // Bullet characters are text.
        {Numbered(u"a"_s, 0, u"<a:buChar char=\"&lt;\"/>"_s), {u"&lt;"_s}},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(TextBody(C.Paragraphs));
        const QString Html = Render(B);
        EXPECT_EQ(Bullets(Html), C.Expected) << Html.toStdString();
    }
}

TEST(PptxParagraphs, LongListsNumberThrough)
{
    QString Paragraphs;
    // The empty paragraph after every seventh item must neither take a number nor reset the count.
    for (int i = 0; i < 3000; ++i)
        Paragraphs += Numbered(u"item"_s) + (i % 7 == 0 ? u"<a:p/>"_s : QString());
    PptxBuilder B;
    B.AddSlide(TextBody(Paragraphs));
    const QStringList List = Bullets(Render(B));
    ASSERT_EQ(List.size(), 3000);
    EXPECT_EQ(List.back(), u"3000."_s);
}

TEST(PptxParagraphs, LineSpacingReduction)
{
    // The reduction is subtracted, not multiplied: 90% less 20% is 70%, times 1.2 gives .84. The
    // second case would leave 5%, or .06, but the spacing stops at 10%, hence .12.
    struct TCase
    {
        int Spacing;
        int Reduction;
        QString Expected;
    } Cases[] = {
        {90000, 20000, u"line-height:.84;"_s},
        {100000, 95000, u"line-height:.12;"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(TextBody(
            Para(u"x"_s,
                 u"<a:pPr><a:lnSpc><a:spcPct val=\""_s + QString::number(C.Spacing) + u"\"/></a:lnSpc></a:pPr>"_s),
            u"<a:bodyPr><a:normAutofit lnSpcReduction=\""_s + QString::number(C.Reduction) + u"\"/></a:bodyPr>"_s));
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Expected)) << Html.toStdString();
    }
}

TEST(PptxParagraphs, FirstAndLastPadding)
{
    // spcPts counts hundredths of a point, so 600 is 6pt. The first paragraph loses its space
    // before and the last its space after; the middle one keeps both.
    const QString Spaced =
        u"<a:pPr><a:spcBef><a:spcPts val=\"600\"/></a:spcBef><a:spcAft><a:spcPts val=\"1200\"/></a:spcAft></a:pPr>"_s;
    PptxBuilder B;
    B.AddSlide(TextBody(Para(u"one"_s, Spaced) + Para(u"two"_s, Spaced) + Para(u"three"_s, Spaced)));
    const QString Html = Render(B);
    QStringList Styles;
    for (qsizetype At = Html.indexOf(u"<div style=\""_s); At >= 0; At = Html.indexOf(u"<div style=\""_s, At + 1))
        Styles << Html.mid(At + 12, Html.indexOf(u'"', At + 12) - At - 12);
    ASSERT_GE(Styles.size(), 3);
    // Enclosing divs open earlier in the output, so the paragraphs are the last three.
    Styles = Styles.mid(Styles.size() - 3);
    EXPECT_EQ(Styles[0], u"padding-bottom:12pt;"_s);
    EXPECT_EQ(Styles[1], u"padding-bottom:12pt;padding-top:6pt;"_s);
    EXPECT_EQ(Styles[2], u"padding-top:6pt;"_s);
}

TEST(PptxParagraphs, HangingIndentWithBullet)
{
    PptxBuilder B;
    B.AddSlide(
        TextBody(Para(u"x"_s, u"<a:pPr marL=\"342900\" indent=\"-342900\"><a:buFont typeface=\"Arial\"/><a:buChar "
                              u"char=\"&#8226;\"/></a:pPr>"_s)));
    const QString Html = Render(B);
    // 342900 EMU is 36px. The negative indent puts the bullet at 36 - 36 = 0, and the tab stop
    // brings the text back to 36px.
    EXPECT_TRUE(Html.contains(u"<div style=\"margin-left:36px;tab-stops:36px;text-indent:-36px;\">"_s))
        << Html.toStdString();
    EXPECT_TRUE(Html.contains(u"font-family:&quot;Arial&quot;;\">\u2022</span>&#9;<span"_s)
                || Html.contains(u"\">\u2022</span>&#9;<span"_s))
        << Html.toStdString();
}

TEST(PptxParagraphs, SizedEmptyLine)
{
    PptxBuilder B;
    // The paragraph has no runs; its size comes from endParaRPr, 4000 hundredths of a point, and
    // the blank written at that size keeps the line's height.
    B.AddSlide(TextBody(u"<a:p><a:endParaRPr sz=\"4000\"/></a:p>"_s));
    const QString Html = Render(B);
    EXPECT_TRUE(Html.contains(u"<span style=\"font-size:40pt;\"> </span>"_s)) << Html.toStdString();
}

TEST(PptxParagraphs, SymbolFontBullets)
{
    // Both codes lie in the private use area, which has no meaning outside a symbol font, so the
    // output names a substitute family picked per character.
    struct TCase
    {
        QString Char;
        QString Family;
    } Cases[] = {
        // A check mark has no common fallback glyph; a square has.
        {u"&#xF0FC;"_s, u"font-family:'Segoe UI Symbol';"_s},
        {u"&#xF0A7;"_s, u"font-family:Arial;"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(TextBody(Para(u"x"_s, u"<a:pPr><a:buFont typeface=\"Wingdings\" charset=\"2\"/><a:buChar char=\""_s
                                             + C.Char + u"\"/></a:pPr>"_s)));
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Family)) << Html.toStdString();
    }
}

TEST(PptxParagraphs, BulletsFollowTheListStyles)
{
    const QString Chain = u"<a:lvl1pPr><a:buClr><a:srgbClr val=\"FF0000\"/></a:buClr><a:buSzPts val=\"1400\"/>"
                          u"<a:buAutoNum type=\"alphaLcParenBoth\"/></a:lvl1pPr>"_s;
    const auto Element = THtXMLNode::Create(Chain);
    const auto PPr = THtXMLNode::Create(u"<a:pPr><a:buClrTx/><a:buSzPct val=\"50000\"/></a:pPr>"_s);
    // The paragraph's own properties win and the chain fills the gaps. buClrTx blocks the
    // inherited red, leaving no colour, and the 50% size blocks the inherited 1400, so SizePts is
    // 0. The numbering scheme, which the paragraph doesn't mention, comes through.
    const TPptxBullet B = ResolveBullet(PPr.get(), {Element.get()});
    EXPECT_EQ(B.Kind, 2);
    EXPECT_EQ(B.Scheme, u"alphaLcParenBoth"_s);
    EXPECT_EQ(B.Color, nullptr);
    EXPECT_EQ(B.SizePct, 50000);
    EXPECT_EQ(B.SizePts, 0);
}

TEST(PptxParagraphs, ScriptLinksKeepTheirTextOnly)
{
    // A script target loses its href but the link text stays, whatever the case of the scheme or a
    // blank before it. In the web address, entities are decoded from the relationship XML and
    // escaped again for the attribute, so they look the same on both sides.
    struct TCase
    {
        QString Target;
        QString Expected;
    } Cases[] = {
        {u"javascript:alert(1)"_s, u"<a style=\"\">link</a>"_s},
        {u" JavaScript:x"_s, u"<a style=\"\">link</a>"_s},
        {u"https://example.com/?a=1&amp;b=&quot;2&quot;"_s,
         u"<a href=\"https://example.com/?a=1&amp;b=&quot;2&quot;\" style=\"\">link</a>"_s},
    };
    for (const TCase& C : Cases) {
        PptxBuilder B;
        B.AddSlide(TextBody(u"<a:p><a:r><a:rPr><a:hlinkClick r:id=\"rIdL\"/></a:rPr><a:t>link</a:t></a:r></a:p>"_s), {},
                   u"<Relationship Id=\"rIdL\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   u"relationships/hyperlink\" Target=\""_s
                       + C.Target + u"\" TargetMode=\"External\"/>"_s);
        const QString Html = Render(B);
        EXPECT_TRUE(Html.contains(C.Expected)) << Html.toStdString();
    }
}

TEST(PptxParagraphs, PictureBulletsAtTheBulletSize)
{
    const QByteArray Red = PngBytes(2, 2, qRgb(255, 0, 0)), Blue = PngBytes(2, 2, qRgb(0, 0, 255));
    const QString Blip = u"<a:buBlip><a:blip r:embed=\"rIdB\"/></a:buBlip>"_s;
    PptxBuilder B;
    // The slide's own picture at half the run's size, and a body placeholder
    // whose bullet picture the master's text styles name from the master part.
    B.MasterTail += u"<p:txStyles><p:bodyStyle><a:lvl1pPr>"_s + Blip + u"</a:lvl1pPr></p:bodyStyle></p:txStyles>"_s;
    // Master and slide use the same id rIdB for different files, so the inherited bullet must be
    // looked up in the master's relationships; through the slide's it would come out red.
    B.MasterRels = Relationship(u"rIdB"_s, u"image"_s, u"../media/blue.png"_s);
    B.AddSlide(TextBody(Para(u"own"_s, u"<a:pPr><a:buSzPct val=\"50000\"/>"_s + Blip + u"</a:pPr>"_s,
                             u"<a:rPr sz=\"2000\"/>"_s))
                   + Sp(u"<p:ph type=\"body\" idx=\"1\"/>"_s, Xfrm(0, 952500, 952500, 952500),
                        Para(u"inherited"_s, {}, u"<a:rPr sz=\"1500\"/>"_s)),
               {}, Relationship(u"rIdB"_s, u"image"_s, u"../media/red.png"_s));
    B.Extra.append({u"ppt/media/red.png"_s, Red});
    B.Extra.append({u"ppt/media/blue.png"_s, Blue});
    const QString Html = Render(B);
    const QString Img = u"<img alt=\"\" style=\"vertical-align:middle;width:"_s;
    EXPECT_EQ(Count(Html, Img), 2) << Html.toStdString();
    // 20pt is 26.67px, and half of that is 13.33px.
    EXPECT_TRUE(Html.contains(Img + u"13.33px;height:13.33px;\" src=\"data:image/PNG;base64,"_s
                              + QString::fromLatin1(Red.toBase64())))
        << Html.toStdString();
    // 15pt is 20px, used whole since no bullet size is set.
    EXPECT_TRUE(Html.contains(Img + u"20px;height:20px;\" src=\"data:image/PNG;base64,"_s
                              + QString::fromLatin1(Blue.toBase64())))
        << Html.toStdString();
}
