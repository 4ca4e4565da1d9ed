/*
 * Checks which installed fonts are tried for a character that the chosen font lacks, and in what
 * order. The font lists hold indexes into the document's TrueTypeFonts. Their order depends on the
 * character's script, on a forced family and on the CJK hint, which is set directly or drawn from
 * a census of the text seen so far. Each test makes its own document, so census, hint and forced
 * names start fresh.
 */
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_fallback.h"

#include "pdf_test_support.h"

#include <QtEndian>

// These tests use the fonts the package script installs (DejaVu, Liberation,
// Noto and Noto CJK); the empty-system case runs in a child process whose
// fontconfig knows no font folder.

namespace {

// Walks the script's ladder in order of preference and returns the index of the first family the
// document knows, or -1 if there is none. Arial Unicode MS is passed over even when present, so
// the result is the first script-specific font.
int FirstInstalled(TPdfDocument& Doc, int Script, TQmCJKHint Hint)
{
    QStringList Ladder;
    GetScriptFontLadder(Script, Hint, Ladder);
    for (const QString& Family : Ladder)
        if (!IsArialUnicodeMS(Family) && Doc.TrueTypeFamilyIndex(Family) >= 0)
            return Doc.TrueTypeFamilyIndex(Family);
    return -1;
}

// Three kana, which occur only in Japanese, and a Han character that Chinese and Japanese share.
// The second alone does not tell the language.
const char16_t Kana[] = u"\u3042\u3044\u3046";
const char16_t HanChar = u'\u4E2D';

}  // namespace

TEST(PdfExportFallback, NoFontsNoFallback)
{
    // This test runs twice. The parent process finds the variable unset and starts this same test
    // in a child with no font folders. The child finds it set, does the checks and returns, as it
    // would otherwise start another child.
    if (qEnvironmentVariableIsSet("PDFEXPORT_TEST_NO_FONTS")) {
        TPdfDocument Doc;
        EXPECT_TRUE(Doc.Fallback().FontFallBackIndices().empty());
        EXPECT_FALSE(Doc.Fallback().HasFontFallback());
        EXPECT_TRUE(Doc.Fallback().FallbackFontsForChar(u'A').empty());
        EXPECT_TRUE(Doc.Fallback().FontFallBackName().isEmpty());
        return;
    }
    RunWithFontFolders({}, "PDFEXPORT_TEST_NO_FONTS", "PdfExportFallback.NoFontsNoFallback");
}

TEST(PdfExportFallback, GeneralListFromInstalledFamilies)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    ASSERT_FALSE(F.FontFallBackIndices().empty()) << "the alias table maps the general families";
    EXPECT_TRUE(F.HasFontFallback());
    // Switching fallback off changes the answer of HasFontFallback. The list is still there after
    // switching it on again, as the next check reads it.
    Doc.SetUseFontFallBack(false);
    EXPECT_FALSE(F.HasFontFallback());
    Doc.SetUseFontFallBack(true);
    EXPECT_EQ(Doc.TrueTypeFonts().value(F.FontFallBackIndices().front()), "Malgun Gothic");
    // Latin characters try the general list after their own ladder.
    const std::vector<int>& Latin = F.FallbackFontsForChar(u'A');
    // Only membership is checked, as the Latin ladder may put other fonts in front or between.
    for (int Index : F.FontFallBackIndices())
        EXPECT_NE(std::find(Latin.begin(), Latin.end(), Index), Latin.end());
}

TEST(PdfExportFallback, ForcedFamilyComesFirst)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    // Kept as a copy, to compare with the list after the unknown name. Such a name must leave both
    // the stored name and the order unchanged.
    const std::vector<int> Before = F.FallbackFontsForChar(u'A');
    F.SetFontFallBackName("No Such Family 42");
    EXPECT_TRUE(F.FontFallBackName().isEmpty());
    EXPECT_EQ(F.FallbackFontsForChar(u'A'), Before);

    F.SetFontFallBackName("DejaVu Sans");
    const int DejaVu = Doc.TrueTypeFamilyIndex("DejaVu Sans");
    ASSERT_GE(DejaVu, 0);
    EXPECT_EQ(F.FontFallBackName(), "DejaVu Sans");
    EXPECT_EQ(F.FontFallBackIndices().front(), DejaVu);
    // Latin, Han, Thai and punctuation use different lists, and the forced family has to lead in
    // each.
    for (char16_t Char : {u'A', HanChar, u'\u0E01', u'!'})
        EXPECT_EQ(F.FallbackFontsForChar(Char).front(), DejaVu) << int(Char);
}

TEST(PdfExportFallback, EuroUsesTheCurrencyList)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    const std::vector<int> Class0 = F.FallbackFontsForChar(u'!');
    const std::vector<int>& Euro = F.FallbackFontsForChar(u'\u20AC');
    ASSERT_FALSE(Euro.empty());
    ASSERT_FALSE(Class0.empty());
    // The euro's list is the general one with possible extra fonts put in before its last entry.
    // For example, 1, 2, 9 may become 1, 2, 5, 9: the same last entry, and all before it a common
    // beginning.
    EXPECT_EQ(Euro.back(), Class0.back());
    EXPECT_GE(Euro.size(), Class0.size());
    EXPECT_TRUE(std::equal(Class0.begin(), Class0.end() - 1, Euro.begin()));
}

TEST(PdfExportFallback, KanaMakesHanJapanese)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    const int Japanese = FirstInstalled(Doc, qmScHan, qmHintJapanese);
    const int Chinese = FirstInstalled(Doc, qmScHan, qmHintChinese);
    ASSERT_GE(Japanese, 0);
    // If both ladders began with the same font, the checks below could not tell which hint was in
    // use.
    ASSERT_NE(Japanese, Chinese) << "the ladders differ";
    EXPECT_TRUE(F.CensusOpen());
    F.CensusText(Kana);
    EXPECT_EQ(F.CJKHint(), qmHintJapanese);
    EXPECT_EQ(F.FallbackFontsForChar(HanChar).front(), Japanese);

    // A hint set by hand closes the census, so the kana counted afterwards cannot turn it back to
    // Japanese.
    F.SetCJKHint(qmHintChinese);
    EXPECT_FALSE(F.CensusOpen()) << "locked";
    EXPECT_EQ(F.FallbackFontsForChar(HanChar).front(), Chinese);
    F.CensusText(u"\u304B\u304D\u304F\u3051");
    EXPECT_EQ(F.CJKHint(), qmHintChinese);
}

TEST(PdfExportFallback, MutedCensusAndRepeats)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    F.SetCensusMuted(true);
    F.CensusText(Kana);
    EXPECT_EQ(F.CJKHint(), qmHintNone);
    EXPECT_EQ(F.Census().Kana, 0);
    F.SetCensusMuted(false);
    // The same text was already passed while muted. It counts now, so a muted call must not
    // remember it as seen.
    F.CensusText(Kana);
    F.CensusText(Kana);  // the same text again is not counted twice
    EXPECT_EQ(F.Census().Kana, 3);
}

TEST(PdfExportFallback, CensusOfMetafileText)
{
    // One EMR_EXTTEXTOUTW record with three kana, one with glyph indices, EOF.
    auto Record = [](quint32 Options) {
        // The fixed part of the record takes 76 bytes. Three UTF-16 characters take 6 more, padded
        // to 8 because record sizes are multiples of four, which makes 84 in all.
        QByteArray R(76 + 8, '\0');
        auto Put = [&R](int At, quint32 V) { qToLittleEndian(V, R.data() + At); };
        // The fields by offset: record type 84, record size, character count at 44, string offset
        // at 48 and options at 52. Option 0x10 marks the string as glyph indexes.
        Put(0, 84);
        Put(4, quint32(R.size()));
        Put(44, 3);
        Put(48, 76);
        Put(52, Options);
        for (int I = 0; I < 3; ++I)
            qToLittleEndian<quint16>(quint16(Kana[I]), R.data() + 76 + 2 * I);
        return R;
    };
    // The end record: type 14, 20 bytes long.
    QByteArray Eof(20, '\0');
    qToLittleEndian<quint32>(14, Eof.data());
    qToLittleEndian<quint32>(20, Eof.data() + 4);
    TPdfDocument Doc;
    Doc.Fallback().CensusMetafile(Record(0x10) + Eof);
    EXPECT_EQ(Doc.Fallback().Census().Kana, 0) << "glyph indices are not characters";
    // The record before the end record gives three kana, and the copy behind it adds nothing.
    Doc.Fallback().CensusMetafile(Record(0) + Eof + Record(0));
    EXPECT_EQ(Doc.Fallback().Census().Kana, 3);
    // The record claims 65535 bytes where 8 exist, and the scan has to stop without reading on.
    // The length is passed explicitly because the zero bytes would otherwise end the literal.
    Doc.Fallback().CensusMetafile(QByteArray("\x54\0\0\0\xFF\xFF\0\0", 8));  // a record beyond the data
}

TEST(PdfExportFallback, MathAndEmoji)
{
    TPdfDocument Doc;
    TPdfFontFallback& F = Doc.Fallback();
    // U+1D400 is a mathematical bold capital A, beyond the 16-bit range, while 0x41 is the
    // ordinary letter.
    EXPECT_TRUE(F.IsMathFallbackChar(0x1D400));
    EXPECT_FALSE(F.IsMathFallbackChar(0x41));
    EXPECT_FALSE(F.CanFallbackAstral(0x1F600, true)) << "no emoji family yet";
    F.SetEmojiFallBackName("Segoe UI Emoji");
    EXPECT_EQ(F.EmojiFallBackName(), "Segoe UI Emoji");
    EXPECT_TRUE(F.CanFallbackAstral(0x1F600, true));
    // Naming an emoji family is not enough: with false as the second argument the same character
    // is still refused.
    EXPECT_FALSE(F.CanFallbackAstral(0x1F600, false));
    // The emoji family also joins the math list, at its end, so real math fonts are tried first.
    EXPECT_EQ(F.MathFallbackFonts().back(), Doc.TrueTypeFamilyIndex("Segoe UI Emoji"));
    F.SetEmojiFallBackName(QString());
    EXPECT_EQ(F.EmojiFallBackName(), QString());
}
