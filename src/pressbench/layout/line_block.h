#pragma once
// THtLineBlock: one placed piece of inline content of one element in a
// flow; THtLineBlocks: the owning list of an element's blocks.

#include "pressbench/canvas/text_split.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_lists.h"

class TElement;

class THtLineBlock : public THtTextRun
{
public:
    // The block's rectangle; the logical axes are exchanged for an element
    // in vertical writing.
    TRectF R() const;
    // The white-space rule that applies to breaking around the block.
    TWhiteSpace WhiteSpace() const;
    bool CanBreakBefore() const;

    THtLineBlock* NextBlock = nullptr;      // not owned
    THtLineBlock* PreviousBlock = nullptr;  // not owned
    qint8 BidiScope = 0;
    qint8 NestLvl = 0;
    bool HangMark = false;
    TElement* E = nullptr;  // not owned
    float Left = 0;
    float Top = 0;
    float LogicalHeight = 0;
    float Ascent = 0;
};

class THtLineBlocks : public THtObjectList<THtLineBlock>
{
public:
    THtLineBlocks() : THtObjectList<THtLineBlock>(true) {}

    // A new block of E appended to the list.
    THtLineBlock* CreateBlock(TElement* AE);
    THtLineBlock* GetBlock(int Index) const { return Get(Index); }
};
