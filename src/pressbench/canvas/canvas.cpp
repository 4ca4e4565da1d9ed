// Canvas state: creation, scenes, the matrix stack, the reusable pen and
// brush, and the visibility tests.

#include "pressbench/canvas/canvas.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/path.h"

#include <algorithm>
#include <cmath>

THtCanvas::THtCanvas(THtCanvasClass AClass) : FClass(AClass)
{}

THtCanvas::~THtCanvas() = default;

// The function-local static is built once, on first use, and lives until the program ends, so
// canvases may keep the bare pointer.
THtCanvasClass THtCanvas::StaticClass()
{
    static const THtCanvasClassInfo Info;
    return &Info;
}

// Copies the scene and returns the matrices to identity. RootMatrix is only prepared here; it is
// not applied to the current matrix. Resetting the stack index drops saved states but keeps their
// storage for reuse.
void THtCanvas::BeginScene(const THtCanvasScene& AScene)
{
    Scene = AScene;
    FStateStackIndex = -1;
    FCurrentMatrix.Reset();
    FReverseMatrix.Reset();
    InitialMatrix.Reset();
    RootMatrix.Reset();
    RootMatrix.Translate(float(Scene.ViewPort.Left) + Scene.OffsetX, float(Scene.ViewPort.Top) + Scene.OffsetY);
    if (!HtSameSingle(Scene.Scale, 1.0f))
        RootMatrix.Scale(Scene.Scale, Scene.Scale);

    const int dx = -int(std::nearbyint(Scene.ScrollX));
    const int dy = -int(std::nearbyint(Scene.ScrollY));
    if (dx == 0 && dy == 0)
        return;
    // Stretches each update rectangle on the side given by the sign of the scroll and clamps it to
    // the view port's right or bottom, or to 0. ScrollX = 30 gives dx = -30, so Left 100 becomes
    // 70 while Right stays; Left 5 would stop at 0. Only the canvas's own copy in Scene changes.
    for (TRect& R : Scene.UpdateRects) {
        if (dx > 0)
            R.Right = std::min(R.Right + dx, Scene.ViewPort.Right);
        else
            R.Left = std::max(R.Left + dx, 0);
        if (dy > 0)
            R.Bottom = std::min(R.Bottom + dy, Scene.ViewPort.Bottom);
        else
            R.Top = std::max(R.Top + dy, 0);
    }
}

// Has to run after every change of FCurrentMatrix, since Clear and SnaptoPixels map device
// coordinates back through the result.
void THtCanvas::UpdateReverseMatrix()
{
    FReverseMatrix = FCurrentMatrix;
    FReverseMatrix.Inverse();
}

void THtCanvas::SaveState()
{
    // Grows the vector only when the top state is its last element; otherwise a slot left by
    // RestoreState is overwritten. The signed cast matters for an empty stack, where size - 1 must
    // equal the index -1.
    if (FStateStackIndex == qint32(FStateStack.size()) - 1)
        FStateStack.emplace_back();
    ++FStateStackIndex;
    FStateStack[std::size_t(FStateStackIndex)] = FCurrentMatrix;
}

void THtCanvas::RestoreState()
{
    if (FStateStackIndex < 0)
        return;
    FCurrentMatrix = FStateStack[std::size_t(FStateStackIndex)];
    // Only the forward matrix is stacked, so the inverse is computed anew.
    UpdateReverseMatrix();
    --FStateStackIndex;
}

void THtCanvas::DrawPath(THtPen& /*Pen*/, THtPath& /*Path*/)
{
    // ClassType names the actual back-end class in the message, not the base.
    throw EHtAbstractError(ClassType()->ClassName() + QStringLiteral(".DrawPath is abstract"));
}

void THtCanvas::FillPath(THtBrush& /*Brush*/, THtPath& /*Path*/)
{
    throw EHtAbstractError(ClassType()->ClassName() + QStringLiteral(".FillPath is abstract"));
}

void THtCanvas::StrokePath(THtPen& Pen, THtBrush& /*Brush*/, THtPath& Path)
{
    DrawPath(Pen, Path);
}

void THtCanvas::ScaleTransform(float XScale, float YScale)
{
    if (HtSameSingle(XScale, 1.0f) && HtSameSingle(YScale, 1.0f))
        return;
    THtMatrixData M;
    M.Init(XScale, 0, 0, YScale, 0, 0);
    MatrixTransform(M, true);
}

void THtCanvas::TranslateTransform(float XOffset, float YOffset)
{
    if (HtSameSingle(XOffset, 0.0f) && HtSameSingle(YOffset, 0.0f))
        return;
    THtMatrixData M;
    M.Init(1, 0, 0, 1, XOffset, YOffset);
    MatrixTransform(M, true);
}

void THtCanvas::RotateTransform(float Angle)
{
    THtMatrixData M;
    M.CreateRotation(Angle);
    MatrixTransform(M, true);
}

void THtCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    if (Add)
        FCurrentMatrix.Multiply(M);
    else
        FCurrentMatrix = M;
    UpdateReverseMatrix();
}

THtPen& THtCanvas::GetPen(quint32 AColor, float AWidth)
{
    if (!FPen) {
        FPen = ClassType()->PenClass()->Create();
        FPen->Create(AColor, AWidth);
        return *FPen;
    }
    // The one pen is shared by all callers, so whatever an earlier caller may have set is put back
    // before it is handed out. A setting added to the pen needs its reset here too, or it leaks
    // into later drawing.
    FPen->SetSvgStroke(false);
    FPen->SetColor(AColor);
    FPen->SetWidth(AWidth);
    FPen->SetLineJoin(ljMiter);
    FPen->SetLineCap(lcFlat);
    FPen->SetStyle(hpsSolid);
    FPen->SetDashes({});
    return *FPen;
}

// Unlike GetPen this refreshes only the colour; a matrix set by a caller would persist into later
// fills.
THtBrush& THtCanvas::GetBrush(quint32 AColor)
{
    if (!FSolidBrush) {
        FSolidBrush = ClassType()->BrushClass()->Create();
        FSolidBrush->Create(AColor);
    } else
        FSolidBrush->SetColor(AColor);
    return *FSolidBrush;
}

void THtCanvas::SetImageColorMatrix(const THtColorMatrix& CM)
{
    if (!FImageColorMatrix)
        FImageColorMatrix = std::make_unique<THtColorMatrix>();
    *FImageColorMatrix = CM;
}

// Exact for uniform scaling without rotation: a scale of 2 gives 2. A pure rotation by 45 degrees
// gives about 1.41 instead of 1.
float THtCanvas::CurrentScale() const
{
    return std::fabs(FCurrentMatrix.M11()) + std::fabs(FCurrentMatrix.M12());
}

void THtCanvas::Clear(quint32 AColor)
{
    SetCompositingMode(false);
    // The rectangles are in device pixels, while FillRectangle takes coordinates subject to the
    // current matrix, so they are mapped back first.
    const auto FillDeviceRect = [this, AColor](const TRect& R) {
        FillRectangle(GetBrush(AColor), FReverseMatrix.TransformRect(RectToRectF(R)));
    };
    if (Scene.UpdateRects.empty())
        FillDeviceRect(Scene.ClipRect);
    for (const TRect& R : Scene.UpdateRects)
        FillDeviceRect(R);
    // Blending is switched on whatever the mode was before the call.
    SetCompositingMode(true);
}

qint32 THtCanvas::Scale(float X) const
{
    return qint32(std::nearbyint(X * Scene.Scale));
}

void THtCanvas::DrawRectangle(THtPen& Pen, const TRectF& R)
{
    DrawRectangle(Pen, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

void THtCanvas::FillRectangle(THtBrush& Brush, const TRectF& R)
{
    FillRectangle(Brush, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// Each edge is rounded on its own, so neighbours sharing an edge still share it afterwards. A thin
// rectangle may collapse: device edges 10.6 and 11.4 both become 11.
void THtCanvas::SnaptoPixels(TRectF& R) const
{
    TRectF D = FCurrentMatrix.TransformRect(R);
    D = {std::nearbyint(D.Left), std::nearbyint(D.Top), std::nearbyint(D.Right), std::nearbyint(D.Bottom)};
    R = FReverseMatrix.TransformRect(D);
}

namespace {
// R overlaps the clip and, when there are update rectangles, one of them.
template <class TR, class TOverlaps>
bool RectInScene(const TR& R, const THtCanvasScene& Scene, TOverlaps Overlaps)
{
    // The clip and the update rectangles are tested separately, so R passes even if it meets them
    // in different places. No update rectangles means that the clip alone decides.
    return Overlaps(R, Scene.ClipRect)
           && (Scene.UpdateRects.empty()
               || std::any_of(Scene.UpdateRects.begin(), Scene.UpdateRects.end(),
                              [&](const TRect& U) { return Overlaps(R, U); }));
}
}  // namespace

bool THtCanvas::CanvasRectInView(const TRectF& R) const
{
    return RectInScene(R, Scene, RectFOverlapsRect);
}

bool THtCanvas::CanvasRectInView(const TRect& R) const
{
    return RectInScene(R, Scene, RectsOverlap);
}

bool THtCanvas::DocumentRectInView(const TRectF& R) const
{
    return CanvasRectInView(FCurrentMatrix.TransformRect(R));
}

// Tests against the whole view port, ignoring the clip and the update rectangles.
bool THtCanvas::DocumentRectInViewPort(const TRectF& R) const
{
    return RectFOverlapsRect(FCurrentMatrix.TransformRect(R), Scene.ViewPort);
}

bool THtCanvas::IsZeroSpacing(std::span<const float> ASpacing, qint32 AIndex, qint32 ACount)
{
    // The 64-bit arithmetic keeps AIndex + ACount from overflowing. With 5 elements, AIndex 3 and
    // ACount 4 check elements 3 and 4; an empty span gives To = -1 and the loop never runs.
    const qint64 From = std::max<qint64>(AIndex, 0);
    const qint64 To = std::min<qint64>(qint64(AIndex) + ACount - 1, qint64(ASpacing.size()) - 1);
    for (qint64 i = From; i <= To; ++i)
        if (ASpacing[std::size_t(i)] != 0)
            return false;
    return true;
}

// Goes through the class description, so shapes built by the base use the back-end's own path
// class.
std::unique_ptr<THtPath> THtCanvas::NewPath() const
{
    return ClassType()->PathClass()->Create();
}
