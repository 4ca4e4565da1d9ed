// The record base and the routines records share: the full-pen test, the
// resolved dash pattern, object conversion to another back-end, native
// tests and the opacity fades.

#include "pressbench/canvas/meta_records.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/meta_stream.h"
#include "pressbench/css/css_feature_switches.h"

#include <cmath>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {
// Radial gradients replayed on another back-end keep their stops unless
// QM_NO_RADIALGRAD is "1".
bool RadialStopsOff()
{
    // The variable is read once, on first use; changing it later in the same process has no
    // effect.
    static const bool Off = EnvironmentSwitchSet("QM_NO_RADIALGRAD");
    return Off;
}

// The dynamic type of the instances a class reference creates, found once
// per reference (references are static descriptions that live as long as
// the process).
template <class T>
std::type_index InstanceType(THtClassRef<T> Class)
{
    // The map is shared by all callers for this T, so lookup and insertion happen under the lock.
    // The lock is also held during Create, and std::mutex is not recursive: a Create that came
    // back here for the same T would deadlock.
    static std::mutex Lock;
    static std::unordered_map<THtClassRef<T>, std::type_index> Types;
    const std::lock_guard<std::mutex> Guard(Lock);
    auto It = Types.find(Class);
    if (It == Types.end()) {
        const std::unique_ptr<T> Instance = Class->Create();
        // Emplaced rather than assigned through operator[], as std::type_index has no default
        // constructor.
        It = Types.emplace(Class, std::type_index(typeid(*Instance))).first;
    }
    return It->second;
}
}  // namespace

void THtMetaCanvasRec::SavetoStream(THtMetaWriter& W) const
{
    W.WriteU16(mrkNone);
}

bool PenNeedsFullCopy(const THtPen& Pen)
{
    // A solid pen with a round join but no SVG stroke still answers False, and a rectangle record
    // then keeps its colour and width alone.
    return Pen.Style() != hpsSolid || !Pen.Dashes.empty() || (Pen.SvgStroke() && Pen.LineJoin() != ljMiter);
}

// Dashes are stored as multiples of the pen width. Width 2 with dashes 3 and 1 gives 6 and 2, a
// period of 8; an offset of 19 becomes 3 and one of -3 becomes 5.
bool ResolvePenDashes(const THtPen& Pen, std::vector<float>& Dashes, float& Offset)
{
    Dashes.clear();
    Offset = 0;
    const float Width = Pen.Width();
    if (Pen.Dashes.empty() || !(Width > 0))
        return false;
    double L = 0;
    for (const float D : Pen.Dashes) {
        // Written as a negated comparison so that NaN is refused along with negative lengths. One
        // bad entry drops the whole pattern.
        if (!(D >= 0) || !std::isfinite(D)) {
            Dashes.clear();
            return false;
        }
        Dashes.push_back(Width * D);
        L += double(Width) * D;
    }
    // A pattern of zeros has no period, and the offset below is divided by it.
    if (!(L > 0)) {
        Dashes.clear();
        return false;
    }
    if (Dashes.size() % 2 != 0) {
        Dashes.insert(Dashes.end(), Dashes.begin(), Dashes.end());
        L *= 2;
    }
    const double O = Pen.DashOffset();
    if (!std::isfinite(O)) {
        Dashes.clear();
        return false;
    }
    double o = O - L * std::trunc(O / L);
    if (o < 0)
        o += L;
    // Adding the period to a tiny negative remainder can round up to the period itself, which is
    // the same position as 0.
    if (!(o >= 0) || o >= L)
        o = 0;
    Offset = float(o);
    return true;
}

// The result of the gradient branch lives in Owned, so the caller must keep Owned until drawing is
// done. AOpacity is applied in the solid branch; gradient stops are copied unfaded.
THtBrush& CopyBrushToCanvas(const THtBrush& Brush, THtCanvas& Canvas, float AOpacity, std::unique_ptr<THtBrush>& Owned)
{
    if (Brush.Kind != hbGradient && Brush.Kind != hbRadial)
        return Canvas.GetBrush(ScaleColorAlpha(Brush.Color(), AOpacity));
    Owned = Canvas.ClassType()->BrushClass()->Create();
    if (Brush.Kind == hbGradient) {
        Owned->CreateGradient(Brush.GradientRect, 0, 0, Brush.Angle, Brush.FillRect);
    } else {
        Owned->CreateRadialGradient(Brush.OffsetX, Brush.OffsetY, Brush.CX, Brush.CY, Brush.FX, Brush.FY, Brush.Radius,
                                    Brush.Matrix());
        if (Brush.GradientColors.empty() || RadialStopsOff())
            return *Owned;
        Owned->FillRect = Brush.FillRect;
    }
    Owned->ExactGeometry = Brush.ExactGeometry;
    Owned->SetGradientColors(Brush.GradientPositions, Brush.GradientColors);
    return *Owned;
}

// Every property is set, even one with a default value, because the shared pen may still carry
// those of its last user. For the same reason the ellipse and rectangle records put its style back
// to solid after drawing.
THtPen& CopyPenToCanvas(const THtPen& Pen, THtCanvas& Canvas)
{
    THtPen& Result = Canvas.GetPen(Pen.Color(), Pen.Width());
    Result.SetStyle(Pen.Style());
    Result.SetLineJoin(Pen.LineJoin());
    Result.SetLineCap(Pen.LineCap());
    Result.SetDashOffset(Pen.DashOffset());
    Result.SetSvgStroke(Pen.SvgStroke());
    Result.AssignDashes(Pen.Dashes);
    return Result;
}

bool IsNativeBrush(const THtBrush& Brush, const THtCanvas& Canvas)
{
    return Brush.ClassType() == Canvas.ClassType()->BrushClass();
}

bool IsNativePen(const THtPen& Pen, const THtCanvas& Canvas)
{
    return Pen.ClassType() == Canvas.ClassType()->PenClass();
}

bool IsNativePath(const THtPath& Path, const THtCanvas& Canvas)
{
    // Compares dynamic types, so a path of a class derived from the canvas's path class does not
    // count as native.
    return std::type_index(typeid(Path)) == InstanceType(Canvas.ClassType()->PathClass());
}

bool IsNativeImage(const THtImage& Image, const THtCanvas& Canvas)
{
    return Image.ClassType() == Canvas.ClassType()->ImageClass();
}

bool UsesCustomPaths(const THtCanvas& Canvas)
{
    return InstanceType(Canvas.ClassType()->PathClass()) == std::type_index(typeid(THtCustomPath));
}

// FBrush is set only when something was changed, which tells the destructor whether to restore.
// The brush must outlive this object and keep its Kind meanwhile, since Kind selects what is put
// back.
THtBrushFade::THtBrushFade(THtBrush& ABrush, float AOpacity, bool Stops)
{
    if (AOpacity == 1)
        return;
    if (ABrush.Kind == hbSolid) {
        FBrush = &ABrush;
        FColor = ABrush.Color();
        ABrush.SetColor(ScaleColorAlpha(FColor, AOpacity));
    } else if (ABrush.Kind == hbGradient && Stops) {
        FBrush = &ABrush;
        FStops = ABrush.GradientColors;
        std::vector<quint32> Faded = FStops;
        for (quint32& C : Faded)
            C = ScaleColorAlpha(C, AOpacity);
        // Copied so that the setter is not handed the brush's own vector while it changes that
        // brush.
        const std::vector<float> Positions = ABrush.GradientPositions;
        ABrush.SetGradientColors(Positions, Faded);
    }
}

THtBrushFade::~THtBrushFade()
{
    if (!FBrush)
        return;
    if (FBrush->Kind == hbSolid)
        FBrush->SetColor(FColor);
    else {
        const std::vector<float> Positions = FBrush->GradientPositions;
        FBrush->SetGradientColors(Positions, FStops);
    }
}

THtPenFade::THtPenFade(THtPen& APen, float AOpacity) : FPen(APen), FColor(APen.Color())
{
    if (AOpacity != 1)
        APen.SetColor(ScaleColorAlpha(FColor, AOpacity));
}

THtPenFade::~THtPenFade()
{
    // Runs on an exception from the drawing call too, so a failed replay does not leave the
    // recorded pen faded.
    FPen.SetColor(FColor);
}
