#pragma once
// What the two printing roads of the back-end share: the page range and
// copies from the print dialog, the job title, and the documents of the
// printer object, one job from each BeginDoc to its EndDoc.

#include "pressbench/canvas/canvas_page.h"

#include <QString>
#include <QtGlobal>

class QObject;

struct THtPrintRange
{
    qint32 First = 1;  // 1-based, inclusive
    qint32 Last = 0;
    qint32 Copies = 1;
};

// Range := 1 .. Count, one copy. With a print dialog (any non-null object)
// the print-dialog service is asked for the pages (and, WithCopies, the
// copies); False when the user cancels.
bool AskPrintRange(QObject* PrintDialog, qint32 Count, bool WithCopies, THtPrintRange& Range);

// The job of the printer object from Begin to the end of the scope: the
// document is ended also when printing fails, so no job stays open.
class THtPrintDocument
{
public:
    // Title, or "Unnamed" when it is empty, becomes the job's title.
    explicit THtPrintDocument(const QString& Title);
    ~THtPrintDocument();
    THtPrintDocument(const THtPrintDocument&) = delete;
    THtPrintDocument& operator=(const THtPrintDocument&) = delete;

    // Sets the orientation and starts a job; False when the printer does
    // not start.
    bool Begin(TCSSOrientation Orientation);
    // Before a page of Orientation: a new job when the page has an
    // orientation of its own that differs from the printer's, else a new
    // page from the second page on. False when the new job does not start.
    bool StartPage(TCSSOrientation Orientation);
    void End();

private:
    qint32 FPages = 0;  // pages started in all jobs of the document
};
