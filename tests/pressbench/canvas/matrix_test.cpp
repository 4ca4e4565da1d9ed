// Affine matrices: classification, products, inversion, rectangles, text
// forms and the save/restore stack.

#include "pressbench/canvas/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Going through Init matters, because it also derives Flags from the terms.
THtMatrixData Make(float m11, float m12, float m21, float m22, float dx, float dy)
{
    THtMatrixData M;
    M.Init(m11, m12, m21, m22, dx, dy);
    return M;
}

// Terms are compared with a tolerance but Flags exactly, so matrices with equal terms and
// different classes count as different.
void ExpectSameMatrix(const THtMatrixData& A, const THtMatrixData& B)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(A.Data[i], B.Data[i], 1e-5) << "term " << i;
    EXPECT_EQ(A.Flags, B.Flags);
}

struct TClassifyCase
{
    float Terms[6];
    THtMatrixFlag Expected;
};

TEST(CanvasMatrix, InitClassifies)
{
    // Offsets and scales within 0.00005 of the identity still count as identity, while an m12 of
    // only 0.00001 already makes a rotation.
    const TClassifyCase Cases[] = {
        {{1, 0, 0, 1, 0.00005f, 0}, mfIdentity}, {{1, 0, 0, 1, 3, 0}, mfTranslation},
        {{2, 0, 0, 2, 0, 0}, mfScale},           {{1, 0, 0, 1.00005f, 0, 0}, mfIdentity},
        {{-1, 0, 0, 1, 0, 0}, mfNegativeScale},  {{1, 0.00001f, 0, 1, 0, 0}, mfRotation},
        {{1, 0, 0.5f, 1, 0, 0}, mfRotation},  // a shear counts as a rotation
    };
    for (const TClassifyCase& C : Cases) {
        const THtMatrixData M = Make(C.Terms[0], C.Terms[1], C.Terms[2], C.Terms[3], C.Terms[4], C.Terms[5]);
        EXPECT_EQ(M.Flags, C.Expected) << M.AsString(false).toStdString();
    }
}

TEST(CanvasMatrix, OperationsApplyAfterTheExistingTransform)
{
    THtMatrixData M;
    M.Translate(10, 0);
    EXPECT_EQ(M.Flags, mfTranslation);
    // The scale acts on the moved point: 0 goes to 10 and then to 20. Scaling first would end at
    // 10. The class becomes mfScale although the translation is still there, so a flag does not
    // say that the other terms are zero.
    M.Scale(2, 2);
    EXPECT_EQ(M.Flags, mfScale);
    const TPointF P = M.TransformPoint(TPointF{0, 0});
    EXPECT_FLOAT_EQ(P.X, 20);
    EXPECT_FLOAT_EQ(P.Y, 0);

    THtMatrixData R;
    R.Translate(5, 0);
    R.Rotate(90);
    EXPECT_TRUE(R.HasRotation());
    const TPointF Q = R.TransformPoint(TPointF{1, 0});  // (6, 0) turned clockwise
    EXPECT_NEAR(Q.X, 0, 1e-5);
    EXPECT_NEAR(Q.Y, 6, 1e-5);
}

TEST(CanvasMatrix, MultiplyAppliesTheArgumentFirst)
{
    THtMatrixData S = Make(2, 0, 0, 2, 0, 0);
    // (1, 1) moves to (4, 5) and is then doubled to (8, 10).
    S.Multiply(Make(1, 0, 0, 1, 3, 4));  // translate, then scale
    EXPECT_EQ(S.Flags, mfScale);
    const TPointF P = S.TransformPoint(TPointF{1, 1});
    EXPECT_FLOAT_EQ(P.X, 8);
    EXPECT_FLOAT_EQ(P.Y, 10);

    THtMatrixData T = Make(1, 0, 0, 1, 3, 4);
    // The mirroring comes first here: (1, 1) goes to (-2, 2), and adding (3, 4) gives (1, 6).
    T.Multiply(Make(-2, 0, 0, 2, 0, 0));
    EXPECT_EQ(T.Flags, mfNegativeScale);
    const TPointF Q = T.TransformPoint(TPointF{1, 1});
    EXPECT_FLOAT_EQ(Q.X, 1);
    EXPECT_FLOAT_EQ(Q.Y, 6);

    THtMatrixData Rot;
    Rot.CreateRotation(30);
    THtMatrixData Product = Make(2, 0, 0, 3, 1, 1);
    Product.Multiply(Rot);
    // Sending the point through both matrices in turn must agree with the product, which covers a
    // rotation mixed with unequal scales.
    const TPointF Direct = Make(2, 0, 0, 3, 1, 1).TransformPoint(Rot.TransformPoint(TPointF{4, 5}));
    const TPointF ViaProduct = Product.TransformPoint(TPointF{4, 5});
    EXPECT_NEAR(ViaProduct.X, Direct.X, 1e-4);
    EXPECT_NEAR(ViaProduct.Y, Direct.Y, 1e-4);
}

TEST(CanvasMatrix, MultiplyWithIdentityKeepsEverything)
{
    // One start each with rotation terms, a scale and a translation. ExpectSameMatrix compares
    // Flags too, so multiplying by the identity may not change the class.
    for (const THtMatrixData& Start : {Make(1, 0.5f, -0.5f, 1, 3, 4), Make(2, 0, 0, 2, 0, 0), Make(1, 0, 0, 1, 7, 0)}) {
        THtMatrixData M = Start;
        M.Multiply(THtMatrixData());
        ExpectSameMatrix(M, Start);
    }
}

TEST(CanvasMatrix, InverseOfNearSingularIsIdentity)
{
    THtMatrixData M = Make(0.005f, 0, 0, 0.01f, 3, 4);  // determinant 0.00005
    // The result is still true, and the translation of (3, 4) is dropped along with the rest.
    // Callers cannot tell this case from a real inverse by the return value.
    EXPECT_TRUE(M.Inverse());
    ExpectSameMatrix(M, THtMatrixData());
}

TEST(CanvasMatrix, InverseUndoesTheTransform)
{
    // The determinant is 2 x 3 + 1 x 1 = 7, far from singular. The point (11, -3) goes to (30, -5)
    // and has to come back.
    const THtMatrixData M = Make(2, 1, -1, 3, 5, -7);
    THtMatrixData Inv = M;
    EXPECT_TRUE(Inv.Inverse());
    const TPointF P = Inv.TransformPoint(M.TransformPoint(TPointF{11, -3}));
    EXPECT_NEAR(P.X, 11, 1e-4);
    EXPECT_NEAR(P.Y, -3, 1e-4);
}

TEST(CanvasMatrix, TransformRect)
{
    THtMatrixData Rot;
    Rot.CreateRotation(90);
    // The turned corners lie at (0, 0), (0, 10), (-10, 10) and (-10, 0); the result is the upright
    // box around them.
    const TRectF R = Rot.TransformRect({0, 0, 10, 10});
    EXPECT_NEAR(R.Left, -10, 1e-5);
    EXPECT_NEAR(R.Top, 0, 1e-5);
    EXPECT_NEAR(R.Right, 0, 1e-5);
    EXPECT_NEAR(R.Bottom, 10, 1e-5);

    EXPECT_EQ(Make(1, 0, 0, 1, 2, 3).TransformRect({0, 0, 10, 10}), (TRectF{2, 3, 12, 13}));
    EXPECT_EQ(Make(2, 0, 0, 3, 1, 0).TransformRect({0, 0, 10, 10}), (TRectF{1, 0, 21, 30}));
    // Mirroring sends the left edge to 0 and the right edge to -10, and the result is put back in
    // order so that Left stays below Right.
    EXPECT_EQ(Make(-1, 0, 0, 1, 0, 0).TransformRect({0, 0, 10, 10}), (TRectF{-10, 0, 0, 10}));
}

TEST(CanvasMatrix, IntegerPointsRoundHalfToEven)
{
    const THtMatrixData M = Make(1, 0, 0, 1, 0.5f, 0.5f);
    // 0.5 goes down to 0 and 1.5 up to 2; below, 1.5 and 2.5 both become 2. Rounding halves up
    // would give (1, 2) and (2, 3).
    EXPECT_EQ(M.TransformPoint(TPoint{0, 1}), (TPoint{0, 2}));
    EXPECT_EQ(M.TransformPoint(TPoint{1, 2}), (TPoint{2, 2}));
}

TEST(CanvasMatrix, DecomposeFindsScaleAndAngle)
{
    THtMatrixData M;
    M.CreateRotation(-30);
    // Multiply applies its argument first, so the matrix scales and then turns. In the opposite
    // order the unequal scales would bring in a shear.
    M.Multiply(Make(2, 0, 0, 3, 0, 0));
    float ScaleX = 0;
    float ScaleY = 0;
    float Shear = 0;
    float Angle = 0;
    M.Decompose(ScaleX, ScaleY, Shear, Angle);
    EXPECT_NEAR(ScaleX, 2, 1e-5);
    EXPECT_NEAR(ScaleY, 3, 1e-5);
    EXPECT_NEAR(Shear, 0, 1e-5);
    // Angles are reported as positive turns, so -30 comes back as 360 - 30 = 330.
    EXPECT_NEAR(Angle, 330, 1e-3);
    EXPECT_NEAR(M.RotationAngle(), 330, 1e-3);
    // The vertical scale of 3 does not enter: the factor is 2, not a mean of the two.
    EXPECT_NEAR(M.ScaleFactor(), 2, 1e-5);
    EXPECT_TRUE(M.SameScaleRotate(M));
    EXPECT_FALSE(M.SameScaleRotate(THtMatrixData()));
}

// Record is the text THtMatrixData gives and Object the text THtCustomMatrix gives for the same
// terms. They differ in leading spaces and in how a scale with a translation is written.
struct TTextCase
{
    THtMatrixData M;
    bool UsePX;
    const char* Record;
    const char* Object;
};

TEST(CanvasMatrix, AsString)
{
    // Numbers lose the zero before the point, so 0.5 is written .5. With UsePX the unit goes on
    // the values of translate but not on those of matrix.
    const TTextCase Cases[] = {
        {THtMatrixData(), false, "", ""},
        {Make(1, 0, 0, 1, 3, 4), false, "translate(3,4)", " translate(3,4)"},
        {Make(2, 0, 0, 2, 0, 0), false, " scale(2,2)", " scale(2,2)"},
        {Make(2, 0, 0, 2, 3, 4), false, "matrix(2,0,0,2,3,4)", " translate(3,4) scale(2,2)"},
        {Make(0.5f, 0, 0, -0.25f, 0, 0), false, " scale(.5,-.25)", " scale(.5,-.25)"},
        {Make(1, 0, 0, 1, 1.25f, 0), true, "translate(1.25px,0px)", " translate(1.25px,0px)"},
        {Make(0, 1, -1, 0, 5, 0), true, "matrix(0,1,-1,0,5,0)", "matrix(0,1,-1,0,5,0)"},
    };
    for (const TTextCase& C : Cases) {
        EXPECT_EQ(C.M.AsString(C.UsePX).toStdString(), C.Record);
        THtCustomMatrix Object;
        Object.Matrix = C.M;
        EXPECT_EQ(Object.AsString(C.UsePX).toStdString(), C.Object);
    }
    // This form leaves the translation out: the 5 becomes 0 in a matrix, and a pure translation
    // gives an empty text.
    EXPECT_EQ(Make(0, 1, -1, 0, 5, 0).AsStringScaleRotate().toStdString(), "matrix(0,1,-1,0,0,0)");
    EXPECT_EQ(Make(2, 0, 0, 2, 5, 0).AsStringScaleRotate().toStdString(), " scale(2,2)");
    EXPECT_EQ(Make(1, 0, 0, 1, 5, 0).AsStringScaleRotate().toStdString(), "");
}

TEST(CanvasMatrix, ObjectForms)
{
    const THtCustomMatrix Scaled = THtCustomMatrix::CreateScaled(2, 4);
    EXPECT_FLOAT_EQ(Scaled.Determinant(), 8);
    EXPECT_FALSE(Scaled.IsIdentity());
    std::unique_ptr<THtCustomMatrix> Copy = Scaled.Clone();
    // Resetting the copy must not reach the source, which still has its scale below.
    Copy->Reset();
    EXPECT_TRUE(Copy->IsIdentity());
    EXPECT_EQ(Scaled.Matrix.Flags, mfScale);
    EXPECT_TRUE(THtCustomMatrix::CreateRotation(45).HasRotation());
}

TEST(CanvasMatrix, StackSavesAndRestores)
{
    THtCustomMatrixStack Stack(true);
    EXPECT_TRUE(Stack.CurrentMatrix->IsIdentity());
    Stack.SaveState();
    Stack.Multiply(Make(1, 0, 0, 1, 5, 6));
    Stack.SaveState();
    Stack.Multiply(Make(2, 0, 0, 2, 0, 0));
    // Count is the number of saved states; the current matrix is not included.
    EXPECT_EQ(Stack.Count(), 2);
    // A restore undoes whatever was multiplied since the matching save, so the scale goes and the
    // translation stays.
    Stack.RestoreState();
    EXPECT_EQ(Stack.CurrentMatrix->Matrix.Flags, mfTranslation);
    Stack.RestoreState();
    EXPECT_TRUE(Stack.CurrentMatrix->IsIdentity());
    EXPECT_TRUE(Stack.IsEmpty());
}

TEST(CanvasMatrix, RestoreOnEmptyStackRaisesAssertion)
{
    for (const bool Owning : {true, false}) {
        THtCustomMatrixStack Stack(Owning);
        // Kept to show that the refused restore leaves the very same matrix object in place.
        THtCustomMatrix* Current = Stack.CurrentMatrix.get();
        // Written as try and catch because the message is checked as well as the type.
        try {
            Stack.RestoreState();
            ADD_FAILURE() << "no exception";
        } catch (const EHtCanvasAssertion& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Assertion failure")));
        }
        EXPECT_EQ(Stack.CurrentMatrix.get(), Current);
        Stack.SaveState();  // left unbalanced: the stack frees it either way
    }
}

}  // namespace
