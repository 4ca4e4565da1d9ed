#pragma once
// Helpers shared by the fuzz harnesses.

#if __has_include("platform/core/errors.h")
#include "platform/core/errors.h"
#else
#include "platform/errors.h"
#endif

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace fuzz {

// PostScript operations one input may run: smaller than the readers'
// default so that each input runs quickly.
inline constexpr qint64 PSOperationBudget = 100000;
// Milliseconds of layout (and paging and export) one input may take: a slow
// input costs no more than a few fast ones.
inline constexpr int LayoutBudgetMS = 25;
// Blank and merged cells one workbook may create: enough for every merge
// and row path, far below the readers' own bound.
inline constexpr qint64 SheetCellBudget = 4096;
// Pixels of one shadow or emoji picture the PDF export paints: every
// painting path still runs, on pictures a hundred times smaller.
inline constexpr double PicturePixelBudget = 65536;

// The input as bytes, copied (QByteArray keeps a terminating zero).
inline QByteArray Bytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

// The input as text. Files reach the readers decoded, so most inputs are
// UTF-8; a leading 0x01 byte hands the rest over as raw UTF-16, which lets
// lone surrogates and other malformed code units through.
inline QString Text(const uint8_t* Data, size_t Size)
{
    if (Size > 0 && Data[0] == 0x01) {
        const qsizetype Units = qsizetype((Size - 1) / 2);
        QString S(Units, Qt::Uninitialized);
        std::memcpy(S.data(), Data + 1, size_t(Units) * 2);
        return S;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

// Splits Text at its first line feed: the first line and the rest.
inline void SplitFirstLine(const QString& Text, QString& First, QString& Rest)
{
    const qsizetype Pos = Text.indexOf(u'\n');
    if (Pos < 0) {
        First = Text;
        Rest.clear();
    } else {
        First = Text.left(Pos);
        Rest = Text.mid(Pos + 1);
    }
}

// Stops the run when an invariant of the reader does not hold, so libFuzzer
// keeps the input.
inline void Check(bool Condition, const char* What)
{
    if (!Condition) {
        std::fprintf(stderr, "%s\n", What);
        std::abort();
    }
}

// Runs Body; the project's exceptions (the readers' reports of damaged
// input) end it quietly, anything else escapes and stops the run.
template <class TBody>
void Quietly(TBody Body)
{
    try {
        Body();
    } catch (const Exception&) {
    }
}

// One application object for the whole run, on the offscreen platform. It
// is never destroyed: a GUI application torn down among the static objects
// at exit would reach Qt's font cache after it is gone.
template <class TApp = QCoreApplication>
void EnsureApp()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = 1;
    static char Name[] = "fuzz";
    static char* Argv[] = {Name, nullptr};
    static TApp* App = new TApp(Argc, Argv);
    (void)App;
}

// A private folder for the whole run, named after Tag, where harnesses that
// read or write files keep them: in the memory file system when there is
// one, so that the savers' flushes to disk do not set the pace of the run.
inline QString ScratchFolder(const char* Tag)
{
    static const QString Base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir Dir(Base + QStringLiteral("/axfuzz-") + QLatin1String(Tag) + QStringLiteral("-XXXXXX"));
    Check(Dir.isValid(), "cannot create a temporary folder");
    return Dir.path();
}

// Writes Bytes to FileName (its folder created), stopping the run when that fails.
inline void WriteFile(const QString& FileName, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(FileName).path());
    QFile File(FileName);
    Check(File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Bytes) == Bytes.size(),
          "cannot write an input file");
}

// Walks the tree below the current folder, entering each folder by its own
// name: a full path costs a lookup per level and outgrows PATH_MAX in deep
// archives. Each folder's names are read before descending, so no folder
// stays open. Links are never followed. Without Remove, returns false at
// the first link; with it, removes every entry, making each folder writable
// first since unpacked folders may carry read-only attributes.
inline bool WalkHere(bool Remove)
{
    std::vector<std::pair<std::string, bool>> Entries;  // name, whether a folder
    if (DIR* Dir = opendir(".")) {
        while (const dirent* Entry = readdir(Dir)) {
            const std::string Name = Entry->d_name;
            struct stat Info
            {};
            if (Name == "." || Name == ".." || lstat(Name.c_str(), &Info) != 0)
                continue;
            if (S_ISLNK(Info.st_mode) && !Remove) {
                closedir(Dir);
                return false;
            }
            Entries.emplace_back(Name, S_ISDIR(Info.st_mode));
        }
        closedir(Dir);
    }
    for (const auto& [Name, IsFolder] : Entries) {
        if (!IsFolder) {
            if (Remove)
                unlink(Name.c_str());
            continue;
        }
        if (Remove)
            chmod(Name.c_str(), S_IRWXU);
        if (chdir(Name.c_str()) == 0) {
            const bool Plain = WalkHere(Remove);
            Check(chdir("..") == 0, "cannot walk back up a scratch folder");
            if (!Plain)
                return false;
        }
        if (Remove)
            rmdir(Name.c_str());
    }
    return true;
}

inline bool WalkBelow(const QString& Folder, bool Remove)
{
    const int Home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check(Home >= 0, "cannot open the current folder");
    const bool Plain = chdir(QFile::encodeName(Folder).constData()) == 0 && WalkHere(Remove);
    Check(fchdir(Home) == 0, "cannot return to the current folder");
    close(Home);
    return Plain;
}

// Removes everything inside Folder (symlinks are removed, never followed),
// so the next input starts from an empty folder.
inline void EmptyFolder(const QString& Folder)
{
    WalkBelow(Folder, true);
}

// Whether every file and folder below Folder is a plain entry inside it:
// no symlink. A walk down real folders that meets no link cannot leave the
// folder, so no path needs resolving.
inline bool StaysInside(const QString& Folder)
{
    return WalkBelow(Folder, false);
}

}  // namespace fuzz
