// TTextElement: character positions, hit testing, inner and selected text
// and the selection range of a laid-out text element, over its line blocks.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>

namespace {

bool Hidden(const THtLineBlock* B)
{
    return B->Flags.Has(trfHidden);
}

// Contains with the left and top edges inside, the right and bottom
// outside.
bool RectHolds(const TRectF& R, float X, float Y)
{
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Line breaks become spaces.
QString LineBreaksToSpaces(QString S)
{
    // Each break character gives exactly one space, so the length and all later positions stay the
    // same; a CR LF pair becomes two spaces.
    S.replace(u'\r', u' ');
    S.replace(u'\n', u' ');
    return S;
}

bool IsHaraka(QChar C)
{
    return C.unicode() >= 0x064B && C.unicode() <= 0x0653;
}

}  // namespace

// --- block queries

qint32 TTextElement::FirstChar() const
{
    const THtLineBlock* B = FirstRun();
    return LineBlocks && LineBlocks->Count() > 0 ? B->Start : 0;
}

qint32 TTextElement::LastChar() const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return 0;
    // The last block's end is held to the length of the source content, because blocks are cut
    // from the transformed text, whose length can differ, as when upper-casing turns ß into SS.
    return std::min(LineBlocks->GetBlock(LineBlocks->Count() - 1)->LastChar(), qint32(Content().size()));
}

qint32 TTextElement::FirstVisibleChar() const
{
    for (int i = 0; LineBlocks && i < LineBlocks->Count(); ++i)
        if (!Hidden(LineBlocks->GetBlock(i)))
            return LineBlocks->GetBlock(i)->Start;
    return 0;
}

qint32 TTextElement::LastVisibleChar() const
{
    const THtLineBlock* B = LastVisibleRun();
    return B ? B->LastChar() : 0;
}

THtLineBlock* TTextElement::FirstRun() const
{
    return TElement::FirstRun();
}

THtLineBlock* TTextElement::LastRun() const
{
    return LineBlocks && LineBlocks->Count() > 0 ? LineBlocks->GetBlock(LineBlocks->Count() - 1) : nullptr;
}

THtLineBlock* TTextElement::LastVisibleRun() const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return nullptr;
    int i = LineBlocks->Count() - 1;
    // The search stops at index 0 without testing that block, so an element whose blocks are all
    // hidden still returns its first one. LastVisibleChar then reports that block's end, while
    // FirstVisibleChar gives 0.
    while (i > 0 && Hidden(LineBlocks->GetBlock(i)))
        --i;
    return LineBlocks->GetBlock(i);
}

qint32 TTextElement::VisibleLength() const
{
    qint32 Sum = 0;
    for (int i = 0; LineBlocks && i < LineBlocks->Count(); ++i)
        if (!Hidden(LineBlocks->GetBlock(i)))
            Sum += LineBlocks->GetBlock(i)->Count;
    return Sum;
}

float TTextElement::SumTextWidth() const
{
    float Sum = 0;
    for (int i = 0; LineBlocks && i < LineBlocks->Count(); ++i)
        Sum += LineBlocks->GetBlock(i)->LogicalWidth;
    return Sum;
}

THtLineBlock* TTextElement::CharBlock(qint32 ACharIndex) const
{
    const int I = CharBlockIndex(ACharIndex);
    return LineBlocks && LineBlocks->Count() > 0 ? LineBlocks->GetBlock(I) : nullptr;
}

// Finds the last block that starts at or before the position, which relies on ascending Start
// values. A position in a gap belongs to the block before it, and one past the end to the last
// block.
qint32 TTextElement::CharBlockIndex(qint32 ACharIndex) const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return 0;
    int I = 0;
    while (I + 1 < LineBlocks->Count() && LineBlocks->GetBlock(I + 1)->Start <= ACharIndex)
        ++I;
    return I;
}

// Adds up the visible lengths of the blocks before the one that holds the position. Hidden blocks
// add nothing, yet a position inside one still resolves to an offset from the running total.
qint32 TTextElement::AbsoluteCharPosition(qint32 ACharIndex) const
{
    qint32 Position = AbsoluteLinePosition();
    for (int i = 0; LineBlocks && i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (ACharIndex >= B->Start && ACharIndex <= B->LastChar())
            return Position + ACharIndex - B->Start;
        Position += Hidden(B) ? 0 : B->VisibleLength();
    }
    return Position;
}

int TTextElement::AbsolutePositionDelta() const
{
    // A line break counts as two positions, matching the CR LF that InnerTextOwnPart writes for
    // br.
    return IsLineBreak() ? 2 : VisibleLength();
}

// Maps a text position to its 1-based rank among the visible characters. With visible blocks at 1
// to 3 and 6 to 8 and a hidden one at 4 to 5, position 7 gives 3 + 7 - 6 + 1 = 5. Past the last
// visible block the result is one more than the visible count.
qint32 TTextElement::VisibleCharIndex(qint32 ACharIndex) const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return 0;
    qint32 Before = 0;
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (Hidden(B))
            continue;
        if (B->LastChar() >= ACharIndex)
            return std::max(0, Before + ACharIndex - B->Start + 1);
        Before += B->Count;
    }
    return Before + 1;
}

// Reverse of VisibleCharIndex. With the blocks of the example there, rank 5 leaves 2 after the
// first block, which gives 6 + 2 - 1 = 7. A rank beyond the visible characters gives the position
// after the whole text.
qint32 TTextElement::CharIndex(qint32 AVisibleIndex) const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return 0;
    qint32 Left = AVisibleIndex;
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (Hidden(B))
            continue;
        if (Left <= B->Count)
            return B->Start + Left - 1;
        Left -= B->Count;
    }
    return qint32(Text().size()) + 1;
}

// Differs from CharIndex in two cases: a visible block of Count 0 cannot take the position, and a
// position past the end lands after the last visible character instead of after the whole text.
qint32 TTextElement::CharIndexOfVisiblePos(qint32 Pos) const
{
    if (!LineBlocks || LineBlocks->Count() == 0)
        return 0;
    qint32 Left = Pos;
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        const qint32 Length = Hidden(B) ? 0 : B->Count;
        if (Left <= Length && Length > 0)
            return B->Start + Left - 1;
        Left -= Length;
    }
    return LastVisibleChar() + 1;
}

// Joins adjacent visible blocks into one piece and copies each piece from the source content, so
// text-transform does not show in the result. A collapsed blank run leaves a gap: a block at 6
// with Count 1 followed by one at 9 ends the piece before 7, and the two further blanks are left
// out.
QString TTextElement::VisibleText() const
{
    QString Result;
    const QString& S = Content();
    qint32 PieceStart = 0;
    qint32 PieceEnd = 0;  // one past the piece
    const auto Flush = [&] {
        if (PieceEnd > PieceStart)
            Result += S.mid(PieceStart - 1, PieceEnd - PieceStart);
        PieceStart = PieceEnd = 0;
    };
    for (int i = 0; LineBlocks && i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (Hidden(B)) {
            Flush();
            continue;
        }
        if (PieceEnd == 0 || B->Start != PieceEnd) {
            Flush();
            PieceStart = B->Start;
        }
        PieceEnd = B->Start + B->Count;
    }
    Flush();
    return Result;
}

// --- neighbours and lines

bool TTextElement::IsLineStart() const
{
    // Looks back for the nearest element that settles the question, stepping over invisible ones
    // and inline wrappers that are not text. Another container, a br or nothing at all before this
    // text means that it opens a line.
    for (const TElement* E = PreviousElementInOrder(this); E; E = PreviousElementInOrder(E)) {
        if (!E->Visible() || (E->Display() == dsInline && !E->Flags.Has(efText)))
            continue;
        if (E->Container != Container || E->Tag() == u"br")
            return true;
        return E->EndLine() < StartLine();
    }
    return true;
}

bool TTextElement::IsLineEnd() const
{
    for (const TElement* E = NextElementInOrder(this); E; E = NextElementInOrder(E)) {
        if (!E->Visible())
            continue;
        if (E->Container != Container || E->Flags.Has(efLineBreak))
            return true;
        return EndLine() < E->StartLine();
    }
    return true;
}

TTextElement* TTextElement::NextTextElement() const
{
    for (TElement* E = NextElementInOrder(this); E; E = NextElementInOrder(E))
        if (auto* T = dynamic_cast<TTextElement*>(E); T && T->Visible())
            return T;
    return nullptr;
}

TTextElement* TTextElement::PreviousTextElement() const
{
    for (TElement* E = PreviousElementInOrder(this); E; E = PreviousElementInOrder(E))
        if (auto* T = dynamic_cast<TTextElement*>(E); T && T->Visible())
            return T;
    return nullptr;
}

// Tells whether this text follows TE with nothing shown in between. A visible element that is
// neither text nor inline breaks the chain, and so does a visible text with line blocks; inline
// wrappers and texts without blocks do not.
bool TTextElement::IsNext(const TTextElement* TE) const
{
    for (const TElement* E = TE ? NextElementInOrder(TE) : nullptr; E; E = NextElementInOrder(E)) {
        if (E == this)
            return true;
        if (!E->Visible())
            continue;
        const auto* T = dynamic_cast<const TTextElement*>(E);
        if ((!T && E->Display() != dsInline) || (T && T->LineBlocks && T->LineBlocks->Count() > 0))
            return false;
    }
    return true;
}

// --- geometry

TRectF TTextElement::Rects(int Line) const
{
    HangWidth = 0;
    if (!LineBlocks)
        return {};
    const qint32 Target = StartLine() + Line;
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        if (B->Line < Target)
            continue;
        TRectF R = B->LogicalR();
        for (int k = i + 1; k < LineBlocks->Count() && LineBlocks->GetBlock(k)->Line == Target; ++k)
            R.Right = LineBlocks->GetBlock(k)->Left + LineBlocks->GetBlock(k)->LogicalWidth;
        return R;
    }
    return {};
}

int TTextElement::LineAt(float X, float Y) const
{
    const float IX = std::floor(X);
    const float IY = std::floor(Y);
    for (qint32 L = 0; L <= EndLine() - StartLine(); ++L)
        if (RectHolds(Rects(L), IX, IY))
            return L;
    return -1;
}

bool TTextElement::ContainsPoint(float X, float Y, float CX, float CY, bool BoxOnly) const
{
    if (BoxOnly || Display() == dsNone || !Flags.Has(efDrawn) || !LineBlocks || LineBlocks->Count() == 0)
        return false;
    const float PX = X - CX;
    const float PY = Y - CY;
    // Cheap vertical test before the scan over the blocks. It counts on them running from top to
    // bottom, as it looks at the first and the last one only.
    if (PY < LineBlocks->GetBlock(0)->LogicalR().Top
        || PY > LineBlocks->GetBlock(LineBlocks->Count() - 1)->LogicalR().Bottom)
        return false;
    for (int i = 0; i < LineBlocks->Count(); ++i)
        if (RectHolds(LineBlocks->GetBlock(i)->LogicalR(), PX, PY))
            return true;
    return false;
}

TPointF TTextElement::CharPoint(qint32 ACharIndex, bool AfterPrevious) const
{
    if (Empty || !LineBlocks || LineBlocks->Count() == 0)
        return {GetRealLeft() + OuterRect.Left, GetRealTop() + OuterRect.Top};
    const QString& S = Text();
    const qint32 Q = std::min(std::max(ACharIndex, LineBlocks->GetBlock(0)->Start), qint32(S.size()) + 1);
    // The blocks of the current line up to Q and their text.
    int I = 0;
    int LineFirst = 0;
    QString LineText;
    qint32 BlockOffset = 0;  // where the current block's text starts in LineText
    for (int k = 0; k < LineBlocks->Count() && Q >= LineBlocks->GetBlock(k)->Start; ++k) {
        const THtLineBlock* B = LineBlocks->GetBlock(k);
        if (B->Line != LineBlocks->GetBlock(LineFirst)->Line) {
            LineFirst = k;
            LineText.clear();
        }
        BlockOffset = qint32(LineText.size());
        LineText += B->DisplayText();
        I = k;
    }
    while (I > 0 && Hidden(LineBlocks->GetBlock(I)))
        --I;
    const THtLineBlock* B = LineBlocks->GetBlock(I);
    const bool Inside = Q >= B->Start && Q <= B->LastChar();
    // At a seam between two blocks the caret can belong to either one. AfterPrevious picks the end
    // of the earlier block, which at a wrap is the end of the upper line instead of the start of
    // the next.
    if (AfterPrevious && I > 0 && B->Start == Q && B->Count > 0) {
        const THtLineBlock* P = LineBlocks->GetBlock(I - 1);
        const TRectF R = P->RealRect();
        if (Q >= P->Start && Q <= P->LastChar())
            return {R.Left + TextWidth(S, P->Start, Q - P->Start), R.Top};
        return {R.Right, R.Top};
    }
    const TElementStyle* St = Style();
    // Justified lines have widened gaps that the measured text does not include, so the distance
    // is taken from the block's own left edge and not across the whole line.
    if (St && St->TextAlign() == thJustify) {
        const TRectF R = B->RealRect();
        if (Inside)
            return {R.Left + TextWidth(S, B->Start, Q - B->Start), R.Top};
        return {R.Right, R.Top};
    }
    if (Inside) {
        const THtLineBlock* First = LineBlocks->GetBlock(LineFirst);
        // With blocks Hello at 1, a space at 6 and world at 7, Q = 9 gives BlockOffset 6 and Upto
        // 6 + 9 - 7 = 8. The width of "Hello wo" is measured, and the caret stands before the r.
        const qint32 Upto = std::clamp(BlockOffset + Q - B->Start, 0, qint32(LineText.size()));
        const float W = TextWidth(LineText, 1, Upto);
        const float X = B->Bidi == bdRTL ? First->X() + First->XSize() - W : First->X() + W;
        return ClienttoDocument(TPointF{X, First->Y()});
    }
    const TRectF R = B->RealRect();
    return {B->Bidi == bdRTL ? R.Left : R.Right, R.Top};
}

// Gives the caret position in LB closest to a point, as the 1-based index of the character behind
// the caret; Start + Count is the place after the last one. Y comes before X in the parameters.
qint32 TTextElement::NearestSpace(const THtLineBlock* LB, float Y, float X) const
{
    if (!LB || !LineBlocks || LineBlocks->Count() == 0)
        return qint32(std::lround(GetRealLeft()));
    const bool Vertical = Parent() && Parent()->Flags.Has(efVertical);
    const float A = Vertical ? Y - GetRealTop() : X - GetRealLeft();
    const float S = Vertical ? LB->Top : LB->Left;
    const float C = Font ? Font->MinCharWidth : 0;
    const bool RTL = LB->Bidi == bdRTL;
    const QString& T = Text();
    qint32 Result;
    // A point within half a minimal character of the block's start, or a third of its end, snaps
    // to that end without measuring. For right-to-left text the two ends swap their positions.
    if (A <= S + C / 2) {
        Result = RTL ? LB->Start + LB->Count : LB->Start;
    } else if (A >= S + LB->LogicalWidth - C / 3) {
        Result = RTL ? LB->Start : LB->Start + LB->Count;
    } else {
        const float D = RTL ? S + LB->LogicalWidth - A : A - S;
        qint32 Lo = LB->Start;
        qint32 Hi = LB->Start + LB->Count;
        const auto WidthTo = [&](qint32 M) { return TextWidth(T, LB->Start, M - LB->Start); };
        float L = 0;
        // Bisects over prefix widths: Lo only moves to positions whose prefix is no wider than D,
        // until Lo and Hi are neighbours. Long blocks thus need few measurements.
        while (Hi - Lo >= 2) {
            const qint32 M = (Lo + Hi) / 2;
            L = WidthTo(M);
            (L > D ? Hi : Lo) = M;
        }
        L = WidthTo(Lo);
        if (L > D) {
            const float W = TextWidth(T, Lo - 1, 1);
            Result = std::abs(L - D) < std::abs(L - W / 2 - D) ? Lo : Lo - 1;
        } else {
            const float W = TextWidth(T, Lo, 1);
            // The nearer edge of the character wins. With L = 30, W = 10 and D = 36 the edges are
            // 6 and 4 away, so the caret goes behind the character; a tie also goes behind.
            Result = std::abs(L + W - D) <= std::abs(L - D) ? Lo + 1 : Lo;
        }
    }
    // Never between a surrogate pair or before a haraka.
    if (Result > 1 && Result - 2 < T.size() && (T.at(Result - 2).isHighSurrogate() || IsHaraka(T.at(Result - 2))))
        ++Result;
    return Result;
}

qint32 TTextElement::CharAtPoint(float X, float Y) const
{
    if (!LineBlocks)
        return 0;
    const QString& T = Text();
    for (int i = 0; i < LineBlocks->Count(); ++i) {
        const THtLineBlock* B = LineBlocks->GetBlock(i);
        const TRectF R = B->LogicalR();
        if (Hidden(B) || B->Count <= 0 || !RectHolds(R, X, Y))
            continue;
        const float D = B->Bidi == bdRTL ? R.Right - X : X - R.Left;
        // The first prefix that reaches beyond D ends in the hit character. With characters 10
        // wide and D = 25, three of them measure 30, so the result is Start + 2.
        for (qint32 C = 1; C <= B->Count; ++C)
            if (TextWidth(T, B->Start, C) > D)
                return B->Start + C - 1;
        return B->LastChar();
    }
    return 0;
}

// --- text output

bool TTextElement::InnerTextOwnPart(QString& AText)
{
    if (Tag() == u"br") {
        AText += u"\r\n";
        return true;
    }
    if (Tag() == u"wbr")
        return true;
    // A template is given back unexpanded. VisibleText needs the line blocks, so text that is not
    // prepared yet falls back on its whole content.
    QString S = !Template().isEmpty() ? Template() : (TextFlags.Has(tfTextPrepared) ? VisibleText() : Content());
    AText += WhiteSpace() == wsNormal ? LineBreaksToSpaces(S) : S;
    return true;
}

bool TTextElement::RawInnerTextOwnPart(TFastString& FS)
{
    if (Tag() == u"br")
        FS.Add(u"\r\n");
    else if (Tag() != u"wbr")
        FS.Add(VisibleText());
    return true;
}

bool TTextElement::WriteHTMLStart(TFastString& FS)
{
    // While the document writes its selection, text outside it writes
    // nothing and text inside writes only its selected part.
    const bool SelectionOnly = Document && Document->FSerializingSelection;
    if (SelectionOnly) {
        GetSelectionRange();
        if (!TextFlags.Has(tfInSelection))
            return false;
    }
    if (!Template().isEmpty()) {
        QString Escaped;
        EscapeHTMLText(Template(), 0, Escaped);
        FS.Add(Escaped);
        return false;
    }
    if (Tag() == u"br" || Tag() == u"wbr") {
        FS.Add(Tag() == u"br" ? u"<br/>" : u"<wbr/>");
        return false;
    }
    if (SelectionOnly) {
        QString Escaped;
        EscapeHTMLEntities(SelectedHTMLText(), -1, Escaped);
        FS.Add(Escaped);
        return false;
    }
    // Text, comments and other markup as the node writes them.
    return TElement::WriteHTMLStart(FS);
}

QString TTextElement::SelectedText()
{
    if (Document && Document->EnableSelection)
        GetSelectionRange();
    if (!TextFlags.Has(tfInSelection))
        return QString();
    QString S = Document && Document->Selection.FullSelected(this) ? VisibleText()
                                                                   : Text().mid(SelStart - 1, SelEnd - SelStart + 1);
    S.replace(QChar(0xA0), u' ');
    const TElementStyle* St = Style();
    if (St && St->WhiteSpace == wsNormal)
        S = LineBreaksToSpaces(S);
    return S;
}

// Does not refresh the selection state: GetSelectionRange must have run since the selection last
// changed, as WriteHTMLStart sees to before it calls this.
QString TTextElement::SelectedHTMLText() const
{
    if (!TextFlags.Has(tfInSelection))
        return QString();
    if (Document && Document->Selection.FullSelected(this))
        return Content();
    return Text().mid(SelStart - 1, SelEnd - SelStart + 1);
}

// --- selection

void TTextElement::GetSelectionRange()
{
    const TDocSelection* Sel = Document ? &Document->Selection : nullptr;
    if (!Sel || !Sel->InSelection(this)) {
        TextFlags.Exclude(tfInSelection);
        return;
    }
    TextFlags.Include(tfInSelection);
    SelStart = 1;
    SelEnd = qint32(Text().size());
    // The document's end position is exclusive, SelEnd is inclusive. StartPos 3 and EndPos 6 in
    // one element give 3 to 5; an inverted selection with StartPos 6 and EndPos 3 gives the same,
    // as its start is the later end.
    if (Sel->Inverted()) {
        if (Sel->StartElement == this)
            SelEnd = Sel->StartPos - 1;
        if (Sel->EndElement == this)
            SelStart = Sel->EndPos;
    } else {
        if (Sel->StartElement == this)
            SelStart = Sel->StartPos;
        if (Sel->EndElement == this)
            SelEnd = Sel->EndPos - 1;
    }
}

void TTextElement::UpdateOverflowPositions()
{
    const TDocSelection* Sel = Document ? &Document->Selection : nullptr;
    if (Sel && Document->EnableSelection && Sel->StartElement && Sel->EndElement)
        GetSelectionRange();
    else
        TextFlags.Exclude(tfInSelection);
}

void TTextElement::SelectWordAt(qint32 CharPos)
{
    // std::clamp needs an upper bound that is not below the lower one, which the max ensures.
    // Without blocks both bounds are 0 and no word is selected.
    const qint32 Limited = std::clamp(CharPos, FirstChar(), std::max(FirstChar(), LastChar()));
    if (Limited > 0 && LineBlocks && LineBlocks->Count() > 0)
        LineBlocks->GetBlock(CharBlockIndex(CharPos))->SelectWordAt(Limited, true, true);
}

void TTextElement::ReplaceWordAt(qint32 CharPos, const QString& NewWord)
{
    if (!Document)
        return;
    SelectWordAt(CharPos);
    Document->Selection.SetText(NewWord);
    Document->Selection.Clear();
}

QString TTextElement::GetWordAt(qint32 CharPos) const
{
    const THtLineBlock* B = CharBlock(CharPos);
    THtWord W;
    return B && B->GetWord(W) ? W.Text() : QString();
}

void TTextElement::SelectPara()
{
    static const QStringView ParaTags[] = {u"td", u"th", u"p",   u"li", u"h1", u"h2",        u"h3",
                                           u"h4", u"h5", u"pre", u"dd", u"dt", u"blockquote"};
    // The nearest enclosing element with one of these tags counts as the paragraph; when there is
    // none, the selection stays as it was.
    const TElement* Para = this;
    while (Para
           && std::none_of(std::begin(ParaTags), std::end(ParaTags), [&](QStringView T) { return Para->Tag() == T; }))
        Para = Para->Parent();
    if (!Para || !Document)
        return;
    const TElement* Last = AsElement(Para->Last());
    TElement* First = nullptr;
    for (TElement* E = NextElementInOrder(Para); E && E->Index <= Last->Index && !First; E = NextElementInOrder(E))
        First = E->IsLineElement() ? E : nullptr;
    if (!First)
        return;
    TDocSelection& Sel = Document->Selection;
    Sel.StartElement = First;
    Sel.StartPos = 1;
    Sel.EndElement = First;
    for (TElement* E = NextElementInOrder(First); E && E->Index <= Last->Index; E = NextElementInOrder(E))
        if (E->IsLineElement())
            Sel.EndElement = E;
    // EndPos is exclusive: a text whose last character is 12 gives 13. A line element that is not
    // text takes 1.
    Sel.EndPos = dynamic_cast<TTextElement*>(Sel.EndElement) ? Sel.EndElement->LastChar() + 1 : 1;
}

// --- defaults of elements that are not text

THtLineBlock* TElement::LastRun() const
{
    const TElement* Stop = this;
    // Walks backwards from the last node to this element. The first text met settles the result,
    // even when it has no blocks and gives null; FirstRun answers only when no text is found.
    for (const THtNode* N = Last(); N && N != Stop; N = N->PreviousNode())
        if (const auto* T = dynamic_cast<const TTextElement*>(N))
            return T->LastRun();
    return FirstRun();
}

THtLineBlock* TElement::LastVisibleRun() const
{
    const TElement* Stop = this;
    for (const THtNode* N = Last(); N && N != Stop; N = N->PreviousNode())
        if (const auto* T = dynamic_cast<const TTextElement*>(N))
            return T->LastVisibleRun();
    return FirstRun();
}
