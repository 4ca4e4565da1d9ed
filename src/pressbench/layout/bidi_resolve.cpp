/*
 * Settles the bidi class of the blocks on one line and writes it back into their Bidi field.
 * ResolveLineBidi splits the line into a main sequence and one sequence per opposite-dir element,
 * ResolveSequence resolves each around its own base class, and ResolveLineRuns then goes over the
 * joined line. Inside a sequence the order is numbers and marks, brackets, tabs, isolates, then
 * the remaining neutral runs, so that a later step can lean on classes an earlier one settled. The
 * small predicates at the top read a block's text, and the context walks use them to look at the
 * text before and after the line. SaveIsolateBidi and the restore functions keep a block's earlier
 * class in IsoWas, so that a line can be resolved again from it. The one state kept between calls
 * is a per-thread memo of tree climbs, used while a climb window is open.
 */
#include "pressbench/layout/bidi_resolve.h"

#include "pressbench/canvas/line_break_rules.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/element_style.h"
#include "pressbench/layout/bidi_class_tables.h"
#include "pressbench/layout/bidi_line_scopes.h"
#include "pressbench/layout/bidi_scope.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace {

// Digits beyond ASCII that count as European numbers. The extended Arabic-Indic digits 06F0 to
// 06F9 belong here, while 0660 to 0669 stand in the Arabic table below.
const THtCodeRange16 EuropeanDigitRows[] = {{0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x06F0, 0x06F9}, {0x2070, 0x2070},
                                            {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2488, 0x249B}, {0xFF10, 0xFF19}};
const THtCodeRange16 ArabicNumberRows[] = {{0x0600, 0x0605}, {0x0660, 0x0669}, {0x066B, 0x066C},
                                           {0x06DD, 0x06DD}, {0x0890, 0x0891}, {0x08E2, 0x08E2}};
// Characters that go with an adjacent number, such as the number sign, dollar and percent in the
// first row, and the currency signs.
const THtCodeRange16 TerminatorRows[] = {
    {0x0023, 0x0025}, {0x00A2, 0x00A5}, {0x00B0, 0x00B1}, {0x058F, 0x058F}, {0x0609, 0x060A}, {0x066A, 0x066A},
    {0x09F2, 0x09F3}, {0x09FB, 0x09FB}, {0x0AF1, 0x0AF1}, {0x0BF9, 0x0BF9}, {0x0E3F, 0x0E3F}, {0x17DB, 0x17DB},
    {0x2030, 0x2034}, {0x20A0, 0x20C0}, {0x212E, 0x212E}, {0x2213, 0x2213}, {0xFE5F, 0xFE5F}, {0xFE69, 0xFE6A},
    {0xFF03, 0xFF05}, {0xFFE0, 0xFFE1}, {0xFFE5, 0xFFE6}};

// Bracket pairs as (opening, closing).
const char16_t BracketPairs[][2] = {
    {u'(', u')'},     {u'[', u']'},     {u'{', u'}'},     {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E},
    {0x2308, 0x2309}, {0x230A, 0x230B}, {0x2329, 0x232A}, {0x27E6, 0x27E7}, {0x27E8, 0x27E9}, {0x27EA, 0x27EB},
    {0x27EC, 0x27ED}, {0x27EE, 0x27EF}, {0xFE59, 0xFE5A}, {0xFE5B, 0xFE5C}, {0xFE5D, 0xFE5E}, {0xFF08, 0xFF09},
    {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}, {0xFF5F, 0xFF60}, {0xFF62, 0xFF63}};

// Invisible direction marks. MarkClass reads LRM as left-to-right and both RLM and ALM as
// right-to-left.
constexpr char16_t LRM = 0x200E, RLM = 0x200F, ALM = 0x061C;
// Counted in UTF-16 units. A longer block is treated as having no characters at all, so a bracket
// inside a nine-unit block goes unnoticed by BracketBlock and HasBracket.
constexpr int ShortBlockLimit = 8;
constexpr int TerminatorBlockLimit = 4;

// The block's characters in its element's text; empty when it has none.
QStringView BlockChars(const THtLineBlock* Block)
{
    // Start counts from 1, so zero or less marks a block without a place in the text and would
    // give a negative index below.
    if (!Block || !Block->E || !Block->Flags.Has(trfText) || Block->Count <= 0 || Block->Start <= 0)
        return {};
    const QString& Text = Block->E->Content();
    // The sum is taken in 64 bits so that it cannot overflow. With a text of 6 characters, Start 3
    // and Count 4 reach exactly 6 and pass, while Start 4 reaches 7 and yields an empty view
    // instead of reading past the end.
    if (qint64(Block->Start) - 1 + Block->Count > Text.size())
        return {};
    return QStringView(Text).mid(Block->Start - 1, Block->Count);
}

// A block over Limit answers empty rather than a shortened view, so callers never judge a block by
// a part of its text.
QStringView ShortBlockChars(const THtLineBlock* Block, int Limit)
{
    QStringView S = BlockChars(Block);
    return S.size() <= Limit ? S : QStringView();
}

bool IsAsciiDigit(QChar Ch)
{
    return Ch >= u'0' && Ch <= u'9';
}

// Steps belongs to the caller and runs through the whole walk. Null means either that LastBox was
// reached or that the step limit ran out, so a caller that needs the complete line must check
// which block it saw last, as ResolveLineBidi does.
THtLineBlock* AfterOnLine(THtLineBlock* Block, const THtLineBlock* LastBox, int& Steps)
{
    if (Block == LastBox || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return Block->NextBlock();
}

}  // namespace

// Works on a single UTF-16 unit, so surrogate pairs have to be handled before calling it, as
// LastStrongClass does. ASCII is answered without a table search. The strong tables are asked
// before the digit rows and win where both would match.
THtTextRunBidi StrongBidiClass(QChar Ch)
{
    const char16_t C = Ch.unicode();
    if (C < 0x80) {
        if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'))
            return bdLTR;
        return IsAsciiDigit(Ch) ? bdWeakLRT : bdNeutral;
    }
    if (LineBreakRules::InRanges16(BidiClassTables::StrongLtrRanges, C))
        return bdLTR;
    if (LineBreakRules::InRanges16(BidiClassTables::StrongRtlRanges, C))
        return bdRTL;
    if (LineBreakRules::InRanges16(EuropeanDigitRows, C))
        return bdWeakLRT;
    return bdNeutral;
}

bool IsArabicNumberChar(QChar Ch)
{
    return LineBreakRules::InRanges16(ArabicNumberRows, Ch.unicode());
}

bool IsEuropeanTerminator(QChar Ch)
{
    return LineBreakRules::InRanges16(TerminatorRows, Ch.unicode());
}

// Both sides of a pair report the opening character, which lets a closing bracket be matched by
// comparing Opening alone: a closing parenthesis gives the opening one with Opens false. The
// outputs stay untouched when the answer is false.
bool BracketOf(QChar Ch, char16_t& Opening, bool& Opens)
{
    for (const auto& Pair : BracketPairs)
        for (int Side = 0; Side < 2; ++Side)
            if (Ch.unicode() == Pair[Side]) {
                Opening = Pair[0];
                Opens = Side == 0;
                return true;
            }
    return false;
}

// Covers the embedding and override controls, the isolate controls, and the characters that close
// either kind.
bool IsExplicitFormatChar(QChar Ch)
{
    const char16_t C = Ch.unicode();
    return (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}

bool IsBidiMarkChar(QChar Ch)
{
    return Ch == QChar(LRM) || Ch == QChar(RLM) || Ch == QChar(ALM);
}

// LastStrongClass passes over these code points. Any other pair of surrogates makes it give up,
// because the class tables hold 16-bit values.
bool IsNeutralSupplementary(char32_t CodePoint)
{
    return (CodePoint >= 0x1F000 && CodePoint <= 0x1F0FF) || (CodePoint >= 0x1F300 && CodePoint <= 0x1FAFF)
           || (CodePoint >= 0xE0000 && CodePoint <= 0xE01EF);
}

// The block must consist of direction marks and nothing else; a single other character, even a
// space, makes it neutral.
THtTextRunBidi MarkClass(const THtLineBlock* Block)
{
    const QStringView S = ShortBlockChars(Block, ShortBlockLimit);
    bool Ltr = false, Rtl = false;
    for (QChar Ch : S) {
        if (Ch == QChar(LRM))
            Ltr = true;
        else if (Ch == QChar(RLM) || Ch == QChar(ALM))
            Rtl = true;
        else
            return bdNeutral;
    }
    // Equal flags cover two cases: no characters at all, and marks of both directions that
    // contradict each other.
    if (Ltr == Rtl)
        return bdNeutral;
    return Ltr ? bdLTR : bdRTL;
}

// Scans backwards for the last strong character. Digits do not stop the scan: "abc 12" answers
// bdLTR, and "12" alone answers bdWeakLRT. Budget is shared by successive calls and goes negative
// when the text could not be decided, so callers must test it before they trust a bdNeutral
// answer.
THtTextRunBidi LastStrongClass(const THtLineBlock* Block, int& Budget, bool ArabicAsNeutral)
{
    const QStringView S = BlockChars(Block);
    bool Digits = false;
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        // A budget of 4096 covers a block of 4096 characters without a strong one: it ends at 0,
        // which still counts as decided. One character more takes it to -1.
        if (--Budget < 0)
            return bdNeutral;
        const QChar Ch = S[i];
        if (IsExplicitFormatChar(Ch)) {
            // An explicit control changes how the text around it reads, so a plain scan proves
            // nothing here. Spending the budget reports that to the caller.
            Budget = -1;
            return bdNeutral;
        }
        // Walking backwards meets the low half of a pair first. The extra step below skips the
        // high half, which would otherwise be classed as a character of its own.
        if (Ch.isLowSurrogate() && i > 0 && S[i - 1].isHighSurrogate()) {
            if (!IsNeutralSupplementary(QChar::surrogateToUcs4(S[i - 1], Ch))) {
                Budget = -1;
                return bdNeutral;
            }
            --i;
            continue;
        }
        // Skipped before classification, so that such a character neither ends the scan nor counts
        // as a digit.
        if (ArabicAsNeutral && IsArabicNumberChar(Ch))
            continue;
        const THtTextRunBidi Class = StrongBidiClass(Ch);
        if (Class == bdLTR || Class == bdRTL)
            return Class;
        Digits = Digits || Class == bdWeakLRT;
    }
    return Digits ? bdWeakLRT : bdNeutral;
}

// True for exactly one bracket, with other characters allowed beside it. Two brackets, as in "()",
// answer false although Opening and Opens already hold the first one, so the outputs count only
// when the answer is true.
bool BracketBlock(const THtLineBlock* Block, char16_t& Opening, bool& Opens)
{
    int Found = 0;
    for (QChar Ch : ShortBlockChars(Block, ShortBlockLimit)) {
        char16_t O;
        bool Op;
        if (BracketOf(Ch, O, Op) && ++Found == 1) {
            Opening = O;
            Opens = Op;
        }
    }
    return Found == 1;
}

bool HasBracket(const THtLineBlock* Block)
{
    char16_t O;
    bool Op;
    const QStringView S = ShortBlockChars(Block, ShortBlockLimit);
    return std::any_of(S.begin(), S.end(), [&](QChar Ch) { return BracketOf(Ch, O, Op); });
}

// Reads the whole block without the short-block limit. "12 (a" answers true because digits are
// passed over, and "a (" answers false because the letter comes first.
bool BracketBeforeStrong(const THtLineBlock* Block)
{
    char16_t O;
    bool Op;
    for (QChar Ch : BlockChars(Block)) {
        if (BracketOf(Ch, O, Op))
            return true;
        const THtTextRunBidi Class = StrongBidiClass(Ch);
        if (Class == bdLTR || Class == bdRTL)
            return false;
    }
    return false;
}

// Needs at least one Arabic number character and allows neutral ones around it. An empty block or
// one of punctuation alone therefore answers false.
bool IsArabicNumberBlock(const THtLineBlock* Block)
{
    bool Found = false;
    for (QChar Ch : BlockChars(Block)) {
        if (IsArabicNumberChar(Ch))
            Found = true;
        else if (CharBidiClass(Ch) != bdNeutral)
            return false;
    }
    return Found;
}

bool IsTerminatorBlock(const THtLineBlock* Block)
{
    const QStringView S = ShortBlockChars(Block, TerminatorBlockLimit);
    // The emptiness test is needed because all_of is true for an empty range, and over-long blocks
    // also arrive here as empty.
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), IsEuropeanTerminator);
}

bool IsEuropeanNumberBlock(const THtLineBlock* Block)
{
    const QStringView S = BlockChars(Block);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar Ch = S[i];
        if (IsAsciiDigit(Ch) || IsEuropeanTerminator(Ch))
            continue;
        // A separator counts just between two ASCII digits: "1,234.50%" passes, while "12." fails
        // at the full stop, which ends the block. A block of terminators alone passes too, so
        // LeadingNumberContext also asks LastStrongClass for a digit.
        const bool Separator = Ch == u',' || Ch == u'.' || Ch == u'/';
        if (!Separator || i == 0 || i + 1 == S.size() || !IsAsciiDigit(S[i - 1]) || !IsAsciiDigit(S[i + 1]))
            return false;
    }
    return !S.isEmpty();
}

void THtExplicitBidiStack::Push(THtBidiScopeKind Kind, THtTextRunBidi Dir)
{
    // An entry beyond MaxDepth is dropped and takes no number.
    if (Depth() >= MaxDepth)
        return;
    // The running number tells apart two scopes of the same kind and direction that were opened
    // one after the other.
    FEntries.push_back({Kind, Dir, ++FPushes});
}

// The answer says whether Ch is an explicit control, not whether the stack changed: a terminator
// that finds nothing to close still answers true.
bool THtExplicitBidiStack::Apply(QChar Ch)
{
    switch (Ch.unicode()) {
    case 0x202A: Push(bskEmbed, bdLTR); break;
    case 0x202B: Push(bskEmbed, bdRTL); break;
    case 0x202D: Push(bskOverride, bdLTR); break;
    case 0x202E: Push(bskOverride, bdRTL); break;
    case 0x2066: Push(bskIsolate, bdLTR); break;
    case 0x2067: Push(bskIsolate, bdRTL); break;
    // The direction of this isolate depends on its content, so it is recorded as undecided.
    case 0x2068: Push(bskIsolate, bdNeutral); break;
    case 0x202C:
        // An isolate is closed only by its own terminator.
        if (!FEntries.empty() && FEntries.back().Kind != bskIsolate)
            FEntries.pop_back();
        break;
    case 0x2069: {
        auto It =
            std::find_if(FEntries.rbegin(), FEntries.rend(), [](const TEntry& E) { return E.Kind == bskIsolate; });
        // Closes the innermost isolate together with the embeddings opened inside it. The base of
        // the iterator after It is the matched entry itself: for an isolate followed by an
        // embedding, the erase begins at the isolate and removes both.
        if (It != FEntries.rend())
            FEntries.erase(std::next(It).base(), FEntries.end());
        break;
    }
    default: return false;
    }
    return true;
}

THtExplicitBidiStack::TEntry THtExplicitBidiStack::Outermost() const
{
    return FEntries.empty() ? TEntry() : FEntries.front();
}

THtExplicitBidiStack::TEntry THtExplicitBidiStack::Innermost() const
{
    return FEntries.empty() ? TEntry() : FEntries.back();
}

// Gives both brackets of a pair one class, in place. Brackets that already have a class, from a
// mark for example, take no part. The base class anywhere inside the pair wins; if just the
// opposite class is inside, the text before the pair decides.
void ResolveBracketPairs(std::vector<THtBracketSlot>& Slots, THtTextRunBidi Base)
{
    const THtTextRunBidi Opp = Base == bdRTL ? bdLTR : bdRTL;
    std::vector<size_t> Open;
    std::vector<std::pair<size_t, size_t>> Pairs;
    for (size_t i = 0; i < Slots.size(); ++i) {
        const THtBracketSlot& S = Slots[i];
        if (!S.IsBracket || S.Bidi != bdNeutral)
            continue;
        if (S.Opens) {
            // Pairs found up to this point are still resolved; the brackets after it stay neutral.
            if (int(Open.size()) == MaxOpenBrackets)
                break;
            Open.push_back(i);
            continue;
        }
        auto It = std::find_if(Open.rbegin(), Open.rend(), [&](size_t k) { return Slots[k].Opening == S.Opening; });
        if (It == Open.rend())
            continue;
        Pairs.emplace_back(*It, i);
        // Dropping the matched opening also drops those opened after it. In "( [ ) ]" the closing
        // parenthesis removes both openings, so the last bracket finds no partner and stays
        // neutral.
        Open.erase(std::next(It).base(), Open.end());
    }
    // Pairs were collected by closing position, so in "([a])" the inner pair (1,3) comes before
    // (0,4). Sorting by opening resolves the outer pair first, and its class then serves as
    // context for the inner one.
    std::sort(Pairs.begin(), Pairs.end());
    for (const auto& [First, Last] : Pairs) {
        bool HasBase = false, HasOpp = false;
        for (size_t k = First + 1; k < Last; ++k) {
            HasBase = HasBase || Slots[k].Bidi == Base;
            HasOpp = HasOpp || Slots[k].Bidi == Opp;
        }
        THtTextRunBidi Take = bdNeutral;
        if (HasBase)
            Take = Base;
        else if (HasOpp) {
            THtTextRunBidi Before = Base;
            // Takes the nearest settled slot before the pair, including brackets resolved earlier
            // in this loop. In an ltr sequence, a pair around rtl text becomes rtl after rtl text,
            // but ltr when nothing settled stands before it.
            for (size_t k = First; k-- > 0;)
                if (Slots[k].Bidi != bdNeutral) {
                    Before = Slots[k].Bidi;
                    break;
                }
            Take = Before == Opp ? Opp : Base;
        }
        // A pair without strong content stays neutral and is settled later with the neutral run it
        // belongs to.
        if (Take != bdNeutral)
            Slots[First].Bidi = Slots[Last].Bidi = Take;
    }
}

// Joins neutral blocks to the runs around them. With a left-to-right base, {RTL, number, RTL,
// number} becomes {RTL, number, RTL, LTR}: a number enclosed by a run keeps bdWeakLRT, while one
// trailing behind it becomes bdLTR.
void ResolveLineRuns(std::vector<THtTextRunBidi>& Classes, THtTextRunBidi Base)
{
    const auto Weak = [](THtTextRunBidi C) { return C == bdNeutral || C == bdWeakLRT; };
    const size_t N = Classes.size();
    size_t i = 0;
    // Nothing opposite has been met yet, so leading neutrals take the base class and leading
    // numbers become bdLTR.
    for (; i < N && (Classes[i] == Base || Weak(Classes[i])); ++i)
        Classes[i] = Classes[i] == bdWeakLRT ? bdLTR : Base;
    size_t End = N;  // one past the last block to process
    while (End > i && Classes[End - 1] == Base)
        --End;
    while (i < End) {
        THtTextRunBidi Cur = Weak(Classes[i]) ? Base : Classes[i];
        // RunEnd is the last block that really has the class Cur; Break is the first one that
        // contradicts it. The blocks between them are neutrals and numbers without a closing
        // neighbour of the same class.
        size_t RunEnd = i, Break = i + 1;
        for (; Break < End && (Classes[Break] == Cur || Weak(Classes[Break])); ++Break)
            if (Classes[Break] == Cur)
                RunEnd = Break;
        for (size_t k = i; k < RunEnd; ++k)
            if (Classes[k] != bdWeakLRT)
                Classes[k] = Cur;
        Classes[RunEnd] = Cur;
        for (size_t k = RunEnd + 1; k < Break; ++k)
            Classes[k] = Classes[k] == bdWeakLRT ? bdLTR : Classes[k] == bdNeutral ? Cur : Base;
        // Goes on after RunEnd rather than at Break, so the trailing blocks just rewritten are
        // read again as the start of the next run.
        i = RunEnd + 1;
    }
}

void SaveIsolateBidi(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool Again)
{
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        // IsoWas is taken on a first save only. Overwriting it on a repeated one would lose the
        // class the restore functions have to bring back.
        if (!Again)
            B->IsoWas = B->Bidi;
        B->IsoNow = B->Bidi;
    }
}

void RestoreBlockBidi(THtLineBlock* Block)
{
    if (Block->IsoNow == Block->IsoWas)
        return;
    // A class that differs from IsoNow was changed by something else since the save, so it is
    // kept. With IsoWas RTL and IsoNow LTR, a block now LTR goes back to RTL and a neutral one
    // stays neutral. Either way the two fields end up equal, so a second call does nothing.
    if (Block->Bidi == Block->IsoNow)
        Block->Bidi = Block->IsoWas;
    Block->IsoNow = Block->IsoWas;
}

void RestoreIsolateBidi(THtLineBlock* FirstBox, THtLineBlock* LastBox)
{
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps))
        RestoreBlockBidi(B);
}

namespace {

// Answers of the climb below, kept inside a climb window, where the tree
// holds still: the boxes of a line share their elements, and tag soup nests
// inline elements hundreds deep, so each box climbing again was quadratic.
struct TOppositeDirAnswer
{
    const THtNode* Start = nullptr;
    const TElement* Owner = nullptr;
    // An answer counts just for the climb serial it was stored under, which makes older entries
    // stale without clearing the table.
    std::uint64_t Serial = 0;
    bool Rtl = false;
    TElement* Found = nullptr;
};

constexpr std::size_t OppositeDirAnswers = 1024;
// One slot per hash value: a new answer simply overwrites the one that was there. Each thread has
// its own table, so no lock is needed.
thread_local std::array<TOppositeDirAnswer, OppositeDirAnswers> OppositeDirMemo;

TElement* ClimbToOppositeDir(THtNode* Start, bool Rtl, const TElement* Owner)
{
    const QLatin1String Opposite(Rtl ? "ltr" : "rtl");
    TElement* Found = nullptr;
    int Depth = 0;
    // The climb does not stop at the first match, so Found ends as the outermost inline element
    // with the opposite dir below Owner. Nested ones thus share a single key and a single
    // sequence.
    for (THtNode* N = Start; N && N != Owner && ++Depth < LineBlockWalkLimit; N = N->Parent()) {
        TElement* E = AsElement(N);
        // Compared in place: this runs for every box of every line.
        if (E && !E->Flags.Has(efText) && E->Display() == dsInline
            && QStringView(E->GetAttribute(u"dir")).trimmed().compare(Opposite, Qt::CaseInsensitive) == 0)
            Found = E;
    }
    return Found;
}

}  // namespace

TElement* OppositeDirElement(const THtLineBlock* Block, THtTextRunBidi Dir, const TElement* Owner)
{
    if (!Block->E)
        return nullptr;
    const bool Mark = Block->Flags.Has(trfInlineStart) || Block->Flags.Has(trfInlineEnd);
    // An element's own start and end marks are looked up from its parent, so they are read with
    // the text around the element and not with its content.
    THtNode* Start = Mark ? Block->E->Parent() : Block->E;
    const bool Rtl = Dir == bdRTL;
    // Without an open window the tree may change between two calls, so nothing is remembered.
    if (!CSSClimbWindowOpen())
        return ClimbToOppositeDir(Start, Rtl, Owner);
    const std::uint64_t Serial = CSSClimbSerial();
    // Node addresses are multiples of their alignment; dividing by it keeps those constant low
    // bits from wasting slots.
    TOppositeDirAnswer& Answer =
        OppositeDirMemo[(reinterpret_cast<std::uintptr_t>(Start) / alignof(THtNode)) % OppositeDirAnswers];
    // Different nodes can share a slot, so the full key is compared. A null Found is a valid
    // answer and is remembered like any other.
    if (Answer.Start != Start || Answer.Owner != Owner || Answer.Serial != Serial || Answer.Rtl != Rtl)
        Answer = {Start, Owner, Serial, Rtl, ClimbToOppositeDir(Start, Rtl, Owner)};
    return Answer.Found;
}

namespace {

THtTextRunBidi Opposite(THtTextRunBidi Dir)
{
    return Dir == bdRTL ? bdLTR : bdRTL;
}

bool IsStrong(THtTextRunBidi C)
{
    return C == bdLTR || C == bdRTL;
}

// Walk bounds of the context classes around a line.
constexpr int ContextWalkShort = 256;
constexpr int ContextWalkLong = 2048;

// The strong class of the text before (or after) a line, from its nearest
// text outside opposite-dir elements; Base when none. After the line a
// number answers LastStrong. With scope tests, text in a markup embedding
// answers its direction and text in an isolate is passed over.
THtTextRunBidi ContextClass(THtLineBlock* From, bool Forward, THtTextRunBidi Base, const TElement* Owner,
                            THtTextRunBidi LastStrong, bool ScopeTests)
{
    // A walk back may visit 2048 blocks. A walk forward gets 256, until an object on its way
    // raises the limit for the rest of it.
    int Limit = Forward ? ContextWalkShort : ContextWalkLong;
    int Walked = 0;
    for (THtLineBlock* B = From; B && Walked < Limit; B = Forward ? B->NextBlock() : B->PreviousBlock(), ++Walked) {
        // The paragraph's text ends at a line stop, except that a plain object is crossed even
        // when it counts as one.
        if (IsLineStop(B) && !IsPlainBidiObject(B))
            break;
        if (Forward && IsPlainBidiObject(B))
            Limit = ContextWalkLong;
        if (ScopeTests && (B->IsText() || IsAtomicInlineObject(B))) {
            const TElement* Element = nullptr;
            THtTextRunBidi Dir = bdNeutral;
            const THtBidiScopeKind Kind = MarkupScopeOf(B, Owner, Element, Dir);
            if (Kind == bskEmbed || Kind == bskOverride)
                return Dir;
            if (Kind == bskIsolate)
                continue;
        }
        if ((!Forward && B->Flags.Has(trfHidden)) || !B->IsText() || OppositeDirElement(B, Base, Owner))
            continue;
        if (IsStrong(B->Bidi))
            return B->Bidi;
        // Going forward, a number will take the strong class before it, which the caller passes in
        // as LastStrong. Going back, a number got its class from text still further back, so the
        // walk continues.
        if (B->Bidi == bdWeakLRT) {
            if (Forward)
                return LastStrong;
            continue;
        }
        const THtTextRunBidi Mark = MarkClass(B);
        if (IsStrong(Mark))
            return Mark;
    }
    return Base;
}

// Character budgets of the last-strong scans: one block, and the blocks
// around a line together.
constexpr int BlockScanBudget = 4096;
constexpr int NeighbourScanBudget = 8192;

// Walking up from the block's element to Owner: an element whose dir
// attribute is "ltr" or "rtl" (only Named when given).
bool InDirElement(const THtLineBlock* B, const TElement* Owner, QStringView Named = {})
{
    int Depth = 0;
    for (const THtNode* N = B->E; N && N != Owner && ++Depth < LineBlockWalkLimit; N = N->Parent()) {
        const TElement* A = AsElement(N);
        if (!A || A->Flags.Has(efText))
            continue;
        // Other values, such as "auto", do not count. Named must be given in lower case, because
        // the attribute is lowered before the comparison.
        const QString Dir = A->GetAttribute(u"dir").trimmed().toLower();
        if (Named.isEmpty() ? Dir == u"ltr" || Dir == u"rtl" : Dir == Named)
            return true;
    }
    return false;
}

// A block whose class its own text cannot settle.
bool IsUndecidable(THtLineBlock* B)
{
    int Budget = BlockScanBudget;
    // The class itself is ignored; the call serves to find out whether the budget runs out or an
    // explicit control turns up.
    LastStrongClass(B, Budget, false);
    return Budget < 0 || HasBracket(B) || ObjectBidiScope(B);
}

// The strong class of the text before a line (at most 256 blocks, 8192
// characters, only inside Within when given); bdNeutral when undecided or
// none. A bracket leaves it undecided until a number was seen.
THtTextRunBidi StrongClassBefore(THtLineBlock* FirstBox, const TElement* Within, bool ArabicAsNeutral)
{
    // One budget for all blocks visited, so many short blocks cost no more than a few long ones.
    int Budget = NeighbourScanBudget;
    bool Number = false;
    int Walked = 0;
    for (THtLineBlock* B = FirstBox->PreviousBlock(); B && Walked++ < ContextWalkShort; B = B->PreviousBlock()) {
        if (IsLineStop(B) && !IsPlainBidiObject(B))
            break;
        if (!B->IsText() || B->Flags.Has(trfHidden))
            continue;
        // With a limiting element given, text outside it must not influence the line, so the walk
        // ends at its border.
        if (Within && !(B->E && B->E->HasAsParent(Within)))
            break;
        if (!Number && HasBracket(B))
            return bdNeutral;
        const THtTextRunBidi C = LastStrongClass(B, Budget, ArabicAsNeutral);
        if (Budget < 0)
            return bdNeutral;
        if (IsStrong(C))
            return C;
        Number = Number || C == bdWeakLRT;
    }
    return bdNeutral;
}

// The first strong class after a line over text outside dir elements (at
// most 256 blocks, 8192 characters): bdNeutral when undecided or scoped,
// Fallback for a number, Base when none.
THtTextRunBidi StrongClassAfter(THtLineBlock* LastBox, const TElement* Owner, THtTextRunBidi Base,
                                THtTextRunBidi Fallback)
{
    int Budget = NeighbourScanBudget;
    int Walked = 0;
    for (THtLineBlock* B = LastBox->NextBlock(); B && Walked++ < ContextWalkShort; B = B->NextBlock()) {
        if (!B->IsText() || B->Flags.Has(trfHidden) || InDirElement(B, Owner))
            continue;
        if (BracketBeforeStrong(B))
            return bdNeutral;
        const THtTextRunBidi C = LastStrongClass(B, Budget, false);
        if (Budget < 0)
            return bdNeutral;
        // Strong text that stands in a scope of its own does not speak for the text around it, so
        // it leaves the answer undecided.
        if (IsStrong(C))
            return ObjectBidiScope(B) ? bdNeutral : C;
        if (C == bdWeakLRT)
            return Fallback;
    }
    return Base;
}

// The innermost element whose dir names Base and that holds the first
// visible text block of Seq and a later block of it.
const TElement* LimitingDirElement(const std::vector<THtLineBlock*>& Seq, THtTextRunBidi Base, const TElement* Owner)
{
    const auto First = std::find_if(Seq.begin(), Seq.end(), [](const THtLineBlock* B) {
        return B->IsText() && !B->Flags.Has(trfHidden) && !B->Flags.Has(trfBlank) && B->E;
    });
    if (First == Seq.end())
        return nullptr;
    // Blocks come in document order, so the block right after the first
    // shares the innermost ancestors any later block shares with it.
    const auto Later = std::find_if(std::next(First), Seq.end(), [](const THtLineBlock* B) { return B->E; });
    if (Later == Seq.end())
        return nullptr;
    // Collecting one chain in a set lets the other chain be checked in a single climb instead of
    // comparing every pair of ancestors.
    std::unordered_set<const THtNode*> LaterAncestors;
    int Depth = 0;
    for (const THtNode* N = (*Later)->E; N && N != Owner && ++Depth < LineBlockWalkLimit; N = N->Parent())
        LaterAncestors.insert(N);
    const QLatin1String Named(Base == bdRTL ? "rtl" : "ltr");
    Depth = 0;
    for (const THtNode* N = (*First)->E->Parent(); N && N != Owner && ++Depth < LineBlockWalkLimit; N = N->Parent()) {
        const TElement* A = AsElement(N);
        if (A && LaterAncestors.count(N) && A->GetAttribute(u"dir").trimmed().toLower() == Named)
            return A;
    }
    return nullptr;
}

// What one sequence sees of its line.
struct TSequenceContext
{
    THtTextRunBidi Base = bdLTR;       // the sequence's class
    THtTextRunBidi Paragraph = bdLTR;  // the owner's class
    // True for the paragraph's own sequence, false for that of an opposite-dir element. Just the
    // main sequence takes context from text beyond the line.
    bool Main = false;
    bool StartsLine = false;       // the sequence holds the line's first block
    bool BeforeFromLine = false;   // leading neutrals may follow the line before
    bool IsolateOverride = false;  // the sequence's element overrides in isolation
    THtLineBlock* FirstBox = nullptr;
    THtLineBlock* LastBox = nullptr;
    const TElement* Owner = nullptr;
};

// The blocks of one sequence and what surrounds them (Scopes are null when
// the line needs no scope analysis).
struct TSequence
{
    std::vector<THtLineBlock*> Blocks;
    // Either empty or parallel to Blocks, index for index. The pointers lead into a vector held by
    // ResolveLineBidi, which must not grow while they are in use.
    std::vector<THtBlockScope*> Scopes;
};

// A European number leading the line continues the strong text of the
// line before when nothing on the line decides otherwise: the class it
// then takes, else bdNeutral.
THtTextRunBidi LeadingNumberContext(const std::vector<THtLineBlock*>& Seq, const TSequenceContext& X, bool ObjectStart,
                                    bool Scoped)
{
    const THtTextRunBidi Base = X.Base;
    // Skips the neutrals before the number, and objects as well when the line starts with one. A
    // direction mark ends the skipping, because it decides the context itself.
    size_t n = 0;
    while (n < Seq.size()
           && ((ObjectStart && IsPlainBidiObject(Seq[n]))
               || (Seq[n]->Bidi == bdNeutral && MarkClass(Seq[n]) == bdNeutral)))
        ++n;
    if (n == Seq.size() || Seq[n]->Bidi != bdWeakLRT)
        return bdNeutral;
    THtLineBlock* N = Seq[n];
    int Budget = BlockScanBudget;
    // The block's class alone is not enough: its text must be a plain European number outside any
    // scope or dir element, or the line before has no say.
    if (LastStrongClass(N, Budget, false) != bdWeakLRT || !IsEuropeanNumberBlock(N) || ObjectBidiScope(N)
        || HasBracket(N) || InDirElement(N, X.Owner))
        return bdNeutral;
    for (size_t k = 0; k < n; ++k)
        if (IsUndecidable(Seq[k]) || Seq[k]->Flags.Has(trfTab))
            return bdNeutral;
    // StrongFollows means that a strong block or an object comes later on the line. Words means
    // that visible neutral text other than terminators was met before one.
    bool StrongFollows = false, Words = false;
    for (size_t k = n + 1; k < Seq.size() && !StrongFollows; ++k) {
        THtLineBlock* T = Seq[k];
        const bool Object = IsPlainBidiObject(T);
        if (T->IsText() && !Object && InDirElement(T, X.Owner))
            return bdNeutral;
        int Scan = BlockScanBudget;
        const THtTextRunBidi Last = T->IsText() ? LastStrongClass(T, Scan, false) : bdNeutral;
        if (IsStrong(T->Bidi) || IsStrong(MarkClass(T)) || Object) {
            if (ObjectBidiScope(T) || (T->IsText() && !IsStrong(Last)))
                return bdNeutral;
            StrongFollows = true;
        } else if (T->Flags.Has(trfTab))
            return bdNeutral;
        else if (T->Bidi == bdWeakLRT) {
            if (HasBracket(T) || ObjectBidiScope(T) || Scan < 0 || IsStrong(Last))
                return bdNeutral;
        } else if (IsUndecidable(T))
            return bdNeutral;
        else if (T->IsText() && !T->Flags.Has(trfHidden) && !T->Flags.Has(trfBlank) && !T->Flags.Has(trfSpace)
                 && !IsTerminatorBlock(T))
            Words = true;
    }
    // The line's first text inside an element of the paragraph's own dir.
    int Walked = 0;
    for (THtLineBlock* T = X.FirstBox; T && Walked++ < ContextWalkShort; T = T->NextBlock())
        if (T->IsText()) {
            if (InDirElement(T, X.Owner, Base == bdRTL ? u"rtl" : u"ltr"))
                return bdNeutral;
            break;
        }
    // In an rtl paragraph whose line before ends in Latin text, K is bdLTR, so a line beginning
    // with "12" continues that left-to-right run.
    THtTextRunBidi K = StrongClassBefore(X.FirstBox, nullptr, true);
    if (IsStrong(K) && K != Base && !StrongFollows && Words) {
        // Against the paragraph's class, with words but nothing strong on the line, the text after
        // it matters too. The two forward scans follow different rules, and unless they agree the
        // number is left to the ordinary steps.
        const THtTextRunBidi After = ContextClass(X.LastBox->NextBlock(), true, Base, X.Owner, K, Scoped);
        if (StrongClassAfter(X.LastBox, X.Owner, Base, K) != After)
            K = bdNeutral;
    }
    return K;
}

// The neighbours of the neutral run Seq[0..End) that leads a line: the
// strong text before the line, unless the run cannot be decided or an
// element of the paragraph's dir bounds the line; against the paragraph
// class it needs the same class after the run.
void LeadingRunContext(const std::vector<THtLineBlock*>& Seq, const std::vector<THtBracketSlot>& Slots, size_t End,
                       const TSequenceContext& X, THtTextRunBidi& Before, THtTextRunBidi& After)
{
    const THtTextRunBidi Base = X.Base;
    // After arrives holding the class the caller found behind the run, and early returns leave it
    // so. Before falls back to the base class, which leaves the run at the base whatever After
    // says.
    Before = Base;
    if (std::any_of(Seq.begin(), Seq.begin() + std::ptrdiff_t(End), IsUndecidable))
        return;
    const TElement* Limit = LimitingDirElement(Seq, Base, X.Owner);
    const THtTextRunBidi C = StrongClassBefore(X.FirstBox, Limit, false);
    if (!IsStrong(C))
        return;
    Before = C;
    // With the base class in front, the run ends as base whatever follows. When an element limits
    // the line, the class already in After is used as it is.
    if (C == Base || Limit)
        return;
    for (size_t k = End; k < Seq.size(); ++k) {
        THtLineBlock* T = Seq[k];
        int Budget = BlockScanBudget;
        const THtTextRunBidi Last = LastStrongClass(T, Budget, false);
        if (Budget < 0 || BracketBeforeStrong(T) || (IsStrong(Last) && ObjectBidiScope(T))) {
            // What follows cannot be judged, so both sides are set to the base class and the run
            // takes it.
            Before = After = Base;
            return;
        }
        if (T->Bidi == bdWeakLRT || IsStrong(Last)) {
            // A number's slot already holds the strong class it took on, so that is used instead
            // of the weak one.
            After = T->Bidi == bdWeakLRT ? Slots[k].Bidi : Last;
            return;
        }
    }
    // Nothing on the line decides, so the text after it is asked. A number found there counts as
    // C, since it would continue the same strong text.
    const THtTextRunBidi Next = StrongClassAfter(X.LastBox, X.Owner, Base, C);
    if (Next == bdNeutral)
        Before = After = Base;
    else
        After = Next;
}

// Object neutrals inside isolates follow their neighbours in the isolate,
// then neutral runs of the isolate-pass classes that hold object neutrals
// follow theirs; an isolate-override sends its objects its way.
void ResolveIsolates(const TSequence& S, std::vector<THtBracketSlot>& Slots, const std::vector<bool>& Forced,
                     THtTextRunBidi Base, THtTextRunBidi Before, THtTextRunBidi After)
{
    const size_t N = S.Blocks.size();
    const auto Object = [&](size_t k) { return IsPlainBidiObject(S.Blocks[k]); };
    for (size_t i = 0; i < N;) {
        const int Number = S.Scopes[i]->IsoNumber;
        size_t End = i + 1;
        // Number 0 means outside any isolate, so such a block forms a group of its own and is
        // passed over by this first step.
        while (Number && End < N && S.Scopes[End]->IsoNumber == Number)
            ++End;
        const THtBlockScope& Iso = *S.Scopes[i];
        if (Number && !Iso.IsoOverride) {
            THtTextRunBidi D = Iso.IsoDir;
            // An isolate without a stated direction takes that of its first strong text. Objects
            // and Arabic numbers are left out, and without any strong text it reads left to right.
            for (size_t k = i; D == bdNeutral && k < End; ++k)
                if (IsStrong(Slots[k].Bidi) && !IsAtomicInlineObject(S.Blocks[k]) && !IsArabicNumberBlock(S.Blocks[k]))
                    D = Slots[k].Bidi;
            if (D == bdNeutral)
                D = bdLTR;
            // The nearest classes on either side, from the classes before
            // this isolate's objects take theirs.
            std::vector<THtTextRunBidi> Prev(End - i, bdNeutral), Next(End - i, bdNeutral);
            // For slots {LTR, neutral, neutral, RTL}, Prev becomes {neutral, LTR, LTR, LTR} and
            // Next {RTL, RTL, RTL, neutral}. Filling both first keeps one object's new class from
            // influencing the next object.
            for (size_t k = i + 1; k < End; ++k)
                Prev[k - i] = Slots[k - 1].Bidi != bdNeutral ? Slots[k - 1].Bidi : Prev[k - i - 1];
            for (size_t k = End - 1; k > i; --k)
                Next[k - i - 1] = Slots[k].Bidi != bdNeutral ? Slots[k].Bidi : Next[k - i];
            for (size_t k = i; k < End; ++k) {
                if (!Object(k) || Slots[k].Bidi != bdNeutral)
                    continue;
                const THtTextRunBidi Before = Prev[k - i], After = Next[k - i];
                const THtTextRunBidi P = Before == bdNeutral ? D : Before, Q = After == bdNeutral ? D : After;
                const THtTextRunBidi Take = P == Q ? P : D;
                // The class is taken only if a real neighbour inside the isolate has it. An object
                // with no classed neighbour stays neutral for the steps that follow.
                if (Before == Take || After == Take)
                    Slots[k].Bidi = Take;
            }
        } else if (Number) {
            // An overriding isolate turns its objects only if it also holds text with a class of
            // its own.
            bool Text = false;
            for (size_t k = i; k < End; ++k)
                Text = Text || (!IsAtomicInlineObject(S.Blocks[k]) && S.Blocks[k]->Bidi != bdNeutral);
            const THtTextRunBidi D = Iso.IsoDir == bdNeutral ? bdLTR : Iso.IsoDir;
            for (size_t k = i; Text && k < End; ++k)
                if (Object(k))
                    Slots[k].Bidi = D;
        }
        i = End;
    }
    for (size_t i = 0; i < N;) {
        if (S.Scopes[i]->IsoClass != bdNeutral) {
            ++i;
            continue;
        }
        size_t End = i;
        // A run counts as holding an object even if the object merely touches it, when an override
        // has already forced that object's class.
        bool Holds = i > 0 && Forced[i - 1];
        for (; End < N && S.Scopes[End]->IsoClass == bdNeutral; ++End)
            Holds = Holds || Object(End);
        Holds = Holds || (End < N && Forced[End]);
        const THtTextRunBidi P = i > 0 ? S.Scopes[i - 1]->IsoClass : Before;
        const THtTextRunBidi Q = End < N ? S.Scopes[End]->IsoClass : After;
        const THtTextRunBidi Take = P == Q && IsStrong(P) ? P : Base;
        // Runs without objects are left to the neutral step of ResolveSequence, as is neutral text
        // inside an isolate, whose IsoClass is neutral just because it is seen from outside.
        for (size_t k = i; Holds && k < End; ++k)
            if (Slots[k].Bidi == bdNeutral && (!S.Scopes[k]->Isolated || Object(k)))
                Slots[k].Bidi = Take;
        i = End;
    }
}

// The classes of one sequence of blocks (logical order) resolved around
// its base class.
void ResolveSequence(const TSequence& S, const TSequenceContext& X)
{
    const std::vector<THtLineBlock*>& Seq = S.Blocks;
    const bool Scoped = !S.Scopes.empty();
    const THtTextRunBidi Base = X.Base;
    // Text before the line matters just for the sequence that holds the line's first block at
    // paragraph level.
    const bool LeadsLine = X.Main && X.StartsLine;

    // An object at the line's start (behind neutrals) reads in the context
    // of the line before.
    bool ObjectStart = false;
    THtTextRunBidi Ctx = Base;
    for (size_t i = 0; LeadsLine && i < Seq.size(); ++i) {
        if (IsPlainBidiObject(Seq[i])) {
            ObjectStart = true;
            Ctx = ContextClass(X.FirstBox->PreviousBlock(), false, Base, X.Owner, Base, Scoped);
            break;
        }
        if (Seq[i]->Bidi != bdNeutral || MarkClass(Seq[i]) != bdNeutral)
            break;
    }
    const bool HoldsObjects = std::any_of(Seq.begin(), Seq.end(), IsPlainBidiObject);

    std::vector<THtBracketSlot> Slots(Seq.size());
    std::vector<bool> Forced(Seq.size());
    // A number takes the strong class last met, so this starts as the class in front of the
    // sequence. The blocks {RTL, number, LTR, number} give the slots {RTL, RTL, LTR, LTR}.
    THtTextRunBidi LastStrong = Ctx;
    bool NumberFollowsContext = false;
    if (LeadsLine && X.BeforeFromLine)
        if (const THtTextRunBidi K = LeadingNumberContext(Seq, X, ObjectStart, Scoped); K != bdNeutral) {
            LastStrong = K;
            NumberFollowsContext = K != Base;
        }
    for (size_t i = 0; i < Seq.size(); ++i) {
        THtLineBlock* B = Seq[i];
        THtTextRunBidi C = B->Bidi;
        if (IsStrong(C)) {
            // An object enters as neutral whatever class it carries, unless an override around it
            // sets its direction. The exception further down lets an Arabic number keep its own
            // class in an ltr line with objects without passing it on to later numbers.
            if (IsPlainBidiObject(B)) {
                C = X.IsolateOverride ? Base : bdNeutral;
                if (Scoped && S.Scopes[i]->Inner.Kind == bskOverride) {
                    C = S.Scopes[i]->Inner.Dir;
                    Forced[i] = true;
                }
            } else if (!(Scoped && X.Main && Base == bdLTR && HoldsObjects && C == bdRTL && IsArabicNumberBlock(B)
                         && !S.Scopes[i]->Embedded))
                LastStrong = C;
        } else if (C == bdWeakLRT)
            C = LastStrong;
        else {
            C = MarkClass(B);
            if (IsStrong(C))
                LastStrong = C;
        }
        Slots[i].Bidi = C;
        // Opening and Opens are filled in by the same call, and a block with a class already is
        // not treated as a bracket.
        Slots[i].IsBracket = C == bdNeutral && BracketBlock(B, Slots[i].Opening, Slots[i].Opens);
    }
    // Terminators after a leading number go with it.
    THtTextRunBidi Passed = bdNeutral;
    // If "12" took bdLTR from the line before, a "%" block right behind it takes bdLTR too. Any
    // other neutral block, or an object when the line starts with one, ends the passing on until
    // the next number.
    for (size_t i = 0; NumberFollowsContext && i < Seq.size(); ++i) {
        if (Seq[i]->Bidi == bdWeakLRT)
            Passed = Slots[i].Bidi;
        else if (Slots[i].Bidi != bdNeutral)
            break;
        else if (ObjectStart && IsPlainBidiObject(Seq[i]))
            Passed = bdNeutral;
        else if (Passed != bdNeutral && MarkClass(Seq[i]) == bdNeutral && IsTerminatorBlock(Seq[i]))
            Slots[i].Bidi = Passed;
        else
            Passed = bdNeutral;
    }
    // Has to come after the loop above, because numbers and marks inside a pair count as its
    // content, and before the neutral step, which would leave no bracket neutral.
    ResolveBracketPairs(Slots, Base);
    // Tabs of an ltr paragraph: the objects in neutral runs holding a tab
    // read left to right.
    if (X.Paragraph == bdLTR)
        for (size_t i = 0; i < Seq.size();) {
            size_t End = i;
            bool Tab = false;
            while (End < Seq.size() && Slots[End].Bidi == bdNeutral) {
                Tab = Tab || (Seq[End]->Flags.Has(trfTab) && !Seq[End]->Flags.Has(trfHidden));
                ++End;
            }
            for (size_t k = i; Tab && k < End; ++k)
                if (IsPlainBidiObject(Seq[k]))
                    Slots[k].Bidi = bdLTR;
            // An empty run moves on by one block, since End would otherwise stay at i and the loop
            // would never finish.
            i = End == i ? i + 1 : End;
        }

    // Both lookups are functions because their walks can be long and many lines need neither. They
    // run after the loop above, so LastStrong is by then the last strong class of this sequence.
    const auto Before = [&] {
        return LeadsLine ? ContextClass(X.FirstBox->PreviousBlock(), false, Base, X.Owner, LastStrong, Scoped) : Base;
    };
    const auto After = [&] {
        return X.Main ? ContextClass(X.LastBox->NextBlock(), true, Base, X.Owner, LastStrong, Scoped) : Base;
    };
    if (Scoped && X.Main) {
        for (size_t i = 0; i < Seq.size(); ++i) {
            THtBlockScope& Sc = *S.Scopes[i];
            const bool ScopeDir = Sc.Markup == bskEmbed || Sc.Markup == bskOverride
                                  || (Sc.Markup == bskNone && Sc.Outer.Kind != bskNone && !Sc.Isolated);
            // This is how the block looks from outside its scope: an isolate is neutral, an
            // embedding or override has its direction, and other blocks keep their slot's class.
            Sc.IsoClass = Sc.Isolated ? bdNeutral
                          : ScopeDir  ? (Sc.Markup != bskNone ? Sc.MarkupDir : Sc.Outer.Dir)
                                      : Slots[i].Bidi;
        }
        ResolveIsolates(S, Slots, Forced, Base, ObjectStart ? Ctx : Before(), After());
    }

    // Neutral runs take the class around them when both sides agree.
    for (size_t i = 0; i < Seq.size();) {
        if (Slots[i].Bidi != bdNeutral) {
            ++i;
            continue;
        }
        size_t End = i;
        bool Objects = false;
        for (; End < Seq.size() && Slots[End].Bidi == bdNeutral; ++End)
            Objects = Objects || IsPlainBidiObject(Seq[End]);
        THtTextRunBidi P = i > 0 ? Slots[i - 1].Bidi : Base;
        // The text after the line is asked just for a run that reaches the end of the sequence.
        THtTextRunBidi Q = End < Seq.size() ? Slots[End].Bidi : After();
        if (i == 0 && ObjectStart && Objects)
            P = Ctx;
        else if (i == 0 && LeadsLine && X.BeforeFromLine)
            LeadingRunContext(S.Blocks, Slots, End, X, P, Q);
        // With a left-to-right base, a neutral between RTL and RTL becomes RTL, and one between
        // RTL and LTR falls back to LTR.
        const THtTextRunBidi Take = P == Q && IsStrong(P) ? P : Base;
        for (size_t k = i; k < End; ++k)
            Slots[k].Bidi = Take;
        i = End;
    }
    // Written back at the very end because the steps above still read the blocks' incoming
    // classes, for instance to recognise numbers.
    for (size_t i = 0; i < Seq.size(); ++i)
        Seq[i]->Bidi = Slots[i].Bidi;
}

}  // namespace

void ResolveLineBidi(TFlow* Flow, THtLineBlock* FirstBox, THtLineBlock* LastBox)
{
    const TElement* Owner = Flow->Owner;
    // A missing owner or style counts as left-to-right.
    const THtTextRunBidi Base =
        Owner && Owner->BaseStyle() && Owner->BaseStyle()->CalculatedDirection == cdRTL ? bdRTL : bdLTR;
    std::vector<THtLineBlock*> Line;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps))
        Line.push_back(B);
    // The walk ran off the chain or hit its step limit before LastBox. The blocks keep their
    // classes, and the pen goes back to 0.
    if (Line.empty() || Line.back() != LastBox) {
        Flow->FPenX = 0;
        return;
    }

    // Sequences: the main one, then one per opposite-dir element in the
    // order of their first blocks.
    std::vector<TElement*> Keys;
    std::vector<bool> InOpposite(Line.size());
    // Starts as zero, the index of the main sequence, so blocks outside opposite-dir elements need
    // no entry.
    std::vector<size_t> SequenceOf(Line.size());
    std::vector<TSequence> Sequences(1);
    for (size_t i = 0; i < Line.size(); ++i) {
        TElement* Key = OppositeDirElement(Line[i], Base, Owner);
        InOpposite[i] = Key != nullptr;
        if (!Key)
            continue;
        auto It = std::find(Keys.begin(), Keys.end(), Key);
        if (It == Keys.end()) {
            Keys.push_back(Key);
            Sequences.emplace_back();
            // Taken anew because push_back may move the keys and invalidate the iterator.
            It = Keys.end() - 1;
        }
        // Shifted by one because index 0 is the main sequence; the loop below turns this back with
        // Keys[i - 1].
        SequenceOf[i] = size_t(It - Keys.begin()) + 1;
    }
    // Scopes matter only around atomic objects outside any scope.
    bool Scoped = false;
    for (size_t i = 0; i < Line.size() && !Scoped; ++i)
        Scoped = !InOpposite[i] && IsPlainBidiObject(Line[i]);
    std::vector<THtBlockScope> Scopes;
    // Must be complete before the next loop takes the addresses of its elements.
    if (Scoped)
        RecordLineScopes(Line, InOpposite, Owner, Scopes);
    for (size_t i = 0; i < Line.size(); ++i) {
        TSequence& S = Sequences[SequenceOf[i]];
        S.Blocks.push_back(Line[i]);
        if (Scoped && !InOpposite[i])
            S.Scopes.push_back(&Scopes[i]);
    }

    TSequenceContext X;
    X.Paragraph = Base;
    X.FirstBox = FirstBox;
    X.LastBox = LastBox;
    X.Owner = Owner;
    // An rtl paragraph lets the line before influence leading neutrals and numbers; an ltr one
    // does so only when its direction property is set.
    X.BeforeFromLine = Base == bdRTL || (Owner && Owner->BaseStyle() && Owner->BaseStyle()->PropertySet[cspDirection]);
    for (size_t i = 0; i < Sequences.size(); ++i) {
        // The main sequence is empty when the whole line lies inside opposite-dir elements.
        if (Sequences[i].Blocks.empty())
            continue;
        X.Main = i == 0;
        X.Base = X.Main ? Base : Opposite(Base);
        X.IsolateOverride = !X.Main && IsIsolateOverride(Keys[i - 1]);
        X.StartsLine = Sequences[i].Blocks.front() == FirstBox;
        ResolveSequence(Sequences[i], X);
    }

    std::vector<THtTextRunBidi> Classes;
    // The sequences are joined again in logical order, so runs are now judged across the borders
    // of opposite-dir elements, around the paragraph's base.
    Classes.reserve(Line.size());
    for (THtLineBlock* B : Line)
        Classes.push_back(B->Bidi);
    ResolveLineRuns(Classes, Base);
    for (size_t i = 0; i < Line.size(); ++i)
        Line[i]->Bidi = Classes[i];
}
