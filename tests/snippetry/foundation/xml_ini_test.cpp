/*
 * Tests TXMLIni, a settings store in which a key is an element of an XML tree and a string,
 * number, rectangle or point is an attribute of the open key. The open key is the state the calls
 * share: OpenKey, FindKey and SetBookmark move or close it, and the reads and writes then act on
 * it. Case tables build a new store for each row, because creating keys and writing values change
 * the tree. Later tests save with Flush and compare the file's bytes or read them through a second
 * store. Stores given a parsed tree are declared after it, so they are destroyed first.
 */
#include "snippetry/foundation/xml_ini.h"

#include "common/test_files.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "xml_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// The open key as its "id" attribute, else its path; "none" when no key is open.
QString KeyOf(IXMLIni& Ini)
{
    const IXMLNodePtr Key = Ini.GetCurrent();
    if (!Key)
        return QStringLiteral("none");
    // Elements made by a test have no id, so they show up as a path. A path does not tell siblings
    // of one name apart: a third item in a reads as Root\a\item, just as the first would without
    // its id.
    const QString Id = Key->GetValues("id");
    return Id.isEmpty() ? Key->GetPath() : Id;
}

// Runs the call once and turns its outcome into text, so that a test can compare the exception's
// type and message in one EXPECT_EQ. An exception of any other type is not caught here and leaves
// the test body.
template <class Fn>
QString IniErrorOf(Fn&& Call)
{
    try {
        // Handlers are tried in order, so an IniException gets its prefix even if it is an
        // Exception as well. Swapping the two could lose the prefix that the expected texts rely
        // on.
        Call();
    } catch (const IniException& E) {
        return "IniException: " + E.Message();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("<no exception>");
}

// Two elements are named b, one inside a (id ab) and one at the top (id b), so the id shows where
// a path was resolved from. The two items in a share a name to exercise the index argument.
const QByteArray KeysXml = "<a id=\"a\"><item id=\"i1\"/><item id=\"i2\"/><b id=\"ab\"><c id=\"abc\"/></b></a>"
                           "<b id=\"b\"/>";

}  // namespace

TEST(XmlIni, OpenKey)
{
    struct Case
    {
        const char* Before;  // key opened first (null: none open)
        const char* Key;
        bool CanCreate;
        // Picks among elements of the same name, counted from -1: -1 gives the first item (i1), 0
        // the second (i2), and 1 asks for a third, which fails unless creation is allowed.
        int Index;
        bool Result;
        QString KeyAfter;
    };
    // A leading backslash resolves from the open key, and a path without one from the top node.
    // With a open, "\b" gives ab but "b" gives the top-level b; "b\c" then fails, because only the
    // b inside a holds a c. Names match without regard to case. A failed open leaves no key open,
    // even if one was open before, while an empty path succeeds and changes nothing.
    const std::vector<Case> Cases = {
        {nullptr, "a\\item", false, -1, true, "i1"},
        {nullptr, "a\\item", false, 0, true, "i2"},
        {nullptr, "a\\item", false, 1, false, "none"},
        {nullptr, "A\\ITEM", false, -1, true, "i1"},
        {nullptr, "\\\\a\\\\item\\", false, -1, true, "i1"},  // empty segments skipped
        {"a", "\\b", false, -1, true, "ab"},
        {"a", "b", false, -1, true, "b"},
        {nullptr, "\\b", false, -1, true, "b"},  // no key open: from the top node
        {"a", "", false, -1, true, "a"},
        {nullptr, "", false, -1, true, "none"},
        {"a", "\\", false, -1, true, "a"},
        {"a\\b", "x\\y", false, -1, false, "none"},
        {"a", "b\\c", false, -1, false, "none"},
        {nullptr, "x\\y", true, -1, true, "Root\\x\\y"},
        {"a", "\\b\\new", true, -1, true, "Root\\a\\b\\new"},
        {nullptr, "a\\item", true, 1, true, "Root\\a\\item"},  // no third item: made
    };
    for (const Case& C : Cases) {
        // Parsed again for each row, since a row with CanCreate adds elements that later rows
        // would find.
        auto Tree = Parse(KeysXml);
        TXMLIni Ini(Tree.get());
        if (C.Before) {
            ASSERT_TRUE(Ini.OpenKey(C.Before, false));
        }
        EXPECT_EQ(Ini.OpenKey(C.Key, C.CanCreate, C.Index), C.Result) << C.Key;
        EXPECT_EQ(KeyOf(Ini), C.KeyAfter) << C.Key;
    }
}

TEST(XmlIni, OpenKeyCreatesValidElements)
{
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("x\\y", true));
    EXPECT_TRUE(XmlNodeOf(Ini.GetCurrent())->Valid());
    EXPECT_TRUE(XmlNodeOf(Ini.GetCurrent()->GetParent())->Valid());
    // The path exists by now, so allowing creation must not add a second x or y; both counts below
    // stay at 1.
    EXPECT_TRUE(Ini.OpenKey("x\\y", true));
    EXPECT_EQ(Ini.GetRoot()->Count(), 1);
    EXPECT_EQ(Ini.GetRoot()->GetNode(0)->Count(), 1);
}

TEST(XmlIni, FindKey)
{
    struct Case
    {
        const char* Before;
        const char* Key;
        bool Result;
        QString KeyAfter;
    };
    // FindKey differs from OpenKey on failure: it keeps the deepest element it reached instead of
    // closing the key. From the top, "a\b\x\y" gets as far as ab and returns false. With a\b open,
    // "x" has no leading backslash, so the search restarts at the top, finds nothing and ends on
    // Root.
    const std::vector<Case> Cases = {
        {nullptr, "a\\b\\c", true, "abc"}, {nullptr, "a\\b\\x\\y", false, "ab"},  // stops at the last element found
        {"a\\b", "x", false, "Root"},      {"a\\b", "", true, "ab"},
        {"a", "\\b\\c", true, "abc"},      {"a", "\\item", true, "i1"},
        {nullptr, "\\a", true, "a"},       {nullptr, "a\\\\b\\", true, "ab"},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse(KeysXml);
        TXMLIni Ini(Tree.get());
        if (C.Before) {
            ASSERT_TRUE(Ini.OpenKey(C.Before, false));
        }
        EXPECT_EQ(Ini.FindKey(C.Key), C.Result) << C.Key;
        EXPECT_EQ(KeyOf(Ini), C.KeyAfter) << C.Key;
    }
    TXMLIni Ini(QString{});
    EXPECT_FALSE(Ini.FindKey("templates"));
    EXPECT_EQ(Ini.GetRoot()->Count(), 0);  // nothing created
}

TEST(XmlIni, OpenKeyByAttributes)
{
    struct Case
    {
        const char* Before;
        const char* Key;
        const char* Attr;
        bool CanCreate;
        bool Result;
        // Found elements show their id. A created one has none and shows its path, which tells the
        // two outcomes apart.
        QString KeyAfter;
        // Child count of the first files element: 4 when a file was added to it, 3 when the tree
        // was only searched or the new element went elsewhere.
        int FilesAfter;
    };
    // The attribute text holds one name=value pair per line, and all pairs must match. "path=a"
    // with "n=2" passes over f1, whose n is 1, and takes f3, whose path is "A", since values
    // compare without regard to case. An ampersand in the wanted value does not prevent a match:
    // "&b" finds "b".
    const std::vector<Case> Cases = {
        {nullptr, "files\\file", "path=B", false, true, "f2", 3},
        {nullptr, "files\\file", "path=&b", false, true, "f2", 3},
        {nullptr, "files\\file", "path=a\r\nn=2", false, true, "f3", 3},
        {nullptr, "files\\file", "path=zz", false, false, "none", 3},
        {nullptr, "none\\file", "path=a", false, false, "none", 3},
        {nullptr, "files\\file", "path=zz", true, true, "Root\\files\\file", 4},
        {"files", "\\file", "path=B", false, true, "f2", 3},
        {"files", "\\file", "path=new", true, true, "Root\\files\\file", 4},
        {nullptr, "files\\", "path=new", true, true, "Root\\files", 3},  // a new files element
        {nullptr, "\\", "path=new", true, false, "Root", 3},             // no name for the element
        {nullptr, "", "path=a", false, false, "none", 3},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse("<files><file path=\"a\" n=\"1\" id=\"f1\"/><file path=\"b\" id=\"f2\"/>"
                          "<file path=\"A\" n=\"2\" id=\"f3\"/></files>");
        TXMLIni Ini(Tree.get());
        Ini.OpenKey("", false);  // the top node
        // A lone separator opens the top node here, so rows without Before start on Root. A result
        // of "none" therefore shows that the tested call closed the key.
        ASSERT_TRUE(Ini.OpenKey("\\", false));
        if (C.Before) {
            ASSERT_TRUE(Ini.OpenKey(C.Before, false));
        }
        EXPECT_EQ(Ini.OpenKey(C.Key, C.Attr, C.CanCreate), C.Result) << C.Key << " " << C.Attr;
        EXPECT_EQ(KeyOf(Ini), C.KeyAfter) << C.Key << " " << C.Attr;
        EXPECT_EQ(Tree->Find("files")->Count(), C.FilesAfter) << C.Key << " " << C.Attr;
    }
}

TEST(XmlIni, OpenKeyByAttributesCreatesOnceThenFinds)
{
    struct Case
    {
        const char* Attr;
        const char* Expected;  // the new element's attributes
    };
    // Each line is split at its first equals sign only, so "expr=x=y" gives the attribute expr the
    // value "x=y". The same text must later find the element it created.
    const std::vector<Case> Cases = {
        {"path=c:\\x.pdf", "path=\"c:\\x.pdf\""},
        {"path=a\r\nkind=pdf", "path=\"a\" kind=\"pdf\""},
        {"expr=x=y", "expr=\"x=y\""},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("files\\file", C.Attr, true));
        // Kept as a raw pointer so that the second open can be checked for the very same element,
        // not just an equal one.
        const TxmlNode* const Created = XmlNodeOf(Ini.GetCurrent());
        EXPECT_EQ(Ini.GetCurrent()->GetAttr()->GetText(), C.Expected);
        // Moves the open key elsewhere, so that the next call has to search for the element
        // instead of already standing on it.
        Ini.OpenKey("other", true);
        ASSERT_TRUE(Ini.OpenKey("files\\file", C.Attr, true));
        EXPECT_EQ(XmlNodeOf(Ini.GetCurrent()), Created) << C.Attr;
        EXPECT_EQ(Ini.GetRoot()->FindNode("files")->Count(), 1) << C.Attr;
    }
}

// Runs each operation in two states, with no key open and with the top node open. Value reads and
// writes refuse both, as do the section edits, while ReadOrdValue, ReadList and WriteList accept
// the top node.
TEST(XmlIni, MissingKeyErrors)
{
    using Op = std::function<void(IXMLIni&)>;
    // One message serves the reads as well as the writes, so the text says "writing" even when a
    // read failed.
    const QString Missing = "IniException: Open key before writing";
    // The contents do not matter, because the calls that take them are expected to throw in both
    // states.
    const TRect R{};
    const TPoint P{};
    struct Case
    {
        const char* What;
        Op Call;
        bool FailsOnTopNode;  // besides failing with no key open
    };
    const std::vector<Case> Cases = {
        {"WriteString", [](IXMLIni& I) { I.WriteString("v", "1"); }, true},
        {"ReadString", [](IXMLIni& I) { I.ReadString("v", "d"); }, true},
        {"WriteInteger", [](IXMLIni& I) { I.WriteInteger("v", 1); }, true},
        {"ReadInteger", [](IXMLIni& I) { I.ReadInteger("v", 1); }, true},
        {"WriteBool", [](IXMLIni& I) { I.WriteBool("v", true); }, true},
        {"ReadBool", [](IXMLIni& I) { I.ReadBool("v", true); }, true},
        {"WriteRect", [R](IXMLIni& I) { I.WriteRect("v", R); }, true},
        {"ReadRect",
         [R](IXMLIni& I) {
             TRect V;
             I.ReadRect("v", R, V);
         },
         true},
        {"WritePoint", [P](IXMLIni& I) { I.WritePoint("v", P); }, true},
        {"ReadPoint",
         [P](IXMLIni& I) {
             TPoint V;
             I.ReadPoint("v", P, V);
         },
         true},
        {"WriteOrdValues", [](IXMLIni& I) { I.WriteOrdValues("v", "a;b", 1); }, true},
        {"SectionClear", [](IXMLIni& I) { I.SectionClear(); }, true},
        {"SectionDelete", [](IXMLIni& I) { I.SectionDelete(); }, true},
        {"ReadOrdValue", [](IXMLIni& I) { I.ReadOrdValue("v", "a;b", 0); }, false},
        {"ReadList", [](IXMLIni& I) { I.ReadList("v"); }, false},
        {"WriteList", [](IXMLIni& I) { I.WriteList("v", "a", -1); }, false},
    };
    for (const Case& C : Cases) {
        TxmlNode Root;
        // A store built on a node starts with no key open, unlike the one below, which is built on
        // an empty file name and starts on its own top node.
        TXMLIni NoKey(&Root);
        EXPECT_EQ(IniErrorOf([&] { C.Call(NoKey); }), Missing) << C.What;

        TXMLIni TopKey(QString{});
        ASSERT_TRUE(TopKey.GetCurrent());
        EXPECT_EQ(IniErrorOf([&] { C.Call(TopKey); }), C.FailsOnTopNode ? Missing : "<no exception>") << C.What;
    }

    // A key that cannot be found closes the key: reading then fails too.
    TXMLIni Ini(QString{});
    EXPECT_FALSE(Ini.OpenKey("templates", false));
    EXPECT_EQ(IniErrorOf([&] { Ini.ReadString("v", ""); }), Missing);
    // Counting does not throw without a key; it gives 0.
    EXPECT_EQ(Ini.SectionCount(), 0);
    // The text has no "IniException: " prefix, so this must be a plain Exception and not the
    // missing-key error.
    EXPECT_EQ(IniErrorOf([&] { Ini.AddItem(); }), "not implemented");
}

TEST(XmlIni, StringsAndIntegers)
{
    struct Case
    {
        const char* Stored;  // null: absent
        // 99 occurs in none of the stored texts as a valid number, so reading 99 means the default
        // was used.
        int Integer;         // read with the default 99
    };
    // "$" and "0x" mark hexadecimal, and a sign may come first: "-$10" is -16. Hexadecimal covers
    // 32 bits and wraps into the sign, so "$FFFFFFFF" is -1, while "$100000000" needs 33 bits and
    // yields the default. Decimal must fit a signed int: 2147483648 is one too many. Trailing
    // characters spoil the whole number, so "12abc" is not read as 12.
    const std::vector<Case> Cases = {
        {nullptr, 99},       {"", 99},
        {"42", 42},          {"-7", -7},
        {"+8", 8},           {"$1F", 31},
        {"0x1f", 31},        {"0X10", 16},
        {"$FFFFFFFF", -1},   {"-$10", -16},
        {"abc", 99},         {"12abc", 99},
        {"1.5", 99},         {"2147483647", 2147483647},
        {"2147483648", 99},  {"-2147483648", INT_MIN},
        {"$", 99},           {"$1G", 99},
        {"99999999999", 99}, {"$100000000", 99},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("k", true));
        if (C.Stored)
            Ini.WriteString("v", C.Stored);
        EXPECT_EQ(Ini.ReadInteger("v", 99), C.Integer) << (C.Stored ? C.Stored : "absent");
        // An empty stored string reads like an absent one, so the default comes back in both
        // cases.
        EXPECT_EQ(Ini.ReadString("v", "def"), C.Stored && *C.Stored ? C.Stored : "def");
    }
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("k", true));
    Ini.WriteInteger("n", -12345);
    EXPECT_EQ(Ini.ReadString("n", ""), "-12345");
    // The key has one value and no child elements, so the count is of values.
    EXPECT_EQ(Ini.SectionCount(), 1);
}

TEST(XmlIni, Booleans)
{
    struct Case
    {
        const char* Stored;
        bool Default;
        bool Expected;
    };
    // Only "1" and "true" in any letter case are true. Other non-empty text is false, even "yes"
    // or "2" and even when the default is true. The default applies only to empty or absent
    // values, so those rows come in pairs with both defaults.
    const std::vector<Case> Cases = {
        {"True", false, true}, {"TRUE", false, true}, {"true", false, true}, {"1", false, true},
        {"yes", true, false},  {"0", true, false},    {"2", true, false},    {"False", true, false},
        {"", true, true},      {"", false, false},    {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("k", true));
        if (C.Stored)
            Ini.WriteString("b", C.Stored);
        EXPECT_EQ(Ini.ReadBool("b", C.Default), C.Expected) << (C.Stored ? C.Stored : "absent");
    }
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("k", true));
    Ini.WriteBool("t", true);
    Ini.WriteBool("f", false);
    // The stored spelling is capitalised; other programs or tests that compare the file's text
    // depend on it, whereas ReadBool accepts any case.
    EXPECT_EQ(Ini.ReadString("t", ""), "True");
    EXPECT_EQ(Ini.ReadString("f", ""), "False");
}

TEST(XmlIni, Rectangles)
{
    // Four different non-zero numbers, so a result shows which member fell back to its default.
    const TRect Default{10, 20, 30, 40};
    struct Case
    {
        const char* Stored;
        TRect Expected;
    };
    // Round, square and curly brackets and spaces around numbers are ignored. A part that is no
    // number keeps the default for its own member: "1,x,3,4" gives 1, 20, 3, 4. In a short list
    // the last number is not taken: "5,6" sets only the first member, "1,2,3" the first two, and
    // "7" none.
    const std::vector<Case> Cases = {
        {nullptr, Default},
        {"(1, 2,3 ,4)", {1, 2, 3, 4}},
        {"[1,2,3,4]", {1, 2, 3, 4}},
        {"{-1,-2,-3,-4}", {-1, -2, -3, -4}},
        {"5,6", {5, 20, 30, 40}},
        {"1,2,3", {1, 2, 30, 40}},
        {"7", Default},
        {"1,x,3,4", {1, 20, 3, 4}},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("k", true));
        if (C.Stored)
            Ini.WriteString("r", C.Stored);
        TRect Value{};
        Ini.ReadRect("r", Default, Value);
        EXPECT_EQ(Value, C.Expected) << (C.Stored ? C.Stored : "absent");
    }
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("k", true));
    Ini.WriteRect("r", {1, -2, 300, 400});
    // Writing uses square brackets without spaces, one of the forms accepted above.
    EXPECT_EQ(Ini.ReadString("r", ""), "[1,-2,300,400]");
}

TEST(XmlIni, Points)
{
    const TPoint Default{3, 4};
    struct Case
    {
        const char* Stored;
        TPoint Expected;
    };
    // Unlike a rectangle, a point uses a lone number: "8" sets the first member and leaves the
    // second at 4. Each half falls back separately, so "[,5]" gives 3 and 5. The parts take the
    // same hexadecimal forms as integers: "$10,0x20" is 16 and 32.
    const std::vector<Case> Cases = {
        {nullptr, Default}, {"[10,20]", {10, 20}}, {"10,20", {10, 20}},    {"[7,x]", {7, 4}},  {"[,5]", {3, 5}},
        {"8", {8, 4}},      {"[-1,-2]", {-1, -2}}, {"$10,0x20", {16, 32}}, {"[1, 2]", {1, 2}},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("k", true));
        if (C.Stored)
            Ini.WriteString("p", C.Stored);
        TPoint Value{};
        Ini.ReadPoint("p", Default, Value);
        EXPECT_EQ(Value, C.Expected) << (C.Stored ? C.Stored : "absent");
    }
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("k", true));
    Ini.WritePoint("p", {-5, 6});
    EXPECT_EQ(Ini.ReadString("p", ""), "[-5,6]");
}

TEST(XmlIni, Lists)
{
    struct Case
    {
        QString Text;
        // How many lines to write: -1 and 0 both mean the whole text, and 2 keeps the first two
        // lines.
        int Count;
        // Number of Item elements made, which can exceed the lines read back, since blank lines
        // are stored but not returned.
        int Items;
        QString ReadBack;
    };
    // CR, LF and CRLF all end a line, and the text comes back joined with CRLF. A final line end
    // adds no item: "a\nb\rc\r\n" makes three. The row "\r\n a \r\n\r\n" also makes three, two of
    // them blank, and reads back as just "a", without its spaces.
    const std::vector<Case> Cases = {
        {"a\r\nb\r\nc", -1, 3, "a\r\nb\r\nc"},
        {"a\nb\rc\r\n", 0, 3, "a\r\nb\r\nc"},
        {"a\r\nb\r\nc", 2, 2, "a\r\nb"},
        {"\r\n a \r\n\r\n", -1, 3, "a"},
        {"", -1, 0, ""},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(QString{});
        ASSERT_TRUE(Ini.OpenKey("templates", true));
        // Four old items, more than any row writes, so that leftovers from an incomplete
        // replacement would show in the count.
        Ini.WriteList("list", "old1\r\nold2\r\nold3\r\nold4", -1);
        // The name differs in case on purpose: it must reuse the existing list element, which the
        // count of 1 below confirms.
        Ini.WriteList("LIST", C.Text, C.Count);
        const IXMLNodePtr List = Ini.GetCurrent()->FindNode("list");
        ASSERT_TRUE(List);
        EXPECT_EQ(Ini.GetCurrent()->Count(), 1);
        EXPECT_EQ(List->Count(), C.Items) << C.Text.toStdString();
        for (int i = 0; i < List->Count(); ++i)
            EXPECT_EQ(List->GetNode(i)->GetName(), "Item");
        EXPECT_EQ(Ini.ReadList("list"), C.ReadBack) << C.Text.toStdString();
    }
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("templates", true));
    // Reading an absent list gives an empty string, not an error.
    EXPECT_EQ(Ini.ReadList("absent"), "");
}

TEST(XmlIni, OrdinalValues)
{
    TXMLIni Ini(QString{});
    ASSERT_TRUE(Ini.OpenKey("k", true));
    // The number is a zero-based position in the semicolon list, and the word at that position is
    // what gets stored: 2 stores "high".
    Ini.WriteOrdValues("mode", "low;mid;high", 2);
    EXPECT_EQ(Ini.ReadString("mode", ""), "high");
    // The default 7 lies outside positions 0 to 2, so it cannot be mistaken for a match.
    EXPECT_EQ(Ini.ReadOrdValue("mode", "low;mid;high", 7), 2u);
    Ini.WriteString("mode", "MID");
    EXPECT_EQ(Ini.ReadOrdValue("mode", "low;mid;high", 7), 1u);
    Ini.WriteString("mode", "none");
    // "none" is not in the list, so the caller's default is returned, as it is for an absent
    // value.
    EXPECT_EQ(Ini.ReadOrdValue("mode", "low;mid;high", 7), 7u);
    EXPECT_EQ(Ini.ReadOrdValue("absent", "low;mid;high", 5), 5u);
}

TEST(XmlIni, Sections)
{
    auto Tree = Parse("<a x=\"1\" y=\"2\"><c/><d/></a><b/>");
    TXMLIni Ini(Tree.get());
    EXPECT_EQ(Ini.SectionCount(), 0);
    ASSERT_TRUE(Ini.OpenKey("a", false));
    // The element has two attributes and two children; a count of 2 rather than 4 shows that they
    // are not added together.
    EXPECT_EQ(Ini.SectionCount(), 2);
    // Removes the attributes and the child elements but leaves the element itself in the tree and
    // still open.
    Ini.SectionClear();
    EXPECT_EQ(Ini.SectionCount(), 0);
    EXPECT_EQ(Ini.GetCurrent()->Count(), 0);
    EXPECT_EQ(KeyOf(Ini), "Root\\a");
    // Removes the element from the tree and closes the key, so nothing keeps pointing at the
    // deleted node. Only b remains.
    Ini.SectionDelete();
    EXPECT_EQ(KeyOf(Ini), "none");
    EXPECT_EQ(Tree->Count(), 1);
    EXPECT_EQ(Tree->GetNodes(0)->Name(), "b");
    EXPECT_TRUE(Ini.Check());
    // Called with no key open and without a check of its effect; it only has to return.
    Ini.Sort();
}

TEST(XmlIni, MoveKey)
{
    struct Case
    {
        const char* From;
        const char* To;
        QString Result;    // name of the returned key, or "null"
        QString Children;  // the top node's children afterwards: name(attributes/children)
    };
    // The target takes over the source's attributes and children and loses its own: a to b turns
    // b(y/) into b(x/c). The emptied source stays as the last child and is the key returned. A
    // missing source or target is created, so moving "new" to b empties b. Moving a key onto
    // itself or onto its own parent returns null and leaves the tree as it was.
    const std::vector<Case> Cases = {
        {"a", "b", "a", "b(x/c);a()"},
        {"a", "z", "a", "z(x/c);b(y/);a()"},
        {"a", "\\sub", "a", "sub(x/c);b(y/);a()"},  // the target made inside a, moved out
        {"new", "b", "new", "a(x/c);b();new()"},
        {"a", "a", "null", "a(x/c);b(y/)"},
        {"a\\c", "a", "null", "a(x/c);b(y/)"},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse("<a x=\"1\"><c/></a><b y=\"2\"/>");
        TXMLIni Ini(Tree.get());
        const IXMLNodePtr Moved = Ini.MoveKey(C.From, C.To);
        EXPECT_EQ(Moved ? Moved->GetName() : QStringLiteral("null"), C.Result) << C.From << "->" << C.To;
        // On a null result there is no moved node to compare with the open key.
        if (Moved) {
            EXPECT_EQ(XmlNodeOf(Moved), XmlNodeOf(Ini.GetCurrent()));
        }
        QStringList Children;
        for (const TxmlNode* Child : *Tree) {
            QStringList Grand;
            for (const TxmlNode* G : *Child)
                Grand << QString::fromUtf8(G->Name());
            // May be null for an element without attributes, so the loop below tests it before
            // each use.
            const TStrAttrHash* Attr = Child->Attr();
            QString Attrs;
            for (int i = 0; Attr && i < Attr->Count(); ++i)
                Attrs += QString::fromUtf8(Attr->GetItem(i)->Name);
            Children << QStringLiteral("%1(%2)").arg(
                QString::fromUtf8(Child->Name()),
                Grand.isEmpty() && Attrs.isEmpty() ? QString() : Attrs + "/" + Grand.join(','));
        }
        EXPECT_EQ(Children.join(';'), C.Children) << C.From << "->" << C.To;
    }
    TxmlNode Root;
    TXMLIni Ini(&Root);
    // An empty source path names the open key, and none is open here, so the call throws instead
    // of returning null.
    EXPECT_EQ(IniErrorOf([&] { Ini.MoveKey("", "b"); }), "IniException: Open key before writing");
}

TEST(XmlIni, Bookmarks)
{
    auto Tree = Parse(KeysXml);
    TXMLIni Ini(Tree.get());
    // 0 stands for "no key", and setting 0 further down closes the key accordingly.
    EXPECT_EQ(Ini.GetBookmark(), 0u);
    ASSERT_TRUE(Ini.OpenKey("a\\b", false));
    const quint32 AB = Ini.GetBookmark();
    ASSERT_TRUE(Ini.OpenKey("a\\b\\c", false));
    const quint32 ABC = Ini.GetBookmark();
    EXPECT_NE(AB, ABC);
    // Leaves both bookmarked keys, so that SetBookmark has to move the open key to pass.
    ASSERT_TRUE(Ini.OpenKey("b", false));
    Ini.SetBookmark(AB);
    EXPECT_EQ(KeyOf(Ini), "ab");
    EXPECT_EQ(Ini.GetBookmark(), AB);  // one handle per key
    Ini.SetBookmark(ABC);
    EXPECT_EQ(KeyOf(Ini), "abc");
    Ini.SectionDelete();
    Ini.SetBookmark(ABC);  // deleted since: no key
    EXPECT_EQ(KeyOf(Ini), "none");
    // Deleting the child c invalidated only its own handle; the handle of its parent still works.
    Ini.SetBookmark(AB);
    EXPECT_EQ(KeyOf(Ini), "ab");
    Ini.SetBookmark(0);
    EXPECT_EQ(KeyOf(Ini), "none");
    // A number that was never handed out closes the key instead of keeping the previous one or
    // throwing.
    Ini.SetBookmark(12345);
    EXPECT_EQ(KeyOf(Ini), "none");
}

TEST(XmlIni, KeyNodeAndRoot)
{
    auto Tree = Parse(KeysXml);
    auto Other = Parse("<z id=\"z\"/>");
    TXMLIni Ini(Tree.get());
    EXPECT_FALSE(Ini.GetKeyNode());
    EXPECT_EQ(XmlNodeOf(Ini.GetRoot()), Tree.get());
    // Opens a key by node instead of by path. The write that follows is then looked up in the
    // parsed tree, which shows that the store works on that tree and not on a copy.
    Ini.SetKeyNode(Ini.GetRoot()->FindNode("a\\b"));
    EXPECT_EQ(KeyOf(Ini), "ab");
    Ini.WriteString("v", "1");
    EXPECT_EQ(Tree->GetNode("a\\b")->GetValues("v"), "1");
    Ini.SetKeyNode(nullptr);
    EXPECT_EQ(KeyOf(Ini), "none");

    Ini.SetRoot(WrapXmlNode(Other.get()));
    // Paths now resolve in the second tree.
    ASSERT_TRUE(Ini.OpenKey("z", false));
    EXPECT_EQ(KeyOf(Ini), "z");
    Ini.SetRoot(nullptr);
    EXPECT_FALSE(Ini.GetRoot());
    // Without a root even creation fails, as there is nothing to attach an element to. These calls
    // return false instead of throwing.
    EXPECT_FALSE(Ini.OpenKey("z", true));
    EXPECT_FALSE(Ini.FindKey("z"));
    EXPECT_FALSE(Ini.Flush());
    EXPECT_TRUE(Ini.Check());
}

TEST(XmlIni, TemplatesListIsSavedToTheFile)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath("sub/folder/desktop.xml");  // folders made by Flush
    TXMLIni Ini(FileName);
    // The file does not exist yet, so the store starts empty and a plain open finds nothing.
    EXPECT_FALSE(Ini.OpenKey("templates", false));
    ASSERT_TRUE(Ini.OpenKey("templates", true));
    Ini.WriteList("list", "%name%\r\n%date% %name%\r\na & b", -1);
    // An empty value is not saved: the expected text below has no "empty" attribute, and the
    // reopened store reports that it does not exist.
    Ini.WriteString("empty", "");
    EXPECT_EQ(Ini.ReadString("empty", "def"), "def");
    ASSERT_TRUE(Ini.Flush());
    // Compares the whole file, so indentation, CRLF line ends, the header and the space in
    // "<templates >" are all part of the expected format.
    EXPECT_EQ(ReadTestFile(FileName), QByteArray("<?xml version=\"1.0\"?>\r\n"
                                                 "<!-- created by Quillmark XML package -->\r\n"
                                                 "  <templates >\r\n"
                                                 "    <list>\r\n"
                                                 "      <Item>%name%</Item>\r\n"
                                                 "      <Item>%date% %name%</Item>\r\n"
                                                 "      <Item>a &amp; b</Item>\r\n"
                                                 "    </list>\r\n"
                                                 "  </templates>\r\n"));
    TXMLIni Again(FileName);
    ASSERT_TRUE(Again.OpenKey("templates", false));
    EXPECT_EQ(Again.ReadList("list"), "%name%\r\n%date% %name%\r\na & b");
    EXPECT_FALSE(Again.GetCurrent()->ValueExists("empty"));
}

TEST(XmlIni, SettingsFileRoundTrip)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath("Properties.xml");
    {
        TXMLIni Ini(FileName);
        ASSERT_TRUE(Ini.OpenKey("properties\\Main", true));
        Ini.WriteString("Title", QString::fromUtf8("Grüße \"a\" & <b> 'c'"));
        Ini.WriteInteger("Count", -42);
        Ini.WriteBool("Enabled", true);
        Ini.WriteBool("Hidden", false);
        Ini.WriteRect("Bounds", {1, 2, 300, 400});
        Ini.WritePoint("Origin", {-5, 7});
        Ini.WriteOrdValues("Mode", "low;mid;high", 1);
        // Relative to the open key, so the list goes inside properties\Main; the second store
        // opens it the same way after returning to that key.
        ASSERT_TRUE(Ini.OpenKey("\\list", true));
        Ini.WriteList("names", "one\r\ntwo", -1);
        ASSERT_TRUE(Ini.OpenKey("properties\\files\\file", "path=/tmp/x.pdf", true));
        Ini.WriteBool("Selected", true);
        ASSERT_TRUE(Ini.Flush());
    }
    // Saved text to compare with after a second store has loaded the file and flushed it with no
    // changes.
    const QByteArray First = ReadTestFile(FileName);
    {
        TXMLIni Ini(FileName);
        // Opened as "main" though written as "Main", and "title" is read for "Title": names are
        // matched without regard to case after loading too.
        ASSERT_TRUE(Ini.OpenKey("properties\\main", false));
        EXPECT_EQ(Ini.ReadString("title", ""), QString::fromUtf8("Grüße \"a\" & <b> 'c'"));
        EXPECT_EQ(Ini.ReadInteger("Count", 0), -42);
        EXPECT_TRUE(Ini.ReadBool("Enabled", false));
        EXPECT_FALSE(Ini.ReadBool("Hidden", true));
        TRect Bounds{};
        Ini.ReadRect("Bounds", {}, Bounds);
        EXPECT_EQ(Bounds, (TRect{1, 2, 300, 400}));
        TPoint Origin{};
        Ini.ReadPoint("Origin", {}, Origin);
        EXPECT_EQ(Origin, (TPoint{-5, 7}));
        EXPECT_EQ(Ini.ReadOrdValue("Mode", "low;mid;high", 0), 1u);
        ASSERT_TRUE(Ini.OpenKey("\\list", false));
        EXPECT_EQ(Ini.ReadList("names"), "one\r\ntwo");
        ASSERT_TRUE(Ini.OpenKey("properties\\files\\file", "path=/tmp/x.pdf", false));
        EXPECT_TRUE(Ini.ReadBool("Selected", false));
        // Loading and saving unchanged data must reproduce the file byte for byte, including the
        // order of attributes.
        ASSERT_TRUE(Ini.Flush());
    }
    EXPECT_EQ(ReadTestFile(FileName), First);
    // Double quotes, ampersands and angle brackets are escaped. The single quotes stay as they
    // are, since the value is enclosed in double quotes, and the umlaut is written as plain UTF-8.
    EXPECT_TRUE(First.contains("Title=\"Grüße &quot;a&quot; &amp; &lt;b&gt; 'c'\""));
    EXPECT_TRUE(First.contains("Enabled=\"True\" Hidden=\"False\""));
    EXPECT_TRUE(First.contains("Bounds=\"[1,2,300,400]\" Origin=\"[-5,7]\" Mode=\"mid\""));
}

TEST(XmlIni, Flush)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // A plain file used as a folder name in the last row: no folder can be made at that path, so
    // the write fails without relying on file permissions.
    WriteTestFile(Dir.filePath("blocker"), "not a folder");
    struct Case
    {
        const char* What;
        QString FileName;
        bool ReadOnly;
        bool Result;
        bool FileMade;
    };
    const std::vector<Case> Cases = {
        {"file", Dir.filePath("a.xml"), false, true, true},
        {"read-only", Dir.filePath("b.xml"), true, false, false},
        {"no target", QString(), false, false, false},
        {"unwritable folder", Dir.filePath("blocker/c.xml"), false, false, false},
    };
    for (const Case& C : Cases) {
        TXMLIni Ini(C.FileName);
        Ini.SetReadOnly(C.ReadOnly);
        EXPECT_EQ(Ini.GetReadOnly(), C.ReadOnly);
        ASSERT_TRUE(Ini.OpenKey("k", true));
        Ini.WriteString("v", "1");
        EXPECT_EQ(Ini.Flush(), C.Result) << C.What;
        // The name is tested first, because the row without a target has no path to look up.
        EXPECT_EQ(!C.FileName.isEmpty() && QFile::exists(C.FileName), C.FileMade) << C.What;
        EXPECT_EQ(Ini.ReadString("v", ""), "1") << C.What;  // the tree stays
    }
}

TEST(XmlIni, StreamStore)
{
    const QByteArray Source = "<k v=\"1\"/>";
    QBuffer Buffer;
    Buffer.setData(Source);
    ASSERT_TRUE(Buffer.open(QIODevice::ReadWrite));
    TXMLIni Ini(&Buffer);
    // The stream is read on construction and the top node is open at once.
    EXPECT_EQ(KeyOf(Ini), "Root");
    ASSERT_TRUE(Ini.OpenKey("k", false));
    EXPECT_EQ(Ini.ReadString("v", ""), "1");
    Ini.WriteInteger("w", 2);
    ASSERT_TRUE(Ini.Flush());  // written at the stream's position: after what was read
    EXPECT_EQ(Buffer.data(), Source
                                 + "<?xml version=\"1.0\"?>\r\n"
                                   "<!-- created by Quillmark XML package -->\r\n"
                                   "  <k v=\"1\" w=\"2\" />\r\n");
    Ini.SetReadOnly(true);
    EXPECT_FALSE(Ini.Flush());

    QBuffer Closed;  // not open: the write fails
    TXMLIni Failing(&Closed);
    EXPECT_FALSE(Failing.Flush());
}

TEST(XmlIni, SharedStoreWritesTheOtherStoresTree)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath("desktop.xml");
    auto Owner = std::make_shared<TXMLIni>(FileName);
    ASSERT_TRUE(Owner->OpenKey("window", true));
    {
        // Built on another store, it takes over that store's tree, file name and open key, so it
        // can write without calling OpenKey first.
        TXMLIni Shared(Owner.get());
        EXPECT_EQ(Shared.GetFileName(), FileName);
        EXPECT_FALSE(Shared.GetReadOnly());
        EXPECT_EQ(XmlNodeOf(Shared.GetCurrent()), XmlNodeOf(Owner->GetCurrent()));
        Shared.WriteInteger("Left", 5);
        ASSERT_TRUE(Shared.Flush());
    }
    EXPECT_TRUE(ReadTestFile(FileName).contains("<window Left=\"5\" />"));
    // The value written through the second store is visible here, and the tree outlives that
    // store, whose scope has ended.
    EXPECT_EQ(Owner->ReadInteger("Left", 0), 5);  // the tree is still alive
    Owner->WriteInteger("Top", 6);
    ASSERT_TRUE(Owner->Flush());
    EXPECT_TRUE(ReadTestFile(FileName).contains("<window Left=\"5\" Top=\"6\" />"));
}

TEST(XmlIni, FileNameSwitchReloadAndMerge)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString First = Dir.filePath("first.xml");
    const QString Second = Dir.filePath("second.xml");
    WriteTestFile(Second, "<s v=\"2\"/>");

    TXMLIni Ini(First);
    ASSERT_TRUE(Ini.OpenKey("f", true));
    Ini.WriteString("v", "1");
    Ini.SetFileName(Second);  // flushes the first file, then reads the second
    EXPECT_TRUE(ReadTestFile(First).contains("<f v=\"1\" />"));
    EXPECT_EQ(Ini.GetFileName(), Second);
    EXPECT_EQ(KeyOf(Ini), "Root");
    // The element from the first file is gone: switching replaces the tree instead of adding to
    // it.
    EXPECT_FALSE(Ini.FindKey("f"));
    ASSERT_TRUE(Ini.OpenKey("s", false));
    EXPECT_EQ(Ini.ReadString("v", ""), "2");

    // Changes only the tree in memory. The read-only flag set next keeps it out of the file, so
    // the file and the tree now differ.
    Ini.WriteString("v", "changed");
    Ini.SetReadOnly(true);
    Ini.SetFileName(Second);  // same name: only the (refused) flush
    ASSERT_TRUE(Ini.OpenKey("s", false));
    EXPECT_EQ(Ini.ReadString("v", ""), "changed");
    EXPECT_EQ(ReadTestFile(Second), "<s v=\"2\"/>");

    Ini.MergeFileName();
    // The file still says "2", so merging keeps a value the tree already has. The key s also stays
    // open, as no OpenKey is needed before this read.
    EXPECT_EQ(Ini.ReadString("v", ""), "changed");
    // Unlike merging, this discards the unsaved value and goes back to the top node, so the key
    // must be opened again.
    Ini.Reload();
    EXPECT_EQ(KeyOf(Ini), "Root");
    ASSERT_TRUE(Ini.OpenKey("s", false));
    EXPECT_EQ(Ini.ReadString("v", ""), "2");

    // Writing is allowed again, so the next switch saves the second file first. The check at the
    // end sees this as a space before "/>", which the original text did not have.
    Ini.SetReadOnly(false);
    Ini.SetFileName(Dir.filePath("missing.xml"));  // a missing file: an empty store
    EXPECT_EQ(Ini.GetRoot()->Count(), 0);
    EXPECT_EQ(ReadTestFile(Second).contains("<s v=\"2\" />"), true);
}

TEST(XmlIni, StoreOnANodeNeverOwnsIt)
{
    auto Tree = Parse("<properties a=\"1\"/>");
    {
        TXMLIni Ini(Tree->Find("properties"));
        EXPECT_EQ(KeyOf(Ini), "none");
        EXPECT_EQ(Ini.GetFileName(), "");
        // The given node is the store's top, so a lone separator opens properties and not the root
        // of the parsed tree.
        ASSERT_TRUE(Ini.OpenKey("\\", false));
        ASSERT_TRUE(Ini.OpenKey("inner", true));
        Ini.WriteString("b", "2");
    }
    // The store is gone by now; the new element and its value remain in the tree, under the node
    // the store was given.
    EXPECT_EQ(Tree->GetNode("properties\\inner")->GetValues("b"), "2");
}
