#pragma once
// Colour and unit rules the metafile players apply while they play back WMF
// and EMF records: hatched brushes and pens become a mixed colour, logical
// lengths of a mapping mode become pixels.

#include "pressbench/office/base/office_art_shapes.h"

#include <QtGlobal>

// The part of a metafile player's graphics state these rules read. Colours
// named "reference" keep red in the low byte; the others are ARGB.
struct TMetafileColorState
{
    quint32 TextColor = 0;               // reference
    quint32 BrushColor = 0;              // ARGB, 0: no brush
    quint32 PenColor = 0;                // ARGB, 0: no pen
    quint32 BackgroundColor = 0xFFFFFF;  // reference
    qint32 BackgroundMode = 1;           // 1 transparent, 2 opaque
    qint32 BrushHatch = -1;              // -1: solid
    qint32 PenHatch = -1;
    float PenWidth = 0;
    qint32 MapMode = 1;
};

// Channel-wise Round(b * (1 - X) + a * X), at most 255, alpha included.
quint32 BlendColors(quint32 A, quint32 B, double X);
// ARGB colour of the current brush / pen after hatch resolution.
quint32 ResolveBrushColor(const TMetafileColorState& State);
quint32 ResolvePenColor(const TMetafileColorState& State);
// A length in the logical units of the state's mapping mode, in pixels at
// 96 dpi.
double UnitToPixels(const TMetafileColorState& State, double Value);

// The flag word of a binary Word shape anchor.
int FSPAWrapType(quint16 Flags);   // wr when 1, 2 or 3, else 0
int FSPAWrapSide(quint16 Flags);   // wrk 0 -> 0, 1 -> 2, 2 -> 1, else 3
int FSPABelowText(quint16 Flags);  // fBelowText
// bx (by) in the low byte; the flag bits above it in the next byte.
int FSPAHorzRelation(quint16 Flags);
int FSPAVertRelation(quint16 Flags);

// Shape lookup by shape id. OfficeArtShapeAt raises std::out_of_range for
// an index outside the list.
TOfficeArtShapeBase* OfficeArtShapeAt(const TOfficeArtShapes& List, int Index);
// The list first, then the children of its groups (one level deep).
TOfficeArtShapeBase* FindOfficeArtShape(const TOfficeArtShapes& List, qint32 ShapeId);
// Depth first through every group.
TOfficeArtShapeBase* FindOfficeArtShapeDeep(const TOfficeArtShapes& List, qint32 ShapeId);
