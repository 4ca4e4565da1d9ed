#pragma once
// Bidi class resolution of line blocks: the character classes it reads,
// the tests over one block's characters, the explicit formatting stack,
// bracket pairing and the run clean-up of a line, and the saving and
// restoring of classes around an isolate pass. Blocks are never split
// here: each keeps one resolved class.

#include "pressbench/dom/char_classes.h"

#include <QChar>

#include <vector>

class TElement;
class TFlow;
class THtLineBlock;

enum THtBidiScopeKind
{
    bskNone,
    bskIsolate,
    bskEmbed,
    bskOverride
};

// --- character classes (one UTF-16 unit)
// bdLTR, bdRTL, bdWeakLRT for digits, else bdNeutral.
THtTextRunBidi StrongBidiClass(QChar Ch);
bool IsArabicNumberChar(QChar Ch);
bool IsEuropeanTerminator(QChar Ch);
// True for a bracket; Opening is the code of its opening bracket.
bool BracketOf(QChar Ch, char16_t& Opening, bool& Opens);
bool IsExplicitFormatChar(QChar Ch);  // U+202A..U+202E, U+2066..U+2069
bool IsBidiMarkChar(QChar Ch);        // LRM, RLM, ALM
// Emoji and tag code points, neutral when met as surrogate pairs.
bool IsNeutralSupplementary(char32_t CodePoint);

// --- block tests (no for blocks without text or outside their text)
// Blocks of 1..8 marks: LRM only -> bdLTR, RLM/ALM only -> bdRTL; else
// bdNeutral.
THtTextRunBidi MarkClass(const THtLineBlock* Block);
// The first strong class scanning back from the block's last character;
// every character spends one unit of Budget. Budget is below 0 afterwards
// when the scan was stopped undecided (explicit formatting character,
// surrogate pair outside the emoji ranges, budget spent).
THtTextRunBidi LastStrongClass(const THtLineBlock* Block, int& Budget, bool ArabicAsNeutral);
// 1..8 characters holding exactly one bracket.
bool BracketBlock(const THtLineBlock* Block, char16_t& Opening, bool& Opens);
bool HasBracket(const THtLineBlock* Block);  // 1..8 characters
bool BracketBeforeStrong(const THtLineBlock* Block);
bool IsArabicNumberBlock(const THtLineBlock* Block);
bool IsTerminatorBlock(const THtLineBlock* Block);  // 1..4 terminators
bool IsEuropeanNumberBlock(const THtLineBlock* Block);

// The stack of embeddings, overrides and isolates opened by formatting
// characters, carried across the blocks of a line.
class THtExplicitBidiStack
{
public:
    struct TEntry
    {
        THtBidiScopeKind Kind = bskNone;
        THtTextRunBidi Dir = bdNeutral;
        int Scope = 0;  // pushes counted from 1
    };
    static constexpr int MaxDepth = 126;

    // False when Ch is not a formatting character (the stack is unchanged).
    bool Apply(QChar Ch);
    int Depth() const { return int(FEntries.size()); }
    // Empty entries for an empty stack.
    TEntry Outermost() const;
    TEntry Innermost() const;

private:
    void Push(THtBidiScopeKind Kind, THtTextRunBidi Dir);

    std::vector<TEntry> FEntries;
    int FPushes = 0;
};

// What a line's pairing sees of one block.
struct THtBracketSlot
{
    THtTextRunBidi Bidi = bdNeutral;
    bool IsBracket = false;
    char16_t Opening = 0;
    bool Opens = false;
};
constexpr int MaxOpenBrackets = 63;
// Pairs the neutral bracket blocks of a sequence with base class Base and
// writes the classes the pairs take into Slots.
void ResolveBracketPairs(std::vector<THtBracketSlot>& Slots, THtTextRunBidi Base);

// The leading, trailing and run clean-up of the resolved classes of a line
// (in logical order) around the paragraph class Base.
void ResolveLineRuns(std::vector<THtTextRunBidi>& Classes, THtTextRunBidi Base);

// Walking up from the block's element (from its parent for an inline mark)
// to Owner: the outermost inline element whose dir attribute names the
// direction opposite to Dir; nil when none.
TElement* OppositeDirElement(const THtLineBlock* Block, THtTextRunBidi Dir, const TElement* Owner);

// Resolves the classes of the blocks FirstBox..LastBox of a line of Flow in
// place: per sequence of blocks sharing an opposite-dir element, initial
// classes from strong text and marks, numbers after the last strong class,
// bracket pairs and tabs; then the runs of the line around the owner's
// direction. A chain that ends before LastBox sets the flow's pen to 0.
void ResolveLineBidi(TFlow* Flow, THtLineBlock* FirstBox, THtLineBlock* LastBox);

// Unless Again, IsoWas := Bidi; IsoNow := Bidi (FirstBox to LastBox).
void SaveIsolateBidi(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool Again);
void RestoreIsolateBidi(THtLineBlock* FirstBox, THtLineBlock* LastBox);
// Undoes an isolate pass on one block unless its class changed since.
void RestoreBlockBidi(THtLineBlock* Block);
