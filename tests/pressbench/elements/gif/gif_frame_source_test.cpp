/*
 * Checks ReadGifFrames, which turns GIF bytes into separate frame images with their placement,
 * timing and disposal, and its use by THtImageDX for animations. One three-frame GIF serves most
 * tests; the canvas test installs the frame source globally and removes it again.
 */
#include "gif_test_support.h"

#include "pressbench/elements/gif/gif_frame_source.h"

#include <QImage>

using namespace gif_test;

namespace {

// Three frames: a full red screen, a green 2 x 1 at (1, 2) with white
// transparent, a blue pixel at (3, 0); loops twice more.
QByteArray Animation()
{
    return TGifBuilder()
        .Header(4, 3, Colours)
        .Loop(2)
        .Control(1, 5)
        .Image(0, 0, 4, 3, std::vector<quint8>(12, 0), 2)
        .Control(2, 12, 3)
        .Image(1, 2, 2, 1, {1, 3}, 2)
        .Control(3, 0)
        .Image(3, 0, 1, 1, {2}, 2)
        .Trailer()
        .Data;
}

}  // namespace

TEST(GifFrameSource, FramesWithTheirRectanglesDelaysAndDisposal)
{
    THtGifFrames Frames;
    ASSERT_TRUE(ReadGifFrames(Animation(), Frames));
    // Two repeats plus the first play.
    EXPECT_EQ(Frames.LoopCount, 3);
    ASSERT_EQ(Frames.Props.size(), 3u);
    ASSERT_EQ(Frames.Pixels.size(), 3u);
    // Left, top, right, bottom: a 2 x 1 frame at (1, 2) ends at (3, 3).
    EXPECT_EQ(Frames.Props[1].R, (TRect{1, 2, 3, 3}));
    // GIF delays are hundredths of a second and these are milliseconds, so 5 becomes 50.
    EXPECT_EQ(Frames.Props[0].Delay, 50);
    EXPECT_EQ(Frames.Props[1].Delay, 120);
    EXPECT_EQ(Frames.Props[2].Delay, 100);  // no delay: the default tenth of a second
    EXPECT_EQ(Frames.Props[1].Disposal, int(fdmBackground));
    EXPECT_TRUE(Frames.Props[1].Transparent);
    EXPECT_FALSE(Frames.Props[0].Transparent);
    // The image has the size of the frame, not of the 4 x 3 screen.
    EXPECT_EQ(Frames.Pixels[1].size(), QSize(2, 1));
    EXPECT_EQ(Frames.Pixels[1].pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(Frames.Pixels[1].pixel(1, 0)), 0);
}

TEST(GifFrameSource, UnreadableBytes)
{
    THtGifFrames Frames;
    EXPECT_FALSE(ReadGifFrames(QByteArray("not a picture"), Frames));
    // a damaged tail keeps the frames before it
    const QByteArray Damaged = TGifBuilder()
                                   .Header(2, 1, Colours)
                                   .Image(0, 0, 2, 1, {0, 1}, 2)
                                   .Image(0, 0, 1, 1, {2}, 2)
                                   .Raw(QByteArray("!,"))
                                   .Data;
    // The tail starts an extension and breaks off, yet both complete frames must be returned.
    EXPECT_TRUE(ReadGifFrames(Damaged, Frames));
    EXPECT_EQ(Frames.Props.size(), 2u);
}

TEST(GifFrameSource, CanvasImagesPlayTheFrames)
{
    InstallGifFrameSource();
    THtImageDX Animated;
    Animated.LoadFromBytes(Animation(), false);
    EXPECT_EQ(Animated.FrameCount(), 3);
    EXPECT_EQ(Animated.FrameDelay(1), 120);
    // Must come before the second load, which shows that without the source the same bytes do not
    // play as an animation.
    UninstallGifFrameSource();
    THtImageDX Still;
    Still.LoadFromBytes(Animation(), false);
    EXPECT_LE(Still.FrameCount(), 1);
}
