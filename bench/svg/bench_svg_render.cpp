// SVG painting against the reference renderer: generated documents of
// 10,000 random paths, of 2,000 transformed rectangles, of a sprite sheet
// (one symbol library, 2,000 use references) and of 2,000 text elements,
// parsed, styled and painted at 1000 x 1000 into an image by the engine, and
// converted to a PNG of the same size by rsvg-convert on the same file in
// the same run.
// The ratio is our time per reference time (below 1: faster).

#include "svg_bench_ratio.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds four SVG bodies from seeded random numbers, each stressing another part of the engine:
// path filling, transforms, symbol reuse and text. Each benchmark wraps one body in an svg root
// and hands it to the shared Ratio helper, which paints it and runs the reference converter on the
// same markup. The generators keep no shared state, and their fixed seeds repeat the same document
// from run to run of one build.
QString RandomPaths()
{
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Colour(0, 0xFFFFFF);
    QString S;
    // The colour is padded to six hex digits, so 255 becomes 0000ff; without the padding small
    // values would give colours of the wrong length.
    for (int I = 0; I < 10000; ++I)
        S += QStringLiteral("<path d='M%1 %2 L%3 %4 Q%5 %6 %7 %8 Z' fill='#%9' stroke='black' stroke-width='0.5'/>")
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Colour(Random), 6, 16, QChar(u'0'));
    return S;
}

QString TransformedRects()
{
    std::mt19937 Random(11);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Angle(0, 359);
    QString S;
    // The rectangle is centred on the origin and SVG applies the list from right to left: scale to
    // 60 x 30, turn about its own centre, then move that centre to the random point.
    for (int I = 0; I < 2000; ++I)
        S += QStringLiteral("<rect x='-20' y='-10' width='40' height='20' fill='teal' stroke='navy' "
                            "transform='translate(%1 %2) rotate(%3) scale(1.5)'/>")
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Angle(Random));
    return S;
}

QString SpriteSheet()
{
    QString S = QStringLiteral("<defs>");
    // Sprite 7 gets radius 4 + 1 = 5 and corner height 2 + 7 = 9. The radius stays within 4 to 9,
    // so the circle fits the 20 x 20 view box. It sets no fill and so inherits the one on the use
    // element.
    for (int I = 0; I < 20; ++I)
        S += QStringLiteral("<symbol id='s%1' viewBox='0 0 20 20'><circle cx='10' cy='10' r='%2' stroke='black'/>"
                            "<path d='M2 2 L18 %3 L10 18 Z' fill='none' stroke='navy'/></symbol>")
                 .arg(I)
                 .arg(4 + I % 6)
                 .arg(2 + I % 16);
    S += QStringLiteral("</defs>");
    std::mt19937 Random(13);
    // Leaves room for the 20 x 20 sprite: the largest position, 980, ends exactly at the edge.
    std::uniform_int_distribution<int> Coord(0, Side - 20);
    // Must match the symbol ids s0 to s19 made above, or a reference would find no symbol.
    std::uniform_int_distribution<int> Sprite(0, 19);
    std::uniform_int_distribution<int> Colour(0, 0xFFFFFF);
    for (int I = 0; I < 2000; ++I)
        S += QStringLiteral("<use href='#s%1' x='%2' y='%3' width='20' height='20' fill='#%4'/>")
                 .arg(Sprite(Random))
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Colour(Random), 6, 16, QChar(u'0'));
    return S;
}

QString ManyTexts()
{
    std::mt19937 Random(17);
    std::uniform_int_distribution<int> Coord(0, Side);
    std::uniform_int_distribution<int> Size(8, 24);
    QString S;
    // With a middle anchor x is the centre of the text, so labels near the sides are partly cut
    // off. The tspan makes a second, red run: item 3 reads "label 3 21".
    for (int I = 0; I < 2000; ++I)
        S += QStringLiteral("<text x='%1' y='%2' font-family='DejaVu Sans' font-size='%3' text-anchor='middle'>"
                            "label %4 <tspan fill='red'>%5</tspan></text>")
                 .arg(Coord(Random))
                 .arg(Coord(Random))
                 .arg(Size(Random))
                 .arg(I)
                 .arg(I * 7);
    return S;
}

// The markup is complete before Ratio is entered, so generating it is not timed; the same holds
// for the three benchmarks below.
void BM_RandomPaths(benchmark::State& State)
{
    Ratio(State, Document(RandomPaths()));
}

void BM_TransformedRects(benchmark::State& State)
{
    Ratio(State, Document(TransformedRects()));
}

void BM_SpriteSheet(benchmark::State& State)
{
    Ratio(State, Document(SpriteSheet()));
}

void BM_ManyTexts(benchmark::State& State)
{
    Ratio(State, Document(ManyTexts()));
}

}  // namespace

BENCHMARK(BM_RandomPaths)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TransformedRects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpriteSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ManyTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
