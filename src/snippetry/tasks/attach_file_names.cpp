/*
 * Hands out attachment file names that do not repeat among the holders of one shared registry. The
 * used names live in that registry, so they are forgotten when its last holder lets go.
 */
#include "snippetry/tasks/attach_file_names.h"

#include "snippetry/foundation/file_names.h"

namespace {

// Does not keep the registry alive: the last holder frees it.
std::weak_ptr<IAttachFileNames> SharedRegistry;

}  // namespace

QString TAttachFileNames::GetUnique(const QString& FileName)
{
    QString Result = FileName;
    if (FFiles.contains(FileName)) {
        const QString Folder = ExtractFolderPart(FileName);
        const QString Base = ExtractFileBaseName(FileName, false);
        const QString Ext = ExtractFileExt(FileName);
        // Bounded by the number of names handed out.
        for (qsizetype N = 1;; ++N) {
            const QString Suffix = FUniqueChar + QString::number(N);
            // With '_' as separator, a second "report.pdf" becomes "repo_1.pdf" and N = 10 would
            // give "rep_10.pdf".
            Result = Folder + Base.left(std::max<qsizetype>(Base.size() - Suffix.size(), 0)) + Suffix + Ext;
            if (!FFiles.contains(Result))
                break;
        }
    }
    // Generated names are reserved too.
    FFiles.insert(Result);
    return Result;
}

IAttachFileNamesPtr GetAttachFileNames(QChar UniqueChar)
{
    IAttachFileNamesPtr Registry = SharedRegistry.lock();
    if (!Registry) {
        Registry = std::make_shared<TAttachFileNames>(UniqueChar);
        SharedRegistry = Registry;
    }
    return Registry;
}
