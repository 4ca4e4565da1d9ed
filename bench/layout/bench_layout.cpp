// The layout of a generated document of about 300 A4 pages (sections of
// nested blocks, left and right floats, absolutely positioned boxes in
// relative containers and footnotes), parsed, styled and laid out from its
// file, once continuously at the page width and once for print with paging
// on (CalcSizeForPrint); each against WeasyPrint 57 rendering the same file
// (HTML(filename=f).render(), which parses, styles, lays out and paginates)
// in its own process. WeasyPrint paginates, so a ratio above 1 is a defect.
// A third case paginates a generated 300-page document with a running
// header, footnotes, flex rows and two-column sections onto the recording
// canvas (GeneratePagesForPrint), against WeasyPrint rendering it.

#include "layout_bench_support.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Sections = 710;  // 300 pages in WeasyPrint
// A4 at 96 pixels per inch, rounded to whole pixels: 210 mm is 793.7 and 297 mm is 1122.5.
constexpr int PageWidth = 794;
constexpr int PageHeight = 1123;
constexpr int PageMargin = 75;  // WeasyPrint's default page margin

const char* const Words[] = {"layout", "engine", "measure", "float",  "margin", "page",   "column", "block",
                             "inline", "width",  "height",  "border", "paper",  "render", "text",   "line",
                             "box",    "note",   "table",   "print",  "style",  "sheet",  "value",  "order"};

// Draws Count words from the caller's generator, puts single spaces between them and ends with a
// full stop, so a Count of 0 gives just ".". Each word advances Rng, so changing one count changes
// all the text generated after it.
QByteArray Sentence(std::mt19937& Rng, int Count)
{
    // Both bounds of the distribution are inclusive, so the upper one is the last index of Words,
    // not its size.
    std::uniform_int_distribution<int> Word(0, int(std::size(Words)) - 1);
    QByteArray Out;
    // The separator is wrapped in a QByteArray because two plain C strings cannot be joined with
    // +.
    for (int i = 0; i < Count; ++i)
        Out += QByteArray(i ? " " : "") + Words[Word(Rng)];
    return Out + '.';
}

const QByteArray& Html()
{
    // Built on the first call and kept for the whole process, so the file our engine reads and the
    // text handed to WeasyPrint come from the same bytes.
    static const QByteArray Text = [] {
        // The fixed seed repeats the same document on every run. The generator's sequence is set
        // by the C++ standard but uniform_int_distribution's algorithm is not, so another standard
        // library may produce other text and a slightly different page count.
        std::mt19937 Rng(39);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        QByteArray Body;
        for (int S = 0; S < Sections; ++S) {
            Body += "<section><h2>Section " + QByteArray::number(S + 1) + "</h2>\n";
            Body += "<div class=\"frame\"><div class=\"inner\">";
            // Even sections get a left float and odd ones a right float. It comes before the
            // paragraphs so that their first lines have to be shortened around it.
            if (S % 2 == 0)
                Body += "<div class=\"fl\">" + Sentence(Rng, 6) + "</div>";
            else
                Body += "<div class=\"fr\">" + Sentence(Rng, 5) + "</div>";
            // The count is drawn once, in the loop's initialiser, which gives two or three
            // paragraphs per section.
            for (int P = Pick(2, 3); P > 0; --P) {
                Body += "<p>" + Sentence(Rng, Pick(30, 60));
                // About one paragraph in three carries a footnote. It sits in the middle of the
                // text, because another sentence follows it.
                if (Pick(0, 2) == 0)
                    Body += "<span class=\"fn\">" + Sentence(Rng, Pick(6, 14)) + "</span>";
                Body += ' ' + Sentence(Rng, Pick(10, 20)) + "</p>\n";
            }
            // Sections 0, 3, 6 and so on get a badge. It is written inside .inner, but only .frame
            // is positioned, so top and right are measured from the frame.
            if (S % 3 == 0)
                Body += "<div class=\"badge\">" + QByteArray::number(S) + "</div>";
            Body += "</div></div></section>\n";
        }
        // The @page rule is built from the same constants that Layout sets on the document.
        // Changing the page size anywhere but in those constants would make the two engines lay
        // out different pages.
        return "<!DOCTYPE html>\n<html><head><style>\n"
               "@page { size: "
               + QByteArray::number(PageWidth) + "px " + QByteArray::number(PageHeight)
               + "px; margin: " + QByteArray::number(PageMargin)
               + "px }\n"
                 "body { margin: 0; font: 16px/20px \"DejaVu Sans\" }\n"
                 "h2 { font-size: 20px; margin: 16px 0 8px }\n"
                 ".frame { position: relative; padding: 6px 10px; border: 1px solid #999 }\n"
                 ".inner { margin: 4px 0 }\n"
                 ".fl { float: left; width: 160px; margin: 0 10px 6px 0; background: #eee }\n"
                 ".fr { float: right; width: 140px; margin: 0 0 6px 10px; background: #eee }\n"
                 ".badge { position: absolute; top: 4px; right: 4px; width: 40px; height: 20px }\n"
                 ".fn { float: footnote; font-size: 12px }\n"
                 "p { margin: 0 0 8px; text-align: justify }\n"
                 "</style></head><body>\n"
               + Body + "</body></html>\n";
    }();
    return Text;
}

const TBenchFile& File()
{
    static const TBenchFile F(QStringLiteral("layout.html"), Html());
    return F;
}

// Parses, styles and lays out the file, continuously or paged.
void Layout(bool Paged)
{
    // The document is loaded anew on each call, so parsing and styling are part of our time, as
    // they are part of WeasyPrint's.
    const std::unique_ptr<THtDocument> Doc = LoadedLayoutDocument(File().Name());
    if (!Paged) {
        // The area inside the margins: 794 - 2 * 75 = 644 pixels wide and 1123 - 2 * 75 = 973
        // high.
        Doc->CalcSize(PageWidth - 2 * PageMargin, PageHeight - 2 * PageMargin);
        return;
    }
    // The page geometry has to be in place before CalcSizeForPrint, which takes no arguments. The
    // page size includes the margins, while ClientHeight is the 973 pixels left between them.
    Doc->Paged = true;
    Doc->PageWidthPixels = PageWidth;
    Doc->PageHeightPixels = PageHeight;
    Doc->PageMargins = {PageMargin, PageMargin, PageMargin, PageMargin};
    Doc->ClientHeight = PageHeight - 2 * PageMargin;
    Doc->CalcSizeForPrint();
}

void Unpaged()
{
    Layout(false);
}

void Paged()
{
    Layout(true);
}

double WeasyPrintSeconds()
{
    return WeasyPrintRenderSeconds(Html());
}

constexpr int PrintSections = 460;  // about 300 pages

const QByteArray& PrintHtml()
{
    // Kept for the process like Html(), but with its own generator, so changes to one document
    // leave the text of the other alone.
    static const QByteArray Text = [] {
        std::mt19937 Rng(45);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        // position: running(heading) takes this block out of the normal flow, and content:
        // element(heading) in the @top-center box repeats it on the pages. It comes first in the
        // body so that the first page already has it.
        QByteArray Body = "<div class=\"hd\">Generated report</div>\n";
        for (int S = 0; S < PrintSections; ++S) {
            Body += "<h2>Part " + QByteArray::number(S + 1) + "</h2>\n<div class=\"row\">";
            for (int I = 0; I < 3; ++I)
                Body += "<div>" + Sentence(Rng, Pick(4, 9)) + "</div>";
            Body += "</div>\n<div class=\"cols\"><p>" + Sentence(Rng, Pick(40, 70)) + "</p></div>\n<p>"
                    + Sentence(Rng, Pick(20, 40));
            // A footnote in every even section, so 230 of the 460 have one.
            if (S % 2 == 0)
                Body += "<span class=\"fn\">" + Sentence(Rng, Pick(6, 12)) + "</span>";
            Body += ' ' + Sentence(Rng, Pick(10, 20)) + "</p>\n";
        }
        // Size and margins are given only here, as A4 and 20 mm. Print sets no page geometry on
        // the document, unlike Layout.
        return "<!DOCTYPE html>\n<html><head><style>\n"
               "@page { size: A4; margin: 20mm; @top-center { content: element(heading) } }\n"
               "body { margin: 0; font: 14px/18px \"DejaVu Sans\" }\n"
               ".hd { position: running(heading); font-size: 12px }\n"
               "h2 { font-size: 18px; margin: 12px 0 6px }\n"
               ".row { display: flex; flex-wrap: wrap; margin: 0 0 6px }\n"
               ".row > div { flex: 1 1 120px; margin-right: 8px }\n"
               ".cols { column-count: 2; column-gap: 16px }\n"
               ".fn { float: footnote; font-size: 11px }\n"
               "p { margin: 0 0 6px }\n"
               "</style></head><body>\n"
               + Body + "</body></html>\n";
    }();
    return Text;
}

const TBenchFile& PrintFile()
{
    static const TBenchFile F(QStringLiteral("print.html"), PrintHtml());
    return F;
}

// Carries the page count out of Print, which returns nothing, to the benchmark that reports it.
int PrintedPages = 0;

void Print()
{
    // Loaded with the print canvas class in place of the default measuring canvas. The page count
    // is read from that surface before the document is destroyed on return.
    const std::unique_ptr<THtDocument> Doc =
        LoadedLayoutDocument(PrintFile().Name(), THtCanvasGP::StaticClass()->PrintCanvasClass());
    Doc->GeneratePagesForPrint();
    PrintedPages = Doc->Surface->PageCount();
}

double WeasyPrintPrintSeconds()
{
    return WeasyPrintRenderSeconds(PrintHtml());
}

void BM_LayoutUnpagedVsWeasyPrint(benchmark::State& State)
{
    // The result is dropped on purpose: the call generates the text and makes the file now, so
    // that neither falls into the first timed run.
    File();
    ReportRatioOfSeconds(State, Unpaged, WeasyPrintSeconds, "weasyprint");
}
BENCHMARK(BM_LayoutUnpagedVsWeasyPrint)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LayoutPagedVsWeasyPrint(benchmark::State& State)
{
    File();
    ReportRatioOfSeconds(State, Paged, WeasyPrintSeconds, "weasyprint");
}
BENCHMARK(BM_LayoutPagedVsWeasyPrint)->Iterations(1)->Unit(benchmark::kSecond);

void BM_GeneratePagesVsWeasyPrint(benchmark::State& State)
{
    PrintFile();
    ReportRatioOfSeconds(State, Print, WeasyPrintPrintSeconds, "weasyprint");
    // Read after the comparison, because the count is set only when Print has run.
    State.counters["pages"] = PrintedPages;
}
BENCHMARK(BM_GeneratePagesVsWeasyPrint)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
