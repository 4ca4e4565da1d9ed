/*
 * Runs the base canvas's image code without a graphics back end: detecting formats from bytes,
 * loading, fitting vector pictures, tiling, placing backgrounds and caching. Test doubles stand in
 * for the parts that would draw. A probe inside a vector image's recording notes the matrix it is
 * replayed with, and a recording canvas stores clips and, on request, target rectangles, so
 * geometry is checked as numbers instead of pixels. Decoders registered by one test are
 * process-wide state, which the fixture clears afterwards.
 */
#include "pressbench/canvas/canvas_image.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/image_cache.h"
#include "pressbench/canvas/image_placement.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/css/background_transform_shadow.h"
#include "test_canvas.h"

#include <QBuffer>

#include <tuple>

namespace {

// Takes ints because values above 127, such as 0xFF, would be a narrowing error in a braced list
// of char where char is signed; the cast in the loop keeps the low byte.
QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray B;
    for (int v : Values)
        B.append(char(v));
    return B;
}

// Remembers the matrix and opacity it is replayed with.
class TProbeRec : public THtMetaCanvasRec
{
public:
    // Copies the matrix instead of keeping the pointer, because the canvas restores its state once
    // the image is drawn and the pointer would then show the identity.
    void Draw(THtCanvas& Canvas, float AOpacity) override
    {
        Matrix = *Canvas.CurrentMatrix();
        Opacity = AOpacity;
        ++Draws;
    }
    THtMatrixData Matrix;
    float Opacity = 0;
    int Draws = 0;
};

// A 100 x 50 vector image whose recording is one probe.
struct TVectorImage
{
    // The aspect ratio is the packed value that ReadSvgAspectRatio returns; 0 means that there is
    // no view box to fit.
    TVectorImage(quint32 AspectRatio = 0)
    {
        Image.Width = 100;
        Image.Height = 50;
        Image.Vector = true;
        Image.AspectRatio = AspectRatio;
        Image.Meta = new THtMetaList(true);
        // The list takes over the probe, so Probe is a borrowed pointer that is valid only while
        // the recording lives and must not be deleted. The downcast holds because Add returns the
        // object just passed in.
        Probe = static_cast<TProbeRec*>(Image.Meta->Add(std::make_unique<TProbeRec>()));
    }
    THtImage Image;
    TProbeRec* Probe;
};

// Records the clip and, when asked, the image rectangles instead of drawing.
class TImageCanvas : public TTestCanvas
{
public:
    using THtCanvas::IntersectClip;
    // The clip is stored and not passed on. Overriding this overload would hide the others of the
    // same name, hence the using declaration above.
    void IntersectClip(const TRectF& R) override { Clips.push_back(R); }
    // With RecordImages off the call goes to the real implementation, so that fitting and replay
    // run. With it on, nothing is drawn and an image without content will do, which the tiling and
    // background tests rely on.
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override
    {
        if (!RecordImages) {
            TTestCanvas::DrawImage(Image, R, Opacity);
            return;
        }
        Images.push_back(R);
        Opacities.push_back(Opacity);
    }
    // Fixes the last two arguments, which the tiling tests don't vary.
    void Tile(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin, bool RepeatX,
              bool RepeatY)
    {
        DrawImageTiled(Image, R, TileWidth, TileHeight, Origin, RepeatX, RepeatY, 1, 0);
    }

    bool RecordImages = false;
    std::vector<TRectF> Clips;
    std::vector<TRectF> Images;
    std::vector<float> Opacities;
};

// Counts destructions and captures the bytes handed to LoadFromBytes.
class TCountedImage : public THtImage
{
public:
    // The counter is borrowed and has to outlive the image, because the destructor writes to it;
    // null switches counting off.
    explicit TCountedImage(int* ADestroyed = nullptr) : Destroyed(ADestroyed) {}
    ~TCountedImage() override
    {
        if (Destroyed)
            ++*Destroyed;
    }
    // Still calls the base after the capture, so ImageType is detected as for a plain image.
    void LoadFromBytes(const QByteArray& Data, bool Flag) override
    {
        Loaded = Data;
        THtImage::LoadFromBytes(Data, Flag);
    }
    // Lends the stream out while the image keeps ownership; null until a test sets one.
    QIODevice* GetStream() const override { return Stream.get(); }

    int* Destroyed;
    QByteArray Loaded;
    std::unique_ptr<QIODevice> Stream;
};

void ExpectRect(const TRectF& R, float L, float T, float Rt, float B)
{
    EXPECT_FLOAT_EQ(R.Left, L);
    EXPECT_FLOAT_EQ(R.Top, T);
    EXPECT_FLOAT_EQ(R.Right, Rt);
    EXPECT_FLOAT_EQ(R.Bottom, B);
}

// Gives 13 bytes, enough for the result to be accepted.
bool DecodeToLong(const QByteArray&, QByteArray& Output)
{
    Output = "decoded bytes";
    return true;
}

// Reports success but gives only 8 bytes. The caller has to treat so short a result as a failure
// and keep the source bytes.
bool DecodeToShort(const QByteArray&, QByteArray& Output)
{
    Output = "12345678";
    return true;
}

// An exception from a decoder must not leave DecodeWebPBytes; it too ends in the source bytes.
bool DecodeFails(const QByteArray&, QByteArray&)
{
    throw Exception(QStringLiteral("decoder failed"));
}

}  // namespace

class CanvasImages : public TTestCanvasTest
{
protected:
    // Decoders are registered through static calls and would stay active for later tests, so they
    // are dropped here before the base fixture shuts down.
    void TearDown() override
    {
        THtDocumentConverter::Finalize();
        TTestCanvasTest::TearDown();
    }
};

// Each signature is tried at its shortest accepted length and, for most formats, one byte below
// it: JPEG needs 6 bytes, WebP 16, a metafile 45.
TEST_F(CanvasImages, Signatures)
{
    const QByteArray Jpeg6 = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    EXPECT_FALSE(THtImage::IsJPEG(Jpeg6.left(5)));
    EXPECT_TRUE(THtImage::IsJPEG(Jpeg6));
    EXPECT_TRUE(THtImage::IsRasterImage(Jpeg6));
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion from char* would stop.
    EXPECT_TRUE(THtImage::IsWebP(QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16)));
    EXPECT_FALSE(THtImage::IsWebP(QByteArray("RIFF\0\0\0\0WEBPVP8", 15)));
    EXPECT_TRUE(THtImage::IsTIFF(Bytes({0x4D, 0x4D, 0, 0x2B})));
    EXPECT_FALSE(THtImage::IsTIFFData(Bytes({0x49, 0x49, 0x2A, 0})));
    EXPECT_TRUE(THtImage::IsRasterImage(Bytes({1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_FALSE(THtImage::IsRasterImage(Bytes({1, 0, 0, 1, 0, 0, 0, 0, 0, 0})));
    QByteArray Emf(45, '\0');
    Emf[0] = 1;
    Emf.replace(40, 4, " EMF");
    EXPECT_TRUE(THtImage::IsMetafile(Emf));
    // The first 44 bytes still hold the whole " EMF" mark at offsets 40 to 43, so it is the length
    // alone that makes this fail.
    EXPECT_FALSE(THtImage::IsMetafile(Emf.left(44)));
}

// The SVG entries show how loose that check is: a byte order mark and white space are skipped,
// case is ignored, an XML declaration is enough and "<svgfoo/>" passes. The four bytes "<svg"
// alone are too few.
TEST_F(CanvasImages, ImageTypeOfBytes)
{
    QByteArray Wmf(45, '\0');
    Wmf.replace(0, 4, Bytes({0xD7, 0xCD, 0xC6, 0x9A}));
    for (const auto& [Data, Type] : {
             // Only the first entry names std::pair; the element type of the whole list is deduced
             // from it.
             std::pair{Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}), hitJPEG},
             {Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A}), hitPNG},
             {QByteArray("GIF89a"), hitGIF},
             {QByteArray("BM\0\0\0\0", 6), hitBMP},
             {QByteArray("\xEF\xBB\xBF\n<SVG width='1'/>"), hitSVG},
             {QByteArray(" \t<?xml version='1.0'?>"), hitSVG},
             {QByteArray("<svgfoo/>"), hitSVG},
             {QByteArray("\0\0\1\0\1\0", 6), hitICO},
             {QByteArray("MM\0\x2A\0\0", 6), hitTIFF},
             {Wmf, hitMetafile},
             {QByteArray("<svg"), hitUnknown},
             {QByteArray("plain text"), hitUnknown},
         })
        EXPECT_EQ(THtImage::ImageTypeOfBytes(Data), Type) << Data.toHex().constData();
}

// Loading bytes of no known format leaves ImageType as the previous load set it, so a reused image
// can carry a type that doesn't describe its latest data.
TEST_F(CanvasImages, UnknownBytesKeepTheType)
{
    THtImage Image;
    Image.LoadFromBytes(QByteArray("GIF89a"), false);
    EXPECT_EQ(Image.ImageType, hitGIF);
    Image.LoadFromBytes(QByteArray("nothing known"), true);
    EXPECT_EQ(Image.ImageType, hitGIF);
    EXPECT_EQ(Image.ClassType(), THtImage::StaticClass());
}

TEST_F(CanvasImages, LoadFromStringTakesTheLowByteOfEachUnit)
{
    TCountedImage Image;
    // 0x01FF becomes 0xFF and U+0141 becomes 0x41. The six resulting bytes just reach the JPEG
    // minimum, and the third one isn't 0xFF, so the first two decide the type.
    Image.LoadFromString(QString(QChar(0x01FF)) + QChar(0xD8) + QStringLiteral("\u0141xyz"));
    EXPECT_EQ(Image.Loaded, Bytes({0xFF, 0xD8, 0x41, 'x', 'y', 'z'}));
    EXPECT_EQ(Image.ImageType, hitJPEG);
}

// The class reference decides which type is created, which is why the results can be cast to
// TCountedImage. Text arrives in the same virtual LoadFromBytes as bytes do.
TEST_F(CanvasImages, CreateThroughTheImageClass)
{
    const THtImageClass Class = HtClassOf<THtImage, TCountedImage>();
    const auto Empty = THtImage::CreateFromBytes(Class, QByteArray());
    EXPECT_TRUE(static_cast<TCountedImage*>(Empty.get())->Loaded.isNull());
    const auto Text = THtImage::CreateFromText(Class, QStringLiteral("GIF89a"));
    EXPECT_EQ(static_cast<TCountedImage*>(Text.get())->Loaded, QByteArray("GIF89a"));
    EXPECT_EQ(Text->ImageType, hitGIF);
    EXPECT_EQ(TTestCanvas::StaticClass()->ImageClass(), THtImage::StaticClass());
    EXPECT_EQ(TTestCanvas::StaticClass()->BitmapClass(), THtBitmap::StaticClass());
}

TEST_F(CanvasImages, AsBytesReadsTheStream)
{
    TCountedImage Image;
    EXPECT_TRUE(Image.AsBytes().isEmpty());
    auto Buffer = std::make_unique<QBuffer>();
    // Set before open, because QBuffer ignores setData while it is open.
    Buffer->setData("png bytes");
    Buffer->open(QIODevice::ReadOnly);
    // Leaves the stream in the middle. AsBytes has to rewind, or it would return only "bytes".
    Buffer->seek(4);
    Image.Stream = std::move(Buffer);
    EXPECT_EQ(Image.AsBytes(), QByteArray("png bytes"));
}

// Without a decoder the source is copied unchanged. A later registration under the same name
// replaces the earlier one, otherwise the second round would still give "decoded bytes".
TEST_F(CanvasImages, DecodeWebPBytes)
{
    const QByteArray WebP("RIFF\0\0\0\0WEBPVP8 data", 20);
    QByteArray Result;
    THtImage::DecodeWebPBytes(WebP, Result);
    EXPECT_EQ(Result, WebP);
    for (const auto& [Decoder, Expected] :
         {std::pair{&DecodeToLong, QByteArray("decoded bytes")}, {&DecodeToShort, WebP}, {&DecodeFails, WebP}}) {
        THtDocumentConverter::RegisterDecoder(QStringLiteral("WebP"), Decoder);
        // Result still holds the previous round's output, so the fallback has to write the source
        // bytes and not just leave Result alone.
        THtImage::DecodeWebPBytes(WebP, Result);
        EXPECT_EQ(Result, Expected);
    }
    THtDocumentConverter::RegisterDecoder(QStringLiteral("WEBP"), &DecodeToLong);
    // Input that isn't WebP is copied without being decoded, even with a working decoder
    // registered.
    THtImage::DecodeWebPBytes(QByteArray("GIF89a"), Result);
    EXPECT_EQ(Result, QByteArray("GIF89a"));
}

// The result packs four bytes. The lowest is 1 when there is a usable view box, the next is 0 for
// meet, 1 for slice and 2 for none, and the upper two are the x and y alignment with 0 for mid, 1
// for min and 2 for max. So "xMaxYMin slice" gives 0x01020101. The zeros come from a view box that
// is missing, unquoted, malformed or of no width, and from an svg tag inside a comment.
TEST_F(CanvasImages, ReadSvgAspectRatio)
{
    for (const auto& [Text, Packed] : {
             std::pair{QStringLiteral("<svg viewBox='0,0,100,50' preserveAspectRatio=\"xMaxYMin slice\">"),
                       0x01020101u},
             {QStringLiteral("<svgfoo viewBox='0 0 9 9'><SVG\nviewbox = \"0 0 10 10\">"), 0x00000001u},
             {QStringLiteral("<!-- <svg viewBox='0 0 9 9' preserveAspectRatio='none'> --><svg viewBox='0 0 1 1' "
                             "preserveAspectRatio='none'/>"),
              0x00000201u},
             {QStringLiteral("<svg data-x='>' viewBox='0 0 4 4' preserveAspectRatio='xMinYMax'>"), 0x02010001u},
             {QStringLiteral("<svg xviewBox='0 0 4 4'>"), 0u},
             {QStringLiteral("<svg viewBox='0 0 0 4'>"), 0u},
             {QStringLiteral("<svg viewBox='0 0 4'>"), 0u},
             {QStringLiteral("<svg viewBox='0 0 a 4'>"), 0u},
             {QStringLiteral("<svg viewBox=0 0 4 4>"), 0u},
             {QStringLiteral("<!-- <svg viewBox='0 0 4 4'>"), 0u},
             {QStringLiteral("<svg preserveAspectRatio='none'>"), 0u},
         })
        EXPECT_EQ(ReadSvgAspectRatio(Text), Packed) << Text.toStdString();
}

// False means that no fitting is needed or possible: 200 x 100 has the proportions of 100 x 50, a
// packed value of 0 has no view box, and a height of 0 can't be divided by.
TEST_F(CanvasImages, FitViewBox)
{
    THtViewBoxFit Fit;
    EXPECT_FALSE(FitViewBox(1, 100, 50, 200, 100, Fit));
    EXPECT_FALSE(FitViewBox(0, 100, 50, 200, 200, Fit));
    EXPECT_FALSE(FitViewBox(1, 100, 0, 200, 200, Fit));
    // Meet takes the smaller of 200 / 100 = 2 and 200 / 50 = 4. The picture becomes 200 x 100 and
    // half of the spare 100 goes above it, so oy is 50.
    ASSERT_TRUE(FitViewBox(1, 100, 50, 200, 200, Fit));
    EXPECT_FLOAT_EQ(Fit.sx, 2);
    EXPECT_FLOAT_EQ(Fit.sy, 2);
    EXPECT_FLOAT_EQ(Fit.ox, 0);
    EXPECT_FLOAT_EQ(Fit.oy, 50);
    // Slice takes the larger factor, 4, giving 400 x 200. xMin keeps the left edge at 0, where
    // centring would give -100; the height fits exactly, so yMax has nothing to shift.
    ASSERT_TRUE(FitViewBox(0x02010101u, 100, 50, 200, 200, Fit));  // slice, xMin yMax
    EXPECT_FLOAT_EQ(Fit.sx, 4);
    EXPECT_FLOAT_EQ(Fit.ox, 0);
    EXPECT_FLOAT_EQ(Fit.oy, 0);
    ASSERT_TRUE(FitViewBox(0x201u, 100, 50, 200, 200, Fit));  // none
    EXPECT_FLOAT_EQ(Fit.sx, 2);
    EXPECT_FLOAT_EQ(Fit.sy, 4);
}

// Checks the whole path from the fit to the replay. The numbers are those of the meet case in
// FitViewBox, and opacity reaches the recording unchanged.
TEST_F(CanvasImages, DrawImageFitsTheViewBox)
{
    TVectorImage V(1);
    TImageCanvas Canvas;
    Canvas.DrawImage(V.Image, TRectF{0, 0, 200, 200}, 0.5f);
    ASSERT_EQ(V.Probe->Draws, 1);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.M11(), 2);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.M22(), 2);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.Dx(), 0);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.Dy(), 50);
    EXPECT_FLOAT_EQ(V.Probe->Opacity, 0.5f);
    ASSERT_EQ(Canvas.Clips.size(), 1u);
    // The clip is in target coordinates, so it must be set before the fitting matrix; in picture
    // coordinates the same area would be 100 wide.
    ExpectRect(Canvas.Clips[0], 0, 0, 200, 200);
    // Depth 0 and an identity matrix show that the state saved for the drawing was restored.
    EXPECT_EQ(Canvas.StateDepth(), 0);
    EXPECT_EQ(Canvas.CurrentMatrix()->Flags, mfIdentity);
}

// Equal proportions make FitViewBox answer false, and the scale is then simply target width over
// picture width, 200 / 100 = 2, moved to the target's corner.
TEST_F(CanvasImages, DrawImageWithSameProportionsScalesByWidth)
{
    TVectorImage V(1);
    TImageCanvas Canvas;
    Canvas.DrawImage(V.Image, TRectF{10, 20, 210, 120}, 1);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.M11(), 2);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.M22(), 2);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.Dx(), 10);
    EXPECT_FLOAT_EQ(V.Probe->Matrix.Dy(), 20);
    // Shared recordings are never fitted: width rule only.
    V.Image.SharedMeta = true;
    // The width rule gives 100 / 100 = 1 and no offset, hence the identity. Fitting would have
    // centred the picture with an offset of (300 - 50) / 2 = 125.
    Canvas.DrawImage(V.Image, TRectF{0, 0, 100, 300}, 1);
    EXPECT_EQ(V.Probe->Matrix.Flags, mfIdentity);
    // Put back before V is destroyed, since the recording was created for this image alone.
    V.Image.SharedMeta = false;
}

// The image has a recording and a view box, yet with Vector off the base canvas neither replays it
// nor touches the clip.
TEST_F(CanvasImages, DrawImageSkipsRasterImages)
{
    TVectorImage V(1);
    V.Image.Vector = false;
    TImageCanvas Canvas;
    Canvas.DrawImage(V.Image, TRectF{0, 0, 10, 10}, 1);
    EXPECT_EQ(V.Probe->Draws, 0);
    EXPECT_TRUE(Canvas.Clips.empty());
}

// The origin -15 is reduced by whole tiles of 10 to -5, so tiles start at -5, 5 and 15 and the
// first one begins left of the area, not far outside it.
TEST_F(CanvasImages, TilingReducesTheOrigin)
{
    THtImage Image;
    TImageCanvas Canvas;
    Canvas.RecordImages = true;
    Canvas.Tile(Image, TRectF{0, 0, 20, 10}, 10, 10, TPointF{-15, 0}, true, false);
    ASSERT_EQ(Canvas.Images.size(), 3u);
    ExpectRect(Canvas.Images[0], -5, 0, 5, 10);
    ExpectRect(Canvas.Images[2], 15, 0, 25, 10);
    Canvas.Images.clear();
    // A tile width of 0 must not lead to a division or an endless loop, and the next call's
    // enormous tile count is refused outright; neither draws a single tile.
    Canvas.Tile(Image, TRectF{0, 0, 20, 20}, 0, 10, TPointF{}, true, true);
    Canvas.Tile(Image, TRectF{0, 0, 1e9f, 1e9f}, 1, 1, TPointF{}, true, true);
    EXPECT_TRUE(Canvas.Images.empty());
}

TEST_F(CanvasImages, TileGrid)
{
    // Both origins end at 3, as 23 less two tiles of 10 is 3. Three steps of 10 from there reach
    // 33, past the far edge at 25.
    const THtTileGrid Grid = ImageTileGrid(TRectF{0, 0, 25, 25}, 10, 10, TPointF{3, 23}, true, true);
    EXPECT_EQ(Grid.Columns, 3);
    EXPECT_EQ(Grid.Rows, 3);
    EXPECT_FLOAT_EQ(Grid.OriginX, 3);
    EXPECT_FLOAT_EQ(Grid.OriginY, 3);
    const THtTileGrid Single = ImageTileGrid(TRectF{0, 0, 25, 25}, 10, 10, TPointF{}, false, false);
    EXPECT_EQ(Single.Columns * Single.Rows, 1);
}

namespace {

struct TBackgroundCase
{
    TBackgroundSize Size;
    TBackgroundRepeat Repeat;
    TMeasureFlag Position;  // mfLeft or mfCenter
    float ExpectedLeft;
};

// Only centre gets a value of its own. For mfBottom the value stays 0 and the flag alone has to
// put the picture at the far edge.
void SetPosition(TMeasure& M, TMeasureFlag Keyword)
{
    M.FValue = Keyword == mfCenter ? 50 : 0;
    M.FMUnit = muPercent;
    M.Flags = TMeasureFlags{mfNotAuto, Keyword};
}

}  // namespace

// Contain scales by the smaller of 300 / 100 and 100 / 100, so the picture stays 100 wide and
// centring leaves (300 - 100) / 2 = 100 on the left. Cover uses 3 and gives 300 x 300. The origin
// deltas 7 and 9 have no effect on sized pictures, and repeat still draws just one.
TEST_F(CanvasImages, ContainBackgroundPlacement)
{
    THtImage Image;
    Image.Width = 100;
    Image.Height = 100;
    for (const TBackgroundCase& C : {TBackgroundCase{bsContain, brNoRepeat, mfLeft, 0},
                                     {bsContain, brNoRepeat, mfCenter, 100},
                                     {bsContain, brRepeat, mfCenter, 100},
                                     {bsCover, brNoRepeat, mfLeft, 0}}) {
        TElementBackground Bg;
        Bg.SizeKind = C.Size;
        Bg.Repeat = C.Repeat;
        SetPosition(Bg.PositionX, C.Position);
        TImageCanvas Canvas;
        Canvas.RecordImages = true;
        Canvas.FillImage(TRectF{0, 0, 300, 100}, Image, 7, 9, Bg, 1, 0);
        ASSERT_EQ(Canvas.Images.size(), 1u);
        const float Size = C.Size == bsContain ? 100 : 300;
        ExpectRect(Canvas.Images[0], C.ExpectedLeft, 0, C.ExpectedLeft + Size, Size);
    }
}

// The horizontal delta is added and the vertical one subtracted, so 7 and 9 put the top left
// corner at (7, -9).
TEST_F(CanvasImages, NoRepeatMovesByTheOriginDeltas)
{
    THtImage Image;
    Image.Width = 20;
    Image.Height = 10;
    TElementBackground Bg;
    Bg.Repeat = brNoRepeat;
    TImageCanvas Canvas;
    Canvas.RecordImages = true;
    Canvas.FillImage(TRectF{0, 0, 300, 100}, Image, 7, 9, Bg, 0.25f, 0);
    ASSERT_EQ(Canvas.Images.size(), 1u);
    ExpectRect(Canvas.Images[0], 7, -9, 27, 1);
    EXPECT_FLOAT_EQ(Canvas.Opacities[0], 0.25f);
    Image.Width = 0;
    // An image without width draws nothing, so the count stays at the one from the first call.
    Canvas.FillImage(TRectF{0, 0, 300, 100}, Image, 0, 0, Bg, 1, 0);
    EXPECT_EQ(Canvas.Images.size(), 1u);
}

// An automatic side follows the picture's proportions: 50 wide gives 100 * 50 / 200 = 25 high, and
// 50 high gives 200 * 50 / 100 = 100 wide.
TEST_F(CanvasImages, ExplicitBackgroundSizes)
{
    TElementBackground Bg;
    Bg.SizeKind = bsSize;
    Bg.SizeX.SetFixed(50);
    THtBackgroundPlacement P = PlaceBackground(TRectF{0, 0, 400, 400}, 200, 100, Bg);
    EXPECT_EQ(P.Draw, hbdTiled);
    EXPECT_FLOAT_EQ(P.Width, 50);
    EXPECT_FLOAT_EQ(P.Height, 25);
    Bg.SizeX.SetAuto(true);
    Bg.SizeY.SetFixed(50);
    P = PlaceBackground(TRectF{0, 0, 400, 400}, 200, 100, Bg);
    EXPECT_FLOAT_EQ(P.Width, 100);
    EXPECT_FLOAT_EQ(P.Height, 50);
}

// A repeating axis keeps the area and shifts the tiling origin, with a negative sign: (100 - 20) /
// 2 = 40 becomes -40. The other axis moves the area itself, to 100 - 10 = 90.
TEST_F(CanvasImages, RepeatingBackgroundsShiftTheTilingOrigin)
{
    TElementBackground Bg;
    Bg.Repeat = brRepeatX;
    SetPosition(Bg.PositionX, mfCenter);
    Bg.PositionY.Flags = TMeasureFlags{mfNotAuto, mfBottom};
    const THtBackgroundPlacement P = PlaceBackground(TRectF{0, 0, 100, 100}, 20, 10, Bg);
    EXPECT_TRUE(P.RepeatX);
    EXPECT_FALSE(P.RepeatY);
    EXPECT_FLOAT_EQ(P.OriginX, -40);
    EXPECT_FLOAT_EQ(P.Area.Left, 0);
    EXPECT_FLOAT_EQ(P.Area.Top, 90);
}

TEST_F(CanvasImages, CoveringPicturesArePositionedAlsoWhenTheLayerRepeats)
{
    // A 200 x 100 picture covering a 200 x 60 area is 200 x 100; centred it
    // starts 20 px above the area, at the bottom 40 px above, whether the
    // layer repeats or not. Contained in 100 x 100 it is 100 x 50.
    const struct
    {
        TBackgroundSize Size;
        TBackgroundRepeat Repeat;
        TMeasureFlag Vertical;
        float Top;
        float Left;
    } Cases[] = {{bsCover, brRepeat, mfCenter, -20, 0},
                 {bsCover, brNoRepeat, mfCenter, -20, 0},
                 {bsCover, brRepeatY, mfBottom, -40, 0},
                 {bsContain, brRepeat, mfCenter, 25, 0}};
    for (const auto& C : Cases) {
        TElementBackground Bg;
        Bg.SizeKind = C.Size;
        Bg.Repeat = C.Repeat;
        SetPosition(Bg.PositionX, mfCenter);
        SetPosition(Bg.PositionY, C.Vertical);
        // The flat area makes the covering picture overflow vertically, while the square one
        // leaves the contained picture vertical room: (100 - 50) / 2 = 25.
        const TRectF Area = C.Size == bsCover ? TRectF{0, 0, 200, 60} : TRectF{0, 0, 100, 100};
        const THtBackgroundPlacement P = PlaceBackground(Area, 200, 100, Bg);
        SCOPED_TRACE(int(C.Size) * 10 + int(C.Repeat));
        EXPECT_EQ(P.Draw, hbdSized);
        EXPECT_FLOAT_EQ(P.Area.Top, C.Top);
        EXPECT_FLOAT_EQ(P.Area.Left, C.Left);
    }
}

// An image stored under two names is destroyed once, and one marked External is left to its
// creator. Names are matched with case and kept sorted, so "a.png" comes first although it was
// added second.
TEST_F(CanvasImages, ImageCacheFreesOwnedImages)
{
    int Destroyed = 0;
    auto* Kept = new TCountedImage(&Destroyed);
    Kept->External = true;
    {
        THtImages Cache;
        auto* Owned = new TCountedImage(&Destroyed);
        Cache.AddObject(QStringLiteral("b.png"), Owned);
        Cache.AddObject(QStringLiteral("a.png"), Kept);
        Cache.AddObject(QStringLiteral("data:b"), Owned);
        EXPECT_EQ(Cache.FindImage(u"a.png"), Kept);
        EXPECT_EQ(Cache.FindImage(u"A.png"), nullptr);
        EXPECT_EQ(Cache.Strings(0), QStringLiteral("a.png"));
    }
    EXPECT_EQ(Destroyed, 1);
    delete Kept;
}

// The base bitmap holds no pixels: Create only resets VerticalInverted to 1, and asking for the
// buffer or the width throws.
TEST_F(CanvasImages, BitmapBase)
{
    THtBitmap Bitmap;
    Bitmap.VerticalInverted = -1;
    Bitmap.Create(1, 1, true);
    EXPECT_EQ(Bitmap.VerticalInverted, 1);
    try {
        Bitmap.Buffer();
        FAIL();
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("HtBitmap buffer not implemented"));
    }
    EXPECT_THROW(Bitmap.Width(), EHtAbstractError);
}
