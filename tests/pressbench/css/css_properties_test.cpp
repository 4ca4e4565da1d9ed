/*
 * Checks the process-wide table of CSS properties: the columns of its rows, the keywords a
 * property accepts, the longhands of shorthands and the number ranges that group logical
 * properties. RegisterCSSProperties must run before a lookup, and most tests get this through
 * Prop, which registers, searches by name and hands back the row itself. One test adds a row of
 * its own, which stays in the table for tests that run later in the same process.
 */
#include "pressbench/css/css_properties.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Registering on each call lets a test run alone or in any order, since repeated registration
// changes nothing. A missing name throws, which GoogleTest reports as a failure of that test,
// instead of a null pointer being followed. The result refers to the table row and is not a copy,
// so addresses can be compared.
const TCSSPropRec& Prop(const char* Name)
{
    RegisterCSSProperties();
    const TCSSPropRec* Rec = FindCSSProperty(QString::fromLatin1(Name));
    if (!Rec)
        throw std::runtime_error(std::string("not registered: ") + Name);
    return *Rec;
}

// Goes one level down only: for "border" it gives border-color, border-style and border-width and
// does not expand those further.
QStringList LonghandNames(const TCSSPropRec& Rec)
{
    QStringList Names;
    for (const TCSSPropRec* Longhand : Rec.Longhands)
        Names.append(Longhand->Name);
    return Names;
}

TEST(CssPropertyTable, RegistrationIsOncePerProcess)
{
    RegisterCSSProperties();
    // Counted after the first registration, so rows added by another test do not disturb the
    // comparison with the second count.
    const int Count = CSSPropertyTableCount();
    const TCSSPropRec* Color = FindCSSProperty(u"color");
    RegisterCSSProperties();
    EXPECT_EQ(CSSPropertyTableCount(), Count);
    // The same address shows that the second call did not replace the row, so pointers taken
    // earlier stay usable.
    EXPECT_EQ(FindCSSProperty(u"color"), Color);
    // A lower bound, because the table can grow: AddedRowsAndLonghands adds a row, and its place
    // in the run order is not fixed.
    EXPECT_GE(Count, 218);
    EXPECT_EQ(FindCSSProperty(u"COLOR"), nullptr);  // lookups pass lower-case names
    EXPECT_EQ(FindCSSProperty(u"fill"), nullptr);   // the SVG rows come from their own unit
}

// One expected table row. The order of the members matters, as the cases are filled in by
// position.
struct TRowCase
{
    const char* Name;
    TCSSProperty Id;
    TCSSPropertyType Type;
    bool Inherited;
    int PercentBase;
    bool NeedRecalc;
    float DefaultValue;
    // The prefix of the enum keys that hold the keywords, such as "ds" for dsInlineBlock. Empty
    // means that the property has no keywords, whatever its type.
    const char* ShortKey;
};

TEST(CssPropertyTable, RowsCarryTheirColumns)
{
    // Columns cannot be guessed from related properties: border-left has NeedRecalc set and
    // border-top does not, and font is not inherited although font-size is. An enum type does not
    // imply keywords either, as overflow and contenteditable show with their empty ShortKey. Two
    // names may share an identifier, as word-wrap and overflow-wrap do.
    const TRowCase Cases[] = {{"unknown", cspUnknown, cptNumber, false, 0, false, 0, ""},
                              {"all", cspUnknown, cptComplex, false, 0, false, 0, ""},
                              {"display", cspDisplay, cptEnum, false, 0, true, 0, "ds"},
                              {"float", cspFloat, cptEnum, false, 0, false, 0, "f"},
                              {"pointer-events", cspPointerEvents, cptEnum, true, 0, false, 0, "pe"},
                              {"contenteditable", cspContentEditable, cptEnum, true, 0, false, 0, ""},
                              {"min-height", cspMinHeight, cptLength, false, 4, true, 0, ""},
                              {"line-height", cspLineHeight, cptLength, true, 2, true, 0, ""},
                              {"font-size", cspFontSize, cptLength, true, 2, true, 0, ""},
                              {"font-family", cspFontFamily, cptString, true, 0, true, 0, ""},
                              {"font-weight", cspFontWeight, cptEnum, true, 0, true, 0, "fw"},
                              {"font", cspFont, cptComplex, false, 2, true, 0, ""},
                              {"word-spacing", cspWordSpacing, cptLength, false, 2, true, 0, ""},
                              {"inset-block", cspInsetBlock, cptLength, false, 4, true, 0, ""},
                              {"border-block-start-color", cspBorderBlockStartColor, cptColor, false, 0, false, 0, ""},
                              {"-webkit-line-clamp", cspDudLineClamp, cptNumber, false, 0, false, 0, ""},
                              {"dud-webkit-box", cspDudWebkitBox, cptEnum, false, 0, false, 0, "chw"},
                              {"color", cspColor, cptColor, true, 0, false, 0, ""},
                              {"border-left", cspBorderLeft, cptComplex, false, 0, true, 0, ""},
                              {"border-top", cspBorderTop, cptComplex, false, 0, false, 0, ""},
                              {"opacity", cspOpacity, cptNumber, false, 0, false, 1, ""},
                              {"zoom", cspZoom, cptNumber, false, 0, true, 1, ""},
                              {"background-position-y", cspbackgroundPositionY, cptLength, false, 1, false, 0, ""},
                              {"background-clip", cspDudBgClip, cptEnum, false, 0, false, 0, "bcl"},
                              {"-webkit-background-clip", cspDudBgClip, cptEnum, false, 0, false, 0, "bcl"},
                              {"-webkit-text-fill-color", cspDudTextFill, cptColor, true, 0, false, 0, ""},
                              {"quotes", cspQuotes, cptString, true, 0, false, 0, ""},
                              {"word-wrap", cspWordWrap, cptEnum, true, 0, true, 0, "ww"},
                              {"overflow-wrap", cspWordWrap, cptEnum, true, 0, true, 0, "ww"},
                              {"overflow", cspOverflow, cptEnum, false, 0, true, 0, ""},
                              {"clear", cspClear, cptString, false, 0, false, 0, ""},
                              {"outline-width", cspOutlineWidth, cptLength, false, 0, false, 0, ""},
                              {"unicode-bidi", cspUnicodeBidi, cptEnum, false, 0, false, 0, "ub"}};
    for (const TRowCase& C : Cases) {
        const TCSSPropRec& Rec = Prop(C.Name);
        EXPECT_EQ(Rec.Name, QString::fromLatin1(C.Name));
        EXPECT_EQ(Rec.Id, C.Id) << C.Name;
        EXPECT_EQ(Rec.PropType, C.Type) << C.Name;
        EXPECT_EQ(Rec.Inherited, C.Inherited) << C.Name;
        EXPECT_EQ(Rec.PercentBase, C.PercentBase) << C.Name;
        EXPECT_EQ(Rec.NeedRecalc, C.NeedRecalc) << C.Name;
        EXPECT_EQ(Rec.DefaultValue, C.DefaultValue) << C.Name;
        EXPECT_EQ(Rec.ShortKey, QString::fromLatin1(C.ShortKey)) << C.Name;
        // The expected answer comes from the first character of ShortKey: "ds" must have keywords,
        // "" must not.
        EXPECT_EQ(Rec.HasKeywords(), *C.ShortKey != 0) << C.Name;
    }
}

TEST(CssPropertyTable, NamesSharingAnIdentifierShareTheirKeywords)
{
    const TCSSPropRec& WordWrap = Prop("word-wrap");
    const TCSSPropRec& OverflowWrap = Prop("overflow-wrap");
    // The bare number is compared on purpose of the value itself: inserting an enumerator before
    // this one would shift it and fail here, while a comparison by enumerator name would still
    // pass.
    EXPECT_EQ(WordWrap.Id, 173);
    EXPECT_EQ(OverflowWrap.Id, 173);
    // Two names with one identifier are still two rows, so a change to one row does not reach the
    // other.
    EXPECT_NE(&WordWrap, &OverflowWrap);
    // The rows hold separate QMetaEnum objects, so the enum names are compared as text.
    EXPECT_STREQ(WordWrap.EnumType.name(), OverflowWrap.EnumType.name());
    int A = -1;
    int B = -1;
    // ASSERT stops the test when a keyword is not found, so A and B are compared only after both
    // lookups succeeded.
    ASSERT_TRUE(WordWrap.FindKeyword(QStringLiteral("break-word"), A));
    ASSERT_TRUE(OverflowWrap.FindKeyword(QStringLiteral("break-word"), B));
    EXPECT_EQ(A, wwBreakWord);
    EXPECT_EQ(A, B);
    EXPECT_EQ(Prop("background-clip").Id, 233);
    EXPECT_EQ(Prop("-webkit-background-clip").Id, 233);
    EXPECT_EQ(Prop("unknown").Id, 0);
    EXPECT_EQ(Prop("all").Id, 0);
}

// One lookup: the property to ask, the keyword as a style sheet would write it, and the enum value
// it should give.
struct TKeywordCase
{
    const char* Property;
    const char* Keyword;
    int Value;  // -1: no keyword of the property
};

TEST(CssPropertyTable, KeywordsAreFoundWithoutHyphensAndCase)
{
    // Keywords match enum keys made of the prefix and the keyword, with hyphens and case ignored:
    // "ds" with "INLINE-BLOCK" meets dsInlineBlock. What counts is the key, not the CSS
    // specification, so flex-wrap knows "reverse" but not "wrap-reverse". The prefix "fw" serves
    // both font-weight and flex-wrap, so the enum type has to tell fwBolder from fwWrap. A
    // shorthand without keywords finds nothing: "hidden" works for overflow-x and not for
    // overflow.
    const TKeywordCase Cases[] = {{"display", "inline-block", dsInlineBlock},
                                  {"display", "INLINE-BLOCK", dsInlineBlock},
                                  {"display", "inline-Table", dsInlineTable},
                                  {"display", "table-header-group", -1},
                                  {"cursor", "crosshair", ecCrossHair},
                                  {"cursor", "w-resize", ecWResize},
                                  {"font-weight", "400", fw400},
                                  {"font-weight", "900", fw900},
                                  {"font-weight", "bolder", fwBolder},
                                  {"font-weight", "550", -1},
                                  {"flex-wrap", "wrap", fwWrap},
                                  {"flex-wrap", "wrap-reverse", -1},
                                  {"flex-wrap", "reverse", fwReverse},
                                  {"float", "none", fNone},
                                  {"float", "sideways", -1},
                                  {"text-align", "-webkit-center", -1},
                                  {"list-style-type", "lower-roman", lstLowerRoman},
                                  {"break-after", "avoid-column", cbaAvoidColumn},
                                  {"transform-style", "preserve-3d", ctsPreserve3d},
                                  {"writing-mode", "vertical-rl", wmVerticalRL},
                                  {"animation-timing-function", "ease-in-out", tmEaseInOut},
                                  {"border-top-style", "double", lsDouble},
                                  {"outline-style", "groove", lsGroove},
                                  {"background-repeat", "no-repeat", brNoRepeat},
                                  {"-webkit-background-clip", "text", bclText},
                                  {"white-space", "pre-wrap", wsPreWrap},
                                  {"overflow", "hidden", -1},
                                  {"overflow-x", "hidden", eoHidden},
                                  {"contenteditable", "true", -1}};
    for (const TKeywordCase& C : Cases) {
        int Value = -1;
        const bool Found = Prop(C.Property).FindKeyword(QString::fromLatin1(C.Keyword), Value);
        // A negative expected value stands for "not found", so its sign gives the expected result
        // of the lookup.
        EXPECT_EQ(Found, C.Value >= 0) << C.Property << ": " << C.Keyword;
        // Value is compared after a hit only; what a failed lookup leaves in it is not checked.
        if (Found) {
            EXPECT_EQ(Value, C.Value) << C.Property << ": " << C.Keyword;
        }
    }
}

// The lists are compared with their order, which matters when values are handed out by position:
// margin runs top, right, bottom, left, and border-radius goes round from the top left corner. An
// empty list is expected for a plain property such as color, and for background too.
TEST(CssPropertyTable, ShorthandsListTheirLonghandsInOrder)
{
    const std::pair<const char*, QStringList> Cases[] = {
        {"font", {"font-style", "font-weight", "font-size", "font-family"}},
        {"margin", {"margin-top", "margin-right", "margin-bottom", "margin-left"}},
        {"inset", {"top", "right", "bottom", "left"}},
        {"margin-block", {"margin-block-start", "margin-block-end"}},
        {"border-radius",
         {"border-top-left-radius", "border-top-right-radius", "border-bottom-right-radius",
          "border-bottom-left-radius"}},
        {"border", {"border-color", "border-style", "border-width"}},
        {"flex", {"flex-grow", "flex-shrink", "flex-basis"}},
        {"flex-flow", {"flex-direction", "flex-wrap"}},
        {"list-style", {"list-style-type"}},
        {"text-decoration", {"text-decoration-line", "text-decoration-color", "text-decoration-style"}},
        {"overflow", {"overflow-x", "overflow-y"}},
        {"background-position", {"background-position-x", "background-position-y"}},
        {"outline", {"outline-style", "outline-color", "outline-width"}},
        {"background", {}},
        {"color", {}}};
    for (const auto& [Name, Longhands] : Cases)
        EXPECT_EQ(LonghandNames(Prop(Name)), Longhands) << Name;
}

TEST(CssPropertyTable, AddedRowsAndLonghands)
{
    RegisterCSSProperties();
    // The default value comes before the recalculation flag here, the other way round from
    // TRowCase. Swapping the two would still compile, because bool and float convert to each
    // other, so the checks below look at both.
    TCSSPropRec* Rec = AddCSSProperty(QStringLiteral("-test-extra"), cspRx, cptLength, true, 3, 2.5f, true);
    ASSERT_EQ(FindCSSProperty(u"-test-extra"), Rec);
    EXPECT_EQ(Rec->Id, cspRx);
    EXPECT_EQ(Rec->PropType, cptLength);
    EXPECT_TRUE(Rec->Inherited);
    EXPECT_EQ(Rec->PercentBase, 3);
    EXPECT_EQ(Rec->DefaultValue, 2.5f);
    EXPECT_TRUE(Rec->NeedRecalc);
    EXPECT_FALSE(Rec->HasKeywords());

    // An unknown longhand name is ignored: the list stays empty and the row is still returned, so
    // calls can be chained.
    EXPECT_EQ(AddLonghand(Rec, u"not-a-property"), Rec);
    EXPECT_TRUE(Rec->Longhands.empty());
    AddLonghand(Rec, u"width");
    ASSERT_EQ(Rec->Longhands.size(), 1u);
    EXPECT_EQ(Rec->Longhands[0], FindCSSProperty(u"width"));

    // A row without keywords can be given them later. With the prefix "ls" the keyword "dashed"
    // then leads to lsDashed.
    EXPECT_EQ(SetPropertyKeywords(Rec, QStringLiteral("ls"), QMetaEnum::fromType<TLineStyle>()), Rec);
    int Value = -1;
    EXPECT_TRUE(Rec->FindKeyword(QStringLiteral("dashed"), Value));
    EXPECT_EQ(Value, lsDashed);
}

TEST(CssPropertyTable, LogicalIdentifierGroups)
{
    // A group test together with the first and last identifier for which it must be true, both
    // included.
    struct TCase
    {
        bool (*Test)(int);
        int First;
        int Last;
    };
    // The box range 41 to 76 takes in the longhands (41 to 64) and the shorthands (65 to 74) and
    // goes two further. Insets end at 40, right before it, and sizes start at 77, right after it,
    // so a new identifier in between shifts the limits of several groups.
    const TCase Cases[] = {{IsLogicalInset, 35, 40},
                           {IsLogicalLonghand, 41, 64},
                           {IsLogicalShorthand, 65, 74},
                           {IsLogicalBoxProperty, 41, 76},
                           {IsLogicalSize, 77, 82}};
    for (const TCase& C : Cases) {
        // Both ends are tried from inside and outside. For insets that means 34 and 41 must fail
        // while 35 and 40 pass; values in between are not tried.
        EXPECT_FALSE(C.Test(C.First - 1));
        EXPECT_TRUE(C.Test(C.First));
        EXPECT_TRUE(C.Test(C.Last));
        EXPECT_FALSE(C.Test(C.Last + 1));
    }
    // Ties the number ranges to identifiers of real rows, which the loop above does not touch.
    EXPECT_TRUE(IsLogicalInset(Prop("inset-inline-end").Id));
    EXPECT_TRUE(IsLogicalSize(Prop("max-block-size").Id));
}

}  // namespace
