// The box blur of the canvases: cost per pixel at radius 2 and 64 (it should
// not depend on the radius), and against ImageMagick's Gaussian blur
// "convert -blur 0x8" on the same 4000 x 4000 picture. Two box passes of
// radius 9 per axis spread about as far as a Gaussian of sigma 8
// (variance 2 r (r + 1) / 3 = 60 against 64). ImageMagick runs on one
// thread like ours and reads the raw pixels from a file; writing its result
// is discarded ("null:").

#include "pressbench/canvas/gdiplus/box_blur.h"

#include "bench_support.h"

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int Side = 4000;

const QByteArray& Picture()
{
    static const QByteArray Pixels = [] {
        QByteArray Bytes(qsizetype(Side) * Side * 4, Qt::Uninitialized);
        std::mt19937 Rng(116);
        for (char& Byte : Bytes)
            Byte = char(Rng() & 0xFF);
        return Bytes;
    }();
    return Pixels;
}

std::vector<quint32>& Buffer()
{
    static std::vector<quint32> Pixels(std::size_t(Side) * Side);
    return Pixels;
}

void Blur(int Radius)
{
    std::vector<quint32>& Pixels = Buffer();
    BoxBlur32(Pixels.data(), Side, Side, Radius, TRect{0, 0, Side, Side}, Side * 4);
}

void BM_BoxBlur(benchmark::State& State)
{
    const int Radius = int(State.range(0));
    std::memcpy(Buffer().data(), Picture().constData(), std::size_t(Picture().size()));
    for (auto _ : State) {
        Blur(Radius);
        benchmark::DoNotOptimize(Buffer().data());
    }
    // Pixels per second; the cost per pixel is its inverse.
    State.SetItemsProcessed(State.iterations() * qint64(Side) * Side);
}
BENCHMARK(BM_BoxBlur)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond);

qint64 BlurRadius64()
{
    Blur(64);
    return qint64(Buffer()[0]);
}

qint64 BlurRadius2()
{
    Blur(2);
    return qint64(Buffer()[0]);
}

// Time at radius 64 per time at radius 2.
void BM_BoxBlurRadiusRatio(benchmark::State& State)
{
    ReportRunRatio(State, BlurRadius64, BlurRadius2);
}
BENCHMARK(BM_BoxBlurRadiusRatio)->Iterations(1)->Unit(benchmark::kSecond);

const QString& PictureFile()
{
    static const TBenchFile File(QStringLiteral("picture.rgba"), Picture());
    return File.Name();
}

qint64 BlurLikeSigma8()
{
    Blur(9);
    return qint64(Buffer()[0]);
}

qint64 ImageMagickBlur()
{
    const QByteArray Command = "/usr/bin/convert -limit thread 1 -size " + QByteArray::number(Side) + 'x'
                               + QByteArray::number(Side) + " -depth 8 rgba:'" + QFile::encodeName(PictureFile())
                               + "' -blur 0x8 null: 2>&1";
    double Seconds = 0;
    return RunPipeline(Command, Seconds);
}

// Our time per ImageMagick's time on the same picture (below 1: faster).
void BM_BoxBlurVsImageMagick(benchmark::State& State)
{
    std::memcpy(Buffer().data(), Picture().constData(), std::size_t(Picture().size()));
    ReportRunRatio(State, BlurLikeSigma8, ImageMagickBlur);
}
BENCHMARK(BM_BoxBlurVsImageMagick)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
