/*
 * Renders 100 x 100 SVG documents to images and probes single pixels to see whether a mask or clip
 * path limits the painting. A mask counts here only when its content amounts to one plain region;
 * otherwise the target is painted in full, so red at the corners means the mask was ignored. The
 * last test skips rendering and feeds hand-built paths to AnalyzeMaskPath, whose verdicts on
 * outline direction match the overlap rules the rendered cases show.
 */
#include "svg_raster.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/svg/svg_clip_mask.h"

#include <gtest/gtest.h>

namespace {

// A red 100 x 100 square masked by the mask "m" defined by Content; the
// probes tell where red shows.
QImage Masked(const QString& Content, const QString& MaskAttrs = QString(), const QString& Shape = QString())
{
    // A caller's own Shape has to name mask='url(#m)' itself, because only the default rectangle
    // has the reference built in.
    const QString Target =
        Shape.isEmpty() ? QStringLiteral("<rect width='100' height='100' fill='red' mask='url(#m)' />") : Shape;
    return Render(Doc100(QStringLiteral("<defs><mask id='m' ") + MaskAttrs + QStringLiteral(">") + Content
                         + QStringLiteral("</mask></defs>") + Target));
}

// The wide margins let slightly blended pixels pass as red, while white still fails on its green
// and blue of 255.
bool IsRedAt(const QImage& I, int X, int Y)
{
    const QRgb P = I.pixel(X, Y);
    return qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60;
}

bool IsWhiteAt(const QImage& I, int X, int Y)
{
    const QRgb P = I.pixel(X, Y);
    return qRed(P) > 240 && qGreen(P) > 240 && qBlue(P) > 240;
}

// Masked: red inside (30..70) and white outside; unmasked: red everywhere.
void ExpectMaskedToCentre(const QImage& I)
{
    EXPECT_TRUE(IsRedAt(I, 50, 50));
    EXPECT_TRUE(IsWhiteAt(I, 10, 10));
    EXPECT_TRUE(IsWhiteAt(I, 90, 90));
}

// The corner probes decide: the centre is red with or without the mask, but (10, 10) and (90, 90)
// lie outside 30..70 and turn white once it applies.
void ExpectUnmasked(const QImage& I)
{
    EXPECT_TRUE(IsRedAt(I, 50, 50));
    EXPECT_TRUE(IsRedAt(I, 10, 10));
    EXPECT_TRUE(IsRedAt(I, 90, 90));
}

// The order of the h and v steps sets the drawing direction, which matters where two squares
// overlap. Square(30, 30, 30, true) gives "M30 30 h30 v30 h-30 z"; with false the path goes down
// first.
QString Square(int X, int Y, int S, bool Clockwise, const char* Fill = "white")
{
    const QString D = Clockwise ? QStringLiteral("M%1 %2 h%3 v%3 h-%3 z").arg(X).arg(Y).arg(S)
                                : QStringLiteral("M%1 %2 v%3 h%3 v-%3 z").arg(X).arg(Y).arg(S);
    return QStringLiteral("<path d='%1' fill='%2' />").arg(D, QString::fromLatin1(Fill));
}

}  // namespace

TEST(SvgClipMask, OpaqueWhiteShapesBecomeTheClip)
{
    // The traces of this test share one scope, so a failure prints each one set so far; the last
    // one set names the failing case.
    SCOPED_TRACE("black background first, then white");
    ExpectMaskedToCentre(Masked(QStringLiteral("<rect width='100' height='100' fill='black' />"
                                               "<rect x='30' y='30' width='40' height='40' fill='white' />")));
    SCOPED_TRACE("alpha mode: any opaque colour counts");
    ExpectMaskedToCentre(Masked(QStringLiteral("<rect x='30' y='30' width='40' height='40' fill='red' />"),
                                QStringLiteral("mask-type='alpha'")));
    SCOPED_TRACE("same direction squares: their union");
    // The squares cover 30..60 and 40..70. The probe (65, 35) lies in their common bounding box
    // but in neither square, so white there tells a true union from a box around both.
    const QImage Union = Masked(Square(30, 30, 30, true) + Square(40, 40, 30, true));
    EXPECT_TRUE(IsRedAt(Union, 35, 35));
    EXPECT_TRUE(IsRedAt(Union, 65, 65));
    EXPECT_TRUE(IsWhiteAt(Union, 10, 10));
    EXPECT_TRUE(IsWhiteAt(Union, 65, 35));
    SCOPED_TRACE("two separate squares with an even-odd rule");
    const QImage Two = Masked(QStringLiteral("<path d='M10 10 h20 v20 h-20 z M60 60 h20 v20 h-20 z' fill='white' "
                                             "fill-rule='evenodd' />"));
    EXPECT_TRUE(IsRedAt(Two, 20, 20));
    EXPECT_TRUE(IsRedAt(Two, 70, 70));
    EXPECT_TRUE(IsWhiteAt(Two, 50, 50));
}

TEST(SvgClipMask, MasksThatAreNoClipRegionAreIgnored)
{
    // Each entry breaks the plain region rule in its own way. The expected result is a fully
    // painted target, not a hidden one and not a partly masked one.
    const QString Cases[] = {
        // black over white
        QStringLiteral("<rect x='30' y='30' width='40' height='40' fill='white' />"
                       "<rect x='40' y='40' width='10' height='10' fill='black' />"),
        QStringLiteral("<rect x='30' y='30' width='40' height='40' fill='grey' />"),
        QStringLiteral("<rect x='30' y='30' width='40' height='40' fill='white' stroke='black' />"),
        QStringLiteral("<linearGradient id='g'><stop offset='0' stop-color='white' /></linearGradient>"
                       "<rect x='30' y='30' width='40' height='40' fill='url(#g)' />"),
        // an even-odd ring
        QStringLiteral("<path d='M20 20 h60 v60 h-60 z M40 40 h20 v20 h-20 z' fill='white' fill-rule='evenodd' />"),
        // overlapping squares drawn in opposite directions
        Square(30, 30, 30, true) + Square(40, 40, 30, false),
        // nine levels of groups
        QStringLiteral("<g><g><g><g><g><g><g><g><g><rect x='30' y='30' width='40' height='40' fill='white' />"
                       "</g></g></g></g></g></g></g></g></g>"),
    };
    for (const QString& Content : Cases) {
        SCOPED_TRACE(Content.toStdString());
        ExpectUnmasked(Masked(Content));
    }
    SCOPED_TRACE("eight levels still mask");
    // With the nine level case above, this pins the nesting limit from both sides.
    ExpectMaskedToCentre(
        Masked(QStringLiteral("<g><g><g><g><g><g><g><g><rect x='30' y='30' width='40' height='40' fill='white' />"
                              "</g></g></g></g></g></g></g></g>")));
    SCOPED_TRACE("a CSS mask-image rules out the SVG mask");
    // The value is none, yet declaring the property at all is enough to leave the mask attribute
    // unused.
    ExpectUnmasked(Masked(QStringLiteral("<rect x='30' y='30' width='40' height='40' fill='white' />"), QString(),
                          QStringLiteral("<rect width='100' height='100' fill='red' mask='url(#m)' "
                                         "style='mask-image: none' />")));
}

TEST(SvgClipMask, TheMaskRectangleLimitsTheRegion)
{
    // A white rectangle larger than the mask rectangle (user space 20..60).
    const QImage I = Masked(QStringLiteral("<rect width='100' height='100' fill='white' />"),
                            QStringLiteral("maskUnits='userSpaceOnUse' x='20' y='20' width='40' height='40'"));
    EXPECT_TRUE(IsRedAt(I, 40, 40));
    EXPECT_TRUE(IsWhiteAt(I, 10, 10));
    // White content covers this point, so only the mask rectangle, which ends at 60, can cut it
    // off.
    EXPECT_TRUE(IsWhiteAt(I, 70, 70));
    float V = 0;
    // Without text the fourth argument serves as the default, here -0.1. The next call, with the
    // flag false and a reference of -1, is refused.
    EXPECT_TRUE(ReadMaskLength(QString(), true, 1, -0.1f, V));
    EXPECT_FLOAT_EQ(V, -0.1f);
    EXPECT_FALSE(ReadMaskLength(QString(), false, -1, 1.2f, V));
    // A percentage is taken of the third argument: 50% of 200 gives 100.
    EXPECT_TRUE(ReadMaskLength(QStringLiteral("50%"), false, 200, 0, V));
    EXPECT_FLOAT_EQ(V, 100);
}

TEST(SvgClipMask, ClipsShapesAndGroupsButNotCircles)
{
    const QString Clip = QStringLiteral("<clipPath id='c'><rect x='30' y='30' width='40' height='40' /></clipPath>");
    ExpectMaskedToCentre(
        Render(Doc100(Clip + QStringLiteral("<rect width='100' height='100' fill='red' clip-path='url(#c)' />"))));
    // Each child covers only half of the clip, with the seam at x = 50, so the clip has to act on
    // the group as a whole.
    ExpectMaskedToCentre(
        Render(Doc100(Clip
                      + QStringLiteral("<g clip-path='url(#c)'><rect width='50' height='100' fill='red' />"
                                       "<rect x='50' width='50' height='100' fill='red' /></g>"))));
    const QImage Circle =
        Render(Doc100(Clip + QStringLiteral("<circle cx='50' cy='50' r='50' fill='red' clip-path='url(#c)' />")));
    EXPECT_TRUE(IsRedAt(Circle, 15, 50)) << "circles take no clip path";
    SCOPED_TRACE("object-bounding-box units use the raw numbers");
    // The scale makes one user unit 20 pixels. Read raw, the 1 x 1 clip ends at pixel 20, so (30,
    // 30) is white; measured against the 5 x 5 box it would reach pixel 100 and leave that point
    // red.
    const QImage Unit = Render(Doc100(QStringLiteral("<clipPath id='u' clipPathUnits='objectBoundingBox'>"
                                                     "<rect width='1' height='1' /></clipPath><g "
                                                     "transform='scale(20)'><rect width='5' height='5' fill='red' "
                                                     "clip-path='url(#u)' /></g>")));
    EXPECT_TRUE(IsRedAt(Unit, 10, 10));
    EXPECT_TRUE(IsWhiteAt(Unit, 30, 30));
}

TEST(SvgClipMask, OutlineAnalysis)
{
    auto SquarePath = [](bool Clockwise) {
        auto Path = std::make_unique<THtCustomPath>();
        THtCustomPath& P = *Path;
        P.MoveTo(0, 0);
        if (Clockwise) {
            P.LineTo(10, 0);
            P.LineTo(10, 10);
            P.LineTo(0, 10);
        } else {
            P.LineTo(0, 10);
            P.LineTo(10, 10);
            P.LineTo(10, 0);
        }
        P.CloseFigure();
        return Path;
    };
    const THtMatrixData Identity;
    // Each path lives only until the end of its statement, so the checks below use just what the
    // analysis itself holds.
    const TSvgMaskAnalysis CW = AnalyzeMaskPath(*SquarePath(true), Identity);
    const TSvgMaskAnalysis CCW = AnalyzeMaskPath(*SquarePath(false), Identity);
    ASSERT_EQ(CW.Outcome, moAccepted);
    ASSERT_EQ(CW.Subpaths.size(), 1u);
    ASSERT_EQ(CCW.Subpaths.size(), 1u);
    EXPECT_NE(CW.Subpaths[0].Orientation, soComplex);
    // The test fixes no name for either direction, only that the two differ. Telling them apart is
    // what allows overlapping squares drawn the same way and refuses opposite ones.
    EXPECT_NE(CW.Subpaths[0].Orientation, CCW.Subpaths[0].Orientation);

    THtCustomPath Bowtie;
    // The two diagonals cross at (5, 5) and the halves turn opposite ways, so the signed area is
    // 0. The expected answer is still soComplex, not soDegenerate.
    Bowtie.MoveTo(0, 0);
    Bowtie.LineTo(10, 10);
    Bowtie.LineTo(10, 0);
    Bowtie.LineTo(0, 10);
    Bowtie.CloseFigure();
    const TSvgMaskAnalysis Crossed = AnalyzeMaskPath(Bowtie, Identity);
    ASSERT_EQ(Crossed.Subpaths.size(), 1u);
    EXPECT_EQ(Crossed.Subpaths[0].Orientation, soComplex);

    THtCustomPath Line;
    Line.MoveTo(0, 0);
    Line.LineTo(10, 0);
    // A single segment encloses no area but still yields a subpath, unlike the path without points
    // below, which has its own outcome.
    EXPECT_EQ(AnalyzeMaskPath(Line, Identity).Subpaths[0].Orientation, soDegenerate);
    EXPECT_EQ(AnalyzeMaskPath(THtCustomPath(), Identity).Outcome, moEmpty);

    THtMatrixData Huge;
    // The corner at 10 lands at 1e8. The same square is accepted under Identity, so the limit
    // applies to transformed coordinates.
    Huge.Scale(1e7f, 1e7f);
    EXPECT_EQ(AnalyzeMaskPath(*SquarePath(true), Huge).Outcome, moFail) << "coordinates beyond the limit";
}
