// Font bytes through the PDF writer's own TrueType readers: the format 4
// map with its widths, the table directory rewrite of subsets, the CFF
// charset rewrite, and, for a
// face the font layer accepts, a writer font over it (format 12 map, GSUB
// edges and glyph texts, shaped glyphs, the finished font objects).

#include "fuzz_support.h"

#include "platform/gdi/gdi_font_object.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/text/stack/text_face.h"
#include "pressbench/pdfexport/pdf_cff.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_geometry.h"
#include "pressbench/pdfexport/pdf_truetype.h"

#include <QBuffer>
#include <QGuiApplication>

namespace {

// Called on the raw input and again on the font StripFontTables returns, so the map reader also
// meets the rewritten table directory.
void ReadMaps(const QByteArray& Font)
{
    const auto Table = [&](quint32 Tag) { return FontTableWords(gdi::SfntTable(Font, 0, Tag)); };
    const TFormat4Map Map =
        ReadFormat4Map(Table(MAKE_TABLE_TAG('c', 'm', 'a', 'p')), Table(MAKE_TABLE_TAG('h', 'e', 'a', 'd')),
                       Table(MAKE_TABLE_TAG('h', 'h', 'e', 'a')), Table(MAKE_TABLE_TAG('h', 'm', 't', 'x')), true);
    // The two lists run in parallel, one entry of each per mapped character, so their lengths must
    // agree.
    fuzz::Check(Map.Chars.size() == Map.Wide.size(), "format 4 lists out of step");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    const QByteArray Bytes = fuzz::Bytes(Data, Size);
    ReadMaps(Bytes);
    const QByteArray Stripped = StripFontTables(Bytes);
    // The rewrite either hands the input back unchanged or yields a length divisible by four: a
    // 10-byte result passes only if it equals the input.
    fuzz::Check(Stripped.size() % 4 == 0 || Stripped == Bytes, "a rewritten font is not padded");
    ReadMaps(Stripped);
    fuzz::Check(CffCidsAsGlyphIds(Bytes).size() == Bytes.size(), "the charset rewrite changed the file size");

    quint32 Faces = 0;
    // A zero handle means no face was accepted. After this point every path has to reach
    // RemoveFontMemResourceEx, which is why the catches below swallow the error instead of
    // returning.
    const quint32 Handle = AddFontMemResourceEx(Bytes, Faces);
    if (!Handle)
        return 0;
    try {
        // One document serves all inputs of the process; NewDoc has to come before each input's
        // font is added.
        static TPdfDocument* Doc = new TPdfDocument();
        Doc->NewDoc();
        Doc->SetEmbeddedTTF(true);
        const QString Family = TTextFace::FromBytes(Bytes)->FamilyName();
        Doc->AddTrueTypeFont(Family);
        LOGFONTW Log;
        // A negative height asks GDI for the em size, here 1000 units, the scale in which PDF
        // states glyph widths.
        Log.lfHeight = -1000;
        Log.lfWeight = FW_BOLD;
        Log.lfFaceName = Family;
        auto* Font = new TPdfFontTrueType(Doc, Doc->TrueTypeFamilyIndex(Family), pfsBold, Log);
        // Both code points lie above U+FFFF, out of reach of a format 4 map.
        Font->AstralGlyph(0x1D400);
        Font->FindOrAddUsedAstral(0x1F600);
        quint16 Glyphs[64];
        // Ids 0 to 63 are used whatever the font's glyph count, so a small font is also asked for
        // glyphs past its end.
        for (quint16 g = 0; g < 64; ++g)
            Glyphs[g] = g;
        Font->RegisterShapedGlyphText(Glyphs, 64);
        int Width = 0;
        for (quint16 g : Glyphs)
            Font->MapShapedGlyph(g, Width);
        // The loop runs over the literal's array, so its terminating U+0000 is looked up as well.
        for (char16_t c : u"Af\u0410\u0391\u200B\uFB01")
            Font->FindOrAddUsedWideChar(c);
        Font->ZeroWidthSpaceGlyph();
        Font->FakeBoldNeeded();
        Doc->AddPage();
        // The page draws no text, so both fonts are marked as used by hand before saving.
        Font->SetContentUsed(true);
        Font->CreateUnicodeFont()->SetContentUsed(true);
        QByteArray Pdf;
        QBuffer Out(&Pdf);
        Out.open(QIODevice::WriteOnly);
        Doc->SaveToStream(&Out);
    } catch (const Exception&) {
    } catch (const std::exception&) {
    }
    RemoveFontMemResourceEx(Handle);
    return 0;
}
