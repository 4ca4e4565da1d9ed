/*
 * Turns SVG clip paths and masks into clip regions of a canvas. A clip path is collected child by
 * child into one path, while a mask is accepted only when its content amounts to a hard-edged
 * area: full-strength fills without visible strokes, partial opacity or ambiguous overlaps. For
 * that test each mask shape is recorded, flattened by TMaskPathAnalyzer into subpath bounds and
 * directions, and compared with the regions gathered so far in TSvgMaskState. Both routes add
 * geometry through AddClipGeometry, which replays recorded outlines when a matrix must be applied
 * or the path classes differ. When ApplySvgClipPath or ApplySvgMask answers true it has saved the
 * canvas state, and the caller has to restore it after drawing.
 */
#include "pressbench/svg/svg_clip_mask.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_transform.h"
#include "pressbench/svg/svg_use.h"
#include "pressbench/svg/svg_values.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

// Set while ApplySvgClipPath collects a clip whose units are the bounding box, and read by
// AddClipGeometry, which then leaves out the transforms. It is per thread, so renderings on
// different threads do not disturb each other.
thread_local bool ClipUnitsBoundingBox = false;

namespace {

// The mask's own children are depth 0, so eight groups may be nested inside one another; a ninth
// makes the mask unusable.
constexpr int MaxMaskDepth = 8;
// Counts shapes whose fill could be classified, including those that paint nothing.
constexpr int MaxMaskShapes = 64;
constexpr std::size_t MaxMaskRegions = 512;
// A shape with more subpaths is not refused at once but treated as one complex region.
constexpr std::size_t MaxSubpaths = 64;
constexpr int MaxShapePoints = 8000;
// Later points still enter the area and turning sums; they are merely missing from the crossing
// test.
constexpr std::size_t MaxStoredVertices = 512;
constexpr double MaxMaskCoordinate = 10000000;
// Tighter than the general limit and applied to control points after the transform.
constexpr double MaxBezierCoordinate = 20000;
constexpr float MaxMaskRect = 10000000;

// Touching edges do not count: boxes spanning 0 to 10 and 10 to 20 fail at 10 < 10, so
// neighbouring mask shapes may share a border.
bool StrictlyOverlap(const TRectF& A, const TRectF& B)
{
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TRectF Union(const TRectF& A, const TRectF& B)
{
    return TRectF{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::max(A.Bottom, B.Bottom)};
}

// The element's own transform, when it has one that is not the identity.
const THtMatrixData* OwnTransform(TSVGBaseElement* E)
{
    // The pointer leads into E itself and is valid as long as E. Null tells callers to skip the
    // multiplication.
    TBaseElementStyle* S = E->BaseStyle();
    return S && S->HasTransform() && E->M.Flags != mfIdentity ? &E->M : nullptr;
}

bool IsRecordedKind(THtPathRecKind Kind)
{
    return Kind == prMoveTo || Kind == prLineTo || Kind == prCurveTo || Kind == prArc || Kind == prStartFigure
           || Kind == prCloseFigure || Kind == prEllipse;
}

bool AllRecordsRecordable(const THtCustomPath& Path)
{
    for (int I = 0; I < Path.Count(); ++I)
        if (!IsRecordedKind(Path.GetRec(I).Kind))
            return false;
    return true;
}

// The recorded outline of a shape: a path's own when it is recorded, else a
// recorded copy made here (Holder keeps it alive); nil for other classes.
const THtCustomPath* RecordedOutline(TSVGBaseElement* E, std::unique_ptr<THtPath>& Holder)
{
    // A path element may already hold its geometry for the canvas in use, so it is asked first;
    // rect and ellipse outlines are recorded anew on each call.
    if (auto* P = dynamic_cast<TSVGPathElement*>(E)) {
        // BasePath is built on demand and must exist before its class is examined.
        P->EnsurePath();
        if (auto* Own = dynamic_cast<const THtCustomPath*>(P->BasePath.get()))
            return Own;
        // The path was built for another canvas class: record it anew.
        std::unique_ptr<THtPath> Kept = std::move(P->BasePath);
        // The element's path class is switched for one build and then put back with the original
        // path, so normal drawing continues with the geometry it had. The recorded copy moves to
        // Holder, which the caller must keep while using the result.
        const THtPathClass KeptClass = P->PathClass;
        P->PathClass = HtClassOf<THtPath, THtCustomPath>();
        P->BuildPath();
        Holder = std::move(P->BasePath);
        P->BasePath = std::move(Kept);
        P->PathClass = KeptClass;
        return dynamic_cast<const THtCustomPath*>(Holder.get());
    }
    if (dynamic_cast<TSVGRectElement*>(E) || dynamic_cast<TSVGEllipseElement*>(E)) {
        Holder = std::make_unique<THtCustomPath>();
        E->AddToPath(*Holder);
        return static_cast<const THtCustomPath*>(Holder.get());
    }
    return nullptr;
}

// Points of an arc of the record's ellipse, both ends included.
void ArcPoints(const THtPathRec& R, double Start, double Sweep, int Steps, std::vector<TPointF>& Out)
{
    // The record holds a box, not a centre: Points[0] is its left top corner, Points[1] its width
    // and height.
    const float X = R.Points[0].X, Y = R.Points[0].Y, W = R.Points[1].X, H = R.Points[1].Y;
    // Steps intervals give Steps + 1 points. A 10 x 10 box at the origin with Start 0, Sweep 90
    // and Steps 2 gives (10, 5), about (8.54, 8.54), and (5, 10).
    for (int S = 0; S <= Steps; ++S) {
        const double A = qDegreesToRadians(Start + Sweep * S / Steps);
        Out.push_back(TPointF{float(X + W / 2 + W / 2 * std::cos(A)), float(Y + H / 2 + H / 2 * std::sin(A))});
    }
}

// Flattens one outline and sums up each subpath while its points arrive. An instance serves a
// single Run, because the counters and flags are not reset, and it refers to the caller's matrix
// instead of copying it.
class TMaskPathAnalyzer
{
public:
    explicit TMaskPathAnalyzer(const THtMatrixData& AMatrix) : Matrix(AMatrix) {}

    TSvgMaskAnalysis Run(const THtCustomPath& Outline);

private:
    struct TSubpath
    {
        bool HasPoints = false;
        TPointF First{};
        TPointF Prev{};
        TPointF FirstEdge{};
        TPointF PrevEdge{};
        bool HasFirstEdge = false;
        bool HasPrevEdge = false;
        TRectF Bounds{};
        // Twice the signed area of the triangles spanned from First; opposite loops cancel here
        // but add up in Absolute.
        double Signed = 0;
        double Absolute = 0;
        // Sum of the turning angles in radians: one full turn, 2 pi or -2 pi, for a simple closed
        // outline.
        double Winding = 0;
        // Left and Right note that some corner turned with a positive or a negative cross product;
        // both together mean the outline is not convex.
        bool Left = false;
        bool Right = false;
        bool VertexOverflow = false;
        std::vector<TPointF> Vertices;
    };

    void AddMapped(TPointF P) { AddPoint(Matrix.TransformPoint(P)); }
    void AddPoint(TPointF Q);
    void Turn(TPointF Edge);
    void CloseSubpath();
    bool EdgesCross(const TSubpath& S, double Tol) const;
    void AddCurves(const THtPathRec& R);

    const THtMatrixData& Matrix;
    TSubpath Cur;
    // The last point added, already transformed. It outlives CloseSubpath, since a following curve
    // takes its start from here.
    TPointF Current{};
    bool HasCurrent = false;
    bool Overflow = false;
    bool TooMany = false;
    bool AnyPoint = false;
    int Points = 0;
    TRectF Bounds{};
    std::vector<TSvgMaskRegion> Subpaths;
};

void TMaskPathAnalyzer::AddPoint(TPointF Q)
{
    // The flag does not stop this call; the loops in Run and AddCurves end on it, and Run then
    // reports failure.
    if (std::fabs(Q.X) > MaxMaskCoordinate || std::fabs(Q.Y) > MaxMaskCoordinate || !std::isfinite(Q.X)
        || !std::isfinite(Q.Y))
        Overflow = true;
    Bounds = AnyPoint ? Union(Bounds, TRectF{Q.X, Q.Y, Q.X, Q.Y}) : TRectF{Q.X, Q.Y, Q.X, Q.Y};
    AnyPoint = true;
    if (++Points > MaxShapePoints)
        Overflow = true;
    // The first point merely opens the subpath: there is no edge yet to measure.
    if (!Cur.HasPoints) {
        Cur.HasPoints = true;
        Cur.First = Cur.Prev = Q;
        Cur.Bounds = TRectF{Q.X, Q.Y, Q.X, Q.Y};
        Cur.Vertices.push_back(Q);
        Current = Q;
        HasCurrent = true;
        return;
    }
    Cur.Bounds = Union(Cur.Bounds, TRectF{Q.X, Q.Y, Q.X, Q.Y});
    if (Cur.Vertices.size() < MaxStoredVertices)
        Cur.Vertices.push_back(Q);
    else
        Cur.VertexOverflow = true;
    const TPointF F = Cur.First, P = Cur.Prev;
    // Cross product of the vectors from First to the previous and to the new point. For (0,0),
    // (10,0), (10,10) the second point adds 0 and the third 100, twice the triangle's area of 50.
    const double A = double(P.X - F.X) * (Q.Y - F.Y) - double(Q.X - F.X) * (P.Y - F.Y);
    Cur.Signed += A;
    Cur.Absolute += std::fabs(A);
    Turn(TPointF{Q.X - P.X, Q.Y - P.Y});
    Cur.Prev = Current = Q;
}

void TMaskPathAnalyzer::Turn(TPointF Edge)
{
    // A repeated point has no direction. Skipping it keeps PrevEdge, so the next real edge is
    // compared with the last real one.
    if (std::fabs(Edge.X) <= 1e-9 && std::fabs(Edge.Y) <= 1e-9)
        return;
    if (Cur.HasPrevEdge) {
        const double Cross = double(Cur.PrevEdge.X) * Edge.Y - double(Cur.PrevEdge.Y) * Edge.X;
        const double Dot = double(Cur.PrevEdge.X) * Edge.X + double(Cur.PrevEdge.Y) * Edge.Y;
        // atan2 gives the signed angle between the two edges. The four corners of a square add
        // pi/2 each and reach 2 pi.
        Cur.Winding += std::atan2(Cross, Dot);
        // Scaled by both edge lengths, the limit bounds the sine of the angle, so rounding noise
        // on a straight run is not taken for a corner at any drawing size.
        const double Limit = 1e-7 * std::hypot(Cur.PrevEdge.X, Cur.PrevEdge.Y) * std::hypot(Edge.X, Edge.Y);
        if (Cross > Limit)
            Cur.Left = true;
        else if (Cross < -Limit)
            Cur.Right = true;
    }
    // Remembered so that CloseSubpath can add the last turn, from the closing edge back into this
    // one.
    if (!Cur.HasFirstEdge) {
        Cur.FirstEdge = Edge;
        Cur.HasFirstEdge = true;
    }
    Cur.PrevEdge = Edge;
    Cur.HasPrevEdge = true;
}

bool TMaskPathAnalyzer::EdgesCross(const TSubpath& S, double Tol) const
{
    std::vector<TPointF> V;
    // Neighbouring points closer than Tol are merged, and so are end points that repeat the start;
    // otherwise tiny edges would appear to touch others.
    for (const TPointF& P : S.Vertices)
        if (V.empty() || std::fabs(P.X - V.back().X) > Tol || std::fabs(P.Y - V.back().Y) > Tol)
            V.push_back(P);
    while (V.size() > 1 && std::fabs(V.back().X - V.front().X) <= Tol && std::fabs(V.back().Y - V.front().Y) <= Tol)
        V.pop_back();
    const std::size_t N = V.size();
    // Fewer than three distinct points have no two edges that are not neighbours.
    if (N < 3)
        return false;
    // Positive and negative results tell the two sides of line AB apart; the size is the distance
    // from the line times the length of AB.
    auto Side = [](TPointF A, TPointF B, TPointF P) {
        return double(B.X - A.X) * (P.Y - A.Y) - double(B.Y - A.Y) * (P.X - A.X);
    };
    // Both ends of the other edge on one side of this edge's line, clearly.
    auto Separates = [&](TPointF A, TPointF B, TPointF C, TPointF D) {
        const double Margin = Tol * std::hypot(B.X - A.X, B.Y - A.Y);
        const double S1 = Side(A, B, C), S2 = Side(A, B, D);
        return (S1 > Margin && S2 > Margin) || (S1 < -Margin && S2 < -Margin);
    };
    for (std::size_t I = 0; I < N; ++I) {
        const TPointF A = V[I], B = V[(I + 1) % N];
        // Starting at I + 2 leaves out the next edge, which shares a corner with edge I. The same
        // holds for the first and last edge, skipped below. With at most 512 points this is about
        // 130,000 pairs.
        for (std::size_t J = I + 2; J < N; ++J) {
            if (I == 0 && J == N - 1)
                continue;
            const TPointF C = V[J], D = V[(J + 1) % N];
            // The box test is needed besides being cheap: two separate edges on one line are not
            // told apart by Separates.
            const bool BoxesMeet = std::min(A.X, B.X) <= std::max(C.X, D.X) && std::min(C.X, D.X) <= std::max(A.X, B.X)
                                   && std::min(A.Y, B.Y) <= std::max(C.Y, D.Y)
                                   && std::min(C.Y, D.Y) <= std::max(A.Y, B.Y);
            // Edges that merely touch within the margin count as crossing, so doubtful outlines
            // fall on the refusing side.
            if (BoxesMeet && !Separates(A, B, C, D) && !Separates(C, D, A, B))
                return true;
        }
    }
    return false;
}

void TMaskPathAnalyzer::CloseSubpath()
{
    // Empty subpaths are common, since Run closes before each move and again at the end; they add
    // no region.
    if (!Cur.HasPoints) {
        Cur = TSubpath();
        return;
    }
    // The closing edge, then the turn from it into the first edge.
    Turn(TPointF{Cur.First.X - Cur.Prev.X, Cur.First.Y - Cur.Prev.Y});
    // If the outline already ended on its start, the closing edge has no length and Turn ignored
    // it, so this still adds exactly the last corner.
    if (Cur.HasFirstEdge)
        Turn(Cur.FirstEdge);
    if (Subpaths.size() >= MaxSubpaths) {
        TooMany = true;
    } else {
        const double W = double(Cur.Bounds.Right) - Cur.Bounds.Left, H = double(Cur.Bounds.Bottom) - Cur.Bounds.Top;
        // The area threshold grows with the squared diagonal: a 10 x 10 square has T of about
        // 0.00002 against an area sum of 200.
        const double T = (W * W + H * H + 1e-9) * 1e-7;
        TSvgSubpathOrientation O = soDegenerate;
        // Subpaths below it enclose practically nothing, such as a line drawn forth and back, and
        // stay degenerate.
        if (Cur.Absolute > T) {
            O = Cur.Signed > 0 ? soPositive : soNegative;
            // A simple outline turns once, in the direction of its area. A five-pointed star drawn
            // in one stroke turns twice, 4 pi, and so becomes complex.
            const double Expected = O == soPositive ? 2 * std::numbers::pi : -2 * std::numbers::pi;
            const double Tol = 1e-7 * std::hypot(W, H);
            // A figure of eight is caught by a signed area near zero, multiple loops by the
            // turning sum. An outline with both kinds of corner may still be simple, so the costly
            // crossing test runs for it alone; with vertices missing it is taken as complex.
            if (std::fabs(Cur.Signed) <= T || std::fabs(Cur.Winding - Expected) >= 0.5
                || (Cur.Left && Cur.Right && !Overflow && (Cur.VertexOverflow || EdgesCross(Cur, Tol))))
                O = soComplex;
        }
        Subpaths.push_back(TSvgMaskRegion{Cur.Bounds, O});
    }
    Cur = TSubpath();
}

void TMaskPathAnalyzer::AddCurves(const THtPathRec& R)
{
    std::size_t P = 0;
    if (R.Points.size() % 3 == 1)  // an arc made into curves leads with its start
        AddMapped(R.Points[P++]);
    // Each group of three is two control points and an end point; the start is the point added
    // last.
    for (; P + 2 < R.Points.size() && !Overflow; P += 3) {
        TPointF C[3];
        for (int K = 0; K < 3; ++K) {
            C[K] = Matrix.TransformPoint(R.Points[P + std::size_t(K)]);
            if (std::fabs(C[K].X) > MaxBezierCoordinate || std::fabs(C[K].Y) > MaxBezierCoordinate)
                Overflow = true;
        }
        if (Overflow)
            return;
        // Without a start point no curve can be evaluated, so the three points are joined by
        // straight lines.
        if (!HasCurrent) {
            for (const TPointF& Q : C)
                AddPoint(Q);
            continue;
        }
        const TPointF S = Current;
        // Eight chords per curve, by the cubic Bernstein weights: at K = 4 they are 1/8, 3/8, 3/8
        // and 1/8. Start and control points are transformed already, hence AddPoint and not
        // AddMapped.
        for (int K = 1; K <= 8; ++K) {
            const double T = K / 8.0, U = 1 - T;
            const double A = U * U * U, B = 3 * U * U * T, Cc = 3 * U * T * T, D = T * T * T;
            AddPoint(TPointF{float(A * S.X + B * C[0].X + Cc * C[1].X + D * C[2].X),
                             float(A * S.Y + B * C[0].Y + Cc * C[1].Y + D * C[2].Y)});
        }
    }
    // Points left over after the last full group are taken as plain line ends.
    for (; P < R.Points.size() && !Overflow; ++P)
        AddMapped(R.Points[P]);
}

TSvgMaskAnalysis TMaskPathAnalyzer::Run(const THtCustomPath& Outline)
{
    for (int I = 0; I < Outline.Count() && !Overflow; ++I) {
        const THtPathRec& R = Outline.GetRec(I);
        switch (R.Kind) {
        case prMoveTo:
            CloseSubpath();
            AddMapped(R.Point);
            break;
        case prLineTo: AddMapped(R.Point); break;
        case prCurveTo: AddCurves(R); break;
        case prArc:
            if (R.Points.size() >= 3) {
                const double Sweep = R.Points[2].Y;
                // One chord per 5 degrees and at least two: a sweep of 90 gives 18, a sweep of 7
                // gives 2. The arc continues the current subpath.
                const int Steps = std::max(2, int(std::ceil(std::fabs(Sweep) / 5)));
                std::vector<TPointF> Pts;
                ArcPoints(R, R.Points[2].X, Sweep, std::min(Steps, MaxShapePoints), Pts);
                for (const TPointF& Q : Pts)
                    AddMapped(Q);
            }
            break;
        case prEllipse:
            // An ellipse is a subpath of its own, so whatever precedes it is closed first and it
            // is closed right after its 72 chords.
            CloseSubpath();
            if (R.Points.size() >= 2) {
                std::vector<TPointF> Pts;
                ArcPoints(R, 0, 360, 72, Pts);
                for (const TPointF& Q : Pts)
                    AddMapped(Q);
            }
            CloseSubpath();
            break;
        case prStartFigure:
        case prCloseFigure: CloseSubpath(); break;
        default:
            for (const TPointF& Q : R.Points)
                AddMapped(Q);
            break;
        }
    }
    // The last figure counts as closed even without a closing record, because filling closes it
    // too.
    CloseSubpath();
    TSvgMaskAnalysis Result;
    if (!AnyPoint)
        return Result;
    // Tested before the bounds are used, since analysis stopped partway and they may cover part of
    // the outline.
    if (Overflow) {
        Result.Outcome = moFail;
        return Result;
    }
    Result.Outcome = moAccepted;
    Result.Bounds = Bounds;
    // Beyond the subpath limit the stored list is incomplete. One complex region over the full
    // bounds stands in, which AddMaskShape refuses on overlap or with the even-odd rule.
    if (TooMany) {
        Result.Disjoint = false;
        Result.Subpaths = {TSvgMaskRegion{Bounds, soComplex}};
        return Result;
    }
    Result.Subpaths = std::move(Subpaths);
    // Disjoint compares boxes, not outlines, so it may be false for shapes that do not really
    // meet. Degenerate subpaths fill nothing and are left out.
    for (std::size_t I = 0; I < Result.Subpaths.size(); ++I)
        for (std::size_t J = I + 1; J < Result.Subpaths.size(); ++J)
            if (Result.Subpaths[I].Orientation != soDegenerate && Result.Subpaths[J].Orientation != soDegenerate
                && StrictlyOverlap(Result.Subpaths[I].Bounds, Result.Subpaths[J].Bounds))
                Result.Disjoint = false;
    return Result;
}

// The value of Property on the first element going up from E (through Stop
// when given) that has one, at most 1000 elements.
QString FirstDeclared(const THtNode* E, const THtNode* Stop, const QString& Property)
{
    int Steps = 0;
    for (const THtNode* N = E; N && Steps < 1000; N = N->Parent(), ++Steps) {
        // Stop is compared after the read, so its own value still counts; passing the element
        // itself as Stop reads that element alone.
        const QString V = SvgStyleAttributeValue(N, Property);
        if (!V.isEmpty())
            return V;
        if (N == Stop)
            break;
    }
    return QString();
}

bool IsPercentText(const QString& Text)
{
    return Text.trimmed().endsWith(u'%');
}

// The mask rectangle of E; false when the mask does not apply.
bool MaskRectangle(TSVGBaseElement* E, TElement* Mask, bool& HasRect, TRectF& Rect)
{
    const QString X = Mask->GetAttribute(u"x"), Y = Mask->GetAttribute(u"y");
    const QString W = Mask->GetAttribute(u"width"), H = Mask->GetAttribute(u"height");
    // A mask with none of the four attributes is not limited to a rectangle. With one of them
    // present, the missing ones take defaults of -10% and 120%.
    HasRect = !(X.trimmed().isEmpty() && Y.trimmed().isEmpty() && W.trimmed().isEmpty() && H.trimmed().isEmpty());
    if (!HasRect)
        return true;
    float RX = 0, RY = 0, RW = 0, RH = 0;
    if (Mask->GetAttribute(u"maskUnits") != u"userSpaceOnUse") {
        // Bounding-box units need OuterRect, which is relied on here for rect, ellipse and path
        // elements; others refuse the mask.
        const bool Shape = dynamic_cast<TSVGRectElement*>(E) || dynamic_cast<TSVGEllipseElement*>(E)
                           || dynamic_cast<TSVGPathElement*>(E);
        if (!Shape)
            return false;
        if (!ReadMaskLength(X, true, 1, -0.1f, RX) || !ReadMaskLength(Y, true, 1, -0.1f, RY)
            || !ReadMaskLength(W, true, 1, 1.2f, RW) || !ReadMaskLength(H, true, 1, 1.2f, RH))
            return false;
        const TRectF& B = E->OuterRect;
        const float BW = B.Right - B.Left, BH = B.Bottom - B.Top;
        // A box from 100 to 200 with the defaults -0.1 and 1.2 spans 90 to 210. Negative widths
        // and heights shrink to an empty rectangle.
        Rect = TRectF{B.Left + RX * BW, B.Top + RY * BH, B.Left + (RX + std::max(RW, 0.0f)) * BW,
                      B.Top + (RY + std::max(RH, 0.0f)) * BH};
        return true;
    }
    // -1 marks an unknown viewport side; ReadMaskLength then fails for values that depend on it.
    // With a width of 500, a missing x becomes -50 and a missing width 600.
    float VW = -1, VH = -1;
    SvgViewportSize(E, VW, VH);
    if (!ReadMaskLength(X, false, VW, -0.1f, RX) || !ReadMaskLength(Y, false, VH, -0.1f, RY)
        || !ReadMaskLength(W, false, VW, 1.2f, RW) || !ReadMaskLength(H, false, VH, 1.2f, RH))
        return false;
    Rect = TRectF{RX, RY, RX + std::max(RW, 0.0f), RY + std::max(RH, 0.0f)};
    return true;
}

bool WithinMaskLimits(const TRectF& R)
{
    // Written as a negated comparison so that NaN is refused as well.
    for (float V : {R.Left, R.Top, R.Right, R.Bottom})
        if (!(std::fabs(V) <= MaxMaskRect))
            return false;
    return true;
}

bool IsShapeClass(const TElement* E)
{
    return dynamic_cast<const TSVGRectElement*>(E) || dynamic_cast<const TSVGEllipseElement*>(E)
           || dynamic_cast<const TSVGPathElement*>(E);
}

float OwnOpacity(TElement* E)
{
    return E->BaseStyle() ? E->BaseStyle()->Opacity() : 1;
}

// Handles a use element inside a mask whose target is a single shape; false makes the whole mask
// unusable. The use stands in as parent of the target for inherited fill and fill rule.
bool MaskUseChild(TSVGUseElement* Use, THtPath& Path, const THtMatrixData& Matrix, TSvgMaskState& State)
{
    ResolveUseTarget(Use);
    auto* Target = dynamic_cast<TSVGBaseElement*>(UseTarget(Use));
    if (!Target || !IsShapeClass(Target) || !Target->SvgStyle() || !Target->ClipPathId.isEmpty()
        || !Target->MaskId.isEmpty() || OwnOpacity(Target) < 1 || HasVisibleStrokeStyle(*Use->SvgStyle()))
        return false;
    // A hidden target paints nothing, which is no obstacle: the mask goes on without it.
    if (Target->BaseStyle()->Display() == dsNone || SvgVisibilityAttrHidden(Target))
        return true;
    const QString UX = Use->GetAttribute(u"x"), UY = Use->GetAttribute(u"y");
    if (IsPercentText(UX) || IsPercentText(UY) || SvgStrokeIsUrl(Use, nullptr) || SvgFillIsCurrentColor(Use, nullptr)
        || SvgStrokeIsUrl(Target, Target) || SvgFillIsCurrentColor(Target, Target))
        return false;
    // Matrices are combined from the outside in: container, the use's own transform, then its x
    // and y shift. AddMaskShape adds the target's own transform last, so it must not be included
    // here.
    THtMatrixData M = Matrix;
    if (const THtMatrixData* Own = OwnTransform(Use))
        M.Multiply(*Own);
    if (!UX.trimmed().isEmpty() || !UY.trimmed().isEmpty()) {
        THtMatrixData Shift;
        Shift.Translate(SvgPlainNumber(UX), SvgPlainNumber(UY));
        M.Multiply(Shift);
    }
    // The target's fill counts when it is set there, else the use's style supplies it.
    TSVGElementStyle* FillStyle = Target->SvgStyle()->PropertySet[cspFill] ? Target->SvgStyle() : Use->SvgStyle();
    return AddMaskShape(Target, FillStyle, Use->SvgStyle(), State, M, Path);
}

}  // namespace

void ResolveSvgClipPath(TSVGBaseElement* E)
{
    // A target found once is kept in the element. An unsuccessful search leaves the pointer null,
    // so it is repeated on the next call.
    if (E->ClipPathElement || E->ClipPathId.isEmpty() || !dynamic_cast<TSVGElement*>(E->Container))
        return;
    E->ClipPathElement =
        dynamic_cast<TSVGBaseElement*>(FindSvgElementForRef(E, QStringLiteral("clippath"), E->ClipPathId));
}

// False means there is no clip element and the canvas is unchanged; true obliges the caller to
// restore the saved state.
bool ApplySvgClipPath(TSVGBaseElement* E, THtCanvas& Canvas)
{
    ResolveSvgClipPath(E);
    TSVGBaseElement* Clip = E->ClipPathElement;
    if (!Clip)
        return false;
    Canvas.SaveState();
    // The path is made by the canvas's own path class, as IntersectClip receives it directly.
    std::unique_ptr<THtPath> Path = Canvas.ClassType()->PathClass()->Create();
    // The guard clears the flag on each way out, exceptions included; left set, it would make
    // later masks lose their transforms.
    struct TUnitsGuard
    {
        ~TUnitsGuard() { ClipUnitsBoundingBox = false; }
    } Guard;
    ClipUnitsBoundingBox = ClipPathUsesBoundingBox(Clip);
    const THtMatrixData* Matrix = OwnTransform(Clip);
    // Direct children are added, text elements excepted, and the clip element's own transform is
    // passed along for each.
    for (THtNode* N = Clip->Count() > 0 ? Clip->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* Child = dynamic_cast<TSVGBaseElement*>(N); Child && !dynamic_cast<TSVGTextElement*>(Child))
            AddClipGeometry(Child, *Path, Matrix);
    Canvas.IntersectClip(*Path);
    return true;
}

void AddClipGeometry(TSVGBaseElement* Child, THtPath& Path, const THtMatrixData* Matrix)
{
    const THtMatrixData* Own = OwnTransform(Child);
    // Geometry that needs no transform is added as it stands.
    if (ClipUnitsBoundingBox || (!Own && !Matrix)) {
        // A path built for another canvas class cannot join Path directly:
        // its records are replayed instead.
        auto* PathChild = dynamic_cast<TSVGPathElement*>(Child);
        if (PathChild)
            PathChild->EnsurePath();
        const THtPath* Base = PathChild ? PathChild->BasePath.get() : nullptr;
        // typeid compares the exact classes, so a derived path class also takes the replay route,
        // here with an identity matrix.
        if (Base && typeid(*Base) != typeid(Path)) {
            std::unique_ptr<THtPath> Holder;
            if (const THtCustomPath* Outline = RecordedOutline(Child, Holder))
                TransformRecordedPath(Path, *Outline, THtMatrixData());
            return;
        }
        Child->AddToPath(Path);
        return;
    }
    // The outer matrix comes first and the child's own is multiplied onto it, the same order
    // AddMaskShape uses for its analysis.
    THtMatrixData M = Matrix ? *Matrix : THtMatrixData();
    if (Own)
        M.Multiply(*Own);
    std::unique_ptr<THtPath> Holder;
    const THtCustomPath* Outline = RecordedOutline(Child, Holder);
    // The matrix is applied to the recorded points, so the target path needs no transform of its
    // own.
    if (Outline && AllRecordsRecordable(*Outline))
        TransformRecordedPath(Path, *Outline, M);
    else
        Child->AddToPath(Path);
}

void TransformRecordedPath(THtPath& Target, const THtCustomPath& Source, const THtMatrixData& Matrix)
{
    // The flags tell whether a curve joins the figure with a line or starts with a move, and
    // whether there is anything for a close record to close.
    bool FigureOpen = false;
    bool AddedSinceBreak = false;
    auto AddBeziers = [&](TPointFArray& Pts) {
        // Four points are the least: a start and one group of three. The points arrive
        // untransformed and are changed in place.
        if (Pts.size() < 4)
            return;
        for (TPointF& P : Pts)
            P = Matrix.TransformPoint(P);
        if (FigureOpen)
            Target.LineTo(Pts[0].X, Pts[0].Y);
        else
            Target.MoveTo(Pts[0].X, Pts[0].Y);
        Target.AddBeziers(std::span<const TPointF>(Pts.data() + 1, Pts.size() - 1));
        FigureOpen = AddedSinceBreak = true;
    };
    for (int I = 0; I < Source.Count(); ++I) {
        const THtPathRec& R = Source.GetRec(I);
        switch (R.Kind) {
        case prMoveTo: {
            const TPointF P = Matrix.TransformPoint(R.Point);
            Target.MoveTo(P.X, P.Y);
            FigureOpen = AddedSinceBreak = true;
            break;
        }
        case prLineTo: {
            const TPointF P = Matrix.TransformPoint(R.Point);
            Target.LineTo(P.X, P.Y);
            FigureOpen = AddedSinceBreak = true;
            break;
        }
        case prCurveTo:
            if (R.Points.size() >= 3) {
                TPointFArray Pts;
                // The array includes the lead point where there is one, so Pts[0] is the arc's
                // start and the real curves begin at index First.
                for (const TPointF& P : R.Points)
                    Pts.push_back(Matrix.TransformPoint(P));
                // Curves made from an arc lead with the arc's start point.
                const std::size_t First = Pts.size() % 3 == 1 ? 1 : 0;
                if (First && FigureOpen)
                    Target.LineTo(Pts[0].X, Pts[0].Y);
                else if (First)
                    Target.MoveTo(Pts[0].X, Pts[0].Y);
                Target.AddBeziers(std::span<const TPointF>(Pts.data() + First, Pts.size() - First));
                FigureOpen = AddedSinceBreak = true;
            }
            break;
        case prArc:
        case prEllipse: {
            // An arc needs its box and angles, an ellipse just the box; shorter records are
            // ignored.
            const std::size_t Need = R.Kind == prArc ? 3 : 2;
            if (R.Points.size() < Need)
                break;
            const float W = R.Points[1].X, H = R.Points[1].Y;
            const double Start = R.Kind == prArc ? qDegreesToRadians(double(R.Points[2].X)) : 0;
            const double Sweep = R.Kind == prArc ? qDegreesToRadians(double(R.Points[2].Y)) : 2 * std::numbers::pi;
            TPointFArray Pts;
            // A rotated or skewed box is no longer a box, so the arc becomes Bezier curves first
            // and these are transformed. A box at (10, 20) of 40 x 30 gives centre (30, 35) and
            // radii 20 and 15.
            THtPath::ArctoBezier(R.Points[0].X + W / 2, R.Points[0].Y + H / 2, W / 2, H / 2, Start, Sweep, Pts);
            AddBeziers(Pts);
            // An ellipse ends its own figure, so the next record starts a new one.
            if (R.Kind == prEllipse && AddedSinceBreak) {
                Target.CloseFigure();
                FigureOpen = AddedSinceBreak = false;
            }
            break;
        }
        case prStartFigure:
            Target.StartFigure();
            FigureOpen = AddedSinceBreak = false;
            break;
        case prCloseFigure:
            if (AddedSinceBreak)
                Target.CloseFigure();
            FigureOpen = AddedSinceBreak = false;
            break;
        default: break;
        }
    }
}

// Tells whether CSS masking is requested, in which case ApplySvgMask stands back. The raw style
// text is read besides the parsed property, so that longhands and prefixed names count too.
bool HasCssMask(TSVGBaseElement* E)
{
    if (E->BaseStyle() && E->BaseStyle()->PropertySet[cspMaskImage])
        return true;
    const QString Style = StripCssComments(E->GetAttribute(u"style").toLower());
    for (const QString& Declaration : Style.split(u';')) {
        const QString Name = Declaration.section(u':', 0, 0).trimmed();
        // "mask-size:10px" counts, while "mask-type:alpha" does not: that property belongs to the
        // mask element and says how its content is read.
        if ((Name.startsWith(u"mask") && Name != u"mask-type") || Name.startsWith(u"-webkit-mask"))
            return true;
    }
    return false;
}

// All checks run before the canvas is touched, so false leaves it as it was. True means the mask
// is now in force as a clip and the state was saved.
bool ApplySvgMask(TSVGBaseElement* E, THtCanvas& Canvas)
{
    if (E->MaskId.isEmpty() || !dynamic_cast<TSVGElement*>(E->Container) || HasCssMask(E))
        return false;
    auto* Mask = dynamic_cast<TSVGDefsElement*>(FindSvgElementForRef(E, QString(), E->MaskId));
    if (!Mask || Mask->Tag() != u"mask"
        || Mask->GetAttribute(u"maskContentUnits").trimmed().compare(u"objectBoundingBox", Qt::CaseInsensitive) == 0
        || IsSvgMaskHidden(Mask) || !IsPlainStyleText(StripCssComments(Mask->GetAttribute(u"style").toLower())))
        return false;
    TSvgMaskState State;
    // In alpha mode opacity decides and colour is ignored; otherwise white shows and black hides.
    State.AlphaMode = SvgStyleAttributeValue(Mask, QStringLiteral("mask-type")) == u"alpha";
    std::unique_ptr<THtPath> Path = Canvas.ClassType()->PathClass()->Create();
    // Without a region there is no visible area to clip to, and the mask is reported as not
    // applied. A path filled partway before a failure is simply dropped.
    if (!CollectMaskContent(Mask, *Path, THtMatrixData(), 0, State) || State.Regions.empty())
        return false;
    bool HasRect = false;
    TRectF Rect{};
    if (!MaskRectangle(E, Mask, HasRect, Rect) || (HasRect && !WithinMaskLimits(Rect)))
        return false;
    Canvas.SaveState();
    // The two clips intersect, so content outside the mask rectangle does not show.
    if (HasRect)
        Canvas.IntersectClip(Rect);
    Canvas.IntersectClip(*Path);
    return true;
}

// Walks the mask's content in document order, which matters because black after white is judged
// differently from black before it. False means some part cannot be expressed as a clip.
bool CollectMaskContent(TElement* Container, THtPath& Path, const THtMatrixData& Matrix, int Depth,
                        TSvgMaskState& State)
{
    if (Depth > MaxMaskDepth)
        return false;
    for (THtNode* N = Container->Count() > 0 ? Container->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        auto* Element = dynamic_cast<TElement*>(N);
        if (!Element || Element->IsText())
            continue;
        auto* Child = dynamic_cast<TSVGBaseElement*>(Element);
        if (IsConditionalSvgElement(Element) || !Child || !Child->SvgStyle())
            return false;
        // These paint nothing by themselves and are passed over. The negated opacity test puts NaN
        // with zero.
        if (dynamic_cast<TSVGDefsElement*>(Child) || dynamic_cast<TSVGClipPathElement*>(Child)
            || Child->BaseStyle()->Display() == dsNone || !(OwnOpacity(Child) > 0))
            continue;
        const bool Shape = IsShapeClass(Child);
        // A hidden shape is finished with, but a hidden group may hold children that are made
        // visible again, so it is refused rather than skipped.
        if (SvgHiddenByVisibility(Child) || SvgVisibilityAttrHidden(Child)) {
            if (Shape)
                continue;
            return false;
        }
        const bool Group = Child->Tag() == u"g" || Child->Tag() == u"a";
        auto* Use = dynamic_cast<TSVGUseElement*>(Child);
        // Nested clips, masks, filters and partial opacity would need real compositing, which one
        // clip path cannot give.
        if (!Child->ClipPathId.isEmpty() || !Child->MaskId.isEmpty() || !Child->FilterId.isEmpty()
            || OwnOpacity(Child) < 1 || ((Group || Use) && !IsSimpleSvgShape(Child)))
            return false;
        if (Group) {
            // Each group works on a copy, so its transform does not reach its siblings.
            THtMatrixData M = Matrix;
            if (const THtMatrixData* Own = OwnTransform(Child))
                M.Multiply(*Own);
            if (!CollectMaskContent(Child, Path, M, Depth + 1, State))
                return false;
        } else if (Shape) {
            if (SvgStrokeIsUrl(Child, nullptr) || SvgFillIsCurrentColor(Child, nullptr)
                || !AddMaskShape(Child, Child->SvgStyle(), nullptr, State, Matrix, Path))
                return false;
        } else if (Use) {
            if (!MaskUseChild(Use, Path, Matrix, State))
                return false;
        } else {
            // Any other element that would be painted, such as text, makes the mask unusable.
            return false;
        }
    }
    return true;
}

// Judges one shape and, if it is plain white, adds it to Path and State. True also covers shapes
// without effect; false refuses the whole mask.
bool AddMaskShape(TSVGBaseElement* Shape, TSVGElementStyle* FillStyle, TSVGElementStyle* RuleStyle,
                  TSvgMaskState& State, const THtMatrixData& Matrix, THtPath& Path)
{
    TSVGElementStyle* Own = Shape->SvgStyle();
    if (State.ShapeCount >= MaxMaskShapes || HasVisibleStrokeStyle(*FillStyle) || HasVisibleStrokeStyle(*Own))
        return false;
    // -1 cannot be expressed, 0 paints nothing, 1 shows and 2 hides.
    const int Class = SvgFillClass(*FillStyle, State.AlphaMode);
    if (Class < 0)
        return false;
    ++State.ShapeCount;
    // A mask starts out hidden everywhere, so black before the first white changes nothing and
    // needs no geometry checks.
    if (Class == 0 || (Class == 2 && !State.HasWhite))
        return true;
    if (!IsSimpleSvgShape(Shape))
        return false;
    if (dynamic_cast<TSVGRectElement*>(Shape)) {
        TMeasure W, H;
        Own->Width(W);
        Own->Height(H);
        if (Own->X.FMUnit == muPercent || Own->Y.FMUnit == muPercent || W.FMUnit == muPercent || H.FMUnit == muPercent)
            return false;
    }
    if (Shape->Tag() == u"ellipse") {
        auto Usable = [&](const char* Name) {
            const QString V = SvgStyleAttributeValue(Shape, QString::fromLatin1(Name));
            return !V.isEmpty() && (V[0] == u'.' || V[0].isDigit());
        };
        // An ellipse with rx but no usable ry, or the reverse, is refused; having both or neither
        // passes.
        if (Usable("rx") != Usable("ry"))
            return false;
    }
    // The shape's own rule wins; RuleStyle, given for a use, supplies the inherited one.
    THtFillRule Rule = Own->FillRule;
    if (RuleStyle && !Own->PropertySet[cspFillRule])
        Rule = RuleStyle->FillRule;
    const bool EvenOdd = Rule == frEvenOdd;
    std::unique_ptr<THtPath> Holder;
    const THtCustomPath* Outline = RecordedOutline(Shape, Holder);
    if (!Outline || !AllRecordsRecordable(*Outline))
        return false;
    // This matrix includes the shape's own transform for the analysis. AddClipGeometry below gets
    // the outer Matrix alone, because it multiplies the own transform itself.
    THtMatrixData M = Matrix;
    if (const THtMatrixData* ShapeMatrix = OwnTransform(Shape))
        M.Multiply(*ShapeMatrix);
    const TSvgMaskAnalysis A = AnalyzeMaskPath(*Outline, M);
    if (A.Outcome == moFail)
        return false;
    if (A.Outcome == moEmpty)
        return true;
    // Black over white would have to cut a hole, which adding to a path cannot do. It is accepted
    // when its box stays clear of the white bounds, where it hides nothing.
    if (Class == 2)
        return !StrictlyOverlap(A.Bounds, State.WhiteBounds);
    // For simple subpaths that do not overlap, the even-odd and nonzero rules fill the same area,
    // so these can share the common path; others cannot.
    if (EvenOdd) {
        const bool AnyComplex = std::any_of(A.Subpaths.begin(), A.Subpaths.end(),
                                            [](const TSvgMaskRegion& R) { return R.Orientation == soComplex; });
        if (AnyComplex || (A.Subpaths.size() > 1 && !A.Disjoint))
            return false;
    }
    if (State.Regions.size() + A.Subpaths.size() > MaxMaskRegions)
        return false;
    for (const TSvgMaskRegion& New : A.Subpaths) {
        if (New.Orientation == soDegenerate)
            continue;
        // In a merged path windings add up: two overlapping shapes of one direction give 1 + 1,
        // still inside, but opposite ones give 1 - 1 and open a hole. Complex regions have no
        // single direction, so an overlap with them is refused.
        for (const TSvgMaskRegion& Old : State.Regions)
            if (StrictlyOverlap(New.Bounds, Old.Bounds)
                && (New.Orientation != Old.Orientation || New.Orientation == soComplex))
                return false;
    }
    AddClipGeometry(Shape, Path, Matrix.Flags == mfIdentity ? nullptr : &Matrix);
    // Stored after the comparison, so subpaths of one shape are not checked against each other: a
    // hole in a ring is intended.
    for (const TSvgMaskRegion& New : A.Subpaths)
        if (New.Orientation != soDegenerate)
            State.Regions.push_back(New);
    State.WhiteBounds = State.HasWhite ? Union(State.WhiteBounds, A.Bounds) : A.Bounds;
    State.HasWhite = true;
    return true;
}

TSvgMaskAnalysis AnalyzeMaskPath(const THtCustomPath& Outline, const THtMatrixData& Matrix)
{
    return TMaskPathAnalyzer(Matrix).Run(Outline);
}

// The order of the tests matters: a fill reference is refused before the colour is read, and full
// transparency is settled before partial transparency is refused.
int SvgFillClass(const TSVGElementStyle& Style, bool AlphaMode)
{
    if (!Style.FillUrl.isEmpty())
        return -1;
    const quint32 Fill = Style.Fill;
    const float Opacity = Style.FillOpacity();
    if (SvgColorIsNone(Fill) || (Fill >> 24) == 0 || !(Opacity > 0))
        return 0;
    if ((Fill >> 24) < 0xFF || Opacity < 1)
        return -1;
    // Opaque grey 0xFF808080 gives 1 in alpha mode but -1 otherwise, since half brightness would
    // need half coverage.
    if (AlphaMode || (Fill & 0xFFFFFF) == 0xFFFFFF)
        return 1;
    return (Fill & 0xFFFFFF) == 0 ? 2 : -1;
}

bool HasVisibleStrokeStyle(const TSVGElementStyle& Style)
{
    return !SvgColorIsNone(Style.Stroke) && (Style.Stroke >> 24) > 0 && Style.FStrokeWidth > 0
           && Style.FStrokeOpacity > 0;
}

bool SvgStrokeIsUrl(const THtNode* E, const THtNode* Stop)
{
    return FirstDeclared(E, Stop, QStringLiteral("stroke")).startsWith(u"url(");
}

bool SvgFillIsCurrentColor(const THtNode* E, const THtNode* Stop)
{
    return FirstDeclared(E, Stop, QStringLiteral("fill")) == u"currentcolor";
}

bool SvgVisibilityAttrHidden(const THtNode* E)
{
    const QString Attr = E->GetAttribute(u"visibility").trimmed().toLower();
    // The attribute counts when the value resolved for the element is the same; a differing style
    // declaration makes the answer false.
    return (Attr == u"hidden" || Attr == u"collapse")
           && SvgStyleAttributeValue(E, QStringLiteral("visibility")) == Attr;
}

bool IsSvgMaskHidden(TElement* Mask)
{
    const QString Display = QStringLiteral("display");
    if (SvgStyleAttributeValue(Mask, Display) == u"none")
        return true;
    const THtNode* N = Mask;
    // Climbs from the mask through its ancestors, at most 1000 steps, so a loop through use
    // instances cannot run on.
    for (int Steps = 0; N && Steps < 1000; ++Steps) {
        const QString Visibility = SvgStyleAttributeValue(N, QStringLiteral("visibility"));
        if (IsConditionalSvgElement(N) || Visibility == u"hidden" || Visibility == u"collapse")
            return true;
        if (N != Mask) {
            auto* E = dynamic_cast<const TElement*>(N);
            const bool ComputedNone = E && E->BaseStyle() && E->BaseStyle()->Display() == dsNone;
            const bool ReadNone = SvgStyleAttributeValue(N, Display) == u"none";
            // Outside SVG a display of none found either way hides the mask. Among SVG ancestors a
            // g is exempt, and a definitions element counts by its declared value alone.
            if (!dynamic_cast<const TSVGBaseElement*>(N)) {
                if (ReadNone || ComputedNone)
                    return true;
            } else if (N->Tag() != u"g" && (ReadNone || (!dynamic_cast<const TSVGDefsElement*>(N) && ComputedNone))) {
                return true;
            }
        }
        auto* Use = dynamic_cast<const TSVGUseElement*>(N);
        // Content instantiated by a use continues at the element it is an instance of, not at its
        // tree parent.
        N = Use && Use->InstanceOf ? Use->InstanceOf : N->Parent();
    }
    return false;
}

// In box mode Value is a fraction of the bounding box. Otherwise it is in pixels, with Base as the
// length that percentages refer to; a negative Base means it is unknown.
bool ReadMaskLength(const QString& Text, bool BoxMode, float Base, float Default, float& Value)
{
    const QString T = Text.trimmed();
    if (T.isEmpty()) {
        if (BoxMode) {
            Value = Default;
            return true;
        }
        if (Base < 0)
            return false;
        Value = Base * Default;
        return true;
    }
    if (BoxMode)
        return SvgLengthToPx(T, true, Value);
    if (SvgLengthToPx(T, false, Value))
        return true;
    float Fraction = 0;
    // Tried after the plain length has failed: "25%" with a Base of 400 reads as 0.25 and gives
    // 100.
    if (Base >= 0 && SvgLengthToPx(T, true, Fraction)) {
        Value = Base * Fraction;
        return true;
    }
    return false;
}
