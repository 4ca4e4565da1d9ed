/*
 * Checks the trees the HTML parser builds, mostly by writing a tree as one line of text and
 * comparing it with an expected string. The table tests hand pairs of input and expected text to
 * ExpectDumps, which parses each input, dumps the result and compares. Where the text cannot show
 * the point, a test walks the nodes itself: nesting depth, node class, raw script bodies, parent
 * and sibling links. The registry tests put a root in place that picks element classes from its
 * own registry, and some of their nodes report to the shared list GClosed. Tests that build a
 * THtmlNode root themselves call InitHtUtilities first.
 */
#include "node_test_support.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// The tree as text: tag[attributes](children), texts quoted, comments "!".
QString Dump(const THtNode* Node)
{
    QString Result;
    // Texts are told by TagType and comments by their tag, and both print Content(). The content
    // of an element is not printed, so a script with a body dumps as plain script and its body
    // needs a check of its own.
    if (Node->TagType == htString) {
        Result = '"' + Node->Content() + '"';
    } else if (Node->Tag() == u"!") {
        Result = "!" + Node->Content();
    } else {
        Result = Node->Tag();
        // Attributes() may be null, and an empty list prints no brackets. A valueless attribute
        // prints as its bare name, so c and c= stay distinct in the dump.
        if (const THtAttributes* Attrs = Node->Attributes(); Attrs && Attrs->Count() > 0) {
            QStringList Parts;
            for (const THtAttribute& A : Attrs->List())
                Parts << (A.Valueless ? A.Name : A.Name + "=" + A.Value);
            Result += "[" + Parts.join(' ') + "]";
        }
    }
    // Runs for each kind of node, so children that ended up under a text or a comment would show
    // in the dump and not vanish from it.
    if (Node->Count() > 0) {
        QStringList Children;
        for (int i = 0; i < Node->Count(); ++i)
            Children << Dump(Node->GetNode(i));
        Result += "(" + Children.join(',') + ")";
    }
    return Result;
}

QString ParseDump(const QString& HTML)
{
    // The parsed tree lives until the end of this statement, which is long enough because Dump
    // returns a string of its own.
    return Dump(Parsed(HTML).get());
}

struct TCase
{
    QString Input;
    QString Expected;
};

void ExpectDumps(const std::vector<TCase>& Cases)
{
    // EXPECT_EQ lets the remaining cases run after a mismatch, and the input is printed because
    // the two dumps alone do not tell which case failed.
    for (const TCase& Case : Cases)
        EXPECT_EQ(ParseDump(Case.Input), Case.Expected) << Case.Input.toStdString();
}

// A start tag can end an open element: p ends p, li ends li, dt and dd end each other, a ends a. A
// div ends an open p too, but a table stays inside it. An inner list shields the item around it:
// in the fourth case li b opens inside the inner ul, and only li d, coming after </ul>, ends li a.
TEST(HtmlTreeBuilder, ImpliedEnds)
{
    // Input without html or body tags dumps with body as the root. With such a tag in the input
    // the root has no tag, so the dump starts with a bare parenthesis, as in the case with
    // <html><head>.
    ExpectDumps({
        {"<p>a<p>b", R"(body(p("a"),p("b")))"},
        {"<p>a<div>b</div>", R"(body(p("a"),div("b")))"},
        {"<ul><li>a<li>b</ul>", R"(body(ul(li("a"),li("b"))))"},
        {"<ul><li>a<ul><li>b<li>c</ul><li>d</ul>", R"(body(ul(li("a",ul(li("b"),li("c"))),li("d"))))"},
        {"<dl><dt>a<dd>b<dt>c</dl>", R"(body(dl(dt("a"),dd("b"),dt("c"))))"},
        {"<a href=x>1<a href=y>2", R"(body(a[href=x]("1"),a[href=y]("2")))"},
        {"<html><head><title>t</title><p>x", R"((html(head(title("t")),p("x"))))"},
        {"<p>a<table><tr><td>b</td></tr></table>", R"(body(p("a",table(tr(td("b"))))))"},
        {"<p>a<span>b<p>c", R"(body(p("a",span("b")),p("c")))"},
    });
}

// Content in a table without rows gets the tr and td it lacks, while a tbody is not added. In the
// third case the implied cell holds p a, and td b then starts a row of its own, not a second cell.
// A div after </td> while the row is open goes back into the cell just closed.
TEST(HtmlTreeBuilder, ImpliedRowsAndCells)
{
    ExpectDumps({
        {"<table><td>x</table>", R"(body(table(tr(td("x")))))"},
        {"<table><p>x</table>", R"(body(table(tr(td(p("x"))))))"},
        // A cell after the implied one ends only that cell, not the document.
        {"<table><p>a<td>b</table>c", R"(body(table(tr(td(p("a"))),tr(td("b"))),"c"))"},
        {"<table><tr><td>a<td>b<tr><td>c</table>", R"(body(table(tr(td("a"),td("b")),tr(td("c")))))"},
        {"<table><tbody><tr><td>a</td></tr><tbody><tr><td>b</table>",
         R"(body(table(tbody(tr(td("a"))),tbody(tr(td("b"))))))"},
        {"<table><tr><td>a</td><div>b</div></tr></table>", R"(body(table(tr(td("a",div("b"))))))"},
        // The end of the table inside the cell so reached ends the table.
        {"<table><tr><td>a</td><div>b</table>after", R"(body(table(tr(td("a",div("b")))),"after"))"},
        {"<table><tr><td>a<table><tr><td>b</table>c</table>", R"(body(table(tr(td("a",table(tr(td("b"))),"c")))))"},
    });
}

// The element a start tag closes is found however deep the elements
// between them nest, and only where it is open.
TEST(HtmlTreeBuilder, ImpliedEndsThroughDeepNesting)
{
    // Closed and Ends print the 100 spans around whatever stands between them. The three counts
    // have to stay equal, or the expected text no longer matches the input.
    const QString Spans = QStringLiteral("<span>").repeated(100);
    const QString Closed = QStringLiteral("span(").repeated(100);
    const QString Ends = QStringLiteral(")").repeated(100);
    ExpectDumps({
        {"<p>" + Spans + "a<div>b", "body(p(" + Closed + "\"a\"" + Ends + "),div(\"b\"))"},
        {"<a>" + Spans + "a<a>b", "body(a(" + Closed + "\"a\"" + Ends + "),a(\"b\"))"},
        {"<ul><li>" + Spans + "a<li>b", "body(ul(li(" + Closed + "\"a\"" + Ends + "),li(\"b\")))"},
        {"<dl><dd>" + Spans + "a<dt>b", "body(dl(dd(" + Closed + "\"a\"" + Ends + "),dt(\"b\")))"},
        {"<table><tr><td>" + Spans + "a<td>b</table>",
         "body(table(tr(td(" + Closed + "\"a\"" + Ends + "),td(\"b\"))))"},
        // Not open: nothing closes, however deep.
        {Spans + "<li>a<dd>b<td>c", "body(" + Closed + "li(\"a\",dd(\"b\",td(\"c\")))" + Ends + ")"},
        // Open only outside a cell: the cell keeps what starts in it.
        {"<p>a<table><tr><td>" + Spans + "<p>b</table>",
         "body(p(\"a\",table(tr(td(" + Closed + "p(\"b\")" + Ends + ")))))"},
        // Closed again before the start tag: nothing to close.
        {"<div><p>a</p>" + Spans + "<div>b", "body(div(p(\"a\")," + Closed + "div(\"b\")" + Ends + "))"},
    });
}

// Once a row has closed, text and elements put straight into the table move out and follow it as
// siblings. Blanks and comments stay where they are, and so does a span holding just a blank. The
// input ahead of the first row lands in front of the table. In the last case </b> inside the cell
// does not reach the b around the table, so d stays in the cell.
TEST(HtmlTreeBuilder, TableFosterRules)
{
    ExpectDumps({
        {"<table><tr><td>a</td></tr>text</table>", R"(body(table(tr(td("a"))),"text"))"},
        {"<table><tr><td>a</td></tr><div>d</div></table>", R"(body(table(tr(td("a"))),div("d")))"},
        {"<table><tr><td>a</td></tr><div>d</table>", R"(body(table(tr(td("a"))),div("d")))"},
        {"<table><tbody><input name=x><tr><td>a</td></tr></tbody></table>",
         R"(body(input[name=x],table(tbody(tr(td("a"))))))"},
        {"<div>1<table><tbody><tr><td>a</td></tr>t<b>x</b><span> </span></tbody></table>2</div>",
         R"(body(div("1",table(tbody(tr(td("a")),span(" "))),"t",b("x"),"2")))"},
        {"<table> <tr> <td>a</td> </tr> <!--c--></table>", R"(body(table(" ",tr(" ",td("a")," ")," ",!c)))"},
        {"<table><tr>t<td>a</td></tr></table>", R"(body(table(tr(td("a"))),"t"))"},
        // Each table repairs what its own parts were given.
        {"<table><tr><td><table><tr><td>a</td></tr>x</table></td></tr></table>",
         R"(body(table(tr(td(table(tr(td("a"))),"x")))))"},
        {"<table><tr><td><table><tr><td>a</td></tr></table></td></tr>y</table>",
         R"(body(table(tr(td(table(tr(td("a")))))),"y"))"},
        {"<b>a<table><tr><td>c</b>d</td></tr></table>", R"(body(b("a",table(tr(td("c","d"))))))"},
    });
}

// In the first case </b> also ends the i inside it, and the i opens again after the b with its
// attributes copied, so c stays in an i and d, after </i>, does not. In the second case i and u
// both reopen, in their old nesting. An end tag for something never opened is dropped.
TEST(HtmlTreeBuilder, MisnestedFormattingReopens)
{
    ExpectDumps({
        {"<b class=x><i id=y>a</b>c</i>d", R"(body(b[class=x](i[id=y]("a")),i[id=y]("c"),"d"))"},
        {"<p><b>a<i>b<u>c</b>d</p>", R"(body(p(b("a",i("b",u("c"))),i(u("d")))))"},
        {"<b>a</i>b</b>", R"(body(b("a","b")))"},
    });
}

// A dropped end tag still splits the text around it, which is why a and b appear as two texts.
// Whether a tag is dropped depends on what lies between: </span> does not reach through an open
// div, but </div> does end an open span.
TEST(HtmlTreeBuilder, IgnoredEndTags)
{
    ExpectDumps({
        {"<p>a</div>b</p>c", R"(body(p("a","b"),"c"))"},
        {"<span><div>a</span>b</div>c", R"(body(span(div("a","b"),"c")))"},
        {"<div><span>a</div>b", R"(body(div(span("a")),"b"))"},
        {"<table><tr><td>a</p>b</td></tr></table>", R"(body(table(tr(td("a","b")))))"},
        {"</x>a", R"(body("a"))"},
    });
}

// How deep the first-child chain of divs goes below Node.
int DivDepth(const THtNode* Node)
{
    // Node itself is not counted. The walk stops at the first node whose first child is missing or
    // not a div, so divs further along a sibling list do not add to the result.
    int Depth = 0;
    while (Node->Count() > 0 && Node->GetNode(0)->Tag() == u"div") {
        Node = Node->GetNode(0);
        ++Depth;
    }
    return Depth;
}

int MaxDepth(const THtNode* Top)
{
    int Deepest = 0;
    // Keeps its own stack instead of recursing, so a tree far deeper than expected gives a failed
    // check and not an exhausted call stack. Each entry carries its depth, so the order of visits
    // does not matter.
    std::vector<std::pair<const THtNode*, int>> Stack{{Top, 0}};
    while (!Stack.empty()) {
        // Copies the entry, because pop_back destroys the original and the pushes below may move
        // the storage.
        const auto [Node, Depth] = Stack.back();
        Stack.pop_back();
        Deepest = std::max(Deepest, Depth);
        for (int i = 0; i < Node->Count(); ++i)
            Stack.push_back({Node->GetNode(i), Depth + 1});
    }
    return Deepest;
}

TEST(HtmlTreeBuilder, NestingIsCappedAt256)
{
    // The first 254 divs form a plain chain. The other 46 become 23 pairs of a div within a div,
    // all placed in the div of level 254, so no branch goes below level 256: 254 + 2 * 23 = 300.
    const auto Root = Parsed(QStringLiteral("<div>").repeated(300));
    EXPECT_EQ(DivDepth(Root.get()), 256);
    const THtNode* Level254 = Root.get();
    for (int i = 0; i < 254; ++i)
        Level254 = Level254->GetNode(0);
    ASSERT_EQ(Level254->Count(), 23);  // the div of level 255 and 22 pairs
    // Starts at 1 because child 0 continues the chain that DivDepth has measured.
    for (int i = 1; i < Level254->Count(); ++i) {
        const THtNode* Pair = Level254->GetNode(i);
        // Has to stop the test on failure, since the next line reads child 0.
        ASSERT_EQ(Pair->Count(), 1);
        EXPECT_EQ(Pair->GetNode(0)->Count(), 0);
    }
    // Hostile depths end quietly.
    const auto Deep = Parsed(QStringLiteral("<span><b>").repeated(50000) + "x");
    // 100000 elements are opened here. The bound lies a little above 256 because MaxDepth counts
    // nodes of each kind, the text included, and not just elements.
    EXPECT_LE(MaxDepth(Deep.get()), 260);
}

// The attributes of a second body go to the first one, where a name already present keeps its
// value: class=a stays and id=c is added. The second body still becomes an element, nested and
// without attributes.
TEST(HtmlTreeBuilder, RepeatedBodyGivesItsAttributes)
{
    const auto Root = Parsed("<html><body class=a><p>x</p><body class=b id=c>y</body></html>");
    EXPECT_EQ(Dump(Root.get()), R"((html(body[class=a id=c](p("x"),body("y")))))");
    EXPECT_EQ(ParseDump("<body><body bgcolor=red>x"), R"((body[bgcolor=red](body("x"))))");
}

// A cell shields the item around its table: li c opens inside the cell without ending li a, while
// li d after the table does end it. The list that holds such a cell item is marked by
// HasCellItems.
TEST(HtmlTreeBuilder, ListItemsInsideCells)
{
    const auto Root = Parsed("<ul><li>a<table><tr><td>b<li>c</td></tr></table><li>d</ul>");
    EXPECT_EQ(Dump(Root.get()), R"(body(ul(li("a",table(tr(td("b",li("c"))))),li("d"))))");
    EXPECT_TRUE(Root->GetNode(0)->HasCellItems);
}

TEST(HtmlTreeBuilder, ParsedTextAndRawBodies)
{
    ExpectDumps({
        {"plain text", R"(body("plain text"))"},
        {"<script>if (a<b) {}</script><style>p{}</style>", R"(body(script,style))"},
        {"<!DOCTYPE html><html><body>x</body></html>", R"((html(body("x"))))"},
    });
    // Checks the body directly, since Dump leaves it out. The < in a<b must not start a tag: a
    // script's text runs up to </script> and becomes the node's own content, not a child.
    const auto Root = Parsed("<script type=t>if (a<b) {}</script>");
    const THtNode* Script = Root->GetNode(0);
    EXPECT_EQ(Script->Content(), "if (a<b) {}");
    EXPECT_EQ(Script->TagType, htScript);
    EXPECT_EQ(Script->GetAttribute(u"type"), "t");
}

TEST(HtmlTreeBuilder, BrowserText)
{
    InitHtUtilities();
    THtmlNode Root;
    // Browser text differs from Parse in how it treats source: here it takes no children and x
    // follows it, while Parse in the last check puts x inside. The number 150 gives the en dash,
    // the character windows-1252 has at that code.
    Root.ParseBrowserText("<p>&#150;</p><video><source src=a>x</video><select><option>a<option>b</select>");
    EXPECT_EQ(Dump(&Root), QStringLiteral(R"(body(p("–"),video(source[src=a],"x"),select(option("a"),option("b"))))"));
    EXPECT_EQ(ParseDump("<video><source src=a>x</video>"), R"(body(video(source[src=a]("x"))))");
}

TEST(HtmlTreeBuilder, InnerOuterAndAddedHtml)
{
    InitHtUtilities();
    auto Root = Parsed("<table id=t></table><div id=d></div><p id=p>old</p>");
    auto* Table = Root->GetNode(0);
    // The markup is parsed as the inside of the table, so the rows attach to it directly, and the
    // table keeps its own attributes.
    Table->SetInnerHTML("<tr><td>a</td></tr><tr><td>b</td></tr>");
    EXPECT_EQ(Dump(Table), R"(table[id=t](tr(td("a")),tr(td("b"))))");
    auto* Div = Root->GetNode(1);
    // The </div> ends the parse of this div, and the c after it is dropped. In the cell further
    // down </td> is passed over instead and b is kept.
    Div->SetInnerHTML("<p>a<p>b</div>c");
    EXPECT_EQ(Dump(Div), R"(div[id=d](p("a"),p("b")))");
    auto* P = Root->GetNode(2);
    // The node itself turns into the span, so P stays usable and the old id goes. The doctype and
    // the blanks ahead of the element are skipped.
    P->SetOuterHTML("<!DOCTYPE x> \n<span class=c>t</span>");
    EXPECT_EQ(Dump(P), R"(span[class=c]("t"))");
    // New nodes go after the existing children, and the first of them is returned.
    THtmlNode* First = Div->AddHTML("<b>x</b><i>y</i>");
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Tag(), "b");
    EXPECT_EQ(Dump(Div), R"(div[id=d](p("a"),p("b"),b("x"),i("y")))");
    EXPECT_EQ(Div->AddHTML(""), nullptr);
    // End tags of elements around the node do not end its parse.
    auto Cell = Parsed("<table><tr><td>x</td></tr></table>");
    THtmlNode* Td = Cell->GetNode(0)->GetNode(0)->GetNode(0);
    Td->SetInnerHTML("a</td>b");
    EXPECT_EQ(Dump(Td), R"(td("a","b"))");
    // The parsed attributes replace the old list, so class=c is gone, and the quotes around 2 are
    // not part of the value.
    P->ParseAttributes("a=1 b='2' c");
    EXPECT_EQ(Dump(P), R"(span[a=1 b=2 c]("t"))");
}

TEST(HtmlTreeBuilder, MetaCharsetReencodesTheParsedPart)
{
    InitHtUtilities();
    // Each of the six bytes is 0xC0 or higher, where Latin-1 and windows-1252 agree, so fromLatin1
    // yields the same characters as a 1252 reading.
    const QString Russian = QString::fromLatin1("\xCF\xF0\xE8\xE2\xE5\xF2");  // "Привет" in 1251, read as 1252
    const QString HTML =
        "<title>" + Russian + "</title><meta charset=windows-1251><p title=" + Russian + ">" + Russian + "</p>";
    auto Root = Parsed("<div></div>");
    // The title stands before the meta tag and is already built when the charset becomes known,
    // yet it has to come out converted as well. The p shows that attribute values are converted
    // along with texts.
    Root->GetNode(0)->SetInnerHTML(HTML);
    const QString Expected =
        QStringLiteral(R"(div(title("Привет"),meta[charset=windows-1251],p[title=Привет]("Привет")))");
    EXPECT_EQ(Dump(Root->GetNode(0)), Expected);
    // Parse re-encodes no nodes built before the declaration.
    EXPECT_EQ(ParseDump(HTML),
              QStringLiteral(R"(body(title("%1"),meta[charset=windows-1251],p[title=Привет]("Привет")))").arg(Russian));
}

// Node classes for the registry tests: the root answers from its own
// registry, and elements record when they are closed.
std::vector<QString> GClosed;

// Appends to GClosed, which outlives a single test, so a test that reads the list has to clear it
// before parsing. An element without an id adds an empty entry.
class TRecordingNode : public THtmlNode
{
    HT_NODE_CLASS(TRecordingNode)

public:
    void AfterParse() override { GClosed.push_back(Id()); }
};

// Has no behaviour of its own. It exists so that ClassType() shows which registration answered,
// and TSvgNode serves the same end.
class TSentinelNode : public THtmlNode
{
    HT_NODE_CLASS(TSentinelNode)
};

class TSvgNode : public THtmlNode
{
    HT_NODE_CLASS(TSvgNode)
};

// Answers class lookups from a registry that belongs to this one root, so what one test registers
// cannot leak into another. The registry starts without registrations from the test, and classes
// have to be registered before Parse asks for them.
class TRegistryRoot : public THtmlNode
{
    HT_NODE_CLASS(TRegistryRoot)

public:
    THtNodeClass GetElementClass(const QString& Tag, THtNode*) override { return Registry.GetElementClass(Tag); }
    TElementClasses Registry;
};

TEST(HtmlTreeBuilder, SvgNamesOutsideSvgGetTheSentinelClass)
{
    InitHtUtilities();
    TRegistryRoot Root;
    Root.Registry.RegisterClass("", THtmlNode::StaticClass());
    Root.Registry.RegisterClass("rect", TSvgNode::StaticClass());
    // A rect outside svg is looked up under this reserved name instead of its own, so TSvgNode
    // does not answer for it although rect is registered. The node's Tag() remains rect.
    Root.Registry.RegisterClass("dud-unregistered-tag-sentinel-4b6f2b", TSentinelNode::StaticClass());
    Root.Parse("<svg><rect/></svg><rect/>");
    // Guards the GetNode calls below, which need both the svg and the second rect.
    ASSERT_EQ(Root.Count(), 2);
    EXPECT_EQ(Root.GetNode(0)->GetNode(0)->ClassType(), TSvgNode::StaticClass());
    EXPECT_EQ(Root.GetNode(1)->Tag(), "rect");
    EXPECT_EQ(Root.GetNode(1)->ClassType(), TSentinelNode::StaticClass());

    // Nothing under the sentinel: the "*" class answers.
    TRegistryRoot Other;
    Other.Registry.RegisterClass("", THtmlNode::StaticClass());
    Other.Registry.RegisterClass("*", TRecordingNode::StaticClass());
    Other.Registry.RegisterClass("rect", TSvgNode::StaticClass());
    Other.Parse("<rect/>");
    EXPECT_EQ(Other.GetNode(0)->ClassType(), TRecordingNode::StaticClass());
    // No text class: texts are dropped.
    TRegistryRoot NoText;
    NoText.Parse("<p>x</p>");
    EXPECT_EQ(Dump(&NoText), "body(p)");
}

TEST(HtmlTreeBuilder, AfterParseOnlyOnRealEnds)
{
    InitHtUtilities();
    TRegistryRoot Root;
    Root.Registry.RegisterClass("", THtmlNode::StaticClass());
    Root.Registry.RegisterClass("*", TRecordingNode::StaticClass());
    GClosed.clear();
    // Inner elements are recorded before outer ones: </div> yields 3 and then d. The span is still
    // open when the input ends, and that counts as an end too, so 4 is recorded last.
    Root.Parse("<div id=d><p id=1>a<p id=2>b</p><p id=3>c</div><span id=4>open");
    // p 1 is closed by the start of p 2; p 3 by the end tag of its parent.
    EXPECT_EQ(GClosed, (std::vector<QString>{"2", "3", "d", "4"}));
}

// Every child links back to its parent and to its next sibling.
bool LinksConsistent(const THtNode* Top)
{
    // Children are pushed once their own links have been checked. The links of Top itself are not
    // looked at, so Top may be any node of a larger tree.
    std::vector<const THtNode*> Stack{Top};
    while (!Stack.empty()) {
        const THtNode* Node = Stack.back();
        Stack.pop_back();
        for (int i = 0; i < Node->Count(); ++i) {
            const THtNode* Child = Node->GetNode(i);
            if (Child->Parent() != Node
                || Child->NextSibling() != (i + 1 < Node->Count() ? Node->GetNode(i + 1) : nullptr))
                return false;
            Stack.push_back(Child);
        }
    }
    return true;
}

// Markup soup: HTML mode never raises, every prefix ends quietly, and the
// repairs leave a consistent tree.
TEST(HtmlTreeBuilder, MalformedInputNeverRaises)
{
    InitHtUtilities();
    // Many pieces are only half of a construct, such as an opening quote, a bare <!-- or &#x, so
    // that joining them at random also yields unfinished tags, comments and entities.
    const std::vector<QString> Pieces = {"<",
                                         ">",
                                         "</",
                                         "/>",
                                         "<table>",
                                         "</table>",
                                         "<tr>",
                                         "</tr>",
                                         "<td>",
                                         "</td>",
                                         "<tbody>",
                                         "<th>",
                                         "<b>",
                                         "</b>",
                                         "<i x=1>",
                                         "</i>",
                                         "<p>",
                                         "</p>",
                                         "<div>",
                                         "</div>",
                                         "<li>",
                                         "<ul>",
                                         "</ul>",
                                         "<dd>",
                                         "<dt>",
                                         "<dl>",
                                         "<span>",
                                         "</span>",
                                         "<body class=a>",
                                         "<html>",
                                         "</html>",
                                         "<head>",
                                         "<title>",
                                         "<input>",
                                         "<br>",
                                         "<svg>",
                                         "<rect/>",
                                         "<!--",
                                         "-->",
                                         "<![CDATA[",
                                         "]]>",
                                         "<?",
                                         "?>",
                                         "<!DOCTYPE",
                                         "<script>",
                                         "</script>",
                                         "<style>",
                                         "&",
                                         "&#",
                                         "&#x",
                                         "&amp",
                                         ";",
                                         "\"",
                                         "'",
                                         "=",
                                         " ",
                                         "\n",
                                         "text",
                                         "<select>",
                                         "<option>",
                                         "<form>",
                                         "<a>",
                                         "</a>",
                                         "<font>",
                                         "<caption>",
                                         "<colgroup>",
                                         "<col>",
                                         "<meta charset=windows-1251>",
                                         "\u00E9",
                                         "<textarea>"};
    // The fixed seed repeats the same soups on each run. The engine's numbers are set by the
    // standard but the distribution's are not, so another standard library may produce other
    // soups.
    std::mt19937 Random(99);
    for (int Round = 0; Round < 1500; ++Round) {
        QString Soup;
        const int Count = std::uniform_int_distribution<int>(1, 60)(Random);
        for (int i = 0; i < Count; ++i)
            Soup += Pieces[std::size_t(std::uniform_int_distribution<int>(0, int(Pieces.size()) - 1)(Random))];
        THtmlNode Root;
        ASSERT_NO_THROW(Root.Parse(Soup)) << Soup.toStdString();
        ASSERT_TRUE(LinksConsistent(&Root)) << Soup.toStdString();
        // Parses again into a root that is already filled, so the old children have to be replaced
        // cleanly. Cutting the soup in half can also split it in the middle of a tag.
        ASSERT_NO_THROW(Root.ParseBrowserText(Soup.left(Soup.size() / 2))) << Soup.toStdString();
        ASSERT_TRUE(LinksConsistent(&Root)) << Soup.toStdString();
        if (Root.Count() > 0) {
            // First is used again after its content and then the node itself have been replaced,
            // so both setters have to keep the object alive and linked into Root.
            THtmlNode* First = Root.GetNode(0);
            ASSERT_NO_THROW(First->SetInnerHTML(Soup)) << Soup.toStdString();
            ASSERT_NO_THROW(First->SetOuterHTML(Soup)) << Soup.toStdString();
            ASSERT_TRUE(LinksConsistent(&Root)) << Soup.toStdString();
        }
    }
}

TEST(HtmlTreeBuilder, EveryPrefixEndsQuietly)
{
    InitHtUtilities();
    const QString Doc = "<!DOCTYPE html><html><head><title>t &amp; u</title><style>p{}</style></head><body>"
                        "<table><tr><td>a<b>b</td></tr></table><!-- c --><p title='x'>&#x1F600;<br/>"
                        "<script>if (a<b) {}</script></p></body></html>";
    // The bound is inclusive, so the run goes from empty input to the whole document. Between them
    // the cuts fall inside the doctype, an entity, a quoted value, the comment and the script
    // body.
    for (qsizetype Cut = 0; Cut <= Doc.size(); ++Cut) {
        THtmlNode Root;
        ASSERT_NO_THROW(Root.Parse(Doc.left(Cut))) << Cut;
        ASSERT_TRUE(LinksConsistent(&Root)) << Cut;
    }
}

}  // namespace
