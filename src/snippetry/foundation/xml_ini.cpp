#include "snippetry/foundation/xml_ini.h"

#include "platform/core/code_page.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

const QString OpenKeyMessage = QStringLiteral("Open key before writing");

QByteArray Ansi(const QString& S)
{
    return UnicodeToAnsi(S);
}

QStringList KeySegments(const QString& Key)
{
    return Key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Where a walk along key segments ended: the last element reached, and
// whether every segment was found or created.
struct TKeyWalk
{
    TxmlNode* Node;
    bool Complete;
};

// Follows Segments from Start, each the first child of its name; the last one
// is the first child of its name after LastIndex. Missing elements are
// created (Valid) when CanCreate is set.
TKeyWalk WalkKey(TxmlNode* Start, const QStringList& Segments, bool CanCreate, int LastIndex = -1)
{
    TxmlNode* Node = Start;
    if (!Node)
        return {nullptr, false};
    for (qsizetype i = 0; i < Segments.size(); ++i) {
        const QByteArray Name = Ansi(Segments[i]);
        int Index = LastIndex;
        TxmlNode* Child = i + 1 == Segments.size() ? Node->FindNode(Name, Index) : Node->Find(Name);
        if (!Child) {
            if (!CanCreate)
                return {Node, false};
            Child = Node->Add();
            Child->SetName(Name);
        }
        Node = Child;
    }
    return {Node, true};
}

// Integer text as the store reads it: decimal, or hexadecimal after "$" or
// "0x" (up to 32 bits, wrapping into the signed range), an optional sign first.
bool TryReadInteger(const QString& Text, int& Value)
{
    QStringView S = QStringView(Text).trimmed();
    bool Negative = false;
    if (S.startsWith(QLatin1Char('-')) || S.startsWith(QLatin1Char('+'))) {
        Negative = S.front() == QLatin1Char('-');
        S = S.mid(1);
    }
    int Base = 10;
    if (S.startsWith(QLatin1Char('$'))) {
        Base = 16;
        S = S.mid(1);
    } else if (S.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        Base = 16;
        S = S.mid(2);
    }
    if (S.isEmpty() || S.size() > 10)
        return false;
    for (const QChar Ch : S)
        if (!(Ch.isDigit() && Ch.unicode() < 128) && !(Base == 16 && QStringLiteral("abcdefABCDEF").contains(Ch)))
            return false;
    const qint64 Magnitude = S.toLongLong(nullptr, Base);
    const qint64 Signed = Negative ? -Magnitude : Magnitude;
    if (Base == 16 && Magnitude <= 0xFFFFFFFFLL)
        Value = static_cast<int>(static_cast<quint32>(Signed));
    else if (Signed >= INT_MIN && Signed <= INT_MAX)
        Value = static_cast<int>(Signed);
    else
        return false;
    return true;
}

int ReadIntegerDef(const QString& Text, int Default)
{
    int Value = Default;
    return TryReadInteger(Text, Value) ? Value : Default;
}

bool IsInTree(const TxmlNode* Root, const TxmlNode* Node)
{
    if (!Root || !Node)
        return false;
    std::vector<const TxmlNode*> Pending{Root};
    while (!Pending.empty()) {
        const TxmlNode* Current = Pending.back();
        Pending.pop_back();
        if (Current == Node)
            return true;
        for (const TxmlNode* Child : *Current)
            Pending.push_back(Child);
    }
    return false;
}

const TSysCharSet& ControlAndSpace()
{
    static const TSysCharSet Set = [] {
        TSysCharSet Result;
        for (unsigned char Ch = 0; Ch <= 32; ++Ch)
            Result.Include(Ch);
        return Result;
    }();
    return Set;
}

}  // namespace

// ------------------------------------------------------------------ lifecycle

TXMLIni::TXMLIni(const QString& FileName) : FFileName(FileName)
{
    LoadOwnedTree();
}

TXMLIni::TXMLIni(QIODevice* Stream) : FStream(Stream), FOwnedRoot(LoadXmlStream(Stream)), FRoot(FOwnedRoot.get())
{
    FNode = FRoot;
}

TXMLIni::TXMLIni(TxmlNode* Node) : FRoot(Node)
{}

TXMLIni::TXMLIni(IXMLIni* XMLIni)
    : FFileName(XMLIni->GetFileName()), FNode(XmlNodeOf(XMLIni->GetCurrent())), FRoot(XmlNodeOf(XMLIni->GetRoot()))
{}

TXMLIni::~TXMLIni() = default;

void TXMLIni::LoadOwnedTree()
{
    // Read first: an unreadable file leaves the store as it was.
    std::unique_ptr<TxmlNode> Tree = LoadXmlFile(FFileName);
    ReleaseTree();
    FOwnedRoot = std::move(Tree);
    FRoot = FOwnedRoot.get();
    FNode = FRoot;
}

void TXMLIni::ReleaseTree()
{
    FNode = nullptr;
    FRoot = nullptr;
    FOwnedRoot.reset();
    FBookmarks.clear();
}

TxmlNode* TXMLIni::OpenedKey() const
{
    if (!FNode)
        throw IniException(OpenKeyMessage);
    return FNode;
}

TxmlNode* TXMLIni::ValueKey() const
{
    if (!FNode || FNode == FRoot)
        throw IniException(OpenKeyMessage);
    return FNode;
}

TxmlNode* TXMLIni::PathStart(const QString& Key) const
{
    if (Key.startsWith(QLatin1Char('\\')) && FNode)
        return FNode;
    return FRoot;
}

// ------------------------------------------------------------ file and tree

void TXMLIni::SetFileName(const QString& Value)
{
    if (!FFileName.isEmpty() || FStream)
        Flush();
    if (Value == FFileName)
        return;
    std::unique_ptr<TxmlNode> Tree = LoadXmlFile(Value);
    ReleaseTree();
    FStream = nullptr;
    FFileName = Value;
    FOwnedRoot = std::move(Tree);
    FRoot = FOwnedRoot.get();
    FNode = FRoot;
}

QString TXMLIni::GetFileName()
{
    return FFileName;
}

bool TXMLIni::GetReadOnly()
{
    return FReadOnly;
}

void TXMLIni::SetReadOnly(bool Value)
{
    FReadOnly = Value;
}

void TXMLIni::SetKeyNode(const IXMLNodePtr& Value)
{
    FNode = XmlNodeOf(Value);
}

IXMLNodePtr TXMLIni::GetKeyNode()
{
    return WrapXmlNode(FNode);
}

IXMLNodePtr TXMLIni::GetCurrent()
{
    return GetKeyNode();
}

IXMLNodePtr TXMLIni::GetRoot()
{
    return WrapXmlNode(FRoot);
}

void TXMLIni::SetRoot(const IXMLNodePtr& Value)
{
    // A tree the store owns stays owned (and alive) until the store dies.
    FRoot = XmlNodeOf(Value);
}

quint32 TXMLIni::GetBookmark()
{
    if (!FNode)
        return 0;
    auto Found = std::find(FBookmarks.begin(), FBookmarks.end(), FNode);
    if (Found == FBookmarks.end())
        Found = FBookmarks.insert(FBookmarks.end(), FNode);
    return static_cast<quint32>(Found - FBookmarks.begin()) + 1;
}

void TXMLIni::SetBookmark(quint32 Value)
{
    TxmlNode* const Node = Value >= 1 && Value <= FBookmarks.size() ? FBookmarks[Value - 1] : nullptr;
    // A key deleted since it was bookmarked is no longer in the tree.
    FNode = IsInTree(FRoot, Node) ? Node : nullptr;
}

void TXMLIni::SectionClear()
{
    TxmlNode* const Key = ValueKey();
    if (TStrAttrHash* const Attr = Key->Attr())
        Attr->Clear();
    Key->Clear();
}

void TXMLIni::SectionDelete()
{
    ValueKey()->Remove();
    FNode = nullptr;
}

int TXMLIni::SectionCount()
{
    const TStrAttrHash* const Attr = FNode ? FNode->Attr() : nullptr;
    return Attr ? Attr->Count() : 0;
}

bool TXMLIni::Flush()
{
    if (FReadOnly || !FRoot)
        return false;
    try {
        if (FStream) {
            FRoot->SaveToStream(FStream, QByteArray(), StdXMLFileOptions);
            return true;
        }
        if (!FFileName.isEmpty()) {
            QDir().mkpath(QFileInfo(FFileName).absolutePath());
            FRoot->SaveToFile(FFileName);
            return true;
        }
    } catch (...) {
        // A failed save is reported through the result only.
    }
    return false;
}

void TXMLIni::Reload()
{
    LoadOwnedTree();
    FStream = nullptr;
}

bool TXMLIni::Check()
{
    return !FRoot || FRoot->Check();
}

void TXMLIni::AddItem()
{
    throw Exception(QStringLiteral("not implemented"));
}

void TXMLIni::MergeFileName()
{
    (void)LoadXmlFile(FFileName);
}

void TXMLIni::Sort()
{}

// ----------------------------------------------------------------------- keys

bool TXMLIni::FindKey(const QString& Key)
{
    if (Key.isEmpty())
        return true;
    const TKeyWalk Walk = WalkKey(PathStart(Key), KeySegments(Key), false);
    FNode = Walk.Node;
    return Walk.Complete;
}

bool TXMLIni::OpenKey(const QString& Key, bool CanCreate, int Index)
{
    if (Key.isEmpty())
        return true;
    const TKeyWalk Walk = WalkKey(PathStart(Key), KeySegments(Key), CanCreate, Index);
    FNode = Walk.Complete ? Walk.Node : nullptr;
    return Walk.Complete;
}

bool TXMLIni::OpenKey(const QString& Key, const QString& Attr, bool CanCreate)
{
    TxmlNode* const Start = PathStart(Key);
    QStringList Segments = KeySegments(Key);
    const QString Last = Segments.isEmpty() ? QString() : Segments.takeLast();
    const TKeyWalk Walk = WalkKey(Start, Segments, false);
    if (Walk.Complete && !Last.isEmpty()) {
        if (TxmlNode* const Found = Walk.Node->FindNode(Ansi(Last), Ansi(Attr))) {
            FNode = Found;
            return true;
        }
    }
    if (!CanCreate) {
        FNode = nullptr;
        return false;
    }
    if (Last.isEmpty())
        return false;
    TxmlNode* const Parent = WalkKey(Start, Segments, true).Node;
    if (!Parent)
        return false;
    TxmlNode* const Created = Parent->Add(Ansi(Last));
    // Every name=value line becomes an attribute, so the next call finds it.
    for (const QString& Line : TextToLines(Attr)) {
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        if (Eq > 0)
            Created->SetValues(Ansi(Line.left(Eq)), Line.mid(Eq + 1));
    }
    FNode = Created;
    return true;
}

IXMLNodePtr TXMLIni::MoveKey(const QString& FromKey, const QString& ToKey)
{
    OpenKey(FromKey, true, -1);
    TxmlNode* const Source = FNode;
    OpenKey(ToKey, true, -1);
    TxmlNode* const Target = FNode;
    if (!Source || Source == FRoot || !Source->Parent())
        throw IniException(OpenKeyMessage);
    // Clearing a key that holds the source would destroy what is moved.
    if (IsInTree(Target, Source))
        return nullptr;
    SectionClear();
    TxmlNode* const Parent = Source->Parent();
    if (Target->Parent() == Parent)
        Parent->Move(Target->Index(), Parent->Count() - 1);
    else
        Target->SetParent(Parent);
    const QByteArray SourceName = Source->Name();
    Source->SetName(Target->Name());
    Target->SetName(SourceName);
    FNode = Target;
    return WrapXmlNode(Target);
}

// --------------------------------------------------------------------- values

void TXMLIni::WriteString(const QString& Name, const QString& Value)
{
    ValueKey()->SetValues(Ansi(Name), Value);
}

QString TXMLIni::ReadString(const QString& Name, const QString& Default)
{
    const QString Value = ValueKey()->GetValues(Ansi(Name));
    return Value.isEmpty() ? Default : Value;
}

void TXMLIni::WriteInteger(const QString& Name, int Value)
{
    WriteString(Name, QString::number(Value));
}

int TXMLIni::ReadInteger(const QString& Name, int Default)
{
    return ReadIntegerDef(ReadString(Name, QString()), Default);
}

void TXMLIni::WriteBool(const QString& Name, bool Value)
{
    WriteString(Name, Value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool TXMLIni::ReadBool(const QString& Name, bool Default)
{
    const QString Value = ReadString(Name, QString());
    return Value.isEmpty() ? Default : StrToBoolean(Value);
}

void TXMLIni::ReadRect(const QString& Name, const TRect& Default, TRect& Value)
{
    StrToRectDef(ReadString(Name, RectToBracketStr(Default)), Default, Value);
}

void TXMLIni::WriteRect(const QString& Name, const TRect& Value)
{
    WriteString(Name, RectToBracketStr(Value));
}

void TXMLIni::ReadPoint(const QString& Name, const TPoint& Default, TPoint& Value)
{
    const QString Text = ReadString(Name, QString());
    Value.X = ReadIntegerDef(ExtractWord(Text, 1, TSysCharSet{',', '['}), Default.X);
    Value.Y = ReadIntegerDef(ExtractWord(Text, 2, TSysCharSet{',', ']'}), Default.Y);
}

void TXMLIni::WritePoint(const QString& Name, const TPoint& Value)
{
    WriteString(Name, QStringLiteral("[%1,%2]").arg(Value.X).arg(Value.Y));
}

void TXMLIni::WriteList(const QString& Name, const QString& Text, int Count)
{
    TxmlNode* const Key = OpenedKey();
    const QByteArray ListName = Ansi(Name);
    TxmlNode* List = Key->Find(ListName);
    if (!List)
        List = Key->Add(ListName);
    List->WriteList(TextToLines(Text), Count);
}

QString TXMLIni::ReadList(const QString& Name)
{
    const TxmlNode* const List = OpenedKey()->Find(Ansi(Name));
    if (!List)
        return QString();
    QStringList Lines;
    List->ReadList(Lines);
    QString Text;
    for (const QString& Line : Lines)
        Text += Line + QStringLiteral("\r\n");
    return TrimCharSet(Text, ControlAndSpace());
}

quint32 TXMLIni::ReadOrdValue(const QString& Name, const QString& EnumNames, quint32 Default)
{
    return OpenedKey()->GetOrdValue(Ansi(Name), EnumNames, Default);
}

void TXMLIni::WriteOrdValues(const QString& Name, const QString& EnumNames, quint32 Value)
{
    ValueKey()->SetOrdValue(Ansi(Name), EnumNames, Value);
}
