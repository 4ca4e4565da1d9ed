/*
 * Calls the layout helpers directly and compares their answers with values worked out by hand. The
 * text cases pass plain strings. The style cases build a small document from a stylesheet and a
 * body, pick elements by id and ask about each one, so no layout run is started here. Each case
 * makes its own data; the one global read is DefaultCanvasClass, which decides the expected text
 * opacity.
 */
#include "style_test_document.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The index counts characters up to and including the decimal sign: in "1,234.56" the point is the
// sixth character. Without a sign NoPoint is set and the index is where the text to align ends, so
// trailing blanks do not count and "v 42 kg" gives 4, just after the 42. A comma before exactly
// three digits groups thousands, hence "1,234" has no point.
TEST(LayoutServices, DecimalAlignIndex)
{
    struct
    {
        const char* Text;
        int Index;
        bool NoPoint;
    } Cases[] = {{"1,234.56", 6, false}, {"12,5", 3, false},     {"abc  ", 3, true}, {"x.5", 2, false},
                 {"1,234", 5, true},     {"abc\u00a0", 3, true}, {"", 0, true},      {"v 42 kg", 4, true}};
    for (const auto& C : Cases) {
        bool NoPoint = false;
        // The no-break space takes two bytes in UTF-8, so the text must be decoded for the
        // expected index of 3 to count characters.
        EXPECT_EQ(DecimalAlignIndex(QString::fromUtf8(C.Text), NoPoint), C.Index) << C.Text;
        EXPECT_EQ(NoPoint, C.NoPoint) << C.Text;
    }
}

// Positions are one-based, which leaves 0 free to mean that there is no decimal sign. With both
// signs present the later point wins, as in "1,5.2", and a comma with no digit before it is not
// accepted.
TEST(LayoutServices, DecimalPointIn)
{
    for (const auto& [Text, Position] :
         {std::pair{"1,234.56", 6}, {"12,5", 3}, {"1,5.2", 4}, {"1,234", 0}, {"3.14", 2}, {"1,23", 2}, {",5", 0}})
        EXPECT_EQ(DecimalPointIn(Text), Position) << Text;
}

// Only a plain number counts. The calc() value gives 1, the same as an element with no opacity
// set.
TEST(LayoutServices, PlainOpacity)
{
    auto Doc = StyledDocument("#a { opacity: calc(0.5) } #b { opacity: 0.5 } #c { opacity: .5 }",
                              "<body><p id=a>x</p><p id=b>x</p><p id=c>x</p><p id=d>x</p></body>");
    EXPECT_FLOAT_EQ(PlainOpacity(StyleOf(*Doc, "a")), 1);
    EXPECT_FLOAT_EQ(PlainOpacity(StyleOf(*Doc, "b")), 0.5f);
    EXPECT_FLOAT_EQ(PlainOpacity(StyleOf(*Doc, "c")), 0.5f);
    EXPECT_FLOAT_EQ(PlainOpacity(StyleOf(*Doc, "d")), 1);
}

TEST(LayoutServices, TextOpacity)
{
    auto Doc = StyledDocument("#o { opacity: 0.5 } #i { opacity: 0.5 } #j { opacity: 0.4 }",
                              "<body><div id=o><span id=i><b id=j><i id=r>t</i></b></span></div></body>");
    const TElement& Owner = ById(*Doc, "o");
    const TElement& Run = ById(*Doc, "r");
    const float Calculated = Owner.Style()->CalculatedOpacity;
    // With no canvas class set, the expectation is that of a canvas without text layouts.
    const bool Layouts = DefaultCanvasClass && DefaultCanvasClass->GetFlags().Has(hcfSupportsTextLayouts);
    // Without text layouts the opacities of the inline elements between owner and run are
    // multiplied in: 0.5 for #i and 0.4 for #j, so a fifth of the owner's value.
    EXPECT_FLOAT_EQ(TextOpacity(Owner, Run), Layouts ? Calculated : Calculated * 0.5f * 0.4f);
}

// Each question looks at the ancestors. The a3 paragraph sits in an absolute box too, but #v
// around that box avoids page breaks, so its context is not breakable.
TEST(LayoutServices, VisibilityAndContexts)
{
    auto Doc = StyledDocument("#h { visibility: hidden } #a { position: absolute } #f { position: fixed }"
                              "#r { position: running } #v { page-break-inside: avoid; position: relative }",
                              "<body><div id=h><p id=h1>x</p></div><p id=n>x</p>"
                              "<div id=a><p id=a1>x</p></div><div id=f><p id=f1>x</p></div>"
                              "<div id=r><p id=r1>x</p></div><div id=v><div id=a2 style='position:absolute'>"
                              "<p id=a3>x</p></div></div></body>");
    EXPECT_TRUE(InheritedVisibilityHidden(&ById(*Doc, "h1")));
    EXPECT_FALSE(InheritedVisibilityHidden(&ById(*Doc, "n")));
    EXPECT_TRUE(InBreakableAbsoluteContext(&ById(*Doc, "a1")));
    EXPECT_TRUE(InBreakableAbsoluteContext(&ById(*Doc, "f1")));
    EXPECT_FALSE(InBreakableAbsoluteContext(&ById(*Doc, "n")));
    EXPECT_FALSE(InBreakableAbsoluteContext(&ById(*Doc, "a3")));
    EXPECT_TRUE(InRunningContext(&ById(*Doc, "r1")));
    EXPECT_FALSE(InRunningContext(&ById(*Doc, "a1")));
}

TEST(LayoutServices, ImageInPlainFlow)
{
    auto Doc = StyledDocument("#cols { column-count: 2 } #clip { overflow: hidden } body { overflow: hidden }"
                              "#fl { float: left }",
                              "<body><div id=cols><img id=a></div><div id=clip><img id=b></div><p><img id=c></p>"
                              "<div id=fl><img id=d></div><img id=e style='float:right'>"
                              "<svg><img id=g></svg></body>");
    // Columns, clipping, a float around the image or on it, and an svg parent each take it out of
    // plain flow. Image c still counts although the body clips its overflow.
    for (const auto& [Id, Plain] :
         {std::pair{"a", false}, {"b", false}, {"c", true}, {"d", false}, {"e", false}, {"g", false}})
        EXPECT_EQ(ImageInPlainFlow(&ById(*Doc, Id)), Plain) << Id;
    EXPECT_FALSE(ImageInPlainFlow(nullptr));
}

// Both conditions are needed: a float and a non-empty attribute.
TEST(LayoutServices, FloatAtX)
{
    auto Doc = StyledDocument("#l { float: left } #r { float: right }",
                              "<body><p id=l float-atx=''>x</p><p id=r float-atx=12>x</p>"
                              "<p id=n float-atx=12>x</p></body>");
    EXPECT_FALSE(FloatAtX(&ById(*Doc, "l")));
    EXPECT_TRUE(FloatAtX(&ById(*Doc, "r")));
    EXPECT_FALSE(FloatAtX(&ById(*Doc, "n")));
}

TEST(LayoutServices, WidthQuestions)
{
    auto Doc = StyledDocument("#w { width: 100px } #m { max-width: 40px } #pct { width: 50%; max-width: 60px }"
                              "#v { writing-mode: vertical-rl; min-width: 30px; width: 90px }",
                              "<body><img id=w><img id=m><img id=n><div id=d>x</div><div id=pct>x</div>"
                              "<div id=v>x</div></body>");
    EXPECT_TRUE(ReplacedHasFixedWidth(&ById(*Doc, "w")));
    // A maximum width alone is enough for a replaced element.
    EXPECT_TRUE(ReplacedHasFixedWidth(&ById(*Doc, "m")));
    EXPECT_FALSE(ReplacedHasFixedWidth(&ById(*Doc, "n")));
    EXPECT_FALSE(ReplacedHasFixedWidth(&ById(*Doc, "d")));
    EXPECT_TRUE(ShrinkToFitCandidate(&ById(*Doc, "d")));
    EXPECT_FALSE(ShrinkToFitCandidate(&ById(*Doc, "w")));
    EXPECT_FALSE(ShrinkToFitCandidate(&ById(*Doc, "v")));
    // Half of 200 is 100, which max-width cuts to 60; half of 100 is 50 and stays below the limit.
    EXPECT_FLOAT_EQ(MinWidthForLine(&ById(*Doc, "pct"), 200), 60);
    EXPECT_FLOAT_EQ(MinWidthForLine(&ById(*Doc, "pct"), 100), 50);
    // For the vertical box the answer is its min-width of 30, not its width of 90.
    EXPECT_FLOAT_EQ(MinWidthForLine(&ById(*Doc, "v"), 100), 30);
    EXPECT_FLOAT_EQ(MinWidthForLine(&ById(*Doc, "d"), 100), 0);
    TMeasure Auto;
    EXPECT_FALSE(IsDefiniteMeasure(Auto));
    Auto.Parse(u"12px");
    EXPECT_TRUE(IsDefiniteMeasure(Auto));
}

TEST(LayoutServices, MarkHanging)
{
    THtLineBlock Block;
    Block.LogicalWidth = 12;
    MarkHanging(Block);
    EXPECT_FLOAT_EQ(Block.LogicalWidth, -12);
    EXPECT_TRUE(Block.HangMark);
    // The second call must find the mark and stop, since negating again would turn -12 back into
    // 12.
    MarkHanging(Block);
    EXPECT_FLOAT_EQ(Block.LogicalWidth, -12) << "a hanging block is left as it is";
    THtLineBlock Empty;
    MarkHanging(Empty);
    EXPECT_FALSE(Empty.HangMark);
}

TEST(LayoutServices, DecodeInlineSvg)
{
    QString Svg;
    // The encoded blank in front is dropped from the result, and an XML declaration is accepted as
    // a start as well as an svg tag.
    EXPECT_TRUE(DecodeInlineSvg("%20%3Csvg%20xmlns='x'%3E%3C/svg%3E", Svg));
    EXPECT_EQ(Svg, "<svg xmlns='x'></svg>");
    EXPECT_TRUE(DecodeInlineSvg("%3C?xml version='1.0'?%3E", Svg));
    EXPECT_FALSE(DecodeInlineSvg("<svg></svg>", Svg)) << "only percent-encoded text";
    EXPECT_FALSE(DecodeInlineSvg("%3Cdiv%3E", Svg));
    EXPECT_FALSE(DecodeInlineSvg(QString(60, u'a') + "%3Csvg", Svg)) << "the markup must start the text";
}

TEST(LayoutServices, DataUrlCacheKey)
{
    const QString Url =
        QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4");
    const QString Key = DataUrlCacheKey(Url);
    EXPECT_EQ(Key, DataUrlCacheKey(Url));
    EXPECT_TRUE(Key.startsWith("data:"));
    EXPECT_TRUE(Key.endsWith("-" + QString::number(Url.size())));
    // The prefix, 16 characters, a dash and the decimal length: 5 + 16 + 1 + 2 = 24 for this URL
    // of 78 characters.
    EXPECT_EQ(Key.size(), 5 + 16 + 1 + QString::number(Url.size()).size());
    std::set<QString> Keys;
    for (int Length = 0; Length < 64; ++Length)
        Keys.insert(DataUrlCacheKey(Url.left(Length)));
    // The replacement works in place, so it is done on a copy.
    Keys.insert(DataUrlCacheKey(QString(Url).replace(40, 1, u'Z')));
    EXPECT_EQ(Keys.size(), 65u);
}

TEST(LayoutServices, ChildAt)
{
    auto Doc = StyledDocument("", "<body><div id=d><p>a</p><p>b</p></div></body>");
    const TElement& D = ById(*Doc, "d");
    // Two paragraphs give the valid indexes 0 and 1; anything outside yields null instead of an
    // error.
    EXPECT_EQ(ChildAt(&D, 1), D.GetNode(1));
    EXPECT_EQ(ChildAt(&D, 2), nullptr);
    EXPECT_EQ(ChildAt(&D, -1), nullptr);
    EXPECT_EQ(ChildAt(nullptr, 0), nullptr);
}

TEST(LayoutServices, CommonParentAndJointMatrices)
{
    auto Doc = StyledDocument("#a::before { content: 'x' }",
                              "<body><div id=top><p id=a>x</p><div><p id=b>y</p></div></div></body>");
    TElement& A = ById(*Doc, "a");
    // The search begins at the parent, so an element compared with itself gives its parent and not
    // itself.
    EXPECT_EQ(A.CommonParentWith(&A), A.Parent());
    EXPECT_EQ(A.CommonParentWith(&ById(*Doc, "b")), &ById(*Doc, "top"));
    EXPECT_EQ(A.CommonParentWith(nullptr), nullptr);
    // The ::before rule is what makes the pseudo element exist here. The cast gives the list one
    // element type, so that the document itself can be checked along with its descendants.
    for (TElement* E : {&A, &ById(*Doc, "b"), A.Pseudo(psBefore), static_cast<TElement*>(Doc.get())})
        E->MJoint = std::make_unique<THtCustomMatrix>(2, 0, 0, 2);
    Doc->ClearJointMatrices();
    for (TElement* E : {&A, &ById(*Doc, "b"), A.Pseudo(psBefore), static_cast<TElement*>(Doc.get())})
        EXPECT_EQ(E->MJoint, nullptr);
}

}  // namespace
