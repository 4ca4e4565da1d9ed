/*
 * Follows text through the PDF canvas, from the choice of a font to the glyphs written. A typical
 * test selects a font on a text page, shows text, then compares the content operators or saves the
 * file and reads it back with pdftotext and pdffonts. Font selection comes first, since measuring
 * and glyph lookup work from the page's current font. Two tests need a system without fallback
 * fonts: they start themselves again in a child process, where an environment variable selects the
 * branch with the checks. The last test compares whole font files with those the layout's GDI
 * fonts resolve to.
 */
#include "pressbench/pdfexport/pdf_text_runs.h"

#include "platform/core/errors.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_match.h"

#include "pdf_text_page.h"

// These tests use the fonts the package script installs; the case without a
// mathematical font runs in a child process whose fontconfig knows only the
// Liberation fonts.

namespace {

// Noto Sans Math has a regular face only.
const char* const RegularOnlyFamily = "Noto Sans Math";

}  // namespace

TEST(PdfExportCanvasText, HelveticaReplacementIsAStandardFont)
{
    TTextPage P;
    P.Doc.SetStandardFontsReplace(true);
    TPdfFont* Font = P.C().SetFont("Helvetica", 12, pfsBold);
    ASSERT_TRUE(Font);
    EXPECT_EQ(Font->Name(), "Helvetica-Bold");
    EXPECT_FALSE(Font->IsTrueType());
    EXPECT_EQ(P.C().Page()->Font(), Font);
    EXPECT_EQ(P.C().SetFont("Arial", 10, pfsItalic)->Name(), "Helvetica-Oblique");
    // Neither SetFont call may leave a TrueType font enrolled in the document on its way to the
    // standard one.
    for (const auto& Enrolled : P.Doc.FontList())
        EXPECT_FALSE(Enrolled->IsTrueType()) << Enrolled->Name().constData();
    P.C().TextOut(10, 20, "Hi");
    EXPECT_EQ(P.ExtractedText("helvetica.pdf"), "Hi");
}

TEST(PdfExportCanvasText, TimesPrefixTakesTimesNewRoman)
{
    TTextPage P;
    const int Times = P.Doc.TrueTypeFamilyIndex("Times New Roman");
    ASSERT_GE(Times, 0) << "the alias table maps Times New Roman";
    // The long name must not be a family of its own, or the font would be found directly and the
    // prefix rule would go untested.
    ASSERT_LT(P.Doc.TrueTypeFamilyIndex("Times Roman Condensed"), 0);
    TPdfFont* Font = P.C().SetFont("Times Roman Condensed", 12, 0);
    ASSERT_TRUE(Font);
    // The font's index counts from 1 and the family index from 0, hence the added one.
    EXPECT_EQ(Font->TrueTypeFontsIndex(), Times + 1);
    // The substitution is remembered for the name.
    EXPECT_EQ(P.C().SetFont("Times Roman Condensed", 12, 0), Font);
}

TEST(PdfExportCanvasText, TextOutWritesOneTextObject)
{
    TTextPage P;
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    P.C().TextOut(10, 20, "ab");
    // Only the end of the stream is compared, so whatever the font choice wrote before the text
    // object does not matter.
    EXPECT_TRUE(P.Ops().endsWith("BT\n10 20 Td\n(ab) Tj\nET\n")) << P.Ops().constData();
}

TEST(PdfExportCanvasText, ByteTextOfANonAnsiDocument)
{
    // Windows-1251: bytes below 128 stay literal, others go through Unicode.
    TTextPage P(1251);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    P.C().BeginText();
    // The literal is split because a hex escape takes in every hex digit after it: the b would
    // otherwise become part of the escape.
    P.C().ShowText(QByteArray("a\x7F"
                              "b"),
                   false);
    P.C().ShowText(QByteArray("\xC4\xE0"), false);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    EXPECT_TRUE(Ops.contains("(a\x7F"
                             "b) Tj\n"))
        << Ops.constData();
    // Two characters give eight hex digits, four for each glyph. In Windows-1251 the bytes C4 and
    // E0 are U+0414 and U+0430, the letters expected from the extraction below.
    EXPECT_TRUE(QRegularExpression(R"(<[0-9A-F]{8}> Tj\n)").match(QString::fromLatin1(Ops)).hasMatch())
        << Ops.constData();
    EXPECT_TRUE(P.ExtractedText("cyrillic.pdf").endsWith(QString::fromUtf16(u"\u0414\u0430")));
}

TEST(PdfExportCanvasText, MathLetterWithoutAMathFont)
{
    if (qEnvironmentVariableIsSet("PDFEXPORT_TEST_LIBERATION_ONLY")) {
        TTextPage P;
        ASSERT_TRUE(P.C().SetFont("Liberation Sans", 10, 0));
        // Guards the premise: with a mathematical fallback font present the letter would resolve
        // and the checks below would mean nothing.
        ASSERT_FALSE(P.Doc.Fallback().HasMathFallback());
        TPdfGlyphResolution R;
        TPdfFontTrueType* Main = P.TrueType()->WinAnsiFont();
        EXPECT_FALSE(P.C().ResolveGlyph(0x1D400, Main, R, lmMeasure));
        // Measuring takes the default width of the last font tried.
        const float Width = P.C().UnicodeTextWidth(u"\U0001D400");
        // Widths are in thousandths of the font size, which is 10 here. The surrogate pair counts
        // as one character, so the default width is added once, not twice. R.Font is filled in
        // although the lookup failed.
        EXPECT_FLOAT_EQ(Width, float(R.Font->WinAnsiFont()->DefaultWidth()) * 10 / 1000);
        P.C().BeginText();
        P.C().ShowText(u"\U0001D400", false);
        P.C().EndText();
        // An unresolved letter is written as glyph 0, once for the whole surrogate pair.
        EXPECT_TRUE(P.Ops().contains("<0000> Tj\n")) << P.Ops().constData();
        // The child stops here; going on would start another child from within it.
        return;
    }
    RunWithFontFolders({"/usr/share/fonts/truetype/liberation2"}, "PDFEXPORT_TEST_LIBERATION_ONLY",
                       "PdfExportCanvasText.MathLetterWithoutAMathFont");
}

TEST(PdfExportCanvasText, FakeBoldWrapsTheTextObject)
{
    TTextPage P;
    P.Doc.SetEmbeddedTTF(true);
    ASSERT_TRUE(P.C().SetFont(RegularOnlyFamily, 12, pfsBold));
    ASSERT_TRUE(P.TrueType()->FakeBoldNeeded());
    P.C().TextOut(10, 20, "ab");
    // Bold is imitated by mode 2, fill and stroke, with a line of 0.4 at size 12. The q and Q
    // around the text object keep the stroke colour, width and mode from reaching later drawing.
    EXPECT_TRUE(P.Ops().endsWith("q\nBT\n0 G 1 j [] 0 d 0.400 w 2 Tr\n10 20 Td\n(ab) Tj\nET\nQ\n"))
        << P.Ops().constData();

    // Font and colour chosen inside the text object stay in effect after it.
    TTextPage Q;
    Q.Doc.SetEmbeddedTTF(true);
    ASSERT_TRUE(Q.C().SetFont(RegularOnlyFamily, 12, pfsBold));
    const QByteArray Shortcut = Q.C().Page()->Font()->ShortCut();
    Q.C().BeginText();
    // The outline must take the fill colour, or red letters would get a black edge. The stream
    // therefore has to show 1 0 0 RG as well as the fill operator.
    Q.C().SetRGBFillColor(0x0000FF);
    Q.C().SetPDFFont(Q.C().Page()->Font(), 24);
    Q.C().ShowText(QByteArray("x"), false);
    Q.C().EndText();
    const QByteArray Ops = Q.Ops();
    EXPECT_TRUE(Ops.contains("1 0 0 RG 1 j [] 0 d 0.400 w 2 Tr\n")) << Ops.constData();
    // The width grows in proportion to the size: 0.4 at 12 becomes 0.8 at 24.
    EXPECT_TRUE(Ops.contains("0.800 w\n")) << "the stroke follows the size";
    // Q throws away the font and colour set inside the wrap, so both are written again after it to
    // match what the page believes is current.
    EXPECT_TRUE(Ops.endsWith("ET\nQ\n/" + Shortcut + " 24 Tf\n1 0 0 rg\n")) << Ops.constData();
    EXPECT_EQ(Q.C().Page()->FontSize(), 24);
    EXPECT_FALSE(Q.C().FakeBoldWrap());
}

TEST(PdfExportCanvasText, StrokeModeSwitchesFakeBoldOffQuietly)
{
    TTextPage P;
    P.Doc.SetEmbeddedTTF(true);
    ASSERT_TRUE(P.C().SetFont(RegularOnlyFamily, 12, pfsBold));
    P.C().BeginText();
    ASSERT_TRUE(P.C().FakeBoldOn());
    P.C().SetTextRenderingMode(trStroke);
    EXPECT_FALSE(P.C().FakeBoldOn());
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    // The caller's mode replaces the imitation directly. A 0 Tr in between would show that
    // switching off the bold first reset the mode.
    EXPECT_TRUE(Ops.contains("2 Tr\n1 Tr\n")) << Ops.constData();
    EXPECT_FALSE(Ops.contains("0 Tr")) << Ops.constData();
    EXPECT_TRUE(Ops.endsWith("ET\nQ\n1 Tr\n")) << "the mode set inside stays in effect";

    TTextPage Regular;
    Regular.Doc.SetEmbeddedTTF(true);
    ASSERT_TRUE(Regular.C().SetFont(RegularOnlyFamily, 12, 0));
    Regular.C().TextOut(1, 2, "ab");
    EXPECT_FALSE(Regular.Ops().contains("q\n")) << "no bold asked for";
}

TEST(PdfExportCanvasText, MultilineTextRectStopsAtTheBottom)
{
    TTextPage P;
    ASSERT_TRUE(P.C().SetFont("Arial", 10, 0));
    P.C().SetLeading(12);
    TPdfRect R;
    R.Left = 0;
    R.Top = 100;
    R.Right = 1000;
    R.Bottom = 70;
    P.C().MultilineTextRect(R, "one\r\ntwo\r\nthree\r\nfour", false);
    const QByteArray Ops = P.Ops();
    // Lines are 12 apart from a first baseline of 91.5. The second lies at 79.5, the third would
    // be at 67.5, below the bottom of 70, so it is left out. Each CR LF pair makes one line break,
    // and the T* after the second line is already written when the loop stops.
    EXPECT_TRUE(Ops.contains("BT\n0 91.5 Td\n(one) Tj\nT*\n(two) Tj\nT*\nET\n")) << Ops.constData();
    EXPECT_FALSE(Ops.contains("three"));

    // Word wrap keeps whole words on a line.
    TTextPage W;
    ASSERT_TRUE(W.C().SetFont("Arial", 10, 0));
    W.C().SetLeading(12);
    // The trailing space belongs to the measured width because words keep their delimiter. The
    // bottom of 0 leaves room enough, so it is the width that ends the first line.
    R.Right = W.C().TextWidth("alpha beta ");
    R.Bottom = 0;
    W.C().MultilineTextRect(R, "alpha beta gamma", true);
    EXPECT_TRUE(W.Ops().contains("(alpha beta ) Tj\nT*\n(gamma) Tj\n")) << W.Ops().constData();
}

TEST(PdfExportCanvasText, NextWordKeepsItsDelimiter)
{
    const QByteArray S = "ab cd\r\nef";
    // The index counts from 1. The words move it from 1 to 4, then 8, then 10, one past the nine
    // characters; from there the answer is empty and the index stays.
    int Index = 1;
    EXPECT_EQ(TPdfCanvas::GetNextWord(S, Index), "ab ");
    EXPECT_EQ(Index, 4);
    EXPECT_EQ(TPdfCanvas::GetNextWord(S, Index), "cd\r\n");
    EXPECT_EQ(TPdfCanvas::GetNextWord(S, Index), "ef");
    EXPECT_EQ(Index, 10);
    EXPECT_EQ(TPdfCanvas::GetNextWord(S, Index), "");
    EXPECT_EQ(Index, 10);
}

TEST(PdfExportCanvasText, TextRectAlignment)
{
    struct TCase
    {
        TPdfAlignment Alignment;
        bool Clipping;
        const char* Expected;
    } Cases[] = {
        {paLeftJustify, false, "BT\n10 91.5 Td\n(ab) Tj\nET\n"},
        {paCenter, true, "q\n10 100 m\n10 50 l\n110 50 l\n110 100 l\nh\nW\nn\nBT\n"},
    };
    for (const TCase& Case : Cases) {
        TTextPage P;
        ASSERT_TRUE(P.C().SetFont("Arial", 10, 0));
        TPdfRect R;
        R.Left = 10;
        R.Top = 100;
        R.Right = 110;
        R.Bottom = 50;
        P.C().TextRect(R, "ab", Case.Alignment, Case.Clipping);
        // The clipped case stops at BT because the centred x depends on the font's widths. Its
        // rectangle is drawn as a path and made the clip before the text object begins.
        EXPECT_TRUE(P.Ops().contains(Case.Expected)) << P.Ops().constData();
        // The state is saved only for a clip, so the closing Q appears exactly when clipping was
        // asked for.
        EXPECT_EQ(P.Ops().endsWith("ET\nQ\n"), Case.Clipping);
    }
}

TEST(PdfExportCanvasText, MultilingualTextThroughTextOutW)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    P.Doc.SetEmbeddedTTF(true);
    // Arial falls back per character for what it lacks, astral code points
    // too; Arabic is shaped in a font of its own.
    const std::pair<const char*, std::u16string_view> Lines[] = {
        {"Arial", u"Gr\u00FC\u00DFe \u03B1\u03B2\u03B3 \u0436\u0443\u043A"},
        {"Arial", u"\u65E5\u672C\u8A9E"},
        {"Arial", u"\u05E9\u05DC\u05D5\u05DD"},
        {"Noto Sans Arabic", u"\u0645\u0631\u062D\u0628\u0627"},
        {"Noto Sans Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947"},
        {"Arial", u"\u0928\u092E\u0938\u094D\u0924\u0947"},
        {"Arial", u"x = \U0001D400"},
        // An astral script outside the emoji and mathematical ranges.
        {"Arial", u"\U00010332\U0001033F\U00010344"},
    };
    float Y = 700;
    for (const auto& [Family, Line] : Lines) {
        ASSERT_TRUE(P.C().SetFont(Family, 12, 0));
        // TextOutW gets a bare pointer and no length, while a string view does not promise a
        // terminating zero, so the line is copied into a string first.
        P.C().TextOutW(50, Y, std::u16string(Line).c_str());
        Y -= 30;
    }
    // pdftotext places its own spaces: compare without white space.
    const auto Squeezed = [](QString Text) { return Text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    const QString Text = Squeezed(P.ExtractedText("multilingual.pdf"));
    for (const auto& Line : Lines)
        EXPECT_TRUE(Text.contains(Squeezed(QString::fromUtf16(Line.second.data(), qsizetype(Line.second.size())))))
            << Text.toStdString();
    // Every TrueType font is an embedded subset; the composite ones carry a
    // ToUnicode map.
    const TToolRun Fonts = RunTool("pdffonts", {P.Dir.filePath("multilingual.pdf")});
    int Composite = 0;
    for (const QByteArray& Row : Fonts.Output.split('\n')) {
        // Rows with neither encoding, such as the table's heading, are skipped.
        const bool IdentityH = Row.contains("Identity-H");
        if (!IdentityH && !Row.contains("WinAnsi"))
            continue;
        Composite += IdentityH;
        // Six capitals and a plus sign mark a subset name. The yes columns are embedded, subset
        // and Unicode map; the last is required of the composite fonts alone.
        const char* Pattern = IdentityH ? R"(^[A-Z]{6}\+.* yes +yes +yes )" : R"(^[A-Z]{6}\+.* yes +yes )";
        EXPECT_TRUE(QRegularExpression(Pattern).match(QString::fromLatin1(Row)).hasMatch()) << Row.constData();
    }
    // Without this count the loop would also pass on a listing in which no row was recognised.
    EXPECT_GE(Composite, 5) << Fonts.Output.constData();
}

TEST(PdfExportCanvasText, CffFontWritesAllItsTextThroughTheCidFont)
{
    TTextPage P;
    P.Doc.SetEmbeddedTTF(true);
    ASSERT_TRUE(P.C().SetFont("Noto Sans CJK JP", 12, 0));
    P.C().TextOutW(50, 700, u"Hi (\u65E5\u672C) x");
    // Text given as bytes has to take the same CID font as the wide text. Both pieces hold
    // parentheses, which delimit literal strings in PDF syntax.
    P.C().TextOut(50, 650, "plain (bytes)");
    const auto Squeezed = [](QString Text) { return Text.remove(QRegularExpression(QStringLiteral("\\s+"))); };
    EXPECT_EQ(Squeezed(P.ExtractedText("cff.pdf")), QString::fromUtf16(u"Hi(\u65E5\u672C)xplain(bytes)"));
    // One embedded subset with PostScript outlines, no simple font beside it.
    const TToolRun Fonts = RunTool("pdffonts", {P.Dir.filePath("cff.pdf")});
    const QString Listing = QString::fromUtf8(Fonts.Output);
    EXPECT_TRUE(Listing.contains(QRegularExpression(
        QStringLiteral("[A-Z]{6}\\+NotoSansCJK\\S*\\s+CID Type 0C \\(OT\\)\\s+Identity-H\\s+yes yes yes"))))
        << Fonts.Output.constData();
    EXPECT_FALSE(Listing.contains(QStringLiteral("WinAnsi"))) << Fonts.Output.constData();
}

TEST(PdfExportCanvasText, PdfAWithoutFallbackFontRaises)
{
    if (qEnvironmentVariableIsSet("PDFEXPORT_TEST_LIBERATION_ONLY")) {
        TPdfDocument Doc(false, 0, true);
        Doc.AddPage();
        TPdfCanvas& C = *Doc.Canvas();
        ASSERT_TRUE(C.SetFont("Liberation Sans", 10, 0));
        ASSERT_TRUE(Doc.Fallback().FontFallBackIndices().empty());
        C.BeginText();
        // The chosen font has these letters, so this succeeds and shows that the exception below
        // comes from the missing Han glyph.
        C.ShowText(u"ab", false);
        try {
            C.ShowText(u"\u4E2D", false);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "PDFA expects font fallback to be enabled, and the required font is not available "
                                   "on this system");
        }
        // What was written before stays in the page.
        EXPECT_TRUE(C.Contents()->Writer().ToPDFString().contains("(ab) Tj\n"));
        return;
    }
    RunWithFontFolders({"/usr/share/fonts/truetype/liberation2"}, "PDFEXPORT_TEST_LIBERATION_ONLY",
                       "PdfExportCanvasText.PdfAWithoutFallbackFontRaises");
}

namespace {

// The whole font file a DC's selected font was realised from.
QByteArray SelectedFontBytes(HDC DC)
{
    // A call without a buffer returns the size needed, and the second call fills it. An empty
    // array stands for failure in either step.
    const quint32 Size = GetFontData(DC, 0, 0, nullptr, 0);
    if (Size == GDI_ERROR)
        return QByteArray();
    QByteArray Data(qsizetype(Size), '\0');
    return GetFontData(DC, 0, 0, Data.data(), Size) == Size ? Data : QByteArray();
}

// What the layout's GDI font of Family measures with: the device layer's
// realisation of the name at the GDI font's weight and slant.
QByteArray LayoutFaceBytes(const QString& Family, bool Bold, bool Italic)
{
    const HDC DC = CreateCompatibleDC(HDC());
    // A negative height asks for the em size, not the cell height. The size has no influence on
    // the file's bytes, only the name, weight and slant do.
    const HFONT Font = CreateFontW(-1000, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic, 0, 0, DEFAULT_CHARSET,
                                   OUT_TT_PRECIS, 0, 0, 0, Family);
    SelectObject(DC, Font);
    const QByteArray Bytes = SelectedFontBytes(DC);
    // The DC goes first because a font must not be deleted while it is still selected into one.
    DeleteDC(DC);
    DeleteObject(Font);
    return Bytes;
}

}  // namespace

// Windows families with a metric twin or a close alias, and names nothing
// binds: the PDF font is the file the layout measured with, in every style.
TEST(PdfExportCanvasText, FontsAreTheFilesTheLayoutMeasuredWith)
{
    const char* const Families[] = {"Cambria",  "Calibri", "Georgia",          "Consolas",
                                    "Segoe UI", "Candara", "Qm Unknown Family"};
    for (const char* Family : Families)
        for (const TPdfFontStyles Style : {TPdfFontStyles(0), TPdfFontStyles(pfsBold), TPdfFontStyles(pfsItalic),
                                           TPdfFontStyles(pfsBold | pfsItalic)}) {
            // A new document for each family and style, so that a substitution remembered for an
            // earlier name or style cannot decide this one.
            TTextPage P;
            auto* Font = dynamic_cast<TPdfFontTrueType*>(P.C().SetFont(Family, 12, Style));
            ASSERT_TRUE(Font) << Family;
            const QByteArray Pdf = SelectedFontBytes(P.Doc.SelectFontIntoDC(Font));
            // Both sides return empty bytes on failure; without this check two failures would
            // compare as equal.
            ASSERT_FALSE(Pdf.isEmpty()) << Family;
            // Compared inside EXPECT_TRUE so that a mismatch prints the family and style, not two
            // whole font files.
            EXPECT_TRUE(Pdf == LayoutFaceBytes(Family, Style & pfsBold, Style & pfsItalic))
                << Family << " style " << int(Style);
        }
    // The skip comes after the loop, so the comparisons above run even where Caladea is absent.
    if (!FamilyInstalled(QStringLiteral("Caladea")))
        GTEST_SKIP() << "Caladea is not installed";
    TTextPage P;
    auto* Cambria = dynamic_cast<TPdfFontTrueType*>(P.C().SetFont("Cambria", 12, pfsBold));
    ASSERT_TRUE(Cambria);
    // The PDF font keeps the family name that was asked for, while the bytes compared below come
    // from Caladea's bold file. The font's index counts from 1, so one is taken off for the list.
    EXPECT_EQ(P.Doc.TrueTypeFonts().value(Cambria->TrueTypeFontsIndex() - 1), QStringLiteral("Cambria"));
    TFontFileMatch Caladea;
    ASSERT_TRUE(MatchFontFile(QStringLiteral("Caladea"), 700, false, Caladea));
    EXPECT_EQ(SelectedFontBytes(P.Doc.SelectFontIntoDC(Cambria)), ReadFontFile(Caladea.FileName));
}
