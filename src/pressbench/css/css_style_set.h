#pragma once
// A small sorted name/value record of declarations with which the document
// readers and the SVG canvas build inline styles: cheap to copy (copies
// share the array until one of them changes), merge and print.

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

struct TCSSStyleSetRec
{
    QString Name;
    QString Value;
};

class TCSSStyleSet
{
public:
    // Binary search in ordinal order; Index is the match or the insert
    // position.
    bool Find(QStringView Name, int& Index) const;
    // Empty when absent.
    QString GetValue(QStringView Name) const;
    // A present name takes the value (also an empty one); an absent name
    // with an empty value changes nothing.
    void SetValue(const QString& Name, const QString& Value);
    // Present with exactly that value.
    bool HasValue(QStringView Name, QStringView Value) const;
    // "name:value", optionally ending in ";" (one is dropped).
    void AddDeclaration(QStringView Text);
    void AddPairs(std::span<const TCSSStyleSetRec> Pairs);
    // Adds Other's pairs whose names are absent here.
    void Merge(const TCSSStyleSet& Other);
    void Assign(const TCSSStyleSet& Other) { FItems = Other.FItems; }
    // An index outside the set changes nothing.
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TCSSStyleSetRec& Item(int Index) const { return FItems.at(Index); }

    // "name:value;" for every pair whose value is not blank, in order.
    QString AsString() const;
    // ' style="…"', or empty when AsString is.
    QString AsStyleAttribute() const;
    // The value as a length in pixels at 96 per inch; 0 for the units that
    // need a reference (%, em, ex and the viewport units).
    float GetPixels(QStringView Name) const;
    // Replaces the set by the declarations an author sheet reads from
    // "*{" + Text + "}".
    void Parse(const QString& Text);

private:
    QList<TCSSStyleSetRec> FItems;  // sorted by Name, names unique
};
