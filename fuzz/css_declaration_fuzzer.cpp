// Declaration texts from style sheets and style attributes: every line of
// the input is read as "name: value", compiled and expanded into longhands,
// once with a rule (calc holders) and once without (after substitution).

#include "fuzz_support.h"

#include "../tests/pressbench/css/css_declaration_text.h"

#include "pressbench/css/css_properties.h"

#include <QStringList>

namespace {

void CompileAndExpand(const QString& Text)
{
    TCSSSection Section;
    for (TCSSSection* Rule : {&Section, static_cast<TCSSSection*>(nullptr)}) {
        TCSSValue V = csstest::DeclarationFromText(Text);
        if (!CompileValue(V, Rule))
            continue;
        TCSSValues Output;
        TCSSSection::CompileValueInto(V, Output, Rule);
        for (TCSSValue& Longhand : Output)
            if (Longhand.Measure.Calc)
                Longhand.Measure.GetValue();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    RegisterCSSProperties();
    const QString Input = fuzz::Text(Data, Size);
    try {
        const QStringList Lines = Input.split(u'\n');
        for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
            CompileAndExpand(Lines[i]);
    } catch (const Exception&) {
    }
    return 0;
}
