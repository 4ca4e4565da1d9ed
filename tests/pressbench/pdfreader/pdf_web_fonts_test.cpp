// Web fonts of embedded programs: the @font-face rules, the character maps
// they carry for the code points of the text, and the glyphs they keep.

#include "pdf_font_support.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One @font-face rule of the style sheet, with its embedded font decoded and parsed.
struct TRule
{
    QString Family;
    std::unique_ptr<TOTFFont> Font;
};

// Gives the rules in the order they stand in the HTML, so the tests can index them by the order of
// the fonts.
std::vector<TRule> Rules(const QString& Html)
{
    std::vector<TRule> List;
    // Matches the exact spelling of the rule, with the WOFF data inline as base64. A rule written
    // in another way is not found, and the tests that count rules then fail.
    static const QRegularExpression Rule(
        u"@font-face \\{font-family: '([^']*)';src:url\\('data:font/woff;base64,([^']*)'"_s);
    for (auto It = Rule.globalMatch(Html); It.hasNext();) {
        const auto Match = It.next();
        TRule R;
        R.Family = Match.captured(1);
        QByteArray Bytes = QByteArray::fromBase64(Match.captured(2).toLatin1());
        // QBuffer reads from Bytes without a copy of its own, so Bytes has to live until the font
        // is loaded.
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        R.Font = std::make_unique<TOTFFont>();
        R.Font->LoadFromWOFF(Buffer);
        List.push_back(std::move(R));
    }
    return List;
}

// Builds the document itself instead of calling Page.Load, because EmbedFonts is set before the
// bytes are loaded.
QString FullHtml(TFontPage& Page, bool Embed = true)
{
    StartFontsUnit();
    TPDFDocument Doc;
    Doc.EmbedFonts = Embed;
    Doc.LoadfromBytes(Page.Build());
    QString Html;
    Doc.GetFullHTML(Html);
    return Html;
}

// Gives 0, the missing glyph of a TrueType font, when the font has no character map at all.
quint32 GlyphOf(const TOTFFont& Font, quint32 CodePoint)
{
    return Font.CMapTable ? Font.CMapTable->CharToGlyph(CodePoint) : 0;
}

// The installed program, parsed, for its glyph numbers.
const TOTFFont& DejaVu()
{
    // Parsed at the first call and kept for the whole run, so the tests share one font and the
    // returned reference stays valid.
    static const std::unique_ptr<TOTFFont> Font = [] {
        auto F = std::make_unique<TOTFFont>();
        F->LoadFromBytes(DejaVuSans());
        return F;
    }();
    return *Font;
}

// Names object 7 as the font program, so a page that uses this descriptor has to set stream 7. The
// tests keep to fixed numbers: 5 is F1, 6 is F2 or the descendant font, and 8 is this descriptor.
const QByteArray Descriptor = "<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /Ascent 928 "
                              "/Descent -236 /ItalicAngle 0 /FontFile2 7 0 R >>";

TEST(PdfWebFonts, EmbeddedTrueTypeBecomesARule)
{
    // The tests take their font program from an installed file; if it cannot be read, the failure
    // names the file.
    ASSERT_FALSE(DejaVuSans().isEmpty()) << DejaVuSansFile;
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 /LastChar 255 "
                        "/Encoding /WinAnsiEncoding /FontDescriptor 8 0 R >>");
    Page.Builder.Set(8, Descriptor);
    Page.Builder.SetStream(7, "", DejaVuSans());
    // The octal escape 200 is byte 0x80, the euro sign in WinAnsiEncoding, so a code whose
    // character differs from its byte value is covered too.
    Page.Content = "BT /F1 12 Tf 10 50 Td (Hello \\200) Tj ET";
    const QString Html = FullHtml(Page);
    const auto List = Rules(Html);
    ASSERT_EQ(List.size(), 1u);
    // The family is the base font's name followed by 5, the font's object number here. That keeps
    // fonts with the same base name apart.
    EXPECT_EQ(List[0].Family, u"ABCDEF+DejaVuSans5"_s);
    EXPECT_TRUE(Html.contains(u"font-family:'ABCDEF+DejaVuSans5'"_s));
    EXPECT_TRUE(Html.contains(u">Hello \u20AC</text>"_s));
    // The web font keeps the glyph numbers of the program, so both character maps must agree on
    // each character.
    for (const quint32 C : {quint32('H'), quint32('o'), quint32(0x20AC)})
        EXPECT_EQ(GlyphOf(*List[0].Font, C), GlyphOf(DejaVu(), C)) << C;
}

TEST(PdfWebFonts, TwoFontsOverOneProgram)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 /LastChar 126 "
                        "/Encoding /WinAnsiEncoding /FontDescriptor 8 0 R >>");
    Page.Builder.Set(6, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 /LastChar 126 "
                        "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >> /FontDescriptor 8 0 R >>");
    Page.Builder.Set(8, Descriptor);
    Page.Builder.SetStream(7, "", DejaVuSans());
    // The same code is shown in both fonts but means A in F1 and B in F2. One web font with one
    // character map per program could not tell the two uses apart.
    Page.Content = "BT /F1 12 Tf 10 50 Td (A) Tj /F2 12 Tf (A) Tj ET";
    const auto List = Rules(FullHtml(Page));
    ASSERT_EQ(List.size(), 2u);
    EXPECT_NE(List[0].Family, List[1].Family);
    EXPECT_EQ(GlyphOf(*List[0].Font, 'A'), GlyphOf(DejaVu(), 'A'));
    // The second font's code 65 shows B, drawn by the program's B.
    EXPECT_EQ(GlyphOf(*List[1].Font, 'B'), GlyphOf(DejaVu(), 'B'));
}

// Without a ToUnicode map, a composite font over a TrueType program reads
// its characters from the program's own cmap, through the CIDToGIDMap when
// there is one: in the page, in its web font and in plain text.
TEST(PdfWebFonts, CompositeFontWithoutToUnicodeReadsTheProgramsCmap)
{
    const quint32 A = GlyphOf(DejaVu(), 'A'), Hyphen = GlyphOf(DejaVu(), '-');
    QByteArray ByCID(2 * 3, '\0');  // CID 1 -> the hyphen, CID 2 -> A
    // An entry is two bytes, high byte first, at twice the CID: CID 1 fills bytes 2 and 3, CID 2
    // bytes 4 and 5. CID 0 stays at glyph 0.
    ByCID[2] = char(Hyphen >> 8), ByCID[3] = char(Hyphen & 0xFF);
    ByCID[4] = char(A >> 8), ByCID[5] = char(A & 0xFF);
    // Both cases must read as A and a hyphen. Without a map the codes shown are the glyph numbers
    // themselves, padded to the four hex digits of a two-byte code; with the map they are CIDs 2
    // and 1.
    const struct
    {
        QByteArray GlyphMap, Shown;
    } Cases[] = {
        {"", "<" + QByteArray::number(A, 16).rightJustified(4, '0')
                 + QByteArray::number(Hyphen, 16).rightJustified(4, '0') + ">"},
        {"/CIDToGIDMap 9 0 R", "<00020001>"},
    };
    for (const auto& C : Cases) {
        TFontPage Page;
        Page.Builder.Set(5, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVuSans /Encoding /Identity-H "
                            "/DescendantFonts [6 0 R] >>");
        Page.Builder.Set(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+DejaVuSans /FontDescriptor 8 0 R "
                                + C.GlyphMap + " >>");
        Page.Builder.Set(8, Descriptor);
        Page.Builder.SetStream(7, "", DejaVuSans());
        // Set in both cases, though only the second font dictionary refers to it.
        Page.Builder.SetStream(9, "", ByCID);
        Page.Content = "BT /F1 12 Tf 10 50 Td " + C.Shown + " Tj ET";
        const QString Html = FullHtml(Page);
        const auto List = Rules(Html);
        ASSERT_EQ(List.size(), 1u) << C.GlyphMap.data();
        EXPECT_EQ(GlyphOf(*List[0].Font, 'A'), A) << C.GlyphMap.data();
        EXPECT_TRUE(Html.contains(u">A-</text>"_s)) << C.GlyphMap.data();
        // Plain text comes from a second load of the same page, without the HTML or the web font.
        EXPECT_EQ(PageText(*Page.Load(true)), u"A-"_s) << C.GlyphMap.data();
    }
}

TEST(PdfWebFonts, TabIsReachedAtTheFourPerEmSpace)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVuSans /Encoding /Identity-H "
                        "/DescendantFonts [6 0 R] /ToUnicode 9 0 R >>");
    Page.Builder.Set(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+DejaVuSans /FontDescriptor 8 0 R >>");
    Page.Builder.Set(8, Descriptor);
    Page.Builder.SetStream(7, "", DejaVuSans());
    // Code 3 is mapped to a tab and code 0x24 to A. With Identity-H and no CIDToGIDMap, these
    // codes are also the glyph numbers expected below.
    Page.Builder.SetStream(9, "", "2 beginbfchar <0003> <0009> <0024> <0041> endbfchar");
    Page.Content = "BT /F1 12 Tf 10 50 Td <00030024> Tj ET";
    const QString Html = FullHtml(Page);
    const auto List = Rules(Html);
    ASSERT_EQ(List.size(), 1u);
    // The page writes the tab as U+2005, so the web font has to map that code point to glyph 3;
    // otherwise the text would not find its glyph.
    EXPECT_EQ(GlyphOf(*List[0].Font, 0x2005), 3u);
    EXPECT_EQ(GlyphOf(*List[0].Font, 'A'), 0x24u);
    EXPECT_TRUE(Html.contains(u">\u2005A</text>"_s));
}

TEST(PdfWebFonts, CompositeGlyphKeepsItsComponents)
{
    // The first composite glyph of the program.
    quint32 Composite = 0, CodePoint = 0xC0;
    // The step still runs after a hit, which leaves CodePoint one past the character found: a hit
    // at 0xC0 ends with 0xC1. That is why CodePoint - 1 is used from here on.
    for (; CodePoint < 0x250 && !Composite; ++CodePoint)
        if (const quint32 G = GlyphOf(DejaVu(), CodePoint); DejaVu().GlyfTable->Glyphs[G].IsComposite())
            Composite = G;
    ASSERT_NE(Composite, 0u);
    // Holds whichever composite glyph was found first, whatever letter it draws.
    const quint32 Aacute = Composite;
    const QByteArray Hex = QByteArray::number(CodePoint - 1, 16).rightJustified(4, '0');
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVuSans /Encoding /Identity-H "
                        "/DescendantFonts [6 0 R] /ToUnicode 9 0 R >>");
    Page.Builder.Set(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+DejaVuSans /FontDescriptor 8 0 R "
                        "/CIDToGIDMap 10 0 R >>");
    Page.Builder.Set(8, Descriptor);
    Page.Builder.SetStream(7, "", DejaVuSans());
    Page.Builder.SetStream(9, "", "1 beginbfchar <0001> <" + Hex + "> endbfchar");
    // Two entries of two bytes: CID 0 goes to glyph 0 and CID 1 to the composite, so the code 0001
    // on the page draws it.
    Page.Builder.SetStream(10, "",
                           QByteArray::fromHex("0000")
                               + QByteArray::fromHex(QByteArray::number(Aacute, 16).rightJustified(4, '0')));
    Page.Content = "BT /F1 12 Tf 10 50 Td <0001> Tj ET";
    const auto List = Rules(FullHtml(Page));
    ASSERT_EQ(List.size(), 1u);
    const TOTFFont& Out = *List[0].Font;
    EXPECT_EQ(GlyphOf(Out, CodePoint - 1), Aacute);
    ASSERT_NE(Out.GlyfTable, nullptr);
    const auto& Glyphs = Out.GlyfTable->Glyphs;
    // The component numbers are read from the installed program and used as indexes into the web
    // font, which works because glyph numbers are kept.
    const std::vector<quint16> Parts = CompositeGlyphComponents(DejaVu().GlyfTable->Glyphs[Aacute]);
    ASSERT_FALSE(Parts.empty());
    const quint32 B = GlyphOf(DejaVu(), 'B');
    ASSERT_LT(B, quint32(Glyphs.size()));
    // A composite only refers to its parts, so an emptied part would be missing from the drawn
    // letter even though the page does not show that part itself.
    for (const quint16 Part : Parts)
        EXPECT_FALSE(Glyphs[Part].Empty) << Part;
    // B is not shown on the page, so its outline must be gone while its slot remains.
    EXPECT_TRUE(Glyphs[B].Empty || Glyphs[B].numberOfContours <= 0);
}

TEST(PdfWebFonts, NoRulesWithEmbeddingOff)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /FirstChar 32 /LastChar 126 "
                        "/Encoding /WinAnsiEncoding /FontDescriptor 8 0 R >>");
    Page.Builder.Set(8, Descriptor);
    Page.Builder.SetStream(7, "", DejaVuSans());
    Page.Content = "BT /F1 12 Tf 10 50 Td (A) Tj ET";
    const QString Html = FullHtml(Page, false);
    // Looks for the bare keyword instead of calling Rules, whose empty list could also mean a rule
    // spelled differently.
    EXPECT_FALSE(Html.contains(u"@font-face"_s));
    EXPECT_TRUE(Html.contains(u">A</text>"_s));
}

}  // namespace
