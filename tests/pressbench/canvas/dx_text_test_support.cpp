/*
 * Supplies the fixture that creates and keeps fonts for a test, and the pixel probes that reduce a
 * drawn image to a box or a count.
 */
#include "dx_text_test_support.h"

#include <QColor>

void TDXTextTest::SetUp()
{
    TDXTest::SetUp();
    Fonts = THtCanvasDX::StaticClass()->CreateFontCollection();
}

THtFontDX& TDXTextTest::MakeFont(const QString& Family, float Height, THtFontStyles Style)
{
    // Each font lives in its own allocation, so references returned earlier stay valid when the
    // vector grows.
    FMade.push_back(std::make_unique<THtFontDX>());
    FMade.back()->Create(Fonts.get(), Family, Height, Style);
    return *FMade.back();
}

QRect InkBounds(const QImage& Image, quint32 Background)
{
    // A null rectangle adds nothing to a union, so the first differing pixel becomes the box.
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixelColor(X, Y).rgba() != Background)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

namespace {
template <class TPred>
int CountPixels(const QImage& Image, const QRect& Box, TPred Pred)
{
    int N = 0;
    // QRect's bottom and right are inclusive, and a null box ends at -1, which gives a count of 0.
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
        for (int X = Box.left(); X <= Box.right(); ++X)
            if (Pred(Image.pixelColor(X, Y)))
                ++N;
    return N;
}
}  // namespace

int ReddishPixels(const QImage& Image, const QRect& Box)
{
    return CountPixels(Image, Box, [](const QColor& C) { return C.red() > C.green() + 60 && C.red() > C.blue() + 60; });
}

int BluishPixels(const QImage& Image, const QRect& Box)
{
    return CountPixels(Image, Box,
                       [](const QColor& C) { return C.blue() > C.green() + 60 && C.blue() > C.red() + 60; });
}
