#include "snippetry/foundation/text_log.h"

#include "platform/core/code_page.h"
#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "platform/core/event_log.h"
#include "platform/core/message_service.h"
#include "snippetry/foundation/file_routines.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes all of Bytes to the handle; Error tells why when it fails.
bool WriteAll(int Fd, const QByteArray& Bytes, QString& Error)
{
    QFile Out;
    if (Out.open(Fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
        && Out.write(Bytes) == Bytes.size())
        return true;
    Error = Out.errorString();
    return false;
}

// The source name of the program's events: its executable's file name.
QString ExecutableName()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

bool EntryExists(const QByteArray& NativeName)
{
    struct stat Info;
    return ::lstat(NativeName.constData(), &Info) == 0;
}

[[noreturn]] void RaiseWriteError(const QString& Error)
{
    throw EWriteError(QStringLiteral("Stream write error. %1").arg(Error));
}

}  // namespace

QString LogInfoText(TLogInfo Info)
{
    switch (Info) {
    case liError: return QStringLiteral("error");
    case liMessage: return QStringLiteral("message");
    case liSuccess: return QStringLiteral("success");
    case liWarning: return QStringLiteral("warning");
    case liDebug: return QStringLiteral("debug");
    }
    return {};
}

TxLogFile::TxLogFile() = default;

TxLogFile::TxLogFile(const QString& AFileName)
{
    SetFilename(AFileName);
}

TxLogFile::~TxLogFile() = default;

void TxLogFile::SetFilename(const QString& Value)
{
    FFileName = Value;
    FSummary.fill(0);
    if (Value.compare(QLatin1String("stderr"), Qt::CaseInsensitive) == 0) {
        FStdHandle = STDERR_FILENO;
        return;
    }
    if (Value.compare(QLatin1String("stdout"), Qt::CaseInsensitive) == 0) {
        FStdHandle = STDOUT_FILENO;
        return;
    }
    FStdHandle = -1;
    if (Value.isEmpty())
        return;
    try {
        PrepareLogFile();
    } catch (const Exception& E) {
        MessageService().ShowMessage(E.Message());
    }
}

// Creates the folder and, when overwriting, proves with a create-and-delete
// that the file can be made, leaving no old content behind.
void TxLogFile::PrepareLogFile()
{
    const QString Folder = ExtractFolderPart(FFileName);
    if (!Folder.isEmpty() && !ForceFolder(Folder))
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\".").arg(Folder));
    if (FMode != lmOverwrite)
        return;
    const QByteArray Name = QFile::encodeName(FFileName);
    ::unlink(Name.constData());
    const int Fd = ::open(Name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (Fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, LastErrorText()));
    ::close(Fd);
    ::unlink(Name.constData());
}

void TxLogFile::Add(TLogInfo Info, const QString& FileName, const QString& Msg)
{
    std::lock_guard Guard(FLock);
    if (Info == liSuccess) {
        if (FileName == FLastSuccessFile)
            return;
        FLastSuccessFile = FileName;
    }
    ++FSummary[Info];
    if (Info == liDebug || (FVerbosity != lvDetail && Info != liError && Info != liWarning))
        return;
    const QString Stamp = FormatDateTime(QStringLiteral("ddddd tt"), Now());
    AddRaw(LogInfoText(Info) + u'\t' + Stamp + QStringLiteral("\t\"") + FileName + QStringLiteral("\"\t\"") + Msg
           + u'"');
}

void TxLogFile::AddRaw(const QString& Str)
{
    std::lock_guard Guard(FLock);
    const QByteArray Line = UnicodeToAnsi(Str) + "\r\n";
    if (FStdHandle >= 0) {
        QString Error;
        if (!WriteAll(FStdHandle, Line, Error))
            RaiseWriteError(Error);
        return;
    }
    AppendToFile(Line);
}

// One line per opening; the exclusive lock keeps lines of other writers of
// the same file whole.
void TxLogFile::AppendToFile(const QByteArray& Line)
{
    const QByteArray Name = QFile::encodeName(FFileName);
    const bool bExisted = EntryExists(Name);
    const int Fd = ::open(Name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (Fd < 0) {
        const QString Reason = LastErrorText();
        const QString Form =
            bExisted ? QStringLiteral("Cannot open file \"%1\". %2") : QStringLiteral("Cannot create file \"%1\". %2");
        ReportToEventLog(ExecutableName(), Form.arg(FFileName, Reason));
        return;
    }
    while (::flock(Fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    QString Error;
    const bool bWritten = WriteAll(Fd, Line, Error);
    ::close(Fd);
    if (!bWritten)
        RaiseWriteError(Error);
}

void TxLogFile::IncSummary(TLogInfo Info)
{
    std::lock_guard Guard(FLock);
    ++FSummary[Info];
}
