#pragma once
// The colour arithmetic of the 3D border styles (groove, ridge, inset,
// outset); the border painter itself is TElement::DrawBorder.

#include <QtGlobal>

class TElement;
class TElementStyle;
struct THtDrawInfo;

// A channel byte as linear light.
double SrgbToLinear(quint8 B);
// Relative luminance of an ARGB colour (alpha ignored).
double ColorLuminance(quint32 Color);
// The colour one step lighter or darker at the same hue; alpha kept.
quint32 ShadeColor(quint32 Color, bool Lighter);
// The dark (Dark true) or light shade of a border colour for 3D styles.
quint32 BorderShade(quint32 Color, bool Dark);
// E's border box and border widths drawn with the colours and line styles
// of S: a table cell draws the collapsed sides its row or row group won.
void DrawBorderInStyle(TElement& E, TElementStyle& S, const THtDrawInfo& DI);
