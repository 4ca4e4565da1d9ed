/*
 * Keeps a classification beside the six matrix terms and uses it to choose cheaper arithmetic and
 * shorter transform text. UpdateFlags derives the class from the terms; operations either call it
 * or set the class directly where the result is known. The class names the most general part only,
 * so a scale or rotation may carry a translation as well, and each shortcut must still add Dx and
 * Dy. The stack works on a separately owned current matrix, moving it into the list on save and
 * taking it back on restore.
 */
#include "pressbench/canvas/matrix.h"

#include "pressbench/css/measure.h"
#include "pressbench/dom/ht_fast_string.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

bool NearZero(float Value)
{
    return std::fabs(Value) <= 1e-4f;
}

// Name(v1,v2,...) with every value in the writer's 4-decimal form and Unit
// after each value.
void AddFunction(TFastString& S, QLatin1StringView Name, std::initializer_list<float> Values,
                 QLatin1StringView Unit = {})
{
    S.Add(QString(Name)).AddChar(u'(');
    bool First = true;
    for (const float V : Values) {
        if (!First)
            S.AddChar(u',');
        First = false;
        S.Add(double(V), 4, false).Add(QString(Unit));
    }
    S.AddChar(u')');
}

void AddTranslate(TFastString& S, const THtMatrixData& M, bool UsePX)
{
    AddFunction(S, QLatin1StringView("translate"), {M.Dx(), M.Dy()},
                UsePX ? QLatin1StringView("px") : QLatin1StringView());
}

// The blank in the name separates the scale from a translate written before it; it is there even
// when the scale stands alone.
void AddScale(TFastString& S, const THtMatrixData& M)
{
    AddFunction(S, QLatin1StringView(" scale"), {M.M11(), M.M22()});
}

void AddFullMatrix(TFastString& S, const THtMatrixData& M)
{
    AddFunction(S, QLatin1StringView("matrix"), {M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()});
}

bool IsScaled(const THtMatrixData& M)
{
    return M.Flags == mfScale || M.Flags == mfNegativeScale;
}

bool ScaleDiffersFromOne(const THtMatrixData& M)
{
    return !SameFloat(M.M11(), 1) || !SameFloat(M.M22(), 1);
}

}  // namespace

void THtMatrixData::Init(float a11, float a12, float a21, float a22, float a31, float a32)
{
    Data[0] = a11;
    Data[1] = a12;
    Data[2] = a21;
    Data[3] = a22;
    Data[4] = a31;
    Data[5] = a32;
    UpdateFlags();
}

void THtMatrixData::Reset()
{
    *this = THtMatrixData();
}

// At 90 degrees the point (1, 0) goes to (0, 1). A half turn is classified as mfNegativeScale, not
// mfRotation, because its sine comes out near 1e-16, under the threshold in UpdateFlags.
void THtMatrixData::CreateRotation(float AAngle)
{
    const double a = double(AAngle) * std::numbers::pi / 180;
    const auto c = float(std::cos(a));
    const auto s = float(std::sin(a));
    Init(c, s, -s, c, 0, 0);
}

// Tests run from the most general class to the plainest, and the first match wins. A matrix scaled
// by 2 and moved by (3, 4) is therefore mfScale, and mfTranslation promises that the linear part
// is that of the identity.
void THtMatrixData::UpdateFlags()
{
    if (std::fabs(M12()) > 1e-6f || std::fabs(M21()) > 1e-6f)
        Flags = mfRotation;
    else if (M11() < -1e-7f || M22() < -1e-7f)
        Flags = mfNegativeScale;
    else if (ScaleDiffersFromOne(*this))
        Flags = mfScale;
    else if (NearZero(Dx()) && NearZero(Dy()))
        Flags = mfIdentity;
    else
        Flags = mfTranslation;
}

void THtMatrixData::Translate(float dx, float dy)
{
    Dx() += dx;
    Dy() += dy;
    // Only the identity changes class here, since the other classes already allow for a
    // translation.
    if (Flags == mfIdentity && !(NearZero(dx) && NearZero(dy)))
        Flags = mfTranslation;
}

// The x factor goes to all terms that add to the resulting x, Dx included, because the scale comes
// after the existing transform: an offset of 3 scaled by 2 becomes 6.
void THtMatrixData::Scale(float ScaleX, float ScaleY)
{
    M11() *= ScaleX;
    M21() *= ScaleX;
    Dx() *= ScaleX;
    M12() *= ScaleY;
    M22() *= ScaleY;
    Dy() *= ScaleY;
    UpdateFlags();
}

// Multiply puts its argument first, so the rotation is the receiver and the present matrix the
// argument; the other way round the rotation would come before the existing transform.
void THtMatrixData::Rotate(float Angle)
{
    THtMatrixData R;
    R.CreateRotation(Angle);
    R.Multiply(*this);
    *this = R;
    UpdateFlags();
}

void THtMatrixData::Multiply(const THtMatrixData& M)
{
    if (M.Flags == mfIdentity)
        return;
    // The new terms are computed from the old ones, so a copy is needed while they are
    // overwritten.
    const THtMatrixData S = *this;
    // M's offset passes through the linear part of self: with self scaling by 2 and M moving by
    // (3, 4), the result moves by (6, 8).
    Dx() = M.Dx() * S.M11() + M.Dy() * S.M21() + S.Dx();
    Dy() = M.Dx() * S.M12() + M.Dy() * S.M22() + S.Dy();
    switch (M.Flags) {
    // A pure translation leaves the linear part as it is, so the class can only rise from identity
    // to translation.
    case mfTranslation:
        if (Flags == mfIdentity)
            Flags = mfTranslation;
        return;
    case mfScale:
    case mfNegativeScale:
        M11() = M.M11() * S.M11();
        M12() = M.M11() * S.M12();
        M21() = M.M22() * S.M21();
        M22() = M.M22() * S.M22();
        // With no scale or rotation in self the product is a plain scale, and the signs are enough
        // to classify it. Otherwise two scales may cancel out, or self may be rotated, and the
        // terms have to be looked at again.
        if (S.Flags == mfIdentity || S.Flags == mfTranslation)
            Flags = (M11() < -1e-8f || M22() < -1e-8f) ? mfNegativeScale : mfScale;
        else
            UpdateFlags();
        return;
    default:
        M11() = M.M11() * S.M11() + M.M12() * S.M21();
        M12() = M.M11() * S.M12() + M.M12() * S.M22();
        M21() = M.M21() * S.M11() + M.M22() * S.M21();
        M22() = M.M21() * S.M12() + M.M22() * S.M22();
        UpdateFlags();
    }
}

void THtMatrixData::Adjoint()
{
    const THtMatrixData S = *this;
    M11() = S.M22();
    M12() = -S.M12();
    M21() = -S.M21();
    M22() = S.M11();
    // The offset is the one that undoes the transform once all six terms are divided by the
    // determinant, as Inverse does.
    Dx() = S.M21() * S.Dy() - S.Dx() * S.M22();
    Dy() = S.Dx() * S.M12() - S.Dy() * S.M11();
}

bool THtMatrixData::Inverse()
{
    const float Det = M11() * M22() - M12() * M21();
    // The limit applies to the determinant, not to the single factors: a uniform scale of 0.005
    // has determinant 0.000025 and gives the identity.
    if (std::fabs(Det) < 1e-4f) {
        Reset();
        return true;
    }
    Adjoint();
    // Scale divides all six terms and classifies the result anew, which Adjoint leaves undone. For
    // scale 2 and offset (3, 4) the determinant is 4, the adjugate has scale 2 and offset (-6,
    // -8), and the inverse has scale 0.5 and offset (-1.5, -2).
    Scale(1 / Det, 1 / Det);
    return true;
}

TPointF THtMatrixData::TransformPoint(const TPointF& P) const
{
    return {P.X * M11() + P.Y * M21() + Dx(), P.X * M12() + P.Y * M22() + Dy()};
}

TPoint THtMatrixData::TransformPoint(const TPoint& P) const
{
    const TPointF R = TransformPoint(TPointF{float(P.X), float(P.Y)});
    return {int(std::nearbyint(IntRange(R.X))), int(std::nearbyint(IntRange(R.Y)))};
}

TRectF THtMatrixData::TransformRect(const TRectF& R) const
{
    switch (Flags) {
    case mfIdentity: return R;
    case mfTranslation: return {R.Left + Dx(), R.Top + Dy(), R.Right + Dx(), R.Bottom + Dy()};
    case mfScale: return {R.Left * M11() + Dx(), R.Top * M22() + Dy(), R.Right * M11() + Dx(), R.Bottom * M22() + Dy()};
    default: break;
    }
    // Two opposite corners are enough without rotation, but a negative scale swaps them, hence min
    // and max: a factor of -1 turns 10..20 into -20..-10. With rotation or shear the other two
    // corners can reach further and are added below.
    const TPointF A = TransformPoint(TPointF{R.Left, R.Top});
    const TPointF B = TransformPoint(TPointF{R.Right, R.Bottom});
    TRectF Res{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    if (SameFloat(M12(), 0) && SameFloat(M21(), 0))
        return Res;
    for (const TPointF& Corner : {TPointF{R.Left, R.Bottom}, TPointF{R.Right, R.Top}}) {
        const TPointF P = TransformPoint(Corner);
        Res.Left = std::min(Res.Left, P.X);
        Res.Top = std::min(Res.Top, P.Y);
        Res.Right = std::max(Res.Right, P.X);
        Res.Bottom = std::max(Res.Bottom, P.Y);
    }
    return Res;
}

float THtMatrixData::XScale() const
{
    return std::fabs(M11()) + std::fabs(M12());
}

float THtMatrixData::YScale() const
{
    return std::fabs(M21()) + std::fabs(M22());
}

float THtMatrixData::ScaleFactor() const
{
    return std::hypot(M11(), M12());
}

// Takes the first row as the x axis: its length is ScaleX and its direction the angle. Shear is
// the second row's share along that axis, and ScaleY the length of what remains. For (0, 2, -3, 0)
// this gives ScaleX 2, Shear 0, ScaleY 3 and angle 90.
void THtMatrixData::Decompose(float& ScaleX, float& ScaleY, float& Shear, float& Angle) const
{
    ScaleX = std::hypot(M11(), M12());
    float a = M11();
    float b = M12();
    // A zero first row has no direction; the terms stay 0, and so do shear and angle.
    if (ScaleX != 0) {
        a /= ScaleX;
        b /= ScaleX;
    }
    Shear = a * M21() + b * M22();
    ScaleY = std::hypot(M21() - a * Shear, M22() - b * Shear);
    // A mirrored matrix is expressed by a negative ScaleY, while ScaleX stays non-negative.
    if ((a * M22() - M21() * b) * ScaleX * ScaleY < 0)
        ScaleY = -ScaleY;
    Angle = float(std::atan2(double(b), double(a)) * 180 / std::numbers::pi);
    if (Angle < 0)
        Angle += 360;
}

float THtMatrixData::RotationAngle() const
{
    float ScaleX = 0;
    float ScaleY = 0;
    float Shear = 0;
    float Angle = 0;
    Decompose(ScaleX, ScaleY, Shear, Angle);
    return Angle;
}

bool THtMatrixData::SameScaleRotate(const THtMatrixData& M) const
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(Data[i] - M.Data[i]) > 1e-6f)
            return false;
    return true;
}

QString THtMatrixData::AsString(bool UsePX) const
{
    TFastString S(64);
    // A scale with an offset is written as a matrix here; the two parts are written separately
    // only when one of them is absent.
    if (Flags == mfRotation || (IsScaled(*this) && (Dx() != 0 || Dy() != 0))) {
        AddFullMatrix(S, *this);
        return S.AsString();
    }
    if (!(NearZero(Dx()) && NearZero(Dy())))
        AddTranslate(S, *this, UsePX);
    if (IsScaled(*this))
        AddScale(S, *this);
    return S.AsString();
}

QString THtMatrixData::AsStringScaleRotate() const
{
    TFastString S(64);
    if (Flags == mfRotation)
        AddFunction(S, QLatin1StringView("matrix"), {M11(), M12(), M21(), M22(), 0, 0});
    else if (ScaleDiffersFromOne(*this))
        AddScale(S, *this);
    return S.AsString();
}

THtCustomMatrix::THtCustomMatrix(float m11, float m12, float m21, float m22, float dx, float dy)
{
    Matrix.Init(m11, m12, m21, m22, dx, dy);
}

THtCustomMatrix THtCustomMatrix::CreateScaled(float ScaleX, float ScaleY)
{
    return THtCustomMatrix(ScaleX, 0, 0, ScaleY, 0, 0);
}

THtCustomMatrix THtCustomMatrix::CreateRotation(float AAngle)
{
    THtCustomMatrix Result;
    Result.Matrix.CreateRotation(AAngle);
    return Result;
}

float THtCustomMatrix::Determinant() const
{
    return Matrix.M11() * Matrix.M22() - Matrix.M12() * Matrix.M21();
}

QString THtCustomMatrix::AsString(bool UsePX) const
{
    TFastString S(64);
    if (Matrix.Flags == mfRotation) {
        AddFullMatrix(S, Matrix);
        return S.AsString();
    }
    if (!(NearZero(Matrix.Dx()) && NearZero(Matrix.Dy()))) {
        S.AddChar(u' ');
        AddTranslate(S, Matrix, UsePX);
    }
    // Scale after translate in the text means that points are scaled first, as in the matrix
    // itself: scale 2 with offset (3, 4) gives " translate(3,4) scale(2,2)".
    if (ScaleDiffersFromOne(Matrix))
        AddScale(S, Matrix);
    return S.AsString();
}

THtCustomMatrixStack::THtCustomMatrixStack(bool AOwnsObjects)
    : THtObjectList<THtCustomMatrix>(AOwnsObjects), CurrentMatrix(std::make_unique<THtCustomMatrix>())
{}

THtCustomMatrixStack::~THtCustomMatrixStack()
{
    // Every saved matrix was made by the stack itself, so a stack created
    // without ownership would otherwise leak the ones left by unbalanced saves.
    OwnsObjects = true;
}

void THtCustomMatrixStack::SaveState()
{
    // The copy is made before the current matrix is released, so a failed allocation leaves the
    // current matrix in place.
    std::unique_ptr<THtCustomMatrix> Copy = CurrentMatrix->Clone();
    Add(CurrentMatrix.release());
    CurrentMatrix = std::move(Copy);
}

void THtCustomMatrixStack::RestoreState()
{
    if (IsEmpty())
        throw EHtCanvasAssertion(QStringLiteral("Assertion failure (htcanvas)"));
    // Extracting hands the saved matrix over without deleting it; the reset then destroys the
    // matrix that was current.
    CurrentMatrix.reset(ExtractItem(Last(), FromEnd));
}
