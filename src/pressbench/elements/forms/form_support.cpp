/*
 * Helpers the form elements call to create, style and place their hosted controls, and to paint
 * text where there is none. Element lengths are turned into surface pixels through the document's
 * canvas, and a missing document, surface or style falls back to a neutral value or does nothing.
 */
#include "pressbench/elements/forms/form_support.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/layout_round.h"

bool CanHostControl(const TElement& E)
{
    const THtDocument* Doc = E.Document;
    // False also for paged output and design time, where callers have to manage without a control.
    return Doc && Doc->Control && !Doc->Control->Designing() && !Doc->Paged && HtControlFactory();
}

float SceneScale(const TElement& E)
{
    const THtCanvas* Surface = E.Document ? E.Document->Surface.get() : nullptr;
    // A zero or negative factor becomes 1, so callers may divide by the result.
    return Surface && Surface->ScaleFactor() > 0 ? Surface->ScaleFactor() : 1.0f;
}

int ScaleToSurface(const TElement& E, float X)
{
    const THtCanvas* Surface = E.Document ? E.Document->Surface.get() : nullptr;
    return Surface ? Surface->Scale(X) : LayoutRound(X);
}

std::unique_ptr<THtHostedControl> CreateFormControl(const TElement& E, const QString& ClassName)
{
    THtControlFactory* Factory = HtControlFactory();
    if (!Factory || !E.Document || !E.Document->Control)
        return nullptr;
    std::unique_ptr<THtHostedControl> C = Factory->Create(E.Document->Control, ClassName);
    if (C) {
        // Hidden before it gets its parent, so it cannot show at its default place before the
        // layout has placed it.
        C->SetVisible(false);
        C->SetParentHost(E.Document->Control);
    }
    return C;
}

int ControlFontPoints(const TElement& E, const THtHostedControl& C)
{
    const TElementStyle* S = E.Style();
    const float Px = S ? S->IntFontSize() : 16;
    // 16 px at 96 pixels per inch is 16 * 72 / 96 = 12 points, or 18 on a surface scaled by 1.5.
    // The max keeps a reported 0 from dividing.
    return ScaleToSurface(E, Px * 72 / float(std::max(C.FontPixelsPerInch(), 1)));
}

void SyncControlFont(const TElement& E, THtHostedControl& C)
{
    const int Points = ControlFontPoints(E, C);
    if (Points != C.FontSize())
        C.SetFontSize(Points);
    if (TElementStyle* S = E.Style()) {
        const QString Family = S->FontFamily();
        if (!Family.isEmpty() && Family != C.FontName())
            C.SetFontName(Family);
    }
}

void PlaceControl(const TElement& E, THtHostedControl& C, int Width, int Height)
{
    const int X = E.ControlClientLeft();
    const int Y = E.ControlClientTop();
    // A negative Height keeps the control's own height and also leaves height out of the
    // comparison below.
    const int H = Height < 0 ? C.Height() : Height;
    // Being one pixel off counts as in place: with X = 100 a control at 101 stays, one at 102
    // moves. This keeps rounding differences from moving it at each layout.
    if (std::abs(X - C.Left()) > 1 || std::abs(Y - C.Top()) > 1 || std::abs(Width - C.Width()) > 1
        || (Height >= 0 && std::abs(H - C.Height()) > 1))
        C.SetBounds(TRect{X, Y, X + Width, Y + H});
}

void SetPublished(THtHostedControl& C, const QString& Name, const QString& Value)
{
    // Lets callers name properties that only some control classes have; for the others the call
    // does nothing.
    if (C.PropertyKind(Name) != cpkNone)
        C.SetPropertyText(Name, Value);
}

int IntOr(const QString& Text, int Default)
{
    int V = 0;
    return HtTryStrToInt(Text, V) ? V : Default;
}

bool NeedsPagedBorder(const TElement& E)
{
    TElementStyle* S = E.Style();
    return E.Document && E.Document->Paged && S && E.GetAttribute(u"border") != u"0" && !S->BorderPresent();
}

void DrawElementText(TElement& E, const QString& Text, const TRectF& R, quint32 Color)
{
    TElementStyle* S = E.Style();
    THtCanvas* Surface = E.Document ? E.Document->Surface.get() : nullptr;
    THtFont* Font = S ? S->GetFont() : nullptr;
    // Font is null whenever S is, so S can be used below without its own check.
    if (!Surface || !Font || Text.isEmpty())
        return;
    THtTextStyle TS;
    TS.Color = Color;
    TS.RTL = S->Direction() == cdRTL;
    Surface->DrawString(Text, R, *Font, TS, 1, qint32(Text.size()));
}
