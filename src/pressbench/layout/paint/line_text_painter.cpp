/*
 * Draws the text of a line in pieces, each made of neighbouring runs that can go to the surface in
 * one call. The layer walk hands PaintLineText a run and continues after the block it returns, so
 * that block tells how much was consumed. A piece painter joins the runs, computes their
 * rectangle, shortens the text for an ellipsis if needed, picks a way to draw right-to-left text
 * and then paints. The steps depend on that order, since each reads what the earlier ones left in
 * the painter. The ellipsis state in the pass is shared by all pieces of a line, and fonts and
 * colours are set on the text elements themselves.
 */
#include "pressbench/layout/paint/line_text_painter.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/text_runs.h"
#include "pressbench/dom/char_classes.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/inner_paint.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Must stay a single UTF-16 unit: DrawEllipsisInContainerStyle takes it off a truncated text by
// dropping one character, and draws it with a count of 1.
const QString Ellipsis = QString(QChar(0x2026));

// Empty text counts as blank. A no-break space (0xA0) does not, as it lies above 0x20; IsWideBlank
// accepts it.
bool IsBlank(QStringView S)
{
    return std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() <= 0x20; });
}

// Flags masked with Mask (a subset of text, space and blank) are text alone.
bool MaskedIsText(const THtTextRunFlags& Flags, const THtTextRunFlags& Mask)
{
    // The mask decides whether a space run passes as a word. Flags {text, space} under mask {text}
    // leave {text}, so the answer is true; under {text, space, blank} both flags stay and it is
    // false.
    THtTextRunFlags Masked;
    for (THtTextRunFlag F : {trfText, trfSpace, trfBlank})
        if (Mask.Has(F) && Flags.Has(F))
            Masked.Include(F);
    return Masked == THtTextRunFlags{trfText};
}

bool NoTextShadow(const TElement* E)
{
    // An element without a style counts as having no shadow, so a false answer also guarantees
    // that Style() can be dereferenced.
    return !E->Style() || E->Style()->NoTextShadow();
}

bool Decorated(const TElement* E)
{
    const TElementStyle* S = E->Style();
    if (!S)
        return false;
    const TCSSTextDecorationLine L = S->TextDecorationLine();
    return L == tlUnderline || L == tlLineThrough;
}

// Compares size and family, not weight or slant; RunPass passes a differing font style to the text
// object as a range. Two elements that both lack a style do not match.
bool SameFont(const TElement* A, const TElement* B)
{
    TElementStyle* SA = A->Style();
    TElementStyle* SB = B->Style();
    if (SA == SB)
        return SA != nullptr;  // one style, one font: the words of a text and texts sharing their parent's
    return SA && SB && SA->IntFontSize() == SB->IntFontSize()
           && SA->FontFamily().compare(SB->FontFamily(), Qt::CaseInsensitive) == 0;
}

// Accepts null, so walks along a line can use it as their sole end-of-list test.
bool NextOnLine(const THtLineBlock* B, int Line)
{
    return B && B->Line == Line;
}

// The product of the clamped opacities of the inline elements between E
// and the container.
float InlineOpacity(const TElement* E, const TElement* Container)
{
    // Starts at the parent and stops before the container, whose opacity Paint multiplies in
    // itself. Two nested inline elements of 0.5 each give 0.25.
    float O = 1;
    for (const TElement* A = E ? E->Parent() : nullptr; A && A != Container; A = A->Parent())
        if (A->Style())
            O *= std::clamp(A->Style()->Opacity(), 0.0f, 1.0f);
    return O;
}

bool IsNeutral(QChar C)
{
    const QChar::Direction D = C.direction();
    return D == QChar::DirWS || D == QChar::DirON || D == QChar::DirS || D == QChar::DirB;
}

// Needs two characters or more: "()" qualifies, "(" does not, and "(1)" fails because a digit has
// a direction class of its own.
bool AllNeutralText(const QString& S)
{
    return S.size() >= 2 && std::all_of(S.begin(), S.end(), IsNeutral);
}

bool IsWideBlank(const QString& S)
{
    return std::all_of(S.begin(), S.end(), [](QChar C) { return C.isSpace() || C.unicode() <= 0x20; });
}

// Characters that paint nothing.
bool AllInvisibleRun(const THtLineBlock& B)
{
    // Empty text passes too, because all_of holds for an empty range.
    const QString T = B.DisplayText();
    return B.LogicalWidth <= 0
           || std::all_of(T.begin(), T.end(), [](QChar C) { return C.category() == QChar::Other_Format; });
}

// Strong evidence is two or more characters from the right-to-left blocks that make up at least a
// tenth of the text. Two in 20 characters suffice (2 * 10 >= 20); two in 21 do not, and
// TextLooksRTL decides.
bool LooksRTLScript(const QString& S)
{
    const auto Hebrew = [](QChar C) {
        const ushort U = C.unicode();
        return (U >= 0x0590 && U <= 0x08FF) || (U >= 0xFB1D && U <= 0xFDFF) || (U >= 0xFE70 && U <= 0xFEFF);
    };
    const auto Count = std::count_if(S.begin(), S.end(), Hebrew);
    if (Count >= 2 && Count * 10 >= S.size())
        return true;
    return TextLooksRTL(S);
}

bool Mirrors(const QString& S)
{
    return std::any_of(S.begin(), S.end(), [](QChar C) { return C.mirroredChar() != C; });
}

// Only blank text follows B on its line up to a forced break.
bool BlanksToLineBreak(const THtLineBlock& B)
{
    // Boxes and other blocks that are not text are passed over. A line that ends without a break
    // gives false, as does running into the step limit.
    int Steps = 0;
    for (const THtLineBlock* N = B.NextBlock(); NextOnLine(N, B.Line) && Steps < LineBlockWalkLimit;
         N = N->NextBlock(), ++Steps) {
        if (N->IsLineBreak())
            return true;
        if (N->IsText() && !IsBlank(N->DisplayView()))
            return false;
    }
    return false;
}

// A collapsible space the line gave no width (one that starts a line after
// a block box): drawn, its advance would push the rest of the piece off the
// places layout gave it.
bool CollapsedAway(const THtLineBlock& B)
{
    // Tests for exactly zero: a blank that hangs past the line's edge has a negative width, and
    // Merge handles it separately.
    return B.Flags.Has(trfCollapsible) && B.LogicalWidth == 0;
}

// A collapsed space keeps the first character of its white space: a line
// feed or form feed there drew with no advance and glued the words
// together. S is often the element's shared text: it is copied only when it
// holds such a character.
void BlanksToSpaces(QString& S)
{
    // One character replaces one, so the length and the character positions of the piece do not
    // change.
    const auto Blank = [](QChar C) { return C == u'\r' || C == u'\t' || C == u'\n' || C == u'\f'; };
    if (std::any_of(S.cbegin(), S.cend(), Blank))
        std::replace_if(S.begin(), S.end(), Blank, QChar(u' '));
}

// Paints one piece and is used once. Run and Last bound the blocks it covers, S is the text to
// draw and R its rectangle in the flow's coordinates. Paint fills these in stages, so a method is
// valid only after the stages it reads from.
class TPiecePainter
{
public:
    TPiecePainter(TInnerPaintPass& APass, THtLineBlock* ARun, TTextElement& AE)
        : Pass(APass), Run(ARun), E(AE), Container(*APass.Container), Doc(*AE.GetDocument()), Surface(*Doc.Surface),
          Flow(*APass.Flow)
    {}

    // Returns the last block dealt with. Last means that the merged runs are done, painted or
    // deliberately dropped; Run means that the walk should go on with the block right after the
    // first one.
    THtLineBlock* Paint()
    {
        // A collapsed space adds no text but still starts the piece, so the words after it can
        // join.
        S = CollapsedAway(*Run) ? QString() : Run->DisplayText();
        const float ContainerOpacity = Container.Style() ? Container.Style()->CalculatedOpacity : 1;
        // Surfaces with text objects get the container's opacity alone. Elsewhere the inline
        // ancestors count as well: a container at 0.5 around an inline element at 0.5 gives 0.25.
        RunOpacity = ContainerOpacity * (Pass.TextLayouts ? 1 : InlineOpacity(&E, &Container));
        // Has to precede all measuring, which uses E.Font and E.TextStyle as they stand.
        SelectFont(E, RunOpacity);
        if (!E.Font)
            return Run;
        Merge();
        BlanksToSpaces(S);
        // The hyphen is not part of any run's text, so its width is missing from the layout
        // rectangles. HyphenW must be known before PieceRect adds it; for a right-to-left piece it
        // stays 0 and the rectangle is not widened.
        if (Last->Flags.Has(trfHyphen)) {
            S += u'-';
            if (Run->Bidi != bdRTL)
                HyphenW = Measure(E, QStringLiteral("-"));
        }
        PieceRect();
        bool Painted = true;
        // Applies to horizontal text on surfaces without text objects. With them, Draw hands the
        // ellipsis setting to the object instead.
        if (!Pass.TextLayouts && E.TextStyle.WritingMode == wmHorizontalTB)
            Painted = ApplyEllipsis();
        if (!Painted)
            return Last;
        // Set after ApplyEllipsis, because Truncate asks whether anything was drawn on the line
        // before this piece.
        if (!S.isEmpty())
            Pass.Line.ContentDrawn = true;
        StopDecorations();
        // A single run has one place, so the order of runs inside the piece matters only once
        // something was merged.
        if (!Pass.TextLayouts && !Truncated && Run->Bidi == bdRTL && Last != Run)
            ChooseRtlDrawing();
        const TRectF DR = ShiftedRect(R, Pass.PaintOriginX, Pass.PaintOriginY);
        // Returning Run instead of Last gives the merged runs that follow their own turn: each may
        // be in view although the piece as a whole is not.
        if (!Container.RectInView(DR))
            return Run;
        Draw(DR);
        return Last;
    }

private:
    // Writes font and colours into the element, not into the painter. Whoever selects another
    // element's font has to select E's again before drawing with it, as Draw does after RunPass.
    static void SelectFont(TTextElement& T, float Opacity)
    {
        T.ApplyFont(true, Opacity);
        if (TElementStyle* St = T.Style()) {
            T.TextStyle.Color = T.AdaptForeColor(St->TextColor());
            T.TextStyle.DecorationColor = T.AdaptForeColor(St->TextDecorationColor());
        }
    }

    // Gives 0 without a canvas class, a font or text, so callers need no checks of their own.
    float Measure(const TTextElement& T, const QString& Text) const
    {
        const THtCanvasClass CC = Doc.CanvasClass();
        if (!CC || !T.Font || Text.isEmpty())
            return 0;
        return CC->MeasureString(Text, *T.Font, T.TextStyle, 1, 1, qint32(Text.size()));
    }

    // Whatever merges is drawn by one call with E's font and style at one position. The tests
    // therefore refuse a block that needs another position, layer or shadow, or that lies beyond
    // the part to print.
    bool CanMerge(const THtLineBlock* N, const THtTextRunFlags& Mask) const
    {
        const bool Inline = N->Flags.Has(trfInlineStart) || N->Flags.Has(trfInlineEnd);
        // Inline start and end blocks may lie inside a piece only where a text object can carry
        // different styles for ranges of its text.
        if (!N->E || !(N->IsText() || Inline) || (!N->IsText() && !Pass.TextLayouts))
            return false;
        // Differing bidi values are accepted as long as neither is right-to-left.
        if (N->Bidi != Run->Bidi && (N->Bidi == bdRTL || Run->Bidi == bdRTL))
            return false;
        if (N->Line != Run->Line || N->NestLvl != Last->NestLvl || N->VAlign != Run->VAlign)
            return false;
        // Taking in LastBlocktoPrint would also carry the paged walk past the block it compares
        // against to stop, so it would run on into content that is not this page's.
        if (N->Flags.Has(trfTab) || Last->Flags.Has(trfTab) || (Flow.LastBlocktoPrint && N == Flow.LastBlocktoPrint)
            || (Flow.ClampStopBlock() && N == Flow.ClampStopBlock()))
            return false;
        if (N->E != &E) {
            if (N->E->HiddenByVisibility() || NoTextShadow(N->E) != NoTextShadow(&E))
                return false;
            // The walk paints one z layer at a time; a block of another layer merged here would be
            // painted in the wrong one, and again in its own.
            if (BlockZIndex(Container, *N) != BlockZIndex(Container, *Run))
                return false;
        }
        // An inline edge that takes up width moves the text after it, which a single string could
        // not reproduce.
        if (Inline)
            return N->LogicalWidth == 0;
        if (N->E != &E && (!MaskedIsText(N->Flags, Mask) || !SameFont(N->E, &E)))
            return false;
        // Looks at the previous text run, so a space may end a piece but nothing follows it. With
        // the wide mask, "a", " ", "b" become "a " and "b", and "b" starts at the place that
        // justification or word spacing gave it. With mask {text} all three join.
        return MaskedIsText(LastText->Flags, Mask) && (N->Flags.Has(trfHidden) || SameFont(N->E, &E));
    }

    // Extends the piece run by run, moving Last over every accepted block and LastText over the
    // text ones. Blocks that add no characters are still consumed.
    void Merge()
    {
        Last = LastText = Run;
        // A copy, because word spacing found on one element widens it for the rest of this piece
        // and must not affect the next.
        THtTextRunFlags Mask = Pass.MergeMask;
        int Steps = 0;
        // Asked per block, answered per element: the blocks of one text in a row.
        const TElement* SpacingOf = nullptr;
        bool Spacing = false;
        // The words are joined once, at the end: appending each one grew the
        // text again and again.
        QVarLengthArray<QStringView, 32> Words;
        qsizetype Length = S.size();
        for (THtLineBlock* N = Run->NextBlock(); N && Steps < LineBlockWalkLimit; N = N->NextBlock(), ++Steps) {
            if (N->IsText()) {
                if (LastText->E != SpacingOf) {
                    SpacingOf = LastText->E;
                    Spacing = HasWordSpacing(SpacingOf);
                }
                if (Spacing)
                    Mask = {trfText, trfSpace, trfBlank};
            }
            if (!CanMerge(N, Mask))
                break;
            // The walk resumes after Last and would not reach this block, so the inline element
            // has to paint itself now, before the text that lies over it.
            if (N->Flags.Has(trfInlineStart))
                N->E->DrawRun(&Flow, N, Pass.ChildDI);
            // A blank that hangs past the line's edge (a negative width) draws
            // nothing; in the piece's text it would move a right-to-left
            // piece, which starts at its left edge, by its width.
            if (N->IsText() && !(N->LogicalWidth < 0 && N->Flags.Has(trfBlank))) {
                if (!N->Flags.Has(trfHidden) && !CollapsedAway(*N) && (N->LogicalWidth > 0 || N->Count > 0)) {
                    Words.push_back(N->DisplayView());
                    Length += Words.back().size();
                }
                // Moves on for hidden and collapsed text too, since CanMerge and PieceRect refer
                // to the last text block, not to the last one with visible characters.
                LastText = N;
            }
            Last = N;
        }
        // Without further words S stays as it is, possibly still sharing its data with the
        // element's text.
        if (Words.isEmpty())
            return;
        QString Joined;
        Joined.reserve(Length);
        Joined += S;
        for (const QStringView W : Words)
            Joined += W;
        S = std::move(Joined);
    }

    void PieceRect()
    {
        // Right-to-left runs are placed leftwards, so the last one may hold the left edge: a first
        // run at 80..100 and a last one at 40..55 give 40..100. Top and bottom are those of the
        // first run.
        R = Run->LogicalR();
        const TRectF L = LastText->LogicalR();
        R.Left = std::min(R.Left, L.Left);
        R.Right = std::max(R.Right, L.Right) + HyphenW;
    }

    // The right end of the line's text from this piece on.
    float LineEnd() const
    {
        // Boxes and soft break spaces after the piece extend the end. Real text stops the search,
        // as it is judged as a piece of its own or by RunsBeyond.
        float End = R.Right;
        int Steps = 0;
        for (const THtLineBlock* B = Last->NextBlock(); NextOnLine(B, Run->Line) && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            if (B->IsText() && !IsSoftBreakSpace(*B))
                break;
            End = std::max(End, B->Left + B->LogicalWidth);
        }
        return End;
    }

    // False when the piece is not painted.
    bool ApplyEllipsis()
    {
        // Two causes lead to an ellipsis: a clamp mark on the line, which asks for one even if the
        // text fits, and the container's text-overflow, which needs text running out of the box. W
        // is the content width, P the right padding that the ellipsis may still use.
        TElementStyle* CS = Container.Style();
        if (!CS)
            return true;
        // The line number is checked against the flow's line count; without a matching line there
        // is no clamp.
        const THtLineInfo* Line =
            Run->Line >= 0 && Run->Line < Flow.LineCount() ? &Flow.FLines[std::size_t(Run->Line)] : nullptr;
        const bool Clamp = Line && Line->ClampMark;
        const bool Overflow = CS->TextOverflow() == toEllipsis;
        if (!Clamp && !Overflow)
            return true;
        const float End = LineEnd();
        const TRectF Inner = Container.InnerRect();
        float W = Inner.Right - Inner.Left;
        const float P = std::max(Container.PaddingRect().Right - Inner.Right, 0.0f);
        // Must come before the flags are read, as they may still describe another line.
        Pass.Line.EnterLine(Run->Line);
        // Everything after the ellipsis on the same line is dropped.
        if (Pass.Line.EllipsisDrawn)
            return false;
        const bool RTL = Run->Bidi == bdRTL;
        const float EllipsisW = Measure(E, Ellipsis);
        if (Clamp && !RTL) {
            // The usable width shrinks by the line's right offset. For end, right and centre
            // alignment the left offset is added back.
            W -= float(Line->RightOffset);
            const THAlign A = Line->Align;
            if (A == thEnd || A == thRight || A == thCenter || A == thXCenter)
                W += float(Line->LeftOffset);
            const float L = W - EllipsisW;
            // With W = 200 and an ellipsis 12 wide, L is 188: a line end at 190 is cut, while one
            // at 180 leaves room to append.
            if (End > L + 0.01f)
                return Truncate(W, P, L);
            // If more text follows, this piece is painted unchanged and a later one carries the
            // ellipsis. Otherwise trailing blanks of a merged piece go first, so that the ellipsis
            // stands directly after the word.
            if (!LineHasMoreText(Last->NextBlock(), Run->Line)) {
                if (Last != Run)
                    while (!S.isEmpty() && S.back().unicode() < 0x21)
                        S.chop(1);
                S += Ellipsis;
                R.Right = std::min(Measure(E, S) + R.Left, W + P);
                Pass.Line.EllipsisDrawn = true;
            }
            return true;
        }
        const TDisplayStyle D = Container.Display();
        const bool Clips = CS->OverflowX() != eoVisible || CS->OverflowY() != eoVisible;
        const bool FlexBox = D == dsFlex || D == dsInlineFlex || (CS->DudFlexBox() && Container.LineClampLines() <= 0);
        // An ellipsis wider than the box is not attempted.
        if (Overflow && !RTL && Clips && !FlexBox && EllipsisW <= W + 0.01f) {
            const float L = W - EllipsisW;
            // Half a pixel of excess is tolerated, and a blank that may hang at a line break does
            // not count as overflow.
            const bool Beyond = End > W + 0.5f && (!IsBlank(S) || !IsSoftBreakSpace(*Run));
            // The piece that crosses L is cut even if it fits itself but later text does not. With
            // W = 200 and L = 188, a piece ending at 195 is cut when the next run ends at 230; one
            // ending at 180 stays whole and leaves the ellipsis to a later piece.
            if (End > L + 0.01f && (Beyond || RunsBeyond(Last->NextBlock(), Run->Line, W)))
                return Truncate(W, P, L);
        }
        return true;
    }

    // Cuts S to what fits before L and appends the ellipsis. The line is marked first, so even
    // when this piece starts beyond the padding and is not painted, later ones are dropped as
    // well.
    bool Truncate(float W, float P, float L)
    {
        Pass.Line.EllipsisDrawn = true;
        if (R.Left >= W + P)
            return false;
        int Kept = 0;
        if (R.Left < W)
            Kept = FitCharCount(S, L - R.Left, [this](const QString& Prefix) { return Measure(E, Prefix); });
        // A line on which nothing was drawn yet keeps at least its first cluster, even if that
        // does not fit.
        if (Kept == 0 && !Pass.Line.ContentDrawn)
            Kept = FirstClusterLength(S);
        S = S.left(Kept) + Ellipsis;
        // Capped at the padding edge. With R.Left = 150, W = 200 and P = 10, a measured width of
        // 45 gives 195, while 70 gives 210 and not 220.
        R.Right = std::min(Measure(E, S) + R.Left, W + P);
        Truncated = true;
        return true;
    }

    // Decorations end before trailing blanks.
    void StopDecorations()
    {
        // A truncated piece is left out because its rectangle now belongs to the shortened text.
        if (Truncated || Run->Bidi == bdRTL || E.TextStyle.WritingMode != wmHorizontalTB || !Decorated(&E))
            return;
        for (const THtLineBlock* T : {Last, LastText}) {
            if (T->IsLineBreak())
                T = NextPlainText(T);
            // Only the rectangle shrinks; S keeps the blank. A word at 0..40 with a trailing blank
            // at 40..44 ends at 40, and the right edge does not pass left of R.Left.
            if (T && IsTrailingBlank(*T))
                R.Right = std::max(T->Left, R.Left);
        }
    }

    static const THtLineBlock* NextPlainText(const THtLineBlock* B)
    {
        int Steps = 0;
        for (B = B->NextBlock(); B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps)
            if (B->IsText() && !B->Flags.Has(trfHidden))
                return B;
        return nullptr;
    }

    float RunAdvance(const THtLineBlock& B, float SpaceAdvance) const
    {
        // A blank run counts with the advance it has inside one drawn string, which can differ
        // from the width layout gave it.
        return B.Flags.Has(trfBlank) ? float(B.Count) * SpaceAdvance : B.LogicalWidth;
    }

    // Merged text runs of the piece, in order.
    template <class TVisit>
    void ForTextRuns(TVisit Visit) const
    {
        // Includes Last itself and passes over hidden runs and inline edges.
        int Steps = 0;
        for (THtLineBlock* B = Run; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
            if (B->IsText() && !B->Flags.Has(trfHidden))
                Visit(*B);
            if (B == Last)
                break;
        }
    }

    // Predicts where each run would land if the piece were drawn as one string and compares that
    // with layout. Runs with mirrored characters are expected from the right, others from the
    // left. With R.Left = 10 and two runs 5 wide, a mirrored first run is expected at 10 + 10 - 0
    // - 5 = 15, an unmirrored one at 10. A difference above half a pixel calls for drawing run by
    // run.
    bool NeedsRunByRunRTL(float SpaceAdvance) const
    {
        if (!AllNeutralText(S))
            return false;
        float Total = 0;
        ForTextRuns([&](const THtLineBlock& B) { Total += RunAdvance(B, SpaceAdvance); });
        float A = 0;
        bool Misplaced = false;
        ForTextRuns([&](const THtLineBlock& B) {
            const float Advance = RunAdvance(B, SpaceAdvance);
            const QString T = B.DisplayText();
            const float Expected = Mirrors(T) ? R.Left + Total - A - Advance : R.Left + A;
            if (!IsBlank(T) && !AllInvisibleRun(B) && std::fabs(B.Left - Expected) > 0.5f)
                Misplaced = true;
            A += Advance;
        });
        return Misplaced;
    }

    // Blank runs at the end of an rtl piece that keep their own positions.
    bool FindRtlTrailingBlanks()
    {
        // Collects blanks backwards from Last and stores them only if all conditions hold, so an
        // empty TrailingBlanks means the ordinary drawing.
        if (BlanksToLineBreak(*Last))
            return false;
        const TElementStyle* ES = E.Style();
        std::vector<THtLineBlock*> Found;
        int Length = 0;
        int Steps = 0;
        for (THtLineBlock* B = Last; B && Steps < LineBlockWalkLimit; B = B->PreviousBlock(), ++Steps) {
            // The decoration line must equal E's, because the blanks are later drawn with E's
            // style.
            const bool Blank = B->IsText() && B->Flags.Has(trfBlank) && B->LogicalWidth > 0 && !B->Flags.Has(trfTab)
                               && !B->IsLineBreak() && !IsTrailingBlank(*B) && B->E && B->E->Style() && ES
                               && B->E->Style()->TextDecorationLine() == ES->TextDecorationLine();
            // The first run is not taken, so the piece keeps something in front of the blanks.
            if (!Blank || B == Run)
                break;
            Found.push_back(B);
            Length += int(B->DisplayView().size());
        }
        // What remains before the blanks must hold visible text, and the tail may consist of wide
        // blanks such as the no-break space.
        if (Found.empty() || Length >= S.size() || IsBlank(S.left(S.size() - Length)) || !IsWideBlank(S.right(Length))
            || !LooksRTLScript(S))
            return false;
        TrailingBlanks = std::move(Found);
        return true;
    }

    // Run-by-run drawing takes precedence and ends the choice. Trailing blanks are looked for on
    // decorated text without a shadow, so Draw loses no shadow by testing for them first.
    void ChooseRtlDrawing()
    {
        TElementStyle* CS = Container.Style();
        if (!Last->Flags.Has(trfHyphen) && AllNeutralText(S)) {
            RunByRun = NeedsRunByRunRTL(E.Font->SpaceWidth + E.TextStyle.LetterSpacing);
            if (RunByRun)
                return;
        }
        if (NoTextShadow(&E) && Decorated(&E) && (!CS || CS->TextOverflow() != toEllipsis))
            FindRtlTrailingBlanks();
    }

    void DrawRunsSeparately()
    {
        ForTextRuns([&](THtLineBlock& B) {
            const QString T = B.DisplayText();
            if (T.isEmpty())
                return;
            auto* RE = AsTextElement(B.E);
            // A run whose element has no font falls back to E, whose font Paint has checked.
            TTextElement& Owner = RE && RE->Font ? *RE : E;
            const TRectF BR = ShiftedRect(B.LogicalR(), Pass.PaintOriginX, Pass.PaintOriginY);
            Owner.TextStyle.RTL = true;
            if (!NoTextShadow(&Owner))
                DrawShadowed(Owner, T, BR);
            else
                Surface.DrawString(T, BR, *Owner.Font, Owner.TextStyle, 1, qint32(T.size()));
        });
    }

    // Draws the whole piece, then each trailing blank again at the rectangle layout gave it,
    // without letter spacing, so that its decoration shows there.
    void DrawRtlTrailingBlanks(const TRectF& DR)
    {
        Surface.DrawString(S, DR, *E.Font, E.TextStyle, 1, qint32(S.size()));
        THtTextStyle Spaced = E.TextStyle;
        Spaced.LetterSpacing = 0;
        for (const THtLineBlock* B : TrailingBlanks) {
            const QString T = B->DisplayText();
            Surface.DrawString(T, ShiftedRect(B->LogicalR(), Pass.PaintOriginX, Pass.PaintOriginY), *E.Font, Spaced, 1,
                               qint32(T.size()));
        }
    }

    void DrawShadowed(TTextElement& T, const QString& Text, const TRectF& DR)
    {
        // Requires a style; callers have seen NoTextShadow return false, which implies one.
        TElementShadow Sh;
        T.Style()->TextShadow(Sh);
        Surface.DrawTextShadow(Text, DR, T.TextStyle, *T.Font, float(Sh.X.GetValue()), float(Sh.Y.GetValue()),
                               float(Sh.Blur.GetValue()), Sh.Color);
    }

    // The per-run pass: fonts, colours and style spans, selection,
    // spelling marks and highlights of the merged runs.
    void RunPass(THtTextObject* TO)
    {
        // Counts characters from 0, while the text object's ranges start at 1: after a run of 3
        // characters the next one begins at 4. TO is null when there is no text object, and then
        // the styling is skipped but selection, highlights and spelling marks are still painted.
        // Runs before the text is drawn, so that selection backgrounds lie below it.
        int Offset = 0;
        int Steps = 0;
        for (THtLineBlock* B = Run; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
            auto* T = AsTextElement(B->E);
            if (B->IsText() && T && !B->Flags.Has(trfHidden)) {
                const int Count = B->LogicalWidth > 0 || B->Count > 0 ? int(B->DisplayView().size()) : 0;
                if (T != &E) {
                    SelectFont(*T, RunOpacity);
                    // E itself was flagged in PaintLineText; the elements merged into its piece do
                    // not pass through there.
                    T->Flags.Include(efDrawn);
                    if (TO && T->Font && (T->Font->Style() != E.Font->Style() || Decorated(T)))
                        TO->SetStyle(T->Font->Style(), Offset + 1, Count, T->TextStyle.DecorationColor,
                                     T->TextStyle.DecorationStyle);
                    if (TO && T->TextStyle.Color != E.TextStyle.Color && !Doc.DefaultColorOnly)
                        TO->SetColor(T->TextStyle.Color, Offset + 1, Count);
                }
                const TRectF BR = ShiftedRect(B->LogicalR(), Pass.PaintOriginX, Pass.PaintOriginY);
                if (!Doc.GetHighlightText().isEmpty())
                    T->DrawHighlights(B, BR, &Flow);
                if (T->TextFlags.Has(tfInSelection) && !Doc.HideSelection) {
                    // A blended selection is gathered over the runs and added as one rectangle for
                    // the piece; the other kind is painted per run.
                    if (Doc.BlendedSelection)
                        NoteBlendedSelection(*T, B, BR);
                    else
                        T->DrawSelectionBackground(B, &Flow, Pass.ChildDI, BR);
                }
                if (Doc.SpellChecking)
                    T->DrawSpellingWave(B, BR, BR.Bottom - BR.Top);
                Offset += Count;
            }
            if (B == Last)
                break;
        }
    }

    void Draw(const TRectF& DR)
    {
        // Undecorated blanks draw nothing with plain strings, yet RunPass must still run for them
        // to show their selection.
        const bool Visible = !IsBlank(S) || Decorated(&E);
        const TCSSTextOverflow SavedOverflow = E.TextStyle.Overflow;
        // The style belongs to the element and outlives this piece, so the guard puts the overflow
        // back on every way out.
        const auto Restore = qScopeGuard([&] { E.TextStyle.Overflow = SavedOverflow; });
        // S already ends with its ellipsis, so the draw calls get plain clipping.
        if (Truncated)
            E.TextStyle.Overflow = toClip;
        E.TextStyle.RTL = Run->Bidi == bdRTL;
        std::unique_ptr<THtTextObject> TO;
        if (Pass.TextLayouts) {
            // May give null; the piece is then drawn with the plain string calls below.
            TO = Surface.CreateTextObject(S, *E.Font, E.TextStyle, DR, 1, qint32(S.size()));
            if (TO) {
                TO->Ellipsis = E.Style() && E.Style()->TextOverflow() == toEllipsis;
                if (!NoTextShadow(&E)) {
                    TElementShadow Sh;
                    E.Style()->TextShadow(Sh);
                    TO->Shadow = true;
                    TO->ShadowX = float(Sh.X.GetValue());
                    TO->ShadowY = float(Sh.Y.GetValue());
                    TO->ShadowColor = Sh.Color;
                }
            }
        }
        RunPass(TO.get());
        SelectFont(E, RunOpacity);
        PaintBlendedSelection(DR);
        if (TO) {
            Surface.DrawTextObject(*TO, DR, *E.Font);
            return;
        }
        if (!Visible)
            return;
        const float ContainerOpacity = Container.Style() ? Container.Style()->CalculatedOpacity : 1;
        // The ellipsis takes the container's opacity. If inline elements made the text fainter,
        // such as 0.25 against 0.5, one call cannot draw both parts.
        if (Truncated && std::fabs(RunOpacity - ContainerOpacity) > 1e-4f) {
            DrawEllipsisInContainerStyle(DR);
            return;
        }
        if (RunByRun)
            DrawRunsSeparately();
        else if (!TrailingBlanks.empty())
            DrawRtlTrailingBlanks(DR);
        else if (!NoTextShadow(&E))
            DrawShadowed(E, S, DR);
        else
            Surface.DrawString(S, DR, *E.Font, E.TextStyle, 1, qint32(S.size()));
    }

    // Widens the piece's blended selection by the selected part of B.
    void NoteBlendedSelection(const TTextElement& T, const THtLineBlock* B, const TRectF& BR)
    {
        // A run outside the selection leaves the edges untouched. Several selected runs become one
        // range from the leftmost to the rightmost edge.
        float X0 = 0;
        float X1 = 0;
        if (!T.SelectedSpan(B, BR.Right - BR.Left, X0, X1))
            return;
        SelLeft = std::min(SelLeft, BR.Left + X0);
        SelRight = std::max(SelRight, BR.Left + X1);
    }

    // The selected range of the piece joins the document's outline (on
    // every surface kind, so that a blended selection always shows).
    void PaintBlendedSelection(const TRectF& DR)
    {
        if (SelRight > SelLeft)
            Doc.AddSelectionRect(TRectF{SelLeft, DR.Top, SelRight, DR.Bottom});
    }

    // The kept text in the run's style, then the ellipsis in the
    // container's.
    void DrawEllipsisInContainerStyle(const TRectF& DR)
    {
        // The last character of a truncated S is the ellipsis.
        const QString Head = S.left(S.size() - 1);
        Surface.DrawString(Head, DR, *E.Font, E.TextStyle, 1, qint32(Head.size()));
        // Style and font bits are changed on the element's own objects, so both are saved and
        // restored for later pieces that use them.
        const THtTextStyle SavedStyle = E.TextStyle;
        const THtFontStyles SavedFont = E.Font->Style();
        const auto Restore = qScopeGuard([&] {
            E.TextStyle = SavedStyle;
            E.Font->SetStyleBits(SavedFont);
        });
        // Not null: a piece is truncated only after ApplyEllipsis found the container's style.
        TElementStyle* CS = Container.Style();
        E.TextStyle.Opacity = CS->CalculatedOpacity;
        if (!Doc.DefaultColorOnly)
            E.TextStyle.Color = Container.AdaptForeColor(CS->TextColor());
        E.TextStyle.DecorationColor = Container.AdaptForeColor(CS->TextDecorationColor());
        E.TextStyle.DecorationStyle = CS->TextDecorationStyle();
        THtFontStyles FS = E.Font->Style();
        // Clears the text's own underline and strike-out first, so that the ellipsis shows the
        // container's decoration alone.
        FS -= hfsUnderline;
        FS -= hfsStrikeOut;
        if (CS->TextDecorationLine() == tlUnderline)
            FS += hfsUnderline;
        if (CS->TextDecorationLine() == tlLineThrough)
            FS += hfsStrikeOut;
        E.Font->SetStyleBits(FS);
        const float X = DR.Left + Measure(E, Head);
        Surface.DrawString(Ellipsis, TRectF{X, DR.Top, DR.Right, DR.Bottom}, *E.Font, E.TextStyle, 1, 1);
    }

    TInnerPaintPass& Pass;
    THtLineBlock* Run;
    TTextElement& E;
    TElement& Container;
    THtDocument& Doc;
    THtCanvas& Surface;
    TFlow& Flow;
    QString S;
    THtLineBlock* Last = nullptr;
    // Differs from Last when the piece ends with an inline start or end block.
    THtLineBlock* LastText = nullptr;
    float HyphenW = 0;
    float RunOpacity = 1;
    // Stays relative to the flow; Paint adds the pass's origin when it builds the surface
    // rectangle.
    TRectF R;
    bool Truncated = false;
    bool RunByRun = false;
    // The blended selection's edges within the piece (empty while Left > Right).
    float SelLeft = std::numeric_limits<float>::max();
    // Starting from the opposite extremes makes the first selected run set both edges through min
    // and max.
    float SelRight = std::numeric_limits<float>::lowest();
    std::vector<THtLineBlock*> TrailingBlanks;
};

}  // namespace

// Binary search for the longest prefix not wider than Width, on the premise that longer prefixes
// are not narrower. With 8 characters of 10 each and Width 38 it probes 4 (40, too wide), 2 and 3,
// and gives 3. A negative Width gives 0.
int FitCharCount(const QString& S, float Width, const TPrefixMeasure& Measure)
{
    int Lo = 0;
    int Hi = int(S.size());
    while (Lo < Hi) {
        // Rounded up: with Hi = Lo + 1, rounding down would probe Lo again and not end.
        const int Probe = (Lo + Hi + 1) / 2;
        if (Measure(S.left(Probe)) <= Width)
            Lo = Probe;
        else
            Hi = Probe - 1;
    }
    const QChar* Begin = S.constData();
    const QChar* End = Begin + S.size();
    // Moves back to the start of a cluster, so that a cut does not separate a character from its
    // continuation. The result may be 0.
    while (Lo > 0 && Lo < S.size() && ClusterContinuationLength(Begin, Begin + Lo, End) > 0)
        --Lo;
    return Lo;
}

// Gives 0 for empty text, otherwise at least 1, extended over the characters that continue the
// first cluster.
int FirstClusterLength(const QString& S)
{
    if (S.size() < 2)
        return int(S.size());
    const QChar* Begin = S.constData();
    const QChar* End = Begin + S.size();
    int I = 1;
    while (I < S.size() && ClusterContinuationLength(Begin, Begin + I, End) > 0)
        ++I;
    return I;
}

// Spaces that may vanish or hang at a line's end, and so do not count as overflowing text.
// Preserved blanks qualify under pre-wrap but not through the blank flag under other white-space
// values.
bool IsSoftBreakSpace(const THtLineBlock& B)
{
    if (B.Flags.Has(trfLineBreak) || B.Flags.Has(trfCollapsible))
        return true;
    return B.Flags.Has(trfBlank) && B.E && B.E->Style() && B.E->Style()->WhiteSpace == wsPreWrap;
}

// True for a blank with width that has nothing visible after it on its line. Text with white-space
// pre is excluded.
bool IsTrailingBlank(const THtLineBlock& B)
{
    if (!B.Flags.Has(trfText) || !B.Flags.Has(trfBlank) || B.Flags.Has(trfLineBreak) || B.Flags.Has(trfHidden)
        || B.Flags.Has(trfTab) || B.LogicalWidth <= 0 || !B.E || !B.E->Style() || B.E->Style()->WhiteSpace == wsPre)
        return false;
    int Steps = 0;
    for (const THtLineBlock* N = B.NextBlock(); NextOnLine(N, B.Line) && Steps < LineBlockWalkLimit;
         N = N->NextBlock(), ++Steps) {
        // A preserved break ends the line, so what comes before it is trailing.
        if (N->Flags.Has(trfLineBreak) && N->E && N->E->Style() && N->E->Style()->WhiteSpace == wsPreWrap)
            break;
        const bool Invisible = N->Flags.Has(trfHidden) || N->Flags.Has(trfOutofFlow) || N->Flags.Has(trfInlineStart)
                               || N->Flags.Has(trfInlineEnd) || (!N->IsText() && N->Flags.Has(trfBlank));
        if (!Invisible && !(N->IsText() && N->Flags.Has(trfBlank)))
            return false;
    }
    return true;
}

// Begins with B itself and accepts null, so callers can pass NextBlock() directly.
bool LineHasMoreText(const THtLineBlock* B, int Line)
{
    int Steps = 0;
    for (; NextOnLine(B, Line) && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps)
        if (B->IsText() && !B->Flags.Has(trfHidden) && !IsSoftBreakSpace(*B) && !IsBlank(B->DisplayView()))
            return true;
    return false;
}

// Uses the same half-pixel tolerance as ApplyEllipsis, so both agree on what overflows.
bool RunsBeyond(const THtLineBlock* B, int Line, float W)
{
    int Steps = 0;
    for (; NextOnLine(B, Line) && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps)
        if (B->IsText() && !B->Flags.Has(trfHidden) && !IsSoftBreakSpace(*B) && B->Left + B->LogicalWidth > W + 0.5f)
            return true;
    return false;
}

// Entry point for the layer walk, which continues after the returned block. Run->E is tested for
// the document first; every later use of it relies on that early return.
THtLineBlock* PaintLineText(TInnerPaintPass& Pass, THtLineBlock* Run)
{
    auto* E = AsTextElement(Run->E);
    THtDocument* Doc = Run->E ? Run->E->GetDocument() : nullptr;
    if (!Doc || !Doc->Surface)
        return Run;
    if (!E) {
        Run->E->DrawRun(Pass.Flow, Run, Pass.ChildDI);
        return Run;
    }
    // Painted in this pass, hidden or not: hit tests may find it.
    E->Flags.Include(efDrawn);
    // Returns Run, so the runs after a hidden text are each considered separately.
    if (E->HiddenByDeclaredVisibility())
        return Run;
    return TPiecePainter(Pass, Run, *E).Paint();
}

// 0 means no clamping. The value counts only for horizontal, single-column block, inline-block and
// list-item boxes that have their own flow and are neither replaced elements nor tables;
// ApplyEllipsis uses it to tell a clamped box from a flex box.
int TElement::LineClampLines() const
{
    TElementStyle* S = Style();
    const TDisplayStyle D = Display();
    if (!S || !SelfFlow || (D != dsBlock && D != dsInlineBlock && D != dsListItem) || Flags.Has(efVertical)
        || ColumnCount() > 1 || IsReplacedElement() || TableQueries().IsTable(this))
        return 0;
    return S->DudLineClamp();
}
