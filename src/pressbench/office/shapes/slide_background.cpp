/*
 * Nests two divs: the outer one clips to the box, the inner one has the slide's size and is
 * shifted by the negated box position.
 */
#include "pressbench/office/shapes/slide_background.h"

#include "pressbench/office/shapes/shape_numbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString SlideBackgroundClipHTML(double W, double H, double Left, double Top, const TSlideBackground& Background)
{
    // Negative sizes become 0, and Left 100 gives left:-100px.
    return u"<div style=\"position:absolute;left:0px;top:0px;width:"_s + Dec2(std::max(W, 0.0)) + u"px;height:"_s
           + Dec2(std::max(H, 0.0)) + u"px;overflow:hidden;\"><div style=\"position:absolute;left:"_s + Dec2(-Left)
           + u"px;top:"_s + Dec2(-Top) + u"px;width:"_s + QString::number(Background.SlideWidth) + u"px;height:"_s
           + QString::number(Background.SlideHeight) + u"px;\">"_s + Background.Html + u"</div></div>"_s;
}
