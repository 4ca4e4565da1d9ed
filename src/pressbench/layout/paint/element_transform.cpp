/*
 * Builds one 2-D matrix from an element's transform functions and puts it on the canvas around the
 * element's painting. ApplyTransform has BuildTransformMatrix fill M through
 * ComposeTransformMatrix, joins M to the inherited MJoint, then saves the canvas state and applies
 * M. RestoreTransform undoes this and decides from M.Flags, so M must not change between the two
 * calls.
 */
#include "pressbench/layout/paint/element_transform.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"

#include <cmath>

namespace {

constexpr double DegToRad = M_PI / 180.0;

// A missing argument counts as 0. A percentage is resolved through Base, so 50% of a width of 200
// gives 100; the stored pointer leads into T and is good only while T lives.
float Arg(TTransformItem& Item, std::size_t I, const float* Base)
{
    if (I >= Item.Args.size())
        return 0;
    TMeasure& A = Item.Args[I];
    A.Parent = A.FMUnit == muPercent ? Base : nullptr;
    return A.GetValue();
}

bool Usable(const THtMatrixData& M)
{
    for (float V : M.Data)
        if (!std::isfinite(V))
            return false;
    // Computed in double to limit rounding. A uniform scale of 0.001 has determinant 1e-6 and
    // passes; 1e-7 gives 1e-14 and is rejected.
    const double Det = double(M.M11()) * M.M22() - double(M.M12()) * M.M21();
    return std::isfinite(Det) && std::fabs(Det) > 1e-12;
}

// One function applied after M; False for a zero scale factor.
bool ApplyItem(TTransformItem& Item, const TTransform& T, THtMatrixData& M)
{
    const float* W = &T.WidthBase;
    const float* H = &T.HeightBase;
    switch (Item.Type) {
    case ttTranslate:
    case ttTranslate3d: M.Translate(Arg(Item, 0, W), Arg(Item, 1, H)); break;
    case ttTranslateX: M.Translate(Arg(Item, 0, W), 0); break;
    case ttTranslateY: M.Translate(0, Arg(Item, 0, H)); break;
    case ttRotate: {
        const float Angle = Arg(Item, 0, nullptr);
        if (Angle == 0)
            break;
        // With three arguments the turn is about (CX, CY): that point is moved to the origin, the
        // rotation applied, and the point moved back.
        if (Item.Args.size() >= 3) {
            const float CX = Arg(Item, 1, W);
            const float CY = Arg(Item, 2, H);
            M.Translate(-CX, -CY);
            M.Rotate(Angle);
            M.Translate(CX, CY);
        } else
            M.Rotate(Angle);
        break;
    }
    case ttRotateX: {
        const float Angle = Arg(Item, 0, nullptr);
        // Seen flat, the tilt is a vertical squeeze: 60 degrees halves the height. Near 90 degrees
        // the factor is almost 0, which Usable rejects later.
        if (Angle != 0)
            M.Scale(1, float(std::cos(Angle * DegToRad)));
        break;
    }
    case ttScale: {
        const float SX = Arg(Item, 0, nullptr);
        // A single factor serves both axes.
        const float SY = Item.Args.size() > 1 ? Arg(Item, 1, nullptr) : SX;
        if (SX == 1 && SY == 1)
            break;
        M.Scale(SX, SY);
        return SX != 0 && SY != 0;
    }
    case ttScaleX:
    case ttScaleY: {
        const float S = Arg(Item, 0, nullptr);
        if (S == 1)
            break;
        if (Item.Type == ttScaleX)
            M.Scale(S, 1);
        else
            M.Scale(1, S);
        return S != 0;
    }
    case ttMatrix: {
        if (Item.Args.size() < 6)
            break;
        THtMatrixData F;
        F.Init(Arg(Item, 0, nullptr), Arg(Item, 1, nullptr), Arg(Item, 2, nullptr), Arg(Item, 3, nullptr),
               Arg(Item, 4, nullptr), Arg(Item, 5, nullptr));
        // F has to act after what M holds, so the product is formed in F and copied back.
        F.Multiply(M);
        M = F;
        break;
    }
    default: break;  // depth, skew and perspective functions have no 2-D share here
    }
    return true;
}

}  // namespace

bool ComposeTransformMatrix(TTransform& T, float OX, float OY, THtMatrixData& M)
{
    M.Reset();
    if (T.Items.empty())
        return true;
    const bool Origin = OX != 0 || OY != 0;
    if (Origin)
        M.Translate(-OX, -OY);
    bool Result = true;
    // Going backwards lets the last function act on points first: translate(100px) scale(2) takes
    // x = 10 to 20, then to 120.
    for (auto It = T.Items.rbegin(); It != T.Items.rend(); ++It)
        if (!ApplyItem(*It, T, M))
            Result = false;
    if (Origin)
        M.Translate(OX, OY);
    // The origin shifts cancel out when no function changed anything.
    M.UpdateFlags();
    if (M.Flags != mfIdentity && !Usable(M)) {
        // A singular or overflowing matrix cannot be painted through.
        Result = false;
    }
    return Result;
}

bool TElement::BuildTransformMatrix(float CX, float CY)
{
    // Reset first, so the early returns leave an identity.
    M.Reset();
    TElementStyle* S = Style();
    if (!S || !S->HasTransform()) {
        MJoint.reset();
        return true;
    }
    TTransform T;
    S->GetTransform(T, true);
    if (T.Items.empty())
        return true;
    // Percentages refer to the box without margins: an outer width of 240 with margins of 20 each
    // side gives 200.
    T.WidthBase = OuterRect.Right - OuterRect.Left - MarginLeft - MarginRight;
    T.HeightBase = OuterRect.Bottom - OuterRect.Top - MarginTop - MarginBottom;
    float OX = 0;
    float OY = 0;
    GetTransformOrigin(OX, OY, T, CX, CY);
    const bool Ok = ComposeTransformMatrix(T, OX, OY, M);
    if (!Ok && !Usable(M))
        M.Reset();  // nothing is painted; keep no unusable matrix for hit tests
    return Ok;
}

bool TElement::ApplyTransform(float CX, float CY)
{
    const bool Ok = BuildTransformMatrix(CX, CY);
    // An identity can mean no transform or a rejected one; Ok tells them apart.
    if (M.Flags == mfIdentity) {
        MJoint.reset();
        return Ok;
    }
    // Must leave MJoint set, as the next line dereferences it.
    InheritJointMatrix();
    MJoint->MultiplyData(M);
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (Ok && Surface) {
        Surface->SaveState();
        Surface->MatrixTransform(M, true);
    }
    return Ok;
}

void TElement::RestoreTransform()
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (M.Flags != mfIdentity && Surface)
        Surface->RestoreState();
}
