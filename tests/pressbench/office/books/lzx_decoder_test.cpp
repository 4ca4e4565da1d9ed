/*
 * Tests TLZXDecoder on small LZX streams built bit by bit, so that each expected byte can be
 * worked out by hand. StoredFrame and CodedFrame produce a whole frame with its header, and Decode
 * runs one call of Decompress on an output buffer filled with a marker value. A decoder keeps its
 * window, repeated offsets, position and unfinished block between calls, so the tests that feed
 * several frames must pass them in order to the same object.
 */
#include "pressbench/office/books/lzx_decoder.h"

#include "lzx_test_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TBytes Text(const std::string& S)
{
    return TBytes(S.begin(), S.end());
}

// The stream opens with one bit that says whether a file size for call translation follows. The
// size is sent high half first, so 0x10000 is written as 1 and then 0. Zero as the argument means
// no translation.
TBytes StoredFrame(const TBytes& Data, std::uint32_t IntelFileSize = 0)
{
    TBitWriter W;
    if (IntelFileSize) {
        W.Put(1, 1);
        W.Put(IntelFileSize >> 16, 16);
        W.Put(IntelFileSize & 0xFFFF, 16);
    } else {
        W.Put(0, 1);
    }
    PutStoredBlock(W, Data);
    return W.Out;
}

// A verbatim (or aligned) block whose main tree gives all 512 symbols of a
// 16-bit window a 9-bit code (the code of a symbol is its number) and whose
// length tree is empty; the pretree codes symbol 8 as "0" and 18 as "1".
struct TSymbol
{
    // Below 256 this is a literal byte. Above that it is 256 + slot * 8 + (length - 2), so 292 is
    // slot 4 with length 6. The last of the eight length values would need the length tree, which
    // is empty here, so a match can be at most 8 bytes long.
    int Main;
    int ExtraBits = 0;
    std::uint32_t Extra = 0;
    // Zero is a valid aligned symbol, so -1 stands for none.
    int Aligned = -1;
};

// The lengths are coded as differences from those of the previous block, so this works only where
// those are still zero: in the first coded block of a new or reset decoder.
void PutCodedLengths(TBitWriter& W, int Count9, int ZeroRuns)
{
    // The pretree has 20 lengths of 4 bits. Two codes of one bit fill it completely, and the lower
    // symbol, 8, gets the code 0.
    for (int I = 0; I < 20; ++I)
        W.Put(I == 8 || I == 18 ? 1 : 0, 4);
    for (int I = 0; I < Count9; ++I)
        W.Put(0, 1);  // symbol 8: length (0 - 8) mod 17 = 9
    for (int I = 0; I < ZeroRuns; ++I) {
        W.Put(1, 1);  // symbol 18: 20 + 31 zeros
        W.Put(31, 5);
    }
}

TBytes CodedFrame(int BlockType, int Length, const std::vector<TSymbol>& Symbols)
{
    TBitWriter W;
    W.Put(0, 1);
    W.Put(std::uint32_t(BlockType), 3);
    // The block length has 24 bits, sent as the upper 16 and then the lower 8.
    W.Put(std::uint32_t(Length) >> 8, 16);
    W.Put(std::uint32_t(Length) & 0xFF, 8);
    // Only the aligned type has this extra tree, and it comes before the others. Eight codes of
    // three bits make each code equal to its symbol.
    if (BlockType == 2)
        for (int I = 0; I < 8; ++I)
            W.Put(3, 3);
    // The main tree is sent in two parts, literals and then matches, each with its own pretree.
    // For the length tree, five runs of 51 zeros are enough to cover its 249 entries.
    PutCodedLengths(W, 256, 0);
    PutCodedLengths(W, 256, 0);
    PutCodedLengths(W, 0, 5);
    // The order is fixed: main symbol, then the plain offset bits, then the aligned symbol.
    for (const TSymbol& S : Symbols) {
        W.Put(std::uint32_t(S.Main), 9);
        if (S.ExtraBits)
            W.Put(S.Extra, S.ExtraBits);
        if (S.Aligned >= 0)
            W.Put(std::uint32_t(S.Aligned), 3);
    }
    W.Align();
    return W.Out;
}

std::vector<TSymbol> Literals(const std::string& S)
{
    std::vector<TSymbol> Result;
    // The cast keeps bytes above 127 from becoming negative symbols where char is signed.
    for (const char C : S)
        Result.push_back({std::uint8_t(C)});
    return Result;
}

// The 0xAA filling shows whether a failed call has touched the output. InLength lets a test
// announce fewer bytes than the buffer really holds; a negative value means all of them.
int Decode(TLZXDecoder& D, const TBytes& In, TBytes& Out, int OutLength, int InLength = -1)
{
    Out.assign(std::size_t(OutLength), 0xAA);
    return D.Decompress(In.data(), Out.data(), OutLength, InLength < 0 ? int(In.size()) : InLength);
}

std::string AsString(const TBytes& B)
{
    return std::string(B.begin(), B.end());
}

}  // namespace

TEST(LZXDecoder, PositionSlotsFollowTheWindowSize)
{
    // The main tree has 256 literals and 8 symbols per slot: for 15 bits that is 256 + 30 * 8 =
    // 496.
    const struct
    {
        int Bits, Slots, Elements;
    } Cases[] = {{15, 30, 496}, {16, 32, 512}, {19, 38, 560}, {20, 42, 592}, {21, 50, 656}};
    for (const auto& C : Cases) {
        TLZXDecoder D(C.Bits);
        EXPECT_EQ(D.PositionSlots(), C.Slots) << C.Bits;
        EXPECT_EQ(D.MainElements(), C.Elements) << C.Bits;
    }
    EXPECT_THROW(TLZXDecoder(14), ELZXException);
    EXPECT_THROW(TLZXDecoder(22), ELZXException);
}

TEST(LZXDecoder, StoredBlocksWithOddLengthAndPadding)
{
    TBitWriter W;
    W.Put(0, 1);
    PutStoredBlock(W, Text("hello"));
    W.Put(3, 3);  // the next header starts after the padding byte
    W.Put(0, 16);
    W.Put(4, 8);
    W.Align();
    // A stored block carries the three repeated offsets in front of its data.
    for (int I = 0; I < 3; ++I)
        W.Raw32(1);
    W.Raw(Text("abcd"));
    TLZXDecoder D(16);
    TBytes Out;
    ASSERT_EQ(Decode(D, W.Out, Out, 9), TLZXDecoder::DecompressOk);
    EXPECT_EQ(AsString(Out), "helloabcd");
}

TEST(LZXDecoder, FramesContinueOneStoredBlock)
{
    TBitWriter W;
    W.Put(0, 1);
    PutStoredBlock(W, Text("0123456789AB"));
    TLZXDecoder D(15);
    TBytes Out;
    // Twelve data bytes are an even number, so no padding follows and everything before them is
    // header.
    const std::size_t Header = W.Out.size() - 12;
    ASSERT_EQ(Decode(D, TBytes(W.Out.begin(), W.Out.begin() + long(Header) + 4), Out, 4), 0);
    EXPECT_EQ(AsString(Out), "0123");
    // The second input starts with bare data. The decoder has to remember that 8 bytes of the
    // block are still due and must not look for a new header.
    ASSERT_EQ(Decode(D, TBytes(W.Out.begin() + long(Header) + 4, W.Out.end()), Out, 8), 0);
    EXPECT_EQ(AsString(Out), "456789AB");
}

TEST(LZXDecoder, VerbatimLiteralsAndMatches)
{
    std::vector<TSymbol> Symbols = Literals("abc");
    // The copies overlap their own output. Offset 3 with length 6 turns abc into abcabcabc, the
    // repeat adds another abc, and R1, still at its starting value 1, doubles the last c: 3 + 6 +
    // 3 + 2 = 14 bytes.
    Symbols.push_back({256 + 4 * 8 + 4, 1, 1});  // slot 4, offset 2 + 1, length 6
    Symbols.push_back({256 + 0 * 8 + 1});        // the last offset again, length 3
    Symbols.push_back({256 + 1 * 8 + 0});        // R1 (1), length 2
    TLZXDecoder D(16);
    TBytes Out;
    ASSERT_EQ(Decode(D, CodedFrame(1, 14, Symbols), Out, 14), 0);
    EXPECT_EQ(AsString(Out), "abcabcabcabccc");
}

TEST(LZXDecoder, AlignedOffsets)
{
    std::vector<TSymbol> Symbols = Literals("0123456789abcdefghij");
    // From position 20, offset 17 copies "34". From 22, offset 3 copies "j3", whose second byte
    // was only just written, and offset 1 then repeats the 3 twice.
    Symbols.push_back({256 + 8 * 8 + 0, 0, 0, 3});  // slot 8: 14 + aligned 3 = 17, length 2
    Symbols.push_back({256 + 4 * 8 + 0, 1, 1});     // slot 4: one verbatim bit, 3
    Symbols.push_back({256 + 3 * 8 + 0});           // slot 3 has no extra bits: offset 1
    TLZXDecoder D(16);
    TBytes Out;
    ASSERT_EQ(Decode(D, CodedFrame(2, 26, Symbols), Out, 26), 0);
    EXPECT_EQ(AsString(Out), "0123456789abcdefghij34j333");
}

TEST(LZXDecoder, CallTranslation)
{
    const std::uint32_t FileSize = 0x10000;
    auto Call = [](std::int32_t V) {
        return TBytes{0xE8, std::uint8_t(V), std::uint8_t(V >> 8), std::uint8_t(V >> 16), std::uint8_t(V >> 24)};
    };
    auto Value = [](const TBytes& B, std::size_t At) {
        return std::int32_t(B[At + 1] | B[At + 2] << 8 | B[At + 3] << 16 | std::uint32_t(B[At + 4]) << 24);
    };
    // Five leading bytes put the first call at position 5, so that subtracting the position has a
    // visible effect.
    TBytes Data = {1, 2, 3, 4, 5};
    for (std::int32_t V : {100, -3, 70000, -21})
        for (std::uint8_t B : Call(V))
            Data.push_back(B);
    const TBytes Tail = Call(100);
    Data.insert(Data.end(), Tail.begin(), Tail.end());  // inside the last 10 bytes
    // The data is now 35 bytes long, so the last ten begin at 25, exactly where the tail call
    // stands. That call must keep its 100.
    Data.resize(Data.size() + 5, 0);
    TLZXDecoder D(16);
    TBytes Out;
    ASSERT_EQ(Decode(D, StoredFrame(Data, FileSize), Out, int(Data.size())), 0);
    EXPECT_EQ(Value(Out, 5), 95);             // 100 - position 5
    EXPECT_EQ(Value(Out, 10), -3 + 0x10000);  // before the position: plus the file size
    EXPECT_EQ(Value(Out, 15), 70000);         // at or past the file size
    EXPECT_EQ(Value(Out, 20), -21);           // before minus the position
    EXPECT_EQ(Value(Out, 25), 100);
}

TEST(LZXDecoder, ShortFramesOnlyAdvanceThePosition)
{
    TBytes Data = {0xE8, 100, 0, 0, 0, 0, 0xE8, 100, 0, 0, 0};
    Data.resize(Data.size() + 10, 0);
    TLZXDecoder D(16);
    TBytes Out;
    const TBytes In = StoredFrame(Data, 0x10000);
    // The 21 data bytes are odd in number, so a padding byte follows them and has to be left out
    // when counting back to their start.
    const std::size_t DataStart = In.size() - Data.size() - (Data.size() & 1);
    // A frame of 6 bytes is too short for translation, so its call keeps 100. Its bytes still
    // count: the second frame starts at position 6, and its call becomes 94.
    ASSERT_EQ(Decode(D, TBytes(In.begin(), In.begin() + long(DataStart) + 6), Out, 6), 0);
    EXPECT_EQ(Out[1], 100);
    ASSERT_EQ(Decode(D, TBytes(In.begin() + long(DataStart) + 6, In.end()), Out, int(Data.size()) - 6), 0);
    EXPECT_EQ(Out[1], 100 - 6);
}

TEST(LZXDecoder, NoTranslationAfter32768Frames)
{
    // The window of 65536 bytes holds exactly 4096 frames of 16. The length is also above ten, so
    // the call at the start of each frame can be translated.
    const int FrameLength = 16;  // frames must not straddle the window end
    const int Frames = 32769;
    TBytes Data;
    for (int I = 0; I < Frames; ++I) {
        const TBytes Frame = {0xE8, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Data.insert(Data.end(), Frame.begin(), Frame.end());
    }
    TBitWriter W;
    W.Put(1, 1);
    W.Put(0x7FFF, 16);
    W.Put(0xFFFF, 16);
    // Stored blocks hold at most 2^24 - 1 bytes; one block is enough here.
    PutStoredBlock(W, Data);
    TLZXDecoder D(16);
    TBytes Out;
    const std::size_t DataStart = W.Out.size() - Data.size() - (Data.size() & 1);
    std::size_t Pos = 0;
    for (int F = 0; F < Frames; ++F) {
        // Only the first input includes the header; the others are slices of the one stored block.
        const std::size_t Start = F == 0 ? 0 : DataStart + std::size_t(F) * FrameLength;
        const std::size_t End = DataStart + std::size_t(F + 1) * FrameLength;
        ASSERT_EQ(Decode(D, TBytes(W.Out.begin() + long(Start), W.Out.begin() + long(End)), Out, FrameLength), 0) << F;
        // The operand is 256 in every frame. Frame 1 at position 16 gives 240, and the last frame,
        // number 32768 counted from zero, must come out unchanged.
        const std::int32_t Expected = F < 32768 ? 256 - std::int32_t(Pos) : 256;
        ASSERT_EQ(std::int32_t(Out[1] | Out[2] << 8 | Out[3] << 16 | std::uint32_t(Out[4]) << 24), Expected) << F;
        Pos += FrameLength;
    }
}

TEST(LZXDecoder, FailuresLeaveTheOutputUnwritten)
{
    TBitWriter BadType;
    BadType.Put(0, 1);
    BadType.Put(5, 3);
    BadType.Put(0, 24);
    BadType.Align();
    TBitWriter FarOffset;  // a stored block sets R0 beyond the window
    FarOffset.Put(0, 1);
    PutStoredBlock(FarOffset, Text("ab"), 0x7FFFFFFF);
    const TBytes Match = CodedFrame(1, 2, {{256}});
    FarOffset.Raw(TBytes(Match.begin() + 4, Match.end()));
    const TBytes Stored = StoredFrame(Text("abcdef"));
    const struct
    {
        const char* Name;
        TBytes In;
        int OutLength;
        int Window;
    } Cases[] = {
        {"block type 5", BadType.Out, 4, 16},
        {"stored run past the input", TBytes(Stored.begin(), Stored.end() - 2), 6, 16},
        {"frame larger than the window", StoredFrame(TBytes(40000, 1)), 40000, 15},
        {"empty input", {}, 4, 16},
    };
    for (const auto& C : Cases) {
        // Each case has its own decoder, so the state left by one failure cannot influence the
        // next.
        TLZXDecoder D(C.Window);
        TBytes Out;
        EXPECT_EQ(Decode(D, C.In, Out, C.OutLength), TLZXDecoder::DecompressFailed) << C.Name;
        EXPECT_EQ(Out, TBytes(std::size_t(C.OutLength), 0xAA)) << C.Name;
    }
}

TEST(LZXDecoder, InputMayEndAtMostTwoBytesEarly)
{
    const std::vector<TSymbol> Symbols = Literals("abcdefghijklmnop");
    // Header, code lengths and 16 literals take 954 bits, padded to 960 or 120 bytes. The last
    // literal therefore reaches into the final 16-bit word, and any shortening cuts real data.
    const TBytes In = CodedFrame(1, 16, Symbols);
    const struct
    {
        int Missing;
        int Result;
    } Cases[] = {{0, 0}, {2, 0}, {4, 2}, {8, 2}};
    for (const auto& C : Cases) {
        TLZXDecoder D(16);
        TBytes Out;
        // The buffer stays whole and only the announced length shrinks. Just the result code is
        // checked, not the decoded text.
        EXPECT_EQ(Decode(D, In, Out, 16, int(In.size()) - C.Missing), C.Result) << C.Missing;
    }
}

TEST(LZXDecoder, InconsistentCodeLengthsRaise)
{
    TBitWriter W;
    W.Put(0, 1);
    W.Put(1, 3);
    W.Put(0, 24);
    // Only two codes of one bit can exist, so twenty cannot form a tree. This case raises an
    // exception instead of returning a failure code.
    for (int I = 0; I < 20; ++I)
        W.Put(1, 4);  // twenty codes of one bit
    W.Align();
    TLZXDecoder D(16);
    TBytes Out;
    try {
        Decode(D, W.Out, Out, 4);
        FAIL() << "no exception";
    } catch (const ELZXException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Invalid LZX Data"));
    }
}

TEST(LZXDecoder, ResetStartsOver)
{
    TLZXDecoder D(16);
    TBytes Out;
    ASSERT_EQ(Decode(D, StoredFrame(Text("abcd")), Out, 4), 0);
    // The second stream begins with its own header bit, which is read only at the start of a
    // stream, so without the reset it would be taken for part of a block header.
    D.Reset();
    ASSERT_EQ(Decode(D, StoredFrame(Text("wxyz")), Out, 4), 0);
    EXPECT_EQ(AsString(Out), "wxyz");
}
