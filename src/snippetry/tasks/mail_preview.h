#pragma once
// The preview of a mail style sheet: the program's sample message rendered
// to HTML with the sheet, laid out by the HTML-to-metafile task, and its
// first page answered as a picture.

#include "snippetry/options/custom_task.h"

#include <QByteArray>
#include <QIODevice>
#include <QPicture>
#include <QString>
#include <QStringList>

class ThtHTMLEMFTask;

// Binds a metafile task to one HTML text and one output stream; must
// outlive the task's conversion.
class TMailPreviewHelper
{
public:
    TMailPreviewHelper(ThtHTMLEMFTask& Task, QIODevice& Dest, const QString& HTML);
    // The task's conversion of an empty source into the stream.
    TTaskResult Convert();

private:
    QStringList FHTML;
    QIODevice& FDest;
    ThtHTMLEMFTask& FTask;
};

struct TMailPreview
{
    // The first page as a vector picture of the page's size in pixels.
    QPicture Picture;
    // The same page as an enhanced metafile.
    QByteArray Metafile;
};

// The sample message "MAILLCSSPREVIEW" rendered to an HTML page with CSS.
QByteArray MailPreviewHTML(const QString& CSS);
// The sample message with CSS, laid out on the default paper. Errors of
// the rendering pass to the caller.
TMailPreview RenderMailPreview(const QString& CSS);
