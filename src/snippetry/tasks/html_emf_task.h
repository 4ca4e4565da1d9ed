#pragma once
// The HTML-to-metafile task (convert type 1010): the laid-out pages become
// metafiles, the first page as an EMF into a stream when the owner offers
// one, else one placeable ".wmf" file per page.

#include "snippetry/tasks/htm_task.h"

#include <QIODevice>

#include <functional>

class TCustomProperties;

// The convert type of the task: 1000 + htEMF.
inline constexpr int HTMLEMFConvertType = 1010;

class ThtHTMLEMFTask : public ThtHTMTask
{
public:
    // Sender: the stream that takes the first page instead of files, or null.
    using TSaveStreamEvent = std::function<QIODevice*(ThtHTMLEMFTask& Sender)>;

    // Properties must be HTML options ("Invalid class typecast" otherwise).
    explicit ThtHTMLEMFTask(TCustomProperties* Properties);

    TTaskResult WritePages(const QString& FileName) override;
    void SetOnSaveStream(TSaveStreamEvent Value) { FOnSaveStream = std::move(Value); }

private:
    TSaveStreamEvent FOnSaveStream;
};

// The file of page Page of PageCount for the destination FileName: FileName
// itself for one page (or SingleImage output), else "<name> Page <P><ext>"
// beside it, P zero-padded to the digits of PageCount above nine pages.
QString PageFileName(const QString& FileName, int Page, int PageCount, bool SingleImage = false);

// Page picture drawn at Scale into a white image.
QImage RenderPagePicture(const QPicture& Picture, int Scale);
// The EMF of a page picture: drawn at twice its size.
QByteArray PagePictureToEMF(const QPicture& Picture);

// Registers the task for convert type 1010 with the converter manager.
void RegisterHTMLEMFTask();
