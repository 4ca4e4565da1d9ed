/*
 * Decides when and where referenced SVG content is painted. DrawSymbolForUse marks a symbol active
 * and notes its use element for the length of one Draw call; DrawInline checks that mark, asks
 * SymbolViewport for a size and a matrix, then clips and transforms the surface around the
 * children. SymbolViewport combines the sizes found by UseSizeAttribute with the view box and
 * alignment that ParseAttribute stored. Throughout, a size of -1 means unknown, while 0 means that
 * nothing is painted.
 */
#include "pressbench/svg/svg_structure.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/dom/ht_string_parser.h"
#include "pressbench/layout/document.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_use.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

namespace {

// Runs of characters other than blanks and commas.
int CountViewBoxNumbers(const QString& Text)
{
    // A run is counted at its first character, so "0,0,,5" gives 3: doubled separators add
    // nothing.
    int Count = 0;
    bool InNumber = false;
    for (const QChar C : Text) {
        const bool Separator = C == u'\t' || C == u'\n' || C == u'\r' || C == u' ' || C == u',';
        if (!Separator && !InNumber)
            ++Count;
        InNumber = !Separator;
    }
    return Count;
}

// The use element's width or height (else the symbol's): auto and absent
// give Base, a percentage a share of Base (-1 without one).
float UseSizeAttribute(TSVGUseElement* Use, TSVGSymbolElement* Symbol, QStringView Name, float Base)
{
    // The use element's own attribute wins; one that is blank after trimming counts as absent and
    // lets the symbol's speak.
    QString Text = Use->GetAttribute(Name).trimmed();
    if (Text.isEmpty())
        Text = Symbol->GetAttribute(Name).trimmed();
    if (Text.isEmpty() || Text.compare(u"auto", Qt::CaseInsensitive) == 0)
        return Base;
    TMeasure M;
    M.Init(Use->SvgStyle());
    M.Parse(Text);
    if (!M.Flags.Has(mfNotAuto))
        return Base;
    // With Base 200, 50% gives 100. With Base -1 the result stays -1, which SymbolViewport later
    // replaces by the view box size if there is one.
    if (M.FMUnit == muPercent && !M.Calc)
        return Base >= 0 ? SvgSafeLength(double(Base) * M.FValue / 100) : -1;
    return SvgMeasurePx(M);
}

}  // namespace

bool TSVGDefsElement::CalcStyle(TCSSStyleSheet* Styles)
{
    // Here the cascade is skipped: the element is marked as calculated, and FCascadeNone and the
    // display stay as they are.
    if (Flags.Has(efSelfStyleProcessed)) {
        Flags.Include(efStyleCalculated);
        return false;
    }
    // FCascadeNone is recorded on the first pass alone, and before the display is overwritten
    // below; afterwards the cascade's own answer can no longer be read from FDisplay.
    const bool First = !Flags.Has(efStyleCalculated);
    const bool Changed = TSVGBaseElement::CalcStyle(Styles);
    TSVGElementStyle* S = SvgStyle();
    if (First)
        FCascadeNone = S->Display() == dsNone;
    // Definitions are used only by reference.
    S->FDisplay = dsNone;
    return Changed;
}

void TSVGGElement::DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI)
{
    if (SvgStyle()->Visibility != cvVisible)
        return;
    TSVGBaseElement::DrawInnerElements(Flow, DI);
}

bool TSVGGElement::ContainsPoint(bool /*SelfOnly*/, bool Outside, float X, float Y)
{
    if (Outside || Count() == 0)
        return false;
    // The group's own transform here; each child maps through its own.
    TPointF P{X, Y};
    // HitTest takes Y before X, the reverse of this method's parameters.
    TransformPoint(P);
    for (int I = Count() - 1; I >= 0; --I)
        if (auto* C = dynamic_cast<TSVGBaseElement*>(GetNode(I)); C && C->HitTest(false, false, P.Y, P.X))
            return true;
    return false;
}

void TSVGSymbolElement::ParseAttribute(const QString& Param, const QString& Value)
{
    TSVGBaseElement::ParseAttribute(Param, Value);
    const QString Name = Param.toLower();
    if (Name == u"viewbox") {
        TStringParser P(Value);
        const double X = P.ReadNumEx();
        const double Y = P.ReadNumEx();
        const double W = P.ReadNumEx();
        const double H = P.ReadNumEx();
        // "0 0 100 50" sets HasViewBox. "0 0 0 50" sets ZeroViewBox, which stops the painting. "0
        // 0 0" has three runs and sets neither, so the symbol is drawn as if it had no view box.
        HasViewBox = W > 0 && H > 0;
        ZeroViewBox = CountViewBoxNumbers(Value) == 4 && W >= 0 && H >= 0 && !HasViewBox;
        ViewBox = TRectF{SvgSafeLength(X), SvgSafeLength(Y), SvgSafeLength(X + W), SvgSafeLength(Y + H)};
    } else if (Name == u"preserveaspectratio") {
        // Defaults go in first, so a value that can't be parsed ends up as centred meet.
        PreserveAspect = paMeet;
        HAlign = VAlign = 0;
        TSvgAspect Aspect;
        if (ParseSvgPreserveAspectRatio(Value, Aspect)) {
            if (Aspect.Slice)
                PreserveAspect = paSlice;
            // Maps an alignment share of 0, 0.5 or 1 to -1, 0 or 1.
            HAlign = int(Aspect.AlignX * 2) - 1;
            VAlign = int(Aspect.AlignY * 2) - 1;
        } else if (Value.trimmed().toLower().endsWith(u"none"))
            PreserveAspect = paNone;
    }
}

void TSVGSymbolElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    if (!Active)
        return;
    TSVGUseElement* Use = ActiveUse ? ActiveUse : dynamic_cast<TSVGUseElement*>(Parent());
    if (!Use) {
        TSVGBaseElement::DrawInline(Flow, DI);
        return;
    }
    TSvgSymbolViewport V;
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface || !SymbolViewport(Use, this, V))
        return;
    Surface->SaveState();
    const auto Restore = qScopeGuard([Surface] { Surface->RestoreState(); });
    // The clip is set before the matrix because W and H are in the use element's units, not in
    // view box units. An unknown (negative) size leaves the content unclipped.
    if (V.W > 0 && V.H > 0)
        Surface->IntersectClip(TRectF{0, 0, V.W, V.H});
    if (V.M.Flags != mfIdentity)
        Surface->MatrixTransform(V.M, true);
    TSVGBaseElement::DrawInline(Flow, DI);
}

void DrawSymbolForUse(TSVGUseElement* Use, TSVGSymbolElement* Symbol, TFlow* Flow, const THtDrawInfo& DI)
{
    // The earlier values are put back rather than cleared, so a draw nested inside another draw of
    // the same symbol leaves the outer one intact.
    const bool WasActive = Symbol->Active;
    TSVGUseElement* WasUse = Symbol->ActiveUse;
    Symbol->Active = true;
    Symbol->ActiveUse = Use;
    // A symbol inside a copy stays active for good.
    const auto Restore = qScopeGuard([&] {
        Symbol->ActiveUse = WasUse;
        Symbol->Active = WasActive;
    });
    Symbol->Draw(Flow, DI);
}

bool SymbolViewport(TSVGUseElement* Use, TSVGSymbolElement* Symbol, TSvgSymbolViewport& Viewport)
{
    Viewport.M.Reset();
    float BaseW = -1;
    float BaseH = -1;
    THtNode* P = Use->Parent();
    while (P && !dynamic_cast<TSVGSymbolElement*>(P) && !dynamic_cast<TSVGElement*>(P))
        P = P->Parent();
    // Percentages refer to the nearest enclosing symbol's view box; if that symbol has none, the
    // root's viewport serves instead.
    if (auto* Outer = dynamic_cast<TSVGSymbolElement*>(P); Outer && Outer->HasViewBox) {
        BaseW = Outer->ViewBox.Right - Outer->ViewBox.Left;
        BaseH = Outer->ViewBox.Bottom - Outer->ViewBox.Top;
    } else if (TSVGElement* Root = SvgRootOf(Use))
        Root->UserViewportSize(BaseW, BaseH);
    float W = UseSizeAttribute(Use, Symbol, u"width", BaseW);
    float H = UseSizeAttribute(Use, Symbol, u"height", BaseH);
    Viewport.W = W;
    Viewport.H = H;
    if (W == 0 || H == 0 || Symbol->ZeroViewBox)
        return false;
    const float VbW = Symbol->ViewBox.Right - Symbol->ViewBox.Left;
    const float VbH = Symbol->ViewBox.Bottom - Symbol->ViewBox.Top;
    // An unknown size takes the view box's own, which makes the scale on that axis 1.
    if (Symbol->HasViewBox) {
        if (W < 0)
            W = VbW;
        if (H < 0)
            H = VbH;
    }
    Viewport.W = W;
    Viewport.H = H;
    if (!Symbol->HasViewBox || W <= 0 || H <= 0)
        return true;
    // View box 0 0 100 50 in 200 x 200 gives scales 2 and 4: meet takes 2, slice takes 4, and none
    // keeps both.
    float SX = W / VbW;
    float SY = H / VbH;
    if (Symbol->PreserveAspect != paNone)
        SX = SY = Symbol->PreserveAspect == paSlice ? std::max(SX, SY) : std::min(SX, SY);
    THtMatrixData& M = Viewport.M;
    M.Translate(-Symbol->ViewBox.Left, -Symbol->ViewBox.Top);
    if (SX != 1 || SY != 1)
        M.Scale(SX, SY);
    // Shares out the room left after scaling, so it must follow the scale. In the meet example 200
    // - 50 * 2 = 100 is left in height, and VAlign 0 moves the content down by 50.
    M.Translate((W - VbW * SX) * float(Symbol->HAlign + 1) / 2, (H - VbH * SY) * float(Symbol->VAlign + 1) / 2);
    M.UpdateFlags();
    return true;
}
