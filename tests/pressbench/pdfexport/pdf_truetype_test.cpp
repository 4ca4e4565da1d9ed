/*
 * Exercises the TrueType side of the PDF writer against small fonts built from TFontFixture
 * settings, so glyph ids, widths and character maps are known in advance. Some tests compile a
 * fixture to a file and hand its raw tables to the reader or the stripper; others wrap it in
 * TFixtureFont and go through a document's font object. On that path, glyphs and characters are
 * first registered as used, then the document is saved, and the bytes are searched or passed to
 * fontTools and pdftotext. The registrations are state kept by the font and its document, so the
 * order of calls within a test matters.
 */
#include "pdf_font_fixture.h"

#include "pressbench/pdfexport/pdf_truetype.h"

#include "platform/gdi/gdi_font_object.h"
#include "pressbench/pdfexport/pdf_geometry.h"

#include <QtEndian>

namespace {

// A writer font over a private fixture font.
struct TFixtureFont
{
    // Members are built in this order and destroyed in reverse, so the private font is there
    // before the document looks it up by family name and outlives the document and its fonts.
    TPrivateFont Private;
    TPdfDocument Doc;
    // Stays null when the fixture has no path, which is why the tests assert it before use. This
    // struct never deletes it.
    TPdfFontTrueType* Font = nullptr;

    explicit TFixtureFont(const TFontFixture& F, TPdfFontStyles Style = 0) : Private(F)
    {
        if (!Private.Path.isEmpty())
            Font = NewTrueTypeFont(Doc, F.Family, Style);
    }
};

// Gives an empty array when the file can't be opened, so a failed fixture shows up later as a
// missing table or character.
QByteArray ReadFile(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Reads a big-endian word as sfnt tables store it. There is no range check: At + 2 must not exceed
// the size of B.
quint16 BE16(const QByteArray& B, int At)
{
    return qFromBigEndian<quint16>(B.constData() + At);
}

}  // namespace

TEST(PdfExportTrueType, WidthsFollowUnitsPerEm)
{
    struct TCase
    {
        // Width is the advance in thousandths of the em: 1024 of 2048 units gives 500, and 1000 of
        // 2048 gives 488.28, kept as 488. A Width of 0 marks the sizes that are tested through the
        // raw tables only.
        int UnitsPerEm, Advance, Width;
    };
    // 1000 divides, 2048 shifts by 11; 8 and 32768 have no usable bit (no
    // widths; the font layer refuses such fonts, so their tables are read
    // straight from the file).
    QTemporaryDir Dir;
    for (const TCase& C : {TCase{1000, 500, 500}, TCase{2048, 1024, 500}, TCase{2048, 1000, 488}, TCase{8, 4, 0},
                           TCase{32768, 16384, 0}}) {
        TFontFixture F;
        F.Family = QString("QmUpem%1x%2").arg(C.UnitsPerEm).arg(C.Advance);
        F.UnitsPerEm = C.UnitsPerEm;
        F.Advance = C.Advance;
        const QByteArray Font = ReadFile(CompileFontFixture(Dir, F));
        // Cuts one table out of the font file and turns it into the word form ReadFormat4Map
        // takes.
        const auto Table = [&](quint32 Tag) { return FontTableWords(gdi::SfntTable(Font, 0, Tag)); };
        const TFormat4Map Map =
            ReadFormat4Map(Table(MAKE_TABLE_TAG('c', 'm', 'a', 'p')), Table(MAKE_TABLE_TAG('h', 'e', 'a', 'd')),
                           Table(MAKE_TABLE_TAG('h', 'h', 'e', 'a')), Table(MAKE_TABLE_TAG('h', 'm', 't', 'x')), false);
        const auto It = std::find(Map.Chars.begin(), Map.Chars.end(), u'\u0410');
        ASSERT_NE(It, Map.Chars.end()) << C.UnitsPerEm;
        // Chars and Wide run in parallel: the position of a character in Chars is the position of
        // its glyph and width in Wide.
        const TUsedWide Entry = Map.Wide[size_t(It - Map.Chars.begin())];
        EXPECT_EQ(Entry.Glyph, 2);
        EXPECT_EQ(Entry.Width, C.Width) << C.UnitsPerEm << " " << C.Advance;
        EXPECT_FALSE(Map.Symbol);
        if (C.Width == 0)
            continue;
        // The same through an installed-font object: U+0410 has no WinAnsi
        // code, so its width comes from the table reader.
        TFixtureFont Fx(F);
        ASSERT_TRUE(Fx.Font) << C.UnitsPerEm;
        EXPECT_EQ(Fx.Font->GetWideCharWidth(u'\u0410'), C.Width) << C.UnitsPerEm << " " << C.Advance;
    }
}

TEST(PdfExportTrueType, Format4MapAtAnOddOffset)
{
    // The fixture's (3,1) subtable moved behind one padding byte, as
    // PostScript-flavoured fonts may place it.
    QTemporaryDir Dir;
    TFontFixture F;
    F.Family = "QmOddCmap";
    const QByteArray Font = ReadFile(CompileFontFixture(Dir, F));
    const QByteArray Cmap = gdi::SfntTable(Font, 0, MAKE_TABLE_TAG('c', 'm', 'a', 'p'));
    int Sub = -1;
    // A cmap table has its record count at byte 2 and 8-byte records from byte 4: platform,
    // encoding, then a 32-bit offset from the table's start. Sub stays -1 if no (3,1) record
    // exists, which the assertion below catches.
    for (int i = 0; i < BE16(Cmap, 2); ++i)
        if (BE16(Cmap, 4 + 8 * i) == 3 && BE16(Cmap, 6 + 8 * i) == 1)
            Sub = int(qFromBigEndian<quint32>(Cmap.constData() + 8 + 8 * i));
    ASSERT_GT(Sub, 0);
    // A 4-byte header with one record, the 8-byte (3,1) record whose offset is 0x0D, and one
    // padding byte: 4 + 8 + 1 = 13, so the subtable appended next starts at the odd byte 13. The
    // length is passed explicitly because the literal contains zero bytes.
    QByteArray Odd("\0\0\0\x01\0\x03\0\x01\0\0\0\x0D\0", 13);
    // The word at byte 2 of a format 4 subtable is its own length, so exactly that subtable is
    // copied.
    Odd += Cmap.mid(Sub, BE16(Cmap, Sub + 2));
    const auto Table = [&](quint32 Tag) { return FontTableWords(gdi::SfntTable(Font, 0, Tag)); };
    const TFormat4Map Map =
        ReadFormat4Map(FontTableWords(Odd), Table(MAKE_TABLE_TAG('h', 'e', 'a', 'd')),
                       Table(MAKE_TABLE_TAG('h', 'h', 'e', 'a')), Table(MAKE_TABLE_TAG('h', 'm', 't', 'x')), false);
    const auto It = std::find(Map.Chars.begin(), Map.Chars.end(), u'\u0410');
    ASSERT_NE(It, Map.Chars.end());
    EXPECT_EQ(Map.Wide[size_t(It - Map.Chars.begin())].Glyph, 2);
}

TEST(PdfExportTrueType, SymbolMapThroughPrivateUseArea)
{
    // The lookup adds 0xF000 to the character code: 0x41 becomes 0xF041, which the fixture maps to
    // glyph 2. Nothing is mapped for B, so it gives glyph 0.
    TFontFixture F;
    F.Family = "QmSymbolOnly";
    F.SymbolOnly = true;
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    // 'A' is looked up as U+F041 in a font with only a (3,0) map.
    EXPECT_EQ(Fx.Font->GlyphOfChar(u'A'), 2);
    EXPECT_TRUE(Fx.Font->IsSymbolFont());
    // Registering a character must apply the same private-use lookup as GlyphOfChar, or the writer
    // would record glyph 0 for a character that is shown.
    const int Index = Fx.Font->FindOrAddUsedWideChar(u'A');
    EXPECT_EQ(Fx.Font->UsedWide()[size_t(Index)].Glyph, 2);
    EXPECT_EQ(Fx.Font->GlyphOfChar(u'B'), 0);
}

TEST(PdfExportTrueType, Format12MapForAstralCharacters)
{
    TFontFixture F;
    F.Family = "QmAstral";
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    EXPECT_EQ(Fx.Font->AstralGlyph(0x1D400), 2);
    // An unmapped astral character gives glyph 0, and so does 0x40, which lies below the astral
    // range.
    EXPECT_EQ(Fx.Font->AstralGlyph(0x1D401), 0);
    EXPECT_EQ(Fx.Font->AstralGlyph(0x40), 0);
    EXPECT_EQ(Fx.Font->FindOrAddUsedAstral(0x1D400), 0);
    EXPECT_EQ(Fx.Font->FindOrAddUsedAstral(0x1D400), 0) << "found again";
    // The result is an index into UsedAstral, so 0 is a success and -1 is the failure. A character
    // without a glyph must not be added, hence the size of 1 below.
    EXPECT_EQ(Fx.Font->FindOrAddUsedAstral(0x1D401), -1);
    ASSERT_EQ(Fx.Font->UsedAstral().size(), 1u);
    EXPECT_EQ(Fx.Font->UsedAstral()[0].Width, 500);
}

TEST(PdfExportTrueType, LigatureGlyphGetsItsComponentsText)
{
    TFontFixture F;
    F.Family = "QmLiga";
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    // Glyph 5 has no character of its own and takes its text from the ligature's components, while
    // glyph 2 is reached through the character map and gets no entry.
    const quint16 Glyphs[] = {5, 2};  // f_i, A
    Fx.Font->RegisterShapedGlyphText(Glyphs, 2);
    const int Text = Fx.Font->FindGlyphLogicalText(5);
    ASSERT_GE(Text, 0);
    EXPECT_EQ(Fx.Font->GlyphLogicalTexts()[size_t(Text)].Text, "fi");
    EXPECT_EQ(Fx.Font->FindGlyphLogicalText(2), -1) << "a mapped glyph needs no text";

    // Written through ToUnicode for the shaped glyph.
    Fx.Doc.SetCompressionMethod(cmNone);
    TPdfPage* Page = Fx.Doc.AddPage();
    int Width = 0;
    EXPECT_EQ(Fx.Font->MapShapedGlyph(5, Width), 5);
    EXPECT_EQ(Width, 500);
    UseFontOnPage(Page, Fx.Font->CreateUnicodeFont());
    const QByteArray Pdf = SavedBytes(Fx.Doc);
    // Glyph 0005 maps to two UTF-16 units, 0066 for f and 0069 for i.
    EXPECT_TRUE(Pdf.contains("<0005> <00660069>")) << Pdf.constData();
}

TEST(PdfExportTrueType, FakeBoldOnlyForRegularWeightThatIsEmbedded)
{
    struct TCase
    {
        int Weight;
        bool MacBold, Embed, Expected;
    };
    int n = 0;
    // Weight 5 is answered like 400 and weight 7 like 700, so small weight values count as well.
    // The third case differs from the second only in weight, the fourth only in the Mac bold flag.
    for (const TCase& C :
         {TCase{400, false, false, false}, TCase{400, false, true, true}, TCase{700, false, true, false},
          TCase{400, true, true, false}, TCase{5, false, true, true}, TCase{7, false, true, false}}) {
        TFontFixture F;
        // A family name of its own for each case, since the font is looked up by that name.
        F.Family = QString("QmWeight%1").arg(n++);
        F.WeightClass = C.Weight;
        F.MacBold = C.MacBold;
        TFixtureFont Fx(F, pfsBold);
        ASSERT_TRUE(Fx.Font);
        // Set after the font was created: FakeBoldNeeded reads the document's setting when it is
        // asked, not when the font is made.
        Fx.Doc.SetEmbeddedTTF(C.Embed);
        EXPECT_EQ(Fx.Font->FakeBoldNeeded(), C.Expected) << C.Weight << " " << C.MacBold << " " << C.Embed;
    }
    TFontFixture F;
    F.Family = "QmNotBoldStyle";
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    // Embedding is switched on so that the false below can come only from the style, not from a
    // font that isn't embedded.
    Fx.Doc.SetEmbeddedTTF(true);
    EXPECT_FALSE(Fx.Font->FakeBoldNeeded()) << "only a bold style asks";
}

TEST(PdfExportTrueType, StripFontTablesRewritesDirectory)
{
    struct TCase
    {
        QStringList Extra;
        // The three search fields follow from the table count. For 10 tables the largest power of
        // two is 8, so the range is 8 * 16 = 128, the selector is log2(8) = 3 and the shift is 10
        // * 16 - 128 = 32; for 8 tables the shift is 0.
        int Tables, SearchRange, Selector, RangeShift;
    };
    QTemporaryDir Dir;
    int n = 0;
    for (const TCase& C : {TCase{{"cvt ", "fpgm", "prep"}, 10, 128, 3, 32}, TCase{{"prep"}, 8, 128, 3, 0}}) {
        TFontFixture F;
        F.Family = QString("QmStrip%1").arg(n++);
        F.ExtraTables = C.Extra;
        const QString Path = CompileFontFixture(Dir, F);
        ASSERT_FALSE(Path.isEmpty());
        const QByteArray Stripped = StripFontTables(ReadFile(Path));
        // Bytes 4 to 11 of the file header hold the table count and the three search fields. The
        // counts 10 and 8 differ by the two extra tables, so cvt, fpgm and prep survive the
        // stripping.
        EXPECT_EQ(BE16(Stripped, 4), C.Tables);
        EXPECT_EQ(BE16(Stripped, 6), C.SearchRange);
        EXPECT_EQ(BE16(Stripped, 8), C.Selector);
        EXPECT_EQ(BE16(Stripped, 10), C.RangeShift);
        const QString Out = Dir.filePath(F.Family + "-stripped.ttf");
        ASSERT_TRUE(WriteFileBytes(Out, Stripped));
        // fontTools verifies the table checksums and the whole-file sum.
        const TToolRun Check = RunFontTools(
            Out, QByteArray("f['glyf'];f['cmap']\nassert 'GSUB' not in f and 'name' not in f\n") + WholeFileSumCheck);
        EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    }
    // Six bytes are fewer than the 12-byte sfnt header, and such input comes back unchanged.
    const QByteArray Short("\0\1\0\0\0\0", 6);
    EXPECT_EQ(StripFontTables(Short), Short);
}

TEST(PdfExportTrueType, CharacterClasses)
{
    EXPECT_EQ(PresentationFormClass(0xFB01), 2);
    EXPECT_EQ(PresentationFormClass(0xFDF2), 1);
    EXPECT_EQ(PresentationFormClass(0xFEF5), 0);
    EXPECT_EQ(PresentationFormClass(u'a'), -1);
    EXPECT_TRUE(IsPersianLetter(0x06CC));
    EXPECT_FALSE(IsPersianLetter(0x064A));
    EXPECT_TRUE(IsUrduLetter(0x06BE));
    EXPECT_TRUE(IsUrduLetter(0xFBA8));
    EXPECT_FALSE(IsUrduLetter(0x0647));
    EXPECT_TRUE(IsRightToLeftText(u"\u0644\u0627"));
    // A single Latin letter is enough to make the answer false, and empty text is not
    // right-to-left either.
    EXPECT_FALSE(IsRightToLeftText(u"\u0644a"));
    EXPECT_FALSE(IsRightToLeftText(u""));
    EXPECT_EQ(NormalizePresentationForm(0xFB01), "fi");
    EXPECT_EQ(NormalizePresentationForm(0xFE70), QString::fromUtf16(u"\u064B")) << "the space before the mark goes";
    EXPECT_EQ(NormalizePresentationForm(u'a'), QString());
    EXPECT_EQ(GsubFeaturePriority("liga"), 1);
    EXPECT_EQ(GsubFeaturePriority("init"), 0);
    EXPECT_EQ(GsubFeaturePriority("kern"), 5);
}

TEST(PdfExportTrueType, ShapedGlyphsMapToCharactersOrStayShaped)
{
    TFontFixture F;
    F.Family = "QmShaped";
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    EXPECT_EQ(Fx.Font->ZeroWidthSpaceGlyph(), 6) << "empty and zero-width";
    // Asking for the zero-width space glyph has a side effect: it registers U+200B as used.
    EXPECT_EQ(Fx.Font->UsedWideChar(), std::vector<char16_t>{u'\u200B'}) << "registered for the writer";
    int Width = -1;
    EXPECT_EQ(Fx.Font->MapShapedGlyph(3, Width), 3);  // glyph of f: the character is registered
    EXPECT_EQ(Width, 500);
    // The list is sorted by character, not by order of use: f came second but stands first. Adding
    // a character can therefore shift the index of one registered earlier.
    EXPECT_EQ(Fx.Font->UsedWideChar(), (std::vector<char16_t>{u'f', u'\u200B'}));
    EXPECT_TRUE(Fx.Font->UsedShaped().empty());
    EXPECT_EQ(Fx.Font->MapShapedGlyph(5, Width), 5);  // the ligature has no character
    ASSERT_EQ(Fx.Font->UsedShaped().size(), 1u);
    // Glyph 0 still gets a width, the font's default, but leaves no entry behind.
    EXPECT_EQ(Fx.Font->MapShapedGlyph(0, Width), 0);
    EXPECT_EQ(Width, Fx.Font->DefaultWidth());
    EXPECT_EQ(Fx.Font->UsedShaped().size(), 1u) << "glyph 0 is never registered";
}

TEST(PdfExportTrueType, GlyphListSubsetKeepsGlyphIds)
{
    TFontFixture F;
    F.Family = "QmGlyphList";
    F.ExtraTables = {"cvt ", "fpgm", "prep"};
    TFixtureFont Fx(F);
    ASSERT_TRUE(Fx.Font);
    Fx.Doc.SetEmbeddedTTF(true);
    Fx.Doc.SetCompressionMethod(cmNone);
    TPdfPage* Page = Fx.Doc.AddPage();
    const quint16 Ligature = 5;  // f_i: by glyph only
    Fx.Font->RegisterShapedGlyphText(&Ligature, 1);
    int Width = 0;
    Fx.Font->MapShapedGlyph(Ligature, Width);
    // Glyph 2 is registered through U+1D400 alone, so ToUnicode must give it that character and
    // not A, which shares the glyph.
    ASSERT_EQ(Fx.Font->FindOrAddUsedAstral(0x1D400), 0);
    TPdfFontTrueType* Companion = Fx.Font->CreateUnicodeFont();
    UseFontOnPage(Page, Companion);
    // The text operator names the glyphs 5 and 2 directly, so the subset must keep glyph ids or
    // the page would show other glyphs.
    Fx.Doc.Canvas()->Contents()->Writer().Add("BT /").Add(Companion->ShortCut()).Add(" 12 Tf <00050002> Tj ET\n");
    QTemporaryDir Dir;
    const QString Path = SaveAndCheck(Fx.Doc, Dir, "glyphs.pdf");
    QFile Saved(Path);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QByteArray Pdf = Saved.readAll();
    const qsizetype Length1 = Pdf.indexOf("/Length1");
    // The embedded font is the stream whose dictionary has Length1. The 7 skips "stream" and its
    // line end; as nothing is compressed, the bytes up to endstream are the font file itself.
    const qsizetype Start = Pdf.indexOf("stream\n", Length1) + 7;
    ASSERT_GT(Length1, 0);
    const QString Subset = Dir.filePath("subset.ttf");
    ASSERT_TRUE(WriteFileBytes(Subset, Pdf.mid(Start, Pdf.indexOf("\nendstream", Start) - Start)));
    // The kept glyphs have their outlines at their old ids; f and i are gone.
    const TToolRun Check = RunFontTools(Subset, "g=f['glyf']\n"
                                                "o=f.getGlyphOrder()\n"
                                                "assert g[o[5]].numberOfContours==1 and g[o[2]].numberOfContours==1\n"
                                                "assert g[o[3]].numberOfContours==0 and g[o[4]].numberOfContours==0\n");
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    // U+1D400 is written as a surrogate pair: 0x1D400 - 0x10000 = 0xD400, whose upper ten bits are
    // 0x35 and lower ten are 0, giving D835 DC00.
    EXPECT_TRUE(Pdf.contains("<0002> <D835DC00>")) << "the astral character in ToUnicode";
    EXPECT_TRUE(Pdf.contains("<0005> <00660069>")) << "the ligature's text";
    const TToolRun Text = RunTool("pdftotext", {Path, "-"});
    EXPECT_TRUE(QString::fromUtf8(Text.Output).contains(QString::fromUtf16(u"fi\U0001D400")))
        << Text.Output.constData();
}

TEST(PdfExportTrueType, ArabicOrPersianReadingFollowsTheDocument)
{
    // x0 is drawn for the medial forms of both yehs; x1 is peh itself.
    struct TCase
    {
        bool PersianText;
        char16_t Expected;
    };
    int n = 0;
    for (const TCase& C : {TCase{false, 0x064A}, TCase{true, 0x06CC}}) {
        TFontFixture F;
        F.Family = QString("QmYeh%1").arg(n++);
        F.ExtraGlyphs = 2;
        // U+FEF4 decomposes to the Arabic yeh U+064A and U+FBFF to the Persian yeh U+06CC, so
        // glyph 7 alone can't tell which was meant.
        F.ExtraMaps = {"0xfef4=x0", "0xfbff=x0", "0x67e=x1"};
        TFixtureFont Fx(F);
        ASSERT_TRUE(Fx.Font);
        const quint16 Glyphs[] = {7, 8};
        // The Persian case also passes glyph 8, peh, a letter Arabic lacks, and that sets the
        // document's evidence. The other case stops after glyph 7.
        Fx.Font->RegisterShapedGlyphText(Glyphs, C.PersianText ? 2 : 1);
        EXPECT_EQ(Fx.Font->FindGlyphLogicalText(7), -1) << "decided at the end";
        EXPECT_EQ(Fx.Doc.GlyphPersianEvidence(), C.PersianText);
        // The choice has to wait for this call because evidence may turn up after the ambiguous
        // glyph, as peh does here; until then the glyph has no text.
        Fx.Font->ResolveGlyphTextChoices();
        const int Text = Fx.Font->FindGlyphLogicalText(7);
        ASSERT_GE(Text, 0);
        EXPECT_EQ(Fx.Font->GlyphLogicalTexts()[size_t(Text)].Text, QString(QChar(C.Expected)));
    }
}
