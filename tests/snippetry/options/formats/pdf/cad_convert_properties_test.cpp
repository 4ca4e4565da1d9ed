#include "snippetry/options/formats/pdf/cad_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/app_components.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using TCAD = TCADConvertProperties;

// Installs a component manager whose scheme lists "CADExtended".
class CadConvertOptions : public ::testing::Test
{
protected:
    void InstallManager(bool WithComponent)
    {
        if (WithComponent) {
            QFile Marker(QDir(Dir.path()).filePath(QStringLiteral("CADExtended.cav")));
            ASSERT_TRUE(Marker.open(QIODevice::WriteOnly));
        }
        TxmlNode Scheme;
        Scheme.AddNode("components")->AddNode("component")->SetValues("name", QStringLiteral("CADExtended"));
        ResetAppComponentManager(std::make_unique<TAppComponentManager>(&Scheme, Dir.path()));
    }
    void TearDown() override { ResetAppComponentManager(); }
    QTemporaryDir Dir;
};

TEST_F(CadConvertOptions, DefaultsDifferFromTheImageOptions)
{
    TCAD Props;
    EXPECT_EQ(Props.Orientation(), 255);
    EXPECT_EQ(Props.TransparencyBkgnd(), RGBToColor(255, 255, 255));
    EXPECT_EQ(Props.TransparencyMethod(), tpmNoTransparency);
    EXPECT_TRUE(Props.Paper()->AvailableOptions().testFlag(ppoAutosize));
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine));
    EXPECT_DOUBLE_EQ(Props.LineWeightScale(), 1.0);
    EXPECT_TRUE(Props.wizardShowCADDetails());
    EXPECT_EQ(Props.TIF(), Props.TIFF());
}

TEST_F(CadConvertOptions, ColorModel)
{
    TCAD Props;
    const std::pair<TCADColorModel, TImageColorsType> Cases[] = {
        {TCAD::cmBW, ictGrayscale}, {TCAD::cmDisabled, ictSource}, {TCAD::cmNormal, ictSource}};
    for (const auto& [Model, Colors] : Cases) {
        Props.SetColorModel(Model);
        EXPECT_EQ(Props.Colors(), Colors);
    }
}

TEST_F(CadConvertOptions, CombineFilesForBmpAndTiff)
{
    TCAD Props;
    Props.List().Add(Dir.filePath(QStringLiteral("a.dwg")));
    Props.List().Add(Dir.filePath(QStringLiteral("b.dwg")));
    Props.SetConvertType(itBMP);
    Props.SetCombineFiles(true);
    EXPECT_FALSE(Props.CombineFiles());
    EXPECT_FALSE(Props.CanCombine());
    Props.SetConvertType(itTIF);
    Props.SetCombineFiles(true);
    EXPECT_TRUE(Props.CombineFiles());
    EXPECT_EQ(Props.Combine()->CombineBy(), byOneFile);
    EXPECT_TRUE(Props.CanCombine());
    Props.SetCombineFiles(false);
    EXPECT_EQ(Props.Combine()->CombineBy(), byNone);
}

TEST_F(CadConvertOptions, CADExtendedWithStepSources)
{
    InstallManager(false);
    TCAD Props;
    Props.List().Add(Dir.filePath(QStringLiteral("plan.dwg")));
    EXPECT_FALSE(Props.wizardShowCADExtended());
    Props.List().Add(Dir.filePath(QStringLiteral("part.stp")));
    EXPECT_TRUE(Props.wizardShowCADExtended());
    EXPECT_FALSE(Props.CanStart());

    InstallManager(true);
    EXPECT_FALSE(Props.wizardShowCADExtended());
}

TEST_F(CadConvertOptions, WizardPagesAndFinalType)
{
    TCAD Props;
    Props.List().Add(Dir.filePath(QStringLiteral("plan.dxf")));
    Props.SetConvertTypeStr(QStringLiteral("DWG"));
    EXPECT_EQ(Props.FinalConvertType(), itcadDWG);
    EXPECT_TRUE(Props.wizardShowCADDXFVersion());
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("CADResize")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("ImageCrop")));
    Props.SetConvertTypeStr(QStringLiteral("PDF"));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("cadresize")));
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PaperSize")));
    Props.SetConvertTypeStr(QStringLiteral("TIF"));
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("ImageCrop")));
    Props.LoadParams();
    EXPECT_EQ(Props.ResizeType(), irtNone);
    EXPECT_EQ(Props.ResizeText(), "4096 x 4096");
}

TEST_F(CadConvertOptions, CreateFromString)
{
    const auto Defaults =
        TCAD::CreateFromString(QStringLiteral("<?xml version=\"1.0\"?><settings><other/></settings>"));
    ASSERT_NE(Defaults, nullptr);
    EXPECT_EQ(Defaults->ConvertType(), itBMP);
    EXPECT_EQ(Defaults->Orientation(), 255);

    TCAD Source;
    Source.SetConvertTypeStr(QStringLiteral("PNG"));
    ASSERT_TRUE(Source.setProperty("WithoutBorder", true));
    ASSERT_TRUE(Source.setProperty("LineWeightScale", 2.5));
    Source.SetColorModel(TCAD::cmBW);
    QByteArray Data;
    QBuffer Stream(&Data);
    ASSERT_TRUE(Stream.open(QIODevice::ReadWrite));
    {
        TXMLIni Ini(&Stream);
        ASSERT_TRUE(Ini.OpenKey(QStringLiteral("properties"), true));
        Source.SaveToIni(Ini);
        Ini.WriteString(QStringLiteral("ConvertType"), QStringLiteral("PNG"));
        ASSERT_TRUE(Ini.Flush());
    }
    const auto Loaded = TCAD::CreateFromString(QString::fromUtf8(Data));
    EXPECT_EQ(Loaded->ConvertType(), itPNG);
    EXPECT_EQ(Loaded->FinalConvertType(), itPNG);
    EXPECT_TRUE(Loaded->WithoutBorder());
    EXPECT_DOUBLE_EQ(Loaded->LineWeightScale(), 2.5);
    EXPECT_EQ(Loaded->ColorModel(), TCAD::cmBW);
}

}  // namespace
