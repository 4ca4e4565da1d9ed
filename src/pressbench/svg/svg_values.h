#pragma once
// Small readers and predicates of SVG attribute values: radius attributes,
// strict paint-server lengths, preserveAspectRatio, url() references, the
// flatness and collinearity tests of the painters, the line hit test and
// the comma normalisers of transform text. None of them keeps state.

#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class THtBrush;
class THtPath;
class THtPen;
struct TMeasure;

// A radius attribute (rx, ry) as written.
struct TSvgLengthAttr
{
    bool Present = false;
    bool Valid = false;       // a number with a known or tolerated unit, or a function
    bool Unresolved = false;  // not usable from the attribute itself
    bool IsFunction = false;  // calc(), min(), max(), clamp() or var()
    float Value = 0;          // magnitude, never negative
    TMeasureUnit MUnit = muPX;
};

// A preserveAspectRatio value: alignment fractions and meet or slice.
struct TSvgAspect
{
    float AlignX = 0.5f;
    float AlignY = 0.5f;
    bool Slice = false;
};

// Lengths reaching the canvas stay within this magnitude.
constexpr float SvgMaxLength = 10000000.0f;

TSvgLengthAttr ParseSvgLengthAttr(QStringView Text);
// First and Last are 0-based positions of the trimmed expression.
bool IsSvgFunctionExpression(QStringView Text, int First, int Last);
QString CloseOpenParens(const QString& Text);
bool SvgValueNotNegative(QStringView Text);
float SvgPlainNumber(QStringView Text);
// The measure in pixels, never NaN and never above SvgMaxLength.
float SvgMeasurePx(TMeasure& Measure);
float Clamp01(float Value);
// A finite value limited to +-SvgMaxLength (NaN gives 0).
float SvgSafeLength(double Value);

// Strict lengths of paint-server geometry; bounding-box mode takes only
// plain numbers and percentages.
bool SvgLengthToPx(QStringView Text, bool BoundingBox, float& Value);
bool SvgOptionalLengthToPx(QStringView Text, bool BoundingBox, float& Value);

bool ParseSvgPreserveAspectRatio(QStringView Text, TSvgAspect& Aspect);
// The id of url(#id) (quotes allowed), else empty.
QString SvgUrlFragment(QStringView Text);
// Hidden by its own computed visibility, or by that of the nearest
// ancestor that declares one.
bool SvgHiddenByVisibility(const class TStyledHTMLNode* E);
// Some descendant declares itself visible (searched through SVG elements).
bool SvgHasVisibleContent(const class THtNode* E, int Depth = 0);
// Nothing up the tree has display none, and SvgHasVisibleContent holds.
bool SvgRendersContent(const class TStyledHTMLNode* E);
// clipPathUnits (or clippathunits) is objectBoundingBox.
bool ClipPathUsesBoundingBox(const class THtNode* ClipPath);
// "collapse" reads as "hidden".
QString SvgVisibilityValue(const QString& Text);

// The separate outline would repaint the fill's own opaque colour.
bool FillMatchesOpaqueStroke(const THtBrush* Brush, const THtPen& Pen);
bool PointsCollinear(const TPointF* Points, int Count);
// Every figure lies on a straight line (and one has a segment).
bool SvgPathIsFlat(const THtPath* Path);
bool SvgLineHitTest(float Tolerance, TPointF P, TPointF A, TPointF B);
int CountSvgMoveTos(QStringView PathData);
QString NormalizeSvgCommas(const QString& Text);
QString NormalizeSvgTransformText(const QString& Text);

// The index of the image writer for MimeType (the last match), or -1;
// EncoderId receives the writer's format name.
int FindGdipEncoder(const QString& MimeType, QByteArray* EncoderId = nullptr);
