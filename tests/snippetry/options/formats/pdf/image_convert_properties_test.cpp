/*
 * Checks how TImageConvertProperties turns setters, command-line text and source files into
 * derived values such as the extension, output names, sizes, grouping and wizard answers. Most
 * tests build a fresh object, apply settings in sequence and read the getters, so a later
 * expectation often rests on state left by earlier calls. Changing the convert type is the central
 * step: it refreshes the extension and can undo a grouping that the new type doesn't support. The
 * tests near the end put real files into the fixture's temporary folder and let InitDestination
 * read them, which fills the format options from the source.
 */
#include "snippetry/options/formats/pdf/image_convert_properties.h"

#include "platform/image/tiff_writer_fixture.h"
#include "snippetry/foundation/file_list.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

using TImage = TImageConvertProperties;

// GoogleTest builds a new fixture for each test, so the temporary folder starts empty and is
// removed afterwards. AddSources puts paths in the list without creating files; tests that use it
// depend on names and extensions alone.
class ImageConvertOptions : public ::testing::Test
{
protected:
    QString Source(const QString& Name) const { return Dir.filePath(Name); }
    void AddSources(TImage& Props, const QStringList& Names) const
    {
        for (const QString& Name : Names)
            Props.List().Add(Source(Name));
    }
    QTemporaryDir Dir;
};

TEST_F(ImageConvertOptions, Defaults)
{
    TImage Props;
    EXPECT_EQ(Props.ConvertType(), itBMP);
    // The template's extension needn't match the type, here BMP: GetNameByTemplate puts the type's
    // extension in its place.
    EXPECT_EQ(Props.FileNameTemplate(), "[Name].page##.tif");
    // The rate is the compression value divided by 100, so 7 gives 0.07.
    EXPECT_EQ(Props.J2K_Compression(), 7);
    EXPECT_DOUBLE_EQ(Props.J2KRate(), 0.07);
    EXPECT_EQ(Props.Orientation(), 1);
    EXPECT_EQ(Props.Colors(), ictTrueColor);
    EXPECT_EQ(Props.PCLMode(), TImageConvertTypes::pclGrayscale);
    EXPECT_EQ(Props.PDF_ImageCompression(), ioPDF_LZW);
    EXPECT_FALSE(Props.TIFF()->wizardShowColors());
    EXPECT_EQ(Props.BWMethod()->Threshold, -2);
    EXPECT_EQ(Props.PNG()->Compression(), 5);
    EXPECT_EQ(Props.Image(), nullptr);
    EXPECT_EQ(Props.OCR()->Mode, ocrFast);
    // Same form that SetCmdPagesPerFile parses: one page across and 0 as the second number.
    EXPECT_EQ(Props.CmdPagesPerFile(), "1x0");
    EXPECT_EQ(TImage::ConvertTypeExt(itimXPM), "xpm");
    EXPECT_EQ(TImage::ConvertTypeExt(itPrint), "");
}

TEST_F(ImageConvertOptions, ResizeTextInPixelsAndInches)
{
    struct Case
    {
        const char* Text;
        int Width, Height;
    };
    // A fraction or an "i" makes the numbers inches at 96 pixels each: 6.5 * 96 = 624 and 4 * 96 =
    // 384. In "6,5 x 4" the comma is a decimal mark, and the fraction in the width makes the
    // height inches as well. Text without a number gives 0, and a lone number sets the width and
    // leaves the height at 0.
    for (const Case& C : {Case{"640x480", 640, 480}, Case{"6.5x4i", 624, 384}, Case{"6,5 x 4", 624, 384},
                          Case{"i2x1i", 192, 96}, Case{"wide", 0, 0}, Case{"800", 800, 0}}) {
        TImage Props;
        Props.SetResizeText(QLatin1String(C.Text));
        EXPECT_EQ(Props.ResizeWidth(), C.Width) << C.Text;
        EXPECT_EQ(Props.ResizeHeight(), C.Height) << C.Text;
        // A usable width turns resizing on as a thumbnail; "wide" yields width 0 and leaves the
        // type at irtNone.
        EXPECT_EQ(Props.ResizeType(), C.Width > 0 ? irtThumbnail : irtNone) << C.Text;
    }
    TImage Chosen;
    // The type has to be set before the text here, to show that the text replaces irtNone but not
    // a type already chosen.
    Chosen.SetResizeType(irtStretch);
    Chosen.SetResizeText(QStringLiteral("640x480"));
    EXPECT_EQ(Chosen.ResizeType(), irtStretch) << "an explicit choice stays";
    EXPECT_EQ(Chosen.ResizeText(), "640 x 480");
}

TEST_F(ImageConvertOptions, CropTextAndRealImageSize)
{
    TImage Props;
    // The size is set by hand in place of a loaded image, since RealImageSize subtracts the crop
    // from these two values.
    Props.Params().Width = 800;
    Props.Params().Height = 600;
    // The order is left, top, right, bottom: 800 - 10 - 30 = 760 and 600 - 20 - 40 = 540.
    Props.SetCropText(QStringLiteral("10-20-30-40"));
    EXPECT_EQ(Props.CropText(), "");
    EXPECT_EQ(Props.RealImageSize(), (TPoint{760, 540}));
    // "x", "X" and "-" can be mixed as separators. Ten off each side gives 780 by 580.
    Props.SetCropText(QStringLiteral("10x10X10-10"));
    EXPECT_EQ(Props.RealImageSize(), (TPoint{780, 580}));
    // Parts that are missing or not numeric become 0 instead of keeping the 10 set just before.
    Props.SetCropText(QStringLiteral("5-a"));
    EXPECT_EQ(Props.CropLeft(), 5);
    EXPECT_EQ(Props.CropTop(), 0);
    EXPECT_EQ(Props.CropBottom(), 0);
}

TEST_F(ImageConvertOptions, GetNameByTemplate)
{
    TImage Props;
    Props.SetConvertType(itTIF);
    // The TIFF type's extension is "tiff".
    EXPECT_EQ(Props.GetNameByTemplate(QStringLiteral("/In/scan.tif"), 3, 12, 0, 0), "/In/scan.page03.tiff");
    // "##" is padded to the number of digits in the page count: page 3 of 12 gives 03, of 120
    // gives 003, and page 1 of 9 below gives just 1.
    EXPECT_EQ(Props.GetNameByTemplate(QStringLiteral("/In/scan.tif"), 3, 120, 0, 0), "/In/scan.page003.tiff");
    Props.SetFileNameTemplate(QStringLiteral("[NAME]_#_%col_%ROW.png"));
    // A single "#" is not padded, macro names ignore case, and column 3 becomes 03. The "#" that
    // belongs to the source name a#b must survive, so the name can't be inserted before the page
    // marks are replaced.
    EXPECT_EQ(Props.GetNameByTemplate(QStringLiteral("/In/a#b.jpg"), 7, 12, 3, 11), "/In/a#b_7_03_11.tiff");
    // A blank template falls back to the default one, "[Name].page##".
    Props.SetFileNameTemplate(QStringLiteral("  "));
    EXPECT_EQ(Props.GetNameByTemplate(QStringLiteral("/x/p.bmp"), 1, 9, 0, 0), "/x/p.page1.tiff");
}

TEST_F(ImageConvertOptions, WMFAndPXMExtensionRules)
{
    TImage Props;
    // Subtype and packing are stored while the type is still BMP and take effect on the extension
    // once the type becomes WMF.
    Props.SetWMFType(iwtWMF);
    Props.SetWMF_Packed(true);
    EXPECT_EQ(Props.DefaultExt, "bmp") << "only while the type is WMF";
    Props.SetConvertType(itWMF);
    EXPECT_EQ(Props.DefaultExt, "wmz");
    Props.SetWMFType(iwtEMF);
    EXPECT_EQ(Props.DefaultExt, "emz");
    Props.SetWMF_Packed(false);
    EXPECT_EQ(Props.DefaultExt, "emf");
    // itcadWWMF is not kept as a type of its own: it is stored as itWMF and switches the subtype,
    // EMF at this point, back to WMF.
    Props.SetConvertType(itcadWWMF);
    EXPECT_EQ(Props.ConvertType(), itWMF);
    EXPECT_EQ(Props.WMFType(), iwtWMF);
    EXPECT_EQ(Props.DefaultExt, "wmf");

    Props.SetPXM_Type(iptPBM);
    EXPECT_EQ(Props.DefaultExt, "wmf");
    Props.SetConvertType(itPXM);
    EXPECT_EQ(Props.DefaultExt, "pbm");
    Props.SetPXM_Type(iptPGM);
    EXPECT_EQ(Props.DefaultExt, "pgm");
    // SetConvertType wrote the extension valid at that moment, pbm. The later change to iptPGM
    // moved DefaultExt to pgm and left the template as it was.
    EXPECT_EQ(Props.FileNameTemplate(), "[Name].page##.pbm") << "the template follows the type";
}

TEST_F(ImageConvertOptions, DestinationWithWmfExtensionChoosesWmf)
{
    TImage Props;
    AddSources(Props, {QStringLiteral("a.png")});
    Props.SetConvertType(itWMF);
    QString CmdType;
    // The extension of the destination selects the metafile subtype, without a call to SetWMFType.
    Props.CmdSetDestination(Source(QStringLiteral("out.wmf")), CmdType);
    EXPECT_EQ(Props.WMFType(), iwtWMF);
    EXPECT_EQ(Props.DefaultExt, "wmf");
}

TEST_F(ImageConvertOptions, CombineFilesRules)
{
    TImage Props;
    AddSources(Props, {QStringLiteral("a.png"), QStringLiteral("b.png")});
    Props.SetConvertType(itTIF);
    // Turning combining on moves the grouping from none to one file, but doesn't replace a more
    // specific grouping such as byFolder. Turning it off resets the grouping in either case.
    Props.SetCombineFiles(true);
    EXPECT_EQ(Props.Combine()->CombineBy(), byOneFile);
    Props.Combine()->SetCombineBy(byFolder);
    EXPECT_EQ(Props.Combine()->CombineBy(), byFolder) << "a grouping other than one file stays";
    Props.SetCombineFiles(true);
    EXPECT_EQ(Props.Combine()->CombineBy(), byFolder);
    Props.SetCombineFiles(false);
    EXPECT_EQ(Props.Combine()->CombineBy(), byNone);
    EXPECT_TRUE(Props.GetwizardShowThreads() == false);

    // Combining is switched on first so that the change to GIF has something to clear.
    Props.SetCombineFiles(true);
    Props.SetConvertType(itGIF);
    EXPECT_FALSE(Props.CombineFiles());
    EXPECT_EQ(Props.Combine()->CombineBy(), byNone);

    Props.SetConvertType(itPPTX);
    EXPECT_TRUE(Props.CombineFiles()) << "a presentation holds every source";
    // For PPTX the answer comes from the type itself, so CombineFiles is true although no grouping
    // is set.
    EXPECT_EQ(Props.Combine()->CombineBy(), byNone);
    Props.SetConvertType(itJPG);
    EXPECT_EQ(Props.TransparencyMethod(), tpmNoTransparency);
}

TEST_F(ImageConvertOptions, CmdPagesPerFileAndBackground)
{
    TImage Props;
    struct Case
    {
        const char* Text;
        int X, Y;
    };
    // One object serves all the cases, so this also shows that a missing half is reset, to 1
    // across and 0 down: "ax" gives 1 and 0 right after 4 and 5.
    for (const Case& C : {Case{"3", 3, 0}, Case{"x2", 1, 2}, Case{" 4 x 5 ", 4, 5}, Case{"ax", 1, 0}}) {
        Props.SetCmdPagesPerFile(QLatin1String(C.Text));
        EXPECT_EQ(Props.PagesPerFileX(), C.X) << C.Text;
        EXPECT_EQ(Props.PagesPerFileY(), C.Y) << C.Text;
    }
    Props.SetCmdTransparencyBkgnd(QStringLiteral("#FF0000"));
    EXPECT_EQ(Props.TransparencyBkgnd(), RGBToColor(255, 0, 0));
    EXPECT_EQ(Props.TransparencyMethod(), tpmNoTransparency);
    Props.SetJ2K_Compression(12);
    EXPECT_DOUBLE_EQ(Props.J2KRate(), 0.12);
}

TEST_F(ImageConvertOptions, WizardAnswers)
{
    TImage Props;
    AddSources(Props, {QStringLiteral("a.tif"), QStringLiteral("b.gif")});
    // With two sources, ICO offers combining and asks for no folder; PNG below does ask for one.
    Props.SetConvertType(itICO);
    EXPECT_TRUE(Props.wizardShowCombine());
    EXPECT_TRUE(Props.wizardShowIcoCombine());
    EXPECT_FALSE(Props.wizardShowFolder());
    EXPECT_FALSE(Props.wizardShowMultiResize());
    EXPECT_TRUE(Props.wizardShowTiffAnnotation());
    EXPECT_FALSE(Props.wizardShowKodakPhotoCD());
    EXPECT_TRUE(Props.wizardShowTransparency());
    Props.SetConvertType(itPNG);
    EXPECT_TRUE(Props.wizardShowFolder());
    EXPECT_NE(Props.Image(), nullptr);
    Props.SetConvertType(itJPG);
    EXPECT_TRUE(Props.wizardShowRemoveTransparency()) << "a GIF source";
    Props.SetConvertType(itBMP);
    Props.SetColors(ictBW);
    EXPECT_TRUE(Props.wizardShowBW());
    // 32-bit colour drops the question about removing transparency even though the GIF is still in
    // the list.
    Props.SetColors(ict32bit);
    EXPECT_FALSE(Props.wizardShowRemoveTransparency());
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PDFCompression")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
    Props.SetConvertType(itPDF);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
    EXPECT_TRUE(Props.DelayDeleteFiles());
}

TEST_F(ImageConvertOptions, GetFileExtensionKeepsOriginalJpegAndTiffNames)
{
    TImage Props;
    Props.SetConvertType(itJPG);
    EXPECT_EQ(Props.GetFileExtension(QStringLiteral("a.jpeg")), ".jpg");
    Props.SetKeepOriginalExtension(true);
    EXPECT_EQ(Props.GetFileExtension(QStringLiteral("a.jpeg")), ".jpeg");
    // The source's extension is kept only if it belongs to the target type: .jpeg does for JPG,
    // .png does not.
    EXPECT_EQ(Props.GetFileExtension(QStringLiteral("a.png")), ".jpg");
    Props.SetConvertType(itTIF);
    EXPECT_EQ(Props.GetFileExtension(QStringLiteral("a.g3f")), ".g3f");
}

TEST_F(ImageConvertOptions, LoadFromParamsOfGeneratedTiff)
{
    const QString Name = Source(QStringLiteral("scan.tif"));
    // 16 bits in each of 4 samples make the 64-bit CMYK pixel that the last expectation relies on.
    ASSERT_TRUE(WriteTestTIFF(Name, {64, 32, COMPRESSION_PACKBITS, PHOTOMETRIC_SEPARATED, 16, 4, 200, RESUNIT_INCH}));
    TImage Props;
    Props.List().Add(Name);
    Props.SetConvertType(itJPG);
    // Loads the first source's parameters. The TIFF options are filled from the source although
    // the target is JPG.
    ASSERT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.TIFF()->Compression(), ioTIFF_PACKBITS);
    EXPECT_EQ(Props.TIFF()->PhotometInterpret(), ioTIFF_CMYK);
    EXPECT_EQ(Props.TIFF()->DPI(), 200);
    EXPECT_FALSE(Props.IsTransformed()) << "the source's DPI is no choice of the user's";
    EXPECT_EQ(Props.RealImageSize(), (TPoint{64, 32}));
    EXPECT_TRUE(Props.wizardShowRemoveTransparency()) << "64-bit CMYK";
}

TEST_F(ImageConvertOptions, LoadFromParamsOfGeneratedJpeg)
{
    const QString Name = Source(QStringLiteral("photo.jpg"));
    QImage Image(20, 10, QImage::Format_Grayscale8);
    Image.fill(128);
    // 3780 dots per metre * 0.0254 = 96.01, which is read back as 96.
    Image.setDotsPerMeterX(3780);  // 96 dpi
    ASSERT_TRUE(Image.save(Name, "JPEG", 60));
    TImage Props;
    Props.List().Add(Name);
    Props.SetConvertType(itTIF);
    ASSERT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.TIFF()->Compression(), ioTIFF_JPEG);
    EXPECT_EQ(Props.TIFF()->JPEGColorSpace(), ioJPEG_GRAYLEV);
    EXPECT_EQ(Props.JPEG()->ColorSpace(), ioJPEG_GRAYLEV);
    // A JPEG file carries quantization tables, not the quality number, so the value is an estimate
    // and needs a tolerance.
    EXPECT_NEAR(Props.JPEG()->Quality(), 60, 2);
    EXPECT_EQ(Props.TIFF()->DPI(), 96);
}

TEST_F(ImageConvertOptions, TruncatedSourceKeepsDefaults)
{
    const QString Name = Source(QStringLiteral("cut.jpg"));
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data contains a zero byte, where a write of a
    // plain C string would stop.
    File.write("\xFF\xD8\xFF\xC0\x00\x11", 6);
    File.close();
    TImage Props;
    Props.List().Add(Name);
    // An unreadable header is no failure: the destination is still set up, the size stays 0 by 0
    // and the DPI stays at its default of 300.
    ASSERT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.RealImageSize(), (TPoint{0, 0}));
    EXPECT_EQ(Props.TIFF()->DPI(), 300);
}

}  // namespace
