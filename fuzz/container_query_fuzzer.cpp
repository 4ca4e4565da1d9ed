// @container preludes from style sheets: the whole input and each of its
// lines, every condition of a kept prelude evaluated against one container,
// with and without a style test.

#include "fuzz_support.h"

#include "pressbench/dom/container_queries.h"

#include <QStringList>

namespace {

bool StyleTest(THtmlNode*, const QString& Name, const QString& Value, bool HasValue)
{
    return Name == u"theme" && (!HasValue || Value == u"dark");
}

void EvaluateContainerQuery(const QString& Text)
{
    const auto Prelude = ParseContainerPrelude(Text);
    if (!Prelude)
        return;
    THtCQEnv Env;
    Env.W = 640.5;
    Env.H = 480;
    Env.VW = 1280;
    Env.VH = 720;
    for (const auto& Condition : Prelude->Conditions) {
        ContainerConditionMatches(Condition.get(), Env, StyleTest, nullptr);
        ContainerConditionMatches(Condition.get(), Env, nullptr, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Input = fuzz::Text(Data, Size);
    EvaluateContainerQuery(Input);
    const QStringList Lines = Input.split(u'\n');
    for (qsizetype i = 0; i < Lines.size() && i < 256; ++i)
        EvaluateContainerQuery(Lines[i]);
    return 0;
}
