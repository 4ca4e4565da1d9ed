/*
 * Gathers named nodes into a tree in memory, then lays them out as a complete compound file in one
 * QByteArray. Adding a path appends nodes to a flat list whose index is also the directory entry
 * number. Build packs short streams into the mini stream, gives each structure a run of
 * consecutive sectors, and only then writes header, directory, tables and data. The start sectors
 * and sector lists it keeps are what the offset methods read, so those must be called after Build.
 */
#pragma once
// Compound files (OLE structured storage) built in memory for tests: a root
// storage with streams and storages, small streams in the mini stream, and
// the layout kept so that tests can damage chains and directory entries of
// the built file on purpose.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <vector>

class TCfbBuilder
{
public:
    static constexpr qint32 EndOfChain = -2;
    static constexpr qint32 FreeSector = -1;
    // Marks the sectors the FAT itself occupies, so that its own table does not list them as free.
    static constexpr qint32 FatSector = -3;
    static constexpr qint32 NoStream = -1;
    static constexpr int MiniCutoff = 4096;
    static constexpr int MiniSize = 64;

    // Sector shift 9 gives 512-byte sectors (version 3); larger shifts
    // write a version 4 header.
    explicit TCfbBuilder(int ASectorShift = 9) : FShift(ASectorShift), FSize(1 << ASectorShift)
    {
        // The root has to be node 0: path lookups start at index 0, and the directory is written
        // in node order.
        FNodes.push_back({QStringLiteral("Root Entry"), 5, {}, -1, {}});
    }

    // A stream at Path ("Storage/Name"); missing storages are made.
    TCfbBuilder& Stream(const QString& Path, const QByteArray& Data)
    {
        const QStringList Parts = Path.split(u'/');
        int Parent = 0;
        for (int i = 0; i + 1 < Parts.size(); ++i)
            Parent = Child(Parent, Parts[i], 1);
        // A second call with the same path replaces the data instead of adding an entry.
        FNodes[std::size_t(Child(Parent, Parts.back(), 2))].Data = Data;
        return *this;
    }

    TCfbBuilder& Storage(const QString& Path)
    {
        int Parent = 0;
        for (const QString& Part : Path.split(u'/'))
            Parent = Child(Parent, Part, 1);
        return *this;
    }

    QByteArray Build()
    {
        const int PerSector = FSize / 4;
        // Mini stream and its FAT.
        std::vector<qint32> MiniFat;
        QByteArray MiniStream;
        for (TNode& N : FNodes) {
            if (N.Type != 2 || N.Data.isEmpty() || N.Data.size() >= MiniCutoff)
                continue;
            N.Mini = true;
            N.Start = qint32(MiniFat.size());
            // Rounded up to whole mini sectors: 100 bytes take (100 + 63) / 64 = 2.
            const int Count = int((N.Data.size() + MiniSize - 1) / MiniSize);
            // Each entry names the next mini sector: a stream of 3 that starts at 5 writes 6, 7,
            // EndOfChain.
            for (int i = 0; i < Count; ++i)
                MiniFat.push_back(i + 1 < Count ? N.Start + i + 1 : EndOfChain);
            QByteArray Padded = N.Data;
            // The padding makes the next stream begin exactly at its Start times 64 bytes.
            Padded.resize(qsizetype(Count) * MiniSize, '\0');
            MiniStream += Padded;
        }
        const int DirSectors = Ceil(int(FNodes.size()) * 128, FSize);
        const int MiniFatSectors = Ceil(int(MiniFat.size()) * 4, FSize);
        const int MiniStreamSectors = Ceil(int(MiniStream.size()), FSize);
        int Next = 0;
        std::vector<qint32> Fat;
        // Appends a chain of Count consecutive sectors and keeps Fat.size() equal to Next. A count
        // of 0 takes no sector and yields EndOfChain.
        auto Chain = [&](int Count) {
            const qint32 Start = Count > 0 ? Next : EndOfChain;
            for (int i = 0; i < Count; ++i)
                Fat.push_back(i + 1 < Count ? Next + i + 1 : EndOfChain);
            Next += Count;
            return Start;
        };
        // The order of these calls fixes the layout: the directory starts at sector 0, followed by
        // the mini FAT, the mini stream, the large streams and last the FAT.
        FDirSectors = Sectors(Chain(DirSectors), DirSectors);
        FMiniFatSectors = Sectors(Chain(MiniFatSectors), MiniFatSectors);
        const qint32 MiniStreamStart = Chain(MiniStreamSectors);
        for (TNode& N : FNodes)
            if (N.Type == 2 && !N.Mini && !N.Data.isEmpty())
                N.Start = Chain(Ceil(int(N.Data.size()), FSize));
        // The FAT must also cover its own sectors, so the count grows until everything fits. With
        // 128 entries per sector, 127 other sectors need one FAT sector, but 128 need two, as 128
        // + 1 > 128.
        int FatCount = 1;
        while (Next + FatCount > FatCount * PerSector)
            ++FatCount;
        // With 512-byte sectors the limit is 109 * 128 = 13952 sectors, the FAT's own included.
        if (FatCount > 109)
            throw std::length_error("compound file too large for the header's DIFAT");
        FFatSectors.clear();
        for (int i = 0; i < FatCount; ++i) {
            FFatSectors.push_back(Next + i);
            Fat.push_back(FatSector);
        }
        Next += FatCount;
        Fat.resize(std::size_t(FatCount * PerSector), FreeSector);

        // One sector more than was allocated, because the header fills the space before sector 0.
        QByteArray File(qsizetype(Next + 1) * FSize, '\0');
        WriteHeader(File, FatCount, MiniFat.empty() ? EndOfChain : FMiniFatSectors[0], MiniFatSectors);
        // The mini stream has no entry of its own; the root's entry carries its start and size.
        WriteDirectory(File, MiniStreamStart, qint32(MiniStream.size()));
        WriteI32s(File, FMiniFatSectors, MiniFat, FreeSector);
        PutBytes(File, MiniStreamStart, MiniStream);
        for (const TNode& N : FNodes)
            if (N.Type == 2 && !N.Mini && !N.Data.isEmpty())
                PutBytes(File, N.Start, N.Data);
        WriteI32s(File, FFatSectors, Fat, FreeSector);
        return File;
    }

    int SectorSize() const { return FSize; }
    // Directory index and first sector of the stream or storage at Path.
    int EntryIndex(const QString& Path) const
    {
        // Path must name an entry that was added, since the result of each lookup is the index for
        // the next.
        int Node = 0;
        for (const QString& Part : Path.split(u'/'))
            Node = Find(Node, Part);
        return Node;
    }
    // For a non-empty stream shorter than MiniCutoff this is a mini sector number, to be used with
    // MiniFatEntryOffset; for a longer one it is a FAT sector. Storages and empty streams give
    // EndOfChain.
    qint32 StartSector(const QString& Path) const { return FNodes[std::size_t(EntryIndex(Path))].Start; }
    qint64 FatEntryOffset(qint32 Sector) const { return EntryOffset(FFatSectors, Sector); }
    qint64 MiniFatEntryOffset(qint32 MiniSector) const { return EntryOffset(FMiniFatSectors, MiniSector); }
    qint64 DirEntryOffset(int Entry) const
    {
        const int PerSector = FSize / 128;
        // With 512-byte sectors, entry 5 is the second of the four in directory sector 1: (1 + 1)
        // * 512 + 1 * 128 = 1152.
        return (qint64(FDirSectors[std::size_t(Entry / PerSector)]) + 1) * FSize + qint64(Entry % PerSector) * 128;
    }
    static void PutI32(QByteArray& File, qint64 Offset, qint32 Value) { qToLittleEndian(Value, File.data() + Offset); }
    // Spells every directory entry of that name as NewName (same length,
    // other case) in a built file, for readers made by other builders.
    static int Respell(QByteArray& File, const QString& Name, const QString& NewName)
    {
        // The length field of the entry is left as it is, and a longer or shorter text would shift
        // the bytes behind it.
        if (NewName.size() != Name.size())
            throw std::invalid_argument("a respelled name keeps its length");
        const QByteArray From(reinterpret_cast<const char*>(Name.utf16()), Name.size() * 2);
        const QByteArray To(reinterpret_cast<const char*>(NewName.utf16()), NewName.size() * 2);
        int Count = 0;
        // Walks the whole file in entry-sized steps rather than following the directory chain, so
        // the sector size need not be known. The length field at offset 64 counts the terminator,
        // which keeps a name from matching a longer one that begins with it.
        for (qsizetype At = 512; At + 128 <= File.size(); At += 128)
            if (File.mid(At, From.size()) == From
                && qFromLittleEndian<quint16>(File.constData() + At + 64) == From.size() + 2) {
                File.replace(At, To.size(), To);
                ++Count;
            }
        return Count;
    }

private:
    struct TNode
    {
        QString Name;
        int Type;  // 1 storage, 2 stream, 5 root
        QByteArray Data;
        int Parent;
        std::vector<int> Children;
        // Counts mini sectors when Mini is set, otherwise ordinary sectors.
        qint32 Start = EndOfChain;
        bool Mini = false;
    };

    static int Ceil(int Bytes, int Size) { return (Bytes + Size - 1) / Size; }
    static std::vector<qint32> Sectors(qint32 Start, int Count)
    {
        std::vector<qint32> Out;
        for (int i = 0; i < Count; ++i)
            Out.push_back(Start + i);
        return Out;
    }

    int Find(int Parent, const QString& Name) const
    {
        // The comparison is exact, so names that differ only in case become separate entries.
        for (int C : FNodes[std::size_t(Parent)].Children)
            if (FNodes[std::size_t(C)].Name == Name)
                return C;
        return -1;
    }

    // Type matters only when the node is created; an existing name is returned with the type it
    // has. Nodes are linked by index because growing FNodes may move them.
    int Child(int Parent, const QString& Name, int Type)
    {
        if (const int Found = Find(Parent, Name); Found >= 0)
            return Found;
        FNodes.push_back({Name, Type, {}, Parent, {}});
        const int Index = int(FNodes.size()) - 1;
        FNodes[std::size_t(Parent)].Children.push_back(Index);
        return Index;
    }

    qint64 EntryOffset(const std::vector<qint32>& Where, qint32 Index) const
    {
        const int PerSector = FSize / 4;
        // The added 1 skips the header. With 512-byte sectors, index 130 is the third value in the
        // second listed sector, at byte 8.
        return (qint64(Where[std::size_t(Index / PerSector)]) + 1) * FSize + qint64(Index % PerSector) * 4;
    }

    void PutBytes(QByteArray& File, qint32 Sector, const QByteArray& Data) const
    {
        // An EndOfChain start means there is nothing to write. One copy is enough because chains
        // are consecutive, and the rest of the last sector stays zero.
        if (Sector >= 0)
            std::copy(Data.begin(), Data.end(), File.begin() + (qint64(Sector) + 1) * FSize);
    }

    void WriteI32s(QByteArray& File, const std::vector<qint32>& Where, std::vector<qint32> Values, qint32 Filler) const
    {
        Values.resize(Where.size() * std::size_t(FSize / 4), Filler);
        for (std::size_t i = 0; i < Values.size(); ++i)
            PutI32(File, EntryOffset(Where, qint32(i)), Values[i]);
    }

    void WriteHeader(QByteArray& File, int FatCount, qint32 MiniFatStart, int MiniFatCount) const
    {
        std::copy_n("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8, File.data());
        char* H = File.data();
        qToLittleEndian<quint16>(0x3E, H + 24);
        qToLittleEndian<quint16>(FShift == 9 ? 3 : 4, H + 26);
        qToLittleEndian<quint16>(0xFFFE, H + 28);
        qToLittleEndian<quint16>(quint16(FShift), H + 30);
        qToLittleEndian<quint16>(6, H + 32);
        // Version 3 headers keep the directory sector count at 0; version 4 states it.
        PutI32(File, 40, FShift == 9 ? 0 : qint32(FDirSectors.size()));
        PutI32(File, 44, FatCount);
        PutI32(File, 48, FDirSectors.empty() ? EndOfChain : FDirSectors[0]);
        PutI32(File, 56, MiniCutoff);
        PutI32(File, 60, MiniFatStart);
        PutI32(File, 64, MiniFatCount);
        PutI32(File, 68, EndOfChain);
        PutI32(File, 72, 0);
        // The 109 slots fill the header up to byte 76 + 436 = 512. All FAT sectors are listed
        // here, so the DIFAT chain above is empty.
        for (int i = 0; i < 109; ++i)
            PutI32(File, 76 + 4 * i, i < FatCount ? FFatSectors[std::size_t(i)] : FreeSector);
    }

    // Children of each storage are chained through right siblings in the
    // order compound files sort names (length, then upper case).
    void WriteDirectory(QByteArray& File, qint32 MiniStreamStart, qint32 MiniStreamSize)
    {
        // Left stays NoStream throughout: the sibling tree is a plain list. For children "Zoo" and
        // "a", Down of the storage is "a" and Right of "a" is "Zoo".
        std::vector<qint32> Left(FNodes.size(), NoStream), Right(FNodes.size(), NoStream),
            Down(FNodes.size(), NoStream);
        for (std::size_t i = 0; i < FNodes.size(); ++i) {
            std::vector<int> Kids = FNodes[i].Children;
            std::sort(Kids.begin(), Kids.end(), [this](int A, int B) {
                const QString& NA = FNodes[std::size_t(A)].Name;
                const QString& NB = FNodes[std::size_t(B)].Name;
                return NA.size() != NB.size() ? NA.size() < NB.size() : NA.toUpper() < NB.toUpper();
            });
            if (!Kids.empty())
                Down[i] = Kids[0];
            for (std::size_t k = 0; k + 1 < Kids.size(); ++k)
                Right[std::size_t(Kids[k])] = Kids[k + 1];
        }
        // Unused slots in the last directory sector are visited too, since zeros in their links
        // would point at entry 0.
        const int Slots = int(FDirSectors.size()) * (FSize / 128);
        for (int i = 0; i < Slots; ++i) {
            const qint64 At = DirEntryOffset(i);
            char* E = File.data() + At;
            PutI32(File, At + 68, NoStream);
            PutI32(File, At + 72, NoStream);
            PutI32(File, At + 76, NoStream);
            if (i >= int(FNodes.size()))
                continue;
            const TNode& N = FNodes[std::size_t(i)];
            // The name field has 64 bytes, room for 31 characters and the terminator.
            const QString Name = N.Name.left(31);
            qToLittleEndian<quint16>(Name.utf16(), Name.size(), E);
            qToLittleEndian<quint16>(quint16((Name.size() + 1) * 2), E + 64);
            E[66] = char(N.Type);
            E[67] = 1;
            PutI32(File, At + 68, Left[std::size_t(i)]);
            PutI32(File, At + 72, Right[std::size_t(i)]);
            PutI32(File, At + 76, Down[std::size_t(i)]);
            const bool IsRoot = N.Type == 5;
            // A reader tells mini sectors from ordinary ones by comparing the size with the
            // cutoff, so Start needs no flag here.
            PutI32(File, At + 116, IsRoot ? MiniStreamStart : (N.Type == 2 ? N.Start : 0));
            PutI32(File, At + 120, IsRoot ? MiniStreamSize : qint32(N.Data.size()));
        }
    }

    int FShift;
    int FSize;
    std::vector<TNode> FNodes;
    std::vector<qint32> FDirSectors;
    std::vector<qint32> FMiniFatSectors;
    std::vector<qint32> FFatSectors;
};

// An OLE object whose presentation stream ("\x02OlePres000") holds Data in
// clipboard format Format (no target device, 100 x 50).
inline QByteArray OlePresentationObject(quint32 Format, const QByteArray& Data)
{
    auto U32 = [](quint32 Value) {
        QByteArray Bytes(4, '\0');
        qToLittleEndian(Value, Bytes.data());
        return Bytes;
    };
    // Data begins at byte 36, after the fixed fields, so the stream stays in the mini stream while
    // Data is shorter than 4060 bytes.
    const QByteArray Pres =
        U32(Format) + U32(0) + QByteArray(16, '\0') + U32(100) + U32(50) + U32(quint32(Data.size())) + Data;
    TCfbBuilder B;
    B.Stream(QStringLiteral("\x01Ole"), QByteArray(20, '\0')).Stream(QStringLiteral("\x02OlePres000"), Pres);
    return B.Build();
}
