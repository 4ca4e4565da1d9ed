#pragma once
// Words as runs of line blocks: a word block carries text and is neither
// hidden, a line break, a blank nor a space; inline start and end marks
// may sit between the blocks of one word but never end it.

class THtLineBlock;
struct THtWord;

bool IsWordBlock(const THtLineBlock* B, bool LettersOnly);
bool IsInlineMark(const THtLineBlock* B);

// The word from Start on: skips to the first word block (one whose element
// is visible when VisibleOnly) along Skip, stretches over the word blocks
// and marks that follow along Extend, and ends on text. The steps give the
// block after a block (within a flow, or over the whole document). False
// when no word is left.
using THtBlockStep = THtLineBlock* (*)(const THtLineBlock* B);
bool FindWordFrom(THtLineBlock* Start, THtBlockStep Skip, THtBlockStep Extend, bool LettersOnly, bool VisibleOnly,
                  THtWord& W);
