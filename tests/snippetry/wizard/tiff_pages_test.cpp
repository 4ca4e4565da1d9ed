/*
 * Opens the TIFF wizard pages on test options and checks what they show after loading and what
 * Save writes back. Colours, compression and photometric interpretation depend on each other, so
 * most tests are tables of combinations. Values are generally set on the shared TIFF properties
 * first and the page opened afterwards, because a page takes its state from them when it opens.
 */
#include "snippetry/wizard/pages/tiff_pages.h"

#include "format_pages_fixture.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <vector>

namespace {

class TiffPages : public ::testing::Test
{
protected:
    TFormatTestProperties Options;
    // Refers into Options, which therefore has to be declared first.
    TTIFFileProperties& TIFF = *Options.TIFF();
};

// Captions in button order, so a position in the list is also the group's item index.
QStringList Items(const TRadioGroup& Group)
{
    QStringList Captions;
    for (int I = 0; I < Group.Count(); ++I)
        Captions << Group.Button(I)->text();
    return Captions;
}

TEST_F(TiffPages, SavingColoursFitsTheCompression)
{
    struct TCase
    {
        TTIFFColorType Colors;
        TIOTIFFCompression Stored;
        TIOTIFFCompression Expected;
    };
    // Black and white can't keep LZW or JPEG and goes to G4FAX, while uncompressed and G3FAX1D
    // stay. True colour and 16 colours replace a fax or CCITT compression with LZW. Automatic
    // colours leave even G4FAX alone.
    const std::vector<TCase> Cases = {
        {tctBW, ioTIFF_LZW, ioTIFF_G4FAX},
        {tctBW, ioTIFF_JPEG, ioTIFF_G4FAX},
        {tctBW, ioTIFF_UNCOMPRESSED, ioTIFF_UNCOMPRESSED},
        {tctBW, ioTIFF_G3FAX1D, ioTIFF_G3FAX1D},
        {tctTrueColor, ioTIFF_G3FAX2D, ioTIFF_LZW},
        {tctTrueColor, ioTIFF_PACKBITS, ioTIFF_PACKBITS},
        {tct16, ioTIFF_CCITT1D, ioTIFF_LZW},
        {tctAuto, ioTIFF_G4FAX, ioTIFF_G4FAX},
    };
    const auto Page = OpenPage<TWizardTiffColorFrame>(Options);
    for (const TCase& Case : Cases) {
        // The page is already open here, so Save has to look at the compression stored now, not at
        // the one found when the page was opened.
        TIFF.SetCompression(Case.Stored);
        // The item index is the enum value itself, so the order of the radio items must follow
        // TTIFFColorType.
        Page->rgColors->SetItemIndex(Case.Colors);
        Page->Save();
        EXPECT_EQ(TIFF.Colors(), Case.Colors);
        EXPECT_EQ(TIFF.Compression(), Case.Expected) << int(Case.Colors) << " " << int(Case.Stored);
    }
}

TEST_F(TiffPages, CompressionButtonsFollowTheColours)
{
    struct TCase
    {
        TTIFFColorType Colors;
        TIOTIFFCompression Stored;
        // Object name of the checked button, or empty when none is checked.
        const char* Checked;
        bool BilevelOpen;
        bool JPEGOpen;
    };
    // A stored compression that the colours rule out moves to a fitting button: JPEG becomes LZW
    // for 256 colours and G4FAX for black and white. ZIP has no button on this page, so nothing is
    // checked.
    const std::vector<TCase> Cases = {
        {tct256, ioTIFF_JPEG, "rbLZW", false, false},       {tctBW, ioTIFF_JPEG, "rbG4FAX", true, false},
        {tctTrueColor, ioTIFF_JPEG, "rbJPEG", false, true}, {tctGrayscale, ioTIFF_PACKBITS, "rbRLE", false, true},
        {tctBW, ioTIFF_G3FAX2D, "rbG3FAX2D", true, false},  {tctTrueColor, ioTIFF_ZIP, "", false, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Checked);
        TIFF.SetColors(Case.Colors);
        TIFF.SetCompression(Case.Stored);
        // A new page for each case, since the colours decide while it opens which buttons are
        // enabled.
        const auto Page = OpenPage<TWizardTiffCompressionFrame>(Options);
        QString Checked;
        for (QRadioButton* Button : Page->gbCompression->findChildren<QRadioButton*>())
            if (Button->isChecked())
                Checked = Button->objectName();
        EXPECT_EQ(Checked, Case.Checked);
        EXPECT_EQ(Page->rbG4FAX->isEnabled(), Case.BilevelOpen);
        EXPECT_EQ(Page->rbCCITT1D->isEnabled(), Case.BilevelOpen);
        EXPECT_EQ(Page->rbJPEG->isEnabled(), Case.JPEGOpen);
        EXPECT_TRUE(Page->rbLZW->isEnabled());
    }
}

TEST_F(TiffPages, CompressionPageSavesTheChoiceAndTheResolution)
{
    // ZIP has no button, so the first Save runs with none checked.
    TIFF.SetCompression(ioTIFF_ZIP);
    auto Page = OpenPage<TWizardTiffCompressionFrame>(Options);
    EXPECT_EQ(Page->edDPI->Value(), 300);
    EXPECT_FALSE(Page->edDPI->isHidden());
    Page->Save();
    EXPECT_EQ(TIFF.Compression(), ioTIFF_UNCOMPRESSED) << "no button checked saves uncompressed";
    Page->rbRLE->setChecked(true);
    // 5000 is above the upper limit and arrives in the properties as 2400.
    Page->edDPI->SetValue(5000);
    Page->Save();
    EXPECT_EQ(TIFF.Compression(), ioTIFF_PACKBITS);
    EXPECT_EQ(TIFF.DPI(), 2400);
    // The space at the end belongs to the caption.
    EXPECT_EQ(Page->rbRLE->text(), "RLE compression (packbits) ");

    TPictureTestProperties WithPicture;
    Page = OpenPage<TWizardTiffCompressionFrame>(WithPicture);
    // With these properties the page hides the resolution field together with its label.
    EXPECT_TRUE(Page->edDPI->isHidden());
    EXPECT_TRUE(Page->lbDPI->isHidden());
}

TEST_F(TiffPages, PhotometricListsFitColoursAndCompression)
{
    struct TCase
    {
        TTIFFColorType Colors;
        TIOTIFFCompression Compression;
        QStringList Items;
    };
    // YCBCR is offered with JPEG compression only, and the palette for grayscale and 256 colours
    // but not for true colour. Black and white has a list of its own. The last row pairs 256
    // colours with JPEG, which shows that the list follows the stored values as they are, without
    // correcting them first.
    const std::vector<TCase> Cases = {
        {tctTrueColor, ioTIFF_JPEG, {"RGB", "CMYK", "YCBCR", "CIELAB"}},
        {tctGrayscale, ioTIFF_LZW, {"RGB", "RGB Palette", "CMYK", "CIELAB"}},
        {tctBW, ioTIFF_G4FAX, {"White is Zero", "Black is Zero"}},
        {tct256, ioTIFF_JPEG, {"RGB", "RGB Palette", "CMYK", "YCBCR", "CIELAB"}},
    };
    for (const TCase& Case : Cases) {
        TIFF.SetColors(Case.Colors);
        TIFF.SetCompression(Case.Compression);
        const auto Page = OpenPage<TWizardTIFFPhotometInterpretFrame>(Options);
        EXPECT_EQ(Items(*Page->rgColorSpace), Case.Items);
    }
}

TEST_F(TiffPages, PhotometricValueNotOfferedBecomesTheFirstItem)
{
    TIFF.SetColors(tctBW);
    // CMYK isn't in the black and white list, so the page falls back to item 0, and saving it
    // untouched changes the stored value to "White is Zero".
    TIFF.SetPhotometInterpret(ioTIFF_CMYK);
    auto Page = OpenPage<TWizardTIFFPhotometInterpretFrame>(Options);
    EXPECT_EQ(Page->rgColorSpace->ItemIndex(), 0);
    Page->Save();
    EXPECT_EQ(TIFF.PhotometInterpret(), ioTIFF_WHITEISZERO);

    TIFF.SetColors(tctTrueColor);
    TIFF.SetCompression(ioTIFF_JPEG);
    TIFF.SetPhotometInterpret(ioTIFF_YCBCR);
    Page = OpenPage<TWizardTIFFPhotometInterpretFrame>(Options);
    // The index counts within the list on show: RGB, CMYK, YCBCR, CIELAB. YCBCR is thus 2, and
    // choosing 1 below saves CMYK.
    EXPECT_EQ(Page->rgColorSpace->ItemIndex(), 2);
    Page->rgColorSpace->SetItemIndex(1);
    Page->Save();
    EXPECT_EQ(TIFF.PhotometInterpret(), ioTIFF_CMYK);
}

TEST_F(TiffPages, JPEGColourSpaceAndQuality)
{
    const auto Space = OpenPage<TWizardTIFFJPEGColorSpaceFrame>(Options);
    // Unlike the photometric page, the item index here equals the enum value.
    EXPECT_EQ(Space->rgColorSpace->ItemIndex(), ioJPEG_YCbCr);
    Space->rgColorSpace->SetItemIndex(ioJPEG_CMYK);
    Space->Save();
    EXPECT_EQ(TIFF.JPEGColorSpace(), ioJPEG_CMYK);

    TIFF.SetJPEGQuality(65);
    const auto Quality = OpenPage<TWizardTIFFJpegQualityFrame>(Options);
    EXPECT_EQ(Quality->edQuality->Value(), 65);
    EXPECT_EQ(Quality->QualityBar->value(), 65);
    // The slider and the number field follow each other in both directions. The last change, 90 in
    // the field, is the one saved.
    Quality->QualityBar->setValue(30);
    EXPECT_EQ(Quality->edQuality->Value(), 30);
    Quality->edQuality->SetValue(90);
    EXPECT_EQ(Quality->QualityBar->value(), 90);
    EXPECT_EQ(Quality->QualityBar->tickInterval(), 5);
    Quality->Save();
    EXPECT_EQ(TIFF.JPEGQuality(), 90);
}

}  // namespace
