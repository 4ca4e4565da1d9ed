/*
 * Holds the accessors that do more than copy a field: one clamps, two convert a rectangle to and
 * from text.
 */
#include "snippetry/options/image_convert_types.h"

#include "snippetry/foundation/utility_routines.h"

#include <algorithm>

void TPngProperties::SetCompression(int Value)
{
    FCompression = std::clamp(Value, 0, 9);
}

QString TCanvasSize::RelativeSizeCmd() const
{
    return RectToBracketStr(FRelativeSize);
}

void TCanvasSize::SetRelativeSizeCmd(const QString& Value)
{
    StrToRect(Value, FRelativeSize);
}
