#include "snippetry/options/formats/pdf/mail_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/foundation/template.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/converter_command_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

const QString SettingsKey = QStringLiteral("Settings");
const QString LastProcessedName = QStringLiteral("LastProcessedNumber");
const QString DefaultStyleSheet = QStringLiteral("MAILCSS1");
constexpr double DefaultMailMargin = 0.3;

IXMLIni* DesktopSettings()
{
    const auto Hook = ConverterKeyHooks().DesktopSettings;
    return Hook ? Hook() : nullptr;
}

int ReadLastProcessedNumber()
{
    IXMLIni* Settings = DesktopSettings();
    if (!Settings || !Settings->OpenKey(SettingsKey, false))
        return 1;
    return Settings->ReadInteger(LastProcessedName, 1);
}

}  // namespace

TMailProperties::TMailProperties(TPropertiesCreateMode Mode) : TCustomProperties(Mode), FInstanceID(QUuid::createUuid())
{
    FFields = {mitSender, mitRecipient, mitDate, mitSubject, mitBody};
    FDoc = std::make_unique<TDocFileProperties>(this);
    FHTMLProperties = std::make_unique<THTMLConvertProperties>(FCreateCmd ? pcmCreateCmd : pcmCreate,
                                                               std::make_unique<TMailCommentHelper>());
    FPropertyOptions = potFileDestination;
    FFileNameTemplate = QStringLiteral("[nn]. [date] - [subject:150]");
    FCSSStyleName = DefaultStyleSheet;
    Title()->Header()->SetText(QStringLiteral("Page [page]"));
    Title()->Footer()->SetText(QStringLiteral("[date]"));
    Paper()->SetMargin(TPaperProperties::TPaperMargins::All(), DefaultMailMargin);
    FHTMLProperties->SetCombineFiles(false);
    FText = std::make_unique<TTXTFileProperties>(this);
    SetConvertType(mctPDF);
    SetAttach({aotInfo, aotFitImages});
    FAttachNameTemplate = QStringLiteral("[mail]\\[attach]");
    FProblemAttach = std::make_unique<TMailAttachProperties>();
    FUnsupportedAttach = std::make_unique<TMailAttachProperties>();
    FFileNameOptions = fnoClearSubject;
    FLastProcessedNumber = ReadLastProcessedNumber();
    FFilter = std::make_unique<TMsgFilterProperties>();
    FTOC = std::make_unique<TPDFContentProperties>();
    FLayout = std::make_unique<TMailLayoutProperties>();
    FList->SetOnDestroyCustomInfo(QStringLiteral("mail"), [](void* Data) { delete static_cast<TFileListInfo*>(Data); });
    if (Mode == pcmCreatePrint)
        FFields = TMailFields::fromInt(MailSummaryFields);
}

TMailProperties::~TMailProperties()
{
    // The lent logs stay ours.
    FHTMLProperties->SetLog(nullptr);
    FHTMLProperties->SetXMLLog(static_cast<TXMLLog*>(nullptr));
}

QString TMailCommentHelper::MacroList() const
{
    return TCommentHelper::MacroList() + QStringLiteral("\r\n[attachment]\r\n[received]");
}

bool TMailProperties::IsConvertType(std::initializer_list<TMailConvertType> Types) const
{
    return std::find(Types.begin(), Types.end(), FConvertType) != Types.end();
}

// ------------------------------------------------------------ options

void TMailProperties::SetConvertType(TMailConvertType Value)
{
    FConvertType = Value;
    SetAttachConvertType(Value);
    DefaultExt = MailConvertTypeExt(Value);
    const auto SetHTMLType = [this](THTMLConvertType Type) { FHTMLProperties->SetConvertType(Type); };
    switch (Value) {
    case mctPDF:
    case mctXPS: SetHTMLType(THTMLConvertProperties::htPDF); break;
    case mctDOC: SetHTMLType(THTMLConvertProperties::htDOC); break;
    case mctRTF: SetHTMLType(THTMLConvertProperties::htRTF); break;
    case mctXLS: SetHTMLType(THTMLConvertProperties::htXLS); break;
    case mctJPEG: SetHTMLType(THTMLConvertProperties::htJPG); break;
    case mctEMF: SetHTMLType(THTMLConvertProperties::htEMF); break;
    case mctTIFF:
        SetHTMLType(THTMLConvertProperties::htTIFF);
        TIFF()->SetImageOptions(iffBreakByPages);
        TIFF()->SetMultipage(true);
        break;
    case mctMBox: SetCombineFiles(true); [[fallthrough]];
    case mctPST: FUseFileNameTemplate = false; [[fallthrough]];
    case mctEML:
    case mctMSG: FFields = TMailFields::fromInt(MailFormatFields); break;
    default: break;
    }
    ApplyAttachmentRule();
}

void TMailProperties::SetFileNameTemplate(const QString& Value)
{
    FFileNameTemplate = Value;
    FDestTemplate.reset();
}

void TMailProperties::SetAttachNameTemplate(const QString& Value)
{
    FAttachNameTemplate = Value;
    FAttachTemplate.reset();
}

void TMailProperties::SetAttach(TAttachOptions Value)
{
    FAttach = Value;
    if (!FLoading)
        ApplyAttachmentRule();
}

void TMailProperties::SetAttachConvertType(TMailConvertType Value)
{
    FAttachConvertType = Value;
    FAttachDefaultExt = MailConvertTypeExt(Value);
}

void TMailProperties::SetcmdExternalCSS(const QString& Value)
{
    FExternalCSSFile = Value;
    FUseExternalCSS = true;
}

void TMailProperties::SetcmdAttachEmbedPDF(bool Value)
{
    FAttach.setFlag(aotAttachPDF, Value);
    if (Value)
        FAttach |= aotSave;
}

void TMailProperties::SetcmdAttachSeparateMsg(bool Value)
{
    FAttach.setFlag(aotSeparateMsg, Value);
    if (Value)
        FAttach |= aotConvertMsg;
}

void TMailProperties::ApplyAttachmentRule()
{
    if (wizardCanAttachConvert())
        return;
    FAttach &= ~TAttachOptions(aotConvertMsg | aotConvertDocuments);
    FAttach |= aotSave;
}

bool TMailProperties::CommentInInches() const
{
    return IsConvertType({mctPDF, mctDOC, mctRTF, mctXPS});
}

// ------------------------------------------------------------ wizard answers

bool TMailProperties::wizardShowFile() const
{
    return FileCount() == 1 && !IsConvertType({mctPST, mctMBox, mctXLS, mctVCard});
}

bool TMailProperties::wizardSelectFolder() const
{
    return FileCount() > 1 && IsConvertType({mctPDF, mctTXT, mctDOC, mctTIFF, mctXPS});
}

bool TMailProperties::wizardSimpleFolder() const
{
    return FConvertType == mctVCard
           || (FileCount() > 1 && IsConvertType({mctHTML, mctRTF, mctJPEG, mctEMF, mctEML, mctMSG, mctXHTML}));
}

bool TMailProperties::wizardShowHeader() const
{
    return !IsConvertType({mctHTML, mctTXT, mctEML, mctMSG, mctVCard});
}

bool TMailProperties::wizardShowComment() const
{
    return IsConvertType({mctPDF, mctTIFF, mctJPEG, mctXPS});
}

bool TMailProperties::wizardShowCSS() const
{
    return !IsConvertType({mctTXT, mctXLS, mctEML, mctMSG, mctPST, mctMBox, mctVCard});
}

bool TMailProperties::wizardShowFields() const
{
    return !IsConvertType({mctEML, mctMSG, mctPST, mctMBox, mctVCard});
}

bool TMailProperties::wizardShowAttachments() const
{
    return !IsConvertType({mctXLS, mctEML, mctMSG, mctPST, mctMBox, mctVCard});
}

bool TMailProperties::wizardShowAttachConvert() const
{
    return wizardShowAttachments() && FAttach.testFlag(aotConvertDocuments);
}

bool TMailProperties::wizardShowAttachSave() const
{
    return wizardShowAttachments() && FAttach.testFlag(aotSave) && !wizardShowAttachConvert();
}

bool TMailProperties::wizardCanAttachConvert() const
{
    return IsConvertType({mctPDF, mctTIFF});
}

bool TMailProperties::wizardShowTemplate() const
{
    return !FCombineFiles && (FileCount() > 1 || FUseTemplateForSingleItem)
           && !IsConvertType({mctXLS, mctPST, mctVCard});
}

bool TMailProperties::wizardShowTextFont() const
{
    return IsConvertType({mctHTML, mctPDF, mctTIFF, mctJPEG}) && FAttach.testFlag(aotConvertDocuments);
}

bool TMailProperties::wizardShowDocCombineOptions() const
{
    return FCombineFiles && IsConvertType({mctDOC, mctRTF});
}

// ------------------------------------------------------------ overrides

void TMailProperties::EnsureLog()
{
    TCustomProperties::EnsureLog();
    FHTMLProperties->SetLog(Log());
}

void TMailProperties::SetLogFileName(const QString& Value)
{
    const auto Lend = qScopeGuard([this] { FHTMLProperties->SetLog(Log()); });
    TCustomProperties::SetLogFileName(Value);
}

void TMailProperties::SetXMLLogFileName(const QString& Value)
{
    TCustomProperties::SetXMLLogFileName(Value);
    FHTMLProperties->SetXMLLog(XMLLog());
}

void TMailProperties::SetConvertTypeStr(const QString& Value)
{
    if (Value.compare(QLatin1String("pdfa"), Qt::CaseInsensitive) != 0) {
        TCustomProperties::SetConvertTypeStr(Value);
        return;
    }
    TCustomProperties::SetConvertTypeStr(QStringLiteral("pdf"));
    PDF()->SetPDFA(true);
}

void TMailProperties::LoadFromIni(IXMLIni& Ini)
{
    TCustomProperties::LoadFromIni(Ini);
    Picture()->SetSizeCmd(QString());
}

void TMailProperties::CmdSetDestination(const QString& Value, QString& CmdConvertType)
{
    if (FileCount() == 1) {
        const QString Path = CollapseRelativePath(Value);
        const QChar Last = LastCharOf(Path);
        if (!Path.isEmpty() && !Path.contains(u'*') && Last != u'/' && Last != u':' && Last != u'\\'
            && !QFileInfo(Path).isDir())
            FUseFileNameTemplate = false;
    }
    TCustomProperties::CmdSetDestination(Value, CmdConvertType);
}

void TMailProperties::CommitCmd()
{
    TCustomProperties::CommitCmd();
    if (FAttach.testFlags({aotConvertMsg, aotConvertDocuments}) && !FAttach.testFlag(aotSeparateMsg)
        && !FAttach.testFlag(aotSeparateDocuments))
        SetAttachNameTemplate(QString());
    if (!wizardCanAttachConvert())
        FAttach &= ~TAttachOptions(aotConvertDocuments);
}

bool TMailProperties::SaveAfterConvert()
{
    return FHTMLProperties->SaveAfterConvert();
}

// ------------------------------------------------------------ operations

QString TMailProperties::StyleSheetResource(const QString& Name)
{
    // Folders added to the "rcdata" search path before the built-in one
    // (tests) are looked at first.
    static const bool BuiltIn = (QDir::addSearchPath(QStringLiteral("rcdata"), QStringLiteral(":/rcdata")), true);
    Q_UNUSED(BuiltIn);
    return QStringLiteral("rcdata:") + Name;
}

QString TMailProperties::GetDefaultCSS() const
{
    QFile Resource(StyleSheetResource(FCSSStyleName));
    if (!Resource.exists())
        Resource.setFileName(StyleSheetResource(DefaultStyleSheet));
    if (!Resource.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(Resource.readAll());
}

bool TMailProperties::IsMailFormat() const
{
    return IsConvertType({mctEML, mctMSG, mctPST, mctVCard});
}

bool TMailProperties::IsEmbeddImages() const
{
    return FFormatOptions.testFlag(fotHTMLEmbedImages)
           || IsConvertType({mctPDF, mctDOC, mctRTF, mctXLS, mctTIFF, mctJPEG, mctEMF, mctXPS});
}

bool TMailProperties::CanCombineAttaches() const
{
    return IsConvertType({mctPDF, mctTIFF, mctXPS});
}

bool TMailProperties::CanConvertAttach(const IMailAttachPtr&) const
{
    return false;
}

void TMailProperties::SetLastProcessedNumber(int Value)
{
    FLastProcessedNumber = Value;
    IXMLIni* Settings = DesktopSettings();
    if (!Settings)
        return;
    Settings->OpenKey(SettingsKey, true);
    Settings->WriteInteger(LastProcessedName, Value);
    Settings->Flush();
}
