// The data built into the program: product schemes, page and command-key
// fragments, the style sheet, the cursor and the language templates.

#include "startup_fixture.h"

#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/options/xml_command_keys.h"
#include "snippetry/wizard/snippetry_properties.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <vector>

namespace {

// The document a resource name stands for, as the program asks for it.
QString DocumentOf(const QString& ResourceName)
{
    // Drops the trailing "XML" of the resource name: "PDFCMDXML" becomes "PDFCMD.xml" in
    // XmlFolder. The upper-case name has to reach the same document as "Platen.xml" and the like,
    // which other tests ask for.
    return XmlFolder + ResourceName.chopped(3) + QStringLiteral(".xml");
}

QStringList BuiltInResources()
{
    QStringList Names;
    QDirIterator It(QStringLiteral(":/xml"));
    while (It.hasNext()) {
        It.next();
        Names.append(It.fileName());
    }
    return Names;
}

// Every element of Node's subtree named Name.
std::vector<const TxmlNode*> Elements(const TxmlNode* Node, const QByteArray& Name)
{
    std::vector<const TxmlNode*> Found;
    // An explicit stack replaces recursion. Node must not be null and is not tested itself, only
    // what lies below it. Because the last child is taken up first, the result is not in document
    // order; the callers only count the elements or check them one by one. The pointers belong to
    // the tree and are valid only as long as it lives.
    std::vector<const TxmlNode*> Pending{Node};
    while (!Pending.empty()) {
        const TxmlNode* Current = Pending.back();
        Pending.pop_back();
        for (const TxmlNode* Child : *Current) {
            if (Child->IsName(Name))
                Found.push_back(Child);
            Pending.push_back(Child);
        }
    }
    return Found;
}

}  // namespace

// Loads each built-in document with its includes expanded and checks what must hold for pages and
// keys anywhere in it. The list of names is a lower bound: a further resource is accepted, but has
// to pass the same checks.
TEST_F(Startup, EveryBuiltInDocumentLoadsWithItsIncludes)
{
    const QStringList Resources = BuiltInResources();
    for (const char* Expected : {"AXSNIPPETRYXML", "AXCODEGENXML",
                                 "PLATENXML",      "MISSIVEXML",
                                 "LEDGERLINEXML",  "VELLUMXML",
                                 "WEFTMARKXML",    "QUIREWELLXML",
                                 "DRAFTMEREXML",   "TABULETXML",
                                 "PICTOVAXML",     "PLENARCONVERTERXML",
                                 "CLEAVONXML",     "BINDERLYXML",
                                 "MAILWIZARDXML",  "PAPERXML",
                                 "PDFXML",         "TIFFXML",
                                 "JPEGXML",        "WATERMARKXML",
                                 "ACCESSXML",      "MAILCMDXML",
                                 "COMMENTCMDXML",  "PDFCMDXML",
                                 "PAPERCMDXML",    "TIFFCMDXML",
                                 "JPEGCMDXML",     "WATERMARKCMDXML",
                                 "DOCCMDXML",      "ACCESSCMDXML",
                                 "PDFTOCCMDXML",   "PDFCONTENTCMDXML",
                                 "BINDERLYCMDXML", "PLENARCONVERTERCMDXML"})
        EXPECT_TRUE(Resources.contains(QLatin1String(Expected))) << Expected;
    EXPECT_FALSE(Resources.contains("CADCMDXML")) << "the CAD keys are not part of the program";

    for (const QString& Name : Resources) {
        SCOPED_TRACE(Name.toStdString());
        if (Name == "DRAFTMEREXML") {
            // This scheme includes the CAD keys, which are not built in, so loading has to fail
            // and name the fragment that could not be found. There is no document to examine
            // afterwards, hence the continue.
            try {
                LoadSchemeXml(DocumentOf(Name));
                ADD_FAILURE() << "Draftmere loaded";
            } catch (const EIncludeError& E) {
                EXPECT_EQ(E.Message(), "Can not find include file CADCmd");
            }
            continue;
        }
        const std::unique_ptr<TxmlNode> Document = LoadSchemeXml(DocumentOf(Name));
        EXPECT_GT(Document->Count(), 0);
        // An include element left in the tree would mean that a fragment was not expanded, at the
        // top or within another fragment.
        EXPECT_TRUE(Elements(Document.get(), "include").empty());
        for (const TxmlNode* Page : Elements(Document.get(), "page")) {
            EXPECT_FALSE(Page->GetValues("class").isEmpty());
            EXPECT_FALSE(Page->GetValues("caption").isEmpty());
            // A page without a condition gives an empty text. Otherwise the form is one word, "="
            // or "<>", and one word, as in "IsColor=true"; spaces or a second comparison do not
            // match.
            const QString Condition = Page->GetValues("if");
            if (!Condition.isEmpty()) {
                EXPECT_TRUE(QRegularExpression("^\\w+(<>|=)\\w+$").match(Condition).hasMatch())
                    << Condition.toStdString();
            }
        }
        for (const TxmlNode* Key : Elements(Document.get(), "key"))
            EXPECT_FALSE(Key->GetValues("name").isEmpty());
    }
    // None of the loads may have produced a message, not even the one that failed with an
    // exception.
    EXPECT_TRUE((*FMessages)->Texts().isEmpty());
}

// Compares the wizard settings of each product scheme with fixed values, then builds a key table
// from the same scheme to show that its command keys can be read.
TEST_F(Startup, ProductSchemesDescribeTheirWizard)
{
    // Height and Width are attribute texts, not numbers; an empty one means that the scheme gives
    // no value. FirstPage has the form class, bar, caption, as Pages returns it.
    struct TCase
    {
        QString Name;
        QString Caption;
        QString Height;
        QString Width;
        QString FirstPage;
    };
    const std::vector<TCase> Cases = {
        {"Platen", "Print PDF", "480", "", "PDFPrinterSelect|Printer"},
        {"Missive", "Missive", "520", "590", "EMLSelectFile|Destination"},
        {"Ledgerline", "Ledgerline", "460", "", "SelectFile|Destination"},
        {"Vellum", "Vellum", "480", "", "SelectFile|Destination"},
        {"Weftmark", "Weftmark", "480", "520", "HTMURL|URL"},
        {"Quirewell", "Quirewell", "480", "540", "SelectFile|Destination"},
        {"Draftmere", "Draftmere", "460", "", "SelectFile|Destination"},
    };
    // Supplies the fragment that Draftmere includes and the program does not carry, so that this
    // scheme can be loaded here like the others.
    ASSERT_TRUE(QDir().mkpath(XmlFolder + "Formats"));
    WriteFile(XmlFolder + "Formats/CADCmd.xml", "<key name=\"dwgver\" property=\"DxfVersion\"/>\r\n");
    // Set before the first key table is built, since the tables are not given an options class
    // themselves.
    PropertiesClass = PropertiesClassOf<TStandInPrintProperties>();
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(XmlFolder + Case.Name + ".xml");
        TxmlNode* Converters = Scheme->FindNode("converters");
        ASSERT_NE(Converters, nullptr);
        EXPECT_EQ(Converters->GetValues("wizard"), Case.Name);
        EXPECT_GT(Elements(Converters, "convert").size(), 0u);
        ASSERT_NE(Scheme->FindNode("filter"), nullptr);
        const TxmlNode* Wizard = Scheme->FindNode("wizard");
        ASSERT_NE(Wizard, nullptr);
        EXPECT_EQ(Wizard->GetValues("caption"), Case.Caption);
        EXPECT_EQ(Wizard->GetValues("height"), Case.Height);
        EXPECT_EQ(Wizard->GetValues("width"), Case.Width);
        const QStringList PageList = Pages(Scheme.get());
        // Must hold before first() and last() are called, which are not allowed on an empty list.
        ASSERT_FALSE(PageList.isEmpty());
        EXPECT_EQ(PageList.first(), Case.FirstPage);
        // The last page has either the caption "Finish", as in "PDFPrintFinish|Finish", or is the
        // common page "Finish|Start conversion".
        EXPECT_TRUE(PageList.last().endsWith("|Finish") || PageList.last() == "Finish|Start conversion")
            << PageList.last().toStdString();

        // the keys read into a key table, included fragments and all
        TxmlNode* Cmd = Scheme->FindNode("cmd");
        ASSERT_NE(Cmd, nullptr);
        const TXMLCommandKeys Keys(Cmd, Scheme->FindNode("filter"), Converters);
        EXPECT_NE(Keys.FindCommand("c"), nullptr) << "the convert-type key";
    }
}

// Pins the complete page list in its order, so adding, moving or renaming a page of this scheme
// means changing the list here too.
TEST_F(Startup, PlatenSchemeAsShipped)
{
    const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(XmlFolder + "Platen.xml");
    EXPECT_EQ(Pages(Scheme.get()),
              QStringList({"PDFPrinterSelect|Printer", "Header|Header\\Text", "HeaderImage|Header\\Image",
                           "Footer|Footer\\Text", "FooterImage|Footer\\Image", "PDFOrientation|Orientation",
                           "PDFTray|Tray", "PDFPageRange|Pages to print", "PDFPrintMultipage|Multipage",
                           "PDFScaling|Scaling", "PDFColor|Color", "PDFPrintQuality|Quality",
                           "PDFPrintSeparator|Separator", "PDFPrintFinish|Finish"}));
    const TxmlNode* Wizard = Scheme->FindNode("wizard");
    // The page is found by its class attribute, the part before the bar in the list above.
    EXPECT_EQ(Wizard->FindNodeByAttr("page", "class", "PDFScaling")->GetValues("if"), "wizardShowScaling=true");
    EXPECT_EQ(Wizard->FindNodeByAttr("page", "class", "PDFColor")->GetValues("if"), "IsColor=true");
    EXPECT_EQ(Scheme->FindNode("converters")->FindNode("convert")->GetValues("value"), "print");

    PropertiesClass = PropertiesClassOf<TStandInPrintProperties>();
    const TXMLCommandKeys Keys(Scheme->FindNode("cmd"), Scheme->FindNode("filter"), Scheme->FindNode("converters"));
    // This product prints, so its keys must report that no destination is needed, and PDF is the
    // only source type.
    EXPECT_TRUE(Keys.NoDestination);
    EXPECT_EQ(Keys.GetSourceExtensions(), "pdf");
    // A name with a leading dash, such as "-ar", is looked up with the dash, which is part of the
    // key's name.
    for (const char* Name : {"p", "rn", "o", "-ar", "ps", "sep", "Comment", "HeadText", "FooterImageAlign"})
        EXPECT_NE(Keys.FindCommand(QLatin1String(Name)), nullptr) << Name;
}

// Checks through the key tables that fragments included by other fragments arrive in the scheme,
// and that keys a scheme removes are gone after expansion.
TEST_F(Startup, FragmentsNestInsideFragments)
{
    PropertiesClass = PropertiesClassOf<TStandInPrintProperties>();
    struct TCase
    {
        QString Scheme;
        QStringList Keys;     // present after expansion
        QStringList Missing;  // removed or never defined
    };
    const std::vector<TCase> Cases = {
        // the mail keys include the PDF, paper, TIFF, header, contents and document keys
        {"Missive", {"template", "-attach", "pdfver", "TM", "tc", "HeadText", "-toc", "dco"}, {"bfile"}},
        {"Weftmark", {"engine", "-fitpage", "-fitwidth", "wmt", "dco", "TM"}, {}},
        {"Binderly", {"bstyle", "-content", "coverfile", "pdfver"}, {}},
        // the mail-store converter drops built-in keys
        {"PlenarConverter", {"folder", "-nosubfolders"}, {"-kfs", "-kfl", "-do"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Scheme.toStdString());
        const std::unique_ptr<TxmlNode> Scheme = LoadSchemeXml(XmlFolder + Case.Scheme + ".xml");
        // Built anew for each scheme, so a key found here cannot come from the case before.
        const TXMLCommandKeys Keys(Scheme->FindNode("cmd"), Scheme->FindNode("filter"), Scheme->FindNode("converters"));
        for (const QString& Key : Case.Keys)
            EXPECT_NE(Keys.FindCommand(Key), nullptr) << Key.toStdString();
        for (const QString& Key : Case.Missing)
            EXPECT_EQ(Keys.FindCommand(Key), nullptr) << Key.toStdString();
    }

    // the mail pages stand where the scheme includes them, the paper, PDF and
    // TIFF pages at their end, before the finish page
    const std::unique_ptr<TxmlNode> Missive = LoadSchemeXml(XmlFolder + "Missive.xml");
    // Counts from both ends: index 3 makes the mail page the fourth one, and the last eleven
    // entries are two paper pages, three PDF pages, five TIFF pages and the finish page. Pages
    // added in between do not disturb these checks, but one added at either end does.
    const QStringList PageList = Pages(Missive.get());
    EXPECT_EQ(PageList.indexOf("SelectPST|Destination"), 3);
    EXPECT_EQ(
        PageList.mid(PageList.size() - 11),
        QStringList({"PaperSize|Document\\Page settings", "PaperMargins|Document\\Margins",
                     "PDFDocInfo|Document\\Properties", "PDFEncryption|Document\\Encryption", "PDFSign|Document\\Sign",
                     "TIFFColors|Document\\Colors", "TIFFCompression|Document\\Compression",
                     "TIFFPhotometInterpret|Document\\Photometric", "TIFFJPEGColorSpace|Document\\Color space",
                     "TIFFJPEGQuality|Document\\JPEG Quality", "Finish|Start conversion"}));
}

TEST_F(Startup, StyleSheetAndCursorAreBuiltIn)
{
    QFile Sheet(":/styles/WINDOWSOFFICELIGHT");
    ASSERT_TRUE(Sheet.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(Sheet.readAll());
    // the page colours of the wizard: white, light grey, selection
    for (const char* Colour : {"#FFFFFF", "#F5F5F5", "#CCE6FF"})
        EXPECT_TRUE(Text.contains(QLatin1String(Colour))) << Colour;

    const QImage Cursor(":/cursors/CAT_DRAG_COPY");
    // An image is null both when the resource is missing and when it cannot be decoded, so this
    // covers the two cases.
    ASSERT_FALSE(Cursor.isNull());
    EXPECT_EQ(Cursor.size(), QSize(32, 32));
    // Without an alpha channel the pointer would be drawn as a solid square.
    EXPECT_TRUE(Cursor.hasAlphaChannel());
}

// Reads the template files from the folder named at build time and checks every one found there,
// so a new language is covered as soon as its file is added. The four named files must be among
// them.
TEST_F(Startup, LanguageTemplatesHaveHeadersAndOnlyKnownMacros)
{
    const QDir Folder(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER));
    const QStringList Files = Folder.entryList({"*.txt"}, QDir::Files);
    for (const char* Expected : {"MSCMD.txt", "Python.txt", "Cython.txt", "VBScript.txt"})
        EXPECT_TRUE(Files.contains(QLatin1String(Expected))) << Expected;
    // Captures the text between an opening bracket and the next closing one, so "[cmd:py]" gives
    // "cmd:py".
    const QRegularExpression Macro(QStringLiteral("\\[([^\\]]*)\\]"));
    for (const QString& File : Files) {
        SCOPED_TRACE(File.toStdString());
        const TLanguageOptions Options(Folder.filePath(File));
        EXPECT_FALSE(Options.Caption().isEmpty());
        EXPECT_FALSE(Options.Ext().isEmpty());
        QStringList Body = ReadTemplateLines(Folder.filePath(File));
        // Has to hold before the first line is dropped. The header is not part of the generated
        // code, so it is kept out of the macro search.
        ASSERT_TRUE(IsTemplateHeader(Body));
        Body.removeFirst();
        const QString Text = Body.join(u'\n');
        EXPECT_TRUE(Text.contains("[app") && Text.contains("[cmd"));
        // any other bracket would be taken for a macro and vanish from the code
        for (auto It = Macro.globalMatch(Text); It.hasNext();) {
            // Hides the expression of the same name inside the loop body; the iterator was already
            // made from that one in the loop header. The part before the first colon is the
            // macro's name, the rest its suffix.
            const QString Macro = It.next().captured(1);
            EXPECT_TRUE(QStringList({"app", "cmd", "com", "srcext"}).contains(Macro.section(u':', 0, 0)))
                << Macro.toStdString();
            // values go into the code as literals of its language
            if (Macro.startsWith(QLatin1String("app")) || Macro.startsWith(QLatin1String("cmd"))) {
                // The suffix is required for these two: a bare "[app]" gives an empty suffix and
                // fails. The other two macros may stand without one.
                EXPECT_TRUE(QStringList({"py", "bat", "vbs"}).contains(Macro.section(u':', 1))) << Macro.toStdString();
            }
        }
        // Finds what the search cannot: a bracket that is opened and never closed gives no match,
        // but makes the two counts differ.
        EXPECT_EQ(Text.count(u'['), Text.count(u']'));
    }
    EXPECT_EQ(TLanguageOptions(Folder.filePath("MSCMD.txt")).Caption(), "Windows batch");
    EXPECT_EQ(TLanguageOptions(Folder.filePath("MSCMD.txt")).Ext(), "bat");
}
