#pragma once
// The graphics state of the content processor and the stack that q and Q
// save it on.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QString>

#include <memory>
#include <vector>

class TPDFDocument;
class TPDFFont;
class TPDFObject;

// The colour-space kinds the state records: 1 DeviceRGB, 2 DeviceGray,
// 3 DeviceCMYK, 4 Pattern, 0 any other space (then the space object says).
enum TPDFSpaceKind : quint8
{
    pskOther = 0,
    pskRGB = 1,
    pskGray = 2,
    pskCMYK = 3,
    pskPattern = 4
};

class TPDFState
{
public:
    explicit TPDFState(TPDFDocument* ADocument);
    TPDFState(const TPDFState&) = delete;
    TPDFState& operator=(const TPDFState&) = delete;

    // Every field but the document and the text line matrix.
    void Assign(const TPDFState& Source);
    quint32 FillColorWithAlpha() const;
    bool HasClip() const { return float(ClipBounds.Right - ClipBounds.Left) > 1; }
    // The fill colour in its space, as the colour operators converted it.
    quint32 FillColorInSpace() const;

    THtMatrixData CTM;
    THtCustomMatrix TextMatrix;
    THtCustomMatrix ClipMatrix;
    THtMatrixData TextLineMatrix{{0, 0, 0, 0, 0, 0}, mfRotation};
    TRectF ClipBounds{0, 0, 0, 0};
    quint32 StrokeColor = 0xFF000000;
    quint32 FillColor = 0xFF000000;
    double FontSize = 0;
    double LineWidth = 1;
    quint8 LineJoin = 0;
    quint8 LineCap = 0;
    quint8 DashKind = 0;  // 0 solid, 1 even, 3 custom
    double SoftMaskNumber = 1;
    double StrokeAlpha = 1;
    double FillAlpha = 1;
    double Leading = 0;
    double CharSpacing = 0;
    double HorizontalScaling = 1;
    double WordSpacing = 0;
    double TextRise = 0;
    quint8 StrokeSpaceKind = pskOther;
    quint8 FillSpaceKind = pskOther;
    TPDFObject* StrokeSpace = nullptr;
    TPDFObject* FillSpace = nullptr;
    QString BlendMode;
    bool Overprint = false;
    int OverprintMode = 0;
    TPDFDocument* Document;
    TPDFObject* Pattern = nullptr;
    TPDFObject* SoftMask = nullptr;
    TPDFFont* Font = nullptr;
    int TextRenderMode = 0;
    std::vector<float> DashArray;
    int SavedGroupDepth = 0;
};

class TPDFStateStack
{
public:
    explicit TPDFStateStack(TPDFDocument* ADocument) : Document(ADocument) {}

    void Push(std::unique_ptr<TPDFState> State) { FStates.push_back(std::move(State)); }
    // A fresh default state when the stack is empty.
    std::unique_ptr<TPDFState> Pop();
    int Count() const { return int(FStates.size()); }

    TPDFDocument* Document;

private:
    std::vector<std::unique_ptr<TPDFState>> FStates;
};

// The sRGB transfer function on a linear component, clamped to 0 .. 1.
double LinearToSRGB(double Value);
