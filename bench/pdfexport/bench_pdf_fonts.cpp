// A Noto Sans CJK face with 2,000 used characters: registered with a PDF
// font, subset from its collection and embedded in a saved document, against
// the hb-subset command keeping the same glyphs with their ids.

#include "bench_support.h"

#include "pressbench/pdfexport/pdf_document.h"

#include <QBuffer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

const QString Family = QStringLiteral("Noto Sans CJK JP");
constexpr int UsedCharacters = 2000;

// One document serves both Used and SubsetAndEmbed, and each starts it afresh with NewDoc.
// SubsetAndEmbed adds no font family itself, so it depends on the one registered earlier.
TPdfDocument& Document()
{
    static TPdfDocument Doc;
    return Doc;
}

// The characters and their glyphs, taken once from the face.
struct TUsed
{
    QString Text;
    QByteArray GlyphList;  // "0,g1,g2,..." for hb-subset
};

const TUsed& Used()
{
    static const TUsed Set = [] {
        TUsed U;
        TPdfDocument& Doc = Document();
        Doc.NewDoc();
        Doc.AddTrueTypeFont(Family);
        LOGFONTW Log;
        Log.lfHeight = -1000;
        Log.lfFaceName = Family;
        auto* Font = new TPdfFontTrueType(&Doc, Doc.TrueTypeFamilyIndex(Family), 0, Log);
        // Starting with glyph 0 lets every later id be added with a leading comma.
        U.GlyphList = "0";
        // Walks U+4E00 to U+9FFF and skips characters the face has no glyph for. It stops at 2,000
        // found or at the end of the range, so Text and GlyphList always cover the same
        // characters.
        for (char16_t c = 0x4E00; U.Text.size() < UsedCharacters && c < 0xA000; ++c)
            if (const quint16 Glyph = Font->GlyphOfChar(c)) {
                U.Text += QChar(c);
                U.GlyphList += ',' + QByteArray::number(Glyph);
            }
        return U;
    }();
    return Set;
}

void SubsetAndEmbed()
{
    TPdfDocument& Doc = Document();
    Doc.NewDoc();
    Doc.SetEmbeddedTTF(true);
    Doc.AddPage();
    LOGFONTW Log;
    Log.lfHeight = -1000;
    Log.lfFaceName = Family;
    auto* Font = new TPdfFontTrueType(&Doc, Doc.TrueTypeFamilyIndex(Family), 0, Log);
    // The used characters must be recorded before the document is saved, as they decide what the
    // subset holds.
    for (QChar C : Used().Text)
        Font->FindOrAddUsedWideChar(C.unicode());
    // No text is drawn on the page, so the font is marked as used by hand.
    Font->CreateUnicodeFont()->SetContentUsed(true);
    QByteArray Pdf;
    QBuffer Out(&Pdf);
    Out.open(QIODevice::WriteOnly);
    Doc.SaveToStream(&Out);
    benchmark::DoNotOptimize(Pdf.size());
}

double HbSubsetSeconds()
{
    static const TBenchFolder Folder;
    const QByteArray Command = "hb-subset --retain-gids --face-index=0 --gids=" + Used().GlyphList
                               + " --output-file=" + (Folder.Root() + "subset.otf").toUtf8()
                               + " --font-file=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    double Seconds = 0;
    RunPipeline(Command, Seconds);
    // QFileInfo gives size 0 for a missing file as well, so one test covers both no output and
    // empty output.
    if (QFileInfo(Folder.Root() + "subset.otf").size() == 0)
        throw std::runtime_error("hb-subset wrote no subset");
    return Seconds;
}

void BM_SubsetCjkFace(benchmark::State& State)
{
    if (Document().TrueTypeFamilyIndex(Family) < 0 && !Document().AddTrueTypeFont(Family)) {
        State.SkipWithError("Noto Sans CJK JP is not installed");
        return;
    }
    // Builds the character set up front, so that neither of the two compared functions pays for it
    // in its first run.
    Used();
    ReportRatioOfSeconds(State, SubsetAndEmbed, HbSubsetSeconds, "hb_subset");
}

}  // namespace

BENCHMARK(BM_SubsetCjkFace)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
