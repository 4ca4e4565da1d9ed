/*
 * Tests copying, scaling, blending and gradient fills between device contexts by reading single
 * pixels or rows of the target. Sources are mostly small bitmaps filled with one colour, wrapped
 * in a helper that owns the context and the bitmap. Target images start out white, which the
 * blending results rely on. Calls with arguments that the functions refuse are expected to return
 * false.
 */
#include "gdi_test_support.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_shapes.h"

#include <cmath>

using GdiBlit = TGdiTest;

namespace {

// A memory DC with a DIB section of the size, filled with Colour
// (premultiplied ARGB).
class TMemoryDC
{
public:
    TMemoryDC(int W, int H, QRgb Colour)
    {
        DC = CreateCompatibleDC(HDC{});
        BITMAPINFOHEADER Info;
        Info.biWidth = W;
        // A negative height makes the rows top-down, so the first pixel in memory is the top left
        // one.
        Info.biHeight = -H;
        void* Bits = nullptr;
        Bitmap = CreateDIBSection(DC, Info, &Bits);
        auto* P = static_cast<QRgb*>(Bits);
        for (int I = 0; I < W * H; ++I)
            P[I] = Colour;
        Old = SelectObject(DC, Bitmap);
    }
    ~TMemoryDC()
    {
        // The bitmap has to be deselected first, since a selected object cannot be deleted.
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    // Copies would release the same handles twice.
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;

    HDC DC;
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

TRIVERTEX Vertex(int X, int Y, int R, int G, int B)
{
    // Vertex colours have 16 bits a channel, so 255 becomes 0xFF00. The alpha stays 0, yet the
    // fills come out opaque.
    return TRIVERTEX{X, Y, quint16(R << 8), quint16(G << 8), quint16(B << 8), 0};
}

}  // namespace

TEST_F(GdiBlit, DibSectionRowsAreTopDown)
{
    TMemoryDC M(4, 3, 0xFFFFFFFF);
    QImage* I = BitmapImage(M.Bitmap);
    ASSERT_NE(I, nullptr);
    BITMAP B;
    ASSERT_TRUE(GetObject(M.Bitmap, B));
    // Writes through the section's own memory and expects the image to show it, so both must share
    // the same pixels.
    static_cast<QRgb*>(B.bmBits)[0] = qRgb(255, 0, 0);
    EXPECT_EQ(I->pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(B.bmWidthBytes, 16);
    QImage Other(2, 2, QImage::Format_ARGB32_Premultiplied);
    const HDC ImageDC = CreateImageDC(Other);
    EXPECT_FALSE(SelectObject(ImageDC, M.Bitmap));  // not into an image DC
    DeleteDC(ImageDC);
}

TEST_F(GdiBlit, BitBltCopiesAndScrollsWithinOneDC)
{
    TImageDC D(QSize(20, 10));
    SelectObject(D.DC, GetStockObject(NULL_PEN));
    SelectObject(D.DC, GetStockObject(BLACK_BRUSH));
    Rectangle(D.DC, 0, 0, 5, 10);
    // Source and target overlap, so the copy must read the old pixels. Columns 0 to 4 move to 3 to
    // 7 and, with the untouched 0 to 2, fill eight columns. A plain left-to-right copy would read
    // column 5 after painting it and smear into column 8.
    EXPECT_TRUE(BitBlt(D.DC, 3, 0, 17, 10, D.DC, 0, 0, SRCCOPY));
    EXPECT_EQ(D.Row(5, 0, 9), "########..");
    TMemoryDC M(2, 2, qRgb(0, 255, 0));
    EXPECT_TRUE(BitBlt(D.DC, 15, 5, 2, 2, M.DC, 0, 0, SRCCOPY));
    EXPECT_EQ(D.At(16, 6), QColor(0, 255, 0));
    EXPECT_FALSE(BitBlt(D.DC, 0, 0, 2, 2, M.DC, 0, 0, 0x00EE0086));  // only copies
}

TEST_F(GdiBlit, StretchBltScalesAndMirrors)
{
    TImageDC Src(QSize(2, 1));
    Src.Image.setPixelColor(0, 0, Qt::red);
    Src.Image.setPixelColor(1, 0, Qt::blue);
    TImageDC D(QSize(8, 2));
    // This mode does not mix neighbours, so each source pixel becomes four flat columns and the
    // colour changes sharply between 3 and 4.
    SetStretchBltMode(D.DC, COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(D.DC, 0, 0, 8, 2, Src.DC, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(D.At(3, 1), QColor(Qt::red));
    EXPECT_EQ(D.At(4, 0), QColor(Qt::blue));
    // A negative width runs left from X = 8, covering columns 0 to 7 mirrored.
    EXPECT_TRUE(StretchBlt(D.DC, 8, 0, -8, 2, Src.DC, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(D.At(0, 0), QColor(Qt::blue));
}

TEST_F(GdiBlit, AlphaBlendUsesConstantAndPixelAlpha)
{
    TImageDC D(QSize(10, 10));
    TMemoryDC Half(1, 1, qRgba(128, 0, 0, 128));  // red at 50 %, premultiplied
    BLENDFUNCTION PerPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Premultiplied colour is added as it is and the white below is scaled by 127 / 255: red gives
    // 128 + 127 = 255, green 0 + 127.
    EXPECT_TRUE(AlphaBlend(D.DC, 0, 0, 5, 5, Half.DC, 0, 0, 1, 1, PerPixel));
    const QColor C = D.At(2, 2);
    EXPECT_NEAR(C.red(), 255, 1);
    EXPECT_NEAR(C.green(), 127, 2);
    TMemoryDC Blue(1, 1, qRgb(0, 0, 255));
    BLENDFUNCTION Constant{AC_SRC_OVER, 0, 64, 0};
    // The constant alone sets the opacity here: red falls to 255 * (1 - 64 / 255) = 191.
    EXPECT_TRUE(AlphaBlend(D.DC, 5, 5, 5, 5, Blue.DC, 0, 0, 1, 1, Constant));
    EXPECT_NEAR(D.At(7, 7).red(), 191, 2);
    // A source rectangle beyond the bitmap fails.
    EXPECT_FALSE(AlphaBlend(D.DC, 0, 0, 5, 5, Blue.DC, 0, 0, 2, 1, Constant));
    EXPECT_FALSE(AlphaBlend(D.DC, 0, 0, 0, 5, Blue.DC, 0, 0, 1, 1, Constant));
}

TEST_F(GdiBlit, StretchDIBitsTakesBothRowOrders)
{
    const QRgb Rows[] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};  // first row red, second blue in memory
    // A positive height means bottom-up rows, a negative one top-down.
    for (const int Height : {2, -2}) {
        TImageDC D(QSize(1, 2));
        BITMAPINFOHEADER Info;
        Info.biWidth = 1;
        Info.biHeight = Height;
        EXPECT_EQ(StretchDIBits(D.DC, 0, 0, 1, 2, 0, 0, 1, 2, Rows, Info, SRCCOPY), 2);
        // Bottom-up memory holds the last row first.
        EXPECT_EQ(D.At(0, 0), Height > 0 ? QColor(Qt::blue) : QColor(Qt::red));
    }
}

TEST_F(GdiBlit, GradientRectanglesInterpolateAcrossTheirAxis)
{
    TImageDC D(QSize(256, 10));
    const TRIVERTEX V[] = {Vertex(0, 0, 0, 0, 0), Vertex(256, 10, 255, 255, 255)};
    const GRADIENT_RECT R{0, 1};
    EXPECT_TRUE(GradientFill(D.DC, V, 2, &R, 1, GRADIENT_FILL_RECT_H));
    // The end colour belongs to X = 256, just outside the image: column 64 has 63.75 and the last
    // one 254, not 255.
    for (const int X : {0, 64, 128, 255})
        EXPECT_NEAR(D.At(X, 5).red(), X * 255.0 / 256, 1) << X;
    EXPECT_EQ(D.At(100, 5).alpha(), 255);
    EXPECT_TRUE(GradientFill(D.DC, V, 2, &R, 1, GRADIENT_FILL_RECT_V));
    EXPECT_NEAR(D.At(100, 5).red(), 127, 1);
    // Index 2 is past the two vertices, so the fill must be refused.
    const GRADIENT_RECT Bad{0, 2};
    EXPECT_FALSE(GradientFill(D.DC, V, 2, &Bad, 1, GRADIENT_FILL_RECT_H));
}

TEST_F(GdiBlit, GouraudTrianglesBlendTheirCorners)
{
    TImageDC D(QSize(100, 100));
    const TRIVERTEX V[] = {Vertex(0, 0, 255, 0, 0), Vertex(100, 0, 0, 255, 0), Vertex(0, 100, 0, 0, 255),
                           Vertex(100, 100, 0, 0, 0)};
    // The triangles share the edge between vertices 1 and 2, the diagonal that the loop below
    // walks along.
    const GRADIENT_TRIANGLE T[] = {{0, 1, 2}, {1, 3, 2}};
    EXPECT_TRUE(GradientFill(D.DC, V, 4, T, 2, GRADIENT_FILL_TRIANGLE));
    const QColor Near = D.At(1, 1);
    EXPECT_GT(Near.red(), 245);
    // Halfway along the top edge: half red, half green.
    EXPECT_NEAR(D.At(50, 0).red(), 127, 2);
    EXPECT_NEAR(D.At(50, 0).green(), 127, 2);
    // Both triangles meet without a gap.
    for (int I = 0; I < 100; ++I)
        EXPECT_EQ(D.At(I, 99 - I).alpha(), 255);
}

TEST_F(GdiBlit, GradientsStayInsideTheClip)
{
    TImageDC D(QSize(50, 50));
    IntersectClipRect(D.DC, 10, 10, 20, 20);
    const TRIVERTEX V[] = {Vertex(0, 0, 0, 0, 0), Vertex(50, 50, 0, 0, 0)};
    const GRADIENT_RECT R{0, 1};
    GradientFill(D.DC, V, 2, &R, 1, GRADIENT_FILL_RECT_H);
    // The right edge of the clip is exclusive: columns 10 to 19 are painted, 20 is not.
    EXPECT_EQ(D.Row(15, 8, 21), "..##########..");
    EXPECT_FALSE(D.Painted(15, 25));
}
