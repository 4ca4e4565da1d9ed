// @supports conditions from style sheets: the whole input and each of its
// lines as a condition, as a selector and, split at its first colon, as a
// declaration.

#include "fuzz_support.h"

#include "pressbench/dom/feature_queries.h"

#include <QStringList>

namespace {

void EvaluateFeatureQuery(const QString& Text)
{
    SupportsConditionMatches(Text);
    SupportsSelector(Text);
    const qsizetype Colon = Text.indexOf(u':');
    if (Colon >= 0)
        SupportsDeclaration(Text.left(Colon), Text.mid(Colon + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Input = fuzz::Text(Data, Size);
    EvaluateFeatureQuery(Input);
    const QStringList Lines = Input.split(u'\n');
    for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
        EvaluateFeatureQuery(Lines[i]);
    return 0;
}
