// Which product the program serves: the first argument (a trailing upper-case
// "X" dropped), else the first product whose program lies beside this one;
// the product table row and its option class follow from the name.

#include "startup_fixture.h"

#include "platform/core/app_path.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "snippetry/wizard/termination.h"

#include <QDir>

#include <vector>

namespace {

const QByteArray SmallScheme =
    "<wizard caption=\"Small\">\r\n  <page class=\"Cmd\" caption=\"Options\"/>\r\n</wizard>\r\n<cmd/>\r\n";

}  // namespace

TEST_F(Startup, FirstArgumentChoosesTheProduct)
{
    struct TCase
    {
        QStringList Arguments;
        QString Scheme;      // as detected
        QString SchemeName;  // as loaded
        QString Product;     // the product table row, empty for none
        QString SrcExt;
        QString Class;  // PropertiesClass afterwards
        QString Language;
    };
    // the stand-in CAD class registers last, so it is the class left when
    // no row matches; the real Vellum options are not registered
    const std::vector<TCase> Cases = {
        {{"axSnippetry", "PlatenX"}, "Platen", "Platen", "Platen", "pdf", "TPDFPrintProperties", ""},
        {{"axSnippetry", "Platen", "Python"}, "Platen", "Platen", "Platen", "pdf", "TPDFPrintProperties", "Python"},
        {{"axSnippetry", "platen"}, "platen", "platen", "Platen", "pdf", "TPDFPrintProperties", ""},
        {{"axSnippetry", "Platenx"}, "Platenx", "Platenx", "", "", "TCADConvertProperties", ""},
        {{"axSnippetry", "Foo", "MSCMD", "ignored"}, "Foo", "Foo", "", "", "TCADConvertProperties", "MSCMD"},
        {{"axSnippetry", "DraftmereX"}, "Draftmere", "Draftmere", "Draftmere", "dxf", "TCADConvertProperties", ""},
        {{"axSnippetry", "Vellum"}, "Vellum", "Vellum", "", "", "TCADConvertProperties", ""},
    };
    WriteFile(XmlFile("Platenx.xml"), SmallScheme);
    WriteFile(XmlFile("Foo.xml"), SmallScheme);
    // Draftmere's own command keys are not part of the program
    ASSERT_TRUE(QDir().mkpath(XmlFile("Formats")));
    WriteFile(XmlFile("Formats/CADCmd.xml"), "<key name=\"dwgver\" property=\"DxfVersion\"/>\r\n");

    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(u' ').toStdString());
        SchemeName.clear();
        PropertiesClass = OptionClasses().Find(QStringLiteral("TCADConvertProperties"));
        const auto Module = CreateModule(Case.Arguments);
        EXPECT_EQ(Module->Scheme(), Case.Scheme);
        EXPECT_EQ(SchemeName, Case.SchemeName);
        EXPECT_EQ(Module->ProjectScheme().Name, Case.Product);
        EXPECT_EQ(CurrentClass(), Case.Class);
        EXPECT_NE(Module->SchemeXML(), nullptr);

        // the code wizard reads the product and the language through its interface
        ICodeWizardProject* Project = CodeWizardProject();
        ASSERT_EQ(Project, static_cast<ICodeWizardProject*>(Module.get()));
        EXPECT_EQ(Project->ProductName(), Case.Product);
        EXPECT_EQ(Project->ProductSrcExt(), Case.SrcExt);
        EXPECT_EQ(Project->PreferredLanguage(), Case.Language);
    }
    EXPECT_TRUE((*FMessages)->Texts().isEmpty()) << (*FMessages)->Texts().join(u'\n').toStdString();

    // an empty first argument takes the program's own scheme, which is no product
    SchemeName.clear();
    auto Module = std::make_unique<TSnippetryProjectData>(QStringList{"axSnippetry", ""});
    EXPECT_THROW(Module->DataModuleCreate(), ENotAProduct);
    EXPECT_EQ(Module->Scheme(), "");
    EXPECT_EQ(SchemeName, "axSnippetry");
    ClearTerminationRequest();
}

TEST_F(Startup, SetSchemeDropsOneUpperCaseX)
{
    const std::vector<std::pair<QString, QString>> Cases = {
        {"PlatenX", "Platen"}, {"PlatenXX", "PlatenX"}, {"Platenx", "Platenx"}, {"X", ""}, {"", ""}, {"Max", "Max"},
    };
    TSnippetryProjectData Module;
    for (const auto& [Value, Expected] : Cases) {
        Module.SetScheme(Value);
        EXPECT_EQ(Module.Scheme(), Expected) << Value.toStdString();
    }
}

TEST_F(Startup, ProductProgramBesideTheProgram)
{
    struct TCase
    {
        QStringList Files;  // a name ending in "/" is a folder
        QString Expected;   // empty: no product found
    };
    const std::vector<TCase> Cases = {
        {{}, ""},
        {{"PlatenX.exe"}, "Platen"},
        {{"VellumX.exe", "PlatenX.exe"}, "Platen"},
        {{"WeftmarkX64.exe"}, "Weftmark"},
        {{"LedgerlineX.exe", "MissiveX64.exe"}, "Missive"},
        {{"DraftmereX.exe", "QuirewellX64.exe"}, "Quirewell"},
        {{"PlatenX.exe/"}, ""},
        {{"Platen.exe", "PlatenX.dll", "FooX.exe"}, ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Files.join(u' ').toStdString());
        QTemporaryDir Folder;
        ASSERT_TRUE(Folder.isValid());
        SetAppPathOverride(Folder.path());
        for (const QString& Name : Case.Files) {
            if (Name.endsWith(u'/'))
                ASSERT_TRUE(QDir(Folder.path()).mkpath(Name));
            else
                WriteFile(Folder.path() + u'/' + Name, "MZ");
        }
        if (Case.Expected.isEmpty()) {
            try {
                FindInstalledScheme();
                ADD_FAILURE() << "a product was found";
            } catch (const EProductNotFound& E) {
                EXPECT_EQ(E.Message(), "Can not determine product");
            }
        } else {
            EXPECT_EQ(FindInstalledScheme(), Case.Expected);
        }
    }
}

TEST_F(Startup, WithoutArgumentTheInstalledProductIsServed)
{
    WriteFile(AppFile("PlatenX64.exe"), "MZ");
    const auto Module = CreateModule({"axSnippetry"});
    EXPECT_EQ(Module->Scheme(), "Platen");
    EXPECT_EQ(SchemeName, "Platen");
    EXPECT_EQ(CurrentClass(), "TPDFPrintProperties");
    EXPECT_EQ(FChecks, 1);
}

TEST_F(Startup, WithoutArgumentOrProductNothingLoads)
{
    auto Module = std::make_unique<TSnippetryProjectData>(QStringList{"axSnippetry"});
    try {
        Module->DataModuleCreate();
        ADD_FAILURE() << "a product was found";
    } catch (const EProductNotFound& E) {
        EXPECT_EQ(E.Message(), "Can not determine product");
    }
    EXPECT_EQ(Module->SchemeXML(), nullptr);
    EXPECT_EQ(FChecks, 0);
    EXPECT_EQ(Module->ProductName(), "") << "the module stays usable";
}

TEST_F(Startup, UnknownNameWithoutSchemeFailsToLoad)
{
    try {
        CreateModule({"axSnippetry", "Foo"});
        ADD_FAILURE() << "Foo loaded";
    } catch (const EResNotFound&) {
    }
    const QStringList Texts = (*FMessages)->Texts();
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts.first().endsWith(": Can not load XML FOOXML")) << Texts.first().toStdString();
}

TEST_F(Startup, OptionClassRegistry)
{
    TOptionClassRegistry Registry;
    Registry.Register(QStringLiteral("TPDFPrintProperties"), PropertiesClassOf<TStandInPrintProperties>());
    EXPECT_EQ(CurrentClass(), "TPDFPrintProperties") << "a registration makes its class the current one";
    Registry.Register(QStringLiteral("TCADConvertProperties"), PropertiesClassOf<TStandInCADProperties>());
    EXPECT_EQ(CurrentClass(), "TCADConvertProperties");
    Registry.Register(QStringLiteral("TPDFPrintProperties"), PropertiesClassOf<TStandInCADProperties>());
    EXPECT_EQ(Registry.Names(), QStringList({"TPDFPrintProperties", "TCADConvertProperties"}));
    EXPECT_EQ(Registry.Find(QStringLiteral("TPDFPrintProperties")).Construct,
              PropertiesClassOf<TStandInCADProperties>().Construct)
        << "a later registration replaces the earlier one";
    EXPECT_FALSE(Registry.Find(QStringLiteral("tpdfprintproperties"))) << "class names are exact";
    EXPECT_FALSE(Registry.Find(QStringLiteral("TEMLProperties")));
}

TEST_F(Startup, RegisteredOptionClassesArePartOfTheProductTable)
{
    OptionClasses().Clear();
    RegisterOptionClasses();
    QStringList TableClasses;
    for (const TProjectScheme& Row : ProjectSchemes)
        TableClasses.append(Row.Props);
    for (const QString& Name : OptionClasses().Names()) {
        // the image converter's options serve other products; no row names them
        if (Name == u"TImageConvertProperties")
            continue;
        EXPECT_TRUE(TableClasses.contains(Name)) << Name.toStdString();
        EXPECT_TRUE(OptionClasses().Find(Name)) << Name.toStdString();
    }
    // the PDF printer product is the one this program is built for
    EXPECT_TRUE(OptionClasses().Find(QStringLiteral("TPDFPrintProperties")));
}
