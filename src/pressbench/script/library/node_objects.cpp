/*
 * Gives scripts QObject adapters for document nodes and cuts them off when a node is freed. The
 * constructor marks the node watched and enters the adapter in a locked table; the destroy hook
 * looks the node up there, clears FNode and deletes a shared adapter. Navigation such as Parent or
 * FindNode asks the live node and passes the result through NodeObject, which reuses the shared
 * adapter or makes one. Lists hold adapters weakly and shed dead ones before they work. Code that
 * deletes a node or adapter must not hold the table's lock, as both destructions take it again.
 */
#include "node_objects.h"

#include "pressbench/script/engine/name_resolution.h"
#include "pressbench/script/engine/script_errors.h"

#include "pressbench/dom/element_classes.h"

#include <mutex>
#include <unordered_map>

namespace {

// Every live adapter by its node; the hook of watched nodes reads it on the
// thread that frees a node.
struct TAdapterTable
{
    std::mutex Lock;
    // A multimap, because a node a script created can have its owning adapter and a shared one at
    // the same time.
    std::unordered_multimap<const THtNode*, THtNodeObject*> Adapters;
};

TAdapterTable& Table()
{
    static TAdapterTable T;
    return T;
}

[[noreturn]] void InstanceExpected()
{
    throw EHtScriptException(QStringLiteral("Object instance expected"));
}

}  // namespace

// --- THtNodeObject

THtNodeObject::THtNodeObject() : THtNodeObject(new THtNode, true, false)
{}

THtNodeObject::THtNodeObject(THtNode* ANode, bool AOwnsNode, bool AShared)
    : FNode(ANode), FOwnsNode(AOwnsNode), FShared(AShared)
{
    // The static makes the hook's installation happen once, and before the first node is watched,
    // so no watched node is freed unnoticed.
    static const bool HookInstalled = [] {
        WatchedNodeDestroyHook = &THtNodeObject::NodeFreed;
        return true;
    }();
    (void)HookInstalled;
    ANode->Watch();
    TAdapterTable& T = Table();
    const std::lock_guard<std::mutex> Guard(T.Lock);
    T.Adapters.emplace(ANode, this);
}

THtNodeObject::~THtNodeObject()
{
    THtNode* Node = nullptr;
    {
        TAdapterTable& T = Table();
        const std::lock_guard<std::mutex> Guard(T.Lock);
        // FNode is taken and this entry erased under one lock, so the hook that runs for the
        // delete below no longer finds this adapter. After NodeFreed the node is null, the range
        // is empty and nothing is deleted.
        std::swap(Node, FNode);
        auto [It, End] = T.Adapters.equal_range(Node);
        for (; It != End; ++It)
            if (It->second == this) {
                T.Adapters.erase(It);
                break;
            }
    }
    // A node a tree adopted belongs to that tree.
    if (Node && FOwnsNode && !Node->Parent())
        delete Node;
}

void THtNodeObject::NodeFreed(THtNode* Node)
{
    // Shared adapters go one at a time outside the lock: freeing a node
    // allocates nothing, even when memory has run out.
    TAdapterTable& T = Table();
    for (;;) {
        THtNodeObject* Shared = nullptr;
        {
            const std::lock_guard<std::mutex> Guard(T.Lock);
            auto It = T.Adapters.find(Node);
            // Each pass kills adapters up to the first shared one, which is deleted after the lock
            // is released because its destructor locks the table too. With entries in the order
            // script, shared, script, the first pass handles two, the second handles the last and
            // returns.
            while (!Shared && It != T.Adapters.end() && It->first == Node) {
                It->second->FNode = nullptr;
                if (It->second->FShared)
                    Shared = It->second;
                // The entry goes before the adapter is deleted; script-created adapters lose only
                // their node and stay with their engine.
                It = T.Adapters.erase(It);
            }
        }
        if (!Shared)
            return;
        // Scripts reach adapters only through handles, which go with them.
        delete Shared;
    }
}

THtNode& THtNodeObject::Node() const
{
    if (!FNode)
        InstanceExpected();
    return *FNode;
}

bool THtNodeObject::Alive() const
{
    return FNode != nullptr;
}

THtNodeObject* THtNodeObject::Parent() const
{
    return NodeObject(Node().Parent());
}

THtNodeObject* THtNodeObject::Root() const
{
    return NodeObject(Node().Root());
}

THtNodeObject* THtNodeObject::NextSibling() const
{
    return NodeObject(Node().NextSibling());
}

THtNodeObject* THtNodeObject::GetNode(int Index) const
{
    // Count comes from Node(), so a dead adapter raises its own error here for an index that is
    // not negative.
    if (Index < 0 || Index >= Node().Count())
        throw EHtScriptException(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return NodeObject(Node().GetNode(Index));
}

THtNodeObject* THtNodeObject::NodebyName(const QString& Name) const
{
    return NodeObject(Node().NodebyName(Name));
}

THtNodeObject* THtNodeObject::FindNode(const QString& Name) const
{
    return NodeObject(Node().FindNode(Name));
}

THtNodeObject* THtNodeObject::FindNodebyAttr(const QString& Tag, const QString& AttrName, const QString& Value) const
{
    return NodeObject(Node().FindNodebyAttr(Tag, AttrName, Value));
}

void THtNodeObject::AddNode(THtNodeObject* Child)
{
    if (!Child)
        InstanceExpected();
    // Both lookups raise for a dead adapter before anything changes. As Added must have no parent,
    // it can be an ancestor of Target only as its root; comparing with Root() therefore covers
    // every cycle, including adding a node to itself.
    THtNode& Target = Node();
    THtNode& Added = Child->Node();
    // Only a script's own root may move, never into its own subtree, and
    // only as the class the tree itself would make (trees rely on it).
    if (!Child->FOwnsNode || Added.Parent() || Target.Root() == &Added
        || Target.GetElementClass(Added.Tag()) != Added.ClassType())
        throw EHtScriptException(QStringLiteral("Node cannot be added here"));
    Target.AddNode(&Added);
    // Ownership is given up only after AddNode returns, so an exception on the way leaves the node
    // with its adapter.
    Child->FOwnsNode = false;
}

void THtNodeObject::DeleteChild(THtNodeObject* Child)
{
    if (!Child)
        InstanceExpected();
    Node().DeleteChild(&Child->Node());
}

// --- THtmlNodeObject, THtXMLNodeObject

THtmlNodeObject::THtmlNodeObject() : THtNodeObject(new THtmlNode, true, false)
{}

THtNodeObject* THtmlNodeObject::AddHTML(const QString& HTML)
{
    return NodeObject(Html().AddHTML(HTML));
}

THtXMLNodeObject::THtXMLNodeObject(const QString& XML) : THtNodeObject(THtXMLNode::Create(XML).release(), true, false)
{}

THtNodeObject* THtXMLNodeObject::AddObject(QObject* Obj, const QString& Tag, bool UpperCaseName, bool ClassProp)
{
    // The node model takes ClassProp before UpperCaseName, the reverse of this method's order.
    // Both are bool, so a swap would compile unnoticed.
    return NodeObject(Xml().AddObject(Obj, Tag, true, ClassProp, UpperCaseName));
}

THtNodeObject* NodeObject(THtNode* Node)
{
    if (!Node)
        return nullptr;
    {
        TAdapterTable& T = Table();
        // The lock covers only the search: the adapters made below lock the table in their
        // constructor. Adapters that scripts created are passed over, so a node may get a shared
        // one beside them. The result belongs to the node, not to the caller.
        const std::lock_guard<std::mutex> Guard(T.Lock);
        auto [It, End] = T.Adapters.equal_range(Node);
        for (; It != End; ++It)
            if (It->second->FShared)
                return It->second;
    }
    if (auto* Xml = dynamic_cast<THtXMLNode*>(Node))
        return new THtXMLNodeObject(Xml, false, true);
    if (THtmlNode* Html = Node->AsHtmlNode())
        return new THtmlNodeObject(Html, true);
    return new THtNodeObject(Node, false, true);
}

// --- THtNodeListObject

void THtNodeListObject::DropDead()
{
    // A null pointer means the adapter was destroyed; a live one may still have lost its node.
    std::erase_if(FItems, [](const QPointer<THtNodeObject>& P) { return !P || !P->Alive(); });
}

template <class TOp>
auto THtNodeListObject::WithNodes(TOp&& Op)
{
    // Dead items must go first, or Node() would raise for them. The plain list lives only for this
    // call, so Op must not keep it.
    DropDead();
    THtNodeList Nodes(false, false);
    for (const QPointer<THtNodeObject>& P : FItems)
        Nodes.Add(&P->Node());
    return Op(Nodes);
}

int THtNodeListObject::Count()
{
    DropDead();
    return int(FItems.size());
}

THtNodeObject* THtNodeListObject::GetItem(int Index)
{
    // Count() drops dead items before the comparison, so positions can shift: with A, B, C and B
    // freed, index 1 gives C.
    if (Index < 0 || Index >= Count())
        throw EHtScriptException(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

int THtNodeListObject::Add(THtNodeObject* Item)
{
    if (!Item || !Item->Alive())
        InstanceExpected();
    // Taken after dead items are dropped, so it is the new item's real position. A node added
    // twice is listed twice.
    const int Index = Count();
    FItems.emplace_back(Item);
    return Index;
}

THtNodeObject* THtNodeListObject::First()
{
    return Count() > 0 ? FItems.front().data() : nullptr;
}

QString THtNodeListObject::Text()
{
    return WithNodes([](THtNodeList& L) { return L.GetText(); });
}

QString THtNodeListObject::HTML()
{
    return WithNodes([](THtNodeList& L) { return L.GetHTML(); });
}

QString THtNodeListObject::GetAttr(const QString& Name)
{
    return WithNodes([&](THtNodeList& L) { return L.GetAttr(Name); });
}

void THtNodeListObject::SetAttr(const QString& Name, const QString& Value)
{
    WithNodes([&](THtNodeList& L) { L.SetAttr(Name, Value); });
}

THtNodeListObject* THtNodeListObject::AddClass(const QString& Name)
{
    WithNodes([&](THtNodeList& L) { L.AddClass(Name); });
    return this;
}

THtNodeListObject* THtNodeListObject::RemoveClass(const QString& Name)
{
    WithNodes([&](THtNodeList& L) { L.RemoveClass(Name); });
    return this;
}

void THtNodeListObject::Remove()
{
    // The node model decides what goes (a listed node inside another goes
    // with it); the freed nodes' adapters die on the way.
    WithNodes([](THtNodeList& L) { L.Remove(); });
    // Also lets go of items whose nodes survived because they had no parent.
    FItems.clear();
}

std::unique_ptr<THtNodeListObject> QueryNodes(const Variant& Query, QObject* Context)
{
    auto List = std::make_unique<THtNodeListObject>();
    // An object that is no node adapter falls through and is read as selector text.
    if (auto* Single = Query.IsObject() ? qobject_cast<THtNodeObject*>(VariantToObject(Query)) : nullptr) {
        List->Add(Single);
        return List;
    }
    auto* Html = qobject_cast<THtmlNodeObject*>(Context);
    if (!Html)
        InstanceExpected();
    // A null result leaves the list empty.
    if (const THtNodeListPtr Found = Html->Html().GetJQueryList(Query.ToString(), false))
        for (int i = 0; i < Found->Count(); ++i)
            List->Add(NodeObject(Found->GetNode(i)));
    return List;
}
