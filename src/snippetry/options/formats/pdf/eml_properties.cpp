#include "snippetry/options/formats/pdf/eml_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/template.h"
#include "snippetry/mail/file_mail_msg_request.h"

namespace {

const QString MailInfo = QStringLiteral("mail");

}  // namespace

TEMLProperties::TEMLProperties(TPropertiesCreateMode Mode) : TMailProperties(Mode)
{
    SetFileNameTemplate(QStringLiteral("[name]"));
    FPropertyOptions = {potFiles, potFileDestination};
    FList->SetOnChange([this](TFileList*) { RenewMessageEntries(); });
}

void TEMLProperties::RenewMessageEntries()
{
    for (int I = 0; I < FList->Count(); ++I) {
        auto* Old = static_cast<TFileListInfo*>(FList->Info(I, MailInfo));
        FList->SetInfo(I, MailInfo, new TFileListInfo);
        delete Old;
    }
}

bool TEMLProperties::wizardShowFolder() const
{
    return FileCount() != 1 && !wizardSelectPST() && !wizardSelectMBox() && !wizardSimpleFolder()
           && ConvertType() != mctXLS;
}

bool TEMLProperties::InitDestination()
{
    if (FileCount() == 1 && ConvertType() != mctXLS && ConvertType() != mctPST)
        return TCustomProperties::InitDestination();
    return TMailProperties::InitDestination();
}

void TEMLProperties::ProcessTemplateMacro(const IMailMessagePtr& Msg, int Index, TMacro& Macro)
{
    TMailProperties::ProcessTemplateMacro(Msg, Index, Macro);
    if (!Macro.IsName(QStringLiteral("name")) && !Macro.IsName(QStringLiteral("mail")))
        return;
    const auto Request = std::dynamic_pointer_cast<TFileMailMsgRequest>(queryInterface<IFileMailMsg>(Msg));
    if (Request)
        Macro.Value = ExtractFileBaseName(Request->FileName(), false);
}
