/*
 * Works out colours, lengths, anchor flags and shape lookups for drawings. Brushes and pens share
 * ResolveHatch, which mixes the object's colour with the text and background colours or halves its
 * alpha. The flag readers cut bit fields from one word, and the lookups return pointers that the
 * list still owns.
 */
#include "pressbench/office/base/shape_routines.h"

#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 OpaqueMode = 2;

quint32 WithHalfAlpha(quint32 ARGB)
{
    return (ARGB & 0xFFFFFF) | 0x80000000u;
}

// The hatch rules shared by brushes and pens: Color is the object's own
// colour, used by the line hatches.
quint32 ResolveHatch(const TMetafileColorState& State, qint32 Hatch, quint32 Color)
{
    // Both are turned into ARGB first, so that blending mixes matching channels.
    const quint32 H = ColorToARGB(TColor(State.TextColor));
    const quint32 K = ColorToARGB(TColor(State.BackgroundColor));
    const bool Opaque = State.BackgroundMode == OpaqueMode;
    switch (Hatch) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: return Opaque ? BlendColors(K, Color, 0.5) : WithHalfAlpha(Color);
    case 8: return H;
    case 9: return Opaque ? BlendColors(H, K, 0.5) : WithHalfAlpha(H);
    case 10: return K;
    case 11: return Opaque ? K : WithHalfAlpha(K);
    default: return Color;
    }
}

}  // namespace

quint32 BlendColors(quint32 A, quint32 B, double X)
{
    quint32 Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const double a = (A >> Shift) & 0xFF;
        const double b = (B >> Shift) & 0xFF;
        // X is the weight of A: 255 in A and 0 in B at 0.5 give 127.5, rounded to 128.
        const double Mixed = std::nearbyint(b * (1 - X) + a * X);
        Result |= quint32(std::clamp(Mixed, 0.0, 255.0)) << Shift;
    }
    return Result;
}

quint32 ResolveBrushColor(const TMetafileColorState& State)
{
    return ResolveHatch(State, State.BrushHatch, State.BrushColor);
}

quint32 ResolvePenColor(const TMetafileColorState& State)
{
    // A pen with colour 0 but some width goes on, as its hatch may take the text or background
    // colour.
    if (State.PenColor == 0 && State.PenWidth == 0)
        return 0;
    return ResolveHatch(State, State.PenHatch, State.PenColor);
}

double UnitToPixels(const TMetafileColorState& State, double Value)
{
    switch (State.MapMode) {
    // Each mode brings one inch to 96 pixels: 254 units in mode 2, 2540 in mode 3, 1440 in mode 6.
    case 2: return Value * 9.6 / 25.4;
    case 3: return Value * 9.6 / 254;
    case 4: return Value * 96 / 100;
    case 5: return Value * 96 / 1000;
    case 6: return Value / 15;
    default: return Value;
    }
}

int FSPAWrapType(quint16 Flags)
{
    const int Wr = (Flags >> 5) & 0xF;
    return Wr >= 1 && Wr <= 3 ? Wr : 0;
}

int FSPAWrapSide(quint16 Flags)
{
    switch ((Flags >> 9) & 0xF) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    default: return 3;
    }
}

int FSPABelowText(quint16 Flags)
{
    return (Flags >> 14) & 1;
}

int FSPAHorzRelation(quint16 Flags)
{
    // Bits 1 and 2 stay low and bits 9 to 15 move to bit 8 up: 0x0204 gives 0x0102.
    return ((Flags >> 1) & 3) | (((Flags >> 9) & 0x7F) << 8);
}

int FSPAVertRelation(quint16 Flags)
{
    return ((Flags >> 3) & 3) | (((Flags >> 11) & 0x1F) << 8);
}

TOfficeArtShapeBase* OfficeArtShapeAt(const TOfficeArtShapes& List, int Index)
{
    // A negative index turns into a huge unsigned one, so at() throws for it too.
    return List.at(std::size_t(Index)).get();
}

TOfficeArtShapeBase* FindOfficeArtShape(const TOfficeArtShapes& List, qint32 ShapeId)
{
    // Two passes, so a top-level shape wins over a child with the same id in an earlier group.
    for (const auto& Shape : List)
        if (Shape->ShapeId() == ShapeId)
            return Shape.get();
    for (const auto& Shape : List)
        for (const auto& Child : Shape->Children)
            if (Child->ShapeId() == ShapeId)
                return Child.get();
    return nullptr;
}

TOfficeArtShapeBase* FindOfficeArtShapeDeep(const TOfficeArtShapes& List, qint32 ShapeId)
{
    for (const auto& Shape : List) {
        if (Shape->ShapeId() == ShapeId)
            return Shape.get();
        // Searches a group's children before its next sibling, so with duplicate ids the answer
        // can differ from FindOfficeArtShape.
        if (TOfficeArtShapeBase* Found = FindOfficeArtShapeDeep(Shape->Children, ShapeId))
            return Found;
    }
    return nullptr;
}
