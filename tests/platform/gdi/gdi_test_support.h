#pragma once
// Fixture of the device-context tests: every test leaves the live-object
// count where it found it; drawing goes to a white image through a DC.

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

class TGdiTest : public ::testing::Test
{
protected:
    void SetUp() override { FStartObjects = GetGuiResources(GR_GDIOBJECTS); }
    void TearDown() override { EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), FStartObjects) << "objects leaked"; }

private:
    quint32 FStartObjects = 0;
};

// A white image of the size with a DC on it in advanced graphics mode.
class TImageDC
{
public:
    explicit TImageDC(QSize Size) : Image(Size, QImage::Format_ARGB32_Premultiplied)
    {
        Image.fill(Qt::white);
        DC = CreateImageDC(Image);
        SetGraphicsMode(DC, GM_ADVANCED);
    }
    ~TImageDC() { DeleteDC(DC); }
    TImageDC(const TImageDC&) = delete;
    TImageDC& operator=(const TImageDC&) = delete;

    QColor At(int X, int Y) const { return Image.pixelColor(X, Y); }
    bool Painted(int X, int Y) const { return Image.pixelColor(X, Y) != QColor(Qt::white); }
    // Painted pixels of row Y between X0 and X1 inclusive, as a string of
    // '#' and '.'.
    std::string Row(int Y, int X0, int X1) const
    {
        std::string S;
        for (int X = X0; X <= X1; ++X)
            S += Painted(X, Y) ? '#' : '.';
        return S;
    }
    std::string Column(int X, int Y0, int Y1) const
    {
        std::string S;
        for (int Y = Y0; Y <= Y1; ++Y)
            S += Painted(X, Y) ? '#' : '.';
        return S;
    }

    QImage Image;
    HDC DC;
};

// Selects an object for the scope and deletes it afterwards.
class TSelected
{
public:
    TSelected(HDC ADC, HGDIOBJ AObject) : FDC(ADC), FObject(AObject), FOld(SelectObject(ADC, AObject)) {}
    ~TSelected()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FObject);
    }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC FDC;
    HGDIOBJ FObject, FOld;
};
