/*
 * Turns a chosen target format into a file extension, a file-name template and matching option
 * settings, and parses the text forms of sizes, crop margins and page grids. SetConvertType is the
 * hub: it takes the extension from a shared table, adjusts it for the WMF and PXM variants, then
 * resets combining and transparency where the format calls for it. The result lands in DefaultExt,
 * which GetNameByTemplate and GetFileExtension read later. InitDestination expects the sources and
 * the type to be set already; it reads the first image's parameters and settles the output name of
 * a presentation.
 */
#include "snippetry/options/formats/pdf/image_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/command_keys.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using TImage = TImageConvertProperties;

constexpr int TypeCount = TImage::ConvertTypeCount;
constexpr double PixelsPerInch = 96.0;

// Built on the first call and handed out by reference, so a write through SetConvertTypeExt is
// seen by later ConvertTypeExt calls of every object.
std::array<QString, TypeCount>& ExtensionTable()
{
    static std::array<QString, TypeCount> Table = [] {
        // Entries are matched to the convert types by position alone, so a new type needs its
        // entry at the same index. A list that is too short still compiles: the remaining pointers
        // are null and become empty strings.
        constexpr std::array<const char*, TypeCount> Defaults{
            "bmp",  "jpg", "j2k",  "ico", "tiff", "gif", "png",  "pcx", "wbmp", "ppm", "tga", "raw", "pptx",
            "webp", "wmf", "svg",  "eps", "",     "txt", "pdf",  "ps",  "xps",  "",    "pcd", "avs", "cin",
            "dot",  "dpx", "fits", "hdf", "miff", "mtv", "palm", "pcl", "pict", "sgi", "sun", "svg", "vicar",
            "viff", "xbm", "xcf",  "xpm", "dxf",  "dwg", "hpgl", "cgm", "swf",  "plt", "wmf"};
        std::array<QString, TypeCount> Result;
        std::transform(Defaults.begin(), Defaults.end(), Result.begin(),
                       [](const char* Ext) { return QString::fromLatin1(Ext); });
        return Result;
    }();
    return Table;
}

QString WithExt(const QString& FileName, const QString& Ext)
{
    return ExtractFileBaseName(FileName, true) + u'.' + Ext;
}

// The first two words of Text, split at blanks or "x".
QStringList SizeWords(const QString& Text)
{
    // The plus sign treats a run as one separator, so "800 x 600" and "800x600" both give 800 and
    // 600.
    static const QRegularExpression Separators(QStringLiteral("[\\sxX]+"));
    QStringList Words = Text.split(Separators, Qt::SkipEmptyParts);
    // Padding lets callers use at(0) and at(1) without a size test. A missing word converts to 0,
    // so "800" ends up as 800 by 0.
    while (Words.size() < 2)
        Words.append(QString());
    return Words.mid(0, 2);
}

int InchesToPixels(const QString& Word)
{
    bool Ok = false;
    const double Inches = Word.toDouble(&Ok);
    return Ok && std::isfinite(Inches) ? int(std::lround(std::clamp(Inches * PixelsPerInch, -1e9, 1e9))) : 0;
}

}  // namespace

TImageConvertProperties::TImageConvertProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FCanvasSize(std::make_unique<TCanvasSize>()),
      FJPEG(std::make_unique<TJPEGFileProperties>(this)), FTIFF(std::make_unique<TTIFFileProperties>(this)),
      FPDF(std::make_unique<TPDFFileProperties>(this)), FPaper(std::make_unique<TPaperProperties>(this)),
      FWatermark(std::make_unique<TWatermarkProperties>(this)), FCombine(std::make_unique<TCombineProperties>(this)),
      FOCR(std::make_unique<TOCRProperties>(this))
{
    FTIFF->SetwizardShowColors(false);
    FTIFF->SetImageFeatures({iffOneLongPage, iffBreakByPages});
    FPaper->SetAvailableOptions({ppoFitToPage, ppoAutosize});
    // Appended, so that names put in by the base class remain; a semicolon closes each name.
    FIgnoreProps += QStringLiteral("effectsdescription;cmdextension;");
    // FConvertType still has its initial value here. The template keeps its "tif" ending until
    // SetConvertType runs.
    DefaultExt = ConvertTypeExt(FConvertType);
}

TImageConvertProperties::~TImageConvertProperties() = default;

QString TImageConvertProperties::ConvertTypeExt(TImageConvertType Value)
{
    // at() throws std::out_of_range for a value outside the table, including a negative one, which
    // the cast makes huge.
    return ExtensionTable().at(size_t(Value));
}

void TImageConvertProperties::SetConvertTypeExt(TImageConvertType Type, const QString& Ext)
{
    // An object that already copied the old extension into DefaultExt keeps it until its type is
    // set again.
    ExtensionTable().at(size_t(Type)) = Ext;
}

QString TImageConvertProperties::SourceFilter()
{
    return QStringLiteral(
        "bmp;jpg;jpeg;ico;tif;tiff;png;wmf;emf;pcx;tga;gif;dcx;pxm;ppm;pbm;pgm;pxm;j2k;jp2;jpc;j2c;jpe;fax;g3n;g3f;dib;"
        "rle;targa;vda;thm;icb;vst;win;crw;cr2;dng;nef;raw;raf;x3f;orf;srf;mrw;dcr;bay;pef;arw;rw2;psd;pdd;pcd;cut;dcm;"
        "dicom;avs;cin;dot;dpx;fits;fpx;hdf;mat;miff;mtv;palm;pcl;pict;pix;pwp;rla;sgi;sun;svg;ttf;vicar;viff;xbm;xcf;"
        "xpm;wmz;emz");
}

bool TImageConvertProperties::IsType(std::initializer_list<TImageConvertType> Types) const
{
    return std::find(Types.begin(), Types.end(), FConvertType) != Types.end();
}

bool TImageConvertProperties::SourceExtensionExists(const QString& Extensions) const
{
    return List().ExtensionExists(Extensions);
}

// The steps build on each other: the table extension first, then the source's own for
// itWebOptimize, then the WMF and PXM rules, and only then the template, which has to receive the
// final DefaultExt.
void TImageConvertProperties::SetConvertType(TImageConvertType Value)
{
    FConvertType = Value;
    // itcadWWMF is folded into itWMF with the WMF variant, so later tests need to look for itWMF
    // alone. The packed flag still applies and gives "wmz" when set.
    if (Value == itcadWWMF) {
        FConvertType = itWMF;
        FWMFType = iwtWMF;
    }
    DefaultExt = ConvertTypeExt(FConvertType);
    if (FConvertType == itWebOptimize && FileCount() > 0)
        DefaultExt = GetFileExtLower(List().Files(0));
    ApplyExtensionRules();
    if (FConvertType == itPrint)
        SetOpenDestination(false);
    FFileNameTemplate = WithExt(FFileNameTemplate, DefaultExt);
    // Combining survives only for TIFF or PDF with at least two sources, so the file list has to
    // be filled before the type is set. Otherwise the virtual call also resets FCombine to byNone.
    if (!(IsType({itTIF, itPDF}) && FileCount() > 1))
        SetCombineFiles(false);
    // Overrides an earlier choice, and switching to another type afterwards does not bring it
    // back.
    if (IsType({itBMP, itJPG, itJPG2000, itTIF, itPCX}))
        FTransparencyMethod = tpmNoTransparency;
    if (!IsType({itTIF, itPDF}))
        FCombine->SetCombineBy(byNone);
    // A presentation always holds every source; its grouping stays byNone.
    if (FConvertType == itPPTX)
        TCustomProperties::SetCombineFiles(true);
}

// Changes DefaultExt for itWMF and itPXM only, so the variant setters can call it whatever the
// current type is.
void TImageConvertProperties::ApplyExtensionRules()
{
    if (FConvertType == itWMF) {
        DefaultExt = FWMFType == iwtEMF ? QStringLiteral("emf") : QStringLiteral("wmf");
        // Replaces the third letter: "emf" becomes "emz" and "wmf" becomes "wmz".
        if (FWMF_Packed)
            DefaultExt[2] = u'z';
    } else if (FConvertType == itPXM) {
        // Indexed by FPXM_Type, so the order has to follow that enum; at() throws for a value past
        // the end.
        static const std::array<const char*, 3> PXMExts{"pbm", "pgm", "ppm"};
        DefaultExt = QLatin1String(PXMExts.at(size_t(FPXM_Type)));
    }
}

void TImageConvertProperties::SetPXM_Type(TImagePXMType Value)
{
    FPXM_Type = Value;
    ApplyExtensionRules();
}

void TImageConvertProperties::SetWMFType(TImageWMFType Value)
{
    FWMFType = Value;
    ApplyExtensionRules();
}

void TImageConvertProperties::SetWMF_Packed(bool Value)
{
    FWMF_Packed = Value;
    ApplyExtensionRules();
}

void TImageConvertProperties::SetResizeType(TImageResizeType Value)
{
    FResizeType = Value;
    // From now on SetResizeText no longer switches the type to irtThumbnail.
    FResizeTypeSet = true;
}

void TImageConvertProperties::SetResizeSize(int Width, int Height)
{
    FResizeWidth = Width;
    FResizeHeight = Height;
}

QString TImageConvertProperties::ResizeText() const
{
    // One zero side is still written out, as in "800 x 0"; only two zeros count as no size.
    if (FResizeWidth == 0 && FResizeHeight == 0)
        return {};
    return QString::number(FResizeWidth) + QStringLiteral(" x ") + QString::number(FResizeHeight);
}

void TImageConvertProperties::SetResizeText(const QString& Value)
{
    QString Text = Value.trimmed();
    // One of these characters anywhere selects inches: "8.5x11i" loses its "i" and becomes 816 by
    // 1056, while "800x600" takes the pixel branch.
    if (Text.contains(u'i') || Text.contains(u',') || Text.contains(u'.')) {
        while (Text.startsWith(u'i'))
            Text.remove(0, 1);
        while (Text.endsWith(u'i'))
            Text.chop(1);
        Text.replace(u',', u'.');
        const QStringList Words = SizeWords(Text);
        SetResizeSize(InchesToPixels(Words.at(0)), InchesToPixels(Words.at(1)));
    } else {
        const QStringList Words = SizeWords(Text);
        SetResizeSize(Words.at(0).toInt(), Words.at(1).toInt());
    }
    // A height alone does not trigger this. FResizeTypeSet stays false, so the choice still counts
    // as automatic.
    if (FResizeWidth > 0 && !FResizeTypeSet)
        FResizeType = irtThumbnail;
}

void TImageConvertProperties::SetCropText(const QString& Value)
{
    // Empty parts are kept, unlike in SizeWords, because position decides the side: "10--30" sets
    // left 10, top 0, right 30 and bottom 0.
    static const QRegularExpression Separators(QStringLiteral("[-xX]"));
    const QStringList Words = Value.split(Separators);
    FCrop = {Words.value(0).trimmed().toInt(), Words.value(1).trimmed().toInt(), Words.value(2).trimmed().toInt(),
             Words.value(3).trimmed().toInt()};
}

QString TImageConvertProperties::CmdPagesPerFile() const
{
    return QString::number(FPagesPerFileX) + u'x' + QString::number(FPagesPerFileY);
}

void TImageConvertProperties::SetCmdPagesPerFile(const QString& Value)
{
    const qsizetype Pos = Value.indexOf(u'x');
    bool Ok = false;
    // "2x3" gives 2 and 3, and "2" gives 2 and 0. An unreadable first number falls back to 1, an
    // unreadable second one to 0.
    FPagesPerFileX = (Pos < 0 ? Value : Value.left(Pos)).trimmed().toInt(&Ok);
    if (!Ok)
        FPagesPerFileX = 1;
    FPagesPerFileY = Pos < 0 ? 0 : Value.mid(Pos + 1).trimmed().toInt();
}

TImageBWMethod* TImageConvertProperties::BWMethod() const
{
    if (!FBWMethod)
        FBWMethod = std::make_unique<TImageBWMethod>();
    return FBWMethod.get();
}

int TImageConvertProperties::J2K_Compression() const
{
    // Rounding undoes the binary error of the stored rate: 0.29 * 100 falls just below 29, and a
    // plain cast would return 28.
    return int(std::lround(FJ2KRate * 100));
}

void TImageConvertProperties::SetTransparencyBkgnd(TColor Value)
{
    FTransparencyBkgnd = Value;
    FTransparencyMethod = tpmNoTransparency;
}

QString TImageConvertProperties::CmdTransparencyBkgnd() const
{
    return ColorToColorName(FTransparencyBkgnd);
}

void TImageConvertProperties::SetCmdTransparencyBkgnd(const QString& Value)
{
    SetTransparencyBkgnd(ColorNameToColor(Value.trimmed()));
}

TPngProperties* TImageConvertProperties::PNG() const
{
    if (!FPNG)
        FPNG = std::make_unique<TPngProperties>();
    return FPNG.get();
}

QObject* TImageConvertProperties::Image() const
{
    return FConvertType == itPNG ? PNG() : nullptr;
}

QList<TColor>& TImageConvertProperties::TransparencyColors()
{
    if (!FTransparencyColors)
        FTransparencyColors = std::make_unique<QList<TColor>>();
    return *FTransparencyColors;
}

// ------------------------------------------------------------ names

QString TImageConvertProperties::GetNameByTemplate(const QString& FileName, int Page, int Pages, int X, int Y) const
{
    QString Template = FFileNameTemplate.trimmed().isEmpty() ? QStringLiteral("[Name].page##.tif") : FFileNameTemplate;
    QString PageText = QString::number(Page);
    // "##" pads the number to the digit count of Pages, so page 3 of 120 becomes "003"; a single
    // "#" takes it unpadded. The pair is collapsed first, or the number would go in twice.
    if (Template.contains(QLatin1String("##"))) {
        PageText = PageText.rightJustified(QString::number(Pages).size(), u'0');
        Template.replace(QLatin1String("##"), QLatin1String("#"));
    }
    // The page number goes in before the name, so a "#" in a source name
    // stays as it is.
    Template.replace(u'#', PageText);
    Template.replace(QLatin1String("[name]"), ExtractFileBaseName(FileName, false), Qt::CaseInsensitive);
    QString Result = WithExt(ExtractFolderPart(FileName) + Template, DefaultExt);
    // Tile numbers get at least two digits: 7 becomes "07", while 123 stays whole.
    Result.replace(QLatin1String("%col"), QString::number(X).rightJustified(2, u'0'), Qt::CaseInsensitive);
    Result.replace(QLatin1String("%row"), QString::number(Y).rightJustified(2, u'0'), Qt::CaseInsensitive);
    return Result;
}

QString TImageConvertProperties::GetFileExtension(const QString& FileName) const
{
    if (FKeepOriginalExtension) {
        // Source and target must belong to the same family: for itJPG "a.jpeg" keeps its
        // extension, but "a.png" gets DefaultExt.
        const bool KeepJPEG = FConvertType == itJPG && IsFileExtIn(FileName, {".jpg", ".jpeg", ".jpe"});
        const bool KeepTIFF = FConvertType == itTIF && IsFileExtIn(FileName, {".tif", ".tiff", ".fax", ".g3n", ".g3f"});
        if (KeepJPEG || KeepTIFF)
            return ExtractFileExt(FileName);
    }
    return u'.' + DefaultExt;
}

TPoint TImageConvertProperties::RealImageSize() const
{
    // With a source of 1000 by 800, a crop of 10-20-30-40 leaves 960 by 740. InitDestination has
    // to run first, as it fills FParams.
    return {FParams.Width - FCrop.Left - FCrop.Right, FParams.Height - FCrop.Top - FCrop.Bottom};
}

bool TImageConvertProperties::IsTransformed() const
{
    return FTIFF->IsUserDPI();
}

// ------------------------------------------------------------ overrides

void TImageConvertProperties::CmdSetDestination(const QString& Value, QString& CmdConvertType)
{
    TCustomProperties::CmdSetDestination(Value, CmdConvertType);
    // The variant defaults to EMF, so a destination typed as "wmf" has to select WMF explicitly or
    // DefaultExt would become "emf" for itWMF.
    if (GetFileExtLower(Destination()) == u"wmf")
        SetWMFType(iwtWMF);
}

void TImageConvertProperties::SetCombineFiles(bool Value)
{
    TCustomProperties::SetCombineFiles(Value);
    // Turning combining on keeps a grouping that is already chosen and picks byOneFile only over
    // byNone. The null test covers calls that arrive while the option groups are still being
    // built.
    if (!FCombine || (Value && FCombine->CombineBy() != byNone))
        return;
    FCombine->SetCombineBy(Value ? byOneFile : byNone);
}

bool TImageConvertProperties::InitDestination()
{
    // Sources may have been added after the type was set, so the extension is looked up again
    // before the base class runs.
    if (FConvertType == itWebOptimize && FileCount() > 0)
        DefaultExt = GetFileExtLower(List().Files(0));
    if (!TCustomProperties::InitDestination())
        return false;
    if (FileCount() > 0) {
        FParams = ReadImageParams(List().Paths(0));
        LoadFromParams();
    }
    if (FConvertType == itPPTX && FileCount() > 1) {
        // The trailing separator goes first so that the last folder gives the name: sources under
        // "pics/" produce "pics.pptx". A base path without a folder name falls back to the
        // translated "Images".
        QString Name = ExtractNamePart(ExcludeTrailingPathSeparator(List().BasePath()));
        if (Name.isEmpty())
            Name = TranslateText(QStringLiteral("Images"));
        SetDestination(IncludeTrailingPathSeparator(Destination()) + Name + u'.' + DefaultExt);
    }
    return true;
}

bool TImageConvertProperties::ShowWizardPage(const QString& Page)
{
    if (Page.compare(QLatin1String("PDFCompression"), Qt::CaseInsensitive) == 0)
        return false;
    // Answered here for good: the base class is not asked about paper pages.
    if (Page.startsWith(QLatin1String("Paper"), Qt::CaseInsensitive))
        return IsType({itPDF, itPS});
    if (Page.startsWith(QLatin1String("Watermark"), Qt::CaseInsensitive) && FConvertType == itWebOptimize)
        return false;
    return TCustomProperties::ShowWizardPage(Page);
}

bool TImageConvertProperties::GetwizardShowThreads()
{
    // Threads are offered only while each source is converted by itself, without grouping.
    return TCustomProperties::GetwizardShowThreads() && FCombine->CombineBy() == byNone;
}

bool TImageConvertProperties::DelayDeleteFiles()
{
    return TCustomProperties::DelayDeleteFiles() || FConvertType == itPDF;
}
