#pragma once
// Small DrawingML rules that every drawing reader shares: the direction of a
// linear gradient as a CSS angle or an SVG vector, and the geometry of a
// cropped picture (a:srcRect).

#include <QString>

#include <functional>

class THtXMLNode;

// A picture crop in percent of the picture's size; positive values cut,
// negative values extend.
struct TCropRect
{
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// The a:lin "ang" of a gradient (60000ths of a degree) folded into
// 0..21599999; 0 without one.
int GradientLinAngleRaw(const THtXMLNode* GradFill);
// Whole degrees with 0 pointing up (CSS convention); 90 without an angle.
int GradientLinAngle(const THtXMLNode* GradFill);
// "<angle>deg," to follow "linear-gradient("; empty for a path gradient.
QString GradientAngleCSS(const THtXMLNode* GradFill);
// ` data-dud-css-line="1" x1=".." y1=".." x2=".." y2=".."` for an SVG
// linearGradient running in the gradient's direction.
QString GradientVectorSVG(const THtXMLNode* GradFill);

// The CSS colour of one gradient stop (an a:gs element).
using TGradientStopColor = std::function<QString(const THtXMLNode* Stop)>;
// "radial-gradient(circle at ..." for a circle path, else "linear-gradient(<angle>deg," and the stops.
QString GradientCSSText(const THtXMLNode* GradFill, const TGradientStopColor& StopColor);
// A process-wide unique id for the SVG gradients of one drawing object.
int NewGradientId();
// An SVG linearGradient or radialGradient element with the given id.
QString GradientSVGText(const THtXMLNode* GradFill, int Id, const TGradientStopColor& StopColor);

// The element's a:srcRect in percent; false without one.
bool ReadSrcRect(const THtXMLNode* Element, TCropRect& Crop);
// Where the whole picture goes (offset and full size in pixels) so that its
// cropped part fills Width x Height; false when the crop leaves nothing or
// the size would be absurd.
bool CropPictureFrame(const TCropRect& Crop, int Width, int Height, double& OffsetX, double& OffsetY, double& FullWidth,
                      double& FullHeight);
