#include "snippetry/options/formats/pdf/pdf_print_properties.h"

#include "platform/core/date_time.h"
#include "platform/printing/printer.h"
#include "snippetry/foundation/string_routines.h"
#include "snippetry/options/formats/pdf/printers_info.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

const QString FitPageText = QStringLiteral("psFitPage");
const QString NoScalingText = QStringLiteral("psNone");

// A number with "." or "," as the decimal separator, whatever the locale.
std::optional<double> ParseDecimal(QString Text)
{
    bool Ok = false;
    const double Value = Text.trimmed().replace(u',', u'.').toDouble(&Ok);
    if (!Ok || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

std::optional<int> ParseInteger(const QString& Text)
{
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? std::optional<int>(Value) : std::nullopt;
}

// Position of the "x" of a "<width>x<length>" text (lower-cased): neither
// first nor last, with a blank or a digit on both sides; -1 when there is none.
qsizetype CustomSizeSeparator(const QString& Lower)
{
    const qsizetype X = Lower.indexOf(u'x');
    if (X < 1 || X >= Lower.size() - 1)
        return -1;
    auto Fits = [](QChar C) { return C == u' ' || (C >= u'0' && C <= u'9'); };
    return Fits(Lower[X - 1]) && Fits(Lower[X + 1]) ? X : -1;
}

// The digits of Text read as a number; nothing without digits.
std::optional<int> DigitsValue(const QString& Text)
{
    QString Digits;
    for (QChar C : Text)
        if (C >= u'0' && C <= u'9')
            Digits += C;
    return Digits.isEmpty() ? std::nullopt : ParseInteger(Digits);
}

// The paper names the "ps" command key offers, with their standard paper
// ids, for printers whose drivers spell the papers otherwise.
struct TKeyPaper
{
    const char* Name;
    int Id;
};

constexpr std::array<TKeyPaper, 40> KeyPapers{{
    {"Letter", 1},       {"LetterSmall", 2}, {"Tabloid", 3},
    {"Ledger", 4},       {"Legal", 5},       {"Statement", 6},
    {"Executive", 7},    {"A3", 8},          {"A4", 9},
    {"A4Small", 10},     {"A5", 11},         {"B4", 12},
    {"B5", 13},          {"Folio", 14},      {"Quarto", 15},
    {"ps10X14", 16},     {"ps11X17", 17},    {"Note", 18},
    {"Env10", 20},       {"Env11", 21},      {"Env12", 22},
    {"Env14", 23},       {"CSheet", 24},     {"DSheet", 25},
    {"ESheet", 26},      {"EnvDL", 27},      {"EnvC5", 28},
    {"EnvC3", 29},       {"EnvC4", 30},      {"EnvC6", 31},
    {"EnvC65", 32},      {"EnvB4", 33},      {"EnvB5", 34},
    {"EnvB6", 35},       {"EnvItaly", 36},   {"EnvMonarch", 37},
    {"EnvPersonal", 38}, {"FanfoldUS", 39},  {"FanfoldStdGerman", 40},
    {"ISOB4", 42},
}};

// 0 when Name is none of the key's paper names.
int KeyPaperId(const QString& Name)
{
    for (const TKeyPaper& Paper : KeyPapers)
        if (TextEquals(QLatin1String(Paper.Name), Name))
            return Paper.Id;
    return 0;
}

}  // namespace

// ---- TxPDFPrinter

void TxPDFPrinter::SetResolution(int Value)
{
    FResolution = Value;
    if (TDeviceMode* Mode = ::Printer().DeviceMode()) {
        Mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        Mode->dmPrintQuality = Value;
        Mode->dmYResolution = Value;
    }
}

// ---- TPDFMultipageProperties

QString TPDFMultipageProperties::cmdOptionsStr() const
{
    if (FLayout.Rows <= 1)
        return QString::number(FLayout.Cols);
    return QString::number(FLayout.Cols) + u'x' + QString::number(FLayout.Rows);
}

void TPDFMultipageProperties::SetcmdOptionsStr(const QString& Value)
{
    const qsizetype X = Value.indexOf(u'x', 0, Qt::CaseInsensitive);
    if (const std::optional<int> Cols = ParseInteger(X < 0 ? Value : Value.left(X)))
        FLayout.Cols = *Cols;
    if (X < 0)
        return;
    if (const std::optional<int> Rows = ParseInteger(Value.mid(X + 1)))
        FLayout.Rows = *Rows;
}

// ---- TPDFPrintProperties

TPDFPrintProperties::TPDFPrintProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FPrinter(std::make_unique<TxPDFPrinter>()), FTitle(std::make_unique<TPageTitle>()),
      FPrintersInfo(std::make_unique<TPDFPrintersInfo>()), FMultipage(std::make_unique<TPDFMultipageProperties>())
{
    FIgnoreProps += QStringLiteral("printmethod;papersizestr;");
    // The component's own defaults differ: it prints at actual size.
    FPrinter->SetScaling(0);
    FPrinter->SetAutoRotate(true);
}

TPDFPrintProperties::~TPDFPrintProperties() = default;

QString TPDFPrintProperties::GetScalingStr() const
{
    const double Value = Scaling();
    if (Value == 0)
        return FitPageText;
    if (Value == 1)
        return {};
    return FormatHundredths(Value, FormatSettings().DecimalSeparator);
}

void TPDFPrintProperties::SetScalingStr(const QString& Value)
{
    if (TextEquals(Value.trimmed(), FitPageText))
        SetScaling(0);
    else if (TextEquals(Value.trimmed(), NoScalingText))
        SetScaling(1);
    else
        SetScaling(ParseDecimal(Value).value_or(0));
}

void TPDFPrintProperties::SetColor(TgtColorMode Value)
{
    try {
        FPrinter->AdvancedPrinterSettings().SetColor(Value);
    } catch (const Exception&) {
        // A monochrome printer simply stays monochrome.
    }
}

void TPDFPrintProperties::SetOrientation(TgtPrintOrientationType Value)
{
    FPrinter->AdvancedPrinterSettings().SetOrientation(Value);
    // A chosen orientation overrides the automatic one; stored options keep
    // their own AutoRotate, which is read before the orientation.
    if (!Loading())
        SetAutoRotate(false);
}

void TPDFPrintProperties::SetPaperSizeStr(const QString& Value)
{
    const QString Name = Value.trimmed();
    // The key's own names come first: "ps10X14" is a paper, not a size.
    const int KeyPaper = KeyPaperId(Name);
    const QString Lower = Value.toLower();
    if (const qsizetype X = CustomSizeSeparator(Lower); KeyPaper == 0 && X >= 0) {
        const std::optional<int> Width = DigitsValue(Lower.left(X));
        const std::optional<int> Length = DigitsValue(Lower.mid(X + 1));
        if (!Width || !Length)
            throw EInvalidPaperSize(QStringLiteral("invalid custom paper size ") + Value);
        FPaperSize = DMPAPER_USER;
        UseUserPaperSize = true;
        UserPaperSize = {*Width, *Length};
        return;
    }
    if (const std::optional<int> Id = ParseInteger(QString(Value).remove(FormatSettings().ThousandSeparator));
        Id && *Id >= 1) {
        FPaperSize = *Id;
        return;
    }
    if (const TPaperRec* Paper = FPrinter->PrinterCapabilities().FPapers.Find(Name)) {
        FPaperSize = Paper->Size;
        return;
    }
    if (KeyPaper == 0)
        throw EInvalidPaperNameError(QStringLiteral("Invalid paper name ") + Value);
    FPaperSize = KeyPaper;
}

int TPDFPrintProperties::PrinterCount() const
{
    return int(::Printer().Printers().size());
}

QString TPDFPrintProperties::GetPrinterName() const
{
    if (::Printer().PrinterIndex() < 0)
        return QStringLiteral("<no printer selected>");
    return ::Printer().PrinterName();
}

int FindPrinterByName(const QStringList& Names, const QString& Value)
{
    for (int I = 0; I < Names.size(); ++I)
        if (TextEquals(Names[I], Value))
            return I;
    if (Value.startsWith(QStringLiteral("\\\\")))
        AddPrinterConnection(Value);
    const QString Lower = Value.toLower();
    for (int I = 0; I < Names.size(); ++I)
        if (Names[I].toLower().contains(Lower))
            return I;
    throw EInvalidPrinter(QStringLiteral("Invalid Printer: ") + Value);
}

void TPDFPrintProperties::SetPrinterName(const QString& Value)
{
    SelectPrinter(FindPrinterByName(FPrinter->GetInstalledPrinters(), Value));
}

void TPDFPrintProperties::SelectPrinter(int Index)
{
    // The platform printer takes the new driver's defaults as its device
    // mode; the component reloads papers, trays and abilities.
    FPrinter->SelectPrinterByIndex(Index);
}

bool TPDFPrintProperties::WizardShowScaling() const
{
    return FMultipage->Cols() <= 1 && FMultipage->Rows() <= 1;
}

void TPDFPrintProperties::SaveToIni(IXMLIni& Ini)
{
    TCustomProperties::SaveToIni(Ini);
    FPrintersInfo->Save(Ini);
}

void TPDFPrintProperties::LoadFromIni(IXMLIni& Ini)
{
    TCustomProperties::LoadFromIni(Ini);
    FPrintersInfo->Load(Ini);
}

void TPDFPrintProperties::SetConvertTypeStr(const QString&)
{}

bool TPDFPrintProperties::CanShowTitle()
{
    return true;
}

int TPDFPrintProperties::DefPaperSize() const
{
    const TDeviceMode* Mode = ::Printer().DeviceMode();
    return Mode ? Mode->dmPaperSize : DMPAPER_A4;
}

QString TPDFPrintProperties::ResolveBinName(const QString& Name) const
{
    const QString Wanted = Name.trimmed().toLower();
    const std::vector<TgtBinName>& Bins = FPrinter->PrinterCapabilities().FBinNames;
    for (const TgtBinName& Bin : Bins)
        if (Bin.Name.trimmed().compare(Wanted, Qt::CaseInsensitive) == 0)
            return Bin.Name;
    for (const TgtBinName& Bin : Bins)
        if (Bin.Name.toLower().contains(Wanted))
            return Bin.Name;
    throw EInvalidBinNameError(QStringLiteral("Invalid bin name: ") + Wanted);
}

void TPDFPrintProperties::CopyComment(TgtPDFPrinter::TCommentProperties& Target, const TCommentProperties& Source) const
{
    Target.Position = Source.Position();
    Target.Text = Source.Text();
    Target.Visible = Source.Visible();
    const TPageNumeration& Numeration = *FTitle->Numeration();
    Target.Start = Numeration.Start();
    Target.Len = Numeration.Len();
    Target.ContinuePrevDoc = Numeration.ContinuePrevDoc();
}

void TPDFPrintProperties::SetupPrinter()
{
    TxPDFPrinter& Component = *FPrinter;
    Component.SetShowSetupDialog(false);
    if (AdvancedSetup)
        return;
    // Scaling, AutoRotate and JobTitle live in the component already.
    Component.SetTopMargin(FTopMargin);
    Component.SetBottomMargin(FBottomMargin);
    Component.SetLeftMargin(FLeftMargin);
    Component.SetRightMargin(FRightMargin);
    Component.SetxOffset(FxOffset);
    Component.SetyOffset(FyOffset);
    Component.SetMediaBox(FMediaBox);
    Component.SetAlignDoc(FAlignDoc);
    Component.SetAlignMargin(FAlignMargin);
    Component.SetDebug(Debug());
    Component.SetPrintMethod(FPrintMethod);
    Component.SetRotatePage(FRotate);
    Component.SetWatermark(FWatermark);
    Component.SetWatermarkAngle(FWatermarkAngle);
    Component.SetWatermarkFont(FWatermarkFont);
    Component.SetWatermarkFontSize(FWatermarkFontSize);
    Component.SetWatermarkPosition(FWatermarkPosition);
    Component.SetRange(FRange);
    Component.SetPass(FPass);
    Component.SetNumCopies(FCopies);
    Component.SetPrintPage(FPrintPage);
    CopyComment(Component.Header(), *FTitle->Header());
    CopyComment(Component.Footer(), *FTitle->Footer());

    TgtAdvancedPrinterSettings& Settings = Component.AdvancedPrinterSettings();
    // The device mode may have been re-read since the options were set.
    Settings.SetOrientation(Settings.Orientation());
    if (FResolution < 1)
        Settings.SetPrintQuality(Settings.PrintQuality());
    else
        Component.SetResolution(FResolution);
    SetColor(Settings.Color());

    Component.SetMultipage(&FMultipage->Layout());
    Component.SetPDFPrinterInfo(FPrintersInfo->Find(GetPrinterName()));
    Settings.SetChoosePaperSource(FChoosePaperSource);
    Component.SetDuplexPrintingMode(FDuplexPrintingMode);
    if (Component.PrinterCapabilities().FDuplex)
        Settings.SetDuplexPrintingMode(FDuplexPrintingMode);
    // A blank name would silently pick the first tray.
    if (!FPrinterBinName.trimmed().isEmpty())
        Settings.SetBinName(ResolveBinName(FPrinterBinName));
    if (FPrinterBinIndex > 0)
        Settings.SetBinIndex(FPrinterBinIndex);
    SetupPaper();
}

void TPDFPrintProperties::SetupPaper()
{
    TDeviceMode* Mode = ::Printer().DeviceMode();
    if (FPaperSize <= 0 || !Mode)
        return;
    if (UseUserPaperSize) {
        Mode->dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        Mode->dmPaperSize = DMPAPER_USER;
        Mode->dmPaperLength = UserPaperSize.Y;
        Mode->dmPaperWidth = UserPaperSize.X;
    } else if (FPaperSize <= DMPAPER_USER) {
        Mode->dmPaperSize = FPaperSize;
    } else {
        // A paper of the driver's own goes as a custom size of its dimensions.
        Mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
        Mode->dmPaperSize = DMPAPER_USER;
        Mode->dmOrientation = Orientation() == potLandScape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        if (const TPaperRec* Paper = FPrinter->PrinterCapabilities().FPapers.Find(FPaperSize)) {
            Mode->dmPaperLength = Paper->Dim.Y;
            Mode->dmPaperWidth = Paper->Dim.X;
        }
    }
}
