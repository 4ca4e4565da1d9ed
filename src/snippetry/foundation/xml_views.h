#pragma once
// Reference-counted views over TxmlNode trees: callers work with UTF-16 text
// and interface references instead of node pointers and 8-bit text. A view
// never owns its node and must not outlive it; every call that returns a node
// makes a new view object.

#include "platform/core/date_time.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <iterator>
#include <memory>

class TxmlNode;
class IxmlNodeList;
class IXMLNode;
class IAttributeList;
class INodeList;
class IXMLNodeEnumerator;
class TAttributeList;

using IXMLNodePtr = std::shared_ptr<IXMLNode>;
using IAttributeListPtr = std::shared_ptr<IAttributeList>;
using INodeListPtr = std::shared_ptr<INodeList>;
using IXMLNodeEnumeratorPtr = std::shared_ptr<IXMLNodeEnumerator>;

// One XML element seen through UTF-16 text. Node results are new views,
// null where the node does not exist.
class IXMLNode
{
public:
    static constexpr const char* IID = "{1381287E-7361-406C-91D9-01AB77EC8C91}";

    virtual ~IXMLNode() = default;

    virtual QString GetPath() = 0;
    virtual IXMLNodePtr GetNode(int Index) = 0;  // null at or beyond Count
    virtual QString GetName() = 0;
    virtual void SetName(const QString& Value) = 0;
    virtual QString GetValues(const QString& Name) = 0;
    virtual void SetValues(const QString& Name, const QString& Value) = 0;
    virtual bool GetValueBool(const QString& Name) = 0;              // "1" or "true" in any case
    virtual void SetValueBool(const QString& Name, bool Value) = 0;  // "True"/"False"
    virtual int GetValueInt(const QString& Name) = 0;
    virtual void SetValueInt(const QString& Name, int Value) = 0;
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& Value) = 0;
    virtual IAttributeListPtr GetAttr() = 0;
    virtual IXMLNodePtr GetParent() = 0;
    virtual void SetParent(const IXMLNodePtr& Value) = 0;
    virtual TDateTime GetValueDate(const QString& Name) = 0;
    virtual void SetValueDate(const QString& Name, TDateTime Value) = 0;
    virtual bool ValueExists(const QString& Attr) = 0;
    virtual int Count() = 0;
    virtual void Clear() = 0;
    virtual IXMLNodePtr Insert(int Index) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Delete(const QString& Name) = 0;
    virtual void Remove() = 0;  // this view is unusable afterwards
    virtual void Swap(const IXMLNodePtr& Node) = 0;
    virtual IXMLNodePtr FindNode(const QString& NodeName, bool bCreate = false) = 0;
    virtual IXMLNodePtr FindNodeByAttr(const QString& NodeName, const QString& Attr, const QString& Value,
                                       bool bCreate = false) = 0;
    virtual IXMLNodePtr FindNodeByAttrRecursive(const QString& NodeName, const QString& Attr, const QString& Value) = 0;
    virtual quint64 GetEnumValue(const QString& Name, const QString& EnumNames, quint64 Default) = 0;
    virtual void SetEnumValue(const QString& Name, const QString& EnumNames, quint64 Value) = 0;
    virtual quint32 GetOrdValue(const QString& Name, const QString& EnumNames, quint32 Default) = 0;
    virtual void SetOrdValue(const QString& Name, const QString& EnumNames, quint32 Value) = 0;
    virtual IXMLNodePtr Add() = 0;
    virtual IXMLNodePtr Add(const QString& Name) = 0;
    virtual void CopyNode(const IXMLNodePtr& Node, bool AddNode) = 0;
    virtual void AddFile(const QString& FileName, const QString& AttrName) = 0;
    virtual void SaveToFile(const QString& FileName) = 0;
    virtual void LoadFromFile(const QString& FileName) = 0;
    virtual bool IsName(const QString& Name) = 0;
    virtual INodeListPtr List(const QString& Name) = 0;
    virtual void Assign(const IXMLNodePtr& Node) = 0;
    virtual void Sort(const QString& AttrName, bool Desc) = 0;  // no effect
};

// Reaches the node behind a view.
class IXMLNodeAccess
{
public:
    static constexpr const char* IID = "{FF422980-01DB-11D6-8646-A7424049E443}";

    virtual ~IXMLNodeAccess() = default;
    virtual TxmlNode* Get_TXMLNode() = 0;
    virtual void Set_TXMLNode(const IXMLNodePtr& Value) = 0;
};

// The attributes of one element.
class IAttributeList
{
public:
    static constexpr const char* IID = "{50C4D488-85A1-40A3-83DC-E993559A3C6F}";

    virtual ~IAttributeList() = default;
    virtual void SetText(const QString& Value) = 0;  // lines of name=value
    virtual QString GetText() = 0;
    virtual QString GetValue(const QString& Name) = 0;
    virtual void SetValue(const QString& Name, const QString& Value) = 0;
    virtual QString GetItem(int Index) = 0;  // name=value as stored
    virtual QString GetName(int Index) = 0;
    virtual int Count() = 0;
    virtual bool IsEmpty() = 0;
    virtual void Clear() = 0;
};

// Walks the children of one name as the tree is at each step.
class IXMLNodeEnumerator
{
public:
    virtual ~IXMLNodeEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
    virtual IXMLNodePtr Current() = 0;  // null before the first MoveNext
    // The untyped current of the base enumeration: not supported.
    virtual QVariant UntypedCurrent() = 0;
};

// The children of one name of an element. GetNode and Count see a snapshot
// taken on first use; IsEmpty and enumeration see the tree as it is.
class INodeList
{
public:
    static constexpr const char* IID = "{9760C982-1B4B-4BC0-9A49-098429227FAE}";

    virtual ~INodeList() = default;
    virtual IXMLNodeEnumeratorPtr GetEnumerator() = 0;
    virtual IXMLNodePtr GetNode(int Index) = 0;
    virtual int Count() = 0;
    virtual bool IsEmpty() = 0;

    // Range-for support: for (const IXMLNodePtr& Item : *List) ...
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = IXMLNodePtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IXMLNodePtr;

        Iterator() = default;  // the end
        explicit Iterator(IXMLNodeEnumeratorPtr E) : FEnum(std::move(E)) { operator++(); }
        IXMLNodePtr operator*() const { return FEnum->Current(); }
        Iterator& operator++()
        {
            if (FEnum && !FEnum->MoveNext())
                FEnum.reset();
            return *this;
        }
        bool operator==(const Iterator& Other) const { return FEnum == Other.FEnum; }

    private:
        IXMLNodeEnumeratorPtr FEnum;
    };
    Iterator begin() { return Iterator(GetEnumerator()); }
    Iterator end() { return Iterator(); }
};

// View of one node. Set_TXMLNode retargets the view and its attribute view.
class TXMLNodeWrap : public IXMLNode, public IXMLNodeAccess
{
public:
    explicit TXMLNodeWrap(TxmlNode* Node);
    ~TXMLNodeWrap() override;

    TxmlNode* Get_TXMLNode() override { return FNode; }
    void Set_TXMLNode(const IXMLNodePtr& Value) override;

    QString GetPath() override;
    IXMLNodePtr GetNode(int Index) override;
    QString GetName() override;
    void SetName(const QString& Value) override;
    QString GetValues(const QString& Name) override;
    void SetValues(const QString& Name, const QString& Value) override;
    bool GetValueBool(const QString& Name) override;
    void SetValueBool(const QString& Name, bool Value) override;
    int GetValueInt(const QString& Name) override;
    void SetValueInt(const QString& Name, int Value) override;
    QString GetValue() override;
    void SetValue(const QString& Value) override;
    IAttributeListPtr GetAttr() override;
    IXMLNodePtr GetParent() override;
    void SetParent(const IXMLNodePtr& Value) override;
    TDateTime GetValueDate(const QString& Name) override;
    void SetValueDate(const QString& Name, TDateTime Value) override;
    bool ValueExists(const QString& Attr) override;
    int Count() override;
    void Clear() override;
    IXMLNodePtr Insert(int Index) override;
    void Delete(int Index) override;
    void Delete(const QString& Name) override;
    void Remove() override;
    void Swap(const IXMLNodePtr& Node) override;
    IXMLNodePtr FindNode(const QString& NodeName, bool bCreate = false) override;
    IXMLNodePtr FindNodeByAttr(const QString& NodeName, const QString& Attr, const QString& Value,
                               bool bCreate = false) override;
    IXMLNodePtr FindNodeByAttrRecursive(const QString& NodeName, const QString& Attr, const QString& Value) override;
    quint64 GetEnumValue(const QString& Name, const QString& EnumNames, quint64 Default) override;
    void SetEnumValue(const QString& Name, const QString& EnumNames, quint64 Value) override;
    quint32 GetOrdValue(const QString& Name, const QString& EnumNames, quint32 Default) override;
    void SetOrdValue(const QString& Name, const QString& EnumNames, quint32 Value) override;
    IXMLNodePtr Add() override;
    IXMLNodePtr Add(const QString& Name) override;
    void CopyNode(const IXMLNodePtr& Node, bool AddNode) override;
    void AddFile(const QString& FileName, const QString& AttrName) override;
    void SaveToFile(const QString& FileName) override;
    void LoadFromFile(const QString& FileName) override;
    bool IsName(const QString& Name) override;
    INodeListPtr List(const QString& Name) override;
    void Assign(const IXMLNodePtr& Node) override;
    void Sort(const QString& AttrName, bool Desc) override;

private:
    TxmlNode* FNode;
    std::shared_ptr<TAttributeList> FAttr;
    // A node this view took out of its tree with SetParent(null); it lives
    // until the view puts it under another parent or dies.
    std::unique_ptr<TxmlNode> FDetached;
};

class TAttributeList : public IAttributeList
{
public:
    explicit TAttributeList(TxmlNode* Node) : FNode(Node) {}
    void SetNode(TxmlNode* Node) { FNode = Node; }

    void SetText(const QString& Value) override;
    QString GetText() override;
    QString GetValue(const QString& Name) override;
    void SetValue(const QString& Name, const QString& Value) override;
    QString GetItem(int Index) override;
    QString GetName(int Index) override;
    int Count() override;
    bool IsEmpty() override;
    void Clear() override;

private:
    TxmlNode* FNode;
};

class TNodeListWrap : public INodeList
{
public:
    TNodeListWrap(TxmlNode* Root, const QByteArray& Name);
    ~TNodeListWrap() override;

    IXMLNodeEnumeratorPtr GetEnumerator() override;
    IXMLNodePtr GetNode(int Index) override;
    int Count() override;
    bool IsEmpty() override;

    class TEnumerator : public IXMLNodeEnumerator
    {
    public:
        TEnumerator(TxmlNode* Root, const QByteArray& Name) : FRoot(Root), FName(Name) {}
        bool MoveNext() override;
        void Reset() override { FCurrentIndex = -1; }
        IXMLNodePtr Current() override;
        QVariant UntypedCurrent() override;

    private:
        TxmlNode* FRoot;
        int FCurrentIndex = -1;
        QByteArray FName;
    };

private:
    const IxmlNodeList& Snapshot();

    TxmlNode* FRoot;
    QByteArray FName;
    std::shared_ptr<IxmlNodeList> FList;
};

// The lines of a text as a string list reads them: split at CR LF, CR or LF,
// a final line break adding no empty line.
QStringList TextToLines(const QString& Text);

// A new view of Node; null for a null node.
IXMLNodePtr WrapXmlNode(TxmlNode* Node);

// The access interface of a view; null when Node is null or is no view of ours.
std::shared_ptr<IXMLNodeAccess> QueryXMLNodeAccess(const IXMLNodePtr& Node);

// The node behind a view; null for a null view.
TxmlNode* XmlNodeOf(const IXMLNodePtr& Node);
