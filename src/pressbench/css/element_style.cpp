/*
 * Answers what an element's style declares: colours, measures, numbers and enum values. Lookups
 * read two parts that must agree, the bit set PropertySet as a quick test and the list FProps with
 * the winning declarations, highest priority first. Inherited values are found by climbing
 * ParentStyle, and ClimbTo remembers such climbs, so code that changes the declarations has to
 * call DeclarationsChanged afterwards. Readers that take transitions into account ask for a
 * running one before the declaration, and values starting with a var reference go through
 * ResolveVarReference before they are read.
 */
#include "pressbench/css/element_style.h"

#include "pressbench/css/element_style_accessors.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>

TBaseElementStyle::TBaseElementStyle()
{
    // Climb memos refer to styles by address, and a new style may get the address of one that is
    // gone, so both creation and destruction are announced.
    CSSStylesReshaped();
}

TBaseElementStyle::~TBaseElementStyle()
{
    CSSStylesReshaped();
}

TCSSStyleRecords& TBaseElementStyle::Records()
{
    if (!FRecords)
        FRecords = std::make_unique<TCSSStyleRecords>();
    return *FRecords;
}

// Lets a const reader look at the records without creating them: a style that has none answers
// with one shared empty object.
const TCSSStyleRecords& TBaseElementStyle::RecordsOrNone() const
{
    static const TCSSStyleRecords None;
    return FRecords ? *FRecords : None;
}

bool TBaseElementStyle::SameAs(TBaseElementStyle* Other, bool Force)
{
    if (Force)
        return true;
    if (!Other || FProps.size() != FLastProps.size())
        return false;
    if (!FBackground && !Other->FBackground)
        return true;
    // Background() creates a missing background, so from here on both FBackground pointers are
    // set, even if only one side had one before.
    const TGradient& Mine = Background()->Gradient;
    const TGradient& Theirs = Other->Background()->Gradient;
    const auto SameStop = [](const TGradientStop& A, const TGradientStop& B) {
        return A.Color == B.Color && A.Position.FValue == B.Position.FValue && A.Position.FMUnit == B.Position.FMUnit;
    };
    return std::equal(Mine.Stops.begin(), Mine.Stops.end(), Theirs.Stops.begin(), Theirs.Stops.end(), SameStop)
           && FBackground->ImageURL == Other->FBackground->ImageURL;
}

// Leaves the tokens as they are, so with this version a leading var reference stays unresolved:
// ReadVarColor then answers False and GetPixelProp 0.
void TBaseElementStyle::ResolveVarReference(TCSSTokenSequence& /*Tokens*/)
{}

bool TBaseElementStyle::GetVariable(const QString& /*Name*/, TCSSTokens& ValueTokens)
{
    ValueTokens.clear();
    return false;
}

void TBaseElementStyle::Inherit(TBaseElementStyle* Parent)
{
    if (!Parent)
        return;
    // A parent zoom of 1 is not copied, so this style then keeps the zoom it already has.
    if (Parent->FZoom != 1.0f)
        FZoom = Parent->FZoom;
    CalculatedDirection = Parent->CalculatedDirection;
    // In quirks mode a table takes over only zoom and direction. Both must therefore be copied
    // before this return, and the text properties after it.
    if (FElement && FElement->IsQuirksMode() && HtAsciiSameText(FElement->Tag(), QLatin1StringView("table")))
        return;
    WhiteSpace = Parent->WhiteSpace;
    CalculatedWordBreak = Parent->CalculatedWordBreak;
    CalculatedKeepAll = Parent->CalculatedKeepAll;
    CalculatedWbWord = Parent->CalculatedWbWord;
    CalculatedOw = Parent->CalculatedOw;
    CalculatedTextStyle = Parent->CalculatedTextStyle;
}

// Returns the style to its state without declarations. FLastProps stays unless ClearLastProps is
// set, so that SameAs can still compare the next declaration count with the previous one.
void TBaseElementStyle::Reset(bool ClearLastProps)
{
    if (FBackground)
        FBackground->Reset();
    FDisplay = TDisplayStyle(0);
    FPosition = TElementPosition(0);
    ZIndex = 0;
    Clear = 0;
    CalculatedTextStyle = {};
    WhiteSpace = TWhiteSpace(0);
    CalculatedWordBreak = TCSSWordBreak(0);
    CalculatedKeepAll = false;
    CalculatedWbWord = false;
    CalculatedOw = TCSSWordWrap(0);
    CalculatedDirection = TCSSDirection(0);
    CalculatedOpacity = 0;
    Visibility = TCSSVisibility(0);
    FZoom = 1.0f;
    FExRatio = 0;
    if (Animation)
        Animation->Active = false;
    PropertySet.reset();
    FProps.clear();
    // Comes after both PropertySet and FProps are emptied, because remembered climbs may still
    // name this style as the declaring one.
    DeclarationsChanged();
    if (ClearLastProps)
        FLastProps.clear();
}

QString TBaseElementStyle::FontFamily()
{
    const TCSSValue* V = FindProp(cspFontFamily, true);
    // An "inherit" declaration counts as no family name, which leads to the element's default
    // font. Without an element the result is then empty.
    const QString First = V && !V->IsInherit ? FirstFontFamily(V->Tokens) : QString();
    if (First.isEmpty() && FElement)
        return FElement->DefaultFontName();
    return First;
}

float TBaseElementStyle::ExHeightRatio() const
{
    return 0.5f;
}

IMeasureElement* TBaseElementStyle::Element() const
{
    return FElement;
}

float TBaseElementStyle::ExHeight() const
{
    // 11 stands in while no font size is known. Otherwise the ratio applies: a font size of 16
    // gives 8.
    if (FIntFontSize <= 0)
        return 11;
    return ExHeightRatio() * FIntFontSize;
}

TBaseElementStyle* TBaseElementStyle::ParentStyle() const
{
    TStyledHTMLNode* Parent = FElement ? FElement->StyledParent() : nullptr;
    return Parent ? Parent->BaseStyle() : nullptr;
}

namespace {

// The container type a style declares: container-type, else the type after
// the "/" of the container shorthand.
TCSSContainerType DeclaredContainerType(const TBaseElementStyle& S)
{
    // The longhand decides whenever it is declared, even if the shorthand is there too.
    if (S.PropertySet[cspContainerType])
        return TCSSContainerType(S.GetEnumProp(cspContainerType, cctNormal));
    const TCSSValue* V = S.PropertySet[cspContainer] ? S.FindPropById(cspContainer) : nullptr;
    if (!V)
        return cctNormal;
    // Identifiers before the slash are container names and must not be read as a type: "size /
    // inline-size" gives cctInlineSize, while "size" alone gives cctNormal.
    bool AfterSlash = false;
    for (const TCSSToken& T : V->Tokens) {
        if (T.CType == ctSlash)
            AfterSlash = true;
        else if (AfterSlash && T.CType == ctIdent) {
            if (HtAsciiSameText(T.Name, QLatin1StringView("size")))
                return cctSize;
            if (HtAsciiSameText(T.Name, QLatin1StringView("inline-size")))
                return cctInlineSize;
        }
    }
    return cctNormal;
}

}  // namespace

// From itself is the first candidate, so a caller that wants only ancestors has to pass the
// parent. Elements without a style are passed over, and an inline-size container answers only for
// the inline axis.
IMeasureElement* TBaseElementStyle::FindQueryContainer(IMeasureElement* From, bool InlineAxis) const
{
    for (IMeasureElement* E = From; E; E = E->ParentElement()) {
        const auto* Node = dynamic_cast<TStyledHTMLNode*>(E);
        const TBaseElementStyle* S = Node ? Node->BaseStyle() : nullptr;
        if (!S)
            continue;
        const TCSSContainerType Type = DeclaredContainerType(*S);
        if (Type == cctSize || (InlineAxis && Type == cctInlineSize))
            return E;
    }
    return nullptr;
}

TCSSValue* TBaseElementStyle::FindPropById(TCSSProperty Id) const
{
    // The list runs from highest priority down, so the first hit is the winning declaration.
    for (TCSSValue* V : FProps)
        if (V->Id() == Id)
            return V;
    return nullptr;
}

TCSSValue* TBaseElementStyle::FindProp(TCSSProperty Id, bool AInherited) const
{
    TStyledHTMLNode* Node = nullptr;
    if (AInherited)
        return FindPropWithNode(Id, Node);
    return PropertySet[Id] ? FindPropById(Id) : nullptr;
}

namespace {

// Tells whether a climb ends at S. The conditions must rest on what DeclarationsChanged or
// CSSStylesReshaped reports, since ClimbTo keeps the answers.
bool StopsClimb(const TBaseElementStyle& S, TCSSClimb Climb)
{
    if (Climb == ccLineHeightOrFont)
        return S.PropertySet[cspLineHeight] || S.PropertySet[cspFont];
    // The mere presence of a transition list ends the colour climb, running or not. GetColorProp
    // then checks whether one runs, and climbs on if neither it nor a declaration gives a colour.
    if (Climb == ccColorOrTransition && S.Transitions)
        return true;
    if (Climb == ccVerticalAlign)
        return S.PropertySet[cspVerticalAlign];
    const TCSSProperty Id = PropertyOfClimb(Climb);
    return S.PropertySet[Id] && S.FindPropById(Id);
}

}  // namespace

// Finds the nearest style, this one included, at which the climb stops, or null. Example: A lies
// in B, B in C, and only C declares the property. A climb from A stores C as the answer for A, B
// and C, so a later one from a new child of B ends at B's memo.
TBaseElementStyle* TBaseElementStyle::ClimbTo(TCSSClimb Climb) const
{
    TCSSClimbMemos* Memos = CSSClimbsRemembered() ? &TCSSClimbMemos::Current() : nullptr;
    const std::uint32_t Bit = 1u << Climb;
    // Known says which climbs have an answer, so a remembered null ("nothing up to the root")
    // differs from a climb not yet made.
    if (const TCSSClimbMemo* Own = Memos ? Memos->Find(this, FClimbSlot) : nullptr; Own && (Own->Known & Bit))
        return Own->Found[Climb];
    // Every style passed on the way learns the answer, so the next climb
    // from below stops where this one began.
    thread_local std::vector<const TBaseElementStyle*> Passed;
    Passed.clear();
    TBaseElementStyle* Found = nullptr;
    // The walk starts at this style, which may be the caller's const one.
    for (TBaseElementStyle* S = const_cast<TBaseElementStyle*>(this); S; S = S->ParentStyle()) {
        if (Memos) {
            // S is added before its memo is looked up, so a style whose memo ends the walk is also
            // marked as referenced below. Without memos the list stays empty and the loop below
            // never touches the null Memos.
            Passed.push_back(S);
            if (const TCSSClimbMemo* Memo = Memos->Find(S, S->FClimbSlot); Memo && (Memo->Known & Bit)) {
                Found = Memo->Found[Climb];
                break;
            }
        }
        if (StopsClimb(*S, Climb)) {
            Found = S;
            break;
        }
    }
    for (const TBaseElementStyle* S : Passed) {
        TCSSClimbMemo& Memo = Memos->Take(S, S->FClimbSlot);
        Memo.Known |= Bit;
        Memo.Found[Climb] = Found;
        // The answer of the style the climb began at rests on the others.
        Memo.Referenced = Memo.Referenced || S != this;
    }
    return Found;
}

// Must follow every change to FProps or PropertySet. If only this style's own climbs used its
// memo, forgetting its answers is enough. Once Referenced is set, styles below may hold answers
// that passed through here, so the change is announced for all.
void TBaseElementStyle::DeclarationsChanged()
{
    TCSSClimbMemo* Memo = TCSSClimbMemos::Current().Find(this, FClimbSlot);
    if (!Memo)
        return;
    if (Memo->Referenced)
        CSSStylesReshaped();
    else
        Memo->Known = 0;
}

TBaseElementStyle* TBaseElementStyle::DeclaringStyle(TCSSProperty Id) const
{
    // ccCount means that the property has no remembered climb, and the plain walk below answers. A
    // declared "inherit" also counts as declaring, so callers have to handle that value
    // themselves.
    if (const TCSSClimb Climb = ClimbOfProperty(Id); Climb != ccCount)
        return ClimbTo(Climb);
    for (TBaseElementStyle* S = const_cast<TBaseElementStyle*>(this); S; S = S->ParentStyle())
        if (S->PropertySet[Id] && S->FindPropById(Id))
            return S;
    return nullptr;
}

TCSSValue* TBaseElementStyle::FindPropWithNode(TCSSProperty Id, TStyledHTMLNode*& Node) const
{
    const TBaseElementStyle* S = DeclaringStyle(Id);
    // Node can be null although a declaration is found, namely when the declaring style has no
    // element.
    Node = S ? S->FElement : nullptr;
    return S ? S->FindPropById(Id) : nullptr;
}

// Climbs only through explicit "inherit" values. If the child says inherit and its parent declares
// nothing, the result is Default, even if the grandparent has a value.
int TBaseElementStyle::GetEnumProp(TCSSProperty Id, int Default) const
{
    for (const TBaseElementStyle* S = this; S; S = S->ParentStyle()) {
        const TCSSValue* V = S->PropertySet[Id] ? S->FindPropById(Id) : nullptr;
        // The first token's Color field carries the enum number here, with CSSInheritMark reserved
        // for "inherit".
        if (!V || V->Tokens.isEmpty())
            return Default;
        if (V->Tokens[0].Color != CSSInheritMark)
            return int(V->Tokens[0].Color);
    }
    return Default;
}

bool TBaseElementStyle::GetNumberProp(TCSSProperty Id, float& Value, bool ATransitions, bool AInherit) const
{
    // Without AInherit an undeclared property ends here, before transitions are asked. Value keeps
    // its old content whenever the answer is False.
    if (!AInherit && !PropertySet[Id])
        return false;
    for (const TBaseElementStyle* S = this; S; S = AInherit ? S->ParentStyle() : nullptr) {
        if (ATransitions && S->GetTransitionValue(Id, Value))
            return true;
        const TCSSValue* V = S->PropertySet[Id] ? S->FindPropById(Id) : nullptr;
        if (V && !V->Tokens.isEmpty()) {
            Value = V->Tokens[0].AsFloat;
            return true;
        }
    }
    return false;
}

// Goes upward from this style until a transition or declaration gives a colour. "inherit" climbs
// even without AInherit, whereas an unresolved var reference climbs only with it. At the top, the
// text colour falls back to the element's default and other properties answer False.
bool TBaseElementStyle::GetColorProp(TCSSProperty Id, quint32& Colour, bool ATransitions, bool AInherit)
{
    // An inherited colour is answered by the nearest style declaring it or
    // running a transition; the climb skips the others.
    const bool Skip = AInherit && Id == cspColor;
    const auto Next = [Skip](TBaseElementStyle* S) { return Skip && S ? S->ClimbTo(ccColorOrTransition) : S; };
    for (TBaseElementStyle* S = Next(this); S;) {
        if (ATransitions && S->GetTransitionColor(Id, Colour))
            return true;
        const TCSSValue* V = S->PropertySet[Id] ? S->FindPropById(Id) : nullptr;
        bool Climb = AInherit;
        if (V && !V->Tokens.isEmpty()) {
            if (V->IsInherit || V->Tokens[0].Color == CSSInheritMark)
                Climb = true;
            else if (StartsWithVar(*V)) {
                // Resolved on S and not on this style, so the variables in force where the colour
                // was declared count.
                if (S->ReadVarColor(*V, Colour))
                    return true;
                if (!AInherit)
                    return false;
            } else {
                Colour = V->Tokens[0].Color;
                return true;
            }
        }
        // The step to the parent comes first because ClimbTo also tests the style it is called on
        // and would return S again, without end.
        S = Climb ? Next(S->ParentStyle()) : nullptr;
    }
    if (Id == cspColor && FElement) {
        Colour = FElement->DefaultTextColor();
        return true;
    }
    return false;
}

bool TBaseElementStyle::ReadVarColor(const TCSSValue& V, quint32& Colour)
{
    TCSSTokenSequence TS;
    TS.InitStore(V.Tokens);
    ResolveVarReference(TS);
    // Reading starts again on the tokens left after resolving, so the checks below see the
    // substituted value.
    TS.Init(TS.FPTokens);
    // An unresolved reference is no colour.
    return !TS.Eof && !StartsWithVar(TS) && TS.ReadColor(Colour);
}

// Fills Result with the declared measure, or with one flagged mfInitial when nothing is declared,
// by which callers can tell the two apart.
void TBaseElementStyle::GetMeasure(TCSSProperty Id, TMeasure& Result, bool ATransitions, bool AInherit,
                                   const float* PercentBase)
{
    Result.Init(this);
    Result.FMUnit = muPX;
    Result.Flags = {mfInitial};
    if (!AInherit && !PropertySet[Id])
        return;
    Result.Parent = PercentBase;
    if (ATransitions && GetTransitionMeasure(Id, Result)) {
        Result.Parent = PercentBase;
        return;
    }
    const TCSSValue* V = nullptr;
    if (AInherit) {
        TStyledHTMLNode* Node = nullptr;
        V = FindPropWithNode(Id, Node);
        // These three inherit as computed lengths, so font-relative ones are measured with the
        // declaring style's font: "text-indent: 2em" on a 20 px parent means 40 px in a 10 px
        // child too. A calc with rem declared on the root keeps this style instead.
        if (V && Node && Node != FElement && (Id == cspTextIndent || Id == cspLetterSpacing || Id == cspWordSpacing)) {
            const TMeasureUnit U = V->Measure.FMUnit;
            const bool FontRelative = U == muEM || U == muEX || U == muCH || V->Measure.Calc;
            const bool RootRem = V->Measure.Calc && !Node->StyledParent() && HasRemUnit(V->Tokens);
            if (FontRelative && !RootRem && Node->BaseStyle())
                Result.Style = Node->BaseStyle();
        }
    } else
        V = FindPropById(Id);
    if (!V)
        return;
    // Copied field by field so that the Style and Parent chosen above stay in place.
    Result.FValue = V->Measure.FValue;
    Result.FMUnit = V->Measure.FMUnit;
    Result.Flags = V->Measure.Flags;
    Result.Calc = V->Measure.Calc;
}

const float* TBaseElementStyle::ContainerInnerWidth() const
{
    if (!FElement)
        return nullptr;
    // A fixed box measures against its fixed base, and falls back to the container when there is
    // none.
    if (FPosition == epFixed)
        if (const float* Base = FElement->GetFixedBase(false))
            return Base;
    return FElement->Container ? FElement->Container->InnerWidthRef() : nullptr;
}

// Reads this style's own declaration without inheriting, and gives 0 when it is missing or its var
// reference stays unresolved.
float TBaseElementStyle::GetPixelProp(TCSSProperty Id)
{
    float Value = 0;
    if (GetTransitionValue(Id, Value))
        return Value;
    const TCSSValue* V = FindPropById(Id);
    if (!V)
        return 0;
    TMeasure M;
    M.Init(this);
    M.Parent = ContainerInnerWidth();
    if (StartsWithVar(*V)) {
        TCSSTokenSequence TS;
        TS.InitStore(V->Tokens);
        ResolveVarReference(TS);
        TS.Init(TS.FPTokens);
        if (TS.Eof || StartsWithVar(TS))
            return 0;
        M.Decode(TS);
        return M.GetValue();
    }
    M.Assign(V->Measure);
    // Set again after Assign, which copies from a declaration that knows nothing of this element's
    // container.
    M.Parent = ContainerInnerWidth();
    if (M.Calc)
        return M.GetValue();
    // Absolute units use 96 px to the inch, so 72pt, 6pc, 2.54cm and 25.4mm each give 96. Units
    // without a case, such as percentages, go through GetValue unless the number is 0.
    switch (M.FMUnit) {
    case muPX:
    case muNone: return M.FValue;
    case muIN: return M.FValue * 96;
    case muMM: return M.FValue * 96 / 25.4f;
    case muPt: return M.FValue * 96 / 72;
    case muCM: return M.FValue * 96 / 2.54f;
    case muPC: return M.FValue * 96 / 6;
    case muEM: return M.FValue * FIntFontSize;
    case muEX: return M.FValue * ExHeight();
    default: return M.FValue == 0 ? 0 : M.GetValue();
    }
}

// Hands out a pointer and not a number, so a measure holding it sees later changes of the size.
// The pointer is good only as long as the node or style it points into. Without an element only
// the font size can serve as base.
const float* TBaseElementStyle::GetPropParent(const TCSSPropRec& Prop) const
{
    if (!FElement)
        return Prop.PercentBase == 2 ? &FIntFontSize : nullptr;
    const TStyledHTMLNode* Container = FElement->Container;
    switch (Prop.PercentBase) {
    case 0: return FElement->InnerWidthRef();
    case 1: return FElement->InnerHeightRef();
    case 2: return &FIntFontSize;
    case 3: return Container ? Container->InnerWidthRef() : nullptr;
    case 4: return Container ? Container->InnerHeightRef() : nullptr;
    default: return nullptr;
    }
}

TCSSValue* TBaseElementStyle::FirstDeclOf(const TCSSproperties& Set) const
{
    if ((PropertySet & Set).none())
        return nullptr;
    // With several properties of Set declared, say a shorthand and its longhand, list order makes
    // the one of highest priority win.
    for (TCSSValue* V : FProps)
        if (Set[V->Id()])
            return V;
    return nullptr;
}

void TBaseElementStyle::DeleteProps(const TCSSproperties& Set)
{
    // EraseIf copies shared storage before it erases, so other styles with the same list keep
    // theirs. The bits must go together with the items, or FindProp would search for declarations
    // that no longer exist.
    FProps.EraseIf([&](const TCSSValue* V) { return Set[V->Id()]; });
    PropertySet &= ~Set;
    DeclarationsChanged();
}

// Answers False when the state is already as asked, which spares the StyleChanged calls.
bool TBaseElementStyle::ApplyPseudoClass(TCSSPseudoClass PClass, bool Add)
{
    if (CurrentPC.Contains(PClass) == Add)
        return false;
    // CurrentPC changes before anyone is notified, since selector tests read it from the style.
    if (Add)
        CurrentPC += PClass;
    else
        CurrentPC -= TCSSPseudo{PClass};
    if (FElement) {
        if (TStyledHTMLNode* Parent = FElement->StyledParent())
            Parent->StyleChanged(false);
        FElement->StyleChanged(false);
    }
    return true;
}

// Turns the measure into a fixed pixel length. The parent's FCQChild is raised only while GetValue
// runs; a counter lets calls nest, and the destructor lowers it even if GetValue throws.
void TBaseElementStyle::ComputeCQMeasure(TMeasure& Measure)
{
    TBaseElementStyle* Parent = ParentStyle();
    struct TRaise
    {
        TBaseElementStyle* S;
        explicit TRaise(TBaseElementStyle* AS) : S(AS)
        {
            if (S)
                ++S->FCQChild;
        }
        ~TRaise()
        {
            if (S)
                --S->FCQChild;
        }
    };
    float Px = 0;
    {
        const TRaise Raise(Parent);
        Px = Measure.GetValue();
    }
    Measure.FValue = Px;
    Measure.FMUnit = muPX;
    Measure.Flags = {mfNotAuto};
    // With the calc gone, later reads use the stored pixels and do not evaluate the expression
    // again.
    Measure.Calc = nullptr;
}

TRectF TBaseElementStyle::ScaleRect(const TRectF& R) const
{
    const double Scale = FElement ? FElement->PixelScale() : 1.0;
    // Each edge is rounded by itself, not the width, so rectangles that share an edge still meet.
    // At scale 1.5 the edges 1 and 3 become 2 and 5.
    const auto S = [&](float V) { return float(RoundHalfAway(V * Scale)); };
    return TRectF{S(R.Left), S(R.Top), S(R.Right), S(R.Bottom)};
}

TElementBackground* TBaseElementStyle::Background()
{
    if (!FBackground) {
        FBackground = std::make_unique<TElementBackground>();
        const float* W = FElement ? FElement->InnerWidthRef() : nullptr;
        const float* H = FElement ? FElement->InnerHeightRef() : nullptr;
        FBackground->Bind(this, W, H);
        // The resolver captures this style, so the background must not outlive it or pass to
        // another style.
        FBackground->VarResolver = [this](TCSSTokenSequence& TS) { ResolveVarReference(TS); };
    }
    return FBackground.get();
}

namespace {

// The first transition of the property; nil when none or not running.
const TCSSTransition* RunningTransition(const TCSSTransitionList* List, TCSSProperty Id)
{
    if (!List)
        return nullptr;
    for (const auto& Item : List->List())
        if (Item.Object && Item.Object->Prop && Item.Object->Prop->Id == Id)
            return Item.Object->Running ? Item.Object : nullptr;
    return nullptr;
}

}  // namespace

bool TBaseElementStyle::GetTransitionColor(TCSSProperty Id, quint32& Colour) const
{
    const TCSSTransition* T = RunningTransition(Transitions.get(), Id);
    if (T)
        Colour = T->CurrentColor;
    return T;
}

bool TBaseElementStyle::GetTransitionValue(TCSSProperty Id, float& Value) const
{
    const TCSSTransition* T = RunningTransition(Transitions.get(), Id);
    if (T)
        Value = T->CurrentValue;
    return T;
}

bool TBaseElementStyle::GetTransitionMeasure(TCSSProperty Id, TMeasure& Measure)
{
    const TCSSTransition* T = RunningTransition(Transitions.get(), Id);
    if (T) {
        // Flags and calc of an earlier value are cleared first, so that they cannot affect the
        // fixed one.
        Measure.Flags = {};
        Measure.Calc = nullptr;
        // Stored without the zoom: a current value of 30 at zoom 1.5 becomes 20.
        Measure.SetFixed(T->CurrentValue / FZoom);
    }
    return T;
}
