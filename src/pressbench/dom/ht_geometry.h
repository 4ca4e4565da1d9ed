#pragma once
// Rectangles, pixel colours and blur kernels shared by the canvas, layout and
// document readers. Rectangle tests are strict: rectangles that only touch
// do not overlap. ARGB colours hold alpha in the top byte, then red, green,
// blue; platform colours (TColor) are 0x00BBGGRR, negative ones system colours.

#include "platform/core/errors.h"
#include "platform/core/graphics_types.h"

#include <QtGlobal>

#include <vector>

// A Gaussian kernel with a sigma outside 0.1 .. 1000.
DECLARE_EXCEPTION(EHtBlurError, Exception)

struct TRectF
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TRectF&, const TRectF&) = default;
};

struct TPointF
{
    float X = 0;
    float Y = 0;
};

// One ARGB value in memory order.
struct TRGBA
{
    quint8 b;
    quint8 g;
    quint8 r;
    quint8 a;
};

// Hue in degrees (0 to below 360), saturation and value in percent.
struct THSV
{
    double H = 0;
    double S = 0;
    double V = 0;
};

bool RectsOverlap(const TRect& A, const TRect& B);
bool RectsOverlapF(const TRectF& A, const TRectF& B);
bool RectFOverlapsRect(const TRectF& AF, const TRect& B);
bool RectContainsRect(const TRect& A, const TRect& B);  // A inside B, edges may coincide
TRect IntersectRects(const TRect& A, const TRect& B);   // may be empty or inverted
TRectF IntersectRectsF(const TRectF& A, const TRectF& B);
bool PtInRectF(const TRectF& R, int X, int Y);  // Left <= x < Right, Top <= y < Bottom
bool PtFInRectF(const TRectF& R, const TPointF& P);
bool RectsEqual(const TRect& A, const TRect& B);
TRect RectFToRect(const TRectF& RF);  // each field to nearest, ties to even
TRectF RectToRectF(const TRect& R);

// A * B / C on 64 bits, rounded half away from zero; -1 when C is 0 or the
// result does not fit.
int MulDiv(int A, int B, int C);

quint32 PackRGB(int R, int G, int B);  // no alpha
quint32 LightenColor(quint32 ARGB, int Percent);
quint32 DarkenColor(quint32 ARGB, int Percent);
THSV ColorToHSV(quint32 ARGB);        // a grey gets the hue 300
quint32 HSVToColor(const THSV& HSV);  // no alpha
quint32 ScaleColorAlpha(quint32 ARGB, double Factor);
// The default system colours of the classic desktop, index 0..30 (black
// beyond): the engine renders the same on every desktop.
TColor HtSysColor(int Index);
TColor SysColorToRGB(TColor Color);
quint32 SwapRedBlue(quint32 Color);  // alpha dropped
quint32 ColorToARGB(TColor Color);   // alpha 255

constexpr int GaussMaxRadius = 30;

struct TGaussKernel
{
    int Radius = 1;
    // Offsets -30 .. 30; only -Radius .. Radius are meaningful.
    float Weights[2 * GaussMaxRadius + 1] = {};
    int IntWeights[2 * GaussMaxRadius + 1] = {};  // fixed point, 16777215 is one

    float Weight(int Offset) const { return Weights[Offset + GaussMaxRadius]; }
    int IntWeight(int Offset) const { return IntWeights[Offset + GaussMaxRadius]; }
};

// Callers pass Delta 1 and Levels 255. Raises EHtBlurError unless
// 0.1 < Sigma < 1000.
void BuildGaussKernel(TGaussKernel& Kernel, double Delta, int Levels, double Sigma);
bool RowHasVariation(const quint32* P, quint32 Value, int Count);
// One pass over the pixels RangeStart .. RangeEnd of a row whose last index
// is Last; pixels outside the range read as the nearest range end. With
// SkipTo >= 0 the interior positions SkipFrom .. SkipTo are kept. Temp is
// scratch indexed like Data and grown to Last + 1 cells when shorter, so
// callers may reuse one buffer for rows of any length; afterwards it holds
// the blurred range too.
void BlurRowARGB(quint32* Data, int Last, const TGaussKernel& Kernel, int SkipTo, int SkipFrom, int RangeEnd,
                 int RangeStart, std::vector<quint32>& Temp);
