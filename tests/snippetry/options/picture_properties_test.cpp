#include "snippetry/options/picture_properties.h"

#include "image_groups_fixture.h"
#include "test_options.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureOptions, DpiPropagatesToTheOwnersTiffAndJpegOptions)
{
    TImageGroupsProperties Props;
    EXPECT_FALSE(Props.TIFF()->IsUserDPI());
    Props.Picture()->SetDPI(300);
    EXPECT_EQ(Props.Picture()->DPI(), 300);
    EXPECT_EQ(Props.TIFF()->DPI(), 300);
    EXPECT_EQ(Props.JPEG()->DPI(), 300);
    EXPECT_TRUE(Props.TIFF()->IsUserDPI());
    Props.Picture()->setProperty("DPI", 150);
    EXPECT_EQ(Props.TIFF()->DPI(), 150);
    EXPECT_EQ(Props.JPEG()->DPI(), 150);

    TPictureProperties Alone;
    Alone.SetDPI(72);
    EXPECT_EQ(Alone.DPI(), 72);

    // Groups that publish no DPI are left alone.
    TTestProperties Other;
    TPictureProperties Picture(&Other);
    Picture.SetDPI(300);
    EXPECT_FALSE(Other.TIFF()->property("DPI").isValid());
    EXPECT_TRUE(Other.TIFF()->dynamicPropertyNames().isEmpty());
}

TEST(PictureOptions, SizeCommand)
{
    struct TCase
    {
        const char* Text;
        int Width;
        int Height;
    };
    const TCase Cases[] = {
        {"640x480", 640, 480},
        {"300", 300, 300},
        {"abcx200", 10, 200},
        {"800xzz", 800, 20},
    };
    for (const TCase& Case : Cases) {
        TPictureProperties Picture;
        Picture.SetWidth(10);
        Picture.SetHeight(20);
        Picture.SetSizeCmd(QLatin1String(Case.Text));
        EXPECT_EQ(Picture.Width(), Case.Width) << Case.Text;
        EXPECT_EQ(Picture.Height(), Case.Height) << Case.Text;
        EXPECT_EQ(Picture.SizeType(), pstSize) << Case.Text;
    }
    TPictureProperties Picture;
    EXPECT_EQ(Picture.SizeCmd(), QString()) << "sized by DPI";
    Picture.SetSizeCmd(QStringLiteral("640x480"));
    EXPECT_EQ(Picture.SizeCmd(), QStringLiteral("640x480"));
    Picture.SetWidth(0);
    EXPECT_EQ(Picture.SizeCmd(), QString());
}

TEST(PictureOptions, InitSizeRoundsDpiTimesInches)
{
    TPictureProperties Picture;
    Picture.InitSize(150, 8.5, 11.003);
    EXPECT_EQ(Picture.DPI(), 150);
    EXPECT_EQ(Picture.Width(), 1275);
    EXPECT_EQ(Picture.Height(), 1650);
}

TEST(PictureOptions, PictureSizePageOnlyForPictureTargets)
{
    using T = TImageGroupsProperties;
    for (const auto& [Target, Expected] :
         {std::pair{T::itTIFF, true}, std::pair{T::itJPG, true}, std::pair{T::itPNG, true}, std::pair{T::itBMP, true},
          std::pair{T::itPDF, false}, std::pair{T::itDOC, false}}) {
        TImageGroupsProperties Props;
        Props.SetConvertType(Target);
        EXPECT_EQ(Props.Picture()->ShowWizardPage(QStringLiteral("picturesize"), &Props), Expected)
            << Props.GetConvertTypeCmd().toStdString();
        EXPECT_FALSE(Props.Picture()->ShowWizardPage(QStringLiteral("PictureOptions"), &Props));
    }
}

}  // namespace
