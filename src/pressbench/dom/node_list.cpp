/*
 * Implements a node list in two roles: the child list that owns a node's children, and the query
 * result that merely refers to nodes. An owning list keeps each item's FNextSibling in step with
 * its position, announces changes through Notify and Reshaped, and frees the items it deletes; a
 * query list leaves nodes and links alone. The operations on every item loop over FItems, skip
 * null entries and often replace a query list's content with the nodes they reached. Both sorts
 * share one quicksort that works on indexes.
 */
#include "pressbench/dom/node_model.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_datetime.h"
#include "pressbench/dom/ht_text.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Classic quicksort with a middle pivot; Compare(I, J) compares the items at
// two indexes, Swap(I, J) exchanges them. The pivot is followed by index as
// swaps move it. The smaller part recurses, so the depth stays logarithmic;
// the index bounds hold even for an inconsistent comparison.
template <class TCompare, class TSwap>
void HtQuickSort(int L, int R, TCompare& Compare, TSwap& Swap)
{
    while (L < R) {
        int I = L;
        int J = R;
        int P = (L + R) >> 1;
        do {
            while (I < R && Compare(I, P) < 0)
                ++I;
            while (J > L && Compare(J, P) > 0)
                --J;
            if (I <= J) {
                if (I != J)
                    Swap(I, J);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (J - L < R - I) {
            if (L < J)
                HtQuickSort(L, J, Compare, Swap);
            L = I;
        } else {
            if (I < R)
                HtQuickSort(I, R, Compare, Swap);
            R = J;
        }
    }
}

template <class T>
int CompareValues(const T& A, const T& B)
{
    // Uses nothing but "less than", so a NaN compares as equal to any number.
    return A < B ? -1 : (B < A ? 1 : 0);
}

int Sign(int Value)
{
    // Reduces a comparison result to -1, 0 or 1, which SortElements can negate without overflow.
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

}  // namespace

// --- enumerator

bool THtNodeListEnumerator::MoveNext()
{
    // The enumerator starts at -1, so MoveNext has to run before GetCurrent. Count is read anew on
    // each call.
    return ++FIndex < FList->Count();
}

THtNode* THtNodeListEnumerator::GetCurrent() const
{
    return FList->GetNode(FIndex);
}

// --- lifetime and reference counting

THtNodeList::THtNodeList(bool AOwnsObjects, bool AIsRefCounted) : TBase(AOwnsObjects), FIsRefCounted(AIsRefCounted)
{}

THtNodeList::~THtNodeList()
{
    Clear();
}

THtNodeListPtr THtNodeList::NewQuery()
{
    auto List = std::make_unique<THtNodeList>(false, true);
    // The list leaves with a count of one, so a later AddRef and Release pair does not delete it.
    List->AddRef();
    return THtNodeListPtr(List.release());
}

void THtNodeList::Free(THtNodeList* List)
{
    if (!List)
        return;
    // A list that still has references is refused; one without reference counting never raises its
    // count and passes.
    if (List->FRefCount != 0)
        throw EInvalidPointer(QStringLiteral("THtNodeList"));
    delete List;
}

HRESULT THtNodeList::QueryInterface(const QUuid& Iid, void** Object)
{
    if (!Object)
        return E_POINTER;
    // Both interface ids yield the same pointer. Success hands the caller a reference to release;
    // an unknown id sets the pointer to null.
    if (Iid == IUnknown::IID || Iid == IHtNodeList::IID) {
        *Object = static_cast<IHtNodeList*>(this);
        AddRef();
        return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
}

ULONG THtNodeList::AddRef()
{
    if (FIsRefCounted)
        ++FRefCount;
    return ULONG(FRefCount);
}

ULONG THtNodeList::Release()
{
    if (!FIsRefCounted)
        return ULONG(FRefCount);
    // The count is kept in a local because the member is gone after "delete this".
    const int Count = --FRefCount;
    if (Count == 0)
        delete this;
    return ULONG(Count);
}

IHtNodeListPtr THtNodeList::SelfInterface()
{
    // Counts the reference that goes out with the returned pointer; for a list without reference
    // counting this changes nothing.
    AddRef();
    return IHtNodeListPtr(static_cast<IHtNodeList*>(this));
}

// --- list operations

void THtNodeList::Notify(THtNode* Item, TListNotification Action)
{
    if (!OwnsObjects || !Item)
        return;
    // The id check reads the item's attributes and children, so it must come before the item is
    // freed. An extracted item is not freed and passes to the caller.
    Reshaped();
    if (Item->AffectsNodeIds())
        HtNodeIdChanged();
    if (Action == lnDeleted)
        THtNode::FreeNode(Item);
}

void THtNodeList::Reshaped()
{
    // fetch_add returns the old value, so adding one gives the new count: 41 becomes 42 and the
    // stamp is 42. Each reshaping thus gets a stamp of its own.
    FShapeStamp = HtTreeEdits.fetch_add(1, std::memory_order_relaxed) + 1;
}

void THtNodeList::LinkAround(int Index)
{
    if (!OwnsObjects || Index < 0 || Index >= Count())
        return;
    THtNode* Item = FItems[std::size_t(Index)];
    // Sets both links around one position: after b is inserted between a and c, a points to b and
    // b to c. A single inserted item therefore needs one call.
    if (Index > 0 && FItems[std::size_t(Index) - 1])
        FItems[std::size_t(Index) - 1]->FNextSibling = Item;
    if (Item)
        Item->FNextSibling = Index + 1 < Count() ? FItems[std::size_t(Index) + 1] : nullptr;
}

void THtNodeList::LinkAll()
{
    for (int i = 0; i < Count(); ++i)
        LinkAround(i);
}

int THtNodeList::Add(THtNode* Node)
{
    const int Index = TBase::Add(Node);
    LinkAround(Index);
    return Index;
}

void THtNodeList::Insert(int Index, THtNode* Item)
{
    TBase::Insert(Index, Item);
    LinkAround(Index);
}

void THtNodeList::InsertList(int Index, const std::vector<THtNode*>& Items)
{
    // The limit is Count() + 1 so that Index may equal Count(), which appends.
    CheckIndex(Index, Count() + 1);
    FItems.insert(FItems.begin() + Index, Items.begin(), Items.end());
    for (int i = Index, End = Index + int(Items.size()); i < End; ++i) {
        LinkAround(i);
        Notify(FItems[std::size_t(i)], lnAdded);
    }
}

void THtNodeList::Delete(int Index)
{
    CheckIndex(Index, Count());
    THtNode* Item = FItems[std::size_t(Index)];
    // The item leaves the list before Notify may free it, so the list never holds a freed node.
    FItems.erase(FItems.begin() + Index);
    if (OwnsObjects) {
        // After the erase, Index names the item that followed the deleted one, or the end of the
        // list.
        if (Index > 0 && FItems[std::size_t(Index) - 1])
            FItems[std::size_t(Index) - 1]->FNextSibling = Index < Count() ? FItems[std::size_t(Index)] : nullptr;
        if (Item)
            Item->FNextSibling = nullptr;
    }
    Notify(Item, lnDeleted);
}

int THtNodeList::RemoveItem(THtNode* Item)
{
    const int Index = IndexOf(Item);
    if (Index < 0)
        return -1;
    // Unlike Delete, this keeps the node alive for the caller. Its parent pointer is left as it
    // was.
    FItems.erase(FItems.begin() + Index);
    if (OwnsObjects) {
        if (Index > 0 && FItems[std::size_t(Index) - 1])
            FItems[std::size_t(Index) - 1]->FNextSibling = Index < Count() ? FItems[std::size_t(Index)] : nullptr;
        if (Item)
            Item->FNextSibling = nullptr;
    }
    Notify(Item, lnExtracted);
    return Index;
}

std::vector<THtNode*> THtNodeList::ExtractAll()
{
    std::vector<THtNode*> Items;
    // The list is emptied before the first notification. The nodes still name their old parent, so
    // whoever takes them must set the new one.
    Items.swap(FItems);
    for (THtNode* Item : Items) {
        if (OwnsObjects && Item)
            Item->FNextSibling = nullptr;
        Notify(Item, lnExtracted);
    }
    return Items;
}

void THtNodeList::Move(int CurIndex, int NewIndex)
{
    TBase::Move(CurIndex, NewIndex);
    if (OwnsObjects) {
        // Two calls mend all links. Moving index 0 to 2 in a b c d gives b c a d: the first call
        // links c to a and a to d, the second b to c.
        LinkAround(NewIndex);
        LinkAround(CurIndex);
        // The order of the nodes has changed, so the id signal goes out without a look for ids.
        HtNodeIdChanged();
        Reshaped();
    }
}

void THtNodeList::Exchange(int Index1, int Index2)
{
    TBase::Exchange(Index1, Index2);
    if (OwnsObjects) {
        LinkAround(Index1);
        LinkAround(Index2);
        HtNodeIdChanged();
        Reshaped();
    }
}

void THtNodeList::Clear()
{
    // A query list just forgets its pointers and does not touch the nodes.
    if (!OwnsObjects || FItems.empty()) {
        FItems.clear();
        return;
    }
    // One new shape for the whole list instead of one per item.
    Reshaped();
    // Works from the back and cuts the link of the new last item, so no remaining item points to
    // the one about to be freed.
    while (!FItems.empty()) {
        THtNode* Item = FItems.back();
        FItems.pop_back();
        if (!FItems.empty() && FItems.back())
            FItems.back()->FNextSibling = nullptr;
        if (!Item)
            continue;
        if (Item->AffectsNodeIds())
            HtNodeIdChanged();
        THtNode::FreeNode(Item);
    }
}

void THtNodeList::FreeWithOwner()
{
    // Runs from the owner's destructor and announces nothing itself. While FreeNode is busy with
    // the owner, these calls merely queue: a b c are pushed as c, b, a and so are deleted in the
    // order a, b, c.
    std::vector<THtNode*> Items;
    Items.swap(FItems);
    if (!OwnsObjects)
        return;
    for (auto It = Items.rbegin(); It != Items.rend(); ++It)
        if (*It)
            THtNode::FreeNode(*It);
}

void THtNodeList::First()
{
    // Reduces the list to its first item; an owning list frees the others. Deleting at the end
    // shifts nothing.
    while (Count() > 1)
        Delete(Count() - 1);
}

void THtNodeList::Last()
{
    if (Count() <= 1)
        return;
    // Reduces the list to its last item. The others go in one erase, since deleting them singly
    // from the front would shift the rest each time.
    std::vector<THtNode*> Dropped(FItems.begin(), FItems.end() - 1);
    FItems.erase(FItems.begin(), FItems.end() - 1);
    for (THtNode* Item : Dropped) {
        if (OwnsObjects && Item)
            Item->FNextSibling = nullptr;
        Notify(Item, lnDeleted);
    }
}

THtNodeListEnumerator THtNodeList::GetEnumerator()
{
    return THtNodeListEnumerator{-1, this};
}

THtNode* THtNodeList::AddNode(THtNode* Node)
{
    Add(Node);
    return Node;
}

THtNode* THtNodeList::FirstNode() const
{
    return FItems.empty() ? nullptr : FItems.front();
}

// --- operations on every item

QString THtNodeList::GetAttr(const QString& Name) const
{
    // A node without the attribute adds an empty piece, so pieces stay aligned with the non-null
    // nodes, as in "a,,c".
    QStringList Values;
    for (const THtNode* Node : FItems)
        if (Node)
            Values.append(Node->GetAttribute(Name));
    return Values.join(u',');
}

void THtNodeList::SetAttr(const QString& Name, const QString& Value)
{
    for (THtNode* Node : FItems)
        if (Node)
            Node->SetAttr(Name, Value);
}

QString THtNodeList::GetCSS(const QString& /*Name*/) const
{
    return QString();
}

void THtNodeList::SetCSS(const QString& Name, const QString& Value)
{
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Html->CSS(Name + QStringLiteral(": ") + Value);
}

QString THtNodeList::GetHTML() const
{
    // Reads the first item alone, whereas GetText joins the texts of all HTML nodes in the list.
    THtmlNode* Html = FItems.empty() || !FItems.front() ? nullptr : FItems.front()->AsHtmlNode();
    return Html ? Html->GetInnerHTML() : QString();
}

void THtNodeList::SetHTML(const QString& Value)
{
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Html->SetInnerHTML(Value);
}

QString THtNodeList::GetText() const
{
    QString Result;
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Result += Html->GetInnerText();
    return Result;
}

void THtNodeList::ReplaceItems(std::vector<THtNode*> NewItems)
{
    // A child list keeps its children: they belong to it.
    if (!OwnsObjects)
        FItems = std::move(NewItems);
}

void THtNodeList::SetText(const QString& Value)
{
    std::vector<THtNode*> Texts;
    for (THtNode* Node : FItems) {
        // Each node gains a new text child beside the children it has; a query list then refers to
        // those text nodes.
        THtNode* Text = Node ? Node->AddChild(Node->GetElementClass(QString())) : nullptr;
        if (!Text)
            continue;
        Text->TagType = htString;
        Text->SetContent(Value);
        Texts.push_back(Text);
    }
    ReplaceItems(std::move(Texts));
}

IHtNodeListPtr THtNodeList::AddClass(const QString& ClassName)
{
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Html->AddClass(ClassName);
    return SelfInterface();
}

IHtNodeListPtr THtNodeList::RemoveClass(const QString& ClassName)
{
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Html->RemoveClass(ClassName);
    return SelfInterface();
}

IHtNodeListPtr THtNodeList::ToggleClass(const QString& ClassName)
{
    for (THtNode* Node : FItems)
        if (THtmlNode* Html = Node ? Node->AsHtmlNode() : nullptr)
            Html->ToggleClass(ClassName);
    return SelfInterface();
}

void THtNodeList::Remove()
{
    if (OwnsObjects) {
        Clear();
        return;
    }
    std::vector<THtNode*> Items;
    Items.swap(FItems);
    // Decide before anything is freed: a node listed twice goes once, and a
    // node inside another listed node goes with that node.
    const std::unordered_set<const THtNode*> Listed(Items.begin(), Items.end());
    std::unordered_set<const THtNode*> Seen;
    std::vector<THtNode*> ToFree;
    // Both checks below work on pointers while every node is still alive. With a div and a
    // paragraph inside it listed, the div alone is collected.
    for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
        THtNode* Node = *It;
        if (!Node || !Seen.insert(Node).second)
            continue;
        bool Inside = false;
        for (const THtNode* Up = Node->Parent(); Up && !Inside; Up = Up->Parent())
            Inside = Listed.count(Up) > 0;
        if (!Inside)
            ToFree.push_back(Node);
    }
    // Each parent drops its listed children in one pass, so that removing
    // many siblings stays linear.
    std::unordered_map<THtNode*, std::unordered_set<const THtNode*>> ByParent;
    std::vector<THtNode*> Parents;
    for (THtNode* Node : ToFree) {
        THtNode* Parent = Node->Parent();
        // A node without a parent has no list that could delete it; it just drops out of this one.
        if (!Parent || !Parent->FNodes)
            continue;
        // Parents keeps first-seen order, so the order of freeing does not depend on the hash map.
        auto [It, Added] = ByParent.try_emplace(Parent);
        if (Added)
            Parents.push_back(Parent);
        It->second.insert(Node);
    }
    // No parent here can be freed by an earlier round: it would lie in a listed node, and then its
    // children would have been left out above.
    for (THtNode* Parent : Parents)
        Parent->FNodes->DeleteMarked(ByParent[Parent]);
}

void THtNodeList::DeleteMarked(const std::unordered_set<const THtNode*>& Marked)
{
    std::vector<THtNode*> Dropped;
    // Kept never runs ahead of the item being read, so the list can be packed in place. With b and
    // d marked, a b c d becomes a c.
    auto Kept = FItems.begin();
    for (THtNode* Item : FItems) {
        if (Marked.count(Item))
            Dropped.push_back(Item);
        else
            *Kept++ = Item;
    }
    FItems.erase(Kept, FItems.end());
    // The kept items are linked to each other before anything is freed.
    LinkAll();
    for (auto It = Dropped.rbegin(); It != Dropped.rend(); ++It) {
        if (OwnsObjects && *It)
            (*It)->FNextSibling = nullptr;
        Notify(*It, lnDeleted);
    }
}

THtNodeList* THtNodeList::Each(void* Func)
{
    // The function must not add to or remove from this list, because the loop holds iterators into
    // it.
    for (THtNode* Node : FItems)
        if (Node)
            Node->InvokeFunction(Func);
    return this;
}

THtNodeList* THtNodeList::Attribute(const QString& Name, const QString& Value)
{
    SetAttr(Name, Value);
    return this;
}

THtNodeList* THtNodeList::Style(const QString& StyleName, const QString& StyleValue)
{
    SetCSS(StyleName, StyleValue);
    return this;
}

THtNodeList* THtNodeList::on(const QString& EventName, const QString& Func)
{
    // The event "click" is stored as the attribute "onclick".
    const QString Name = QStringLiteral("on") + EventName;
    for (THtNode* Node : FItems)
        if (Node)
            Node->SetAttribute(Name, Func);
    return this;
}

THtNodeList* THtNodeList::Parent()
{
    // Two listed siblings enter their parent twice; Remove copes with such repeats.
    std::vector<THtNode*> Parents;
    for (THtNode* Node : FItems)
        if (THtNode* Up = Node ? Node->Parent() : nullptr)
            Parents.push_back(Up);
    ReplaceItems(std::move(Parents));
    return this;
}

THtNodeList* THtNodeList::Children()
{
    std::vector<THtNode*> Kids;
    for (THtNode* Node : FItems)
        for (int i = 0, n = Node ? Node->Count() : 0; i < n; ++i)
            Kids.push_back(Node->GetNode(i));
    ReplaceItems(std::move(Kids));
    return this;
}

THtNodeList* THtNodeList::Append(const QString& Tag)
{
    std::vector<THtNode*> Added;
    for (THtNode* Node : FItems) {
        THtNode* Child = Node ? Node->AddChild(Node->GetElementClass(Tag)) : nullptr;
        if (!Child)
            continue;
        Child->SetTag(Tag);
        // An untagged child keeps the TagType it was created with.
        if (!Tag.isEmpty())
            Child->TagType = htIdent;
        Added.push_back(Child);
    }
    ReplaceItems(std::move(Added));
    return this;
}

// --- sorting

void THtNodeList::SortElements(void* Compare, bool Asc)
{
    // Where the items sit in their parents' child lists (not in this list),
    // kept up to date while the sort swaps them there too.
    std::unordered_map<const THtNode*, int> Positions;
    std::unordered_set<const THtNode*> Parents;
    for (THtNode* Node : FItems) {
        THtNode* Up = Node ? Node->Parent() : nullptr;
        // When this list is itself the parent's child list, no second list needs swapping. The set
        // makes sure that each parent is indexed once.
        if (!Up || Up->ChildNodeList() == this || !Parents.insert(Up).second)
            continue;
        for (int i = 0, n = Up->Count(); i < n; ++i)
            Positions[Up->GetNode(i)] = i;
    }
    auto CompareAt = [&](int I, int J) {
        THtNode* A = FItems[std::size_t(I)];
        THtNode* B = FItems[std::size_t(J)];
        // A null entry compares as equal to everything.
        const int r = A && B ? Sign(A->CompareByFunction(Compare, B)) : 0;
        return Asc ? r : -r;
    };
    auto SwapAt = [&](int I, int J) {
        THtNode* A = FItems[std::size_t(I)];
        THtNode* B = FItems[std::size_t(J)];
        std::swap(FItems[std::size_t(I)], FItems[std::size_t(J)]);
        // Nodes with different parents change places in this list alone.
        if (!A || !B || A == B || !A->Parent() || A->Parent() != B->Parent())
            return;
        THtNodeList* Siblings = A->Parent()->ChildNodeList();
        if (!Siblings || Siblings == this)
            return;
        // Both references stay valid, since an unordered_map does not move its elements when it
        // grows.
        int& PosA = Positions[A];
        int& PosB = Positions[B];
        Siblings->Exchange(PosA, PosB);
        std::swap(PosA, PosB);
    };
    HtQuickSort(0, Count() - 1, CompareAt, SwapAt);
    if (OwnsObjects) {
        // The swaps above moved the pointers without their sibling links, so all links are rebuilt
        // once at the end.
        LinkAll();
        HtNodeIdChanged();
    }
}

void THtNodeList::SortbyAttr(const QString& AttrName, THtSortCompareType Compare, bool Asc)
{
    struct TKey
    {
        QString Name;
        bool Ascending;
    };
    std::vector<TKey> Keys;
    for (const QString& Part : AttrName.split(u',')) {
        QString Name = Part.trimmed();
        const bool Reverse = Name.startsWith(u'^');
        if (Reverse)
            Name.remove(0, 1);
        // A leading ^ flips the direction of its key. "^price,name" with Asc sorts price downwards
        // and name upwards; without Asc both turn round.
        Keys.push_back({Name, Asc != Reverse});
    }
    // Each value is read once; a date that cannot be read raises here,
    // before anything moved.
    struct TValue
    {
        QString Text;
        double Number = 0;
    };
    struct TEntry
    {
        THtNode* Node;
        std::vector<TValue> Values;
    };
    std::vector<TEntry> Entries;
    Entries.reserve(FItems.size());
    for (THtNode* Node : FItems) {
        TEntry Entry{Node, {}};
        for (const TKey& Key : Keys) {
            TValue Value;
            Value.Text = Node ? Node->GetAttribute(Key.Name) : QString();
            if (Compare == scFloat)
                Value.Number = FastStrToFloat(Value.Text);
            else if (Compare == scDate)
                Value.Number = StrToDateTimeFmt(Value.Text, QString());
            Entry.Values.push_back(std::move(Value));
        }
        Entries.push_back(std::move(Entry));
    }
    auto CompareAt = [&](int I, int J) {
        const TEntry& A = Entries[std::size_t(I)];
        const TEntry& B = Entries[std::size_t(J)];
        // A later key counts when all earlier ones are equal. Entries equal in every key end up in
        // no promised order, as the quicksort is not stable.
        for (std::size_t k = 0; k < Keys.size(); ++k) {
            const TValue& VA = A.Values[k];
            const TValue& VB = B.Values[k];
            int r;
            switch (Compare) {
            case scCaseSensitive: r = Sign(QString::compare(VA.Text, VB.Text, Qt::CaseSensitive)); break;
            case scCaseInsensitive: r = Sign(QString::compare(VA.Text, VB.Text, Qt::CaseInsensitive)); break;
            default: r = CompareValues(VA.Number, VB.Number); break;
            }
            if (r != 0)
                return Keys[k].Ascending ? r : -r;
        }
        return 0;
    };
    auto SwapAt = [&](int I, int J) { std::swap(Entries[std::size_t(I)], Entries[std::size_t(J)]); };
    HtQuickSort(0, int(Entries.size()) - 1, CompareAt, SwapAt);
    // Rewrites the order of this list alone; unlike SortElements, it leaves the child lists of the
    // parents as they are.
    for (std::size_t i = 0; i < Entries.size(); ++i)
        FItems[i] = Entries[i].Node;
    if (OwnsObjects) {
        LinkAll();
        HtNodeIdChanged();
    }
}
