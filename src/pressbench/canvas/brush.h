#pragma once
// How an area is filled: a solid colour, a linear gradient with stops and an
// angle, a radial gradient with centre, focus, radius and transform, or an
// image pattern. Back-ends subclass the brush to attach native objects; the
// virtual initialisers Create, CreateGradient and CreateRadialGradient play
// the part of the class's constructors, so a brush made through a canvas's
// brush class is a blank instance followed by one of them.

#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class THtImage;

enum THtBrushKind : quint8
{
    hbSolid,
    hbGradient,
    hbRadial,
    hbImage
};

class THtBrush
{
public:
    // A solid brush of colour 0 with the identity matrix.
    THtBrush() = default;
    virtual ~THtBrush() = default;
    THtBrush(const THtBrush&) = delete;
    THtBrush& operator=(const THtBrush&) = delete;

    // The class of this brush; every subclass overrides it, so that Clone
    // keeps the class.
    virtual THtClassRef<THtBrush> ClassType() const;

    virtual quint32 Color() const { return FColor; }
    virtual void SetColor(quint32 AColor) { FColor = AColor; }
    const THtMatrixData& Matrix() const { return FMatrix; }
    // Copies the value.
    virtual void SetMatrix(const THtMatrixData& AMatrix) { FMatrix = AMatrix; }

    // Virtual constructors (each answers the brush for chaining).
    // Solid brush of AColor; identity matrix.
    virtual THtBrush& Create(quint32 AColor);
    // Linear gradient: AAngle is brought into 0..360, R becomes GradientRect
    // and AFillRect FillRect. StartColor and EndColor are not stored: the
    // stops come from SetGradientColors.
    virtual THtBrush& CreateGradient(const TRectF& R, quint32 StartColor, quint32 EndColor, float AAngle,
                                     const TRectF& AFillRect);
    virtual THtBrush& CreateRadialGradient(float AOffsetX, float AOffsetY, float ACx, float ACy, float AFX, float AFY,
                                           float ARadius, const THtMatrixData& AMatrix);

    // Takes the stops; a missing stop at 0 or at 1 repeats the first or the
    // last colour there. Arrays of equal length with ascending positions are
    // expected; they are neither sorted nor clamped.
    virtual void SetGradientColors(const std::vector<float>& Positions, const std::vector<quint32>& Colors);
    // A new brush of the same class with the same geometry and stops; Image
    // is not copied.
    virtual std::unique_ptr<THtBrush> Clone() const;

    // The line of a linear gradient as (x1, y1, x2, y2) in Left, Top, Right,
    // Bottom; GradientRect itself when ExactGeometry.
    TRectF CalcGradientRect() const;
    // The colour of the linear gradient at (X, Y); a negative Angle is
    // brought to 0..360 in the field.
    quint32 CalcGradientColor(float X, float Y);

    THtBrushKind Kind = hbSolid;
    float OffsetX = 0;  // radial gradient: offset, centre, focus, radius
    float OffsetY = 0;
    float CX = 0;
    float CY = 0;
    float FX = 0;
    float FY = 0;
    float Radius = 0;
    float Angle = 0;        // linear gradient, degrees, 0 up, 90 right, in 0..360
    TRectF GradientRect{};  // (x1, y1, x2, y2) when ExactGeometry, else the creation box
    TRectF FillRect{};      // the box the linear gradient covers
    std::vector<quint32> GradientColors;
    std::vector<float> GradientPositions;  // 0..1, ascending
    THtImage* Image = nullptr;             // pattern of an image brush; not owned
    bool ExactGeometry = false;

protected:
    quint32 FColor = 0;
    THtMatrixData FMatrix;
};
