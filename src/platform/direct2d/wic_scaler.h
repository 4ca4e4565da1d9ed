#pragma once
// The imaging factory's bitmap scaler, standing in for the Windows Imaging
// Component: smooth (bilinear) resampling of premultiplied 32-bit pixels.
// The factory does not need the Direct2D devices.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class THtWICFactory
{
public:
    // The part Window of Image resampled to ScaledSize, as a premultiplied
    // 32-bit image of Window's size; only the window is computed, so a large
    // scaled size costs no more than its visible part. A null image for a
    // null source or an empty window or size.
    QImage ScaleWindow(const QImage& Image, const QSize& ScaledSize, const QRect& Window) const;
};

// The process-wide factory, created on the first call.
THtWICFactory& GetWICFactory();
