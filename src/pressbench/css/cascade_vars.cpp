// var() substitution of the cascade: the references of a value are
// resolved against the style's variables, the style-attribute variables of
// the node and its ancestors, and @property registrations; the resolved
// value is compiled again into the declarations it stands for.

#include "pressbench/css/cascade.h"

#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/custom_properties.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <algorithm>

namespace {

bool IsBlank(const TCSSToken& T)
{
    return T.CType == ctSpace || T.CType == ctComment;
}

qsizetype SkipBlanks(const TCSSTokens& Tokens, qsizetype I)
{
    while (I < Tokens.size() && IsBlank(Tokens[I]))
        ++I;
    return I;
}

// One var( reference: the name and where its parts are.
struct TVarReference
{
    QString Name;                  // without "--", lower case
    qsizetype FallbackStart = -1;  // first token after the comma; -1 none
    qsizetype Close = -1;          // the closing ")"
};

// Reads the reference whose function token is at Start.
bool ReadReference(const TCSSTokens& Tokens, qsizetype Start, TVarReference& Ref)
{
    // The function name and its parenthesis are separate tokens, so the shortest reference is four
    // tokens long.
    qsizetype I = Start + 1;
    if (I >= Tokens.size() || Tokens[I].CType != ctOpenPar)
        return false;
    I = SkipBlanks(Tokens, I + 1);
    if (I >= Tokens.size() || Tokens[I].CType != ctIdent || !Tokens[I].Name.startsWith(u"--"))
        return false;
    Ref.Name = Tokens[I].Name.mid(2).toLower();
    const qsizetype AfterName = SkipBlanks(Tokens, I + 1);
    int Depth = 1;
    // Starts behind the opening parenthesis, which Depth already counts. In var(--a,var(--b))
    // without blanks the inner pair raises Depth to 2 and back, so Close is 8 and FallbackStart is
    // 4.
    for (qsizetype J = Start + 2; J < Tokens.size(); ++J) {
        if (Tokens[J].CType == ctOpenPar)
            ++Depth;
        else if (Tokens[J].CType == ctClosePar && --Depth == 0) {
            Ref.Close = J;
            break;
        }
    }
    if (Ref.Close < 0)
        return false;
    // An empty fallback, as in var(--a,), sets FallbackStart equal to Close. That is a valid
    // fallback of no tokens, unlike -1.
    if (AfterName < Ref.Close && Tokens[AfterName].CType == ctComma)
        Ref.FallbackStart = AfterName + 1;
    return true;
}

TCSSTokens VarReferenceTokens(const QString& Name)
{
    TCSSTokens Tokens(4);
    Tokens[0].CType = ctFunction;
    Tokens[0].Name = QStringLiteral("var");
    Tokens[1].CType = ctOpenPar;
    Tokens[1].Name = QStringLiteral("(");
    Tokens[2].CType = ctIdent;
    Tokens[2].Name = QStringLiteral("--") + Name;
    Tokens[3].CType = ctClosePar;
    Tokens[3].Name = QStringLiteral(")");
    return Tokens;
}

// The value of the variable Name for Style, resolved; False when none.
bool ResolveName(TBaseElementStyle& Style, const QString& Name, TCSSTokens& Value, int Depth,
                 std::vector<QString>& NameStack)
{
    // The registration comes back through a shared slot beside the result of GetVariable. It is
    // cleared first so that an older one is not mistaken for this name's, and read at once because
    // nested look-ups use the same slot.
    TCSSPropReg*& Slot = CSSRegistrationSlot();
    Slot = nullptr;
    TCSSTokens Candidate;
    const bool HasCandidate = Style.GetVariable(Name, Candidate);
    TCSSPropReg* Reg = Slot;
    Slot = nullptr;

    const TCSSTokens* Found = HasCandidate ? &Candidate : nullptr;
    TStyledHTMLNode* Node = Style.Node();
    if (Node) {
        TCSSVariable* Decl = nullptr;
        // A variable found from the node replaces the style's candidate. svInitial also discards
        // the candidate, leaving the registered initial value or nothing.
        switch (FindSelfVariable(Name, Node, Decl, Reg && !Reg->Inherits)) {
        case svFound: Found = &Decl->Tokens; break;
        case svInitial: Found = Reg && Reg->HasInitial ? &Reg->Initial : nullptr; break;
        default: break;
        }
    }

    bool Ok = false;
    if (Found) {
        // The name is on the stack only while its own value is resolved. With --a using --b and
        // --b using --a, the second --a is found there and fails, while two references to --a side
        // by side both resolve.
        NameStack.push_back(Name);
        Ok = ResolveVariables(Style, *Found, Value, Depth + 1, NameStack);
        NameStack.pop_back();
    }
    // A registered type that is missing a value or does not match takes the parent's value if it
    // inherits, else its initial value. This branch therefore always succeeds, and the fallback of
    // the reference is not used.
    if (Reg && Reg->HasInitial && !Reg->Universal && (!Ok || !Reg->Matches(Value))) {
        TBaseElementStyle* Parent = Style.ParentStyle();
        // The names on NameStack are being resolved for Style; meeting them again in the parent is
        // no cycle, so the parent starts with an empty stack. Depth carries on, to keep the
        // recursion bounded.
        std::vector<QString> Fresh;
        Ok = Reg->Inherits && Parent && ResolveVariables(*Parent, VarReferenceTokens(Name), Value, Depth + 1, Fresh);
        if (!Ok) {
            Value = Reg->Initial;
            Ok = true;
        }
    }
    return Ok;
}

const std::vector<TCSSValue*>& NoDeclarations()
{
    static const std::vector<TCSSValue*> Empty;
    return Empty;
}

}  // namespace

// Result is cleared before Tokens is read, so the two must be different lists. On False it may
// hold a partial value and must not be used.
bool ResolveVariables(TBaseElementStyle& Style, const TCSSTokens& Tokens, TCSSTokens& Result, int Depth,
                      std::vector<QString>& NameStack)
{
    if (Depth > CSSVarDepthLimit)
        return false;
    Result.clear();
    for (qsizetype I = 0; I < Tokens.size(); ++I) {
        const TCSSToken& T = Tokens[I];
        // Tokens are a flat list, so a var inside another function, such as calc, is met by the
        // same loop.
        if (T.CType != ctFunction || T.Name != u"var") {
            Result.append(T);
        } else {
            TVarReference Ref;
            if (!ReadReference(Tokens, I, Ref))
                return false;
            // A cycle fails the whole value, even when the reference has a fallback.
            if (std::find(NameStack.begin(), NameStack.end(), Ref.Name) != NameStack.end())
                return false;
            TCSSTokens Value;
            if (!ResolveName(Style, Ref.Name, Value, Depth, NameStack)) {
                if (Ref.FallbackStart < 0)
                    return false;
                const TCSSTokens Fallback = Tokens.mid(Ref.FallbackStart, Ref.Close - Ref.FallbackStart);
                if (!ResolveVariables(Style, Fallback, Value, Depth + 1, NameStack))
                    return false;
            }
            Result.append(Value);
            // The loop's own increment then steps past the closing parenthesis.
            I = Ref.Close;
        }
        // Bounds values that double at each level: ten variables that each use the next one twice
        // already give 1024 copies of the last.
        if (Result.size() > CSSVarTokenLimit)
            return false;
    }
    return true;
}

const std::vector<TCSSValue*>& ResolveDeclarationVars(TBaseElementStyle& Style, const TCSSValue& Declaration)
{
    TCSSStyleRecords& Records = Style.Records();
    // Entries are keyed by the declaration's address. Entry is an iterator into VarCache, so
    // nothing may be added to that vector until its last use below.
    auto Entry = std::find_if(Records.VarCache.begin(), Records.VarCache.end(),
                              [&](const TCSSVarCacheEntry& E) { return E.Declaration == &Declaration; });
    if (Entry == Records.VarCache.end()) {
        Records.VarCache.push_back({&Declaration, {}});
        Entry = Records.VarCache.end() - 1;
    }

    TCSSTokens Resolved;
    std::vector<QString> NameStack;
    if (!ResolveVariables(Style, Declaration.Tokens, Resolved, 0, NameStack) || Resolved.isEmpty()) {
        // A known property whose references are well formed but give no value behaves as unset;
        // otherwise the declaration yields nothing.
        if (!IsKnownForWideKeywords(Declaration.Name) || !VarReferencesValid(Declaration.Tokens))
            return NoDeclarations();
        Resolved = TCSSTokens(1);
        Resolved[0].CType = ctIdent;
        Resolved[0].Name = QStringLiteral("unset");
    }

    // Whatever was derived from the unresolved tokens is reset, so that compiling starts from the
    // substituted ones. Declaration keeps its var references for the next resolution.
    TCSSValue Copy = Declaration;
    Copy.Tokens = Resolved;
    Copy.HasVar = false;
    Copy.Hook = TCSSApplyHook::None;
    Copy.IsInherit = false;
    Copy.Measure = TMeasure();
    Copy.Measure2 = TMeasure();
    if (!CompileValue(Copy, nullptr))
        return NoDeclarations();
    TCSSValues Compiled;
    TCSSSection::CompileValueInto(Copy, Compiled, nullptr);
    if (Compiled.empty())
        return NoDeclarations();

    std::vector<TCSSValue*>& Cached = Entry->Resolved;
    // When the same properties come out in the same order, the records are overwritten in place
    // and pointers given out earlier see the new values. Otherwise new records are made; the old
    // ones stay owned by VarOwned.
    const bool Same = Cached.size() == Compiled.size()
                      && std::equal(Cached.begin(), Cached.end(), Compiled.begin(),
                                    [](const TCSSValue* A, const TCSSValue& B) { return A->Prop == B.Prop; });
    if (!Same) {
        Cached.clear();
        for (std::size_t I = 0; I < Compiled.size(); ++I) {
            Records.VarOwned.push_back(std::make_unique<TCSSValue>());
            Cached.push_back(Records.VarOwned.back().get());
        }
    }
    for (std::size_t I = 0; I < Compiled.size(); ++I) {
        *Cached[I] = Compiled[I];  // the copy re-points calc at its own tokens
        Cached[I]->Section = Declaration.Section;
    }
    return Cached;
}
