#pragma once
// The attribute list of a document node: name/value pairs kept sorted by
// name (ordinal order of the stored names) with unique names. A
// case-insensitive list (HTML) stores names ASCII-lowercased once, so that
// lookups never fold stored names again; a case-sensitive list (XML) keeps
// them as given.

#include <QString>
#include <QStringView>

#include <vector>

class TFastString;
class TFastRawString;

struct THtAttribute
{
    QString Name;
    QString Value;
    bool Valueless = false;  // written without a value, as a bare "checked"
};
using PHtAttribute = THtAttribute*;

class THtAttributes
{
public:
    explicit THtAttributes(bool ACaseSensitive = false) : CaseSensitive(ACaseSensitive) {}
    THtAttributes(const THtAttributes&) = delete;
    THtAttributes& operator=(const THtAttributes&) = delete;

    int Count() const { return int(FList.size()); }
    const std::vector<THtAttribute>& List() const { return FList; }

    // Binary search. Found: Index is the entry; absent: the insert position.
    // An empty list or an empty name answers False with Index 0.
    bool Find(QStringView AttrName, int& Index) const;
    int Indexof(QStringView AttrName) const;       // -1 when absent
    QString GetAttribute(QStringView Name) const;  // '' when absent
    // Index errors raise EListError.
    const QString& GetName(int Index) const { return Item(Index).Name; }
    const QString& GetValue(int Index) const { return Item(Index).Value; }
    PHtAttribute GetItem(int Index) { return &const_cast<THtAttribute&>(Item(Index)); }

    // Inserts at the sorted position without looking for an existing entry
    // (callers look first); the name is lowercased unless CaseSensitive.
    void Add(const QString& AttrName, const QString& AttrValue);
    // Replaces the value of an existing entry or inserts a new one;
    // Valueless becomes False either way. Answers whether the value changed
    // (always True for a new entry).
    bool SetAttribute(const QString& Name, const QString& Value);
    void SetValue(int Index, const QString& Value);
    void ClearAttr(QStringView Name);
    void Clear();

    // Whether an attribute named "id" in any letter case is present.
    bool HasIdName() const;
    static bool IsIdName(QStringView Name);

    // Serialisers. AsString: name="value" pairs joined by one blank, values
    // HTML-escaped, valueless attributes in full. FastAsString: each
    // attribute as a blank and name="value"; HTML lists write a valueless
    // attribute (value equal to the name) as the bare name. FastAsUTF8String:
    // as FastAsString in UTF-8, always name="value".
    QString AsString() const;
    void FastAsString(TFastString& FS) const;
    void FastAsUTF8String(TFastRawString& FS) const;

    bool CaseSensitive;

private:
    const THtAttribute& Item(int Index) const;
    // Compares a stored name with a looked-up one under the list's case rule.
    int CompareNames(const QString& Stored, QStringView Name) const;
    QString StoredName(const QString& Name) const;
    void InsertAt(int Index, const QString& Name, const QString& Value);

    std::vector<THtAttribute> FList;
};
