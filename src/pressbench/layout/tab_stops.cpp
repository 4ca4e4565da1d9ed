/*
 * Finds where tabs end on a line of text blocks, and handles runs of tabs that are split across
 * lines. A tab goes to the first declared stop past the pen, else to an interval stop; with
 * preserved white space, its default width comes from the font. For decimal, center and right
 * stops, the blocks that follow the tab are measured and the pen lands that much short of the
 * stop. TabJump moves through a run one tab at a time and passes its state to CustomTabStop in
 * flow fields, so the two must be read together.
 */
#include "pressbench/layout/tab_stops.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/css/measure.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Tabs without stops advance to the next multiple of eight spaces.
constexpr float DefaultTabSpaces = 8;

bool IsDigit(QChar Ch)
{
    return Ch >= u'0' && Ch <= u'9';
}

bool IsSpaceOrNbsp(QChar Ch)
{
    return Ch == u' ' || Ch == QChar(0x00A0);
}

bool IsInlineMark(const THtLineBlock* B)
{
    return B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
}

bool IsTab(const THtLineBlock* B)
{
    return B->Flags.Has(trfTab);
}

// A text block that is not a tab and holds only spaces and no-break spaces.
bool IsBlankText(const THtLineBlock* B)
{
    if (!B->IsText() || IsTab(B))
        return false;
    const QString S = B->Text();
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), IsSpaceOrNbsp);
}

// The next block of the chain up to and including LastBox; nil after it.
const THtLineBlock* Following(const THtLineBlock* B, const THtLineBlock* LastBox, int& Steps)
{
    // Steps is shared by the whole walk and must start at 0. Past LineBlockWalkLimit the walk ends
    // as if LastBox had been met, so even a chain linked back on itself terminates.
    if (B == LastBox || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return B->NextBlock();
}

// Width of the first N display characters of a text block.
float PrefixWidth(const THtLineBlock* B, qsizetype N)
{
    // Blocks of other elements have no characters to measure and count as 0 wide.
    const auto* T = dynamic_cast<const TTextElement*>(B->E);
    if (!T || N <= 0)
        return 0;
    return T->TextWidth(T->Text(), B->Start, qint32(N));
}

// Gives a length, not a trimmed copy, so callers can pass it straight to PrefixWidth; a text of
// blanks only gives 0.
qsizetype WithoutTrailingSpaces(QStringView S)
{
    qsizetype End = S.size();
    while (End > 0 && IsSpaceOrNbsp(S[End - 1]))
        --End;
    return End;
}

// The width of the blocks from First to Last up to the decimal anchor of
// their joined text (objects stand for one character); a tab or a line
// break ends the text, and so does a block box when StopAtBlockBox.
float JoinedAnchorWidth(const THtLineBlock* First, const THtLineBlock* Last, bool StopAtBlockBox)
{
    struct TDecSeg
    {
        const THtLineBlock* B;
        qsizetype First;  // 0-based here
        qsizetype Len;
    };
    // Joining first lets a number spread over several inline elements be read as one: blocks "1"
    // and "2,5" give "12,5" with the anchor at 2, so the result is the first block's width plus
    // one character of the second.
    std::vector<TDecSeg> Segs;
    QString Joined;
    int Steps = 0;
    for (const THtLineBlock* B = First; B && !IsTab(B) && !B->IsLineBreak(); B = Following(B, Last, Steps)) {
        if (StopAtBlockBox && B->Flags.Has(trfBlock) && B->InFlow())
            break;
        // Skipped blocks add neither characters nor width, so the offsets in Joined match only the
        // segments kept here.
        if (!B->InFlow() || B->Flags.Has(trfHidden) || (!B->IsText() && IsInlineMark(B)))
            continue;
        const QString Piece = B->IsText() ? B->DisplayText() : QString(QChar(0x0001));
        Segs.push_back({B, Joined.size(), Piece.size()});
        Joined += Piece;
    }
    if (Joined.isEmpty())
        return 0;
    const qsizetype At = DecimalAnchor(Joined).Count;
    float W = 0;
    for (const TDecSeg& Seg : Segs) {
        // The segment lies wholly before the anchor, so its laid out width counts. The first one
        // that reaches past the anchor adds just its leading part and ends the sum.
        if (At >= Seg.First + Seg.Len) {
            W += Seg.B->LogicalWidth;
            continue;
        }
        if (Seg.B->IsText())
            W += PrefixWidth(Seg.B, At - Seg.First);
        break;
    }
    return W;
}

}  // namespace

// Count is the number of characters before the anchor, and Separator tells whether a decimal
// separator was found there. A dot anywhere wins. Without one, "12,5" gives 2 and true, "1,234"
// gives 5 and false, and "1,234,56" gives 5 and true, because its second comma is followed by two
// digits.
THtDecimalAnchor DecimalAnchor(QStringView Text)
{
    const qsizetype Dot = Text.indexOf(u'.');
    if (Dot >= 0)
        return {Dot, true};
    qsizetype First = 0;
    while (First < Text.size() && !IsDigit(Text[First]))
        ++First;
    // Text without digits aligns by its end, trailing blanks left out.
    if (First == Text.size())
        return {WithoutTrailingSpaces(Text), false};
    qsizetype RunEnd = First;
    while (RunEnd < Text.size() && (IsDigit(Text[RunEnd]) || Text[RunEnd] == u','))
        ++RunEnd;
    // The bounds keep k - 1 and k + 1 inside the run, so a comma that ends the number, as in "12,
    // ", is not taken as a separator.
    for (qsizetype k = First + 1; k + 1 < RunEnd; ++k) {
        if (Text[k] != u',' || !IsDigit(Text[k - 1]) || !IsDigit(Text[k + 1]))
            continue;
        qsizetype Digits = 0;
        while (k + 1 + Digits < Text.size() && IsDigit(Text[k + 1 + Digits]))
            ++Digits;
        if (Digits != 3)  // three digits mark a thousands separator
            return {k, true};
    }
    return {RunEnd, false};
}

// Unlike DecimalAnchor, the length includes the separator, and the later of the first dot and the
// first comma counts: "1,234.56" gives 6. Text with neither gives 0.
qsizetype DecimalShiftLength(QStringView Text)
{
    const qsizetype Last = std::max(Text.indexOf(u'.'), Text.indexOf(u','));
    return Last < 0 ? 0 : Last + 1;
}

// Returns 0 when there is no usable interval. Outside a jump the result can lie slightly behind X,
// so CustomTabStop takes the larger of the two.
float IntervalTabStop(float X, float IntervalPx, qint32 ZoomedInterval, bool InJump)
{
    if (ZoomedInterval <= 1 || IntervalPx <= 0)
        return 0;
    // In a jump a pen on a stop moves on: with an interval of 48, X = 48 gives 96, and the 0.01
    // makes 47.995 do the same.
    if (InJump)
        return (std::floor((X + 0.01f) / IntervalPx) + 1) * IntervalPx;
    // Here a pen on a stop stays: with an interval of 48, X = 48 gives 48 and X = 49 gives 96.
    return float((std::trunc((X - 1) / float(ZoomedInterval)) + 1) * double(ZoomedInterval));
}

float DefaultTabAdvance(float X, qint32 Count, float Interval, float MinAdvance)
{
    // Written as a negated comparison so that a NaN interval is rejected too.
    if (!(Interval > 0) || !std::isfinite(X))
        return 0;
    // With an interval of 64 and a minimum of 4, X = 60 advances by 4, while X = 62 would advance
    // by only 2 and so gets 66. Each further tab of the block adds a full interval.
    float Advance = Interval - std::fmod(std::max(X, 0.0f), Interval);
    if (Advance < MinAdvance)
        Advance += Interval;
    // Huge fonts or spacing: no infinite widths.
    const float Width = Advance + float(std::max(Count, 1) - 1) * Interval;
    return std::isfinite(Width) ? Width : 0;
}

// A result of -1 means that default tabs don't apply to this block, while 0 is a real width, used
// when there is no font to measure with.
float DefaultTabWidth(const THtLineBlock* B, float X)
{
    const auto* T = dynamic_cast<const TTextElement*>(B->E);
    const TWhiteSpace WS = B->WhiteSpace();
    if (!T || (WS != wsPre && WS != wsPreWrap))
        return -1;
    if (!T->Font || T->Font->Height() == 0)
        return 0;
    const float Space = T->Font->SpaceWidth + T->TextStyle.LetterSpacing + T->TextStyle.WordSpacing;
    return DefaultTabAdvance(X, B->Count, DefaultTabSpaces * Space, Space / 2);
}

THtLineBlock* NextTabBlock(const THtLineBlock* B)
{
    int Steps = 0;
    THtLineBlock* N = B->NextBlock();
    while (N && IsInlineMark(N) && ++Steps < LineBlockWalkLimit)
        N = N->NextBlock();
    return N && IsTab(N) ? N : nullptr;
}

// True when the tab after B carries a skip, or is the second half of a split whose first half is
// directly B.
bool EndsBeforeTabContinuation(const THtLineBlock* B)
{
    const THtLineBlock* N = NextTabBlock(B);
    return N && (N->TabSkip > 0 || (N->TabTwin && N->PreviousBlock() == B));
}

void ClearNextTabSkip(const THtLineBlock* B)
{
    if (THtLineBlock* N = NextTabBlock(B))
        N->TabSkip = 0;
}

// Divides a run of tabs in two and returns the second half, or nil when either half would be empty
// or the split fails. MergeTabTwin undoes it.
THtLineBlock* SplitTabBlock(THtLineBlock* B, qint32 CharPos)
{
    auto* T = dynamic_cast<TTextElement*>(B->E);
    if (!T || CharPos <= 0 || CharPos >= B->Count)
        return nullptr;
    // Read before the split, as the shares below need the width and count of the whole run.
    const float W = B->LogicalWidth;
    const qint32 Count = B->Count;
    THtLineBlock* B2 = T->SplitBlockAtChar(B, CharPos);
    if (!B2 || B2 == B)
        return nullptr;
    B2->Bidi = B->Bidi;
    B2->TabTwin = true;
    B->TabSkip = 0;
    B2->TabSkip = 0;
    // Width is shared by character count: five tabs 100 wide, split at 2, give 60 here and 40 to
    // B. Subtracting for B keeps the sum at W.
    B2->LogicalWidth = float(Count - CharPos) * W / float(Count);
    B->LogicalWidth = W - B2->LogicalWidth;
    return B2;
}

void MergeTabTwin(THtLineBlock* B)
{
    THtLineBlock* Twin = B->NextBlock();
    // Only a twin that continues B's characters without a gap in the same text element may be
    // joined; otherwise the added count would cover the wrong characters.
    if (!Twin || !Twin->TabTwin || Twin->E != B->E || !dynamic_cast<TTextElement*>(B->E) || !IsTab(B) || !IsTab(Twin)
        || B->Start + B->Count != Twin->Start)
        return;
    B->Count += Twin->Count;
    B->LogicalWidth += Twin->LogicalWidth;
    B->TabSkip = 0;
    B->E->LineBlocks->Remove(Twin);  // the owning list frees it; it leaves the chain
}

bool IsTrailingBlanksAfterTab(const THtLineBlock* B)
{
    int Steps = 0;
    const THtLineBlock* S = B;
    // An inline mark is judged by the nearest real block, looked for ahead first and behind only
    // when the chain ends.
    if (IsInlineMark(S)) {
        S = B->NextBlock();
        while (S && IsInlineMark(S) && ++Steps < LineBlockWalkLimit)
            S = S->NextBlock();
        if (!S) {
            S = B->PreviousBlock();
            while (S && IsInlineMark(S) && ++Steps < LineBlockWalkLimit)
                S = S->PreviousBlock();
        }
    }
    if (!S || !IsBlankText(S))
        return false;
    // Anything but marks and blanks up to the end of the chain means the blanks are not trailing.
    for (const THtLineBlock* N = S->NextBlock(); N; N = N->NextBlock())
        if ((!IsInlineMark(N) && !IsBlankText(N)) || ++Steps > LineBlockWalkLimit)
            return false;
    const THtLineBlock* P = S->PreviousBlock();
    while (P && (IsInlineMark(P) || IsBlankText(P)) && ++Steps < LineBlockWalkLimit)
        P = P->PreviousBlock();
    return P && IsTab(P);
}

float DecimalShiftOfBlock(const THtLineBlock* B)
{
    if (!B->IsText())
        return 0;
    return PrefixWidth(B, DecimalShiftLength(B->DisplayText()));
}

bool LineHasTab(const TFlow& Flow, const THtLineBlock* FirstBox, const THtLineBlock* LastBox)
{
    // Checked before the walk: without declared stops or a tab interval the answer is false even
    // if the line holds tabs.
    const TElementStyle* S = Flow.Owner ? Flow.Owner->Style() : nullptr;
    if (!Flow.FTabStops && !(S && S->FindProp(cspTabInterval, false)))
        return false;
    int Steps = 0;
    for (const THtLineBlock* B = FirstBox; B; B = Following(B, LastBox, Steps))
        if (IsTab(B) && B->InFlow())
            return true;
    return false;
}

float TFlow::CustomTabStop(THtLineBlock* LB, THtLineBlock* LastBox, float X)
{
    TElementStyle* S = Owner ? Owner->Style() : nullptr;
    if (!S)
        return X;
    TMeasure Interval;
    S->TabInterval(Interval);
    const float Eps = FInTabJump ? 0.01f : 0;
    bool Word = false;
    bool Listed = false;
    QString Keyword;
    float StopPx = 0;       // CSS px
    qint32 StopZoomed = 0;  // zoomed whole px
    if (FTabStops)
        for (const TCSSToken& Token : FTabStops->Tokens) {
            if (Token.CType == ctIdent) {
                Keyword = Token.Name;
                if (Keyword == u"decimal" && !FInTabJump)
                    FDecimalTabPending = true;
                Word = Word || Keyword.compare(u"word", Qt::CaseInsensitive) == 0;
                continue;
            }
            if (Token.CType != ctDimension && Token.CType != ctNumber)
                continue;
            TMeasure Length;
            Length.Init(S);
            Length.DecodeToken(Token, &FTabStops->Tokens);
            StopPx = Length.GetValue();
            StopZoomed = Length.GetZoomedValue();
            // Stops are tried in list order, and one at the pen is passed over: with stops at 100
            // and 200, X = 100 takes 200. A jump compares in CSS px, other calls in zoomed px.
            if (FInTabJump ? X + Eps < StopPx : X < float(StopZoomed)) {
                Listed = true;
                break;
            }
            // Keywords belong to the length they precede.
            Keyword.clear();
            Word = false;
        }
    // Past the last listed stop the interval applies with plain alignment. Without an interval
    // StopPx is 0 and the pen stays at X.
    if (!Listed) {
        Keyword.clear();
        StopPx = IntervalTabStop(X, Interval.GetValue(), Interval.GetZoomedValue(), FInTabJump);
        StopZoomed = LayoutTrunc(StopPx);
    }
    const bool Decimal = Keyword.compare(u"decimal", Qt::CaseInsensitive) == 0;
    if (FInTabJump)
        FDecimalTabPending = Decimal;
    if (Decimal) {
        float W = (!Word || S->Direction() == cdRTL) ? DecimalTabText(LB, LastBox) : DecimalTabFirstNumber(LB, LastBox);
        // The text after a run belongs to its last tab, so earlier tabs go to the bare stop.
        if (FTabMorePending)
            W = 0;
        return std::max(StopPx - W, X);
    }
    const bool Center = Keyword.compare(u"center", Qt::CaseInsensitive) == 0;
    if (Center || Keyword.compare(u"right", Qt::CaseInsensitive) == 0) {
        float W = 0;
        int Steps = 0;
        for (const THtLineBlock* B = Following(LB, LastBox, Steps); B && !IsTab(B); B = Following(B, LastBox, Steps))
            if (B->InFlow())
                W += B->LogicalWidth;
        if (FTabMorePending)
            W = 0;
        const float Shift = Center ? W / 2 : W;
        if (!FInTabJump)
            return std::max(float(StopZoomed) - Shift, X);
        // With a stop at 200 and text 60 wide, center puts the pen at 170 and the segment end at
        // 230; right gives 140 and 200. If the text doesn't fit before the stop, the pen stays and
        // the segment end keeps the -1 set by TabJump.
        if (X < StopPx - Shift) {
            X = StopPx - Shift;
            FTabSegmentEnd = StopPx - Shift + W;
        }
        return X;
    }
    return std::max(StopPx, X);
}

// Returns the pen after ACount tabs, each starting where the one before ended. FTabSegmentEnd and
// FDecimalTabPending are left as the last tab set them.
float TFlow::TabJump(THtLineBlock* LB, THtLineBlock* LastBox, qint32 ACount, float APen)
{
    FInTabJump = true;
    for (qint32 i = 1; i <= ACount; ++i) {
        FTabMorePending = i < ACount;
        FTabSegmentEnd = -1;
        APen = CustomTabStop(LB, LastBox, APen);
    }
    FInTabJump = false;
    FTabMorePending = false;
    return APen;
}

// Looks for the separator block by block, unlike DecimalTabFirstNumber, which joins the texts. The
// first block that has one ends the sum; without any, the text aligns by its end.
float TFlow::DecimalTabText(THtLineBlock* LB, THtLineBlock* LastBox)
{
    float Sum = 0;
    float TrailingBlanks = 0;
    const THtLineBlock* LastText = nullptr;  // the last non-blank text block
    int Steps = 0;
    for (const THtLineBlock* B = Following(LB, LastBox, Steps); B && !IsTab(B) && !B->IsLineBreak();
         B = Following(B, LastBox, Steps)) {
        if (!B->InFlow())
            continue;
        if (B->IsText()) {
            const THtDecimalAnchor A = DecimalAnchor(B->DisplayText());
            if (A.Separator)
                return Sum + PrefixWidth(B, A.Count);
        }
        Sum += B->LogicalWidth;
        if (IsBlankText(B)) {
            TrailingBlanks += B->LogicalWidth;
            continue;
        }
        // Blanks followed by content are not trailing after all. An object as last content clears
        // LastText, so no spaces are trimmed from text before it.
        TrailingBlanks = 0;
        LastText = B->IsText() ? B : nullptr;
    }
    Sum -= TrailingBlanks;
    if (LastText) {
        const QString S = LastText->DisplayText();
        const qsizetype Kept = WithoutTrailingSpaces(S);
        if (Kept < S.size())
            Sum -= LastText->LogicalWidth - PrefixWidth(LastText, Kept);
    }
    return Sum;
}

float TFlow::DecimalTabFirstNumber(THtLineBlock* LB, THtLineBlock* LastBox)
{
    int Steps = 0;
    return JoinedAnchorWidth(Following(LB, LastBox, Steps), LastBox, false);
}

// How far the cell's content moves right to put its decimal anchor on the stop. Needs both the
// cell and decimal keywords and a positive length; right-to-left text and a negative indent give
// 0.
float TFlow::CellDecimalShift(THtLineBlock* AFirst, THtLineBlock* ALast)
{
    TElementStyle* S = Owner ? Owner->Style() : nullptr;
    if (!FTabStops || TextIndent < 0 || !S || S->Direction() == cdRTL)
        return 0;
    bool Cell = false;
    bool Decimal = false;
    int Lengths = 0;
    float P = 0;
    for (const TCSSToken& Token : FTabStops->Tokens) {
        if (Token.CType == ctIdent) {
            if (Token.Name.compare(u"cell", Qt::CaseInsensitive) == 0)
                Cell = true;
            else if (Token.Name.compare(u"decimal", Qt::CaseInsensitive) == 0)
                Decimal = true;
            else
                break;
        } else if (Token.CType == ctDimension || Token.CType == ctNumber) {
            // Only the first length counts; a second one ends the scan with P unchanged.
            if (++Lengths > 1)
                break;
            TMeasure Length;
            Length.Init(S);
            Length.DecodeToken(Token, &FTabStops->Tokens);
            P = Length.GetValue();
        }
    }
    if (!Cell || !Decimal || P <= 0)
        return 0;
    const float Base = FTabOriginMode ? FTabOrigin : (Owner->Display() == dsTableCell ? 0 : Owner->LeftDelta());
    const float W = JoinedAnchorWidth(AFirst, ALast, true);
    // With P = 100, a base of 10, no indent and 30 of text before the anchor, the shift is 60.
    // Text already past the stop is never pulled back.
    return std::max(P - Base - float(TextIndent) - W, 0.0f);
}
