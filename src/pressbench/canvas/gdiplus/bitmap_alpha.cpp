/*
 * Fills rectangles of 32-bit pixels with premultiplied colour, rewrites alpha bytes, and softens
 * the border of an already painted box into a shadow. Rectangle fills end in FillAlphaRect, which
 * clips first and then writes whole runs of cells. BlurBitmap32 blurs the corner blocks through
 * CopyAlphaRect or mirrors the top-left one, then paints the straight edges from a single row S.
 * The corners must come first, because the right and bottom edges take their cells of S from the
 * finished top-right block.
 */
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"

#include "platform/graphics/gfx_bitmap.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/dom/ht_text.h"  // FillLongs

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The largest sigma the Gaussian kernel accepts is just below 1000.
constexpr float MaxShadowSigma = 999;
constexpr int MaxBlurExtent = 1 << 24;

// Scales each colour channel by alpha / 255 and keeps the alpha byte: 0x80FF0000 has A = 128, red
// becomes 255 · 128 / 255 = 128, and the result is 0x80800000.
quint32 Premultiplied(quint32 Color)
{
    const int A = int(Color >> 24);
    const auto Channel = [Color, A](int Shift) {
        return quint32(MulDiv(int((Color >> Shift) & 0xFF), A, 255)) << Shift;
    };
    return (Color & 0xFF000000u) | Channel(16) | Channel(8) | Channel(0);
}

// The non-const QImage::scanLine detaches, so an image that shares its pixels with a copy gets its
// own before anything is written.
quint32* ScanLine(QImage& Bitmap, int y)
{
    return reinterpret_cast<quint32*>(Bitmap.scanLine(y));
}

// Changes the alpha byte of every pixel that Select picks.
template <class TSelect>
void SetAlphaWhere(QImage& Bitmap, quint8 Alpha, TSelect Select)
{
    if (Bitmap.depth() != 32)
        return;
    const quint32 A = quint32(Alpha) << 24;
    // QImage's sides are calls into the library: asked once, not per pixel.
    const int Width = Bitmap.width();
    const int Height = Bitmap.height();
    for (int y = 0; y < Height; ++y) {
        quint32* Row = ScanLine(Bitmap, y);
        for (int x = 0; x < Width; ++x)
            if (Select(Row[x]))
                Row[x] = (Row[x] & 0x00FFFFFFu) | A;
    }
}

// Count cells of Cells into Row from column X0 on, clipped to 0 .. Width - 1:
// column 0 takes the cell it would take unclipped.
void CopySpan(quint32* Row, int Width, int X0, const quint32* Cells, int Count)
{
    // With Width 10, X0 = -3 and Count 5, First is 3 and Last is 5, so cells 3 and 4 land in
    // columns 0 and 1.
    const int First = std::max(0, -X0);
    const int Last = std::min(Count, Width - X0);
    if (First < Last)
        std::copy(Cells + First, Cells + Last, Row + X0 + First);
}

// Columns X0 .. X1 (inclusive) of Row, clipped, set to Value.
void FillSpan(quint32* Row, int Width, int X0, int X1, quint32 Value)
{
    X0 = std::max(X0, 0);
    X1 = std::min(X1, Width - 1);
    if (X0 <= X1)
        FillLongs(Value, Row + X0, X1 - X0 + 1);
}

// Row DestFirst + j receives row SrcFirst - j (j < Count) in columns
// X0 .. X1, clipped: a blurred corner block turned upside down.
void MirrorRows(QImage& Bitmap, int DestFirst, int SrcFirst, int Count, int X0, int X1)
{
    const int W = Bitmap.width();
    const int H = Bitmap.height();
    X0 = std::max(X0, 0);
    X1 = std::min(X1, W - 1);
    for (int j = 0; j < Count && X0 <= X1; ++j) {
        const int Dest = DestFirst + j;
        const int Src = SrcFirst - j;
        if (Dest >= 0 && Dest < H && Src >= 0 && Src < H)
            std::copy(ScanLine(Bitmap, Src) + X0, ScanLine(Bitmap, Src) + X1 + 1, ScanLine(Bitmap, Dest) + X0);
    }
}

// Column DestFirst + j receives column SrcFirst - j in rows Y0 .. Y1.
void MirrorColumns(QImage& Bitmap, int DestFirst, int SrcFirst, int Count, int Y0, int Y1)
{
    const int W = Bitmap.width();
    Y0 = std::max(Y0, 0);
    Y1 = std::min(Y1, Bitmap.height() - 1);
    for (int y = Y0; y <= Y1; ++y) {
        quint32* Row = ScanLine(Bitmap, y);
        for (int j = 0; j < Count; ++j) {
            const int Dest = DestFirst + j;
            const int Src = SrcFirst - j;
            if (Dest >= 0 && Dest < W && Src >= 0 && Src < W)
                Row[Dest] = Row[Src];
        }
    }
}

// Row Y0 + k, columns X0 .. X1, is filled with Cells[k], clipped.
void FillEdgeRows(QImage& Bitmap, int Y0, int X0, int X1, const quint32* Cells, int Count)
{
    for (int k = std::max(0, -Y0); k < Count && Y0 + k < Bitmap.height(); ++k)
        FillSpan(ScanLine(Bitmap, Y0 + k), Bitmap.width(), X0, X1, Cells[k]);
}

}  // namespace

void FillAlphaRect(quint32* Buffer, qint32 Width, qint32 Height, quint32 Color, const TRect& R)
{
    const int Left = std::max(R.Left, 0);
    const int Top = std::max(R.Top, 0);
    const int Right = std::min(R.Right, Width);
    const int Bottom = std::min(R.Bottom, Height);
    if (!Buffer || Left >= Right || Top >= Bottom)
        return;
    const quint32 Value = Premultiplied(Color);
    const qint64 Rows = Bottom - Top;
    // Full-width rows lie end to end and can be filled in one run while the cell count fits an
    // int; 50000 x 50000 cells exceed it and go row by row.
    if (Left == 0 && Right == Width && Rows * Width <= INT_MAX) {
        FillLongs(Value, Buffer + qint64(Top) * Width, int(Rows * Width));
        return;
    }
    for (qint64 y = Top; y < Bottom; ++y)
        FillLongs(Value, Buffer + y * Width + Left, Right - Left);
}

void SetBitmapRectAlpha(QImage& Bitmap, const TRect& R, quint32 Color)
{
    if (Bitmap.depth() != 32 || Bitmap.height() == 0)
        return;
    // Rows may be padded: fill in stride units with R kept to the width.
    TRect Clipped = R;
    Clipped.Right = std::min(R.Right, Bitmap.width());
    FillAlphaRect(ScanLine(Bitmap, 0), qint32(Bitmap.bytesPerLine() / 4), Bitmap.height(), Color, Clipped);
}

void SetBitmapAlpha(QImage& Bitmap, quint8 Alpha)
{
    SetAlphaWhere(Bitmap, Alpha, [](quint32) { return true; });
}

void SetAlphaExceptColor(QImage& Bitmap, quint8 Alpha, quint32 RGB)
{
    const quint32 Kept = RGB & 0x00FFFFFFu;
    SetAlphaWhere(Bitmap, Alpha, [Kept](quint32 Pixel) { return (Pixel & 0x00FFFFFFu) != Kept; });
}

QImage CreateAlphaBitmap(qint32 Width, qint32 Height, quint32 Color)
{
    // The product is taken in 64 bits, so large sides cannot wrap around and slip under the pixel
    // limit.
    if (Width <= 0 || Height <= 0 || qint64(Width) * Height > TGfxBitmap32::MaxPixels)
        return QImage();
    QImage Bitmap(Width, Height, QImage::Format_ARGB32_Premultiplied);
    if (Bitmap.isNull())
        return Bitmap;
    Bitmap.fill(0);
    if (Color != 0)
        SetBitmapRectAlpha(Bitmap, TRect{0, 0, Width, Height}, Color);
    return Bitmap;
}

void CopyAlphaRect(QImage& Bitmap, const TGaussKernel& Kernel, const TRect& Area, const TRect& Exclude)
{
    const int W = Bitmap.width();
    const int H = Bitmap.height();
    const int Left = std::max(Area.Left, 0);
    const int Top = std::max(Area.Top, 0);
    const int Right = std::min(Area.Right, W - 1);
    const int Bottom = std::min(Area.Bottom, H - 1);
    if (Right - Left <= 0 || Bottom - Top <= 0)
        return;
    std::vector<quint32> Scratch(std::size_t(std::max(W, H)));
    for (int y = Top; y <= Bottom; ++y) {
        quint32* Row = ScanLine(Bitmap, y);
        if (RowHasVariation(Row, Row[0], W))
            BlurRowARGB(Row, W - 1, Kernel, Exclude.Right, Exclude.Left, Right, Left, Scratch);
    }
    // The vertical pass works on what the horizontal pass left in the image. Each column is
    // gathered into adjacent cells, the layout BlurRowARGB is given for rows, and then written
    // back.
    std::vector<quint32> Column(static_cast<std::size_t>(H));
    for (int x = Left; x <= Right; ++x) {
        if (x >= Exclude.Left && x <= Exclude.Right)
            continue;
        for (int y = Top; y <= Bottom; ++y)
            Column[std::size_t(y)] = ScanLine(Bitmap, y)[x];
        if (!RowHasVariation(&Column[std::size_t(Top)], Column[std::size_t(Top)], Bottom - Top + 1))
            continue;
        BlurRowARGB(Column.data(), H - 1, Kernel, Exclude.Bottom, Exclude.Top, Bottom, Top, Scratch);
        for (int y = Top; y <= Bottom; ++y)
            ScanLine(Bitmap, y)[x] = Column[std::size_t(y)];
    }
}

void BlurBitmap32(QImage& Bitmap, const TRect& Shape, quint32 Color, float Sigma, qint32 Radius, bool OneRadius)
{
    // The negated test also returns for a NaN sigma, which a plain Sigma < 0.1f would let through.
    if (!(Sigma >= 0.1f))
        return;
    if (Bitmap.depth() != 32)
        throw EHtCanvasError(QStringLiteral("Blur only works for 32-bit bitmaps"));
    const int W = Bitmap.width();
    const int H = Bitmap.height();
    if (W == 0 || H == 0)
        return;
    Sigma = std::min(Sigma, MaxShadowSigma);
    // Bounded so that the profile row (16 radii) and the block coordinates
    // stay within an int.
    Radius = std::clamp(Radius, 0, std::min(std::max(W, H), MaxBlurExtent));
    const TRect R{std::clamp(Shape.Left, -MaxBlurExtent, MaxBlurExtent),
                  std::clamp(Shape.Top, -MaxBlurExtent, MaxBlurExtent),
                  std::clamp(Shape.Right, -MaxBlurExtent, MaxBlurExtent),
                  std::clamp(Shape.Bottom, -MaxBlurExtent, MaxBlurExtent)};
    TGaussKernel Kernel;
    BuildGaussKernel(Kernel, 1, 255, Sigma);
    // A corner block reaches f pixels to either side of the shape's corner. With Radius 4 and
    // Sigma 3, f is max(8, 6) = 8.
    const int f = std::max(2 * Radius, int(std::ceil(2 * Sigma)));
    const TRect Inner{R.Left + f, R.Top + f, R.Right - f, R.Bottom - f};
    // A shape that leaves an inner area less than 2 pixels wide or high is blurred as a whole,
    // with nothing excluded. With f = 8 a width of 17 leaves 1 and ends here, while 18 leaves 2.
    if (Inner.Right - Inner.Left <= 1 || Inner.Bottom - Inner.Top <= 1) {
        CopyAlphaRect(Bitmap, Kernel, TRect{R.Left - f, R.Top - f, R.Right + f, R.Bottom + f}, TRect{-1, -1, -1, -1});
        return;
    }
    const int o = std::max(int(std::ceil(Sigma)), 2 * Radius);
    const int u = 2 * o;
    const int L = 8 * o;

    // The blurred edge profile: across the border of a band of the colour.
    std::vector<quint32> Profile(std::size_t(L) + 1, 0);
    // The band takes the middle 4o cells, with 2o transparent ones before it. For Radius 4 and
    // Sigma 3, o is 8 and L is 64, so cells 16 to 47 of the 65 are coloured.
    std::fill(Profile.begin() + 2 * o, Profile.begin() + 6 * o, Premultiplied(Color));
    std::vector<quint32> S = Profile;
    BlurRowARGB(Profile.data(), L, Kernel, -1, -1, L - 1, 0, S);

    const TRect TopLeft{R.Left - f, R.Top - f, R.Left + f, R.Top + f};
    CopyAlphaRect(Bitmap, Kernel, TopLeft, Inner);
    // Mirroring needs a top-left block wholly inside the image, since a cut-off one would lack
    // pixels that another corner may show.
    const bool BlockInside = TopLeft.Left >= 0 && TopLeft.Top >= 0 && TopLeft.Right <= W - 1 && TopLeft.Bottom <= H - 1;
    if (OneRadius && BlockInside) {
        // The third call reads the top-right block that the second one wrote, so it has to stay
        // last. The inner area is at least 2 pixels each way here, so source rows end at R.Top + f
        // - 1 and destination rows start at R.Top + f + 1 or later, without overlap.
        MirrorRows(Bitmap, R.Bottom - f - 1, R.Top + f - 1, 2 * f, R.Left - f, R.Left + f - 1);
        MirrorColumns(Bitmap, R.Right - f - 1, R.Left + f - 1, 2 * f, R.Top - f, R.Top + f - 1);
        MirrorRows(Bitmap, R.Bottom - f - 1, R.Top + f - 1, 2 * f, R.Right - f, R.Right + f - 1);
    } else {
        CopyAlphaRect(Bitmap, Kernel, TRect{R.Left - f, R.Bottom - f, R.Left + f, R.Bottom + f}, Inner);
        CopyAlphaRect(Bitmap, Kernel, TRect{R.Right - f, R.Top - f, R.Right + f, R.Top + f}, Inner);
        CopyAlphaRect(Bitmap, Kernel, TRect{R.Right - f, R.Bottom - f, R.Right + f, R.Bottom + f}, Inner);
    }

    // The left edge uses S[0] to S[4o - 1], with S[2o] landing on column R.Left, and must be
    // painted before the corner row is copied over S[4o - 1].
    for (int y = std::max(R.Top + f + 1, 0); y <= std::min(R.Bottom - f - 1, H - 1); ++y)
        CopySpan(ScanLine(Bitmap, y), W, R.Left - u, S.data(), 4 * o);
    // The right and bottom edges take their profile from the blurred
    // top-right corner.
    const int CornerRow = R.Top + f - 1;
    if (CornerRow >= 0 && CornerRow < H && R.Right - u - 1 > 0) {
        // Only columns inside the image can be read. With o = 8, W = 100 and R.Right = 90, Count
        // is min(32, 26) = 26, and the cells after those keep their earlier values.
        const int Count = std::min(4 * o, W - R.Right + u);
        if (Count > 0) {
            const quint32* Row = ScanLine(Bitmap, CornerRow) + (R.Right - u - 1);
            std::copy(Row, Row + Count, S.begin() + (4 * o - 1));
        }
    }
    // S[4o - 1] goes to column R.Right - 2o - 1, which puts S[6o], the first cell past the band,
    // on column R.Right.
    for (int y = std::max(R.Top + f, 0); y <= std::min(R.Bottom - f - 1, H - 1); ++y)
        CopySpan(ScanLine(Bitmap, y), W, R.Right - u - 1, &S[std::size_t(4 * o - 1)], 4 * o + 1);
    // Between the corner blocks a whole row takes one cell: S[k] colours row R.Top - 2o + k, so
    // S[2o] meets the shape's first row.
    FillEdgeRows(Bitmap, R.Top - u, R.Left + f, R.Right - f, &S[0], 4 * o + 1);
    FillEdgeRows(Bitmap, R.Bottom - u - 1, R.Left + f, R.Right - f, &S[std::size_t(4 * o - 1)], 4 * o + 1);
}
