// HTML into DOCX against reference converters, in the same run on the same
// file: a generated 100-page HTML document (headings, formatted paragraphs
// with links, lists, a table with spans and a picture on every page, fixed
// seed) imported by html_to_docx_run against pandoc and LibreOffice's
// Writer HTML import (its start-up, measured on an empty document, taken
// off), by wall time and peak resident memory. Recorded, not a gate.

#include "reader_comparison.h"

#include <QBuffer>
#include <QImage>

#include <random>

namespace {

// A page here is one section under a heading. No page break is written, so the real page count
// depends on each converter's layout.
constexpr int Pages = 100;

// The space is added between words but not after the last, so a count of 3 gives two spaces and a
// count of 0 gives an empty text.
QByteArray Words(std::mt19937& Random, int Count)
{
    static const char* const Vocabulary[] = {"river",  "survey", "station", "sample", "measure",
                                             "valley", "record", "season",  "field",  "report"};
    QByteArray Text;
    for (int i = 0; i < Count; ++i)
        Text += QByteArray(Vocabulary[Random() % std::size(Vocabulary)]) + (i + 1 < Count ? " " : "");
    return Text;
}

QByteArray PictureUri()
{
    QImage Image(48, 32, QImage::Format_RGB32);
    // The largest values are 47 * 5 = 235 for red and 31 * 7 = 217 for green, so neither channel
    // overflows 255 and the picture is a smooth gradient.
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            Image.setPixel(x, y, qRgb(x * 5, y * 7, 128));
    QBuffer Png;
    Png.open(QIODevice::WriteOnly);
    Image.save(&Png, "PNG");
    // Embedding the picture as a data URI keeps the document in one file, so no converter has to
    // resolve an outside path.
    return "data:image/png;base64," + Png.data().toBase64();
}

QByteArray GeneratedHtml()
{
    std::mt19937 Random(20261219);
    // The picture is encoded once, but its text is repeated in each of the 100 sections, so each
    // converter decodes it from the source that many times over.
    const QByteArray Picture = PictureUri();
    QByteArray Html = "<html><head><style>td,th{border:1px solid #444;padding:2px}</style></head><body>\n";
    for (int Page = 0; Page < Pages; ++Page) {
        Html += "<h2>Section " + QByteArray::number(Page + 1) + "</h2>\n";
        for (int P = 0; P < 3; ++P)
            Html += "<p>" + Words(Random, 30) + " <b>" + Words(Random, 3) + "</b> <a href=\"https://example.com/"
                    + QByteArray::number(Page) + "\">" + Words(Random, 2) + "</a> <i>" + Words(Random, 25)
                    + "</i></p>\n";
        // Even pages get a bulleted list and odd ones a numbered list. The closing tag below
        // repeats the test and must change with it.
        Html += Page % 2 ? "<ol>" : "<ul>";
        for (int I = 0; I < 5; ++I)
            Html += "<li>" + Words(Random, 8) + "</li>";
        Html += Page % 2 ? "</ol>\n" : "</ul>\n";
        Html +=
            "<table style=\"width:90%;border-collapse:collapse\"><tr><th>Site</th><th>Count</th><th>Notes</th></tr>";
        for (int Row = 0; Row < 5; ++Row) {
            Html += "<tr>";
            // The table has three columns. Rows 0, 2 and 4 write three cells; rows 1 and 3 write
            // two, because the spanning cell above already fills their first column.
            if (Row % 2 == 0)
                Html += "<td rowspan=\"2\">" + Words(Random, 1) + "</td>";
            Html += "<td>" + QByteArray::number(int(Random() % 1000)) + "</td><td>" + Words(Random, 6) + "</td></tr>";
        }
        Html += "</table>\n<p><img src=\"" + Picture + "\" style=\"width:96px\"></p>\n";
    }
    return Html + "</body></html>\n";
}

void BM_HtmlToDocx(benchmark::State& State)
{
    // Static, so the inputs are generated once even if the benchmark function is entered again.
    static const TBenchFile Source(QStringLiteral("pages.html"), GeneratedHtml());
    static const TBenchFile Empty(QStringLiteral("empty.html"), "<html><body></body></html>");
    static const TBenchFolder Folder;
    // A new profile folder for each call. The start-up measurement and the conversion share it,
    // and the measurement runs first.
    const TBenchFolder Profile;
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Empty.Name());
    State.counters["libreoffice_startup_s"] = StartUp;
    // The LibreOffice entry carries a third value, the start-up time to take off; pandoc's has
    // none. The filter is named outright because LibreOffice otherwise opens HTML in its web
    // variant of Writer, which has no DOCX export. The outputs go to separate folders: pandoc's to
    // Folder, LibreOffice's to its profile folder.
    CompareReaders(
        State, QStringLiteral(HTML_TO_DOCX_RUN), Source.Name(), false,
        {{"pandoc",
          {QStringLiteral("pandoc"), QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-t"),
           QStringLiteral("docx"), QStringLiteral("-o"), Folder.Root() + QStringLiteral("pandoc.docx"), Source.Name()}},
         {"libreoffice",
          {QStringLiteral("soffice"), QStringLiteral("-env:UserInstallation=file://") + Profile.Root(),
           QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarWriter)"), QStringLiteral("--convert-to"),
           QStringLiteral("docx"), QStringLiteral("--outdir"), Profile.Root(), Source.Name()},
          StartUp}});
}

}  // namespace

BENCHMARK(BM_HtmlToDocx)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
