/*
 * Turns HTML text into a styled tree and recomputes its styles on demand. The constructor parses
 * the tree, fills one sheet from the style elements and restyles. Elements and pseudo boxes alike
 * go through StyleBox, which resets, inherits, gathers rules into FList, applies them and runs the
 * animation step. Parents must be styled before their children, because inheritance reads the
 * parent's finished style. FList is shared scratch space: its contents hold only until the next
 * Clear. The root node carries the mode and the sheet, which other nodes look up through Root().
 */
#include "css_test_document.h"

#include "pressbench/css/animations.h"
#include "pressbench/css/cascade.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/css/custom_properties.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/css/user_agent_sheet.h"

#include <stdexcept>
#include <vector>

namespace {

bool IsElement(const THtNode& N)
{
    return !N.Tag().isEmpty() && !N.Tag().startsWith(u'!') && !N.Tag().startsWith(u'?');
}

// The styled elements below Root in document order, parents first; no
// recursion, so deep documents do not exhaust the stack.
std::vector<TStyledHTMLNode*> Elements(THtNode& Root)
{
    std::vector<TStyledHTMLNode*> Result;
    std::vector<THtNode*> Stack{&Root};
    while (!Stack.empty()) {
        THtNode* N = Stack.back();
        Stack.pop_back();
        // A node that is not an element is left out of the result, but its children are still
        // visited.
        if (N != &Root && IsElement(*N))
            if (auto* E = dynamic_cast<TStyledHTMLNode*>(N))
                Result.push_back(E);
        // Children go on the stack last to first, so the first is popped first: for A and B the
        // order is A, all below A, then B.
        for (int I = N->Count() - 1; I >= 0; --I)
            Stack.push_back(N->GetNode(I));
    }
    return Result;
}

bool HasDoctype(const QString& Html)
{
    // Only white space may come before the doctype; a comment in front of it makes the text count
    // as having none.
    return Html.trimmed().startsWith(u"<!doctype", Qt::CaseInsensitive);
}

}  // namespace

bool TCssTestStyle::GetVariable(const QString& Name, TCSSTokens& ValueTokens)
{
    TCSSVariable* Var = nullptr;
    // On failure ValueTokens is left as the caller passed it.
    if (!Sheet || !FindVariableFor(*Sheet, Name, Node(), Var) || !Var)
        return false;
    ValueTokens = Var->Tokens;
    return true;
}

void TCssTestStyle::ResolveVarReference(TCSSTokenSequence& Tokens)
{
    if (!Tokens.T || !Tokens.FPTokens)
        return;
    // A copy of the cursor looks for the closing parenthesis, so Tokens stays unmoved if the
    // reference cannot be resolved. With Index 2 and the parenthesis at 5, the slice takes 5 - 2 +
    // 1 = 4 tokens.
    TCSSTokenSequence Probe = Tokens;
    Probe.SkipToCloseParen(Tokens.Index);
    const TCSSTokens Reference = Tokens.FPTokens->mid(Tokens.Index, Probe.Position() - Tokens.Index + 1);
    TCSSTokens Resolved;
    std::vector<QString> NameStack;
    if (ResolveVariables(*this, Reference, Resolved, 0, NameStack))
        Tokens.InitStore(Resolved);
}

bool TCssTestNode::IsQuirksMode() const
{
    // Only the root's flag is set by the document; the copy in every other node keeps its default
    // of false.
    const auto* R = dynamic_cast<const TCssTestNode*>(Root());
    return R && R->Quirks;
}

std::unique_ptr<TBaseElementStyle> TCssTestNode::NewComputedStyle()
{
    const auto* R = dynamic_cast<const TCssTestNode*>(Root());
    return std::make_unique<TCssTestStyle>(R ? R->Sheet : nullptr);
}

TCssTestDocument::TCssTestDocument(const QString& Html)
    : FRoot(std::make_unique<TCssTestNode>()), FSheet(std::make_unique<TCSSStyleSheet>())
{
    InitCSSEngineUnit();
    // Mode and sheet go on the root before Parse, so a node that asks for them during parsing gets
    // the right answer.
    FRoot->Quirks = !HasDoctype(Html);
    FRoot->Sheet = FSheet.get();
    FRoot->Parse(Html);
    // The quirks rules go in ahead of the document's own, which are then parsed into the same
    // sheet.
    if (FRoot->Quirks && QuirksModeStyleSheet())
        FSheet->Assign(*QuirksModeStyleSheet());
    for (TStyledHTMLNode* E : Elements(*FRoot))
        if (E->Tag() == u"style")
            FSheet->Parse(E->TextContent());
    // Media rules are tested against 800 by 600 after the last style element is parsed and before
    // the first styling. Restyle does not repeat this.
    FSheet->TestMediaSets(cmScreen, int(TCssTestNode::ViewportSize.Width), int(TCssTestNode::ViewportSize.Width),
                          int(TCssTestNode::ViewportSize.Height), int(TCssTestNode::ViewportSize.Height));
    Restyle();
}

TCssTestDocument::~TCssTestDocument()
{
    // Teardown order matters: boxes let go of their parents while the tree still exists, the tree
    // goes before the sheet its styles point to, and the engine closes last. Left to the implicit
    // member destruction, all of this would happen after DoneCSSEngineUnit.
    for (const auto& Box : FPseudoBoxes)
        Box->SetParent(nullptr);
    FPseudoBoxes.clear();
    FRoot.reset();
    FSheet.reset();
    DoneCSSEngineUnit();
}

void TCssTestDocument::Restyle()
{
    // As in the engine's style pass over a document: what one element's
    // cascade learns by climbing serves the elements styled after it.
    const TCSSStylePass Pass;
    for (TStyledHTMLNode* E : Elements(*FRoot))
        StyleNode(*E);
}

void TCssTestDocument::StyleNode(TStyledHTMLNode& Node)
{
    StyleBox(Node, Node, pcNone);
}

// Box receives the style and Element is what the selectors are matched against; the two differ
// only for pseudo boxes.
void TCssTestDocument::StyleBox(TStyledHTMLNode& Box, TStyledHTMLNode& Element, TCSSPseudoClass Pseudo)
{
    // A box styled on its own remembers its climbs while it is styled.
    const TCSSStylePass Pass;
    if (!Box.BaseStyle())
        Box.CreateStyle();
    TBaseElementStyle& S = *Box.BaseStyle();
    // The reset has to come before Inherit, or it would wipe the inherited values.
    Box.ResetStyle(false);
    if (TBaseElementStyle* Parent = S.ParentStyle())
        S.Inherit(Parent);
    FList.Clear();
    const auto Family = [&](const TCSSStyleSheet& Sheet) {
        switch (Pseudo) {
        case pcBefore: return Sheet.Before.get();
        case pcAfter: return Sheet.After.get();
        case pcMarker: return Sheet.Marker.get();
        default: return Sheet.Main.get();
        }
    };
    const TCSSPseudo State = Pseudo == pcNone ? TCSSPseudo() : TCSSPseudo{Pseudo};
    GetElementSelectors(Family(*GetUserAgentStyleSheet()), Element, FList, State);
    GetElementSelectors(Family(*FSheet), Element, FList, State);
    // Only a real element brings its own sheet into the cascade; the flag keeps that sheet from
    // being built on every pass.
    if (Pseudo == pcNone) {
        if (!Box.Flags.Has(efSelfStyleProcessed))
            Box.BuildSelfStyleSheet();
        if (Box.SelfStyleSheet)
            GetAllSelectors(*Box.SelfStyleSheet, FList);
    }
    ApplyRules(S, FList, false);
    TMeasure Size;
    S.FontSize(Size);
    const float Zoom = S.Zoom();
    // The stored size has the zoom divided out: 32 at zoom 2 is kept as 16. A zoom of 0 counts as
    // 1 to avoid dividing by zero.
    S.SetIntFontSize(Size.GetValue() / (Zoom == 0 ? 1 : Zoom));
    AnimationStep(S);
}

void TCssTestDocument::AnimationStep(TBaseElementStyle& Style)
{
    TCSSAnimation* A = Style.Animation.get();
    if (!A)
        return;
    if (!A->Active) {
        // The animation thread keeps its own reference while it advances.
        Style.Animation.Reset();
        return;
    }
    if (A->Iterations == 0 || !Animates)
        return;
    // Steps are loaded on first need and kept in the animation for later passes.
    if (A->StepCount() == 0) {
        std::vector<int> Steps;
        if (FSheet->GetAnimationSteps(A->Name, Steps))
            A->SetSteps(Steps);
    }
    if (A->Duration <= 0)
        return;
    // The cascade's rules are already applied, so the list can be reused; the step's rules then go
    // on top of them.
    FList.Clear();
    GetAnimationSelectors(*FSheet, A->Name, A->CurrentStep(), FList);
    ApplyRules(Style, FList, true);
}

void TCssTestDocument::Advance(int Milliseconds)
{
    // Pseudo boxes are not children of their elements, so this walk neither advances nor restyles
    // them.
    for (TStyledHTMLNode* E : Elements(*FRoot))
        if (TBaseElementStyle* S = E->BaseStyle())
            if (TCSSAnimationRef A = S->Animation.Share())
                A->Advance(Milliseconds);
    Restyle();
}

TBaseElementStyle& TCssTestDocument::PseudoStyle(const QString& What, TCSSPseudoClass Pseudo)
{
    TStyledHTMLNode* E = Find(What);
    if (!E || !E->BaseStyle())
        throw std::invalid_argument("no styled element " + What.toStdString());
    // Each call adds a new box that lives as long as the document, so references returned earlier
    // stay valid when the vector grows.
    FPseudoBoxes.push_back(std::make_unique<TCssTestNode>());
    TCssTestNode& Box = *FPseudoBoxes.back();
    Box.SetTag(E->Tag());
    Box.SetParent(E);
    StyleBox(Box, *E, Pseudo);
    return *Box.BaseStyle();
}

TStyledHTMLNode* TCssTestDocument::Find(const QString& What) const
{
    const bool ById = What.startsWith(u'#');
    // Ids are compared with their case, tag names in lower case: "DIV" finds div, "#Main" does not
    // find main.
    const QString Key = ById ? What.mid(1) : What.toLower();
    for (TStyledHTMLNode* E : Elements(*FRoot))
        if (ById ? E->GetAttribute(u"id") == Key : E->Tag() == Key)
            return E;
    return nullptr;
}

TBaseElementStyle& TCssTestDocument::Style(const QString& What) const
{
    TStyledHTMLNode* E = Find(What);
    if (!E || !E->BaseStyle())
        throw std::invalid_argument("no styled element " + What.toStdString());
    return *E->BaseStyle();
}
