#include "platform/uniscribe/usp_script.h"

#include "platform/gdi/gdi_font_object.h"
#include "platform/text/stack/text_shape.h"

#include <hb-ot.h>
#include <hb.h>

#include <QChar>

#include <cmath>

namespace {

// Takes the DC's font into the cache; false when there is none to take.
bool TakeFace(HDC DC, SCRIPT_CACHE& Cache)
{
    if (DC) {
        TGdiFontObject* Font = gdi::SelectedFont(DC);
        if (Font && Font->Face()) {
            Cache.Face = Font->Face();
            Cache.EmPixels = Font->EmPixels();
        }
    }
    if (Cache.Face && !(Cache.EmPixels > 0))
        Cache.EmPixels = Cache.Face->Metrics().UnitsPerEm;
    return bool(Cache.Face);
}

// Whether the face maps some character of the item's own script (items of
// neutral or simple scripts always pass: missing glyphs are the caller's).
// An item that holds no character of its script (a bracket or digits that
// took the script of the text around them) passes too.
bool FaceHasScript(const TTextFace& Face, const char16_t* Chars, int Count, quint32 Script)
{
    if (!ScriptGetProperties(Script).fComplex)
        return true;
    hb_unicode_funcs_t* Funcs = hb_unicode_funcs_get_default();
    bool Own = false;
    for (int i = 0; i < Count; ++i) {
        char32_t Ch = Chars[i];
        if (QChar::isHighSurrogate(Ch) && i + 1 < Count && QChar::isLowSurrogate(Chars[i + 1])) {
            Ch = QChar::surrogateToUcs4(Chars[i], Chars[i + 1]);
            ++i;
        }
        if (quint32(hb_unicode_script(Funcs, Ch)) != Script)
            continue;
        if (Face.HasCharacter(Ch))
            return true;
        Own = true;
    }
    return !Own;
}

// The invisible characters whose glyphs take no room: format controls
// (joiners, zero-width spaces, bidi marks) and variation selectors. Other
// zero-advance glyphs, such as the parts of a ligature, are drawn.
bool IsZeroWidthChar(char16_t Ch)
{
    return QChar::category(char32_t(Ch)) == QChar::Other_Format || (Ch >= 0xFE00 && Ch <= 0xFE0F);
}

// Whether the cluster starting at First (up to the next start) holds one.
bool ClusterHasZeroWidthChar(const std::vector<bool>& Starts, const char16_t* Chars, int Count, size_t First)
{
    for (size_t c = First; c < size_t(Count) && (c == First || !Starts[c]); ++c)
        if (IsZeroWidthChar(Chars[c]))
            return true;
    return false;
}

bool IsMarkGlyph(const TTextFace& Face, quint32 Glyph)
{
    hb_face_t* HbFace = hb_font_get_face(static_cast<hb_font_t*>(Face.HbFont()));
    return hb_ot_layout_get_glyph_class(HbFace, Glyph) == HB_OT_LAYOUT_GLYPH_CLASS_MARK;
}

}  // namespace

HRESULT ScriptShape(HDC DC, SCRIPT_CACHE* Cache, const char16_t* Chars, int Count, int MaxGlyphs,
                    SCRIPT_ANALYSIS* Analysis, quint16* Glyphs, quint16* LogClust, SCRIPT_VISATTR* VisAttr,
                    int* GlyphCount)
{
    if (!Cache || !Chars || Count <= 0 || Count > MaxShapeLength || !Analysis || !Glyphs || !LogClust || !VisAttr
        || !GlyphCount)
        return E_INVALIDARG;
    *GlyphCount = 0;
    if (!TakeFace(DC, *Cache))
        return E_PENDING;
    const TTextFace& Face = *Cache->Face;
    if (!FaceHasScript(Face, Chars, Count, Analysis->eScript))
        return USP_E_SCRIPT_NOT_IN_FONT;
    const std::vector<TShapedGlyph> Shaped =
        ShapeText(Face, float(Cache->EmPixels), reinterpret_cast<const QChar*>(Chars), Count, Analysis->fRTL, {});
    if (Shaped.size() > size_t(qMax(MaxGlyphs, 0)) || Shaped.size() > 0xFFFF)
        return E_OUTOFMEMORY;
    const int G = int(Shaped.size());
    const bool Rtl = Analysis->fRTL;
    std::vector<bool> Starts(size_t(Count), false);
    for (const TShapedGlyph& S : Shaped)
        Starts[qMin(size_t(S.Cluster), size_t(Count - 1))] = true;
    // The glyph each cluster start reports: its first glyph in logical order.
    std::vector<int> ClusterGlyph(size_t(Count), -1);
    Cache->LastGlyphs.resize(size_t(G));
    Cache->LastAdvances.resize(size_t(G));
    Cache->LastOffsets.resize(size_t(G));
    for (int g = 0; g < G; ++g) {
        const TShapedGlyph& S = Shaped[size_t(g)];
        const size_t Cluster = qMin(size_t(S.Cluster), size_t(Count - 1));
        int& First = ClusterGlyph[Cluster];
        if (First < 0 || (Rtl ? g > First : g < First))
            First = g;
        Glyphs[g] = quint16(S.Glyph);
        VisAttr[g].Bits = 0;
        if (IsMarkGlyph(Face, S.Glyph))
            VisAttr[g].Bits |= SCRIPT_VISATTR::Diacritic;
        if (S.Advance == 0 && ClusterHasZeroWidthChar(Starts, Chars, Count, Cluster))
            VisAttr[g].Bits |= SCRIPT_VISATTR::ZeroWidth;
        Cache->LastGlyphs[size_t(g)] = S.Glyph;
        Cache->LastAdvances[size_t(g)] = qint32(std::lround(S.Advance));
        Cache->LastOffsets[size_t(g)] = {qint32(std::lround(S.OffsetX)), qint32(std::lround(S.OffsetY))};
    }
    // Characters inside a cluster share the glyph of its start.
    int Current = 0;
    for (int c = 0; c < Count; ++c) {
        if (ClusterGlyph[size_t(c)] >= 0) {
            Current = ClusterGlyph[size_t(c)];
            VisAttr[Current].Bits |= SCRIPT_VISATTR::ClusterStart;
        }
        LogClust[c] = quint16(Current);
    }
    *GlyphCount = G;
    return S_OK;
}

HRESULT ScriptPlace(HDC DC, SCRIPT_CACHE* Cache, const quint16* Glyphs, int GlyphCount, const SCRIPT_VISATTR* VisAttr,
                    SCRIPT_ANALYSIS*, qint32* Advances, GOFFSET* Offsets)
{
    if (!Cache || !Glyphs || GlyphCount <= 0 || !Advances || !Offsets)
        return E_INVALIDARG;
    if (!TakeFace(DC, *Cache))
        return E_PENDING;
    const bool Same = Cache->LastGlyphs.size() == size_t(GlyphCount)
                      && std::equal(Glyphs, Glyphs + GlyphCount, Cache->LastGlyphs.begin());
    const double Scale = Cache->EmPixels / Cache->Face->Metrics().UnitsPerEm;
    for (int g = 0; g < GlyphCount; ++g) {
        if (Same) {
            Advances[g] = Cache->LastAdvances[size_t(g)];
            Offsets[g] = Cache->LastOffsets[size_t(g)];
            continue;
        }
        const bool Zero = VisAttr && (VisAttr[g].Bits & SCRIPT_VISATTR::ZeroWidth);
        Advances[g] = Zero ? 0 : qint32(std::lround(Cache->Face->GlyphAdvance(Glyphs[g]) * Scale));
        Offsets[g] = GOFFSET();
    }
    return S_OK;
}
