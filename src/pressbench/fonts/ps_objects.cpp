/*
 * Implements the values a PostScript program works on. Stack items share their element arrays when
 * assigned, and OwnItems splits an array off before a change, so copies stay cheap while changes
 * to the array stay private to one item. Arrays and strings check their size, charge the
 * processor's memory budget and only then allocate; dictionaries charge for each new entry.
 * TPSStack keeps references, so an item changed through one holder changes for the others too.
 */
#include "pressbench/fonts/ps_objects.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/fonts/ps_processor.h"
#include "pressbench/fonts/ps_tokenizer.h"

#include <cmath>
#include <limits>

namespace {

// Estimated bytes of one item and of one dictionary entry.
constexpr qint64 ItemBytes = 96;
constexpr qint64 EntryBytes = 128;

int CheckedLength(qint64 N, int Cap)
{
    if (N < 0 || N > Cap)
        throw EPSException(QStringLiteral("PS object size out of bounds"));
    return int(N);
}

[[noreturn]] void IndexOutOfBounds()
{
    throw EPSException(QStringLiteral("PS array index out of bounds"));
}

QStringView EntryName(const TPSDictionaryItem& Item)
{
    return Item.Name;
}

}  // namespace

void TPSObject::Charge(qint64 Bytes) const
{
    if (Processor)
        Processor->ChargeMemory(Bytes);
}

QString PSNumberText(double Value)
{
    return FormatFloatDot(QStringLiteral("0.####"), Value);
}

PPSStackItem PSItemFromToken(const TPSToken& Token)
{
    switch (Token.Kind) {
    case ptkString:
    case ptkHexString: {
        PPSStackItem Item = TPSStackItem::New(psiString);
        Item->SetData(Token.Data);
        return Item;
    }
    case ptkLiteralName:
    case ptkExecName: {
        PPSStackItem Item = TPSStackItem::New(Token.Kind == ptkLiteralName ? psiLiteralName : psiExecName);
        Item->SetName(Token.Text);
        return Item;
    }
    default: {
        PPSStackItem Item = TPSStackItem::New(psiNumber);
        if (Token.Kind == ptkNumber)
            Item->SetNumber(Token.Number);
        return Item;
    }
    }
}

const TPSItems& TPSStackItem::GetItems() const
{
    static const TPSItems NoItems;
    return FItems ? *FItems : NoItems;
}

void TPSStackItem::SetItems(const TPSItems& Value)
{
    if (Value.size() > size_t(MaxPSArrayLength))
        IndexOutOfBounds();
    FItems = std::make_shared<TPSItems>(Value);
}

TPSItems& TPSStackItem::OwnItems()
{
    // After B takes A's array the use count is 2, so the first change through B copies it and
    // leaves A's alone. Only the vector of references is copied; the elements remain shared.
    if (!FItems)
        FItems = std::make_shared<TPSItems>();
    else if (FItems.use_count() > 1)
        FItems = std::make_shared<TPSItems>(*FItems);
    return *FItems;
}

PPSStackItem TPSStackItem::GetItem(int Index) const
{
    if (Index < 0 || Index >= ItemCount())
        IndexOutOfBounds();
    return GetItems()[size_t(Index)];
}

void TPSStackItem::SetItem(int Index, const PPSStackItem& Item)
{
    if (Index < 0 || Index >= ItemCount())
        IndexOutOfBounds();
    OwnItems()[size_t(Index)] = Item;
}

void TPSStackItem::SetItemCount(int Count)
{
    const int N = CheckedLength(Count, MaxPSArrayLength);
    TPSItems& Items = OwnItems();
    const int Old = int(Items.size());
    Items.resize(size_t(N));
    // resize leaves null references in the new places; each gets its own number item so that
    // readers can dereference it. Shrinking skips the loop.
    for (int i = Old; i < N; ++i)
        Items[size_t(i)] = New(psiNumber);
}

void TPSStackItem::AddToken(const TPSToken& Token)
{
    if (ItemCount() >= MaxPSArrayLength)
        IndexOutOfBounds();
    OwnItems().push_back(PSItemFromToken(Token));
}

QString TPSStackItem::AsString() const
{
    switch (FKind) {
    case psiNumber: return PSNumberText(FNumber);
    case psiString: return QString::fromLatin1(FData);
    case psiLiteralName:
    case psiExecName: return FName;
    default: return QString();
    }
}

int TPSStackItem::AsInteger() const
{
    // Outside the integer range (and NaN) there is no meaningful integer.
    constexpr double Limit = std::numeric_limits<int>::max();
    // Written as a negated comparison because NaN <= Limit is false and must raise too. The
    // accepted range is symmetric, -2147483647 to 2147483647.
    if (!(std::fabs(FNumber) <= Limit))
        throw EPSException(QStringLiteral("PS number out of integer range"));
    return int(std::nearbyint(FNumber));
}

void TPSStackItem::Assign(const IPSStackItem& Source)
{
    FKind = Source.GetKind();
    FName = Source.GetName();
    FData = Source.GetData();
    FNumber = Source.GetNumber();
    FObject = Source.GetObject();
    ShareItems(Source);
}

void TPSStackItem::ShareItems(const IPSStackItem& Source)
{
    // Sharing needs the private array of this class; any other implementation is copied through
    // its interface, where SetItems applies the length cap.
    const auto* Same = dynamic_cast<const TPSStackItem*>(&Source);
    if (Same)
        FItems = Same->FItems;
    else
        SetItems(Source.GetItems());
}

TPSArray::TPSArray(TPSProcessor* AProcessor, int N) : TPSObject(AProcessor)
{
    const int Length = CheckedLength(N, MaxPSArrayLength);
    // Charged before the reserve, so a program over its budget is stopped before the memory is
    // taken; the full 65536 places cost 6291456 bytes.
    Charge(Length * ItemBytes);
    Items.reserve(size_t(Length));
    for (int i = 0; i < Length; ++i)
        Items.push_back(TPSStackItem::New(psiNumber));
}

void TPSArray::GrowTo(int Index)
{
    if (Index < 0 || Index >= MaxPSArrayLength)
        IndexOutOfBounds();
    if (Index < Count())
        return;
    // Only the new places are charged: growing from 3 items to reach index 5 adds 3 items, 288
    // bytes.
    Charge((Index + 1 - Count()) * ItemBytes);
    while (Count() <= Index)
        Items.push_back(TPSStackItem::New(psiNumber));
}

PPSStackItem TPSArray::Get(int Index)
{
    // Reading can therefore change the array: index 5 of an empty array creates six items.
    GrowTo(Index);
    return Items[size_t(Index)];
}

void TPSArray::Put(int Index, const PPSStackItem& Item)
{
    GrowTo(Index);
    Items[size_t(Index)] = Item;
}

TPSString::TPSString(TPSProcessor* AProcessor, int N) : TPSObject(AProcessor)
{
    const int Length = CheckedLength(N, MaxPSStringLength);
    Charge(Length);
    Data = QByteArray(Length, '\0');
}

TPSDictionary::TPSDictionary(TPSProcessor* AProcessor) : TPSObject(AProcessor), FItems(16, nullptr, &EntryName, true)
{}

bool TPSDictionary::Lookup(QStringView Name, PPSStackItem& Value) const
{
    const TPSDictionaryItem* Item = Find(Name);
    if (Item)
        Value = Item->Value;
    return Item != nullptr;
}

double TPSDictionary::NumberOf(QStringView Name, double ADefault) const
{
    const TPSDictionaryItem* Item = Find(Name);
    // An entry that holds null also answers ADefault.
    return Item && Item->Value ? Item->Value->GetNumber() : ADefault;
}

PPSStackItem TPSDictionary::ValueOf(QStringView Name) const
{
    const TPSDictionaryItem* Item = Find(Name);
    return Item ? Item->Value : nullptr;
}

void TPSDictionary::Put(const QString& Name, const PPSStackItem& Value)
{
    TPSDictionaryItem* Item = Find(Name);
    if (!Item) {
        // A name of 10 characters costs 128 + 20 = 148 bytes; updating a present name is not
        // charged here.
        Charge(EntryBytes + Name.size() * 2);
        FItems.AddNamed(new TPSDictionaryItem(Name, Value));
        return;
    }
    // Updates the stored item instead of replacing it, so whoever holds a reference to it sees the
    // new value.
    IPSStackItem& Stored = *Item->Value;
    switch (Value->GetKind()) {
    case psiNumber: Stored.SetNumber(Value->GetNumber()); break;
    case psiString: Stored.SetData(Value->GetData()); break;
    case psiLiteralName:
    case psiExecName: Stored.SetName(Value->GetName()); break;
    case psiDictionary: Stored.SetObject(Value->GetObject()); break;
    default:
        // Procedures and arrays share their elements with Value until one side changes them.
        if (auto* Own = dynamic_cast<TPSStackItem*>(&Stored))
            Own->ShareItems(*Value);
        else
            Stored.SetItems(Value->GetItems());
    }
}

PPSStackItem TPSStack::Pop()
{
    if (FCount == 0)
        throw EHtFontException(QStringLiteral("Pop from empty PS stack"));
    --FCount;
    // The slot gives up its reference so popped items are freed in time.
    return std::move(FItems[size_t(FCount)]);
}

PPSStackItem TPSStack::Peek(int Offset) const
{
    // With 3 items, Offset -2 reaches the bottom and -3 raises; on an empty stack even 0 raises.
    if (Offset > 0 || FCount + Offset < 1)
        throw EPSException(QStringLiteral("PS stack index out of bounds"));
    return FItems[size_t(FCount - 1 + Offset)];
}

PPSStackItem TPSStack::PushNew(quint8 Kind)
{
    PPSStackItem Item = TPSStackItem::New(Kind);
    // The stack and the caller hold the same item, so PushName and SetNumber can fill it after the
    // push.
    Push(Item);
    return Item;
}

void TPSStack::Push(const PPSStackItem& Item)
{
    if (FCount >= MaxPSStackDepth)
        throw EPSException(QStringLiteral("PS stack overflow"));
    if (size_t(FCount) == FItems.size())
        FItems.resize(FItems.size() * 2 + 16);
    FItems[size_t(FCount++)] = Item;
}

void TPSStack::PushName(quint8 Kind, const QString& Text)
{
    PushNew(Kind)->SetName(Text);
}

void TPSStack::SetNumber(quint8 Kind, double Number)
{
    // Pushes a new item; it does not change one already on the stack.
    PushNew(Kind)->SetNumber(Number);
}

void TPSStack::SetCount(int NewCount)
{
    // Resetting each slot drops the stack's reference at once, while FItems keeps its size for
    // later pushes. A NewCount above the present count does nothing.
    while (FCount > NewCount)
        FItems[size_t(--FCount)].reset();
}
