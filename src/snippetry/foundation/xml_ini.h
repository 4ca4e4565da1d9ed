#pragma once
// An ini-file-like store over an XML tree: a key is an element reached by a
// "\"-separated path of element names, its values are the element's
// attributes. Lists are kept as child elements holding "Item" elements.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"
#include "snippetry/foundation/xml_views.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TxmlNode;

// Use of a value before a key other than the top node is open.
DECLARE_EXCEPTION(IniException, Exception)

class IXMLIni;
using IXMLIniPtr = std::shared_ptr<IXMLIni>;

class IXMLIni
{
public:
    static constexpr const char* IID = "{85007060-3DAE-11D5-8645-444553540000}";

    virtual ~IXMLIni() = default;

    // Flushes the current file or stream, then switches to the tree of the
    // named file (when the name differs) with its top node as key.
    virtual void SetFileName(const QString& Value) = 0;
    virtual QString GetFileName() = 0;
    virtual bool GetReadOnly() = 0;
    virtual void SetKeyNode(const IXMLNodePtr& Value) = 0;  // null closes the key
    virtual IXMLNodePtr GetKeyNode() = 0;                   // null when no key is open
    virtual IXMLNodePtr GetCurrent() = 0;
    virtual IXMLNodePtr GetRoot() = 0;
    virtual void SetRoot(const IXMLNodePtr& Value) = 0;  // ownership unchanged
    virtual void SetReadOnly(bool Value) = 0;
    // The open key as an opaque handle for SetBookmark; 0 when none is open.
    virtual quint32 GetBookmark() = 0;
    virtual void SetBookmark(quint32 Value) = 0;
    virtual void SectionClear() = 0;
    virtual void SectionDelete() = 0;
    virtual int SectionCount() = 0;
    // Saves to the stream or file; false when read-only, without target or
    // when writing fails. Never raises.
    virtual bool Flush() = 0;
    virtual void Reload() = 0;
    virtual bool Check() = 0;
    virtual void AddItem() = 0;  // raises "not implemented"
    virtual void MergeFileName() = 0;
    virtual bool FindKey(const QString& Key) = 0;
    virtual bool OpenKey(const QString& Key, bool CanCreate, int Index = -1) = 0;
    // Opens the first element of the path's last name whose attributes match
    // every name=value line of Attr.
    virtual bool OpenKey(const QString& Key, const QString& Attr, bool CanCreate) = 0;
    // Keeps a string literal Attr from binding to the Boolean overload.
    bool OpenKey(const QString& Key, const char* Attr, bool CanCreate)
    {
        return OpenKey(Key, QString::fromUtf8(Attr), CanCreate);
    }
    virtual IXMLNodePtr MoveKey(const QString& FromKey, const QString& ToKey) = 0;
    virtual void WriteString(const QString& Name, const QString& Value) = 0;
    virtual QString ReadString(const QString& Name, const QString& Default) = 0;
    virtual void WriteInteger(const QString& Name, int Value) = 0;
    virtual int ReadInteger(const QString& Name, int Default) = 0;
    virtual void WriteBool(const QString& Name, bool Value) = 0;
    virtual bool ReadBool(const QString& Name, bool Default) = 0;
    virtual void ReadRect(const QString& Name, const TRect& Default, TRect& Value) = 0;
    virtual void WriteRect(const QString& Name, const TRect& Value) = 0;
    virtual void ReadPoint(const QString& Name, const TPoint& Default, TPoint& Value) = 0;
    virtual void WritePoint(const QString& Name, const TPoint& Value) = 0;
    virtual void WriteList(const QString& Name, const QString& Text, int Count) = 0;
    virtual QString ReadList(const QString& Name) = 0;
    virtual quint32 ReadOrdValue(const QString& Name, const QString& EnumNames, quint32 Default) = 0;
    virtual void WriteOrdValues(const QString& Name, const QString& EnumNames, quint32 Value) = 0;
    virtual void Sort() = 0;  // no effect
};

class TXMLIni : public IXMLIni
{
public:
    // Owns the tree read from the file (empty "Root" when it is missing); the
    // key is the top node.
    explicit TXMLIni(const QString& FileName);
    // Owns the tree read from the stream's current position; Flush writes to
    // that stream.
    explicit TXMLIni(QIODevice* Stream);
    // Works on Node without owning it; no key is open.
    explicit TXMLIni(TxmlNode* Node);
    // Shares the tree, open key and file name of another store, which keeps
    // owning the tree.
    explicit TXMLIni(IXMLIni* XMLIni);
    ~TXMLIni() override;  // never flushes

    TXMLIni(const TXMLIni&) = delete;
    TXMLIni& operator=(const TXMLIni&) = delete;

    using IXMLIni::OpenKey;

    void SetFileName(const QString& Value) override;
    QString GetFileName() override;
    bool GetReadOnly() override;
    void SetKeyNode(const IXMLNodePtr& Value) override;
    IXMLNodePtr GetKeyNode() override;
    IXMLNodePtr GetCurrent() override;
    IXMLNodePtr GetRoot() override;
    void SetRoot(const IXMLNodePtr& Value) override;
    void SetReadOnly(bool Value) override;
    quint32 GetBookmark() override;
    void SetBookmark(quint32 Value) override;
    void SectionClear() override;
    void SectionDelete() override;
    int SectionCount() override;
    bool Flush() override;
    void Reload() override;
    bool Check() override;
    void AddItem() override;
    void MergeFileName() override;
    bool FindKey(const QString& Key) override;
    bool OpenKey(const QString& Key, bool CanCreate, int Index = -1) override;
    bool OpenKey(const QString& Key, const QString& Attr, bool CanCreate) override;
    IXMLNodePtr MoveKey(const QString& FromKey, const QString& ToKey) override;
    void WriteString(const QString& Name, const QString& Value) override;
    QString ReadString(const QString& Name, const QString& Default) override;
    void WriteInteger(const QString& Name, int Value) override;
    int ReadInteger(const QString& Name, int Default) override;
    void WriteBool(const QString& Name, bool Value) override;
    bool ReadBool(const QString& Name, bool Default) override;
    void ReadRect(const QString& Name, const TRect& Default, TRect& Value) override;
    void WriteRect(const QString& Name, const TRect& Value) override;
    void ReadPoint(const QString& Name, const TPoint& Default, TPoint& Value) override;
    void WritePoint(const QString& Name, const TPoint& Value) override;
    void WriteList(const QString& Name, const QString& Text, int Count) override;
    QString ReadList(const QString& Name) override;
    quint32 ReadOrdValue(const QString& Name, const QString& EnumNames, quint32 Default) override;
    void WriteOrdValues(const QString& Name, const QString& EnumNames, quint32 Value) override;
    void Sort() override;

private:
    // Replaces the tree by one read from FFileName, owned, with its top node as key.
    void LoadOwnedTree();
    void ReleaseTree();
    // The open key; raises IniException when none is open.
    TxmlNode* OpenedKey() const;
    // The open key when it is not the top node; raises IniException otherwise.
    TxmlNode* ValueKey() const;
    // The node a path starts from: the open key for a leading "\" (the top
    // node when none is open), else the top node.
    TxmlNode* PathStart(const QString& Key) const;

    QString FFileName;
    TxmlNode* FNode = nullptr;  // the open key
    bool FReadOnly = false;
    QIODevice* FStream = nullptr;          // not owned
    std::unique_ptr<TxmlNode> FOwnedRoot;  // set when the store owns the tree
    TxmlNode* FRoot = nullptr;
    std::vector<TxmlNode*> FBookmarks;  // handle n is FBookmarks[n - 1]
};
