#include "snippetry/options/formats/pdf/doc_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/options/ms_converters.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <array>

namespace {

using TDoc = TDocConvertProperties;

constexpr std::array<const char*, TDoc::dctPNG + 1> ConvertTypeExts{"rtf", "doc",   "docx", "xlsx", "jpg", "tiff",
                                                                    "gif", "html",  "pdf",  "xps",  "xml", "txt",
                                                                    "txt", "xhtml", "emf",  "png"};

bool StartsWith(const QString& Page, const char* Prefix)
{
    return Page.startsWith(QLatin1String(Prefix), Qt::CaseInsensitive);
}

bool SameName(const QString& Page, const char* Name)
{
    return Page.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
}

}  // namespace

TDocConvertProperties::TDocConvertProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FFontName(DefaultFontName()), FWatermark(std::make_unique<TWatermarkProperties>(this)),
      FPaper(std::make_unique<TPaperProperties>(this)), FPDF(std::make_unique<TPDFFileProperties>(this)),
      FJPEG(std::make_unique<TJPEGFileProperties>(this)), FTIFF(std::make_unique<TTIFFileProperties>(this)),
      FText(std::make_unique<TTXTFileProperties>(this)), FTitle(std::make_unique<TPageTitle>()),
      FPicture(std::make_unique<TPictureProperties>(this))
{
    TCustomProperties::SetCombineFiles(false);
    const TPaperProperties::TPaperOptions PaperOptions{ppoFitToPage, ppoAutosize};
    FPaper->SetAvailableOptions(PaperOptions);
    FPaper->SetOptions(PaperOptions);
    for (TImageFormatProperties* Group :
         {static_cast<TImageFormatProperties*>(FJPEG.get()), static_cast<TImageFormatProperties*>(FTIFF.get())})
        Group->SetImageFeatures({iffOneLongPage, iffBreakByPages, iffMosaic});
    FPropertyOptions.setFlag(potControlCombine, false);
    DefaultExt = ConvertTypeExt(FConvertType);
}

TDocConvertProperties::~TDocConvertProperties() = default;

QString TDocConvertProperties::ConvertTypeExt(TDocConvertType Value)
{
    return QLatin1String(ConvertTypeExts.at(size_t(Value)));
}

QString TDocConvertProperties::DefaultFontName()
{
    // The font list needs the GUI application; without one the fallback name
    // is still a valid option value.
    const QString Preferred = QStringLiteral("Consolas");
    if (QGuiApplication::instance() && QFontDatabase::hasFamily(Preferred))
        return Preferred;
    return QStringLiteral("Courier New");
}

QString TDocConvertProperties::BuildExportFilter(const QString& ImportFilter)
{
    QStringList Items = (QStringLiteral("doc;docx;docm;dotm;txt;rtf;rvf;odt;") + ImportFilter).split(u';');
    // Whole items only: "xhtml" stays.
    Items.removeIf([](const QString& Item) {
        return Item.compare(u"html", Qt::CaseInsensitive) == 0 || Item.compare(u"htm", Qt::CaseInsensitive) == 0;
    });
    return Items.join(u';');
}

QString TDocConvertProperties::ExportFilter()
{
    static const QString Filter = BuildExportFilter(MSConverters().ImportConverters().GetFilter());
    return Filter;
}

bool TDocConvertProperties::IsType(std::initializer_list<TDocConvertType> Types) const
{
    return std::find(Types.begin(), Types.end(), FConvertType) != Types.end();
}

void TDocConvertProperties::SetConvertType(TDocConvertType Value)
{
    FConvertType = Value;
    DefaultExt = ConvertTypeExt(Value);
    TPaperProperties::TPaperWizardOptions Options = FPaper->WizardOptions();
    Options.setFlag(pwoAllowSizeInPixels, IsType({dctJPG, dctTIFF, dctGIF, dctEMF, dctPNG}));
    FPaper->SetWizardOptions(Options);
}

QString TDocConvertProperties::cmdFontName() const
{
    return FSetupFont ? FFontName : QString();
}

void TDocConvertProperties::SetcmdFontName(const QString& Value)
{
    FFontName = Value;
    FSetupFont = true;
}

int TDocConvertProperties::cmdFontSize() const
{
    return FSetupFont ? FFontSize : 0;
}

void TDocConvertProperties::SetcmdFontSize(int Value)
{
    FFontSize = Value;
    FSetupFont = true;
}

QString TDocConvertProperties::FontStyleStr() const
{
    return FSetupFont ? FontStyleToText(FFontStyle) : QString();
}

void TDocConvertProperties::SetFontStyleStr(const QString& Value)
{
    FFontStyle = TextToFontStyle(Value);
    FSetupFont = true;
}

void TDocConvertProperties::SetCharSpacing(int Value)
{
    FCharSpacing = Value;
    FSetupFont = true;
}

// ------------------------------------------------------------ wizard answers

bool TDocConvertProperties::_IsNeedFont() const
{
    return FileCount() > 0 && FConvertType != dctTxt && FTextSourceFound;
}

bool TDocConvertProperties::wizardShowImagePages()
{
    return qobject_cast<TImageFormatProperties*>(GetFormat()) != nullptr;
}

bool TDocConvertProperties::wizardShowPictureSize()
{
    const auto* const Group = qobject_cast<TImageFormatProperties*>(GetFormat());
    return Group && Group->ImageOptions() == iffBreakByPages;
}

// ------------------------------------------------------------ overrides

bool TDocConvertProperties::InitDestination()
{
    if (!TCustomProperties::InitDestination())
        return false;
    FTextSourceFound = List().ExtensionExists(QStringLiteral("txt"));
    return true;
}

bool TDocConvertProperties::CanShowTitle()
{
    return TCustomProperties::CanShowTitle() || IsType({dctDOC, dctDOCX});
}

bool TDocConvertProperties::ShowWizardPage(const QString& Page)
{
    if (StartsWith(Page, "SelectFolder")) {
        if (FileCount() == 1)
            return false;
        const bool CombinePage = Page.endsWith(QLatin1String("Combine"), Qt::CaseInsensitive);
        return IsType({dctTIFF, dctPDF}) ? CombinePage : !CombinePage;
    }
    if (SameName(Page, "PaperMargins"))
        return IsType({dctJPG, dctTIFF, dctPDF});
    const bool Shown = ShowOtherPage(Page);
    return Shown && !(SameName(Page, "PaperSize") && wizardShowPictureSize());
}

bool TDocConvertProperties::ShowOtherPage(const QString& Page)
{
    if (!IsType({dctJPG, dctTIFF, dctGIF, dctPNG}) || !StartsWith(Page, "Paper"))
        return TCustomProperties::ShowWizardPage(Page);
    switch (FConvertType) {
    case dctJPG: return FJPEG->ImageOptions() == iffBreakByPages;
    case dctTIFF: return FTIFF->ImageOptions() == iffBreakByPages;
    default: return true;
    }
}
