/*
 * Fills rectangles and triangles with colours blended between vertices. GradientFill checks the
 * whole mesh first, then maps the vertices to device space and limits the work to the visible box.
 * A canvas of that size collects the primitives in mesh order, a later one overwriting an earlier
 * one where they overlap. The finished image is painted on the DC in one step, so a call rejected
 * for its arguments draws nothing.
 */
#include "platform/gdi/gdi_blit.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"

#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr quint32 MaxMesh = quint32(1) << 20;

using TColour = std::array<double, 3>;  // red, green, blue in 0..255

// Scales 16-bit channels to bytes without rounding: 0xFF00 gives 255 and 0x8000 gives 128. 0xFFFF
// gives slightly under 256, which Opaque clamps. The vertex's alpha is not read.
TColour ColourOf(const TRIVERTEX& V)
{
    return {V.Red / 256.0, V.Green / 256.0, V.Blue / 256.0};
}

// Rounds to the nearest byte, so 127.5 becomes 128. With alpha at 255 the premultiplied and plain
// forms are equal, so the result can be stored directly in the canvas image.
QRgb Opaque(const TColour& C)
{
    auto Byte = [](double V) { return int(std::clamp(V, 0.0, 255.0) + 0.5); };
    return qRgb(Byte(C[0]), Byte(C[1]), Byte(C[2]));
}

TColour Mix(const TColour& A, const TColour& B, double T)
{
    return {A[0] + (B[0] - A[0]) * T, A[1] + (B[1] - A[1]) * T, A[2] + (B[2] - A[2]) * T};
}

// Rasterises gradient primitives into a transparent image covering Box
// (device pixels), then draws it through the DC's clip.
class TGradientCanvas
{
public:
    TGradientCanvas(const QRect& ABox) : Box(ABox), Image(ABox.size(), QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has uninitialised pixels; those no primitive covers must stay transparent.
        Image.fill(0);
    }

    // A rectangle between two vertices (logical) through the transform;
    // pixels take the colour at their top-left corner mapped back.
    void Rect(const TRIVERTEX& A, const TRIVERTEX& B, bool Vertical, const QTransform& T, const QTransform& Back)
    {
        const QRectF L = QRectF(QPointF(A.x, A.y), QPointF(B.x, B.y)).normalized();
        const QRect Area = gdi::AlignedRect(T.mapRect(L)).intersected(Box);
        // Taken from the vertices as given, not from the normalised L, so A's colour stays at A
        // when B lies to its left or above. With A.x = 100 and B.x = 0, Length is -100 and a pixel
        // at 75 gets (75 - 100) / -100 = 0.25.
        const double From = Vertical ? A.y : A.x, Length = Vertical ? B.y - A.y : B.x - A.x;
        if (Area.isEmpty() || Length == 0)
            return;
        const TColour CA = ColourOf(A), CB = ColourOf(B);
        // The map back is affine: step it along each row.
        const QPointF Step(Back.m11(), Back.m12());
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
            auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y - Box.top()));
            QPointF Q = Back.map(QPointF(Area.left(), Y));
            for (int X = Area.left(); X <= Area.right(); ++X, Q += Step) {
                // Under rotation or shear Area is only the bounding box, so each pixel is tested
                // in logical space. The right and bottom edges are excluded, which keeps
                // rectangles sharing an edge from both painting it.
                if (Q.x() < L.left() || Q.x() >= L.right() || Q.y() < L.top() || Q.y() >= L.bottom())
                    continue;
                const double At = ((Vertical ? Q.y() : Q.x()) - From) / Length;
                Row[X - Box.left()] = Opaque(Mix(CA, CB, std::clamp(At, 0.0, 1.0)));
            }
        }
    }

    // A triangle (device vertices) shaded between its corner colours.
    void Triangle(const std::array<QPointF, 3>& P, const std::array<TColour, 3>& C)
    {
        // Twice the signed area; the sign follows the winding. Zero means the corners are
        // collinear, and Edge could not divide by it.
        const double Area2 =
            (P[1].x() - P[0].x()) * (P[2].y() - P[0].y()) - (P[2].x() - P[0].x()) * (P[1].y() - P[0].y());
        const QRect Area = gdi::AlignedRect(QPolygonF({P[0], P[1], P[2]}).boundingRect()).intersected(Box);
        if (Area2 == 0 || Area.isEmpty())
            return;
        auto Edge = [&](int I, const QPointF& Q) {
            const QPointF& A = P[size_t((I + 1) % 3)];
            const QPointF& B = P[size_t((I + 2) % 3)];
            return ((B.x() - A.x()) * (Q.y() - A.y()) - (Q.x() - A.x()) * (B.y() - A.y())) / Area2;
        };
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y) {
            // The span of the row's centre line inside the triangle.
            const double Yc = Y + 0.5;
            double Low = 1e300, High = -1e300;
            for (size_t I = 0; I < 3; ++I) {
                const QPointF& A = P[I];
                const QPointF& B = P[(I + 1) % 3];
                if ((A.y() <= Yc && Yc <= B.y()) || (B.y() <= Yc && Yc <= A.y())) {
                    // A horizontal edge on the centre line has no single crossing and would divide
                    // by zero, so both its ends widen the span instead.
                    const double X = A.y() == B.y() ? std::min(A.x(), B.x())
                                                    : A.x() + (Yc - A.y()) * (B.x() - A.x()) / (B.y() - A.y());
                    const double X2 = A.y() == B.y() ? std::max(A.x(), B.x()) : X;
                    Low = std::min(Low, X);
                    High = std::max(High, X2);
                }
            }
            // Keeps pixels whose centre lies in Low..High, both ends included: 2.2..5.5 gives
            // First = ceil(1.7) = 2 and Last = floor(5.0) = 5.
            const int First = std::max(Area.left(), gdi::ToInt(std::ceil(Low - 0.5)));
            const int Last = std::min(Area.right(), gdi::ToInt(std::floor(High - 0.5)));
            auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y - Box.top()));
            // Colours are affine in x: start at the span and step.
            const QPointF Q(First + 0.5, Yc);
            const double W[3] = {Edge(0, Q), Edge(1, Q), Edge(2, Q)};
            const double DW[3] = {Edge(0, Q + QPointF(1, 0)) - W[0], Edge(1, Q + QPointF(1, 0)) - W[1],
                                  Edge(2, Q + QPointF(1, 0)) - W[2]};
            TColour Out{}, Delta{};
            for (size_t K = 0; K < 3; ++K) {
                Out[K] = W[0] * C[0][K] + W[1] * C[1][K] + W[2] * C[2][K];
                Delta[K] = DW[0] * C[0][K] + DW[1] * C[1][K] + DW[2] * C[2][K];
            }
            for (int X = First; X <= Last; ++X) {
                Row[X - Box.left()] = Opaque(Out);
                for (size_t K = 0; K < 3; ++K)
                    Out[K] += Delta[K];
            }
        }
    }

    // Device area of the image. Both primitives intersect their area with it, which keeps the row
    // and column offsets inside Image.
    const QRect Box;
    QImage Image;
};

bool Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

bool GradientFill(HDC DC, const TRIVERTEX* Vertices, quint32 VertexCount, const void* Mesh, quint32 MeshCount,
                  quint32 Mode)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    if (!Vertices || !Mesh || VertexCount == 0 || MeshCount == 0 || MeshCount > MaxMesh
        || Mode > GRADIENT_FILL_TRIANGLE)
        return Invalid();
    const bool Triangles = Mode == GRADIENT_FILL_TRIANGLE;
    const auto* Rects = static_cast<const GRADIENT_RECT*>(Mesh);
    const auto* Tris = static_cast<const GRADIENT_TRIANGLE*>(Mesh);
    // Every index is checked before any drawing, since the loops below read Vertices without
    // further tests.
    for (quint32 I = 0; I < MeshCount; ++I) {
        const bool Bad = Triangles ? std::max({Tris[I].Vertex1, Tris[I].Vertex2, Tris[I].Vertex3}) >= VertexCount
                                   : std::max(Rects[I].UpperLeft, Rects[I].LowerRight) >= VertexCount;
        if (Bad)
            return Invalid();
    }
    bool Invertible = true;
    const QTransform T = D->Transform();
    // Rect needs the inverse to find a pixel's logical position; a singular transform is refused
    // for triangles too.
    const QTransform Back = T.inverted(&Invertible);
    if (!Invertible)
        return Invalid();
    // Only the visible part of the vertices' extent is rasterised.
    QPolygonF Extent;
    for (quint32 I = 0; I < VertexCount; ++I)
        Extent << T.map(QPointF(Vertices[I].x, Vertices[I].y));
    const QRect Box =
        gdi::AlignedRect(Extent.boundingRect()).intersected(D->DeviceClipBox()).intersected(D->Surface().Bounds());
    // Nothing visible counts as success.
    if (Box.isEmpty())
        return true;
    TGradientCanvas Canvas(Box);
    if (Canvas.Image.isNull()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    for (quint32 I = 0; I < MeshCount; ++I) {
        if (Triangles) {
            const TRIVERTEX& A = Vertices[Tris[I].Vertex1];
            const TRIVERTEX& B = Vertices[Tris[I].Vertex2];
            const TRIVERTEX& C = Vertices[Tris[I].Vertex3];
            // Triangles are passed in device space because an affine map preserves corner weights;
            // rectangles stay logical because their gradient runs along a logical axis.
            Canvas.Triangle({T.map(QPointF(A.x, A.y)), T.map(QPointF(B.x, B.y)), T.map(QPointF(C.x, C.y))},
                            {ColourOf(A), ColourOf(B), ColourOf(C)});
        } else
            Canvas.Rect(Vertices[Rects[I].UpperLeft], Vertices[Rects[I].LowerRight], Mode == GRADIENT_FILL_RECT_V, T,
                        Back);
    }
    return D->Paint([&](QPainter& P) { P.drawImage(Box.topLeft(), Canvas.Image); });
}
