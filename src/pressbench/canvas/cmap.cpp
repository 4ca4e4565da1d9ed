/*
 * Maps character codes to targets through a list of ranges, each of which may carry a name or a
 * ligature text. AddRec fills the list and Sort orders it and builds a table for the 256 codes
 * from the lowest start; Find answers from that table or by binary search, and the decoders build
 * on Find. Changes that move or drop records must switch the table off, as it holds list indices.
 * The ambiguity tests work on whole intervals of targets instead of single codes.
 */
#include "pressbench/canvas/cmap.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <map>

namespace {

// Targets from here on are not counted by the one-to-one tests.
constexpr quint64 TargetLimit = 0x100000;
// Targets are 32-bit sums, so one past 0xFFFFFFFF continues at 0. The tests compute in 64 bits and
// subtract this to see the wrap.
constexpr quint64 CodeWrap = quint64(1) << 32;

bool IsEmptyRec(const THtCMapRec& R)
{
    // A range with its end before its start holds no codes. It has to be sorted out before CEnd -
    // CStart is taken, as the unsigned difference would come out huge.
    return R.CEnd < R.CStart;
}

// 0 stands for the whole basic plane.
qint64 CodeLimit(qint32 LastChar)
{
    return LastChar == 0 ? 0xFFFF : LastChar;
}

// Calls Visit(Lo, Hi) for the targets of R below TargetLimit: at most two
// intervals, as the targets wrap past 0xFFFFFFFF at most once. Answers False
// as soon as Visit does.
template <class TVisit>
bool ForTargetsBelowLimit(const THtCMapRec& R, TVisit Visit)
{
    if (IsEmptyRec(R))
        return true;
    const quint64 Lo = R.CBase;
    const quint64 Hi = Lo + (R.CEnd - R.CStart);
    if (Lo < TargetLimit && !Visit(Lo, std::min(Hi, TargetLimit - 1)))
        return false;
    // The second interval is the wrapped part. With CBase 0xFFFFFFFE and four codes, Hi is
    // 0x100000001 and the wrapped targets are 0 to 1.
    return Hi < CodeWrap || Visit(0, std::min(Hi - CodeWrap, TargetLimit - 1));
}

// The targets claimed so far as disjoint intervals with the name of their
// claim. Work grows with the number of records, not with their lengths, so a
// map with huge ranges is tested as fast as one with small ones.
class TTargetClaims
{
public:
    // Whether Clash(Lo, Hi, Name) holds for a claimed part of [Lo, Hi].
    template <class TClash>
    bool Clashes(quint64 Lo, quint64 Hi, TClash Clash)
    {
        // Clash is given just the shared part of the two intervals, not the whole claim.
        for (auto It = FirstOverlap(Lo); It != FClaims.end() && It->first <= Hi; ++It)
            if (Clash(std::max(Lo, It->first), std::min(Hi, It->second.Hi), It->second.Name))
                return true;
        return false;
    }
    // Claims [Lo, Hi] for Name, joining the claims it overlaps.
    void Claim(quint64 Lo, quint64 Hi, const QString& Name)
    {
        // The merged interval takes the new Name throughout, so a caller to whom names matter must
        // run Clashes first. Claiming 15 to 35 over 10 to 20 and 30 to 40 leaves one claim, 10 to
        // 40.
        auto It = FirstOverlap(Lo);
        while (It != FClaims.end() && It->first <= Hi) {
            Lo = std::min(Lo, It->first);
            Hi = std::max(Hi, It->second.Hi);
            It = FClaims.erase(It);
        }
        FClaims.emplace(Lo, TPart{Hi, Name});
    }

private:
    struct TPart
    {
        quint64 Hi;
        QString Name;
    };
    using TParts = std::map<quint64, TPart>;

    TParts::iterator FirstOverlap(quint64 Lo)
    {
        // Claims are disjoint, so of those starting at or before Lo only the last can reach it.
        // The result may still start beyond the caller's Hi, which the callers test.
        auto It = FClaims.upper_bound(Lo);
        if (It != FClaims.begin() && std::prev(It)->second.Hi >= Lo)
            --It;
        return It;
    }

    TParts FClaims;
};

// The targets of [Lo, Hi] that may repeat: the space, the tilde, the bullet.
quint64 RepeatableCount(quint64 Lo, quint64 Hi)
{
    static constexpr std::array<quint64, 3> Repeatable{32, 126, 8226};
    return quint64(std::count_if(Repeatable.begin(), Repeatable.end(), [&](quint64 T) { return T >= Lo && T <= Hi; }));
}

// The index of the first record for which Match holds.
template <class TMatch>
bool FindFirst(const THtCMAPRecs& List, qint32& Index, TMatch Match)
{
    const auto It = std::find_if(List.begin(), List.end(), Match);
    if (It == List.end())
        return false;
    Index = qint32(It - List.begin());
    return true;
}

}  // namespace

void THtCMap::AddRec(quint32 AStartChar, quint32 AEndChar, qint32 ACIDBase, const QString& ALigature,
                     const QString& AName)
{
    // Appends without regard to order; Find needs a Sort after the last AddRec.
    FList.push_back(THtCMapRec{AStartChar, AEndChar, quint32(ACIDBase), AName, ALigature});
}

PCMAPRec THtCMap::InsertRec(quint32 AStartChar, quint32 AEndChar, qint32 ACIDBase, const QString& ALigature,
                            const QString& AName)
{
    // The search relies on a list already ordered by range. The new record goes before the first
    // one that ends at or after AStartChar.
    const auto Pos =
        std::partition_point(FList.begin(), FList.end(), [&](const THtCMapRec& R) { return R.CEnd < AStartChar; });
    TableOff();
    // The pointer refers into the list and holds only until the list is next changed.
    return &*FList.insert(Pos, THtCMapRec{AStartChar, AEndChar, quint32(ACIDBase), AName, ALigature});
}

void THtCMap::Sort()
{
    // Stable, so records with the same start keep the order in which they were added.
    std::stable_sort(FList.begin(), FList.end(),
                     [](const THtCMapRec& A, const THtCMapRec& B) { return A.CStart < B.CStart; });
    TableOff();
    if (FList.empty())
        return;
    FMapLow = FList.front().CStart;
    FMapHi = FMapLow;
    FMap.fill(-1);
    // 64 bits keep this sum and the loop counter below from wrapping near 0xFFFFFFFF. A lowest
    // start of 32 gives a table for codes 32 to 287.
    const quint64 Last = quint64(FMapLow) + 255;
    for (size_t I = 0; I < FList.size() && FList[I].CStart <= Last; ++I) {
        const THtCMapRec& R = FList[I];
        if (IsEmptyRec(R))
            continue;
        for (quint64 Code = R.CStart; Code <= std::min<quint64>(R.CEnd, Last); ++Code) {
            // Where ranges overlap, the later record in the list overwrites the earlier one.
            FMap[size_t(Code - FMapLow)] = qint32(I);
            FMapHi = Code + 1;
        }
    }
}

void THtCMap::Clear()
{
    FList.clear();
    TableOff();
}

void THtCMap::TableOff()
{
    // With both bounds 0 neither table test in Find can succeed, so each lookup goes to the binary
    // search and the stale indices in FMap are not read.
    FMapLow = 0;
    FMapHi = 0;
}

PCMAPRec THtCMap::Find(quint32 C)
{
    // While the table is on, FMapLow is the lowest start in the list, so no record can hold a
    // smaller code.
    if (C < FMapLow)
        return nullptr;
    if (C < FMapHi) {
        const qint32 Index = FMap[size_t(C - FMapLow)];
        // An index of -1 marks a gap between ranges inside the table.
        return Index >= 0 ? &FList[size_t(Index)] : nullptr;
    }
    qint32 Lo = 0;
    // Signed, because Hi becomes -1 for an empty list or when the search runs off the front.
    qint32 Hi = Count() - 1;
    while (Lo <= Hi) {
        const qint32 Mid = Lo + (Hi - Lo) / 2;
        THtCMapRec& R = FList[size_t(Mid)];
        if (R.CStart <= C && C <= R.CEnd)
            return &R;
        if (R.CEnd < C)
            Lo = Mid + 1;
        else
            Hi = Mid - 1;
    }
    return nullptr;
}

quint32 THtCMap::Decode(quint32 Code)
{
    if (const PCMAPRec R = Find(Code))
        return Code + R->CBase - R->CStart;
    return IsIdentity ? Code : 0;
}

template <class TCodeAt>
QString THtCMap::DecodeCodes(qsizetype CodeCount, TCodeAt CodeAt)
{
    QString S;
    S.reserve(CodeCount);
    for (qsizetype I = 0; I < CodeCount; ++I) {
        const quint32 C = CodeAt(I);
        const PCMAPRec R = Find(C);
        if (!R) {
            // A code without a record is shifted by CIDShift and cut to 16 bits; IsIdentity plays
            // no part here, unlike in Decode.
            S += QChar(char16_t(C + quint32(CIDShift)));
        } else if (!R->Ligature.isEmpty()) {
            S += R->Ligature;
        } else {
            const quint32 U = C + R->CBase - R->CStart;
            if (U <= 0xFFFF) {
                S += QChar(char16_t(U));
            } else if (U <= 0x10FFFF) {
                S += QChar(QChar::highSurrogate(U));
                S += QChar(QChar::lowSurrogate(U));
            } else {
                // A target beyond Unicode has no surrogate pair of its own.
                S += QChar(QChar::ReplacementCharacter);
            }
        }
    }
    return S;
}

QString THtCMap::DecodeBytes(const QByteArray& B)
{
    const auto Byte = [&](qsizetype I) { return quint32(uchar(B[I])); };
    return DecodeCodes((B.size() + 1) / 2, [&](qsizetype I) {
        const qsizetype At = 2 * I;
        // Codes are two bytes, high byte first. An odd last byte forms a code by itself: 00 41 42
        // gives 0x0041 and 0x42.
        return At + 1 < B.size() ? Byte(At) << 8 | Byte(At + 1) : Byte(At);
    });
}

QString THtCMap::DecodeANSIBytes(const QByteArray& B)
{
    // The cast to uchar keeps bytes from 0x80 up from turning into huge codes where char is
    // signed.
    return DecodeCodes(B.size(), [&](qsizetype I) { return quint32(uchar(B[I])); });
}

void THtCMap::Assign(const THtCMap& ASource, qint32 LastChar)
{
    const qint64 Limit = CodeLimit(LastChar);
    THtCMAPRecs List;
    // Only the start is compared, so a range that crosses the limit is kept whole. Copying into a
    // separate list first also lets a map be assigned to itself.
    std::copy_if(ASource.FList.begin(), ASource.FList.end(), std::back_inserter(List),
                 [&](const THtCMapRec& R) { return qint64(R.CStart) <= Limit; });
    FList = std::move(List);
    IsIdentity = ASource.IsIdentity;
    // The table's indices named records of the old list.
    TableOff();
}

bool THtCMap::FindLigature(const QString& Liga, qint32& Index) const
{
    // Index is left untouched when nothing matches. An empty Liga finds the first record that has
    // no ligature.
    return FindFirst(FList, Index, [&](const THtCMapRec& R) { return R.Ligature == Liga; });
}

bool THtCMap::FindName(const QString& Name, qint32& Index) const
{
    return FindFirst(FList, Index, [&](const THtCMapRec& R) { return R.Name == Name; });
}

bool THtCMap::HasSupplementaryPlane() const
{
    return std::any_of(FList.begin(), FList.end(), [](const THtCMapRec& R) { return R.CBase > 0xFFFF; });
}

bool THtCMap::Unambiguous(qint32 LastChar) const
{
    const qint64 Limit = CodeLimit(LastChar);
    TTargetClaims Seen;
    // An overlap is allowed only if all its targets may repeat: 32 alone passes, while 32 to 33
    // counts two targets with one repeatable and clashes.
    const auto Repeats = [](quint64 Lo, quint64 Hi, const QString&) { return Hi - Lo + 1 > RepeatableCount(Lo, Hi); };
    for (auto It = FList.rbegin(); It != FList.rend(); ++It) {
        const THtCMapRec& R = *It;
        // Left out of the test are ranges that end past the limit, ligatures, and ranges with base
        // 0.
        if (qint64(R.CEnd) > Limit || !R.Ligature.isEmpty() || R.CBase == 0)
            continue;
        const bool Unique = ForTargetsBelowLimit(R, [&](quint64 Lo, quint64 Hi) {
            if (Seen.Clashes(Lo, Hi, Repeats))
                return false;
            Seen.Claim(Lo, Hi, QString());
            return true;
        });
        if (!Unique)
            return false;
    }
    return true;
}

bool THtCMap::UnambiguousNames() const
{
    // Only named targets are claimed: an unnamed target takes any name.
    TTargetClaims Named;
    for (auto It = FList.rbegin(); It != FList.rend(); ++It) {
        const THtCMapRec& R = *It;
        if (!R.Ligature.isEmpty())
            continue;
        // Two records may share targets if their names agree. This check also ensures that Claim
        // merges only intervals of the same name.
        const auto Renamed = [&](quint64, quint64, const QString& Name) { return Name != R.Name; };
        const bool Unique = ForTargetsBelowLimit(R, [&](quint64 Lo, quint64 Hi) {
            if (Named.Clashes(Lo, Hi, Renamed))
                return false;
            if (!R.Name.isEmpty())
                Named.Claim(Lo, Hi, R.Name);
            return true;
        });
        if (!Unique)
            return false;
    }
    return true;
}

qint32 THtCMap::BaseMin() const
{
    // The start value doubles as the upper bound, so an empty list answers 0xFFFF.
    quint32 Min = 0xFFFF;
    for (const THtCMapRec& R : FList)
        Min = std::min(Min, R.CBase);
    return qint32(Min);
}

qint32 THtCMap::CIDCount() const
{
    // Summed in 64 bits and capped at the largest qint32. A range 0x20 to 0x7E counts 95, and
    // codes in overlapping ranges count once per record.
    quint64 Sum = 0;
    for (const THtCMapRec& R : FList)
        if (!IsEmptyRec(R))
            Sum += quint64(R.CEnd - R.CStart) + 1;
    return qint32(std::min<quint64>(Sum, std::numeric_limits<qint32>::max()));
}
