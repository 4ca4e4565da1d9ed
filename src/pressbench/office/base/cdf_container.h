#pragma once
// A read-only compound-file (OLE structured storage) reader built for
// damaged input: every chain walk is bounded and guarded against loops,
// short reads give zeros, and no buffer is sized from a header or directory
// field beyond the data the file really holds. Faults raise
// EHtOfficeFileCorrupted.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

struct TCDFDirEntry
{
    char16_t Name[32] = {};
    quint16 NameLength = 0;
    quint8 ObjectType = 0;  // 0 unallocated, 1 storage, 2 stream, 5 root
    quint8 Colour = 0;
    qint32 LeftSibling = -1;
    qint32 RightSibling = -1;
    qint32 Child = -1;
    qint32 StartSector = 0;
    quint32 StreamSize = 0;  // low 32 bits
    int Parent = -1;         // 0 for children of the root, -1 when unknown
    QString EntryName() const;
};

// Directory names compare as the format does, without regard to case: this
// is the form under which equal names are equal.
QString CDFFoldedName(const QString& Name);

class TCDFContainer
{
public:
    // Reads the compound file that starts at the stream's current position
    // (the stream is not owned).
    explicit TCDFContainer(QIODevice& ASource);
    ~TCDFContainer();
    TCDFContainer(const TCDFContainer&) = delete;
    TCDFContainer& operator=(const TCDFContainer&) = delete;

    // The first entry of that name (without regard to case) at the top level
    // (Parent below 1); -1 when none.
    int IndexOf(const QString& Name) const;
    int IndexOfChild(const QString& Name, int ParentIndex) const;
    QByteArray GetStream(int Index);
    // "DirEntry %s not found" when absent.
    QByteArray GetStreamByName(const QString& Name);

    const std::vector<TCDFDirEntry>& Entries() const { return FEntries; }
    int SectorSize() const { return FSectorSize; }
    int MiniSectorSize() const { return FMiniSectorSize; }

private:
    int FindEntry(const QString& Name, int ParentIndex, bool TopLevel) const;
    void ReadHeader();
    void LoadFAT();
    void LoadMiniFAT();
    void LoadDirectory();
    void LinkParents();
    void LoadMiniStream();
    void ReadSector(qint32 N, char* Buffer);
    void ReadMiniSector(qint32 N, char* Buffer) const;
    QByteArray ReadMiniChain(const TCDFDirEntry& Entry);
    QByteArray ReadChain(const TCDFDirEntry& Entry);
    qint32 HeaderI32(int Offset) const;

    QIODevice& FSource;
    qint64 FBase = 0;  // where the compound file starts in the source
    qint64 FSourceSize = 0;
    QByteArray FHeader;
    int FSectorSize = 0;
    int FMiniSectorSize = 0;
    std::vector<qint32> FDIFAT;
    std::vector<qint32> FFAT;
    std::vector<qint32> FMiniFAT;
    std::vector<TCDFDirEntry> FEntries;
    std::unique_ptr<QByteArray> FMiniStream;
};
