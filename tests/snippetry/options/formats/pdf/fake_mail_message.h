#pragma once
// Messages and contacts made of plain values, for the mail name builders.

#include "snippetry/mail/mail_interfaces.h"

#include <QStringList>

#include <map>
#include <memory>

class TFakeRecipient : public IMailRecipient
{
public:
    TFakeRecipient(QString Name, QString Caption, QString EMail)
        : FName(std::move(Name)), FCaption(std::move(Caption)), FEMail(std::move(EMail))
    {}
    QString Caption() override { return FCaption; }
    QString Name() override { return FName; }
    QString EMail() override { return FEMail; }
    TMailAddressType EMailType() override { return matSMTP; }

private:
    QString FName;
    QString FCaption;
    QString FEMail;
};

class TFakeRecipientList : public TCustomMailRecipientList
{
public:
    std::vector<IMailRecipientPtr> Items;
    IMailRecipientPtr GetRecipient(int Index) override { return Items.at(size_t(Index)); }
    int Count() override { return int(Items.size()); }
};

class TFakeAttach : public IMailAttach
{
public:
    explicit TFakeAttach(QString FileName) : FFileName(std::move(FileName)) {}
    QString FileName() override { return FFileName; }
    QIODevice* Content() override { return nullptr; }
    QString ContentID() override { return {}; }
    QString ContentType() override { return {}; }
    QString ContentDisposition() override { return {}; }
    QString ContentLocation() override { return {}; }
    IMailMessagePtr AsMailMessage() override { return nullptr; }

private:
    QString FFileName;
};

class TFakeAttachList : public TCustomMailAttachList
{
public:
    std::vector<IMailAttachPtr> Items;
    IMailAttachPtr GetAttach(int Index) override { return Items.at(size_t(Index)); }
    int Count() override { return int(Items.size()); }
};

class TFakeMessage : public IMailMessage
{
public:
    QString SubjectText;
    IMailRecipientPtr SenderValue = std::make_shared<TEmptySender>();
    std::shared_ptr<TFakeRecipientList> To = std::make_shared<TFakeRecipientList>();
    std::shared_ptr<TFakeAttachList> AttachList = std::make_shared<TFakeAttachList>();
    TDateTime DateValue = 0;
    QString TextBody;
    QString HTMLBody;

    IMailRecipientPtr Sender() override { return SenderValue; }
    QString SenderIP() override { return {}; }
    QString Subject() override { return SubjectText; }
    IMailRecipientListPtr Recipients(TMailRecipientType rType) override { return rType == mrtTo ? To : nullptr; }
    QString Body(TMailBodyType bType) override
    {
        return bType == mbtText ? TextBody : bType == mbtHTML ? HTMLBody : QString();
    }
    TDateTime Date(TMailDateType dType) override { return dType == mdClientSubmit ? DateValue : 0; }
    QString Headers() override { return {}; }
    IMailAttachListPtr Attaches() override { return AttachList; }
};

class TFakeContact : public TFakeMessage, public IContact
{
public:
    std::map<TContactField, QString> Fields;
    QVariant GetField(TContactField Index) override
    {
        const auto Found = Fields.find(Index);
        return Found == Fields.end() ? QVariant() : QVariant(Found->second);
    }
};

inline std::shared_ptr<TFakeMessage> MakeMessage(const QString& Subject)
{
    auto Msg = std::make_shared<TFakeMessage>();
    Msg->SubjectText = Subject;
    return Msg;
}
