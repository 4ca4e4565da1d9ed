#pragma once
// The reader of Internet messages (EML, EMLX, MIM text and .msg files that
// hold MIME text) and the message model into which Outlook items are copied:
// the layer over the MIME message model that feeds it the source line by
// line, decides which attachment parts keep their content and where, and
// answers the mail message interfaces with the sender repair, the sender's
// IP address and the HTML body rules.

#include "platform/mime/mime_message.h"
#include "snippetry/mail/mail_interfaces.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TMailStringList;
class TStrings;

// Attachment content up to this many encoded bytes stays in memory; larger
// content goes to a temporary file.
inline constexpr qint64 MaxMemoryAttachSize = 0xA00000;
// Messages opened from attachments of messages opened from attachments ...
// stop at this depth: deeper ones answer null from AsMailMessage.
inline constexpr int MaxMailNestingDepth = 16;

class ICleverMailAttachList : public virtual IInterface
{
public:
    static constexpr std::string_view IID = "{97232524-94EB-41B4-851C-ABAD351AC5FB}";

    // Appends an attachment over the part; Stream (may be null) becomes its
    // content.
    virtual void Add(const TMimePart& Body, std::unique_ptr<QIODevice> Stream) = 0;
};

class TCleverMailAttach : public IMailAttach
{
public:
    // Depth: the nesting depth of the message the attachment belongs to.
    TCleverMailAttach(const TMimePart& Body, std::unique_ptr<QIODevice> Stream, int Depth);

    // The part's name without trailing blanks; without an extension, the
    // default extension of its content type is appended.
    QString FileName() override;
    // Rewound to its start; null when the content was not kept.
    QIODevice* Content() override;
    QString ContentID() override { return FBody.ContentID; }
    QString ContentType() override { return FBody.ContentType; }
    QString ContentDisposition() override { return FBody.ContentDisposition; }
    QString ContentLocation() override { return FBody.FieldValue(QStringLiteral("Content-Location")); }
    // The content opened as a message (kept once opened): mail by extension
    // or type through OpenMailMessageFromStream, anything else through
    // GetExtMessage; null without content, on failure or too deep.
    IMailMessagePtr AsMailMessage() override;

private:
    TMimePart FBody;
    std::unique_ptr<QIODevice> FStream;
    QString FFileName;
    bool FFileNameDone = false;
    int FDepth;
    IMailMessagePtr FMsg;
    // A reader made by extension is a part of this attachment.
    TAggregatedPtr FExtMsg;
};

class TCleverMailAttachList : public TCustomMailAttachList, public ICleverMailAttachList
{
public:
    explicit TCleverMailAttachList(int Depth) : FDepth(Depth) {}

    IMailAttachPtr GetAttach(int Index) override;  // EListError out of range
    int Count() override { return int(FAttaches.size()); }
    void Add(const TMimePart& Body, std::unique_ptr<QIODevice> Stream) override;

private:
    std::vector<IMailAttachPtr> FAttaches;
    int FDepth;
};

class TCleverMailRecipient : public IMailRecipient
{
public:
    // An address that is one quoted string alone (the empty "" of a name
    // without address, or a quoted name the list parser left whole) is none;
    // its text is the name when there is no other.
    explicit TCleverMailRecipient(const TMimeAddress& EMail);

    // The address when the name is empty or equal to it; else the
    // normalised name and "<address>", or the normalised name alone.
    QString Caption() override;
    QString Name() override { return FEMail.Name; }
    QString EMail() override { return FEMail.EMail; }
    TMailAddressType EMailType() override { return matSMTP; }

private:
    TMimeAddress FEMail;
};

class TCleverMailRecipientList : public TCustomMailRecipientList
{
public:
    // Replaces X.500 entries (a full address holding "CN=") of List, which
    // it shares with the message, by the names they hold.
    explicit TCleverMailRecipientList(std::shared_ptr<TMimeAddressList> List);

    IMailRecipientPtr GetRecipient(int Index) override;  // EListError out of range
    int Count() override { return FList->Count(); }

private:
    void AddX500Names(const QString& Text);

    std::shared_ptr<TMimeAddressList> FList;
};

class TCleverMailMessage : public TAggregatedObject, public IMailMessage, public IMailMessage4
{
public:
    // Parses EML (when not empty), split into lines. Controller owns the
    // message.
    TCleverMailMessage(IInterface& Controller, const QString& EML, bool bAttachNeeded);
    // Reads the stream from its position through a mail line list, removes
    // an Apple mail property list and parses the lines. Raises
    // EFileReadError "Can not read stream" when the stream stops early.
    TCleverMailMessage(IInterface& Controller, QIODevice& Stream, bool bAttachNeeded);
    // Wraps a parsed message without owning it; attachments are wanted and
    // the HTML body is not encoded.
    TCleverMailMessage(IInterface& Controller, TMimeMessage& Msg);
    ~TCleverMailMessage() override;

    IMailRecipientPtr Sender() override;
    QString SenderIP() override;
    QString Subject() override { return FMsg->Subject(); }
    IMailRecipientListPtr Recipients(TMailRecipientType rType) override;
    QString Body(TMailBodyType bType) override;
    TDateTime Date(TMailDateType dType) override;
    QString Headers() override;
    IMailAttachListPtr Attaches() override { return FAttaches; }
    TStrings* BodyStrings(TMailBodyType bType) override;

    TMimeMessage& Parsed() { return *FMsg; }
    const std::shared_ptr<TCleverMailAttachList>& AttachList() const { return FAttaches; }
    void SetRTFBody(const QString& Value) { FRTFBody = Value; }

private:
    struct THTMLBody
    {
        TStrings* Body = nullptr;
        std::unique_ptr<TStrings> Owned;  // a list made here (hbfFree)
        bool Init = false;                // hbfInit
        bool EML = false;                 // hbfEML
    };

    void StartParse(bool bAttachNeeded);
    void FinishParse();
    std::unique_ptr<QIODevice> DoSaveAttachment(const TMimePart& Body);
    std::unique_ptr<QIODevice> DoSaveAttachmentFiltered(const TMimePart& Body);
    void DoDataAdded(const TMimePart& Body, std::unique_ptr<QIODevice> Source);
    TStrings* FindHTMLBody();

    std::unique_ptr<TMimeMessage> FOwnedMsg;
    TMimeMessage* FMsg;
    std::shared_ptr<TCleverMailAttachList> FAttaches;
    QString FRTFBody;
    THTMLBody FHTMLBody;
    std::unique_ptr<TStrings> FTextLines;
    std::unique_ptr<TStrings> FHtmlLines;
    TDateTime FDate = 0;
    int FDepth;
    bool FAddBody = false;
};

// Routines of the reader, open for tests.
// Completes a From item that lacks its address or name from Return-Path.
void FixSenderFromReturnPath(TMimeMessage& Msg);
QString GetSenderIP(const TMimeMessage& Msg);
// The first IPv4 address in S, else the first bracketed IPv6 address.
QString ExtractIPAddress(const QString& S);
// Raw header line Index after its ": ", joined with the trimmed following
// lines that begin with a space.
QString GetUnfoldedHeader(const QStringList& RawHeader, int Index);
// Removes the property list that ends an .emlx file.
void StripEmlxPlist(TMailStringList& Lines);
// Every UTF-16 code unit from 128 up becomes a decimal character reference.
QString HTMLEncodeNonASCII(const QString& S);
// The message date: "Date", else the first "Received" after its last ";",
// else 0 (no date, as the message interface says); a text the date parser
// rejects counts as absent.
TDateTime GetMessageDate(const QStringList& RawHeader);
// The default extension (without dot) of a content type; empty when unknown.
QString DefaultExtensionOf(const QString& ContentType);
