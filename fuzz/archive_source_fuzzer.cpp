// An archive given as a converter source: the input is written to a file
// named like a compressed tar and expanded the way a source argument is
// (archive test, unpacking into the process's temporary folder, inner tar
// archives in turn). Everything runs below a private temporary folder that
// is emptied after every input.

#include "fuzz_support.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/options/source_expansion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// The key table's part of the expansion: a bare file list.
class TFuzzExpansion : public TSourceExpansion
{
public:
    TFileList List;

protected:
    TFileList& SourceList() override { return List; }
    QString ExpandRelativePath(const QString& Path) override { return Path; }
    void ResetSources() override { List.Clear(); }
    bool IsRecursive() const override { return false; }
    TSortCriteria SourceSortCriteria() const override { return scUnsorted; }
    TXMLLog* SourceXMLLog() const override { return nullptr; }
};

// The private folder: the system's temporary folder for this process, so
// the unpacked files and the process's own temporary folder land in it.
const QString& PrivateFolder()
{
    static const QString Folder = [] {
        static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/axfuzz-archive-XXXXXX"));
        if (!Dir.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::abort();
        }
        qputenv("TMPDIR", QFile::encodeName(Dir.path()));
        return Dir.path();
    }();
    return Folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    const QString ArchiveName = PrivateFolder() + QStringLiteral("/source.tar.gz");
    {
        QFile Archive(ArchiveName);
        if (!Archive.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || Archive.write(reinterpret_cast<const char*>(Data), qint64(Size)) != qint64(Size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ArchiveName));
            std::abort();
        }
    }
    try {
        TFuzzExpansion Expansion;
        Expansion.CreateFileList(ArchiveName);
        for (int i = 0; i < Expansion.List.Count(); ++i)
            Expansion.List.Paths(i);
    } catch (const Exception&) {
    }
    // The list deleted its temporary entries; the process's temporary
    // folder goes with the store, and the next input starts a new one.
    FreeTempStore();
    QFile::remove(ArchiveName);
    const QDir Left(PrivateFolder());
    for (const QFileInfo& Item :
         Left.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (Item.isDir() && !Item.isSymLink())
            QDir(Item.filePath()).removeRecursively();
        else
            QFile::remove(Item.filePath());
    }
    return 0;
}
