/*
 * Exercises a sorted name/value style set and the indexer that turns such sets into shared CSS
 * classes. A set is filled, then handed to an index call, which moves the text properties into a
 * class and returns the class name; the finished rules are read back as text. Generated names are
 * numbered from a counter inside the indexer, so the order of calls within a case decides which
 * name is expected. Only the parsing case at the end starts and stops the CSS engine unit.
 */
#include "pressbench/css/css_startup.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/css/style_indexer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pairs may be listed in any order, because the set sorts its entries by name.
TCSSStyleSet MakeSet(std::initializer_list<TCSSStyleSetRec> Pairs)
{
    TCSSStyleSet Set;
    Set.AddPairs(std::vector<TCSSStyleSetRec>(Pairs));
    return Set;
}

}  // namespace

TEST(CssStyleIndexer, StyleSetKeepsNamesSorted)
{
    TCSSStyleSet Set;
    Set.SetValue("b", "1");
    Set.SetValue("a", "2");
    EXPECT_EQ(Set.AsString(), "a:2;b:1;");
    int Index = -1;
    EXPECT_TRUE(Set.Find(u"b", Index));
    EXPECT_EQ(Index, 1);
    // The name ab sorts between a at 0 and b at 1, so the 1 expected after this miss is also the
    // position where ab would go.
    EXPECT_FALSE(Set.Find(u"ab", Index));
    EXPECT_EQ(Index, 1);
    // Ordinal order: upper case sorts before lower case.
    Set.SetValue("Z", "3");
    EXPECT_EQ(Set.AsString(), "Z:3;a:2;b:1;");
    // Names are matched by exact case, so A does not find the entry stored as a.
    EXPECT_TRUE(Set.HasValue(u"a", u"2"));
    EXPECT_FALSE(Set.HasValue(u"A", u"2"));
    // An absent name reads as an empty string, so the value alone cannot tell a missing entry from
    // one that was emptied.
    EXPECT_EQ(Set.GetValue(u"missing"), "");
}

TEST(CssStyleIndexer, StyleSetEmptyValues)
{
    TCSSStyleSet Set;
    // An empty value for a name the set does not hold adds no entry.
    Set.SetValue("color", "");
    EXPECT_EQ(Set.Count(), 0);
    Set.SetValue("color", "red");
    Set.SetValue("margin", " ");
    // Emptying a name that is already held keeps its entry. The count stays at 2, for color and
    // margin, while both text forms leave out the empty value and the one that was a single space.
    Set.SetValue("color", "");
    EXPECT_EQ(Set.Count(), 2);
    EXPECT_EQ(Set.AsString(), "");
    EXPECT_EQ(Set.AsStyleAttribute(), "");
}

TEST(CssStyleIndexer, StyleSetDeclarationsAndCopies)
{
    // The text is split at the first colon, so url(a:b) keeps its own colon. One closing semicolon
    // is dropped if present: "margin:0;;" leaves the value "0;".
    const struct
    {
        const char* Text;
        const char* Name;
        const char* Value;
    } Cases[] = {
        {"color:red;", "color", "red"},
        {"margin:0;;", "margin", "0;"},
        {"width:1px", "width", "1px"},
        {"background:url(a:b)", "background", "url(a:b)"},
    };
    for (const auto& C : Cases) {
        TCSSStyleSet Set;
        Set.AddDeclaration(QString::fromUtf8(C.Text));
        EXPECT_EQ(Set.GetValue(QString::fromUtf8(C.Name)), C.Value) << C.Text;
    }

    TCSSStyleSet A = MakeSet({{"color", "red"}, {"width", "1px"}});
    // The copy must not follow later changes to A, which is why its text is compared after A has
    // been altered.
    const TCSSStyleSet Copy = A;
    A.SetValue("color", "blue");
    // The set has two entries, so 5 and -1 are both out of range and must be ignored.
    A.Delete(5);
    A.Delete(-1);
    EXPECT_EQ(Copy.AsString(), "color:red;width:1px;");
    // Merging only fills gaps: color stays blue although the other set says green, and height is
    // added because A had none.
    A.Merge(MakeSet({{"color", "green"}, {"height", "2px"}}));
    EXPECT_EQ(A.AsString(), "color:blue;height:2px;width:1px;");
    // Index 0 is color here, since positions follow the sorted names and not the order of
    // insertion.
    A.Delete(0);
    EXPECT_EQ(A.AsString(), "height:2px;width:1px;");
    // Assigning replaces the whole contents: height, which the copy lacks, has to disappear.
    A.Assign(Copy);
    EXPECT_EQ(A.AsString(), Copy.AsString());
    A.Clear();
    EXPECT_EQ(A.Count(), 0);
}

TEST(CssStyleIndexer, StyleAttributeIsEscaped)
{
    // The result brings its own leading space and quotes, so it can be written straight after a
    // tag name.
    EXPECT_EQ(MakeSet({{"color", "red"}}).AsStyleAttribute(), " style=\"color:red;\"");
    // A value cannot end the attribute or open a tag.
    EXPECT_EQ(MakeSet({{"font-family", "\"x\" onclick=\"y\" <b>"}}).AsStyleAttribute(),
              " style=\"font-family:&quot;x&quot; onclick=&quot;y&quot; &lt;b&gt;;\"");
}

TEST(CssStyleIndexer, StyleSetPixels)
{
    // Absolute units convert at 96 pixels to the inch: 12pt is 12 * 96 / 72 = 16. Relative units,
    // text without a number and missing names all give 0, so a result of 0 does not prove that a
    // zero length was stored.
    const TCSSStyleSet Set =
        MakeSet({{"a", "12pt"}, {"b", "50%"}, {"c", "2em"}, {"d", "1in"}, {"e", "10vw"}, {"f", "3px"}, {"g", "x"}});
    EXPECT_FLOAT_EQ(Set.GetPixels(u"a"), 16);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"b"), 0);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"c"), 0);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"d"), 96);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"e"), 0);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"f"), 3);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"g"), 0);
    EXPECT_FLOAT_EQ(Set.GetPixels(u"missing"), 0);
}

TEST(CssStyleIndexer, TextStylesShareClasses)
{
    TStyleIndexer Indexer;
    // Only font-size belongs in a text class. The margin must stay behind in the set, which the
    // call modifies.
    TCSSStyleSet First = MakeSet({{"font-size", "12pt"}, {"margin", "0"}});
    QString Class;
    Indexer.IndexTextStyle(First, Class);
    EXPECT_EQ(Class, "f0");
    EXPECT_EQ(First.AsString(), "margin:0;");
    // The same font-size gives the same class, although the first set also had a margin, and no
    // second rule is written.
    TCSSStyleSet Second = MakeSet({{"font-size", "12pt"}});
    Indexer.IndexTextStyle(Second, Class);
    EXPECT_EQ(Class, "f0");
    EXPECT_EQ(Indexer.AsString(), ".f0{font-size:12pt!important;}\r\n");

    // Without a text property the class name is overwritten with an empty string, the set is left
    // as it was and no number is used up.
    TCSSStyleSet Plain = MakeSet({{"margin", "1px"}});
    Indexer.IndexTextStyle(Plain, Class);
    EXPECT_EQ(Class, "");
    EXPECT_EQ(Plain.AsString(), "margin:1px;");
    EXPECT_EQ(Indexer.Counter, 1);

    // Single quotes around the family do not make a new style.
    TCSSStyleSet Quoted = MakeSet({{"font-family", "'Arial'"}, {"color", "red"}});
    TCSSStyleSet Bare = MakeSet({{"font-family", "Arial"}, {"color", "red"}});
    QString QuotedClass, BareClass;
    Indexer.IndexTextStyle(Quoted, QuotedClass);
    Indexer.IndexTextStyle(Bare, BareClass);
    EXPECT_EQ(QuotedClass, "f1");
    EXPECT_EQ(BareClass, "f1");
}

TEST(CssStyleIndexer, WritesAllFiveTextProperties)
{
    TStyleIndexer Indexer;
    TCSSStyleSet Set = MakeSet({{"font-family", "'Times New Roman', serif"},
                                {"font-size", "10pt"},
                                {"color", "#ff0000"},
                                {"background-color", "rgb(1, 2, 3)"},
                                {"line-height", "1.5"}});
    QString Class;
    Indexer.IndexTextStyle(Set, Class);
    // Properties appear in the writer's own order, family first, and not in the set's sorted
    // order, where background-color would lead.
    EXPECT_EQ(Indexer.AsString(),
              ".f0{font-family: \"Times New Roman\", serif!important;font-size:10pt!important;color:#ff0000!important;"
              "background-color:rgb(1, 2, 3)!important;line-height:1.5!important;}\r\n");
    EXPECT_EQ(Set.AsString(), "");

    // SVG rules take fill and font-weight and are written without !important. They draw on the
    // same counter as text rules, hence f1.
    TCSSStyleSet Svg = MakeSet({{"font-family", "Arial"}, {"fill", "blue"}, {"font-weight", "bold"}});
    Indexer.IndexSvgStyle(Svg, Class);
    EXPECT_EQ(Class, "f1");
    EXPECT_EQ(Svg.AsString(), "");
    EXPECT_NE(Indexer.AsString().indexOf(".f1{font-family: \"Arial\";fill:blue;font-weight:bold;}\r\n"), -1);
    // SVG classes take no part in deltas.
    Indexer.GetDelta("f0", "f1", Class);
    // Class still held f1 from the SVG call, so an empty string shows that the delta call resets
    // its output.
    EXPECT_EQ(Class, "");
}

TEST(CssStyleIndexer, HostileValuesStayInsideTheirDeclaration)
{
    // Each value holds something that could end the declaration, the rule or the style element, or
    // leave a string, comment or parenthesis open.
    const char* Hostile[] = {
        "x;}</style><script>alert(1)</script>",
        "red}body{background:url(evil)",
        "1px/*",
        "'a",
        "\"b",
        "rgb(1,2,3",
        "c)\\;}",
        "12pt!important;color:red",
        "a\nb{",
        "</STYLE>",
    };
    // Pairs an index method with the property names it accepts and the ending its rules must have.
    struct TKind
    {
        void (TStyleIndexer::*Index)(TCSSStyleSet&, QString&);
        std::vector<const char*> Names;
        const char* End;
    };
    const TKind Kinds[] = {
        {&TStyleIndexer::IndexTextStyle,
         {"font-family", "font-size", "color", "background-color", "line-height"},
         "!important;}\r\n"},
        {&TStyleIndexer::IndexSvgStyle, {"font-family", "font-size", "fill", "font-weight", "font-style"}, ";}\r\n"},
    };
    for (const char* Value : Hostile) {
        SCOPED_TRACE(Value);
        for (const TKind& Kind : Kinds)
            for (const char* Name : Kind.Names) {
                // A new indexer for each combination keeps the class at f0 and the output at a
                // single rule, which the counts below depend on.
                TStyleIndexer Indexer;
                TCSSStyleSet Set = MakeSet({{QString::fromUtf8(Name), QString::fromUtf8(Value)}});
                QString Class;
                (Indexer.*Kind.Index)(Set, Class);
                const QString Css = Indexer.AsString();
                SCOPED_TRACE(Css.toStdString());
                // One rule with one declaration: the only braces, semicolon,
                // comment and line end are the writer's own.
                EXPECT_TRUE(Css.startsWith(".f0{" + QString::fromUtf8(Name) + ":"));
                EXPECT_TRUE(Css.endsWith(QString::fromUtf8(Kind.End)));
                EXPECT_EQ(Css.count(u'\n'), 1);
                EXPECT_EQ(Css.count(u'<'), 0);
                // Indexed by token type, so ctSpace has to be the highest type the tokenizer
                // returns.
                int Counts[ctSpace + 1] = {};
                TCSSTokenizer Tokenizer(Css, false);
                while (Tokenizer.NextToken())
                    ++Counts[Tokenizer.Token.CType];
                // Tokens are counted instead of characters, so a brace or semicolon kept inside a
                // quoted string does not matter.
                EXPECT_EQ(Counts[ctBlockStart], 1);
                EXPECT_EQ(Counts[ctBlockEnd], 1);
                EXPECT_EQ(Counts[ctSemicolon], 1);
                EXPECT_EQ(Counts[ctComment], 0);
                EXPECT_EQ(Counts[ctOpenPar], Counts[ctClosePar]);
            }
    }
}

TEST(CssStyleIndexer, FamilyNamesBecomeCSSStrings)
{
    // Generic names and inherit stay unquoted, other names get double quotes, and a comma inside
    // quotes does not split a name. A quote, < or backslash within a name becomes a hex escape;
    // the space after it ends the escape, so that a following hex digit is not read as part of the
    // code.
    const struct
    {
        const char* Family;
        const char* Written;
    } Cases[] = {
        {"Arial", "\"Arial\""},
        {"'Times New Roman'", "\"Times New Roman\""},
        {"\"Segoe UI\", sans-serif", "\"Segoe UI\", sans-serif"},
        {"Courier New,monospace,", "\"Courier New\", monospace"},
        {"'a, b', inherit", "\"a, b\", inherit"},
        {"x\"</style>", "\"x\\22 \\3C /style>\""},
        {"back\\slash", "\"back\\5C slash\""},
    };
    for (const auto& C : Cases) {
        TStyleIndexer Indexer;
        TCSSStyleSet Set = MakeSet({{"font-family", QString::fromUtf8(C.Family)}});
        QString Class;
        Indexer.IndexTextStyle(Set, Class);
        EXPECT_EQ(Indexer.AsString(), ".f0{font-family: " + QString::fromUtf8(C.Written) + "!important;}\r\n")
            << C.Family;
    }
}

TEST(CssStyleIndexer, GetClassAndAliases)
{
    TStyleIndexer Indexer;
    QString Class;
    Indexer.GetClass("color:red;", "", Class);
    EXPECT_EQ(Class, "f0");
    // A suggested name is used for a new body, but the counter still advances.
    Indexer.GetClass("color:blue;", "named", Class);
    EXPECT_EQ(Class, "named");
    EXPECT_EQ(Indexer.Counter, 2);
    Indexer.GetClass("color:red;", "", Class);
    EXPECT_EQ(Class, "f0");
    // This body already has class f0, so the suggested name only becomes an alias for it and no
    // rule is added.
    Indexer.GetClass("color:red;", "other", Class);
    EXPECT_EQ(Class, "f0");
    EXPECT_EQ(Indexer.Counter, 2);
    EXPECT_EQ(Indexer.MapName("other"), "f0");
    EXPECT_EQ(Indexer.MapName("named"), "named");
    EXPECT_EQ(Indexer.MapName("unknown"), "unknown");
    // The class called named used up number 1, so the next generated name is f2.
    Indexer.GetClass("x:1;", "", Class);
    EXPECT_EQ(Class, "f2");

    // A body given by the caller still cannot end the style element.
    Indexer.GetClass("content:'</style>';", "", Class);
    EXPECT_EQ(Indexer.AsString().indexOf(u'<'), -1);
    // Only the < is rewritten; the quotes and the rest of the body stay as the caller gave them.
    EXPECT_NE(Indexer.AsString().indexOf(".f3{content:'\\3C /style>';}\r\n"), -1);
}

TEST(CssStyleIndexer, Deltas)
{
    TStyleIndexer Indexer;
    QString A, B, C, Delta;
    TCSSStyleSet SetA = MakeSet({{"font-size", "10pt"}, {"color", "red"}});
    TCSSStyleSet SetB = MakeSet({{"font-size", "10pt"}});
    TCSSStyleSet SetC = MakeSet({{"font-size", "12pt"}, {"line-height", "2"}});
    Indexer.IndexTextStyle(SetA, A);
    Indexer.IndexTextStyle(SetB, B);
    Indexer.IndexTextStyle(SetC, C);

    // B differs from A only where B has no value.
    Indexer.GetDelta(A, B, Delta);
    EXPECT_EQ(Delta, "");
    // An empty name on either side, the same class twice or a name that was never indexed gives no
    // delta.
    for (const auto& [X, Y] :
         {std::pair{A, QString()}, std::pair{QString(), A}, std::pair{A, A}, std::pair{A, QString("nope")}}) {
        Indexer.GetDelta(X, Y, Delta);
        EXPECT_EQ(Delta, "");
    }
    // The second class wins where both have a value: size 12pt and line-height come from C, red is
    // carried over from A. No class has this combination yet, so it becomes f3.
    Indexer.GetDelta(A, C, Delta);
    EXPECT_EQ(Delta, "f3");
    // Indexing the expected combination checks the contents of f3, since only an equal style
    // returns an existing class.
    TCSSStyleSet Expected = MakeSet({{"font-size", "12pt"}, {"color", "red"}, {"line-height", "2"}});
    QString Same;
    Indexer.IndexTextStyle(Expected, Same);
    EXPECT_EQ(Same, "f3");

    Indexer.GetDeltaOrSelf(A, A, Delta);
    EXPECT_EQ(Delta, A);
    Indexer.GetDeltaOrSelf(A, "", Delta);
    EXPECT_EQ(Delta, A);
    Indexer.GetDeltaOrSelf(A, B, Delta);
    EXPECT_EQ(Delta, A);  // the combination is A's own style
    // Adding A's color to B's equal size gives A's own style again, so its existing class is
    // returned.
    Indexer.GetDeltaOrSelf(B, A, Delta);
    EXPECT_EQ(Delta, A);
}

TEST(CssStyleIndexer, StyleSetParse)
{
    InitCSSEngineUnit();
    const struct
    {
        const char* Text;
        const char* Expected;
    } Cases[] = {
        {"color: red; margin-left: 2px", "color:red;margin-left:2px;"},
        {"font-size:12pt!important; b:1", "b:1;font-size:12pt!important;"},
        {"", ""},
        {"}}}", ""},
        {"color:red} p{color:blue", "color:red;"},
    };
    for (const auto& C : Cases) {
        TCSSStyleSet Set;
        // The old entry must be gone afterwards, even when the parsed text is empty.
        Set.SetValue("stale", "1");
        Set.Parse(QString::fromUtf8(C.Text));
        EXPECT_EQ(Set.AsString(), C.Expected) << C.Text;
    }
    // The checks above do not leave the function on a mismatch, so the unit is still closed after
    // one.
    DoneCSSEngineUnit();
}
