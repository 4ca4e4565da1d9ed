/*
 * Checks what the node classes write as HTML and as text. Trees are built by hand with AddElement,
 * AddText and AddNodeOfType, or by Parse, and the output is compared with exact strings. The
 * compact and indented writers and the text extractions treat blanks, links, noscript and table
 * cells differently, so one tree has several right results. Formatted and FastText supply the
 * string builder that the streaming writers need, and the round trip compares DumpStructure of a
 * first and a second parse.
 */
#include "node_test_support.h"

#include "pressbench/dom/html_serialise.h"

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

THtNode* AddNodeOfType(THtNode* Parent, THTMLTokenType Type, const QString& Content, const QString& Tag = QString())
{
    // Tag, type and content are set separately, so a test can make combinations such as a comment
    // without a tag or a directive tagged "?". No parser is involved, and a failure points at the
    // writer.
    THtNode* Node = Parent->AddChild(THtmlNode::StaticClass());
    Node->SetTag(Tag);
    Node->TagType = Type;
    Node->SetContent(Content);
    return Node;
}

THtNode* AddText(THtNode* Parent, const QString& Text)
{
    return AddNodeOfType(Parent, htString, Text);
}

QString Outer(THtNode* Node)
{
    return Node->AsHtmlNode()->GetOuterHTML();
}

QString Formatted(THtmlNode& Node, int Spaces = 2)
{
    TFastString FS;
    // The writer takes AfterBlock by reference and carries it from node to node, so it has to be a
    // variable here. Level 0 puts the root's children one step in; FormattedOutputOfHandBuiltTrees
    // passes -1 to start them at the left edge.
    bool AfterBlock = false;
    Node.FastFormattedHTML(FS, 0, Spaces, AfterBlock);
    return FS.AsString();
}

QString FastText(THtmlNode& Node)
{
    TFastString FS;
    Node.FastInnerText(FS);
    return FS.AsString();
}

// The structure of a subtree: tags, attributes, kinds and texts.
QString DumpStructure(const THtNode* Node)
{
    QString Result;
    // A node without a tag is shown by its type number and content. A paragraph holding the text x
    // thus reads "p(#n[x])", where n is the number of htString.
    if (Node->Tag().isEmpty())
        Result = QStringLiteral("#%1[%2]").arg(int(Node->TagType)).arg(Node->Content());
    else
        Result = Node->Tag();
    // Attributes are listed in their stored order, so two trees that differ in it give different
    // strings.
    if (const THtAttributes* Attributes = Node->Attributes())
        for (const THtAttribute& A : Attributes->List())
            Result += QStringLiteral(" %1=%2").arg(A.Name, A.Value);
    // A tagged node with content of its own, such as a script, gets it in braces, which keeps it
    // apart from its children.
    if (!Node->Tag().isEmpty() && !Node->Content().isEmpty())
        Result += QStringLiteral(" {%1}").arg(Node->Content());
    if (Node->Count() > 0) {
        QStringList Children;
        // Recursive, so meant for shallow documents and not for the deep trees tested further
        // down.
        for (int i = 0; i < Node->Count(); ++i)
            Children << DumpStructure(Node->GetNode(i));
        Result += u'(' + Children.join(u',') + u')';
    }
    return Result;
}

// Writes its own text instead of the base serialisation, as the layout's
// text elements do.
class TTemplateText : public THtmlNode
{
    HT_NODE_CLASS(TTemplateText)

public:
    // Returning false makes the base write nothing more for this node: the expected output holds
    // "[x<y]" once, neither escaped nor followed by the content.
    bool WriteHTMLStart(TFastString& FS) override
    {
        FS.Add(QStringLiteral("[") + Content() + u']');
        return false;
    }
    bool InnerTextOwnPart(QString& Text) override
    {
        // Upper case sets this text apart from the raw one, so a test can tell which method was
        // called.
        Text += Content().toUpper();
        return false;
    }
    bool RawInnerTextOwnPart(TFastString& FS) override
    {
        FS.Add(Content());
        return false;
    }
};

}  // namespace

TEST(HtmlSerialise, CompactOutputOfHandBuiltTrees)
{
    struct TCase
    {
        const char* Name;
        std::function<void(THtmlNode& Root)> Build;
        const char16_t* Expected;
    };
    const std::vector<TCase> Cases = {
        {"text with a less-than sign",
         [](THtmlNode& R) { AddText(AddElement(&R, QStringLiteral("p")), QStringLiteral("a<b & c\u00A0d")); },
         u"<p>a&lt;b &amp; c&nbsp;d</p>"},
        {"empty div, br, img with attributes",
         [](THtmlNode& R) {
             // A void tag is closed with "/>", while an empty div gets an end tag.
             AddElement(&R, QStringLiteral("div"));
             AddElement(&R, QStringLiteral("br"));
             THtNode* Img = AddElement(&R, QStringLiteral("img"));
             Img->SetAttr(QStringLiteral("src"), QStringLiteral("a.png"));
             Img->SetAttr(QStringLiteral("alt"), QStringLiteral("say \"hi\""));
         },
         u"<div></div><br/><img alt=\"say &quot;hi&quot;\" src=\"a.png\"/>"},
        {"valueless attribute",
         [](THtmlNode& R) {
             THtNode* Input = AddElement(&R, QStringLiteral("input"));
             Input->SetAttr(QStringLiteral("type"), QStringLiteral("checkbox"));
             Input->SetAttr(QStringLiteral("checked"), QStringLiteral("checked"));
             // Item 0 is "checked" although "type" was set first: the list hands these attributes
             // out by name, as the expected output shows.
             Input->Attributes()->GetItem(0)->Valueless = true;
         },
         u"<input checked type=\"checkbox\"/>"},
        {"attributes without children on a normal tag",
         [](THtmlNode& R) {
             AddElement(&R, QStringLiteral("span"))->SetAttr(QStringLiteral("class"), QStringLiteral("c"));
         },
         u"<span class=\"c\"></span>"},
        {"script and style bodies stay unescaped",
         [](THtmlNode& R) {
             // The code is the node's own content, not a text child, and is written as it is,
             // since escaping "<" would change the script.
             THtNode* Script =
                 AddNodeOfType(&R, htScript, QStringLiteral("if (a < b && c) f();"), QStringLiteral("script"));
             Script->SetAttr(QStringLiteral("type"), QStringLiteral("text/javascript"));
             AddNodeOfType(&R, htStyle, QStringLiteral("p > a {}"), QStringLiteral("style"));
         },
         u"<script type=\"text/javascript\">if (a < b && c) f();</script><style>p > a {}</style>"},
        {"xbody is written as body",
         [](THtmlNode& R) { AddText(AddElement(&R, QStringLiteral("xbody")), QStringLiteral("x")); },
         u"<body>x</body>"},
        {"comments, processing instructions and CDATA",
         [](THtmlNode& R) {
             AddNodeOfType(&R, htComment, QStringLiteral(" c "), QStringLiteral("!"));
             AddNodeOfType(&R, htDirective, QStringLiteral("php echo 1 "), QStringLiteral("?"));
             AddNodeOfType(&R, htCData, QStringLiteral("a<b"));
             AddNodeOfType(&R, htComment, QStringLiteral("tagless"));
         },
         u"<!-- c --><?php echo 1 ?><![CDATA[a<b]]><!--tagless-->"},
        {"characters beyond Latin-1",
         [](THtmlNode& R) {
             // "€" has a named reference, and U+1F600, which does not fit into 16 bits, is written
             // as a number padded to six digits; é and Ж stay as they are.
             AddText(AddElement(&R, QStringLiteral("p")), QString::fromUtf8("\u20AC \u00E9 \u0416 \U0001F600"));
         },
         u"<p>&euro; \u00E9 \u0416 &#x01F600;</p>"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        THtmlNode Root(QStringLiteral("body"));
        Case.Build(Root);
        // The inner form leaves out the root's own tag; the outer form wraps the same string in
        // it.
        EXPECT_EQ(Root.GetInnerHTML(), QStringView(Case.Expected));
        EXPECT_EQ(Root.GetOuterHTML(),
                  QStringLiteral("<body>") + QString::fromUtf16(Case.Expected) + QStringLiteral("</body>"));
    }
}

TEST(HtmlSerialise, ContentTypeMetaTakesTheBuilderCharset)
{
    THtmlNode Head(QStringLiteral("head"));
    THtNode* Meta = AddElement(&Head, QStringLiteral("meta"));
    // The value is matched without regard to case. The writer replaces the element's attributes by
    // fixed text plus the builder's charset, so the old charset and the name attribute do not
    // appear.
    Meta->SetAttr(QStringLiteral("http-equiv"), QStringLiteral("CONTENT-TYPE"));
    Meta->SetAttr(QStringLiteral("content"), QStringLiteral("text/html; charset=windows-1251"));
    Meta->SetAttr(QStringLiteral("name"), QStringLiteral("x"));
    THtNode* Other = AddElement(&Head, QStringLiteral("meta"));
    Other->SetAttr(QStringLiteral("charset"), QStringLiteral("koi8-r"));

    TFastString FS;
    FS.Charset = QStringLiteral("utf-8");
    // Despite its name, FastInnerHTML includes the tag of the node it is called on.
    Head.FastInnerHTML(FS);
    EXPECT_EQ(FS.AsString(), u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>"
                             u"<meta charset=\"koi8-r\"/></head>");
    // No charset was given to the builder behind this call, so the content ends after
    // "text/html;".
    EXPECT_EQ(Outer(Meta), u"<meta http-equiv=\"Content-Type\" content=\"text/html;\"/>");
}

TEST(HtmlSerialise, AttributeListSerialisers)
{
    THtAttributes Html;
    Html.SetAttribute(QStringLiteral("checked"), QStringLiteral("checked"));
    Html.GetItem(0)->Valueless = true;
    Html.SetAttribute(QStringLiteral("title"), QStringLiteral("a<\"\u00E9\""));
    // AsString ignores Valueless and writes the value in full. FastAsString writes the bare name
    // and puts a blank before each attribute. FastAsUTF8String writes the value in full again,
    // with é as the bytes C3 A9.
    EXPECT_EQ(Html.AsString(), u"checked=\"checked\" title=\"a&lt;&quot;\u00E9&quot;\"");
    TFastString FS;
    Html.FastAsString(FS);
    EXPECT_EQ(FS.AsString(), u" checked title=\"a&lt;&quot;\u00E9&quot;\"");
    TFastRawString Raw;
    Html.FastAsUTF8String(Raw);
    EXPECT_EQ(Raw.AsBytes(), QByteArray(" checked=\"checked\" title=\"a&lt;&quot;\xC3\xA9&quot;\""));

    THtAttributes Xml(true);
    Xml.Add(QStringLiteral("Name"), QStringLiteral("Name"));
    // A tab becomes "&#9;", and U+0001, which XML 1.0 does not allow, is left out.
    Xml.Add(QStringLiteral("v"), QStringLiteral("a\tb\u0001"));
    TFastString XmlText;
    Xml.FastAsString(XmlText);
    EXPECT_EQ(XmlText.AsString(), u" Name=\"Name\" v=\"a&#9;b\"") << "XML lists write every value in full";
    TFastRawString XmlRaw;
    Xml.FastAsUTF8String(XmlRaw);
    EXPECT_EQ(XmlRaw.AsBytes(), QByteArray(" Name=\"Name\" v=\"a&#9;b\""));
}

TEST(HtmlSerialise, RootsWriteOnlyTheirChildren)
{
    THtmlNode Empty;
    EXPECT_EQ(Empty.GetOuterHTML(), QString()) << "an empty root without tag writes nothing";
    EXPECT_EQ(Formatted(Empty), QString());
    // Without a tag there is no place for attributes, so they do not reach the output.
    Empty.SetAttr(QStringLiteral("lang"), QStringLiteral("en"));
    EXPECT_EQ(Empty.GetOuterHTML(), QString());

    THtmlNode Root;
    AddText(AddElement(&Root, QStringLiteral("p")), QStringLiteral("x"));
    EXPECT_EQ(Root.GetOuterHTML(), u"<p>x</p>");
    THtmlNode Body(QStringLiteral("body"));
    Body.SetAttr(QStringLiteral("class"), QStringLiteral("c"));
    EXPECT_EQ(Body.GetOuterHTML(), u"<body class=\"c\"></body>") << "compact output writes a tagged root";
    AddText(&Body, QStringLiteral("t"));
    EXPECT_EQ(Formatted(Body), u"t") << "the indented writer leaves the root's own tag out";
}

TEST(HtmlSerialise, FormattedOutputOfHandBuiltTrees)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Table = AddElement(&Root, QStringLiteral("table"));
    THtNode* Row = AddElement(Table, QStringLiteral("tr"));
    AddText(AddElement(Row, QStringLiteral("td")), QStringLiteral("word"));
    // Seventy characters are too long for one line, so this cell is spread over three, while
    // "word" stays beside its tags.
    AddText(AddElement(Row, QStringLiteral("td")), QString(70, u'x'));
    THtNode* Div = AddElement(&Root, QStringLiteral("div"));
    // The leading blanks survive in the output and the trailing ones go; the text of blanks added
    // to the root below vanishes altogether.
    AddText(AddElement(Div, QStringLiteral("p")), QStringLiteral("  paragraph  "));
    AddText(&Root, QStringLiteral("   "));
    AddNodeOfType(&Root, htDirective, QStringLiteral("pi"), QStringLiteral("?"));
    AddText(&Root, QStringLiteral(" tail"));
    AddElement(&Root, QStringLiteral("br"));

    const QString Expected = QStringLiteral("\r\n<table>"
                                            "\r\n  <tr>"
                                            "\r\n    <td>word</td>"
                                            "\r\n    <td>"
                                            "\r\n      ")
                             + QString(70, u'x')
                             + QStringLiteral("\r\n    </td>"
                                              "\r\n  </tr>"
                                              "\r\n</table>"
                                              "\r\n<div>"
                                              "\r\n  <p>  paragraph</p>"
                                              "\r\n</div>"
                                              "\r\n<?pi?>"
                                              "\r\ntail<br/>");
    TFastString FS;
    bool AfterBlock = false;
    Root.FastFormattedHTML(FS, -1, 2, AfterBlock);
    EXPECT_EQ(FS.AsString(), Expected);
    EXPECT_TRUE(AfterBlock) << "the root is a block";
}

TEST(HtmlSerialise, TextExtractions)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Head = AddElement(&Root, QStringLiteral("head"));
    AddText(AddElement(Head, QStringLiteral("title")), QStringLiteral("T"));
    THtNode* Div = AddElement(&Root, QStringLiteral("div"));
    AddText(Div, QStringLiteral(" \r\n "));
    THtNode* P = AddElement(Div, QStringLiteral("p"));
    AddText(P, QStringLiteral("  one "));
    THtNode* A = AddElement(P, QStringLiteral("a"));
    // FastInnerText writes the values of href and title ahead of the link's text, hence " u  t
    // link"; GetInnerText gives the text alone.
    A->SetAttr(QStringLiteral("href"), QStringLiteral("u"));
    A->SetAttr(QStringLiteral("title"), QStringLiteral("t"));
    AddText(A, QStringLiteral("link"));
    AddElement(P, QStringLiteral("br"));
    AddNodeOfType(P, htScript, QStringLiteral("code()"), QStringLiteral("script"));
    AddText(AddElement(P, QStringLiteral("noscript")), QStringLiteral("ns"));
    AddNodeOfType(P, htComment, QStringLiteral("c"), QStringLiteral("!"));
    AddText(AddElement(Div, QStringLiteral("p")), QStringLiteral(" two "));
    THtNode* Row = AddElement(AddElement(&Root, QStringLiteral("table")), QStringLiteral("tr"));
    AddText(AddElement(Row, QStringLiteral("td")), QStringLiteral("a"));
    // The empty cell still counts: it is why two tabs stand between "a" and "c".
    AddElement(Row, QStringLiteral("td"));
    AddText(AddElement(Row, QStringLiteral("th")), QStringLiteral("c"));
    AddText(Row, QStringLiteral("after"));
    AddNodeOfType(AddElement(&Root, QStringLiteral("svg")), htString, QStringLiteral("s"), QStringLiteral("text"));

    // Blank text, script, noscript and comment leave nothing here. Line breaks come between blocks
    // and tabs between cells; the text after the last cell and the one in the svg follow directly,
    // which gives "cafters".
    EXPECT_EQ(Root.GetInnerText(), u"T\r\none link\r\n\r\ntwo\r\na\t\tcafters");
    EXPECT_EQ(static_cast<THtmlNode*>(P)->GetInnerText(), u"one link\r\n") << "first in its div: leading blanks go";
    // Child 0 is the blank text and child 1 is P, so child 2 is the second paragraph. It starts
    // with a line break because P precedes it.
    EXPECT_EQ(static_cast<THtmlNode*>(Div->GetNode(2))->GetInnerText(), u"\r\ntwo");
    // This writer keeps blanks as they are, leaves out the title, includes the noscript text and
    // ends a cell with a line break.
    EXPECT_EQ(FastText(Root), u" \r\n   one  u  t link\r\nns\r\n two \r\n\r\n"
                              u"a\r\n\r\nc\r\nafter\r\n \r\n");
    EXPECT_EQ(Root.GetRawInnerText(), QString()) << "plain nodes have no raw text of their own";
}

TEST(HtmlSerialise, ElementClassesChangeTheirOwnOutput)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNode* P = AddElement(&Root, QStringLiteral("p"));
    THtNode* Text = P->AddChild(TTemplateText::StaticClass());
    Text->SetContent(QStringLiteral("x<y"));
    // The child of a script node is written nowhere: "hidden" is missing from the three results
    // below.
    AddNodeOfType(P, htScript, QStringLiteral("s"), QStringLiteral("script"))
        ->AddChild(TTemplateText::StaticClass())
        ->SetContent(QStringLiteral("hidden"));
    // The noscript content shows in the HTML but in neither text form.
    AddElement(AddElement(P, QStringLiteral("noscript")), QStringLiteral("b"))
        ->AddChild(TTemplateText::StaticClass())
        ->SetContent(QStringLiteral("no"));
    AddElement(P, QStringLiteral("i"))->AddChild(TTemplateText::StaticClass())->SetContent(QStringLiteral("z"));

    EXPECT_EQ(Root.GetInnerHTML(), u"<p>[x<y]<script>s</script><noscript><b>[no]</b></noscript><i>[z]</i></p>");
    EXPECT_EQ(Root.GetRawInnerText(), u"x<yz");
    EXPECT_EQ(Root.GetInnerText(), u"X<YZ");
}

TEST(HtmlSerialise, DeepTreesAreWrittenWithoutRecursion)
{
    constexpr int Depth = 100000;
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Node = &Root;
    // The outermost element is a span, and the innermost, with i = 99999, is a div, so the text
    // ends up inside a div.
    for (int i = 0; i < Depth; ++i)
        Node = AddElement(Node, i % 2 ? QStringLiteral("div") : QStringLiteral("span"));
    AddText(Node, QStringLiteral("x"));

    const QString Html = Root.GetInnerHTML();
    // There are 50000 pairs of "<div></div>" with 11 characters and "<span></span>" with 13, plus
    // the x: 1200001 in total.
    EXPECT_EQ(Html.size(), Depth / 2 * (11 + 13) + 1);
    EXPECT_TRUE(Html.startsWith(u"<span><div><span>"));
    EXPECT_TRUE(Html.contains(u"<div>x</div></span></div></span>"));
    EXPECT_TRUE(Html.endsWith(u"</span></div></span>"));
    // Nested blocks with nothing between them share one line break here. FastInnerText ends each
    // div with a break of its own, two characters long: 50000 * 2 + 1 = 100001.
    EXPECT_EQ(Root.GetInnerText(), u"\r\nx");
    EXPECT_EQ(FastText(Root).size(), 1 + 2 * Depth / 2);
    EXPECT_EQ(Root.GetRawInnerText(), QString());
    // Zero spaces leave out the indentation, which would otherwise make up most of the output at
    // this depth.
    const QString Flat = Formatted(Root, 0);
    EXPECT_EQ(Flat.count(u"\r\n<div>"), Depth / 2);
    EXPECT_TRUE(Flat.contains(u"<span>\r\n<div>x</div></span>\r\n</div></span>")) << "short elements stay on one line";
    EXPECT_TRUE(Flat.endsWith(u"</span>\r\n</div></span>"));
}

TEST(HtmlSerialise, IndentationStopsGrowing)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Node = &Root;
    for (int i = 0; i < 300; ++i)
        Node = AddElement(Node, QStringLiteral("div"));
    const QString Indented = Formatted(Root, 1);
    EXPECT_TRUE(Indented.contains(QStringLiteral("\r\n") + QString(255, u' ') + QStringLiteral("<div>")));
    // The div at depth d gets d spaces up to a limit of 256. Divs 256 to 300 share that limit,
    // which makes 45.
    EXPECT_EQ(Indented.count(QStringLiteral("\r\n") + QString(256, u' ') + QStringLiteral("<div>")), 300 - 255);
    EXPECT_FALSE(Indented.contains(QString(257, u' ')));
}

TEST(HtmlSerialise, HTMLtoTextOfParagraphsAndTables)
{
    EXPECT_EQ(THtmlNode::HTMLtoText(QStringLiteral("<p>first</p><p>second</p>")), u"first\r\nsecond");
    // A table at the start puts a line break first, while a paragraph at the start does not.
    EXPECT_EQ(THtmlNode::HTMLtoText(QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>")), u"\r\na\tb");
    EXPECT_EQ(THtmlNode::HTMLtoText(QStringLiteral("a<br>b &amp; c")), u"a\r\nb & c");
}

TEST(HtmlSerialise, ParsedDocumentsSurviveARoundTrip)
{
    const std::vector<const char*> Documents = {
        "<p>one</p> <p>two &amp; three &lt;four&gt; &nbsp;&copy;&euro;&#x1F600;</p>",
        "<div id=main class='a b' title='say \"hi\"' data-x=\"it's\"><input type=checkbox checked disabled>"
        "<img src=a/b/c.png alt=\"\"><br></div>",
        "<ul><li>one<ul><li>nested</li></ul></li><li>two</li></ul><ol start=3><li>x</ol>",
        "<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>1</td><td>2<b>b</b></td></tr></tbody></table>",
        "<html><head><title>T</title><meta charset=utf-8><style>p > a { color: red }</style>"
        "<script>if (a < b && c) { x = '</div>'; }</script></head><body><!-- note --><p>x</p></body></html>",
        "<dl><dt>term<dd>def</dl><pre>  keep\n  spaces  </pre><p>a<![CDATA[raw <b>]]>b</p>",
        "plain text only",
    };
    for (const char* Source : Documents) {
        SCOPED_TRACE(Source);
        THtmlNode First;
        First.Parse(QString::fromUtf8(Source));
        // This is not compared with Source, because writing normalises it: "type=checkbox" gains
        // quotes and "<br>" becomes "<br/>". What must hold is that reading this output gives the
        // same tree and that writing that tree gives the same string.
        const QString Html = First.GetOuterHTML();
        THtmlNode Second;
        Second.Parse(Html);
        // A root tagged "body" by the first parse comes back as a child.
        const THtNode* Same = Second.Tag() == First.Tag() ? &Second : Second.NodebyName(First.Tag());
        ASSERT_NE(Same, nullptr) << Html.toStdString();
        EXPECT_EQ(DumpStructure(Same), DumpStructure(&First));
        EXPECT_EQ(Second.GetOuterHTML(), First.Tag() == Second.Tag() ? Html : QStringLiteral("<body>") + Html.mid(6));
    }
}

TEST(HtmlSerialise, GoldenFormattedOutputOfAParsedDocument)
{
    THtmlNode Document;
    Document.Parse(QStringLiteral(
        "<div id=main><h1>Title</h1><p>Some <b>bold</b> text</p><ul><li>one<li>two</ul><!-- note -->"
        "<script>var a = 1 < 2;</script><img src=a.png><table><tr><td>x</td><td>y</td></tr></table></div>"));
    // The empty first entry stands for the line break before the div. The parser has ended each li
    // where the next begins and has added no tbody. The script's code starts at the left edge,
    // since it is not indented.
    const QStringList Lines = {
        "",
        "  <div id=\"main\">",
        "    <h1>Title</h1>",
        "    <p>",
        "      Some <b>bold</b> text",
        "    </p>",
        "    <ul>",
        "      <li>one</li>",
        "      <li>two</li>",
        "    </ul>",
        "    <!-- note -->",
        "    <script>",
        "var a = 1 < 2;",
        "    </script>",
        "    <img src=\"a.png\"/>",
        "    <table>",
        "      <tr>",
        "        <td>x</td>",
        "        <td>y</td>",
        "      </tr>",
        "    </table>",
        "  </div>",
    };
    EXPECT_EQ(Formatted(Document), Lines.join(QStringLiteral("\r\n")));
    EXPECT_EQ(FastText(Document), u"Title\r\nSome bold text\r\none\r\ntwo\r\nx\r\ny\r\n\r\n\r\n");
    EXPECT_EQ(Document.GetInnerText(), u"Title\r\nSome bold text\r\none\r\ntwo\r\nx\ty");
}

TEST(HtmlSerialise, TagSets)
{
    for (const char16_t* Tag : {u"br", u"img", u"link", u"col", u"hr", u"frame", u"input", u"meta", u"wbr"})
        EXPECT_TRUE(HtIsOutputVoidTag(Tag)) << QString::fromUtf16(Tag).toStdString();
    // The match is exact: upper case, longer names and the empty string fail. "area" is void in
    // HTML but does not belong to this set.
    for (const char16_t* Tag : {u"BR", u"area", u"", u"brr", u"foreignobjectfoo"})
        EXPECT_FALSE(HtIsOutputVoidTag(Tag)) << QString::fromUtf16(Tag).toStdString();
    EXPECT_TRUE(HtIsFormattedBlockTag(u"foreignobject"));
    EXPECT_TRUE(HtIsFormattedBlockTag(u"xbody"));
    EXPECT_FALSE(HtIsFormattedBlockTag(u"span"));
    EXPECT_TRUE(HtIsInnerTextLineTag(u"h5"));
    EXPECT_FALSE(HtIsInnerTextLineTag(u"h6"));
    // Cells belong to the second set only, which fits the outputs above: FastInnerText ends a cell
    // with a line break where GetInnerText separates cells by a tab.
    EXPECT_FALSE(HtIsInnerTextLineTag(u"td"));
    EXPECT_TRUE(HtIsFastTextLineTag(u"td"));
    EXPECT_TRUE(HtIsFastTextLineTag(u"text"));
    // The replacement is case-sensitive too, so "XBODY" keeps its name.
    EXPECT_EQ(HtOutputTagName(QStringLiteral("xbody")), u"body");
    EXPECT_EQ(HtOutputTagName(QStringLiteral("XBODY")), u"XBODY");
}
