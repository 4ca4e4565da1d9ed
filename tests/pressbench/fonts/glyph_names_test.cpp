/*
 * Checks the mapping from glyph names to character codes, the single-byte code maps, and the glyph
 * list text they are compared with. The list and the maps are shared objects reached through
 * accessor functions, after the suite has started the font unit once. The last test releases the
 * list, so no reference to it may be kept from one test to another.
 */
#include "pressbench/fonts/glyph_names.h"

#include "pressbench/canvas/cmap.h"
#include "pressbench/fonts/font_resources.h"

#include "shaping_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class GlyphNames : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { shapingtest::StartFontUnit(); }
};

struct TDecodeCase
{
    const char* Name;
    int Code;
    QString Text;
};

TEST_F(GlyphNames, DecodeGlyphName)
{
    // Code receives the first UTF-16 unit; Text is filled just when the name stands for more than
    // one. So uni0041 leaves Text empty, while u1F600 gives 0xD83D and the surrogate pair. A
    // suffix such as .sc is dropped, an underscore name yields four parts at most, and an unknown
    // later part becomes U+0000.
    const TDecodeCase Cases[] = {
        {"a.sc", 0x61, QString()},
        {".notdef", 0, QString()},
        {"", 0, QString()},
        {"f_f_i", 0x66, QStringLiteral("ffi")},
        {"uni00660069", 0x66, QStringLiteral("fi")},
        {"uni0041", 0x41, QString()},
        {"u1F600", 0xD83D, QStringLiteral("\U0001F600")},
        {"u00E9", 0xE9, QString()},
        {"uE000", 0, QString()},
        {"Char41", 0x41, QString()},
        {"CharFF", 0xFF, QString()},
        {"dalethatafpatah", 0x05D3, QString()},
        {"dalethatafpatahhebrew", 0x05D3, QString()},
        {"a_b_c_d_e", 0x61, QStringLiteral("abcd")},
        {"nosuchglyph", 0, QString()},
        {"A_nosuch", 0x41, QString(QChar(u'A')) + QChar(0)},
        {"u99999999", 0, QString()},
    };
    const TAdobeGlyphList& List = AdobeGlyphList();
    for (const TDecodeCase& C : Cases) {
        // Neither starting value is an expected result, so a row fails when the decoder leaves an
        // output untouched.
        int Code = -1;
        QString Text = QStringLiteral("stale");
        List.DecodeGlyphName(QString::fromLatin1(C.Name), Code, Text);
        EXPECT_EQ(Code, C.Code) << C.Name;
        EXPECT_EQ(Text, C.Text) << C.Name;
    }
}

TEST_F(GlyphNames, GlyphCode)
{
    // Unlike DecodeGlyphName, this returns the whole code point: u1F600 gives 0x1F600, not its
    // high surrogate. A joined name gives the code of its first part.
    const std::pair<const char*, int> Cases[] = {
        {"A", 0x41},         {"a.sc", 0x61},          {"f_i", 0x66},
        {"uni20AC", 0x20AC}, {"uni20AC.alt", 0x20AC}, {"u1F600", 0x1F600},
        {"uE000", 0},        {"Char7E", 0x7E},        {"", 0},
        {"zzz", 0},
    };
    for (const auto& [Name, Code] : Cases)
        EXPECT_EQ(AdobeGlyphList().GlyphCode(QString::fromLatin1(Name)), Code) << Name;
}

TEST_F(GlyphNames, CodeMaps)
{
    // A code without a mapping decodes to 0. The tuples hold references, so the shared maps are
    // not copied.
    const std::tuple<THtCMap&, quint32, quint32> Cases[] = {
        {DingbatsMap(), 0x20, 0x20},
        {DingbatsMap(), 0x21, 0x2701},
        {DingbatsMap(), 0x25, 0x260E},
        {DingbatsMap(), 0x80, 0x2768},
        {DingbatsMap(), 0xAC, 0x2460},
        {DingbatsMap(), 0xFE, 0x27BE},
        {DingbatsMap(), 0x7F, 0},
        {DingbatsMap(), 0xF0, 0},
        {PDFDocEncodingMap(), 0x16, 0x17},
        {PDFDocEncodingMap(), 0x18, 0x2D8},
        {PDFDocEncodingMap(), 0x80, 0x2022},
        {PDFDocEncodingMap(), 0xA0, 0x20AC},
        {PDFDocEncodingMap(), 0xAD, 0},
        {PDFDocEncodingMap(), 0xE9, 0xE9},
        {WingdingsMap(), 32, 0x20},
        {WingdingsMap(), 33, 0x1F589},
        {WingdingsMap(), 92, 0x950},
        {WingdingsMap(), 254, 0x1F5F9},
    };
    for (const auto& [Map, Code, Value] : Cases)
        EXPECT_EQ(Map.Decode(Code), Value) << std::hex << Code;
    EXPECT_EQ(DingbatsMap().Count(), 202);
    // The count includes codes that decode to 0, such as 0xAD.
    EXPECT_EQ(PDFDocEncodingMap().Count(), 256);
    // 223 is the size of the range 32 to 254.
    EXPECT_EQ(WingdingsMap().Count(), 223);
}

TEST_F(GlyphNames, ListHoldsTheAdobeGlyphListAndCharNames)
{
    const TAdobeGlyphList& List = AdobeGlyphList();
    // The Adobe Glyph List of fontTools plus Char20..CharFF.
    EXPECT_GT(List.Count(), 4200 + 224);
    EXPECT_EQ(List.GlyphCode(u"Euro"), 0x20AC);
    EXPECT_EQ(List.GlyphCode(u"parenlefttp"), 0xF8EB);
    EXPECT_EQ(List.GlyphCode(u"Char20"), 0x20);
}

TEST_F(GlyphNames, ResourceHoldsTheGlyphListLines)
{
    const QByteArray List = ReadFontResource(QStringLiteral("ADOBEGLYPH"));
    EXPECT_TRUE(List.startsWith("A;0041\r\nAE;00C6\r\n"));
    // The line holds two code points, though decoding this name reports just the first.
    EXPECT_TRUE(List.contains("\r\ndalethatafpatah;05D3 05B2\r\n"));
    EXPECT_FALSE(List.contains('#'));
    EXPECT_FALSE(List.endsWith('\n'));
}

TEST_F(GlyphNames, BuiltOnceFromTwoThreads)
{
    // Earlier tests may have built the list already; releasing it makes the threads meet an
    // unbuilt one.
    ReleaseAdobeGlyphList();
    const TAdobeGlyphList* Seen[2] = {};
    std::thread First([&] { Seen[0] = &AdobeGlyphList(); });
    std::thread Second([&] { Seen[1] = &AdobeGlyphList(); });
    // Both joins must come before Seen is read, since the threads write to it without a lock.
    First.join();
    Second.join();
    EXPECT_EQ(Seen[0], Seen[1]);
    EXPECT_EQ(Seen[0], &AdobeGlyphList());
}

}  // namespace
