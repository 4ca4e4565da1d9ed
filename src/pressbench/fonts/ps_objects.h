#pragma once
// The items the PostScript processor works on (numbers, strings, names,
// arrays, procedures, dictionaries, marks, the file), the composite objects
// behind arrays, strings and dictionaries, and the operand stack. The Type 1
// reader and the calculator functions of PDF files read results through
// these same types.
//
// Programs come from documents: every composite object charges the memory
// budget of its processor and is capped, so a hostile program ends with
// EPSException instead of exhausting memory.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/fonts/otf_tables.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// Errors while running PostScript; a font error like any other for the
// readers that run font programs.
DECLARE_EXCEPTION(EPSException, EHtFontException)

struct TPSToken;
class TPSProcessor;
class IPSStackItem;
using PPSStackItem = std::shared_ptr<IPSStackItem>;
using TPSItems = std::vector<PPSStackItem>;

enum TPSItemKind : quint8
{
    psiNumber = 0,
    psiString = 1,
    psiProcedure = 2,
    psiArray = 3,
    psiLiteralName = 4,  // the booleans are the literal names "true" and "false"
    psiExecName = 5,
    psiDictionary = 6,
    psiFile = 7,
    psiMark = 8,
    psiArrayMark = 9,
    psiProcMark = 10
};

// Caps on what one program may build.
inline constexpr int MaxPSArrayLength = 1 << 16;
inline constexpr int MaxPSStringLength = 1 << 20;
inline constexpr int MaxPSStackDepth = 100000;

// Arrays, strings and dictionaries made while a program runs; the processor
// owns them (items only point at them).
class TPSObject
{
public:
    explicit TPSObject(TPSProcessor* AProcessor) : Processor(AProcessor) {}
    virtual ~TPSObject() = default;
    TPSObject(const TPSObject&) = delete;
    TPSObject& operator=(const TPSObject&) = delete;

protected:
    // Counts Bytes against the processor's memory budget (none without one).
    void Charge(qint64 Bytes) const;

    TPSProcessor* Processor;
};

// The reference-counted item; shared_ptr gives the counting.
class IPSStackItem
{
public:
    virtual ~IPSStackItem() = default;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& Value) = 0;
    virtual QByteArray GetData() const = 0;
    virtual void SetData(const QByteArray& Value) = 0;
    virtual double GetNumber() const = 0;
    virtual void SetNumber(double Value) = 0;
    // Index checked: EPSException "PS array index out of bounds".
    virtual PPSStackItem GetItem(int Index) const = 0;
    virtual void SetItem(int Index, const PPSStackItem& Item) = 0;
    virtual int ItemCount() const = 0;
    // Capped at MaxPSArrayLength; new places hold number items 0.
    virtual void SetItemCount(int Count) = 0;
    // Appends an element made from a token (strings, names, numbers; other
    // tokens give a number item 0).
    virtual void AddToken(const TPSToken& Token) = 0;
    virtual TPSObject* GetObject() const = 0;
    virtual void SetObject(TPSObject* Value) = 0;
    // Numbers as "0.####" with a dot, a string's bytes as Latin-1, a name's
    // name; other kinds the empty string.
    virtual QString AsString() const = 0;
    // The number rounded, halves to even.
    virtual int AsInteger() const = 0;
    // Copies kind, name, data, number, object and the element array (whose
    // elements are shared; the array itself is copied on its next change).
    virtual void Assign(const IPSStackItem& Source) = 0;
    virtual quint8 GetKind() const = 0;
    virtual void SetKind(quint8 Value) = 0;
    virtual const TPSItems& GetItems() const = 0;
    virtual void SetItems(const TPSItems& Value) = 0;

    // The object as one of the composite classes, or null.
    template <class T>
    T* ObjectAs() const
    {
        return dynamic_cast<T*>(GetObject());
    }
};

class TPSStackItem : public IPSStackItem
{
public:
    explicit TPSStackItem(quint8 AKind) : FKind(AKind) {}
    static PPSStackItem New(quint8 AKind) { return std::make_shared<TPSStackItem>(AKind); }

    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    QByteArray GetData() const override { return FData; }
    void SetData(const QByteArray& Value) override { FData = Value; }
    double GetNumber() const override { return FNumber; }
    void SetNumber(double Value) override { FNumber = Value; }
    PPSStackItem GetItem(int Index) const override;
    void SetItem(int Index, const PPSStackItem& Item) override;
    int ItemCount() const override { return int(GetItems().size()); }
    void SetItemCount(int Count) override;
    void AddToken(const TPSToken& Token) override;
    TPSObject* GetObject() const override { return FObject; }
    void SetObject(TPSObject* Value) override { FObject = Value; }
    QString AsString() const override;
    int AsInteger() const override;
    void Assign(const IPSStackItem& Source) override;
    quint8 GetKind() const override { return FKind; }
    void SetKind(quint8 Value) override { FKind = Value; }
    const TPSItems& GetItems() const override;
    void SetItems(const TPSItems& Value) override;
    // Takes over the element array of Source without copying it.
    void ShareItems(const IPSStackItem& Source);

private:
    quint8 FKind;
    QString FName;
    QByteArray FData;
    double FNumber = 0;
    // Shared between assigned items until one of them changes it.
    std::shared_ptr<TPSItems> FItems;
    TPSObject* FObject = nullptr;

    TPSItems& OwnItems();
};

// A new item of the kind made from a token; the item of AddToken.
PPSStackItem PSItemFromToken(const TPSToken& Token);
// The number formatted as AsString does.
QString PSNumberText(double Value);

class TPSArray : public TPSObject
{
public:
    // N number items 0 (N capped at MaxPSArrayLength).
    TPSArray(TPSProcessor* AProcessor, int N);

    // An index at or past the end first grows the array to Index + 1 with
    // number items 0; a negative index or one past the cap raises.
    PPSStackItem Get(int Index);
    // Grows like Get, then stores the reference.
    void Put(int Index, const PPSStackItem& Item);
    int Count() const { return int(Items.size()); }

    TPSItems Items;

private:
    void GrowTo(int Index);
};

class TPSString : public TPSObject
{
public:
    // N zero bytes (N capped at MaxPSStringLength).
    TPSString(TPSProcessor* AProcessor, int N);

    QByteArray Data;
    int FillPosition = 0;
};

class TPSDictionaryItem
{
public:
    TPSDictionaryItem(const QString& AName, const PPSStackItem& AValue) : Name(AName), Value(AValue) {}

    QString Name;
    PPSStackItem Value;
    int Index = -1;  // glyph number for the Type 1 reader
};

class TPSDictionary : public TPSObject
{
public:
    explicit TPSDictionary(TPSProcessor* AProcessor);

    bool Lookup(QStringView Name, PPSStackItem& Value) const;
    // The value's number, ADefault when the name is absent.
    double NumberOf(QStringView Name, double ADefault) const;
    // The value, or null.
    PPSStackItem ValueOf(QStringView Name) const;
    // The entry, or null.
    TPSDictionaryItem* Find(QStringView Name) const { return FItems.GetObject(Name); }
    // An absent name gets a new entry holding the reference; a present one
    // has its stored item updated in place from the new value's payload
    // (the stored item keeps its kind).
    void Put(const QString& Name, const PPSStackItem& Value);
    int Count() const { return FItems.Count(); }
    // Walks the entries in slot order: the entry at or after Pos, Pos moved
    // past it; null at the end.
    TPSDictionaryItem* Next(int& Pos) const { return FItems.NextObject(Pos); }

private:
    THtObjectDictionary<TPSDictionaryItem> FItems;
};

class TPSStack
{
public:
    // Raises EHtFontException "Pop from empty PS stack" when empty.
    PPSStackItem Pop();
    // The item at Count - 1 + Offset (Offset 0 or negative); raises
    // EPSException "PS stack index out of bounds" below the bottom.
    PPSStackItem Peek(int Offset) const;
    PPSStackItem PushNew(quint8 Kind);
    // Pushes the same reference; past MaxPSStackDepth raises EPSException.
    void Push(const PPSStackItem& Item);
    void PushName(quint8 Kind, const QString& Text);
    void SetNumber(quint8 Kind, double Number);
    int Count() const { return FCount; }
    // Index 0 is the bottom.
    const PPSStackItem& Item(int Index) const { return FItems[size_t(Index)]; }
    // Cuts the stack to NewCount items (0 <= NewCount <= Count).
    void SetCount(int NewCount);
    void Clear() { SetCount(0); }

private:
    TPSItems FItems;
    int FCount = 0;
};
