#pragma once
// What the form elements share around their hosted controls: whether a
// control may be made, the control font from CSS, placement with a
// one-pixel tolerance, the paged-output border and the painted value of
// paged output.

#include "pressbench/layout/hosted_control.h"

#include <QString>

#include <memory>

class TElement;
struct TRectF;

// The document shows in a host window that is not being designed, and the
// layout is not paged.
bool CanHostControl(const TElement& E);
// The surface's scene scale (1 without a surface).
float SceneScale(const TElement& E);
// THtCanvas.Scale: round(X * scene scale).
int ScaleToSurface(const TElement& E, float X);
// A new hidden control of ClassName on the document's host window; nil
// without a factory or host.
std::unique_ptr<THtHostedControl> CreateFormControl(const TElement& E, const QString& ClassName);
// The control's point size for the element's CSS font size:
// Scale(px * 72 / the control font's pixels per inch).
int ControlFontPoints(const TElement& E, const THtHostedControl& C);
// Font size and family from CSS, each only when different.
void SyncControlFont(const TElement& E, THtHostedControl& C);
// Moves the control to the element's content box on the host when it is
// off by more than one pixel (or its width is); Height is kept when < 0.
void PlaceControl(const TElement& E, THtHostedControl& C, int Width, int Height);
// Sets the property when the control's class publishes it.
void SetPublished(THtHostedControl& C, const QString& Name, const QString& Value);
// The integer text, Default when it is not one.
int IntOr(const QString& Text, int Default);
// In paged output a "border" attribute other than "0" with no CSS border
// gives the element "border: solid gray 1px"; true when the style must be
// computed again.
bool NeedsPagedBorder(const TElement& E);
// Draws Text in R with the element's font in Color, right to left for rtl.
void DrawElementText(TElement& E, const QString& Text, const TRectF& R, quint32 Color);
