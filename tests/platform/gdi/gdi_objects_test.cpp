/*
 * Checks the state and objects of a device context: previous values answered by setters, records
 * read back from handles, region arithmetic, clipping, the current position and pattern brushes.
 * Most tests draw on a small image DC of their own and read a row or column back as text, with '#'
 * for a painted pixel and '.' for an untouched or white one. The ranges of those reads include
 * both ends, so 0 to 9 gives ten characters.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_shapes.h"

using GdiObjects = TGdiTest;

TEST_F(GdiObjects, SettersAnswerThePreviousValueAndGettersTheCurrent)
{
    TImageDC D(QSize(4, 4));
    // The first setter call in each pair also pins down the default, which works only because the
    // DC is new and nothing has changed its state.
    EXPECT_EQ(SetPolyFillMode(D.DC, WINDING), int(ALTERNATE));
    EXPECT_EQ(GetPolyFillMode(D.DC), int(WINDING));
    EXPECT_EQ(SetArcDirection(D.DC, AD_CLOCKWISE), int(AD_COUNTERCLOCKWISE));
    EXPECT_EQ(GetArcDirection(D.DC), int(AD_CLOCKWISE));
    EXPECT_EQ(SetStretchBltMode(D.DC, HALFTONE), int(BLACKONWHITE));
    EXPECT_EQ(GetStretchBltMode(D.DC), int(HALFTONE));
    EXPECT_EQ(SetDCBrushColor(D.DC, RGB(1, 1, 1)), RGB(255, 255, 255));
    EXPECT_EQ(GetDCBrushColor(D.DC), RGB(1, 1, 1));
    EXPECT_EQ(SetTextColor(D.DC, RGB(9, 9, 9)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(D.DC, RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(D.DC, TRANSPARENT), int(OPAQUE));
    EXPECT_EQ(SetTextAlign(D.DC, TA_BASELINE), quint32(TA_LEFT));
    EXPECT_EQ(GetTextAlign(D.DC), quint32(TA_BASELINE));
    float Old = 0;
    EXPECT_TRUE(SetMiterLimit(D.DC, 4, &Old));
    EXPECT_EQ(Old, 10.0f);
    // A miter is never shorter than the line is wide, so a limit below 1 is refused.
    EXPECT_FALSE(SetMiterLimit(D.DC, 0.5f, nullptr));
    // No fill mode has the value 7, and 0 reports the failure because it is not a mode either.
    EXPECT_EQ(SetPolyFillMode(D.DC, 7), 0);
    EXPECT_EQ(GetCurrentObject(D.DC, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiObjects, LogicalRecordsComeBack)
{
    const HPEN Pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    LOGPEN L;
    ASSERT_TRUE(GetObject(Pen, L));
    EXPECT_EQ(L.lopnStyle, quint32(PS_DASH));
    EXPECT_EQ(L.lopnColor, RGB(1, 2, 3));
    const HBRUSH Brush = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    LOGBRUSH B;
    ASSERT_TRUE(GetObject(Brush, B));
    EXPECT_EQ(B.lbStyle, quint32(BS_HATCHED));
    EXPECT_EQ(B.lbHatch, quintptr(HS_CROSS));
    // The brush handle is only relabelled as a pen; the lookup goes by the object's real kind and
    // fails.
    EXPECT_FALSE(GetObject(HPEN::FromObject(Brush), L));
    EXPECT_EQ(GetObjectType(Pen), quint32(OBJ_PEN));
    DeleteObject(Pen);
    DeleteObject(Brush);
}

TEST_F(GdiObjects, RegionsCombineOffsetAndFill)
{
    struct TCase
    {
        int Mode;
        // Column 2 lies only in A, column 7 in both regions and column 12 only in B, so the three
        // flags tell the four modes apart.
        bool At2, At7, At12;  // row 5, columns 2, 7 and 12
    };
    const TCase Cases[] = {{RGN_AND, false, true, false},
                           {RGN_OR, true, true, true},
                           {RGN_XOR, true, false, true},
                           {RGN_DIFF, true, false, false}};
    for (const TCase& C : Cases) {
        TImageDC D(QSize(16, 10));
        // R starts empty because CombineRgn replaces the contents of an existing region and does
        // not create one.
        const HRGN A = CreateRectRgn(0, 0, 10, 10), B = CreateRectRgn(5, 0, 15, 10), R = CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(CombineRgn(R, A, B, C.Mode), ERROR);
        const HBRUSH Black = HBRUSH::FromObject(GetStockObject(BLACK_BRUSH));
        EXPECT_TRUE(FillRgn(D.DC, R, Black));
        EXPECT_EQ(D.Painted(2, 5), C.At2) << C.Mode;
        EXPECT_EQ(D.Painted(7, 5), C.At7) << C.Mode;
        EXPECT_EQ(D.Painted(12, 5), C.At12) << C.Mode;
        for (HRGN H : {A, B, R})
            DeleteObject(H);
    }
    const HRGN R = CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(OffsetRgn(R, 10, 20), SIMPLEREGION);
    RECT Box;
    GetRgnBox(R, Box);
    EXPECT_EQ(Box, (RECT{10, 20, 14, 24}));
    EXPECT_TRUE(PtInRegion(R, 13, 23));
    // The box ends at x = 14 and the right edge is exclusive, so 13 is the last column inside.
    EXPECT_FALSE(PtInRegion(R, 14, 23));
    DeleteObject(R);
}

TEST_F(GdiObjects, ExcludedRectanglesStayUntouched)
{
    TImageDC D(QSize(10, 4));
    // Cutting columns 3 to 5 out of the full height leaves two separate rectangles, hence a
    // complex region.
    EXPECT_EQ(ExcludeClipRect(D.DC, 3, 0, 6, 4), COMPLEXREGION);
    FillRect(D.DC, RECT{0, 0, 10, 4}, HBRUSH::FromObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(D.Row(1, 0, 9), "###...####");
}

TEST_F(GdiObjects, PolylineToContinuesFromTheCurrentPosition)
{
    TImageDC D(QSize(12, 12));
    MoveToEx(D.DC, 1, 1, nullptr);
    const POINT Points[] = {{8, 1}, {8, 8}};
    EXPECT_TRUE(PolylineTo(D.DC, Points, 2));
    EXPECT_EQ(D.Row(1, 0, 9), ".########.");
    // The end point of the line is not painted: the column stops at row 7, although the current
    // position moves on to (8, 8).
    EXPECT_EQ(D.Column(8, 0, 9), ".#######..");
    POINT P;
    GetCurrentPositionEx(D.DC, P);
    EXPECT_EQ(P, (POINT{8, 8}));
}

TEST_F(GdiObjects, PatternBrushesTileFromTheBrushOrigin)
{
    const HBITMAP Tile = CreateCompatibleBitmap(HDC{}, 2, 1);
    ASSERT_TRUE(Tile);
    BitmapImage(Tile)->setPixelColor(0, 0, Qt::black);
    BitmapImage(Tile)->setPixelColor(1, 0, Qt::white);
    TImageDC D(QSize(8, 2));
    const HBRUSH Brush = CreatePatternBrush(Tile);
    DeleteObject(Tile);  // the brush keeps a copy
    // With the origin at 1, column x shows tile pixel (x - 1) mod 2: column 0 gets the white one
    // and column 1 the black one.
    SetBrushOrgEx(D.DC, 1, 0, nullptr);
    FillRect(D.DC, RECT{0, 0, 8, 2}, Brush);
    EXPECT_EQ(D.Row(0, 0, 7), ".#.#.#.#");
    DeleteObject(Brush);
    EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, 0, 5));
}
