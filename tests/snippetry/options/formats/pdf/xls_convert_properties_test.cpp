/*
 * Checks the settings of a spreadsheet conversion: their defaults, setters that change other
 * settings too, saving and loading, the wizard pages they call for, and helpers for paper sizes,
 * column widths, SQL and XML templates. Much of the state is linked. Choosing a convert type
 * rewrites the file name template and the default extension and may drop file combining, while the
 * number of sources in List() affects combining and the destination, so tests add sources before
 * they set the type. Settings travel through a TXMLIni over an in-memory tree with "properties"
 * open and are loaded into a second object for comparison.
 */
#include "snippetry/options/formats/pdf/xls_convert_properties.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/formats/pdf/xls_xml_template.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using TXLS = TXLSConvertProperties;

class XlsConvertOptions : public ::testing::Test
{
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function returning QString. The file is opened without text mode, so line ends reach the
    // disk exactly as given, and it is closed when File goes out of scope, before the caller uses
    // the path.
    QString WriteFile(const QString& Name, const QByteArray& Text)
    {
        const QString Path = Dir.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Text);
        return Path;
    }
    // Made anew for each test and removed with its contents when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(XlsConvertOptions, Defaults)
{
    TXLS Props;
    EXPECT_EQ(Props.ConvertType(), TXLS::xtDOC);
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("docx"));
    // Template and default extension are separate settings: a fresh object has "txt" in one and
    // "docx" in the other. SetConvertType sets both, as the next test shows.
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].txt"));
    EXPECT_FALSE(Props.FileNameTemplateSetup());
    EXPECT_TRUE(Props.CombineSheets());
    EXPECT_EQ(Props.TextDelimiter(), TXLS::tdCSV);
    EXPECT_EQ(Props.Quote(), QChar(u'"'));
    EXPECT_FALSE(Props.UseQuote());
    EXPECT_EQ(Props.Separator(), QChar(u';'));
    // Compared with the process-wide format settings and not with a literal, because the default
    // is taken from there.
    EXPECT_EQ(Props.ThousandSeparator(), FormatSettings().ThousandSeparator);
    EXPECT_EQ(Props.JPEG()->DPI(), 150);
    EXPECT_EQ(Props.PDF_PaperSize()->Name(), QStringLiteral("A4"));
    EXPECT_EQ(Props.SQL()->IBDialect(), 3);
    EXPECT_EQ(Props.XMLExport()->Mode(), TXMLExportProperties::xetDatapacket);
    // HasFixedColumns asks without side effects, whereas calling FixedColumns() would itself
    // create the object.
    EXPECT_FALSE(Props.HasFixedColumns()) << "made on first use";
    EXPECT_EQ(Props.Tools()->GetOptions(TXLSToolsOptions::xlstAddHyperlinks), nullptr);
    EXPECT_TRUE(Props.Title()->MacroList().startsWith(QStringLiteral("[Sheet index]\r\n[Sheet name]\r\n")));
}

TEST_F(XlsConvertOptions, ConvertTypeChangesTemplateExtensionAndCombining)
{
    TXLS Props;
    Props.List().Add(QStringLiteral("/data/book.xls"));
    Props.SetCombineFiles(true);
    // Setting the type checks combining again: with a single source the flag set just above is
    // dropped.
    Props.SetConvertType(TXLS::xtCSV);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].csv"));
    EXPECT_FALSE(Props.FileNameTemplateSetup()) << "stored directly";
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("csv"));
    EXPECT_FALSE(Props.CombineFiles()) << "one source cannot combine";

    Props.List().Add(QStringLiteral("/data/second.xls"));
    // Has to be set again, since the change to CSV cleared it.
    Props.SetCombineFiles(true);
    Props.SetConvertType(TXLS::xtPDF);
    EXPECT_TRUE(Props.CombineFiles()) << "two sources into PDF combine";
    // Both sources are still listed, so here it is the type and not the number of sources that
    // turns combining off.
    Props.SetConvertType(TXLS::xtLotus);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].wk2"));
    EXPECT_FALSE(Props.CombineFiles());
}

TEST_F(XlsConvertOptions, TextSetters)
{
    // A "#" followed by a number is read as a character code: "#9" is stored as a tab and "#59" as
    // a semicolon. Code 0 and text that is not a number are stored as typed, as is a delimiter
    // without "#".
    const struct
    {
        const char* Written;
        QString Stored;
    } Cases[] = {{"#9", QStringLiteral("\t")},
                 {"#59", QStringLiteral(";")},
                 {"#0", QStringLiteral("#0")},
                 {"#x", QStringLiteral("#x")},
                 {"|", QStringLiteral("|")}};
    for (const auto& Case : Cases) {
        TXLS Props;
        Props.SetTextDelimiterOther(QLatin1String(Case.Written));
        EXPECT_EQ(Props.TextDelimiterOther(), Case.Stored) << Case.Written;
    }

    TXLS Props;
    // A number is taken as a character code, so "32" gives a space. Other text is cut to its first
    // character, so "'x" gives the apostrophe.
    Props.SetThousandSeparatorStr(QStringLiteral("32"));
    EXPECT_EQ(Props.ThousandSeparator(), QChar(u' '));
    Props.SetThousandSeparatorStr(QStringLiteral("'x"));
    EXPECT_EQ(Props.ThousandSeparatorStr(), QStringLiteral("'"));
    Props.SetThousandSeparatorStr(QString());
    EXPECT_EQ(Props.ThousandSeparatorStr(), QStringLiteral("'")) << "an empty text leaves it";

    // Choosing a quote character also switches quoting on, which is off by default. In the same
    // way, separate pages switch off the combining of sheets, and a page count above 0 switches on
    // fitting.
    Props.SetQuote(u'\'');
    EXPECT_TRUE(Props.UseQuote());
    Props.SetPageSeparate(true);
    EXPECT_FALSE(Props.CombineSheets());
    Props.SetPrintNumberOfVerticalPages(0);
    EXPECT_FALSE(Props.PrintToFit()) << "0 leaves it";
    Props.SetPrintNumberOfVerticalPages(2);
    EXPECT_TRUE(Props.PrintToFit());
}

TEST_F(XlsConvertOptions, XmlTemplateCommandForm)
{
    TXLS Props;
    EXPECT_TRUE(Props.CmdXMLTemplate().isEmpty());
    // SetTemplateFile stores the path but leaves the mode alone, so the command form still reads
    // as empty. SetCmdXMLTemplate below sets the path and the template mode together.
    Props.XMLExport()->SetTemplateFile(QStringLiteral("/t.xml"));
    EXPECT_TRUE(Props.CmdXMLTemplate().isEmpty()) << "only in template mode";
    Props.SetCmdXMLTemplate(QStringLiteral("/u.xml"));
    EXPECT_EQ(Props.XMLExport()->Mode(), TXMLExportProperties::xetTemplate);
    EXPECT_EQ(Props.CmdXMLTemplate(), QStringLiteral("/u.xml"));

    TXMLExportProperties Export;
    // An empty path must not select the template mode, so the default mode stays.
    Export.SetCmdTemplateFile(QString());
    EXPECT_EQ(Export.Mode(), TXMLExportProperties::xetDatapacket);
}

TEST_F(XlsConvertOptions, PaperTableCaptionsAndSizes)
{
    // Widths and heights are in points, 72 to the inch. Names match in any letter case. "Tabloid"
    // is not known and takes the size of A4, but it reports Custom as its paper, so the size alone
    // does not tell whether a name was found.
    const struct
    {
        const char* Name;
        int Width;
        int Height;
        int Win;
        unsigned XLS;
        TXLSPaperSize::TXLSPDFPaper Paper;
    } Cases[] = {
        {"A2", 1190, 1684, 66, 256, TXLSPaperSize::Custom},
        {"a3", 842, 1190, 8, 8, TXLSPaperSize::A3},
        {"A4", 595, 842, 9, 9, TXLSPaperSize::A4},
        {"B5", 515, 728, 13, 13, TXLSPaperSize::B5},
        {"Letter", 611, 792, 1, 1, TXLSPaperSize::Letter},
        {"LEGAL", 611, 1007, 5, 5, TXLSPaperSize::Legal},
        {"Tabloid", 595, 842, 256, 9, TXLSPaperSize::Custom},
    };
    for (const auto& Case : Cases) {
        TXLSPaperSize Paper;
        Paper.SetName(QLatin1String(Case.Name));
        EXPECT_EQ(Paper.PaperWidth(), Case.Width) << Case.Name;
        EXPECT_EQ(Paper.PaperHeight(), Case.Height) << Case.Name;
        EXPECT_EQ(Paper.WinPaperSize(), Case.Win) << Case.Name;
        EXPECT_EQ(Paper.XLSPaperSize(), Case.XLS) << Case.Name;
        EXPECT_EQ(Paper.PaperSize(), Case.Paper) << Case.Name;
    }
    // An empty name and an unmatched one differ: the first gives index 0, the second -1, which
    // must be ruled out before the result is used as an index.
    EXPECT_EQ(TXLSPaperSize::FindPaperIndex(QString()), 0);
    EXPECT_EQ(TXLSPaperSize::FindPaperIndex(QStringLiteral("letter")), 6);
    EXPECT_EQ(TXLSPaperSize::FindPaperIndex(QStringLiteral("custom")), -1);

    TXLSPaperSize Paper;
    // Each number is rounded to one decimal and padded to a fixed width, so 8.3 has one blank more
    // in front than 10.0 in the custom caption below.
    EXPECT_EQ(Paper.Caption(), QStringLiteral("A4      8.3 x     11.7"));
    Paper.SetName(QStringLiteral("Tabloid"));
    EXPECT_EQ(Paper.Caption(), QStringLiteral("<Unknown>"));
    Paper.SetName(QStringLiteral("custom"));
    // The text is split at the "x" and read as inches: 10 * 72 = 720 and 12 * 72 = 864 points.
    Paper.SetSize(QStringLiteral("10x12"));
    EXPECT_EQ(Paper.PaperWidth(), 720);
    EXPECT_EQ(Paper.PaperHeight(), 864);
    EXPECT_EQ(Paper.Caption(), QStringLiteral("Custom     10.0 x     12.0"));
    EXPECT_EQ(Paper.WinPaperSize(), 256);
    EXPECT_EQ(Paper.XLSPaperSize(), 9u);
    // Falls back to A4 in inches: 595 / 72 = 8.2639 and 842 / 72 = 11.6944.
    Paper.SetSize(QStringLiteral("wide"));
    EXPECT_NEAR(Paper.Width(), 8.2639, 1e-3) << "A4 inches when not a number";
    EXPECT_NEAR(Paper.Height(), 11.6944, 1e-3);
}

TEST_F(XlsConvertOptions, ColumnNameToIndexTable)
{
    // Letters are digits in base 26 with A as 1, so the result counts from 1: "XFD" is 24 * 676 +
    // 6 * 26 + 4 = 16384. Other characters are skipped, which makes "A1B" the same as "AB", 28.
    // Text without letters gives -1, and a value too large for int stops at INT_MAX.
    const struct
    {
        const char* Text;
        int Index;
    } Cases[] = {{"A", 1},   {"Z", 26},      {"AA", 27},
                 {"ab", 28}, {"A1B", 28},    {"", -1},
                 {"1", -1},  {"XFD", 16384}, {"ZZZZZZZZZZZZZZZZ", INT_MAX}};
    for (const auto& Case : Cases)
        EXPECT_EQ(ColumnNameToIndex(QLatin1String(Case.Text)), Case.Index) << Case.Text;
}

TEST_F(XlsConvertOptions, SetWidthGrowth)
{
    TXLSFixedColumns Columns;
    // Writing index 5 into an empty list grows it to 6 entries and fills the five before it with
    // 0. Reading past the end gives 0 and does not grow the list.
    Columns.SetWidth(5, 30);
    ASSERT_EQ(Columns.Count(), 6);
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(Columns.GetWidth(I), 0);
    EXPECT_EQ(Columns.GetWidth(5), 30);
    EXPECT_EQ(Columns.GetWidth(99), 0);
    // Indexes start at 0, so MaxColumns is the first one out of range.
    Columns.SetWidth(TXLSFixedColumns::MaxColumns, 1);
    Columns.SetWidth(-1, 1);
    EXPECT_EQ(Columns.Count(), 6) << "indexes outside the sheet are ignored";
}

TEST_F(XlsConvertOptions, OptionsFileLines)
{
    // Columns in the file count from 1, by letter or number, and widths are stored from index 0: B
    // sets index 1, the quoted C index 2, and 4 index 3. "=", ";" and a tab all separate the two
    // parts. Column 0 does not exist, "abc" is not a width and "lone" has no second part, so these
    // lines add nothing and the count stays at 4.
    const QString File = WriteFile(QStringLiteral("layout.txt"), "B=120\r\n\"C\";\"80\"\n0=50\nx=abc\n4\t7\n\nlone\n");
    TXLSFixedColumns Columns;
    Columns.SetWidth(0, 9);
    Columns.SetOptionsFile(File);
    EXPECT_EQ(Columns.Count(), 4);
    EXPECT_EQ(Columns.GetWidth(0), 0) << "cleared first";
    EXPECT_EQ(Columns.GetWidth(1), 120);
    EXPECT_EQ(Columns.GetWidth(2), 80);
    EXPECT_EQ(Columns.GetWidth(3), 7);

    // The old widths are cleared and the new name is stored before the file is opened, so after
    // the exception the object names the missing file and holds no widths.
    EXPECT_THROW(Columns.SetOptionsFile(Dir.filePath(QStringLiteral("missing.txt"))), EFOpenError);
    EXPECT_EQ(Columns.Count(), 0) << "the widths stay cleared";
    EXPECT_EQ(Columns.OptionsFile(), Dir.filePath(QStringLiteral("missing.txt")));
}

TEST_F(XlsConvertOptions, FixedColumnsInTheSettings)
{
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey(QStringLiteral("properties"), true);
    {
        // The inner scope destroys the source object before the tree is read, so Copy can get its
        // widths only from Root.
        TXLS Props;
        Props.SetTextDelimiter(TXLS::tdFixedWidth);
        Props.FixedColumns()->SetWidth(0, 12);
        Props.FixedColumns()->SetWidth(2, 4);
        Props.SaveToIni(Ini);
    }
    const TxmlNode* Fixed = Root.GetNode("properties\\fixed");
    ASSERT_NE(Fixed, nullptr);
    // Index 1 was never set but still gets an element. An element's position is its column index,
    // and leaving out zero widths would move the 4 from index 2 to index 1.
    ASSERT_EQ(Fixed->Count(), 3);
    EXPECT_EQ(Fixed->GetNodes(0)->Name(), QByteArray("column"));
    EXPECT_EQ(Fixed->GetNodes(0)->GetValueInt("width"), 12);

    TXLS Copy;
    Copy.LoadFromIni(Ini);
    EXPECT_EQ(Copy.TextDelimiter(), TXLS::tdFixedWidth);
    ASSERT_TRUE(Copy.HasFixedColumns());
    EXPECT_EQ(Copy.FixedColumns()->Count(), 3);
    EXPECT_EQ(Copy.FixedColumns()->GetWidth(2), 4);

    TxmlNode Empty;
    TXMLIni EmptyIni(&Empty);
    EmptyIni.OpenKey(QStringLiteral("properties"), true);
    TXLS Plain;
    Plain.LoadFromIni(EmptyIni);
    // FixedColumns() creates an empty object if loading has not made one, so this call is valid in
    // both cases.
    EXPECT_EQ(Plain.FixedColumns()->Count(), 0) << "no \"fixed\" element, no widths";
}

TEST_F(XlsConvertOptions, SettingsComeBackAsSavedWhateverTheSetters)
{
    // a page count turns fitting on when it is set, an empty PDF version
    // becomes 1.4: neither may change what was saved
    struct TCase
    {
        bool PrintToFit;
        int Pages;
    };
    for (const TCase Case : {TCase{false, 1}, TCase{false, 3}, TCase{true, 1}}) {
        SCOPED_TRACE(Case.Pages);
        TxmlNode Root;
        TXMLIni Ini(&Root);
        Ini.OpenKey(QStringLiteral("properties"), true);
        TXLS Props;
        // The page count goes first because setting it turns fitting on; in the opposite order the
        // false of the first two cases would be lost. Loading faces the same trap, for example
        // with fitting off and 3 pages.
        Props.SetPrintNumberOfHorizontalPages(Case.Pages);
        Props.SetPrintToFit(Case.PrintToFit);
        Props.SaveToIni(Ini);
        TXLS Copy;
        Copy.LoadFromIni(Ini);
        EXPECT_EQ(Copy.PrintToFit(), Case.PrintToFit);
        EXPECT_EQ(Copy.PrintNumberOfHorizontalPages(), Case.Pages);
        EXPECT_EQ(Copy.PDF()->Version(), Props.PDF()->Version());
    }
}

TEST_F(XlsConvertOptions, WizardAnswers)
{
    TXLS Props;
    // Captures Props by reference, so each call reflects the type set last. The order of the calls
    // here is the order of the flags in Expected: for xtTXT the second, fourth and eighth are
    // true, which are text properties, file and template.
    const auto Answers = [&Props] {
        return QList<bool>{Props.wizardShowPaper(),        Props.wizardShowTextProps(), Props.wizardShowDocPaper(),
                           Props.wizardShowFile(),         Props.wizardShowFolder(),    Props.wizardShowFixedWidth(),
                           Props.wizardShowTableOptions(), Props.wizardShowTemplate(),  Props.wizardShowTools()};
    };
    Props.List().Add(QStringLiteral("/d/a.xls"));
    const struct
    {
        TXLS::TXLSConvertType Type;
        QList<bool> Expected;
    } Cases[] = {
        {TXLS::xtPDF, {true, false, false, true, false, false, false, true, false}},
        {TXLS::xtTXT, {false, true, false, true, false, false, false, true, false}},
        {TXLS::xtRTF, {false, false, true, true, false, false, false, true, false}},
        {TXLS::xtAccess, {false, false, false, false, false, false, true, false, false}},
        {TXLS::xtXLSX, {false, false, false, true, false, false, false, true, true}},
    };
    for (const auto& Case : Cases) {
        Props.SetConvertType(Case.Type);
        EXPECT_EQ(Answers(), Case.Expected) << int(Case.Type);
    }
    Props.SetConvertType(TXLS::xtTXT);
    // The type alone does not bring up this page, as the xtTXT row above shows; it also needs the
    // fixed-width delimiter.
    Props.SetTextDelimiter(TXLS::tdFixedWidth);
    EXPECT_TRUE(Props.wizardShowFixedWidth());
    Props.List().Add(QStringLiteral("/d/b.xls"));
    Props.SetConvertType(TXLS::xtCSV);
    EXPECT_TRUE(Props.wizardShowCombi());
    EXPECT_FALSE(Props.wizardShowFolder());
    // Pages can also be asked for by name, and the answer follows the current type: the SQL page
    // is refused for CSV and shown once the type is xtSQL.
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("XLSTextProps")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("SQLScriptType")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("AccessDB")));
    Props.SetConvertType(TXLS::xtSQL);
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("SQLScriptType")));
}

TEST_F(XlsConvertOptions, DatabaseDestination)
{
    // DefaultFolder is shared by the whole process. It points into the temporary folder for this
    // test and is cleared at the end, so that later tests do not see a folder that has been
    // removed.
    DefaultFolder = Dir.path();
    TXLS Props;
    Props.List().Add(QStringLiteral("/data/Sales 2024.xlsx"));
    Props.SetConvertType(TXLS::xtAccess);
    ASSERT_TRUE(Props.InitDestination());
    // With one source, both the table and the database file take its name without the extension.
    EXPECT_EQ(Props.Access()->TableName(), QStringLiteral("Sales 2024"));
    EXPECT_EQ(Props.Access()->FileName(), Props.Destination());
    EXPECT_TRUE(Props.Destination().endsWith(QStringLiteral("Sales 2024.mdb")));

    Props.List().Add(QStringLiteral("/data/other.xlsx"));
    // Adding a source does not update the destination by itself, so InitDestination is called
    // again. Two sources offer no single name, and the file becomes "Database.mdb" in the default
    // folder.
    ASSERT_TRUE(Props.InitDestination());
    EXPECT_EQ(Props.Access()->FileName(), Dir.path() + QStringLiteral("/Database.mdb"));
    DefaultFolder.clear();
}

TEST_F(XlsConvertOptions, SqlSettingsRecord)
{
    TSQLFileProperties SQL;
    SQL.SetScriptType(TSQLFileProperties::sqlPg);
    SQL.SetCreateTable(true);
    TSQLExportSettings Export;
    // Copies the settings into a plain record, where the script type is an int. The dialect was
    // not set here, so its default of 3 must arrive too.
    SQL.PrepareExport(Export);
    EXPECT_EQ(Export.ScriptType, int(TSQLFileProperties::sqlPg));
    EXPECT_EQ(Export.IBDialect, 3);
    EXPECT_TRUE(Export.CreateTable);
    EXPECT_EQ(TSQLFileProperties::PrepareTableName(QStringLiteral("a/b:c")), QStringLiteral("a_b_c"));
}

TEST_F(XlsConvertOptions, MakeXMLTemplateTree)
{
    TxmlNode Sample;
    TxmlNode* Rows = Sample.Add("rows");
    for (int I = 0; I < 2; ++I) {
        TxmlNode* Row = Rows->Add("row");
        Row->SetValues("A", QStringLiteral("x"));
        Row->SetValues("id", QStringLiteral("7"));
        Row->Add("B")->SetValue("value");
        Row->Add("note")->SetValue("text");
        Row->Add("C");
    }
    TxmlNode Target;
    // Attributes and elements named in the list get a "[col:...]" placeholder. Others are treated
    // differently: an attribute such as "id" keeps its sample value, while an element such as
    // "note" loses its text. "C" is listed but has no value in the sample, so it gets no
    // placeholder.
    MakeXMLTemplate({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, &Sample, &Target);
    TxmlNode* Row = Target.GetNode("rows\\row");
    ASSERT_NE(Row, nullptr);
    EXPECT_EQ(Target.GetNode("rows")->Count(), 1) << "same paths meet in one element";
    EXPECT_EQ(Row->GetValues("A"), QStringLiteral("[col:A]"));
    EXPECT_EQ(Row->GetValues("id"), QStringLiteral("7"));
    EXPECT_EQ(Row->GetNode("B")->Value(), QByteArray("[col:B]"));
    EXPECT_TRUE(Row->GetNode("note")->Value().isEmpty()) << "not a field: the element only";
    EXPECT_EQ(Row->GetNode("C")->Value(), QByteArray()) << "an element without value stays empty";
}

TEST_F(XlsConvertOptions, DeepSampleIsCut)
{
    TxmlNode Sample;
    TxmlNode* Node = &Sample;
    // Builds a single chain 50 levels deeper than the limit, each node being the only child of the
    // one before.
    for (int I = 0; I < MaxXMLTemplateDepth + 50; ++I)
        Node = Node->Add("n");
    TxmlNode Target;
    MakeXMLTemplate({}, &Sample, &Target);
    int Depth = 0;
    // Following the first child is enough, as the sample has one child per level. Target itself is
    // not counted, so the limit applies to the levels below the root.
    for (const TxmlNode* Walk = &Target; Walk->Count() > 0; Walk = Walk->GetNodes(0))
        ++Depth;
    EXPECT_EQ(Depth, MaxXMLTemplateDepth);
}

}  // namespace
