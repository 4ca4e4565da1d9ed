#pragma once
// Script objects over document nodes. Nodes are no QObjects and are freed by
// their trees, so scripts reach a node through an adapter object: a shared
// one per node that a host's document hands out (kept here and freed when
// its node is), or one a script created (its engine owns it; it owns a node
// it made until a tree adopts that node). Adapters mark their nodes watched:
// a freed node turns its adapters dead, and a dead adapter raises "Object
// instance expected" instead of touching the node.

#include "pressbench/script/engine/variant.h"

#include "pressbench/dom/node_model.h"
#include "pressbench/dom/xml_node.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class THtNodeObject : public QObject
{
    Q_OBJECT

public:
    // A new node that the adapter owns (a script's constructor).
    THtNodeObject();
    ~THtNodeObject() override;

    // The live node, or "Object instance expected" once it was freed.
    THtNode& Node() const;
    bool Alive() const;

    QString Tag() const { return Node().Tag(); }
    void SetTag(const QString& Value) { Node().SetTag(Value); }
    QString Content() const { return Node().Content(); }
    void SetContent(const QString& Value) { Node().SetContent(Value); }
    QString Text() const { return Node().TextContent(); }
    int Count() const { return Node().Count(); }
    THtNodeObject* Parent() const;
    THtNodeObject* Root() const;
    THtNodeObject* NextSibling() const;
    // Index errors raise "List index out of bounds (%d)".
    THtNodeObject* GetNode(int Index) const;
    QString GetAttribute(const QString& Name) const { return Node().GetAttribute(Name); }
    void SetAttribute(const QString& Name, const QString& Value) { Node().SetAttribute(Name, Value); }
    bool HasAttribute(const QString& Name) const { return Node().HasAttribute(Name); }
    THtNodeObject* NodebyName(const QString& Name) const;
    THtNodeObject* FindNode(const QString& Name) const;
    THtNodeObject* FindNodebyAttr(const QString& Tag, const QString& AttrName, const QString& Value) const;
    // Adopts a node a script created and still owns, of the class this tree
    // would create for its tag, that is no ancestor of this node.
    void AddNode(THtNodeObject* Child);
    void DeleteChild(THtNodeObject* Child);

protected:
    // Over ANode; AOwnsNode: freed with the adapter while it has no parent;
    // AShared: the per-node adapter kept here, freed with its node.
    THtNodeObject(THtNode* ANode, bool AOwnsNode, bool AShared);

private:
    friend THtNodeObject* NodeObject(THtNode* Node);
    static void NodeFreed(THtNode* Node);

    THtNode* FNode;
    bool FOwnsNode;
    const bool FShared;
};

class THtmlNodeObject : public THtNodeObject
{
    Q_OBJECT

public:
    THtmlNodeObject();
    THtmlNodeObject(THtmlNode* ANode, bool AShared) : THtNodeObject(ANode, false, AShared) {}

    THtmlNode& Html() const { return *Node().AsHtmlNode(); }
    QString InnerHTML() const { return Html().GetInnerHTML(); }
    void SetInnerHTML(const QString& Value) { Html().SetInnerHTML(Value); }
    QString OuterHTML() const { return Html().GetOuterHTML(); }
    QString InnerText() const { return Html().GetInnerText(); }
    void SetInnerText(const QString& Value) { Html().SetInnerText(Value); }
    QString Id() const { return Html().Id(); }
    void SetId(const QString& Value) { Html().SetId(Value); }
    QString ClassName() const { return Html().ClassName(); }
    void SetClassName(const QString& Value) { Html().SetClassName(Value); }
    void Parse(const QString& HTML) { Html().Parse(HTML); }
    THtNodeObject* AddHTML(const QString& HTML);
    void AddClass(const QString& Name) { Html().AddClass(Name); }
    void RemoveClass(const QString& Name) { Html().RemoveClass(Name); }
    void ToggleClass(const QString& Name) { Html().ToggleClass(Name); }
    bool HasClass(const QString& Name) const { return Html().HasClass(Name); }
};

class THtXMLNodeObject : public THtNodeObject
{
    Q_OBJECT

public:
    // A new XML tree built from XML, owned by the adapter.
    explicit THtXMLNodeObject(const QString& XML);
    THtXMLNodeObject(THtXMLNode* ANode, bool AOwnsNode, bool AShared) : THtNodeObject(ANode, AOwnsNode, AShared) {}

    THtXMLNode& Xml() const { return static_cast<THtXMLNode&>(Node()); }
    QString XML() const { return Xml().Code(); }
    // Obj's published properties under a new child element Tag.
    THtNodeObject* AddObject(QObject* Obj, const QString& Tag, bool UpperCaseName, bool ClassProp);
};

// A list of nodes (query results, or built by a script); freed nodes drop
// out of it.
class THtNodeListObject : public QObject
{
    Q_OBJECT

public:
    THtNodeListObject() = default;

    int Count();
    THtNodeObject* GetItem(int Index);
    int Add(THtNodeObject* Item);
    THtNodeObject* First();
    QString Text();
    QString HTML();
    QString GetAttr(const QString& Name);
    void SetAttr(const QString& Name, const QString& Value);
    THtNodeListObject* AddClass(const QString& Name);
    THtNodeListObject* RemoveClass(const QString& Name);
    // Frees every item from its parent (a node without one is only let go).
    void Remove();

private:
    void DropDead();
    // A plain node list over the live items for the node model's operations.
    template <class TOp>
    auto WithNodes(TOp&& Op);

    std::vector<QPointer<THtNodeObject>> FItems;
};

// The shared adapter of a node (made on first use); nullptr for nullptr.
// Hosts give scripts their documents this way, e.g. as the variable
// "document".
THtNodeObject* NodeObject(THtNode* Node);

// What $() and JQuery compute: a new list with Query's node when it is a
// node object, else Context's matches for Query as a selector. Context must
// be an HTML node object.
std::unique_ptr<THtNodeListObject> QueryNodes(const Variant& Query, QObject* Context);
