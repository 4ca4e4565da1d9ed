/*
 * Tests how swap chains hand frames to a host surface that is looked up by window number. A host
 * registers itself while it exists; a chain created for that number owns a buffer to draw into,
 * and presenting carries the pixels to the host's frame. The tests use different numbers, so their
 * hosts do not meet.
 */
#include "platform/direct2d/d2d_surface.h"

#include <gtest/gtest.h>

namespace {

void Paint(TD2DSwapChain& Chain, quint32 Color)
{
    TD2DRenderTarget Target;
    Target.SetTarget(Chain.Buffer());
    Target.BeginDraw();
    Target.Clear(Color);
    Target.EndDraw();
}

}  // namespace

TEST(D2DSwapChain, NeedsAHostSurface)
{
    EXPECT_EQ(TD2DSwapChain::Create(7001, QSize(10, 10), TD2DSwapEffect::Sequential), nullptr);
    TD2DHostSurface Host(7001);
    EXPECT_EQ(TD2DHostSurface::Find(7001), &Host);
    // The host exists by now, so it is the zero width that makes creation fail.
    EXPECT_EQ(TD2DSwapChain::Create(7001, QSize(0, 10), TD2DSwapEffect::Sequential), nullptr);
    EXPECT_NE(TD2DSwapChain::Create(7001, QSize(10, 10), TD2DSwapEffect::Sequential), nullptr);
}

TEST(D2DSwapChain, FullPresentAndResize)
{
    TD2DHostSurface Host(7002);
    QRegion Updated;
    Host.OnPresent = [&](const QRegion& R) { Updated = R; };
    auto Chain = TD2DSwapChain::Create(7002, QSize(20, 10), TD2DSwapEffect::Sequential);
    Paint(*Chain, 0xFFFF0000);
    EXPECT_EQ(Chain->Present(), D2D_OK);
    EXPECT_EQ(Host.Frame().pixel(19, 9), qRgb(255, 0, 0));
    // A plain Present reports the whole buffer as updated.
    EXPECT_EQ(Updated, QRegion(0, 0, 20, 10));
    Chain->ResizeBuffers(QSize(30, 30));
    EXPECT_EQ(Chain->Buffer()->size(), QSize(30, 30));
    EXPECT_THROW(Chain->ResizeBuffers(QSize(-1, 2)), EGraphicsError);
}

TEST(D2DSwapChain, FlipPresentScrollsThePreviousFrameAndCopiesDirtyRects)
{
    TD2DHostSurface Host(7003);
    auto Chain = TD2DSwapChain::Create(7003, QSize(20, 20), TD2DSwapEffect::FlipSequential);
    Paint(*Chain, 0xFFFF0000);
    Chain->Present();
    // The top half turns blue in the frame: scrolled up by 10, bottom strip
    // dirty and drawn green.
    {
        TD2DRenderTarget Target;
        Target.SetTarget(Chain->Buffer());
        Target.BeginDraw();
        Target.Clear(0xFF00FF00);
        Target.EndDraw();
    }
    TD2DPresentParameters P;
    P.DirtyRects = {QRect(0, 10, 20, 10)};
    // Rows 10 to 19 of the previous frame move up by 10 to rows 0 to 9; the dirty rectangle then
    // supplies rows 10 to 19 from the buffer.
    P.ScrollRect = QRect(0, 10, 20, 10);
    P.ScrollOffset = QPoint(0, -10);
    EXPECT_EQ(Chain->Present1(P), D2D_OK);
    // The buffer is green throughout, so red here can only come from the scrolled previous frame.
    EXPECT_EQ(Host.Frame().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(Host.Frame().pixel(5, 15), qRgb(0, 255, 0));
    ASSERT_TRUE(Host.LastPresent().has_value());
    EXPECT_EQ(Host.LastPresent()->ScrollOffset, QPoint(0, -10));
    EXPECT_EQ(Host.PresentCount(), 2);
}

TEST(D2DSwapChain, PresentWithoutTheHostReportsARemovedDevice)
{
    // Declared outside the block so that the chain outlives its host.
    std::unique_ptr<TD2DSwapChain> Chain;
    {
        TD2DHostSurface Host(7004);
        Chain = TD2DSwapChain::Create(7004, QSize(4, 4), TD2DSwapEffect::Sequential);
    }
    EXPECT_EQ(Chain->Present(), DXGI_ERROR_DEVICE_REMOVED);
}
