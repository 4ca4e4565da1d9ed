/*
 * Paints the tiles of a repeating gradient inside a rectangle, picking a method by how many tiles
 * there are. PaintGradientTiles finds the tile indexes that meet the rectangle, clips to it and
 * fills a small number one by one. For larger numbers it tries PaintGradientPattern, which draws a
 * PNG image of many tiles in groups, and where that declines it falls back to single tiles or to
 * one fill in the mean colour. Pattern images are shared through the document's image list, where
 * the key's leading pixel count is what the budget adds up.
 */
#include "pressbench/layout/paint/gradient_pattern.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/image_cache.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/gradient_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int MaxPatternSide = 2048;
constexpr qint64 MaxPatternPixels = 2400000;
constexpr qint64 MaxGroups = 256;
constexpr qint64 MaxDrawnBytes = 16777216;
constexpr qsizetype MaxPNGBytes = 800000;
// Indexes within ten million of 0 keep the product of both axis counts, about 4e14 at most, well
// inside 64 bits.
constexpr double MaxIndexQuotient = 10000000;
constexpr qint64 TileBrushLimit = 1024;

// Throws rather than return a document without a surface or canvas class, so callers may
// dereference both.
THtDocument& DocumentOf(TElement& Element)
{
    if (!Element.Document || !Element.Document->Surface || !Element.Document->CanvasClass())
        throw EHtLayoutAssertion(QStringLiteral("Assertion failure (htmldraw)"));
    return *Element.Document;
}

const QString PatternKeyPrefix = QStringLiteral("htgradpat:");

int RoundEven(double Value)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(IntRange(Value)));
}

bool TileSizeRenderable(const TGradientTile& Tile)
{
    // A NaN size fails these comparisons and is refused as well.
    return Tile.Width >= 1 && Tile.Width <= MaxPatternSide && Tile.Height >= 1 && Tile.Height <= MaxPatternSide;
}

// The index range of the tiles along one axis that meet [Low, High];
// False when a quotient leaves the range that indexes can hold.
bool IndexRange(float Low, float High, float Origin, float Size, bool Repeat, qint64& First, qint64& Last)
{
    if (!Repeat) {
        First = Last = 0;
        return true;
    }
    // The 0.001 insets drop tiles that merely touch the range: 0 to 100 with tiles of 25 gives
    // quotients of 0.00004 and 3.99996, hence tiles 0 to 3.
    const double QFirst = (double(Low) - Origin + 0.001) / Size;
    const double QLast = (double(High) - Origin - 0.001) / Size;
    // Written as a negation so that NaN is refused too.
    if (!(std::fabs(QFirst) <= MaxIndexQuotient && std::fabs(QLast) <= MaxIndexQuotient))
        return false;
    First = qint64(std::floor(QFirst));
    Last = qint64(std::ceil(QLast)) - 1;
    return true;
}

void FillTile(TElement& Element, THtCanvas& Surface, const TRectF& Box, const THtGradStops& Stops)
{
    if (IsEllipticGradient(Stops)) {
        PaintEllipticGradient(Element, Box, Stops);
        return;
    }
    std::unique_ptr<THtBrush> Brush = CreateGradientBrush(Element, Box, Stops);
    std::unique_ptr<THtPath> Path = CanvasClassOf(Element)->PathClass()->Create();
    Path->SetFillModeWinding(true);
    Path->AddRectangle(Box);
    Surface.FillPath(*Brush, *Path);
}

bool HasRoundedCorners(TElement& Element)
{
    float RX = 0, RY = 0;
    if (TElementStyle* S = Element.Style())
        S->MaxBorderRadiusXY(RX, RY);
    return RX > 0 || RY > 0;
}

}  // namespace

qint64 CachedGradientPatternPixels(const THtDocument& Doc)
{
    if (!Doc.FImages)
        return 0;
    const THtImages& Images = *Doc.FImages;
    // The list is sorted, so the pattern keys follow one another.
    int Index = 0;
    // Called for the position it leaves in Index: the bare prefix sorts just before the keys that
    // begin with it, so the scan can start there.
    Images.Find(PatternKeyPrefix, Index);
    qint64 Pixels = 0;
    for (; Index < Images.Count() && Images.Strings(Index).startsWith(PatternKeyPrefix); ++Index) {
        if (!Images.Objects(Index))
            continue;
        // A document may name an image like a pattern: a count that is not
        // one of ours must not free budget.
        const QStringView Count = QStringView(Images.Strings(Index)).mid(PatternKeyPrefix.size());
        // A key starting "htgradpat:5000:" adds 5000; text that is not a number adds 0, and a
        // negative count is raised to 0.
        Pixels += std::max<qint64>(0, Count.left(Count.indexOf(u':')).toLongLong());
    }
    return Pixels;
}

bool GradientPatternLayout(float TileW, float TileH, qint64 Cols, qint64 Rows, TGradientPatternLayout& L)
{
    if (Cols < 1 || Rows < 1)
        return false;
    // Starts at 3 pixels per unit and shrinks by 5% until all tiles fit in one image, stopping at
    // 1. For 100 x 100 tiles of 10 x 10, 30 pixels per tile would make a side of 3000; the first
    // fit is 15 pixels, an image of 1500 x 1500.
    double Q = 3.0;
    qint64 PW = 0, PH = 0;
    bool Fits = false;
    for (;;) {
        PW = std::max(1, RoundEven(TileW * Q));
        PH = std::max(1, RoundEven(TileH * Q));
        // Compared in double: the products may exceed 64 bits for huge ranges.
        Fits = double(Cols) * PW * double(Rows) * PH <= MaxPatternPixels && double(Cols) * PW <= MaxPatternSide
               && double(Rows) * PH <= MaxPatternSide;
        if (Fits || Q <= 1)
            break;
        Q = std::max(Q * 0.95, 1.0);
    }
    // Even a single tile has to fit the limits, or no grouping can help.
    if (PW > MaxPatternSide || PH > MaxPatternSide || PW * PH > MaxPatternPixels)
        return false;
    qint64 RepX = Cols, RepY = Rows;
    // When the whole range does not fit, the image holds part of it and is drawn repeatedly: 500 x
    // 1 tiles of 10 x 10 give 2048 / 10 = 204 tiles per image and 3 groups.
    if (!Fits) {
        RepX = std::min(Cols, MaxPatternSide / PW);
        RepY = std::min(Rows, MaxPatternSide / PH);
        // Halves the repeat count along the longer side until the pixel limit holds; a count of 1
        // is not halved.
        while (RepX * PW * RepY * PH > MaxPatternPixels && (RepX > 1 || RepY > 1)) {
            if (RepX <= 1)
                RepY /= 2;
            else if (RepY == 1)
                RepX /= 2;
            else if (RepX * PW < RepY * PH)
                RepY /= 2;
            else
                RepX /= 2;
        }
    }
    L.PixW = int(PW);
    L.PixH = int(PH);
    L.RepX = int(RepX);
    L.RepY = int(RepY);
    // Rounds up so the range is fully covered. The last group may reach past it, and the clip set
    // by PaintGradientTiles cuts off the excess.
    L.GroupsX = (Cols + RepX - 1) / RepX;
    L.GroupsY = (Rows + RepY - 1) / RepY;
    if (double(L.GroupsX) * double(L.GroupsY) > MaxGroups)
        return false;
    L.Samples = 1;
    // Takes the finest sampling whose total stays within 300000: a 100 x 100 tile gets 4 (160000),
    // 150 x 150 gets 3 (202500), and 400 x 400 stays at 1.
    for (int S : {4, 3, 2})
        if (PW * PH * S * S <= 300000) {
            L.Samples = S;
            break;
        }
    return true;
}

QString GradientPatternKey(const TGradientTile& Tile, const THtGradStops& Stops, const TGradientPatternLayout& L)
{
    // Floats enter the key as their exact bits, so two nearly equal gradients are not merged by
    // decimal rounding.
    const auto Bits = [](float V) { return QString::number(std::bit_cast<quint32>(V), 16); };
    // Must remain the first number in the key, because CachedGradientPatternPixels reads it back.
    const qint64 Pixels = qint64(L.PixW) * L.RepX * L.PixH * L.RepY;
    QString Key = PatternKeyPrefix
                  + QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                        .arg(Pixels)
                        .arg(L.PixW)
                        .arg(L.PixH)
                        .arg(L.RepX)
                        .arg(L.RepY)
                        .arg(L.Samples)
                        .arg(Stops.Radial ? 1 : 0);
    // The tile origin is left out, so equal gradients at different positions share one image.
    for (float V : {Tile.Width, Tile.Height, Stops.Angle, Stops.CX, Stops.CY, Stops.Radius, Stops.RadiusY})
        Key += u':' + Bits(V);
    for (std::size_t i = 0; i < Stops.Colors.size() && i < Stops.Pos.size(); ++i)
        Key += u':' + QString::number(Stops.Colors[i], 16) + u'.' + Bits(Stops.Pos[i]);
    return Key;
}

THtImage* GradientPatternImage(TElement& Element, const TGradientTile& Tile, const THtGradStops& Stops,
                               const TGradientPatternLayout& L, bool& BudgetExceeded)
{
    BudgetExceeded = false;
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!Converter || !TileSizeRenderable(Tile) || Stops.Colors.size() < 2 || L.PixW < 1 || L.PixH < 1
        || L.PixW > MaxPatternSide || L.PixH > MaxPatternSide || L.RepX < 1 || L.RepY < 1)
        return nullptr;
    THtDocument& Doc = DocumentOf(Element);
    const QString Key = GradientPatternKey(Tile, Stops, L);
    // A null entry is a hit too: it records an earlier failure and saves encoding the same pattern
    // again.
    if (int Index = -1; Doc.ImageList().Find(Key, Index))
        return Doc.ImageList().Objects(Index);
    const qint64 Width = qint64(L.PixW) * L.RepX, Height = qint64(L.PixH) * L.RepY;
    const qint64 Pixels = Width * Height;
    // Checked before rasterising, so a pattern that finds no room costs no pixel work and leaves
    // no entry in the list.
    if (CachedGradientPatternPixels(Doc) + Pixels > GradientPatternPixelBudget) {
        BudgetExceeded = true;
        return nullptr;
    }
    // Only one tile is rasterised; the loop below copies its rows across and down, with Y % L.PixH
    // picking the source row.
    std::vector<quint32> TilePixels(std::size_t(L.PixW) * std::size_t(L.PixH));
    RasterizeGradientTile(Stops, L.PixW, L.PixH, Tile.Width, Tile.Height, L.Samples, TilePixels.data());
    THtBitmapData Pattern(qint32(Width), qint32(Height), 32);
    for (qint64 Y = 0; Y < Height; ++Y) {
        auto* Line = reinterpret_cast<quint32*>(Pattern.GetScanLine(qint32(Y)));
        const quint32* Row = TilePixels.data() + std::size_t(Y % L.PixH) * std::size_t(L.PixW);
        for (int Copy = 0; Copy < L.RepX; ++Copy)
            std::memcpy(Line + std::size_t(Copy) * std::size_t(L.PixW), Row, std::size_t(L.PixW) * sizeof(quint32));
    }
    QByteArray PNG;
    std::unique_ptr<THtImage> Image;
    // A failed or oversized encoding leaves Image null, and that null is cached under the key.
    if (Converter->EncodePNG(Pattern, PNG) && !PNG.isEmpty() && PNG.size() <= MaxPNGBytes)
        Image = THtImage::CreateFromBytes(Doc.CanvasClass()->ImageClass(), PNG);
    return Doc.CacheImage(Key, std::move(Image));
}

bool PaintGradientPattern(TElement& Element, const TGradientTile& Tile, const THtGradStops& Stops, qint64 FirstX,
                          qint64 LastX, qint64 FirstY, qint64 LastY)
{
    if (!TileSizeRenderable(Tile) || Stops.Colors.size() < 2 || !THtDocumentConverter::Pictova())
        return false;
    TGradientPatternLayout L;
    if (!GradientPatternLayout(Tile.Width, Tile.Height, LastX - FirstX + 1, LastY - FirstY + 1, L))
        return false;
    THtImage* Image = nullptr;
    bool BudgetExceeded = false;
    try {
        Image = GradientPatternImage(Element, Tile, Stops, L, BudgetExceeded);
    } catch (const std::exception&) {
        Image = nullptr;  // a pattern that cannot be made is no pattern
    }
    if (BudgetExceeded)
        return true;
    // The encoded size counts once per group: 256 groups of a 100000-byte image make 25.6 million
    // bytes and are declined.
    if (!Image || double(L.GroupsX) * double(L.GroupsY) * double(Image->AsBytes().size()) > MaxDrawnBytes)
        return false;
    THtCanvas& Surface = *DocumentOf(Element).Surface;
    for (qint64 B = 0; B < L.GroupsY; ++B)
        for (qint64 A = 0; A < L.GroupsX; ++A) {
            // Each edge is computed from its tile index, not by adding widths, so neighbouring
            // groups get the same value for their shared edge and rounding does not pile up.
            const TRectF Box{float(Tile.OriginX + double(FirstX + A * L.RepX) * Tile.Width),
                             float(Tile.OriginY + double(FirstY + B * L.RepY) * Tile.Height),
                             float(Tile.OriginX + double(FirstX + (A + 1) * L.RepX) * Tile.Width),
                             float(Tile.OriginY + double(FirstY + (B + 1) * L.RepY) * Tile.Height)};
            Surface.DrawImage(*Image, Box, 1);
        }
    return true;
}

void PaintGradientTiles(TElement& Element, const TGradientTile& Tile, const TRectF& R, int Limit, bool RectClip)
{
    // The negated test also turns away NaN sizes.
    if (!(Tile.Width > 0 && Tile.Height > 0 && std::isfinite(Tile.Width) && std::isfinite(Tile.Height)))
        return;
    // Without repetition there is a single tile on this axis, and touching R at an edge is not
    // enough to paint it.
    if (!Tile.RepeatX && (Tile.OriginX >= R.Right || R.Left >= Tile.OriginX + Tile.Width))
        return;
    if (!Tile.RepeatY && (Tile.OriginY >= R.Bottom || R.Top >= Tile.OriginY + Tile.Height))
        return;
    qint64 FirstX = 0, LastX = 0, FirstY = 0, LastY = 0;
    const bool Overflow = !IndexRange(R.Left, R.Right, Tile.OriginX, Tile.Width, Tile.RepeatX, FirstX, LastX)
                          || !IndexRange(R.Top, R.Bottom, Tile.OriginY, Tile.Height, Tile.RepeatY, FirstY, LastY);
    qint64 Count = 0;
    if (!Overflow) {
        // The insets can empty the range: R from 25 to 25 with tiles of 25 gives First 1 and Last
        // 0.
        if (LastX < FirstX || LastY < FirstY)
            return;
        Count = (LastX - FirstX + 1) * (LastY - FirstY + 1);
    }
    THtCanvas& Surface = *DocumentOf(Element).Surface;
    // Declared before the clip is narrowed, so the returns below all undo the clipping.
    TCanvasStateGuard State(Surface);
    if (RectClip || !HasRoundedCorners(Element))
        Surface.IntersectClip(R);
    else
        Surface.IntersectClip(*RoundedBoxPath(Element, R));
    THtGradStops Stops;
    // Built once, since all tiles have the same size.
    BuildGradStops(Element, Stops, Tile.Width, Tile.Height);
    // Limit decides only whether a pattern is tried. With a Limit of 100, 500 tiles fall back to
    // single fills if it is declined, while 5000 fall back to the mean colour. After an overflow
    // the index ranges are not usable, so the pattern is skipped.
    if (!Overflow && (Count > Limit || Count > TileBrushLimit)
        && PaintGradientPattern(Element, Tile, Stops, FirstX, LastX, FirstY, LastY))
        return;
    if (Overflow || Count > TileBrushLimit) {
        const quint32 Mean = GradientMeanColor(Stops, Tile.Width, Tile.Height);
        // A fully transparent mean leaves nothing to fill.
        if ((Mean >> 24) == 0)
            return;
        // On an axis without repetition the fill shrinks to the one tile, so the colour does not
        // spread over the rest of R.
        TRectF Area = R;
        if (!Tile.RepeatX) {
            Area.Left = std::max(Area.Left, Tile.OriginX);
            Area.Right = std::min(Area.Right, Tile.OriginX + Tile.Width);
        }
        if (!Tile.RepeatY) {
            Area.Top = std::max(Area.Top, Tile.OriginY);
            Area.Bottom = std::min(Area.Bottom, Tile.OriginY + Tile.Height);
        }
        Surface.FillRectangle(Surface.GetBrush(Mean), Area);
        return;
    }
    // Reached only with valid index ranges of at most TileBrushLimit tiles.
    for (qint64 J = FirstY; J <= LastY; ++J)
        for (qint64 I = FirstX; I <= LastX; ++I)
            FillTile(Element, Surface,
                     TRectF{float(Tile.OriginX + double(I) * Tile.Width), float(Tile.OriginY + double(J) * Tile.Height),
                            float(Tile.OriginX + double(I + 1) * Tile.Width),
                            float(Tile.OriginY + double(J + 1) * Tile.Height)},
                     Stops);
}
