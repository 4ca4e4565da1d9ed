#pragma once
// The options of the PDF printer product: printer, tray, paper, orientation,
// quality, colour, pages, copies, scaling, placement, header and footer,
// watermark, n-up layout and separator pages. Many options live in the
// printer component the set owns: reading one reads the component, writing
// one writes the component and, through it, the current printer's device
// mode. The set also keeps the remembered trays of every printer beside its
// options. SetupPrinter hands every option to the component before printing.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/pdf_multipage.h"
#include "snippetry/options/formats/pdf/pdf_printer.h"
#include "snippetry/options/page_title.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class TPDFPrintersInfo;

DECLARE_EXCEPTION(EInvalidPaperNameError, Exception)  // "Invalid paper name <name>"
DECLARE_EXCEPTION(EInvalidPrinter, Exception)         // "Invalid Printer: <name>"
DECLARE_EXCEPTION(EInvalidPaperSize, Exception)       // "invalid custom paper size <text>"

// The index in Names of the printer that Value names: the name itself (ASCII
// case ignored), else the first name containing it. A network name ("\\...")
// that is not installed raises the platform's connection error; no match
// raises EInvalidPrinter.
int FindPrinterByName(const QStringList& Names, const QString& Value);

// The printer component of the print options: adds the resolution.
class TxPDFPrinter : public TgtPDFPrinter
{
public:
    int Resolution() const { return FResolution; }
    // Dots per inch; also written as print quality and y resolution of the
    // current printer's device mode when it has one.
    void SetResolution(int Value);

private:
    int FResolution = 0;
};

// The n-up layout as options. The printer component reads Layout() directly.
class TPDFMultipageProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int Cols READ Cols WRITE SetCols)
    Q_PROPERTY(double XSpace READ XSpace WRITE SetXSpace)
    Q_PROPERTY(double YSpace READ YSpace WRITE SetYSpace)
    Q_PROPERTY(QString cmdOptionsStr READ cmdOptionsStr WRITE SetcmdOptionsStr STORED false)
    Q_CLASSINFO("default:Rows", "1")
    Q_CLASSINFO("default:Cols", "1")
    Q_CLASSINFO("default:XSpace", "0.5")
    Q_CLASSINFO("default:YSpace", "0.5")

public:
    int Rows() const { return FLayout.Rows; }
    void SetRows(int Value) { FLayout.Rows = Value; }
    int Cols() const { return FLayout.Cols; }
    void SetCols(int Value) { FLayout.Cols = Value; }
    // Inches between cells.
    double XSpace() const { return FLayout.XSpace; }
    void SetXSpace(double Value) { FLayout.XSpace = Value; }
    double YSpace() const { return FLayout.YSpace; }
    void SetYSpace(double Value) { FLayout.YSpace = Value; }
    // Cols, or Cols "x" Rows when there is more than one row. Writing
    // "<cols>x<rows>" sets both (a part that is no integer keeps its value);
    // text without "x" sets only Cols.
    QString cmdOptionsStr() const;
    void SetcmdOptionsStr(const QString& Value);

    const TPDFMultiPageLayout& Layout() const { return FLayout; }

private:
    TPDFMultiPageLayout FLayout;
};

class TPDFPrintProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QString Watermark READ Watermark WRITE SetWatermark)
    Q_PROPERTY(int WatermarkAngle READ WatermarkAngle WRITE SetWatermarkAngle)
    Q_PROPERTY(QString WatermarkFont READ WatermarkFont WRITE SetWatermarkFont)
    Q_PROPERTY(int WatermarkFontSize READ WatermarkFontSize WRITE SetWatermarkFontSize)
    Q_PROPERTY(TgtPrinterTypes::TAlignDoc WatermarkPosition READ WatermarkPosition WRITE SetWatermarkPosition)
    Q_PROPERTY(bool AutoRotate READ AutoRotate WRITE SetAutoRotate)
    Q_PROPERTY(bool ChoosePaperSource READ ChoosePaperSource WRITE SetChoosePaperSource)
    Q_PROPERTY(TgtPrinterTypes::TPrintPage PrintPage READ PrintPage WRITE SetPrintPage)
    Q_PROPERTY(double Scaling READ Scaling WRITE SetScaling)
    Q_PROPERTY(QString ScalingStr READ GetScalingStr WRITE SetScalingStr)
    Q_PROPERTY(TgtPrinterTypes::TgtColorMode Color READ Color WRITE SetColor)
    Q_PROPERTY(TgtPrinterTypes::TgtPrintOrientationType Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(TgtPrinterTypes::TgtPrintQuality PrintQuality READ PrintQuality WRITE SetPrintQuality)
    Q_PROPERTY(
        TgtPrinterTypes::TgtDuplexPrintingMode DuplexPrintingMode READ DuplexPrintingMode WRITE SetDuplexPrintingMode)
    Q_PROPERTY(QString PrinterBinName READ PrinterBinName WRITE SetPrinterBinName)
    Q_PROPERTY(int PrinterBinIndex READ PrinterBinIndex WRITE SetPrinterBinIndex)
    Q_PROPERTY(int PrintMethod READ PrintMethod WRITE SetPrintMethod)
    Q_PROPERTY(int PaperSize READ PaperSize WRITE SetPaperSize)
    Q_PROPERTY(QString PaperSizeStr READ PaperSizeStr WRITE SetPaperSizeStr)
    Q_PROPERTY(QString JobTitle READ JobTitle WRITE SetJobTitle)
    Q_PROPERTY(int Resolution READ Resolution WRITE SetResolution)
    Q_PROPERTY(QString Range READ Range WRITE SetRange)
    Q_PROPERTY(QString Pass READ Pass WRITE SetPass)
    Q_PROPERTY(QObject* Title READ Title)
    Q_PROPERTY(int TopMargin READ TopMargin WRITE SetTopMargin)
    Q_PROPERTY(int BottomMargin READ BottomMargin WRITE SetBottomMargin)
    Q_PROPERTY(int LeftMargin READ LeftMargin WRITE SetLeftMargin)
    Q_PROPERTY(int RightMargin READ RightMargin WRITE SetRightMargin)
    Q_PROPERTY(TgtPrinterTypes::TAlignDoc AlignDoc READ AlignDoc WRITE SetAlignDoc)
    Q_PROPERTY(TgtPrinterTypes::TAlignDoc AlignMargin READ AlignMargin WRITE SetAlignMargin)
    Q_PROPERTY(int xOffset READ xOffset WRITE SetxOffset)
    Q_PROPERTY(int yOffset READ yOffset WRITE SetyOffset)
    Q_PROPERTY(bool MediaBox READ MediaBox WRITE SetMediaBox)
    Q_PROPERTY(TPrintSeparator Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(QString SeparatorDocName READ SeparatorDocName WRITE SetSeparatorDocName)
    Q_PROPERTY(QString SeparatorPageRange READ SeparatorPageRange WRITE SetSeparatorPageRange)
    Q_PROPERTY(bool Debug READ Debug WRITE SetDebug)
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_PROPERTY(int Rotate READ Rotate WRITE SetRotate)
    Q_PROPERTY(QObject* Multipage READ Multipage)
    Q_PROPERTY(int PrinterCount READ PrinterCount)
    Q_PROPERTY(bool IsColor READ IsColor)
    Q_PROPERTY(QString Comment READ Comment WRITE SetComment)
    Q_PROPERTY(QString PrinterName READ GetPrinterName WRITE SetPrinterName)
    Q_PROPERTY(bool WizardShowScaling READ WizardShowScaling STORED false)
    Q_CLASSINFO("default:WatermarkFontSize", "12")
    Q_CLASSINFO("default:WatermarkPosition", "agDefault")
    Q_CLASSINFO("default:AutoRotate", "True")
    Q_CLASSINFO("default:PrintMethod", "2")
    Q_CLASSINFO("default:AlignDoc", "agDefault")
    Q_CLASSINFO("password", "Pass")

public:
    enum TPrintSeparator
    {
        psNone,
        psBlank,
        psDocument
    };
    Q_ENUM(TPrintSeparator)

    explicit TPDFPrintProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TPDFPrintProperties() override;

    // --- published options
    const QString& Watermark() const { return FWatermark; }
    void SetWatermark(const QString& Value) { FWatermark = Value; }
    int WatermarkAngle() const { return FWatermarkAngle; }
    void SetWatermarkAngle(int Value) { FWatermarkAngle = Value; }
    const QString& WatermarkFont() const { return FWatermarkFont; }
    void SetWatermarkFont(const QString& Value) { FWatermarkFont = Value; }
    int WatermarkFontSize() const { return FWatermarkFontSize; }
    void SetWatermarkFontSize(int Value) { FWatermarkFontSize = Value; }
    TAlignDoc WatermarkPosition() const { return FWatermarkPosition; }
    void SetWatermarkPosition(TAlignDoc Value) { FWatermarkPosition = Value; }
    // In the component.
    bool AutoRotate() const { return FPrinter->AutoRotate(); }
    void SetAutoRotate(bool Value) { FPrinter->SetAutoRotate(Value); }
    bool ChoosePaperSource() const { return FChoosePaperSource; }
    void SetChoosePaperSource(bool Value) { FChoosePaperSource = Value; }
    TPrintPage PrintPage() const { return FPrintPage; }
    void SetPrintPage(TPrintPage Value) { FPrintPage = Value; }
    // In the component: 0 fit to page, 1 actual size, else a factor.
    double Scaling() const { return FPrinter->Scaling(); }
    void SetScaling(double Value) { FPrinter->SetScaling(Value); }
    // "psFitPage" for 0, empty for 1, else the factor as "0.##" in the
    // user's locale. Writing takes "psFitPage", "psNone" or a number with
    // "." or "," as the decimal separator; other text means fit to page.
    QString GetScalingStr() const;
    void SetScalingStr(const QString& Value);
    // In the printer settings; a printer that refuses colour keeps its mode.
    TgtColorMode Color() const { return FPrinter->AdvancedPrinterSettings().Color(); }
    void SetColor(TgtColorMode Value);
    // In the printer settings; also turns AutoRotate off. Raises the
    // component's landscape error on a printer without landscape.
    TgtPrintOrientationType Orientation() const { return FPrinter->AdvancedPrinterSettings().Orientation(); }
    void SetOrientation(TgtPrintOrientationType Value);
    TgtPrintQuality PrintQuality() const { return FPrinter->AdvancedPrinterSettings().PrintQuality(); }
    void SetPrintQuality(TgtPrintQuality Value) { FPrinter->AdvancedPrinterSettings().SetPrintQuality(Value); }
    TgtDuplexPrintingMode DuplexPrintingMode() const { return FDuplexPrintingMode; }
    void SetDuplexPrintingMode(TgtDuplexPrintingMode Value) { FDuplexPrintingMode = Value; }
    // Resolved against the printer's trays by SetupPrinter.
    const QString& PrinterBinName() const { return FPrinterBinName; }
    void SetPrinterBinName(const QString& Value) { FPrinterBinName = Value; }
    // A bin id; 0: none.
    int PrinterBinIndex() const { return FPrinterBinIndex; }
    void SetPrinterBinIndex(int Value) { FPrinterBinIndex = Value; }
    int PrintMethod() const { return FPrintMethod; }
    void SetPrintMethod(int Value) { FPrintMethod = Value; }
    // A paper id; 0: the printer's default paper.
    int PaperSize() const { return FPaperSize; }
    void SetPaperSize(int Value) { FPaperSize = Value; }
    // Always reads empty. Writing takes "<width>x<length>" in tenths of a
    // millimetre (a custom paper), a paper id, or a paper name of the
    // current printer or of the "ps" key. Raises EInvalidPaperSize or
    // EInvalidPaperNameError; the options are then unchanged.
    QString PaperSizeStr() const { return {}; }
    void SetPaperSizeStr(const QString& Value);
    // In the component.
    QString JobTitle() const { return FPrinter->Title(); }
    void SetJobTitle(const QString& Value) { FPrinter->SetTitle(Value); }
    // Dots per inch; 0: PrintQuality decides.
    int Resolution() const { return FResolution; }
    void SetResolution(int Value) { FResolution = Value; }
    const QString& Range() const { return FRange; }
    void SetRange(const QString& Value) { FRange = Value; }
    // Kept in protected form in the settings store, as typed on the command line.
    const QString& Pass() const { return FPass; }
    void SetPass(const QString& Value) { FPass = Value; }
    TPageTitle* Title() const { return FTitle.get(); }
    // Millimetres.
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int Value) { FTopMargin = Value; }
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int Value) { FBottomMargin = Value; }
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value) { FLeftMargin = Value; }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value) { FRightMargin = Value; }
    TAlignDoc AlignDoc() const { return FAlignDoc; }
    void SetAlignDoc(TAlignDoc Value) { FAlignDoc = Value; }
    TAlignDoc AlignMargin() const { return FAlignMargin; }
    void SetAlignMargin(TAlignDoc Value) { FAlignMargin = Value; }
    int xOffset() const { return FxOffset; }
    void SetxOffset(int Value) { FxOffset = Value; }
    int yOffset() const { return FyOffset; }
    void SetyOffset(int Value) { FyOffset = Value; }
    bool MediaBox() const { return FMediaBox; }
    void SetMediaBox(bool Value) { FMediaBox = Value; }
    TPrintSeparator Separator() const { return FSeparator; }
    void SetSeparator(TPrintSeparator Value) { FSeparator = Value; }
    const QString& SeparatorDocName() const { return FSeparatorDocName; }
    void SetSeparatorDocName(const QString& Value) { FSeparatorDocName = Value; }
    const QString& SeparatorPageRange() const { return FSeparatorPageRange; }
    void SetSeparatorPageRange(const QString& Value) { FSeparatorPageRange = Value; }
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value; }
    int Rotate() const { return FRotate; }
    void SetRotate(int Value) { FRotate = Value; }
    TPDFMultipageProperties* Multipage() const { return FMultipage.get(); }
    int PrinterCount() const;
    bool IsColor() const { return FPrinter->PrinterCapabilities().FColor; }
    const QString& Comment() const { return FComment; }
    void SetComment(const QString& Value) { FComment = Value; }
    // The current printer's name, else "<no printer selected>".
    QString GetPrinterName() const;
    // Selects the printer of that name (ASCII case ignored), else the first
    // one whose name contains it. Raises EInvalidPrinter when none does, and
    // the platform's printer error for a network connection ("\\...").
    void SetPrinterName(const QString& Value);
    // False while more than one page goes on a sheet.
    bool WizardShowScaling() const;

    // --- public state
    TxPDFPrinter& Printer() const { return *FPrinter; }
    TPDFPrintersInfo& PrintersInfo() const { return *FPrintersInfo; }
    QString Script;
    // The custom paper of PaperSizeStr: width, length in tenths of a millimetre.
    TPoint UserPaperSize;
    // Stays set once a custom paper was written: it wins over a paper chosen later.
    bool UseUserPaperSize = false;
    // The printer's own settings dialog was accepted: its choices stand.
    bool AdvancedSetup = false;

    // --- operations
    void SaveToIni(IXMLIni& Ini) override;
    void LoadFromIni(IXMLIni& Ini) override;
    // The printer has one convert type.
    void SetConvertTypeStr(const QString& Value) override;
    bool CanShowTitle() override;
    // The paper id of the current printer's device mode; A4 without one.
    int DefPaperSize() const;
    // Copies every option into the printer component and the printer's
    // device mode. Raises EInvalidBinNameError for a tray name the printer
    // lacks and the component's landscape error.
    void SetupPrinter();

private:
    // The bin name of the current printer that Name stands for.
    QString ResolveBinName(const QString& Name) const;
    void SelectPrinter(int Index);
    void CopyComment(TgtPDFPrinter::TCommentProperties& Target, const TCommentProperties& Source) const;
    void SetupPaper();

    std::unique_ptr<TxPDFPrinter> FPrinter;
    std::unique_ptr<TPageTitle> FTitle;
    std::unique_ptr<TPDFPrintersInfo> FPrintersInfo;
    std::unique_ptr<TPDFMultipageProperties> FMultipage;

    QString FWatermark;
    int FWatermarkAngle = 0;
    QString FWatermarkFont;
    int FWatermarkFontSize = 12;
    TAlignDoc FWatermarkPosition = agDefault;
    bool FChoosePaperSource = false;
    TPrintPage FPrintPage = ppAll;
    TgtDuplexPrintingMode FDuplexPrintingMode = dpmNone;
    QString FPrinterBinName;
    int FPrinterBinIndex = 0;
    int FPrintMethod = 2;
    int FPaperSize = 0;
    int FResolution = 0;
    QString FRange;
    QString FPass;
    int FTopMargin = 0;
    int FBottomMargin = 0;
    int FLeftMargin = 0;
    int FRightMargin = 0;
    TAlignDoc FAlignDoc = agDefault;
    TAlignDoc FAlignMargin = agNone;
    int FxOffset = 0;
    int FyOffset = 0;
    bool FMediaBox = false;
    TPrintSeparator FSeparator = psNone;
    QString FSeparatorDocName;
    QString FSeparatorPageRange;
    int FCopies = 0;
    int FRotate = 0;
    QString FComment;
};

using TPrintSeparator = TPDFPrintProperties::TPrintSeparator;
