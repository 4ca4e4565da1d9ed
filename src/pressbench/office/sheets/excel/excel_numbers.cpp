/*
 * Gives the number formats of binary workbooks their codes and kinds, and turns stored values into
 * text. A format index is looked up in a fixed table, a code of the workbook's own is classified
 * by its first section, and FormatExcelValue applies a code to a value. The packed numbers and
 * error codes of cell records are decoded here too.
 */
#include "pressbench/office/sheets/excel/excel_numbers.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/sheet_number_format.h"

#include <cstring>

namespace {

// Kind is 1 for numbers, 4 for dates, 5 for times and 6 for a date with a time.
struct TBuiltin
{
    int Index;
    const char16_t* Format;
    int Kind;
};

// Two fraction codes are split into adjacent literals because two question marks and a slash in a
// row form a trigraph, which may be read as a backslash.
constexpr TBuiltin Builtins[] = {
    {1, u"0", 1},
    {2, u"0.00", 1},
    {3, u"#,##0", 1},
    {4, u"#,##0.00", 1},
    {9, u"0%", 1},
    {10, u"0.00%", 1},
    {11, u"0.00E+00", 1},
    {12, u"# ?/?", 1},
    {13,
     u"# ?"
     u"?/??",
     1},
    // The short date of the fixed locale.
    {14, u"m/d/yyyy", 4},
    {15, u"d-mmm-yy", 4},
    {16, u"d-mmm", 4},
    {17, u"mmm-yy", 4},
    {18, u"h:mm AM/PM", 5},
    {19, u"h:mm:ss AM/PM", 5},
    {20, u"h:mm", 5},
    {21, u"h:mm:ss", 5},
    {22, u"m/d/yyyy h:mm", 6},
    {27, u"[$-404]e/m/d", 4},
    {30, u"m/d/yy", 4},
    {36, u"[$-404]e/m/d", 4},
    {37, u"#,##0_);(#,##0)", 1},
    {38, u"#,##0_);[Red]", 1},
    {39, u"#,##0.00_);(#,##0.00)", 1},
    {40, u"#,##0.00_);[Red]", 1},
    {44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)", 1},
    {45, u"mm:ss", 5},
    {46, u"[h]:mm:ss", 5},
    {47, u"mm:ss.0", 5},
    {48, u"##0.0E+0", 1},
    {50, u"[$-404]e/m/d", 4},
    {55, u"yyyy/mm/dd", 4},
    {57, u"[$-404]e/m/d", 4},
    {59, u"t0", 1},
    {60, u"t0.00", 1},
    {61, u"t#,##0", 1},
    {62, u"t#,##0.00", 1},
    {67, u"t0%", 1},
    {68, u"t0.00%", 1},
    {69, u"t# ?/?", 1},
    {70,
     u"t# ?"
     u"?/??",
     1},
};

}  // namespace

TExcelNumberFormat BuiltinNumberFormat(int Index)
{
    // The table has gaps, so it is searched by Index rather than subscripted; an index it lacks
    // gives a default format.
    for (const TBuiltin& B : Builtins)
        if (B.Index == Index)
            return {QString::fromUtf16(B.Format), B.Kind};
    return {};
}

int NumberFormatCodeKind(QStringView Code)
{
    const QStringList Sections = XlsxSplitSections(Code.toString());
    if (Sections.isEmpty())
        return 0;
    // Only the first section decides. Text is tested before dates, and dates before numbers; a
    // date or elapsed time gives 6, without the table's split into 4, 5 and 6.
    const quint8 Flags = BuildFormatPicture(Sections.front(), QString(), 0).Flags;
    if (Flags & XlsxFlagText)
        return 0;
    if (Flags & (XlsxFlagDate | XlsxFlagElapsed))
        return 6;
    return Flags & (XlsxFlagNumeric | XlsxFlagGeneral | XlsxFlagPercent) ? 1 : 0;
}

QString BuiltinFormattingCode(int Index)
{
    // The table's codes of these two lack their negative section.
    if (Index == 38)
        return QStringLiteral("#,##0_);[Red](#,##0)");
    if (Index == 40)
        return QStringLiteral("#,##0.00_);[Red](#,##0.00)");
    // An empty code from here is shown as General by FormatExcelValue.
    return BuiltinNumberFormat(Index).Format;
}

QString ExcelGeneralText(double Value)
{
    return SheetGeneralText(Value, 6);
}

QString FormatExcelValue(const QString& Code, double Value, int DateBase)
{
    // Fixed settings keep the text the same whatever the locale of the machine.
    static const TFormatSettings Fixed = TFormatSettings::Invariant();
    const QString General = ExcelGeneralText(Value);
    if (Code.isEmpty() || IsGeneralFormatCode(Code))
        return General;
    return FormatNumberValue(Code, Value, General, Fixed, DateBase);
}

QString ExcelErrorText(int Code)
{
    // An unknown code gives a null string.
    switch (Code) {
    case 0: return QStringLiteral("#NULL!");
    case 7: return QStringLiteral("#DIV/0!");
    case 15: return QStringLiteral("#VALUE!");
    case 23: return QStringLiteral("#REF!");
    case 29: return QStringLiteral("#NAME?");
    case 36: return QStringLiteral("#NUM!");
    case 42: return QStringLiteral("#N/A");
    case 43: return QStringLiteral("#GETTING_DATA");
    default: return {};
    }
}

// Bit 0 asks for a division by 100, bit 1 marks an integer, and the upper 30 bits hold the number:
// 0xC0E7 is the integer 12345 with both bits set, so 123.45.
double ExcelRkValue(quint32 Rk)
{
    double Value;
    if (Rk & 2) {
        // Shifted as a signed number to keep the sign: 0xFFFFFFFE gives -1.
        Value = double(qint32(Rk) >> 2);
    } else {
        // The 30 bits are the top of a double whose other bits are 0: 0x3FF00000 gives 1.0.
        const quint64 Bits = quint64(Rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&Value, &Bits, sizeof Value);
    }
    return Rk & 1 ? Value / 100 : Value;
}
