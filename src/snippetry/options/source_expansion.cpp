#include "snippetry/options/source_expansion.h"

#include "platform/archives/archives.h"
#include "platform/core/natural_compare.h"
#include "platform/core/tick_count.h"
#include "snippetry/foundation/file_filters.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/foundation/xml_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

const char* const ArchiveExtensions =
    "zip;bz2;bzip2;tbz2;tbz;rar;taz;lzh;lha;7z;lzma;lzma86;cpio;tar;gz;gzip;tgz;tpz;xz;txz;pmd";

// The archive name filter of the process, made on first use.
const TFileFilter& ArchiveFilter()
{
    static const TFileFilter Filter(QString::fromLatin1(ArchiveExtensions));
    return Filter;
}

// "PK" 3 4 at the start and an end-of-central-directory record as the last
// 22 bytes that counts exactly one entry in the whole archive.
bool IsSingleEntryZip(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    constexpr int EndRecordSize = 22;
    const QByteArray Head = File.read(4);
    if (Head != QByteArray("PK\x03\x04", 4) || File.size() < 4 + EndRecordSize)
        return false;
    if (!File.seek(File.size() - EndRecordSize))
        return false;
    const QByteArray Tail = File.read(EndRecordSize);
    if (Tail.size() != EndRecordSize)
        return false;
    const auto Byte = [&Tail](int i) { return quint32(quint8(Tail[i])); };
    const quint32 Signature = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | Byte(3) << 24;
    const quint32 TotalEntries = Byte(10) | Byte(11) << 8;
    return Signature == 0x06054B50 && TotalEntries == 1;
}

// All digits of Name read as one number; 0 without digits or beyond 32 bits.
qint32 NumberInName(const QString& Name)
{
    qint64 Value = 0;
    bool Any = false;
    for (const QChar Ch : Name) {
        if (Ch < u'0' || Ch > u'9')
            continue;
        Any = true;
        Value = Value * 10 + (Ch.unicode() - u'0');
        if (Value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return Any ? qint32(Value) : 0;
}

// Merge sort that stays within bounds whatever the comparison answers: the
// date criterion treats time stamps less than a day apart as equal, which is
// no strict weak order, so the standard sorts may not be used on it.
template <typename T, typename TLess>
void SafeSort(std::vector<T>& Items, TLess Less)
{
    std::vector<T> Buffer(Items.size());
    for (size_t Width = 1; Width < Items.size(); Width *= 2) {
        for (size_t Lo = 0; Lo < Items.size(); Lo += 2 * Width) {
            const size_t Mid = std::min(Lo + Width, Items.size());
            const size_t Hi = std::min(Lo + 2 * Width, Items.size());
            size_t i = Lo, j = Mid, k = Lo;
            while (i < Mid && j < Hi)
                Buffer[k++] = std::move(Less(Items[j], Items[i]) ? Items[j++] : Items[i++]);
            while (i < Mid)
                Buffer[k++] = std::move(Items[i++]);
            while (j < Hi)
                Buffer[k++] = std::move(Items[j++]);
        }
        Items.swap(Buffer);
    }
}

// The files found for one source argument: one sorted list per folder in the
// order the folders were first visited, and single files where they were
// named.
class TFolderScan
{
public:
    TFolderScan(TSortCriteria Criteria, bool Recursive) : FCriteria(Criteria), FRecursive(Recursive) {}

    // Folder ends with a delimiter, or is empty for the current folder.
    // True when a file was added in Folder or below it.
    bool Scan(const QString& Folder, const TRegExFileFilter& Filter)
    {
        std::set<std::pair<dev_t, ino_t>> Active;
        return ScanFolder(Folder, Filter, Active);
    }

    void AddFile(const QString& FileName)
    {
        FChunks.push_back(std::make_unique<TSortFileList>(scUnsorted));
        FChunks.back()->Add(FileName, TSearchRec{});
    }

    void AssignTo(TFileList& List)
    {
        for (const auto& Chunk : FChunks)
            Chunk->AssignTo(List);
    }

private:
    TSortFileList& FolderList(const QString& Folder)
    {
        TSortFileList*& Files = FFolders[Folder];
        if (!Files) {
            FChunks.push_back(std::make_unique<TSortFileList>(FCriteria));
            Files = FChunks.back().get();
        }
        return *Files;
    }

    // Active: the folders being scanned further up, so that a link back to
    // one of them does not loop.
    bool ScanFolder(const QString& Folder, const TRegExFileFilter& Filter, std::set<std::pair<dev_t, ino_t>>& Active)
    {
        TSortFileList& Files = FolderList(Folder);
        const QByteArray Path = Folder.isEmpty() ? QByteArray(".") : QFile::encodeName(Folder);
        const int Fd = open(Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Fd < 0)
            return false;
        DIR* Dir = fdopendir(Fd);
        if (!Dir) {
            close(Fd);
            return false;
        }
        const std::unique_ptr<DIR, int (*)(DIR*)> DirGuard(Dir, closedir);
        struct stat DirStat
        {};
        if (fstat(Fd, &DirStat) != 0 || !Active.insert({DirStat.st_dev, DirStat.st_ino}).second)
            return false;

        bool Found = false;
        QStringList SubFolders;
        while (const dirent* Entry = readdir(Dir)) {
            const char* RawName = Entry->d_name;
            if (qstrcmp(RawName, ".") == 0 || qstrcmp(RawName, "..") == 0)
                continue;
            bool IsFolder = Entry->d_type == DT_DIR;
            bool IsFile = Entry->d_type == DT_REG;
            struct stat Stat
            {};
            bool HaveStat = false;
            if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK) {
                // Links count as what they point to; broken ones are skipped.
                HaveStat = fstatat(Fd, RawName, &Stat, 0) == 0;
                IsFolder = HaveStat && S_ISDIR(Stat.st_mode);
                IsFile = HaveStat && S_ISREG(Stat.st_mode);
            }
            const QString Name = QFile::decodeName(RawName);
            if (IsFolder) {
                if (FRecursive)
                    SubFolders.append(Name);
                continue;
            }
            if (!IsFile || Name.startsWith(QLatin1String("~$")) || !Filter.IsValidFile(Name))
                continue;
            TSearchRec Rec;
            Rec.Name = Name;
            if (FCriteria == scDate) {
                if (!HaveStat && fstatat(Fd, RawName, &Stat, 0) != 0)
                    continue;
                Rec.Size = Stat.st_size;
                Rec.ModifiedMSecs = qint64(Stat.st_mtim.tv_sec) * 1000 + Stat.st_mtim.tv_nsec / 1000000;
            }
            Files.Add(Folder + Name, Rec);
            Found = true;
        }
        // The listing order of a folder is arbitrary here; visit sub-folders
        // in the order a file manager shows them.
        std::sort(SubFolders.begin(), SubFolders.end(),
                  [](const QString& A, const QString& B) { return NaturalCompare(A, B) < 0; });
        for (const QString& Sub : SubFolders)
            Found = ScanFolder(Folder + Sub + u'/', Filter, Active) || Found;
        Active.erase({DirStat.st_dev, DirStat.st_ino});
        return Found;
    }

    TSortCriteria FCriteria;
    bool FRecursive;
    std::vector<std::unique_ptr<TSortFileList>> FChunks;
    QHash<QString, TSortFileList*> FFolders;
};

const QString CRLF = QStringLiteral("\r\n");

bool IsURLText(const QString& Text)
{
    return Text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || Text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool IsLinkName(const QString& Name)
{
    return Name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

// A fresh, empty folder under the process's temporary folder named
// n + "_" + tick count for the first free n, with a trailing delimiter.
QString MakeExtractFolder()
{
    const QString Base = GetTempStoreFolder();
    const QString Tick = QString::number(GetTickCount());
    for (int n = 0;; ++n) {
        const QString Folder = Base + QString::number(n) + u'_' + Tick;
        if (mkdir(QFile::encodeName(Folder).constData(), 0700) == 0)
            return Folder + u'/';
        if (errno != EEXIST)
            throw EInOutError(LastErrorText() + u' ' + Folder);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TSortFileList

struct TSortFileList::TEntry
{
    QString FileName;  // full path
    QString Name;      // without folder
    TDateTime TimeStamp = 0;
    qint32 Number = 0;
};

TSortFileList::TSortFileList(TSortCriteria Criteria) : FCriteria(Criteria)
{}

TSortFileList::~TSortFileList() = default;

void TSortFileList::Add(const QString& FileName, const TSearchRec& SearchRec)
{
    auto Entry = std::make_unique<TEntry>();
    Entry->FileName = FileName;
    Entry->Name = ExtractNamePart(FileName);
    if (FCriteria == scDate)
        Entry->TimeStamp = SearchRec.TimeStamp();
    else if (FCriteria == scNumbers)
        Entry->Number = NumberInName(Entry->Name);
    else if (FCriteria == scName)
        Entry->Name = Entry->Name.toLower();
    FFiles.push_back(std::move(Entry));
}

int TSortFileList::Compare(const TEntry& A, const TEntry& B) const
{
    switch (FCriteria) {
    case scUnsorted: return NaturalCompare(A.Name, B.Name);
    case scName: return QString::localeAwareCompare(A.Name, B.Name);
    case scDate: {
        const double Days = std::trunc(A.TimeStamp - B.TimeStamp);
        return Days < 0 ? -1 : Days > 0 ? 1 : 0;
    }
    case scNumbers: return A.Number < B.Number ? -1 : A.Number > B.Number ? 1 : 0;
    }
    return 0;
}

void TSortFileList::Sort()
{
    SafeSort(FFiles, [this](const std::unique_ptr<TEntry>& A, const std::unique_ptr<TEntry>& B) {
        return Compare(*A, *B) < 0;
    });
}

void TSortFileList::AssignTo(TFileList& List)
{
    Sort();
    for (const auto& Entry : FFiles)
        List.Add(Entry->FileName);
}

void TSortFileList::Clear()
{
    FFiles.clear();
}

// ---------------------------------------------------------------------------
// TUnpackFiles

TUnpackFiles::TUnpackFiles(TSourceExpansion& Keys, const QString& ArchiveName)
    : TUnpackFiles(Keys.SourceList(), Keys.GetSourceExtensions(), ArchiveName, 0)
{}

TUnpackFiles::TUnpackFiles(TFileList& List, const QString& DefFilter, const QString& ArchiveName)
    : TUnpackFiles(List, DefFilter, ArchiveName, 0)
{}

TUnpackFiles::TUnpackFiles(TFileList& List, const QString& DefFilter, const QString& ArchiveName, int Depth)
    : FList(List), FDefFilter(DefFilter), FArchiveName(ArchiveName), FDepth(Depth)
{}

void TUnpackFiles::Extract()
{
    if (FDepth >= MaxNesting)
        throw EArchiveError(QStringLiteral("Archives nested too deep: ") + FArchiveName);
    // The unpacker checks the whole archive before writing and keeps every
    // entry inside the folder.
    const QString Folder = MakeExtractFolder();
    QStringList Files;
    try {
        Files = UnpackArchive(FArchiveName, Folder);
    } catch (...) {
        DeleteFolder(Folder, true, true);
        throw;
    }
    const TFileFilter Filter(FDefFilter.isEmpty() ? QString() : FDefFilter + QStringLiteral(";tar"));
    for (const QString& FileName : Files) {
        if (!Filter.IsValidFile(FileName))
            continue;
        if (IsFileExt(FileName, QStringLiteral("tar"))) {
            TUnpackFiles(FList, FDefFilter, FileName, FDepth + 1).Extract();
            QFile::remove(FileName);
        } else {
            FList.AddTemp(FileName, false);
        }
    }
}

// ---------------------------------------------------------------------------
// TSourceExpansion

void TSourceExpansion::CreateFileList(const QString& FilePath)
{
    QString Path = FilePath;
    if (IsLinkName(Path)) {
        // A name that is no link stays, so that it is reported as not found.
        const QString Target = ResolveShellLink(Path);
        if (!Target.isEmpty())
            Path = Target;
    }
    if (!IsAbsolutePath(Path))
        Path = ExpandRelativePath(Path);
    if (FOnCreateFileList) {
        FOnCreateFileList(*this, Path);
        return;
    }
    if (IsArchive(Path)) {
        ExtractArchive(Path);
        return;
    }
    if (IsURLText(FilePath)) {
        SourceList().Add(FilePath);
        return;
    }
    if (QFileInfo(Path).isFile()) {
        SourceList().Add(Path);
        return;
    }

    QStringList Items;
    const QString PathFolder = ExtractFolderPart(Path);
    if (!PathFolder.isEmpty() && QFileInfo(PathFolder).isDir()) {
        Items.append(Path);
    } else {
        for (const QString& Part : Path.split(u';'))
            if (!Part.trimmed().isEmpty())
                Items.append(Part.trimmed());
    }

    TFolderScan Scan(SourceSortCriteria(), IsRecursive());
    for (const QString& Item : Items) {
        const QString Folder = ExtractFolderPart(Item);
        const QString Mask = ExtractNamePart(Item);
        if (Item.contains(u'*') || Item.contains(u'?')) {
            if (!Scan.Scan(Folder, TRegExFileFilter(Mask, QString())))
                throw EFileNotFound(QStringLiteral("No files found in the folder") + CRLF + Item
                                    + QStringLiteral("\rmatching mask") + CRLF + Mask);
        } else if (QFileInfo(ExcludeTrailingPathSeparator(Item)).isDir()) {
            const QString Extensions = GetSourceExtensions();
            const QString Masks = Extensions.isEmpty()
                                      ? QStringLiteral("*.*")
                                      : QStringLiteral("*.") + QString(Extensions).replace(u';', QStringLiteral(";*."));
            if (!Scan.Scan(IncludeTrailingPathSeparator(Item), TRegExFileFilter(Masks, QString())))
                throw EFileNotFound(QStringLiteral("No files found in the folder") + CRLF + Item);
        } else if (QFileInfo(Item).isFile()) {
            Scan.AddFile(Item);
        } else if (!Scan.Scan(Folder, TRegExFileFilter(Mask, QString())) && !IgnoreInvalidSource) {
            const QString Message = QStringLiteral("No files found matching mask");
            TXMLLog* Log = SourceXMLLog();
            if (!Log || !Log->IsOpen())
                throw EFileNotFound(Message + CRLF + Item);
            Log->AddSource(Item, QString(), lcrCancel);
            Log->AddInfo("error")->SetValue(Message.toUtf8());
        }
    }
    Scan.AssignTo(SourceList());
}

void TSourceExpansion::AddFileToList(const QString& FileName)
{
    QString Path = FileName;
    if (IsLinkName(Path)) {
        Path = ResolveShellLink(Path);
        if (Path.isEmpty())
            return;
    }
    if (IsArchive(Path))
        ExtractArchive(Path);
    else
        CreateFileList(ExpandRelativePath(Path));
}

void TSourceExpansion::xCreateFileList(const QStringList& SourceFiles)
{
    ResetSources();
    for (const QString& Source : SourceFiles)
        CreateFileList(Source);
}

void TSourceExpansion::LoadListFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    QString Text = QString::fromUtf8(File.readAll());
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    Text.replace(CRLF, QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QString Line : Text.split(u'\n')) {
        if (Line.size() >= 2 && Line.startsWith(u'"') && Line.endsWith(u'"'))
            Line = Line.mid(1, Line.size() - 2);
        if (!Line.isEmpty())
            AddFileToList(Line);
    }
    SourceList().FindBasePath();
}

void TSourceExpansion::InitArchiveFilter()
{
    ArchiveFilter();
}

bool TSourceExpansion::IsArchive(const QString& FileName)
{
    if (FileName.isEmpty() || FileName.endsWith(u'/') || FileName.endsWith(u'\\') || FileName.endsWith(u':'))
        return false;
    if (!QFileInfo(FileName).isFile())
        return false;
    return ArchiveFilter().IsValidFile(FileName) || IsSingleEntryZip(FileName);
}

void TSourceExpansion::ExtractArchive(const QString& ArchiveName)
{
    TUnpackFiles(*this, ArchiveName).Extract();
}
