/*
 * Tests TCommandKeys, which maps command line keys to the Qt properties of an owner object.
 * TOwnerKeys registers keys over the properties of TKeyOwner. A key and its value then go through
 * ApplyKeyValue(), directly or from ProcessCommandLine(), are converted to the property's type and
 * are read back from the owner. TPropertyFormat supplies words for property values, both for
 * parsing and for the help. The classes with Q_OBJECT are defined in this source file, so its .moc
 * file has to be included at the end.
 */
#include "snippetry/options/command_keys.h"

#include "platform/core/date_time.h"

#include <gtest/gtest.h>

#include <QObject>

#include <functional>
#include <vector>

namespace {

// Target of the dotted path "Sub.Level": the key has to step through one object to reach a
// property of another.
class TKeySub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Level READ Level WRITE SetLevel)

public:
    int Level() const { return FLevel; }
    void SetLevel(int Value) { FLevel = Value; }

private:
    int FLevel = 0;
};

// Offers one property for each kind of value a key may have to set: boolean, enumerations of two
// and three values, flags, floating point, integer, text and nested objects. The accessors are
// plain, so a test sees exactly what the keys wrote.
class TKeyOwner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(bool NoGUI READ NoGUI WRITE SetNoGUI)
    Q_PROPERTY(TThree Three READ Three WRITE SetThree)
    Q_PROPERTY(TTwo Two READ Two WRITE SetTwo)
    Q_PROPERTY(TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QObject* Sub READ Sub)
    Q_PROPERTY(QObject* Missing READ Missing)

public:
    enum TThree
    {
        thOne,
        thTwo,
        thThree
    };
    // Makes the value names known to the meta-object, which is what allows a text such as "thone"
    // to be turned into a value.
    Q_ENUM(TThree)
    enum TTwo
    {
        twOff,
        twOn
    };
    Q_ENUM(TTwo)
    enum TSide
    {
        // Flags need separate bits so that they can be combined: top and right together are 6.
        sdLeft = 1,
        sdTop = 2,
        sdRight = 4
    };
    Q_DECLARE_FLAGS(TSides, TSide)
    Q_FLAG(TSides)

    bool Flag() const { return FFlag; }
    void SetFlag(bool Value) { FFlag = Value; }
    bool NoGUI() const { return FNoGUI; }
    void SetNoGUI(bool Value) { FNoGUI = Value; }
    TThree Three() const { return FThree; }
    void SetThree(TThree Value) { FThree = Value; }
    TTwo Two() const { return FTwo; }
    void SetTwo(TTwo Value) { FTwo = Value; }
    TSides Sides() const { return FSides; }
    void SetSides(TSides Value) { FSides = Value; }
    double Scale() const { return FScale; }
    void SetScale(double Value) { FScale = Value; }
    int Count() const { return FCount; }
    void SetCount(int Value) { FCount = Value; }
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QObject* Sub() { return &FSub; }
    // Lets a path like "Missing.Level" lead to a null object, which the keys have to tolerate.
    QObject* Missing() { return nullptr; }

    // Public so that tests can read Level directly. It lives and dies with the owner, and Sub()
    // hands out its address.
    TKeySub FSub;

private:
    bool FFlag = false;
    bool FNoGUI = false;
    // Starts at the middle value, so a switch that wrongly set the first or last one would be
    // noticed.
    TThree FThree = thTwo;
    TTwo FTwo = twOff;
    TSides FSides;
    double FScale = 0;
    int FCount = 0;
    QString FName;
};

// Switches and value keys over every kind of property.
class TOwnerKeys : public TCommandKeys
{
public:
    // The arguments of Add() are property path, key, description and an optional value table. A
    // key with a leading "-" is a switch, while the others expect a value. The order matters to
    // tests that use an index: GetCommands(0) is "-kfs" and GetCommands(1) is "-three".
    explicit TOwnerKeys(QObject* Owner) : TCommandKeys(Owner)
    {
        Add("Flag", "-kfs", "Keep folder structure");
        Add("Three", "-three", "Three values");
        Add("Two", "-two", "Two values");
        auto Sides = std::make_unique<TPropertyFormat>();
        // A table entry holds the property's value, two words for it and a description. GetName()
        // returns the first word for true and the second for false, and the help texts print the
        // second. Either word is accepted as input.
        Sides->Add("sdLeft", "left", "l", "Left side");
        Add("Sides", "sides", "Sides", std::move(Sides));
        Add("Scale", "scale", "Scale");
        Add("Count", "count", "Count");
        Add("Name", "name", "Name");
        // A second key for the same property: "-three" switches it, "mode" takes a word for its
        // value.
        auto Three = std::make_unique<TPropertyFormat>();
        Three->Add("thThree", "third", "t", "The third value");
        Add("Three", "mode", "Mode", std::move(Three));
        Add("Sub.Level", "level", "Level");
        // This key and the next lead nowhere on purpose: one passes through a null object, the
        // other names a property that doesn't exist.
        Add("Missing.Level", "gone", "Key of a missing object");
        Add("Unknown", "unknown", "Key of no property");
    }
};

class CommandKeys : public ::testing::Test
{
protected:
    // Must be declared before Keys, which receives its address and is destroyed first.
    TKeyOwner Owner;
    TOwnerKeys Keys{&Owner};
};

// Locale settings for one test; the previous ones come back afterwards.
class TScopedFormatSettings
{
public:
    // Changes the settings shared by the whole process. The copy in FSaved is taken in the
    // initialiser list, before the body overwrites the separators, and the destructor puts it back
    // even if the test leaves early.
    TScopedFormatSettings(QChar Decimal, QChar Thousand) : FSaved(FormatSettings())
    {
        FormatSettings().DecimalSeparator = Decimal;
        FormatSettings().ThousandSeparator = Thousand;
    }
    ~TScopedFormatSettings() { FormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

TEST_F(CommandKeys, SwitchFormsSetABoolean)
{
    struct TCase
    {
        bool Before;
        QString Key;
        bool After;
    };
    // Before is the opposite of After throughout, so a key that does nothing fails. The property's
    // own name "Flag" works as a key too, and letter case doesn't matter.
    const std::vector<TCase> Cases = {
        {true, "-kfs:off", false},
        {false, "-kfs", true},
        {false, "-kfs:on", true},
        {true, "-KFS:OFF", false},
        {false, "Flag", true},
        // a key whose own name ends in ":off" switches on
        {false, "-keep:off", true},
        {true, "-keep:off:off", false},
    };
    // The full key has to be looked up before ":off" is treated as a suffix. Otherwise "-keep:off"
    // would be read as switching off an unknown "-keep".
    Keys.Add("Flag", "-keep:off", "Keep");
    for (const TCase& Case : Cases) {
        Owner.SetFlag(Case.Before);
        Keys.ApplyKeyValue(Case.Key, "");
        EXPECT_EQ(Owner.Flag(), Case.After) << Case.Key.toStdString();
    }
}

TEST_F(CommandKeys, CommandLineAppliesSwitchesAndValues)
{
    // Starts as true so that the effect of "-kfs:off" can be seen.
    Owner.SetFlag(true);
    EXPECT_TRUE(Keys.ProcessCommandLine("prog -kfs:off -count 12 -name \"a b\" -level 3"));
    EXPECT_FALSE(Owner.Flag());
    EXPECT_EQ(Owner.Count(), 12);
    EXPECT_EQ(Owner.Name(), "a b");
    EXPECT_EQ(Owner.FSub.Level(), 3);
    EXPECT_TRUE(Keys.KeyExists("count"));
    // The second name is an alternative: the answer is true when either of them was given.
    EXPECT_TRUE(Keys.KeyExists("nokey", "-kfs:off"));
    EXPECT_FALSE(Keys.KeyExists("scale"));

    // a second line starts from scratch
    EXPECT_FALSE(Keys.ProcessCommandLine("prog"));
    // The result is false for a line without keys, and the earlier parameters are gone, so
    // KeyExists() can't report keys from a previous line.
    EXPECT_TRUE(Keys.Params().isEmpty());
}

TEST_F(CommandKeys, SwitchOnEnumerations)
{
    // On and off have no clear meaning for three values, so the property keeps its default. With
    // two values, off is the first and on is the second.
    Keys.ApplyKeyValue("-three", "");
    EXPECT_EQ(Owner.Three(), TKeyOwner::thTwo);
    Keys.ApplyKeyValue("-three:off", "");
    EXPECT_EQ(Owner.Three(), TKeyOwner::thTwo);

    Keys.ApplyKeyValue("-two", "");
    EXPECT_EQ(Owner.Two(), TKeyOwner::twOn);
    Keys.ApplyKeyValue("-two:off", "");
    EXPECT_EQ(Owner.Two(), TKeyOwner::twOff);
}

TEST_F(CommandKeys, SetValues)
{
    struct TCase
    {
        QString Value;
        TKeyOwner::TSides Expected;
    };
    // Building the expected value through TSides gives flags instead of a plain integer.
    const TKeyOwner::TSides TopRight = TKeyOwner::TSides(TKeyOwner::sdTop) | TKeyOwner::sdRight;
    // Brackets, blanks and letter case are optional details, table words may be mixed with value
    // names, and an unknown name such as "nothing" is passed over without an error.
    const std::vector<TCase> Cases = {
        {"[sdTop,sdRight]", TopRight},
        {"sdTop,sdRight", TopRight},
        {"sdtop, SDRIGHT", TopRight},
        {"sdTop,nothing,sdRight", TopRight},
        {"[left,sdTop]", TKeyOwner::TSides(TKeyOwner::sdLeft) | TKeyOwner::sdTop},
        {"l", TKeyOwner::TSides(TKeyOwner::sdLeft)},
        {"[]", TKeyOwner::TSides()},
    };
    for (const TCase& Case : Cases) {
        // Left is set beforehand so that a result must replace the old flags, not add to them:
        // "[]" has to clear it, and "sdTop,sdRight" must not keep it.
        Owner.SetSides(TKeyOwner::sdLeft);
        Keys.ApplyKeyValue("sides", Case.Value);
        EXPECT_EQ(Owner.Sides(), Case.Expected) << Case.Value.toStdString();
    }
}

TEST_F(CommandKeys, FloatsFollowTheLocale)
{
    struct TCase
    {
        QChar Decimal;
        QChar Thousand;
        QString Value;
        double Expected;
    };
    // The thousands separator is dropped wherever it stands, so "1,5" is 15 with a decimal point
    // and 1.5 with a decimal comma. "1.000,25" becomes 1000.25.
    const std::vector<TCase> Cases = {
        {'.', ',', "1,5", 15}, {'.', ',', "1.5", 1.5}, {'.', ',', " 2 ", 2},
        {',', '.', "1.5", 15}, {',', '.', "1,5", 1.5}, {',', '.', "1.000,25", 1000.25},
    };
    for (const TCase& Case : Cases) {
        // Created inside the loop, so each case starts from the original settings again.
        TScopedFormatSettings Locale(Case.Decimal, Case.Thousand);
        Keys.ApplyKeyValue("scale", Case.Value);
        EXPECT_DOUBLE_EQ(Owner.Scale(), Case.Expected) << Case.Value.toStdString();
    }
}

TEST_F(CommandKeys, ValueTableLookup)
{
    for (const char* Word : {"third", "THIRD", "t", "T"}) {
        Owner.SetThree(TKeyOwner::thOne);
        Keys.ApplyKeyValue("mode", Word);
        EXPECT_EQ(Owner.Three(), TKeyOwner::thThree) << Word;
    }
    // a word of no table is taken as typed
    Keys.ApplyKeyValue("mode", "thone");
    EXPECT_EQ(Owner.Three(), TKeyOwner::thOne);

    // The table belongs to the command, so the reference is good as long as Keys holds that
    // command.
    const TPropertyFormat& Format = *Keys.FindCommand("mode")->Format;
    EXPECT_EQ(Format.Convert("Third"), QVariant("thThree"));
    // Convert() hands back an unknown word unchanged, so a caller that needs to know whether it
    // was in the table asks CanConvert(). The latter accepts the words, but not the stored value
    // "thThree".
    EXPECT_EQ(Format.Convert("fourth"), QVariant("fourth"));
    EXPECT_TRUE(Format.CanConvert("T"));
    EXPECT_FALSE(Format.CanConvert("thThree"));
    EXPECT_EQ(Format.GetName("THTHREE", true), "third");
    EXPECT_EQ(Format.GetName("thThree", false), "t");
    EXPECT_EQ(Format.GetName("thOne", true), "");
}

TEST_F(CommandKeys, ValueTableComparesNumbersByValue)
{
    TPropertyFormat Format;
    Format.Add(0, "o", "overwrite", "Overwrite");
    Format.Add(1, "a", "append", "");
    // The entry was added with the integer 1 and is found by the floating-point 1.0. A value
    // without an entry gives an empty name.
    EXPECT_EQ(Format.GetName(1.0, true), "a");
    EXPECT_EQ(Format.GetName(QVariant(2), true), "");
    EXPECT_EQ(Format.GetTextHelp(), "{ overwrite, append }\r");
    // The second entry has no description, so its word is repeated in that place.
    EXPECT_EQ(Format.GetHelp(), "<UL><li><font color=Navy><b>  overwrite</b></font> - Overwrite"
                                "<li><font color=Navy><b>  append</b></font> - append</UL>");
    Format.Remove(0);
    // The remaining entry moves up to index 0.
    EXPECT_EQ(Format.Count(), 1);
    EXPECT_EQ(Format.Items(0).LongName, "a");
}

TEST_F(CommandKeys, BadKeysAndValues)
{
    struct TCase
    {
        QString Key;
        QString Value;
        QString Message;
    };
    // A missing value is as wrong as a malformed one for a number, and the message quotes the
    // value as it was typed. "fourth" fails although tables let unknown words through, because the
    // enumeration has no such value either.
    const std::vector<TCase> Cases = {
        {"nokey", "1", "Invalid command key name nokey"},
        {"count", "abc", "invalid value \"abc\" for key count"},
        {"count", "", "invalid value \"\" for key count"},
        {"mode", "fourth", "invalid value \"fourth\" for key mode"},
        {"scale", "x1", "invalid value \"x1\" for key scale"},
    };
    for (const TCase& Case : Cases) {
        try {
            Keys.ApplyKeyValue(Case.Key, Case.Value);
            ADD_FAILURE() << "no error for " << Case.Key.toStdString();
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), Case.Message);
        }
    }
    // The two failures have their own types, so a caller can tell a wrong key from a wrong value.
    // Both were caught as Exception above.
    EXPECT_THROW(Keys.ApplyKeyValue("nokey", ""), EInvalidCommandKey);
    EXPECT_THROW(Keys.ApplyKeyValue("count", "x"), EInvalidCommandKeyValue);
}

TEST_F(CommandKeys, KeysWithoutTargetAreAccepted)
{
    // A registered key whose target can't be reached is ignored quietly, in contrast to an
    // unregistered one, which raises an error.
    EXPECT_NO_THROW(Keys.ApplyKeyValue("gone", "1"));
    EXPECT_NO_THROW(Keys.ApplyKeyValue("unknown", "1"));
    // TOwnerKeys never adds this key, so support for it comes from the base class.
    Keys.ApplyKeyValue("-nogui", "");
    EXPECT_TRUE(Owner.NoGUI());
    Keys.ApplyKeyValue("", "x");  // nothing

    // Without an owner there is nothing to set, so even an unregistered key is accepted and the
    // option list comes out empty.
    TCommandKeys Ownerless(nullptr);
    Ownerless.Add("Flag", "-kfs", "");
    EXPECT_NO_THROW(Ownerless.ApplyKeyValue("nokey", "1"));
    EXPECT_EQ(Ownerless.GetOptions(), "<UL></UL>");
}

TEST_F(CommandKeys, KeyPaths)
{
    // The result is the object holding the last property of the path, not the property's value. A
    // path without a dot therefore gives the starting object, and a null on the way gives null.
    EXPECT_EQ(TCommandKeys::GetKeyPath(&Owner, "Sub.Level"), &Owner.FSub);
    EXPECT_EQ(TCommandKeys::GetKeyPath(&Owner, "sub.level"), &Owner.FSub);
    EXPECT_EQ(TCommandKeys::GetKeyPath(&Owner, "Flag"), &Owner);
    EXPECT_EQ(TCommandKeys::GetKeyPath(&Owner, "Missing.Level"), nullptr);
    EXPECT_EQ(TCommandKeys::GetKeyPath(nullptr, "Flag"), nullptr);
}

TEST_F(CommandKeys, RecordsAndLookup)
{
    const int Count = Keys.CommandCount();
    // The dash is part of a switch's name, so "KFS" finds nothing, while "-KFS" and the property
    // name "flag" lead to the same record.
    EXPECT_EQ(Keys.FindCommand("KFS"), nullptr);
    EXPECT_EQ(Keys.FindCommand("-KFS"), Keys.GetCommands(0));
    EXPECT_EQ(Keys.FindCommand("flag"), Keys.GetCommands(0));
    Keys.Delete(Keys.FindCommand("-kfs"));
    EXPECT_EQ(Keys.CommandCount(), Count - 1);
    EXPECT_EQ(Keys.FindCommand("-kfs"), nullptr);
    // A deleted key is treated as unknown from then on, with no fallback to its property.
    EXPECT_THROW(Keys.ApplyKeyValue("-kfs", ""), EInvalidCommandKey);
}

TEST_F(CommandKeys, ExpandValue)
{
    // With the C++ escapes resolved, the input contains a backslash followed by n, and a doubled
    // backslash. The first becomes a line break and the second a single backslash. A forward slash
    // has no such effect.
    EXPECT_EQ(TCommandKeys::ExpandValue("a\\nb\\\\c"), "a\nb\\c");
    EXPECT_EQ(TCommandKeys::ExpandValue("plain/n"), "plain/n");
}

TEST_F(CommandKeys, OptionsList)
{
    Owner.SetCount(7);
    Owner.SetThree(TKeyOwner::thThree);
    const QString Options = Keys.GetOptions();
    EXPECT_TRUE(Options.startsWith("<UL>"));
    EXPECT_TRUE(Options.contains("<li>  Count=7"));
    EXPECT_TRUE(Options.contains("<li>  Flag=False"));
    // The value is written with the word from the "mode" table instead of the name thThree.
    // Options whose path leads nowhere are left out of the list.
    EXPECT_TRUE(Options.contains("<li>  Three=third"));
    EXPECT_TRUE(Options.contains("<li>  Sub.Level=0"));
    EXPECT_FALSE(Options.contains("Missing"));
    EXPECT_FALSE(Options.contains("Unknown"));
}

TEST_F(CommandKeys, HtmlHelp)
{
    // Index 1 is "-three". Hiding it removes it from the help without unregistering it.
    Keys.GetCommands(1)->Visible = false;
    Keys.FindCommand("count")->Comment = "A comment";
    Keys.AddExample("-kfs a.pdf");
    const QString Help = Keys.GetHelp(false);
    EXPECT_TRUE(Help.startsWith("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    // A switch is shown with its ":off" form, while a value key such as "count" below is shown
    // without one.
    EXPECT_TRUE(Help.contains("<li><span class=\"key\"> -kfs<span class=\"key_off\">:off</span></span>"
                              "<span class=\"key_desc\"> - Keep folder structure</span>\r"));
    EXPECT_FALSE(Help.contains(" -three"));
    EXPECT_TRUE(Help.contains("<span class=\"key\"> -count</span><span class=\"key_desc\"> - Count</span>\r"
                              "<br><font color=gray>A comment</font>\r"));
    EXPECT_TRUE(Help.contains("Usage of the command line prompt is follows&#58;"));
    EXPECT_TRUE(Help.contains("<img src=\"plus.gif\">"));
    EXPECT_TRUE(Help.contains("<p><b>Examples&#58;</b><UL><li> "));
    EXPECT_TRUE(Help.contains(" -kfs a.pdf\r\n</UL>\r"));

    // following a value table's link opens its list of values
    const int Start = Help.indexOf("<a href=prop") + 8;
    const QString Link = Help.mid(Start, Help.indexOf(' ', Start) - Start);
    // The state is kept in Keys, so the next GetHelp() shows the list opened. The first table in
    // the help belongs to "sides", hence the "Left side" entry. A name that matches no link
    // returns false.
    EXPECT_TRUE(Keys.ToggleFormatLink(Link));
    EXPECT_FALSE(Keys.ToggleFormatLink("prop1"));
    const QString Opened = Keys.GetHelp(false);
    EXPECT_TRUE(Opened.contains("<img src=\"minus.gif\">"));
    EXPECT_TRUE(Opened.contains("<UL><li><font color=Navy><b>  l</b></font> - Left side</UL>"));

    // for the clipboard no links
    EXPECT_FALSE(Keys.GetHelp(true).contains("<a href"));
}

TEST_F(CommandKeys, HelpTextToHtml)
{
    // Braced tags become HTML tags and the colon an entity, while "&" and quotes pass through
    // unchanged.
    EXPECT_EQ(HelpTextToHTML("{b}a: b{/b} & \"c\""), "<b>a&#58; b</b> & \"c\"");
}

TEST_F(CommandKeys, TextHelp)
{
    TKeyOwner Other;
    // A small set of its own keeps the result short enough to compare in full.
    TCommandKeys Small(&Other);
    // The description is written for HTML, so plain text output has to turn the entities back into
    // characters.
    Small.Add("Flag", "-kfs", "Keep &lt;folders&gt;");
    auto Format = std::make_unique<TPropertyFormat>();
    Format->Add(0, "o", "overwrite", "");
    Format->Add(1, "a", "append", "");
    // The word list follows the description directly and brings its own "\r", which is why that
    // line ends in "\r\r\n".
    Small.Add("Count", "logmode", "Log file mode", std::move(Format));
    Small.Add("Name", "-longerkeyname12", "Name");
    // This is the longest key, yet it neither appears nor changes the tabs of the others: two
    // after "/kfs" and "/logmode", one after the 16 characters of "/longerkeyname12".
    Small.Add("Name", "hiddenlongerkeyname12345678", "Hidden")->Visible = false;
    EXPECT_EQ(Small.GetTextHelp(), "Options:\r\n"
                                   "  /kfs\t\tKeep <folders>\r\n"
                                   "  /logmode\t\tLog file mode{ overwrite, append }\r\r\n"
                                   "  /longerkeyname12\tName\r\n");
}

}  // namespace

#include "command_keys_test.moc"
