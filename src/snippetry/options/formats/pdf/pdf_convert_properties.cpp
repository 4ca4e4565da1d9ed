/*
 * Holds the settings of a PDF conversion, keeps dependent ones in step and answers which wizard
 * pages apply. The setters reach into each other: the target type changes the template's
 * extension, and the extract method may replace the whole template. Page lists and end-of-page
 * text are stored as typed or nearly so, and are worked out by CalculateExtractPages and
 * EndPageCode. The wizard answers are computed from type, method and file count and change
 * nothing.
 */
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QMetaEnum>

#include <algorithm>
#include <array>

namespace {

using TPDFC = TPDFConvertProperties;

// Indexed by the value of TPDFConvertType, so the entries must follow the order of the enum, and
// pdtPDFDelete must stay its last value.
constexpr std::array<const char*, TPDFC::pdtPDFDelete + 1> ConvertTypeExts{
    "txt", "docx", "docx", "rtf", "xlsx", "htm", "csv", "bmp",  "jpg", "tiff", "gif", "png", "wmf",
    "emf", "ps",   "eps",  "pcl", "pdf",  "dxf", "svg", "hpgl", "cgm", "ppt",  "xps", "pdf", "pdf"};

// Indexed by TPDFExtractMethod. The same texts tell IsDefaultTemplate which templates may be
// replaced, so changing one also changes which stored templates count as the user's own.
constexpr std::array<const char*, TPDFC::pemEven + 1> DefaultTemplates{
    "[Name].pdf",    "[Name].page#.pdf", "[bookmark].pdf",   "[Name].page#.pdf", "[Name].page#.pdf",
    "[barcode].pdf", "[part].pdf",       "[Name].page#.pdf", "[Name].page#.pdf", "[Name].page#.pdf"};

constexpr int DefaultEndPageCode = 19;
constexpr double PointsPerInch = 72;
constexpr int ScreenDPI = 96;

bool IsDefaultTemplate(const QString& Template)
{
    return std::any_of(DefaultTemplates.begin(), DefaultTemplates.end(), [&](const char* Default) {
        return Template.compare(QLatin1String(Default), Qt::CaseInsensitive) == 0;
    });
}

bool HasMarker(const QString& Template, const char* Marker)
{
    // Finds a plain part of the text, so a marker given without its closing bracket also matches
    // longer forms: "[bookmark" is found in "[bookmark1]".
    return Template.contains(QLatin1String(Marker), Qt::CaseInsensitive);
}

int HexCode(QStringView Text, bool& Ok)
{
    return Text.toInt(&Ok, 16);
}

}  // namespace

TPDFConvertProperties::TPDFConvertProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FSplitBookmarks(std::make_unique<TSplitBookmarks>()),
      FSplitBarcode(std::make_unique<TSplitBarcode>()), FSplitPagePart(std::make_unique<TSplitPagePart>()),
      FTitle(std::make_unique<TPageTitle>()), FPaper(std::make_unique<TPaperProperties>(this)),
      FPicture(std::make_unique<TPictureProperties>(this)), FJPEG(std::make_unique<TJPEGFileProperties>(this)),
      FTIFF(std::make_unique<TTIFFileProperties>(this)), FPDF(std::make_unique<TPDFFileProperties>(this)),
      FEncrypt(std::make_unique<TPDFEncryptProperties>()), FWatermark(std::make_unique<TWatermarkProperties>(this))
{
    FPropertyOptions.setFlag(potControlCombine, false);
    FTitle->Header()->SetVisible(false);
    FTitle->Footer()->SetVisible(false);
    FPaper->SetOptions(TPaperProperties::ppoAutosize);
    SetConvertType(pdtTXT);
    SetEndPageStr({});
    SetbSeparateFiles(false);
    // Written to the field, since SetFileNameTemplate would raise FFileNameTemplateSetup. It
    // follows SetConvertType, which rewrites the extension, and precedes SetExtractMethod, which
    // finds neither a default template nor a marker in this text and so leaves it and the flag
    // alone.
    FFileNameTemplate = QStringLiteral("[Name].page#.txt");
    FFileNameTemplateSetup = false;
    SetExtractMethod(pemNone);
}

TPDFConvertProperties::~TPDFConvertProperties() = default;

QString TPDFConvertProperties::ConvertTypeExt(TPDFConvertType Value)
{
    return QLatin1String(ConvertTypeExts.at(size_t(Value)));
}

QString TPDFConvertProperties::DefaultTemplate(TPDFExtractMethod Method)
{
    return QLatin1String(DefaultTemplates.at(size_t(Method)));
}

bool TPDFConvertProperties::IsType(std::initializer_list<TPDFConvertType> Types) const
{
    return std::find(Types.begin(), Types.end(), FConvertType) != Types.end();
}

bool TPDFConvertProperties::IsMethod(std::initializer_list<TPDFExtractMethod> Methods) const
{
    return std::find(Methods.begin(), Methods.end(), FExtractMethod) != Methods.end();
}

void TPDFConvertProperties::SetConvertType(TPDFConvertType Value)
{
    FConvertType = Value;
    DefaultExt = ConvertTypeExt(Value);
    // Only the extension changes: "[Name].page#.txt" becomes "[Name].page#.jpg" for pdtJPG. The
    // field is set directly, so that choosing a type does not count as setting up a template.
    FFileNameTemplate = ExtractFileBaseName(FFileNameTemplate, true) + u'.' + DefaultExt;
    // -1 means no limit on the rows of a combined image; CalculateImageDimensions treats any value
    // below 1 that way.
    if (!IsType({pdtBMP, pdtJPG, pdtGIF, pdtPNG}))
        FPagesByHeight = -1;
    // Comes after the extension was changed, because SetExtractMethod compares the template with
    // the defaults, which all end in ".pdf".
    if (Value == pdtPDFDelete) {
        SetExtractMethod(pemPages);
        FCombineMethod = cmNone;
    }
    if (Value == pdtPDF)
        FSingleImage = true;
}

void TPDFConvertProperties::SetFileNameTemplate(const QString& Value)
{
    FFileNameTemplate = Value;
    FFileNameTemplateSetup = true;
}

void TPDFConvertProperties::SetEndPageStr(const QString& Value)
{
    FEndPageStr = Value;
    if (!Value.startsWith(QLatin1String("0x")))
        return;
    bool Ok = false;
    // Only the two characters after "0x" are read: "0x0C" becomes the single character 12, a form
    // feed. For "0x00" or digits that are not hexadecimal the text stays as typed.
    const int Code = HexCode(QStringView(Value).mid(2, 2), Ok);
    if (Ok && Code > 0)
        FEndPageStr = QChar(char16_t(Code));
}

QString TPDFConvertProperties::EndPageCode() const
{
    QString Result;
    for (qsizetype I = 0; I < FEndPageStr.size(); ++I) {
        // "$" and two hexadecimal digits give one character: "A$0DB" becomes "A", a carriage
        // return and "B". A pair that is no such number gives DefaultEndPageCode and is consumed
        // as well. A "$" with fewer than two characters behind it is copied literally.
        if (FEndPageStr.at(I) == u'$' && I + 2 < FEndPageStr.size()) {
            bool Ok = false;
            const int Code = HexCode(QStringView(FEndPageStr).mid(I + 1, 2), Ok);
            Result += QChar(char16_t(Ok && Code >= 0 ? Code : DefaultEndPageCode));
            I += 2;
            continue;
        }
        Result += FEndPageStr.at(I);
    }
    return Result;
}

void TPDFConvertProperties::SetbSeparateFiles(bool Value)
{
    FbSeparateFiles = Value;
    // FSingleImage is kept as the opposite of FbSeparateFiles here, but SetConvertType can set it
    // on its own for pdtPDF.
    FSingleImage = !Value;
}

void TPDFConvertProperties::SetCombineIntervalsCmd(bool Value)
{
    // false changes nothing; it does not bring back an earlier combine method.
    if (Value)
        FCombineMethod = cmIntervals;
}

void TPDFConvertProperties::SetExtractMethod(TPDFExtractMethod Value)
{
    FExtractMethod = Value;
    // A marker that belongs to another method could not be filled in. "[barcode].pdf" is therefore
    // replaced on a change to pemPages, while a template of the user's own such as
    // "scan_[Name].pdf" is kept.
    const bool Foreign = (Value != pemBookmarks && HasMarker(FFileNameTemplate, "[bookmark]"))
                         || (Value != pemBarcode && HasMarker(FFileNameTemplate, "[barcode]"))
                         || (Value != pemPagePart && HasMarker(FFileNameTemplate, "[part]"));
    if (IsDefaultTemplate(FFileNameTemplate) || Foreign)
        SetFileNameTemplate(DefaultTemplate(Value));
    FPropertyOptions.setFlag(potCanConvertToItself, Value != pemNone);
}

void TPDFConvertProperties::SetDefaultTemplate()
{
    // The open marker also keeps variants such as "[bookmark1]". Methods without a marker of their
    // own, pemNone included, get the template of pemPages.
    if (FExtractMethod == pemBookmarks && HasMarker(FFileNameTemplate, "[bookmark"))
        return;
    SetFileNameTemplate(FExtractMethod == pemBookmarks || FExtractMethod == pemBarcode || FExtractMethod == pemPagePart
                            ? DefaultTemplate(FExtractMethod)
                            : DefaultTemplate(pemPages));
}

void TPDFConvertProperties::SetRotate(TPDFRotate Value)
{
    FRotate = Value;
    // In the order of TPDFRotate; the angles must match the switch in SetRotationAngle, so that
    // either setter leaves the same pair.
    static constexpr std::array<int, prtFlipVertical + 1> Angles{0, 270, 90, 180};
    FRotationAngle = Angles.at(size_t(Value));
}

void TPDFConvertProperties::SetRotationAngle(int Value)
{
    FRotationAngle = Value;
    switch (Value) {
    case 0: FRotate = prtNone; break;
    case 90: FRotate = prtCW; break;
    case 180: FRotate = prtFlipVertical; break;
    case 270: FRotate = prtCCW; break;
    default: break;
    }
}

void TPDFConvertProperties::SetPDFEngine(int Value)
{
    // Numbers outside the enum range are ignored and the engine stays as it was.
    if (Value >= enPDFEngine && Value <= enGhost)
        FPDFEngineType = TPDFEngineType(Value);
}

QString TPDFConvertProperties::CalculateExtractPages(int PageCount) const
{
    // "[k]" counts pages from the end, with "[1]" as the last one. For 10 pages "1-3,[2]" becomes
    // "1-3,9", since 10 - 2 + 1 = 9. Text outside brackets is copied unchanged, and so is the rest
    // from a "[" that is never closed.
    QString Result;
    qsizetype Pos = 0;
    while (Pos < FExtractPages.size()) {
        const qsizetype Open = FExtractPages.indexOf(u'[', Pos);
        const qsizetype Close = Open < 0 ? -1 : FExtractPages.indexOf(u']', Open);
        if (Close < 0) {
            Result += FExtractPages.mid(Pos);
            break;
        }
        Result += FExtractPages.mid(Pos, Open - Pos);
        const QString Number = FExtractPages.mid(Open + 1, Close - Open - 1);
        bool Ok = false;
        const int K = Number.trimmed().toInt(&Ok);
        if (!Ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Number));
        // Computed in 64 bits, because an extreme negative number in the brackets would overflow
        // int.
        Result += QString::number(qint64(PageCount) - K + 1);
        Pos = Close + 1;
    }
    return Result;
}

QPoint TPDFConvertProperties::CalculateImageDimensions(int PageCount, int W, int H) const
{
    const int Across = std::max<int>(FPagesByWidth, 1);
    // Rounds up to whole rows: 7 pages with 3 across need (7 - 1) / 3 + 1 = 3 rows. Pages of 100 x
    // 50 then give 300 x 150, or 300 x 100 when FPagesByHeight is 2.
    const int Rows = (PageCount - 1) / Across + 1;
    const int Down = FPagesByHeight > 0 ? std::min(FPagesByHeight, Rows) : Rows;
    return {W * Across, H * Down};
}

// ------------------------------------------------------------ wizard answers

bool TPDFConvertProperties::IsNeedRender() const
{
    return IsType({pdtDOC, pdtXLS, pdtHTML});
}

bool TPDFConvertProperties::IsNeedTemplate() const
{
    // The range test relies on the enum order: a type inserted between pdtBMP and pdtEPS needs a
    // template at once. wizardShowGrayscale depends on the order in the same way.
    if (FConvertType == pdtTXT || FConvertType == pdtDXF || (FConvertType >= pdtBMP && FConvertType <= pdtEPS))
        return true;
    return FConvertType == pdtPDF && IsMethod({pemPages, pemBlanks, pemBarcode, pemPagePart});
}

bool TPDFConvertProperties::IsNeedCombine() const
{
    return IsType({pdtBMP, pdtJPG, pdtGIF, pdtPNG});
}

bool TPDFConvertProperties::WizardSelectCombi() const
{
    return FileCount() > 1 && IsType({pdtTIF, pdtPDF});
}

bool TPDFConvertProperties::WizardSelectFile() const
{
    return FileCount() == 1 && FConvertType == pdtPDFDelete;
}

bool TPDFConvertProperties::WizardSelectFolder() const
{
    // At most one of the three selection answers is true. Three files to pdtTIF give
    // WizardSelectCombi, three to pdtJPG or an empty list give this one, and a single file gives
    // WizardSelectFile for pdtPDFDelete and none otherwise.
    return FileCount() != 1 && !WizardSelectCombi();
}

bool TPDFConvertProperties::wizardShowExtractPages() const
{
    return FConvertType == pdtPDF && !CombineFiles();
}

bool TPDFConvertProperties::wizardShowGrayscale() const
{
    return FConvertType >= pdtBMP && FConvertType <= pdtEMF;
}

bool TPDFConvertProperties::WizardShowPagePart() const
{
    return FConvertType == pdtPDF && FExtractMethod == pemPagePart;
}

bool TPDFConvertProperties::WizardShowRotate() const
{
    return !IsType({pdtTXT, pdtCSV});
}

bool TPDFConvertProperties::WizardShowSplitTemplate() const
{
    // Needs exactly one file and allows pemBookmarks; WizardShowUnite ignores the file count and
    // leaves bookmarks out.
    return FileCount() == 1 && IsMethod({pemPages, pemBookmarks, pemOdd, pemEven}) && FConvertType != pdtPDFDelete;
}

bool TPDFConvertProperties::WizardShowUnite() const
{
    return IsMethod({pemPages, pemOdd, pemEven}) && FConvertType != pdtPDFDelete;
}

bool TPDFConvertProperties::WizardSplitterShowBarcode() const
{
    return FConvertType == pdtPDF && FExtractMethod == pemBarcode;
}

bool TPDFConvertProperties::WizardSplitterShowExtractPages() const
{
    return FConvertType == pdtPDF && IsMethod({pemPages, pemOdd, pemEven});
}

bool TPDFConvertProperties::WizardSplitterShowFileSize() const
{
    return FConvertType == pdtPDF && FExtractMethod == pemFileSize;
}

// ------------------------------------------------------------ overrides

bool TPDFConvertProperties::InitDestination()
{
    const bool Result = TCustomProperties::InitDestination();
    if (!Result || FileCount() < 1)
        return Result;
    TxPDF Document;
    // A first file that cannot be opened or has no pages only leaves the sizes unset; the base
    // class's success still stands.
    if (!Document.LoadFromFileEx(List().Paths(0), FPassword) || Document.PageCount() < 1)
        return Result;
    const double Width = Document.PageWidth(1);
    const double Height = Document.PageHeight(1);
    // A size the user chose to store is not overwritten. Otherwise page 1 of the first file
    // decides: 612 points wide is 612 / 72 = 8.5 inches.
    if (!FPicture->StoreSize())
        FPicture->InitSize(ScreenDPI, Width / PointsPerInch, Height / PointsPerInch);
    FPaper->SetPaperSize(Width, Height, TPaperProperties::puPoints);
    return Result;
}

void TPDFConvertProperties::SetConvertTypeStr(const QString& Value)
{
    const qsizetype Colon = Value.indexOf(u':');
    TCustomProperties::SetConvertTypeStr(Colon < 0 ? Value : Value.left(Colon));
    if (Colon < 0)
        return;
    // "PDF:odd" selects pemOdd; case and blanks around the name do not matter. An unknown or empty
    // name falls back to pemPages, while a text without a colon leaves the method alone.
    const QByteArray Name = "pem" + Value.mid(Colon + 1).trimmed().toLatin1().toLower();
    const QMetaEnum Methods = QMetaEnum::fromType<TPDFExtractMethod>();
    for (int I = 0; I < Methods.keyCount(); ++I)
        if (QByteArray(Methods.key(I)).toLower() == Name) {
            SetExtractMethod(TPDFExtractMethod(Methods.value(I)));
            return;
        }
    SetExtractMethod(pemPages);
}

QString TPDFConvertProperties::GetConvertValue() const
{
    const QString Type = GetConvertTypeCmd();
    if (FExtractMethod == pemNone)
        return Type;
    const QString Method = QString::fromLatin1(QMetaEnum::fromType<TPDFExtractMethod>().valueToKey(FExtractMethod));
    // Drops the "pem" that SetConvertTypeStr puts back. The enum names are thus part of the
    // command text, and renaming a constant changes the words that are accepted.
    return Type + u':' + Method.mid(3);
}

void TPDFConvertProperties::LoadFromIni(IXMLIni& Ini)
{
    // Taken before the base class loads, so for types other than pdtTIF the value held before
    // loading wins over a loaded one.
    const bool Separate = FbSeparateFiles;
    TCustomProperties::LoadFromIni(Ini);
    // Goes through the setter to bring DefaultExt, the template and the dependent fields in line
    // with the type. SetbSeparateFiles has to follow, as pdtPDF sets FSingleImage here.
    SetConvertType(FConvertType);
    if (FConvertType != pdtTIF)
        SetbSeparateFiles(Separate);
}

bool TPDFConvertProperties::CanStart()
{
    // SetFileNameTemplate accepts any text, so a "[bookmark]" template can meet a method that
    // supplies no bookmarks; the start is refused then.
    return TCustomProperties::CanStart()
           && !(HasMarker(FFileNameTemplate, "[bookmark]") && FExtractMethod != pemBookmarks)
           && FExtractMethod != pemPagePart;
}

bool TPDFConvertProperties::ShowWizardPage(const QString& Page)
{
    // Checked first, so these pages stay hidden for pdtPDFDelete whatever the base class would
    // answer.
    if (FConvertType == pdtPDFDelete)
        for (const char* Hidden : {"Watermark", "Header", "Footer", "HeaderImage", "FooterImage"})
            if (Page.compare(QLatin1String(Hidden), Qt::CaseInsensitive) == 0)
                return false;
    // The converter's own pages carry their conditions in the scheme; the
    // PDF option group must not hide them for targets other than PDF.
    for (const char* Own : {"PDFPageBreak", "PDFCSVFormat", "PDFPCLOptions", "PDFRender", "PDFOCRLanguage", "PDFRotate",
                            "PDFFileTemplate", "PDFExtractPages", "PDFPagePart"})
        if (Page.compare(QLatin1String(Own), Qt::CaseInsensitive) == 0)
            return true;
    return TCustomProperties::ShowWizardPage(Page);
}
