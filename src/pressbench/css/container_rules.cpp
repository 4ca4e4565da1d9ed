/*
 * Decides whether an element's @container conditions hold: it walks up the styled ancestors to a
 * container, measures it, and hands the sizes to the condition evaluator along with a style-query
 * callback. A container that is found but cannot be measured fails its condition; the search does
 * not go on upward. Resolving a custom property for the callback can lead back into the callback.
 * A thread-local state therefore carries the depth, the memo and an overflow count through nested
 * calls, and the outermost call creates and drops the memo.
 */
#include "pressbench/css/container_rules.h"

#include "pressbench/css/cascade.h"
#include "pressbench/css/custom_properties.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/container_queries.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QHash>

#include <memory>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Choosing and measuring the container

// The container-name identifiers: container-name, else the names before
// the "/" of the container shorthand.
bool DeclaresName(const TBaseElementStyle& S, const QString& Name)
{
    // A set container-name wins outright: the shorthand is then not consulted, even if
    // container-name lacks the name.
    const TCSSValue* V = S.PropertySet[cspContainerName] ? S.FindPropById(cspContainerName)
                         : S.PropertySet[cspContainer]   ? S.FindPropById(cspContainer)
                                                         : nullptr;
    if (!V)
        return false;
    // With "card / inline-size" card matches, while inline-size stands after the slash and must
    // not pass for a name.
    for (const TCSSToken& T : V->Tokens) {
        if (T.CType == ctSlash)
            break;
        if (T.CType == ctIdent && T.Name == Name)
            return true;
    }
    return false;
}

bool IsSizeContainerType(TStyledHTMLNode& C, bool InlineOnly)
{
    // Only C itself counts as the answer, not some other node. C must have a base style, which
    // FindContainer() checks first.
    return C.BaseStyle()->FindQueryContainer(&C, InlineOnly) == &C;
}

TStyledHTMLNode* FindContainer(const THtCQCondition& Condition, TStyledHTMLNode* Start)
{
    // Without axes nothing gets measured, so the nearest styled node with a fitting name will do,
    // whatever its container type.
    const bool Sized = !Condition.Axes.IsEmpty();
    const bool InlineOnly = !Condition.Axes.Contains(cqaBlock);
    for (TStyledHTMLNode* C = Start; C; C = C->StyledParent()) {
        const TBaseElementStyle* S = C->BaseStyle();
        if (!S || (!Condition.Name.isEmpty() && !DeclaresName(*S, Condition.Name)))
            continue;
        if (!Sized || IsSizeContainerType(*C, InlineOnly))
            return C;
    }
    return nullptr;
}

bool DisplayBlocksSize(int Display)
{
    switch (Display) {
    case dsInline:
    case dsNone:
    case dsTable:
    case dsTableRow:
    case dsTableRowGroup:
    case dsTableCell:
    case dsInlineTable: return true;
    default: return false;
    }
}

bool CanBeSizeContainer(const TStyledHTMLNode& C)
{
    const TBaseElementStyle& S = *C.BaseStyle();
    // Either reading of display can rule the node out.
    if (DisplayBlocksSize(S.Display()) || DisplayBlocksSize(S.GetEnumProp(cspDisplay, dsBlock)))
        return false;
    // A display of none on an ancestor rules the node out too, even if its own display would pass.
    for (const TStyledHTMLNode* A = C.StyledParent(); A; A = A->StyledParent())
        if (A->BaseStyle() && A->BaseStyle()->Display() == dsNone)
            return false;
    return true;
}

float ViewportExtent(const TStyledHTMLNode& E, bool Width)
{
    const QSizeF Size = E.ViewportSize();
    // A scale of 0 or less counts as 1, which avoids dividing by zero; an extent of 1600 at scale
    // 2 gives 800.
    const float Scale = E.PixelScale() > 0 ? E.PixelScale() : 1;
    return float(Width ? Size.width() : Size.height()) / Scale;
}

// The container's inner size; 0 while it has none but its parent has (it is
// simply not laid out yet); else the viewport's.
float ContainerInnerSize(const TStyledHTMLNode& E, const TStyledHTMLNode& Container, bool Width)
{
    const float Own = Width ? Container.InnerWidth() : Container.InnerHeight();
    if (Own > 0)
        return Own;
    const TStyledHTMLNode* P = Container.StyledParent();
    if (P && (Width ? P->InnerWidth() : P->InnerHeight()) > 0)
        return 0;
    return ViewportExtent(E, Width);
}

float FontSizeOr16(const TStyledHTMLNode* N)
{
    const TBaseElementStyle* S = N ? N->BaseStyle() : nullptr;
    return S && S->IntFontSize() > 0 ? S->IntFontSize() : 16;
}

bool MeasureEnvironment(const THtCQCondition& Condition, TStyledHTMLNode& E, TStyledHTMLNode& Container, THtCQEnv& Env)
{
    // This runs after the container was chosen, so a refusal here makes the whole condition false.
    if (!CanBeSizeContainer(Container))
        return false;
    const bool NeedsWidth = Condition.Axes.Contains(cqaInline);
    const bool NeedsHeight = Condition.Axes.Contains(cqaBlock);
    // Only the axes in the condition are measured and noted; the other extent keeps the caller's
    // 0.
    if (NeedsWidth) {
        Env.W = ContainerInnerSize(E, Container, true);
        E.NoteContainerRead(&Container, true, float(Env.W));
    }
    if (NeedsHeight) {
        Env.H = ContainerInnerSize(E, Container, false);
        E.NoteContainerRead(&Container, false, float(Env.H));
    }
    // Em follows the container's font size, not that of the element being styled.
    Env.Em = FontSizeOr16(&Container);
    Env.Rem = FontSizeOr16(E.GetRootElement());
    Env.VW = ViewportExtent(E, true);
    Env.VH = ViewportExtent(E, false);
    return true;
}

// ---------------------------------------------------------------------------
// Style queries

struct TCQStyleMemo
{
    // False while the value is still being resolved; meeting such an entry again means a cycle.
    bool Valid = false;
    bool Resolved = false;
    TCSSTokens Tokens;
};

struct TStyleQueryState
{
    int Depth = 0;
    // Exists only while Depth is above 0.
    std::unique_ptr<QHash<QString, TCQStyleMemo>> Memo;
    // Counts insertions and is not lowered when an entry is removed, so repeated attempts also use
    // up the limit.
    int EntryCount = 0;
    // Only grows; ResolvedValue() compares it before and after resolving to learn whether a nested
    // query was cut short.
    int Overflows = 0;
};

TStyleQueryState& QueryState()
{
    thread_local TStyleQueryState State;
    return State;
}

TCSSTokens Trimmed(TCSSTokens Tokens)
{
    const auto Blank = [](const TCSSToken& X) { return X.CType == ctSpace || X.CType == ctComment; };
    while (!Tokens.isEmpty() && Blank(Tokens.first()))
        Tokens.removeFirst();
    while (!Tokens.isEmpty() && Blank(Tokens.last()))
        Tokens.removeLast();
    return Tokens;
}

// Every token kept, numbers parsed.
TCSSTokens AllTokens(const QString& Text)
{
    TCSSTokens Tokens;
    TCSSTokenizer T(Text, true);
    // A false NextToken() ends the loop only at the end of the text.
    while (T.NextToken() || !T.Eof)
        if (T.Token.CType != ctUnknown)
            Tokens.append(T.Token);
    return Tokens;
}

bool SameTokens(const TCSSTokens& A, const TCSSTokens& B)
{
    if (A.size() != B.size())
        return false;
    // Type and text must agree position by position, inner spaces included; the parsed numbers are
    // not compared.
    for (qsizetype i = 0; i < A.size(); ++i)
        if (A[i].CType != B[i].CType || A[i].Name != B[i].Name)
            return false;
    return true;
}

// The memo entry's answer for the container's value of Name, resolving it
// once per outermost query.
bool ResolvedValue(TBaseElementStyle& Style, const QString& Key, const QString& Name, TCSSTokens& Value)
{
    TStyleQueryState& State = QueryState();
    if (auto It = State.Memo->find(Key); It != State.Memo->end()) {
        if (!It->Valid) {
            ++State.Overflows;  // the same question inside its own resolution
            return false;
        }
        Value = It->Tokens;
        return It->Resolved;
    }
    if (State.EntryCount >= CSSStyleQueryMaxEntries) {
        ++State.Overflows;
        return false;
    }
    ++State.EntryCount;
    // The unfinished entry goes in before resolving, so that a nested question with the same key
    // finds it and stops.
    State.Memo->insert(Key, TCQStyleMemo());
    const int OverflowsBefore = State.Overflows;
    TCSSTokens Resolved;
    std::vector<QString> NameStack;
    const bool Ok = ResolveVariables(Style, AllTokens(QStringLiteral("var(--") + Name + u')'), Resolved, 0, NameStack);
    Value = Trimmed(Resolved);
    // An overflow on the way means the answer may rest on a query that was cut short, so it is not
    // remembered.
    if (State.Overflows != OverflowsBefore) {
        State.Memo->remove(Key);
        return false;
    }
    // Looked up afresh, since nested queries may have added entries and moved the hash's contents.
    TCQStyleMemo& Entry = (*State.Memo)[Key];
    Entry.Valid = true;
    Entry.Resolved = Ok;
    Entry.Tokens = Value;
    return Ok;
}

}  // namespace

bool ContainerConditionsMatch(const THtContainerPrelude* Levels, TStyledHTMLNode* Element, bool FromSelf)
{
    if (!Element)
        return false;
    TStyledHTMLNode* Start = FromSelf ? Element : Element->StyledParent();
    // Levels are joined by "and", the conditions within one by "or". Every level searches from the
    // same Start, and an empty chain matches.
    for (const THtContainerPrelude* Level = Levels; Level; Level = Level->Outer) {
        bool Any = false;
        for (const auto& Condition : Level->Conditions)
            if (ContainerConditionMatches(Condition.get(), Element, Start)) {
                Any = true;
                break;
            }
        if (!Any)
            return false;
    }
    return true;
}

bool ContainerConditionMatches(const THtCQCondition* Condition, TStyledHTMLNode* Element, TStyledHTMLNode* Start)
{
    if (!Condition || !Condition->Valid || Condition->HasUnknown)
        return false;
    TStyledHTMLNode* Container = FindContainer(*Condition, Start);
    if (!Container)
        return false;
    THtCQEnv Env{0, 0, 0, 0, 0, 0};
    if (!Condition->Axes.IsEmpty() && !MeasureEnvironment(*Condition, *Element, *Container, Env))
        return false;
    return ContainerConditionMatches(Condition, Env, &StyleQueryMatches, Container);
}

bool StyleQueryMatches(THtmlNode* Container, const QString& Name, const QString& Value, bool HasValue)
{
    auto* Node = dynamic_cast<TStyledHTMLNode*>(Container);
    TBaseElementStyle* Style = Node ? Node->BaseStyle() : nullptr;
    TStyleQueryState& State = QueryState();
    if (!Style)
        return false;
    if (State.Depth >= CSSStyleQueryMaxDepth) {
        ++State.Overflows;
        return false;
    }
    // Nested calls share the outermost call's memo and its entry count.
    const bool Outermost = State.Depth == 0;
    if (Outermost) {
        State.Memo = std::make_unique<QHash<QString, TCQStyleMemo>>();
        State.EntryCount = 0;
    }
    ++State.Depth;
    // Put back below, so that resolving leaves the registration slot as it was found.
    TCSSPropReg* const SavedSlot = CSSRegistrationSlot();
    TCSSTokens Resolved;
    // The address tells containers apart, so the same property on two nodes gets two entries.
    const QString Key = QString::number(quintptr(Container)) + u':' + Name;
    bool Result = ResolvedValue(*Style, Key, Name, Resolved);
    // Without a value to compare, it is enough that the property resolves.
    if (Result && HasValue)
        Result = SameTokens(Resolved, Trimmed(AllTokens(Value)));
    CSSRegistrationSlot() = SavedSlot;
    --State.Depth;
    if (Outermost)
        State.Memo.reset();
    return Result;
}

int StyleQueryOverflows()
{
    return QueryState().Overflows;
}
