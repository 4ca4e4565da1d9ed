#include "snippetry/foundation/hash_container.h"

#include <QChar>

namespace {

// FNV-1a over characters, finished by the bit mixer.
class TTextHasher
{
public:
    void Add(char32_t C)
    {
        FHash ^= C;
        FHash *= 0x100000001b3ULL;
    }
    std::size_t Result() const { return MixHashBits(FHash); }

private:
    std::uint64_t FHash = 0xcbf29ce484222325ULL;
};

char16_t FoldWide(char16_t C)
{
    return static_cast<char16_t>(QChar::toCaseFolded(static_cast<char32_t>(C)));
}

// Bytes that do not start a well-formed UTF-8 sequence are read as values
// above the Unicode range, one per byte.
constexpr char32_t StrayByteBase = 0x110000;

// Reads the next character of UTF-8 text, case-folded when Fold is set.
class TAnsiReader
{
public:
    TAnsiReader(const QByteArray& Text, bool Fold)
        : FNext(Text.constData()), FEnd(Text.constData() + Text.size()), FFold(Fold)
    {}
    bool AtEnd() const { return FNext == FEnd; }

    char32_t Next()
    {
        const char32_t C = Decode();
        if (!FFold)
            return C;
        if (C < 0x80)
            return C >= 'A' && C <= 'Z' ? C + ('a' - 'A') : C;
        return C < StrayByteBase ? QChar::toCaseFolded(C) : C;
    }

private:
    char32_t Decode()
    {
        const unsigned char Lead = static_cast<unsigned char>(*FNext);
        int Length;
        char32_t C;
        char32_t Least;
        if (Lead < 0x80) {
            ++FNext;
            return Lead;
        } else if ((Lead & 0xE0) == 0xC0) {
            Length = 2, C = Lead & 0x1F, Least = 0x80;
        } else if ((Lead & 0xF0) == 0xE0) {
            Length = 3, C = Lead & 0x0F, Least = 0x800;
        } else if ((Lead & 0xF8) == 0xF0) {
            Length = 4, C = Lead & 0x07, Least = 0x10000;
        } else {
            return Stray(Lead);
        }
        if (FEnd - FNext < Length)
            return Stray(Lead);
        for (int I = 1; I < Length; ++I) {
            const unsigned char Trail = static_cast<unsigned char>(FNext[I]);
            if ((Trail & 0xC0) != 0x80)
                return Stray(Lead);
            C = (C << 6) | (Trail & 0x3F);
        }
        if (C < Least || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
            return Stray(Lead);
        FNext += Length;
        return C;
    }
    char32_t Stray(unsigned char Byte)
    {
        ++FNext;
        return StrayByteBase + Byte;
    }

    const char* FNext;
    const char* FEnd;
    bool FFold;
};

}  // namespace

std::size_t TWideTextKeys::Hash(const QString& Key) const
{
    TTextHasher Hasher;
    for (const QChar C : Key)
        Hasher.Add(CaseSensitive ? C.unicode() : FoldWide(C.unicode()));
    return Hasher.Result();
}

bool TWideTextKeys::Equal(const QString& A, const QString& B) const
{
    if (A.size() != B.size())
        return false;
    if (CaseSensitive)
        return A == B;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (A[I] != B[I] && FoldWide(A[I].unicode()) != FoldWide(B[I].unicode()))
            return false;
    return true;
}

std::size_t TAnsiTextKeys::Hash(const QByteArray& Key) const
{
    TTextHasher Hasher;
    for (TAnsiReader Reader(Key, !CaseSensitive); !Reader.AtEnd();)
        Hasher.Add(Reader.Next());
    return Hasher.Result();
}

bool TAnsiTextKeys::Equal(const QByteArray& A, const QByteArray& B) const
{
    if (A == B)
        return true;
    if (CaseSensitive)
        return false;
    TAnsiReader ReadA(A, true);
    TAnsiReader ReadB(B, true);
    while (!ReadA.AtEnd() && !ReadB.AtEnd())
        if (ReadA.Next() != ReadB.Next())
            return false;
    return ReadA.AtEnd() && ReadB.AtEnd();
}

void CheckHashSlot(int Index, int SlotCount, bool Deleted)
{
    if (Index < 0 || Index >= SlotCount)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    if (Deleted)
        throw EHashError(QStringLiteral("Hash item %1 is deleted").arg(Index));
}
