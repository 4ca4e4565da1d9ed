/*
 * Makes, caches and judges the candidate faces for characters a font lacks. Faces are realised in
 * the font's own style and kept in its face list, where failures are remembered too. Font-link
 * strings are turned into candidates with a size factor, and a candidate is accepted when it has
 * the glyphs and its scaled widths come close to the widths GDI used. All measuring goes through
 * the font's one DC, so whoever selects a face there has to put the font's own handle back.
 */
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font_links.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/fallback_text_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"

#include <cmath>

namespace {

// Registry values outside this size are not read.
constexpr qint64 MinLinkBytes = 4;
constexpr qint64 MaxLinkBytes = 65536;

bool SameFamily(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

qint32 Extent(HDC DC, const QString& Text)
{
    SIZE Size;
    // A failed measurement counts as width 0, which WithinTolerance refuses.
    return GetTextExtentPoint32W(DC, Text, Size) ? Size.cx : 0;
}

qint64 Sum(const std::vector<qint32>& Widths, size_t From, size_t To)
{
    qint64 S = 0;
    for (size_t i = From; i < To && i < Widths.size(); ++i)
        S += Widths[i];
    return S;
}

// Whether Text at Scale takes Target (within Share of it plus 1.5), trying
// once more without selectors and marks after the first character.
bool WithinTolerance(HDC DC, const QString& Text, float& Scale, qint64 Target, double Share)
{
    qint32 Width = Extent(DC, Text);
    if (Width <= 0)
        return false;
    // A scale derived here reproduces the target from the full text, so it is the later cluster
    // checks that can still refuse the face. The caller's Scale is changed even when those fail.
    if (Scale <= 0)
        Scale = float(double(Target) / Width);
    const auto Fits = [&](qint32 W) {
        // For a target of 500 and a share of 0.01 the allowance is 6.5: at scale 0.5 a width of
        // 1010 gives 505 and fits, while 1014 gives 507 and does not.
        return std::abs(double(Target) - double(W) * Scale) <= Share * std::abs(double(Target)) + 1.5;
    };
    if (Fits(Width))
        return true;
    const QString Bare = WithoutMarks(Text);
    if (Bare.size() == Text.size() || Bare.isEmpty())
        return false;
    Width = Extent(DC, Bare);
    return Width > 0 && Fits(Width);
}

}  // namespace

qint32 MapFaceIndex(const THtFontGDI& Font, const QString& Family, float Scale)
{
    // Written as a negated range so that a NaN scale is refused as well.
    if (!(Scale > 0 && Scale <= 10) || Family.size() >= LF_FACESIZE)
        return -1;
    LOGFONTW Log;
    if (!Font.LogFont(Log))
        return -1;
    std::vector<THtGdiMapFace>& Faces = Font.MapFaces();
    for (size_t i = 0; i < Faces.size(); ++i) {
        const THtGdiMapFace& F = Faces[i];
        // Scale is compared exactly, so the same family at another scale gets an entry of its own.
        if (SameFamily(F.Family, Family) && F.Scale == Scale && F.Weight == Log.lfWeight && F.Italic == Log.lfItalic
            && F.StrikeOut == Log.lfStrikeOut)
            return F.Handle ? qint32(i) : -1;
    }
    THtGdiMapFace Entry{Family, Scale, Log.lfWeight, Log.lfItalic, Log.lfStrikeOut, HFONT(), 0, false, false};
    LOGFONTW Made = Log;
    // A negative height asks for the em size rather than the cell height; with an em of 1000,
    // scale 0.5 gives -500.
    Made.lfHeight = -qint32(std::lround(Scale * THtFontGDI::RealizedEm));
    Made.lfWidth = 0;
    Made.lfCharSet = DEFAULT_CHARSET;
    Made.lfFaceName = Family;
    HFONT Handle = CreateFontIndirectW(Made);
    if (Handle) {
        const HDC DC = Font.FontDC();
        SelectObject(DC, Handle);
        QString Face;
        TEXTMETRICW TM;
        // GDI substitutes another face for a family it does not have instead of failing, so the
        // name of the selected face has to be compared.
        const bool Ok = GetTextFaceW(DC, LF_FACESIZE, Face) > 0 && SameFamily(Face, Family) && GetTextMetricsW(DC, TM);
        // The font's own handle must be back before DeleteObject, because GDI does not delete a
        // font that is still selected.
        SelectObject(DC, Font.FontHandle());
        if (Ok) {
            Entry.Handle = Handle;
            Entry.Ascent = TM.tmAscent;
        } else {
            DeleteObject(Handle);
        }
    }
    // Appending may move the entries, so references into the list do not survive this call, but
    // earlier indices stay valid.
    Faces.push_back(Entry);
    return Entry.Handle ? qint32(Faces.size() - 1) : -1;
}

bool MapFaceIsColor(const THtFontGDI& Font, qint32 Index)
{
    std::vector<THtGdiMapFace>& Faces = Font.MapFaces();
    if (Index < 0 || size_t(Index) >= Faces.size() || !Faces[size_t(Index)].Handle)
        return false;
    THtGdiMapFace& Face = Faces[size_t(Index)];
    if (!Face.ColorRead) {
        Face.ColorRead = true;
        const HDC DC = Font.FontDC();
        SelectObject(DC, Face.Handle);
        // Without a buffer GetFontData answers the table's size, or GDI_ERROR when the face lacks
        // the table; one table found is enough.
        for (quint32 Tag : {MAKE_TABLE_TAG('C', 'O', 'L', 'R'), MAKE_TABLE_TAG('C', 'B', 'D', 'T'),
                            MAKE_TABLE_TAG('s', 'b', 'i', 'x'), MAKE_TABLE_TAG('S', 'V', 'G', ' ')})
            Face.IsColor = Face.IsColor || GetFontData(DC, Tag, 0, nullptr, 0) != GDI_ERROR;
        SelectObject(DC, Font.FontHandle());
    }
    return Face.IsColor;
}

std::vector<THtGdiLink> ParseFontLinks(const QStringList& Entries)
{
    std::vector<THtGdiLink> Links;
    for (const QString& Entry : Entries) {
        const QStringList Parts = Entry.split(u',');
        if (Parts.size() < 2)
            continue;
        THtGdiLink Link{Parts[1].trimmed(), 1};
        if (Link.Face.isEmpty())
            continue;
        // The first mention of a face wins, together with its factor.
        if (std::any_of(Links.begin(), Links.end(), [&](const THtGdiLink& L) { return SameFamily(L.Face, Link.Face); }))
            continue;
        if (Parts.size() >= 4) {
            bool OkA = false, OkB = false;
            const int a = Parts[2].trimmed().toInt(&OkA);
            const int b = Parts[3].trimmed().toInt(&OkB);
            // "x.ttc,Face,128,96" gives 128 / 96, about 1.33; with a zero, a negative or an
            // unreadable number the factor stays 1.
            if (OkA && OkB && a > 0 && b > 0)
                Link.Factor = float(a) / float(b);
        }
        Links.push_back(Link);
    }
    return Links;
}

std::vector<THtGdiLink> ReadFontLinks(const QString& Face)
{
    const QStringList Value = FontLinkValue(Face);
    const qint64 Bytes = MultiStringBytes(Value);
    if (Value.isEmpty() || Bytes < MinLinkBytes || Bytes > MaxLinkBytes)
        return {};
    return ParseFontLinks(Value);
}

bool MatchFaceWidths(const THtFontGDI& Font, const QString& Text, float& Scale, bool Strict,
                     const std::vector<qint32>& Target)
{
    const HDC DC = Font.FontDC();
    std::vector<quint16> Glyphs(size_t(Text.size()));
    if (Text.isEmpty() || GetGlyphIndicesW(DC, Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    // Coverage comes before widths, since a missing-glyph box could happen to have a fitting
    // width. Surrogates are let through only when not Strict, as the glyph lookup works on single
    // units and cannot judge a pair.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Glyphs[size_t(i)] != MissingGlyph || IsSelectorAt(Text, i) || (!Strict && Text[i].isSurrogate()))
            continue;
        // The low half of a selector pair belongs to the selector.
        if (i > 0 && IsSelectorAt(Text, i - 1) && Text[i].isLowSurrogate())
            continue;
        return false;
    }
    if (!WithinTolerance(DC, Text, Scale, Sum(Target, 0, Target.size()), 0.01))
        return false;
    if (!Strict)
        return true;
    // The total can fit while errors in single clusters cancel out, so each cluster is measured
    // too, at 2 instead of 1 percent. S is a fresh copy for each, which keeps the answered Scale
    // unchanged.
    for (const TMapCluster& C : MapClusters(Text)) {
        float S = Scale;
        if (!WithinTolerance(DC, Text.mid(C.Start, C.Count), S, Sum(Target, size_t(C.Start), size_t(C.Start + C.Count)),
                             0.02))
            return false;
    }
    return true;
}
