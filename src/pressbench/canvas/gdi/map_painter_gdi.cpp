/*
 * Plans a text run as pieces, each in a mapped face or in the font's own, and draws them where the
 * plan puts them. DrawLinkedRun screens the text, splits it and asks IsLinkedRun about the parts;
 * one linked part sends the whole text to DrawMappedRun, which plans, checks the width and only
 * then draws. Measuring and drawing share the font's own DC, so whoever selects a mapped face
 * there must put the font's handle back. Linked-run verdicts are cached in a table that the font
 * hands out.
 */
#include "pressbench/canvas/gdi/map_painter_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/fallback_text_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/tall_runs_gdi.h"
#include "pressbench/canvas/gdi/text_gdi.h"
#include "pressbench/canvas/text_split.h"

#include <algorithm>
#include <cmath>

namespace {

// Right-to-left letters and Arabic digits keep a run off both routes.
bool HasRightToLeft(const QString& Text)
{
    std::vector<quint16> Types(size_t(Text.size()));
    // A failed classification counts as right-to-left, so the callers decline the text.
    if (!GetStringTypeW(CT_CTYPE2, Text, Types.data()))
        return true;
    return std::any_of(Types.begin(), Types.end(),
                       [](quint16 T) { return T == C2_RIGHTTOLEFT || T == C2_ARABICNUMBER; });
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qint32 PlacedWidth(HDC FontDC, const QString& Text)
{
    // The sum of the placed advances; when placement yields nothing, the plain text extent, and 0
    // when that fails too.
    TGdiPlacement P;
    if (PlaceGdiText(FontDC, Text, false, false, P) > 0) {
        qint32 W = 0;
        for (qint32 d : P.Dx)
            W += d;
        return W;
    }
    SIZE Size;
    return GetTextExtentPoint32W(FontDC, Text, Size) ? Size.cx : 0;
}

// The text's plain width in font units (selectors that show dropped).
double NaturalWidth(const THtFontGDI& Font, const QString& Text)
{
    TGdiPreparedText P;
    P.Text = Text;
    P.Source.resize(size_t(Text.size()));
    DropVisibleSelectors(P, Font.FontDC());
    THtGdiTallRuns Runs;
    // A font with a tall cell ascent is measured by its split runs; if the split fails, the plain
    // extent below serves.
    if (Font.TallCellAscent() != 0 && SplitTallRuns(Font, P.Text, false, Runs))
        return MeasureTallRuns(Font, P.Text, Runs);
    SIZE Size;
    return GetTextExtentPoint32W(Font.FontDC(), P.Text, Size) ? Size.cx : 0;
}

// Whether the planned pieces end nearer the destination width than the
// plain text does.
bool PlanFits(const THtGdiMapPainter& Painter, const THtFontGDI& Font, const QString& Text, float Unit,
              float CanvasSpacing, float W)
{
    // An entry with an Anchor of 0 or more opens a group, and the negative ones after it belong to
    // that group. Its end is anchor plus run width plus the spacing of all characters up to there:
    // a last segment with Start 4 and Count 3 gives n = 6, so six spacings.
    float Planned = 0, PlannedTrimmed = 0;
    const THtFallbackMap& Map = Painter.Map;
    for (size_t g = 0; g < Map.size();) {
        if (Map[g].Anchor < 0) {
            ++g;
            continue;
        }
        size_t e = g + 1;
        while (e < Map.size() && Map[e].Anchor < 0)
            ++e;
        const THtFallbackSeg& Last = Map[e - 1];
        const qint32 n = Last.Start + Last.Count - 1;
        const float End = Map[g].Anchor + Map[g].RunWidth + float(n) * CanvasSpacing;
        Planned = End;
        for (qint32 i = Map[g].Start - 1; i < n && i < Text.size(); ++i)
            if (!IsBlank(Text[i])) {
                // The end of the last group that holds a non-blank character; blanks inside that
                // group still count.
                PlannedTrimmed = End;
                break;
            }
        g = e;
    }
    qsizetype Kept = Text.size();
    while (Kept > 0 && IsBlank(Text[Kept - 1]))
        --Kept;
    const float Natural = float(NaturalWidth(Font, Text)) * Unit + float(Text.size()) * CanvasSpacing;
    const float Trimmed = float(NaturalWidth(Font, Text.left(Kept))) * Unit + float(Kept) * CanvasSpacing;
    // Both sides use the nearer of their two ends, with and without trailing blanks, and a tie
    // keeps the plan. For W = 100 and a plain end of 97, a plan ending at 102 stays (2 against 3),
    // while one ending at 104 is refused.
    return !(std::min(std::fabs(Trimmed - W), std::fabs(Natural - W))
             < std::min(std::fabs(PlannedTrimmed - W), std::fabs(Planned - W)));
}

// The text screen of the linked-font route: True when a linked run may be
// in it.
bool MayHoldLinkedRun(const THtFontGDI& Font, const QString& Text)
{
    THtGdiHanSlot Slot;
    for (QChar c : Text)
        if (HanIndex(c.unicode()) >= 0 && HanSlotFor(Font, c.unicode(), Slot))
            return true;
    std::vector<quint16> Glyphs(size_t(Text.size()));
    // If the glyph lookup fails, the answer is True, which leaves the decision to the fuller check
    // in IsLinkedRun.
    if (GetGlyphIndicesW(Font.FontDC(), Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != quint32(Text.size()))
        return true;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Glyphs[size_t(i)] == MissingGlyph && !IsCjkChar(Text[i].unicode()))
            return true;
    return false;
}

}  // namespace

THtFont* THtGdiMapPainter::FamilyFont(const THtFallbackSeg& Segment, const QString& /*Text*/, std::int32_t& Face)
{
    // The font returned is the same for each family; Face alone tells which of its mapped faces to
    // use, and a negative index means there is none.
    Face = MapFaceIndex(F, Segment.Family, Segment.Scale);
    return Face >= 0 ? const_cast<THtFontGDI*>(&F) : nullptr;
}

THtFont* THtGdiMapPainter::FallbackFont(const QString& /*Text*/, std::int32_t& Face)
{
    Face = -1;
    return const_cast<THtFontGDI*>(&F);
}

float THtGdiMapPainter::MeasurePiece(THtFont* /*AFont*/, std::int32_t Face, const QString& Text, bool /*Mapped*/)
{
    const HDC DC = F.FontDC();
    // The width must come from the face that will draw the piece. The font's own handle goes back
    // afterwards, because the other measurements use this DC too.
    if (Face >= 0)
        SelectObject(DC, F.MapFaces()[size_t(Face)].Handle);
    const qint32 Width = PlacedWidth(DC, Text);
    SelectObject(DC, F.FontHandle());
    return float(Width);
}

bool DrawMappedRun(const THtGdiRunTarget& Target, const THtFontGDI& Font, THtFont* Meter, double Spacing,
                   const QString& Text)
{
    if (!Meter || Text.isEmpty() || Font.Height() <= 0 || HasRightToLeft(Text))
        return false;
    const HDC FontDC = Font.FontDC();
    TEXTMETRICW TM;
    if (!GetTextMetricsW(FontDC, TM))
        return false;
    // Unit turns font units into canvas units. The plan and the fit check work in canvas units,
    // while the drawing loop below stays in font units.
    const float Unit = Font.Height() / THtFontGDI::RealizedEm;
    const float CanvasSpacing = float(Spacing) * Unit;
    THtGdiMapPainter Painter(Font, Meter == &Font);
    if (!Painter.Plan(Text, const_cast<THtFontGDI*>(&Font), Meter, Unit))
        return false;
    // An unknown width (0 or less) skips the fit check. Nothing has been drawn up to here, so
    // False leaves the caller free to draw the run another way.
    if (Target.AvailableWidth > 0 && !PlanFits(Painter, Font, Text, Unit, CanvasSpacing, Target.AvailableWidth))
        return false;
    // -1 stands for the font's own face, which the target DC must have selected on entry; the
    // first piece in that face then selects nothing.
    std::int32_t Selected = -1;
    for (const THtPaintPiece& Piece : Painter.Pieces) {
        const bool Mapped = Piece.Face >= 0 && size_t(Piece.Face) < Font.MapFaces().size();
        const std::int32_t Face = Mapped ? Piece.Face : -1;
        if (Face != Selected) {
            const HFONT Handle = Mapped ? Font.MapFaces()[size_t(Face)].Handle : Font.FontHandle();
            SelectObject(Target.DC, Handle);
            SelectObject(FontDC, Handle);
            Selected = Face;
        }
        // Lines up the baselines: with an own ascent of 1900 and a mapped face's ascent of 1500,
        // the piece moves down by 400.
        const qint32 Offset = Mapped ? TM.tmAscent - Font.MapFaces()[size_t(Face)].Ascent : 0;
        // Piece.Start counts from 1. A piece starting at character 5 with a spacing of 2.6 is
        // moved by 4 × 2.6 = 10.4, rounded to 10, on top of its own rounded position.
        const qint32 x = qint32(std::lround((Piece.Start - 1) * Spacing)) + qint32(std::lround(Piece.X));
        DrawGdiPiece(Target.DC, FontDC, Text.mid(Piece.Start - 1, Piece.Count), Target.EditorMode, false, Spacing, x,
                     Offset, Target.Format);
    }
    SelectObject(Target.DC, Font.FontHandle());
    SelectObject(FontDC, Font.FontHandle());
    return true;
}

bool DrawLinkedRun(const THtGdiRunTarget& Target, const THtFontGDI& Font, double Spacing, const QString& Text)
{
    // The tests run from cheap to costly, and the glyph screen comes last, so most of the work is
    // spared for a text that cannot qualify.
    if (Text.isEmpty() || Font.Height() <= 0 || Font.TallCellAscent() != 0 || HasRightToLeft(Text)
        || !MayHoldLinkedRun(Font, Text))
        return false;
    THtTextRuns Runs;
    HtSplitString(Text, Runs, HtTextRunClassOf<THtTextRun>(), true);
    bool Linked = false;
    for (int i = 0; i < Runs.Count() && !Linked; ++i)
        Linked = IsLinkedRun(Font, Text.mid(Runs.GetRun(i)->Start - 1, Runs.GetRun(i)->Count));
    return Linked && DrawMappedRun(Target, Font, const_cast<THtFontGDI*>(&Font), Spacing, Text);
}

bool IsLinkedRun(const THtFontGDI& Font, const QString& Text)
{
    // A Han character with a slot settles the answer without the cache. A text of CJK characters
    // without slots, or an empty one, is not linked.
    THtGdiHanSlot Slot;
    for (QChar c : Text)
        if (HanIndex(c.unicode()) >= 0 && HanSlotFor(Font, c.unicode(), Slot))
            return true;
    if (std::all_of(Text.begin(), Text.end(), [](QChar c) { return IsCjkChar(c.unicode()); }))
        return false;
    LOGFONTW Log;
    Font.LogFont(Log);
    // Weight 700 in italic gives a key starting with "1700|", so the styles of one font do not
    // share verdicts.
    const QString Key = QString::number(Log.lfWeight + (Log.lfItalic ? 1000 : 0)) + u'|' + Text;
    THtGdiVerdicts& Verdicts = Font.LinkedRuns();
    const auto It = Verdicts.constFind(Key);
    if (It != Verdicts.constEnd())
        return *It;
    bool Differs = false;
    THtGdiMapPieces Pieces;
    // Three things must hold: the map can be built, its advances differ from the font's own, and
    // at least one piece names a family or a slot.
    const bool Linked = BuildGdiFallbackMap(Font, Text, Differs, Pieces) && Differs
                        && std::any_of(Pieces.begin(), Pieces.end(),
                                       [](const THtGdiMapPiece& P) { return !P.Family.isEmpty() || P.Slot; });
    StoreLinkedVerdict(Verdicts, Key, Linked);
    return Linked;
}

void StoreLinkedVerdict(THtGdiVerdicts& Verdicts, const QString& Key, bool Linked)
{
    // The test comes before the insertion, so the table can reach 16384 entries; the next store
    // then empties it.
    if (Verdicts.size() > MaxLinkedVerdicts)
        Verdicts.clear();
    Verdicts.insert(Key, Linked);
}
