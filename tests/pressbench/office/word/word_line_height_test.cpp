/*
 * Checks how a font's external leading becomes an explicit CSS line height. A small font is
 * compiled from XML and its metrics are read back and turned into a height in points. Hand-filled
 * metrics of the same values are then put into a font cache, and a walk over parsed HTML uses that
 * cache and a short style sheet to write line heights into the tree. The last test covers the CSS
 * text helpers alone. The 15.84 pt expected of the metrics and the 21.12 px expected of the walk
 * are one height, since 15.84 * 96 / 72 = 21.12.
 */
#include "pressbench/office/word/word_line_height.h"

#include "pressbench/dom/node_model.h"

#include "word_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A TrueType font with 2048 units per em, Windows ascent 1950 and descent
// 550, and a horizontal header asking for 452 units of external leading.
const char* const LeadFontXml = R"TTX(<?xml version="1.0" encoding="UTF-8"?>
<ttFont sfntVersion="\x00\x01\x00\x00" ttLibVersion="4.38">
  <GlyphOrder><GlyphID id="0" name=".notdef"/><GlyphID id="1" name="a"/></GlyphOrder>
  <head>
    <tableVersion value="1.0"/><fontRevision value="1.0"/><checkSumAdjustment value="0"/>
    <magicNumber value="0x5f0f3cf5"/><flags value="00000000 00000011"/><unitsPerEm value="2048"/>
    <created value="Mon Jan  1 00:00:00 2024"/><modified value="Mon Jan  1 00:00:00 2024"/>
    <xMin value="0"/><yMin value="0"/><xMax value="1000"/><yMax value="1000"/>
    <macStyle value="00000000 00000000"/><lowestRecPPEM value="8"/><fontDirectionHint value="2"/>
    <indexToLocFormat value="0"/><glyphDataFormat value="0"/>
  </head>
  <hhea>
    <tableVersion value="0x00010000"/><ascent value="1950"/><descent value="-550"/><lineGap value="452"/>
    <advanceWidthMax value="1000"/><minLeftSideBearing value="0"/><minRightSideBearing value="0"/>
    <xMaxExtent value="1000"/><caretSlopeRise value="1"/><caretSlopeRun value="0"/><caretOffset value="0"/>
    <reserved0 value="0"/><reserved1 value="0"/><reserved2 value="0"/><reserved3 value="0"/>
    <metricDataFormat value="0"/><numberOfHMetrics value="2"/>
  </hhea>
  <maxp>
    <tableVersion value="0x10000"/><numGlyphs value="2"/><maxPoints value="4"/><maxContours value="1"/>
    <maxCompositePoints value="0"/><maxCompositeContours value="0"/><maxZones value="1"/>
    <maxTwilightPoints value="0"/><maxStorage value="0"/><maxFunctionDefs value="0"/>
    <maxInstructionDefs value="0"/><maxStackElements value="0"/><maxSizeOfInstructions value="0"/>
    <maxComponentElements value="0"/><maxComponentDepth value="0"/>
  </maxp>
  <OS_2>
    <version value="4"/><xAvgCharWidth value="1000"/><usWeightClass value="400"/><usWidthClass value="5"/>
    <fsType value="00000000 00000000"/><ySubscriptXSize value="0"/><ySubscriptYSize value="0"/>
    <ySubscriptXOffset value="0"/><ySubscriptYOffset value="0"/><ySuperscriptXSize value="0"/>
    <ySuperscriptYSize value="0"/><ySuperscriptXOffset value="0"/><ySuperscriptYOffset value="0"/>
    <yStrikeoutSize value="0"/><yStrikeoutPosition value="0"/><sFamilyClass value="0"/>
    <panose><bFamilyType value="2"/><bSerifStyle value="0"/><bWeight value="0"/><bProportion value="0"/>
      <bContrast value="0"/><bStrokeVariation value="0"/><bArmStyle value="0"/><bLetterForm value="0"/>
      <bMidline value="0"/><bXHeight value="0"/></panose>
    <ulUnicodeRange1 value="00000000 00000000 00000000 00000001"/><ulUnicodeRange2 value="0"/>
    <ulUnicodeRange3 value="0"/><ulUnicodeRange4 value="0"/><achVendID value="TEST"/>
    <fsSelection value="00000000 01000000"/><usFirstCharIndex value="97"/><usLastCharIndex value="97"/>
    <sTypoAscender value="1500"/><sTypoDescender value="-500"/><sTypoLineGap value="0"/>
    <usWinAscent value="1950"/><usWinDescent value="550"/>
    <ulCodePageRange1 value="00000000 00000000 00000000 00000001"/><ulCodePageRange2 value="0"/>
    <sxHeight value="500"/><sCapHeight value="700"/><usDefaultChar value="0"/><usBreakChar value="32"/>
    <usMaxContext value="0"/>
  </OS_2>
  <hmtx><mtx name=".notdef" width="1000" lsb="0"/><mtx name="a" width="1000" lsb="0"/></hmtx>
  <cmap><tableVersion version="0"/>
    <cmap_format_4 platformID="3" platEncID="1" language="0"><map code="0x61" name="a"/></cmap_format_4>
  </cmap>
  <loca/>
  <glyf>
    <TTGlyph name=".notdef"/>
    <TTGlyph name="a" xMin="0" yMin="0" xMax="1000" yMax="1000">
      <contour><pt x="0" y="0" on="1"/><pt x="1000" y="0" on="1"/><pt x="1000" y="1000" on="1"/><pt x="0" y="1000" on="1"/></contour>
      <instructions/>
    </TTGlyph>
  </glyf>
  <name>
    <namerecord nameID="1" platformID="3" platEncID="1" langID="0x409">Lead Test</namerecord>
    <namerecord nameID="2" platformID="3" platEncID="1" langID="0x409">Regular</namerecord>
    <namerecord nameID="4" platformID="3" platEncID="1" langID="0x409">Lead Test</namerecord>
    <namerecord nameID="6" platformID="3" platEncID="1" langID="0x409">LeadTest</namerecord>
  </name>
  <post><formatType value="3.0"/><italicAngle value="0.0"/><underlinePosition value="-100"/>
    <underlineThickness value="50"/><isFixedPitch value="0"/><minMemType42 value="0"/>
    <maxMemType42 value="0"/><minMemType1 value="0"/><maxMemType1 value="0"/></post>
</ttFont>
)TTX";

// Compiles the font XML with the external ttx tool and returns the bytes of the TrueType file. The
// checks are EXPECT and not ASSERT because ASSERT needs a function returning void, so after a
// failure the function runs on and can return an empty array.
QByteArray BuildFont(const QString& Xml)
{
    // The directory and both files in it are deleted when Dir leaves scope, so the font has to be
    // read into memory before returning.
    QTemporaryDir Dir;
    QFile Source(Dir.filePath(QStringLiteral("lead.ttx")));
    EXPECT_TRUE(Source.open(QIODevice::WriteOnly));
    Source.write(Xml.toUtf8());
    // Closing flushes the buffered XML to disk; ttx, a separate process, could otherwise read a
    // truncated file.
    Source.close();
    const QString Target = Dir.filePath(QStringLiteral("lead.ttf"));
    QProcess Ttx;
    Ttx.start(QStringLiteral("ttx"), {QStringLiteral("-q"), QStringLiteral("-o"), Target, Source.fileName()});
    EXPECT_TRUE(Ttx.waitForFinished(60000)) << "ttx (python3-fonttools) must be installed";
    // A finished process is not yet a successful one: if ttx ends without writing the font, it is
    // this open that fails.
    QFile Font(Target);
    EXPECT_TRUE(Font.open(QIODevice::ReadOnly));
    return Font.readAll();
}

// Makes a cache with one entry, holding its own copy of the metrics. The key is the family name in
// lower case, so entries added elsewhere need lower-case keys too.
TWordLeadFontCache CacheWith(const QString& Family, const TWordLeadFontMetrics& Metrics)
{
    TWordLeadFontCache Cache;
    Cache.emplace(Family.toLower(), std::make_unique<TWordLeadFontMetrics>(Metrics));
    return Cache;
}

// Parses the HTML, lets the model change the tree in place and returns the resulting markup. Tree
// and model are new on every call; only the cache is shared between calls.
QString Walked(TWordLeadFontCache& Cache, const QString& Html)
{
    InitHtUtilities();
    THtmlNode Root;
    Root.Parse(Html);
    // The state passed here is the font in force where an element names none: a plain p counts as
    // Lead Test at 11 pt, the same font that class f0 spells out. Class f1 changes only the size,
    // to zero.
    TWordExtLeading Model(Cache, TWordLeadState{QStringLiteral("Lead Test"), 11},
                          QStringLiteral(".f0{font-family:'Lead Test';font-size:11pt}\r\n.f1{font-size:0pt}\r\n"));
    Model.Apply(&Root);
    return Root.GetInnerHTML();
}

}  // namespace

TEST(WordLineHeight, MetricsOfABuiltFont)
{
    const QByteArray Font = BuildFont(QString::fromUtf8(LeadFontXml));
    // The name table says "Lead Test", so asking in lower case also checks that the family is
    // compared without regard to case.
    const TWordLeadFontMetrics M = ReadLeadFontMetrics(Font, QStringLiteral("lead test"));
    ASSERT_TRUE(M.Valid);
    EXPECT_EQ(M.UnitsPerEm, 2048);
    EXPECT_EQ(M.WinAscent, 1950u);
    EXPECT_EQ(M.WinDescent, 550u);
    // The horizontal header asks for 1950 + 550 + 452 = 2952 units, the Windows ascent and descent
    // cover 2500, and the remaining 452 are the external leading.
    EXPECT_EQ(M.ExtraLeading, 452);
    EXPECT_EQ(M.TypoAscender, 1950);  // USE_TYPO_METRICS is clear: the hhea values
    // Plain scaling would give 2952 * 11 / 2048 = 15.8555 pt. The tolerance is far tighter than
    // that difference, so this line pins the rounding as well as the sum.
    EXPECT_NEAR(WordLineHeightPt(M, 11), 15.84, 1e-9);
    // A face name that is not the family asked for gives invalid metrics.
    EXPECT_FALSE(ReadLeadFontMetrics(Font, QStringLiteral("Other")).Valid);
    EXPECT_FALSE(ReadLeadFontMetrics(QByteArray("junk"), QStringLiteral("Lead Test")).Valid);
    // Line spacing equal to ascent plus descent: no external leading.
    QString Flat = QString::fromUtf8(LeadFontXml);
    // The replaced text must match the XML exactly. If it did not, the font would keep its gap of
    // 452 and the check for zero would fail.
    Flat.replace(QStringLiteral("<lineGap value=\"452\"/>"), QStringLiteral("<lineGap value=\"0\"/>"));
    EXPECT_EQ(ReadLeadFontMetrics(BuildFont(Flat), QStringLiteral("Lead Test")).ExtraLeading, 0);
}

// A line height is written only where text is set in a font with external leading and no line
// height is given yet. The metrics are filled in by hand, so this test does not need ttx.
TEST(WordLineHeight, WalkGivesWordsLineHeight)
{
    TWordLeadFontMetrics M;
    M.Valid = true;
    M.UnitsPerEm = 2048;
    M.WinAscent = 1950;
    M.WinDescent = 550;
    M.ExtraLeading = 452;
    TWordLeadFontCache Cache = CacheWith(QStringLiteral("Lead Test"), M);
    struct TCase
    {
        const char* Html;
        const char* Expected;
    };
    // In order: text alone puts the height on its paragraph; text beside a span is wrapped in a
    // span of its own, and both spans get the height; a line height already on the paragraph also
    // holds for the span inside it. The heading, the zero font size, the font without leading and
    // the blank paragraph come back unchanged.
    const TCase Cases[] = {
        {"<div><p class=\"f0\">Text</p></div>", "<div><p class=\"f0\" style=\"line-height:21.12px;\">Text</p></div>"},
        {"<div><p>a<span>b</span></p></div>", "<div><p><span style=\"white-space:normal;line-height:21.12px;\">a</span>"
                                              "<span style=\"line-height:21.12px;\">b</span></p></div>"},
        {"<div><p style=\"line-height:2\">x<span>y</span></p></div>",
         "<div><p style=\"line-height:2\">x<span>y</span></p></div>"},
        {"<div><h1>Title</h1></div>", "<div><h1>Title</h1></div>"},
        {"<div><p class=\"f1\">zero</p></div>", "<div><p class=\"f1\">zero</p></div>"},
        {"<div><p style=\"font-family:Flat\">x</p></div>", "<div><p style=\"font-family:Flat\">x</p></div>"},
        {"<div><p>  </p></div>", "<div><p>  </p></div>"},
    };
    // Same ascent and descent but no external leading, for the case that names the family Flat. It
    // must be in the cache before the loop runs.
    TWordLeadFontMetrics Flat = M;
    Flat.ExtraLeading = 0;
    Cache.emplace(QStringLiteral("flat"), std::make_unique<TWordLeadFontMetrics>(Flat));
    for (const TCase& C : Cases)
        EXPECT_EQ(Walked(Cache, QString::fromUtf8(C.Html)), QString::fromUtf8(C.Expected)) << C.Html;
}

TEST(WordLineHeight, CssTextHelpers)
{
    // The last declaration of a property wins, spaces around the colon are allowed, and the
    // closing brace is not part of the value. The name must match whole, so xfont-size is passed
    // over here and max-width does not answer for width below.
    EXPECT_EQ(
        CssDeclValue(QStringLiteral("font-size:10pt; xfont-size:3pt;font-size : 12pt }"), QStringLiteral("font-size")),
        QStringLiteral("12pt"));
    EXPECT_EQ(CssDeclValue(QStringLiteral("max-width:3px"), QStringLiteral("width")), QString());
    EXPECT_EQ(FirstFontFamily(QStringLiteral("'Times New Roman', serif !important")),
              QStringLiteral("Times New Roman"));
    EXPECT_EQ(FirstFontFamily(QStringLiteral("Arial , sans-serif")), QStringLiteral("Arial"));
    EXPECT_EQ(FirstFontFamily(QStringLiteral("''")), QString());
    // Starting from -1 shows that the 0 expected below was really written by the call.
    double Pt = -1;
    // A bare "0pt" is refused, while "0.0pt" is accepted and gives 0.
    EXPECT_FALSE(ParseCssPtLength(QStringLiteral("0pt"), Pt));
    EXPECT_TRUE(ParseCssPtLength(QStringLiteral("0.0pt"), Pt));
    EXPECT_EQ(Pt, 0);
    // Units are read in either case and pixels are converted at 96 to the inch: 16 * 72 / 96 = 12.
    EXPECT_TRUE(ParseCssPtLength(QStringLiteral("16PX !important"), Pt));
    EXPECT_EQ(Pt, 12);
    EXPECT_FALSE(ParseCssPtLength(QStringLiteral("1.2.3pt"), Pt));
    EXPECT_FALSE(ParseCssPtLength(QStringLiteral("1em"), Pt));
    EXPECT_TRUE(IsBlankText(u" \t\r\n"));
    // Only whole words of the space-separated list count, so "par" is not found inside "part".
    EXPECT_TRUE(WordInList(QStringLiteral("part"), QStringLiteral("part docbody")));
    EXPECT_FALSE(WordInList(QStringLiteral("par"), QStringLiteral("part docbody")));
}
