#pragma once
// How a line is stroked: colour, width, style, joins, caps, a dash pattern
// kept relative to the width and a dash offset. Back-ends subclass the pen
// to attach native objects; the virtual initialiser Create plays the part of
// the class's constructor, so a pen made through a canvas's pen class is a
// blank instance followed by Create.

#include "pressbench/canvas/class_ref.h"

#include <QtGlobal>

#include <memory>
#include <vector>

enum THtLineDrawMode : quint8
{
    ldmCopy,
    ldmXOR
};

enum THtPenStyle : quint8
{
    hpsSolid,
    hpsDash,
    hpsDot,
    hpsDashDot,
    hpsDashDotDot,
    hpsClear
};

enum THtLineJoin : quint8
{
    ljMiter,
    ljBevel,
    ljRound
};

enum THtLineCap : quint8
{
    lcFlat,
    lcSquare,
    lcRound
};

class THtPen
{
public:
    // Colour 0, width 0, every other property at its default.
    THtPen() = default;
    virtual ~THtPen() = default;
    THtPen(const THtPen&) = delete;
    THtPen& operator=(const THtPen&) = delete;

    // The class of this pen; every subclass overrides it, so that Clone
    // keeps the class.
    virtual THtClassRef<THtPen> ClassType() const;

    virtual quint32 Color() const { return FColor; }
    virtual float Width() const { return FWidth; }
    // False in the base; back-ends that can stroke inside the outline
    // override both accessors.
    virtual bool AlignInset() const { return false; }
    virtual THtPenStyle Style() const { return FPenStyle; }
    virtual THtLineJoin LineJoin() const { return FLineJoin; }
    virtual float DashOffset() const { return FDashOffset; }
    virtual THtLineCap LineCap() const { return FLineCap; }
    virtual void SetColor(quint32 AColor) { FColor = AColor; }
    // The pattern stays relative, so absolute dashes scale with the width.
    virtual void SetWidth(float AWidth) { FWidth = AWidth; }
    virtual void SetAlignInset(bool) {}
    virtual void SetStyle(THtPenStyle AStyle) { FPenStyle = AStyle; }
    virtual void SetLineJoin(THtLineJoin AJoin) { FLineJoin = AJoin; }
    virtual void SetDashOffset(float AOffset) { FDashOffset = AOffset; }
    virtual void SetLineCap(THtLineCap ACap) { FLineCap = ACap; }
    virtual void SetSvgStroke(bool Value) { FSvgStroke = Value; }
    bool SvgStroke() const { return FSvgStroke; }
    THtLineDrawMode Mode() const { return FMode; }
    void SetMode(THtLineDrawMode AMode) { FMode = AMode; }

    // Virtual constructor: colour and width, all else at its default.
    virtual THtPen& Create(quint32 AColor, float AWidth);
    // Absolute lengths, stored divided by the width; an empty array, or a
    // width that is not above 0, clears the pattern.
    virtual void SetDashes(const std::vector<float>& ADashes);
    // Lengths already relative to the width, stored as given.
    virtual void AssignDashes(const std::vector<float>& ADashes);
    // A new pen of the same class with the same properties and pattern.
    virtual std::unique_ptr<THtPen> Clone() const;
    // Copies every property through the accessors and the absolute pattern.
    virtual void Assign(const THtPen& ASource);
    // The pattern in absolute lengths; empty when the width is not above 0.
    std::vector<float> AbsoluteDashes() const;

    std::vector<float> Dashes;  // dash length / width per entry; empty: no pattern

protected:
    THtLineJoin FLineJoin = ljMiter;
    THtLineCap FLineCap = lcFlat;
    quint32 FColor = 0;
    float FWidth = 0;
    THtPenStyle FPenStyle = hpsSolid;
    float FDashOffset = 0;
    THtLineDrawMode FMode = ldmCopy;
    bool FSvgStroke = false;
};
