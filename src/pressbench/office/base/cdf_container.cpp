#include "pressbench/office/base/cdf_container.h"

#include "pressbench/office/base/office_exceptions.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int HeaderSize = 512;
constexpr int EntrySize = 128;
constexpr int HeaderDIFATCount = 109;
constexpr int MaxDIFATSectors = 1000000;
constexpr int MaxMiniStreamSectors = 1000001;
constexpr int MaxTreeVisits = 4097;

[[noreturn]] void Corrupted(const QString& Text)
{
    throw EHtOfficeFileCorrupted(Text);
}

void AppendI32s(std::vector<qint32>& Target, const char* Data, int Count)
{
    for (int i = 0; i < Count; ++i)
        Target.push_back(qFromLittleEndian<qint32>(Data + 4 * i));
}

// Bytes gathered from a chain, cut to Size or padded with zeros up to it.
QByteArray FitToSize(QByteArray Gathered, qint64 Size)
{
    Gathered.resize(qsizetype(Size), '\0');
    return Gathered;
}

}  // namespace

QString TCDFDirEntry::EntryName() const
{
    int Length = 0;
    while (Length < 32 && Name[Length] != 0)
        ++Length;
    return QStringView(Name, Length).toString();
}

QString CDFFoldedName(const QString& Name)
{
    // Simple per-unit mapping: a full case mapping (German sharp s to "SS")
    // would change the length and match names the format keeps apart.
    QString Folded(Name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Name.size(); ++i)
        Folded[i] = Name[i].toUpper();
    return Folded;
}

TCDFContainer::TCDFContainer(QIODevice& ASource) : FSource(ASource)
{
    FBase = FSource.pos();
    FSourceSize = std::max<qint64>(FSource.size() - FBase, 0);
    ReadHeader();
    LoadFAT();
    LoadMiniFAT();
    LoadDirectory();
    LoadMiniStream();
}

TCDFContainer::~TCDFContainer() = default;

qint32 TCDFContainer::HeaderI32(int Offset) const
{
    return qFromLittleEndian<qint32>(FHeader.constData() + Offset);
}

void TCDFContainer::ReadHeader()
{
    FHeader = FSource.read(HeaderSize);
    const auto Header = reinterpret_cast<const uchar*>(FHeader.constData());
    if (FHeader.size() != HeaderSize || Header[0] != 0xD0)
        Corrupted(QStringLiteral("Office container file is corrupted"));
    const qint64 Sector = qint64(1) << (qFromLittleEndian<quint16>(Header + 30) % 32);
    const qint64 Mini = qint64(1) << (qFromLittleEndian<quint16>(Header + 32) % 32);
    if (Sector < 128 || Sector > 4096 || Mini <= 0 || Mini > Sector)
        Corrupted(QStringLiteral("Office container file is corrupted"));
    FSectorSize = int(Sector);
    FMiniSectorSize = int(Mini);
}

void TCDFContainer::ReadSector(qint32 N, char* Buffer)
{
    if (N < 0 || N >= 0x7FFFFFFF / FSectorSize)
        Corrupted(QStringLiteral("CDF header is corrupted"));
    qint64 Got = 0;
    const qint64 Offset = FBase + (qint64(N) + 1) * FSectorSize;
    if (Offset < FBase + FSourceSize && FSource.seek(Offset))
        Got = std::max<qint64>(FSource.read(Buffer, FSectorSize), 0);
    std::memset(Buffer + Got, 0, size_t(FSectorSize - Got));
}

void TCDFContainer::ReadMiniSector(qint32 N, char* Buffer) const
{
    const qint64 Offset = qint64(N) * FMiniSectorSize;
    const qint64 Available = FMiniStream ? std::clamp<qint64>(FMiniStream->size() - Offset, 0, FMiniSectorSize) : 0;
    if (Available > 0)
        std::memcpy(Buffer, FMiniStream->constData() + Offset, size_t(Available));
    std::memset(Buffer + Available, 0, size_t(FMiniSectorSize - Available));
}

void TCDFContainer::LoadFAT()
{
    AppendI32s(FDIFAT, FHeader.constData() + 76, HeaderDIFATCount);
    const qint64 Max = (FSourceSize - 1) / FSectorSize;
    const qint64 MaxSectors = Max > INT_MAX ? INT_MAX : Max;
    QByteArray Sector(FSectorSize, Qt::Uninitialized);
    qint32 Next = HeaderI32(68);
    const int PerDIFATSector = (FSectorSize - 4) / 4;
    for (qint64 Walked = 0; Next >= 0 && Walked < MaxDIFATSectors && Walked < MaxSectors; ++Walked) {
        ReadSector(Next, Sector.data());
        AppendI32s(FDIFAT, Sector.constData(), PerDIFATSector);
        Next = qFromLittleEndian<qint32>(Sector.constData() + FSectorSize - 4);
    }
    const qint64 Limit = std::max<qint64>(MaxSectors, HeaderDIFATCount);
    for (std::size_t i = 0; i < FDIFAT.size() && qint64(i) < Limit && FDIFAT[i] >= 0; ++i) {
        ReadSector(FDIFAT[i], Sector.data());
        AppendI32s(FFAT, Sector.constData(), FSectorSize / 4);
    }
}

void TCDFContainer::LoadMiniFAT()
{
    const qint32 Count = HeaderI32(64);
    if (Count == 0)
        return;
    std::vector<bool> Visited(FFAT.size(), false);
    QByteArray Sector(FSectorSize, Qt::Uninitialized);
    qint32 Current = HeaderI32(60);
    for (quint32 i = 0; i < quint32(Count); ++i) {
        if (Current < 0 || std::size_t(Current) >= FFAT.size() || Visited[std::size_t(Current)])
            break;
        Visited[std::size_t(Current)] = true;
        ReadSector(Current, Sector.data());
        AppendI32s(FMiniFAT, Sector.constData(), FSectorSize / 4);
        Current = FFAT[std::size_t(Current)];
    }
}

void TCDFContainer::LoadDirectory()
{
    const qint32 First = HeaderI32(48);
    QByteArray Raw;
    if (First >= 0) {
        QByteArray Sector(FSectorSize, Qt::Uninitialized);
        ReadSector(First, Sector.data());
        Raw += Sector;
        std::vector<bool> Visited(FFAT.size(), false);
        qint32 Current = First;
        while (Current >= 0 && std::size_t(Current) < FFAT.size()) {
            Visited[std::size_t(Current)] = true;
            const qint32 Next = FFAT[std::size_t(Current)];
            if (Next < 0 || (std::size_t(Next) < FFAT.size() && Visited[std::size_t(Next)]))
                break;
            ReadSector(Next, Sector.data());
            Raw += Sector;
            Current = Next;  // a next sector beyond the FAT ends the walk here
        }
    }
    for (QByteArrayView Rest(Raw); Rest.size() >= EntrySize; Rest = Rest.sliced(EntrySize)) {
        const char* P = Rest.data();
        TCDFDirEntry E;
        for (int i = 0; i < 32; ++i)
            E.Name[i] = qFromLittleEndian<char16_t>(P + 2 * i);
        E.NameLength = qFromLittleEndian<quint16>(P + 64);
        E.ObjectType = quint8(P[66]);
        if (E.ObjectType == 0)
            break;
        E.Colour = quint8(P[67]);
        E.LeftSibling = qFromLittleEndian<qint32>(P + 68);
        E.RightSibling = qFromLittleEndian<qint32>(P + 72);
        E.Child = qFromLittleEndian<qint32>(P + 76);
        E.StartSector = qFromLittleEndian<qint32>(P + 116);
        E.StreamSize = qFromLittleEndian<quint32>(P + 120);
        FEntries.push_back(E);
    }
    LinkParents();
}

void TCDFContainer::LinkParents()
{
    const auto Exists = [this](qint32 Id) { return Id >= 0 && std::size_t(Id) < FEntries.size(); };
    if (FEntries.empty() || !Exists(FEntries[0].Child))
        return;
    struct TVisit
    {
        qint32 Id;
        int Parent;
    };
    std::vector<TVisit> Stack{{FEntries[0].Child, 0}};
    int Visits = 0;
    while (!Stack.empty() && Visits < MaxTreeVisits) {
        const TVisit V = Stack.back();
        Stack.pop_back();
        ++Visits;
        TCDFDirEntry& E = FEntries[std::size_t(V.Id)];
        E.Parent = V.Parent;
        if (Exists(E.Child))
            Stack.push_back({E.Child, V.Id});
        if (Exists(E.RightSibling))
            Stack.push_back({E.RightSibling, V.Parent});
        if (Exists(E.LeftSibling))
            Stack.push_back({E.LeftSibling, V.Parent});
    }
}

void TCDFContainer::LoadMiniStream()
{
    if (FEntries.empty() || FEntries[0].StreamSize == 0)
        return;
    // The root's size is a field: the buffer never outgrows the file.
    const qint64 Capacity = std::max<qint64>(std::min<qint64>(FEntries[0].StreamSize, FSourceSize), FSectorSize);
    QByteArray Buffer(qsizetype(Capacity), '\0');
    QByteArray Sector(FSectorSize, Qt::Uninitialized);
    qint64 Filled = 0;
    qint32 Current = FEntries[0].StartSector;
    for (int Walked = 0; Walked < MaxMiniStreamSectors; ++Walked) {
        if (Current < 0 || std::size_t(Current) >= FFAT.size()) {
            if (Filled == 0)
                return;
            break;
        }
        ReadSector(Current, Sector.data());
        const qint64 Part = std::min<qint64>(FSectorSize, Capacity - Filled);
        std::memcpy(Buffer.data() + Filled, Sector.constData(), size_t(Part));
        Filled += Part;
        Current = FFAT[std::size_t(Current)];
        if (Current < 0 || Filled >= Capacity)
            break;
    }
    FMiniStream = std::make_unique<QByteArray>(std::move(Buffer));
}

int TCDFContainer::FindEntry(const QString& Name, int ParentIndex, bool TopLevel) const
{
    const QString Key = CDFFoldedName(Name);
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const int Parent = FEntries[i].Parent;
        if ((TopLevel ? Parent < 1 : Parent == ParentIndex) && CDFFoldedName(FEntries[i].EntryName()) == Key)
            return int(i);
    }
    return -1;
}

int TCDFContainer::IndexOf(const QString& Name) const
{
    return FindEntry(Name, 0, true);
}

int TCDFContainer::IndexOfChild(const QString& Name, int ParentIndex) const
{
    return FindEntry(Name, ParentIndex, false);
}

QByteArray TCDFContainer::GetStreamByName(const QString& Name)
{
    const int Index = IndexOf(Name);
    if (Index < 0)
        Corrupted(QStringLiteral("DirEntry %1 not found").arg(Name));
    return GetStream(Index);
}

QByteArray TCDFContainer::GetStream(int Index)
{
    if (Index < 0 || std::size_t(Index) >= FEntries.size())
        Corrupted(QStringLiteral("CDF stream index out of directory range"));
    const TCDFDirEntry& Entry = FEntries[std::size_t(Index)];
    if (Entry.StreamSize == 0)
        return {};
    if (qint64(Entry.StreamSize) < qint64(HeaderI32(56)))
        return ReadMiniChain(Entry);
    return ReadChain(Entry);
}

QByteArray TCDFContainer::ReadMiniChain(const TCDFDirEntry& Entry)
{
    if (!FMiniStream)
        Corrupted(QStringLiteral("CDF is corrupted: no short stream"));
    // No stream outgrows the mini stream that holds it.
    const qint64 Size = std::min<qint64>(Entry.StreamSize, FMiniStream->size());
    QByteArray Gathered;
    QByteArray Sector(FMiniSectorSize, Qt::Uninitialized);
    std::vector<bool> Visited(FMiniFAT.size(), false);
    qint32 Current = Entry.StartSector;
    while (Current >= 0 && std::size_t(Current) < FMiniFAT.size() && !Visited[std::size_t(Current)]) {
        Visited[std::size_t(Current)] = true;
        ReadMiniSector(Current, Sector.data());
        if (Gathered.size() < Size)
            Gathered += Sector;
        Current = FMiniFAT[std::size_t(Current)];
        if (Current < 0)
            return FitToSize(std::move(Gathered), Size);
    }
    if (Gathered.size() < Size)
        Corrupted(QStringLiteral("CDF short stream chain is broken"));
    return FitToSize(std::move(Gathered), Size);
}

QByteArray TCDFContainer::ReadChain(const TCDFDirEntry& Entry)
{
    // No stream outgrows the file: chains through sectors past its end would
    // otherwise turn a small file into a large allocation.
    const qint64 Size = std::min<qint64>(Entry.StreamSize, FSourceSize);
    QByteArray Gathered;
    QByteArray Sector(FSectorSize, Qt::Uninitialized);
    std::vector<bool> Visited(FFAT.size(), false);
    qint32 Current = Entry.StartSector;
    do {
        if (Current < 0 || std::size_t(Current) >= FFAT.size())
            Corrupted(QStringLiteral("CDF SAT index out of SAT range"));
        if (Visited[std::size_t(Current)]) {
            if (Gathered.size() >= Size)
                break;
            Corrupted(QStringLiteral("CDF stream chain is cyclic"));
        }
        Visited[std::size_t(Current)] = true;
        if (Gathered.size() < Size) {
            ReadSector(Current, Sector.data());
            Gathered += Sector;
        }
        Current = FFAT[std::size_t(Current)];
    } while (Current >= 0);
    return FitToSize(std::move(Gathered), Size);
}
