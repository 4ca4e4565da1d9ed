// The layout's style pass over a generated document of 10,000 elements
// under a 200-rule author sheet with ::before counters: every style from
// scratch (cold), and the pass after one class change near the root. The
// reference is WeasyPrint 57 computing the styles of the same HTML through
// its Python API (matching, cascaded and computed values of every element
// and of its ::before), the sheets parsed beforehand, in its own process.
// Neither side lays anything out.

#include "bench_support.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Generates one HTML text with its style sheet and has both engines compute styles from it. Html()
// keeps the text for the whole run, and Document() parses it once into a document that all three
// benchmarks share, so a class toggled by Restyle is still there for the next pass. Our passes are
// timed in this process; the reference reports its own seconds, measured inside its script.
constexpr int ElementCount = 10000;
constexpr int RuleCount = 200;
constexpr int ClassCount = 60;

QByteArray Sheet(std::mt19937& Rng)
{
    // Both bounds are included, so Pick(0, 6) reaches all seven tags and Pick(0, 11) all twelve
    // declarations. A change to either array needs its bound changed too.
    const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
    const auto Class = [&Pick] { return ".c" + QByteArray::number(Pick(0, ClassCount - 1)); };
    const char* Tags[] = {"div", "p", "span", "li", "ul", "section", "em"};
    const char* Declarations[] = {"margin: 0 auto 1.5em",   "padding: 4px 8px",   "color: #336699",
                                  "border: 1px solid #ccc", "width: 50%",         "line-height: 1.4",
                                  "font-size: 1.2em",       "font-weight: bold",  "background-color: #eee",
                                  "text-align: center",     "position: relative", "opacity: .9"};
    QByteArray Out = "section { counter-reset: n } p { counter-increment: n }\n"
                     "p::before { content: counter(n) \". \" } li::before { content: counters(n, \".\") }\n";
    for (int Rule = 2; Rule < RuleCount; ++Rule) {
        QByteArray Selector;
        switch (Pick(0, 5)) {
        case 0: Selector = Class(); break;
        case 1: Selector = QByteArray(Tags[Pick(0, 6)]) + Class(); break;
        case 2: Selector = Class() + " " + Tags[Pick(0, 6)]; break;
        case 3: Selector = QByteArray(Tags[Pick(0, 6)]) + " > " + Class(); break;
        case 4: Selector = Class() + "::before"; break;
        default: Selector = QByteArray(Tags[Pick(0, 6)]) + ":first-child" + Class(); break;
        }
        Out += Selector + " {";
        // Without a content value a ::before generates no box, so the rules from case 4 are given
        // one.
        if (Selector.endsWith("::before"))
            Out += " content: \"* \";";
        for (int D = Pick(1, 3); D > 0; --D)
            Out += QByteArray(" ") + Declarations[Pick(0, 11)] + ";";
        Out += " }\n";
    }
    return Out;
}

// Sections of lists and paragraphs, every element with one or two classes.
const QByteArray& Html()
{
    static const QByteArray Text = [] {
        // One generator serves the body first and the sheet last, so an added or removed draw
        // changes everything generated after it.
        std::mt19937 Rng(37);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        int Count = 0;
        QByteArray Body;
        const auto Open = [&](const char* Tag) {
            Body += "<" + QByteArray(Tag) + " class=\"c" + QByteArray::number(Pick(0, ClassCount - 1)) + " c"
                    + QByteArray::number(Pick(0, ClassCount - 1)) + "\">";
            ++Count;
        };
        const auto Close = [&Body](const char* Tag) { Body += "</" + QByteArray(Tag) + ">\n"; };
        // Open counts only what it writes into the body; these four elements are written by hand
        // at the end and complete the 10,000.
        constexpr int Target = ElementCount - 4;  // html, head, style, body
        // Leaves room for the section, one block and some spare. A block has at most 7 elements:
        // the box and three p with an em each. At Count = 9984 the section makes 9985, its first
        // block 9990 or 9992, and a second is refused because Count + 8 exceeds 9996.
        while (Count + 12 <= Target) {
            Open("section");
            for (int Block = Pick(2, 4); Block > 0 && Count + 8 <= Target; --Block) {
                const char* Box = Pick(0, 1) == 0 ? "ul" : "div";
                Open(Box);
                for (int Item = Pick(2, 3); Item > 0; --Item) {
                    Open("p");
                    Body += "text ";
                    Open("em");
                    Body += "more";
                    Close("em");
                    Close("p");
                }
                Close(Box);
            }
            Close("section");
        }
        // Fills the gap of at most 11 elements that the loop above leaves, so that the total is
        // exact whatever sizes were drawn.
        while (Count < Target) {
            Open("span");
            Close("span");
        }
        return "<!DOCTYPE html>\n<html><head><style>\n" + Sheet(Rng) + "</style></head>\n<body>\n" + Body
               + "</body></html>\n";
    }();
    return Text;
}

THtDocument& Document()
{
    // The static runs the three unit initialisers once per process, before the document is
    // created. The client size is set ahead of parsing.
    static const std::unique_ptr<THtDocument> Doc = [] {
        InitHtUtilities();
        InitCSSEngineUnit();
        InitLayoutUnit();
        auto D = std::make_unique<THtDocument>();
        D->ClientWidth = 1024;
        D->ClientHeight = 768;
        D->Parse(QString::fromUtf8(Html()));
        return D;
    }();
    return *Doc;
}

void Cold()
{
    // Discards nothing by hand: RecalcStyles is the whole cold pass, and the parsed document stays
    // in place.
    Document().RecalcStyles();
}

// Toggles a class on the first section and styles the document again.
void Restyle()
{
    THtDocument& Doc = Document();
    TElement* Section = AsElement(Doc.FindNode(u"section"));
    if (!Section)
        throw std::runtime_error("no section in the benchmark document");
    // Alternating between adding and removing gives every call a real change, and two calls
    // restore the first state. The generated sheet only names classes c0 to c59, so no rule of it
    // matches this class.
    if (Section->HasClass("bench-toggle"))
        Section->RemoveClass("bench-toggle");
    else
        Section->AddClass("bench-toggle");
    Doc.CalcStyle(Doc.Styles.get());
}

double StyleReference()
{
    // The clock starts after the sheets are found and parsed. The walk uses a stack that yields a
    // parent before its children, because computed values inherit from the parent; reversed()
    // keeps document order. The check on c.tag skips comments, whose tag is not a string. A
    // ::before is computed only where a rule matched one.
    const QByteArray Script = "import sys, time\n"
                              "from weasyprint import HTML, css\n"
                              "from weasyprint.css import counters\n"
                              "doc = HTML(filename=sys.argv[1])\n"
                              "styles = counters.CounterStyle()\n"
                              "ua = [(s, \"user agent\", None) for s in doc._ua_stylesheets()]\n"
                              "author = [(s, \"author\", None) for s in css.find_stylesheets(doc.wrapper_element,\n"
                              "  doc.media_type, doc.url_fetcher, doc.base_url, None, styles, {})]\n"
                              "top = doc.etree_element\n"
                              "start = time.perf_counter()\n"
                              "computer = css.StyleFor(doc, ua + author, False, None)\n"
                              "pending = [(top, None)]\n"
                              "while pending:\n"
                              "  node, up = pending.pop()\n"
                              "  computer.set_computed_styles(node, up, top, base_url=doc.base_url)\n"
                              "  if (node, \"before\") in computer._cascaded_styles:\n"
                              "    computer.set_computed_styles(node, node, top, \"before\", doc.base_url)\n"
                              "  pending.extend((c, node) for c in reversed(node) if isinstance(c.tag, str))\n"
                              "print(time.perf_counter() - start)";
    return RunPythonReference(Script, Html(), "WeasyPrint");
}

void BM_CalcStyleCold(benchmark::State& State)
{
    // Called ahead of the loop to keep start-up and parsing out of the measured time.
    Document();
    for (auto _ : State)
        Cold();
    State.SetItemsProcessed(State.iterations() * ElementCount);
}

void BM_CalcStyleAfterClassChange(benchmark::State& State)
{
    Document();
    for (auto _ : State)
        Restyle();
    // Counts the whole document for each pass, so the rate is comparable with the cold one,
    // however few elements the change touches.
    State.SetItemsProcessed(State.iterations() * ElementCount);
}

// Ours per reference in time for the cold pass (below 1: faster), and the
// restyle per cold pass.
void BM_Ratio(benchmark::State& State)
{
    Document();
    double Ours = 0, Again = 0, Reference = 0;
    for (auto _ : State) {
        Ours += SecondsOf(Cold);
        // Follows the cold pass, so it starts from a document whose styles are complete.
        Again += SecondsOf(Restyle);
        Reference += StyleReference();
    }
    const double Runs = double(State.iterations());
    // Ours is the sum over all runs, hence the factor Runs: two runs taking 0.5 s together give
    // 10,000 x 2 / 0.5 = 40,000 elements per second. In the two ratios below the number of runs
    // cancels out.
    State.counters["ours_elements_per_second"] = ElementCount * Runs / Ours;
    State.counters["reference_elements_per_second"] = ElementCount * Runs / Reference;
    State.counters["ours_per_reference"] = Ours / Reference;
    State.counters["restyle_per_cold"] = Again / Ours;
}

}  // namespace

BENCHMARK(BM_CalcStyleCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcStyleAfterClassChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
