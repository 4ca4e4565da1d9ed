// Painting a generated 100-page continuous document (text, borders of every
// style, lists, transforms): laid out at 800 px and its first screen painted
// through the QPainter canvas to a PNG, against headless Chromium taking a
// screenshot of the same file at the same width (its process start-up
// included). A second figure: milliseconds per page of painting the whole
// document onto the recording canvas.

#include "layout_bench_support.h"

#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"

#include <QByteArray>
#include <QImage>

namespace {

constexpr int Width = 800;
constexpr int PageHeight = 1100;
// Used both to generate the sections and to divide the painting time, so the figure per page stays
// right when it changes.
constexpr int Pages = 100;

QByteArray GeneratedHtml()
{
    // The loop below runs to a literal 8, which must match the number of styles here.
    static const char* const Styles[] = {"solid", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"};
    // A section's 1084 pixels are the page height of 1100 less the body's 8 pixel margins above
    // and below. The fixed height with hidden overflow keeps sections equal however the text
    // wraps.
    QByteArray H = "<html><head><style>body{margin:8px;font:16px DejaVu Sans}"
                   "section{height:1084px;overflow:hidden}"
                   ".b{margin:6px;padding:4px;border-width:4px;border-color:#369}"
                   ".r{transform:rotate(3deg)} .s{transform:scale(0.8)}</style></head><body>";
    for (int Page = 0; Page < Pages; ++Page) {
        H += "<section><h2>Page " + QByteArray::number(Page + 1) + "</h2>";
        // One box for each border style. Those with an odd index (dotted, double, ridge, outset)
        // also get rounded corners.
        for (int i = 0; i < 8; ++i)
            H += "<div class='b' style='border-style:" + QByteArray(Styles[i]) + (i % 2 ? ";border-radius:8px" : "")
                 + "'>Border " + Styles[i]
                 + " around a paragraph of text that wraps over more than one line in the box.</div>";
        H += "<ol start='3'><li>first item</li><li>second item</li><li>third item</li></ol>"
             "<ul><li>disc</li><li style='list-style-type:square'>square</li></ul>"
             "<div class='r'>rotated text</div><div class='s'>scaled text</div>";
        for (int i = 0; i < 6; ++i)
            H += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
                 "labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation.</p>";
        H += "</section>";
    }
    return H + "</body></html>";
}

const TBenchFile& HtmlFile()
{
    static const TBenchFile File(QStringLiteral("paint.html"), GeneratedHtml());
    return File;
}

// Loads and lays out a new document at 800 pixels. Both benchmarks start here; the PNG one counts
// this work in its time, the recording one does it before its loop.
std::unique_ptr<THtDocument> LaidOut()
{
    auto Doc = LoadedLayoutDocument(HtmlFile().Name());
    Doc->ClientWidth = Width;
    Doc->ClientHeight = PageHeight;
    Doc->CalcSize(Width, PageHeight);
    return Doc;
}

// The argument goes unused, here and in ChromiumScreenshot, because both read the file from
// HtmlFile().
void OursToPng(const QByteArray&)
{
    auto Doc = LaidOut();
    THtBitmapGP Bitmap;
    Bitmap.Create(Width, PageHeight, false);
    // Only the first 800 x 1100 pixels are painted, the same area as Chromium's window.
    Doc->Draw(Bitmap.GetCanvas(), TRect{0, 0, Width, PageHeight});
    static const TBenchFolder Out;
    // A failed save throws, so a run that wrote no picture does not count as a result.
    if (!Bitmap.Image().save(Out.Root() + QStringLiteral("ours.png")))
        throw std::runtime_error("cannot write the PNG");
}

void ChromiumScreenshot(const QByteArray&)
{
    static const TBenchFolder Profile;
    // The quotes keep paths with spaces in one piece for the shell. Hiding the scrollbars leaves
    // the full 800 pixels to the page, so its lines have the same width to wrap in as ours.
    const QByteArray Command = "/usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                               "--disable-background-networking --disable-component-update --disable-sync "
                               "--hide-scrollbars --user-data-dir='"
                               + QFile::encodeName(Profile.Root()) + "' --window-size=" + QByteArray::number(Width)
                               + ',' + QByteArray::number(PageHeight) + " --screenshot='"
                               + QFile::encodeName(Profile.Root()) + "chromium.png' 'file://"
                               + QFile::encodeName(HtmlFile().Name()) + "' 2>/dev/null";
    double Seconds = 0;
    RunPipeline(Command, Seconds);
}

void BM_PaintToPngVsChromium(benchmark::State& State)
{
    ReportRatio(State, QByteArray(), OursToPng, ChromiumScreenshot, "chromium");
}
BENCHMARK(BM_PaintToPngVsChromium)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PaintPagesOntoRecordingCanvas(benchmark::State& State)
{
    auto Doc = LaidOut();
    // The canvas is replaced only after layout, so text is measured on the usual canvas and just
    // the painting goes to the recording one.
    Doc->Surface = std::make_unique<THtMetaCanvas>();
    // One scene over the whole document, so nothing is culled.
    THtCanvasScene Scene;
    // The height is at least 100 * 1100 = 110,000 pixels, even if the laid out document is
    // shorter.
    Scene.Init(TRect{0, 0, Width, std::max(Doc->DocumentHeight, Pages * PageHeight)}, nullptr);
    double Seconds = 0;
    for (auto _ : State) {
        // Beginning and ending the scene stay outside the timed call, so Seconds adds up the
        // drawing alone.
        Doc->Surface->BeginScene(Scene);
        Seconds += SecondsOf([&] { Doc->Draw(Doc->FLayoutFlow.get(), THtDrawInfo{}); });
        Doc->Surface->EndScene();
    }
    // For example, 0.6 seconds over 3 iterations is 200 ms per pass, and 2 ms for each of the 100
    // pages.
    State.counters["ms_per_page"] = Seconds * 1000 / double(State.iterations()) / Pages;
}
BENCHMARK(BM_PaintPagesOntoRecordingCanvas)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
