#pragma once
// Reading the packed payloads of arc and ellipse records. Records may come
// from readers of recorded data, so a payload that is too short reads as
// absent instead of being indexed past its end.

#include "pressbench/canvas/custom_path.h"

struct THtArcPayload
{
    float X = 0;
    float Y = 0;
    float w = 0;
    float h = 0;
    float StartAngle = 0;  // degrees; 0 for an ellipse
    float SweepAngle = 0;

    TPointF Center() const { return {X + w / 2, Y + h / 2}; }
    // The point at StartAngle + Delta degrees.
    TPointF PointAt(double Delta) const
    {
        return THtPath::GetPositionForAngle(double(StartAngle) + Delta, Center(), w / 2, h / 2);
    }
};

// An arc needs three points, an ellipse two.
inline bool ReadArcPayload(const THtPathRec& Rec, THtArcPayload& A)
{
    const std::size_t Needed = Rec.Kind == prArc ? 3 : 2;
    if (Rec.Points.size() < Needed)
        return false;
    A.X = Rec.Points[0].X;
    A.Y = Rec.Points[0].Y;
    A.w = Rec.Points[1].X;
    A.h = Rec.Points[1].Y;
    if (Rec.Kind == prArc) {
        A.StartAngle = Rec.Points[2].X;
        A.SweepAngle = Rec.Points[2].Y;
    }
    return true;
}
