/*
 * Checks what is painted over a laid-out page: the blended selection with its outline, the touch
 * handles with their magnifier and the hint shown while an element is resized, along with the text
 * colour during an animation. Some tests hand rectangles straight to the geometry helpers; others
 * put a selection or a flag into a document, call the drawing method and read pixels back. The
 * bitmaps start transparent, so an alpha of 0 means that nothing was painted there. Reading a
 * pixel through the painting helper ends its scene, so drawing has to come first.
 */
#include "laid_out_html.h"
#include "paint_test_support.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/overlays.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"
#include "text_child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// #tbl is a table and #cell its cell, whatever their tags.
class TIdTableQueries : public IHtTableQueries
{
public:
    // Installs itself for the whole program and remembers what was set before; the destructor puts
    // that back. The object therefore has to live as long as the code that asks it, and several of
    // them have to be nested.
    TIdTableQueries() : FPrevious(SetTableQueries(this)) {}
    ~TIdTableQueries() override { SetTableQueries(FPrevious); }
    bool IsTable(const TElement* E) const override { return E->Id() == u"tbl"; }
    bool IsTableRow(const TElement*) const override { return false; }
    bool IsTableCell(const TElement* E) const override { return E->Id() == u"cell"; }
    TElement* CellRow(const TElement*) const override { return nullptr; }
    // The test markup has the cell directly inside the table, without a row between them.
    TElement* CellTable(const TElement* Cell) const override { return Cell->Parent(); }
    int CellColumn(const TElement*) const override { return 0; }
    int SelectedColumn(const TElement*) const override { return -1; }
    int ColumnCount(const TElement*) const override { return 1; }
    void Ungroup(TElement*, int, int) const override {}

private:
    const IHtTableQueries* FPrevious;
};

// A document laid out by LaidOutHtml whose surface then paints on a
// transparent bitmap of its own.
struct TLaidOutPainting
{
    // The layout is done before the scene begins, with the bitmap as wide as the layout.
    TLaidOutPainting(const QString& Html, int W, int H) : Doc(LaidOutHtml(Html, W))
    {
        Bitmap.Create(W, H, true);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, W, H}, Bitmap.GetCanvas());
        Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
        Doc->Surface->BeginScene(Scene);
    }
    // The destructor's body runs before the members go, so the scene ends while the bitmap it
    // paints on still exists, even in a test that reads no pixel.
    ~TLaidOutPainting() { End(); }
    TTextElement& Text(const QString& Id) const { return TextOf(*Doc, Id); }
    // Selects From up to To of #p's text, with touch handles on.
    TTextElement& SelectWithHandles(int From, int To) const
    {
        // Positions count from 1 and To is exclusive: 1 to 6 covers the five letters of "Hello".
        TTextElement& T = Text(QStringLiteral("p"));
        Doc->Selection.StartElement = Doc->Selection.EndElement = &T;
        Doc->Selection.StartPos = From;
        Doc->Selection.EndPos = To;
        Doc->TouchEnabled = true;
        return T;
    }
    quint32 Pixel(int X, int Y)
    {
        // The scene has to end before the image is read. Anything drawn after the first call is
        // outside the scene.
        End();
        return Bitmap.Image().pixelColor(X, Y).rgba();
    }
    void End()
    {
        // Both Pixel and the destructor come here, and the scene may end only once.
        if (!Ended)
            Doc->Surface->EndScene();
        Ended = true;
    }

    std::unique_ptr<THtDocument> Doc;
    THtBitmapGP Bitmap;
    bool Ended = false;
};

// True for a point on one of the four sides, corners included. The comparison is exact, which
// works because the tests use whole coordinates.
bool OnRectEdge(const TPointF& P, const TRectF& R)
{
    const bool InX = P.X >= R.Left && P.X <= R.Right;
    const bool InY = P.Y >= R.Top && P.Y <= R.Bottom;
    return (InY && (P.X == R.Left || P.X == R.Right)) || (InX && (P.Y == R.Top || P.Y == R.Bottom));
}

}  // namespace

TEST(DocumentPaint, OverlayRectsOfOneLineArrivingRightToLeftEndUpLeftToRight)
{
    // The piece at x = 10 starts 1 px lower than the one at x = 60 and still has to come first, so
    // sorting by top alone would fail. Sorting by the left edge alone would fail too: the
    // rectangle at x = 5 stays behind both pieces.
    std::vector<TRectF> Rects;
    InsertSelectionRect(Rects, {60, 0, 90, 16});
    InsertSelectionRect(Rects, {10, 1, 50, 15});
    InsertSelectionRect(Rects, {0, 20, 40, 36});  // the next line
    InsertSelectionRect(Rects, {5, 10, 8, 12});   // an earlier top goes before the later line
    ASSERT_EQ(Rects.size(), 4u);
    EXPECT_EQ(Rects[0], (TRectF{10, 1, 50, 15}));
    EXPECT_EQ(Rects[1], (TRectF{60, 0, 90, 16}));
    EXPECT_EQ(Rects[2], (TRectF{5, 10, 8, 12}));
    EXPECT_EQ(Rects[3], (TRectF{0, 20, 40, 36}));
    // The spans share 5 to 10, which is 5. Spans that do not meet give 0, not the negative
    // distance of -2.
    EXPECT_EQ(SpanOverlap(0, 10, 5, 20), 5);
    EXPECT_EQ(SpanOverlap(0, 10, 12, 20), 0);
}

TEST(DocumentPaint, OverlayPiecesOfALineMergeIntoOne)
{
    std::vector<TRectF> Rects{{10, 0, 50, 16}, {50, 1, 90, 17}, {0, 20, 40, 36}};
    // Merges in place. The first two pieces differ by 1 px in top and bottom, and the result spans
    // both: top 0, bottom 17, left 10, right 90. The rectangle at top 20 remains a line of its
    // own.
    MergeSelectionLines(Rects);
    ASSERT_EQ(Rects.size(), 2u);
    EXPECT_EQ(Rects[0], (TRectF{10, 0, 90, 17}));
    EXPECT_EQ(Rects[1], (TRectF{0, 20, 40, 36}));
}

TEST(DocumentPaint, OverlayThreeEqualLinesGiveOneRectangularOutline)
{
    std::vector<TRectF> Rects{{10, 0, 110, 20}, {10, 20, 110, 40}, {10, 40, 110, 60}};
    MergeSelectionLines(Rects);
    // Points at y = 20 or 40 may lie on the left or right side, but one between the sides would
    // mean that an inner border of the lines is still part of the outline.
    const std::vector<TPointF> Points = BlendedSelectionOutline(Rects);
    const TRectF Box{10, 0, 110, 60};
    for (const TPointF& P : Points)
        EXPECT_TRUE(OnRectEdge(P, Box)) << P.X << "," << P.Y;
    // All four corners are reached.
    for (const TPointF& C : {TPointF{10, 0}, TPointF{110, 0}, TPointF{110, 60}, TPointF{10, 60}})
        EXPECT_TRUE(
            std::any_of(Points.begin(), Points.end(), [&](const TPointF& P) { return P.X == C.X && P.Y == C.Y; }));

    // Painted: one translucent highlight inside, nothing outside.
    TPaintedDocument P(QString(), RootAndBody, 140, 80);
    // The rectangles are set by hand, so the drawing is tested without a text paint pass to
    // collect them.
    P.Doc->SelectionRects = {{10, 0, 110, 20}, {10, 20, 110, 40}, {10, 40, 110, 60}};
    P.Doc->DrawBlendedSelection();
    const quint32 Inside = P.Pixel(60, 30);
    EXPECT_EQ(Inside >> 24, 0x40u);
    EXPECT_EQ(Inside & 0xFFFFFFu, 0x0078D7u);
    // y = 20 is where two lines meet. Filling them one by one could blend twice or leave a gap
    // there, and the pixel would differ.
    EXPECT_EQ(P.Pixel(60, 20), Inside);  // no seam between the lines
    EXPECT_EQ(P.Pixel(130, 30) >> 24, 0u);
    EXPECT_EQ(P.Pixel(60, 70) >> 24, 0u);
    EXPECT_EQ(P.Pixel(10, 30) >> 24, 0xFFu);  // the outline
}

TEST(DocumentPaint, OverlayStaircaseOutlineFollowsTheLines)
{
    // A selection from the middle of one line to the middle of the third.
    std::vector<TRectF> Rects{{50, 0, 100, 20}, {0, 20, 100, 40}, {0, 40, 30, 60}};
    TPaintedDocument P(QString(), RootAndBody, 120, 70);
    P.Doc->SelectionRects = Rects;
    P.Doc->DrawBlendedSelection();
    // The points keep clear of the edges, where the outline is opaque and would hide the 0x40 of
    // the fill.
    EXPECT_EQ(P.Pixel(20, 10) >> 24, 0u);     // left of the first line's start
    EXPECT_EQ(P.Pixel(70, 10) >> 24, 0x40u);  // first line
    EXPECT_EQ(P.Pixel(50, 30) >> 24, 0x40u);  // full middle line
    EXPECT_EQ(P.Pixel(15, 50) >> 24, 0x40u);  // last line
    EXPECT_EQ(P.Pixel(70, 50) >> 24, 0u);     // right of the last line's end
}

TEST(DocumentPaint, OverlayResizeHintOfAPercentCell)
{
    // Has to be in place before the hint is asked for, since the div counts as a table cell only
    // through it.
    TIdTableQueries Q;
    auto Doc =
        LaidOutHtml(QStringLiteral("<div id=tbl style=\"width: 400px\"><div id=cell style=\"width: 25%\">x</div></div>"
                                   "<div id=box style=\"width: 120px; height: 30px\"></div>"));
    TElement& Cell = ById(*Doc, QStringLiteral("cell"));
    // 25% of 400 px, so the hint could just as well read 100 px; for a cell with a percent width
    // the percentage is expected.
    ASSERT_EQ(Cell.BorderRect().Right - Cell.BorderRect().Left, 100);
    EXPECT_EQ(ResizeHintText(Cell), QStringLiteral("25%"));
    TElement& Box = ById(*Doc, QStringLiteral("box"));
    Box.Flags.Include(efHSizeTracking);
    EXPECT_EQ(ResizeHintText(Box), QStringLiteral("120 px"));
    // The first flag goes before the second comes, so that the height in the answer can only stem
    // from the vertical one.
    Box.Flags.Exclude(efHSizeTracking);
    Box.Flags.Include(efVSizeTracking);
    EXPECT_EQ(ResizeHintText(Box), QStringLiteral("30 px"));
}

TEST(DocumentPaint, OverlayResizeHintGoesToTheEventWhenAssigned)
{
    for (const bool WithEvent : {false, true}) {
        TPaintedDocument P(QString(), QStringLiteral("<div id=box style=\"width: 50px; height: 40px\"></div>"), 200,
                           100);
        // The hint is placed by the element's border box, which needs a layout.
        P.Doc->CalcSize(200, 100);
        TElement& Box = P.Element(QStringLiteral("box"));
        Box.Flags.Include(efHSizeTracking);
        P.Doc->SizingElement = &Box;
        TElement* Told = nullptr;
        if (WithEvent)
            P.Doc->OnShowResizeHint = [&](THtDocument*, TElement* E) { Told = E; };
        P.Doc->DrawResizeHint();
        // The label's box lies right of the element, 20 px above its top.
        const float X = Box.BorderRect().Right + Box.GetSurfaceLeft() + 30;
        // An element less than 20 px from the top would push the label off the page, so the label
        // is held at 0; 7 px further down the point is inside it.
        const float Y = std::max(0.0f, Box.BorderRect().Top + Box.GetSurfaceTop() - 20) + 7;
        // The shift binds tighter than the comparison, so this tests alpha != 0. With a handler
        // assigned the document paints no label and passes the element on instead.
        EXPECT_EQ(P.Pixel(int(X), int(Y)) >> 24 != 0, !WithEvent) << WithEvent;
        EXPECT_EQ(Told, WithEvent ? &Box : nullptr);
    }
}

TEST(DocumentPaint, TextPaintSelectionHandleRecordsItsPoint)
{
    TLaidOutPainting P(QStringLiteral("<p id=p style=\"margin: 20px 0\">Hello world</p>"), 200, 100);
    TTextElement& T = P.SelectWithHandles(1, 6);
    // A reference, because the two points are filled in only by the drawing below.
    const TDocSelection& S = P.Doc->Selection;
    P.Doc->DrawSelectionHandles();
    const TPointF L = S.LeftPoint;
    const TPointF R = S.RightPoint;
    EXPECT_EQ(L.Y, R.Y);
    // The line starts at the 20 px margin, and the point has to lie more than 8 px below that,
    // towards the foot of the text.
    EXPECT_GT(L.Y, 20 + 8);
    // The handles stand apart by the width of the five selected characters.
    EXPECT_NEAR(R.X - L.X, T.TextWidth(T.Text(), 1, 5), 0.5f);
    // The stem is drawn at the start handle.
    EXPECT_NE(P.Pixel(int(L.X), int(L.Y) - 4) >> 24, 0u);
    // The text itself is not painted in this test, so a pixel between the handles stays empty.
    EXPECT_EQ(P.Pixel(int(L.X) + 20, int(L.Y) - 4) >> 24, 0u);
    bool Left = false;
    // The points recorded by the drawing serve for hit testing, and Left tells which handle was
    // hit.
    EXPECT_TRUE(S.AtPoint(L.X, L.Y, Left));
    EXPECT_TRUE(Left);
}

TEST(DocumentPaint, OverlayBlendedSelectionOutlinesTheSelectedWord)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p id=p style=\"margin: 10px\">Hello world</p>"), 200);
    TTextElement& T = TextOf(*Doc, QStringLiteral("p"));
    TDocSelection& S = Doc->Selection;
    S.StartElement = S.EndElement = &T;
    // Counted from 1, "world" takes positions 7 to 11, and 12 is one past its end. Its left edge
    // therefore lies six characters into the line and its right edge eleven.
    S.StartPos = 7;
    S.EndPos = 12;
    // The paint pass takes the range from the document's selection.
    Doc->EnableSelection = true;
    Doc->BlendedSelection = true;
    THtBitmapGP Bitmap;
    Bitmap.Create(200, 60, true);
    Doc->Draw(Bitmap.GetCanvas(), TRect{0, 0, 200, 60});
    // The paint pass itself collects the rectangles; a selection within one line gives exactly
    // one.
    ASSERT_EQ(Doc->SelectionRects.size(), 1u);
    const TRectF R = Doc->SelectionRects.front();
    const float Left = T.CharPoint(1, false).X;
    EXPECT_NEAR(R.Left, Left + T.TextWidth(T.Text(), 1, 6), 0.5f);
    EXPECT_NEAR(R.Right, Left + T.TextWidth(T.Text(), 1, 11), 0.5f);
    // The outline's top edge in the opaque highlight colour; no fill before
    // the selection.
    const QImage& Image = Bitmap.Image();
    // The mask drops the alpha, so only the colour is compared.
    EXPECT_EQ(Image.pixelColor(int(R.Left) + 2, int(R.Top)).rgba() & 0xFFFFFFu, 0x0078D7u);
    // Column 5 lies in the 10 px margin and shows the plain background of the same row.
    EXPECT_EQ(Image.pixelColor(int(Left) + 1, int(R.Top) + 1).rgba() & 0xFFFFFFu,
              Image.pixelColor(5, int(R.Top) + 1).rgba() & 0xFFFFFFu);
}

TEST(DocumentPaint, TextPaintTakesTheAnimatedColourWhileSubscribed)
{
    TLaidOutPainting P(QStringLiteral("<p id=p style=\"color: #ff0000\">Hi</p>"), 200, 40);
    TTextElement& T = P.Text(QStringLiteral("p"));
    THtLineBlock* B = T.LineBlocks->GetBlock(0);
    T.ApplyFont(true, 1);
    for (const bool Subscribed : {false, true}) {
        // Green differs from the red of the style, so the colour left after painting shows whether
        // the style was read again. It is set anew in each round, as painting may replace it.
        T.TextStyle.Color = 0xFF00FF00u;
        P.Doc->SubscribedtoAnimation = Subscribed;
        T.DT(B, nullptr, THtDrawInfo{}, B->RealRect());
        EXPECT_EQ(T.TextStyle.Color, Subscribed ? 0xFFFF0000u : 0xFF00FF00u);
    }
    // The flag was set by hand with no subscription behind it, so it is taken back before the
    // document goes.
    P.Doc->SubscribedtoAnimation = false;
}

TEST(DocumentPaint, TextPaintMagnifierShowsWhileTheStartHandleIsDragged)
{
    for (const quint8 Tracking : {0, 1, 2}) {
        // The margins leave room above and to the left of the text, where the magnifier shows.
        TLaidOutPainting P(QStringLiteral("<p id=p style=\"margin: 60px 0 0 100px\">Hello world</p>"), 300, 120);
        TTextElement& T = P.SelectWithHandles(1, 12);
        P.Doc->TouchMarkerTracking = Tracking;
        P.Doc->DrawSelectionHandles();
        // Left of the caret inside the magnifier above the start handle.
        const TPointF C = T.CharPoint(1, false);
        // 50 px left of the start caret lies beyond the end handle's magnifier, so only value 1
        // turns this point white.
        const quint32 Pixel = P.Pixel(int(C.X) - 50, int(C.Y) - 20);
        EXPECT_EQ(Pixel, Tracking == 1 ? 0xFFFFFFFFu : 0u) << int(Tracking);
        // The line shows enlarged right of the start caret (the end handle's
        // magnifier reaches there too).
        bool Ink = false;
        // Searches a 60 x 40 px area for dark pixels. The alpha has to be tested as well: an
        // unpainted pixel is 0, its red is 0 too, and it would pass for ink.
        for (int Y = int(C.Y) - 45; Y < int(C.Y) - 5; ++Y)
            for (int X = int(C.X); X < int(C.X) + 60; ++X)
                Ink = Ink || (qAlpha(P.Pixel(X, Y)) > 200 && qRed(P.Pixel(X, Y)) < 80);
        EXPECT_EQ(Ink, Tracking != 0) << int(Tracking);
    }
}
