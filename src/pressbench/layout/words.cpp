// Words of a flow and the spelling marks of their blocks.

#include "pressbench/layout/words.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

namespace {

// Gives NextBlock the plain function form that THtBlockStep needs.
THtLineBlock* NextInFlow(const THtLineBlock* B)
{
    return B->NextBlock();
}

bool StartsWithLetter(const QString& S)
{
    return !S.isEmpty() && S.front().isLetter();
}

}  // namespace

bool IsWordBlock(const THtLineBlock* B, bool LettersOnly)
{
    if (!B || !B->IsText() || B->Flags.Has(trfHidden) || B->Flags.Has(trfLineBreak) || B->Flags.Has(trfBlank)
        || B->Flags.Has(trfSpace))
        return false;
    return !LettersOnly || B->IsLetters();
}

bool IsInlineMark(const THtLineBlock* B)
{
    return B && (B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd));
}

bool FindWordFrom(THtLineBlock* Start, THtBlockStep Skip, THtBlockStep Extend, bool LettersOnly, bool VisibleOnly,
                  THtWord& W)
{
    THtLineBlock* B = Start;
    // Both loops share this count, so the limit bounds the whole search. Reaching it while
    // skipping means no word and leaves W untouched; reaching it while extending just ends the
    // word there.
    int Steps = 0;
    while (B && !(IsWordBlock(B, LettersOnly) && (!VisibleOnly || (B->E && B->E->Visible())))
           && ++Steps < LineBlockWalkLimit)
        B = Skip(B);
    if (!B || Steps >= LineBlockWalkLimit)
        return false;
    W.StartBlock = B;
    W.EndBlock = B;
    // VisibleOnly is not tested here, only for the first block. For blocks "ab", start mark, "cd",
    // end mark, space, EndBlock gets as far as the end mark and is then moved back to "cd".
    for (THtLineBlock* N = Extend(B);
         N && (IsWordBlock(N, LettersOnly) || IsInlineMark(N)) && ++Steps < LineBlockWalkLimit; N = Extend(N))
        W.EndBlock = N;
    // A word ends on text: trailing marks belong to what follows.
    while (W.EndBlock != W.StartBlock && IsInlineMark(W.EndBlock) && W.EndBlock->PreviousBlock())
        W.EndBlock = W.EndBlock->PreviousBlock();
    return true;
}

bool TElement::GetFirstWord(THtWord& W)
{
    // A null StartBlock makes GetNextSiblingWord begin at the flow's first block.
    W.StartBlock = nullptr;
    return GetNextSiblingWord(W, true);
}

bool TElement::GetNextSiblingWord(THtWord& W, bool LettersOnly)
{
    if (!SelfFlow)
        return false;
    // Resumes after the previous word's last block; without an EndBlock there is no start and the
    // search fails.
    THtLineBlock* Start = W.StartBlock ? (W.EndBlock ? W.EndBlock->NextBlock() : nullptr) : SelfFlow->FirstBlock;
    return FindWordFrom(Start, NextInFlow, NextInFlow, LettersOnly, false, W);
}

void TElement::ProcessSpellcheck()
{
    // Set before the tests below, so the element counts as checked even without a handler.
    Flags.Include(efSpellChecked);
    if (!Document || !Document->OnSpellCheck || !Document->SpellChecking)
        return;
    THtWord W;
    int Steps = 0;
    // The words of the own flow, also for the document, whose GetFirstWord
    // walks the whole tree.
    for (bool Found = TElement::GetFirstWord(W); Found && ++Steps < LineBlockWalkLimit;
         Found = GetNextSiblingWord(W, true)) {
        const QString Text = W.Text();
        // Text that does not start with a letter counts as correct and never reaches the handler.
        const bool Correct = !StartsWithLetter(Text) || Document->OnSpellCheck(W.StartBlock->E, Text);
        int Walk = 0;
        for (THtLineBlock* B = W.StartBlock; B && Walk < LineBlockWalkLimit; B = B->NextBlock(), ++Walk) {
            // Writes the flag either way, so a word that is now correct loses an earlier mark.
            if (B->IsText())
                B->Flags.Set(trfSpellIncorrect, !Correct);
            // Tested after marking, so the end block is included.
            if (B == W.EndBlock)
                break;
        }
    }
}
