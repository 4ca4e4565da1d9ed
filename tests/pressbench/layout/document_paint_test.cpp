/*
 * Paints small HTML documents into in-memory images and checks the pixels, the state the pass
 * leaves on the document, or both. Most tests lay out markup, set fields such as
 * DefaultBackgroundColor or DoubleBuffered, and then call Draw, often through Painted, so the
 * fields must be set before the draw. Printed pages take another path: GeneratePagesForPrint
 * records them and RenderRecordedPage turns one into an image. Derived canvases and a small host
 * are plugged in through Surface and Control to count scenes, log cache draws or choose how a
 * failing pass ends. DefaultCanvasClass is shared by the whole process, so a test that changes it
 * has to put it back.
 */
#include "laid_out_html.h"
#include "paged_dump.h"
#include "paged_test_document.h"
#include "paint_test_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/paint/document_paint.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

// A 200 x 100 document: a red block of 50 x 20 above a line of text.
const QString BlockAndText =
    QStringLiteral("<div style='width:50px;height:20px;background:#ff0000'></div><p style='margin:0'>Hello</p>");

// Paints Doc through Draw onto a new W x H image that starts grey.
QImage Painted(THtDocument& Doc, int W = 200, int H = 100)
{
    QImage Image(W, H, QImage::Format_ARGB32_Premultiplied);
    // Grey is none of the colours the documents paint or clear to, so a pixel the pass left alone
    // can be told from one it cleared to white.
    Image.fill(Qt::gray);
    TGfxDeviceTarget Target(Image);
    Doc.Draw(&Target, TRect{0, 0, W, H});
    return Image;
}

bool IsRed(QRgb C)
{
    // The limits leave room for blending and colour rounding. The untouched grey of Painted has a
    // red part of 160 and fails the first one, and the alpha limit rejects red that is mostly
    // transparent.
    return qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60 && qAlpha(C) > 200;
}

// Some pixel of the rectangle is dark ink.
bool Inked(const QImage& Image, int Left, int Top, int Right, int Bottom)
{
    // Right and Bottom are exclusive: (0, 20, 60, 40) reads columns 0 to 59 and rows 20 to 39.
    // Pure red has a qGray of 87 and so counts as ink too, which is why callers keep the red block
    // out of the rectangle. The alpha test keeps out transparent pixels, whose grey value would be
    // 0.
    for (int Y = Top; Y < Bottom; ++Y)
        for (int X = Left; X < Right; ++X)
            if (qGray(Image.pixel(X, Y)) < 100 && qAlpha(Image.pixel(X, Y)) > 100)
                return true;
    return false;
}

// The host of a form being designed, or not.
class TDesignHost : public THtHostControl
{
public:
    explicit TDesignHost(bool ADesigning) : FDesigning(ADesigning) {}
    std::unique_ptr<THtHostScrollBar> CreateScrollBar(bool) override { return nullptr; }
    bool CallOwnerMethod(const QString&, TElement*) override { return false; }
    void QueueRepaint() override {}
    // This is the answer that varies between the cases of the failing-pass test: with true, Draw
    // keeps an exception to itself, and with false it lets it through to the caller.
    bool Designing() const override { return FDesigning; }
    void ForgetDocument(THtDocument*) override {}

private:
    bool FDesigning;
};

// A raster surface that counts its scenes.
class TSceneCountCanvas : public THtCanvasGP
{
public:
    void BeginScene(const THtCanvasScene& AScene) override
    {
        // Counted before the base call, so a scene whose start throws would still show up in Begun
        // and leave the two counters unequal.
        ++Begun;
        THtCanvasGP::BeginScene(AScene);
    }
    void EndScene() override
    {
        ++Ended;
        THtCanvasGP::EndScene();
    }
    int Begun = 0;
    int Ended = 0;
};

// The raster class without hcfFullRepaint: passes keep their clip.
struct TPartialRepaintClass : THtCanvasGPClassInfo
{
    struct TCanvas : THtCanvasGP
    {
        // The canvas is given the address of its class object, not a copy, so that object should
        // outlive it. The test that uses this class makes it static.
        explicit TCanvas(THtCanvasClass AClass) : THtCanvasGP(AClass) {}
    };
    std::unique_ptr<THtCanvas> Create() const override { return std::make_unique<TCanvas>(this); }
    THtCanvasFlags GetFlags() const override
    {
        // Starts from the base flags and takes out a single one, so a difference between the two
        // classes in a test comes from that flag alone.
        THtCanvasFlags Flags = THtCanvasGPClassInfo::GetFlags();
        Flags.Exclude(hcfFullRepaint);
        return Flags;
    }
};

}  // namespace

TEST(DocumentPaint, BlockAndTextPaintDirectAndDoubleBuffered)
{
    // Both modes have to give the same pixels and the same final state. What differs is whether
    // the bitmap B exists afterwards.
    for (const bool Buffered : {false, true}) {
        SCOPED_TRACE(Buffered ? "double-buffered" : "direct");
        auto Doc = LaidOutHtml(BlockAndText, 200);
        Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
        Doc->DoubleBuffered = Buffered;
        const QImage Image = Painted(*Doc);
        EXPECT_TRUE(IsRed(Image.pixel(10, 10)));
        // The last pixel of the block: 50 x 20 from the corner covers columns 0 to 49 and rows 0
        // to 19.
        EXPECT_TRUE(IsRed(Image.pixel(49, 19)));
        EXPECT_EQ(Image.pixel(55, 10), qRgb(255, 255, 255));  // cleared, not grey
        // The line of text starts right under the block, at row 20, and has ended before row 45,
        // so the area below must hold no stray ink.
        EXPECT_TRUE(Inked(Image, 0, 20, 60, 40));
        EXPECT_FALSE(Inked(Image, 0, 45, 200, 100));
        EXPECT_FALSE(Doc->Painting);
        EXPECT_FALSE(Doc->NeedRepaint);
        EXPECT_EQ(Doc->PaintCount, 1);
        EXPECT_EQ(Doc->B != nullptr, Buffered);
    }
}

// A later block pulled up over earlier lines lays its background under
// them, on screen and in print: the backgrounds and borders of a context's
// in-flow blocks come before all of its line content. Positioned boxes and
// clipping blocks still paint where they stand in the source.
TEST(DocumentPaint, LineContentLiesOverTheBackgroundsOfLaterBlocks)
{
    const QString Text = QStringLiteral("<div style='height:20px'>Hello</div>");
    // An inline-block is part of a line's content just as text is, but its solid 40 x 20 black
    // area does not depend on a font.
    const QString Box = QStringLiteral("<div style='height:20px'><span style='display:inline-block; width:40px; "
                                       "height:20px; background:#000000'></span></div>");
    const struct
    {
        // A reference to Text or Box above, so the table must not outlive those two strings.
        const QString& Earlier;
        const char* Later;
        bool Shown;  // the earlier ink shows over the later red
    } Cases[] = {
        {Text, "", true},
        {Box, "", true},
        {Box, "border:5px solid #ff0000", true},
        {Text, "position:relative", false},
        {Box, "overflow:hidden", false},
    };
    for (const bool Print : {false, true})
        for (const auto& C : Cases) {
            // The top margin of -20px cancels the 20px height of the earlier block: the later one
            // starts at 20 - 20 = 0 and covers the same rows 0 to 19. Which of the two shows there
            // depends on paint order alone.
            const QString Html = QStringLiteral("<div style='width:150px'>%1<div style='margin-top:-20px; height:20px; "
                                                "background:#ff0000; %2'></div></div>")
                                     .arg(C.Earlier, QLatin1String(C.Later));
            const std::string Name = (Print ? "print: " : "screen: ") + Html.toStdString();
            QImage Image;
            if (Print) {
                // Without a page margin the content starts at the page corner, so the pixel checks
                // below serve both print and screen.
                auto Doc = PrintDocument(Html, QStringLiteral("@page { size: 300px 200px; margin: 0 }"));
                Doc->GeneratePagesForPrint();
                ASSERT_EQ(Doc->Surface->PageCount(), 1) << Name;
                Image = RenderRecordedPage(*Doc, 0);
            } else {
                auto Doc = LaidOutHtml(QStringLiteral("<body style='margin:0'>%1</body>").arg(Html), 200);
                Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
                Image = Painted(*Doc);
            }
            bool Black = false;
            // Black adds up to about 0, red to 255 and white to 510, so a sum below 120 means ink.
            // The whole 40 x 20 area is searched because the place of the glyphs depends on the
            // font.
            for (int Y = 0; Y < 20; ++Y)
                for (int X = 0; X < 40; ++X)
                    Black = Black || qRed(Image.pixel(X, Y)) + qGreen(Image.pixel(X, Y)) < 120;
            // Column 120 is right of the earlier ink and inside the 150 px wrapper. It proves that
            // the later block was painted at all, so a missing background cannot pass for ink
            // lying on top.
            EXPECT_TRUE(IsRed(Image.pixel(120, 10))) << Name;
            EXPECT_EQ(Black, C.Shown) << Name;
        }
}

// A page that a forced break ends still paints the backgrounds of all its
// blocks, the last ones too.
TEST(DocumentPaint, EveryBlockOfAPageEndedByAForcedBreakPaintsItsBackground)
{
    auto Doc = PrintDocument(QStringLiteral("<div style='height:20px; background:#ff0000'></div>"
                                            "<p style='margin:0; height:20px'>text</p>"
                                            "<div style='height:20px; background:#00ff00'></div>"
                                            "<div style='height:20px; background:#0000ff'></div>"
                                            "<h2 style='page-break-before:always'>Next</h2>"),
                             QStringLiteral("@page { size: 300px 200px; margin: 0 }"));
    Doc->GeneratePagesForPrint();
    // The blocks fill just 80 of the 200 px, so it is the forced break before the heading that
    // ends the first page, not a lack of room.
    ASSERT_EQ(Doc->Surface->PageCount(), 2);
    const QImage Image = RenderRecordedPage(*Doc, 0);
    // The blocks stand in bands of 20 px: red in rows 0 to 19, text to 39, green to 59, blue to
    // 79. Each sample lies in the middle of its band, and green and blue are the ones that follow
    // the last line of text.
    EXPECT_TRUE(IsRed(Image.pixel(150, 10)));
    EXPECT_EQ(Image.pixel(150, 50), qRgb(0, 255, 0));
    EXPECT_EQ(Image.pixel(150, 70), qRgb(0, 0, 255));
}

TEST(DocumentPaint, AbsoluteBoxesOfThePlainRootStandInTheViewport)
{
    // The root's own margin and border do not move the initial containing
    // block: offsets count from the viewport's corners.
    auto Doc =
        LaidOutHtml(QStringLiteral("<style>html { margin: 20px; border: 10px solid #0000ff; padding: 4px }</style>"
                                   "<div style='position:absolute; left:2px; top:3px; width:6px; height:6px; "
                                   "background:#ff0000'></div>"
                                   "<div style='position:absolute; right:0; bottom:0; width:6px; height:6px; "
                                   "background:#ff0000'></div>"
                                   "<div style='position:absolute; left:50%; top:10px; width:10%; height:4px; "
                                   "background:#ff0000'></div>"),
                    200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    // This size is the viewport that the right, bottom and percentage offsets are measured
    // against.
    const QImage Image = Painted(*Doc, 200, 600);
    // Each box is tested at its corners and just outside. The first covers columns 2 to 7 and rows
    // 3 to 8. The one at right:0 and bottom:0 covers 194 to 199 and 594 to 599, so (193, 593) is
    // clear. For the third, 50% of 200 is 100 and 10% is 20, so it covers columns 100 to 119 and
    // rows 10 to 13.
    const struct
    {
        int X, Y;
        bool Red;
    } Pixels[] = {{2, 3, true},      {7, 8, true},    {9, 9, false},   {194, 594, true}, {199, 599, true},
                  {193, 593, false}, {100, 10, true}, {119, 13, true}, {121, 13, false}};
    for (const auto& P : Pixels)
        EXPECT_EQ(IsRed(Image.pixel(P.X, P.Y)), P.Red) << P.X << ", " << P.Y;
}

TEST(DocumentPaint, OverflowClipHoldsPositionedFloatedAndTransformedChildren)
{
    // Each 40 x 40 red box sits 10 px above and left of its clipping box at
    // (20, Y); only an absolute box, whose containing block is the wrapper
    // around the clipping box, shows beside it.
    const struct
    {
        const char* Child;
        bool Escapes;
    } Cases[] = {
        {"position:relative; left:-10px; top:-10px", false},
        {"position:relative; z-index:2; margin:-10px", false},
        {"float:left; margin:-10px", false},
        {"transform:translate(-10px, -10px)", false},
        {"position:absolute; left:-10px; top:-10px", true},
    };
    // Starting at 20 keeps the 10 px overhang of the first box inside the image. Steps of 50 with
    // wrappers 30 high leave a gap of 20, so no box reaches its neighbour's test pixels.
    int Y = 20;
    QString Html;
    for (const auto& C : Cases) {
        Html += QStringLiteral("<div style='position:absolute; left:20px; top:%1px; width:60px; height:30px'>"
                               "<div style='overflow:hidden; width:60px; height:30px'>"
                               "<div style='width:40px; height:40px; background:#ff0000; %2'></div></div></div>")
                    .arg(Y)
                    .arg(QLatin1String(C.Child));
        Y += 50;
    }
    auto Doc = LaidOutHtml(Html, 200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    const QImage Image = Painted(*Doc, 200, 300);
    // The checks walk the same positions as the markup did, so both loops must start and step
    // alike.
    Y = 20;
    for (const auto& C : Cases) {
        // With Y = 20 the red box starts at (10, 10) and the clip at (20, 20). Pixel (25, 25) is
        // in both and must be red in each case; (15, 15) is in the box but outside the clip, so it
        // is red just when the child escapes.
        EXPECT_TRUE(IsRed(Image.pixel(25, Y + 5))) << C.Child;
        EXPECT_EQ(IsRed(Image.pixel(15, Y - 5)), C.Escapes) << C.Child;
        Y += 50;
    }
}

TEST(DocumentPaint, BoxesAtFractionalOffsetsShareTheirEdgePixels)
{
    // A green box painted over a red one at the same fractional place hides
    // it wholly: box edges fall on whole pixels, not half-covered ones.
    QString Html;
    // The order matters: the green boxes follow the red ones in the source and so paint over them.
    for (const char* Colour : {"#ff0000", "#008000"})
        Html += QStringLiteral("<div style='position:absolute; left:0; top:10.4px; width:40px; height:20.4px; "
                               "background:%1'></div>"
                               "<div style='position:absolute; left:60.6px; top:10.4px; width:20px; height:0.4px; "
                               "border:10px solid %1'></div>")
                    .arg(QLatin1String(Colour));
    // A gradient covers the same whole pixels: its first and last rows are
    // not half painted.
    Html += QStringLiteral("<div style='position:absolute; left:100px; top:10.4px; width:40px; height:20.4px; "
                           "background:linear-gradient(#008000, #008000)'></div>");
    auto Doc = LaidOutHtml(Html, 200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    const QImage Image = Painted(*Doc, 200, 100);
    // The gradient runs from 10.4 to 10.4 + 20.4 = 30.8, which comes to the whole rows 10 to 30.
    // These two are the edge rows, where half coverage would mix in white.
    for (const int Y : {10, 30})
        EXPECT_EQ(Image.pixel(120, Y), qRgb(0, 128, 0)) << Y;
    int Reddish = 0;
    // White has equal red and green, and the green boxes have no red, so a pixel with more red
    // than green can come only from a red box showing through at an edge.
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Reddish += qRed(Image.pixel(X, Y)) > qGreen(Image.pixel(X, Y)) ? 1 : 0;
    EXPECT_EQ(Reddish, 0);
    EXPECT_EQ(Image.pixel(20, 20), qRgb(0, 128, 0));
    // Inside the left border of the second box, near row 20.4 where its 0.4 px of content begins
    // between the two horizontal borders.
    EXPECT_EQ(Image.pixel(65, 20), qRgb(0, 128, 0));
}

TEST(DocumentPaint, BackgroundPicturesAtFractionalOffsetsStartOnTheBoxPixel)
{
    // The picture's red frame lies wholly under the green border (centred
    // 5 px out), its inside is green: at a fractional top the whole box is
    // green, with no row half covered by the picture.
    QImage Picture(30, 30, QImage::Format_ARGB32);
    Picture.fill(qRgb(255, 0, 0));
    // Turns pixels 5 to 24 green and leaves a red frame 5 px wide, as wide as the border of the
    // box.
    for (int Y = 5; Y < 25; ++Y)
        for (int X = 5; X < 25; ++X)
            Picture.setPixel(X, Y, qRgb(0, 128, 0));
    // The box is 5 + 20 + 5 = 30 px square, like the picture. The position counts from inside the
    // border: -5px across is given, and the missing vertical value means centred, (20 - 30) / 2 =
    // -5. The picture thus starts at the outer border corner, and a shift of its own would bring
    // red out from under the border.
    auto Doc = LaidOutHtml(QStringLiteral("<div style='height:10.4px'></div><div style='width:20px; height:20px; "
                                          "border:5px solid #008000; background:url(%1) -5px'></div>")
                               .arg(PngDataUrl(Picture)),
                           200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    const QImage Image = Painted(*Doc, 200, 100);
    int Other = 0;
    // From a top of 10.4 the box takes the 30 rows 10 to 39, and each of its pixels must be
    // exactly the green.
    for (int Y = 10; Y < 40; ++Y)
        for (int X = 0; X < 30; ++X)
            Other += Image.pixel(X, Y) != qRgb(0, 128, 0) ? 1 : 0;
    EXPECT_EQ(Other, 0);
}

TEST(DocumentPaint, DoubleBufferKeepsItsBitmapAndClearsTransparent)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    Doc->DoubleBuffered = true;
    Doc->Transparent = true;
    QImage Image = Painted(*Doc);
    // Kept to compare addresses: a second pass of the same size must reuse this bitmap.
    THtBitmap* First = Doc->B.get();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Width(), 200);
    EXPECT_EQ(Image.pixel(150, 80), QColor(Qt::gray).rgb());  // nothing cleared, blended over
    Image = Painted(*Doc);
    EXPECT_EQ(Doc->B.get(), First);
    // The image itself is of no interest here; a view of another size must give the buffer that
    // size, a smaller one included.
    Painted(*Doc, 120, 60);
    EXPECT_EQ(Doc->B->Width(), 120);
    EXPECT_EQ(Doc->B->Height(), 60);
}

TEST(DocumentPaint, DarkModeClearsToADarkBackground)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    // The default background stays set to white, so the dark result shows that the mode overrides
    // or converts it. The tested pixel is clear of the block and the text.
    Doc->DarkMode = true;
    const QImage Image = Painted(*Doc);
    EXPECT_LT(qGray(Image.pixel(150, 80)), 40);
}

TEST(DocumentPaint, ADrawDuringAPassOnlyAsksForARepaint)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    int Nested = 0;
    // The handler runs while the outer pass is under way, so its own Draw finds the document
    // painting, sets NeedRepaint and returns. Had that Draw started a pass, the handler would run
    // again and Nested would reach 2; the test on Nested keeps this from recursing without end.
    Doc->BeforePaint = [&](THtDocument* Sender) {
        if (Nested++ == 0)
            Painted(*Sender);
        EXPECT_TRUE(Sender->NeedRepaint);
    };
    Painted(*Doc);
    EXPECT_EQ(Nested, 1);
    // The refused draw is not counted.
    EXPECT_EQ(Doc->PaintCount, 1);
    EXPECT_FALSE(Doc->NeedRepaint);  // the pass itself went on and cleared it
}

TEST(DocumentPaint, ViewPortClipAndClientWidth)
{
    StartStyleUnits();
    static const TPartialRepaintClass Partial;
    for (const THtCanvasClass Class : {THtCanvasClass(&Partial), THtCanvasGP::StaticClass()}) {
        SCOPED_TRACE(Class == &Partial ? "partial repaint" : "full repaint");
        THtDocument Doc(Class, false);
        Doc.Parse(BlockAndText);
        Doc.CalcSize(200, 100);
        QImage Image(100, 100, QImage::Format_ARGB32_Premultiplied);
        TGfxDeviceTarget Target(Image);
        Doc.Draw(&Target, TRect{-10, -20, 90, 80});
        // The view port keeps its negative corner in both classes, since it places the document's
        // origin. The clip differs: without the full-repaint flag the left -10 and top -20 become
        // 0, the start of the image, while with it the clip spans the whole view.
        EXPECT_EQ(Doc.Scene.ViewPort, (TRect{-10, -20, 90, 80}));
        EXPECT_EQ(Doc.Scene.ClipRect, (Class == &Partial ? TRect{0, 0, 90, 80} : TRect{-10, -20, 90, 80}));
    }

    auto Doc = LaidOutHtml(BlockAndText, 200);
    QImage Image(100, 100, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);

    const struct
    {
        int DPI;
        int ViewWidth;
        // The view width in CSS pixels, ViewWidth * 96 / DPI: 1000 * 96 / 192 = 500 and 300 * 96 /
        // 144 = 200.
        int ClientWidth;
    } Cases[] = {{96, 1000, 1000}, {192, 1000, 500}, {144, 300, 200}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.DPI);
        Doc->DPI = C.DPI;
        Doc->NeedRecalc = false;
        Doc->Draw(&Target, TRect{0, 0, C.ViewWidth, 10});
        EXPECT_EQ(Doc->ClientWidth, C.ClientWidth);
    }
}

TEST(DocumentPaint, AnEmptyClipPaintsNothingAndKeepsTheRepaintRequest)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    QImage Image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);
    // Set by hand because a pass that does paint clears it. The view drawn next is 0 px wide, so
    // the request has to stay for a later draw.
    Doc->NeedRepaint = true;
    Doc->Draw(&Target, TRect{0, 0, 0, 10});
    EXPECT_TRUE(Doc->NeedRepaint);
    // PaintCount rises even though nothing was painted: it does not tell that pixels were put
    // down.
    EXPECT_EQ(Doc->PaintCount, 1);
}

TEST(DocumentPaint, APagedSurfaceTurnsDoubleBufferingOff)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    Doc->DoubleBuffered = true;
    // Paging has to begin before the draw, which then finds a paged surface, switches the
    // document's own flag off and makes no bitmap.
    Doc->Surface->BeginPaging(210, 297, 96, coDefault);
    Painted(*Doc);
    EXPECT_FALSE(Doc->DoubleBuffered);
    EXPECT_EQ(Doc->B, nullptr);
}

TEST(DocumentPaint, AFailingPassEndsTheSceneAndClearsPainting)
{
    for (const int Host : {0, 1, 2}) {  // none, a running form, a form being designed
        SCOPED_TRACE(Host);
        // The host outlives the document, which tells it when it goes.
        TDesignHost Control(Host == 2);
        auto Doc = LaidOutHtml(BlockAndText, 200);
        auto Counting = std::make_unique<TSceneCountCanvas>();
        // Taken before the move hands ownership to the document, so the counters can still be read
        // while the document lives.
        TSceneCountCanvas* Canvas = Counting.get();
        Doc->Surface = std::move(Counting);
        if (Host)
            Doc->Control = &Control;
        // Throws from inside the painting of an element, when the scene has already begun, so the
        // pass must end the scene on its way out.
        Doc->BeforeElementDraw = [](TElement*) { throw std::runtime_error("paint failed"); };
        if (Host == 2)
            EXPECT_NO_THROW(Painted(*Doc));
        else
            EXPECT_THROW(Painted(*Doc), std::runtime_error);
        EXPECT_EQ(Canvas->Begun, 1);
        EXPECT_EQ(Canvas->Ended, 1);
        EXPECT_FALSE(Doc->Painting);
        // The next pass runs.
        Doc->BeforeElementDraw = nullptr;
        // If Painting had stayed set, this draw would be taken for a nested one and merely ask for
        // a repaint, leaving the block unpainted.
        const QImage Image = Painted(*Doc);
        EXPECT_TRUE(IsRed(Image.pixel(10, 10)));
    }
}

TEST(DocumentPaint, RawPaintUsesTheGivenSurfaceAndRestoresTheOwnOne)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    // Both addresses are noted because RawPaint puts the given surface to use in place of the
    // document's own. Afterwards each owner must hold its own object again.
    THtCanvas* Own = Doc->Surface.get();
    QImage Image(200, 100, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Target(Image);
    std::unique_ptr<THtCanvas> Foreign = std::make_unique<THtCanvasGP>();
    THtCanvas* ForeignRaw = Foreign.get();
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 200, 100}, &Target);
    // The caller begins and ends the scene on the given surface; RawPaint draws inside it.
    Foreign->BeginScene(Scene);
    THtCanvasScene Moved = Scene;
    Moved.ViewPort = TRect{100, 50, 300, 150};  // the document's origin moves to (100, 50)
    Doc->RawPaint(Foreign, Moved);
    Foreign->EndScene();
    EXPECT_EQ(Doc->Surface.get(), Own);
    EXPECT_EQ(Foreign.get(), ForeignRaw);
    // Each state the paint saved on the given surface has been restored, so the caller's later
    // drawing is not moved or clipped by it.
    EXPECT_EQ(Foreign->StateDepth(), 0);
    // The block's pixel (10, 10) moves with the origin to (100 + 10, 50 + 10), and its old place
    // stays white.
    EXPECT_TRUE(IsRed(Image.pixel(110, 60)));
    EXPECT_FALSE(IsRed(Image.pixel(10, 10)));

    // A throwing paint gives the surfaces back all the same.
    Foreign->BeginScene(Scene);
    Doc->BeforeElementDraw = [](TElement*) { throw std::runtime_error("paint failed"); };
    EXPECT_THROW(Doc->RawPaint(Foreign, Scene), std::runtime_error);
    // The scene belongs to the caller, who has to end it even after a paint that threw.
    Foreign->EndScene();
    EXPECT_EQ(Doc->Surface.get(), Own);
    EXPECT_EQ(Foreign.get(), ForeignRaw);
    // The pass that threw counts as well.
    EXPECT_EQ(Doc->PaintCount, 2);
}

TEST(DocumentPaint, AsBitmapDrawsTheSourceAtTheScale)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    Doc->DefaultBackgroundColor = 0xFFFFFFFFu;
    // Both rectangles are 100 x 50 and the scale is 1, so a document pixel maps to one bitmap
    // pixel: the block ends at column 49, so column 10 is red and column 70 is not.
    const std::unique_ptr<THtBitmap> B = Doc->AsBitmap(TRect{0, 0, 100, 50}, TRect{0, 0, 100, 50}, 1);
    auto* GP = dynamic_cast<THtBitmapGP*>(B.get());
    ASSERT_NE(GP, nullptr);
    EXPECT_EQ(GP->Width(), 100);
    EXPECT_EQ(GP->Height(), 50);
    EXPECT_TRUE(IsRed(GP->Image().pixel(10, 10)));
    EXPECT_FALSE(IsRed(GP->Image().pixel(70, 10)));
    // Drawing to a bitmap must leave the document's own resolution as it was.
    EXPECT_EQ(Doc->DPI, 96);
}

TEST(DocumentPaint, RenderHtmlPictureRecordsTheMarkup)
{
    StartStyleUnits();
    THtImage Empty;
    RenderHtmlPicture(Empty, QByteArray(), QString());
    // Empty markup is no error: it gives a valid picture of size zero.
    EXPECT_EQ(Empty.Width, 0);
    EXPECT_EQ(Empty.Height, 0);
    EXPECT_TRUE(Empty.Valid);

    THtImage Block;
    RenderHtmlPicture(Block,
                      QByteArray("<html><body style='margin:0'><div style='width:40px;height:30px;"
                                 "background:blue'></div></body></html>"),
                      QString());
    EXPECT_TRUE(Block.Valid);
    EXPECT_TRUE(Block.Vector);
    ASSERT_NE(Block.Meta, nullptr);
    EXPECT_GT(Block.Meta->Count(), 0);
    // The height comes from the content, the 30px block with no body margin around it.
    EXPECT_EQ(Block.Height, 30);
}

TEST(DocumentPaint, MetaTextRecordsAreFoundThroughTheRecordedMatrices)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    EXPECT_EQ(GetMetaTextRecAt(*Doc, 0, 5, 5), nullptr);  // not a recording surface
    Doc->Surface = std::make_unique<THtMetaCanvas>();
    Doc->Surface->BeginPaging(100, 100, 96, coDefault);
    auto* Page = dynamic_cast<THtPageMeta*>(Doc->Surface->Pages(0));
    ASSERT_NE(Page, nullptr);
    THtMatrixData Shift;
    Shift.Translate(100, 0);
    // The state records with true and false form a save and restore pair. The matrix between them
    // moves the first text and must be gone again for the second.
    Page->Meta.Add(std::make_unique<THtMetaStateRec>(true));
    Page->Meta.Add(std::make_unique<THtMetaMatrixRec>(Shift));
    Page->Meta.Add(
        std::make_unique<THtMetaTextRec>(QStringLiteral("shifted"), TRectF{0, 0, 10, 10}, nullptr, THtTextStyle{}));
    Page->Meta.Add(std::make_unique<THtMetaStateRec>(false));
    Page->Meta.Add(
        std::make_unique<THtMetaTextRec>(QStringLiteral("plain"), TRectF{0, 0, 10, 10}, nullptr, THtTextStyle{}));
    // Both texts are recorded at 0 to 10, but the first shows at 100 to 110: for (105, 5) the
    // shift is undone, 105 - 100 = 5, which lies inside. At (5, 5) the restore counts and the
    // plain text is found. A point on no text and a page index of 1 both give null.
    const struct
    {
        int Page;
        float X;
        float Y;
        const char* Text;  // null: none
    } Cases[] = {{0, 105, 5, "shifted"}, {0, 5, 5, "plain"}, {0, 50, 50, nullptr}, {1, 5, 5, nullptr}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.X);
        const THtMetaTextRec* Rec = GetMetaTextRecAt(*Doc, C.Page, C.X, C.Y);
        EXPECT_EQ(Rec ? Rec->Text : QString(), C.Text ? QString::fromLatin1(C.Text) : QString());
        // The line above turns a null record into an empty string; this one tells a miss from a
        // record whose text is empty.
        EXPECT_EQ(Rec != nullptr, C.Text != nullptr);
    }
}

namespace {

// A raster surface that keeps a cache of the painted document.
class TCachingCanvas : public THtCanvasGP
{
public:
    // This flag is what makes Draw take the path through the cache.
    TCachingCanvas() { FCached = true; }
    // Draws nothing and logs the vertical offset, so a test can see that the cache was shown and
    // where.
    void CachedDraw(void*, const TRectF&, float, float DocOffsetY, quint32, float) override
    {
        Shown.push_back(DocOffsetY);
    }
    std::vector<float> Shown;
};

}  // namespace

TEST(DocumentPaint, ACachingSurfaceRepaintsOnlyWhenTheCacheMisses)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    auto Caching = std::make_unique<TCachingCanvas>();
    TCachingCanvas* Canvas = Caching.get();
    Doc->Surface = std::move(Caching);
    Doc->DoubleBuffered = false;  // the cache is the buffer
    int ElementPaints = 0;
    // Elements inside the document call this too; counting the document alone gives one per full
    // pass.
    Doc->BeforeElementDraw = [&](TElement* E) { ElementPaints += E == Doc.get(); };
    QImage Image(200, 100, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);
    const TRect View{0, 0, 200, 100};
    // The first step fills the cache with the view and the second is served from it. At -50 the
    // view alone no longer suffices, so a second pass caches the whole document, and -80 then
    // needs no pass.
    const struct
    {
        float OffsetY;
        int Paints;  // full passes so far
        bool HoldsDocument;
    } Steps[] = {{0, 1, false}, {0, 1, false}, {-50, 2, true}, {-80, 2, true}};
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.OffsetY);
        Doc->Draw(&Target, View, View, 0, S.OffsetY, 0);
        EXPECT_EQ(ElementPaints, S.Paints);
        EXPECT_EQ(Doc->CacheHoldsDocument, S.HoldsDocument);
        EXPECT_TRUE(Doc->fCacheReady);
        // Stops the test here if nothing was shown, since back() on an empty vector is undefined.
        ASSERT_FALSE(Canvas->Shown.empty());
        EXPECT_EQ(Canvas->Shown.back(), S.OffsetY);  // every pass ends by showing the cache
        EXPECT_EQ(Doc->FDocOffsetY, S.OffsetY);
    }
    // Follows the last offset shown, although that step did not repaint.
    EXPECT_EQ(Doc->CacheOffsetY, -80);
}

TEST(DocumentPaint, AScrollingSceneRepaintsFixedContent)
{
    auto Doc = LaidOutHtml(BlockAndText, 200);
    // The flag marks a rectangle as fixed to the view. The last one starts at 500, and the offset
    // brings it just to 495, far below the 100 px view.
    Doc->FixedRects = {{true, TRectF{0, 0, 10, 10}}, {false, TRectF{20, 0, 30, 10}}, {false, TRectF{0, 500, 10, 510}}};
    Doc->Scene.ScrollY = 5;
    Doc->EditorMode = true;
    THtCanvasScene Seen;
    // Copies the scene as Draw has set it up, just before it begins on the surface.
    Doc->BeforeBeginScene = [&](THtDocument*, THtCanvasScene& S) { Seen = S; };
    QImage Image(200, 100, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);
    Doc->Draw(&Target, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100}, 0, -5, 0);
    // The fixed one where it stands; the scrolled one moved by the offset;
    // the one out of view not at all.
    EXPECT_EQ(Seen.UpdateRects, (std::vector<TRect>{{0, 0, 10, 10}, {20, -5, 30, 5}}));
    EXPECT_TRUE(Seen.EditorMode);
    EXPECT_EQ(Seen.OffsetY, -5);
}

TEST(DocumentPaint, WithoutASurfaceNothingIsPainted)
{
    // without a default canvas class, which an earlier test may have set
    const THtCanvasClass Earlier = std::exchange(DefaultCanvasClass, nullptr);
    auto Doc = StyledDocument({}, BlockAndText);
    // Restored as soon as the document is built, so that later tests get their canvas class even
    // if a check below ends this test early.
    DefaultCanvasClass = Earlier;
    ASSERT_EQ(Doc->Surface, nullptr);
    EXPECT_EQ(Doc->AsBitmap(TRect{0, 0, 10, 10}, TRect{0, 0, 10, 10}, 1), nullptr);
    QImage Image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Image);
    Doc->Draw(&Target, TRect{0, 0, 10, 10});
    // The draw is counted although it has nothing to draw on, and Painting must not stay set when
    // it gives up early.
    EXPECT_EQ(Doc->PaintCount, 1);
    EXPECT_FALSE(Doc->Painting);
}
