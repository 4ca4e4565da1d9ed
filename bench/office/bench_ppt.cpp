// Binary presentation to HTML against LibreOffice, in the same run on the
// same file: a generated deck of 100 slides (a title, a bulleted list, a
// filled rectangle and an ellipse with text on each), written by LibreOffice
// from flat ODF, converted by doc_to_html_run against LibreOffice's HTML
// export (its start-up, measured on a one-slide deck, taken off), by wall
// time and peak resident memory. Recorded, not a gate.

#include "office_made_file.h"
#include "reader_comparison.h"

namespace {

// Builds the large deck and the one-slide deck from the same template, so they differ in slide
// count alone. The text frame ends at 2 + 12 = 14 cm and the shapes begin at 15 cm; the rectangle
// ends at 9 cm down and the ellipse starts at 10 cm, so nothing overlaps.
QByteArray FlatDeck(int Slides)
{
    QByteArray Pages;
    // Slides count from 1. The single arg call replaces each %1 in the template, so slide 7 gets
    // the name S7 and its number in the title, the first bullet and both shapes. Any other percent
    // sign followed by a digit would be taken as a marker too.
    for (int i = 1; i <= Slides; ++i)
        Pages +=
            QStringLiteral("<draw:page draw:name=\"S%1\">"
                           "<draw:frame presentation:class=\"title\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"20cm\" "
                           "svg:height=\"3cm\"><draw:text-box><text:p>Slide %1 of the review</text:p></draw:text-box>"
                           "</draw:frame><draw:frame presentation:class=\"outline\" svg:x=\"2cm\" svg:y=\"5cm\" "
                           "svg:width=\"12cm\" svg:height=\"9cm\"><draw:text-box><text:list>"
                           "<text:list-item><text:p>Point one of slide %1</text:p></text:list-item>"
                           "<text:list-item><text:p>Point two with more words</text:p></text:list-item>"
                           "<text:list-item><text:p>Point three closes it</text:p></text:list-item></text:list>"
                           "</draw:text-box></draw:frame>"
                           "<draw:rect draw:style-name=\"fill\" svg:x=\"15cm\" svg:y=\"5cm\" svg:width=\"8cm\" "
                           "svg:height=\"4cm\"><text:p>Box %1</text:p></draw:rect>"
                           "<draw:ellipse draw:style-name=\"fill\" svg:x=\"15cm\" svg:y=\"10cm\" svg:width=\"8cm\" "
                           "svg:height=\"4cm\"><text:p>Round %1</text:p></draw:ellipse></draw:page>")
                .arg(i)
                .toUtf8();
    // The style named fill is defined once here and used by both shapes on each slide; its name
    // must match the one in the template above.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\" "
           "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:automatic-styles>"
           "<style:style style:name=\"fill\" style:family=\"graphic\"><style:graphic-properties draw:fill=\"solid\" "
           "draw:fill-color=\"#4080c0\"/></style:style></office:automatic-styles><office:body><office:presentation>"
           + Pages + "</office:presentation></office:body></office:document>\n";
}

void BM_PptToHtml(benchmark::State& State)
{
    // Declared before the decks because their initialisers write into it, and static because their
    // paths must stay valid as long as they do.
    static const TBenchFolder Files;
    // Static, so LibreOffice writes each deck once per process. A failure is kept as well: the
    // empty path remains and the deck is not tried again.
    static const QString Deck =
        OfficeMadeFile(Files, QStringLiteral("deck"), FlatDeck(100), QStringLiteral("fodp"), QStringLiteral("ppt"));
    static const QString Small =
        OfficeMadeFile(Files, QStringLiteral("small"), FlatDeck(1), QStringLiteral("fodp"), QStringLiteral("ppt"));
    if (Deck.isEmpty() || Small.isEmpty()) {
        State.SkipWithError("LibreOffice could not write the deck");
        return;
    }
    // Shared by the start-up measurement and the export, in that order, so both use the same
    // LibreOffice settings folder.
    const TBenchFolder Profile;
    // The small deck is in the same format as the large one, so the time taken off includes
    // loading the presentation code and handling one slide. What remains is roughly the cost of
    // the other 99.
    const double StartUp = LibreOfficeStartUpSeconds(Profile, Small);
    State.counters["libreoffice_startup_s"] = StartUp;
    // DOC_TO_HTML_RUN must be a macro that expands to a string literal, since QStringLiteral
    // accepts nothing else.
    CompareReaders(State, QStringLiteral(DOC_TO_HTML_RUN), Deck, false,
                   {{"libreoffice", LibreOfficeToHtml(Profile, Deck), StartUp}});
}

}  // namespace

// A single iteration, because one pass already converts the whole deck with each program; without
// this the library would choose the number of repeats itself.
BENCHMARK(BM_PptToHtml)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
