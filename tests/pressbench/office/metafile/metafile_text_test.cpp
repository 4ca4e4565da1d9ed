/*
 * Checks the text side of the player: glyph indices mapped back to characters, alignment,
 * rotation, per-character placement, clipping and character sets. One pair of helpers selects a
 * font and writes text in EMF records, another does so in WMF records; the font has to be selected
 * before the text is played. The glyph-map cache is shared by the whole process, so the test of
 * its contents clears it first.
 */
#include "metafile_test_writer.h"

#include "platform/text/font_match.h"
#include "platform/text/stack/text_face.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_text.h"

#include <gtest/gtest.h>

using namespace metafile_test;

namespace {

// EMR_EXTCREATEFONTINDIRECTW in slot 1 and its selection.
void SelectFont(TEmfBuilder& B, const QString& Face, qint32 Orientation = 0)
{
    TBytes F;
    // The negative height asks for a character height of 20, which the SVG shows as a font size of
    // 20px. Escapement stays 0, and Orientation, in tenths of a degree, goes into the field after
    // it.
    F.u32(1).i32(-20).i32(0).i32(0).i32(Orientation).i32(400).u8(0).u8(0).u8(0).u8(0).zeros(4);
    // The name field is 32 units wide. Cutting the face to 31 leaves room for at least one
    // terminating zero.
    QString Name = Face.left(31);
    F.utf16(Name).zeros(2 * (32 - int(Name.size())));
    B.Raw(82, F.Data).Add(U_EMRSELECTOBJECT_set(1));
}

// EMR_EXTTEXTOUTW at (X, Y) with 16-bit units Units.
QByteArray ExtTextOut(int X, int Y, quint32 Options, const std::vector<quint16>& Units, U_RECTL Clip = {0, 0, 0, 0})
{
    TBytes B;
    B.i32(0).i32(0).i32(100).i32(100).u32(1).f32(1).f32(1);
    // The string offset is 68 bytes of fields plus 8 for type and size = 76. The final zero, after
    // the clip rectangle, is the offset of the advances, which are left out.
    B.i32(X).i32(Y).u32(quint32(Units.size())).u32(76).u32(Options);
    B.i32(Clip.left).i32(Clip.top).i32(Clip.right).i32(Clip.bottom).u32(0);
    for (const quint16 u : Units)
        B.u16(u);
    // Padding an odd number of units keeps the record's size a multiple of four.
    if (Units.size() % 2)
        B.u16(0);
    return B.Data;
}

std::vector<quint16> Utf16(const QString& s)
{
    std::vector<quint16> v;
    for (const QChar c : s)
        v.push_back(c.unicode());
    return v;
}

constexpr quint32 ETO_GLYPH_INDEX = 0x10, ETO_CLIPPED = 0x4;

}  // namespace

TEST(MetafileSvgText, GlyphTextOfAMissingFontWritesNoText)
{
    TEmfBuilder B;
    SelectFont(B, QStringLiteral("Nonexistent Face Qx"));
    // Glyph indices mean something only within their font. Without the font they cannot be turned
    // into characters, so no text is written.
    B.Raw(84, ExtTextOut(10, 10, ETO_GLYPH_INDEX, {36, 37}));
    EXPECT_FALSE(Play(B.Finish()).contains(QStringLiteral("<text")));
}

TEST(MetafileSvgText, GlyphIndicesOfAnInstalledFontMapBack)
{
    TFontFileMatch Match;
    ASSERT_TRUE(MatchFontFile(QStringLiteral("DejaVu Sans"), 0, false, Match));
    const auto Face = TTextFace::FromFile(Match.FileName, Match.FaceIndex);
    // Font matching can return a substitute. The glyph numbers below have to come from the very
    // font that the metafile names, so the test stops if the family differs.
    ASSERT_EQ(Face->FamilyName(), QStringLiteral("DejaVu Sans"));
    const std::vector<quint16> Glyphs{quint16(Face->GlyphIndex(U'W')), quint16(Face->GlyphIndex(U'a')),
                                      quint16(Face->GlyphIndex(U'x'))};
    TEmfBuilder B;
    SelectFont(B, QStringLiteral("DejaVu Sans"));
    B.Raw(84, ExtTextOut(10, 30, ETO_GLYPH_INDEX, Glyphs));
    const QString Svg = Play(B.Finish());
    EXPECT_TRUE(
        Svg.contains(QStringLiteral("style=\"direction:ltr;text-align:left;fill:#000000;font-size: 20px\">Wax</text>")))
        << Svg.toStdString();
}

TEST(MetafileSvgText, EscapementAndCentreAlignment)
{
    TEmfBuilder B;
    SelectFont(B, QStringLiteral("DejaVu Sans"), 300);
    B.Add(U_EMRSETTEXTALIGN_set(6 | 24));  // TA_CENTER | TA_BASELINE
    B.Raw(84, ExtTextOut(10, 20, 0, Utf16(QStringLiteral("Hi"))));
    const QString Svg = Play(B.Finish());
    // The angle of 300 tenths is 30 degrees counterclockwise; SVG turns clockwise for positive
    // angles, hence -30. The rotation is about the text's own reference point.
    EXPECT_TRUE(Svg.contains(QStringLiteral(
        "<text x=\"10\" y=\"20\" transform=\"rotate(-30, 10, 20)\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" "
        "style=\"fill:#000000;font-size: 20px\">Hi</text>")))
        << Svg.toStdString();
}

TEST(MetafileSvgText, NinthAndTenthFontsReplaceTheOldestMaps)
{
    ClearEmfGlyphCache();
    // The cache holds eight maps, and faces that are not installed take a slot too. Fonts 9 and 10
    // overwrite slots 0 and 1, the oldest, while slot 2 still holds font 3.
    for (int i = 1; i <= 10; ++i)
        GlyphIndicesToText(QStringLiteral("Absent%1").arg(i), 400, false, {1}, 0);
    const QStringList Keys = EmfGlyphCacheKeys();
    ASSERT_EQ(Keys.size(), 8);
    EXPECT_EQ(Keys[0], QStringLiteral("absent9|400|0|0"));
    EXPECT_EQ(Keys[1], QStringLiteral("absent10|400|0|0"));
    EXPECT_EQ(Keys[2], QStringLiteral("absent3|400|0|0"));
}

namespace {

// META_CREATEFONTINDIRECT of a 16-unit font (escapement and orientation
// Angle tenths of a degree) and its selection.
void SelectWmfFont(TWmfBuilder& W, const char* Face, quint8 Charset, qint16 Angle = 0)
{
    TBytes Font;
    Font.i16(-16).i16(0).i16(Angle).i16(Angle).i16(400).u8(0).u8(0).u8(0).u8(Charset).zeros(4).bytes(Face);
    Font.zeros(32 - int(qstrlen(Face)));
    TBytes Select;
    // WMF objects are numbered in order of creation, with no index in the record. Slot 0 is this
    // font only while the builder has created no other object.
    Select.u16(0);
    W.Record(0x02FB, Font.Data).Record(0x012D, Select.Data);
}

// META_EXTTEXTOUT of Bytes at (X, Y) with one advance of 8 per entry of Dx.
QString PlayWmfText(TWmfBuilder& W, qint16 X, qint16 Y, const QByteArray& Bytes, int Advances)
{
    TBytes Text;
    // WMF stores y before x. The options are 0, so no clip rectangle comes before the string.
    Text.i16(Y).i16(X).u16(quint16(Bytes.size())).u16(0).raw(Bytes.constData(), int(Bytes.size()));
    // WMF records are counted in 16-bit words, so an odd string gets a filler byte, which also
    // puts the advances on a word boundary.
    if (Bytes.size() % 2)
        Text.u8(0);
    for (int i = 0; i < Advances; ++i)
        Text.i16(8);
    W.Record(0x0A32, Text.Data);
    return THtEMFImage::MetafileToHTML(W.Finish(), TRect(), QString(), false);
}

}  // namespace

TEST(MetafileSvgText, DxArrayOfAnotherLengthGivesOneElement)
{
    // Two Shift-JIS bytes make one character; the two advances do not match.
    TWmfBuilder W;
    SelectWmfFont(W, "MS Gothic", 128);
    const QString Svg = PlayWmfText(W, 10, 20, "\x82\xA0", 2);
    EXPECT_EQ(Svg.count(QStringLiteral("<text")), 1) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("<text x=\"10\" y=\"20\" ")));
    EXPECT_TRUE(Svg.contains(QStringLiteral("\u3042</text>")));
    // With one advance per character every character is placed alone.
    TWmfBuilder Each;
    SelectWmfFont(Each, "MS Gothic", 0);
    const QString Split = PlayWmfText(Each, 10, 20, "ab", 2);
    EXPECT_TRUE(Split.contains(QStringLiteral("<text x=\"10\" y=\"20\" ")));
    // The second character starts one advance further on: 10 + 8 = 18.
    EXPECT_TRUE(Split.contains(QStringLiteral("<text x=\"18\" y=\"20\" "))) << Split.toStdString();
}

TEST(MetafileSvgText, RotatedCharactersAdvanceAlongTheirBaseline)
{
    // Escapement and orientation 90 degrees: the text runs upwards, each
    // character one advance above the one before it.
    TWmfBuilder W;
    SelectWmfFont(W, "Arial", 0, 900);
    const QString Svg = PlayWmfText(W, 10, 40, "abc", 3);
    // With the baseline pointing up, x stays at 10 and y falls by the advance of 8: 40, 32, 24.
    // Each character turns about its own position.
    for (const char* Expected : {"<text x=\"10\" y=\"40\" transform=\"rotate(-90, 10, 40)\"",
                                 "<text x=\"10\" y=\"32\" transform=\"rotate(-90, 10, 32)\"",
                                 "<text x=\"10\" y=\"24\" transform=\"rotate(-90, 10, 24)\""})
        EXPECT_TRUE(Svg.contains(QLatin1String(Expected))) << Expected << "\n" << Svg.toStdString();
}

TEST(MetafileSvgText, ZeroHeightClipOpensNoGroup)
{
    TEmfBuilder Flat, Tall;
    SelectFont(Flat, QStringLiteral("DejaVu Sans"));
    SelectFont(Tall, QStringLiteral("DejaVu Sans"));
    // Top and bottom are both 10, so there is no height to clip to, and the player writes no clip
    // path.
    Flat.Raw(84, ExtTextOut(10, 20, ETO_CLIPPED, Utf16(QStringLiteral("a")), Rect(0, 10, 50, 10)));
    Tall.Raw(84, ExtTextOut(10, 20, ETO_CLIPPED, Utf16(QStringLiteral("a")), Rect(0, 10, 50, 30)));
    EXPECT_FALSE(Play(Flat.Finish()).contains(QStringLiteral("clip-path")));
    const QString Clipped = Play(Tall.Finish());
    // The height is 30 - 10 = 20. The width is 2000000 instead of the clip's 50, so the text is
    // limited vertically but not at the right edge.
    EXPECT_TRUE(Clipped.contains(QStringLiteral("y=\"10\" width=\"2000000\" height=\"20\"/></clipPath>")))
        << Clipped.toStdString();
    EXPECT_TRUE(Clipped.contains(QStringLiteral("</text></g>")));
}

TEST(MetafileSvgText, CharsetsToCodePages)
{
    // Charsets 0 and 1 share code page 1252. The last pair is a charset without a mapping, for
    // which the result is 0.
    const std::pair<int, unsigned> Cases[] = {{0, 1252},   {1, 1252},  {128, 932},  {161, 1253}, {204, 1251},
                                              {238, 1250}, {255, 866}, {77, 10007}, {3, 0}};
    for (const auto& [Charset, CodePage] : Cases)
        EXPECT_EQ(CharsetToCodePage(Charset), CodePage) << Charset;
}
