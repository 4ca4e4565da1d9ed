// Spreadsheet number format codes applied to numbers and texts: the first
// line is the code, the rest the value. Nothing here may raise.

#include "fuzz_support.h"

#include "pressbench/office/base/sheet_number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    QString Code, Value;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), Code, Value);
    const TFormatSettings Settings = TFormatSettings::Invariant();
    double X = 0;
    if (!TryParseFormatNumber(Value, X))
        X = Value.size() * 1234.5678 - 3e5;
    FormatNumberValue(Code, X, Value, Settings);
    FormatNumberValue(Code, -X, Value, Settings);
    FormatTextValue(Code, Value);
    IsGeneralWithBrackets(NormalizeJapaneseGeneral(Code));
    bool Minus = false;
    const QStringList Sections = XlsxSplitSections(Code);
    const int Section = SelectFormatSection(Sections, X, Minus);
    fuzz::Check(Section < int(Sections.size()) && Section < 4, "a section past the code was chosen");
    return 0;
}
