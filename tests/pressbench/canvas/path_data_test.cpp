/*
 * Checks how path text becomes path operations and how recorded paths are written back as text.
 * Reading goes through a path class that logs its drawing calls, so a result can be compared as
 * one short string, while arcs are also checked by their geometry and through the numeric helpers.
 * Writing is compared with exact text. The last tests join both directions: written text is parsed
 * again, first for a fixed path and then for random input.
 */
#include "pressbench/canvas/path_data.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/matrix.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Rounds to four decimals so that float noise doesn't reach the expected strings. Adding 0.0 turns
// a negative zero into zero: -0.00001 rounds to -0 and would otherwise print as "-0".
QString Num4(float Value)
{
    return QString::number(std::nearbyint(double(Value) * 1e4) / 1e4 + 0.0);
}

QString Pt4(const TPointF& P)
{
    return Num4(P.X) + u',' + Num4(P.Y);
}

// A path class of its own that logs the operations the reader calls, so
// that the reader is seen working through the virtual operations alone.
class TLogPath : public THtPath
{
public:
    QStringList Log;
    // Unrounded points, one array per curve call, for checks finer than the rounded log allows.
    std::vector<TPointFArray> Curves;

    void Clear() override { Log.clear(); }
    std::unique_ptr<THtPath> Clone() const override { return std::make_unique<TLogPath>(); }
    void CloseFigure() override { Log << QStringLiteral("Z"); }
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float) override
    {
        // The log holds the box of the ellipse, not its radii: radius 10 around 10,0 is written as
        // 0,-10,20,20. The last parameter of the call is not logged.
        Log << u'A' + QStringList{Num4(X), Num4(Y), Num4(w), Num4(h), Num4(StartAngle), Num4(SweepAngle)}.join(u',');
    }
    void AddBeziers(std::span<const TPointF> Points) override { LogPoints(u'C', Points); }
    void AddQBeziers(std::span<const TPointF> Points) override { LogPoints(u'Q', Points); }
    // This one, GetBounds and Transform only complete the interface; a call to them leaves nothing
    // in the log.
    void AddPath(const THtPath&) override {}
    void GetBounds(TRectF& R, const THtMatrixData*) const override { R = {}; }
    void Transform(const THtMatrixData&) override {}
    void MoveTo(float CX, float CY) override { Log << u'M' + Pt4({CX, CY}); }
    void LineTo(float X, float Y) override { Log << u'L' + Pt4({X, Y}); }

private:
    // Makes one log entry per call however many points it gets, so the expected strings also fix
    // which segments are passed together.
    void LogPoints(QChar Letter, std::span<const TPointF> Points)
    {
        QStringList Texts;
        for (const TPointF& P : Points)
            Texts << Pt4(P);
        Log << Letter + Texts.join(u' ');
        Curves.emplace_back(Points.begin(), Points.end());
    }
};

QString Read(const QString& Data)
{
    TLogPath Path;
    Path.Parse(Data);
    return Path.Log.join(u' ');
}

struct TParseCase
{
    const char16_t* Data;
    const char16_t* Calls;
};

// Some cases worked out: after "Z" the reader moves back to the figure's start before it draws on,
// hence the extra "M0,0". "S" mirrors the last control point, so 2,2 around 3,3 gives 4,4; with no
// curve before it the current point is used. "T" does the same for "Q": 5,10 around 10,0 gives
// 15,-10. Text that doesn't start with a move draws nothing if it begins with a number, while a
// leading arc starts from 0,0. Radii of 0 or 1e37 turn the arc into a line.
const TParseCase ParseCases[] = {
    TParseCase{u"M10 20 30 40", u"M10,20 L30,40"}, TParseCase{u"m10 20 5 5", u"M10,20 L15,25"},
    TParseCase{u"M0 0 L10 0 10 10 Z L 20 20", u"M0,0 L10,0 L10,10 Z M0,0 L20,20"},
    TParseCase{u"M0 0 L10 0 Z m5 5 l1 1", u"M0,0 L10,0 Z M5,5 L6,6"}, TParseCase{u"M0 0 Z 5 5", u"M0,0 Z"},
    TParseCase{u"10 20 L30 40", u""}, TParseCase{u"M0 0 L10 10 X 20 20", u"M0,0 L10,10"},
    TParseCase{u"M0 0 h10 v10 H0 V0", u"M0,0 L10,0 L10,10 L0,10 L0,0"}, TParseCase{u"M5 5 h-1 v-2", u"M5,5 L4,5 L4,3"},
    // Commas and plus signs are skipped; a missing number is 0.
    TParseCase{u"M+1,+2,L3,,4", u"M1,2 L3,0 L4,0"}, TParseCase{u"M1e2 .5", u"M100,0.5"},
    TParseCase{u"M1e40 0", u"M1,0"}, TParseCase{u"M-5-.5", u"M-5,-0.5"}, TParseCase{u"M", u"M0,0"},
    TParseCase{u"M0 0 C1 1 2 2 3 3 S 5 5 6 6", u"M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6"},
    TParseCase{u"M0 0 S1 1 2 2 3 3 4 4", u"M0,0 C0,0 1,1 2,2 3,3 3,3 4,4"},
    TParseCase{u"M10 10 c1 1 2 2 3 3 s1 1 2 2", u"M10,10 C11,11 12,12 13,13 C14,14 14,14 15,15"},
    TParseCase{u"M0 0 Q 5 10 10 0 T 20 0", u"M0,0 Q5,10 10,0 Q15,-10 20,0"},
    TParseCase{u"M0 0 T10 0 20 0", u"M0,0 Q0,0 10,0 20,0 20,0"},
    TParseCase{u"M10 0 q5 10 10 0 t10 0", u"M10,0 Q15,10 20,0 Q25,-10 30,0"},
    // Arcs: centre form, degenerate and non-finite parameters.
    TParseCase{u"M0 0 A10 10 0 0 1 20 0", u"M0,0 A0,-10,20,20,180,180"},
    TParseCase{u"M0 0 a10 10 0 0 0 20 0", u"M0,0 A0,-10,20,20,180,-180"},
    TParseCase{u"M0 0 A0 10 0 0 1 20 0", u"M0,0 L20,0"}, TParseCase{u"M5 5 A10 10 0 0 1 5 5", u"M5,5"},
    TParseCase{u"M0 0 A1e37 1e37 0 0 1 20 0", u"M0,0 L20,0"}, TParseCase{u"A0 10 0 0 1 20 0", u"M0,0 L20,0"}};

TEST(CanvasPathData, ReadsIntoPathOperations)
{
    for (const TParseCase& Case : ParseCases) {
        const QString Data = QString::fromUtf16(Case.Data);
        EXPECT_EQ(Read(Data).toStdString(), QString::fromUtf16(Case.Calls).toStdString()) << Data.toStdString();
    }
}

TEST(CanvasPathData, ArcFlagsAreSingleCharacters)
{
    // In "0 11 20 0" the rotation is 0, each 1 is a flag and the end is 20,0. Reading 11 as one
    // number would shift all values after it.
    EXPECT_EQ(Read(QStringLiteral("M0 0 a10 12 0 11 20 0")), Read(QStringLiteral("M0 0 a10 12 0 1 1 20 0")));
    // A sign in front of a flag is skipped, so -1 still counts as 1.
    EXPECT_EQ(Read(QStringLiteral("M0 0 a10 12 0 -1 +1 20 0")), Read(QStringLiteral("M0 0 a10 12 0 1 1 20 0")));
}

// The Bezier points of an arc lie on its ellipse and the last one is exact.
void ExpectArcCurves(const QString& Data, double CX, double CY, double R, const TPointF& End)
{
    TLogPath Path;
    Path.Parse(Data);
    // The whole arc must arrive in one call; the code below reads only the first array.
    ASSERT_EQ(Path.Curves.size(), 1u) << Path.Log.join(u' ').toStdString();
    const TPointFArray& Points = Path.Curves[0];
    // Each segment brings two control points and an end point.
    ASSERT_EQ(Points.size() % 3, 0u);
    // Compared exactly, without a tolerance, so that the next segment starts at the very point
    // given in the text.
    EXPECT_EQ(Points.back().X, End.X);
    EXPECT_EQ(Points.back().Y, End.Y);
    // Indexes 2, 5, 8 and so on are the segment ends. The control points between them lie off the
    // circle and are not checked.
    for (std::size_t i = 2; i < Points.size(); i += 3)
        EXPECT_NEAR(std::hypot(Points[i].X - CX, Points[i].Y - CY), R, 1e-3);
}

TEST(CanvasPathData, ArcsExactWhereCentreFormIsTooFar)
{
    // The radii are too small by 5: the exact conversion scales them to 10.
    ExpectArcCurves(QStringLiteral("M0 0 A5 5 0 0 1 20 0"), 10, 0, 10, {20, 0});
    // A rotated arc is always converted into curves.
    ExpectArcCurves(QStringLiteral("M0 0 A10 10 30 0 1 20 0"), 10, 0, 10, {20, 0});
}

TEST(CanvasPathData, ArcHelpers)
{
    // Starts with one point to show that the output is emptied even when start and end coincide
    // and there is no arc.
    TPointFArray Points{{1, 1}};
    EXPECT_EQ(THtPath::SvgArcToBeziers(0, 0, 0, 0, 5, 5, 0, false, true, Points), sakNone);
    EXPECT_TRUE(Points.empty());
    // A radius that is not a number falls back to a straight line instead of spreading into the
    // points.
    EXPECT_EQ(THtPath::SvgArcToBeziers(0, 0, 10, 0, NAN, 5, 0, false, true, Points), sakLine);
    EXPECT_EQ(THtPath::SvgArcToBeziers(0, 0, 10, 0, 5, 5, 0, true, true, Points), sakCurves);
    EXPECT_EQ(Points.size(), 6u);  // a half circle: two quarter segments

    // A chord of 20 needs a radius of at least 10, so 10 just reaches and 5 does not. Negative and
    // huge radii are sent to the exact way too. In the last case the chord is 1e-5, while floats
    // near 1000 are about 6e-5 apart, too coarse to tell the two ends apart.
    EXPECT_FALSE(THtPath::SvgArcRot0NeedsExact(0, 0, 20, 0, 10, 10));
    EXPECT_TRUE(THtPath::SvgArcRot0NeedsExact(0, 0, 20, 0, 5, 5));
    EXPECT_TRUE(THtPath::SvgArcRot0NeedsExact(0, 0, 20, 0, -10, 10));
    EXPECT_TRUE(THtPath::SvgArcRot0NeedsExact(0, 0, 20, 0, 1e10, 10));
    EXPECT_TRUE(THtPath::SvgArcRot0NeedsExact(0, 0, 1e-5, 0, 1e3, 1e3));

    float CX, CY, AStart, ASweep;
    // The centre lies midway between the ends at 10,0. Seen from there the start is on the left,
    // at 180 degrees, and the arc runs half a turn.
    THtPath::CalcArc(0, 0, 20, 0, 10, 10, 0, false, true, CX, CY, AStart, ASweep);
    EXPECT_FLOAT_EQ(CX, 10);
    EXPECT_NEAR(CY, 0, 1e-5);
    EXPECT_NEAR(AStart, 180, 1e-3);
    EXPECT_NEAR(ASweep, 180, 1e-3);
    // With equal ends there is no arc: the centre falls on the point and the sweep is 0.
    THtPath::CalcArc(3, 4, 3, 4, 10, 10, 0, false, true, CX, CY, AStart, ASweep);
    EXPECT_EQ(CX, 3);
    EXPECT_EQ(CY, 4);
    EXPECT_EQ(ASweep, 0);
}

TEST(CanvasPathData, MoveKeptInRecordedPath)
{
    // The move to the current point is dropped by MoveTo's merging, but the
    // reader keeps it in the recorded path.
    THtCustomPath Path;
    Path.Parse(QStringLiteral("M0 0 L5 5 M5 5 L6 6"));
    ASSERT_EQ(Path.Count(), 4);
    // The records are move, line, move, line, so index 2 is the move that repeats 5,5.
    EXPECT_EQ(Path.GetRec(2).Kind, prMoveTo);
    EXPECT_EQ(Path.GetRec(3).Kind, prLineTo);
}

TEST(CanvasPathData, AppendsWithoutClearing)
{
    THtCustomPath Path;
    Path.Parse(QStringLiteral("M0 0 L5 0"));
    Path.Parse(QStringLiteral("M0 10 L5 10"));
    // Two records from each call: the second text is added behind the first.
    EXPECT_EQ(Path.Count(), 4);
}

struct TWriteCase
{
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Build)(THtCustomPath&);
    const char16_t* Expected;
};

// The expected text is exact, trailing spaces included. Lines come out relative, a zero before the
// decimal point is dropped, and a letter is left out when the command repeats. A full circle is
// written as two halves, since an arc whose ends coincide would draw nothing. An ellipse record
// gives no text at all.
const TWriteCase WriteCases[] = {
    TWriteCase{"empty", [](THtCustomPath&) {}, u""},
    TWriteCase{"rectangle", [](THtCustomPath& P) { P.AddRectangle(0, 0, 10, 10); }, u"M0 0h10 v10 h-10 z "},
    TWriteCase{"last-line-closes",
               [](THtCustomPath& P) {
                   P.MoveTo(0, 0);
                   P.LineTo(10, 0);
                   P.LineTo(10, 10);
                   // The third line returns to the start, so it is written as "z".
                   P.LineTo(0, 0);
               },
               u"M0 0h10 v10 z "},
    TWriteCase{"line-only-keeps-line",
               [](THtCustomPath& P) {
                   P.MoveTo(0, 0);
                   P.LineTo(10, 0);
                   // Only one line comes before the return, so it stays a line: "-10" continues
                   // the "h".
                   P.LineTo(0, 0);
               },
               u"M0 0h10 -10 "},
    TWriteCase{"fractions", [](THtCustomPath& P) { P.MoveTo(.5f, -.25f); }, u"M.5 -.25"},
    TWriteCase{"relative-curves",
               [](THtCustomPath& P) {
                   P.MoveTo(0, 0);
                   // Three decimals are kept: 3.23456 becomes 3.235, and the next control point at
                   // 4 is written relative to it as .765.
                   P.AddBeziers(std::vector<TPointF>{{1, 1}, {2, 2}, {3.23456f, 3}, {4, 4}, {5, 5}, {6, 6}});
               },
               u"M0 0c1 1,2 2,3.235 3 .765 1,1.765 2,2.765 3"},
    TWriteCase{"arc-then-absolute-curve",
               [](THtCustomPath& P) {
                   // The box puts the centre at 10,10 with radius 10, so 180 degrees starts at
                   // 0,10 and half a turn ends at 20,10.
                   P.AddArc(0, 0, 20, 20, 180, 180, 1);
                   P.AddBeziers(std::vector<TPointF>{{21, 11}, {22, 12}, {23, 13}});
               },
               u"M0 10A10 10 0 0 1 20 10 C21 11,22 12,23 13 "},
    TWriteCase{"full-circle-two-halves", [](THtCustomPath& P) { P.AddArc(0, 0, 20, 20, 0, 360, 1); },
               u"M20 10A10 10 0 0 1 0 10 10 10 0 0 1 20 10 "},
    TWriteCase{"arc-joined-by-line",
               [](THtCustomPath& P) {
                   P.MoveTo(0, 0);
                   // At 90 degrees the arc starts at 10,20, which is joined to 0,0 by a line
                   // without a letter of its own. The sweep of -270 sets the large flag to 1 and
                   // the direction flag to 0, and it ends at 0,10.
                   P.AddArc(0, 0, 20, 20, 90, -270, 1);
               },
               u"M0 0 10 20A10 10 0 1 0 0 10 "},
    TWriteCase{"ellipse-not-written", [](THtCustomPath& P) { P.AddEllipse(0, 0, 5, 5); }, u""}};

TEST(CanvasPathData, WritesRecords)
{
    for (const TWriteCase& Case : WriteCases) {
        THtCustomPath Path;
        Case.Build(Path);
        EXPECT_EQ(Path.AsString().toStdString(), QString::fromUtf16(Case.Expected).toStdString()) << Case.Name;
    }
}

TEST(CanvasPathData, WriterRoundTrip)
{
    THtCustomPath Path;
    Path.Parse(QStringLiteral(
        "M10 10 L20 10 L20 20 C25 25 30 25 35 20 Q40 10 45 20 A10 10 0 0 1 65 20 L70 30 Z M100 100 h5 v5 z"));
    const QString Data = Path.AsString();
    THtCustomPath Again;
    Again.Parse(Data);
    // Stops the test on a mismatch, because the loop uses the same index for both paths.
    ASSERT_EQ(Again.Count(), Path.Count()) << Data.toStdString();
    for (int i = 0; i < Path.Count(); ++i) {
        const THtPathRec& A = Path.GetRec(i);
        const THtPathRec& B = Again.GetRec(i);
        ASSERT_EQ(A.Kind, B.Kind) << i;
        // Exact equality can't hold: the writer rounds to three decimals.
        EXPECT_NEAR(A.Point.X, B.Point.X, 2e-3);
        EXPECT_NEAR(A.Point.Y, B.Point.Y, 2e-3);
        ASSERT_EQ(A.Points.size(), B.Points.size()) << i;
        for (std::size_t k = 0; k < A.Points.size(); ++k) {
            EXPECT_NEAR(A.Points[k].X, B.Points[k].X, 2e-3) << i;
            EXPECT_NEAR(A.Points[k].Y, B.Points[k].Y, 2e-3) << i;
        }
    }
}

TEST(CanvasPathData, SeededRandomTextsTerminate)
{
    static const char16_t Alphabet[] = u"MmLlHhVvCcSsQqTtAaZzXe0123456789012345678.-+,  \t\n";
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 Random(20261217);
    // Both bounds are included and std::size counts the closing zero, so the last letter is at
    // size - 2.
    std::uniform_int_distribution<int> Pick(0, int(std::size(Alphabet)) - 2);
    std::uniform_int_distribution<int> Length(0, 120);
    for (int Round = 0; Round < 3000; ++Round) {
        QString Data;
        // A length of 0 is possible, so empty text is covered as well.
        for (int n = Length(Random); n > 0; --n)
            Data += QChar(Alphabet[Pick(Random)]);
        THtCustomPath Path;
        Path.Parse(Data);
        TLogPath Log;
        // The same text also goes through the logging class, which takes the virtual operations
        // without merging them.
        Log.Parse(Data);
        // What the writer makes of it reads back.
        THtCustomPath Again;
        // There is nothing to compare: the test passes when all three calls return for each text.
        Again.Parse(Path.AsString());
    }
}

}  // namespace
