/*
 * Works out which directional scope surrounds each block of a line, from formatting characters in
 * the text and from markup. RecordLineScopes first runs one stack of formatting characters over
 * the whole line, then looks up the markup scope of each block and combines the two. Isolates get
 * their numbers in that second pass, which compares a block with the one before it.
 */
#include "pressbench/layout/bidi_line_scopes.h"

#include "pressbench/css/element_style.h"
#include "pressbench/layout/bidi_scope.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/line_block.h"

namespace {

THtBidiScopeKind ScopeOfElement(const TElement* A)
{
    // An embed or override in unicode-bidi is decided before the dir attribute: dir="rtl" alone
    // gives an isolate, but with unicode-bidi: embed it gives an embedding. BaseStyle() must not
    // be null; MarkupScopeOf checks that before calling.
    const TCSSUnicodeBidi UB = A->BaseStyle()->UnicodeBidi();
    if (UB == ubBidiOverride)
        return bskOverride;
    if (UB == ubEmbed)
        return bskEmbed;
    const QString Dir = A->GetAttribute(u"dir").trimmed().toLower();
    if (UB == ubIsolate || UB == ubIsolateOverride || UB == ubPlainText || A->Tag() == u"bdi" || A->Tag() == u"bdo"
        || Dir == u"ltr" || Dir == u"rtl" || Dir == u"auto")
        return bskIsolate;
    return bskNone;
}

// The state of the formatting-character stack before each block's text.
void RecordExplicitStates(const std::vector<THtLineBlock*>& Line, const std::vector<bool>& Skip,
                          std::vector<THtBlockScope>& Scopes)
{
    THtExplicitBidiStack Stack;
    for (size_t i = 0; i < Line.size(); ++i) {
        if (Skip[i])
            continue;
        THtBlockScope& S = Scopes[i];
        const auto Record = [&] {
            S.Outer = Stack.Outermost();
            S.Inner = Stack.Innermost();
        };
        // This first record serves blocks without ordinary text. For others it is replaced at the
        // first character the stack doesn't take, so a block with an embedding character followed
        // by "abc" is recorded inside that embedding.
        Record();
        const int StartDepth = Stack.Depth();
        bool Text = false;
        for (QChar Ch : Line[i]->IsText() ? Line[i]->Text() : QString()) {
            // Apply stands first in the test because it must see every character, including those
            // after the text has begun: closers there change the state for the next block.
            if (!Stack.Apply(Ch) && !Text) {
                Text = true;
                Record();
            }
        }
        // A block of closers belongs to what follows them.
        if (!Text && Stack.Depth() < StartDepth)
            Record();
    }
}

}  // namespace

THtBidiScopeKind MarkupScopeOf(const THtLineBlock* Block, const TElement* UpTo, const TElement*& Element,
                               THtTextRunBidi& Dir)
{
    THtBidiScopeKind Kind = bskNone;
    if (!Block->E)
        return Kind;
    int Depth = 0;
    // The walk doesn't stop at a hit, so each scope found further out replaces the one before and
    // the outermost remains. Element and Dir keep the caller's values when none is found.
    for (const THtNode* N = Block->E->Parent(); N && N != UpTo && ++Depth < LineBlockWalkLimit; N = N->Parent()) {
        const TElement* A = AsElement(N);
        if (!A || !A->Parent())  // the document
            break;
        if (!A->BaseStyle() || A->Display() != dsInline)
            continue;
        const THtBidiScopeKind K = ScopeOfElement(A);
        if (K == bskNone)
            continue;
        const QString D = A->GetAttribute(u"dir").trimmed().toLower();
        Kind = K;
        Element = A;
        // An explicit ltr or rtl decides; with dir="auto" or no dir the element's calculated
        // direction does.
        Dir = D == u"rtl" || (D != u"ltr" && A->BaseStyle()->CalculatedDirection == cdRTL) ? bdRTL : bdLTR;
    }
    return Kind;
}

void RecordLineScopes(const std::vector<THtLineBlock*>& Line, const std::vector<bool>& Skip, const TElement* Owner,
                      std::vector<THtBlockScope>& Scopes)
{
    Scopes.assign(Line.size(), {});
    RecordExplicitStates(Line, Skip, Scopes);
    int Number = 0;
    const THtBlockScope* Previous = nullptr;
    for (size_t i = 0; i < Line.size(); ++i) {
        if (Skip[i])
            continue;
        THtBlockScope& S = Scopes[i];
        S.Markup = MarkupScopeOf(Line[i], Owner, S.MarkupElement, S.MarkupDir);
        // An isolate from markup goes before formatting characters, which count only when the
        // block has no markup scope at all.
        if (S.Markup == bskIsolate) {
            S.Isolated = true;
            S.IsoElement = S.MarkupElement;
            S.IsoDir = S.MarkupDir;
            S.IsoOverride = IsIsolateOverride(S.MarkupElement);
        } else if (S.Markup != bskNone)
            S.Embedded = true;
        else if (S.Outer.Kind == bskIsolate) {
            S.Isolated = true;
            S.IsoDir = S.Outer.Dir;
        } else
            S.Embedded = S.Outer.Kind != bskNone;
        if (S.Isolated) {
            // Isolates of formatting characters have no element, so those are told apart by their
            // Outer.Scope. Blocks in isolate A, A, plain text, A are numbered 1, 1, none, 2: the
            // plain block breaks the sequence, while a skipped block doesn't.
            const bool Same = Previous && Previous->Isolated && Previous->IsoElement == S.IsoElement
                              && (S.IsoElement || Previous->Outer.Scope == S.Outer.Scope);
            S.IsoNumber = Same ? Number : ++Number;
        }
        Previous = &S;
    }
}
