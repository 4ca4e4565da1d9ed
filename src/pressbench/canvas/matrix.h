#pragma once
// 2-D affine transforms. THtMatrixData is a plain value holding the six terms
// in the XFORM order (M11, M12, M21, M22, Dx, Dy) and a classification that
// every operation keeps current, so that the hot paths and the SVG output can
// take shortcuts. A point (x, y) maps to
// (x*M11 + y*M21 + Dx, x*M12 + y*M22 + Dy) (row vector times matrix).
// THtCustomMatrix wraps the record in an object; THtCustomMatrixStack keeps a
// current matrix and the saved ones for save and restore.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_lists.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// A violated precondition of the canvas unit; the message is
// "Assertion failure (htcanvas)".
DECLARE_EXCEPTION(EHtCanvasAssertion, Exception)

enum THtMatrixFlag : quint8
{
    mfIdentity,
    mfTranslation,
    mfScale,
    mfNegativeScale,
    mfRotation  // any rotation or shear
};

struct THtMatrixData
{
    float Data[6] = {1, 0, 0, 1, 0, 0};  // M11, M12, M21, M22, Dx, Dy
    THtMatrixFlag Flags = mfIdentity;

    float& M11() { return Data[0]; }
    float& M12() { return Data[1]; }
    float& M21() { return Data[2]; }
    float& M22() { return Data[3]; }
    float& Dx() { return Data[4]; }
    float& Dy() { return Data[5]; }
    float M11() const { return Data[0]; }
    float M12() const { return Data[1]; }
    float M21() const { return Data[2]; }
    float M22() const { return Data[3]; }
    float Dx() const { return Data[4]; }
    float Dy() const { return Data[5]; }

    // Sets the six terms and classifies.
    void Init(float a11, float a12, float a21, float a22, float a31, float a32);
    void Reset();  // identity
    // Rotation by AAngle degrees (clockwise on the y-down screen).
    void CreateRotation(float AAngle);
    // Classifies the terms anew.
    void UpdateFlags();

    // The operations below apply after the existing transform.
    void Translate(float dx, float dy);
    void Scale(float ScaleX, float ScaleY);
    void Rotate(float Angle);  // degrees
    // Self becomes M followed by self: a point is transformed by M first.
    void Multiply(const THtMatrixData& M);
    // Replaces the matrix by its adjugate; the classification is kept.
    void Adjoint();
    // A matrix whose determinant is below 1e-4 becomes the identity; always
    // answers true.
    bool Inverse();

    TPointF TransformPoint(const TPointF& P) const;
    TPoint TransformPoint(const TPoint& P) const;  // rounded, ties to even
    // The bounding rectangle of the transformed rectangle.
    TRectF TransformRect(const TRectF& R) const;

    float XScale() const;       // |M11| + |M12|
    float YScale() const;       // |M21| + |M22|
    float ScaleFactor() const;  // hypot(M11, M12)
    bool HasRotation() const { return Flags == mfRotation; }
    // Angle in degrees, 0 <= Angle < 360.
    void Decompose(float& ScaleX, float& ScaleY, float& Shear, float& Angle) const;
    float RotationAngle() const;
    // The linear parts agree within 1e-6 (translations are not compared).
    bool SameScaleRotate(const THtMatrixData& M) const;

    // SVG/CSS transform text: "translate(3,4)", " scale(2,2)",
    // "matrix(2,0,0,2,3,4)", empty for the identity.
    QString AsString(bool UsePX) const;
    // The linear part only: "matrix(a,b,c,d,0,0)", " scale(x,y)" or empty.
    QString AsStringScaleRotate() const;
};

// A matrix object; every operation forwards to Matrix.
class THtCustomMatrix
{
public:
    // The defaults give the identity.
    explicit THtCustomMatrix(float m11 = 1, float m12 = 0, float m21 = 0, float m22 = 1, float dx = 0, float dy = 0);
    static THtCustomMatrix CreateScaled(float ScaleX, float ScaleY);
    static THtCustomMatrix CreateRotation(float AAngle);

    void Reset() { Matrix.Reset(); }
    void Translate(float dx, float dy) { Matrix.Translate(dx, dy); }
    void Scale(float ScaleX, float ScaleY) { Matrix.Scale(ScaleX, ScaleY); }
    void Rotate(float Angle) { Matrix.Rotate(Angle); }
    bool Inverse() { return Matrix.Inverse(); }
    TPointF TransformPoint(const TPointF& P) const { return Matrix.TransformPoint(P); }
    TRectF TransformRect(const TRectF& R) const { return Matrix.TransformRect(R); }
    bool HasRotation() const { return Matrix.HasRotation(); }
    bool IsIdentity() const { return Matrix.Flags == mfIdentity; }
    float Determinant() const;
    // Self becomes M followed by self.
    void Multiply(const THtCustomMatrix& M) { Matrix.Multiply(M.Matrix); }
    void MultiplyData(const THtMatrixData& Data) { Matrix.Multiply(Data); }
    void Assign(const THtCustomMatrix& M) { Matrix = M.Matrix; }
    void GetMatrixData(THtMatrixData& Data) const { Data = Matrix; }
    std::unique_ptr<THtCustomMatrix> Clone() const { return std::make_unique<THtCustomMatrix>(*this); }

    // Unlike the record's form, a scale with a translation is written as
    // " translate(...) scale(...)" (each part with a leading blank).
    QString AsString(bool UsePX) const;
    QString AsStringScaleRotate() const { return Matrix.AsStringScaleRotate(); }

    THtMatrixData Matrix;
};

// The saved matrices live in the list, the newest last.
class THtCustomMatrixStack : public THtObjectList<THtCustomMatrix>
{
public:
    // The current matrix starts as the identity.
    explicit THtCustomMatrixStack(bool AOwnsObjects);
    ~THtCustomMatrixStack() override;

    // The current matrix becomes M followed by it.
    void Multiply(const THtMatrixData& M) { CurrentMatrix->MultiplyData(M); }
    // Saves the current matrix and continues with a copy of it.
    void SaveState();
    // Returns to the most recently saved matrix; raises EHtCanvasAssertion
    // when none is saved (the stack is left unchanged).
    void RestoreState();

    std::unique_ptr<THtCustomMatrix> CurrentMatrix;  // never null
};
