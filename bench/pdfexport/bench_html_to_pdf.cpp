// HTML to PDF against WeasyPrint and wkhtmltopdf: each case converts one
// generated document (generate_docs) in child processes, ours through
// html_to_pdf_run, and reports wall time and peak resident memory (wait4)
// as ratios ours / reference, with the page count of every PDF. A reference
// tool that is not installed is left out. Recorded, not a gate.

#include "bench_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The defaults describe a run that never happened or failed, so a tool that was skipped needs no
// separate flag: Report sees Ok as false and adds nothing.
struct TChildRun
{
    bool Ok = false;
    double Seconds = 0;
    double PeakMB = 0;
};

// Runs Args as a child process with QT_QPA_PLATFORM=offscreen; its output
// goes to /dev/null.
TChildRun RunChild(const std::vector<std::string>& Args)
{
    std::vector<char*> Argv;
    // The pointers borrow the strings in Args, which outlive the call. The array is complete
    // before the fork, so the child allocates nothing for it, and execvp needs the null pointer at
    // its end.
    for (const std::string& A : Args)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child < 0)
        return {};
    if (Child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int Null = open("/dev/null", O_WRONLY);
        if (Null >= 0) {
            dup2(Null, 1);
            dup2(Null, 2);
        }
        // execvp returns only on failure. _exit then ends the child without running the exit
        // handlers or flushing the stdio buffers it copied from the benchmark, and status 127
        // leaves Ok false in the parent.
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    int Status = 0;
    rusage Usage{};
    // wait4 gives the resource usage of this child, where getrusage for children would keep the
    // highest peak of all earlier runs too.
    if (wait4(Child, &Status, 0, &Usage) != Child)
        return {};
    TChildRun Run;
    Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MB.
    Run.PeakMB = double(Usage.ru_maxrss) / 1024.0;
    // A child killed by a signal has no exit status, hence the WIFEXITED test first.
    Run.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    return Run;
}

bool HasTool(const char* Name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(Name)).isEmpty();
}

// Gives -1 when pdfinfo is missing, takes over two minutes or prints no page count, so the counter
// shows -1 and the benchmark goes on.
int PdfPages(const QString& Pdf)
{
    QProcess Info;
    Info.start(QStringLiteral("pdfinfo"), {Pdf});
    if (!Info.waitForFinished(120000))
        return -1;
    // The multiline option lets ^ match at the start of any line, as "Pages:" is not the first
    // one; "Pages:   12" gives 12.
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(Info.readAllStandardOutput()));
    return M.hasMatch() ? M.captured(1).toInt() : -1;
}

// The generated documents, made once per process.
const QString& DocsFolder()
{
    static TBenchFolder Folder;
    // Initialised after Folder, whose path it needs. A failure is remembered, so each later call
    // throws again without a new attempt.
    static const bool Made =
        RunChild({std::string(HTML_TO_PDF_BIN_DIR) + "/generate_docs", Folder.Root().toStdString()}).Ok;
    if (!Made)
        throw std::runtime_error("generate_docs failed");
    return Folder.Root();
}

void Report(benchmark::State& State, const std::string& Name, const TChildRun& Ours, const TChildRun& Other,
            const QString& Pdf)
{
    if (!Other.Ok)
        return;
    State.counters[Name + "_s"] = Other.Seconds;
    State.counters[Name + "_MB"] = Other.PeakMB;
    // Below 1 means ours did better: 2 s against 4 s gives 0.5.
    State.counters["time_vs_" + Name] = Ours.Seconds / Other.Seconds;
    State.counters["rss_vs_" + Name] = Ours.PeakMB / Other.PeakMB;
    State.counters[Name + "_pages"] = PdfPages(Pdf);
}

void BM_HtmlToPdf(benchmark::State& State, const char* Document)
{
    const QString Src = DocsFolder() + QString::fromLatin1(Document);
    // Each tool's PDF gets its own suffix, so doc_page.html yields doc_page-ours.pdf beside
    // doc_page-weasyprint.pdf and none overwrites another.
    const QString Base = DocsFolder() + QFileInfo(Src).completeBaseName();
    TChildRun Ours, Weasy, Wk;
    for (auto _ : State) {
        Ours = RunChild({std::string(HTML_TO_PDF_BIN_DIR) + "/html_to_pdf_run", Src.toStdString(),
                         (Base + "-ours.pdf").toStdString()});
        if (HasTool("weasyprint"))
            Weasy = RunChild({"weasyprint", Src.toStdString(), (Base + "-weasyprint.pdf").toStdString()});
        if (HasTool("wkhtmltopdf")) {
            const std::vector<std::string> Args{"wkhtmltopdf", "-q", "--enable-local-file-access", Src.toStdString(),
                                                (Base + "-wkhtmltopdf.pdf").toStdString()};
            Wk = RunChild(Args);
            // A wkhtmltopdf that fails by itself is tried once more under a virtual X display; the
            // second run replaces the first, so its time includes starting that display.
            if (!Wk.Ok && HasTool("xvfb-run")) {
                std::vector<std::string> Wrapped{"xvfb-run", "-a"};
                Wrapped.insert(Wrapped.end(), Args.begin(), Args.end());
                Wk = RunChild(Wrapped);
            }
        }
    }
    if (!Ours.Ok) {
        State.SkipWithError("html_to_pdf_run did not deliver the PDF");
        return;
    }
    State.counters["ours_s"] = Ours.Seconds;
    State.counters["ours_MB"] = Ours.PeakMB;
    State.counters["ours_pages"] = PdfPages(Base + "-ours.pdf");
    Report(State, "weasyprint", Ours, Weasy, Base + "-weasyprint.pdf");
    Report(State, "wkhtmltopdf", Ours, Wk, Base + "-wkhtmltopdf.pdf");
}

}  // namespace

BENCHMARK_CAPTURE(BM_HtmlToPdf, doc_page, "doc_page.html")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HtmlToPdf, long_page, "long_page.html")->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
