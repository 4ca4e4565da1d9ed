// Group 3, its document-node part: the node classes, their enumerators and
// ObjecttoXML.

#include "library_support.h"
#include "node_objects.h"

#include "pressbench/script/binding/enumerators.h"
#include "pressbench/script/engine/script_errors.h"

#include "pressbench/dom/xml_output.h"
#include "pressbench/script/net/inet_client.h"

#include "platform/core/format_text.h"

namespace {

void DescribeNode()
{
    using N = THtNodeObject;
    Describe<N>()
        .Constructor<>(QStringLiteral("Create"))
        .Property(QStringLiteral("Tag"), &N::Tag, &N::SetTag)
        .Property(QStringLiteral("Content"), &N::Content, &N::SetContent)
        .Property(QStringLiteral("Text"), &N::Text)
        .Property(QStringLiteral("Count"), &N::Count)
        .Property(QStringLiteral("Parent"), &N::Parent)
        .Property(QStringLiteral("Root"), &N::Root)
        .Property(QStringLiteral("NextSibling"), &N::NextSibling)
        .Method(QStringLiteral("GetNode"), &N::GetNode, Names({"Index"}))
        .Method(QStringLiteral("GetAttribute"), &N::GetAttribute, Names({"Name"}))
        .Method(QStringLiteral("SetAttribute"), &N::SetAttribute, Names({"Name", "Value"}))
        .Method(QStringLiteral("HasAttribute"), &N::HasAttribute, Names({"Name"}))
        .Method(QStringLiteral("NodebyName"), &N::NodebyName, Names({"Name"}))
        .Method(QStringLiteral("FindNode"), &N::FindNode, Names({"Name"}))
        .Method(QStringLiteral("FindNodebyAttr"), &N::FindNodebyAttr, Names({"Tag", "AttrName", "Value"}))
        .Method(QStringLiteral("AddNode"), &N::AddNode, Names({"Node"}))
        .Method(QStringLiteral("DeleteChild"), &N::DeleteChild, Names({"Node"}))
        .Indexed(QStringLiteral("Nodes"), QStringLiteral("GetNode"), QString(), true);
}

void DescribeHtmlNode()
{
    using H = THtmlNodeObject;
    Describe<H>()
        .Constructor<>(QStringLiteral("Create"))
        .Property(QStringLiteral("InnerHTML"), &H::InnerHTML, &H::SetInnerHTML)
        .Property(QStringLiteral("OuterHTML"), &H::OuterHTML)
        .Property(QStringLiteral("InnerText"), &H::InnerText, &H::SetInnerText)
        .Property(QStringLiteral("Id"), &H::Id, &H::SetId)
        .Property(QStringLiteral("ClassName"), &H::ClassName, &H::SetClassName)
        .Method(QStringLiteral("Parse"), &H::Parse, Names({"HTML"}))
        .Method(QStringLiteral("AddHTML"), &H::AddHTML, Names({"HTML"}))
        .Method(QStringLiteral("AddClass"), &H::AddClass, Names({"CSSClass"}))
        .Method(QStringLiteral("RemoveClass"), &H::RemoveClass, Names({"CSSClass"}))
        .Method(QStringLiteral("ToggleClass"), &H::ToggleClass, Names({"CSSClass"}))
        .Method(QStringLiteral("HasClass"), &H::HasClass, Names({"CSSClass"}));
}

void DescribeXMLNode()
{
    using X = THtXMLNodeObject;
    Describe<X>()
        .Constructor<QString>(QStringLiteral("Create"), Names({"XML"}))
        .Property(QStringLiteral("XML"), &X::XML)
        .Method(QStringLiteral("AddObject"), &X::AddObject, Names({"Obj", "Tag", "UpperCaseName", "ClassProp"}));
}

void DescribeNodeList()
{
    using L = THtNodeListObject;
    Describe<L>()
        .Constructor<>(QStringLiteral("Create"))
        .Property(QStringLiteral("Count"), &L::Count)
        .Property(QStringLiteral("Text"), &L::Text)
        .Property(QStringLiteral("HTML"), &L::HTML)
        .Method(QStringLiteral("GetItem"), &L::GetItem, Names({"Index"}))
        .Method(QStringLiteral("Add"), &L::Add, Names({"Node"}))
        .Method(QStringLiteral("First"), &L::First)
        .Method(QStringLiteral("GetAttr"), &L::GetAttr, Names({"Name"}))
        .Method(QStringLiteral("SetAttr"), &L::SetAttr, Names({"Name", "Value"}))
        .Method(QStringLiteral("AddClass"), &L::AddClass, Names({"ClassName"}))
        .Method(QStringLiteral("RemoveClass"), &L::RemoveClass, Names({"ClassName"}))
        .Method(QStringLiteral("Remove"), &L::Remove)
        .Indexed(QStringLiteral("Items"), QStringLiteral("GetItem"), QString(), true);
}

// The result is always a new object for the calling engine to own: over a
// fresh node, or over the given one (which its own holder keeps).
QObject* ObjectToXML(QObject* O, bool ClassProp, QObject* Node, bool UpperCaseName)
{
    auto* Given = qobject_cast<THtXMLNodeObject*>(Node);
    if (Node && !Given)
        throw EHtScriptException(FormatText(u"Cannot cast %s to %s when calling %s",
                                            {QString::fromLatin1(Node->metaObject()->className()),
                                             QStringLiteral("THtXMLNode"), QStringLiteral("ObjecttoXML")}));
    auto Result = Given ? std::make_unique<THtXMLNodeObject>(&Given->Xml(), false, false)
                        : std::make_unique<THtXMLNodeObject>(new THtXMLNode, true, false);
    ObjectToXMLNode(O, ClassProp, &Result->Xml(), UpperCaseName);
    return Result.release();
}

}  // namespace

void RegisterNodeClasses(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("ObjecttoXML(O: TObject; ClassProp: boolean = false; Node: THtXMLNode = nil; "
                          "UpperCaseName: boolean = true): THtXMLNode"),
           Native(&ObjectToXML), capNative, true);
    DescribeNode();
    DescribeNodeList();
    DescribeXMLNode();
    DescribeHtmlNode();
    R.Class(&THtNodeObject::staticMetaObject, QStringLiteral("Create()"), capNative, QStringLiteral("THtNode"))
        ->EnumeratorClass = NodesEnumerator();
    R.Class(&THtNodeListObject::staticMetaObject, QStringLiteral("Create()"), capNative, QStringLiteral("THtNodeList"))
        ->EnumeratorClass = NodeListEnumerator();
    RegisterInetClientClass(R);
    R.Class(&THtXMLNodeObject::staticMetaObject, QStringLiteral("Create(XML: hstring)"), capNative,
            QStringLiteral("THtXMLNode"));
    R.Class(&THtmlNodeObject::staticMetaObject, QStringLiteral("Create()"), capNative, QStringLiteral("THtmlNode"));
}
