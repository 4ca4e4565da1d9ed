// Styling a generated document of 10,000 elements under a 2,000-rule author
// sheet: our cascade (matching, cascade and font size per element, parents
// first, the way the layout styles a document) against WeasyPrint 57's
// computed styles of the same HTML through its Python API: the selector
// matching of its StyleFor and set_computed_styles for every element, the
// sheets parsed beforehand. Neither side lays anything out. The reference
// runs in its own process and times only the styling.

#include "bench_support.h"

// The styling driver the tests use until the layout element styles
// documents itself.
#include "../../tests/pressbench/css/css_test_document.cpp"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int ElementCount = 10000;
constexpr int RuleCount = 2000;
constexpr int ClassCount = 300;

// Rules over the classes, ids and tags the document uses, with selectors of
// every kind the matcher files and common declarations.
QByteArray Sheet(std::mt19937& Rng)
{
    const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
    const auto Class = [&Pick] { return ".c" + QByteArray::number(Pick(0, ClassCount - 1)); };
    const char* Tags[] = {"div", "p", "span", "li", "ul", "section", "em", "a"};
    const char* Declarations[] = {"margin: 0 auto 1.5em",
                                  "padding: 4px 8px",
                                  "color: #336699",
                                  "background-color: rgba(0, 0, 0, .25)",
                                  "font: italic bold 12px/30px Georgia, serif",
                                  "border: 1px solid #ccc",
                                  "width: 50%",
                                  "display: block",
                                  "line-height: 1.4",
                                  "text-align: center",
                                  "font-size: 1.2em",
                                  "border-radius: 4px 4px 0 0",
                                  "font-weight: bold",
                                  "margin-left: 2em"};
    QByteArray Out;
    for (int Rule = 0; Rule < RuleCount; ++Rule) {
        QByteArray Selector;
        switch (Pick(0, 7)) {
        case 0: Selector = Class(); break;
        case 1: Selector = QByteArray(Tags[Pick(0, 7)]) + Class(); break;
        case 2: Selector = "#e" + QByteArray::number(Pick(0, ElementCount - 1)); break;
        case 3: Selector = Class() + " " + Tags[Pick(0, 7)]; break;
        case 4: Selector = QByteArray(Tags[Pick(0, 7)]) + " > " + Class(); break;
        case 5: Selector = Class() + " + " + Tags[Pick(0, 7)]; break;
        case 6: Selector = QByteArray(Tags[Pick(0, 7)]) + ":first-child" + Class(); break;
        default: Selector = "[data-k=\"" + QByteArray::number(Pick(0, 49)) + "\"]"; break;
        }
        Out += Selector + " {";
        for (int D = Pick(1, 4); D > 0; --D)
            Out += QByteArray(" ") + Declarations[Pick(0, 13)] + ";";
        Out += " }\n";
    }
    return Out;
}

// Sections of lists and paragraphs, a few levels deep, every element with
// an id, most with classes, some with an attribute the sheet tests.
const QByteArray& Html()
{
    static const QByteArray Text = [] {
        std::mt19937 Rng(16);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        int Count = 0;
        QByteArray Body;
        const auto Open = [&](const char* Tag) {
            Body += "<" + QByteArray(Tag) + " id=\"e" + QByteArray::number(Count++) + "\" class=\"c"
                    + QByteArray::number(Pick(0, ClassCount - 1)) + " c" + QByteArray::number(Pick(0, ClassCount - 1))
                    + "\"";
            if (Pick(0, 3) == 0)
                Body += " data-k=\"" + QByteArray::number(Pick(0, 49)) + "\"";
            Body += ">";
        };
        const auto Close = [&Body](const char* Tag) { Body += "</" + QByteArray(Tag) + ">\n"; };
        // html, head, style and body make the first four.
        constexpr int Target = ElementCount - 4;
        constexpr int LargestBlock = 13;
        while (Count + 1 + LargestBlock <= Target) {
            Open("section");
            for (int Block = Pick(2, 5); Block > 0 && Count + LargestBlock <= Target; --Block) {
                if (Pick(0, 1) == 0) {
                    Open("ul");
                    for (int Item = Pick(2, 6); Item > 0; --Item) {
                        Open("li");
                        Body += "item ";
                        Open("a");
                        Body += "link";
                        Close("a");
                        Close("li");
                    }
                    Close("ul");
                } else {
                    Open("div");
                    Open("p");
                    Body += "text ";
                    Open("em");
                    Body += "more";
                    Close("em");
                    Open("span");
                    Body += "end";
                    Close("span");
                    Close("p");
                    Close("div");
                }
            }
            Close("section");
        }
        while (Count < Target) {
            Open("span");
            Close("span");
        }
        return "<!DOCTYPE html>\n<html><head><style>\n" + Sheet(Rng) + "</style></head>\n<body>\n" + Body
               + "</body></html>\n";
    }();
    return Text;
}

TCssTestDocument& Document()
{
    static TCssTestDocument Doc(QString::fromUtf8(Html()));
    return Doc;
}

// Seconds of one styling of the document by the reference, as it reports
// them.
double StyleReference()
{
    // The packaged interpreter with the packaged WeasyPrint: the sheets as
    // its get_all_computed_styles gathers them, parsed before the clock
    // starts; then matching and computed values of every element.
    const QByteArray Script = "import sys, time\n"
                              "from weasyprint import HTML, css\n"
                              "from weasyprint.css import counters\n"
                              "html = HTML(filename=sys.argv[1])\n"
                              "cs = counters.CounterStyle()\n"
                              "sheets = [(s, \"user agent\", None) for s in html._ua_stylesheets()]\n"
                              "sheets += [(s, \"author\", None) for s in css.find_stylesheets(\n"
                              "  html.wrapper_element, html.media_type, html.url_fetcher, html.base_url,\n"
                              "  None, cs, {})]\n"
                              "root = html.etree_element\n"
                              "t = time.perf_counter()\n"
                              "style_for = css.StyleFor(html, sheets, False, None)\n"
                              "def walk(e, parent):\n"
                              "  style_for.set_computed_styles(e, parent, root, base_url=html.base_url)\n"
                              "  for c in e:\n"
                              "    if isinstance(c.tag, str): walk(c, e)\n"
                              "walk(root, None)\n"
                              "print(time.perf_counter() - t)";
    return RunPythonReference(Script, Html(), "WeasyPrint");
}

void BM_StyleOurs(benchmark::State& State)
{
    TCssTestDocument& Doc = Document();
    for (auto _ : State)
        Doc.Restyle();
    State.SetItemsProcessed(State.iterations() * ElementCount);
}

// Elements per second of both, and ours per reference in time (below 1:
// faster).
void BM_Ratio(benchmark::State& State)
{
    TCssTestDocument& Doc = Document();
    double Ours = 0, Reference = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { Doc.Restyle(); });
        Reference += StyleReference();
    }
    const double Runs = double(State.iterations());
    State.counters["ours_elements_per_second"] = ElementCount * Runs / Ours;
    State.counters["reference_elements_per_second"] = ElementCount * Runs / Reference;
    State.counters["ours_per_reference"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_StyleOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
