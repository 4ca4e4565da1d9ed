/*
 * Resolves a paper name to point sizes, numeric paper codes and a display caption, using one
 * constant table. Row() is the shared lookup: it gives null for "custom" and for unknown names,
 * and the callers treat the two differently. The size getters and Caption test for "custom" first
 * and use the inch fields there, while the code getters fall back to the same constants in both
 * cases. SetSize changes only those inch fields, so its effect shows in the point sizes only while
 * the name is "custom".
 */
#include "snippetry/options/formats/pdf/xls_paper_size.h"

#include "platform/core/date_time.h"
#include "platform/core/format_text.h"

#include <array>
#include <cmath>

namespace {

using TRow = TXLSPaperSize::TPaperRow;

// Rows are found by position, and PaperCount fixes the length: too many rows do not compile, while
// too few leave a last row with a null name and zeros. A2 has no enumerator of its own, so it
// carries Custom as its Paper but still has its own size and codes.
constexpr std::array<TRow, TXLSPaperSize::PaperCount> Papers{{
    {"", TXLSPaperSize::Custom, 256, 0, 0, 0},
    {"A2", TXLSPaperSize::Custom, 66, 256, 1190, 1684},
    {"A3", TXLSPaperSize::A3, 8, 8, 842, 1190},
    {"A4", TXLSPaperSize::A4, 9, 9, 595, 842},
    {"A5", TXLSPaperSize::A5, 11, 11, 421, 595},
    {"B5", TXLSPaperSize::B5, 13, 13, 515, 728},
    // Letter and Legal are 611 points wide in this table.
    {"Letter", TXLSPaperSize::Letter, 1, 1, 611, 792},
    {"Legal", TXLSPaperSize::Legal, 5, 5, 611, 1007},
}};

constexpr int A4Width = 595;
constexpr int A4Height = 842;
constexpr int CustomWinCode = 256;
constexpr unsigned CustomXLSCode = 9;
constexpr double PointsPerInch = 72;
// These are the A4 points over 72: 595 / 72 and 842 / 72. They must follow A4Width and A4Height if
// those change.
constexpr double A4WidthInch = 8.263888888888888889;
constexpr double A4HeightInch = 11.694444444444444444;

QString LocaleNumber(double Value)
{
    // QString::number writes "." in every locale, so the separator is swapped afterwards.
    return QString::number(Value, 'f', 1).replace(u'.', FormatSettings().DecimalSeparator);
}

double LocaleNumberOr(const QString& Text, double Default)
{
    bool Ok = false;
    // The copy is needed because replace works in place. With a comma as separator both "8,5" and
    // "8.5" read as 8.5, since a "." passes through untouched.
    const double Value = QString(Text.trimmed()).replace(FormatSettings().DecimalSeparator, u'.').toDouble(&Ok);
    return Ok ? Value : Default;
}

QString InchPair(double Width, double Height)
{
    return FormatText(u" %8.1f x %8.1f", {Width, Height});
}

}  // namespace

const TXLSPaperSize::TPaperRow& TXLSPaperSize::PaperRow(int Index)
{
    // A negative index turns into a huge size_t, so at() throws for it just as for one past the
    // end; a -1 from FindPaperIndex must be tested before it comes here.
    return Papers.at(size_t(Index));
}

TXLSPaperSize::TXLSPaperSize(QObject* Parent) : QObject(Parent)
{}

QString TXLSPaperSize::Size() const
{
    return LocaleNumber(FWidth) + u'x' + LocaleNumber(FHeight);
}

void TXLSPaperSize::SetSize(const QString& Value)
{
    // Only the first lower-case "x" splits. "8.5x11" gives 8.5 and 11 where "." is the separator;
    // "8.5" alone keeps its width and takes the A4 height.
    const qsizetype Cut = Value.indexOf(u'x');
    const QString Before = Cut < 0 ? Value : Value.left(Cut);
    const QString After = Cut < 0 ? QString() : Value.mid(Cut + 1);
    FWidth = float(LocaleNumberOr(Before, A4WidthInch));
    FHeight = float(LocaleNumberOr(After, A4HeightInch));
}

int TXLSPaperSize::FindPaperIndex(const QString& Name)
{
    for (int I = 0; I < PaperCount; ++I)
        if (Name.compare(QLatin1String(Papers.at(size_t(I)).Name), Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

bool TXLSPaperSize::IsCustom() const
{
    return FName.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0;
}

const TXLSPaperSize::TPaperRow* TXLSPaperSize::Row() const
{
    if (IsCustom())
        return nullptr;
    const int Index = FindPaperIndex(FName);
    // The pointer leads into the constant table, so it stays valid after the name changes.
    return Index < 0 ? nullptr : &Papers.at(size_t(Index));
}

int TXLSPaperSize::PaperWidth() const
{
    if (IsCustom())
        return int(std::nearbyint(double(FWidth) * PointsPerInch));
    const TPaperRow* Found = Row();
    return Found ? Found->Width : A4Width;
}

int TXLSPaperSize::PaperHeight() const
{
    if (IsCustom())
        return int(std::nearbyint(double(FHeight) * PointsPerInch));
    const TPaperRow* Found = Row();
    return Found ? Found->Height : A4Height;
}

int TXLSPaperSize::WinPaperSize() const
{
    const TPaperRow* Found = Row();
    // An unknown name gets the custom code here although PaperWidth and PaperHeight answer with A4
    // for it.
    return Found ? Found->WinCode : CustomWinCode;
}

unsigned TXLSPaperSize::XLSPaperSize() const
{
    const TPaperRow* Found = Row();
    return Found ? Found->XLSCode : CustomXLSCode;
}

TXLSPaperSize::TXLSPDFPaper TXLSPaperSize::PaperSize() const
{
    const TPaperRow* Found = Row();
    return Found ? Found->Paper : Custom;
}

QString TXLSPaperSize::Caption() const
{
    if (IsCustom())
        return QStringLiteral("Custom") + InchPair(FWidth, FHeight);
    const int Index = FindPaperIndex(FName);
    if (Index < 0)
        return QStringLiteral("<Unknown>");
    const TPaperRow& Found = Papers.at(size_t(Index));
    // The name is shown as it was set, not in the table's spelling. For A4 the sizes are 595 / 72
    // and 842 / 72, shown as 8.3 and 11.7.
    return FName + InchPair(Found.Width / PointsPerInch, Found.Height / PointsPerInch);
}
