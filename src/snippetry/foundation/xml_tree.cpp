#include "snippetry/foundation/xml_tree.h"

#include "platform/core/code_page.h"
#include "snippetry/foundation/xml_file.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

char FoldAscii(char C)
{
    return (C >= 'A' && C <= 'Z') ? char(C + ('a' - 'A')) : C;
}

bool SameName(const QByteArray& A, const QByteArray& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (FoldAscii(A[i]) != FoldAscii(B[i]))
            return false;
    return true;
}

QByteArray WithoutAmpersands(QByteArray S)
{
    S.replace("&", "");
    return S;
}

QString WithoutAmpersands(QString S)
{
    S.remove(QLatin1Char('&'));
    return S;
}

// Captions such as "&Save" equal "Save": both sides lose their "&" and
// letter case is ignored. Right is already stripped.
bool AmpFreeEqual(const QString& Left, const QString& StrippedRight)
{
    return QString::compare(WithoutAmpersands(Left), StrippedRight, Qt::CaseInsensitive) == 0;
}

QByteArray TrimBytes(const QByteArray& S)
{
    qsizetype First = 0, Last = S.size();
    while (First < Last && static_cast<unsigned char>(S[First]) <= 32)
        ++First;
    while (Last > First && static_cast<unsigned char>(S[Last - 1]) <= 32)
        --Last;
    return (First == 0 && Last == S.size()) ? S : S.mid(First, Last - First);
}

QString TrimChars(const QString& S)
{
    qsizetype First = 0, Last = S.size();
    while (First < Last && S[First].unicode() <= 32)
        ++First;
    while (Last > First && S[Last - 1].unicode() <= 32)
        --Last;
    return (First == 0 && Last == S.size()) ? S : S.mid(First, Last - First);
}

[[noreturn]] void ListIndexError(int Index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

TxmlNode* FirstChildNamed(const TxmlNode* Node, const QByteArray& Name)
{
    for (TxmlNode* Child : *Node)
        if (Child->IsName(Name))
            return Child;
    return nullptr;
}

// Visits Start and then its descendants in pre-order; the first non-null
// answer of Probe ends the walk. Iterative, so depth costs no stack.
template <class ProbeFn>
TxmlNode* SearchPreOrder(const TxmlNode* Start, ProbeFn Probe)
{
    if (TxmlNode* Hit = Probe(Start))
        return Hit;
    std::vector<std::pair<const TxmlNode*, int>> Stack{{Start, 0}};
    while (!Stack.empty()) {
        auto& [Node, Next] = Stack.back();
        if (Next >= Node->Count()) {
            Stack.pop_back();
            continue;
        }
        TxmlNode* Child = Node->GetNodes(Next++);
        if (TxmlNode* Hit = Probe(Child))
            return Hit;
        Stack.push_back({Child, 0});
    }
    return nullptr;
}

QList<QByteArray> PathSegments(const QByteArray& Path)
{
    QList<QByteArray> Segments = Path.split('\\');
    Segments.removeAll(QByteArray());
    return Segments;
}

// Lines of the form name=value, values stripped of "&" for matching.
using TAttrPairs = std::vector<std::pair<QByteArray, QString>>;

TAttrPairs ParsePairs(const QString& Text)
{
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    TAttrPairs Pairs;
    for (const QString& Line : Text.split(LineBreak)) {
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        if (Eq > 0)
            Pairs.emplace_back(UnicodeToAnsi(Line.left(Eq)), WithoutAmpersands(Line.mid(Eq + 1)));
    }
    return Pairs;
}

bool MatchesPairs(const TxmlNode* Node, const TAttrPairs& Pairs)
{
    return std::all_of(Pairs.begin(), Pairs.end(),
                       [Node](const auto& Pair) { return AmpFreeEqual(Node->GetValues(Pair.first), Pair.second); });
}

// Do the attributes of an incoming node A and a candidate B make them the
// same node for Merge?
bool SameNodeAttributes(const TxmlNode* A, const TxmlNode* B, const QByteArray& AttrName)
{
    const TStrAttrHash* AttrA = A->Attr();
    const TStrAttrHash* AttrB = B->Attr();
    if (AttrA == AttrB)
        return true;
    if (!AttrName.isEmpty())
        return AmpFreeEqual(A->GetValues(AttrName), WithoutAmpersands(B->GetValues(AttrName)));
    if (!AttrA || !AttrB || AttrA->Count() != AttrB->Count())
        return false;
    for (int i = 0; i < AttrA->Count(); ++i) {
        const TAttrRec* Rec = AttrA->GetItem(i);
        const TAttrRec* Other = AttrB->GetAttr(Rec->Name);
        if (!Other || !AmpFreeEqual(Rec->Value, WithoutAmpersands(Other->Value)))
            return false;
    }
    return true;
}

QStringList SplitEnumNames(const QString& EnumNames)
{
    static const QRegularExpression Separators(QStringLiteral("[,;]"));
    return EnumNames.split(Separators);
}

int IndexOfName(const QStringList& Names, const QString& Word)
{
    for (int i = 0; i < Names.size(); ++i)
        if (QString::compare(Names[i], Word, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TimeFormatText()
{
    return QStringLiteral("hh:nn:ss");
}

// "mmddyy". Two-digit years fall in the hundred years that begin fifty years
// before the current year.
TDateTime ReadDatePart(const QString& Text)
{
    bool Digits = Text.size() == 6;
    for (QChar C : Text)
        Digits = Digits && C.isDigit() && C.unicode() < 128;
    if (Digits) {
        int CurrentYear, Month, Day;
        DecodeDate(Date(), CurrentYear, Month, Day);
        const int WindowStart = CurrentYear - 50;
        int Year = Text.mid(4, 2).toInt() + WindowStart / 100 * 100;
        if (Year < WindowStart)
            Year += 100;
        TDateTime Result;
        if (TryEncodeDate(Year, Text.left(2).toInt(), Text.mid(2, 2).toInt(), Result))
            return Result;
    }
    return Date();
}

// "hh:nn:ss"; a missing or unreadable field counts as 0.
TDateTime ReadTimePart(const QString& Text)
{
    QString Normal = Text;
    Normal.replace(FormatSettings().TimeSeparator, QLatin1Char(':'));
    const QStringList Fields = Normal.split(QLatin1Char(':'));
    int Parts[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < Fields.size(); ++i) {
        bool Ok = false;
        const int Value = Fields[i].trimmed().toInt(&Ok);
        Parts[i] = Ok ? Value : 0;
    }
    TDateTime Result;
    return TryEncodeTime(Parts[0], Parts[1], Parts[2], 0, Result) ? Result : 0.0;
}

// Is Node this node or one of Ancestor's descendants?
bool IsInside(const TxmlNode* Node, const TxmlNode* Ancestor)
{
    for (const TxmlNode* P = Node; P; P = P->Parent())
        if (P == Ancestor)
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- TStrAttrHash

void TStrAttrHash::Grow()
{
    const size_t Capacity = FList.capacity();
    const size_t Delta = Capacity <= 8 ? 4 : Capacity <= 64 ? 16 : Capacity / 4;
    FList.reserve(Capacity + Delta);
}

void TStrAttrHash::Put(const QByteArray& AKey, const QString& AValue)
{
    if (PAttrRec Rec = GetAttr(AKey))
        Rec->Value = AValue;
    else
        Add(AKey, AValue);
}

void TStrAttrHash::Add(const QByteArray& AKey, const QString& AValue)
{
    if (FList.size() == FList.capacity())
        Grow();
    FList.push_back(TAttrRec{AKey, AValue});
}

QString TStrAttrHash::Get(const QByteArray& AKey) const
{
    const TAttrRec* Rec = GetAttr(AKey);
    return Rec ? Rec->Value : QString();
}

PAttrRec TStrAttrHash::GetAttr(const QByteArray& AKey)
{
    return const_cast<PAttrRec>(std::as_const(*this).GetAttr(AKey));
}

const TAttrRec* TStrAttrHash::GetAttr(const QByteArray& AKey) const
{
    for (const TAttrRec& Rec : FList)
        if (SameName(Rec.Name, AKey))
            return &Rec;
    return nullptr;
}

PAttrRec TStrAttrHash::GetItem(int Index)
{
    return &FList[Index];
}

const TAttrRec* TStrAttrHash::GetItem(int Index) const
{
    return &FList[Index];
}

void TStrAttrHash::Clear()
{
    FList.clear();
}

void TStrAttrHash::Assign(const TStrAttrHash& Hash)
{
    if (&Hash != this)
        FList = Hash.FList;
}

// ---------------------------------------------------------------- node lists

TxmlNode* TxmlNodeList::GetNode(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    return FNodes[Index];
}

TxmlNode* TxmlNodeListEnumerator::Current() const
{
    return FIndex >= 0 && FIndex < FList->Count() ? FList->GetNode(FIndex) : nullptr;
}

bool TxmlNodeListEnumerator::MoveNext()
{
    if (FIndex >= FList->Count())
        return false;
    ++FIndex;
    return FIndex < FList->Count();
}

TxmlNode* TxmlNodeEnumerator::Current() const
{
    return FIndex >= 0 ? FNode->GetNodes(FIndex) : nullptr;
}

bool TxmlNodeEnumerator::MoveNext()
{
    if (FIndex >= FNode->Count())
        return false;
    ++FIndex;
    return FIndex < FNode->Count();
}

// ---------------------------------------------------------------- TxmlNode: life

TxmlNode::TxmlNode() = default;

TxmlNode::TxmlNode(TxmlNode* AParent)
{
    if (AParent) {
        FValid = false;
        AParent->AppendChild(std::unique_ptr<TxmlNode>(this));
    }
}

TxmlNode::~TxmlNode()
{
    // Children are taken apart level by level instead of by nested
    // destructors, so a tree of any depth is freed without deep recursion.
    std::vector<std::unique_ptr<TxmlNode>> Pending = std::move(FNodes);
    while (!Pending.empty()) {
        std::unique_ptr<TxmlNode> Node = std::move(Pending.back());
        Pending.pop_back();
        Node->FParent = nullptr;
        for (auto& Child : Node->FNodes)
            Pending.push_back(std::move(Child));
        Node->FNodes.clear();
    }
}

TxmlNode* TxmlNode::AppendChild(std::unique_ptr<TxmlNode> Child)
{
    Child->FParent = this;
    FNodes.push_back(std::move(Child));
    return FNodes.back().get();
}

std::unique_ptr<TxmlNode> TxmlNode::TakeChild(int Index)
{
    std::unique_ptr<TxmlNode> Child = std::move(FNodes[Index]);
    FNodes.erase(FNodes.begin() + Index);
    Child->FParent = nullptr;
    return Child;
}

int TxmlNode::ChildIndex(const TxmlNode* Child) const
{
    for (int i = 0; i < Count(); ++i)
        if (FNodes[i].get() == Child)
            return i;
    return -1;
}

TStrAttrHash& TxmlNode::EnsureAttr()
{
    if (!FAttr)
        FAttr = std::make_unique<TStrAttrHash>();
    return *FAttr;
}

// ---------------------------------------------------------------- properties

QByteArray TxmlNode::PreparedText(const QByteArray& Raw)
{
    return Raw.isEmpty() ? Raw : TrimBytes(DecodeXMLEntities(Raw));
}

void TxmlNode::Prepare() const
{
    if (FPrepared)
        return;
    FPrepared = true;
    FValue = PreparedText(FValue);
    if (FAttr)
        for (int i = 0; i < FAttr->Count(); ++i) {
            QString& Value = FAttr->GetItem(i)->Value;
            Value = TrimChars(Value);
            if (Value.contains(QLatin1Char('&')))
                Value = AnsiToUnicode(DecodeXMLEntities(UnicodeToAnsi(Value)));
        }
}

QByteArray TxmlNode::Value() const
{
    Prepare();
    return FValue;
}

void TxmlNode::SetValue(const QByteArray& AValue)
{
    FValue = AValue;
}

TStrAttrHash* TxmlNode::Attr() const
{
    Prepare();
    return FAttr.get();
}

void TxmlNode::SetParent(TxmlNode* NewParent)
{
    if (NewParent == FParent)
        return;
    if (NewParent && IsInside(NewParent, this))
        throw ExmlError(QStringLiteral("Cannot move a node under itself"));
    std::unique_ptr<TxmlNode> Self = FParent ? Detach() : std::unique_ptr<TxmlNode>(this);
    if (NewParent)
        NewParent->AppendChild(std::move(Self));
    else
        Self.release();  // detached: the caller owns it now
}

QByteArray TxmlNode::Path() const
{
    QList<QByteArray> Names;
    for (const TxmlNode* Node = this; Node; Node = Node->FParent)
        Names.prepend(Node->FName);
    return Names.join('\\');
}

// ---------------------------------------------------------------- structure

TxmlNode* TxmlNode::Add()
{
    return AppendChild(std::make_unique<TxmlNode>());
}

TxmlNode* TxmlNode::Add(const QByteArray& AName)
{
    auto Child = std::make_unique<TxmlNode>();
    Child->FName = AName;
    Child->FValid = false;
    return AppendChild(std::move(Child));
}

TxmlNode* TxmlNode::AddNode(const QByteArray& NodeName)
{
    return Add(NodeName);
}

TxmlNode* TxmlNode::Add(TxmlNode* Node)
{
    Node->SetParent(this);
    return Node;
}

TxmlNode* TxmlNode::Add(std::unique_ptr<TxmlNode> Node)
{
    TxmlNode* Result = Node.get();
    Result->SetParent(this);
    Node.release();  // owned by this node now
    return Result;
}

TxmlNode* TxmlNode::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    auto Child = std::make_unique<TxmlNode>();
    Child->FParent = this;
    return FNodes.insert(FNodes.begin() + Index, std::move(Child))->get();
}

TxmlNode* TxmlNode::OpenNode(const QByteArray& NodeName)
{
    if (TxmlNode* Found = FindNode(NodeName))
        return Found;
    return Add(NodeName);
}

void TxmlNode::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    TakeChild(Index);
}

void TxmlNode::Delete(TxmlNode* Node)
{
    const int Index = ChildIndex(Node);
    if (Index >= 0)
        TakeChild(Index);
}

void TxmlNode::Delete(const QByteArray& AName)
{
    Delete(FirstChildNamed(this, AName));
}

void TxmlNode::Remove()
{
    if (FParent)
        FParent->Delete(this);  // destroys this node
}

void TxmlNode::Clear()
{
    for (auto& Child : FNodes)
        Child->FParent = nullptr;
    FNodes.clear();
}

void TxmlNode::Move(int iFrom, int iTo)
{
    if (iFrom < 0 || iFrom >= Count())
        ListIndexError(iFrom);
    if (iTo < 0 || iTo >= Count())
        ListIndexError(iTo);
    if (iFrom < iTo)
        std::rotate(FNodes.begin() + iFrom, FNodes.begin() + iFrom + 1, FNodes.begin() + iTo + 1);
    else
        std::rotate(FNodes.begin() + iTo, FNodes.begin() + iFrom, FNodes.begin() + iFrom + 1);
}

std::unique_ptr<TxmlNode> TxmlNode::Detach()
{
    return FParent ? FParent->TakeChild(FParent->ChildIndex(this)) : nullptr;
}

TxmlNode* TxmlNode::GetNodes(int Index) const
{
    if (Index < 0)
        ListIndexError(Index);
    return Index < Count() ? FNodes[Index].get() : nullptr;
}

TxmlNode* TxmlNode::GetNextSibling() const
{
    return FParent ? FParent->GetNodes(FParent->ChildIndex(this) + 1) : nullptr;
}

TxmlNode* TxmlNode::GetPrevSibling() const
{
    if (!FParent)
        return nullptr;
    const int Index = FParent->ChildIndex(this);
    return Index > 0 ? FParent->GetNodes(Index - 1) : nullptr;
}

int TxmlNode::Index(bool bSameName) const
{
    if (!FParent)
        return -1;
    int SameNamed = 0;
    for (int i = 0; i < FParent->Count(); ++i) {
        const TxmlNode* Sibling = FParent->FNodes[i].get();
        if (Sibling == this)
            return bSameName ? SameNamed : i;
        if (SameName(Sibling->FName, FName))
            ++SameNamed;
    }
    return -1;
}

bool TxmlNode::IsName(const QByteArray& AName) const
{
    return SameName(FName, AName);
}

std::shared_ptr<IxmlNodeList> TxmlNode::List(const QByteArray& AName, bool bRecurse) const
{
    std::vector<TxmlNode*> Nodes;
    if (bRecurse) {
        SearchPreOrder(this, [&](const TxmlNode* Node) -> TxmlNode* {
            if (Node != this && Node->IsName(AName))
                Nodes.push_back(const_cast<TxmlNode*>(Node));
            return nullptr;
        });
    } else {
        for (TxmlNode* Child : *this)
            if (Child->IsName(AName))
                Nodes.push_back(Child);
    }
    return std::make_shared<TxmlNodeList>(std::move(Nodes));
}

void TxmlNode::Sort(const QByteArray&, bool)
{}

bool TxmlNode::Check() const
{
    SearchPreOrder(this, [](const TxmlNode*) -> TxmlNode* { return nullptr; });
    return true;
}

// ---------------------------------------------------------------- search

TxmlNode* TxmlNode::FindNode(const QByteArray& NodeName, TFindNodeOptions Options) const
{
    if (NodeName.isEmpty())
        return const_cast<TxmlNode*>(this);
    if (!Options.testFlag(fnRecursive))
        return FirstChildNamed(this, NodeName);
    return SearchPreOrder(this, [&](const TxmlNode* Node) { return FirstChildNamed(Node, NodeName); });
}

TxmlNode* TxmlNode::Find(const QByteArray& NodeName) const
{
    return FindNode(NodeName);
}

TxmlNode* TxmlNode::FindNode(const QByteArray& NodeName, int& Index) const
{
    for (int i = std::max(Index + 1, 0); i < Count(); ++i)
        if (FNodes[i]->IsName(NodeName)) {
            Index = i;
            return FNodes[i].get();
        }
    return nullptr;
}

TxmlNode* TxmlNode::GetNode(const QByteArray& NodeName, bool bCreate)
{
    const QList<QByteArray> Segments = PathSegments(NodeName);
    if (Segments.isEmpty())
        return nullptr;
    TxmlNode* Node = this;
    for (const QByteArray& Segment : Segments) {
        TxmlNode* Next = FirstChildNamed(Node, Segment);
        if (!Next) {
            if (!bCreate)
                return nullptr;
            Next = Node->Add();
            Next->FName = Segment;
        }
        Node = Next;
    }
    return Node;
}

TxmlNode* TxmlNode::GetNodeAttr(const QByteArray& NodePath, const QByteArray& AttrName, const QByteArray& AValue) const
{
    const qsizetype Cut = NodePath.lastIndexOf('\\');
    const QByteArray Last = NodePath.mid(Cut + 1);
    const TxmlNode* Parent = this;
    if (Cut >= 0)
        for (const QByteArray& Segment : PathSegments(NodePath.left(Cut)))
            if (!(Parent = FirstChildNamed(Parent, Segment)))
                return nullptr;
    const QString Wanted = AnsiToUnicode(AValue);
    for (TxmlNode* Child : *Parent)
        if ((Last.isEmpty() || Child->IsName(Last))
            && QString::compare(Child->GetValues(AttrName), Wanted, Qt::CaseInsensitive) == 0)
            return Child;
    return nullptr;
}

TxmlNode* TxmlNode::FindNodeByAttr(const QByteArray& NodeName, const QByteArray& AttrName, const QString& AValue) const
{
    const QString Wanted = WithoutAmpersands(AValue);
    for (TxmlNode* Child : *this)
        if ((NodeName.isEmpty() || Child->IsName(NodeName)) && AmpFreeEqual(Child->GetValues(AttrName), Wanted))
            return Child;
    return nullptr;
}

TxmlNode* TxmlNode::FindNodeByAttr2(const QByteArray& NodeName, const QByteArray& AttrName, const QString& AValue) const
{
    const TAttrPairs Pairs = ParsePairs(AnsiToUnicode(AttrName) + QLatin1Char('=') + AValue);
    for (TxmlNode* Child : *this)
        if ((NodeName.isEmpty() || Child->IsName(NodeName)) && MatchesPairs(Child, Pairs))
            return Child;
    return nullptr;
}

TxmlNode* TxmlNode::FindNodeByAttrRecursive(const QString& NodeName, const QString& AttrName,
                                            const QString& AValue) const
{
    const QByteArray Name = UnicodeToAnsi(NodeName);
    const QByteArray Attr = UnicodeToAnsi(AttrName);
    return SearchPreOrder(this, [&](const TxmlNode* Node) { return Node->FindNodeByAttr2(Name, Attr, AValue); });
}

TxmlNode* TxmlNode::FindNode(const TxmlNode* Node, const QByteArray& AttrName) const
{
    const QByteArray Name = WithoutAmpersands(Node->FName);
    for (TxmlNode* Child : *this)
        if (SameName(WithoutAmpersands(Child->FName), Name) && SameNodeAttributes(Node, Child, AttrName))
            return Child;
    return nullptr;
}

TxmlNode* TxmlNode::FindNode(const QByteArray& NodeName, const QByteArray& AttrLines) const
{
    const TAttrPairs Pairs = ParsePairs(AnsiToUnicode(AttrLines));
    for (TxmlNode* Child : *this)
        if (Child->IsName(NodeName) && MatchesPairs(Child, Pairs))
            return Child;
    return nullptr;
}

// ---------------------------------------------------------------- values

QString TxmlNode::GetValues(const QByteArray& AName) const
{
    Prepare();
    return FAttr ? FAttr->Get(AName) : QString();
}

void TxmlNode::SetValues(const QByteArray& AName, const QString& AValue)
{
    EnsureAttr();
    Prepare();
    FAttr->Put(AName, AValue);
}

bool TxmlNode::ValueExists(const QByteArray& AName) const
{
    return FAttr && FAttr->GetAttr(AName);
}

int TxmlNode::GetValueInt(const QByteArray& AName) const
{
    bool Ok = false;
    const int Value = GetValues(AName).toInt(&Ok, 10);
    return Ok ? Value : 0;
}

void TxmlNode::SetValueInt(const QByteArray& AName, int AValue)
{
    SetValues(AName, QString::number(AValue));
}

bool TxmlNode::GetValueBool(const QByteArray& AName) const
{
    const QString Text = GetValues(AName);
    if (Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool Ok = false;
    const double Number = Text.toDouble(&Ok);
    return Ok && !std::isnan(Number) && Number != 0;
}

void TxmlNode::SetValueBool(const QByteArray& AName, bool AValue)
{
    SetValues(AName, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

TDateTime TxmlNode::GetValueDate(const QByteArray& AName) const
{
    const QString Text = GetValues(AName);
    const qsizetype Space = Text.indexOf(QLatin1Char(' '));
    if (Space >= 0)
        return ReadDatePart(Text.left(Space)) + ReadTimePart(Text.mid(Space + 1));
    if (Text.contains(QLatin1Char(':')) || Text.contains(FormatSettings().TimeSeparator))
        return ReadTimePart(Text);
    return ReadDatePart(Text);
}

void TxmlNode::SetValueDate(const QByteArray& AName, TDateTime AValue)
{
    const double DatePart = std::trunc(AValue);
    const double TimePart = std::fabs(AValue - DatePart);
    QString Format;
    if (DatePart == 0)  // also the zero value, which then reads back as 0
        Format = TimeFormatText();
    else if (TimePart == 0)
        Format = QStringLiteral("mmddyy");
    else
        Format = QStringLiteral("mmddyy ") + TimeFormatText();
    SetValues(AName, FormatDateTime(Format, AValue));
}

uint64_t TxmlNode::GetEnumValue(const QByteArray& AName, const QString& EnumNames, uint64_t Default) const
{
    QString Text = GetValues(AName);
    if (Text.isEmpty())
        return Default;
    if (QStringLiteral("([{").contains(Text.front()))
        Text.remove(0, 1);
    if (!Text.isEmpty() && QStringLiteral(")]}").contains(Text.back()))
        Text.chop(1);
    static const QRegularExpression WordBreaks(QStringLiteral("[ ,;]"));
    const QStringList Names = SplitEnumNames(EnumNames);
    uint64_t Result = 0;
    for (const QString& Word : Text.split(WordBreaks, Qt::SkipEmptyParts)) {
        const int Position = IndexOfName(Names, Word);
        if (Position >= 0 && Position < 64)
            Result |= uint64_t(1) << Position;
    }
    return Result;
}

void TxmlNode::SetEnumValue(const QByteArray& AName, const QString& EnumNames, uint64_t AValue)
{
    const QStringList Names = SplitEnumNames(EnumNames);
    QStringList Chosen;
    for (int i = 0; i < Names.size() && i < 64; ++i)
        if (AValue & (uint64_t(1) << i))
            Chosen << Names[i];
    SetValues(AName, QLatin1Char('[') + Chosen.join(QLatin1Char(',')) + QLatin1Char(']'));
}

uint32_t TxmlNode::GetOrdValue(const QByteArray& AName, const QString& EnumNames, uint32_t Default) const
{
    const int Position = IndexOfName(SplitEnumNames(EnumNames), GetValues(AName));
    return Position >= 0 ? uint32_t(Position) : Default;
}

void TxmlNode::SetOrdValue(const QByteArray& AName, const QString& EnumNames, uint32_t AValue)
{
    const QStringList Names = SplitEnumNames(EnumNames);
    SetValues(AName, AValue < uint32_t(Names.size()) ? Names[int(AValue)] : QString());
}

QString TxmlNode::AttrText() const
{
    Prepare();
    if (!FAttr)
        return {};
    QStringList Pairs;
    for (int i = 0; i < FAttr->Count(); ++i) {
        const TAttrRec* Rec = FAttr->GetItem(i);
        Pairs << AnsiToUnicode(Rec->Name) + QStringLiteral("=\"") + EscapeXMLText(Rec->Value) + QLatin1Char('"');
    }
    return Pairs.join(QLatin1Char(' '));
}

QString TxmlNode::OutDentValue() const
{
    const QString Text = AnsiToUnicode(Value());
    if (Text.isEmpty())
        return {};
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList Lines = Text.split(LineBreak);
    qsizetype Indent = 0;
    while (Indent < Lines.first().size() && Lines.first()[Indent] == QLatin1Char(' '))
        ++Indent;
    QString Result;
    for (const QString& Line : Lines)
        Result += Line.mid(Indent) + QStringLiteral("\r\n");
    return Result;
}

void TxmlNode::ReadList(QStringList& Strings) const
{
    for (TxmlNode* Child : *this)
        Strings << AnsiToUnicode(Child->Value());
}

void TxmlNode::WriteList(const QStringList& Strings, int ACount)
{
    Clear();
    const int Lines = ACount < 1 ? Strings.size() : std::min<int>(ACount, Strings.size());
    for (int i = 0; i < Lines; ++i)
        Add("Item")->SetValue(UnicodeToAnsi(Strings[i]));
}

// ---------------------------------------------------------------- copy and merge

void TxmlNode::CopyValuesFrom(const TxmlNode* Source)
{
    Source->Prepare();
    FValue = Source->FValue;
    FPrepared = true;
    FAttr = Source->FAttr ? std::make_unique<TStrAttrHash>(*Source->FAttr) : nullptr;
}

void TxmlNode::CopyContentFrom(const TxmlNode* Source)
{
    FName = Source->FName;
    FNodeType = Source->FNodeType;
    CopyValuesFrom(Source);
}

std::vector<std::unique_ptr<TxmlNode>> TxmlNode::CopyChildren(const TxmlNode* Source)
{
    std::vector<std::unique_ptr<TxmlNode>> Copies;
    std::vector<std::pair<const TxmlNode*, TxmlNode*>> Pending;
    for (TxmlNode* Child : *Source) {
        auto Copy = std::make_unique<TxmlNode>();
        Copy->CopyContentFrom(Child);
        Pending.emplace_back(Child, Copy.get());
        Copies.push_back(std::move(Copy));
    }
    while (!Pending.empty()) {
        auto [From, To] = Pending.back();
        Pending.pop_back();
        for (TxmlNode* Child : *From) {
            TxmlNode* Copy = To->Add();
            Copy->CopyContentFrom(Child);
            Pending.emplace_back(Child, Copy);
        }
    }
    return Copies;
}

void TxmlNode::Assign(const TxmlNode* Node)
{
    if (!Node || Node == this)
        return;
    // Copy first: Node may lie inside this node's own subtree.
    std::vector<std::unique_ptr<TxmlNode>> Copies = CopyChildren(Node);
    CopyContentFrom(Node);
    Clear();
    for (auto& Copy : Copies)
        AppendChild(std::move(Copy));
}

TxmlNode* TxmlNode::CopyTarget(const TxmlNode* Source)
{
    // Comments pair only with equal comments: matched by the "Name" attribute
    // they would take the place of any element that has none.
    if (Source->FNodeType == xnComment) {
        const QByteArray Text = Source->Value();
        for (TxmlNode* Child : *this)
            if (Child->FNodeType == xnComment && Child->Value() == Text)
                return Child;
        TxmlNode* Comment = Add();
        Comment->FNodeType = xnComment;
        return Comment;
    }
    for (TxmlNode* Child : *this)
        if (Child->FNodeType == xnText && Child->IsName(Source->FName)
            && AmpFreeEqual(Child->GetValues("Name"), WithoutAmpersands(Source->GetValues("Name"))))
            return Child;
    return Add(Source->FName);
}

void TxmlNode::CopyNode(const TxmlNode* Node, bool AddNode)
{
    if (!Node)
        return;
    // Copying a tree into its own subtree would meet its own copies again:
    // work from a detached copy then.
    std::unique_ptr<TxmlNode> Snapshot;
    if (IsInside(this, Node)) {
        Snapshot = std::make_unique<TxmlNode>();
        Snapshot->Assign(Node);
        Node = Snapshot.get();
    }
    // (target's parent, source) pairs, processed in document order.
    std::vector<std::pair<TxmlNode*, const TxmlNode*>> Pending;
    auto PushChildren = [&Pending](TxmlNode* Target, const TxmlNode* Source) {
        for (int i = Source->Count() - 1; i >= 0; --i)
            Pending.emplace_back(Target, Source->GetNodes(i));
    };
    if (AddNode)
        Pending.emplace_back(this, Node);
    else
        PushChildren(this, Node);
    while (!Pending.empty()) {
        auto [Parent, Source] = Pending.back();
        Pending.pop_back();
        TxmlNode* Target = Parent->CopyTarget(Source);
        Target->CopyValuesFrom(Source);
        PushChildren(Target, Source);
    }
}

void TxmlNode::Merge(TxmlNode* Node, const QByteArray& AttrName)
{
    if (!Node)
        return;
    struct TFrame
    {
        TxmlNode* Target;
        TxmlNode* Source;
        int Next;
    };
    std::vector<TFrame> Stack{{this, Node, 0}};
    while (!Stack.empty()) {
        TFrame& Frame = Stack.back();
        if (Frame.Next >= Frame.Source->Count()) {
            Stack.pop_back();
            continue;
        }
        TxmlNode* Incoming = Frame.Source->GetNodes(Frame.Next);
        if (TxmlNode* Match = Frame.Target->FindNode(Incoming, AttrName)) {
            ++Frame.Next;
            Stack.push_back({Match, Incoming, 0});
        } else {
            Incoming->SetParent(Frame.Target);  // the next one moves up to Frame.Next
        }
    }
}
