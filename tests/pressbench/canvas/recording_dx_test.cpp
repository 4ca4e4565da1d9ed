// The recording, page and SVG canvas classes bound to the Direct2D canvas.

#include "dx_test_support.h"
#include "gp_print_support.h"
#include "platform/printing/printer.h"
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"

namespace {

// Checks that the recording, page and SVG canvas classes refer to the Direct2D canvas and that
// recorded pages come out right. Paint issues one fixed drawing through the common canvas
// interface, so the same calls can go to a recording or straight to a bitmap. The recording is
// then replayed and compared pixel by pixel, or sent to the fake printer.
class DxRecording : public TGPPrinterTest
{
protected:
    void SetUp() override
    {
        TGPPrinterTest::SetUp();
        THtCanvasDX::ResetDirectXSupport(true);
    }
    void TearDown() override
    {
        // The support setting is shared by the whole class, so it is reset here to keep it from
        // reaching later tests.
        THtCanvasDX::ResetDirectXSupport();
        TGPPrinterTest::TearDown();
    }
};

// The same drawing on any canvas.
void Paint(THtCanvas& C)
{
    C.FillRectangle(C.GetBrush(0xFF3060C0), 10, 10, 60, 30);
    C.FillEllipse(C.GetBrush(0xFFC03060), 40, 30, 40, 40);
    // The pen comes from the canvas's own class, which lets Paint run on a recording canvas and a
    // drawing canvas alike.
    std::unique_ptr<THtPen> Pen = C.ClassType()->PenClass()->Create();
    Pen->Create(0xFF000000, 3);
    C.DrawLine(*Pen, 5, 90, 95, 60);
}

}  // namespace

TEST_F(DxRecording, TheClassesAreBoundToTheDirect2DCanvas)
{
    THtMetaCanvasDX Meta;
    EXPECT_EQ(Meta.RefCanvas(), THtCanvasDX::StaticClass());
    EXPECT_EQ(THtMetaCanvasDX::StaticClass()->PageClass(), THtPageDX::StaticClass());
    EXPECT_EQ(THtMetaCanvasDX::StaticClass()->PathClass(), THtCanvasDX::StaticClass()->PathClass());
    THtSVGCanvasDX SVG;
    EXPECT_EQ(SVG.ClassType()->ClassName(), QStringLiteral("THtSVGCanvasDX"));
    // RefCanvas is reached through the derived class info, hence the cast from the general class
    // pointer.
    EXPECT_EQ(dynamic_cast<const THtRefCanvasClassInfo*>(SVG.ClassType())->RefCanvas(), THtCanvasDX::StaticClass());
}

TEST_F(DxRecording, RecordedPagesReplayToTheSamePixels)
{
    THtMetaCanvasDX Meta;
    Meta.BeginPaging(210, 297, 96, coPortrait);
    Paint(Meta);
    Meta.EndPaging();
    ASSERT_EQ(Meta.PageCount(), 1);
    auto* Page = dynamic_cast<THtPageDX*>(Meta.Pages(0));
    ASSERT_NE(Page, nullptr);

    TDXBitmapScene Direct(100, 100);
    Direct.Begin();
    Paint(Direct.Canvas);
    Direct.End();
    TDXBitmapScene Replayed(100, 100);
    Replayed.Begin();
    Page->Meta.Play(Replayed.Canvas, 1);
    Replayed.End();
    // The whole images are compared, so a shift of a single pixel fails.
    EXPECT_EQ(Replayed.Bitmap.Image(), Direct.Bitmap.Image());
    // Two blank bitmaps would also be equal; this pixel, inside the rectangle and clear of the
    // ellipse, shows that something was drawn.
    EXPECT_EQ(Direct.Pixel(20, 20), QColor(0x30, 0x60, 0xC0));
}

TEST_F(DxRecording, PagesPrintThroughTheQPainterPrintProcedure)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasDX Meta;
    Meta.BeginPaging(210, 297, 96, coPortrait);
    Paint(Meta);
    Meta.NewPage(coPortrait);
    Paint(Meta);
    Meta.EndPaging();
    ASSERT_TRUE(Meta.Print(nullptr, QStringLiteral("Recorded")));
    // Both pages are portrait, so they share one job.
    ASSERT_EQ(Fake.Jobs().size(), 1u);
    EXPECT_EQ(Fake.Jobs()[0].PageCount, 2);
    EXPECT_EQ(PdfPageCount(), 2);
}
