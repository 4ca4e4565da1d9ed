#pragma once
// Whether a message's HTML body shows one of its attachments as a picture
// (an inline image), from its image elements and VML image data.

#include "snippetry/mail/mail_interfaces.h"

#include <QString>
#include <QStringList>

// One image element of an HTML text: its src and alt attribute values.
struct THTMLImageRef
{
    QString Src;
    QString Alt;
};
// The image elements of HTML text in document order. Bounded: a text of any
// size is scanned once, without recursion.
QList<THTMLImageRef> ListHTMLImages(const QString& HTML);

// The pictures that VML image data elements of HTML text refer to.
QStringList ListVMLImages(const QString& HTML);

// R read as percent-encoded text in the ANSI code page: "+" is a blank,
// "%%" a percent sign, "%" and two hex digits the byte of that value; any
// other "%" is copied with what follows it.
QString PercentDecodeReference(const QString& R);

// True when the reference R (an image src or alt, or a VML source) names
// Attach by content id, file name or content location.
bool ReferenceNamesAttach(const QString& R, IMailAttach& Attach);

class TMailHTMLImage
{
public:
    // True when the HTML body of Msg shows Attach. The parse of the last
    // message asked about is kept until another message is asked about.
    bool IsHTMLNeedImage(const IMailMessagePtr& Msg, const IMailAttachPtr& Attach);

private:
    void Parse(const IMailMessagePtr& Msg);

    QList<THTMLImageRef> FImages;
    QStringList FVML;
    IMailMessagePtr FMsg;
};
