// THtObjectDictionary (string keys held by the stored objects) against
// std::unordered_map<QString, T*>: inserting 100000 records, then looking up
// every key and as many absent keys.

#include "pressbench/dom/ht_dictionary.h"

#include <QHash>
#include <QString>

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace {

struct TRec
{
    // RecName hands out views into this string, so a record must outlive the dictionary it is
    // added to and keep its name unchanged meanwhile.
    QString Name;
    int Value;
};

// Gives the dictionary an object's key as a view, without copying characters; it is passed to the
// constructor in RunOurs.
QStringView RecName(const TRec& R)
{
    return R.Name;
}

struct TData
{
    std::vector<TRec> Recs;
    std::vector<QString> Hits;  // equal to the names, separate strings
    std::vector<QString> Misses;
};

const TData& Data()
{
    static const TData D = [] {
        TData Out;
        constexpr int Count = 100000;
        Out.Recs.reserve(Count);
        for (int i = 0; i < Count; ++i) {
            // The products are distinct and fit an int: the largest is 99999 * 7919 = 791892081.
            Out.Recs.push_back({QStringLiteral("element-%1").arg(i * 7919), i});
            // Formatted anew, since a copy of the record's Name would share its buffer and a
            // lookup would compare a string with itself.
            Out.Hits.push_back(QStringLiteral("element-%1").arg(i * 7919));
            Out.Misses.push_back(QStringLiteral("absent-%1").arg(i));
        }
        return Out;
    }();
    return D;
}

// Lets the map hash its QString keys with Qt's qHash, called without a seed.
struct TQStringHash
{
    std::size_t operator()(const QString& S) const { return qHash(S); }
};

// Inserts every record and looks every key up; answers the sum of values found.
long long RunOurs()
{
    const TData& D = Data();
    THtObjectDictionary<TRec> Dict(0, nullptr, &RecName, false);
    for (const TRec& R : D.Recs)
        Dict.AddObject(R.Name, const_cast<TRec*>(&R));
    // Needs more than 32 bits: the values 0 to 99999 add up to 4999950000. Both runs reach this
    // sum when each hit is found and no absent key is.
    long long Sum = 0;
    for (const QString& Key : D.Hits)
        if (TRec* R = Dict.GetObject(Key))
            Sum += R->Value;
    for (const QString& Key : D.Misses)
        Sum += Dict.GetObject(Key) != nullptr;
    return Sum;
}

long long RunReference()
{
    const TData& D = Data();
    std::unordered_map<QString, const TRec*, TQStringHash> Map;
    // The map stores a QString of its own as the key, which shares the record's buffer, and only
    // points to the record.
    for (const TRec& R : D.Recs)
        Map.emplace(R.Name, &R);
    long long Sum = 0;
    for (const QString& Key : D.Hits)
        if (const auto It = Map.find(Key); It != Map.end())
            Sum += It->second->Value;
    for (const QString& Key : D.Misses)
        Sum += Map.count(Key);
    return Sum;
}

void BM_HtObjectDictionary(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunOurs());
    // Counts records, not operations: an iteration handles 100000 items but makes 100000
    // insertions and 200000 lookups.
    State.SetItemsProcessed(State.iterations() * qint64(Data().Recs.size()));
}

void BM_UnorderedMap(benchmark::State& State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(RunReference());
    State.SetItemsProcessed(State.iterations() * qint64(Data().Recs.size()));
}

void BM_Ratio(benchmark::State& State)
{
    ReportRunRatio(State, &RunOurs, &RunReference);
}

}  // namespace

BENCHMARK(BM_HtObjectDictionary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
