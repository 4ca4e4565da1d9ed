// The engine's GIF codec against giflib and ImageMagick: decoding a
// 2000 x 2000 8-bit GIF of noise and gradients and a 100-frame 320 x 240
// animation (reference: gif2rgb), and turning a 24-bit 1000 x 1000 DIB into
// a GIF (reference: convert -colors 256 -dither FloydSteinberg). Each ratio
// is our time per reference time in the same run (below 1: faster).

#include "bench_support.h"

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_image.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds its test pictures in memory from fixed random seeds, then times the codec and a
// command-line tool on the same pixels. The benchmarks hold their input in function statics, made
// on first entry and before the timing loop. Ratio runs both sides in each iteration; Decode and
// Convert feed the codec through a read-only QBuffer, while the tool reads a file on disk.
QByteArray LargeGif()
{
    THtGifImage Image;
    TGIFPalette Palette;
    for (int I = 0; I < 256; ++I)
        Palette.push_back({quint8(I), quint8(255 - I), quint8(I * 3)});
    Image.GlobalColorTable().ImportPalette(Palette);
    // Passing the image to the constructor is the only link made between frame and image; nothing
    // here deletes the frame.
    auto* Frame = new THtGIFFrame(&Image);
    Frame->SetBounds(0, 0, 2000, 2000);
    std::mt19937 Random(1);
    for (int Y = 0; Y < 2000; ++Y) {
        quint8* Row = Frame->Scanline(Y);
        // Noise in the upper half gives LZW few repeats; the lower half is diagonal bands 8 pixels
        // wide, such as X = 80, Y = 1000 giving index 10 + 125 = 135.
        for (int X = 0; X < 2000; ++X)
            Row[X] = Y < 1000 ? quint8(Random()) : quint8((X / 8 + Y / 8) & 0xFF);
    }
    return Image.SaveToBytes();
}

QByteArray Animation()
{
    THtGifImage Image;
    TGIFPalette Palette;
    for (int I = 0; I < 64; ++I)
        Palette.push_back({quint8(I * 4), quint8(I * 2), quint8(255 - I * 4)});
    Image.GlobalColorTable().ImportPalette(Palette);
    for (int F = 0; F < 100; ++F) {
        auto* Frame = new THtGIFFrame(&Image);
        Frame->SetBounds(0, 0, 320, 240);
        Frame->SetDelay(4);
        for (int Y = 0; Y < 240; ++Y) {
            quint8* Row = Frame->Scanline(Y);
            // The mask keeps indices within the 64 palette entries. Adding F moves the pattern one
            // pixel left per frame: the step at X = 5 in frame 0 is at X = 4 in frame 1.
            for (int X = 0; X < 320; ++X)
                Row[X] = quint8(((X + F) / 5 + Y / 7) & 63);
        }
    }
    return Image.SaveToBytes();
}

QByteArray Dib24()
{
    QByteArray Dib(40, '\0');
    const auto Put = [&](int Offset, quint32 Value) {
        for (int I = 0; I < 4; ++I)
            Dib[Offset + I] = char(Value >> (8 * I));
    };
    Put(0, 40);
    Put(4, 1000);
    Put(8, 1000);
    // Two 16-bit fields in one little-endian write: 1 plane, then 24 bits per pixel. Rows take 3 x
    // 1000 = 3000 bytes, a multiple of 4, so they need no padding.
    Put(12, 1 | (24 << 16));
    std::mt19937 Random(2);
    for (int Y = 0; Y < 1000; ++Y)
        for (int X = 0; X < 1000; ++X) {
            const int Noise = int(Random() % 24);
            Dib.append(char((X / 4 + Noise) & 0xFF));
            Dib.append(char((Y / 4 + Noise) & 0xFF));
            Dib.append(char(((X + Y) / 8) & 0xFF));
        }
    return Dib;
}

// A BMP file around the DIB, for the reference.
QByteArray Bmp(const QByteArray& Dib)
{
    QByteArray File("BM");
    const auto Put = [&](quint32 Value) {
        for (int I = 0; I < 4; ++I)
            File.append(char(Value >> (8 * I)));
    };
    Put(quint32(14 + Dib.size()));
    Put(0);
    // Pixel data starts after the 14-byte file header and the 40-byte DIB header.
    Put(54);
    return File + Dib;
}

void Decode(const QByteArray& Data)
{
    THtGifImage Image;
    QBuffer Buffer;
    // Must precede open(): QBuffer ignores setData on an open device.
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    Image.LoadFromStream(Buffer);
    benchmark::DoNotOptimize(Image.Frames().Count());
}

void Convert(const QByteArray& Dib)
{
    QBuffer Buffer;
    Buffer.setData(Dib);
    Buffer.open(QIODevice::ReadOnly);
    QByteArray Gif;
    THtGifImage::ConvertDIB(Buffer, Gif, false, false);
    benchmark::DoNotOptimize(Gif.size());
}

double ReferenceSeconds(const QByteArray& Command)
{
    double Seconds = 0;
    RunPipeline(Command + " >/dev/null 2>&1", Seconds);
    return Seconds;
}

// Our seconds for Ours and the reference's for Command, one run each per
// iteration; reports the ratio.
template <class F>
void Ratio(benchmark::State& State, F&& Ours, const QByteArray& Command)
{
    double OurTotal = 0, TheirTotal = 0;
    for (auto _ : State) {
        OurTotal += SecondsOf(Ours);
        TheirTotal += ReferenceSeconds(Command);
    }
    // Dividing totals weights iterations by their length: 10 and 20 ms against 40 and 20 ms give
    // 30 / 60 = 0.5, not the 0.625 that averaging two ratios would.
    State.counters["ratio"] = OurTotal / TheirTotal;
}

void BM_DecodeLarge(benchmark::State& State)
{
    static const TBenchFile File("large.gif", LargeGif());
    static QByteArray Data = LargeGif();
    Ratio(
        State, [] { Decode(Data); }, "gif2rgb -1 -o /dev/null " + QFile::encodeName(File.Name()));
}

void BM_DecodeAnimation(benchmark::State& State)
{
    // Data must be declared before File, which is written from it.
    static QByteArray Data = Animation();
    static const TBenchFile File("anim.gif", Data);
    Ratio(
        State, [] { Decode(Data); }, "gif2rgb -1 -o /dev/null " + QFile::encodeName(File.Name()));
}

void BM_ConvertDIB(benchmark::State& State)
{
    static QByteArray Dib = Dib24();
    static const TBenchFile File("picture.bmp", Bmp(Dib));
    const QByteArray Out = QFile::encodeName(File.Name()) + ".gif";
    Ratio(
        State, [] { Convert(Dib); },
        "convert " + QFile::encodeName(File.Name()) + " -colors 256 -dither FloydSteinberg " + Out);
}

}  // namespace

BENCHMARK(BM_DecodeLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeAnimation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertDIB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
