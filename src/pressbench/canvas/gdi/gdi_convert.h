#pragma once
// Conversions between the canvas's geometry and the device-context layer's
// records, and the integer rounding of the GDI back-end.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <cmath>

// To nearest, ties to even.
inline qint32 GdiRound(double Value)
{
    return qint32(std::nearbyint(Value));
}

inline XFORM ToXFORM(const THtMatrixData& M)
{
    return XFORM{M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy()};
}

inline THtMatrixData FromXFORM(const XFORM& X)
{
    THtMatrixData M;
    M.Init(X.eM11, X.eM12, X.eM21, X.eM22, X.eDx, X.eDy);
    return M;
}

// Each edge rounded, ties to even.
inline RECT GdiRoundRect(const TRectF& R)
{
    return RECT{GdiRound(R.Left), GdiRound(R.Top), GdiRound(R.Right), GdiRound(R.Bottom)};
}
