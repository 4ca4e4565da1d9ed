/*
 * Checks how styled nodes work out box deltas, rectangles, containers, size flags and inherited
 * answers from short HTML snippets. Apart from the deep chain test, which links its nodes by hand,
 * the tests build a TBoxDoc, and its constructor runs the three preparation calls on the walked
 * nodes before a test looks elements up by id. Tests that need a width or a rectangle write
 * FInnerWidth or OuterRect themselves before they ask for a derived value. A test that changes a
 * flag feeding the deltas has to call CalcBoxDeltas again.
 */
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "css_test_document.h"

#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace {

class CssStyledNode : public ::testing::Test
{
protected:
    // Runs before each test, so the check keeps the start-up to one run per process.
    void SetUp() override
    {
        if (!HtUtilitiesStarted())
            InitHtUtilities();
    }
};

// A styled document whose boxes are prepared the way the layout starts:
// containers first, then the deltas and the size flags of every element.
struct TBoxDoc
{
    explicit TBoxDoc(const QString& Body)
        : Doc(QStringLiteral("<!DOCTYPE html><html><body>") + Body + QStringLiteral("</body></html>"))
    {
        // The order inside the callback matters to the tests: Container is filled in before the
        // deltas and size flags of the same node are computed.
        Walk([](TStyledHTMLNode& N) {
            N.FindContainer();
            N.CalcBoxDeltas();
            N.CalcSizeFlags(true);
        });
    }

    template <class TProc>
    void Walk(TProc Proc)
    {
        HtWalkSubtree<char>(
            &Doc.Root(),
            [&](THtNode* N, char*, char&) {
                // Nodes of other classes fail the cast and are passed over, and so are text nodes
                // that have a parent. Returning true for them as well keeps the walk going.
                if (auto* S = dynamic_cast<TStyledHTMLNode*>(N); S && (!S->IsText() || !S->Parent()))
                    Proc(*S);
                return true;
            },
            [](THtNode*, char&) {});
    }

    // Takes the bare id and adds the # itself. The id must be present in the body, because the
    // result is a reference and there is no way to hand back a missing element.
    TStyledHTMLNode& operator[](const char* Id) const
    {
        TStyledHTMLNode* N = Doc.Find(QStringLiteral("#") + QString::fromUtf8(Id));
        EXPECT_TRUE(N) << Id;
        return *N;
    }

    TCssTestDocument Doc;
};

}  // namespace

TEST_F(CssStyledNode, BoxDeltasAndRectangles)
{
    TBoxDoc D("<div id=a style=\"margin:1px 2px 3px 4px; padding:5px 6px 7px 8px; border:2px solid\"></div>");
    TStyledHTMLNode& A = D["a"];
    // The margin shorthand runs top, right, bottom, left, so 1 2 3 4 puts 4 on the left and 2 on
    // the right. Padding follows the same order.
    EXPECT_FLOAT_EQ(A.MarginLeft, 4);
    EXPECT_FLOAT_EQ(A.MarginRight, 2);
    EXPECT_FLOAT_EQ(A.PaddingTop, 5);
    EXPECT_FLOAT_EQ(A.PaddingRight(), 6);
    EXPECT_FLOAT_EQ(A.PaddingBottom, 7);
    EXPECT_FLOAT_EQ(A.PaddingLeft(), 8);
    EXPECT_FLOAT_EQ(A.BorderTop, 2);
    EXPECT_FLOAT_EQ(A.BorderLeft, 2);

    // The vertical margins are written by hand before CalcRects, so the rectangle sums below rest
    // on known values for all four sides.
    A.MarginTop = 1;
    A.MarginBottom = 3;
    A.OuterRect = {10, 20, 110, 80};
    A.CalcRects();
    // The outer width is 110 - 10 = 100. Margins take 4 + 2, paddings 8 + 6 and borders 2 + 2,
    // which leaves 76. The height goes from 60 to 40 in the same way.
    EXPECT_FLOAT_EQ(A.InnerWidth(), 100 - 6 - 14 - 4);
    EXPECT_FLOAT_EQ(A.InnerHeight(), 60 - 4 - 12 - 4);
    const TRectF Inner = A.InnerRect();
    // Each inner edge moves in by margin, border and padding: left 24, top 28, right 100, bottom
    // 68. The differences, 76 and 40, agree with InnerWidth and InnerHeight above.
    EXPECT_FLOAT_EQ(Inner.Left, 10 + 4 + 2 + 8);
    EXPECT_FLOAT_EQ(Inner.Top, 20 + 1 + 2 + 5);
    EXPECT_FLOAT_EQ(Inner.Right, 110 - 2 - 6 - 2);
    EXPECT_FLOAT_EQ(Inner.Bottom, 80 - 3 - 2 - 7);
    // BorderRect leaves out only the margin, 10 + 4 = 14, and PaddingRect also leaves out the
    // border, 14 + 2 = 16.
    EXPECT_FLOAT_EQ(A.BorderRect().Left, 14);
    EXPECT_FLOAT_EQ(A.PaddingRect().Left, 16);
    // LeftDelta adds up one side, 4 + 2 + 8 = 14. OuterDeltaX holds margins and borders of both
    // sides, 6 + 4 = 10, while InnerDeltaY holds the paddings alone, 5 + 7 = 12.
    EXPECT_FLOAT_EQ(A.LeftDelta(), 14);
    EXPECT_FLOAT_EQ(A.OuterDeltaX(), 10);
    EXPECT_FLOAT_EQ(A.InnerDeltaY(), 12);
    A.OffsetRects(5, -5);
    EXPECT_FLOAT_EQ(A.OuterRect.Left, 15);
    EXPECT_FLOAT_EQ(A.OuterRect.Bottom, 75);
}

// In a right-to-left box the padding getters answer with the opposite side, so the declared left
// padding of 8 comes back from PaddingRight. RTLInc moves against the x axis there: 10 - 3 = 7.
TEST_F(CssStyledNode, RightToLeftSwapsHorizontalPaddings)
{
    TBoxDoc D("<div id=a style=\"direction:rtl; padding-left:8px; padding-right:6px\"></div>");
    TStyledHTMLNode& A = D["a"];
    EXPECT_FLOAT_EQ(A.PaddingLeft(), 6);
    EXPECT_FLOAT_EQ(A.PaddingRight(), 8);
    float X = 10;
    A.RTLInc(X, 3);
    EXPECT_FLOAT_EQ(X, 7);
}

TEST_F(CssStyledNode, VerticalWritingSwapsSides)
{
    TBoxDoc D("<div id=a style=\"padding:1px 2px 3px 4px; border-style:solid; border-width:1px 2px 3px 5px\"></div>");
    TStyledHTMLNode& A = D["a"];
    // The flag is set after the constructor has already computed the deltas, so they must be
    // computed again to see it. Top then takes the declared left value, left the top, bottom the
    // right and right the bottom.
    A.Flags.Include(efVertical);
    A.CalcBoxDeltas();
    EXPECT_FLOAT_EQ(A.PaddingTop, 4);
    EXPECT_FLOAT_EQ(A.PaddingBottom, 2);
    EXPECT_FLOAT_EQ(A.PaddingLeft(), 1);
    EXPECT_FLOAT_EQ(A.PaddingRight(), 3);
    EXPECT_FLOAT_EQ(A.BorderTop, 5);
    EXPECT_FLOAT_EQ(A.BorderLeft, 1);
    EXPECT_FLOAT_EQ(A.BorderBottom, 2);
    EXPECT_FLOAT_EQ(A.BorderRight, 3);
}

// Node b climbs past the inline span s to the div. The floated span f does count as a container,
// so i stops there. The root is its own container, which gives code that climbs containers a fixed
// end.
TEST_F(CssStyledNode, ContainerSkipsInlineAncestors)
{
    TBoxDoc D("<div id=d><span id=s><b id=b></b></span><span id=f style=\"float:left\"><i id=i></i></span></div>");
    EXPECT_EQ(D["b"].Container, &D["d"]);
    EXPECT_EQ(D["i"].Container, &D["f"]);
    EXPECT_EQ(D.Doc.Root().Container, &D.Doc.Root());
    EXPECT_EQ(D["b"].GetRootElement()->Tag(), u"html");
    EXPECT_EQ(D["b"].NearestBlockParent(), &D["d"]);
}

// One row of the predicate table: a style and the answers expected for it. InFlow has no column,
// since it is tested as the opposite of OutOfFlow.
struct TPredicateCase
{
    const char* Style;
    bool Block;
    bool BlockContainer;
    bool AbsoluteContainer;
    bool OutOfFlow;
};

class CssStyledNodePredicates : public CssStyledNode, public ::testing::WithParamInterface<TPredicateCase>
{};

TEST_P(CssStyledNodePredicates, BlockAndContainerPredicates)
{
    const TPredicateCase& C = GetParam();
    // The style goes on a span, inline by default, so a true answer comes from the row's own
    // declaration and not from the tag.
    TBoxDoc D(QStringLiteral("<div><span id=a style=\"") + QString::fromUtf8(C.Style)
              + QStringLiteral("\"></span></div>"));
    TStyledHTMLNode& A = D["a"];
    EXPECT_EQ(A.IsBlock(), C.Block);
    EXPECT_EQ(A.IsBlockContainer(), C.BlockContainer);
    EXPECT_EQ(A.IsAbsoluteContainer(), C.AbsoluteContainer);
    EXPECT_EQ(A.OutofFlow(), C.OutOfFlow);
    EXPECT_EQ(A.InFlow(), !C.OutOfFlow);
}

// Being a block and being a block container are separate: display:block alone gives only the
// first, inline-block only the second, and overflow:hidden adds the second to a block. A transform
// makes an absolute container without taking the element out of the flow.
INSTANTIATE_TEST_SUITE_P(CssStyledNode, CssStyledNodePredicates,
                         ::testing::Values(TPredicateCase{"", false, false, false, false},
                                           TPredicateCase{"display:block", true, false, false, false},
                                           TPredicateCase{"display:inline-block", false, true, false, false},
                                           TPredicateCase{"display:block; overflow:hidden", true, true, false, false},
                                           TPredicateCase{"float:left", false, true, true, true},
                                           TPredicateCase{"position:relative", false, false, true, false},
                                           TPredicateCase{"position:absolute", false, true, true, true},
                                           TPredicateCase{"transform:rotate(10deg)", false, false, true, false}));

// The answers for p come from the fixed div f, two levels up, because the plain div a between them
// is neither positioned nor a block container.
TEST_F(CssStyledNode, PositionedContexts)
{
    TBoxDoc D("<div id=f style=\"position:fixed\"><div id=a><p id=p></p></div></div><div id=r "
              "style=\"position:relative\"><b id=b></b></div>");
    EXPECT_TRUE(D["p"].InFixedContext());
    EXPECT_TRUE(D["p"].InAbsoluteContext());
    EXPECT_FALSE(D["b"].InFixedContext());
    EXPECT_EQ(D["p"].PositionedAncestor(), &D["f"]);
    EXPECT_EQ(D["b"].PositionedAncestor(), &D["r"]);
    EXPECT_EQ(D["p"].BlockContainer(), &D["f"]);
}

// Definite and fixed are different flags. The percentage min-width of mm and the width of abs,
// given by its left and right offsets, are definite but not fixed. The inline-block has no
// definite width, yet its outer delta is fixed.
TEST_F(CssStyledNode, SizeFlags)
{
    TBoxDoc D("<div id=fill><p id=w style=\"width:50px\"></p><p id=pc style=\"width:50%\"></p>"
              "<span id=ib style=\"display:inline-block\"></span>"
              "<div id=mm style=\"min-width:20%; max-width:20%\"></div>"
              "<div id=abs style=\"position:absolute; left:0; right:0\"></div><span id=in></span></div>");
    auto Has = [&](const char* Id, TCSSSizeFlag F) { return D[Id].SizeFlags.Has(F); };
    EXPECT_TRUE(D.Doc.Root().SizeFlags.Has(sfFixedWidth));
    EXPECT_TRUE(Has("fill", sfFixedWidth));
    EXPECT_TRUE(Has("w", sfFixedWidth));
    EXPECT_TRUE(Has("pc", sfDefiniteWidth));
    EXPECT_TRUE(Has("in", sfFixedWidth));
    EXPECT_TRUE(Has("in", sfFixedOuterDelta));
    EXPECT_FALSE(Has("ib", sfDefiniteWidth));
    EXPECT_TRUE(Has("ib", sfFixedOuterDelta));
    EXPECT_TRUE(Has("mm", sfDefiniteMinWidth));
    EXPECT_FALSE(Has("mm", sfFixedMinWidth));
    EXPECT_TRUE(Has("abs", sfDefiniteWidth));
    EXPECT_FALSE(Has("abs", sfFixedWidth));

    // The request marks ib itself and climbs to the div around it, but it does not reach body.
    D["ib"].GrowtoContainer();
    EXPECT_TRUE(Has("ib", sfGrowToContainer));
    EXPECT_TRUE(Has("fill", sfGrowToContainer));
    EXPECT_FALSE(D.Doc.Find(QStringLiteral("body"))->SizeFlags.Has(sfGrowToContainer));
}

// A missing maximum reads as CSSNoMaxSize and a missing minimum as 0. For the table the declared
// width of 300 wins over the smaller min-width of 100.
TEST_F(CssStyledNode, MinimumAndMaximumSizes)
{
    TBoxDoc D("<div id=a style=\"max-width:120px; min-height:7px\"></div><div id=b></div>"
              "<table id=t style=\"width:300px; min-width:100px\"></table>");
    EXPECT_FLOAT_EQ(D["a"].MaxWidth(), 120);
    EXPECT_FLOAT_EQ(D["a"].MinHeight(), 7);
    EXPECT_FLOAT_EQ(D["b"].MaxWidth(), CSSNoMaxSize);
    EXPECT_FLOAT_EQ(D["b"].MaxHeight(), CSSNoMaxSize);
    EXPECT_FLOAT_EQ(D["b"].MinWidth(), 0);
    EXPECT_FLOAT_EQ(D["t"].MinWidth(), 300);
}

TEST_F(CssStyledNode, ColumnBoxIsThePercentageBase)
{
    TBoxDoc D("<div id=c style=\"column-count:2; column-gap:10px\"><p id=p></p>"
              "<p id=a style=\"position:absolute\"></p></div>");
    TStyledHTMLNode& C = D["c"];
    // Two columns with one gap of 10 in a width of 210 leave (210 - 10) / 2 = 100 for each column,
    // which is the base for p. The absolutely positioned child skips the columns and gets the very
    // pointer of the full inner width.
    C.FInnerWidth = 210;
    EXPECT_EQ(C.ColumnCount(), 2);
    const float* Base = D["p"].ContainerWidthRef();
    ASSERT_TRUE(Base);
    EXPECT_FLOAT_EQ(*Base, 100);
    EXPECT_EQ(D["a"].ContainerWidthRef(), C.InnerWidthRef());
}

TEST_F(CssStyledNode, ColumnCountFromColumnWidth)
{
    TBoxDoc D("<div id=c style=\"column-width:100px; column-gap:10px\"></div><div id=n "
              "style=\"column-width:500px\"></div>");
    D["c"].FInnerWidth = 340;
    // Three columns of 100 and two gaps of 10 need 320, which fits in 340, while a fourth would
    // need 430. A column wider than its box still counts as one.
    EXPECT_EQ(D["c"].ColumnCount(), 3);
    D["n"].FInnerWidth = 100;
    EXPECT_EQ(D["n"].ColumnCount(), 1);
}

// The top border of b stops its top margin from collapsing, and its auto bottom margin is reported
// as auto. The float collapses no top margin, and MarginNotAuto is false for it although no margin
// is declared.
TEST_F(CssStyledNode, MarginPredicates)
{
    TBoxDoc D("<div id=a></div><div id=b style=\"border-top:1px solid; margin-bottom:auto\"></div>"
              "<div id=f style=\"float:left\"></div>");
    EXPECT_TRUE(D["a"].MarginCollapsible(bsTop));
    EXPECT_TRUE(D["a"].MarginCollapsible(bsBottom));
    EXPECT_FALSE(D["b"].MarginCollapsible(bsTop));
    EXPECT_FALSE(D["b"].MarginNotAuto(bsBottom));
    EXPECT_TRUE(D["b"].MarginNotAuto(bsTop));
    EXPECT_TRUE(D["b"].MarginNotAuto(7));
    EXPECT_FALSE(D["f"].MarginCollapsible(bsTop));
    EXPECT_FALSE(D["f"].MarginNotAuto(bsTop));
}

// Both lookups climb until an ancestor supplies a value. With no lang on the way up the answer is
// en, and with no background it is 0, which is fully transparent.
TEST_F(CssStyledNode, LangAndBackgroundClimb)
{
    TBoxDoc D("<div id=d lang=fr style=\"background-color:#00ff00\"><span id=s><b id=b></b></span></div>"
              "<div id=e><p id=p></p></div>");
    EXPECT_EQ(D["b"].Lang(), u"fr");
    EXPECT_EQ(D["p"].Lang(), u"en");
    EXPECT_EQ(D["b"].BackgroundColor(), 0xFF00FF00u);
    EXPECT_EQ(D["p"].BackgroundColor(), 0u);
}

TEST_F(CssStyledNode, SameLineNeedsOverlappingLines)
{
    TBoxDoc D("<div id=d><span id=a></span><span id=b></span></div><div id=e><span id=c></span></div>");
    EXPECT_TRUE(D["a"].SameLine(D["b"]));
    EXPECT_FALSE(D["a"].SameLine(D["c"]));
}

TEST_F(CssStyledNode, SetFlagUpAndDown)
{
    TBoxDoc D("<div id=a><div id=b><p id=c><i id=d></i></p></div></div>");
    // The last argument ends the climb and is left out of it: b gets the flag, a does not.
    // Descendants such as d get it too.
    D["c"].SetFlag(efHasFloatElements, true, true, true, &D["a"]);
    EXPECT_TRUE(D["b"].Flags.Has(efHasFloatElements));
    EXPECT_TRUE(D["d"].Flags.Has(efHasFloatElements));
    EXPECT_FALSE(D["a"].Flags.Has(efHasFloatElements));
}

TEST_F(CssStyledNode, ListItemPrefixes)
{
    TBoxDoc D("<ol id=o start=5><li>a</li><li>b</li><li id=c>c</li></ol>"
              "<ol id=r start=5 style=\"list-style-type:upper-roman\"><li>a</li><li>b</li><li id=rc>c</li></ol>"
              "<ul><li id=u>x</li></ul>");
    // Numbering begins at start, so the third item of a list starting at 5 is 7, or VII in upper
    // roman. The prefix follows a line break.
    EXPECT_TRUE(D["c"].GetInnerText().startsWith(u"\r\n7. ")) << D["c"].GetInnerText().toStdString();
    EXPECT_TRUE(D["rc"].GetInnerText().startsWith(u"\r\nVII. "));
    EXPECT_TRUE(D["u"].GetInnerText().startsWith(u"\r\n* "));
}

// With 10000 nested elements, a climb that used a stack frame per level could exhaust the stack,
// so these lookups have to be loops.
TEST_F(CssStyledNode, DeepChainsDoNotRecurse)
{
    constexpr int Depth = 10000;
    TStyledHTMLNode Root(QStringLiteral("html"));
    TStyledHTMLNode* N = &Root;
    // Must be set before the loop, since each child finds its container from parents that are
    // already linked.
    Root.Container = &Root;
    Root.CreateStyle();
    for (int i = 0; i < Depth; ++i) {
        auto* Child = static_cast<TStyledHTMLNode*>(N->AddChild(TStyledHTMLNode::StaticClass()));
        Child->SetTag(QStringLiteral("div"));
        Child->CreateStyle();
        Child->BaseStyle()->FDisplay = dsBlock;
        Child->FindContainer();
        N = Child;
    }
    EXPECT_FALSE(N->RelativeWidth());
    EXPECT_TRUE(N->RelativeHeight());
    EXPECT_FALSE(N->InFixedContext());
    EXPECT_EQ(N->PositionedAncestor(), &Root);
    EXPECT_EQ(N->GetRootElement(), &Root);
    EXPECT_EQ(N->Lang(), u"en");
}

// Width and height follow different rules: the 50% wide block is not relative but the inline-block
// without a width is, whereas a height of 50% is relative and one of 20px is not.
TEST_F(CssStyledNode, RelativeSizes)
{
    TBoxDoc D("<div id=a style=\"width:50%; height:20px\"><span id=ib style=\"display:inline-block\"></span></div>"
              "<div id=h style=\"height:50%\"></div>");
    EXPECT_FALSE(D["a"].RelativeWidth());
    EXPECT_TRUE(D["ib"].RelativeWidth());
    EXPECT_FALSE(D["a"].RelativeHeight());
    EXPECT_TRUE(D["h"].RelativeHeight());
    EXPECT_EQ(D["a"].StyleHeight(), 20);
}

TEST_F(CssStyledNode, HiddenAndScriptNodesHaveNoInnerText)
{
    TBoxDoc D("<div id=n style=\"display:none\">gone</div><div id=v>kept</div><script id=s>x()</script>");
    EXPECT_TRUE(D["n"].GetInnerText().isEmpty());
    EXPECT_TRUE(D["s"].GetInnerText().isEmpty());
    EXPECT_TRUE(D["v"].GetInnerText().contains(u"kept"));
}

TEST_F(CssStyledNode, RootFontSizeIsTheRootElementsComputedSize)
{
    TBoxDoc D("<p id=p></p>");
    D.Doc.Find(QStringLiteral("html"))->BaseStyle()->SetIntFontSize(20);
    const TMeasure* Root = D["p"].RootFontSize();
    ASSERT_TRUE(Root);
    // GetValue is called on a local copy, so the measure in the root's style stays as it was.
    TMeasure Copy = *Root;
    EXPECT_FLOAT_EQ(Copy.GetValue(), 20);
}
