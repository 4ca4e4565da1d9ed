#pragma once
// The engine's XML element: a document node built from XML text by the pull
// parser in XML mode, with case-sensitive tags and attributes. The document
// readers walk Office Open XML, OpenDocument, EPUB and relationship parts
// with it, and derive their own element classes from it.
//
// Node kinds: an element has a tag; a comment (htComment), processing
// instruction (htDirective) or CDATA section (htCData) has no tag and its
// text in Content; any other node without a tag is text. An element's first
// text is its own Content, later text becomes text children.
//
// Where the members live: xml_node.cpp (construction, parsing, tree and value
// operations), xml_output.cpp (XML and JSON writers, reflection writers),
// json_import.cpp (the JSON reader), xpath.cpp (XPathSet).

#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/node_model.h"

#include "platform/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class QObject;
struct QMetaObject;
class THtmlParser;

// The failures of the XML node, its writers and the streaming XML parser.
DECLARE_EXCEPTION(EHtXML, Exception)
// Elements nested deeper than HtXMLMaxDepth. Unlike other EHtXML failures it
// passes through the constructors too: a silently cut document would look
// complete.
DECLARE_EXCEPTION(EHtXMLTooDeep, EHtXML)

// Far above the nesting of real Office and EPUB parts.
constexpr int HtXMLMaxDepth = 1024;

class THtXMLNode : public THtNode
{
    HT_NODE_CLASS(THtXMLNode)

public:
    THtXMLNode() = default;
    ~THtXMLNode() override;

    // --- construction. T is the node class to create; every body runs on
    // the finished object, so the virtual operations of T take part.
    template <class T = THtXMLNode>
    static std::unique_ptr<T> Create(const QString& XML)
    {
        auto Node = std::make_unique<T>();
        Node->InitFromXML(XML);
        return Node;
    }
    template <class T = THtXMLNode>
    static std::unique_ptr<T> CreateWithTag(const QString& XML, void* ATagObject)
    {
        auto Node = std::make_unique<T>();
        Node->TagObject = ATagObject;
        Node->InitFromXML(XML);
        return Node;
    }
    // The node points at AParent but is not among its children; the caller
    // owns it.
    template <class T = THtXMLNode>
    static std::unique_ptr<T> CreateFromName(const QString& AName, const QString& AValue, THtXMLNode* AParent)
    {
        auto Node = std::make_unique<T>();
        Node->InitFromName(AName, AValue, AParent);
        return Node;
    }
    template <class T = THtXMLNode>
    static std::unique_ptr<T> CreateFromStream(QIODevice* AStream, THtmlEncoding AEncoding, bool IsJSON)
    {
        auto Node = std::make_unique<T>();
        Node->InitFromStream(AStream, AEncoding, IsJSON);
        return Node;
    }
    template <class T = THtXMLNode>
    static std::unique_ptr<T> CreateFromFile(const QString& FileName, THtmlEncoding Encoding)
    {
        auto Node = std::make_unique<T>();
        Node->InitFromFile(FileName, Encoding);
        return Node;
    }
    template <class T = THtXMLNode>
    static std::unique_ptr<T> CreatefromJSON(const QString& JSON)
    {
        auto Node = std::make_unique<T>();
        Node->InitFromJSON(JSON);
        return Node;
    }

    // The whole stream from its position as text: byte order marks, then
    // AEncoding, then a UTF-8 test decide. Raises EHtXML "Cannot load empty
    // stream" for fewer than three bytes.
    static QString StreamtoText(QIODevice* AStream, THtmlEncoding AEncoding);

    // --- virtual operations
    // THtXMLNode for every tag; the readers' element classes map tags to
    // their own classes. Every node this class creates comes from here.
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    // A case-sensitive list.
    void CreateAttributes() override;
    // Builds the node from the parser's current start item up to its end
    // tag. Raises EHtXMLTooDeep past HtXMLMaxDepth levels.
    virtual void ParseElement(THtmlParser* P);
    // Whether blank text between child elements stays as text (else it joins
    // the own content as indentation): with xml:space="preserve", and in
    // the mixed content of readers whose element classes say so.
    virtual bool KeepsBlankText() const { return FPreserveSpace; }
    // Child->ParseElement(P) one level deeper; EHtXMLTooDeep past
    // HtXMLMaxDepth levels.
    static void ParseChildElement(THtXMLNode* Child, THtmlParser* P);
    // The body of Create(XML): processing instructions before the root are
    // kept, the first element is parsed into this node; an EHtXML raised
    // inside ends the parse with what was built.
    virtual void InitFromXML(const QString& XML);

    // Bodies of the other constructors.
    void InitFromName(const QString& AName, const QString& AValue, THtXMLNode* AParent);
    void InitFromStream(QIODevice* AStream, THtmlEncoding AEncoding, bool IsJSON);
    // Raises EFOpenError when the file cannot be opened.
    void InitFromFile(const QString& FileName, THtmlEncoding Encoding);
    // The JSON reader (json_import.cpp); raises EHtJSONParserException.
    void InitFromJSON(const QString& JSON);

    // --- properties
    // Own content followed by the content of every untagged child.
    QString Value() const;
    // An untagged node: its content. An element with empty content and
    // children: its first untagged child's content when there is one, else
    // its own.
    void SetValue(const QString& AValue);
    // Children of XML nodes are XML nodes.
    THtXMLNode* Parent() const { return static_cast<THtXMLNode*>(FParent); }
    QString LocalName() const;  // the tag after its first ":"
    QString Prefix() const;     // the tag before its first ":", or ''
    QString XML() const { return Code(); }
    // Frees children, attributes and content, then parses Value into this
    // node; EHtXML passes through.
    void SetXML(const QString& Value);
    bool HasChildNodes() const { return Count() > 0; }
    bool IsTextElement() const { return TagType != htComment && !FContent.isEmpty(); }
    bool IsArray() const { return FIsArray; }
    void SetIsArray(bool Value) { FIsArray = Value; }
    bool PreserveSpace() const { return FPreserveSpace; }
    // Null until the first instruction.
    QStringList* ProcessingInstructins() const { return FProcessingInstructions.get(); }
    using THtNode::Nodes;
    // Raises EHtXML "Node index %d out of range" at or past the child count,
    // EListError for a negative index.
    THtXMLNode* Nodes(int Index) const;
    // XPath value of Name; the setter goes through XPathSet.
    QString Node(const QString& Name) { return XPathValue(Name); }
    void SetNode(const QString& Name, const QString& Value) { XPathSet(Name, Value); }

    // --- tree operations (direct children unless said otherwise)
    // A new child per "/"-separated part, always new; answers the deepest.
    THtXMLNode* Add(const QString& AName);
    // One new child tagged exactly ATag ("/" included).
    THtXMLNode* AddElement(const QString& ATag) { return NewChild(ATag, htIdent); }
    // As Add, but parts that exist are reused.
    THtXMLNode* GetCreateNode(const QString& NodeName);
    // Takes Node out of its parent's children and appends it here. Raises
    // EHtXML when Node is this node or one of its ancestors.
    THtXMLNode* AddNode(THtXMLNode* Node);
    THtXMLNode* AddNode(std::unique_ptr<THtXMLNode> Node)
    {
        AddNode(Node.get());
        return Node.release();
    }
    // Inserts without taking Node out of another parent's list; after an
    // index error (EListError) the caller still owns Node.
    THtXMLNode* InsertNode(int Index, THtXMLNode* Node);
    void Delete(int Index);
    // Takes a child out without freeing it; null when Node is no child.
    std::unique_ptr<THtXMLNode> Extract(THtXMLNode* Node);
    THtXMLNode* NodebyName(QStringView NodeName) const
    {
        return static_cast<THtXMLNode*>(THtNode::NodebyName(NodeName));
    }
    // A child tagged NodeName, or prefix + ":" + NodeName.
    THtXMLNode* NodebyNameNS(QStringView NodeName) const;
    // An empty AttrValue also matches a child without the attribute.
    THtXMLNode* NodebyAttr(QStringView AttrName, QStringView AttrValue) const
    {
        return static_cast<THtXMLNode*>(THtNode::NodebyAttr(AttrName, AttrValue));
    }
    QString SafeNodeValue(QStringView NodeName) const;
    // A THtXMLNode with tag, content, attributes and cloned children; kinds,
    // IsArray, instructions and TagObject are not copied.
    std::unique_ptr<THtXMLNode> Clone() const;
    // Attributes, children (re-created from their XML text through their own
    // class) and tag of Source.
    void Assign(const THtXMLNode* Source);
    void SortbyAttr(const QString& AttrName, bool Asc);
    // Drops the prefix of every descendant's tag (not this node's).
    void RemoveNamespaces();
    void LowerAttributes();
    void CopyAttributesFrom(const THtXMLNode* XN);
    void SetorRemoveAttribute(const QString& AttrName, const QString& AttrValue);
    void AddProcessingInstruction(const QString& PI);
    // AttrName of the first instruction that starts with PIName and a blank.
    QString GetPIAttribute(const QString& PIName, const QString& AttrName) const;
    // Sets a value along a path, creating missing tag steps (xpath.cpp,
    // beside the evaluator it shares).
    void XPathSet(const QString& APath, const QString& AValue);

    // --- output (xml_output.cpp)
    // Instructions, then the node without line breaks.
    QString Code() const;
    // Instructions, then the node indented by two blanks per level.
    QString FormattedCode() const;
    // The UTF-8 declaration and LF (AddHeader), then the node compact.
    QByteArray UTF8Code(bool AddHeader) const;
    // The UTF-8 declaration (AddHeader), then the node indented.
    QByteArray UTF8FormattedCode(bool AddHeader) const;
    // Own content unescaped, then the children compact; '' without a tag.
    QString InnerCode() const;
    // These replace an existing file; EFCreateError or EWriteError.
    void SaveToFileANSI(const QString& FileName) const;
    void SaveToFileUTF8(const QString& FileName) const;
    void SaveToFileUTF8Format(const QString& FileName) const;
    QString JSON() const;

    // Reflection writers: the properties of a QObject (its class and bases
    // up to QObject) or of a Q_GADGET value. Raise EHtXML "Unknown array
    // type" for a list whose item type is unknown.
    THtXMLNode* AddObject(const QObject* O, const QString& TagName, bool AsChild, bool ClassProp, bool UpperCaseName);
    THtXMLNode* AddRecord(const void* R, const QMetaObject& RecType, const QString& TagName, bool AsChild,
                          bool ClassProp);
    template <class TGadget>
    THtXMLNode* AddRecord(const TGadget& R, const QString& TagName, bool AsChild, bool ClassProp)
    {
        return AddRecord(&R, TGadget::staticMetaObject, TagName, AsChild, ClassProp);
    }

private:
    // Parses XML into this node; CatchErrors is the constructor's rule.
    void ParseText(const QString& XML, bool CatchErrors);
    // A new child of the class GetElementClass(ATag), appended.
    THtXMLNode* NewChild(const QString& ATag, THTMLTokenType AKind);
    // The JSON reader (json_import.cpp) moves content between nodes.
    friend class THtJSONNodeReader;

    bool FIsArray = false;
    bool FPreserveSpace = false;
    std::unique_ptr<QStringList> FProcessingInstructions;
};
