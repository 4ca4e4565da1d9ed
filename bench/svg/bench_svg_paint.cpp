// SVG paint servers against the reference renderer: a generated document
// of 2,000 shapes filled with linear and radial gradients and one of 500
// pattern fills, painted at 1000 x 1000 by the engine and converted by
// rsvg-convert on the same file in the same run. The ratio is our time per
// reference time (below 1: faster).

#include "svg_bench_ratio.h"

#include <random>

namespace {

QString GradientShapes()
{
    std::mt19937 Random(13);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Size(10, 80);
    QString S =
        QStringLiteral("<defs><linearGradient id='l' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='red' />"
                       "<stop offset='0.5' stop-color='yellow' /><stop offset='1' stop-color='blue' /></linearGradient>"
                       "<radialGradient id='r' cx='0.4' cy='0.4' r='0.6'><stop offset='0' stop-color='white' />"
                       "<stop offset='1' stop-color='green' stop-opacity='0.7' /></radialGradient></defs>");
    for (int I = 0; I < 2000; ++I) {
        const int X = Coord(Random);
        const int Y = Coord(Random);
        if (I % 2 == 0)
            S += QStringLiteral("<rect x='%1' y='%2' width='%3' height='%4' fill='url(#l)' />")
                     .arg(X)
                     .arg(Y)
                     .arg(Size(Random))
                     .arg(Size(Random));
        else
            S += QStringLiteral("<circle cx='%1' cy='%2' r='%3' fill='url(#r)' />").arg(X).arg(Y).arg(Size(Random) / 2);
    }
    return S;
}

QString PatternFills()
{
    std::mt19937 Random(17);
    std::uniform_int_distribution<int> Coord(0, Side - 60);
    QString S = QStringLiteral("<defs><pattern id='p' patternUnits='userSpaceOnUse' width='12' height='12'>"
                               "<rect width='6' height='6' fill='navy' /><circle cx='9' cy='9' r='3' fill='orange' />"
                               "</pattern></defs>");
    for (int I = 0; I < 500; ++I)
        S += QStringLiteral("<rect x='%1' y='%2' width='60' height='40' fill='url(#p)' stroke='black' />")
                 .arg(Coord(Random))
                 .arg(Coord(Random));
    return S;
}

void BM_GradientShapes(benchmark::State& State)
{
    Ratio(State, Document(GradientShapes()));
}

void BM_PatternFills(benchmark::State& State)
{
    Ratio(State, Document(PatternFills()));
}

}  // namespace

BENCHMARK(BM_GradientShapes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PatternFills)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
