/*
 * Implements the mail interfaces over plain public fields, so a test can state exactly what a
 * message contains without a mail file. TFakeMessage holds the sender, bodies, dates, recipient
 * lists and attachments, and its getters hand out these fields as they are at the time of the
 * call. Lists and attachments are held by shared pointers, so later changes to them are visible to
 * code that already fetched them.
 */
#pragma once
// Messages made in memory for the task tests: every field is set directly.

#include "snippetry/mail/mail_interfaces.h"

#include <QBuffer>
#include <QByteArray>
#include <QMap>

#include <ostream>
#include <vector>

// Test output shows texts as UTF-8.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

// The name is empty unless a third argument is given, and the address type is SMTP whatever the
// address looks like.
class TFakeRecipient : public IMailRecipient
{
public:
    TFakeRecipient(QString ACaption, QString AEMail, QString AName = {})
        : FCaption(std::move(ACaption)), FName(std::move(AName)), FEMail(std::move(AEMail))
    {}
    QString Caption() override { return FCaption; }
    QString Name() override { return FName; }
    QString EMail() override { return FEMail; }
    TMailAddressType EMailType() override { return matSMTP; }

private:
    QString FCaption, FName, FEMail;
};

class TFakeRecipientList : public TCustomMailRecipientList
{
public:
    // at() throws for an index out of range, so a wrong index in the tested code fails the test
    // instead of reading stray memory.
    IMailRecipientPtr GetRecipient(int Index) override { return Items.at(Index); }
    int Count() override { return int(Items.size()); }

    std::vector<IMailRecipientPtr> Items;
};

class TFakeAttach : public IMailAttach
{
public:
    QString FileName() override { return Name; }
    // The returned device belongs to the attachment and is the same one on each call, so it must
    // not be deleted or used after the attachment is gone.
    QIODevice* Content() override;
    QString ContentID() override { return ID; }
    QString ContentType() override { return Type; }
    QString ContentDisposition() override { return Disposition; }
    QString ContentLocation() override { return Location; }
    IMailMessagePtr AsMailMessage() override { return Message; }

    QString Name, ID, Type, Disposition, Location;
    QByteArray Data;
    // Null unless a test sets it, in which case AsMailMessage returns it and the attachment counts
    // as a nested message.
    IMailMessagePtr Message;

private:
    QBuffer FBuffer;
};
using TFakeAttachPtr = std::shared_ptr<TFakeAttach>;

class TFakeAttachList : public TCustomMailAttachList
{
public:
    IMailAttachPtr GetAttach(int Index) override { return Items.at(Index); }
    int Count() override { return int(Items.size()); }

    std::vector<IMailAttachPtr> Items;
};

class TFakeMessage : public IMailMessage
{
public:
    IMailRecipientPtr Sender() override { return SenderRecipient; }
    QString SenderIP() override { return IP; }
    QString Subject() override { return SubjectText; }
    // Gives a null pointer for a kind that has no list yet; unlike List, it does not create one.
    IMailRecipientListPtr Recipients(TMailRecipientType rType) override { return Lists.value(rType); }
    // A body that was not set reads as an empty string, which is also how a test removes one.
    QString Body(TMailBodyType bType) override { return Bodies.value(bType); }
    TDateTime Date(TMailDateType dType) override { return Dates.value(dType); }
    QString Headers() override { return HeaderText; }
    IMailAttachListPtr Attaches() override { return AttachList; }

    // A list of kind rType, made when missing, to which the recipient
    // "Caption" <EMail> is added.
    void AddRecipient(TMailRecipientType rType, const QString& Caption, const QString& EMail);
    // Returns the concrete list type, so that tests can reach Items. Lists stores interface
    // pointers, and a list of another class put there by hand would come back as null.
    std::shared_ptr<TFakeRecipientList> List(TMailRecipientType rType);
    TFakeAttachPtr AddAttach(const QString& Name, const QByteArray& Data = {}, const QString& ID = {});

    // Starts with a placeholder object, so Sender gives a valid pointer even when a test names no
    // sender.
    IMailRecipientPtr SenderRecipient = std::make_shared<TEmptySender>();
    QString IP, SubjectText, HeaderText;
    QMap<TMailRecipientType, IMailRecipientListPtr> Lists;
    QMap<TMailBodyType, QString> Bodies;
    QMap<TMailDateType, TDateTime> Dates;
    std::shared_ptr<TFakeAttachList> AttachList = std::make_shared<TFakeAttachList>();
};
using TFakeMessagePtr = std::shared_ptr<TFakeMessage>;

// A message read from EML text by the EML reader.
IMailMessagePtr ParseEMLText(const QByteArray& Text);
// The start-up registration of the mail readers and the mail-file request.
void RegisterMailReaders();
