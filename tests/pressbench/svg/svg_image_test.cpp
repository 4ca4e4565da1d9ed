/*
 * Follows SVG images from their address attributes to painted pixels, and checks how foreignObject
 * content is placed. Most image tests build a TImagePage, whose callback notes each requested
 * address and supplies a red picture, then render it and compare addresses, sizes or colours. One
 * test swaps in a recording canvas instead, which captures image draws as address, validity and
 * rectangle. The foreignObject tests read the computed style and box as well as pixels.
 */
#include "svg_raster.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/svg_canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/svg/svg_image.h"
#include "pressbench/svg/svg_style.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray PngOf(int W, int H, Qt::GlobalColor Color)
{
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Color);
    QByteArray Bytes;
    // The buffer writes straight into Bytes without owning it, so Bytes has to be declared first
    // and outlive it.
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// A page whose images come from OnGetImage: every address asked for is
// noted, and each is a red picture of 40 x 20.
struct TImagePage
{
    explicit TImagePage(const QString& Svg, bool Lazy = false)
    {
        StartSvgUnits();
        Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
        Doc->SharedStyles = false;
        Doc->LazyImageLoading = Lazy;
        // The callback keeps a pointer to this page, so the object must stay where it was built; a
        // moved page would leave the callback writing to the old one. It is set before Parse so
        // that an image requested during parsing reaches it too.
        Doc->OnGetImage = [this](THtDocument*, const QString& Url, QByteArray& Data) {
            Asked << Url;
            Data = PngOf(40, 20, Qt::red);
        };
        Doc->Parse(QStringLiteral("<html><body style='margin: 0'>") + Svg + QStringLiteral("</body></html>"));
    }
    TSVGImageElement* operator[](const char* Id) const { return SvgById<TSVGImageElement>(*Doc, QLatin1String(Id)); }

    std::unique_ptr<THtDocument> Doc;
    QStringList Asked;
};

// A recording canvas of a class that draws images by reference.
class TImageRefRecorder : public THtCanvas
{
public:
    // The base is told the class of the SVG canvas although this type derives from THtCanvas
    // directly. Painting code that asks for the canvas class therefore takes the route that draws
    // by reference.
    TImageRefRecorder() : THtCanvas(THtSVGCanvas::StaticClass()) {}
    void DrawImage(THtImage& Image, const TRectF& R, float /*Opacity*/) override
    {
        // Copies what the test needs, so the record does not depend on the image living on after
        // the call.
        Drawn.push_back({Image.SourceUrl, Image.IsValid(), R});
    }
    struct TDrawn
    {
        QString Url;
        bool Valid = false;
        TRectF R;
    };
    std::vector<TDrawn> Drawn;
};

}  // namespace

TEST(SvgImage, HrefWinsOverXlinkHrefInEitherOrder)
{
    TImagePage P(QStringLiteral("<svg width=100 height=100><image id=a href=one.png xlink:href=two.png />"
                                "<image id=b xlink:href=two.png href=one.png /><image id=c xlink:href=two.png />"
                                "<image id=d src=three.png /></svg>"));
    // The first two elements carry both attributes in opposite order. The last two show the
    // fallbacks: xlink:href and then src serve when href is absent.
    EXPECT_EQ(P["a"]->ImageUrl, QStringLiteral("one.png"));
    EXPECT_EQ(P["b"]->ImageUrl, QStringLiteral("one.png"));
    EXPECT_EQ(P["c"]->ImageUrl, QStringLiteral("two.png"));
    EXPECT_EQ(P["d"]->ImageUrl, QStringLiteral("three.png"));
    RenderDocument(*P.Doc);
    EXPECT_TRUE(P.Asked.contains(QStringLiteral("one.png")));
    EXPECT_TRUE(P.Asked.contains(QStringLiteral("two.png")));
}

TEST(SvgImage, HrefIsDecodedButDataUrlsAreNot)
{
    TImagePage P(QStringLiteral("<svg width=100 height=100><image id=a href='my%20pic+1.png' />"
                                "<image id=b href='data:image/png;base64,AB%2B+' /></svg>"));
    // Both %20 and + turn into a space. In a data URL a + is part of the base64 alphabet, so the
    // same decoding would damage the payload.
    EXPECT_EQ(P["a"]->ImageUrl, QStringLiteral("my pic 1.png"));
    EXPECT_EQ(P["b"]->ImageUrl, QStringLiteral("data:image/png;base64,AB%2B+"));
}

TEST(SvgImage, SizeFromCssAndTheImage)
{
    // The picture is 40 by 20, a ratio of 2 to 1. A single given side sets the other by that
    // ratio: width 100 gives 100 * 20 / 40 = 50, and height 10 gives 20. With both given the ratio
    // is ignored, and with neither the picture's own size is used.
    const struct
    {
        const char* Style;
        float W, H;
    } Cases[] = {
        {"", 40, 20},
        {"width: 100px", 100, 50},
        {"height: 10px", 20, 10},
        {"width: 100px; height: 100px", 100, 100},
    };
    for (const auto& C : Cases) {
        TImagePage P(QStringLiteral("<svg width=200 height=200><image id=i href=a.png style='%1' /></svg>")
                         .arg(QString::fromLatin1(C.Style)));
        RenderDocument(*P.Doc, 200, 200);
        EXPECT_FLOAT_EQ(P["i"]->ContentWidth, C.W) << C.Style;
        EXPECT_FLOAT_EQ(P["i"]->ContentHeight, C.H) << C.Style;
    }
}

TEST(SvgImage, PaintsAtItsPositionFromDataUrls)
{
    const QString Png = QString::fromLatin1(PngOf(40, 20, Qt::blue).toBase64());
    const QImage I = Render(
        QStringLiteral("<svg width=100 height=100><image x=10 y=30 href='data:image/png;base64,%1' /></svg>").arg(Png));
    // The picture covers x 10 to 50 and y 30 to 50. The three points lie inside it, to its left
    // and below it.
    EXPECT_EQ(I.pixelColor(30, 40), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(5, 40), QColor(Qt::white));
    EXPECT_EQ(I.pixelColor(30, 55), QColor(Qt::white));
    const QImage Broken = Render(QStringLiteral("<svg width=100 height=100><image x=10 y=30 width=40 height=20 "
                                                "href='data:image/png;base64,AAAA' /></svg>"));
    // The payload is not a picture. The given width and height still describe an area, but nothing
    // is painted in it.
    EXPECT_EQ(Broken.pixelColor(30, 40), QColor(Qt::white));
}

TEST(SvgImage, NeverDecodedImageIsDrawnAsAReference)
{
    StartSvgUnits();
    auto Doc = std::make_unique<THtDocument>(THtSVGCanvas::StaticClass(), false);
    Doc->Parse(QStringLiteral("<html><body style='margin: 0'><svg width=100 height=100>"
                              "<image id=i href=far.png style='width: 30px; height: 20px' /></svg></body></html>"));
    auto Recorder = std::make_unique<TImageRefRecorder>();
    // Taken before ownership passes to the document. The recorder stays at the same address, so
    // the reference remains usable for as long as Doc keeps its surface.
    TImageRefRecorder& R = *Recorder;
    Doc->Surface = std::move(Recorder);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 100, 100}, nullptr);
    R.BeginScene(Scene);
    LayOutAndPaint(*Doc, 100, 100);
    R.EndScene();
    ASSERT_EQ(R.Drawn.size(), 1u);
    EXPECT_EQ(R.Drawn[0].Url, QStringLiteral("far.png"));
    // No callback supplies data here, so the image has no pixels. It is drawn all the same, with
    // the address and the box from the CSS size.
    EXPECT_FALSE(R.Drawn[0].Valid);
    EXPECT_EQ(R.Drawn[0].R, (TRectF{0, 0, 30, 20}));
}

TEST(SvgImage, LazyImagesLoadWhenPaintedInView)
{
    TImagePage P(QStringLiteral("<svg width=100 height=2000><image href=near.png />"
                                "<image y=1500 href=far.png /></svg>"),
                 true);
    const QImage I = RenderDocument(*P.Doc);
    // The second image starts at y 1500, outside the rendered view, and is never requested. The
    // first is both fetched and visible after a single render, so loading happens early enough for
    // the same paint.
    EXPECT_EQ(P.Asked, QStringList{QStringLiteral("near.png")});
    EXPECT_EQ(I.pixelColor(20, 10), QColor(Qt::red));
}

TEST(SvgImage, ForeignObjectIsPlacedInUserSpace)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=100 height=100><foreignObject id=f x=10 y=20 width=50 height=30 "
                                      "style='position: relative; z-index: 5'>"
                                      "<div style='height: 30px; background: red'></div></foreignObject></svg>"));
    const QImage Picture = RenderDocument(*Doc);
    auto* F = SvgById<TSVGForeignObject>(*Doc, QStringLiteral("f"));
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->Container, Doc->FindNode(u"svg"));
    TElementStyle* S = F->Style();
    // The element's own style asks for relative and z-index 5, but both are overridden: it is
    // positioned absolutely in the svg, with x and y as left and top.
    EXPECT_EQ(S->Position(), epAbsolute);
    EXPECT_EQ(S->ZIndex, 0);
    TMeasure Left;
    TMeasure Top;
    S->Left(Left);
    S->Top(Top);
    EXPECT_FLOAT_EQ(Left.GetValue(), 10);
    EXPECT_FLOAT_EQ(Top.GetValue(), 20);
    EXPECT_FLOAT_EQ(F->OuterRect.Left, 10);
    EXPECT_FLOAT_EQ(F->OuterRect.Top, 20);
    // The content paints there, not at the svg's corner.
    EXPECT_EQ(Picture.pixelColor(30, 35), QColor(Qt::red));
    EXPECT_NE(Picture.pixelColor(5, 5), QColor(Qt::red));
}

TEST(SvgImage, ForeignObjectTransformOrigin)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=100 height=100><foreignObject id=f /></svg>"));
    auto* F = SvgById<TSVGForeignObject>(*Doc, QStringLiteral("f"));
    // The box is 100 by 50 and starts at (10, 20). A centre keyword includes that start: 10 + 100
    // / 2 = 60 and 20 + 50 / 2 = 45. A percentage does not: 50% gives 50 and 25. The 500 by 500
    // passed in affects neither result.
    F->OuterRect = TRectF{10, 20, 110, 70};
    TTransform T;
    T.OriginX.Flags.Include(mfCenter);
    T.OriginY.Flags.Include(mfCenter);
    float OX = 0;
    float OY = 0;
    F->GetTransformOrigin(OX, OY, T, 500, 500);
    EXPECT_FLOAT_EQ(OX, 60);
    EXPECT_FLOAT_EQ(OY, 45);
    TTransform Half;
    for (TMeasure* M : {&Half.OriginX, &Half.OriginY})
        M->Parse(u"50%");
    F->GetTransformOrigin(OX, OY, Half, 500, 500);
    EXPECT_FLOAT_EQ(OX, 50);
    EXPECT_FLOAT_EQ(OY, 25);
}

TEST(SvgImage, ImagesOfAReplacedCacheAreFetchedAgain)
{
    TImagePage P(QStringLiteral("<svg width=100 height=100><image id=i href=a.png /></svg>"));
    RenderDocument(*P.Doc);
    P.Doc->ResetImageCache();
    const QImage I = RenderDocument(*P.Doc);
    // One request per cache: the first render asks once, and after the reset the second has to ask
    // for the same address again.
    EXPECT_EQ(P.Asked.size(), 2);
    EXPECT_EQ(I.pixelColor(20, 10), QColor(Qt::red));
}
