#include "snippetry/tasks/mail_preview.h"

#include "snippetry/mail/file_mail_msg_request.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/tasks/html_emf_task.h"
#include "snippetry/tasks/mail_html_task.h"

#include <QBuffer>
#include <QFile>

namespace {

IMailMessagePtr OpenSampleMessage()
{
    QBuffer Stream;
    {
        QFile Resource(TMailProperties::StyleSheetResource(QStringLiteral("MAILLCSSPREVIEW")));
        if (!Resource.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Can not open the sample message"));
        Stream.setData(Resource.readAll());
    }
    Stream.open(QIODevice::ReadOnly);
    IMailMessagePtr Msg = OpenMailFromStream(Stream);
    if (!Msg)
        throw EInvalidMailFormat(QStringLiteral("Can not open the sample message"));
    return Msg;
}

// Fresh options for every preview, so the style cache never answers an
// older sheet.
std::unique_ptr<TMailProperties> PreviewOptions(const QString& CSS)
{
    auto Options = std::make_unique<TMailProperties>();
    Options->SetUseExternalCSS(true);
    Options->SetExternalCSSFile(QStringLiteral("internal:") + CSS);
    Options->SetConvertType(mctHTML);
    Options->HTMLProperties()->SetDUDMode(THTMLConvertProperties::dudGDI);
    return Options;
}

QByteArray RenderHTML(TMailProperties& Options)
{
    const IMailMessagePtr Msg = OpenSampleMessage();
    TMailHTMLTask Task(&Options);
    QByteArray HTML;
    Task.PreparePreview(Msg, HTML);
    return HTML;
}

}  // namespace

TMailPreviewHelper::TMailPreviewHelper(ThtHTMLEMFTask& Task, QIODevice& Dest, const QString& HTML)
    : FHTML{HTML}, FDest(Dest), FTask(Task)
{
    FTask.SetOnGetStrings([this](ThtHTMTask&, const QString&) { return &FHTML; });
    FTask.SetOnSaveStream([this](ThtHTMLEMFTask&) { return &FDest; });
}

TTaskResult TMailPreviewHelper::Convert()
{
    return FTask.Convert({}, {}, nullptr);
}

QByteArray MailPreviewHTML(const QString& CSS)
{
    const auto Options = PreviewOptions(CSS);
    return RenderHTML(*Options);
}

TMailPreview RenderMailPreview(const QString& CSS)
{
    const auto Options = PreviewOptions(CSS);
    const QByteArray HTML = RenderHTML(*Options);
    THTMLConvertProperties* HTMLOptions = Options->HTMLProperties();
    HTMLOptions->SetConvertType(THTMLConvertProperties::htEMF);
    ThtHTMLEMFTask Task(HTMLOptions);
    QBuffer Stream;
    Stream.open(QIODevice::ReadWrite);
    TMailPreviewHelper Helper(Task, Stream, QString::fromUtf8(HTML));
    Helper.Convert();
    return {Task.GetPageHolder(0), Stream.data()};
}
