#include "snippetry/tasks/msg_filter.h"

#include "snippetry/options/formats/pdf/msg_filter_properties.h"
#include "snippetry/tasks/mail_html_image.h"

namespace {

bool ContainsLower(const QString& Text, const QString& Condition)
{
    return Text.toLower().contains(Condition.toLower());
}

bool AnyToRecipientContains(const IMailMessagePtr& Msg, const QString& Condition)
{
    const IMailRecipientListPtr List = Msg->Recipients(mrtTo);
    if (!List)
        return false;
    for (int I = 0, N = List->Count(); I < N; ++I) {
        const IMailRecipientPtr Recipient = List->GetRecipient(I);
        if (Recipient && ContainsLower(Recipient->Caption(), Condition))
            return true;
    }
    return false;
}

QString SenderCaption(const IMailMessagePtr& Msg)
{
    const IMailRecipientPtr Sender = Msg->Sender();
    return Sender ? Sender->Caption() : QString();
}

}  // namespace

TMsgFilter::TMsgFilter(const TMsgFilterProperties& AProperties) : FProperties(AProperties)
{}

TMsgFilter::~TMsgFilter() = default;

bool TMsgFilter::HasRealAttachment(const IMailMessagePtr& Msg)
{
    const IMailAttachListPtr List = Msg->Attaches();
    if (!List)
        return false;
    for (int I = 0, N = List->Count(); I < N; ++I) {
        const IMailAttachPtr Attach = List->GetAttach(I);
        if (!Attach)
            return false;
        if (!FHTMLImage)
            FHTMLImage = std::make_unique<TMailHTMLImage>();
        if (!FHTMLImage->IsHTMLNeedImage(Msg, Attach))
            return true;
    }
    return false;
}

bool TMsgFilter::Allow(const IMailMessagePtr& Msg)
{
    const TMsgFilterProperties& P = FProperties;
    if (!P.Enabled())
        return true;
    if (!P.Sender().isEmpty() && !ContainsLower(SenderCaption(Msg), P.Sender()))
        return false;
    if (!P.Recipient().isEmpty() && !AnyToRecipientContains(Msg, P.Recipient()))
        return false;
    if (!P.Subject().isEmpty() && !ContainsLower(Msg->Subject(), P.Subject()))
        return false;
    if (!P.Body().isEmpty() && !ContainsLower(Msg->Body(mbtHTML), P.Body())
        && !ContainsLower(Msg->Body(mbtText), P.Body()))
        return false;
    if (P.Attachments() != mfaAll && HasRealAttachment(Msg) != (P.Attachments() == mfaInclude))
        return false;
    const TDateTime Sent = Msg->Date(mdClientSubmit);
    if (P.FromDate() > 0 && Sent < P.FromDate())
        return false;
    return !(P.ToDate() > 0 && Sent > P.ToDate());
}
