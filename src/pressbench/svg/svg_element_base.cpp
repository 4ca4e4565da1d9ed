/*
 * Supplies the behaviour that SVG nodes share: reading attributes, fitting into style and layout
 * passes, hit testing, outline collection and length resolution. Attributes either become ids and
 * measures on the node or are passed on as CSS, and the ids are looked up later, once the node
 * sits under an svg root. Walks over the tree recurse through child nodes and stop at SvgMaxDepth,
 * so deep nesting cannot exhaust the stack. The free functions at the end climb the parent chain
 * to find the root and the base for percentages, where a negative size means that no base is
 * known.
 */
#include "pressbench/svg/svg_element_base.h"

#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"

#include <QScopeGuard>

namespace {

// Attributes handed to CSS as presentational declarations.
constexpr const char16_t* PresentationAttributes[] = {u"display",          u"fill",
                                                      u"fill-opacity",     u"fill-rule",
                                                      u"font-size",        u"font-weight",
                                                      u"opacity",          u"stroke",
                                                      u"stroke-width",     u"stroke-opacity",
                                                      u"stop-color",       u"stop-opacity",
                                                      u"stroke-dasharray", u"stroke-dashoffset",
                                                      u"stroke-linejoin",  u"stroke-linecap",
                                                      u"shape-rendering",  u"transform",
                                                      u"text-anchor"};

// The text after the first "#" (all of it without one), cut before ")".
QString ReferenceId(const QString& Value)
{
    // "url(#a)" gives "a", and a bare "#a" gives the same.
    const qsizetype Hash = Value.indexOf(u'#');
    QString Id = Hash < 0 ? Value : Value.mid(Hash + 1);
    const qsizetype Close = Id.indexOf(u')');
    return Close < 0 ? Id : Id.left(Close);
}

}  // namespace

bool IsSvgPresentationAttribute(const QString& Name)
{
    return std::any_of(std::begin(PresentationAttributes), std::end(PresentationAttributes),
                       [&](const char16_t* A) { return Name == QStringView(A); });
}

// Names that match no branch are dropped silently. Font-family and visibility are missing from the
// table because their values are changed on the way: the first is quoted into one CSS string, the
// second goes through SvgVisibilityValue.
void ApplySvgPresentationAttribute(TStyledHTMLNode& Node, const QString& Param, const QString& Value)
{
    if (IsSvgPresentationAttribute(Param))
        Node.AddVirtualCSS2(Param, Value);
    else if (Param == u"font-family")
        Node.AddVirtualCSS2(Param, u'\'' + Value + u'\'');
    else if (Param == u"visibility")
        Node.AddVirtualCSS2(Param, SvgVisibilityValue(Value));
}

THtNodeClass TSVGBaseElement::GetElementClass(const QString& Tag, THtNode* ARoot)
{
    if (Tag == u"a")
        return TSVGAElement::StaticClass();
    // Sharing the defs class makes BoxForUse skip both tags. SvgPercentBaseSize then has to tell a
    // mask from other defs by its tag.
    if (Tag == u"pattern" || Tag == u"mask")
        return TSVGDefsElement::StaticClass();
    return TElement::GetElementClass(Tag, ARoot);
}

THtNodeClass TSVGTextElement::GetElementClass(const QString& Tag, THtNode* ARoot)
{
    // An empty tag marks a text run, so it has to be caught before the lookup by name.
    if (Tag.isEmpty())
        return TSVGText::StaticClass();
    // A mask inside text is no mask.
    if (Tag == u"mask")
        return TElement::GetElementClass(Tag, ARoot);
    return TSVGBaseElement::GetElementClass(Tag, ARoot);
}

std::unique_ptr<TBaseElementStyle> TSVGBaseElement::NewComputedStyle()
{
    return std::make_unique<TSVGElementStyle>();
}

std::unique_ptr<TBaseElementStyle> TSVGForeignObject::NewComputedStyle()
{
    return std::make_unique<TElementStyle>();
}

TSVGElementStyle* TSVGBaseElement::SvgStyle() const
{
    // The cast is unchecked and relies on NewComputedStyle having built a TSVGElementStyle. An
    // element whose override builds another style type must not be used through this accessor.
    return static_cast<TSVGElementStyle*>(BaseStyle());
}

void TSVGBaseElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TElement::ParseAttribute(Param, Value);
    if (Param.isEmpty())
        return;
    TSVGElementStyle* S = SvgStyle();
    // Just the id is stored here, since the target may not be parsed yet; FindContainer triggers
    // the clip path lookup.
    if (Param == u"clip-path")
        ClipPathId = ReferenceId(Value);
    else if (Param == u"filter")
        FilterId = ReferenceId(Value);
    else if (Param == u"mask")
        MaskId = SvgUrlFragment(Value);
    else if (Param == u"x")
        S->X.Parse(Value);
    else if (Param == u"y")
        S->Y.Parse(Value);
    else if (Param == u"dx")
        S->DX.Parse(Value);
    else if (Param == u"dy")
        S->DY.Parse(Value);
    else if (Param == u"offset")
        S->StopOffset.Parse(Value);
    else
        ApplySvgPresentationAttribute(*this, Param, Value);
}

void TSVGBaseElement::UpdateFormattingContext()
{
    TElement::UpdateFormattingContext();
    TSVGElementStyle* S = SvgStyle();
    S->ZIndex = 0;
    // A filter from the computed style replaces the id taken from the attribute. "#blur" is stored
    // as "blur", the form ParseAttribute also stores.
    if (const TCSSValue* Filter = S->FindPropById(cspFilter); Filter && !Filter->Tokens.isEmpty()) {
        const QString& Ref = Filter->Tokens[0].Name;
        // The exact class comparison keeps classes derived from the group from handing their
        // filter down. The parent must have been updated first for an id to travel through nested
        // groups.
        FilterId = Ref.startsWith(u'#') ? Ref.mid(1) : Ref;
    } else if (auto* G = dynamic_cast<TSVGGElement*>(Parent()); G && G->ClassType() == TSVGGElement::StaticClass())
        FilterId = G->FilterId;
}

void TSVGBaseElement::UpdateStyleFlags()
{
    TElement::UpdateStyleFlags();
    UpdateSvgStrokeCache(this);
}

void TSVGBaseElement::FindContainer()
{
    TSVGElement* Root = SvgRootOf(this);
    TStyledHTMLNode* Found = Root ? static_cast<TStyledHTMLNode*>(Root) : static_cast<TStyledHTMLNode*>(Document);
    // The font size is set up again only when the container changes, so repeated calls are cheap.
    if (Found != Container) {
        Container = Found;
        InitStyleFontSize();
    }
    // While ClipPathElement stays null, each later call tries the lookup again; once it is set,
    // the lookup is not repeated.
    if (Root && !ClipPathId.isEmpty() && !ClipPathElement)
        ResolveSvgClipPath(this);
}

bool TSVGBaseElement::RecalcOwnStyle()
{
    if (TSVGElement* Root = SvgRootOf(this))
        return Root->RecalcOwnStyle();
    return TElement::RecalcOwnStyle();
}

void TSVGBaseElement::CalcBoxes(TFlow* Flow)
{
    // The block takes no room in the line: SVG geometry never comes from
    // the line breaker.
    THtLineBlock* B = LineBlocks->Count() > 0 ? LineBlocks->GetBlock(0) : LineBlocks->CreateBlock(this);
    // Block 0 is reused between passes, so the processed flag of the previous pass must be
    // cleared.
    B->Flags.Exclude(trfProcessed);
    B->Flags.Include(trfOutofFlow);
    if (Flow)
        Flow->AddBlock(B);
    for (int I = 0; I < Count(); ++I)
        if (TElement* C = ChildElement(I); C && !C->Tag().isEmpty())
            C->CalcBoxes(Flow);
}

bool TSVGBaseElement::CalcLayout()
{
    return IsReplacedElement() ? true : TElement::CalcLayout();
}

// Y comes before X here, but ContainsPoint takes X first; keep the swap when calling either. The
// depth counter is per thread because the signature has no room for a depth, and the guard lowers
// it again on return.
bool TSVGBaseElement::HitTest(bool SelfOnly, bool Outside, float Y, float X)
{
    if (BaseStyle()->Display() == dsNone)
        return false;
    if (Flags.Has(efDragMoved) || !Flags.Has(efDrawn) || !Flags.Has(efVisible))
        return false;
    static thread_local int Depth = 0;
    if (Depth > SvgMaxDepth)
        return false;
    ++Depth;
    const auto Leave = qScopeGuard([] { --Depth; });
    return ContainsPoint(SelfOnly, Outside, X, Y);
}

// The base element has no area of its own, so a hit can only come from a child. The point is moved
// into child coordinates by the inverse matrix: with a shift of 10 to the right, X 15 is tested as
// 5. A matrix without an inverse yields no hit.
bool TSVGBaseElement::ContainsPoint(bool SelfOnly, bool Outside, float X, float Y)
{
    if (Outside || SelfOnly || BaseStyle()->Display() == dsNone)
        return false;
    TPointF P{X, Y};
    if (M.Flags != mfIdentity) {
        THtMatrixData Inverse = M;
        if (!Inverse.Inverse())
            return false;
        P = Inverse.TransformPoint(P);
    }
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N); C && C->HitTest(false, false, P.Y, P.X))
            return true;
    return false;
}

// Adds nothing for the element itself and just forwards to the children; levels beyond the limit
// are left out without an error.
void TSVGBaseElement::AddToPath(THtPath& Path, int Depth)
{
    if (Depth > SvgMaxDepth)
        return;
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            C->AddToPath(Path, Depth + 1);
}

void TSVGBaseElement::GetStats(TSVGStats& Stats, int Depth)
{
    if (Depth > SvgMaxDepth)
        return;
    // The element counts itself before its children, so containers are included in the total.
    ++Stats.Primitives;
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            C->GetStats(Stats, Depth + 1);
}

void TSVGBaseElement::BoxForUse()
{
    static thread_local int Depth = 0;
    // The Count() test also protects GetNode(0) below. Display is checked again at each level on
    // the way down, because IsSvgRenderable looks at the element's own display and not at its
    // ancestors'.
    if (Depth > SvgMaxDepth || Count() == 0 || dynamic_cast<TSVGDefsElement*>(this)
        || dynamic_cast<TSVGClipPathElement*>(this) || !IsSvgRenderable(this))
        return;
    ++Depth;
    const auto Leave = qScopeGuard([] { --Depth; });
    for (THtNode* N = GetNode(0); N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            C->BoxForUse();
}

TSVGElement* SvgRootOf(const THtNode* Node)
{
    // The search starts at the parent, so a root passed in yields the root around it, or null if
    // it is outermost. Null input is accepted.
    for (THtNode* P = Node ? Node->Parent() : nullptr; P; P = P->Parent())
        if (auto* Root = dynamic_cast<TSVGElement*>(P))
            return Root;
    return nullptr;
}

bool IsSvgRenderable(const TSVGBaseElement* E)
{
    if (E->BaseStyle()->Display() == dsNone)
        return false;
    for (THtNode* P = E->Parent(); P && !dynamic_cast<TSVGElement*>(P); P = P->Parent())
        if (dynamic_cast<TSVGClipPathElement*>(P))
            return false;
    return true;
}

void SvgViewportSize(const TElement* E, float& W, float& H)
{
    W = H = -1;
    if (TSVGElement* Root = SvgRootOf(E))
        Root->UserViewportSize(W, H);
}

// The nearest symbol with a valid viewBox gives the base, so "0 0 50 20" yields 50 and 20; an
// invalid one is passed over and the climb goes on. Once a clip path or mask has been crossed,
// symbols above it no longer count and the root's viewport is used.
void SvgPercentBaseSize(const TElement* E, float& W, float& H)
{
    W = H = -1;
    bool PassedClipOrMask = false;
    for (THtNode* P = E->Parent(); P; P = P->Parent()) {
        if (auto* Root = dynamic_cast<TSVGElement*>(P)) {
            Root->UserViewportSize(W, H);
            return;
        }
        if (dynamic_cast<TSVGClipPathElement*>(P) || (dynamic_cast<TSVGDefsElement*>(P) && P->Tag() == u"mask"))
            PassedClipOrMask = true;
        if (dynamic_cast<TSVGSymbolElement*>(P) && !PassedClipOrMask) {
            TSvgViewBox Box;
            if (ParseSvgViewBox(P->GetAttribute(u"viewBox"), Box)) {
                W = Box.Width;
                H = Box.Height;
                return;
            }
        }
    }
}

float SvgPercentOf(TMeasure& Length, float Base)
{
    // 25% of a base of 200 gives 50. Calc values and unknown bases go to SvgMeasurePx instead.
    if (Length.FMUnit == muPercent && !Length.Calc && Base >= 0)
        return SvgSafeLength(double(Base) * Length.FValue / 100);
    return SvgMeasurePx(Length);
}

// Returns pixels when zero or more, -1 when the style gives no usable radius, and -2 for auto.
// ResolveSvgRadius depends on the difference: -1 lets the attribute decide, -2 does not.
float SvgRadiusFromStyle(TSVGBaseElement* E, int Axis)
{
    TSVGElementStyle* S = E->SvgStyle();
    TMeasure M;
    if (Axis == 0)
        S->RadiusX(M);
    else
        S->RadiusY(M);
    if (M.Flags.Has(mfInitial) || M.Flags.Has(mfInherit))
        return -1;
    if (!M.Flags.Has(mfNotAuto))
        return -2;
    float Base = 0;
    if (M.FMUnit == muPercent || M.Calc) {
        float BW = 0;
        float BH = 0;
        SvgPercentBaseSize(E, BW, BH);
        const float Component = Axis == 0 ? BW : BH;
        if (Component >= 0)
            Base = Component;
        else if (M.FMUnit == muPercent && !M.Calc)
            return -1;
        else {
            // Without a base, a calc is usable only if it does not depend on one, so it is
            // measured against 0 and 1000. calc(10px + 5%) gives 10 and 60 and is rejected;
            // calc(4px + 6px) gives 10 twice and is kept.
            TMeasure Probe = M;
            Probe.Parent = &Base;
            const float At0 = SvgMeasurePx(Probe);
            const float Thousand = 1000;
            Probe = M;
            Probe.Parent = &Thousand;
            if (At0 != SvgMeasurePx(Probe))
                return -1;
        }
    }
    M.Parent = &Base;
    const float R = SvgMeasurePx(M);
    return R < 0 ? -1 : R;
}

// Style wins over the attribute. False means no radius could be determined, while true with a
// radius of 0 is a real result, as for an attribute that is present but invalid.
bool ResolveSvgRadius(TSVGBaseElement* E, const TSvgLengthAttr& Attr, int Axis, float& Radius)
{
    Radius = 0;
    const float R = SvgRadiusFromStyle(E, Axis);
    if (R >= 0) {
        Radius = R;
        return true;
    }
    if (R == -2 || !Attr.Present)
        return false;
    if (!Attr.Valid)
        return true;
    if (Attr.Unresolved)
        return false;
    if (Attr.MUnit == muPercent) {
        float BW = 0;
        float BH = 0;
        SvgPercentBaseSize(E, BW, BH);
        const float Base = Axis == 0 ? BW : BH;
        if (Base < 0)
            return false;
        // 40% of a base of 50 gives 20; the cap keeps huge percentages within SvgMaxLength.
        Radius = std::min(Base * Attr.Value / 100, SvgMaxLength);
        return true;
    }
    TMeasure M;
    M.Init(E->SvgStyle());
    M.FMUnit = Attr.MUnit;
    M.SetValue(Attr.Value);
    Radius = SvgMeasurePx(M);
    return true;
}
