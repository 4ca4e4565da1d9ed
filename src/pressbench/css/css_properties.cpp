/*
 * Keeps one process-wide table of property records, filled from the constant rows in PropRows and
 * searched by property name. RegisterCSSProperties runs through the rows once; RegisterRow turns
 * each into a record with AddCSSProperty, then attaches its keyword enumeration and the links to
 * its longhands. Links are made by looking names up in the table being filled, so row order
 * matters. Until the first registration there is no table, and the lookups answer null, zero or an
 * empty list. The records are shared: FindCSSProperty hands out the table's own objects, not
 * copies.
 */
#include "pressbench/css/css_properties.h"

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_text.h"

#include <memory>
#include <mutex>

namespace {

using TCSSPropertyTable = THtObjectDictionary<TCSSPropRec>;

// Sized so that every property, the SVG ones included, fits without growth.
constexpr int TableCapacity = 511;

// Null until the first registration, which is why the query functions test it before use. Neither
// the pointer nor the table is guarded by a lock, so a property added outside
// RegisterCSSProperties must not be registered while other threads look names up.
std::unique_ptr<TCSSPropertyTable> PropertyTable;
// Guards the pass over PropRows, not the creation of the table. A property added by hand
// beforehand creates the table but does not keep the rows from being registered later. Should the
// pass throw, std::call_once lets the next call start again from the first row.
std::once_flag PropertyTableOnce;

// Tells the table what a record is called, so the name is stored only in the record. The view
// points into Rec.Name: the name must not be changed while the record is in the table, or lookups
// would go by a name it was not filed under.
QStringView PropRecName(const TCSSPropRec& Rec)
{
    return Rec.Name;
}

// Created by the first registration.
TCSSPropertyTable& Table()
{
    // Only registration may come through here. The query functions look at PropertyTable directly,
    // so asking for a property never creates an empty table as a side effect.
    if (!PropertyTable)
        PropertyTable = std::make_unique<TCSSPropertyTable>(TableCapacity, nullptr, &PropRecName, true);
    return *PropertyTable;
}

// One row of constant data: literals, numbers and function pointers, with no QString built before
// registration. The rows are initialised by position, so a new field belongs at the end or has to
// be added to every row. Several neighbouring fields accept a plain 0, so a misplaced value can
// still compile. The opacity row, for example, reads as a number, not inherited, percent base 0,
// no recalculation, default 1.
struct TPropRow
{
    // The key for FindCSSProperty, which does not fold case itself, so rows are written in lower
    // case.
    const char16_t* Name;
    // Not unique: "word-wrap" and "overflow-wrap" share one Id, as do "background-clip" and
    // "-webkit-background-clip", while "unknown" and "all" both have cspUnknown. Going back from
    // an Id to a record can therefore give more than one answer.
    TCSSProperty Id;
    // cptEnum does not promise keywords: "contenteditable" and "overflow" have that type but no
    // enumeration. Ask HasKeywords rather than compare the type.
    TCSSPropertyType PropType;
    // Describes this row's name only. "font" is marked false although font-style, font-weight,
    // font-size and font-family, to which it expands, are all true, so inheritance has to be read
    // from the longhand's record.
    bool Inherited;
    // Handed to the record unchanged; the rows use 0 to 4. A shorthand's value can differ from
    // that of its longhands: "inset" has 3 while "top" and "bottom" have 4, and "gap" has 0 while
    // "row-gap" has 1.
    std::uint8_t PercentBase;
    // Copied into the record without being acted on here. Among others "display", "width" and
    // "font-size" set it, while "color" and "opacity" do not.
    bool NeedRecalc;
    // 1 for "opacity" and "zoom", 0 in the other rows. The 0 also stands in rows whose type is not
    // numeric, so it does not show that a property has a meaningful numeric default.
    float DefaultValue;
    // Not a key to one enumeration: "fw" serves both font-weight and flex-wrap, and "tl" both
    // table-layout and text-decoration-line, each with its own enum type. That is why a keyword
    // lookup passes the short key together with the enumeration.
    const char16_t* ShortKey;  // keyword properties with an enumeration
    // A function rather than a QMetaEnum, so the Qt meta-object is not consulted until the row is
    // registered. Null marks a row without keywords, and RegisterRow then leaves ShortKey unread;
    // a row that sets one must set the other.
    QMetaEnum (*EnumType)();
    // Each name must belong to an earlier row, since a name not yet in the table is left out
    // without notice. The separator is exactly a comma and one blank. Entries may be shorthands
    // themselves: "border" lists border-color, border-style and border-width, each of which has
    // four longhands of its own, so getting to the single sides takes a second step.
    const char16_t* Longhands;  // ", "-separated, in expansion order
};

// Registration order: a shorthand comes after its longhands.
const TPropRow PropRows[] = {
    {u"unknown", cspUnknown, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"all", cspUnknown, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"display", cspDisplay, cptEnum, false, 0, true, 0, u"ds", &QMetaEnum::fromType<TDisplayStyle>, nullptr},
    {u"float", cspFloat, cptEnum, false, 0, false, 0, u"f", &QMetaEnum::fromType<TFloat>, nullptr},
    {u"page", cspPage, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"pointer-events", cspPointerEvents, cptEnum, true, 0, false, 0, u"pe", &QMetaEnum::fromType<TCSSPointerEvents>,
     nullptr},
    {u"size", cspSize, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"position", cspPosition, cptEnum, false, 0, true, 0, u"ep", &QMetaEnum::fromType<TElementPosition>, nullptr},
    {u"column-rule", cspColumnRule, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"column-gap", cspColumnGap, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"column-width", cspColumnWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"column-count", cspColumnCount, cptNumber, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"row-gap", cspRowGap, cptLength, false, 1, true, 0, nullptr, nullptr, nullptr},
    {u"gap", cspGap, cptLength, false, 0, true, 0, nullptr, nullptr, u"row-gap, column-gap"},
    {u"transition", cspTransition, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"transition-delay", cspTransitionDelay, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"contenteditable", cspContentEditable, cptEnum, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"appearance", cspAppearance, cptEnum, false, 0, true, 0, u"ca", &QMetaEnum::fromType<TCSSAppearance>, nullptr},
    {u"min-width", cspMinWidth, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"max-width", cspMaxWidth, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"min-height", cspMinHeight, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"max-height", cspMaxHeight, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"line-height", cspLineHeight, cptLength, true, 2, true, 0, nullptr, nullptr, nullptr},
    {u"font-size", cspFontSize, cptLength, true, 2, true, 0, nullptr, nullptr, nullptr},
    {u"font-family", cspFontFamily, cptString, true, 0, true, 0, nullptr, nullptr, nullptr},
    {u"font-style", cspFontStyle, cptEnum, true, 0, true, 0, u"cfs", &QMetaEnum::fromType<TCSSFontStyle>, nullptr},
    {u"font-weight", cspFontWeight, cptEnum, true, 0, true, 0, u"fw", &QMetaEnum::fromType<TCSSFontWeight>, nullptr},
    {u"font", cspFont, cptComplex, false, 2, true, 0, nullptr, nullptr,
     u"font-style, font-weight, font-size, font-family"},
    {u"text-indent", cspTextIndent, cptLength, true, 0, true, 0, nullptr, nullptr, nullptr},
    {u"letter-spacing", cspLetterSpacing, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"word-spacing", cspWordSpacing, cptLength, false, 2, true, 0, nullptr, nullptr, nullptr},
    {u"border-spacing", cspBorderSpacing, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"left", cspLeft, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"top", cspTop, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"right", cspRight, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"bottom", cspBottom, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"margin-left", cspMarginLeft, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-top", cspMarginTop, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-right", cspMarginRight, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-bottom", cspMarginBottom, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin", cspMargin, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"margin-top, margin-right, margin-bottom, margin-left"},
    {u"inset-block-start", cspInsetBlockStart, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"inset-block-end", cspInsetBlockEnd, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"inset-inline-start", cspInsetInlineStart, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"inset-inline-end", cspInsetInlineEnd, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"inset", cspInset, cptLength, false, 3, true, 0, nullptr, nullptr, u"top, right, bottom, left"},
    {u"inset-block", cspInsetBlock, cptLength, false, 4, true, 0, nullptr, nullptr,
     u"inset-block-start, inset-block-end"},
    {u"inset-inline", cspInsetInline, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"inset-inline-start, inset-inline-end"},
    {u"margin-block-start", cspMarginBlockStart, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-block-end", cspMarginBlockEnd, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-inline-start", cspMarginInlineStart, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"margin-inline-end", cspMarginInlineEnd, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-block-start", cspPaddingBlockStart, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-block-end", cspPaddingBlockEnd, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-inline-start", cspPaddingInlineStart, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-inline-end", cspPaddingInlineEnd, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"border-block-start-width", cspBorderBlockStartWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-block-end-width", cspBorderBlockEndWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-inline-start-width", cspBorderInlineStartWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-inline-end-width", cspBorderInlineEndWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-block-start-style", cspBorderBlockStartStyle, cptEnum, false, 0, true, 0, u"ls",
     &QMetaEnum::fromType<TLineStyle>, nullptr},
    {u"border-block-end-style", cspBorderBlockEndStyle, cptEnum, false, 0, true, 0, u"ls",
     &QMetaEnum::fromType<TLineStyle>, nullptr},
    {u"border-inline-start-style", cspBorderInlineStartStyle, cptEnum, false, 0, true, 0, u"ls",
     &QMetaEnum::fromType<TLineStyle>, nullptr},
    {u"border-inline-end-style", cspBorderInlineEndStyle, cptEnum, false, 0, true, 0, u"ls",
     &QMetaEnum::fromType<TLineStyle>, nullptr},
    {u"border-block-start-color", cspBorderBlockStartColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-block-end-color", cspBorderBlockEndColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-inline-start-color", cspBorderInlineStartColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-inline-end-color", cspBorderInlineEndColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-block-start", cspBorderBlockStart, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-block-end", cspBorderBlockEnd, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-inline-start", cspBorderInlineStart, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-inline-end", cspBorderInlineEnd, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"margin-block", cspMarginBlock, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"margin-block-start, margin-block-end"},
    {u"margin-inline", cspMarginInline, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"margin-inline-start, margin-inline-end"},
    {u"padding-block", cspPaddingBlock, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"padding-block-start, padding-block-end"},
    {u"padding-inline", cspPaddingInline, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"padding-inline-start, padding-inline-end"},
    {u"border-block-width", cspBorderBlockWidth, cptLength, false, 0, true, 0, nullptr, nullptr,
     u"border-block-start-width, border-block-end-width"},
    {u"border-inline-width", cspBorderInlineWidth, cptLength, false, 0, true, 0, nullptr, nullptr,
     u"border-inline-start-width, border-inline-end-width"},
    {u"border-block-style", cspBorderBlockStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     u"border-block-start-style, border-block-end-style"},
    {u"border-inline-style", cspBorderInlineStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     u"border-inline-start-style, border-inline-end-style"},
    {u"border-block-color", cspBorderBlockColor, cptColor, false, 0, false, 0, nullptr, nullptr,
     u"border-block-start-color, border-block-end-color"},
    {u"border-inline-color", cspBorderInlineColor, cptColor, false, 0, false, 0, nullptr, nullptr,
     u"border-inline-start-color, border-inline-end-color"},
    {u"border-block", cspBorderBlock, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-inline", cspBorderInline, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"inline-size", cspInlineSize, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"block-size", cspBlockSize, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"min-inline-size", cspMinInlineSize, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"min-block-size", cspMinBlockSize, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"max-inline-size", cspMaxInlineSize, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"max-block-size", cspMaxBlockSize, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"padding-left", cspPaddingLeft, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-top", cspPaddingTop, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-right", cspPaddingRight, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding-bottom", cspPaddingBottom, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"padding", cspPadding, cptLength, false, 3, true, 0, nullptr, nullptr,
     u"padding-top, padding-right, padding-bottom, padding-left"},
    {u"width", cspWidth, cptLength, false, 3, true, 0, nullptr, nullptr, nullptr},
    {u"height", cspHeight, cptLength, false, 4, true, 0, nullptr, nullptr, nullptr},
    {u"table-layout", cspTableLayout, cptEnum, false, 0, true, 0, u"tl", &QMetaEnum::fromType<TCSSTableLayout>,
     nullptr},
    {u"text-overflow", cspTextOverflow, cptEnum, false, 0, false, 0, u"to", &QMetaEnum::fromType<TCSSTextOverflow>,
     nullptr},
    {u"dud-flexbox", cspDudFlexBox, cptEnum, false, 0, false, 0, u"chf", &QMetaEnum::fromType<TCSSDudFlexBox>, nullptr},
    {u"-webkit-line-clamp", cspDudLineClamp, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"-webkit-box-orient", cspDudBoxOrient, cptEnum, false, 0, false, 0, u"cbo", &QMetaEnum::fromType<TCSSBoxOrient>,
     nullptr},
    {u"dud-webkit-box", cspDudWebkitBox, cptEnum, false, 0, false, 0, u"chw", &QMetaEnum::fromType<TCSSDudWebkitBox>,
     nullptr},
    {u"draggable", cspDraggable, cptEnum, false, 0, false, 0, u"dg", &QMetaEnum::fromType<TCSSDraggable>, nullptr},
    {u"resize", cspResize, cptEnum, false, 0, false, 0, u"er", &QMetaEnum::fromType<TElementResize>, nullptr},
    {u"color", cspColor, cptColor, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"page-break-before", cspPageBreakBefore, cptEnum, false, 0, false, 0, u"pb", &QMetaEnum::fromType<TCSSPageBreak>,
     nullptr},
    {u"page-break-after", cspPageBreakAfter, cptEnum, false, 0, false, 0, u"pb", &QMetaEnum::fromType<TCSSPageBreak>,
     nullptr},
    {u"page-break-inside", cspPageBreakInside, cptEnum, true, 0, false, 0, u"pb", &QMetaEnum::fromType<TCSSPageBreak>,
     nullptr},
    {u"box-reflect", cspBoxReflect, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-top-left-radius", cspBorderTopLeftradius, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-top-right-radius", cspBorderTopRightRadius, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-bottom-left-radius", cspBorderBottomLeftRadius, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-bottom-right-radius", cspBorderBottomRightRadius, cptLength, false, 0, false, 0, nullptr, nullptr,
     nullptr},
    {u"border-radius", cspBorderRadius, cptLength, false, 0, false, 0, nullptr, nullptr,
     u"border-top-left-radius, border-top-right-radius, border-bottom-right-radius, border-bottom-left-radius"},
    {u"border-top-color", cspBorderTopColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-right-color", cspBorderRightColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-bottom-color", cspBorderBottomColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-left-color", cspBorderLeftColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-color", cspBorderColor, cptColor, false, 0, false, 0, nullptr, nullptr,
     u"border-top-color, border-right-color, border-bottom-color, border-left-color"},
    {u"border-top-width", cspBorderTopWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-right-width", cspBorderRightWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-bottom-width", cspBorderBottomWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-left-width", cspBorderLeftWidth, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border-width", cspBorderWidth, cptLength, false, 0, true, 0, nullptr, nullptr,
     u"border-top-width, border-right-width, border-bottom-width, border-left-width"},
    {u"border-top-style", cspBorderTopStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     nullptr},
    {u"border-right-style", cspBorderRightStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     nullptr},
    {u"border-bottom-style", cspBorderBottomStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     nullptr},
    {u"border-left-style", cspBorderLeftStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     nullptr},
    {u"border-style", cspBorderStyle, cptEnum, false, 0, true, 0, u"ls", &QMetaEnum::fromType<TLineStyle>,
     u"border-top-style, border-right-style, border-bottom-style, border-left-style"},
    {u"border-top", cspBorderTop, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-right", cspBorderRight, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-bottom", cspBorderBottom, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"border-left", cspBorderLeft, cptComplex, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"border", cspBorder, cptComplex, false, 0, true, 0, nullptr, nullptr,
     u"border-color, border-style, border-width"},
    {u"box-shadow", cspBoxShadow, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"text-shadow", cspTextShadow, cptComplex, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"flex-direction", cspFlexDirection, cptEnum, false, 0, true, 0, u"fd", &QMetaEnum::fromType<TCSSFlexDirection>,
     nullptr},
    {u"justify-content", cspJustifyContent, cptEnum, false, 0, true, 0, u"jc", &QMetaEnum::fromType<TCSSJustifyContent>,
     nullptr},
    {u"align-items", cspAlignItems, cptEnum, false, 0, true, 0, u"ai", &QMetaEnum::fromType<TCSSAlignItems>, nullptr},
    {u"align-self", cspAlignSelf, cptEnum, false, 0, true, 0, u"ai", &QMetaEnum::fromType<TCSSAlignItems>, nullptr},
    {u"flex-basis", cspFlexBasis, cptLength, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"flex-grow", cspFlexGrow, cptNumber, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"flex-shrink", cspFlexShrink, cptNumber, false, 0, true, 0, nullptr, nullptr, nullptr},
    {u"flex-wrap", cspFlexWrap, cptEnum, false, 0, true, 0, u"fw", &QMetaEnum::fromType<TCSSFlexWrap>, nullptr},
    {u"flex", cspFlex, cptComplex, false, 0, true, 0, nullptr, nullptr, u"flex-grow, flex-shrink, flex-basis"},
    {u"flex-flow", cspFlexFlow, cptComplex, false, 0, true, 0, nullptr, nullptr, u"flex-direction, flex-wrap"},
    {u"text-transform", cspTextTransform, cptEnum, true, 0, true, 0, u"ctt", &QMetaEnum::fromType<TCSSTextTransform>,
     nullptr},
    {u"cursor", cspCursor, cptEnum, true, 0, false, 0, u"ec", &QMetaEnum::fromType<TCSSCursor>, nullptr},
    {u"border-collapse", cspBorderCollapse, cptEnum, true, 0, false, 0, u"bc", &QMetaEnum::fromType<TBorderCollapse>,
     nullptr},
    {u"text-align", cspTextAlign, cptEnum, true, 0, true, 0, u"th", &QMetaEnum::fromType<THAlign>, nullptr},
    {u"opacity", cspOpacity, cptNumber, false, 0, false, 1.0f, nullptr, nullptr, nullptr},
    {u"list-style-type", cspListStyleType, cptEnum, true, 0, true, 0, u"lst", &QMetaEnum::fromType<TListStyleType>,
     nullptr},
    {u"list-style", cspListStyle, cptComplex, true, 0, true, 0, nullptr, nullptr, u"list-style-type"},
    {u"list-style-position", cspListStylePosition, cptEnum, true, 0, true, 0, u"lsp",
     &QMetaEnum::fromType<TCSSListStylePosition>, nullptr},
    {u"box-sizing", cspBoxSizing, cptEnum, false, 0, false, 0, u"bs", &QMetaEnum::fromType<TBoxSizing>, nullptr},
    {u"text-decoration-style", cspTextDecorationStyle, cptEnum, false, 0, false, 0, u"ts",
     &QMetaEnum::fromType<TCSSTextDecorationStyle>, nullptr},
    {u"text-decoration-color", cspTextDecorationColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"text-decoration-line", cspTextDecorationLine, cptEnum, false, 0, false, 0, u"tl",
     &QMetaEnum::fromType<TCSSTextDecorationLine>, nullptr},
    {u"text-decoration", cspTextDecoration, cptComplex, false, 0, false, 0, nullptr, nullptr,
     u"text-decoration-line, text-decoration-color, text-decoration-style"},
    {u"vertical-align", cspVerticalAlign, cptEnum, false, 0, true, 0, u"va", &QMetaEnum::fromType<TVAlign>, nullptr},
    {u"overflow-x", cspOverflowX, cptEnum, false, 0, true, 0, u"eo", &QMetaEnum::fromType<TElementOverflow>, nullptr},
    {u"overflow-y", cspOverflowY, cptEnum, false, 0, true, 0, u"eo", &QMetaEnum::fromType<TElementOverflow>, nullptr},
    {u"overflow", cspOverflow, cptEnum, false, 0, true, 0, nullptr, nullptr, u"overflow-x, overflow-y"},
    {u"background", cspBackground, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"background-color", cspBackgroundColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"background-image", cspBackgroundImage, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"background-position-x", cspBackgroundPositionX, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"background-position-y", cspbackgroundPositionY, cptLength, false, 1, false, 0, nullptr, nullptr, nullptr},
    {u"background-position", cspBackgroundPosition, cptLength, false, 0, false, 0, nullptr, nullptr,
     u"background-position-x, background-position-y"},
    {u"background-repeat", cspBackgroundRepeat, cptEnum, false, 0, false, 0, u"br",
     &QMetaEnum::fromType<TBackgroundRepeat>, nullptr},
    {u"background-attachment", cspBackgroundAttachment, cptEnum, false, 0, false, 0, u"ba",
     &QMetaEnum::fromType<TBackgroundAttachment>, nullptr},
    {u"background-origin", cspBackgroundOrigin, cptEnum, false, 0, false, 0, u"bo",
     &QMetaEnum::fromType<TBackgroundOrigin>, nullptr},
    {u"background-size", cspBackgroundSize, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"background-clip", cspDudBgClip, cptEnum, false, 0, false, 0, u"bcl", &QMetaEnum::fromType<TCSSBackgroundClip>,
     nullptr},
    {u"-webkit-background-clip", cspDudBgClip, cptEnum, false, 0, false, 0, u"bcl",
     &QMetaEnum::fromType<TCSSBackgroundClip>, nullptr},
    {u"-webkit-text-fill-color", cspDudTextFill, cptColor, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"content", cspContent, cptString, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"quotes", cspQuotes, cptString, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"transform", cspTransform, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"transform-origin", cspTransformOrigin, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"transform-style", cspTransformStyle, cptEnum, false, 0, false, 0, u"cts",
     &QMetaEnum::fromType<TCSSTransformStyle>, nullptr},
    {u"backface-visibility", cspBackfaceVisibility, cptEnum, false, 0, false, 0, u"cbv",
     &QMetaEnum::fromType<TCSSBackfaceVisibility>, nullptr},
    {u"container-type", cspContainerType, cptEnum, false, 0, false, 0, u"cct", &QMetaEnum::fromType<TCSSContainerType>,
     nullptr},
    {u"container", cspContainer, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"container-name", cspContainerName, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"visibility", cspVisibility, cptEnum, false, 0, false, 0, u"cv", &QMetaEnum::fromType<TCSSVisibility>, nullptr},
    {u"z-index", cspZIndex, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"direction", cspDirection, cptEnum, true, 0, true, 0, u"cd", &QMetaEnum::fromType<TCSSDirection>, nullptr},
    {u"word-wrap", cspWordWrap, cptEnum, true, 0, true, 0, u"ww", &QMetaEnum::fromType<TCSSWordWrap>, nullptr},
    {u"overflow-wrap", cspWordWrap, cptEnum, true, 0, true, 0, u"ww", &QMetaEnum::fromType<TCSSWordWrap>, nullptr},
    {u"word-break", cspWordBreak, cptEnum, true, 0, true, 0, u"wb", &QMetaEnum::fromType<TCSSWordBreak>, nullptr},
    {u"white-space", cspWhiteSpace, cptEnum, true, 0, true, 0, u"ws", &QMetaEnum::fromType<TWhiteSpace>, nullptr},
    {u"zoom", cspZoom, cptNumber, false, 0, true, 1.0f, nullptr, nullptr, nullptr},
    {u"filter", cspFilter, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"hyphens", cspHyphens, cptEnum, true, 0, false, 0, u"ch", &QMetaEnum::fromType<TCSSHyphens>, nullptr},
    {u"tab-stops", cspTabStops, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"tab-interval", cspTabInterval, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"tab-origin", cspTabOrigin, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"tab-wrap", cspTabWrap, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"aspect-ratio", cspAspectRatio, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"break-after", cspBreakAfter, cptEnum, false, 0, false, 0, u"cba", &QMetaEnum::fromType<TCSSBreakAfter>, nullptr},
    {u"writing-mode", cspWritingMode, cptEnum, true, 0, false, 0, u"wm", &QMetaEnum::fromType<TCSSWritingMode>,
     nullptr},
    {u"animation", cspAnimation, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"animation-name", cspAnimationName, cptString, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"animation-duration", cspAnimationDuration, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"animation-timing-function", cspAnimationTimingFunction, cptEnum, false, 0, false, 0, u"tm",
     &QMetaEnum::fromType<TCSSTiming>, nullptr},
    {u"clear", cspClear, cptString, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"counter-reset", cspCounterReset, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"counter-increment", cspCounterIncrement, cptString, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"transition-duration", cspTransitionDuration, cptNumber, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"mask-image", cspMaskImage, cptComplex, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"outline-color", cspOutlineColor, cptColor, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"outline-style", cspOutlineStyle, cptEnum, false, 0, false, 0, u"ls", &QMetaEnum::fromType<TLineStyle>, nullptr},
    {u"outline-width", cspOutlineWidth, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"outline-offset", cspOutlineOffset, cptLength, false, 0, false, 0, nullptr, nullptr, nullptr},
    {u"outline", cspOutline, cptComplex, false, 0, false, 0, nullptr, nullptr,
     u"outline-style, outline-color, outline-width"},
    {u"font-feature-settings", cspFontFeatureSettings, cptComplex, true, 0, false, 0, nullptr, nullptr, nullptr},
    {u"font-kerning", cspFontKerning, cptEnum, false, 0, false, 0, u"km", &QMetaEnum::fromType<TFontKerningMode>,
     nullptr},
    {u"unicode-bidi", cspUnicodeBidi, cptEnum, false, 0, false, 0, u"ub", &QMetaEnum::fromType<TCSSUnicodeBidi>,
     nullptr},
};

// Works in a fixed order: the record first, since the later steps need its pointer, then keywords
// and longhands. For "margin" there is no enumeration, and the list splits into four names, giving
// links to margin-top, margin-right, margin-bottom and margin-left in that order, all registered
// by earlier rows.
void RegisterRow(const TPropRow& Row)
{
    // The last two arguments are in the opposite order to the row's fields: DefaultValue comes
    // before NeedRecalc. Since bool and float convert into each other silently, swapping them
    // would compile and give "opacity" a default of 0.
    TCSSPropRec* Rec = AddCSSProperty(QString::fromUtf16(Row.Name), Row.Id, Row.PropType, Row.Inherited,
                                      Row.PercentBase, Row.DefaultValue, Row.NeedRecalc);
    // Not an alternative to the longhands below: "border-style" has both an enumeration and four
    // longhands, while "overflow" has longhands only.
    if (Row.EnumType)
        SetPropertyKeywords(Rec, QString::fromUtf16(Row.ShortKey), Row.EnumType());
    // The pieces are views into the row's literal, which lasts for the whole program, so no name
    // has to be copied for the lookup.
    if (Row.Longhands)
        for (QStringView Longhand : QStringView(Row.Longhands).split(u", "))
            AddLonghand(Rec, Longhand);
}

}  // namespace

// Answers False without touching Value when the property has no enumeration, so Value may be used
// only after True. "overflow" is such a case: its keywords are found through the records of
// overflow-x and overflow-y, not through its own.
bool TCSSPropRec::FindKeyword(const QString& Keyword, int& Value) const
{
    return HasKeywords() && TryEnumValueFromName(ShortKey, Keyword, EnumType, Value);
}

// Has to be called before properties are looked up. It may be called again and from several
// threads: later calls do nothing, and a call made during the first one waits until the table is
// filled. Nothing reached from RegisterRow may call it, because entering std::call_once again on
// the same flag from inside its own function would deadlock.
void RegisterCSSProperties()
{
    std::call_once(PropertyTableOnce, [] {
        // Goes strictly from the first row to the last, so by the time a shorthand is reached the
        // longhands above it can be found.
        for (const TPropRow& Row : PropRows)
            RegisterRow(Row);
    });
}

// Can also be used for a property that is not in PropRows, before or after the rows are
// registered. Go on with the returned pointer, which is the table's answer, when adding keywords
// or longhands.
TCSSPropRec* AddCSSProperty(const QString& Name, TCSSProperty Id, TCSSPropertyType PropType, bool Inherited,
                            std::uint8_t PercentBase, float DefaultValue, bool NeedRecalc)
{
    // The unique_ptr frees the record if copying the name throws. ShortKey, EnumType and Longhands
    // are not set here and keep their initial state until SetPropertyKeywords and AddLonghand fill
    // them.
    auto Rec = std::make_unique<TCSSPropRec>();
    // Must be set before AddNamed, which is passed no separate key and can learn the name only
    // from the record, through PropRecName.
    Rec->Name = Name;
    Rec->Id = Id;
    Rec->PropType = PropType;
    Rec->Inherited = Inherited;
    Rec->PercentBase = PercentBase;
    Rec->DefaultValue = DefaultValue;
    Rec->NeedRecalc = NeedRecalc;
    // release ends the local ownership, and the record stays at the same heap address for as long
    // as it exists. The pointers held in Longhands and by callers depend on that.
    return Table().AddNamed(Rec.release());
}

// Replaces whatever keywords the record had and returns the same record, so calls can be chained.
// Rec must not be null. Short key and enumeration are set together because FindKeyword uses them
// as a pair.
TCSSPropRec* SetPropertyKeywords(TCSSPropRec* Rec, const QString& ShortKey, const QMetaEnum& EnumType)
{
    Rec->ShortKey = ShortKey;
    Rec->EnumType = EnumType;
    return Rec;
}

// Appends to the end, so the order of calls becomes the expansion order. Repeats are not filtered
// out: adding a name twice lists it twice. Rec must not be null and is returned even when nothing
// was added.
TCSSPropRec* AddLonghand(TCSSPropRec* Rec, QStringView LonghandName)
{
    // A name that is not in the table yet is ignored, with no error. Moving a shorthand's row
    // above one of its longhands would therefore shorten its expansion quietly, with nothing
    // failing at start-up.
    if (TCSSPropRec* Longhand = FindCSSProperty(LonghandName))
        Rec->Longhands.push_back(Longhand);
    return Rec;
}

// The name is passed on as given, so a caller holding text from a style sheet has to lower its
// case first. Null can mean that nothing has been registered yet as well as that the name is
// unknown. The result can be modified, and a change to it is seen by everyone who uses the
// property.
TCSSPropRec* FindCSSProperty(QStringView LowerName)
{
    return PropertyTable ? PropertyTable->GetObject(LowerName) : nullptr;
}

// Counts records by name, not distinct properties: both spellings of an alias are included, and so
// are the "unknown" and "all" rows. It is 0 before registration.
int CSSPropertyTableCount()
{
    return PropertyTable ? PropertyTable->Count() : 0;
}

// Walks the table's slots and skips the empty ones, so the order is that of the slots and not of
// registration; a shorthand may well come before its longhands. The pointers still belong to the
// table.
std::vector<const TCSSPropRec*> CSSPropertyRecords()
{
    // Stays empty when nothing has been registered. Otherwise it is a snapshot: properties added
    // after the call are not in it.
    std::vector<const TCSSPropRec*> Result;
    if (PropertyTable)
        for (int Slot = 0; Slot < PropertyTable->Capacity(); ++Slot)
            if (!PropertyTable->IsEmptySlot(Slot))
                Result.push_back(PropertyTable->ValueAt(Slot));
    return Result;
}
