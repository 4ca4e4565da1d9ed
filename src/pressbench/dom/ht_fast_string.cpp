#include "pressbench/dom/ht_fast_string.h"

#include "platform/core/errors.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

// Chunk chain

template <class TUnit, class TSelf>
TUnit* THtChunkedBuilder<TUnit, TSelf>::StartChunk(qsizetype N)
{
    // The rest of the tail is abandoned: a piece never spans two chunks.
    if (FTail->Data) {
        FBeforeTail += FTail->Used;
        FTail->Next = std::make_unique<TChunk>();
        FTail = FTail->Next.get();
    }
    const qsizetype Capacity = std::max<qsizetype>(FDelta, N);
    FTail->Data = std::make_unique_for_overwrite<TUnit[]>(std::size_t(Capacity));
    FTail->Capacity = Capacity;
    FTail->Used = 0;
    return FTail->Data.get();
}

template <class TUnit, class TSelf>
TSelf& THtChunkedBuilder<TUnit, TSelf>::AddSpaces(qsizetype SpaceCount)
{
    if (SpaceCount <= 0)
        return Self();
    std::fill_n(BeginWrite(SpaceCount), SpaceCount, TUnit(' '));
    Commit(SpaceCount);
    return Self();
}

template <class TUnit, class TSelf>
TUnit THtChunkedBuilder<TUnit, TSelf>::LastUnit() const
{
    if (FTail->Used > 0)
        return FTail->Data[FTail->Used - 1];
    // The tail may be empty after DeletefromEnd or Grab: find the last unit.
    TUnit Last = 0;
    for (const TChunk* C = &FFirst; C; C = C->Next.get())
        if (C->Used > 0)
            Last = C->Data[C->Used - 1];
    return Last;
}

template <class TUnit, class TSelf>
bool THtChunkedBuilder<TUnit, TSelf>::MatchAt(const TChunk* Chunk, qsizetype Offset, const TUnit* S, qsizetype Len)
{
    while (Len > 0 && Chunk) {
        const qsizetype n = std::min(Len, Chunk->Used - Offset);
        if (n > 0) {
            if (std::memcmp(Chunk->Data.get() + Offset, S, std::size_t(n) * sizeof(TUnit)) != 0)
                return false;
            S += n;
            Len -= n;
        }
        Chunk = Chunk->Next.get();
        Offset = 0;
    }
    return Len == 0;
}

template <class TUnit, class TSelf>
bool THtChunkedBuilder<TUnit, TSelf>::StartsWith(const TUnit* S, qsizetype Len) const
{
    return Len > 0 && Len <= TotalLength() && MatchAt(&FFirst, 0, S, Len);
}

template <class TUnit, class TSelf>
bool THtChunkedBuilder<TUnit, TSelf>::EndsWith(const TUnit* S, qsizetype Len) const
{
    const qsizetype Total = TotalLength();
    if (Total == 0 || Len > Total)
        return false;
    if (Len == 0)
        return true;
    if (FTail->Used >= Len)
        return std::memcmp(FTail->Data.get() + FTail->Used - Len, S, std::size_t(Len) * sizeof(TUnit)) == 0;
    qsizetype Start = Total - Len;
    const TChunk* C = &FFirst;
    while (Start >= C->Used) {
        Start -= C->Used;
        C = C->Next.get();
    }
    return MatchAt(C, Start, S, Len);
}

template <class TUnit, class TSelf>
qsizetype THtChunkedBuilder<TUnit, TSelf>::PosOf(const TUnit* S, qsizetype Len) const
{
    if (Len <= 0 || Len > TotalLength())
        return 0;
    qsizetype Before = 0;
    for (const TChunk* C = &FFirst; C; Before += C->Used, C = C->Next.get()) {
        const TUnit* Begin = C->Data.get();
        const TUnit* End = Begin + C->Used;
        // Inside the chunk first, then the starts whose match runs into the
        // following chunks: that keeps the first occurrence first.
        const TUnit* Hit = std::search(Begin, End, S, S + Len);
        if (Hit != End)
            return Before + (Hit - Begin) + 1;
        for (qsizetype i = std::max<qsizetype>(0, C->Used - Len + 1); i < C->Used; ++i)
            if (Begin[i] == S[0] && MatchAt(C, i, S, Len))
                return Before + i + 1;
    }
    return 0;
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::Clear()
{
    // Unlinked one by one, so a long chain never recurses.
    while (FFirst.Next)
        FFirst.Next = std::move(FFirst.Next->Next);
    FFirst.Data.reset();
    FFirst.Capacity = 0;
    FFirst.Used = 0;
    FTail = &FFirst;
    FBeforeTail = 0;
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::ClearandLeaveSpace()
{
    while (FFirst.Next)
        FFirst.Next = std::move(FFirst.Next->Next);
    FFirst.Used = 0;
    FTail = &FFirst;
    FBeforeTail = 0;
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::CopyTo(TUnit* Dest) const
{
    for (const TChunk* C = &FFirst; C; C = C->Next.get()) {
        if (C->Used > 0)
            std::memcpy(Dest, C->Data.get(), std::size_t(C->Used) * sizeof(TUnit));
        Dest += C->Used;
    }
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::Reset(const TUnit* Src, qsizetype Len)
{
    Clear();
    Add(Src, Len);
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::DeletefromEnd(qsizetype ACount)
{
    if (ACount <= 0)
        return;
    if (FTail->Used >= ACount) {
        FTail->Used -= ACount;
        return;
    }
    const qsizetype Keep = std::max<qsizetype>(0, TotalLength() - ACount);
    auto Text = std::make_unique_for_overwrite<TUnit[]>(std::size_t(TotalLength()));
    CopyTo(Text.get());
    Reset(Text.get(), Keep);
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::TrimTrailing(bool (*Trim)(TUnit))
{
    while (FTail->Used > 0 && Trim(FTail->Data[FTail->Used - 1]))
        --FTail->Used;
    if (FTail->Used > 0 || FBeforeTail == 0)
        return;
    // The tail ran empty: the blanks may go on in the chunks before it.
    const qsizetype Total = TotalLength();
    auto Text = std::make_unique_for_overwrite<TUnit[]>(std::size_t(Total));
    CopyTo(Text.get());
    qsizetype Keep = Total;
    while (Keep > 0 && Trim(Text[Keep - 1]))
        --Keep;
    Reset(Text.get(), Keep);
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::Prepend(const TUnit* Src, qsizetype Len)
{
    if (Len <= 0)
        return;
    auto Second = std::make_unique<TChunk>();
    Second->Data = std::move(FFirst.Data);
    Second->Capacity = FFirst.Capacity;
    Second->Used = FFirst.Used;
    Second->Next = std::move(FFirst.Next);
    auto Data = std::make_unique_for_overwrite<TUnit[]>(std::size_t(Len));
    std::memcpy(Data.get(), Src, std::size_t(Len) * sizeof(TUnit));
    if (FTail == &FFirst)
        FTail = Second.get();
    FFirst.Data = std::move(Data);
    FFirst.Capacity = Len;
    FFirst.Used = Len;
    FFirst.Next = std::move(Second);
    FBeforeTail += Len;
}

template <class TUnit, class TSelf>
void THtChunkedBuilder<TUnit, TSelf>::Grab(THtChunkedBuilder& Source)
{
    if (&Source == this || Source.TotalLength() == 0)
        return;
    if (Source.FTail == &Source.FFirst && Source.FFirst.Used * 2 < Source.FFirst.Capacity) {
        Add(Source.FFirst.Data.get(), Source.FFirst.Used);
        return;
    }
    const qsizetype SourceBeforeTail = Source.FBeforeTail;
    auto Moved = std::make_unique<TChunk>();
    Moved->Data = std::move(Source.FFirst.Data);
    Moved->Capacity = Source.FFirst.Capacity;
    Moved->Used = Source.FFirst.Used;
    Moved->Next = std::move(Source.FFirst.Next);
    TChunk* NewTail = Source.FTail == &Source.FFirst ? Moved.get() : Source.FTail;
    FBeforeTail += FTail->Used + SourceBeforeTail;
    FTail->Next = std::move(Moved);
    FTail = NewTail;
    Source.Clear();
}

template <class TUnit, class TSelf>
int THtChunkedBuilder<TUnit, TSelf>::ChunkCount() const
{
    int n = 0;
    for (const TChunk* C = &FFirst; C; C = C->Next.get())
        if (C->Data)
            ++n;
    return n;
}

template class THtChunkedBuilder<char16_t, TFastString>;
template class THtChunkedBuilder<char, TFastRawString>;

namespace {

// "00" to "99", two characters per number.
constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

// Writes the decimal digits of Value to the end of a 20-unit scratch and
// answers where they begin.
template <class TUnit>
TUnit* FormatDigits(std::uint64_t Value, TUnit* End)
{
    TUnit* p = End;
    while (Value >= 100) {
        const unsigned Pair = unsigned(Value % 100) * 2;
        Value /= 100;
        *--p = TUnit(DigitPairs[Pair + 1]);
        *--p = TUnit(DigitPairs[Pair]);
    }
    if (Value >= 10) {
        *--p = TUnit(DigitPairs[Value * 2 + 1]);
        *--p = TUnit(DigitPairs[Value * 2]);
    } else {
        *--p = TUnit('0' + Value);
    }
    return p;
}

template <class TBuilder, class TUnit>
void AddDecimal(TBuilder& B, std::int64_t Value)
{
    TUnit Scratch[21];
    TUnit* End = Scratch + 21;
    const std::uint64_t Magnitude = Value < 0 ? 0 - std::uint64_t(Value) : std::uint64_t(Value);
    TUnit* p = FormatDigits(Magnitude, End);
    if (Value < 0)
        *--p = TUnit('-');
    B.Add(p, End - p);
}

constexpr double Pow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// Scaled values stay below 2^53, where doubles still hold every integer.
constexpr double MaxScaled = 9007199254740992.0;

bool IsBlank(char16_t c)
{
    return c <= 0x20;
}

bool IsSpace(char16_t c)
{
    return c == 0x20;
}

}  // namespace

// TFastString

TFastString& TFastString::Add(std::int64_t Value)
{
    AddDecimal<TFastString, char16_t>(*this, Value);
    return *this;
}

TFastString& TFastString::Add(double Value, int Digits, bool Zero)
{
    if (!std::isfinite(Value))
        return AddChar(u'0');
    Digits = std::clamp(Digits, 0, 8);
    // Fewer decimals where the scaled value would lose integer precision.
    while (Digits > 0 && std::fabs(Value) * Pow10[Digits] >= MaxScaled)
        --Digits;
    const double Rounded = std::nearbyint(Value);
    if (Digits == 0 || std::fabs(Value - Rounded) * Pow10[Digits] < 0.5) {
        if (std::fabs(Rounded) < MaxScaled)
            return Add(std::int64_t(Rounded));
        return Add(QString::number(Rounded, 'f', 0));
    }
    const auto N = std::int64_t(std::nearbyint(Value * Pow10[Digits]));
    if (N == 0)
        return AddChar(u'0');
    char16_t Scratch[20];
    char16_t* End = Scratch + 20;
    char16_t* First = FormatDigits(N < 0 ? 0 - std::uint64_t(N) : std::uint64_t(N), End);
    const qsizetype Count = End - First;

    // Sign, "0", point, leading fraction zeros and digits: at most 11 + 20.
    char16_t* Dest = BeginWrite(32);
    char16_t* p = Dest;
    if (N < 0)
        *p++ = u'-';
    if (Count > Digits) {
        p = std::copy(First, End - Digits, p);
        *p++ = u'.';
        p = std::copy(End - Digits, End, p);
    } else {
        if (Zero)
            *p++ = u'0';
        *p++ = u'.';
        p = std::fill_n(p, Digits - Count, u'0');
        p = std::copy(First, End, p);
    }
    while (p[-1] == u'0')
        --p;
    // A fraction that rounded to zeros leaves no point behind.
    if (p[-1] == u'.')
        --p;
    Commit(p - Dest);
    return *this;
}

TFastString& TFastString::AddJSON(QStringView Value)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    BeginWrite(Value.size());
    const char16_t* Src = Value.utf16();
    const qsizetype Len = Value.size();
    qsizetype RunStart = 0;
    for (qsizetype i = 0; i < Len; ++i) {
        const char16_t c = Src[i];
        char16_t Escape = 0;
        switch (c) {
        case 0x08: Escape = u'b'; break;
        case 0x09: Escape = u't'; break;
        case 0x0A: Escape = u'n'; break;
        case 0x0D: Escape = u'r'; break;
        case u'"':
        case u'/':
        case u'\\': Escape = c; break;
        default:
            if (c >= 0x20)
                continue;
        }
        Add(Src + RunStart, i - RunStart);
        RunStart = i + 1;
        if (Escape) {
            Add2Char(u'\\', Escape);
        } else {
            char16_t* Dest = BeginWrite(6);
            const char16_t Unicode[6] = {u'\\', u'u', u'0', u'0', char16_t(Hex[c >> 4]), char16_t(Hex[c & 0xF])};
            std::copy_n(Unicode, 6, Dest);
            Commit(6);
        }
    }
    return Add(Src + RunStart, Len - RunStart);
}

QString TFastString::AsString() const
{
    QString s(TotalLength(), Qt::Uninitialized);
    CopyTo(reinterpret_cast<char16_t*>(s.data()));
    return s;
}

void TFastString::ToStringFrom(QString& s, qsizetype StartPos) const
{
    if (StartPos <= 1) {
        s = AsString();
        return;
    }
    const qsizetype Total = TotalLength();
    if (StartPos > Total) {
        s.clear();
        return;
    }
    s = QString(Total - StartPos + 1, Qt::Uninitialized);
    auto* Dest = reinterpret_cast<char16_t*>(s.data());
    qsizetype Skip = StartPos - 1;
    for (const TChunk* C = &FFirst; C; C = C->Next.get()) {
        if (Skip >= C->Used) {
            Skip -= C->Used;
            continue;
        }
        const qsizetype n = C->Used - Skip;
        std::memcpy(Dest, C->Data.get() + Skip, std::size_t(n) * sizeof(char16_t));
        Dest += n;
        Skip = 0;
    }
}

void TFastString::TrimTrailingBlanks()
{
    TrimTrailing(&IsBlank);
}

void TFastString::TrimTrailingSpaces()
{
    TrimTrailing(&IsSpace);
}

void TFastString::SavetoStream(QIODevice* AStream) const
{
    for (const TChunk* C = &FFirst; C; C = C->Next.get()) {
        const qint64 Size = C->Used * qint64(sizeof(char16_t));
        if (Size > 0 && AStream->write(reinterpret_cast<const char*>(C->Data.get()), Size) != Size)
            throw EWriteError(QStringLiteral("Stream write error"));
    }
}

// TFastRawString

TFastRawString& TFastRawString::AddInt(int Value)
{
    AddDecimal<TFastRawString, char>(*this, Value);
    return *this;
}

TFastRawString& TFastRawString::AddUTF8(QStringView s)
{
    const qsizetype Len = s.size();
    if (Len == 0)
        return *this;
    const char16_t* Src = s.utf16();
    auto* Dest = reinterpret_cast<unsigned char*>(BeginWrite(3 * Len));
    unsigned char* p = Dest;
    qsizetype i = 0;
    while (i < Len) {
        if (i + 1 < Len && (Src[i] | Src[i + 1]) < 0x80) {
            *p++ = static_cast<unsigned char>(Src[i]);
            *p++ = static_cast<unsigned char>(Src[i + 1]);
            i += 2;
            continue;
        }
        char32_t Code = Src[i++];
        if (QChar::isHighSurrogate(Code) && i < Len && QChar::isLowSurrogate(Src[i]))
            Code = QChar::surrogateToUcs4(char16_t(Code), Src[i++]);
        else if (QChar::isSurrogate(Code))
            Code = 0xFFFD;
        if (Code < 0x80) {
            *p++ = static_cast<unsigned char>(Code);
        } else if (Code < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (Code >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (Code & 0x3F));
        } else if (Code < 0x10000) {
            *p++ = static_cast<unsigned char>(0xE0 | (Code >> 12));
            *p++ = static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (Code & 0x3F));
        } else {
            *p++ = static_cast<unsigned char>(0xF0 | (Code >> 18));
            *p++ = static_cast<unsigned char>(0x80 | ((Code >> 12) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | ((Code >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (Code & 0x3F));
        }
    }
    Commit(p - Dest);
    return *this;
}

QByteArray TFastRawString::AsBytes() const
{
    QByteArray s(TotalLength(), Qt::Uninitialized);
    CopyTo(s.data());
    return s;
}
