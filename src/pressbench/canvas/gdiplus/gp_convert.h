#pragma once
// Conversions between the engine's geometry records and the painter's.

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTransform>

inline QTransform ToQTransform(const THtMatrixData& M)
{
    return QTransform(M.M11(), M.M12(), M.M21(), M.M22(), M.Dx(), M.Dy());
}

// (Left, Top, Right, Bottom) to (X, Y, Width, Height).
inline QRectF ToQRectF(const TRectF& R)
{
    return QRectF(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

// Right and bottom exclusive.
inline QRect ToQRect(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

inline TRectF FromQRectF(const QRectF& R)
{
    return TRectF{float(R.left()), float(R.top()), float(R.right()), float(R.bottom())};
}

// A drawing object as this back-end's own class; EHtInvalidCast for another
// back-end's.
template <class TGP, class TBase>
TGP& GPCast(TBase& Object)
{
    auto* Result = dynamic_cast<TGP*>(&Object);
    if (!Result)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    return *Result;
}
