/*
 * Turns the paint reference of an SVG fill or stroke into a brush for the canvas. Fills come in
 * through SvgPaintServerBrush, which keeps finished brushes on the element and asks
 * SvgFillPaintServer for new ones; that tries an image first, then a gradient. Strokes go through
 * StrokeSvgWithGradient, which builds its brush on each call and paints the path itself. Both
 * reach BuildSvgGradientBrush, which follows the gradient's href chain for attributes and stops
 * and maps the result into user space. The element's style, container and OuterRect are read on
 * the way, so they have to be up to date before painting.
 */
#include "pressbench/svg/svg_gradients.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/layout/document.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_image.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_patterns.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_transform.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Null gives false, so lookup results can be passed in without a check of their own.
bool IsGradient(const THtNode* N)
{
    return N && (N->Tag() == u"lineargradient" || N->Tag() == u"radialgradient");
}

// An empty href counts as missing and falls back to xlink:href.
QString HrefOf(const THtNode* N)
{
    const QString Href = N->GetAttribute(u"href");
    return Href.isEmpty() ? N->GetAttribute(u"xlink:href") : Href;
}

// The paint server an element names by Url ("#id"): any element with the
// id under its root, else a visible gradient of the document.
THtNode* FindPaintTarget(TSVGBaseElement* E, const QString& Url)
{
    // The first character is dropped without a look at it: "#a" searches for "a".
    const QString Id = Url.mid(1);
    if (THtNode* Target = FindSvgElementForRef(E, QString(), Id))
        return Target;
    return FindSvgGradient(E, Id);
}

// The first point replaces whatever Box held, so callers need not initialise it; Any tells a box
// around the single point 0, 0 from no box at all.
void GrowBox(TRectF& Box, bool& Any, float X, float Y)
{
    if (!Any) {
        Box = TRectF{X, Y, X, Y};
        Any = true;
        return;
    }
    Box.Left = std::min(Box.Left, X);
    Box.Top = std::min(Box.Top, Y);
    Box.Right = std::max(Box.Right, X);
    Box.Bottom = std::max(Box.Bottom, Y);
}

// Bernstein form of a cubic curve: at T = 0.5 the four points weigh 0.125, 0.375, 0.375 and 0.125,
// and at T = 1 the result is P3.
TPointF CubicAt(TPointF P0, TPointF P1, TPointF P2, TPointF P3, float T)
{
    const float U = 1 - T;
    const float A = U * U * U, B = 3 * U * U * T, C = 3 * U * T * T, D = T * T * T;
    return TPointF{A * P0.X + B * P1.X + C * P2.X + D * P3.X, A * P0.Y + B * P1.Y + C * P2.Y + D * P3.Y};
}

// Paths without such records keep the box GradientBox was given; only these are worth sampling.
bool HasCurves(const THtCustomPath& Path)
{
    for (int I = 0; I < Path.Count(); ++I) {
        const THtPathRecKind K = Path.GetRec(I).Kind;
        if (K == prCurveTo || K == prArc || K == prEllipse || K == prQCurveto)
            return true;
    }
    return false;
}

// The exact bounds of a path's own points and sampled curves; false when no
// point was added.
bool SampledPathBounds(const THtCustomPath& Path, TRectF& Box)
{
    constexpr int Samples = 64;
    bool Any = false;
    // Current follows the pen because a curve record may leave out its start point; FigureStart is
    // where closing a figure takes the pen back to.
    TPointF Current{};
    TPointF FigureStart{};
    for (int I = 0; I < Path.Count(); ++I) {
        const THtPathRec& R = Path.GetRec(I);
        switch (R.Kind) {
        case prMoveTo:
            FigureStart = Current = R.Point;
            GrowBox(Box, Any, R.Point.X, R.Point.Y);
            break;
        case prLineTo:
            Current = R.Point;
            GrowBox(Box, Any, R.Point.X, R.Point.Y);
            break;
        case prCurveTo: {
            // The remainder tells the two layouts apart: 4 or 7 points are a start plus one or two
            // segments, 3 or 6 points continue from Current.
            std::size_t First = R.Points.size() % 3 == 1 ? 1 : 0;  // arcs made into curves lead with their start
            if (First == 1)
                Current = R.Points[0];
            // Control points are left out of the box, as the curve need not reach them. From (0,
            // 0) over (0, 100) and (100, 100) to (100, 0) the curve peaks at Y = 75, found at
            // sample 32, where the control points would give 100.
            for (std::size_t P = First; P + 2 < R.Points.size(); P += 3) {
                for (int S = 1; S <= Samples; ++S) {
                    const TPointF Q =
                        CubicAt(Current, R.Points[P], R.Points[P + 1], R.Points[P + 2], float(S) / Samples);
                    GrowBox(Box, Any, Q.X, Q.Y);
                }
                // The next segment of the same record starts where this one ended.
                Current = R.Points[P + 2];
            }
            break;
        }
        case prArc:
            if (R.Points.size() >= 3) {
                // The record holds the corner, then the size, then start and sweep in degrees. A
                // box 100 wide and 50 high at 0, 0 with start 0 and sweep 90 runs from (100, 25)
                // to (50, 50), so positive sweeps turn clockwise on the screen. Sample 0 is
                // included to catch the arc's start.
                const float X = R.Points[0].X, Y = R.Points[0].Y, W = R.Points[1].X, H = R.Points[1].Y;
                const float Start = R.Points[2].X, Sweep = R.Points[2].Y;
                for (int S = 0; S <= Samples; ++S) {
                    const double A = qDegreesToRadians(double(Start) + double(Sweep) * S / Samples);
                    Current = TPointF{float(X + W / 2 + W / 2 * std::cos(A)), float(Y + H / 2 + H / 2 * std::sin(A))};
                    GrowBox(Box, Any, Current.X, Current.Y);
                }
            }
            break;
        case prCloseFigure: Current = FigureStart; break;
        case prEllipse:
            // Corner and size give the extent directly, so two opposite corners are enough.
            if (R.Points.size() >= 2) {
                GrowBox(Box, Any, R.Points[0].X, R.Points[0].Y);
                GrowBox(Box, Any, R.Points[0].X + R.Points[1].X, R.Points[0].Y + R.Points[1].Y);
            }
            break;
        case prPolyline:
            for (const TPointF& P : R.Points)
                GrowBox(Box, Any, P.X, P.Y);
            if (!R.Points.empty())
                Current = R.Points.back();
            break;
        default: break;
        }
    }
    return Any;
}

// The box the gradient maps onto: a curved path's exact extent, a tspan
// without a box of its own takes its text's.
TRectF GradientBox(TSVGBaseElement* E, const TRectF& G)
{
    TRectF B = G;
    // Only a path that is kept as a THtCustomPath can be read back record by record; otherwise, or
    // when sampling finds no point, G stays in use.
    if (auto* Path = dynamic_cast<TSVGPathElement*>(E)) {
        const auto* Custom = dynamic_cast<const THtCustomPath*>(Path->BasePath.get());
        TRectF Exact;
        if (Custom && HasCurves(*Custom) && SampledPathBounds(*Custom, Exact))
            B = Exact;
    }
    // Climbs through text ancestors until one has a width. The walk ends at the first ancestor
    // that is not text, or at a null parent, and keeps the last box seen.
    for (TElement* T = E; !(B.Right - B.Left > 0) && dynamic_cast<TSVGTextElement*>(T);) {
        T = T->Parent();
        if (!dynamic_cast<TSVGTextElement*>(T))
            break;
        B = T->OuterRect;
    }
    return B;
}

struct TSvgStops
{
    std::vector<float> Positions;
    std::vector<quint32> Colors;
};

// The first chain member with stop children supplies the whole list; stops of different members
// are not mixed. Opacity is multiplied into each color together with the stop's own, and
// ElementOpacity is applied to the finished list.
TSvgStops CollectStops(const TSvgGradChain& Chain, float Opacity, float ElementOpacity)
{
    TSvgStops Stops;
    for (THtNode* Member : Chain) {
        std::vector<TElement*> List;
        for (int I = 0; I < Member->Count(); ++I)
            if (Member->GetNode(I)->Tag() == u"stop")
                List.push_back(dynamic_cast<TElement*>(Member->GetNode(I)));
        if (List.empty())
            continue;
        float Largest = 0;
        for (TElement* Stop : List) {
            auto* S = Stop ? dynamic_cast<TSVGElementStyle*>(Stop->Style()) : nullptr;
            if (!S)
                continue;
            quint32 Declared = 0;
            quint32 Color = S->StopColor;
            // A color of 0 can be a declared transparent or simply not set. Only the one without a
            // declaration becomes opaque black.
            if (Color == 0 && !S->GetColorProp(cspStopColor, Declared, false, false))
                Color = 0xFF000000u;
            Color = ScaleColorAlpha(Color, double(S->StopOpacity) * Opacity);
            // A stop may not lie before an earlier one: offsets 0.2, 0.8, 0.5 become 0.2, 0.8,
            // 0.8, and 150% becomes 1. A stop without an offset, or with another unit, takes the
            // largest position so far, 0 for the first.
            if (Stop->HasAttribute(u"offset")) {
                TMeasure Offset = S->StopOffset;
                float V = 0;
                if (Offset.FMUnit == muPercent)
                    V = Offset.FValue / 100;
                else if (Offset.FMUnit == muNone)
                    V = Offset.FValue;
                Largest = std::max(Largest, std::min(V, 1.0f));
            }
            Stops.Positions.push_back(Largest);
            Stops.Colors.push_back(Color);
        }
        break;
    }
    for (quint32& C : Stops.Colors)
        C = ScaleColorAlpha(C, Clamp01(ElementOpacity));
    return Stops;
}

// One coordinate of the gradient's own kind; false for the default.
bool ChainCoordinate(const TSvgGradChain& Chain, TSVGBaseElement* E, const QString& Name, bool BoundingBox, float Base,
                     float& Value)
{
    // Coordinates are inherited only from members of the same kind, so a radial gradient takes
    // none from a linear one it refers to.
    QString T = SvgChainAttribute(Chain, Name, true).trimmed();
    if (T.startsWith(u'+'))
        T.remove(0, 1);
    // Text that cannot start a number is rejected before parsing and leaves Value untouched, which
    // lets the caller's default stand.
    if (T.isEmpty() || !(T[0] == u'-' || T[0] == u'.' || T[0].isDigit()))
        return false;
    TMeasure M;
    M.Init(E->SvgStyle());
    M.Parse(T);
    // In box units 50% is the fraction 0.5 and Base is not used; in user space 50% of a Base of
    // 200 is 100.
    if (M.FMUnit == muPercent)
        Value = BoundingBox ? M.FValue / 100 : M.FValue * Base / 100;
    else
        Value = BoundingBox ? M.FValue : M.GetValue();
    Value = SvgSafeLength(Value);
    return true;
}

// Angles in the CSS sense: 0 points up, 90 right, 180 down. Y grows downwards, hence SY - EY: from
// (0, 0) to (10, 10) gives 135. Lines almost parallel to an axis snap to it, and a slanted line to
// the left can come out negative, as -135 for (-10, 10).
float CssAngle(float SX, float SY, float EX, float EY)
{
    if (std::fabs(EY - SY) < 0.0001f)
        return EX > SX ? 90 : 270;
    if (std::fabs(EX - SX) < 0.0001f)
        return EY > SY ? 180 : 0;
    return float(qRadiansToDegrees(std::atan2(double(EX) - SX, double(SY) - EY)));
}

// The brush's own angle-based line agrees with the exact one at F's corners.
bool AngleLineSuffices(THtBrush& Brush, const TRectF& F, float SX, float SY, float K, float Q)
{
    // Both lines give a position that changes linearly over the plane, so agreement at the four
    // corners of F means agreement everywhere inside. K and Q are the change of the exact position
    // per unit of X and Y. A line without length cannot be compared and fails.
    const TRectF Own = Brush.CalcGradientRect();
    const double DX = double(Own.Right) - Own.Left, DY = double(Own.Bottom) - Own.Top;
    const double L = DX * DX + DY * DY;
    if (!(L > 0))
        return false;
    const TPointF Corners[] = {{F.Left, F.Top}, {F.Right, F.Top}, {F.Left, F.Bottom}, {F.Right, F.Bottom}};
    for (const TPointF& C : Corners) {
        const double OwnT = ((C.X - Own.Left) * DX + (C.Y - Own.Top) * DY) / L;
        const double ExactT = (C.X - SX) * K + (C.Y - SY) * Q;
        if (std::fabs(OwnT - ExactT) > 0.002)
            return false;
    }
    return true;
}

// The canvas's own class supplies the brush, so that it fits the backend that will paint with it.
std::unique_ptr<THtBrush> NewBrush(THtCanvas& Canvas)
{
    return Canvas.ClassType()->BrushClass()->Create();
}

std::unique_ptr<THtBrush> SolidBrush(THtCanvas& Canvas, quint32 Color)
{
    auto Brush = NewBrush(Canvas);
    Brush->Create(Color);
    return Brush;
}

// Any target holding an image (directly, or through a use of its first
// use child) fills with that image; its tag is not checked.
std::unique_ptr<THtBrush> ImagePatternBrush(THtCanvas& Canvas, TSVGBaseElement* E, THtNode* Target)
{
    THtNode* Found = Target->NodebyName(u"image");
    THtNode* Use = nullptr;
    if (!Found)
        Found = FindSvgPatternImage(Target, E->Container, Use);
    // Null here tells SvgFillPaintServer to go on and treat the target as a gradient.
    auto* Image = dynamic_cast<TSVGImageElement*>(Found);
    if (!Image)
        return nullptr;
    // The image is loaded on first need, when no valid one is there yet.
    if (!(Image->Image && Image->Image->IsValid()) && !SvgPatternImageDisabled())
        Image->LoadSvgImage();
    auto Brush = SolidBrush(Canvas, 0);
    Brush->Kind = hbImage;
    Brush->Image = Image->Image;
    return Brush;
}

// Reads geometry from Target alone, without the href chain; a reference matters only for the
// default of x2 and for the stops. The box is the element's OuterRect.
std::unique_ptr<THtBrush> LegacyGradientBrush(THtCanvas& Canvas, TSVGBaseElement* E, THtNode* Target,
                                              const TRectF& FillRect)
{
    const TRectF& Box = E->OuterRect;
    const float W = Box.Right - Box.Left, H = Box.Bottom - Box.Top;
    const bool UserSpace = Target->GetAttribute(u"gradientUnits") == u"userSpaceOnUse";
    // A missing attribute gives 0 and clears Present. With Fraction, 25% becomes 0.25 for the line
    // ends; without it, 25% of a PercentBase of 200 becomes 50.
    auto Length = [&](QStringView Name, float PercentBase, bool& Present, bool Fraction) {
        const QString Text = Target->GetAttribute(Name);
        Present = Target->HasAttribute(Name);
        if (!Present)
            return 0.0f;
        TMeasure M;
        M.Init(E->SvgStyle());
        M.Parse(Text);
        if (M.FMUnit == muPercent)
            return Fraction ? M.FValue / 100 : M.FValue * PercentBase / 100;
        return SvgSafeLength(Fraction ? M.FValue : M.GetValue());
    };
    bool Has = false;
    float CX = Length(u"cx", W, Has, false);
    float CY = Length(u"cy", H, Has, false);
    bool HasFX = false, HasFY = false;
    float FX = Length(u"fx", W, HasFX, false);
    float FY = Length(u"fy", H, HasFY, false);
    const float R = Length(u"r", std::max(W, H), Has, false);
    const QString TransformText = Target->GetAttribute(u"gradienttransform");
    THtMatrixData M = TransformText.isEmpty() ? THtMatrixData() : ParseLegacyGradientTransform(E, TransformText);
    auto Brush = NewBrush(Canvas);
    float Span = 0;
    if (Target->Tag() == u"radialgradient") {
        // Percentages already went through the box size in Length, so only the corner is added:
        // left 10, width 200 and cx 50% give 110.
        if (!UserSpace) {
            CX += Box.Left;
            CY += Box.Top;
            FX += Box.Left;
            FY += Box.Top;
        }
        // Done after the shift, so that a missing focus lands on the final centre.
        if (!HasFX)
            FX = CX;
        if (!HasFY)
            FY = CY;
        Brush->CreateRadialGradient(Box.Left, Box.Top, CX, CY, FX, FY, R, M);
        Span = Brush->Radius;
    } else {
        bool HasX2 = false, HasY = false;
        float X1 = Length(u"x1", 0, Has, true);
        float Y1 = Length(u"y1", 0, HasY, true);
        float X2 = Length(u"x2", 0, HasX2, true);
        float Y2 = Length(u"y2", 0, HasY, true);
        // Without a reference a missing x2 means the full width. With one it stays 0, and if both
        // ends then coincide the line is spread over the box below.
        if (HrefOf(Target).isEmpty() && !HasX2)
            X2 = UserSpace ? Box.Right : 1;
        // Taken before the ends are scaled to the box: from 0, 0 to 1, 1 it is 135 whatever the
        // box's proportions.
        const float Angle = std::fabs(Y1 - Y2) < 1e-4f ? (X1 < X2 ? 90.0f : 270.0f)
                                                       : float(qRadiansToDegrees(std::atan2(X2 - X1, Y1 - Y2)));
        if (X1 == X2 && Y1 == Y2) {
            X1 = Box.Left;
            Y1 = Box.Top;
            X2 = Box.Right;
            Y2 = Box.Bottom;
        } else if (!UserSpace) {
            X1 = Box.Left + X1 * W;
            X2 = Box.Left + X2 * W;
            Y1 = Box.Top + Y1 * H;
            Y2 = Box.Top + Y2 * H;
        }
        Brush->CreateGradient(TRectF{X1, Y1, X2, Y2}, 0, 0, Angle, FillRect);
        Brush->SetMatrix(M);
        Span = std::max(std::fabs(X2 - X1), std::fabs(Y2 - Y1));
    }
    // Stops of the referenced element when there is one, else the target's.
    THtNode* StopSource = Target;
    const QString Ref =
        Target->HasAttribute(u"xlink:href") ? Target->GetAttribute(u"xlink:href") : Target->GetAttribute(u"href");
    if (!Ref.isEmpty())
        if (THtNode* Found = Target->Root()->FindNodebyAttr(u"", u"id", QStringView(Ref).mid(1)))
            StopSource = Found;
    std::vector<TElement*> List;
    for (int I = 0; I < StopSource->Count(); ++I)
        if (StopSource->GetNode(I)->Tag() == u"stop")
            List.push_back(dynamic_cast<TElement*>(StopSource->GetNode(I)));
    const int N = int(List.size());
    // Sized up front because a length offset writes to the mirrored index: with 3 stops and a Span
    // of 100, an offset of 20 on the first stop sets entry 2 to 0.8. Stops without an SVG style
    // stay at position 0 and transparent.
    std::vector<float> Positions(std::size_t(N), 0.0f);
    std::vector<quint32> Colors(std::size_t(N), 0);
    float Largest = 0;
    for (int I = 0; I < N; ++I) {
        auto* S = List[std::size_t(I)] ? dynamic_cast<TSVGElementStyle*>(List[std::size_t(I)]->Style()) : nullptr;
        if (!S)
            continue;
        Colors[std::size_t(I)] = ScaleColorAlpha(S->StopColor, double(E->SvgStyle()->FillOpacity()) * S->StopOpacity);
        if (!List[std::size_t(I)]->HasAttribute(u"offset")) {
            Positions[std::size_t(I)] = Largest;
            continue;
        }
        TMeasure Offset = S->StopOffset;
        if (Offset.FMUnit == muPercent)
            Positions[std::size_t(I)] = Offset.FValue / 100;
        else if (Offset.FMUnit == muNone)
            Positions[std::size_t(I)] = Offset.FValue;
        else if (Span > 0)  // lengths count from the far end
            Positions[std::size_t(N - 1 - I)] = 1 - std::min(Offset.GetValue() / Span, 1.0f);
        Largest = std::max(Largest, Positions[std::size_t(I)]);
    }
    for (quint32& C : Colors)
        C = ScaleColorAlpha(C, Clamp01(E->SvgStyle()->CalculatedOpacity));
    Brush->SetGradientColors(Positions, Colors);
    return Brush;
}

// For values up to 1 the absolute tolerance decides: 0.5 and 0.50005 match, 0.5 and 0.51 do not.
bool NearOpacity(float A, float B)
{
    return std::fabs(A - B) <= std::max(1e-4f, 1e-4f * std::min(std::fabs(A), std::fabs(B)));
}

}  // namespace

// Begins with Gradient itself and follows the references until one is missing, is not a local
// "#id" or does not lead to a gradient. A member met twice ends the walk, so a to b and back to a
// gives a, b; SvgMaxGradChain limits long chains.
TSvgGradChain CollectSvgGradientChain(TElement* Painted, THtNode* Gradient)
{
    TSvgGradChain Chain;
    for (THtNode* Current = Gradient; Current && int(Chain.size()) < SvgMaxGradChain;) {
        if (std::find(Chain.begin(), Chain.end(), Current) != Chain.end())
            break;
        Chain.push_back(Current);
        const QString Ref = HrefOf(Current);
        if (Ref.size() < 2 || !Ref.startsWith(u'#'))
            break;
        THtNode* Next = FindSvgElementForRef(Painted, QString(), Ref.mid(1));
        if (!Next)
            Next = FindSvgGradient(Painted, Ref.mid(1));
        if (!IsGradient(Next))
            break;
        Current = Next;
    }
    return Chain;
}

// The member nearest to the painted element wins, and an empty value counts as not given. An empty
// chain gives a null string.
QString SvgChainAttribute(const TSvgGradChain& Chain, const QString& Name, bool SameKind)
{
    for (const THtNode* Member : Chain) {
        if (SameKind && Member->Tag() != Chain.front()->Tag())
            continue;
        const QString Value = Member->GetAttribute(Name);
        if (!Value.isEmpty())
            return Value;
    }
    return QString();
}

// Gradient must not be null, since the front of the chain is read. Null is returned when nothing
// can be painted: box units on an empty box, a transform that cannot be inverted, or no stops. A
// line without length or a radius of 0 gives a solid brush in the last stop's color instead.
std::unique_ptr<THtBrush> BuildSvgGradientBrush(THtCanvas& Canvas, TSVGBaseElement* E, THtNode* Gradient,
                                                const TRectF& G, bool Stroke, float Opacity, const TRectF& F)
{
    const TSvgGradChain Chain = CollectSvgGradientChain(E, Gradient);
    const bool BoundingBox = SvgChainAttribute(Chain, QStringLiteral("gradientUnits"), false) != u"userSpaceOnUse";
    const TRectF B = GradientBox(E, G);
    const float BW = B.Right - B.Left, BH = B.Bottom - B.Top;
    // A straight horizontal or vertical line has a box without height or width, so box units have
    // nothing to scale to. The negated test also catches NaN.
    if (BoundingBox && !(BW > 0 && BH > 0))
        return nullptr;
    THtMatrixData M;
    const QString TransformText = SvgChainAttribute(Chain, QStringLiteral("gradientTransform"), false);
    if (!TransformText.isEmpty())
        ParseSvgTransformText(E, TransformText, M);
    const double Det = double(M.M11()) * M.M22() - double(M.M12()) * M.M21();
    if (!(std::fabs(Det) >= 1e-12))
        return nullptr;
    // Appends the step from the unit square to the box after the gradient's own transform. With
    // left 10 and width 200, an X of 0.5 becomes 110. The entries are changed directly, so
    // UpdateFlags has to follow.
    if (BoundingBox) {
        M.M11() *= BW;
        M.M21() *= BW;
        M.M12() *= BH;
        M.M22() *= BH;
        M.Dx() = M.Dx() * BW + B.Left;
        M.Dy() = M.Dy() * BH + B.Top;
        M.UpdateFlags();
    }
    const TSvgStops Stops = CollectStops(Chain, Opacity, E->SvgStyle()->CalculatedOpacity);
    if (Stops.Colors.empty())
        return nullptr;
    // Stays -1 for box units, where ChainCoordinate ignores the base; in user space the box's size
    // stands in when there is no viewport.
    float W = -1, H = -1;
    if (!BoundingBox) {
        SvgViewportSize(E, W, H);
        if (W < 0)
            W = BW;
        if (H < 0)
            H = BH;
    }
    // Percentages of r refer to the normalised diagonal: a viewport of 300 by 400 gives about
    // 353.6.
    const float D = float(std::sqrt((double(W) * W + double(H) * H) / 2));
    auto Coord = [&](const char* Name, float Base, float Default) {
        float V = Default;
        ChainCoordinate(Chain, E, QString::fromLatin1(Name), BoundingBox, Base, V);
        return V;
    };
    const quint32 Last = Stops.Colors.back();
    std::unique_ptr<THtBrush> Brush;
    if (Chain.front()->Tag() != u"radialgradient") {
        const float X1 = Coord("x1", W, 0), Y1 = Coord("y1", H, 0);
        const float X2 = Coord("x2", W, BoundingBox ? 1 : W), Y2 = Coord("y2", H, 0);
        const double DX = double(X2) - X1, DY = double(Y2) - Y1, L = DX * DX + DY * DY;
        if (!(L > 0))
            return SolidBrush(Canvas, Last);
        // The gradient vector in user space keeps iso-lines exact under any
        // affine transform.
        const double Det2 = double(M.M11()) * M.M22() - double(M.M12()) * M.M21();
        const double K = (DX * M.M22() - DY * M.M12()) / (L * Det2);
        const double Q = (DY * M.M11() - DX * M.M21()) / (L * Det2);
        const double SX = X1 * M.M11() + Y1 * M.M21() + M.Dx(), SY = X1 * M.M12() + Y1 * M.M22() + M.Dy();
        const double N = K * K + Q * Q;
        // The end is the point straight along K, Q where the position is 1. For 0, 0 to 1, 1 in a
        // box of 200 by 100 this is (80, 160) and not the corner (200, 100); both lie on the same
        // iso-line.
        const float EX = float(SX + K / N), EY = float(SY + Q / N);
        Brush = NewBrush(Canvas);
        Brush->CreateGradient(TRectF{float(SX), float(SY), EX, EY}, 0, 0, CssAngle(float(SX), float(SY), EX, EY), F);
        Brush->ExactGeometry = Stroke || B.Right < 0 || B.Bottom < 0
                               || !AngleLineSuffices(*Brush, F, float(SX), float(SY), float(K), float(Q));
    } else {
        const float CX = Coord("cx", W, BoundingBox ? 0.5f : W / 2), CY = Coord("cy", H, BoundingBox ? 0.5f : H / 2);
        const float R = Coord("r", D, BoundingBox ? 0.5f : D / 2);
        // The focus defaults to the resolved centre, so cx and cy have to be read first.
        const float FX = Coord("fx", W, CX), FY = Coord("fy", H, CY);
        if (!(R > 0))
            return SolidBrush(Canvas, Last);
        Brush = NewBrush(Canvas);
        // Centre and radius stay in gradient units and M maps them, as a box that is not square
        // turns the circle into an ellipse.
        Brush->CreateRadialGradient(0, 0, CX, CY, FX, FY, R, M);
        Brush->ExactGeometry = true;
    }
    Brush->SetGradientColors(Stops.Positions, Stops.Colors);
    return Brush;
}

bool SvgEmptyGradientsAllowed()
{
    // Read once per process; later changes of the variable have no effect.
    static const bool Allowed = qEnvironmentVariable("QM_NO_EMPTYGRAD") == u"1";
    return Allowed;
}

std::unique_ptr<THtBrush> SvgFillPaintServer(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R)
{
    // FindContainer must have run; elements outside an svg root, or contained directly by the
    // document, get no paint server.
    if (!E->Container || E->Container == static_cast<TStyledHTMLNode*>(E->GetDocument()) || !SvgRootOf(E))
        return nullptr;
    THtNode* Target = FindPaintTarget(E, E->SvgStyle()->FillUrl);
    if (!Target)
        return nullptr;
    if (std::unique_ptr<THtBrush> Brush = ImagePatternBrush(Canvas, E, Target))
        return Brush;
    // A target that is neither image nor gradient goes on to LegacyGradientBrush only when the
    // environment allows it.
    if (!IsGradient(Target) && !SvgEmptyGradientsAllowed())
        return nullptr;
    // The mere presence of the attribute, whatever its value, sends a gradient to
    // LegacyGradientBrush.
    if (IsGradient(Target) && !Target->HasAttribute(u"data-dud-css-line"))
        return BuildSvgGradientBrush(Canvas, E, Target, E->OuterRect, false, E->SvgStyle()->FillOpacity(), R);
    return LegacyGradientBrush(Canvas, E, Target, R);
}

void StrokeSvgWithGradient(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R, THtPath* Path)
{
    TSVGElementStyle* S = E->SvgStyle();
    if (S->StrokeUrl.isEmpty() || !(S->FStrokeWidth > 0))
        return;
    THtNode* Target = FindPaintTarget(E, S->StrokeUrl);
    // Covers a reference that was not found as well; images are not used for strokes.
    if (!IsGradient(Target))
        return;
    std::unique_ptr<THtBrush> Brush = BuildSvgGradientBrush(Canvas, E, Target, R, true, S->FStrokeOpacity, R);
    if (!Brush)
        return;
    // Own keeps a path made here alive until the drawing is done; a path passed in stays the
    // caller's.
    std::unique_ptr<THtPath> Own;
    if (!Path) {
        Own = Canvas.ClassType()->PathClass()->Create();
        E->AddToPath(*Own);
        Path = Own.get();
    }
    const bool Solid = Brush->Kind == hbSolid;
    // GradientColors has a first entry here, because BuildSvgGradientBrush returns null without
    // stops.
    THtPen& Pen = Canvas.GetPen(Solid ? Brush->Color() : Brush->GradientColors.front(), 1);
    ConfigureSvgPen(*S, Pen);
    if (!Solid)
        Canvas.StrokePath(Pen, *Brush, *Path);
    else if (Brush->Color() >> 24)
        Canvas.DrawPath(Pen, *Path);
}

// The element owns the returned brush. R counts only when a brush is made: later calls with the
// same reference and nearly the same opacity get the first one whatever R they pass. A null result
// is not remembered, so the next call searches again.
THtBrush* SvgPaintServerBrush(THtCanvas& Canvas, TSVGBaseElement* E, const TRectF& R, float Opacity)
{
    const QString& Url = E->SvgStyle()->FillUrl;
    if (E->PaintBrush && E->PaintUrl == Url && NearOpacity(E->PaintOpacity, Opacity))
        return E->PaintBrush.get();
    for (std::size_t I = 0; I < E->PaintUrls.size(); ++I)
        if (E->PaintUrls[I] == Url && NearOpacity(E->PaintOpacities[I], Opacity))
            return E->PaintBrushes[I].get();
    std::unique_ptr<THtBrush> Made = SvgFillPaintServer(Canvas, E, R);
    if (!Made)
        return nullptr;
    if (!E->PaintBrush) {
        E->PaintBrush = std::move(Made);
        E->PaintUrl = Url;
        E->PaintOpacity = Opacity;
        return E->PaintBrush.get();
    }
    // The three arrays grow together, since the lookup above uses one index for all. The brushes
    // sit behind unique_ptr, so pointers handed out earlier survive the growth.
    E->PaintUrls.push_back(Url);
    E->PaintOpacities.push_back(Opacity);
    E->PaintBrushes.push_back(std::move(Made));
    return E->PaintBrushes.back().get();
}
