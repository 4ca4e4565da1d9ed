// JSON read into an XML node tree against nlohmann-json parsing the same
// text into its own document. The text is generated once (records with
// strings, numbers, nested objects and arrays); ours reads the decoded text,
// nlohmann-json the UTF-8 bytes. The ratio counter is ours per nlohmann-json.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <string>

namespace {

constexpr std::size_t TargetSize = 16 * 1024 * 1024;

// One text in the two forms the readers take, prepared in advance so that decoding UTF-8 to UTF-16
// is in neither timing.
struct TSample
{
    std::string Utf8;
    QString Text;
};

const TSample& Sample()
{
    static const TSample S = [] {
        std::mt19937 Rng(3);
        static const char* Names[] = {"alpha", "beta", "gamma", "delta", "epsilon"};
        std::string J = "[";
        // The size is tested before each record, so the text passes the target by at most one
        // record and its closing bracket.
        for (int Id = 0; J.size() < TargetSize; ++Id) {
            // Separators go before every record but the first; a trailing comma would be invalid
            // JSON and make nlohmann's parse throw.
            if (Id > 0)
                J += ",\n";
            // The doubled backslash puts the escape itself into the text, six characters, so both
            // readers have to decode it.
            J += "{\"id\":" + std::to_string(Id) + ",\"name\":\"" + Names[Rng() % 5] + " \\u00e9 "
                 + std::to_string(Rng()) + "\",\"price\":" + std::to_string(Rng() % 10000) + "."
                 + std::to_string(Rng() % 100) + ",\"active\":" + (Rng() % 2 ? "true" : "false")
                 + ",\"tags\":[\"a\",\"b\",\"c" + std::to_string(Id % 7)
                 + "\"],\"owner\":{\"first\":\"Ann\",\"last\":\"Lee\",\"zip\":\""
                 + std::to_string(10000 + Rng() % 90000) + "\"}}";
        }
        J += "]";
        return TSample{J, QString::fromStdString(J)};
    }();
    return S;
}

int OursOnce()
{
    return THtXMLNode::CreatefromJSON(Sample().Text)->Count();
}

int NlohmannOnce()
{
    // For an array, size() is the number of its elements, here the records. The parsed document is
    // a temporary, so destroying it counts towards the time measured around this call.
    return int(nlohmann::json::parse(Sample().Utf8).size());
}

void BM_JSONImport(benchmark::State& State)
{
    InitHtUtilities();
    // Builds the text before the loop; otherwise the first iteration would be charged for
    // generating 16 MB.
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(OursOnce());
    // Both benchmarks use the UTF-8 size, though ours reads UTF-16, so their byte rates can be
    // compared.
    State.SetBytesProcessed(State.iterations() * qint64(Sample().Utf8.size()));
}

void BM_Nlohmann(benchmark::State& State)
{
    Sample();
    for (auto _ : State)
        benchmark::DoNotOptimize(NlohmannOnce());
    State.SetBytesProcessed(State.iterations() * qint64(Sample().Utf8.size()));
}

double Seconds(int (*Work)())
{
    const auto Start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Alternates both and reports ours per nlohmann-json.
void BM_Ratio(benchmark::State& State)
{
    InitHtUtilities();
    // An untimed run of each, which also builds the sample. Only the record counts are compared,
    // so this catches a reader that stops early but not one that gets a value wrong.
    if (OursOnce() != NlohmannOnce()) {
        State.SkipWithError("the readers disagree on the number of records");
        return;
    }
    double Ours = 0, Reference = 0;
    // Running the two in turn within each iteration spreads slow changes in machine speed over
    // both sums.
    for (auto _ : State) {
        Ours += Seconds(OursOnce);
        Reference += Seconds(NlohmannOnce);
    }
    State.counters["ours_per_nlohmann"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_JSONImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
