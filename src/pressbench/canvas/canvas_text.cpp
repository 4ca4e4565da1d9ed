// Text operations of the base canvas.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_errors.h"

void THtCanvas::DrawString(const QString& /*s*/, const TRectF& /*R*/, const THtFont& /*Font*/,
                           const THtTextStyle& /*TextStyle*/, qint32 /*AFirstChar*/, qint32 /*ALength*/)
{
    // A canvas class that draws text must override this. The message names the class of the actual
    // object, which tells which one lacks the override.
    throw EHtAbstractError(ClassType()->ClassName() + QStringLiteral(".DrawString is abstract"));
}

void THtCanvas::DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                             std::span<const float> /*ASpacing*/, THtBrush* /*AFill*/, THtPen* /*AStroke*/,
                             qint32 AFirstChar, qint32 ALength)
{
    // Spacing, fill and stroke are dropped here, so the text appears in the plain look of
    // TextStyle.
    DrawString(s, R, Font, TextStyle, AFirstChar, ALength);
}

std::unique_ptr<THtTextObject> THtCanvas::CreateTextObject(const QString& /*s*/, const THtFont& /*Font*/,
                                                           const THtTextStyle& /*TextStyle*/, const TRectF& /*R*/,
                                                           qint32 /*AFirstChar*/, qint32 /*ALength*/)
{
    // Null is a regular answer, so callers must test for it before using the object.
    return nullptr;
}

void THtCanvas::DrawTextShadow(const QString& s, const TRectF& R, const THtTextStyle& TextStyle, const THtFont& Font,
                               float HOffset, float VOffset, float /*Blur*/, quint32 ShadowColor)
{
    THtTextStyle ShadowStyle = TextStyle;
    ShadowStyle.Color = ShadowColor;
    const TRectF Moved{R.Left + HOffset, R.Top + VOffset, R.Right + HOffset, R.Bottom + VOffset};
    // The shadow is drawn first so that the text lies on top of it. Blur is ignored, which leaves
    // a sharp copy in ShadowColor. Character positions count from 1, so 1 and the size cover the
    // whole string.
    DrawString(s, Moved, Font, ShadowStyle, 1, qint32(s.size()));
    DrawString(s, R, Font, TextStyle, 1, qint32(s.size()));
}
