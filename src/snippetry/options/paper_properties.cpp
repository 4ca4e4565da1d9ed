#include "snippetry/options/paper_properties.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "snippetry/options/custom_properties.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMetaEnum>
#include <QScreen>

#include <cmath>
#include <iterator>
#include <utility>

namespace {

struct TPaperRow
{
    double Width;
    double Height;
    int WindowsCode;  // 0: none
};

// Indexed by TPaperSize.
constexpr TPaperRow PaperTable[] = {
    {8.5, 11, 1},          {8.5, 11, 2},          {11, 17, 3},           {17, 11, 4},
    {8.5, 14, 5},          {5.5, 8.5, 6},         {7.25, 10.5, 7},       {11.6929, 16.5354, 8},
    {8.2677, 11.6929, 9},  {8.2677, 11.6929, 10}, {5.8267, 8.2677, 11},  {9.8425, 13.8976, 12},
    {6.9291, 9.8425, 13},  {8.5, 13, 14},         {8.4645, 10.8267, 15}, {10, 14, 16},
    {11, 17, 17},          {8.5, 11, 18},         {4.125, 9.5, 20},      {4.5, 10.375, 21},
    {4.75, 11, 22},        {5, 11.5, 23},         {17, 22, 24},          {22, 34, 25},
    {34, 44, 26},          {4.3307, 8.6614, 27},  {6.3779, 9.0157, 28},  {12.7559, 18.0314, 29},
    {9.0157, 12.7559, 30}, {4.4881, 6.3779, 31},  {4.4881, 9.0157, 32},  {9.8425, 13.8976, 33},
    {6.9291, 9.8425, 34},  {6.9291, 4.9212, 35},  {4.3307, 9.0551, 36},  {3.875, 7.5, 37},
    {3.625, 6.5, 38},      {14.875, 11, 39},      {8.5, 12, 40},         {9.8425, 13.8976, 42},
    {8.2677, 11.6929, 0},  {33.1, 46.8, 0},       {23.4, 33.1, 0},       {16.5354, 23.4, 66},
    {36, 24, 0},           {42, 30, 0},           {34, 22, 0},           {17, 11, 0},
};
static_assert(std::size(PaperTable) == TPaperProperties::papAnsiB + 1);

constexpr double DefaultMargin = 0.3;
constexpr double MatchTolerance = 0.01;
constexpr double MMPerInch = 25.4;
constexpr double PointsPerInch = 72;

[[noreturn]] void RaiseNotAFloat(const QString& Text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
}

// Shortest text that reads back to Value, with the locale's separator.
QString FloatToLocaleText(double Value)
{
    QString Text = QString::number(Value, 'g', QLocale::FloatingPointShortest);
    return Text.replace(u'.', FormatSettings().DecimalSeparator);
}

// Number written with the locale's decimal separator (and no thousands
// separators); Original is the text the user gave, for the message.
double LocaleTextToFloat(QString Text, const QString& Original)
{
    Text.replace(FormatSettings().DecimalSeparator, u'.');
    bool Ok = false;
    const double Value = Text.toDouble(&Ok);
    if (!Ok || !std::isfinite(Value))
        RaiseNotAFloat(Original);
    return Value;
}

// Digits and separators only; anything else (units, blanks) is dropped.
double ParseDimension(const QString& Text)
{
    QString Number;
    for (QChar C : Text)
        if (C.isDigit() && C.unicode() < 0x80)
            Number += C;
        else if (C == u',' || C == u'.')
            Number += FormatSettings().DecimalSeparator;
    if (Number.isEmpty())
        RaiseNotAFloat(Text);
    return LocaleTextToFloat(Number, Text);
}

}  // namespace

int ScreenPixelsPerInch()
{
    static const int PixelsPerInch = [] {
        const QScreen* Screen =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
        return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
    }();
    return PixelsPerInch;
}

const std::array<TCommonPaper, 9> CommonPapers = {{
    {"A0", papA0, 2380, 3368},
    {"A1", papA1, 1684, 2380},
    {"A2", papA2, 1190, 1684},
    {"A3", papA3, 842, 1190},
    {"A4", papA4, 595, 842},
    {"A5", papA5, 421, 595},
    {"B5", papB5, 499, 708},
    {"Letter", papLetter, 611, 792},
    {"Legal", papLegal, 611, 1007},
}};

TPaperProperties::TPaperProperties(TCustomProperties* AOwner) : TCustomFormatProperties(AOwner)
{
    CustomPaperSize = {10, 10};
    FMargins.fill(DefaultMargin);
}

TPaperDimensions TPaperProperties::PaperDimensions(TPaperSize Size)
{
    const TPaperRow& Row = PaperTable[Size];
    return {Row.Width, Row.Height};
}

int TPaperProperties::WindowsPaperCode(TPaperSize Size)
{
    const int Code = PaperTable[Size].WindowsCode;
    return Code != 0 ? Code : int(Size);
}

double TPaperProperties::InchToUnit(double Inches, TPaperUnit Units)
{
    switch (Units) {
    case puPixels: return Inches * ScreenPixelsPerInch();
    case puMM: return Inches * MMPerInch;
    case puPoints: return Inches * PointsPerInch;
    case puInches: break;
    }
    return Inches;
}

double TPaperProperties::UnitToInch(double Value, TPaperUnit Units)
{
    switch (Units) {
    case puPixels: return Value / ScreenPixelsPerInch();
    case puMM: return Value / MMPerInch;
    case puPoints: return Value / PointsPerInch;
    case puInches: break;
    }
    return Value;
}

void TPaperProperties::SetSize(TPaperSize Value)
{
    FSize = Value;
    FOptions.setFlag(ppoAutosize, false);
}

QString TPaperProperties::SizeStr() const
{
    return QString::fromLatin1(QMetaEnum::fromType<TPaperSize>().valueToKey(FSize)).mid(3);
}

void TPaperProperties::SetOrientation(TPrinterOrientation Value)
{
    if (FOwner && FOwner->CreatedCmd())
        SetAutoRotateCmd(false);
    FOrientation = Value;
}

QString TPaperProperties::GetMarginStr(TPaperMargin Index) const
{
    return FloatToLocaleText(FMargins[Index]);
}

void TPaperProperties::SetMarginStr(TPaperMargin Index, const QString& Value)
{
    QString Text = Value;
    bool Millimetres = false;
    for (qsizetype I = Text.size() - 1; I >= 0; --I) {
        const QChar C = Text[I];
        if (C == u' ') {
            Text.remove(I, 1);
        } else if (C == u'm' || C == u'M') {
            Text.remove(I, 1);
            Millimetres = true;
        } else if (C == u',' || C == u'.') {
            Text[I] = FormatSettings().DecimalSeparator;
        }
    }
    const double Number = LocaleTextToFloat(Text, Value);
    FMargins[Index] = Millimetres ? Number / MMPerInch : Number;
}

QString TPaperProperties::CustomPaperSizeStr() const
{
    if (FSize != papCustom)
        return {};
    return FloatToLocaleText(CustomPaperSize.Width) + u'x' + FloatToLocaleText(CustomPaperSize.Height);
}

void TPaperProperties::SetCustomPaperSizeStr(const QString& Value)
{
    SetSize(papCustom);
    const qsizetype X = Value.indexOf(u'x');
    if (X < 0) {
        CustomPaperSize.Width = ParseDimension(Value);
        return;
    }
    double W = ParseDimension(Value.left(X));
    double H = ParseDimension(Value.mid(X + 1));
    const bool Millimetres = ((W > 200 || H > 200) && !Value.contains(u'i', Qt::CaseInsensitive))
                             || Value.contains(u'm', Qt::CaseInsensitive);
    if (Millimetres) {
        W /= MMPerInch;
        H /= MMPerInch;
    }
    CustomPaperSize = {W, H};
}

bool TPaperProperties::AutoSizeCmd() const
{
    return FOptions.testFlag(ppoAutosize) && FAvailableOptions.testFlag(ppoAutosize);
}

void TPaperProperties::SetAutoRotateCmd(bool Value)
{
    FOptions.setFlag(ppoAutoRotate, Value && FAvailableOptions.testFlag(ppoAutoRotate));
}

double TPaperProperties::GetMargin(TPaperMargin Index, TPaperUnit Units) const
{
    return InchToUnit(FMargins[Index], Units);
}

void TPaperProperties::SetMargin(TPaperMargins Margins, double Inches)
{
    for (int I = pmLeft; I <= pmBottom; ++I)
        if (Margins.Contains(TPaperMargin(I)))
            FMargins[I] = Inches;
}

void TPaperProperties::SetMargin(TPaperMargins Margins, TPaperUnit Units, double Value)
{
    SetMargin(Margins, UnitToInch(Value, Units));
}

TPaperDimensions TPaperProperties::OrientedInches() const
{
    const TPaperDimensions Paper = FSize == papCustom ? CustomPaperSize : PaperDimensions(FSize);
    if (FOrientation == poLandscape)
        return {Paper.Height, Paper.Width};
    return Paper;
}

double TPaperProperties::Width(TPaperUnit Units) const
{
    return InchToUnit(OrientedInches().Width, Units);
}

double TPaperProperties::Height(TPaperUnit Units) const
{
    return InchToUnit(OrientedInches().Height, Units);
}

int TPaperProperties::WidthI(TPaperUnit Units) const
{
    return int(std::nearbyint(Width(Units)));
}

int TPaperProperties::HeightI(TPaperUnit Units) const
{
    return int(std::nearbyint(Height(Units)));
}

double TPaperProperties::RealWidth(TPaperUnit Units) const
{
    return InchToUnit(OrientedInches().Width - FMargins[pmLeft] - FMargins[pmRight], Units);
}

double TPaperProperties::RealHeight(TPaperUnit Units) const
{
    return InchToUnit(OrientedInches().Height - FMargins[pmTop] - FMargins[pmBottom], Units);
}

TPaperSize TPaperProperties::FindPaperSize(double Width, double Height, TPaperUnit Units)
{
    const double W = UnitToInch(Width, Units);
    const double H = UnitToInch(Height, Units);
    for (int I = 0; I < int(std::size(PaperTable)); ++I)
        if (std::abs(PaperTable[I].Width - W) < MatchTolerance && std::abs(PaperTable[I].Height - H) < MatchTolerance)
            return TPaperSize(I);
    return papCustom;
}

void TPaperProperties::SetPaperSize(double Width, double Height, TPaperUnit Units)
{
    SetSize(FindPaperSize(Width, Height, Units));
    if (FSize == papCustom)
        CustomPaperSize = {UnitToInch(Width, Units), UnitToInch(Height, Units)};
}

void TPaperProperties::InitFromPaperSize(double Width, double Height, TPaperUnit Units)
{
    TPaperSize Found = FindPaperSize(Width, Height, Units);
    if (Found != papCustom) {
        SetSize(Found);
        SetOrientation(poPortrait);
        return;
    }
    Found = FindPaperSize(Height, Width, Units);
    if (Found != papCustom) {
        SetSize(Found);
        SetOrientation(poLandscape);
        return;
    }
    SetSize(papCustom);
    CustomPaperSize = {UnitToInch(Width, Units), UnitToInch(Height, Units)};
}

QString TPaperProperties::GetCommandLine() const
{
    QString Result = QStringLiteral(" -ps ") + SizeStr();
    if (FOrientation == poLandscape)
        Result += QStringLiteral(" -po Landscape");
    const std::pair<const char*, TPaperMargin> Margins[] = {
        {" -lm ", pmLeft}, {" -rm ", pmRight}, {" -tm ", pmTop}, {" -bm ", pmBottom}};
    for (const auto& [Key, Index] : Margins)
        Result += QLatin1String(Key) + GetMarginStr(Index);
    return Result;
}

bool TPaperProperties::ShowWizardPage(const QString&, TCustomProperties* Properties)
{
    TCustomProperties* const Set = Properties ? Properties : FOwner;
    if (!Set)
        return false;
    const QString Target = Set->GetConvertTypeCmd();
    return Target.compare(u"PDF", Qt::CaseInsensitive) == 0 || Target.compare(u"DOC", Qt::CaseInsensitive) == 0;
}
