/*
 * Builds or loads images, optimises or saves them, and checks the bytes written, the tables and
 * the pictures shown. Where the output may differ in form but not in look, the tests compare
 * colours instead of indices: FrameColors for a single frame, Screens for the composed animation.
 * These reference values are taken before the optimiser runs, because it changes the image in
 * place. Frames and extensions are created with new and attach themselves to the image or frame
 * given to their constructor.
 */
#include "gif_test_support.h"

#include <QtEndian>

using namespace gif_test;

namespace {

// The screen after each frame, as the composition draws it.
std::vector<std::vector<quint32>> Screens(THtGifImage& Image)
{
    std::vector<std::vector<quint32>> Result;
    for (int I = 0; I < Image.Frames().Count(); ++I) {
        // The index is set first, as Bitmap() returns the screen for the current frame. The pixels
        // are copied out before the next index is selected.
        Image.SetFrameIndex(I);
        TGifBitmap* Bitmap = Image.Bitmap();
        std::vector<quint32> Pixels;
        for (int Y = 0; Y < Bitmap->Height(); ++Y)
            for (int X = 0; X < Bitmap->Width(); ++X)
                Pixels.push_back(qFromLittleEndian<quint32>(Bitmap->ScanLine(Y) + X * 4));
        Result.push_back(Pixels);
    }
    return Result;
}

}  // namespace

TEST(GifWriter, EmptyImageCannotBeSaved)
{
    THtGifImage Image;
    EXPECT_EQ(GifError([&] { Image.SaveToBytes(); }), "Cannot save empty GIF");
}

TEST(GifWriter, HeaderAndTables)
{
    THtGifImage Image;
    for (int I = 0; I < 3; ++I)
        Image.GlobalColorTable().Add({quint8(10 * I), 0, 0});
    auto* Frame = new THtGIFFrame(&Image);
    Frame->SetBounds(0, 0, 1, 1);
    const QByteArray Data = Image.SaveToBytes();
    EXPECT_TRUE(Data.startsWith("GIF87a"));
    // Byte 10 holds the screen flags, after six bytes of signature and two words of size. 0x91 is
    // 0x80 for a global table, 0x10 for the colour resolution and 1 for a table of 2 bits, since
    // three colours need four entries.
    EXPECT_EQ(quint8(Data[10]), 0x91);
    // four entries, the fourth black, then the image separator
    EXPECT_EQ(Data.mid(13, 12), Bytes({0, 0, 0, 10, 0, 0, 20, 0, 0, 0, 0, 0}));
    // The table starts at 13 and takes 4 * 3 bytes, so the first block begins at 25.
    EXPECT_EQ(Data[25], ',');

    THtGifImage NoTable;
    auto* Other = AddFrame(NoTable, 1, 1, {1}, 2);
    // Without a global table the 0x80 bit is clear, and both three-bit fields hold 7.
    EXPECT_EQ(quint8(NoTable.SaveToBytes()[10]), 0x77);
    NoTable.SetAspectRatio(49);
    EXPECT_TRUE(NoTable.SaveToBytes().startsWith("GIF89a"));
    // Set back to 0 so that the loop extension alone has to bring about the newer signature.
    NoTable.SetAspectRatio(0);
    new TGIFAppExtNSLoop(Other);
    EXPECT_TRUE(NoTable.SaveToBytes().startsWith("GIF89a"));
}

TEST(GifWriter, InterlacedFrameKeepsFlagAndRows)
{
    // Every row holds its own number, so rows written in the wrong order cannot go unnoticed.
    std::vector<quint8> Pixels;
    for (int Row = 0; Row < 11; ++Row)
        Pixels.insert(Pixels.end(), 3, quint8(Row));
    THtGifImage Image;
    Load(Image, TGifBuilder().Header(3, 11, GreyPalette(16)).Image(0, 0, 3, 11, Pixels, 4, true).Trailer().Data);
    THtGifImage Again;
    // Goes through the writer and the reader again: the flag must survive, and the rows must be
    // back in display order.
    Load(Again, Image.SaveToBytes());
    ASSERT_EQ(Again.Frames().Count(), 1);
    EXPECT_TRUE(Again.Frames().Frames(0)->Interlaced());
    EXPECT_EQ(FramePixels(*Again.Frames().Frames(0)), Pixels);
}

TEST(GifWriter, ReorderingATableByUse)
{
    THtGifImage Image;
    std::vector<quint8> Pixels;
    // Index 1 is used nine times, 3 five times, 0 once and 2 not at all. Sorted by use, old 1, 3
    // and 0 become 0, 1 and 2, and the unused entry is dropped.
    Pixels.insert(Pixels.end(), 1, 0);
    Pixels.insert(Pixels.end(), 9, 1);
    Pixels.insert(Pixels.end(), 5, 3);
    auto* Frame = AddFrame(Image, 15, 1, Pixels, 4);
    // A copy, because Optimize rearranges the table itself.
    const TGIFPalette Before = Frame->ColorTable().Data();
    EXPECT_TRUE(Frame->ColorTable().Optimize());
    EXPECT_TRUE(Frame->ColorTable().Optimized());
    EXPECT_EQ(Frame->ColorTable().Count(), 3);
    EXPECT_EQ(Frame->ColorTable().Colors(0), Before[1]);
    EXPECT_EQ(Frame->ColorTable().Colors(1), Before[3]);
    EXPECT_EQ(Frame->ColorTable().Colors(2), Before[0]);
    // The pixels are renumbered along with the table: the first one had index 0, which is now 2.
    EXPECT_EQ(Frame->Pixels(0, 0), 2);
    EXPECT_EQ(Frame->Pixels(1, 0), 0);

    // already ordered: nothing moves, but the table counts as optimised
    THtGifImage Sorted;
    auto* Ordered = AddFrame(Sorted, 3, 1, {0, 0, 1}, 2);
    EXPECT_TRUE(Ordered->ColorTable().Optimize());
    EXPECT_TRUE(Ordered->ColorTable().Optimized());
    EXPECT_EQ(FramePixels(*Ordered), (std::vector<quint8>{0, 0, 1}));
}

TEST(GifWriter, CropOfFullyTransparentFrames)
{
    // A frame that shows nothing and takes no time can go. With a delay it still holds the
    // previous picture for that long, so it stays, cut down to a single pixel.
    for (const int Delay : {0, 5}) {
        THtGifImage Image;
        AddFrame(Image, 4, 4, std::vector<quint8>(16, 1), 2);
        auto* Clear = AddFrame(Image, 4, 4, std::vector<quint8>(16, 0), 2);
        Clear->MakeTransparent(0);
        Clear->GraphicControlExtension()->SetDelay(Delay);
        // Clear must not be used after this call, which removes the frame when the delay is 0.
        Image.Optimize(ooCrop);
        if (Delay == 0) {
            EXPECT_EQ(Image.Frames().Count(), 1);
        } else {
            ASSERT_EQ(Image.Frames().Count(), 2);
            EXPECT_EQ(Image.Frames().Frames(1)->BoundsRect(), QRect(0, 0, 1, 1));
        }
    }
}

TEST(GifWriter, CleanupKeepsOnlyTheAnimationLoop)
{
    THtGifImage Image;
    auto* First = AddFrame(Image, 2, 2, {0, 1, 1, 0}, 2);
    auto* Second = AddFrame(Image, 2, 2, {1, 1, 0, 0}, 2);
    new TGIFAppExtNSLoop(First);
    new TGIFCommentExtension(First);
    // A loop on a later frame is dropped; only the one on the first frame is kept.
    new TGIFAppExtNSLoop(Second);
    auto* Text = new TGIFTextExtension(Second);
    Text->Text() = QStringList{"x"};
    Image.Optimize(ooCleanup);
    // First and Second are used below, so both frames must still be there.
    ASSERT_EQ(Image.Frames().Count(), 2);
    ASSERT_EQ(First->Extensions().Count(), 1);
    EXPECT_NE(dynamic_cast<TGIFAppExtNSLoop*>(First->Extensions().Extensions(0)), nullptr);
    EXPECT_EQ(Second->Extensions().Count(), 0);
}

TEST(GifWriter, OptimizerKeepsWhatIsShown)
{
    THtGifImage Image;
    // The opaque pixels of the second frame form a 2 x 2 block inside a transparent border, which
    // leaves something to crop. The last two frames have equal pixels, but the third is cleared
    // from the screen before the fourth is drawn.
    Load(Image, TGifBuilder()
                    .Header(8, 8, GreyPalette(8))
                    .Loop(0)
                    .Control(1, 10)
                    .Image(0, 0, 8, 8, RandomPixels(64, 8, 1), 3)
                    .Control(1, 10, 7)
                    .Image(2, 2, 4, 4, {7, 7, 7, 7, 7, 1, 2, 7, 7, 3, 4, 7, 7, 7, 7, 7}, 3)
                    .Control(2, 10)
                    .Image(0, 0, 8, 8, RandomPixels(64, 8, 2), 3)
                    .Control(1, 10)
                    .Image(0, 0, 8, 8, RandomPixels(64, 8, 2), 3)
                    .Trailer()
                    .Data);
    const auto Before = Screens(Image);
    Image.Optimize(ooCrop | ooMerge | ooCleanup | ooColorTable);
    THtGifImage Saved;
    Load(Saved, Image.SaveToBytes());
    // The vectors also compare by length, so the saved file must still have four frames with the
    // same screens.
    EXPECT_EQ(Screens(Saved), Before);
    EXPECT_EQ(Saved.LoopCount(), 0);
}

TEST(GifWriter, MergingTablesIntoOneGlobalTable)
{
    const TGIFColor Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};
    THtGifImage Image;
    auto* First = new THtGIFFrame(&Image);
    First->ColorTable().ImportPalette({Red, Green});
    First->SetBounds(0, 0, 3, 1);
    // The pixels are red, green, green here and green, green, blue in the second frame. Green is
    // used four times in all, red and blue once each, so green must come first in the merged
    // table.
    std::copy_n(std::vector<quint8>{0, 1, 1}.begin(), 3, First->Data());
    auto* Second = new THtGIFFrame(&Image);
    Second->ColorTable().ImportPalette({Green, Blue});
    Second->SetBounds(0, 0, 3, 1);
    std::copy_n(std::vector<quint8>{0, 0, 1}.begin(), 3, Second->Data());
    // Looked up through the local tables while these still exist.
    const auto FirstColors = FrameColors(Image, 0), SecondColors = FrameColors(Image, 1);
    Image.OptimizeColorTable();
    // The merged table is filled up to 256 entries; those after the three colours are black.
    EXPECT_EQ(Image.GlobalColorTable().Count(), 256);
    EXPECT_EQ(Image.GlobalColorTable().Colors(0), Green);
    EXPECT_EQ(Image.GlobalColorTable().Colors(3), TGIFColor{});
    EXPECT_EQ(First->ColorTable().Count(), 0);
    // Equal colours through the new table show that the pixel indices were renumbered: green was
    // index 1 in this frame and is now 0.
    EXPECT_EQ(FrameColors(Image, 0), FirstColors);
    EXPECT_EQ(FrameColors(Image, 1), SecondColors);
}
