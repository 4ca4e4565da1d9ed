/*
 * Checks the XML node class: how text becomes a tree, and how the tree is searched, edited, copied
 * and loaded from streams and files. Most tests parse a short string and compare XmlShape's
 * one-line form, which shows tag[attributes]{own text}(children). Pointers, node classes and error
 * messages are checked directly. TDocumentNode and TParagraphNode play the part of a reader that
 * chooses node classes by tag. One test compares results with the xmllint program and so needs it
 * installed, and the tests for files and for XPath call InitHtUtilities first.
 */
#include "pressbench/dom/xml_node.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/dom/node_attributes.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "xml_shape.h"
#include "xml_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// xmllint's verdict on the text: true when it is well-formed.
bool XmllintWellFormed(const QString& XML)
{
    QProcess Lint;
    // The lone dash makes xmllint read standard input, and --noout keeps it from printing the
    // document, so the exit code carries the verdict.
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    // Raises instead of returning false, which would pass for the verdict that the text is
    // malformed.
    if (!Lint.waitForStarted())
        throw Exception(QStringLiteral("xmllint cannot be started"));
    Lint.write(XML.toUtf8());
    // Without this xmllint would go on waiting for more input, and the wait below would run into
    // its timeout.
    Lint.closeWriteChannel();
    Lint.waitForFinished();
    // A crash counts as not well-formed, because the exit code means nothing unless the process
    // ended normally.
    return Lint.exitStatus() == QProcess::NormalExit && Lint.exitCode() == 0;
}

QString Nested(int Depth)
{
    // All opening tags come first, so a Depth of 2 gives <e><e></e></e>.
    return QString("<e>").repeated(Depth) + QString("</e>").repeated(Depth);
}

// A reader's element classes: paragraphs get their own class.
class TParagraphNode : public THtXMLNode
{
    HT_NODE_CLASS(TParagraphNode)
};

class TDocumentNode : public THtXMLNode
{
    HT_NODE_CLASS(TDocumentNode)

public:
    THtNodeClass GetElementClass(const QString& Tag, THtNode* /*ARoot*/ = nullptr) override
    {
        // The class of an element is asked of its parent. Other tags therefore get this class
        // again, so that the choice carries on down the tree: w:body has to be a TDocumentNode for
        // the w:p inside it to become a TParagraphNode.
        return Tag == u"w:p" ? TParagraphNode::StaticClass() : StaticClass();
    }
};

// The paragraph's two attributes differ just in the case of their last letter, which a lookup that
// ignores case could not tell apart. The first w:t keeps blanks at both ends to exercise
// xml:space.
const char* const WordBody = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
  <w:body>
    <w:p w:rsidR="00A1" w:rsidr="lower">
      <w:r><w:t xml:space="preserve"> Hello </w:t></w:r>
      <w:r><w:t>world</w:t></w:r>
    </w:p>
    <w:sectPr/>
  </w:body>
</w:document>)";

}  // namespace

TEST(HtXmlNode, ElementParserPlacesTextByTheRules)
{
    struct TCase
    {
        const char* XML;
        const char* Shape;
    };
    // Text before the first child becomes the element's own content, and text after a child
    // becomes a text child. Blanks are the exception: without xml:space="preserve" a blank after a
    // child joins the content, so the first case holds two blanks there, while the second case
    // keeps the later one as a child. In the last case a comment before the root and an element
    // after it leave no trace.
    const std::vector<TCase> Cases = {
        {"<a> <b/> </a>", "a{  }(b)"},
        {R"(<a xml:space="preserve"> <b/> </a>)", "a[xml:space=preserve]{ }(b,' ')"},
        {"<a>x<b/>y</a>", "a{x}(b,'y')"},
        {"<a></b></a>", "a"},
        {"<a><!--c--><![CDATA[<x> & y]]><?pi data?></a>", "a(!c,[<x> & y,?pi data)"},
        {"<a>1 &lt; 2 &amp;&#x41;</a>", "a{1 < 2 &A}"},
        {"<R Id=\"x\" id=\"y\"/>", "R[Id=x id=y]"},
        {"text only", "''"},
        {"<!-- lead --><r>t</r><after/>", "r{t}"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(XmlShape(Parse(C.XML).get()), QString::fromUtf8(C.Shape)) << C.XML;
}

TEST(HtXmlNode, ValueJoinsContentAndTextChildren)
{
    auto Root = Parse("<a>x<b>inner</b>y<!--c-->z</a>");
    // The own text x comes first, then the texts and comments among the children in order: y, c,
    // z. The element b adds nothing, so a comment does show up in the value while a nested element
    // does not.
    EXPECT_EQ(Root->Value(), QString("xycz"));
    EXPECT_TRUE(Root->IsTextElement());
    EXPECT_EQ(Root->SafeNodeValue(u"b"), QString("inner"));
    EXPECT_EQ(Root->SafeNodeValue(u"missing"), QString());

    // Setting a value: an element with children and no own text writes its
    // first text child.
    auto Mixed = Parse("<a><b/>t</a>");
    Mixed->SetValue("new");
    EXPECT_EQ(XmlShape(Mixed.get()), QString("a(b,'new')"));
    // This element has text of its own, so that is replaced and the children stay as they are.
    auto Plain = Parse("<a>old<b/></a>");
    Plain->SetValue("new");
    EXPECT_EQ(XmlShape(Plain.get()), QString("a{new}(b)"));
}

TEST(HtXmlNode, ProcessingInstructionsBeforeTheRoot)
{
    auto Root = Parse(R"(<?xml version="1.0" encoding="UTF-8"?><?mso-application progid="Word.Document"?><r/>)");
    // The pointer is null when the text has no instructions, as the last check shows, so it has to
    // be tested before the list is read.
    ASSERT_NE(Root->ProcessingInstructins(), nullptr);
    EXPECT_EQ(*Root->ProcessingInstructins(),
              QStringList({R"(xml version="1.0" encoding="UTF-8")", R"(mso-application progid="Word.Document")"}));
    EXPECT_EQ(Root->Tag(), QString("r"));
    EXPECT_EQ(Root->GetPIAttribute("xml", "encoding"), QString("UTF-8"));
    EXPECT_EQ(Root->GetPIAttribute("mso-application", "progid"), QString("Word.Document"));
    EXPECT_EQ(Root->GetPIAttribute("xml", "standalone"), QString());
    // The name has to match in full: xm is the start of xml but finds nothing.
    EXPECT_EQ(Root->GetPIAttribute("xm", "version"), QString());

    // An instruction with an unquoted value does not stop the parse, but its value cannot be read
    // and comes back empty.
    auto Broken = Parse("<?xml version=1.0?><r/>");
    EXPECT_EQ(Broken->GetPIAttribute("xml", "version"), QString());
    EXPECT_EQ(Parse("<r/>")->ProcessingInstructins(), nullptr);
}

TEST(HtXmlNode, NamespacedOfficePart)
{
    auto Doc = Parse(WordBody);
    EXPECT_EQ(Doc->Tag(), QString("w:document"));
    EXPECT_EQ(Doc->Prefix(), QString("w"));
    EXPECT_EQ(Doc->LocalName(), QString("document"));
    // NodebyNameNS takes the name without its prefix, while NodebyName takes a path of full names
    // joined by slashes.
    THtXMLNode* Body = Doc->NodebyNameNS(u"body");
    ASSERT_NE(Body, nullptr);
    THtXMLNode* Para = Doc->NodebyName(u"w:body/w:p");
    ASSERT_NE(Para, nullptr);
    // Attribute names keep their case.
    EXPECT_EQ(Para->GetAttribute(u"w:rsidR"), QString("00A1"));
    EXPECT_EQ(Para->GetAttribute(u"w:rsidr"), QString("lower"));
    // Matches neither attribute, since lookups respect case, and a miss gives an empty string, not
    // an error.
    EXPECT_EQ(Para->GetAttribute(u"W:RSIDR"), QString());
    // Indentation stays in the parents' content; xml:space keeps the blanks.
    EXPECT_EQ(Para->Count(), 2);
    EXPECT_EQ(Para->Nodes(0)->NodebyName(u"w:t")->Value(), QString(" Hello "));
    EXPECT_TRUE(Para->Nodes(0)->NodebyName(u"w:t")->PreserveSpace());
    EXPECT_EQ(Para->Nodes(1)->NodebyName(u"w:t")->Value(), QString("world"));
    // Just the paragraph and w:sectPr count as children. The line breaks between them sit in the
    // body's own content, so indexes are not shifted by the layout of the file.
    EXPECT_EQ(Body->Count(), 2);
    EXPECT_EQ(Body->Nodes(1)->LocalName(), QString("sectPr"));
    EXPECT_TRUE(IsBlankStr(Body->Content()));

    // Strips the prefixes from the tags below the node. Attribute names keep theirs, so w:rsidR is
    // still found under its full name.
    Doc->RemoveNamespaces();
    EXPECT_EQ(Doc->Tag(), QString("w:document"));  // the node itself keeps its prefix
    EXPECT_NE(Doc->NodebyName(u"body/p/r/t"), nullptr);
    EXPECT_EQ(Doc->NodebyName(u"body/p")->GetAttribute(u"w:rsidR"), QString("00A1"));
}

TEST(HtXmlNode, RelationshipPartLookups)
{
    auto Rels = Parse(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId2" Type="styles" Target="styles.xml"/>
<Relationship Id="rId1" Type="document" Target="word/document.xml"/>
<Relationship Type="orphan" Target="none.xml"/>
</Relationships>)");
    ASSERT_EQ(Rels->Count(), 3);
    EXPECT_EQ(Rels->NodebyAttr(u"Id", u"rId1")->GetAttribute(u"Target"), QString("word/document.xml"));
    EXPECT_EQ(Rels->NodebyAttr(u"Id", u"")->GetAttribute(u"Type"), QString("orphan"));
    EXPECT_EQ(Rels->NodebyAttr(u"Id", u"rId9"), nullptr);
    // Reorders the children themselves, so indexes taken before the sort no longer hold. The entry
    // without an Id goes ahead of rId1 and rId2.
    Rels->SortbyAttr("Id", true);
    EXPECT_EQ(Rels->Nodes(0)->GetAttribute(u"Type"), QString("orphan"));
    EXPECT_EQ(Rels->Nodes(1)->GetAttribute(u"Id"), QString("rId1"));
    EXPECT_EQ(Rels->Nodes(2)->GetAttribute(u"Id"), QString("rId2"));
}

TEST(HtXmlNode, NodebyNameNSNeedsTheColonRightBeforeTheName)
{
    // A name is split at its first colon. The local name of x:y:body is therefore y:body, and a
    // search for body passes over it and returns w:body. The wbody element has no colon and does
    // not match, while a plain body without prefix does.
    auto Root = Parse("<r><wbody/><x:y:body/><w:body n=\"1\"/><body n=\"2\"/></r>");
    EXPECT_EQ(Root->NodebyNameNS(u"body")->GetAttribute(u"n"), QString("1"));
    EXPECT_EQ(Root->NodebyNameNS(u"y:body"), Root->Nodes(1));
    EXPECT_EQ(Parse("<r><wbody/></r>")->NodebyNameNS(u"body"), nullptr);
    EXPECT_EQ(Parse("<r/>")->NodebyNameNS(u"body"), nullptr);
    EXPECT_EQ(Parse("<r><body/></r>")->NodebyNameNS(u"body")->Tag(), QString("body"));
}

TEST(HtXmlNode, NodesIndexErrors)
{
    auto Empty = Parse("<r/>");
    // Caught by hand rather than with EXPECT_THROW because the message, which names the index, is
    // checked as well.
    try {
        Empty->Nodes(0);
        FAIL() << "no exception";
    } catch (const EHtXML& E) {
        EXPECT_EQ(E.Message(), QString("Node index 0 out of range"));
    }
    auto Two = Parse("<r><a/><b/></r>");
    EXPECT_EQ(Two->Nodes(1)->Tag(), QString("b"));
    // An index past the end raises EHtXML, but a negative one raises EListError, so callers have
    // to reckon with both types.
    EXPECT_THROW(Two->Nodes(2), EHtXML);
    EXPECT_THROW(Two->Nodes(-1), EListError);
}

TEST(HtXmlNode, AddAlwaysCreatesGetCreateNodeReuses)
{
    THtXMLNode Root;
    Root.SetTag("r");
    // Add makes a new node for each step of the path, even where x already exists, and returns the
    // last one. GetCreateNode below goes through existing steps and adds just what is missing, so
    // x/z puts z beside y in the same x.
    THtXMLNode* Y1 = Root.Add("x/y");
    THtXMLNode* Y2 = Root.Add("x/y");
    EXPECT_NE(Y1, Y2);
    EXPECT_EQ(XmlShape(&Root), QString("r(x(y),x(y))"));
    EXPECT_EQ(Y1->Parent()->Parent(), &Root);
    EXPECT_EQ(Y1->TagType, htIdent);

    THtXMLNode Other;
    Other.SetTag("r");
    THtXMLNode* Z1 = Other.GetCreateNode("x/y");
    THtXMLNode* Z2 = Other.GetCreateNode("x/y");
    EXPECT_EQ(Z1, Z2);
    Other.GetCreateNode("x/z");
    EXPECT_EQ(XmlShape(&Other), QString("r(x(y,z))"));
    // A tag holding "/" is one element.
    EXPECT_EQ(Other.AddElement("a/b")->Tag(), QString("a/b"));
}

TEST(HtXmlNode, MovingExtractingAndDeletingNodes)
{
    auto Root = Parse("<r><a><x/></a><b/></r>");
    THtXMLNode* A = Root->Nodes(0);
    THtXMLNode* B = Root->Nodes(1);
    THtXMLNode* X = A->Nodes(0);
    // A node that already has a parent is moved: x leaves a and is then listed under b, with its
    // Parent() updated.
    EXPECT_EQ(B->AddNode(X), X);
    EXPECT_EQ(XmlShape(Root.get()), QString("r(a,b(x))"));
    EXPECT_EQ(X->Parent(), B);
    // A node cannot be put under its own descendant or under itself, since that would cut the
    // branch off in a loop.
    EXPECT_THROW(X->AddNode(Root.get()), EHtXML);
    EXPECT_THROW(B->AddNode(B), EHtXML);

    // Extract hands ownership to the caller and clears the parent link. It looks at direct
    // children alone, so for x, a grandchild, it returns null and changes nothing.
    std::unique_ptr<THtXMLNode> Taken = Root->Extract(A);
    ASSERT_TRUE(Taken);
    EXPECT_EQ(Taken->Parent(), nullptr);
    EXPECT_EQ(XmlShape(Root.get()), QString("r(b(x))"));
    EXPECT_EQ(Root->Extract(X), nullptr);  // not a direct child

    // InsertNode takes the ownership over, hence the release(): if Taken kept the pointer, the
    // node would have two owners and be freed twice.
    Root->InsertNode(0, Taken.release());
    EXPECT_EQ(XmlShape(Root.get()), QString("r(a,b(x))"));
    EXPECT_EQ(Root->Nodes(0)->Parent(), Root.get());
    Root->Delete(0);
    EXPECT_EQ(XmlShape(Root.get()), QString("r(b(x))"));
    // Delete reports a bad index as EListError, also on a node that has no children, where
    // Nodes(0) raises EHtXML.
    EXPECT_THROW(Root->Delete(5), EListError);
    EXPECT_THROW(X->Delete(0), EListError);

    auto Loose = std::make_unique<THtXMLNode>();
    Loose->SetTag("n");
    // A node that is not yet in a tree is passed as a moved unique_ptr, so the ownership goes to
    // Root.
    Root->AddNode(std::move(Loose));
    EXPECT_EQ(XmlShape(Root.get()), QString("r(b(x),n)"));
}

TEST(HtXmlNode, CloneCopiesTreeButNotKinds)
{
    auto Root = Parse(R"(<r k="v">t<!--note--><a b="c">u</a></r>)");
    // These two marks are set just to show below that the copy does not take them over.
    Root->SetIsArray(true);
    Root->TagObject = Root.get();
    // The parent of the first child is Root itself, so this copies the whole tree. The comment
    // prints as 'note' in the copy, like a plain text, because its kind is not copied.
    std::unique_ptr<THtXMLNode> Copy = Root->Nodes(0)->Parent()->Clone();
    EXPECT_EQ(XmlShape(Copy.get()), QString("r[k=v]{t}('note',a[b=c]{u})"));
    EXPECT_EQ(Copy->Nodes(0)->TagType, htUnknown);  // the comment lost its kind
    EXPECT_EQ(Copy->Parent(), nullptr);
    EXPECT_FALSE(Copy->IsArray());
    EXPECT_EQ(Copy->TagObject, nullptr);
    EXPECT_EQ(Copy->Nodes(1)->Parent(), Copy.get());
    // Attributes stay case-sensitive and findable.
    EXPECT_EQ(Copy->Nodes(1)->GetAttribute(u"b"), QString("c"));

    // A copy made from an inner node holds that node's subtree and nothing of what surrounds it.
    std::unique_ptr<THtXMLNode> Inner = Root->Nodes(1)->Clone();
    EXPECT_EQ(XmlShape(Inner.get()), QString("a[b=c]{u}"));
}

TEST(HtXmlNode, AssignRebuildsChildrenThroughTheirClass)
{
    auto Source = THtXMLNode::Create<TDocumentNode>(R"(<w:body x="1"><w:p n="1"><w:r/></w:p><w:tbl/></w:body>)");
    // Makes sure the source really has a paragraph node, as the check after Assign would otherwise
    // prove nothing.
    ASSERT_NE(dynamic_cast<TParagraphNode*>(Source->Nodes(0)), nullptr);
    auto Target = Parse("<old a=\"b\">keep<gone/></old>");
    // Tag, attributes and children come from the source, while the target's own text keep stays.
    // The target is a plain node, so the paragraph class of the first child must come from the
    // source child, not from the target.
    Target->Assign(Source.get());
    EXPECT_EQ(XmlShape(Target.get()), QString("w:body[x=1]{keep}(w:p[n=1](w:r),w:tbl)"));
    EXPECT_NE(dynamic_cast<TParagraphNode*>(Target->Nodes(0)), nullptr);
    EXPECT_EQ(Target->Nodes(0)->Parent(), Target.get());

    // A source inside the target's own subtree.
    auto Outer = Parse("<o><in k=\"v\"><leaf/></in></o>");
    // The source is one of the children being replaced, so its data has to outlast their removal.
    // The result is the inner element with its leaf, in place of the outer one.
    Outer->Assign(Outer->Nodes(0));
    EXPECT_EQ(XmlShape(Outer.get()), QString("in[k=v](leaf)"));
}

TEST(HtXmlNode, ElementClassesOfAReader)
{
    auto Doc = THtXMLNode::Create<TDocumentNode>(WordBody);
    THtXMLNode* Para = Doc->NodebyName(u"w:body/w:p");
    ASSERT_NE(Para, nullptr);
    EXPECT_NE(dynamic_cast<TParagraphNode*>(Para), nullptr);
    EXPECT_EQ(dynamic_cast<TParagraphNode*>(Doc->NodebyName(u"w:body")), nullptr);
    // Paragraph children come from the paragraph class: plain XML nodes.
    EXPECT_EQ(Para->Nodes(0)->ClassType(), THtXMLNode::StaticClass());
}

TEST(HtXmlNode, AttributeOperations)
{
    auto Node = Parse(R"(<n B="1" a="2" Id="3" b="4"/>)");
    // B and b both become b. The value 1 comes first in the list and stays, the 4 is dropped, and
    // three of the four attributes remain.
    Node->LowerAttributes();
    // Names fold together: the first in list order stays.
    EXPECT_EQ(Node->Attributes()->Count(), 3);
    EXPECT_EQ(Node->GetAttribute(u"a"), QString("2"));
    EXPECT_EQ(Node->GetAttribute(u"b"), QString("1"));
    EXPECT_EQ(Node->GetAttribute(u"id"), QString("3"));

    Node->SetorRemoveAttribute("a", "");
    Node->SetorRemoveAttribute("c", "5");
    // The c was set after id yet prints ahead of it, so the order in a shape says nothing about
    // the order of insertion.
    EXPECT_EQ(XmlShape(Node.get()), QString("n[b=1 c=5 id=3]"));

    auto Target = Parse(R"(<t old="x"/>)");
    // Replaces the list and does not merge it: old is gone afterwards.
    Target->CopyAttributesFrom(Node.get());
    EXPECT_EQ(XmlShape(Target.get()), QString("t[b=1 c=5 id=3]"));
    Target->CopyAttributesFrom(Parse("<empty/>").get());  // nothing to copy: unchanged
    EXPECT_EQ(XmlShape(Target.get()), QString("t[b=1 c=5 id=3]"));
    THtXMLNode Bare;
    Bare.CopyAttributesFrom(Node.get());
    // A node without attributes gets a new list here, which has to be case-sensitive like the one
    // a parsed element has.
    EXPECT_TRUE(Bare.Attributes()->CaseSensitive);
    EXPECT_EQ(Bare.GetAttribute(u"c"), QString("5"));
}

TEST(HtXmlNode, SetXMLReplacesTheNode)
{
    auto Node = Parse("<a k=\"v\">old<b/></a>");
    // Tag, attributes, text and children are all replaced, but the node object stays, so pointers
    // to it remain valid.
    Node->SetXML("<c>new</c>");
    EXPECT_EQ(XmlShape(Node.get()), QString("c{new}"));
    Node->SetXML("<?pi x?><d/>");
    EXPECT_EQ(XmlShape(Node.get()), QString("d"));
    // The instruction ahead of the root is kept in the node's list and does not become a child.
    EXPECT_EQ(Node->ProcessingInstructins()->size(), 1);
}

TEST(HtXmlNode, NestingLimit)
{
    // The outermost element does not count as a level, so one element more than HtXMLMaxDepth
    // still parses and the next one raises.
    EXPECT_EQ(Parse(Nested(HtXMLMaxDepth + 1))->Tag(), QString("e"));
    // The first value is the smallest that fails. The second is far beyond it, and there too the
    // parser has to raise its own error before the call stack runs out.
    for (const int Depth : {HtXMLMaxDepth + 2, 100000}) {
        try {
            Parse(Nested(Depth));
            FAIL() << "no exception at depth " << Depth;
        } catch (const EHtXMLTooDeep& E) {
            // Compares just the beginning of the message and leaves the position open.
            EXPECT_TRUE(E.Message().startsWith("XML elements are nested deeper than 1024 levels. Line 0 position "))
                << E.what();
        }
        // Setting the text of an existing node goes by the same limit as parsing a new one.
        THtXMLNode Node;
        EXPECT_THROW(Node.SetXML(Nested(Depth)), EHtXMLTooDeep);
    }
}

TEST(HtXmlNode, ErrorsAgreeWithXmllint)
{
    struct TCase
    {
        QString XML;
        bool WellFormed;      // xmllint's verdict
        const char* Message;  // our error, null when we accept the text
    };
    // Where xmllint and this parser disagree the parser repairs (written
    // list): a valueless attribute, a stray or missing end tag, an undefined
    // entity, a second root.
    const std::vector<TCase> Cases = {
        {R"(<a x="1"><b>t</b></a>)", true, nullptr},
        {"<a x='1'/>", true, nullptr},
        {"<a>\n<b x=1/></a>", false, "Attribute x value expected but 1 found. Line 1 position 11"},
        {"<a x/>", false, nullptr},
        {"<a>< b/></a>", false, "Invalid tag name  . Line 0 position 4"},
        {"<a>\n\n<1/></a>", false, "Invalid tag name 1. Line 2 position 6"},
        {"<a></b></a>", false, nullptr},
        {"<a><b></a>", false, nullptr},
        {"<a>&nosuch;</a>", false, nullptr},
        {"<a/><b/>", false, nullptr},
    };
    for (const TCase& C : Cases) {
        // Pins the verdict of xmllint as well, so the table stays a true record of where the two
        // parsers differ.
        EXPECT_EQ(XmllintWellFormed(C.XML), C.WellFormed) << qPrintable(C.XML);
        // Stays unset when the text is accepted, which keeps that apart from an error with an
        // empty message.
        std::optional<QString> Error;
        try {
            THtXMLNode Node;
            Node.SetXML(C.XML);
        } catch (const Exception& E) {
            Error = E.Message();
        }
        // Lines in the messages count from 0, and positions run through the whole text, not the
        // line: in the error for <1/> the digit stands at index 6 of the text, although it is the
        // second character of its line.
        if (C.Message) {
            // Ends the test when no error came, because the next line reads the optional.
            ASSERT_TRUE(Error) << qPrintable(C.XML);
            EXPECT_EQ(Error->toStdString(), std::string(C.Message));
        } else {
            EXPECT_FALSE(Error) << qPrintable(C.XML) << ": " << qPrintable(Error.value_or(QString()));
        }
        // The constructor lets the parser's errors through as well.
        if (C.Message) {
            EXPECT_THROW(Parse(C.XML), EHtmlParserException);
        }
    }
    // Deep nesting: both reject it (xmllint at its own limit).
    EXPECT_FALSE(XmllintWellFormed(Nested(HtXMLMaxDepth + 2)));
}

TEST(HtXmlNode, StreamtoTextEncodings)
{
    struct TCase
    {
        QByteArray Bytes;
        THtmlEncoding Encoding;
        QString Text;
    };
    const QString Accented = QString::fromUtf8("<a>\xC3\xA9t\xC3\xA9</a>");
    // A byte order mark wins over the encoding passed in: the first case asks for heANSI and is
    // still read as UTF-8. With heDefault, bytes that are valid UTF-8 are read as such, while a
    // lone 0xE9 is not and falls back to ANSI. An odd byte at the end of UTF-16 data is dropped,
    // so seven bytes give <a. Texts with zero bytes need their length spelled out, or they would
    // end at the first zero.
    const std::vector<TCase> Cases = {
        {"\xEF\xBB\xBF<a>\xC3\xA9t\xC3\xA9</a>", heANSI, Accented},
        {"<a>\xC3\xA9t\xC3\xA9</a>", heUTF8, Accented},
        {"<a>\xC3\xA9t\xC3\xA9</a>", heDefault, Accented},
        {"<a>\xE9t\xE9</a>", heDefault, Accented},
        {"<a>\x80</a>", heANSI, QString::fromUtf8("<a>\xE2\x82\xAC</a>")},
        {"<a>plain</a>", heDefault, "<a>plain</a>"},
        {QByteArray("\xFF\xFE<\0a\0/\0>\0", 10), heDefault, "<a/>"},
        {QByteArray("\xFE\xFF\0<\0a\0/\0>", 10), heDefault, "<a/>"},
        {QByteArray("<\0a\0/\0>\0", 8), heUTF16, "<a/>"},
        {QByteArray("\0<\0b", 4), heDefault, QString(QChar(0x3C00)) + QChar(0x6200)},
        {QByteArray("\xFF\xFE<\0a\0/", 7), heDefault, "<a"},
        {"abc", heDefault, "abc"},
    };
    for (const TCase& C : Cases) {
        // QBuffer wants a byte array it may change, and the cases are const, so it works on a
        // copy. The copy has to be declared first, as the buffer just points to it.
        QByteArray Data = C.Bytes;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(THtXMLNode::StreamtoText(&Buffer, C.Encoding), C.Text) << C.Bytes.toHex().constData();
    }
    // Fewer than three bytes count as empty, even when they hold text such as <a. The three bytes
    // of abc in the table above are the shortest input that loads.
    for (const QByteArray& Short : {QByteArray(), QByteArray("<a"), QByteArray("\xEF\xBB")}) {
        QByteArray Data = Short;
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::ReadOnly);
        try {
            THtXMLNode::StreamtoText(&Buffer, heDefault);
            FAIL() << "no exception";
        } catch (const EHtXML& E) {
            EXPECT_EQ(E.Message(), QString("Cannot load empty stream"));
        }
    }
    // Reading starts at the stream's position.
    QByteArray Data("skip<r/>");
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    // Four bytes are skipped, exactly the word in front of the markup.
    Buffer.seek(4);
    EXPECT_EQ(THtXMLNode::StreamtoText(&Buffer, heDefault), QString("<r/>"));
}

TEST(HtXmlNode, FilesAndStreams)
{
    InitHtUtilities();
    // The directory and the files in it are removed when the test ends, also after a failed check.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Returns the full path. The file object goes out of scope on return, which closes it, so the
    // bytes are on disk before a loader opens the path.
    const auto Write = [&](const QString& Name, const QByteArray& Bytes) {
        QFile F(Dir.filePath(Name));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return F.fileName();
    };
    const QString Ascii = Write("ascii.xml", R"(<?xml version="1.0"?><r a="1">x</r>)");
    auto FromFile = THtXMLNode::CreateFromFile(Ascii, heDefault);
    EXPECT_EQ(XmlShape(FromFile.get()), QString("r[a=1]{x}"));
    EXPECT_EQ(FromFile->ProcessingInstructins()->value(0), QString(R"(xml version="1.0")"));

    QByteArray BigEndian("\xFE\xFF", 2);
    // Writes the high byte first, to match the mark FE FF: the euro sign, 0x20AC, becomes the
    // bytes 20 AC, and < becomes 00 3C.
    for (const QChar C : QString::fromUtf8("<r>\xE2\x82\xAC</r>"))
        BigEndian.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xFF));
    auto Utf16 = THtXMLNode::CreateFromFile(Write("be.xml", BigEndian), heDefault);
    EXPECT_EQ(Utf16->Value(), QString(QChar(0x20AC)));

    EXPECT_THROW(THtXMLNode::CreateFromFile(Dir.filePath("missing.xml"), heDefault), EFOpenError);
    // The file opens, but its two bytes are too few, so the error is the one for an empty stream
    // and not EFOpenError.
    EXPECT_THROW(THtXMLNode::CreateFromFile(Write("short.xml", "<a"), heDefault), EHtXML);

    QByteArray Json(R"({"a":"1"})");
    QBuffer Buffer(&Json);
    Buffer.open(QIODevice::ReadOnly);
    // The last argument has the text read as JSON. The object becomes an element named object, and
    // its member a becomes an attribute.
    auto FromJson = THtXMLNode::CreateFromStream(&Buffer, heUTF8, true);
    EXPECT_EQ(XmlShape(FromJson.get()), QString("object[a=1]"));

    int Marker = 0;
    auto Tagged = THtXMLNode::CreateWithTag("<t/>", &Marker);
    EXPECT_EQ(Tagged->TagObject, &Marker);
    EXPECT_EQ(Tagged->Tag(), QString("t"));

    // The new node knows its parent, but the parent does not list it, so Tagged still has no
    // children and Named remains the owner of the node.
    auto Named = THtXMLNode::CreateFromName("n", "v", Tagged.get());
    EXPECT_EQ(Named->Parent(), Tagged.get());
    EXPECT_EQ(Tagged->Count(), 0);
    EXPECT_EQ(Named->Value(), QString("v"));
}

TEST(HtXmlNode, XPathSetCreatesMissingSteps)
{
    InitHtUtilities();
    THtXMLNode Root;
    Root.SetTag("r");
    // Both steps are missing and get created, and the value goes to the last one. The same path
    // used again finds b and just overwrites its value.
    Root.XPathSet("a/b", "v");
    EXPECT_EQ(XmlShape(&Root), QString("r(a(b{v}))"));
    Root.XPathSet("a/b", "w");
    EXPECT_EQ(XmlShape(&Root), QString("r(a(b{w}))"));
    // A last step with @ writes an attribute of the element before it. Here b exists and keeps its
    // text w, while SetNode in the next line first has to create d.
    Root.XPathSet("a/b/@c", "1");
    Root.SetNode("a/d/@e", "2");
    EXPECT_EQ(XmlShape(&Root), QString("r(a(b[c=1]{w},d[e=2]))"));
    EXPECT_EQ(Root.Node("a/b"), QString("w"));
    EXPECT_EQ(Root.Node("a/d/@e"), QString("2"));
    // A step with conditions never creates nodes.
    Root.XPathSet("a/x[@k='1']", "no");
    EXPECT_EQ(Root.NodebyName(u"a/x"), nullptr);
    // The parent step writes the parent's value.
    Root.XPathSet("a/b/..", "parent");
    EXPECT_EQ(Root.NodebyName(u"a")->Value(), QString("parent"));
    Root.XPathSet("", "nothing");
    // The a element has gained its text and kept its children, and no x has appeared under it.
    EXPECT_EQ(XmlShape(&Root), QString("r(a{parent}(b[c=1]{w},d[e=2]))"));
}
