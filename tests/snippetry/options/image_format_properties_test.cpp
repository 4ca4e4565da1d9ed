/*
 * Checks how the image options choose between one long page and page breaking, how two command
 * flags mirror that single choice, and when the wizard shows its image pages. A layout has to be
 * offered through SetImageFeatures before it can be chosen, so the tests compare the state before
 * and after an offer. The wizard also depends on the owner's target, which TImageGroupsProperties
 * supplies.
 */
#include "snippetry/options/image_format_properties.h"

#include "image_groups_fixture.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

namespace {

using TTarget = TImageGroupsProperties::TImageTarget;

TEST(ImageFormatOptions, PageBreakingIsIgnoredUntilTheOwnerOffersIt)
{
    // A new object offers no page breaking, so the setter below is ignored rather than remembered.
    TImageFormatProperties Format;
    Format.SetCmdBreakByPages(true);
    EXPECT_FALSE(Format.CmdBreakByPages());
    EXPECT_TRUE(Format.CmdMakeOneFile());
    EXPECT_EQ(Format.ImageOptions(), iffOneLongPage);

    Format.SetImageFeatures({iffOneLongPage, iffBreakByPages});
    Format.SetCmdBreakByPages(true);
    EXPECT_TRUE(Format.CmdBreakByPages());
    EXPECT_FALSE(Format.CmdMakeOneFile());
    EXPECT_EQ(Format.ImageOptions(), iffBreakByPages);

    Format.SetCmdMakeOneFile(true);
    EXPECT_EQ(Format.ImageOptions(), iffOneLongPage);
    Format.SetImageOptions(iffMosaic);
    EXPECT_EQ(Format.ImageOptions(), iffOneLongPage) << "a layout that is not offered is ignored";
}

TEST(ImageFormatOptions, ChosenPageBreakingReadsFalseOnceNoLongerOffered)
{
    TImageFormatProperties Format;
    Format.SetImageFeatures({iffOneLongPage, iffBreakByPages});
    Format.SetCmdBreakByPages(true);
    // Withdrawing the offer is enough to change the answers; neither command flag is written
    // again.
    Format.SetImageFeatures({iffOneLongPage});
    EXPECT_FALSE(Format.CmdBreakByPages());
    EXPECT_TRUE(Format.CmdMakeOneFile());
}

// Both flags derive from ImageOptions, so storing them as well would record the same choice twice.
TEST(ImageFormatOptions, CommandFormsAreNotPersisted)
{
    const QMetaObject& Meta = TImageFormatProperties::staticMetaObject;
    for (const char* Name : {"CmdBreakByPages", "CmdMakeOneFile"})
        EXPECT_FALSE(Meta.property(Meta.indexOfProperty(Name)).isStored()) << Name;
    EXPECT_TRUE(Meta.property(Meta.indexOfProperty("ImageOptions")).isStored());
}

TEST(ImageFormatOptions, WizardPagesFollowTheTargetAndTheOfferedLayouts)
{
    struct TCase
    {
        TTarget Target;
        const char* Page;
        bool Breaking;
        bool Expected;
    };
    // "ImageOptions" needs a JPEG or TIFF target. "ImagePages" needs page breaking on offer as
    // well, and page names match in any letter case.
    const TCase Cases[] = {
        {TTarget::itJPEG, "ImageOptions", false, true}, {TTarget::itJPG, "ImageOptions", false, true},
        {TTarget::itTIFF, "ImageOptions", false, true}, {TTarget::itTIF, "ImageOptions", false, true},
        {TTarget::itPNG, "ImageOptions", true, false},  {TTarget::itPDF, "ImageOptions", true, false},
        {TTarget::itTIF, "ImagePages", false, false},   {TTarget::itTIF, "imagepages", true, true},
        {TTarget::itJPEG, "IMAGEPAGES", true, true},    {TTarget::itDOC, "ImagePages", true, false},
    };
    for (const TCase& Case : Cases) {
        TImageGroupsProperties Props;
        Props.SetConvertType(Case.Target);
        TImageFormatProperties* Image = Props.Image();
        if (Case.Breaking)
            Image->SetImageFeatures({iffOneLongPage, iffBreakByPages});
        EXPECT_EQ(Image->ShowWizardPage(QLatin1String(Case.Page), &Props), Case.Expected)
            << Props.GetConvertTypeCmd().toStdString() << " " << Case.Page;
    }
    // Without an owner there is no target to judge by, so the page stays hidden.
    TImageFormatProperties Alone;
    EXPECT_FALSE(Alone.ShowWizardPage(QStringLiteral("ImageOptions"), nullptr));
}

TEST(ImageFormatOptions, MosaicDefaults)
{
    TImageFormatProperties Format;
    EXPECT_EQ(Format.Mosaic()->Width, 1920);
    EXPECT_EQ(Format.Mosaic()->Height, 1080);
    EXPECT_EQ(Format.Mosaic()->Background, RGBToColor(255, 255, 255));
    EXPECT_GT(Format.OnePageWidth(), 0);
}

}  // namespace
