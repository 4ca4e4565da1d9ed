/*
 * Exercises a paper property group at three levels: on its own, owned by an option set, and driven
 * through command line keys. The direct tests build a local group, call its setters and read back
 * size, margins, options and text; lengths are held in inches and converted on the way in and out.
 * The command line tests first call LoadKeys, which parses a small key scheme, builds the key
 * handler on it and points the fixture at the group inside the handler's option set. Number text
 * depends on the global decimal separator, so tests that compare or parse such text set it first,
 * and teardown restores it.
 */
#include "snippetry/options/paper_properties.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/options/property_walker.h"
#include "snippetry/options/xml_command_keys.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// An option set that owns a paper group, as the converters do.
class TPaperTestProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TPaperTestType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QObject* Paper READ Paper)

public:
    // ShowWizardPage is checked against these targets: the paper pages appear for ptPDF and ptDOC
    // but not for ptHTML. Q_ENUM registers the names with the meta-object, so ConvertType can also
    // be read by name.
    enum TPaperTestType
    {
        ptPDF,
        ptDOC,
        ptHTML
    };
    Q_ENUM(TPaperTestType)

    explicit TPaperTestProperties(TPropertiesCreateMode Mode = pcmCreate)
        : TCustomProperties(Mode), FPaper(std::make_unique<TPaperProperties>(this))
    {
        // A new group offers only ppoFitToPage. Or-ing keeps that offer and adds autosize, without
        // which AutoSizeCmd would read false even when the option is selected.
        FPaper->SetAvailableOptions(FPaper->AvailableOptions() | ppoAutosize);
    }

    TPaperTestType ConvertType() const { return FConvertType; }
    void SetConvertType(TPaperTestType Value) { FConvertType = Value; }
    TPaperProperties* Paper() const { return FPaper.get(); }

private:
    TPaperTestType FConvertType = ptPDF;
    // The set owns the group, and Paper() hands out a borrowed pointer that is good only while the
    // set lives.
    std::unique_ptr<TPaperProperties> FPaper;
};

// The paper keys the schemes include as "PaperCmd".
const char PaperCmdXml[] = R"xml(<cmd>
  <key name="TM" property="Paper.TopMarginStr" desc="Top Margin (inches)"/>
  <key name="LM" property="Paper.LeftMarginStr" desc="Left Margin (inches)"/>
  <key name="BM" property="Paper.BottomMarginStr" desc="Bottom Margin (inches)"/>
  <key name="RM" property="Paper.RightMarginStr" desc="Right Margin (inches)"/>
  <key name="po" property="Paper.Orientation" desc="Paper Orientation">
    <subkey name="(P)ortrait" value="poPortrait" desc="Portrait"/>
    <subkey name="(L)andscape" value="poLandscape" desc="Landscape"/>
  </key>
  <key name="ps" property="Paper.Size" desc="Paper size">
    <subkey name="Letter" value="papLetter"/>
    <subkey name="LetterSmall" value="papLetterSmall"/>
    <subkey name="Tabloid" value="papTabloid"/>
    <subkey name="Ledger" value="papLedger"/>
    <subkey name="Legal" value="papLegal"/>
    <subkey name="Statement" value="papStatement"/>
    <subkey name="Executive" value="papExecutive"/>
    <subkey name="Folio" value="papFolio"/>
    <subkey name="A0" value="papA0"/>
    <subkey name="A1" value="papA1"/>
    <subkey name="A2" value="papA2"/>
    <subkey name="A3" value="papA3"/>
    <subkey name="A4" value="papA4"/>
    <subkey name="A4Small" value="papA4Small"/>
    <subkey name="A5" value="papA5"/>
    <subkey name="B4" value="papB4"/>
    <subkey name="B5" value="papB5"/>
    <subkey name="Quarto" value="papQuarto"/>
    <subkey name="EnvC5" value="papEnvC5" desc="Envelope C5"/>
    <subkey name="EnvC3" value="papEnvC3" desc="Envelope C3"/>
    <subkey name="EnvC4" value="papEnvC4" desc="Envelope C4"/>
    <subkey name="EnvC6" value="papEnvC6" desc="Envelope C6"/>
    <subkey name="EnvB4" value="papEnvB4" desc="Envelope B4"/>
    <subkey name="EnvB5" value="papEnvB5" desc="Envelope B5"/>
    <subkey name="EnvB6" value="papEnvB6" desc="Envelope B6"/>
    <subkey name="EnvMonarch" value="papEnvMonarch" desc="Envelope Monarch"/>
    <subkey name="Custom" value="papCustom" desc="Custom, you need to set paper dimensions"/>
  </key>
  <key name="pd" property="Paper.CustomPaperSizeStr" desc="Custom paper size dimensions in mm &lt;width&gt;x&lt;height&gt;"/>
  <key name="-fitpage" property="Paper.FitToPageCmd" desc="Fit content to page"/>
  <key name="-fitwidth" property="Paper.FitToWidthCmd" desc="Fit content to page by width"/>
</cmd>)xml";

// Tests here change two globals, the format settings and PropertiesClass, so anything new that
// touches them has to be undone in TearDown.
class PaperOptions : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The handler was built on a node inside FScheme and with the class in PropertiesClass, so
        // it goes first, while both still stand.
        Keys.reset();
        PropertiesClass = {};
        FormatSettings() = FSavedSettings;
    }

    // Changes the program-wide settings, not a copy, so the choice also governs groups that
    // already exist.
    static void UseDecimalSeparator(QChar Separator) { FormatSettings().DecimalSeparator = Separator; }

    // The paper keys over an option set of their own, and a source file
    // for whole command lines.
    void LoadKeys()
    {
        // Has to be set before the key handler is built. The static_cast below is unchecked and
        // relies on the handler's option set being of exactly this class.
        PropertiesClass = PropertiesClassOf<TPaperTestProperties>();
        TxmlParser Parser;
        Parser.LoadFromBytes(QByteArray(PaperCmdXml));
        FScheme = Parser.ReleaseRoot();
        // The handler gets a pointer to a node within the tree, so FScheme must keep the tree
        // alive as long as Keys is in use.
        Keys = std::make_unique<TXMLCommandKeys>(FScheme->FindNode("cmd"), nullptr, nullptr);
        Paper = static_cast<TPaperTestProperties*>(Keys->Properties())->Paper();
        // ASSERT macros leave the enclosing function with a plain return, which is why this helper
        // returns void and reports no result to its caller.
        ASSERT_TRUE(Dir.isValid());
        QFile Source(Dir.path() + "/a.html");
        ASSERT_TRUE(Source.open(QIODevice::WriteOnly));
        Source.write("<p>x</p>");
    }

    // Puts the source file, then the output file, in front of the keys. The source is the one
    // LoadKeys writes, so call that first; out.pdf is just a name here.
    QString Line(const QString& KeyText) const
    {
        return "prog " + Dir.path() + "/a.html " + Dir.path() + "/out.pdf " + KeyText;
    }

    // Copied when the fixture is constructed, before a test body can change the separator, so
    // TearDown has the untouched settings to put back.
    TFormatSettings FSavedSettings = FormatSettings();
    // The X's are replaced to give a unique directory name, and the directory is removed with its
    // contents when the fixture is destroyed.
    QTemporaryDir Dir{QDir::tempPath() + "/paperXXXXXX"};
    // Declared before Keys, so it is destroyed after it even if TearDown has not released the
    // handler.
    std::unique_ptr<TxmlNode> FScheme;
    std::unique_ptr<TXMLCommandKeys> Keys;
    // Null until LoadKeys has run. Many tests declare a local group of the same name that hides
    // this pointer; those using the arrow are the ones that work through the command keys.
    TPaperProperties* Paper = nullptr;
};

TEST_F(PaperOptions, NewGroupHasItsDefaults)
{
    UseDecimalSeparator(u'.');
    TPaperProperties Paper;
    EXPECT_EQ(Paper.Size(), papA4);
    EXPECT_EQ(Paper.SizeStr(), "A4");
    EXPECT_EQ(Paper.WindowPaperSize(), 9);
    EXPECT_EQ(Paper.Orientation(), poPortrait);
    EXPECT_EQ(Paper.Units(), puInches);
    // What is selected and what is offered are two separate sets. Autosize starts out selected
    // although the next line shows it is not on offer.
    EXPECT_EQ(Paper.Options(), TPaperOptions(ppoFitToPage | ppoAutosize));
    EXPECT_EQ(Paper.AvailableOptions(), TPaperOptions(ppoFitToPage));
    for (const QString& Margin :
         {Paper.TopMarginStr(), Paper.BottomMarginStr(), Paper.LeftMarginStr(), Paper.RightMarginStr()})
        EXPECT_EQ(Margin, "0.3");
    EXPECT_TRUE(Paper.FitToPageCmd());
    EXPECT_FALSE(Paper.FitToWidthCmd());
    EXPECT_FALSE(Paper.AutoSizeCmd()) << "autosize is selected but not offered";
    EXPECT_FALSE(Paper.AutoRotateCmd());
    // The text is empty because the size is A4, while the stored custom dimensions already have
    // their 10 by 10 starting value.
    EXPECT_EQ(Paper.CustomPaperSizeStr(), "");
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Width, 10);
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Height, 10);

    // The margin is kept as a number and formatted on each read, so the same group changes from
    // "0.3" to "0,3" without being set again.
    UseDecimalSeparator(u',');
    EXPECT_EQ(Paper.TopMarginStr(), "0,3");
}

TEST_F(PaperOptions, SizeNamesAndWindowsCodes)
{
    struct TCase
    {
        TPaperSize Size;
        const char* Name;
        int Code;
    };
    const std::vector<TCase> Cases = {
        {papLetter, "Letter", 1},  {pap10X14, "10X14", 16}, {papEnv10, "Env10", 20}, {papISOB4, "ISOB4", 42},
        {papCustom, "Custom", 40}, {papA0, "A0", 41},       {papA2, "A2", 66},       {papAnsiB, "AnsiB", 47},
    };
    TPaperProperties Paper;
    // One group serves all rows, so name and code must both follow the latest SetSize and keep
    // nothing from the row before.
    for (const TCase& Case : Cases) {
        Paper.SetSize(Case.Size);
        EXPECT_EQ(Paper.SizeStr(), Case.Name);
        EXPECT_EQ(Paper.WindowPaperSize(), Case.Code) << Case.Name;
    }
}

TEST_F(PaperOptions, OnlyThePlainOptionsArePersisted)
{
    TPaperProperties Paper;
    TPropertyList List;
    // The list is compared with its order, and Size must stay ahead of Options for reading back to
    // work. CustomPaperSizeStr and the Cmd properties can be reached from the command keys but are
    // not listed, so they are not stored.
    EnumPublishedProps(&Paper, List);
    EXPECT_EQ(List.Names(), QStringList({"Size", "Orientation", "Options", "Units", "TopMarginStr", "BottomMarginStr",
                                         "LeftMarginStr", "RightMarginStr"}));
}

TEST_F(PaperOptions, StoredOptionsReadBackWithAutosizeAfterTheSize)
{
    TPaperProperties Paper;
    Paper.SetSize(papLetter);
    Paper.SetOrientation(poLandscape);
    // Must follow SetSize, which would otherwise clear the autosize flag again.
    Paper.SetOptions(ppoAutosize | ppoFitToWidth);
    Paper.SetMarginIdx(pmBottom, 1.25);
    Paper.SetUnits(puMM);

    TPropertyList List;
    EnumPublishedProps(&Paper, List);
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey("paper", true);
    WritePropsToIni(Ini, List, &Paper);

    TPaperProperties Copy;
    // Copy starts with autosize and fit to page selected. Reading Size drops autosize, then
    // reading Options replaces the flags with the stored pair. In the opposite order the late Size
    // would strip autosize and leave only ppoFitToWidth.
    ReadPropsFromIni(Ini, List, &Copy);
    EXPECT_EQ(Copy.Size(), papLetter);
    EXPECT_EQ(Copy.Orientation(), poLandscape);
    EXPECT_EQ(Copy.Options(), TPaperOptions(ppoAutosize | ppoFitToWidth)) << "the size is read before the options";
    EXPECT_DOUBLE_EQ(Copy.GetMarginIdx(pmBottom), 1.25);
    EXPECT_EQ(Copy.Units(), puMM);
}

TEST_F(PaperOptions, SettingTheSizeDropsAutosize)
{
    TPaperProperties Paper;
    Paper.SetSize(papA3);
    EXPECT_EQ(Paper.Options(), TPaperOptions(ppoFitToPage));
}

// Sizes are compared in inches with a small tolerance. Letter is 8.5 x 11, so 11.009 still matches
// and 11.02 does not. A4 in whole points gives 595 / 72 = 8.264 and 842 / 72 = 11.694, near enough
// to 8.2677 x 11.6929. Several papers share dimensions, so the order of the rows decides which one
// is returned.
TEST_F(PaperOptions, FindPaperSizeTakesTheFirstRowWithinTolerance)
{
    struct TCase
    {
        double Width;
        double Height;
        TPaperUnit Units;
        TPaperSize Expected;
    };
    const std::vector<TCase> Cases = {
        {8.5, 11, puInches, papLetter},  // never LetterSmall or Note
        {8.5, 11.009, puInches, papLetter},
        {8.5, 11.02, puInches, papCustom},
        {279.4, 215.9, puMM, papCustom},  // letter on its side
        {210, 297, puMM, papA4},          // never A4Small, and before the custom row
        {297, 420, puMM, papA3},
        {595, 842, puPoints, papA4},
        {11, 17, puInches, papTabloid},  // before 11X17
        {17, 11, puInches, papLedger},
        {9.8425, 13.8976, puInches, papB4},  // before EnvB4 and ISOB4
        {6.9291, 9.8425, puInches, papB5},
        {36, 24, puInches, papArchD},
        {100, 100, puMM, papCustom},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(TPaperProperties::FindPaperSize(Case.Width, Case.Height, Case.Units), Case.Expected)
            << Case.Width << " x " << Case.Height;
    // Pixels per inch depend on the screen, so the pixel dimensions are worked out at run time
    // instead of standing in the table.
    const int Ppi = ScreenPixelsPerInch();
    EXPECT_EQ(TPaperProperties::FindPaperSize(8.5 * Ppi, 11 * Ppi, puPixels), papLetter);
}

TEST_F(PaperOptions, InitFromPaperSizeRecognisesALandscapePage)
{
    TPaperProperties Paper;
    // In inches this is 11 x 8.5, which matches nothing upright. With the sides swapped it is
    // Letter, so the group takes Letter and turns to landscape, and Width then reports the long
    // side.
    Paper.InitFromPaperSize(279.4, 215.9, puMM);
    EXPECT_EQ(Paper.Size(), papLetter);
    EXPECT_EQ(Paper.Orientation(), poLandscape);
    EXPECT_NEAR(Paper.Width(puInches), 11, 1e-9);
    EXPECT_NEAR(Paper.Height(puInches), 8.5, 1e-9);

    Paper.InitFromPaperSize(215.9, 279.4, puMM);
    EXPECT_EQ(Paper.Size(), papLetter);
    EXPECT_EQ(Paper.Orientation(), poPortrait);

    // Landscape is set beforehand so that leaving the orientation alone can be told apart from
    // resetting it to portrait.
    Paper.SetOrientation(poLandscape);
    Paper.InitFromPaperSize(4, 5, puInches);
    EXPECT_EQ(Paper.Size(), papCustom);
    EXPECT_EQ(Paper.Orientation(), poLandscape) << "no match leaves the orientation";
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Width, 4);
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Height, 5);
    EXPECT_DOUBLE_EQ(Paper.Width(puInches), 5) << "the custom size turns with the orientation";
}

// Unlike InitFromPaperSize, this setter does not try the sides swapped: 11 x 8.5 stays a custom
// size, stored as given.
TEST_F(PaperOptions, SetPaperSizeLeavesTheOrientation)
{
    TPaperProperties Paper;
    Paper.SetPaperSize(279.4, 215.9, puMM);
    EXPECT_EQ(Paper.Size(), papCustom);
    EXPECT_EQ(Paper.Orientation(), poPortrait);
    EXPECT_NEAR(Paper.CustomPaperSize.Width, 11, 1e-9);
    EXPECT_NEAR(Paper.CustomPaperSize.Height, 8.5, 1e-9);

    // Marker values unlike the default and A4, so that any write to the custom size by the next
    // call would show.
    Paper.CustomPaperSize = {1, 2};
    Paper.SetPaperSize(210, 297, puMM);
    EXPECT_EQ(Paper.Size(), papA4);
    EXPECT_DOUBLE_EQ(Paper.CustomPaperSize.Width, 1) << "a known paper keeps the custom size";
}

TEST_F(PaperOptions, MarginTextInAnyLocale)
{
    struct TCase
    {
        const char* Text;
        double Inches;
    };
    // Both comma and point are accepted as the decimal mark whichever separator is set. Blanks and
    // letter case do not matter, even inside the unit: "12,7 m m" is 12.7 / 25.4 = 0.5 inch.
    // Without a unit the number is taken as inches.
    const std::vector<TCase> Cases = {
        {"10mm", 10 / 25.4}, {"1,5", 1.5},      {"1.5", 1.5}, {" 2 ", 2},
        {"25.4 MM", 1},      {"12,7 m m", 0.5}, {"0", 0},     {"1e-1", 0.1},
    };
    for (QChar Separator : {u'.', u','}) {
        UseDecimalSeparator(Separator);
        for (const TCase& Case : Cases) {
            TPaperProperties Paper;
            Paper.SetLeftMarginStr(Case.Text);
            EXPECT_NEAR(Paper.GetMarginIdx(pmLeft), Case.Inches, 1e-12)
                << Case.Text << " with " << char(Separator.unicode());
        }
    }
    TPaperProperties Paper;
    Paper.SetTopMarginStr("10mm");
    EXPECT_NEAR(Paper.GetMarginIdx(pmTop), 0.3937, 1e-4);
    UseDecimalSeparator(u',');
    // Typed with a point but shown with a comma, since the text is rebuilt from the number and not
    // remembered.
    Paper.SetRightMarginStr("0.75");
    EXPECT_EQ(Paper.RightMarginStr(), "0,75");
}

TEST_F(PaperOptions, MarginTextThatIsNoNumberKeepsTheMargin)
{
    for (QChar Separator : {u'.', u','}) {
        UseDecimalSeparator(Separator);
        // Millimetres are the one unit suffix accepted, so "1,5cm" fails, and "mm" alone has no
        // number. "inf" is refused too, although common number parsers take it.
        for (const char* Text : {"abc", "", "1.2.3", "1,5cm", "inf", "mm"}) {
            TPaperProperties Paper;
            // Differs from the 0.3 default, so the check after the throw tells a kept margin from
            // one that was reset.
            Paper.SetBottomMarginStr("1");
            EXPECT_THROW(Paper.SetBottomMarginStr(Text), EConvertError) << Text;
            EXPECT_DOUBLE_EQ(Paper.GetMarginIdx(pmBottom), 1) << Text;
        }
    }
}

TEST_F(PaperOptions, CustomSizeUnits)
{
    struct TCase
    {
        const char* Text;
        double Width;
        double Height;
    };
    const double A4W = 210 / 25.4;
    const double A4H = 297 / 25.4;
    const std::vector<TCase> Cases = {
        {"210x297", A4W, A4H},  // a side above 200 without "i": millimetres
        {"210x297mm", A4W, A4H},
        {"8.27x11.69", 8.27, 11.69},
        {"5x7", 5, 7},
        {"300x400in", 300, 400},  // "i" keeps inches
        {"100x150mm", 100 / 25.4, 150 / 25.4},
        {"100x150 MM", 100 / 25.4, 150 / 25.4},
        {"8,5x11", 8.5, 11},
        {"100x199", 100, 199},
    };
    for (QChar Separator : {u'.', u','}) {
        UseDecimalSeparator(Separator);
        for (const TCase& Case : Cases) {
            TPaperProperties Paper;
            Paper.SetCustomPaperSizeStr(Case.Text);
            EXPECT_EQ(Paper.Size(), papCustom);
            EXPECT_NEAR(Paper.CustomPaperSize.Width, Case.Width, 1e-9) << Case.Text;
            EXPECT_NEAR(Paper.CustomPaperSize.Height, Case.Height, 1e-9) << Case.Text;
        }
    }
    // The same sheet written in millimetres and in rounded inches differs by about 0.002 in width
    // and 0.003 in height, well within the 0.01 allowed.
    TPaperProperties A, B;
    A.SetCustomPaperSizeStr("210x297");
    B.SetCustomPaperSizeStr("8.27x11.69");
    EXPECT_NEAR(A.CustomPaperSize.Width, B.CustomPaperSize.Width, 0.01);
    EXPECT_NEAR(A.CustomPaperSize.Height, B.CustomPaperSize.Height, 0.01);
}

TEST_F(PaperOptions, CustomSizeTextAndItsFailures)
{
    UseDecimalSeparator(u'.');
    TPaperProperties Paper;
    Paper.SetAvailableOptions(ppoAutosize);
    // Setting the text also selects papCustom, and that change of size drops autosize as SetSize
    // does.
    Paper.SetCustomPaperSizeStr("5x7");
    EXPECT_EQ(Paper.CustomPaperSizeStr(), "5x7");
    EXPECT_FALSE(Paper.Options().testFlag(ppoAutosize));

    Paper.SetCustomPaperSizeStr("6.5");
    EXPECT_EQ(Paper.CustomPaperSizeStr(), "6.5x7") << "without x only the width changes";

    // Moves away from papCustom and selects autosize again, so the first bad text can show that
    // both change even though the call throws. The later texts start from papCustom already.
    Paper.SetSize(papA5);
    Paper.SetOptions(Paper.Options() | ppoAutosize);
    for (const char* Bad : {"x7", "abcx5", "5x", "1.2.3x4", ""}) {
        EXPECT_THROW(Paper.SetCustomPaperSizeStr(Bad), EConvertError) << Bad;
        EXPECT_EQ(Paper.Size(), papCustom) << "the size is switched before the text is read";
        // Both halves are read before either is stored: "5x" has a valid width, yet the old 6.5
        // remains.
        EXPECT_EQ(Paper.CustomPaperSizeStr(), "6.5x7") << Bad;
    }
    EXPECT_FALSE(Paper.Options().testFlag(ppoAutosize));

    UseDecimalSeparator(u',');
    EXPECT_EQ(Paper.CustomPaperSizeStr(), "6,5x7");
    // The text is given only while papCustom is selected, which keeps the dimensions out of output
    // for a named paper.
    Paper.SetSize(papLetter);
    EXPECT_EQ(Paper.CustomPaperSizeStr(), "");
}

TEST_F(PaperOptions, AutoRotateCmdOnlyWhenOffered)
{
    TPaperProperties Paper;
    // The setter itself checks the offer and ignores the request. Nothing is remembered, so the
    // call has to be repeated once the option is offered.
    Paper.SetAutoRotateCmd(true);
    EXPECT_FALSE(Paper.AutoRotateCmd());
    EXPECT_FALSE(Paper.Options().testFlag(ppoAutoRotate));

    Paper.SetAvailableOptions(Paper.AvailableOptions() | ppoAutoRotate);
    Paper.SetAutoRotateCmd(true);
    EXPECT_TRUE(Paper.AutoRotateCmd());
    Paper.SetAutoRotateCmd(false);
    EXPECT_FALSE(Paper.AutoRotateCmd());
}

TEST_F(PaperOptions, AutoSizeCmdWritesAlwaysButReadsOnlyWhenOffered)
{
    TPaperProperties Paper;
    // Autosize is selected in a new group, so it is cleared first; otherwise the following set to
    // true would prove nothing.
    Paper.SetAutoSizeCmd(false);
    EXPECT_FALSE(Paper.Options().testFlag(ppoAutosize));
    Paper.SetAutoSizeCmd(true);
    EXPECT_TRUE(Paper.Options().testFlag(ppoAutosize));
    EXPECT_FALSE(Paper.AutoSizeCmd());
    // Only the getter looks at the offer. The flag stored earlier becomes visible as soon as
    // autosize is offered, with no second call to the setter.
    Paper.SetAvailableOptions(ppoAutosize);
    EXPECT_TRUE(Paper.AutoSizeCmd());

    // Each of these changes just its own flag, so autosize survives. Neither fit option is on
    // offer at this point, and both writes still take effect.
    Paper.SetFitToPageCmd(false);
    Paper.SetFitToWidthCmd(true);
    EXPECT_EQ(Paper.Options(), TPaperOptions(ppoAutosize | ppoFitToWidth));
}

TEST_F(PaperOptions, OrientationClearsAutoRotationOnlyForACommandLine)
{
    for (TPropertiesCreateMode Mode : {pcmCreate, pcmCreateCmd}) {
        // The group learns the mode from the set that owns it, and the mode is given at
        // construction, so each round needs a new set.
        TPaperTestProperties Set(Mode);
        TPaperProperties& Paper = *Set.Paper();
        Paper.SetAvailableOptions(ppoAutoRotate);
        // Has to come before SetOrientation: the test is whether choosing an orientation clears an
        // auto rotation that is already on, as it does under pcmCreateCmd.
        Paper.SetAutoRotateCmd(true);
        Paper.SetOrientation(poLandscape);
        EXPECT_EQ(Paper.Orientation(), poLandscape);
        EXPECT_EQ(Paper.AutoRotateCmd(), Mode != pcmCreateCmd) << int(Mode);
    }
}

TEST_F(PaperOptions, UnitsAndPrintableArea)
{
    // Inches are the base unit: one inch is 25.4 mm or 72 points, and pixels follow the screen.
    EXPECT_DOUBLE_EQ(TPaperProperties::InchToUnit(1, puPixels), ScreenPixelsPerInch());
    EXPECT_DOUBLE_EQ(TPaperProperties::InchToUnit(2, puMM), 50.8);
    EXPECT_DOUBLE_EQ(TPaperProperties::InchToUnit(2, puPoints), 144);
    EXPECT_DOUBLE_EQ(TPaperProperties::InchToUnit(2, puInches), 2);
    for (TPaperUnit Units : {puPixels, puInches, puMM, puPoints})
        EXPECT_NEAR(TPaperProperties::UnitToInch(TPaperProperties::InchToUnit(3.7, Units), Units), 3.7, 1e-12);

    TPaperProperties Paper;
    Paper.SetMargin({pmLeft, pmRight}, puMM, 20);
    EXPECT_NEAR(Paper.GetMargin(pmLeft, puMM), 20, 1e-9);
    EXPECT_NEAR(Paper.GetMarginIdx(pmTop), 0.3, 1e-12) << "only the margins named are set";
    // The real width is the page width less the left and right margins, here about 210 - 20 - 20 =
    // 170 mm.
    EXPECT_NEAR(Paper.RealWidth(puMM), 8.2677 * 25.4 - 40, 1e-9);
    EXPECT_NEAR(Paper.RealHeight(puInches), 11.6929 - 0.6, 1e-9);
    Paper.SetMargin(TPaperMargins::All(), 1);
    // With all margins at one inch the width left is 8.2677 - 2 = 6.2677 inches, or about 451.3
    // points.
    EXPECT_NEAR(Paper.RealWidth(puPoints), (8.2677 - 2) * 72, 1e-9);

    Paper.SetSize(papCustom);
    Paper.CustomPaperSize = {2.5, 3.5};
    EXPECT_EQ(Paper.WidthI(puInches), 2) << "halves round to even";
    EXPECT_EQ(Paper.HeightI(puInches), 4);
    Paper.SetOrientation(poLandscape);
    // Landscape swaps the sides, so the width is now 3.5 inches and 3.5 * 72 = 252. The real
    // height below starts from 2.5 and loses two one-inch margins.
    EXPECT_EQ(Paper.WidthI(puPoints), 252);
    EXPECT_NEAR(Paper.RealHeight(puInches), 0.5, 1e-12);
}

TEST_F(PaperOptions, CommandLineOfTheGroup)
{
    UseDecimalSeparator(u'.');
    TPaperProperties Paper;
    // Portrait writes no -po, and the text begins with a blank so that it can be appended to a
    // command as it is.
    EXPECT_EQ(Paper.GetCommandLine(), " -ps A4 -lm 0.3 -rm 0.3 -tm 0.3 -bm 0.3");
    Paper.SetCustomPaperSizeStr("5x7");
    Paper.SetOrientation(poLandscape);
    Paper.SetMarginIdx(pmLeft, 1);
    Paper.SetMarginIdx(pmBottom, 0.25);
    EXPECT_EQ(Paper.GetCommandLine(), " -ps Custom -po Landscape -lm 1 -rm 0.3 -tm 0.3 -bm 0.25");
}

TEST_F(PaperOptions, PagesShownForPdfAndDocTargets)
{
    TPaperTestProperties Set;
    TPaperProperties& Paper = *Set.Paper();
    struct TCase
    {
        TPaperTestProperties::TPaperTestType Type;
        bool Shown;
    };
    for (const TCase& Case : {TCase{TPaperTestProperties::ptPDF, true}, TCase{TPaperTestProperties::ptDOC, true},
                              TCase{TPaperTestProperties::ptHTML, false}}) {
        Set.SetConvertType(Case.Type);
        // The page name makes no difference to the answer: even "Other" follows the target of the
        // set.
        for (const char* Page : {"PaperSize", "PaperMargins", "Other"})
            EXPECT_EQ(Paper.ShowWizardPage(Page, &Set), Case.Shown) << Page;
    }
    // Without an option set there is no target to look at, and the answer is false.
    EXPECT_FALSE(TPaperProperties().ShowWizardPage("PaperSize", nullptr));
}

TEST_F(PaperOptions, CommonPaperListForTheSizePage)
{
    ASSERT_EQ(CommonPapers.size(), 9u);
    for (const TCommonPaper& Paper : CommonPapers) {
        // A new group is portrait, so its width and height can be compared with the list directly.
        // This keeps the names and sizes of the list in step with those of the group.
        TPaperProperties Group;
        Group.SetSize(Paper.Size);
        EXPECT_EQ(Group.SizeStr(), Paper.Name);
        // the point sizes are rounded; the table of the group is finer
        EXPECT_NEAR(Group.Width(puPoints), Paper.Width, 20) << Paper.Name;
        EXPECT_NEAR(Group.Height(puPoints), Paper.Height, 20) << Paper.Name;
    }
}

TEST_F(PaperOptions, CommandLineKeysSetTheGroupAndComeBack)
{
    UseDecimalSeparator(u'.');
    LoadKeys();
    // Covers the forms a user may type: a subkey by its bracketed letter ("l" for Landscape), key
    // names in either case, a decimal comma under a point separator, a switch turned off with
    // ":off", and a bare switch that means on.
    Keys->ProcessCommandLine(Line("-ps Letter -po l -tm 10mm -LM 1,5 -fitpage:off -fitwidth"));
    EXPECT_EQ(Paper->Size(), papLetter);
    EXPECT_EQ(Paper->Orientation(), poLandscape);
    EXPECT_NEAR(Paper->GetMarginIdx(pmTop), 10 / 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(Paper->GetMarginIdx(pmLeft), 1.5);
    EXPECT_FALSE(Paper->FitToPageCmd());
    EXPECT_TRUE(Paper->FitToWidthCmd());

    const QString Generated = Keys->GenerateCommandLine();
    // The output is normalised, not an echo of the input: "l" comes back as the full word
    // Landscape, and "1,5" as 1.5 in the current separator.
    for (const char* Part : {"-ps Letter", "-po Landscape", "-LM 1.5", "-fitpage:off", "-fitwidth"})
        EXPECT_TRUE(Generated.contains(Part)) << Part << " in " << Generated.toStdString();
    EXPECT_FALSE(Generated.contains("-pd")) << "no custom size for a named paper";
}

TEST_F(PaperOptions, CommandLineCustomDimensionsSelectTheCustomSize)
{
    LoadKeys();
    // No -ps is given. The setter behind -pd selects papCustom by itself, which is why the
    // generated line contains -ps Custom.
    Keys->ProcessCommandLine(Line("-pd 210x297mm"));
    EXPECT_EQ(Paper->Size(), papCustom);
    EXPECT_NEAR(Paper->CustomPaperSize.Width, 210 / 25.4, 1e-9);
    EXPECT_TRUE(Keys->GenerateCommandLine().contains("-ps Custom"));
}

TEST_F(PaperOptions, CommandLineSizeWordsNameTheirSizes)
{
    LoadKeys();
    const TCommandRecord* Record = Keys->FindCommand("ps");
    ASSERT_NE(Record, nullptr);
    ASSERT_EQ(Record->Format->Count(), 27) << "every subkey names a size";
    for (int I = 0; I < Record->Format->Count(); ++I) {
        // Each word goes in through the key and must come back from SizeStr, for example "EnvC5"
        // to papEnvC5 to "EnvC5". A subkey tied to the wrong size would return another name. A
        // subkey added to the scheme also needs the count above raised.
        const QString Word = Record->Format->Items(I).LongName;
        Keys->ApplyKeyValue("ps", Word);
        EXPECT_EQ(Paper->SizeStr(), Word);
    }
}

TEST_F(PaperOptions, CommandLineMarginThatIsNoNumberIsRefused)
{
    UseDecimalSeparator(u'.');
    LoadKeys();
    Paper->SetTopMarginStr("0.5");
    // The setter alone throws EConvertError for such text; through the command keys the failure
    // arrives as EInvalidCommandKeyValue, and the margin keeps its 0.5.
    EXPECT_THROW(Keys->ApplyKeyValue("tm", "wide"), EInvalidCommandKeyValue);
    EXPECT_DOUBLE_EQ(Paper->GetMarginIdx(pmTop), 0.5);
    EXPECT_THROW(Keys->ApplyKeyValue("pd", "AxB"), EInvalidCommandKeyValue);
}

}  // namespace

#include "paper_properties_test.moc"
