// The class operations of THtCanvasDX.

#include "platform/text/font_match.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/custom_fonts_dx.h"
#include "pressbench/canvas/direct2d/dx_brushes.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/direct2d/text_dx.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/image_list_gp.h"

namespace {
// Hit tests run on the identity transform at a flattening tolerance of 2.
constexpr float HitTolerance = 2.0f;
}  // namespace

std::unique_ptr<THtCanvas> THtCanvasDXClassInfo::Create() const
{
    return std::make_unique<THtCanvasDX>();
}

// One list for the whole process, made on the first call. Callers get a reference to it, so a
// change by one is seen by all.
THtStringList<>& THtCanvasDXClassInfo::AllFonts() const
{
    static THtStringList<> List(0, false);
    return List;
}

THtBrushClass THtCanvasDXClassInfo::BrushClass() const
{
    return THtBrushDX::StaticClass();
}

THtPathClass THtCanvasDXClassInfo::PathClass() const
{
    return THtPathDX::StaticClass();
}

THtImageClass THtCanvasDXClassInfo::ImageClass() const
{
    return THtImageDX::StaticClass();
}

THtBitmapClass THtCanvasDXClassInfo::BitmapClass() const
{
    return THtBitmapDX::StaticClass();
}

// Printing has to go through this class, since Print of THtCanvasDX itself raises an exception.
THtCanvasClass THtCanvasDXClassInfo::PrintCanvasClass() const
{
    return THtMetaCanvasDX::StaticClass();
}

THtCanvasFlags THtCanvasDXClassInfo::GetFlags() const
{
    return {hcfCacheTextWidth, hcfScaleCanvasDrawing, hcfSupportsTextLayouts, hcfSupportsSimpleLayouts, hcfFullRepaint};
}

QByteArray THtCanvasDXClassInfo::ImageListItemtoBytes(QObject* ImageList, qint32 Index) const
{
    return ImageListItemToIconBytes(ImageList, Index);
}

// No canvas transform is applied, so X and Y must be in the path's own coordinates; a caller with
// a scaled or moved canvas converts the point first.
bool THtCanvasDXClassInfo::PointInPath(float X, float Y, THtPath& Path) const
{
    return GPCast<THtPathDX>(Path).Geometry().FillContainsPoint(QPointF(X, Y), QTransform(), HitTolerance);
}

bool THtCanvasDXClassInfo::PointOnPath(float X, float Y, THtPath& Path, float w) const
{
    // The stroke is centred on the outline, so a w of 6 hits up to about 3 units on either side.
    // No stroke style is passed, so the gaps of a dashed pen count as hits.
    return GPCast<THtPathDX>(Path).Geometry().StrokeContainsPoint(QPointF(X, Y), w, nullptr, QTransform(),
                                                                  HitTolerance);
}

THtFontClass THtCanvasDXClassInfo::FontClass() const
{
    return THtFontDX::StaticClass();
}

THtFontCollection* THtCanvasDXClassInfo::SharedFontCollection() const
{
    return SharedDXFontCollection(this);
}

// Each call makes a new collection that belongs to the caller, unlike SharedFontCollection, which
// hands out a plain pointer.
std::unique_ptr<THtFontCollection> THtCanvasDXClassInfo::CreateFontCollection() const
{
    return std::make_unique<THtDXFontCollection>(this, false);
}

// Appends to List, so entries already there stay and the caller clears it if needed.
void THtCanvasDXClassInfo::GetFonts(QStringList& List) const
{
    List += ScalableFontFamilies();
}

bool THtCanvasDXClassInfo::BindsFamily(const QString& FontName) const
{
    return FamilyInstalled(FontName);
}

// Scale has no influence: the same text and font measure the same at 1 and at 2.
float THtCanvasDXClassInfo::MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle,
                                          float /*Scale*/, qint32 AFirstChar, qint32 ALength) const
{
    return MeasureStringDX(s, Font, TextStyle, AFirstChar, ALength);
}
