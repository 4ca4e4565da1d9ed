#pragma once
// The editor mode's decorations: TElement::DrawDesignerSelection,
// SelectionFrameRect, DrawSizingHandle and DrawDesignerGrid (declared in
// element.h) and their constants.

#include <QtGlobal>

// The colour of the grid line round borderless table cells.
constexpr quint32 DesignerGridColor = 0xA0E0E0FFu;
// The handle colour while an image is sized without keeping its aspect.
constexpr quint32 FreeAspectHandleColor = 0xA0FF5050u;

// Half the side of a sizing handle at the scene's scale: round(5 / sqrt),
// halves to even.
int SizingHandleSize(double SceneScale);
