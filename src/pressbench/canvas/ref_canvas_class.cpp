// Class operations answered by the reference canvas class.

#include "pressbench/canvas/ref_canvas_class.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/font_collection.h"

THtCanvasClass THtRefCanvasClassInfo::RefCanvas() const
{
    // Read again on each call, so Ref compares its remembered class with the current default and
    // not with an earlier one.
    return DefaultCanvasClass;
}

THtCanvasClass THtRefCanvasClassInfo::Ref() const
{
    // RefCanvas is virtual, so a descendant's choice of back-end passes through the same checks as
    // the default.
    const THtCanvasClass Result = RefCanvas();
    // Asked on every measure: the last class found not to forward is known.
    if (Result && Result == FLastRef.load(std::memory_order_relaxed))
        return Result;
    // If the default were itself a forwarding class, its methods would call Ref again and recurse
    // without end; the base canvas class breaks that circle. This outcome is not remembered, so
    // the cast runs again on the next call.
    if (!Result || dynamic_cast<const THtRefCanvasClassInfo*>(Result))
        return THtCanvas::StaticClass();
    // Relaxed order is enough because the stored pointer is only compared with the one just
    // obtained and never followed. Threads racing here at worst repeat the cast.
    FLastRef.store(Result, std::memory_order_relaxed);
    return Result;
}

THtStringList<>& THtRefCanvasClassInfo::AllFonts() const
{
    // Like each forwarder below, this resolves Ref() at the time of the call and keeps nothing, so
    // a changed reference class takes effect at once. Objects obtained before such a change still
    // belong to the earlier back-end.
    return Ref()->AllFonts();
}

THtBrushClass THtRefCanvasClassInfo::BrushClass() const
{
    return Ref()->BrushClass();
}

THtPenClass THtRefCanvasClassInfo::PenClass() const
{
    return Ref()->PenClass();
}

THtFontClass THtRefCanvasClassInfo::FontClass() const
{
    return Ref()->FontClass();
}

THtPathClass THtRefCanvasClassInfo::PathClass() const
{
    return Ref()->PathClass();
}

THtImageClass THtRefCanvasClassInfo::ImageClass() const
{
    return Ref()->ImageClass();
}

THtBitmapClass THtRefCanvasClassInfo::BitmapClass() const
{
    return Ref()->BitmapClass();
}

THtFontCollection* THtRefCanvasClassInfo::SharedFontCollection() const
{
    return Ref()->SharedFontCollection();
}

std::unique_ptr<THtFontCollection> THtRefCanvasClassInfo::CreateFontCollection() const
{
    return Ref()->CreateFontCollection();
}

void THtRefCanvasClassInfo::GetFonts(QStringList& List) const
{
    Ref()->GetFonts(List);
}

bool THtRefCanvasClassInfo::HasFont(const QString& FontName) const
{
    return Ref()->HasFont(FontName);
}

QByteArray THtRefCanvasClassInfo::ImageListItemtoBytes(QObject* ImageList, qint32 Index) const
{
    return Ref()->ImageListItemtoBytes(ImageList, Index);
}

float THtRefCanvasClassInfo::MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle,
                                           float Scale, qint32 AFirstChar, qint32 ALength) const
{
    // The arguments pass through unchanged, so the result is exactly the reference class's own
    // measure.
    return Ref()->MeasureString(s, Font, TextStyle, Scale, AFirstChar, ALength);
}

bool THtRefCanvasClassInfo::PointInPath(float X, float Y, THtPath& Path) const
{
    return Ref()->PointInPath(X, Y, Path);
}

bool THtRefCanvasClassInfo::PointOnPath(float X, float Y, THtPath& Path, float w) const
{
    return Ref()->PointOnPath(X, Y, Path, w);
}
