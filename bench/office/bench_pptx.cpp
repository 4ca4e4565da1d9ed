// PPTX reading against LibreOffice, in the same run on the same file: a
// generated 200-slide flat presentation (titles, bullets, a table every
// fifth slide, a picture every third, a group every fourth; fixed seed)
// that LibreOffice turns into PPTX, converted to HTML by doc_to_html_run (a
// child process, as the program converts files) and by LibreOffice's HTML
// export, by wall time (LibreOffice's start-up taken off) and peak resident
// memory. A second deck, written here, holds one text body of 10,000
// numbered paragraphs: its time shows that numbering stays linear.
// Recorded, not a gate.

#include "office_made_file.h"
#include "reader_comparison.h"

#include "../tests/pressbench/office/slides/pptx/pptx_builder.h"

#include <QBuffer>
#include <QImage>

#include <random>

namespace {

// Slides count from 0, so 40 have a table, 67 a picture and 50 a group. Slides 0, 60, 120 and 180
// have all three.
constexpr int Slides = 200;
// High enough for quadratic numbering to show. Counting back through the earlier items for each
// paragraph would take 10,000 * 9,999 / 2 = 49,995,000 steps, against 10,000 with a running count.
constexpr int NumberedParagraphs = 10000;

// A 64 x 64 PNG of one colour, base64.
QByteArray PictureBase64()
{
    QImage Image(64, 64, QImage::Format_RGB32);
    Image.fill(qRgb(40, 120, 200));
    QByteArray Png;
    // The buffer writes straight into Png, so the array holds the whole file once save returns.
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png.toBase64();
}

// The space goes before each word except the first, so the text has no space at either end.
QByteArray Words(std::mt19937& Random, int Count)
{
    static const char* const List[] = {"sales", "region", "plan",  "quarter", "growth", "team",
                                       "cost",  "target", "chart", "review",  "launch", "market"};
    QByteArray Text;
    for (int i = 0; i < Count; ++i)
        Text += QByteArray(i ? " " : "") + List[Random() % std::size(List)];
    return Text;
}

// Returns bare attributes for the caller to place inside an opening tag. The values are used as
// they are, so each must carry its unit, as in "2cm".
QByteArray Frame(const char* X, const char* Y, const char* W, const char* H)
{
    return QByteArray("svg:x=\"") + X + "\" svg:y=\"" + Y + "\" svg:width=\"" + W + "\" svg:height=\"" + H + "\"";
}

QByteArray GeneratedFodp()
{
    std::mt19937 Random(20261219);
    // Encoded once and copied into each slide that shows it, because flat ODF holds pictures
    // inline.
    const QByteArray Picture = PictureBase64();
    QByteArray Pages;
    for (int S = 0; S < Slides; ++S) {
        Pages += "<draw:page draw:name=\"S" + QByteArray::number(S) + "\" draw:master-page-name=\"Default\">";
        // The style names here and in the outline frame below must match those defined in the
        // styles part at the end of this function.
        Pages += "<draw:frame presentation:style-name=\"Default-title\" presentation:class=\"title\" "
                 + Frame("2cm", "1cm", "21cm", "3cm") + "><draw:text-box><text:p>" + Words(Random, 4)
                 + "</text:p></draw:text-box></draw:frame>";
        Pages += "<draw:frame presentation:style-name=\"Default-outline1\" presentation:class=\"outline\" "
                 + Frame("2cm", "5cm", "11cm", "12cm") + "><draw:text-box><text:list>";
        for (int i = 0; i < 5; ++i)
            Pages += "<text:list-item><text:p>" + Words(Random, 8) + "</text:p></text:list-item>";
        Pages += "</text:list></draw:text-box></draw:frame>";
        // The optional items have places of their own, so a slide with all three has no overlap.
        // The table covers 14 to 24 cm across and 5 to 11 cm down, the picture 14 to 18 and 12 to
        // 16, and the group 19 to 22 and 12 to 17, all within the 25.4 by 19.05 cm page.
        if (S % 5 == 0) {
            Pages += "<draw:frame " + Frame("14cm", "5cm", "10cm", "6cm") + "><table:table>";
            // ODF declares a table's columns before its rows, and this count must equal the number
            // of cells written per row below.
            for (int c = 0; c < 3; ++c)
                Pages += "<table:table-column/>";
            for (int r = 0; r < 4; ++r) {
                Pages += "<table:table-row>";
                for (int c = 0; c < 3; ++c)
                    Pages += "<table:table-cell><text:p>" + Words(Random, 2) + "</text:p></table:table-cell>";
                Pages += "</table:table-row>";
            }
            Pages += "</table:table></draw:frame>";
        }
        if (S % 3 == 0)
            Pages += "<draw:frame " + Frame("14cm", "12cm", "4cm", "4cm") + "><draw:image><office:binary-data>"
                     + Picture + "</office:binary-data></draw:image></draw:frame>";
        // The group wraps a rectangle and an ellipse, each with its own text, so the converters
        // also have to handle text in nested shapes.
        if (S % 4 == 0)
            Pages += "<draw:g><draw:rect " + Frame("19cm", "12cm", "3cm", "2cm") + "><text:p>" + Words(Random, 2)
                     + "</text:p></draw:rect><draw:ellipse " + Frame("19cm", "15cm", "3cm", "2cm") + "><text:p>"
                     + Words(Random, 2) + "</text:p></draw:ellipse></draw:g>";
        Pages += "</draw:page>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" office:version=\"1.2\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:styles>"
           "<style:style style:name=\"Default-title\" style:family=\"presentation\"/>"
           "<style:style style:name=\"Default-outline1\" style:family=\"presentation\"/></office:styles>"
           "<office:automatic-styles><style:style style:name=\"dp1\" style:family=\"drawing-page\"/>"
           "<style:page-layout style:name=\"PM1\"><style:page-layout-properties fo:page-width=\"25.4cm\" "
           "fo:page-height=\"19.05cm\"/></style:page-layout></office:automatic-styles><office:master-styles>"
           "<style:master-page style:name=\"Default\" style:page-layout-name=\"PM1\" draw:style-name=\"dp1\"/>"
           "</office:master-styles><office:body><office:presentation>\n"
           + Pages + "</office:presentation></office:body></office:document>\n";
}

// Writes the PPTX directly instead of through LibreOffice, so the deck does not depend on that
// tool being installed.
QByteArray NumberedDeck()
{
    using namespace pptxtest;
    QString Paragraphs;
    // Each paragraph asks for automatic numbering but stores no number, so a reader has to work it
    // out from the paragraphs before it. The text counts from 0, so "item 0" is the first entry of
    // the list.
    for (int i = 0; i < NumberedParagraphs; ++i)
        Paragraphs += Para(QStringLiteral("item %1").arg(i),
                           QStringLiteral("<a:pPr><a:buAutoNum type=\"arabicPeriod\"/></a:pPr>"));
    PptxBuilder B;
    // The frame is given in EMU, 914,400 to the inch: 9,144,000 by 6,858,000 is 10 by 7.5 inches.
    // One shape holds the whole text, which keeps the paragraphs in a single numbered run.
    B.AddSlide(Sp({}, Xfrm(0, 0, 9144000, 6858000), Paragraphs));
    return B.Build();
}

void BM_PptxToHtml(benchmark::State& State)
{
    // Static, so the deck is exported once per process and its path stays valid. If the export
    // fails, the empty path is kept and each later entry skips as well.
    static const TBenchFolder Folder;
    static const QString Deck = OfficeMadeFile(Folder, QStringLiteral("slides"), GeneratedFodp(),
                                               QStringLiteral("fodp"), QStringLiteral("pptx"));
    if (Deck.isEmpty()) {
        State.SkipWithError("LibreOffice did not make the presentation");
        return;
    }
    // Start-up is measured on an empty text file, so anything LibreOffice loads just for
    // presentations stays in its conversion time.
    const TBenchFile Empty(QStringLiteral("empty.txt"), QByteArray());
    const TBenchFolder Profile;
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Empty.Name());
    State.counters["libreoffice_startup_s"] = StartUp;
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Deck, false,
                   {{"libreoffice", LibreOfficeToHtml(Profile, Deck), StartUp}});
}

void BM_PptxNumberedList(benchmark::State& State)
{
    static const TBenchFile Deck(QStringLiteral("numbered.pptx"), NumberedDeck());
    // The list of other programs is empty, so this run records our converter alone and has no tool
    // to wait for or skip.
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Deck.Name(), false, {});
    // Recorded so that the time can be divided by it. If numbering is linear, doubling the
    // constant should roughly double the time that depends on the paragraphs; quadratic work would
    // make it four times as long.
    State.counters["paragraphs"] = NumberedParagraphs;
}

}  // namespace

// One iteration is enough for a conversion of this size and keeps LibreOffice from being run again
// and again.
BENCHMARK(BM_PptxToHtml)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PptxNumberedList)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
