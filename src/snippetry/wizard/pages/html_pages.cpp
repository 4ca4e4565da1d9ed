#include "snippetry/wizard/pages/html_pages.h"

#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/app_components.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/pages/file_template_controls.h"
#include "snippetry/wizard/pages/format_frame_manager.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

namespace {

using THTM = THTMLConvertProperties;

const QString ChromeEngine = QStringLiteral("ChromeEngine");
const QString HttpScheme = QStringLiteral("http");
constexpr int TargetColumns = 3;
constexpr int RowGap = 8;
constexpr int MaxDelay = 3600;
constexpr int MaxSourceDPI = 4800;
// The image formats of the ImageFormat items, in item order.
constexpr THTM::TgtOutputImageFormat ImageFormats[] = {THTM::ifBMP, THTM::ifJPEG, THTM::ifCCITT3, THTM::ifCCITT4};

}  // namespace

THTMLConvertProperties* HTMLOptionsOf(const TCommonWizardFrame& Page)
{
    TCustomProperties* Options = Page.Properties();
    if (auto* Own = qobject_cast<THTMLConvertProperties*>(Options))
        return Own;
    auto* Nested = Options
                       ? qobject_cast<THTMLConvertProperties*>(Options->FindProperty(QStringLiteral("HTMLProperties")))
                       : nullptr;
    if (!Nested)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Nested;
}

THTMLConvertProperties* TCommonHTMWizardFrame::GetProperties() const
{
    if (!FProperties)
        FProperties = HTMLOptionsOf(*this);
    return FProperties;
}

// ------------------------------------------------------------ HTMURL

THTMWizardURLFrame::THTMWizardURLFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Convert web page"));
    QWidget* Page = Client();
    edURL = new QLineEdit(Page);
    edURL->setObjectName(QStringLiteral("edURL"));
    rgConvert = MakeRadioGroup(QStringLiteral("Convert to"), "rgConvert", {}, Page);
    rgConvert->SetColumns(TargetColumns);
    StackControls(Page, {new QLabel(QStringLiteral("Web:"), Page), edURL, rgConvert});

    if (ProjectData) {
        const TxmlNode* Scheme = ProjectData->SchemeXML();
        const TxmlNode* Converters = Scheme ? Scheme->FindNode("converters") : nullptr;
        if (!Converters)
            throw EAssertionFailed(QStringLiteral("Can not init converters"));
        for (const TxmlNode* Convert : *Converters)
            if (Convert->IsName("convert")
                && Convert->GetValues("name").compare(QLatin1String("URL"), Qt::CaseInsensitive) != 0)
                rgConvert->AddItem(Convert->GetValues("name"), Convert->GetValues("value"));
    }
    connect(rgConvert, &TRadioGroup::ItemIndexChanged, this, [this] { Changed(); });
    connect(edURL, &QLineEdit::textChanged, this, [this] { EnableOK(CanNext()); });
}

void THTMWizardURLFrame::Load()
{
    const TFrameUpdate Loading(*this);
    TCommonHTMWizardFrame::Load();
    const THTMLConvertProperties* Props = GetProperties();
    if (Props->List().Count() > 0)
        edURL->setText(Props->List().Paths(0));
    const QString Current = Props->GetConvertTypeCmd();
    for (int I = 0; I < rgConvert->Count(); ++I)
        if (rgConvert->ItemData(I).toString().compare(Current, Qt::CaseInsensitive) == 0)
            rgConvert->SetItemIndex(I);
}

bool THTMWizardURLFrame::CanNext()
{
    return !edURL->text().trimmed().isEmpty();
}

void THTMWizardURLFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    if (rgConvert->ItemIndex() >= 0)
        Props->SetConvertTypeStr(rgConvert->ItemData(rgConvert->ItemIndex()).toString());
    QString URL = edURL->text();
    if (!URL.contains(QLatin1String("://")))
        URL = HttpScheme + QStringLiteral("://") + URL;
    Props->List().Clear();
    Props->List().Add(URL);
    Props->List().FindBasePath();
}

// ------------------------------------------------------------ SelectTIFFile

THTMWizardSelectTIFFileFrame::THTMWizardSelectTIFFileFrame(QWidget* AOwner) : TWizardFileFrame(AOwner)
{
    cbTiffSeparatePages = MakeCheckBox(QStringLiteral("Separate TIFF pages"), "cbTiffSeparatePages", Client());
    const int Step = cbCopyDateStamps->height() + RowGap;
    MoveControlsBelow(cbCopyDateStamps, Step);
    cbTiffSeparatePages->setGeometry(cbCopyDateStamps->geometry().translated(0, Step));
}

void THTMWizardSelectTIFFileFrame::Load()
{
    TWizardFileFrame::Load();
    cbTiffSeparatePages->setChecked(!HTMLOptionsOf(*this)->TIFF()->Multipage());
}

void THTMWizardSelectTIFFileFrame::Save()
{
    TWizardFileFrame::Save();
    HTMLOptionsOf(*this)->TIFF()->SetMultipage(!cbTiffSeparatePages->isChecked());
}

// ------------------------------------------------------------ HTMEngine

THTMWizardEngineFrame::THTMWizardEngineFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Used HTML engine"));
    QWidget* Page = Client();
    rgEngine = MakeRadioGroup(QStringLiteral("Engine"), "rgEngine",
                              {QStringLiteral("Chrome"), QStringLiteral("Internal")}, Page);
    btnDownloadChrome = new QPushButton(QStringLiteral("Download chrome engine"), Page);
    btnDownloadChrome->setObjectName(QStringLiteral("btnDownloadChrome"));
    btnDownloadChrome->hide();
    StackControls(Page, {rgEngine, btnDownloadChrome});
    connect(btnDownloadChrome, &QPushButton::clicked, this, &THTMWizardEngineFrame::btnDownloadChromeClick);
}

void THTMWizardEngineFrame::ShowAvailability(bool Available)
{
    rgEngine->Button(0)->setText(Available ? QStringLiteral("Chrome")
                                           : QStringLiteral("Chrome (")
                                                 + TranslateText(QStringLiteral("download additional package")) + u')');
    btnDownloadChrome->setVisible(!Available);
}

void THTMWizardEngineFrame::Load()
{
    TCommonHTMWizardFrame::Load();
    rgEngine->SetItemIndex(int(GetProperties()->Engine()));
    ShowAvailability(AppComponentManager().IsAvailable(ChromeEngine));
}

void THTMWizardEngineFrame::btnDownloadChromeClick()
{
    if (AppComponentManager().Ensure(ChromeEngine, {dotShowProgress, dotAskDownload}))
        ShowAvailability(true);
}

void THTMWizardEngineFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    if (rgEngine->ItemIndex() >= 0)
        Props->SetEngine(THTMEngine(rgEngine->ItemIndex()));
    if (Props->Engine() == THTM::hteChrome
        && !AppComponentManager().Ensure(ChromeEngine, {dotShowProgress, dotAskDownload})) {
        rgEngine->SetItemIndex(int(THTM::hteInternal));
        throw EAbort(ChromeEngine);
    }
}

// ------------------------------------------------------------ HTMOptions

THTMWizardOptionsFrame::THTMWizardOptionsFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Set the html options"));
    QWidget* Page = Client();
    gbLoad = new QGroupBox(QStringLiteral("Load options"), Page);
    gbLoad->setObjectName(QStringLiteral("gbLoad"));
    cbNoBkgnd = MakeCheckBox(QStringLiteral("Do not print background"), "cbNoBkgnd", gbLoad);
    cbLoadImages = MakeCheckBox(QStringLiteral("Load images"), "cbLoadImages", gbLoad);
    cbJavascript = MakeCheckBox(QStringLiteral("Enable Javascript"), "cbJavascript", gbLoad);
    cbStopSlowScripts = MakeCheckBox(QStringLiteral("Stop slow scripts"), "cbStopSlowScripts", gbLoad);
    StackControls(gbLoad, {cbNoBkgnd, cbLoadImages, cbJavascript, cbStopSlowScripts});
    gbPDF = new QGroupBox(QStringLiteral("PDF options"), Page);
    gbPDF->setObjectName(QStringLiteral("gbPDF"));
    cbForms = MakeCheckBox(QStringLiteral("Turn HTML form fields into pdf form fields"), "cbForms", gbPDF);
    cbGrayscale = MakeCheckBox(QStringLiteral("Grayscale"), "cbGrayscale", gbPDF);
    cbLowQuality = MakeCheckBox(QStringLiteral("Low quality (shrink pdf size)"), "cbLowQuality", gbPDF);
    cbFitLargeImages = MakeCheckBox(QStringLiteral("Fit large images"), "cbFitLargeImages", gbPDF);
    cbGoogleEmoji = MakeCheckBox(QStringLiteral("Process Google Emoji (slow)"), "cbGoogleEmoji", gbPDF);
    StackControls(gbPDF, {cbForms, cbGrayscale, cbLowQuality, cbFitLargeImages, cbGoogleEmoji});
    auto* Delay = new QWidget(Page);
    lbDelay = MakeNamedLabel(QStringLiteral("After page loaded, delay for"), "lbDelay", Delay);
    edDelay = MakeSpinEdit("edDelay", 0, MaxDelay, Delay);
    lbDelaySec = MakeNamedLabel(QStringLiteral("sec"), "lbDelaySec", Delay);
    lbDelayDesc = MakeNamedLabel(QStringLiteral("Omly for Chrome engine"), "lbDelayDesc", Delay);
    auto* DelayRow = new QGridLayout(Delay);
    DelayRow->addWidget(lbDelay, 0, 0);
    DelayRow->addWidget(edDelay, 0, 1);
    DelayRow->addWidget(lbDelaySec, 0, 2);
    DelayRow->addWidget(lbDelayDesc, 1, 0, 1, 3);
    StackControls(Page, {gbLoad, gbPDF, Delay});
}

TFlagBoxes<THTM::THTMLoadOptionType> THTMWizardOptionsFrame::LoadBoxes() const
{
    return {{cbNoBkgnd, THTM::hotNoBkgnd},
            {cbLoadImages, THTM::hotLoadImages},
            {cbJavascript, THTM::hotJavascript},
            {cbStopSlowScripts, THTM::hotStopSlowScript}};
}

TFlagBoxes<THTM::THTMPDFOptionType> THTMWizardOptionsFrame::PDFBoxes() const
{
    return {{cbForms, THTM::hpoForms}, {cbGrayscale, THTM::hpoGrayscale}, {cbLowQuality, THTM::hpoLowQuality}};
}

TFlagBoxes<THTM::THTMViewType> THTMWizardOptionsFrame::ViewBoxes() const
{
    return {{cbFitLargeImages, THTM::htvFitImages}, {cbGoogleEmoji, THTM::htvGoogleEmoji}};
}

void THTMWizardOptionsFrame::Load()
{
    TCommonHTMWizardFrame::Load();
    const THTMLConvertProperties* Props = GetProperties();
    gbPDF->setVisible(Props->ConvertType() == THTM::htPDF);
    ShowFlags(LoadBoxes(), Props->LoadOptions());
    ShowFlags(PDFBoxes(), Props->PDFOptions());
    ShowFlags(ViewBoxes(), Props->ViewOptions());
    edDelay->SetValue(Props->LoadDelay());
    const bool Chrome = Props->Engine() == THTM::hteChrome;
    for (QWidget* Control :
         {static_cast<QWidget*>(lbDelay), static_cast<QWidget*>(edDelay), static_cast<QWidget*>(lbDelaySec)})
        Control->setEnabled(Chrome);
}

void THTMWizardOptionsFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    Props->SetLoadOptions(ApplyFlags(LoadBoxes(), Props->LoadOptions()));
    Props->SetPDFOptions(ApplyFlags(PDFBoxes(), Props->PDFOptions()));
    Props->SetViewOptions(ApplyFlags(ViewBoxes(), Props->ViewOptions()));
    if (edDelay->isEnabled())
        Props->SetLoadDelay(edDelay->Value());
}

// ------------------------------------------------------------ HTMTextCodePage

THTMWizardTextCodePageFrame::THTMWizardTextCodePageFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Choose text codepage"));
    rgCodepage = MakeRadioGroup(QStringLiteral("Codepage"), "rgCodepage",
                                {QStringLiteral("ANSI"), QStringLiteral("Unicode"), QStringLiteral("UTF-8")}, Client());
    cbJustify = MakeCheckBox(QStringLiteral("Justify text"), "cbJustify", Client());
    StackControls(Client(), {rgCodepage, cbJustify});
}

void THTMWizardTextCodePageFrame::Init()
{
    SetBindings({QStringLiteral("TextCodePage=rgCodepage"), QStringLiteral("TextJustify=cbJustify")});
}

// ------------------------------------------------------------ ImageFormat

THTMWizardImageFormatFrame::THTMWizardImageFormatFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select output image format\nfor render HTML images"));
    QWidget* Page = Client();
    rgImageFormat = MakeRadioGroup(QStringLiteral("Output image format"), "rgImageFormat",
                                   {QStringLiteral("BMP - Poor compression"), QStringLiteral("JPEG - Best for photo"),
                                    QStringLiteral("CCITT3 - Fax compression, b/w"),
                                    QStringLiteral("CCITT4 - Fax compression, b/w")},
                                   Page);
    edImageDPI = MakeSpinEdit("edImageDPI", 1, MaxSourceDPI, Page);
    StackControls(Page, {rgImageFormat, new QLabel(QStringLiteral("Source DPI:"), Page), edImageDPI});
    connect(rgImageFormat, &TRadioGroup::ItemIndexChanged, this, [this] { Changed(); });
}

void THTMWizardImageFormatFrame::Load()
{
    const TFrameUpdate Loading(*this);
    TCommonHTMWizardFrame::Load();
    const THTMLConvertProperties* Props = GetProperties();
    const auto* Found = std::find(std::begin(ImageFormats), std::end(ImageFormats), Props->OutputImageFormat());
    rgImageFormat->SetItemIndex(Found == std::end(ImageFormats) ? -1 : int(Found - std::begin(ImageFormats)));
    edImageDPI->SetValue(Props->Picture()->DPI());
}

void THTMWizardImageFormatFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    const int Item = rgImageFormat->ItemIndex();
    if (Item >= 0 && Item < int(std::size(ImageFormats)))
        Props->SetOutputImageFormat(ImageFormats[Item]);
    Props->Picture()->SetDPI(edImageDPI->Value());
}

// ------------------------------------------------------------ HTMXLSConvertMethod

THTMXLSConvertMethodWizardFrame::THTMXLSConvertMethodWizardFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select the conversion method"));
    QWidget* Page = Client();
    rbSimple = MakeRadioButton(QStringLiteral("Simple table"), "rbSimple", Page);
    rbComplex = MakeRadioButton(QStringLiteral("Complex layout"), "rbComplex", Page);
    StackControls(Page, {rbSimple,
                         MakeNamedLabel(QStringLiteral("Best if your html contains one or more Table tags with data"),
                                        "lbSimple", Page),
                         rbComplex,
                         MakeNamedLabel(QStringLiteral("Use if yout html has a complex layout"), "lbComplex", Page)});
}

void THTMXLSConvertMethodWizardFrame::Load()
{
    TCommonHTMWizardFrame::Load();
    (GetProperties()->XLSConvertMethod() == THTM::hxmSimpleTable ? rbSimple : rbComplex)->setChecked(true);
}

void THTMXLSConvertMethodWizardFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    GetProperties()->SetXLSConvertMethod(rbSimple->isChecked() ? THTM::hxmSimpleTable : THTM::hxmComplex);
}

// ------------------------------------------------------------ HTMTOC

THTMLWizardTOCFrame::THTMLWizardTOCFrame(QWidget* AOwner) : TCommonHTMWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Set table of content properties"));
    cbTOC = MakeCheckBox(QStringLiteral("Create table of content"), "cbTOC", Client());
    StackControls(Client(), {cbTOC});
}

void THTMLWizardTOCFrame::Init()
{
    SetBindings({QStringLiteral("TOC.Visible=cbTOC")});
}

void RegisterHtmlPages()
{
    RegisterWizardFrame(FrameClassOf<THTMWizardURLFrame>(), QStringLiteral("HTMURL"));
    RegisterWizardFrame(FrameClassOf<THTMWizardSelectTIFFileFrame>(), QStringLiteral("SelectTIFFile"));
    RegisterWizardFrame(FrameClassOf<THTMWizardEngineFrame>(), QStringLiteral("HTMEngine"));
    RegisterWizardFrame(FrameClassOf<THTMWizardOptionsFrame>(), QStringLiteral("HTMOptions"));
    RegisterWizardFrame(FrameClassOf<THTMWizardTextCodePageFrame>(), QStringLiteral("HTMTextCodePage"));
    RegisterWizardFrame(FrameClassOf<THTMWizardImageFormatFrame>(), QStringLiteral("ImageFormat"));
    RegisterWizardFrame(FrameClassOf<THTMXLSConvertMethodWizardFrame>(), QStringLiteral("HTMXLSConvertMethod"));
    RegisterWizardFrame(FrameClassOf<THTMLWizardTOCFrame>(), QStringLiteral("HTMTOC"));
}
