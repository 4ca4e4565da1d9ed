/*
 * Checks the TxmlNode tree and its attribute store: building, searching, typed attribute values,
 * merging, copying and very deep nesting. Tests either parse a short XML text or build nodes by
 * hand, then look at names, attributes and node addresses; comparing addresses tells a moved or
 * reused node from a copy. Parents own their children, so a tree has to stay alive while plain
 * pointers into it are in use. Reading has a side effect that several tests depend on: the first
 * read of a value prepares the node, which changes how later text is stored.
 */
#include "snippetry/foundation/xml_tree.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"
#include "snippetry/foundation/xml_file.h"
#include "xml_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Names of the nodes of a list, joined by ",".
QByteArray Names(const IxmlNodeList& List)
{
    // A node with an id is shown as name#id, so one comparison such as "page#1,page#5" covers both
    // which nodes were found and their order.
    QList<QByteArray> Result;
    for (TxmlNode* Node : List)
        Result << Node->Name() + (Node->ValueExists("id") ? "#" + Node->GetValues("id").toUtf8() : QByteArray());
    return Result.join(',');
}

// A chain of Depth elements "n" under a new top node; returns the top node.
std::unique_ptr<TxmlNode> Chain(int Depth)
{
    auto Top = std::make_unique<TxmlNode>();
    TxmlNode* Node = Top.get();
    // Built in a loop, like the two helpers below, so that a depth of 200000 takes no call stack
    // here.
    for (int i = 0; i < Depth; ++i)
        Node = Node->Add("n");
    // Marks the innermost node, so a search or a copy can show that it got to the end. With Depth
    // 0 this is the top node itself.
    Node->SetValues("deepest", "yes");
    return Top;
}

// Counts levels below Top along first children: Chain(3) gives 3, a node without children gives 0.
int ChainDepth(const TxmlNode* Top)
{
    int Depth = 0;
    for (const TxmlNode* Node = Top; Node->Count() > 0; Node = Node->GetNodes(0))
        ++Depth;
    return Depth;
}

// Follows first children as well, and returns Top itself if it has none.
TxmlNode* Deepest(TxmlNode* Top)
{
    TxmlNode* Node = Top;
    while (Node->Count() > 0)
        Node = Node->GetNodes(0);
    return Node;
}

}  // namespace

// Dates are written with the locale's settings: every test starts from the
// invariant ones.
class XmlTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FormatSettings() refers to shared settings, so they are saved before being replaced.
        // TearDown also runs after a failed assertion, so a test that changes a separator does not
        // affect the next one.
        FSaved = FormatSettings();
        FormatSettings() = TFormatSettings::Invariant();
    }
    void TearDown() override { FormatSettings() = FSaved; }
    TFormatSettings FSaved;
};

TEST_F(XmlTree, ValidFollowsHowTheNodeWasMade)
{
    TxmlNode Top;
    // Functions instead of nodes, because the creation order is part of the test. Insert(0) puts
    // its node in front of the first one, and the later nodes are appended, which places "c" at
    // position 4 for the last check.
    const std::vector<std::pair<const char*, std::function<TxmlNode*()>>> Cases = {
        {"Add()", [&] { return Top.Add(); }},
        {"Insert", [&] { return Top.Insert(0); }},
        {"Add(Name)", [&] { return Top.Add("a"); }},
        {"AddNode", [&] { return Top.AddNode("b"); }},
        {"OpenNode new", [&] { return Top.OpenNode("c"); }},
        {"constructor with parent", [&] { return new TxmlNode(&Top); }},  // owned by Top
    };
    // Lines up with Cases. A child made by Add() or Insert starts valid; one made with a name or
    // by the constructor with a parent does not, while a node standing alone is valid.
    const bool Expected[] = {true, true, false, false, false, false};
    EXPECT_TRUE(Top.Valid());
    for (size_t i = 0; i < Cases.size(); ++i) {
        TxmlNode* Node = Cases[i].second();
        EXPECT_EQ(Node->Valid(), Expected[i]) << Cases[i].first;
        EXPECT_EQ(Node->Parent(), &Top) << Cases[i].first;
    }
    EXPECT_EQ(Top.Count(), 6);
    EXPECT_EQ(Top.OpenNode("C"), Top.GetNodes(4)) << "OpenNode finds an existing child";
}

TEST_F(XmlTree, FindNodeAndGetNodeBasics)
{
    TxmlNode Top;
    // An empty name means the node itself for FindNode but nothing for GetNode. A path made of
    // separators alone counts as empty too.
    EXPECT_EQ(Top.FindNode(""), &Top);
    EXPECT_EQ(Top.GetNode(""), nullptr);
    EXPECT_EQ(Top.GetNode("\\\\"), nullptr);
    EXPECT_EQ(Top.GetNode("a\\b"), nullptr);

    // With true the missing segments are created, first a and then b below it. Nodes made this way
    // are valid, unlike those from OpenNode.
    TxmlNode* B = Top.GetNode("a\\b", true);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Name(), "b");
    EXPECT_EQ(B->Parent()->Name(), "a");
    EXPECT_EQ(B->Parent()->Parent(), &Top);
    EXPECT_TRUE(B->Valid());
    EXPECT_TRUE(B->Parent()->Valid());
    EXPECT_EQ(Top.GetNode("a\\b", true), B);
    EXPECT_EQ(Top.GetNode("\\A\\\\B\\"), B) << "empty segments skipped, case ignored";
    EXPECT_EQ(Top.Count(), 1);
    EXPECT_EQ(Top.Find("A"), B->Parent());
}

TEST_F(XmlTree, FindNodeWithIndexWalksSameNamedChildren)
{
    TxmlNode Top;
    for (const char* Name : {"item", "other", "ITEM", "x", "Item"})
        Top.Add(Name);
    std::vector<int> Visited;
    // Index is both input and output: the search starts behind it and stores the position of the
    // hit. Starting at -1 includes child 0, and the five names give 0, 2 and 4 before null ends
    // the loop.
    int Index = -1;
    while (TxmlNode* Node = Top.FindNode("item", Index)) {
        EXPECT_EQ(Node, Top.GetNodes(Index));
        Visited.push_back(Index);
    }
    EXPECT_EQ(Visited, (std::vector<int>{0, 2, 4}));
}

TEST_F(XmlTree, FindNodeRecursiveLooksAtChildrenBeforeGoingDeeper)
{
    auto Top = Parse("<c1><g1><t id=\"deep\"/></g1><t id=\"c1\"/></c1><c2><t id=\"c2\"/></c2>");
    // Without fnRecursive the direct children c1 and c2 are the only candidates, and neither is a
    // t.
    EXPECT_EQ(Top->FindNode("t"), nullptr);
    TxmlNode* Hit = Top->FindNode("T", fnRecursive);
    ASSERT_NE(Hit, nullptr);
    EXPECT_EQ(Hit->GetValues("id"), "c1") << "a child of c1 wins over c1's grandchild";
    // With that child gone the search goes down into g1 before it turns to c2. So "deep" is found
    // ahead of "c2", although c2's child lies nearer to the top.
    Top->GetNodes(0)->Delete(1);
    EXPECT_EQ(Top->FindNode("t", fnRecursive)->GetValues("id"), "deep");
    EXPECT_EQ(Top->FindNode("none", fnRecursive), nullptr);
}

TEST_F(XmlTree, AttributeSearchesIgnoreAmpersandsAndCase)
{
    auto Top = Parse("<menu caption=\"&amp;Save\" id=\"1\"/><menu caption=\"open\" id=\"2\"/>"
                     "<item caption=\"&amp;Open\" class=\"X\" id=\"3\"/><menu id=\"4\"/>");
    // Both sides lose their "&" and their case before comparing, so "S&ave" finds "&Save". An
    // empty node name accepts any element, and "&open" then gives 2, the first match in document
    // order, not item 3. An empty value matches menu 4, which has no caption at all.
    struct Case
    {
        QByteArray Node;
        QString Value;
        QString Id;  // empty: nothing found
    } Cases[] = {
        {"menu", "&Open", "2"}, {"MENU", "save", "1"}, {"menu", "S&ave", "1"}, {"", "&open", "2"},
        {"item", "open", "3"},  {"menu", "", "4"},     {"menu", "close", ""},
    };
    for (const Case& C : Cases) {
        TxmlNode* Hit = Top->FindNodeByAttr(C.Node, "Caption", C.Value);
        // A miss becomes a null QString, which compares equal to an empty Id.
        EXPECT_EQ(Hit ? Hit->GetValues("id") : QString(), C.Id) << C.Node.constData() << " " << qPrintable(C.Value);
    }
    // Further name=value pairs on following lines must all match.
    EXPECT_EQ(Top->FindNodeByAttr2("", "caption", "open\nclass=x")->GetValues("id"), "3");
    // CR LF separates pairs just as LF does. The caption matches item 3, but the class does not,
    // and one failing pair is enough to reject a node.
    EXPECT_EQ(Top->FindNodeByAttr2("", "caption", "open\r\nclass=Y"), nullptr);
    // This form takes the first pair in the same text as the others.
    EXPECT_EQ(Top->FindNode("item", "caption=OPEN\nclass=&X")->GetValues("id"), "3");
    EXPECT_EQ(Top->FindNode("menu", "caption=OPEN\nclass=X"), nullptr);
}

TEST_F(XmlTree, FindNodeByAttrRecursiveAndGetNodeAttr)
{
    auto Top = Parse("<wizard><pages><page class=\"A\" n=\"1\"/><page class=\"b\" n=\"2\"/></pages></wizard>"
                     "<other><page class=\"B\" n=\"3\"/></other>");
    // The whole wizard branch is searched before other, so page 2 is found and not page 3. The
    // value "b" matches "B".
    TxmlNode* Hit = Top->FindNodeByAttrRecursive("page", "class", "B");
    ASSERT_NE(Hit, nullptr);
    EXPECT_EQ(Hit->GetValues("n"), "2");
    EXPECT_EQ(Top->FindNodeByAttrRecursive("page", "class", "C"), nullptr);

    // The leading segments are followed by name; the attribute is tested on the nodes named by the
    // last segment.
    EXPECT_EQ(Top->GetNodeAttr("wizard\\pages\\page", "class", "B")->GetValues("n"), "2");
    EXPECT_EQ(Top->GetNodeAttr("wizard\\pages\\", "n", "1")->GetValues("class"), "A") << "empty last segment: any name";
    EXPECT_EQ(Top->GetNodeAttr("wizard\\missing\\page", "class", "A"), nullptr);
    EXPECT_EQ(Top->GetNodeAttr("other", "absent", ""), Top->GetNodes(1)) << "absent attribute reads as empty";
}

TEST_F(XmlTree, PreparationDecodesAndTrimsOnce)
{
    auto Top = Parse("<a v=\" 1 \" w=\"&lt;b&gt; &amp;amp;\">  x &amp; y  </a>");
    TxmlNode* A = Top->GetNodes(0);
    // Has to be checked before the first read: loading keeps the raw text, and Value() is what
    // prepares the node.
    EXPECT_FALSE(A->Prepared());
    EXPECT_EQ(A->Value(), "x & y");
    EXPECT_TRUE(A->Prepared());
    EXPECT_EQ(A->GetValues("v"), "1");
    EXPECT_EQ(A->GetValueInt("v"), 1);
    // The text "&amp;amp;" becomes "&amp;" and must stay so. Decoding it again would give "&".
    EXPECT_EQ(A->GetValues("w"), "<b> &amp;") << "decoded once only";
    // AttrText encodes again, so the result can be written as XML, but the blanks trimmed from v
    // do not come back.
    EXPECT_EQ(A->AttrText(), "v=\"1\" w=\"&lt;b&gt; &amp;amp;\"");

    TxmlNode Fresh;
    // On a node not yet prepared, SetValue takes raw text, which the read below trims and decodes.
    // After that read the same call stores its text literally.
    Fresh.SetValue("  padded &amp; text\r\n");
    EXPECT_EQ(Fresh.Value(), "padded & text");
    Fresh.SetValue("  kept  ");
    EXPECT_EQ(Fresh.Value(), "  kept  ") << "a prepared node stores text as given";

    TxmlNode Copy;
    // The copy takes over the prepared state along with the decoded text. Without it the next read
    // would decode "&amp;" a second time.
    Copy.Assign(A);
    EXPECT_TRUE(Copy.Prepared());
    EXPECT_EQ(Copy.GetValues("w"), "<b> &amp;");
}

TEST_F(XmlTree, SetsAndOrdinals)
{
    TxmlNode Node;
    // Bit i stands for name i of the list, so 0b101 selects a and c. The list itself may use
    // commas or semicolons.
    Node.SetEnumValue("set", "a,b,c", 0b101);
    EXPECT_EQ(Node.GetValues("set"), "[a,c]");
    Node.SetEnumValue("empty", "a;b;c", 0);
    EXPECT_EQ(Node.GetValues("empty"), "[]");

    // Brackets are optional and may be of three kinds; names may be separated by comma, semicolon
    // or blank and match without case. An unknown name sets no bit, so "[a,zz]" gives 0b001. "[]"
    // is an empty set and reads as 0, whereas an empty text is no set and gives the default 99.
    struct Case
    {
        QString Text;
        uint64_t Expected;
    } Reads[] = {
        {"(A; c)", 0b101}, {"[]", 0}, {"{b}", 0b010}, {"a,B c", 0b111}, {"[a,zz]", 0b001}, {"c", 0b100}, {"", 99},
    };
    for (const Case& C : Reads) {
        Node.SetValues("r", C.Text);
        EXPECT_EQ(Node.GetEnumValue("r", "a,b;c", 99), C.Expected) << qPrintable(C.Text);
    }
    EXPECT_EQ(Node.GetEnumValue("absent", "a,b,c", 7), 7u);

    QStringList Many;
    for (int i = 0; i < 70; ++i)
        Many << QStringLiteral("n%1").arg(i);
    // A mask of 64 bits covers names n0 to n63. The six names beyond that have no bit and are left
    // out on writing and ignored on reading.
    Node.SetEnumValue("wide", Many.join(','), ~uint64_t(0));
    EXPECT_FALSE(Node.GetValues("wide").contains("n64"));
    EXPECT_TRUE(Node.GetValues("wide").contains("n63]"));
    EXPECT_EQ(Node.GetEnumValue("wide", Many.join(','), 0), ~uint64_t(0));

    Node.SetValues("o", "B");
    // An ordinal is the position in the list counted from 0, so B in "a;b;c" is 1. A text that is
    // not in the list gives the default.
    EXPECT_EQ(Node.GetOrdValue("o", "a;b;c", 9), 1u);
    Node.SetValues("o", "x");
    EXPECT_EQ(Node.GetOrdValue("o", "a;b;c", 9), 9u);
    Node.SetOrdValue("o", "a,b,c", 2);
    EXPECT_EQ(Node.GetValues("o"), "c");
    // Position 3 lies behind the last name. An empty text is written then, not an error raised.
    Node.SetOrdValue("o", "a,b,c", 3);
    EXPECT_EQ(Node.GetValues("o"), "");
    EXPECT_TRUE(Node.ValueExists("o")) << "an empty value still exists";
}

TEST_F(XmlTree, BooleansAndIntegers)
{
    TxmlNode Node;
    Node.SetValueBool("b", true);
    EXPECT_EQ(Node.GetValues("b"), "1");
    Node.SetValueBool("b", false);
    EXPECT_EQ(Node.GetValues("b"), "0");
    // A word counts as true if it is True or true, a number if it is not zero. So "0.5" is true
    // although its whole part is 0, and "yes" is false.
    const std::pair<const char*, bool> Bools[] = {
        {"True", true}, {"true", true}, {"1", true},    {"2", true},    {"0.5", true},    {"-3", true},
        {"", false},    {"0", false},   {"yes", false}, {"0.0", false}, {"False", false},
    };
    for (const auto& [Text, Expected] : Bools) {
        Node.SetValues("b", Text);
        EXPECT_EQ(Node.GetValueBool("b"), Expected) << Text;
    }
    EXPECT_FALSE(Node.GetValueBool("absent"));

    Node.SetValueInt("i", -42);
    EXPECT_EQ(Node.GetValues("i"), "-42");
    EXPECT_EQ(Node.GetValueInt("i"), -42);
    // Text that is not a whole number reads as 0, and so does 99999999999, which does not fit a
    // 32-bit integer.
    for (const char* Text : {"abc", "1.5", "", "99999999999"}) {
        Node.SetValues("i", Text);
        EXPECT_EQ(Node.GetValueInt("i"), 0) << Text;
    }
}

TEST_F(XmlTree, DatesWriteAndReadBack)
{
    const TDateTime Day = EncodeDate(2019, 1, 2);
    const TDateTime Time = EncodeTime(13, 4, 5, 0);
    // The date is written as month, day and two-digit year, and a part that is zero is left out.
    // The value 0 has neither part and is written as a time. An empty text would not do, since it
    // reads back as today.
    struct Case
    {
        TDateTime Value;
        QString Text;
    } Cases[] = {{Day + Time, "010219 13:04:05"}, {Day, "010219"}, {Time, "13:04:05"}, {0, "00:00:00"}};
    TxmlNode Node;
    for (const Case& C : Cases) {
        Node.SetValueDate("d", C.Value);
        EXPECT_EQ(Node.GetValues("d"), C.Text);
        EXPECT_NEAR(Node.GetValueDate("d"), C.Value, 1e-9) << qPrintable(C.Text);
    }

    // Writing and reading both take the separator from the shared settings, so the value survives
    // the change.
    FormatSettings().TimeSeparator = '.';
    Node.SetValueDate("d", Day + Time);
    EXPECT_EQ(Node.GetValues("d"), "010219 13.04.05");
    EXPECT_NEAR(Node.GetValueDate("d"), Day + Time, 1e-9);
}

TEST_F(XmlTree, DatesTwoDigitYearsAndBadText)
{
    int Year, Month, DayOfMonth;
    DecodeDate(Date(), Year, Month, DayOfMonth);
    TxmlNode Node;
    // Puts the two digits behind June 15, padded with a zero: 5 gives "061505".
    auto ReadYear = [&](int TwoDigits) {
        Node.SetValues("d", QStringLiteral("0615%1").arg(TwoDigits, 2, 10, QLatin1Char('0')));
        int Y, M, D;
        DecodeDate(Node.GetValueDate("d"), Y, M, D);
        return Y;
    };
    // Two digits stand for a year from 50 before to 49 after the current one. If the current year
    // is 2024, 73 reads as 2073 and 74 as 1974.
    EXPECT_EQ(ReadYear((Year + 49) % 100), Year + 49);
    EXPECT_EQ(ReadYear((Year - 50) % 100), Year - 50);

    const TDateTime Today = Date();
    // The fallback depends on the form of the text. Without a colon it is a date, and a bad one
    // gives today; with a colon it is a time, and a bad one gives 0. A good date in front of a bad
    // time is kept. "1:2" is accepted, with the missing seconds taken as zero.
    const std::pair<const char*, TDateTime> Bad[] = {
        {"xx", Today},
        {"999999", Today},
        {"", Today},
        {"13:99:00", 0},
        {"25:00", 0},
        {"ab:cd", 0},
        {"010219 ab:cd", EncodeDate(2019, 1, 2)},
        {"1:2", EncodeTime(1, 2, 0, 0)},
        {"022919", Today},  // 2019 had no February 29
    };
    for (const auto& [Text, Expected] : Bad) {
        Node.SetValues("d", Text);
        EXPECT_NEAR(Node.GetValueDate("d"), Expected, 1e-9) << Text;
    }
    EXPECT_NEAR(Node.GetValueDate("absent"), Today, 1e-9);
}

TEST_F(XmlTree, WriteListAndReadList)
{
    // The blanks around each line are there to show that ReadList returns the text trimmed.
    QStringList Lines;
    for (int i = 1; i <= 10; ++i)
        Lines << QStringLiteral(" line %1 ").arg(i);
    // The count is a limit only if it lies between 1 and the number of lines. Zero, a negative
    // count or one that is too large writes all ten.
    const std::pair<int, int> Cases[] = {{5, 5}, {0, 10}, {-1, 10}, {20, 10}, {1, 1}};
    for (const auto& [Count, Expected] : Cases) {
        TxmlNode Node;
        // WriteList has to replace this child. If it stayed, the count would be one too high and
        // the first node would not be an Item.
        Node.Add("old");
        Node.WriteList(Lines, Count);
        ASSERT_EQ(Node.Count(), Expected) << Count;
        EXPECT_TRUE(Node.GetNodes(0)->IsName("Item"));
        QStringList Read;
        Node.ReadList(Read);
        EXPECT_EQ(Read.first(), "line 1");
        EXPECT_EQ(Read.last(), QStringLiteral("line %1").arg(Expected));
    }
}

TEST_F(XmlTree, MergeWithoutAttrNameMovesMissingSubtrees)
{
    auto Existing = Parse("<wizard><page class=\"A\" caption=\"a\"/></wizard>");
    auto Incoming = Parse("<wizard><page class=\"A\" caption=\"a\"><sub/></page>"
                          "<page class=\"B\" caption=\"b\"/></wizard>");
    TxmlNode* Target = Existing->GetNodes(0);
    // Addresses are taken before the merge, so that the checks afterwards can tell a move from a
    // copy.
    TxmlNode* First = Target->GetNodes(0);
    TxmlNode* Second = Incoming->GetNodes(0)->GetNodes(1);
    // Page A matches its counterpart and receives sub; page B has none and moves over whole.
    // Merging therefore changes the incoming tree too: it is left with wizard and an emptied page
    // A.
    Existing->Merge(Incoming.get());
    ASSERT_EQ(Existing->Count(), 1);
    ASSERT_EQ(Target->Count(), 2);
    EXPECT_EQ(Target->GetNodes(0), First);
    EXPECT_EQ(Target->GetNodes(1), Second) << "moved, not copied";
    EXPECT_EQ(First->Count(), 1) << "the matched page received the missing child";
    ASSERT_EQ(Incoming->GetNodes(0)->Count(), 1);
    EXPECT_EQ(Incoming->GetNodes(0)->GetNodes(0)->GetValues("class"), "A");
    EXPECT_EQ(Incoming->GetNodes(0)->GetNodes(0)->Count(), 0);
}

TEST_F(XmlTree, MergeAttributeRules)
{
    // With an attribute name, that attribute alone decides, so pdf and PDF match although "other"
    // differs. Without one, the attributes must agree in both directions: an extra attribute on
    // either side makes a second node. Values compare without "&" and case, so "&X" equals "x",
    // and two nodes without attributes match.
    struct Case
    {
        const char* Existing;
        const char* Incoming;
        QByteArray AttrName;
        int TopCount;  // children of the top node afterwards
    } Cases[] = {
        {"<convert name=\"pdf\" other=\"1\"/>", "<convert name=\"PDF\"><x/></convert>", "name", 1},
        {"<convert name=\"pdf\" other=\"1\"/>", "<convert name=\"PDF\"><x/></convert>", "", 2},
        {"<c a=\"&amp;X\"/>", "<c a=\"x\"/>", "", 1},
        {"<c/>", "<c a=\"x\"/>", "", 2},
        {"<c a=\"x\"/>", "<c/>", "", 2},
        {"<c/>", "<c/>", "", 1},
        {"<c a=\"1\" b=\"2\"/>", "<c a=\"1\"/>", "", 2},
    };
    for (const Case& C : Cases) {
        auto Existing = Parse(C.Existing);
        auto Incoming = Parse(C.Incoming);
        Existing->Merge(Incoming.get(), C.AttrName);
        EXPECT_EQ(Existing->Count(), C.TopCount) << C.Existing << " + " << C.Incoming;
    }
    auto Existing = Parse("<convert name=\"pdf\" other=\"1\"/>");
    auto Incoming = Parse("<convert name=\"PDF\" more=\"2\"><x/></convert>");
    // The matched node takes over the child x but not the new attribute "more".
    Existing->Merge(Incoming.get(), "name");
    TxmlNode* Convert = Existing->GetNodes(0);
    EXPECT_EQ(Convert->AttrText(), "name=\"pdf\" other=\"1\"") << "existing attributes stay";
    EXPECT_EQ(Convert->Count(), 1);
    Existing->Merge(nullptr);

    // Element names compare without their "&" too.
    TxmlNode Left, Right;
    Left.Add("C");
    Right.Add("&c")->Add("inner");
    Left.Merge(&Right);
    ASSERT_EQ(Left.Count(), 1);
    EXPECT_EQ(Left.GetNodes(0)->Count(), 1);
}

TEST_F(XmlTree, ListAndIndex)
{
    auto Top = Parse("<page id=\"1\"><page id=\"2\"><x><page id=\"3\"/></x></page></page>"
                     "<other><page id=\"4\"/></other><page id=\"5\"/>");
    // Without true the list holds direct children. With it the whole tree is walked in document
    // order, including pages inside other pages.
    EXPECT_EQ(Names(*Top->List("page")), "page#1,page#5");
    EXPECT_EQ(Names(*Top->List("PAGE", true)), "page#1,page#2,page#3,page#4,page#5");
    EXPECT_EQ(Top->List("none", true)->Count(), 0);

    auto List = Top->List("page");
    // An enumerator starts in front of the first entry, so Current() is null until MoveNext is
    // called. At the end MoveNext can be called again and still returns false.
    TxmlNodeListEnumerator Enumerator = List->GetEnumerator();
    EXPECT_EQ(Enumerator.Current(), nullptr);
    ASSERT_TRUE(Enumerator.MoveNext());
    ASSERT_TRUE(Enumerator.MoveNext());
    EXPECT_EQ(Enumerator.Current()->GetValues("id"), "5");
    EXPECT_FALSE(Enumerator.MoveNext());
    EXPECT_FALSE(Enumerator.MoveNext());

    TxmlNode Mixed;
    for (const char* Name : {"Item", "x", "item", "y", "ITEM"})
        Mixed.Add(Name);
    // With true, siblings of the same name are counted, without regard to case: ITEM comes after
    // Item and item, hence 2. With false it is the position among all five children.
    EXPECT_EQ(Mixed.GetNodes(4)->Index(true), 2);
    EXPECT_EQ(Mixed.GetNodes(4)->Index(false), 4);
    // A node without a parent has no position and, as checked below, no sibling.
    EXPECT_EQ(Mixed.Index(), -1);
    EXPECT_EQ(Mixed.GetNodes(2)->GetNextSibling(), Mixed.GetNodes(3));
    EXPECT_EQ(Mixed.GetNodes(2)->GetPrevSibling(), Mixed.GetNodes(1));
    EXPECT_EQ(Mixed.GetNodes(4)->GetNextSibling(), nullptr);
    EXPECT_EQ(Mixed.GetNodes(0)->GetPrevSibling(), nullptr);
    EXPECT_EQ(Mixed.GetNextSibling(), nullptr);

    QList<QByteArray> Seen;
    TxmlNodeEnumerator Children = Mixed.GetEnumerator();
    while (Children.MoveNext())
        Seen << Children.Current()->Name();
    EXPECT_EQ(Seen.join(','), "Item,x,item,y,ITEM");
}

TEST_F(XmlTree, IndexErrors)
{
    TxmlNode Top;
    for (int i = 0; i < 5; ++i)
        Top.Add();
    // With five children the positions run from 0 to 4. Insert also accepts 5, which appends. Move
    // checks both of its positions and names the one that is wrong.
    const std::vector<std::pair<std::function<void()>, QString>> Cases = {
        {[&] { Top.GetNodes(-1); }, "List index out of bounds (-1)"},
        {[&] { Top.Delete(-1); }, "List index out of bounds (-1)"},
        {[&] { Top.Delete(5); }, "List index out of bounds (5)"},
        {[&] { Top.Insert(6); }, "List index out of bounds (6)"},
        {[&] { Top.Insert(-1); }, "List index out of bounds (-1)"},
        {[&] { Top.Move(5, 0); }, "List index out of bounds (5)"},
        {[&] { Top.Move(0, 7); }, "List index out of bounds (7)"},
        {[&] { Top.List("zz")->GetNode(0); }, "List index out of bounds (0)"},
    };
    for (const auto& [Call, Message] : Cases) {
        // The message is compared as well, so the exception is caught here; EXPECT_THROW would
        // check its type alone.
        try {
            Call();
            ADD_FAILURE() << "no error for " << qPrintable(Message);
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), Message);
        }
    }
    // Reading behind the end gives null, while a negative position raises an error.
    EXPECT_EQ(Top.GetNodes(5), nullptr);
    // The failed calls must not have added or removed a child.
    EXPECT_EQ(Top.Count(), 5);
    EXPECT_NO_THROW(Top.Insert(5));
}

TEST_F(XmlTree, StructureEditing)
{
    auto Top = Parse("<options><main/><b/><c/></options>");
    TxmlNode* Options = Top->GetNodes(0);
    EXPECT_EQ(Options->GetNodes(0)->Path(), "Root\\options\\main");

    // The second number is the position after the move: main goes from the front to the end, and
    // Move(2, 0) brings it back.
    Options->Move(0, 2);
    EXPECT_EQ(Options->GetNodes(2)->Name(), "main");
    Options->Move(2, 0);
    EXPECT_EQ(Options->GetNodes(0)->Name(), "main");

    TxmlNode* C = Options->GetNodes(2);
    // The node leaves its old parent and is appended to the new one, so it is not in two lists at
    // once.
    C->SetParent(Top.get());
    EXPECT_EQ(Top->GetNodes(1), C);
    EXPECT_EQ(Options->Count(), 2);
    // A node cannot be placed below itself or one of its descendants, since parent and child would
    // then form a ring.
    EXPECT_THROW(Top->SetParent(C), ExmlError);
    EXPECT_THROW(Options->SetParent(Options), ExmlError);
    EXPECT_EQ(Top->Add(C), C) << "already a child: stays";
    EXPECT_EQ(Top->Count(), 2);

    // Ownership passes to the caller here and back to the tree with the Add below. The node itself
    // stays where it is in memory, so C can be used throughout.
    std::unique_ptr<TxmlNode> Detached = C->Detach();
    EXPECT_EQ(Detached->Parent(), nullptr);
    EXPECT_EQ(Top->Count(), 1);
    Options->Add(std::move(Detached));
    EXPECT_EQ(Options->GetNodes(2), C);

    Options->Delete("B");
    EXPECT_EQ(Options->Count(), 2);
    Options->Delete("missing");
    Options->Delete(Top.get());  // not a child: nothing
    // This destroys the node, so C must not be used from here on.
    Options->Delete(C);
    EXPECT_EQ(Options->Count(), 1);
    Options->GetNodes(0)->Remove();
    EXPECT_EQ(Options->Count(), 0);
    Options->SetValues("kept", "1");
    Options->Add("x");
    // Clear drops the children and keeps the attributes.
    Options->Clear();
    EXPECT_EQ(Options->Count(), 0);
    EXPECT_EQ(Options->GetValues("kept"), "1");
    Top->Remove();  // a top node is left to its owner
    EXPECT_EQ(Top->Count(), 1);
    EXPECT_TRUE(Top->Check());
    Top->Sort("any", true);
    EXPECT_EQ(Top->GetNodes(0), Options);
}

TEST_F(XmlTree, CopyNodeMatchesByNameAttribute)
{
    auto Target = Parse("<!--note--><opt Name=\"a\" v=\"old\"><keep/></opt><opt Name=\"b\"/>");
    auto Source = Parse("<!--note--><opt Name=\"A\" v=\"new\"><sub x=\"1\"/></opt><opt Name=\"c\"/><!--other-->");
    // With false the children of Source are copied, not Source itself. "A" finds "a" by its Name,
    // takes the new v and gains sub beside keep. The comment note is found again, while c and the
    // comment other are appended. Together with the untouched b that makes five.
    Target->CopyNode(Source.get(), false);
    ASSERT_EQ(Target->Count(), 5);
    TxmlNode* A = Target->GetNodes(1);
    EXPECT_EQ(A->GetValues("v"), "new");
    EXPECT_EQ(A->Count(), 2) << "existing children stay, missing ones are added";
    EXPECT_EQ(A->GetNodes(1)->GetValues("x"), "1");
    EXPECT_EQ(Target->GetNodes(3)->GetValues("Name"), "c");
    EXPECT_EQ(Target->GetNodes(4)->NodeType(), xnComment);
    EXPECT_EQ(Target->GetNodes(4)->Value(), "other");
    EXPECT_EQ(Target->GetNodes(0)->Value(), "note") << "an equal comment is reused";
    EXPECT_EQ(Source->Count(), 4) << "the source is not changed";

    // With AddNode the node itself is looked up or added.
    TxmlNode Holder;
    Holder.CopyNode(Source->GetNodes(1), true);
    // The second copy finds the first one by its Name, so Holder still has one child.
    Holder.CopyNode(Source->GetNodes(1), true);
    ASSERT_EQ(Holder.Count(), 1);
    EXPECT_EQ(Holder.GetNodes(0)->GetNodes(0)->GetValues("x"), "1");

    // Copying a tree into its own subtree ends.
    TxmlNode* Sub = Source->GetNodes(1)->GetNodes(0);
    // The target lies inside the source, so a copy that followed the nodes it had just added would
    // not come to an end. Sub gets one opt, which holds a copy of sub with x="1".
    Sub->CopyNode(Source->GetNodes(1), true);
    EXPECT_EQ(Sub->Count(), 1);
    EXPECT_EQ(Sub->GetNodes(0)->GetNodes(0)->GetValues("x"), "1");
}

TEST_F(XmlTree, AssignCopiesDeeply)
{
    auto Source = Parse("<a x=\" 1 \">t<b><c/></b><!-- c --></a>");
    TxmlNode Copy;
    // Assign replaces what the node had, so this child must not show up in the count below.
    Copy.Add("gone");
    Copy.Assign(Source->GetNodes(0));
    EXPECT_EQ(Copy.Name(), "a");
    EXPECT_EQ(Copy.GetValues("x"), "1");
    ASSERT_EQ(Copy.Count(), 2);
    EXPECT_EQ(Copy.GetNodes(0)->GetNodes(0)->Name(), "c");
    EXPECT_EQ(Copy.GetNodes(1)->NodeType(), xnComment);
    EXPECT_EQ(Copy.GetNodes(1)->Value(), "c");
    EXPECT_NE(Copy.GetNodes(0), Source->GetNodes(0)->GetNodes(0));

    // Assigning a node's own descendant to it.
    TxmlNode* A = Source->GetNodes(0);
    // The source is one of the children that Assign replaces, so its content has to be taken
    // before they are dropped. A then has the name b and the child c.
    A->Assign(A->GetNodes(0));
    EXPECT_EQ(A->Name(), "b");
    ASSERT_EQ(A->Count(), 1);
    EXPECT_EQ(A->GetNodes(0)->Name(), "c");
}

TEST_F(XmlTree, TextHelpers)
{
    TxmlNode Raw;
    Raw.SetValue("  first\n  second\r\nthird  ");
    // Trimming removes the indent of the first line, so nothing is cut from the second. Line ends
    // become CR LF, and the last line gets one too.
    EXPECT_EQ(Raw.OutDentValue(), "first\r\n  second\r\nthird\r\n") << "raw text is trimmed first";

    TxmlNode Node;
    EXPECT_EQ(Node.OutDentValue(), "");  // prepares the node
    // Text stored on a prepared node keeps its indent: every line loses as
    // many characters as the first line has leading spaces.
    Node.SetValue("  first\n    second\r\nthird ");
    EXPECT_EQ(Node.OutDentValue(), "first\r\n  second\r\nird \r\n");
    EXPECT_EQ(Node.AttrText(), "");
    Node.SetValues("q", "say \"hi\" & <go>'");
    // The apostrophe stays as it is, because the value stands between double quotes.
    EXPECT_EQ(Node.AttrText(), "q=\"say &quot;hi&quot; &amp; &lt;go&gt;'\"");
}

TEST_F(XmlTree, AttributeStoreOrderAndCase)
{
    TStrAttrHash Hash;
    for (int i = 0; i < 100; ++i)
        Hash.Add(QByteArray::number(i), QString::number(i * 2));
    Hash.Add("Dup", "first");
    // Add does not look for an existing name, so both spellings are stored. Get and Put use the
    // first match, which leaves entry 101 unchanged by the Put below.
    Hash.Add("dup", "second");
    EXPECT_EQ(Hash.Count(), 102);
    EXPECT_EQ(Hash.Get("DUP"), "first");
    Hash.Put("dUp", "changed");
    EXPECT_EQ(Hash.GetItem(100)->Value, "changed");
    EXPECT_EQ(Hash.GetItem(101)->Value, "second");
    EXPECT_EQ(Hash.Get("50"), "100");
    EXPECT_EQ(Hash.GetAttr("none"), nullptr);
    EXPECT_EQ(Hash.Get("none"), "");
    TStrAttrHash Copy;
    Copy.Put("x", "y");
    // Assign drops the earlier entry x; the count would be 103 if it stayed.
    Copy.Assign(Hash);
    EXPECT_EQ(Copy.Count(), 102);
    EXPECT_EQ(Copy.GetItem(0)->Name, "0");
    Copy.Clear();
    EXPECT_EQ(Copy.Count(), 0);
}

TEST_F(XmlTree, DeepTreesNeedNoRecursion)
{
    // At this depth, one nested call per level would risk overflowing the call stack. The
    // operations below, including the destruction of the trees, have to manage without.
    const int Depth = 200000;
    auto Top = Chain(Depth);
    EXPECT_EQ(ChainDepth(Top.get()), Depth);
    EXPECT_TRUE(Top->Check());
    // A name that does not occur forces the search through the whole chain.
    TxmlNode* Found = Top->FindNode("none", fnRecursive);
    EXPECT_EQ(Found, nullptr);
    EXPECT_EQ(Top->FindNodeByAttrRecursive("n", "deepest", "yes"), Deepest(Top.get()));
    EXPECT_EQ(Top->List("n", true)->Count(), Depth);
    // Each level adds a separator and the one-letter name, two characters. The top node adds none,
    // as it was made here by the default constructor and does not have the name Root.
    EXPECT_EQ(Deepest(Top.get())->Path().size(), qsizetype(Depth) * 2);

    TxmlNode Copy;
    Copy.Assign(Top.get());
    EXPECT_EQ(ChainDepth(&Copy), Depth);
    TxmlNode Copied;
    Copied.CopyNode(Top.get(), false);
    EXPECT_EQ(ChainDepth(&Copied), Depth);
    EXPECT_EQ(Deepest(&Copied)->GetValues("deepest"), "yes");

    auto Other = Chain(Depth);
    Deepest(Other.get())->Add("extra");
    // Each level matches its counterpart, the innermost too since both carry deepest="yes". Just
    // the extra node at the bottom is missing and makes the chain one longer.
    Copy.Merge(Other.get());
    EXPECT_EQ(ChainDepth(&Copy), Depth + 1);
    Top.reset();
    Other.reset();
}
