/*
 * Turns binary CMap resources into sorted code maps and caches them by upper-case name. GetCMap
 * looks in the cache first; on a miss LoadCMap reads the resource, ReadBinaryCMap decodes its
 * records and ParseCMapResource sorts them. For names that start with GB the CIDs are then
 * replaced by Unicode values from a table built on demand. The cache and that table are shared
 * process-wide and last until ReleasePredefinedCMaps.
 */
#include "pressbench/fonts/predefined_cmaps.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/fonts/font_data.h"
#include "pressbench/fonts/font_resources.h"
#include "pressbench/fonts/otf_tables.h"

#include <QtEndian>

#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int CacheCapacity = 16;
constexpr quint64 MaxCode = 0xFFFFFFFF;
// Codes one map may expand to when its CIDs become Unicode values.
constexpr quint64 MaxExpandedCodes = quint64(1) << 21;
// The GB table covers CIDs below this.
constexpr qint32 MaxGBCID = 1 << 20;

// The values are the top three bits of a record's header byte, so their order is part of the data
// format.
enum TRecordType
{
    rtCodeSpace,
    rtNotDef,
    rtCIDChar,
    rtCIDRange,
    rtUnicodeChar,
    rtUnicodeRange,
    rtNotAllowed,
    rtSkipped
};

std::unique_ptr<THtStringList<THtCMap>> CMapCache;
std::unique_ptr<std::vector<quint32>> GBCIDToUnicode;

[[noreturn]] void Broken()
{
    throw EHtFontException(QStringLiteral("Broken binary CMap data"));
}

class TBCMapReader
{
public:
    explicit TBCMapReader(const QByteArray& AData) : Data(AData) {}

    bool AtEnd() const { return Pos >= Data.size(); }
    quint8 Byte()
    {
        if (AtEnd())
            Broken();
        return quint8(Data[Pos++]);
    }
    // Seven bits per byte, highest first, with the top bit set while more follow: 0x81 0x00 gives
    // 1 << 7 | 0 = 128. Checking the limit on each pass also keeps the 64-bit shift from
    // overflowing.
    quint64 Number()
    {
        quint64 Value = 0;
        quint8 B;
        do {
            B = Byte();
            Value = Value << 7 | (B & 0x7F);
            if (Value > MaxCode)
                Broken();
        } while ((B & 0x80) && !AtEnd());
        return Value;
    }
    // The lowest bit carries the sign: 0, 1, 2, 3 decode to 0, -1, 1, -2.
    qint64 Signed()
    {
        const quint64 V = Number();
        return V % 2 == 0 ? qint64(V / 2) : -qint64((V + 1) / 2);
    }
    quint64 Fixed(int Size)
    {
        if (Size < 1 || Size > 4)
            throw EHtFontException(QStringLiteral("Wrong datasize in BCMAP"));
        quint64 Value = 0;
        for (int i = 0; i < Size; ++i)
            Value = Value << 8 | Byte();
        return Value;
    }
    quint64 TwoByteCode() { return quint64(Byte()) << 8 | Byte(); }
    void Skip(quint64 Count)
    {
        if (Count > quint64(Data.size() - Pos))
            Broken();
        Pos += qsizetype(Count);
    }

private:
    const QByteArray& Data;
    qsizetype Pos = 0;
};

quint64 Checked(quint64 Code)
{
    // Codes are summed in 64 bits, so a sum beyond 32 bits is caught here instead of wrapping to a
    // small code.
    if (Code > MaxCode)
        Broken();
    return Code;
}

void Add(THtCMap& Map, quint64 First, quint64 Last, quint64 Value)
{
    Map.AddRec(quint32(Checked(First)), quint32(Checked(Last)), qint32(quint32(Value)));
}

// One record of types 0-5 after its header byte.
void ReadEntries(TBCMapReader& R, int Type, int Size, bool Sequential, THtCMap& Map)
{
    const quint64 Count = R.Number();
    const bool Unicode = Type == rtUnicodeChar || Type == rtUnicodeRange;
    // In Unicode records the code is always two bytes and Size is the width of the value; in CID
    // records Size is the width of the code.
    const auto FirstCode = [&] { return Unicode ? R.TwoByteCode() : R.Fixed(Size); };
    const auto NextStart = [&](quint64 End) { return Sequential ? End + 1 : End + R.Number() + 1; };
    quint64 Start = 0;
    quint64 End = 0;
    quint64 Value = 0;
    for (quint64 i = 0; i < Count; ++i) {
        const bool First = i == 0;
        switch (Type) {
        case rtCodeSpace:
            if (First) {
                Start = R.Fixed(Size);
                End = Start + R.Number();
            } else {
                End += R.Number();
                End += R.Number();
            }
            End = Checked(End);
            break;
        case rtNotDef:
            Start = First ? R.Fixed(Size) : End + R.Number();
            End = Start + R.Number();
            Add(Map, Start, Start, R.Number());
            break;
        case rtCIDChar:
        case rtUnicodeChar:
            if (First) {
                Start = FirstCode();
                Value = Type == rtCIDChar ? R.Number() : R.Fixed(Size);
            } else {
                Start = NextStart(Start);
                // The + 1 makes a stored 0 mean the next value in a row: after 100, a 0 gives 101
                // and a -1 gives 100 again.
                Value = quint64(qint64(Value) + R.Signed() + 1);
            }
            Add(Map, Start, Start, Value);
            break;
        default:
            Start = First ? FirstCode() : NextStart(End);
            End = Start + R.Number();
            Value = Type == rtCIDRange ? R.Number() : R.Fixed(Size);
            Add(Map, Start, End, Value);
        }
    }
    // End never falls from range to range, so the last one decides: 0xFF leaves the width alone,
    // 0xFFFF sets two bytes.
    if (Type == rtCodeSpace && Count > 0 && End > 255)
        Map.CodeSpaceBytes = 2;
}

std::vector<quint32> ReadGBTable()
{
    const QByteArray Data = ReadFontResource(QStringLiteral("GB2312"));
    std::vector<quint32> Table;
    for (qsizetype P = 0; P + 8 <= Data.size(); P += 8) {
        const qint32 CID = qFromLittleEndian<qint32>(Data.constData() + P);
        if (CID < 0 || CID >= MaxGBCID)
            continue;
        if (size_t(CID) >= Table.size())
            Table.resize(size_t(CID) + 1);
        Table[size_t(CID)] = quint32(qFromLittleEndian<qint32>(Data.constData() + P + 4));
    }
    return Table;
}

const std::vector<quint32>& EnsureGBTable()
{
    return EnsureFontData(GBCIDToUnicode, [] { return std::make_unique<std::vector<quint32>>(ReadGBTable()); });
}

// The map from codes to the Unicode values of their GB CIDs.
std::unique_ptr<THtCMap> GBToUnicode(const THtCMap& CIDs)
{
    const std::vector<quint32>& Table = EnsureGBTable();
    auto Result = std::make_unique<THtCMap>();
    quint64 Budget = MaxExpandedCodes;
    for (const THtCMapRec& Rec : CIDs.Records()) {
        if (Rec.CEnd < Rec.CStart)
            continue;
        const quint64 Codes = quint64(Rec.CEnd) - Rec.CStart + 1;
        // The budget spans all records and is checked before the loop, so one huge range is
        // refused before any of it is expanded.
        if (Codes > Budget)
            Broken();
        Budget -= Codes;
        // The counter is 64 bits wide because a 32-bit one would wrap at 0xFFFFFFFF and never pass
        // CEnd.
        for (quint64 C = Rec.CStart; C <= Rec.CEnd; ++C) {
            const quint64 CID = Rec.CBase + (C - Rec.CStart);
            if (CID < Table.size())
                Result->AddRec(quint32(C), quint32(C), qint32(Table[size_t(CID)]));
        }
    }
    Result->Sort();
    Result->CodeSpaceBytes = CIDs.CodeSpaceBytes;
    return Result;
}

std::unique_ptr<THtCMap> LoadCMap(const QString& Key)
{
    QByteArray Data;
    if (!TryReadFontResource(QStringLiteral("C") + Key, Data))
        return nullptr;
    try {
        return ParseCMapResource(Data, Key.startsWith(u"GB"));
    } catch (const EHtFontException&) {
        // Broken data looks like an absent CMap to the caller; GetCMap does not cache the null, so
        // a later call tries again.
        return nullptr;
    }
}

THtStringList<THtCMap>& Cache()
{
    return EnsureFontData(CMapCache, [] { return std::make_unique<THtStringList<THtCMap>>(CacheCapacity, true); });
}

}  // namespace

void ReadBinaryCMap(const QByteArray& Data, THtCMap& Map)
{
    TBCMapReader R(Data);
    if (!R.AtEnd())
        R.Byte();  // the header byte
    while (!R.AtEnd()) {
        const quint8 H = R.Byte();
        // Header 0x51 means type 2 (top three bits), sequential (0x10) and size 2 (low four bits
        // plus 1).
        const int Type = H >> 5;
        const int Size = (H & 0x0F) + 1;
        if (Type == rtNotAllowed)
            throw EHtFontException(QStringLiteral("Incorrect rectype in BCMap"));
        if (Type == rtSkipped)
            R.Skip(R.Number() * quint64(Size));
        else
            ReadEntries(R, Type, Size, (H & 0x10) != 0, Map);
    }
}

std::unique_ptr<THtCMap> ParseCMapResource(const QByteArray& Data, bool ToUnicode)
{
    auto Map = std::make_unique<THtCMap>();
    ReadBinaryCMap(Data, *Map);
    Map->Sort();
    return ToUnicode ? GBToUnicode(*Map) : std::move(Map);
}

THtCMap* GetCMap(const QString& Name)
{
    THtStringList<THtCMap>& List = Cache();
    const QString Key = Name.toUpper();
    std::shared_mutex& Lock = FontDataLockOrStandalone();
    {
        std::shared_lock Reader(Lock);
        if (THtCMap* Cached = List.GetObject(Key))
            return Cached;
    }
    // Loading runs outside the lock so that readers of cached maps need not wait for it.
    std::unique_ptr<THtCMap> Map = LoadCMap(Key);
    if (!Map)
        return nullptr;
    std::unique_lock Writer(Lock);
    // Another thread may have added the same map meanwhile; its copy wins and this one is freed,
    // so all callers share one pointer.
    if (THtCMap* Cached = List.GetObject(Key))
        return Cached;
    List.AddObject(Key, Map.get());
    return Map.release();
}

void ReleasePredefinedCMaps()
{
    // Ends the life of every pointer GetCMap has returned, so no caller may still be using one.
    CMapCache.reset();
    GBCIDToUnicode.reset();
}
