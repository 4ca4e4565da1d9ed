#pragma once
// The directional scopes around each block of a line: the explicit
// embeddings, overrides and isolates that formatting characters open, the
// scope that markup opens, and the isolates they form. Only lines with an
// atomic object outside any scope need them: text resolves without.

#include "pressbench/layout/bidi_resolve.h"

#include <vector>

// What surrounds one block of a line.
struct THtBlockScope
{
    // The formatting-character stack before the block's text.
    THtExplicitBidiStack::TEntry Outer;
    THtExplicitBidiStack::TEntry Inner;
    // The outermost markup scope (bskNone without one).
    THtBidiScopeKind Markup = bskNone;
    const TElement* MarkupElement = nullptr;
    THtTextRunBidi MarkupDir = bdNeutral;
    // In an isolate: of markup (its element) or of formatting characters.
    bool Isolated = false;
    const TElement* IsoElement = nullptr;
    THtTextRunBidi IsoDir = bdNeutral;
    bool IsoOverride = false;
    int IsoNumber = 0;  // shared by consecutive blocks of one isolate, from 1
    // Inside a markup or explicit embedding or override.
    bool Embedded = false;
    // The class the isolate pass sees: neutral inside an isolate, the scope's
    // direction inside an embedding, else the class resolved so far.
    THtTextRunBidi IsoClass = bdNeutral;
};

// Walking up from the block's element's parent to UpTo (never past the
// document), over inline elements with a style: the outermost scope that
// unicode-bidi, bdi, bdo or a dir attribute opens.
THtBidiScopeKind MarkupScopeOf(const THtLineBlock* Block, const TElement* UpTo, const TElement*& Element,
                               THtTextRunBidi& Dir);

// Fills Scopes (one per block of Line) for the blocks whose Skip is false:
// the formatting-character states, markup scopes, isolates and their
// numbers. IsoClass is left to the caller.
void RecordLineScopes(const std::vector<THtLineBlock*>& Line, const std::vector<bool>& Skip, const TElement* Owner,
                      std::vector<THtBlockScope>& Scopes);
