#include "snippetry/options/formats/pdf/doc_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/options/combine_properties.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using TDoc = TDocConvertProperties;

TEST(DocConvertOptions, Defaults)
{
    TDoc Props;
    EXPECT_EQ(Props.ConvertType(), TDoc::dctRTF);
    EXPECT_EQ(Props.DefaultExt, "rtf");
    EXPECT_TRUE(Props.FontName() == "Consolas" || Props.FontName() == "Courier New");
    EXPECT_EQ(Props.FontSize(), 10);
    EXPECT_TRUE(Props.ConvertOO());
    EXPECT_FALSE(Props.DoNotUseOO());
    EXPECT_EQ(Props.PDFEngine(), 1);
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine));
    EXPECT_EQ(Props.Paper()->Options(), TPaperProperties::TPaperOptions({ppoFitToPage, ppoAutosize}));
    EXPECT_TRUE(Props.JPEG()->ImageFeatures().Contains(iffMosaic));
    EXPECT_TRUE(Props.TIFF()->ImageFeatures().Contains(iffBreakByPages));
}

TEST(DocConvertOptions, FontStyleStrOnlyWhileTheFontIsChosen)
{
    TDoc Props;
    Props.SetFontStyle(fsBold);
    EXPECT_EQ(Props.FontStyleStr(), "");
    Props.SetFontStyleStr(QStringLiteral("ub"));
    EXPECT_EQ(Props.FontStyle(), TFontStyles(fsBold | fsUnderline));
    EXPECT_EQ(Props.FontStyleStr(), "BU");
    Props.SetSetupFont(false);
    EXPECT_EQ(Props.FontStyleStr(), "");
}

TEST(DocConvertOptions, CmdFontKeysOnlyAfterSetupFont)
{
    TDoc Props;
    EXPECT_EQ(Props.cmdFontName(), "");
    EXPECT_EQ(Props.cmdFontSize(), 0);
    // Generic property access, as the command-line writer reads the keys.
    EXPECT_EQ(Props.property("cmdFontName").toString(), "");

    struct Case
    {
        const char* Property;
        QVariant Value;
    };
    for (const Case& C : {Case{"cmdFontName", QStringLiteral("Arial")}, Case{"cmdFontSize", 14},
                          Case{"FontStyleStr", QStringLiteral("i")}, Case{"CharSpacing", 2}}) {
        TDoc Fresh;
        ASSERT_TRUE(Fresh.setProperty(C.Property, C.Value));
        EXPECT_TRUE(Fresh.SetupFont()) << C.Property;
    }
    Props.SetcmdFontName(QStringLiteral("Arial"));
    EXPECT_EQ(Props.cmdFontName(), "Arial");
    EXPECT_EQ(Props.cmdFontSize(), 10);
}

TEST(DocConvertOptions, DoNotUseOONegatesConvertOO)
{
    TDoc Props;
    Props.SetDoNotUseOO(true);
    EXPECT_FALSE(Props.ConvertOO());
    Props.SetConvertOO(true);
    EXPECT_FALSE(Props.DoNotUseOO());
}

TEST(DocConvertOptions, ConvertTypeSetsExtensionAndPixelPaperSizes)
{
    TDoc Props;
    struct Case
    {
        TDoc::TDocConvertType Type;
        const char* Ext;
        bool Pixels;
    };
    for (const Case& C :
         {Case{TDoc::dctJPG, "jpg", true}, Case{TDoc::dctXLS, "xlsx", false}, Case{TDoc::dctUniTxt, "txt", false},
          Case{TDoc::dctEMF, "emf", true}, Case{TDoc::dctPDF, "pdf", false}, Case{TDoc::dctPNG, "png", true}}) {
        Props.SetConvertType(C.Type);
        EXPECT_EQ(Props.DefaultExt, C.Ext);
        EXPECT_EQ(Props.Paper()->WizardOptions().testFlag(pwoAllowSizeInPixels), C.Pixels) << C.Ext;
    }
}

TEST(DocConvertOptions, NamePartIntervalStr)
{
    TDoc Owner;
    TCombineProperties Combine(&Owner);
    Combine.SetNamePartIntervalStr(QStringLiteral("0,8"));
    EXPECT_EQ(Combine.CombineBy(), byNone);
    EXPECT_EQ(Combine.NamePartLast(), 8);
    EXPECT_EQ(Combine.NamePartIntervalStr(), "") << "only while grouping by name part";
    Combine.SetNamePartIntervalStr(QStringLiteral("3-8"));
    EXPECT_EQ(Combine.CombineBy(), byNamePart);
    EXPECT_EQ(Combine.NamePartIntervalStr(), "3,8");
    Combine.SetNamePartIntervalStr(QStringLiteral("x,y"));
    EXPECT_EQ(Combine.NamePartFirst(), 0);
    EXPECT_EQ(Combine.NamePartIntervalStr(), "");
}

TEST(DocConvertOptions, CombineBySwitchesCombineFiles)
{
    TDoc Owner;
    TCombineProperties Combine(&Owner);
    EXPECT_EQ(Combine.BlankFileSizeLimit(), 1000);
    EXPECT_EQ(Combine.WordDelimiters(), ",.; -_");
    for (const TCombineByType By : {byOneFile, byFolder, byOneFile, byWords, byBlankPage, byNone}) {
        Combine.SetCombineBy(By);
        EXPECT_EQ(Owner.CombineFiles(), By == byOneFile);
        EXPECT_EQ(Combine.CombineBy(), By);
    }
}

class DocConvertPages : public ::testing::Test
{
protected:
    void AddSources(TDoc& Props, int Count, const char* Ext = "docx")
    {
        for (int I = 0; I < Count; ++I)
            Props.List().Add(Dir.filePath(QStringLiteral("src%1.").arg(I) + QLatin1String(Ext)));
    }
    QTemporaryDir Dir;
};

TEST_F(DocConvertPages, ShowWizardPageRules)
{
    struct Case
    {
        int Sources;
        TDoc::TDocConvertType Type;
        const char* Page;
        bool Shown;
    };
    const Case Cases[] = {
        {2, TDoc::dctTIFF, "SelectFolderCombine", true},
        {2, TDoc::dctTIFF, "SelectFolder", false},
        {2, TDoc::dctRTF, "SelectFolderCombine", false},
        {2, TDoc::dctRTF, "selectfolder", true},
        {2, TDoc::dctPDF, "SelectFolderCombine", true},
        {1, TDoc::dctTIFF, "SelectFolderCombine", false},
        {1, TDoc::dctRTF, "SelectFolder", false},
        {1, TDoc::dctJPG, "PaperMargins", true},
        {1, TDoc::dctRTF, "PaperMargins", false},
        {1, TDoc::dctGIF, "PaperOrientation", true},
        {1, TDoc::dctPNG, "PaperSize", true},
        {1, TDoc::dctJPG, "PaperSize", false},
        {1, TDoc::dctDOC, "Header", true},
        {1, TDoc::dctRTF, "Footer", false},
        {1, TDoc::dctRTF, "DocFont", true},
    };
    for (const Case& C : Cases) {
        TDoc Props;
        AddSources(Props, C.Sources);
        Props.SetConvertType(C.Type);
        EXPECT_EQ(Props.ShowWizardPage(QLatin1String(C.Page)), C.Shown) << C.Page << " " << C.Type;
    }
}

TEST_F(DocConvertPages, PaperPagesOfImageTargetsFollowPageBreaking)
{
    TDoc Props;
    AddSources(Props, 1);
    Props.SetConvertType(TDoc::dctJPG);
    EXPECT_FALSE(Props.wizardShowPictureSize());
    Props.JPEG()->SetImageOptions(iffBreakByPages);
    EXPECT_TRUE(Props.wizardShowImagePages());
    EXPECT_TRUE(Props.wizardShowPictureSize());
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperOrientation")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PaperSize"))) << "the picture size replaces it";
    Props.SetConvertType(TDoc::dctRTF);
    EXPECT_FALSE(Props.wizardShowImagePages());
}

TEST_F(DocConvertPages, TextSourceNeedsFont)
{
    TDoc Props;
    AddSources(Props, 1, "txt");
    EXPECT_FALSE(Props._IsNeedFont()) << "known only after InitDestination";
    ASSERT_TRUE(Props.InitDestination());
    EXPECT_TRUE(Props._IsNeedFont());
    Props.SetConvertType(TDoc::dctTxt);
    EXPECT_FALSE(Props._IsNeedFont());
    TDoc Other;
    AddSources(Other, 2, "docx");
    ASSERT_TRUE(Other.InitDestination());
    EXPECT_FALSE(Other._IsNeedFont());
}

TEST(DocConvertOptions, ExportFilterRemovesHtmlAndHtm)
{
    EXPECT_EQ(TDoc::BuildExportFilter(QString()), "doc;docx;docm;dotm;txt;rtf;rvf;odt;");
    EXPECT_EQ(TDoc::BuildExportFilter(QStringLiteral("wpd;html;htm;xhtml;wri;HTM;")),
              "doc;docx;docm;dotm;txt;rtf;rvf;odt;wpd;xhtml;wri;");
    // No text converters exist on this platform unless registered.
    EXPECT_TRUE(TDoc::ExportFilter().startsWith(QLatin1String("doc;docx;docm;dotm;txt;rtf;rvf;odt;")));
    EXPECT_FALSE(TDoc::ExportFilter().contains(QLatin1String(";htm;")));
}

}  // namespace
