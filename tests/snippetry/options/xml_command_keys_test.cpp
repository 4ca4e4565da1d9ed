/*
 * Checks how an XML scheme becomes command keys and how those keys write to an option object. The
 * fixture registers TTestProperties as the class to create, Load parses a text and builds a
 * TXMLCommandKeys from its nodes, and the tests then look up records, apply values or read help
 * texts. The fixture owns the parsed tree, and the class must be registered before Load, because
 * the constructor raises without it. The final test calls the value formatter directly.
 */
#include "snippetry/options/xml_command_keys.h"

#include "snippetry/foundation/xml_file.h"
#include "snippetry/options/project_globals.h"
#include "test_options.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSize>

#include <memory>
#include <vector>

namespace {

// The caller takes over the tree, which outlives the parser. The root is a container above the
// top-level elements, so Text may hold several side by side, such as a filter followed by cmd.
std::unique_ptr<TxmlNode> ParseXml(const char* Text)
{
    TxmlParser Parser;
    Parser.LoadFromBytes(QByteArray(Text));
    return Parser.ReleaseRoot();
}

// PropertiesClass is global, so it is set before each test and cleared after it; otherwise the
// choice would leak into tests that run later in the same program.
class CommandKeyXml : public ::testing::Test
{
protected:
    void SetUp() override { PropertiesClass = PropertiesClassOf<TTestProperties>(); }
    void TearDown() override { PropertiesClass = {}; }

    // Keys of a scheme made of Text; converters and filter taken when present.
    std::unique_ptr<TXMLCommandKeys> Load(const char* Text)
    {
        // Replaces and frees the tree of an earlier Load, so keys built before should not be used
        // for anything that reads their nodes.
        FScheme = ParseXml(Text);
        return std::make_unique<TXMLCommandKeys>(FScheme->FindNode("cmd"), FScheme->FindNode("filter"),
                                                 FScheme->FindNode("converters"));
    }

    static int CountNamed(const TXMLCommandKeys& Keys, const QString& ShortName)
    {
        // Compares short names alone and adds 1 for each match. A record that carries the name as
        // its long name is not counted, a difference the test of ignored keys relies on.
        int Result = 0;
        for (int i = 0; i < Keys.CommandCount(); ++i)
            Result += Keys.GetCommands(i)->ShortName.compare(ShortName, Qt::CaseInsensitive) == 0;
        return Result;
    }

    // Keeps the nodes alive after Load returns, as long as the keys may need them.
    std::unique_ptr<TxmlNode> FScheme;
};

TEST_F(CommandKeyXml, WithoutPropertiesClassTheConstructorRaises)
{
    // Undoes SetUp, so that the constructor meets an empty class.
    PropertiesClass = {};
    try {
        Load("<cmd/>");
        FAIL() << "no exception";
    } catch (const EPropertiesClass& E) {
        EXPECT_EQ(E.Message(), "PropertiesClass not defined");
    }
}

TEST_F(CommandKeyXml, IgnoreRemovesBuiltInKeysAndNoKeyIsRedefined)
{
    // The first entry for a name decides: "-kfs" stays removed although a later line defines it,
    // "-do" keeps its built-in record, and "TITLE" counts as a repeat of "title". The ignore
    // option works in any case, and on a new name it adds nothing.
    auto Keys = Load(R"(<cmd>
        <key name="-kfs" options="ignore"/>
        <key name="-kfs" property="Recursive" desc="again"/>
        <key name="-recurse" options="IGNORE"/>
        <key name="-do" property="Title" desc="redefined"/>
        <key name="title" property="Title" desc="first"/>
        <key name="TITLE" property="Count" desc="second"/>
        <key name="gone" property="Count" options="ignore"/>
        </cmd>)");
    EXPECT_EQ(Keys->FindCommand("-kfs"), nullptr) << "an ignored key is not added back";
    // -Recurse (visible) went; the hidden "-r"/"-recurse" record stays
    ASSERT_EQ(CountNamed(*Keys, "-recurse"), 0);
    // FindCommand matches long names too, so "-recurse" leads to the record whose short name is
    // "-r" even though no short name matches.
    const TCommandRecord* R = Keys->FindCommand("-recurse");
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->ShortName, "-r");
    EXPECT_FALSE(R->Visible);
    EXPECT_EQ(Keys->FindCommand("-do")->LongName, "DeleteOriginals");
    const TCommandRecord* Title = Keys->FindCommand("title");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->Description, "first");
    EXPECT_EQ(Title->LongName, "Title");
    EXPECT_EQ(Keys->FindCommand("gone"), nullptr);
}

TEST_F(CommandKeyXml, SubkeyNamesGiveShortAndLongForms)
{
    // The letter in parentheses is the short form and the text without them the long one:
    // "(F)astest" gives F and Fastest. Without a value attribute the short form becomes the value;
    // without parentheses both forms are the full name.
    auto Keys = Load(R"(<cmd>
        <key name="speed" property="Title" desc="Speed &amp; &lt;mode&gt;">
          <subkey name="(F)astest"/>
          <subkey name="(s)low" value="slowly" desc="a &quot;slow&quot; run"/>
          <subkey name="plain"/>
        </key></cmd>)");
    const TCommandRecord* R = Keys->FindCommand("speed");
    ASSERT_NE(R, nullptr);
    // Entities in desc stay escaped, unlike those in the caption of a description element, which
    // GetKeyCaption returns decoded.
    EXPECT_EQ(R->Description, "Speed &amp; &lt;mode&gt;");
    ASSERT_TRUE(R->Format);
    ASSERT_EQ(R->Format->Count(), 3);
    struct TRow
    {
        const char* Long;
        const char* Short;
        const char* Value;
        const char* Desc;
    };
    const std::vector<TRow> Rows = {
        {"Fastest", "F", "F", ""}, {"slow", "s", "slowly", "a &quot;slow&quot; run"}, {"plain", "plain", "plain", ""}};
    for (int i = 0; i < 3; ++i) {
        const TPropertyRecord& Item = R->Format->Items(i);
        EXPECT_EQ(Item.LongName, Rows[i].Long);
        EXPECT_EQ(Item.ShortName, Rows[i].Short);
        EXPECT_EQ(Item.Value.toString(), Rows[i].Value);
        EXPECT_EQ(Item.Description, Rows[i].Desc);
    }
    // Matches the long form in any case and writes the value of the subkey, not the typed text.
    Keys->ApplyKeyValue("speed", "fastest");
    EXPECT_EQ(static_cast<TTestProperties*>(Keys->Properties())->Title, "F");
}

TEST_F(CommandKeyXml, EnumerationSubkeysAreMatchedByValueName)
{
    // Values for an enumeration property are looked up by name in any case, so "TQHIGH" finds
    // tqHigh. "portrait" is no TQuality name and its subkey is left out, which leaves two of
    // three.
    auto Keys = Load(R"(<cmd>
        <key name="q" property="Quality">
          <subkey name="(h)igh" value="TQHIGH"/>
          <subkey name="portrait" value="portrait"/>
          <subkey name="(l)ow" value="tqLow"/>
        </key>
        <key name="sw" property="Recursive">
          <subkey name="yes" value="true"/>
          <subkey name="no" value="False"/>
        </key>
        <key name="nested" property="Missing.Any" source="PDF.Compression">
          <subkey name="max" value="9"/>
        </key></cmd>)");
    const TCommandRecord* Q = Keys->FindCommand("q");
    ASSERT_EQ(Q->Format->Count(), 2) << "an enumeration value that is no name of it is dropped";
    EXPECT_EQ(Q->Format->Items(0).Value.toInt(), int(TTestProperties::tqHigh));
    EXPECT_EQ(Q->Format->Items(1).Value.toInt(), int(TTestProperties::tqLow));
    // The cast holds because SetUp registered TTestProperties as the class that the keys create.
    auto* Props = static_cast<TTestProperties*>(Keys->Properties());
    Keys->ApplyKeyValue("q", "h");
    EXPECT_EQ(Props->Quality, TTestProperties::tqHigh);
    Keys->ApplyKeyValue("q", "low");
    EXPECT_EQ(Props->Quality, TTestProperties::tqLow);

    const TCommandRecord* Sw = Keys->FindCommand("sw");
    ASSERT_EQ(Sw->Format->Count(), 2);
    // The text "true" is turned into a value when the scheme is loaded, so it reads as 1 here.
    EXPECT_EQ(Sw->Format->Items(0).Value.toInt(), 1);
    Keys->ApplyKeyValue("sw", "no");
    EXPECT_FALSE(Props->Recursive);

    // property reaches no object: the source path's integer takes the text
    const TCommandRecord* Nested = Keys->FindCommand("nested");
    ASSERT_EQ(Nested->Format->Count(), 1);
    EXPECT_EQ(Nested->Format->Items(0).Value.toString(), "9");
}

TEST_F(CommandKeyXml, ConvertKeySkipsNocmdAndTakesNestedConverts)
{
    // The nocmd option drops the Tiff entry itself but not the one nested in it, and an entry
    // without a value is skipped, so PDF, TIF and JPG remain. The key "c" in cmd comes too late,
    // because the convert key already has that name.
    auto Keys = Load(R"(<converters>
          <convert name="Pdf" value="PDF"><wizard caption="Adobe PDF"/></convert>
          <convert name="Tiff" value="TIFF" options="noconv NOCMD">
            <convert name="Tif" value="TIF"/>
          </convert>
          <convert name="none"/>
          <convert name="Jpeg" value="JPG"/>
        </converters><cmd><key name="c" property="Title"/></cmd>)");
    const TCommandRecord* C = Keys->FindCommand("c");
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->LongName, "ConvertTypeCmd");
    EXPECT_EQ(C->Description, "Convert to");
    ASSERT_EQ(C->Format->Count(), 3);
    EXPECT_EQ(C->Format->Items(0).ShortName, "PDF");
    EXPECT_EQ(C->Format->Items(1).LongName, "TIF");
    EXPECT_EQ(C->Format->Items(2).Value.toString(), "JPG");
    // The wizard caption describes the item when there is one; otherwise the text is made from the
    // value, JPG, and not from the name Jpeg.
    EXPECT_EQ(C->Format->GetItemDescription(C->Format->Items(0)), "Adobe PDF");
    EXPECT_EQ(C->Format->GetItemDescription(C->Format->Items(2)), "convert to JPG");
    // after the built-in keys, before the scheme's
    EXPECT_EQ(Keys->GetCommands(Keys->CommandCount() - 1), C);
}

TEST_F(CommandKeyXml, FilterExtensionsPreferPrimaryItems)
{
    struct TCase
    {
        const char* Filter;
        const char* Expected;
    };
    // As soon as one item is primary, the others are left out; with none, the extensions of all
    // items are joined in order. Both "1" and "True" mark a primary item, and the semicolon at the
    // end of "eps;ps;" adds no empty extension.
    const std::vector<TCase> Cases = {
        {R"(<filter><item ext="pdf"/><item ext="eps;ps;"/><item ext="xps"/></filter>)", "pdf;eps;ps;xps"},
        {R"(<filter><item ext="doc"/><item ext="odt;ods" primary="true"/><item ext="txt"/></filter>)", "odt;ods"},
        {R"(<filter><item ext="a" primary="1"/><item ext="b"/><item ext="c" primary="True"/></filter>)", "a;c"},
        {R"(<filter/>)", ""},
    };
    for (const TCase& Case : Cases) {
        auto Keys = Load((std::string(Case.Filter) + "<cmd/>").c_str());
        EXPECT_EQ(Keys->GetSourceExtensions(), Case.Expected) << Case.Filter;
    }
}

TEST_F(CommandKeyXml, CmdAttributesCommentsAndExamples)
{
    auto Keys = Load(R"(<cmd options="No_Destination" relative_paths="true">
        <!-- a comment -->
        <example>  prog {src} {dst}  </example>
        <key name="t" property="Title"><comment value="line 1\nline 2"/></key>
        </cmd>)");
    EXPECT_TRUE(Keys->NoDestination);
    EXPECT_TRUE(Keys->AcceptRelativePaths);
    // In the raw string the \n is a backslash and a letter, not a line break; the keys turn that
    // pair into <br>.
    EXPECT_EQ(Keys->FindCommand("t")->Comment, "line 1<br>line 2");
    // Braces in the example stand for angle brackets. Either the escaped or the plain form is
    // accepted.
    EXPECT_TRUE(Keys->GetHelp(false).contains("prog &lt;src&gt; &lt;dst&gt;")
                || Keys->GetHelp(false).contains("prog <src> <dst>"));
    // Frees the tree behind Keys, so the checks on Keys have to come before this line.
    auto Plain = Load("<cmd/>");
    EXPECT_FALSE(Plain->NoDestination);
    EXPECT_FALSE(Plain->AcceptRelativePaths);
}

TEST_F(CommandKeyXml, DescriptionElementDrivesHelpAndSummary)
{
    // help decides whether a key appears in the help, visible whether it appears in the summary.
    // The two are independent: "a" is kept out of the help, "b" out of the summary. Key "d" has no
    // description element and appears in both.
    auto Keys = Load(R"(<cmd>
        <key name="a" property="Count" desc="plain"><description caption="Pages &amp; &lt;b&gt;count&lt;/b&gt;" help="false" value_format="%d pages"/></key>
        <key name="b" property="Title"><description visible="False" help="1"/></key>
        <key name="c2" property="Title"><description visible="Recursive"/></key>
        <key name="d" property="Title" desc="Plain"/>
        </cmd>)");
    const TCommandRecord* A = Keys->FindCommand("a");
    const TCommandRecord* B = Keys->FindCommand("b");
    const TCommandRecord* C = Keys->FindCommand("c2");
    const TCommandRecord* D = Keys->FindCommand("d");
    auto* Props = static_cast<TTestProperties*>(Keys->Properties());

    EXPECT_FALSE(Keys->IsKeyVisible(*A));
    EXPECT_TRUE(Keys->IsKeyVisible(*B));
    EXPECT_TRUE(Keys->IsKeyVisible(*D));
    EXPECT_EQ(Keys->GetKeyCaption(*A), "Pages & <b>count</b>");
    EXPECT_EQ(Keys->GetKeyCaption(*D), "Plain");
    EXPECT_FALSE(Keys->IsDescribedKey(Props, *B));
    // A visible attribute can name a property, which is read at each call: changing Recursive
    // changes the answer without loading again.
    Props->Recursive = true;
    EXPECT_TRUE(Keys->IsDescribedKey(Props, *C));
    Props->Recursive = false;
    EXPECT_FALSE(Keys->IsDescribedKey(Props, *C));
    EXPECT_TRUE(Keys->IsDescribedKey(Props, *D));
    EXPECT_EQ(Keys->FormatKeyValue(12, *A), "12 pages");
    // Without a value_format the value is returned as its text.
    EXPECT_EQ(Keys->FormatKeyValue("x", *D), "x");
    // A string list has no form that "%d" could take, so the call raises instead of returning an
    // empty text.
    EXPECT_THROW(Keys->FormatKeyValue(QVariant::fromValue(QStringList{"x"}), *A), EConvertError);
}

TEST_F(CommandKeyXml, FormatVariantByValueKind)
{
    struct TCase
    {
        const char* Format;
        QVariant Value;
        const char* Expected;
    };
    // One value serves all the specifiers of a format: 7 gives "007" by precision, "    7" by
    // width and "7   " when aligned left. Hexadecimal digits come out in upper case, a bool as
    // True and a date in ISO form.
    const std::vector<TCase> Cases = {
        {"%d pages", 12, "12 pages"},
        {"%.3d|%5d|%-4d|", qlonglong(7), "007|    7|7   |"},
        {"%.2f mm", 2.5, "2.50 mm"},
        {"[%s] 100%%", QString("abc"), "[abc] 100%"},
        {"%s", true, "True"},
        {"%s", QDate(2024, 1, 2), "2024-01-02"},
        {"%x", 255, "FF"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(FormatVariant(Case.Format, Case.Value), Case.Expected) << Case.Format;
    try {
        // QSize is a valid QVariant but neither number, text, bool nor date, so it reaches the
        // branch for unknown types.
        FormatVariant("%d", QVariant::fromValue(QSize(1, 1)));
        FAIL() << "no exception";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Unsuported variant type");
    }
    // A floating point value is refused for "%d" and not cut to 2.
    EXPECT_THROW(FormatVariant("%d", 2.5), EConvertError);
}

}  // namespace
