/*
 * Compiles a path expression into a chain of linked steps and walks a node tree with it to select
 * nodes, read a value, call back per match or set values. The node operations at the end build a
 * TXPathProcessor for the call and pick the start node; the processor then hands itself to a
 * TXPathWalk, whose mode decides what a match does. Conditions call back into the processor, which
 * runs further walks for operands that are paths, so evaluation is recursive across conditions but
 * iterative within one path. These walks share a thread-local work budget that the outermost one
 * opens and closes. A processor keeps Current and Value as state of its running evaluation.
 */
#include "pressbench/dom/xpath.h"

#include "pressbench/dom/ht_string_parser.h"
#include "pressbench/dom/xml_node.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Text steps match character data, not comments or processing instructions.
bool IsTextChild(const THtNode* N)
{
    return N->Tag().isEmpty() && N->TagType != htComment && N->TagType != htDirective;
}

// Numbers are written bare ("@n > 2"); no tag starts with a digit.
bool IsNumberOperand(const QString& Operand)
{
    const qsizetype First = Operand.startsWith(u'-') || Operand.startsWith(u'+') ? 1 : 0;
    bool Ok = false;
    Operand.toDouble(&Ok);
    return Ok && Operand.size() > First && IsAsciiDigit(Operand[First]);
}

bool HasLastCondition(const TXPathNode& S)
{
    for (const TXCondition& C : S.Conditions)
        if (C.ctype == ctIndex && C.index == -1)
            return true;
    return false;
}

// Orders two operands as 64-bit integers, so "3" is below "10", which a text comparison would
// deny. If either side is not a whole number ("2.5", "abc", an empty value) no ordering holds, so
// both "<" and ">=" are false. Equality never comes here: ConditionsHold compares it as text,
// where "01" and "1" differ.
bool CompareIntegers(const QString& Left, const QString& Right, TXConditionType Type)
{
    bool LeftOk = false;
    bool RightOk = false;
    const qlonglong A = Left.toLongLong(&LeftOk);
    const qlonglong B = Right.toLongLong(&RightOk);
    if (!LeftOk || !RightOk)
        return false;
    switch (Type) {
    case ctLess: return A < B;
    case ctAbove: return A > B;
    case ctLessEQ: return A <= B;
    case ctAboveEQ: return A >= B;
    default: return false;
    }
}

// The steps left to the outermost evaluation running on this thread; the
// paths of its conditions draw on the same budget. A budget spent once grows
// by the allowance for the document's nodes, so walks that stay linear pass
// on documents of any size.
struct TXPathWork
{
    // Set while an outermost evaluation runs. TXPathWorkScope reads it to tell whether it opens
    // the budget or joins one already open.
    bool Active = false;
    bool Grown = false;
    qint64 Left = 0;
    // Text of the outermost path, so an error raised inside a condition's path still names the
    // whole expression.
    QString Expression;
    THtNode* Document = nullptr;
};

thread_local TXPathWork XPathWork;

class TXPathWorkScope
{
public:
    // FOuter is fixed before the body marks the budget active, so just the outermost scope fills
    // it and a nested one leaves it untouched. Start must not be null here.
    TXPathWorkScope(const TXPathProcessor& P, THtNode* Start) : FOuter(!XPathWork.Active)
    {
        if (FOuter)
            XPathWork = {true, false, XPathMaxWork, P.Source, Start->Root()};
    }
    ~TXPathWorkScope()
    {
        // Runs during unwinding too. Without the reset, an EXPathTooComplex or an exception from a
        // callback would leave the budget active, and the next evaluation on this thread would go
        // on with what was left of it.
        if (FOuter)
            XPathWork = {};
    }
    TXPathWorkScope(const TXPathWorkScope&) = delete;
    TXPathWorkScope& operator=(const TXPathWorkScope&) = delete;

private:
    const bool FOuter;
};

qint64 NodesBelow(THtNode* Top)
{
    qint64 Count = 0;
    HtWalkSubtree<char>(
        Top,
        [&Count](THtNode*, char*, char&) {
            ++Count;
            return true;
        },
        [](THtNode*, char&) {});
    return Count;
}

// Takes one step from the budget and throws when nothing is left. The document is counted only on
// the first overdraft, so short evaluations never pay for that walk. With 1000 nodes counted, call
// 1,000,001 brings Left to -1, the grant of 64 * 1000 lifts it to 63,999, and the evaluation may
// take 1,064,000 steps in all.
void ChargeXPathWork()
{
    if (--XPathWork.Left >= 0)
        return;
    if (!XPathWork.Grown) {
        XPathWork.Grown = true;
        XPathWork.Left += XPathWorkPerNode * NodesBelow(XPathWork.Document);
        if (XPathWork.Left >= 0)
            return;
    }
    throw EXPathTooComplex(QStringLiteral("XPath expression too complex: ") + XPathWork.Expression);
}

// Nodes in document order: those below Top's root in the order of a walk of
// it, any others after them as they came.
void SortInDocumentOrder(std::vector<THtNode*>& Nodes)
{
    // Walks the whole tree from the root and picks out the wanted nodes as they come by. Erasing
    // from the set as a node is taken means a pointer listed twice is put out once. The walk is
    // charged to the budget, so sorting can throw as well.
    if (Nodes.size() < 2)
        return;
    THtNode* Top = Nodes.front()->Root();
    std::unordered_set<const THtNode*> Wanted(Nodes.begin(), Nodes.end());
    std::vector<THtNode*> Sorted;
    Sorted.reserve(Nodes.size());
    HtWalkSubtree<char>(
        Top,
        [&](THtNode* N, char*, char&) {
            ChargeXPathWork();
            if (Wanted.erase(N) != 0)
                Sorted.push_back(N);
            return !Wanted.empty();
        },
        [](THtNode*, char&) {});
    for (THtNode* N : Nodes)
        if (Wanted.erase(N) != 0)
            Sorted.push_back(N);
    Nodes.swap(Sorted);
}

// One evaluation of a compiled path. The walk keeps its own stack of
// frames, one per step being applied to a node's children, so neither long
// paths nor deep trees use the native stack.
//
// Select and Value test a child before searching inside it (document
// order); Each and Set search inside a child first, so a callback may free
// the node it is given.
class TXPathWalk
{
public:
    enum TMode
    {
        wmSelect,
        wmValue,
        wmEach,
        wmSet
    };

    TXPathWalk(TXPathProcessor& AProcessor, TMode AMode) : P(AProcessor), Mode(AMode) {}

    void Run(THtNode* Start)
    {
        const TXPathNode* First = P.FirstStep();
        if (!First || !Start)
            return;
        const TXPathWorkScope Scope(P, Start);
        // Matches are held back only when they may come out of order and a list is wanted. Take
        // "//a/b" on an outer a that holds an inner a with b1, followed by b2: the outer a matches
        // first and yields b2, and b1 is found only on descending, though it stands earlier in the
        // document.
        FCollect = Mode == wmSelect && Result && P.MayDisorder();
        Enter(First, Start);
        while (!FStop && !FStack.empty())
            Advance();
        if (!FCollect)
            return;
        SortInDocumentOrder(FCollected);
        // FirstOnly can't stop a collecting walk early, because the first match found need not be
        // the first in the document. The list is cut only after sorting.
        if (FirstOnly && FCollected.size() > 1)
            FCollected.resize(1);
        for (THtNode* N : FCollected)
            Result->Add(N);
    }

    // Select: the list to fill (null: only Found is wanted).
    THtNodeList* Result = nullptr;
    bool FirstOnly = false;
    bool Found = false;
    // Each: the callback. Set: the value.
    const THtNodeProcRef* Proc = nullptr;
    QString SetText;

private:
    // A step in progress on the children of Node. Phase is the position within the current child:
    // 0 and 1 are the test and the descent, in the order the mode asks for, and 2 moves on to the
    // next child. LastTag is filled only when NeedsLast is set.
    struct TFrame
    {
        const TXPathNode* Step;
        THtNode* Node;
        int Child = 0;
        int TagIndex = 0;  // tagged children before Child
        int Phase = 0;
        bool ChildTagged = false;
        bool ChildGone = false;  // the callback took the child away
        bool Matched = false;
        bool NeedsLast = false;
        THtNode* LastTag = nullptr;
    };

    struct TVisitHash
    {
        std::size_t operator()(const std::pair<const TXPathNode*, THtNode*>& V) const
        {
            return std::hash<const void*>()(V.first) * 31 + std::hash<const void*>()(V.second);
        }
    };

    bool PreOrder() const { return Mode == wmSelect || Mode == wmValue; }

    TXPathNodeKind KindOf(const TXPathNode* S) const
    {
        // The callback walk knows no "current" step: it is a tag there.
        return Mode == wmEach && S->Kind == xkCurrent ? xkTag : S->Kind;
    }

    // Applies step S at node X: steps on X itself act at once, steps on
    // X's children get a frame.
    void Enter(const TXPathNode* S, THtNode* X)
    {
        for (;;) {
            ChargeXPathWork();
            // Keyed by step and node together, since the same node may rightly be entered by
            // different steps. In "//a//b" with one a inside another, the b step reaches the inner
            // a both by descent from the outer one and by the inner a's own match; the second
            // arrival ends here.
            if (P.MayRevisit() && !FVisited.insert({S, X}).second)
                return;
            const TXPathNodeKind Kind = KindOf(S);
            if (Kind == xkAttr) {
                EmitAttribute(S, X);
                return;
            }
            if (Kind == xkParent || Kind == xkCurrent) {
                THtNode* Target = Kind == xkParent ? X->Parent() : P.Current;
                if (!Target)
                    return;
                if (!S->Next) {
                    EmitNode(Target);
                    return;
                }
                // Steps on the node itself loop instead of recursing, so a long run of "../../.."
                // needs neither frames nor native stack.
                S = S->Next;
                X = Target;
                continue;
            }
            TFrame F{S, X};
            F.NeedsLast = HasLastCondition(*S);
            if (F.NeedsLast)
                F.LastTag = X->LastChildTag();
            FStack.push_back(F);
            return;
        }
    }

    void Advance()
    {
        ChargeXPathWork();
        const std::size_t Top = FStack.size() - 1;
        // F is a reference into FStack and dangles once Enter or TestChild pushes a frame. Phase
        // and ChildTagged are therefore written before those calls, and nothing is read through F
        // after them.
        TFrame& F = FStack[Top];
        const TXPathNode* S = F.Step;
        THtNode* X = F.Node;
        // The count is read afresh on each pass because callbacks and the setter may change the
        // children during the walk.
        if (F.Child >= X->Count()) {
            // The setter creates only what a bare tag fully describes. A step with conditions, a
            // "//" step, "*" and "text()" add nothing when they match nothing. Matched belongs to
            // this one parent, so "row/name" adds a name to just those rows that lack one.
            const bool Create = Mode == wmSet && !F.Matched && KindOf(S) == xkTag && !S->Tag.isEmpty()
                                && S->Conditions.empty() && !S->All;
            // The finished frame goes before CreateStep, which may push the frame of the next
            // step. S and X are copies and outlive it.
            FStack.pop_back();
            if (Create)
                CreateStep(S, X);
            return;
        }
        THtNode* C = X->GetNode(F.Child);
        switch (F.Phase) {
        case 0:
            // Nodes the setter made are not searched again: a path could
            // otherwise keep finding where to make more.
            if (Mode == wmSet && FCreated.count(C) != 0) {
                F.Phase = 2;
                F.ChildTagged = true;
                return;
            }
            F.Phase = 1;
            F.ChildTagged = !C->Tag().isEmpty();
            if (PreOrder())
                TestChild(Top, C);
            else if (S->All)
                Enter(S, C);
            return;
        case 1:
            F.Phase = 2;
            if (!PreOrder())
                TestChild(Top, C);
            else if (S->All)
                Enter(S, C);
            return;
        default:
            // When the callback removed the child, its successor has moved into the same index, so
            // Child and TagIndex both stay. With children p, q, r and q removed at index 1, the
            // next pass reads r at index 1; advancing would skip it.
            if (!F.ChildGone) {
                F.TagIndex += F.ChildTagged ? 1 : 0;
                ++F.Child;
            }
            F.ChildGone = false;
            F.Phase = 0;
            return;
        }
    }

    bool StepMatches(const TXPathNode* S, const THtNode* C) const
    {
        if (S->Kind == xkAsterisk)
            return true;
        return S->Tag.isEmpty() ? IsTextChild(C) : C->Tag() == S->Tag;
    }

    // Tests child C of the frame at Top; a match takes the next step or is
    // emitted. Frames may be pushed or popped here.
    void TestChild(std::size_t Top, THtNode* C)
    {
        // The frame is looked up by index each time instead of being held by reference, since the
        // calls below can reallocate the stack.
        const TXPathNode* S = FStack[Top].Step;
        if (!StepMatches(S, C))
            return;
        if (!S->Conditions.empty()) {
            const TXSiblingPos Pos{FStack[Top].TagIndex, FStack[Top].LastTag};
            if (!P.ConditionsHold(*S, C, Pos))
                return;
        }
        // Set as soon as the child fits, whatever the later steps find. For "a/b" with an a that
        // has no b, this keeps the setter from adding a second a; the b is then made inside the
        // existing one.
        FStack[Top].Matched = true;
        if (S->Next) {
            Enter(S->Next, C);
            return;
        }
        EmitNode(C);
        if (FStop)
            return;
        switch (Mode) {
        case wmValue:
            // A match ends the walk of its parent; an empty value lets the
            // walks above go on.
            FStack.pop_back();
            return;
        case wmSet:
            // Without "//" the setter writes to the first matching child of each parent and leaves
            // that parent. "row/name" thus sets the first name in every row, because the row step
            // itself is not the last and goes on.
            if (!S->All)
                FStack.pop_back();
            return;
        case wmEach: {
            TFrame& F = FStack[Top];
            THtNode* X = F.Node;
            // C may already be freed, so it is only compared as a pointer, never dereferenced.
            // LastTag is then renewed because the callback may have taken away the last tagged
            // child.
            if (F.Child >= X->Count() || X->GetNode(F.Child) != C)
                F.ChildGone = true;
            if (F.NeedsLast)
                F.LastTag = X->LastChildTag();
            return;
        }
        case wmSelect: return;
        }
    }

    // An attribute is not a node of its own. Select emits the element that carries it, so "a/@id"
    // lists the a nodes having an id; Value goes on past an empty attribute; Set writes it on X,
    // which CreateStep may just have made; the callback walk reports nothing.
    void EmitAttribute(const TXPathNode* S, THtNode* X)
    {
        switch (Mode) {
        case wmSelect:
            if (X->HasAttribute(S->Tag))
                EmitNode(X);
            return;
        case wmValue: {
            const QString V = X->GetAttribute(S->Tag);
            if (!V.isEmpty()) {
                P.Value = V;
                FStop = true;
            }
            return;
        }
        case wmSet: X->SetAttribute(S->Tag, SetText); return;
        case wmEach: return;
        }
    }

    void EmitNode(THtNode* N)
    {
        if (Mode == wmValue) {
            const QString V = N->TextContent();
            if (!V.isEmpty()) {
                P.Value = V;
                FStop = true;
            }
            return;
        }
        if (Mode == wmSet) {
            if (auto* XN = dynamic_cast<THtXMLNode*>(N))
                XN->SetValue(SetText);
            return;
        }
        // Select and Each drop repeats here. Value and Set have returned above and don't consult
        // FEmitted.
        if (P.MayRevisit() && !FEmitted.insert(N).second)
            return;
        if (Mode == wmEach) {
            bool ContinueFlag = true;
            (*Proc)(N, ContinueFlag);
            FStop = !ContinueFlag;
            return;
        }
        Found = true;
        if (FCollect) {
            FCollected.push_back(N);
            return;
        }
        if (Result)
            Result->Add(N);
        // With no list to fill, one match answers the question, so the walk ends as it does for
        // FirstOnly.
        FStop = FirstOnly || !Result;
    }

    // The setter's rule for a tag step that matched no child.
    void CreateStep(const TXPathNode* S, THtNode* X)
    {
        auto* XN = dynamic_cast<THtXMLNode*>(X);
        if (!XN)
            return;
        // A missing chain grows one step per round. For "a/b" on an empty node, a is added and the
        // b step gets a frame on it; that frame runs out of children unmatched and comes back here
        // to add b, which receives the value.
        THtXMLNode* Child = XN->AddElement(S->Tag);
        FCreated.insert(Child);
        if (S->Next)
            Enter(S->Next, Child);
        else
            Child->SetValue(SetText);
    }

    TXPathProcessor& P;
    const TMode Mode;
    bool FStop = false;
    std::vector<TFrame> FStack;
    std::unordered_set<std::pair<const TXPathNode*, THtNode*>, TVisitHash> FVisited;
    std::unordered_set<const THtNode*> FEmitted;
    std::unordered_set<const THtNode*> FCreated;
    // Select out of document order: the matches, sorted at the end.
    bool FCollect = false;
    std::vector<THtNode*> FCollected;
};

}  // namespace

// --- compiling

TXPathProcessor::TXPathProcessor(const QString& xpath) : TXPathProcessor(xpath, 0)
{}

TXPathProcessor::TXPathProcessor(const QString& xpath, int ADepth) : FDepth(ADepth)
{
    Compile(xpath);
}

TXPathProcessor::~TXPathProcessor() = default;

void TXPathProcessor::Compile(const QString& xpath)
{
    Source = xpath;
    const QChar* p = xpath.constData();
    const QChar* pend = p + xpath.size();
    // One leading slash marks the path as rooted and is consumed. In "//a" the second slash is
    // left for ExtractPathPart, which reads it as the descendant mark. A path of just "/" has no
    // steps and matches nothing.
    if (p < pend && *p == u'/') {
        Root = true;
        ++p;
    }
    if (pend - p >= 2 && p[0] == u'.' && p[1] == u'/')
        p += 2;
    while (p < pend) {
        TXPathNode PN;
        ExtractPathPart(p, pend, &PN);
        Nodes.push_back(std::move(PN));
        if (p < pend)
            ++p;  // the separating "/"
    }
    int AllSteps = 0;
    // Next points into Nodes, so linking waits until the vector has stopped growing; adding a step
    // later would leave these pointers dangling. The flags come from the same pass: "//a" sets
    // neither, "//a/b" only FMayDisorder, and "//a//b" or "../a" both.
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        TXPathNode& PN = Nodes[i];
        PN.Processor = this;
        PN.Next = i + 1 < Nodes.size() ? &Nodes[i + 1] : nullptr;
        if (PN.All)
            ++AllSteps;
        if (PN.All && PN.Next)
            FMayDisorder = true;
        if (PN.Kind == xkParent || PN.Kind == xkCurrent)
            FMayRevisit = true;
    }
    if (AllSteps > 1)
        FMayRevisit = true;
    FMayDisorder = FMayDisorder || FMayRevisit;
}

void TXPathProcessor::ExtractPathPart(const QChar*& p, const QChar* pend, TXPathNode* PN)
{
    if (p < pend && *p == u'/') {
        PN->All = true;
        ++p;
    }
    const QChar* Start = p;
    const QChar* Bracket = nullptr;
    QChar Quote;
    int Brackets = 0;
    // A slash ends the step only outside quotes and brackets, so "a[b/c='x/y']/d" splits just
    // before d. Brackets within quotes are not counted either.
    for (; p < pend; ++p) {
        const QChar c = *p;
        if (!Quote.isNull()) {
            if (c == Quote)
                Quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            Quote = c;
        } else if (c == u'[') {
            if (!Bracket)
                Bracket = p;
            ++Brackets;
        } else if (c == u']') {
            if (Brackets > 0)
                --Brackets;
        } else if (c == u'/' && Brackets == 0) {
            break;
        }
    }
    const QChar* TagEnd = Bracket ? Bracket : p;
    PN->Tag = QString(Start, TagEnd - Start).trimmed();
    if (Bracket) {
        const QChar* CondEnd = p;
        while (CondEnd > Bracket + 1 && CondEnd[-1].unicode() <= 0x20)
            --CondEnd;
        // An open bracket, or text after the "]", is no condition.
        if (Brackets > 0 || !Quote.isNull() || CondEnd[-1] != u']')
            FMatchesNothing = true;
        else
            ParseConditions(QString(Bracket + 1, CondEnd - Bracket - 2), PN);
    }

    // Only "text()" and "@name" have their Tag rewritten. "current" keeps its text because the
    // callback walk treats that step as an ordinary tag and compares it with the child's.
    if (PN->Tag == u"*") {
        PN->Kind = xkAsterisk;
    } else if (PN->Tag == u"..") {
        PN->Kind = xkParent;
    } else if (PN->Tag.compare(u"current", Qt::CaseInsensitive) == 0) {
        PN->Kind = xkCurrent;
    } else if (PN->Tag == u"text()") {
        PN->Kind = xkTag;
        PN->Tag.clear();
    } else if (PN->Tag.startsWith(u'@')) {
        PN->Kind = xkAttr;
        PN->Tag.remove(0, 1);
    } else {
        PN->Kind = xkTag;
        // An empty step ("a///b", "[1]") would read as "text()".
        if (PN->Tag.isEmpty())
            FMatchesNothing = true;
    }
}

void TXPathProcessor::ParseConditions(const QString& s, TXPathNode* PN)
{
    const QString Trimmed = s.trimmed();
    // An index counts the tagged siblings before the node, from 0 and whatever their tag. Under
    // children head, item, item, the step "item[1]" picks the first item. "[-1]" does not start
    // with a digit and is not read as an index, so -1 stays reserved for "last()".
    if (!Trimmed.isEmpty() && IsAsciiDigit(Trimmed[0])) {
        bool Ok = false;
        const int Index = Trimmed.toInt(&Ok);
        if (Ok) {
            TXCondition C;
            C.ctype = ctIndex;
            C.index = Index;
            PN->Conditions.push_back(std::move(C));
            return;
        }
    }
    if (Trimmed.compare(u"last()", Qt::CaseInsensitive) == 0) {
        TXCondition C;
        C.ctype = ctIndex;
        C.index = -1;
        PN->Conditions.push_back(std::move(C));
        return;
    }

    TStringParser SP(s);
    for (;;) {
        SP.SkipBlanks();
        if (SP.Empty())
            break;
        const QChar* Before = SP.p;
        TXCondition C;
        // The longer "and not " must be tried before "and ", which would also match and leave
        // "not" to be read as the operand.
        if (SP.StartsWith(u"and not ")) {
            C.Op = boNot;
            SP.Skip(8);
        } else if (SP.StartsWith(u"and ")) {
            SP.Skip(4);
        } else if (SP.StartsWith(u"or ")) {
            C.Op = boOr;
            SP.Skip(3);
        } else if (SP.StartsWith(u"not ")) {
            C.Op = boNot;
            SP.Skip(4);
        }
        SP.ReadOperand(C.left, C.leftstr, C.leftattr);
        SP.SkipBlanks();
        const QChar c = SP.Current();
        if (!SP.Empty() && (c == u'!' || c == u'<' || c == u'>' || c == u'=')) {
            // For ">=" the first Skip passes ">", OrEqual sees the "=" and the second Skip passes
            // it. A doubled "==" goes the same way and means the same as "=".
            SP.Skip(1);
            const bool OrEqual = !SP.Empty() && SP.Current() == u'=';
            if (c == u'!') {
                C.ctype = ctNotEQ;
                SP.Skip(1);  // taken as the "="
            } else if (c == u'<') {
                C.ctype = OrEqual ? ctLessEQ : ctLess;
            } else if (c == u'>') {
                C.ctype = OrEqual ? ctAboveEQ : ctAbove;
            }
            if (OrEqual && c != u'!')
                SP.Skip(1);
            SP.ReadOperand(C.right, C.rightstr, C.rightattr);
            C.hasright = true;
        }
        C.leftstr = C.leftstr || IsNumberOperand(C.left);
        C.rightstr = C.rightstr || IsNumberOperand(C.right);
        if (!C.leftstr && !C.leftattr && C.left != u"text()")
            C.leftpath = CompileOperand(C.left);
        if (C.hasright && !C.rightstr && !C.rightattr && C.right != u"text()")
            C.rightpath = CompileOperand(C.right);
        PN->Conditions.push_back(std::move(C));
        // A pass that consumed nothing would repeat forever, so it ends the loop.
        if (SP.p == Before)
            break;
    }
}

std::unique_ptr<TXPathProcessor> TXPathProcessor::CompileOperand(const QString& Operand) const
{
    // Compiling and evaluating condition paths both recurse on the native stack, one level per
    // nested bracket, and this limit bounds them. The null result later reads as an empty value in
    // a comparison and as false when it stands alone.
    if (FDepth >= XPathMaxConditionDepth)
        return nullptr;
    return std::unique_ptr<TXPathProcessor>(new TXPathProcessor(Operand, FDepth + 1));
}

TXPathNode* TXPathProcessor::FirstStep()
{
    // One malformed step disables the whole path, so the setter creates nothing for it either, not
    // even the sound steps before it.
    return FMatchesNothing || Nodes.empty() ? nullptr : &Nodes.front();
}

const TXPathNode* TXPathProcessor::FirstStep() const
{
    return FMatchesNothing || Nodes.empty() ? nullptr : &Nodes.front();
}

// --- conditions

QString TXPathProcessor::OperandValue(const QString& Operand, bool IsLiteral, bool IsAttr, const TXPathProcessor* Path,
                                      THtNode* N)
{
    if (IsLiteral)
        return Operand;
    if (IsAttr)
        return N->GetAttribute(Operand);
    if (Operand == u"text()")
        return N->TextContent();
    if (!Path)
        return QString();
    // The evaluation writes Current and Value of the operand's processor, hence the cast. Passing
    // the outer Current makes "current" inside a condition mean the node the whole expression was
    // asked about, not the node under test.
    auto* Sub = const_cast<TXPathProcessor*>(Path);
    return Sub->EvaluateValue(Sub->Root ? N->Root() : N, Current);
}

// Decides a condition without a comparator. Attributes and paths need only exist, so an empty
// attribute or element counts, while a literal or "text()" must not be empty.
bool TXPathProcessor::OperandHolds(const TXCondition& C, THtNode* N)
{
    if (C.leftstr)
        return !C.left.isEmpty();
    if (C.leftattr)
        return N->HasAttribute(C.left);
    if (C.left == u"text()")
        return !N->TextContent().isEmpty();
    if (!C.leftpath)
        return false;
    TXPathProcessor& Sub = *C.leftpath;
    Sub.Current = Current;
    TXPathWalk Walk(Sub, TXPathWalk::wmSelect);
    Walk.FirstOnly = true;
    Walk.Run(N);
    return Walk.Found;
}

bool TXPathProcessor::ConditionsHold(const TXPathNode& PN, THtNode* N, const TXSiblingPos& Pos)
{
    bool Result = true;
    // Conditions combine strictly from left to right, without "and" binding tighter. "a or b and
    // c" is (a or b) and c: with a true and c false, b is skipped and the result is false. "not"
    // joins like "and" with its condition negated.
    for (const TXCondition& C : PN.Conditions) {
        // Skip what cannot change the result.
        if (C.Op == boOr ? Result : !Result)
            continue;
        bool Holds;
        if (C.ctype == ctIndex) {
            Holds = N->Parent() && (C.index == -1 ? N == Pos.LastTag : Pos.TagIndex == C.index);
        } else if (!C.hasright) {
            Holds = OperandHolds(C, N);
        } else {
            const QString Left = OperandValue(C.left, C.leftstr, C.leftattr, C.leftpath.get(), N);
            const QString Right = OperandValue(C.right, C.rightstr, C.rightattr, C.rightpath.get(), N);
            if (C.ctype == ctEQ)
                Holds = Left == Right;
            else if (C.ctype == ctNotEQ)
                Holds = Left != Right;
            else
                Holds = CompareIntegers(Left, Right, C.ctype);
        }
        Result = C.Op == boNot ? !Holds : Holds;
    }
    return Result;
}

// --- evaluations

void TXPathProcessor::SelectNodes(THtNode* Start, bool FirstOnly, THtNode* ACurrent, THtNodeList& Result)
{
    Current = ACurrent ? ACurrent : Start;
    TXPathWalk Walk(*this, TXPathWalk::wmSelect);
    Walk.Result = &Result;
    Walk.FirstOnly = FirstOnly;
    Walk.Run(Start);
}

QString TXPathProcessor::EvaluateValue(THtNode* Start, THtNode* ACurrent)
{
    Current = ACurrent ? ACurrent : Start;
    // The walk writes Value only for text that is not empty, so a result of an earlier evaluation
    // would otherwise survive a search that finds none.
    Value.clear();
    TXPathWalk Walk(*this, TXPathWalk::wmValue);
    Walk.Run(Start);
    return Value;
}

void TXPathProcessor::ForEachNode(THtNode* Start, THtNode* ACurrent, const THtNodeProcRef& Proc)
{
    Current = ACurrent ? ACurrent : Start;
    TXPathWalk Walk(*this, TXPathWalk::wmEach);
    Walk.Proc = &Proc;
    Walk.Run(Start);
}

void TXPathProcessor::SetNodeValues(THtXMLNode* Start, THtNode* ACurrent, const QString& AValue)
{
    Current = ACurrent ? ACurrent : Start;
    TXPathWalk Walk(*this, TXPathWalk::wmSet);
    Walk.SetText = AValue;
    Walk.Run(Start);
}

// --- node operations

IHtNodeListPtr HtXPath(THtNode* Node, const QString& Path, bool FirstOnly, THtNode* Current)
{
    if (!Node)
        return THtNodeList::NewQuery().QueryInterface<IHtNodeList>();
    return Node->XPath(Path, FirstOnly, Current);
}

IHtNodeListPtr THtNode::XPath(const QString& Path, bool FirstOnly, THtNode* Current)
{
    const THtNodeListPtr List = THtNodeList::NewQuery();
    TXPathProcessor Processor(Path);
    Processor.SelectNodes(this, FirstOnly, Current, *List.Get());
    return List.QueryInterface<IHtNodeList>();
}

QString THtNode::XPathValue(const QString& Path, THtNode* Current)
{
    TXPathProcessor Processor(Path);
    // For a rooted path the start is the document's root, so this is passed as Current explicitly;
    // the fallback in EvaluateValue would make "current" mean the root.
    return Processor.EvaluateValue(Processor.Root ? Root() : this, Current ? Current : this);
}

void THtNode::XPath(const QString& Path, const THtNodeProcRef& Proc)
{
    TXPathProcessor Processor(Path);
    Processor.ForEachNode(Processor.Root ? Root() : this, this, Proc);
}

void THtXMLNode::XPathSet(const QString& APath, const QString& AValue)
{
    TXPathProcessor Processor(APath);
    // A root that is not a THtXMLNode can't be the start of a setting walk, and the path is then
    // applied from this node.
    auto* Start = Processor.Root ? dynamic_cast<THtXMLNode*>(Root()) : this;
    Processor.SetNodeValues(Start ? Start : this, this, AValue);
}
