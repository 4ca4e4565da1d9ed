#include "snippetry/tasks/pdf_combine.h"

#include "platform/pdfkit/pdf_kit_merge.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/text_log.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/xpdf.h"
#include "snippetry/tasks/pdf_bookmark_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

TPDFCombineInstuctions::TPDFCombineInstuctions()
    : FBookmarks(std::make_unique<TPDFBookmarkProperties>()), FContent(std::make_unique<TPDFContentProperties>())
{}

TPDFCombineInstuctions::~TPDFCombineInstuctions() = default;

namespace {

// Renames over an existing target in one step; the system's error text on
// failure.
bool MoveOver(const QString& From, const QString& To, QString& Error)
{
    if (std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0)
        return true;
    Error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool IsNonEmptyFile(const QString& FileName)
{
    const QFileInfo Info(FileName);
    return Info.isFile() && Info.size() > 0;
}

class TMerge
{
public:
    TMerge(TCustomTask& Task, const QString& Dest, const TPDFMergeOptions& Options)
        : FTask(Task), FDest(Dest), FOptions(Options)
    {
        if (FOptions.Files) {
            FList = *FOptions.Files;
        } else if (const auto* Combine = Task.CombineFiles()) {
            for (const TCustomTask::TCombineFile& File : *Combine) {
                FList.append(File.FileName);
                FSources.append(File.Source ? File.Source->SourceFile() : File.FileName);
            }
        }
    }

    TTaskResult Run()
    {
        if (FList.isEmpty())
            return trDone;
        QDir().mkpath(QFileInfo(FDest).absolutePath());
        const TTaskResult Result = FList.size() == 1 ? MoveSingle() : MergeSeveral();
        // The result is no intermediate file to be cleaned up.
        FTask.RemoveCombineFile(FDest);
        return Result;
    }

private:
    QString DisplayName(int Index) const
    {
        if (FOptions.RealNames)
            return Index < FOptions.RealNames->size() ? FOptions.RealNames->at(Index) : FList.at(Index);
        return Index < FSources.size() ? FSources.at(Index) : FList.at(Index);
    }

    TTaskResult MoveSingle()
    {
        const QString& File = FList.first();
        QString Error;
        if (File != FDest && !MoveOver(File, FDest, Error))
            return FTask.ShowMessage(DisplayName(0) + QStringLiteral(": ") + Error, mtError);
        return trDone;
    }

    int RunKitMerge(const QStringList& MergeList, const QString& Temp, QStringList& Statuses) const
    {
        int Count = 0;
        for (const bool Fast : {false, true}) {
            try {
                Count = MergePdfFiles(MergeList, Temp, Statuses, Fast);
            } catch (const std::exception&) {
                Count = 0;
            }
            if (Count > 0 && QFileInfo::exists(Temp))
                break;
        }
        return Count;
    }

    TTaskResult MergeSeveral()
    {
        TPDFCombineInstuctions Instructions;
        Instructions.Bookmarks().SetBType(btFile);
        Instructions.Bookmarks().SetFileBookmarks(FOptions.FileBookmarks);
        FTask.ProcessCombineInstructions(Instructions);
        TPDFBookmarkTree Tree(Instructions.Bookmarks(), QString());

        QStringList MergeList;
        if (FOptions.AppendExisting && QFileInfo::exists(FDest) && !FList.contains(FDest))
            MergeList.append(FDest);
        for (int I = 0; I < FList.size(); ++I) {
            if (!IsNonEmptyFile(FList.at(I)))
                continue;
            Tree.Add(FList.at(I), DisplayName(I), 0);
            MergeList.append(FList.at(I));
        }
        const QString Temp = FDest + QStringLiteral("~");
        QStringList Statuses;
        const int Count = RunKitMerge(MergeList, Temp, Statuses);
        if (Count == 0)
            return NothingMerged(Statuses);
        if (Count != MergeList.size() && FTask.Controller())
            return ReportPartial(Count, Statuses);
        if (!ReplaceWithMerged())
            return trSkip;
        ApplyBookmarksAndContent(Instructions, Tree);
        return trDone;
    }

    // Statuses of the first Count files to the log, the item-error handler
    // and the merge dialog; the merged part replaces Dest when the first
    // file is in it.
    TTaskResult ReportPartial(int Count, const QStringList& Statuses)
    {
        QStringList Names, Texts;
        for (int I = 0; I < Count && I < FList.size(); ++I) {
            const QString Name =
                FOptions.RealNames && I < FOptions.RealNames->size() ? FOptions.RealNames->at(I) : FList.at(I);
            const QString Status = I < Statuses.size() ? Statuses.at(I) : QString();
            const bool Ok = Status.contains(QLatin1String("successfully"));
            FTask.Properties()->AddLog(Ok ? liSuccess : liError, Name, Status);
            if (!Ok && FOptions.OnItemError)
                FOptions.OnItemError(FList.at(I), Status, FDest);
            Names.append(Name);
            Texts.append(Status);
        }
        if (!Texts.isEmpty() && Texts.first().contains(QLatin1String("successfully")))
            ReplaceWithMerged();
        else
            QFile::remove(FDest + QStringLiteral("~"));
        TGUIPDFMergeData Data;
        Data.Data.push_back({QString(), Names.join(u'\n'), Texts.join(u'\n'), Count});
        if (FOptions.OnMergeResult) {
            FOptions.OnMergeResult(Data);
        } else if (FOptions.ShowResult) {
            TTaskResult Answer = trSkip;
            FTask.Controller()->RunGUIEvent(FTask, gePDFMergeResult, Answer, &Data);
        }
        return trSkip;
    }

    // No file merged: Dest stays as it was and every failure is logged.
    TTaskResult NothingMerged(const QStringList& Statuses)
    {
        QFile::remove(FDest + QStringLiteral("~"));
        for (int I = 0; I < Statuses.size() && I < FList.size(); ++I)
            FTask.Properties()->AddLog(liError, DisplayName(I), Statuses.at(I));
        return trSkip;
    }

    // The merged file takes Dest's place in one rename; it keeps its own
    // header, whatever version the file it replaces had.
    bool ReplaceWithMerged()
    {
        QString Error;
        if (MoveOver(FDest + QStringLiteral("~"), FDest, Error))
            return true;
        FTask.Properties()->AddLog(liError, FDest, Error);
        return false;
    }

    void ApplyBookmarksAndContent(TPDFCombineInstuctions& Instructions, TPDFBookmarkTree& Tree)
    {
        TxPDF Document;
        if (!Document.LoadFromFile(FDest, QString()))
            return;
        Tree.Save(Document);
        if (Instructions.Content().Visible())
            Tree.PaintContent(Instructions.Content(), Document);
        if (FOptions.OnAfterMerge)
            FOptions.OnAfterMerge(Instructions, Document);
        Document.SaveToFile(FDest);
    }

    TCustomTask& FTask;
    QString FDest;
    const TPDFMergeOptions& FOptions;
    QStringList FList;
    QStringList FSources;  // source files of the task's combine list
};

}  // namespace

TTaskResult MergePDFList(TCustomTask& Task, const QString& Dest, const TPDFMergeOptions& Options)
{
    return TMerge(Task, Dest, Options).Run();
}

TTaskResult CombinePDFFiles(TCustomTask& Task, const QString& Dest)
{
    return MergePDFList(Task, Dest, TPDFMergeOptions());
}

void RegisterPDFCombine()
{
    // A second start of the program in the same process keeps the first.
    if (!ConverterManager().GetCombine(QStringLiteral("PDF")))
        ConverterManager().RegisterCombine(QStringLiteral("PDF"), CombinePDFFiles);
}
