#pragma once
// One mail message as one HTML page: the head with the mail style sheet, the
// header table with the selected fields, the body and the image table. The
// page is UTF-8; everything taken from the message header is escaped to
// ASCII. Ids and classes are the contract with the mail style sheets.

#include "snippetry/foundation/file_routines.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/tasks/dynamic_attach.h"

#include <QByteArray>
#include <QString>

class TMailProperties;
class TMailTask;

// An append-only text kept in a nameless temporary file.
class TTempStringStream
{
public:
    // Writes S and CR LF.
    void Add(const QByteArray& S);
    // Everything written, in order.
    QByteArray Text();

private:
    void Flush();

    TTemporaryFileStream FStream;
    QByteArray FBuffer;
};

class TMailMsgHTML
{
public:
    // Task and Properties are not owned and must outlive the renderer.
    TMailMsgHTML(const IMailMessagePtr& Msg, TMailTask& Task, TMailProperties& Properties);

    void Start();
    void CreateHeader();
    void CreateBody();
    void EmbedImages();
    // The page, or nothing when nothing visible was written.
    QByteArray Finish();

    // "data:" URI of a picture attachment when the options embed images;
    // empty when they do not or the picture cannot be read.
    static QString DataURI(IMailAttach& Attach, const TMailProperties& Properties);

private:
    void Add(const QString& Line) { FText.Add(Line.toUtf8()); }
    QString RowClass();
    bool HasField(int Field) const;
    bool IsWebOutput() const;
    void AddSenderRow();
    void AddRecipientGroup(TMailRecipientType Kind, const QString& Base, const QString& Caption);
    void AddAttachmentRows();
    void AddAttachmentList(const IDynamicAttachListPtr& List, const QString& Class, int& Index);
    QString AttachLink(const IMailAttachPtr& Attach, int Index, QString& Closing);
    QString BodyText();
    QString ReplaceImageReferences(const QString& Body);
    QString ImageSource(const IMailAttachPtr& Attach, int Index);

    IMailMessagePtr FMsg;
    TMailProperties& FProperties;
    TTempStringStream FText;
    TMailTask& FTask;
    bool FOddHeader = true;
    bool FFirstAttach = true;
    bool FEmpty = true;
};
