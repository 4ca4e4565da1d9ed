/*
 * Tests the state that a device context carries: saved levels, transform, clip, selected objects
 * and their lifetime, and the painter opened on it. Most tests change that state on a small image
 * and then query it or look at the pixels drawn. The order of calls matters, because the clip is
 * kept in device pixels while its arguments pass through the transform current at the call.
 * Failing calls are checked for their return values.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_shapes.h"

using GdiDC = TGdiTest;

TEST_F(GdiDC, SavedStatesRestoreAbsoluteAndRelative)
{
    TImageDC D(QSize(10, 10));
    SetDCPenColor(D.DC, RGB(1, 2, 3));
    EXPECT_EQ(SaveDC(D.DC), 1);
    SetDCPenColor(D.DC, RGB(4, 5, 6));
    EXPECT_EQ(SaveDC(D.DC), 2);
    SetDCPenColor(D.DC, RGB(7, 8, 9));
    EXPECT_EQ(SaveDC(D.DC), 3);
    // A negative number counts back from the newest level, so this takes off level 3, which holds
    // the colour set last.
    EXPECT_TRUE(RestoreDC(D.DC, -1));
    EXPECT_EQ(GetDCPenColor(D.DC), RGB(7, 8, 9));
    // A positive number names a level. Going back to level 1 drops level 2 as well, so no level is
    // left for the calls below.
    EXPECT_TRUE(RestoreDC(D.DC, 1));
    EXPECT_EQ(GetDCPenColor(D.DC), RGB(1, 2, 3));
    EXPECT_FALSE(RestoreDC(D.DC, 1));  // dropped with the restore
    EXPECT_FALSE(RestoreDC(D.DC, -1));
    EXPECT_FALSE(RestoreDC(D.DC, 0));
}

TEST_F(GdiDC, WorldTransformNeedsAdvancedModeAndAnInvertibleMatrix)
{
    TImageDC D(QSize(10, 10));
    SetGraphicsMode(D.DC, GM_COMPATIBLE);
    EXPECT_FALSE(SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 0, 0}));
    SetGraphicsMode(D.DC, GM_ADVANCED);
    EXPECT_TRUE(SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 0, 0}));
    // The determinant is 0, so this matrix has no inverse. The refused call leaves the scale by 2
    // in place, as the point below shows.
    EXPECT_FALSE(SetWorldTransform(D.DC, XFORM{0, 0, 0, 0, 5, 5}));
    EXPECT_EQ(SetGraphicsMode(D.DC, GM_COMPATIBLE), 0);  // not with a transform set
    const XFORM Shift{1, 0, 0, 1, 3, 4};
    EXPECT_TRUE(ModifyWorldTransform(D.DC, &Shift, MWT_LEFTMULTIPLY));
    POINT P{1, 1};
    LPtoDP(D.DC, &P, 1);
    // (1 + 3) * 2 = 8 and (1 + 4) * 2 = 10; the other order would give 5 and 6.
    EXPECT_EQ(P, (POINT{8, 10}));  // shifted first, then scaled
    EXPECT_TRUE(ModifyWorldTransform(D.DC, nullptr, MWT_IDENTITY));
    XFORM X;
    GetWorldTransform(D.DC, X);
    EXPECT_EQ(X, XFORM());
}

TEST_F(GdiDC, ClipBoxFollowsClipAndTransform)
{
    TImageDC D(QSize(100, 50));
    RECT Box;
    EXPECT_EQ(GetClipBox(D.DC, Box), SIMPLEREGION);
    EXPECT_EQ(Box, (RECT{0, 0, 100, 50}));
    SaveDC(D.DC);
    EXPECT_EQ(IntersectClipRect(D.DC, 10, 10, 30, 20), SIMPLEREGION);
    SetWorldTransform(D.DC, XFORM{2, 0, 0, 2, 0, 0});
    GetClipBox(D.DC, Box);
    // The clip was set before the transform and stays at 10 to 30 by 10 to 20 pixels; the box is
    // given in logical units, so each edge is halved.
    EXPECT_EQ(Box, (RECT{5, 5, 15, 10}));
    // A clip that misses everything leaves nothing to draw.
    EXPECT_EQ(IntersectClipRect(D.DC, 40, 40, 45, 45), NULLREGION);
    EXPECT_EQ(GetClipBox(D.DC, Box), NULLREGION);
    RestoreDC(D.DC, -1);
    GetClipBox(D.DC, Box);
    EXPECT_EQ(Box, (RECT{0, 0, 100, 50}));
}

TEST_F(GdiDC, ClipRegionsCombineAndKeepDrawingInside)
{
    TImageDC D(QSize(20, 20));
    const HRGN A = CreateRectRgn(0, 0, 10, 20);
    const HRGN B = CreateRectRgn(5, 0, 20, 20);
    EXPECT_EQ(SelectClipRgn(D.DC, A), SIMPLEREGION);
    // 0 to 10 and 5 to 20 leave columns 5 to 9 for drawing.
    EXPECT_EQ(ExtSelectClipRgn(D.DC, B, RGN_AND), SIMPLEREGION);
    const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(D.DC, RECT{0, 0, 20, 20}, Red);
    EXPECT_EQ(D.Row(3, 3, 11), "..#####..");
    const HRGN Copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(D.DC, Copy), 1);
    RECT Box;
    GetRgnBox(Copy, Box);
    EXPECT_EQ(Box, (RECT{5, 0, 10, 20}));
    // A null region removes the clip, after which GetClipRgn returns 0 instead of 1.
    EXPECT_EQ(SelectClipRgn(D.DC, HRGN{}), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(D.DC, Copy), 0);
    for (HGDIOBJ O : {HGDIOBJ(A), HGDIOBJ(B), HGDIOBJ(Copy), HGDIOBJ(Red)})
        EXPECT_TRUE(DeleteObject(O));
}

TEST_F(GdiDC, ObjectsCountUntilDeletedAndSelectedOnesStay)
{
    // Taken before the DC exists, so the DC itself counts as one of the new objects.
    const quint32 Start = GetGuiResources(GR_GDIOBJECTS);
    TImageDC D(QSize(4, 4));
    const HPEN Pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), Start + 2);  // the DC and the pen
    const HGDIOBJ Old = SelectObject(D.DC, Pen);
    EXPECT_EQ(Old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(Pen));  // selected
    SelectObject(D.DC, Old);
    EXPECT_TRUE(DeleteObject(Pen));
    EXPECT_FALSE(DeleteObject(Pen));  // a stale handle finds nothing
    EXPECT_FALSE(DeleteObject(GetStockObject(DC_PEN)));
    EXPECT_EQ(GetObjectType(Pen), 0u);
    EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), Start + 1);
}

TEST_F(GdiDC, StockDCObjectsDrawInTheDCColours)
{
    TImageDC D(QSize(10, 10));
    SelectObject(D.DC, GetStockObject(NULL_PEN));
    SelectObject(D.DC, GetStockObject(DC_BRUSH));
    // The brush is already selected here, so its colour has to be looked up when the rectangle is
    // drawn.
    SetDCBrushColor(D.DC, RGB(0, 0, 255));
    Rectangle(D.DC, 0, 0, 10, 10);
    EXPECT_EQ(D.At(5, 5), QColor(0, 0, 255));
}

TEST_F(GdiDC, DeviceCapsOfImagesAndTheScreen)
{
    TImageDC D(QSize(300, 200));
    EXPECT_EQ(GetDeviceCaps(D.DC, HORZRES), 300);
    EXPECT_EQ(GetDeviceCaps(D.DC, VERTRES), 200);
    EXPECT_EQ(GetDeviceCaps(D.DC, LOGPIXELSX), 96);
    EXPECT_GE(GetDeviceCaps(D.DC, SHADEBLENDCAPS), 1);
    EXPECT_GT(GetDeviceCaps(GetScreenDC(), HORZRES), 0);
    EXPECT_EQ(GetDeviceCaps(HDC{}, HORZRES), 0);
}

TEST_F(GdiDC, InvalidHandlesFailWithTheLastError)
{
    // Clears any earlier error, so that the code read below comes from SaveDC.
    SetLastError(0);
    EXPECT_EQ(SaveDC(HDC{12345678}), 0);
    EXPECT_EQ(GetLastError(), quint32(ERROR_INVALID_HANDLE));
    try {
        // Builds the exception from the last error, still 6, so nothing that sets it may come in
        // between.
        RaiseLastOSError();
        FAIL();
    } catch (const EOSError& E) {
        EXPECT_EQ(E.Message(), "System Error.  Code: 6.\nThe handle is invalid");
    }
    QImage Wrong(4, 4, QImage::Format_RGB888);
    EXPECT_FALSE(CreateImageDC(Wrong));
}

TEST_F(GdiDC, PaintScopeDrawsThroughTheDCClipAndTransform)
{
    TImageDC D(QSize(20, 20));
    IntersectClipRect(D.DC, 0, 0, 10, 20);
    SetWorldTransform(D.DC, XFORM{1, 0, 0, 1, 5, 0});
    {
        // The inner block ends the scope, and with it the painting, before the pixels are read.
        TGdiPaintScope Scope(D.DC);
        ASSERT_NE(Scope.Painter(), nullptr);
        Scope.Painter()->fillRect(QRectF(0, 0, 10, 10), Qt::red);
    }
    // The shift moves the square to columns 5 to 14 and the clip cuts it at 10.
    EXPECT_EQ(D.Row(5, 3, 11), "..#####..");
    IntersectClipRect(D.DC, 30, 30, 40, 40);
    TGdiPaintScope Empty(D.DC);
    // With an empty clip there is nothing to paint, so callers have to check the painter for null.
    EXPECT_EQ(Empty.Painter(), nullptr);
}

TEST_F(GdiDC, NearlySingularTransformsStayBounded)
{
    TImageDC D(QSize(20, 20));
    EXPECT_TRUE(SetWorldTransform(D.DC, XFORM{0.000001f, 0, 0, 0.000001f, 0, 0}));
    RECT Box;
    EXPECT_EQ(GetClipBox(D.DC, Box), SIMPLEREGION);
    EXPECT_EQ(Box.Left, 0);
    // 20 pixels divided by 0.000001 are 20,000,000 units; the tolerance is there because a float
    // cannot hold that scale exactly.
    EXPECT_NEAR(Box.Right, 20000000, 2);
    POINT P{2000000000, 5};
    EXPECT_TRUE(DPtoLP(D.DC, &P, 1));
    // 2,000,000,000 / 0.000001 is far beyond 32 bits, so the result stops at the largest value
    // instead of wrapping.
    EXPECT_EQ(P.X, INT32_MAX);
    EXPECT_TRUE(Rectangle(D.DC, 0, 0, 1000, 1000));
    TImageDC Src(QSize(4, 4));
    // Four units now span 4,000,000 source pixels along each side.
    EXPECT_TRUE(SetWorldTransform(Src.DC, XFORM{1000000, 0, 0, 1000000, 0, 0}));
    EXPECT_FALSE(BitBlt(D.DC, 0, 0, 4, 4, Src.DC, 0, 0, SRCCOPY));  // far too many source pixels
}

TEST_F(GdiDC, CallsInsideAPaintScopeShareItsPainter)
{
    TImageDC D(QSize(20, 20));
    TGdiPaintScope Scope(D.DC);
    ASSERT_NE(Scope.Painter(), nullptr);
    Scope.Painter()->fillRect(QRectF(0, 0, 5, 5), Qt::red);
    SelectObject(D.DC, GetStockObject(BLACK_BRUSH));
    // Qt does not allow two active painters on one image, so Rectangle has to draw with the
    // painter of the open scope.
    EXPECT_TRUE(Rectangle(D.DC, 10, 10, 15, 15));
    Scope.Painter()->fillRect(QRectF(0, 10, 5, 5), Qt::red);
    EXPECT_EQ(D.At(2, 12), QColor(Qt::red));  // the scope's painter state came back
    EXPECT_EQ(D.At(12, 12), QColor(Qt::black));
}
