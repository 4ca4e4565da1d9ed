#pragma once
// The theme painter of widget applications: draws check boxes, radio buttons
// and push buttons with the application's style.

#include "platform/graphics/theme_painter.h"

class TStyleThemePainter final : public IThemePainter
{
public:
    void DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State,
                     bool Checked) override;
};

// Registers a TStyleThemePainter when a QApplication exists (call after it
// is created); answers whether it did.
bool RegisterStyleThemePainter();
