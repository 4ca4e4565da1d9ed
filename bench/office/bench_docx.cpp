// DOCX reading against reference tools, in the same run on the same file: a
// generated 300-page document (headings, paragraphs, lists and a table every
// ten pages, fixed seed) converted by doc_to_html_run (a child process, as
// the program converts files) to text against pandoc -f docx -t plain and
// docx2txt, and to HTML against pandoc -t html and LibreOffice's HTML export,
// by wall time and peak resident memory. A missing tool skips its
// comparison. Recorded, not a gate.

#include "reader_comparison.h"

#include "platform/zip/zip_writer.h"

#include <QBuffer>

#include <random>

namespace {

constexpr int Pages = 300;
constexpr int ParagraphsPerPage = 12;

// Makes one paragraph with a single run of text. Props is raw XML placed inside w:pPr, so it must
// be well formed; the default adds no properties.
QByteArray Paragraph(std::mt19937& Random, const char* Props = "")
{
    static const char* const Words[] = {"report", "section", "figure", "reader",  "budget",  "quarter",
                                        "margin", "table",   "review", "summary", "content", "page"};
    QByteArray Text;
    // 30 to 59 words. The count is drawn once, in the initialiser, before any word is.
    for (int i = 0, n = 30 + int(Random() % 30); i < n; ++i)
        Text += QByteArray(Words[Random() % std::size(Words)]) + ' ';
    // About one paragraph in five is bold. Each word brings a space after it, and
    // xml:space="preserve" keeps the last one from being dropped.
    return QByteArray("<w:p><w:pPr>") + Props + "</w:pPr><w:r><w:rPr>" + (Random() % 5 == 0 ? "<w:b/>" : "")
           + "</w:rPr><w:t xml:space=\"preserve\">" + Text + "</w:t></w:r></w:p>";
}

QByteArray GeneratedDocx()
{
    // A fixed seed, with the draws reduced by % and not by a library distribution, whose algorithm
    // may differ between standard libraries.
    std::mt19937 Random(20261219);
    QByteArray Body;
    for (int Page = 0; Page < Pages; ++Page) {
        Body += Paragraph(Random, "<w:pStyle w:val=\"Heading1\"/>");
        // Paragraphs 3, 7 and 11 of the twelve become list items, which makes 900 in the document.
        // They all use numId 1, defined in word/numbering.xml below, so they form one list.
        for (int i = 0; i < ParagraphsPerPage; ++i)
            Body +=
                Paragraph(Random, i % 4 == 3 ? "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" : "");
        // Pages 0, 10, 20 up to 290 get a table, 30 in all, each of 8 rows and 2 columns. The
        // cells hold whole paragraphs because WordprocessingML requires a paragraph in every cell.
        if (Page % 10 == 0) {
            Body += "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
            for (int Row = 0; Row < 8; ++Row)
                Body += "<w:tr><w:tc>" + Paragraph(Random) + "</w:tc><w:tc>" + Paragraph(Random) + "</w:tc></w:tr>";
            Body += "</w:tbl>";
        }
        // An explicit break ends each page, so the document has at least 300 pages whatever fonts
        // a reader uses.
        Body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    }
    // Shared by the numbering and document parts, since each is a separate XML file and has to
    // bind the w prefix itself.
    const QByteArray Ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    TZipWriter Zip(Out);
    // The Default for xml covers any part with that extension; the two Overrides give the document
    // and the numbering their specific types. A part added later with a type of its own needs
    // another Override.
    Zip.Add(QStringLiteral("[Content_Types].xml"),
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/numbering.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/></Types>");
    // Readers find the main part through this relationship, not by its file name.
    Zip.Add(QStringLiteral("_rels/.rels"),
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    // Links the document to its numbering. The target is relative to the word folder, and without
    // this link numId 1 would lead nowhere.
    Zip.Add(QStringLiteral("word/_rels/document.xml.rels"),
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
            "Target=\"numbering.xml\"/></Relationships>");
    // numId 1 refers to abstract list 0, whose only level counts in decimals from 1. The %1 stands
    // for that counter, so the items read "1.", "2." and so on.
    Zip.Add(QStringLiteral("word/numbering.xml"),
            "<w:numbering " + Ns
                + "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                  "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\">"
                  "<w:abstractNumId w:val=\"0\"/></w:num></w:numbering>");
    Zip.Add(QStringLiteral("word/document.xml"), "<w:document " + Ns + "><w:body>" + Body + "</w:body></w:document>");
    // Must come before the buffer is read: a ZIP file ends with its central directory, which can
    // be written only once all entries are known.
    Zip.Finish();
    return Out.data();
}

const TBenchFile& Document()
{
    static const TBenchFile File(QStringLiteral("pages.docx"), GeneratedDocx());
    return File;
}

void BM_DocxToText(benchmark::State& State)
{
    // The outputs are named after the input and land beside it. The suffixes .txt and .2.txt, and
    // .html in the next benchmark, keep the tools from overwriting the document or each other.
    const QString Name = Document().Name();
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Document().Name(), true,
                   {{"pandoc",
                     {QStringLiteral("pandoc"), QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                      QStringLiteral("plain"), QStringLiteral("-o"), Name + QStringLiteral(".txt"), Name}},
                    {"docx2txt", {QStringLiteral("docx2txt"), Name, Name + QStringLiteral(".2.txt")}}});
}

void BM_DocxToHtml(benchmark::State& State)
{
    const QString Name = Document().Name();
    // Gives LibreOffice a user profile of its own, apart from the user's settings and any running
    // instance. The same folder receives the converted HTML.
    const TBenchFolder Profile;
    // The false asks for HTML where BM_DocxToText passes true for text; the commands listed must
    // produce the same format for the comparison to be fair.
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Document().Name(), false,
                   {{"pandoc",
                     {QStringLiteral("pandoc"), QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                      QStringLiteral("html"), QStringLiteral("-o"), Name + QStringLiteral(".html"), Name}},
                    {"libreoffice",
                     {QStringLiteral("soffice"), QStringLiteral("-env:UserInstallation=file://") + Profile.Root(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                      QStringLiteral("--outdir"), Profile.Root(), Name}}});
}

}  // namespace

BENCHMARK(BM_DocxToText)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DocxToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
