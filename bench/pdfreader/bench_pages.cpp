// A 100-page vector-heavy PDF (paths, clips, gradients, images), made by the
// bench, converted to HTML pages against pdftohtml -s -i -stdout and
// mutool draw -F svg on the same file. Reported: the time of all pages,
// ours per reference (target: within 1.5 times pdftohtml).

#include "pdf_bench_tools.h"

#include "pressbench/pdfreader/pdf_file_structure.h"

#include "common/pdf_builder.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Builds one PDF in the bench's folder on first use and times the reader on it beside two
// command-line tools. PagesFile writes the file once, ConvertPages loads and converts it in this
// process, and the two Seconds functions run a tool on the same path. The file has to exist before
// ReportRatioOfSeconds starts, or building it would count as conversion time.
constexpr int PageCount = 100;

const TBenchFolder& Folder()
{
    static const TBenchFolder Shared;
    return Shared;
}

// The positions depend only on i and Page, so the pages differ but stay the same from run to run:
// i = 3 on page 2 gives X = 111 + 22 = 133 and Y = 159 + 14 = 173. The moduli keep shapes inside
// the 612 by 792 page at the right and top: X + 90 is at most 589, Y + 60 at most 759. The q and Q
// around each drawing stop its colour or clip from reaching the next one.
QByteArray PageContent(int Page)
{
    QByteArray C;
    for (int i = 0; i < 60; ++i) {
        const int X = (i * 37 + Page * 11) % 500, Y = (i * 53 + Page * 7) % 700;
        C += "q " + QByteArray::number(i % 7 / 7.0) + " 0.3 0.6 rg " + QByteArray::number(X) + " "
             + QByteArray::number(Y) + " 40 25 re f Q\n";
        C += "q 0 0 1 RG 1.5 w " + QByteArray::number(X) + " " + QByteArray::number(Y) + " m "
             + QByteArray::number(X + 30) + " " + QByteArray::number(Y + 60) + " " + QByteArray::number(X + 60) + " "
             + QByteArray::number(Y - 20) + " " + QByteArray::number(X + 90) + " " + QByteArray::number(Y + 10)
             + " c S Q\n";
    }
    C += "q 50 50 400 300 re W n /Sh sh Q\n";
    // The image covers x 90 to 210 and y 190 to 280, while the clip leaves x 100 to 180 and y 200
    // to 280, so the reader has to cut it on three sides.
    C += "q 100 200 80 80 re W n 120 0 0 90 90 190 cm /Im Do Q\n";
    return C;
}

const QString& PagesFile()
{
    static const QString Name = [] {
        PdfBuilder B;
        B.Set(1, "<< /Type /Catalog /Pages 2 0 R >>");
        QByteArray Kids;
        B.Set(3, "<< /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 400 0] /Function << "
                 "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> /XObject << /Im 4 0 R >> >>");
        QByteArray Pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                Pixels += char(x * 4) + QByteArray(1, char(y * 4)) + char(128);
        B.SetStream(4,
                    "/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                    "/Filter /FlateDecode",
                    PdfBuilder::Deflate(Pixels));
        for (int p = 0; p < PageCount; ++p) {
            // Page p takes object 10 + 2p and its content the number after it, so the last page
            // uses 208 and 209. Numbers 1 to 4 are the shared objects.
            const int Page = 10 + 2 * p;
            B.Set(Page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 3 0 R /Contents "
                            + QByteArray::number(Page + 1) + " 0 R >>");
            B.SetStream(Page + 1, "/Filter /FlateDecode", PdfBuilder::Deflate(PageContent(p)));
            Kids += QByteArray::number(Page) + " 0 R ";
        }
        // Object 2 is set last because its Kids list is complete only after the loop.
        B.Set(2, "<< /Type /Pages /Kids [" + Kids + "] /Count " + QByteArray::number(PageCount) + " >>");
        B.Trailer = "/Root 1 0 R";
        const QString File = Folder().Root() + QStringLiteral("pages.pdf");
        QFile F(File);
        F.open(QIODevice::WriteOnly);
        F.write(B.Build());
        return File;
    }();
    return Name;
}

void ConvertPages()
{
    QFile F(PagesFile());
    F.open(QIODevice::ReadOnly);
    TPDFDocument Doc;
    Doc.LoadfromBytes(F.readAll());
    QString Html;
    Doc.GetFullHTML(Html);
    benchmark::DoNotOptimize(Html);
}

double PdftohtmlSeconds()
{
    return Pipeline(QStringLiteral("pdftohtml -s -i -stdout %1").arg(Shell(PagesFile())));
}

double MutoolSeconds()
{
    return Pipeline(QStringLiteral("mutool draw -q -F svg -o %1 %2")
                        .arg(Shell(Folder().Root() + QStringLiteral("page%d.svg")), Shell(PagesFile())));
}

void BM_PagesVsPdftohtml(benchmark::State& State)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftohtml")).isEmpty()) {
        State.SkipWithError("pdftohtml is not installed");
        return;
    }
    PagesFile();
    ReportRatioOfSeconds(State, ConvertPages, PdftohtmlSeconds, "pdftohtml");
    // Reads back the ours_ms counter, so it must follow the call above; 250 ms would give 400
    // pages per second.
    State.counters["pages_per_s"] = PageCount * 1000 / double(State.counters["ours_ms"]);
}

void BM_PagesVsMutool(benchmark::State& State)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty()) {
        State.SkipWithError("mutool is not installed");
        return;
    }
    PagesFile();
    ReportRatioOfSeconds(State, ConvertPages, MutoolSeconds, "mutool");
}

}  // namespace

BENCHMARK(BM_PagesVsPdftohtml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PagesVsMutool)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
