#include "snippetry/options/project_data.h"

#include "common/message_log.h"
#include "common/scoped_env.h"
#include "common/test_files.h"
#include "platform/core/app_path.h"
#include "platform/core/message_service.h"
#include "platform/core/registry_store.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/foundation/timers.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/converter_options.h"
#include "snippetry/options/product_filter.h"
#include "snippetry/options/scheme_xml.h"
#include "snippetry/options/xml_command_keys.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A product module with Boolean and integer properties for `if` includes.
class TTestProjectData : public TProjectData
{
    Q_OBJECT
    Q_PROPERTY(bool ShowYes MEMBER ShowYes)
    Q_PROPERTY(bool ShowNo MEMBER ShowNo)
    Q_PROPERTY(int Level MEMBER Level)
    Q_PROPERTY(QString Text MEMBER Text)

public:
    QString ExpandIncludeName(const QString& Name) override
    {
        return Name == QStringLiteral("[lang]") ? QStringLiteral("Lang_en") : Name;
    }

    bool ShowYes = true;
    bool ShowNo = false;
    int Level = 0;
    QString Text = QStringLiteral("1");
};

// An option set whose files are not checked against the product.
class TNoFilesProperties : public TTestProperties
{
    Q_OBJECT

public:
    explicit TNoFilesProperties(TPropertiesCreateMode Mode = pcmCreate) : TTestProperties(Mode)
    {
        SetPropertyOptions(PropertyOptions() & ~TPropertyOptions(potFiles));
    }
};

// Child element names of Node, joined by spaces.
QString ChildNames(const TxmlNode* Node)
{
    QStringList Names;
    for (const TxmlNode* Child : *Node)
        Names << QString::fromUtf8(Child->Name());
    return Names.join(' ');
}

template <class E, class F>
QString MessageOf(F&& Action)
{
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    }
    return QStringLiteral("<no exception>");
}

// Built-in documents of the tests, compiled with rcc into a resource file.
const std::vector<std::pair<const char*, const char*>> TestResources = {
    {"PDSCHEMEXML", R"(<marker from="resource"/><include file="PDFrag"/>)"},
    {"PDFRAGXML", R"(<frag from="resource"/>)"},
};

class ProjectData : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FResourceDir = std::make_unique<QTemporaryDir>();
        const QString Root = FResourceDir->path() + '/';
        QByteArray Qrc = "<RCC><qresource prefix=\"/xml\">";
        for (const auto& [Name, Text] : TestResources) {
            WriteTestFile(Root + Name + ".src", Text);
            Qrc += QByteArray("<file alias=\"") + Name + "\">" + Name + ".src</file>";
        }
        WriteTestFile(Root + "test.qrc", Qrc + "</qresource></RCC>");
        const QString Rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
        QProcess Process;
        Process.setWorkingDirectory(Root);
        Process.start(Rcc, {"-binary", "-o", Root + "test.rcc", Root + "test.qrc"});
        ASSERT_TRUE(Process.waitForFinished(30000));
        ASSERT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
        FResourceFile = Root + "test.rcc";
        ASSERT_TRUE(QResource::registerResource(FResourceFile));
    }
    static void TearDownTestSuite()
    {
        QResource::unregisterResource(FResourceFile);
        FResourceDir.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FApp = FDir.path() + QStringLiteral("/app/");
        QDir().mkpath(FApp + "XML");
        SetAppPathOverride(FApp);
        FConfig.emplace("XDG_CONFIG_HOME", (FDir.path() + QStringLiteral("/config")).toUtf8());
        ProgramName = QStringLiteral("axSnippetry");
        SchemeName.clear();
        DefaultFolder.clear();
        PropertiesClass = PropertiesClassOf<TTestProperties>();
        InitProjectFolders();
        SchemeCheckHook() = [this](TProjectData&, TxmlNode* Scheme) {
            ++FChecks;
            FCheckedScheme = Scheme;
        };
        FOldTerminate = TerminateHook();
        TerminateHook() = [this] { ++FTerminations; };
        FOldService = SetMessageService(std::make_unique<TMessageLog>(FMessages));
    }

    void TearDown() override
    {
        SetMessageService(std::move(FOldService));
        TerminateHook() = FOldTerminate;
        SchemeCheckHook() = nullptr;
        PropertiesClass = {};
        ProgramName.clear();
        SchemeName.clear();
        DefaultFolder.clear();
        SetAppPathOverride({});
        FConfig.reset();
    }

    QString Xml(const QString& Name) const { return FApp + QStringLiteral("XML/") + Name; }

    // A module loaded from XML/axSnippetry.xml holding Scheme.
    template <class T = TTestProjectData>
    std::unique_ptr<T> Module(const QByteArray& Scheme)
    {
        WriteTestFile(Xml("axSnippetry.xml"), Scheme);
        return TProjectData::Create<T>();
    }

    static inline std::unique_ptr<QTemporaryDir> FResourceDir;
    static inline QString FResourceFile;

    QTemporaryDir FDir;
    QString FApp;
    std::optional<TScopedEnv> FConfig;
    QStringList FMessages;
    std::unique_ptr<IMessageService> FOldService;
    std::function<void()> FOldTerminate;
    int FChecks = 0;
    int FTerminations = 0;
    TxmlNode* FCheckedScheme = nullptr;
};

TEST_F(ProjectData, FileBesideTheProgramReplacesTheResource)
{
    auto FromResource = LoadSchemeXml(Xml("PDScheme.xml"));
    EXPECT_EQ(ChildNames(FromResource.get()), "marker frag");
    EXPECT_EQ(FromResource->FindNode("marker")->GetValues("from"), "resource");
    EXPECT_EQ(FromResource->FindNode("frag")->GetValues("from"), "resource") << "include of a resource scheme";

    WriteTestFile(Xml("PDScheme.xml"), R"(<marker from="file"/>)");
    auto FromFile = LoadSchemeXml(Xml("PDScheme.xml"));
    EXPECT_EQ(ChildNames(FromFile.get()), "marker");
    EXPECT_EQ(FromFile->FindNode("marker")->GetValues("from"), "file");
}

TEST_F(ProjectData, ResourceNamesFromFileNames)
{
    struct TCase
    {
        const char* Path;
        bool Exists;
    };
    const std::vector<TCase> Cases = {
        {"PDScheme.xml", true},       {"pdscheme.XML", true}, {"PD.Scheme.xml", false},  // one dot removed only
        {"Formats/PDFrag.xml", true}, {"Nothing.xml", false},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(SchemeXmlExists(Xml(Case.Path)), Case.Exists) << Case.Path;
    // the loader removes every dot
    EXPECT_EQ(ChildNames(LoadSchemeXml(Xml("PD.Scheme.xml")).get()), "marker frag");
    EXPECT_EQ(SchemeResourceName("/a/b/Platen.xml"), "PLATENXML");
}

TEST_F(ProjectData, MissingSchemeShowsMessageAndRaises)
{
    EXPECT_EQ(MessageOf<EResNotFound>([&] { LoadSchemeXml(Xml("Nothing.xml")); }), "Resource NOTHINGXML not found");
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0], QCoreApplication::applicationFilePath() + ": Can not load XML NOTHINGXML");
}

TEST_F(ProjectData, IncludeResolutionOrder)
{
    struct TCase
    {
        bool Beside;
        bool InFormats;
        const char* Expected;
    };
    const std::vector<TCase> Cases = {
        {false, false, "resource"},
        {false, true, "formats"},
        {true, true, "beside"},
        {true, false, "beside"},
    };
    for (const TCase& Case : Cases) {
        QFile::remove(Xml("PDFrag.xml"));
        QFile::remove(Xml("Formats/PDFrag.xml"));
        if (Case.Beside)
            WriteTestFile(Xml("PDFrag.xml"), R"(<frag from="beside"/>)");
        if (Case.InFormats)
            WriteTestFile(Xml("Formats/PDFrag.xml"), R"(<frag from="formats"/>)");
        WriteTestFile(Xml("Main.xml"), R"(<include file="PDFrag.txt"/>)");
        auto Scheme = LoadSchemeXml(Xml("Main.xml"));
        ASSERT_EQ(ChildNames(Scheme.get()), "frag");
        EXPECT_EQ(Scheme->FindNode("frag")->GetValues("from"), Case.Expected);
    }
    WriteTestFile(Xml("Main.xml"), R"(<a/><include file="CADCmd"/>)");
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("Main.xml")); }), "Can not find include file CADCmd");
}

TEST_F(ProjectData, IncludedElementsTakeThePlaceOfTheInclude)
{
    WriteTestFile(Xml("Main.xml"),
                  R"(<a/><include file="Two"/><b/><wizard><p1/><include file="Three"/><p2/></wizard>)");
    WriteTestFile(Xml("Two.xml"), R"(<x/><!-- note --><y/><include file="Three"/>)");
    WriteTestFile(Xml("Formats/Three.xml"), R"(<z/><w/>)");
    auto Scheme = LoadSchemeXml(Xml("Main.xml"));
    EXPECT_EQ(ChildNames(Scheme.get()), "a x  y z w b wizard");
    EXPECT_EQ(ChildNames(Scheme->FindNode("wizard")), "p1 z w p2");
}

TEST_F(ProjectData, SelfIncludeRaisesInsteadOfRecursing)
{
    WriteTestFile(Xml("Loop.xml"), R"(<a/><include file="Loop"/>)");
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("Loop.xml")); }), "Include file Loop includes itself");
    WriteTestFile(Xml("A.xml"), R"(<include file="B"/>)");
    WriteTestFile(Xml("Formats/B.xml"), R"(<include file="A"/>)");
    WriteTestFile(Xml("Formats/A.xml"), R"(<include file="B"/>)");
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("A.xml")); }), "Include file B includes itself");
    // the same fragment twice side by side is no loop
    WriteTestFile(Xml("Twice.xml"), R"(<include file="Two"/><include file="Two"/>)");
    WriteTestFile(Xml("Two.xml"), R"(<x/>)");
    EXPECT_EQ(ChildNames(LoadSchemeXml(Xml("Twice.xml")).get()), "x x");
}

TEST_F(ProjectData, IncludeExpansionIsBounded)
{
    // each link includes the next one twice: 2^24 includes unbounded
    constexpr int Links = 25;
    for (int i = 0; i < Links; ++i) {
        const QByteArray Next = "Chain" + QByteArray::number(i + 1);
        WriteTestFile(Xml(QStringLiteral("Chain%1.xml").arg(i)),
                      i + 1 < Links ? "<include file=\"" + Next + "\"/><include file=\"" + Next + "\"/>" : "<leaf/>");
    }
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("Chain0.xml")); }),
              "Scheme include expansion too large: Chain21");

    // the limit counts every include of one load, and each load afresh
    WriteTestFile(Xml("Two.xml"), R"(<x/>)");
    QByteArray Includes;
    for (int i = 0; i < MaxSchemeIncludes; ++i)
        Includes += R"(<include file="Two"/>)";
    WriteTestFile(Xml("Many.xml"), Includes);
    EXPECT_EQ(LoadSchemeXml(Xml("Many.xml"))->Count(), MaxSchemeIncludes);
    EXPECT_EQ(LoadSchemeXml(Xml("Many.xml"))->Count(), MaxSchemeIncludes);
    WriteTestFile(Xml("More.xml"), Includes + R"(<include file="Two"/>)");
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("More.xml")); }),
              "Scheme include expansion too large: Two");

    // so do the bytes brought in: the second copy of a large fragment
    WriteTestFile(Xml("Big.xml"), "<big/><!--" + QByteArray(MaxSchemeExpansionBytes / 2 + 1, 'x') + "-->");
    WriteTestFile(Xml("Large.xml"), R"(<include file="Big"/><include file="Big"/>)");
    EXPECT_EQ(MessageOf<EIncludeError>([&] { LoadSchemeXml(Xml("Large.xml")); }),
              "Scheme include expansion too large: Big");
}

TEST_F(ProjectData, InactiveIncludesAreRemoved)
{
    for (const char* Name : {"A", "B", "C", "D", "E", "F", "Lang_en"})
        WriteTestFile(Xml(QString(Name) + ".xml"), QByteArray("<") + QByteArray(Name).toLower() + "/>");
    auto Data = Module(R"(<include file="A" if="ShowNo"/><include file="B" if="Unknown"/><include file="C"/>)"
                       R"(<include file="D" if="showyes"/><include file="E" if="Level"/><include file="F" if="Text"/>)"
                       R"(<include file="[lang]"/>)");
    EXPECT_EQ(ChildNames(Data->SchemeXML()), "c d lang_en");
    EXPECT_EQ(FChecks, 1);
    EXPECT_EQ(FCheckedScheme, Data->SchemeXML());
    // without a module every conditional include is inactive
    Data.reset();
    WriteTestFile(Xml("Main.xml"), R"(<include file="D" if="ShowYes"/><include file="C"/>)");
    EXPECT_EQ(ChildNames(LoadSchemeXml(Xml("Main.xml")).get()), "c");
}

TEST_F(ProjectData, LoadProjectWithoutSchemeCheckRaises)
{
    SchemeCheckHook() = nullptr;
    WriteTestFile(Xml("axSnippetry.xml"), "<cmd/>");
    EXPECT_EQ(MessageOf<ECheckTasks>([&] { TProjectData::Create(); }), "Can not check tasks");
    EXPECT_EQ(::ProjectData, nullptr);
    EXPECT_EQ(GlobalMessageBus, nullptr);
    ProgramName.clear();
    SchemeName.clear();
    SchemeCheckHook() = [](TProjectData&, TxmlNode*) {};
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { TProjectData::Create(); }),
              "Assertion failure (Converter\\Core\\dmProject, line 598)");
}

TEST_F(ProjectData, SchemeNameFallsBackToProgramNameAndSchemeNameWins)
{
    WriteTestFile(Xml("Platen.xml"), "<platen/>");
    SchemeName = QStringLiteral("Platen");
    auto Data = Module("<snippetry/>");
    EXPECT_EQ(ChildNames(Data->SchemeXML()), "platen");
    Data.reset();
    SchemeName.clear();
    Data = Module("<snippetry/>");
    EXPECT_EQ(SchemeName, "axSnippetry");
    EXPECT_EQ(ChildNames(Data->SchemeXML()), "snippetry");
}

TEST_F(ProjectData, DesktopSettingsPersistDefaultFolderAndOptions)
{
    const QString Desktop = FDir.path() + QStringLiteral("/config/Brevanta/axSnippetry/desktop.xml");
    EXPECT_EQ(UserDataFolder, FDir.path() + QStringLiteral("/config/Brevanta/axSnippetry/"));
    auto Data = Module("<cmd/>");
    EXPECT_TRUE(Data->FirstRun());
    EXPECT_TRUE(QFileInfo(UserDataFolder).isDir());
    Data->SetDefaultFolder(QStringLiteral("/data/out/"));
    Data->GlobalOptions()->SetShowLogDialog(false);
    Data->SaveGlobalOptions();
    Data.reset();
    ASSERT_TRUE(QFileInfo::exists(Desktop));

    DefaultFolder.clear();
    Data = Module("<cmd/>");
    EXPECT_FALSE(Data->FirstRun());
    EXPECT_EQ(DefaultFolder, "/data/out/");
    EXPECT_FALSE(Data->GlobalOptions()->ShowLogDialog());
    Data.reset();

    // a damaged file gives no settings and no error
    WriteTestFile(Desktop, QByteArray("\x01\xff<<<Desktop DefaultFolder=\"", 26));
    DefaultFolder.clear();
    Data = Module("<cmd/>");
    EXPECT_TRUE(DefaultFolder.isEmpty());
    EXPECT_TRUE(Data->GlobalOptions()->ShowLogDialog());
}

TEST_F(ProjectData, FirstModuleOwnsBusAndTimers)
{
    auto First = Module("<cmd/>");
    EXPECT_EQ(::ProjectData, First.get());
    ASSERT_NE(GlobalMessageBus, nullptr);
    EXPECT_EQ(First->queryInterface<IMessageBusEx>(), GlobalMessageBus);
    EXPECT_EQ(First->queryInterface<ITimers>(), GlobalTimers);

    auto Second = TProjectData::Create<TTestProjectData>();
    EXPECT_EQ(::ProjectData, First.get());
    EXPECT_EQ(Second->queryInterface<IMessageBusEx>(), nullptr);
    ASSERT_NE(Second->SchemeXML(), nullptr);

    auto Slave = TProjectData::CreateSlave<TTestProjectData>();
    EXPECT_EQ(Slave->SchemeXML(), nullptr);
    EXPECT_EQ(FChecks, 2);

    // both loaded modules show bus messages; a freed one no longer does
    TShowMessage::Publish(QStringLiteral("hello"), mtError);
    EXPECT_EQ(FMessages, QStringList({"hello", "hello"}));
    Second.reset();
    TShowMessage::Publish(QStringLiteral("again"), mtWarning);
    EXPECT_EQ(FMessages.size(), 3);

    First.reset();
    EXPECT_EQ(::ProjectData, nullptr);
    EXPECT_EQ(GlobalMessageBus, nullptr);
    EXPECT_EQ(GlobalTimers, nullptr);
    TShowMessage::Publish(QStringLiteral("nobody"), mtError);
    EXPECT_EQ(FMessages.size(), 3);
}

const char* ProductScheme = R"(
<converters wizard="Main">
  <convert name="Word" value="DOC" wizard="WordWizard"><alt value="DOCX"/><alt value="Rtf"/>
    <convert name="Nested" value="DOCM"/>
  </convert>
  <convert name="Tiff" value="TIFF" options="nopopup"><alt value="TIF"/></convert>
  <convert name="Drawing" value="DWG" options="noconv"/>
</converters>
<filter>
  <item ext="xls;xlsx" primary="true"/>
  <item ext="csv"/>
  <item ext="ods" primary="1"/>
  <item ext="pdf"/>
</filter>
<cmd><key name="t" property="Title"/></cmd>
)";

TEST_F(ProjectData, FindWizardTakesNearestWizard)
{
    auto Data = Module(ProductScheme);
    struct TCase
    {
        const char* ConvertType;
        const char* Expected;
    };
    const std::vector<TCase> Cases = {
        {"DOC", "WordWizard"}, {"docm", "WordWizard"}, {"TIFF", "Main"}, {"PNG", ""}, {"DOCX", ""}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(Data->FindWizard(Case.ConvertType), Case.Expected) << Case.ConvertType;
    Data = Module(R"(<converters><convert value="PDF"/></converters>)");
    EXPECT_EQ(Data->FindWizard("PDF"), "");
    EXPECT_FALSE(Data->CanPause());
    Data = Module(R"(<converters can_pause="True"/>)");
    EXPECT_TRUE(Data->CanPause());
}

TEST_F(ProjectData, PropertyGetConvertTypeCanonicalizes)
{
    auto Data = Module(ProductScheme);
    struct TCase
    {
        const char* Value;
        const char* Expected;
    };
    const std::vector<TCase> Cases = {{"docx", "DOC"}, {"doc", "DOC"}, {"RTF", "DOC"},
                                      {"tif", "TIFF"}, {"xyz", "xyz"}, {"DOCM", "DOCM"}};
    for (const TCase& Case : Cases) {
        QString Value = Case.Value;
        Data->PropertyGetConvertType(nullptr, Value);
        EXPECT_EQ(Value, Case.Expected) << Case.Value;
    }
}

TEST_F(ProjectData, RefilterListKeepsPrimaryExtensions)
{
    auto Data = Module(ProductScheme);
    TFileList List;
    for (const char* Name : {"/in/a.xls", "/in/b.csv", "/in/c.ODS", "/in/d.txt", "/in/e.xlsx", "/in/noext"})
        List.Add(Name);
    Data->RefilterList(List);
    EXPECT_EQ(List.GetStringList(true), QStringList({"/in/a.xls", "/in/c.ODS", "/in/e.xlsx"}));
}

TEST_F(ProjectData, CanConvertFileByProductFilter)
{
    auto Data = Module(ProductScheme);
    struct TCase
    {
        const char* File;
        bool Result;
        const char* Product;
    };
    const std::vector<TCase> Cases = {
        {"/in/a.pdf", true, ""},
        {"/in/a.CSV", true, ""},
        {"/in/a.xyz", true, ""},
        {"/in/noext", true, ""},
        {"/in/a.dbx", false, "PlenarOxbow"},
        {"/in/a.pst", false, "PlenarHarborlane;Keelbridge"},
        {"/in/a.MP3", false, "PlenarSonance"},
        {"/in/a.gig", false, "PlenarSonance"},
        {"/in/a.swf", false, "PlenarReelcast"},
        {"/in/a.bsb", false, "PlenarPictova"},
        {"/in/a.vsd", false, "PlenarDraftmere"},
        {"/in/a.tab", false, "PlenarTabulet"},
        {"/in/a.docx", false, "PlenarQuirewell"},
        {"/in/a.html", false, "PlenarWeftmark"},
    };
    for (const TCase& Case : Cases) {
        QString Product = QStringLiteral("stale");
        EXPECT_EQ(Data->CanConvertFile(Case.File, Product), Case.Result) << Case.File;
        EXPECT_EQ(Product, Case.Product) << Case.File;
    }
    // the product that lists an extension takes it
    ProgramName = QStringLiteral("PlenarWeftmark");
    QString Product;
    EXPECT_TRUE(Data->CanConvertFile("/in/a.mht", Product));
    EXPECT_EQ(Product, "PlenarWeftmark");
}

TEST_F(ProjectData, BuiltInProductRows)
{
    struct TRow
    {
        int Size;
        const char* First;
        const char* Last;
        const char* Product;
    };
    const std::vector<TRow> Rows = {
        {65, "mp3;m3u;tmc;wma;wav;ogg;cda;mpc", "caf;shn;gig", "PlenarSonance"},
        {2, "pst;ost", "pst;ost", "PlenarHarborlane;Keelbridge"},
        {1, "pdf", "pdf", "PlenarVellum"},
        {1, "dbx", "dbx", "PlenarOxbow"},
        {4, "htm;html;mht;mhtml", "htm;html;mht;mhtml", "PlenarWeftmark"},
        {38, "avi;wmv;rmvb;divx;xvid;vob", "flv;ffm;swf", "PlenarReelcast"},
        {5, "doc;rtf;txt;docx;odt", "doc;rtf;txt;docx;odt", "PlenarQuirewell"},
        {3, "xls;xlsx;ods", "xls;xlsx;ods", "PlenarLedgerline"},
        {2, "csv;tab", "csv;tab", "PlenarTabulet"},
        {2, "eml;msg", "eml;msg", "PlenarMissive"},
        {131, "jpg;jpeg;j2k;jp2;jpc;j2c;jpe;jpgx;png", "psp;kap;bsb", "PlenarPictova"},
        {33, "dwg;dwf;dwfx;dxf;plt;hgl", "wmf;emf;wmz;emz;vsd;", "PlenarDraftmere"},
    };
    const auto BuiltIn = BuiltInProductFilter();
    ASSERT_EQ(BuiltIn.size(), Rows.size());
    for (size_t i = 0; i < Rows.size(); ++i) {
        const QString Extensions = QLatin1String(BuiltIn[i].Extensions);
        const QStringList List = Extensions.split(';', Qt::SkipEmptyParts);
        EXPECT_EQ(List.size(), Rows[i].Size) << i;
        EXPECT_EQ(QSet<QString>(List.begin(), List.end()).size(), Rows[i].Size) << "duplicates in row " << i;
        EXPECT_TRUE(Extensions.startsWith(Rows[i].First)) << i;
        EXPECT_TRUE(Extensions.endsWith(Rows[i].Last)) << i;
        EXPECT_STREQ(BuiltIn[i].Product, Rows[i].Product);
    }
}

TEST_F(ProjectData, SchemeExtensionsComeFirstInTheProductFilter)
{
    ProgramName = QStringLiteral("PlenarMissive");
    InitProjectFolders();
    WriteTestFile(Xml("PlenarMissive.xml"), R"(<filter><item ext="pdf;dbx"/></filter>)");
    auto Data = TProjectData::Create<TTestProjectData>();
    // scheme extensions are acceptable; a link counts by its target
    WriteTestFile(FDir.path() + "/real.dbx", "x");
    ASSERT_TRUE(QFile::link(FDir.path() + "/real.dbx", FDir.path() + "/link.lnk"));
    QString Product;
    EXPECT_TRUE(Data->CanConvertFile(FDir.path() + "/link.lnk", Product));
    EXPECT_EQ(Product, "");
    EXPECT_TRUE(Data->IsFileAcceptable("/in/a.PDF"));
    EXPECT_FALSE(Data->IsFileAcceptable("/in/a.eml"));
    // eml is the mail product's own in the built-in rows as well
    EXPECT_TRUE(Data->CanConvertFile("/in/a.eml", Product));
    EXPECT_EQ(Product, "PlenarMissive");
}

TEST_F(ProjectData, CanConvertFilesReportsTheFirstInvalidFile)
{
    auto Data = Module(ProductScheme);
    TFileList List;
    for (const char* Name : {"/in/a.pdf", "/in/b.xyz", "/in/c.dbx", "/in/d.pst"})
        List.Add(Name);
    QString Invalid = QStringLiteral("stale");
    EXPECT_FALSE(Data->CanConvertFiles(List, Invalid));
    EXPECT_EQ(Invalid, "/in/c.dbx");
    // the conversion hooks reach the module
    ASSERT_NE(ConverterKeyHooks().CanConvertFiles, nullptr);
    EXPECT_FALSE(ConverterKeyHooks().CanConvertFiles(List, Invalid));
    EXPECT_EQ(ConverterKeyHooks().DesktopSettings(), Data->DesktopIni());

    PropertiesClass = PropertiesClassOf<TNoFilesProperties>();
    EXPECT_TRUE(Data->CanConvertFiles(List, Invalid));
    EXPECT_EQ(Invalid, "");
    List.Clear();
    PropertiesClass = PropertiesClassOf<TTestProperties>();
    EXPECT_TRUE(Data->CanConvertFiles(List, Invalid));
}

TEST_F(ProjectData, UpdateRegistryWritesTheIniStore)
{
    auto Data = Module(ProductScheme);
    ProgramName = QStringLiteral("PlenarVellum");
    Data->UpdateRegistry();
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(QStringLiteral("/Software/Brevanta/Converter/Vellum"), false));
    EXPECT_EQ(Registry.ReadInteger("Version"), 2);
    EXPECT_EQ(Registry.ReadString("FilterFrom"), "xls;xlsx;csv;ods;pdf;");
    EXPECT_EQ(Registry.ReadString("ConvertTo"), "Word:DOC;Drawing:DWG;");
    EXPECT_EQ(Registry.ReadString("AppPath"), QCoreApplication::applicationFilePath());

    // no filter items: nothing written
    Data = Module(R"(<converters><convert name="A" value="A"/></converters>)");
    ProgramName = QStringLiteral("DataTool");
    Data->UpdateRegistry();
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("/Software/Brevanta/Converter/DataTool")));

    ProgramName.clear();
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { Data->UpdateRegistry(); }),
              "Can not update registry. Product name is empty (Converter\\Core\\dmProject, line 871)");
}

TEST_F(ProjectData, GetProductInfoCaptions)
{
    struct TCase
    {
        const char* Product;
        const char* Caption;
    };
    const std::vector<TCase> Cases = {
        {"PlenarWeftmark", "Plenar Weftmark"}, {"plenarvellum", "Plenar Vellum"},   {"DataToolX", "Data Tool X"},
        {"ABCConverter", "ABCConverter"},      {"PlenarMissive", "Plenar Missive"}, {"", ""},
    };
    for (const TCase& Case : Cases) {
        const TProductInfo Info = TProjectData::GetProductInfo(Case.Product);
        EXPECT_EQ(Info.Caption, Case.Caption) << Case.Product;
        EXPECT_EQ(Info.Product, Case.Product);
        EXPECT_EQ(Info.URL, QString(TProjectData::ProductSite) + '/' + Case.Product);
    }
}

TEST_F(ProjectData, CheckCommandKeysBuildsKeysOnce)
{
    auto Data = Module(ProductScheme);
    Data->CheckCommandKeys();
    ASSERT_NE(Data->CommandKeys, nullptr);
    auto* Keys = dynamic_cast<TXMLCommandKeys*>(Data->CommandKeys.get());
    ASSERT_NE(Keys, nullptr);
    EXPECT_NE(Keys->FindCommand("t"), nullptr);
    EXPECT_EQ(Keys->GetSourceExtensions(), "xls;xlsx;ods");
    QString Value = QStringLiteral("docx");
    Keys->Properties()->OnGetConvertType()(nullptr, Value);
    EXPECT_EQ(Value, "DOC");
    TCommandKeys* Before = Data->CommandKeys.get();
    Data->CheckCommandKeys();
    EXPECT_EQ(Data->CommandKeys.get(), Before);
    EXPECT_EQ(FTerminations, 0);

    // a failure is shown and ends the program
    Data = Module(ProductScheme);
    PropertiesClass = {};
    Data->CheckCommandKeys();
    EXPECT_EQ(Data->CommandKeys, nullptr);
    EXPECT_EQ(FMessages, QStringList{"PropertiesClass not defined"});
    EXPECT_EQ(FTerminations, 1);

    // a scheme without `cmd` has no keys
    PropertiesClass = PropertiesClassOf<TTestProperties>();
    Data = Module("<filter/>");
    Data->CheckCommandKeys();
    EXPECT_EQ(Data->CommandKeys, nullptr);
}

TEST_F(ProjectData, WizardColorsInOrder)
{
    EXPECT_EQ(WizardColors[0], WizardColors[2]);
    EXPECT_NE(WizardColors[0], TColor(0xFFE6CC));
    const std::vector<TColor> Fixed = {0xFFFFFF, 0x4F4F2F, 0xFFE6CC, 0xFFAA55, 0xF5F5F5};
    EXPECT_EQ(
        std::vector<TColor>({WizardColors[1], WizardColors[3], WizardColors[4], WizardColors[5], WizardColors[6]}),
        Fixed);
}

}  // namespace

#include "project_data_test.moc"
