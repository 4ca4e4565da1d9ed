// The base answers of the class operations of a canvas class.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/font_collection.h"

// Supplies the fallback behaviour of a canvas class. Object-making calls pass this class on to
// what they build, while the brush, pen, font, path and page queries return class references from
// which callers can create objects later. AllFonts and MeasureString have no usable default, so
// they throw EHtAbstractError with the class name in the message. The remaining calls return fixed
// or empty results and ignore their arguments, except that family decoding in a chain forwards to
// DecodeFontFamily.
std::unique_ptr<THtCanvas> THtCanvasClassInfo::Create() const
{
    return std::make_unique<THtCanvas>(this);
}

THtStringList<>& THtCanvasClassInfo::AllFonts() const
{
    throw EHtAbstractError(ClassName() + QStringLiteral(".AllFonts is abstract"));
}

THtBrushClass THtCanvasClassInfo::BrushClass() const
{
    return HtClassOf<THtBrush, THtBrush>();
}

THtPenClass THtCanvasClassInfo::PenClass() const
{
    return HtClassOf<THtPen, THtPen>();
}

THtFontClass THtCanvasClassInfo::FontClass() const
{
    return THtFont::StaticClass();
}

THtPathClass THtCanvasClassInfo::PathClass() const
{
    // Unlike brush and pen, the concrete class here differs from the base type: the reference is
    // typed as THtPath but names THtCustomPath.
    return HtClassOf<THtPath, THtCustomPath>();
}

THtPageClass THtCanvasClassInfo::PageClass() const
{
    return THtPage::StaticClass();
}

std::unique_ptr<THtFontCollection> THtCanvasClassInfo::CreateFontCollection() const
{
    return std::make_unique<THtFontCollection>(this, false);
}

THtCanvasFlags THtCanvasClassInfo::GetFlags() const
{
    return {hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing};
}

QByteArray THtCanvasClassInfo::ImageListItemtoBytes(QObject* /*ImageList*/, qint32 /*Index*/) const
{
    return {};
}

float THtCanvasClassInfo::MeasureString(const QString& /*s*/, const THtFont& /*Font*/,
                                        const THtTextStyle& /*TextStyle*/, float /*Scale*/, qint32 /*AFirstChar*/,
                                        qint32 /*ALength*/) const
{
    throw EHtAbstractError(ClassName() + QStringLiteral(".MeasureString is abstract"));
}

void THtCanvasClassInfo::DecodeFontFamilyInChain(QString& Family, bool /*ALast*/) const
{
    // The position in the chain is ignored, so a last family is mapped exactly like an earlier
    // one.
    DecodeFontFamily(Family);
}

bool THtCanvasClassInfo::PointInPath(float /*X*/, float /*Y*/, THtPath& /*Path*/) const
{
    return false;
}

bool THtCanvasClassInfo::PointOnPath(float /*X*/, float /*Y*/, THtPath& /*Path*/, float /*w*/) const
{
    return false;
}
