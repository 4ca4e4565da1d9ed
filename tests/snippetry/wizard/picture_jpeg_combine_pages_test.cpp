/*
 * Checks the wizard pages for picture size, JPEG settings, combining pages into one image and
 * image page layout. Each test fills an option object, opens a page on it, works the controls and
 * calls Save, then compares the options. Much of the checking concerns controls that depend on
 * each other: size and resolution, a slider and its edit field, or a check box that enables
 * others. Which controls a page offers also depends on the options it gets, so one test defines an
 * option class of its own and others vary the supported image features.
 */
#include "snippetry/wizard/pages/picture_jpeg_combine_pages.h"

#include "format_pages_fixture.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace {

using THTM = THTMLConvertProperties;

// An option set with JPEG options and no picture options.
class TJpegOnlyProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QObject* JPEG READ JPEG)

public:
    TJPEGFileProperties* JPEG() { return &FJPEG; }

private:
    // Held by value, so the pointer from JPEG() is valid only as long as this object lives.
    TJPEGFileProperties FJPEG{this};
};

// The scheme names are how the wizard finds its pages, so each must lead to the expected class and
// heading.
TEST(PictureJpegPages, RegisteredUnderTheirSchemeNames)
{
    const struct
    {
        const char* Name;
        const char* Class;
        const char* Heading;
    } Rows[] = {
        {"PictureSize", "TWizardPictureSizeFrame", "Here you can set either image size or DPI for your output files."},
        {"JPEGQuality", "TWizardJpegQualityFrame", "For JPEG images you can define quality and smoothing"},
        {"JPEGColorSpace", "Tti", "Specify the desired color space for the Jpeg"},
        {"PDFTIFFCombine", "TPDFWizardTiffCombineFrame",
         "You can split pdf to separate files or combine into one multipage tiff"},
        {"PDFImageCombine", "TPDFWizardImageCombineFrame",
         "You can write every page to separate file\nor combine them to one large file"},
        {"ImagePages", "TImageFilePagesWizardFrame", "How the converter process pages"},
    };
    for (const auto& Row : Rows) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(QLatin1String(Row.Name));
        // Stops the test on a missing name, because the next lines go through the pointer.
        ASSERT_NE(FrameClass, nullptr) << Row.Name;
        EXPECT_EQ(FrameClass->ClassName, QLatin1String(Row.Class));
        EXPECT_EQ(FrameClass->Create(nullptr)->Label1->text(), QLatin1String(Row.Heading)) << Row.Name;
    }
}

// The loaded 1000 x 500 at 100 dpi is the reference for all recalculation while the proportions
// are constrained. Each step types into one field and checks what the other two become.
TEST(PictureJpegPages, PictureSizeKeepsProportionsAgainstTheSource)
{
    THTM Options;
    Options.Picture()->SetWidth(1000);
    Options.Picture()->SetHeight(500);
    Options.Picture()->SetDPI(100);
    Options.Picture()->SetSizeType(pstSize);
    const auto Page = OpenPage<TWizardPictureSizeFrame>(Options);
    ASSERT_TRUE(Page->rbSetSize->isChecked());
    EXPECT_TRUE(Page->gbImageSize->isEnabled());
    EXPECT_FALSE(Page->edDPI->isEnabled());
    ASSERT_TRUE(Page->cbConstrain->isChecked());

    const struct
    {
        TSpinEdit* Edit;
        const char* Typed;
        int Width, Height, DPI;
    } Steps[] = {
        {Page->edWidth, "2000", 2000, 1000, 200},
        {Page->edDPI, "300", 3000, 1500, 300},
        {Page->edDPI, "30", 3000, 1500, 30},
        {Page->edHeight, "250", 500, 250, 50},
    };
    for (const auto& Step : Steps) {
        Step.Edit->SetText(QLatin1String(Step.Typed));
        EXPECT_EQ(Page->edWidth->Value(), Step.Width) << Step.Typed;
        EXPECT_EQ(Page->edHeight->Value(), Step.Height) << Step.Typed;
        // The resolution is compared as text, so it is what the field shows that counts.
        EXPECT_EQ(Page->edDPI->Text(), QString::number(Step.DPI)) << Step.Typed;
    }

    // Only one side can be edited at a time: choosing the resolution disables the size box and
    // enables edDPI.
    Page->rbSetDPI->click();
    EXPECT_FALSE(Page->gbImageSize->isEnabled());
    EXPECT_TRUE(Page->edDPI->isEnabled());
    Page->edDPI->SetText(QStringLiteral("150"));
    Page->cbStore->setChecked(true);
    Page->Save();
    EXPECT_EQ(Options.Picture()->SizeType(), pstDPI);
    EXPECT_EQ(Options.Picture()->DPI(), 150);
    // The width still follows the typed resolution: 1000 x 150 / 100 = 1500.
    EXPECT_EQ(Options.Picture()->Width(), 1500);
    EXPECT_TRUE(Options.Picture()->StoreSize());
    // Saving the picture page has to carry the resolution over to the JPEG options as well.
    EXPECT_EQ(Options.JPEG()->DPI(), 150) << "the resolution goes through its setter";
}

// A side of 1 or 0 gives no usable ratio. The box is then disabled and also unchecked, and its
// picture is hidden, so that no recalculation starts from such a size.
TEST(PictureJpegPages, PictureSizeWithoutProportionsCannotConstrain)
{
    for (const auto& [Width, Height] : {std::pair{1, 500}, std::pair{800, 1}, std::pair{0, 0}}) {
        THTM Options;
        Options.Picture()->SetWidth(Width);
        Options.Picture()->SetHeight(Height);
        Options.Picture()->SetSizeType(pstSize);
        const auto Page = OpenPage<TWizardPictureSizeFrame>(Options);
        EXPECT_FALSE(Page->cbConstrain->isEnabled()) << Width << 'x' << Height;
        EXPECT_FALSE(Page->cbConstrain->isChecked()) << Width << 'x' << Height;
        EXPECT_FALSE(Page->imgConstrain->isVisibleTo(Page.get()));
    }
}

TEST(PictureJpegPages, ConstrainBoxShowsItsPictureAndRecalculates)
{
    THTM Options;
    Options.Picture()->SetWidth(400);
    Options.Picture()->SetHeight(300);
    Options.Picture()->SetSizeType(pstSize);
    const auto Page = OpenPage<TWizardPictureSizeFrame>(Options);
    // The box starts checked, since 400 x 300 has usable proportions, so this first click turns it
    // off.
    Page->cbConstrain->click();
    EXPECT_FALSE(Page->imgConstrain->isVisibleTo(Page.get()));
    Page->edWidth->SetText(QStringLiteral("800"));
    EXPECT_EQ(Page->edHeight->Value(), 300) << "no recalculation without proportions";
    // Turning the box on again recalculates at once from the width: 800 x 300 / 400 = 600.
    Page->cbConstrain->click();
    EXPECT_TRUE(Page->imgConstrain->isVisibleTo(Page.get()));
    EXPECT_EQ(Page->edHeight->Value(), 600);
}

// With QualitySet off the page shows 80 for the quality. Save must not turn that shown value into
// an explicit setting unless the user has changed it.
TEST(PictureJpegPages, JpegQualityBarAndEditFollowEachOther)
{
    THTM Options;
    Options.JPEG()->SetQualitySet(false);
    const auto Page = OpenPage<TWizardJpegQualityFrame>(Options);
    EXPECT_EQ(Page->Quality.Edit->Value(), 80);
    EXPECT_EQ(Page->Quality.Bar->value(), 80);
    // The slider and the edit field are tested in opposite directions, quality from the bar and
    // smoothing from the edit.
    Page->Quality.Bar->setValue(75);
    EXPECT_EQ(Page->Quality.Edit->Value(), 75);
    Page->Smoothing.Edit->SetValue(40);
    EXPECT_EQ(Page->Smoothing.Bar->value(), 40);
    EXPECT_FALSE(Page->gbDPI->isVisibleTo(Page.get())) << "the picture options set the resolution";

    // Puts both values back to what the page showed when opened. Save compares values and not
    // whether a control was touched, so nothing is written.
    Page->Quality.Bar->setValue(80);
    Page->Smoothing.Bar->setValue(0);
    Page->Save();
    EXPECT_FALSE(Options.JPEG()->QualitySet()) << "unchanged values are not written";
    Page->Smoothing.Edit->SetValue(40);
    Page->Save();
    EXPECT_EQ(Options.JPEG()->Smoothing(), 40);
    EXPECT_EQ(Options.JPEG()->Quality(), 80);
    Page->Quality.Edit->SetValue(75);
    Page->Save();
    EXPECT_EQ(Options.JPEG()->Quality(), 75);
    EXPECT_TRUE(Options.JPEG()->QualitySet());
}

// Without picture options the JPEG page has to offer the resolution itself. A stored 0 stands for
// "as source", and any other value is a set resolution.
TEST(PictureJpegPages, JpegResolutionAsSourceOrSet)
{
    TJpegOnlyProperties Options;
    const auto Page = OpenPage<TWizardJpegQualityFrame>(Options);
    EXPECT_TRUE(Page->gbDPI->isVisibleTo(Page.get()));
    EXPECT_TRUE(Page->rbDPISet->isChecked());
    EXPECT_EQ(Page->edDPI->Value(), 300);
    EXPECT_TRUE(Page->edDPI->isEnabled());
    Page->rbDPIAsSource->click();
    EXPECT_FALSE(Page->edDPI->isEnabled());
    Page->Save();
    EXPECT_EQ(Options.JPEG()->DPI(), 0);

    // A second page on the same options shows that the stored 0 is read back as the "as source"
    // button.
    const auto Again = OpenPage<TWizardJpegQualityFrame>(Options);
    EXPECT_TRUE(Again->rbDPIAsSource->isChecked());
    Again->rbDPISet->click();
    Again->edDPI->SetValue(600);
    Again->Save();
    EXPECT_EQ(Options.JPEG()->DPI(), 600);
}

// The position in the group is stored directly as the enumeration value, so the order of the items
// must match the order of the enumeration.
TEST(PictureJpegPages, ColorSpaceIsTheItemIndex)
{
    THTM Options;
    const auto Page = OpenPage<Tti>(Options);
    EXPECT_EQ(Page->rgColorSpace->Items().size(), 5);
    EXPECT_EQ(Page->rgColorSpace->ItemIndex(), int(ioJPEG_YCbCr));
    Page->rgColorSpace->SetItemIndex(int(ioJPEG_CMYK));
    Page->Save();
    EXPECT_EQ(Options.JPEG()->ColorSpace(), ioJPEG_CMYK);
}

// One check box drives two options that must stay opposite: bSeparateFiles when checked,
// SingleImage when not.
TEST(PictureJpegPages, TiffCombineSplitsOrCombines)
{
    TPDFConvertProperties Options;
    const auto Page = OpenPage<TPDFWizardTiffCombineFrame>(Options);
    EXPECT_FALSE(Page->cbSeparatePages->isChecked());
    Page->cbSeparatePages->setChecked(true);
    Page->Save();
    EXPECT_TRUE(Options.bSeparateFiles());
    EXPECT_FALSE(Options.SingleImage());
    Page->cbSeparatePages->setChecked(false);
    Page->Save();
    EXPECT_FALSE(Options.bSeparateFiles());
    EXPECT_TRUE(Options.SingleImage());
}

TEST(PictureJpegPages, ImageCombineStates)
{
    const struct
    {
        bool Combine;
        bool ByHeight;
        int Height;
        bool SavedSeparate;
        int SavedHeight;
    } Cases[] = {
        {true, false, 4, false, -1},
        {false, false, 4, true, -1},
        {false, true, 4, true, -1},
        {true, true, 4, false, 4},
    };
    for (const auto& Case : Cases) {
        TPDFConvertProperties Options;
        const auto Page = OpenPage<TPDFWizardImageCombineFrame>(Options);
        Page->cbCombine->setChecked(Case.Combine);
        (Case.ByHeight ? Page->rbPagesByHeight : Page->rbAllPages)->setChecked(true);
        Page->edPagesByHeight->SetValue(Case.Height);
        Page->edPages->SetValue(2);
        Page->Save();
        EXPECT_EQ(Options.bSeparateFiles(), Case.SavedSeparate) << Case.Combine << Case.ByHeight;
        EXPECT_EQ(Options.PagesByHeight(), Case.SavedHeight) << Case.Combine << Case.ByHeight;
        // Unlike the height, the width is saved in each case, even when the pages go to separate
        // files.
        EXPECT_EQ(Options.PagesByWidth(), 2);
    }
}

TEST(PictureJpegPages, ImageCombineLoadsItsControls)
{
    TPDFConvertProperties Options;
    Options.SetbSeparateFiles(true);
    // A positive height takes precedence over bSeparateFiles when loading, so cbCombine is checked
    // although separate files are set.
    Options.SetPagesByHeight(3);
    auto Page = OpenPage<TPDFWizardImageCombineFrame>(Options);
    EXPECT_TRUE(Page->cbCombine->isChecked()) << "pages by height combine";
    EXPECT_TRUE(Page->rbPagesByHeight->isChecked());
    EXPECT_EQ(Page->edPagesByHeight->Value(), 3);
    EXPECT_TRUE(Page->edPagesByHeight->isEnabled());

    // With 0 there is no height to combine by, and bSeparateFiles, still true, decides.
    Options.SetPagesByHeight(0);
    Page = OpenPage<TPDFWizardImageCombineFrame>(Options);
    EXPECT_FALSE(Page->cbCombine->isChecked());
    EXPECT_TRUE(Page->rbAllPages->isChecked());
    EXPECT_FALSE(Page->edPages->isEnabled());
    EXPECT_FALSE(Page->gbPagesByHeight->isEnabled());
    EXPECT_FALSE(Page->edPagesByHeight->isEnabled());
    // Combining enables edPages, but edPagesByHeight has to wait until rbPagesByHeight is chosen
    // as well.
    Page->cbCombine->click();
    EXPECT_TRUE(Page->edPages->isEnabled());
    EXPECT_FALSE(Page->edPagesByHeight->isEnabled());
}

// The layouts on offer come from the image features of the current format, here JPG. Without
// iffMosaic both the button and its frame are hidden.
TEST(PictureJpegPages, ImagePagesMosaicOnlyWhereSupported)
{
    for (const bool Mosaic : {false, true}) {
        THTM Options;
        Options.SetConvertType(THTM::htJPG);
        Options.JPEG()->SetImageFeatures(Mosaic ? TImageFormatFeatures{iffOneLongPage, iffBreakByPages, iffMosaic}
                                                : TImageFormatFeatures{iffOneLongPage, iffBreakByPages});
        const auto Page = OpenPage<TImageFilePagesWizardFrame>(Options);
        // isVisibleTo tells whether the control would show if the page did, so the page need not
        // be on screen.
        EXPECT_EQ(Page->rbMosaic->isVisibleTo(Page.get()), Mosaic);
        EXPECT_EQ(Page->MosaicFrame->isVisibleTo(Page.get()), Mosaic);
    }
}

TEST(PictureJpegPages, ImagePagesSaveTheChosenLayout)
{
    THTM Options;
    Options.SetConvertType(THTM::htJPG);
    Options.JPEG()->SetImageFeatures({iffOneLongPage, iffBreakByPages, iffMosaic});
    // A width of 0 stands for an automatically calculated one: it checks cbAutoCalcWidth and locks
    // the width field.
    Options.JPEG()->SetOnePageWidth(0);
    auto Page = OpenPage<TImageFilePagesWizardFrame>(Options);
    EXPECT_TRUE(Page->rbOneFile->isChecked());
    EXPECT_TRUE(Page->cbAutoCalcWidth->isChecked());
    EXPECT_FALSE(Page->edJpegWidth->isEnabled());
    EXPECT_FALSE(Page->MosaicFrame->edWidth->isEnabled());
    Page->cbAutoCalcWidth->click();
    EXPECT_TRUE(Page->edJpegWidth->isEnabled());
    Page->edJpegWidth->SetValue(1200);
    Page->Save();
    EXPECT_EQ(Options.JPEG()->OnePageWidth(), 1200);
    EXPECT_EQ(Options.JPEG()->ImageOptions(), iffOneLongPage);

    // The settings of the two layouts exclude each other: choosing the mosaic enables its frame's
    // fields and disables the width of the single long page.
    Page->rbMosaic->click();
    EXPECT_TRUE(Page->MosaicFrame->edWidth->isEnabled());
    EXPECT_FALSE(Page->lbWidth->isEnabled());
    Page->MosaicFrame->edWidth->SetValue(640);
    Page->MosaicFrame->edHeight->SetValue(480);
    Page->MosaicFrame->edBkgnd->SetSelectedColor(0x0000FF);
    Page->Save();
    EXPECT_EQ(Options.JPEG()->ImageOptions(), iffMosaic);
    EXPECT_EQ(Options.JPEG()->Mosaic()->Width, 640);
    EXPECT_EQ(Options.JPEG()->Mosaic()->Height, 480);
    EXPECT_EQ(Options.JPEG()->Mosaic()->Background, 0x0000FF);

    // Opened anew to show that the saved layout and mosaic size are loaded, not just kept by the
    // old page's controls.
    Page = OpenPage<TImageFilePagesWizardFrame>(Options);
    EXPECT_TRUE(Page->rbMosaic->isChecked());
    EXPECT_EQ(Page->MosaicFrame->edWidth->Value(), 640);
}

TEST(PictureJpegPages, ImagePagesNeedImageFormatOptions)
{
    TPDFConvertProperties Options;
    Options.SetConvertTypeStr(QStringLiteral("PDF"));
    auto Page = std::make_unique<TImageFilePagesWizardFrame>();
    // Called outside the check, so that only an exception from Prepare counts. Prepare has to
    // refuse options whose type has no image format settings for the page to edit.
    Page->SetProperties(&Options);
    EXPECT_THROW(Page->Prepare(), EConvertError);
}

}  // namespace

#include "picture_jpeg_combine_pages_test.moc"
