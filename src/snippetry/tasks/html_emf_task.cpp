#include "snippetry/tasks/html_emf_task.h"

#include "platform/metafile/mf_writer.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/tasks/task_output.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>

namespace {

// A recorded page is drawn at twice its size into the metafile.
constexpr int MetafileScale = 2;

THTMLConvertProperties* AsHTMLProperties(TCustomProperties* Properties)
{
    auto* HTML = qobject_cast<THTMLConvertProperties*>(Properties);
    if (!HTML)
        throw Exception(QStringLiteral("Invalid class typecast"));
    return HTML;
}

}  // namespace

QString PageFileName(const QString& FileName, int Page, int PageCount, bool SingleImage)
{
    if (PageCount == 1 || SingleImage)
        return FileName;
    const QString Number =
        PageCount > 9 ? QStringLiteral("%1").arg(Page, int(QString::number(PageCount).size()), 10, QLatin1Char('0'))
                      : QString::number(Page);
    return ExtractFileBaseName(FileName, true) + u' ' + QCoreApplication::translate("ThtHTMLEMFTask", "Page ") + Number
           + ExtractFileExt(FileName);
}

QImage RenderPagePicture(const QPicture& Picture, int Scale)
{
    QImage Image(Picture.boundingRect().size() * Scale, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.scale(Scale, Scale);
    Painter.drawPicture(0, 0, Picture);
    return Image;
}

QByteArray PagePictureToEMF(const QPicture& Picture)
{
    return WriteBitmapEmf(RenderPagePicture(Picture, MetafileScale), 96.0 * MetafileScale);
}

ThtHTMLEMFTask::ThtHTMLEMFTask(TCustomProperties* Properties) : ThtHTMTask(AsHTMLProperties(Properties))
{}

TTaskResult ThtHTMLEMFTask::WritePages(const QString&)
{
    PreparePages();
    if (QIODevice* Stream = FOnSaveStream ? FOnSaveStream(*this) : nullptr) {
        Stream->write(PagePictureToEMF(GetPageHolder(0)));
        return trDone;
    }
    const int Pages = PageCount();
    for (int I = 0; I < Pages; ++I) {
        const QPicture Picture = GetPageHolder(I);
        const QString File = PageFileName(Destination(), I + 1, Pages) + QStringLiteral(".wmf");
        ForceFolder(ExtractFolderPart(File));
        QFile Out(File);
        CreateOutputFile(Out);
        Out.write(WriteBitmapWmf(RenderPagePicture(Picture, MetafileScale), Picture.boundingRect().size()));
        Destinations().append(File);
    }
    return trDone;
}

void RegisterHTMLEMFTask()
{
    RegisterMailTaskClass(HTMLEMFConvertType, TaskClassOf<ThtHTMLEMFTask>());
}
