#include "platform/direct2d/wic_scaler.h"

#include <QPainter>

QImage THtWICFactory::ScaleWindow(const QImage& Image, const QSize& ScaledSize, const QRect& Window) const
{
    if (Image.isNull() || ScaledSize.isEmpty() || Window.isEmpty())
        return QImage();
    QImage Result(Window.size(), QImage::Format_ARGB32_Premultiplied);
    Result.fill(Qt::transparent);
    QPainter P(&Result);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    // The whole scaled picture, moved so that the window's corner lands on
    // the result's origin; the painter computes only the pixels inside.
    P.drawImage(QRectF(-Window.left(), -Window.top(), ScaledSize.width(), ScaledSize.height()), Image,
                QRectF(Image.rect()));
    return Result;
}

THtWICFactory& GetWICFactory()
{
    static THtWICFactory Factory;
    return Factory;
}
