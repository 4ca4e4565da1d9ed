// Outlining a recorded path through a canvas's own line primitives.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/custom_path_records.h"

void THtCustomPath::DrawPath(THtCanvas& Canvas, THtPen& Pen) const
{
    // The current point. A line record holds only its end, so the cases for moves, lines and arcs
    // leave their end here for the line that follows.
    TPointF V;
    for (const THtPathRec& Rec : FRecs) {
        THtArcPayload A;
        switch (Rec.Kind) {
        case prLineTo:
            Canvas.DrawLine(Pen, V.X, V.Y, Rec.Point.X, Rec.Point.Y);
            V = Rec.Point;
            break;
        case prMoveTo: V = Rec.Point; break;
        case prArc:
            if (ReadArcPayload(Rec, A)) {
                Canvas.DrawArc(Pen, A.X, A.Y, A.w, A.h, A.StartAngle, A.SweepAngle);
                // PointAt counts its angle from the start of the arc, so the full sweep gives the
                // end point.
                V = A.PointAt(A.SweepAngle);
            }
            break;
        case prEllipse:
            if (ReadArcPayload(Rec, A))
                Canvas.DrawEllipse(Pen, A.X, A.Y, A.w, A.h);
            break;
        default: break;
        }
    }
}
