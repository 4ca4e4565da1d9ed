#pragma once
// The program's own XML document model: elements with attributes, one text
// value each, and comments. Schemes, settings, option sets and logs are trees
// of TxmlNode. Text read from a file is kept raw until first read ("prepared":
// entities decoded, surrounding white space trimmed).
//
// Element and attribute names compare without regard to letter case. Names and
// element text are 8-bit text in the ANSI code page; attribute values are
// UTF-16. Node paths use "\" between element names.
//
// Every walk over a tree (copy, merge, search, listing, saving, destruction)
// is iterative, so trees of any depth are safe.

#include "platform/core/date_time.h"
#include "platform/core/errors.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

// A node moved under itself or one of its own descendants.
DECLARE_EXCEPTION(ExmlError, Exception)

enum TxmlNodeType
{
    xnText = 0,
    xnComment = 1
};

enum TFindNodeOption
{
    fnRecursive = 0x1
};
Q_DECLARE_FLAGS(TFindNodeOptions, TFindNodeOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindNodeOptions)

// Options of the writer; the values are bits of the set.
enum TWriteXMLOptionType
{
    wxoUseDefComment = 0x01,         // the default comment line after the header
    wxoWriteXMLHeader = 0x02,        // the XML declaration line first
    wxoWriteEmptyAttributes = 0x04,  // also attributes whose value is empty
    wxoCloseInvalidTags = 0x08,      // close every element, Valid or not
    wxoWriteSelf = 0x10,             // the node itself at level 1, not only its children
};
Q_DECLARE_FLAGS(TWriteXMLOptions, TWriteXMLOptionType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWriteXMLOptions)

struct TAttrRec
{
    QByteArray Name;
    QString Value;
};
using PAttrRec = TAttrRec*;

// Ordered attribute store of one node. A list despite its name: lookups scan
// from the front and find the first entry of a name (letter case ignored).
class TStrAttrHash
{
public:
    int Count() const { return static_cast<int>(FList.size()); }
    void Put(const QByteArray& AKey, const QString& AValue);  // replace first or append
    void Add(const QByteArray& AKey, const QString& AValue);  // always append
    QString Get(const QByteArray& AKey) const;                // empty when absent
    PAttrRec GetAttr(const QByteArray& AKey);                 // null when absent
    const TAttrRec* GetAttr(const QByteArray& AKey) const;
    PAttrRec GetItem(int Index);  // 0 <= Index < Count
    const TAttrRec* GetItem(int Index) const;
    void Clear();
    void Assign(const TStrAttrHash& Hash);

private:
    void Grow();

    std::vector<TAttrRec> FList;  // capacity grows by 4, then 16, then a quarter
};

class TxmlNode;

// Range-for support over anything with Count() and an indexed node getter.
// The end is tested against the current Count at each step, like MoveNext.
struct TxmlIterEnd
{};

template <class Owner, TxmlNode* (Owner::*Getter)(int) const>
class TxmlIndexIterator
{
public:
    TxmlIndexIterator(const Owner* AOwner, int AIndex) : FOwner(AOwner), FIndex(AIndex) {}
    TxmlNode* operator*() const { return (FOwner->*Getter)(FIndex); }
    TxmlIndexIterator& operator++()
    {
        ++FIndex;
        return *this;
    }
    bool operator!=(TxmlIterEnd) const { return FIndex < FOwner->Count(); }

private:
    const Owner* FOwner;
    int FIndex;
};

// Snapshot list of nodes (does not own them); reference counted.
class IxmlNodeList;
class TxmlNodeListEnumerator
{
public:
    explicit TxmlNodeListEnumerator(const IxmlNodeList* AList) : FList(AList) {}
    TxmlNode* Current() const;
    bool MoveNext();

private:
    const IxmlNodeList* FList;
    int FIndex = -1;
};

class IxmlNodeList
{
public:
    virtual ~IxmlNodeList() = default;
    virtual TxmlNode* GetNode(int Index) const = 0;  // 0 <= Index < Count
    virtual int Count() const = 0;
    TxmlNodeListEnumerator GetEnumerator() const { return TxmlNodeListEnumerator(this); }

    using iterator = TxmlIndexIterator<IxmlNodeList, &IxmlNodeList::GetNode>;
    iterator begin() const { return iterator(this, 0); }
    TxmlIterEnd end() const { return {}; }
};

class TxmlNodeList : public IxmlNodeList
{
public:
    explicit TxmlNodeList(std::vector<TxmlNode*> ANodes) : FNodes(std::move(ANodes)) {}
    TxmlNode* GetNode(int Index) const override;
    int Count() const override { return static_cast<int>(FNodes.size()); }

private:
    std::vector<TxmlNode*> FNodes;
};

// Over the children of a node; starts before the first child.
class TxmlNodeEnumerator
{
public:
    explicit TxmlNodeEnumerator(const TxmlNode* ANode) : FNode(ANode) {}
    TxmlNode* Current() const;
    bool MoveNext();

private:
    const TxmlNode* FNode;
    int FIndex = -1;
};

class TxmlNode
{
public:
    // A top node: empty name and value, Valid, no parent.
    TxmlNode();
    // Qt-style ownership: with a parent the node is appended to its children
    // and the parent owns it (not Valid); without one it is a top node.
    explicit TxmlNode(TxmlNode* AParent);
    ~TxmlNode();
    TxmlNode(const TxmlNode&) = delete;
    TxmlNode& operator=(const TxmlNode&) = delete;

    // --- properties
    const QByteArray& Name() const { return FName; }
    void SetName(const QByteArray& AName) { FName = AName; }
    QByteArray Value() const;                 // prepares the node
    void SetValue(const QByteArray& AValue);  // stored as given (raw until prepared)
    TxmlNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TxmlNodeType AType) { FNodeType = AType; }
    TxmlNode* Parent() const { return FParent; }
    // Moves the node to the end of NewParent's children; null detaches it and
    // the caller becomes its owner. A parentless node passes to NewParent.
    // Raises ExmlError when NewParent is this node or one of its descendants.
    void SetParent(TxmlNode* NewParent);
    bool Valid() const { return FValid; }
    int LineNumber() const { return FLineNumber; }
    QByteArray Path() const;
    bool Prepared() const { return FPrepared; }
    // The attribute store after preparing the node; null when there is none.
    TStrAttrHash* Attr() const;

    // --- structure
    TxmlNode* Add();                                // empty name, Valid
    TxmlNode* Add(const QByteArray& AName);         // not Valid
    TxmlNode* AddNode(const QByteArray& NodeName);  // not Valid
    TxmlNode* Add(TxmlNode* Node);                  // as Node->SetParent(this)
    TxmlNode* Add(std::unique_ptr<TxmlNode> Node);  // adopts a top node
    TxmlNode* Insert(int Index);                    // empty name, Valid
    TxmlNode* OpenNode(const QByteArray& NodeName);
    void Delete(int Index);
    void Delete(TxmlNode* Node);
    void Delete(const QByteArray& AName);
    // Detaches the node from its parent and destroys it; a top node is left
    // to its owner.
    void Remove();
    void Clear();  // destroys all children
    void Move(int iFrom, int iTo);
    // Takes the node out of its parent; the caller owns it.
    std::unique_ptr<TxmlNode> Detach();

    int Count() const { return static_cast<int>(FNodes.size()); }
    TxmlNode* GetNodes(int Index) const;  // null at or beyond Count
    TxmlNode* GetNextSibling() const;
    TxmlNode* GetPrevSibling() const;
    int Index(bool bSameName = false) const;
    bool IsName(const QByteArray& AName) const;
    TxmlNodeEnumerator GetEnumerator() const { return TxmlNodeEnumerator(this); }
    using iterator = TxmlIndexIterator<TxmlNode, &TxmlNode::GetNodes>;
    iterator begin() const { return iterator(this, 0); }
    TxmlIterEnd end() const { return {}; }
    std::shared_ptr<IxmlNodeList> List(const QByteArray& AName, bool bRecurse = false) const;
    void Sort(const QByteArray& AttrName, bool Desc);  // has no effect
    bool Check() const;

    // --- search
    TxmlNode* FindNode(const QByteArray& NodeName, TFindNodeOptions Options = {}) const;
    TxmlNode* Find(const QByteArray& NodeName) const;
    TxmlNode* FindNode(const QByteArray& NodeName, int& Index) const;
    TxmlNode* GetNode(const QByteArray& NodeName, bool bCreate = false);
    TxmlNode* GetNodeAttr(const QByteArray& NodePath, const QByteArray& AttrName, const QByteArray& AValue) const;
    TxmlNode* FindNodeByAttr(const QByteArray& NodeName, const QByteArray& AttrName, const QString& AValue) const;
    TxmlNode* FindNodeByAttr2(const QByteArray& NodeName, const QByteArray& AttrName, const QString& AValue) const;
    TxmlNode* FindNodeByAttrRecursive(const QString& NodeName, const QString& AttrName, const QString& AValue) const;
    TxmlNode* FindNode(const TxmlNode* Node, const QByteArray& AttrName) const;
    // AttrLines: lines of name=value that must all match.
    TxmlNode* FindNode(const QByteArray& NodeName, const QByteArray& AttrLines) const;

    // --- values
    QString GetValues(const QByteArray& AName) const;
    void SetValues(const QByteArray& AName, const QString& AValue);
    bool ValueExists(const QByteArray& AName) const;
    int GetValueInt(const QByteArray& AName) const;
    void SetValueInt(const QByteArray& AName, int AValue);
    bool GetValueBool(const QByteArray& AName) const;
    void SetValueBool(const QByteArray& AName, bool AValue);
    TDateTime GetValueDate(const QByteArray& AName) const;
    void SetValueDate(const QByteArray& AName, TDateTime AValue);
    uint64_t GetEnumValue(const QByteArray& AName, const QString& EnumNames, uint64_t Default) const;
    void SetEnumValue(const QByteArray& AName, const QString& EnumNames, uint64_t AValue);
    uint32_t GetOrdValue(const QByteArray& AName, const QString& EnumNames, uint32_t Default) const;
    void SetOrdValue(const QByteArray& AName, const QString& EnumNames, uint32_t AValue);
    QString AttrText() const;
    QString OutDentValue() const;
    void ReadList(QStringList& Strings) const;
    void WriteList(const QStringList& Strings, int ACount = 0);

    // --- copy and merge
    void Assign(const TxmlNode* Node);
    void CopyNode(const TxmlNode* Node, bool AddNode);
    void Merge(TxmlNode* Node, const QByteArray& AttrName = {});
    void AddFile(const QString& FileName, const QByteArray& AttrName = {});

    // --- saving and loading (xml_file.cpp)
    void SaveToStream(QIODevice* Stream, const QByteArray& Encoding, TWriteXMLOptions Options);
    void SaveToFile(const QString& FileName, const QByteArray& Encoding = {});
    void SaveToStrings(QStringList& List, int Level, TWriteXMLOptions Options);
    void LoadFromFile(const QString& FileName, const QByteArray& Encoding = {});

    // Decodes raw text and attribute values once (see the file comment).
    void Prepare() const;

private:
    friend class TxmlParser;
    friend class TxmlWriter;

    // Raw file text decoded and trimmed, as the first read does it.
    static QByteArray PreparedText(const QByteArray& Raw);
    TxmlNode* AppendChild(std::unique_ptr<TxmlNode> Child);
    std::unique_ptr<TxmlNode> TakeChild(int Index);
    int ChildIndex(const TxmlNode* Child) const;
    TStrAttrHash& EnsureAttr();
    void CopyValuesFrom(const TxmlNode* Source);
    void CopyContentFrom(const TxmlNode* Source);
    TxmlNode* CopyTarget(const TxmlNode* Source);
    static std::vector<std::unique_ptr<TxmlNode>> CopyChildren(const TxmlNode* Source);

    mutable bool FPrepared = false;
    mutable QByteArray FValue;
    QByteArray FName;
    TxmlNodeType FNodeType = xnText;
    TxmlNode* FParent = nullptr;
    bool FValid = true;
    int FLineNumber = -1;
    std::vector<std::unique_ptr<TxmlNode>> FNodes;
    std::unique_ptr<TStrAttrHash> FAttr;
};
