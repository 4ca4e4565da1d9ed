/*
 * Runs path expressions over small trees and compares the outcome by node id, string or serialized
 * XML. Paths go through four routes: XPath returning a list, XPath with a callback, XPathValue for
 * a string and XPathSet for writing. A leading "/" starts at the given node for lists but at the
 * root for the others, and callbacks see a nested match before the node around it. InitHtUtilities
 * runs before a tree is made from XML or by name. The later tests use wide and deep trees to check
 * running time, nesting and the work budget of one evaluation.
 */
#include "pressbench/dom/xpath.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/xml_node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A small catalogue: positions, attributes, texts and nesting for the path
// tables below.
const char* const CatalogueXML =
    "<r id='r'>"
    "<div id='d1'><p id='p1'>one</p><span id='s1'><p id='p2'>two</p></span><p id='p3'/></div>"
    "<p id='p4'>four</p>"
    "<div id='d2'><p id='p5'>five<p id='p6'>six</p></p></div>"
    "<table id='t1'><caption id='c1'/><tr id='tr1'/><tr id='tr2'/></table>"
    "<table id='t2'><tr id='tr3'/><tr id='tr4'/><tfoot id='f1'/></table>"
    "<links id='l'><a id='a1' href='x'/><a id='a2'/><a id='a3' href=''/></links>"
    "<items id='is' want='3'>"
    "<item id='i1' n='1' type='x' a='1' b='2'><name>alpha</name></item>"
    "<item id='i2' n='3' type='y' a='1' hidden='1'>hi</item>"
    "<item id='i3' n='abc' type='z' u='a/b]'><name>beta</name></item>"
    "<item id='i4' n='10' type='x' a='2' b='2'/>"
    "</items>"
    "<mixed id='m'>lead<b id='b1'/>tail<b id='b2' x='1'/><!--note--></mixed>"
    "</r>";

std::unique_ptr<THtXMLNode> Catalogue()
{
    InitHtUtilities();
    return THtXMLNode::Create(QString::fromUtf8(CatalogueXML));
}

// A node's "id", its content for untagged nodes.
QString Name(const THtNode* N)
{
    if (N->Tag().isEmpty())
        return "'" + N->Content() + "'";
    return N->HasAttribute(u"id") ? N->GetAttribute(u"id") : N->Tag();
}

// Keeps the order and any repeats of the list, so one string comparison checks order, count and
// uniqueness together. An empty list gives an empty string.
QString Names(const IHtNodeListPtr& List)
{
    QStringList Result;
    for (int i = 0; i < List->GetCount(); ++i)
        Result << Name(List->GetNode(i));
    return Result.join(',');
}

THtNode* ById(THtNode* Root, const QString& Id)
{
    // The empty first argument leaves the tag open. The root is tested separately below, so "r" is
    // found even if the search covers only the nodes under it. An unknown id gives null.
    THtNode* Found = Root->FindNodebyAttr(u"", u"id", Id);
    if (!Found && Root->GetAttribute(u"id") == Id)
        Found = Root;
    return Found;
}

struct TSelectCase
{
    const char* From;  // id of the start node
    const char* Path;
    const char* Expected;  // ids in result order
};

TEST(HtXPath, SelectsNodesInDocumentOrder)
{
    const auto Doc = Catalogue();
    // An index counts all tagged siblings, whatever their tag, and the tag test applies as well.
    // In t1 the caption is 0, tr1 is 1 and tr2 is 2, so table/tr[0] finds only tr3, and tr[last()]
    // only tr2, as t2 ends in a tfoot. Connectives have equal rank: for @type='z' or @a='2' and
    // @b='2', i3 passes the "or" but lacks b, so only i4 remains. As a step, text() yields 'tail'
    // but not 'lead' for m; inside a condition it also accepts i1, whose text sits in its name
    // child.
    const std::vector<TSelectCase> Cases = {
        // descendant and child steps
        {"r", "//p", "p1,p2,p3,p4,p5,p6"},
        {"r", "div/p", "p1,p3,p5"},
        {"r", "./div/p", "p1,p3,p5"},
        {"r", "div//p", "p1,p2,p3,p5,p6"},
        {"r", "p", "p4"},
        {"d1", "/p", "p1,p3"},  // a leading "/" still starts at the node
        {"r", "div/*", "p1,s1,p3,p5"},
        {"r", "P", ""},  // tags are case-sensitive
        // indexes count tagged siblings from 0
        {"r", "table/tr[0]", "tr3"},
        {"r", "table/tr[1]", "tr1,tr4"},
        {"r", "table/tr[last()]", "tr2"},
        {"r", "table/tr[LAST()]", "tr2"},
        {"r", "table/*[2]", "tr2,f1"},
        {"r", "table/caption[ 0 ]", "c1"},
        // attributes
        {"l", "a[@href]", "a1,a3"},
        {"l", "a[not @href]", "a2"},
        {"l", "a[@href='']", "a2,a3"},  // an absent attribute reads as ''
        {"l", "a[@href!='']", "a1"},
        {"l", "a/@href", "a1,a3"},
        {"r", "//b/@x", "b2"},
        // integer comparisons skip values that are no integers
        {"is", "item[@n > 2]", "i2,i4"},
        {"is", "item[@n >= 3]", "i2,i4"},
        {"is", "item[@n < 3]", "i1"},
        {"is", "item[@n <= 3]", "i1,i2"},
        {"is", "item[@n > 'abc']", ""},
        {"is", "item[@n != -1]", "i1,i2,i3,i4"},
        {"is", "item[@n > -1 and @n < 3]", "i1"},
        {"is", "item[@n < 2.5]", ""},
        {"is", "item[@n = 'abc']", "i3"},
        // connectives, evaluated left to right
        {"is", "item[@type='x' or @type='y']", "i1,i2,i4"},
        {"is", "item[not @hidden]", "i1,i3,i4"},
        {"is", "item[@a='1' and @b='2']", "i1"},
        {"is", "item[@a='1' and not @b]", "i2"},
        {"is", "item[@type='z' or @a='2' and @b='2']", "i4"},
        {"is", "item[@type=\"x\" And @n>5]", "i4"},
        {"is", "item[@u='a/b]']", "i3"},
        // operands: relative paths, text(), literals, current
        {"is", "item[name='beta']", "i3"},
        {"is", "item[name]", "i1,i3"},
        {"is", "item[text()='hi']", "i2"},
        {"is", "item[text()]", "i1,i2,i3"},
        {"is", "item['lit']", "i1,i2,i3,i4"},
        {"is", "item['']", ""},
        {"is", "item[@n=current/@want]", "i2"},
        {"is", "item[name[text()='alpha']]", "i1"},
        // parent, current, text()
        {"is", "item/name/..", "i1,i3"},
        {"p2", "..", "s1"},
        {"p2", "../..", "d1"},
        {"p2", "current", "p2"},
        {"p2", "CURRENT/../p", "p2"},
        {"m", "text()", "'tail'"},
        {"m", "b[1]", "b2"},
        // nothing outside the grammar matches
        {"r", "", ""},
        {"r", "/", ""},
        {"r", "div///p", ""},
        {"r", "[1]", ""},
        {"r", "div[", ""},
        {"r", "div[p", ""},
        {"r", "div[p]x", ""},
        {"r", "table/tr[1][0]", ""},
        {"r", "@", ""},
    };
    for (const TSelectCase& Case : Cases) {
        THtNode* From = ById(Doc.get(), Case.From);
        ASSERT_NE(From, nullptr) << Case.From;
        EXPECT_EQ(Names(From->XPath(Case.Path, false)).toStdString(), Case.Expected) << Case.From << " " << Case.Path;
    }
}

TEST(HtXPath, FirstOnlyCurrentAndNil)
{
    const auto Doc = Catalogue();
    EXPECT_EQ(Names(Doc->XPath("//p", true)), "p1");
    EXPECT_EQ(Names(Doc->XPath("div[p]/p", true)), "p1");
    // Current defaults to the node; a given one replaces it.
    THtNode* Items = ById(Doc.get(), "is");
    EXPECT_EQ(Names(Items->XPath("current", false)), "is");
    EXPECT_EQ(Names(Items->XPath("current", false, Doc.get())), "r");
    // i2 has no want attribute yet, which reads as '', and no item has an empty id, so nothing
    // matches. Once want is set to i4 below, the same path finds that item. Both searches start at
    // Doc; only "current" comes from the third argument.
    EXPECT_EQ(Names(Doc->XPath("items/item[@id=current/@want]", false, ById(Doc.get(), "i2"))), "");
    THtNode* Want = ById(Doc.get(), "i2");
    Want->SetAttr("want", "i4");
    EXPECT_EQ(Names(Doc->XPath("items/item[@id=current/@want]", false, Want)), "i4");
    // A null node answers an empty query list.
    const IHtNodeListPtr Empty = HtXPath(nullptr, "//p", false);
    ASSERT_TRUE(Empty);
    EXPECT_EQ(Empty->GetCount(), 0);
    EXPECT_EQ(Names(HtXPath(Doc.get(), "p", false)), "p4");
}

TEST(HtXPath, ResultsHoldEachNodeOnce)
{
    // Nested matches of two descendant steps, and ".." from siblings.
    InitHtUtilities();
    // b2 lies under both a1 and a2, so the two descendant steps reach it twice, and b1 and b3
    // share the parent a1. A plain walk would report b2 and a1 twice.
    const auto Doc = THtXMLNode::Create("<r><a id='a1'><b id='b1'/><a id='a2'><b id='b2'/></a><b id='b3'/></a></r>");
    EXPECT_EQ(Names(Doc->XPath("//a//b", false)), "b1,b2,b3");
    EXPECT_EQ(Names(Doc->XPath("//b/..", false)), "a1,a2");
    int Calls = 0;
    Doc->XPath("//a//b", [&](THtNode*, bool&) { ++Calls; });
    EXPECT_EQ(Calls, 3);
    // Removing the results frees each node once.
    Doc->XPath("//a//b", false)->Remove();
    EXPECT_EQ(Names(Doc->XPath("//*", false)), "a1,a2");
}

struct TValueCase
{
    const char* From;
    const char* Path;
    const char* Expected;
};

TEST(HtXPath, StringValues)
{
    const auto Doc = Catalogue();
    // An element's value joins its own text with that of the nodes in it: p5 holds 'five' and its
    // child p6 'six', giving fivesix. In the row with p3 and p5, p3 comes first but is empty, so
    // the value of p5 is returned.
    const std::vector<TValueCase> Cases = {
        {"r", "div/p/@id", "p1"},
        {"r", "@id", "r"},
        {"r", "//p", "one"},
        {"r", "div/p", "one"},
        {"d2", "p", "fivesix"},
        {"r", "links/a/@href", "x"},
        {"r", "items/item[@n > 2]/@id", "i2"},
        {"r", "items/item/name", "alpha"},
        {"r", "items/item[@type='z']/name", "beta"},
        {"p2", "..", "two"},
        {"p2", "current/@id", "p2"},
        {"r", "mixed/text()", "tail"},
        {"r", "nothing", ""},
        {"r", "items/item/@missing", ""},
        // empty values give way to later matches
        {"r", "div/p[@id='p3' or @id='p5']", "fivesix"},
        // "/" starts at the root
        {"p2", "/div/@id", "d1"},
        {"p2", "div/@id", ""},
    };
    for (const TValueCase& Case : Cases) {
        THtNode* From = ById(Doc.get(), Case.From);
        ASSERT_NE(From, nullptr) << Case.From;
        EXPECT_EQ(From->XPathValue(Case.Path).toStdString(), Case.Expected) << Case.From << " " << Case.Path;
    }
    EXPECT_EQ(Doc->XPathValue("current/@want", ById(Doc.get(), "is")), "3");
    // The XML node's Node property reads through XPathValue.
    EXPECT_EQ(Doc->Node("items/item/@type"), "x");
}

TEST(HtXPath, Callbacks)
{
    const auto Doc = Catalogue();
    QStringList Seen;
    // The list form returns p5 before p6 for this same path, so code that moves from a list to a
    // callback has to allow for the other order.
    Doc->XPath("//p", [&](THtNode* N, bool&) { Seen << Name(N); });
    // The inside of a node is searched before the node itself.
    EXPECT_EQ(Seen.join(','), "p1,p2,p3,p4,p6,p5");

    Seen.clear();
    Doc->XPath("div/p", [&](THtNode* N, bool& ContinueFlag) {
        Seen << Name(N);
        ContinueFlag = false;
    });
    EXPECT_EQ(Seen.join(','), "p1");

    // Attribute steps give nothing; "current" is an ordinary tag here.
    Seen.clear();
    Doc->XPath("links/a/@href", [&](THtNode* N, bool&) { Seen << Name(N); });
    EXPECT_TRUE(Seen.isEmpty());
    // The id shows which node was visited: a callback query for "current" finds this child,
    // whereas a list query would return the start node r.
    THtXMLNode* Tagged = Doc->AddElement("current");
    Tagged->SetAttr("id", "cur");
    Doc->XPath("current", [&](THtNode* N, bool&) { Seen << Name(N); });
    EXPECT_EQ(Seen.join(','), "cur");

    // A path with "/" runs from the root.
    Seen.clear();
    ById(Doc.get(), "p2")->XPath("/links/a[@href]", [&](THtNode* N, bool&) { Seen << Name(N); });
    EXPECT_EQ(Seen.join(','), "a1,a3");
}

TEST(HtXPath, CallbackMayFreeItsNode)
{
    InitHtUtilities();
    const auto Doc = THtXMLNode::Create("<r><x id='1'/><x id='2' k=''/><y/><x id='3'/><x id='4'/></r>");
    QStringList Seen;
    // The callback may delete the node it was given, so the walk must not depend on that node
    // after the call. All four x elements are reported although three are gone afterwards.
    Doc->XPath("x", [&](THtNode* N, bool&) {
        Seen << Name(N);
        if (N->GetAttribute(u"id") != "3")
            N->Parent()->DeleteChild(N);
    });
    EXPECT_EQ(Seen.join(','), "1,2,3,4");
    EXPECT_EQ(Names(Doc->XPath("*", false)), "y,3");
    // Positions stay right while nodes go.
    const auto Doc2 = THtXMLNode::Create("<r><x id='1'/><x id='2'/><x id='3'/></r>");
    Seen.clear();
    // Once 3 is deleted, 2 becomes the last child. It must not be reported, so only 3 is expected.
    Doc2->XPath("x[last()]", [&](THtNode* N, bool&) {
        Seen << Name(N);
        N->Parent()->DeleteChild(N);
    });
    EXPECT_EQ(Seen.join(','), "3");
}

TEST(HtXPath, XPathSetCreatesMissingNodes)
{
    InitHtUtilities();
    auto Doc = THtXMLNode::CreateFromName("doc", "", nullptr);
    Doc->XPathSet("a/b", "v");
    EXPECT_EQ(Doc->Code(), "<doc><a><b>v</b></a></doc>");
    Doc->XPathSet("a/b", "w");
    EXPECT_EQ(Doc->Code(), "<doc><a><b>w</b></a></doc>");
    Doc->XPathSet("a/b/@c", "1");
    Doc->XPathSet("a/d/@e", "2");
    EXPECT_EQ(Doc->Code(), "<doc><a><b c=\"1\">w</b><d e=\"2\"/></a></doc>");
    EXPECT_EQ(Doc->Node("a/d/@e"), "2");
    Doc->SetNode("a/b", "z");
    EXPECT_EQ(Doc->Node("a/b"), "z");
}

TEST(HtXPath, XPathSetRules)
{
    InitHtUtilities();
    struct TCase
    {
        const char* XML;
        const char* Path;
        const char* Expected;
    };
    // All rows write "v". The path b changes only the first of two siblings, while //b changes
    // both, and a/b gives each of the two a elements a b of its own. A condition does not rule out
    // writing: a[0] exists, so its k attribute is set, whereas a[@k='1'] finds nothing and nothing
    // is created. For a/.. the value becomes the text of r, ahead of its child.
    const std::vector<TCase> Cases = {
        // conditions, "*" and "//" never create
        {"<r/>", "a[@k='1']", "<r/>"},
        {"<r/>", "*", "<r/>"},
        {"<r/>", "//a", "<r/>"},
        {"<r><a/></r>", "a[0]/@k", "<r><a k=\"v\"/></r>"},
        // the first match at the last step takes the value
        {"<r><b>1</b><b>2</b></r>", "b", "<r><b>v</b><b>2</b></r>"},
        // every match takes a next step
        {"<r><a/><a/></r>", "a/b", "<r><a><b>v</b></a><a><b>v</b></a></r>"},
        // a descendant step sets every match
        {"<r><a><b/></a><b/></r>", "//b", "<r><a><b>v</b></a><b>v</b></r>"},
        {"<r><a/></r>", "a/..", "<r>v<a/></r>"},
        {"<r><a/></r>", "current/@k", "<r k=\"v\"><a/></r>"},
        {"<r><a><c/></a></r>", "/a/c", "<r><a><c>v</c></a></r>"},
    };
    for (const TCase& Case : Cases) {
        const auto Doc = THtXMLNode::Create(Case.XML);
        Doc->XPathSet(Case.Path, "v");
        EXPECT_EQ(Doc->Code().toStdString(), Case.Expected) << Case.XML << " " << Case.Path;
    }
    // "/" paths are set from the root, as Node reads them.
    const auto Doc = THtXMLNode::Create("<r><a><c/></a></r>");
    auto* C = static_cast<THtXMLNode*>(Doc->NodebyName(u"a/c"));
    // Called on c, yet n is added under r beside a, not inside c.
    C->XPathSet("/n/@k", "1");
    EXPECT_EQ(Doc->Code(), "<r><a><c/></a><n k=\"1\"/></r>");
    EXPECT_EQ(C->Node("/n/@k"), "1");
}

TEST(HtXPath, HandBuiltHtmlTree)
{
    // Text steps take character data, not comments.
    THtmlNode Root("body");
    THtNode* P = Root.AddChild(THtmlNode::StaticClass());
    P->SetTag("p");
    THtNode* Comment = P->AddChild(THtmlNode::StaticClass());
    // The type sets this node apart from the text node added next, which is also untagged. The
    // step text() skips it, yet the value of p includes its content and reads ct.
    Comment->TagType = htComment;
    Comment->SetContent("c");
    THtNode* Text = P->AddChild(THtmlNode::StaticClass());
    Text->SetContent("t");
    EXPECT_EQ(Names(Root.XPath("p/text()", false)), "'t'");
    EXPECT_EQ(Root.XPathValue("p/text()"), "t");
    EXPECT_EQ(Root.XPathValue("p"), "ct");
}

// --- hostile sizes: linear walks, no native recursion per level

// "r" with Count children named Tag, numbered from 0 in "n".
std::unique_ptr<THtXMLNode> WideTree(const QString& Tag, int Count)
{
    InitHtUtilities();
    auto Doc = THtXMLNode::CreateFromName("r", "", nullptr);
    // n equals the position of the child, so a test can work out the expected attribute from an
    // index.
    for (int i = 0; i < Count; ++i)
        Doc->AddElement(Tag)->SetAttrI("n", i);
    return Doc;
}

TEST(HtXPath, LongSiblingListsStayLinear)
{
    constexpr int Count = 200000;
    const auto Doc = WideTree("item", Count);
    // Finding the last sibling anew for each of 200000 children would take about 4e10 steps, so a
    // walk has to work it out once and reuse it.
    EXPECT_EQ(Doc->XPathValue("item[last()]/@n"), QString::number(Count - 1));
    EXPECT_EQ(Doc->XPathValue("item[150000]/@n"), "150000");
    EXPECT_EQ(Doc->XPath("item[@n >= 199998]", false)->GetCount(), 2);
    int Calls = 0;
    Doc->XPath("item[last()]", [&](THtNode*, bool&) { ++Calls; });
    EXPECT_EQ(Calls, 1);
}

TEST(HtXPath, DeepTreesAndLongPaths)
{
    InitHtUtilities();
    auto Doc = THtXMLNode::CreateFromName("r", "", nullptr);
    constexpr int Depth = 100000;
    THtXMLNode* Node = Doc.get();
    for (int i = 0; i < Depth; ++i)
        Node = Node->AddElement("a");
    Node->SetAttr("id", "deep");
    EXPECT_EQ(Doc->XPath("//a", false)->GetCount(), Depth);
    EXPECT_EQ(Doc->XPathValue("//a[@id]/@id"), "deep");
    QStringList Steps;
    for (int i = 0; i < Depth; ++i)
        Steps << "a";
    EXPECT_EQ(Names(Doc->XPath(Steps.join('/'), false)), "deep");
    // The way back takes as many steps as the way down: one ".." and Depth - 1 times "/.." climb
    // from the innermost node to r, which has no id and shows as its tag.
    EXPECT_EQ(Names(Node->XPath(QString("..").repeated(1) + QString("/..").repeated(Depth - 1), false)), "r");
    int Calls = 0;
    Doc->XPath("//a", [&](THtNode*, bool&) { ++Calls; });
    EXPECT_EQ(Calls, Depth);
}

TEST(HtXPath, RepeatedDescendantStepsAreBounded)
{
    // Each "//a" would otherwise search every subtree again.
    InitHtUtilities();
    auto Doc = THtXMLNode::CreateFromName("r", "", nullptr);
    THtXMLNode* Node = Doc.get();
    for (int i = 0; i < 300; ++i)
        Node = Node->AddElement("a");
    // A match needs seven a elements above it, one for each earlier step. The nodes at levels 8 to
    // 300 of the chain qualify, which makes 293.
    EXPECT_EQ(Doc->XPath("//a//a//a//a//a//a//a//a", false)->GetCount(), 300 - 7);
}

TEST(HtXPath, NestedConditionsAreBounded)
{
    InitHtUtilities();
    const auto Doc = THtXMLNode::Create("<r><a><a><a/></a></a></r>");
    EXPECT_EQ(Names(Doc->XPath("a[a[a]]", false)), "a");
    EXPECT_EQ(Doc->XPath("a[a[a[a]]]", false)->GetCount(), 0);
    // Far past the nesting limit: compiles and matches nothing.
    constexpr int Levels = 20000;
    const QString Deep = QString("a[").repeated(Levels) + "a" + QString("]").repeated(Levels);
    EXPECT_EQ(Doc->XPath(Deep, false)->GetCount(), 0);
    EXPECT_EQ(Doc->XPathValue(Deep), "");
    // Within the limit nesting still works.
    auto Chain = THtXMLNode::CreateFromName("r", "", nullptr);
    THtXMLNode* Node = Chain.get();
    for (int i = 0; i < XPathMaxConditionDepth + 2; ++i)
        Node = Node->AddElement("a");
    // With Inner brackets the path needs Inner + 1 nested elements, that is
    // XPathMaxConditionDepth, and the chain above has two more. Only the topmost a is a child of
    // the start node, so the count is 1.
    const int Inner = XPathMaxConditionDepth - 1;
    const QString Nested = QString("a[").repeated(Inner) + "a" + QString("]").repeated(Inner);
    EXPECT_EQ(Chain->XPath(Nested, false)->GetCount(), 1);
}

TEST(HtXPath, StepsAfterDescendantStepsKeepDocumentOrder)
{
    InitHtUtilities();
    const auto Doc = THtXMLNode::Create("<r id='r'><a id='a1'><a id='a2'><c id='c2'/></a><c id='c1'/></a>"
                                        "<b id='b1'/><a id='a3'><b id='b2'/></a></r>");
    // In //a/c, a1 comes before a2, but its child c1 comes after c2, which lies inside a2. Joining
    // the results parent by parent would give c1,c2, which is not document order. The same holds
    // for //c/../..: c2 leads to a1 and c1 to r, and r comes first in the document. FirstOnly has
    // to respect this too and cannot simply take the first node reached.
    const struct
    {
        const char* Path;
        bool FirstOnly;
        const char* Expected;
    } Cases[] = {
        {"//a/c", false, "c2,c1"}, {"//a/c", true, "c2"},        {"//b/..", false, "r,a3"},
        {"//b/..", true, "r"},     {"//c/../..", false, "r,a1"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Names(Doc->XPath(Case.Path, Case.FirstOnly)).toStdString(), Case.Expected) << Case.Path;
}

TEST(HtXPath, ParentStepsOverWideTrees)
{
    // Every sibling leads back to the same parent, which is searched once.
    constexpr int Count = 20000;
    const auto Doc = WideTree("b", Count);
    THtXMLNode* X = Doc->AddElement("x");
    X->AddElement("b")->SetAttr("id", "inner");
    // The parents of the b elements are r and x; only r has an x child, and that leads to inner.
    // Without merging equal parents, r would be searched 20000 times, about 4e8 steps.
    EXPECT_EQ(Names(Doc->XPath("//b/../x/b", false)), "inner");
    EXPECT_EQ(Names(Doc->XPath("//b/..", false)), "r,x");
    EXPECT_EQ(Doc->XPath("//b/../b", false)->GetCount(), Count + 1);
    EXPECT_EQ(Doc->XPathValue("//b/../x/b/@id"), "inner");
    int Calls = 0;
    Doc->XPath("//b/../x/b", [&](THtNode*, bool&) { ++Calls; });
    EXPECT_EQ(Calls, 1);
}

TEST(HtXPath, SetterDoesNotSearchWhatItMade)
{
    // The parent of each "b" gets an "x/b"; the new "b" has a parent too.
    InitHtUtilities();
    const auto Doc = THtXMLNode::Create("<r><b/><b/></r>");
    // Both b elements have the parent r, so one x with one b is made. If the new b were searched
    // in turn, its parent x would get an x/b as well, and so on without end.
    Doc->XPathSet("//b/../x/b", "v");
    EXPECT_EQ(Doc->Code(), "<r><b/><b/><x><b>v</b></x></r>");
    const auto Wide = WideTree("b", 20000);
    Wide->XPathSet("//b/../x/b", "v");
    EXPECT_EQ(Wide->XPath("x/b", false)->GetCount(), 1);
}

TEST(HtXPath, WorkPerEvaluationIsBounded)
{
    // Each sibling searches all its siblings: 4e8 steps.
    const auto Doc = WideTree("b", 20000);
    // The tree has no x, so no early match cuts the work short: the condition of each b runs
    // through all 20000 siblings before it fails.
    const QString Path = QStringLiteral("//b[../x]");
    const QString Message = QStringLiteral("XPath expression too complex: ") + Path;
    const std::vector<std::function<void()>> Evaluations = {
        [&] { Doc->XPath(Path, false); },
        [&] { Doc->XPathValue(Path); },
        [&] { Doc->XPath(Path, THtNodeProcRef([](THtNode*, bool&) {})); },
        [&] { Doc->XPathSet(Path, "v"); },
    };
    for (const auto& Evaluate : Evaluations) {
        // Caught by hand so that the message can be compared. The failure line is reached only
        // when nothing was thrown.
        try {
            Evaluate();
            ADD_FAILURE() << "no error";
        } catch (const EXPathTooComplex& E) {
            EXPECT_EQ(E.Message(), Message);
        }
    }
    // The budget is per evaluation: the next one starts afresh.
    EXPECT_EQ(Doc->XPath("b[last()]", false)->GetCount(), 1);
    // Linear walks of large documents stay within it.
    EXPECT_EQ(WideTree("b", 300000)->XPath("//b", false)->GetCount(), 300000);
}

}  // namespace
