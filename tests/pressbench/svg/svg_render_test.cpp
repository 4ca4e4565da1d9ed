/*
 * Renders small SVG fragments and probes pixels, or counts recorded calls where the number of
 * paints matters. Transforms, opacity, visibility and viewBox are checked at single points away
 * from edges, where antialiasing would blur the colour. A wider check draws a list of fixtures
 * with an external renderer as well and bounds the mean difference of the two pictures. Threads,
 * very deep trees and repeated paints have tests of their own.
 */
#include "svg_raster.h"

#include "pressbench/svg/svg_root.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {}  // namespace

TEST(SvgRender, CollapsedTransformHidesAGroupAndItsChildren)
{
    const QImage Shown = Render(Doc100(QStringLiteral("<g><rect width=50 height=50 fill=red /></g>")));
    EXPECT_EQ(Shown.pixelColor(25, 25), QColor(Qt::red));
    // A zero on one axis is enough to collapse the transform, so both forms must hide the child
    // along with the group.
    for (const char* T : {"scale(0)", "scale(0, 1)"}) {
        const QImage Hidden = Render(Doc100(
            QStringLiteral("<g transform='%1'><rect width=50 height=50 fill=red /></g>").arg(QString::fromLatin1(T))));
        EXPECT_EQ(Hidden.pixelColor(25, 25), QColor(Qt::white)) << T;
    }
    const QImage Moved =
        Render(Doc100(QStringLiteral("<g transform='translate(50 50)'><rect width=20 height=20 fill=blue /></g>")));
    EXPECT_EQ(Moved.pixelColor(60, 60), QColor(Qt::blue));
    EXPECT_EQ(Moved.pixelColor(10, 10), QColor(Qt::white));
}

TEST(SvgRender, GroupOpacityIsAppliedPerChild)
{
    const QImage I = Render(Doc100(QStringLiteral("<g opacity=0.5><rect width=60 height=60 fill=red />"
                                                  "<rect x=30 y=30 width=60 height=60 fill=blue /></g>")));
    // Half-opaque red on white is (255, 128, 128), and half-opaque blue over that is about (128,
    // 64, 191), hence the bounds of 100 and 150.
    const QColor Overlap = I.pixelColor(45, 45);
    // The red child shows through the blue one: no group compositing.
    EXPECT_GT(Overlap.red(), 100);
    EXPECT_GT(Overlap.blue(), 150);
    const QColor RedOnly = I.pixelColor(10, 10);
    EXPECT_NEAR(RedOnly.green(), 128, 3);
}

TEST(SvgRender, HiddenGroupPaintsAVisibleChild)
{
    const QImage I =
        Render(Doc100(QStringLiteral("<g visibility=hidden><rect width=40 height=40 fill=red />"
                                     "<rect x=50 width=40 height=40 fill=lime visibility=visible /></g>")));
    EXPECT_EQ(I.pixelColor(20, 20), QColor(Qt::white));
    // CSS lime is 0,255,0, which Qt calls green; CSS green would be 0,128,0.
    EXPECT_EQ(I.pixelColor(70, 20), QColor(Qt::green));
}

TEST(SvgRender, ViewBoxScalesContent)
{
    // Ten user units span 100 pixels, so the rect covers 50 to 100. The viewBox of Doc100 maps
    // units to pixels one to one, and a lost scale would not show with it.
    const QImage I = Render(QStringLiteral("<svg width=100 height=100 viewBox='0 0 10 10'>"
                                           "<rect x=5 y=5 width=5 height=5 fill=blue /></svg>"));
    EXPECT_EQ(I.pixelColor(75, 75), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(25, 25), QColor(Qt::white));
}

TEST(SvgRender, TwoThreadsPaintLikeOneAfterTheOther)
{
    const QString A = Doc100(QStringLiteral("<circle cx=50 cy=50 r=30 fill=orange stroke=black stroke-width=3 />"));
    const QString B = Doc100(QStringLiteral("<path d='M10 10 L90 20 L50 90 Z' fill=teal opacity=0.7 />"));
    // The sequential pictures are the expected result. Each thread then builds its own document
    // and writes its own image, so paints that disturb each other through shared state can show as
    // a pixel difference.
    const QImage SeqA = Render(A);
    const QImage SeqB = Render(B);
    QImage ParA;
    QImage ParB;
    std::thread T1([&] { ParA = Render(A); });
    std::thread T2([&] { ParB = Render(B); });
    T1.join();
    T2.join();
    EXPECT_EQ(ParA, SeqA);
    EXPECT_EQ(ParB, SeqB);
}

namespace {

// Mean absolute difference per channel of two images of the same size.
double MeanDifference(const QImage& A, const QImage& B)
{
    // RGB32 drops alpha and gives both images one pixel layout, so the premultiplied picture
    // compares directly with one loaded from a PNG.
    const QImage X = A.convertToFormat(QImage::Format_RGB32);
    const QImage Y = B.convertToFormat(QImage::Format_RGB32);
    double Sum = 0;
    for (int y = 0; y < X.height(); ++y)
        for (int x = 0; x < X.width(); ++x) {
            const QRgb P = X.pixel(x, y);
            const QRgb Q = Y.pixel(x, y);
            Sum += std::abs(qRed(P) - qRed(Q)) + std::abs(qGreen(P) - qGreen(Q)) + std::abs(qBlue(P) - qBlue(Q));
        }
    return Sum / (3.0 * X.width() * X.height());
}

// The reference renderer's picture of the same markup on white.
QImage ReferenceRender(const QString& SvgMarkup, const QTemporaryDir& Dir, int Index)
{
    const QString In = Dir.filePath(QStringLiteral("f%1.svg").arg(Index));
    const QString Out = Dir.filePath(QStringLiteral("f%1.png").arg(Index));
    QFile File(In);
    if (!File.open(QIODevice::WriteOnly))
        return QImage();
    QString Standalone = SvgMarkup;
    // A standalone file goes through an XML parser, which needs the SVG namespace declared; inside
    // HTML the svg element works without it.
    Standalone.replace(u"<svg "_qs, u"<svg xmlns='http://www.w3.org/2000/svg' "_qs);
    File.write(Standalone.toUtf8());
    File.close();
    QProcess P;
    P.start(QStringLiteral("rsvg-convert"),
            {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), Out, In});
    // waitForFinished is also false when the program could not be started, so a missing
    // installation gives a null image, like a failed run or one over 30 seconds.
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return QImage();
    return QImage(Out);
}

}  // namespace

// Features both renderers draw alike; group opacity, same-colour strokes
// and markers are left out on purpose, and so are the outlines of rounded
// and dashed rectangles, which the canvas draws its own way.
TEST(SvgRender, MatchesTheReferenceRenderer)
{
    // Attributes are quoted here, though the HTML parser would take many of them bare, because the
    // same text must also parse as XML.
    const QString Fixtures[] = {
        QStringLiteral(
            "<rect x='10' y='10' width='60' height='40' fill='#3060c0' stroke='#202020' stroke-width='4' />"),
        QStringLiteral("<rect x='10' y='10' width='80' height='60' rx='15' fill='orange' />"),
        QStringLiteral(
            "<circle cx='30' cy='30' r='20' fill='green' /><ellipse cx='65' cy='70' rx='30' ry='15' fill='purple' />"),
        QStringLiteral(
            "<line x1='10' y1='90' x2='90' y2='10' stroke='black' stroke-width='6' stroke-linecap='round' />"),
        QStringLiteral("<polygon points='50,5 95,95 5,95' fill='teal' /><polyline points='5,5 30,40 60,10' "
                       "fill='none' stroke='red' stroke-width='3' />"),
        QStringLiteral("<path d='M10 80 C 40 10, 65 10, 95 80 S 150 150, 180 80' fill='none' stroke='blue' "
                       "stroke-width='3' /><path d='M10 10 h30 v30 h-30 z' fill='crimson' />"),
        QStringLiteral(
            "<g transform='translate(50 50) rotate(45)'><rect x='-20' y='-20' width='40' height='40' fill='gold' "
            "/></g><g transform='scale(0.5)'><rect width='40' height='40' fill='black' /></g>"),
        QStringLiteral("<line x1='5' y1='50' x2='95' y2='50' stroke='black' stroke-width='4' "
                       "stroke-dasharray='10 5' />"),
        QStringLiteral("<defs><linearGradient id='a' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='red' />"
                       "<stop offset='0.6' stop-color='yellow' /><stop offset='1' stop-color='blue' />"
                       "</linearGradient></defs><rect x='10' y='10' width='80' height='50' fill='url(#a)' />"),
        QStringLiteral("<defs><radialGradient id='r' cx='0.4' cy='0.5' r='0.5'><stop offset='0' stop-color='white' />"
                       "<stop offset='1' stop-color='green' /></radialGradient></defs>"
                       "<circle cx='35' cy='35' r='30' fill='url(#r)' />"),
        QStringLiteral("<defs><linearGradient id='t' gradientUnits='userSpaceOnUse' x1='0' x2='100' "
                       "gradientTransform='rotate(90 50 50)'><stop offset='0' stop-color='black' />"
                       "<stop offset='1' stop-color='orange' /></linearGradient></defs>"
                       "<rect x='70' y='5' width='25' height='90' fill='url(#t)' />"),
        QStringLiteral("<defs><pattern id='p' patternUnits='userSpaceOnUse' width='20' height='20'>"
                       "<rect width='10' height='10' fill='navy' /><rect x='10' y='10' width='10' height='10' "
                       "fill='tomato' /></pattern></defs><rect x='0' y='0' width='80' height='60' fill='url(#p)' />"),
        QStringLiteral("<defs><pattern id='q' width='0.25' height='0.5' viewBox='0 0 10 10'>"
                       "<circle cx='5' cy='5' r='4' fill='purple' /></pattern></defs>"
                       "<rect x='10' y='20' width='80' height='40' fill='url(#q)' stroke='black' />"),
        QStringLiteral("<defs><clipPath id='c'><rect width='50' height='50' /><circle cx='70' cy='70' r='20' />"
                       "</clipPath></defs><rect width='100' height='100' fill='green' clip-path='url(#c)' />"),
    };
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    int Index = 0;
    for (const QString& Body : Fixtures) {
        SCOPED_TRACE(Body.toStdString());
        const QString Markup = Doc100(Body);
        const QImage Reference = ReferenceRender(Markup, Dir, Index++);
        ASSERT_FALSE(Reference.isNull()) << "rsvg-convert (librsvg2-bin) must be installed";
        // MeanDifference reads the second image at the coordinates of the first, so a smaller
        // reference would be read out of range. ASSERT ends the whole test here, not just this
        // fixture.
        ASSERT_EQ(Reference.size(), QSize(Side, Side));
        // EXPECT lets the other fixtures run after a miss. The limit is on a scale of 255: faint
        // differences along edges pass, but black for white on 236 of the 10,000 pixels gives 236
        // x 765 / 30,000 = 6.02 and fails.
        EXPECT_LT(MeanDifference(Render(Markup), Reference), 6.0);
    }
}

TEST(SvgRender, TreesDeeperThanTheLimitStopPainting)
{
    for (const int Levels : {10, 600}) {
        SCOPED_TRACE(Levels);
        auto Doc = SvgPage(QStringLiteral("<svg id=root width=100 height=100><g id=top></g></svg>"));
        auto* Root = SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        TElement* Parent = SvgById<TElement>(*Doc, QStringLiteral("top"));
        ASSERT_TRUE(Root && Parent);
        // The result is a single chain of top, Levels groups and the rect, so depth and element
        // count grow together. release() gives up the pointer, as the parent takes over the new
        // element.
        for (int I = 0; I < Levels; ++I)
            Parent = Parent->AppendChild(Doc->CreateElement(QStringLiteral("g")).release());
        TElement* Rect = Parent->AppendChild(Doc->CreateElement(QStringLiteral("rect")).release());
        Rect->SetAttribute(QStringLiteral("fill"), QStringLiteral("red"));
        // These elements were added after the parse, so styles are computed again before the
        // statistics and the paint.
        Doc->RecalcStyles();
        TSVGStats Stats;
        Root->GetStats(Stats);
        // With 10 levels this is 10 groups plus top and the rect, 12; the root is not counted.
        // With 600 the count stops at the limit.
        EXPECT_EQ(Stats.Primitives, std::min(Levels + 2, SvgMaxDepth));
        const TSvgRecordingCanvas& Canvas = RecordDocument(*Doc);
        // The rect at the bottom is the one element that paints, so the log holds one call when it
        // is reached and none when the tree is cut off above it.
        EXPECT_EQ(Canvas.Calls.size(), Levels < SvgMaxDepth ? 1u : 0u);
    }
}

TEST(SvgRender, ContentPaintsOncePerPaint)
{
    // Two roots share the line (and the flow) they are painted from.
    const QString Root = QStringLiteral("<svg width=40 height=40 viewBox='0 0 10 10'><g><rect width=5 height=5 "
                                        "fill=blue /></g><circle r=2 fill=blue /></svg>");
    auto Doc = SvgPage(Root + Root);
    // Each RecordDocument call installs a new recorder, so counts do not add up over paints. One
    // rect and one circle per root make 2 of each; painting the shared line once for each root
    // would give 4.
    for (int Paint = 0; Paint < 2; ++Paint) {
        const TSvgRecordingCanvas& C = RecordDocument(*Doc);
        EXPECT_EQ(C.Count(u"FillRectangle", 0xFF0000FFu), 2) << Paint;
        EXPECT_EQ(C.Count(u"FillEllipse", 0xFF0000FFu), 2) << Paint;
    }
}
