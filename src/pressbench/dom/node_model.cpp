/*
 * Implements the tree node and the HTML node built on it. A node holds its children in an owning
 * list and its attributes in a sorted list, both made when first needed, and edits go through
 * those lists so that links and change signals stay right. Walks follow the child, sibling and
 * parent links in loops instead of recursion, and FreeNode flattens the freeing of deep trees in
 * the same way. Typed attribute access converts to and from text around GetAttribute and SetAttr.
 */
#include "pressbench/dom/node_model.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Nodes whose freeing was asked for while another node was being freed on
// this thread, chained through their sibling links (which no list reads any
// more): freeing allocates nothing, so it also works when memory has run out.
thread_local bool FreeingNodes = false;
thread_local THtNode* PendingFrees = nullptr;

// Subtrees entered by ListItemIndex before it gives up.
constexpr int ListItemBudget = 200000;

// The next node in document order inside Top's subtree; null after its last.
const THtNode* NextWithin(const THtNode* Node, const THtNode* Top)
{
    // Node must lie in Top's subtree. For Top with children a and c, and b inside a, the order is
    // a, b, c: after b the walk climbs to a and takes its sibling c, and after c it reaches Top
    // and ends.
    if (Node->Count() > 0)
        return Node->GetNode(0);
    // Top is tested before its sibling is read, so the walk cannot leave the subtree.
    while (Node && Node != Top) {
        if (const THtNode* Next = Node->NextSibling())
            return Next;
        Node = Node->Parent();
    }
    return nullptr;
}

bool IsListTag(QStringView Tag)
{
    return Tag == u"ul" || Tag == u"ol";
}

QString Padded(int Value, int Width)
{
    // Pads with zeros on the left, 7 becoming "07"; a number wider than Width is not cut.
    return QStringLiteral("%1").arg(Value, Width, 10, QLatin1Char('0'));
}

// The calendar day and the milliseconds of the day of a day count; a time
// that rounds up to midnight moves to the next day.
void SplitDateTime(TDateTime Value, QDate& Day, qint64& MSecs)
{
    constexpr qint64 MSecsPerDay = 86400000;
    // The day is cut towards zero and the fraction taken as positive. -1.25 gives day -1 and
    // 21600000 ms, which is 6:00 on 29 December 1899.
    double Days = std::trunc(Value);
    MSecs = std::llround(std::fabs(Value - Days) * double(MSecsPerDay));
    if (MSecs >= MSecsPerDay) {
        MSecs -= MSecsPerDay;
        // The carry moves away from zero, in line with the way the day was cut.
        Days += Value < 0 ? -1 : 1;
    }
    // Day 0 is 30 December 1899, so 2.5 means noon on 1 January 1900.
    Day = QDate(1899, 12, 30).addDays(qint64(Days));
}

QString DateText(TDateTime Value)
{
    QDate Day;
    qint64 MSecs;
    SplitDateTime(Value, Day, MSecs);
    return Padded(Day.year(), 4) + u'-' + Padded(Day.month(), 2) + u'-' + Padded(Day.day(), 2);
}

QString TimeText(TDateTime Value)
{
    QDate Day;
    qint64 MSecs;
    SplitDateTime(Value, Day, MSecs);
    // Milliseconds are dropped, not rounded. 45296 seconds give 12 hours, 754 % 60 = 34 minutes
    // and 56 seconds.
    const qint64 Secs = MSecs / 1000;
    return Padded(int(Secs / 3600), 2) + u':' + Padded(int(Secs / 60 % 60), 2) + u':' + Padded(int(Secs % 60), 2);
}

// Absent, empty or unreadable texts give 0.
TDateTime ReadDateTime(const QString& Text, const QString& Format)
{
    if (Text.isEmpty())
        return 0;
    // A conversion error becomes 0; other exceptions pass through.
    try {
        return StrToDateTimeFmt(Text, Format);
    } catch (const EConvertError&) {
        return 0;
    }
}

}  // namespace

// --- lifetime

THtNode::~THtNode()
{
    // A node freed with its parent was announced with it.
    if (!FFreedWithParent) {
        HtTreeEdited();
        // Looks at the children and attributes, so it has to run while both still exist.
        if (AffectsNodeIds())
            HtNodeIdChanged();
        // FreeNode clears the parent of queued nodes, so a missing parent alone does not prove a
        // root; the flag tested above tells them apart.
        if (!FParent && RootNodeDestroyHook)
            RootNodeDestroyHook(this);
    }
    // Runs for a watched node even when it goes with its parent, and before its children are
    // released.
    if (FWatched && WatchedNodeDestroyHook)
        WatchedNodeDestroyHook(this);
    // The children are released without list notifications. The list is empty afterwards, so its
    // own destructor finds nothing to do.
    if (FNodes)
        FNodes->FreeWithOwner();
    FNodes.reset();
}

void THtNode::FreeNode(THtNode* Node)
{
    // The destructor of a node calls back here for its children. Queueing them instead of deleting
    // at once keeps the call stack flat however deep the tree is. Node must not be null; the lists
    // test for that before they call.
    if (FreeingNodes) {
        // Its parent is on its way out: the node must not look back at it.
        Node->FParent = nullptr;
        Node->FFreedWithParent = true;
        Node->FNextSibling = PendingFrees;
        PendingFrees = Node;
        return;
    }
    FreeingNodes = true;
    delete Node;
    while (THtNode* Next = PendingFrees) {
        // The node is taken off the chain before its delete, because its destructor may push its
        // own children onto the same chain.
        PendingFrees = Next->FNextSibling;
        Next->FNextSibling = nullptr;
        delete Next;
    }
    FreeingNodes = false;
}

THtNodeClass THtNode::StaticClass()
{
    // One static record serves all callers, so the returned pointer stays valid for the rest of
    // the run.
    static const THtNodeClassInfo Info{[]() -> std::unique_ptr<THtNode> { return std::make_unique<THtNode>(); }};
    return &Info;
}

THtNodeClass THtNode::ClassType() const
{
    return StaticClass();
}

// --- virtual operations

THtNodeList* THtNode::GetNodes()
{
    // The child list is made on first request; it owns its nodes and is not reference counted.
    if (!FNodes)
        FNodes = std::make_unique<THtNodeList>(true, false);
    return FNodes.get();
}

void THtNode::InvokeFunction(void* /*Func*/)
{}

int THtNode::CompareByFunction(void* /*Func*/, THtNode* /*Other*/)
{
    return 0;
}

THtNodeClass THtNode::GetElementClass(const QString& Tag, THtNode* ARoot)
{
    // The choice of class is passed to the top of the tree. The inner calls give no root, so the
    // chain ends at a node without a parent, which answers with its own class here.
    if (ARoot)
        return ARoot->GetElementClass(Tag, nullptr);
    if (!FParent)
        return ClassType();
    return Root()->GetElementClass(Tag, nullptr);
}

THtNode* THtNode::AppendChildOfClass(THtNodeClass NodeClass)
{
    if (!NodeClass)
        return nullptr;
    // The unique_ptr holds the node until the list has taken it, so an exception before that does
    // not leak it.
    std::unique_ptr<THtNode> Node = NodeClass->Create();
    Node->FParent = this;
    GetNodes()->Add(Node.get());
    return Node.release();
}

void THtNode::CreateAttributes()
{
    // The base node takes a case-insensitive list, which stores names in lower case.
    FAttributes = std::make_unique<THtAttributes>(false);
}

THtNode* THtNode::AddChild(THtNodeClass NodeClass)
{
    if (!NodeClass)
        return nullptr;
    std::unique_ptr<THtNode> Node = NodeClass->Create();
    Node->SetParent(this);
    GetNodes()->Add(Node.get());
    return Node.release();
}

void THtNode::DeleteChild(THtNode* E)
{
    const int Index = FNodes ? FNodes->IndexOf(E) : -1;
    // A node that is not a child raises instead of being ignored. The child list owns its nodes,
    // so a successful call frees E together with its subtree.
    if (Index < 0)
        throw Exception(QStringLiteral("Child node not found"));
    FNodes->Delete(Index);
}

void THtNode::DeleteAllChildren()
{
    if (FNodes)
        FNodes->Clear();
}

THtNodeListPtr THtNode::GetJQueryList(const QString& /*Query*/, bool /*FirstOnly*/)
{
    return THtNodeListPtr();
}

QString THtNode::TextContent() const
{
    QString Result;
    // Tagged nodes give their content and their children's; untagged
    // children only their own content.
    HtWalkSubtree<char>(
        const_cast<THtNode*>(this),
        [&](THtNode* Node, char* Parent, char&) {
            Result += Node->Content();
            return !Parent || !Node->Tag().isEmpty();
        },
        [](THtNode*, char&) {});
    return Result;
}

bool THtNode::SetAttribute(const QString& Name, const QString& Value)
{
    return StoreAttribute(Name, Value);
}

bool THtNode::IsText() const
{
    // An empty tag is not enough: comments, directives and CDATA sections without a tag are not
    // text.
    return FTag.isEmpty() && TagType != htComment && TagType != htDirective && TagType != htCData;
}

// --- attributes

bool THtNode::StoreAttribute(const QString& Name, const QString& Value)
{
    if (Name.isEmpty())
        return false;
    if (!FAttributes) {
        // An empty value does not bring an attribute list into being. Once a list exists, the same
        // call stores an entry with an empty value.
        if (Value.isEmpty())
            return false;
        CreateAttributes();
        // Add does not look for duplicates, which is fine in a list that was just created.
        FAttributes->Add(Name, Value);
        return true;
    }
    return FAttributes->SetAttribute(Name, Value);
}

void THtNode::ReplaceAttributes(std::unique_ptr<THtAttributes> NewList)
{
    // Asked first, because the assignment below destroys the old list.
    if (FAttributes && FAttributes->HasIdName())
        HtNodeIdChanged();
    FAttributes = std::move(NewList);
}

bool THtNode::AffectsNodeIds() const
{
    // A node with children counts as affecting ids without a search, since any descendant may
    // carry one. This may signal too often but spares a walk through the subtree.
    return Count() > 0 || (FAttributes && FAttributes->HasIdName());
}

QString THtNode::GetAttribute(QStringView Name) const
{
    // An absent attribute and an empty one look the same here; HasAttribute tells them apart.
    return FAttributes ? FAttributes->GetAttribute(Name) : QString();
}

bool THtNode::HasAttribute(QStringView AttrName) const
{
    return FAttributes && FAttributes->Indexof(AttrName) >= 0;
}

bool THtNode::HasAttributeValue(QStringView AttrName, QStringView AttrValue) const
{
    int Index;
    if (FAttributes && FAttributes->Find(AttrName, Index))
        return FAttributes->GetValue(Index) == AttrValue;
    // A missing attribute equals the empty value, so NodebyAttr with an empty value also finds a
    // child that lacks the attribute.
    return AttrValue.isEmpty();
}

void THtNode::SetAttr(const QString& Name, const QString& Value)
{
    StoreAttribute(Name, Value);
}

int THtNode::GetAttrI(QStringView Name) const
{
    return HtStrToInt(GetAttribute(Name));
}

void THtNode::SetAttrI(const QString& Name, int Value)
{
    SetAttr(Name, QString::number(Value));
}

double THtNode::GetAttrF(QStringView Name) const
{
    return FastStrToFloat(GetAttribute(Name));
}

void THtNode::SetAttrF(const QString& Name, double Value)
{
    // The pattern holds at most two decimals, unlike SetFloat, which gives no pattern. The
    // separators are fixed, so the text does not follow the locale.
    SetAttr(Name, HtFormatFloat(QStringLiteral("0.##"), Value, QLatin1Char('.'), QLatin1Char(',')));
}

double THtNode::GetFloat(QStringView Name) const
{
    return GetAttrF(Name);
}

void THtNode::SetFloat(const QString& Name, double Value)
{
    SetAttr(Name, HtFloatToStr(Value, QLatin1Char('.')));
}

bool THtNode::GetAttrB(QStringView Name) const
{
    const QString Value = GetAttribute(Name);
    // The match is exact: "True" or "yes" reads as False.
    return Value == u"1" || Value == u"true" || Value == u"on";
}

void THtNode::SetAttrB(const QString& Name, bool Value)
{
    SetAttr(Name, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

TDateTime THtNode::GetDate(QStringView Name) const
{
    return ReadDateTime(GetAttribute(Name), QStringLiteral("yyyy-mm-dd"));
}

void THtNode::SetDate(const QString& Name, TDateTime Value)
{
    SetAttr(Name, DateText(Value));
}

TDateTime THtNode::GetTime(QStringView Name) const
{
    return ReadDateTime(GetAttribute(Name), QStringLiteral("hh:nn:ss"));
}

void THtNode::SetTime(const QString& Name, TDateTime Value)
{
    SetAttr(Name, TimeText(Value));
}

TDateTime THtNode::GetDateTime(QStringView Name) const
{
    return ReadDateTime(GetAttribute(Name), QStringLiteral("yyyy-mm-dd hh:nn:ss"));
}

void THtNode::SetDateTime(const QString& Name, TDateTime Value)
{
    // A value of 2.5 is written as 1900-01-01T12:00:00.
    SetAttr(Name, DateText(Value) + u'T' + TimeText(Value));
}

void THtNode::CopyAttributesFrom(const THtNode* Source)
{
    if (!Source || !Source->FAttributes)
        return;
    const THtAttributes& From = *Source->FAttributes;
    // Merges into the attributes already present: equal names are overwritten, others stay.
    for (const THtAttribute& A : From.List())
        SetAttr(A.Name, A.Value);
    // There may still be no list, as empty values alone do not create one.
    if (!FAttributes)
        return;
    // SetAttr cleared the Valueless marks, so a second pass puts them back.
    for (const THtAttribute& A : From.List()) {
        int Index;
        if (A.Valueless && FAttributes->Find(A.Name, Index))
            FAttributes->GetItem(Index)->Valueless = true;
    }
}

// --- properties and navigation

void THtNode::SetTag(const QString& Value)
{
    // The tag, its id and its hash must change together. The other overload copies an id and a
    // hash that were worked out beforehand.
    FTag = Value;
    FTagId = HtTagIdOf(Value);
    FTagHash = HtTagNameHash(Value);
}

void THtNode::SetTag(const THtStringRec& Name)
{
    FTag = Name.Value;
    FTagId = Name.TagId;
    FTagHash = Name.TagHash;
}

THtNode* THtNode::PreviousSibling() const
{
    // No link to the previous sibling is stored, so it is found through the index. A root or an
    // unlisted node gives -1 and a first child 0, and both answer null.
    const int Index = NodeIndex();
    if (Index <= 0)
        return nullptr;
    THtNode* Previous = FParent->GetNode(Index - 1);
    // The position found is passed on as a hint, so a walk backwards through siblings does not
    // search the list at each step.
    if (Previous)
        Previous->FIndexHint = Index - 1;
    return Previous;
}

THtNode* THtNode::NextNode() const
{
    // Goes on in document order through the whole tree, while NextWithin stops at a given top.
    if (Count() > 0)
        return GetNode(0);
    const THtNode* Node = this;
    while (Node) {
        if (Node->FNextSibling)
            return Node->FNextSibling;
        Node = Node->FParent;
        // A parent without a child list does not list the node it was reached from, so there is no
        // place to go on from.
        if (Node && !Node->FNodes)
            return nullptr;
    }
    return nullptr;
}

THtNode* THtNode::PreviousNode() const
{
    // Mirrors NextNode: the node before this one is the deepest last descendant of the previous
    // sibling, or the parent when there is no such sibling.
    if (THtNode* Previous = PreviousSibling())
        return Previous->Last();
    return FParent;
}

THtNode* THtNode::Last() const
{
    const THtNode* Node = this;
    // A node without children is its own last node.
    while (Node->Count() > 0)
        Node = Node->LastChild();
    return const_cast<THtNode*>(Node);
}

THtNode* THtNode::LastChild() const
{
    const int n = Count();
    return n > 0 ? GetNode(n - 1) : nullptr;
}

THtNode* THtNode::FirstChildTag() const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        THtNode* Child = GetNode(i);
        if (!Child->FTag.isEmpty() && Child->FTag != u"!")
            return Child;
    }
    return nullptr;
}

THtNode* THtNode::LastChildTag() const
{
    for (int i = Count() - 1; i >= 0; --i) {
        THtNode* Child = GetNode(i);
        if (!Child->FTag.isEmpty())
            return Child;
    }
    return nullptr;
}

THtNode* THtNode::Root() const
{
    const THtNode* Node = this;
    while (Node->FParent)
        Node = Node->FParent;
    return const_cast<THtNode*>(Node);
}

bool THtNode::HasAsParent(const THtNode* E) const
{
    // Starts at the parent, so a node does not count as its own ancestor; a null E gives False.
    for (const THtNode* Node = FParent; Node; Node = Node->FParent)
        if (Node == E)
            return true;
    return false;
}

bool THtNode::HasParentTag(QStringView ATag) const
{
    return UpTo(ATag) != nullptr;
}

THtNode* THtNode::UpTo(QStringView ATag) const
{
    // Tags are compared exactly, letter case included, and the nearest matching ancestor wins.
    for (THtNode* Node = FParent; Node; Node = Node->FParent)
        if (Node->FTag == ATag)
            return Node;
    return nullptr;
}

THtNode* THtNode::UpTo(std::initializer_list<QStringView> ATags) const
{
    for (THtNode* Node = FParent; Node; Node = Node->FParent)
        if (std::find(ATags.begin(), ATags.end(), QStringView(Node->FTag)) != ATags.end())
            return Node;
    return nullptr;
}

// --- positions

int THtNode::ChildIndex() const
{
    if (!FParent)
        return 0;
    // Counts the tagged siblings before this node: after a text, a tag and another text the answer
    // is 1, whereas NodeIndex gives 3.
    int Result = 0;
    for (int i = 0, n = FParent->Count(); i < n; ++i) {
        const THtNode* Sibling = FParent->GetNode(i);
        if (Sibling == this)
            break;
        if (!Sibling->FTag.isEmpty())
            ++Result;
    }
    return Result;
}

int THtNode::NodeIndex() const
{
    if (!FParent || !FParent->FNodes)
        return -1;
    // The remembered index is used when that slot still holds this node; otherwise the list is
    // searched. Edits to the list therefore need not reset the hints of its nodes.
    const THtNodeList& Siblings = *FParent->FNodes;
    // A node its parent does not list (a pseudo-element) keeps answering -1.
    if (FIndexHint < 0 || FIndexHint >= Siblings.Count() || Siblings.GetNode(FIndexHint) != this)
        FIndexHint = Siblings.IndexOf(this);
    return FIndexHint;
}

int THtNode::TagIndex() const
{
    if (!FParent)
        return 0;
    // Counts earlier siblings with the same tag; for an untagged node these are the untagged
    // siblings.
    int Result = 0;
    for (int i = 0, n = FParent->Count(); i < n; ++i) {
        const THtNode* Sibling = FParent->GetNode(i);
        if (Sibling == this)
            break;
        if (Sibling->FTag == FTag)
            ++Result;
    }
    return Result;
}

int THtNode::ListItemIndex() const
{
    const int Index = TagIndex();
    if (FTag != u"li")
        return Index;
    // The nearest enclosing list decides. Without one, or when it has no HasCellItems mark, the
    // plain index among siblings is the answer.
    const THtNode* List = UpTo({u"ul", u"ol"});
    if (!List || !List->HasCellItems)
        return Index;

    // The li items before this one in document order: direct li children
    // count one each (one that holds this node is entered), other tagged
    // children with children are searched, nested lists are skipped.
    enum TOutcome
    {
        oFound,
        oNotFound,
        oExhausted
    };
    int Counted = 0;
    // Shared by all searches of this call, so the limit holds for the whole list and not for each
    // child.
    int Budget = ListItemBudget;
    const auto SearchInside = [&](const THtNode* Container) {
        struct TLevel
        {
            const THtNode* Node;
            int Next;
        };
        if (--Budget < 0)
            return oExhausted;
        // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
        std::vector<TLevel> Stack{{Container, 0}};
        while (!Stack.empty()) {
            TLevel& Level = Stack.back();
            if (Level.Next >= Level.Node->Count()) {
                Stack.pop_back();
                continue;
            }
            // Next is advanced before the push further down, because push_back may move the levels
            // and leave the reference dangling.
            const THtNode* Child = Level.Node->GetNode(Level.Next++);
            if (Child == this)
                return oFound;
            if (Child->FTag == u"li") {
                ++Counted;
                // An li that does not hold this node is counted but not entered.
                if (!HasAsParent(Child))
                    continue;
            } else if (IsListTag(Child->FTag) || Child->FTag.isEmpty() || Child->Count() == 0) {
                continue;
            }
            if (--Budget < 0)
                return oExhausted;
            Stack.push_back({Child, 0});
        }
        return oNotFound;
    };

    for (int i = 0, n = List->Count(); i < n; ++i) {
        const THtNode* Child = List->GetNode(i);
        if (Child == this)
            return Counted;
        if (Child->FTag == u"li") {
            ++Counted;
            if (!HasAsParent(Child))
                continue;
        } else if (IsListTag(Child->FTag) || Child->FTag.isEmpty() || Child->Count() == 0) {
            continue;
        }
        switch (SearchInside(Child)) {
        // Out of budget, the partial count is dropped in favour of the index among siblings.
        case oExhausted: return Index;
        case oFound: {
            int Start;
            // A readable start shifts the result: with start 5 and 2 items counted the answer is
            // 6. An unreadable one leaves the count as it is.
            if (HtTryStrToInt(List->GetAttribute(u"start"), Start))
                Counted += Start - 1;
            return Counted;
        }
        case oNotFound: break;
        }
    }
    return Counted;
}

int THtNode::Countof(QStringView ATag) const
{
    int Result = 0;
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetNode(i)->FTag == ATag)
            ++Result;
    return Result;
}

// --- search

THtNode* THtNode::NodebyName(QStringView NodeName) const
{
    const THtNode* Node = this;
    // Each part names a child of the node found so far, and the first match is taken without
    // turning back: "body/table" fails if the first body has no table, even if a second one has.
    for (const QStringView Part : NodeName.split(u'/')) {
        Node = Node->NodebyNameIndex(Part, 0);
        if (!Node)
            return nullptr;
    }
    return const_cast<THtNode*>(Node);
}

THtNode* THtNode::NodebyNameIndex(QStringView AName, int Index) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        THtNode* Child = GetNode(i);
        // Index goes down on matching tags alone. For tr, td, tr and Index 1, the first tr lowers
        // it to 0 and the second one is returned.
        if (Child->FTag == AName && Index-- == 0)
            return Child;
    }
    return nullptr;
}

THtNode* THtNode::NodebyAttr(QStringView AttrName, QStringView AttrValue) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        THtNode* Child = GetNode(i);
        if (Child->HasAttributeValue(AttrName, AttrValue))
            return Child;
    }
    return nullptr;
}

THtNode* THtNode::NodebyNameAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        THtNode* Child = GetNode(i);
        if (Child->FTag == NodeName && Child->HasAttributeValue(AttrName, AttrValue))
            return Child;
    }
    return nullptr;
}

THtNode* THtNode::FindNode(QStringView NodeName) const
{
    // Starts behind this node, so the search covers descendants in document order and not the node
    // itself.
    for (const THtNode* Node = NextWithin(this, this); Node; Node = NextWithin(Node, this))
        if (Node->FTag == NodeName)
            return const_cast<THtNode*>(Node);
    return nullptr;
}

THtNode* THtNode::FindNodebyAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const
{
    for (const THtNode* Node = NextWithin(this, this); Node; Node = NextWithin(Node, this)) {
        // An empty name accepts any tagged node; text and other untagged nodes are passed over.
        const bool TagMatches = NodeName.isEmpty() ? !Node->FTag.isEmpty() : Node->FTag == NodeName;
        if (TagMatches && Node->HasAttributeValue(AttrName, AttrValue))
            return const_cast<THtNode*>(Node);
    }
    return nullptr;
}

QString THtNode::Path() const
{
    // The tags are gathered from the node up to the root and joined in reverse. An untagged root
    // gives a leading slash, as in "/html/body".
    std::vector<const QString*> Tags;
    for (const THtNode* Node = this; Node; Node = Node->FParent)
        Tags.push_back(&Node->FTag);
    QString Result;
    for (auto It = Tags.rbegin(); It != Tags.rend(); ++It) {
        if (It != Tags.rbegin())
            Result += u'/';
        Result += **It;
    }
    return Result;
}

// --- tree edits

void THtNode::AddNode(THtNode* Node)
{
    // The child list takes ownership. The old parent is not touched, so the node must already be
    // out of any other owning list.
    Node->FParent = this;
    GetNodes()->Add(Node);
}

void THtNode::AppendMovedNodes(const std::vector<THtNode*>& Nodes)
{
    if (Nodes.empty())
        return;
    // Nodes must hold no null and no repeats, as each entry is added once below. The set makes the
    // test for moving nodes quick.
    const std::unordered_set<THtNode*> Moving(Nodes.begin(), Nodes.end());
    std::unordered_set<THtNode*> Left;
    for (THtNode* Node : Nodes) {
        THtNode* Old = Node->Parent();
        if (!Old || !Old->FNodes || !Left.insert(Old).second)
            continue;
        // Each old parent is emptied once and gets back the children that stay, in their old
        // order. Taking nodes out singly would search and shift its list for each one.
        for (THtNode* Child : Old->FNodes->ExtractAll())
            if (!Moving.count(Child))
                Old->FNodes->Add(Child);
    }
    for (THtNode* Node : Nodes) {
        AddNode(Node);
        Node->SetParent(this);
    }
}

void THtNode::Exchange(THtNode* Node1, THtNode* Node2)
{
    THtNodeList* List = GetNodes();
    List->Exchange(List->IndexOf(Node1), List->IndexOf(Node2));
}

// --- THtmlNode

THtmlNode::THtmlNode(const QString& ATag)
{
    // An untagged node keeps its initial TagType.
    SetTag(ATag);
    if (!ATag.isEmpty())
        TagType = htIdent;
}

void THtmlNode::SetStyleClass(const QString& Value)
{
    // An empty value removes the attribute instead of storing an empty class.
    if (Value.isEmpty()) {
        if (FAttributes)
            FAttributes->ClearAttr(u"class");
        return;
    }
    SetAttribute(QStringLiteral("class"), Value);
}

void THtmlNode::SetInnerText(const QString& Value)
{
    // A leading text child is reused and the others are freed: text, b, text shrinks from the end
    // to the first text. If the first child is not text, all go and a new text node is made.
    THtNode* Text = Count() > 0 ? GetNode(0) : nullptr;
    if (Text && !Text->IsText())
        Text = nullptr;
    const int Keep = Text ? 1 : 0;
    while (Count() > Keep)
        FNodes->Delete(Count() - 1);
    if (!Text) {
        Text = AddChild(GetElementClass(QString()));
        if (!Text)
            return;
        Text->TagType = htString;
    }
    Text->SetContent(Value);
}

void THtmlNode::CSS(const QString& /*Value*/)
{}

void THtmlNode::AddClass(const QString& /*CSSClass*/)
{}

void THtmlNode::RemoveClass(const QString& /*CSSClass*/)
{}

bool THtmlNode::HasClass(const QString& /*CSSClass*/) const
{
    // The plain node answers False for any class, so ToggleClass on it takes the AddClass branch.
    return false;
}

void THtmlNode::ToggleClass(const QString& CSSClass)
{
    if (HasClass(CSSClass))
        RemoveClass(CSSClass);
    else
        AddClass(CSSClass);
}

void THtmlNode::MoveChildrentoParent(bool ABefore)
{
    if (!FParent || Count() == 0)
        return;
    THtNodeList* Siblings = FParent->GetNodes();
    const int Index = Siblings->IndexOf(this);
    // Checked before the children are taken out, as there would be no place to put them.
    if (Index < 0)
        return;
    const std::vector<THtNode*> Children = FNodes->ExtractAll();
    for (THtNode* Child : Children)
        Child->SetParent(FParent);
    // For a parent holding x, this, y and children a, b, inserting before gives x, a, b, this, y,
    // and inserting after gives x, this, a, b, y. This node stays in place without children.
    Siblings->InsertList(ABefore ? Index : Index + 1, Children);
}

void THtmlNode::MoveChildrento(THtNode* E, int Index)
{
    if (!E || E == this || Count() == 0)
        return;
    // A child that holds E stays: moving it into E would make a cycle.
    std::vector<THtNode*> Moving;
    std::vector<THtNode*> Staying;
    for (THtNode* Child : FNodes->ExtractAll())
        (Child == E || E->HasAsParent(Child) ? Staying : Moving).push_back(Child);
    // ExtractAll emptied the list, so the staying children go back at 0 in their old order and get
    // new links.
    FNodes->InsertList(0, Staying);
    for (THtNode* Child : Moving)
        Child->SetParent(E);
    THtNodeList* Target = E->GetNodes();
    // A negative Index appends; otherwise 0 up to the target's count is accepted.
    Target->InsertList(Index < 0 ? Target->Count() : Index, Moving);
}

void THtmlNode::MoveNode(THtNode* OldNode, THtNode* NewNode)
{
    THtNodeList* List = GetNodes();
    // OldNode takes the index that NewNode had: in a, b, c, moving a to c gives b, c, a.
    List->Move(List->IndexOf(OldNode), List->IndexOf(NewNode));
}

void THtmlNode::EnumerateElements()
{
    // Numbers run from 0 in document order, starting with this node if it qualifies. Setting
    // attributes leaves the tree's shape alone, so the walk can go on meanwhile.
    int Number = 0;
    for (const THtNode* Node = this; Node; Node = NextWithin(Node, this)) {
        const QString& Tag = Node->Tag();
        if (Tag.isEmpty() || Tag == u"!" || Tag == u"?")
            continue;
        THtNode* Element = const_cast<THtNode*>(Node);
        const QString Id = QString::number(Number++);
        Element->SetAttr(QStringLiteral("_id"), Id);
        // A datapacket in any letter case also gets the number as its id, unless it has an id
        // already.
        if (Tag.compare(u"datapacket", Qt::CaseInsensitive) == 0 && !Element->HasAttribute(u"id"))
            Element->SetAttr(QStringLiteral("id"), Id);
    }
}

int THtmlNode::AbsoluteTagIndex() const
{
    const THtNode* Top = Root();
    int Result = 0;
    for (const THtNode* Node = Top; Node; Node = NextWithin(Node, Top)) {
        // Counted before the test for this node, so a tagged node includes itself: in html with
        // head and body, body gives 3.
        if (!Node->Tag().isEmpty())
            ++Result;
        if (Node == this)
            break;
    }
    return Result;
}
