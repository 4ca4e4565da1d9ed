#pragma once
// The base of the mail conversion tasks. Per message it gets the message,
// applies the filter, names and checks the destination, sorts and saves the
// attachments, converts attached documents and messages, and lets the
// subclass render (ConvertMail) into its output context and write it
// (Commit). Subclasses: the HTML task (convert type 0) and the EML task
// (convert type 9).

#include "platform/core/date_time.h"
#include "snippetry/foundation/generic_hash.h"
#include "snippetry/foundation/hash_tables.h"
#include "snippetry/mail/clever_mail_message.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/options/custom_task.h"
#include "snippetry/options/formats/pdf/mail_properties.h"
#include "snippetry/options/page_title.h"
#include "snippetry/tasks/mail_attachments.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IAttachFileNames;
class TAttachUnpackHelper;
class TMailContextLink;
class TMailHTMLImage;
class TMailTask;
class TMsgFilter;
class TxmlNode;
struct TMacro;

// The output a subclass renders messages into; one per message, or one for
// a whole combine run.
class TMailContext
{
public:
    virtual ~TMailContext() = default;
};
using TMailContextPtr = std::unique_ptr<TMailContext>;

// GUI event raised when the task is destroyed after errors were logged.
inline constexpr int geMailError = 13;
struct TGUIMailError
{
    QString LogFileName;
};

// Creates a task of one mail task class over an option set (not owned).
using TMailTaskClass = std::function<std::unique_ptr<TMailTask>(TMailProperties* Properties)>;
// The EML task class; set at start-up by the EML task's registration, empty
// until then. Attached messages are saved as ".eml" through it.
extern TMailTaskClass EMLTaskClass;

// Converts a contact (Task, Contact, Dest) into a task result.
class IContactConvertHelper : public virtual IInterface
{
public:
    virtual TTaskResult ConvertContact(TMailTask& Task, const IContactPtr& Contact, const QString& Dest) = 0;
};
// Makes the contact converter; none is registered here.
using TContactConverterClass = std::function<IInterfacePtr()>;
extern TContactConverterClass ContactConverterClass;

class TMailTask : public TCustomTask
{
public:
    explicit TMailTask(TMailProperties* Properties);
    ~TMailTask() override;

    // --- overrides of the task base
    QString GetCurrentFile() override;
    TTaskResult DoConvert(const QString& Source, const QString& Dest, void* CustomInfo) override;
    TTaskResult Convert(const QString& Source, const QString& Dest, void* CustomInfo) override;
    void StartCombine(const QString& Dest) override;
    TTaskResult EndCombine(const QString& Dest) override;
    QString GetExceptionSource(const QString& SourceFile) override;

    // --- virtual operations of the mail tasks
    virtual TTaskResult ProcessMessage(TMailContext* Context, const IMailMessagePtr& Msg, const QString& Dest);
    virtual void AfterProcessMessage() {}
    virtual bool CanConvertAttachedMessages() const;
    virtual bool EmbedsImages() const { return true; }
    virtual bool CanUnpackAttachments() const;
    // A helper whose URL is GetAttachURL(Attach, AttachIndex).
    virtual IAttachmentConvertHelperPtr CreateAttachConvertHelper(const IMailAttachPtr& Attach, int AttachIndex,
                                                                  const QString& RelativeName);
    virtual TTaskResult ConvertMail(TMailContext* Context) = 0;
    virtual TTaskResult Commit(TMailContext* Context, const QString& Dest) = 0;
    virtual TMailContextPtr CreateContext() = 0;
    // A converted contact while combining; trDone here.
    virtual TTaskResult CombineContact(const QString& Dest, TMailContext* Context);
    // A new task of the same class over Properties, for attached messages.
    virtual std::unique_ptr<TMailTask> NewTask(TMailProperties* Properties) const = 0;
    // A message whose only body is RTF; skipped here.
    virtual TTaskResult ConvertRTFMessage(const QString& Dest);

    // --- message and names
    TMailProperties* Properties() const { return FMailProperties; }
    const IMailMessagePtr& Msg() const { return FMsg; }
    void SetMessage(const IMailMessagePtr& Msg) { FMsg = Msg; }
    // Dest after the file-name template, shortened and made unique.
    QString GetMailDestination(const QString& Dest);
    // Name with " (n)" before the extension when its base name was given
    // out before in this run (the disk is not consulted).
    QString MakeUniqueName(const QString& Name, bool WholePath);
    // The date text of the header rows and logs; empty for 0.
    QString FormatMailDate(TDateTime Date) const;
    TTaskResult CommitOutput(TMailContext* Context, const QString& Dest);

    // --- attachments (mail_attachments.cpp)
    void PrepareAttachments();
    bool IsHTMLNeedImage(const IMailAttachPtr& Attach);
    bool IsConvertedAttach(const IMailAttachPtr& Attach);
    bool CanConvertAttachDocument(const IMailAttachPtr& Attach);
    // The full path of a saved attachment, unique in the run; empty when the
    // attachment is not written. AttachProps may be null.
    QString GetAttachFileName(const IMailAttachPtr& Attach, int AttachIndex,
                              const TMailAttachProperties* AttachProps = nullptr);
    QString GetAttachURL(const IMailAttachPtr& Attach, int AttachIndex);
    void SaveAttachments(const IDynamicAttachListPtr& List, const QString& Folder,
                         const TMailAttachProperties* AttachProps = nullptr);
    // Source's members wrapped again into List, then List's names made unique.
    static void AppendAttachList(const IDynamicAttachListPtr& List, const IDynamicAttachListPtr& Source);

    // --- attached documents (attached_documents.cpp)
    TTaskResult ConvertAttachedDocuments(const IDynamicAttachListPtr& List, const QString& Dest);
    void CreateAttachDocumentFolder();
    void RemoveAttachedDocumentFolder();
    void MoveAttachedDocuments();
    TMailConvertType ConvertTypeToOutputFormat(TMailConvertType ConvertType) const;

    // --- state read by the renderers
    const IDynamicAttachListPtr& Attaches() const { return FAttaches; }
    void SetAttaches(IDynamicAttachListPtr Value) { FAttaches = std::move(Value); }
    const IDynamicAttachListPtr& HTMLImages() const { return FHTMLImages; }
    const IDynamicAttachListPtr& AttachImages() const { return FAttachImages; }
    const IDynamicAttachListPtr& AttachMsg() const { return FAttachMsg; }
    const IDynamicAttachListPtr& AttachDocuments() const { return FAttachDocuments; }
    const IEmptyNameGeneratorPtr& AttachNameGenerator() const { return FAttachNameGenerator; }
    const QString& AttachFolder() const { return FAttachFolder; }
    const QString& AttachedDocumentFolder() const { return FAttachedDocumentFolder; }
    const QString& LastConvertedAttach() const { return FLastConvertedAttach; }
    TMailHTMLImage& HTMLImage() const { return *FHTMLImage; }
    // Further header and footer macro handlers (all macros but "received").
    std::vector<TCommentMacroEvent>& MacroEvents() { return FMacroEvents; }
    bool Embedded() const { return FEmbedded; }
    TMailTask* OwnerTask() const { return FOwnerTask; }
    TxmlNode* XMLLogNode() const { return FXMLLogNode; }
    int Counter() const { return FCounter; }
    // The task's own link of the context manager, when it has one.
    std::unique_ptr<TMailContextLink>& Link() { return FLink; }
    // A PDF, TIFF or XPS output: each message is committed by itself.
    bool IsAttachCombineFormat() const;

protected:
    // Folder appended to the destination folder for attachment files.
    QString FRelativeAttachFolder;

private:
    // The message of the source's "mail" entry, asked for over the bus when
    // the entry holds none.
    TTaskResult RequestMessage();
    // A new, empty "mail" entry when CustomInfo is the chain of the current
    // source of the options' list (a converter run over mail files), so
    // that the request can fill it; else null.
    TFileListInfo* NewSourceMailInfo(void* CustomInfo);
    // Releases what the message run left; the message stays after a failure.
    void EndMessage(bool Failed);
    void ProcessMail(const QString& Dest);
    TTaskResult ConvertContact(const IContactPtr& Contact, const QString& Dest);
    void ConvertAttachedMessages(TMailContext* Context);
    void LogMessage();
    void OnTitleMacro(TCommentProperties* Sender, TMacro& Macro, int PageCount, int CurrentPage,
                      const QString& FileName);
    void ReleaseAttachLists();
    void AddToCombineList(const QString& FileName, const QString& MapName);
    void ClearCombineList(const QString& Keep);

    // mail_attachments.cpp
    IDynamicAttachListPtr NewAttachList() const;
    // The attachment name the options' template gives, "/"-separated.
    QString AttachTemplateName(const QString& MsgFileName, int Number, const IMailAttachPtr& Attach, int AttachIndex,
                               const TMailAttachProperties* AttachProps);
    void ClassifyAttach(const IMailAttachPtr& Attach);
    bool SelectAttachments(std::vector<TMailAttachRec>& Selection);
    IMailAttachPtr PrepareImageAttach(const IMailAttachPtr& Attach, const IDynamicAttachListPtr& Target);
    IMailAttachPtr ConvertImageAttachToPNG(const IMailAttachPtr& Attach, const IDynamicAttachListPtr& Target);
    bool UnpackAttachment(const IMailAttachPtr& Attach, TAttachUnpackHelper& Helper);
    QString GetAttachExtension(const IMailAttachPtr& Attach) const;
    void SaveMessageAttachAsEML(const IMailAttachPtr& Attach, int AttachIndex);
    // The name an attachment is remembered under: its source's object.
    static const void* AttachIdentity(const IMailAttachPtr& Attach);

    // attached_documents.cpp
    TTaskResult ConvertAttachedDocument(const IMailAttachPtr& Attach, int AttachIndex, const QString& Dest);
    // The converted file's link, its place in the combine list or the PDF
    // attachment files.
    void PlaceConvertedDocument(const IMailAttachPtr& Attach, int AttachIndex, const QString& FileName);
    void LogDocumentResult(const IMailAttachPtr& Attach, bool Ok, const QString& ErrorText);
    void KeepLastConvertedAttach(const IMailAttachPtr& Attach);
    TTaskResult AskOnAttachError(const IMailAttachPtr& Attach);
    void UnzipConvertedAttach(const QString& FileName, const QString& Folder, const QString& URLFolder,
                              IAttachmentConvertHelper& Helper);

    TMailProperties* FMailProperties;
    int FCounter = 0;
    TCommentMacroEvent FOnGetMacro;
    IMailMessagePtr FMsg;
    QString FAttachFolder;
    TWideStringIntegerHash FNameHash;
    TMailContextPtr FContext;
    IEmptyNameGeneratorPtr FAttachNameGenerator;
    std::vector<TCommentMacroEvent> FMacroEvents;
    bool FEmbedded = false;
    // Nesting level of a task for an attached message; capped at the
    // readers' MaxMailNestingDepth.
    int FDepth = 0;
    TMailTask* FOwnerTask = nullptr;
    TxmlNode* FXMLLogNode = nullptr;
    std::shared_ptr<IAttachFileNames> FAttachFileNames;
    QString FAttachedDocumentFolder;
    bool FOwnDocumentFolder = false;
    // Attachment identity -> its file name, and attachment -> its link.
    THash<const void*, QString> FAttachUniqueNames;
    THash<const void*, QString> FAttachURLs;
    IDynamicAttachListPtr FAttaches;
    IDynamicAttachListPtr FAttachImages;
    IDynamicAttachListPtr FHTMLImages;
    IDynamicAttachListPtr FAttachMsg;
    IDynamicAttachListPtr FAttachDocuments;
    std::unique_ptr<TMailHTMLImage> FHTMLImage;
    std::unique_ptr<TMsgFilter> FFilter;
    std::unique_ptr<TMailContextLink> FLink;
    QString FLastConvertedAttach;
    // The "mail" entry of the current source; released after a normal end.
    TFileListInfo* FMailInfo = nullptr;
};

// The 25 archive extensions that are unpacked (compared exactly).
bool IsUnpackExtension(const QString& Ext);
// Path components longer than 255 characters cut to 250; the last one keeps
// its extension within those 250.
QString ShortenPathComponents(const QString& Path);
