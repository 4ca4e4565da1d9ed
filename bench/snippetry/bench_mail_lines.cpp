// Loading a mail source into the line list against std::getline reading the
// same file into a vector of strings. The file (about 32 MB of headers, text
// and base64 lines with CR LF ends) is generated once into a temporary folder.

#include "bench_support.h"

#include "snippetry/mail/mail_string_list.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// Times two ways of splitting one large mail file into lines and keeping them all in memory.
// MailFile holds the generated file in a function-local static, so both loaders and the ratio run
// read the same bytes. Each loader returns its line count, which the throughput runs pass to
// DoNotOptimize so that the work cannot be dropped. Both loaders share one signature because the
// ratio run hands them to a helper as function pointers.
constexpr qsizetype TargetSize = 32 * 1024 * 1024;

QByteArray MakeMailFileText()
{
    QByteArray Out;
    Out.reserve(TargetSize + 4096);
    // The size is tested only before a part is added, so the text ends on a whole part and may
    // pass TargetSize by up to one part.
    for (int Part = 0; Out.size() < TargetSize; ++Part) {
        const QByteArray N = QByteArray::number(Part);
        Out += "Received: from host" + N
               + ".example.org by mx.example.org; Tue, 15 Nov 1994 08:12:31 -0500\r\n"
                 "Subject: part "
               + N + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
        for (int Line = 0; Line < 40; ++Line)
            Out += "Some text of the message body, line " + QByteArray::number(Line) + " with \xc3\xa9t\xc3\xa9.\r\n";
        Out += "\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        for (int Line = 0; Line < 200; ++Line)
            Out += QByteArray(76, char('A' + (Line + Part) % 26)) + "\r\n";
    }
    return Out;
}

const TBenchFile& MailFile()
{
    static const TBenchFile File(QStringLiteral("message.eml"), MakeMailFileText());
    return File;
}

long long RunOurs()
{
    TMailStringList Lines;
    Lines.LoadFromFile(MailFile().Name(), -1);
    return Lines.Count();
}

long long RunReference()
{
    std::ifstream In(MailFile().Name().toStdString(), std::ios::binary);
    std::vector<std::string> Lines;
    std::string Line;
    while (std::getline(In, Line)) {
        // The file is opened in binary mode and getline removes only the LF, so the CR is still
        // there. The empty test must come first, as back() on an empty string is undefined.
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        Lines.push_back(Line);
    }
    return static_cast<long long>(Lines.size());
}

void BM_LoadFromStream(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunOurs());
    State.SetBytesProcessed(State.iterations() * MailFile().Size());
}

void BM_GetLine(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunReference());
    State.SetBytesProcessed(State.iterations() * MailFile().Size());
}

void BM_Ratio(benchmark::State& State)
{
    ReportRunRatio(State, &RunOurs, &RunReference);
}

}  // namespace

BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
