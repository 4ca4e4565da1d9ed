/*
 * Builds the fallback map of a text by having DrawText draw it into a metafile and explaining each
 * captured record as a face and scale. The builder normalises the text, checks that the records
 * spell it out again, and hands each one to a resolver. The resolver cuts the record into runs
 * with and without glyphs, tries font-link faces for the missing ones and may swap in the locale's
 * Han families. Finally the pieces get widths and positions and are mapped back to the caller's
 * indices. Faces are measured in the font's shared DC, so the selection there matters at each
 * step.
 */
#include "pressbench/canvas/gdi/fallback_map_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdi/fallback_text_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/text_gdi.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The picture DrawText draws into; only its records are read.
const QSize CaptureSize(4096, 4096);

bool SameFamily(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

std::vector<qint32> Slice(const std::vector<qint32>& W, qsizetype From, qsizetype Count)
{
    return std::vector<qint32>(W.begin() + From, W.begin() + From + Count);
}

QByteArray CaptureDrawText(const THtFontGDI& Font, const QString& Text)
{
    // On failure the empty result is shorter than the smallest metafile ReadCapturedText accepts,
    // so the builder ends without a map.
    const HDC Meta = CreateEnhMetaFile(CaptureSize);
    if (!Meta)
        return {};
    SelectObject(Meta, Font.FontHandle());
    SetBkMode(Meta, TRANSPARENT);
    RECT R{0, 0, INT_MAX, INT_MAX};
    // DT_NOPREFIX keeps an ampersand as an ordinary character; otherwise the captured text would
    // no longer spell the input. The huge rectangle and DT_NOCLIP keep the layout from being
    // limited by space.
    DrawTextW(Meta, Text, R, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
    return CloseEnhMetaFile(Meta);
}

// Selects a face into the font's DC for a scope; the font's own face comes
// back on every exit.
class TFaceScope
{
public:
    TFaceScope(const THtFontGDI& Font, HFONT Face) : FFont(Font) { SelectObject(Font.FontDC(), Face); }
    // Puts back the font's own face, not whichever was selected before, so after an inner scope
    // ends an outer one no longer has its face selected.
    ~TFaceScope() { SelectObject(FFont.FontDC(), FFont.FontHandle()); }
    TFaceScope(const TFaceScope&) = delete;
    TFaceScope& operator=(const TFaceScope&) = delete;

private:
    const THtFontGDI& FFont;
};

// Glyph ids of Text in the face selected in the font's DC.
bool GlyphsOf(const THtFontGDI& Font, const QString& Text, std::vector<quint16>& Glyphs)
{
    // Sized to one entry per UTF-16 unit, so glyph and text indices agree. Empty text succeeds
    // with no glyphs; otherwise a partial answer counts as failure.
    Glyphs.assign(size_t(Text.size()), 0);
    return Text.isEmpty()
           || GetGlyphIndicesW(Font.FontDC(), Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == quint32(Text.size());
}

// Every unit of the range has a glyph (surrogates never do).
bool HasAll(const std::vector<quint16>& Glyphs, const QString& Text, qsizetype From, qsizetype Count)
{
    for (qsizetype i = From; i < From + Count; ++i)
        if (Glyphs[size_t(i)] == MissingGlyph && !IsSelectorAt(Text, i)
            && !(i > 0 && Text[i].isLowSurrogate() && IsSelectorAt(Text, i - 1)))
            return false;
    return true;
}

// One face of a font-link list, mapped once per record.
struct TLinkFace
{
    THtGdiLink Link;
    // -1 when the face could not be mapped or its glyphs not read. Such an entry stays in the list
    // and is skipped.
    qint32 Index = -1;
    // Indexed by position in the record, not in the whole text.
    std::vector<quint16> Glyphs;
};

// A captured record in the making: its place in the text, its widths and
// the pieces it becomes.
class TRecordResolver
{
public:
    TRecordResolver(const THtFontGDI& Font, const LOGFONTW& Log, const QString& Text)
        : FFont(Font), FLog(Log), FText(Text)
    {}

    // Face: empty for the font itself. Slot: unmapped missing pieces carry
    // Slot.
    void Resolve(qint32 Start, const QString& Face, qint32 Height, const std::vector<qint32>& Widths, bool Slot,
                 THtGdiMapPieces& Pieces);

private:
    float ScaleOf(qint32 Height, bool Itself, HFONT Face) const;
    void Unmapped(qint32 Start, qint32 Count, bool Slot, THtGdiMapPieces& Pieces) const;
    void ResolveMissing(qint32 Start, const QString& Rec, const std::vector<TMapCluster>& Clusters, size_t First,
                        size_t Last, const QString& Face, float Scale, const std::vector<qint32>& Widths, bool Slot,
                        THtGdiMapPieces& Pieces);
    std::optional<THtGdiMapPiece> TryLinks(std::vector<TLinkFace>& Links, size_t From, const QString& Span, float Scale,
                                           const std::vector<qint32>& Widths);
    void RefineHan(qint32 Start, const std::vector<qint32>& Widths, size_t FirstNew, THtGdiMapPieces& Pieces) const;

    const THtFontGDI& FFont;
    const LOGFONTW& FLog;
    const QString& FText;
};

float TRecordResolver::ScaleOf(qint32 Height, bool Itself, HFONT Face) const
{
    // A negative height is an em size: -1000 gives scale 1 for an em of 1000.
    if (Height < 0)
        return float(-Height) / THtFontGDI::RealizedEm;
    if (Height == 0)
        return 1;
    TEXTMETRICW TM;
    const TFaceScope Scope(FFont, Face);
    if (!GetTextMetricsW(FFont.FontDC(), TM) || TM.tmHeight <= 0)
        return 1;
    // A positive height is a cell height. For the font itself the em is the cell less its internal
    // leading; another face, realised at scale 1, is compared by cell, so a height of 600 against
    // a tmHeight of 1200 gives 0.5.
    return Itself ? float(TM.tmHeight - TM.tmInternalLeading) / THtFontGDI::RealizedEm : float(Height) / TM.tmHeight;
}

void TRecordResolver::Unmapped(qint32 Start, qint32 Count, bool Slot, THtGdiMapPieces& Pieces) const
{
    THtGdiMapPiece P;
    P.Offs = Start;
    P.Count = Count;
    P.Slot = Slot;
    Pieces.push_back(P);
}

void TRecordResolver::Resolve(qint32 Start, const QString& Face, qint32 Height, const std::vector<qint32>& Widths,
                              bool Slot, THtGdiMapPieces& Pieces)
{
    // The number of widths sets the record's length. Rec and Widths count from the record's start,
    // while the offsets of pieces count from the start of the text.
    const QString Rec = FText.mid(Start, qsizetype(Widths.size()));
    const bool Itself = Face.isEmpty();
    HFONT Handle = FFont.FontHandle();
    bool Color = false;
    if (!Itself) {
        const qint32 Index = MapFaceIndex(FFont, Face, 1);
        // A face that cannot be mapped turns the whole record into one piece in the font itself,
        // without Slot even if the caller asked for it.
        if (Index < 0)
            return Unmapped(Start, qint32(Rec.size()), false, Pieces);
        // The handle is copied rather than a reference to the entry kept, because ResolveMissing
        // below can map more faces and so move the list.
        Handle = FFont.MapFaces()[size_t(Index)].Handle;
        Color = MapFaceIsColor(FFont, Index);
    }
    const float Scale = ScaleOf(Height, Itself, Handle);
    std::vector<quint16> Glyphs;
    {
        const TFaceScope Scope(FFont, Handle);
        if (!GlyphsOf(FFont, Rec, Glyphs))
            return Unmapped(Start, qint32(Rec.size()), false, Pieces);
    }
    const std::vector<TMapCluster> Clusters = MapClusters(Rec);
    const auto Missing = [&](const TMapCluster& C) {
        for (qint32 i = C.Start; i < C.Start + C.Count; ++i) {
            if (IsSelectorAt(Rec, i) || (i > 0 && Rec[i].isLowSurrogate() && IsSelectorAt(Rec, i - 1)))
                continue;
            // The lookup finds no glyph for half a pair. For the font itself a surrogate therefore
            // counts as missing; for another face it counts as present, and the width check below
            // decides.
            if (Rec[i].isSurrogate() ? Itself : Glyphs[size_t(i)] == MissingGlyph)
                return true;
        }
        return false;
    };
    const size_t FirstNew = Pieces.size();
    // Neighbouring clusters with the same answer form one run, so they are measured together and
    // become one piece where possible. One missing unit makes its whole cluster missing, which
    // keeps marks with their base.
    for (size_t c = 0; c < Clusters.size();) {
        const bool Miss = Missing(Clusters[c]);
        size_t e = c + 1;
        while (e < Clusters.size() && Missing(Clusters[e]) == Miss)
            ++e;
        const qint32 From = Clusters[c].Start;
        const qint32 Count = Clusters[e - 1].Start + Clusters[e - 1].Count - From;
        if (Miss) {
            // The link list is read under the name of the face that drew the record, which is the
            // font's own name when Face is empty.
            ResolveMissing(Start, Rec, Clusters, c, e, Itself ? FLog.lfFaceName : Face, Scale, Widths, Slot, Pieces);
        } else if (Itself) {
            Unmapped(Start + From, Count, false, Pieces);
        } else {
            // MatchFaceWidths takes the scale by reference, so it works on a copy.
            float S = Scale;
            const TFaceScope Scope(FFont, Handle);
            if (MatchFaceWidths(FFont, Rec.mid(From, Count), S, false, Slice(Widths, From, Count))) {
                THtGdiMapPiece P;
                P.Offs = Start + From;
                P.Count = Count;
                P.Family = Face;
                P.Scale = Scale;
                P.Color = Color;
                Pieces.push_back(P);
            } else {
                Unmapped(Start + From, Count, false, Pieces);
            }
        }
        c = e;
    }
    // Needs a locale to choose families by and an installed hook to name them; RefineHan calls the
    // hook without testing it again.
    if (!FFont.Locale().isEmpty() && HanFamiliesHook)
        RefineHan(Start, Widths, FirstNew, Pieces);
}

std::optional<THtGdiMapPiece> TRecordResolver::TryLinks(std::vector<TLinkFace>& Links, size_t From, const QString& Span,
                                                        float Scale, const std::vector<qint32>& Widths)
{
    // Starts at the first link known to cover the clusters and goes on to later ones when the
    // widths do not match.
    for (size_t k = From; k < Links.size(); ++k) {
        const TLinkFace& L = Links[k];
        if (L.Index < 0)
            continue;
        const THtGdiMapFace& Face = FFont.MapFaces()[size_t(L.Index)];
        const TFaceScope Scope(FFont, Face.Handle);
        std::vector<quint16> Glyphs;
        TEXTMETRICW TM;
        if (!GlyphsOf(FFont, Span, Glyphs) || !HasAll(Glyphs, Span, 0, Span.size())
            || !GetTextMetricsW(FFont.FontDC(), TM) || TM.tmHeight <= 0)
            continue;
        // Brings the linked face's cell height to the em of the wanted scale and then applies the
        // link's factor: scale 0.5, em 1000, tmHeight 1250 and factor 1 give 0.4.
        float S = Scale * THtFontGDI::RealizedEm / float(TM.tmHeight) * L.Link.Factor;
        if (!MatchFaceWidths(FFont, Span, S, true, Widths))
            continue;
        THtGdiMapPiece P;
        P.Family = Face.Family;
        P.Scale = S;
        // Has to follow the width check: on its first read MapFaceIsColor leaves the font's own
        // face selected, and a measurement after it would use the wrong face.
        P.Color = MapFaceIsColor(FFont, L.Index);
        return P;
    }
    return std::nullopt;
}

void TRecordResolver::ResolveMissing(qint32 Start, const QString& Rec, const std::vector<TMapCluster>& Clusters,
                                     size_t First, size_t Last, const QString& Face, float Scale,
                                     const std::vector<qint32>& Widths, bool Slot, THtGdiMapPieces& Pieces)
{
    std::vector<TLinkFace> Links;
    // All links are mapped before any is tried, so the reference TryLinks takes into the face list
    // is not moved by a later mapping. The list order is kept, since it is the order of
    // preference.
    for (const THtGdiLink& Link : ReadFontLinks(Face)) {
        TLinkFace L{Link, MapFaceIndex(FFont, Link.Face, 1), {}};
        if (L.Index >= 0) {
            const TFaceScope Scope(FFont, FFont.MapFaces()[size_t(L.Index)].Handle);
            if (!GlyphsOf(FFont, Rec, L.Glyphs))
                L.Index = -1;
        }
        Links.push_back(std::move(L));
    }
    // Each cluster's first link with all its glyphs.
    std::vector<qint32> LinkOf(Last - First, -1);
    for (size_t c = First; c < Last; ++c)
        for (size_t k = 0; k < Links.size() && LinkOf[c - First] < 0; ++k)
            if (Links[k].Index >= 0 && HasAll(Links[k].Glyphs, Rec, Clusters[c].Start, Clusters[c].Count))
                LinkOf[c - First] = qint32(k);
    // Tries clusters c up to but not including e as one piece and adds it only on success. A link
    // of -1, no covering face, fails at once.
    const auto Place = [&](size_t c, size_t e, qint32 Link) {
        const qint32 From = Clusters[c].Start;
        const qint32 Count = Clusters[e - 1].Start + Clusters[e - 1].Count - From;
        if (Link >= 0)
            if (std::optional<THtGdiMapPiece> P =
                    TryLinks(Links, size_t(Link), Rec.mid(From, Count), Scale, Slice(Widths, From, Count))) {
                P->Offs = Start + From;
                P->Count = Count;
                Pieces.push_back(*P);
                return true;
            }
        return false;
    };
    // Runs share the same first link: with links 0, 0, 1 for three clusters, the first two are
    // tried together and the third alone.
    for (size_t c = First; c < Last;) {
        size_t e = c + 1;
        while (e < Last && LinkOf[e - First] == LinkOf[c - First])
            ++e;
        if (!Place(c, e, LinkOf[c - First]))
            for (size_t one = c; one < e; ++one)
                if (e - c == 1 || !Place(one, one + 1, LinkOf[one - First]))
                    Unmapped(Start + Clusters[one].Start, Clusters[one].Count, Slot, Pieces);
        c = e;
    }
}

void TRecordResolver::RefineHan(qint32 Start, const std::vector<qint32>& Widths, size_t FirstNew,
                                THtGdiMapPieces& Pieces) const
{
    // Pieces of earlier records are copied over untouched; only those from FirstNew on belong to
    // the record that Widths describes.
    THtGdiMapPieces Refined(Pieces.begin(), Pieces.begin() + qsizetype(FirstNew));
    for (size_t p = FirstNew; p < Pieces.size(); ++p) {
        const THtGdiMapPiece& Piece = Pieces[p];
        // Pieces in the font itself, open slots and colour faces keep their face.
        if (Piece.Family.isEmpty() || Piece.Slot || Piece.Color || Piece.Scale <= 0) {
            Refined.push_back(Piece);
            continue;
        }
        const QString Span = FText.mid(Piece.Offs, Piece.Count);
        for (const TMapCluster& C : MapClusters(Span)) {
            THtGdiMapPiece Cl = Piece;
            Cl.Offs = Piece.Offs + C.Start;
            Cl.Count = C.Count;
            const char16_t Ch = Span[C.Start].unicode();
            THtGdiHanSlot Han;
            // Looks for a following mark in the whole text rather than in Span, because the mark
            // may lie in the next piece.
            if (C.Count == 1 && !IsMarkOrSelectorAt(FText, Cl.Offs + 1) && HanSlotFor(FFont, Ch, Han)) {
                Cl.Family = Han.Family;
                Cl.Scale = Han.Scale;
            } else if (!Span[C.Start].isSurrogate()) {
                QStringList Families;
                HanFamiliesHook(Ch, FFont.Locale(), Families);
                for (const QString& Family : Families) {
                    // Families come in order of preference, so on reaching the piece's present
                    // family nothing better is left and it stays.
                    if (SameFamily(Family, Piece.Family))
                        break;
                    const qint32 Index = MapFaceIndex(FFont, Family, 1);
                    // Both calls reselect the font's own face when they do work, so they have to
                    // come before the scope that selects the candidate.
                    if (Index < 0 || MapFaceIsColor(FFont, Index))
                        continue;
                    const TFaceScope Scope(FFont, FFont.MapFaces()[size_t(Index)].Handle);
                    float S = Piece.Scale;
                    if (MatchFaceWidths(FFont, Span.mid(C.Start, C.Count), S, true,
                                        Slice(Widths, Cl.Offs - Start, C.Count))) {
                        Cl.Family = Family;
                        break;
                    }
                }
            }
            // Rejoins clusters that ended up with the same face and scale, but not across
            // FirstNew, so earlier records are not extended.
            THtGdiMapPiece* Prev = Refined.size() > FirstNew ? &Refined.back() : nullptr;
            if (Prev && !Prev->Slot && !Prev->Color && SameFamily(Prev->Family, Cl.Family) && Prev->Scale == Cl.Scale
                && Prev->Offs + Prev->Count == Cl.Offs)
                Prev->Count += Cl.Count;
            else
                Refined.push_back(Cl);
        }
    }
    Pieces = std::move(Refined);
}

// Widths and positions of the pieces, neighbours of one face joined.
THtGdiMapPieces Assemble(const THtFontGDI& Font, const QString& Text, const std::vector<qint32>& Own,
                         const THtGdiMapPieces& Raw)
{
    THtGdiMapPieces Pieces;
    qint32 X = 0;
    for (THtGdiMapPiece P : Raw) {
        P.W = 0;
        // Only an ordinary fallback face can be widened; the font itself, slots and colour faces
        // keep GDI's advances.
        const bool Widen = !P.Family.isEmpty() && !P.Slot && !P.Color;
        for (qint32 i = P.Offs; i < P.Offs + P.Count; ++i) {
            P.W += Own[size_t(i)];
            THtGdiHanSlot Han;
            if (Widen && HanIndex(Text[i].unicode()) >= 0 && HanSlotFor(Font, Text[i].unicode(), Han)
                && SameFamily(Han.Family, P.Family) && Han.Scale == P.Scale)
                P.W += Han.Delta;
        }
        // X is the running sum of the widths before this piece, so a widened character pushes
        // later pieces to the right. A joined piece keeps the X of its first part.
        P.X = X;
        X += P.W;
        THtGdiMapPiece* Prev = Pieces.empty() ? nullptr : &Pieces.back();
        // Slots are not joined even when adjacent, so each one stays a separate choice for the
        // caller.
        if (Prev && !Prev->Slot && !P.Slot && SameFamily(Prev->Family, P.Family) && Prev->Scale == P.Scale
            && Prev->Color == P.Color) {
            Prev->Count += P.Count;
            Prev->W += P.W;
        } else {
            Pieces.push_back(P);
        }
    }
    return Pieces;
}

}  // namespace

bool BuildGdiFallbackMap(const THtFontGDI& Font, const QString& Text, bool& Linked, THtGdiMapPieces& Pieces)
{
    Linked = false;
    Pieces.clear();
    if (Text.isEmpty() || std::any_of(Text.begin(), Text.end(), [](QChar c) { return IsMapControl(c.unicode()); }))
        return false;
    const HDC DC = Font.FontDC();
    TGdiPreparedText P;
    P.Text = Text;
    for (QChar& c : P.Text)
        if (c == QChar(0x00A0) || c == u'\r' || c == u'\n')
            c = u' ';
    // Source holds, for each unit of the prepared text, its index in Text, and is needed at the
    // end to translate the pieces back.
    P.Source.resize(size_t(Text.size()));
    for (size_t i = 0; i < P.Source.size(); ++i)
        P.Source[i] = int(i);
    DropVisibleSelectors(P, DC);
    const QString& S = P.Text;
    std::vector<quint16> Glyphs;
    LOGFONTW Log;
    if (S.isEmpty() || !GlyphsOf(Font, S, Glyphs)
        || std::find(Glyphs.begin(), Glyphs.end(), MissingGlyph) == Glyphs.end() || !Font.LogFont(Log))
        return false;
    std::vector<LOGFONTW> Fonts;
    std::vector<THtGdiFbOut> Outs;
    if (!ReadCapturedText(CaptureDrawText(Font, S), Fonts, Outs))
        return false;
    // Records are put in order from left to right; the stable sort keeps the drawing order of
    // records at the same X.
    std::stable_sort(Outs.begin(), Outs.end(), [](const THtGdiFbOut& A, const THtGdiFbOut& B) { return A.X < B.X; });
    QString Spelled;
    for (THtGdiFbOut& Out : Outs) {
        Out.Start = qint32(Spelled.size());
        Spelled += Out.Text;
    }
    // A stretch that was dropped, repeated or reordered in the drawing makes the spelling differ,
    // and the offsets just assigned would be wrong, so there is no map.
    if (Spelled != S)
        return false;
    std::vector<qint32> Partial(size_t(S.size()), 0);
    SIZE Whole, Ex;
    // S is not empty here, so Partial has a last entry. The running widths must end at the text's
    // whole width, or the single advances cannot be relied on.
    if (!GetTextExtentPoint32W(DC, S, Whole) || !GetTextExtentExPointW(DC, S, 0, nullptr, Partial.data(), Ex)
        || Whole.cx != Ex.cx || Ex.cx != Partial.back())
        return false;
    std::vector<qint32> Own(Partial.size());
    // Differences of the running widths: 500, 1100, 1600 become 500, 600, 500.
    for (size_t i = 0; i < Own.size(); ++i)
        Own[i] = Partial[i] - (i > 0 ? Partial[i - 1] : 0);
    THtGdiMapPieces Raw;
    TRecordResolver Resolver(Font, Log, S);
    for (const THtGdiFbOut& Out : Outs) {
        const std::vector<qint32> Mine = Slice(Own, Out.Start, Out.Count);
        bool Same = true;
        // One unit of rounding is tolerated for each character; a single larger difference makes
        // the record a linked one.
        for (size_t i = 0; i < Mine.size(); ++i)
            Same = Same && std::abs(Out.Dx[i] - Mine[i]) <= 1;
        const LOGFONTW& L = Fonts[size_t(Out.Font)];
        if (Same) {
            // Name and height must both match for the font itself; the same family at another
            // height is resolved as a separate face.
            const bool Itself = SameFamily(L.lfFaceName, Log.lfFaceName) && L.lfHeight == Log.lfHeight;
            Resolver.Resolve(Out.Start, Itself ? QString() : L.lfFaceName, L.lfHeight, Out.Dx, false, Raw);
        } else {
            Linked = true;
            // Here the recorded font and advances are set aside: the text is resolved against the
            // font itself with its own advances, and missing pieces that no link fits are left as
            // slots.
            Resolver.Resolve(Out.Start, QString(), Log.lfHeight, Mine, true, Raw);
        }
    }
    Pieces = Assemble(Font, S, Own, Raw);
    // Back to the caller's positions.
    for (THtGdiMapPiece& Piece : Pieces) {
        const qint32 End = Piece.Offs + Piece.Count;
        const qint32 From = P.Source[size_t(Piece.Offs)];
        // The end is taken from the start of the next kept unit, so dropped units go with the
        // piece before them. With Source {0, 2} and three units of text, a first piece of one unit
        // becomes Count 2, and the last piece runs to the end of Text.
        Piece.Count = (End >= S.size() ? qint32(Text.size()) : P.Source[size_t(End)]) - From;
        Piece.Offs = From;
    }
    return true;
}
