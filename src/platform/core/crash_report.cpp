#include "platform/core/crash_report.h"

#include "platform/core/errors.h"
#include "platform/core/safe_save.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

namespace {

// Handlers may be added from unit start-up and collected from whichever
// thread fails, so the table is locked.
struct THandlers
{
    std::mutex Lock;
    std::map<int, TCrashReportHandler> ById;  // ids grow, so the map keeps registration order
    int NextId = 1;
};

THandlers& Handlers()
{
    static THandlers Instance;
    return Instance;
}

// A name in Folder not yet used nor Reserved: "name.ext", "name (1).ext", ...
QString FreeName(const QDir& Folder, const QString& FileName, const QString& Reserved = {})
{
    const QFileInfo Info(FileName);
    const QString Suffix = Info.suffix().isEmpty() ? QString() : u'.' + Info.suffix();
    const QString Stem = Info.fileName().chopped(Suffix.size());
    QString Name = Info.fileName();
    for (int N = 1; Folder.exists(Name) || Folder.filePath(Name) == Reserved; ++N)
        Name = QStringLiteral("%1 (%2)%3").arg(Stem).arg(N).arg(Suffix);
    return Folder.filePath(Name);
}

}  // namespace

int AddCrashReportHandler(TCrashReportHandler Handler)
{
    THandlers& Table = Handlers();
    const std::lock_guard Guard(Table.Lock);
    const int Id = Table.NextId++;
    Table.ById.emplace(Id, std::move(Handler));
    return Id;
}

void RemoveCrashReportHandler(int Id)
{
    THandlers& Table = Handlers();
    const std::lock_guard Guard(Table.Lock);
    Table.ById.erase(Id);
}

TCrashReport CollectCrashReport()
{
    std::map<int, TCrashReportHandler> Copy;
    {
        THandlers& Table = Handlers();
        const std::lock_guard Guard(Table.Lock);
        Copy = Table.ById;  // handlers run unlocked: one may register another
    }
    TCrashReport Report;
    for (const auto& [Id, Handler] : Copy) {
        try {
            Handler(Report);
        } catch (...) {
            Report.Lines.append(QStringLiteral("(crash-report handler %1 failed)").arg(Id));
        }
    }
    return Report;
}

QString WriteCrashReport(const QString& Folder, const QString& Error, const TCrashReport& Report,
                         qint64 MaxAttachmentSize)
{
    const QDir Target(Folder);
    if (!QDir().mkpath(Folder))
        throw EFCreateError(QStringLiteral("Cannot create the folder %1.").arg(Folder));
    const QString FileName = FreeName(Target, QStringLiteral("report.txt"));

    QStringList Taken;
    QStringList Left;
    for (const QString& Attachment : Report.Attachments) {
        if (Attachment.trimmed().isEmpty())
            continue;
        const QFileInfo Info(Attachment.trimmed());
        if (!Info.isFile())
            Left.append(Info.filePath() + QStringLiteral(" (missing)"));
        else if (Info.size() >= MaxAttachmentSize)
            Left.append(Info.filePath() + QStringLiteral(" (too large)"));
        else if (!QFile::copy(Info.filePath(), FreeName(Target, Info.fileName(), FileName)))
            Left.append(Info.filePath() + QStringLiteral(" (not copied)"));
        else
            Taken.append(Info.filePath());
    }

    QStringList Text;
    Text << QStringLiteral("Program: %1 %2")
                .arg(QCoreApplication::applicationFilePath(), QCoreApplication::applicationVersion())
                .trimmed()
         << QStringLiteral("Date: %1").arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))
         << QStringLiteral("Error: %1").arg(Error) << QString() << QStringLiteral("Custom text:") << Report.Lines
         << QString() << QStringLiteral("Attachments:") << Taken;
    if (!Left.isEmpty())
        Text << QString() << QStringLiteral("Not attached:") << Left;

    SaveBytesReplacing(FileName, (Text.join(u'\n') + u'\n').toUtf8());
    return FileName;
}
