/*
 * Tells the engine which brush, pen, path and bitmap classes belong to this back-end, what the
 * canvas supports and which fonts it offers. The objects made through these class references are
 * the ones the canvas later casts back to its own types, so the classes have to stay matched.
 */
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/brush_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/path_gp.h"
#include "pressbench/canvas/gdiplus/pen_gp.h"

#include <QFontDatabase>

std::unique_ptr<THtCanvas> THtCanvasGPClassInfo::Create() const
{
    return std::make_unique<THtCanvasGP>();
}

THtStringList<>& THtCanvasGPClassInfo::AllFonts() const
{
    // One list for the whole program, empty at first; being static, it outlives the returned
    // reference.
    static THtStringList<> List(0, false);
    return List;
}

THtBrushClass THtCanvasGPClassInfo::BrushClass() const
{
    return THtBrushGP::StaticClass();
}

THtPenClass THtCanvasGPClassInfo::PenClass() const
{
    return THtPenGP::StaticClass();
}

THtPathClass THtCanvasGPClassInfo::PathClass() const
{
    return THtPathGP::StaticClass();
}

THtBitmapClass THtCanvasGPClassInfo::BitmapClass() const
{
    return THtBitmapGP::StaticClass();
}

THtCanvasFlags THtCanvasGPClassInfo::GetFlags() const
{
    return {hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing, hcfSupportsSimpleLayouts, hcfFullRepaint};
}

void THtCanvasGPClassInfo::GetFonts(QStringList& List) const
{
    // Names are appended without clearing List, so entries already in it stay.
    for (const QString& Family : QFontDatabase::families())
        if (!Family.startsWith(u'@') && QFontDatabase::isScalable(Family))
            List.append(Family);
}

bool THtCanvasGPClassInfo::PointInPath(float X, float Y, THtPath& Path) const
{
    return GPCast<THtPathGP>(Path).VisibleContains(X, Y);
}
