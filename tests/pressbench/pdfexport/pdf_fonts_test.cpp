/*
 * Checks the fonts of exported PDFs, from lookups in a document to the bytes of embedded subsets.
 * Most tests register a small fixture font or use an installed one, make a TPdfFontTrueType for it
 * and write characters with ShowText. They then search the saved PDF, or pass it to pdffonts,
 * pdftotext and fontTools. Behind one font stands a pair: a simple font for WinAnsi characters and
 * a composite companion for the rest. Searching the saved bytes needs compression switched off
 * before saving.
 */
#include "pdf_font_fixture.h"

#include "pressbench/pdfexport/crc32c.h"
#include "pressbench/pdfexport/pdf_text_runs.h"
#include "pressbench/pdfexport/pdf_xref.h"

#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_match.h"

#include <QRegularExpression>

namespace {

// Draws Text with the font pair: WinAnsi bytes through the simple font,
// everything else as two-byte codes through the composite companion.
void ShowText(TPdfDocument& Doc, TPdfFontTrueType* Font, const QString& Text)
{
    // Writes to the last page, so the document must have one already.
    TPdfPage* Page = Doc.RawPages().back();
    TPdfWrite& W = Doc.Canvas()->Contents()->Writer();
    W.Add("BT 20 700 Td\n");
    // Goes through UTF-16 units, so a character beyond U+FFFF would arrive as two surrogates. Each
    // character gets its own Tf and Tj, but all stand in one text object, where each Tj moves the
    // position on and the text stays on one line.
    for (QChar C : Text) {
        const int Code = WinAnsiCode(C.unicode());
        // Codes below 32, and the negative result for characters outside WinAnsi, both lead to the
        // composite branch.
        if (Code >= 32) {
            UseFontOnPage(Page, Font);
            Font->AddUsedWinAnsiChar(quint8(Code));
            W.Add('/').Add(Font->ShortCut()).Add(" 12 Tf <").AddHex(QByteArray(1, char(Code))).Add("> Tj\n");
        } else {
            // Runs for each such character, yet 250 of them must end in a single character map in
            // a later test, so repeated calls have to give the same companion.
            TPdfFontTrueType* Companion = Font->CreateUnicodeFont();
            UseFontOnPage(Page, Companion);
            // The used characters are recorded on the simple font, not on the companion; only the
            // resource name comes from the companion. The code written is the CID, which differs
            // from the glyph id when two characters share a glyph.
            const int Index = Font->FindOrAddUsedWideChar(C.unicode());
            const quint16 Glyph = Font->UsedWide()[size_t(Index)].Glyph;
            W.Add('/').Add(Companion->ShortCut()).Add(" 12 Tf <").AddHex4(Font->CidOfChar(C.unicode(), Glyph));
            W.Add("> Tj\n");
        }
    }
    W.Add("ET\n");
}

// The bytes of the first embedded font file of an uncompressed PDF: a
// TrueType file (its dictionary has /Length1) or an OpenType one.
QByteArray FirstFontFile(const QByteArray& Pdf)
{
    // The key lies in the dictionary of the font file, so the next stream after it is the font
    // itself. Searching for a stream at once would find page contents or other data.
    qsizetype Key = Pdf.indexOf("/Length1");
    if (Key < 0)
        Key = Pdf.indexOf("/OpenType");
    const qsizetype Start = Pdf.indexOf("stream\n", Key);
    const qsizetype End = Pdf.indexOf("\nendstream", Start);
    // The 7 is the length of "stream\n". When no key was found the two searches still run, and the
    // test of Key discards what they return.
    return Key < 0 || Start < 0 || End < 0 ? QByteArray() : Pdf.mid(Start + 7, End - Start - 7);
}

}  // namespace

TEST(PdfExportFonts, StandardFontWidthsAndLookups)
{
    TPdfDocument Doc;
    // Type 1 fonts are enrolled by hand, and the short names count up in the order of enrolment.
    auto* Helvetica = new TPdfFontType1(Doc.Xref(), "Helvetica", StandardFontWidths(1));
    Doc.EnrollFont(Helvetica);
    auto* Courier = new TPdfFontType1(Doc.Xref(), "Courier", StandardFontWidths(2));
    Doc.EnrollFont(Courier);
    EXPECT_EQ(Helvetica->ShortCut(), "F0");
    EXPECT_EQ(Courier->ShortCut(), "F1");
    EXPECT_EQ(Helvetica->GetAnsiCharWidth("A W", 0), 667);
    // The second argument is a position in the text, not a character: 0 picks the A, 2 the W.
    EXPECT_EQ(Helvetica->GetAnsiCharWidth("A W", 2), 944);
    EXPECT_EQ(Helvetica->GetAnsiCharWidth("\x80", 0), 556) << "the euro of WinAnsi";
    EXPECT_EQ(Helvetica->Ascent(), 905);
    EXPECT_EQ(Courier->GetAnsiCharWidth("i", 0), 600);
    EXPECT_EQ(Courier->Descent(), -300);
    // A local object, since it is not enrolled and so not left to the document.
    TPdfFontType1 Times(Doc.Xref(), "Times-Roman", StandardFontWidths(0));
    EXPECT_EQ(Times.GetAnsiCharWidth("\xA0", 0), 0) << "no-break space has width 0 in the table";
    EXPECT_EQ(Doc.FindStandardFont("Courier"), Courier);
    EXPECT_EQ(Doc.FindStandardFont("Courier-Bold"), nullptr);
    // A negative index is what the family lookup gives for an unknown family, so it must find
    // nothing.
    EXPECT_EQ(Doc.FindTrueTypeFont(-1, 0, 1), nullptr);
    // The widths begin at the space: 278 for it, 278 for the exclamation mark, 355 for the double
    // quote.
    EXPECT_TRUE(WrittenBy(*Helvetica->Data()->PdfArrayByName("Widths")).startsWith("[278 278 355 "));
}

TEST(PdfExportFonts, TrueTypeLookupsByFamilyStyleAndLogFont)
{
    TFontFixture F;
    F.Family = "QmLookup";
    TPrivateFont Private(F);
    ASSERT_FALSE(Private.Path.isEmpty());
    // Counted after the private font is registered and before the document exists, so the
    // difference at the end is the document's alone.
    const quint32 Objects = GetGuiResources(GR_GDIOBJECTS);
    // Held by pointer so that the test can end the document's life before its last check.
    auto Owner = std::make_unique<TPdfDocument>();
    TPdfDocument& Doc = *Owner;
    TPdfFontTrueType* Regular = NewTrueTypeFont(Doc, "QmLookup");
    TPdfFontTrueType* Bold = NewTrueTypeFont(Doc, "QmLookup", pfsBold);
    const int Index = Doc.TrueTypeFamilyIndex("QmLookup");
    EXPECT_EQ(Doc.FindTrueTypeFont(Index, 0, DEFAULT_CHARSET), Regular);
    EXPECT_EQ(Doc.FindTrueTypeFont(Index, pfsBold, DEFAULT_CHARSET), Bold);
    // A missing style gives null; the lookup does not fall back to the nearest style. The charset
    // must match as well.
    EXPECT_EQ(Doc.FindTrueTypeFont(Index, pfsItalic, DEFAULT_CHARSET), nullptr);
    EXPECT_EQ(Doc.FindTrueTypeFont(Index, 0, SYMBOL_CHARSET), nullptr);
    LOGFONTW Log = Bold->LogFont();
    Log.lfFaceName = "qmlookup";
    EXPECT_EQ(Doc.FindFontByLogFont(Log), Bold) << "face names compare without case";
    Log.lfItalic = 1;
    EXPECT_EQ(Doc.FindFontByLogFont(Log), nullptr);
    // The companion has the same family and style as Regular, so a lookup that ignored the
    // composite kind could return it. It is also the third entry of the font list.
    TPdfFontTrueType* Companion = Regular->CreateUnicodeFont();
    EXPECT_TRUE(Companion->Unicode());
    EXPECT_EQ(Companion->WinAnsiFont(), Regular);
    EXPECT_EQ(Doc.FindTrueTypeFont(Index, 0, DEFAULT_CHARSET), Regular) << "never the companion";
    EXPECT_EQ(Doc.FontList().size(), 3u);
    EXPECT_EQ(Regular->Name(), "QmLookup");
    EXPECT_EQ(Bold->Name(), "QmLookup,Bold");
    // Doc and all the font pointers are invalid from here on.
    Owner.reset();
    EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), Objects) << "fonts and device contexts go with the document";
}

// Documents keep what the platform binds a name to while the fonts stay: a
// private font registered or removed between two documents must be seen.
TEST(PdfExportFonts, FamilyBindingsFollowPrivateFonts)
{
    const QString Family = "QmBoundLater";
    // Every lookup uses a fresh document, so an answer that is kept must be kept outside the
    // documents.
    EXPECT_LT(TPdfDocument().TrueTypeFamilyIndex(Family), 0) << "not installed yet";
    EXPECT_LT(TPdfDocument().TrueTypeFamilyIndex(Family), 0) << "the kept answer";
    {
        // The block ends the private font's life, which unregisters it before the last lookup.
        TFontFixture F;
        F.Family = Family;
        TPrivateFont Private(F);
        ASSERT_FALSE(Private.Path.isEmpty());
        EXPECT_GE(TPdfDocument().TrueTypeFamilyIndex(Family), 0) << "bound once registered";
    }
    EXPECT_LT(TPdfDocument().TrueTypeFamilyIndex(Family), 0) << "unbound once removed";
}

TEST(PdfExportFonts, CharactersSharingAGlyphGetAnAliasCode)
{
    TFontFixture F;
    F.Family = "QmAlias";
    TPrivateFont Private(F);
    ASSERT_FALSE(Private.Path.isEmpty());
    TPdfDocument Doc;
    Doc.SetEmbeddedTTF(true);
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    TPdfFontTrueType* Font = NewTrueTypeFont(Doc, "QmAlias");
    // The A goes through the simple font. U+0410 comes first among the wide characters and takes
    // glyph 2 as its code; U+0391 has the same glyph and needs another code. Ids 0 to 6 are taken,
    // so it gets 7. The second U+0410 reuses code 2.
    ShowText(Doc, Font, QString::fromUtf16(u"A\u0410\u0391\u0410"));
    EXPECT_EQ(Font->CidOfChar(u'\u0410', 2), 2) << "the first owner keeps the glyph id";
    EXPECT_EQ(Font->CidOfChar(u'\u0391', 2), 7) << "the alias follows the font's 7 glyphs";
    QTemporaryDir Dir;
    const QString Path = SaveAndCheck(Doc, Dir, "alias.pdf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Pdf = File.readAll();
    // Code 7 is listed before code 2, although U+0410 was shown first.
    EXPECT_TRUE(Pdf.contains("/W [7[500]2[500]]")) << Pdf.constData();
    // A code has one Unicode value in this map. If both characters were written as 2, one of them
    // would be extracted as the other.
    EXPECT_TRUE(Pdf.contains("<0007> <0391>"));
    EXPECT_TRUE(Pdf.contains("<0002> <0410>"));
    // Glyph 7 does not exist in the font, so the map has to lead code 7 back to glyph 2.
    EXPECT_TRUE(Pdf.contains("/CIDToGIDMap"));
    const TToolRun Fonts = RunTool("pdffonts", {Path});
    // The tag has six letters from A to P. The three yes columns are embedded, subset and Unicode
    // map.
    EXPECT_TRUE(QString(Fonts.Output)
                    .contains(QRegularExpression("[A-P]{6}\\+QmAlias\\s+CID TrueType\\s+Identity-H\\s+yes yes yes")))
        << Fonts.Output.constData();
    EXPECT_TRUE(
        QString(Fonts.Output).contains(QRegularExpression("[A-P]{6}\\+QmAlias\\s+TrueType\\s+WinAnsi\\s+yes yes")))
        << Fonts.Output.constData();
    const TToolRun Text = RunTool("pdftotext", {Path, "-"});
    EXPECT_TRUE(QString::fromUtf8(Text.Output).contains(QString::fromUtf16(u"A\u0410\u0391\u0410")))
        << Text.Output.constData();
}

TEST(PdfExportFonts, NonAsciiFamiliesTakeThePostScriptName)
{
    struct TCase
    {
        QString PostScript;
        QByteArray Expected;
    };
    // The font layer names private faces in ASCII only, so the document's
    // non-ASCII family entry is realised with an ASCII face name.
    const QString Hangul = QString::fromUtf16(u"Qm\uD55C\uAE00");
    // Without a PostScript name, the ASCII part of the family is followed by the checksum of the
    // whole UTF-8 name. The number drops leading zeros, so it is padded to eight digits.
    const QByteArray Crc = QByteArray::number(Crc32C(0, Hangul.toUtf8()), 16).rightJustified(8, '0');
    int n = 0;
    // The style suffix is added even where the PostScript name already ends in Bold.
    for (const TCase& C : {TCase{"QmHangul-Bold", "QmHangul-Bold,Bold"}, TCase{"", "Qm" + Crc + ",Bold"}}) {
        TFontFixture F;
        // Each case has a family of its own, so the second cannot meet the face of the first.
        F.Family = QString("QmPsName%1").arg(n++);
        F.PostScriptName = C.PostScript;
        TPrivateFont Private(F);
        ASSERT_FALSE(Private.Path.isEmpty());
        TPdfDocument Doc;
        Doc.AddTrueTypeFont(Hangul);
        LOGFONTW Log;
        Log.lfHeight = -1000;
        Log.lfWeight = FW_BOLD;
        Log.lfFaceName = F.Family;
        auto* Font = new TPdfFontTrueType(&Doc, Doc.TrueTypeFamilyIndex(Hangul), pfsBold, Log);
        EXPECT_EQ(Font->Name(), C.Expected);
    }
}

TEST(PdfExportFonts, WinAnsiOnlyFontWithoutEmbeddingStaysSimple)
{
    TFontFixture F;
    F.Family = "QmWinAnsiOnly";
    TPrivateFont Private(F);
    ASSERT_FALSE(Private.Path.isEmpty());
    TPdfDocument Doc;
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    TPdfFontTrueType* Font = NewTrueTypeFont(Doc, F.Family);
    ShowText(Doc, Font, "Af");
    const QByteArray Pdf = SavedBytes(Doc);
    // A is 65 and f is 102, so the array has 102 - 65 + 1 = 38 entries, with 0 for the 36 unused
    // codes between them.
    EXPECT_TRUE(Pdf.contains("/FirstChar 65/LastChar 102/Widths [500 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
                             "0 0 0 0 0 0 0 0 0 0 0 0 500 ]"))
        << Pdf.constData();
    EXPECT_FALSE(Pdf.contains("/FontFile2"));
    // Both characters are WinAnsi, so ShowText never asks for a companion, and no composite font
    // or Unicode map may appear.
    EXPECT_FALSE(Pdf.contains("/DescendantFonts"));
    EXPECT_FALSE(Pdf.contains("/ToUnicode"));
}

TEST(PdfExportFonts, CidToGidMapUsesPredictorFrom100Bytes)
{
    struct TCase
    {
        int ExtraGlyphs;
        bool Predictor;
    };
    // The map holds two bytes per code. With 32 extra glyphs there are 39 glyphs and one alias, 40
    // entries or 80 bytes; with 52 there are 59 and one alias, 60 entries or 120 bytes. The two
    // cases lie on either side of 100.
    for (const TCase& C : {TCase{32, false}, TCase{52, true}}) {
        TFontFixture F;
        F.Family = QString("QmMap%1").arg(C.ExtraGlyphs);
        F.ExtraGlyphs = C.ExtraGlyphs;
        TPrivateFont Private(F);
        ASSERT_FALSE(Private.Path.isEmpty());
        // Compression keeps its default here, since a predictor is a parameter of the Flate
        // filter.
        TPdfDocument Doc;
        Doc.SetEmbeddedTTF(true);
        TPdfFontTrueType* Font = NewTrueTypeFont(Doc, F.Family);
        // Adding A as a wide character gives it glyph 2, which forces U+0410 onto an alias and
        // makes the map necessary.
        Font->FindOrAddUsedWideChar(u'A');
        Font->FindOrAddUsedWideChar(u'\u0410');
        ASSERT_TRUE(Font->HasCidAliases());
        TPdfStream* Map = Font->CidToGidMapStream();
        const QByteArray Dict = WrittenBy(Map->Attributes());
        EXPECT_EQ(Dict.contains("/Predictor 11"), C.Predictor) << Dict.constData();
        if (C.Predictor) {
            EXPECT_TRUE(Dict.contains("/Columns 60")) << Dict.constData();
        }
    }
}

TEST(PdfExportFonts, TwoHundredFiftyCharactersMakeThreeBfCharBlocks)
{
    if (!FamilyInstalled("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    TPdfDocument Doc;
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    TPdfFontTrueType* Font = NewTrueTypeFont(Doc, "DejaVu Sans");
    QString Text;
    std::vector<quint16> Seen;
    for (char16_t c = 0x0400; Text.size() < 250 && c < 0x2000; ++c) {
        const quint16 Glyph = Font->GlyphOfChar(c);
        // Glyph 0 means the face lacks the character. Shared glyphs would need alias codes, and
        // WinAnsi characters would go to the simple font and miss the count.
        if (Glyph == 0 || std::find(Seen.begin(), Seen.end(), Glyph) != Seen.end() || WinAnsiCode(c) >= 0)
            continue;
        Seen.push_back(Glyph);
        Text += QChar(c);
    }
    ASSERT_EQ(Text.size(), 250);
    ShowText(Doc, Font, Text);
    const QByteArray Pdf = SavedBytes(Doc);
    // 250 characters split into 99 + 99 + 52.
    EXPECT_EQ(Pdf.count("99 beginbfchar"), 2);
    EXPECT_EQ(Pdf.count("52 beginbfchar"), 1);
    EXPECT_FALSE(Pdf.contains("/FontFile2")) << "no embedding asked";
}

// The character map of an installed face is shared by the documents of the
// process: every document finds the same glyphs and widths, and a face
// keeps its own (a fixed-pitch face's widths are not a proportional one's).
TEST(PdfExportFonts, InstalledFacesKeepTheirMapsAcrossDocuments)
{
    if (!FamilyInstalled("DejaVu Sans") || !FamilyInstalled("DejaVu Sans Mono"))
        GTEST_SKIP() << "DejaVu Sans and DejaVu Sans Mono are not both installed";
    const QString Text = QString::fromUtf16(u"\u0416\u03A9\u2192");
    std::vector<std::vector<TUsedWide>> Rounds;
    std::unique_ptr<TPdfDocument> Kept;
    for (int Round = 0; Round < 3; ++Round) {
        auto Doc = std::make_unique<TPdfDocument>();
        Doc->AddPage();
        std::vector<TUsedWide> Seen;
        for (const char* Family : {"DejaVu Sans", "DejaVu Sans Mono"}) {
            TPdfFontTrueType* Font = NewTrueTypeFont(*Doc, Family);
            // Copies the entries, so the results of a round outlive its document.
            for (QChar C : Text)
                Seen.push_back(Font->UsedWide()[size_t(Font->FindOrAddUsedWideChar(C.unicode()))]);
        }
        Rounds.push_back(Seen);
        // Round 1 reads the faces while the first document lives, and round 2 also after the
        // document of round 1 is gone.
        if (Round == 0)
            Kept = std::move(Doc);  // alive while the next documents read the faces
    }
    for (const TUsedWide& W : Rounds[0])
        EXPECT_NE(W.Glyph, 0);
    const size_t N = size_t(Text.size());
    // Entries 0 to 2 belong to the proportional face and 3 to 5 to Mono, so these two are the same
    // character in both.
    EXPECT_NE(Rounds[0][0].Width, Rounds[0][N].Width) << "Mono took the proportional face's widths";
    for (size_t r = 1; r < Rounds.size(); ++r)
        for (size_t i = 0; i < Rounds[0].size(); ++i) {
            EXPECT_EQ(Rounds[r][i].Glyph, Rounds[0][i].Glyph) << r << " " << i;
            EXPECT_EQ(Rounds[r][i].Width, Rounds[0][i].Width) << r << " " << i;
        }
}

TEST(PdfExportFonts, EmbeddedSubsetsOfInstalledFonts)
{
    if (!FamilyInstalled("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    TPdfDocument Doc;
    Doc.SetEmbeddedTTF(true);
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    TPdfFontTrueType* Font = NewTrueTypeFont(Doc, "DejaVu Sans");
    // The mu is the Greek letter U+03BC, not the micro sign of WinAnsi, so it goes through the
    // companion. The text thus uses both fonts.
    ShowText(Doc, Font, QString::fromUtf16(u"Hello \u03A9\u03BC\u03AD\u03B3\u03B1 \u0416"));
    QTemporaryDir Dir;
    const QString Path = SaveAndCheck(Doc, Dir, "dejavu.pdf");
    QFile Saved(Path);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QString Subset = Dir.filePath("subset.ttf");
    // An empty result would be written too, and then fail to load in fontTools.
    ASSERT_TRUE(WriteFileBytes(Subset, FirstFontFile(Saved.readAll())));
    // The subset loads with correct table checksums and whole-file sum.
    const TToolRun Check = RunFontTools(Subset, QByteArray("assert sorted(f.keys())==['GlyphOrder','cmap','cvt ',"
                                                           "'fpgm','glyf','head','hhea','hmtx','loca','maxp','prep']"
                                                           ",sorted(f.keys())\n")
                                                    + WholeFileSumCheck);
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
    const TToolRun Fonts = RunTool("pdffonts", {Path});
    const QString Listing = QString::fromUtf8(Fonts.Output);
    EXPECT_TRUE(
        Listing.contains(QRegularExpression("[A-P]{6}\\+DejaVuSans\\s+CID TrueType\\s+Identity-H\\s+yes yes yes")))
        << Fonts.Output.constData();
    EXPECT_TRUE(Listing.contains(QRegularExpression("[A-P]{6}\\+DejaVuSans\\s+TrueType\\s+WinAnsi\\s+yes yes")))
        << Fonts.Output.constData();
    const TToolRun Text = RunTool("pdftotext", {Path, "-"});
    // All whitespace is removed, as pdftotext adds line ends and a form feed of its own.
    const QString Extracted = QString::fromUtf8(Text.Output).remove(QRegularExpression("\\s"));
    EXPECT_EQ(Extracted, QString::fromUtf16(u"Hello\u03A9\u03BC\u03AD\u03B3\u03B1\u0416")) << Text.Output.constData();
}

TEST(PdfExportFonts, CollectionFaceIsSubsetWithItsIndex)
{
    if (!FamilyInstalled("Noto Sans CJK KR"))
        GTEST_SKIP() << "Noto Sans CJK is not installed";
    TPdfDocument Doc;
    Doc.SetEmbeddedTTF(true);
    Doc.SetCompressionMethod(cmNone);
    Doc.AddPage();
    TPdfFontTrueType* Font = NewTrueTypeFont(Doc, "Noto Sans CJK KR");
    // Both characters lie outside WinAnsi, so the companion's font is the only one put on the
    // page.
    ShowText(Doc, Font, QString::fromUtf16(u"\uD55C\uAE00"));
    const QByteArray Pdf = SavedBytes(Doc);
    const QByteArray Subset = FirstFontFile(Pdf);
    ASSERT_FALSE(Subset.isEmpty());
    EXPECT_FALSE(Subset.startsWith("ttcf")) << "one face, not the collection";
    QTemporaryDir Dir;
    ASSERT_TRUE(WriteFileBytes(Dir.filePath("subset.otf"), Subset));
    // The faces of a collection differ in their family name, so this shows that the right one was
    // cut out.
    const TToolRun Name = RunFontTools(Dir.filePath("subset.otf"), "print(f['name'].getDebugName(1))\n");
    EXPECT_TRUE(Name.Output.contains("Noto Sans CJK KR")) << Name.Output.constData();
    // PostScript outlines: an OpenType file under a CIDFontType0 font, whose
    // CIDs are the glyph ids the text is written with.
    EXPECT_TRUE(Pdf.contains("/CIDFontType0")) << "CIDFontType0";
    EXPECT_FALSE(Pdf.contains("/CIDFontType2"));
    // Such a map is defined for CIDFontType2 fonts only.
    EXPECT_FALSE(Pdf.contains("/CIDToGIDMap"));
    const TToolRun Charset =
        RunFontTools(Dir.filePath("subset.otf"), "c=f['CFF '].cff.topDictIndex[0].charset\n"
                                                 "print(all(n == 'cid%05d' % i for i, n in enumerate(c) if i))\n");
    // Glyph 5, for example, must be named cid00005; glyph 0 is left out because it is .notdef.
    EXPECT_EQ(Charset.Output.trimmed(), "True") << Charset.Output.constData();
}
