// Pictures whose PNG chunks claim far more bytes than the file holds, in
// every kind of document the tools convert: the conversion stays small and
// the pictures whose pixels came before the damage still show.

#include "conversion_tool_runs.h"

#include "common/png_chunks.h"
#include "common/zip_bytes.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <spawn.h>

#include <algorithm>
#include <vector>

extern char** environ;

using namespace png_chunks;

namespace {

// Far below the 2 GB a claimed chunk used to cost per decode.
constexpr long PeakLimitKiB = 100 * 1024;
constexpr long SpawnSlackKiB = 4 * 1024;
const char* const ClaimedTypes[] = {"tEXt", "zTXt", "iTXt", "iCCP"};

// The peak resident size of one run of Program, in KiB; -1 when it did not
// end with exit code 0. The kernel starts a child's peak at the peak of the
// process that spawned it, so the result is at least ours.
long PeakOfRun(const QString& Program, const QStringList& Arguments)
{
    std::vector<QByteArray> Args{Program.toLocal8Bit()};
    for (const QString& A : Arguments)
        Args.push_back(A.toLocal8Bit());
    std::vector<char*> Argv;
    for (QByteArray& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    pid_t Pid = 0;
    if (posix_spawn(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0)
        return -1;
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return -1;
    return Usage.ru_maxrss;
}

// The I-th damaged picture: every other one ends inside a chunk placed
// after its image data (its pixels decode), the others before it.
QByteArray Damaged(int I)
{
    TShape Shape;
    Shape.Width = quint32(4 + I);
    return DamagedPicture(Shape, ClaimedTypes[I % 4], 0x7FFFFFFFu, I % 2 == 1);
}

QByteArray DataUrl(const QByteArray& Png)
{
    return "data:image/png;base64," + Png.toBase64();
}

QByteArray DocxWith(const QByteArray& Png)
{
    const QByteArray Drawing =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"952500\" cy=\"952500\"/><a:graphic><a:graphicData>"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdPng\"/></pic:blipFill><pic:spPr><a:xfrm><a:ext cx=\"952500\" "
        "cy=\"952500\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r></w:p>";
    return MakeZipBytes(
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
          "ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/><Override "
          "PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
         {"word/document.xml",
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body><w:p><w:r><w:t>before"
          "</w:t></w:r></w:p>"
              + Drawing + "</w:body></w:document>"},
         {"word/_rels/document.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rIdPng\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
          "Target=\"media/image1.png\"/></Relationships>"},
         {"word/media/image1.png", Png}});
}

QByteArray EpubWith(const QByteArray& Png)
{
    return MakeZipBytes(
        {{"mimetype", "application/epub+zip"},
         {"META-INF/container.xml",
          "<?xml version=\"1.0\"?><container version=\"1.0\" "
          "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
          "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles></container>"},
         {"OEBPS/content.opf",
          "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><metadata "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>A Book</dc:title></metadata><manifest><item "
          "id=\"c\" href=\"ch.xhtml\" media-type=\"application/xhtml+xml\"/><item id=\"p\" href=\"p.png\" "
          "media-type=\"image/png\"/></manifest><spine><itemref idref=\"c\"/></spine></package>"},
         {"OEBPS/ch.xhtml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t"
          "</title></head><body><p>before</p><img src=\"p.png\" alt=\"\"/></body></html>"},
         {"OEBPS/p.png", Png}});
}

}  // namespace

TEST_F(DocumentConversionTools, PngChunksClaimingMoreThanTheFileHoldsCostNothing)
{
    QByteArray Body;
    for (int I = 0; I < 20; ++I) {
        const QString Name = QStringLiteral("p%1.png").arg(I);
        Source(Name, Damaged(I));
        Body += "<img width=20 src=\"" + Name.toUtf8() + "\"><img width=20 src=\"" + DataUrl(Damaged(I + 20))
                + "\"><div style=\"width:20px;height:20px;background:url(" + DataUrl(Damaged(I + 40)) + ")\"></div>";
    }
    const QString Page = Source(QStringLiteral("page.html"), "<html><body><p>before</p>" + Body + "</body></html>");
    const QByteArray Sound = Picture(TShape{}, TextChunks());
    const QByteArray CutAfterPixels = Damaged(1);
    const struct
    {
        QString Tool;
        QString Source;
        bool Pictures;  // pictures reach the PDF
    } Cases[] = {
        {HtmlToPdf, Page, true},
        {DocToPdf, Source(QStringLiteral("doc.docx"), DocxWith(Damaged(0))), false},
        {DocToPdf, Source(QStringLiteral("cut.docx"), DocxWith(CutAfterPixels)), true},
        {DocToPdf, Source(QStringLiteral("book.epub"), EpubWith(Damaged(2))), false},
        {DocToPdf, Source(QStringLiteral("cut.epub"), EpubWith(CutAfterPixels)), true},
        {DocToPdf, Source(QStringLiteral("sound.epub"), EpubWith(Sound)), true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Source.toStdString());
        const QString Dst = C.Source + QStringLiteral(".pdf");
        rusage Own{};
        getrusage(RUSAGE_SELF, &Own);
        const long Peak = PeakOfRun(C.Tool, {C.Source, Dst});
        ASSERT_GT(Peak, 0);
        // Under the sanitizers our own peak is the floor, and the spawn
        // itself touches a few pages above it.
        EXPECT_LE(Peak, std::max(PeakLimitKiB, Own.ru_maxrss + SpawnSlackKiB));
        EXPECT_TRUE(PdfText(Dst).contains(QStringLiteral("before")));
        EXPECT_EQ(PdfImageCount(Dst) > 0, C.Pictures);
    }
}
