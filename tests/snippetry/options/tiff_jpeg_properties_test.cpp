/*
 * Checks how the TIFF and JPEG option groups turn their settings into writer parameters, wizard
 * page answers and marks for values chosen by the user. The larger tests run a table of cases,
 * each on fresh objects, so that no setting carries over from one row to the next. For writer
 * parameters the options are set first, then PrepareIO fills a parameter block that already holds
 * a bitmap. The last test also asks the meta-objects which properties are stored.
 */
#include "snippetry/options/tiff_jpeg_properties.h"

#include "image_groups_fixture.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

namespace {

// One flat colour with unequal channels, so a conversion to grey shows in any pixel.
QImage ColourBitmap()
{
    QImage Bitmap(8, 8, QImage::Format_ARGB32);
    Bitmap.fill(QColor(200, 30, 30));
    return Bitmap;
}

TEST(TiffJpegOptions, PrepareIOFillsTheWriterParameters)
{
    struct TCase
    {
        TIOTIFFCompression Compression;
        TTIFFColorType Colors;
        int Bits;
        int Samples;
        TIOTIFFPhotometInterpret Photometric;
        TIOJPEGColorspace JPEGColor;
        QImage::Format Format;
    };
    // The format ColourBitmap delivers; a row that expects it says that PrepareIO did not convert
    // the bitmap.
    const QImage::Format Kept = QImage::Format_ARGB32;
    // Compression can outrank the colours: G4FAX with true colour still gives 1 bit, 1 sample and
    // a mono bitmap, and JPEG with tctBW gives 3 samples of 8 bits with a grey JPEG colour space.
    // LZW with tctBW sets 1 bit and 1 sample but leaves the bitmap as it is.
    const TCase Cases[] = {
        {ioTIFF_G4FAX, tctTrueColor, 1, 1, ioTIFF_WHITEISZERO, ioJPEG_CMYK, QImage::Format_Mono},
        {ioTIFF_CCITT1D, tctAuto, 1, 1, ioTIFF_WHITEISZERO, ioJPEG_CMYK, QImage::Format_Mono},
        {ioTIFF_JPEG, tctBW, 8, 3, ioTIFF_CMYK, ioJPEG_GRAYLEV, QImage::Format_RGB888},
        {ioTIFF_LZW, tctBW, 1, 1, ioTIFF_WHITEISZERO, ioJPEG_CMYK, Kept},
        {ioTIFF_ZIP, tctGrayscale, 8, 3, ioTIFF_CMYK, ioJPEG_CMYK, QImage::Format_RGB888},
        {ioTIFF_UNCOMPRESSED, tctTrueColor, 8, 3, ioTIFF_CMYK, ioJPEG_CMYK, QImage::Format_RGB888},
        {ioTIFF_PACKBITS, tct16, 4, 1, ioTIFF_CMYK, ioJPEG_CMYK, Kept},
        {ioTIFF_DEFLATE, tct256, 8, 1, ioTIFF_CMYK, ioJPEG_CMYK, Kept},
        {ioTIFF_LZW, tctAuto, 5, 5, ioTIFF_CMYK, ioJPEG_CMYK, Kept},
        {ioTIFF_OLDJPEG, tctBW, 5, 5, ioTIFF_CMYK, ioJPEG_CMYK, Kept},
    };
    for (const TCase& Case : Cases) {
        TTIFFileProperties Tiff;
        Tiff.SetCompression(Case.Compression);
        Tiff.SetColors(Case.Colors);
        // CMYK serves as a marker in both settings: a row that expects it shows the option passed
        // on unchanged, while another value shows that PrepareIO chose its own.
        Tiff.SetPhotometInterpret(ioTIFF_CMYK);
        Tiff.SetJPEGColorSpace(ioJPEG_CMYK);
        Tiff.SetDPI(200);
        TTIFFWriterParams EnIO;
        // No row expects 5 from a conversion, so a 5 afterwards means that PrepareIO left the
        // count alone, as with tctAuto under LZW.
        EnIO.BitsPerSample = 5;
        EnIO.SamplesPerPixel = 5;
        EnIO.Bitmap = ColourBitmap();
        Tiff.PrepareIO(EnIO);
        const std::string Name = std::to_string(Case.Compression) + "/" + std::to_string(Case.Colors);
        EXPECT_EQ(EnIO.Compression, Case.Compression) << Name;
        EXPECT_EQ(EnIO.XResolution, 200) << Name;
        EXPECT_EQ(EnIO.BitsPerSample, Case.Bits) << Name;
        EXPECT_EQ(EnIO.SamplesPerPixel, Case.Samples) << Name;
        EXPECT_EQ(EnIO.PhotometricInterpretation, Case.Photometric) << Name;
        EXPECT_EQ(EnIO.JPEGColorMode, Case.JPEGColor) << Name;
        EXPECT_EQ(EnIO.Bitmap.format(), Case.Format) << Name;
    }
}

TEST(TiffJpegOptions, GreyscaleBitmapBecomesGreyRGB)
{
    TTIFFileProperties Tiff;
    Tiff.SetColors(tctGrayscale);
    TTIFFWriterParams EnIO;
    EnIO.Bitmap = ColourBitmap();
    Tiff.PrepareIO(EnIO);
    // Compares the channels with each other and not with a fixed level, so the test does not
    // depend on the weights used for the grey value.
    const QColor Pixel = EnIO.Bitmap.pixelColor(3, 3);
    EXPECT_EQ(Pixel.red(), Pixel.green());
    EXPECT_EQ(Pixel.green(), Pixel.blue());
}

TEST(TiffJpegOptions, TiffPagesFollowCompressionAndColours)
{
    struct TCase
    {
        const char* Page;
        TIOTIFFCompression Compression;
        TTIFFColorType Colors;
        bool Expected;
    };
    // Both settings matter for the colour space page: under JPEG it shows for true colour and
    // hides for greyscale. The quality page needs JPEG but shows even with tctBW, and the
    // photometric page hides for both JPEG and G3FAX2D.
    const TCase Cases[] = {
        {"TIFFJPEGColorSpace", ioTIFF_JPEG, tctTrueColor, true},
        {"TIFFJPEGColorSpace", ioTIFF_JPEG, tctGrayscale, false},
        {"tiffjpegcolorspace", ioTIFF_LZW, tctTrueColor, false},
        {"TIFFPhotometInterpret", ioTIFF_LZW, tctTrueColor, true},
        {"TIFFPhotometInterpret", ioTIFF_G3FAX2D, tctTrueColor, false},
        {"TIFFPhotometInterpret", ioTIFF_JPEG, tctTrueColor, false},
        {"TIFFJPEGQuality", ioTIFF_JPEG, tctBW, true},
        {"TIFFJPEGQuality", ioTIFF_PACKBITS, tctBW, false},
        {"TIFFCompression", ioTIFF_PACKBITS, tctBW, true},
        {"ImagePages", ioTIFF_PACKBITS, tctBW, false},
    };
    for (const TCase& Case : Cases) {
        TImageGroupsProperties Props;
        Props.SetConvertType(TImageGroupsProperties::itTIF);
        Props.TIFF()->SetCompression(Case.Compression);
        Props.TIFF()->SetColors(Case.Colors);
        EXPECT_EQ(Props.TIFF()->ShowWizardPage(QLatin1String(Case.Page), &Props), Case.Expected) << Case.Page;
        // Asks the same group again after changing the target alone. A page that was shown a
        // moment ago must now be refused, so the answer has to come from the option set passed in
        // as well as from the group.
        Props.SetConvertType(TImageGroupsProperties::itJPEG);
        EXPECT_FALSE(Props.TIFF()->ShowWizardPage(QLatin1String(Case.Page), &Props)) << "not a TIFF target";
    }
}

TEST(TiffJpegOptions, MultipageNeedsPageBreakingOnOffer)
{
    TTIFFileProperties Tiff;
    Tiff.SetMultipage(false);
    // Page breaking is not on offer yet, so the false just written has no effect on what Multipage
    // returns.
    EXPECT_TRUE(Tiff.Multipage());
    Tiff.SetImageFeatures({iffOneLongPage, iffBreakByPages});
    // Written again after the features were set, since this test expects the flag to count once
    // iffBreakByPages is on offer.
    Tiff.SetMultipage(false);
    EXPECT_FALSE(Tiff.Multipage());
}

TEST(TiffJpegOptions, BilevelCompressionsAndDpiMarks)
{
    TTIFFileProperties Tiff;
    for (TIOTIFFCompression Compression : {ioTIFF_UNCOMPRESSED, ioTIFF_CCITT1D, ioTIFF_G3FAX1D, ioTIFF_G3FAX2D,
                                           ioTIFF_G4FAX, ioTIFF_LZW, ioTIFF_JPEG, ioTIFF_UNKNOWN}) {
        Tiff.SetCompression(Compression);
        // The expected value is a range check and relies on the bilevel compressions being
        // neighbours in the enumeration. A colour compression inserted between ioTIFF_CCITT1D and
        // ioTIFF_G4FAX would make it wrong.
        EXPECT_EQ(Tiff.IsBW(), Compression >= ioTIFF_CCITT1D && Compression <= ioTIFF_G4FAX) << Compression;
    }
    EXPECT_EQ(Tiff.DPI(), 300);
    // Changes the value without marking it as the user's choice; the property write of 600 below
    // does set the mark.
    Tiff.InitDPI(96);
    EXPECT_EQ(Tiff.DPI(), 96);
    EXPECT_FALSE(Tiff.IsUserDPI());
    Tiff.setProperty("DPI", 600);
    EXPECT_TRUE(Tiff.IsUserDPI());
    Tiff.setProperty("ColorSpace", QVariant::fromValue(ioJPEG_CMYK));
    EXPECT_EQ(Tiff.JPEGColorSpace(), ioJPEG_CMYK) << "ColorSpace is a second name";
}

TEST(TiffJpegOptions, JpegQualityMarksAndPersistence)
{
    TJPEGFileProperties Jpeg;
    EXPECT_TRUE(Jpeg.QualitySet());
    EXPECT_EQ(Jpeg.Quality(), 80);
    Jpeg.SetQualitySet(false);
    // Setting the smoothing switches QualitySet back on, although it was turned off one line
    // earlier.
    Jpeg.SetSmoothing(10);
    EXPECT_TRUE(Jpeg.QualitySet());
    Jpeg.SetQuality(200);
    // 200 does not fit into a signed byte and wraps to 200 - 256 = -56.
    EXPECT_EQ(Jpeg.Quality(), qint8(200)) << "kept as an 8-bit signed value";
    EXPECT_TRUE(Jpeg.IsUserDPI());
    // Zero stands for no choice here: it clears the mark that was set before this test wrote any
    // DPI.
    Jpeg.SetDPI(0);
    EXPECT_FALSE(Jpeg.IsUserDPI());
    const QMetaObject& Meta = TJPEGFileProperties::staticMetaObject;
    for (const char* Name : {"Quality", "Smoothing", "QualitySet"})
        EXPECT_FALSE(Meta.property(Meta.indexOfProperty(Name)).isStored()) << Name;
    const QMetaObject& TiffMeta = TTIFFileProperties::staticMetaObject;
    // ColorSpace and JPEGColorSpace share one value, and just the latter is stored, so the value
    // is not saved twice.
    EXPECT_FALSE(TiffMeta.property(TiffMeta.indexOfProperty("ColorSpace")).isStored());
    EXPECT_TRUE(TiffMeta.property(TiffMeta.indexOfProperty("JPEGColorSpace")).isStored());
}

}  // namespace
