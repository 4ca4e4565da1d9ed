#pragma once
// The process-wide table of CSS properties: one record per property name
// telling the declaration compiler how to validate a value, the shorthand
// expansion which longhands a shorthand has, and the cascade whether the
// property is inherited and what its percentages refer to.

#include "pressbench/dom/animated_values.h"

#include <QMetaEnum>
#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Property identifiers; stored and compared by ordinal throughout the engine.
enum TCSSProperty : std::uint8_t
{
    cspUnknown,                  // 0
    cspDisplay,                  // 1
    cspFloat,                    // 2
    cspPage,                     // 3
    cspPointerEvents,            // 4
    cspSize,                     // 5
    cspPosition,                 // 6
    cspColumnRule,               // 7
    cspColumnGap,                // 8
    cspColumnWidth,              // 9
    cspColumnCount,              // 10
    cspTransition,               // 11
    cspTransitionDelay,          // 12
    cspContentEditable,          // 13
    cspAppearance,               // 14
    cspMinWidth,                 // 15
    cspMaxWidth,                 // 16
    cspMinHeight,                // 17
    cspMaxHeight,                // 18
    cspLineHeight,               // 19
    cspFont,                     // 20
    cspFontFamily,               // 21
    cspTextIndent,               // 22
    cspLetterSpacing,            // 23
    cspBorderSpacing,            // 24
    cspLeft,                     // 25
    cspTop,                      // 26
    cspRight,                    // 27
    cspBottom,                   // 28
    cspMarginLeft,               // 29
    cspMarginTop,                // 30
    cspMarginRight,              // 31
    cspMarginBottom,             // 32
    cspMargin,                   // 33
    cspInset,                    // 34
    cspInsetBlock,               // 35
    cspInsetInline,              // 36
    cspInsetBlockStart,          // 37
    cspInsetBlockEnd,            // 38
    cspInsetInlineStart,         // 39
    cspInsetInlineEnd,           // 40
    cspMarginBlockStart,         // 41
    cspMarginBlockEnd,           // 42
    cspMarginInlineStart,        // 43
    cspMarginInlineEnd,          // 44
    cspPaddingBlockStart,        // 45
    cspPaddingBlockEnd,          // 46
    cspPaddingInlineStart,       // 47
    cspPaddingInlineEnd,         // 48
    cspBorderBlockStartWidth,    // 49
    cspBorderBlockEndWidth,      // 50
    cspBorderInlineStartWidth,   // 51
    cspBorderInlineEndWidth,     // 52
    cspBorderBlockStartStyle,    // 53
    cspBorderBlockEndStyle,      // 54
    cspBorderInlineStartStyle,   // 55
    cspBorderInlineEndStyle,     // 56
    cspBorderBlockStartColor,    // 57
    cspBorderBlockEndColor,      // 58
    cspBorderInlineStartColor,   // 59
    cspBorderInlineEndColor,     // 60
    cspBorderBlockStart,         // 61
    cspBorderBlockEnd,           // 62
    cspBorderInlineStart,        // 63
    cspBorderInlineEnd,          // 64
    cspMarginBlock,              // 65
    cspMarginInline,             // 66
    cspPaddingBlock,             // 67
    cspPaddingInline,            // 68
    cspBorderBlockWidth,         // 69
    cspBorderInlineWidth,        // 70
    cspBorderBlockStyle,         // 71
    cspBorderInlineStyle,        // 72
    cspBorderBlockColor,         // 73
    cspBorderInlineColor,        // 74
    cspBorderBlock,              // 75
    cspBorderInline,             // 76
    cspInlineSize,               // 77
    cspBlockSize,                // 78
    cspMinInlineSize,            // 79
    cspMinBlockSize,             // 80
    cspMaxInlineSize,            // 81
    cspMaxBlockSize,             // 82
    cspPaddingLeft,              // 83
    cspPaddingTop,               // 84
    cspPaddingRight,             // 85
    cspPaddingBottom,            // 86
    cspPadding,                  // 87
    cspWidth,                    // 88
    cspHeight,                   // 89
    cspTableLayout,              // 90
    cspTextOverflow,             // 91
    cspDraggable,                // 92
    cspColor,                    // 93
    cspContainerName,            // 94
    cspTextDecorationColor,      // 95
    cspTextDecorationStyle,      // 96
    cspTextDecorationLine,       // 97
    cspTextDecoration,           // 98
    cspPageBreakBefore,          // 99
    cspPageBreakAfter,           // 100
    cspPageBreakInside,          // 101
    cspResize,                   // 102
    cspBoxReflect,               // 103
    cspBorder,                   // 104
    cspBorderRadius,             // 105
    cspBorderTopLeftradius,      // 106
    cspBorderTopRightRadius,     // 107
    cspBorderBottomLeftRadius,   // 108
    cspBorderBottomRightRadius,  // 109
    cspBorderColor,              // 110
    cspBorderTopColor,           // 111
    cspBorderRightColor,         // 112
    cspBorderBottomColor,        // 113
    cspBorderLeftColor,          // 114
    cspBorderWidth,              // 115
    cspBorderTopWidth,           // 116
    cspBorderRightWidth,         // 117
    cspBorderBottomWidth,        // 118
    cspBorderLeftWidth,          // 119
    cspBorderStyle,              // 120
    cspBorderTopStyle,           // 121
    cspBorderRightStyle,         // 122
    cspBorderBottomStyle,        // 123
    cspBorderLeftStyle,          // 124
    cspBorderTop,                // 125
    cspBorderRight,              // 126
    cspBorderBottom,             // 127
    cspBorderLeft,               // 128
    cspBoxShadow,                // 129
    cspTextShadow,               // 130
    cspFlexDirection,            // 131
    cspJustifyContent,           // 132
    cspAlignItems,               // 133
    cspAlignSelf,                // 134
    cspFlexBasis,                // 135
    cspFlexGrow,                 // 136
    cspFlexShrink,               // 137
    cspFlexWrap,                 // 138
    cspFlex,                     // 139
    cspFlexFlow,                 // 140
    cspTextTransform,            // 141
    cspCursor,                   // 142
    cspBorderCollapse,           // 143
    cspTextAlign,                // 144
    cspFontSize,                 // 145
    cspFontStyle,                // 146
    cspFontWeight,               // 147
    cspOpacity,                  // 148
    cspListStyleType,            // 149
    cspListStyle,                // 150
    cspBoxSizing,                // 151
    cspVerticalAlign,            // 152
    cspOverflowX,                // 153
    cspOverflowY,                // 154
    cspOverflow,                 // 155
    cspBackground,               // 156
    cspBackgroundColor,          // 157
    cspBackgroundImage,          // 158
    cspBackgroundPositionX,      // 159
    cspbackgroundPositionY,      // 160
    cspBackgroundPosition,       // 161
    cspBackgroundRepeat,         // 162
    cspBackgroundAttachment,     // 163
    cspBackgroundOrigin,         // 164
    cspBackgroundSize,           // 165
    cspWritingMode,              // 166
    cspContent,                  // 167
    cspTransform,                // 168
    cspTransformOrigin,          // 169
    cspVisibility,               // 170
    cspZIndex,                   // 171
    cspDirection,                // 172
    cspWordWrap,                 // 173
    cspWordBreak,                // 174
    cspClipPath,                 // 175
    cspDominantBaseline,         // 176
    cspFill,                     // 177
    cspFillOpacity,              // 178
    cspFillRule,                 // 179
    cspStroke,                   // 180
    cspStrokeWidth,              // 181
    cspStrokeOpacity,            // 182
    cspStopColor,                // 183
    cspBreakAfter,               // 184
    cspStopOpacity,              // 185
    cspStrokeDasharray,          // 186
    cspStrokeDashoffset,         // 187
    cspStrokeLinejoin,           // 188
    cspStrokeLinecap,            // 189
    cspShapeRendering,           // 190
    cspTextAnchor,               // 191
    cspWhiteSpace,               // 192
    cspZoom,                     // 193
    cspFilter,                   // 194
    cspHyphens,                  // 195
    cspTabStops,                 // 196
    cspTabInterval,              // 197
    cspAnimation,                // 198
    cspAnimationName,            // 199
    cspAnimationDuration,        // 200
    cspAnimationTimingFunction,  // 201
    cspClear,                    // 202
    cspCounterReset,             // 203
    cspCounterIncrement,         // 204
    cspTransitionDuration,       // 205
    cspWordSpacing,              // 206
    cspListStylePosition,        // 207
    cspMaskImage,                // 208
    cspOutline,                  // 209
    cspOutlineColor,             // 210
    cspOutlineStyle,             // 211
    cspOutlineWidth,             // 212
    cspOutlineOffset,            // 213
    cspFontFeatureSettings,      // 214
    cspFontKerning,              // 215
    cspUnicodeBidi,              // 216
    cspMarkerStart,              // 217
    cspMarkerEnd,                // 218
    cspQuotes,                   // 219
    cspBackfaceVisibility,       // 220
    cspTransformStyle,           // 221
    cspDudFlexBox,               // 222
    cspDudLineClamp,             // 223
    cspDudBoxOrient,             // 224
    cspDudWebkitBox,             // 225
    cspContainerType,            // 226
    cspContainer,                // 227
    cspTabWrap,                  // 228
    cspTabOrigin,                // 229
    cspAspectRatio,              // 230
    cspRx,                       // 231
    cspRy,                       // 232
    cspDudBgClip,                // 233
    cspDudTextFill,              // 234
    cspRowGap,                   // 235
    cspGap,                      // 236
};
constexpr int CSSPropertyCount = 237;

enum TCSSPropertyType : std::uint8_t
{
    cptLength,
    cptNumber,
    cptColor,
    cptString,
    cptEnum,
    cptComplex
};

// Keyword enumerations. A CSS keyword is the value name of its property's
// enumeration after the property's short key, with every "-" removed.
namespace CssKeywords {
Q_NAMESPACE

enum TDisplayStyle
{
    dsInline,
    dsBlock,
    dsInlineBlock,
    dsNone,
    dsTable,
    dsTableRow,
    dsTableRowGroup,
    dsTableCell,
    dsListItem,
    dsFlex,
    dsInlineFlex,
    dsInlineTable
};
Q_ENUM_NS(TDisplayStyle)

enum TFloat
{
    fNone,
    fLeft,
    fRight,
    fFootNote
};
Q_ENUM_NS(TFloat)

enum TCSSPointerEvents
{
    peAuto,
    peNone
};
Q_ENUM_NS(TCSSPointerEvents)

enum TElementPosition
{
    epStatic,
    epRelative,
    epAbsolute,
    epFixed,
    epRunning,
    epSticky
};
Q_ENUM_NS(TElementPosition)

enum TCSSAppearance
{
    caNone,
    caButton,
    caCheckbox,
    caRadio
};
Q_ENUM_NS(TCSSAppearance)

enum TCSSFontStyle
{
    cfsNormal,
    cfsItalic,
    cfsOblique
};
Q_ENUM_NS(TCSSFontStyle)

enum TCSSFontWeight
{
    fwNormal,
    fwBold,
    fwLighter,
    fwBolder,
    fw100,
    fw200,
    fw300,
    fw400,
    fw500,
    fw600,
    fw700,
    fw800,
    fw900
};
Q_ENUM_NS(TCSSFontWeight)

enum TLineStyle
{
    lsNone,
    lsHidden,
    lsSolid,
    lsDotted,
    lsDashed,
    lsDouble,
    lsGroove,
    lsRidge,
    lsInset,
    lsOutset
};
Q_ENUM_NS(TLineStyle)

enum TCSSTableLayout
{
    tlAuto,
    tlFixed
};
Q_ENUM_NS(TCSSTableLayout)

enum TCSSTextOverflow
{
    toClip,
    toEllipsis
};
Q_ENUM_NS(TCSSTextOverflow)

enum TCSSDudFlexBox
{
    chfNo,
    chfYes
};
Q_ENUM_NS(TCSSDudFlexBox)

enum TCSSBoxOrient
{
    cboHorizontal,
    cboVertical,
    cboInlineAxis,
    cboBlockAxis
};
Q_ENUM_NS(TCSSBoxOrient)

enum TCSSDudWebkitBox
{
    chwNo,
    chwYes
};
Q_ENUM_NS(TCSSDudWebkitBox)

enum TCSSDraggable
{
    dgFalse,
    dgTrue,
    dgAuto
};
Q_ENUM_NS(TCSSDraggable)

enum TElementResize
{
    erNone,
    erBoth,
    erHorizontal,
    erVertical
};
Q_ENUM_NS(TElementResize)

enum TCSSPageBreak
{
    pbAuto,
    pbAlways,
    pbAvoid,
    pbLeft,
    pbRight
};
Q_ENUM_NS(TCSSPageBreak)

enum TCSSFlexDirection
{
    fdRow,
    fdRowReverse,
    fdColumn,
    fdColumnReverse
};
Q_ENUM_NS(TCSSFlexDirection)

enum TCSSJustifyContent
{
    jcFlexStart,
    jcFlexEnd,
    jcCenter,
    jcSpaceBetween,
    jcSpaceAround
};
Q_ENUM_NS(TCSSJustifyContent)

enum TCSSAlignItems
{
    aiNormal,
    aiFlexStart,
    aiFlexEnd,
    aiCenter,
    aiStretch,
    aiBaseLine,
    aiInherit
};
Q_ENUM_NS(TCSSAlignItems)

enum TCSSFlexWrap
{
    fwNowrap,
    fwWrap,
    fwReverse
};
Q_ENUM_NS(TCSSFlexWrap)

enum TCSSTextTransform
{
    cttNone,
    cttLowerCase,
    cttUpperCase,
    cttCapitalize
};
Q_ENUM_NS(TCSSTextTransform)

enum TCSSCursor
{
    ecAuto,
    ecCrossHair,
    ecDefault,
    ecPointer,
    ecText,
    ecHelp,
    ecWResize,
    ecEResize,
    ecNResize,
    ecSResize
};
Q_ENUM_NS(TCSSCursor)

enum TBorderCollapse
{
    bcSeparate,
    bcCollapse
};
Q_ENUM_NS(TBorderCollapse)

enum THAlign
{
    thInherit,
    thStart,
    thEnd,
    thLeft,
    thRight,
    thCenter,
    thJustify,
    thXCenter
};
Q_ENUM_NS(THAlign)

enum TListStyleType
{
    lstCircle,
    lstNone,
    lstDisc,
    lstSquare,
    lstDecimal,
    lstLowerAlpha,
    lstUpperAlpha,
    lstLowerLatin,
    lstUpperLatin,
    lstLowerRoman,
    lstUpperRoman
};
Q_ENUM_NS(TListStyleType)

enum TCSSListStylePosition
{
    lspOutside,
    lspInside
};
Q_ENUM_NS(TCSSListStylePosition)

enum TBoxSizing
{
    bsContentbox,
    bsBorderbox,
    bsPaddingbox
};
Q_ENUM_NS(TBoxSizing)

enum TCSSTextDecorationStyle
{
    tsSolid,
    tsDouble,
    tsDotted,
    tsDashed,
    tsWavy
};
Q_ENUM_NS(TCSSTextDecorationStyle)

enum TCSSTextDecorationLine
{
    tlNone,
    tlUnderline,
    tlOverLine,
    tlLineThrough
};
Q_ENUM_NS(TCSSTextDecorationLine)

enum TVAlign
{
    vaBaseLine,
    vaTop,
    vaBottom,
    vaMiddle,
    vaSub,
    vaSuper,
    vaTextTop,
    vaTextBottom
};
Q_ENUM_NS(TVAlign)

enum TElementOverflow
{
    eoVisible,
    eoHidden,
    eoScroll,
    eoAuto
};
Q_ENUM_NS(TElementOverflow)

enum TBackgroundRepeat
{
    brRepeat,
    brRepeatX,
    brRepeatY,
    brNoRepeat
};
Q_ENUM_NS(TBackgroundRepeat)

enum TBackgroundAttachment
{
    baScroll,
    baFixed
};
Q_ENUM_NS(TBackgroundAttachment)

enum TBackgroundOrigin
{
    boPaddingBox,
    boBorderBox,
    boContentBox
};
Q_ENUM_NS(TBackgroundOrigin)

enum TCSSBackgroundClip
{
    bclBorderBox,
    bclPaddingBox,
    bclContentBox,
    bclText
};
Q_ENUM_NS(TCSSBackgroundClip)

enum TCSSTransformStyle
{
    ctsFlat,
    ctsPreserve3d
};
Q_ENUM_NS(TCSSTransformStyle)

enum TCSSBackfaceVisibility
{
    cbvVisible,
    cbvHidden
};
Q_ENUM_NS(TCSSBackfaceVisibility)

enum TCSSContainerType
{
    cctNormal,
    cctSize,
    cctInlineSize
};
Q_ENUM_NS(TCSSContainerType)

enum TCSSVisibility
{
    cvVisible,
    cvHidden
};
Q_ENUM_NS(TCSSVisibility)

enum TCSSDirection
{
    cdLTR,
    cdRTL
};
Q_ENUM_NS(TCSSDirection)

enum TCSSWordWrap
{
    wwNormal,
    wwBreakWord,
    wwAnywhere
};
Q_ENUM_NS(TCSSWordWrap)

enum TCSSWordBreak
{
    wbNormal,
    wbBreakWord,
    wbBreakAll,
    wbKeepAll,
    wbHyphens
};
Q_ENUM_NS(TCSSWordBreak)

enum TWhiteSpace
{
    wsNormal,
    wsNowrap,
    wsPre,
    wsPreLine,
    wsPreWrap
};
Q_ENUM_NS(TWhiteSpace)

enum TCSSHyphens
{
    chNone,
    chManual,
    chAuto
};
Q_ENUM_NS(TCSSHyphens)

enum TCSSBreakAfter
{
    cbaAuto,
    cbaAvoid,
    cbaAlways,
    cbaAll,
    cbaAvoidPage,
    cbaPage,
    cbaLeft,
    cbaRight,
    cbaRecto,
    cbaVerso,
    cbaAvoidColumn,
    cbaColumn,
    cbaAvoidRegion,
    cbaRegion
};
Q_ENUM_NS(TCSSBreakAfter)

enum TCSSWritingMode
{
    wmHorizontalTB,
    wmVerticalRL,
    wmVerticalLR,
    wmSidewaysRL,
    wmSidewaysLR
};
Q_ENUM_NS(TCSSWritingMode)

enum TFontKerningMode
{
    kmAuto,
    kmNormal,
    kmNone
};
Q_ENUM_NS(TFontKerningMode)

enum TCSSUnicodeBidi
{
    ubNormal,
    ubEmbed,
    ubIsolate,
    ubBidiOverride,
    ubIsolateOverride,
    ubPlainText
};
Q_ENUM_NS(TCSSUnicodeBidi)

}  // namespace CssKeywords

using CssKeywords::TDisplayStyle;
using enum CssKeywords::TDisplayStyle;
using CssKeywords::TFloat;
using enum CssKeywords::TFloat;
using CssKeywords::TCSSPointerEvents;
using enum CssKeywords::TCSSPointerEvents;
using CssKeywords::TElementPosition;
using enum CssKeywords::TElementPosition;
using CssKeywords::TCSSAppearance;
using enum CssKeywords::TCSSAppearance;
using CssKeywords::TCSSFontStyle;
using enum CssKeywords::TCSSFontStyle;
using CssKeywords::TCSSFontWeight;
using enum CssKeywords::TCSSFontWeight;
using CssKeywords::TLineStyle;
using enum CssKeywords::TLineStyle;
using CssKeywords::TCSSTableLayout;
using enum CssKeywords::TCSSTableLayout;
using CssKeywords::TCSSTextOverflow;
using enum CssKeywords::TCSSTextOverflow;
using CssKeywords::TCSSDudFlexBox;
using enum CssKeywords::TCSSDudFlexBox;
using CssKeywords::TCSSBoxOrient;
using enum CssKeywords::TCSSBoxOrient;
using CssKeywords::TCSSDudWebkitBox;
using enum CssKeywords::TCSSDudWebkitBox;
using CssKeywords::TCSSDraggable;
using enum CssKeywords::TCSSDraggable;
using CssKeywords::TElementResize;
using enum CssKeywords::TElementResize;
using CssKeywords::TCSSPageBreak;
using enum CssKeywords::TCSSPageBreak;
using CssKeywords::TCSSFlexDirection;
using enum CssKeywords::TCSSFlexDirection;
using CssKeywords::TCSSJustifyContent;
using enum CssKeywords::TCSSJustifyContent;
using CssKeywords::TCSSAlignItems;
using enum CssKeywords::TCSSAlignItems;
using CssKeywords::TCSSFlexWrap;
using enum CssKeywords::TCSSFlexWrap;
using CssKeywords::TCSSTextTransform;
using enum CssKeywords::TCSSTextTransform;
using CssKeywords::TCSSCursor;
using enum CssKeywords::TCSSCursor;
using CssKeywords::TBorderCollapse;
using enum CssKeywords::TBorderCollapse;
using CssKeywords::THAlign;
using enum CssKeywords::THAlign;
using CssKeywords::TListStyleType;
using enum CssKeywords::TListStyleType;
using CssKeywords::TCSSListStylePosition;
using enum CssKeywords::TCSSListStylePosition;
using CssKeywords::TBoxSizing;
using enum CssKeywords::TBoxSizing;
using CssKeywords::TCSSTextDecorationStyle;
using enum CssKeywords::TCSSTextDecorationStyle;
using CssKeywords::TCSSTextDecorationLine;
using enum CssKeywords::TCSSTextDecorationLine;
using CssKeywords::TVAlign;
using enum CssKeywords::TVAlign;
using CssKeywords::TElementOverflow;
using enum CssKeywords::TElementOverflow;
using CssKeywords::TBackgroundRepeat;
using enum CssKeywords::TBackgroundRepeat;
using CssKeywords::TBackgroundAttachment;
using enum CssKeywords::TBackgroundAttachment;
using CssKeywords::TBackgroundOrigin;
using enum CssKeywords::TBackgroundOrigin;
using CssKeywords::TCSSBackgroundClip;
using enum CssKeywords::TCSSBackgroundClip;
using CssKeywords::TCSSTransformStyle;
using enum CssKeywords::TCSSTransformStyle;
using CssKeywords::TCSSBackfaceVisibility;
using enum CssKeywords::TCSSBackfaceVisibility;
using CssKeywords::TCSSContainerType;
using enum CssKeywords::TCSSContainerType;
using CssKeywords::TCSSVisibility;
using enum CssKeywords::TCSSVisibility;
using CssKeywords::TCSSDirection;
using enum CssKeywords::TCSSDirection;
using CssKeywords::TCSSWordWrap;
using enum CssKeywords::TCSSWordWrap;
using CssKeywords::TCSSWordBreak;
using enum CssKeywords::TCSSWordBreak;
using CssKeywords::TWhiteSpace;
using enum CssKeywords::TWhiteSpace;
using CssKeywords::TCSSHyphens;
using enum CssKeywords::TCSSHyphens;
using CssKeywords::TCSSBreakAfter;
using enum CssKeywords::TCSSBreakAfter;
using CssKeywords::TCSSWritingMode;
using enum CssKeywords::TCSSWritingMode;
using CssKeywords::TFontKerningMode;
using enum CssKeywords::TFontKerningMode;
using CssKeywords::TCSSUnicodeBidi;
using enum CssKeywords::TCSSUnicodeBidi;

// One registered property name.
class TCSSPropRec
{
public:
    QString Name;  // lower case; the table key
    TCSSProperty Id = cspUnknown;
    TCSSPropertyType PropType = cptNumber;
    // What a percentage refers to: 0 own inner width, 1 own inner height,
    // 2 font size, 3 containing inner width, 4 containing inner height.
    std::uint8_t PercentBase = 0;
    bool Inherited = false;
    float DefaultValue = 0;
    bool NeedRecalc = false;              // a change needs a new layout, not only a repaint
    std::vector<TCSSPropRec*> Longhands;  // a shorthand's longhands in expansion order
    QMetaEnum EnumType;                   // invalid unless a keyword property with an enumeration
    QString ShortKey;

    bool HasKeywords() const { return EnumType.isValid(); }
    // The ordinal of Keyword in EnumType (ShortKey + Keyword without "-",
    // ASCII case ignored); False when it is no keyword of the property.
    bool FindKeyword(const QString& Keyword, int& Value) const;
};

// Creates the table and registers every property, once per process; later
// calls do nothing. Called at start-up before any style sheet is read.
void RegisterCSSProperties();

// Creates a record and adds it under Name (replacing a record of that name);
// answers the record. The first call creates the table.
TCSSPropRec* AddCSSProperty(const QString& Name, TCSSProperty Id, TCSSPropertyType PropType, bool Inherited,
                            std::uint8_t PercentBase, float DefaultValue, bool NeedRecalc);
// Makes Rec a keyword property; answers Rec.
TCSSPropRec* SetPropertyKeywords(TCSSPropRec* Rec, const QString& ShortKey, const QMetaEnum& EnumType);
// Appends the record of LonghandName to Rec's longhands; an unregistered name
// is ignored. Answers Rec.
TCSSPropRec* AddLonghand(TCSSPropRec* Rec, QStringView LonghandName);

// The record of a lower-case property name; nil when it is not registered or
// the table is not built.
TCSSPropRec* FindCSSProperty(QStringView LowerName);
// Number of registered names (0 before registration).
int CSSPropertyTableCount();
// Every registered record, in no particular order (empty before
// registration).
std::vector<const TCSSPropRec*> CSSPropertyRecords();

// Identifier groups of the logical properties (bounds included).
constexpr bool IsLogicalInset(int Id)
{
    return Id >= 35 && Id <= 40;
}
constexpr bool IsLogicalLonghand(int Id)
{
    return Id >= 41 && Id <= 64;
}
constexpr bool IsLogicalShorthand(int Id)
{
    return Id >= 65 && Id <= 74;
}
constexpr bool IsLogicalBoxProperty(int Id)
{
    return Id >= 41 && Id <= 76;
}
constexpr bool IsLogicalSize(int Id)
{
    return Id >= 77 && Id <= 82;
}
