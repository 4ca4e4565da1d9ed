// EPUB reading against pandoc, in the same run on the same file: a
// generated 300-chapter book (headings, paragraphs, lists, a table and a
// picture every ten chapters, one style sheet; fixed seed) converted by
// doc_to_html_run (a child process, as the program converts files) to HTML
// against pandoc -f epub -t html, and to text against pandoc -t plain, by
// wall time and peak resident memory. A missing tool skips its comparison.
// Recorded, not a gate.

#include "reader_comparison.h"

#include "platform/zip/zip_writer.h"

#include <QBuffer>

#include <random>

namespace {

// Chapters are numbered 0 to 299. The picture and table go into multiples of ten, so 30 of the 300
// chapters carry them.
constexpr int Chapters = 300;
// Counts blocks, not just paragraphs: two of the 12 (indexes 4 and 9) become lists, which leaves
// 10 paragraphs.
constexpr int ParagraphsPerChapter = 12;

// The generator is passed by reference, so each call continues the one random sequence. Adding,
// dropping or reordering calls changes the text that follows.
QByteArray Sentence(std::mt19937& Random)
{
    static const char* const Words[] = {"chapter", "reader",  "story", "morning", "garden", "letter",
                                        "river",   "journey", "house", "silence", "window", "road"};
    QByteArray Text;
    // The length is drawn once, in the loop's initialiser, and gives 30 to 59 words: a remainder
    // of 0 gives 30, one of 29 gives 59. Each word is followed by a separator, so the text ends in
    // a space.
    for (int i = 0, n = 30 + int(Random() % 30); i < n; ++i)
        Text += QByteArray(Words[Random() % std::size(Words)]) + (Random() % 9 == 0 ? ", " : " ");
    return Text;
}

QByteArray ChapterXhtml(std::mt19937& Random, int Number)
{
    QByteArray Body = "<h1>Chapter " + QByteArray::number(Number + 1) + "</h1>";
    for (int i = 0; i < ParagraphsPerChapter; ++i)
        Body += i % 5 == 4 ? "<ul><li>" + Sentence(Random) + "</li><li>" + Sentence(Random) + "</li></ul>"
                           : "<p>" + Sentence(Random) + "<em>" + Sentence(Random) + "</em></p>";
    // Chapter 0 meets this test too. Its table shows 0 in each number cell because the cell holds
    // Row * Number; in chapter 10 the six rows show 0, 10, 20, 30, 40 and 50.
    if (Number % 10 == 0) {
        // The path is relative to OEBPS/Text/, so it leads to OEBPS/Images/picture.png and must
        // stay in step with the entry name given to the archive. The tag closes itself because
        // XHTML must be well-formed XML.
        Body += "<p><img src=\"../Images/picture.png\" alt=\"picture\"/></p><table>";
        for (int Row = 0; Row < 6; ++Row)
            Body += "<tr><td>" + Sentence(Random) + "</td><td>" + QByteArray::number(Row * Number) + "</td></tr>";
        Body += "</table>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>c"
           "</title><link rel=\"stylesheet\" href=\"../Styles/book.css\"/></head><body>"
           + Body + "</body></html>";
}

// A 2 x 2 RGB picture.
const QByteArray Picture = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGNgYPj/n4GBgYGJgYGBAQAkSgMBZ5vf3wAAAABJRU5ErkJggg==");

QByteArray GeneratedEpub()
{
    // The standard fixes the output of mt19937 for a given seed, so changing this number changes
    // the book and makes earlier recordings incomparable.
    std::mt19937 Random(20261219);
    // Both strings grow by one element per chapter from the same Id. Each spine reference
    // therefore has its manifest item, and the reading order is the chapter order.
    QByteArray Items, Spine;
    QList<QPair<QString, QByteArray>> Chapter;
    for (int i = 0; i < Chapters; ++i) {
        const QByteArray Id = "c" + QByteArray::number(i);
        Items += "<item id=\"" + Id + "\" href=\"Text/" + Id + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        Spine += "<itemref idref=\"" + Id + "\"/>";
        Chapter.append({QStringLiteral("OEBPS/Text/") + QString::fromLatin1(Id) + QStringLiteral(".xhtml"),
                        ChapterXhtml(Random, i)});
    }
    const QByteArray Opf =
        "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
        "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Generated</dc:title>"
        "<dc:identifier id=\"id\">bench</dc:identifier><dc:language>en</dc:language></metadata><manifest>"
        + Items
        + "<item id=\"css\" href=\"Styles/book.css\" media-type=\"text/css\"/><item id=\"png\" "
          "href=\"Images/picture.png\" media-type=\"image/png\"/></manifest><spine>"
        + Spine + "</spine></package>";
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    TZipWriter Zip(Out);
    // The EPUB container format requires this entry to come first and to be stored uncompressed,
    // so no other Add may move ahead of it.
    Zip.Add(QStringLiteral("mimetype"), "application/epub+zip", false);
    // The full-path value must equal the name of the package entry added next, since readers find
    // the book through it.
    Zip.Add(QStringLiteral("META-INF/container.xml"),
            "<?xml version=\"1.0\"?><container version=\"1.0\" "
            "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
            "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>");
    Zip.Add(QStringLiteral("OEBPS/content.opf"), Opf);
    Zip.Add(QStringLiteral("OEBPS/Styles/book.css"), "body { font-family: serif; } h1 { color: #336; }");
    Zip.Add(QStringLiteral("OEBPS/Images/picture.png"), Picture, false);
    for (const auto& [Name, Data] : Chapter)
        Zip.Add(Name, Data);
    // A ZIP archive ends with its central directory, so the buffer is taken after this call.
    Zip.Finish();
    return Out.data();
}

// The book is generated and written on the first call and then kept for the life of the process,
// so both benchmarks read the same bytes.
const TBenchFile& Book()
{
    static const TBenchFile File(QStringLiteral("chapters.epub"), GeneratedEpub());
    return File;
}

// Output must carry its full path. Both callers append an extension to the book's own name, which
// places the results beside the book.
QStringList Pandoc(const QString& To, const QString& Output)
{
    return {QStringLiteral("pandoc"),
            QStringLiteral("-f"),
            QStringLiteral("epub"),
            QStringLiteral("-t"),
            To,
            QStringLiteral("-o"),
            Output,
            Book().Name()};
}

void BM_EpubToHtml(benchmark::State& State)
{
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Book().Name(), false,
                   {{"pandoc", Pandoc(QStringLiteral("html"), Book().Name() + QStringLiteral(".html"))}});
}

void BM_EpubToText(benchmark::State& State)
{
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Book().Name(), true,
                   {{"pandoc", Pandoc(QStringLiteral("plain"), Book().Name() + QStringLiteral(".txt"))}});
}

}  // namespace

BENCHMARK(BM_EpubToHtml)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EpubToText)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
