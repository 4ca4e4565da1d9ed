/*
 * Parses XML bytes and files into trees of TxmlNode, writes trees back and compares the result
 * byte for byte or as a compact text picture. ParseBytes and Save work in memory, while the
 * fixture supplies a temporary folder for the file tests. The reader is lenient, so malformed text
 * gives a tree with unclosed elements marked as not valid instead of an error. Files that exist
 * but can't be opened, and targets that can't be written, raise exceptions.
 */
#include "snippetry/foundation/xml_file.h"

#include "common/test_files.h"
#include "platform/core/errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// ReleaseRoot hands the tree to the caller, so it outlives the local parser. The encoding belongs
// to the parser and has to be copied out before it goes.
std::unique_ptr<TxmlNode> ParseBytes(const QByteArray& Text, QByteArray* Encoding = nullptr)
{
    TxmlParser Parser;
    Parser.LoadFromBytes(Text);
    if (Encoding)
        *Encoding = Parser.Encoding();
    return Parser.ReleaseRoot();
}

// Saving also renumbers the nodes it writes, and one test calls this for that effect alone.
QByteArray Save(TxmlNode* Node, TWriteXMLOptions Options, const QByteArray& Encoding = {})
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Node->SaveToStream(&Buffer, Encoding, Options);
    return Buffer.data();
}

// Compact picture of a tree: name, "?" when not Valid, (attributes),
// 'text', {children}; comments as #text. Prepared values.
QByteArray Dump(const TxmlNode* Node)
{
    // For example, a?{b?(x=1)} is an element a that is not valid, holding a child b that is not
    // valid either and has the attribute x.
    QByteArray Out;
    if (Node->NodeType() == xnComment)
        return "#" + Node->Value();
    Out += Node->Name();
    if (!Node->Valid())
        Out += '?';
    // Null when the node has no attribute store; the parentheses are then left out.
    if (const TStrAttrHash* Attr = Node->Attr()) {
        QList<QByteArray> Pairs;
        for (int i = 0; i < Attr->Count(); ++i)
            Pairs << Attr->GetItem(i)->Name + '=' + Attr->GetItem(i)->Value.toUtf8();
        Out += '(' + Pairs.join(',') + ')';
    }
    if (!Node->Value().isEmpty())
        Out += '\'' + Node->Value() + '\'';
    if (Node->Count() > 0) {
        QList<QByteArray> Children;
        // Recurses once per level, which suits the small trees compared here; the very deep tree
        // is walked with a loop instead.
        for (const TxmlNode* Child : *Node)
            Children << Dump(Child);
        Out += '{' + Children.join(' ') + '}';
    }
    return Out;
}

// Leaves out the top node, which stands for the document and not for an element of it.
QByteArray DumpChildren(const TxmlNode* Top)
{
    QList<QByteArray> Children;
    for (const TxmlNode* Child : *Top)
        Children << Dump(Child);
    return Children.join(' ');
}

// The tree of the eight-line example.
std::unique_ptr<TxmlNode> ExampleTree()
{
    // The caller owns Top; the pointers returned by Add are borrowed from the tree.
    auto Top = std::make_unique<TxmlNode>();
    TxmlNode* Properties = Top->Add("properties");
    TxmlNode* Main = Properties->Add("Main");
    Main->SetValues("ConvertType", "PDF");
    Main->SetValues("Title", "a & b");
    Properties->Add("list")->Add("Item")->SetValue("x");
    return Top;
}

// The top node itself is not written. Its children start at an indent of two spaces, lines end in
// CR LF, and an element with neither text nor children closes itself after a space.
const QByteArray ExampleBytes = "<?xml version=\"1.0\"?>\r\n"
                                "<!-- created by Quillmark XML package -->\r\n"
                                "  <properties>\r\n"
                                "    <Main ConvertType=\"PDF\" Title=\"a &amp; b\" />\r\n"
                                "    <list>\r\n"
                                "      <Item>x</Item>\r\n"
                                "    </list>\r\n"
                                "  </properties>\r\n";

}  // namespace

class XmlReaderWriter : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    QTemporaryDir FDir;
};

TEST_F(XmlReaderWriter, WritesTheExampleByteForByte)
{
    auto Top = ExampleTree();
    Top->SaveToFile(Path("example.xml"));
    EXPECT_EQ(ReadTestFile(Path("example.xml")), ExampleBytes);

    // Naming an encoding changes nothing but the declaration.
    QByteArray WithEncoding = ExampleBytes;
    WithEncoding.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Top->SaveToFile(Path("example.xml"), "UTF-8");
    EXPECT_EQ(ReadTestFile(Path("example.xml")), WithEncoding) << "the file is truncated first";

    // Line numbers: the top node 0, every written node its start line.
    TxmlNode* Properties = Top->GetNodes(0);
    // Lines count from 0: the declaration is 0, the header comment 1, properties 2, Main 3, list 4
    // and Item 5.
    EXPECT_EQ(Top->LineNumber(), 0);
    EXPECT_EQ(Properties->LineNumber(), 2);
    EXPECT_EQ(Properties->GetNodes(0)->LineNumber(), 3);
    EXPECT_EQ(Properties->GetNodes(1)->LineNumber(), 4);
    EXPECT_EQ(Properties->GetNodes(1)->GetNodes(0)->LineNumber(), 5);

    Save(Properties, wxoWriteSelf);
    EXPECT_EQ(Properties->LineNumber(), 0);
    EXPECT_EQ(Properties->GetNodes(1)->GetNodes(0)->LineNumber(), 3);
}

TEST_F(XmlReaderWriter, ReadAndSaveAgainGivesTheSameBytes)
{
    // Already in the writer's own layout, including the space before the closing bracket of a
    // start tag with attributes; other layouts would not come back byte for byte.
    const QByteArray Richer = "<?xml version=\"1.0\"?>\r\n"
                              "<!-- created by Quillmark XML package -->\r\n"
                              "  <scheme name=\"Mail &quot;x&quot;\" >\r\n"
                              "    <!--a-b c-->\r\n"
                              "    <page class=\"A\" caption=\"&amp;Open &lt;file&gt;\" />\r\n"
                              "    <text>1 &lt; 2 &amp; 'q'</text>\r\n"
                              "    <pages>\r\n"
                              "      <page class=\"B\" />\r\n"
                              "    </pages>\r\n"
                              "  </scheme>\r\n"
                              "  <second>\xc3\xa9t\xc3\xa9</second>\r\n";
    // Both inputs carry the header comment, which is read as a node of its own. Saving must not
    // write it a second time next to the new header.
    for (const QByteArray& Original : {ExampleBytes, Richer}) {
        WriteTestFile(Path("in.xml"), Original);
        auto Top = LoadXmlFile(Path("in.xml"));
        EXPECT_EQ(Top->Name(), "Root");
        Top->SaveToFile(Path("out.xml"));
        EXPECT_EQ(ReadTestFile(Path("out.xml")), Original);
    }
}

TEST_F(XmlReaderWriter, ReaderQuirks)
{
    // Expected uses the notation of Dump. An end tag closes the nearest open element of that name
    // and leaves those inside it not valid. If none has that name, everything open is abandoned
    // and reading goes on at the top, so c lands beside a. Single quotes do not delimit: 'x y'
    // stops at the space, and the remaining word is dropped for lack of an equals sign. The NUL
    // case passes its length because the constructor would otherwise stop at the NUL.
    struct Case
    {
        const char* Name;
        QByteArray Input;
        QByteArray Expected;
    } Cases[] = {
        {"two top elements", "<a/>\r\n<b></b>", "a b"},
        {"self-closing with a space", "<a x=\"1\" /><c/>", "a(x=1) c"},
        {"self-closing without a space", "<a x=\"1\"/><c/>", "a(x=1) c"},
        {"unclosed child", "<a><b></a><c/>", "a{b?} c"},
        {"unmatched end tag", "<a><b></zz><c/>", "a?{b?} c"},
        {"end tag closes up to its element", "<a><b><c></b>t</a>", "a't'{b{c?}}"},
        {"single quotes", "<a v='x y'/>", "a(v='x)"},
        {"unquoted", "<a v=x w=2>t</a>", "a(v=x,w=2)'t'"},
        {"unquoted before />", "<a v=x/>", "a(v=x)"},
        {"spaces around =", "<a v = \"1\"/>", "a(v=1)"},
        {"quoted markup and line breaks", "<a v=\"> / <\r\n\"/>", "a(v=> / <)"},
        {"duplicates kept", "<a x=\"1\" X=\"2\"/>", "a(x=1,X=2)"},
        {"word without = dropped", "<a flag x=\"1\"/>", "a(x=1)"},
        {"commented-out element", "<a><!-- <b x=\"1\"/> --></a>", "a{#<b x=\"1\"/>}"},
        {"comment with dashes", "<!--a-b--><c/>", "#a-b c"},
        {"---> does not close", "<!-- x ---><c/>", "#x ---><c/>"},
        {"empty comment ends the read", "<a/><!----><b/>", "a #"},
        {"declaration adds no node", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "a"},
        {"doctype skipped", "<!DOCTYPE a><a/>", "a"},
        {"last text wins", "<a>one<b/>two</a>", "a'two'{b}"},
        {"entities", "<a>&#65;&#x41;&#233;&apos;&nbsp;x</a>", "a'AA&#233;&apos; x'"},
        {"stray >", "<a>></a>", "a'>'"},
        {"stray /> at the top", "/><a/>", "a"},
        {"truncated tag", "<a><b x=\"1", "a?{b?(x=1)}"},
        {"truncated comment", "<a><!-- open", "a?{#open}"},
        {"lone < gives a nameless element", "<a/><", "a ?"},
        {"end tag without name ends", "<a></><b/>", "a?"},
        {"NUL bytes", QByteArray("<a\0x=\"1\"/>", 10), "a(x=1)"},
        {"question mark in a name", "<a?b/><c/>", "c"},
    };
    for (const Case& C : Cases) {
        auto Top = ParseBytes(C.Input);
        EXPECT_EQ(DumpChildren(Top.get()), C.Expected) << C.Name;
    }

    QByteArray Encoding;
    auto Top = ParseBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xc3\xa9</a>", &Encoding);
    // The encoding is reported, and the two bytes of the accented letter arrive unchanged.
    EXPECT_EQ(Encoding, "UTF-8");
    EXPECT_EQ(Top->GetNodes(0)->Value(), "\xc3\xa9");
}

TEST_F(XmlReaderWriter, WriterRules)
{
    // Build fills an empty top node. Save passes the options as given, so Expected has no
    // declaration or header comment, unlike the default output of SaveToFile.
    struct Case
    {
        const char* Name;
        std::function<void(TxmlNode&)> Build;
        TWriteXMLOptions Options;
        QByteArray Expected;
    } Cases[] = {
        {"empty attribute left out",
         [](TxmlNode& T) {
             // Adding a node without a name and naming it afterwards gives a valid node, which is
             // closed without any option.
             TxmlNode* A = T.Add();
             A->SetName("a");
             A->SetValues("e", "");
             A->SetValues("f", "1");
         },
         {},
         "  <a f=\"1\" />\r\n"},
        {"empty attribute written",
         [](TxmlNode& T) {
             TxmlNode* A = T.Add();
             A->SetName("a");
             A->SetValues("e", "");
         },
         wxoWriteEmptyAttributes, "  <a e=\"\" />\r\n"},
        {"space before > with attributes",
         [](TxmlNode& T) {
             TxmlNode* A = T.Add();
             A->SetName("a");
             A->SetValues("x", "1");
             A->Add()->SetName("b");
         },
         {},
         "  <a x=\"1\" >\r\n    <b />\r\n  </a>\r\n"},
        {"an empty store still gives the space",
         [](TxmlNode& T) {
             TxmlNode* A = T.Add();
             A->SetName("a");
             A->SetValues("x", "");
             A->Add()->SetName("b");
         },
         {},
         "  <a >\r\n    <b />\r\n  </a>\r\n"},
        {"text before children",
         [](TxmlNode& T) {
             TxmlNode* A = T.Add();
             A->SetName("a");
             A->SetValue("t<");
             A->Add()->SetName("b");
         },
         {},
         "  <a>t&lt;\r\n    <b />\r\n  </a>\r\n"},
        {"invalid element not closed",
         [](TxmlNode& T) {
             // Nodes added with a name and given no text are not valid, so without
             // wxoCloseInvalidTags their start tags stand alone.
             T.Add("a")->Add("b");
             T.Add("c");
         },
         {},
         "  <a>\r\n    <b >\r\n  <c >\r\n"},
        {"invalid element closed", [](TxmlNode& T) { T.Add("a")->Add("b"); }, wxoCloseInvalidTags,
         "  <a>\r\n    <b />\r\n  </a>\r\n"},
        {"one-line text is always closed",
         [](TxmlNode& T) { T.Add("a")->SetValue("\"q\" & 'a'"); },
         {},
         "  <a>&quot;q&quot; &amp; 'a'</a>\r\n"},
        {"comments trimmed, empty ones dropped",
         [](TxmlNode& T) {
             // Has no text and leaves no line; the next comment loses its outer spaces.
             T.Add()->SetNodeType(xnComment);
             TxmlNode* Comment = T.Add();
             Comment->SetNodeType(xnComment);
             Comment->SetValue("  hi  ");
         },
         {},
         "  <!--hi-->\r\n"},
        {"nameless empty element dropped",
         [](TxmlNode& T) {
             T.Add();
             T.Add()->SetValues("e", "");
         },
         {},
         ""},
        {"default comment node dropped with its subtree",
         [](TxmlNode& T) {
             TxmlNode* A = T.Add("a");
             // The value decides, not the node type: this is an element, yet it is dropped along
             // with its child.
             A->SetValue(XMLDefaultComment);
             A->Add("b");
         },
         wxoCloseInvalidTags, ""},
        {"write self",
         [](TxmlNode& T) {
             T.SetName("top");
             T.Add("a");
         },
         wxoWriteSelf | wxoCloseInvalidTags, "  <top>\r\n    <a />\r\n  </top>\r\n"},
    };
    for (const Case& C : Cases) {
        TxmlNode Top;
        C.Build(Top);
        EXPECT_EQ(Save(&Top, C.Options), C.Expected) << C.Name;
    }
}

TEST_F(XmlReaderWriter, SaveToStrings)
{
    auto Top = ExampleTree();
    TxmlNode* Main = Top->GetNodes(0)->GetNodes(0);
    // Written as Empty="" below although wxoWriteEmptyAttributes is not passed; the stream writer
    // would leave it out.
    Main->SetValues("Empty", "");
    // Replaces the value in place, so Title stays ahead of Empty.
    Main->SetValues("Title", QString::fromUtf8("\xc3\xa9 & \xe2\x82\xac"));
    QStringList Lines{"kept"};
    // Appends after the lines already there. Each level indents by four spaces here, against two
    // in a stream, and the start level 1 adds the first four.
    Top->GetNodes(0)->SaveToStrings(Lines, 1, wxoCloseInvalidTags);
    const QStringList Expected{
        "kept",
        "    <properties>",
        QString::fromUtf8("        <Main ConvertType=\"PDF\" Title=\"\xc3\xa9 &amp; \xe2\x82\xac\" Empty=\"\" />"),
        "        <list>",
        "            <Item>x</Item>",
        "        </list>",
        "    </properties>",
    };
    EXPECT_EQ(Lines, Expected);
}

TEST_F(XmlReaderWriter, EntitiesAndEscaping)
{
    // Numbers up to 127 are decoded and those from 128 on stay as text. Names are case-sensitive,
    // &apos; is not known, and a number cut off by the end of the text still counts.
    const std::pair<QByteArray, QByteArray> Decode[] = {
        {"&amp;&lt;&gt;&quot;&nbsp;", "&<>\" "},
        {"&#65;&#x41;&#x4a;&#127;", "AAJ\x7f"},
        {"&#128;&#233;&#x;&#;&#12a;", "&#128;&#233;&#x;&#;&#12a;"},
        {"&apos;&AMP;& x", "&apos;&AMP;& x"},
        {"end &#66", "end B"},
        {"&amp;amp;", "&amp;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"", ""},
    };
    for (const auto& [In, Out] : Decode)
        EXPECT_EQ(DecodeXMLEntities(In), Out) << In.constData();
    // Checks the size because the result is a single NUL byte, which a comparison with a C string
    // would take for empty.
    EXPECT_EQ(DecodeXMLEntities("&#0;").size(), 1);
    // The apostrophe is not escaped; attribute values are written in double quotes, so it can't
    // end one.
    EXPECT_EQ(EscapeXMLText("a\"b&c<d>e'f"), "a&quot;b&amp;c&lt;d&gt;e'f");
    EXPECT_EQ(EscapeXMLText(""), "");
}

TEST_F(XmlReaderWriter, BufferedString)
{
    // Ten characters go into a buffer created with 4, so it has to grow without losing what it
    // holds.
    TBufferedString Buffer(4);
    EXPECT_TRUE(Buffer.IsEmpty());
    Buffer.WriteChar('a');
    EXPECT_TRUE(Buffer.IsChar('a'));
    Buffer.WriteString("bcdefghij");
    EXPECT_TRUE(Buffer.IsString("abcdefghij"));
    TBufferedString Other;
    Other.WriteString("xy");
    Buffer.CopyBuf(Other);
    EXPECT_EQ(Buffer.Data(), "abcdefghijxy");
    // True just when the whole content is that one character, as it was after the first write.
    EXPECT_FALSE(Buffer.IsChar('a'));
    EXPECT_TRUE(Buffer.Clear().IsEmpty());
    EXPECT_EQ(Buffer.Data(), "");
}

TEST_F(XmlReaderWriter, MalformedInputNeverRaises)
{
    // Every prefix of a file ends in a readable tree.
    const QByteArray Sample = "<?xml version=\"1.0\"?><!-- c --><a x=\"1\" y=z><b>t &amp; u</b>"
                              "<c v='q'/><!----x--></a>";
    // Runs from the empty prefix up to and including the full text, so the parser is cut off at
    // each position once.
    for (qsizetype Length = 0; Length <= Sample.size(); ++Length)
        EXPECT_NO_THROW(ParseBytes(Sample.left(Length))) << Length;

    const QByteArray Hostile[] = {
        ">>>></></a></b>",     "<<<<<",       "</////>", "<a =\"\" ==\"\"/>", "<!--", "<?", "<!", "<a x=\"", "\"<a\"",
        QByteArray(100, '\0'), "<a/ b/>/>/>", "</a",     "<a></a></a></a>",
    };
    for (const QByteArray& Input : Hostile)
        EXPECT_NO_THROW(ParseBytes(Input)) << Input.constData();

    QByteArray Huge = "<a v=\"" + QByteArray(10 * 1024 * 1024, 'x') + "\"/>";
    auto Top = ParseBytes(Huge);
    // The exact length shows that a value of 10 MiB is neither cut nor padded.
    EXPECT_EQ(Top->GetNodes(0)->GetValues("v").size(), 10 * 1024 * 1024);

    QByteArray Unquoted = "<a v=" + QByteArray(1024 * 1024, 'y') + "/>";
    // An unquoted value ends before the closing slash, which would otherwise make it one byte
    // longer.
    EXPECT_EQ(ParseBytes(Unquoted)->GetNodes(0)->GetValues("v").size(), 1024 * 1024);
}

TEST_F(XmlReaderWriter, HundredThousandLevels)
{
    // Deep enough that one nested call per level could exhaust the stack. Building, saving,
    // destroying and loading are each put through it.
    const int Depth = 100000;
    auto Top = std::make_unique<TxmlNode>();
    TxmlNode* Node = Top.get();
    for (int i = 0; i < Depth; ++i)
        Node = Node->Add("e");
    Node->SetValue("bottom");
    Top->SaveToFile(Path("deep.xml"));
    // Destroys the deep tree here, so that this step is tested by itself before loading starts.
    Top.reset();

    auto Read = LoadXmlFile(Path("deep.xml"));
    // The header comment comes back as the first node, and the outermost element is the second.
    ASSERT_EQ(Read->Count(), 2);
    EXPECT_EQ(Read->GetNodes(0)->NodeType(), xnComment);
    // Starts at 1 because Walk already stands on the outermost element.
    int Levels = 1;
    const TxmlNode* Walk = Read->GetNodes(1);
    for (; Walk->Count() > 0; Walk = Walk->GetNodes(0))
        ++Levels;
    EXPECT_EQ(Levels, Depth);
    EXPECT_EQ(Walk->Value(), "bottom");
    EXPECT_TRUE(Walk->Valid());
    Read->SaveToFile(Path("deep2.xml"));
    EXPECT_EQ(ReadTestFile(Path("deep.xml")), ReadTestFile(Path("deep2.xml")));
    Read.reset();

    // Only opening tags, never closed.
    QByteArray Open;
    for (int i = 0; i < Depth; ++i)
        Open += "<o>";
    auto Unclosed = ParseBytes(Open);
    QStringList Lines;
    // Without wxoCloseInvalidTags an unclosed element gives its start line and no end line.
    Unclosed->SaveToStrings(Lines, 0, {});
    EXPECT_EQ(Lines.size(), Depth + 2) << "Root's start and end lines and one line per level";
    EXPECT_EQ(Lines.last(), "</Root>");
}

TEST_F(XmlReaderWriter, FilesThatCannotBeRead)
{
    TxmlNode Node;
    Node.Add("kept");
    // A file that does not exist is no error, and the node keeps its child. An existing path that
    // can't be read raises an exception instead.
    Node.LoadFromFile(Path("missing.xml"));
    EXPECT_EQ(DumpChildren(&Node), "kept?");
    auto Empty = LoadXmlFile(Path("missing.xml"));
    EXPECT_EQ(Empty->Name(), "Root");
    EXPECT_EQ(Empty->Count(), 0);

    QStringList Unreadable{FDir.path()};  // a folder cannot be read as a file
    // The root user can read a file without permissions, so the locked file would open and the
    // check would fail.
    if (geteuid() != 0) {
        WriteTestFile(Path("locked.xml"), "<a/>");
        QFile::setPermissions(Path("locked.xml"), QFileDevice::Permissions());
        Unreadable << Path("locked.xml");
    }
    for (const QString& FileName : Unreadable) {
        try {
            LoadXmlFile(FileName);
            ADD_FAILURE() << "no error for " << qPrintable(FileName);
        } catch (const EFOpenError& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(FileName)))
                << qPrintable(E.Message());
        }
        EXPECT_THROW(Node.LoadFromFile(FileName), EFOpenError);
        // A failed load must leave the existing child in place, so the file has to be opened
        // before the children are cleared.
        EXPECT_EQ(Node.Count(), 1);
    }

    EXPECT_THROW(Node.SaveToFile(Path("no/such/folder.xml")), EFCreateError);
    QBuffer ReadOnly;
    // A buffer opened for reading refuses writes, which has to surface as EWriteError.
    ReadOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(Node.SaveToStream(&ReadOnly, {}, StdXMLFileOptions), EWriteError);
    // This Linux device opens normally and reports a full disk on writing, so the error appears
    // after the file was created without trouble.
    if (QFile::exists("/dev/full")) {
        EXPECT_THROW(Node.SaveToFile("/dev/full"), EWriteError);
    }
}

TEST_F(XmlReaderWriter, LoadingReplacesChildrenAndMerges)
{
    WriteTestFile(Path("a.xml"), "<?xml version=\"1.0\" encoding=\"latin1\"?><x><y/></x><z/>");
    WriteTestFile(Path("b.xml"), "<x><w/></x>");

    TxmlNode Node;
    Node.SetName("mine");
    Node.Add("old");
    // Replaces the children but keeps the node's own name, where LoadXmlFile would give "Root".
    Node.LoadFromFile(Path("a.xml"));
    EXPECT_EQ(Node.Name(), "mine");
    EXPECT_EQ(DumpChildren(&Node), "x{y} z");

    // Merges by name: the x in the file matches the existing x, so w joins y inside it and no
    // second x appears.
    Node.AddFile(Path("b.xml"));
    EXPECT_EQ(DumpChildren(&Node), "x{y w} z");
    Node.AddFile(Path("missing.xml"));
    EXPECT_EQ(Node.Count(), 2);

    TxmlParser Parser;
    Parser.LoadFromFile(Path("a.xml"));
    EXPECT_EQ(Parser.Encoding(), "latin1");
    // Reuses the parser. The second file declares no encoding, so "latin1" from the first must not
    // linger.
    Parser.LoadFromFile(Path("b.xml"));
    EXPECT_EQ(Parser.Encoding(), "");
    EXPECT_EQ(DumpChildren(Parser.Root()), "x{w}") << "each load starts afresh";
    Parser.SaveToFile(Path("c.xml"));
    EXPECT_EQ(ReadTestFile(Path("c.xml")), "<?xml version=\"1.0\"?>\r\n<!-- created by Quillmark XML package -->\r\n"
                                           "  <x>\r\n    <w />\r\n  </x>\r\n");

    QFile File(Path("a.xml"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The last four bytes of the file are the element z, so reading from here must not return to
    // the start.
    File.seek(File.size() - 4);
    EXPECT_EQ(DumpChildren(LoadXmlStream(&File).get()), "z") << "from the current position";
}
