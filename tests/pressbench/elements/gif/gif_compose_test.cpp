/*
 * Checks how GIF frames are composed onto one screen bitmap while the frame index moves. The tests
 * build tiny GIFs in memory with TGifBuilder, load them, select a frame and read single pixels
 * back. What a frame shows can depend on the frames before it and on their disposal, so the tests
 * also look at pixels that the current frame does not cover.
 */
#include "gif_test_support.h"

#include <QtEndian>

using namespace gif_test;

namespace {

// Reads four bytes per pixel as 0xAARRGGBB, so opaque green is 0xFF00FF00. This fits the composed
// screen but not the 8-bit bitmap of a single-frame image.
quint32 ScreenPixel(THtGifImage& Image, int X, int Y)
{
    return qFromLittleEndian<quint32>(Image.Bitmap()->ScanLine(Y) + X * 4);
}

// A 4 x 4 screen (background red) with a 2 x 2 green frame at (1, 1) whose
// disposal is Disposal, followed by a 1 x 1 blue frame at (0, 0).
QByteArray TwoFrames(int Disposal, bool SecondTransparent)
{
    TGifBuilder Builder;
    Builder.Header(4, 4, Colours).Control(Disposal, 10).Image(1, 1, 2, 2, {1, 1, 1, 1}, 2);
    // The blue frame uses index 2, so making index 3 transparent sets the flag without hiding its
    // pixel.
    if (SecondTransparent)
        Builder.Control(0, 10, 3);
    return Builder.Image(0, 0, 1, 1, {2}, 2).Trailer().Data;
}

}  // namespace

TEST(GifCompose, FrameIndexIsClampedAndRestartsBackwards)
{
    THtGifImage Image;
    TGifBuilder Builder;
    Builder.Header(3, 1, Colours);
    for (int I = 0; I < 3; ++I)
        Builder.Control(1, 10).Image(I, 0, 1, 1, {quint8(I)}, 2);
    Load(Image, Builder.Trailer().Data);
    Image.SetFrameIndex(5);
    EXPECT_EQ(Image.FrameIndex(), 2);
    EXPECT_EQ(ScreenPixel(Image, 2, 0), 0xFFFF0000u);
    // Going back must remove the pixel of frame 2, which only a new start from an empty screen can
    // do.
    Image.SetFrameIndex(1);
    EXPECT_EQ(Image.FrameIndex(), 1);
    EXPECT_EQ(ScreenPixel(Image, 2, 0), 0u);
    EXPECT_EQ(ScreenPixel(Image, 1, 0), 0xFF00FF00u);
    Image.SetFrameIndex(-1);
    EXPECT_EQ(Image.FrameIndex(), 0);
    EXPECT_EQ(ScreenPixel(Image, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(ScreenPixel(Image, 1, 0), 0u);
}

TEST(GifCompose, Disposal)
{
    struct TCase
    {
        const char* Name;
        int Disposal;
        bool SecondTransparent;
        quint32 Inside;  // the first frame's area after the second frame
    };
    const TCase Cases[] = {
        {"NoDisposal", 1, false, 0xFF00FF00u},
        {"BackgroundOpaque", 2, false, 0x000000FFu},
        {"BackgroundUnderTransparent", 2, true, 0u},
        {"Previous", 3, false, 0u},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        Load(Image, TwoFrames(Case.Disposal, Case.SecondTransparent));
        Image.SetFrameIndex(0);
        EXPECT_EQ(ScreenPixel(Image, 1, 1), 0xFF00FF00u) << Case.Name;
        Image.SetFrameIndex(1);
        // (2, 2) lies in the first frame but outside the second, so it shows the effect of the
        // disposal alone.
        EXPECT_EQ(ScreenPixel(Image, 2, 2), Case.Inside) << Case.Name;
        EXPECT_EQ(ScreenPixel(Image, 0, 0), 0xFFFF0000u) << Case.Name;
    }
}

TEST(GifCompose, WithoutControlBlockNothingIsDisposed)
{
    THtGifImage Image;
    // The second frame covers only (0, 0), so the green at (1, 0) must remain.
    Load(Image,
         TGifBuilder().Header(2, 1, Colours).Image(0, 0, 2, 1, {1, 1}, 2).Image(0, 0, 1, 1, {2}, 2).Trailer().Data);
    Image.SetFrameIndex(1);
    EXPECT_EQ(ScreenPixel(Image, 1, 0), 0xFF00FF00u);
}

TEST(GifCompose, SingleFrameShowsItsOwnBitmap)
{
    THtGifImage Image;
    Load(Image, TGifBuilder().Header(2, 1, Colours).Image(0, 0, 2, 1, {1, 3}, 2).Trailer().Data);
    TGifBitmap* Bitmap = Image.Bitmap();
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->PixelFormat(), gpf8bit);
    EXPECT_EQ(Bitmap->Palette().size(), 4u);
    // The pixel is a palette index here, not a colour.
    EXPECT_EQ(Bitmap->GetPixel(1, 0), 3u);
}

TEST(GifCompose, EffectiveBackground)
{
    THtGifImage Image;
    // White is the fallback, the first global colour replaces it, and an explicitly set colour
    // overrides both. Blue reads as 0xFF0000 because these values are 0x00BBGGRR.
    EXPECT_EQ(Image.EffectiveBackgroundColor(), 0xFFFFFFFFu);
    Image.GlobalColorTable().Add({0, 0, 255});
    EXPECT_EQ(Image.EffectiveBackgroundColor(), 0xFF0000u);
    Image.SetDrawBackgroundColor(0x123456);
    EXPECT_EQ(Image.EffectiveBackgroundColor(), 0x123456u);
}
