#pragma once
// The MIME message model under the mail readers, over GMime 3: parses a
// message from a line source or bytes and keeps its raw header lines, the
// parsed subject and address lists, the plain-text and HTML bodies, and
// raises, in part order, the "save attachment" and "data added" events for
// every other leaf part so that the reader decides what content it keeps.

#include "platform/mime/mime_stream.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One address: display name and address.
struct TMimeAddress
{
    QString Name;
    QString EMail;

    // "Name <address>" with the name quoted as an address header needs it;
    // the address alone when there is no name.
    QString FullAddress() const;
    // Text up to the first "<" is the name (quotes removed), the text between
    // it and the last ">" the address; without "<" all of it is the address.
    void SetFullAddress(const QString& Text);
};

// The quoting of a display name for an address header: a double quote,
// round bracket or backslash gets a backslash and the name is quoted; a
// name with a space is quoted unless it already begins or ends with a quote.
QString NormalizeAddressName(const QString& Name);

class TMimeAddressList
{
public:
    int Count() const { return int(FItems.size()); }
    const TMimeAddress& Item(int Index) const { return FItems.at(Index); }
    void Delete(int Index) { FItems.removeAt(Index); }
    // Adds the addresses of an address header's text. Text that does not
    // parse as addresses becomes one address of that text.
    void AddFromText(const QString& Text);

private:
    QList<TMimeAddress> FItems;
};

// A leaf part of a message.
struct TMimePart
{
    QString FileName;
    QString ContentType;         // "type/subtype", lower case
    QString ContentDisposition;  // "attachment", "inline" or empty
    QString ContentID;           // without its angle brackets
    QString Charset;             // empty when the part names none
    qint64 EncodedSize = 0;      // bytes of the content as it stands in the source
    QStringList ExtraFields;     // the part's header lines, "Name: value"

    // The value of the first extra field of that name (any case), trimmed.
    QString FieldValue(const QString& Name) const;
};
using TMimePartPtr = std::shared_ptr<const TMimePart>;

// Text of a part's bytes in its charset; without one, or with one that is
// unknown, Windows-1252.
QString MimeTextToUnicode(const QByteArray& Bytes, const QString& Charset);

class TMimeMessage
{
public:
    // The device the part's decoded content goes to, or null to keep nothing.
    std::function<std::unique_ptr<QIODevice>(const TMimePart& Part)> OnSaveAttachment;
    // The part's content is complete in Data (the device the save event
    // gave), positioned at its start; the handler takes it over.
    std::function<void(const TMimePart& Part, std::unique_ptr<QIODevice> Data)> OnDataAdded;

    TMimeMessage();
    ~TMimeMessage();
    TMimeMessage(const TMimeMessage&) = delete;
    TMimeMessage& operator=(const TMimeMessage&) = delete;

    // Replaces what the message held by the parse of Source; events fire
    // during the call. Malformed text gives what GMime recovers.
    void Parse(const IMimeLineSource& Source);
    void ParseBytes(const QByteArray& Source);

    const QString& Subject() const { return FSubject; }
    TMimeAddress& From() { return FFrom; }
    // Shared, so that views of a list may outlive the message.
    const std::shared_ptr<TMimeAddressList>& ToList() const { return FTo; }
    const std::shared_ptr<TMimeAddressList>& CCList() const { return FCC; }
    const std::shared_ptr<TMimeAddressList>& BCCList() const { return FBCC; }
    bool HasText() const { return FHasText; }
    const QString& Text() const { return FText; }
    bool HasHtml() const { return FHasHtml; }
    const QString& Html() const { return FHtml; }
    // The header lines up to the first empty line, as read.
    const QStringList& RawHeader() const { return FRawHeader; }

private:
    void Clear();
    void ReadHeader(const IMimeLineSource& Source);
    void ReadAddresses(GMimeMessage& Msg);
    void TakeLeaf(GMimeObject& Obj);
    void RaiseEvents(GMimeObject& Obj, TMimePart& Part);

    QString FSubject;
    TMimeAddress FFrom;
    std::shared_ptr<TMimeAddressList> FTo, FCC, FBCC;
    bool FHasText = false;
    bool FHasHtml = false;
    QString FText;
    QString FHtml;
    QStringList FRawHeader;
};

// Reads the part record of a leaf part (content not decoded).
TMimePart DescribeMimePart(GMimeObject& Obj);
// Writes the decoded content of a leaf part into Device.
void DecodeMimePart(GMimeObject& Obj, QIODevice& Device);
// Calls Visit for every leaf part in order, and VisitContainer (when given)
// for every multipart before its parts. Multiparts nested deeper than
// MaxMimeDepth are not entered; an embedded message is one leaf.
void ForEachMimeLeaf(GMimeObject& Root, const std::function<void(GMimeObject&)>& Visit,
                     const std::function<void(GMimeObject&)>& VisitContainer = {});
inline constexpr int MaxMimeDepth = 64;
// Fields of a message's header block are parsed up to this many bytes;
// RawHeader keeps them whole.
inline constexpr qsizetype MaxMimeHeaderField = 64 * 1024;
