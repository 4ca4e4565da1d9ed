#pragma once
// The string lists of the run-time library that script hosts expose:
// TStrings, the abstract list of lines with its text forms, and TStringList,
// which stores them.

#include <QObject>
#include <QString>
#include <QStringList>

class TStrings : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual int Count() const = 0;
    // Lines are 0-based; an index outside 0 .. Count-1 raises EListError
    // "List index out of bounds (%d)".
    virtual QString Get(int Index) const = 0;
    virtual void Put(int Index, const QString& S) = 0;
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    int Add(const QString& S);
    int IndexOf(const QString& S) const;  // ignoring case, -1 when absent
    // Lines joined by line breaks, each line ended by one.
    QString Text() const;
    void SetText(const QString& S);
    // Lines separated by commas, quoted when they hold blanks or commas.
    QString CommaText() const;
    void SetCommaText(const QString& S);
    // "Name=Value" lines.
    QString Names(int Index) const;
    QString Values(const QString& Name) const;
    void SetValues(const QString& Name, const QString& Value);
    void LoadFromFile(const QString& FileName);      // UTF-8; raises EFOpenError
    void SaveToFile(const QString& FileName) const;  // UTF-8; raises EFCreateError
};

class TStringList : public TStrings
{
    Q_OBJECT

public:
    TStringList() = default;

    int Count() const override { return int(FItems.size()); }
    QString Get(int Index) const override;
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override { FItems.clear(); }
    void Sort();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    const QStringList& Items() const { return FItems; }

private:
    void CheckIndex(int Index, int Limit) const;

    QStringList FItems;
    bool FSorted = false;
};
