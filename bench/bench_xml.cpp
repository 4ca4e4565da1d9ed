// Reading and writing a large scheme-like XML file, against xmllint reading
// the same file. The file (about 50 MB) is generated once into a temporary
// folder.

#include "snippetry/foundation/xml_file.h"

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// This is a lower bound for the file size: pages are added whole until it is reached, so the last
// one runs a little past it.
constexpr qsizetype TargetSize = 50 * 1024 * 1024;

QByteArray Indent(int Level)
{
    return QByteArray(2 * Level, ' ');
}

// One page of a scheme: attributes, a comment, controls with escaped values,
// text and a few nested groups.
void AppendPage(QByteArray& Out, int Page)
{
    // The page number goes into every name that should differ between pages, and it is also the
    // id, so a search for one id matches a single page.
    const QByteArray N = QByteArray::number(Page);
    Out += Indent(3) + "<page class=\"TOptionPage" + N + "\" caption=\"&amp;Page " + N + "\" id=\"" + N
           + "\" if=\"wizardShowPDF\" >\r\n";
    Out += Indent(4) + "<!-- options of page " + N + " -->\r\n";
    for (int Control = 0; Control < 6; ++Control) {
        const QByteArray C = QByteArray::number(Control);
        Out += Indent(4) + "<control name=\"edit" + N + "_" + C + "\" property=\"PDF.Option" + C
               + "\" default=\"a &lt; b &amp; &quot;c&quot;\" width=\"120\" />\r\n";
    }
    // The text mixes an entity, a decimal and a hexadecimal character reference and raw two-byte
    // UTF-8 sequences, so a reader meets each form of decoding on every page.
    Out += Indent(4) + "<text>Help text of page " + N + " &amp; its options, &#65;&#x42; \xc3\xa9t\xc3\xa9</text>\r\n";
    int Level = 4;
    for (int Depth = 0; Depth < 4; ++Depth, ++Level)
        Out += Indent(Level) + "<group level=\"" + QByteArray::number(Depth) + "\" >\r\n";
    Out += Indent(Level) + "<item>deepest value " + N + "</item>\r\n";
    // Level leaves the loop above at 8, where the item stands. The decrement comes before the
    // indent, so the closing tags land on 7, 6, 5 and 4, mirroring the opening ones.
    while (Level > 4)
        Out += Indent(--Level) + "</group>\r\n";
    Out += Indent(3) + "</page>\r\n";
}

class TBenchFile
{
public:
    TBenchFile()
    {
        QByteArray Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<!-- created by Quillmark XML package -->\r\n"
                         "  <scheme name=\"Bench\" >\r\n"
                         "    <pages>\r\n";
        // The spare 4096 bytes hold the overshoot of the last page and the closing tags, so the
        // array need not grow while it is filled.
        Out.reserve(TargetSize + 4096);
        for (int Page = 0; Out.size() < TargetSize; ++Page)
            AppendPage(Out, Page);
        Out += "    </pages>\r\n  </scheme>\r\n";
        FSize = Out.size();
        QFile File(Path());
        if (File.open(QIODevice::WriteOnly))
            File.write(Out);
    }
    QString Path() const { return FDir.filePath("scheme.xml"); }
    QString OutPath() const { return FDir.filePath("saved.xml"); }
    qsizetype Size() const { return FSize; }

private:
    // Deletes the folder with the generated and the saved file when the object is destroyed.
    QTemporaryDir FDir;
    qsizetype FSize = 0;
};

TBenchFile& BenchFile()
{
    // Built on the first call and shared by the benchmarks, which make that call before their
    // timed loops.
    static TBenchFile File;
    return File;
}

double SecondsOf(auto Work)
{
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Zero means that no load has been timed yet; BM_Xmllint reads this for its ratio.
double LoadSeconds = 0;  // mean of the load benchmark, without freeing the tree

void BM_LoadXmlFile(benchmark::State& State)
{
    const QString Path = BenchFile().Path();
    double Total = 0;
    for (auto _ : State) {
        // Declared outside the timed lambda, so the tree is freed at the end of the iteration,
        // after Seconds has been taken.
        std::unique_ptr<TxmlNode> Tree;
        const double Seconds = SecondsOf([&] {
            Tree = LoadXmlFile(Path);
            // Touch the text so that the decoding work is measured as well.
            benchmark::DoNotOptimize(Tree->FindNodeByAttrRecursive("page", "id", "1"));
        });
        State.SetIterationTime(Seconds);
        Total += Seconds;
    }
    LoadSeconds = Total / double(State.iterations());
    State.SetBytesProcessed(State.iterations() * BenchFile().Size());
}

void BM_SaveToFile(benchmark::State& State)
{
    std::unique_ptr<TxmlNode> Tree = LoadXmlFile(BenchFile().Path());
    // Saving goes to a second path, so the generated file stays as it is for the other benchmarks.
    for (auto _ : State)
        Tree->SaveToFile(BenchFile().OutPath(), "UTF-8");
    State.SetBytesProcessed(State.iterations() * BenchFile().Size());
}

void BM_Xmllint(benchmark::State& State)
{
    const QString Tool = QStandardPaths::findExecutable("xmllint");
    if (Tool.isEmpty()) {
        State.SkipWithError("xmllint is not installed");
        return;
    }
    // With --noout xmllint parses without printing the document. The time includes starting the
    // shell and the process.
    const QByteArray Command = "'" + Tool.toUtf8() + "' --noout '" + BenchFile().Path().toUtf8() + "'";
    double Total = 0;
    for (auto _ : State) {
        const double Seconds = SecondsOf([&] {
            if (std::system(Command.constData()) != 0)
                State.SkipWithError("xmllint failed");
        });
        State.SetIterationTime(Seconds);
        Total += Seconds;
    }
    // When a filter leaves out the load benchmark, one load measured here takes the place of its
    // mean.
    if (LoadSeconds == 0)
        LoadSeconds = SecondsOf([] { LoadXmlFile(BenchFile().Path()); });
    // Mean load time per mean xmllint time: 0.2 s against 0.4 s gives 0.5, and below 1 the loader
    // is faster.
    State.counters["ours_per_xmllint"] = LoadSeconds / (Total / double(State.iterations()));
    State.SetBytesProcessed(State.iterations() * BenchFile().Size());
}

}  // namespace

// Manual time makes the library use the values given to SetIterationTime, which leaves out freeing
// the tree.
BENCHMARK(BM_LoadXmlFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xmllint)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
