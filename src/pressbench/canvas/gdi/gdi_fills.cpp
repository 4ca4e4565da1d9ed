/*
 * Fills and strokes paths on a GDI device context. FillPath hands curved paths without exact
 * geometry to the GDI+ style painter where the canvas allows it and is not paged; otherwise
 * TGdiFiller::Fill lets GdiFillRoute choose a route from the brush, the device's blending ability
 * and two environment switches. The gradient and translucent routes save the DC, clip to the path
 * and paint over its bounds, and TSavedDC takes clip and transform back. StrokePath widens the
 * outline into a clip and fills a rectangle through the same routes, so a stroke can carry a
 * gradient too.
 */
#include "pressbench/canvas/gdi/gdi_fills.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/graphics/gfx_graphics.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/gdi_blend.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdi/pen_gdi.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QColor>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int RadialSteps = 48;
// Ellipse takes whole numbers only, so the focal circles are drawn on a radius of 16384 units and
// scaled down by a world transform. That keeps their centres and radii finer than a pixel.
constexpr float FocalUnit = 16384;
constexpr float NominalPenWidth = 1024;

quint8 Channel(quint32 Color, int Shift)
{
    return quint8(Color >> Shift);
}

quint32 Lerp(quint32 A, quint32 B, float f, bool WithAlpha)
{
    quint32 Result = WithAlpha ? 0 : 0xFF000000u;
    // Without alpha the loop stops below bit 24 and leaves the opaque byte set above. Halfway from
    // 0 to 255 is 127.5, which rounds to the even 128.
    for (int Shift = 0; Shift < (WithAlpha ? 32 : 24); Shift += 8) {
        const float a = Channel(A, Shift);
        const float v = a + (float(Channel(B, Shift)) - a) * f;
        Result |= quint32(std::clamp(GdiRound(v), 0, 255)) << Shift;
    }
    return Result;
}

// The 16-bit vertex channels of a colour. Vertex alpha is written into the
// pixels as is: opaque, since the surfaces hold premultiplied alpha.
constexpr quint16 VertexAlpha = 0xFF00;

// The 16-bit vertex channels of a colour.
TRIVERTEX Vertex(qint32 X, qint32 Y, quint32 Color)
{
    TRIVERTEX V;
    V.x = X;
    V.y = Y;
    // The 8-bit value goes into the high byte of the 16-bit channel: 0x80 becomes 0x8000.
    V.Red = quint16(Channel(Color, 16) << 8);
    V.Green = quint16(Channel(Color, 8) << 8);
    V.Blue = quint16(Channel(Color, 0) << 8);
    V.Alpha = VertexAlpha;
    return V;
}

// Interpolated at f with channels × 256, rounded (the mesh's vertices).
TRIVERTEX MeshVertex(const TPointF& P, quint32 A, quint32 B, float f)
{
    TRIVERTEX V;
    V.x = GdiRound(P.X);
    V.y = GdiRound(P.Y);
    const auto C16 = [&](int Shift) {
        const float a = Channel(A, Shift);
        // Multiplying before rounding keeps the fractions between two 8-bit levels: halfway from
        // 10 to 11 gives 10.5 * 256 = 2688. The clamp keeps the result within 16 bits.
        return quint16(std::clamp(GdiRound((a + (float(Channel(B, Shift)) - a) * f) * 256), 0, 65535));
    };
    V.Red = C16(16);
    V.Green = C16(8);
    V.Blue = C16(0);
    V.Alpha = VertexAlpha;
    return V;
}

bool HasTranslucentColor(const THtBrush& Brush)
{
    return std::any_of(Brush.GradientColors.begin(), Brush.GradientColors.end(),
                       [](quint32 c) { return (c >> 24) < 255; });
}

bool StopsMatch(const THtBrush& Brush)
{
    return !Brush.GradientColors.empty() && Brush.GradientPositions.size() == Brush.GradientColors.size();
}

// Saves the DC state for the scope of a route; restores it at the end.
class TSavedDC
{
public:
    // When SaveDC fails, the check raises before the object is complete, so the destructor does
    // not run and no state is restored that was not saved.
    explicit TSavedDC(HDC ADC) : FDC(ADC), FIndex(SaveDC(ADC)) { Win32Check(FIndex != 0); }
    ~TSavedDC() { RestoreDC(FDC, FIndex); }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    HDC FDC;
    int FIndex;
};

}  // namespace

bool GradientSwitchSet(const QByteArray& Value)
{
    return Value == "1";
}

const TGdiGradientSwitches& GdiGradientSwitches()
{
    // Read on first use and kept for the process; later changes to the environment have no effect.
    static const TGdiGradientSwitches Switches{GradientSwitchSet(qgetenv("QM_NO_RADIALGRAD")),
                                               GradientSwitchSet(qgetenv("QM_NO_HTGRADALPHA"))};
    return Switches;
}

TGdiFillRoute GdiFillRoute(const THtBrush& Brush, bool CanBlend, const TGdiGradientSwitches& Switches)
{
    const bool Radial = Brush.Kind == hbRadial;
    const bool Gradient = Radial || Brush.Kind == hbGradient;
    const float dx = Brush.FX - Brush.CX;
    const float dy = Brush.FY - Brush.CY;
    const bool FocusOutside = dx * dx + dy * dy >= Brush.Radius * Brush.Radius;
    // The circle route paints opaque circles inside one another. It cannot carry alpha, and with
    // the focus on the rim or outside, the circles no longer lie strictly within each other, so
    // both cases are computed pixel by pixel. A focus 30 away from the centre of a radius of 30
    // already counts as outside.
    if (Gradient && !Switches.NoHtGradAlpha
        && (HasTranslucentColor(Brush) || (Radial && Brush.ExactGeometry && FocusOutside)))
        return Radial ? TGdiFillRoute::PerPixelExact : TGdiFillRoute::PerPixel;
    if (Radial && !Switches.NoRadialGrad)
        return TGdiFillRoute::Radial;
    // A radial brush arrives here only with its circle route switched off; Fill then paints it in
    // its last stop colour.
    if (Brush.Kind == hbGradient || (Brush.Color() >> 24) == 255 || !CanBlend)
        return TGdiFillRoute::GradientOrSolid;
    return Radial ? TGdiFillRoute::GradientOrSolid : TGdiFillRoute::TranslucentSolid;
}

quint32 GradientColorAt(std::span<const quint32> Colors, std::span<const float> Positions, float t, bool Translucent)
{
    const size_t n = std::min(Colors.size(), Positions.size());
    if (n == 0)
        return 0;
    const quint32 Opaque = Translucent ? 0 : 0xFF000000u;
    if (t <= Positions[0])
        return Colors[0] | Opaque;
    // Expects ascending positions. With stops at 0, 0.5 and 1, t = 0.75 passes the first segment
    // and mixes the second and third colours at (0.75 - 0.5) / 0.5 = 0.5. Two stops at 0.5 make a
    // hard edge: 0.5 itself gives the earlier colour, anything above it starts from the later one.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (t > Positions[i + 1])
            continue;
        if (Positions[i + 1] <= Positions[i])
            return Colors[i + 1] | Opaque;
        return Lerp(Colors[i], Colors[i + 1], (t - Positions[i]) / (Positions[i + 1] - Positions[i]), Translucent);
    }
    return Colors[n - 1] | Opaque;
}

qint32 MeshSubBands(quint32 From, quint32 To, float BandLength)
{
    int Diff = 0;
    for (int Shift = 0; Shift < 24; Shift += 8)
        Diff = std::max(Diff, std::abs(int(Channel(From, Shift)) - int(Channel(To, Shift))));
    // One sub-band for every 8 levels of the largest channel difference, but none shorter than 2
    // units. A difference of 255 asks for 32; a band 20 long allows 10. Equal colours ask for 0
    // and still get 1.
    const qint32 k = std::min<qint32>((Diff + 7) / 8, qint32(BandLength / 2));
    return std::max(k, 1);
}

std::optional<float> FocalParameter(float PX, float PY, float CX, float CY, float FX, float FY, float Radius)
{
    const double dx = PX - FX, dy = PY - FY;
    const double ex = CX - FX, ey = CY - FY;
    const double b = dx * ex + dy * ey;
    const double c = dx * dx + dy * dy;
    // The circle for t has its centre at F + t * (C - F) and the radius t * Radius. Putting P on
    // it gives a * t² - 2 * b * t + c = 0, and the sign of a tells where the focus lies: inside
    // the circle when negative, on it when zero, outside when positive.
    const double a = ex * ex + ey * ey - double(Radius) * Radius;
    const double Disc = b * b - a * c;
    // With the focus inside, this root is never negative, so each point has a value. Centre and
    // focus at 0, Radius 10 and P 5 away give a = -100, b = 0, c = 25 and t = -50 / -100 = 0.5.
    // The max only catches rounding below zero.
    if (a < 0)
        return float((b - std::sqrt(std::max(Disc, 0.0))) / a);
    if (a > 0) {
        if (Disc < 0)
            return std::nullopt;
        // Of the two circles through the point the one with the larger t counts. A negative t
        // would mean a negative radius, so such a point has no colour.
        const double t = (b + std::sqrt(Disc)) / a;
        return t >= 0 ? std::optional<float>(float(t)) : std::nullopt;
    }
    // The square term is gone, which leaves a linear equation; without a positive b no circle
    // reaches the point.
    return b > 0 ? std::optional<float>(float(c / (2 * b))) : std::nullopt;
}

// One fill of a path with a brush on the canvas's DC.
class TGdiFiller
{
public:
    TGdiFiller(THtCanvasGDI& ACanvas, THtBrush& ABrush, THtPathGDI& APath)
        : Canvas(ACanvas), Brush(ABrush), Path(APath), DC(ACanvas.FCanvasHandle)
    {}

    void Fill();
    // The painter's fill of a curved path.
    void FillGdiPlus(TGfxGraphics& G);

private:
    void ClipToPath() { Canvas.ClipToPath(Path); }
    void FillSolid(quint32 Color);
    void FillLinear();
    bool FillAngled(const RECT& FillR);
    void FillRadial();
    void FillFocalCircles();
    void FillPerPixel(bool Exact);
    void FillTranslucentSolid();
    // Rounded bounds grown by Grow at the right and bottom.
    RECT DeviceBounds(qint32 Grow) const;
    TPointF GradientCentre(const TRectF& Bounds) const;
    float GradientRadius(const TRectF& Bounds) const;
    quint32 ColorAt(float t, bool Translucent) const
    {
        return GradientColorAt(Brush.GradientColors, Brush.GradientPositions, t, Translucent);
    }

    THtCanvasGDI& Canvas;
    THtBrush& Brush;
    THtPathGDI& Path;
    HDC DC;
};

RECT TGdiFiller::DeviceBounds(qint32 Grow) const
{
    TRectF B;
    Path.GetBounds(B, nullptr);
    RECT R = GdiRoundRect(B);
    // GDI leaves out the right and bottom edges of a rectangle, and rounding can cut off part of a
    // pixel. The callers clip to the path, so the surplus does not show.
    R.Right += Grow;
    R.Bottom += Grow;
    return R;
}

TPointF TGdiFiller::GradientCentre(const TRectF& Bounds) const
{
    // Moves the centre from the brush's own offset to the path's box: CX 60, OffsetX 10 and Left
    // 100 give 150.
    return TPointF{Brush.CX - Brush.OffsetX + Bounds.Left, Brush.CY - Brush.OffsetY + Bounds.Top};
}

float TGdiFiller::GradientRadius(const TRectF& Bounds) const
{
    if (Brush.Radius > 0)
        return Brush.Radius;
    // Without a radius, half the diagonal reaches the corners from the middle of the box: 30 by 40
    // gives 25.
    return std::hypot(Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top) / 2;
}

void TGdiFiller::Fill()
{
    // Rectangle and Ellipse in the radial routes would otherwise outline each shape with the DC's
    // current pen.
    SelectObject(DC, GetStockObject(NULL_PEN));
    Path.EndPath();
    if ((Brush.Kind == hbSolid && (Brush.Color() >> 24) == 0) || Path.PointCount() < 3)
        return;
    const bool CanBlend = GetDeviceCaps(DC, SHADEBLENDCAPS) >= 1;
    switch (GdiFillRoute(Brush, CanBlend, GdiGradientSwitches())) {
    case TGdiFillRoute::PerPixel: FillPerPixel(false); break;
    case TGdiFillRoute::PerPixelExact: FillPerPixel(true); break;
    case TGdiFillRoute::Radial: FillRadial(); break;
    case TGdiFillRoute::GradientOrSolid:
        if (Brush.Kind == hbGradient)
            FillLinear();
        else if (Brush.Kind == hbRadial && !Brush.GradientColors.empty())
            FillSolid(Brush.GradientColors.back());
        else
            FillSolid(Brush.Color());
        break;
    case TGdiFillRoute::TranslucentSolid: FillTranslucentSolid(); break;
    }
}

void TGdiFiller::FillSolid(quint32 Color)
{
    Canvas.SelectBrushColor(Color);
    // The fill mode is read from the DC when the path is filled and decides which parts of a
    // self-crossing path are inside. This route does not save the DC, so the mode is set back by
    // hand.
    SetPolyFillMode(DC, Path.PolyFillMode());
    Path.Replay(DC, true);
    ::FillPath(DC);
    SetPolyFillMode(DC, ALTERNATE);
}

void TGdiFiller::FillLinear()
{
    const RECT B = DeviceBounds(2);
    const TSavedDC Saved(DC);
    ClipToPath();
    const float Angle = Brush.Angle;
    // FillAngled also returns false when the stops do not match, the gradient has no length or the
    // device refuses the mesh; the bands along one axis below then take its place.
    if ((Brush.ExactGeometry || (Angle != 90 && Angle != 180)) && FillAngled(B))
        return;
    const size_t n = std::min(Brush.GradientColors.size(), Brush.GradientPositions.size());
    const qint32 W = B.Right - B.Left;
    const qint32 H = B.Bottom - B.Top;
    const bool Vertical = Angle == 180;
    // One rectangle for each pair of stops. With W = 200 and stops at 0, 0.25 and 1 the bands run
    // from 0 to 50 and from 50 to 200; neighbours round the same product, so they meet without a
    // gap.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float p0 = Brush.GradientPositions[i];
        const float p1 = Brush.GradientPositions[i + 1];
        const std::array<TRIVERTEX, 2> V =
            Vertical
                ? std::array<TRIVERTEX, 2>{Vertex(B.Left, B.Top + GdiRound(H * p0), Brush.GradientColors[i]),
                                           Vertex(B.Right, B.Top + GdiRound(H * p1), Brush.GradientColors[i + 1])}
                : std::array<TRIVERTEX, 2>{Vertex(B.Left + GdiRound(W * p0), B.Top, Brush.GradientColors[i]),
                                           Vertex(B.Left + GdiRound(W * p1), B.Bottom, Brush.GradientColors[i + 1])};
        const GRADIENT_RECT Mesh{0, 1};
        Win32Check(GradientFill(DC, V.data(), 2, &Mesh, 1, Vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H));
    }
}

bool TGdiFiller::FillAngled(const RECT& FillR)
{
    const std::vector<quint32>& Colors = Brush.GradientColors;
    const std::vector<float>& Positions = Brush.GradientPositions;
    if (Colors.size() < 2 || Positions.size() != Colors.size())
        return false;
    const TRectF G = Brush.CalcGradientRect();
    const float w = G.Right - G.Left;
    const float h = G.Bottom - G.Top;
    const float L = std::hypot(w, h);
    if (!(L > 0))
        return false;
    // Axis is the unit vector of the gradient line, and Project gives a point's distance along it.
    // A gradient rectangle of 30 by 40 has L = 50 and Axis (0.6, 0.8), so its far corner projects
    // to 18 + 32 = 50.
    const TPointF Axis{w / L, h / L};
    const auto Project = [&](const TPointF& P) { return (P.X - G.Left) * Axis.X + (P.Y - G.Top) * Axis.Y; };
    std::vector<float> Stops(Positions.size());
    // Stops become distances, at most L and never before their predecessor: 0, 0.6 and 0.4 with L
    // = 50 give 0, 30 and 30. The empty band between the last two is skipped below.
    for (size_t i = 0; i < Positions.size(); ++i)
        Stops[i] = std::max(std::min(Positions[i], 1.0f) * L, i > 0 ? Stops[i - 1] : -1e30f);
    const std::array<TPointF, 4> Corners{
        TPointF{float(FillR.Left), float(FillR.Top)}, TPointF{float(FillR.Right), float(FillR.Top)},
        TPointF{float(FillR.Right), float(FillR.Bottom)}, TPointF{float(FillR.Left), float(FillR.Bottom)}};
    float Min = 1e30f, Max = -1e30f;
    for (const TPointF& C : Corners) {
        Min = std::min(Min, Project(C));
        Max = std::max(Max, Project(C));
    }
    struct TBand
    {
        float From, To;
        quint32 C0, C1;
    };
    // The first and last bands hold the plain end colours and reach one unit past the outermost
    // corners, so the rectangle is covered where the gradient itself does not reach.
    std::vector<TBand> Bands{{Min - 1, Stops.front(), Colors.front(), Colors.front()}};
    for (size_t i = 0; i + 1 < Stops.size(); ++i)
        Bands.push_back({Stops[i], Stops[i + 1], Colors[i], Colors[i + 1]});
    Bands.push_back({Stops.back(), Max + 1, Colors.back(), Colors.back()});

    std::vector<TRIVERTEX> Vertices;
    std::vector<GRADIENT_TRIANGLE> Triangles;
    for (const TBand& Band : Bands) {
        if (!(Band.To > Band.From))
            continue;
        const qint32 k = MeshSubBands(Band.C0, Band.C1, Band.To - Band.From);
        const float Step = (Band.To - Band.From) / float(k);
        for (qint32 j = 0; j < k; ++j) {
            const float a = Band.From + Step * float(j);
            // The last sub-band ends on Band.To itself, so that summed rounding errors leave no
            // slit before the next band.
            const float b = j + 1 == k ? Band.To : a + Step;
            // The fill rectangle between the lines at a and b, corner by
            // corner around it.
            const quint32 First = quint32(Vertices.size());
            const auto Add = [&](const TPointF& P, float Proj) {
                const float f = std::clamp((Proj - Band.From) / (Band.To - Band.From), 0.0f, 1.0f);
                Vertices.push_back(MeshVertex(P, Band.C0, Band.C1, f));
            };
            for (size_t c = 0; c < 4; ++c) {
                const TPointF& P = Corners[c];
                const TPointF& Q = Corners[(c + 1) % 4];
                const float pp = Project(P);
                const float pq = Project(Q);
                if (pp >= a && pp <= b)
                    Add(P, pp);
                // The lines are taken in the order in which the edge meets them, which keeps the
                // vertices in sequence around the slice. A corner exactly on a line was added
                // above, and the strict comparisons keep it from being added twice.
                const float Lines[2] = {pq >= pp ? a : b, pq >= pp ? b : a};
                for (float Line : Lines)
                    if ((pp < Line && pq > Line) || (pp > Line && pq < Line)) {
                        const float s = (Line - pp) / (pq - pp);
                        Add(TPointF{P.X + (Q.X - P.X) * s, P.Y + (Q.Y - P.Y) * s}, Line);
                    }
            }
            // A rectangle cut by two parallel lines is convex, so a fan from its first vertex
            // fills it: five vertices give three triangles, fewer than three give none.
            for (quint32 v = First + 1; v + 1 < quint32(Vertices.size()); ++v)
                Triangles.push_back({First, v, v + 1});
        }
    }
    return !Triangles.empty()
           && GradientFill(DC, Vertices.data(), quint32(Vertices.size()), Triangles.data(), quint32(Triangles.size()),
                           GRADIENT_FILL_TRIANGLE);
}

void TGdiFiller::FillRadial()
{
    TRectF B;
    Path.GetBounds(B, nullptr);
    if (!StopsMatch(Brush) || !(B.Right > B.Left) || !(B.Bottom > B.Top))
        return;
    const TPointF C = GradientCentre(B);
    const float R = GradientRadius(B);
    const TSavedDC Saved(DC);
    ClipToPath();
    // The circles end at the radius; what lies beyond it in the path shows this background in the
    // colour of t = 1.
    Canvas.SelectBrushColor(ColorAt(1, false));
    const RECT Back = GdiRoundRect(B);
    // Drawn with a null pen, a rectangle comes out one pixel smaller in width and height, which
    // the larger margin at the right and bottom makes up for.
    Rectangle(DC, Back.Left - 1, Back.Top - 1, Back.Right + 2, Back.Bottom + 2);
    if (Brush.ExactGeometry) {
        FillFocalCircles();
        return;
    }
    // From the largest circle to the smallest, each covering the middle of the one before, so that
    // rings remain. A ring takes the colour at its middle: 47.5 / 48 for the outermost, 0.5 / 48
    // for the innermost. Drawn the other way round, only the largest would be seen.
    for (int n = RadialSteps; n >= 1; --n) {
        const float r = float(n) * R / RadialSteps;
        SetDCBrushColor(DC, SwapRedBlue(ColorAt((float(n) - 0.5f) / RadialSteps, false)));
        Ellipse(DC, GdiRound(C.X - r), GdiRound(C.Y - r), GdiRound(C.X + r), GdiRound(C.Y + r));
    }
}

void TGdiFiller::FillFocalCircles()
{
    const THtMatrixData& M = Brush.Matrix();
    const float s = Brush.Radius / FocalUnit;
    const TPointF TC = M.TransformPoint(TPointF{Brush.CX, Brush.CY});
    // Maps 16384 units to the brush's radius around the transformed centre. It is multiplied on
    // the left, so it applies before the DC's own transform; the state saved by FillRadial removes
    // it again.
    const XFORM X{M.M11() * s, M.M12() * s, M.M21() * s, M.M22() * s, TC.X, TC.Y};
    if (!(s != 0) || !ModifyWorldTransform(DC, &X, MWT_LEFTMULTIPLY))
        return;
    const TPointF Focus{(Brush.FX - Brush.CX) / s, (Brush.FY - Brush.CY) / s};
    for (int n = RadialSteps; n >= 1; --n) {
        // The centre moves towards the focus as the circle shrinks, as in FocalParameter. With
        // Focus.X = 8192, d = 0.5 gives a radius of 8192 and x = 4096.
        const float d = float(n) / RadialSteps;
        const qint32 r = GdiRound(d * FocalUnit);
        const qint32 x = GdiRound((1 - d) * Focus.X);
        const qint32 y = GdiRound((1 - d) * Focus.Y);
        SetDCBrushColor(DC, SwapRedBlue(ColorAt((float(n) - 0.5f) / RadialSteps, false)));
        Ellipse(DC, x - r, y - r, x + r, y + r);
    }
}

void TGdiFiller::FillPerPixel(bool Exact)
{
    TRectF B;
    Path.GetBounds(B, nullptr);
    if (!StopsMatch(Brush) || !(B.Right > B.Left) || !(B.Bottom > B.Top))
        return;
    const RECT D = DeviceBounds(2);
    RECT Clip;
    const int Kind = GetClipBox(DC, Clip);
    if (Kind == NULLREGION)
        return;
    if (Kind == ERROR)
        Clip = D;
    else if (Clip.Left > Clip.Right || Clip.Top > Clip.Bottom) {
        // Under a mirroring transform the box can come back with its edges swapped. They are put
        // in order, with 4 units added on each side against rounding.
        Clip = RECT{std::min(Clip.Left, Clip.Right) - 4, std::min(Clip.Top, Clip.Bottom) - 4,
                    std::max(Clip.Left, Clip.Right) + 4, std::max(Clip.Top, Clip.Bottom) + 4};
    }
    // Only the visible part is computed. The gradient is still measured from D or the brush, so
    // its colours do not move with the clip.
    const RECT R{std::max(Clip.Left, D.Left), std::max(Clip.Top, D.Top), std::min(Clip.Right, D.Right),
                 std::min(Clip.Bottom, D.Bottom)};
    if (R.Left >= R.Right || R.Top >= R.Bottom)
        return;
    const TPointF C = GradientCentre(B);
    const float Radius = GradientRadius(B);
    std::array<quint32, 257> Ramp;
    // 257 entries cover t from 0 to 1 with both ends included, which saves searching the stops for
    // each pixel: t = 0.3 is 76.8 and takes entry 77. AlphaBlend expects the colours
    // premultiplied.
    for (size_t i = 0; i < Ramp.size(); ++i)
        Ramp[i] = qPremultiply(ColorAt(float(i) / 256, true));

    THtMatrixData Inverse = Brush.Matrix();
    const double Det = double(Inverse.M11()) * Inverse.M22() - double(Inverse.M12()) * Inverse.M21();
    const bool Focal = Exact && Brush.ExactGeometry;
    if (Focal) {
        // A matrix that flattens the plane has no inverse to lead a pixel back to brush space, so
        // nothing is painted.
        if (Det == 0)
            return;
        Inverse.Inverse();
    }
    const TRectF G = Brush.CalcGradientRect();
    const float gw = G.Right - G.Left;
    const float gh = G.Bottom - G.Top;
    const bool Projected =
        !Exact && (Brush.ExactGeometry || (Brush.Angle != 90 && Brush.Angle != 180)) && (gw != 0 || gh != 0);
    const float DW = std::max<float>(D.Right - D.Left, 1);
    const float DH = std::max<float>(D.Bottom - D.Top, 1);

    BITMAPINFOHEADER Info;
    Info.biWidth = R.Right - R.Left;
    // A negative height puts the top row first, which lets Pixels run straight through the loops;
    // rows of 32-bit pixels have no padding.
    Info.biHeight = -(R.Bottom - R.Top);
    void* Bits = nullptr;
    const TOwnedObject<HBITMAP> Dib(CreateDIBSection(HDC(), Info, &Bits));
    if (!Dib || !Bits)
        return;
    auto* Pixels = static_cast<quint32*>(Bits);
    for (qint32 y = R.Top; y < R.Bottom; ++y)
        for (qint32 x = R.Left; x < R.Right; ++x) {
            float t;
            if (Focal) {
                const TPointF q = Inverse.TransformPoint(TPointF{x + 0.5f, y + 0.5f});
                const std::optional<float> f =
                    FocalParameter(q.X, q.Y, Brush.CX, Brush.CY, Brush.FX, Brush.FY, Brush.Radius);
                // No circle reaches this pixel, so it stays transparent; the pointer still has to
                // advance to keep the row aligned.
                if (!f) {
                    *Pixels++ = 0;
                    continue;
                }
                t = *f;
            } else if (Exact) {
                const float dx = float(x) - C.X, dy = float(y) - C.Y;
                t = Radius > 0 ? std::sqrt((dx * dx + dy * dy) / (Radius * Radius)) : 1;
            } else if (Projected) {
                // The pixel's centre projected on the gradient line, as a share of its length: for
                // gw = 30 and gh = 40, a centre at (15, 20) gives 1250 / 2500 = 0.5.
                t = ((x + 0.5f - G.Left) * gw + (y + 0.5f - G.Top) * gh) / (gw * gw + gh * gh);
            } else if (Brush.Angle == 180) {
                t = float(y - D.Top) / DH;
            } else {
                t = float(x - D.Left) / DW;
            }
            *Pixels++ = Ramp[size_t(GdiRound(std::clamp(t, 0.0f, 1.0f) * 256))];
        }
    const TOwnedDC Source(CreateCompatibleDC(HDC()));
    const TSelectScope Selected(Source, Dib);
    const TSavedDC Saved(DC);
    ClipToPath();
    BLENDFUNCTION Blend;
    Blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(DC, R.Left, R.Top, Info.biWidth, -Info.biHeight, Source, 0, 0, Info.biWidth, -Info.biHeight, Blend);
}

void TGdiFiller::FillTranslucentSolid()
{
    TRectF B;
    Path.GetBounds(B, nullptr);
    if (B.Right == B.Left || B.Bottom == B.Top)
        return;
    const RECT R = DeviceBounds(2);
    const quint32 Color = Brush.Color();
    const TSavedDC Saved(DC);
    ClipToPath();
    // The alpha travels as the constant and the pixel is made opaque, so it counts once:
    // 0x80FF0000 becomes the pixel 0xFFFF0000 with a constant of 128.
    Win32Check(BlendPixel(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Color | 0xFF000000u,
                          quint8(Color >> 24), false));
}

void TGdiFiller::FillGdiPlus(TGfxGraphics& G)
{
    const QPainterPath& P = Path.GPath().Path();
    if (Brush.Kind == hbGradient) {
        const QRectF Bounds = P.boundingRect();
        const std::vector<quint32>& Colors = Brush.GradientColors;
        // For the brush 90 runs from left to right and 180 downwards, while the painter counts
        // from the x axis, hence the 90 taken off.
        TGfxBrush Linear = TGfxBrush::LinearGradient(Bounds, Colors.empty() ? 0 : Colors.front(),
                                                     Colors.empty() ? 0 : Colors.back(), Brush.Angle - 90);
        Linear.SetPresetBlend(Colors, Brush.GradientPositions);
        G.FillPath(Linear, P);
    } else if (Brush.Kind == hbRadial) {
        if (Brush.GradientColors.empty())
            return;
        // Laid down first for the parts of the path that the ellipse does not reach.
        G.FillPath(TGfxBrush::Solid(Brush.GradientColors.back()), P);
        const QRectF Ellipse(Brush.CX - Brush.Radius, Brush.CY - Brush.Radius, 2 * Brush.Radius, 2 * Brush.Radius);
        const QTransform M = Brush.Matrix().Flags == mfIdentity ? QTransform() : ToQTransform(Brush.Matrix());
        G.FillPath(TGfxBrush::EllipseGradient(Ellipse, M, M.map(QPointF(Brush.FX, Brush.FY)), Brush.GradientColors,
                                              Brush.GradientPositions),
                   P);
    } else {
        G.FillPath(TGfxBrush::Solid(Brush.Color()), P);
    }
}

void THtCanvasGDI::FillPathWithBrush(THtBrush& Brush, THtPathGDI& Path)
{
    TGdiFiller(*this, Brush, Path).Fill();
}

void THtCanvasGDI::FillPath(THtBrush& Brush, THtPath& APath)
{
    auto& Path = GPCast<THtPathGDI>(APath);
    if (!Paged() && Path.HasCurves() && FAllowGDIP && !Brush.ExactGeometry) {
        TGdiFiller Filler(*this, Brush, Path);
        WithGdiPlus([&](TGfxGraphics& G) { Filler.FillGdiPlus(G); });
    } else {
        FillPathWithBrush(Brush, Path);
    }
}

void THtCanvasGDI::StrokePath(THtPen& Pen, THtBrush& Brush, THtPath& APath)
{
    auto& Path = GPCast<THtPathGDI>(APath);
    const float Width = Pen.Width();
    if (!(Width > 0))
        return;
    // The outline is widened at a nominal width and scaled back, so that
    // thin pens keep their shape in integer device coordinates.
    float N = NominalPenWidth;
    std::vector<quint32> Entries;
    const std::vector<float> Dashes = Pen.AbsoluteDashes();
    // GDI takes at most 16 entries in a pen's dash pattern; a longer list leaves Entries empty and
    // the stroke solid.
    if (!Dashes.empty() && Dashes.size() <= 16 && std::isfinite(Pen.DashOffset())) {
        const float Largest = *std::max_element(Dashes.begin(), Dashes.end());
        const bool Valid =
            std::all_of(Dashes.begin(), Dashes.end(), [](float d) { return d >= 0 && std::isfinite(d); });
        float Sum = 0;
        for (float d : Dashes)
            Sum += d;
        if (Valid && Sum > 0) {
            // Lowers the nominal width until the longest dash fits 32767. With Width 1 and a dash
            // of 100, 102400 is too long; N becomes 327 and the dash 32700.
            if (Largest * NominalPenWidth / Width > 32767)
                N = std::max(1.0f, std::trunc(Width * 32767 / Largest));
            for (float d : Dashes)
                Entries.push_back(quint32(GdiRound(std::min(32767.0f, N * d / Width))));
            if (std::all_of(Entries.begin(), Entries.end(), [](quint32 e) { return e == 0; }))
                Entries.clear();
        }
    }
    // Indexed by the pen's cap and join values, so the order here has to follow those
    // enumerations.
    static constexpr quint32 Caps[] = {PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE, PS_ENDCAP_ROUND};
    static constexpr quint32 Joins[] = {PS_JOIN_MITER, PS_JOIN_BEVEL, PS_JOIN_ROUND};
    LOGBRUSH Black;
    const quint32 Style =
        PS_GEOMETRIC | (Entries.empty() ? PS_SOLID : PS_USERSTYLE) | Caps[Pen.LineCap()] | Joins[Pen.LineJoin()];
    const TOwnedObject<HPEN> Nominal(
        ExtCreatePen(Style, quint32(N), Black, quint32(Entries.size()), Entries.empty() ? nullptr : Entries.data()));
    if (!Nominal)
        return;
    const float k = N / Width;
    const TSavedDC Saved(FCanvasHandle);
    const TSelectScope Selected(FCanvasHandle, Nominal);
    SetMiterLimit(FCanvasHandle, 4, nullptr);
    // A widened outline overlaps itself at joins and crossings; with ALTERNATE those places would
    // become holes in the clip.
    SetPolyFillMode(FCanvasHandle, WINDING);
    const THtCustomPath* Custom = Path.CustomPath();
    if (Custom && !Custom->HasCurves()) {
        // Straight outlines keep their exact coordinates.
        THtPathGDI Exact;
        Exact.Parse(Custom->AsString());
        Exact.Replay(FCanvasHandle, true);
    } else {
        Path.Replay(FCanvasHandle, true);
    }
    const XFORM Down{1 / k, 0, 0, 1 / k, 0, 0};
    const XFORM Up{k, 0, 0, k, 0, 0};
    // The recorded path already holds device points and stays put; the transform only affects the
    // pen while WidenPath runs. N = 1024 and Width 2 give k = 512, so the pen comes out 2 wide. Up
    // then restores the scale for the fill.
    ModifyWorldTransform(FCanvasHandle, &Down, MWT_LEFTMULTIPLY);
    const bool Widened = WidenPath(FCanvasHandle);
    ModifyWorldTransform(FCanvasHandle, &Up, MWT_LEFTMULTIPLY);
    if (!Widened || !SelectClipPath(FCanvasHandle, RGN_AND))
        return;
    TRectF B;
    Path.GetBounds(B, nullptr);
    // With a miter limit of 4 a corner reaches at most 2 * Width from the path, so this margin
    // holds the whole outline: Width 3 gives 14.
    const float Grow = 4 * Width + 2;
    THtPathGDI Area;
    Area.AddRectangle(B.Left - Grow, B.Top - Grow, B.Right - B.Left + 2 * Grow, B.Bottom - B.Top + 2 * Grow);
    FillPathWithBrush(Brush, Area);
}
