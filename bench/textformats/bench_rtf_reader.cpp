// The RTF reader against reference tools, in the same run on the same file:
// a LibreOffice-made RTF of about 20 MB (from a generated text document
// with headings, lists and tables) converted to HTML through the converter
// registry (doc_to_html_run, a child process) against unrtf --html and
// pandoc -f rtf -t html, and to text against unrtf --text, by wall time and
// peak resident memory. A missing tool skips its benchmark. Recorded, not a
// gate.

#include "office_made_file.h"

#include <QFile>
#include <QStringList>

#include <random>

namespace {

// About 2.6 KB of RTF per section.
constexpr int Sections = 3200;

// Makes the body as one heading, a 120-word paragraph, a list of four items and a table of four
// rows by three columns per section, then passes it to FlatOdfText. The words come from the raw
// generator output by modulo, not from a distribution, because the standard fixes the output of
// mt19937 for a given seed; the text is therefore the same with any standard library.
QByteArray GeneratedFodt()
{
    static const char* const Words[] = {"ledger", "column", "margin", "report", "figure", "quarter",
                                        "region", "growth", "supply", "demand", "notice", "summary"};
    std::mt19937 Random(20261219);
    // Joins Count random words with single spaces and none at the end. It captures the generator
    // by reference, so each call continues the sequence and phrases differ.
    auto Phrase = [&](int Count) {
        QByteArray P;
        for (int i = 0; i < Count; ++i)
            P += QByteArray(Words[Random() % std::size(Words)]) + (i + 1 < Count ? " " : "");
        return P;
    };
    QByteArray Body;
    for (int S = 0; S < Sections; ++S) {
        Body += "<text:h text:outline-level=\"1\">" + Phrase(4) + "</text:h>\n";
        Body += "<text:p>" + Phrase(120) + "</text:p>\n<text:list>";
        for (int i = 0; i < 4; ++i)
            Body += "<text:list-item><text:p>" + Phrase(8) + "</text:p></text:list-item>";
        // The repeat count of 3 has to agree with the three cells written per row below.
        Body += "</text:list>\n<table:table><table:table-column table:number-columns-repeated=\"3\"/>";
        for (int r = 0; r < 4; ++r) {
            Body += "<table:table-row>";
            for (int c = 0; c < 3; ++c)
                Body += "<table:table-cell><text:p>" + Phrase(3) + "</text:p></table:table-cell>";
            Body += "</table:table-row>";
        }
        Body += "</table:table>\n";
    }
    return FlatOdfText(Body);
}

// The RTF, made once per process; empty when LibreOffice failed.
const QString& GeneratedRtf()
{
    // Initialized before Rtf, which is written into it, and kept until the process ends, so both
    // benchmarks can read the file. An empty result is kept as well: a failed conversion is not
    // tried again.
    static const TBenchFolder Folder;
    static const QString Rtf =
        OfficeMadeFile(Folder, QStringLiteral("bench"), GeneratedFodt(), QStringLiteral("fodt"), QStringLiteral("rtf"));
    return Rtf;
}

// Checks for the tools first, so that a missing one skips the benchmark before the slow
// LibreOffice conversion is started. On false the skip message is already set and the caller has
// only to return.
bool Ready(benchmark::State& State)
{
    for (const char* Tool : {"soffice", "unrtf", "pandoc"})
        if (!HasTool(QString::fromLatin1(Tool)) || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
            State.SkipWithError("soffice, unrtf, pandoc or /usr/bin/time is not installed");
            return false;
        }
    if (GeneratedRtf().isEmpty()) {
        State.SkipWithError("LibreOffice did not write the RTF file");
        return false;
    }
    return true;
}

// Adds four counters with Name in them, for "unrtf" unrtf_s, unrtf_MB, time_vs_unrtf and
// rss_vs_unrtf. The ratios are ours over the other, so 2 s against 4 s gives 0.5. Call it only
// with runs that succeeded, since it divides by the other tool's values.
void Record(benchmark::State& State, const char* Name, const TToolRun& Ours, const TToolRun& Other)
{
    State.counters[std::string(Name) + "_s"] = Other.Seconds;
    State.counters[std::string(Name) + "_MB"] = Other.PeakMB;
    State.counters[std::string("time_vs_") + Name] = Ours.Seconds / Other.Seconds;
    State.counters[std::string("rss_vs_") + Name] = Ours.PeakMB / Other.PeakMB;
}

void BM_RtfToHtml(benchmark::State& State)
{
    if (!Ready(State))
        return;
    const QString& Rtf = GeneratedRtf();
    const TBenchFolder Out;
    // One path serves all the measured runs; they go one after another, and each returns its
    // figures before the next starts.
    const QString Stat = Out.Root() + QStringLiteral("stat");
    // Declared outside the loop because the counters are set after it. Each iteration overwrites
    // them, so they hold the last one, which is enough with the single iteration registered below.
    TToolRun Ours, Unrtf, Pandoc;
    for (auto _ : State) {
        // DOC_TO_HTML_RUN has to be a macro that expands to a string literal, as QStringLiteral
        // accepts nothing else.
        Ours = RunMeasured(QStringLiteral(DOC_TO_HTML_RUN), {Rtf, Out.Root() + QStringLiteral("ours.html")}, Stat);
        // No output file is named here because unrtf writes its result to standard output.
        Unrtf = RunMeasured(QStringLiteral("unrtf"), {QStringLiteral("--html"), Rtf}, Stat);
        Pandoc = RunMeasured(QStringLiteral("pandoc"),
                             {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("html"),
                              QStringLiteral("-o"), Out.Root() + QStringLiteral("pandoc.html"), Rtf},
                             Stat);
        // Returning here leaves the counters unset, so figures of a failed run never reach the
        // ratios. If several tools fail, ours is the one reported.
        if (!Ours.Ok || !Unrtf.Ok || !Pandoc.Ok) {
            State.SkipWithError(!Ours.Ok ? "doc_to_html_run failed" : "a reference tool failed");
            return;
        }
    }
    State.counters["rtf_MB"] = double(QFile(Rtf).size()) / (1024 * 1024);
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    Record(State, "unrtf", Ours, Unrtf);
    Record(State, "pandoc", Ours, Pandoc);
}

void BM_RtfToText(benchmark::State& State)
{
    if (!Ready(State))
        return;
    const QString& Rtf = GeneratedRtf();
    const TBenchFolder Out;
    const QString Stat = Out.Root() + QStringLiteral("stat");
    TToolRun Ours, Unrtf;
    for (auto _ : State) {
        // The same converter as in the HTML run; the --text switch selects plain text, matching
        // the switch given to unrtf.
        Ours = RunMeasured(QStringLiteral(DOC_TO_HTML_RUN),
                           {QStringLiteral("--text"), Rtf, Out.Root() + QStringLiteral("ours.txt")}, Stat);
        Unrtf = RunMeasured(QStringLiteral("unrtf"), {QStringLiteral("--text"), Rtf}, Stat);
        if (!Ours.Ok || !Unrtf.Ok) {
            State.SkipWithError(!Ours.Ok ? "doc_to_html_run failed" : "unrtf failed");
            return;
        }
    }
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    Record(State, "unrtf", Ours, Unrtf);
}

}  // namespace

// One iteration, since each starts whole processes on a file of about 20 MB and only the last
// figures are kept.
BENCHMARK(BM_RtfToHtml)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RtfToText)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
