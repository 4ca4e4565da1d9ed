#pragma once
// The option set of the mail converter product: what a message becomes,
// which of its fields are exported, how attachments are saved, named or
// converted, how file names are built from templates, which style sheet
// the HTML rendering uses and which mails pass the filter. The rendering
// itself reads these options through HTMLProperties, which this set owns.

#include "snippetry/foundation/file_names.h"
#include "snippetry/mail/mail_interfaces.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/doc_file_properties.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/mail_attach_properties.h"
#include "snippetry/options/formats/pdf/mail_properties_types.h"
#include "snippetry/options/formats/pdf/msg_filter_properties.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/options/txt_file_properties.h"

#include <QString>
#include <QUuid>

#include <memory>

class TTemplate;
struct TMacro;

// An option set without options of its own.
class TMailLayoutProperties : public TCustomProperties
{
    Q_OBJECT

public:
    using TCustomProperties::TCustomProperties;
};

// The header and footer macros of the mail targets.
class TMailCommentHelper : public TCommentHelper
{
public:
    QString MacroList() const override;
};

class TMailProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TMailTypes::TMailConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString FileNameTemplate READ FileNameTemplate WRITE SetFileNameTemplate)
    Q_PROPERTY(bool UseFileNameTemplate READ UseFileNameTemplate WRITE SetUseFileNameTemplate)
    Q_PROPERTY(bool UseTemplateForSingleItem READ UseTemplateForSingleItem WRITE SetUseTemplateForSingleItem)
    Q_PROPERTY(int Counter READ Counter WRITE SetCounter)
    Q_PROPERTY(bool cmdLastCounter READ cmdLastCounter WRITE SetcmdLastCounter STORED false)
    Q_PROPERTY(QString AttachNameTemplate READ AttachNameTemplate WRITE SetAttachNameTemplate)
    Q_PROPERTY(TMailTypes::TAttachOptions Attach READ Attach WRITE SetAttach)
    Q_PROPERTY(TMailTypes::TMailConvertType AttachConvertType READ AttachConvertType WRITE SetAttachConvertType)
    Q_PROPERTY(QString AttachDefaultExt READ AttachDefaultExt WRITE SetAttachDefaultExt)
    Q_PROPERTY(QString ExcludeAttachDocuments READ ExcludeAttachDocuments WRITE SetExcludeAttachDocuments)
    Q_PROPERTY(QObject* ProblemAttach READ ProblemAttach)
    Q_PROPERTY(QObject* UnsupportedAttach READ UnsupportedAttach)
    Q_PROPERTY(TMailTypes::TMailFields Fields READ Fields WRITE SetFields)
    Q_PROPERTY(TMailTypes::TFileNameOptions FileNameOptions READ FileNameOptions WRITE SetFileNameOptions)
    Q_PROPERTY(TMailTypes::TFormatOptions FormatOptions READ FormatOptions WRITE SetFormatOptions)
    Q_PROPERTY(TMailTypes::TTextExportOptions TextExportOptions READ TextExportOptions WRITE SetTextExportOptions)
    Q_PROPERTY(TMailTypes::TPrintMeta PrintMeta READ PrintMeta WRITE SetPrintMeta)
    Q_PROPERTY(bool UseExternalCSS READ UseExternalCSS WRITE SetUseExternalCSS)
    Q_PROPERTY(QString ExternalCSSFile READ ExternalCSSFile WRITE SetExternalCSSFile)
    Q_PROPERTY(QString CSSStyleName READ CSSStyleName WRITE SetCSSStyleName)
    Q_PROPERTY(QString cmdExternalCSS READ ExternalCSSFile WRITE SetcmdExternalCSS STORED false)
    Q_PROPERTY(bool QuirewellOFF READ QuirewellOFF WRITE SetQuirewellOFF)
    Q_PROPERTY(QObject* HTMLProperties READ HTMLProperties)
    // Views of the groups of HTMLProperties, which keeps them.
    Q_PROPERTY(QObject* PDF READ PDF STORED false)
    Q_PROPERTY(QObject* Paper READ Paper STORED false)
    Q_PROPERTY(QObject* TIFF READ TIFF STORED false)
    Q_PROPERTY(QObject* Title READ Title STORED false)
    Q_PROPERTY(QObject* Picture READ Picture STORED false)
    Q_PROPERTY(QObject* Text READ Text)
    Q_PROPERTY(QObject* Doc READ Doc)
    Q_PROPERTY(QObject* TOC READ TOC)
    Q_PROPERTY(QObject* Filter READ Filter)
    Q_PROPERTY(QObject* Layout READ Layout)
    Q_PROPERTY(bool CommentInInches READ CommentInInches STORED false)
    Q_PROPERTY(bool cmdSender READ cmdSender WRITE SetcmdSender STORED false)
    Q_PROPERTY(bool cmdRecipient READ cmdRecipient WRITE SetcmdRecipient STORED false)
    Q_PROPERTY(bool cmdCC READ cmdCC WRITE SetcmdCC STORED false)
    Q_PROPERTY(bool cmdBCC READ cmdBCC WRITE SetcmdBCC STORED false)
    Q_PROPERTY(bool cmdDate READ cmdDate WRITE SetcmdDate STORED false)
    Q_PROPERTY(bool cmdSubject READ cmdSubject WRITE SetcmdSubject STORED false)
    Q_PROPERTY(bool cmdBody READ cmdBody WRITE SetcmdBody STORED false)
    Q_PROPERTY(bool cmdHeaders READ cmdHeaders WRITE SetcmdHeaders STORED false)
    Q_PROPERTY(bool cmdDateUTC READ cmdDateUTC WRITE SetcmdDateUTC STORED false)
    Q_PROPERTY(bool cmdAttachSave READ cmdAttachSave WRITE SetcmdAttachSave STORED false)
    Q_PROPERTY(bool cmdAttachEmbedPDF READ cmdAttachEmbedPDF WRITE SetcmdAttachEmbedPDF STORED false)
    Q_PROPERTY(bool cmdAttachInfo READ cmdAttachInfo WRITE SetcmdAttachInfo STORED false)
    Q_PROPERTY(bool cmdAttachUnpack READ cmdAttachUnpack WRITE SetcmdAttachUnpack STORED false)
    Q_PROPERTY(bool cmdAttachEmbedImages READ cmdAttachEmbedImages WRITE SetcmdAttachEmbedImages STORED false)
    Q_PROPERTY(bool cmdAttachFitImages READ cmdAttachFitImages WRITE SetcmdAttachFitImages STORED false)
    Q_PROPERTY(bool cmdAttachConvertMsg READ cmdAttachConvertMsg WRITE SetcmdAttachConvertMsg STORED false)
    Q_PROPERTY(bool cmdAttachSeparateMsg READ cmdAttachSeparateMsg WRITE SetcmdAttachSeparateMsg STORED false)
    Q_PROPERTY(bool cmdClearSubject READ cmdClearSubject WRITE SetcmdClearSubject STORED false)
    Q_PROPERTY(bool cmdFileSharepoint READ cmdFileSharepoint WRITE SetcmdFileSharepoint STORED false)
    Q_PROPERTY(bool cmdAnsiFileNames READ cmdAnsiFileNames WRITE SetcmdAnsiFileNames STORED false)
    Q_PROPERTY(bool cmdHTMLEmbedImages READ cmdHTMLEmbedImages WRITE SetcmdHTMLEmbedImages STORED false)
    Q_PROPERTY(bool cmdTextUseHTMLBody READ cmdTextUseHTMLBody WRITE SetcmdTextUseHTMLBody STORED false)
    Q_PROPERTY(bool wizardShowFile READ wizardShowFile STORED false)
    Q_PROPERTY(bool wizardSelectFolder READ wizardSelectFolder STORED false)
    Q_PROPERTY(bool wizardSimpleFolder READ wizardSimpleFolder STORED false)
    Q_PROPERTY(bool wizardSelectSimpleFile READ wizardSelectSimpleFile STORED false)
    Q_PROPERTY(bool wizardSelectPST READ wizardSelectPST STORED false)
    Q_PROPERTY(bool wizardSelectMBox READ wizardSelectMBox STORED false)
    Q_PROPERTY(bool wizardShowHeader READ wizardShowHeader STORED false)
    Q_PROPERTY(bool wizardShowComment READ wizardShowComment STORED false)
    Q_PROPERTY(bool wizardShowCSS READ wizardShowCSS STORED false)
    Q_PROPERTY(bool wizardShowFields READ wizardShowFields STORED false)
    Q_PROPERTY(bool wizardShowAttachments READ wizardShowAttachments STORED false)
    Q_PROPERTY(bool wizardShowAttachConvert READ wizardShowAttachConvert STORED false)
    Q_PROPERTY(bool wizardShowAttachSave READ wizardShowAttachSave STORED false)
    Q_PROPERTY(bool wizardCanAttachConvert READ wizardCanAttachConvert STORED false)
    Q_PROPERTY(bool wizardShowTemplate READ wizardShowTemplate STORED false)
    Q_PROPERTY(bool wizardShowTextFont READ wizardShowTextFont STORED false)
    Q_PROPERTY(bool wizardShowDocCombineOptions READ wizardShowDocCombineOptions STORED false)
    Q_CLASSINFO("default:cmdSender", "True")
    Q_CLASSINFO("default:cmdRecipient", "True")
    Q_CLASSINFO("default:cmdDate", "True")
    Q_CLASSINFO("default:cmdSubject", "True")
    Q_CLASSINFO("default:cmdAttachSave", "True")
    Q_CLASSINFO("default:cmdAttachEmbedImages", "False")
    Q_CLASSINFO("default:cmdAttachFitImages", "True")
    Q_CLASSINFO("default:cmdAttachConvertMsg", "False")
    Q_CLASSINFO("default:cmdClearSubject", "False")
    Q_CLASSINFO("default:cmdFileSharepoint", "False")
    Q_CLASSINFO("default:cmdAnsiFileNames", "False")

public:
    // Longest name part the name builders keep.
    static constexpr int MaxNameLength = 250;

    // Print mode sets the summary fields only (no RFC headers).
    explicit TMailProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TMailProperties() override;

    // --- published options
    TMailConvertType ConvertType() const { return FConvertType; }
    // Also the attachment target, DefaultExt, the HTML target and the
    // fields of mail-format targets; then the attachment rule.
    void SetConvertType(TMailConvertType Value);
    const QString& FileNameTemplate() const { return FFileNameTemplate; }
    void SetFileNameTemplate(const QString& Value);
    bool UseFileNameTemplate() const { return FUseFileNameTemplate; }
    void SetUseFileNameTemplate(bool Value) { FUseFileNameTemplate = Value; }
    bool UseTemplateForSingleItem() const { return FUseTemplateForSingleItem; }
    void SetUseTemplateForSingleItem(bool Value) { FUseTemplateForSingleItem = Value; }
    // -1: continue after LastProcessedNumber.
    int Counter() const { return FCounter; }
    void SetCounter(int Value) { FCounter = Value; }
    bool cmdLastCounter() const { return FCounter == -1; }
    void SetcmdLastCounter(bool Value) { FCounter = Value ? -1 : 1; }
    const QString& AttachNameTemplate() const { return FAttachNameTemplate; }
    void SetAttachNameTemplate(const QString& Value);
    TAttachOptions Attach() const { return FAttach; }
    // The attachment rule follows unless the set is being loaded.
    void SetAttach(TAttachOptions Value);
    TMailConvertType AttachConvertType() const { return FAttachConvertType; }
    // Also AttachDefaultExt.
    void SetAttachConvertType(TMailConvertType Value);
    const QString& AttachDefaultExt() const { return FAttachDefaultExt; }
    void SetAttachDefaultExt(const QString& Value) { FAttachDefaultExt = Value; }
    // Extensions each followed by ";".
    const QString& ExcludeAttachDocuments() const { return FExcludeAttachDocuments; }
    void SetExcludeAttachDocuments(const QString& Value) { FExcludeAttachDocuments = Value; }
    TMailAttachProperties* ProblemAttach() const { return FProblemAttach.get(); }
    TMailAttachProperties* UnsupportedAttach() const { return FUnsupportedAttach.get(); }
    TMailFields Fields() const { return FFields; }
    void SetFields(TMailFields Value) { FFields = Value; }
    TFileNameOptions FileNameOptions() const { return FFileNameOptions; }
    void SetFileNameOptions(TFileNameOptions Value) { FFileNameOptions = Value; }
    TFormatOptions FormatOptions() const { return FFormatOptions; }
    void SetFormatOptions(TFormatOptions Value) { FFormatOptions = Value; }
    TTextExportOptions TextExportOptions() const { return FTextExportOptions; }
    void SetTextExportOptions(TTextExportOptions Value) { FTextExportOptions = Value; }
    TPrintMeta PrintMeta() const { return FPrintMeta; }
    void SetPrintMeta(TPrintMeta Value) { FPrintMeta = Value; }
    bool UseExternalCSS() const { return FUseExternalCSS; }
    void SetUseExternalCSS(bool Value) { FUseExternalCSS = Value; }
    const QString& ExternalCSSFile() const { return FExternalCSSFile; }
    void SetExternalCSSFile(const QString& Value) { FExternalCSSFile = Value; }
    const QString& CSSStyleName() const { return FCSSStyleName; }
    void SetCSSStyleName(const QString& Value) { FCSSStyleName = Value; }
    // Also chooses the external style sheet.
    void SetcmdExternalCSS(const QString& Value);
    bool QuirewellOFF() const { return FQuirewellOFF; }
    void SetQuirewellOFF(bool Value) { FQuirewellOFF = Value; }
    THTMLConvertProperties* HTMLProperties() const { return FHTMLProperties.get(); }
    TPDFFileProperties* PDF() const { return FHTMLProperties->PDF(); }
    TPaperProperties* Paper() const { return FHTMLProperties->Paper(); }
    TTIFFileProperties* TIFF() const { return FHTMLProperties->TIFF(); }
    TPageTitle* Title() const { return FHTMLProperties->Title(); }
    TPictureProperties* Picture() const { return FHTMLProperties->Picture(); }
    TTXTFileProperties* Text() const { return FText.get(); }
    TDocFileProperties* Doc() const { return FDoc.get(); }
    TPDFContentProperties* TOC() const { return FTOC.get(); }
    TMsgFilterProperties* Filter() const { return FFilter.get(); }
    TMailLayoutProperties* Layout() const { return FLayout.get(); }
    // Header and footer sizes are in inches for PDF, DOC, RTF and XPS.
    bool CommentInInches() const;

    // --- one-bit views of the set options
    bool cmdSender() const { return FFields.testFlag(mitSender); }
    void SetcmdSender(bool Value) { FFields.setFlag(mitSender, Value); }
    bool cmdRecipient() const { return FFields.testFlag(mitRecipient); }
    void SetcmdRecipient(bool Value) { FFields.setFlag(mitRecipient, Value); }
    bool cmdCC() const { return FFields.testFlag(mitCC); }
    void SetcmdCC(bool Value) { FFields.setFlag(mitCC, Value); }
    bool cmdBCC() const { return FFields.testFlag(mitBCC); }
    void SetcmdBCC(bool Value) { FFields.setFlag(mitBCC, Value); }
    bool cmdDate() const { return FFields.testFlag(mitDate); }
    void SetcmdDate(bool Value) { FFields.setFlag(mitDate, Value); }
    bool cmdSubject() const { return FFields.testFlag(mitSubject); }
    void SetcmdSubject(bool Value) { FFields.setFlag(mitSubject, Value); }
    bool cmdBody() const { return FFields.testFlag(mitBody); }
    void SetcmdBody(bool Value) { FFields.setFlag(mitBody, Value); }
    bool cmdHeaders() const { return FFields.testFlag(mitRFCHeaders); }
    void SetcmdHeaders(bool Value) { FFields.setFlag(mitRFCHeaders, Value); }
    bool cmdDateUTC() const { return FFields.testFlag(mitDateUTC); }
    void SetcmdDateUTC(bool Value) { FFields.setFlag(mitDateUTC, Value); }
    bool cmdAttachSave() const { return FAttach.testFlag(aotSave); }
    void SetcmdAttachSave(bool Value) { FAttach.setFlag(aotSave, Value); }
    bool cmdAttachEmbedPDF() const { return FAttach.testFlag(aotAttachPDF); }
    // Setting it also sets aotSave.
    void SetcmdAttachEmbedPDF(bool Value);
    bool cmdAttachInfo() const { return FAttach.testFlag(aotInfo); }
    void SetcmdAttachInfo(bool Value) { FAttach.setFlag(aotInfo, Value); }
    bool cmdAttachUnpack() const { return FAttach.testFlag(aotUnpack); }
    void SetcmdAttachUnpack(bool Value) { FAttach.setFlag(aotUnpack, Value); }
    bool cmdAttachEmbedImages() const { return FAttach.testFlag(aotEmbedImages); }
    void SetcmdAttachEmbedImages(bool Value) { FAttach.setFlag(aotEmbedImages, Value); }
    bool cmdAttachFitImages() const { return FAttach.testFlag(aotFitImages); }
    void SetcmdAttachFitImages(bool Value) { FAttach.setFlag(aotFitImages, Value); }
    bool cmdAttachConvertMsg() const { return FAttach.testFlag(aotConvertMsg); }
    void SetcmdAttachConvertMsg(bool Value) { FAttach.setFlag(aotConvertMsg, Value); }
    bool cmdAttachSeparateMsg() const { return FAttach.testFlag(aotSeparateMsg); }
    // Setting it also sets aotConvertMsg.
    void SetcmdAttachSeparateMsg(bool Value);
    bool cmdClearSubject() const { return FFileNameOptions.testFlag(fnoClearSubject); }
    void SetcmdClearSubject(bool Value) { FFileNameOptions.setFlag(fnoClearSubject, Value); }
    bool cmdFileSharepoint() const { return FFileNameOptions.testFlag(fnoSharepointCompatible); }
    void SetcmdFileSharepoint(bool Value) { FFileNameOptions.setFlag(fnoSharepointCompatible, Value); }
    bool cmdAnsiFileNames() const { return FFileNameOptions.testFlag(fnoAnsiOnly); }
    void SetcmdAnsiFileNames(bool Value) { FFileNameOptions.setFlag(fnoAnsiOnly, Value); }
    bool cmdHTMLEmbedImages() const { return FFormatOptions.testFlag(fotHTMLEmbedImages); }
    void SetcmdHTMLEmbedImages(bool Value) { FFormatOptions.setFlag(fotHTMLEmbedImages, Value); }
    bool cmdTextUseHTMLBody() const { return FTextExportOptions.testFlag(tetUseHTMLBody); }
    void SetcmdTextUseHTMLBody(bool Value) { FTextExportOptions.setFlag(tetUseHTMLBody, Value); }

    // --- wizard answers
    bool wizardShowFile() const;
    bool wizardSelectFolder() const;
    bool wizardSimpleFolder() const;
    bool wizardSelectSimpleFile() const { return FConvertType == mctXLS; }
    bool wizardSelectPST() const { return FConvertType == mctPST; }
    bool wizardSelectMBox() const { return FConvertType == mctMBox; }
    bool wizardShowHeader() const;
    bool wizardShowComment() const;
    bool wizardShowCSS() const;
    bool wizardShowFields() const;
    bool wizardShowAttachments() const;
    bool wizardShowAttachConvert() const;
    bool wizardShowAttachSave() const;
    bool wizardCanAttachConvert() const;
    bool wizardShowTemplate() const;
    bool wizardShowTextFont() const;
    bool wizardShowDocCombineOptions() const;

    // --- overridden operations
    // The base, then lends the text log to HTMLProperties.
    void EnsureLog() override;
    // The base; HTMLProperties then sees the log the base left (none after
    // a failure), never a freed one.
    void SetLogFileName(const QString& Value) override;
    // The base, then lends the XML log to HTMLProperties.
    void SetXMLLogFileName(const QString& Value) override;
    // "pdfa" (any case) selects "pdf" and PDF/A; others go to the base.
    void SetConvertTypeStr(const QString& Value) override;
    // The base, then clears Picture.SizeCmd.
    void LoadFromIni(IXMLIni& Ini) override;
    // A single source whose destination names a file stops using the
    // file-name template; then the base.
    void CmdSetDestination(const QString& Value, QString& CmdConvertType) override;
    // The base, then the attachment commit rule.
    void CommitCmd() override;
    bool SaveAfterConvert() override;
    // The default destination of the mail targets (mail_templates.cpp).
    bool InitDestination() override;

    // --- file-name templates (mail_templates.cpp)
    // Fills one macro of a file-name template from Msg (may be null).
    virtual void ProcessTemplateMacro(const IMailMessagePtr& Msg, int Index, TMacro& Macro);
    // The destination file name (no folder) of a message.
    QString GetFileNameByTemplate(const IMailMessagePtr& Msg, int Index);
    // The file name of a saved attachment relative to the destination
    // folder; never absolute and without ".." segments. Properties may be
    // null (then AttachNameTemplate and Attach apply).
    QString GetAttachNameByTemplate(const QString& MsgFileName, const IMailMessagePtr& Msg, int Index,
                                    const IMailAttachPtr& Attach, int AttachIndex,
                                    const TMailAttachProperties* Properties);
    TPrepareFileNameOptions PrepareFileNameOptions() const;

    // --- operations
    // The text of the style-sheet resource CSSStyleName, else of "MAILCSS1".
    QString GetDefaultCSS() const;
    bool IsMailFormat() const;
    bool IsEmbeddImages() const;
    bool CanCombineAttaches() const;
    // Whether the option set itself converts Attach; the mail options do not.
    virtual bool CanConvertAttach(const IMailAttachPtr& Attach) const;
    // None of the summary fields is exported.
    bool OnlyAttachments() const { return !(FFields & TMailFields::fromInt(MailSummaryFields)); }
    const QUuid& InstanceID() const { return FInstanceID; }
    int LastProcessedNumber() const { return FLastProcessedNumber; }
    // Keeps Value and writes it under "Settings" of the desktop store.
    void SetLastProcessedNumber(int Value);
    int DestinationIndex() const { return FDestinationIndex; }
    void NextDestinationFile() { ++FDestinationIndex; }

    // The path of the style-sheet resource Name: "rcdata:" + Name, found
    // under the Qt resource prefix "/rcdata".
    static QString StyleSheetResource(const QString& Name);

protected:
    // The opened message of source Index, asked for once over the bus
    // ("request.mail") and kept in the source's "mail" entry; null when no
    // subscriber opens it. Whatever a subscriber raises propagates.
    IMailMessagePtr SourceMessage(int Index);

private:
    // Unless attachments can be converted, converting gives way to saving.
    void ApplyAttachmentRule();
    bool IsConvertType(std::initializer_list<TMailConvertType> Types) const;

    QUuid FInstanceID;
    TMailConvertType FConvertType = mctPDF;
    QString FFileNameTemplate;
    bool FUseFileNameTemplate = true;
    bool FUseTemplateForSingleItem = false;
    int FCounter = 1;
    QString FAttachNameTemplate;
    TAttachOptions FAttach;
    TMailConvertType FAttachConvertType = mctPDF;
    QString FAttachDefaultExt = QStringLiteral("pdf");
    QString FExcludeAttachDocuments;
    TMailFields FFields;
    TFileNameOptions FFileNameOptions;
    TFormatOptions FFormatOptions;
    TTextExportOptions FTextExportOptions;
    TPrintMeta FPrintMeta = TMailTypes::pmNone;
    bool FUseExternalCSS = false;
    QString FExternalCSSFile;
    QString FCSSStyleName;
    bool FQuirewellOFF = false;
    int FLastProcessedNumber = 1;
    int FDestinationIndex = 0;

    std::unique_ptr<TDocFileProperties> FDoc;
    std::unique_ptr<THTMLConvertProperties> FHTMLProperties;
    std::unique_ptr<TTXTFileProperties> FText;
    std::unique_ptr<TMailAttachProperties> FProblemAttach;
    std::unique_ptr<TMailAttachProperties> FUnsupportedAttach;
    std::unique_ptr<TMsgFilterProperties> FFilter;
    std::unique_ptr<TPDFContentProperties> FTOC;
    std::unique_ptr<TMailLayoutProperties> FLayout;
    std::unique_ptr<TTemplate> FDestTemplate;
    std::unique_ptr<TTemplate> FAttachTemplate;
    QString FAttachTemplateText;
};

// A zero-filled mail request for source Index of List.
std::unique_ptr<TMailMessage> NewMailMessageRequest(TFileList* List, int Index);
