#pragma once
// The mail filter: which messages a conversion takes, by keywords in the
// sender, recipient, subject and body, by attachments and by a date range.
// The test itself belongs to the conversion; this object only keeps the
// settings and their command-line text form.

#include "platform/core/date_time.h"
#include "snippetry/options/formats/pdf/mail_properties_types.h"

#include <QObject>
#include <QString>

class TMsgFilterProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Sender READ Sender WRITE SetSender)
    Q_PROPERTY(QString Recipient READ Recipient WRITE SetRecipient)
    Q_PROPERTY(QString Subject READ Subject WRITE SetSubject)
    Q_PROPERTY(QString Body READ Body WRITE SetBody)
    Q_PROPERTY(TMailTypes::TMsgFilterAttachments Attachments READ Attachments WRITE SetAttachments)
    Q_PROPERTY(double FromDate READ FromDate WRITE SetFromDate)
    Q_PROPERTY(double ToDate READ ToDate WRITE SetToDate)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Cmd READ Cmd WRITE SetCmd STORED false)

public:
    explicit TMsgFilterProperties(QObject* Parent = nullptr) : QObject(Parent) {}

    const QString& Sender() const { return FSender; }
    void SetSender(const QString& Value) { FSender = Value; }
    const QString& Recipient() const { return FRecipient; }
    void SetRecipient(const QString& Value) { FRecipient = Value; }
    const QString& Subject() const { return FSubject; }
    void SetSubject(const QString& Value) { FSubject = Value; }
    const QString& Body() const { return FBody; }
    void SetBody(const QString& Value) { FBody = Value; }
    TMsgFilterAttachments Attachments() const { return FAttachments; }
    void SetAttachments(TMsgFilterAttachments Value) { FAttachments = Value; }
    // 0: no bound.
    TDateTime FromDate() const { return FFromDate; }
    void SetFromDate(TDateTime Value) { FFromDate = Value; }
    TDateTime ToDate() const { return FToDate; }
    void SetToDate(TDateTime Value) { FToDate = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }

    // "sender=..,rcpt=..,subject=..,body=..,attach=include|exclude": the
    // non-empty parts, empty while disabled. The dates are written only.
    QString Cmd() const;
    // A non-blank text enables the filter and sets the named parts ("from"
    // and "to" take dates too); unknown names, items without "=" and
    // unreadable words are skipped, unnamed parts keep their values.
    void SetCmd(const QString& Value);

private:
    QString FSender;
    QString FRecipient;
    QString FSubject;
    QString FBody;
    TMsgFilterAttachments FAttachments = mfaAll;
    TDateTime FFromDate = 0;
    TDateTime FToDate = 0;
    bool FEnabled = false;
};

// A date and time as the user's locale writes it, else as "en_US" writes
// it (a two-digit year pattern also reads four digits); 0 when neither
// reads it.
TDateTime ReadFilterDate(const QString& Text);
