#pragma once
// Text services of the Direct2D canvas shared by its text files: the
// typography of a font's feature settings, the stroke style of decoration
// lines and the class-level measuring with its process-wide width cache.

#include "platform/direct2d/d2d_brushes.h"
#include "platform/direct2d/d2d_stroke.h"
#include "platform/directwrite/dw_text.h"
#include "pressbench/css/css_properties.h"

#include <QString>

class THtFont;
struct THtTextStyle;

// DefaultTypography when the font sets no usable feature ("auto" and tags
// that are not four characters are skipped); otherwise the font's features
// followed by the defaults whose tags it does not set.
TDWTypographyRef BuildFeatureTypography(const THtFont& Font);

// Dotted and dashed styles, else solid; square dash caps, mitre joins, dash
// offset 0.5.
TD2DStrokeStyle DecorationStrokeStyle(TCSSTextDecorationStyle Style);

// The width of ALength characters from the 1-based AFirstChar (-1: the
// rest) plus the letter spacing of each; 0 without Direct2D, for an empty
// range or for a font of another back-end.
float MeasureStringDX(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, qint32 AFirstChar,
                      qint32 ALength);

// Gives the brush an opacity other than 1 for the drawing of one text and
// sets it back to 1 however the drawing ends.
class TDXOpacityScope
{
public:
    TDXOpacityScope(TD2DBrush& ABrush, float Opacity);
    ~TDXOpacityScope();
    TDXOpacityScope(const TDXOpacityScope&) = delete;
    TDXOpacityScope& operator=(const TDXOpacityScope&) = delete;

private:
    TD2DBrush& FBrush;
};
