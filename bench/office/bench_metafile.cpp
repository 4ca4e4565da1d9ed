// The metafile player against emf2svg-conv (EMF) and wmf2svg (WMF) on the
// same files: a corpus of generated drawings (fixed seed) exported once by
// LibreOffice as EMF and WMF, and, when Inkscape is installed, its EMF
// exports of the same drawings as SVG. Reported: the total conversion time
// of the corpus, ours per reference (ours in process, the reference one
// process per file), and the share of coarse cells whose colour differs
// when rsvg-convert rasterises both SVGs. Recorded, not a gate; a missing
// tool skips its benchmark. The WMF run also compares with emf2svg-conv's
// SVG of the same drawing's EMF export, since wmf2svg crops to the content.

#include "bench_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/svg/image_converter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <cmath>
#include <random>

namespace {

// File names pad the index to two digits, drawing00 to drawing23.
constexpr int Drawings = 24;

// Returns true when the program finished by itself with exit code 0. A program that cannot start,
// crashes, reports an error or runs past 600,000 ms (ten minutes) gives false. After a timeout the
// QProcess destructor kills the child, so none is left running. The tool's output is discarded, so
// the result says nothing about the cause.
bool Run(const QString& Program, const QStringList& Arguments)
{
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setStandardErrorFile(QProcess::nullDevice());
    Process.start(Program, Arguments);
    return Process.waitForFinished(600000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

// A drawing of rectangles, ellipses, lines and a caption, as flat
// OpenDocument and as SVG.
void WriteDrawing(std::mt19937& Random, const QString& Base)
{
    static const char* const Colors[] = {"#cc2200", "#2255dd", "#11aa44", "#eeaa00", "#884499", "#333333"};
    QByteArray Styles, Body, Svg;
    // Indexes divisible by three become ellipses, so a drawing has 10 ellipses and 20 rectangles.
    // The index also names the shape's style, s0 to s29, which ties each shape to its own fill
    // colour.
    for (int i = 0; i < 30; ++i) {
        // Lengths are in centimetres in steps of 0.1: X runs from 0 to 13.9 and Y from 0 to 8.9.
        // With the sizes below, a shape can reach 13.9 + 4.4 = 18.3 across and 8.9 + 3.4 = 12.3
        // down, just past the 18 by 12 page.
        const double X = Random() % 140 / 10.0, Y = Random() % 90 / 10.0;
        const double W = 0.5 + Random() % 40 / 10.0, H = 0.5 + Random() % 30 / 10.0;
        const char* Color = Colors[Random() % std::size(Colors)];
        const char* Tag = i % 3 == 0 ? "ellipse" : "rect";
        const QByteArray Style = "s" + QByteArray::number(i);
        Body += "<draw:" + QByteArray(Tag) + " draw:style-name=\"" + Style + "\" svg:x=\"" + QByteArray::number(X)
                + "cm\" svg:y=\"" + QByteArray::number(Y) + "cm\" svg:width=\"" + QByteArray::number(W)
                + "cm\" svg:height=\"" + QByteArray::number(H) + "cm\"/>\n";
        // One SVG unit is a millimetre, so centimetres are multiplied by 10. An ellipse needs its
        // centre and radii instead of a corner and size: X = 2 and W = 4 give cx = (2 + 2) * 10 =
        // 40 and rx = 4 * 5 = 20.
        Svg += i % 3 == 0 ? "<ellipse cx=\"" + QByteArray::number((X + W / 2) * 10) + "\" cy=\""
                                + QByteArray::number((Y + H / 2) * 10) + "\" rx=\"" + QByteArray::number(W * 5)
                                + "\" ry=\"" + QByteArray::number(H * 5) + "\" fill=\"" + Color + "\"/>\n"
                          : "<rect x=\"" + QByteArray::number(X * 10) + "\" y=\"" + QByteArray::number(Y * 10)
                                + "\" width=\"" + QByteArray::number(W * 10) + "\" height=\""
                                + QByteArray::number(H * 10) + "\" fill=\"" + Color + "\" stroke=\"#000000\"/>\n";
        Styles += ("<style:style style:name=\"" + Style
                   + "\" style:family=\"graphic\"><style:graphic-properties draw:fill=\"solid\" draw:fill-color=\""
                   + Color + "\" draw:stroke=\"solid\" svg:stroke-color=\"#000000\"/></style:style>\n");
    }
    // The page is 18 by 12 cm without margins, the same area as the 180 by 120 mm SVG below. The
    // SVG has no caption and no outline on its ellipses, but the two are not set against each
    // other: the SVG is input for Inkscape, and each export is judged by conversions of itself or
    // of its EMF twin.
    const QByteArray Fodg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.graphics\">\n<office:automatic-styles>\n"
        "<style:page-layout style:name=\"PM1\"><style:page-layout-properties fo:margin-top=\"0cm\" "
        "fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" fo:page-width=\"18cm\" "
        "fo:page-height=\"12cm\"/></style:page-layout>\n"
        + Styles
        + "</office:automatic-styles>\n<office:master-styles><style:master-page style:name=\"Default\" "
          "style:page-layout-name=\"PM1\"/></office:master-styles>\n<office:body><office:drawing><draw:page "
          "draw:name=\"p\" draw:master-page-name=\"Default\">\n"
        + Body
        + "<draw:frame svg:x=\"1cm\" svg:y=\"10.5cm\" svg:width=\"10cm\" svg:height=\"1cm\"><draw:text-box>"
          "<text:p>Drawing caption</text:p></draw:text-box></draw:frame>\n"
          "</draw:page></office:drawing></office:body></office:document>\n";
    // Both files are flushed and closed when these objects go out of scope, before the caller
    // starts a converter on them.
    QFile Out(Base + QStringLiteral(".fodg"));
    Out.open(QIODevice::WriteOnly);
    Out.write(Fodg);
    QFile SvgOut(Base + QStringLiteral(".svg"));
    SvgOut.open(QIODevice::WriteOnly);
    SvgOut.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180mm\" height=\"120mm\" viewBox=\"0 0 180 120\">\n"
                 + Svg + "</svg>\n");
}

// Each list holds just the exports that were made, so the lists may differ in length and a
// position in one is not the drawing's number. File names are appended straight to Root, which
// therefore has to end in a separator.
struct TCorpus
{
    QString Root;
    QStringList Emf, Wmf, InkscapeEmf;
};

// Made once per process.
const TCorpus& Corpus()
{
    // Static, because the lists keep paths into this folder long after the call returns. It is
    // declared ahead of C, whose initialiser uses it.
    static TBenchFolder Folder;
    static TCorpus C = [] {
        TCorpus R;
        R.Root = Folder.Root();
        // Without LibreOffice the three lists stay empty, and Compare then skips each benchmark.
        if (!HasTool(QStringLiteral("soffice")))
            return R;
        std::mt19937 Random(2026);
        QStringList Sources;
        for (int i = 0; i < Drawings; ++i) {
            const QString Base = R.Root + QStringLiteral("drawing%1").arg(i, 2, 10, QChar(u'0'));
            WriteDrawing(Random, Base);
            Sources << Base + QStringLiteral(".fodg");
        }
        // One process per format converts the whole set, so LibreOffice starts twice instead of 48
        // times. The result is ignored here because the loop below looks for each output file,
        // which keeps the good exports of a partly failed run.
        for (const char* Ext : {"emf", "wmf"})
            Run(QStringLiteral("soffice"), QStringList{QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                                       QString::fromLatin1(Ext), QStringLiteral("--outdir"), R.Root}
                                               + Sources);
        const bool Inkscape = HasTool(QStringLiteral("inkscape"));
        for (int i = 0; i < Drawings; ++i) {
            // Must build the same name as the loop that wrote the drawings, or the exports are not
            // found.
            const QString Base = R.Root + QStringLiteral("drawing%1").arg(i, 2, 10, QChar(u'0'));
            if (QFile::exists(Base + QStringLiteral(".emf")))
                R.Emf << Base + QStringLiteral(".emf");
            if (QFile::exists(Base + QStringLiteral(".wmf")))
                R.Wmf << Base + QStringLiteral(".wmf");
            // Inkscape runs once per drawing and its exit code decides whether the file is listed.
            // The _ink suffix keeps its export from overwriting LibreOffice's EMF of the same
            // drawing.
            if (Inkscape
                && Run(QStringLiteral("inkscape"),
                       {QStringLiteral("--export-type=emf"),
                        QStringLiteral("--export-filename=") + Base + QStringLiteral("_ink.emf"),
                        Base + QStringLiteral(".svg")}))
                R.InkscapeEmf << Base + QStringLiteral("_ink.emf");
        }
        return R;
    }();
    return C;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The suffix follows the full name, extension included, so drawing00.emf and drawing00.wmf give
// drawing00.emf.ours.svg and drawing00.wmf.ours.svg and do not overwrite each other.
QString OursSvgOf(const QString& File)
{
    return File + QStringLiteral(".ours.svg");
}

QString ReferenceSvgOf(const QString& File)
{
    return File + QStringLiteral(".ref.svg");
}

// Reading the metafile and writing the SVG are part of the measured time, as they are for the
// reference tools.
void ConvertOurs(const QStringList& Files)
{
    for (const QString& File : Files) {
        const QString Svg = THtEMFImage::MetafileToHTML(ReadAll(File), TRect(), QString(), false);
        QFile Out(OursSvgOf(File));
        Out.open(QIODevice::WriteOnly);
        Out.write(Svg.toUtf8());
    }
}

// The results of Run are not checked. If a tool leaves no SVG for a file, rasterising fails later
// and that file drops out of the picture comparison, though the time spent on it still counts.
void ConvertReference(const QStringList& Files, bool Wmf)
{
    for (const QString& File : Files)
        if (Wmf)
            Run(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), ReferenceSvgOf(File), File});
        else
            Run(QStringLiteral("emf2svg-conv"),
                {QStringLiteral("-i"), File, QStringLiteral("-o"), ReferenceSvgOf(File)});
}

// Both sides are drawn at 360 by 240 pixels, two per millimetre of the page, so the cells of the
// two pictures line up. The white background makes unpainted areas compare as paper. Any failure,
// of the tool or of loading its PNG, gives a null image.
QImage Rasterise(const QString& Svg)
{
    const QString Png = Svg + QStringLiteral(".png");
    if (!Run(QStringLiteral("rsvg-convert"),
             {QStringLiteral("-w"), QStringLiteral("360"), QStringLiteral("-h"), QStringLiteral("240"),
              QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), Png, Svg}))
        return QImage();
    return QImage(Png).convertToFormat(QImage::Format_RGB32);
}

// The reference SVG of the drawing's EMF export (made by the EMF run).
QString TwinReferenceSvgOf(const QString& File)
{
    // Drops the four characters of ".wmf" before adding the other extension: drawing07.wmf leads
    // to drawing07.emf.ref.svg.
    return ReferenceSvgOf(File.left(File.size() - 4) + QStringLiteral(".emf"));
}

// Percent of 8 x 8 pixel cells whose mean colours differ by more than a
// quarter in some channel, over the files both sides converted.
double CoarseDifferencePercent(const QStringList& Files, QString (*Reference)(const QString&))
{
    qint64 Cells = 0, Differ = 0;
    for (const QString& File : Files) {
        // Our side comes from the file itself, while the function passed in chooses which
        // reference picture it is held against.
        const QImage A = Rasterise(OursSvgOf(File)), B = Rasterise(Reference(File));
        if (A.isNull() || B.isNull())
            continue;
        // 360 / 8 by 240 / 8 gives 45 by 30, or 1,350 cells per file; a full set of 24 files has
        // 32,400.
        const QSize Grid(A.width() / 8, A.height() / 8);
        // Smooth scaling averages the pixels of a cell, so small shifts of an edge and differences
        // in antialiasing mostly fade out. Both images are scaled to the grid taken from A, which
        // keeps the pixel reads below in range for b as well.
        const QImage a = A.scaled(Grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = B.scaled(Grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int y = 0; y < Grid.height(); ++y)
            for (int x = 0; x < Grid.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                ++Cells;
                // The test is strict: a channel gap of 64 passes and 65 counts. A cell adds one
                // however many channels differ.
                Differ += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64
                          || std::abs(qBlue(p) - qBlue(q)) > 64;
            }
    }
    // Zero is also the result when no pair could be rasterised, so it does not by itself prove
    // that the pictures agree.
    return Cells ? 100.0 * double(Differ) / double(Cells) : 0;
}

void Compare(benchmark::State& State, const QStringList& Files, bool Wmf)
{
    const QString Tool = Wmf ? QStringLiteral("wmf2svg") : QStringLiteral("emf2svg-conv");
    if (Files.isEmpty() || !HasTool(Tool)) {
        State.SkipWithError("no corpus or no reference tool");
        return;
    }
    // Set-up for the in-process converter stays ahead of the loop, so that neither total includes
    // it.
    InitHtUtilities();
    CreateOfficeLocks();
    RegisterImageConverter();
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        // The benchmark's own time covers both sides together, so each is timed separately for the
        // counters. Each iteration overwrites the SVGs of the one before.
        Ours += SecondsOf([&] { ConvertOurs(Files); });
        Reference += SecondsOf([&] { ConvertReference(Files, Wmf); });
    }
    // The totals span all iterations and are divided to give the mean per pass over the files. The
    // ratio needs no division, as both sides ran equally often; a value below 1 means ours was
    // faster.
    const double Iterations = double(State.iterations());
    State.counters["files"] = double(Files.size());
    State.counters["ours_ms"] = Ours * 1000 / Iterations;
    State.counters[(Wmf ? "wmf2svg" : "emf2svg") + std::string("_ms")] = Reference * 1000 / Iterations;
    State.counters[(Wmf ? "ours_per_wmf2svg" : "ours_per_emf2svg")] = Ours / Reference;
    // Runs after the timed loop because it reads the SVGs the loop left on disk, and because
    // rasterising would otherwise swamp the conversion times.
    State.counters["coarse_diff_pct"] = CoarseDifferencePercent(Files, ReferenceSvgOf);
    // wmf2svg frames the drawn content, not the picture: the EMF twin's
    // reference shows whether the pictures agree.
    if (Wmf)
        State.counters["coarse_diff_pct_vs_emf_twin"] = CoarseDifferencePercent(Files, TwinReferenceSvgOf);
}

void BM_LibreOfficeEmf(benchmark::State& State)
{
    // The first call of Corpus makes the drawings and exports. It runs while the arguments are
    // evaluated, before the timed loop.
    Compare(State, Corpus().Emf, false);
}

void BM_LibreOfficeWmf(benchmark::State& State)
{
    Compare(State, Corpus().Wmf, true);
}

void BM_InkscapeEmf(benchmark::State& State)
{
    Compare(State, Corpus().InkscapeEmf, false);
}

}  // namespace

// Keep this ahead of the WMF run: benchmarks run in the order they are registered, and this one
// writes the .emf.ref.svg files that the twin comparison reads. With a filter that picks the WMF
// run alone, those files do not exist, each pair is skipped and that counter shows 0.
BENCHMARK(BM_LibreOfficeEmf)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibreOfficeWmf)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InkscapeEmf)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
