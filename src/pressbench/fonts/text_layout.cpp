// Text shaping entry of TOTFFont and its font-wide metrics.

#include "pressbench/fonts/text_layout.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/kern_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/unicode_tables.h"

#include <algorithm>

namespace {

constexpr char DefaultFeatureTags[][5] = {
    "abvm", "abvs", "akhn", "blwf", "blwm", "blws", "calt", "ccmp", "cfar", "chws", "cjct", "clig", "curs",
    "dist", "dlig", "fina", "half", "haln", "halt", "init", "ital", "kern", "liga", "ljmo", "locl", "ltra",
    "mark", "medi", "mkmk", "nukt", "pres", "pstf", "psts", "rclt", "rkrf", "rlig", "rtla", "vatu", "vjmo"};

constexpr TFeatureSet MakeDefaultFeatures()
{
    TFeatureSet Set{};
    for (const char* Tag : DefaultFeatureTags)
        FeatureSetInclude(Set, FeatureRow(Tag));
    return Set;
}

constexpr TFeatureSet DefaultFeatures = MakeDefaultFeatures();
constexpr quint8 DefaultOptions = LayoutKern | LayoutGSUB | LayoutGPOS;
constexpr int DefaultUnitsPerEm = 2048;
// Characters from here up to U+FFFF (exclusive) whose script runs right
// to left make the layout right-to-left.
constexpr quint32 FirstRightToLeftCheck = 0x058D;
constexpr quint32 LastRightToLeftCheck = 0xFFFE;
// Bit 7 of fsSelection, by which a font asks for its typographic metrics; OS/2 tables before
// version 4 do not define it.
constexpr quint16 UseTypoMetrics = 1 << 7;
constexpr quint16 TypoMetricsVersion = 4;

// Uses the given font's own units per em, so that results for different fonts can be subtracted
// from each other. Without an OS/2 table it is 0.
float WinAscentScaled(const TOTFFont& Font, float Size)
{
    const quint16 WinAscent = Font.OS2Table ? Font.OS2Table->usWinAscent : 0;
    return float(WinAscent) * Size / float(Font.UnitsPerEm());
}

// The OS/2 typographic metrics when the font asks for them, or when it has
// no hhea table.
bool UsesTypoMetrics(const TOTFFont& Font)
{
    const TOTFOS2Table* OS2 = Font.OS2Table;
    return OS2 && ((OS2->version >= TypoMetricsVersion && (OS2->fsSelection & UseTypoMetrics)) || !Font.HHeaTable);
}

}  // namespace

float LayoutScale(const THtLayout& Layout)
{
    return Layout.Font ? Layout.Size / float(Layout.Font->UnitsPerEm()) : 0.0F;
}

bool TOTFFont::LayoutText(QStringView Text, THtLayout& Layout, float Size)
{
    // First counts from 1; LayoutChars subtracts 1 before it calls MapText.
    return LayoutChars(Text, 1, Layout, Size, Text.size());
}

// Resets the layout and maps characters to glyphs, nothing more; ResolveFallbackGlyphs and then
// ApplyFeatures complete it. Own settings for Options, Features, StylisticSets or FallbackKey must
// be made after this call, which overwrites them. The result is false without a cmap table or when
// a character has no glyph.
bool TOTFFont::LayoutChars(QStringView Text, qsizetype First, THtLayout& Layout, float Size, qsizetype Count)
{
    Layout.Font = this;
    Layout.Size = Size;
    Layout.Reserved = 0;
    Layout.StylisticSets = 0;
    Layout.Options = DefaultOptions;
    Layout.Features = DefaultFeatures;
    Layout.FallbackKey = 0;
    Layout.Glyphs.clear();
    if (!CMapTable)
        return false;
    CMapTable->MapText(Text, First - 1, Count, Layout.Glyphs);
    bool AllFound = true;
    for (THtLayoutGlyph& Glyph : Layout.Glyphs) {
        Glyph.Font = this;
        AllFound = AllFound && Glyph.GlyphId != 0;
        // One right-to-left character, such as U+05D0, marks the whole layout. Once the bit is
        // set, the script lookup is skipped for the remaining glyphs.
        if (!(Layout.Options & LayoutRightToLeft) && Glyph.CodePoint >= FirstRightToLeftCheck
            && Glyph.CodePoint <= LastRightToLeftCheck && ScriptIsRightToLeft(ScriptClassOf(Glyph.CodePoint)))
            Layout.Options |= LayoutRightToLeft;
    }
    return AllFound;
}

// Has to run before ApplyFeatures, which takes each advance from the glyph's font and id as they
// are then. A glyph for which the callback is unset or returns null keeps this font and id 0.
void TOTFFont::ResolveFallbackGlyphs(THtLayout& Layout, const TFallbackFontFunc& Callback, THtCanvas* Canvas)
{
    for (THtLayoutGlyph& Glyph : Layout.Glyphs) {
        if (Glyph.GlyphId != 0)
            continue;
        TOTFFont* Fallback = Callback ? Callback(Canvas, Glyph.CodePoint, Layout.FallbackKey) : nullptr;
        if (!Fallback)
            continue;
        Glyph.Font = Fallback;
        Glyph.GlyphId = Fallback->CMapTable ? quint16(Fallback->CMapTable->CharToGlyph(Glyph.CodePoint)) : 0;
        // YOffset runs downward, so a fallback font with the smaller ascent is moved down: ascents
        // of 11 and 9 layout units give a shift of 2.
        Glyph.YOffset += WinAscentScaled(*this, Layout.Size) - WinAscentScaled(*Fallback, Layout.Size);
    }
}

// The order matters. Substitution can change glyph ids, so widths are looked up after it.
// SetAdvances assigns and does not add, so it must come before kerning and GPOS or it would wipe
// out their changes to the advances.
void TOTFFont::ApplyFeatures(THtLayout& Layout)
{
    if (GSUBTable && (Layout.Options & LayoutGSUB))
        GSUBTable->ApplyToLayout(Layout);
    SetAdvances(Layout);
    // A font with a kern feature in GPOS is kerned there, not twice.
    constexpr int KernRow = FeatureRow("kern");
    if (KernTable && (Layout.Options & LayoutKern) && !(GPOSTable && GPOSTable->HasFeatureRow(KernRow)))
        KernTable->ApplyToLayout(Layout);
    if (GPOSTable && (Layout.Options & LayoutGPOS))
        GPOSTable->ApplyToLayout(Layout);
}

void TOTFFont::SetAdvances(THtLayout& Layout)
{
    for (THtLayoutGlyph& Glyph : Layout.Glyphs) {
        // Fallback glyphs are measured with their own font's widths and units per em, and a glyph
        // without a font counts as this font's. A width of 1024 in a 2048-unit font at size 12
        // gives 6.
        const TOTFFont* Font = Glyph.Font ? Glyph.Font : this;
        Glyph.Advance = float(Font->AdvanceWidth(Glyph.GlyphId)) * Layout.Size / float(Font->UnitsPerEm());
    }
}

int TOTFFont::UnitsPerEm() const
{
    // A head table that says 0 would divide by zero; it counts as missing.
    return HeadTable && HeadTable->unitsPerEm ? HeadTable->unitsPerEm : DefaultUnitsPerEm;
}

quint16 TOTFFont::AdvanceWidth(quint32 GlyphId) const
{
    if (!HMtxTable || HMtxTable->HMetrics.empty())
        return 0;
    const auto& Metrics = HMtxTable->HMetrics;
    // The hmtx table may list fewer widths than there are glyphs, and the last one then holds for
    // the rest: with three entries, glyph 2 and those after it share the third. The empty case has
    // to be handled first because back() needs an element.
    return GlyphId < Metrics.size() ? Metrics[GlyphId].advanceWidth : Metrics.back().advanceWidth;
}

float TOTFFont::Ascent(float Size) const
{
    // UsesTypoMetrics is true only when OS2Table exists, so the pointer needs no test here. With
    // neither table the result is 0.
    const int A = UsesTypoMetrics(*this) ? OS2Table->sTypoAscender : HHeaTable ? HHeaTable->ascender : 0;
    return Size * float(A) / float(UnitsPerEm());
}

// Fonts store the descender as a negative number below the baseline; the sign is turned so that
// callers get a positive distance. A value of -512 in a 2048-unit font at size 12 gives 3.
float TOTFFont::Descent(float Size) const
{
    const int D = UsesTypoMetrics(*this) ? OS2Table->sTypoDescender : HHeaTable ? HHeaTable->descender : 0;
    return Size * float(-D) / float(UnitsPerEm());
}
