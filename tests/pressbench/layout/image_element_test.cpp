#include "call_log_canvas.h"
#include "laid_out_html.h"
#include "paged_test_document.h"
#include "paint_test_support.h"
#include "png_test_converter.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/image_element.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TImageElement& Image(THtDocument& Doc, const char* Id)
{
    auto* E = dynamic_cast<TImageElement*>(Doc.FindNodebyAttr(u"", u"id", QString::fromLatin1(Id)));
    EXPECT_NE(E, nullptr) << Id;
    return *E;
}

}  // namespace

TEST(ImageElement, BoxesTakeThePictureSizeAndKeepItsRatio)
{
    const QString Png = PngDataUrl(200, 100, qRgb(10, 20, 30));
    // One arg call fills every %1, so all three images share the 200 by 100 picture. Image b has
    // only a width of 50 and gets 50 / 2 = 25 as its height; c is cut to 100 wide and so becomes
    // 50 high.
    auto Doc = LaidOutHtml(QStringLiteral("<div style='width:500px'><img id=a style='display:block' src='%1'>"
                                          "<img id=b style='display:block' width=50 src='%1'>"
                                          "<img id=c style='display:block;max-width:100px' src='%1'></div>")
                               .arg(Png),
                           800);
    const struct
    {
        const char* Id;
        float W, H;
    } Rows[] = {{"a", 200, 100}, {"b", 50, 25}, {"c", 100, 50}};
    for (const auto& Row : Rows) {
        TImageElement& E = Image(*Doc, Row.Id);
        EXPECT_TRUE(E.Loaded()) << Row.Id;
        EXPECT_FLOAT_EQ(E.OuterRect.Right - E.OuterRect.Left, Row.W) << Row.Id;
        EXPECT_FLOAT_EQ(E.OuterRect.Bottom - E.OuterRect.Top, Row.H) << Row.Id;
    }
    TImageElement& A = Image(*Doc, "a");
    EXPECT_TRUE(A.Embedded());
    EXPECT_EQ(A.InlinePrefix, QStringLiteral("data:image/png;base64,"));
    // Once the picture is loaded, the element keeps the prefix and the decoded picture but not the
    // long attribute text. Code that needs the address of an embedded picture can't read it from
    // src.
    EXPECT_TRUE(A.GetAttribute(u"src").isEmpty()) << "the data lives in the picture";
}

TEST(ImageElement, MissingPicturesTakeSixteenPixelsOrTheirAttributes)
{
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='no-such-file.png'>"
                                          "<img id=b src='no-such-file.png' width=30 height=40 style='height:auto'>"
                                          "<img id=c src='no-such-file.png' style='width:70px'>"
                                          "<img id=d style='display:none' src='no-such-file.png'>"));
    // These variables are reused by the calls below. For c and d only the return value is checked,
    // so the sizes are not meaningful there.
    float W = 0, H = 0;
    bool Keep = false;
    EXPECT_TRUE(Image(*Doc, "a").GetNaturalSize(W, H, Keep));
    EXPECT_TRUE(Keep);
    EXPECT_FLOAT_EQ(W, 16);
    EXPECT_FLOAT_EQ(H, 16);
    EXPECT_TRUE(Image(*Doc, "a").Url().isEmpty()) << "a failed address is forgotten";
    // The height:auto in the style does not stop the attributes from counting: the result is 30 by
    // 40, not the 16 by 16 of image a.
    EXPECT_TRUE(Image(*Doc, "b").GetNaturalSize(W, H, Keep)) << "one CSS side: the attributes give the size";
    EXPECT_FLOAT_EQ(W, 30);
    EXPECT_FLOAT_EQ(H, 40);
    EXPECT_FALSE(Image(*Doc, "c").GetNaturalSize(W, H, Keep)) << "CSS sizes the box";
    EXPECT_FALSE(Image(*Doc, "d").GetNaturalSize(W, H, Keep));
}

TEST(ImageElement, AddressesAndSpacingAttributes)
{
    // Leading blanks are dropped, and both %20 and + become spaces. The attribute hspace sets the
    // left and right margins, vspace the top and bottom ones.
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='  my%20pic+1.png' hspace=5 vspace=7>"));
    TImageElement& A = Image(*Doc, "a");
    EXPECT_EQ(A.Content(), QStringLiteral("my pic 1.png"));
    EXPECT_TRUE(A.Url().isEmpty()) << "the address found no picture";
    EXPECT_FLOAT_EQ(A.MarginLeft, 5);
    EXPECT_FLOAT_EQ(A.MarginRight, 5);
    EXPECT_FLOAT_EQ(A.MarginTop, 7);
    EXPECT_FLOAT_EQ(A.MarginBottom, 7);
}

namespace {

// Makes a PNG data URL whose left half is red and right half blue, so that a crop can be told from
// a scaled copy. With W = 200, columns 0 to 99 are red and 100 to 199 blue.
QString TwoColourPng(int W, int H)
{
    QImage Picture(W, H, QImage::Format_ARGB32);
    Picture.fill(qRgb(255, 0, 0));
    for (int Y = 0; Y < H; ++Y)
        for (int X = W / 2; X < W; ++X)
            Picture.setPixel(X, Y, qRgb(0, 0, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    // QImage can only write to a device that is open for writing.
    Buffer.open(QIODevice::WriteOnly);
    Picture.save(&Buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Bytes.toBase64());
}

// The painting test converter that also decodes PNG with Qt's reader.
class TDecodingConverter : public TPNGTestConverter
{
public:
    bool DecodePNG(const QByteArray& Data, THtBitmapData& Bitmap) override
    {
        // ARGB32 takes four bytes a pixel, which matches the 32-bit bitmap created below and lets
        // whole rows be copied.
        const QImage Picture = QImage::fromData(Data, "PNG").convertToFormat(QImage::Format_ARGB32);
        // Data that can't be decoded yields a null image, and converting that stays null, so one
        // check after the conversion is enough.
        if (Picture.isNull())
            return false;
        Bitmap.Create(Picture.width(), Picture.height(), 32);
        // Rows are copied one at a time through each side's own scan line pointer, so the two
        // images need not agree on row padding or row order.
        for (int Y = 0; Y < Picture.height(); ++Y)
            std::memcpy(Bitmap.GetScanLine(Y), Picture.constScanLine(Y), std::size_t(Picture.width()) * 4);
        return true;
    }
};

void Caps(THtDocument& D, float W, float H)
{
    D.ImgPageCapWidth = W;
    D.ImgPageCapHeight = H;
}

}  // namespace

TEST(ImageElement, BrokenPicturesSizeByAttributesAndCss)
{
    // Image a has no picture, so its attributes give the ratio 30 : 20. With the CSS height of 40
    // and an automatic width, the box becomes 40 * 30 / 20 = 60 wide. The unit in width='30px' is
    // accepted.
    auto Doc = LaidOutHtml(
        QStringLiteral("<img id=a src='none.png' width='30px' height=20 style='display:block;width:auto;height:40px'>"
                       "<img id=b style='display:block;width:10.6px;height:10.6px' src='%1'>")
            .arg(PngDataUrl(20, 10, qRgb(1, 1, 1))));
    TImageElement& A = Image(*Doc, "a");
    float W = 0, H = 0;
    bool Keep = false;
    ASSERT_TRUE(A.GetNaturalSize(W, H, Keep));
    EXPECT_FLOAT_EQ(W, 30);
    EXPECT_FLOAT_EQ(H, 20);
    EXPECT_FLOAT_EQ(A.OuterRect.Right - A.OuterRect.Left, 60);
    EXPECT_FLOAT_EQ(A.OuterRect.Bottom - A.OuterRect.Top, 40);
    TImageElement& B = Image(*Doc, "b");
    B.CalcImageSize();
    EXPECT_FLOAT_EQ(B.ContentWidth, 10.6f) << "CSS widths stay fractional";
    EXPECT_FLOAT_EQ(B.ContentHeight, 11) << "CSS heights are rounded";
}

// The paint-time size keeps the minimums the layout gave the box; a
// declared side bounded by its minimum carries the ratio to the other.
TEST(ImageElement, MinimumsBoundThePictureAsTheLayoutDid)
{
    // The picture is 40 by 30. In a and b a minimum on an undeclared side raises that side alone,
    // so the ratio is lost: 40 by 60 and 100 by 30. The minimums of c are already met. In d the
    // declared height of 0 is raised to 60 and the width follows as 60 * 40 / 30 = 80; in e the
    // width of 80 gives the height 80 * 30 / 40 = 60.
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a style='min-height:60px' src='%1'>"
                                          "<img id=b style='min-width:100px' src='%1'>"
                                          "<img id=c style='min-width:10px;min-height:10px' src='%1'>"
                                          "<img id=d style='height:0;min-height:60px' src='%1'>"
                                          "<img id=e style='width:0;min-width:80px' src='%1'>")
                               .arg(PngDataUrl(40, 30, qRgb(1, 1, 1))));
    const struct
    {
        const char* Id;
        float Width;
        float Height;
    } Cases[] = {{"a", 40, 60}, {"b", 100, 30}, {"c", 40, 30}, {"d", 80, 60}, {"e", 80, 60}};
    for (const auto& Case : Cases) {
        TImageElement& E = Image(*Doc, Case.Id);
        E.CalcImageSize();
        EXPECT_FLOAT_EQ(E.ContentWidth, Case.Width) << Case.Id;
        EXPECT_FLOAT_EQ(E.ContentHeight, Case.Height) << Case.Id;
        // The inner box must agree with the content size just calculated, or the picture would be
        // painted at another size than its box.
        EXPECT_FLOAT_EQ(E.InnerWidth(), Case.Width) << Case.Id;
        EXPECT_FLOAT_EQ(E.InnerHeight(), Case.Height) << Case.Id;
    }
}

TEST(ImageElement, PageCapsBoundThePicture)
{
    const QString Square = PngDataUrl(1000, 1000, qRgb(3, 3, 3));
    const QString Wide = PngDataUrl(200, 100, qRgb(3, 3, 3));
    // The caps are 500 by 700. The square picture of 1000 is limited by the width and keeps its
    // ratio, giving 500 by 500.
    auto Doc =
        LaidOutHtml(QStringLiteral("<img id=a style='display:block' src='%1'>"
                                   "<div style='padding-top:100px'><img id=b src='%1'></div>"
                                   "<div style='overflow:hidden;width:50px;height:50px'><img id=c src='%1'></div>")
                        .arg(Square),
                    800, [](THtDocument& D) { Caps(D, 500, 700); });
    TImageElement& A = Image(*Doc, "a");
    A.CalcImageSize();
    EXPECT_FLOAT_EQ(A.ContentWidth, 500);
    EXPECT_FLOAT_EQ(A.ContentHeight, 500);
    EXPECT_FLOAT_EQ(A.OuterRect.Right - A.OuterRect.Left, 500) << "layout honours the cap too";
    float CapW = 0, CapH = 0;
    EXPECT_TRUE(Image(*Doc, "b").PageCapActive(CapW, CapH));
    // The cap on the width is unchanged, while the 100 pixels of padding above the picture come
    // off the height: 700 - 100 = 600.
    EXPECT_FLOAT_EQ(CapW, 500);
    EXPECT_FLOAT_EQ(CapH, 600) << "100 pixels down";
    EXPECT_FALSE(Image(*Doc, "c").PageCapActive(CapW, CapH)) << "inside a sized overflow box";

    // The picture's ratio is 2. The box of p, 300 by 150, has the same ratio and shrinks as a
    // whole: 250 / 2 = 125. The box of q, 300 by 100, is already distorted, so only its width is
    // cut to 250 and its height stays 100.
    auto Sized = LaidOutHtml(QStringLiteral("<img id=p style='width:300px;height:150px' src='%1'>"
                                            "<img id=q style='width:300px;height:100px' src='%1'>")
                                 .arg(Wide),
                             800, [](THtDocument& D) { Caps(D, 250, 700); });
    double Ratio = 0;
    TImageElement& P = Image(*Sized, "p");
    EXPECT_TRUE(P.PageCapKeepsRatio(Ratio));
    EXPECT_DOUBLE_EQ(Ratio, 2);
    P.CalcImageSize();
    EXPECT_FLOAT_EQ(P.ContentWidth, 250) << "proportional cap";
    EXPECT_FLOAT_EQ(P.ContentHeight, 125);
    TImageElement& Q = Image(*Sized, "q");
    EXPECT_FALSE(Q.PageCapKeepsRatio(Ratio)) << "3 against 2";
    Q.CalcImageSize();
    EXPECT_FLOAT_EQ(Q.ContentWidth, 250) << "capped per dimension";
    EXPECT_FLOAT_EQ(Q.ContentHeight, 100);
}

TEST(ImageElement, KeepInRoomShrinksWithinLimits)
{
    // The page caps of 1000 are larger than the picture and do not change its 200 by 100.
    auto Doc = LaidOutHtml(
        QStringLiteral("<img id=a style='display:block' src='%1'>").arg(PngDataUrl(200, 100, qRgb(3, 3, 3))), 800,
        [](THtDocument& D) { Caps(D, 1000, 1000); });
    TImageElement& A = Image(*Doc, "a");
    // The cases below are worked out from a height of 100, so the test stops if that is not the
    // start.
    ASSERT_FLOAT_EQ(A.InnerHeight(), 100);
    // Half of 500 is 250, and a picture 100 high is below that, so it is refused however little it
    // would have to shrink.
    EXPECT_FALSE(A.KeepInRoom(20, 0, 500)) << "shorter than half the usable height";
    // 100 - 60 leaves 40, less than half of 100.
    EXPECT_FALSE(A.KeepInRoom(60, 0, 150)) << "never below half its height";
    // The first two numbers together come off the height: 100 - 15 - 5 = 80. The width follows the
    // ratio to 160.
    EXPECT_TRUE(A.KeepInRoom(15, 5, 150));
    EXPECT_FLOAT_EQ(A.InnerHeight(), 80);
    EXPECT_FLOAT_EQ(A.InnerWidth(), 160);
    // The picture is now 80 high, and 80 - 35 = 45. That is below half of the original 100,
    // although it would be above half of the current 80.
    EXPECT_FALSE(A.KeepInRoom(35, 0, 150)) << "half of the unshrunk height counts";
    // Goes back to the size from before the shrinking, in both dimensions.
    A.KeepUndo();
    EXPECT_FLOAT_EQ(A.InnerHeight(), 100);
    EXPECT_FLOAT_EQ(A.InnerWidth(), 200);
}

TEST(ImageElement, BrokenPicturesShowAltTextOrCollapse)
{
    const auto BrokenAlt = [](THtDocument& D) {
        D.BrokenImageAlt = true;
        D.BrokenImageAltEmpty = true;
    };
    // Image a has usable text, b an empty text, c a box too narrow for its text, and d a picture
    // that loads, so its alt text is not used.
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a alt=' photo ' src='none.png'>"
                                          "<img id=b alt='' src='none.png'>"
                                          "<div style='display:flex'><img id=c alt='photo' src='none.png' "
                                          "style='width:20px'></div>"
                                          "<img id=d alt='photo' src='%1'>")
                               .arg(PngDataUrl(4, 4, qRgb(3, 3, 3))),
                           400, BrokenAlt);
    TImageElement& A = Image(*Doc, "a");
    EXPECT_TRUE(A.AltMode());
    // In alt mode the element stops counting as replaced and holds its text as a child element,
    // trimmed of the blanks around it.
    EXPECT_FALSE(A.IsReplacedElement());
    ASSERT_NE(A.ChildElement(0), nullptr);
    EXPECT_EQ(A.ChildElement(0)->Content(), u"photo");
    EXPECT_GT(A.ContentWidth, 30) << "the text is laid out";
    TImageElement& B = Image(*Doc, "b");
    EXPECT_TRUE(B.AltCollapsed());
    // The collapse shows up as a display of none, although the style of b does not set one.
    EXPECT_EQ(B.Display(), dsNone);
    EXPECT_FALSE(Image(*Doc, "c").AltMode()) << "20 px is too small for the text";
    EXPECT_FALSE(Image(*Doc, "d").AltMode());

    auto Plain = LaidOutHtml(QStringLiteral("<img id=a alt='photo' src='none.png'>"));
    EXPECT_FALSE(Image(*Plain, "a").AltMode()) << "BrokenImageAlt is off";
}

// A missing picture without a size gets a solid frame, and one sized by CSS a dashed frame. With
// background loading on, nothing is drawn for the picture. The pen style in that last row is not
// compared, because the loop moves on first.
TEST(ImageElement, PlaceholdersOfMissingPictures)
{
    const struct
    {
        bool Background;
        const char* Html;
        bool Drawn;
        THtPenStyle Style;
    } Rows[] = {
        {false, "<img id=a src='none.png'>", true, hpsSolid},
        {false, "<img id=a src='none.png' style='width:40px;height:30px'>", true, hpsDash},
        {true, "<img id=a src='queued.png' style='width:40px;height:30px'>", false, hpsSolid},
    };
    for (const auto& Row : Rows) {
        auto Doc = LaidOutHtml(QString::fromLatin1(Row.Html), 400,
                               [&Row](THtDocument& D) { D.BackgroundImageLoading = Row.Background; });
        auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
        TCallLogCanvas* Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
        TImageElement& A = Image(*Doc, "a");
        A.DrawImage(A.InnerRect(), THtDrawInfo{});
        const auto Frames = Log->Named(QStringLiteral("DrawRectangle"));
        // Must stop the test on a mismatch, since the checks after it read the first rectangle.
        ASSERT_EQ(Frames.size(), Row.Drawn ? 1u : 0u) << Row.Html;
        if (!Row.Drawn)
            continue;
        EXPECT_EQ(Frames[0].Color, 0xFFDDDDDDu) << Row.Html;
        EXPECT_EQ(Frames[0].Style, Row.Style) << Row.Html;
        EXPECT_FLOAT_EQ(Frames[0].Args[2], A.ContentWidth) << Row.Html;
        // Destroys the canvas, so Log must not be used after this.
        Doc->Surface.reset();
    }
}

TEST(ImageElement, LoadedPicturesPaintIntoTheirBox)
{
    // The picture covers x from 10 to 29 and y from 0 to 9. The first sample lies inside it; the
    // others lie in the left margin, to its right and below it, and must stay white.
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a style='display:block;margin-left:10px' src='%1'>")
                               .arg(PngDataUrl(20, 10, qRgb(0, 160, 0))));
    auto Canvas = std::make_unique<TCallLogCanvas>(100, 100);
    TCallLogCanvas* Log = Canvas.get();
    Doc->Surface = std::move(Canvas);
    TImageElement& A = Image(*Doc, "a");
    A.DrawImage(A.InnerRect(), THtDrawInfo{});
    EXPECT_EQ(Log->Pixel(20, 5), qRgb(0, 160, 0));
    EXPECT_EQ(Log->Pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(Log->Pixel(35, 5), qRgb(255, 255, 255));
    EXPECT_EQ(Log->Pixel(20, 15), qRgb(255, 255, 255));
}

// Printed, a block picture keeps its paddings, borders and margins around
// the picture, as on screen: the border used to be drawn over it.
TEST(ImageElement, PrintedBlockPicturesKeepTheirBoxAroundThePicture)
{
    const QString Html = QStringLiteral("<img id=a style='display:block;border:3px solid black;padding:5px;"
                                        "margin:10px' width=200 height=100 src='%1'>")
                             .arg(PngDataUrl(20, 10, qRgb(0, 160, 0)));
    auto Screen = LaidOutHtml(Html, 800);
    // The border box is 200 + 2 * 5 + 2 * 3 = 216 wide and 100 + 16 = 116 high. The margins of 10
    // lie outside it and do not count.
    const TRectF Expected = Image(*Screen, "a").BorderRect();
    EXPECT_FLOAT_EQ(Expected.Right - Expected.Left, 216);
    auto Doc = PrintDocument(Html);
    // The rectangles below are read after the pages are generated, so they describe the printed
    // layout rather than the one on screen.
    Doc->GeneratePagesForPrint();
    const TImageElement& A = Image(*Doc, "a");
    EXPECT_FLOAT_EQ(A.BorderRect().Right - A.BorderRect().Left, 216);
    EXPECT_FLOAT_EQ(A.BorderRect().Bottom - A.BorderRect().Top, 116);
    // Without paddings and borders the declared 200 must remain: the picture may not grow into the
    // space around it.
    EXPECT_FLOAT_EQ(A.InnerRect().Right - A.InnerRect().Left, 200);
}

TEST(ImageElement, SerialisationWritesTheEmbeddedPictureBack)
{
    const QString Png = PngDataUrl(3, 3, qRgb(5, 5, 5));
    auto Doc = LaidOutHtml(QStringLiteral("<p><img id=a src='%1'></p>").arg(Png));
    TImageElement& A = Image(*Doc, "a");
    // If src still held the data, finding it in the output would prove nothing about writing it
    // back.
    ASSERT_TRUE(A.GetAttribute(u"src").isEmpty());
    // Both ways out are checked, the whole document and the single element, as each has to put the
    // data URL back into the markup.
    EXPECT_TRUE(Doc->GetOuterHTML().contains(Png));
    EXPECT_TRUE(A.GetOuterHTML().contains(Png));
    EXPECT_TRUE(A.GetAttribute(u"src").isEmpty()) << "the data goes back into the picture";
}

// Narrows a 200 by 100 picture to a width of 100 by the sizing state and ApplyUserSize, once with
// a converter registered and once without. With one, the picture is replaced by a cropped PNG;
// without one, it stays the same object.
TEST(ImageElement, CropMakesAPngDataUrl)
{
    for (const bool WithConverter : {true, false}) {
        auto Doc = LaidOutHtml(
            QStringLiteral("<img id=a style='display:block;resize:both' src='%1'>").arg(TwoColourPng(200, 100)));
        TImageElement& A = Image(*Doc, "a");
        // Remembered so that the round without a converter can show that the picture object was
        // not replaced.
        THtImage* Before = A.HI;
        auto Converter = std::make_shared<TDecodingConverter>();
        if (WithConverter)
            THtDocumentConverter::RegisterPictova(Converter);
        // The sizing state has to be in place before ApplyUserSize. With a free aspect the height
        // remains 100 while the width goes down to 100.
        Doc->SizingElement = &A;
        Doc->SizingHandle = 5;
        Doc->SizingFreeAspect = true;
        A.SetUserWidth(100);
        A.ApplyUserSize();
        // Unregistered before the checks, because a failing ASSERT leaves the test at once and
        // would keep the converter registered for later tests.
        if (WithConverter)
            THtDocumentConverter::UnRegisterPictova();
        // Holds in both rounds: the user width is cleared whether or not a crop took place.
        EXPECT_EQ(A.UserWidth(), 0);
        if (!WithConverter) {
            EXPECT_EQ(A.HI, Before) << "nothing to crop with";
            continue;
        }
        EXPECT_EQ(Converter->Encodings, 1);
        ASSERT_TRUE(A.Loaded());
        EXPECT_EQ(A.HI->Width, 100);
        EXPECT_EQ(A.HI->Height, 100);
        EXPECT_EQ(A.InlinePrefix, u"data:image/png;base64,");
        EXPECT_EQ(A.HI->ImageType, hitPNG);
        // Decoding the stored bytes checks the encoded file itself. Column 99 is the last one of
        // the crop and red in the source; had the picture been scaled down instead, it would be
        // blue there.
        const QImage Cropped = QImage::fromData(A.HI->AsBytes(), "PNG");
        EXPECT_EQ(Cropped.pixel(99, 50), qRgb(255, 0, 0)) << "the left half is kept";
        EXPECT_TRUE(Doc->GetOuterHTML().contains(u"data:image/png;base64,"));
    }
}
