// Parsing generated HTML into a node tree: our tokenizer, pull parser and
// tree builder (from UTF-8 bytes, decoding included) against libxml2's
// htmlReadMemory, on 20 MB of well-formed articles, 5 MB of tag soup whose
// unclosed elements nest as deep as the builder allows, and pages of the
// HTML-to-PDF benchmark: the 2.8 MB documentation page, its 5 MB soup,
// 80,000 table rows, 20,000 nested blocks and 10,000 unclosed inline tags.

#include "bench_support.h"
#include "common/generated_pages.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <random>

namespace {

constexpr qsizetype DocumentSize = 20 * 1024 * 1024;

// Articles of nested blocks, inline markup, references, lists, tables and
// comments, repeated with varying content up to the size.
const QByteArray& Articles()
{
    static const QByteArray Doc = [] {
        std::mt19937 Rng(7);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        const char* Words[] = {"lorem",
                               "ipsum",
                               "dolor",
                               "sit",
                               "amet",
                               "&amp;",
                               "&lt;b&gt;",
                               "&eacute;t&eacute;",
                               "&#169;",
                               "caf\xC3\xA9",
                               "\xD0\x96\xD1\x83\xD0\xBA",
                               "consectetur",
                               "adipiscing"};
        const auto Sentence = [&] {
            QByteArray S;
            for (int I = Pick(4, 12); I > 0; --I)
                S += QByteArray(Words[Pick(0, 12)]) + ' ';
            return S;
        };
        QByteArray Out = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Bench</title>"
                         "<style>p { margin: 0 }</style></head><body>\n";
        for (int Article = 0; Out.size() < DocumentSize; ++Article) {
            Out += "<div class=\"article a" + QByteArray::number(Article % 17) + "\" id=\"art"
                   + QByteArray::number(Article) + "\">\n<h2>" + Sentence() + "</h2>\n";
            for (int P = Pick(2, 5); P > 0; --P)
                Out += "<p>" + Sentence() + "<b>" + Sentence() + "</b> <a href=\"/doc/" + QByteArray::number(P)
                       + ".html\">" + Sentence() + "</a><br><span class=s>" + Sentence() + "</span></p>\n";
            Out += "<ul>";
            for (int L = Pick(2, 6); L > 0; --L)
                Out += "<li>" + Sentence() + "</li>";
            Out += "</ul>\n<!-- article " + QByteArray::number(Article) + " -->\n<table><tbody>";
            for (int R = Pick(2, 4); R > 0; --R) {
                Out += "<tr>";
                for (int C = 0; C < 3; ++C)
                    Out += "<td>" + Sentence() + "</td>";
                Out += "</tr>";
            }
            Out += "</tbody></table><img src=\"pic.png\" alt=\"pic\">\n</div>\n";
        }
        return Out + "</body></html>\n";
    }();
    return Doc;
}

constexpr qsizetype SoupSize = 5 * 1024 * 1024;

// Start tags of blocks, inline and formatting elements, list items and
// links with text between them, few of them ever closed.
const QByteArray& Soup()
{
    static const QByteArray Doc = [] {
        std::mt19937 Rng(11);
        const auto Pick = [&Rng](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Rng); };
        const char* Tags[] = {"div", "span", "b", "i", "font", "blockquote", "li", "a href=#", "em", "center", "p"};
        QByteArray Out = "<html><body>";
        while (Out.size() < SoupSize) {
            const int Tag = Pick(0, 10);
            Out += '<' + QByteArray(Tags[Tag]) + ">word ";
            if (Pick(0, 9) == 0)
                Out += "</" + QByteArray(Tags[Pick(0, 10)]).split(' ').first() + '>';
        }
        return Out;
    }();
    return Doc;
}

void ParseOurs(const QByteArray& Bytes)
{
    THtmlNode Root;
    Root.Parse(QString::fromUtf8(Bytes), true);
    benchmark::DoNotOptimize(Root.Count());
}

// Without its depth limit, as the nested pages need.
void ParseLibxml2(const QByteArray& Bytes)
{
    htmlDocPtr Doc = htmlReadMemory(Bytes.constData(), int(Bytes.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE);
    benchmark::DoNotOptimize(Doc);
    xmlFreeDoc(Doc);
}

// The shapes by argument; the generator's seeds are those of generate_docs.
const QByteArray& Document(const benchmark::State& State)
{
    static const QByteArray LongPage = pages::Document(20261219, 995, "Long page");
    static const QByteArray BigSoup = pages::Soup(20261222, 5 * 1024 * 1024, "Big tag soup");
    static const QByteArray Rows = pages::Rows(20261227, 80000, "Rows");
    static const QByteArray Nested = pages::NestedBlocks(20261237, 20000);
    static const QByteArray DeepInline = pages::DeepInline(20261232, 10000);
    switch (State.range(0)) {
    case 0: return Articles();
    case 1: return Soup();
    case 2: return LongPage;
    case 3: return BigSoup;
    case 4: return Rows;
    case 5: return Nested;
    default: return DeepInline;
    }
}

void BM_ParseOurs(benchmark::State& State)
{
    InitHtUtilities();
    const QByteArray& Bytes = Document(State);
    for (auto _ : State)
        ParseOurs(Bytes);
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

void BM_ParseLibxml2(benchmark::State& State)
{
    const QByteArray& Bytes = Document(State);
    for (auto _ : State)
        ParseLibxml2(Bytes);
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}

// Runs both and reports ours per reference (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    InitHtUtilities();
    ReportRatio(State, Document(State), &ParseOurs, &ParseLibxml2, "htmlReadMemory");
}

}  // namespace

// Arguments: 0 articles, 1 tag soup, 2 long page, 3 big soup, 4 rows,
// 5 nested blocks, 6 deep inline.
BENCHMARK(BM_ParseOurs)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLibxml2)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
