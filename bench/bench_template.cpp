// Filling a 10 MB language template with its macros, the work behind the
// code wizard's Generate page (the page must not freeze the GUI for more
// than a second on such a template). The reference is the plain QString
// replace of the same macros.

#include "snippetry/foundation/template.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString LargeTemplate()
{
    QString Text = QStringLiteral("\"[app]\" [cmd]\r\n");
    while (Text.size() < 10 * 1024 * 1024)
        Text += QStringLiteral("rem a line of a large template for [prop.Title] with [srcext]\r\n");
    return Text;
}

const QString& Source()
{
    static const QString Text = LargeTemplate();
    return Text;
}

QString FillTemplate()
{
    TTemplate Template(Source());
    for (TMacro& Macro : Template) {
        if (Macro.IsName(QStringLiteral("app")))
            Macro.Value = QStringLiteral("PlatenX.exe");
        else if (Macro.IsName(QStringLiteral("cmd")))
            Macro.Value = QStringLiteral("-o landscape -rn \"1-3\"");
        else if (Macro.IsName(QStringLiteral("srcext")))
            Macro.Value = QStringLiteral("pdf");
        else
            Macro.Value = QStringLiteral("Quarterly report");
    }
    return Template.Value();
}

QString ReplaceInPlace()
{
    QString Text = Source();
    Text.replace(QStringLiteral("[app]"), QStringLiteral("PlatenX.exe"));
    Text.replace(QStringLiteral("[cmd]"), QStringLiteral("-o landscape -rn \"1-3\""));
    Text.replace(QStringLiteral("[srcext]"), QStringLiteral("pdf"));
    Text.replace(QStringLiteral("[prop.Title]"), QStringLiteral("Quarterly report"));
    return Text;
}

void BM_TemplateFill(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(FillTemplate());
    State.SetBytesProcessed(State.iterations() * Source().size() * qsizetype(sizeof(QChar)));
}

void BM_QStringReplace(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(ReplaceInPlace());
    State.SetBytesProcessed(State.iterations() * Source().size() * qsizetype(sizeof(QChar)));
}

}  // namespace

BENCHMARK(BM_TemplateFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QStringReplace)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
