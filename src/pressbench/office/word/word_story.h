#pragma once
// The state of one story conversion: the table, row and cell elements it
// opened, the frame being grouped, and the paragraph being merged into the
// next one.

#include <QString>

#include <array>
#include <map>

class TCSSStyleSet;
class THtmlNode;
struct TWordPropertyList;

// What a paragraph's own character properties say to all of its runs: a
// letter spacing, small capitals or upper case.
struct TWordParaCharState
{
    QString Spacing;  // only a non-zero spacing
    bool SmallCaps = false;
    bool Upper = false;
};
// Takes letter-spacing and small capitals out of the paragraph's set into
// State.
void TakeParagraphCharState(TCSSStyleSet& ParaSet, TWordParaCharState& State);
// Gives a run's set the paragraph's spacing and capitals where the run says
// nothing of its own.
void ApplyParagraphCharState(const TWordParaCharState& State, const TWordPropertyList* Run, TCSSStyleSet& Set);
// A letter-spacing with a non-zero digit.
bool HasNonZeroSpacing(const TCSSStyleSet& Set);

struct TWordStoryCall
{
    int Tables = 0;
    int Rows = 0;
    int Cells = 0;
    int FrameWidth = -1;
    int FramePosition = -1;
    int FrameWrap = -1;            // the open frame's wrap code, -1 when not given
    THtmlNode* Merging = nullptr;  // the element of a paragraph merged into the next
    bool DeletedMode = false;
    int MarkerSection = 0;
    bool FrameOnly = false;  // no unframed text yet
    bool FramePositionChanged = false;
    // The frame style each framed table took.
    std::map<THtmlNode*, QString> TableFrames;
    // Per table depth: some paragraph of the row was deleted in full / some
    // run of the row survived.
    std::array<bool, 66> RowDeleted{};
    std::array<bool, 66> RowSurvived{};
};

// Moves Node, with its subtree, to the end of NewParent's children.
void MoveWordNode(THtmlNode* Node, THtmlNode* NewParent);
bool IsWordTag(const THtmlNode* Node, const char16_t* Tag);
