/*
 * Keeps the options in private fields behind Qt properties, so that they can be read and written
 * by name as well as through the typed getters and setters. Most setters store one value, but some
 * change a second field too, as SetbSeparateFiles does, so the order of writes can decide the
 * result. Properties marked STORED false hold nothing of their own: they are second views of a
 * stored field, such as PDFEngine for PDFEngineType, or answers for the wizard. The nested groups
 * are separate objects that this set owns and hands out as plain pointers.
 */
#pragma once
// The option set of the PDF converter product and of its splitting and
// extracting modes: target format, pages to extract, how a PDF is split,
// rotation, rendering and the file-name template of the pieces.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/formats/pdf/pdf_split_settings.h"
#include "snippetry/options/page_title.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/options/watermark_properties.h"

#include <QFlags>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

// Default class infos such as "2097152" for SplitFileSize and ";" for Delimiter repeat as text
// what the field initialisers below set, so a changed default has to be changed in both places.
// The QObject* properties have no WRITE: a nested group is changed through its own properties and
// cannot be swapped for another object.
class TPDFConvertProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TPDFConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString FileNameTemplate READ FileNameTemplate WRITE SetFileNameTemplate)
    Q_PROPERTY(int FileNameTemplateCounter READ FileNameTemplateCounter WRITE SetFileNameTemplateCounter)
    Q_PROPERTY(QString EndPageStr READ EndPageStr WRITE SetEndPageStr)
    Q_PROPERTY(int CSVMethod READ CSVMethod WRITE SetCSVMethod)
    Q_PROPERTY(bool bSeparateFiles READ bSeparateFiles WRITE SetbSeparateFiles)
    Q_PROPERTY(bool SingleImage READ SingleImage WRITE SetSingleImage)
    Q_PROPERTY(bool CombineImage READ CombineImage WRITE SetCombineImage)
    Q_PROPERTY(qint8 PagesByWidth READ PagesByWidth WRITE SetPagesByWidth)
    Q_PROPERTY(int PagesByHeight READ PagesByHeight WRITE SetPagesByHeight)
    Q_PROPERTY(QString ExtractPages READ ExtractPages WRITE SetExtractPages)
    Q_PROPERTY(int CombinePages READ CombinePages WRITE SetCombinePages)
    Q_PROPERTY(TPDFCombineMethod CombineMethod READ CombineMethod WRITE SetCombineMethod)
    Q_PROPERTY(bool CombineIntervalsCmd READ CombineIntervalsCmd WRITE SetCombineIntervalsCmd STORED false)
    Q_PROPERTY(TPDFExtractMethod ExtractMethod READ ExtractMethod WRITE SetExtractMethod)
    Q_PROPERTY(int BlankCount READ BlankCount WRITE SetBlankCount)
    Q_PROPERTY(int BlankTolerance READ BlankTolerance WRITE SetBlankTolerance)
    Q_PROPERTY(int CmdOldBlankTolerance READ CmdOldBlankTolerance WRITE SetCmdOldBlankTolerance STORED false)
    Q_PROPERTY(QObject* SplitBookmarks READ SplitBookmarks)
    Q_PROPERTY(QObject* SplitBarcode READ SplitBarcode)
    Q_PROPERTY(QObject* SplitPagePart READ SplitPagePart)
    Q_PROPERTY(int SplitFileSize READ SplitFileSize WRITE SetSplitFileSize)
    Q_PROPERTY(TPDFRotate Rotate READ Rotate WRITE SetRotate)
    Q_PROPERTY(int RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(bool ReverseNumerating READ ReverseNumerating WRITE SetReverseNumerating)
    Q_PROPERTY(TPDFRenderItems RenderItems READ RenderItems WRITE SetRenderItems)
    Q_PROPERTY(bool UseOO READ UseOO WRITE SetUseOO)
    Q_PROPERTY(bool ApplyURL READ ApplyURL WRITE SetApplyURL)
    Q_PROPERTY(bool GnosticeSplit READ GnosticeSplit WRITE SetGnosticeSplit)
    Q_PROPERTY(bool ConvertXtreme READ ConvertXtreme WRITE SetConvertXtreme)
    Q_PROPERTY(QString Delimiter READ Delimiter WRITE SetDelimiter)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(QString Lang READ Lang WRITE SetLang)
    Q_PROPERTY(bool ForceOCR READ ForceOCR WRITE SetForceOCR)
    Q_PROPERTY(QString OCRPagePartStr READ OCRPagePartStr WRITE SetOCRPagePartStr)
    Q_PROPERTY(TPDFPostProcess PostProcess READ PostProcess WRITE SetPostProcess)
    Q_PROPERTY(bool CmdPostProcessGrayscale READ CmdPostProcessGrayscale WRITE SetCmdPostProcessGrayscale STORED false)
    Q_PROPERTY(QString ErrorFolder READ ErrorFolder WRITE SetErrorFolder)
    Q_PROPERTY(TPDFEngineType PDFEngineType READ PDFEngineType WRITE SetPDFEngineType)
    Q_PROPERTY(int PDFEngine READ PDFEngine WRITE SetPDFEngine STORED false)
    Q_PROPERTY(QObject* Title READ Title)
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(QObject* Picture READ Picture)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* Encrypt READ Encrypt)
    Q_PROPERTY(QObject* Watermark READ Watermark)
    Q_PROPERTY(bool _IsNeedRender READ IsNeedRender STORED false)
    Q_PROPERTY(bool _IsNeedTemplate READ IsNeedTemplate STORED false)
    Q_PROPERTY(bool _IsNeedCombine READ IsNeedCombine STORED false)
    Q_PROPERTY(bool WizardSelectCombi READ WizardSelectCombi STORED false)
    Q_PROPERTY(bool WizardSelectFile READ WizardSelectFile STORED false)
    Q_PROPERTY(bool WizardSelectFolder READ WizardSelectFolder STORED false)
    Q_PROPERTY(bool WizardShowBlankTolerance READ WizardShowBlankTolerance STORED false)
    Q_PROPERTY(bool WizardShowBookmarks READ WizardShowBookmarks STORED false)
    Q_PROPERTY(bool wizardShowExtractPages READ wizardShowExtractPages STORED false)
    Q_PROPERTY(bool wizardShowGrayscale READ wizardShowGrayscale STORED false)
    Q_PROPERTY(bool WizardShowOCR READ WizardShowOCR STORED false)
    Q_PROPERTY(bool WizardShowPagePart READ WizardShowPagePart STORED false)
    Q_PROPERTY(bool WizardShowRotate READ WizardShowRotate STORED false)
    Q_PROPERTY(bool WizardShowSplitTemplate READ WizardShowSplitTemplate STORED false)
    Q_PROPERTY(bool WizardShowUnite READ WizardShowUnite STORED false)
    Q_PROPERTY(bool WizardSplitterShowBarcode READ WizardSplitterShowBarcode STORED false)
    Q_PROPERTY(bool WizardSplitterShowExtractPages READ WizardSplitterShowExtractPages STORED false)
    Q_PROPERTY(bool WizardSplitterShowFileSize READ WizardSplitterShowFileSize STORED false)
    Q_CLASSINFO("default:FileNameTemplate", "[Name].page#.txt")
    Q_CLASSINFO("default:FileNameTemplateCounter", "1")
    Q_CLASSINFO("default:SingleImage", "True")
    Q_CLASSINFO("default:PagesByWidth", "1")
    Q_CLASSINFO("default:PagesByHeight", "-1")
    Q_CLASSINFO("default:CombinePages", "1")
    Q_CLASSINFO("default:BlankCount", "1")
    Q_CLASSINFO("default:BlankTolerance", "5")
    Q_CLASSINFO("default:SplitFileSize", "2097152")
    Q_CLASSINFO("default:RenderItems", "ritText|ritShape|ritImages")
    Q_CLASSINFO("default:UseOO", "True")
    Q_CLASSINFO("default:Delimiter", ";")
    Q_CLASSINFO("default:OCRPagePartStr", "(0,0,0,0)")
    Q_CLASSINFO("password", "Password")

public:
    enum TPDFConvertType
    {
        pdtTXT,
        pdtDOC,
        pdtDOCX,
        pdtRTF,
        pdtXLS,
        pdtHTML,
        pdtCSV,
        pdtBMP,
        pdtJPG,
        pdtTIF,
        pdtGIF,
        pdtPNG,
        pdtWMF,
        pdtEMF,
        pdtPS,
        pdtEPS,
        pdtPCL,
        pdtPDF,
        pdtDXF,
        pdtSVG,
        pdtHPGL,
        pdtCGM,
        pdtPPT,
        pdtXPS,
        pdtPDFSlice,
        pdtPDFDelete
    };
    // Q_ENUM registers the enumerator names with the meta-object system. Renaming an enumerator
    // therefore also changes the text under which QMetaEnum finds its value.
    Q_ENUM(TPDFConvertType)
    enum TPDFExtractMethod
    {
        // The initial method. The wizard answers below that compare with one single method, such
        // as WizardShowBookmarks, are then false.
        pemNone,
        pemPages,
        pemBookmarks,
        pemBlanks,
        pemQuick,
        pemBarcode,
        pemPagePart,
        pemFileSize,
        pemOdd,
        pemEven
    };
    Q_ENUM(TPDFExtractMethod)
    enum TPDFCombineMethod
    {
        cmNone,
        cmPages,
        // The one value for which CombineIntervalsCmd reads true; cmPages and cmNone both read
        // false there.
        cmIntervals
    };
    Q_ENUM(TPDFCombineMethod)
    enum TPDFRotate
    {
        prtNone,
        prtCCW,
        prtCW,
        prtFlipVertical
    };
    Q_ENUM(TPDFRotate)
    enum TPDFEngineType
    {
        // The order matters: the PDFEngine property exchanges these as plain integers, 0 for
        // enPDFEngine up to 3 for enGhost. A new engine belongs at the end, since one put in
        // between would shift the numbers that callers already pass.
        enPDFEngine,
        enSautin,
        enSEDQuickPDF,
        enGhost
    };
    Q_ENUM(TPDFEngineType)
    enum TPDFPostProcessType
    {
        // The only flag so far. A further one needs its own bit (0x2, 0x4 and so on), and
        // IsPostProcess would then no longer mean the same as CmdPostProcessGrayscale.
        pptGrayscale = 0x1
    };
    Q_DECLARE_FLAGS(TPDFPostProcess, TPDFPostProcessType)
    Q_FLAG(TPDFPostProcess)
    enum TPDFRenderItemsType
    {
        // One bit each, so that the items combine freely: text and images without shapes is 0x1 |
        // 0x4 = 0x5, and the default of all three is 0x7.
        ritText = 0x1,
        ritShape = 0x2,
        ritImages = 0x4
    };
    Q_DECLARE_FLAGS(TPDFRenderItems, TPDFRenderItemsType)
    Q_FLAG(TPDFRenderItems)

    explicit TPDFConvertProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TPDFConvertProperties() override;

    static QString ConvertTypeExt(TPDFConvertType Value);
    static QString DefaultTemplate(TPDFExtractMethod Method);

    // --- published options
    TPDFConvertType ConvertType() const { return FConvertType; }
    void SetConvertType(TPDFConvertType Value);
    const QString& FileNameTemplate() const { return FFileNameTemplate; }
    // Also marks the template as the user's.
    void SetFileNameTemplate(const QString& Value);
    // Tells a template written through SetFileNameTemplate from one that nobody has chosen. It is
    // no Q_PROPERTY, so code that walks the properties by name does not see it.
    bool FileNameTemplateSetup() const { return FFileNameTemplateSetup; }
    int FileNameTemplateCounter() const { return FFileNameTemplateCounter; }
    // The number that the first piece gets, not a running count: GetFileNameByTemplate computes
    // Page + counter - 1, so a counter of 5 numbers pages 1, 2, 3 as 5, 6, 7. The value is not
    // checked; 0 starts the numbering at 0.
    void SetFileNameTemplateCounter(int Value) { FFileNameTemplateCounter = Value; }
    const QString& EndPageStr() const { return FEndPageStr; }
    // "0x<hh>" with a positive code becomes that single character.
    void SetEndPageStr(const QString& Value);
    int CSVMethod() const { return FCSVMethod; }
    // A bare integer without an enum behind it; it is stored unchecked, so whoever reads it has to
    // deal with unknown values.
    void SetCSVMethod(int Value) { FCSVMethod = Value; }
    bool bSeparateFiles() const { return FbSeparateFiles; }
    // SingleImage becomes the opposite.
    void SetbSeparateFiles(bool Value);
    bool SingleImage() const { return FSingleImage; }
    // The link between the two options runs one way. SetbSeparateFiles rewrites SingleImage, but
    // this setter leaves bSeparateFiles alone, so when both are written the later call decides
    // SingleImage.
    void SetSingleImage(bool Value) { FSingleImage = Value; }
    bool CombineImage() const { return FCombineImage; }
    void SetCombineImage(bool Value) { FCombineImage = Value; }
    qint8 PagesByWidth() const { return FPagesByWidth; }
    // The parameter has eight bits, unlike the int of PagesByHeight. An int argument is narrowed
    // to -128..127 before it gets here: 200 would arrive as -56.
    void SetPagesByWidth(qint8 Value) { FPagesByWidth = Value; }
    int PagesByHeight() const { return FPagesByHeight; }
    // Negative values are accepted, and the initial value is itself -1, so a reader must not use
    // the number as a count without testing it first.
    void SetPagesByHeight(int Value) { FPagesByHeight = Value; }
    const QString& ExtractPages() const { return FExtractPages; }
    // Kept as typed, without parsing. "[k]" counts from the end and can be resolved only when the
    // page count is known: CalculateExtractPages turns "[1]" into 10 and "[3]" into 8 for a
    // document of 10 pages. A malformed number therefore shows up there and not here.
    void SetExtractPages(const QString& Value) { FExtractPages = Value; }
    int CombinePages() const { return FCombinePages; }
    void SetCombinePages(int Value) { FCombinePages = Value; }
    TPDFCombineMethod CombineMethod() const { return FCombineMethod; }
    void SetCombineMethod(TPDFCombineMethod Value) { FCombineMethod = Value; }
    // Derived from CombineMethod, so there is no second field to keep in step. After writing False
    // it can still read true, because that write does not take cmIntervals back.
    bool CombineIntervalsCmd() const { return FCombineMethod == cmIntervals; }
    // True chooses cmIntervals; False changes nothing.
    void SetCombineIntervalsCmd(bool Value);
    TPDFExtractMethod ExtractMethod() const { return FExtractMethod; }
    // Resets a default or foreign template to the method's default and
    // sets whether the set may convert into its own format.
    void SetExtractMethod(TPDFExtractMethod Value);
    int BlankCount() const { return FBlankCount; }
    void SetBlankCount(int Value) { FBlankCount = Value; }
    int BlankTolerance() const { return FBlankTolerance; }
    void SetBlankTolerance(int Value) { FBlankTolerance = Value; }
    // Write-only on the command line; reads the tolerance back in the old
    // unit.
    int CmdOldBlankTolerance() const { return FBlankTolerance / OldToleranceScale; }
    // Shares one field with BlankTolerance, so the later of the two writes wins. An old value of 3
    // is stored as 300 and reads back as 3, while the default of 5 reads back as 0, because the
    // integer division drops the remainder.
    void SetCmdOldBlankTolerance(int Value) { FBlankTolerance = Value * OldToleranceScale; }
    // This and the other group getters return a pointer that the set still owns. Callers must not
    // delete it or keep it beyond the life of the set.
    TSplitBookmarks* SplitBookmarks() const { return FSplitBookmarks.get(); }
    TSplitBarcode* SplitBarcode() const { return FSplitBarcode.get(); }
    TSplitPagePart* SplitPagePart() const { return FSplitPagePart.get(); }
    int SplitFileSize() const { return FSplitFileSize; }
    // Independent of SplitSize in the nested PDF group, which is a separate 64-bit field: writing
    // one does not change the other.
    void SetSplitFileSize(int Value) { FSplitFileSize = Value; }
    TPDFRotate Rotate() const { return FRotate; }
    void SetRotate(TPDFRotate Value);
    // Rotate alone does not tell the whole rotation: an angle such as 45 leaves Rotate at its
    // earlier choice, so a reader has to look at both.
    int RotationAngle() const { return FRotationAngle; }
    // 0, 90, 180 and 270 also choose Rotate; other angles leave it.
    void SetRotationAngle(int Value);
    bool ReverseNumerating() const { return FReverseNumerating; }
    void SetReverseNumerating(bool Value) { FReverseNumerating = Value; }
    TPDFRenderItems RenderItems() const { return FRenderItems; }
    // Replaces the whole set and does not add to it. An empty set is accepted and means that no
    // item is chosen.
    void SetRenderItems(TPDFRenderItems Value) { FRenderItems = Value; }
    bool UseOO() const { return FUseOO; }
    void SetUseOO(bool Value) { FUseOO = Value; }
    bool ApplyURL() const { return FApplyURL; }
    void SetApplyURL(bool Value) { FApplyURL = Value; }
    bool GnosticeSplit() const { return FGnosticeSplit; }
    void SetGnosticeSplit(bool Value) { FGnosticeSplit = Value; }
    bool ConvertXtreme() const { return FConvertXtreme; }
    void SetConvertXtreme(bool Value) { FConvertXtreme = Value; }
    const QString& Delimiter() const { return FDelimiter; }
    // A string and not a character, so it may be empty or longer than one character; neither is
    // rejected here.
    void SetDelimiter(const QString& Value) { FDelimiter = Value; }
    // The "password" class info in the property list refers to this property by its name, so the
    // two have to be renamed together. It is a different value from the owner and user passwords
    // held in Encrypt.
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& Value) { FPassword = Value; }
    const QString& Lang() const { return FLang; }
    void SetLang(const QString& Value) { FLang = Value; }
    bool ForceOCR() const { return FForceOCR; }
    void SetForceOCR(bool Value) { FForceOCR = Value; }
    const TRect& OCRPagePart() const { return FOCRPagePart; }
    // Of the two setters for this rectangle, this is the one that can give it a size, since
    // writing the text form empties it. Code that copies the options by property name has to carry
    // the rectangle over separately.
    void SetOCRPagePart(const TRect& Value) { FOCRPagePart = Value; }
    QString OCRPagePartStr() const { return RectToStr(FOCRPagePart); }
    // The text is not read back: the rectangle becomes empty.
    void SetOCRPagePartStr(const QString&) { FOCRPagePart = {}; }
    TPDFPostProcess PostProcess() const { return FPostProcess; }
    void SetPostProcess(TPDFPostProcess Value) { FPostProcess = Value; }
    bool CmdPostProcessGrayscale() const { return FPostProcess.testFlag(pptGrayscale); }
    // False clears the bit here, unlike SetCombineIntervalsCmd, where False has no effect. Other
    // bits in the set keep their state.
    void SetCmdPostProcessGrayscale(bool Value) { FPostProcess.setFlag(pptGrayscale, Value); }
    const QString& ErrorFolder() const { return FErrorFolder; }
    void SetErrorFolder(const QString& Value) { FErrorFolder = Value; }
    TPDFEngineType PDFEngineType() const { return FPDFEngineType; }
    void SetPDFEngineType(TPDFEngineType Value) { FPDFEngineType = Value; }
    // Reads the same field as PDFEngineType, as an ordinal: enSEDQuickPDF gives 2.
    int PDFEngine() const { return int(FPDFEngineType); }
    // Ordinals outside the engine list are ignored.
    void SetPDFEngine(int Value);

    // --- nested option groups
    TPageTitle* Title() const { return FTitle.get(); }
    TPaperProperties* Paper() const { return FPaper.get(); }
    TPictureProperties* Picture() const { return FPicture.get(); }
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TPDFEncryptProperties* Encrypt() const { return FEncrypt.get(); }
    TWatermarkProperties* Watermark() const { return FWatermark.get(); }

    // --- not published
    QSize ImageSize() const { return FImageSize; }
    // Not a property, so it is reachable from C++ code alone and is lost when the options are
    // copied or saved by property name. Until it is set the size is 1024 by 768.
    void SetImageSize(QSize Value) { FImageSize = Value; }

    // --- wizard answers
    bool IsNeedRender() const;
    // This answer and its two neighbours are published with a leading underscore
    // (_IsNeedTemplate), so a lookup by property name needs that form and not the method's name.
    bool IsNeedTemplate() const;
    bool IsNeedCombine() const;
    bool WizardSelectCombi() const;
    bool WizardSelectFile() const;
    bool WizardSelectFolder() const;
    // Looks at the extract method alone and not at the target type, so it stays true when the
    // convert type changes.
    bool WizardShowBlankTolerance() const { return FExtractMethod == pemBlanks; }
    bool WizardShowBookmarks() const { return FExtractMethod == pemBookmarks; }
    // The small first letter is part of the property name as well. Qt compares property names
    // exactly, so correcting the spelling would break every lookup by the present name.
    bool wizardShowExtractPages() const;
    bool wizardShowGrayscale() const;
    // Constant, whatever ForceOCR, Lang and the OCR rectangle hold. The property still answers a
    // lookup by name.
    bool WizardShowOCR() const { return false; }
    bool WizardShowPagePart() const;
    bool WizardShowRotate() const;
    bool WizardShowSplitTemplate() const;
    bool WizardShowUnite() const;
    bool WizardSplitterShowBarcode() const;
    bool WizardSplitterShowExtractPages() const;
    bool WizardSplitterShowFileSize() const;

    // --- operations
    // The page separator with "$<hh>" written as that character (19 when
    // <hh> is no hexadecimal number).
    QString EndPageCode() const;
    void SetDefaultTemplate();
    // ExtractPages with every "[k]" as PageCount - k + 1; raises
    // EConvertError when k is no integer.
    QString CalculateExtractPages(int PageCount) const;
    QPoint CalculateImageDimensions(int PageCount, int W, int H) const;
    // The name of piece Page of Pages (pdf_convert_templates.cpp).
    QString GetFileNameByTemplate(const QString& Template, const QString& FileName, int CurrentCounter, int Page,
                                  int Pages, const QString& Bookmark, bool Preview) const;
    // Compares with the empty set, so any flag makes it true, including ones added later.
    bool IsPostProcess() const { return FPostProcess != TPDFPostProcess(); }

    // --- overrides
    bool InitDestination() override;
    // "PDF:Bookmarks" also chooses the extract method.
    void SetConvertTypeStr(const QString& Value) override;
    // The type with ":" and the extract method's word when there is a method.
    QString GetConvertValue() const override;
    void LoadFromIni(IXMLIni& Ini) override;
    bool CanStart() override;
    bool ShowWizardPage(const QString& Page) override;

private:
    // Old units per stored unit, used for both directions in CmdOldBlankTolerance. Reading and
    // writing have to use the same factor, or a value would not come back as it was written.
    static constexpr int OldToleranceScale = 100;

    bool IsType(std::initializer_list<TPDFConvertType> Types) const;
    bool IsMethod(std::initializer_list<TPDFExtractMethod> Methods) const;

    TPDFConvertType FConvertType = pdtTXT;
    QString FFileNameTemplate;
    bool FFileNameTemplateSetup = false;
    int FFileNameTemplateCounter = 1;
    QString FEndPageStr;
    int FCSVMethod = 0;
    bool FbSeparateFiles = false;
    bool FSingleImage = true;
    bool FCombineImage = false;
    qint8 FPagesByWidth = 1;
    int FPagesByHeight = -1;
    QString FExtractPages;
    int FCombinePages = 1;
    TPDFCombineMethod FCombineMethod = cmNone;
    TPDFExtractMethod FExtractMethod = pemNone;
    int FBlankCount = 1;
    int FBlankTolerance = 5;
    int FSplitFileSize = 2097152;
    TPDFRotate FRotate = prtNone;
    int FRotationAngle = 0;
    bool FReverseNumerating = false;
    // The braces are needed: the flag operators are declared only after the class, so ritText |
    // ritShape would be an int here, which does not convert to the flag set.
    TPDFRenderItems FRenderItems = {ritText, ritShape, ritImages};
    bool FUseOO = true;
    bool FApplyURL = false;
    bool FGnosticeSplit = false;
    bool FConvertXtreme = false;
    QString FDelimiter = QStringLiteral(";");
    QString FPassword;
    QString FLang;
    bool FForceOCR = false;
    TRect FOCRPagePart;
    TPDFPostProcess FPostProcess;
    QString FErrorFolder;
    TPDFEngineType FPDFEngineType = enPDFEngine;
    // Has no "default:" class info because it is not published; this initialiser is the one place
    // in the class that states the size.
    QSize FImageSize{1024, 768};

    std::unique_ptr<TSplitBookmarks> FSplitBookmarks;
    std::unique_ptr<TSplitBarcode> FSplitBarcode;
    std::unique_ptr<TSplitPagePart> FSplitPagePart;
    std::unique_ptr<TPageTitle> FTitle;
    std::unique_ptr<TPaperProperties> FPaper;
    std::unique_ptr<TPictureProperties> FPicture;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    // When built with an owner, this object registers a callback there that holds its plain
    // address. It therefore has to stay the same object for as long as the owner may call that
    // callback; do not reset or replace it during the life of the set.
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TPDFEncryptProperties> FEncrypt;
    std::unique_ptr<TWatermarkProperties> FWatermark;
};

// Has to stand outside the class, at namespace scope. It makes an expression such as ritText |
// ritShape yield the flag set; without it the result is an int that the setters do not accept.
Q_DECLARE_OPERATORS_FOR_FLAGS(TPDFConvertProperties::TPDFPostProcess)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPDFConvertProperties::TPDFRenderItems)

using TPDFConvertType = TPDFConvertProperties::TPDFConvertType;
using TPDFExtractMethod = TPDFConvertProperties::TPDFExtractMethod;
