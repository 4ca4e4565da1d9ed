// Document nodes in scripts: the node classes, $() over a host's document,
// ObjecttoXML, and what scripts see once a node they hold is freed.

#include "script_document_support.h"
#include "script_run_support.h"

#include "pressbench/script/engine/name_resolution.h"
#include "pressbench/script/engine/script_errors.h"
#include "pressbench/script/library/node_objects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A host document (styled nodes answer selector queries) that scripts see
// as the variable "document".
class ScriptNodes : public testing::Test
{
protected:
    // Gives three top-level nodes whose indexes the tests rely on: 0 is div a, 1 is p b and 2 is
    // div c.
    ScriptNodes() : Doc(StyledDocument(QStringLiteral("<div id=a>one</div><p id=b>two</p><div id=c>three</div>"))) {}
    // Frees the document while Units still exists.
    ~ScriptNodes() override { Doc.reset(); }

    // Runs Text in a new engine over the shared document. The variable is set before the script
    // runs, since $() looks for it then. Doc keeps ownership of the nodes, so edits made by one
    // call are still there for the next call in the same test.
    std::unique_ptr<THtScriptParser> Engine(const QString& Text)
    {
        auto E = std::make_unique<THtScriptParser>(Text);
        E->SetVar(QStringLiteral("document"), ObjectToVariant(NodeObject(Doc.get())));
        E->Parse();
        E->Run();
        return E;
    }
    // The engine is a temporary that dies at the end of the statement, so the value is turned into
    // a string while it still lives.
    QString Read(const QString& Text, const QString& Name) { return Engine(Text)->GetVar(Name).ToString(); }

    // Has to stay above Doc: members are built in this order and destroyed in reverse, so the
    // units exist for the document's whole life.
    TStyledDocumentUnits Units;
    std::unique_ptr<TStyledHTMLNode> Doc;
};

TEST_F(ScriptNodes, QueriesTheDocumentVariable)
{
    // Two matches with ids a and c; the p is skipped.
    EXPECT_EQ(Read(QStringLiteral("l := $('div'); s := IntToStr(l.Count) + l[0].Id + l[1].Id;"), QStringLiteral("s")),
              u"2ac");
    EXPECT_EQ(Read(QStringLiteral("s := ''; for n in $('div') do s := s + n.Text;"), QStringLiteral("s")), u"onethree");
    // A node as the query gives a list of just that node; two arguments
    // name the context node.
    EXPECT_EQ(Read(QStringLiteral("s := $(document.GetNode(1)).First.Id + $('p', document).First.Text;"),
                   QStringLiteral("s")),
              u"btwo");
    // The first 24 characters are exactly the expected phrase; what follows it is ignored. A
    // context argument that is no object is an error, not an empty result.
    EXPECT_EQ(ErrorOf([&] { Engine(QStringLiteral("x := $('div', 5);")); }).left(24), u"Object instance expected");
}

TEST_F(ScriptNodes, WalksAndEditsNodes)
{
    // Looping over a node visits its direct children. Nodes[2] counts from zero and gives c, and
    // an empty tag in FindNodebyAttr still finds the p by its id alone.
    EXPECT_EQ(Read(QStringLiteral("s := ''; for n in document do s := s + n.Tag + ','; "
                                  "s := s + document.Nodes[2].GetAttribute('id') + document.FindNodebyAttr('', "
                                  "'id', 'b').Text;"),
                   QStringLiteral("s")),
              u"div,p,div,ctwo");
    // The edits are checked on the host's own tree, which shows that scripts work on the real
    // nodes and not on copies.
    Engine(QStringLiteral("document.GetNode(0).SetAttribute('title', 'x'); $('div').AddClass('k'); "
                          "document.DeleteChild(document.GetNode(1));"));
    EXPECT_EQ(Doc->Count(), 2);
    EXPECT_EQ(Doc->GetNode(0)->GetAttribute(u"title"), u"x");
    // With the p deleted, the former third node has moved to index 1; it got the class because
    // AddClass acts on every node of the list.
    EXPECT_TRUE(Doc->GetNode(1)->AsHtmlNode()->HasClass(QStringLiteral("k")));
    // Remove takes the listed nodes out of the document, and only the two div elements were left.
    Engine(QStringLiteral("$('div').Remove;"));
    EXPECT_EQ(Doc->Count(), 0);
}

TEST_F(ScriptNodes, ScriptMadeNodesLiveWithTheirEngine)
{
    // The parsed text gives two children and AddNode appends a third, so the count is 3 and index
    // 2 is the new u node, which adds no text.
    EXPECT_EQ(Read(QStringLiteral("h := THtmlNode.Create; h.Parse('<b>x</b><i>y</i>'); "
                                  "c := THtmlNode.Create; c.Tag := 'u'; h.AddNode(c); "
                                  "s := h.InnerText + IntToStr(h.Count) + h.GetNode(2).Tag;"),
                   QStringLiteral("s")),
              u"xy3u");
    // Freed by the script: the node goes with its object.
    EXPECT_EQ(Read(QStringLiteral("h := THtNode.Create; h.Tag := 't'; h.Free; s := 'ok';"), QStringLiteral("s")),
              u"ok");
}

TEST_F(ScriptNodes, AdoptionIsLimitedToTheScriptsOwnRoots)
{
    // Every row has to fail with the same message, whichever rule it breaks.
    const char* const Refused[] = {
        // a host document's node, a node already in a tree, an ancestor, a
        // class the tree would not make
        "h := THtmlNode.Create; h.AddNode(document);",
        "h := THtmlNode.Create; c := THtmlNode.Create; h.AddNode(c); h.AddNode(c);",
        "h := THtmlNode.Create; c := THtmlNode.Create; h.AddNode(c); c.AddNode(h);",
        "h := THtmlNode.Create; document.AddNode(h);",
    };
    for (const char* Text : Refused)
        EXPECT_TRUE(ErrorOf([&] { Engine(QString::fromLatin1(Text)); }).startsWith(u"Node cannot be added here"))
            << Text;
    // The last row tried to add to the host document, which must still have its three nodes.
    EXPECT_EQ(Doc->Count(), 3);
}

TEST_F(ScriptNodes, FreedNodesRaiseInsteadOfDangling)
{
    // Holds nodes in three ways: n and m directly, l through a list of both div elements. Only m
    // is freed by the script itself.
    const auto E = Engine(QStringLiteral("n := document.GetNode(0); l := $('div'); "
                                         "m := document.GetNode(2); document.DeleteChild(m);"));
    // The list drops a freed node by itself, going from two to one.
    EXPECT_EQ(E->Evaluate(QStringLiteral("l.Count")).ToInt32(), 1);
    EXPECT_TRUE(ErrorOf([&] { E->Evaluate(QStringLiteral("m.Tag")); }).startsWith(u"Object instance expected"));
    // The host frees its tree while the engine lives on. All variables still exist, but their
    // objects must report the loss, and the list shrinks to zero without an error.
    Doc.reset();
    EXPECT_TRUE(ErrorOf([&] { E->Evaluate(QStringLiteral("n.Tag")); }).startsWith(u"Object instance expected"));
    EXPECT_TRUE(
        ErrorOf([&] { E->Evaluate(QStringLiteral("document.Count")); }).startsWith(u"Object instance expected"));
    EXPECT_EQ(E->Evaluate(QStringLiteral("l.Count")).ToInt32(), 0);
}

TEST_F(ScriptNodes, NodesFreedWhileTheirEngineOwnsTheObjectTurnDead)
{
    // The engine owns h's object; the node dies with its tree first.
    const auto E = Engine(QStringLiteral("r := THtmlNode.Create; h := THtmlNode.Create; "
                                         "r.AddNode(h); r.Free;"));
    EXPECT_TRUE(ErrorOf([&] { E->Evaluate(QStringLiteral("h.Tag")); }).startsWith(u"Object instance expected"));
}

TEST_F(ScriptNodes, ObjectToXMLWritesPublishedProperties)
{
    // With the defaults, a new element called Object is made and property names are written in
    // upper case.
    EXPECT_EQ(Read(QStringLiteral("e := Exception.Create('boom'); x := ObjecttoXML(e); "
                                  "s := x.XML;"),
                   QStringLiteral("s")),
              u"<Object MESSAGE=\"boom\"/>");
    // Into a given node: a second object over the same node, both freed
    // with the engine.
    EXPECT_EQ(Read(QStringLiteral("e := Exception.Create('b'); x := THtXMLNode.Create('<r/>'); "
                                  "y := ObjecttoXML(e, false, x, false); s := x.XML + '|' + y.XML;"),
                   QStringLiteral("s")),
              u"<r Message=\"b\"/>|<r Message=\"b\"/>");
    // An object of the wrong class is refused as the target node, and the message names both
    // classes and the routine.
    EXPECT_TRUE(ErrorOf([&] {
                    Engine(QStringLiteral("e := Exception.Create(''); "
                                          "ObjecttoXML(e, false, e);"));
                }).startsWith(u"Cannot cast TScriptError to THtXMLNode when calling ObjecttoXML"));
    // AddObject writes the object as a child element with the given name, where ObjecttoXML above
    // put the attributes on r itself.
    EXPECT_EQ(Read(QStringLiteral("e := Exception.Create('m'); x := THtXMLNode.Create('<r/>'); "
                                  "x.AddObject(e, 'E', true, false); s := x.XML;"),
                   QStringLiteral("s")),
              u"<r><E MESSAGE=\"m\"/></r>");
}

TEST_F(ScriptNodes, NodeListsBuiltByScripts)
{
    // The list keeps the order of the Add calls, not document order, so the loop gives "ba".
    // GetAttr joins the values with a comma, which adds "b,a".
    EXPECT_EQ(Read(QStringLiteral("l := THtNodeList.Create; l.Add(document.GetNode(1)); "
                                  "l.Add(document.GetNode(0)); s := ''; for n in l do s := s + n.Id; "
                                  "s := s + l.GetAttr('id'); l.Free;"),
                   QStringLiteral("s")),
              u"bab,a");
    // A new list is empty, so even index 0 is out of range and raises.
    EXPECT_TRUE(ErrorOf([&] {
                    Engine(QStringLiteral("l := THtNodeList.Create; l.GetItem(0);"));
                }).startsWith(u"List index out of bounds (0)"));
}

}  // namespace
