#pragma once
// Chunked builders of the engine's text output: TFastString for UTF-16 text,
// TFastRawString for bytes. Appends go into the last chunk; when it is full a
// new chunk of at least Delta units starts, and an appended piece is never
// split across chunks. Every append answers the builder, so calls chain.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

class QIODevice;

// The shared chunk chain; TSelf is the builder class that the appends answer.
template <class TUnit, class TSelf>
class THtChunkedBuilder
{
public:
    explicit THtChunkedBuilder(int ADelta) : FDelta(ADelta) {}
    ~THtChunkedBuilder() { Clear(); }
    THtChunkedBuilder(const THtChunkedBuilder&) = delete;
    THtChunkedBuilder& operator=(const THtChunkedBuilder&) = delete;

    TSelf& Add(const TUnit* Src, qsizetype L)
    {
        if (L <= 0)
            return Self();
        std::memcpy(BeginWrite(L), Src, std::size_t(L) * sizeof(TUnit));
        Commit(L);
        return Self();
    }
    TSelf& AddChar(TUnit c)
    {
        *BeginWrite(1) = c;
        Commit(1);
        return Self();
    }
    TSelf& Add2Char(TUnit c1, TUnit c2)
    {
        TUnit* Dest = BeginWrite(2);
        Dest[0] = c1;
        Dest[1] = c2;
        Commit(2);
        return Self();
    }
    TSelf& AddSpaces(qsizetype SpaceCount);

    qsizetype TotalLength() const { return FBeforeTail + FTail->Used; }
    // The last unit, 0 when empty.
    TUnit LastUnit() const;

    // Case-sensitive; False for an empty builder, an empty s or an s longer
    // than the text.
    bool StartsWith(const TUnit* S, qsizetype Len) const;
    // Case-sensitive; True for an empty s on a non-empty builder.
    bool EndsWith(const TUnit* S, qsizetype Len) const;
    // 1-based position of the first occurrence, 0 when absent or s is empty.
    qsizetype PosOf(const TUnit* S, qsizetype Len) const;

    // Frees every buffer: the state of a new builder.
    void Clear();
    // Empties the builder, keeping the first buffer for reuse.
    void ClearandLeaveSpace();
    void DeletefromEnd(qsizetype ACount);

    // Layout, for callers that size their deltas and for tests.
    int ChunkCount() const;
    qsizetype TailCapacity() const { return FTail->Capacity; }
    int Delta() const { return FDelta; }

protected:
    struct TChunk
    {
        std::unique_ptr<TUnit[]> Data;
        qsizetype Capacity = 0;
        qsizetype Used = 0;
        std::unique_ptr<TChunk> Next;
    };

    TSelf& Self() { return static_cast<TSelf&>(*this); }
    // Room for N units in the tail (a new chunk when needed); the caller
    // writes at most N units there and commits what it wrote.
    TUnit* BeginWrite(qsizetype N)
    {
        if (FTail->Capacity - FTail->Used >= N)
            return FTail->Data.get() + FTail->Used;
        return StartChunk(N);
    }
    void Commit(qsizetype Written) { FTail->Used += Written; }
    // A new tail for at least N units; answers its start.
    TUnit* StartChunk(qsizetype N);
    // Copies the text into Dest, which holds TotalLength units.
    void CopyTo(TUnit* Dest) const;
    // Replaces the content by Len units (one chunk).
    void Reset(const TUnit* Src, qsizetype Len);
    // Drops trailing units for which Trim answers true.
    void TrimTrailing(bool (*Trim)(TUnit));
    void Prepend(const TUnit* Src, qsizetype Len);
    void Grab(THtChunkedBuilder& Source);
    // Whether the units from the chunk position (Chunk, Offset) on equal S.
    static bool MatchAt(const TChunk* Chunk, qsizetype Offset, const TUnit* S, qsizetype Len);

    TChunk FFirst;
    TChunk* FTail = &FFirst;
    qsizetype FBeforeTail = 0;  // units in the chunks before the tail
    int FDelta;
};

class TFastString : public THtChunkedBuilder<char16_t, TFastString>
{
    using Base = THtChunkedBuilder<char16_t, TFastString>;

public:
    explicit TFastString(int ADelta = 1024) : Base(ADelta) {}

    using Base::Add;
    TFastString& Add(QStringView s) { return Add(s.utf16(), s.size()); }
    TFastString& Add(const QString& s) { return Add(QStringView(s)); }
    TFastString& Add(const QChar* Src, qsizetype L) { return Add(reinterpret_cast<const char16_t*>(Src), L); }
    TFastString& AddChar(QChar c) { return Base::AddChar(c.unicode()); }
    TFastString& Add2Char(QChar c1, QChar c2) { return Base::Add2Char(c1.unicode(), c2.unicode()); }
    // Decimal form, "-" for negative values.
    TFastString& Add(std::int64_t Value);
    TFastString& Add(int Value) { return Add(std::int64_t(Value)); }
    // Compact number: at most Digits (0..8) decimals rounded to nearest with
    // ties to even, no trailing zeros, no point for integers, "0" before the
    // point only when Zero.
    TFastString& Add(double Value, int Digits, bool Zero);
    // Value escaped for a JSON string literal, without the quotes.
    TFastString& AddJSON(QStringView Value);

    void ToString(QString& s) const { s = AsString(); }
    QString AsString() const;
    // The text from the 1-based StartPos on.
    void ToStringFrom(QString& s, qsizetype StartPos) const;
    QChar LastChar() const { return QChar(LastUnit()); }

    bool StartsWith(QStringView s) const { return Base::StartsWith(s.utf16(), s.size()); }
    bool EndsWith(QStringView s) const { return Base::EndsWith(s.utf16(), s.size()); }
    qsizetype PosOf(QStringView s) const { return Base::PosOf(s.utf16(), s.size()); }

    // Characters up to U+0020 (Blanks) or spaces only, across chunks.
    void TrimTrailingBlanks();
    void TrimTrailingSpaces();
    void Prepend(QStringView s) { Base::Prepend(s.utf16(), s.size()); }
    // Appends ASource: a single, less than half full chunk is copied and
    // ASource keeps it; otherwise its chunks move over, leaving it empty.
    void Grab(TFastString& ASource) { Base::Grab(ASource); }

    // The text as UTF-16 code units, no byte-order mark. Raises EWriteError.
    void SavetoStream(QIODevice* AStream) const;
    // Buffer holds at least TotalLength characters.
    void SavetoBuffer(QChar* ABuffer) const { CopyTo(reinterpret_cast<char16_t*>(ABuffer)); }

    // The encoding writers mean for the text; the builder never reads it.
    QString Charset;
};

class TFastRawString : public THtChunkedBuilder<char, TFastRawString>
{
    using Base = THtChunkedBuilder<char, TFastRawString>;

public:
    explicit TFastRawString(int ADelta = 1024) : Base(ADelta) {}

    using Base::Add;
    TFastRawString& Add(const QByteArray& s) { return Add(s.constData(), s.size()); }
    TFastRawString& Add(const void* Src, qsizetype Len) { return Add(static_cast<const char*>(Src), Len); }
    TFastRawString& AddInt(int Value);
    // The UTF-8 bytes of s; an unpaired surrogate becomes U+FFFD.
    TFastRawString& AddUTF8(QStringView s);

    void ToString(QByteArray& s) const { s = AsBytes(); }
    void ToUTF8String(QByteArray& s) const { s = AsBytes(); }
    QByteArray AsBytes() const;
    QByteArray AsString() const { return AsBytes(); }

    bool StartsWith(const QByteArray& s) const { return Base::StartsWith(s.constData(), s.size()); }
    qsizetype PosOf(const QByteArray& s) const { return Base::PosOf(s.constData(), s.size()); }
};

extern template class THtChunkedBuilder<char16_t, TFastString>;
extern template class THtChunkedBuilder<char, TFastRawString>;

// Receives text gathered by the streaming XML parser; false stops it.
using THtTextCallback = std::function<bool(void* Sender, TFastString& AText)>;
