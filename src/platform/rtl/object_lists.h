#pragma once
// Lists of objects for script hosts: TList refers to objects it does not
// own (an item freed elsewhere reads nil), TObjectList owns them,
// TComponent is the owned-component base, TBits a growable bit set.

#include <QList>
#include <QObject>
#include <QPointer>

#include <vector>

class TList : public QObject
{
    Q_OBJECT

public:
    TList() = default;

    int Count() const { return int(FItems.size()); }
    // Index outside 0 .. Count-1 raises EListError.
    QObject* Get(int Index) const;
    void Put(int Index, QObject* Item);
    int Add(QObject* Item);
    void Delete(int Index);
    void Clear();
    int IndexOf(QObject* Item) const;

protected:
    void CheckIndex(int Index) const;
    QList<QPointer<QObject>> FItems;
};

class TObjectList : public TList
{
    Q_OBJECT

public:
    // Owned items are freed when deleted from the list or with it.
    explicit TObjectList(bool AOwnsObjects = true) : OwnsObjects(AOwnsObjects) {}
    ~TObjectList() override;
    void Delete(int Index);
    void Clear();
    bool OwnsObjects;
};

// Stack and queue of objects they do not own; Pop and Peek on an empty
// one raise EListError.
class TObjectStack : public TList
{
    Q_OBJECT

public:
    TObjectStack() = default;
    QObject* Push(QObject* Item);
    QObject* Pop();
    QObject* Peek() const;
};

class TObjectQueue : public TList
{
    Q_OBJECT

public:
    TObjectQueue() = default;
    QObject* Push(QObject* Item);
    QObject* Pop();
    QObject* Peek() const;
};

class TComponent : public QObject
{
    Q_OBJECT

public:
    explicit TComponent(QObject* AOwner) : QObject(AOwner) {}
    QString Name() const { return objectName(); }
    void SetName(const QString& AName) { setObjectName(AName); }
};

class TBits : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxBits = 1 << 26;
    TBits() = default;
    int Size() const { return int(FBits.size()); }
    void SetSize(int ASize);  // 0 .. MaxBits, else EListError
    bool Get(int Index) const;
    void Put(int Index, bool Value);  // grows the set
    int OpenBit() const;              // the first clear bit (Size when none)

private:
    std::vector<bool> FBits;
};
