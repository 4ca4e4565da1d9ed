#include "platform/strings/string_list.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

QString DelimitedText(const QStringList& Items)
{
    if (Items.size() == 1 && Items[0].isEmpty())
        return QStringLiteral("\"\"");
    QString Result;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (i > 0)
            Result += ',';
        const QString& Item = Items[i];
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
    Delete(Index);
    Insert(Index, S);
}

void TStrings::LoadFromStream(QIODevice& Stream)
{
    QByteArray Bytes = Stream.readAll();
    QStringConverter::Encoding Encoding = QStringConverter::Utf8;
    qsizetype BomSize = 0;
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

int TStrings::Add(const QString& S)
{
    const int Index = GetCount();
    Insert(Index, S);
    return Index;
}

void TStrings::AddStrings(const TStrings& Strings)
{
    AddStrings(Strings.ToStringList());
}

void TStrings::AddStrings(const QStringList& Strings)
{
    for (const QString& S : Strings)
        Add(S);
}

void TStrings::Assign(const TStrings& Strings)
{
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

void TStringList::Insert(int Index, const QString& S)
{
    CheckIndex(Index, GetCount());
    FLines.insert(Index, S);
}

void TStringList::Put(int Index, const QString& S)
{
    CheckIndex(Index, GetCount() - 1);
    FLines[Index] = S;
}

void TStringList::CheckIndex(int Index, int Limit)
{
    if (Index < 0 || Index > Limit)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}
