#pragma once
// THtLineBlock: one placed piece of inline content of one element in a
// flow; THtLineBlocks: the owning list of an element's blocks; THtWord: a
// word spanning blocks of one chain; and the small predicates over blocks
// that line layout and line breaking share.
//
// Where the members live: line_block.cpp (links, flags, geometry and the
// block predicates), line_block_walk.cpp (document-order walks, lines,
// words and word selection).

#include "pressbench/canvas/text_split.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_lists.h"

#include <QString>

#include <atomic>

class TElement;
struct THtWord;

// Bound of every walk along a chain (the chains are made by flows and hold
// far fewer blocks; a broken chain then ends the walk).
constexpr int LineBlockWalkLimit = 1 << 28;

// A new serial number for a line block: never 0, so 0 can mean "none".
inline quint32 NextLineBlockSerial()
{
    static std::atomic<quint32> Counter{0};
    quint32 Value = ++Counter;
    while (Value == 0)
        Value = ++Counter;
    return Value;
}

// Set once a block carries a tab: a tab's width turns negative outside the
// hang marks, so only a walk over the whole chain restores it.
void NoteTabBlock();
bool TabBlocksMade();

class THtLineBlock : public THtTextRun
{
public:
    THtLineBlock() = default;
    // Leaves its chain.
    ~THtLineBlock() override;
    THtLineBlock(const THtLineBlock&) = delete;
    THtLineBlock& operator=(const THtLineBlock&) = delete;

    // --- links (the setters keep both directions consistent; linking a
    // block to itself raises EAssertionFailed "Assertion failure")
    THtLineBlock* NextBlock() const { return FNextBlock; }
    THtLineBlock* PreviousBlock() const { return FPreviousBlock; }
    void SetNextBlock(THtLineBlock* Value);
    void SetPreviousBlock(THtLineBlock* Value);
    // Takes the block out of its chain; neighbours that do not point back
    // to it are left alone.
    void RemoveFromFlow();
    // Flags from the element's kind (block-level, out of flow).
    void UpdateFlags();

    // --- writing-mode independent geometry (vertical: E has efVertical)
    float X() const;
    float Y() const;
    float XSize() const;
    float YSize() const;
    void SetX(float Value);
    void SetY(float Value);
    void SetXSize(float Value);
    void SetYSize(float Value);
    // The rectangle in E's coordinates: the points (X, Y) and
    // (X + XSize, Y + YSize), so horizontal blocks give (Left, Top,
    // Left + LogicalWidth, Top + LogicalHeight).
    TRectF LogicalR() const;
    // LogicalR's corners mapped through E.ClienttoDocument.
    TRectF RealRect() const;

    // --- queries
    bool IsText() const { return Flags.Has(trfText); }
    bool IsLineBreak() const { return Flags.Has(trfLineBreak); }
    bool InFlow() const { return !Flags.Has(trfOutofFlow); }
    bool IsLineElement() const;
    qint32 LastChar() const { return Start + Count - 1; }
    float Descent() const { return LogicalHeight - Ascent; }
    qint32 VisibleLength() const;
    bool IsLetters() const;
    bool IsNumbers() const;
    bool CanBreakAfter() const;
    // The white-space rule that applies to breaking around the block.
    TWhiteSpace WhiteSpace() const;
    bool CanBreakBefore() const;
    // The Count characters of E's content from Start.
    QString Text() const;
    // The piece of the text element's display text; empty for line breaks.
    QString DisplayText() const;
    // The same piece without a copy, valid while the text stays unchanged.
    QStringView DisplayView() const;
    // Both elements have the same container.
    bool SameBlock(const THtLineBlock* ABlock) const;
    bool SameLine(const THtLineBlock* Block) const;

    // --- navigation in document order (nil at the ends)
    THtLineBlock* Next() const;
    THtLineBlock* Previous() const;
    THtLineBlock* NextVisible() const;
    THtLineBlock* PreviousVisible() const;
    // The deepest last block of the nested flows under this block.
    THtLineBlock* Last() const;
    THtLineBlock* LineStart() const;
    THtLineBlock* LineEnd() const;
    THtLineBlock* WrappedLineStart() const;
    // X: a document x coordinate.
    THtLineBlock* Nearestto(float AX) const;
    QString FullLineText() const;

    // --- words
    // True when the block is a word piece; W then holds the word.
    bool GetWord(THtWord& W) const;
    // CharPos: a 1-based position in E's content.
    void SelectWordAt(qint32 CharPos, bool ALeft, bool ARight);

    // The one-byte members and bits fill the tail of the text run and the
    // four-byte ones come before the pointers: documents hold a block per
    // word.
    qint8 BidiScope = 0;
    quint8 NestLvl : 7 = 0;  // the bidi level plus one; levels stop at 125
    bool HangMark : 1 = false;
    bool TabTwin : 1 = false;
    THtTextRunBidi IsoWas : 2 = bdLTR;
    THtTextRunBidi IsoNow : 2 = bdLTR;
    TVAlign VAlign : 3 = vaBaseLine;
    float Left = 0;
    float Top = 0;
    float LogicalHeight = 0;
    float Ascent = 0;
    qint32 TabSkip = 0;
    // The identity of the block in the pager's progress marks.
    const quint32 Serial = NextLineBlockSerial();
    TElement* E = nullptr;  // not owned

private:
    bool Vertical() const;
    // Forward (or backward) in document order to the first visible block.
    THtLineBlock* WalkVisible(bool Forward) const;
    // The separator scan of SelectWordAt towards the word's start or end,
    // going on into neighbouring text blocks of the same line.
    void SelectWordEdge(qint32 CharPos, bool Forward);

    THtLineBlock* FNextBlock = nullptr;      // not owned
    THtLineBlock* FPreviousBlock = nullptr;  // not owned
};

// A word spanning blocks of one chain (both not owned).
struct THtWord
{
    THtLineBlock* StartBlock = nullptr;
    THtLineBlock* EndBlock = nullptr;

    QString Text() const;
    // The absolute position of the word's first (last) character: the line
    // position of its element plus the character index.
    int AbsoluteStart() const;
    int AbsoluteEnd() const;
    // Makes the word the document selection.
    void Select() const;
    // The element of some block of the word lies in the document selection.
    bool InSelection() const;
};

class THtLineBlocks : public THtObjectList<THtLineBlock>
{
public:
    THtLineBlocks() : THtObjectList<THtLineBlock>(true) {}

    // A new block of AE appended to the list, its flags set.
    THtLineBlock* CreateBlock(TElement* AE);
    THtLineBlock* GetBlock(int Index) const { return Get(Index); }
    // The first block placed on Line, nil when none.
    THtLineBlock* GetLineBlock(qint32 ALine) const;
};

bool IsZeroWidthWbr(const THtLineBlock* Block);
bool WbrFollowsBreak(const THtLineBlock* Block);
bool WbrHasNoInkSince(const THtLineBlock* Block, const THtLineBlock* Until);
void ResetIsolation(THtLineBlock* Block);
// A forced line break, or a block box (a block box is never an object, so
// never an object neutral): the walks for the bidi context stop there.
bool IsLineStop(const THtLineBlock* Block);
