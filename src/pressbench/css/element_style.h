#pragma once
// TBaseElementStyle: the computed style of one styled node. It keeps the
// declarations that won the cascade (FProps, highest priority first) and a
// few eagerly computed fields; every other value is read on demand through
// accessors named after the CSS properties, which apply the property's
// default, inheritance, running transitions and percentage base.

#include "pressbench/css/animations.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/css/declaration_list.h"
#include "pressbench/css/measure.h"
#include "pressbench/dom/lazy_vector.h"

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_lists.h"
#include "pressbench/dom/ht_text.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class TStyledHTMLNode;

// Set of TCSSProperty.
using TCSSproperties = std::bitset<CSSPropertyCount>;

enum TCSSGeneralProperty : std::uint8_t
{
    cgBorder,
    cgMargin,
    cgPadding,
    cgBackground
};

// Set of TCSSGeneralProperty.
class TCSSGeneralProperties
{
public:
    constexpr bool Has(TCSSGeneralProperty P) const { return (FBits & Bit(P)) != 0; }
    constexpr void Include(TCSSGeneralProperty P) { FBits |= Bit(P); }
    constexpr void Clear() { FBits = 0; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TCSSGeneralProperties&) const = default;

private:
    static constexpr std::uint8_t Bit(TCSSGeneralProperty P) { return std::uint8_t(1u << P); }
    std::uint8_t FBits = 0;
};

// Per declaration with var(): the declarations its resolved value compiled
// into, reused by the next cascade.
struct TCSSVarCacheEntry
{
    const TCSSValue* Declaration = nullptr;
    std::vector<TCSSValue*> Resolved;
};

// One reusable record per property for values computed from the parent,
// and one per physical property for copies of logical declarations.
struct TCSSInheritRec
{
    const TCSSPropRec* Prop = nullptr;
    TCSSValue* Value = nullptr;
    bool Physical = false;
};

// Records owned by a style and reused by later cascades: what var()
// references compiled into, the computed inherit values and copies of
// logical declarations, and the values those point at. Few styles have any.
struct TCSSStyleRecords
{
    std::vector<TCSSVarCacheEntry> VarCache;
    std::vector<std::unique_ptr<TCSSValue>> VarOwned;
    std::vector<TCSSInheritRec> InheritRecs;
};

// Snapshot of one computed value, for change detection.
struct TCSSPropValueRec
{
    const TCSSValue* Value = nullptr;
    union
    {
        float AsFloat = 0;
        std::int32_t AsInt;
    } Number;
    float RawLength = 0;
    const TCSSPropRec* Prop = nullptr;
};

// column-rule: width, line style and colour.
struct TCSSColumnRule
{
    TMeasure Width;
    TLineStyle Style = lsNone;
    quint32 Color = 0;
};

// The no-colour value of colour properties.
constexpr quint32 CSSNoColor = 0x1FFFFFFF;

class TBaseElementStyle : public IMeasureStyle
{
public:
    TBaseElementStyle();
    virtual ~TBaseElementStyle();
    TBaseElementStyle(const TBaseElementStyle&) = delete;
    TBaseElementStyle& operator=(const TBaseElementStyle&) = delete;

    // Writes the eager fields for one winning declaration; defined with the
    // cascade.
    virtual void ApplyValue(const TCSSValue& Value, TCSSTokenSequence& Tokens);
    virtual bool SameAs(TBaseElementStyle* Other, bool Force);
    // Tokens is positioned on a var( function: replaces its tokens by the
    // variable's value. The base has no variables.
    virtual void ResolveVarReference(TCSSTokenSequence& Tokens);
    virtual bool GetVariable(const QString& Name, TCSSTokens& ValueTokens);
    // Copies the inherited eager fields from the parent's style.
    virtual void Inherit(TBaseElementStyle* Parent);
    // Empties the style before a new cascade.
    virtual void Reset(bool ClearLastProps);
    virtual QString FontFamily();
    virtual float ExHeightRatio() const;

    // IMeasureStyle
    IMeasureElement* Element() const override;
    float IntFontSize() const override { return FIntFontSize; }
    float ExHeight() const override;
    float Zoom() const override { return FZoom; }
    int CQChild() const override { return FCQChild; }
    IMeasureElement* FindQueryContainer(IMeasureElement* From, bool InlineAxis) const override;

    TStyledHTMLNode* Node() const { return FElement; }
    void SetIntFontSize(float Value) { FIntFontSize = Value; }
    void SetZoom(float Value) { FZoom = Value; }
    const float* IntFontSizeRef() const { return &FIntFontSize; }
    TDisplayStyle Display() const { return FDisplay; }
    TElementPosition Position() const { return FPosition; }
    // Style of the parent node; nil for the root.
    TBaseElementStyle* ParentStyle() const;
    // The nearest style from this one up where Climb stops: one declaring
    // its property (line-height or font for ccLineHeightOrFont, colour or
    // any transition for ccColorOrTransition); nil when none does.
    TBaseElementStyle* ClimbTo(TCSSClimb Climb) const;
    // The nearest style from this one up declaring Id; nil when none does.
    TBaseElementStyle* DeclaringStyle(TCSSProperty Id) const;
    // To be called when the declarations or transitions change: forgets the
    // remembered climbs that may rest on them.
    void DeclarationsChanged();

    // Lookup primitives.
    TCSSValue* FindPropById(TCSSProperty Id) const;
    TCSSValue* FindProp(TCSSProperty Id, bool AInherited) const;
    TCSSValue* FindPropWithNode(TCSSProperty Id, TStyledHTMLNode*& Node) const;
    int GetEnumProp(TCSSProperty Id, int Default) const;
    bool GetNumberProp(TCSSProperty Id, float& Value, bool ATransitions, bool AInherit) const;
    bool GetColorProp(TCSSProperty Id, quint32& Colour, bool ATransitions, bool AInherit);
    void GetMeasure(TCSSProperty Id, TMeasure& Result, bool ATransitions, bool AInherit, const float* PercentBase);
    float GetPixelProp(TCSSProperty Id);
    const float* GetPropParent(const TCSSPropRec& Prop) const;
    TCSSValue* FirstDeclOf(const TCSSproperties& Set) const;
    void DeleteProps(const TCSSproperties& Set);
    bool ApplyPseudoClass(TCSSPseudoClass PClass, bool Add);
    bool GetTransitionColor(TCSSProperty Id, quint32& Colour) const;
    bool GetTransitionValue(TCSSProperty Id, float& Value) const;
    bool GetTransitionMeasure(TCSSProperty Id, TMeasure& Measure);
    // Container-query measures are evaluated at once, counted on the parent.
    void ComputeCQMeasure(TMeasure& Measure);
    // R times the node's pixel scale, rounded half away from zero.
    TRectF ScaleRect(const TRectF& R) const;

    // Change detection against the snapshot of the last layout.
    void SaveLastProps();
    void SetLastPropValue(const QString& PropName, float Value);
    quint32 GetLastColorProp(TCSSProperty Id, bool AInherit) const;
    bool GetLastNumberProp(TCSSProperty Id, float& Value, bool AInherit) const;
    bool StyleChanged(bool& NeedRecalc, bool& NeedRepaint);

    // Keyword accessors (ordinals of the named enumerations).
    TCSSAppearance Appearance() const;
    TCSSAlignItems AlignItems() const;
    TCSSAlignItems AlignSelf() const;
    TBackgroundAttachment BackgroundAttachment() const;
    TBackgroundOrigin BackgroundOrigin() const;
    TBackgroundRepeat BackgroundRepeat() const;
    TCSSBreakAfter BreakAfter() const;
    TCSSDraggable Draggable() const;
    TCSSFlexDirection FlexDirection() const;
    TCSSFlexWrap FlexWrap() const;
    TCSSJustifyContent JustifyContent() const;
    TFloat Float() const;
    TCSSPageBreak PageBreakBefore() const;
    TCSSPageBreak PageBreakAfter() const;
    TCSSPageBreak PageBreakInside() const;
    TElementResize Resize() const;
    TCSSTableLayout TableLayout() const;
    TCSSTextOverflow TextOverflow() const;
    TCSSTextDecorationStyle TextDecorationStyle() const;
    TCSSPointerEvents PointerEvents() const;
    TCSSUnicodeBidi UnicodeBidi() const;
    TElementOverflow OverflowX() const;
    TElementOverflow OverflowY() const;
    bool DudFlexBox() const;
    TBorderCollapse BorderCollapse() const;
    TCSSCursor Cursor() const;
    TCSSDirection Direction() const;
    TCSSHyphens Hyphens() const;
    TCSSListStylePosition ListStylePosition() const;
    TCSSWordBreak WordBreak() const;
    TCSSWordWrap WordWrap() const;
    TCSSWritingMode WritingMode() const;
    TListStyleType ListStyleType() const;
    TCSSTextTransform TextTransform() const;
    TBoxSizing BoxSizing() const;
    TCSSTextDecorationLine TextDecorationLine() const;
    THAlign TextAlign() const;
    TVAlign VerticalAlign() const;

    // Number, colour and text accessors.
    float FlexGrow() const;
    float FlexShrink() const;
    float Opacity() const;
    int ColumnCount() const;
    int TransitionDelay() const;
    quint32 TextColor();
    quint32 TextDecorationColor();
    quint32 BackgroundColor();
    bool TextFillColor(quint32& Colour);
    bool BackgroundPresent();
    bool BackgroundClipText() const;
    THtFontStyles TextStyle() const { return CalculatedTextStyle; }
    THtFontStyles FontStyle() const;
    int FontWeight() const;
    float AspectRatio() const;
    int Page() const;
    QString PageSize() const;
    QString RunningBlock() const;
    bool ContentEditable() const;
    TCSSValue* BoxReflect() const;
    TCSSValue* Filter() const;
    TCSSValue* TabStops() const;
    void ColumnRule(TCSSColumnRule& Rule);
    int DudLineClamp() const;
    TCSSWordBreak EffectiveWordBreak() const;
    bool OverflowWrapCuts() const;
    bool BreakWordIsSoft() const;
    bool CutsMinContent() const;

    // Structured values.
    TElementBackground* Background();
    void BoxShadow(TElementShadow& Shadow);
    void TextShadow(TElementShadow& Shadow);
    bool NoShadow();
    bool NoTextShadow();
    void GetTransform(TTransform& Transform, bool UseTransitions);
    bool HasTransform() const;
    bool BackfaceHidden();

    // Length accessors.
    void Width(TMeasure& Result);
    void Height(TMeasure& Result);
    void MinWidth(TMeasure& Result);
    void MaxWidth(TMeasure& Result);
    void MinHeight(TMeasure& Result);
    void MaxHeight(TMeasure& Result);
    void Left(TMeasure& Result);
    void Right(TMeasure& Result);
    void Top(TMeasure& Result);
    void Bottom(TMeasure& Result);
    void FlexBasis(TMeasure& Result);
    void BackgroundPositionX(TMeasure& Result);
    void BackgroundPositionY(TMeasure& Result);
    void ColumnWidth(TMeasure& Result);
    void TabInterval(TMeasure& Result);
    void TabOrigin(TMeasure& Result);
    // column-gap (Columns) or row-gap as declared; normal stays initial.
    void Gap(bool Columns, TMeasure& Result);
    // The multi-column gap: column-gap, 1em for normal.
    void ColumnGap(TMeasure& Result);
    void TextIndent(TMeasure& Result);
    void LetterSpacing(TMeasure& Result);
    void WordSpacing(TMeasure& Result);
    void BorderSpacingX(TMeasure& Result);
    void BorderSpacingY(TMeasure& Result);
    void MarginTop(TMeasure& Result);
    void MarginRight(TMeasure& Result);
    void MarginBottom(TMeasure& Result);
    void MarginLeft(TMeasure& Result);
    float MarginTopPx();
    float MarginRightPx();
    float MarginBottomPx();
    float MarginLeftPx();
    float MarginBaseWidth() const;
    void PaddingTop(TMeasure& Result);
    void PaddingRight(TMeasure& Result);
    void PaddingBottom(TMeasure& Result);
    void PaddingLeft(TMeasure& Result);
    float PaddingTopPx();
    float PaddingRightPx();
    float PaddingBottomPx();
    float PaddingLeftPx();
    void FontSize(TMeasure& Result);
    void LineHeight(TMeasure& Result);
    void LineHeightNoLift(TMeasure& Result);

    // Borders: Side is 0 top, 1 right, 2 bottom, 3 left.
    TLineStyle BorderSideStyle(int Side);
    void BorderSideWidth(int Side, TMeasure& Result);
    quint32 BorderSideColor(int Side);
    quint32 DefaultBorderColor(int Side);
    TLineStyle BorderTopStyle() { return BorderSideStyle(0); }
    TLineStyle BorderRightStyle() { return BorderSideStyle(1); }
    TLineStyle BorderBottomStyle() { return BorderSideStyle(2); }
    TLineStyle BorderLeftStyle() { return BorderSideStyle(3); }
    void BorderTopWidth(TMeasure& Result) { BorderWidthOf(0, Result); }
    void BorderRightWidth(TMeasure& Result) { BorderWidthOf(1, Result); }
    void BorderBottomWidth(TMeasure& Result) { BorderWidthOf(2, Result); }
    void BorderLeftWidth(TMeasure& Result) { BorderWidthOf(3, Result); }
    float BorderTopWidthPx() { return BorderWidthPxOf(0); }
    float BorderRightWidthPx() { return BorderWidthPxOf(1); }
    float BorderBottomWidthPx() { return BorderWidthPxOf(2); }
    float BorderLeftWidthPx() { return BorderWidthPxOf(3); }
    quint32 BorderTopColor() { return BorderSideColor(0); }
    quint32 BorderRightColor() { return BorderSideColor(1); }
    quint32 BorderBottomColor() { return BorderSideColor(2); }
    quint32 BorderLeftColor() { return BorderSideColor(3); }
    bool BorderPresent();
    bool BorderOneStyle();

    // Radii: Corner is 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    void BorderCornerRadius(int Corner, TMeasure& RX, TMeasure& RY);
    void BorderTopLeftRadius(TMeasure& RX, TMeasure& RY) { BorderCornerRadius(0, RX, RY); }
    void BorderTopRightRadius(TMeasure& RX, TMeasure& RY) { BorderCornerRadius(1, RX, RY); }
    void BorderBottomRightRadius(TMeasure& RX, TMeasure& RY) { BorderCornerRadius(2, RX, RY); }
    void BorderBottomLeftRadius(TMeasure& RX, TMeasure& RY) { BorderCornerRadius(3, RX, RY); }
    void BorderRadius(TMeasure& RX, TMeasure& RY);
    void MaxBorderRadiusXY(float& RX, float& RY);
    int MaxBorderRadius();
    bool BorderOneRadius(float MaxRadius, float RX, float RY);
    bool BorderCornerRadii(THtCornerRadii& Corners, float Height, float Width);

    // Outline.
    TLineStyle OutlineStyle() const;
    quint32 OutlineColor();
    float OutlineWidthPx();
    bool OutlineVisible();

    // Members run from the widest to the narrowest, so that the style
    // wastes no padding: there is one per element.
    TStyledHTMLNode* FElement = nullptr;  // not owned

    // The style's own records, made on first use; an empty set when none.
    TCSSStyleRecords& Records();
    const TCSSStyleRecords& RecordsOrNone() const;

    TCSSDeclarationList FProps;
    THtLazyVector<TCSSPropValueRec> FLastProps;
    // Running or declared transitions by property name; nil until the
    // first transition declaration.
    std::unique_ptr<TCSSTransitionList> Transitions;
    // Shared with the animation thread, which may still be advancing it
    // while the cascade drops it.
    TCSSAnimationSlot Animation;
    TCSSproperties PropertySet;

protected:
    std::unique_ptr<TElementBackground> FBackground;
    std::unique_ptr<TCSSStyleRecords> FRecords;
    float FIntFontSize = 0;
    float FZoom = 1.0f;
    float FRadiusBase = 0;  // percentage base of BorderRadius

public:
    float FExRatio = 0;
    float FRootFontBase = 0;
    int FCQChild = 0;
    TDisplayStyle FDisplay = dsInline;
    TElementPosition FPosition = epStatic;
    std::int32_t ZIndex = 0;
    TWhiteSpace WhiteSpace = wsNormal;
    TCSSWordBreak CalculatedWordBreak = wbNormal;
    TCSSWordWrap CalculatedOw = wwNormal;
    TCSSDirection CalculatedDirection = cdLTR;
    float CalculatedOpacity = 0;
    TCSSVisibility Visibility = cvVisible;
    TCSSPseudo CurrentPC;
    THtFontStyles CalculatedTextStyle;
    // Font-size state handed to the children: bit 7 valid, bit 6 relative,
    // bit 5 monospace, bits 0 to 3 the size keyword index.
    std::uint8_t FFontState = 0;
    TCSSGeneralProperties GeneralProps;
    TCSSGeneralProperties RelativeProps;
    bool MarginOfContainer = false;
    std::uint8_t Clear = 0;  // 0 none, 1 left, 2 right, 3 both
    bool CalculatedKeepAll = false;
    bool CalculatedWbWord = false;

private:
    // The slot of the style's memo of climbs in this thread's table.
    mutable std::uint32_t FClimbSlot = 0;

    // A colour from a value starting with var(, after substitution.
    bool ReadVarColor(const TCSSValue& V, quint32& Colour);
    // The container's inner width, or the fixed base of a fixed node.
    const float* ContainerInnerWidth() const;
    void BorderWidthOf(int Side, TMeasure& Result);
    float BorderWidthPxOf(int Side);
    void LineHeightOf(TMeasure& Result, bool Lift);
    // Enters or leaves monospace and records FFontState for the children.
    void AdjustMonospace(TMeasure& Result, const TBaseElementStyle* Parent);
    void BoxMeasure(TCSSProperty Id, TMeasure& Result, bool Horizontal);
    void PaddingSide(int Side, TMeasure& Result);
    float BoxPixels(TCSSGeneralProperty Group, TCSSProperty Id);
    void FixedBase(TMeasure& Result, bool Vertical) const;
};
