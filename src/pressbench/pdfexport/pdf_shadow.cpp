// Box shadows painted by the screen canvas into transparent pictures.

#include "pressbench/pdfexport/pdf_shadow.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <algorithm>
#include <cmath>

THtShadowRaster RasterizeShadow(THtMetaShadowRec& Rec)
{
    THtShadowRaster Result;
    const THtShadowProps P = LimitShadowProps(Rec.Props());
    TRectF Area = P.R;
    if (!P.Inset) {
        const THtShadowLayout L = ShadowLayout(P);
        if (L.Empty)
            return Result;
        Area = L.S;
    }
    // Rounded outwards, so that partly covered edge pixels stay in the picture: 1.2 to 5.1 becomes
    // 1 to 6.
    const double Coords[] = {std::floor(Area.Left), std::floor(Area.Top), std::ceil(Area.Right),
                             std::ceil(Area.Bottom)};
    // Checked before the casts below, because converting a double outside the range of qint32 is
    // undefined.
    for (const double C : Coords)
        if (!ShadowCoordinateInRange(C))
            return Result;
    const TRect B{qint32(Coords[0]), qint32(Coords[1]), qint32(Coords[2]), qint32(Coords[3])};
    const qint32 W = B.Right - B.Left;
    const qint32 H = B.Bottom - B.Top;
    // The area is multiplied as double, since the product of two 32-bit sides can overflow.
    if (W <= 0 || H <= 0 || double(W) * H > std::min(MaxShadowBitmapArea, HtmlToPdfLimits().PicturePixels))
        return Result;
    QImage Image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    Image.fill(Qt::transparent);
    {
        // Canvas and target live in this inner block, so they are gone before the image they paint
        // into is moved out.
        const std::unique_ptr<THtCanvas> Canvas = THtCanvasGP::StaticClass()->Create();
        TGfxDeviceTarget Target(Image);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, W, H}, &Target);
        Canvas->BeginScene(Scene);
        // Moves the top left corner of B to pixel 0,0.
        Canvas->TranslateTransform(-float(B.Left), -float(B.Top));
        Rec.Draw(*Canvas, 1);
        Canvas->EndScene();
    }
    Result.Image = std::move(Image);
    Result.Bounds = B;
    return Result;
}
