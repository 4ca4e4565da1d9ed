/*
 * Converts dash patterns between absolute lengths and multiples of the pen width, and copies pens.
 * Clone makes a blank pen of the source's own class, runs Create on it and hands over to Assign.
 * Assign sends the pattern through AbsoluteDashes and SetDashes, so the width has to be in place
 * before the dashes.
 */
#include "pressbench/canvas/pen.h"

THtClassRef<THtPen> THtPen::ClassType() const
{
    return HtClassOf<THtPen, THtPen>();
}

THtPen& THtPen::Create(quint32 AColor, float AWidth)
{
    SetColor(AColor);
    SetWidth(AWidth);
    return *this;
}

void THtPen::SetDashes(const std::vector<float>& ADashes)
{
    Dashes.clear();
    const float W = Width();
    // The negated test also turns away a NaN width. With width 2, dashes 6 and 3 are stored as 3
    // and 1.5.
    if (ADashes.empty() || !(W > 0))
        return;
    Dashes.reserve(ADashes.size());
    for (const float D : ADashes)
        Dashes.push_back(D / W);
}

void THtPen::AssignDashes(const std::vector<float>& ADashes)
{
    Dashes = ADashes;
}

std::vector<float> THtPen::AbsoluteDashes() const
{
    std::vector<float> Result;
    const float W = Width();
    if (!(W > 0))
        return Result;
    Result.reserve(Dashes.size());
    for (const float D : Dashes)
        Result.push_back(D * W);
    return Result;
}

std::unique_ptr<THtPen> THtPen::Clone() const
{
    auto Result = ClassType()->Create();
    Result->Create(Color(), Width());
    Result->Assign(*this);
    return Result;
}

void THtPen::Assign(const THtPen& ASource)
{
    SetColor(ASource.Color());
    // Must precede SetDashes below, which divides by this pen's Width().
    SetWidth(ASource.Width());
    SetLineJoin(ASource.LineJoin());
    SetLineCap(ASource.LineCap());
    SetStyle(ASource.Style());
    SetDashOffset(ASource.DashOffset());
    SetMode(ASource.Mode());
    SetSvgStroke(ASource.SvgStroke());
    // A source without a pattern clears ours: the copy strokes alike.
    SetDashes(ASource.Dashes.empty() ? std::vector<float>() : ASource.AbsoluteDashes());
}
