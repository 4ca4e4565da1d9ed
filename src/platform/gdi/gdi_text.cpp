#include "platform/gdi/gdi_text.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_font_object.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/metafile/mf_writer.h"
#include "platform/text/stack/text_bidi.h"
#include "platform/text/stack/text_shape.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A shaped run: glyphs in visual order with pixel advances, each with the
// index of its cluster's first character in the whole text.
struct TPlacedGlyph
{
    quint32 Glyph = 0;
    quint32 Char = 0;
    double Advance = 0;
    double OffsetX = 0;
    double OffsetY = 0;
    TTextFaceRef Face;
};

std::vector<TTextFeature> Features(bool Ligate, bool Kern)
{
    const quint32 L = Ligate ? 1 : 0;
    const quint32 K = Kern ? 1 : 0;
    return {{TextTag('l', 'i', 'g', 'a'), L},
            {TextTag('c', 'l', 'i', 'g'), L},
            {TextTag('c', 'a', 'l', 't'), L},
            {TextTag('k', 'e', 'r', 'n'), K}};
}

// A piece of the text in one face and one direction.
struct TFaceRun
{
    int Start = 0;
    int Length = 0;
    quint8 Level = 0;
    TTextFaceRef Face;
};

// Runs of one level in visual order, each split where the face changes
// (Face of every character: the font's own, or a fallback face).
std::vector<TFaceRun> VisualRuns(const QString& Text, bool Reorder, bool Rtl, const std::vector<TTextFaceRef>& FaceOf)
{
    std::vector<TBidiRun> Levels;
    if (Reorder)
        Levels = BidiLevelRuns(BidiLevels(Text, Rtl));
    else
        Levels.push_back(TBidiRun{0, int(Text.size()), quint8(Rtl ? 1 : 0)});
    const std::vector<int> Order = Reorder ? BidiVisualOrder(Levels) : std::vector<int>{0};
    std::vector<TFaceRun> Runs;
    for (int i : Order) {
        const TBidiRun& L = Levels[size_t(i)];
        std::vector<TFaceRun> Pieces;
        for (int c = L.Start; c < L.Start + L.Length; ++c) {
            if (Pieces.empty() || Pieces.back().Face != FaceOf[size_t(c)])
                Pieces.push_back(TFaceRun{c, 0, L.Level, FaceOf[size_t(c)]});
            ++Pieces.back().Length;
        }
        // Pieces of a right-to-left run go right to left.
        if (L.Level & 1)
            std::reverse(Pieces.begin(), Pieces.end());
        Runs.insert(Runs.end(), Pieces.begin(), Pieces.end());
    }
    return Runs;
}

std::vector<TPlacedGlyph> ShapeRuns(const QString& Text, const std::vector<TFaceRun>& Runs, double EmPixels,
                                    const std::vector<TTextFeature>& Feats)
{
    std::vector<TPlacedGlyph> Glyphs;
    for (const TFaceRun& Run : Runs) {
        if (!Run.Face)
            continue;
        const std::vector<TShapedGlyph> Shaped =
            ShapeText(*Run.Face, float(EmPixels), Text.constData() + Run.Start, Run.Length, Run.Level & 1, Feats);
        for (const TShapedGlyph& G : Shaped)
            Glyphs.push_back(
                TPlacedGlyph{G.Glyph, quint32(Run.Start) + G.Cluster, G.Advance, G.OffsetX, G.OffsetY, Run.Face});
    }
    return Glyphs;
}

// Every character's face: the font's own where it has the glyph, else the
// fallback for the character (a low surrogate shares its pair's face).
std::vector<TTextFaceRef> FacesOf(TGdiFontObject& Font, const QString& Text)
{
    std::vector<TTextFaceRef> Faces(size_t(Text.size()));
    const TTextFaceRef& Own = Font.Face();
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i].unicode();
        const bool Pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        if (Pair)
            c = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
        TTextFaceRef Face = Own->HasCharacter(c) ? Own : gdi::FallbackFace(Font, c);
        Faces[size_t(i)] = Face ? Face : Own;
        if (Pair) {
            Faces[size_t(i + 1)] = Faces[size_t(i)];
            ++i;
        }
    }
    return Faces;
}

// The baseline's distance below a reference point under the text alignment.
double BaselineShift(const TEXTMETRICW& M, quint32 Align)
{
    if ((Align & TA_BASELINE) == TA_BASELINE)
        return 0;
    if (Align & TA_BOTTOM)
        return -M.tmDescent;
    return M.tmAscent;
}

// Fills the glyph outlines (pen positions from X along the baseline at Y)
// in the text colour, with an opaque background when the DC asks for one.
bool DrawGlyphs(TGdiDC& D, double X, double Y, const std::vector<TPlacedGlyph>& Glyphs,
                const std::vector<double>& Advances, double EmPixels, const TEXTMETRICW& M, const QRectF* Clip,
                const QRectF* Opaque)
{
    QPainterPath Path;
    double Pen = 0;
    for (size_t i = 0; i < Glyphs.size(); ++i) {
        const TPlacedGlyph& G = Glyphs[i];
        if (G.Face) {
            const QPainterPath Outline = G.Face->GlyphOutline(G.Glyph, float(EmPixels));
            Path.addPath(Outline.translated(X + Pen + G.OffsetX, Y - G.OffsetY));
        }
        Pen += Advances[i];
    }
    const quint32 Align = D.S.TextAlign;
    double Shift = 0;
    if ((Align & TA_CENTER) == TA_CENTER)
        Shift = -Pen / 2;
    else if (Align & TA_RIGHT)
        Shift = -Pen;
    Path.translate(Shift, 0);
    const COLORREF TextColor = D.S.TextColor;
    const COLORREF BkColor = D.S.BkColor;
    const bool Cell = D.S.BkMode == OPAQUE;
    const QRectF CellBox(X + Shift, Y - M.tmAscent, Pen, M.tmHeight);
    const QTransform World = D.Transform();
    return D.Paint([&](QPainter& P) {
        P.setTransform(World);
        if (Clip)
            P.setClipRect(*Clip, Qt::IntersectClip);
        if (Opaque)
            P.fillRect(*Opaque, GdiColor(BkColor));
        if (Cell)
            P.fillRect(CellBox, GdiColor(BkColor));
        P.setRenderHint(QPainter::Antialiasing);
        P.fillPath(Path, GdiColor(TextColor));
    });
}

// The stock object a metafile selects to let go of its fonts.
constexpr quint32 StockDeviceDefaultFont = 0x8000000E;

// Integer advances per character of a shaped run (a cluster's advance on
// its first character) whose running sum follows the exact one.
std::vector<qint32> CharAdvances(const std::vector<TShapedGlyph>& Shaped, int Length)
{
    std::vector<double> Exact(size_t(Length), 0);
    for (const TShapedGlyph& G : Shaped)
        Exact[std::min<size_t>(G.Cluster, size_t(Length - 1))] += G.Advance;
    std::vector<qint32> Dx(size_t(Length), 0);
    double Sum = 0;
    qint64 Done = 0;
    for (size_t i = 0; i < Exact.size(); ++i) {
        Sum += Exact[i];
        const qint64 To = std::llround(Sum);
        Dx[i] = qint32(To - Done);
        Done = To;
    }
    return Dx;
}

// DrawText on a metafile DC: each face run becomes its font, the font's
// selection and a text-out record with one advance per character, so that
// a reader of the metafile sees which faces drew which characters. The
// runs of fallback faces sit on the font's baseline.
bool WriteTextRecords(TEmfWriter& W, TGdiFontObject& Font, const QString& Text, const std::vector<TFaceRun>& Runs,
                      const RECT& R, const TEXTMETRICW& M, const QTransform& World)
{
    // The records sit under the DC's world transform for their own span.
    const bool Transformed = !World.isIdentity();
    const double Em = Font.EmPixels();
    const std::vector<TTextFeature> Feats = Features(true, true);
    qint64 Pen = R.Left;
    // One font object per face, all alive until the text is written, so
    // that every object index names one font.
    std::vector<std::pair<TTextFaceRef, quint32>> Slots;
    try {
        if (Transformed) {
            W.SaveDC();
            W.SetWorldTransform(World);
        }
        for (const TFaceRun& Run : Runs) {
            if (!Run.Face || Run.Length == 0)
                continue;
            const std::vector<TShapedGlyph> Shaped =
                ShapeText(*Run.Face, float(Em), Text.constData() + Run.Start, Run.Length, Run.Level & 1, Feats);
            const std::vector<qint32> Dx = CharAdvances(Shaped, Run.Length);
            QString Name = Font.Log.lfFaceName;
            qint32 Height = Font.Log.lfHeight;
            qint32 Ascent = M.tmAscent;
            if (Run.Face != Font.Face()) {
                const TCellMetrics C = gdi::CellMetricsOf(*Run.Face);
                Name = Run.Face->FamilyName();
                Height = -qint32(std::lround(Em));
                Ascent = qint32(std::lround(C.WinAscent * Em / std::max(1, C.UnitsPerEm)));
            }
            auto It = std::find_if(Slots.begin(), Slots.end(), [&](const auto& S) { return S.first == Run.Face; });
            if (It == Slots.end())
                It =
                    Slots.insert(Slots.end(), {Run.Face, W.CreateFont(Height, Font.Log.lfWeight, Font.Log.lfItalic != 0,
                                                                      Font.Log.lfStrikeOut != 0, Name)});
            W.SelectObject(It->second);
            W.ExtTextOut(QPoint(qint32(Pen), R.Top + M.tmAscent - Ascent), 0, Text.mid(Run.Start, Run.Length), Dx);
            for (qint32 d : Dx)
                Pen += d;
        }
        W.SelectStockObject(StockDeviceDefaultFont);
        for (const auto& S : Slots)
            W.DeleteObject(S.second);
        if (Transformed)
            W.RestoreDC(-1);
    } catch (const EMetafileError&) {
        return false;
    }
    return true;
}

}  // namespace

quint32 GetGlyphIndicesW(HDC DC, const QString& Text, quint16* Glyphs, quint32 Flags)
{
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!Font || !Font->Face() || !Glyphs)
        return GDI_ERROR;
    const TTextFace& Face = *Font->Face();
    const quint16 Missing = (Flags & GGI_MARK_NONEXISTING_GLYPHS) ? MissingGlyph : 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const quint32 Glyph = Text[i].isSurrogate() ? 0 : Face.GlyphIndex(Text[i].unicode());
        Glyphs[i] = Glyph == 0 || Glyph > 0xFFFE ? Missing : quint16(Glyph);
    }
    return quint32(Text.size());
}

quint32 GetCharacterPlacementW(HDC DC, const QString& Text, int /*MaxExtent*/, GCP_RESULTSW& Results, quint32 Flags)
{
    TGdiDC* D = gdi::DC(DC);
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!D || !Font || !Font->Face() || Text.isEmpty())
        return 0;
    const bool Rtl = D->S.TextAlign & TA_RTLREADING;
    const std::vector<TTextFaceRef> Faces(size_t(Text.size()), Font->Face());
    const std::vector<TPlacedGlyph> Glyphs =
        ShapeRuns(Text, VisualRuns(Text, Flags & GCP_REORDER, Rtl, Faces), Font->EmPixels(),
                  Features(Flags & GCP_LIGATE, Flags & GCP_USEKERNING));
    if (Glyphs.empty() || Glyphs.size() > Results.nGlyphs)
        return 0;
    std::vector<qint64> First(size_t(Text.size()), -1);
    qint64 Width = 0;
    for (size_t k = 0; k < Glyphs.size(); ++k) {
        if (Glyphs[k].Glyph > 0xFFFF)
            return 0;
        const qint32 Advance = qint32(std::lround(Glyphs[k].Advance));
        if (Results.lpGlyphs)
            Results.lpGlyphs[k] = quint16(Glyphs[k].Glyph);
        if (Results.lpDx)
            Results.lpDx[k] = Advance;
        Width += Advance;
        qint64& F = First[Glyphs[k].Char];
        if (F < 0 || qint64(k) < F)
            F = qint64(k);
    }
    // Characters inside a cluster share its first glyph.
    qint64 Last = 0;
    for (size_t c = 0; c < First.size(); ++c) {
        if (First[c] < 0)
            First[c] = Last;
        Last = First[c];
        if (Results.lpOrder)
            Results.lpOrder[c] = quint32(First[c]);
    }
    Results.nGlyphs = quint32(Glyphs.size());
    TEXTMETRICW M;
    GetTextMetricsW(DC, M);
    return quint32(std::clamp<qint64>(Width, 1, 0xFFFF)) | (quint32(std::clamp(M.tmHeight, 0, 0xFFFF)) << 16);
}

bool ExtTextOutW(HDC DC, qint32 X, qint32 Y, quint32 Options, const RECT* Rect, const quint16* Glyphs, quint32 Count,
                 const qint32* Dx)
{
    TGdiDC* D = gdi::DC(DC);
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!D || !Font || !Font->Face() || (Count > 0 && !Glyphs)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const TTextFaceRef& Face = Font->Face();
    const double EmPixels = Font->EmPixels();
    std::vector<TPlacedGlyph> Placed;
    std::vector<double> Advances;
    const auto Add = [&](quint32 Glyph, const TTextFaceRef& In, double Advance) {
        Placed.push_back(TPlacedGlyph{Glyph, 0, Advance, 0, 0, In});
        Advances.push_back(Advance);
    };
    for (quint32 i = 0; i < Count; ++i) {
        if (Options & ETO_GLYPH_INDEX) {
            Add(Glyphs[i], Face, Dx ? double(Dx[i]) : std::round(Face->GlyphAdvance(Glyphs[i]) * Font->Scale()));
            continue;
        }
        // Text: each character in the font, or in the face that has it.
        char32_t c = Glyphs[i];
        double Advance = Dx ? double(Dx[i]) : 0;
        if (QChar::isHighSurrogate(c) && i + 1 < Count && QChar::isLowSurrogate(Glyphs[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), char16_t(Glyphs[i + 1]));
            Advance += Dx ? double(Dx[++i]) : 0;
        }
        TTextFaceRef In = Face->HasCharacter(c) ? Face : gdi::FallbackFace(*Font, c);
        if (!In)
            In = Face;
        const quint32 Glyph = In->GlyphIndex(c);
        Add(Glyph, In, Dx ? Advance : std::round(In->GlyphAdvance(Glyph) * EmPixels / In->Metrics().UnitsPerEm));
    }
    TEXTMETRICW M;
    GetTextMetricsW(DC, M);
    const QRectF Box = Rect ? QRectF(QPointF(Rect->Left, Rect->Top), QPointF(Rect->Right, Rect->Bottom)) : QRectF();
    return DrawGlyphs(*D, X, Y + BaselineShift(M, D->S.TextAlign), Placed, Advances, EmPixels, M,
                      Rect && (Options & ETO_CLIPPED) ? &Box : nullptr,
                      Rect && (Options & ETO_OPAQUE) ? &Box : nullptr);
}

int DrawTextW(HDC DC, const QString& Text, RECT& R, quint32 Format)
{
    TGdiDC* D = gdi::DC(DC);
    TGdiFontObject* Font = gdi::SelectedFont(DC);
    if (!D || !Font || !Font->Face())
        return 0;
    TEXTMETRICW M;
    GetTextMetricsW(DC, M);
    QString Line = Text;
    const bool Rtl = Format & DT_RTLREADING;
    const auto Shape = [&](const QString& S) {
        return ShapeRuns(S, VisualRuns(S, true, Rtl, FacesOf(*Font, S)), Font->EmPixels(), Features(true, true));
    };
    const auto WidthOf = [](const std::vector<TPlacedGlyph>& G) {
        double W = 0;
        for (const TPlacedGlyph& g : G)
            W += g.Advance;
        return W;
    };
    std::vector<TPlacedGlyph> Glyphs = Shape(Line);
    QString Shown = Line;
    const double Room = double(R.Right) - double(R.Left);
    if ((Format & DT_END_ELLIPSIS) && WidthOf(Glyphs) > Room) {
        // Characters come off the end until the text with an ellipsis fits.
        while (!Line.isEmpty() && WidthOf(Glyphs) > Room) {
            Line.chop(Line.size() > 1 && Line[Line.size() - 2].isHighSurrogate() ? 2 : 1);
            Shown = Line + QChar(0x2026);
            Glyphs = Shape(Shown);
        }
    }
    const double Width = WidthOf(Glyphs);
    if (Format & DT_CALCRECT) {
        R.Right = R.Left + qint32(std::ceil(Width));
        R.Bottom = R.Top + M.tmHeight;
        return M.tmHeight;
    }
    if (TEmfWriter* Writer = gdi::MetafileWriter(DC))
        return WriteTextRecords(*Writer, *Font, Shown, VisualRuns(Shown, true, Rtl, FacesOf(*Font, Shown)), R, M,
                                D->Transform())
                   ? M.tmHeight
                   : 0;
    std::vector<double> Advances;
    Advances.reserve(Glyphs.size());
    for (const TPlacedGlyph& G : Glyphs)
        Advances.push_back(G.Advance);
    const QRectF Box(QPointF(R.Left, R.Top), QPointF(R.Right, R.Bottom));
    // DrawText places by the rectangle, whatever the text alignment says.
    const quint32 Align = D->S.TextAlign;
    D->S.TextAlign = TA_LEFT | TA_TOP;
    const bool Ok = DrawGlyphs(*D, R.Left, R.Top + M.tmAscent, Glyphs, Advances, Font->EmPixels(), M,
                               (Format & DT_NOCLIP) ? nullptr : &Box, nullptr);
    D->S.TextAlign = Align;
    return Ok ? M.tmHeight : 0;
}
