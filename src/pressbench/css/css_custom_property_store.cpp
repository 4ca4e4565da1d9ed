/*
 * Stores a style sheet's custom-property declarations and property registrations, each kind in an
 * owning list plus a dictionary by name. A new record is linked to the one its name led to before
 * and then takes the name over, so a lookup starts at the newest and follows the links back.
 * Registrations are checked in full before they are stored; one that fails changes nothing in the
 * sheet. Declarations hold bare pointers to their rules, so a rule being dropped is retained while
 * a declaration still refers to it.
 */
#include "pressbench/css/css_custom_property_store.h"

#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_style_sheet.h"

#include <QStringView>

#include <algorithm>

namespace {

QStringView VariableName(const TCSSVariable& V)
{
    return V.Name;
}

QStringView PropRegName(const TCSSPropReg& Reg)
{
    return Reg.Name;
}

// Registrations: an initial value is accepted when it does not depend on
// the element and, unless the syntax is universal, matches it.
bool InitialAcceptable(const TCSSPropReg& Reg, const TCSSTokens& Initial)
{
    // A lone "inherit" or "initial" is refused even under the universal syntax.
    if (IsComputationallyDependent(Initial, !Reg.Universal) || CSSWideKind(Initial) != 0)
        return false;
    return Reg.Universal || Reg.Matches(Initial);
}

}  // namespace

int CSSWideKind(const TCSSTokens& Tokens)
{
    const TCSSToken* Only = nullptr;
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctSpace)
            continue;
        // A second token other than white space settles it: "inherit 1px" gives 0.
        if (Only)
            return 0;
        Only = &T;
    }
    if (!Only || Only->CType != ctIdent)
        return 0;
    const QString Word = Only->Name.toLower();
    if (Word == u"initial")
        return 1;
    if (Word == u"inherit" || Word == u"unset" || Word == u"revert" || Word == u"revert-layer")
        return 2;
    return 0;
}

void TCSSStyleSheet::AddVariable(const QString& Name, const TCSSTokens& Tokens, TCSSSection* Section)
{
    if (!Variables)
        Variables = std::make_unique<THtObjectDictionary<TCSSVariable>>(16, nullptr, &VariableName, false);
    if (!VarDecls)
        VarDecls = std::make_unique<THtObjectList<TCSSVariable>>(true);
    auto V = std::make_unique<TCSSVariable>(Name, Tokens, Section);
    // Looked up before the new record is added, or the record would be chained to itself.
    V->Next = Variables->GetObject(Name);
    TCSSVariable* Added = V.get();
    VarDecls->Add(V.release());
    // The key views the record's own name, which lasts as long as the record; a view of the
    // parameter could dangle.
    Variables->AddObject(QStringView(Added->Name), Added);
}

void TCSSStyleSheet::RegisterProperty(const TCSSPropRegRec& Rec)
{
    auto Reg = std::make_unique<TCSSPropReg>();
    const bool Acceptable = Rec.SyntaxValid && Rec.InheritsValid
                            && (Rec.Inherits == u"true" || Rec.Inherits == u"false") && Reg->ParseSyntax(Rec.Syntax);
    if (!Acceptable)
        return;
    Reg->Inherits = Rec.Inherits == u"true";
    if (Rec.HasInitial) {
        if (!InitialAcceptable(*Reg, Rec.Initial))
            return;
        Reg->HasInitial = true;
        Reg->Initial = Rec.Initial;
    } else if (!Reg->Universal) {
        return;
    }
    Reg->Name = Rec.Name;
    Reg->MediaSet = Rec.MediaSet;
    // With a null rule the initial value applies wherever the sheet does.
    if (Reg->HasInitial)
        Reg->Variable = std::make_unique<TCSSVariable>(Reg->Name, Reg->Initial, nullptr);
    AddPropReg(std::move(Reg));
}

void TCSSStyleSheet::AddPropReg(std::unique_ptr<TCSSPropReg> Reg)
{
    if (!Variables)
        Variables = std::make_unique<THtObjectDictionary<TCSSVariable>>(16, nullptr, &VariableName, false);
    if (!VarDecls)
        VarDecls = std::make_unique<THtObjectList<TCSSVariable>>(true);
    if (!PropRegs)
        PropRegs = std::make_unique<THtObjectDictionary<TCSSPropReg>>(16, nullptr, &PropRegName, false);
    if (!PropRegList)
        PropRegList = std::make_unique<THtObjectList<TCSSPropReg>>(true);
    Reg->Previous = PropRegs->GetObject(Reg->Name);
    TCSSPropReg* Added = Reg.get();
    PropRegList->Add(Reg.release());
    PropRegs->AddObject(QStringView(Added->Name), Added);
}

TCSSPropReg* TCSSStyleSheet::FindPropReg(const QString& AName) const
{
    if (!PropRegs)
        return nullptr;
    TCSSPropReg* Reg = PropRegs->GetObject(AName);
    // A registration under an excluded media set gives way to the next older one; null comes back
    // if none is left.
    while (Reg && Reg->MediaSet && Reg->MediaSet->Excluded)
        Reg = Reg->Previous;
    return Reg;
}

void TCSSStyleSheet::DetachVariables(const TCSSSection* Section)
{
    if (!VarDecls)
        return;
    for (TCSSVariable* V : *VarDecls)
        if (!Section || V->Section == Section)
            V->Section = nullptr;
}

void TCSSStyleSheet::RetireSection(TCSSSectionRef& Section)
{
    const bool Referred = VarDecls && Section
                          && std::any_of(VarDecls->begin(), VarDecls->end(),
                                         [&](const TCSSVariable* V) { return V->Section == Section.get(); });
    // The extra reference keeps the rule alive for those declarations. Once DetachVariables has
    // run for the rule, no declaration matches and it is simply released.
    if (Referred)
        FRetiredSections.push_back(Section);
    Section.reset();
}
