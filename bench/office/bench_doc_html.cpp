// Binary Word to HTML against reference tools, in the same run on the same
// file: a generated 200-page document with headings, paragraphs, numbered
// and bulleted lists and a table on every page (LibreOffice from generated
// flat ODF text, fixed seed), converted by doc_to_html_run against wvHtml
// and LibreOffice's HTML export (its start-up, measured on an empty
// document, taken off), by wall time and peak resident memory. Recorded,
// not a gate.

#include "office_made_file.h"
#include "reader_comparison.h"

#include <random>

namespace {

constexpr int Pages = 200;

QByteArray Sentence(std::mt19937& Random, int Words)
{
    static const char* const Vocabulary[] = {"report", "quarter", "figure", "section", "growth",
                                             "market", "total",   "budget", "review",  "margin"};
    QByteArray Text;
    for (int i = 0; i < Words; ++i)
        Text += QByteArray(Vocabulary[Random() % std::size(Vocabulary)]) + (i + 1 < Words ? " " : ".");
    return Text;
}

QByteArray List(std::mt19937& Random, bool Numbered)
{
    QByteArray Items;
    for (int i = 0; i < 4; ++i)
        Items += "<text:list-item><text:p>" + Sentence(Random, 8) + "</text:p></text:list-item>";
    return QByteArray("<text:list text:style-name=\"") + (Numbered ? "Numbering_20_123" : "List_20_1") + "\">" + Items
           + "</text:list>\n";
}

QByteArray GeneratedFodt()
{
    std::mt19937 Random(20261219);
    QByteArray Body;
    for (int Page = 0; Page < Pages; ++Page) {
        Body += "<text:h text:outline-level=\"1\">Chapter " + QByteArray::number(Page + 1) + "</text:h>\n";
        for (int P = 0; P < 3; ++P)
            Body += "<text:p>" + Sentence(Random, 60) + "</text:p>\n";
        Body += List(Random, true) + List(Random, false);
        Body += "<table:table><table:table-column table:number-columns-repeated=\"3\"/>";
        for (int Row = 0; Row < 5; ++Row) {
            Body += "<table:table-row>";
            for (int Col = 0; Col < 3; ++Col)
                Body += "<table:table-cell><text:p>" + Sentence(Random, 3) + "</text:p></table:table-cell>";
            Body += "</table:table-row>";
        }
        Body += "</table:table>\n";
    }
    return FlatOdfText(Body);
}

void BM_DocToHtml(benchmark::State& State)
{
    static const TBenchFolder Folder;
    static const QString Doc =
        OfficeMadeFile(Folder, QStringLiteral("pages"), GeneratedFodt(), QStringLiteral("fodt"), QStringLiteral("doc"));
    static const QString Empty =
        OfficeMadeFile(Folder, QStringLiteral("empty"), FlatOdfText({}), QStringLiteral("fodt"), QStringLiteral("doc"));
    if (Doc.isEmpty() || Empty.isEmpty()) {
        State.SkipWithError("LibreOffice did not make the documents");
        return;
    }
    const TBenchFolder Profile;
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Empty);
    State.counters["libreoffice_startup_s"] = StartUp;
    CompareReaders(
        State, QStringLiteral(DOC_TO_HTML_RUN), Doc, false,
        {{"libreoffice", LibreOfficeToHtml(Profile, Doc), StartUp},
         {"wvhtml",
          {QStringLiteral("wvHtml"), QStringLiteral("--targetdir=") + Folder.Root(), Doc, QStringLiteral("wv.html")}}});
}

}  // namespace

BENCHMARK(BM_DocToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
