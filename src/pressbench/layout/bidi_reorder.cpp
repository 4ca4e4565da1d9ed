#include "pressbench/layout/bidi_reorder.h"

#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>
#include <cmath>

namespace {

bool OwnerIsRTL(const TElement* Owner)
{
    return Owner && Owner->BaseStyle() && Owner->BaseStyle()->CalculatedDirection == cdRTL;
}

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
    for (const THtLineBlock* B = Start; B && B != LastBox && ++Steps < EndMarkLookAhead;) {
        B = B->NextBlock();
        if (B && B->E == Start->E && B->Flags.Has(trfInlineEnd))
            return B;
    }
    return nullptr;
}

}  // namespace

void FixLeadingEdgeClasses(THtLineBlock* FirstBox, THtLineBlock* LastBox, const TElement* Owner, bool LineRTL)
{
    const THtTextRunBidi Paragraph = OwnerIsRTL(Owner) ? bdRTL : bdLTR;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        if (!IsInlineMark(B) && !IsBlankBlock(B))
            return;
        const TElement* E = B->E;
        if (!B->Flags.Has(trfInlineStart) || !E || B->Bidi == Paragraph || B->Bidi == bdNeutral || B->Bidi == bdWeakLRT)
            continue;
        const bool StartLeft = !LineRTL;
        const float Start = SideWidth(E, StartLeft);
        const bool Eligible = Start + SideWidth(E, !StartLeft) > 0 && E->Display() == dsInline
                              && !E->Flags.Has(efVertical) && E->LineBlocks && E->LineBlocks->Count() >= 2
                              && OwnerIsRTL(E) == (Paragraph == bdRTL);
        if (!Eligible || OppositeDirElement(B, Paragraph, Owner))
            continue;
        const THtLineBlock* End = EndMarkOnLine(B, LastBox);
        const bool OwnContent = End ? End->Bidi == Paragraph : std::fabs(B->LogicalWidth - Start) <= 0.01f;
        if (!OwnContent)
            continue;
        if (B->IsoWas == B->IsoNow)
            B->IsoWas = B->Bidi;
        B->Bidi = Paragraph;
        B->IsoNow = Paragraph;
    }
}

std::vector<int> VisualOrder(const std::vector<int>& Levels)
{
    std::vector<int> Order(Levels.size());
    for (size_t i = 0; i < Order.size(); ++i)
        Order[i] = int(i);
    if (Levels.empty())
        return Order;
    const int Highest = *std::max_element(Levels.begin(), Levels.end());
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
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
        if (B->Flags.Has(trfTab) || IsBlockBox(B))
            return false;
        Found = Found || (B->InFlow() && B->Bidi == Paragraph && OppositeDirElement(B, Paragraph, Owner));
    }
    return Found;
}

bool ReorderBidiScopes(const TElement* Owner, THtLineBlock* FirstBox, THtLineBlock* LastBox, bool LineRTL)
{
    if (LineRTL != OwnerIsRTL(Owner))
        return false;
    const THtTextRunBidi Paragraph = LineRTL ? bdRTL : bdLTR;
    std::vector<THtLineBlock*> Blocks;
    std::vector<const TElement*> Scopes;  // the opposite-dir element of each block
    bool AnyScope = false;
    int Steps = 0;
    for (THtLineBlock* B = FirstBox; B; B = AfterOnLine(B, LastBox, Steps)) {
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
    if (!Nested)
        return false;

    // Marks inside opposite-dir elements go with the content they bound.
    const auto NonMark = [&](size_t From, int Step) -> std::ptrdiff_t {
        for (std::ptrdiff_t k = std::ptrdiff_t(From) + Step; k >= 0 && k < std::ptrdiff_t(Trailing); k += Step)
            if (!IsInlineMark(Blocks[size_t(k)]))
                return k;
        return -1;
    };
    for (size_t i = 0; i < Trailing; ++i) {
        if (!IsInlineMark(Blocks[i]) || !Scopes[i])
            continue;
        const std::ptrdiff_t Prev = NonMark(i, -1);
        const bool End = Blocks[i]->Flags.Has(trfInlineEnd);
        if (End && Prev >= 0 && Blocks[size_t(Prev)]->E->HasAsParent(Blocks[i]->E)) {
            Levels[i] = Levels[size_t(Prev)];
            continue;
        }
        const std::ptrdiff_t Next = NonMark(i, 1);
        if (Next >= 0)
            Levels[i] = Levels[size_t(Next)];
    }

    const std::vector<int> Order = VisualOrder(Levels);
    std::vector<float> NewLeft(Blocks.size());
    if (!LineRTL) {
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
    for (size_t i = 0; i < Blocks.size(); ++i)
        Moved = Moved || std::fabs(NewLeft[i] - Blocks[i]->Left) > 0.01f;
    if (!Moved)
        return false;
    for (size_t i = 0; i < Blocks.size(); ++i) {
        Blocks[i]->Left = NewLeft[i];
        Blocks[i]->NestLvl = qint8(Levels[i] + 1);
    }
    return true;
}
