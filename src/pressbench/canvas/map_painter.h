#pragma once
// The map painter plans how a painting canvas draws a string measured by
// another canvas: one piece per segment of the measuring font's fallback
// map, each with a painting font, so that every measured run keeps its
// measured width. Painting back-ends derive from it and supply the fonts
// and the measuring of pieces.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/text_runs.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

struct THtPaintPiece
{
    std::int32_t Start = 0;  // 1-based
    std::int32_t Count = 0;
    THtFont* Font = nullptr;
    std::int32_t Face = -1;  // -1 for the font's own face
    bool Mapped = false;     // the font was chosen for the segment's fallback family
    bool Slot = false;       // the piece must end at the measured position
    float X = 0;             // painting units
    float XEnd = 0;
    float Width = 0;  // the piece's own advance
};
using THtPaintPieces = std::vector<THtPaintPiece>;

class THtMapPainter
{
public:
    virtual ~THtMapPainter() = default;

    // Fills Map and Pieces for s painted with AFont and measured with AMeter
    // (AUnitPx: measuring pixels per painting unit). False, with Pieces
    // empty, when the string cannot be painted in pieces (the caller then
    // paints it whole).
    bool Plan(const QString& s, THtFont* AFont, THtFont* AMeter, float AUnitPx);

    THtFont* Font() const { return FFont; }
    THtFont* Meter() const { return FMeter; }
    float UnitPx() const { return FUnitPx; }

    THtFallbackMap Map;
    THtPaintPieces Pieces;

protected:
    // Virtual operations in slot order.
    virtual THtFont* DefaultFont(const QString& Text, std::int32_t& Face);
    // The font for a segment's fallback family; null when none.
    virtual THtFont* FamilyFont(const THtFallbackSeg& Segment, const QString& Text, std::int32_t& Face) = 0;
    virtual bool AcceptFont(THtFont* AFont, std::int32_t Face, const QString& Text);
    virtual THtFont* FallbackFont(const QString& Text, std::int32_t& Face);
    // Advance of Text in painting units.
    virtual float MeasurePiece(THtFont* AFont, std::int32_t Face, const QString& Text, bool Mapped) = 0;
    // A second measurement of a mapped piece; < 0 for none.
    virtual float RemeasurePiece(THtFont* AFont, std::int32_t Face, const QString& Text);
    virtual bool UseColorFaces();
    virtual bool SlotMetrics();
    virtual bool KeepSlots();
    // Characters Start .. Start + Count - 1 (1-based) of s.
    virtual QString PieceText(const QString& s, std::int32_t Start, std::int32_t Count);

private:
    // The piece of segment J before joining (X still 0).
    THtPaintPiece PlanPiece(const QString& s, std::size_t J, bool ASlotMetrics);
    // The pieces First .. Last keep the measured width of their group.
    bool GroupFits(const THtPaintPieces& Planned, std::size_t First, std::size_t Last) const;
    // GroupFits, else with slot metrics once more after RemeasurePiece.
    bool CheckGroup(const QString& s, THtPaintPieces& Planned, std::size_t First, std::size_t Last, bool ASlotMetrics);

    THtFont* FFont = nullptr;
    THtFont* FMeter = nullptr;
    float FUnitPx = 0;
};
