#pragma once
// The combine function of the convert type "PDF": merges the PDF files of a
// run into the destination, reports files that could not be merged, and
// writes bookmarks and an optional table of contents.

#include "snippetry/options/custom_task.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace snippetry {
class TxPDF;
}
using snippetry::TxPDF;

// GUI event of the task controller showing a merge result (TGUIPDFMergeData).
inline constexpr int gePDFMergeResult = 6;

struct TGUIPDFMergeChunk
{
    QString Caption;
    QString Files;   // one a line
    QString Status;  // one a line, parallel to Files
    int MergeFileCount = 0;
};

struct TGUIPDFMergeData
{
    QString Info;
    bool AutoClose = false;
    std::vector<TGUIPDFMergeChunk> Data;
};

// What a task may change about the bookmarks and contents of a merge.
class TPDFCombineInstuctions : public TCombineInstructions
{
public:
    TPDFCombineInstuctions();
    ~TPDFCombineInstuctions() override;

    TPDFBookmarkProperties& Bookmarks() const { return *FBookmarks; }
    TPDFContentProperties& Content() const { return *FContent; }

private:
    std::unique_ptr<TPDFBookmarkProperties> FBookmarks;
    std::unique_ptr<TPDFContentProperties> FContent;
};

struct TPDFMergeOptions
{
    // An existing Dest that is not listed is merged first.
    bool AppendExisting = false;
    // Partial results go to the task's controller.
    bool ShowResult = true;
    // Files to merge; none: the task's combine files.
    std::optional<QStringList> Files;
    // Names shown for Files, same order.
    std::optional<QStringList> RealNames;
    // File, status, destination of a file that was not merged.
    std::function<void(const QString& File, const QString& Status, const QString& Dest)> OnItemError;
    // Receives a partial result instead of the controller.
    std::function<void(const TGUIPDFMergeData& Data)> OnMergeResult;
    TFileBookmarks FileBookmarks = {fbtPDFBookmarks, fbtNoFileName};
    // The last change to the merged document before it is saved.
    std::function<void(TPDFCombineInstuctions& Instructions, TxPDF& Document)> OnAfterMerge;
};

// MergePDFList with the default options.
TTaskResult CombinePDFFiles(TCustomTask& Task, const QString& Dest);
// Merges the list into Dest: trDone, or trSkip when files were left out (or
// none merged; an existing Dest is then kept), or the task's answer to a
// failed move of a single file.
TTaskResult MergePDFList(TCustomTask& Task, const QString& Dest, const TPDFMergeOptions& Options);

// Registers CombinePDFFiles for "PDF" with the converter manager.
void RegisterPDFCombine();
