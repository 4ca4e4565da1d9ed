// The GDI pen: lazy handles, user styles and dashes under the world
// transform.
#include "gdi_test_support.h"

#include "pressbench/canvas/gdi/pen_gdi.h"

namespace {

// Checks the GDI pen both as an object and by the ink it leaves. The pen creates its handle on the
// first call to Handle, and a property change deletes it and marks the pen stale until the next
// call. The drawing tests find the line by scanning for ink and then measure its dashes and gaps.
class GdiPen : public TGdiObjectsTest
{};

// Length of the first run of ink along row Y from X.
int RunLength(const TGdiBitmapScene& S, int Y, int X)
{
    // The run ends at the first white pixel or at the bitmap edge, and is 0 when X itself is
    // white.
    int n = 0;
    while (X + n < S.Bitmap.Width() && S.Pixel(X + n, Y) != QColor(Qt::white))
        ++n;
    return n;
}

}  // namespace

TEST_F(GdiPen, ChangingAPropertyRebuildsTheHandle)
{
    THtPenGDI Pen;
    Pen.Create(0xFF000000, 2);
    EXPECT_TRUE(Pen.Stale());
    const HPEN First = Pen.Handle();
    ASSERT_TRUE(First);
    EXPECT_FALSE(Pen.Stale());
    // The count is taken while the first handle lives and compared before Handle is called again,
    // since a new handle would hide the deletion.
    const quint32 Live = GetGuiResources(GR_GDIOBJECTS);
    Pen.SetColor(0xFFFF0000);
    EXPECT_TRUE(Pen.Stale());
    EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), Live - 1) << "the old handle is deleted";
    ASSERT_TRUE(Pen.Handle());
    LOGPEN Logical;
    ASSERT_TRUE(GetObject(Pen.Handle(), Logical));
    EXPECT_EQ(Logical.lopnColor, RGB(0xFF, 0, 0));
    Pen.ReleaseHandle();
    EXPECT_TRUE(Pen.Stale());
}

TEST_F(GdiPen, UserStyleEntries)
{
    // The zero dash in front becomes 1 while the zero gap after it stays 0. The others round, 3.4
    // to 3 and 5.5 to 6, but the dash of 0.4 is raised to 1.
    EXPECT_EQ(THtPenGDI::UserStyleEntries({0, 0, 3.4f, 2, 0.4f, 5.5f}), (std::vector<quint32>{1, 0, 3, 2, 1, 6}));
}

TEST_F(GdiPen, DashesScaleWithTheMatrix)
{
    int Dash[2] = {};
    for (int Scale = 1; Scale <= 2; ++Scale) {
        TGdiBitmapScene S(200, 20);
        S.Begin(float(Scale));
        THtPenGDI Pen;
        Pen.Create(0xFF000000, 1);
        Pen.SetDashes({6, 6});
        S.Canvas.DrawLine(Pen, 2, 5.5f, 80, 5.5f);
        S.End();
        int Row = 0;
        // The scale moves the line to another row, so the row is searched for.
        while (Row < 19 && S.InkInRow(Row, 0, 199) == 0)
            ++Row;
        int x = 0;
        while (x < 200 && S.Pixel(x, Row) == QColor(Qt::white))
            ++x;
        Dash[Scale - 1] = RunLength(S, Row, x);
    }
    EXPECT_GE(Dash[0], 5);
    EXPECT_LE(Dash[0], 7);
    EXPECT_NEAR(Dash[1], 2 * Dash[0], 2);
}

TEST_F(GdiPen, WideDashedPenDrawsWideDashes)
{
    TGdiBitmapScene S(120, 30);
    S.Begin();
    THtPenGDI Pen;
    Pen.Create(0xFF000000, 3);
    Pen.SetDashes({9, 9});
    S.Canvas.DrawLine(Pen, 10, 15, 100, 15);
    S.End();
    int x = 0;
    while (x < 120 && S.InkInColumn(x, 0, 29) == 0)
        ++x;
    ASSERT_LT(x, 120);
    // Two columns in is still within the first dash of 9.
    EXPECT_EQ(S.InkInColumn(x + 2, 0, 29), 3) << "3 pixels wide";
    // Dashes, not a solid line: a gap follows the first dash.
    int Gaps = 0;
    for (int i = x; i < 100; ++i)
        Gaps += S.InkInColumn(i, 0, 29) == 0;
    // The line spans 90 units, five periods of 18, so about 45 columns are gaps; 20 leaves room
    // for the dash ends.
    EXPECT_GT(Gaps, 20);
}
