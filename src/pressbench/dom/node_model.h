#pragma once
// The document node model of the HTML engine: THtNode (a tree node with a
// tag, attributes, text content and children), THtmlNode (the HTML element,
// which parses and serialises), THtNodeList (a child list or a query result,
// also handed out as the reference-counted interface IHtNodeList).
//
// Ownership: a node owns its child list (and through it its children) and
// its attribute list; freeing a node frees its subtree. Children are freed
// without recursion, so arbitrarily deep trees can be destroyed, and the
// serialisers and text extractions walk subtrees with explicit stacks.
//
// Where the members of THtmlNode live: node_model.cpp (tree and attribute
// operations), html_serialise.cpp (writers and text extraction),
// tree_builder.cpp (InternalParse, FindImplicitClose, ParseAttributes, Parse,
// ParseBrowserText, SetInnerHTML, SetOuterHTML, AddHTML, ReencodeTexts),
// xpath.cpp (the XPath operations of THtNode).

#include "platform/core/com_types.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_lists.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/html_tag_ids.h"
#include "pressbench/dom/html_token_type.h"
#include "pressbench/dom/node_attributes.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

class TFastString;
class THtNode;
class THtmlNode;
class THtNodeList;
class THtmlParser;
class THtOpenTags;
class THtStringRec;

// Freeing a reference-counted list that still has references.
DECLARE_EXCEPTION(EInvalidPointer, Exception)

// A node class as a value: the registries and the tree builder create nodes
// through it (the virtual constructor).
struct THtNodeClassInfo
{
    std::unique_ptr<THtNode> (*Construct)();
    std::unique_ptr<THtNode> Create() const { return Construct(); }
};
using THtNodeClass = const THtNodeClassInfo*;

// Gives a node class its class reference; every node class names itself
// once in its declaration.
#define HT_NODE_CLASS(TClass)                                                                                          \
public:                                                                                                                \
    static THtNodeClass StaticClass()                                                                                  \
    {                                                                                                                  \
        static const THtNodeClassInfo Info{[]() -> std::unique_ptr<THtNode> { return std::make_unique<TClass>(); }};   \
        return &Info;                                                                                                  \
    }                                                                                                                  \
    THtNodeClass ClassType() const override                                                                            \
    {                                                                                                                  \
        return StaticClass();                                                                                          \
    }                                                                                                                  \
                                                                                                                       \
private:

enum THtSortCompareType
{
    scCaseSensitive,
    scCaseInsensitive,
    scFloat,
    scDate
};

// The callback of the XPath walk; clearing ContinueFlag stops it.
using THtNodeProcRef = std::function<void(THtNode* Node, bool& ContinueFlag)>;

class IHtNodeList;
using IHtNodeListPtr = TComPtr<IHtNodeList>;
using THtNodeListPtr = TComPtr<THtNodeList>;

struct THtNodeListEnumerator
{
    int FIndex = -1;
    THtNodeList* FList = nullptr;

    bool MoveNext();
    THtNode* GetCurrent() const;
};

// A node list as a reference-counted interface (query results).
class IHtNodeList : public IUnknown
{
public:
    static constexpr QUuid IID{0xAEEFC0DB, 0x4582, 0x447D, 0x99, 0xCD, 0x80, 0xB6, 0x39, 0x9C, 0xC6, 0x3D};

    virtual THtNode* GetNode(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual THtNodeListEnumerator GetEnumerator() = 0;
    virtual THtNode* AddNode(THtNode* Node) = 0;
    virtual QString GetAttr(const QString& Name) const = 0;
    virtual void SetAttr(const QString& Name, const QString& Value) = 0;
    virtual QString GetCSS(const QString& Name) const = 0;
    virtual void SetCSS(const QString& Name, const QString& Value) = 0;
    virtual QString GetHTML() const = 0;
    virtual void SetHTML(const QString& Value) = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual IHtNodeListPtr AddClass(const QString& ClassName) = 0;
    virtual IHtNodeListPtr RemoveClass(const QString& ClassName) = 0;
    virtual IHtNodeListPtr ToggleClass(const QString& ClassName) = 0;
    virtual THtNode* FirstNode() const = 0;
    virtual void Remove() = 0;

protected:
    ~IHtNodeList() = default;
};

class THtNode
{
public:
    THtNode() = default;
    virtual ~THtNode();
    THtNode(const THtNode&) = delete;
    THtNode& operator=(const THtNode&) = delete;

    static THtNodeClass StaticClass();
    virtual THtNodeClass ClassType() const;

    // --- virtual operations
    // The child list, created on first use (owning, not reference-counted).
    virtual THtNodeList* GetNodes();
    // Sets the parent link only; the node stays in whatever list holds it.
    virtual void SetParent(THtNode* Value) { FParent = Value; }
    virtual void SetContent(const QString& Value) { FContent = Value; }
    // Script hooks of the element classes; nothing here. Func is the script
    // engine's function object.
    virtual void InvokeFunction(void* Func);
    virtual int CompareByFunction(void* Func, THtNode* Other);
    // The class to create for Tag: ARoot's answer when given, else the own
    // class for a root, else the root's answer.
    virtual THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr);
    // Creates a node of the class, links it to this node without SetParent
    // and appends it. A null class creates nothing.
    virtual THtNode* AppendChildOfClass(THtNodeClass NodeClass);
    virtual void CreateAttributes();
    // As AppendChildOfClass, but the new node's SetParent is called.
    virtual THtNode* AddChild(THtNodeClass NodeClass);
    // Raises Exception "Child node not found" when E is not a child.
    virtual void DeleteChild(THtNode* E);
    virtual void DeleteAllChildren();
    // Selector queries of the styled nodes; null here.
    virtual THtNodeListPtr GetJQueryList(const QString& Query, bool FirstOnly);
    // The own content, then per child: a tagged child's TextContent, an
    // untagged child's content.
    virtual QString TextContent() const;
    // Answers whether anything changed.
    virtual bool SetAttribute(const QString& Name, const QString& Value);
    // A text node: no tag, and not a comment, processing instruction or CDATA.
    virtual bool IsText() const;
    // The node as an HTML node; null for other node families.
    virtual THtmlNode* AsHtmlNode() { return nullptr; }

    // Layers of the class hierarchy a node belongs to. Tree walks that run
    // per page and per paint test these instead of paying for a
    // dynamic_cast on every node; each layer sets its bit while its part
    // of the object is alive, as a dynamic_cast would see it.
    enum THtNodeLayer : std::uint8_t
    {
        nlStyled = 1,
        nlElement = 2,
    };
    bool InLayer(THtNodeLayer Layer) const { return (FLayers & Layer) != 0; }

    // --- properties
    const QString& Tag() const { return FTag; }
    void SetTag(const QString& Value);
    // The same with what the record already holds of the name.
    void SetTag(const THtStringRec& Name);
    std::int32_t TagHash() const { return FTagHash; }
    THtTagId TagId() const { return FTagId; }
    THtAttributes* Attributes() const { return FAttributes.get(); }
    THtNodeList* ChildNodeList() const { return FNodes.get(); }
    THtNodeList* Nodes() { return GetNodes(); }
    int Count() const;
    THtNode* Parent() const { return FParent; }
    const QString& Content() const { return FContent; }

    // --- navigation
    THtNode* GetNode(int Index) const;  // null without a child list
    THtNode* NextSibling() const { return FNextSibling; }
    THtNode* PreviousSibling() const;
    THtNode* NextNode() const;  // document order; null after the last node
    THtNode* PreviousNode() const;
    THtNode* Last() const;  // deepest last descendant, or the node
    THtNode* LastChild() const;
    THtNode* FirstChildTag() const;  // first child with a tag other than "!"
    THtNode* LastChildTag() const;   // last child with a tag
    THtNode* Root() const;
    bool HasAsParent(const THtNode* E) const;
    bool HasParentTag(QStringView ATag) const;
    // Nearest proper ancestor with the tag (case-sensitive); null when none.
    THtNode* UpTo(QStringView ATag) const;
    THtNode* UpTo(std::initializer_list<QStringView> ATags) const;

    // --- positions
    int ChildIndex() const;  // preceding siblings with a tag
    int NodeIndex() const;   // -1 without parent
    int TagIndex() const;    // preceding siblings with the same tag
    int ListItemIndex() const;
    int Countof(QStringView ATag) const;

    // --- search (tags ordinal and case-sensitive)
    // "a/b/c" descends one level per part.
    THtNode* NodebyName(QStringView NodeName) const;
    THtNode* NodebyNameIndex(QStringView AName, int Index) const;
    THtNode* NodebyAttr(QStringView AttrName, QStringView AttrValue) const;
    THtNode* NodebyNameAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const;
    // Depth-first over the descendants, a child before its subtree.
    THtNode* FindNode(QStringView NodeName) const;
    // An empty NodeName matches every tag; an absent attribute matches an
    // empty AttrValue.
    THtNode* FindNodebyAttr(QStringView NodeName, QStringView AttrName, QStringView AttrValue) const;
    QString Path() const;

    // --- tree edits
    // Appends an existing node, linking it without SetParent.
    void AddNode(THtNode* Node);
    // Moves Nodes, in order, after the last child, SetParent called; each
    // list they leave is rebuilt once, so that many moves out of a long list
    // stay linear.
    void AppendMovedNodes(const std::vector<THtNode*>& Nodes);
    void Exchange(THtNode* Node1, THtNode* Node2);
    void CopyAttributesFrom(const THtNode* Source);

    // --- attributes
    QString GetAttribute(QStringView Name) const;
    bool HasAttribute(QStringView AttrName) const;
    // Equal value, or absent attribute and empty value.
    bool HasAttributeValue(QStringView AttrName, QStringView AttrValue) const;
    // SetAttribute's storage rules without the virtual call and its result.
    void SetAttr(const QString& Name, const QString& Value);
    // Strict: raises EConvertError for a text that is no integer.
    int GetAttrI(QStringView Name) const;
    void SetAttrI(const QString& Name, int Value);
    double GetAttrF(QStringView Name) const;  // 0 for an invalid text
    void SetAttrF(const QString& Name, double Value);
    double GetFloat(QStringView Name) const;
    void SetFloat(const QString& Name, double Value);
    bool GetAttrB(QStringView Name) const;  // "1", "true" or "on"
    void SetAttrB(const QString& Name, bool Value);
    // Absent, empty or invalid texts give 0.
    TDateTime GetDate(QStringView Name) const;
    void SetDate(const QString& Name, TDateTime Value);
    TDateTime GetTime(QStringView Name) const;
    void SetTime(const QString& Name, TDateTime Value);
    TDateTime GetDateTime(QStringView Name) const;
    void SetDateTime(const QString& Name, TDateTime Value);

    // --- XPath subset (xpath.cpp)
    IHtNodeListPtr XPath(const QString& Path, bool FirstOnly, THtNode* Current = nullptr);
    QString XPathValue(const QString& Path, THtNode* Current = nullptr);
    void XPath(const QString& Path, const THtNodeProcRef& Proc);

    // Asks for WatchedNodeDestroyHook when the node is freed.
    void Watch() { FWatched = true; }
    bool Watched() const { return FWatched; }

    THTMLTokenType TagType = htUnknown;
    bool HasCellItems = false;  // a ul/ol whose li items sit in nested table cells
    void* TagObject = nullptr;  // free for the users of the tree; never freed here

protected:
    // Puts NewList in place of the attribute list, counting an identity
    // change when the old list held "id".
    void ReplaceAttributes(std::unique_ptr<THtAttributes> NewList);
    // Whether adding, removing or freeing the node can change which node
    // carries which "id".
    bool AffectsNodeIds() const;
    void SetLayer(THtNodeLayer Layer, bool On)
    {
        FLayers = On ? std::uint8_t(FLayers | Layer) : std::uint8_t(FLayers & ~Layer);
    }

    QString FTag;
    std::int32_t FTagHash = 0;
    std::unique_ptr<THtNodeList> FNodes;
    std::unique_ptr<THtAttributes> FAttributes;
    QString FContent;
    THtNode* FNextSibling = nullptr;
    THtNode* FParent = nullptr;
    // The node's index in its parent's list when last asked: walks over
    // siblings ask for neighbouring indexes, so it is tried first.
    mutable int FIndexHint = 0;

private:
    friend class THtNodeList;

    // Frees a node taken out of a child list. Nodes freed while another
    // node is being freed wait on a per-thread stack, so deep subtrees are
    // freed without recursion and without allocating.
    static void FreeNode(THtNode* Node);
    bool StoreAttribute(const QString& Name, const QString& Value);

    bool FFreedWithParent = false;
    bool FWatched = false;
    std::uint8_t FLayers = 0;
    THtTagId FTagId = tgOther;
};

// One level of the indented writer: its indentation and what the node's
// start decided for its end.
struct THtFormatFrame
{
    int Level = 0;
    int Spaces = 0;
    bool Block = false;  // the tag is a block of the formatted output
    bool Short = false;  // one short text child: the element stays on one line
};

class THtmlNode : public THtNode
{
    HT_NODE_CLASS(THtmlNode)

public:
    THtmlNode() = default;
    // Sets the tag, and TagType htIdent when the tag is not empty.
    explicit THtmlNode(const QString& ATag);

    THtmlNode* AsHtmlNode() override { return this; }

    // Replaces the system-colour callback process-wide (null: the default).
    static void SetThemeColorPrc(TThemeColorProc Proc) { ::SetThemeColorPrc(Proc); }

    // --- virtual operations
    // Builds the node from the parser's current start tag up to its end;
    // answers the ancestor-or-self that must close, null when it ended
    // normally (tree_builder.cpp).
    virtual THtmlNode* InternalParse(THtmlParser* HP);
    virtual void AfterParse() {}
    virtual QString GetInnerHTML();
    virtual void SetInnerHTML(const QString& Value);
    virtual QString GetOuterHTML();
    virtual void SetOuterHTML(const QString& Value);
    // An empty value removes the "class" attribute.
    virtual void SetStyleClass(const QString& Value);
    // The ancestor-or-self that a start tag of ATag closes, searching no
    // higher than StopNode; with Open, tags of which none is open are not
    // searched for.
    virtual THtNode* FindImplicitClose(const QString& ATag, THtNode* StopNode, const THtOpenTags* Open = nullptr);
    virtual void SetSelfStyle(const QString& Value) { SetAttribute(QStringLiteral("style"), Value); }
    virtual QString GetInnerText();
    // Keeps a first text child (creating one when needed) holding Value and
    // frees every other child.
    virtual void SetInnerText(const QString& Value);
    virtual QString GetRawInnerText();
    virtual bool IsHtmlMode() const { return true; }
    virtual bool IsQuirksMode() const { return true; }
    virtual void Parse(const QString& HTML, bool AIgnoreMetaEncoding = false);
    // Appends the node itself with its subtree.
    virtual void FastInnerHTML(TFastString& FS);
    virtual void FastInnerText(TFastString& FS);
    // Appends the node indented by Level x Spaces blanks; AfterBlock tells
    // between calls whether the output last ended with a block.
    virtual void FastFormattedHTML(TFastString& FS, int Level, int Spaces, bool& AfterBlock);
    virtual void ParseAttributes(THtmlParser* HP);
    // Moves the children, in order, into the parent right before (ABefore)
    // or after this node, calling SetParent; a node without parent keeps them.
    virtual void MoveChildrentoParent(bool ABefore);
    virtual THtmlNode* AddHTML(const QString& HTML);
    virtual void CSS(const QString& Value);
    virtual void AddClass(const QString& CSSClass);
    virtual void RemoveClass(const QString& CSSClass);
    virtual bool HasClass(const QString& CSSClass) const;

    // --- per-node parts of the subtree walks. The walks run without
    // recursion and call these for every node of an HTML tree; element
    // classes change a node's own output here.
    // Writes the node's start (or all of a node without children); answers
    // whether its children and WriteHTMLEnd follow.
    virtual bool WriteHTMLStart(TFastString& FS);
    virtual void WriteHTMLEnd(TFastString& FS);
    virtual bool WriteFormattedStart(TFastString& FS, THtFormatFrame& Frame, bool& AfterBlock);
    virtual void WriteFormattedEnd(TFastString& FS, const THtFormatFrame& Frame, bool& AfterBlock);
    // Appends the node's own part of InnerText; answers whether the
    // children's parts follow.
    virtual bool InnerTextOwnPart(QString& Text);
    // The same for RawInnerText; the base node contributes nothing itself.
    virtual bool RawInnerTextOwnPart(TFastString& FS);

    // --- typed views
    THtmlNode* Parent() const { return static_cast<THtmlNode*>(FParent); }
    THtmlNode* GetNode(int Index) const { return static_cast<THtmlNode*>(THtNode::GetNode(Index)); }
    THtmlNode* FindNode(QStringView NodeName) const { return static_cast<THtmlNode*>(THtNode::FindNode(NodeName)); }

    // --- properties
    QString Id() const { return GetAttribute(u"id"); }
    void SetId(const QString& Value) { SetAttribute(QStringLiteral("id"), Value); }
    QString StyleClass() const { return GetAttribute(u"class"); }
    QString ClassName() const { return StyleClass(); }
    void SetClassName(const QString& Value) { SetStyleClass(Value); }
    QString SelfStyle() const { return GetAttribute(u"style"); }

    // --- operations
    void ToggleClass(const QString& CSSClass);
    // Numbers every tagged node of the subtree (not comments or processing
    // instructions) in document order in "_id"; a "datapacket" without "id"
    // also gets it as "id".
    void EnumerateElements();
    int AbsoluteTagIndex() const;
    // Moves every child but E into E from Index on (-1: at the end).
    void MoveChildrento(THtNode* E, int Index);
    // Moves child OldNode to the position of child NewNode.
    void MoveNode(THtNode* OldNode, THtNode* NewNode);

    // Parsing entries (tree_builder.cpp).
    void ParseBrowserText(const QString& HTML);
    // Parses with tag and attribute names kept as written (XHTML).
    void ParseKeepingCase(const QString& HTML);
    void ParseAttributes(const QString& s);
    void ReencodeTexts(THtmlEncoding NewEncoding, int CodePage);
    // Parses HTML (meta encodings honoured) into a fresh node and answers
    // its InnerText.
    static QString HTMLtoText(const QString& HTML);
};

class THtNodeList final : protected THtObjectList<THtNode>, public IHtNodeList
{
    using TBase = THtObjectList<THtNode>;

public:
    // An owning list is a child list: it frees removed items and keeps each
    // item's NextSibling exact. A reference-counted list lives by its
    // interface references (the first counts 1); any other list ignores
    // them and is freed by its owner.
    THtNodeList(bool AOwnsObjects, bool AIsRefCounted);
    ~THtNodeList() override;

    // A new non-owning, reference-counted list (a query result).
    static THtNodeListPtr NewQuery();
    // Frees an owner's list; raises EInvalidPointer (the class name) while
    // interface references remain.
    static void Free(THtNodeList* List);

    HRESULT QueryInterface(const QUuid& Iid, void** Object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    int RefCount() const { return FRefCount; }
    bool IsRefCounted() const { return FIsRefCounted; }
    // Changes whenever an owning list gains, loses or reorders items; never
    // repeats, so a value learnt from one list is never another list's.
    std::uint64_t ShapeStamp() const { return FShapeStamp; }

    using TBase::begin;
    using TBase::Capacity;
    using TBase::Count;
    using TBase::end;
    using TBase::IndexOf;
    using TBase::IsEmpty;
    using TBase::OwnsObjects;
    using TBase::SetCapacity;

    // Index errors raise EListError.
    int Add(THtNode* Node);
    void Insert(int Index, THtNode* Item);
    // Inserts Items in order at Index.
    void InsertList(int Index, const std::vector<THtNode*>& Items);
    void Delete(int Index);  // frees the node when owning
    // Takes the node out without freeing it; its former index, -1 when absent.
    int RemoveItem(THtNode* Item);
    // Takes every item out without freeing them.
    std::vector<THtNode*> ExtractAll();
    void Move(int CurIndex, int NewIndex);
    void Exchange(int Index1, int Index2);
    void Clear() override;
    void First();  // keeps only the first item
    void Last();   // keeps only the last item

    // --- IHtNodeList
    THtNode* GetNode(int Index) const override { return TBase::Get(Index); }
    int GetCount() const override { return Count(); }
    THtNodeListEnumerator GetEnumerator() override;
    THtNode* AddNode(THtNode* Node) override;
    QString GetAttr(const QString& Name) const override;  // values joined by ","
    void SetAttr(const QString& Name, const QString& Value) override;
    QString GetCSS(const QString& Name) const override;  // always ''
    void SetCSS(const QString& Name, const QString& Value) override;
    QString GetHTML() const override;  // InnerHTML of the first item
    void SetHTML(const QString& Value) override;
    QString GetText() const override;  // InnerText of all items
    // Gives every item a new text child and replaces the items by them.
    void SetText(const QString& Value) override;
    IHtNodeListPtr AddClass(const QString& ClassName) override;
    IHtNodeListPtr RemoveClass(const QString& ClassName) override;
    IHtNodeListPtr ToggleClass(const QString& ClassName) override;
    THtNode* FirstNode() const override;
    // Frees every item from its parent (an item without parent is only
    // taken out) and empties the list.
    void Remove() override;

    // --- jQuery-style operations on every item
    THtNodeList* Each(void* Func);
    THtNodeList* Attribute(const QString& Name, const QString& Value);
    THtNodeList* Style(const QString& StyleName, const QString& StyleValue);
    THtNodeList* on(const QString& EventName, const QString& Func);
    THtNodeList* Parent();    // items replaced by their parents
    THtNodeList* Children();  // items replaced by their children
    // Gives every item a new child with the tag; the items become the new
    // children.
    THtNodeList* Append(const QString& Tag);

    // Sorts by CompareByFunction; items of one parent swap places in that
    // parent too, so the document follows the order.
    void SortElements(void* Compare, bool Asc);
    // AttrName: keys separated by ","; a key starting with "^" sorts the
    // other way. Sorts the list only.
    void SortbyAttr(const QString& AttrName, THtSortCompareType Compare, bool Asc);

protected:
    void Notify(THtNode* Item, TListNotification Action) override;

private:
    friend class THtNode;
    IHtNodeListPtr SelfInterface();
    // Frees the items of a child list whose owner is being destroyed: the
    // owner announced the change of its whole subtree, so they go without
    // announcing themselves again.
    void FreeWithOwner();
    // The items of a query result become NewItems; a child list keeps its own.
    void ReplaceItems(std::vector<THtNode*> NewItems);
    // Takes the marked items out in one pass and frees them when owning.
    void DeleteMarked(const std::unordered_set<const THtNode*>& Marked);
    // Makes the links around Index exact (owning lists only).
    void LinkAround(int Index);
    void LinkAll();

    void Reshaped();

    int FRefCount = 0;
    bool FIsRefCounted;
    std::uint64_t FShapeStamp = 0;
};

// Visits Top and its subtree in document order with an explicit stack.
// Enter(Node, ParentFrame, Frame) runs before a node's children (ParentFrame
// is null for Top) and answers whether they are visited; Leave(Node, Frame)
// runs after them, for every entered node. A node's child count is read
// anew at each step, so Enter may change the node's own children.
template <class TFrame, class TEnter, class TLeave>
void HtWalkSubtree(THtNode* Top, TEnter&& Enter, TLeave&& Leave)
{
    struct TLevel
    {
        THtNode* Node;
        int Next;
        TFrame Frame;
    };
    std::vector<TLevel> Stack;
    Stack.push_back({Top, 0, TFrame{}});
    if (!Enter(Top, static_cast<TFrame*>(nullptr), Stack.back().Frame)) {
        Leave(Top, Stack.back().Frame);
        return;
    }
    while (!Stack.empty()) {
        const std::size_t Top1 = Stack.size() - 1;
        THtNode* Node = Stack[Top1].Node;
        if (Stack[Top1].Next < Node->Count()) {
            THtNode* Child = Node->GetNode(Stack[Top1].Next++);
            Stack.push_back({Child, 0, TFrame{}});
            if (!Enter(Child, &Stack[Top1].Frame, Stack.back().Frame)) {
                Leave(Child, Stack.back().Frame);
                Stack.pop_back();
            }
        } else {
            Leave(Node, Stack[Top1].Frame);
            Stack.pop_back();
        }
    }
}

inline int THtNode::Count() const
{
    return FNodes ? FNodes->Count() : 0;
}

inline THtNode* THtNode::GetNode(int Index) const
{
    return FNodes ? FNodes->GetNode(Index) : nullptr;
}
