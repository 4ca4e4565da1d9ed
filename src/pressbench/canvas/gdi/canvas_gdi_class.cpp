/*
 * Answers the class-level questions of the GDI back-end: which pen, font, image, path, print
 * canvas and bitmap classes belong to it, which fonts exist, and whether a point lies in a path.
 * The font list and the shared font collection sit in two function-local holders, filled by the
 * first call that finds them null and emptied by DoneCanvasGDI. The remaining answers keep no
 * state here: they are fixed values or are passed on to the font matcher, the GDI+ back-end or the
 * base class.
 */
#include "platform/gdi/gdi_objects.h"
#include "platform/text/font_match.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/font_collection_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/image_gdi.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdi/pen_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/image_list_gp.h"

namespace {

// The process-wide objects of the unit; created on first use without a
// lock (the painting thread), freed by DoneCanvasGDI.
std::unique_ptr<THtStringList<>>& FontList()
{
    static std::unique_ptr<THtStringList<>> Value;
    return Value;
}

std::unique_ptr<THtFontCollection>& SharedCollection()
{
    static std::unique_ptr<THtFontCollection> Value;
    return Value;
}

}  // namespace

std::unique_ptr<THtCanvas> THtCanvasGDIClassInfo::Create() const
{
    return std::make_unique<THtCanvasGDI>();
}

THtStringList<>& THtCanvasGDIClassInfo::AllFonts() const
{
    if (!FontList())
        FontList() = std::make_unique<THtStringList<>>(0, false);
    return *FontList();
}

THtPenClass THtCanvasGDIClassInfo::PenClass() const
{
    return THtPenGDI::StaticClass();
}

THtFontClass THtCanvasGDIClassInfo::FontClass() const
{
    return THtFontGDI::StaticClass();
}

THtImageClass THtCanvasGDIClassInfo::ImageClass() const
{
    return THtImageGDI::StaticClass();
}

THtPathClass THtCanvasGDIClassInfo::PathClass() const
{
    return THtPathGDI::StaticClass();
}

THtCanvasClass THtCanvasGDIClassInfo::PrintCanvasClass() const
{
    return THtMetaCanvasGDI::StaticClass();
}

THtBitmapClass THtCanvasGDIClassInfo::BitmapClass() const
{
    return THtBitmapGP::StaticClass();
}

THtFontCollection* THtCanvasGDIClassInfo::SharedFontCollection() const
{
    // The true passed here is what sets this collection apart from those of CreateFontCollection,
    // which pass false. The holder keeps ownership, so a caller must not delete the pointer or use
    // it after DoneCanvasGDI.
    if (!SharedCollection())
        SharedCollection() = std::make_unique<THtFontCollectionGDI>(this, true);
    return SharedCollection().get();
}

std::unique_ptr<THtFontCollection> THtCanvasGDIClassInfo::CreateFontCollection() const
{
    return std::make_unique<THtFontCollectionGDI>(this, false);
}

THtCanvasFlags THtCanvasGDIClassInfo::GetFlags() const
{
    return {hcfNeedBuffer,  hcfCacheTextWidth, hcfScaleCanvasDrawing, hcfSupportsSimpleLayouts,
            hcfFullRepaint, hcfIntCoordinates};
}

void THtCanvasGDIClassInfo::GetFonts(QStringList& List) const
{
    // Both back-ends list the same installed faces.
    THtCanvasGP::StaticClass()->GetFonts(List);
}

bool THtCanvasGDIClassInfo::BindsFamily(const QString& FontName) const
{
    return FamilyInstalled(FontName);
}

QByteArray THtCanvasGDIClassInfo::ImageListItemtoBytes(QObject* ImageList, qint32 Index) const
{
    return ImageListItemToIconBytes(ImageList, Index);
}

void THtCanvasGDIClassInfo::DecodeFontFamily(QString& Family) const
{
    // The whole name is compared, so "Font Awesome 5 Free Solid" itself does not match and takes
    // the base rule like any other family.
    if (Family.compare(u"Font Awesome 5 Free", Qt::CaseInsensitive) == 0)
        Family = QStringLiteral("Font Awesome 5 Free Solid");
    else
        THtCanvasClassInfo::DecodeFontFamily(Family);
}

bool THtCanvasGDIClassInfo::PointInPath(float X, float Y, THtPath& Path) const
{
    // A path without a region contains no point. Ties round to even, so X = 10.5 tests column 10
    // and X = 11.5 tests column 12.
    const HRGN Region = GPCast<THtPathGDI>(Path).Region();
    return Region && PtInRegion(Region, GdiRound(X), GdiRound(Y));
}

// The accessors look only for a null holder, so a call after this would build a new object rather
// than return the freed one.
void DoneCanvasGDI()
{
    // reset() clears the reference before the object is freed.
    SharedCollection().reset();
    FontList().reset();
}
