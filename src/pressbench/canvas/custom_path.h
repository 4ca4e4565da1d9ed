#pragma once
// THtCustomPath: the device-independent path. It records every operation as a
// list of THtPathRec records (straight runs merged compactly) and is what the
// rest of the engine reads when it needs the geometry itself: clip replay,
// PDF and SVG output, bounds, hit tests, the rectangle test of clip paths.

#include "pressbench/canvas/path.h"

#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

class THtCanvas;
class THtPen;

enum THtPathRecKind : quint8
{
    prMoveTo,       // Point: start of a new figure
    prLineTo,       // Point: end of a straight segment
    prCurveTo,      // Points: cubic triples (control, control, end) from the previous end
                    // point; a record made from an arc by Transform holds the arc's start
                    // point first, then the triples (3n + 1 points)
    prArc,          // Points: 3 points read as X, Y, w, h, StartAngle, SweepAngle (degrees)
    prStartFigure,  // no payload
    prCloseFigure,  // no payload
    prEllipse,      // Points: 2 points read as X, Y, w, h
    prQCurveto,     // Points: quadratic pairs (control, end)
    prPolyline      // Points: vertices joined by straight lines
};

struct THtPathRec
{
    THtPathRecKind Kind = prMoveTo;
    TPointF Point;
    TPointFArray Points;
};

class THtCustomPath : public THtPath
{
public:
    explicit THtCustomPath(bool AForClip = false);

    int Count() const { return int(FRecs.size()); }
    // Appends one record and answers it (kind and payload left to the
    // caller). The reference stays valid until the next append.
    THtPathRec& Add();
    // No range check: callers stay below Count.
    THtPathRec& GetRec(int Index) { return FRecs[std::size_t(Index)]; }
    const THtPathRec& GetRec(int Index) const { return FRecs[std::size_t(Index)]; }

    void Clear() override { FRecs = {}; }
    std::unique_ptr<THtPath> Clone() const override;
    void StartFigure() override;
    void CloseFigure() override;
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle, float Width) override;
    using THtPath::AddRectangle;
    // Exactly five records (move, three lines, close), without merging.
    void AddRectangle(float X, float Y, float w, float h) override;
    // Degenerate triples (all points on the start) become LineTo.
    void AddBeziers(std::span<const TPointF> Points) override;
    // APath must be a THtCustomPath (else EHtInvalidCast); copies of its
    // records are appended.
    void AddPath(const THtPath& APath) override;
    // Arcs and ellipses count with their whole rectangle; an empty path gives
    // (0, 0, 0, 0) and M is then not applied.
    void GetBounds(TRectF& R, const THtMatrixData* M) const override;
    // Arcs become curve records; an ellipse keeps its record under a
    // translation or an axis-parallel scale and becomes a curve otherwise.
    void Transform(const THtMatrixData& M) override;
    // A move right after a move replaces it; a move to the current point of
    // an open figure adds nothing.
    void MoveTo(float CX, float CY) override;
    // Merges duplicate points and straight axis-parallel runs; a line right
    // after a close starts a new figure (recorded as a move).
    void LineTo(float X, float Y) override;
    void AddEllipse(float X, float Y, float w, float h) override;
    bool Empty() const override { return FRecs.empty(); }
    // The records as SVG path data (defined with the path-data writer in
    // path_data_writer.cpp). Curve records of 3n + 1 points start with the arc's
    // start point.
    QString AsString() const override;
    // Crossing count per figure; a figure without a close is judged without
    // its closing edge.
    virtual bool ContainsPoint(float x, float y) const;

    // Appends a move unless the last record already is one.
    void KeepMoveTo(float CX, float CY);
    void Translate(float dx, float dy);
    // Outlines the path through the canvas's DrawLine, DrawArc and
    // DrawEllipse.
    void DrawPath(THtCanvas& Canvas, THtPen& Pen) const;
    // End point of the geometry; (0, 0) without one. An ellipse ends where it
    // starts, at angle 0: (X + w, Y + h/2).
    TPointF LastPoint() const;
    // One axis-parallel rectangle (3 or 4 lines after the first record, at
    // most 7 records); the rectangle is GetBounds.
    bool IsRect() const;
    bool HasCurves() const;
    // Takes over copies of the records of ASource.
    void Assign(const THtCustomPath& ASource);
    // Polyline approximation replacing the content of Res (Res may be this
    // path). At most 10,000 steps per arc.
    void Flatten(float ATolerance, THtCustomPath& Res) const;

    float Tolerance = 1e-6f;  // of the merging rules

protected:
    // A blank path of the same class: subclasses override it so that Clone
    // keeps the class.
    virtual std::unique_ptr<THtCustomPath> NewInstance() const;

private:
    // End point of the records before End (LastPoint of that prefix).
    TPointF EndPointBefore(int End) const;
    void AddRec(THtPathRecKind Kind, const TPointF& Point);

    std::vector<THtPathRec> FRecs;
};
