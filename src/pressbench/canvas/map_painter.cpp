/*
 * Splits a string into positioned pieces in two passes. Plan asks the measuring font for its
 * segment map, and PlanPiece gives each segment a font and an advance through the virtual hooks.
 * Each group of segments, starting at an anchored one, is then checked against its measured run
 * width, and one misfit abandons the whole plan. The second pass turns advances into absolute
 * positions and joins neighbours that can be drawn in one go. The hooks read FFont, FMeter and
 * FUnitPx, which Plan sets before anything else.
 */
#include "pressbench/canvas/map_painter.h"

#include "pressbench/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float JoinTolerance = 0.05f;  // measuring pixels

// Start is 1-based, so with Length 5 a segment at 4 may have Count 2 (3 + 2 = 5) but not 3. The
// sum is done in qsizetype so that large 32-bit values cannot wrap.
bool SegmentsFit(const THtFallbackMap& Map, qsizetype Length)
{
    return std::all_of(Map.begin(), Map.end(), [Length](const THtFallbackSeg& Seg) {
        return Seg.Start >= 1 && Seg.Count >= 1 && qsizetype(Seg.Start) - 1 + Seg.Count <= Length;
    });
}

// Slot pieces stay apart because each has its own measured end, which a joined piece would lose.
// The gap is compared in measuring pixels: at UnitPx 2, a gap of 0.04 units is 0.08 pixels and
// prevents the join.
bool CanJoin(const THtPaintPiece& Prev, const THtPaintPiece& Piece, float X, float UnitPx)
{
    return !Prev.Slot && !Piece.Slot && Prev.Font == Piece.Font && Prev.Face == Piece.Face
           && Prev.Mapped == Piece.Mapped && Prev.Start + Prev.Count == Piece.Start
           && std::fabs(X - Prev.XEnd) * UnitPx <= JoinTolerance;
}

}  // namespace

THtFont* THtMapPainter::DefaultFont(const QString&, std::int32_t& Face)
{
    Face = -1;
    return FFont;
}

bool THtMapPainter::AcceptFont(THtFont*, std::int32_t, const QString&)
{
    return true;
}

// Null makes PlanPiece fall back to FFont with its own face.
THtFont* THtMapPainter::FallbackFont(const QString&, std::int32_t& Face)
{
    Face = -1;
    return nullptr;
}

float THtMapPainter::RemeasurePiece(THtFont*, std::int32_t, const QString&)
{
    return -1;
}

bool THtMapPainter::UseColorFaces()
{
    return false;
}

// True makes pieces without an accepted font end at their measured position, and lets CheckGroup
// measure a misfitting group a second time.
bool THtMapPainter::SlotMetrics()
{
    return false;
}

bool THtMapPainter::KeepSlots()
{
    return false;
}

QString THtMapPainter::PieceText(const QString& s, std::int32_t Start, std::int32_t Count)
{
    return s.mid(Start - 1, Count);
}

THtPaintPiece THtMapPainter::PlanPiece(const QString& s, std::size_t J, bool ASlotMetrics)
{
    const THtFallbackSeg& Seg = Map[J];
    THtPaintPiece Piece;
    Piece.Start = Seg.Start;
    Piece.Count = Seg.Count;
    Piece.Font = FFont;
    const QString Text = PieceText(s, Seg.Start, Seg.Count);
    if (Text.isEmpty())
        return Piece;

    std::int32_t Face = -1;
    THtFont* Chosen = nullptr;
    if (Seg.Family.isEmpty())
        Chosen = DefaultFont(Text, Face);
    else if (!Seg.ColorFace || UseColorFaces())
        Piece.Mapped = (Chosen = FamilyFont(Seg, Text, Face)) != nullptr;
    // Mapped has to be cleared along with the font, since GroupFits and CheckGroup would otherwise
    // treat the replacement as a family match.
    if (Chosen && !AcceptFont(Chosen, Face, Text)) {
        Chosen = nullptr;
        Piece.Mapped = false;
    }
    if (!Chosen) {
        Chosen = FallbackFont(Text, Face);
        if (!Chosen) {
            Chosen = FFont;
            // Face may still hold the index that came with a refused font.
            Face = -1;
        }
        Piece.Slot = ASlotMetrics;
    }
    Piece.Slot = Piece.Slot || Seg.Slot;
    Piece.Font = Chosen;
    Piece.Face = Face;
    Piece.Width = Piece.XEnd = MeasurePiece(Chosen, Face, Text, Piece.Mapped);
    if (Piece.Slot) {
        // RunWidth covers a whole group, so it is this piece's width only when the group has one
        // segment: this one is anchored and the next is too, or there is none. Otherwise the
        // measuring font measures the range itself.
        const bool Anchored = Seg.Anchor >= 0 && (J + 1 == Map.size() || Map[J + 1].Anchor >= 0);
        Piece.XEnd = Anchored ? Seg.RunWidth / FUnitPx
                              : FMeter->CanvasClass()->MeasureString(s, *FMeter, THtTextStyle::Default(), 1.0f,
                                                                     Seg.Start, Seg.Count)
                                    / FUnitPx;
    }
    return Piece;
}

bool THtMapPainter::GroupFits(const THtPaintPieces& Planned, std::size_t First, std::size_t Last) const
{
    const float RunWidth = Map[First].RunWidth;
    float Sum = 0;
    bool AnyMapped = false;
    for (std::size_t K = First; K <= Last; ++K) {
        Sum += Planned[K].XEnd * FUnitPx;
        AnyMapped = AnyMapped || Planned[K].Mapped;
    }
    // The tolerance is 3% of the run but at least 0.75 pixels: 3 pixels for a run of 100, 0.75 for
    // a run of 20. Groups without a mapped piece or a known width pass unchecked.
    return RunWidth < 0 || !AnyMapped || std::fabs(Sum - RunWidth) <= std::max(0.03f * RunWidth, 0.75f);
}

bool THtMapPainter::CheckGroup(const QString& s, THtPaintPieces& Planned, std::size_t First, std::size_t Last,
                               bool ASlotMetrics)
{
    if (GroupFits(Planned, First, Last))
        return true;
    if (!ASlotMetrics)
        return false;
    for (std::size_t K = First; K <= Last; ++K) {
        THtPaintPiece& Piece = Planned[K];
        if (!Piece.Mapped)
            continue;
        const float Width = RemeasurePiece(Piece.Font, Piece.Face, PieceText(s, Piece.Start, Piece.Count));
        if (Width >= 0)
            Piece.Width = Piece.XEnd = Width;
    }
    return GroupFits(Planned, First, Last);
}

bool THtMapPainter::Plan(const QString& s, THtFont* AFont, THtFont* AMeter, float AUnitPx)
{
    Map.clear();
    Pieces.clear();
    FFont = AFont;
    FMeter = AMeter;
    FUnitPx = AUnitPx;
    // Written as a negation so that a NaN unit is refused too.
    if (!AFont || !AMeter || !(AUnitPx > 0))
        return false;
    if (!AMeter->MeasureFallbackMapEx(s, Map, KeepSlots()) || Map.empty() || !SegmentsFit(Map, s.size()))
        return false;

    const bool Slots = SlotMetrics();
    // Built in a local list so that Pieces is still empty when a group fails.
    THtPaintPieces Planned;
    Planned.reserve(Map.size());
    std::size_t GroupStart = 0;
    for (std::size_t J = 0; J < Map.size(); ++J) {
        // An anchor closes the group before it, so that group is checked before segment J is
        // added. The last group has no anchor after it and is checked below the loop.
        if (J > 0 && Map[J].Anchor >= 0) {
            if (!CheckGroup(s, Planned, GroupStart, J - 1, Slots))
                return false;
            GroupStart = J;
        }
        Planned.push_back(PlanPiece(s, J, Slots));
    }
    if (!CheckGroup(s, Planned, GroupStart, Map.size() - 1, Slots))
        return false;

    float X = 0;
    for (std::size_t J = 0; J < Planned.size(); ++J) {
        const THtPaintPiece& Piece = Planned[J];
        // An anchored segment restarts at its measured position, so rounding differences do not
        // build up along the string. Others follow on from the end of the previous piece.
        if (Map[J].Anchor >= 0)
            X = Map[J].Anchor / FUnitPx;
        if (!Pieces.empty() && CanJoin(Pieces.back(), Piece, X, FUnitPx)) {
            THtPaintPiece& Prev = Pieces.back();
            Prev.Count += Piece.Count;
            Prev.XEnd += Piece.XEnd;
            Prev.Width += Piece.Width;
        } else {
            THtPaintPiece& Out = Pieces.emplace_back(Piece);
            Out.X = X;
            // Up to here XEnd was an advance counted from 0; from now on it is a position.
            Out.XEnd = X + Piece.XEnd;
        }
        X = Pieces.back().XEnd;
    }
    return true;
}
