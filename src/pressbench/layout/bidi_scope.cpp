/*
 * Decides whether an atomic box, which has no characters to classify, stands in a bidi context set
 * by its ancestors, and in which direction. The first question about a block walks up from the
 * parent of its element, with TScopeWalk carrying what nearer ancestors settled; the answer is
 * cached in the block and later questions read it. The class and run-break tests build on that
 * cached answer, so it has to be set back to 0 when the box is computed again, or an old context
 * would persist.
 */
#include "pressbench/layout/bidi_scope.h"

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/line_block.h"

namespace {

// Box computation writes a literal 0 to make the next question walk again, so this value has to
// stay 0.
constexpr qint8 ScopeUnknown = 0;
constexpr qint8 ScopeNone = 1;
constexpr qint8 ScopeLTR = 2;
constexpr qint8 ScopeRTL = 3;

QString DirAttribute(const TStyledHTMLNode* E)
{
    return E->GetAttribute(u"dir").trimmed().toLower();
}

TCSSUnicodeBidi UnicodeBidiOf(const TStyledHTMLNode* E)
{
    return E->BaseStyle() ? E->BaseStyle()->UnicodeBidi() : ubNormal;
}

bool IsRTL(const TStyledHTMLNode* E)
{
    return E->BaseStyle() && E->BaseStyle()->CalculatedDirection == cdRTL;
}

bool DeclaresDirection(const TStyledHTMLNode* E)
{
    return E->BaseStyle() && E->BaseStyle()->PropertySet[cspDirection];
}

bool IsDocument(const TStyledHTMLNode* E)
{
    return dynamic_cast<const THtDocument*>(E) != nullptr;
}

// The state of the ancestor walk of ObjectBidiScope.
struct TScopeWalk
{
    // ScopeOpen holds while only inline ancestors have been met; PassedBlock is set by a
    // non-inline one that declares no direction.
    bool ScopeOpen = true;
    bool PassedBlock = false;
    // Set by the nearest inline ancestor with a bidi setting that decided nothing itself; an
    // override further out then takes ExplicitRTL instead of its own direction.
    bool Explicit = false;
    bool ExplicitRTL = false;
};

// One ancestor A of the walk; answers the scope it decides (ScopeNone to go
// on) and false in Stop when the walk ends without a scope.
qint8 ScopeOfAncestor(const TStyledHTMLNode* A, TScopeWalk& W, bool& Stop)
{
    const bool Inline = A->Display() == dsInline;
    if (!Inline)
        W.ScopeOpen = false;
    const TCSSUnicodeBidi UB = UnicodeBidiOf(A);
    const QString Dir = DirAttribute(A);
    const bool Override = UB == ubBidiOverride || UB == ubIsolateOverride || A->Tag() == u"bdo";
    // A bdo or isolate-override without another setting nearer the box or on its own inline
    // ancestors does not decide as an override; it is recorded as Explicit below.
    const bool Isolated = W.ScopeOpen && !W.Explicit && IsIsolateOverride(A) && !AncestorHasBidiSetting(A);
    qint8 Scope = ScopeNone;
    if (Override && !Isolated && !W.PassedBlock) {
        const bool RTL = W.Explicit ? W.ExplicitRTL : IsRTL(A);
        Scope = RTL ? ScopeRTL : ScopeLTR;
    } else if (!Isolated && (UB == ubPlainText || A->Tag() == u"bdi" || (W.ScopeOpen && UB != ubNormal)))
        Scope = ScopeLTR;
    if (Scope == ScopeNone && Dir == u"auto")
        Scope = ScopeLTR;
    if (Scope == ScopeNone && !Inline) {
        // A block that declares its direction ends the walk; past one that does not, overrides
        // further out no longer decide.
        if (DeclaresDirection(A))
            Stop = true;
        else
            W.PassedBlock = true;
    }
    if (Scope == ScopeNone && !Stop && W.ScopeOpen && !W.Explicit && HasBidiSetting(A)) {
        W.Explicit = true;
        // The value ltr always gives left-to-right, rtl is enough by itself only on a bdo or
        // isolate-override, and the rest follows the computed direction.
        W.ExplicitRTL = (IsIsolateOverride(A) && Dir == u"rtl") || (Dir != u"ltr" && IsRTL(A));
    }
    return Scope;
}

}  // namespace

bool IsAtomicInlineObject(const THtLineBlock* Block)
{
    if (!Block || !Block->E || Block->Flags.Has(trfText) || Block->Flags.Has(trfInlineStart)
        || Block->Flags.Has(trfInlineEnd))
        return false;
    // Tested before trfBlock, so an out-of-flow run counts even when it carries both flags.
    if (Block->Flags.Has(trfOutofFlow))
        return true;
    if (Block->Flags.Has(trfBlock))
        return false;
    if (Block->E->IsReplacedElement())
        return true;
    const TDisplayStyle D = Block->E->Display();
    return D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

bool IsIsolateOverride(const TStyledHTMLNode* E)
{
    const TCSSUnicodeBidi UB = UnicodeBidiOf(E);
    return UB == ubIsolateOverride || (E->Tag() == u"bdo" && UB == ubNormal);
}

bool HasBidiSetting(const TStyledHTMLNode* E)
{
    if (E->Display() == dsInline && UnicodeBidiOf(E) != ubNormal)
        return true;
    if (E->Tag() == u"bdi" || E->Tag() == u"bdo")
        return true;
    const QString Dir = DirAttribute(E);
    return Dir == u"ltr" || Dir == u"rtl" || Dir == u"auto";
}

bool AncestorHasBidiSetting(const TStyledHTMLNode* E)
{
    for (const TStyledHTMLNode* A = E->StyledParent();
         A && A->BaseStyle() && !IsDocument(A) && A->Display() == dsInline; A = A->StyledParent())
        if (HasBidiSetting(A))
            return true;
    return false;
}

bool ObjectBidiScope(THtLineBlock* Block)
{
    if (Block->BidiScope == ScopeUnknown) {
        // Written before the walk, so that a block without an element is cached as none too.
        Block->BidiScope = ScopeNone;
        if (!Block->E)
            return false;
        TScopeWalk W;
        bool Stop = false;
        for (const TStyledHTMLNode* A = Block->E->StyledParent();
             A && Block->BidiScope == ScopeNone && !Stop && !IsDocument(A); A = A->StyledParent())
            if (A->BaseStyle())
                Block->BidiScope = ScopeOfAncestor(A, W, Stop);
    }
    return Block->BidiScope != ScopeNone;
}

THtTextRunBidi ObjectBidiClass(THtLineBlock* Block)
{
    // No scope and a left-to-right scope both give bdLTR; a caller that must tell them apart asks
    // ObjectBidiScope first.
    return ObjectBidiScope(Block) && Block->BidiScope == ScopeRTL ? bdRTL : bdLTR;
}

bool IsPlainBidiObject(THtLineBlock* Block)
{
    return IsAtomicInlineObject(Block) && !ObjectBidiScope(Block);
}

bool BreaksBidiRun(THtLineBlock* Block)
{
    return Block->Flags.Has(trfLineBreak) || (Block->Flags.Has(trfBlock) && !IsPlainBidiObject(Block));
}
