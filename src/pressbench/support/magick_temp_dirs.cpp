/*
 * Gives each thread nested private folders: EnterMagickScope makes one and hands back the folder
 * current before, MagickEnvVar turns the current one into an environment entry, and
 * LeaveMagickScope deletes it and restores the earlier one, so the two calls must pair on one
 * thread, innermost first. The current folder is thread-local, while the list of folders made here
 * is shared under one lock and cleared from disk at process exit. SweepStaleTempFolders passes two
 * throttles, this process's own clock and a locked stamp file, then lets TSweep gather old folders
 * and delete those whose owner no longer runs.
 */
#include "pressbench/support/magick_temp_dirs.h"

#include "pressbench/support/file_util.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 SweepIntervalMs = 600000;
constexpr qint64 StampFreshMs = 120000;
constexpr qint64 StaleAfterMs = 30 * 60 * 1000;
constexpr qint64 ScanBudgetMs = 200;
constexpr size_t MaxCandidates = 4096;
constexpr int FolderLevels = 2;
// Process start times read from /proc are coarse; a process that started up
// to this much after a folder still counts as its owner.
constexpr qint64 StartSlackMs = 1000;

const QString StampName = QStringLiteral("qm_magick_sweep.stamp");

struct TMagickCand
{
    QString Name;
    quint64 Pid = 0;
    qint64 CreateFT = 0;  // creation time, ms since the epoch
};

// The folders this process made, and the sweep's clock; one lock guards
// them, the stamp file and the scan.
class TMagickDirList
{
public:
    // Runs at process exit for folders whose scope was not left. It takes no lock, so other
    // threads must be done with the list by then.
    ~TMagickDirList()
    {
        for (const QString& Folder : Folders)
            DeleteFolderLevels(Folder, FolderLevels);
    }

    std::mutex Lock;
    QStringList Folders;
    quint64 LastSweepTick = 0;  // 0: no sweep yet
    // Added to the tick count and the wall clock alike, so ages measured by either move together.
    qint64 ClockShiftMs = 0;
};

TMagickDirList& DirList()
{
    static TMagickDirList Instance;
    return Instance;
}

// Keeps names apart when two threads make a folder within the same tick.
std::atomic<quint64> FolderCounter{0};
thread_local QString CurrentFolder;

bool SwitchedOff()
{
    return qgetenv("QM_NO_MAGICKTEMPDIR") == "1";
}

// Drops the trailing slash: lstat on "name/" would follow a symlink, and the tests for a real
// folder would then see its target.
QByteArray NativeFolder(const QString& Folder)
{
    return QFile::encodeName(Folder.endsWith(u'/') ? Folder.chopped(1) : Folder);
}

qint64 ToMs(const timespec& Time)
{
    return qint64(Time.tv_sec) * 1000 + Time.tv_nsec / 1000000;
}

qint64 ClockMs(clockid_t Clock)
{
    timespec Now;
    ::clock_gettime(Clock, &Now);
    return ToMs(Now);
}

// The base exists as a folder of this user that no one else may enter.
bool EnsurePrivateBase(const QString& Base)
{
    const QByteArray Name = NativeFolder(Base);
    if (::mkdir(Name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat does not follow a link, so a symlink under this name fails S_ISDIR.
    struct stat Info;
    if (::lstat(Name.constData(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != ::geteuid())
        return false;
    // Mode 0755 & 077 leaves 055, so chmod takes the access of group and others away; 0700 leaves
    // 0 and needs no call.
    return (Info.st_mode & 077) == 0 || ::chmod(Name.constData(), 0700) == 0;
}

// Decimal digits only, 1 to 20 of them; Overflow tells a value beyond 64 bits.
bool ReadDigits(const QString& Text, quint64& Value, bool& Overflow)
{
    if (Text.isEmpty() || Text.size() > 20)
        return false;
    Value = 0;
    Overflow = false;
    for (const QChar C : Text) {
        if (C < u'0' || C > u'9')
            return false;
        const quint64 Digit = C.unicode() - u'0';
        // Tested before the multiplication, which would wrap. For 18446744073709551616 the last
        // digit 6 allows at most 1844674407370955160 in Value, which holds ...161, so Overflow is
        // set; with a last digit 5 the number still fits. The result stays true, so callers must
        // look at Overflow before they use Value.
        if (Value > (ULLONG_MAX - Digit) / 10)
            Overflow = true;
        Value = Value * 10 + Digit;
    }
    return true;
}

// <pid>_<tick count>_<counter>; a tick count beyond the signed range reads
// as negative.
bool ParseFolderName(const QString& Name, quint64& Pid, qint64& Tick)
{
    const QStringList Parts = Name.split(u'_');
    if (Parts.size() != 3)
        return false;
    quint64 TickValue = 0;
    quint64 Counter = 0;
    bool PidOverflow = false;
    bool TickOverflow = false;
    bool CounterOverflow = false;
    if (!ReadDigits(Parts[0], Pid, PidOverflow) || !ReadDigits(Parts[1], TickValue, TickOverflow)
        || !ReadDigits(Parts[2], Counter, CounterOverflow))
        return false;
    // A wrapped Pid could fall into the allowed range, hence the overflow test first. The counter
    // only has to be digits; its size does not matter.
    if (PidOverflow || Pid < 1 || Pid > 4294967295ULL)
        return false;
    Tick = TickOverflow || TickValue > quint64(LLONG_MAX) ? -1 : qint64(TickValue);
    return true;
}

// Creation time (birth time where the file system keeps it, else the last
// write) and last write time of the entry Name in the folder DirFd.
bool FolderTimes(int DirFd, const char* Name, qint64& Created, qint64& Written)
{
    struct statx Info;
    if (::statx(DirFd, Name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &Info) != 0)
        return false;
    Written = qint64(Info.stx_mtime.tv_sec) * 1000 + Info.stx_mtime.tv_nsec / 1000000;
    Created = (Info.stx_mask & STATX_BTIME) ? qint64(Info.stx_btime.tv_sec) * 1000 + Info.stx_btime.tv_nsec / 1000000
                                            : Written;
    return true;
}

// True while a process with that id runs and may own the folder: it started
// no later than the folder was made, or its start cannot be read.
bool OwnerStillRuns(const TMagickCand& Cand)
{
    // pid_t is a signed int, so no process has a larger id, and the cast below stays in range.
    if (Cand.Pid > quint64(INT_MAX))
        return false;
    const pid_t Pid = pid_t(Cand.Pid);
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    // Without a readable stat file, signal 0 asks whether the process exists; EPERM means it does
    // but belongs to another user.
    if (!Stat.open(QIODevice::ReadOnly))
        return ::kill(Pid, 0) == 0 || errno == EPERM;
    const QByteArray Line = Stat.readAll();
    // The program name in parentheses may itself hold blanks and ")", so fields are counted from
    // the last ")".
    const qsizetype Close = Line.lastIndexOf(')');
    if (Close < 0)
        return true;
    const QList<QByteArray> Fields = Line.mid(Close + 2).split(' ');
    if (Fields.isEmpty() || Fields[0] == "Z" || Fields[0] == "X")
        return false;
    bool Ok = false;
    // The start time is field 22 of the line. Fields 1 and 2 were cut off with the name, so it
    // stands at index 19; it counts clock ticks since boot.
    const qint64 StartTicks = Fields.size() > 19 ? Fields[19].toLongLong(&Ok) : 0;
    const long PerSecond = ::sysconf(_SC_CLK_TCK);
    if (!Ok || PerSecond <= 0)
        return true;
    const qint64 BootWallMs = ClockMs(CLOCK_REALTIME) - ClockMs(CLOCK_BOOTTIME);
    // With 100 ticks per second, 250000 ticks are 2500000 ms after boot. A start later than the
    // folder's creation plus the slack means the id has passed to a new process, so the owner is
    // gone.
    const qint64 StartMs = BootWallMs + StartTicks * 1000 / PerSecond;
    return StartMs <= Cand.CreateFT + StartSlackMs;
}

// Opens the stamp file locked for this process alone; -1 when another holds it.
int OpenStamp(const QString& FileName, bool& Existed)
{
    const QByteArray Name = QFile::encodeName(FileName);
    // Opening without O_CREAT first tells an old stamp from a new one, whose time of just now
    // would otherwise look fresh and stop the first sweep. When two processes create it at once,
    // O_EXCL lets one win and the other gets -1.
    int Fd = ::open(Name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    Existed = Fd >= 0;
    if (Fd < 0 && errno == ENOENT)
        Fd = ::open(Name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_CREAT | O_EXCL, 0600);
    // The lock lasts until the caller closes the descriptor; LOCK_NB gives up at once instead of
    // waiting.
    if (Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(Fd);
        Fd = -1;
    }
    return Fd;
}

// One scan of the base. The budget's clock starts with the object, so collecting and deleting
// share it; it is tested between entries, so one long deletion can run past it.
class TSweep
{
public:
    TSweep(const QString& Base, qint64 NowMs, qint64 NowTick) : Base(Base), NowMs(NowMs), NowTick(NowTick) {}

    void Run(int& Checked, int& Deleted, int& Kept)
    {
        // Gathered in full before the first deletion, so this scan does not change the folder
        // while readdir walks it.
        const std::vector<TMagickCand> Cands = Collect();
        for (size_t I = 0; I < Cands.size(); ++I) {
            if (BudgetSpent()) {
                // Candidates not reached count as kept: with 10 of them and the budget spent at
                // index 4, Checked is 4 and Kept grows by 6.
                Kept += int(Cands.size() - I);
                return;
            }
            ++Checked;
            if (!OwnerStillRuns(Cands[I]) && DeleteFolderLevels(Base + Cands[I].Name, FolderLevels))
                ++Deleted;
            else
                ++Kept;
        }
    }

private:
    bool BudgetSpent() const
    {
        return std::chrono::steady_clock::now() - Start >= std::chrono::milliseconds(ScanBudgetMs);
    }

    std::vector<TMagickCand> Collect() const
    {
        std::vector<TMagickCand> Cands;
        DIR* Dir = ::opendir(NativeFolder(Base).constData());
        if (!Dir)
            return Cands;
        while (Cands.size() < MaxCandidates && !BudgetSpent()) {
            const dirent* Entry = ::readdir(Dir);
            if (!Entry)
                break;
            TMagickCand Cand;
            Cand.Name = QFile::decodeName(Entry->d_name);
            if (IsCandidate(::dirfd(Dir), Entry->d_name, Cand))
                Cands.push_back(Cand);
        }
        ::closedir(Dir);
        return Cands;
    }

    bool IsCandidate(int DirFd, const char* Name, TMagickCand& Cand) const
    {
        qint64 Tick = 0;
        // The name test needs no system call, so it comes first; it also drops ".", ".." and the
        // stamp file.
        if (!ParseFolderName(Cand.Name, Cand.Pid, Tick))
            return false;
        struct stat Info;
        if (::fstatat(DirFd, Name, &Info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(Info.st_mode)
            || !(Info.st_mode & S_IWUSR))
            return false;
        qint64 Written = 0;
        if (!FolderTimes(DirFd, Name, Cand.CreateFT, Written))
            return false;
        // Both times must be old, so a folder written to lately stays. A time ahead of NowMs gives
        // a negative difference and stays too.
        if (NowMs - Cand.CreateFT <= StaleAfterMs || NowMs - Written <= StaleAfterMs)
            return false;
        // A tick count that is unreadable or ahead of NowTick gives no age, so the file times
        // alone decide. Otherwise it must be old as well: at NowTick 5000000, a tick of 3000000
        // passes (2000000 ms) and 4000000 does not.
        return Tick < 0 || Tick > NowTick || NowTick - Tick >= StaleAfterMs;
    }

    const QString Base;
    const qint64 NowMs;
    const qint64 NowTick;
    const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

}  // namespace

QString MagickTempBase()
{
    return GetTempFolder() + QStringLiteral("qm_magick-%1/").arg(::geteuid());
}

void EnterMagickScope(QString& Previous)
{
    // Set even when switched off, so that LeaveMagickScope finds both folders equal and deletes
    // nothing.
    Previous = CurrentFolder;
    if (SwitchedOff())
        return;
    QString Folder;
    const QString Base = MagickTempBase();
    if (EnsurePrivateBase(Base)) {
        const QString Name = Base + QString::number(::getpid()) + u'_' + QString::number(GetTickCount64()) + u'_'
                             + QString::number(++FolderCounter);
        // mkdir fails on a name that exists, so no existing folder is taken over. After a failure
        // the current folder becomes "", not the outer scope's folder.
        if (::mkdir(QFile::encodeName(Name).constData(), 0700) == 0) {
            Folder = Name + u'/';
            TMagickDirList& List = DirList();
            const std::lock_guard Guard(List.Lock);
            List.Folders << Folder;
        }
    }
    CurrentFolder = Folder;
}

void LeaveMagickScope(const QString& Previous)
{
    const QString Was = CurrentFolder;
    CurrentFolder = Previous;
    if (Was.isEmpty() || Was.compare(Previous, Qt::CaseInsensitive) == 0)
        return;
    // Deleted before it leaves the list, so a process ending in between still has it listed for
    // the destructor.
    DeleteFolderLevels(Was, FolderLevels);
    TMagickDirList& List = DirList();
    const std::lock_guard Guard(List.Lock);
    List.Folders.removeAll(Was);
}

QString MagickEnvVar()
{
    if (CurrentFolder.isEmpty())
        return QString();
    return QStringLiteral("MAGICK_TMPDIR=") + CurrentFolder.chopped(1);
}

bool SweepStaleTempFolders(int& Checked, int& Deleted, int& Kept)
{
    Checked = Deleted = Kept = 0;
    if (SwitchedOff())
        return false;
    const QString Base = MagickTempBase();
    struct stat Info;
    if (::lstat(NativeFolder(Base).constData(), &Info) != 0 || !S_ISDIR(Info.st_mode))
        return false;

    TMagickDirList& List = DirList();
    // Held through the whole scan, so other threads entering or leaving a scope may wait for it.
    const std::lock_guard Guard(List.Lock);
    const qint64 NowTick = qint64(GetTickCount64()) + List.ClockShiftMs;
    if (List.LastSweepTick != 0 && NowTick - qint64(List.LastSweepTick) < SweepIntervalMs)
        return false;
    bool Existed = false;
    const int Stamp = OpenStamp(Base + StampName, Existed);
    // LastSweepTick is still unchanged here, so the next call tries again instead of waiting out
    // the interval.
    if (Stamp < 0)
        return false;
    const qint64 NowMs = QDateTime::currentMSecsSinceEpoch() + List.ClockShiftMs;
    struct stat StampInfo;
    if (Existed && ::fstat(Stamp, &StampInfo) == 0) {
        const qint64 Age = NowMs - ToMs(StampInfo.st_mtim);
        // A stamp 90 s old stops the sweep; one dated ahead has a negative age and does not, so a
        // clock set back cannot block sweeping.
        if (Age >= 0 && Age < StampFreshMs) {
            ::close(Stamp);
            return false;
        }
    }
    const timespec Now{time_t(NowMs / 1000), long(NowMs % 1000) * 1000000};
    const timespec Times[2] = {Now, Now};
    ::futimens(Stamp, Times);
    // 0 stands for no sweep yet, so at least 1 is stored even when a negative shift takes NowTick
    // below that.
    List.LastSweepTick = quint64(std::max<qint64>(NowTick, 1));
    TSweep(Base, NowMs, NowTick).Run(Checked, Deleted, Kept);
    ::close(Stamp);
    if (Checked > 0) {
        ConsoleLog(QStringLiteral("ImageMagick temp sweep: checked %1, deleted %2, kept %3")
                       .arg(Checked)
                       .arg(Deleted)
                       .arg(Kept));
    }
    return true;
}

void ResetMagickSweepClock(qint64 ShiftMs)
{
    // The stamp file stays as it is, so it still stops a sweep while its age by the shifted clock
    // is under StampFreshMs.
    TMagickDirList& List = DirList();
    const std::lock_guard Guard(List.Lock);
    List.LastSweepTick = 0;
    List.ClockShiftMs = ShiftMs;
}
