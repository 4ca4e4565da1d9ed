#include "snippetry/mail/mail_string_list.h"

#include "platform/core/code_page.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/mail/kol_str_list.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <cstring>
#include <utility>

namespace {

// Lines of UTF-16 text. Only LF ends a line; a CR right before it is part of
// the line end, any other CR stays in the line.
class TUnicodeTextReader
{
public:
    TUnicodeTextReader(QIODevice& Stream, QStringConverter::Encoding Encoding) : FStream(Stream), FDecoder(Encoding) {}

    bool Eof()
    {
        if (FPending.isEmpty() && !FDrained)
            ReadChunk();
        return FDrained && FPending.isEmpty();
    }

    QString ReadLn()
    {
        qsizetype Lf = -1;
        qsizetype From = 0;
        while ((Lf = FPending.indexOf('\n', From)) < 0 && !FDrained) {
            From = FPending.size();
            ReadChunk();
        }
        if (Lf < 0)
            return std::exchange(FPending, QString());
        QString Line = FPending.left(Lf);
        FPending.remove(0, Lf + 1);
        if (Line.endsWith('\r'))
            Line.chop(1);
        return Line;
    }

private:
    void ReadChunk()
    {
        char Buffer[TAnsiTextReader::BufferSize];
        const qint64 Read = FStream.read(Buffer, sizeof(Buffer));
        if (Read <= 0)
            FDrained = true;
        else
            FPending += FDecoder.decode(QByteArrayView(Buffer, Read));
    }

    QIODevice& FStream;
    QStringDecoder FDecoder;  // stateful: a pair split between chunks joins up
    QString FPending;
    bool FDrained = false;
};

constexpr int InitialLineSize = 150;

// Adds lines until the reader's end, or until the list holds MaxLines lines
// (MaxLines >= 1; lines already there count). NextLine gives the 8-bit line.
template <class TReader, class TNextLine>
void ReadLines(TReader& Reader, kol::TStrList& List, int MaxLines, TNextLine NextLine)
{
    while (!Reader.Eof()) {
        List.Add(NextLine());
        if (MaxLines >= 1 && List.Count() >= MaxLines)
            break;
    }
}

}  // namespace

// --- TAnsiTextReader

TAnsiTextReader::TAnsiTextReader(QIODevice& Stream)
    : FStream(Stream), FStreamBuffer(BufferSize), FSrcStreamSize(Stream.size())
{}

void TAnsiTextReader::Refill()
{
    const qint64 Read = FStream.read(FStreamBuffer.data(), BufferSize);
    FStreamIndex = 0;
    FStreamSize = Read > 0 ? static_cast<int>(Read) : 0;
    if (FStreamSize == 0 && FStream.pos() < FSrcStreamSize)
        throw EFileReadError(QStringLiteral("Can not read stream"));
    if (FStreamSize < BufferSize)
        FLastReadFlag = true;
}

bool TAnsiTextReader::Eof()
{
    if (FStreamIndex >= FStreamSize && !FLastReadFlag && FStreamSize == BufferSize)
        Refill();
    return FLastReadFlag && FStreamIndex >= FStreamSize;
}

QByteArray TAnsiTextReader::ReadLn()
{
    QByteArray Line;
    Line.reserve(InitialLineSize);
    ReadLn(Line);
    return Line;
}

void TAnsiTextReader::ReadLn(QByteArray& Line)
{
    Line.resize(0);
    for (;;) {
        if (FStreamIndex >= FStreamSize) {
            // A short read was the stream's last: it is not asked again.
            if (FLastReadFlag)
                break;
            Refill();
            if (FStreamSize == 0)
                break;
        }
        const char* Start = FStreamBuffer.data() + FStreamIndex;
        const int Left = FStreamSize - FStreamIndex;
        const char* Lf = static_cast<const char*>(std::memchr(Start, '\n', Left));
        const int Take = Lf ? static_cast<int>(Lf - Start) : Left;
        Line.append(Start, Take);
        FStreamIndex += Take;
        if (Lf) {
            ++FStreamIndex;
            // CR LF ends the line too, even when the pair was split between
            // two fills of the buffer.
            if (Line.endsWith('\r'))
                Line.chop(1);
            break;
        }
    }
}

// --- TMailStringList

TMailStringList::TMailStringList() : FList(std::make_unique<kol::TStrList>())
{}

TMailStringList::~TMailStringList() = default;

QString TMailStringList::Get(int Index) const
{
    return AnsiToUnicode(FList->Get(Index));
}

int TMailStringList::GetCount() const
{
    return FList->Count();
}

void TMailStringList::Clear()
{
    FList->Clear();
}

void TMailStringList::Delete(int Index)
{
    FList->Delete(Index);
}

void TMailStringList::Insert(int Index, const QString& S)
{
    FList->Insert(Index, UnicodeToAnsi(S));
}

QByteArray TMailStringList::GetRaw(int Index) const
{
    return FList->Get(Index);
}

void TMailStringList::AddRaw(const QByteArray& S)
{
    FList->Add(S);
}

void TMailStringList::LoadFromStream(QIODevice& Stream)
{
    LoadFromStream(Stream, -1);
}

void TMailStringList::LoadFromStream(QIODevice& Stream, int MaxLines)
{
    const QByteArray Head = Stream.peek(2);
    const bool bBigEndian = Head == QByteArrayLiteral("\xFE\xFF");
    const bool bUtf16 = Head.size() == 2 && Stream.size() - Stream.pos() > 2
                        && (Head[1] == '\0' || bBigEndian || Head == QByteArrayLiteral("\xFF\xFE"));
    if (bUtf16) {
        TUnicodeTextReader Reader(Stream, bBigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        ReadLines(Reader, *FList, MaxLines, [&] { return UnicodeToAnsi(Reader.ReadLn()); });
    } else {
        TAnsiTextReader Reader(Stream);
        QByteArray Line;
        Line.reserve(InitialLineSize);
        ReadLines(Reader, *FList, MaxLines, [&]() -> const QByteArray& {
            Reader.ReadLn(Line);
            return Line;
        });
    }
    FList->OptimizeForRead();
}

void TMailStringList::LoadFromFile(const QString& FileName, int MaxLines)
{
    QFile File(AddLongPathPrefix(FileName));
    OpenForRead(File);
    LoadFromStream(File, MaxLines);
}
