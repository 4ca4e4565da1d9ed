// Which cells a workbook formats, and their values through the workbook's
// number formats.

#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"

bool TXLSXDocument::CustomFormatCode(int Id, QString& Code) const
{
    const auto Found = FCustomFormats.find(Id);
    if (Found == FCustomFormats.end())
        return false;
    Code = Found->second;
    return true;
}

quint8 TXLSXDocument::CustomFormatKind(int Id) const
{
    const auto Found = FCustomFormatKinds.find(Id);
    return Found == FCustomFormatKinds.end() ? 0 : Found->second;
}

QString TXLSXDocument::XlsxFormatCode(int Id) const
{
    // The workbook's own code is asked for first, so it wins even for Id 14 and the built-in
    // numbers.
    QString Code;
    if (CustomFormatCode(Id, Code))
        return Code;
    // The short date follows the user's locale.
    if (Id == 14)
        return FormatSettings().ShortDateFormat;
    return BuiltinNumberFormat(Id).Format;
}

int TXLSXDocument::EffectiveNumFmt(int Xf) const
{
    // An index outside the cell formats gives format 0: with 3 formats, Xf 3 and Xf -1 both do.
    return Xf >= 0 && Xf < int(FXfNumFmts.size()) ? FXfNumFmts[std::size_t(Xf)] : 0;
}

bool TXLSXDocument::IsDateLikeFormat(int Id) const
{
    // Id 14 and built-in Ids that have a code are answered here, so just a custom code can give
    // true.
    if (Id == 14 || !BuiltinNumberFormat(Id).Format.isEmpty())
        return false;
    QString Code;
    return CustomFormatCode(Id, Code) && (Code.contains(u'y') || Code.contains(u'd') || Code.contains(u'm'));
}

QString TXLSXDocument::FormatCellValue(const QString& Value, int NumFmtId, bool IsText) const
{
    QString Code;
    if (!CustomFormatCode(NumFmtId, Code))
        Code = NumFmtId == 14 ? XlsxFormatCode(NumFmtId) : BuiltinFormattingCode(NumFmtId);
    // Backslashes are removed from a copy for this test: a code that holds nothing else counts as
    // empty, and the value comes back unchanged.
    if (QString(Code).remove(u'\\').isEmpty())
        return Value;
    if (Value.isEmpty())
        return {};
    double X = 0;
    if (!TryParseFormatNumber(Value, X))
        return Value;
    // Text that parses to zero but does not begin with the digit 0 is kept as written.
    if (X == 0 && !Value.startsWith(u'0'))
        return Value;
    return IsText ? FormatTextValue(Code, Value) : FormatNumberValue(Code, X, Value, FormatSettings(), FDateBase);
}

const QString& TXLSXDocument::FormattedSharedString(int Index, int NumFmtId)
{
    // Index must be a valid position in FSharedStrings. The returned reference outlasts later
    // insertions, since a std::map does not move its nodes.
    const auto Key = std::make_pair(Index, NumFmtId);
    auto Found = FFormattedStrings.find(Key);
    if (Found == FFormattedStrings.end())
        Found = FFormattedStrings.emplace(Key, FormatCellValue(FSharedStrings[std::size_t(Index)].Text, NumFmtId, true))
                    .first;
    return Found->second;
}
