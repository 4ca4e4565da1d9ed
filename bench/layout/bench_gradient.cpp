// Software rasterisation of gradient tiles: a 512 x 512 tile at 4 x 4
// samples per pixel (linear, circular and elliptical gradients) and the
// 144-sample mean colour, each against ImageMagick drawing the same
// gradient ("gradient:" and "radial-gradient:") to raw RGBA. ImageMagick
// takes one sample per pixel, so a second ratio compares one sample of ours
// with one of its.

#include "bench_support.h"

#include "pressbench/layout/paint/gradient_raster.h"

#include <QByteArray>

#include <vector>

namespace {

constexpr int Side = 512;
constexpr int Samples = 4;

THtGradStops RedToBlue()
{
    THtGradStops S;
    S.Colors = {0xFFFF0000u, 0xFF0000FFu};
    S.Pos = {0, 1};
    S.Angle = 180;
    return S;
}

THtGradStops Radial(float RadiusY)
{
    THtGradStops S = RedToBlue();
    S.Radial = true;
    S.CX = S.CY = Side / 2.0f;
    S.Radius = Side / 2.0f;
    S.RadiusY = RadiusY;
    return S;
}

std::vector<quint32>& Pixels()
{
    static std::vector<quint32> P(std::size_t(Side) * Side);
    return P;
}

qint64 Rasterize(const THtGradStops& S, int SamplesPerAxis)
{
    RasterizeGradientTile(S, Side, Side, Side, Side, SamplesPerAxis, Pixels().data());
    return qint64(Pixels()[std::size_t(Side) * Side / 2]);
}

qint64 LinearTile()
{
    return Rasterize(RedToBlue(), Samples);
}
qint64 CircularTile()
{
    return Rasterize(Radial(Side / 2.0f), Samples);
}
qint64 EllipticTile()
{
    return Rasterize(Radial(Side / 4.0f), Samples);
}
qint64 LinearOneSample()
{
    return Rasterize(RedToBlue(), 1);
}
qint64 CircularOneSample()
{
    return Rasterize(Radial(Side / 2.0f), 1);
}

qint64 ImageMagick(const char* Kind)
{
    const QByteArray Command = "/usr/bin/convert -limit thread 1 -size " + QByteArray::number(Side) + 'x'
                               + QByteArray::number(Side) + ' ' + Kind + ":red-blue -depth 8 rgba:- | wc -c";
    double Seconds = 0;
    return RunPipeline(Command, Seconds);
}

qint64 ImageMagickLinear()
{
    return ImageMagick("gradient");
}
qint64 ImageMagickRadial()
{
    return ImageMagick("radial-gradient");
}

void BM_LinearTileVsImageMagick(benchmark::State& State)
{
    ReportRunRatio(State, LinearTile, ImageMagickLinear);
}
BENCHMARK(BM_LinearTileVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CircularTileVsImageMagick(benchmark::State& State)
{
    ReportRunRatio(State, CircularTile, ImageMagickRadial);
}
BENCHMARK(BM_CircularTileVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EllipticTileVsImageMagick(benchmark::State& State)
{
    ReportRunRatio(State, EllipticTile, ImageMagickRadial);
}
BENCHMARK(BM_EllipticTileVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

// One sample per pixel, as ImageMagick takes.
void BM_LinearPerSampleVsImageMagick(benchmark::State& State)
{
    ReportRunRatio(State, LinearOneSample, ImageMagickLinear);
}
BENCHMARK(BM_LinearPerSampleVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CircularPerSampleVsImageMagick(benchmark::State& State)
{
    ReportRunRatio(State, CircularOneSample, ImageMagickRadial);
}
BENCHMARK(BM_CircularPerSampleVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

void BM_GradientMeanColor(benchmark::State& State)
{
    const THtGradStops S = Radial(Side / 4.0f);
    for (auto _ : State)
        benchmark::DoNotOptimize(GradientMeanColor(S, Side, Side));
}
BENCHMARK(BM_GradientMeanColor);

}  // namespace

BENCHMARK_MAIN();
