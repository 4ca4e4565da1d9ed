#pragma once
// Fixtures of the GDI back-end's tests: a GDI canvas drawing on its own
// bitmap (cleared to white, pixels read back straight after End), and a
// test base that checks every device-layer object a test made was freed.

#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"

#include <QColor>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

struct TGdiBitmapScene
{
    TGdiBitmapScene(qint32 AWidth, qint32 AHeight);

    void Begin(float Scale = 1.0f);
    void End() { Canvas.EndScene(); }
    QColor Pixel(int X, int Y) const { return Bitmap.Image().pixelColor(X, Y); }
    // Pixels of the row (or column) from A to B (inclusive) that are not white.
    int InkInRow(int Y, int A, int B) const;
    int InkInColumn(int X, int A, int B) const;

    THtBitmapGP Bitmap;
    THtCanvasGDI Canvas;
};

class TGdiObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override { FStart = GetGuiResources(GR_GDIOBJECTS); }
    void TearDown() override { EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), FStart) << "device-layer objects leaked"; }

private:
    quint32 FStart = 0;
};

// A GDI font of the family and height, owned by the caller.
std::unique_ptr<THtFontGDI> MakeGdiFont(THtFontCollection* Owner, const QString& Family, float Height,
                                        THtFontStyles Style = {});

// The width of all of s in Font at scale 1.
inline float Measure(const THtFontGDI& Font, const QString& s, float LetterSpacing = 0, bool RTL = false)
{
    THtTextStyle Style;
    Style.LetterSpacing = LetterSpacing;
    Style.RTL = RTL;
    return THtCanvasGDI::StaticClass()->MeasureString(s, Font, Style, 1, 1, -1);
}

// Runs gdi_font_fixtures.py of the tests' folder: a font file at Path made
// from the script's arguments after the output path.
void MakeGdiFixtureFont(const QString& Path, const QStringList& Args);
