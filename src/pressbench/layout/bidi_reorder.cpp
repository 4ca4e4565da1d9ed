/*
 * Corrects the visual order and the edge widths of laid-out lines that mix directions.
 * ReorderBidiScopes turns the blocks' classes into levels, lets VisualOrder arrange them, has
 * PlaceEdges move element marks to the edges of their content, and then writes new positions.
 * RedistributeEdgeWidths changes no position: it shares out margins, borders and padding among the
 * start and end marks. FixLeadingEdgeClasses adjusts classes, and the two remaining entry points
 * only answer whether a line has a certain kind of scope. The functions share the convention that
 * a line runs from FirstBox to LastBox inclusive along NextBlock.
 */
#include "pressbench/layout/bidi_reorder.h"

#include "pressbench/canvas/line_break_rules.h"
#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/bidi_edge_markup.h"
#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/bidi_scope.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

bool OwnerIsRTL(const TElement* Owner)
{
    return Owner && Owner->BaseStyle() && Owner->BaseStyle()->CalculatedDirection == cdRTL;
}

// Steps must start at 0 and live as long as the walk: it ends a walk whose chain never reaches
// LastBox. LastBox itself is still visited, since the test is made when leaving a block.
THtLineBlock* AfterOnLine(THtLineBlock* B, const THtLineBlock* LastBox, int& Steps)
{
    if (B == LastBox || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return B->NextBlock();
}

bool IsInlineMark(const THtLineBlock* B)
{
    return B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
}

bool IsTrailingChar(QChar Ch)
{
    const char16_t C = Ch.unicode();
    // Beyond the invisible characters these are the fixed-width spaces U+2000 to U+200A, the two
    // joiners and the medium mathematical space.
    return IsInvisibleChar(Ch) || (C >= 0x2000 && C <= 0x200A) || C == 0x200C || C == 0x200D || C == 0x205F;
}

// What may stay at the end of a reordered line without taking part.
bool IsTrailingBlock(const THtLineBlock* B)
{
    if (B->Flags.Has(trfBlank) || IsZeroWidthWbr(B) || !B->InFlow() || B->IsLineBreak() || IsInlineMark(B))
        return true;
    if (!B->IsText())
        return false;
    const QString S = B->Text();
    // Empty text must be excluded by hand, because all_of is true for an empty range.
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), IsTrailingChar);
}

bool IsBlockBox(const THtLineBlock* B)
{
    return B->Flags.Has(trfBlock) && B->InFlow();
}

// Margin, border and padding on one side.
float SideWidth(const TElement* E, bool Left)
{
    return Left ? E->MarginLeft + E->BorderLeft + E->PaddingLeft()
                : E->MarginRight + E->BorderRight + E->PaddingRight();
}

bool IsBlankBlock(const THtLineBlock* B)
{
    return B->Flags.Has(trfBlank) || !B->InFlow() || B->Flags.Has(trfHidden);
}

// How far a leading start mark looks for its end mark: every leading mark
// looks, so the search stays short.
constexpr int EndMarkLookAhead = 4096;

// The end mark of E among the blocks after Start up to LastBox.
const THtLineBlock* EndMarkOnLine(const THtLineBlock* Start, const THtLineBlock* LastBox)
{
    int Steps = 0;
    // B moves on before it is tested, so Start is never its own answer and LastBox is still looked
    // at.
    for (const THtLineBlock* B = Start; B && B != LastBox && ++Steps < EndMarkLookAhead;) {
        B = B->NextBlock();
        if (B && B->E == Start->E && B->Flags.Has(trfInlineEnd))
            return B;
    }
    return nullptr;
}

}  // namespace

// Gives the start marks that lead a line the paragraph's class when their element runs in the
// paragraph's direction and owns the content that follows. Only start marks before the first real
// content are touched.
void FixLeadingEdgeClasses(THtLineBlock* FirstBox, THtLineBlock* LastBox, const TElement* Owner, bool LineRTL)
{
    const THtTextRunBidi Paragraph = OwnerIsRTL(Owner) ? bdRTL : bdLTR;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        if (!IsInlineMark(B) && !IsBlankBlock(B))
            return;
        const TElement* E = B->E;
        // Marks that already have the paragraph's class, or a neutral or weak one, need no
        // correction.
        if (!B->Flags.Has(trfInlineStart) || !E || B->Bidi == Paragraph || B->Bidi == bdNeutral || B->Bidi == bdWeakLRT)
            continue;
        const bool StartLeft = !LineRTL;
        const float Start = SideWidth(E, StartLeft);
        // The element must have some side width to place and be horizontal and inline, with the
        // same direction as the paragraph.
        const bool Eligible = Start + SideWidth(E, !StartLeft) > 0 && E->Display() == dsInline
                              && !E->Flags.Has(efVertical) && E->LineBlocks && E->LineBlocks->Count() >= 2
                              && OwnerIsRTL(E) == (Paragraph == bdRTL);
        if (!Eligible || OppositeDirElement(B, Paragraph, Owner))
            continue;
        const THtLineBlock* End = EndMarkOnLine(B, LastBox);
        // With the end mark on this line, that mark's class tells whether the content follows the
        // paragraph. Without it, the start mark must carry exactly the start side's width, within
        // 0.01.
        const bool OwnContent = End ? End->Bidi == Paragraph : std::fabs(B->LogicalWidth - Start) <= 0.01f;
        if (!OwnContent)
            continue;
        // Different values mean that a change is already recorded, and then the older IsoWas is
        // kept.
        if (B->IsoWas == B->IsoNow)
            B->IsoWas = B->Bidi;
        B->Bidi = Paragraph;
        B->IsoNow = Paragraph;
    }
}

// Returns the logical index of the block at each visual position, by the reversal rule of the
// Unicode bidi algorithm. Levels 0 1 1 2 0 give 0 3 2 1 4: level 2 reverses a run of one, then
// level 1 reverses positions 1 to 3.
std::vector<int> VisualOrder(const std::vector<int>& Levels)
{
    std::vector<int> Order(Levels.size());
    for (size_t i = 0; i < Order.size(); ++i)
        Order[i] = int(i);
    if (Levels.empty())
        return Order;
    const int Highest = *std::max_element(Levels.begin(), Levels.end());
    // Without an odd level this stays above Highest, the loop below doesn't run and the logical
    // order is returned.
    int LowestOdd = Highest + 1;
    for (int L : Levels)
        if (L % 2 == 1)
            LowestOdd = std::min(LowestOdd, L);
    for (int Level = Highest; Level >= LowestOdd; --Level)
        for (size_t i = 0; i < Order.size();) {
            if (Levels[size_t(Order[i])] < Level) {
                ++i;
                continue;
            }
            size_t End = i;
            // The run is measured along the current Order, not along the logical indexes, because
            // higher levels have already moved blocks.
            while (End < Order.size() && Levels[size_t(Order[End])] >= Level)
                ++End;
            std::reverse(Order.begin() + std::ptrdiff_t(i), Order.begin() + std::ptrdiff_t(End));
            i = End;
        }
    return Order;
}

bool HasSameDirScopeRun(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox, bool LineRTL)
{
    if (LineRTL != OwnerIsRTL(Owner))
        return false;
    const THtTextRunBidi Paragraph = LineRTL ? bdRTL : bdLTR;
    bool Found = false;
    int Steps = 0;
    // There is no early exit on a find: a tab or block box later on the line still turns the
    // answer into false.
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        if (B->Flags.Has(trfTab) || IsBlockBox(B))
            return false;
        Found = Found || (B->InFlow() && B->Bidi == Paragraph && OppositeDirElement(B, Paragraph, Owner));
    }
    return Found;
}

namespace {

// The element repeats its decorations on every line it spans.
bool ClonesDecorations(const TElement* E)
{
    // Reads the style attribute only, so cloning set by a style sheet isn't noticed here.
    const THtInlineDeclarations D = InlineDeclarations(E);
    return D.Value(QStringLiteral("box-decoration-break")) == u"clone"
           || D.Value(QStringLiteral("-webkit-box-decoration-break")) == u"clone";
}

bool IsSymmetric(const TElement* E)
{
    return std::fabs(E->MarginLeft + E->BorderLeft - E->MarginRight - E->BorderRight) <= 0.01f;
}

bool IsRtlElement(const TElement* E)
{
    return E->BaseStyle() && E->BaseStyle()->CalculatedDirection == cdRTL;
}

bool IsNoBreakSpaceBlock(const THtLineBlock* B)
{
    if (!B->IsText())
        return false;
    const QString S = B->Text();
    // The two no-break spaces, normal and narrow. Empty text doesn't count, although all_of alone
    // would accept it.
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), [](QChar Ch) {
        return Ch.unicode() == 0x00A0 || Ch.unicode() == 0x202F;
    });
}

bool IsBreakSpace(char16_t C)
{
    // U+2007, the figure space, is left out of its range because it doesn't allow a break.
    return C == u' ' || C == u'\t' || C == 0x1680 || (C >= 0x2000 && C <= 0x200A && C != 0x2007) || C == 0x205F
           || C == 0x3000;
}

// The width a break-allowing character at the start of a line would take
// at the end of the line before; -1 when the character allows no break.
float BreakCharWidth(const THtLineBlock* B, bool AfterWbr)
{
    if (IsZeroWidthWbr(B))
        return 0;
    const auto* T = dynamic_cast<const TTextElement*>(B->E);
    const QString S = B->IsText() ? B->Text() : QString();
    if (!T || S.isEmpty())
        return -1;
    const char16_t C = S.front().unicode();
    const auto Measure = [&](const QString& Text) { return T->TextWidth(Text, 1, 1); };
    // A soft hyphen has no width inside a line but shows as a hyphen at its end, so it is measured
    // as one. The non-breaking hyphen U+2011 allows a break only when a wbr precedes it.
    if (C == 0x00AD || C == 0x2010 || (C == 0x2011 && AfterWbr))
        return Measure(QStringLiteral("-"));
    if (C == 0x2012)
        return Measure(QStringLiteral("0"));
    if (C == 0x2027)
        return 0.75f * Measure(QStringLiteral("-"));
    if (IsBreakSpace(C) || LineBreakRules::IsHyphenHH(C) || LineBreakRules::IsDashB2(C))
        return Measure(QString(S.front()));
    return -1;
}

// The next line starts with a wbr or a break-allowing character that would
// still have fitted at the end of this one, with the marks before it.
bool NextLineStartFits(const std::vector<THtLineBlock*>& Blocks, const THtLineBlock* LastBox, float Avail)
{
    // After a forced break, what comes next could not have moved up to this line.
    if (LastBox->IsLineBreak())
        return false;
    float Width = 0;
    for (const THtLineBlock* B : Blocks)
        Width += B->LogicalWidth;
    int Steps = 0;
    const THtLineBlock* N = LastBox->NextBlock();
    // Marks before the next content would have had to fit as well, so their widths count.
    for (; N && IsInlineMark(N) && ++Steps < LineBlockWalkLimit; N = N->NextBlock())
        Width += N->LogicalWidth;
    // N is still a mark here when the step limit ended the loop; the answer is then no.
    if (!N || IsInlineMark(N))
        return false;
    const auto LastContent = std::find_if(Blocks.rbegin(), Blocks.rend(), [](auto* B) { return !IsInlineMark(B); });
    const float Char = BreakCharWidth(N, LastContent != Blocks.rend() && IsZeroWidthWbr(*LastContent));
    // With 95 used, a character 5 wide and 100 available, the sum passes; the 0.01 absorbs
    // rounding.
    return Char >= 0 && Width + Char <= Avail + 0.01f;
}

// Blocks of the trailing part that keep to the line end instead of joining
// the content of the elements round them: no-break spaces and zero-width
// wbr blocks nested in more than one bidi element that the next line does
// not continue, or all whose line could still have held the next line's
// break; all of them when an element's decorations on this line and the
// next differ, or a wbr sits in an asymmetric rtl element.
std::vector<bool> StayingTrailing(const std::vector<THtLineBlock*>& Blocks, size_t Trailing, const TElement* Owner,
                                  THtLineBlock* LastBox, float Avail)
{
    std::vector<bool> Stay(Blocks.size());
    bool All = false;
    int Steps = 0;
    const std::unordered_set<const THtLineBlock*> OnLine(Blocks.begin(), Blocks.end());
    // These end marks come right after the line, so their elements have no content on the next
    // one. If such an element starts on this line and its two marks differ in width, the whole
    // trailing part stays.
    for (const THtLineBlock* B = LastBox->NextBlock(); B && B->Flags.Has(trfInlineEnd) && ++Steps < LineBlockWalkLimit;
         B = B->NextBlock()) {
        const THtLineBlock* Start =
            B->E && B->E->LineBlocks && B->E->LineBlocks->Count() > 0 ? B->E->LineBlocks->GetBlock(0) : nullptr;
        if (Start && Start->Flags.Has(trfInlineStart) && OnLine.count(Start)
            && std::fabs(Start->LogicalWidth - B->LogicalWidth) > 0.01f)
            All = true;
    }
    const THtLineBlock* NextContent = LastBox->NextBlock();
    // Finds the first real content after the line. Steps isn't reset, so the two walks share one
    // limit.
    while (NextContent && (IsInlineMark(NextContent) || !NextContent->InFlow()) && ++Steps < LineBlockWalkLimit)
        NextContent = NextContent->NextBlock();
    const THtTextRunBidi Paragraph = OwnerIsRTL(Owner) ? bdRTL : bdLTR;
    const bool NextFits = Trailing < Blocks.size() && NextLineStartFits(Blocks, LastBox, Avail);
    for (size_t k = Trailing; k < Blocks.size(); ++k) {
        const THtLineBlock* B = Blocks[k];
        const bool Wbr = IsZeroWidthWbr(B);
        if (!Wbr && !IsNoBreakSpaceBlock(B))
            continue;
        int Depth = 0;
        // Wbr in the condition keeps this walk from running for no-break spaces.
        for (const THtNode* N = B->E ? B->E->Parent() : nullptr; Wbr && N && N != Owner && ++Depth < LineBlockWalkLimit;
             N = N->Parent())
            if (const TElement* A = AsElement(N); A && IsRtlElement(A) && !IsSymmetric(A))
                All = true;
        Stay[k] = NextFits;
        if (NextFits || !OppositeDirElement(B, Paragraph, Owner))
            continue;
        // Counts the ancestors below Owner that have a bidi setting and that the next line's
        // content has left. With one such ancestor the block moves with its content; from two on
        // it stays.
        int Bidi = 0;
        Depth = 0;
        for (const THtNode* N = B->E ? B->E->Parent() : nullptr; N && N != Owner && ++Depth < LineBlockWalkLimit;
             N = N->Parent())
            if (const TElement* A = AsElement(N);
                A && HasBidiSetting(A) && !(NextContent && NextContent->E && NextContent->E->HasAsParent(A)))
                ++Bidi;
        Stay[k] = Bidi > 1;
    }
    // Applied at the end, because a later block may set All after earlier ones were decided.
    // Blocks before Trailing keep false.
    if (All)
        std::fill(Stay.begin() + std::ptrdiff_t(Trailing), Stay.end(), true);
    return Stay;
}

// The marks of one element that travel with its content.
struct TEdgeGroup
{
    const TElement* E = nullptr;
    int Depth = 0;
    std::ptrdiff_t Start = -1, End = -1;  // the marks' indexes, -1 when off the line
    int Lo = -1, Hi = -1;                 // visual ranks of the content
};

int TreeDepth(const TElement* E)
{
    int Depth = 0;
    for (const THtNode* N = E->Parent(); N && Depth < LineBlockWalkLimit; N = N->Parent())
        ++Depth;
    return Depth;
}

// The smallest and largest value over ranges of an array in which -1
// stands for no value (sparse tables: each query is a constant step).
class TRangeExtremes
{
public:
    // FMin[L][i] and FMax[L][i] cover the 2^L values from i on. In the minimum table -1 is
    // replaced by INT_MAX so that it can't win; in the maximum table it loses to any real value
    // anyway.
    explicit TRangeExtremes(const std::vector<int>& Values)
    {
        const size_t N = Values.size();
        FMin.emplace_back(N);
        FMax.emplace_back(Values);
        for (size_t i = 0; i < N; ++i)
            FMin[0][i] = Values[i] < 0 ? INT_MAX : Values[i];
        // Each level joins two neighbouring spans of the one before. Five values give rows of 5, 4
        // and 2 entries, and a span of 8 no longer fits.
        for (size_t Span = 1; 2 * Span <= N; Span *= 2) {
            // These references are valid only until the push_back below, which may move the rows.
            const std::vector<int>&PrevMin = FMin.back(), &PrevMax = FMax.back();
            std::vector<int> Min(N - 2 * Span + 1), Max(N - 2 * Span + 1);
            for (size_t i = 0; i < Min.size(); ++i) {
                Min[i] = std::min(PrevMin[i], PrevMin[i + Span]);
                Max[i] = std::max(PrevMax[i], PrevMax[i + Span]);
            }
            FMin.push_back(std::move(Min));
            FMax.push_back(std::move(Max));
        }
    }
    // Over [From, To); false when no value lies there.
    bool Query(size_t From, size_t To, int& Lo, int& Hi) const
    {
        if (From >= To)
            return false;
        size_t Level = 0;
        // Picks the largest span that fits, so two spans that may overlap cover the range. For [1,
        // 6) that is 4, and the spans start at 1 and 2. To must not go beyond the number of
        // values.
        while (size_t(2) << Level <= To - From)
            ++Level;
        const size_t Span = size_t(1) << Level;
        Lo = std::min(FMin[Level][From], FMin[Level][To - Span]);
        Hi = std::max(FMax[Level][From], FMax[Level][To - Span]);
        // On false, Lo may hold INT_MAX, so callers must not use the results.
        return Hi >= 0;
    }

private:
    std::vector<std::vector<int>> FMin, FMax;
};

// Attached marks leave their reversed places for the visual edges of their
// element's content: left edges before its first block (outer elements
// first), right edges after its last (inner first). The reversed order
// stays when the edges would lose a block.
std::vector<int> PlaceEdges(const std::vector<THtLineBlock*>& Blocks, const std::vector<int>& Order,
                            std::vector<bool> Attached, size_t Trailing, const std::vector<bool>& Staying)
{
    std::vector<TEdgeGroup> Groups;
    std::unordered_map<const TElement*, std::vector<size_t>> Open;  // open groups per element
    // Pairs each end mark with the latest open start mark of the same element. An end mark without
    // one belongs to an element begun on an earlier line and forms a group with Start -1.
    for (size_t i = 0; i < Blocks.size(); ++i) {
        if (!Attached[i])
            continue;
        const TElement* E = Blocks[i]->E;
        std::vector<size_t>& OpenOfE = Open[E];
        if (Blocks[i]->Flags.Has(trfInlineStart)) {
            OpenOfE.push_back(Groups.size());
            Groups.push_back({E, TreeDepth(E), std::ptrdiff_t(i), -1});
        } else if (!OpenOfE.empty()) {
            Groups[OpenOfE.back()].End = std::ptrdiff_t(i);
            OpenOfE.pop_back();
        } else
            Groups.push_back({E, TreeDepth(E), -1, std::ptrdiff_t(i)});
    }
    std::vector<int> Rank(Blocks.size(), -1);
    const auto Bounds = [&](const TEdgeGroup& G) {
        // The content lies between the marks in logical order; a missing mark lets the range reach
        // to that end of the line.
        return std::make_pair(G.Start < 0 ? size_t(0) : size_t(G.Start) + 1, G.End < 0 ? Blocks.size() : size_t(G.End));
    };
    // Ranks of the content, then the range of every group: staying
    // trailing blocks count only when nothing else is found.
    const auto RankAndRange = [&] {
        int R = 0;
        // Attached marks get no rank, so ranks number the content from left to right. If Order is
        // 2 1 0 and block 0 is an attached mark, block 2 has rank 0 and block 1 rank 1.
        for (int i : Order)
            Rank[size_t(i)] = Attached[size_t(i)] ? -1 : R++;
        std::vector<int> Moving(Rank);
        for (size_t k = 0; k < Blocks.size(); ++k)
            if (Staying[k])
                Moving[k] = -1;
        const TRangeExtremes All(Rank), Free(Moving);
        for (TEdgeGroup& G : Groups) {
            const auto [From, To] = Bounds(G);
            if (!Free.Query(From, To, G.Lo, G.Hi) && !All.Query(From, To, G.Lo, G.Hi))
                G.Lo = G.Hi = -1;
        }
    };
    RankAndRange();
    // Marks of content-less groups keep their places.
    bool Dropped = false;
    for (const TEdgeGroup& G : Groups)
        if (G.Lo < 0)
            for (std::ptrdiff_t k : {G.Start, G.End})
                if (k >= 0) {
                    // The mark counts as ordinary content from here on, with a place of its own in
                    // the order.
                    Attached[size_t(k)] = false;
                    Dropped = true;
                }
    // The dropped marks now take ranks themselves and shift those after them, so ranks and group
    // ranges must be worked out again.
    if (Dropped)
        RankAndRange();

    // Content at the line end that shows (a decorated or plain element
    // ending in a no-break space) widens the groups enclosing it.
    std::vector<int> Before(Blocks.size() + 1, 0);  // content blocks before the trailing part
    // Running totals, so that Before[To] - Before[From] is the number of content blocks a range
    // has ahead of the trailing part.
    for (size_t k = 0; k < Blocks.size(); ++k)
        Before[k + 1] = Before[k] + (k < Trailing && Rank[k] >= 0 ? 1 : 0);
    std::unordered_map<const TElement*, std::vector<size_t>> GroupsOf;
    for (size_t g = 0; g < Groups.size(); ++g)
        if (Groups[g].Lo >= 0)
            GroupsOf[Groups[g].E].push_back(g);
    for (const TEdgeGroup& G : Groups) {
        const auto [From, To] = Bounds(G);
        // Goes on only with groups whose content lies entirely in the trailing part.
        if (G.Lo < 0 || (From < To && Before[To] != Before[From]))
            continue;
        std::ptrdiff_t Last = std::ptrdiff_t(To) - 1;
        while (Last >= std::ptrdiff_t(From) && Rank[size_t(Last)] < 0)
            --Last;
        const bool EndsInNoBreakSpace =
            G.E->Display() == dsInline && Last >= std::ptrdiff_t(From) && IsNoBreakSpaceBlock(Blocks[size_t(Last)]);
        if (!(IsDecorated(G.E) || EndsInNoBreakSpace) || !IsPlainMarkup(G.E))
            continue;
        int Depth = 0;
        for (const THtNode* N = G.E->Parent(); N && ++Depth < LineBlockWalkLimit; N = N->Parent()) {
            // Only ancestors that have a group with content on this line are widened; the others
            // are passed over.
            const auto It = GroupsOf.find(AsElement(N));
            if (It == GroupsOf.end())
                continue;
            for (size_t h : It->second) {
                TEdgeGroup& H = Groups[h];
                // An element that goes on past this line and repeats its decorations there keeps
                // its range.
                if (H.End < 0 && ClonesDecorations(H.E))
                    continue;
                // A group over ranks 0 to 2 that encloses one at rank 4 now reaches from 0 to 4,
                // so its right edge goes behind that block.
                H.Lo = std::min(H.Lo, G.Lo);
                H.Hi = std::max(H.Hi, G.Hi);
            }
        }
    }

    // Content[R] is the block of rank R. That holds because Order and Attached are the same as in
    // the last RankAndRange, and the group ranges index the lists below by it.
    std::vector<int> Content;
    for (int i : Order)
        if (!Attached[size_t(i)])
            Content.push_back(i);
    // Edges per content rank: (depth, mark).
    std::vector<std::vector<std::pair<int, std::ptrdiff_t>>> Lefts(Content.size()), Rights(Content.size());
    for (const TEdgeGroup& G : Groups) {
        if (G.Lo < 0)
            continue;
        // In an rtl element the start mark belongs on the right. The marks trade places only when
        // margin plus border match on both sides.
        const bool Swap = IsRtlElement(G.E) && IsSymmetric(G.E);
        const std::ptrdiff_t LeftMark = Swap ? G.End : G.Start, RightMark = Swap ? G.Start : G.End;
        if (LeftMark >= 0)
            Lefts[size_t(G.Lo)].emplace_back(G.Depth, LeftMark);
        if (RightMark >= 0)
            Rights[size_t(G.Hi)].emplace_back(G.Depth, RightMark);
    }
    std::vector<int> Final;
    Final.reserve(Blocks.size());
    for (size_t R = 0; R < Content.size(); ++R) {
        // Outer elements have the smaller depth, so on the left they come first and on the right
        // last: a span round a b gives span, b, text, b, span.
        std::stable_sort(Lefts[R].begin(), Lefts[R].end(), [](auto& A, auto& B) { return A.first < B.first; });
        std::stable_sort(Rights[R].begin(), Rights[R].end(), [](auto& A, auto& B) { return A.first > B.first; });
        for (const auto& L : Lefts[R])
            Final.push_back(int(L.second));
        Final.push_back(Content[R]);
        for (const auto& L : Rights[R])
            Final.push_back(int(L.second));
    }
    // Equal size and every index seen together mean that each block occurs exactly once. Otherwise
    // the reversed order is used, so that no block is lost or placed twice.
    std::vector<bool> Seen(Blocks.size());
    for (int i : Final)
        Seen[size_t(i)] = true;
    const bool Complete =
        Final.size() == Blocks.size() && std::all_of(Seen.begin(), Seen.end(), [](bool b) { return b; });
    return Complete ? Final : Order;
}

}  // namespace

// Returns true only when it has written new positions; on every false the blocks are as they were.
// LineRTL must agree with the owner's direction.
bool ReorderBidiScopes(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox, float Avail, bool LineRTL)
{
    if (LineRTL != OwnerIsRTL(Owner))
        return false;
    const THtTextRunBidi Paragraph = LineRTL ? bdRTL : bdLTR;
    std::vector<THtLineBlock*> Blocks;
    std::vector<const TElement*> Scopes;  // the opposite-dir element of each block
    bool AnyScope = false;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        // Blocks out of flow take no part and keep their position.
        if (!B->InFlow())
            continue;
        if (B->Flags.Has(trfTab) || IsBlockBox(B))
            return false;
        Blocks.push_back(B);
        Scopes.push_back(OppositeDirElement(B, Paragraph, Owner));
        AnyScope = AnyScope || Scopes.back();
    }
    if (Blocks.size() < 2 || !AnyScope)
        return false;

    size_t Trailing = Blocks.size();  // first block of the trailing part
    while (Trailing > 0 && IsTrailingBlock(Blocks[Trailing - 1]))
        --Trailing;
    for (size_t i = 0; i < Trailing; ++i)
        if (Blocks[i]->LogicalWidth < 0)
            return false;

    // On an ltr line, ltr and neutral content outside a scope gets level 0, rtl content 1, and ltr
    // content inside an rtl element 2. Other content of such an element, neutral text included,
    // stays at 1.
    const int Base = LineRTL ? 1 : 0;
    std::vector<int> Levels(Blocks.size(), Base);
    bool Nested = false;
    for (size_t i = 0; i < Trailing; ++i) {
        const THtTextRunBidi C = Blocks[i]->Bidi;
        const bool Weak = C == bdNeutral || C == bdWeakLRT;
        if (!Scopes[i])
            Levels[i] = Weak || C == Paragraph ? Base : Base + 1;
        else if (C == Paragraph) {
            Levels[i] = Base + 2;
            Nested = true;
        } else
            Levels[i] = Base + 1;
    }
    // Without a block of the third level there is no paragraph-direction run inside an opposite
    // scope, and the line keeps its order.
    if (!Nested)
        return false;

    // Marks inside opposite-dir elements go with the content they bound
    // (attached) or, failing that, take the level of what follows.
    const auto NonMark = [&](size_t From, int Step) -> std::ptrdiff_t {
        for (std::ptrdiff_t k = std::ptrdiff_t(From) + Step; k >= 0 && k < std::ptrdiff_t(Blocks.size()); k += Step)
            if (!IsInlineMark(Blocks[size_t(k)]))
                return k;
        return -1;
    };
    const auto Inside = [&](std::ptrdiff_t k, const TElement* E) {
        return k >= 0 && Blocks[size_t(k)]->E && Blocks[size_t(k)]->E->HasAsParent(E);
    };
    std::vector<bool> Attached(Blocks.size());
    for (size_t i = 0; i < Blocks.size(); ++i) {
        if (!IsInlineMark(Blocks[i]) || !Scopes[i])
            continue;
        // A start mark looks forward for its content and an end mark looks back. If the block
        // found isn't inside the element, the next content after the mark decides.
        const std::ptrdiff_t Own = NonMark(i, Blocks[i]->Flags.Has(trfInlineEnd) ? -1 : 1);
        const std::ptrdiff_t Next = Inside(Own, Blocks[i]->E) ? Own : NonMark(i, 1);
        // Inside is tested again because for a start mark the fallback finds the same block as
        // Own, which alone would make the two equal.
        Attached[i] = Next == Own && Inside(Own, Blocks[i]->E);
        // This also runs for marks in the trailing part, which had the base level until now. A
        // mark with no content after it keeps its level.
        if (Next >= 0)
            Levels[i] = Levels[size_t(Next)];
    }

    const std::vector<int> Order = PlaceEdges(Blocks, VisualOrder(Levels), Attached, Trailing,
                                              StayingTrailing(Blocks, Trailing, Owner, LastBox, Avail));
    std::vector<float> NewLeft(Blocks.size());
    if (!LineRTL) {
        // The blocks are set edge to edge from the smallest Left. Widths 10, 20, 30 in the order 0
        // 2 1 from X = 5 put block 0 at 5, block 2 at 15 and block 1 at 45.
        float X = Blocks.front()->Left;
        for (const THtLineBlock* B : Blocks)
            X = std::min(X, B->Left);
        for (int i : Order) {
            NewLeft[size_t(i)] = X;
            X += Blocks[size_t(i)]->LogicalWidth;
        }
    } else {
        float X = Blocks.front()->Left;
        for (const THtLineBlock* B : Blocks)
            X = std::max(X, B->Left);
        for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
            NewLeft[size_t(*It)] = X;
            X -= Blocks[size_t(*It)]->LogicalWidth;
        }
    }
    bool Moved = false;
    // A shift of up to 0.01 counts as rounding. If nothing moves further than that, NestLvl isn't
    // written either.
    for (size_t i = 0; i < Blocks.size(); ++i)
        Moved = Moved || std::fabs(NewLeft[i] - Blocks[i]->Left) > 0.01f;
    if (!Moved)
        return false;
    for (size_t i = 0; i < Blocks.size(); ++i) {
        Blocks[i]->Left = NewLeft[i];
        // Levels lie between 0 and 3 here, so NestLvl becomes 1 to 4.
        Blocks[i]->NestLvl = quint8(std::clamp(Levels[i] + 1, 0, 127));
    }
    return true;
}

namespace {

bool IsDigitChar(QChar Ch)
{
    const char16_t C = Ch.unicode();
    // ASCII digits, then superscripts, subscripts, digits with a full stop and fullwidth digits,
    // which the Unicode bidi algorithm treats as European numbers.
    return (C >= u'0' && C <= u'9') || C == 0x00B2 || C == 0x00B3 || C == 0x00B9 || C == 0x2070
           || (C >= 0x2074 && C <= 0x2079) || (C >= 0x2080 && C <= 0x2089) || (C >= 0x2488 && C <= 0x249B)
           || (C >= 0xFF10 && C <= 0xFF19);
}

bool IsJoinerOrInvisible(QChar Ch)
{
    return IsInvisibleChar(Ch) || Ch.unicode() == 0x200C || Ch.unicode() == 0x200D;
}

// Text made only of invisible characters and joiners.
bool IsInvisibleOnly(const THtLineBlock* B)
{
    if (!B->IsText())
        return false;
    const QString S = B->Text();
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), IsJoinerOrInvisible);
}

bool IsSpaceBlock(const THtLineBlock* B)
{
    return B->Flags.Has(trfSpace) || B->Flags.Has(trfBlank);
}

// What a line shows: no spaces, breaks or invisible-only text.
bool IsVisibleBlock(const THtLineBlock* B)
{
    return !IsBlankBlock(B) && !IsInlineMark(B) && !IsSpaceBlock(B) && !B->IsLineBreak() && !IsInvisibleOnly(B);
}

// The neighbour of B in Step direction, past hidden, out-of-flow and mark
// blocks (also beyond the line).
THtLineBlock* EdgeNeighbour(THtLineBlock* B, bool Forward)
{
    // Moves at least one block, so B itself is never returned. The result is null at the end of
    // the chain.
    int Steps = 0;
    do
        B = Forward ? B->NextBlock() : B->PreviousBlock();
    while (B && (B->Flags.Has(trfHidden) || !B->InFlow() || IsInlineMark(B)) && ++Steps < LineBlockWalkLimit);
    return B;
}

bool DeclaresNormalBidi(const TElement* E)
{
    const TBaseElementStyle* S = E->BaseStyle();
    // The property must have been set: an element whose unicode-bidi is normal just by default
    // doesn't count.
    return S && S->PropertySet[cspUnicodeBidi] && S->UnicodeBidi() == ubNormal;
}

// The scope (or an rtl dir element inside it) may open an isolate.
bool ScopeMayIsolate(const THtLineBlock* B, const TElement* Scope)
{
    // A scope that declares unicode-bidi: normal opens no isolate itself, but an element with
    // dir="rtl" between it and the block still may, unless it declares the same.
    if (!DeclaresNormalBidi(Scope))
        return true;
    int Depth = 0;
    for (const THtNode* N = B->E ? B->E->Parent() : nullptr; N && N != Scope && ++Depth < LineBlockWalkLimit;
         N = N->Parent())
        if (const TElement* A = AsElement(N);
            A && A->GetAttribute(u"dir").trimmed().toLower() == u"rtl" && !DeclaresNormalBidi(A))
            return true;
    return false;
}

bool IsNeutralText(THtLineBlock* B)
{
    return B->Bidi == bdNeutral && !IsPlainBidiObject(B);
}

bool IsNeutralOrObject(THtLineBlock* B)
{
    return B->Bidi == bdNeutral || IsPlainBidiObject(B);
}

}  // namespace

// Divides the line into runs of blocks with the same opposite-direction scope and tests each. A
// return of false inside the loop rules out the whole line, so a run that sets Answer doesn't end
// the search.
bool LtrLineHasRtlScope(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox)
{
    // Blocks before the first scope only separate scopes: the lists start
    // there, so that a line without one allocates nothing.
    std::vector<THtLineBlock*> Line;
    std::vector<const TElement*> Scopes;
    int Steps = 0;
    const THtLineBlock* Previous = nullptr;
    const TElement* BlockScope = nullptr;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        if (B->Flags.Has(trfTab) || IsBlockBox(B))
            return false;
        // The words of one element share its scope.
        if (!Previous || B->E != Previous->E || IsInlineMark(B) || IsInlineMark(Previous))
            BlockScope = OppositeDirElement(B, bdLTR, Owner);
        Previous = B;
        if (!BlockScope && Line.empty())
            continue;
        Line.push_back(B);
        Scopes.push_back(BlockScope);
    }
    bool Answer = false;
    for (size_t i = 0; i < Line.size();) {
        const TElement* Scope = Scopes[i];
        // A run ends where the scope changes, so one element whose content is interrupted by other
        // content gives several runs.
        size_t End = i + 1;
        while (End < Line.size() && Scopes[End] == Scope)
            ++End;
        if (!Scope) {
            i = End;
            continue;
        }
        // Conditions the line can't meet: the scope must really be rtl by its calculated
        // direction, not just differ from the line.
        if (!Scope->BaseStyle() || Scope->BaseStyle()->CalculatedDirection != cdRTL)
            return false;
        bool SeenLtr = false, AfterNumber = false;
        THtLineBlock *FirstVisible = nullptr, *LastVisible = nullptr;
        for (size_t k = i; k < End; ++k) {
            THtLineBlock* B = Line[k];
            if (IsVisibleBlock(B)) {
                FirstVisible = FirstVisible ? FirstVisible : B;
                LastVisible = B;
            }
            // Skipped blocks leave AfterNumber as it is, so a mark or blank between a number and
            // the sign after it doesn't separate them.
            if (IsBlankBlock(B) || IsInlineMark(B))
                continue;
            const QString Text = B->IsText() ? B->Text() : QString();
            // An object with a scope of its own, or neutral text that holds digits, makes the
            // whole line unsuitable.
            if (ObjectBidiScope(B) || (B->Bidi == bdNeutral && std::any_of(Text.begin(), Text.end(), IsDigitChar)))
                return false;
            if (IsInvisibleOnly(B))
                continue;
            // Catches a sign such as "%" that starts the block after a number.
            if ((B->Bidi == bdNeutral || B->Bidi == bdRTL) && AfterNumber && !Text.isEmpty()
                && IsEuropeanTerminator(Text[0]))
                return false;
            AfterNumber = B->Bidi == bdWeakLRT;
            // A number must have ltr text before it in the same run: "abc" then "12" passes, while
            // "12" first ends the search with false.
            if (AfterNumber && !SeenLtr)
                return false;
            SeenLtr = SeenLtr || B->Bidi == bdLTR;
        }
        if (FirstVisible) {
            // The neighbour may lie on the line before. If it is in the same scope, the scope
            // began earlier and this run's start isn't a real edge.
            THtLineBlock* Before = EdgeNeighbour(Line[i], false);
            const bool Began = Before && OppositeDirElement(Before, bdLTR, Owner) == Scope;
            // Neutral text at a real edge of a scope that may isolate is what makes the answer
            // true; the end of the run is tested the same way below.
            if (!Began && IsNeutralText(FirstVisible) && ScopeMayIsolate(FirstVisible, Scope))
                Answer = true;
            // Where a scope merely carries over from elsewhere, neutral content at the cut rules
            // the line out.
            if (Began && IsNeutralOrObject(FirstVisible))
                return false;
            THtLineBlock* After = EdgeNeighbour(Line[End - 1], true);
            const bool Continues = After && OppositeDirElement(After, bdLTR, Owner) == Scope;
            if (Continues && IsNeutralOrObject(LastVisible))
                return false;
            if (!Continues && IsNeutralText(LastVisible) && ScopeMayIsolate(LastVisible, Scope))
                Answer = true;
        }
        i = End;
    }
    return Answer;
}

namespace {

// An inline element whose two marks carry its side decorations.
bool HasEdgePair(const TElement* E)
{
    // The first two entries of LineBlocks must be the start and end marks, so both have to exist
    // before they are read.
    if (!E || E->Display() != dsInline || E->Flags.Has(efVertical) || !E->Visible() || !E->LineBlocks
        || E->LineBlocks->Count() < 2)
        return false;
    return E->LineBlocks->GetBlock(0)->Flags.Has(trfInlineStart) && E->LineBlocks->GetBlock(1)->Flags.Has(trfInlineEnd)
           && SideWidth(E, true) + SideWidth(E, false) > 0;
}

bool Near(float A, float B)
{
    return std::fabs(A - B) <= 0.01f;
}

// A content block of the line: it takes a visual gap.
bool TakesGap(const THtLineBlock* B)
{
    return !IsInlineMark(B) && B->InFlow() && !B->Flags.Has(trfHidden);
}

// One element's marks on a line and where its decorations go.
struct THtPadPair
{
    THtLineBlock* SB = nullptr;  // start mark on the line
    THtLineBlock* EB = nullptr;  // end mark on the line
    float SL = 0, SR = 0;        // side widths to place
    int LGap = 0, RGap = 0;      // visual extremes of the content
    int SGap = 0, EGap = 0;      // gaps at the marks
};

}  // namespace

// Decides which mark of an inline element carries its left side and which its right, by where the
// content stands visually. It changes LogicalWidth of marks only, and needs their Bidi classes to
// be final.
void RedistributeEdgeWidths(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool LineRTL)
{
    std::vector<THtLineBlock*> Line;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps))
        Line.push_back(B);
    // The two-level order: runs of the class opposite to the line reversed.
    std::vector<int> Levels(Line.size());
    const THtTextRunBidi Opp = LineRTL ? bdLTR : bdRTL;
    for (size_t i = 0; i < Line.size(); ++i)
        Levels[i] = (LineRTL ? 1 : 0) + (Line[i]->Bidi == Opp ? 1 : 0);
    const std::vector<int> Order = VisualOrder(Levels);
    std::vector<int> Gap(Line.size());  // content blocks visually before each block
    int Passed = 0;
    for (int i : Order) {
        // Gap g lies just before content block g in visual order. Content, mark, content on an ltr
        // line have gaps 0, 1 and 1.
        Gap[size_t(i)] = Passed;
        Passed += TakesGap(Line[size_t(i)]) ? 1 : 0;
    }

    std::vector<int> GapOfContent(Line.size(), -1);
    for (size_t i = 0; i < Line.size(); ++i)
        if (TakesGap(Line[i]))
            GapOfContent[i] = Gap[i];
    // Marks and hidden or out-of-flow blocks hold -1 here, so a query sees only content.
    const TRangeExtremes ContentGaps(GapOfContent);
    std::unordered_map<const THtLineBlock*, size_t> IndexOfBlock;
    for (size_t i = 0; i < Line.size(); ++i)
        IndexOfBlock.emplace(Line[i], i);
    std::vector<THtPadPair> Pairs;
    std::vector<const TElement*> Owners;
    // Holds indexes, not pointers, because Pairs may move its elements as it grows.
    std::unordered_map<const TElement*, size_t> PairOf;
    for (size_t i = 0; i < Line.size(); ++i) {
        THtLineBlock* B = Line[i];
        if (!IsInlineMark(B) || !HasEdgePair(B->E))
            continue;
        const TElement* E = B->E;
        const bool IsStart = B->Flags.Has(trfInlineStart);
        auto It = PairOf.find(E);
        if (It == PairOf.end()) {
            // The end mark is passed over when the start mark is also on this line but hasn't come
            // yet; the pair is then made at the start mark and has no end mark.
            if (!IsStart && IndexOfBlock.count(E->LineBlocks->GetBlock(0)))
                continue;  // the end mark comes before its start mark here
            It = PairOf.emplace(E, Pairs.size()).first;
            Owners.push_back(E);
            Pairs.emplace_back();
        }
        THtPadPair& P = Pairs[It->second];
        (IsStart ? P.SB : P.EB) = B;
    }

    for (size_t n = 0; n < Pairs.size(); ++n) {
        THtPadPair& P = Pairs[n];
        const TElement* E = Owners[n];
        const bool Rtl = E->BaseStyle() && E->BaseStyle()->CalculatedDirection == cdRTL;
        const float Left = SideWidth(E, true), Right = SideWidth(E, false);
        const float OwnStart = E->InlineMarkWidth(false), OwnEnd = E->InlineMarkWidth(true);
        // The start side is the right one in an rtl element.
        const float StartSide = Rtl ? Right : Left, EndSide = Rtl ? Left : Right;
        // Widths are shared out only if the marks' own widths add up to both sides and no margin
        // is negative.
        bool Applies = Near(OwnStart + OwnEnd, Left + Right) && E->MarginLeft >= 0 && E->MarginRight >= 0;
        // With a single mark on the line, that mark's own width must also equal the side it stands
        // for.
        if (P.SB && !P.EB)
            Applies = Applies && Near(OwnStart, StartSide);
        if (P.EB && !P.SB)
            Applies = Applies && Near(OwnEnd, EndSide);
        // The content: from the start mark (or the line start) to the end
        // mark (or the line end).
        const auto IndexOf = [&](const THtLineBlock* B, size_t Default) { return B ? IndexOfBlock[B] : Default; };
        // The range starts after the start mark, or at the line start when the element began on an
        // earlier line.
        const size_t From = P.SB ? IndexOf(P.SB, 0) + 1 : 0;
        const size_t To = IndexOf(P.EB, Line.size());
        const bool Content = ContentGaps.Query(From, To, P.LGap, P.RGap);
        // Turns the last content block into the gap behind it: content at 2 and 3 gives LGap 2 and
        // RGap 4.
        ++P.RGap;
        // The marks get back their own widths, undoing any earlier sharing, and the cleared pair
        // is skipped by the loop below.
        if (!Applies || !Content) {
            if (P.SB)
                P.SB->LogicalWidth = OwnStart;
            if (P.EB)
                P.EB->LogicalWidth = OwnEnd;
            P = {};
            continue;
        }
        P.SGap = P.SB ? Gap[IndexOf(P.SB, 0)] : 0;
        P.EGap = P.EB ? Gap[IndexOf(P.EB, 0)] : 0;
        // Without one mark only the other's side is placed here.
        P.SL = P.SB && P.EB ? Left : (P.SB ? (Rtl ? 0 : Left) : (Rtl ? Left : 0));
        // A lone start mark of an ltr element places Left and nothing on the right; in an rtl
        // element it places Right and nothing on the left. A lone end mark does the opposite.
        P.SR = P.SB && P.EB ? Right : (P.SB ? (Rtl ? Right : 0) : (Rtl ? 0 : Right));
        // The widths are added below, so both marks must start from zero.
        for (THtLineBlock* Mark : {P.SB, P.EB})
            if (Mark)
                Mark->LogicalWidth = 0;
    }
    // Each side goes to the mark at its visual extreme.
    for (THtPadPair& P : Pairs) {
        if (!P.SB && !P.EB)
            continue;
        const auto Nearest = [&](int Gap) {
            if (!P.SB || !P.EB)
                return P.SB ? P.SB : P.EB;
            // On a tie the start mark is taken. With marks at gaps 1 and 3 and content from 1 to
            // 3, the start mark gets the left side and the end mark the right.
            return std::abs(P.SGap - Gap) <= std::abs(P.EGap - Gap) ? P.SB : P.EB;
        };
        THtLineBlock* LeftMark = Nearest(P.LGap);
        THtLineBlock* RightMark = Nearest(P.RGap);
        // When both extremes are nearest to the same mark, the right side goes to the other one,
        // so neither mark ends up with both.
        if (LeftMark == RightMark && P.SB && P.EB)
            RightMark = LeftMark == P.SB ? P.EB : P.SB;
        // Added rather than assigned, because a lone mark is LeftMark and RightMark at once and
        // the second assignment would wipe out the first.
        LeftMark->LogicalWidth += P.SL;
        RightMark->LogicalWidth += P.SR;
    }
}
