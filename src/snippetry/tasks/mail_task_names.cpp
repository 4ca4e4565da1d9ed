// Destination names of the mail task: the file-name template, shortening,
// run-wide unique names, and the file a crash report attaches.

#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/temp_files.h"
#include "snippetry/tasks/mail_info.h"
#include "snippetry/tasks/mail_task.h"

#include <QFile>

#include <exception>

namespace {

constexpr int MaxComponentLength = 255;
constexpr int ShortComponentLength = 250;
constexpr int MaxUniqueBaseLength = 245;

}  // namespace

QString ShortenPathComponents(const QString& Path)
{
    QStringList Parts = Path.split(u'/');
    for (qsizetype I = 0; I < Parts.size(); ++I) {
        QString& Part = Parts[I];
        if (Part.size() <= MaxComponentLength)
            continue;
        const QString Ext = I == Parts.size() - 1 ? ExtractFileExt(Part) : QString();
        Part = Part.left(ShortComponentLength - Ext.size()) + Ext;
    }
    return Parts.join(u'/');
}

QString TMailTask::GetMailDestination(const QString& Dest)
{
    TMailProperties* Options = Properties();
    if (Options->FileNameTemplate().isEmpty() || !Options->UseFileNameTemplate() || Options->Preview()
        || Options->CombineFiles())
        return Dest;
    QString Result;
    const QString Name = Options->GetFileNameByTemplate(FMsg, FileIndex() + FCounter);
    if (!Name.isEmpty())
        Result = ExtractFolderPart(Dest) + Name;
    else if (ExtractNamePart(Dest).isEmpty())
        Result = ExtractFolderPart(Dest) + QStringLiteral("Message.") + Options->CurrentExt();
    else
        Result = Dest;
    if (Result.size() > MaxComponentLength)
        Result = ShortenPathComponents(Result);
    // An unresolved macro is left as it is.
    if (!Result.contains(u'['))
        Result = MakeUniqueName(Result, true);
    return Result;
}

QString TMailTask::MakeUniqueName(const QString& Name, bool WholePath)
{
    const QString Ext = ExtractFileExt(Name);
    const QString Folder = ExtractFolderPart(Name);
    // Only the name part is cut: cutting the whole path would change the
    // folder the file goes to.
    const QString BaseName = ExtractFileBaseName(Name, false).left(MaxUniqueBaseLength);
    const QString Key = WholePath ? Folder + BaseName : BaseName;
    std::intptr_t Number = 0;
    if (!FNameHash.Get(Key, Number)) {
        FNameHash.Add(Key, 0);
        return Folder + BaseName + Ext;
    }
    FNameHash.Update(Key, Number + 1);
    return Folder + BaseName + QStringLiteral(" (") + QString::number(Number + 1) + u')' + Ext;
}

QString TMailTask::GetExceptionSource(const QString& SourceFile)
{
    const QString Ext = GetFileExtLower(SourceFile);
    if (Ext == u"eml" || Ext == u"msg" || !FMsg)
        return SourceFile;
    const QString FileName = UniqueFileNameByMask(GetTempStoreFolder() + QStringLiteral("mail???.eml"));
    try {
        QFile File(FileName);
        if (File.open(QIODevice::WriteOnly))
            TMailInfo(this, FMsg).SaveToStream(File);
    } catch (const std::exception&) {
        // The report goes without the message then.
    }
    return FileName;
}
