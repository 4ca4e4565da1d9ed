// Construction and replay of the geometry records: paths, lines, matrices,
// states, clips, ellipses, rectangles, links and shadows.

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/meta_records.h"

namespace {
// Lets optional brushes, pens and paths pass through the copying constructors: null stays null.
template <class T>
std::unique_ptr<T> CloneOf(const T* Object)
{
    return Object ? Object->Clone() : nullptr;
}

// Stop colours of a converted (freshly made) gradient brush faded in place.
void FadeStops(THtBrush& Brush, float AOpacity)
{
    // Unlike THtBrushFade this also fades radial stops, and it restores nothing, since the brush
    // was made for this one replay.
    if (AOpacity == 1 || Brush.Kind == hbSolid)
        return;
    std::vector<quint32> Colors = Brush.GradientColors;
    for (quint32& C : Colors)
        C = ScaleColorAlpha(C, AOpacity);
    const std::vector<float> Positions = Brush.GradientPositions;
    Brush.SetGradientColors(Positions, Colors);
}

// True when the recorded clip geometry holds an ellipse or a degenerate arc
// that a rebuilt device path cannot carry exactly.
bool ClipIsLossy(const THtCustomPath& Path)
{
    for (int i = 0; i < Path.Count(); ++i) {
        const THtPathRec& Rec = Path.GetRec(i);
        if (Rec.Kind == prEllipse)
            return true;
        // The size test guards the index. An arc whose second point is (0, 5) counts as lossy, one
        // with (5, 5) does not.
        if (Rec.Kind == prArc && Rec.Points.size() > 1 && (Rec.Points[1].X < 1e-4f || Rec.Points[1].Y < 1e-4f))
            return true;
    }
    return false;
}
}  // namespace

THtMetaPathRec::THtMetaPathRec(const THtPath& APath, const THtBrush* ABrush, const THtPen* APen, bool AFill)
    : THtMetaPathRec(APath.Clone(), CloneOf(ABrush), CloneOf(APen), AFill)
{
    // Set in the body because a delegating constructor cannot initialise members as well. A record
    // built from the other constructor keeps False.
    EvenOdd = APath.EvenOdd();
}

THtMetaPathRec::THtMetaPathRec(std::unique_ptr<THtPath> APath, std::unique_ptr<THtBrush> ABrush,
                               std::unique_ptr<THtPen> APen, bool AFill)
    : Path(std::move(APath)), Brush(std::move(ABrush)), Pen(std::move(APen)), Fill(AFill)
{
    // Uses the member, as APath has been moved from by now; the path must not be null. Draw tests
    // these bounds against the view, so a later change to Path would need them measured again.
    Path->GetBounds(Bounds, nullptr);
}

void THtMetaPathRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // A fill needs its brush and a stroke its pen; without it the record draws nothing.
    if ((Fill ? !Brush : !Pen) || !Canvas.DocumentRectInView(Bounds))
        return;
    // The pen is tested too: a foreign pen handed to a back-end fails there.
    const bool Native =
        IsNativePath(*Path, Canvas) && (!Brush || IsNativeBrush(*Brush, Canvas)) && (!Pen || IsNativePen(*Pen, Canvas));
    // One foreign part sends the whole record through conversion, so a native path with a foreign
    // pen is rebuilt as well.
    if (Native)
        DrawNative(Canvas, AOpacity);
    else
        DrawForeign(Canvas, AOpacity);
}

void THtMetaPathRec::DrawNative(THtCanvas& Canvas, float AOpacity)
{
    if (Fill) {
        // The fade changes the record's own brush until the end of this block, so one record must
        // not be replayed from two threads at once.
        const THtBrushFade Fade(*Brush, AOpacity, true);
        Canvas.FillPath(*Brush, *Path);
        return;
    }
    const THtPenFade Fade(*Pen, AOpacity);
    if (Brush)
        Canvas.StrokePath(*Pen, *Brush, *Path);
    else
        Canvas.DrawPath(*Pen, *Path);
}

void THtMetaPathRec::DrawForeign(THtCanvas& Canvas, float AOpacity)
{
    // The device-independent twin is the only source for a rebuilt path; without it nothing is
    // drawn.
    THtCustomPath* Custom = Path->CustomPath();
    if (!Custom)
        return;
    // Declared out here because UseBrush may point into it until the last drawing call.
    std::unique_ptr<THtBrush> OwnedBrush;
    THtBrush* UseBrush = nullptr;
    THtPen* UsePen = nullptr;
    if (Fill)
        UseBrush = &CopyBrushToCanvas(*Brush, Canvas, AOpacity, OwnedBrush);
    else {
        UsePen = &CopyPenToCanvas(*Pen, Canvas);
        if (Brush) {
            UseBrush = &CopyBrushToCanvas(*Brush, Canvas, AOpacity, OwnedBrush);
            // Only a new gradient brush is faded here. A solid one came from the canvas already
            // faded, and a second pass would apply the opacity twice.
            if (OwnedBrush)
                FadeStops(*OwnedBrush, AOpacity);
        }
    }
    // Such a canvas takes the recorded twin as it is, which spares writing it out and parsing it
    // again.
    if (UsesCustomPaths(Canvas)) {
        if (Fill)
            Canvas.FillPath(*UseBrush, *Custom);
        else
            Canvas.DrawPath(*UsePen, *Custom);
        return;
    }
    const std::unique_ptr<THtPath> Rebuilt = Canvas.ClassType()->PathClass()->Create();
    Rebuilt->Parse(Custom->AsString());
    if (Fill) {
        // The fill rule is handed over separately from the path data, and matters only when
        // filling.
        if (EvenOdd)
            Rebuilt->SetEvenOdd(true);
        Canvas.FillPath(*UseBrush, *Rebuilt);
    } else if (UseBrush)
        Canvas.StrokePath(*UsePen, *UseBrush, *Rebuilt);
    else
        Canvas.DrawPath(*UsePen, *Rebuilt);
}

// The pen is always copied into a plain THtPen, whatever back-end it came from. That is why Draw
// makes no native test and goes through the canvas's own pen every time.
THtMetaLineRec::THtMetaLineRec(const THtPen& APen, float ax1, float ay1, float ax2, float ay2)
    : x1(ax1), y1(ay1), x2(ax2), y2(ay2), Pen(std::make_unique<THtPen>())
{
    Pen->Create(APen.Color(), APen.Width());
    Pen->Assign(APen);
}

void THtMetaLineRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    THtPen& Shared = Canvas.GetPen(Pen->Color(), Pen->Width());
    Shared.Assign(*Pen);
    // Set after Assign, so that the faded colour is the one that stands. The record's own pen is
    // not touched and needs no restoring.
    Shared.SetColor(ScaleColorAlpha(Pen->Color(), AOpacity));
    Canvas.DrawLine(Shared, x1, y1, x2, y2);
}

// Replayed without a view test, like states and clips: the records after it depend on the matrix,
// even if nothing near it is visible.
void THtMetaMatrixRec::Draw(THtCanvas& Canvas, float /*AOpacity*/)
{
    Canvas.MatrixTransform(M, true);
}

// Saves and restores are separate records, so their balance rests on the order of the list;
// nothing is checked here.
void THtMetaStateRec::Draw(THtCanvas& Canvas, float /*AOpacity*/)
{
    if (Save)
        Canvas.SaveState();
    else
        Canvas.RestoreState();
}

THtMetaClipRec::THtMetaClipRec(const TRectF& AClip, const THtPath* APath) : THtMetaClipRec(AClip, CloneOf(APath))
{}

THtMetaClipRec::THtMetaClipRec(const TRectF& AClip, std::unique_ptr<THtPath> APath)
    : Clip(AClip), Path(std::move(APath))
{}

// Tries the cheapest form first: the rectangle, then the recorded path itself, then its
// device-independent twin, and last a path rebuilt from the twin's data.
void THtMetaClipRec::Draw(THtCanvas& Canvas, float /*AOpacity*/)
{
    if (!Path) {
        Canvas.IntersectClip(Clip);
        return;
    }
    if (IsNativePath(*Path, Canvas)) {
        Canvas.IntersectClip(*Path);
        return;
    }
    THtCustomPath* Custom = Path->CustomPath();
    if (!Custom)
        return;
    if (UsesCustomPaths(Canvas)) {
        Canvas.IntersectClip(*Custom);
        return;
    }
    const std::unique_ptr<THtPath> Rebuilt = Canvas.ClassType()->PathClass()->Create();
    // Both flags are set before Parse, so the path already knows it is a clip, and whether the
    // transfer is lossy, when its geometry arrives.
    Rebuilt->SetForClip(Path->ForClip());
    Rebuilt->SetClipTransferLossy(ClipIsLossy(*Custom));
    Rebuilt->Parse(Custom->AsString());
    Canvas.IntersectClip(*Rebuilt);
}

// The brush wins: when both are given the pen is dropped, and the ellipse is only filled.
THtMetaEllipseRec::THtMetaEllipseRec(float ax, float ay, float aw, float ah, const THtBrush* ABrush, const THtPen* APen)
    : X(ax), Y(ay), w(aw), h(ah), Brush(CloneOf(ABrush)), Pen(ABrush ? nullptr : CloneOf(APen))
{}

void THtMetaEllipseRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    if (Brush) {
        if (IsNativeBrush(*Brush, Canvas)) {
            // With Stops false only a solid brush is faded; a linear gradient is drawn with its
            // recorded stop colours.
            const THtBrushFade Fade(*Brush, AOpacity, false);
            Canvas.FillEllipse(*Brush, X, Y, w, h);
            return;
        }
        // Named rather than temporary so that a converted gradient brush lasts through the
        // FillEllipse call.
        std::unique_ptr<THtBrush> Owned;
        Canvas.FillEllipse(CopyBrushToCanvas(*Brush, Canvas, AOpacity, Owned), X, Y, w, h);
        return;
    }
    if (!Pen)
        return;
    if (IsNativePen(*Pen, Canvas)) {
        const THtPenFade Fade(*Pen, AOpacity);
        Canvas.DrawEllipse(*Pen, X, Y, w, h);
        return;
    }
    THtPen& Converted = CopyPenToCanvas(*Pen, Canvas);
    Canvas.DrawEllipse(Converted, X, Y, w, h);
    // The converted pen is shared by the canvas; a dashed style left on it could show up in a
    // later line that asks for the same pen.
    Converted.SetStyle(hpsSolid);
}

THtMetaRectRec::THtMetaRectRec(float AX, float AY, float AW, float AH, const THtBrush* ABrush, const THtPen* APen)
    : X(AX), Y(AY), w(AW), h(AH)
{
    if (ABrush) {
        Fill = true;
        // A solid brush shrinks to four bytes of colour and Brush stays null, which DrawFill and
        // the stream writer take as the sign to use BrushColor. Pen and PenColor work the same
        // way.
        if (ABrush->Kind == hbSolid)
            BrushColor = ABrush->Color();
        else
            Brush = ABrush->Clone();
    }
    if (APen) {
        Stroke = true;
        if (PenNeedsFullCopy(*APen))
            Pen = APen->Clone();
        else {
            PenColor = APen->Color();
            PenWidth = APen->Width();
        }
    }
}

void THtMetaRectRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    // The test uses corner coordinates: X 10, Y 20, w 30 and h 5 give the rectangle from (10, 20)
    // to (40, 25).
    if (!Canvas.DocumentRectInView(Rect()))
        return;
    // Filled first, so that the outline of a record with both lies on top of the fill.
    if (Fill)
        DrawFill(Canvas, AOpacity);
    if (Stroke)
        DrawStroke(Canvas, AOpacity);
}

void THtMetaRectRec::DrawFill(THtCanvas& Canvas, float AOpacity)
{
    // Holds the choice between rounded and plain in one place for the three sources of a brush
    // below.
    auto Paint = [this, &Canvas](THtBrush& B) {
        if (Rounded)
            Canvas.FillRoundRect(B, Rect(), Rx, Ry);
        else
            Canvas.FillRectangle(B, X, Y, w, h);
    };
    // The colour is faded before the canvas looks up a brush, so there is nothing to restore
    // afterwards.
    if (!Brush)
        Paint(Canvas.GetBrush(ScaleColorAlpha(BrushColor, AOpacity)));
    else if (IsNativeBrush(*Brush, Canvas)) {
        const THtBrushFade Fade(*Brush, AOpacity, false);
        Paint(*Brush);
    } else {
        std::unique_ptr<THtBrush> Owned;
        Paint(CopyBrushToCanvas(*Brush, Canvas, AOpacity, Owned));
    }
}

void THtMetaRectRec::DrawStroke(THtCanvas& Canvas, float AOpacity)
{
    auto Paint = [this, &Canvas](THtPen& P) {
        if (Rounded)
            Canvas.RoundRect(P, Rect(), Rx, Ry);
        else
            Canvas.DrawRectangle(P, X, Y, w, h);
    };
    if (!Pen)
        Paint(Canvas.GetPen(ScaleColorAlpha(PenColor, AOpacity), PenWidth));
    else if (IsNativePen(*Pen, Canvas)) {
        const THtPenFade Fade(*Pen, AOpacity);
        Paint(*Pen);
    } else {
        THtPen& Converted = CopyPenToCanvas(*Pen, Canvas);
        Paint(Converted);
        // Must follow Paint, which still needs the recorded style.
        Converted.SetStyle(hpsSolid);
    }
}

void THtMetaLinkRec::Draw(THtCanvas& Canvas, float /*AOpacity*/)
{
    Canvas.DrawLink(R, Href, IsAnchor);
}

// The path is turned into data at once, so the caller may change or free it as soon as the record
// exists.
THtMetaShadowRec::THtMetaShadowRec(const THtPath* APath, const THtShadowProps& AProps)
    : FPathData(APath ? APath->AsString() : QString()), FProps(AProps)
{}

void THtMetaShadowRec::Draw(THtCanvas& Canvas, float /*AOpacity*/)
{
    if (FPathData.isEmpty()) {
        Canvas.DrawShadow(nullptr, FProps);
        return;
    }
    // Rebuilt on every replay, even for the back-end it was recorded from, and freed when Draw
    // returns.
    const std::unique_ptr<THtPath> Path = Canvas.ClassType()->PathClass()->Create();
    Path->Parse(FPathData);
    Path->EndPath();
    Canvas.DrawShadow(Path.get(), FProps);
}
