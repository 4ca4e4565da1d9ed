// Text-format readers against reference tools, in the same run on the same
// files: every entry of a compiled-help archive (made by chmcmd from about
// 20 MB of generated HTML) read by TCHMFile and written out, against
// extract_chmLib; and a generated 200,000-row CSV file converted to HTML
// through the converter registry (doc_to_html_run, a child process), against
// pandoc -f csv -t html, by wall time and peak resident memory. The inputs
// use a fixed seed. A missing tool skips its benchmark. Recorded, not a gate.

#include "bench_support.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/books/chm_file.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <random>

namespace {

// Divided by ChmPages this gives the size asked of each page: 20971520 / 400 = 52428 bytes after
// integer division.
constexpr qsizetype ChmHtmlBytes = 20 * 1024 * 1024;
// Also the modulus for link targets in HtmlPage, so links run from page0.htm to page399.htm and
// each names a page that is written.
constexpr int ChmPages = 400;
constexpr int CsvRows = 200000;

// Pages of words from a fixed vocabulary, with headings, links and lists.
QByteArray HtmlPage(std::mt19937& Random, int Page, qsizetype Size)
{
    static const char* const Words[] = {"archive", "section", "window", "reader", "entry",   "block",
                                        "offset",  "table",   "index",  "topic",  "content", "page"};
    QByteArray Html = "<html><head><title>Page " + QByteArray::number(Page) + "</title></head><body>\n";
    // The size is tested only between sections, so a page ends with a whole section and overshoots
    // Size by part of that section plus the closing tags.
    while (Html.size() < Size) {
        Html += "<h2>" + QByteArray(Words[Random() % std::size(Words)]) + "</h2>\n<p>";
        const int Count = 40 + int(Random() % 80);
        for (int i = 0; i < Count; ++i)
            Html += QByteArray(Words[Random() % std::size(Words)]) + (Random() % 9 == 0 ? ", " : " ");
        Html += "<a href=\"page" + QByteArray::number(Random() % ChmPages) + ".htm\">next</a></p>\n";
    }
    return Html + "</body></html>\n";
}

// The archive, compiled once per process; empty when chmcmd failed.
const QString& ChmArchive()
{
    // Constructed before Archive, whose initializer writes into it, and static like it, so the
    // returned path and its folder last equally long.
    static const TBenchFolder Folder;
    // The initializer runs on the first call only. A failure is kept as well: later calls get the
    // same empty string and do not compile again.
    static const QString Archive = [] {
        // One generator runs through all pages in turn, so the text of a page depends on the pages
        // written before it.
        std::mt19937 Random(20261219);
        QByteArray Project = "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=bench.chm\n"
                             "Default topic=page0.htm\nDisplay compile progress=No\nTitle=Bench\n\n[FILES]\n";
        for (int Page = 0; Page < ChmPages; ++Page) {
            const QByteArray Name = "page" + QByteArray::number(Page) + ".htm";
            QFile File(Folder.Root() + QString::fromLatin1(Name));
            if (!File.open(QIODevice::WriteOnly) || File.write(HtmlPage(Random, Page, ChmHtmlBytes / ChmPages)) < 0)
                return QString();
            Project += Name + "\n";
        }
        QFile ProjectFile(Folder.Root() + QStringLiteral("bench.hhp"));
        if (!ProjectFile.open(QIODevice::WriteOnly) || ProjectFile.write(Project) != Project.size())
            return QString();
        // QFile buffers its writes. Closing here puts the whole project on disk before the
        // compiler, a separate process, opens it.
        ProjectFile.close();
        QProcess Compiler;
        // The project is passed by bare name and lists its pages by bare name, so the compiler has
        // to run inside the folder.
        Compiler.setWorkingDirectory(Folder.Root());
        Compiler.setStandardOutputFile(QProcess::nullDevice());
        Compiler.start(QStringLiteral("chmcmd"), {QStringLiteral("--no-html-scan"), QStringLiteral("bench.hhp")});
        // -1 waits without a time limit. The result is not looked at: whether bench.chm exists
        // decides, which also covers a compiler that never started.
        Compiler.waitForFinished(-1);
        const QString Path = Folder.Root() + QStringLiteral("bench.chm");
        return QFile::exists(Path) ? Path : QString();
    }();
    return Archive;
}

// Reads every file entry of the archive and writes it to Out; the files
// are numbered, since entry names never become paths. Answers the bytes.
qint64 ExtractOurs(const QString& Archive, const QString& Out)
{
    // Out must end with a slash, because file names are appended to it directly, as in "1-ours/" +
    // "1".
    MakeBenchFolder(Out);
    QFile File(Archive);
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the archive");
    // The reader works on File through a pointer, so File is declared first and is destroyed last.
    TCHMFile Chm(&File, Archive);
    if (!Chm.ReadHeaders())
        throw std::runtime_error("not a compiled-help archive");
    Chm.LoadDirectory();
    qint64 Total = 0;
    int Pos = 0;
    int Number = 0;
    // Pos carries the position of the walk between calls; nothing else in the loop may change it.
    while (const TCHMContentObject* Entry = Chm.Directory.NextObject(Pos)) {
        // Leaves out names such as "::DataSpace/NameList", which belong to the container format,
        // and folder entries such as "/images/", which have no content to write.
        if (Entry->Name.startsWith(u"::") || Entry->Name.endsWith(u'/'))
            continue;
        QByteArray Bytes;
        Chm.ReadEntryContent(*Entry, Bytes);
        // The number is raised only for entries that are written, so the files are named 1, 2, 3
        // without gaps for skipped entries.
        QFile Target(Out + QString::number(++Number));
        if (!Target.open(QIODevice::WriteOnly) || Target.write(Bytes) != Bytes.size())
            throw std::runtime_error("cannot write an entry");
        Total += Bytes.size();
    }
    return Total;
}

void BM_ChmExtractAll(benchmark::State& State)
{
    if (!HasTool(QStringLiteral("chmcmd")) || !HasTool(QStringLiteral("extract_chmLib"))) {
        State.SkipWithError("chmcmd or extract_chmLib (fp-utils, libchm-bin) is not installed");
        return;
    }
    // The archive is compiled here on first use, ahead of the measuring loop, so the compile time
    // enters neither total.
    const QString& Archive = ChmArchive();
    if (Archive.isEmpty()) {
        State.SkipWithError("chmcmd did not compile the archive");
        return;
    }
    InitHtUtilities();
    const TBenchFolder Out;
    double Ours = 0, Reference = 0;
    qint64 Bytes = 0;
    int Run = 0;
    for (auto _ : State) {
        // A new prefix per iteration ("1-ours/" and "1-ref", then "2-ours/" and "2-ref") keeps a
        // run from writing over the output of an earlier one.
        const QString Folder = Out.Root() + QString::number(++Run);
        Ours += SecondsOf([&] { Bytes = ExtractOurs(Archive, Folder + QStringLiteral("-ours/")); });
        const TToolRun Tool = RunMeasured(QStringLiteral("extract_chmLib"), {Archive, Folder + QStringLiteral("-ref")},
                                          Out.Root() + QStringLiteral("stat"));
        if (!Tool.Ok) {
            // SkipWithError only marks the benchmark as failed; the return is what leaves the
            // loop, before the counters are computed from incomplete totals.
            State.SkipWithError("extract_chmLib failed");
            return;
        }
        Reference += Tool.Seconds;
    }
    const double Iterations = double(State.iterations());
    State.counters["archive_MB"] = double(QFile(Archive).size()) / (1024 * 1024);
    // Bytes holds the last iteration's total, which stands for all of them since the archive does
    // not change between iterations.
    State.counters["entries_MB"] = double(Bytes) / (1024 * 1024);
    // Ours is a sum of seconds over all iterations: 1.5 s over 3 iterations gives 500 ms.
    State.counters["ours_ms"] = Ours * 1000 / Iterations;
    State.counters["extract_chmLib_ms"] = Reference * 1000 / Iterations;
    // Both sums cover the same iterations, so the count cancels out. Below 1 means TCHMFile took
    // less time.
    State.counters["ours_per_extract_chmLib"] = Ours / Reference;
}

// Rows of numbers, words, quoted fields with separators and doubled quotes.
QByteArray GeneratedCsv()
{
    // A generator of its own, so the rows are the same whether or not the archive benchmark ran
    // first.
    std::mt19937 Random(20261219);
    // Two of the words are UTF-8 sequences of more than one byte, so the file is not plain ASCII.
    static const char* const Words[] = {"north", "south", "caf\xC3\xA9", "river", "stone", "\xE2\x82\xAC"};
    QByteArray Csv = "id,name,amount,comment\n";
    for (int Row = 1; Row <= CsvRows; ++Row) {
        const QByteArray Word = Words[Random() % std::size(Words)];
        // The amount lies between 0 and 999.99: a draw of 12345 becomes 123.45, and 100 becomes 1,
        // without decimals.
        Csv += QByteArray::number(Row) + "," + Word + "," + QByteArray::number(int(Random() % 100000) / 100.0) + ",";
        // About one row in four gets the quoted form. For river the field reads: said "river",
        // then; left, quickly. Its comma must not split the field.
        Csv += Random() % 4 == 0 ? "\"said \"\"" + Word + "\"\", then; left, quickly\"\n" : Word + " " + Word + "\n";
    }
    return Csv;
}

void BM_CsvToHtml(benchmark::State& State)
{
    if (!HasTool(QStringLiteral("pandoc")) || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
        State.SkipWithError("pandoc or /usr/bin/time is not installed");
        return;
    }
    // Static, so the rows are generated once even if the function is entered again, and not at all
    // when the tool check above returns.
    static const TBenchFile Csv(QStringLiteral("rows.csv"), GeneratedCsv());
    const TBenchFolder Out;
    // Declared outside the loop because the counters below read them. Each iteration overwrites
    // them, so they hold the last run and not a sum.
    TToolRun Ours, Pandoc;
    for (auto _ : State) {
        Ours = RunMeasured(QStringLiteral(DOC_TO_HTML_RUN), {Csv.Name(), Out.Root() + QStringLiteral("ours.html")},
                           Out.Root() + QStringLiteral("stat"));
        Pandoc = RunMeasured(QStringLiteral("pandoc"),
                             {QStringLiteral("-f"), QStringLiteral("csv"), QStringLiteral("-t"), QStringLiteral("html"),
                              QStringLiteral("-o"), Out.Root() + QStringLiteral("pandoc.html"), Csv.Name()},
                             Out.Root() + QStringLiteral("stat"));
        if (!Ours.Ok || !Pandoc.Ok) {
            // When both runs failed, the message names doc_to_html_run.
            State.SkipWithError(Ours.Ok ? "pandoc failed" : "doc_to_html_run failed");
            return;
        }
    }
    State.counters["csv_MB"] = double(Csv.Size()) / (1024 * 1024);
    // Not divided by the iteration count, unlike the archive benchmark. This fits the single
    // iteration registered below; with more, only the last would be reported.
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    State.counters["pandoc_s"] = Pandoc.Seconds;
    State.counters["pandoc_MB"] = Pandoc.PeakMB;
    State.counters["time_vs_pandoc"] = Ours.Seconds / Pandoc.Seconds;
    State.counters["rss_vs_pandoc"] = Ours.PeakMB / Pandoc.PeakMB;
}

}  // namespace

// Fixed counts replace the library's own choice of how often to repeat, since one iteration
// already handles the whole input.
BENCHMARK(BM_ChmExtractAll)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
