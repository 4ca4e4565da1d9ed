/*
 * Turns mail given as text, as a stream or as an already parsed TMimeMessage into objects for its
 * bodies, sender, recipients, attachments and date. The text and stream constructors run
 * StartParse, the parser and FinishParse in that order: the hooks and the attachment list must
 * exist before parts are reported, and bodies and date can be read only afterwards. During parsing
 * one hook picks a stream for a part and the other lists the filled stream, with FAddBody carrying
 * the decision between them. The HTML body and messages inside attachments are worked out on first
 * request, and CurrentMailDepth limits how deep such messages nest.
 */
#include "snippetry/mail/clever_mail_message.h"

#include "platform/core/errors.h"
#include "platform/strings/string_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/mail/mail_date.h"
#include "snippetry/mail/mail_string_list.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Nesting depth of the message being made on this thread: attachments
// opened as messages raise it while their message is made.
thread_local int CurrentMailDepth = 0;

// Sets the nesting depth for one block and puts the old value back on leaving it, also when making
// the message throws. Not copyable, as a copy would restore the depth a second time.
class TMailDepthScope
{
public:
    explicit TMailDepthScope(int Depth) : FSaved(CurrentMailDepth) { CurrentMailDepth = Depth; }
    ~TMailDepthScope() { CurrentMailDepth = FSaved; }
    TMailDepthScope(const TMailDepthScope&) = delete;
    TMailDepthScope& operator=(const TMailDepthScope&) = delete;

private:
    int FSaved;
};

// X.500 entries may name further X.500 entries: the rewriting stops here.
constexpr int MaxX500Rewrites = 1000;
// The Received text that the date is read from is cut to this length.
constexpr int MaxReceivedDateChars = 1000;

// An empty line does not count as digits, so a message that starts with a blank line loses
// nothing.
bool IsDigitsOnly(const QByteArray& Line)
{
    return !Line.isEmpty() && std::all_of(Line.begin(), Line.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// Lines of a mail line list as the MIME model reads them: bytes unchanged.
// The byte count that starts an .emlx file stays in the list but is not
// handed over: the parser would take the whole message for its body.
class TMailLineSource : public IMimeLineSource
{
public:
    // Keeps a reference to the list, which must outlive this object and stay unchanged while it is
    // read: the skip is worked out once, here.
    explicit TMailLineSource(const TMailStringList& Lines)
        : FLines(Lines), FSkip(Lines.GetCount() > 0 && IsDigitsOnly(Lines.GetRaw(0)) ? 1 : 0)
    {}
    qsizetype LineCount() const override { return FLines.GetCount() - FSkip; }
    QByteArray Line(qsizetype Index) const override { return FLines.GetRaw(int(Index + FSkip)); }

private:
    const TMailStringList& FLines;
    int FSkip;
};

// The value of the first raw header line of that name, trimmed.
QString RawHeaderValue(const QStringList& RawHeader, const QString& Name)
{
    for (const QString& Line : RawHeader) {
        const qsizetype Colon = Line.indexOf(u':');
        // The whole text before the colon has to equal the name. Folded continuation lines are not
        // joined here; GetUnfoldedHeader does that.
        if (Colon >= 0 && Line.left(Colon).compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Colon + 1).trimmed();
    }
    return {};
}

// Index of the first raw header line of that name; -1 when there is none.
int RawHeaderIndex(const QStringList& RawHeader, const QString& Name)
{
    // The colon is part of the prefix so that "Date" does not match a longer name that begins with
    // it.
    const QString Prefix = Name + u':';
    for (int i = 0; i < RawHeader.size(); ++i)
        if (RawHeader[i].startsWith(Prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Turns the conversion error of ParseEMLDate into false, so that GetMessageDate can go on to its
// next source. Other exceptions pass through.
bool TryParseDate(const QString& Text, TDateTime& Result)
{
    TDateTime Offset = 0;
    try {
        ParseEMLDate(Text, Result, Offset);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString LinesText(const TStrings* Lines)
{
    return Lines ? Lines->Text() : QString();
}

// Null means that the message has no such body, which differs from an empty list. FindHTMLBody
// relies on this when it chooses where to look.
std::unique_ptr<TStrings> LinesOf(bool Present, const QString& Text)
{
    if (!Present)
        return nullptr;
    auto Lines = std::make_unique<TStringList>();
    Lines->SetText(Text);
    return Lines;
}

}  // namespace

// --- routines

void FixSenderFromReturnPath(TMimeMessage& Msg)
{
    TMimeAddress& From = Msg.From();
    // A sender with both address and name is left alone; the return path only fills gaps.
    if (!From.EMail.isEmpty() && !From.Name.isEmpty())
        return;
    const QString Value = RawHeaderValue(Msg.RawHeader(), QStringLiteral("Return-Path"));
    if (Value.isEmpty())
        return;
    if (From.EMail.isEmpty()) {
        // With no address at all the return path is taken as it stands, and a name already present
        // is kept.
        From.EMail = Value;
    } else if (const qsizetype Open = From.EMail.indexOf(u'<'); Open >= 0) {
        // Keeps what stands before the bracket and puts the return path in place of the bracketed
        // part.
        From.SetFullAddress(From.EMail.left(Open) + u'<' + Value + u'>');
    } else if (!From.EMail.contains(u'@')) {
        // Text without "@" is taken for a display name: "Bob" becomes "Bob <...>" around the
        // return path. Text with "@" and no bracket stays unchanged.
        From.SetFullAddress(From.EMail + QStringLiteral(" <") + Value + u'>');
    }
}

// Returns the first IPv4 match, and looks for IPv6 only when there is none. The IPv6 form must
// stand in square brackets, which are not part of the result. Empty when neither is found.
QString ExtractIPAddress(const QString& S)
{
    static const QRegularExpression IpV4(QStringLiteral("([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})"));
    static const QRegularExpression IpV6(QStringLiteral("\\[(s*((([0-9A-Fa-f]{1,4}:){7}(([0-9A-Fa-f]{1,4})|:))|))\\]"));
    if (const QRegularExpressionMatch M = IpV4.match(S); M.hasMatch())
        return M.captured(0);
    if (const QRegularExpressionMatch M = IpV6.match(S); M.hasMatch())
        return M.captured(1);
    return {};
}

// Index must be that of an existing line, as it is not checked. Both callers pass one they have
// just found.
QString GetUnfoldedHeader(const QStringList& RawHeader, int Index)
{
    const QString& First = RawHeader[Index];
    // The 2 steps over the colon and the blank after it: "Date: Mon" gives "Mon".
    QString Result = First.mid(First.indexOf(u':') + 2);
    for (int i = Index + 1; i < RawHeader.size() && RawHeader[i].startsWith(u' '); ++i)
        Result += RawHeader[i].trimmed();
    return Result;
}

// Tries the sources in order and stops at the first address found: X-AOL-ORIG-IP, the Received
// lines, X-AOL-IP, X-Originating-IP.
QString GetSenderIP(const TMimeMessage& Msg)
{
    const QStringList& Raw = Msg.RawHeader();
    QString IP = ExtractIPAddress(RawHeaderValue(Raw, QStringLiteral("X-AOL-ORIG-IP")));
    // Runs from the bottom up because each relay puts its Received line on top, so the lowest one
    // is nearest to the sender.
    for (int i = int(Raw.size()) - 1; IP.isEmpty() && i >= 0; --i)
        if (Raw[i].startsWith(QStringLiteral("Received:"), Qt::CaseInsensitive))
            IP = ExtractIPAddress(GetUnfoldedHeader(Raw, i));
    for (const char* Name : {"X-AOL-IP", "X-Originating-IP"})
        if (IP.isEmpty())
            IP = ExtractIPAddress(RawHeaderValue(Raw, QString::fromLatin1(Name)));
    return IP;
}

// Cuts the property list that ends an .emlx file, so that it does not end up in the message text.
// Lists without such an ending are left unchanged.
void StripEmlxPlist(TMailStringList& Lines)
{
    int Last = Lines.GetCount() - 1;
    while (Last >= 0 && Lines.GetRaw(Last).isEmpty())
        --Last;
    // The last non-blank line must close the property list; a "</plist>" further up is taken for
    // message text.
    if (Last < 0 || !Lines.GetRaw(Last).toLower().startsWith("</plist>"))
        return;
    int p = Last;
    while (p >= 0 && !Lines.GetRaw(p).toLower().startsWith("<plist "))
        --p;
    // From here on p is at least 2, so the count p - 2 below cannot be negative.
    if (p < 0 || p - 1 <= 0)
        return;
    while (Lines.GetCount() > p - 2)
        Lines.Delete(Lines.GetCount() - 1);
}

// Writes characters from 128 up as decimal references, so code 233 becomes "&#233;". Markup
// characters such as "<" and "&" pass unchanged, because the input is HTML already.
QString HTMLEncodeNonASCII(const QString& S)
{
    QString Result;
    Result.reserve(S.size());
    for (const QChar C : S) {
        if (C.unicode() < 128)
            Result += C;
        else
            Result += QStringLiteral("&#%1;").arg(C.unicode());
    }
    return Result;
}

// Takes the Date header if it can be parsed, else the time stamp of the topmost Received header. 0
// means that neither gave a date.
TDateTime GetMessageDate(const QStringList& RawHeader)
{
    TDateTime Result = 0;
    if (const int i = RawHeaderIndex(RawHeader, QStringLiteral("Date")); i >= 0)
        if (TryParseDate(GetUnfoldedHeader(RawHeader, i), Result))
            return Result;
    if (const int i = RawHeaderIndex(RawHeader, QStringLiteral("Received")); i >= 0) {
        const QString Text = GetUnfoldedHeader(RawHeader, i);
        // The time stamp follows the last semicolon. Without one lastIndexOf gives -1, the cut
        // starts at 0 and the whole text is tried.
        if (TryParseDate(Text.mid(Text.lastIndexOf(u';') + 1).left(MaxReceivedDateChars).trimmed(), Result))
            return Result;
    }
    // Returns 0 itself rather than Result, which a failed parse may have touched.
    return 0;
}

// The suffix comes without a dot. Empty when the MIME database does not know the type or has no
// suffix for it.
QString DefaultExtensionOf(const QString& ContentType)
{
    static const QMimeDatabase Types;
    const QMimeType Type = Types.mimeTypeForName(ContentType);
    return Type.isValid() ? Type.preferredSuffix() : QString();
}

// --- attachments

TCleverMailAttach::TCleverMailAttach(const TMimePart& Body, std::unique_ptr<QIODevice> Stream, int Depth)
    : FBody(Body), FStream(std::move(Stream)), FDepth(Depth)
{}

// Worked out on the first call and kept. A name without extension gets one from the content type:
// "report" of type application/pdf becomes "report.pdf".
QString TCleverMailAttach::FileName()
{
    if (!FFileNameDone) {
        FFileName = FBody.FileName;
        // Trailing blanks go first, as they would otherwise become part of the extension or stand
        // before an added one.
        while (!FFileName.isEmpty() && FFileName.back().isSpace())
            FFileName.chop(1);
        if (ExtractFileExt(FFileName).isEmpty())
            if (const QString Ext = DefaultExtensionOf(FBody.ContentType); !Ext.isEmpty())
                FFileName += u'.' + Ext;
        FFileNameDone = true;
    }
    return FFileName;
}

// The attachment keeps ownership of the stream, and all callers share it. Each call rewinds it,
// which also moves the position for anyone still reading. Null for an attachment that was listed
// without its data.
QIODevice* TCleverMailAttach::Content()
{
    if (FStream)
        FStream->seek(0);
    return FStream.get();
}

// Opens the attachment as a message of its own and keeps a successful result for later calls; a
// failed attempt is not remembered and is made again. Null when it is no message, has no data or
// lies too deep.
IMailMessagePtr TCleverMailAttach::AsMailMessage()
{
    if (FMsg)
        return FMsg;
    if (FExtMsg)
        return queryInterface<IMailMessage>(FExtMsg->Counted());
    // The depth test ends chains of messages within messages.
    if (!FStream || FDepth >= MaxMailNestingDepth)
        return nullptr;
    // Must be in place before the message is made: its constructor reads CurrentMailDepth. An
    // attachment of a message at depth 0 thus makes one at depth 1, whose own attachments carry 1.
    const TMailDepthScope Scope(FDepth + 1);
    const QString Name = FileName();
    FStream->seek(0);
    // Either the extension or the content type is enough. Anything else is offered to
    // GetExtMessage.
    if (FileExtInArray(
            Name, {QStringLiteral(".msg"), QStringLiteral(".eml"), QStringLiteral(".emlx"), QStringLiteral(".mim")},
            true)
        || FBody.ContentType == u"application/outlook" || FBody.ContentType == u"message/rfc822") {
        if (OpenMailMessageFromStream)
            FMsg = OpenMailMessageFromStream(*FStream);
        return FMsg;
    }
    if (!GetExtMessage)
        return nullptr;
    try {
        FExtMsg = GetExtMessage(*this, Name, *FStream);
    } catch (const Exception&) {
        // An exception from the external reader counts as "not a message", so the caller gets null
        // instead of an error.
        FExtMsg.reset();
    }
    return FExtMsg ? queryInterface<IMailMessage>(FExtMsg->Counted()) : nullptr;
}

IMailAttachPtr TCleverMailAttachList::GetAttach(int Index)
{
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FAttaches[size_t(Index)];
}

// Stream may be null: the attachment then shows its name and type but has no content.
void TCleverMailAttachList::Add(const TMimePart& Body, std::unique_ptr<QIODevice> Stream)
{
    FAttaches.push_back(std::make_shared<TCleverMailAttach>(Body, std::move(Stream), FDepth));
}

// --- recipients

TCleverMailRecipient::TCleverMailRecipient(const TMimeAddress& EMail) : FEMail(EMail)
{
    // Matches an address that is nothing but one quoted string, with backslash escapes allowed
    // inside. Such text is a display name, not an address.
    static const QRegularExpression QuotedOnly(QStringLiteral("^\"((?:[^\"\\\\]|\\\\.)*)\"$"));
    const QRegularExpressionMatch M = QuotedOnly.match(FEMail.EMail.trimmed());
    if (!M.hasMatch())
        return;
    static const QRegularExpression Escape(QStringLiteral("\\\\(.)"));
    // An existing name wins over the quoted text. Escapes are undone, so \" becomes a plain quote.
    if (FEMail.Name.isEmpty())
        FEMail.Name = M.captured(1).replace(Escape, QStringLiteral("\\1"));
    FEMail.EMail.clear();
}

// Shows the address alone when the name is missing or merely repeats it, the name alone when there
// is no address, and otherwise "name <address>".
QString TCleverMailRecipient::Caption()
{
    if (FEMail.Name.isEmpty() || FEMail.Name == FEMail.EMail)
        return FEMail.EMail;
    const QString Name = NormalizeAddressName(FEMail.Name);
    return FEMail.EMail.isEmpty() ? Name : QStringLiteral("%1 <%2>").arg(Name, FEMail.EMail);
}

TCleverMailRecipientList::TCleverMailRecipientList(std::shared_ptr<TMimeAddressList> List) : FList(std::move(List))
{
    int Rewrites = 0;
    // There is no step in the loop head: after a deletion the next entry moves into place i and
    // must be looked at too. Count is read anew on each pass because the rewriting changes it.
    for (int i = 0; i < FList->Count();) {
        const QString Full = FList->Item(i).FullAddress();
        // FList is the list handed in, not a copy, so other holders see the rewritten entries.
        // Once the limit is reached, the remaining entries stay as they are.
        if (Rewrites < MaxX500Rewrites && Full.toUpper().contains(QStringLiteral("CN="))) {
            ++Rewrites;
            AddX500Names(Full);
            FList->Delete(i);
        } else {
            ++i;
        }
    }
}

// Cuts the text at quotes, commas and angle brackets, then each piece at slashes, and adds the
// value of the CN part: "/O=Org/CN=Bob" adds "Bob".
void TCleverMailRecipientList::AddX500Names(const QString& Text)
{
    const IStringParserPtr Pieces = CreateStringParser(Text, QStringLiteral("\",<>"));
    for (const QString& Piece : Pieces) {
        const IStringParserPtr Names = CreateStringParser(Piece.trimmed(), u'/');
        for (const QString& NameValue : Names) {
            const qsizetype Eq = NameValue.indexOf(u'=');
            if (Eq >= 0 && NameValue.left(Eq).compare(QStringLiteral("CN"), Qt::CaseInsensitive) == 0) {
                const QString Value = NameValue.mid(Eq + 1);
                if (!Value.isEmpty())
                    FList->AddFromText(Value);
                // Stops at the first CN part even if its value is empty, so a piece adds one name
                // at most.
                break;
            }
        }
    }
}

IMailRecipientPtr TCleverMailRecipientList::GetRecipient(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Makes a new object on each call, so two calls for one index do not return the same pointer.
    return std::make_shared<TCleverMailRecipient>(FList->Item(Index));
}

// --- the message

TCleverMailMessage::TCleverMailMessage(IInterface& Controller, const QString& EML, bool bAttachNeeded)
    : TAggregatedObject(Controller), FOwnedMsg(std::make_unique<TMimeMessage>()), FMsg(FOwnedMsg.get()),
      FDepth(CurrentMailDepth)
{
    StartParse(bAttachNeeded);
    // Empty text skips the parser, but FinishParse still runs, so the fields are set as for a
    // message without content.
    if (!EML.isEmpty())
        FMsg->ParseBytes(EML.toUtf8());
    FinishParse();
}

TCleverMailMessage::TCleverMailMessage(IInterface& Controller, QIODevice& Stream, bool bAttachNeeded)
    : TAggregatedObject(Controller), FOwnedMsg(std::make_unique<TMimeMessage>()), FMsg(FOwnedMsg.get()),
      FDepth(CurrentMailDepth)
{
    StartParse(bAttachNeeded);
    TMailStringList Lines;
    Lines.LoadFromStream(Stream);
    // Has to come before the line source is made, which relies on the list staying as it is.
    StripEmlxPlist(Lines);
    FMsg->Parse(TMailLineSource(Lines));
    FinishParse();
}

TCleverMailMessage::TCleverMailMessage(IInterface& Controller, TMimeMessage& Msg)
    : TAggregatedObject(Controller), FMsg(&Msg), FAttaches(std::make_shared<TCleverMailAttachList>(CurrentMailDepth)),
      FDepth(CurrentMailDepth)
{
    // Msg was parsed by its owner and is only pointed to, so it must outlive this object.
    // StartParse is not run: no hooks are set and the attachment list starts empty.
    FinishParse();
}

TCleverMailMessage::~TCleverMailMessage() = default;

void TCleverMailMessage::StartParse(bool bAttachNeeded)
{
    FHTMLBody.EML = true;
    // The hooks capture this, so parsing must happen while the object is alive and at the same
    // address.
    FMsg->OnSaveAttachment = [this, bAttachNeeded](const TMimePart& Body) {
        return bAttachNeeded ? DoSaveAttachment(Body) : DoSaveAttachmentFiltered(Body);
    };
    FMsg->OnDataAdded = [this](const TMimePart& Body, std::unique_ptr<QIODevice> Source) {
        DoDataAdded(Body, std::move(Source));
    };
    // The list must exist before parsing starts, since the hooks add to it.
    FAttaches = std::make_shared<TCleverMailAttachList>(FDepth);
}

void TCleverMailMessage::FinishParse()
{
    // These are copies. Encoding the HTML lines in FindHTMLBody leaves the text held by FMsg as it
    // was.
    FTextLines = LinesOf(FMsg->HasText(), FMsg->Text());
    FHtmlLines = LinesOf(FMsg->HasHtml(), FMsg->Html());
    FDate = GetMessageDate(FMsg->RawHeader());
}

// Supplies the stream for a part and sets FAddBody, which tells DoDataAdded to list it. Parts
// above MaxMemoryAttachSize go to a temporary file; one of exactly that size stays in memory.
std::unique_ptr<QIODevice> TCleverMailMessage::DoSaveAttachment(const TMimePart& Body)
{
    FAddBody = true;
    // The part is decoded straight into the stream that will hold it.
    if (Body.EncodedSize > MaxMemoryAttachSize)
        return std::make_unique<TTemporaryFileStream>();
    auto Memory = std::make_unique<QBuffer>();
    Memory->open(QIODevice::ReadWrite);
    return Memory;
}

// Used when the caller does not need attachments. Data is kept just for parts that displaying the
// message may call for, such as inline parts, images and HTML.
std::unique_ptr<QIODevice> TCleverMailMessage::DoSaveAttachmentFiltered(const TMimePart& Body)
{
    // Cleared first; DoSaveAttachment sets it again for parts that are kept.
    FAddBody = false;
    const QString& Type = Body.ContentType;
    if (Body.ContentDisposition.compare(QStringLiteral("inline"), Qt::CaseInsensitive) == 0
        || Type.startsWith(QStringLiteral("image/"), Qt::CaseInsensitive)
        || Type.compare(QStringLiteral("text/html"), Qt::CaseInsensitive) == 0
        || Type.compare(QStringLiteral("message/disposition-notification"), Qt::CaseInsensitive) == 0)
        return DoSaveAttachment(Body);
    // Listed right here without data. FAddBody is still false, so DoDataAdded does not add the
    // part a second time.
    FAttaches->Add(Body, nullptr);
    return nullptr;
}

void TCleverMailMessage::DoDataAdded(const TMimePart& Body, std::unique_ptr<QIODevice> Source)
{
    // Disposition notifications get a stream but are dropped here, so they do not show up among
    // the attachments.
    if (!FAddBody
        || Body.ContentType.compare(QStringLiteral("message/disposition-notification"), Qt::CaseInsensitive) == 0)
        return;
    // An embedded message learns its size only once written out.
    if (auto* Memory = qobject_cast<QBuffer*>(Source.get()); Memory && Body.EncodedSize > MaxMemoryAttachSize) {
        auto File = std::make_unique<TTemporaryFileStream>();
        if (File->write(Memory->data()) != Memory->size())
            throw EWriteError(QStringLiteral("Stream write error"));
        // Writing left the position at the end.
        File->seek(0);
        // Frees the memory buffer, so Memory must not be used after this.
        Source = std::move(File);
    }
    FAttaches->Add(Body, std::move(Source));
}

// Finds the HTML once and remembers the outcome, null included. Sources in order: the HTML body, a
// text body containing "<x-html>", the first text/html attachment. A text body without that mark
// ends the search, and attachments are not tried.
TStrings* TCleverMailMessage::FindHTMLBody()
{
    if (FHTMLBody.Init)
        return FHTMLBody.Body;
    FHTMLBody.Init = true;
    if (FHtmlLines) {
        FHTMLBody.Body = FHtmlLines.get();
    } else if (FTextLines) {
        if (FMsg->Text().contains(QStringLiteral("<x-html>")))
            FHTMLBody.Body = FTextLines.get();
    } else {
        for (int i = 0; i < FAttaches->Count(); ++i) {
            const IMailAttachPtr Attach = FAttaches->GetAttach(i);
            if (Attach->ContentType().compare(QStringLiteral("text/html"), Qt::CaseInsensitive) != 0)
                continue;
            // Made before the content is tested, so an HTML attachment without data gives an empty
            // body rather than null.
            FHTMLBody.Owned = std::make_unique<TStringList>();
            if (QIODevice* Content = Attach->Content())
                FHTMLBody.Owned->LoadFromStream(*Content);
            FHTMLBody.Body = FHTMLBody.Owned.get();
            break;
        }
    }
    // Encodes the lines in place. Init keeps this to a single pass.
    if (FHTMLBody.EML && FHTMLBody.Body)
        for (int i = 0; i < FHTMLBody.Body->Count(); ++i)
            FHTMLBody.Body->Put(i, HTMLEncodeNonASCII(FHTMLBody.Body->Get(i)));
    return FHTMLBody.Body;
}

IMailRecipientPtr TCleverMailMessage::Sender()
{
    // Done before the address is wrapped. It changes the From entry of FMsg itself.
    FixSenderFromReturnPath(*FMsg);
    return std::make_shared<TCleverMailRecipient>(FMsg->From());
}

QString TCleverMailMessage::SenderIP()
{
    return GetSenderIP(*FMsg);
}

// Each call builds a new list object, whose constructor rewrites X.500 entries. Null for other
// recipient types.
IMailRecipientListPtr TCleverMailMessage::Recipients(TMailRecipientType rType)
{
    switch (rType) {
    case mrtTo: return std::make_shared<TCleverMailRecipientList>(FMsg->ToList());
    case mrtCC: return std::make_shared<TCleverMailRecipientList>(FMsg->CCList());
    case mrtBCC: return std::make_shared<TCleverMailRecipientList>(FMsg->BCCList());
    default: return nullptr;
    }
}

QString TCleverMailMessage::Body(TMailBodyType bType)
{
    switch (bType) {
    case mbtText: return LinesText(FTextLines.get());
    case mbtHTML: return LinesText(FindHTMLBody());
    default: return FRTFBody;
    }
}

// The lists stay owned by the message and must not be deleted by the caller. Null when there is no
// such body or the type is neither text nor HTML.
TStrings* TCleverMailMessage::BodyStrings(TMailBodyType bType)
{
    switch (bType) {
    case mbtText: return FTextLines.get();
    case mbtHTML: return FindHTMLBody();
    default: return nullptr;
    }
}

TDateTime TCleverMailMessage::Date(TMailDateType dType)
{
    // Only the submit date is known here; other kinds give 0, the same value as for a message
    // without a readable date.
    return dType == mdClientSubmit ? FDate : 0;
}

QString TCleverMailMessage::Headers()
{
    QString Result;
    // Every line gets a CR LF, the last one too.
    for (const QString& Line : FMsg->RawHeader())
        Result += Line + QStringLiteral("\r\n");
    return Result;
}
