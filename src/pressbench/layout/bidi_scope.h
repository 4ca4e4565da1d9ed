#pragma once
// The bidi class of atomic inline boxes (images, inline blocks, inline
// flex and inline tables, out-of-flow runs). They carry no characters, so
// their class comes from the bidi context of their inline ancestors; the
// context is computed once per box pass and cached in BidiScope of the
// box's line block (0 not computed, 1 none, 2 ltr or isolated, 3 rtl).

#include "pressbench/canvas/text_split.h"

class THtLineBlock;
class TStyledHTMLNode;

bool IsAtomicInlineObject(const THtLineBlock* Block);
// True when the box has a bidi scope; computes and caches it first.
bool ObjectBidiScope(THtLineBlock* Block);
THtTextRunBidi ObjectBidiClass(THtLineBlock* Block);
// An atomic inline object outside any bidi scope.
bool IsPlainBidiObject(THtLineBlock* Block);
// A forced line break, or a block run that is not a plain object.
bool BreaksBidiRun(THtLineBlock* Block);

bool IsIsolateOverride(const TStyledHTMLNode* E);
bool HasBidiSetting(const TStyledHTMLNode* E);
bool AncestorHasBidiSetting(const TStyledHTMLNode* E);
