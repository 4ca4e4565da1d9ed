#pragma once
// The slide background behind presentation shapes that ask to be filled
// with it (useBgFill): its colour when it is solid, else its HTML, which
// such a shape shows clipped to its own box.

#include <QString>

struct TSlideBackground
{
    QString Color;
    bool HasColor = false;
    QString Html;
    int SlideWidth = 0;
    int SlideHeight = 0;
};

// The background HTML moved so that the part under a W x H box at (Left,
// Top) of the slide shows inside the box.
QString SlideBackgroundClipHTML(double W, double H, double Left, double Top, const TSlideBackground& Background);
