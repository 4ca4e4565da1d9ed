/*
 * Checks GIF extension blocks: application and loop blocks, comments, plain text and graphic
 * control. Parsing tests wrap raw block bytes into a one-pixel GIF, load it and pick the typed
 * extension from the first frame. The others create extensions on a frame, which attaches them to
 * it, and examine their state, their saved bytes or a reloaded copy. The last test changes the
 * class registration shared by the whole process and has to restore it before it ends.
 */
#include "gif_test_support.h"

using namespace gif_test;

namespace {

const TGIFPalette TwoColors{{0, 0, 0}, {255, 255, 255}};

// The block stands before the image, so it ends up on the first frame. The image's single pixel is
// 1, which shows whether parsing continued at the right byte after the block.
QByteArray WithBlock(const QByteArray& Block)
{
    return TGifBuilder().Header(1, 1, TwoColors).Raw(Block).Image(0, 0, 1, 1, {1}, 1).Trailer().Data;
}

// Matches derived classes too, so asking for a base class finds its special forms. Returns null
// when there is no match, and needs an image with at least one frame. The extension still belongs
// to the image.
template <class T>
T* FirstOf(THtGifImage& Image)
{
    const TGIFExtensionList& List = Image.Frames().Frames(0)->Extensions();
    for (int I = 0; I < List.Count(); ++I)
        if (auto* Found = dynamic_cast<T*>(List.Extensions(I)))
            return Found;
    return nullptr;
}

}  // namespace

TEST(GifExtensions, ApplicationBlocks)
{
    struct TCase
    {
        const char* Name;
        QByteArray Block;
        bool Loop;
        QString Identifier;
        // Compared only when a loop extension is expected and found.
        int Loops;
    };
    // A regular block has 11 bytes, 8 of identifier and 3 of authentication. The loop data follows
    // as a 3-byte sub-block with an id and a little-endian count, so 1, 7, 0 means 7 loops. An id
    // of 9, binary 1001, has to count as 1, and header lengths of 10 and 12 must still load.
    const TCase Cases[] = {
        {"Netscape", Bytes({'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 7, 0, 0}), true,
         "NETSCAPE", 7},
        {"LowBitsOfTheId", Bytes({'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 9, 2, 0, 0}),
         true, "NETSCAPE", 2},
        {"Animexts", Bytes({'!', 0xFF, 11, 'A', 'N', 'I', 'M', 'E', 'X', 'T', 'S', '1', '.', '0', 3, 1, 4, 0, 0}), true,
         "ANIMEXTS", 4},
        {"TenBytes", Bytes({'!', 0xFF, 10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', '1', '2', 0}), false, "ABCDEFGH", 0},
        {"TwelveBytes", Bytes({'!', 0xFF, 12, 'X', 'Y', 'Z', 'W', 'V', 'U', 'T', 'S', '1', '2', '3', '#', 1, 9, 0}),
         false, "XYZWVUTS", 0},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        Load(Image, WithBlock(Case.Block));
        ASSERT_EQ(Image.Frames().Count(), 1) << Case.Name;
        // Looked up by the base class, so that a missing block and a block of the wrong class fail
        // in different checks.
        auto* App = FirstOf<TGIFApplicationExtension>(Image);
        ASSERT_NE(App, nullptr) << Case.Name;
        EXPECT_EQ(App->Identifier(), Case.Identifier) << Case.Name;
        auto* Loop = dynamic_cast<TGIFAppExtNSLoop*>(App);
        EXPECT_EQ(Loop != nullptr, Case.Loop) << Case.Name;
        if (Loop != nullptr) {
            EXPECT_EQ(Loop->Loops(), Case.Loops) << Case.Name;
        }
        EXPECT_EQ(Image.Frames().Frames(0)->Pixels(0, 0), 1) << Case.Name;
    }
}

TEST(GifExtensions, TwelveByteBlockKeepsItsDataBlocks)
{
    THtGifImage Image;
    Load(Image,
         WithBlock(Bytes({'!', 0xFF, 12, 'X', 'Y', 'Z', 'W', 'V', 'U', 'T', 'S', '1', '2', '3', '#', 2, 8, 9, 0})));
    auto* Unknown = FirstOf<TGIFUnknownAppExtension>(Image);
    ASSERT_NE(Unknown, nullptr);
    ASSERT_EQ(Unknown->Blocks().size(), 1u);
    // The twelfth header byte, '#', lands neither in the data blocks nor in the authentication
    // code.
    EXPECT_EQ(Unknown->Blocks()[0].Data, (std::vector<quint8>{8, 9}));
    EXPECT_EQ(Unknown->Authentication(), "123");
}

TEST(GifExtensions, ShortLoopSubBlockIsInvalid)
{
    THtGifImage Image;
    EXPECT_EQ(GifError([&] {
                  // The sub-block length is 2, too short for the id and the 16-bit count.
                  Load(Image, WithBlock(Bytes(
                                  {'!', 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 2, 1, 7, 0})));
              }),
              "Invalid GIF data");
}

TEST(GifExtensions, TransparentIndexRules)
{
    THtGifImage Image;
    auto* Frame = AddFrame(Image, 2, 1, {0, 1}, 5);
    auto* GCE = new TGIFGraphicControlExtension(Frame);
    EXPECT_EQ(Frame->GraphicControlExtension(), GCE);
    // An index equal to the colour count, here 5, is accepted by adding one default entry, so the
    // table grows to 6.
    GCE->SetTransparentColorIndex(5);
    EXPECT_EQ(GCE->TransparentColorIndex(), 5);
    EXPECT_EQ(Frame->ColorTable().Count(), 6);
    EXPECT_EQ(Frame->ColorTable().Colors(5), TGIFColor{});
    // 9 lies beyond the next free entry, so the index falls back to 0.
    GCE->SetTransparentColorIndex(9);
    EXPECT_EQ(GCE->TransparentColorIndex(), 0);
    GCE->SetDisposal(fdmPreviousFrame);
    GCE->SetUserInput(true);
    EXPECT_EQ(GCE->Disposal(), fdmPreviousFrame);
    EXPECT_TRUE(GCE->UserInput());
    GCE->SetDisposal(7);  // reserved by the format
    EXPECT_EQ(GCE->Disposal(), fdmUnspecified);
    // Deleting the extension must also remove it from its frame, or the frame would keep a
    // dangling pointer.
    delete GCE;
    EXPECT_EQ(Frame->GraphicControlExtension(), nullptr);
    EXPECT_EQ(Frame->Extensions().Count(), 0);
}

TEST(GifExtensions, LongCommentIsSplitIntoSubBlocks)
{
    THtGifImage Image;
    auto* Frame = AddFrame(Image, 1, 1, {0}, 2);
    auto* Comment = new TGIFCommentExtension(Frame);
    Comment->Text() = QStringList{QString(600, 'c')};
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Comment->SaveToStream(Buffer);
    const QByteArray Data = Buffer.data();
    // Two bytes introduce the block, each sub-block has a length byte in front, and a zero ends
    // it: 600 characters split into 255 + 255 + 90, for 606 bytes in all.
    ASSERT_EQ(Data.size(), 2 + 1 + 255 + 1 + 255 + 1 + 90 + 1);
    EXPECT_EQ(quint8(Data[2]), 255);
    // Each full sub-block takes 256 bytes with its length, so the next lengths are at 258 and 514.
    EXPECT_EQ(quint8(Data[2 + 256]), 255);
    EXPECT_EQ(quint8(Data[2 + 512]), 90);
    EXPECT_EQ(Data.back(), '\0');
}

TEST(GifExtensions, BlocksSurviveSavingAndLoading)
{
    THtGifImage Image;
    auto* Frame = AddFrame(Image, 1, 1, {0}, 2);
    auto* Text = new TGIFTextExtension(Frame);
    Text->Text() = QStringList{"first", "second"};
    auto* Comment = new TGIFCommentExtension(Frame);
    Comment->Text() = QStringList{"a comment"};
    auto* Loop = new TGIFAppExtNSLoop(Frame);
    Loop->SetLoops(12);
    Loop->SetBufferSize(4096);
    Frame->SetDelay(25);
    THtGifImage Copy;
    Load(Copy, Image.SaveToBytes());
    ASSERT_EQ(Copy.Frames().Count(), 1);
    EXPECT_EQ(FirstOf<TGIFTextExtension>(Copy)->Text(), (QStringList{"first", "second"}));
    EXPECT_EQ(FirstOf<TGIFCommentExtension>(Copy)->Text(), QStringList{"a comment"});
    EXPECT_EQ(FirstOf<TGIFAppExtNSLoop>(Copy)->Loops(), 12);
    EXPECT_EQ(FirstOf<TGIFAppExtNSLoop>(Copy)->BufferSize(), 4096u);
    EXPECT_EQ(Copy.Frames().Frames(0)->Delay(), 25);
    // The extension stores repeats, while LoopCount gives total plays: 12 + 1.
    EXPECT_EQ(Copy.LoopCount(), 13);
}

TEST(GifExtensions, LaterRegistrationWins)
{
    struct TMarkedComment : TGIFCommentExtension
    {
        using TGIFCommentExtension::TGIFCommentExtension;
    };
    // Replaces the class for label 0xFE, the comment block, in all later loads, not just in this
    // image.
    TGIFExtension::RegisterExtension(0xFE, [](THtGIFFrame* F) -> TGIFExtension* { return new TMarkedComment(F); });
    THtGifImage Image;
    Load(Image, WithBlock(Bytes({'!', 0xFE, 2, 'h', 'i', 0})));
    // EXPECT rather than ASSERT, so that a failure still reaches the restoring call below.
    EXPECT_NE(FirstOf<TMarkedComment>(Image), nullptr);
    // the default class takes over again for later suites
    TGIFExtension::RegisterExtension(0xFE,
                                     [](THtGIFFrame* F) -> TGIFExtension* { return new TGIFCommentExtension(F); });
}
