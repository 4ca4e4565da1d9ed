#include "snippetry/foundation/xml_views.h"

#include "platform/core/errors.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_tree.h"
#include "xml_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The "id" attributes of the views, joined with ",".
QString Ids(const std::vector<IXMLNodePtr>& Nodes)
{
    QStringList Result;
    for (const IXMLNodePtr& Node : Nodes)
        Result << Node->GetValues("id");
    return Result.join(',');
}

QString ChildIds(const IXMLNodePtr& Node)
{
    std::vector<IXMLNodePtr> Children;
    for (int i = 0; i < Node->Count(); ++i)
        Children.push_back(Node->GetNode(i));
    return Ids(Children);
}

template <class Fn>
QString ErrorOf(Fn&& Call)
{
    try {
        Call();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("<no exception>");
}

}  // namespace

TEST(XmlViews, ParentViewsAreDistinctObjectsOfOneNode)
{
    auto Tree = Parse("<a><b/></a>");
    const IXMLNodePtr B = WrapXmlNode(Tree.get())->FindNode("a\\b");
    ASSERT_TRUE(B);
    const IXMLNodePtr P1 = B->GetParent();
    const IXMLNodePtr P2 = B->GetParent();
    ASSERT_TRUE(P1 && P2);
    EXPECT_NE(P1.get(), P2.get());
    EXPECT_EQ(XmlNodeOf(P1), XmlNodeOf(P2));
    EXPECT_EQ(XmlNodeOf(P1), Tree->Find("a"));
    EXPECT_FALSE(WrapXmlNode(Tree.get())->GetParent());
}

TEST(XmlViews, NullViewsAndNodes)
{
    EXPECT_FALSE(WrapXmlNode(nullptr));
    EXPECT_EQ(XmlNodeOf(nullptr), nullptr);
    EXPECT_FALSE(QueryXMLNodeAccess(nullptr));
    TxmlNode Node;
    EXPECT_TRUE(QueryXMLNodeAccess(WrapXmlNode(&Node)));
}

TEST(XmlViews, BooleanValues)
{
    struct Case
    {
        const char* Stored;
        bool Expected;
    };
    const std::vector<Case> Cases = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"1", true},      {"yes", false},
        {"0", false},   {"2", false},   {"", false},    {"False", false},
    };
    TxmlNode Node;
    const IXMLNodePtr View = WrapXmlNode(&Node);
    for (const Case& C : Cases) {
        Node.SetValues("flag", QString::fromLatin1(C.Stored));
        EXPECT_EQ(View->GetValueBool("flag"), C.Expected) << C.Stored;
    }
    EXPECT_FALSE(View->GetValueBool("absent"));
    View->SetValueBool("flag", true);
    EXPECT_EQ(Node.GetValues("flag"), "True");
    View->SetValueBool("flag", false);
    EXPECT_EQ(Node.GetValues("flag"), "False");
}

TEST(XmlViews, IntegerValues)
{
    TxmlNode Node;
    const IXMLNodePtr View = WrapXmlNode(&Node);
    View->SetValueInt("n", -42);
    EXPECT_EQ(View->GetValues("n"), "-42");
    EXPECT_EQ(View->GetValueInt("n"), -42);
    View->SetValues("n", "x1");
    EXPECT_EQ(View->GetValueInt("n"), 0);
    EXPECT_EQ(View->GetValueInt("absent"), 0);
}

TEST(XmlViews, TextPassesBetweenUtf16AndTheNodesBytes)
{
    TxmlNode Node;
    const IXMLNodePtr View = WrapXmlNode(&Node);
    View->SetName(QString::fromUtf8("Straße"));
    View->SetValue(QString::fromUtf8("  Grüße €  "));
    View->SetValues(QString::fromUtf8("ä"), QString::fromUtf8("ö"));
    EXPECT_EQ(Node.Name(), QByteArray("Straße"));
    EXPECT_EQ(View->GetName(), QString::fromUtf8("Straße"));
    EXPECT_EQ(View->GetValue(), QString::fromUtf8("Grüße €"));  // prepared: trimmed
    EXPECT_EQ(View->GetValues(QString::fromUtf8("ä")), QString::fromUtf8("ö"));
    EXPECT_TRUE(View->IsName(QString::fromUtf8("straße")));
    EXPECT_TRUE(View->ValueExists(QString::fromUtf8("ä")));
    EXPECT_FALSE(View->ValueExists("b"));
}

TEST(XmlViews, FindNodeWalksAndCreatesPaths)
{
    auto Tree = Parse("<a><b id=\"ab\"/></a>");
    const IXMLNodePtr Root = WrapXmlNode(Tree.get());
    EXPECT_EQ(Root->FindNode("A\\\\B\\")->GetValues("id"), "ab");
    EXPECT_FALSE(Root->FindNode("a\\c"));
    EXPECT_FALSE(Root->FindNode(""));
    const IXMLNodePtr Created = Root->FindNode("x\\y", true);
    ASSERT_TRUE(Created);
    EXPECT_EQ(Created->GetPath(), "Root\\x\\y");
    EXPECT_EQ(XmlNodeOf(Root->FindNode("x\\y", true)), XmlNodeOf(Created));
    EXPECT_EQ(Root->Count(), 2);
}

TEST(XmlViews, FindNodeByAttr)
{
    struct Case
    {
        const char* NodeName;
        const char* Value;
        bool Create;
        QString Expected;  // id of the result, "new", "null" or an error text
        int PagesAfter;
    };
    const std::vector<Case> Cases = {
        {"page", "A", false, "pA", 2},
        {"page", "a", false, "pA", 2},  // the value ignores letter case
        {"page", "X", false, "null", 2},
        {"page", "X", true, "new", 3},
        {"group\\page", "C", false, "pC", 2},
        {"group\\page", "X", false, "null", 2},
        {"group\\page", "X", true, "not implemented", 2},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse("<wizard><page class=\"A\" id=\"pA\"/><page class=\"B\" id=\"pB\"/>"
                          "<group><page class=\"C\" id=\"pC\"/></group></wizard>");
        const IXMLNodePtr Wizard = WrapXmlNode(Tree->Find("wizard"));
        QString Result;
        try {
            const IXMLNodePtr Found = Wizard->FindNodeByAttr(C.NodeName, "class", C.Value, C.Create);
            Result = !Found                     ? QStringLiteral("null")
                     : Found->ValueExists("id") ? Found->GetValues("id")
                                                : QStringLiteral("new");
            if (Result == "new") {
                EXPECT_EQ(Found->GetName(), "page");
                EXPECT_EQ(Found->GetValues("class"), C.Value);
                EXPECT_EQ(XmlNodeOf(Found), XmlNodeOf(Wizard->GetNode(Wizard->Count() - 1)));
                // Asking again finds the page just made.
                EXPECT_EQ(XmlNodeOf(Wizard->FindNodeByAttr(C.NodeName, "class", C.Value, true)), XmlNodeOf(Found));
            }
        } catch (const Exception& E) {
            Result = E.Message();
        }
        EXPECT_EQ(Result, C.Expected) << C.NodeName << " " << C.Value;
        EXPECT_EQ(Wizard->List("page")->Count(), C.PagesAfter) << C.NodeName << " " << C.Value;
    }
}

TEST(XmlViews, FindNodeByAttrRecursive)
{
    auto Tree = Parse("<w><g><p caption=\"&amp;Open\" id=\"deep\"/></g><p caption=\"Close\" id=\"top\"/></w>");
    const IXMLNodePtr W = WrapXmlNode(Tree->Find("w"));
    EXPECT_EQ(W->FindNodeByAttrRecursive("p", "caption", "open")->GetValues("id"), "deep");
    EXPECT_EQ(W->FindNodeByAttrRecursive("p", "caption", "Close")->GetValues("id"), "top");
    EXPECT_FALSE(W->FindNodeByAttrRecursive("p", "caption", "none"));
}

TEST(XmlViews, NodeListCountIsASnapshotButIsEmptyAndEnumerationSeeTheTree)
{
    auto Tree = Parse("<list><item id=\"1\"/><item id=\"2\"/></list>");
    const IXMLNodePtr List = WrapXmlNode(Tree->Find("list"));
    const INodeListPtr Items = List->List("item");
    EXPECT_EQ(Items->Count(), 2);
    List->Add("item")->SetValues("id", "3");
    EXPECT_EQ(Items->Count(), 2);
    EXPECT_EQ(Items->GetNode(1)->GetValues("id"), "2");
    EXPECT_EQ(ErrorOf([&] { Items->GetNode(2); }), "List index out of bounds (2)");
    std::vector<IXMLNodePtr> Seen(Items->begin(), Items->end());
    EXPECT_EQ(Ids(Seen), "1,2,3");

    const INodeListPtr Empty = List->List("other");
    EXPECT_TRUE(Empty->IsEmpty());
    EXPECT_EQ(Empty->Count(), 0);
    List->Add("other");
    EXPECT_FALSE(Empty->IsEmpty());
    EXPECT_EQ(Empty->Count(), 0);
}

TEST(XmlViews, EnumerationYieldsDirectChildrenOfTheNameInDocumentOrder)
{
    auto Tree = Parse("<list><item id=\"1\"><item id=\"nested\"/></item><other id=\"o\"/>"
                      "<ITEM id=\"2\"/><!-- c --><item id=\"3\"/></list>");
    const INodeListPtr Items = WrapXmlNode(Tree->Find("list"))->List("item");
    std::vector<IXMLNodePtr> Seen;
    for (const IXMLNodePtr& Item : *Items)
        Seen.push_back(Item);
    EXPECT_EQ(Ids(Seen), "1,2,3");

    const IXMLNodeEnumeratorPtr E = Items->GetEnumerator();
    EXPECT_FALSE(E->Current());
    EXPECT_EQ(ErrorOf([&] { E->UntypedCurrent(); }), "Wrong method call");
    ASSERT_TRUE(E->MoveNext());
    ASSERT_TRUE(E->MoveNext());
    EXPECT_EQ(E->Current()->GetValues("id"), "2");
    E->Reset();
    EXPECT_FALSE(E->Current());
    ASSERT_TRUE(E->MoveNext());
    EXPECT_EQ(E->Current()->GetValues("id"), "1");
    EXPECT_TRUE(E->MoveNext());
    EXPECT_TRUE(E->MoveNext());
    EXPECT_FALSE(E->MoveNext());
}

TEST(XmlViews, AttributeList)
{
    TxmlNode Node;
    const IXMLNodePtr View = WrapXmlNode(&Node);
    const IAttributeListPtr Attr = View->GetAttr();
    EXPECT_EQ(Attr, View->GetAttr());  // made once, then reused
    EXPECT_EQ(Attr->Count(), 0);
    EXPECT_TRUE(Attr->IsEmpty());
    EXPECT_EQ(Attr->GetText(), "");

    View->SetValues("c", "keep");
    Attr->SetText("a=1\r\nb=x=y\nnoequals\n=z\r\n");
    EXPECT_EQ(Attr->Count(), 3);
    EXPECT_EQ(Attr->GetValue("a"), "1");
    EXPECT_EQ(Attr->GetValue("B"), "x=y");
    EXPECT_EQ(Attr->GetValue("c"), "keep");
    EXPECT_EQ(Attr->GetName(0), "c");
    EXPECT_EQ(Attr->GetItem(2), "b=x=y");

    Attr->SetValue("q", "a\"<&>");
    EXPECT_EQ(Attr->GetItem(3), "q=a\"<&>");
    EXPECT_EQ(Attr->GetText(), "c=\"keep\" a=\"1\" b=\"x=y\" q=\"a&quot;&lt;&amp;&gt;\"");
    EXPECT_EQ(ErrorOf([&] { Attr->GetItem(4); }), "List index out of bounds (4)");
    EXPECT_EQ(ErrorOf([&] { Attr->GetName(-1); }), "List index out of bounds (-1)");

    Attr->Clear();
    EXPECT_TRUE(Attr->IsEmpty());
    EXPECT_FALSE(View->ValueExists("a"));
}

TEST(XmlViews, RetargetedViewShowsTheNewNodesAttributes)
{
    TxmlNode First;
    TxmlNode Second;
    First.SetValues("v", "first");
    Second.SetValues("v", "second");
    const IXMLNodePtr View = WrapXmlNode(&First);
    const IAttributeListPtr Attr = View->GetAttr();
    EXPECT_EQ(View->GetValues("v"), "first");
    QueryXMLNodeAccess(View)->Set_TXMLNode(WrapXmlNode(&Second));
    EXPECT_EQ(XmlNodeOf(View), &Second);
    EXPECT_EQ(View->GetValues("v"), "second");
    EXPECT_EQ(Attr->GetValue("v"), "second");
    EXPECT_EQ(View->GetAttr(), Attr);
}

TEST(XmlViews, ChildrenAreAddedInsertedAndDeleted)
{
    auto Tree = Parse("<r><a id=\"a\"/><b id=\"b\"/><a id=\"a2\"/></r>");
    const IXMLNodePtr R = WrapXmlNode(Tree->Find("r"));
    R->Insert(1)->SetValues("id", "ins");
    EXPECT_EQ(ChildIds(R), "a,ins,b,a2");
    R->Add()->SetValues("id", "end");
    R->Add("named")->SetValues("id", "named");
    EXPECT_EQ(R->GetNode(5)->GetName(), "named");
    R->Delete("A");
    EXPECT_EQ(ChildIds(R), "ins,b,a2,end,named");
    R->Delete(0);
    EXPECT_EQ(ChildIds(R), "b,a2,end,named");
    R->GetNode(1)->Remove();
    EXPECT_EQ(ChildIds(R), "b,end,named");
    EXPECT_FALSE(R->GetNode(3));
    R->Clear();
    EXPECT_EQ(R->Count(), 0);
    R->Sort("id", true);  // no effect, no failure
}

TEST(XmlViews, IndexErrors)
{
    struct Case
    {
        const char* What;
        std::function<void(const IXMLNodePtr&)> Call;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {"GetNode(-1)", [](const IXMLNodePtr& R) { R->GetNode(-1); }, "List index out of bounds (-1)"},
        {"Delete(2)", [](const IXMLNodePtr& R) { R->Delete(2); }, "List index out of bounds (2)"},
        {"Insert(3)", [](const IXMLNodePtr& R) { R->Insert(3); }, "List index out of bounds (3)"},
        {"Swap with a child", [](const IXMLNodePtr& R) { R->GetNode(0)->Swap(R->GetNode(0)->GetNode(0)); },
         "List index out of bounds (-1)"},
        {"Swap of the top", [](const IXMLNodePtr& R) { R->GetParent()->Swap(R); }, "List index out of bounds (-1)"},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse("<r><a><c/></a><b/></r>");
        EXPECT_EQ(ErrorOf([&] { C.Call(WrapXmlNode(Tree->Find("r"))); }), C.Expected) << C.What;
    }
}

TEST(XmlViews, SwapExchangesSiblingPositions)
{
    struct Case
    {
        int A;
        int B;
        const char* Expected;
    };
    const std::vector<Case> Cases = {
        {0, 3, "4,2,3,1"}, {3, 0, "4,2,3,1"}, {1, 2, "1,3,2,4"}, {2, 2, "1,2,3,4"}, {0, 1, "2,1,3,4"},
    };
    for (const Case& C : Cases) {
        auto Tree = Parse("<r><n id=\"1\"/><n id=\"2\"/><n id=\"3\"/><n id=\"4\"/></r>");
        const IXMLNodePtr R = WrapXmlNode(Tree->Find("r"));
        R->GetNode(C.A)->Swap(R->GetNode(C.B));
        EXPECT_EQ(ChildIds(R), C.Expected) << C.A << "<->" << C.B;
    }
}

TEST(XmlViews, SetParentMovesDetachesAndReattaches)
{
    auto Tree = Parse("<a id=\"a\"><x id=\"x\"/></a><b id=\"b\"/>");
    const IXMLNodePtr Root = WrapXmlNode(Tree.get());
    const IXMLNodePtr X = Root->FindNode("a\\x");
    X->SetParent(Root->FindNode("b"));
    EXPECT_EQ(X->GetPath(), "Root\\b\\x");
    EXPECT_EQ(Root->FindNode("a")->Count(), 0);

    X->SetParent(nullptr);  // out of the tree, kept alive by the view
    EXPECT_FALSE(X->GetParent());
    EXPECT_EQ(Root->FindNode("b")->Count(), 0);
    X->SetValues("v", "1");
    X->SetParent(Root->FindNode("a"));
    EXPECT_EQ(Root->FindNode("a\\x")->GetValues("v"), "1");

    EXPECT_EQ(ErrorOf([&] { Root->FindNode("a")->SetParent(X); }), "Cannot move a node under itself");
    EXPECT_EQ(ErrorOf([&] { Root->SetParent(X); }), "A top node stays with its owner");

    const IXMLNodePtr Gone = Root->FindNode("b");
    Gone->SetParent(nullptr);
    Gone->Remove();  // destroys the detached node
    EXPECT_EQ(ChildIds(Root), "a");
}

TEST(XmlViews, DatesEnumsAndOrdinals)
{
    TxmlNode Node;
    const IXMLNodePtr View = WrapXmlNode(&Node);
    View->SetEnumValue("set", "a,b,c", 0b101);
    EXPECT_EQ(View->GetValues("set"), "[a,c]");
    EXPECT_EQ(View->GetEnumValue("set", "a,b,c", 7), 0b101u);
    EXPECT_EQ(View->GetEnumValue("none", "a,b,c", 7), 7u);
    View->SetOrdValue("ord", "low;mid;high", 2);
    EXPECT_EQ(View->GetValues("ord"), "high");
    EXPECT_EQ(View->GetOrdValue("ord", "low;mid;high", 9), 2u);
    EXPECT_EQ(View->GetOrdValue("none", "low;mid;high", 9), 9u);
    const TDateTime When = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 15, 0);
    View->SetValueDate("when", When);
    EXPECT_NEAR(View->GetValueDate("when"), When, 1e-6);
}

TEST(XmlViews, CopyAndAssign)
{
    auto Tree = Parse("<src name=\"s\" v=\"1\">text<k Name=\"one\" a=\"1\"/><k Name=\"two\"/></src>"
                      "<dst><k Name=\"one\" a=\"old\" b=\"2\"/></dst>");
    const IXMLNodePtr Root = WrapXmlNode(Tree.get());
    const IXMLNodePtr Src = Root->FindNode("src");
    const IXMLNodePtr Dst = Root->FindNode("dst");
    Dst->CopyNode(Src, false);
    EXPECT_EQ(Dst->Count(), 2);
    EXPECT_EQ(Dst->GetNode(0)->GetValues("a"), "1");
    EXPECT_FALSE(Dst->GetNode(0)->ValueExists("b"));

    const IXMLNodePtr Copy = Root->Add();
    Copy->Assign(Src);
    EXPECT_EQ(Copy->GetName(), "src");
    EXPECT_EQ(Copy->GetValue(), "text");
    EXPECT_EQ(Copy->GetAttr()->GetText(), "name=\"s\" v=\"1\"");
    EXPECT_EQ(Copy->Count(), 2);
    Copy->Assign(nullptr);  // nothing to copy from
    EXPECT_EQ(Copy->Count(), 2);
}

TEST(XmlViews, SavesLoadsAndMergesFiles)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Saved = Dir.filePath("saved.xml");
    auto Tree = Parse("<options><main Title=\"a &amp; b\"/></options>");
    WrapXmlNode(Tree.get())->SaveToFile(Saved);
    QFile File(Saved);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), QByteArray("<?xml version=\"1.0\"?>\r\n"
                                         "<!-- created by Quillmark XML package -->\r\n"
                                         "  <options>\r\n"
                                         "    <main Title=\"a &amp; b\" />\r\n"
                                         "  </options>\r\n"));

    TxmlNode Loaded;
    const IXMLNodePtr View = WrapXmlNode(&Loaded);
    View->LoadFromFile(Saved);
    EXPECT_EQ(View->FindNode("options\\main")->GetValues("title"), "a & b");

    const QString Extra = Dir.filePath("extra.xml");
    auto More = Parse("<options><main Title=\"a &amp; b\"/><page id=\"p\"/></options>");
    More->SaveToFile(Extra);
    View->AddFile(Extra, "");
    EXPECT_EQ(View->FindNode("options")->Count(), 2);
    EXPECT_EQ(View->FindNode("options\\page")->GetValues("id"), "p");
}

TEST(XmlViews, TextToLines)
{
    struct Case
    {
        QString Text;
        QStringList Lines;
    };
    const std::vector<Case> Cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\r\n", {"a", "b"}},
        {"a\rb\n\nc", {"a", "b", "", "c"}},
        {"\n", {""}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TextToLines(C.Text), C.Lines) << C.Text.toStdString();
}
