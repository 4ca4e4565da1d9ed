#pragma once
// Compiled-help (ITSF) archives: the headers, the directory of entries, the
// section names, the metadata (#SYSTEM, #WINDOWS, #STRINGS) and the table of
// contents, and the content of an entry from the stored section or from an
// LZX-compressed section. Entry names only ever address the directory; they
// never become paths on disk.

#include "pressbench/dom/ht_dictionary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;
class THtSAXXMLParser;

// One directory entry.
struct TCHMContentObject
{
    QString Key;  // Name lower-cased
    QString Name;
    quint32 Section = 0;
    quint32 Offset = 0;
    quint32 Length = 0;
};

// One table-of-contents item, kept under its dotted key.
struct TCHMTOCItem
{
    QString Key;
    QString Name;
    QString Local;
};

using TCHMDirectory = THtObjectDictionary<TCHMContentObject>;
using TCHMTOC = THtObjectDictionary<TCHMTOCItem>;
// Name, level path, level, key (in-out).
using TCHMTOCItemEvent = std::function<void(const QString&, const QStringList&, int, QString&)>;

// Page or style sheet bytes as text: the code page of a meta charset
// declaration in the first bytes, else the ANSI code page.
QString DecodeCHMText(const QByteArray& Bytes);

class TCHMFile
{
public:
    // Limits on what the archive may claim.
    static constexpr quint32 MaxChunkSize = 1u << 20;
    static constexpr quint32 MinChunkSize = 32;
    static constexpr quint32 MaxChunkCount = 1u << 16;
    static constexpr quint32 MaxEntryLength = 256u << 20;
    // Bytes decoded for one range, the blocks before it included.
    static constexpr quint64 MaxDecodedPerRange = 2 * quint64(MaxEntryLength);

    // Archive is read with absolute positions and is not owned.
    TCHMFile(QIODevice* Archive, const QString& AArchiveFileName);
    ~TCHMFile();
    TCHMFile(const TCHMFile&) = delete;
    TCHMFile& operator=(const TCHMFile&) = delete;

    QIODevice* Stream;
    qint64 DirectoryPosition = 0;
    quint32 ChunkSize = 0;
    quint32 ChunkCount = 0;
    qint64 ContentOffset = 0;
    TCHMDirectory Directory;
    QStringList SectionNames;
    QString ContentsFileName;
    QString IndexFileName;
    QString Title;
    // The page the archive names as its start page; '' when none.
    QString DefaultTopic;
    // The first .htm or .html entry in directory order.
    QString FirstPage;
    std::unique_ptr<TCHMTOC> TOC;
    TCHMTOCItemEvent OnTOCItem;
    QString ArchiveFileName;

    // Reads the ITSF and ITSP headers; False when the stream is not an
    // archive or its directory lies outside the limits.
    bool ReadHeaders();

    TCHMContentObject* FindEntry(const QString& Name) const;
    void GetEntryBytes(const QString& Name, QByteArray& Bytes);
    void ReadNamedContent(const QString& Name, QByteArray& Bytes);
    QString GetEntryText(const TCHMContentObject& Entry);
    void ReadEntryContent(const TCHMContentObject& Entry, QByteArray& Bytes);
    void DecompressRange(const QString& Prefix, quint32 Length, QByteArray& Bytes, quint32 Offset);
    void LoadDirectory();
    static QString ReadStringAt(const QByteArray& Strings, qint64& Offset);
    // The page to show when no page is asked for: the default topic when
    // the archive has it, else the first page.
    QString DefaultPage() const;

private:
    void ReadDirectory();
    void ReadChunk(const QByteArray& Chunk);
    void ReadNameList(const TCHMContentObject& Entry);
    void ReadSystem();
    void ReadWindows();
    void ReadTOC();
    struct TTOCWalk;
    void TOCEvent(const THtSAXXMLParser& Parser, TTOCWalk& Walk);
    // At most Length bytes at an absolute position of the archive.
    QByteArray ReadAt(qint64 Position, qint64 Length);
};
