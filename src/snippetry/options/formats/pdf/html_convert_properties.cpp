/*
 * Turns the HTML converter's option values into consistent state and answers questions about them.
 * Some setters store a value and then carry out its side effects: the convert type, the engine and
 * the combine switch all end in UpdateCombineControl, which reads the three together. The wizard
 * predicates and ShowWizardPage work out their answers on each call from the convert type, the
 * file count and the nested groups, so they hold no state of their own. InitDestination relies on
 * DefaultExt, which SetConvertType keeps in step with the type.
 */
#include "snippetry/options/formats/pdf/html_convert_properties.h"

#include "platform/printing/printer.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/formats/pdf/pdf_print_properties.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>

namespace {

using THTML = THTMLConvertProperties;

// Indexed by THTMLConvertType, so the order has to follow the enum: htPDF is 1 and gives "pdf",
// htPrint is 11 and gives "prn". Both text types share "txt".
constexpr std::array<const char*, THTML::htEML + 1> ConvertTypeExts{"doc", "pdf",  "xlsx",  "jpg", "tiff", "gif",
                                                                    "png", "txt",  "txt",   "rtf", "emf",  "prn",
                                                                    "svg", "html", "xhtml", "odt", "xps",  "eml"};

// The table order is also the order in which RenderItemsStr writes the names, whatever order they
// were set in.
constexpr std::array<std::pair<const char*, THTML::THTMRenderItemsType>, 3> RenderItemNames{
    {{"text", THTML::ritText}, {"shapes", THTML::ritShape}, {"images", THTML::ritImages}}};

constexpr int MinPDFImageDPI = 50;
constexpr int MaxPDFImageDPI = 1200;
constexpr int MaxURLPathLength = 127;

bool IsOneOf(THTML::THTMLConvertType Value, std::initializer_list<THTML::THTMLConvertType> Types)
{
    return std::find(Types.begin(), Types.end(), Value) != Types.end();
}

// Texts that stand for "no header" on the command line.
QString NoneAsEmpty(const QString& Value)
{
    // Only the whole text counts, in any case: "None" becomes empty, while "none left" is kept as
    // it is.
    for (const char* Word : {"none", "empty", "null"})
        if (Value.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0)
            return {};
    return Value;
}

// Selects the installed printer Index; indexes outside the list are ignored.
void SelectPrinter(int Index)
{
    TPrinter& Current = Printer();
    // -1 passes too; PrinterName reports a negative index as no selected printer. With two
    // printers the accepted indexes are -1, 0 and 1.
    if (Index < -1 || Index >= Current.Printers().size())
        return;
    Current.SetPrinterIndex(Index);
}

}  // namespace

// --- TPDFTOCProperties

TPDFTOCProperties::TPDFTOCProperties(QObject* Parent)
    : QObject(Parent),
      FFont(std::make_unique<TPlatformFont>(QStringLiteral("Calibri"), 11, fsUnderline, RGBToColor(0, 0, 0)))
{}

TPDFTOCProperties::~TPDFTOCProperties() = default;

// --- THTMLConvertProperties

THTMLConvertProperties::THTMLConvertProperties(TPropertiesCreateMode Mode, std::unique_ptr<TCommentHelper> TitleHelper)
    : TCustomProperties(Mode)
{
    // A starting value only: SetConvertType at the end runs UpdateCombineControl, which settles
    // this flag from the combine switch, engine and type.
    FPropertyOptions.setFlag(potControlCombine, false);
    FTOC = std::make_unique<TPDFTOCProperties>();

    FPaper = std::make_unique<TPaperProperties>(this);
    FPaper->SetOptions(FPaper->Options() | ppoAutoRotate);
    FPaper->SetAvailableOptions(FPaper->AvailableOptions() | ppoAutoRotate);
    FPDF = std::make_unique<TPDFFileProperties>(this);
    // The image groups offer both one long page and page breaks, and start with page breaks.
    const TImageFormatFeatures Paged{iffOneLongPage, iffBreakByPages};
    FTIFF = std::make_unique<TTIFFileProperties>(this);
    FTIFF->SetImageFeatures(Paged);
    FTIFF->SetImageOptions(iffBreakByPages);
    FTIFF->SetMultipage(true);
    FTIFF->SetCompression(ioTIFF_G4FAX);
    FJPEG = std::make_unique<TJPEGFileProperties>(this);
    FJPEG->SetImageFeatures(Paged);
    FJPEG->SetImageOptions(iffBreakByPages);
    FImage = std::make_unique<TImageFormatProperties>(this);
    FImage->SetImageFeatures(Paged);
    FImage->SetImageOptions(iffBreakByPages);
    FPicture = std::make_unique<TPictureProperties>(this);
    FPicture->SetSizeType(pstSize);
    FWatermark = std::make_unique<TWatermarkProperties>(this);
    FDoc = std::make_unique<TDocFileProperties>(this);
    FTitle = std::make_unique<TPageTitle>(std::move(TitleHelper));

    // Has to come last, when the nested groups exist. FConvertType already holds htDOC, but this
    // call also sets DefaultExt to "doc" and brings the combine flag into line.
    SetConvertType(htDOC);
}

THTMLConvertProperties::~THTMLConvertProperties() = default;

QString THTMLConvertProperties::ConvertTypeExt(THTMLConvertType Value)
{
    // at() raises std::out_of_range for a value beyond htEML instead of reading past the table.
    return QLatin1String(ConvertTypeExts.at(size_t(Value)));
}

QString THTMLConvertProperties::RenderItemsStr() const
{
    QStringList Names;
    for (const auto& [Name, Item] : RenderItemNames)
        if (FRenderItems.testFlag(Item))
            Names.append(QLatin1String(Name));
    return Names.join(u',');
}

// Reads a list such as "[Text, images]": the brackets and spaces go, both words match without
// regard to case, and the result is 0x1 | 0x4. Unknown words are skipped and repeated ones change
// nothing.
void THTMLConvertProperties::SetRenderItemsStr(const QString& Value)
{
    QString Text = Value;
    const qsizetype Open = Text.indexOf(u'[');
    if (Open >= 0)
        Text = Text.mid(Open + 1);
    const qsizetype Close = Text.indexOf(u']');
    if (Close >= 0)
        Text.truncate(Close);
    Text.remove(u' ');
    THTMRenderItems Items;
    for (const QString& Word : Text.split(u','))
        for (const auto& [Name, Item] : RenderItemNames)
            if (Word.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
                Items |= Item;
    // An empty or wholly unknown list falls back to text, so this path never stores an empty set.
    FRenderItems = Items ? Items : THTMRenderItems(ritText);
}

QString THTMLConvertProperties::BackgroundColor() const
{
    return FBkgndType == hbtColor ? ColorToColorName(FBkgndColor) : QString();
}

void THTMLConvertProperties::SetBackgroundColor(const QString& Value)
{
    FBkgndType = hbtColor;
    FBkgndColor = ColorNameToColor(Value);
}

void THTMLConvertProperties::SetPageHeader(const QString& Value)
{
    FPageHeader = NoneAsEmpty(Value);
}

void THTMLConvertProperties::SetPageFooter(const QString& Value)
{
    FPageFooter = NoneAsEmpty(Value);
}

void THTMLConvertProperties::SetHeaderFileName(const QString& Value)
{
    FHeaderFileName = Value;
    // An empty name leaves the engine alone, so clearing the file does not bring back the engine
    // used before.
    if (!Value.isEmpty())
        SetEngine(hteInternal);
}

void THTMLConvertProperties::SetFooterFileName(const QString& Value)
{
    FFooterFileName = Value;
    if (!Value.isEmpty())
        SetEngine(hteInternal);
}

QString THTMLConvertProperties::PrinterName() const
{
    try {
        TPrinter& Current = Printer();
        // The empty list is tested first, so a system without printers gives an empty text and not
        // the "no printer selected" one.
        if (Current.Printers().isEmpty())
            return {};
        if (Current.PrinterIndex() < 0)
            return QStringLiteral("<no printer selected>");
        return Current.PrinterName();
    } catch (const std::exception&) {
        return {};
    }
}

void THTMLConvertProperties::SetPrinterName(const QString& Value)
{
    SelectPrinter(FindPrinterByName(Printer().Printers(), Value));
}

void THTMLConvertProperties::SetBackgroundImage(const QString& Value)
{
    FBkgndImage = Value;
    FBkgndType = hbtImage;
}

void THTMLConvertProperties::SetConvertType(THTMLConvertType Value)
{
    FConvertType = Value;
    DefaultExt = ConvertTypeExt(Value);
    UpdateCombineControl();
    // The side effects of XPS, EMF and JPG are one-way: going from XPS to PDF keeps full font
    // embedding until it is set again. A layout or embedding choice meant to last has to be made
    // after the type.
    if (Value == htXPS)
        FPDF->SetFontEmbedding(feFull);
    if (Value == htEMF)
        FDUDMode = dudGDI;
    if (Value == htJPG)
        if (auto* Format = qobject_cast<TImageFormatProperties*>(GetFormat()))
            Format->SetImageOptions(iffOneLongPage);
}

void THTMLConvertProperties::SetEngine(THTMEngine Value)
{
    FEngine = Value;
    UpdateCombineControl();
}

void THTMLConvertProperties::SetPDFImageDPI(int Value)
{
    // Values out of range move to the nearer bound and are not refused: 20 becomes 50, 300 stays
    // and 5000 becomes 1200.
    FPDFImageDPI = std::clamp(Value, MinPDFImageDPI, MaxPDFImageDPI);
}

void THTMLConvertProperties::UpdateCombineControl()
{
    // Without combining, the flag is set whatever the engine or type. The else branch leaves
    // FDUDMode as it is, so GDI mode stays in force after the flag is set again.
    if (FCombineFiles && (FEngine == hteInternal || FConvertType == htDOC || FConvertType == htRTF)) {
        FPropertyOptions.setFlag(potControlCombine, false);
        FDUDMode = dudGDI;
    } else {
        FPropertyOptions.setFlag(potControlCombine, true);
    }
}

// --- wizard answers

bool THTMLConvertProperties::IsSelectCombi() const
{
    return FileCount() > 1 && IsOneOf(FConvertType, {htDOC, htPDF, htXLS, htTIFF, htTXT, htRTF});
}

bool THTMLConvertProperties::IsSelectFile() const
{
    return FileCount() == 1 && FConvertType != htTIFF;
}

bool THTMLConvertProperties::IsSelectTIFFile() const
{
    return FileCount() == 1 && FConvertType == htTIFF;
}

bool THTMLConvertProperties::IsSelectFolder() const
{
    return FileCount() != 1 && !IsSelectCombi();
}

bool THTMLConvertProperties::IsShowRender() const
{
    return !IsOneOf(FConvertType, {htDOC, htPDF, htTXT});
}

bool THTMLConvertProperties::IsShowImageFormat() const
{
    return FConvertType == htPDF && FRenderItems.testFlag(ritImages);
}

bool THTMLConvertProperties::IsShowJPEGQuality() const
{
    // JPEG quality matters in two cases: JPEG images inside a PDF, and JPG as the target itself.
    // OutputImageFormat counts only in the first.
    return (IsShowImageFormat() && FOutputImageFormat == ifJPEG) || FConvertType == htJPG;
}

bool THTMLConvertProperties::IsShowBmpPixelFormat() const
{
    return IsShowImageFormat() && FOutputImageFormat == ifBMP;
}

bool THTMLConvertProperties::IsShowBkgnd() const
{
    return !IsOneOf(FConvertType, {htDOC, htTXT, htTXTW});
}

bool THTMLConvertProperties::IsShowTOC() const
{
    return FCombineFiles && FConvertType == htPDF;
}

bool THTMLConvertProperties::wizardShowConvertEngine() const
{
    return IsOneOf(FConvertType, {htPDF, htJPG, htTIFF, htGIF, htPNG, htSVG});
}

bool THTMLConvertProperties::wizardShowDocCombineOptions() const
{
    return FCombineFiles && (FConvertType == htDOC || FConvertType == htRTF);
}

bool THTMLConvertProperties::wizardShowImagePages()
{
    return qobject_cast<TImageFormatProperties*>(GetFormat())
           && IsOneOf(FConvertType, {htJPG, htTIFF, htGIF, htPNG, htEMF, htPrint, htSVG});
}

bool THTMLConvertProperties::wizardShowOptions() const
{
    return FConvertType != htEML;
}

// --- operations

void THTMLConvertProperties::SetConvertTypeStr(const QString& Value)
{
    if (Value.compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0) {
        // The base handler is skipped, so the convert type stays as it was.
        FIsConvertURL = true;
        return;
    }
    TCustomProperties::SetConvertTypeStr(Value);
}

void THTMLConvertProperties::SetCombineFiles(bool Value)
{
    TCustomProperties::SetCombineFiles(Value);
    UpdateCombineControl();
}

QString THTMLConvertProperties::URLToFileName(const QString& URL)
{
    QString Host, Path, Password, User;
    quint16 Port = 0;
    ParseURL(URL, Host, Port, Path, Password, User);
    // Trimmed before the slashes are replaced, or a path of "/" would turn into "_" and no longer
    // count as empty.
    Path = TrimCharSet(Path, TSysCharSet{' ', '/', '\\', '\t', '\r', '\n'});
    // Replaced before the extension is cut, so that folders become part of the name: "/a/b.html"
    // on host h gives "h\a_b". The length limit is applied before the cut, so it counts the
    // extension too.
    Path.replace(u'\\', u'_').replace(u'/', u'_');
    Path.truncate(MaxURLPathLength);
    QString Name = Path.isEmpty() ? Host : Host + u'\\' + ExtractFileBaseName(Path, true);
    return Name.replace(u'?', u'_').replace(u'&', u'_');
}

bool THTMLConvertProperties::InitDestination()
{
    if (FList->Count() == 1) {
        const QString Source = FList->Files(0);
        if (Source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || Source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            // With the default folder "D:\Out", the type PDF and the name "h\a_b" this gives
            // "D:\Out\h\a_b.pdf", so pages of one host share a subfolder.
            SetDestination(IncludeTrailingPathSeparator(GetDefaultFolder()) + URLToFileName(Source) + u'.'
                           + DefaultExt);
            return true;
        }
    }
    return TCustomProperties::InitDestination();
}

bool THTMLConvertProperties::ShowWizardPage(const QString& Page)
{
    const auto Is = [&Page](const char* Name) { return Page.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
    // The first matching rule decides, and the base is asked only when none does, so the base
    // cannot bring back a page refused here.
    if (Is("PDFCompression"))
        return false;
    if ((Is("Header") || Is("Footer")) && FConvertType != htPDF)
        return false;
    if (Is("JPEGPages") && FConvertType == htTIFF)
        return true;
    if (Page.startsWith(QLatin1String("Paper"), Qt::CaseInsensitive)) {
        if (FConvertType == htJPG)
            return FJPEG->CmdBreakByPages();
        if (FConvertType == htTIFF)
            return FTIFF->CmdBreakByPages();
        // GIF and PNG are laid out by the image options.
        if (FConvertType == htGIF || FConvertType == htPNG)
            return FImage->CmdBreakByPages();
    }
    return TCustomProperties::ShowWizardPage(Page);
}

bool THTMLConvertProperties::SaveAfterConvert()
{
    return FTitle->SaveAfterConvert();
}

bool THTMLConvertProperties::FitToPage() const
{
    const TPaperOptions Options = FPaper->Options();
    // Either option is enough, but the type must be listed: fit to width with PDF gives true, with
    // JPG false.
    return (Options.testFlag(ppoFitToPage) || Options.testFlag(ppoFitToWidth))
           && IsOneOf(FConvertType, {htDOC, htPDF, htTIFF, htPNG, htRTF, htPrint, htODT});
}

bool THTMLConvertProperties::IsEmbeddedTTF() const
{
    return Preview() || FConvertType == htXPS;
}

bool THTMLConvertProperties::IsPostProcess() const
{
    return !FHeaderFileName.isEmpty() || !FFooterFileName.isEmpty() || IsOneOf(FConvertType, {htDOC, htRTF, htXPS})
           || FTitle->IsComment();
}
