// Text-only extraction of a binary Word document against antiword and
// catdoc, in the same run on the same file: a generated 500-page document
// (LibreOffice from a generated flat ODF text with a fixed seed) read
// through the converter registry (doc_to_html_run --text, a child process),
// by wall time and peak resident memory. A missing tool skips the
// benchmark. Recorded, not a gate.

#include "office_made_file.h"

#include <random>

namespace {

constexpr int Pages = 500;
constexpr int ParagraphsPerPage = 6;

QByteArray GeneratedFodt()
{
    std::mt19937 Random(20261219);
    static const char* const Words[] = {"report", "quarter", "caf\xC3\xA9",
                                        "figure", "section", "\xE2\x82\xAC",
                                        "growth", "market",  "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1",
                                        "total"};
    QByteArray Body;
    for (int Page = 0; Page < Pages; ++Page) {
        Body += "<text:h text:outline-level=\"1\">Chapter " + QByteArray::number(Page + 1) + "</text:h>\n";
        for (int P = 0; P < ParagraphsPerPage; ++P) {
            Body += "<text:p>";
            const int Count = 50 + int(Random() % 30);
            for (int i = 0; i < Count; ++i)
                Body += QByteArray(Words[Random() % std::size(Words)]) + (Random() % 11 == 0 ? ". " : " ");
            Body += "</text:p>\n";
        }
    }
    return FlatOdfText(Body);
}

// The document, converted once per process; empty when LibreOffice failed.
const QString& GeneratedDoc()
{
    static const TBenchFolder Folder;
    static const QString Doc =
        OfficeMadeFile(Folder, QStringLiteral("pages"), GeneratedFodt(), QStringLiteral("fodt"), QStringLiteral("doc"));
    return Doc;
}

void BM_DocText(benchmark::State& State)
{
    for (const char* Tool : {"soffice", "antiword", "catdoc"})
        if (!HasTool(QLatin1String(Tool)) || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
            State.SkipWithError("soffice, antiword, catdoc or /usr/bin/time is not installed");
            return;
        }
    const QString& Doc = GeneratedDoc();
    if (Doc.isEmpty()) {
        State.SkipWithError("LibreOffice did not make the document");
        return;
    }
    const TBenchFolder Out;
    const QString Stat = Out.Root() + QStringLiteral("stat");
    TToolRun Ours, Antiword, Catdoc;
    for (auto _ : State) {
        Ours = RunMeasured(QStringLiteral(DOC_TO_HTML_RUN),
                           {QStringLiteral("--text"), Doc, Out.Root() + QStringLiteral("ours.txt")}, Stat);
        Antiword = RunMeasured(QStringLiteral("antiword"), {QStringLiteral("-w"), QStringLiteral("0"), Doc}, Stat);
        Catdoc = RunMeasured(QStringLiteral("catdoc"), {QStringLiteral("-w"), Doc}, Stat);
        if (!Ours.Ok || !Antiword.Ok || !Catdoc.Ok) {
            State.SkipWithError(Ours.Ok ? "antiword or catdoc failed" : "doc_to_html_run failed");
            return;
        }
    }
    State.counters["doc_MB"] = double(QFile(Doc).size()) / (1024 * 1024);
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    State.counters["antiword_s"] = Antiword.Seconds;
    State.counters["antiword_MB"] = Antiword.PeakMB;
    State.counters["catdoc_s"] = Catdoc.Seconds;
    State.counters["catdoc_MB"] = Catdoc.PeakMB;
    State.counters["time_vs_antiword"] = Ours.Seconds / Antiword.Seconds;
    State.counters["rss_vs_antiword"] = Ours.PeakMB / Antiword.PeakMB;
    State.counters["time_vs_catdoc"] = Ours.Seconds / Catdoc.Seconds;
    State.counters["rss_vs_catdoc"] = Ours.PeakMB / Catdoc.PeakMB;
}

}  // namespace

BENCHMARK(BM_DocText)->Iterations(3)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
