/*
 * Works out the size of an svg box and the scale between its user units and pixels. CalcStyle
 * first decides how the size attributes of a nested element rank against CSS; GetNaturalSize then
 * combines those modes with the viewBox and the caps into a pixel size and the ratios VXRatio and
 * VYRatio. MapPoint reads the same ratios to turn document points back into user units, so
 * whatever scales the box must scale them too. Attributes have to be parsed before sizing, because
 * the viewBox and aspect mode come from ParseAttribute.
 */
#include "pressbench/svg/svg_root.h"

#include "pressbench/css/css_declaration.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/svg/svg_style.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Round half to even, kept inside the integer range.
int RoundEven(double V)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(IntRange(V)));
}

int Trunc(double V)
{
    // The bound comes before the cast, because converting a double that does not fit an int is
    // undefined.
    return int(std::trunc(IntRange(V)));
}

// Takes an offset O off a length but never more than half of it: 100 less 30 is 70, while 100 less
// 80 stops at 50. A zero or negative offset changes nothing.
float ReduceKeepingHalf(float V, float O)
{
    return O > 0 ? V - std::min(V / 2, O) : V;
}

bool Explicit(const TMeasure& M)
{
    return M.Flags.Has(mfNotAuto) && !M.Flags.Has(mfInitial) && !M.Flags.Has(mfInherit);
}

bool IsStyleBlank(QChar C)
{
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n';
}

// The lower-cased style attribute names Name at its start or after a blank
// or ";", followed by ":" after optional blanks.
bool StyleAttributeDeclares(const THtNode* E, QStringView Name)
{
    // Only the style text is lower-cased, so Name must already be in lower case.
    const QString Style = E->GetAttribute(u"style").toLower();
    for (qsizetype At = Style.indexOf(Name); At >= 0; At = Style.indexOf(Name, At + 1)) {
        // Rejects a hit inside a longer name, such as "opacity" in "stroke-opacity"; the search
        // then resumes one character further on.
        if (At > 0 && !IsStyleBlank(Style[At - 1]) && Style[At - 1] != u';')
            continue;
        qsizetype I = At + Name.size();
        while (I < Style.size() && IsStyleBlank(Style[I]))
            ++I;
        // The colon test rejects longer names that merely begin with Name: looking for "fill" in
        // "fill-opacity:1" finds "-" here and goes on.
        if (I < Style.size() && Style[I] == u':')
            return true;
    }
    return false;
}

// An opacity of 1 that neither the attribute nor the style attribute set.
bool DefaultOpacity(const TSVGElement& E, const TSVGElementStyle& S, TCSSProperty Id, const char16_t* Name, float Value)
{
    return S.PropertySet[Id] && !E.HasAttribute(QStringView(Name)) && !StyleAttributeDeclares(&E, QStringView(Name))
           && Value == 1;
}

}  // namespace

bool SvgFillIsImplicitBlack(const TSVGElement& E, const TSVGElementStyle& S)
{
    constexpr quint32 Black = 0xFF000000u;
    if (S.Fill != Black || E.HasAttribute(u"fill") || StyleAttributeDeclares(&E, u"fill"))
        return false;
    const TCSSValue* V = S.FindProp(cspFill, false);
    // Black without any declaration is the initial value, so it counts as implicit.
    if (!V)
        return true;
    const TCSSToken* Word = nullptr;
    for (const TCSSToken& T : V->Tokens) {
        if (T.CType == ctSpace)
            continue;
        // A value of two or more words is never implicit; blanks between tokens were skipped
        // above.
        if (Word)
            return false;
        Word = &T;
    }
    return Word && Word->Name.compare(u"black", Qt::CaseInsensitive) == 0;
}

// Lets a nested element take its parent's paint where it asked for none: inside a red parent, an
// svg without a fill becomes red instead of black. Both styles must be SVG styles, so an svg
// placed directly in HTML keeps its own values.
void TSVGElement::UpdateFormattingContext()
{
    TElement::UpdateFormattingContext();
    auto* S = dynamic_cast<TSVGElementStyle*>(BaseStyle());
    const TElement* P = Parent();
    auto* PS = P ? dynamic_cast<TSVGElementStyle*>(P->BaseStyle()) : nullptr;
    if (!S || !PS)
        return;
    TCSSproperties Drop;
    // A parent fill that is still the inherit mark is no colour yet and must not be copied.
    if (S->PropertySet[cspFill] && SvgFillIsImplicitBlack(*this, *S) && PS->Fill != CSSInheritMark) {
        Drop.set(cspFill);
        S->Fill = PS->Fill;
    }
    if (DefaultOpacity(*this, *S, cspFillOpacity, u"fill-opacity", S->FillOpacity()))
        Drop.set(cspFillOpacity);
    if (DefaultOpacity(*this, *S, cspStrokeOpacity, u"stroke-opacity", S->StrokeOpacity()))
        Drop.set(cspStrokeOpacity);
    if (Drop.any())
        S->DeleteProps(Drop);
}

// Runs of blanks and commas separate the numbers, so "0,0 , 200 100" reads as four. The box is
// zeroed first: "0 0 100" leaves Height at 0, and numbers after the fourth are ignored.
bool ParseSvgViewBox(const QString& Text, TSvgViewBox& Box)
{
    Box = TSvgViewBox();
    static const QRegularExpression Separators(QStringLiteral("[\\s,]+"));
    const QStringList Parts = Text.trimmed().split(Separators, Qt::SkipEmptyParts);
    if (Parts.isEmpty())
        return false;
    float* Fields[] = {&Box.Left, &Box.Top, &Box.Width, &Box.Height};
    for (int I = 0; I < 4 && I < Parts.size(); ++I)
        *Fields[I] = SvgSafeLength(FastStrToFloat(Parts[I]));
    return true;
}

THtNodeClass TSVGElement::GetElementClass(const QString& Tag, THtNode* ARoot)
{
    // Character data directly inside svg makes no node.
    if (Tag.isEmpty())
        return nullptr;
    // These tags have no row in the registration table, so their SVG classes are chosen here
    // before the general lookup.
    if (Tag == u"a")
        return TSVGAElement::StaticClass();
    if (Tag == u"pattern" || Tag == u"mask")
        return TSVGDefsElement::StaticClass();
    return TElement::GetElementClass(Tag, ARoot);
}

// The unchecked casts of BaseStyle() in ParseAttribute and UpdateStyleFlags rely on this type.
std::unique_ptr<TBaseElementStyle> TSVGElement::NewComputedStyle()
{
    return std::make_unique<TSVGElementStyle>();
}

// Stores the root's own attributes and passes the rest on as presentation attributes. The x and y
// values become virtual left and top declarations, which PlaceInUserSpace later reads to position
// a nested element.
void TSVGElement::ParseAttribute(const QString& Param, const QString& Value)
{
    // Just the ending matters, so "xMidYMid slice" selects paSlice; alignment keywords are not
    // kept, and unknown text means paMeet.
    if (Param == u"preserveaspectratio")
        PreserveAspect = Value == u"none" ? paNone : Value.endsWith(u"slice") ? paSlice : paMeet;
    else if (Param == u"viewbox") {
        TSvgViewBox Box;
        ParseSvgViewBox(Value, Box);
        // Set even for an empty or partial text, so the viewBox may have zero width or height; the
        // sizing code tests for that before it divides.
        HasViewBox = true;
        // Kept as edges, not sizes: "10 20 100 50" is stored as left 10, top 20, right 110, bottom
        // 70.
        ViewBox = TRectF{Box.Left, Box.Top, Box.Left + Box.Width, Box.Top + Box.Height};
    } else if (Param == u"x")
        AddVirtualCSS2(QStringLiteral("left"), Value);
    else if (Param == u"y")
        AddVirtualCSS2(QStringLiteral("top"), Value);
    else if (Param == u"offset")
        static_cast<TSVGElementStyle*>(BaseStyle())->StopOffset.Parse(Value);
    else if (Param != u"font-weight" && Param != u"stop-color" && Param != u"stop-opacity")
        ApplySvgPresentationAttribute(*this, Param, Value);
    TElement::ParseAttribute(Param, Value);
}

// Looks at all ancestors, whereas HasSvgParent looks at the direct parent only. The answer is
// cached on the first call, so that call must come after the element has been put in its tree.
bool TSVGElement::IsOutermost() const
{
    if (FOutermostState == 0) {
        FOutermostState = 1;
        for (THtNode* P = Parent(); P; P = P->Parent())
            if (dynamic_cast<TSVGElement*>(P) || dynamic_cast<TSVGBaseElement*>(P)) {
                FOutermostState = 2;
                break;
            }
    }
    return FOutermostState == 1;
}

bool TSVGElement::CapBox(float& CapW, float& CapH) const
{
    // Written as a negated test so that a NaN cap is refused as well.
    if (!(CapW > 0 && CapH > 0) || !IsOutermost()) {
        CapW = CapH = 0;
        return false;
    }
    float OX = 0;
    float OY = 0;
    // The offsets of the element's place in the flow use up part of the page: a cap of 800 with an
    // offset of 100 leaves 700, with an offset of 500 it leaves 400.
    if (GetStaticFlowOffset(OX, OY)) {
        CapW = ReduceKeepingHalf(CapW, OX);
        CapH = ReduceKeepingHalf(CapH, OY);
    }
    return CapW > 0 && CapH > 0;
}

bool TSVGElement::PageCapBox(float& CapW, float& CapH) const
{
    CapW = Document ? Document->ImgPageCapWidth : 0;
    CapH = Document ? Document->ImgPageCapHeight : 0;
    return Document && CapBox(CapW, CapH);
}

float TSVGElement::MaxHeight() const
{
    const float Inherited = TElement::MaxHeight();
    float CapW = 0;
    float CapH = 0;
    return PageCapBox(CapW, CapH) ? std::min(Inherited, CapH) : Inherited;
}

// The ratios shrink by the same K as the box, or the content would no longer fit it: 1200x800 with
// K 0.5 becomes 600x400 and a ratio of 2 becomes 1. No side falls below 1.
void TSVGElement::ApplyCap(int& W, int& H, float K, bool& KeepAspect, const QString& Info)
{
    W = std::max(1, RoundEven(double(W) * K));
    H = std::max(1, RoundEven(double(H) * K));
    VXRatio *= K;
    VYRatio *= K;
    KeepAspect = false;
    // Sizing can run repeatedly, so the document counts each element once, while the scaling above
    // happens every time.
    if (CapRecorded || !Document)
        return;
    CapRecorded = true;
    ++Document->SvgPageCapCount;
    Document->SvgPageCapInfo = Info;
}

bool TSVGElement::HasSvgParent() const
{
    const THtNode* P = Parent();
    return P && (dynamic_cast<const TSVGElement*>(P) || dynamic_cast<const TSVGBaseElement*>(P));
}

// Yields 2 for a percentage and for a missing, auto or unreadable size, which reads as 100%. An
// absolute length gives 0 when the CSS size is the same within 0.001 px, otherwise 1: width 200
// gives 0 beside a CSS width of 200px and 1 beside 50%.
quint8 TSVGElement::AttrLengthMode(const QString& Attr, TMeasure& Length, TMeasure Css) const
{
    const QString Text = GetAttribute(Attr).trimmed();
    Length.Init(BaseStyle());
    if (!Text.isEmpty() && Text.compare(u"auto", Qt::CaseInsensitive) != 0)
        Length.Parse(Text);
    if (!Explicit(Length)) {
        // A missing or unusable size counts as 100%.
        Length.Parse(QStringLiteral("100%"));
        return 2;
    }
    if (Length.FMUnit == muPercent)
        return 2;
    const bool CssAgrees =
        Explicit(Css) && !Css.Relative() && std::fabs(SvgMeasurePx(Css) - SvgMeasurePx(Length)) <= 0.001f;
    return CssAgrees ? 0 : 1;
}

bool TSVGElement::CalcStyle(TCSSStyleSheet* Styles)
{
    const bool Changed = TElement::CalcStyle(Styles);
    // Reset on each pass, so an element without an SVG parent never keeps modes from an earlier
    // one.
    WidthAttrMode = HeightAttrMode = 0;
    TElementStyle* S = Style();
    if (!S || !HasSvgParent())
        return Changed;
    TMeasure Css;
    S->Width(Css);
    WidthAttrMode = AttrLengthMode(QStringLiteral("width"), WidthAttr, Css);
    S->Height(Css);
    HeightAttrMode = AttrLengthMode(QStringLiteral("height"), HeightAttr, Css);
    // The attribute wins: the CSS size no longer counts.
    TCSSproperties Drop;
    if (WidthAttrMode != 0)
        Drop.set(cspWidth);
    if (HeightAttrMode != 0)
        Drop.set(cspHeight);
    if (Drop.any())
        S->DeleteProps(Drop);
    return Changed;
}

// Settles the CSS sizes, applies the attribute modes, picks the ratios from whichever sides are
// known, and finally applies the page cap.
bool TSVGElement::GetNaturalSize(float& Width, float& Height, bool& KeepRatio)
{
    KeepRatio = true;
    NaturalSizeDone = true;
    Nested = HasSvgParent();
    TElementStyle* S = Style();
    TMeasure WM;
    TMeasure HM;
    S->Width(WM);
    S->Height(HM);
    const float MaxW = MaxWidth();
    const float MaxH = MaxHeight();
    // A percentage height counts as auto when the container has no definite height to take it
    // from; absolute and fixed boxes are exempt.
    bool HeightAuto = !Explicit(HM)
                      || (HM.FMUnit == muPercent && S->Position() != epAbsolute && S->Position() != epFixed
                          && (!Container || Container == this || !Container->SizeFlags.Has(sfDefiniteHeight)));
    if (Nested && (WidthAttrMode != 0 || HeightAttrMode != 0)) {
        float BaseW = -1;
        float BaseH = -1;
        SvgViewportSize(this, BaseW, BaseH);
        // Mode 1 sets the attribute's pixels, mode 2 a share of the enclosing viewport, such as
        // 50% of 400 giving 200. A base of -1 means the viewport is unknown and leaves the measure
        // as it was.
        const auto Fix = [](TMeasure& M, quint8 Mode, TMeasure Attr, float Base) {
            if (Mode == 1)
                M.SetFixed(SvgMeasurePx(Attr));
            else if (Mode == 2 && Base >= 0)
                M.SetFixed(SvgSafeLength(double(Base) * Attr.FValue / 100));
        };
        Fix(WM, WidthAttrMode, WidthAttr, BaseW);
        Fix(HM, HeightAttrMode, HeightAttr, BaseH);
        if (HeightAttrMode != 0)
            HeightAuto = !Explicit(HM);
    }
    const bool WidthSet = Explicit(WM);
    const double Zoom = S->Zoom();
    int W = 0;
    int H = 0;
    if (HasViewBox) {
        const double VbW = double(ViewBox.Right) - ViewBox.Left;
        const double VbH = double(ViewBox.Bottom) - ViewBox.Top;
        // Pixels per user unit: a width of 200 over a viewBox width of 100 at zoom 1 gives 2. A
        // side without a size starts at 1 and is settled by the branches below.
        VXRatio = VbW > 0 && WidthSet ? std::min<double>(SvgMeasurePx(WM), MaxW) * Zoom / VbW : 1;
        VYRatio = VbH > 0 && !HeightAuto ? std::min<double>(SvgMeasurePx(HM), MaxH) * Zoom / VbH : 1;
        // With one side known, the other follows from the viewBox: 100x50 user units at height 100
        // give ratio 2 and width 200.
        if (!WidthSet && !HeightAuto) {
            VXRatio = VYRatio;
            W = RoundEven(VbW * VXRatio);
            H = HM.GetZoomedValue();
        } else if (WidthSet && HeightAuto) {
            VYRatio = VXRatio;
            H = RoundEven(VbH * VYRatio);
            W = std::min(WM.GetZoomedValue(), Trunc(MaxW));
        } else if (!WidthSet) {
            W = RoundEven(VbW);
            H = RoundEven(VbH);
            VXRatio = VYRatio = 1;
            bool Ok = false;
            const int N = GetAttribute(u"data-qm-svgcap").toInt(&Ok);
            float CapW = float(N);
            float CapH = float(N);
            // The one number serves as both caps, but only the width triggers it: a 1000x500
            // viewBox capped at 400 gets K 0.4 and becomes 400x200.
            if (Ok && N > 0 && W > 0 && H > 0 && !Nested && CapBox(CapW, CapH) && CapW < W) {
                const int W0 = W;
                const int H0 = H;
                const float K = CapW / float(W);
                int NW = W;
                int NH = H;
                const int NW1 = std::max(1, RoundEven(double(W) * K));
                const int NH1 = std::max(1, RoundEven(double(H) * K));
                ApplyCap(NW, NH, K, KeepRatio,
                         QString::asprintf("%dx%d px -> %dx%d px (viewBox without a size, page %dx%d)", W0, H0, NW1,
                                           NH1, Trunc(CapW), Trunc(CapH)));
                W = NW;
                H = NH;
            }
        } else {
            W = std::min(WM.GetZoomedValue(), Trunc(MaxW));
            H = std::min(HM.GetZoomedValue(), Trunc(MaxH));
        }
        // With ratios 2 and 3, meet takes 2 and leaves room to spare, slice takes 3 and overflows;
        // paNone keeps both and stretches. The box itself stays as computed.
        if (PreserveAspect == paMeet)
            VXRatio = VYRatio = std::min(VXRatio, VYRatio);
        else if (PreserveAspect == paSlice)
            VXRatio = VYRatio = std::max(VXRatio, VYRatio);
    } else {
        // Without a viewBox a user unit is one zoomed pixel, and sides without a size get the
        // usual 300 by 150 of replaced elements.
        VXRatio = VYRatio = Zoom;
        W = WidthSet ? std::min(WM.GetZoomedValue(), Trunc(MaxW)) : 300;
        H = HeightAuto ? 150 : std::min(HM.GetZoomedValue(), Trunc(MaxH));
    }
    float PageCapW = 0;
    float PageCapH = 0;
    // MaxHeight already bounds an explicit height; this also catches heights derived from the
    // width. A 600x1200 box under a page height of 900 gets K 0.75 and becomes 450x900.
    if (!Nested && W > 0 && H > 0 && PageCapBox(PageCapW, PageCapH) && PageCapH < H) {
        const float K = PageCapH / float(H);
        const int NW = std::max(1, RoundEven(double(W) * K));
        const int NH = std::max(1, RoundEven(double(H) * K));
        const QString Info = QString::asprintf("%dx%d px -> %dx%d px (page %dx%d)", Trunc(NW / K), Trunc(NH / K), NW,
                                               NH, Trunc(PageCapW), Trunc(PageCapH));
        ApplyCap(W, H, K, KeepRatio, Info);
    }
    Width = float(W);
    Height = float(H);
    return true;
}

void TSVGElement::UpdateStyleFlags()
{
    TElement::UpdateStyleFlags();
    static_cast<TSVGElementStyle*>(BaseStyle())->CacheStrokeValues();
}

// Undoes the map of DrawInnerElements in reverse order, so the two must change together. With a
// viewBox starting at x 10, ratio 2 and a centring margin of 50, a point 150 pixels into the inner
// box gives 100, then 50, then 60.
void TSVGElement::MapPoint(TPointF& P) const
{
    const TRectF Inner = InnerRect();
    double X = double(P.X) - GetRealLeft() - Inner.Left;
    double Y = double(P.Y) - GetRealTop() - Inner.Top;
    double OriginX = 0;
    double OriginY = 0;
    if (HasViewBox) {
        const double VbW = double(ViewBox.Right) - ViewBox.Left;
        const double VbH = double(ViewBox.Bottom) - ViewBox.Top;
        if (InnerWidth() > VbW * VXRatio)
            X -= (InnerWidth() - VbW * VXRatio) / 2;
        if (InnerHeight() > VbH * VYRatio)
            Y -= (InnerHeight() - VbH * VYRatio) / 2;
        OriginX = ViewBox.Left;
        OriginY = ViewBox.Top;
    }
    if ((VXRatio != 1 || VYRatio != 1) && VXRatio != 0 && VYRatio != 0) {
        X /= VXRatio;
        Y /= VYRatio;
    }
    P = TPointF{SvgSafeLength(X + OriginX), SvgSafeLength(Y + OriginY)};
}

// The viewBox wins if it has an area; otherwise the sized box is divided by zoom and font scale,
// so 600 pixels at scale 2 are 300 units.
void TSVGElement::UserViewportSize(float& W, float& H) const
{
    W = H = -1;
    if (HasViewBox && ViewBox.Right - ViewBox.Left > 0 && ViewBox.Bottom - ViewBox.Top > 0) {
        W = ViewBox.Right - ViewBox.Left;
        H = ViewBox.Bottom - ViewBox.Top;
        return;
    }
    if (!NaturalSizeDone)
        return;
    const float Scale = BaseStyle()->Zoom() * (Document ? Document->FontScale : 1);
    if (Scale > 0) {
        W = InnerWidth() / Scale;
        H = InnerHeight() / Scale;
    }
}

void TSVGElement::GetStats(TSVGStats& Stats)
{
    Stats = TSVGStats();
    // Asks direct children that are TSVGBaseElement; a nested svg is not one and adds nothing.
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            C->GetStats(Stats, 1);
}
