/*
 * Checks the watermark options from command text to painted pixels. Settings go in through the
 * command setters, PaintTo draws on a white page or into a recorded picture, and the tests count
 * dark pixels in chosen rectangles instead of comparing images, so they do not depend on exact
 * glyph shapes. Page and bounds have the same size, which lets the margins be worked out as plain
 * pixel positions. Painters are kept in inner blocks where the result is read afterwards.
 */
#include "snippetry/options/watermark_properties.h"

#include "image_groups_fixture.h"
#include "snippetry/options/color_names.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

namespace {

// Gives the margins in the order of the command text, left, top, right, bottom, as an array that
// can be compared in one step.
std::array<int, 4> Margins(const TWatermarkProperties& Mark)
{
    return {Mark.GetMarginIdx(wmLeft), Mark.GetMarginIdx(wmTop), Mark.GetMarginIdx(wmRight),
            Mark.GetMarginIdx(wmBottom)};
}

// Pixels of Rect darker than Limit (grey level).
int DarkPixels(const QImage& Image, const QRect& Rect, int Limit)
{
    int Count = 0;
    // Clips to the image so that pixel is not called outside it. A rectangle that misses the image
    // becomes empty, both loops are skipped and the count is 0.
    const QRect Area = Rect.intersected(Image.rect());
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qGray(Image.pixel(X, Y)) < Limit)
                ++Count;
    return Count;
}

QImage WhitePage()
{
    QImage Page(400, 300, QImage::Format_RGB32);
    Page.fill(Qt::white);
    return Page;
}

// Matches the size of WhitePage; the rectangles in the tests below are computed from 400 by 300.
const TRect PageBounds{0, 0, 400, 300};

// Changes Mark in place and returns the same object. It centres the text, so a test that wants
// another position has to set it after this call.
TWatermarkProperties& BigText(TWatermarkProperties& Mark, int Transparency)
{
    Mark.SetText(QStringLiteral("WATERMARK"));
    Mark.SetFontCmd(QStringLiteral("[DejaVu Sans,60,black]"));
    Mark.SetHorizPos(whpCenter);
    Mark.SetVertPos(wvpCenter);
    Mark.SetTransparency(Transparency);
    return Mark;
}

TEST(WatermarkOptions, MarginsCommandKeepsMissingAndBadItems)
{
    struct TCase
    {
        const char* Text;
        std::array<int, 4> Expected;
    };
    // The margins start at 10, and an item that is empty or no integer keeps its margin: "[5,,7]"
    // gives 5, 10, 7, 10. Brackets are optional, blanks separate items too, quotes are removed and
    // a fifth item is ignored.
    const TCase Cases[] = {
        {"[5,,7]", {5, 10, 7, 10}},    {"5,,7", {5, 10, 7, 10}},      {"[1,2,3,4]", {1, 2, 3, 4}},
        {"[x,2]", {10, 2, 10, 10}},    {"[1 2 3 4 5]", {1, 2, 3, 4}}, {"", {10, 10, 10, 10}},
        {"[\"8\",9]", {8, 9, 10, 10}}, {"[", {10, 10, 10, 10}},
    };
    for (const TCase& Case : Cases) {
        // A new object for each row, because a kept margin would otherwise show the value of the
        // row before.
        TWatermarkProperties Mark;
        Mark.SetMarginsCmd(QLatin1String(Case.Text));
        EXPECT_EQ(Margins(Mark), Case.Expected) << Case.Text;
    }
    TWatermarkProperties Mark;
    Mark.SetMarginsCmd(QStringLiteral("[5,,7]"));
    // The text read back lists all four margins, including those the command left out.
    EXPECT_EQ(Mark.MarginsCmd(), QStringLiteral("[5,10,7,10]"));
}

TEST(WatermarkOptions, MarginTextsKeepTheMarginForNonIntegers)
{
    TWatermarkProperties Mark;
    EXPECT_EQ(Mark.TopMarginStr(), QStringLiteral("10"));
    Mark.SetTopMarginStr(QStringLiteral("25"));
    // "2.5" is neither rounded nor cut to 2: the left margin stays 10, as it does for letters and
    // for an empty text.
    Mark.SetLeftMarginStr(QStringLiteral("2.5"));
    Mark.SetRightMarginStr(QStringLiteral("abc"));
    Mark.SetBottomMarginStr(QString());
    EXPECT_EQ(Margins(Mark), (std::array<int, 4>{10, 25, 10, 10}));
}

TEST(WatermarkOptions, FontCommandSetsNameSizeAndColour)
{
    TWatermarkProperties Mark;
    Mark.SetFontCmd(QStringLiteral("[Arial,12,red]"));
    EXPECT_EQ(Mark.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Mark.Font()->Size(), 12);
    EXPECT_EQ(Mark.Font()->Color(), ColorNameToColor(QStringLiteral("red")));
    // The colour goes through ColorToColorName, so the check holds whichever spelling that
    // function gives for red.
    EXPECT_EQ(Mark.FontCmd(), QStringLiteral("[Arial,12,") + ColorToColorName(Mark.Font()->Color()) + u']');

    // No brackets this time, and the third item is a single blank. Size and colour differ in how
    // they treat unusable text: the size stays 12, while the colour does not stay red.
    Mark.SetFontCmd(QStringLiteral("Courier New,big, "));
    EXPECT_EQ(Mark.Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(Mark.Font()->Size(), 12) << "a size that is no integer keeps the size";
    EXPECT_EQ(Mark.Font()->Color(), RGBToColor(0, 0, 0)) << "an empty colour gives black";

    Mark.SetFontCmd(QStringLiteral("[,14,#00FF00]"));
    EXPECT_EQ(Mark.Font()->Name(), QString()) << "the name is taken even when empty";
    EXPECT_EQ(Mark.Font()->Color(), RGBToColor(0, 255, 0));
}

TEST(WatermarkOptions, VisibleNeedsATextOrAnExistingImage)
{
    QTemporaryDir Dir;
    const QString Picture = Dir.filePath(QStringLiteral("mark.png"));
    // The file has to exist, since Visible looks for it; its pixels do not matter here.
    QImage(4, 4, QImage::Format_RGB32).save(Picture);

    TWatermarkProperties Mark;
    EXPECT_FALSE(Mark.Visible()) << "blank text, no image";
    // Blanks alone do not count as text, and a path without a file does not count as an image, so
    // both together still leave nothing to show.
    Mark.SetText(QStringLiteral("   "));
    Mark.SetImageFile(Dir.filePath(QStringLiteral("missing.png")));
    EXPECT_FALSE(Mark.Visible());
    EXPECT_FALSE(Mark.IsWatermarked());
    // The path is given with a blank on each side and must still be found, so it is trimmed before
    // the lookup.
    Mark.SetImageFile(u' ' + Picture + u' ');
    EXPECT_TRUE(Mark.Visible());
    // Visible needs both the flag and something to show, while IsWatermarked looks at the content
    // alone.
    Mark.SetVisible(false);
    EXPECT_FALSE(Mark.Visible());
    EXPECT_TRUE(Mark.IsWatermarked()) << "the flag is not consulted";
    Mark.SetVisible(true);
    Mark.SetImageFile(QString());
    Mark.SetText(QStringLiteral("Draft"));
    EXPECT_TRUE(Mark.Visible());
}

TEST(WatermarkOptions, CaptionExpandsFileAndDateMacros)
{
    TWatermarkProperties Mark;
    Mark.SetText(QStringLiteral("[File Caption] - [file name] [unknown]|[date:yyyy]"));
    const QString Caption = Mark.Caption(QStringLiteral("/data/in/report.final.html"));
    // Macro names match in any case. The caption drops the last extension only, so
    // report.final.html gives report.final. The unknown macro becomes empty, which leaves the
    // blank in front of it at the end.
    EXPECT_EQ(Caption.section(u'|', 0, 0), QStringLiteral("report.final - report.final.html "));
    EXPECT_EQ(Caption.section(u'|', 1), QString::number(QDate::currentDate().year()));
}

TEST(WatermarkOptions, TransparencyDecidesTheInkOfOutlinedText)
{
    struct TCase
    {
        int Transparency;
        bool Black;
        bool AnyInk;
    };
    // Below 40 is near black, below 250 is any visible ink. At 0 the text is black, at 50 it is a
    // lighter grey that passes the second limit but not the first, and at 100 nothing is drawn.
    for (const TCase Case : {TCase{0, true, true}, TCase{50, false, true}, TCase{100, false, false}}) {
        TWatermarkProperties Mark;
        BigText(Mark, Case.Transparency);
        QImage Page = WhitePage();
        {
            QPainter Painter(&Page);
            Mark.PaintTo(Painter, PageBounds, QStringLiteral("a.html"));
        }
        EXPECT_EQ(DarkPixels(Page, Page.rect(), 40) > 0, Case.Black) << Case.Transparency;
        EXPECT_EQ(DarkPixels(Page, Page.rect(), 250) > 0, Case.AnyInk) << Case.Transparency;
    }
}

TEST(WatermarkOptions, OutlinedTextKeepsInsideTheMarginsOnTheChosenSide)
{
    TWatermarkProperties Mark;
    // Transparency 0 gives full ink, so the text falls below the limit of 128 used in the counts.
    BigText(Mark, 0);
    Mark.SetMarginsCmd(QStringLiteral("[20,20,20,20]"));
    // Has to follow BigText, which sets both positions to the centre.
    Mark.SetHorizPos(whpRight);
    Mark.SetVertPos(wvpBottom);
    QImage Page = WhitePage();
    {
        QPainter Painter(&Page);
        Mark.PaintTo(Painter, PageBounds, QString());
    }
    EXPECT_EQ(DarkPixels(Page, QRect(0, 0, 400, 20), 128), 0);
    // With margins of 20 the right strip starts at 400 - 20 = 380 and the bottom strip at 300 - 20
    // = 280.
    EXPECT_EQ(DarkPixels(Page, QRect(380, 0, 20, 300), 128), 0);
    EXPECT_EQ(DarkPixels(Page, QRect(0, 280, 400, 20), 128), 0);
    // The lower right quarter without its margins: 200 + 180 = 380 and 150 + 130 = 280.
    EXPECT_GT(DarkPixels(Page, QRect(200, 150, 180, 130), 128), 0) << "bottom right";
    EXPECT_EQ(DarkPixels(Page, QRect(0, 0, 200, 150), 128), 0) << "nothing top left";
}

TEST(WatermarkOptions, RecordedCanvasGetsPlainRotatedText)
{
    TWatermarkProperties Mark;
    Mark.SetText(QStringLiteral("Copy"));
    Mark.SetFontCmd(QStringLiteral("[DejaVu Sans,24,black]"));
    for (int Rotate : {0, 45, 90, 135, 180, 225, 270, 315}) {
        Mark.SetRotate(Rotate);
        QPicture Picture;
        {
            // The recording is complete once its painter has ended, so this block must close
            // before drawPicture replays it.
            QPainter Painter(&Picture);
            Mark.PaintTo(Painter, PageBounds, QString());
        }
        QImage Page = WhitePage();
        {
            QPainter Painter(&Page);
            Painter.drawPicture(0, 0, Picture);
        }
        EXPECT_GT(DarkPixels(Page, Page.rect(), 128), 0) << Rotate;
        // No position was set, so the text belongs at the left top, and no rotation may push it
        // into the lower right quarter.
        EXPECT_EQ(DarkPixels(Page, QRect(200, 150, 200, 150), 128), 0) << "left top: " << Rotate;
    }
}

TEST(WatermarkOptions, PictureIsPlacedByTheMargins)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("stamp.png"));
    QImage Stamp(30, 20, QImage::Format_RGB32);
    Stamp.fill(Qt::black);
    // Stops here if the file cannot be written, since the counts below would then fail for a
    // reason unrelated to the watermark.
    ASSERT_TRUE(Stamp.save(File));
    TWatermarkProperties Mark;
    Mark.SetImageFile(File);
    Mark.SetHorizPos(whpRight);
    Mark.SetVertPos(wvpBottom);
    QImage Page = WhitePage();
    {
        QPainter Painter(&Page);
        Mark.PaintTo(Painter, PageBounds, QString());
    }
    // The stamp starts at 400 - 10 - 30 = 360 and 300 - 10 - 20 = 270, and 30 * 20 = 600 pixels
    // are black, so it is drawn without scaling.
    EXPECT_EQ(DarkPixels(Page, QRect(360, 270, 30, 20), 128), 600) << "right and bottom margins of 10";
    // The same count over the whole page shows that nothing was drawn outside the expected
    // rectangle.
    EXPECT_EQ(DarkPixels(Page, Page.rect(), 128), 600);
}

TEST(WatermarkOptions, HostileFontSizesAndMarginsStayBounded)
{
    TWatermarkProperties Mark;
    Mark.SetText(QStringLiteral("Big"));
    Mark.SetFontCmd(QStringLiteral("[DejaVu Sans,2147483647,red]"));
    // A size above the limit is cut to MaxSize, and a negative one is raised to 1.
    EXPECT_EQ(Mark.Font()->Size(), TPlatformFont::MaxSize);
    Mark.SetFontCmd(QStringLiteral("[DejaVu Sans,-5,red]"));
    EXPECT_EQ(Mark.Font()->Size(), 1);
    Mark.SetFontCmd(QStringLiteral("[DejaVu Sans,1638,red]"));
    // The smallest int on each side: 400 minus this value no longer fits into an int, so positions
    // need wider or clamped arithmetic. The loop compares nothing; it passes when painting returns
    // for each position, on an image and into a recording.
    Mark.SetMarginsCmd(QStringLiteral("[-2147483648,-2147483648,-2147483648,-2147483648]"));
    for (TWatermarkHorizontalPosition Horiz : {whpLeft, whpCenter, whpRight}) {
        Mark.SetHorizPos(Horiz);
        QImage Page = WhitePage();
        // Declared after Page so that it is destroyed first; a painter must end before its device
        // goes. The same holds for Recorder and Picture.
        QPainter Painter(&Page);
        Mark.PaintTo(Painter, PageBounds, QString());
        QPicture Picture;
        QPainter Recorder(&Picture);
        Mark.PaintTo(Recorder, PageBounds, QString());
    }
    // The opposite extreme, where left plus right margin would overflow an int as well.
    Mark.SetMarginsCmd(QStringLiteral("[2147483647,2147483647,2147483647,2147483647]"));
    QImage Page = WhitePage();
    {
        QPainter Painter(&Page);
        Mark.PaintTo(Painter, PageBounds, QString());
    }
    EXPECT_EQ(DarkPixels(Page, Page.rect(), 250), 0) << "margins wider than the page leave no room";
}

TEST(WatermarkOptions, WizardPagesForPagedAndImageTargets)
{
    using T = TImageGroupsProperties;
    // The group is the same in each round; the target set on Props decides the answer, and being
    // an image format is not enough, as PNG shows.
    for (const auto& [Target, Expected] :
         {std::pair{T::itPDF, true}, std::pair{T::itTIF, true}, std::pair{T::itJPG, true}, std::pair{T::itPNG, false},
          std::pair{T::itDOC, false}}) {
        TImageGroupsProperties Props;
        Props.SetConvertType(Target);
        EXPECT_EQ(Props.Watermark()->ShowWizardPage(QStringLiteral("Watermark"), &Props), Expected)
            << Props.GetConvertTypeCmd().toStdString();
    }
}

}  // namespace
