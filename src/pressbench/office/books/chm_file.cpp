/*
 * Reads a compiled-help archive: finds its entries by name and delivers their bytes, stored or
 * LZX-compressed, along with the default page and the table of contents. ReadHeaders comes first
 * and sets the positions and sizes that LoadDirectory works with; after a false result they must
 * not be used. LoadDirectory fills Directory, then reads the system, window and contents entries
 * through it. ReadEntryContent takes section 0 straight from the stream and sends other sections
 * to DecompressRange. The stream belongs to the caller and must outlive the reader.
 */
#include "pressbench/office/books/chm_file.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/books/lzx_decoder.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

constexpr int TOCCapacity = 4096;
constexpr int TOCLevels = 32;
constexpr int MaxEncodedBytes = 9;
constexpr int ChunkEntriesStart = 20;
constexpr int MaxNameListUnits = 32;
constexpr int MaxSystemText = 511;
constexpr int DirectoryCapacity = 256;
constexpr quint32 LZXFrameSize = 32768;
// A compressed block larger than this cannot come from one frame.
constexpr qint64 CompressedBlockSlack = 1024;

const QString NameListEntry = QStringLiteral("::dataspace/namelist");
const QString ResetTableName =
    QStringLiteral("Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable");

enum TChunkKind
{
    ckListing = 0,
    ckIndex = 1,
    ckOldListing = 2,
    ckOldIndex = 3,
    ckUnknown = 4
};

TChunkKind ChunkKind(const QByteArray& Chunk)
{
    if (Chunk.size() < 4)
        return ckUnknown;
    const QByteArrayView Signature = QByteArrayView(Chunk).first(4);
    if (Signature == "PMGL")
        return ckListing;
    if (Signature == "PMGI")
        return ckIndex;
    if (Signature == "AOLL")
        return ckOldListing;
    if (Signature == "AOLI")
        return ckOldIndex;
    return ckUnknown;
}

// Little-endian integers; 0 for bytes past the end.
quint64 ReadLE(const QByteArray& Bytes, qint64 At, int Size)
{
    // A number that lies only partly inside Bytes counts as 0 as a whole. The bytes 34 12 give
    // 0x1234, because the loop takes the highest byte first.
    quint64 Value = 0;
    if (At < 0 || At + Size > Bytes.size())
        return 0;
    for (int I = Size - 1; I >= 0; --I)
        Value = Value << 8 | quint8(Bytes[At + I]);
    return Value;
}
quint32 U16(const QByteArray& B, qint64 At)
{
    return quint32(ReadLE(B, At, 2));
}
quint32 U32(const QByteArray& B, qint64 At)
{
    return quint32(ReadLE(B, At, 4));
}
quint64 U64(const QByteArray& B, qint64 At)
{
    return ReadLE(B, At, 8);
}

// Base-128, most significant group first, inside the chunk data.
quint32 ReadEncoded(const QByteArray& Chunk, qint64& Pos)
{
    // The high bit says that another byte follows: 0x81 0x05 gives 1 << 7 | 5 = 133. A run without
    // an end stops after nine bytes or at the chunk's end, and bits above the 32nd fall away.
    quint32 Value = 0;
    for (int I = 0; I < MaxEncodedBytes && Pos < Chunk.size(); ++I) {
        const quint8 B = quint8(Chunk[Pos++]);
        Value = Value << 7 | (B & 0x7Fu);
        if (!(B & 0x80u))
            break;
    }
    return Value;
}

// A zero-terminated text of the ANSI code page, at most MaxSystemText bytes.
QString SystemText(const QByteArray& Data)
{
    QByteArray Text = Data.left(MaxSystemText);
    const qsizetype Zero = Text.indexOf('\0');
    if (Zero >= 0)
        Text.truncate(Zero);
    return THtCodePage(HtAnsiCodePage).Decode(Text);
}

bool IsPageName(const QString& Key)
{
    return Key.endsWith(u".htm") || Key.endsWith(u".html");
}

}  // namespace

// The state of the walk through the contents file.
struct TCHMFile::TTOCWalk
{
    int Level = 0;
    QStringList Path = QStringList(TOCLevels);
    QString Name;
    QString Local;
};

TCHMFile::TCHMFile(QIODevice* Archive, const QString& AArchiveFileName)
    : Stream(Archive),
      Directory(
          DirectoryCapacity, nullptr, [](const TCHMContentObject& E) { return QStringView(E.Key); }, true),
      ArchiveFileName(AArchiveFileName)
{}

TCHMFile::~TCHMFile() = default;

QByteArray TCHMFile::ReadAt(qint64 Position, qint64 Length)
{
    if (!Stream || Position < 0 || Length <= 0)
        return {};
    // Caps the read at what the stream still holds, so that a huge claimed Length asks for no huge
    // buffer; callers must expect fewer bytes than they wanted.
    const qint64 Available = Stream->size() - Position;
    if (Available <= 0 || !Stream->seek(Position))
        return {};
    return Stream->read(std::min(Length, Available));
}

bool TCHMFile::ReadHeaders()
{
    const QByteArray Header = ReadAt(0, 0x60);
    // 0x58 bytes reach to the end of the directory length at 80; the content offset at 88, read
    // from version 3 on, needs the full 0x60.
    if (Header.size() < 0x58 || !Header.startsWith("ITSF"))
        return false;
    const quint32 Version = U32(Header, 4);
    const qint64 DirectoryOffset = qint64(U64(Header, 72));
    const qint64 DirectoryLength = qint64(U64(Header, 80));
    const QByteArray Listing = ReadAt(DirectoryOffset, 0x54);
    if (DirectoryOffset < 0 || DirectoryLength < 0 || Listing.size() < 0x30 || !Listing.startsWith("ITSP"))
        return false;
    ChunkSize = U32(Listing, 16);
    ChunkCount = U32(Listing, 44);
    DirectoryPosition = DirectoryOffset + U32(Listing, 8);
    ContentOffset = Version >= 3 && Header.size() >= 0x60 ? qint64(U64(Header, 88)) : DirectoryOffset + DirectoryLength;
    return ChunkSize >= MinChunkSize && ChunkSize <= MaxChunkSize && ChunkCount <= MaxChunkCount && ContentOffset >= 0;
}

TCHMContentObject* TCHMFile::FindEntry(const QString& Name) const
{
    // ReadChunk stores keys in lower case and without their leading slash, so case does not
    // matter, but "/page.htm" misses the entry "page.htm".
    return Directory.GetObject(Name.toLower());
}

void TCHMFile::GetEntryBytes(const QString& Name, QByteArray& Bytes)
{
    // An unknown name leaves Bytes unchanged, whereas ReadNamedContent empties it.
    if (Directory.Count() == 0)
        LoadDirectory();
    if (const TCHMContentObject* Entry = FindEntry(Name))
        ReadEntryContent(*Entry, Bytes);
}

void TCHMFile::ReadNamedContent(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    if (const TCHMContentObject* Entry = FindEntry(Name))
        ReadEntryContent(*Entry, Bytes);
}

QString DecodeCHMText(const QByteArray& Bytes)
{
    const int CodePage = DetectMetaCharset(Bytes.constData(), Bytes.size());
    const THtCodePage Declared(CodePage ? CodePage : HtAnsiCodePage);
    return Declared.Valid() ? Declared.Decode(Bytes) : THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

QString TCHMFile::GetEntryText(const TCHMContentObject& Entry)
{
    QByteArray Bytes;
    ReadEntryContent(Entry, Bytes);
    return DecodeCHMText(Bytes);
}

void TCHMFile::ReadEntryContent(const TCHMContentObject& Entry, QByteArray& Bytes)
{
    Bytes.clear();
    // Decided by the claimed length before anything is read; the cut is reported and Bytes stays
    // empty.
    if (Entry.Length > MaxEntryLength) {
        ReportConversionCut(
            QStringLiteral("%1 left out: entry limit of %2 bytes").arg(Entry.Name, CutCount(MaxEntryLength)));
        return;
    }
    if (Entry.Section == 0) {
        Bytes = ReadAt(ContentOffset + Entry.Offset, Entry.Length);
        return;
    }
    // Section numbers index the name list. On the first load SectionNames is still empty while
    // that list itself is read, so the list can only come from section 0.
    if (Entry.Section >= quint32(SectionNames.size()))
        return;
    DecompressRange(QStringLiteral("::DataSpace/Storage/%1/").arg(SectionNames[int(Entry.Section)]), Entry.Length,
                    Bytes, Entry.Offset);
}

void TCHMFile::DecompressRange(const QString& Prefix, quint32 Length, QByteArray& Bytes, quint32 Offset)
{
    Bytes.clear();
    const TCHMContentObject* Content = FindEntry(Prefix + QStringLiteral("Content"));
    const TCHMContentObject* ResetEntry = FindEntry(Prefix + ResetTableName);
    // Without a reset table the section is taken as stored uncompressed, and Offset counts
    // directly into Content.
    if (!ResetEntry) {
        if (Content && Length <= MaxEntryLength)
            Bytes = ReadAt(ContentOffset + Content->Offset + Offset, Length);
        return;
    }
    const TCHMContentObject* Control = FindEntry(Prefix + QStringLiteral("ControlData"));
    // The section's own records are stored uncompressed; taking them from a
    // compressed section would read this section again without end.
    if (!Control || Control->Section != 0 || ResetEntry->Section != 0)
        return;
    QByteArray ControlData;
    ReadEntryContent(*Control, ControlData);
    const quint32 Version = U32(ControlData, 8);
    if (ControlData.size() < 24 || QByteArrayView(ControlData).sliced(4, 4) != "LZXC" || Version > 2)
        return;
    QByteArray Table;
    ReadEntryContent(*ResetEntry, Table);
    // Only the block offsets the table really holds are used.
    const qint64 BlockCount = std::min<qint64>(U32(Table, 4), std::max<qint64>(0, (Table.size() - 40) / 8));
    const quint64 Uncompressed = U64(Table, 16);
    const quint64 Compressed = U64(Table, 24);
    const quint64 BlockSize = U64(Table, 32);

    int WindowBits = 16;
    quint64 BlocksPerReset = 2;
    if (Version == 2) {
        const quint32 WindowSize = U32(ControlData, 16);
        WindowBits = TLZXDecoder::MaxWindowBits;
        // WindowSize counts units of 32768 bytes: 4 gives 17 bits, as 1 << (17 - 15) is 4. A size
        // beyond those tried keeps MaxWindowBits.
        for (int B = TLZXDecoder::MinWindowBits; B < TLZXDecoder::MaxWindowBits; ++B)
            if ((quint32(1) << (B - 15)) >= WindowSize) {
                WindowBits = B;
                break;
            }
        const quint32 ResetInterval = U32(ControlData, 12);
        // The interval counts LZX frames, the result counts blocks: 2 frames with blocks of 32768
        // bytes give 2. The next line lifts a 0 to 1, since the reset point is found by a modulo.
        BlocksPerReset = ResetInterval > 0 && BlockSize > 0 ? quint64(ResetInterval) * LZXFrameSize / BlockSize : 1;
        BlocksPerReset = std::max<quint64>(BlocksPerReset, 1);
    }
    // A block must fit the window, and the range the blocks and the section.
    if (!Content || BlockCount == 0 || BlockSize == 0 || BlockSize > (quint64(1) << WindowBits) || Length == 0
        || Length > MaxEntryLength || quint64(Offset) + Length > Uncompressed
        || quint64(Offset) + Length > quint64(BlockCount) * BlockSize)
        return;

    // With blocks of 32768 bytes and a reset every 2 blocks, Offset 100000 and Length 50000 give
    // First 3, Last 4 and ResetPoint 2. Last is capped because a range that ends exactly with the
    // final block divides to one block too many.
    const qint64 First = qint64(Offset / BlockSize);
    const qint64 Last = std::min<qint64>(qint64((quint64(Offset) + Length) / BlockSize), BlockCount - 1);
    const qint64 ResetPoint = First - qint64(quint64(First) % BlocksPerReset);
    if (quint64(Last - ResetPoint + 1) * BlockSize > MaxDecodedPerRange)
        return;

    TLZXDecoder Decoder(WindowBits);
    std::vector<std::uint8_t> Output(BlockSize);
    const qint64 ContentStart = ContentOffset + Content->Offset;
    auto DecodeBlock = [&](qint64 K) {
        // Block K ends where block K + 1 starts, the final one at the section's compressed size.
        // Offsets out of order and blocks beyond the size bound are refused before anything is
        // read.
        const qint64 Start = qint64(U64(Table, 40 + 8 * K));
        const qint64 End = K + 1 < BlockCount ? qint64(U64(Table, 40 + 8 * (K + 1))) : qint64(Compressed);
        if (Start < 0 || End < Start || End - Start > qint64(2 * BlockSize) + CompressedBlockSlack)
            return false;
        const QByteArray Input = ReadAt(ContentStart + Start, End - Start);
        return Decoder.Decompress(reinterpret_cast<const std::uint8_t*>(Input.constData()), Output.data(),
                                  int(BlockSize), int(Input.size()))
               == TLZXDecoder::DecompressOk;
    };
    // LZX data refer back to earlier output, so the blocks since the last reset point are decoded
    // just to fill the window. No reset falls inside this run, as it is shorter than
    // BlocksPerReset.
    for (qint64 K = ResetPoint; K < First; ++K)
        DecodeBlock(K);
    QByteArray Result;
    for (qint64 K = First; K <= Last; ++K) {
        // One bad block gives up the whole range: Bytes is still empty and gets Result only after
        // the last block.
        if (!DecodeBlock(K))
            return;
        const quint64 BlockStart = quint64(K) * BlockSize;
        // For Offset 100000 and Length 50000, block 3 skips 100000 - 98304 = 1696 bytes and gives
        // 31072, and block 4 gives 150000 - 131072 = 18928, together 50000.
        const quint64 Skip = K == First ? Offset - BlockStart : 0;
        quint64 Count = First == Last ? Length : K == Last ? Offset + Length - BlockStart : BlockSize - Skip;
        Count = std::min(Count, BlockSize - Skip);
        Result.append(reinterpret_cast<const char*>(Output.data() + Skip), qsizetype(Count));
        // The compressed data start afresh at multiples of BlocksPerReset, so the decoder must
        // too; with 2 blocks per reset this happens between blocks 3 and 4.
        if (K < Last && quint64(K + 1) % BlocksPerReset == 0)
            Decoder.Reset();
    }
    Bytes = Result;
}

void TCHMFile::LoadDirectory()
{
    // The order matters: the later steps find their entries in Directory, ReadWindows fills only
    // what ReadSystem left empty, and ReadTOC needs the ContentsFileName that those two settle.
    ReadDirectory();
    ReadSystem();
    ReadWindows();
    ReadTOC();
}

void TCHMFile::ReadDirectory()
{
    FirstPage.clear();
    for (quint32 I = 0; I < ChunkCount; ++I) {
        const qint64 Position = DirectoryPosition + qint64(I) * ChunkSize;
        if (!Stream || Position >= Stream->size())
            break;
        const QByteArray Chunk = ReadAt(Position, ChunkSize);
        if (ChunkKind(Chunk) == ckListing)
            ReadChunk(Chunk);
    }
    if (const TCHMContentObject* NameList = FindEntry(NameListEntry))
        ReadNameList(*NameList);
}

void TCHMFile::ReadChunk(const QByteArray& Chunk)
{
    // The number at 4 is the unused room at the chunk's end: 96 in a chunk of 4096 bytes sets End
    // to 4000. A chunk cut short by the stream ends at its real size.
    const qint64 End = std::min<qint64>(qint64(ChunkSize) - U32(Chunk, 4), Chunk.size());
    qint64 Pos = ChunkEntriesStart;
    while (Pos < End) {
        const qint64 NameLength = ReadEncoded(Chunk, Pos);
        if (Pos > End || NameLength == 0 || Pos + NameLength > End)
            return;
        QString Name = QString::fromUtf8(Chunk.constData() + Pos, qsizetype(NameLength));
        Pos += NameLength;
        auto Entry = std::make_unique<TCHMContentObject>();
        Entry->Section = ReadEncoded(Chunk, Pos);
        if (Pos > End)
            return;
        Entry->Offset = ReadEncoded(Chunk, Pos);
        if (Pos > End)
            return;
        Entry->Length = ReadEncoded(Chunk, Pos);
        if (Pos > End)
            return;
        if (Name.startsWith(u'/'))
            Name.remove(0, 1);
        Entry->Name = Name;
        Entry->Key = Name.toLower();
        // All numbers of the entry are read by now, so skipping it leaves Pos at the next one. The
        // root "/", for instance, has an empty key here.
        if (Entry->Key.size() <= 2)
            continue;
        if (FirstPage.isEmpty() && IsPageName(Entry->Key))
            FirstPage = Entry->Name;
        // Copied first, because the order in which arguments are evaluated is open and Entry is
        // empty once release has run.
        const QString Key = Entry->Key;
        Directory.AddObject(Key, Entry.release());
    }
}

void TCHMFile::ReadNameList(const TCHMContentObject& Entry)
{
    QByteArray Data;
    ReadEntryContent(Entry, Data);
    const quint32 Count = U16(Data, 2);
    qint64 Pos = 4;
    for (quint32 I = 0; I < Count && Pos + 2 <= Data.size(); ++I) {
        // The stored length leaves out the terminating zero: 12 stands for 13 units, so 26 bytes
        // are stepped over, even where the name is cut at MaxNameListUnits.
        const qint64 Units = qint64(U16(Data, Pos)) + 1;
        Pos += 2;
        QString Name;
        for (qint64 U = 0; U < std::min<qint64>(Units, MaxNameListUnits) && Pos + 2 * U + 2 <= Data.size(); ++U) {
            const quint32 Unit = U16(Data, Pos + 2 * U);
            if (Unit == 0)
                break;
            Name.append(QChar(char16_t(Unit)));
        }
        // Added even when empty, because the position in the list is the section number.
        SectionNames.append(Name);
        Pos += 2 * Units;
    }
}

void TCHMFile::ReadSystem()
{
    QByteArray Data;
    ReadNamedContent(QStringLiteral("#SYSTEM"), Data);
    // A record whose data runs past the entry keeps the part that is there.
    for (qint64 Start = 4; Start + 4 <= Data.size();) {
        const quint32 Code = U16(Data, Start);
        const qint64 Size = U16(Data, Start + 2);
        const QByteArray Record = Data.mid(Start + 4, Size);
        if (Code == 0) {
            ContentsFileName = SystemText(Record);
        } else if (Code == 2) {
            DefaultTopic = SystemText(Record);
        } else if (Code == 6 && ContentsFileName.isEmpty()) {
            // Only derived from a base name, so it needs a directory entry and gives way to a name
            // already known.
            const QString Candidate = SystemText(Record) + QStringLiteral(".hhc");
            if (FindEntry(Candidate))
                ContentsFileName = Candidate;
        }
        Start += 4 + Size;
    }
}

void TCHMFile::ReadWindows()
{
    QByteArray Windows;
    QByteArray Strings;
    ReadNamedContent(QStringLiteral("#WINDOWS"), Windows);
    ReadNamedContent(QStringLiteral("#STRINGS"), Strings);
    if (Windows.size() < 8 || Strings.isEmpty())
        return;
    const quint32 Count = U32(Windows, 0);
    const qint64 EntrySize = U32(Windows, 4);
    // Fields past the end of the entry are not read.
    auto Take = [&](QString& Field, qint64 At) {
        // The first window with a text for the field wins, and a value that #SYSTEM gave stays.
        if (Field.isEmpty() && At + 4 <= Windows.size()) {
            qint64 Offset = U32(Windows, At);
            Field = ReadStringAt(Strings, Offset);
        }
    };
    for (quint32 I = 0; I < Count && EntrySize > 0; ++I) {
        const qint64 Entry = 8 + qint64(I) * EntrySize;
        if (Entry >= Windows.size())
            break;
        Take(Title, Entry + 20);
        Take(ContentsFileName, Entry + 96);
        Take(IndexFileName, Entry + 100);
        Take(DefaultTopic, Entry + 104);
    }
}

QString TCHMFile::ReadStringAt(const QByteArray& Strings, qint64& Offset)
{
    if (Offset < 0 || Offset >= Strings.size())
        return {};
    qint64 End = Strings.indexOf('\0', Offset);
    if (End < 0)
        End = Strings.size();
    const QString Text = QString::fromUtf8(Strings.constData() + Offset, qsizetype(End - Offset));
    Offset = End + 1;
    return Text;
}

void TCHMFile::ReadTOC()
{
    if (ContentsFileName.isEmpty())
        return;
    // Made before the contents file is read, so that a file that is named but empty or absent
    // gives an empty TOC and not a null one.
    TOC = std::make_unique<TCHMTOC>(
        TOCCapacity, nullptr, [](const TCHMTOCItem& I) { return QStringView(I.Key); }, true);
    QByteArray Data;
    ReadNamedContent(ContentsFileName, Data);
    if (Data.isEmpty())
        return;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    THtSAXXMLParser Parser(&Buffer, heDefault);
    TTOCWalk Walk;
    // Items read before markup the parser rejects are kept.
    try {
        while (Parser.Next())
            TOCEvent(Parser, Walk);
    } catch (const EHtXML&) {
    }
}

void TCHMFile::TOCEvent(const THtSAXXMLParser& Parser, TTOCWalk& Walk)
{
    const QString& Tag = Parser.Tag();
    const bool List = Tag.compare(u"ul", Qt::CaseInsensitive) == 0;
    if (Parser.EventType() == seTagStart) {
        if (List) {
            ++Walk.Level;
        } else if (Tag == u"param") {
            const QString Param = Parser.GetAttr(u"name");
            if (Param == u"Name") {
                Walk.Name = Parser.GetAttr(u"value").toLower();
                // Levels deeper than the path are kept without a path entry.
                if (Walk.Level >= 0 && Walk.Level < TOCLevels)
                    Walk.Path[Walk.Level] = Walk.Name;
            } else if (Param == u"Local") {
                Walk.Local = Parser.GetAttr(u"value").toLower();
            }
        }
        return;
    }
    if (Parser.EventType() != seTagEnd)
        return;
    if (List) {
        --Walk.Level;
        return;
    }
    if (Tag.compare(u"OBJECT", Qt::CaseInsensitive) != 0)
        return;
    // An object without Local makes no item, but its name stays in Path and so in the keys of the
    // items below it.
    if (!Walk.Name.isEmpty() && !Walk.Local.isEmpty()) {
        auto Item = std::make_unique<TCHMTOCItem>();
        Item->Name = Walk.Name;
        Item->Local = Walk.Local;
        if (OnTOCItem) {
            OnTOCItem(Walk.Name, Walk.Path, Walk.Level, Item->Key);
        } else {
            // At level 2 below "intro", the name "setup" gets the key ".intro.setup": the
            // outermost list has level 1, so Path[0] is empty unless something was named before
            // it.
            for (int L = 0; L < std::min(Walk.Level, TOCLevels); ++L)
                Item->Key += Walk.Path[L] + u'.';
            Item->Key += Walk.Name;
        }
        const QString Key = Item->Key;
        TOC->AddObject(Key, Item.release());
    }
    // Cleared at each object's end, or a name without Local would pair with the Local of the next
    // object.
    Walk.Name.clear();
    Walk.Local.clear();
}

QString TCHMFile::DefaultPage() const
{
    QString Topic = DefaultTopic;
    // Directory names have lost their leading slash, so the topic must lose it too before the
    // lookup. A topic that names no entry gives way to FirstPage, which may be empty.
    if (Topic.startsWith(u'/'))
        Topic.remove(0, 1);
    return !Topic.isEmpty() && FindEntry(Topic) ? Topic : FirstPage;
}
