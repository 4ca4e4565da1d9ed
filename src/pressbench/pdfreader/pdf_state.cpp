#include "pressbench/pdfreader/pdf_state.h"

#include <algorithm>
#include <cmath>

TPDFState::TPDFState(TPDFDocument* ADocument) : Document(ADocument)
{}

void TPDFState::Assign(const TPDFState& Source)
{
    CTM = Source.CTM;
    TextMatrix.Assign(Source.TextMatrix);
    ClipMatrix.Assign(Source.ClipMatrix);
    ClipBounds = Source.ClipBounds;
    StrokeColor = Source.StrokeColor;
    FillColor = Source.FillColor;
    FontSize = Source.FontSize;
    LineWidth = Source.LineWidth;
    LineJoin = Source.LineJoin;
    LineCap = Source.LineCap;
    DashKind = Source.DashKind;
    SoftMaskNumber = Source.SoftMaskNumber;
    StrokeAlpha = Source.StrokeAlpha;
    FillAlpha = Source.FillAlpha;
    Leading = Source.Leading;
    CharSpacing = Source.CharSpacing;
    HorizontalScaling = Source.HorizontalScaling;
    WordSpacing = Source.WordSpacing;
    TextRise = Source.TextRise;
    StrokeSpaceKind = Source.StrokeSpaceKind;
    FillSpaceKind = Source.FillSpaceKind;
    StrokeSpace = Source.StrokeSpace;
    FillSpace = Source.FillSpace;
    BlendMode = Source.BlendMode;
    Overprint = Source.Overprint;
    OverprintMode = Source.OverprintMode;
    Pattern = Source.Pattern;
    SoftMask = Source.SoftMask;
    Font = Source.Font;
    TextRenderMode = Source.TextRenderMode;
    DashArray = Source.DashArray;
    SavedGroupDepth = Source.SavedGroupDepth;
}

quint32 TPDFState::FillColorWithAlpha() const
{
    const double Alpha = std::isfinite(FillAlpha) ? std::clamp(FillAlpha, 0.0, 1.0) : 1.0;
    const quint32 A = std::min<quint32>(quint32(std::nearbyint(Alpha * 255)), 255);
    return (FillColor & 0x00FFFFFF) | (A << 24);
}

quint32 TPDFState::FillColorInSpace() const
{
    // The colour operators store the colour already converted through the
    // fill space; converting it once more would turn RGB into BGR.
    return FillColor;
}

std::unique_ptr<TPDFState> TPDFStateStack::Pop()
{
    if (FStates.empty())
        return std::make_unique<TPDFState>(Document);
    std::unique_ptr<TPDFState> State = std::move(FStates.back());
    FStates.pop_back();
    return State;
}

double LinearToSRGB(double Value)
{
    const double V = std::clamp(Value, 0.0, 1.0);
    const double R = V > 0.0031308 ? 1.055 * std::pow(V, 1 / 2.4) - 0.055 : 12.92 * V;
    return std::clamp(R, 0.0, 1.0);
}
