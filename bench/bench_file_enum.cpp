// Folder listing by extension against find(1): a tree of 100 000 files in
// nested folders, listed recursively (the callback descends) for "*.txt".
// The counter "vs_find" is the time of one listing divided by the time of
// `find DIR -name '*.txt'` on the same tree.

#include "snippetry/foundation/file_enum.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace {

constexpr int FoldersPerLevel = 10;  // three levels: 1000 leaf folders
constexpr int FilesPerFolder = 100;
constexpr std::array<const char*, 5> Extensions = {"txt", "pdf", "docx", "jpg", "xml"};

class TTree : public TBenchFolder
{
public:
    TTree()
    {
        int Serial = 0;
        for (int A = 0; A < FoldersPerLevel; ++A) {
            for (int B = 0; B < FoldersPerLevel; ++B) {
                for (int C = 0; C < FoldersPerLevel; ++C) {
                    const QString Folder = Root() + QStringLiteral("a%1/b%2/c%3/").arg(A).arg(B).arg(C);
                    MakeBenchFolder(Folder);
                    for (int F = 0; F < FilesPerFolder; ++F, ++Serial)
                        MakeBenchFile(Folder
                                      + QStringLiteral("file%1.%2")
                                            .arg(Serial)
                                            .arg(QLatin1String(Extensions[Serial % Extensions.size()])));
                }
            }
        }
    }
};

const TTree& Tree()
{
    static const TTree Instance;
    return Instance;
}

qint64 ListTxtFiles(const QString& Root)
{
    qint64 Count = 0;
    EnumFilesByExt(
        Root,
        [&Count](IFileEnum& Enum, const QString& Path, bool IsFolder) {
            if (IsFolder)
                Enum.EnumFiles(Path);
            else
                ++Count;
        },
        QStringLiteral("txt"));
    return Count;
}

// Runs find and counts the lines it prints; the seconds it took go to Seconds.
qint64 RunFind(const QString& Root, double& Seconds)
{
    // The temporary folder's name holds no quote, so single quotes suffice.
    return RunPipeline("find '" + QFile::encodeName(Root) + "' -name '*.txt'", Seconds);
}

void BM_EnumFilesByExt(benchmark::State& State)
{
    const QString& Root = Tree().Root();
    qint64 Found = 0;
    double Ours = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { Found = ListTxtFiles(Root); });
        benchmark::DoNotOptimize(Found);
    }
    // The best of a few runs of find, measured outside the timed loop.
    double FindSeconds = 0;
    qint64 FindFound = 0;
    for (int Run = 0; Run < 5; ++Run) {
        double Seconds = 0;
        FindFound = RunFind(Root, Seconds);
        FindSeconds = Run == 0 ? Seconds : std::min(FindSeconds, Seconds);
    }
    State.counters["files"] = double(Found);
    State.counters["find_files"] = double(FindFound);
    State.counters["vs_find"] = Ours / double(State.iterations()) / FindSeconds;
    if (Found != FindFound)
        State.SkipWithError("the listing and find disagree on the number of files");
}

void BM_Find(benchmark::State& State)
{
    const QString& Root = Tree().Root();
    qint64 Found = 0;
    for (auto _ : State) {
        double Seconds = 0;
        Found = RunFind(Root, Seconds);
    }
    State.counters["files"] = double(Found);
}

}  // namespace

BENCHMARK(BM_EnumFilesByExt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
