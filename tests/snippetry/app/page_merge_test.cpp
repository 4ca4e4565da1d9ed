// The code wizard's own pages merged into the product's wizard: "Convert
// to" first, "Language" and "Generate" last, the product's finish page
// removed by caption and by class.

#include "startup_fixture.h"

#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/termination.h"

#include <vector>

namespace {

QByteArray SchemeWithPages(const QByteArray& Pages)
{
    return "<converters wizard=\"Demo\">\r\n  <convert name=\"PDF\" value=\"PDF\"/>\r\n</converters>\r\n"
           "<wizard caption=\"Demo\">\r\n"
           + Pages + "</wizard>\r\n<cmd/>\r\n";
}

const QString First = QStringLiteral("ConvertType|Convert to");
const QString Language = QStringLiteral("axSelectLanguage|Language");
const QString Generate = QStringLiteral("axGenerateScript|Generate");

}  // namespace

TEST_F(Startup, CodeWizardPagesSurroundTheProductPages)
{
    struct TCase
    {
        const char* Name;
        QByteArray Pages;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        {"finish page by caption",
         "<page class=\"A\" caption=\"a\"/><page class=\"PDFPrintFinish\" caption=\"Finish\"/>",
         {First, "A|a", Language, Generate}},
        {"finish page by class",
         "<page class=\"A\" caption=\"a\"/><page class=\"finish\" caption=\"Start conversion\"/>"
         "<page class=\"B\" caption=\"b\"/>",
         {First, "A|a", "B|b", Language, Generate}},
        {"a page for each test",
         "<page class=\"X\" caption=\"FINISH\"/><page class=\"A\" caption=\"a\"/>"
         "<page class=\"Finish\" caption=\"Done\"/>",
         {First, "A|a", Language, Generate}},
        {"only the first of each",
         "<page class=\"Finish\" caption=\"Finish\"/><page class=\"Finish\" caption=\"Again\"/>"
         "<page class=\"Y\" caption=\"finish\"/>",
         {First, "Y|finish", Language, Generate}},
        {"no product page", "", {First, Language, Generate}},
        {"pages inside a category stay",
         "<category caption=\"c\"><page class=\"Finish\" caption=\"Finish\"/></category>"
         "<page class=\"A\" caption=\"a\"/>",
         {First, "A|a", Language, Generate}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteFile(XmlFile("Demo.xml"), SchemeWithPages(Case.Pages));
        const auto Module = CreateModule({"axSnippetry", "Demo"});
        EXPECT_EQ(Pages(Module->SchemeXML()), Case.Expected);
    }
}

TEST_F(Startup, PlatenWizardAsTheCodeWizardShowsIt)
{
    const auto Module = CreateModule({"axSnippetry", "PlatenX", "MSCMD"});
    EXPECT_EQ(
        Pages(Module->SchemeXML()),
        QStringList({First, "PDFPrinterSelect|Printer", "Header|Header\\Text", "HeaderImage|Header\\Image",
                     "Footer|Footer\\Text", "FooterImage|Footer\\Image", "PDFOrientation|Orientation", "PDFTray|Tray",
                     "PDFPageRange|Pages to print", "PDFPrintMultipage|Multipage", "PDFScaling|Scaling",
                     "PDFColor|Color", "PDFPrintQuality|Quality", "PDFPrintSeparator|Separator", Language, Generate}));
    // the merge moves pages only; the product's wizard keeps its attributes
    EXPECT_EQ(Module->SchemeXML()->FindNode("wizard")->GetValues("caption"), "Print PDF");
    EXPECT_EQ(FChecks, 1);
}

TEST_F(Startup, PageFilesBesideTheProgramReplaceTheBuiltInOnes)
{
    WriteFile(XmlFile("Demo.xml"), SchemeWithPages("<page class=\"A\" caption=\"a\"/>"));
    WriteFile(XmlFile("axSnippetry.xml"),
              "<wizard><page class=\"One\" caption=\"1\"/><page class=\"Two\" caption=\"2\"/></wizard>");
    WriteFile(XmlFile("AXCodeGen.xml"), "<wizard><page class=\"Last\" caption=\"z\"/></wizard>");
    const auto Module = CreateModule({"axSnippetry", "Demo"});
    EXPECT_EQ(Pages(Module->SchemeXML()), QStringList({"One|1", "Two|2", "A|a", "Last|z"}));
}

TEST_F(Startup, PageEqualToAProductPageIsNotAddedTwice)
{
    WriteFile(XmlFile("Demo.xml"), SchemeWithPages("<page class=\"A\" caption=\"a\"/>"
                                                   "<page class=\"ConvertType\" caption=\"Convert to\"/>"));
    const auto Module = CreateModule({"axSnippetry", "Demo"});
    EXPECT_EQ(Pages(Module->SchemeXML()), QStringList({"A|a", First, Language, Generate}));
}

TEST_F(Startup, FailedSchemeCheckLeavesTheSchemeUnmerged)
{
    WriteFile(XmlFile("Demo.xml"),
              SchemeWithPages("<page class=\"A\" caption=\"a\"/><page class=\"F\" caption=\"Finish\"/>"));
    FFailCheck = true;
    auto Module = std::make_unique<TSnippetryProjectData>(QStringList{"axSnippetry", "Demo"});
    try {
        Module->DataModuleCreate();
        ADD_FAILURE() << "the check passed";
    } catch (const ECheckTasks& E) {
        EXPECT_EQ(E.Message(), "Can not find convert task for PDF");
    }
    EXPECT_EQ(Pages(Module->SchemeXML()), QStringList({"A|a", "F|Finish"}));
}

TEST_F(Startup, SchemeWithoutCommandKeysIsNoProduct)
{
    WriteFile(XmlFile("Demo.xml"), "<wizard><page class=\"A\" caption=\"a\"/></wizard>");
    auto Module = std::make_unique<TSnippetryProjectData>(QStringList{"axSnippetry", "Demo"});
    try {
        Module->DataModuleCreate();
        ADD_FAILURE() << "a scheme without command keys was taken";
    } catch (const ENotAProduct& E) {
        EXPECT_EQ(E.Message(), "Demo is not a product");
    }
    EXPECT_TRUE(TerminationRequested()) << "its wizard does not run";
    EXPECT_EQ(Pages(Module->SchemeXML()), QStringList({"A|a"})) << "nothing is merged";
    ClearTerminationRequest();
}

TEST_F(Startup, SchemeWithoutWizardIsLeftAlone)
{
    WriteFile(XmlFile("Demo.xml"),
              "<converters wizard=\"DemoWizard\"><convert name=\"PDF\" value=\"PDF\"/></converters>");
    const auto Module = CreateModule({"axSnippetry", "Demo"});
    EXPECT_EQ(Module->SchemeXML()->FindNode("wizard"), nullptr);
    EXPECT_EQ(FChecks, 1);
}
