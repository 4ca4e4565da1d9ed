/*
 * Draws an element's borders, column rules and page break marker through one short-lived
 * TBorderDraw. Run checks the measurements, then tries to paint four like sides as a single shape
 * and otherwise goes side by side; an inline element broken over lines is drawn fragment by
 * fragment. SetupSide loads the pen, style, shades and radii of one side into shared fields, and
 * the painting methods read them, so it has to come first. Plain mitred sides of one colour are
 * collected and filled together, and whatever paints directly in between must flush them before it
 * starts.
 */
#include "pressbench/layout/paint/border_paint.h"

#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/text_element.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

// Undoes the sRGB transfer curve: 0 gives 0 and 255 gives 1. Below the threshold the curve is a
// straight line; byte 10, for example, is 0.0392 and becomes about 0.0030.
double SrgbToLinear(quint8 B)
{
    const double V = B / 255.0;
    return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
}

double ColorLuminance(quint32 Color)
{
    // The casts to quint8 pick one channel each and drop the alpha, so the result runs from 0 for
    // black to 1 for white whatever the transparency.
    return 0.2126 * SrgbToLinear(quint8(Color >> 16)) + 0.7152 * SrgbToLinear(quint8(Color >> 8))
           + 0.0722 * SrgbToLinear(quint8(Color));
}

// Moves the brightest channel by 0.33 and scales the others by the same ratio, which keeps the
// hue. Darkening 0xFF804020 takes the brightest from 0.502 to 0.172, and the channels 128, 64, 32
// become 44, 22, 11. Alpha is carried over.
quint32 ShadeColor(quint32 Color, bool Lighter)
{
    const quint32 R = (Color >> 16) & 0xFF;
    const quint32 G = (Color >> 8) & 0xFF;
    const quint32 B = Color & 0xFF;
    const double V = std::max({R, G, B}) / 255.0;
    // Black has no ratio to scale by. Lightening adds a fixed 0x54 to each channel, about the same
    // 0.33, and cannot carry into the alpha.
    if (V == 0)
        return Lighter ? Color + 0x545454 : Color;
    const double V2 = Lighter ? std::min(V + 0.33, 1.0) : std::max(V - 0.33, 0.0);
    const auto Channel = [&](quint32 C) {
        // The factor just under 256 lets truncation reach 255 for a full channel without going
        // past it.
        return std::min<quint32>(quint32(std::trunc(C / 255.0 * V2 / V * 255.99998)), 255);
    };
    return (Color & 0xFF000000) | (Channel(R) << 16) | (Channel(G) << 8) | Channel(B);
}

// Gives the two shades of a three-dimensional border. A colour too dark to darken is lightened
// instead, once for the dark shade and twice for the light one, so they still differ: black gives
// 0x545454 and 0xA8A8A8. A very bright colour is its own light shade; white pairs with 0xABABAB.
quint32 BorderShade(quint32 Color, bool Dark)
{
    constexpr double Darkest = 0.014443844;
    const double L = ColorLuminance(Color);
    if (Dark)
        return ShadeColor(Color, L <= Darkest);
    if (L <= Darkest)
        return ShadeColor(ShadeColor(Color, true), true);
    return L <= 0.83077 ? ShadeColor(Color, true) : Color;
}

namespace {

// Clockwise from the top, the order of the width array too. Corner N is where side N begins and
// corner (N + 1) % 4 is where it ends; the modulo steps in this class depend on that.
constexpr int SideTop = 0;
constexpr int SideRight = 1;
constexpr int SideBottom = 2;
constexpr int SideLeft = 3;

bool TableLike(TDisplayStyle D)
{
    // The range test relies on the table displays standing together in the enumeration.
    return (D >= dsTable && D <= dsTableCell) || D == dsInlineTable;
}

THtPenStyle PenStyleOf(TLineStyle S)
{
    switch (S) {
    case lsDotted: return hpsDot;
    case lsDashed: return hpsDash;
    // Double and the three-dimensional styles are built from solid fills or strokes, so they need
    // no pen style of their own.
    default: return hpsSolid;
    }
}

// Groove and ridge split their width in two bands.
float HalfBand(TLineStyle S, float W)
{
    // Gives the outer band, which takes the odd pixel: a groove of width 5 splits into 3 and 2. At
    // width 1 the band is the whole border and no inner one remains. Other styles are a single
    // band.
    return S == lsGroove || S == lsRidge ? W - std::floor(W / 2) : W;
}

bool Finite(const TRectF& R)
{
    return std::isfinite(R.Left) && std::isfinite(R.Top) && std::isfinite(R.Right) && std::isfinite(R.Bottom);
}

// Switches smoothing back on however the painter leaves.
struct TSmoothingGuard
{
    // Smoothing is set to on at the end; the mode found at the start is not remembered.
    explicit TSmoothingGuard(THtCanvas& AC) : C(AC) {}
    ~TSmoothingGuard() { C.SetSmoothingMode(true); }
    THtCanvas& C;
};

// The state of one border draw.
class TBorderDraw
{
public:
    // The document is dereferenced unchecked, so callers must have one. References are kept to
    // everything passed in, which is why the object lives for a single call.
    TBorderDraw(TElement& AE, TElementStyle& AS, THtCanvas& AC, const THtDrawInfo& ADI)
        : E(AE), S(AS), C(AC), Doc(*AE.GetDocument()), DI(ADI)
    {}

    void Run();

private:
    void DrawPageBreakMarker();
    void DrawColumnRules();
    void SetRect(const TRectF& R);
    bool DrawUniform();
    void DrawSides();
    void DrawPerLine(const std::vector<TLineFragment>& Fragments);
    bool SetupSide(int Side);
    void PaintSide(int Side);
    void ReadRadii(int Side);

    // Text-like strokes and fills adapt their colours differently, so pen and brush colours must
    // not be swapped. Both take the element's calculated opacity into the alpha.
    quint32 PenColor(quint32 Colour) const { return ScaleColorAlpha(E.AdaptForeColor(Colour), S.CalculatedOpacity); }
    quint32 BrushColor(quint32 Colour) const { return ScaleColorAlpha(E.AdaptBackColor(Colour), S.CalculatedOpacity); }
    quint32 ThreeDColor(int Side, bool F) const;
    float Width(int Side) const { return W[std::size_t(Side)]; }
    // Concerns the two corners of the side last set up, whereas Rounded speaks for the box as a
    // whole.
    bool HasRadius() const { return RX1 != 0 || RY1 != 0 || RX2 != 0 || RY2 != 0; }
    // ThreeDStyle keeps the value of an earlier side when the present one is not
    // three-dimensional, so the answer counts only while ThreeD is set.
    bool InsetOrOutset() const { return ThreeDStyle == lsInset || ThreeDStyle == lsOutset; }
    // Says whether a side meets another one at either end, in which case there is a mitre to draw.
    bool SideHasNeighbour(int Side) const
    {
        return Side == SideTop || Side == SideBottom ? Width(SideLeft) != 0 || Width(SideRight) != 0
                                                     : Width(SideTop) != 0 || Width(SideBottom) != 0;
    }
    // The corner Corner (0 top-left, clockwise) of the box shrunk by the
    // fraction F of each border width.
    TPointF InsetCorner(int Corner, float F) const;
    // The corner of the box shrunk by D pixels on every side.
    TPointF EvenInsetCorner(int Corner, float D) const;
    void FillPolygon(std::initializer_list<TPointF> Points, quint32 Colour);
    // Trapezoids of sides of one colour are filled as one path: filled one
    // by one, each antialiased diagonal let the background show through
    // along the seam between two sides.
    void AddTrapezoid(std::initializer_list<TPointF> Points, quint32 Colour);
    void FillTrapezoids();
    void FillBand(int Side, float F, float G, quint32 Colour);
    void FillRing(float Inner, float Outer, bool F);
    void FillFrame(float X, float T, quint32 Colour);
    void Uniform3D();
    void UniformDouble();
    void StrokeRoundedSide(int Side);
    void DrawPlainSide(int Side);

    TElement& E;
    TElementStyle& S;
    THtCanvas& C;
    THtDocument& Doc;
    const THtDrawInfo& DI;

    // The pixel-snapped box being painted, set by SetRect: the whole element or one line fragment.
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    // Top, right, bottom, left. DrawPerLine sets entries to 0 for the ends where a fragment is
    // cut.
    std::array<float, 4> W{};
    float MaxRadius = 0;
    bool Rounded = false;
    // Borrowed from the canvas and null until Run has passed its early checks.
    THtPen* Pen = nullptr;
    // Scratch path shared by fills and strokes; each user clears it first, so nothing may be left
    // waiting in it.
    std::unique_ptr<THtPath> Path;
    // Waiting to be filled in TrapezoidColour: the points of each, one after
    // the other, and their counts. Kept as points, so that the canvas only
    // ever holds the one path (a GDI path belongs to its DC).
    QVarLengthArray<TPointF, 20> TrapezoidPoints;
    QVarLengthArray<int, 4> TrapezoidSizes;
    quint32 TrapezoidColour = 0;

    // From here on the fields describe the side last loaded by SetupSide.
    TLineStyle SideStyle = lsNone;
    float RX1 = 0, RY1 = 0, RX2 = 0, RY2 = 0;
    THtCornerRadii Corners{};
    bool CornerArrayUsed = false;
    bool Dashed = false;
    bool Double = false;
    bool ThreeD = false;
    TLineStyle ThreeDStyle = lsNone;
    // Both shades are stored before colour adaptation and opacity, which PenColor and BrushColor
    // apply on use.
    quint32 Dark = 0;
    quint32 Light = 0;
};

void TBorderDraw::Run()
{
    // The marker and the column rules come before the border checks, so an element without a
    // border still gets them.
    if (!Doc.Paged && Doc.ShowPageBreaks && (S.PageBreakBefore() == pbAlways || S.PageBreakAfter() == pbAlways))
        DrawPageBreakMarker();
    if (S.ColumnCount() > 1)
        DrawColumnRules();
    W = {E.BorderTop, E.BorderRight, E.BorderBottom, E.BorderLeft};
    // Sizes from a broken layout must not reach the canvas.
    if (!std::all_of(W.begin(), W.end(), [](float V) { return std::isfinite(V) && V >= 0; }) || !Finite(E.Rects(0)))
        return;
    // Cells must also have four equal widths to be drawn as one shape, because the uniform path
    // reads the top width alone.
    bool Uniform = S.BorderOneStyle();
    if (Uniform && E.Display() == dsTableCell)
        Uniform = W[0] == W[1] && W[0] == W[2] && W[0] == W[3];
    // For a uniform border the top side stands for the others: if it is transparent or has no
    // width, nothing would show.
    if (!S.BorderPresent() || std::fabs(S.Opacity()) < 1e-6f
        || (Uniform && ((S.BorderSideColor(SideTop) >> 24) == 0 || Width(SideTop) == 0)))
        return;
    Pen = &C.GetPen(0, 1);
    Pen->SetAlignInset(true);
    Pen->SetLineJoin(ljMiter);
    const bool Inline = dynamic_cast<TTextElement*>(&E) || S.Display() == dsInline || S.Display() == dsNone
                        || S.Display() == dsInlineFlex;
    // Placed before the first return that follows a change of smoothing, so each of the paths
    // below leaves it on.
    TSmoothingGuard Guard(C);
    if (E.LineBlocks && Inline) {
        const std::vector<TLineFragment> Fragments = E.VisibleLineFragments();
        // A single fragment that is both first and last was never broken, and is drawn as an
        // ordinary box below.
        if (Fragments.size() != 1 || !Fragments[0].First || !Fragments[0].Last) {
            DrawPerLine(Fragments);
            return;
        }
    }
    TRectF R = E.Rects(0);
    R.Left += DI.CX;
    R.Right += DI.CX;
    R.Top += DI.CY;
    R.Bottom += DI.CY;
    // A box crossing a page edge has its border cut to the page's content band. Elements in an
    // absolute context are left at their full size.
    if (Doc.Paged && !E.InAbsoluteContext()) {
        R.Top = std::max(R.Top, float(std::lround(Doc.MarginTop + Doc.PaddingTop)));
        R.Bottom = std::min(R.Bottom, Doc.PageBottom());
    }
    if (!Finite(R))
        return;
    // SetRect comes first because the test for rounded corners uses the MaxRadius it works out.
    SetRect(R);
    Rounded = !S.BorderOneRadius(MaxRadius, 0, 0);
    C.SetSmoothingMode(Rounded);
    // DrawUniform may decline, and the sides are then drawn one at a time.
    if (Uniform && DrawUniform())
        return;
    DrawSides();
}

void TBorderDraw::SetRect(const TRectF& ARect)
{
    // Snapping happens before anything is measured, so radii and mitres fit the painted box.
    // MaxRadius is half the shorter side, 20 for a box of 100 by 40, and never negative even if
    // the box is inverted.
    const TRectF R = PixelSnappedBox(E, ARect);
    Left = R.Left;
    Top = R.Top;
    Right = R.Right;
    Bottom = R.Bottom;
    MaxRadius = std::max(std::min(Right - Left, Bottom - Top) / 2, 0.0f);
}

void TBorderDraw::DrawPageBreakMarker()
{
    THtPen& P = C.GetPen(E.AdaptForeColor(0xFF909090), 1);
    P.SetStyle(hpsDash);
    const float SurfaceTop = E.GetSurfaceTop();
    // When both breaks are set, the marker before the element is the one drawn.
    if (S.PageBreakBefore() == pbAlways)
        C.DrawLine(P, 0.5f, SurfaceTop + E.OuterRect.Top - 1, 10000, SurfaceTop + E.OuterRect.Top);
    else
        C.DrawLine(P, 0.5f, SurfaceTop + E.OuterRect.Bottom + 1, 10000, SurfaceTop + E.OuterRect.Bottom);
}

void TBorderDraw::DrawColumnRules()
{
    TCSSColumnRule Rule;
    S.ColumnRule(Rule);
    if (Rule.Style == lsNone)
        return;
    // N columns get N - 1 rules, each in the middle of a gap.
    const int N = S.ColumnCount();
    THtPen& P = C.GetPen(PenColor(Rule.Color), Rule.Width.GetValue());
    if (Rule.Style == lsSolid || Rule.Style == lsDotted || Rule.Style == lsDashed)
        P.SetStyle(PenStyleOf(Rule.Style));
    TRectF R = E.Rects(0);
    R.Left += DI.CX;
    R.Right += DI.CX;
    R.Top += DI.CY;
    R.Bottom += DI.CY;
    TMeasure GapM;
    S.ColumnGap(GapM);
    const float Inner = E.InnerWidth();
    // The gap's percentage base is a pointer to a local, so Inner must stay alive until GetValue
    // has been called.
    GapM.Parent = &Inner;
    // An automatic gap is as wide as the font size.
    const float Gap = GapM.GetAuto() ? S.IntFontSize() : GapM.GetValue();
    // With a width of 620, a gap of 20 and three columns, the column is 580 / 3 rounded to 193.
    // The rules stand at 202.5 and 415.5 from the left; the half pixel puts a thin line on the
    // centre of a pixel.
    const float ColW = std::round((R.Right - R.Left - float(N - 1) * Gap) / float(N));
    float X = ColW;
    for (int I = 1; I < N; ++I) {
        const float LineX = R.Left + X + std::round(Gap / 2) - 0.5f;
        C.DrawLine(P, LineX, R.Top, LineX, R.Bottom);
        X += ColW + std::round(Gap);
    }
}

// F picks the outer band. A groove is an inset outside and an outset inside, a ridge the reverse.
// Inset darkens the top and left sides, outset the bottom and right, which is what the single
// comparison at the end says.
quint32 TBorderDraw::ThreeDColor(int Side, bool F) const
{
    TLineStyle Effective = ThreeDStyle;
    if (ThreeDStyle == lsGroove)
        Effective = F ? lsInset : lsOutset;
    else if (ThreeDStyle == lsRidge)
        Effective = F ? lsOutset : lsInset;
    const bool TopLeft = Side == SideTop || Side == SideLeft;
    const bool Inset = Effective == lsInset;
    return TopLeft == Inset ? Dark : Light;
}

void TBorderDraw::ReadRadii(int Side)
{
    // Radii are cleared first, so a box without rounding never sees those of an earlier side. The
    // first pair belongs to the corner where the side begins, the second to the one where it ends:
    // top-left and top-right for the top.
    RX1 = RY1 = RX2 = RY2 = 0;
    CornerArrayUsed = false;
    if (!Rounded)
        return;
    TMeasure X1, Y1, X2, Y2;
    S.BorderCornerRadius(Side, X1, Y1);
    S.BorderCornerRadius((Side + 1) % 4, X2, Y2);
    RX1 = X1.GetValue();
    RY1 = Y1.GetValue();
    RX2 = X2.GetValue();
    RY2 = Y2.GetValue();
    CornerArrayUsed = S.BorderCornerRadii(Corners, Bottom - Top, Right - Left);
    // Radii from the corner array replace the single values and are taken as they come, without
    // the limit applied below.
    if (CornerArrayUsed) {
        RX1 = Corners[std::size_t(Side)].Rx;
        RY1 = Corners[std::size_t(Side)].Ry;
        RX2 = Corners[std::size_t((Side + 1) % 4)].Rx;
        RY2 = Corners[std::size_t((Side + 1) % 4)].Ry;
        return;
    }
    // The horizontal radii are limited first because a negative vertical radius means "same as the
    // horizontal one" and copies the limited value.
    RX1 = std::min(std::max(RX1, 0.0f), MaxRadius);
    RX2 = std::min(std::max(RX2, 0.0f), MaxRadius);
    if (RY1 < 0)
        RY1 = RX1;
    if (RY2 < 0)
        RY2 = RX2;
    RY1 = std::min(RY1, MaxRadius);
    RY2 = std::min(RY2, MaxRadius);
}

// Returns false for a side that shows no colour. The fields then still hold the previous side's
// values, so nothing may be painted from them.
bool TBorderDraw::SetupSide(int Side)
{
    const quint32 Colour = S.BorderSideColor(Side);
    if (Colour == CSSNoColor || (Colour >> 24) == 0)
        return false;
    if (Path)
        Path->Clear();
    Pen->SetColor(PenColor(Colour));
    Pen->SetLineCap(lcSquare);
    Pen->SetWidth(Width(Side));
    const int Before = (Side + 3) % 4;
    const int After = (Side + 1) % 4;
    // A square cap carries the line on into the corner it shares with a neighbour. Without
    // neighbours it would stick out of the box, so the cap is flat.
    if (Width(Before) == 0 && Width(After) == 0)
        Pen->SetLineCap(lcFlat);
    SideStyle = S.BorderSideStyle(Side);
    // In the collapsed border model of CSS, inset looks like ridge and outset like groove.
    if (TableLike(S.Display()) && S.BorderCollapse() == bcCollapse) {
        if (SideStyle == lsInset)
            SideStyle = lsRidge;
        else if (SideStyle == lsOutset)
            SideStyle = lsGroove;
    }
    Pen->SetStyle(PenStyleOf(SideStyle));
    Dashed = SideStyle == lsDotted || SideStyle == lsDashed;
    Double = SideStyle == lsDouble;
    ThreeD = false;
    // Relies on groove, ridge, inset and outset coming last in the enumeration.
    if (SideStyle >= lsGroove) {
        // Groove and ridge need at least two pixels for their two bands; thinner ones are painted
        // as a plain line.
        ThreeD = SideStyle == lsInset || SideStyle == lsOutset || Pen->Width() >= 2;
        if (ThreeD) {
            ThreeDStyle = SideStyle;
            Dark = BorderShade(Colour, true);
            Light = BorderShade(Colour, false);
            // Rounded sides are stroked with the pen, so an inset or outset side needs its shade
            // there. Groove and ridge keep the plain colour in the pen.
            if (InsetOrOutset())
                Pen->SetColor(PenColor(ThreeDColor(Side, true)));
        }
    }
    ReadRadii(Side);
    return true;
}

bool TBorderDraw::DrawUniform()
{
    // The top side is loaded as a sample of all four. Its result can be ignored, since Run has
    // ruled out a transparent colour or a zero width.
    SetupSide(SideTop);
    const float TopW = Width(SideTop);
    const float Wd = Right - Left;
    const float Ht = Bottom - Top;
    const bool Square = !CornerArrayUsed && !HasRadius() && !Rounded;
    if (ThreeD && TopW > 0 && Square) {
        Uniform3D();
        return true;
    }
    // Inset and outset need different shades on different sides, so one stroke around the box will
    // not do for them.
    if (CornerArrayUsed && !(ThreeD && InsetOrOutset())) {
        const THtCornerRadius& First = Corners[0];
        // Corners within a tenth of a pixel of the first count as equal.
        const bool Alike = std::all_of(Corners.begin(), Corners.end(), [&](const THtCornerRadius& R) {
            return std::fabs(R.Rx - First.Rx) <= 0.1f && std::fabs(R.Ry - First.Ry) <= 0.1f;
        });
        if (Alike) {
            C.RoundRect(*Pen, TRectF{Left, Top, Right, Bottom}, RX1, RY1);
            return true;
        }
    }
    // Three bands need three pixels after rounding, so 2.5 is enough. A thinner double border goes
    // on as a single solid line.
    if (Double && std::lround(TopW) >= 3 && Square) {
        UniformDouble();
        return true;
    }
    const float RX = std::round(RX1);
    const float RY = std::round(RY1);
    // Unequal corners, and shaded sides that could not be filled as rings, are handed back to be
    // drawn side by side.
    if (!S.BorderOneRadius(MaxRadius, std::min(RX, MaxRadius), std::min(RY, MaxRadius)) || (ThreeD && InsetOrOutset()))
        return false;
    if (RX != 0 || RY != 0) {
        // Once twice the radius reaches the longer side the shape is an ellipse: 40 by 40 with
        // radius 20 qualifies, 100 by 40 with the same radius does not.
        if (std::lround(2 * RX1) < std::lround(std::max(Ht, Wd)))
            C.RoundRect(*Pen, TRectF{Left, Top, Right, Bottom}, RX1, RY1);
        else
            C.DrawEllipse(*Pen, Left, Top, Wd, Ht);
    } else
        C.DrawRectangle(*Pen, Left, Top, Wd, Ht);
    return true;
}

TPointF TBorderDraw::InsetCorner(int Corner, float F) const
{
    // F = 0 is the outer corner and F = 1 the inner one. Each axis moves by the width of its own
    // side, so unequal borders get a slanted mitre. With Left at 10 and a left width of 6, F = 1/3
    // gives X = 12.
    switch (Corner) {
    case 0: return {Left + F * Width(SideLeft), Top + F * Width(SideTop)};
    case 1: return {Right - F * Width(SideRight), Top + F * Width(SideTop)};
    case 2: return {Right - F * Width(SideRight), Bottom - F * Width(SideBottom)};
    default: return {Left + F * Width(SideLeft), Bottom - F * Width(SideBottom)};
    }
}

TPointF TBorderDraw::EvenInsetCorner(int Corner, float D) const
{
    // Numbered like InsetCorner, but D is in pixels and equal on both axes, which suits borders of
    // one width.
    switch (Corner) {
    case 0: return {Left + D, Top + D};
    case 1: return {Right - D, Top + D};
    case 2: return {Right - D, Bottom - D};
    default: return {Left + D, Bottom - D};
    }
}

namespace {

template <class TPoints>
void AddPolygon(THtPath& P, const TPoints& Points)
{
    // Leaves the figure open; the caller closes it or ends the path.
    bool First = true;
    for (const TPointF& Point : Points) {
        if (First)
            P.MoveTo(Point.X, Point.Y);
        else
            P.LineTo(Point.X, Point.Y);
        First = false;
    }
}

}  // namespace

void TBorderDraw::FillPolygon(std::initializer_list<TPointF> Points, quint32 Colour)
{
    // The uniform drawing gets here before DrawSides has made a path, so it is created on first
    // need. Clearing it does no harm to waiting trapezoids, which are kept as points.
    if (!Path)
        Path = C.ClassType()->PathClass()->Create();
    Path->Clear();
    Path->SetFillModeWinding(true);
    AddPolygon(*Path, Points);
    Path->EndPath();
    C.FillPath(C.GetBrush(BrushColor(Colour)), *Path);
}

void TBorderDraw::AddTrapezoid(std::initializer_list<TPointF> Points, quint32 Colour)
{
    // A batch has one colour. A new colour first fills what has gathered, which also keeps the
    // order of the sides.
    if (!TrapezoidSizes.empty() && Colour != TrapezoidColour)
        FillTrapezoids();
    TrapezoidColour = Colour;
    TrapezoidPoints.append(Points.begin(), qsizetype(Points.size()));
    TrapezoidSizes.append(int(Points.size()));
}

void TBorderDraw::FillTrapezoids()
{
    // Costs nothing when the batch is empty, so it can be called ahead of any direct painting.
    if (TrapezoidSizes.empty())
        return;
    if (!Path)
        Path = C.ClassType()->PathClass()->Create();
    Path->Clear();
    Path->SetFillModeWinding(true);
    // One path of closed figures: a device path ends once.
    qsizetype First = 0;
    // Points of successive figures lie in one array: with two trapezoids, the first takes entries
    // 0 to 3 and the second 4 to 7.
    for (const int Size : TrapezoidSizes) {
        AddPolygon(*Path, std::span<const TPointF>(TrapezoidPoints.constData() + First, std::size_t(Size)));
        Path->CloseFigure();
        First += Size;
    }
    Path->EndPath();
    // Only the colour is still needed after the path is built. Smoothing is left on afterwards, so
    // whoever paints next sets its own mode.
    TrapezoidPoints.clear();
    TrapezoidSizes.clear();
    // Smoothed, for the diagonals of the mitres.
    C.SetSmoothingMode(true);
    C.FillPath(C.GetBrush(BrushColor(TrapezoidColour)), *Path);
}

// Fills the slice of one side between the depths F and G, given as fractions of the border widths.
// Its ends follow the mitres because both corners move along them.
void TBorderDraw::FillBand(int Side, float F, float G, quint32 Colour)
{
    const int A = Side;
    const int B = (Side + 1) % 4;
    FillPolygon({InsetCorner(A, F), InsetCorner(B, F), InsetCorner(B, G), InsetCorner(A, G)}, Colour);
}

// Both arguments are depths from the box's edge, and Inner is the smaller, so it marks the outside
// of the ring. Two L-shaped halves, top with left and right with bottom, meet on the diagonals at
// the top-right and bottom-left corners.
void TBorderDraw::FillRing(float Inner, float Outer, bool F)
{
    const float e = Inner;
    const float g = Outer;
    FillPolygon({EvenInsetCorner(0, e), EvenInsetCorner(1, e), EvenInsetCorner(1, g), EvenInsetCorner(0, g),
                 EvenInsetCorner(3, g), EvenInsetCorner(3, e)},
                ThreeDColor(SideTop, F));
    FillPolygon({EvenInsetCorner(1, e), EvenInsetCorner(2, e), EvenInsetCorner(3, e), EvenInsetCorner(3, g),
                 EvenInsetCorner(2, g), EvenInsetCorner(1, g)},
                ThreeDColor(SideBottom, F));
}

void TBorderDraw::Uniform3D()
{
    const float TopW = Width(SideTop);
    const float A = HalfBand(ThreeDStyle, TopW);
    const float Wd = Right - Left;
    const float Ht = Bottom - Top;
    // A one-pixel border is filled with rectangles that do not overlap, so a translucent colour is
    // not laid down twice at the corners. The top and left shade takes the top-right and
    // bottom-left pixels.
    if (A >= TopW && TopW <= 1) {
        THtBrush& First = C.GetBrush(BrushColor(ThreeDColor(SideTop, true)));
        C.FillRectangle(First, Left, Top, Wd, TopW);
        C.FillRectangle(First, Left, Top + TopW, TopW, Ht - TopW);
        THtBrush& Second = C.GetBrush(BrushColor(ThreeDColor(SideBottom, true)));
        C.FillRectangle(Second, Left + TopW, Bottom - TopW, Wd - TopW, TopW);
        C.FillRectangle(Second, Right - TopW, Top + TopW, TopW, Ht - 2 * TopW);
        return;
    }
    C.SetSmoothingMode(true);
    // A groove of width 5 gets one ring from 0 to 3 and a second from 3 to 5 with the shades
    // exchanged. Inset and outset fill their whole width with the first.
    FillRing(0, A, true);
    if (TopW > A)
        FillRing(A, TopW, false);
}

void TBorderDraw::FillFrame(float X, float T, quint32 Colour)
{
    THtBrush& B = C.GetBrush(BrushColor(Colour));
    // Skips strips that have no area, as happens when the box is smaller than its borders. The top
    // and bottom strips own the corners and the upright ones fit between them, so no spot is
    // covered twice.
    const auto Fill = [&](float L, float Tp, float R, float Bt) {
        if (R > L && Bt > Tp)
            C.FillRectangle(B, L, Tp, R - L, Bt - Tp);
    };
    Fill(Left + X, Top + X, Right - X, Top + X + T);
    Fill(Left + X, Bottom - X - T, Right - X, Bottom - X);
    Fill(Left + X, Top + X + T, Left + X + T, Bottom - X - T);
    Fill(Right - X - T, Top + X + T, Right - X, Bottom - X - T);
}

void TBorderDraw::UniformDouble()
{
    // Line, gap and line take a third each: a width of 6 paints 0 to 2 and 4 to 6, and the
    // background shows in between.
    const float T = Width(SideTop) / 3;
    C.SetSmoothingMode(false);
    const quint32 Colour = S.BorderSideColor(SideTop);
    FillFrame(0, T, Colour);
    FillFrame(2 * T, T, Colour);
}

void TBorderDraw::DrawSides()
{
    // Starts from a fresh path, so PaintSide and the strokes below may use it without a check.
    Path = C.ClassType()->PathClass()->Create();
    Path->SetFillModeWinding(true);
    for (int Side = SideTop; Side <= SideLeft; ++Side)
        if (Width(Side) > 0 && SetupSide(Side))
            PaintSide(Side);
    // Without this last flush the trapezoids still waiting would never reach the canvas.
    FillTrapezoids();
}

void TBorderDraw::PaintSide(int Side)
{
    const float Wd = Width(Side);
    // The outer and inner thirds are filled and the middle one is left open.
    if (Double && std::lround(Wd) >= 3 && !HasRadius()) {
        FillTrapezoids();
        // Smoothing serves the slanted ends; a side without neighbours has square ends and stays
        // sharp.
        C.SetSmoothingMode(SideHasNeighbour(Side));
        const quint32 Colour = S.BorderSideColor(Side);
        FillBand(Side, 0, 0.33333334f, Colour);
        FillBand(Side, 0.6666667f, 1, Colour);
        return;
    }
    if (ThreeD && Wd > 0 && !HasRadius()) {
        FillTrapezoids();
        C.SetSmoothingMode(SideHasNeighbour(Side));
        // The outer band as a fraction of the width, 0.6 for a groove of width 5. It is 1 for
        // inset and outset, which then have no second band.
        const float Q = HalfBand(ThreeDStyle, Wd) / Wd;
        FillBand(Side, 0, Q, ThreeDColor(Side, true));
        if (Q < 1)
            FillBand(Side, Q, 1, ThreeDColor(Side, false));
        return;
    }
    if (HasRadius()) {
        // Sides drawn earlier must be on the canvas before this one is stroked, and the stroke
        // reuses the shared path.
        FillTrapezoids();
        StrokeRoundedSide(Side);
    } else
        DrawPlainSide(Side);
}

void TBorderDraw::DrawPlainSide(int Side)
{
    const float TopW = Width(SideTop);
    const float RightW = Width(SideRight);
    const float BottomW = Width(SideBottom);
    const float LeftW = Width(SideLeft);
    const quint32 Colour = S.BorderSideColor(Side);
    // Solid sides of two pixels or more that meet a neighbour are filled with mitred ends. Dashes,
    // hairlines and sides standing alone are drawn with the pen.
    if (Width(Side) >= 2 && SideHasNeighbour(Side) && !Dashed) {
        // The trapezoids end on the box's edges: half a pixel beyond them
        // painted a blended row outside the border.
        switch (Side) {
        case SideTop:
            // For a box 100 wide with top 4, right 6 and left 2, the points are (0, 0), (100, 0),
            // (94, 4) and (2, 4).
            AddTrapezoid({{Left, Top}, {Right, Top}, {Right - RightW, Top + TopW}, {Left + LeftW, Top + TopW}}, Colour);
            break;
        case SideRight:
            AddTrapezoid(
                {{Right, Top}, {Right, Bottom}, {Right - RightW, Bottom - BottomW}, {Right - RightW, Top + TopW}},
                Colour);
            break;
        case SideBottom:
            AddTrapezoid(
                {{Left, Bottom}, {Left + LeftW, Bottom - BottomW}, {Right - RightW, Bottom - BottomW}, {Right, Bottom}},
                Colour);
            break;
        default:
            AddTrapezoid({{Left, Top}, {Left + LeftW, Top + TopW}, {Left + LeftW, Bottom - BottomW}, {Left, Bottom}},
                         Colour);
            break;
        }
        return;
    }
    // From here the pen paints directly, so waiting sides go first. They switch smoothing on,
    // hence the mode is set after them.
    FillTrapezoids();
    C.SetSmoothingMode(Side == SideBottom && (LeftW != 0 || RightW != 0));
    switch (Side) {
    // Each line runs along the middle of its side, from the middle of one neighbour to the middle
    // of the other.
    case SideTop: C.DrawLine(*Pen, Left + LeftW / 2, Top + TopW / 2, Right - RightW / 2, Top + TopW / 2); break;
    case SideRight:
        C.DrawLine(*Pen, Right - RightW / 2, Top + TopW / 2, Right - RightW / 2, Bottom - BottomW / 2);
        break;
    case SideBottom:
        C.DrawLine(*Pen, Left + LeftW / 2, Bottom - BottomW / 2, Right - RightW / 2, Bottom - BottomW / 2);
        break;
    default: C.DrawLine(*Pen, Left + LeftW / 2, Top + TopW / 2, Left + LeftW / 2, Bottom - BottomW / 2); break;
    }
}

// Strokes along the middle of the border, clipped to the wedge that belongs to this side so that
// neighbours of other colours meet on the mitre.
void TBorderDraw::StrokeRoundedSide(int Side)
{
    const float TopW = Width(SideTop);
    const float RightW = Width(SideRight);
    const float BottomW = Width(SideBottom);
    const float LeftW = Width(SideLeft);
    const float w = Width(Side);
    const float Wd = Right - Left;
    const float Ht = Bottom - Top;
    const float P = Pen->Width();
    // Where the mitre between a horizontal side of width HW and its
    // neighbour of width NW meets the middle, measured from the corner.
    const auto Mitre = [&](float NW, float HW, float& DX, float& DY) {
        if (NW == 0) {
            DX = 0;
            DY = -1;  // the caller's neighbourless point
            return;
        }
        // The point lies on a line whose slope is HW / NW, followed until it reaches the middle of
        // the box in one direction. In a box of 100 by 40 with equal widths it is (20, 20); with
        // NW = 4 and HW = 2 it is (40, 20).
        const float B = NW / HW;
        if (Ht * B < Wd) {
            DX = Ht * B / 2;
            DY = Ht / 2;
        } else {
            DX = Wd / 2;
            DY = Wd / (2 * B);
        }
    };
    // The clip has a path of its own and is complete before the stroke's path is begun.
    auto Clip = C.ClassType()->PathClass()->Create();
    Clip->SetFillModeWinding(true);
    const auto Polygon = [&](std::initializer_list<TPointF> Points) {
        bool First = true;
        for (const TPointF& Pt : Points) {
            if (First)
                Clip->MoveTo(Pt.X, Pt.Y);
            else
                Clip->LineTo(Pt.X, Pt.Y);
            First = false;
        }
        Clip->EndPath();
    };
    float DX = 0;
    float DY = 0;
    switch (Side) {
    case SideTop: {
        Mitre(RightW, TopW, DX, DY);
        // Without a right neighbour there is no mitre to follow, so the wedge runs down the edge
        // to half the height and takes in the whole corner.
        const TPointF RightPt = DY < 0 ? TPointF{Right, Top + Ht / 2} : TPointF{Right - DX, Top + DY};
        Mitre(LeftW, TopW, DX, DY);
        const TPointF LeftPt = DY < 0 ? TPointF{Left, Top + Ht / 2} : TPointF{Left + DX, Top + DY};
        Polygon({{Right + P / 2, Top}, {RightPt.X + P / 2, RightPt.Y}, LeftPt, {Left, Top}});
        break;
    }
    case SideBottom: {
        Mitre(LeftW, BottomW, DX, DY);
        // At the bottom, an end without a neighbour reaches up by the border's own width only.
        const TPointF LeftPt = DY < 0 ? TPointF{Left, Bottom - BottomW} : TPointF{Left + DX, Bottom - DY};
        Mitre(RightW, BottomW, DX, DY);
        const TPointF RightPt = DY < 0 ? TPointF{Right, Bottom - BottomW} : TPointF{Right - DX, Bottom - DY};
        Polygon({{Right, Bottom}, {Left, Bottom}, LeftPt, RightPt, {Right, Bottom}, {Left, Bottom}});
        break;
    }
    case SideLeft: {
        // K is how far the wedge reaches into the box: far enough to hold the corner's curve, but
        // not past the middle. A width of 4 and a radius of 10 give 28.
        const float K = std::min(Wd / 2, 2 * w + 2 * RX1);
        // The slanted edge rises in the ratio of the two widths. The division holds because sides
        // of zero width never get here. The extra pixel outwards keeps the smoothed rim of the
        // stroke inside the clip.
        const TPointF Third = TopW == 0 ? TPointF{Left + K, Top - 1} : TPointF{Left + K, Top + K * TopW / LeftW - 1};
        const TPointF Fourth =
            BottomW == 0 ? TPointF{Left + K, Bottom + 1} : TPointF{Left + K, Bottom - K * BottomW / LeftW + 1};
        Polygon({{Left - 1, Bottom + 1}, {Left - 1, Top - 1}, Third, Fourth});
        break;
    }
    default: {
        // Mirrors the left side, measured from the right edge.
        const float K = std::min(Wd / 2, 2 * w + 2 * RX1);
        const TPointF Third =
            BottomW == 0 ? TPointF{Right - K, Bottom + 1} : TPointF{Right - K, Bottom - K * BottomW / RightW + 1};
        const TPointF Fourth =
            TopW == 0 ? TPointF{Right - K, Top + 1} : TPointF{Right - K, Top + K * TopW / RightW + 1};
        Polygon({{Right + 1, Top - 1}, {Right + 1, Bottom + 1}, Third, Fourth});
        break;
    }
    }
    // The clip is for this side alone and must be gone before the next one is painted.
    TCanvasStateGuard Saved(C);
    C.IntersectClip(*Clip);
    // With equal horizontal radii at both ends the full rounded box is stroked, and the clip
    // leaves this side's share of it.
    if (RX1 == RX2) {
        C.RoundRect(*Pen, TRectF{Left, Top, Right, Bottom}, RX1, RY1);
        return;
    }
    const float h = w / 2;
    Path->Clear();
    // The four cases run clockwise, from the corner where the side begins to the one where it
    // ends: a quarter arc, a straight line, a quarter arc. Angles start at 180 degrees for the
    // top-left corner. A corner without a radius has no arc, so the path begins with a move
    // instead.
    switch (Side) {
    case SideTop:
        if (RX1 > 0)
            Path->AddArc(Left + h, Top + h, 2 * RX1 - h, 2 * RY1 - h, 180, 90, 0);
        else
            Path->MoveTo(Left, Top + h);
        Path->LineTo(Right - 2 * RX2 - h, Top + h);
        if (RX2 > 0)
            Path->AddArc(Right - 2 * RX2 - h, Top + h, 2 * RX2, 2 * RY2, 270, 90, 0);
        break;
    case SideRight:
        if (RX1 > 0)
            Path->AddArc(Right - 2 * RX1 - h, Top + h, 2 * RX1 - h, 2 * RY1 - h, 270, 90, 0);
        else
            Path->MoveTo(Right - h, Top);
        Path->LineTo(Right - h, Bottom - RY2 - h / 2);
        if (RX2 > 0)
            Path->AddArc(Right - 2 * RX2, Bottom - 2 * RY2, 2 * RX2 - h, 2 * RY2 - h, 0, 90, 0);
        break;
    case SideBottom:
        if (RX1 > 0)
            Path->AddArc(Right - 2 * RX1 - h, Bottom - 2 * RY1 - h, 2 * RX1, 2 * RY1, 0, 90, 0);
        else
            Path->MoveTo(Right, Bottom - h);
        Path->LineTo(Left + RX2 + LeftW / 2, Bottom - h);
        if (RX2 > 0)
            Path->AddArc(Left + h, Bottom - 2 * RY2, 2 * RX2 - h, 2 * RY2 - h, 90, 90, 0);
        break;
    default:
        if (RX1 > 0)
            Path->AddArc(Left + h, Bottom - 2 * RY1, 2 * RX1 - h, 2 * RY1 - h, 90, 90, 0);
        else
            Path->MoveTo(Left + h, Bottom);
        Path->LineTo(Left + h, Top + RY2 + h / 2);
        if (RX2 > 0)
            Path->AddArc(Left + h, Top + h, 2 * RX2 - h, 2 * RY2 - h, 180, 90, 0);
        break;
    }
    // The figure stays open, since closing it would stroke a line across the box.
    Path->EndPath();
    C.DrawPath(*Pen, *Path);
}

void TBorderDraw::DrawPerLine(const std::vector<TLineFragment>& Fragments)
{
    // The widths are changed for each fragment, so the full set is kept to start from again.
    const std::array<float, 4> Full = W;
    TRectF Whole = E.Rects(0);
    SetRect(Whole);
    // Rounding is judged once from the whole box; SetRect then works out the radius limit anew for
    // each fragment.
    Rounded = !S.BorderOneRadius(MaxRadius, 0, 0);
    if (!Rounded)
        C.SetSmoothingMode(false);
    for (const TLineFragment& Fragment : Fragments) {
        TRectF R = Fragment.R;
        // Hang widens the fragment to the right before it is moved into place.
        R.Right += Fragment.Hang;
        R.Left += DI.CX;
        R.Right += DI.CX;
        R.Top += DI.CY;
        R.Bottom += DI.CY;
        // A broken fragment is passed over and the others are still drawn.
        if (!Finite(R))
            continue;
        SetRect(R);
        W = Full;
        // The left border shows on the first fragment and the right one on the last; those between
        // have top and bottom only. A zero width also tells the neighbouring sides that there is
        // no mitre at that end.
        if (!Fragment.Last)
            W[SideRight] = 0;
        if (!Fragment.First)
            W[SideLeft] = 0;
        DrawSides();
    }
}

}  // namespace

void TElement::DrawBorder(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    // TBorderDraw dereferences the document and the style without a test, so both are settled
    // here.
    if (!S || !Surface)
        return;
    TBorderDraw(*this, *S, *Surface, DI).Run();
}

// Lets the caller supply the style, from which colours, line styles and radii are read. The border
// widths and the box still come from the element.
void DrawBorderInStyle(TElement& E, TElementStyle& S, const THtDrawInfo& DI)
{
    THtDocument* Doc = E.GetDocument();
    if (THtCanvas* Surface = Doc ? Doc->Surface.get() : nullptr)
        TBorderDraw(E, S, *Surface, DI).Run();
}
