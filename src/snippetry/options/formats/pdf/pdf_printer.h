#pragma once
// The PDF printer component: prints the pages of a PDF kit document on the
// current printer of the platform printer object. It reads the printer's
// papers, trays and abilities, writes tray, orientation, duplex, quality and
// colour into the printer's device mode, and places every page on the sheet
// (fit or scale, alignment, offsets, margins) with header, footer, watermark
// and an optional frame; it switches orientation or tray between pages when
// the pages ask for it, and can put several pages on one sheet.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"
#include "platform/printing/print_dialog.h"
#include "snippetry/options/page_title.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TPDFPrinterInfo;
namespace snippetry {
class TxPDF;
}
using snippetry::TxPDF;
struct TDeviceCaps;
struct TPDFMultiPageLayout;

// The enumerations of the printer options.
class TgtPrinterTypes
{
    Q_GADGET

public:
    enum TAlignDoc
    {
        agNone,
        agDefault,
        agTop,
        agBottom,
        agRight,
        agLeft,
        agLeftTop,
        agRightTop,
        agLeftBottom,
        agRightBottom
    };
    Q_ENUM(TAlignDoc)
    enum TPrintPage
    {
        ppAll,
        ppPortrait,
        ppLandscape
    };
    Q_ENUM(TPrintPage)
    enum TgtColorMode
    {
        cmColor,
        cmMonochrome
    };
    Q_ENUM(TgtColorMode)
    enum TgtPrintOrientationType
    {
        potPortrait,
        potLandScape
    };
    Q_ENUM(TgtPrintOrientationType)
    enum TgtPrintQuality
    {
        pqHigh,
        pqMedium,
        pqLow,
        pqDraft
    };
    Q_ENUM(TgtPrintQuality)
    enum TgtDuplexPrintingMode
    {
        dpmNone,
        dpmVertical,
        dpmHorizontal
    };
    Q_ENUM(TgtDuplexPrintingMode)
};

using TAlignDoc = TgtPrinterTypes::TAlignDoc;
using TPrintPage = TgtPrinterTypes::TPrintPage;
using TgtColorMode = TgtPrinterTypes::TgtColorMode;
using TgtPrintOrientationType = TgtPrinterTypes::TgtPrintOrientationType;
using TgtPrintQuality = TgtPrinterTypes::TgtPrintQuality;
using TgtDuplexPrintingMode = TgtPrinterTypes::TgtDuplexPrintingMode;
using enum TgtPrinterTypes::TAlignDoc;
using enum TgtPrinterTypes::TPrintPage;
using enum TgtPrinterTypes::TgtColorMode;
using enum TgtPrinterTypes::TgtPrintOrientationType;
using enum TgtPrinterTypes::TgtPrintQuality;
using enum TgtPrinterTypes::TgtDuplexPrintingMode;

DECLARE_EXCEPTION(EUnsupportedDuplexError, Exception)     // "Printer does not support duplex printing"
DECLARE_EXCEPTION(EInvalidBinNameError, Exception)        // unknown tray name
DECLARE_EXCEPTION(EUnsupportedLandScapeError, Exception)  // "Printer does not LandScape Printing"
DECLARE_EXCEPTION(EUnsupportedColorError, Exception)      // "Printer does not support Color printing "
// PrintDoc without a document.
DECLARE_EXCEPTION(EPDFPrinterError, Exception)

struct TPaperRec
{
    QString Name;
    quint16 Size = 0;  // paper id
    TPoint Dim;        // width and height in tenths of a millimetre
};

class TPaperList
{
public:
    void Add(const QString& Name, int Size, const TPoint& Dim);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    // Raises EListError outside 0..Count-1.
    const TPaperRec& GetPaper(int Index) const;
    // The first paper of that name without regard to case; null when none.
    const TPaperRec* Find(const QString& Name) const;
    // The first paper with that id; null when none.
    const TPaperRec* Find(int Size) const;
    // Index of the first match; -1 when none.
    int FindIndex(const QString& Name) const;
    int FindIndex(int Size) const;
    // The first paper whose name contains Name (with regard to case).
    const TPaperRec* FindLike(const QString& Name) const;

private:
    std::vector<TPaperRec> FItems;
};

// A tray of the printer: its name and its bin id.
struct TgtBinName
{
    QString Name;
    int Id = 0;
};

struct TgtPrinterCapabilities
{
    bool FColor = false;
    std::vector<TgtBinName> FBinNames;  // driver order
    bool FDuplex = false;
    bool FLandscape = false;
    TPaperList FPapers;

    // The tray of that name without regard to case; null when none.
    const TgtBinName* FindBin(const QString& Name) const;
    bool HasBinId(int Id) const;
};

// The choices written into the printer's device mode. The owning component
// answers through the events whether the printer supports a choice; a
// missing answer counts as "not supported".
class TgtAdvancedPrinterSettings
{
public:
    TgtDuplexPrintingMode DuplexPrintingMode() const { return FDuplexPrintingMode; }
    // Raises EUnsupportedDuplexError on a printer without duplex.
    void SetDuplexPrintingMode(TgtDuplexPrintingMode Mode);
    QString BinName() const { return FBinName; }
    // Raises EInvalidBinNameError for a tray the printer lacks.
    void SetBinName(const QString& Name);
    int BinIndex() const { return FBinIndex; }
    // An id the printer lacks changes nothing.
    void SetBinIndex(int Id);
    TgtColorMode Color() const { return FColor; }
    // Raises EUnsupportedColorError for colour on a monochrome printer.
    void SetColor(TgtColorMode Value);
    TgtPrintOrientationType Orientation() const { return FOrientation; }
    // Raises EUnsupportedLandScapeError for landscape on a printer without it.
    void SetOrientation(TgtPrintOrientationType Value);
    TgtPrintQuality PrintQuality() const { return FPrintQuality; }
    // Only when the printer has a device mode.
    void SetPrintQuality(TgtPrintQuality Value);
    bool ChoosePaperSource() const { return FChoosePaperSource; }
    void SetChoosePaperSource(bool Value) { FChoosePaperSource = Value; }

    std::function<bool()> OnDuplexmodePrintingChange;
    // The bin id of the tray named, or nothing.
    std::function<std::optional<int>(const QString& Name)> OnBinSelectionByNameChange;
    std::function<bool(int Id)> OnBinSelectionByIndexChange;
    std::function<bool()> OnColorMonoChromePrintingChange;
    std::function<bool()> OnOrientationPrintingChange;

private:
    TgtDuplexPrintingMode FDuplexPrintingMode = dpmNone;
    QString FBinName;
    int FBinIndex = 0;
    TgtColorMode FColor = cmColor;
    TgtPrintOrientationType FOrientation = potPortrait;
    TgtPrintQuality FPrintQuality = pqHigh;
    bool FChoosePaperSource = false;
};

// Where a page goes on the sheet; device pixels of the printer, origin the
// top left corner of the printable area.
struct TPagePlacement
{
    int OffX = 0, OffY = 0, ExtraX = 0, ExtraY = 0;  // unprintable borders taken into account
    int PageWidth = 0, PageHeight = 0;               // the printable area
    int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int W = 0, H = 0;  // the document page, scaled
    int X = 0, Y = 0;  // its position before the margins
    TAlignDoc Align = agDefault;
    TRect Target;  // where the page is drawn
};

// The timing of the retries of a page the printer refuses.
struct TPrintRetryTimes
{
    int RetryWindowMs = 18000;  // a refusal after this long ends printing
    int TryLimitMs = 19000;     // no try starts after this long: the page is left out
    int PauseMs = 1000;
};

class TgtPDFPrinter
{
public:
    // A header or footer line of the printed pages. [page] prints the
    // document's page number; Start and ContinuePrevDoc are carried for the
    // numbering options.
    class TCommentProperties
    {
    public:
        TCommentPosition Position = cpCenter;
        QString Text;
        int Start = 1;
        int Len = 1;  // digits of the page number
        bool ContinuePrevDoc = false;
        bool Visible = true;

        void Assign(const TCommentProperties& Source) { *this = Source; }
    };

    // Loads the capabilities of the current printer (a failure is ignored).
    TgtPDFPrinter();
    virtual ~TgtPDFPrinter();
    TgtPDFPrinter(const TgtPDFPrinter&) = delete;
    TgtPDFPrinter& operator=(const TgtPDFPrinter&) = delete;

    // --- published properties
    bool Debug() const { return FDebug; }
    void SetDebug(bool Value) { FDebug = Value; }
    QString About() const;
    void SetAbout(const QString&) {}
    QString Version() const;
    void SetVersion(const QString&) {}
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    // The text of the [name] macro.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    TxPDF* PDFDocument2() const { return FPDFDocument2; }
    void SetPDFDocument2(TxPDF* Value) { FPDFDocument2 = Value; }
    // Above 0 a factor, 0 fit to page, below 0 actual size.
    double Scaling() const { return FScaling; }
    void SetScaling(double Value) { FScaling = Value; }
    bool ShowSetupDialog() const { return FShowSetupDialog; }
    void SetShowSetupDialog(bool Value) { FShowSetupDialog = Value; }
    int RotatePage() const { return FRotatePage; }
    void SetRotatePage(int Value) { FRotatePage = Value; }
    bool AutoRotate() const { return FAutoRotate; }
    void SetAutoRotate(bool Value) { FAutoRotate = Value; }
    TPrintPage PrintPage() const { return FPrintPage; }
    void SetPrintPage(TPrintPage Value) { FPrintPage = Value; }
    int NumCopies() const { return FNumCopies; }
    void SetNumCopies(int Value) { FNumCopies = Value; }
    TgtDuplexPrintingMode DuplexPrintingMode() const { return FDuplexPrintingMode; }
    void SetDuplexPrintingMode(TgtDuplexPrintingMode Value) { FDuplexPrintingMode = Value; }
    // Millimetres.
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int Value) { FTopMargin = Value; }
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int Value) { FBottomMargin = Value; }
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value) { FLeftMargin = Value; }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value) { FRightMargin = Value; }
    int xOffset() const { return FxOffset; }
    void SetxOffset(int Value) { FxOffset = Value; }
    int yOffset() const { return FyOffset; }
    void SetyOffset(int Value) { FyOffset = Value; }
    bool MediaBox() const { return FMediaBox; }
    void SetMediaBox(bool Value) { FMediaBox = Value; }
    TAlignDoc AlignDoc() const { return FAlignDoc; }
    void SetAlignDoc(TAlignDoc Value) { FAlignDoc = Value; }
    // When not agNone, pages are aligned inside the printable area and
    // AlignDoc takes this value while a page is placed.
    TAlignDoc AlignMargin() const { return FAlignMargin; }
    void SetAlignMargin(TAlignDoc Value) { FAlignMargin = Value; }
    TCommentProperties& Header() { return FHeader; }
    TCommentProperties& Footer() { return FFooter; }
    QString Watermark() const { return FWatermark; }
    void SetWatermark(const QString& Value) { FWatermark = Value; }
    int WatermarkAngle() const { return FWatermarkAngle; }
    void SetWatermarkAngle(int Value) { FWatermarkAngle = Value; }
    QString WatermarkFont() const { return FWatermarkFont; }
    void SetWatermarkFont(const QString& Value) { FWatermarkFont = Value; }
    int WatermarkFontSize() const { return FWatermarkFontSize; }
    void SetWatermarkFontSize(int Value) { FWatermarkFontSize = Value; }
    TAlignDoc WatermarkPosition() const { return FWatermarkPosition; }
    void SetWatermarkPosition(TAlignDoc Value) { FWatermarkPosition = Value; }
    // Page range text; empty: every page.
    QString Range() const { return FRange; }
    void SetRange(const QString& Value) { FRange = Value; }
    QString Pass() const { return FPass; }
    void SetPass(const QString& Value) { FPass = Value; }

    // --- further state
    TgtPrinterCapabilities& PrinterCapabilities() { return *FPrinterCapabilities; }
    TgtAdvancedPrinterSettings& AdvancedPrinterSettings() { return *FAdvancedPrinterSettings; }
    // Takes Value over and answers its questions from this printer.
    void SetAdvancedPrinterSettings(std::unique_ptr<TgtAdvancedPrinterSettings> Value);
    // 2 renders pages as vector drawings, other values as pictures at the
    // printer's resolution.
    int PrintMethod() const { return FPrintMethod; }
    void SetPrintMethod(int Value) { FPrintMethod = Value; }
    // The n-up layout (not owned; null or one cell: one page a sheet).
    const TPDFMultiPageLayout* Multipage() const { return FMultipage; }
    void SetMultipage(const TPDFMultiPageLayout* Value) { FMultipage = Value; }
    // The remembered trays of the current printer (not owned).
    TPDFPrinterInfo* PDFPrinterInfo() const { return FPDFPrinterInfo; }
    void SetPDFPrinterInfo(TPDFPrinterInfo* Value) { FPDFPrinterInfo = Value; }
    // The dialog part: page range chosen in the print dialog, copies, collation.
    TPrintDialogRequest& Dialog() { return FDialog; }
    bool Collate() const { return FDialog.Collate; }
    void SetCollate(bool Value) { FDialog.Collate = Value; }
    void SetRetryTimes(const TPrintRetryTimes& Value) { FRetryTimes = Value; }

    // --- operations
    QStringList GetInstalledPrinters() const;
    // False for Index below -1 or beyond the last printer; -1 is the default printer.
    bool SelectPrinterByIndex(int Index);
    // The first printer of exactly that name; false when none.
    bool SelectPrinterByName(const QString& Name);
    // Prints PDFDocument2; raises EPDFPrinterError without one.
    void PrintDoc();
    // Chooses the tray whose remembered paper comes closest to the size of
    // the selected page (see SelectedPage) and, when it is another tray,
    // starts a new job with it.
    void ChoosePaperSourceByPDFPageSize();
    // One job of one blank page.
    void PrintBlankPage();
    // The page of the document the component is working on (1-based).
    int SelectedPage() const { return FSelectedPage; }
    void SelectPage(int Page) { FSelectedPage = Page; }

    // Where a page of PageWidth x PageHeight points goes on a sheet of the
    // device (Landscape: the printer prints landscape).
    TPagePlacement ComputePlacement(const TDeviceCaps& Device, bool Landscape, double PageWidth,
                                    double PageHeight) const;

private:
    // The printable area and the margins in device pixels.
    TPagePlacement SheetArea(const TDeviceCaps& Device) const;
    void LoadCapabilities();
    void WireSettings();
    void ApplyAutoRotate(const TxPDF& Doc);
    std::vector<bool> WantedPages(int ToPage) const;
    void PrintCollated(TxPDF& Doc, int FromPage, int ToPage, int Copies, const std::vector<bool>& Wanted);
    void PrintPages(TxPDF& Doc, int FromPage, int ToPage, int Copies, const std::vector<bool>& Wanted);
    // False when the page is left out.
    bool PreparePage(TxPDF& Doc, int Page);
    void RestartJob(int Orientation);
    void NewPageUnlessFirst();
    void PlaceWithRetries(TxPDF& Doc, int Page);
    void PrintMultipage(TxPDF& Doc);

    // Page drawing (pdf_printer_page.cpp).
    void PlacePrinterPage(TxPDF& Doc, int Page);
    void RenderPage(QPainter& Canvas, const TxPDF& Doc, int Page, const TRect& Target, int Dpi) const;
    void PrintDebugFigures(QPainter& Canvas, const TPagePlacement& Place) const;
    void PrintCommentLine(QPainter& Canvas, const TCommentProperties& Comment, bool IsHeader,
                          const TPagePlacement& Place, int Page) const;
    void PrintWatermark(QPainter& Canvas, const TPagePlacement& Place) const;
    QString CommentText(const TCommentProperties& Comment, int Page) const;

    bool FDebug = false;
    QString FTitle;
    QString FFileName;
    TxPDF* FPDFDocument2 = nullptr;
    double FScaling = -1.0;
    bool FShowSetupDialog = true;
    int FRotatePage = 0;
    bool FAutoRotate = true;
    TPrintPage FPrintPage = ppAll;
    int FNumCopies = 1;
    TgtDuplexPrintingMode FDuplexPrintingMode = dpmNone;
    int FTopMargin = 0, FBottomMargin = 0, FLeftMargin = 0, FRightMargin = 0;
    int FxOffset = 0, FyOffset = 0;
    bool FMediaBox = false;
    TAlignDoc FAlignDoc = agDefault;
    TAlignDoc FAlignMargin = agNone;
    TCommentProperties FHeader;
    TCommentProperties FFooter;
    QString FWatermark;
    int FWatermarkAngle = 0;
    QString FWatermarkFont;
    int FWatermarkFontSize = 0;
    TAlignDoc FWatermarkPosition = agNone;
    QString FRange;
    QString FPass;

    std::unique_ptr<TgtPrinterCapabilities> FPrinterCapabilities;
    std::unique_ptr<TgtAdvancedPrinterSettings> FAdvancedPrinterSettings;
    int FPrintMethod = 0;
    const TPDFMultiPageLayout* FMultipage = nullptr;
    TPDFPrinterInfo* FPDFPrinterInfo = nullptr;
    TPrintDialogRequest FDialog;
    TPrintRetryTimes FRetryTimes;

    int FSelectedPage = 1;
    bool FFirstPageOfJob = true;
};
