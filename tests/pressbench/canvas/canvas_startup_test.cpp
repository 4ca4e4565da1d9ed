/*
 * Checks the process-wide objects the canvases start from: the default canvas class, the Direct2D
 * entry points with their helper, and the shared imaging factory. The default class is a global
 * pointer that InitCanvasGP fills only while it is null, so the tests set it to a known value
 * before the call.
 */
#include "platform/direct2d/d2d_loader.h"
#include "platform/direct2d/wic_scaler.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/svg_canvas.h"

#include <gtest/gtest.h>

namespace {
// Restores the process-wide default class after each test.
class CanvasStartup : public ::testing::Test
{
protected:
    void TearDown() override { DefaultCanvasClass = FSaved; }

    // Each test gets a new fixture object, so this initialiser reads the pointer before the test
    // body can change it.
    THtCanvasClass FSaved = DefaultCanvasClass;
};
}  // namespace

TEST_F(CanvasStartup, TheQPainterCanvasBecomesTheDefault)
{
    DefaultCanvasClass = nullptr;
    InitCanvasGP();
    ASSERT_EQ(DefaultCanvasClass, THtCanvasGP::StaticClass());
    EXPECT_EQ(DefaultCanvasClass->ClassName(), QStringLiteral("THtCanvasGP"));
    EXPECT_NE(dynamic_cast<THtCanvasGP*>(DefaultCanvasClass->Create().get()), nullptr);
}

TEST_F(CanvasStartup, AnEarlierBackEndStays)
{
    DefaultCanvasClass = THtSVGCanvas::StaticClass();
    InitCanvasGP();
    EXPECT_EQ(DefaultCanvasClass, THtSVGCanvas::StaticClass());
}

// Our own layer stands in for the system's libraries, so the helper is made
// and the Direct2D canvas becomes the default.
TEST_F(CanvasStartup, OwnDirect2DLayerIsFoundByTheLoader)
{
    LoadDirect2DLibraries();
    EXPECT_NE(D2DEntryPoints().D3D11CreateDevice, nullptr);
    EXPECT_NE(D2DEntryPoints().D2D1CreateFactory, nullptr);
    EXPECT_NE(D2DEntryPoints().DWriteCreateFactory, nullptr);
    EXPECT_TRUE(Direct2DAvailable());
    EXPECT_EQ(&D2DHelper(), &D2DHelper()) << "one process-wide helper";
}

TEST_F(CanvasStartup, ImagingFactoryIsSharedAndScalesWindows)
{
    EXPECT_EQ(&GetWICFactory(), &GetWICFactory());
    QImage Source(10, 10, QImage::Format_ARGB32_Premultiplied);
    Source.fill(Qt::transparent);
    // Scaling 10 to 1000 turns this pixel into the square from 900 to 999. In a window starting at
    // 500 that is 400 to 499, so (450, 450) is red and (10, 10) stays transparent.
    Source.setPixelColor(9, 9, Qt::red);
    // The bottom-right quarter of the picture scaled to 1000 x 1000.
    const QImage Part = GetWICFactory().ScaleWindow(Source, QSize(1000, 1000), QRect(500, 500, 500, 500));
    ASSERT_EQ(Part.size(), QSize(500, 500));
    EXPECT_EQ(Part.pixelColor(450, 450), QColor(Qt::red));
    EXPECT_EQ(Part.pixelColor(10, 10).alpha(), 0);
    // A null source gives a null result, not an empty picture of the requested size.
    EXPECT_TRUE(GetWICFactory().ScaleWindow(QImage(), QSize(5, 5), QRect(0, 0, 5, 5)).isNull());
}
