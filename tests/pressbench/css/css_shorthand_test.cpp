/*
 * Feeds CSS declarations through the two-step compile, CompileValue and then
 * TCSSSection::CompileValueInto, and checks which longhands come out. Most cases run through
 * CheckExpansions, which compares the "name=tokens" list returned by Expand, so the order of the
 * longhands counts as much as their values. Tests that look at measures, colours, flags or a
 * rule's calc count call the two steps themselves, because the text form does not show those.
 * Passing a section or nullptr changes the result for var() and for where a calc is kept, so some
 * tests cover one with the other as contrast.
 */
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_shorthand.h"

#include "css_declaration_text.h"

#include <gtest/gtest.h>

#include <QStringList>

using csstest::DeclarationFromText;
using csstest::Expand;

namespace {

class CssShorthand : public ::testing::Test
{
protected:
    // Static, so it runs once before the first test of the suite. The names in the declarations
    // are looked up in the registered properties, so nothing could be expanded before this.
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

// An empty Expected states that the declaration is dropped and adds nothing to the output.
struct TExpansionCase
{
    const char16_t* Text;
    QStringList Expected;  // "name=tokens" in output order
};

void CheckExpansions(std::initializer_list<TExpansionCase> Cases)
{
    for (const TExpansionCase& C : Cases) {
        // The trace puts the declaration's text into the failure message; without it a mismatch in
        // a long table would show just the two lists. EXPECT_EQ lets the loop go on to the
        // remaining cases after a failure.
        SCOPED_TRACE(QString::fromUtf16(C.Text).toStdString());
        EXPECT_EQ(Expand(QString::fromUtf16(C.Text)), C.Expected);
    }
}

// Missing sides are copied from the opposite side: left takes right, bottom takes top, and right
// takes top when there is a single value. With 1px 2px 3px, left has no value of its own and
// becomes 2px.
TEST_F(CssShorthand, FourSidesFromOneToFourValues)
{
    // For border-radius the four places are corners, running clockwise from the top left, but they
    // fill by the same rule, so one table serves both kinds.
    const struct
    {
        const char16_t* Property;
        QStringList Longhands;  // top, right, bottom, left
    } Shorthands[] = {
        {u"margin", {u"margin-top"_qs, u"margin-right"_qs, u"margin-bottom"_qs, u"margin-left"_qs}},
        {u"padding", {u"padding-top"_qs, u"padding-right"_qs, u"padding-bottom"_qs, u"padding-left"_qs}},
        {u"border-width",
         {u"border-top-width"_qs, u"border-right-width"_qs, u"border-bottom-width"_qs, u"border-left-width"_qs}},
        {u"border-radius",
         {u"border-top-left-radius"_qs, u"border-top-right-radius"_qs, u"border-bottom-right-radius"_qs,
          u"border-bottom-left-radius"_qs}},
        {u"inset", {u"top"_qs, u"right"_qs, u"bottom"_qs, u"left"_qs}},
    };
    for (const auto& S : Shorthands) {
        const QString Name = QString::fromUtf16(S.Property);
        SCOPED_TRACE(Name.toStdString());
        const QStringList& L = S.Longhands;
        EXPECT_EQ(Expand(Name + u": 1px 2px 3px"_qs),
                  (QStringList{L[0] + u"=1px"_qs, L[1] + u"=2px"_qs, L[2] + u"=3px"_qs, L[3] + u"=2px"_qs}));
        EXPECT_EQ(Expand(Name + u": 1px"_qs),
                  (QStringList{L[0] + u"=1px"_qs, L[1] + u"=1px"_qs, L[2] + u"=1px"_qs, L[3] + u"=1px"_qs}));
        EXPECT_EQ(Expand(Name + u": 1px 2px"_qs),
                  (QStringList{L[0] + u"=1px"_qs, L[1] + u"=2px"_qs, L[2] + u"=1px"_qs, L[3] + u"=2px"_qs}));
        // A fifth value is ignored and the first four still apply. The margin-block case in
        // LogicalPairs differs: there a surplus value drops the declaration.
        EXPECT_EQ(Expand(Name + u": 1px 2px 3px 4px 5px"_qs),
                  (QStringList{L[0] + u"=1px"_qs, L[1] + u"=2px"_qs, L[2] + u"=3px"_qs, L[3] + u"=4px"_qs}));
    }
    // Tokens print without the hash, so #00f is expected as 00f. In the last case wavy would go to
    // right and, by copying, to left, which leaves top and bottom.
    CheckExpansions({
        {u"border-style: solid none dotted",
         {u"border-top-style=solid"_qs, u"border-right-style=none"_qs, u"border-bottom-style=dotted"_qs,
          u"border-left-style=none"_qs}},
        {u"border-color: red #00f green",
         {u"border-top-color=red"_qs, u"border-right-color=00f"_qs, u"border-bottom-color=green"_qs,
          u"border-left-color=00f"_qs}},
        // an invalid side is dropped alone
        {u"border-style: solid wavy", {u"border-top-style=solid"_qs, u"border-bottom-style=solid"_qs}},
    });
}

TEST_F(CssShorthand, FunctionGroups)
{
    // The margin value splits into four groups, "calc ( min ( 1px , 2px )", "+", "3px" and ")",
    // which land on top, right, bottom and left in turn. For inset the nested call stays whole, so
    // there is one group and it fills the four sides.
    CheckExpansions({
        // margin's group ends at the first ")", so the rest forms more groups
        {u"margin: calc(min(1px, 2px) + 3px)",
         {u"margin-top=calc ( min ( 1px , 2px )"_qs, u"margin-right=+"_qs, u"margin-bottom=3px"_qs,
          u"margin-left=)"_qs}},
        {u"inset: calc(min(1px, 2px) + 3px)",
         {u"top=calc ( min ( 1px , 2px ) + 3px )"_qs, u"right=calc ( min ( 1px , 2px ) + 3px )"_qs,
          u"bottom=calc ( min ( 1px , 2px ) + 3px )"_qs, u"left=calc ( min ( 1px , 2px ) + 3px )"_qs}},
    });
}

// The first value goes to the start side and the second to the end side; a single value serves
// both. A third value drops margin-block but is ignored by inset-block. An ordinary border value
// stays whole for a side, as in "border-block-start=1px solid", while inherit is spread down to
// width, style and colour.
TEST_F(CssShorthand, LogicalPairs)
{
    CheckExpansions({
        {u"margin-block: 1px 2px 3px", {}},
        {u"margin-block: 1px 2px", {u"margin-block-start=1px"_qs, u"margin-block-end=2px"_qs}},
        {u"padding-inline: 4px", {u"padding-inline-start=4px"_qs, u"padding-inline-end=4px"_qs}},
        {u"inset-block: 1px 2px 3px", {u"inset-block-start=1px"_qs, u"inset-block-end=2px"_qs}},
        {u"border-block-style: solid dashed",
         {u"border-block-start-style=solid"_qs, u"border-block-end-style=dashed"_qs}},
        {u"border-block: 1px solid", {u"border-block-start=1px solid"_qs, u"border-block-end=1px solid"_qs}},
        {u"border-inline: inherit",
         {u"border-inline-start-width=inherit"_qs, u"border-inline-start-style=inherit"_qs,
          u"border-inline-start-color=inherit"_qs, u"border-inline-end-width=inherit"_qs,
          u"border-inline-end-style=inherit"_qs, u"border-inline-end-color=inherit"_qs}},
        {u"border-top: inherit",
         {u"border-top-width=inherit"_qs, u"border-top-style=inherit"_qs, u"border-top-color=inherit"_qs}},
        {u"border-top: 1px solid red", {u"border-top=1px solid red"_qs}},
    });
}

TEST_F(CssShorthand, GapIsAPairOfNonNegativeLengths)
{
    // The first value is the row gap and the second the column gap. A negative length is invalid
    // here, also when row-gap or column-gap is written directly, and a third value drops the
    // declaration. Compare border-style above, where the valid sides survive an invalid one.
    CheckExpansions({
        {u"gap: 5px", {u"row-gap=5px"_qs, u"column-gap=5px"_qs}},
        {u"gap: normal 12%", {u"row-gap=normal"_qs, u"column-gap=12%"_qs}},
        {u"gap: calc(1px + 2%) 3px", {u"row-gap=calc ( 1px + 2% )"_qs, u"column-gap=3px"_qs}},
        {u"gap: 1px 2px 3px", {}},
        // one invalid value drops both
        {u"gap: 4px -3px", {}},
        {u"gap: -5px", {}},
        {u"row-gap: -1px", {}},
        {u"column-gap: -2em", {}},
        {u"row-gap: 0", {u"row-gap=0"_qs}},
    });
}

TEST_F(CssShorthand, BorderRadiusSlash)
{
    // The lists before and after the slash are filled to four corners separately and then paired
    // corner by corner. With 1px 2px 3px / 4px 5px 6px 7px the first list lacks a fourth value and
    // copies 2px, so the bottom left corner becomes 2px / 7px.
    CheckExpansions({
        {u"border-radius: 10px 20px / 5px",
         {u"border-top-left-radius=10px / 5px"_qs, u"border-top-right-radius=20px / 5px"_qs,
          u"border-bottom-right-radius=10px / 5px"_qs, u"border-bottom-left-radius=20px / 5px"_qs}},
        {u"border-radius: 1px 2px 3px / 4px 5px 6px 7px",
         {u"border-top-left-radius=1px / 4px"_qs, u"border-top-right-radius=2px / 5px"_qs,
          u"border-bottom-right-radius=3px / 6px"_qs, u"border-bottom-left-radius=2px / 7px"_qs}},
        // three tokens around a delimiter stay as written
        {u"border-radius: 1px + 2px", {u"border-radius=1px + 2px"_qs}},
    });
}

TEST_F(CssShorthand, TwoLonghands)
{
    // An offset from the far edge is turned into a distance from the near one: right 10px becomes
    // calc ( 100% - 10px ). A lone vertical keyword gets center for x, and top left is put into x,
    // y order whichever way it was written. Of a comma separated list the first position is used.
    CheckExpansions({
        {u"overflow: hidden", {u"overflow-x=hidden"_qs, u"overflow-y=hidden"_qs}},
        {u"overflow: hidden scroll", {u"overflow-x=hidden"_qs, u"overflow-y=scroll"_qs}},
        {u"background-position: right 10px bottom 20px",
         {u"background-position-x=calc ( 100% - 10px )"_qs, u"background-position-y=calc ( 100% - 20px )"_qs}},
        {u"background-position: top 10px", {u"background-position-x=top"_qs, u"background-position-y=10px"_qs}},
        {u"background-position: top", {u"background-position-x=center"_qs, u"background-position-y=top"_qs}},
        {u"background-position: top left", {u"background-position-x=left"_qs, u"background-position-y=top"_qs}},
        {u"background-position: 10% 20%, 0 0", {u"background-position-x=10%"_qs, u"background-position-y=20%"_qs}},
    });
}

// An offset from the left edge is already a distance from the origin, so 5px stays a plain
// measure. The bottom offset needs the height and becomes a calc, which can be worked out once a
// base is known.
TEST_F(CssShorthand, PositionSplitMakesACalcMeasure)
{
    TCSSValue V = DeclarationFromText(u"background-position: left 5px bottom 10px"_qs);
    ASSERT_TRUE(CompileValue(V, nullptr));
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, nullptr);
    ASSERT_EQ(Output.size(), 2u);
    EXPECT_FLOAT_EQ(Output[0].Measure.FValue, 5);
    // This copies the measure but not the tokens it points to. Output must stay alive and
    // unchanged while Y is in use, since without a section Calc refers to the tokens of the output
    // value itself.
    TMeasure Y = Output[1].Measure;
    ASSERT_EQ(Y.Calc, &Output[1].Tokens);
    const float Base = 200;
    // Parent supplies the length that percentages refer to, by pointer, so Base has to outlive the
    // call below. The result is 100% of 200 less 10, which is 190.
    Y.Parent = &Base;
    EXPECT_FLOAT_EQ(Y.GetValue(), 190);
}

// The first value goes to top and bottom and the second to right and left, so two of the four
// longhands carry the calc.
TEST_F(CssShorthand, LonghandsKeepTheirCalcInTheRule)
{
    TCSSSection Section;
    TCSSValue V = DeclarationFromText(u"margin: calc(1px + 2px) 4px"_qs);
    ASSERT_TRUE(CompileValue(V, &Section));
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, &Section);
    ASSERT_EQ(Output.size(), 4u);
    // the declaration itself and the top and bottom longhands
    EXPECT_EQ(Section.CalcValueCount(), 3);
    ASSERT_NE(Output[0].Measure.Calc, nullptr);
    // With a section the measure points to a calc kept apart from the longhand's own tokens, the
    // opposite of the nullptr case in PositionSplitMakesACalcMeasure.
    EXPECT_NE(Output[0].Measure.Calc, &Output[0].Tokens);
    EXPECT_EQ(Output[0].Section, &Section);
    // Index 2 is the bottom margin, whose calc was copied from the top. It has no percentage, so
    // 1px + 2px gives 3 without a Parent being set.
    EXPECT_FLOAT_EQ(Output[2].Measure.GetValue(), 3);
}

// Longhands come out in the order in which the walk meets them, and a style or weight that was not
// given is added at the end as normal. A missing size or line height is not filled in.
TEST_F(CssShorthand, FontWalks)
{
    // A bare 700 before a size is the weight, whereas a bare 12 is the size. A repeated italic
    // becomes part of the family name if no size follows, as in "italic serif", but is swallowed
    // if one does. Large is written in lower case and the quotes around the family are gone from
    // the token text.
    CheckExpansions({
        {u"font: bold 12px/1.5 Arial, sans-serif",
         {u"font-weight=bold"_qs, u"font-size=12px"_qs, u"line-height=1.5"_qs, u"font-family=Arial , sans-serif"_qs,
          u"font-style=normal"_qs}},
        {u"font: 700 12px serif",
         {u"font-weight=700"_qs, u"font-size=12px"_qs, u"font-family=serif"_qs, u"font-style=normal"_qs}},
        {u"font: 12 serif",
         {u"font-size=12"_qs, u"font-family=serif"_qs, u"font-style=normal"_qs, u"font-weight=normal"_qs}},
        {u"font: italic italic serif",
         {u"font-style=italic"_qs, u"font-family=italic serif"_qs, u"font-weight=normal"_qs}},
        {u"font: italic italic 12px serif",
         {u"font-style=italic"_qs, u"font-size=12px"_qs, u"font-family=serif"_qs, u"font-weight=normal"_qs}},
        {u"font: Large/calc(1px + 2px) \"Times New Roman\"",
         {u"font-size=large"_qs, u"line-height=calc ( 1px + 2px )"_qs, u"font-family=Times New Roman"_qs,
          u"font-style=normal"_qs, u"font-weight=normal"_qs}},
        {u"font: inherit",
         {u"font-style=inherit"_qs, u"font-weight=inherit"_qs, u"font-size=inherit"_qs, u"line-height=inherit"_qs,
          u"font-family=inherit"_qs}},
        {u"font: serif", {u"font-family=serif"_qs, u"font-style=normal"_qs, u"font-weight=normal"_qs}},
    });
}

// The border parts come out unevenly: width and colour as one declaration for the four sides,
// style as one per side. Parts that were not written are left out of the result rather than reset.
TEST_F(CssShorthand, BorderAndOutline)
{
    // A colour from rgb() shrinks to a single token that prints as "rgb", with the value held in
    // the token, while hsl() keeps its arguments. A width without a unit is accepted when it is 0,
    // so the 2 in "2 red" is skipped. An inherit after other parts is ignored.
    CheckExpansions({
        {u"border: 1px solid red",
         {u"border-width=1px"_qs, u"border-top-style=solid"_qs, u"border-right-style=solid"_qs,
          u"border-bottom-style=solid"_qs, u"border-left-style=solid"_qs, u"border-color=red"_qs}},
        {u"border: thick rgb(1, 2, 3)", {u"border-width=thick"_qs, u"border-color=rgb"_qs}},
        {u"border: hsl(0 0% 0%)", {u"border-color=hsl ( 0 0% 0% )"_qs}},
        {u"outline: 2 red", {u"outline-color=red"_qs}},
        {u"outline: 0", {u"outline-width=0"_qs}},
        {u"outline: thin dotted #fff inherit",
         {u"outline-width=thin"_qs, u"outline-style=dotted"_qs, u"outline-color=fff"_qs}},
        {u"outline: calc(1px + 1px) rgb(1 2 3)", {u"outline-width=calc ( 1px + 1px )"_qs, u"outline-color=rgb"_qs}},
    });
    const QStringList Inherit = Expand(u"border: inherit"_qs);
    // Four sides with width, style and colour each make 12. The size is asserted because first()
    // and last() need a list that is not empty.
    ASSERT_EQ(Inherit.size(), 12);
    EXPECT_EQ(Inherit.first(), u"border-top-width=inherit");
    EXPECT_EQ(Inherit.last(), u"border-left-color=inherit");
}

// The printed form "border-color=rgb" would hide a wrong colour, so this reads the token itself.
TEST_F(CssShorthand, BorderColourFunctionIsCachedInItsToken)
{
    TCSSValue V = DeclarationFromText(u"border: 1px rgb(0, 128, 0)"_qs);
    ASSERT_TRUE(CompileValue(V, nullptr));
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, nullptr);
    ASSERT_EQ(Output.size(), 2u);
    EXPECT_EQ(Output[1].Name, u"border-color");
    // The top byte is full opacity and the rest red, green and blue; 128 is 0x80, which gives
    // 0xFF008000.
    EXPECT_EQ(Output[1].Tokens[0].Color, 0xFF008000u);
}

// Two line keywords produce two declarations of the same name, whereas of the two colours just the
// later one is kept. For container the words before the slash form one name list, and a missing
// type becomes normal. An invalid type such as 1px is dropped without losing the name.
TEST_F(CssShorthand, TextDecorationAndContainer)
{
    CheckExpansions({
        {u"text-decoration: underline overline red wavy #f00",
         {u"text-decoration-line=underline"_qs, u"text-decoration-line=overline"_qs, u"text-decoration-style=wavy"_qs,
          u"text-decoration-color=f00"_qs}},
        {u"container: a b / size", {u"container-name=a b"_qs, u"container-type=size"_qs}},
        {u"container: a", {u"container-name=a"_qs, u"container-type=normal"_qs}},
        {u"container: a / 1px", {u"container-name=a"_qs}},
    });
    // A lone inherit does not spread here but stays one declaration. It is marked twice, by the
    // colour mark in its token and by IsInherit, and neither would show in the text form.
    TCSSValue V = DeclarationFromText(u"text-decoration: inherit"_qs);
    ASSERT_TRUE(CompileValue(V, nullptr));
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, nullptr);
    ASSERT_EQ(Output.size(), 1u);
    EXPECT_EQ(Output[0].Tokens[0].Color, CSSInheritMark);
    EXPECT_TRUE(Output[0].IsInherit);
}

TEST_F(CssShorthand, Flex)
{
    // The keywords stand for fixed triples and match in any letter case. A lone number is the grow
    // factor with shrink 1 and basis 0%, so 2 gives 2, 1, 0%. The basis may also come first, as in
    // 10px 2. The last five cases are dropped whole: a third number may be a basis if it is 0 but
    // not if it is 3, and negative numbers, times, a second length and surplus values are refused.
    CheckExpansions({
        {u"flex: none", {u"flex-grow=0"_qs, u"flex-shrink=0"_qs, u"flex-basis=auto"_qs}},
        {u"flex: INITIAL", {u"flex-grow=0"_qs, u"flex-shrink=1"_qs, u"flex-basis=auto"_qs}},
        {u"flex: auto", {u"flex-grow=1"_qs, u"flex-shrink=1"_qs, u"flex-basis=auto"_qs}},
        {u"flex: 2", {u"flex-grow=2"_qs, u"flex-shrink=1"_qs, u"flex-basis=0%"_qs}},
        {u"flex: 1 1 0", {u"flex-grow=1"_qs, u"flex-shrink=1"_qs, u"flex-basis=0"_qs}},
        {u"flex: 10px 2", {u"flex-grow=2"_qs, u"flex-shrink=1"_qs, u"flex-basis=10px"_qs}},
        {u"flex: 1 2 calc(10% + 1px)", {u"flex-grow=1"_qs, u"flex-shrink=2"_qs, u"flex-basis=calc ( 10% + 1px )"_qs}},
        {u"flex: 1 2 3", {}},
        {u"flex: -1", {}},
        {u"flex: 10s", {}},
        {u"flex: 1px 2px", {}},
        {u"flex: 1 2 3 4 0", {}},
    });
}

// A flex-flow that names just the wrap still sets the direction to row. Two directions, two list
// types or a value of the wrong kind drop the declaration.
TEST_F(CssShorthand, FlexFlowAndListStyle)
{
    // For list-style the position comes before the type whatever the written order, except for
    // initial, where the type comes first. The lists are compared in order, so both forms matter.
    CheckExpansions({
        {u"flex-flow: column wrap-reverse", {u"flex-direction=column"_qs}},
        {u"flex-flow: wrap", {u"flex-direction=row"_qs, u"flex-wrap=wrap"_qs}},
        {u"flex-flow: initial", {u"flex-direction=row"_qs, u"flex-wrap=nowrap"_qs}},
        {u"flex-flow: row row", {}},
        {u"flex-flow: row 1px", {}},
        {u"list-style: none", {u"list-style-position=outside"_qs, u"list-style-type=none"_qs}},
        {u"list-style: none none", {u"list-style-position=outside"_qs, u"list-style-type=none"_qs}},
        {u"list-style: square inside", {u"list-style-position=inside"_qs, u"list-style-type=square"_qs}},
        {u"list-style: foo", {u"list-style-position=outside"_qs}},
        {u"list-style: url(a.png)", {u"list-style-position=outside"_qs, u"list-style-type=disc"_qs}},
        {u"list-style: initial", {u"list-style-type=disc"_qs, u"list-style-position=outside"_qs}},
        {u"list-style: square circle", {}},
        {u"list-style: inherit", {}},
        {u"list-style: calc(1px)", {}},
    });
}

// A background without an image gets background-image=none at the end, so that it replaces an
// image set earlier. With several layers the image is taken from the first and the colour from the
// last, hence a gradient together with yellow. A single center serves both axes, and left 10px is
// simply 10px.
TEST_F(CssShorthand, BackgroundLayers)
{
    CheckExpansions({
        {u"background: url(a.png) no-repeat center / cover",
         {u"background-image=a.png"_qs, u"background-repeat=no-repeat"_qs, u"background-position-x=center"_qs,
          u"background-position-y=center"_qs, u"background-size=cover"_qs}},
        {u"background: red", {u"background-color=red"_qs, u"background-image=none"_qs}},
        {u"background: none", {u"background-color=none"_qs, u"background-image=none"_qs}},
        {u"background: linear-gradient(red, blue), url(b.png) yellow",
         {u"background-color=yellow"_qs, u"background-image=linear-gradient ( red , blue )"_qs}},
        {u"background: rgb(1 2 3) fixed border-box",
         {u"background-color=rgb ( 1 2 3 )"_qs, u"background-attachment=fixed"_qs, u"background-origin=border-box"_qs,
          u"background-image=none"_qs}},
        {u"background: #fff left 10px top",
         {u"background-color=fff"_qs, u"background-position-x=10px"_qs, u"background-position-y=top"_qs,
          u"background-image=none"_qs}},
    });
    const QStringList Inherit = Expand(u"background: inherit"_qs);
    ASSERT_EQ(Inherit.size(), 8);
    EXPECT_EQ(Inherit.last(), u"background-size=inherit");
}

// Under unset, inherited properties such as color and font-family become inherit, and the others
// go to their initial value, such as auto for width.
TEST_F(CssShorthand, AllUnset)
{
    const QStringList Lines = Expand(u"all: unset"_qs);
    ASSERT_FALSE(Lines.isEmpty());
    EXPECT_EQ(Lines.first(), u"color=inherit");
    EXPECT_TRUE(Lines.contains(u"width=auto"_qs));
    EXPECT_TRUE(Lines.contains(u"font-family=inherit"_qs));
    EXPECT_TRUE(Lines.contains(u"margin-top=0"_qs));
    EXPECT_TRUE(Lines.contains(u"flex-basis=auto"_qs));
    // The two properties are exempt from all. The equals sign in the prefix makes the test match
    // the whole property name.
    for (const QString& Line : Lines) {
        EXPECT_FALSE(Line.startsWith(u"direction=")) << Line.toStdString();
        EXPECT_FALSE(Line.startsWith(u"unicode-bidi=")) << Line.toStdString();
    }
    // Unlike unset, initial adds nothing, and revert stays one declaration under the name all. A
    // vendor prefix before all makes it an unknown property, which yields nothing.
    EXPECT_EQ(Expand(u"all: initial"_qs), QStringList{});
    EXPECT_EQ(Expand(u"all: revert"_qs), QStringList{u"all=revert"_qs});
    EXPECT_EQ(Expand(u"-x-all: unset"_qs), QStringList{});
}

// For border-block the parts of a side come first, then the side, then border-block itself: 3 + 1
// for each of two sides and 1 more make 9. The font and list-style shorthands list just their
// longhands, without themselves. Unknown names produce nothing.
TEST_F(CssShorthand, RevertSpreadsOverLonghands)
{
    CheckExpansions({
        {u"border-block: revert",
         {u"border-block-start-width=revert"_qs, u"border-block-start-style=revert"_qs,
          u"border-block-start-color=revert"_qs, u"border-block-start=revert"_qs, u"border-block-end-width=revert"_qs,
          u"border-block-end-style=revert"_qs, u"border-block-end-color=revert"_qs, u"border-block-end=revert"_qs,
          u"border-block=revert"_qs}},
        {u"list-style: revert", {u"list-style-type=revert"_qs, u"list-style-position=revert"_qs}},
        {u"color: revert", {u"color=revert"_qs}},
        {u"font: revert",
         {u"font-style=revert"_qs, u"font-weight=revert"_qs, u"font-size=revert"_qs, u"font-family=revert"_qs,
          u"line-height=revert"_qs}},
        {u"-webkit-thing: revert", {}},
        {u"foo: revert", {}},
    });
    const QStringList Background = Expand(u"background: revert"_qs);
    ASSERT_EQ(Background.size(), 8);
    EXPECT_EQ(Background.first(), u"background-color=revert");
}

// A var() may stand for several values, so the number of sides is not known until it is replaced.
// With a section the margin is therefore kept whole; without one, var ( --m ) counts as one
// ordinary value and is spread over top and bottom.
TEST_F(CssShorthand, VarWaitsForSubstitutionInsideARule)
{
    TCSSSection Section;
    EXPECT_EQ(Expand(u"margin: var(--m) 2px"_qs, &Section), QStringList{u"margin=var ( --m ) 2px"_qs});
    EXPECT_EQ(Expand(u"margin: var(--m) 2px"_qs),
              (QStringList{u"margin-top=var ( --m )"_qs, u"margin-right=2px"_qs, u"margin-bottom=var ( --m )"_qs,
                           u"margin-left=2px"_qs}));
}

TEST_F(CssShorthand, UnknownVendorAndKeywordProperties)
{
    CheckExpansions({
        {u"foo: 1", {}},
        // an empty value compiles without a property record and adds nothing
        {u"width:", {}},
        {u"-moz-box-sizing: border-box", {}},
        {u"width: 5px !important", {u"width=5px"_qs}},
        {u"font-weight: 550", {u"font-weight=550"_qs}},
        {u"z-index: 3", {u"z-index=3"_qs}},
        {u"transform: rotate(1deg)", {u"transform=rotate ( 1deg )"_qs}},
    });
    // The text form leaves out the important mark, as the width case above shows, so the flag is
    // checked on the values. It has to reach the four longhands, or part of the margin would lose
    // its priority.
    TCSSValue V = DeclarationFromText(u"margin: 1px !important"_qs);
    ASSERT_TRUE(CompileValue(V, nullptr));
    TCSSValues Output;
    TCSSSection::CompileValueInto(V, Output, nullptr);
    ASSERT_EQ(Output.size(), 4u);
    for (const TCSSValue& Out : Output)
        EXPECT_TRUE(Out.Important);
}

}  // namespace
