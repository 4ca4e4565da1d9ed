// Source expansion of a folder argument with -r against find(1) and sort(1):
// a tree of 100 000 files in 1000 folders, expanded into the source list
// sorted by name, by numbers and in the default natural order. The counter
// "vs_find_sort" is the time of one expansion divided by the time of
// `find DIR -type f | sort` (name order) or `find DIR -type f | sort -V`
// (number and natural order) on the same tree.

#include "snippetry/foundation/file_list.h"
#include "snippetry/options/source_expansion.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int Folders = 1000;  // ten parts of a hundred batches
constexpr int FilesPerFolder = 100;

class TTree : public TBenchFolder
{
public:
    TTree()
    {
        for (int Folder = 0; Folder < Folders; ++Folder) {
            const QString Path = Root() + QStringLiteral("part%1/batch%2/").arg(Folder / 100).arg(Folder % 100);
            MakeBenchFolder(Path);
            // Names whose number order, natural order and name order differ.
            for (int File = 0; File < FilesPerFolder; ++File)
                MakeBenchFile(Path
                              + QStringLiteral("Report %1 v%2.pdf").arg((File * 37) % FilesPerFolder).arg(File % 7));
        }
    }
};

const TTree& Tree()
{
    static const TTree Instance;
    return Instance;
}

// A key table that asks for recursion and the given order.
class TBenchExpansion : public TSourceExpansion
{
public:
    explicit TBenchExpansion(TSortCriteria Criteria) : FCriteria(Criteria) {}
    TFileList List;

protected:
    TFileList& SourceList() override { return List; }
    QString ExpandRelativePath(const QString& Path) override { return Path; }
    void ResetSources() override { List.Clear(); }
    bool IsRecursive() const override { return true; }
    TSortCriteria SourceSortCriteria() const override { return FCriteria; }
    TXMLLog* SourceXMLLog() const override { return nullptr; }

private:
    TSortCriteria FCriteria;
};

// The best of a few runs of find piped into Sort.
double ReferenceSeconds(const char* Sort, qint64& Lines)
{
    // The temporary folder's name holds no quote, so single quotes suffice.
    const QByteArray Command = "find '" + QFile::encodeName(Tree().Root()) + "' -type f | " + Sort;
    double Best = 0;
    for (int Run = 0; Run < 3; ++Run) {
        double Seconds = 0;
        Lines = RunPipeline(Command, Seconds);
        Best = Run == 0 ? Seconds : std::min(Best, Seconds);
    }
    return Best;
}

void Expand(benchmark::State& State, TSortCriteria Criteria, const char* Sort)
{
    const QString& Root = Tree().Root();
    qint64 Found = 0;
    double Ours = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] {
            TBenchExpansion Keys(Criteria);
            Keys.CreateFileList(Root);
            Found = Keys.List.Count();
        });
        benchmark::DoNotOptimize(Found);
    }
    qint64 ReferenceFound = 0;
    const double Reference = ReferenceSeconds(Sort, ReferenceFound);
    State.counters["files"] = double(Found);
    State.counters["vs_find_sort"] = Ours / double(State.iterations()) / Reference;
    if (Found != ReferenceFound)
        State.SkipWithError("the expansion and find disagree on the number of files");
}

void BM_ExpandByName(benchmark::State& State)
{
    Expand(State, scName, "sort");
}

void BM_ExpandByNumbers(benchmark::State& State)
{
    Expand(State, scNumbers, "sort -V");
}

void BM_ExpandNatural(benchmark::State& State)
{
    Expand(State, scUnsorted, "sort -V");
}

}  // namespace

BENCHMARK(BM_ExpandByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandByNumbers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandNatural)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
