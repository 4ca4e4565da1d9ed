/*
 * Builds the text, comma and "Name=Value" forms of a line list purely on the virtual slots, so a
 * derived list supplies storage and inherits the rest. The setters for whole texts clear the list
 * and then feed it line by line through Add, which ends in Insert. TStringList stores the lines
 * and, when sorted, lets Insert choose the position itself.
 */
#include "string_list.h"

#include "file_helpers.h"

#include "platform/core/errors.h"

#include <algorithm>

int TStrings::Add(const QString& S)
{
    Insert(Count(), S);
    return Count() - 1;
}

int TStrings::IndexOf(const QString& S) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TStrings::Text() const
{
    QString R;
    for (int i = 0; i < Count(); ++i)
        R += Get(i) + QStringLiteral("\r\n");
    return R;
}

void TStrings::SetText(const QString& S)
{
    Clear();
    QString Line;
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (S[i] != u'\r' && S[i] != u'\n') {
            Line += S[i];
            continue;
        }
        // CR LF counts as one line end, so its LF is skipped here; otherwise each such pair would
        // add an extra empty line.
        if (S[i] == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n')
            ++i;
        Add(Line);
        Line.clear();
    }
    // Only text after the last line end is left over: "a\nb" gives two lines, and "a\n" gives one.
    if (!Line.isEmpty())
        Add(Line);
}

QString TStrings::CommaText() const
{
    QStringList Parts;
    for (int i = 0; i < Count(); ++i) {
        QString S = Get(i);
        // An empty line has to be written as a quoted pair, because SetCommaText treats a run of
        // commas as a single separator and would lose it.
        if (S.isEmpty() || S.contains(u',') || S.contains(u' ') || S.contains(u'"'))
            S = u'"' + S.replace(u'"', QStringLiteral("\"\"")) + u'"';
        Parts << S;
    }
    return Parts.join(u',');
}

void TStrings::SetCommaText(const QString& S)
{
    Clear();
    qsizetype i = 0;
    while (i < S.size()) {
        QString Item;
        if (S[i] == u'"') {
            for (++i; i < S.size(); ++i) {
                // A quote closes the item unless another quote follows; a doubled one is stepped
                // over below and kept once. An item whose quote is never closed runs to the end of
                // the text.
                if (S[i] == u'"' && (i + 1 >= S.size() || S[i + 1] != u'"'))
                    break;
                if (S[i] == u'"')
                    ++i;
                Item += S[i];
            }
            ++i;
        }
        while (i < S.size() && S[i] != u',' && S[i] != u' ')
            Item += S[i++];
        Add(Item);
        while (i < S.size() && (S[i] == u',' || S[i] == u' '))
            ++i;
    }
}

QString TStrings::Names(int Index) const
{
    const QString S = Get(Index);
    // Splits at the first "=", so "a=b=c" has the name "a" and the value "b=c".
    const qsizetype Eq = S.indexOf(u'=');
    return Eq < 0 ? QString() : S.left(Eq);
}

QString TStrings::Values(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return Get(i).mid(Name.size() + 1);
    return {};
}

void TStrings::SetValues(const QString& Name, const QString& Value)
{
    for (int i = 0; i < Count(); ++i)
        if (Names(i).compare(Name, Qt::CaseInsensitive) == 0) {
            if (Value.isEmpty())
                Delete(i);
            else
                Put(i, Name + u'=' + Value);
            return;
        }
    if (!Value.isEmpty())
        Add(Name + u'=' + Value);
}

void TStrings::LoadFromFile(const QString& FileName)
{
    SetText(TFile::ReadAllText(FileName));
}

void TStrings::SaveToFile(const QString& FileName) const
{
    TFile::WriteAllText(FileName, Text());
}

void TStringList::CheckIndex(int Index, int Limit) const
{
    if (Index < 0 || Index > Limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

QString TStringList::Get(int Index) const
{
    CheckIndex(Index, Count() - 1);
    return FItems[Index];
}

void TStringList::Put(int Index, const QString& S)
{
    CheckIndex(Index, Count() - 1);
    FItems[Index] = S;
}

void TStringList::Insert(int Index, const QString& S)
{
    // The binary search needs FItems already ordered by this same comparison. Index is ignored and
    // not even checked.
    if (FSorted) {
        FItems.insert(
            std::lower_bound(FItems.begin(), FItems.end(), S,
                             [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; }),
            S);
        return;
    }
    // The limit is Count here, not Count - 1, so that inserting just behind the last line works.
    CheckIndex(Index, Count());
    FItems.insert(Index, S);
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, Count() - 1);
    FItems.removeAt(Index);
}

void TStringList::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
}

void TStringList::SetSorted(bool Value)
{
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}
