// Media query lists (the preludes of @media rules in style sheets): the
// whole input and each of its lines, every list matched against a screen
// and a printed page.

#include "fuzz_support.h"

#include "pressbench/dom/media_queries.h"

#include <QStringList>

namespace {

void EvaluateMediaQuery(const QString& Text)
{
    const auto Query = ParseMediaQuery(Text);
    Query->UsesSize();
    for (const THtMediaEnv& Env : {THtMediaEnv{hmmScreen, 1024, 768, 0, 0, 1}, THtMediaEnv{hmmPrint, 794, 0, 0, 0, 0}})
        Query->Matches(Env);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Input = fuzz::Text(Data, Size);
    EvaluateMediaQuery(Input);
    const QStringList Lines = Input.split(u'\n');
    for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
        EvaluateMediaQuery(Lines[i]);
    return 0;
}
