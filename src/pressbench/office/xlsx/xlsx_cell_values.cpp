// Which cells a workbook formats, and their values through the workbook's
// number formats.

#include "pressbench/office/excel/excel_numbers.h"
#include "pressbench/office/xlsx/xlsx_document.h"
#include "pressbench/office/xlsx/xlsx_number_format.h"

bool TXLSXDocument::CustomFormatCode(int Id, QString& Code) const
{
    const auto Found = FCustomFormats.find(Id);
    if (Found == FCustomFormats.end())
        return false;
    Code = Found->second;
    return true;
}

QString TXLSXDocument::XlsxFormatCode(int Id) const
{
    QString Code;
    if (CustomFormatCode(Id, Code))
        return Code;
    // The short date follows the user's locale.
    if (Id == 14)
        return FormatSettings().ShortDateFormat;
    return BuiltinNumberFormat(Id).Format;
}

// An index outside the table, such as the -1 of a cell without a format record, gives format id 0.
int TXLSXDocument::EffectiveNumFmt(int Xf) const
{
    return Xf >= 0 && Xf < int(FXfNumFmts.size()) ? FXfNumFmts[std::size_t(Xf)] : 0;
}

bool TXLSXDocument::IsDateLikeFormat(int Id) const
{
    // Id 14 and ids with a built-in code are answered before the workbook's own formats are looked
    // at, so the letter test below sees custom codes only.
    if (Id == 14 || !BuiltinNumberFormat(Id).Format.isEmpty())
        return false;
    QString Code;
    return CustomFormatCode(Id, Code) && (Code.contains(u'y') || Code.contains(u'd') || Code.contains(u'm'));
}

QString TXLSXDocument::FormatCellValue(const QString& Value, int NumFmtId, bool IsText) const
{
    QString Code;
    // A code the workbook defines for id 38 or 40 wins over the two literals below.
    if (!CustomFormatCode(NumFmtId, Code)) {
        // The table's codes of these two lack their negative section.
        if (NumFmtId == 38)
            Code = QStringLiteral("#,##0_);[Red](#,##0)");
        else if (NumFmtId == 40)
            Code = QStringLiteral("#,##0.00_);[Red](#,##0.00)");
        else
            Code = XlsxFormatCode(NumFmtId);
    }
    // A code of nothing but backslashes counts as no format, and the value passes unchanged.
    if (QString(Code).remove(u'\\').isEmpty())
        return Value;
    if (Value.isEmpty())
        return {};
    double X = 0;
    if (!TryParseFormatNumber(Value, X))
        return Value;
    // A value that parses to 0 is formatted only when it begins with the digit 0: "0.00" goes on,
    // while ".0" is returned as it stands.
    if (X == 0 && !Value.startsWith(u'0'))
        return Value;
    return IsText ? FormatTextValue(Code, Value) : FormatNumberValue(Code, X, Value);
}
