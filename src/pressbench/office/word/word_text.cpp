/*
 * Turns the stored text of a binary Word document into blocks of UTF-16 and answers queries by
 * file position or by 1-based character position. ReadWordPieceTable walks the Clx and adds either
 * a block per non-empty piece or a single block for the plain text range. Blocks are reachable in
 * two orders: linked from Head as they were added, and in FBlocks by ascending End. AddBlock just
 * marks the sort and the running character counts stale; Blocks() rebuilds both, so every query
 * passes through it before touching the caches.
 */
#include "pressbench/office/word/word_text.h"

#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/word/word_fib.h"
#include "pressbench/office/word/word_w95_codepages.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Bytes a piece may still take: pieces never hold more characters than the
// main stream has bytes, so a hostile table cannot multiply the text.
class TPieceBudget
{
public:
    explicit TPieceBudget(qint64 Size) : FLeft(Size) {}
    qint64 Take(qint64 Wanted)
    {
        // Got never exceeds FLeft, so FLeft cannot go negative and the clamp bounds stay in order.
        const qint64 Got = std::clamp<qint64>(Wanted, 0, FLeft);
        FLeft -= Got;
        return Got;
    }

private:
    qint64 FLeft;
};

// Count bytes at Pos, fewer when the stream ends first.
qint64 Available(QIODevice& Stream, qint64 Pos, qint64 Count)
{
    if (Pos < 0 || Pos >= Stream.size())
        return 0;
    // With a 100-byte stream, Pos 90 and Count 20 give 10.
    return std::min(Count, Stream.size() - Pos);
}

QString DecodeWord6(QIODevice& Main, qint64 Pos, qint64 Count, TW95CodePages& Model, unsigned CodePage)
{
    const qint64 N = Available(Main, Pos, Count);
    // The seek matters beyond reading: DecodeStretch takes the stream's position as the file
    // position for its run lookup.
    if (N <= 0 || !Main.seek(Pos))
        return {};
    return Model.DecodeStretch(Main, int(N), CodePage);
}

// Count UTF-16 units from Fc, as far as the stream holds them.
QString ReadUtf16(QIODevice& Main, qint64 Fc, qint64 Count)
{
    const qint64 Bytes = Available(Main, Fc, 2 * Count);
    QString Chars;
    if (Bytes > 1 && Main.seek(Fc)) {
        // An odd trailing byte is dropped: 7 available bytes yield 3 characters.
        const QByteArray Raw = Main.read(Bytes & ~qint64(1));
        Chars = QString(reinterpret_cast<const QChar*>(Raw.constData()), Raw.size() / 2);
        // UTF-16 in the file is little-endian; QChar is host order.
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
            for (QChar& C : Chars)
                C = QChar(char16_t((C.unicode() >> 8) | (C.unicode() << 8)));
    }
    return Chars;
}

void AddNonComplex(TWordText& Text, QIODevice& Main, const TWordFib& Fib, TW95CodePages& Model, unsigned CodePage)
{
    const quint32 FcMin = Fib.fcMin();
    const quint32 FcMac = Fib.fcMac();
    // An empty or reversed range adds no block at all.
    if (FcMac <= FcMin)
        return;
    const qint64 Length = qint64(FcMac) - FcMin;
    if (Fib.IsWord6() && Fib.fExtChar()) {
        const qint64 Count = Length / 2;
        // The count is capped because the block keeps it in 32 bits, and AddBlock reads a negative
        // count as a request to derive it.
        Text.AddBlock(FcMin, qint64(FcMin) + 2 * Count, qint32(std::min<qint64>(Count, INT32_MAX)), false,
                      ReadUtf16(Main, FcMin, Count), 0);
        return;
    }
    Text.AddBlock(FcMin, qint64(FcMin) + Length - 1, qint32(std::min<qint64>(Length, INT32_MAX)), true,
                  DecodeWord6(Main, FcMin, Length, Model, CodePage), 0);
}

// The caller must have checked that Lcb bytes lie inside Clx and that Lcb is at least 4; a smaller
// value would wrap in the unsigned subtraction below. Word6 here means one-byte text for the code
// page model; Word 6 files with fExtChar come in as false and use the per-piece flag instead.
void AddPieces(TWordText& Text, QIODevice& Main, const QByteArray& Clx, int Offset, quint32 Lcb, bool Word6,
               TW95CodePages& Model, unsigned CodePage)
{
    // N+1 character positions of 4 bytes precede N descriptors of 8 bytes, so Lcb = 12 * N + 4. An
    // Lcb of 28 gives N = 2, with the descriptors starting 12 bytes after Offset.
    const int N = int((Lcb - 4) / 12);
    const auto U32 = [&](qint64 At) { return TWordFib::U32(Clx, int(At)); };
    const qint64 PcdBase = Offset + 4 * qint64(N + 1);
    TPieceBudget Budget(Main.size());
    for (int i = 0; i < N; ++i) {
        const qint64 Cp = U32(Offset + 4 * qint64(i));
        const qint64 Count = qint64(U32(Offset + 4 * qint64(i) + 4)) - Cp;
        const quint32 RawFc = U32(PcdBase + 8 * qint64(i) + 2);
        const quint32 Fc = RawFc & 0x3FFFFFFF;
        if (Count <= 0)
            continue;
        const qint64 Take = Budget.Take(Count);
        // Count is positive here, so a zero Take means the budget is spent and the remaining
        // pieces add no blocks. In a 1000-byte stream, pieces of 700, 700 and 5 characters take
        // 700, then 300, then stop.
        if (Take == 0)
            break;
        if (Word6) {
            // The block records the full Count although only Take characters are decoded, so a
            // shortened text does not shift the character positions of later blocks. Queries
            // therefore have to check Text.size() as well as CharCount.
            Text.AddBlock(Fc, qint64(Fc) + Count, qint32(Count), true, DecodeWord6(Main, Fc, Take, Model, CodePage),
                          qint32(Cp));
        } else if (RawFc & 0x40000000) {
            // One-byte pieces store twice their byte offset: RawFc 0x40001000 masks to 0x1000 and
            // the text starts at 0x800.
            const quint32 Start = Fc / 2;
            const qint64 Bytes = Available(Main, Start, Take);
            QString Chars;
            if (Bytes > 0 && Main.seek(Start))
                Chars = ReadCodePageString(Main, int(Bytes), 1252);
            Text.AddBlock(Start, qint64(Start) + Count, qint32(Count), true, Chars, qint32(Cp));
        } else {
            Text.AddBlock(Fc, qint64(Fc) + 2 * Count, qint32(Count), false, ReadUtf16(Main, Fc, Take), qint32(Cp));
        }
    }
}

}  // namespace

TWordTextBlock* TWordText::AddBlock(quint32 Start, qint64 End, qint32 CharCount, bool Compressed, const QString& Text,
                                    qint32 CpStart)
{
    auto Block = std::make_unique<TWordTextBlock>();
    Block->Start = Start;
    Block->End = End;
    Block->Compressed = Compressed;
    Block->Shift = Compressed ? 0 : 1;
    // A negative CharCount is derived from the range with End taken as inclusive: Start 100 and
    // End 199 give 100 one-byte or 50 two-byte characters.
    Block->CharCount = CharCount >= 0 ? CharCount : qint32((End - Start + 1) >> Block->Shift);
    Block->Text = Text;
    Block->CpStart = CpStart;
    TWordTextBlock* Raw = Block.get();
    // Has to run before the push, while back() is still the previous block. Equal ends keep the
    // flag, since the order of adding is already right for them.
    FSorted = FSorted && (FBlocks.empty() || FBlocks.back()->End <= End);
    FBlocks.push_back(Raw);
    // An empty vector can never match the size Blocks() expects, which forces the counts to be
    // rebuilt.
    FCharsBefore.clear();
    if (Tail)
        Tail->Next = Raw;
    else
        Head = Raw;
    Tail = Raw;
    // FOwned holds the only ownership. The block itself stays put when the vectors grow, so the
    // raw pointers in FBlocks, Next and the caller's hands remain valid until Clear or
    // destruction.
    FOwned.push_back(std::move(Block));
    return Raw;
}

const std::vector<TWordTextBlock*>& TWordText::Blocks() const
{
    if (!FSorted) {
        // Reorders just this vector; the Head/Next chain keeps document order.
        std::stable_sort(FBlocks.begin(), FBlocks.end(),
                         [](const TWordTextBlock* A, const TWordTextBlock* B) { return A->End < B->End; });
        FSorted = true;
    }
    // One entry more than there are blocks, the last being the total: blocks of 5 and 3 characters
    // give 0, 5, 8.
    if (FCharsBefore.size() != FBlocks.size() + 1) {
        FCharsBefore.assign(1, 0);
        for (const TWordTextBlock* B : FBlocks)
            FCharsBefore.push_back(FCharsBefore.back() + B->CharCount);
    }
    return FBlocks;
}

// A position in a gap yields the block after the gap, so callers that care must compare with its
// Start themselves.
std::size_t TWordText::BlockIndexOf(qint64 Fc) const
{
    const auto& B = Blocks();
    return std::size_t(
        std::lower_bound(B.begin(), B.end(), Fc, [](const TWordTextBlock* Block, qint64 F) { return Block->End < F; })
        - B.begin());
}

qint64 TWordText::CharsBefore(std::size_t Index) const
{
    // Called for its side effect of bringing FCharsBefore up to date. An Index past the end gives
    // the total.
    Blocks();
    return FCharsBefore[std::min(Index, FBlocks.size())];
}

qint64 TWordText::PositionOf(qint64 Fc) const
{
    const std::size_t i = BlockIndexOf(Fc);
    if (i == Blocks().size())
        return CharsBefore(i);
    const TWordTextBlock* B = Blocks()[i];
    // With 10 characters before a UTF-16 block, an Fc 6 bytes past its Start gives 10 + 3 + 1 =
    // 14. An Fc in the gap before Start would give at most CharsBefore(i), which is why
    // PositionRange moves From forward first.
    return CharsBefore(i) + ((Fc - qint64(B->Start)) >> B->Shift) + 1;
}

// To is inclusive: the character containing that byte is part of the result.
QString TWordText::TextOfRange(qint64 From, qint64 To) const
{
    const auto& Sorted = Blocks();
    if (Sorted.empty())
        return {};
    From = std::max<qint64>(From, Sorted.front()->Start);
    QString Result;
    const std::size_t First = BlockIndexOf(From);
    for (std::size_t i = First; i < Sorted.size(); ++i) {
        const TWordTextBlock* B = Sorted[i];
        // Only the first block can be entered in the middle; later ones are read from their Start.
        const qint64 C = i == First ? std::max<qint64>(From, B->Start) : qint64(B->Start);
        if (To < C)
            break;
        const qint64 Index = (C - qint64(B->Start)) >> B->Shift;
        // In a UTF-16 block, C = 200 and To = 205 give (5 >> 1) + 1 = 3 characters.
        const qint64 Count = ((To - C) >> B->Shift) + 1;
        if (Index < B->Text.size())
            Result += QStringView(B->Text).mid(Index, std::min<qint64>(Count, B->Text.size() - Index));
        if (B->End >= To)
            break;
    }
    return Result;
}

// First and Last are 1-based and inclusive. Passed advances by CharCount, not by the text really
// held, so the numbers agree with PositionOf even where a block's text is short.
QString TWordText::TextOfPositions(qint64 First, qint64 Last) const
{
    QString Result;
    qint64 Passed = 0;
    bool Started = false;
    for (const TWordTextBlock* B : Blocks()) {
        const qint64 Count = B->CharCount;
        if (!Started) {
            if (Passed + Count < First) {
                Passed += Count;
                continue;
            }
            // With blocks of 5 and 10 characters, First 8 and Last 12 skip the first block, then
            // take 5 characters from index 8 - 5 - 1 = 2 of the second.
            const qint64 Index = std::max<qint64>(First - Passed - 1, 0);
            const qint64 Take = std::min(Last - First + 1, Count - Index);
            if (Take > 0 && Index < B->Text.size())
                Result += QStringView(B->Text).mid(Index, std::min<qint64>(Take, B->Text.size() - Index));
            Started = true;
        } else {
            const qint64 Take = std::min(Last - Passed, Count);
            if (Take > 0)
                Result += QStringView(B->Text).left(std::min<qint64>(Take, B->Text.size()));
        }
        Passed += Count;
        if (Passed >= Last)
            break;
    }
    return Result;
}

// Returns false, leaving First and Last untouched, when the range ends before the first block it
// could reach.
bool TWordText::PositionRange(qint64 From, qint64 To, qint64& First, qint64& Last) const
{
    const auto& Sorted = Blocks();
    const std::size_t k = BlockIndexOf(From);
    if (k < Sorted.size() && From < qint64(Sorted[k]->Start)) {
        From = Sorted[k]->Start;
        if (To < From)
            return false;
    }
    First = PositionOf(From);
    const std::size_t m = BlockIndexOf(To);
    const qint64 Before = CharsBefore(m);
    // A To in a gap or past the last block ends the range at the last character before it.
    if (m == Sorted.size() || To < qint64(Sorted[m]->Start))
        Last = Before;
    else
        Last = Before + ((To - qint64(Sorted[m]->Start)) >> Sorted[m]->Shift) + 1;
    return true;
}

// Invalidates every block pointer handed out earlier.
void TWordText::Clear()
{
    FBlocks.clear();
    FCharsBefore.clear();
    FSorted = true;
    Head = Tail = nullptr;
    FOwned.clear();
}

void ReadWordPieceTable(TWordText& Text, QIODevice& Main, QIODevice& Table, const TWordFib& Fib, TW95CodePages& Model,
                        unsigned DocumentCodePage)
{
    const bool Word6 = Fib.IsWord6();
    quint32 FcClx;
    quint32 LcbClx;
    if (Word6) {
        const quint16 NFib = Fib.Word6U16(2);
        // The model must be complete before the first piece is decoded; one that is not active
        // makes DecodeStretch use the document code page throughout.
        if (NFib >= 101 && NFib <= 105)
            Model.Build(Main, DocumentCodePage);
        FcClx = Fib.Word6U32(0x160);
        LcbClx = Fib.Word6U32(0x164);
        // A Word 6 file without a Clx still has its text between fcMin and fcMac, while the later
        // formats below add nothing in that case.
        if (LcbClx == 0) {
            AddNonComplex(Text, Main, Fib, Model, DocumentCodePage);
            return;
        }
    } else {
        FcClx = Fib.Pair(fclClx).fc;
        LcbClx = Fib.Pair(fclClx).lcb;
        if (FcClx == 0 || LcbClx == 0)
            return;
    }
    QByteArray Clx;
    const qint64 ClxSize = Available(Table, FcClx, LcbClx);
    if (ClxSize > 0 && Table.seek(FcClx))
        Clx = Table.read(ClxSize);
    int Offset = 0;
    while (Offset < Clx.size()) {
        const quint8 Type = quint8(Clx[Offset]);
        if (Type == 1) {
            // Type 1 entries are stepped over: a type byte, a 16-bit length and that many bytes,
            // so a length of 10 advances 13.
            Offset += 3 + TWordFib::U16(Clx, Offset + 1);
        } else if (Type == 2) {
            // The first type 2 entry ends the walk whether or not its length passes the check; a
            // bad length leaves Text without blocks.
            const quint32 Lcb = TWordFib::U32(Clx, Offset + 1);
            Offset += 5;
            // The piece table must lie inside the Clx read.
            if (Lcb >= 4 && Lcb <= quint32(Clx.size() - std::min(Offset, int(Clx.size()))))
                AddPieces(Text, Main, Clx, Offset, Lcb, Word6 && !Fib.fExtChar(), Model, DocumentCodePage);
            return;
        } else {
            AddNonComplex(Text, Main, Fib, Model, DocumentCodePage);
            return;
        }
    }
}
