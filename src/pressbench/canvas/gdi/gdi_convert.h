#pragma once
// Conversions between the canvas's geometry and the device-context layer's
// records, and the integer rounding of the GDI back-end.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

// To nearest, ties to even, held inside the int range (NaN gives 0):
// hostile pages give lengths far beyond it.
inline qint32 GdiRound(double Value)
{
    if (std::isnan(Value))
        return 0;
    constexpr double Low = std::numeric_limits<qint32>::min();
    constexpr double High = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(std::nearbyint(Value), Low, High));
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
