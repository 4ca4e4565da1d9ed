// The file-name templates of the mail options: macro values from a
// message, the destination and attachment name builders and the default
// destination worked out from the first message.
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/template.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/options/project_data.h"

#include <QRegularExpression>

#include <array>
#include <exception>

namespace {

// Key under which a file's TFileListInfo is kept in the file list.
const QString MailInfo = QStringLiteral("mail");
const QString RequestMailSubject = QStringLiteral("request.mail");
// ":" is looked for among this many leading characters of a subject.
constexpr int SubjectPrefixSpan = 7;

// In order of preference: the first field with text names the contact, so phone numbers serve only
// when the name and e-mail fields before them are empty.
constexpr std::array<TContactField, 9> ContactNameFields{
    cfFileAs, cfDisplay, cfFullName, cfNickName, cfEMail, cfLastName, cfHomePhone, cfMobilePhone, cfBusinessPhone};

// Trimmed; with Clear, leading "Re:"-style prefixes go (a ":" within the
// first seven characters ends one). Only prefixes leave the subject whole.
QString CleanSubject(const QString& Subject, bool Clear)
{
    const QString Trimmed = Subject.trimmed();
    if (!Clear)
        return Trimmed;
    // Start moves past one prefix per round, and the span is measured from there, so stacked
    // prefixes all go. "Re: Fwd: Plan" has colons at 2 and 7; 2 - 0 and 7 - 3 are both below 7,
    // which leaves "Plan".
    qsizetype Start = 0;
    for (;;) {
        const qsizetype Colon = Trimmed.indexOf(u':', Start);
        if (Colon < 0 || Colon - Start >= SubjectPrefixSpan)
            break;
        Start = Colon + 1;
    }
    const QString Result = Trimmed.mid(Start).trimmed();
    // A subject of just "Re:" would end up empty here and is returned as it was.
    return Result.isEmpty() ? Trimmed : Result;
}

QString RecipientName(const IMailRecipientPtr& Recipient)
{
    // A missing recipient gives an empty name; one without a name is shown by its caption.
    if (!Recipient)
        return {};
    const QString Name = Recipient->Name();
    return Name.isEmpty() ? Recipient->Caption() : Name;
}

IMailRecipientPtr FirstRecipient(const IMailMessagePtr& Msg)
{
    const IMailRecipientListPtr List = Msg ? Msg->Recipients(mrtTo) : nullptr;
    // Only the "To" list is consulted. A null message, a null list and an empty list all give
    // null, which callers must expect.
    return List && List->Count() > 0 ? List->GetRecipient(0) : nullptr;
}

// Format "pattern/group": the group (default 1) of the first non-empty
// match in the text body, else the HTML body. A pattern that does not
// compile or exhausts the matcher's step limit gives an empty value.
QString BodyCapture(const IMailMessagePtr& Msg, const QString& Format)
{
    if (!Msg)
        return {};
    QString Pattern = Format;
    int Group = 1;
    // The last slash is the divider, and only if a non-negative number follows it. "No (\d+)/1"
    // splits into the pattern "No (\d+)" and group 1, while in "a/b" the slash remains part of the
    // pattern.
    const qsizetype Slash = Format.lastIndexOf(u'/');
    bool IsNumber = false;
    if (Slash >= 0)
        if (const int Value = Format.mid(Slash + 1).toInt(&IsNumber); IsNumber && Value >= 0) {
            Pattern = Format.left(Slash);
            Group = Value;
        }
    const QRegularExpression Expression(Pattern);
    if (!Expression.isValid())
        return {};
    QString Body = Msg->Body(mbtText);
    if (Body.isEmpty())
        Body = Msg->Body(mbtHTML);
    auto Matches = Expression.globalMatch(Body);
    while (Matches.hasNext()) {
        const QRegularExpressionMatch Match = Matches.next();
        // A pattern such as "\d*" also matches the empty string between other characters. On "No
        // 42" these empty matches are passed over until "42" is found.
        if (Match.capturedLength(0) == 0)
            continue;
        // A pattern with fewer groups than asked for gives the whole match, so "\d+" works without
        // parentheses although the default group is 1.
        return Expression.captureCount() >= Group ? Match.captured(Group) : Match.captured(0);
    }
    return {};
}

// Only literal template text makes folders: separators in macro values
// become "_".
QString WithoutSeparators(QString Value)
{
    return Value.replace(u'/', u'_').replace(u'\\', u'_');
}

// No leading separators and no "." or ".." segments, so the name stays
// inside the folder it is relative to.
QString KeepInsideFolder(const QString& Name, TPrepareFileNameOptions Options)
{
    // The name is rebuilt segment by segment, with both kinds of slash as separators on every
    // platform.
    QString Result;
    QString Segment;
    const auto Flush = [&] {
        // Only a segment that is exactly "." or ".." is rewritten; dots within a longer name stay.
        Result += (Segment == u"." || Segment == u"..") ? PrepareFileName(Segment, Options, 0) : Segment;
        Segment.clear();
    };
    for (QChar C : Name) {
        if (C != u'/' && C != u'\\') {
            Segment += C;
            continue;
        }
        Flush();
        // A separator is dropped while nothing precedes it, so "/a/b" becomes "a/b" and cannot act
        // as an absolute path.
        if (!Result.isEmpty())
            Result += C;
    }
    // The last segment has no separator after it to trigger the flush.
    Flush();
    return Result;
}

// Collects what the subscribers of "request.mail" put into the record;
// subscribed after them, so it reads the record last.
class TMailRequestReader
{
public:
    // The subscription lasts as long as the object, which must therefore outlive the Publish call
    // whose answer it collects.
    explicit TMailRequestReader(IMessageBusEx& Bus) : FBus(Bus) { FBus.Subscribe(RequestMailSubject, Event(), {}); }
    ~TMailRequestReader() { FBus.Unsubscribe(Event()); }
    // The subscription refers to this very object, so a copy would not be the subscribed one.
    TMailRequestReader(const TMailRequestReader&) = delete;
    TMailRequestReader& operator=(const TMailRequestReader&) = delete;

    const IMailMessagePtr& Msg() const { return FMsg; }

private:
    // Builds the same object and method pair for subscribing and unsubscribing.
    TMessageBusClientDataEvent Event() { return {this, &TMailRequestReader::Receive}; }
    // The bus passes untyped data, so everything published under "request.mail" must be a
    // TMailMessage.
    void Receive(IMessageBusEx*, const QString&, void* Data) { FMsg = static_cast<TMailMessage*>(Data)->Msg; }

    IMessageBusEx& FBus;
    IMailMessagePtr FMsg;
};

}  // namespace

// The caller owns the record. Its Msg is left for a subscriber to fill in, using the list and
// index to find the file.
std::unique_ptr<TMailMessage> NewMailMessageRequest(TFileList* List, int Index)
{
    auto Request = std::make_unique<TMailMessage>();
    Request->FList = List;
    Request->FIndex = Index;
    return Request;
}

TPrepareFileNameOptions TMailProperties::PrepareFileNameOptions() const
{
    TPrepareFileNameOptions Result = pfnTrim;
    Result.setFlag(pfnSharepointCompatible, FFileNameOptions.testFlag(fnoSharepointCompatible));
    Result.setFlag(pfnAnsiOnly, FFileNameOptions.testFlag(fnoAnsiOnly));
    return Result;
}

// Fills in the macros that destination and attachment names have in common; a name it does not
// know leaves Macro.Value untouched. A null Msg is allowed and gives empty message data. "nn" pads
// to two digits, so 7 gives "07" and 123 stays whole. "last page" is not resolved but written back
// in brackets with its format.
void TMailProperties::ProcessTemplateMacro(const IMailMessagePtr& Msg, int Index, TMacro& Macro)
{
    const IMailRecipientPtr Sender = Msg ? Msg->Sender() : nullptr;
    if (Macro.IsName(QStringLiteral("subject")))
        Macro.Value = Macro.Get(CleanSubject(Msg ? Msg->Subject() : QString(), cmdClearSubject()));
    else if (Macro.IsName(QStringLiteral("sender")) || Macro.IsName(QStringLiteral("sender.name")))
        Macro.Value = Macro.Get(RecipientName(Sender));
    else if (Macro.IsName(QStringLiteral("sender.email")))
        Macro.Value = Sender ? Sender->EMail() : QString();
    else if (Macro.IsName(QStringLiteral("recipient")) || Macro.IsName(QStringLiteral("recipient.name")))
        Macro.Value = Macro.Get(RecipientName(FirstRecipient(Msg)));
    else if (Macro.IsName(QStringLiteral("recipient.email"))) {
        const IMailRecipientPtr Recipient = FirstRecipient(Msg);
        Macro.Value = Macro.Get(Recipient ? Recipient->EMail() : QString());
    } else if (Macro.IsName(QStringLiteral("date"))) {
        // A date of 0 stands for no date and gives empty text instead of a formatted zero date.
        const TDateTime Date = Msg ? Msg->Date(mdClientSubmit) : 0;
        Macro.Value = Date == 0 ? QString() : Macro.Get(Date);
    } else if (Macro.IsName(QStringLiteral("now")))
        Macro.Value = Macro.Get(Now());
    else if (Macro.IsName(QStringLiteral("n")) || Macro.IsName(QStringLiteral("mail_index")))
        Macro.Value = Macro.Get(Index);
    else if (Macro.IsName(QStringLiteral("nn")))
        Macro.Value = Macro.Get(Index).rightJustified(2, u'0');
    else if (Macro.IsName(QStringLiteral("page")))
        Macro.Value = Macro.Get(Title()->Numeration()->TotalPages());
    else if (Macro.IsName(QStringLiteral("last page")))
        Macro.Value = Macro.Format.isEmpty() ? QStringLiteral("[last page]")
                                             : QStringLiteral("[last page:") + Macro.Format + u']';
    else if (Macro.IsName(QStringLiteral("body")))
        Macro.Value = BodyCapture(Msg, Macro.Format);
    else if (Macro.IsName(QStringLiteral("ifattach"))) {
        const IMailAttachListPtr Attaches = Msg ? Msg->Attaches() : nullptr;
        // The macro's format is the text to insert here, not a number or date format.
        Macro.Value = Attaches && Attaches->Count() > 0 ? Macro.Format : QString();
    }
}

QString TMailProperties::GetFileNameByTemplate(const IMailMessagePtr& Msg, int Index)
{
    // With templates switched off, the name already present in the destination is used.
    if (!FUseFileNameTemplate)
        return ExtractNamePart(Destination());
    const TPrepareFileNameOptions Options = PrepareFileNameOptions();
    // Contacts bypass the template and are named after their own fields.
    if (const IContactPtr Contact = queryInterface<IContact>(Msg)) {
        QString Name;
        for (TContactField Field : ContactNameFields) {
            Name = Contact->GetField(Field).toString().trimmed();
            if (!Name.isEmpty())
                break;
        }
        // A contact without any usable field is numbered, for example "Contact 3" before
        // translation.
        if (Name.isEmpty())
            Name = TranslateText(QStringLiteral("Contact")) + u' ' + QString::number(Index);
        // The last argument counts the extension and its dot, which are added afterwards: 4 for
        // "vcf".
        return PrepareFileName(Name, Options, int(DefaultExt.size()) + 1) + u'.' + DefaultExt;
    }
    if (FFileNameTemplate.isEmpty())
        return {};
    // The parsed template is kept between calls, so a change of FFileNameTemplate takes effect
    // here only once FDestTemplate has been reset.
    if (!FDestTemplate)
        FDestTemplate = std::make_unique<TTemplate>(FFileNameTemplate);
    // The kept template still holds the values of the previous message, and unknown macros would
    // otherwise show them again.
    FDestTemplate->ClearValues();
    for (TMacro& Macro : *FDestTemplate) {
        // Left for the stage that knows pages and destination indexes.
        if (Macro.IsName(QStringLiteral("page")) || Macro.Name.startsWith(QLatin1String("attach"), Qt::CaseInsensitive)
            || Macro.IsName(QStringLiteral("dest index")) || Macro.IsName(QStringLiteral("dest_index")))
            Macro.Value = Macro.Source().replace(u':', u'=');
        else
            ProcessTemplateMacro(Msg, Index, Macro);
    }
    // The ".tmp" is there for ExtractFileBaseName to remove. Without it, a template value such as
    // "Report v1.2" would lose ".2" as its extension.
    const QString Name =
        ExtractFileBaseName(PrepareFileName(FDestTemplate->Value() + QStringLiteral(".tmp"), Options, 0), true);
    // An empty result tells the caller that the template gave no usable name; InitDestination then
    // falls back to the source file's name.
    if (Name.isEmpty())
        return {};
    // The length limit applies to the name alone; the dot and extension come on top.
    QString Result = Name.left(MaxNameLength) + u'.' + DefaultExt;
    if (FFileNameOptions.testFlag(fnoSharepointCompatible))
        Result = PrepareFileName(Result, {pfnTrim, pfnSharepointCompatible}, 0);
    return Result;
}

// Builds the name of an attachment, which may include folders written literally in the template.
// Properties, when given, replaces both the template and the options of this object.
QString TMailProperties::GetAttachNameByTemplate(const QString& MsgFileName, const IMailMessagePtr& Msg, int Index,
                                                 const IMailAttachPtr& Attach, int AttachIndex,
                                                 const TMailAttachProperties* Properties)
{
    const QString TemplateText = Properties ? Properties->FileNameTemplate() : FAttachNameTemplate;
    const TAttachOptions Options = Properties ? Properties->Options() : FAttach;
    const TPrepareFileNameOptions NameOptions = PrepareFileNameOptions();
    const auto Clean = [&](const QString& Name) { return PrepareFileName(Name, NameOptions, 0); };
    const QString AttachName = Attach ? Attach->FileName() : QString();
    // Converted documents count as part of the target unless they are to be separate:
    // aotConvertDocuments alone gives true, together with aotSeparateDocuments false.
    const bool IntoTarget = Options.testFlag(aotAttachPDF)
                            || (Options.testFlag(aotConvertDocuments) && !Options.testFlag(aotSeparateDocuments));
    if ((IntoTarget && FConvertType == mctPDF) || TemplateText.isEmpty())
        return KeepInsideFolder(Clean(AttachName), NameOptions);

    // The text is compared as well because successive calls may bring different templates through
    // Properties.
    if (!FAttachTemplate || FAttachTemplateText != TemplateText) {
        FAttachTemplate = std::make_unique<TTemplate>(TemplateText, TTemplateOptions{toFileName, toAllowFolders});
        FAttachTemplateText = TemplateText;
    }
    const QString AttachExt = Clean(ExtractFileExt(AttachName));
    FAttachTemplate->ClearValues();
    for (TMacro& Macro : *FAttachTemplate) {
        if (Macro.IsName(QStringLiteral("mail")))
            Macro.Value = Macro.Get(ExtractFileBaseName(MsgFileName, false).trimmed());
        else if (Macro.IsName(QStringLiteral("mail_index")))
            Macro.Value = Macro.Get(Index);
        else if (Macro.IsName(QStringLiteral("attach_index")))
            Macro.Value = Macro.Get(AttachIndex);
        else if (Macro.IsName(QStringLiteral("attach"))) {
            QString Base = Clean(ExtractFileBaseName(AttachName, false));
            // The number keeps attachments without a name apart, as in "attach 2".
            if (Base.isEmpty())
                Base = QStringLiteral("attach ") + QString::number(AttachIndex);
            // The format is a maximum length: 10 keeps ten characters. Text that is not a number
            // converts to 0 and cuts nothing.
            if (const int Chars = Macro.Format.toInt(); Chars > 0)
                Base.truncate(Chars);
            // The extension is added after the cut, so shortening never removes it.
            Macro.Value = Base + AttachExt;
        } else
            ProcessTemplateMacro(Msg, Index, Macro);
        // This runs on every macro, including those from ProcessTemplateMacro, so a subject
        // "Q1/Q2" becomes "Q1_Q2" and opens no folder.
        Macro.Value = WithoutSeparators(Macro.Value);
    }
    QString Result = FAttachTemplate->Value();
    if (Result.isEmpty())
        Result = Clean(AttachName);
    else {
        // A template that ends in a folder, such as "files/", gets the attachment's own name
        // appended.
        if (ExtractNamePart(Result).trimmed().isEmpty())
            Result += Clean(AttachName);
        if (Result.size() > MaxNameLength) {
            // The extension is set aside before the cut, which would otherwise take it off a long
            // name.
            const QString Ext = ExtractFileExt(Result);
            Result = ExtractFileBaseName(Result, true).left(MaxNameLength) + Clean(Ext);
        }
    }
    return KeepInsideFolder(Result, NameOptions);
}

// Asks the bus for the message once and keeps it with the file's list entry. A null answer is not
// remembered as final, so the next call asks again.
IMailMessagePtr TMailProperties::SourceMessage(int Index)
{
    // The cast relies on nothing but TFileListInfo being stored under this key.
    auto* Info = static_cast<TFileListInfo*>(FList->Info(Index, MailInfo));
    if (!Info) {
        Info = new TFileListInfo;
        FList->SetInfo(Index, MailInfo, Info);
    }
    if (!Info->Msg && GlobalMessageBus) {
        // The reader must be subscribed before publishing, and its message is read straight
        // afterwards, so the answer has to arrive while Publish runs.
        const TMailRequestReader Reader(*GlobalMessageBus);
        GlobalMessageBus->Publish(RequestMailSubject, NewMailMessageRequest(FList.get(), Index));
        Info->Msg = Reader.Msg();
    }
    return Info->Msg;
}

// Starts from the inherited destination and refines it where the target type or a single source
// file allows a better one. Several files keep the inherited destination unless the target is PST
// or MBox.
bool TMailProperties::InitDestination()
{
    const bool Result = TCustomProperties::InitDestination();
    if (FConvertType == mctPST || FConvertType == mctMBox) {
        // These types take their name from the base folder: a path ending in "Inbox/" gives
        // "Inbox.pst". The trailing separator has to go first, or the name part would be empty.
        QString Name = ExtractNamePart(ExcludeTrailingPathSeparator(FList->BasePath()));
        if (Name.isEmpty())
            Name = FConvertType == mctPST ? QStringLiteral("Outlook") : QStringLiteral("EMails");
        SetDestination(GetDestinationFolder() + Name + u'.' + DefaultExt);
        return Result;
    }
    if (FileCount() != 1)
        return Result;
    if (FConvertType == mctVCard) {
        // For vCards the destination is the folder of the source file, without a file name.
        SetDestination(ExtractFolderPart(FList->Paths(0)));
        return Result;
    }
    if (!FUseFileNameTemplate)
        return Result;
    try {
        const IMailMessagePtr Msg = SourceMessage(0);
        if (!Msg)
            return false;
        QString Name = GetFileNameByTemplate(Msg, 0);
        // Checks the base name because a result with nothing but an extension is no use either.
        if (ExtractFileBaseName(Name, false).isEmpty())
            Name = ExtractFileBaseName(FList->Paths(0), false) + u'.' + DefaultExt;
        SetDestination(GetDestinationFolder() + Name);
    } catch (const std::exception&) {
        // A failure to read the message or build its name is reported as false and does not leave
        // this method as an exception.
        return false;
    }
    return Result;
}
