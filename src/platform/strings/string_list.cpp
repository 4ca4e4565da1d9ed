/*
 * Implements the shared operations of a line list over a handful of virtual slots, and a plain
 * list that stores its lines in a QStringList. Loading reads all bytes, picks the decoder from the
 * byte-order mark and passes the text to SetText, which clears the list and adds line by line. Add
 * ends in Insert, so a derived list controls placement there. Saving goes the other way through
 * Text and writes UTF-8, whatever encoding was found on loading.
 */
#include "platform/strings/string_list.h"

#include "platform/core/errors.h"
#include "platform/core/safe_save.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

QString DelimitedText(const QStringList& Items)
{
    // A lone empty item would otherwise give the same empty string as a list with no items.
    if (Items.size() == 1 && Items[0].isEmpty())
        return QStringLiteral("\"\"");
    QString Result;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (i > 0)
            Result += ',';
        const QString& Item = Items[i];
        // Quotes on any character up to the blank, so tabs and line breaks count too, which
        // CommaText does not check for. The items a b and c"d become "a b","c""d".
        const bool bQuote =
            std::any_of(Item.begin(), Item.end(), [](QChar C) { return C.unicode() <= ' ' || C == ',' || C == '"'; });
        if (bQuote)
            Result += '"' + QString(Item).replace('"', QStringLiteral("\"\"")) + '"';
        else
            Result += Item;
    }
    return Result;
}

void TStrings::Put(int Index, const QString& S)
{
    // After deleting the last line, Index equals the new count, so a list relying on this default
    // must accept an Insert at its end. An index out of range is left for Delete to deal with.
    Delete(Index);
    Insert(Index, S);
}

void TStrings::LoadFromStream(QIODevice& Stream)
{
    QByteArray Bytes = Stream.readAll();
    QStringConverter::Encoding Encoding = QStringConverter::Utf8;
    qsizetype BomSize = 0;
    // Set anew on each load, so a mark found in an earlier stream does not linger.
    FEncoding = TStringsEncoding::Ansi;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        FEncoding = TStringsEncoding::UTF8;
        BomSize = 3;
    } else if (Bytes.startsWith("\xFF\xFE")) {
        FEncoding = TStringsEncoding::UTF16LE;
        Encoding = QStringConverter::Utf16LE;
        BomSize = 2;
    } else if (Bytes.startsWith("\xFE\xFF")) {
        FEncoding = TStringsEncoding::UTF16BE;
        Encoding = QStringConverter::Utf16BE;
        BomSize = 2;
    }
    QStringDecoder Decoder(Encoding, QStringConverter::Flag::Stateless);
    // The mark is cut off before decoding and does not become part of the first line: the bytes FF
    // FE 41 00 are taken as UTF-16LE, two are dropped, and the text is "A".
    SetText(Decoder.decode(QByteArrayView(Bytes).sliced(BomSize)));
}

void TStrings::OpenForRead(QFile& File)
{
    // Readers keep buffers of their own.
    if (!File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(File.fileName(), File.errorString()));
}

void TStrings::LoadFromFile(const QString& FileName)
{
    QFile File(FileName);
    OpenForRead(File);
    LoadFromStream(File);
}

void TStrings::SaveToFile(const QString& FileName) const
{
    SaveBytesReplacing(FileName, Text().toUtf8());
}

int TStrings::Add(const QString& S)
{
    const int Index = GetCount();
    Insert(Index, S);
    return Index;
}

void TStrings::AddStrings(const TStrings& Strings)
{
    // Works from a copy of the lines, so a list can be added to itself: the loop runs over the
    // copy while this list grows, and ends with each line present twice.
    AddStrings(Strings.ToStringList());
}

void TStrings::AddStrings(const QStringList& Strings)
{
    for (const QString& S : Strings)
        Add(S);
}

void TStrings::Assign(const TStrings& Strings)
{
    // Without this check, assigning a list to itself would clear the lines before they could be
    // copied.
    if (&Strings == this)
        return;
    Clear();
    AddStrings(Strings);
}

int TStrings::IndexOf(const QString& S) const
{
    const int Count = GetCount();
    for (int i = 0; i < Count; ++i)
        if (Get(i).compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TStrings::Text() const
{
    QString Result;
    const int Count = GetCount();
    for (int i = 0; i < Count; ++i) {
        Result += Get(i);
        Result += QStringLiteral("\r\n");
    }
    return Result;
}

void TStrings::SetText(const QString& S)
{
    Clear();
    qsizetype Start = 0;
    const qsizetype Size = S.size();
    while (Start < Size) {
        qsizetype End = Start;
        while (End < Size && S[End] != '\r' && S[End] != '\n')
            ++End;
        Add(S.mid(Start, End - Start));
        // Moves End onto the LF of a CR LF pair, so Start lands behind both. For "a\r\n\nb" the
        // lines are "a", an empty one and "b"; a text ending in a line break leaves Start at or
        // past Size and adds nothing more.
        if (End < Size && S[End] == '\r' && End + 1 < Size && S[End + 1] == '\n')
            ++End;
        Start = End + 1;
    }
}

QStringList TStrings::ToStringList() const
{
    QStringList Result;
    const int Count = GetCount();
    Result.reserve(Count);
    for (int i = 0; i < Count; ++i)
        Result.append(Get(i));
    return Result;
}

QString TStrings::CommaText() const
{
    QStringList Parts;
    const int Count = GetCount();
    for (int i = 0; i < Count; ++i) {
        QString S = Get(i);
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
                if (S[i] == u'"' && (i + 1 >= S.size() || S[i + 1] != u'"'))
                    break;
                if (S[i] == u'"')
                    ++i;
                Item += S[i];
            }
            ++i;
        }
        // Text directly behind a closing quote still belongs to the item, so "a b"c reads as a b
        // followed by c in one line.
        while (i < S.size() && S[i] != u',' && S[i] != u' ')
            Item += S[i++];
        Add(Item);
        // Swallows the whole run of separators, so "a, b" gives two lines and "a,,b" does too. An
        // empty line survives only when written as a quoted pair.
        while (i < S.size() && (S[i] == u',' || S[i] == u' '))
            ++i;
    }
}

QString TStrings::Names(int Index) const
{
    const QString S = Get(Index);
    const qsizetype Eq = S.indexOf(u'=');
    return Eq < 0 ? QString() : S.left(Eq);
}

QString TStrings::Values(const QString& Name) const
{
    const int Count = GetCount();
    // Only the first match counts; later lines with the same name are hidden by it.
    for (int i = 0; i < Count; ++i)
        if (Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return Get(i).mid(Name.size() + 1);
    return {};
}

void TStrings::SetValues(const QString& Name, const QString& Value)
{
    const int Count = GetCount();
    for (int i = 0; i < Count; ++i)
        if (Names(i).compare(Name, Qt::CaseInsensitive) == 0) {
            // The count taken above goes stale on a delete, which is harmless because the method
            // returns right after the change.
            if (Value.isEmpty())
                Delete(i);
            else
                Put(i, Name + u'=' + Value);
            return;
        }
    if (!Value.isEmpty())
        Add(Name + u'=' + Value);
}

QString TStringList::Get(int Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return FLines[Index];
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index, GetCount() - 1);
    FLines.removeAt(Index);
}

namespace {

bool LessIgnoringCase(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) < 0;
}

}  // namespace

void TStringList::Insert(int Index, const QString& S)
{
    if (FSorted) {
        // lower_bound places S ahead of lines that differ from it only in case: "b" put into "a",
        // "B" lands at index 1.
        FLines.insert(std::lower_bound(FLines.begin(), FLines.end(), S, LessIgnoringCase), S);
        return;
    }
    CheckIndex(Index, GetCount());
    FLines.insert(Index, S);
}

void TStringList::Put(int Index, const QString& S)
{
    CheckIndex(Index, GetCount() - 1);
    FLines[Index] = S;
}

// Limit is the highest index allowed: the count for Insert, one less for access to an existing
// line. On an empty list the latter is -1, so every index is refused.
void TStringList::CheckIndex(int Index, int Limit)
{
    if (Index < 0 || Index > Limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void TStringList::Sort()
{
    // A stable sort keeps lines that differ only in case in the order they had.
    std::stable_sort(FLines.begin(), FLines.end(), LessIgnoringCase);
}

void TStringList::SetSorted(bool Value)
{
    // Sorts only on the change from unsorted to sorted, which gives Insert the order its search
    // needs. Switching it off leaves the lines where they are.
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}
