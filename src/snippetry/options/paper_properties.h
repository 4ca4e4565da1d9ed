#pragma once
// The output page of a converter whose target is a paged document: paper
// size (a named size or a custom one), orientation, fitting options and the
// four margins, owned by an option set under the name "Paper". Margins and
// the custom size are always kept in inches; the group converts between
// inches, pixels, millimetres and points.

#include "snippetry/options/custom_format_properties.h"

#include <QFlags>
#include <QString>

#include <array>
#include <initializer_list>

// Width and height in inches.
struct TPaperDimensions
{
    double Width = 0;
    double Height = 0;
};

// Pixels per inch of the screen, taken once on first use (96 without one).
int ScreenPixelsPerInch();

class TPaperProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TPaperSize Size READ Size WRITE SetSize)
    Q_PROPERTY(int WindowPaperSize READ WindowPaperSize STORED false)
    Q_PROPERTY(QString SizeStr READ SizeStr STORED false)
    Q_PROPERTY(TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(TPaperOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TPaperUnit Units READ Units WRITE SetUnits)
    Q_PROPERTY(QString TopMarginStr READ TopMarginStr WRITE SetTopMarginStr)
    Q_PROPERTY(QString BottomMarginStr READ BottomMarginStr WRITE SetBottomMarginStr)
    Q_PROPERTY(QString LeftMarginStr READ LeftMarginStr WRITE SetLeftMarginStr)
    Q_PROPERTY(QString RightMarginStr READ RightMarginStr WRITE SetRightMarginStr)
    Q_PROPERTY(QString CustomPaperSizeStr READ CustomPaperSizeStr WRITE SetCustomPaperSizeStr STORED false)
    Q_PROPERTY(bool AutoSizeCmd READ AutoSizeCmd WRITE SetAutoSizeCmd STORED false)
    Q_PROPERTY(bool AutoRotateCmd READ AutoRotateCmd WRITE SetAutoRotateCmd STORED false)
    Q_PROPERTY(bool FitToPageCmd READ FitToPageCmd WRITE SetFitToPageCmd STORED false)
    Q_PROPERTY(bool FitToWidthCmd READ FitToWidthCmd WRITE SetFitToWidthCmd STORED false)
    Q_CLASSINFO("default:Size", "papA4")
    Q_CLASSINFO("default:Orientation", "poPortrait")
    Q_CLASSINFO("default:Units", "puInches")
    Q_CLASSINFO("default:FitToPageCmd", "True")

public:
    // Ordinals are part of the stored settings: never reorder.
    enum TPaperSize
    {
        papLetter,
        papLetterSmall,
        papTabloid,
        papLedger,
        papLegal,
        papStatement,
        papExecutive,
        papA3,
        papA4,
        papA4Small,
        papA5,
        papB4,
        papB5,
        papFolio,
        papQuarto,
        pap10X14,
        pap11X17,
        papNote,
        papEnv10,
        papEnv11,
        papEnv12,
        papEnv14,
        papCSheet,
        papDSheet,
        papESheet,
        papEnvDL,
        papEnvC5,
        papEnvC3,
        papEnvC4,
        papEnvC6,
        papEnvC65,
        papEnvB4,
        papEnvB5,
        papEnvB6,
        papEnvItaly,
        papEnvMonarch,
        papEnvPersonal,
        papFanfoldUS,
        papFanfoldStdGerman,
        papISOB4,
        papCustom,
        papA0,
        papA1,
        papA2,
        papArchD,
        papArchE1,
        papAnsiD,
        papAnsiB
    };
    Q_ENUM(TPaperSize)
    enum TPrinterOrientation
    {
        poPortrait,
        poLandscape
    };
    Q_ENUM(TPrinterOrientation)
    enum TPaperOption
    {
        ppoFitToPage = 0x1,
        ppoFitToWidth = 0x2,
        ppoAutosize = 0x4,
        ppoAutoRotate = 0x8
    };
    Q_DECLARE_FLAGS(TPaperOptions, TPaperOption)
    Q_FLAG(TPaperOptions)
    enum TPaperUnit
    {
        puPixels,
        puInches,
        puMM,
        puPoints
    };
    Q_ENUM(TPaperUnit)
    // The index of a margin.
    enum TPaperMargin
    {
        pmLeft,
        pmTop,
        pmRight,
        pmBottom
    };
    Q_ENUM(TPaperMargin)
    enum TPaperWizardOption
    {
        pwoCommentFormats = 0x1,
        pwoAllowSizeInPixels = 0x2
    };
    Q_DECLARE_FLAGS(TPaperWizardOptions, TPaperWizardOption)
    Q_FLAG(TPaperWizardOptions)

    // A set of margins.
    class TPaperMargins
    {
    public:
        constexpr TPaperMargins(std::initializer_list<TPaperMargin> Margins)
        {
            for (TPaperMargin M : Margins)
                FBits |= 1u << M;
        }
        static constexpr TPaperMargins All() { return {pmLeft, pmTop, pmRight, pmBottom}; }
        constexpr bool Contains(TPaperMargin M) const { return FBits & (1u << M); }

    private:
        unsigned FBits = 0;
    };

    explicit TPaperProperties(TCustomProperties* AOwner = nullptr);

    // The table's width and height of Size in inches, portrait.
    static TPaperDimensions PaperDimensions(TPaperSize Size);
    // The Windows paper code of Size; the ordinal for the sizes that have none.
    static int WindowsPaperCode(TPaperSize Size);
    // Pixels use the screen's pixels per inch.
    static double InchToUnit(double Inches, TPaperUnit Units);
    static double UnitToInch(double Value, TPaperUnit Units);

    // --- published options
    TPaperSize Size() const { return FSize; }
    // Also drops ppoAutosize.
    void SetSize(TPaperSize Value);
    int WindowPaperSize() const { return WindowsPaperCode(FSize); }
    // The size's name without "pap" ("A4", "10X14", "Custom").
    QString SizeStr() const;
    TPrinterOrientation Orientation() const { return FOrientation; }
    // For an option set made for a command line, clears auto-rotation first.
    void SetOrientation(TPrinterOrientation Value);
    TPaperOptions Options() const { return FOptions; }
    void SetOptions(TPaperOptions Value) { FOptions = Value; }
    // Only shown by the paper pages; no conversion here depends on it.
    TPaperUnit Units() const { return FUnits; }
    void SetUnits(TPaperUnit Value) { FUnits = Value; }
    // A margin in inches, shortest text with the locale's decimal separator.
    // Writing takes "," or "." as the separator, ignores blanks and reads a
    // text with "m" as millimetres; raises EConvertError (the margin is
    // kept) for text that is no number.
    QString GetMarginStr(TPaperMargin Index) const;
    void SetMarginStr(TPaperMargin Index, const QString& Value);
    QString TopMarginStr() const { return GetMarginStr(pmTop); }
    void SetTopMarginStr(const QString& Value) { SetMarginStr(pmTop, Value); }
    QString BottomMarginStr() const { return GetMarginStr(pmBottom); }
    void SetBottomMarginStr(const QString& Value) { SetMarginStr(pmBottom, Value); }
    QString LeftMarginStr() const { return GetMarginStr(pmLeft); }
    void SetLeftMarginStr(const QString& Value) { SetMarginStr(pmLeft, Value); }
    QString RightMarginStr() const { return GetMarginStr(pmRight); }
    void SetRightMarginStr(const QString& Value) { SetMarginStr(pmRight, Value); }
    // Width "x" height in inches while Size is papCustom, else empty.
    QString CustomPaperSizeStr() const;
    // Selects papCustom, then reads "<width>x<height>": inches, or
    // millimetres for a text with "m", or for a side above 200 in a text
    // without "i". Without "x" the text is the width in inches. Raises
    // EConvertError (the size is kept) for a side without digits or with
    // more than one separator.
    void SetCustomPaperSizeStr(const QString& Value);
    // Autosize only counts while the converter offers it.
    bool AutoSizeCmd() const;
    void SetAutoSizeCmd(bool Value) { FOptions.setFlag(ppoAutosize, Value); }
    bool AutoRotateCmd() const { return FOptions.testFlag(ppoAutoRotate); }
    // True is taken only while the converter offers auto-rotation.
    void SetAutoRotateCmd(bool Value);
    bool FitToPageCmd() const { return FOptions.testFlag(ppoFitToPage); }
    void SetFitToPageCmd(bool Value) { FOptions.setFlag(ppoFitToPage, Value); }
    bool FitToWidthCmd() const { return FOptions.testFlag(ppoFitToWidth); }
    void SetFitToWidthCmd(bool Value) { FOptions.setFlag(ppoFitToWidth, Value); }

    // --- public state, not persisted
    // The options the owning converter offers; owners widen them.
    TPaperOptions AvailableOptions() const { return FAvailableOptions; }
    void SetAvailableOptions(TPaperOptions Value) { FAvailableOptions = Value; }
    TPaperWizardOptions WizardOptions() const { return FWizardOptions; }
    void SetWizardOptions(TPaperWizardOptions Value) { FWizardOptions = Value; }
    TPaperDimensions CustomPaperSize;
    // Margin in inches.
    double GetMarginIdx(TPaperMargin Index) const { return FMargins[Index]; }
    void SetMarginIdx(TPaperMargin Index, double Value) { FMargins[Index] = Value; }
    double GetMargin(TPaperMargin Index, TPaperUnit Units) const;
    void SetMargin(TPaperMargins Margins, double Inches);
    void SetMargin(TPaperMargins Margins, TPaperUnit Units, double Value);

    // --- page geometry, orientation applied
    double Width(TPaperUnit Units) const;
    double Height(TPaperUnit Units) const;
    // Rounded half to even.
    int WidthI(TPaperUnit Units) const;
    int HeightI(TPaperUnit Units) const;
    // Less the margins.
    double RealWidth(TPaperUnit Units) const;
    double RealHeight(TPaperUnit Units) const;

    // The first paper of the table within 0.01 inch on both sides, else
    // papCustom.
    static TPaperSize FindPaperSize(double Width, double Height, TPaperUnit Units);
    // Size by dimensions; an unknown one becomes the custom size. The
    // orientation stays.
    void SetPaperSize(double Width, double Height, TPaperUnit Units);
    // As SetPaperSize, but a paper found with the sides swapped sets
    // landscape and one found as given sets portrait.
    void InitFromPaperSize(double Width, double Height, TPaperUnit Units);

    // " -ps <size>[ -po Landscape] -lm <l> -rm <r> -tm <t> -bm <b>".
    QString GetCommandLine() const;
    // The paper pages are shown only for the targets PDF and DOC.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    // Width and height in inches, orientation applied.
    TPaperDimensions OrientedInches() const;

    std::array<double, 4> FMargins{};
    TPaperSize FSize = papA4;
    TPrinterOrientation FOrientation = poPortrait;
    TPaperOptions FOptions = {ppoFitToPage, ppoAutosize};
    TPaperOptions FAvailableOptions = ppoFitToPage;
    TPaperWizardOptions FWizardOptions;
    TPaperUnit FUnits = puInches;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPaperProperties::TPaperOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPaperProperties::TPaperWizardOptions)

using TPaperSize = TPaperProperties::TPaperSize;
using TPrinterOrientation = TPaperProperties::TPrinterOrientation;
using TPaperOption = TPaperProperties::TPaperOption;
using TPaperOptions = TPaperProperties::TPaperOptions;
using TPaperUnit = TPaperProperties::TPaperUnit;
using TPaperMargin = TPaperProperties::TPaperMargin;
using TPaperMargins = TPaperProperties::TPaperMargins;
using TPaperWizardOption = TPaperProperties::TPaperWizardOption;
using TPaperWizardOptions = TPaperProperties::TPaperWizardOptions;
using enum TPaperProperties::TPaperSize;
using enum TPaperProperties::TPrinterOrientation;
using enum TPaperProperties::TPaperOption;
using enum TPaperProperties::TPaperUnit;
using enum TPaperProperties::TPaperMargin;
using enum TPaperProperties::TPaperWizardOption;

// A paper the paper-size page offers, sides in points.
struct TCommonPaper
{
    const char* Name;
    TPaperSize Size;
    int Width;
    int Height;
};
extern const std::array<TCommonPaper, 9> CommonPapers;
