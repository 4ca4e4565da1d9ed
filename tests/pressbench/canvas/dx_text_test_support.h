#pragma once
// Fonts and ink probes for the Direct2D text tests.

#include "dx_test_support.h"
#include "pressbench/canvas/direct2d/custom_fonts_dx.h"
#include "pressbench/canvas/direct2d/font_dx.h"

#include <QImage>
#include <QRect>

#include <memory>

// A Direct2D test with its own font collection.
class TDXTextTest : public TDXTest
{
protected:
    void SetUp() override;
    // A new font of the collection (owned by the test).
    THtFontDX& MakeFont(const QString& Family, float Height, THtFontStyles Style = {});

    std::unique_ptr<THtFontCollection> Fonts;

private:
    std::vector<std::unique_ptr<THtFontDX>> FMade;
};

// The bounding box of the pixels that differ from Background; empty when
// none do.
QRect InkBounds(const QImage& Image, quint32 Background = 0xFFFFFFFF);
// Pixels of the box whose red channel clearly exceeds green and blue (and
// likewise for blue).
int ReddishPixels(const QImage& Image, const QRect& Box);
int BluishPixels(const QImage& Image, const QRect& Box);
