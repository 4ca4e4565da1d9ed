/*
 * Exercises the text stack: font listing and matching, shaping, bidi levels and runs, and loading
 * faces from bytes and files. Most shaping tests get a face through InstalledFace and compare the
 * stack's numbers with that face's own metrics, while the bidi tests use fixed level lists or
 * FriBidi itself. One small font file beside the tests serves as a family that is not installed,
 * read either as bytes or by its path. The last test adds that file to Fontconfig's current
 * configuration and clears it again, because the other tests count on the family being absent.
 */
#include "common/source_folder.h"
#include "platform/text/font_match.h"
#include "platform/text/stack/text_bidi.h"
#include "platform/text/stack/text_face.h"
#include "platform/text/stack/text_shape.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <fribidi.h>

#include <iterator>
#include <random>

#include <gtest/gtest.h>

namespace {

QByteArray PrivateFontBytes()
{
    return ReadFontFile(SourceFolderOf(__FILE__) + "/data/axtest_private.ttf");
}

// Expects the match without stopping, because the ASSERT macros cannot be used in a function that
// returns a value. MatchFontFile also succeeds with a substitute for an unknown family, so a
// missing font shows up in the caller's checks and not here.
TTextFaceRef InstalledFace(const QString& Family)
{
    TFontFileMatch Match;
    EXPECT_TRUE(MatchFontFile(Family, 400, false, Match));
    return TTextFace::FromFile(Match.FileName, Match.FaceIndex);
}

TEST(TextStack, FamilyListHoldsDejaVuSansWithItsNames)
{
    const QList<TFontFamilyNames>& Families = InstalledFontFamilies();
    const auto It = std::find_if(Families.begin(), Families.end(),
                                 [](const TFontFamilyNames& F) { return F.English == "DejaVu Sans"; });
    ASSERT_NE(It, Families.end());
    EXPECT_EQ(It->Names.first(), "DejaVu Sans");
    // begin() and end() come from two separate calls, so InstalledFaces must hand out the same
    // list both times; iterators of two copies could not be compared.
    EXPECT_TRUE(std::any_of(InstalledFaces().begin(), InstalledFaces().end(), [](const TInstalledFace& F) {
        return F.Family == "DejaVu Sans" && F.Weight == 700 && !F.Italic;
    }));
    // Two releases of Liberation are installed: the newer face (with
    // Hebrew) is the one kept for each style.
    QList<TInstalledFace> Regular;
    for (const TInstalledFace& F : InstalledFaces())
        if (F.Family == "Liberation Serif" && F.Weight == 400 && !F.Italic)
            Regular.append(F);
    ASSERT_EQ(Regular.size(), 1);
    // U+05D0 is the Hebrew alef, which tells the two releases apart: only the newer face has it.
    EXPECT_TRUE(TTextFace::FromFile(Regular[0].File.FileName, Regular[0].File.FaceIndex)->HasCharacter(0x05D0));
}

TEST(TextStack, InstalledRuleUsesMetricAliasesThenOurTable)
{
    // Arial is no installed family: fontconfig's metric alias finds it.
    EXPECT_FALSE(std::any_of(InstalledFontFamilies().begin(), InstalledFontFamilies().end(),
                             [](const TFontFamilyNames& F) { return F.Names.contains("Arial", Qt::CaseInsensitive); }));
    EXPECT_EQ(InstalledFamilyFor("Arial"), "Liberation Sans");
    // Lower case is used here and capitals for DejaVu Sans below, as the lookup must ignore case
    // and answer with the family's own spelling.
    EXPECT_EQ(InstalledFamilyFor("times new roman"), "Liberation Serif");
    // Fontconfig knows no metric alias for Segoe UI; our table does.
    const QStringList Aliases = FamilyAliases("Segoe UI");
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(Aliases.isEmpty());
    EXPECT_EQ(InstalledFamilyFor("Segoe UI"), Aliases.first());
    EXPECT_EQ(InstalledFamilyFor("DEJAVU SANS"), "DejaVu Sans");
    EXPECT_TRUE(FamilyInstalled("Tahoma"));
    EXPECT_FALSE(FamilyInstalled("No Such Family Anywhere"));
    EXPECT_FALSE(FamilyInstalled(""));
}

TEST(TextStack, CoverageOrderListsOnlyCoveringFaces)
{
    // A Hebrew letter and a CJK ideograph: DejaVu Sans covers the first and lacks the second, so
    // both the requested family and the fallbacks are reached.
    for (const char32_t Ch : {char32_t(0x05D0), char32_t(0x4E2D)}) {
        const QList<TFontFileMatch> Order = FontsCoveringChar(Ch, "DejaVu Sans", 400, false, 4);
        ASSERT_FALSE(Order.isEmpty()) << quint32(Ch);
        // The last argument of the call is an upper limit, so fewer than 4 faces are fine, but an
        // empty answer is not.
        EXPECT_LE(Order.size(), 4);
        for (const TFontFileMatch& M : Order)
            EXPECT_TRUE(TTextFace::FromFile(M.FileName, M.FaceIndex)->HasCharacter(Ch)) << M.FileName.toStdString();
    }
    // DejaVu Sans has Hebrew itself, so it comes first for its own request.
    EXPECT_EQ(FontsCoveringChar(0x05D0, "DejaVu Sans").first().Family, "DejaVu Sans");
    EXPECT_TRUE(FontsCoveringChar(0x4E2D, "DejaVu Sans").first().Family.contains("CJK"));
}

TEST(TextStack, ShapingAppliesExplicitFeatures)
{
    const TTextFaceRef Face = InstalledFace("DejaVu Sans");
    const QString Text = "fi";
    // With no features given, the font's standard ligatures stay on, so the two letters become one
    // glyph.
    const std::vector<TShapedGlyph> Liga = ShapeText(*Face, 20, Text.constData(), 2, false, {});
    const std::vector<TShapedGlyph> NoLiga =
        ShapeText(*Face, 20, Text.constData(), 2, false, {{TextTag('l', 'i', 'g', 'a'), 0}});
    EXPECT_EQ(Liga.size(), 1u);
    ASSERT_EQ(NoLiga.size(), 2u);
    // A cluster is the index of the character a glyph came from, so the second glyph points at the
    // i.
    EXPECT_EQ(NoLiga[1].Cluster, 1u);
    // Face advances are in font design units. With 2048 units to the em, an advance of 1024 units
    // would be 10 pixels at size 20.
    const float Scale = 20.0f / Face->Metrics().UnitsPerEm;
    EXPECT_FLOAT_EQ(NoLiga[0].Advance, Face->GlyphAdvance(Face->GlyphIndex(u'f')) * Scale);
}

TEST(TextStack, RawFontAdvancesMatchTheShaper)
{
    const TTextFaceRef Face = InstalledFace("DejaVu Sans");
    const QRawFont Raw = Face->RawFont(20);
    ASSERT_TRUE(Raw.isValid());
    const quint32 Glyph = Face->GlyphIndex(u'W');
    // Design metrics keep hinting from adjusting the advances, which would otherwise differ from
    // the scaled design value by more than the tolerance of 0.01.
    const QList<QPointF> Advances = Raw.advancesForGlyphIndexes(QList<quint32>{Glyph}, QRawFont::UseDesignMetrics);
    ASSERT_EQ(Advances.size(), 1);
    EXPECT_NEAR(Advances[0].x(), Face->GlyphAdvance(Glyph) * 20.0 / Face->Metrics().UnitsPerEm, 0.01);
}

TEST(TextStack, RightToLeftShapingComesInVisualOrder)
{
    const TTextFaceRef Face = InstalledFace("DejaVu Sans");
    const QString Text = QString::fromUtf8("אב");
    const std::vector<TShapedGlyph> Glyphs = ShapeText(*Face, 16, Text.constData(), 2, true, {});
    ASSERT_EQ(Glyphs.size(), 2u);
    // Glyphs run from left to right even for Hebrew, so the first one is bet, the second
    // character, and its cluster is 1.
    EXPECT_EQ(Glyphs[0].Cluster, 1u);
    EXPECT_EQ(Glyphs[0].Glyph, Face->GlyphIndex(0x05D1));
}

TEST(TextStack, BidiLevelsOfMixedText)
{
    struct TCase
    {
        const char* Text;
        bool Rtl;
        std::vector<quint8> Levels;
    };
    // Even levels run left to right and odd ones right to left. In a right-to-left paragraph the
    // letters and the space take level 1, while digits and Latin rise to 2, the next even level.
    // Empty text gives an empty list.
    const TCase Cases[] = {
        {"ab אב", false, {0, 0, 0, 1, 1}},
        {"אב 12", true, {1, 1, 1, 2, 2}},
        {"ab", true, {2, 2}},
        {"", false, {}},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(BidiLevels(QString::fromUtf8(C.Text), C.Rtl), C.Levels) << C.Text;
    // A surrogate pair takes its character's level twice.
    EXPECT_EQ(BidiLevels(QString::fromUtf8("😀א"), true), (std::vector<quint8>{1, 1, 1}));
}

TEST(TextStack, BidiLevelsOfTextBeforeHebrewAreFriBidisInALeftToRightParagraph)
{
    // Digits, separators, marks, controls and spaces of the ranges before
    // Hebrew, in any mix, stay at level 0 as FriBidi resolves them.
    std::mt19937 Random(72);
    // The upper bound is the last code unit before the Hebrew block, which begins at U+0590, so no
    // right-to-left letter can occur.
    std::uniform_int_distribution<int> Unit(0, 0x058F);
    std::uniform_int_distribution<int> Length(1, 40);
    const char16_t Picks[] = {u'1', u'+', u'-',  u'$',  u'%',   u',',   u'.',  u':',
                              u'/', u' ', u'\t', u'\n', 0x00A0, 0x0300, 0x00AD};
    for (int i = 0; i < 3000; ++i) {
        QString Text;
        const int n = Length(Random);
        // Units 0, 3, 6 and so on come from the whole range and the others from Picks. This keeps
        // separators, signs and spaces next to each other often enough to reach the rules that
        // join them with numbers.
        for (int k = 0; k < n; ++k)
            Text += QChar(char16_t(k % 3 == 0 ? Unit(Random) : Picks[size_t(Unit(Random)) % std::size(Picks)]));
        std::vector<FriBidiChar> Chars;
        // The units all lie below the surrogates, so each is a whole character and FriBidi's
        // levels line up with ours one to one.
        for (const QChar c : Text)
            Chars.push_back(c.unicode());
        std::vector<FriBidiCharType> Types(Chars.size());
        std::vector<FriBidiBracketType> Brackets(Chars.size());
        std::vector<FriBidiLevel> Levels(Chars.size());
        const FriBidiStrIndex N = FriBidiStrIndex(Chars.size());
        fribidi_get_bidi_types(Chars.data(), N, Types.data());
        // The bracket types are worked out from the bidi types, so the call above has to come
        // first.
        fribidi_get_bracket_types(Chars.data(), N, Types.data(), Brackets.data());
        // FriBidi both reads and writes the direction, so it is set afresh for each text.
        FriBidiParType Direction = FRIBIDI_PAR_LTR;
        // The result is the highest level plus one, and zero means failure. A text wholly at level
        // 0 therefore still returns 1 and passes.
        ASSERT_TRUE(fribidi_get_par_embedding_levels_ex(Types.data(), Brackets.data(), N, &Direction, Levels.data()));
        ASSERT_EQ(BidiLevels(Text, false), std::vector<quint8>(Levels.begin(), Levels.end())) << Text.toStdString();
    }
}

TEST(TextStack, VisualOrderReversesRightToLeftRuns)
{
    const std::vector<TBidiRun> Runs = BidiLevelRuns({0, 0, 1, 1, 2, 1, 0});
    // Equal neighbours merge, so the seven levels give runs of level 0, 1, 2, 1 and 0.
    ASSERT_EQ(Runs.size(), 5u);
    // The run of level 2 is reversed on its own and stays put; then runs 1 to 3, all of level 1 or
    // higher, are reversed together to 3, 2, 1.
    EXPECT_EQ(BidiVisualOrder(Runs), (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST(TextStack, FontFromBytesStaysPrivate)
{
    const QByteArray Bytes = PrivateFontBytes();
    ASSERT_FALSE(Bytes.isEmpty());
    const TTextFaceRef Face = TTextFace::FromBytes(Bytes);
    EXPECT_EQ(Face->FamilyName(), "Axtest Private");
    EXPECT_TRUE(Face->HasCharacter(0x05D0));
    // A face made from bytes has no file behind it, so its name is empty.
    EXPECT_TRUE(Face->FileName().isEmpty());
    EXPECT_EQ(Face->Metrics().UnitsPerEm, 1000);
    EXPECT_EQ(Face->Metrics().XHeight, 500);
    EXPECT_EQ(Face->Metrics().UnderlineThickness, 50);
    EXPECT_FALSE(Face->HasColorGlyphs());
    EXPECT_FALSE(Face->GlyphOutline(Face->GlyphIndex('A'), 10).isEmpty());
    EXPECT_FALSE(FamilyInstalled("Axtest Private"));
    TFontFileMatch Match;
    // The match succeeds although the family is unknown, so only the name inside the matched file
    // shows that a substitute was chosen.
    ASSERT_TRUE(MatchFontFile("Axtest Private", 400, false, Match));
    EXPECT_NE(TTextFace::FromFile(Match.FileName, Match.FaceIndex)->FamilyName(), "Axtest Private");
}

TEST(TextStack, BadFontBytesLoadNoFace)
{
    const QByteArray Good = PrivateFontBytes();
    // The cases are no bytes, plain text, a real font cut off after 40 bytes, and zeros. Each must
    // throw; no null face is returned.
    const QByteArray Cases[] = {QByteArray(), QByteArray("not a font"), Good.left(40), QByteArray(12, '\0')};
    for (const QByteArray& Bytes : Cases)
        EXPECT_THROW(TTextFace::FromBytes(Bytes), ETextStackError);
    // The bytes are good here, but the file has no face with index 3.
    EXPECT_THROW(TTextFace::FromBytes(Good, 3), ETextStackError);
    EXPECT_EQ(TTextFace::FaceCount("garbage"), 0);
}

TEST(TextStack, MappedFontFilesHoldTheFileAndFollowItsChanges)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString File = Dir.filePath(QStringLiteral("face.ttf"));
    // A failed ASSERT in here leaves only the lambda. Out is closed when the lambda ends, so the
    // bytes are in the file before it is mapped.
    const auto Write = [&](const QByteArray& Bytes) {
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(Out.write(Bytes), Bytes.size());
    };
    const QByteArray First = PrivateFontBytes();
    ASSERT_FALSE(First.isEmpty());
    Write(First);
    const QByteArray Mapped = MapInstalledFontFile(File);
    EXPECT_EQ(Mapped, First);
    // Compares addresses, not contents, to show that both arrays share one mapping. Reading
    // through constData cannot detach an array into a copy of its own.
    EXPECT_EQ(MapInstalledFontFile(File).constData(), Mapped.constData()) << "an unchanged file is mapped once";
    EXPECT_EQ(TTextFace::FromBytes(Mapped)->FamilyName(), "Axtest Private");

    // A new file in its place (as a package update writes it) is mapped
    // anew; bytes handed out before keep the old file.
    const QByteArray Second = First + QByteArray(64, '\0');
    // The old file is removed, not overwritten, because truncating it would change the bytes under
    // the mapping that Mapped still uses. The new content is 64 bytes longer, so the two files
    // differ in size as well.
    ASSERT_TRUE(QFile::remove(File));
    Write(Second);
    EXPECT_EQ(MapInstalledFontFile(File), Second);
    EXPECT_EQ(Mapped, First);

    ASSERT_TRUE(QFile::remove(File));
    Write(QByteArray());
    EXPECT_TRUE(MapInstalledFontFile(File).isEmpty()) << "an empty file";
    EXPECT_TRUE(MapInstalledFontFile(Dir.filePath(QStringLiteral("missing.ttf"))).isEmpty());
    EXPECT_TRUE(MapInstalledFontFile(Dir.path()).isEmpty()) << "a folder";
}

TEST(TextStack, ColourFontIsFlagged)
{
    EXPECT_TRUE(InstalledFace("Noto Color Emoji")->HasColorGlyphs());
}

}  // namespace

TEST(TextStack, FontMatchesAndFamiliesFollowFontsAddedAndRemovedAfterAFirstAnswer)
{
    const QString Family = QStringLiteral("Axtest Private");
    const QString File = SourceFolderOf(__FILE__) + "/data/axtest_private.ttf";
    TFontFileMatch Before;
    // Asks once before the font is added, so that an answer remembered from this call would show
    // up as a stale one later.
    ASSERT_TRUE(MatchFontFile(Family, 400, false, Before));
    ASSERT_NE(QFileInfo(Before.FileName).fileName(), QStringLiteral("axtest_private.ttf"));
    TFontFileMatch Again;
    ASSERT_TRUE(MatchFontFile(Family, 400, false, Again));
    EXPECT_EQ(Again.FileName, Before.FileName);
    ASSERT_FALSE(ScalableFontFamilies().contains(Family));

    // The temporary from toUtf8 lives until the whole call has finished, so the pointer stays
    // valid while Fontconfig reads the path.
    ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(File.toUtf8().constData())));
    EXPECT_TRUE(ScalableFontFamilies().contains(Family));
    // The family must outweigh the style: a request for weight 0 or for bold italic still has to
    // find the one added file.
    const struct
    {
        int Weight;
        bool Italic;
    } Styles[] = {{400, false}, {0, false}, {700, true}};
    for (const auto& Style : Styles) {
        TFontFileMatch Added;
        ASSERT_TRUE(MatchFontFile(Family, Style.Weight, Style.Italic, Added));
        EXPECT_EQ(QFileInfo(Added.FileName).fileName(), QStringLiteral("axtest_private.ttf")) << Style.Weight;
    }

    // Drops only the fonts added by the application. The same query must then return to the
    // substitute found at the start.
    FcConfigAppFontClear(nullptr);
    TFontFileMatch After;
    ASSERT_TRUE(MatchFontFile(Family, 400, false, After));
    EXPECT_EQ(After.FileName, Before.FileName);
    EXPECT_FALSE(ScalableFontFamilies().contains(Family));
}
