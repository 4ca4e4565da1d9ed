#include "snippetry/options/custom_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_log.h"
#include "test_options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OptionSet : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    QString SavedCurrent = QDir::currentPath();

    void SetUp() override
    {
        DefaultFolder.clear();
        LastDestinationFolder.clear();
    }
    void TearDown() override
    {
        DefaultFolder.clear();
        LastDestinationFolder.clear();
        QDir::setCurrent(SavedCurrent);
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }
    void MakeFolder(const QString& Name) const { ASSERT_TRUE(QDir(Dir.path()).mkpath(Name)); }

    static QStringList LogLines(const QString& FileName)
    {
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

template <class Fn>
QString ErrorOf(Fn&& Call)
{
    try {
        Call();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("no error");
}

TEST_F(OptionSet, ConvertTypeByText)
{
    struct TCase
    {
        QString Text;
        TTestProperties::TTestConvertType Expected;
    };
    const std::vector<TCase> Cases = {
        {"tiff", TTestProperties::ctTIFF}, {"TIFF", TTestProperties::ctTIFF}, {"ti_ff", TTestProperties::ctTIFF},
        {"_pdf_", TTestProperties::ctPDF}, {"Jpeg", TTestProperties::ctJPEG}, {"csv", TTestProperties::ctCSV},
    };
    for (const TCase& Case : Cases) {
        TTestProperties Props;
        Props.SetConvertType(TTestProperties::ctDOC);
        Props.SetConvertTypeStr(Case.Text);
        EXPECT_EQ(Props.ConvertType(), Case.Expected) << Case.Text.toStdString();
    }

    TTestProperties Props;
    Props.SetConvertType(TTestProperties::ctTIFF);
    EXPECT_EQ(Props.GetConvertTypeCmd(), "TIFF");
    EXPECT_EQ(Props.property("ConvertTypeCmd").toString(), "TIFF");
    EXPECT_TRUE(Props.IsConvertTo(QStringLiteral("tiff")));
    for (const QString& Bad : {QStringLiteral("cttiff"), QStringLiteral("ctpdf"), QStringLiteral("iff"),
                               QStringLiteral("xls"), QStringLiteral("_")})
        EXPECT_EQ(ErrorOf([&] { Props.SetConvertTypeStr(Bad); }), "Invalid convert method: " + Bad);
    EXPECT_EQ(Props.ConvertType(), TTestProperties::ctTIFF);
    Props.SetConvertTypeStr(QString());
    EXPECT_EQ(Props.ConvertType(), TTestProperties::ctTIFF);

    // The property form goes the same way.
    EXPECT_TRUE(Props.setProperty("ConvertTypeCmd", QStringLiteral("jpeg")));
    EXPECT_EQ(Props.ConvertType(), TTestProperties::ctJPEG);

    TPlainProperties Plain;
    EXPECT_EQ(Plain.GetConvertTypeCmd(), QString());
    Plain.SetConvertTypeStr(QStringLiteral("pdf"));  // no ConvertType: nothing happens
}

TEST_F(OptionSet, ConvertTypeHooks)
{
    TTestProperties Props;
    QString Seen;
    Props.SetOnGetConvertType([&Seen](QObject*, QString& Type) {
        Seen = Type;
        if (Type == u"acrobat")
            Type = QStringLiteral("PDF");
    });
    Props.SetConvertType(TTestProperties::ctDOC);
    Props.SetConvertTypeStr(QStringLiteral("Acro_bat"));
    EXPECT_EQ(Seen, "acrobat");
    EXPECT_EQ(Props.ConvertType(), TTestProperties::ctPDF);

    QString Intercepted;
    Props.RegisterConvertTypeInterceptor(QStringLiteral("png"),
                                         [&Intercepted](const QString& Type) { Intercepted = Type; });
    Props.SetConvertTypeStr(QStringLiteral("PNG"));
    EXPECT_EQ(Intercepted, "PNG");
    EXPECT_EQ(Props.ConvertType(), TTestProperties::ctPDF);
}

TEST_F(OptionSet, NewConvertTypeChangesTheDestinationExtension)
{
    MakeFolder(QStringLiteral("out.doc"));
    struct TCase
    {
        QStringList Sources;
        QString Destination;
        QString Expected;
    };
    const QString Folder = Path(QStringLiteral("out.doc"));
    const std::vector<TCase> Cases = {
        {{"/src/a.doc"}, "/out/a.doc", "/out/a.pdf"},
        {{"/src/a.doc"}, "/out/a", "/out/a.pdf"},
        {{"/src/a.doc"}, "/out/", "/out/"},
        {{"/src/a.doc"}, Folder, Folder},
        {{"/src/a.doc"}, "", ""},
        {{"/src/a.doc", "/src/b.doc"}, "/out/a.doc", "/out/a.doc"},
    };
    for (const TCase& Case : Cases) {
        TTestProperties Props;
        Props.SetConvertType(TTestProperties::ctDOC);
        for (const QString& Source : Case.Sources)
            Props.List().Add(Source);
        Props.SetDestination(Case.Destination);
        Props.SetConvertTypeStr(QStringLiteral("pdf"));
        EXPECT_EQ(Props.Destination(), Case.Expected) << Case.Destination.toStdString();
    }
}

TEST_F(OptionSet, DestinationFromCommandLine)
{
    MakeFolder(QStringLiteral("defaults"));
    MakeFolder(QStringLiteral("current"));
    MakeFolder(QStringLiteral("existing"));
    const QString Defaults = Path(QStringLiteral("defaults"));
    const QString Current = Path(QStringLiteral("current"));
    const QString Existing = Path(QStringLiteral("existing"));
    QDir::setCurrent(Current);

    struct TCase
    {
        QString Default;
        QStringList Sources;
        bool Keep;
        QString Value;
        QString Destination;
        QString ConvertType;
    };
    const std::vector<TCase> Cases = {
        {"", {"/src/a.doc"}, true, "/out/*.jpg", "/out/", "jpg"},
        {"", {}, true, "/out/*.jpg", "/out/", "jpg"},
        {"", {"/src/a.doc", "/src/b.doc"}, true, "*.jpg", "/src/*.jpg", ""},
        {"", {"/src/a.doc"}, true, "x.pdf", "/src/x.pdf", ""},
        {Defaults, {}, true, "out/x.pdf", Defaults + "/out/x.pdf", ""},
        {"", {}, true, "out/x.pdf", Current + "/out/x.pdf", ""},
        {Path("gone"), {}, true, "out/x.pdf", Current + "/out/x.pdf", ""},
        {Defaults, {}, true, "out/../y/x.pdf", Defaults + "/y/x.pdf", ""},
        {"", {"/src/sub/a.doc"}, true, Existing, Existing + "/a.pdf", ""},
        {"", {"/src/a.doc"}, true, "/new/folder/", "/new/folder/a.pdf", ""},
        {Defaults, {}, true, "", Defaults + "/", ""},
    };
    for (const TCase& Case : Cases) {
        DefaultFolder = Case.Default;
        TTestProperties Props;
        Props.SetKeepFolderStructure(Case.Keep);
        for (const QString& Source : Case.Sources)
            Props.List().Add(Source);
        QString ConvertType;
        Props.CmdSetDestination(Case.Value, ConvertType);
        EXPECT_EQ(Props.Destination(), Case.Destination) << Case.Value.toStdString();
        EXPECT_EQ(ConvertType, Case.ConvertType) << Case.Value.toStdString();
    }
}

TEST_F(OptionSet, CommandLineFolderKeepsTheFolderStructure)
{
    MakeFolder(QStringLiteral("target"));
    const QString Target = Path(QStringLiteral("target"));
    for (bool Keep : {true, false}) {
        TTestProperties Props;
        Props.List().Add(QStringLiteral("/src/sub/a.doc"));
        Props.List().SetBasePath(QStringLiteral("/src"));
        Props.SetKeepFolderStructure(Keep);
        QString ConvertType;
        Props.CmdSetDestination(Target, ConvertType);
        EXPECT_EQ(Props.Destination(), Target + (Keep ? "/sub/a.pdf" : "/a.pdf"));
    }
}

TEST_F(OptionSet, DefaultDestination)
{
    MakeFolder(QStringLiteral("defaults"));
    TTestProperties Props;
    Props.List().Add(QStringLiteral("/src/a.doc"));
    Props.SetConvertType(TTestProperties::ctTIFF);

    DefaultFolder = Path(QStringLiteral("defaults"));
    EXPECT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.Destination(), DefaultFolder + "/a.tiff");
    EXPECT_EQ(LastDestinationFolder, DefaultFolder + "/");

    DefaultFolder.clear();
    LastDestinationFolder = QStringLiteral("/last/");
    Props.List().Add(QStringLiteral("/src/b.doc"));
    Props.InitDestination();
    EXPECT_EQ(Props.Destination(), "/last/");

    // Without DefaultFolder and last folder: the sources' base folder when
    // it can be written, else the default folder.
    LastDestinationFolder.clear();
    MakeFolder(QStringLiteral("src"));
    Props.List().Clear();
    Props.List().Add(Path(QStringLiteral("src/a.doc")));
    Props.List().FindBasePath();
    Props.InitDestination();
    EXPECT_EQ(Props.Destination(), Path(QStringLiteral("src/a.tiff")));
    EXPECT_EQ(Props.GetDestinationFolder(), Path(QStringLiteral("src/")));

    LastDestinationFolder.clear();
    Props.List().SetBasePath(QStringLiteral("/proc/no-such-folder"));
    EXPECT_EQ(Props.GetDestinationFolder(),
              Props.GetDefaultFolder().endsWith(u'/') ? Props.GetDefaultFolder() : Props.GetDefaultFolder() + u'/');
}

TEST_F(OptionSet, SetDestinationRemembersTheFolder)
{
    MakeFolder(QStringLiteral("dest"));
    TTestProperties Props;
    Props.SetDestination(Path(QStringLiteral("dest")));
    EXPECT_EQ(LastDestinationFolder, Path(QStringLiteral("dest/")));
    Props.SetDestination(QStringLiteral("/x/y/file.pdf"));
    EXPECT_EQ(LastDestinationFolder, "/x/y/");
    EXPECT_EQ(Props.GetDefaultConvertType(), "pdf");
    Props.SetDestination(QString());
    Props.List().Add(QStringLiteral("/src/A.DOCX"));
    EXPECT_EQ(Props.GetDefaultConvertType(), "docx");
}

TEST_F(OptionSet, FormatGroupOfTheTarget)
{
    TTestProperties Props;
    const std::vector<std::pair<TTestProperties::TTestConvertType, QObject*>> Cases = {
        {TTestProperties::ctPDF, Props.PDF()},   {TTestProperties::ctTIFF, Props.TIFF()},
        {TTestProperties::ctJPEG, Props.JPEG()}, {TTestProperties::ctDOC, Props.Image()},
        {TTestProperties::ctTXT, Props.Image()},
    };
    for (const auto& [Type, Group] : Cases) {
        Props.SetConvertType(Type);
        EXPECT_EQ(Props.GetFormat(), Group) << Type;
        EXPECT_EQ(Props.property("Format").value<QObject*>(), Group) << Type;
    }
}

TEST_F(OptionSet, FindPropertyThroughNestedSets)
{
    TTestProperties Props;
    EXPECT_EQ(Props.FindProperty(QStringLiteral("pdf")), Props.PDF());
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Mail")), Props.Mail());
    EXPECT_EQ(Props.FindProperty(QStringLiteral("FILTER")), Props.Mail()->Filter());
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Filter")), Props.Mail()->Filter());
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Missing")), nullptr);
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Title")), nullptr);
    // Format groups are not searched.
    EXPECT_EQ(Props.FindProperty(QStringLiteral("Dpi")), nullptr);
}

TEST_F(OptionSet, CommandKeyVisibility)
{
    TTestProperties Props;
    const std::vector<std::pair<QString, bool>> Cases = {
        {"Silent", false},
        {"Title", true},
        {"PDF.Compression", false},
        {"pdf.compression", false},
        {"PDF.Author", true},
        {"Image.Dpi", true},
        {"Nothing.Compression", true},
        {"Missing.Compression", true},
        {"Title.Compression", true},
        {"Mail.Server", true},
        {"Mail.Filter.Dpi", true},
    };
    for (const auto& [Path, Visible] : Cases)
        EXPECT_EQ(Props.IsCmdKeyVisible(Path), Visible) << Path.toStdString();
}

TEST_F(OptionSet, WizardPages)
{
    TTestProperties Props;
    Props.Paper()->ShowPages = false;
    Props.PDF()->ShowPages = false;
    Props.Doc()->ShowPages = false;
    struct TCase
    {
        TTestProperties::TTestConvertType Type;
        QString Page;
        bool Shown;
        TTestFormatProperties* Asked;
    };
    const std::vector<TCase> Cases = {
        {TTestProperties::ctPDF, "HeaderImage", true, nullptr},
        {TTestProperties::ctDOC, "HeaderImage", false, nullptr},
        {TTestProperties::ctDOC, "footer", false, nullptr},
        {TTestProperties::ctJPEG, "Footer", true, nullptr},
        {TTestProperties::ctDOC, "PaperSize", false, Props.Paper()},
        {TTestProperties::ctDOC, "pdfSecurity", false, Props.PDF()},
        {TTestProperties::ctDOC, "TIFFOptions", true, Props.TIFF()},
        {TTestProperties::ctDOC, "DocOptions", false, Props.Doc()},
        {TTestProperties::ctDOC, "AccessTables", true, nullptr},
        {TTestProperties::ctDOC, "HeaderText", true, nullptr},
        {TTestProperties::ctDOC, "Unknown", true, nullptr},
    };
    for (const TCase& Case : Cases) {
        for (TTestFormatProperties* Group : {Props.Paper(), Props.PDF(), Props.TIFF(), Props.Doc()})
            Group->LastPage.clear();
        Props.SetConvertType(Case.Type);
        EXPECT_EQ(Props.ShowWizardPage(Case.Page), Case.Shown) << Case.Page.toStdString();
        if (Case.Asked) {
            EXPECT_EQ(Case.Asked->LastPage, Case.Page) << Case.Page.toStdString();
        }
    }
}

TEST_F(OptionSet, ErrorsWithoutLogFile)
{
    TTestProperties Props;
    Props.AddLog(liError, QStringLiteral("a.doc"), QStringLiteral("broken"));
    Props.AddLog(liWarning, QStringLiteral("b.doc"), QStringLiteral("odd"));
    Props.AddLog(liError, QStringLiteral("c.doc"), QStringLiteral("bad"));
    Props.AddLog(liError, QStringLiteral("d.doc"), QStringLiteral("worse"));
    Props.AddLog(liSuccess, QStringLiteral("e.doc"), QString());
    EXPECT_EQ(Props.Errors(), "a.doc: broken\rc.doc: bad\rd.doc: worse\r");
    EXPECT_EQ(Props.LogInfo[liError], 3);
    EXPECT_EQ(Props.LogInfo[liWarning], 1);
    EXPECT_EQ(Props.LogInfo[liSuccess], 1);
}

TEST_F(OptionSet, LogTemplateWritesOneLinePerDestination)
{
    TTestProperties Props;
    const QString LogName = Path(QStringLiteral("log.txt"));
    Props.SetLogFileName(LogName);
    Props.SetLogTemplate(QStringLiteral("[destination] #[count:3] [when:yyyy] [size]"));
    Props.LogMacro().Add(QStringLiteral("destination"), QStringLiteral("/out/a.pdf"));
    Props.LogMacro().Add(QStringLiteral("count"), 7);
    Props.LogMacro().Add(QStringLiteral("when"), QDateTime(QDate(2021, 5, 4), QTime(10, 0)));
    Props.LogMacro().Add(QStringLiteral("size"), 1.5);
    Props.AddLog(liSuccess, QStringLiteral("a.doc"), QString());
    Props.AddLog(liSuccess, QStringLiteral("a2.doc"), QString());
    Props.AddLog(liMessage, QStringLiteral("a.doc"), QStringLiteral("note"));
    Props.LogMacro().Add(QStringLiteral("destination"), QStringLiteral("/out/b.pdf"));
    Props.AddLog(liSuccess, QStringLiteral("b.doc"), QString());
    Props.AddLog(liError, QStringLiteral("c.doc"), QStringLiteral("failed"));

    const QStringList Lines = LogLines(LogName);
    ASSERT_EQ(Lines.size(), 3) << Lines.join('|').toStdString();
    EXPECT_EQ(Lines[0], "/out/a.pdf #007 2021 ");
    EXPECT_EQ(Lines[1], "/out/b.pdf #007 2021 ");
    EXPECT_TRUE(Lines[2].startsWith("error\t")) << Lines[2].toStdString();
    EXPECT_TRUE(Lines[2].endsWith("\t\"c.doc\"\t\"failed\"")) << Lines[2].toStdString();
    EXPECT_EQ(Props.Log()->Successes(), 2);
    EXPECT_EQ(Props.LogInfo[liSuccess], 3);
    EXPECT_EQ(Props.Errors(), QString());
}

TEST_F(OptionSet, LogOptions)
{
    TTestProperties Props;
    EXPECT_EQ(Props.Log(), nullptr);
    EXPECT_EQ(Props.property("LogMode").toString(), "lmOverwrite");
    EXPECT_TRUE(Props.setProperty("LogVerbosity", QStringLiteral("lvDetail")));
    ASSERT_NE(Props.Log(), nullptr);
    EXPECT_EQ(Props.Log()->Verbosity(), lvDetail);
    EXPECT_EQ(Props.Log()->Filename(), QString());
    Props.SetLogMode(TLogOptionNames::lmAppend);
    EXPECT_EQ(Props.Log()->Mode(), lmAppend);

    const QString LogName = Path(QStringLiteral("logs/run.log"));
    Props.SetLogFileName(LogName);
    TxLogFile* const Log = Props.Log();
    EXPECT_EQ(Props.LogFileName(), LogName);
    Props.SetLogFileName(LogName);
    EXPECT_EQ(Props.Log(), Log);
    Props.AddLog(liMessage, QStringLiteral("x"), QStringLiteral("detail"));
    EXPECT_EQ(LogLines(LogName).size(), 1);
    Props.SetLogFileName(QString());
    EXPECT_EQ(Props.Log(), nullptr);
    EXPECT_EQ(Props.LogFileName(), QString());
}

TEST_F(OptionSet, XMLLogFileNameOpensTheLog)
{
    TTestProperties Props;
    ASSERT_NE(Props.XMLLog(), nullptr);
    EXPECT_EQ(Props.XMLLog()->Owner(), &Props);
    const QString Name = Path(QStringLiteral("run.xml"));
    Props.SetXMLLogFileName(Name);
    EXPECT_EQ(Props.XMLLogFileName(), Name);
    EXPECT_TRUE(Props.XMLLog()->IsOpen());

    TXMLLog Shared;
    Props.SetXMLLog(&Shared);
    EXPECT_EQ(Props.XMLLog(), &Shared);
    EXPECT_EQ(Props.XMLLogFileName(), QString());
}

TEST_F(OptionSet, ClassReferenceCreatesEachKind)
{
    const TCustomPropertiesClass Class = PropertiesClassOf<TTestProperties>();
    EXPECT_EQ(Class.ClassName(), "TTestProperties");
    const std::unique_ptr<TCustomProperties> Plain = Class.Create();
    const std::unique_ptr<TCustomProperties> Cmd = Class.Create(pcmCreateCmd);
    const std::unique_ptr<TCustomProperties> Print = Class.Create(pcmCreatePrint);
    EXPECT_NE(qobject_cast<TTestProperties*>(Plain.get()), nullptr);
    EXPECT_FALSE(Plain->CreatedCmd());
    EXPECT_FALSE(Plain->Preview());
    EXPECT_TRUE(Cmd->CreatedCmd());
    EXPECT_TRUE(Print->Preview());
    EXPECT_EQ(Plain->PropertyOptions(),
              (TPropertyOptions{potFiles, potFileDestination, potControlCombine, potClearInfoEveryFile}));
    EXPECT_FALSE(TCustomPropertiesClass{});
}

TEST_F(OptionSet, BaseAnswers)
{
    TTestProperties Props;
    EXPECT_FALSE(Props.CanStart());
    Props.Automation = std::make_unique<QObject>();
    EXPECT_TRUE(Props.CanStart());
    Props.Automation.reset();
    Props.List().Add(QStringLiteral("/src/a.doc"));
    EXPECT_TRUE(Props.CanStart());
    EXPECT_FALSE(Props.CanCombine());
    Props.List().Add(QStringLiteral("/src/b.doc"));
    const std::vector<std::pair<TTestProperties::TTestConvertType, bool>> Combine = {
        {TTestProperties::ctPDF, true}, {TTestProperties::ctCSV, true}, {TTestProperties::ctTIFF, false}};
    for (const auto& [Type, Expected] : Combine) {
        Props.SetConvertType(Type);
        EXPECT_EQ(Props.CanCombine(), Expected) << Type;
    }

    TTestProperties Other;
    Other.SetCombineFiles(true);
    Other.SetPreview(true);
    Props.CopyProp(Other);
    EXPECT_TRUE(Props.CombineFiles());
    EXPECT_TRUE(Props.Preview());
    EXPECT_TRUE(Props.DelayDeleteFiles());

    Props.SetPackFileName(QStringLiteral("all.zip"));
    EXPECT_TRUE(Props.PackAfterConvert());
    EXPECT_EQ(Props.FileCount(), 2);
    EXPECT_EQ(Props.property("CurrentExt").toString(), "tiff");
}

}  // namespace
