// The converter's renderings through a throw-away document: HTML to a PNG
// or SVG picture, SVG to an enhanced metafile.

#include "pressbench/svg/image_converter.h"

#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"
#include "pressbench/canvas/svg_canvas.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"

#include "platform/gdi/gdi_emf_engine.h"
#include "platform/graphics/gfx_imaging.h"
#include "platform/graphics/gfx_target.h"

#include <QImage>

#include <cmath>

namespace {

// Pictures of more pixels than this are refused (4 bytes each: 256 MiB).
constexpr qint64 MaxPicturePixels = qint64(64) << 20;

// 64-bit sides keep the product from overflowing. 8192 x 8192 is exactly 67,108,864 pixels and
// passes the area test; one more column fails it. Zero and negative sides are refused too.
bool PictureSizeAllowed(qint64 W, qint64 H)
{
    return W > 0 && H > 0 && W <= MaxGfxImageSide && H <= MaxGfxImageSide && W * H <= MaxPicturePixels;
}

// round(A x B / C), halves to even, of integers.
qint64 ScaledSide(qint64 A, qint64 B, qint64 C)
{
    // With the default rounding mode 5 x 1 / 2 gives 2 and 7 x 1 / 2 gives 4. A zero divisor gives
    // 0, which PictureSizeAllowed then refuses.
    return C == 0 ? 0 : qint64(std::nearbyint(double(A) * double(B) / double(C)));
}

}  // namespace

// Paged media are drawn straight into the picture at the given page size. Otherwise the document
// is first split into recorded pages and page one is played back, its own size replacing PageWidth
// and PageHeight.
bool THtImageConverter::HTMLtoPNG(void*, const QString& HTML, qint32 MaxWidth, qint32 MaxHeight, qint32 PageWidth,
                                  qint32 PageHeight, const THtGetImageData& OnGetImage, QByteArray& Res,
                                  bool PagedMedia)
{
    Res.clear();
    if (PageWidth == 0)
        PageWidth = 794;
    if (PageHeight == 0)
        PageHeight = 1119;
    if (PagedMedia && !PictureSizeAllowed(PageWidth, PageHeight))
        return false;
    // Held until return, so parsing, image callbacks and drawing of two calls on one converter do
    // not interleave. An OnGetImage that calls HTMLtoPNG on the same converter would block on this
    // non-recursive mutex.
    std::lock_guard<std::mutex> Lock(FSection);
    THtDocument Doc(PagedMedia ? CanvasClass : CanvasClass->PrintCanvasClass(), true);
    // OnGetImage is captured by reference, which works because Doc ends with this call. An empty
    // callback yields empty data.
    Doc.OnGetImage = [&OnGetImage](THtDocument*, const QString& Url, QByteArray& Data) {
        Data = OnGetImage ? OnGetImage(Url) : QByteArray();
    };
    // One page is all the picture shows.
    Doc.OnNewPage = [](THtDocument*, qint32 Page) { return Page == 0; };
    Doc.LazyImageLoading = true;
    Doc.SharedStyles = false;
    Doc.DoubleBuffered = false;
    Doc.DefaultBackgroundColor = 0xFFFFFFFFu;
    Doc.Media = cmPrint;
    Doc.StyleOnLoad = PagedMedia;  // paging styles it for print
    Doc.Parse(HTML, heDefault, 0);
    THtPage* First = nullptr;
    qint64 W = PageWidth;
    qint64 H = PageHeight;
    if (!PagedMedia) {
        Doc.GeneratePagesForPrint();
        First = Doc.Surface && Doc.Surface->PageCount() > 0 ? Doc.Surface->Pages(0) : nullptr;
        if (!First)
            return false;
        W = First->WidthPx;
        H = First->HeightPx;
    }
    // The limits shrink and do not enlarge; zero or less means no limit. 1600 x 1200 with limits
    // 800 and 300 first becomes 800 x 600, then 400 x 300, so the second step must use the already
    // reduced sides.
    if (MaxWidth > 0 && W > MaxWidth) {
        H = ScaledSide(H, MaxWidth, W);
        W = MaxWidth;
    }
    if (MaxHeight > 0 && H > MaxHeight) {
        W = ScaledSide(W, MaxHeight, H);
        H = MaxHeight;
    }
    // Checked again because a recorded page brings its own size and scaling can round a side to 0:
    // 10000 x 1 limited to width 100 gives height 0.
    if (!PictureSizeAllowed(W, H))
        return false;
    QImage Picture(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    Picture.fill(Qt::white);
    TGfxDeviceTarget Target(Picture);
    const TRect Whole{0, 0, qint32(W), qint32(H)};
    if (PagedMedia) {
        // The layout keeps its page width and the scene shrinks it: 794 drawn into 397 pixels
        // scales by 0.5.
        Doc.Surface->Scene.Scale = float(W) / float(PageWidth);
        Doc.Draw(&Target, Whole, Whole, 0, 0, 0);
    } else {
        std::unique_ptr<THtCanvas> Canvas = CanvasClass->Create();
        THtCanvasScene Scene;
        Scene.Init(Whole, &Target);
        // First still points into Doc's surface, so Doc must live until playback has ended.
        Scene.Scale = First->WidthPx > 0 ? float(W) / float(First->WidthPx) : 1.0f;
        Canvas->BeginScene(Scene);
        Canvas->Clear(0xFFFFFFFFu);
        // A page of another class has no recording to play, and the picture stays white.
        if (auto* Page = dynamic_cast<THtPageMeta*>(First))
            Page->Meta.Play(*Canvas, 1);
        Canvas->EndScene();
    }
    Res = GfxEncodeImage(Picture, "image/png");
    return !Res.isEmpty();
}

QString THtImageConverter::HTMLtoSVG(const QString& HTML, const QString& Style, qint32 Width, qint32 Height, bool Paged)
{
    THtDocument Doc(THtSVGCanvasDX::StaticClass(), false);
    // Svg is a plain pointer to the surface Doc owns; the draw callback below uses it, so neither
    // may outlive Doc.
    auto* Svg = dynamic_cast<THtSVGCanvas*>(Doc.Surface.get());
    if (!Svg)
        return QString();
    // The SVG writer tags the elements of the table of contents and search.
    Doc.BeforeElementDraw = [Svg](TElement* E) {
        for (const char16_t* Name : {u"_toc_id", u"_search_id"})
            if (E->HasAttribute(Name))
                Svg->SetCustomAttribute(QString::fromUtf16(Name), E->GetAttribute(Name));
    };
    Doc.SharedStyles = false;
    Doc.StyleOnLoad = !Paged;  // paging styles it for print
    Doc.Parse(HTML, heDefault, 0);
    QString Out;
    if (Paged) {
        Doc.GeneratePagesForPrint();
        Out.reserve(1 << 19);
        // Svg->Style() is read after the pages are generated. It follows the caller's Style, so at
        // equal specificity its rules win in the cascade.
        Out += QStringLiteral("<style>") + Style + QStringLiteral(" text {white-space:pre}\r\n") + Svg->Style()
               + QStringLiteral("</style><body>");
        for (qint32 i = 0; i < Svg->PageCount(); ++i)
            if (const auto* Page = dynamic_cast<const THtPageSVG*>(Svg->Pages(i)))
                Out += QStringLiteral("<div class=\"part\">") + Page->SVG + QStringLiteral("</div>");
        Out += QStringLiteral("</body>");
        return Out;
    }
    // The SVG surface writes markup and never touches the target, but a
    // scene without one paints nothing.
    QImage Unused(1, 1, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Target(Unused);
    const TRect Whole{0, 0, Width, Height};
    Doc.Draw(&Target, Whole, Whole, 0, 0, 0);
    // The unpaged result is one svg element of the requested size, assembled after Draw so that
    // the writer already holds its markup.
    Out = QStringLiteral(R"(<svg version="1.0" xmlns="http://www.w3.org/2000/svg" )"
                         R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="%1" height="%2">)")
              .arg(Width)
              .arg(Height);
    Out += QStringLiteral("<style>") + Style + QStringLiteral(" text {white-space:pre}") + Svg->Style()
           + QStringLiteral("</style>");
    if (const THtSVGWriter* Writer = Svg->Writer())
        Out += Writer->AsString();
    return Out + QStringLiteral("</svg>");
}

// Width must be positive on entry. A Height below 1 is replaced by the laid-out content height and
// handed back to the caller.
QByteArray THtImageConverter::SVGtoEMF(void*, const QString& SVG, qint32& Width, qint32& Height)
{
    THtDocument Doc(CanvasClass, false);
    Doc.SharedStyles = false;
    Doc.DoubleBuffered = false;
    Doc.Parse(SVG, heDefault, 0);
    // Layout comes first because ContentHeight is read from its result.
    Doc.CalcSize(TRect{0, 0, Width, Height});
    // Clamping before the conversion keeps an oversized float inside the integer's range.
    if (Height < 1)
        Height = qint32(std::nearbyint(std::clamp(Doc.ContentHeight, 0.0f, float(MaxGfxImageSide))));
    if (!PictureSizeAllowed(Width, Height))
        return QByteArray();
    TEmfPaintDevice Metafile(QSize(Width, Height), 96);
    TGfxDeviceTarget Target(Metafile);
    Doc.Draw(&Target, TRect{0, 0, Width, Height});
    return Metafile.Writer().Finish();
}
