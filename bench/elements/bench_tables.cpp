// A generated table of 5,000 rows by 8 columns with a header row group,
// parsed, styled, laid out and paginated onto the recording print canvas
// (GeneratePagesForPrint), against WeasyPrint 57 rendering the same file
// (HTML(filename=f).render(), which lays out and paginates) in its own
// process. A ratio above 1 is a defect.

#include "layout/layout_bench_support.h"
#include "pressbench/elements/element_units.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Rows = 5000;
constexpr int Columns = 8;

const char* const Words[] = {"alpha", "beta", "gamma", "delta", "table", "row", "cell", "value", "page", "sum"};

const QByteArray& Html()
{
    static const QByteArray Text = [] {
        std::mt19937 Rng(46);
        std::uniform_int_distribution<int> Word(0, int(std::size(Words)) - 1);
        std::uniform_int_distribution<int> Number(0, 99999);
        QByteArray Body = "<table><thead><tr>";
        for (int C = 0; C < Columns; ++C)
            Body += "<th>Column " + QByteArray::number(C + 1) + "</th>";
        Body += "</tr></thead><tbody>\n";
        for (int R = 0; R < Rows; ++R) {
            Body += "<tr>";
            for (int C = 0; C < Columns; ++C)
                Body += C % 2 ? "<td>" + QByteArray::number(Number(Rng)) + "</td>"
                              : QByteArray("<td>") + Words[Word(Rng)] + "</td>";
            Body += "</tr>\n";
        }
        return "<!DOCTYPE html>\n<html><head><style>\n"
               "@page { size: A4; margin: 15mm }\n"
               "body { margin: 0; font: 12px/15px \"DejaVu Sans\" }\n"
               "table { border-collapse: collapse; width: 100% }\n"
               "th, td { border: 1px solid #888; padding: 2px 4px }\n"
               "</style></head><body>\n"
               + Body + "</tbody></table></body></html>\n";
    }();
    return Text;
}

const TBenchFile& File()
{
    static const TBenchFile F(QStringLiteral("tables.html"), Html());
    return F;
}

int PrintedPages = 0;

void Paginate()
{
    // The program registers the table classes once the layout unit runs.
    static const bool Started = [] {
        StartElementEngine();
        return true;
    }();
    (void)Started;
    const std::unique_ptr<THtDocument> Doc =
        LoadedLayoutDocument(File().Name(), THtCanvasGP::StaticClass()->PrintCanvasClass());
    Doc->GeneratePagesForPrint();
    PrintedPages = Doc->Surface->PageCount();
}

double WeasyPrintSeconds()
{
    return WeasyPrintRenderSeconds(Html());
}

void BM_TablePagesVsWeasyPrint(benchmark::State& State)
{
    File();
    ReportRatioOfSeconds(State, Paginate, WeasyPrintSeconds, "weasyprint");
    State.counters["pages"] = PrintedPages;
}
BENCHMARK(BM_TablePagesVsWeasyPrint)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
