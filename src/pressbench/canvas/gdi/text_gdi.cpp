/*
 * Measures and draws text by laying it out in a font DC realized at a fixed em size and scaling
 * the result to the font's height. Both paths first run PrepareGdiText, then PlaceGdiText, whose
 * sign steers the rest: positive means placed, zero that placement failed, negative that glyphs
 * are missing or could not be looked up. Missing glyphs lead to substitute runs, other painters
 * and at last plain DrawTextW. Measuring and drawing must prepare and place text in matching ways,
 * or drawn text won't fit its measured width.
 */
#include "pressbench/canvas/gdi/text_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/gdi/gdi_text.h"
#include "platform/text/stack/text_bidi.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/fallback_text_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/map_painter_gdi.h"
#include "pressbench/canvas/gdi/metafile_replay_gdi.h"
#include "pressbench/canvas/gdi/tall_runs_gdi.h"
#include "pressbench/dom/ht_text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

qint32 ExtentOf(HDC DC, const QString& S)
{
    SIZE Size;
    return GetTextExtentPoint32W(DC, S, Size) ? Size.cx : 0;
}

}  // namespace

// Length in UTF-16 units of the variation selector at i, 0 if there is none. The pair DB40 DD00 to
// DB40 DDEF encodes U+E0100 to U+E01EF.
int SelectorLength(const QString& S, qsizetype i)
{
    const char16_t c = S[i].unicode();
    if (c >= 0xFE00 && c <= 0xFE0F)
        return 1;
    if (c == 0xDB40 && i + 1 < S.size() && S[i + 1].unicode() >= 0xDD00 && S[i + 1].unicode() <= 0xDDEF)
        return 2;
    return 0;
}

qsizetype CharLength(const QString& S, qsizetype i)
{
    return S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate() ? 2 : 1;
}

void DropVisibleSelectors(TGdiPreparedText& P, HDC FontDC)
{
    // S refers to P.Text itself, so the kept characters are gathered apart and P changes only
    // after the loop.
    const QString& S = P.Text;
    QString Kept;
    std::vector<int> Source;
    bool Dropped = false;
    for (qsizetype i = 0; i < S.size();) {
        if (SelectorLength(S, i) == 0) {
            Kept.append(S[i]);
            Source.push_back(P.Source[size_t(i)]);
            ++i;
            continue;
        }
        qsizetype End = i;
        while (End < S.size() && SelectorLength(S, End) > 0)
            End += SelectorLength(S, End);
        // Steps back over one whole character, so that a surrogate pair isn't cut in half for the
        // measurement.
        qsizetype Before = i;
        if (Before > 0)
            Before -= (Before >= 2 && S[Before - 1].isLowSurrogate() && S[Before - 2].isHighSurrogate()) ? 2 : 1;
        const QString Prev = S.mid(Before, i - Before);
        const QString Next = End < S.size() ? S.mid(End, CharLength(S, End)) : QString();
        // Neighbours are measured along with the selectors because the font may absorb a selector
        // only in context. If the extent is 1500 with them and 1000 without, they show as glyphs
        // of their own and go; at equal widths they stay. Failed measurements count as 0 and drop
        // nothing when both fail.
        if (ExtentOf(FontDC, Prev + S.mid(i, End - i) + Next) > ExtentOf(FontDC, Prev + Next)) {
            Dropped = true;
        } else {
            for (qsizetype k = i; k < End; ++k) {
                Kept.append(S[k]);
                Source.push_back(P.Source[size_t(k)]);
            }
        }
        i = End;
    }
    if (Dropped) {
        P.Text = Kept;
        P.Source = std::move(Source);
    }
}

TGdiPreparedText PrepareGdiText(const QString& Range, bool Measuring, HDC FontDC)
{
    TGdiPreparedText P;
    P.Text = StripInvisibleCharsMap(Range, P.Source);
    // An empty map stands for one-to-one; it is written out so that later steps can index Source
    // for each character.
    if (P.Source.empty()) {
        P.Source.resize(size_t(P.Text.size()));
        for (size_t i = 0; i < P.Source.size(); ++i)
            P.Source[i] = int(i);
    }
    // Replacements are one unit for one unit, so Source stays valid. Line breaks and map controls
    // are changed for measuring only.
    for (QChar& c : P.Text) {
        if (c == QChar(0x00A0) || (Measuring && (c == u'\r' || c == u'\n')))
            c = u' ';
        else if (Measuring && IsMapControl(c.unicode()))
            c = QChar(0xFFFF);
    }
    // A cheap test that spares most text the extent calls. DB40 also begins characters that are
    // not selectors; SelectorLength sorts those out later.
    const bool HasSelector = std::any_of(P.Text.begin(), P.Text.end(), [](QChar c) {
        return (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F) || c.unicode() == 0xDB40;
    });
    if (HasSelector)
        DropVisibleSelectors(P, FontDC);
    return P;
}

qint64 PlaceGdiText(HDC FontDC, const QString& Text, bool EditorMode, bool RTL, TGdiPlacement& P)
{
    const size_t n = size_t(Text.size());
    // Entries that placement leaves untouched hold 0xFFFFFFFF, which the users of Order treat as
    // out of range.
    P.Order.assign(n, quint32(-1));
    P.Dx.assign(n, 0);
    P.Glyphs.assign(n, 0);
    std::vector<quint16> Indices(n);
    if (GetGlyphIndicesW(FontDC, Text, Indices.data(), GGI_MARK_NONEXISTING_GLYPHS) != quint32(n)
        || std::find(Indices.begin(), Indices.end(), MissingGlyph) != Indices.end())
        return -1;
    const quint32 OldAlign = GetTextAlign(FontDC);
    // The alignment is changed on the font's shared DC, so it is put back below whether or not
    // placement succeeded.
    if (RTL)
        SetTextAlign(FontDC, OldAlign | TA_RTLREADING);
    // Editor mode goes without ligatures and kerning.
    const quint32 Flags = EditorMode ? GCP_REORDER : GCP_REORDER | GCP_LIGATE | GCP_USEKERNING;
    const auto Place = [&](quint32 F) {
        GCP_RESULTSW R;
        R.lpOrder = P.Order.data();
        R.lpDx = P.Dx.data();
        R.lpGlyphs = P.Glyphs.data();
        R.nGlyphs = quint32(n);
        const quint32 Extent = GetCharacterPlacementW(FontDC, Text, 0, R, F);
        // The arrays shrink to the real glyph count only on success, so the second attempt still
        // finds buffers of n entries.
        if (Extent != 0) {
            P.Dx.resize(R.nGlyphs);
            P.Glyphs.resize(R.nGlyphs);
        }
        return Extent;
    };
    quint32 Extent = Place(Flags);
    if (Extent == 0)
        Extent = Place(Flags | GCP_NUMERICOVERRIDE | GCP_NUMERICSLOCAL);
    SetTextAlign(FontDC, OldAlign);
    return Extent;
}

// Widens a placement by Spacing per character while keeping zero-width glyphs attached to their
// base. Leading receives the part that belongs before the first glyph, and the caller must shift
// its start by it.
void SpreadLetterSpacing(TGdiPlacement& P, double Spacing, bool RTL, qint32& Leading)
{
    const size_t Glyphs = P.Dx.size();
    if (Glyphs == 0 || Spacing == 0)
        return;
    std::vector<int> Chars(Glyphs, 0);
    // A ligature counts each character it stands for; indices out of range are credited to the
    // last glyph.
    for (quint32 g : P.Order)
        ++Chars[std::min<size_t>(g, Glyphs - 1)];
    // Differences of rounded running totals keep rounding errors from adding up. Spacing 0.4 over
    // three characters gives 0, 1, 0, in total round(1.2) = 1, where rounding each share would
    // give 0.
    const auto Share = [&](int n, int k) { return qint32(std::lround((n + k) * Spacing) - std::lround(n * Spacing)); };
    int n = 0;
    size_t g = 0;
    while (g < Glyphs) {
        const size_t First = g;
        // Glyphs are in visual order, so zero-width marks precede their base in right-to-left text
        // and follow it otherwise.
        if (RTL) {
            while (g < Glyphs && P.Dx[g] == 0)
                ++g;
            g = std::min(g + 1, Glyphs);
        } else {
            ++g;
            while (g < Glyphs && P.Dx[g] == 0)
                ++g;
        }
        int k = 0;
        for (size_t i = First; i < g; ++i)
            k += Chars[i];
        const qint32 Add = Share(n, k);
        // Right-to-left spacing goes in front of the cluster. With Dx 0, 500, 400, one character
        // each and Spacing 10, the first cluster adds 20 to Leading and the second makes Dx[1]
        // 510; the total grows from 900 to 930.
        if (!RTL)
            P.Dx[g - 1] += Add;
        else if (First > 0)
            P.Dx[First - 1] += Add;
        else
            Leading += Add;
        n += k;
    }
}

// Draws one run in the face selected in both DCs and returns its advance in font units, from which
// the caller places the next run.
qint32 DrawGdiPiece(HDC DC, HDC FontDC, const QString& Text, bool EditorMode, bool RTL, double Spacing, qint32 X,
                    qint32 Y, quint32 Format)
{
    TGdiPlacement P;
    if (PlaceGdiText(FontDC, Text, EditorMode, RTL, P) > 0) {
        qint32 Leading = 0;
        SpreadLetterSpacing(P, Spacing, RTL, Leading);
        const auto Zero = std::find(P.Glyphs.begin(), P.Glyphs.end(), 0);
        ExtTextOutW(DC, X + Leading, Y, ETO_GLYPH_INDEX, nullptr, P.Glyphs.data(), quint32(Zero - P.Glyphs.begin()),
                    P.Dx.data());
        qint32 Advance = Leading;
        for (qint32 d : P.Dx)
            Advance += d;
        return Advance;
    }
    if (!ReplayGdiText(DC, FontDC, Text, Spacing, X, Y)) {
        RECT Layout{X, Y, INT_MAX, INT_MAX};
        // The direction of the piece overrides the one in Format, since a left-to-right piece can
        // sit in right-to-left text.
        DrawTextW(DC, Text, Layout, RTL ? Format | DT_RTLREADING : Format & ~quint32(DT_RTLREADING));
    }
    return ExtentOf(FontDC, Text) + qint32(std::lround(Text.size() * Spacing));
}

float THtCanvasGDIClassInfo::MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle,
                                           float /*Scale*/, qint32 AFirstChar, qint32 ALength) const
{
    const auto* F = dynamic_cast<const THtFontGDI*>(&Font);
    if (!F)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    // AFirstChar counts from 1 and a negative ALength means up to the end: with 10 characters, 4
    // and -1 give First 3 and Length 7.
    const qsizetype First = std::clamp<qsizetype>(AFirstChar - 1, 0, s.size());
    const qsizetype Length = ALength < 0 ? s.size() - First : std::min<qsizetype>(ALength, s.size() - First);
    const QStringView Range = QStringView(s).mid(First, Length);
    THtTextMemo<THtFontGDI::TMeasuredRange>& Memo = F->MeasuredRanges(TextStyle.RTL);
    // Height and letter spacing are applied after the lookup, so one stored width serves any
    // spacing. A width of half RealizedEm at height 16 is 8; five characters spaced by 1 make it
    // 13.
    const auto Scaled = [&](double Width, qsizetype c) {
        return float(Width * F->Height() / THtFontGDI::RealizedEm + double(c) * TextStyle.LetterSpacing);
    };
    if (const THtFontGDI::TMeasuredRange* M = Memo.Find(Range))
        return Scaled(M->Width, M->Chars);
    const TGdiPreparedText P = PrepareGdiText(Range.toString(), true, F->FontDC());
    const qsizetype c = P.Text.size();
    if (c == 0)
        return 0;
    TGdiPlacement Placement;
    const qint64 Placed = PlaceGdiText(F->FontDC(), P.Text, false, TextStyle.RTL, Placement);
    double Width = 0;
    THtGdiTallRuns Runs;
    if (Placed > 0) {
        for (qint32 d : Placement.Dx)
            Width += d;
        // Only the font's own face placed it: nothing but the font decides.
        Memo.Store(Range, {Width, c});
    } else if (Placed < 0 && F->TallCellAscent() != 0 && SplitTallRuns(*F, P.Text, TextStyle.RTL, Runs)) {
        Width = MeasureTallRuns(*F, P.Text, Runs);
    } else {
        // Reached when placement failed although the glyphs exist, or when missing glyphs could
        // not be split into runs; only the latter gets the widening.
        Width = ExtentOf(F->FontDC(), P.Text);
        if (Placed < 0)
            Width += HanSlotWidening(*F, P.Text);
    }
    return Scaled(Width, c);
}

void THtCanvasGDI::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                              qint32 AFirstChar, qint32 ALength)
{
    DrawGdiText(s, R, Font, TextStyle, {}, false, AFirstChar, ALength);
}

void THtCanvasGDI::DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                                std::span<const float> ASpacing, THtBrush* /*AFill*/, THtPen* /*AStroke*/,
                                qint32 AFirstChar, qint32 ALength)
{
    DrawGdiText(s, R, Font, TextStyle, ASpacing, true, AFirstChar, ALength);
}

void THtCanvasGDI::DrawGdiText(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                               std::span<const float> Spacing, bool Ex, qint32 AFirstChar, qint32 ALength)
{
    const auto* F = dynamic_cast<const THtFontGDI*>(&Font);
    if (!F)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    // Leaves before the DC is touched, so fully transparent text draws no underline either,
    // whatever its decoration colour.
    if ((TextStyle.Color >> 24) == 0 || TextStyle.Opacity == 0)
        return;
    quint32 Format = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
    if (TextStyle.RTL)
        Format |= DT_RTLREADING;
    if (TextStyle.Overflow == toEllipsis)
        Format |= DT_END_ELLIPSIS;
    const qsizetype First = std::clamp<qsizetype>(AFirstChar - 1, 0, s.size());
    const qsizetype Length = ALength < 0 ? s.size() - First : std::min<qsizetype>(ALength, s.size() - First);
    const TGdiPreparedText P = PrepareGdiText(s.mid(First, Length), false, F->FontDC());
    // The extra advance of each prepared character, in canvas units.
    std::vector<float> Extra(size_t(P.Text.size()), 0);
    if (Ex)
        for (size_t i = 0; i < Extra.size(); ++i) {
            // Spacing is indexed by the character's 1-based position in s, so entry 0 is not used:
            // First 3 and Source 2 give entry 6. Characters past its end get no extra advance.
            const qsizetype At = First + P.Source[i] + 1;
            Extra[i] = At < qsizetype(Spacing.size()) ? Spacing[size_t(At)] : 0;
        }
    SetBkMode(FCanvasHandle, TRANSPARENT);
    SetTextColor(FCanvasHandle, SwapRedBlue(TextStyle.Color));
    const TSelectScope Selected(FCanvasHandle, F->FontHandle());
    if (!P.Text.isEmpty())
        DrawGdiRun(P, *F, R, TextStyle, Extra, Ex, Format);
    SetBkMode(FCanvasHandle, OPAQUE);
    if (F->Style().Contains(hfsUnderline)) {
        // Shifted text sits on the baseline of MeasureFont, so the underline follows that font's
        // metrics.
        const THtFont* Metrics = F->DrawShift() != 0 && MeasureFont ? MeasureFont : F;
        const qint32 y = GdiRound(R.Top + Metrics->Ascent + Metrics->Descent) - 1;
        // PenScope is declared after Pen and thus destroyed first; GDI can't delete a pen that is
        // still selected.
        const TOwnedObject<HPEN> Pen(CreatePen(PS_SOLID, 1, SwapRedBlue(TextStyle.DecorationColor)));
        const TSelectScope PenScope(FCanvasHandle, Pen);
        MoveToEx(FCanvasHandle, GdiRound(R.Left), y, nullptr);
        LineTo(FCanvasHandle, GdiRound(R.Right), y);
    }
}

void THtCanvasGDI::DrawGdiRun(const TGdiPreparedText& P, const THtFontGDI& F, const TRectF& R,
                              const THtTextStyle& TextStyle, const std::vector<float>& Extra, bool Ex, quint32 Format)
{
    const HDC DC = FCanvasHandle;
    TGdiPlacement Placement;
    const qint64 Placed = PlaceGdiText(F.FontDC(), P.Text, Scene.EditorMode, TextStyle.RTL, Placement);
    const float Height = F.Height();
    const double UnitsPerPixel = Height <= 0.001f ? 0 : THtFontGDI::RealizedEm / Height;
    // Drawing happens in font units, so canvas spacing is scaled up to survive the transform: at
    // 64 units per pixel a spacing of 2 becomes 128. The test on Height avoids a division by zero.
    const double Spacing = TextStyle.LetterSpacing * UnitsPerPixel;
    float Shift = F.DrawShift();
    // Adds the difference of the ascents, so that the glyphs meet the baseline of MeasureFont.
    if (Shift != 0 && MeasureFont)
        Shift += MeasureFont->Ascent - F.Ascent;
    const float k = Height / THtFontGDI::RealizedEm;
    const XFORM Text{k, 0, 0, k, float(GdiRound(R.Left)), float(GdiRound(R.Top)) + Shift};
    XFORM Saved;
    GetWorldTransform(DC, Saved);
    // Left multiplication applies the text scale first and the canvas transform after it. The
    // saved transform must be set again at the end, so no path between may return early.
    ModifyWorldTransform(DC, &Text, MWT_LEFTMULTIPLY);
    if (Placed > 0) {
        qint32 Leading = 0;
        SpreadLetterSpacing(Placement, Spacing, TextStyle.RTL, Leading);
        quint32 Count = quint32(Placement.Glyphs.size());
        if (Ex) {
            // Each glyph takes the extra advance of the character it came from.
            std::vector<int> CharOf(Placement.Glyphs.size(), -1);
            // The first character that claims a glyph owns it: Order 0, 0, 1 gives glyph 0
            // character 0 and glyph 1 character 2.
            for (size_t c = 0; c < Placement.Order.size(); ++c)
                if (Placement.Order[c] < CharOf.size() && CharOf[Placement.Order[c]] < 0)
                    CharOf[Placement.Order[c]] = int(c);
            for (size_t g = 0; g < CharOf.size(); ++g)
                if (CharOf[g] >= 0)
                    Placement.Dx[g] +=
                        qint32(std::lround(Extra[size_t(CharOf[g])] * (Height <= 0.001f ? 1 : UnitsPerPixel)));
        } else {
            const auto Zero = std::find(Placement.Glyphs.begin(), Placement.Glyphs.end(), 0);
            Count = std::min<quint32>(quint32(Zero - Placement.Glyphs.begin()), quint32(P.Text.size()));
        }
        ExtTextOutW(DC, Leading, 0, ETO_GLYPH_INDEX, nullptr, Placement.Glyphs.data(), Count, Placement.Dx.data());
    } else if (!DrawMissingRun(P.Text, F, R, TextStyle, Extra, Spacing, Format)) {
        RECT Layout{0, 0, INT_MAX, INT_MAX};
        DrawTextW(DC, P.Text, Layout, Format);
    }
    SetWorldTransform(DC, Saved);
}

// Tries the painters from most to least specific and stops at the first that reports success. One
// that returns false hands the same text to the next, so it should not have drawn anything by
// then. Nonzero letter spacing that became 0 in font units, as at a tiny height, rules out the
// piecewise painters.
bool THtCanvasGDI::DrawMissingRun(const QString& Text, const THtFontGDI& F, const TRectF& R,
                                  const THtTextStyle& TextStyle, const std::vector<float>& Extra, double Spacing,
                                  quint32 Format)
{
    // The pieces of the map painters keep left-to-right horizontal text
    // with letter spacing alone.
    const bool Pieces = !TextStyle.RTL && TextStyle.WritingMode == wmHorizontalTB && TextStyle.Overflow != toEllipsis
                        && (TextStyle.LetterSpacing == 0 || Spacing != 0)
                        && std::all_of(Extra.begin(), Extra.end(), [](float e) { return e == 0; });
    const THtGdiRunTarget Target{FCanvasHandle, Format, Scene.EditorMode, R.Right - R.Left};
    auto* Meter = const_cast<THtFont*>(MeasureFont);
    if (Pieces && Meter && DrawMappedRun(Target, F, Meter, Spacing, Text))
        return true;
    if (F.TallCellAscent() != 0 && DrawTallRuns(Text, F, TextStyle.RTL, Spacing, Format))
        return true;
    if (Pieces && !Meter && DrawLinkedRun(Target, F, Spacing, Text))
        return true;
    return ReplayGdiText(FCanvasHandle, F.FontDC(), Text, Spacing, 0, 0);
}

bool THtCanvasGDI::DrawTallRuns(const QString& Text, const THtFontGDI& F, bool RTL, double Spacing, quint32 Format)
{
    THtGdiTallRuns Runs;
    if (!SplitTallRuns(F, Text, RTL, Runs))
        return false;
    std::vector<TBidiRun> Levels;
    for (const THtGdiTallRun& Run : Runs)
        Levels.push_back(TBidiRun{Run.Start, Run.Count, Run.Level});
    const std::vector<int> Order = BidiVisualOrder(Levels);
    // Checked before the first piece is drawn, so that a false result leaves the canvas untouched
    // for the next painter.
    if (std::any_of(Order.begin(), Order.end(), [&](int i) { return i < 0 || size_t(i) >= Runs.size(); }))
        return false;
    const HDC DC = FCanvasHandle;
    const HDC FontDC = F.FontDC();
    qint32 x = 0;
    // Runs are stored in text order but x grows from left to right, hence the walk in visual
    // order. Levels 0, 1, 1, 0 are drawn as runs 0, 2, 1, 3.
    for (int i : Order) {
        const THtGdiTallRun& Run = Runs[size_t(i)];
        const QString Piece = Text.mid(Run.Start, Run.Count);
        const bool Odd = Run.Level & 1;
        qint32 Offset = 0;
        if (Run.Subst) {
            qint32 Ascent = 0;
            const HFONT Face = F.SubstituteFace(Run.Chrome, Piece, Ascent);
            // Glyph indices are found through FontDC and drawn through DC, and they mean the same
            // glyphs only when both hold the same face.
            SelectObject(FontDC, Face);
            SelectObject(DC, Face);
            // Text is placed by the top of its cell, so a face with a smaller ascent moves down:
            // 3000 against 1900 gives 1100.
            Offset = F.TallCellAscent() - Ascent;
        }
        x += DrawGdiPiece(DC, FontDC, Piece, Scene.EditorMode, Odd, Spacing, x, Offset, Format);
        if (Run.Subst) {
            // The next run may use the font's own glyphs, and later calls measure through FontDC,
            // so both DCs get the font back.
            SelectObject(FontDC, F.FontHandle());
            SelectObject(DC, F.FontHandle());
        }
    }
    return true;
}
