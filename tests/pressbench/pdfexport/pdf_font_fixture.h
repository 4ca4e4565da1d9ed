/*
 * Builds TrueType test fonts and puts them within reach of the font code under test. A
 * TFontFixture describes a font, FontFixtureXml turns it into XML, CompileFontFixture has ttx
 * compile that into a temporary directory, and TPrivateFont registers the result for as long as it
 * lives. NewTrueTypeFont then opens a registered family for a document, and UseFontOnPage ties the
 * font to a page. RunFontTools goes the other way and hands a finished font file, such as a subset
 * cut from a PDF, to a Python script that checks it.
 */
#pragma once
// Small TrueType fonts for the PDF font tests, compiled by ttx from XML the
// test writes and registered as process-private fonts of the gdi layer.
// Glyphs: .notdef, space, A, f, i, f_i (the "liga" of f i), zwsp (empty,
// advance 0), then ExtraGlyphs empty ones. Characters: space, A, U+0391 and
// U+0410 (all glyph A), f, i, U+200B, and U+1D400 through a format 12 map; a
// symbol font maps only U+F020 and U+F041 (space, A) in a (3,0) map.

#include "pdf_test_support.h"

#include "platform/gdi/gdi_fonts.h"

#include <QDir>
#include <QFile>

struct TFontFixture
{
    QString Family = "QmFixture";
    // PDF widths are thousandths of the em: the default advance of 500 gives a width of 500 here,
    // but would give 250 with 2000 units per em.
    int UnitsPerEm = 1000;
    int Advance = 500;  // of every glyph but zwsp
    // WeightClass goes to the OS/2 table and MacBold to the lowest bit of macStyle in head.
    // Neither touches the other, and the subfamily name stays Regular, so a font can be bold in
    // one table and plain in the next.
    int WeightClass = 400;
    bool MacBold = false;
    // Replaces the whole character map, so ExtraMaps has no effect together with it.
    bool SymbolOnly = false;
    int ExtraGlyphs = 0;
    // Compared as whole four-character tags: "cvt" without its trailing blank adds nothing.
    QStringList ExtraTables;  // of "cvt ", "fpgm", "prep"
    QString PostScriptName;   // name id 6 when not empty
    // The glyph after the equals sign must exist in the glyph order, so x0 needs ExtraGlyphs of at
    // least 1.
    QStringList ExtraMaps;    // "0xfef4=x0": more characters of the (3,1) map
};

inline QString FontFixtureXml(const TFontFixture& F)
{
    QString Order, Metrics, Glyphs;
    // The position in this list is the glyph id: A is 2, and the first extra glyph is 7. Tests
    // expect these numbers, so a new name in the middle would shift them.
    const QStringList Names = {".notdef", "space", "A", "f", "i", "f_i", "zwsp"};
    QStringList All = Names;
    for (int i = 0; i < F.ExtraGlyphs; ++i)
        All << QString("x%1").arg(i);
    // One loop feeds the glyph order, the metrics and the outlines, which keeps the three tables
    // in step on the same names.
    for (int i = 0; i < All.size(); ++i) {
        const QString& N = All[i];
        Order += QString("<GlyphID id=\"%1\" name=\"%2\"/>\n").arg(i).arg(N);
        // The prefix x stands for the extra glyphs, so a base glyph given a name with that first
        // letter would lose its outline.
        const bool Empty = N == "space" || N == "zwsp" || N.startsWith('x');
        Metrics += QString("<mtx name=\"%1\" width=\"%2\" lsb=\"%3\"/>\n")
                       .arg(N)
                       .arg(N == "zwsp" ? 0 : F.Advance)
                       .arg(Empty ? 0 : 50);
        // The outline is a rectangle from (50, 0) to (450, 700) in font units. It matches the side
        // bearing of 50 above and the bounding box written in head, and it does not scale with
        // UnitsPerEm.
        Glyphs += Empty ? QString("<TTGlyph name=\"%1\"/>\n").arg(N)
                        : QString("<TTGlyph name=\"%1\"><contour><pt x=\"50\" y=\"0\" on=\"1\"/><pt x=\"50\" "
                                  "y=\"700\" on=\"1\"/><pt x=\"450\" y=\"700\" on=\"1\"/><pt x=\"450\" y=\"0\" "
                                  "on=\"1\"/></contour><instructions/></TTGlyph>\n")
                              .arg(N);
    }
    QString ExtraMaps;
    for (const QString& Map : F.ExtraMaps)
        ExtraMaps += QString("<map code=\"%1\" name=\"%2\"/>").arg(Map.section('=', 0, 0), Map.section('=', 1));
    // The final arg call belongs to the second branch alone. Mapping three characters to glyph A
    // there is what lets tests force two characters onto one glyph.
    const QString Cmap =
        F.SymbolOnly
            ? QString("<cmap_format_4 platformID=\"3\" platEncID=\"0\" language=\"0\"><map code=\"0xf020\" "
                      "name=\"space\"/><map code=\"0xf041\" name=\"A\"/></cmap_format_4>")
            : QString("<cmap_format_4 platformID=\"3\" platEncID=\"1\" language=\"0\"><map code=\"0x20\" "
                      "name=\"space\"/><map code=\"0x41\" name=\"A\"/><map code=\"0x66\" name=\"f\"/><map "
                      "code=\"0x69\" name=\"i\"/><map code=\"0x391\" name=\"A\"/><map code=\"0x410\" name=\"A\"/><map "
                      "code=\"0x200b\" "
                      "name=\"zwsp\"/>%1</cmap_format_4><cmap_format_12 platformID=\"3\" platEncID=\"10\" "
                      "format=\"12\" reserved=\"0\" length=\"0\" language=\"0\" nGroups=\"0\"><map code=\"0x41\" "
                      "name=\"A\"/><map code=\"0x1d400\" name=\"A\"/></cmap_format_12>")
                  .arg(ExtraMaps);
    QString Extra;
    if (F.ExtraTables.contains("cvt "))
        Extra += "<cvt><cv index=\"0\" value=\"0\"/></cvt>\n";
    // The fpgm and prep programs push one value and pop it again, so the tables are present
    // without changing how a glyph is drawn.
    if (F.ExtraTables.contains("fpgm"))
        Extra += "<fpgm><assembly>PUSHB[ ] 0 POP[ ]</assembly></fpgm>\n";
    if (F.ExtraTables.contains("prep"))
        Extra += "<prep><assembly>PUSHB[ ] 0 POP[ ]</assembly></prep>\n";
    // The first arg call fills the lowest marker, so the text comes first and the name id second.
    const QString Name = QString("<namerecord nameID=\"%2\" platformID=\"3\" platEncID=\"1\" langID=\"0x409\">%1"
                                 "</namerecord>\n");
    // Qt reads up to two digits after a percent sign, so %10 is a marker of its own. The single
    // arg calls fill %1 to %5 in turn; the last one fills %6 to %10 at once and does not search
    // the inserted texts for markers. A new marker must keep numbers and calls in the same order.
    // Counts and sums written as 0, such as numGlyphs, numberOfHMetrics and checkSumAdjustment,
    // are computed by fontTools when it compiles.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<ttFont sfntVersion="\x00\x01\x00\x00" ttLibVersion="4.38">
<GlyphOrder>%1</GlyphOrder>
<head><tableVersion value="1.0"/><fontRevision value="1.0"/><checkSumAdjustment value="0"/>
<magicNumber value="0x5f0f3cf5"/><flags value="00000000 00000011"/><unitsPerEm value="%2"/>
<created value="Fri Dec 18 00:00:00 2026"/><modified value="Fri Dec 18 00:00:00 2026"/>
<xMin value="50"/><yMin value="0"/><xMax value="450"/><yMax value="700"/><macStyle value="%3"/>
<lowestRecPPEM value="3"/><fontDirectionHint value="2"/><indexToLocFormat value="0"/><glyphDataFormat value="0"/></head>
<hhea><tableVersion value="0x00010000"/><ascent value="800"/><descent value="-200"/><lineGap value="0"/>
<advanceWidthMax value="%4"/><minLeftSideBearing value="0"/><minRightSideBearing value="0"/><xMaxExtent value="450"/>
<caretSlopeRise value="1"/><caretSlopeRun value="0"/><caretOffset value="0"/><reserved0 value="0"/><reserved1 value="0"/>
<reserved2 value="0"/><reserved3 value="0"/><metricDataFormat value="0"/><numberOfHMetrics value="0"/></hhea>
<maxp><tableVersion value="0x10000"/><numGlyphs value="0"/><maxPoints value="4"/><maxContours value="1"/>
<maxCompositePoints value="0"/><maxCompositeContours value="0"/><maxZones value="2"/><maxTwilightPoints value="0"/>
<maxStorage value="0"/><maxFunctionDefs value="0"/><maxInstructionDefs value="0"/><maxStackElements value="0"/>
<maxSizeOfInstructions value="0"/><maxComponentElements value="0"/><maxComponentDepth value="0"/></maxp>
<OS_2><version value="3"/><xAvgCharWidth value="500"/><usWeightClass value="%5"/><usWidthClass value="5"/>
<fsType value="00000000 00000000"/><ySubscriptXSize value="0"/><ySubscriptYSize value="0"/><ySubscriptXOffset value="0"/>
<ySubscriptYOffset value="0"/><ySuperscriptXSize value="0"/><ySuperscriptYSize value="0"/><ySuperscriptXOffset value="0"/>
<ySuperscriptYOffset value="0"/><yStrikeoutSize value="0"/><yStrikeoutPosition value="0"/><sFamilyClass value="0"/>
<panose><bFamilyType value="0"/><bSerifStyle value="0"/><bWeight value="0"/><bProportion value="0"/><bContrast value="0"/>
<bStrokeVariation value="0"/><bArmStyle value="0"/><bLetterForm value="0"/><bMidline value="0"/><bXHeight value="0"/></panose>
<ulUnicodeRange1 value="0"/><ulUnicodeRange2 value="0"/><ulUnicodeRange3 value="0"/><ulUnicodeRange4 value="0"/>
<achVendID value="QMFX"/><fsSelection value="00000000 01000000"/><usFirstCharIndex value="32"/><usLastCharIndex value="65535"/>
<sTypoAscender value="800"/><sTypoDescender value="-200"/><sTypoLineGap value="0"/><usWinAscent value="800"/>
<usWinDescent value="200"/><ulCodePageRange1 value="1"/><ulCodePageRange2 value="0"/><sxHeight value="500"/>
<sCapHeight value="700"/><usDefaultChar value="0"/><usBreakChar value="32"/><usMaxContext value="2"/></OS_2>
<hmtx>%6</hmtx>
<cmap><tableVersion version="0"/>%7</cmap>
<loca/>
<glyf>%8</glyf>
%9<name>%10</name>
<post><formatType value="3.0"/><italicAngle value="0.0"/><underlinePosition value="0"/><underlineThickness value="0"/>
<isFixedPitch value="0"/><minMemType42 value="0"/><maxMemType42 value="0"/><minMemType1 value="0"/><maxMemType1 value="0"/></post>
<GSUB><Version value="0x00010000"/>
<ScriptList><ScriptRecord index="0"><ScriptTag value="DFLT"/><Script><DefaultLangSys><ReqFeatureIndex value="65535"/>
<FeatureIndex index="0" value="0"/></DefaultLangSys></Script></ScriptRecord></ScriptList>
<FeatureList><FeatureRecord index="0"><FeatureTag value="liga"/><Feature><LookupListIndex index="0" value="0"/></Feature>
</FeatureRecord></FeatureList>
<LookupList><Lookup index="0"><LookupType value="4"/><LookupFlag value="0"/><LigatureSubst index="0">
<LigatureSet glyph="f"><Ligature components="i" glyph="f_i"/></LigatureSet></LigatureSubst></Lookup></LookupList></GSUB>
</ttFont>
)")
        .arg(Order)
        .arg(F.UnitsPerEm)
        .arg(F.MacBold ? "00000000 00000001" : "00000000 00000000")
        .arg(F.Advance)
        .arg(F.WeightClass)
        .arg(Metrics, Cmap, Glyphs, Extra,
             Name.arg(F.Family).arg(1) + Name.arg("Regular").arg(2)
                 + (F.PostScriptName.isEmpty() ? QString() : Name.arg(F.PostScriptName).arg(6)));
}

// Compiles the fixture into Dir; empty when ttx fails.
inline QString CompileFontFixture(const QTemporaryDir& Dir, const TFontFixture& F)
{
    // The hash gives a plain ASCII file name whatever the family contains. Only the family enters
    // it, so two fixtures of one family in the same Dir would share their files.
    const QString Xml = Dir.filePath(QString::number(qHash(F.Family)) + ".ttx");
    const QString Font = Dir.filePath(QString::number(qHash(F.Family)) + ".ttf");
    QFile File(Xml);
    if (!File.open(QIODevice::WriteOnly))
        return QString();
    File.write(FontFixtureXml(F).toUtf8());
    // Closing flushes the buffered XML; ttx would otherwise read a file cut short.
    File.close();
    const TToolRun Run = RunTool("ttx", {"-q", "-o", Font, Xml});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    return Run.ExitCode == 0 ? Font : QString();
}

// A TrueType font of Doc for a registered family (private or installed).
inline TPdfFontTrueType* NewTrueTypeFont(TPdfDocument& Doc, const QString& Family, TPdfFontStyles Style = 0)
{
    // The family has to be entered in the document before TrueTypeFamilyIndex is asked for its
    // index below.
    Doc.AddTrueTypeFont(Family);
    LOGFONTW Log;
    // A negative height asks for the em height, not the cell height, so metrics at this size come
    // out in thousandths of an em.
    Log.lfHeight = -1000;
    Log.lfWeight = (Style & pfsBold) ? FW_BOLD : FW_NORMAL;
    Log.lfItalic = (Style & pfsItalic) ? 1 : 0;
    Log.lfFaceName = Family;
    // Callers do not delete the font; it goes with the document.
    return new TPdfFontTrueType(&Doc, Doc.TrueTypeFamilyIndex(Family), Style, Log);
}

// Puts the font on the page's resources as used content.
inline void UseFontOnPage(TPdfPage* Page, TPdfFont* Font)
{
    // The resource key must be the same short name that the content stream gives to the Tf
    // operator.
    Page->PdfDictionaryByName("Resources")->PdfDictionaryByName("Font")->AddItem(Font->ShortCut(), Font->Data());
    Font->SetContentUsed(true);
}

// The fixture compiled and added as a process-private font for the test's
// lifetime; Path is empty when that failed.
struct TPrivateFont
{
    // Members are destroyed after the destructor body, so the font is unregistered before its file
    // is deleted.
    QTemporaryDir Dir;
    QString Path;
    explicit TPrivateFont(const TFontFixture& F)
    {
        Path = CompileFontFixture(Dir, F);
        // The call returns the number of fonts added. Clearing Path on failure tells the test, and
        // keeps the destructor from removing a font that was not added.
        if (!Path.isEmpty() && AddFontResourceExW(Path, FR_PRIVATE) < 1)
            Path.clear();
    }
    ~TPrivateFont()
    {
        if (!Path.isEmpty())
            RemoveFontResourceExW(Path, FR_PRIVATE);
    }
    TPrivateFont(const TPrivateFont&) = delete;
    TPrivateFont& operator=(const TPrivateFont&) = delete;
};

// Writes Data to Path; false on failure.
inline bool WriteFileBytes(const QString& Path, const QByteArray& Data)
{
    QFile File(Path);
    // WriteOnly truncates an existing file. A short write counts as failure, while empty Data
    // succeeds.
    return File.open(QIODevice::WriteOnly) && File.write(Data) == Data.size();
}

// Runs Script with python3-fonttools on the font file Path (sys.argv[1] is
// the path, f the font loaded with checksum verification, d its bytes).
inline TToolRun RunFontTools(const QString& Path, const QByteArray& Script)
{
    // Script follows directly after the prelude, so it must start unindented. A failed assert in
    // it ends Python with a non-zero exit code.
    return RunTool("/usr/bin/python3", {"-c",
                                        "import sys,struct\n"
                                        "from fontTools.ttLib import TTFont\n"
                                        "d=open(sys.argv[1],'rb').read()\n"
                                        "f=TTFont(sys.argv[1],checkChecksums=2)\n"
                                            + Script,
                                        Path});
}

// The whole-file sum every sfnt must have (checkSumAdjustment).
constexpr const char* WholeFileSumCheck = "d+=b'\\0'*((4-len(d)%4)%4)\n"
                                          "assert sum(struct.unpack('>%dI'%(len(d)//4),d))&0xFFFFFFFF==0xB1B0AFBA\n";
