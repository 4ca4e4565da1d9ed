#include "snippetry/foundation/xml_views.h"

#include "platform/core/code_page.h"
#include "platform/core/errors.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_tree.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QByteArray Ansi(const QString& S)
{
    return UnicodeToAnsi(S);
}

QString Wide(const QByteArray& S)
{
    return AnsiToUnicode(S);
}

[[noreturn]] void ListIndexError(int Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

}  // namespace

QStringList TextToLines(const QString& Text)
{
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList Lines = Text.split(LineBreak);
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();  // after a final break, or the empty text
    return Lines;
}

IXMLNodePtr WrapXmlNode(TxmlNode* Node)
{
    if (!Node)
        return nullptr;
    return std::make_shared<TXMLNodeWrap>(Node);
}

std::shared_ptr<IXMLNodeAccess> QueryXMLNodeAccess(const IXMLNodePtr& Node)
{
    return std::dynamic_pointer_cast<IXMLNodeAccess>(Node);
}

TxmlNode* XmlNodeOf(const IXMLNodePtr& Node)
{
    const auto Access = QueryXMLNodeAccess(Node);
    return Access ? Access->Get_TXMLNode() : nullptr;
}

// ---------------------------------------------------------------- TXMLNodeWrap

TXMLNodeWrap::TXMLNodeWrap(TxmlNode* Node) : FNode(Node)
{}

TXMLNodeWrap::~TXMLNodeWrap() = default;

void TXMLNodeWrap::Set_TXMLNode(const IXMLNodePtr& Value)
{
    FNode = XmlNodeOf(Value);
    // The attribute view is kept for the view's life but must show the new node.
    if (FAttr)
        FAttr->SetNode(FNode);
}

QString TXMLNodeWrap::GetPath()
{
    return Wide(FNode->Path());
}

IXMLNodePtr TXMLNodeWrap::GetNode(int Index)
{
    return WrapXmlNode(FNode->GetNodes(Index));
}

QString TXMLNodeWrap::GetName()
{
    return Wide(FNode->Name());
}

void TXMLNodeWrap::SetName(const QString& Value)
{
    FNode->SetName(Ansi(Value));
}

QString TXMLNodeWrap::GetValues(const QString& Name)
{
    return GetAttr()->GetValue(Name);
}

void TXMLNodeWrap::SetValues(const QString& Name, const QString& Value)
{
    GetAttr()->SetValue(Name, Value);
}

bool TXMLNodeWrap::GetValueBool(const QString& Name)
{
    return StrToBoolean(GetValues(Name));
}

void TXMLNodeWrap::SetValueBool(const QString& Name, bool Value)
{
    SetValues(Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TXMLNodeWrap::GetValueInt(const QString& Name)
{
    return FNode->GetValueInt(Ansi(Name));
}

void TXMLNodeWrap::SetValueInt(const QString& Name, int Value)
{
    FNode->SetValueInt(Ansi(Name), Value);
}

QString TXMLNodeWrap::GetValue()
{
    return Wide(FNode->Value());
}

void TXMLNodeWrap::SetValue(const QString& Value)
{
    FNode->SetValue(Ansi(Value));
}

IAttributeListPtr TXMLNodeWrap::GetAttr()
{
    if (!FAttr)
        FAttr = std::make_shared<TAttributeList>(FNode);
    return FAttr;
}

IXMLNodePtr TXMLNodeWrap::GetParent()
{
    return WrapXmlNode(FNode->Parent());
}

void TXMLNodeWrap::SetParent(const IXMLNodePtr& Value)
{
    TxmlNode* const NewParent = XmlNodeOf(Value);
    if (!NewParent) {
        // Nobody else would own a node taken out of its tree: this view does.
        if (FNode->Parent())
            FDetached = FNode->Detach();
        return;
    }
    if (!FNode->Parent() && FDetached.get() != FNode)
        throw ExmlError(QStringLiteral("A top node stays with its owner"));
    FNode->SetParent(NewParent);  // raises before moving a node under itself
    if (FDetached.get() == FNode)
        (void)FDetached.release();  // now owned by NewParent
}

TDateTime TXMLNodeWrap::GetValueDate(const QString& Name)
{
    return FNode->GetValueDate(Ansi(Name));
}

void TXMLNodeWrap::SetValueDate(const QString& Name, TDateTime Value)
{
    FNode->SetValueDate(Ansi(Name), Value);
}

bool TXMLNodeWrap::ValueExists(const QString& Attr)
{
    return FNode->ValueExists(Ansi(Attr));
}

int TXMLNodeWrap::Count()
{
    return FNode->Count();
}

void TXMLNodeWrap::Clear()
{
    FNode->Clear();
}

IXMLNodePtr TXMLNodeWrap::Insert(int Index)
{
    return WrapXmlNode(FNode->Insert(Index));
}

void TXMLNodeWrap::Delete(int Index)
{
    FNode->Delete(Index);
}

void TXMLNodeWrap::Delete(const QString& Name)
{
    FNode->Delete(Ansi(Name));
}

void TXMLNodeWrap::Remove()
{
    if (FDetached.get() == FNode)
        FDetached.reset();
    else
        FNode->Remove();
    FNode = nullptr;
    if (FAttr)
        FAttr->SetNode(nullptr);
}

void TXMLNodeWrap::Swap(const IXMLNodePtr& Node)
{
    TxmlNode* const Other = XmlNodeOf(Node);
    TxmlNode* const Parent = FNode->Parent();
    const int I = FNode->Index();
    if (!Parent)
        ListIndexError(I);
    const int J = Other && Other->Parent() == Parent ? Other->Index() : -1;
    if (J < 0)
        ListIndexError(J);
    if (I == J)
        return;
    const int Low = std::min(I, J);
    const int High = std::max(I, J);
    Parent->Move(High, Low);
    Parent->Move(Low + 1, High);
}

IXMLNodePtr TXMLNodeWrap::FindNode(const QString& NodeName, bool bCreate)
{
    return WrapXmlNode(FNode->GetNode(Ansi(NodeName), bCreate));
}

IXMLNodePtr TXMLNodeWrap::FindNodeByAttr(const QString& NodeName, const QString& Attr, const QString& Value,
                                         bool bCreate)
{
    if (TxmlNode* Found = FNode->GetNodeAttr(Ansi(NodeName), Ansi(Attr), Ansi(Value)))
        return WrapXmlNode(Found);
    if (!bCreate)
        return nullptr;
    if (NodeName.contains(QLatin1Char('\\')))
        throw Exception(QStringLiteral("not implemented"));
    TxmlNode* const Created = FNode->Add(Ansi(NodeName));
    Created->SetValues(Ansi(Attr), Value);
    return WrapXmlNode(Created);
}

IXMLNodePtr TXMLNodeWrap::FindNodeByAttrRecursive(const QString& NodeName, const QString& Attr, const QString& Value)
{
    return WrapXmlNode(FNode->FindNodeByAttrRecursive(NodeName, Attr, Value));
}

quint64 TXMLNodeWrap::GetEnumValue(const QString& Name, const QString& EnumNames, quint64 Default)
{
    return FNode->GetEnumValue(Ansi(Name), EnumNames, Default);
}

void TXMLNodeWrap::SetEnumValue(const QString& Name, const QString& EnumNames, quint64 Value)
{
    FNode->SetEnumValue(Ansi(Name), EnumNames, Value);
}

quint32 TXMLNodeWrap::GetOrdValue(const QString& Name, const QString& EnumNames, quint32 Default)
{
    return FNode->GetOrdValue(Ansi(Name), EnumNames, Default);
}

void TXMLNodeWrap::SetOrdValue(const QString& Name, const QString& EnumNames, quint32 Value)
{
    FNode->SetOrdValue(Ansi(Name), EnumNames, Value);
}

IXMLNodePtr TXMLNodeWrap::Add()
{
    return WrapXmlNode(FNode->Add());
}

IXMLNodePtr TXMLNodeWrap::Add(const QString& Name)
{
    return WrapXmlNode(FNode->Add(Ansi(Name)));
}

void TXMLNodeWrap::CopyNode(const IXMLNodePtr& Node, bool AddNode)
{
    if (TxmlNode* const Source = XmlNodeOf(Node))
        FNode->CopyNode(Source, AddNode);
}

void TXMLNodeWrap::AddFile(const QString& FileName, const QString& AttrName)
{
    FNode->AddFile(FileName, Ansi(AttrName));
}

void TXMLNodeWrap::SaveToFile(const QString& FileName)
{
    FNode->SaveToFile(FileName);
}

void TXMLNodeWrap::LoadFromFile(const QString& FileName)
{
    FNode->LoadFromFile(FileName);
}

bool TXMLNodeWrap::IsName(const QString& Name)
{
    return FNode->IsName(Ansi(Name));
}

INodeListPtr TXMLNodeWrap::List(const QString& Name)
{
    return std::make_shared<TNodeListWrap>(FNode, Ansi(Name));
}

void TXMLNodeWrap::Assign(const IXMLNodePtr& Node)
{
    if (TxmlNode* const Source = XmlNodeOf(Node))
        FNode->Assign(Source);
}

void TXMLNodeWrap::Sort(const QString&, bool)
{}

// -------------------------------------------------------------- TAttributeList

void TAttributeList::SetText(const QString& Value)
{
    for (const QString& Line : TextToLines(Value)) {
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        if (Eq > 0)
            FNode->SetValues(Ansi(Line.left(Eq)), Line.mid(Eq + 1));
    }
}

QString TAttributeList::GetText()
{
    return FNode->AttrText();
}

QString TAttributeList::GetValue(const QString& Name)
{
    return FNode->GetValues(Ansi(Name));
}

void TAttributeList::SetValue(const QString& Name, const QString& Value)
{
    FNode->SetValues(Ansi(Name), Value);
}

QString TAttributeList::GetItem(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    const TAttrRec* const Item = FNode->Attr()->GetItem(Index);
    return Wide(Item->Name) + QLatin1Char('=') + Item->Value;
}

QString TAttributeList::GetName(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return Wide(FNode->Attr()->GetItem(Index)->Name);
}

int TAttributeList::Count()
{
    const TStrAttrHash* const Attr = FNode->Attr();
    return Attr ? Attr->Count() : 0;
}

bool TAttributeList::IsEmpty()
{
    return Count() == 0;
}

void TAttributeList::Clear()
{
    if (TStrAttrHash* const Attr = FNode->Attr())
        Attr->Clear();
}

// --------------------------------------------------------------- TNodeListWrap

TNodeListWrap::TNodeListWrap(TxmlNode* Root, const QByteArray& Name) : FRoot(Root), FName(Name)
{}

TNodeListWrap::~TNodeListWrap() = default;

const IxmlNodeList& TNodeListWrap::Snapshot()
{
    if (!FList)
        FList = FRoot->List(FName, false);
    return *FList;
}

IXMLNodeEnumeratorPtr TNodeListWrap::GetEnumerator()
{
    return std::make_shared<TEnumerator>(FRoot, FName);
}

IXMLNodePtr TNodeListWrap::GetNode(int Index)
{
    const IxmlNodeList& List = Snapshot();
    if (Index < 0 || Index >= List.Count())
        ListIndexError(Index);
    return WrapXmlNode(List.GetNode(Index));
}

int TNodeListWrap::Count()
{
    return Snapshot().Count();
}

bool TNodeListWrap::IsEmpty()
{
    return FRoot->Find(FName) == nullptr;
}

bool TNodeListWrap::TEnumerator::MoveNext()
{
    return FRoot->FindNode(FName, FCurrentIndex) != nullptr;
}

IXMLNodePtr TNodeListWrap::TEnumerator::Current()
{
    return FCurrentIndex < 0 ? nullptr : WrapXmlNode(FRoot->GetNodes(FCurrentIndex));
}

QVariant TNodeListWrap::TEnumerator::UntypedCurrent()
{
    throw Exception(QStringLiteral("Wrong method call"));
}
