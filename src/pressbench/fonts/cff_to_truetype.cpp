// TrueType fonts from CFF and Type 1 programs (PDF embeds fonts that
// browsers cannot load as they are), and character maps rebuilt from a PDF
// font's Unicode map.
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/cmap.h"
#include "pressbench/fonts/cff_font.h"
#include "pressbench/fonts/charstrings.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/otf_post_table.h"
#include "pressbench/fonts/unicode_tables.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr quint8 DefaultPanose[10] = {2, 0, 10, 3, 0, 0, 0, 0, 0, 0};
constexpr quint16 WindowsPlatform = 3;
constexpr quint16 WindowsUnicodeBMP = 1;
// Language 0x0409, US English in the Windows name records.
constexpr quint16 WindowsEnglish = 1033;
constexpr quint16 MacPlatform = 1;
// Format-4 subtables hold at most this many records in a rebuilt map.
constexpr qsizetype Format4RecordLimit = 8100;

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// clamp comes before the cast because converting a double outside the int range is undefined; a
// NaN would pass through the clamp, so callers must keep it out.
int RoundEven(double V)
{
    return int(std::clamp(std::nearbyint(V), -2147483648.0, 2147483647.0));
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
qint16 Short(qint64 V)
{
    return qint16(std::clamp<qint64>(V, -32768, 32767));
}

// Leaves unitsPerEm alone, so a caller that creates the table has to set it: CreateFromCFF derives
// it from the font matrix, RebuildCMap takes 2048.
void InitHead(TOTFFontHeaderTable& Head)
{
    Head.majorVersion = 1;
    Head.minorVersion = 0;
    Head.magicNumber = 0x5F0F3CF5;
    // Bits 0, 1 and 3: baseline at y = 0, left side bearing point at x = 0, and whole-number ppem
    // scaling.
    Head.flags = 11;
    Head.lowestRecPPEM = 8;
    Head.fontDirectionHint = 2;
}

void InitHHea(TOTFHHeaderTable& HHea)
{
    HHea.majorVersion = 1;
    HHea.minorVersion = 0;
    HHea.caretSlopeRise = 1;
}

// Sets the version and the style defaults but no typographic or Windows metrics. RebuildCMap
// counts on that when it calls this on an older table whose metrics it has just written.
void InitOS2(TOTFOS2Table& OS2)
{
    OS2.version = 4;
    OS2.usWeightClass = 400;
    OS2.usWidthClass = 5;
    OS2.usDefaultChar = 32;
    OS2.usBreakChar = 32;
    std::copy(std::begin(DefaultPanose), std::end(DefaultPanose), OS2.panose);
}

// Writes the version and the limits that a version 0.5 table lacks. It serves new tables as well
// as the one ConvertCFFOutlines takes over from a CFF file; the glyph count is not touched.
void InitMaxP(TOTFMaxProfileTable& MaxP)
{
    MaxP.version = TOTFMaxProfileTable::Version10;
    MaxP.maxCompositePoints = 256;
    MaxP.maxCompositeContours = 64;
    MaxP.maxZones = 2;
    MaxP.maxStorage = 1;
    MaxP.maxFunctionDefs = 1;
    MaxP.maxStackElements = 64;
    MaxP.maxComponentDepth = 3;
}

// The seven Macintosh records, then the seven Windows ones, of name IDs 0-6.
void AddNameRecords(TOTFNameTable& Name, const std::array<QString, 7>& Mac, const std::array<QString, 7>& Windows)
{
    // The array index is the name ID, so the order of the strings matters. Platform 1 goes in
    // before platform 3, each with rising IDs, which is the record order the sfnt name table asks
    // for.
    for (quint16 Id = 0; Id < 7; ++Id)
        Name.AddName(MacPlatform, 0, NameSingleBytes(Mac[Id]), Id, 0);
    for (quint16 Id = 0; Id < 7; ++Id)
        Name.AddName(WindowsPlatform, WindowsUnicodeBMP, NameUTF16BE(Windows[Id]), Id, WindowsEnglish);
}

// Fills the cmap from the records: the main subtable gets every record, the
// format-4 companion those below 0xFFFF, and the format-4 one the closing
// segment.
void FillCMap(TOTFCMAPTable& CMap, const THtCMap& Map, bool Main12, bool Companion, bool SkipLigatures)
{
    // Deletes by format rather than by index, so the first subtable is looked up afresh on each
    // pass until none is left.
    while (CMap.Count() > 0)
        CMap.DeleteFormat(CMap.GetSubtable(0)->Format);
    // The companion is added before the main subtable, because BuildCMapFromToUnicode takes the
    // subtable with the highest index for the main one. Companion is meant to be set together with
    // Main12: without it both pointers would name the same subtable and records would be added
    // twice.
    TCMAPFormatTable* Format4 = nullptr;
    if (Companion)
        Format4 = CMap.AddSubtable(std::make_unique<TCMAPFormat4Table>());
    TCMAPFormatTable* Main = Main12 ? CMap.AddSubtable(std::make_unique<TCMAPFormat12Table>())
                                    : CMap.AddSubtable(std::make_unique<TCMAPFormat4Table>());
    if (!Main12)
        Format4 = Main;
    for (const THtCMapRec& Rec : Map.Records()) {
        // Such a record stands for a character sequence, which a code-to-glyph table cannot
        // express. RebuildCMap passes false and keeps them.
        if (SkipLigatures && !Rec.Ligature.isEmpty())
            continue;
        Main->AddRange(Rec.CStart, Rec.CEnd, Rec.CBase);
        // A range is taken whole or not at all: 0xFFF0 to 0x10010 goes to the main subtable alone.
        // 0xFFFF itself is left out too, since the closing segment occupies it.
        if (Companion && Rec.CEnd < 0xFFFF)
            Format4->AddRange(Rec.CStart, Rec.CEnd, Rec.CBase);
    }
    // Format 4 must end with a segment for 0xFFFF. The base 0x10000 lies 1 above the code, and
    // 0xFFFF + 1 is 0 in 16 bits, so the code leads to glyph 0. It is added last because segments
    // are ordered by their end codes.
    if (Format4)
        Format4->AddRange(0xFFFF, 0xFFFF, 0x10000);
}

bool ReachesAboveBMP(const THtCMap& Map)
{
    // Looking at the end of each range is enough, as a range that starts above 0xFFFF ends there
    // too. An empty map gives false and so a format-4 table.
    return std::any_of(Map.Records().begin(), Map.Records().end(),
                       [](const THtCMapRec& Rec) { return Rec.CEnd > 0xFFFF; });
}

// Replaces the font's character map by the program's Unicode map.
void BuildCMapFromToUnicode(TOTFFont& Font, const TCFFFont& CFF)
{
    // After this call CMapTable exists even for a program without a Unicode map, which gets a
    // format-4 subtable holding just the closing segment. CreateFromCFF depends on that when it
    // asks for LastCode and CharToGlyph.
    if (!Font.CMapTable)
        Font.CMapTable = Font.CreateTable<TOTFCMAPTable>();
    const THtCMap Empty;
    const THtCMap& Map = CFF.ToUnicode ? *CFF.ToUnicode : Empty;
    const bool Wide = ReachesAboveBMP(Map);
    // Wide is passed twice: codes above 0xFFFF bring a format-12 table plus its format-4
    // companion, otherwise a single format-4 table is written.
    FillCMap(*Font.CMapTable, Map, Wide, Wide, true);
    Font.CMapTable->GetSubtable(Font.CMapTable->Count() - 1)->Sort();
}

}  // namespace

// Rebuilds glyf and the tables that depend on it from a parsed program. A font without a glyf
// table gets a fresh set of tables, one with it is updated in place. CFF is not const for a
// reason: missing names are filled in on the caller's object. Outlines come before metrics, since
// advances, bearings and the cap height are read from the finished glyphs.
void TOTFFont::CreateFromCFF(TCFFFont& CFF)
{
    FontName = CFF.FontName;
    if (!GlyfTable) {
        OS2Table = CreateTable<TOTFOS2Table>();
        InitOS2(*OS2Table);
        OS2Table->usMaxContext = 1;
        GlyfTable = CreateTable<TOTFGlyphTable>();
        HeadTable = CreateTable<TOTFFontHeaderTable>();
        InitHead(*HeadTable);
        HHeaTable = CreateTable<TOTFHHeaderTable>();
        InitHHea(*HHeaTable);
        HMtxTable = CreateTable<TOTFHMetricsTable>();
        LocaTable = CreateTable<TOTFLocaTable>();
        MaxPTable = CreateTable<TOTFMaxProfileTable>();
        InitMaxP(*MaxPTable);
        NameTable = CreateTable<TOTFNameTable>();
        PostTable = CreateTable<TOTFPostScriptTable>();
        // Version 3.0 stores no glyph names, so none need to be supplied.
        PostTable->version = TOTFPostScriptTable::Version30;
    } else {
        // The font's own tables take the program's metrics and names.
        RequireTables(FontName, {OTFTag("OS/2"), OTFTag("head"), OTFTag("hhea"), OTFTag("hmtx"), OTFTag("maxp"),
                                 OTFTag("name"), OTFTag("post")});
        // A CFF font may carry a stray glyf table without its index; the
        // outlines written into it need one.
        if (!LocaTable)
            LocaTable = CreateTable<TOTFLocaTable>();
    }
    // The horizontal scale, from which unitsPerEm is derived below. Infinity and NaN are refused
    // before any glyph is replaced; zero is let through and later means 1000 units.
    const float Scale = CFF.FontMatrix[0];
    if (!std::isfinite(Scale))
        RaiseDamagedFont(FontName, QStringLiteral("font matrix out of range"));
    SetTrueType(true);
    std::vector<TOTFGlyph>& Glyphs = GlyfTable->Glyphs;
    // One fresh glyph per charstring, so a glyph id is the index of its charstring. The vector
    // keeps this size to the end of the method.
    Glyphs.assign(CFF.CharStrings.size(), {});
    for (std::size_t i = 0; i < Glyphs.size(); ++i)
        GlyphFromCharstring(Glyphs[i], CFF.CharStrings[i], CFF.GlobalSubrs, CFF, CFF.IsCFF, CFF.LocalSubrsFor(int(i)));
    // An accented glyph whose base has no outline is dropped; one whose
    // accent has none keeps its base alone.
    for (TOTFGlyph& G : Glyphs) {
        // This needs a second pass: a composite may name a component with a higher glyph id, whose
        // outline did not exist yet when the composite was built.
        if (!G.IsComposite())
            continue;
        const std::vector<quint16> Parts = CompositeGlyphComponents(G);
        // Component 0 is the base and 1 the accent, in the order GlyphFromCharstring adds them. An
        // id beyond the glyph count is hollow, and so is a glyph dropped earlier in this loop, its
        // contour count being 0. A missing second component is not hollow.
        const auto Hollow = [&](std::size_t k) {
            return k < Parts.size() && (Parts[k] >= Glyphs.size() || Glyphs[Parts[k]].numberOfContours < 1);
        };
        if (Hollow(0)) {
            G.Data.clear();
            G.EndPoints.clear();
            G.numberOfContours = 0;
            G.Empty = true;
        } else if (Hollow(1)) {
            // The base's component record takes 8 bytes: flags, glyph index and two 16-bit
            // offsets. The new flags 0x0003 say that the arguments are words and are x/y offsets;
            // the bit announcing further components is now clear, so a reader stops after the
            // base.
            G.Data.truncate(8);
            G.Data[0] = 0;
            G.Data[1] = 0x03;
        }
    }

    // Without a Unicode map, the character map an OpenType file brought
    // along stays.
    if (CFF.ToUnicode || !CMapTable)
        BuildCMapFromToUnicode(*this, CFF);
    // The usual 0.001f is slightly more than 0.001, so its inverse is about 999.99995 and needs
    // the rounding to become 1000. A matrix scale of 1/2048 gives 2048.
    const int UnitsPerEm = Scale != 0 ? RoundEven(1.0 / double(Scale)) : 1000;
    // 16 to 16384 is the range the head table permits; a negative scale ends at 16.
    HeadTable->unitsPerEm = quint16(std::clamp(UnitsPerEm, 16, 16384));
    const int Upm = HeadTable->unitsPerEm;
    HHeaTable->ascender = Short(CFF.Ascent);
    // Descent may come with either sign: 200 and -200 both give -200. Widening first keeps abs
    // defined for the smallest int.
    HHeaTable->descender = Short(-std::abs(qint64(CFF.Descent)));

    // From 1/1000 em to font units: an average of 500 at 2048 units per em becomes 1024.
    const qint16 AvgWidth = Short(RoundEven(double(CFF.AverageWidth()) * Upm / 1000));
    OS2Table->xAvgCharWidth = OS2Table->ySubscriptXSize = OS2Table->ySuperscriptXSize = AvgWidth;
    if (CFF.Glyphs.size() > 1) {
        OS2Table->usFirstCharIndex = CFF.IsCIDFont ? 1 : 32;
        // Never below 0x2039 and capped to the 16-bit field: a map ending at 0x7A gives 0x2039,
        // one ending at 0x1F600 gives 0xFFFF.
        OS2Table->usLastCharIndex =
            quint16(std::min<quint32>(std::max<quint32>(CMapTable->LastCode(), 0x2039), 0xFFFF));
    }
    OS2Table->sTypoAscender = Short(CFF.Ascent);
    OS2Table->sTypoDescender = Short(-std::abs(qint64(CFF.Descent)));
    OS2Table->usWinAscent = quint16(OS2Table->sTypoAscender);
    OS2Table->usWinDescent = 200;
    OS2Table->ulUnicodeRange1 = 0x80000001;
    OS2Table->ulCodePageRange1 = IsTrueType() ? 1 : 0x80000000;
    OS2Table->sxHeight = Short(CFF.XHeight);
    OS2Table->sCapHeight = Short(CFF.CapHeight);
    // Without a stated cap height the top of the letter H is used. Glyph 0 means the map has no H,
    // and the upper test is needed because the map may come from a document and name glyphs that
    // do not exist.
    if (CFF.CapHeight == 0) {
        const quint32 H = CMapTable->CharToGlyph('H');
        if (H > 0 && H < Glyphs.size())
            OS2Table->sCapHeight = Glyphs[H].yMax;
    }

    if (CFF.Copyright.isEmpty())
        CFF.Copyright = CFF.Notice.isEmpty() ? QStringLiteral("Copyright(c)") : CFF.Notice;
    // Family and full name stand in for each other. This assignment comes first, so a font with
    // just one of them ends up with both; if neither is given, both stay empty.
    if (CFF.FamilyName.isEmpty())
        CFF.FamilyName = CFF.FullName;
    if (CFF.Weight.isEmpty())
        CFF.Weight = QStringLiteral("Regular");
    if (CFF.FullName.isEmpty())
        CFF.FullName = CFF.FamilyName;
    if (CFF.Version.isEmpty())
        CFF.Version = QStringLiteral("4.6");
    NameTable->Clear();
    const std::array<QString, 7> Names = {
        CFF.Copyright, CFF.FamilyName, CFF.Weight,  QStringLiteral("ZIZE Rizero Redavuv"),
        CFF.FullName,  CFF.Version,    CFF.FontName};
    AddNameRecords(*NameTable, Names, Names);

    // Each glyph has its own advance and bearing pair, so the trailing array, meant for glyphs
    // that share the last advance, must be empty.
    HMtxTable->HMetrics.resize(Glyphs.size());
    HMtxTable->LeftSideBearings.clear();
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        const TOTFGlyph& G = Glyphs[i];
        qint64 Advance = 0;
        // A width given by the document comes first: 600 at 2048 units per em is 1228.8, rounded
        // to 1229. Next comes the charstring's width, stored as a difference: 50 with a nominal
        // width of 550 gives 600. Otherwise the box decides: xMax 500, bearing 40 and xMin 40 give
        // 500. The sums are 64-bit and negative results become 0.
        if (i < CFF.Widths.size() && CFF.Widths[i] != 0)
            Advance = RoundEven(double(CFF.Widths[i]) * Upm / 1000);
        else if (G.AdvanceWidth != TOTFGlyph::NoAdvanceWidth && CFF.NominalWidthX != 0)
            Advance = std::max<qint64>(qint64(G.AdvanceWidth) + CFF.NominalWidthX, 0);
        else
            Advance = std::max<qint64>(qint64(G.xMax) + G.LeftSideBearing - G.xMin, 0);
        HMtxTable->HMetrics[i] = {quint16(std::min<qint64>(Advance, 0xFFFF)), Short(G.LeftSideBearing)};
    }

    PostTable->underlinePosition = Short(CFF.UnderlinePosition);
    PostTable->underlineThickness = Short(CFF.UnderlineThickness);
    // The field is 16.16 fixed point: -12 degrees is stored as -786432. The clamp keeps the
    // product within 32 bits.
    PostTable->italicAngle = qint32(std::clamp(CFF.ItalicAngle, -32768, 32767) * 65536);

    // Record j describes glyph j; the second test covers a program with more records than
    // charstrings.
    for (std::size_t j = 0; j < CFF.Glyphs.size() && j < Glyphs.size(); ++j) {
        const QString& Text = CFF.Glyphs[j].Ligature;
        if (Text.isEmpty())
            continue;
        // Created at the first ligature, so a font without any gets no GSUB table from here.
        if (!GSUBTable)
            GSUBTable = CreateTable<TOTFGSUBTable>();
        std::vector<quint16> Components;
        // One component per UTF-16 unit: the text "ffi" yields the glyphs of f, f and i, and the
        // sequence is replaced by glyph j.
        for (const QChar C : Text) {
            const quint16 Component = quint16(CMapTable->CharToGlyph(C.unicode()));
            Components.push_back(Component);
            IncludeGlyph(Component);
        }
        GSUBTable->AddLigature(ScriptTags[0], Components, quint16(j), int(Components.size()) - 1);
        IncludeGlyph(quint32(j));
    }
}

// Makes the font complete enough for a browser, creating the tables it lacks. BaseFont's metrics
// are in 1/1000 em. The order counts: the cmap must be filled before its last code is read, head
// must exist before the metrics are scaled, and hhea before OS/2 copies from it. A null Map leaves
// the present character map as it is.
void TOTFFont::RebuildCMap(const THtBaseFont& BaseFont, const THtCMap* Map)
{
    Header.Version = OTFTrueTypeVersion;
    // A digital signature covers the font's bytes and would no longer match them.
    DeleteTable(OTFTag("DSIG"));
    if (!CMapTable)
        CMapTable = CreateTable<TOTFCMAPTable>();
    if (Map) {
        // A format-4 length field has 16 bits and a segment takes 8 bytes: 8100 segments need 16 +
        // 64800 = 64816 bytes, just under the limit. So 300 BMP records give format 4 alone, 300
        // with some above the BMP give both formats, and 9000 give format 12 alone.
        const bool Main12 = ReachesAboveBMP(*Map) || Map->Count() > Format4RecordLimit;
        FillCMap(*CMapTable, *Map, Main12, Main12 && Map->Count() < Format4RecordLimit, false);
    }
    if (!HeadTable) {
        HeadTable = CreateTable<TOTFFontHeaderTable>();
        InitHead(*HeadTable);
        HeadTable->unitsPerEm = 2048;
    }
    if (!HHeaTable) {
        HHeaTable = CreateTable<TOTFHHeaderTable>();
        InitHHea(*HHeaTable);
    }
    if (!PostTable) {
        PostTable = CreateTable<TOTFPostScriptTable>();
        PostTable->version = TOTFPostScriptTable::Version30;
        PostTable->underlinePosition = qint16(BaseFont.UnderlinePosition);
        PostTable->underlineThickness = qint16(BaseFont.UnderlineThickness);
        PostTable->italicAngle = qint32(std::clamp(BaseFont.ItalicAngle, -32768, 32767) * 65536);
    }
    if (!OS2Table) {
        OS2Table = CreateTable<TOTFOS2Table>();
        InitOS2(*OS2Table);
        OS2Table->xAvgCharWidth = qint16(HHeaTable->advanceWidthMax / 2);
        OS2Table->ulCodePageRange1 = IsTrueType() ? 1 : 0x80000000;
        OS2Table->sxHeight = Short(std::abs(qint64(BaseFont.Ascent)) / 2);
    }
    OS2Table->ulUnicodeRange1 = 0x80000001;
    OS2Table->ulUnicodeRange2 = OS2Table->ulUnicodeRange3 = OS2Table->ulUnicodeRange4 = 0;
    OS2Table->usFirstCharIndex = 0;
    OS2Table->usLastCharIndex = quint16(std::min<quint32>(CMapTable->LastCode(), 0xFFFF));
    const int Upm = HeadTable->unitsPerEm;
    // From 1/1000 em to font units, multiplied in 64 bits: 750 at 2048 units per em is 1536, and
    // -250 is -512.
    HHeaTable->ascender = Short(qint64(BaseFont.Ascent) * Upm / 1000);
    HHeaTable->descender = Short(qint64(BaseFont.Descent) * Upm / 1000);
    OS2Table->sTypoAscender = HHeaTable->ascender;
    OS2Table->sTypoDescender = HHeaTable->descender;
    // The Windows fields are unsigned distances from the baseline, so a descender of -512 is
    // stored as 512.
    OS2Table->usWinAscent = quint16(std::abs(OS2Table->sTypoAscender));
    OS2Table->usWinDescent = quint16(std::abs(OS2Table->sTypoDescender));
    // Older OS/2 versions lack some of the later fields, so raising the version means filling
    // them. A table created above already has version 4 and skips this. The ascender and descender
    // fields just written survive InitOS2.
    if (OS2Table->version < 4) {
        InitOS2(*OS2Table);
        OS2Table->sxHeight = HHeaTable->ascender;
        OS2Table->sCapHeight = Short(qint64(OS2Table->usWinAscent) + OS2Table->usWinDescent);
        OS2Table->ulCodePageRange1 = 1;
        OS2Table->ulCodePageRange2 = 0;
    }
    if (NameTable) {
        // An empty name would blank every naming record.
        if (!BaseFont.FontName.isEmpty())
            NameTable->SetFontName(BaseFont.FontName);
    } else {
        NameTable = CreateTable<TOTFNameTable>();
        const QString& N = BaseFont.FontName;
        const QString C = QStringLiteral("(c)");
        const QString R = QStringLiteral("Regular");
        const QString D = QStringLiteral("DUD");
        AddNameRecords(*NameTable, {C, N, R, D, N, QStringLiteral("1.0"), N},
                       {C, N, R, D, N, QStringLiteral("Version 1.0"), N});
    }
    if (!MaxPTable)
        MaxPTable = CreateTable<TOTFMaxProfileTable>();
    if (CFFTable) {
        DeleteTable(OTFTag("CFF "));
        CFFTable = nullptr;
    }
    // Without a subset there is nothing to extend. With one, a ligature's glyph may have no
    // character code of its own and be reachable through GSUB alone, so it has to be included
    // explicitly.
    if (GlyphSubset.isEmpty() || !GSUBTable)
        return;
    for (const auto& Lookup : GSUBTable->Lookups)
        for (int s = 0; s < Lookup->SubtableCount(); ++s)
            if (const auto* Ligatures = dynamic_cast<const TLigatureSubAdjustmentTable*>(Lookup->Subtable(s)))
                for (const TLigatureSet& Set : Ligatures->LigatureSets)
                    for (const TLigature& L : Set)
                        IncludeGlyph(L.LigGlyph);
}

// Uses CreateFromCFF for the outlines and then turns the table references back to what the file
// brought. The loaded cmap survives because this program has no Unicode map attached.
void TOTFFont::ConvertCFFOutlines(QIODevice& S)
{
    {
        // The block ends the parsed program's life before the file's other tables are fetched.
        TCFFFont CFF;
        CFF.DecodeNames = false;
        CFF.LoadFromBytes(CFFTable->Data);
        CreateFromCFF(CFF);
    }
    MaxPTable = static_cast<TOTFMaxProfileTable*>(FindTable(S, OTFTag("maxp"), false));
    HeadTable = static_cast<TOTFFontHeaderTable*>(FindTable(S, OTFTag("head"), false));
    HHeaTable = static_cast<TOTFHHeaderTable*>(FindTable(S, OTFTag("hhea"), false));
    OS2Table = static_cast<TOTFOS2Table*>(FindTable(S, OTFTag("OS/2"), false));
    // The file's own names and advances win over those made from the
    // program: a collection's faces share one CFF table, and glyphs of the
    // default width carry no width in their charstrings.
    NameTable = static_cast<TOTFNameTable*>(FindTable(S, OTFTag("name"), false));
    HMtxTable = static_cast<TOTFHMetricsTable*>(FindTable(S, OTFTag("hmtx"), false));
    PostTable = static_cast<TOTFPostScriptTable*>(FindTable(S, OTFTag("post"), false));
    // Each tag is written once: the table its reference names stays, the
    // file's twin goes, and the CFF outlines go with the other format.
    const TOTFTable* const Kept[] = {OS2Table,  CMapTable, HeadTable, HHeaTable, MaxPTable,
                                     NameTable, HMtxTable, GlyfTable, LocaTable, PostTable};
    // Walks downwards, because removing a table shifts the ones after it. An empty reference in
    // Kept skips its tag.
    for (const TOTFTable* Table : Kept)
        for (int i = TableCount() - 1; Table && i >= 0; --i)
            if (GetTable(i) != Table && GetTable(i)->Tag == Table->Tag)
                RemoveTable(GetTable(i));
    DeleteTable(OTFTag("CFF "));
    CFFTable = nullptr;
    // CFF fonts carry the short maxp of version 0.5; TrueType outlines need
    // the full one.
    if (MaxPTable->version != TOTFMaxProfileTable::Version10)
        InitMaxP(*MaxPTable);
}

// Loads the font, rebuilds its character map and returns it as WOFF. Own is declared outside the
// if block because BaseFont may point to it until RebuildCMap returns.
QByteArray TOTFFont::ReplaceCMapToWOFF(const QByteArray& FontData, const THtBaseFont* BaseFont, const THtCMap* Map)
{
    TOTFFont Font;
    Font.RawLayoutTables = true;
    Font.LoadFromBytes(FontData);
    THtBaseFont Own;
    if (!BaseFont) {
        // The font's own metrics, in 1/1000 em.
        const int Upm = std::max(Font.UnitsPerEm(), 1);
        if (Font.HHeaTable) {
            // The inverse of the scaling in RebuildCMap, truncated both ways: 1536 at 2048 units
            // per em gives 750 and returns as 1536, while 1500 gives 732 and returns as 1499.
            Own.Ascent = Font.HHeaTable->ascender * 1000 / Upm;
            Own.Descent = Font.HHeaTable->descender * 1000 / Upm;
        }
        if (Font.PostTable) {
            Own.UnderlinePosition = Font.PostTable->underlinePosition;
            Own.UnderlineThickness = Font.PostTable->underlineThickness;
            // From 16.16 to whole degrees, cut towards zero: -12.5 becomes -12.
            Own.ItalicAngle = Font.PostTable->italicAngle / 65536;
        }
        BaseFont = &Own;
    }
    Font.RebuildCMap(*BaseFont, Map);
    QByteArray Result;
    QBuffer Buffer(&Result);
    Buffer.open(QIODevice::WriteOnly);
    Font.SaveToWOFF(Buffer);
    return Result;
}
