#include "pressbench/pdfexport/pdf_text_runs.h"

#include "platform/uniscribe/usp_script.h"

#include "pdf_text_page.h"

// These tests use the fonts the package script installs (Liberation, Noto).
// They check the decisions written into the content stream and the text
// pdftotext extracts, never the glyph ids of the system's fonts.

namespace {

QByteArray Hex4(char16_t C)
{
    return QByteArray::number(int(C), 16).toUpper().rightJustified(4, '0');
}

QByteArray HexOf(std::u16string_view Text)
{
    QByteArray Hex;
    for (char16_t C : Text)
        Hex += Hex4(C);
    return Hex;
}

// The glyphs of a and b in the page font and their widths.
struct TTwoGlyphs
{
    explicit TTwoGlyphs(TTextPage& P)
    {
        TPdfFontTrueType* Font = P.TrueType()->WinAnsiFont();
        TPdfFontTrueType* Unicode = Font->CreateUnicodeFont();
        for (int i = 0; i < 2; ++i) {
            Glyphs[i] = Font->GlyphOfChar(char16_t(u'a' + i));
            Unicode->MapShapedGlyph(Glyphs[i], Widths[i]);
        }
    }
    quint16 Glyphs[2];
    int Widths[2] = {0, 0};
};

}  // namespace

TEST(PdfExportTextRuns, CharacterTests)
{
    for (char16_t C : {u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFE00', u'\uFE0F', u'\uFEFF'})
        EXPECT_TRUE(IsIgnorableChar(C)) << int(C);
    EXPECT_FALSE(IsIgnorableChar(u'a'));
    EXPECT_FALSE(IsIgnorableChar(u'\u2061'));
    EXPECT_TRUE(IsSimpleChar(u'a'));
    EXPECT_TRUE(IsSimpleChar(u'\u4E2D'));
    EXPECT_FALSE(IsSimpleChar(u'\u0301')) << "a combining block";
    EXPECT_FALSE(IsSimpleChar(u'\u0928')) << "Devanagari";
    EXPECT_FALSE(IsSimpleChar(u'\u0627')) << "Arabic";
    EXPECT_EQ(WinAnsiCode(u'A'), 'A');
    EXPECT_EQ(WinAnsiCode(u'\u20AC'), 0x80);
    EXPECT_EQ(WinAnsiCode(u'\u00E9'), 0xE9);
    EXPECT_EQ(WinAnsiCode(u'\u0100'), -1);
    const char16_t Pair[] = u"a\U0001D400\xD835";
    EXPECT_EQ(SurrogateAt(Pair, 1, 4), 0x1D400u);
    EXPECT_EQ(SurrogateAt(Pair, 2, 4), 0u) << "a low surrogate first";
    EXPECT_EQ(SurrogateAt(Pair, 3, 4), 0u) << "a lone high surrogate at the end";
}

TEST(PdfExportTextRuns, HelloIsOneLiteralString)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    P.C().BeginText();
    P.C().ShowText(u"Hello", false);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    EXPECT_EQ(CountOf(Ops, "(Hello) Tj\n"), 1) << Ops.constData();
    EXPECT_EQ(CountOf(Ops, "Tj"), 1);
    EXPECT_FALSE(Ops.contains('<'));
    EXPECT_EQ(P.ExtractedText("hello.pdf"), "Hello");
}

TEST(PdfExportTextRuns, LatinWithOneCjkCharacterSwitchesFontAndBack)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    const QByteArray Main = P.C().Page()->Font()->ShortCut();
    P.C().BeginText();
    P.C().ShowText(u"ab\u4E2Dcd", false);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    const QRegularExpression Run(R"(\(ab\) Tj\n/(F\d+) 12 Tf\n<[0-9A-F]{4}> Tj\n/(F\d+) 12 Tf\n\(cd\) Tj\n)");
    const QRegularExpressionMatch M = Run.match(QString::fromLatin1(Ops));
    ASSERT_TRUE(M.hasMatch()) << Ops.constData();
    EXPECT_NE(M.captured(1).toLatin1(), Main) << "a fallback font's companion";
    EXPECT_EQ(M.captured(2).toLatin1(), Main) << "the main font again";
    EXPECT_EQ(P.ExtractedText("cjk.pdf"), QString::fromUtf16(u"ab\u4E2Dcd"));
}

TEST(PdfExportTextRuns, JoinerWritesNothing)
{
    TTextPage P;
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    P.C().BeginText();
    P.C().ShowText(u"a\u200Db", false);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    EXPECT_FALSE(Ops.contains('<')) << Ops.constData();
    EXPECT_EQ(CountOf(Ops, "Tf\n"), 1) << "no font switch for the joiner";
    EXPECT_TRUE(Ops.contains("(a) Tj\n(b) Tj\n")) << Ops.constData();
}

// With QM_NO_UNIACTUALTEXT=1 (its own CTest entry) no span is written.
TEST(PdfExportTextRuns, DevanagariWordIsOneSpan)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    ASSERT_TRUE(P.C().SetFont("Noto Sans Devanagari", 12, 0));
    const std::u16string_view Word = u"\u0928\u092E\u0938\u094D\u0924\u0947";
    P.C().BeginText();
    P.C().ShowText(Word.data(), false);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    if (ActualTextEnabled()) {
        EXPECT_EQ(CountOf(Ops, "BDC\n"), 1) << Ops.constData();
        EXPECT_EQ(CountOf(Ops, "EMC\n"), 1);
        EXPECT_TRUE(Ops.contains("/Span<</ActualText<FEFF" + HexOf(Word) + ">>> BDC\n")) << Ops.constData();
    } else {
        EXPECT_FALSE(Ops.contains("BDC")) << Ops.constData();
        EXPECT_FALSE(Ops.contains("EMC"));
        EXPECT_TRUE(Ops.contains("Tj\n") || Ops.contains("TJ\n"));
    }
    EXPECT_EQ(P.ExtractedText("devanagari.pdf"), QString::fromUtf16(Word.data(), qsizetype(Word.size())));
}

TEST(PdfExportTextRuns, LamAlefHasReversedText)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    ASSERT_TRUE(P.C().SetFont("Noto Sans Arabic", 12, 0));
    P.C().BeginText();
    // beh, then lam-alef: a right-to-left run of two clusters.
    P.C().ShowText(u"\u0628\u0644\u0627", false);
    P.C().EndText();
    const auto& Texts = P.TrueType()->WinAnsiFont()->GlyphLogicalTexts();
    EXPECT_TRUE(std::any_of(Texts.begin(), Texts.end(), [](const TPdfGlyphLogicalText& T) {
        return T.Text == QString::fromUtf16(u"\u0627\u0644");
    })) << "the ligature's characters in reverse order";
    EXPECT_EQ(P.ExtractedText("arabic.pdf"), QString::fromUtf16(u"\u0628\u0644\u0627"));
}

TEST(PdfExportTextRuns, VerticalOffsetRisesAndFalls)
{
    TTextPage P;
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    const TTwoGlyphs G(P);
    const qint32 Advances[] = {G.Widths[0], G.Widths[1]};
    GOFFSET Offsets[2];
    Offsets[1].dv = 200;
    P.C().BeginText();
    P.C().Contents()->Writer().AddGlyphs(G.Glyphs, 2, &P.C(), nullptr, Advances, Offsets);
    P.C().EndText();
    const QByteArray Ops = P.Ops();
    const QRegularExpression Rise(R"(\[<[0-9A-F]{4}>\] TJ\n2\.400 Ts\n\[<[0-9A-F]{4}>\] TJ\n0 Ts\n)");
    EXPECT_TRUE(Rise.match(QString::fromLatin1(Ops)).hasMatch()) << Ops.constData();
}

TEST(PdfExportTextRuns, PlacedAdvancesEqualToTheWidthsNeedNoPositions)
{
    struct TCase
    {
        int Shift;  // how far shaping moved the second glyph to the left
        const char* Pattern;
    } Cases[] = {
        {0, R"(Tf\n<[0-9A-F]{8}> Tj\nET\n)"},
        {100, R"(Tf\n\[<[0-9A-F]{4}>100<[0-9A-F]{4}>\] TJ\nET\n)"},
    };
    for (const TCase& Case : Cases) {
        TTextPage P;
        ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
        const TTwoGlyphs G(P);
        const qint32 Advances[] = {G.Widths[0] - Case.Shift, G.Widths[1]};
        P.C().BeginText();
        P.C().ShowGlyphPlaced(G.Glyphs, 2, Advances);
        P.C().EndText();
        const QByteArray Ops = P.Ops();
        EXPECT_TRUE(QRegularExpression(Case.Pattern).match(QString::fromLatin1(Ops)).hasMatch()) << Ops.constData();
    }
}

TEST(PdfExportTextRuns, AnyUtf16TextGivesAValidFile)
{
    // Lone surrogates, private use, ignorables, controls and mixed scripts.
    const char16_t Hostile[] = {u'a',   0xD800, u'b',   0xDC00, 0xE000, 0x200D, 0xFEFF, 0x0001, 0x0627,
                                0xD800, 0x0928, 0x094D, 0xDBFF, 0xDFFF, 0x05D0, 0xFFFF, u'z',   0};
    for (bool Shaping : {false, true}) {
        TTextPage P;
        P.Doc.SetUseUniscribe(Shaping);
        P.Doc.SetGlyphLogicalToUnicode(Shaping);
        ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
        P.C().TextOutW(10, 700, Hostile);
        P.C().SetRightToLeftText(true);
        P.C().TextOutW(10, 650, Hostile);
        const QByteArray Ops = P.Ops();
        EXPECT_EQ(CountOf(Ops, "BT\n"), 2);
        EXPECT_EQ(CountOf(Ops, "ET\n"), 2);
        const QString Text = P.ExtractedText(Shaping ? "hostile-shaped.pdf" : "hostile.pdf");
        EXPECT_TRUE(Text.contains(u'a') && Text.contains(u'z')) << Text.toStdString();
    }
}

TEST(PdfExportTextRuns, MissingGlyphOfAShapedItemComesFromAFallbackFont)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    const QByteArray Main = P.C().Page()->Font()->ShortCut();
    // The Hebrew word makes the text shaped; Arial has no Han glyph.
    const char16_t Text[] = u"\u05E9\u05DC\u05D5\u05DD ab\u4E2D";
    P.C().TextOutW(10, 700, Text);
    const QByteArray Ops = P.Ops();
    const QRegularExpressionMatch Switch =
        QRegularExpression(R"(/(F\d+) 12 Tf\n<[0-9A-F]{4}> Tj\n)").match(QString::fromLatin1(Ops));
    ASSERT_TRUE(Switch.hasMatch()) << Ops.constData();
    EXPECT_NE(Switch.captured(1).toLatin1(), Main);
    const QString Extracted = P.ExtractedText("fallback.pdf");
    EXPECT_TRUE(Extracted.contains(QString::fromUtf16(u"ab\u4E2D"))) << Extracted.toStdString();
    EXPECT_TRUE(Extracted.contains(QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD"))) << Extracted.toStdString();
}

namespace {

// The 4-digit codes of the glyph strings of Ops, in order.
QStringList GlyphCodes(const QByteArray& Ops)
{
    QStringList Codes;
    const QRegularExpression String(QStringLiteral("<([0-9A-F]+)> Tj|\\[([^\\]]*)\\] TJ"));
    for (auto It = String.globalMatch(QString::fromLatin1(Ops)); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        QString Hex = M.captured(1);
        for (auto Part = QRegularExpression(QStringLiteral("<([0-9A-F]+)>")).globalMatch(M.captured(2));
             Part.hasNext();)
            Hex += Part.next().captured(1);
        for (qsizetype i = 0; i + 4 <= Hex.size(); i += 4)
            Codes += Hex.mid(i, 4);
    }
    return Codes;
}

}  // namespace

// A right-to-left item takes the brackets its font lacks from a fallback
// font as their mirror images, as shaping mirrors the font's own; the text
// extracted keeps the characters.
TEST(PdfExportTextRuns, RightToLeftBracketsFromAFallbackFontAreMirrored)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    ASSERT_TRUE(P.C().SetFont("Noto Sans Hebrew", 12, 0));
    ASSERT_EQ(P.TrueType()->WinAnsiFont()->GlyphOfChar(u'('), 0) << "the brackets must come from a fallback font";
    // Left to right first: the fallback codes of ( and ).
    P.C().TextOutW(10, 700, u"()");
    const QStringList Plain = GlyphCodes(P.Ops());
    ASSERT_EQ(Plain.size(), 2) << P.Ops().constData();
    P.C().SetRightToLeftText(true);
    P.C().TextOutW(10, 650, u"(\u05D0\u05D1)");
    const QByteArray Ops = P.Ops();
    const QString Rtl = QString::fromLatin1(Ops.mid(Ops.lastIndexOf("BT\n")));
    for (const auto& [Char, Mirror] : {std::pair{u'(', 1}, std::pair{u')', 0}}) {
        const QRegularExpression Span("/Span<</ActualText<FEFF" + QString::fromLatin1(Hex4(Char))
                                      + ">>> BDC\\n(?:/F\\d+ 12 Tf\\n)?<([0-9A-F]{4})> Tj\\n");
        const QRegularExpressionMatch M = Span.match(Rtl);
        ASSERT_TRUE(M.hasMatch()) << Rtl.toStdString();
        EXPECT_EQ(M.captured(1), Plain[Mirror]) << "the glyph of the mirror image";
    }
    // In visual order: the closing bracket's span comes first.
    EXPECT_LT(Rtl.indexOf(QStringLiteral("FEFF0029")), Rtl.indexOf(QStringLiteral("FEFF0028")));
    EXPECT_EQ(P.ExtractedText("brackets.pdf").split(u'\n', Qt::SkipEmptyParts).last(),
              QString::fromUtf16(u"(\u05D0\u05D1)"));
}

// A right-to-left word in a font without its script is shaped in the
// fallback font that has it: joined forms in visual order, not the
// characters' own glyphs one by one in logical order.
TEST(PdfExportTextRuns, RightToLeftWordOfAScriptTheFontLacksIsShapedInAFallbackFont)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    ASSERT_EQ(P.TrueType()->WinAnsiFont()->GlyphOfChar(u'\u0628'), 0) << "Arial must lack Arabic";
    P.C().SetRightToLeftText(true);
    // Three behs: initial, medial and final forms, three glyphs.
    P.C().TextOutW(10, 700, u"\u0628\u0628\u0628");
    const QStringList Codes = GlyphCodes(P.Ops());
    ASSERT_EQ(Codes.size(), 3) << P.Ops().constData();
    EXPECT_NE(Codes[0], Codes[1]);
    EXPECT_NE(Codes[1], Codes[2]);
    EXPECT_NE(Codes[0], Codes[2]);
    P.C().TextOutW(10, 650, u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
    EXPECT_EQ(P.ExtractedText("arabic-fallback.pdf").split(u'\n', Qt::SkipEmptyParts).last(),
              QString::fromUtf16(u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"));
}

// Text that already stands in the order it is shown (a bidi override) is
// written as it is: the Hebrew letters keep their order, which shaping
// would reverse.
TEST(PdfExportTextRuns, OrderedTextIsNotReordered)
{
    QStringList Codes[2];
    for (const bool Ordered : {false, true}) {
        TTextPage P;
        P.Doc.SetUseUniscribe(true);
        ASSERT_TRUE(P.C().SetFont("Noto Sans Hebrew", 12, 0));
        P.C().SetOrderedText(Ordered);
        P.C().TextOutW(10, 700, u"\u05D0\u05D1\u05D2");
        Codes[Ordered] = GlyphCodes(P.Ops());
        ASSERT_EQ(Codes[Ordered].size(), 3) << P.Ops().constData();
    }
    std::reverse(Codes[0].begin(), Codes[0].end());
    EXPECT_EQ(Codes[1], Codes[0]);
}

namespace {

// The fonts of the text after From in Ops and the glyph count written in
// each, in the order of the run (a font selected without text is left out).
QList<std::pair<QString, qsizetype>> FontPieces(const QByteArray& Ops, qsizetype From = 0)
{
    QList<std::pair<QString, qsizetype>> Pieces;
    QString Font;
    const QRegularExpression Token(QStringLiteral("/(F\\d+) 12 Tf|<([0-9A-F]+)> Tj|\\[([^\\]]*)\\] TJ"));
    for (auto It = Token.globalMatch(QString::fromLatin1(Ops)); It.hasNext();) {
        const QRegularExpressionMatch M = It.next();
        if (!M.captured(1).isEmpty()) {
            Font = M.captured(1);
            continue;
        }
        if (M.capturedStart() < From)
            continue;
        const qsizetype Count = GlyphCodes(M.captured(0).toLatin1()).size();
        if (!Pieces.isEmpty() && Pieces.last().first == Font)
            Pieces.last().second += Count;
        else
            Pieces.append({Font, Count});
    }
    return Pieces;
}

}  // namespace

// The space and bracket of such an item that the font has stay in it, as
// the layout measured them: only the letters come from the fallback font,
// and the pieces stand in visual order (the bracket, mirrored, leftmost).
TEST(PdfExportTextRuns, CommonCharactersOfAFallbackItemStayInTheMainFont)
{
    TTextPage P;
    P.Doc.SetUseUniscribe(true);
    P.Doc.SetGlyphLogicalToUnicode(true);
    ASSERT_TRUE(P.C().SetFont("Arial", 12, 0));
    P.C().SetRightToLeftText(true);
    // Shaped alone, the bracket and space take the main font's glyphs.
    P.C().TextOutW(10, 700, u" )");
    const auto Alone = FontPieces(P.Ops());
    ASSERT_EQ(Alone.size(), 1) << P.Ops().constData();
    P.C().TextOutW(10, 650, u"\u0628\u0628 )");
    const QByteArray Ops = P.Ops();
    const auto Pieces = FontPieces(Ops, Ops.lastIndexOf("BT\n"));
    ASSERT_EQ(Pieces.size(), 2) << Ops.constData();
    EXPECT_EQ(Pieces[0], std::pair(Alone[0].first, qsizetype(2))) << Ops.constData();
    EXPECT_NE(Pieces[1].first, Alone[0].first) << Ops.constData();
    EXPECT_EQ(Pieces[1].second, 2) << Ops.constData();
    EXPECT_EQ(P.ExtractedText("common-in-main.pdf").split(u'\n', Qt::SkipEmptyParts).last(),
              QString::fromUtf16(u"\u0628\u0628 )"));
}
