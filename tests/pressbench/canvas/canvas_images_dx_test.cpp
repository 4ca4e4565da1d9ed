// Images of the Direct2D canvas: decoding, animation, composition, bitmap
// reuse and tiling.

#include "../../platform/metafile/emf_builder.h"
#include "dx_test_support.h"

#include <QBuffer>
#include <QImage>

#include <memory>

namespace {

// A GIF of 4 x 2 red pixels, enough for the readers to accept the stream;
// the frames come from the test source.
const QByteArray TinyGif = QByteArray::fromHex("47494638376104000200810000ff00000000000000000000002c000000000400020000"
                                               "08070001081c283020003b");

// QColor::fromRgba keeps the alpha byte, which the constructor taking a QRgb drops; the disposal
// test needs it for its fully transparent frame.
QImage Filled(int W, int H, QRgb Color)
{
    QImage Image(W, H, QImage::Format_ARGB32);
    Image.fill(QColor::fromRgba(Color));
    return Image;
}

class DxCanvasImages : public TDXTest
{
protected:
    void TearDown() override
    {
        // The frame source is process-wide. Left in place, it would animate the GIF in the test
        // that expects none.
        RegisterGifFrameSource(nullptr);
        TDXTest::TearDown();
    }

    // Frames of the test source: frame 0 red over the whole image, frame 1
    // green over R with Disposal; Delay for both.
    void UseFrames(qint32 LoopCount, qint32 Delay, const TRect& R = TRect{0, 0, 4, 2}, qint32 Disposal = 0,
                   QRgb Second = 0xFF00FF00)
    {
        // Captures by value because the source is called later, from Load, when the parameters of
        // UseFrames are gone. The GIF bytes are ignored: any stream the readers accept gets these
        // frames.
        RegisterGifFrameSource([=](const QByteArray&, THtGifFrames& Frames) {
            Frames.LoopCount = LoopCount;
            Frames.Props = {TDXFrameProp{TRect{0, 0, 4, 2}, Delay, 0, true}, TDXFrameProp{R, Delay, Disposal, true}};
            // Each image must be as large as its frame's rectangle; TRect{2, 0, 4, 2} gives a 2 x
            // 2 image.
            Frames.Pixels = {Filled(4, 2, 0xFFFF0000), Filled(R.Right - R.Left, R.Bottom - R.Top, Second)};
            return true;
        });
    }

    // Returns an object even for data no reader knows, so callers check IsValid(); data that is
    // recognised but broken raises EInvalidGraphic out of here.
    std::unique_ptr<THtImageDX> Load(const QByteArray& Data)
    {
        auto Image = std::make_unique<THtImageDX>();
        Image->LoadFromBytes(Data, false);
        return Image;
    }
};

// Exposes the tiling operation.
struct TTilingCanvas : THtCanvasDX
{
    using THtCanvasDX::DrawImageTiled;
};

}  // namespace

TEST_F(DxCanvasImages, FormatsDecodeThroughTheReaders)
{
    for (const char* Format : {"PNG", "JPEG", "BMP", "ICO", "TIFF"}) {
        const auto Image = Load(HalvesImage(16, 8, Format));
        ASSERT_TRUE(Image->IsValid()) << Format;
        EXPECT_EQ(Image->Width, 16) << Format;
        EXPECT_EQ(Image->Height, 8) << Format;
        EXPECT_FALSE(Image->Animated) << Format;
    }
}

TEST_F(DxCanvasImages, MetafilesAreRasterisedOnWhite)
{
    TEmfBuilder Emf(QSize(40, 20));
    // Only the right half, x from 20 to 40, is painted. White at (5, 10) therefore comes from the
    // ground the metafile is rasterised on.
    Emf.NoPen().SolidBrush(1, 0, 0, 255).Rect(20, 0, 40, 20);
    const auto Image = Load(Emf.Finish());
    ASSERT_TRUE(Image->IsValid());
    EXPECT_EQ(Image->Width, 40);
    TDXBitmapScene S(40, 20, 0);
    S.Begin();
    S.Canvas.DrawImage(*Image, TRectF{0, 0, 40, 20}, 1);
    S.End();
    EXPECT_EQ(S.Pixel(5, 10), QColor(Qt::white));
    EXPECT_EQ(S.Pixel(35, 10), QColor(Qt::blue));
    EXPECT_FALSE(Load(QByteArray::fromHex("0100000058000000"))->IsValid()) << "under 10 bytes";
}

TEST_F(DxCanvasImages, BadDataLeavesTheImageInvalidOrRaises)
{
    EXPECT_FALSE(Load(QByteArray("not an image at all"))->IsValid());
    EXPECT_FALSE(Load(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>"))->IsValid());
    // The first 60 bytes still hold the PNG signature and header, so the format is recognised and
    // decoding fails later. That is why this raises, while the unknown data above only leaves the
    // image invalid.
    const QByteArray Truncated = HalvesImage(64, 64, "PNG").left(60);
    try {
        Load(Truncated);
        FAIL() << "a PNG whose pixels are missing loaded";
    } catch (const EInvalidGraphic& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Invalid image. Error -")));
    }
}

TEST_F(DxCanvasImages, BitmapAlphaIsIgnored)
{
    QImage Translucent(2, 2, QImage::Format_ARGB32);
    Translucent.fill(QColor(0, 0, 255, 40));
    QByteArray Bytes;
    {
        // The inner block destroys the buffer before Bytes is read, so the device is closed and
        // the data complete.
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Translucent.save(&Buffer, "BMP");
    }
    const auto Image = Load(Bytes);
    ASSERT_TRUE(Image->IsValid());
    TDXBitmapScene S(10, 10);
    S.Begin();
    S.Canvas.DrawImage(*Image, TRectF{0, 0, 10, 10}, 1);
    S.End();
    // Blue at alpha 40 blended over white would leave red at about 215. The bounds hold only if
    // the pixel is drawn as opaque blue.
    EXPECT_EQ(S.Pixel(5, 5).alpha(), 255);
    EXPECT_GT(S.Pixel(5, 5).blue(), 200);
    EXPECT_LT(S.Pixel(5, 5).red(), 50) << "not blended with the white background";
}

TEST_F(DxCanvasImages, LoopCountsAndDelays)
{
    UseFrames(2, 100);
    const auto Twice = Load(TinyGif);
    ASSERT_TRUE(Twice->Animated);
    ASSERT_EQ(Twice->FrameCount(), 2);
    // Two rounds of two frames, then it stops on the last frame.
    const bool Expected[] = {true, true, true, false, false};
    // Frame 0 is already showing after the load, so two rounds of two frames need three steps: to
    // 1, back to 0, to 1. The fourth call returns false, and so do later ones.
    for (bool E : Expected)
        EXPECT_EQ(Twice->NextFrame(100), E);
    TDXBitmapScene S(4, 2);
    S.Begin();
    S.Canvas.DrawImage(*Twice, TRectF{0, 0, 4, 2}, 1);
    S.End();
    EXPECT_EQ(S.Pixel(1, 1), QColor(Qt::green)) << "the last frame stays shown";

    // A loop count of 0 means no end: ten steps are five times the length of the animation.
    UseFrames(0, 100);
    const auto Endless = Load(TinyGif);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Endless->NextFrame(100));

    const auto Slow = Load(TinyGif);
    // 40 + 40 = 80 stays below the delay of 100; the next 20 reaches it exactly, which is enough
    // to advance.
    EXPECT_FALSE(Slow->NextFrame(40));
    EXPECT_FALSE(Slow->NextFrame(40));
    EXPECT_TRUE(Slow->NextFrame(20)) << "elapsed times accumulate";

    UseFrames(0, 0);
    const auto NoDelay = Load(TinyGif);
    // With a delay of 0 a step is due at once, even when no time has passed.
    EXPECT_TRUE(NoDelay->NextFrame(0));
    EXPECT_TRUE(NoDelay->NextFrame(0));
}

TEST_F(DxCanvasImages, DisposalTwoClearsOnlyForFullWidthFrames)
{
    struct TCase
    {
        TRect R;
        QRgb Left;
    };
    // The second frame is transparent on the left half when it spans the
    // whole width; a narrower one only covers the right half.
    const TCase Cases[] = {{TRect{0, 0, 4, 2}, 0x00000000}, {TRect{2, 0, 4, 2}, 0xFFFF0000}};
    for (const TCase& C : Cases) {
        // The source holds C by reference, so it may be used only while this iteration runs; the
        // next one registers its own.
        RegisterGifFrameSource([&](const QByteArray&, THtGifFrames& Frames) {
            QImage Second = Filled(C.R.Right - C.R.Left, 2, 0x00000000);
            // The last column of the frame lands on x = 3 either way: index 3 of a full-width
            // frame, or index 1 shifted by 2. The green pixel shows that the second frame was
            // drawn.
            Second.setPixelColor(Second.width() - 1, 0, Qt::green);
            Frames.Props = {TDXFrameProp{TRect{0, 0, 4, 2}, 10, 0, true}, TDXFrameProp{C.R, 10, 2, true}};
            Frames.Pixels = {Filled(4, 2, 0xFFFF0000), Second};
            return true;
        });
        const auto Image = Load(TinyGif);
        // Frame 0 is composed before the step, because frame 1 is laid over what is already there.
        // The narrow case expects that red at (0, 0), while the full-width case expects it cleared
        // to transparent.
        Image->ComposeFrame(1);
        ASSERT_TRUE(Image->NextFrame(10));
        Image->ComposeFrame(1);
        ASSERT_TRUE(Image->Bitmap);
        EXPECT_EQ(Image->Bitmap->Image().pixelColor(0, 0).rgba(), C.Left);
        EXPECT_EQ(Image->Bitmap->Image().pixelColor(3, 0), QColor(Qt::green));
    }
}

TEST_F(DxCanvasImages, WithoutAFrameSourceAGifShowsItsFirstFrame)
{
    const auto Image = Load(TinyGif);
    ASSERT_TRUE(Image->IsValid());
    EXPECT_FALSE(Image->Animated);
    EXPECT_EQ(Image->Width, 4);
    EXPECT_EQ(Image->Height, 2);
}

TEST_F(DxCanvasImages, TheScaledBitmapIsReusedAndRebuiltAfterDeviceLoss)
{
    const auto Image = Load(HalvesImage(20, 10, "PNG"));
    TDXWindowScene W(100, 100);
    W.Begin();
    // The bitmap is built at the size drawn, 30 x 15, and not at the image's own 20 x 10.
    W.Canvas.DrawImage(*Image, TRectF{0, 0, 30, 15}, 1);
    EXPECT_EQ(Image->BitmapBuilds, 1);
    EXPECT_EQ(Image->Bitmap->Size(), QSize(30, 15));
    W.Canvas.DrawImage(*Image, TRectF{0, 20, 30, 35}, 1);
    // 32 x 16 differs from the existing 30 x 15 by 2 and 1 pixels, which is still within the
    // tolerance.
    W.Canvas.DrawImage(*Image, TRectF{0, 40, 32, 56}, 1);
    EXPECT_EQ(Image->BitmapBuilds, 1) << "within 2 pixels the bitmap is reused";
    // The loss is simulated while the scene is open, so it takes effect across End and the next
    // Begin; the bitmap made for the old target cannot be used with the new one.
    TD2DRenderTarget::SimulateTargetLoss();
    W.End();
    W.Begin();
    W.Canvas.DrawImage(*Image, TRectF{0, 0, 40, 20}, 1);
    EXPECT_EQ(Image->BitmapBuilds, 2) << "a new target needs a new bitmap";
    EXPECT_EQ(Image->Bitmap->Size(), QSize(40, 20));
    W.End();
    EXPECT_EQ(W.Pixel(5, 10), QColor(Qt::red));
    EXPECT_EQ(W.Pixel(35, 10), QColor(Qt::green));
}

TEST_F(DxCanvasImages, AHostileZoomDrawsTheImageAtItsOwnSize)
{
    const auto Image = Load(HalvesImage(20, 10, "PNG"));
    TDXBitmapScene S(40, 40);
    S.Begin(1e6f);
    // A bitmap of the scaled size could not be allocated, so the image falls back to one of its
    // own 20 x 10 pixels.
    S.Canvas.DrawImage(*Image, TRectF{0, 0, 1e6f, 1e6f}, 1);
    S.End();
    ASSERT_TRUE(Image->Bitmap);
    EXPECT_EQ(Image->Bitmap->Size(), QSize(20, 10));
}

TEST_F(DxCanvasImages, TilingAlongOneAxisFillsOneRow)
{
    const auto Image = Load(HalvesImage(10, 10, "PNG"));
    TDXBitmapScene S(100, 100);
    TTilingCanvas Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 100, 100}, S.Bitmap.GetCanvas());
    // The tiling canvas is separate from S.Canvas, so it opens and ends its own scene on the
    // bitmap of S; S.Begin() is not called.
    Canvas.BeginScene(Scene);
    Canvas.DrawImageTiled(*Image, TRectF{0, 0, 100, 100}, 10, 10, TPointF{0, 0}, true, false, 1, 0);
    Canvas.EndScene();
    // Tiles are 10 wide, so the tenth covers 90 to 99: 92 is in its red left half and 97 in its
    // green right half. Only the horizontal repeat is on, so row 15 lies below the single row of
    // tiles.
    EXPECT_EQ(S.Pixel(92, 5), QColor(Qt::red));
    EXPECT_EQ(S.Pixel(97, 5), QColor(Qt::green));
    EXPECT_EQ(S.Pixel(2, 15), QColor(Qt::white)) << "one tile high";
}
