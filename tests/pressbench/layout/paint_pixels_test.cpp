/*
 * Runs whole documents through layout and painting onto a bitmap, then samples pixels to check
 * what is really visible. Each test builds a TPaintedDocument from CSS and HTML, calls
 * LayOutAndPaint once and only then reads pixels. The sample points follow from the sizes fixed in
 * the CSS, so changing a height there moves the points below it. The colour helpers use thresholds
 * instead of exact values, which leaves room for smoothed edges.
 */
#include "paint_test_support.h"

#include "pressbench/layout/flow.h"

#include <gtest/gtest.h>

namespace {

// Lays the document out at its client size and paints it onto the bitmap
// through the document's paint pass.
void LayOutAndPaint(TPaintedDocument& P)
{
    // Layout comes first, since painting uses the rectangles it computes.
    P.Doc->CalcSize(P.Doc->ClientWidth, P.Doc->ClientHeight);
    P.Doc->Draw(P.Bitmap.GetCanvas(), TRect{0, 0, P.Doc->ClientWidth, P.Doc->ClientHeight});
}

bool OpaqueRed(quint32 C)
{
    // The alpha bound also rejects translucent red: a box at opacity 0.5 has alpha near 128 and
    // fails.
    return qAlpha(C) > 200 && qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60;
}

// Some pixel of the rectangle is dark ink.
bool Inked(TPaintedDocument& P, const TRectF& R)
{
    // The right and bottom edges are exclusive, so neighbouring areas such as rows 0 to 20 and 20
    // to 40 share no pixels.
    for (int Y = int(R.Top); Y < int(R.Bottom); ++Y)
        for (int X = std::max(0, int(R.Left)); X < int(R.Right); ++X) {
            const quint32 C = P.Pixel(X, Y);
            if (qAlpha(C) > 100 && qRed(C) < 100 && qGreen(C) < 100 && qBlue(C) < 100)
                return true;
        }
    return false;
}

}  // namespace

TEST(PaintEntry, PixelsOfALaidOutDocument)
{
    TPaintedDocument P(QStringLiteral("body { margin: 0 } div { width: 50px; height: 30px; background: red }"
                                      "#h { visibility: hidden } #s { transform: scale(0) }"
                                      "#t { transform: translateX(100px) } #o { opacity: 0.5 }"),
                       QStringLiteral("<div id='a'></div><div id='h'></div><div id='s'></div><div id='t'></div>"
                                      "<div id='o'></div>"),
                       200, 200);
    LayOutAndPaint(P);
    // Five boxes of 30 px stack up, and the hidden and transformed ones keep their place: a starts
    // at 0, h at 30, s at 60, t at 90 and o at 120. The samples below rely on this, so the test
    // stops here if it fails.
    ASSERT_FLOAT_EQ(P.Element(QStringLiteral("o")).OuterRect.Top, 120);
    EXPECT_TRUE(OpaqueRed(P.Pixel(10, 15)));
    EXPECT_EQ(qAlpha(P.Pixel(10, 45)), 0);   // hidden
    EXPECT_EQ(qAlpha(P.Pixel(25, 75)), 0);   // scale(0)
    EXPECT_EQ(qAlpha(P.Pixel(10, 105)), 0);  // moved away by translateX
    // The 50 px box now spans x 100 to 150, in its old row.
    EXPECT_TRUE(OpaqueRed(P.Pixel(110, 105)));
    // Half of 255 is 127.5, and the tolerance of 3 absorbs rounding.
    EXPECT_NEAR(qAlpha(P.Pixel(10, 135)), 128, 3);
}

TEST(LineTextPaint, PixelsOfTextAndEllipsis)
{
    TPaintedDocument P(QStringLiteral("body { margin: 0; font: 16px DejaVu Sans } p { margin: 0; height: 20px }"
                                      "#e { width: 60px; overflow: hidden; white-space: nowrap;"
                                      "     text-overflow: ellipsis }"),
                       QStringLiteral("<p id='t'>Hello</p><p id='e'>Hello wide world of text</p>"), 300, 100);
    LayOutAndPaint(P);
    EXPECT_TRUE(Inked(P, {0, 0, 60, 20}));
    EXPECT_TRUE(Inked(P, {0, 20, 60, 40}));
    // The text is wider than its 60 px box, so ink right of the box would mean it was not cut off.
    EXPECT_FALSE(Inked(P, {61, 20, 300, 40}));
}

TEST(InnerPaint, PixelsOfAListMarker)
{
    TPaintedDocument P(
        QStringLiteral("body { margin: 0; font: 16px DejaVu Sans } ul { margin: 0; padding-left: 40px }"),
        QStringLiteral("<ul><li>item</li></ul>"), 200, 60);
    LayOutAndPaint(P);
    // The item text starts at the 40 px padding edge. Stopping at 38 keeps its glyphs out, so ink
    // found here belongs to the marker.
    EXPECT_TRUE(Inked(P, {10, 0, 38, 20}));
}

TEST(BlockPaint, RoundedOverflowClipsTheChildrenToItsCorners)
{
    // 100 px boxes whose red child fills them; a corner pixel is outside the
    // rounded clip when the corner has a radius, inside when it has none.
    TPaintedDocument P(QStringLiteral("body { margin: 0 } .o { width: 100px; height: 100px; overflow: hidden }"
                                      ".o div { height: 100px; background: red }"
                                      "#all { border-radius: 50px } #one { border-bottom-right-radius: 50px }"),
                       QStringLiteral("<div class='o' id='all'><div></div></div><div class='o' id='one'><div></div>"
                                      "</div><div class='o' id='none'><div></div></div>"),
                       200, 300);
    LayOutAndPaint(P);
    // With radius 50 the clip is a circle around (50, 50). The point (3, 3) lies about 66 px from
    // that centre, so it stays unpainted.
    EXPECT_EQ(qAlpha(P.Pixel(3, 3)), 0);
    EXPECT_TRUE(OpaqueRed(P.Pixel(50, 50)));
    EXPECT_TRUE(OpaqueRed(P.Pixel(3, 103)));
    // The second box covers y 100 to 200 and rounds only this corner, so its top left sample above
    // is still red.
    EXPECT_EQ(qAlpha(P.Pixel(96, 196)), 0);
    EXPECT_TRUE(OpaqueRed(P.Pixel(96, 296)));
}
