/*
 * Keeps a node's attributes sorted by name: Find locates a name or the slot where it belongs by
 * binary search, and the lookups and the edits by name build on that slot. Edits report to
 * HtTreeEdited and, when an id may be touched, to HtNodeIdChanged as well. The entries must stay
 * in the order that CompareNames defines, since Find would miss a misplaced one.
 */
#include "pressbench/dom/node_attributes.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_lists.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>

namespace {

// Shifts A to Z by 32 and leaves all else alone, so non-ASCII letters that differ in case remain
// different names.
inline char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Ordinal comparison of the ASCII-lowercased texts, the order in which a
// case-insensitive list keeps its stored (lowercased) names.
int CompareFolded(QStringView A, QStringView B)
{
    const qsizetype Len = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < Len; ++i) {
        const char16_t a = FoldAscii(A[i].unicode());
        const char16_t b = FoldAscii(B[i].unicode());
        if (a != b)
            return a < b ? -1 : 1;
    }
    // The texts agree up to the shorter length, so the shorter one sorts first: "data" comes
    // before "data-x".
    return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

}  // namespace

bool THtAttributes::IsIdName(QStringView Name)
{
    return Name.size() == 2 && FoldAscii(Name[0].unicode()) == u'i' && FoldAscii(Name[1].unicode()) == u'd';
}

const THtAttribute& THtAttributes::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        HtListIndexError(Index);
    return FList[std::size_t(Index)];
}

int THtAttributes::CompareNames(const QString& Stored, QStringView Name) const
{
    if (CaseSensitive)
        return QStringView(Stored).compare(Name);
    // Empty names are settled first, because the code below reads the first character of both.
    if (Stored.isEmpty() || Name.isEmpty())
        return Stored.isEmpty() ? (Name.isEmpty() ? 0 : -1) : 1;
    // Most names differ in their first character: decide there before the
    // full comparison.
    const char16_t a = FoldAscii(Stored[0].unicode());
    const char16_t b = FoldAscii(Name[0].unicode());
    if (a != b)
        return a < b ? -1 : 1;
    if (Stored.constData() == Name.data() && Stored.size() == Name.size())
        return 0;
    return CompareFolded(Stored, Name);
}

bool THtAttributes::Find(QStringView AttrName, int& Index) const
{
    Index = 0;
    if (FList.empty() || AttrName.isEmpty())
        return false;
    int Lo = 0;
    int Hi = Count() - 1;
    while (Lo <= Hi) {
        const int Mid = (Lo + Hi) >> 1;
        const int c = CompareNames(FList[std::size_t(Mid)].Name, AttrName);
        if (c == 0) {
            Index = Mid;
            return true;
        }
        if (c < 0)
            Lo = Mid + 1;
        else
            Hi = Mid - 1;
    }
    // Lo is now the first entry greater than the name. With class, href, id in the list and a
    // search for "name", Lo goes 0, 2, 3, so a new entry belongs at the end.
    Index = Lo;
    return false;
}

int THtAttributes::Indexof(QStringView AttrName) const
{
    int Index;
    return Find(AttrName, Index) ? Index : -1;
}

QString THtAttributes::GetAttribute(QStringView Name) const
{
    int Index;
    return Find(Name, Index) ? FList[std::size_t(Index)].Value : QString();
}

QString THtAttributes::StoredName(const QString& Name) const
{
    return CaseSensitive ? Name : HtAsciiLower(Name);
}

void THtAttributes::InsertAt(int Index, const QString& Name, const QString& Value)
{
    FList.insert(FList.begin() + Index, THtAttribute{Name, Value, false});
}

void THtAttributes::Add(const QString& AttrName, const QString& AttrValue)
{
    if (AttrName.isEmpty())
        return;
    HtTreeEdited();
    if (IsIdName(AttrName))
        HtNodeIdChanged();
    const QString Name = StoredName(AttrName);
    int Index;
    // The result is ignored: Find runs for the insert position it leaves in Index.
    Find(Name, Index);
    InsertAt(Index, Name, AttrValue);
}

bool THtAttributes::SetAttribute(const QString& Name, const QString& Value)
{
    if (Name.isEmpty())
        return false;
    HtTreeEdited();
    if (IsIdName(Name))
        HtNodeIdChanged();
    int Index;
    if (Find(Name, Index)) {
        THtAttribute& A = FList[std::size_t(Index)];
        // A bare attribute set to the value it already holds answers False, yet it still loses its
        // Valueless mark below.
        const bool Changed = A.Value != Value;
        if (Changed)
            A.Value = Value;
        A.Valueless = false;
        return Changed;
    }
    InsertAt(Index, StoredName(Name), Value);
    return true;
}

void THtAttributes::SetValue(int Index, const QString& Value)
{
    // Item raises on a bad index here, before any edit is announced.
    THtAttribute& A = const_cast<THtAttribute&>(Item(Index));
    HtTreeEdited();
    if (IsIdName(A.Name))
        HtNodeIdChanged();
    A.Value = Value;
    A.Valueless = false;
}

void THtAttributes::ClearAttr(QStringView Name)
{
    int Index;
    // An absent name leaves the list as it is and announces nothing.
    if (!Find(Name, Index))
        return;
    HtTreeEdited();
    if (IsIdName(Name))
        HtNodeIdChanged();
    FList.erase(FList.begin() + Index);
}

void THtAttributes::Clear()
{
    HtTreeEdited();
    HtNodeIdChanged();
    FList.clear();
}

bool THtAttributes::HasIdName() const
{
    if (FList.empty())
        return false;
    if (!CaseSensitive)
        return Indexof(u"id") >= 0;
    // A case-sensitive list matches names exactly, so the four spellings of id are looked up one
    // by one.
    return Indexof(u"id") >= 0 || Indexof(u"ID") >= 0 || Indexof(u"Id") >= 0 || Indexof(u"iD") >= 0;
}
