#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/paint/background_geometry.h"

#include <cmath>

void TElement::ApplyFilterBlur(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    const TCSSValue* Filter = S ? S->Filter() : nullptr;
    if (!Surface || !Filter || Filter->Tokens.size() < 3)
        return;
    const TCSSToken& Name = Filter->Tokens[0];
    if (Name.CType != ctFunction || Name.Name.compare(u"blur", Qt::CaseInsensitive) != 0)
        return;
    // The number as written: the unit is not applied.
    const float Radius = Filter->Tokens[2].AsFloat;
    if (!std::isfinite(Radius))
        return;
    TRectF R = BorderRect();
    R.Left += DI.CX;
    R.Right += DI.CX;
    R.Top += DI.CY;
    R.Bottom += DI.CY;
    std::unique_ptr<THtPath> Path = RoundedBoxPathXY(*this, R);
    Surface->BlurRect(R, Path.get(), Radius);
}
