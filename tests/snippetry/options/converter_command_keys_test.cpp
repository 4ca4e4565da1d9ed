/*
 * Runs command lines through a table of converter keys and checks the option values that come out,
 * then goes the other way and checks the command line, description and help text the table
 * generates. The fixture pairs one option set with one key table, and the table writes into the
 * set it was given. A test fills in a line with folder placeholders, hands it to
 * ProcessCommandLine and reads the result from the set or the table. Hooks set through
 * ConverterKeyHooks() are shared by the whole process, so they are cleared after a test.
 */
#include "snippetry/options/converter_command_keys.h"

#include "common/scoped_env.h"
#include "platform/core/date_time.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/options/cmd_parser.h"
#include "snippetry/options/custom_properties.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// An option set whose convert types are pdf, jpg and tiff, with options of
// the kinds the generated command line treats differently.
class TKeyTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TKeyConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString DateText MEMBER DateText)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(int Pages MEMBER Pages)
    Q_PROPERTY(double Scale MEMBER Scale)
    Q_PROPERTY(TQuality Quality MEMBER Quality)
    Q_PROPERTY(TParts Parts READ GetParts WRITE SetParts)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* Image READ Image)
    Q_CLASSINFO("default:Pages", "5")

public:
    // The names matter as well as the values: SetConvertType cuts the two-letter prefix off the
    // key to get the file extension.
    enum TKeyConvertType
    {
        ctPDF,
        ctJPG,
        ctTIFF
    };
    Q_ENUM(TKeyConvertType)
    enum TQuality
    {
        tqLow,
        tqNormal,
        tqHigh
    };
    Q_ENUM(TQuality)
    enum TPart
    {
        // Separate bits, so that both parts can be set at once; header and footer together are 3.
        ptHeader = 1,
        ptFooter = 2
    };
    Q_DECLARE_FLAGS(TParts, TPart)
    Q_FLAG(TParts)

    explicit TKeyTestProperties(TPropertiesCreateMode Mode = pcmCreateCmd)
        : TCustomProperties(Mode), FPDF(std::make_unique<TTestFormatProperties>(this)),
          FJPEG(std::make_unique<TTestFormatProperties>(this)), FImage(std::make_unique<TTestImageProperties>(this))
    {
        // Goes through the setter although FConvertType already starts as ctPDF, because the
        // setter also fills DefaultExt.
        SetConvertType(ctPDF);
    }

    TParts GetParts() const { return Parts; }
    void SetParts(TParts Value) { Parts = Value; }
    TKeyConvertType ConvertType() const { return FConvertType; }
    void SetConvertType(TKeyConvertType Value)
    {
        FConvertType = Value;
        // For ctJPG the key is "ctJPG", mid(2) leaves "JPG" and the extension becomes "jpg". A
        // value outside the enumeration has no key and gives an empty extension.
        DefaultExt = QString::fromLatin1(QMetaEnum::fromType<TKeyConvertType>().valueToKey(Value)).mid(2).toLower();
    }
    TTestFormatProperties* PDF() const { return FPDF.get(); }
    TTestFormatProperties* JPEG() const { return FJPEG.get(); }
    TTestImageProperties* Image() const { return FImage.get(); }

    // A product that cannot make a destination of its own.
    bool InitDestination() override { return InitResult && TCustomProperties::InitDestination(); }
    // With InitResult off the destination is dropped and CmdConvertType stays as the caller passed
    // it, so no convert type can come from the file name.
    void CmdSetDestination(const QString& Value, QString& CmdConvertType) override
    {
        if (InitResult)
            TCustomProperties::CmdSetDestination(Value, CmdConvertType);
    }
    // Replaces the base step with a counter, which lets a test see how often a command line was
    // committed.
    void CommitCmd() override { ++Commits; }

    QString DateText;
    QString Title;
    int Count = 0;
    // Has to equal the "default:Pages" class info above. The generator compares with that text, so
    // a fresh set writes no -pages key, while a value of 0 is written.
    int Pages = 5;
    double Scale = 0;
    TQuality Quality = tqNormal;
    TParts Parts;
    bool InitResult = true;
    int Commits = 0;

private:
    TKeyConvertType FConvertType = ctPDF;
    // The set owns the three groups; the getters and the QObject* properties hand out plain
    // pointers that are good for as long as the set lives.
    std::unique_ptr<TTestFormatProperties> FPDF;
    std::unique_ptr<TTestFormatProperties> FJPEG;
    std::unique_ptr<TTestImageProperties> FImage;
};

// The built-in keys and the keys a product scheme would add.
class TProductKeys : public TConverterCommandKeys
{
public:
    explicit TProductKeys(TCustomProperties* Owner) : TConverterCommandKeys(Owner)
    {
        auto Types = std::make_unique<TPropertyFormat>();
        for (const char* Type : {"pdf", "jpg", "tiff"})
            Types->Add(Type, Type, Type, "");
        // The move hands the format over to the table and leaves Types empty, which is why the
        // later keys build formats of their own.
        Add("ConvertTypeCmd", "c", "Convert to", std::move(Types));
        Add("DateText", "d", "Date");
        Add("Title", "title", "Title");
        Add("Count", "count", "Count");
        Add("Pages", "pages", "Pages");
        Add("Scale", "scale", "Scale");
        auto Quality = std::make_unique<TPropertyFormat>();
        // The numbers are the positions in TQuality. Of the texts, "high" is the form written on a
        // command line and "h" the form shown in the description.
        Quality->Add(0, "low", "l", "Low quality");
        Quality->Add(1, "normal", "n", "Normal quality");
        Quality->Add(2, "high", "h", "High quality");
        Add("Quality", "quality", "Quality", std::move(Quality));
        auto Parts = std::make_unique<TPropertyFormat>();
        // ptFooter is left without an entry on purpose of the test data: a set with both parts is
        // generated as [header,ptFooter], the second one under its enumeration name.
        Parts->Add("ptHeader", "header", "hd", "");
        Add("Parts", "parts", "Parts", std::move(Parts));
        // The "format." prefix stands for the group of the current convert type, so the same key
        // ends in PDF or JPEG. "Image." in the next key names one fixed group.
        Add("format.Compression", "comp", "Compression");
        Add("Image.Dpi", "dpi", "Resolution");
    }
};

// Gives a test two existing source files, an empty output folder and a fresh pair of option set
// and key table.
class ConverterCommandKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that was not made.
        ASSERT_TRUE(Dir.isValid());
        In = Dir.path() + "/in/";
        // The blank in the name forces the tests to put {out} in quotes, which exercises the
        // quoting on the way.
        Out = Dir.path() + "/out dir/";
        ASSERT_TRUE(QDir().mkpath(In));
        ASSERT_TRUE(QDir().mkpath(Out));
        for (const char* Name : {"a.pdf", "b.pdf"})
            Touch(In + Name);
    }
    // Assigning an empty value drops the hooks a test has set; otherwise they would still be
    // called in the tests that follow.
    void TearDown() override { ConverterKeyHooks() = {}; }

    // Returns void because the ASSERT macros need it. A failure leaves this function but not the
    // caller; the file is closed when File goes out of scope.
    static void Touch(const QString& FileName, const QByteArray& Data = "x")
    {
        QFile File(FileName);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
    }

    // Puts a program name in front and fills in the folders: "{in}a.pdf" becomes "prog " plus the
    // temporary folder plus "/in/a.pdf". The prefix is five characters long, which
    // PositionalArguments relies on.
    QString Line(const QString& Args) const
    {
        QString Result = "prog " + Args;
        Result.replace("{in}", In);
        Result.replace("{out}", Out);
        Result.replace("{dir}", Dir.path() + "/");
        return Result;
    }

    // no "-" in the paths: a dash starts a key on a command line
    QTemporaryDir Dir{QDir::tempPath() + "/ckeysXXXXXX"};
    QString In;
    QString Out;
    // Has to stand before Keys: members are built in this order and destroyed in reverse, so the
    // table never outlives the set it points to.
    TKeyTestProperties Props;
    TProductKeys Keys{&Props};
};

// Returns the message of the expected exception type or of a type derived from it. A different
// exception passes through and fails the test, and "no error" shows up in the comparison when
// nothing was thrown.
template <class E>
QString KeyMessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    }
    return "no error";
}

TEST_F(ConverterCommandKeys, PositionalArguments)
{
    Touch(Dir.path() + "/files.txt", (In + "a.pdf\n").toUtf8());
    struct TCase
    {
        QString Args;
        int Sources;
        QString Destination;
    };
    // An argument's role does not depend on its position alone. x.jpg does not exist and becomes
    // the destination even where it comes first, and the existing b.pdf behind it is then a
    // source. With -list the sources come from the file, so the one free argument is the
    // destination.
    const std::vector<TCase> Cases = {
        {"{in}a.pdf", 1, ""},
        {"{in}a.pdf \"{out}\"", 1, "{out}"},
        {"{in}a.pdf {in}b.pdf \"{out}\"", 2, "{out}"},
        {"-list {dir}files.txt \"{out}\"", 1, "{out}"},
        {"-c jpg {dir}x.jpg", 0, "{dir}x.jpg"},
        {"-c jpg {dir}x.jpg {in}b.pdf", 1, "{dir}x.jpg"},
    };
    for (const TCase& Case : Cases) {
        // A new set and table for the case, so that sources or a destination from an earlier line
        // cannot count here.
        TKeyTestProperties Set;
        TProductKeys Table(&Set);
        Table.ProcessCommandLine(Line(Case.Args));
        EXPECT_EQ(Set.List().Count(), Case.Sources) << Case.Args.toStdString();
        // Line() also expands the expected text, and mid(5) takes "prog " off again. An empty
        // expectation gives "prog " and so an empty string.
        EXPECT_EQ(Table.Destination(), Line(Case.Destination).mid(5)) << Case.Args.toStdString();
    }
}

TEST_F(ConverterCommandKeys, PositionalErrors)
{
    Touch(Dir.path() + "/files.txt", (In + "a.pdf\n").toUtf8());
    // The list supplies the sources and x becomes the destination, which leaves no role for y; the
    // message names that second one.
    EXPECT_EQ(KeyMessageOf<Exception>([&] { Keys.ProcessCommandLine(Line("-list {dir}files.txt {dir}x {dir}y")); }),
              "Odd destination " + Dir.path() + "/y");
    // x.jpg is already the destination, so the next argument has to be a source, and none.pdf does
    // not exist.
    EXPECT_EQ(KeyMessageOf<EInvalidParam>([&] { Keys.ProcessCommandLine(Line("-c jpg {dir}x.jpg {dir}none.pdf")); }),
              "Unknown param \"" + Dir.path() + "/none.pdf\"");
    EXPECT_EQ(KeyMessageOf<EFileNotFound>([&] { Keys.ProcessCommandLine(Line("-list")); }),
              "The file list not defined");
}

TEST_F(ConverterCommandKeys, RelativeDestinationFollowsTheCurrentFolder)
{
    const QString Saved = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before the first
    // expectation is checked.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Keys.ProcessCommandLine(Line("{in}a.pdf {in}b.pdf sub/"));
    QDir::setCurrent(Saved);
    // The folder "sub" does not exist; it is the slash at the end of the argument that marks it as
    // a folder, and the slash survives the expansion.
    EXPECT_EQ(Keys.Destination(), QDir(Dir.path()).absoluteFilePath("sub") + "/");

    Keys.AcceptRelativePaths = true;
    Keys.ProcessCommandLine(Line("{in}a.pdf {in}b.pdf sub/"));
    EXPECT_EQ(Keys.Destination(), "sub/");
}

TEST_F(ConverterCommandKeys, NoDestinationTakesTheArgumentAsSource)
{
    Keys.NoDestination = true;
    Keys.ProcessCommandLine(Line("{in}a.pdf {in}b.pdf"));
    EXPECT_EQ(Props.List().Count(), 2);
    EXPECT_EQ(Props.Destination(), "");
}

TEST_F(ConverterCommandKeys, FolderSourcesRecursionAndSort)
{
    const QString Src = Dir.path() + "/src/";
    ASSERT_TRUE(QDir().mkpath(Src + "sub"));
    for (const char* Name : {"a10.pdf", "a2.pdf", "sub/b.pdf"})
        Touch(Src + Name);
    struct TCase
    {
        QString Keys;
        QStringList Files;
    };
    // Without a key the numbers in the names count, so a2 comes before a10. Sorting by name
    // compares characters, and "1" comes before "2", which puts a10 first. The value of -sort is
    // accepted as "n", "name" or "NAME", and both -r and -Recurse bring in the subfolder.
    const std::vector<TCase> Cases = {
        {"", {"a2.pdf", "a10.pdf"}},
        {"-sort n", {"a10.pdf", "a2.pdf"}},
        {"-sort NAME", {"a10.pdf", "a2.pdf"}},
        {"-r", {"a2.pdf", "a10.pdf", "sub/b.pdf"}},
        {"-Recurse -sort name", {"a10.pdf", "a2.pdf", "sub/b.pdf"}},
    };
    for (const TCase& Case : Cases) {
        TKeyTestProperties Set;
        TProductKeys Table(&Set);
        Table.ProcessCommandLine(Line("{dir}src {dir}outfolder -c pdf " + Case.Keys));
        // The list gives names relative to its base path, hence "sub/b.pdf". The base path ends
        // with a slash although the argument was given without one.
        EXPECT_EQ(Set.List().GetStringList(false), Case.Files) << Case.Keys.toStdString();
        EXPECT_EQ(Set.List().BasePath(), Src);
        // the source is a folder, so the destination is one too
        EXPECT_EQ(Set.Destination(), Dir.path() + "/outfolder/") << Case.Keys.toStdString();
    }
}

TEST_F(ConverterCommandKeys, RelativePathsAndUrls)
{
    const QString Saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(In));
    // Neither path exists, so the expansion cannot depend on the disk: ".." is resolved against
    // the current folder, and the slash of "z/" is kept.
    const QString Expanded = Keys.ExpandRelativePath("../x/y.pdf");
    const QString Folder = Keys.ExpandRelativePath("z/");
    QDir::setCurrent(Saved);
    EXPECT_EQ(Expanded, Dir.path() + "/x/y.pdf");
    EXPECT_EQ(Folder, In + "z/");
    // URLs are recognised whatever the case of their scheme and must not be joined to the current
    // folder; a path that is already absolute stays as it is too.
    for (const char* Kept : {"http://host/a.pdf", "HTTPS://host/a.pdf", "ftp://host/a", "/abs/a.pdf"})
        EXPECT_EQ(Keys.ExpandRelativePath(Kept), Kept);
    Keys.AcceptRelativePaths = true;
    EXPECT_EQ(Keys.ExpandRelativePath("rel/a.pdf"), "rel/a.pdf");
}

TEST_F(ConverterCommandKeys, SetterErrorsPassUnchanged)
{
    // The exception type is part of the check. A caller that catches EConvertMethod or
    // EInvalidCommandKeyValue must still get exactly that from the whole command line.
    EXPECT_EQ(KeyMessageOf<EConvertMethod>([&] { Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c xyz")); }),
              "Invalid convert method: xyz");
    EXPECT_EQ(KeyMessageOf<EInvalidCommandKeyValue>(
                  [&] { Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c pdf -count many")); }),
              "invalid value \"many\" for key count");
}

TEST_F(ConverterCommandKeys, DestinationMacros)
{
    // The clock is read before and after the call, and either reading is accepted, so the test
    // also passes when the day changes in between.
    const QString DayBefore = FormatDateTime("yyyymmdd", Now());
    const QString Dated = TConverterCommandKeys::ProcessDestinationMacro("/out/<DATE>.pdf");
    const QString DayAfter = FormatDateTime("yyyymmdd", Now());
    EXPECT_TRUE(Dated == "/out/" + DayBefore + ".pdf" || Dated == "/out/" + DayAfter + ".pdf") << Dated.toStdString();

    const QString Before = FormatDateTime("hh_nn", Now());
    // A colon from the format comes out as an underscore in the result: a time of 12:30 gives "x
    // 12_30 y".
    const QString Timed = TConverterCommandKeys::ProcessDestinationMacro("x <TIME:hh:nn> y");
    const QString After = FormatDateTime("hh_nn", Now());
    EXPECT_TRUE(Timed == "x " + Before + " y" || Timed == "x " + After + " y") << Timed.toStdString();
    // Macro names match in any letter case. Without a format, <TIME> in the next line gives six
    // characters.
    EXPECT_EQ(TConverterCommandKeys::ProcessDestinationMacro("<date:yyyy>").size(), 4);
    EXPECT_EQ(TConverterCommandKeys::ProcessDestinationMacro("<TIME>").size(), 6);
    // Unknown macros are replaced by nothing while the text around them stays, so the two blanks
    // next to <other> end up side by side.
    EXPECT_EQ(TConverterCommandKeys::ProcessDestinationMacro("a <other> b <x:y>c"), "a  b c");
}

TEST_F(ConverterCommandKeys, MacrosExpandInTheCommandLine)
{
    Keys.ProcessCommandLine(Line("{in}a.pdf {dir}<DATE:yyyy>.jpg"));
    EXPECT_EQ(Keys.Destination(), Dir.path() + "/" + FormatDateTime("yyyy", Now()) + ".jpg");
    // the convert type comes from the destination
    EXPECT_EQ(Props.ConvertType(), TKeyTestProperties::ctJPG);
}

TEST_F(ConverterCommandKeys, LogFileChecks)
{
    // -kfs:off stands before the faulty log name, yet the set keeps its old value. The log name is
    // checked before keys are applied, so a refused line leaves no half-changed options.
    EXPECT_EQ(KeyMessageOf<ELogFileError>([&] { Keys.ProcessCommandLine(Line("-kfs:off {in}a.pdf -log l.txt")); }),
              "Log file name must be fully qualified (with full path name)");
    EXPECT_TRUE(Props.KeepFolderStructure());  // nothing was applied

    const QString LogName = Dir.path() + "/l.txt";
    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -logmode a -log " + LogName + " -verbosity detail"));
    EXPECT_EQ(Props.LogFileName(), LogName);
    EXPECT_EQ(Props.LogMode(), TLogOptionNames::lmAppend);
    EXPECT_EQ(Props.LogVerbosity(), TLogOptionNames::lvDetail);
}

TEST_F(ConverterCommandKeys, WizardLoadsStoredOptions)
{
    const QString SettingsFile = Dir.path() + "/desktop.xml";
    {
        // The inner scope ends the first TXMLIni after its Flush, and the one opened below reads
        // the values back from the file.
        TKeyTestProperties Stored;
        Stored.Title = "stored title";
        Stored.Count = 42;
        TXMLIni Ini(SettingsFile);
        ASSERT_TRUE(Ini.OpenKey("Desktop\\Properties", true));
        Stored.SaveToIni(Ini);
        ASSERT_TRUE(Ini.Flush());
    }
    // A static can be used in the lambda without a capture. It points to the local Ini, which dies
    // with the test body; TearDown then removes the hook before another test could call it.
    static TXMLIni* Settings = nullptr;
    TXMLIni Ini(SettingsFile);
    Settings = &Ini;
    ConverterKeyHooks().DesktopSettings = [] { return static_cast<IXMLIni*>(Settings); };

    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -wizard jpg"));
    EXPECT_TRUE(Keys.ShowWizard());
    EXPECT_EQ(Props.Title, "stored title");
    EXPECT_EQ(Props.Count, 42);
    // Stored had the convert type ctPDF, so jpg comes from the value of -wizard, which has the
    // last word over the stored options.
    EXPECT_EQ(Props.ConvertType(), TKeyTestProperties::ctJPG);
}

TEST_F(ConverterCommandKeys, WizardWithoutStoredOptions)
{
    // No hook supplies settings here. The wizard is still asked for and the convert type still
    // taken, and the other options keep their starting values.
    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -wizard tiff"));
    EXPECT_TRUE(Keys.ShowWizard());
    EXPECT_EQ(Props.Title, "");
    EXPECT_EQ(Props.ConvertType(), TKeyTestProperties::ctTIFF);
}

TEST_F(ConverterCommandKeys, FormatKeysWaitForTheConvertType)
{
    // the convert type comes from the destination, after the key was read
    Keys.ProcessCommandLine(Line("{in}a.pdf {dir}x.jpg -comp 9"));
    EXPECT_EQ(Props.ConvertType(), TKeyTestProperties::ctJPG);
    // The set starts as ctPDF. Applied at the moment it was read, the 9 would have gone into the
    // PDF group, which must still hold its 5.
    EXPECT_EQ(Props.JPEG()->Compression, 9);
    EXPECT_EQ(Props.PDF()->Compression, 5);

    TKeyTestProperties Other;
    TProductKeys OtherKeys(&Other);
    OtherKeys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -comp 7 -c jpg"));
    EXPECT_EQ(Other.ConvertType(), TKeyTestProperties::ctJPG);
    EXPECT_EQ(Other.JPEG()->Compression, 7);
}

TEST_F(ConverterCommandKeys, CommitFillsDestinationAndCallsTheHooks)
{
    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c jpg"));
    // The destination was a folder; committing adds the name of the source and the extension of
    // the convert type, a.pdf to a.jpg.
    EXPECT_EQ(Props.Destination(), Out + "a.jpg");
    EXPECT_EQ(Props.Commits, 1);
    EXPECT_EQ(Keys.InvalidFile, "");

    // A refusal by this hook raises no exception. The caller learns of it from InvalidFile, which
    // the hook fills in.
    ConverterKeyHooks().CanConvertFiles = [](TFileList& List, QString& InvalidFile) {
        InvalidFile = List.Paths(0);
        return false;
    };
    Keys.ProcessCommandLine(Line("{in}b.pdf \"{out}\" -c jpg"));
    EXPECT_EQ(Keys.InvalidFile, In + "b.pdf");
}

TEST_F(ConverterCommandKeys, NoDestinationPossible)
{
    Props.InitResult = false;
    // Without a source the missing destination is an error. With one, in the next line, the call
    // returns and the source is reported through InvalidFile.
    EXPECT_EQ(KeyMessageOf<ECanNotConvert>([&] { Keys.ProcessCommandLine(Line("-c pdf")); }), "Can not convert files");
    Keys.ProcessCommandLine(Line("{in}a.pdf"));
    EXPECT_EQ(Keys.InvalidFile, In + "a.pdf");
    EXPECT_EQ(Props.Destination(), "");
}

TEST_F(ConverterCommandKeys, AboutLanguageAndNoGui)
{
    static int Shown = 0;
    Shown = 0;
    ConverterKeyHooks().ShowAbout = [] { ++Shown; };
    // ApplyKeyValue accepts the key with its dash and in another letter case. "/about" given as
    // the value of "%1" opens the same box, so the count reaches 2.
    Keys.ApplyKeyValue("-About", "");
    Keys.ApplyKeyValue("%1", "/about");
    EXPECT_EQ(Shown, 2);

    // The lang key writes to the environment of the process, so the variable starts from a known
    // "en" and the change to "de" can be seen.
    TScopedEnv Language("LANGUAGE", "en");
    Keys.ApplyKeyValue("lang", "de");
    EXPECT_EQ(qgetenv("LANGUAGE"), "de");

    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -nogui"));
    EXPECT_TRUE(Props.NoGUI());
}

TEST_F(ConverterCommandKeys, OptionFile)
{
    const QString Options = Dir.path() + "/options.txt";
    // One key per line, as -key, -key:off or key=value. Comment lines and blank lines are passed
    // over, both line endings work, and a value with a blank needs no quotes.
    Touch(Options, "; a comment\r\n\r\n-kfs:off\r\ntitle=From file\r\ncount=12\r\n-nogui\r\ndpi=150\n");
    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c pdf -optionfile " + Options));
    EXPECT_FALSE(Props.KeepFolderStructure());
    EXPECT_EQ(Props.Title, "From file");
    EXPECT_EQ(Props.Count, 12);
    EXPECT_TRUE(Props.NoGUI());
    EXPECT_EQ(Props.Image()->Dpi, 150);
}

TEST_F(ConverterCommandKeys, OptionFileWithGarbageAppliesNothing)
{
    const QString Options = Dir.path() + "/options.bin";
    // The first line is a valid key on purpose. Title staying empty shows that the whole file is
    // checked before a value is applied.
    QByteArray Garbage("title=applied?\n");
    for (int i = 0; i < 64; ++i)
        Garbage += char((i * 37) % 256);
    Touch(Options, Garbage);
    EXPECT_THROW(Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c pdf -optionfile " + Options)),
                 EInvalidCommandKey);
    EXPECT_EQ(Props.Title, "");
    EXPECT_THROW(Keys.ProcessOptionFile(Dir.path() + "/none.txt"), EFOpenError);
}

TEST_F(ConverterCommandKeys, GenerateFromFreshOptions)
{
    // enumerations always, the empty set as "[]", and a number without a
    // declared default that is not 0
    const QString Fresh = "-logmode o -c pdf -quality normal -parts [] -dpi 300";
    EXPECT_EQ(Keys.GenerateCommandLine(), Fresh);
    Props.SetDestination("/out/x.pdf");
    // A destination is written first, in quotes and without a key, so it is read back as a
    // positional argument.
    EXPECT_EQ(Keys.GenerateCommandLine(), "\"/out/x.pdf\" " + Fresh);
}

TEST_F(ConverterCommandKeys, GenerateChangedOptions)
{
    Props.SetKeepFolderStructure(false);
    Props.SetDeleteOriginals(true);
    Props.Title = "two words";
    Props.Count = 3;
    Props.Pages = 0;  // differs from its declared default
    Props.Scale = 1.5;
    Props.Parts = TKeyTestProperties::TParts(TKeyTestProperties::ptHeader) | TKeyTestProperties::ptFooter;
    Props.DateText = "2019-01-02";
    Props.JPEG()->Compression = 9;  // hidden by its group
    Props.Image()->Dpi = 150;
    Props.SetLimitCount(4);
    const QString Line = Keys.GenerateCommandLine();
    // The keys come in table order, built-in ones first. Text values are quoted even without a
    // blank, a switch turned off gets ":off", and one turned on is written by its name alone.
    EXPECT_EQ(Line, "-logmode o -do -kfs:off -limit 4 -c pdf -d \"2019-01-02\" -title \"two words\" -count 3 "
                    "-pages 0 -scale 1.5 -quality normal -parts [header,ptFooter] -dpi 150");
}

TEST_F(ConverterCommandKeys, FullLineRoundTrip)
{
    const QString LogName = Dir.path() + "/x/l.txt";
    ASSERT_TRUE(QDir().mkpath(Dir.path() + "/x"));
    Keys.ProcessCommandLine(Line("{in}a.pdf \"{out}\" -c jpg -kfs:off -d 2019-01-02 -log " + LogName));
    EXPECT_EQ(Props.ConvertType(), TKeyTestProperties::ctJPG);
    EXPECT_FALSE(Props.KeepFolderStructure());
    EXPECT_EQ(Props.DateText, "2019-01-02");
    EXPECT_EQ(Props.LogFileName(), LogName);
    EXPECT_EQ(Props.List().Count(), 1);
    EXPECT_EQ(Props.Destination(), Out + "a.jpg");

    // Neither the source nor the log file name is part of the generated line, which is why the
    // source is added by hand below.
    const QString Generated = Keys.GenerateCommandLine();
    EXPECT_EQ(Generated,
              "\"" + Out + "a.jpg\" -logmode o -kfs:off -c jpg -d \"2019-01-02\" -quality normal -parts [] -dpi 300");

    TKeyTestProperties Again;
    TProductKeys AgainKeys(&Again);
    AgainKeys.ProcessCommandLine("prog " + In + "a.pdf " + Generated);
    // Reading the generated line into a fresh set and generating again must give the same text, so
    // nothing is lost or changed on the way through.
    EXPECT_EQ(AgainKeys.GenerateCommandLine(), Generated);
}

TEST_F(ConverterCommandKeys, Description)
{
    Props.SetDestination("/out/x.pdf");
    Props.SetKeepFolderStructure(false);
    Props.Quality = TKeyTestProperties::tqHigh;
    Props.Title = "T";
    // Unlike the command line, the description also lists a switch that was not changed, such as
    // "Delete originals: No", and shows the destination without quotes.
    const QString Html = Keys.GenerateDescription(&Props);
    EXPECT_TRUE(Html.startsWith("<UL><li>Destination: /out/x.pdf</li>"));
    EXPECT_TRUE(Html.endsWith("</UL>"));
    EXPECT_TRUE(Html.contains("<li>Keep folder structure: No</li>"));
    EXPECT_TRUE(Html.contains("<li>Delete originals: No</li>"));
    EXPECT_TRUE(Html.contains("<li>Quality: h</li>"));
    EXPECT_TRUE(Html.contains("<li>Title: T</li>"));
    EXPECT_TRUE(Html.contains("<li>Parts: []</li>"));
    EXPECT_FALSE(Html.contains("Log file mode"));
    EXPECT_FALSE(Html.contains("<li>Date:"));  // empty text
}

TEST_F(ConverterCommandKeys, TableWithoutOptionSet)
{
    // A table without an option set has to stay usable: keys are accepted without effect on a set,
    // and the generated texts are empty.
    TConverterCommandKeys Table(nullptr);
    EXPECT_NO_THROW(Table.ApplyKeyValue("-kfs", ""));
    EXPECT_EQ(Table.GenerateCommandLine(), "");
    EXPECT_EQ(Table.GenerateDescription(nullptr), "<UL></UL>");
    EXPECT_FALSE(Table.GetHelpNotes().contains("macro_sample"));
    EXPECT_TRUE(Keys.GetHelpNotes().contains("<p class=\"macro_sample\">For example: destination"));
}

TEST_F(ConverterCommandKeys, HelpOfTheBuiltInKeys)
{
    const QString Help = Keys.GetHelp(true);
    EXPECT_TRUE(Help.contains("&lt;DATE[:format]&gt;"));
    EXPECT_TRUE(Help.contains("<span class=\"key\"> -kfs</span>"));
    EXPECT_TRUE(Help.contains("<span class=\"key\"> -combine<span class=\"key_off\">:off</span></span>"));
    EXPECT_TRUE(Help.contains("<span class=\"key\"> -Recurse</span>"));
    EXPECT_FALSE(Help.contains(" -ForceInternal"));
    // The short form -r gets no entry of its own; the help shows the key as -Recurse.
    EXPECT_FALSE(Help.contains("> -r<"));
    // Fatal on failure, because the next line follows the pointer.
    ASSERT_NE(Keys.FindCommand("lang"), nullptr);
    EXPECT_TRUE(Keys.FindCommand("lang")->Format->CanConvert("en"));
}

}  // namespace

#include "converter_command_keys_test.moc"
