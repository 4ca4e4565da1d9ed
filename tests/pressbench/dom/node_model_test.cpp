/*
 * Exercises the HTML node tree: attributes, child lists, sibling links, searches, sorting, query
 * results, and the freeing of nodes. Trees are built with AddElement and AddTextChild under a
 * root, and the parent owns the nodes added to it, so the whole tree goes with its root. Sibling
 * order is kept twice, in the child list and in the NextSibling links, and ExpectLinked compares
 * the two after edits. The small node classes count destructions, supply a comparison or merely
 * stand for a registered class. The id generation, the destruction count and the root destroy hook
 * are process-wide, so tests compare differences, reset the count before use or restore the hook.
 */
#include "node_test_support.h"

#include "pressbench/dom/element_classes.h"
#include "pressbench/dom/node_model.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts its own destructions.
class TCountedNode : public THtmlNode
{
    HT_NODE_CLASS(TCountedNode)

public:
    ~TCountedNode() override { ++Destroyed; }
    // Nothing resets this between tests, so a test that reads the count has to set it to 0 first.
    static inline int Destroyed = 0;
};

// Compares by its integer attribute "k" (the script comparison of the
// element classes).
class TSortNode : public THtmlNode
{
    HT_NODE_CLASS(TSortNode)

public:
    // A negative result puts this node before Other. GetAttrI raises for a missing or malformed
    // number, so every node that is sorted needs a valid "k". The first argument is ignored.
    int CompareByFunction(void*, THtNode* Other) override { return GetAttrI(u"k") - Other->GetAttrI(u"k"); }
};

// Adds no behaviour; its only use is a class identity of its own, which the registry tests compare
// with the class they get back.
class TDivNode : public THtmlNode
{
    HT_NODE_CLASS(TDivNode)
};

class TAnyNode : public THtmlNode
{
    HT_NODE_CLASS(TAnyNode)
};

// A document that creates its nodes from a registry, as the layout does.
class TRegistryDocument : public THtmlNode
{
    HT_NODE_CLASS(TRegistryDocument)

public:
    // Answers from the registry only for its own tree, that is with no root given or with itself
    // as the root. A foreign root, or a document without a registry, gets the base class's answer.
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override
    {
        if (ARoot && ARoot != this)
            return THtmlNode::GetElementClass(Tag, ARoot);
        return Registry ? Registry->GetElementClass(Tag) : THtmlNode::GetElementClass(Tag, ARoot);
    }
    // Borrowed, not owned: the registry has to outlive every lookup made through the document.
    TElementClasses* Registry = nullptr;
};

// A text node is an ordinary node without a tag, marked by TagType htString and carrying its text
// as content. The parent owns the returned node.
THtNode* AddTextChild(THtNode* Parent, const QString& Text)
{
    THtNode* Node = Parent->AddChild(THtmlNode::StaticClass());
    Node->TagType = htString;
    Node->SetContent(Text);
    return Node;
}

// The tags (or "#" + text) of the children in list order.
QStringList ChildTags(const THtNode* Parent)
{
    QStringList Tags;
    for (int i = 0; i < Parent->Count(); ++i) {
        const THtNode* Child = Parent->GetNode(i);
        // The empty tag is what identifies a text child, so text "again" shows up as "#again" and
        // cannot be mistaken for an element.
        Tags << (Child->Tag().isEmpty() ? u'#' + Child->Content() : Child->Tag());
    }
    return Tags;
}

// Every child's NextSibling is the next item of the list, the last one null.
void ExpectLinked(const THtNode* Parent)
{
    // Takes the expected neighbour from the list by index and never follows the links, so a stale
    // link cannot hide itself by leading the walk astray.
    for (int i = 0; i < Parent->Count(); ++i) {
        const THtNode* Expected = i + 1 < Parent->Count() ? Parent->GetNode(i + 1) : nullptr;
        EXPECT_EQ(Parent->GetNode(i)->NextSibling(), Expected) << "child " << i;
    }
}

// Day counts from 1899-12-30, the engine's date-time values.
TDateTime DayCount(int Year, int Month, int Day)
{
    // 1899-12-30 itself is day 0, so 1900-01-01 gives 2.
    return double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

TDateTime TimeOfDay(int Hour, int Min, int Sec)
{
    // The seconds are summed as integers and divided by a double, which keeps the fraction of a
    // day: 12:00:00 is 43200 / 86400 = 0.5.
    return (Hour * 3600 + Min * 60 + Sec) / 86400.0;
}

// The counter belongs to the whole process and other tests advance it too, so callers compare two
// readings and never rely on an absolute value.
std::uint32_t Generation()
{
    return NodeIdGeneration.load();
}

}  // namespace

TEST(HtNodeModel, IdOnANodeWithoutAttributesCountsUnlessSuspended)
{
    for (const int Suspended : {0, 1}) {
        SCOPED_TRACE(Suspended);
        THtmlNode Node(QStringLiteral("div"));
        ASSERT_EQ(Node.Attributes(), nullptr);
        // Lives inside the loop body, so the suspension ends with its round and the count is back
        // at 0 after the loop.
        std::unique_ptr<THtNodeIdSuspend> Suspend;
        if (Suspended)
            Suspend = std::make_unique<THtNodeIdSuspend>();
        EXPECT_EQ(NodeIdSuspendCount, Suspended);
        const std::uint32_t Before = Generation();
        // The node has no attribute list yet, so this call has to create the list, store the name
        // in lower case and still notice that an id arrived.
        EXPECT_TRUE(Node.SetAttribute(QStringLiteral("ID"), QStringLiteral("x")));
        ASSERT_NE(Node.Attributes(), nullptr);
        EXPECT_EQ(Node.Attributes()->GetName(0), u"id");
        EXPECT_EQ(Node.Id(), u"x");
        // Exactly one step is expected, not merely a change. The unsigned difference stays right
        // even if the counter wraps.
        EXPECT_EQ(Generation() - Before, Suspended ? 0u : 1u);
    }
    EXPECT_EQ(NodeIdSuspendCount, 0);
}

TEST(HtNodeModel, IdentityChangesAreCounted)
{
    struct TCase
    {
        const char* Name;
        std::function<void(THtmlNode& Root)> Change;
        bool Counts;
    };
    // Counting errs on the side of too many. Setting the same id again counts, and so does
    // clearing a list that held only a class, or deleting a node that has children although no id
    // is below it. Only changes that plainly cannot touch an id, such as deleting text children,
    // leave the counter alone.
    const std::vector<TCase> Cases = {
        {"plain attribute", [](THtmlNode& R) { R.SetAttr(QStringLiteral("title"), QStringLiteral("t")); }, false},
        {"same id again", [](THtmlNode& R) { R.GetNode(0)->SetAttr(QStringLiteral("iD"), QStringLiteral("a")); }, true},
        {"id cleared", [](THtmlNode& R) { R.GetNode(0)->Attributes()->ClearAttr(u"id"); }, true},
        {"attributes cleared", [](THtmlNode& R) { R.GetNode(1)->Attributes()->Clear(); }, true},
        {"plain node added", [](THtmlNode& R) { AddElement(&R, QStringLiteral("p")); }, false},
        {"plain node deleted", [](THtmlNode& R) { R.DeleteChild(R.GetNode(2)); }, false},
        {"node with id deleted", [](THtmlNode& R) { R.DeleteChild(R.GetNode(0)); }, true},
        {"node with children deleted", [](THtmlNode& R) { R.DeleteChild(R.GetNode(3)); }, true},
        {"all children deleted", [](THtmlNode& R) { R.DeleteAllChildren(); }, true},
        {"text children deleted", [](THtmlNode& R) { R.GetNode(3)->DeleteAllChildren(); }, false},
        {"children moved", [](THtmlNode& R) { R.Nodes()->Move(0, 2); }, true},
        {"children exchanged", [](THtmlNode& R) { R.Nodes()->Exchange(1, 2); }, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        THtmlNode Root(QStringLiteral("body"));
        // The changes above address these children by index: 0 has an id, 1 has only a class, 2 is
        // bare and 3 holds a text child.
        AddElement(&Root, QStringLiteral("a"))->SetAttr(QStringLiteral("id"), QStringLiteral("a"));
        AddElement(&Root, QStringLiteral("b"))->SetAttr(QStringLiteral("class"), QStringLiteral("c"));
        AddElement(&Root, QStringLiteral("c"));
        AddTextChild(AddElement(&Root, QStringLiteral("d")), QStringLiteral("t"));
        // Read only after the tree is built, because giving the first child its id already moves
        // the counter.
        const std::uint32_t Before = Generation();
        Case.Change(Root);
        EXPECT_EQ(Generation() != Before, Case.Counts);
    }
}

TEST(HtNodeModel, TagIdFollowsTheExactTag)
{
    THtmlNode Node;
    EXPECT_EQ(Node.TagId(), tgOther);
    // The lookup is exact and case-sensitive, so "TD" and "tdx" are tgOther. The comment node's
    // "!" has an id of its own.
    const struct
    {
        const char* Tag;
        THtTagId Id;
    } Cases[] = {{"td", tgTd},
                 {"table", tgTable},
                 {"foreignobject", tgForeignobject},
                 {"!", tgComment},
                 {"TD", tgOther},
                 {"tdx", tgOther},
                 {"custom-tag", tgOther},
                 {"", tgOther},
                 {"h6", tgH6},
                 {"a", tgA}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Tag);
        // One node goes through all the tags, so its id must be worked out again each time: after
        // "!" the tag "TD" has to fall back from tgComment to tgOther.
        Node.SetTag(QString::fromLatin1(Case.Tag));
        EXPECT_EQ(Node.TagId(), Case.Id);
        EXPECT_EQ(HtTagIdOf(QString::fromLatin1(Case.Tag)), Case.Id);
    }
}

TEST(HtNodeModel, SetAttributeAnswersWhetherTheValueChanged)
{
    THtmlNode Node(QStringLiteral("input"));
    EXPECT_FALSE(Node.SetAttribute(QStringLiteral("value"), QString()));
    EXPECT_EQ(Node.Attributes(), nullptr) << "an empty value creates no list";
    Node.SetAttr(QStringLiteral("name"), QString());
    EXPECT_EQ(Node.Attributes(), nullptr);

    EXPECT_TRUE(Node.SetAttribute(QStringLiteral("checked"), QStringLiteral("checked")));
    Node.Attributes()->GetItem(0)->Valueless = true;
    // The name is found in any case and the value is equal, so the answer is false. The next line
    // shows that the call still had a side effect.
    EXPECT_FALSE(Node.SetAttribute(QStringLiteral("CHECKED"), QStringLiteral("checked")));
    EXPECT_FALSE(Node.Attributes()->GetItem(0)->Valueless) << "an equal value still clears Valueless";
    EXPECT_TRUE(Node.SetAttribute(QStringLiteral("checked"), QStringLiteral("no")));
    // The same call answered false at the start of the test. Now a list exists, so the absent
    // attribute is really added and that counts as a change.
    EXPECT_TRUE(Node.SetAttribute(QStringLiteral("value"), QString()));
    EXPECT_TRUE(Node.HasAttribute(u"value")) << "with a list, an empty value is stored";
}

TEST(HtNodeModel, AttributeListStaysSortedAndFindsAnyCase)
{
    THtAttributes Html;
    for (const char* Name : {"data_x", "Data-Y", "ab", "A", "zed", "a_b", "ID"})
        Html.SetAttribute(QString::fromLatin1(Name), QStringLiteral("v"));
    QStringList Names;
    for (const THtAttribute& A : Html.List())
        Names << A.Name;
    // The order is that of the lower-case names by character code. "_" lies below the lower-case
    // letters, so "a_b" precedes "ab"; comparing in upper case would swap them. "-" lies below
    // "_", so "data-y" precedes "data_x".
    EXPECT_EQ(Names, QStringList({"a", "a_b", "ab", "data-y", "data_x", "id", "zed"}));
    for (const char* Name : {"DATA_X", "data-y", "AB", "A_B", "Id", "ZED"}) {
        int Index = -1;
        EXPECT_TRUE(Html.Find(QString::fromLatin1(Name), Index)) << Name;
        EXPECT_EQ(Html.GetName(Index).compare(QString::fromLatin1(Name), Qt::CaseInsensitive), 0);
    }
    int Index = -1;
    // A failed search still sets Index, to the place that keeps the list sorted: "b" belongs after
    // "a", "a_b" and "ab".
    EXPECT_FALSE(Html.Find(u"b", Index));
    EXPECT_EQ(Index, 3) << "the insert position";
    EXPECT_FALSE(Html.Find(QStringView(), Index));
    EXPECT_EQ(Index, 0);
    EXPECT_TRUE(Html.HasIdName());
    Html.ClearAttr(u"iD");
    EXPECT_FALSE(Html.HasIdName());
    EXPECT_EQ(Html.Count(), 6);

    // With true the list keeps names as written and compares them exactly, so "b" and "B" are two
    // attributes and "id" does not find "Id". HasIdName still recognises the name in any case.
    THtAttributes Xml(true);
    Xml.Add(QStringLiteral("b"), QStringLiteral("1"));
    Xml.Add(QStringLiteral("B"), QStringLiteral("2"));
    Xml.Add(QStringLiteral("Id"), QStringLiteral("3"));
    EXPECT_EQ(Xml.GetAttribute(u"B"), u"2");
    EXPECT_EQ(Xml.GetAttribute(u"b"), u"1");
    EXPECT_EQ(Xml.Indexof(u"id"), -1);
    EXPECT_TRUE(Xml.HasIdName());
    // Three attributes occupy indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(Xml.GetName(3), EListError);
}

TEST(HtNodeModel, NextNodeAndLastReachTheEnds)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Div = AddElement(&Root, QStringLiteral("div"));
    THtNode* P = AddElement(Div, QStringLiteral("p"));
    THtNode* Text = AddTextChild(P, QStringLiteral("t"));
    THtNode* Span = AddElement(&Root, QStringLiteral("span"));

    std::vector<const THtNode*> Order;
    // NextNode walks in document order: a node first, then its subtree, then its next sibling. It
    // climbs out of finished subtrees by itself, which takes it from Text up to Span.
    for (const THtNode* Node = &Root; Node; Node = Node->NextNode())
        Order.push_back(Node);
    EXPECT_EQ(Order, (std::vector<const THtNode*>{&Root, Div, P, Text, Span}));
    EXPECT_EQ(Span->NextNode(), nullptr);
    EXPECT_EQ(Span->Last(), Span) << "the last of a leaf is the leaf";
    EXPECT_EQ(Div->Last(), Text);
    EXPECT_EQ(Root.Last(), Span);
    // Stepping back goes to the deepest last node of the previous sibling's subtree, not to that
    // sibling itself.
    EXPECT_EQ(Span->PreviousNode(), Text);
    EXPECT_EQ(P->PreviousNode(), Div);
    EXPECT_EQ(Span->PreviousSibling(), Div);
    EXPECT_EQ(Div->PreviousSibling(), nullptr);
    EXPECT_EQ(Text->Root(), &Root);
    EXPECT_EQ(Text->UpTo(u"div"), Div);
    // With several tags, the nearest ancestor carrying one of them is returned. No ul lies above
    // Text, so the search goes on to body.
    EXPECT_EQ(Text->UpTo({u"ul", u"body"}), &Root);
    EXPECT_EQ(Div->UpTo(u"div"), nullptr) << "proper ancestors only";
    EXPECT_TRUE(Text->HasAsParent(Div));
    // A text node has no tag, so its path ends in the slash that follows the parent's part.
    EXPECT_EQ(Text->Path(), u"body/div/p/");
    EXPECT_EQ(P->Path(), u"body/div/p");
}

TEST(HtNodeModel, PositionsAmongSiblings)
{
    THtmlNode Root(QStringLiteral("div"));
    AddTextChild(&Root, QStringLiteral("one"));
    AddTextChild(&Root, QStringLiteral("two"));
    AddElement(&Root, QStringLiteral("b"));
    AddElement(&Root, QStringLiteral("!"));
    THtNode* Target = AddElement(&Root, QStringLiteral("i"));
    THtNode* SecondB = AddElement(&Root, QStringLiteral("b"));

    EXPECT_EQ(Root.GetNode(2)->ChildIndex(), 0);
    // The children are two texts, b, a comment, i and b. ChildIndex skips the texts and gives 2
    // for i, NodeIndex counts everything and gives 4, and TagIndex counts only equal tags, which
    // makes the last b number 1.
    EXPECT_EQ(Target->ChildIndex(), 2) << "tagged siblings before it, the comment included";
    EXPECT_EQ(Target->NodeIndex(), 4);
    EXPECT_EQ(SecondB->TagIndex(), 1);
    EXPECT_EQ(Root.ChildIndex(), 0);
    // A root is in no list, so NodeIndex answers -1, while ChildIndex above answers 0 for it.
    EXPECT_EQ(Root.NodeIndex(), -1);
    EXPECT_EQ(Root.Countof(u"b"), 2);
    EXPECT_EQ(Root.FirstChildTag(), Root.GetNode(2));
    EXPECT_EQ(Root.LastChildTag(), SecondB);
    EXPECT_EQ(Root.LastChild(), SecondB);

    // Indexes stay right when siblings come and go after they were asked.
    EXPECT_EQ(SecondB->PreviousSibling(), Target);
    // The list takes over the new node. Everything behind it shifts by one, so an index remembered
    // from the checks above would now be wrong: Target goes from 4 to 5.
    Root.Nodes()->Insert(0, new THtmlNode(QStringLiteral("u")));
    EXPECT_EQ(Target->NodeIndex(), 5);
    EXPECT_EQ(SecondB->PreviousSibling(), Target);
    Root.DeleteChild(Root.GetNode(0));
    // The first call removed the inserted u and this one removes the text "one", so Target ends at
    // 5 - 2 = 3.
    Root.DeleteChild(Root.GetNode(0));
    EXPECT_EQ(Target->NodeIndex(), 3);
    EXPECT_EQ(Target->PreviousSibling()->NodeIndex(), 2);
    // A node that names the parent without being in its list, as a
    // pseudo-element does, has no index however often it is asked.
    THtmlNode Loose(QStringLiteral("span"));
    // Sets only the parent pointer; Root's list does not learn of the node and does not own it.
    Loose.SetParent(&Root);
    EXPECT_EQ(Loose.NodeIndex(), -1);
    EXPECT_EQ(Loose.NodeIndex(), -1);

    THtmlNode TextsFirst(QStringLiteral("p"));
    AddTextChild(&TextsFirst, QStringLiteral("a"));
    AddTextChild(&TextsFirst, QStringLiteral("b"));
    AddElement(&TextsFirst, QStringLiteral("em"));
    // Of the three nodes before it only em has a tag, so texts at the front of the list do not
    // count.
    EXPECT_EQ(AddElement(&TextsFirst, QStringLiteral("strong"))->ChildIndex(), 1);
}

TEST(HtNodeModel, HasAttributeValueTreatsAbsentAsEmpty)
{
    THtmlNode Node(QStringLiteral("a"));
    EXPECT_TRUE(Node.HasAttributeValue(u"x", u""));
    EXPECT_FALSE(Node.HasAttributeValue(u"x", u"1"));
    Node.SetAttr(QStringLiteral("href"), QStringLiteral("u"));
    EXPECT_TRUE(Node.HasAttributeValue(u"x", u""));
    EXPECT_TRUE(Node.HasAttributeValue(u"HREF", u"u"));
    // Names match in any case, values only exactly.
    EXPECT_FALSE(Node.HasAttributeValue(u"href", u"U"));
    EXPECT_FALSE(Node.HasAttributeValue(u"href", u""));
    Node.SetAttr(QStringLiteral("x"), QString());
    EXPECT_TRUE(Node.HasAttribute(u"x"));
    EXPECT_TRUE(Node.HasAttributeValue(u"x", u""));
}

TEST(HtNodeModel, RegistryFallsBackToTheAnyTagClass)
{
    TElementClasses Registry;
    EXPECT_EQ(Registry.DefaultClass, THtmlNode::StaticClass());
    Registry.RegisterClass(QStringLiteral("div"), TDivNode::StaticClass());
    EXPECT_EQ(Registry.GetElementClass(QStringLiteral("DIV")), TDivNode::StaticClass());
    EXPECT_EQ(Registry.GetElementClass(QStringLiteral("span")), THtmlNode::StaticClass());
    // Without a class registered for the empty tag the answer is null, not DefaultClass, so a
    // caller has to expect null here.
    EXPECT_EQ(Registry.GetElementClass(QString()), nullptr);

    // "*" is stored as AnyTagClass and not as a tag. A lookup tries the exact tag first, then this
    // class, and DefaultClass only if no "*" was registered.
    Registry.RegisterClass(QStringLiteral("*"), TAnyNode::StaticClass());
    EXPECT_EQ(Registry.AnyTagClass, TAnyNode::StaticClass());
    EXPECT_EQ(Registry.GetElementClass(QStringLiteral("span")), TAnyNode::StaticClass());
    EXPECT_EQ(Registry.GetElementClass(QStringLiteral("Div")), TDivNode::StaticClass());
    Registry.RegisterClass(QString(), TCountedNode::StaticClass());
    EXPECT_EQ(Registry.GetElementClass(QString()), TCountedNode::StaticClass());

    // Nodes ask their root, which answers from the registry.
    TRegistryDocument Document;
    Document.Registry = &Registry;
    THtNode* Body = Document.AppendChildOfClass(Document.GetElementClass(QStringLiteral("body")));
    EXPECT_EQ(Body->ClassType(), TAnyNode::StaticClass());
    EXPECT_EQ(Body->Parent(), &Document);
    // Body has no registry of its own. The question travels up to the document, which also
    // explains why the tag is found in any case.
    EXPECT_EQ(Body->GetElementClass(QStringLiteral("DIV")), TDivNode::StaticClass());
    // Naming the node itself as the root makes no difference: the answer is still the registry's
    // and not Body's own class.
    EXPECT_EQ(Body->GetElementClass(QStringLiteral("div"), Body), TDivNode::StaticClass());

    // A plain tree: the root's own class for every tag.
    THtmlNode Plain;
    THtNode* Child = AddElement(&Plain, QStringLiteral("div"), TDivNode::StaticClass());
    EXPECT_EQ(Child->GetElementClass(QStringLiteral("p")), THtmlNode::StaticClass());
    // Child is a TDivNode, yet the answer is the class of the root above it. In the next check
    // Other has no parent and is its own root, so its own class is returned.
    EXPECT_EQ(Plain.GetElementClass(QStringLiteral("p"), Child), THtmlNode::StaticClass());
    TDivNode Other;
    EXPECT_EQ(Plain.GetElementClass(QStringLiteral("p"), &Other), TDivNode::StaticClass());
    // A null class creates nothing and returns null, so the result of a failed class lookup can be
    // passed straight on.
    EXPECT_EQ(Child->AppendChildOfClass(nullptr), nullptr);
}

TEST(HtNodeModel, RemoveOnAQueryResultFreesTheNodes)
{
    TCountedNode::Destroyed = 0;
    THtmlNode Root(QStringLiteral("body"));
    THtNode* Keep = AddElement(&Root, QStringLiteral("p"));
    THtNode* First = AddElement(&Root, QStringLiteral("div"), TCountedNode::StaticClass());
    THtNode* Inner = AddElement(First, QStringLiteral("span"), TCountedNode::StaticClass());
    THtNode* Second = AddElement(&Root, QStringLiteral("div"), TCountedNode::StaticClass());
    THtmlNode Standalone(QStringLiteral("i"));

    THtNodeListPtr Found = THtNodeList::NewQuery();
    // The order is deliberately awkward: Inner comes before its parent First, Second appears
    // twice, and the last item lives on the stack without a parent. Freeing the items naively one
    // after the other would free a node twice or touch one already gone.
    for (THtNode* Node : {Second, Inner, First, Second, static_cast<THtNode*>(&Standalone)})
        Found->Add(Node);
    Found->Remove();
    EXPECT_EQ(Found->Count(), 0);
    EXPECT_EQ(TCountedNode::Destroyed, 3) << "each node freed once, the nested one with its parent";
    EXPECT_EQ(ChildTags(&Root), QStringList({"p"}));
    EXPECT_EQ(Root.GetNode(0), Keep);
    ExpectLinked(&Root);
    EXPECT_EQ(Standalone.Tag(), u"i") << "a node without parent is only taken out";

    // Many siblings go in one pass per parent.
    THtmlNode Big(QStringLiteral("body"));
    // Half of 200000 siblings are collected, alternating with those that stay. Taking them out one
    // at a time would shift the rest of the list 100000 times.
    THtNodeListPtr Every2nd = THtNodeList::NewQuery();
    for (int i = 0; i < 200000; ++i) {
        THtNode* Node = AddElement(&Big, i % 2 ? QStringLiteral("b") : QStringLiteral("i"));
        if (i % 2)
            Every2nd->Add(Node);
    }
    Every2nd->Remove();
    EXPECT_EQ(Big.Count(), 100000);
    EXPECT_EQ(Big.Countof(u"b"), 0);
    ExpectLinked(&Big);
}

TEST(HtNodeModel, SortbyAttrOrdersByKeysInTheirDirections)
{
    // price descending ("^"), then name ascending; scFloat compares every key
    // as a number, so a text that is no number counts 0.
    THtmlNode Root(QStringLiteral("table"));
    // As numbers "abc" and "x" are 0. Price 10 therefore comes first with names 1 and 2, then 2.5
    // with -1 before x, then 2, and abc last.
    const std::vector<std::pair<const char*, const char*>> Rows = {{"10", "2"},  {"2", "1"},   {"10", "1"},
                                                                   {"abc", "5"}, {"2.5", "x"}, {"2.5", "-1"}};
    // A query result only refers to the rows, which still belong to Root, so sorting or dropping
    // it leaves the document as it was.
    THtNodeListPtr Query = THtNodeList::NewQuery();
    for (const auto& [Price, Name] : Rows) {
        THtNode* Row = AddElement(&Root, QStringLiteral("tr"));
        Row->SetAttr(QStringLiteral("price"), QString::fromLatin1(Price));
        Row->SetAttr(QStringLiteral("name"), QString::fromLatin1(Name));
        Query->Add(Row);
    }
    const auto Keys = [](const std::vector<THtNode*>& Nodes) {
        QStringList Result;
        for (const THtNode* Node : Nodes)
            Result << Node->GetAttribute(u"price") + u'/' + Node->GetAttribute(u"name");
        return Result;
    };
    const QStringList Expected = {"10/1", "10/2", "2.5/-1", "2.5/x", "2/1", "abc/5"};

    Query->SortbyAttr(QStringLiteral("^price,name"), scFloat, true);
    EXPECT_EQ(Keys({Query->begin(), Query->end()}), Expected);
    EXPECT_EQ(Root.GetNode(0)->GetAttribute(u"price"), u"10") << "a query result sorts only itself";
    EXPECT_EQ(Root.GetNode(1)->GetAttribute(u"price"), u"2");

    // False turns the whole order around, the "^" key included. No two rows are equal in both
    // keys, so the result is the exact mirror of the first one.
    Query->SortbyAttr(QStringLiteral("^price,name"), scFloat, false);
    QStringList Reversed = Expected;
    std::reverse(Reversed.begin(), Reversed.end());
    EXPECT_EQ(Keys({Query->begin(), Query->end()}), Reversed);

    // A child list relinks its siblings.
    Root.Nodes()->SortbyAttr(QStringLiteral("^price,name"), scFloat, true);
    std::vector<THtNode*> InDocument;
    // Follows the links instead of the list, so the sort must have relinked the rows for the order
    // to come out right.
    for (THtNode* Node = Root.GetNode(0); Node; Node = Node->NextSibling())
        InDocument.push_back(Node);
    EXPECT_EQ(Keys(InDocument), Expected);

    // Now the names compare as text: "-" sorts before the digits and "x" after them. Two rows
    // share the name "1", so only the two ends are checked.
    Root.Nodes()->SortbyAttr(QStringLiteral("name"), scCaseSensitive, true);
    EXPECT_EQ(Root.GetNode(0)->GetAttribute(u"name"), u"-1");
    EXPECT_EQ(Root.LastChild()->GetAttribute(u"name"), u"x");
    ExpectLinked(&Root);
}

TEST(HtNodeModel, SortElementsMovesSiblingsInTheDocument)
{
    THtmlNode Root(QStringLiteral("ul"));
    THtNodeListPtr Items = THtNodeList::NewQuery();
    for (const int k : {3, 1, 2}) {
        AddTextChild(&Root, QStringLiteral("sep"));
        THtNode* Item = AddElement(&Root, QStringLiteral("li"), TSortNode::StaticClass());
        Item->SetAttrI(QStringLiteral("k"), k);
        Items->Add(Item);
    }
    // Although Items is a query result, this sort also changes the document. The items are spread
    // over the positions they already held, 1, 3 and 5, so the separators between them do not
    // move.
    Items->SortElements(nullptr, true);
    EXPECT_EQ(Items->GetAttr(QStringLiteral("k")), u"1,2,3");
    QStringList InDocument;
    for (THtNode* Node = Root.GetNode(0); Node; Node = Node->NextSibling())
        InDocument << (Node->Tag().isEmpty() ? Node->Content() : Node->GetAttribute(u"k"));
    EXPECT_EQ(InDocument, QStringList({"sep", "1", "sep", "2", "sep", "3"}));
    ExpectLinked(&Root);

    // Works on the order left by the first sort and reverses it, so the item with k 3 lands in the
    // first of the three positions.
    Items->SortElements(nullptr, false);
    EXPECT_EQ(Items->GetAttr(QStringLiteral("k")), u"3,2,1");
    EXPECT_EQ(Root.GetNode(1)->GetAttribute(u"k"), u"3");
}

TEST(HtNodeModel, ChildListKeepsSiblingLinksExact)
{
    THtmlNode Root(QStringLiteral("div"));
    for (const char* Tag : {"a", "b", "c", "d", "e"})
        AddElement(&Root, QString::fromLatin1(Tag));
    THtNodeList* List = Root.Nodes();
    struct TStep
    {
        const char* Name;
        std::function<void()> Run;
        QStringList Expected;
    };
    // Filled by the "remove item" step and handed back to the list by "insert". In between no list
    // owns the node, so those two steps have to stay together and in this order.
    THtNode* Loose = nullptr;
    // The steps run in sequence on one list, so each expected result builds on the one before and
    // a step cannot be moved or dropped alone. Move takes the old and the new index: moving 0 to 3
    // turns a b c d e into b c d a e.
    const std::vector<TStep> Steps = {
        {"move down", [&] { List->Move(0, 3); }, {"b", "c", "d", "a", "e"}},
        {"move up", [&] { List->Move(4, 1); }, {"b", "e", "c", "d", "a"}},
        {"exchange", [&] { List->Exchange(0, 4); }, {"a", "e", "c", "d", "b"}},
        {"delete inner", [&] { List->Delete(2); }, {"a", "e", "d", "b"}},
        {"delete last", [&] { List->Delete(3); }, {"a", "e", "d"}},
        {"remove item",
         [&] {
             Loose = List->GetNode(1);
             // RemoveItem returns the index the node had and does not free it, unlike Delete, so
             // the caller has to look after the node.
             EXPECT_EQ(List->RemoveItem(Loose), 1);
         },
         {"a", "d"}},
        {"insert", [&] { List->Insert(1, Loose); }, {"a", "e", "d"}},
        {"insert list",
         [&] {
             // Holds the new nodes until the list has accepted them. Without the release below,
             // both the vector and the list would free them.
             std::vector<std::unique_ptr<THtNode>> Extra;
             for (const char* Tag : {"x", "y"}) {
                 Extra.push_back(std::make_unique<THtmlNode>(QString::fromLatin1(Tag)));
                 Extra.back()->SetParent(&Root);
             }
             List->InsertList(3, {Extra[0].get(), Extra[1].get()});
             for (std::unique_ptr<THtNode>& Node : Extra)
                 Node.release();  // the child list owns them now
         },
         {"a", "e", "d", "x", "y"}},
        {"last", [&] { List->Last(); }, {"y"}},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(Step.Name);
        Step.Run();
        EXPECT_EQ(ChildTags(&Root), Step.Expected);
        ExpectLinked(&Root);
    }
    // An item that is not in the list is answered with -1, whereas an index out of range, as in
    // the next check, raises.
    EXPECT_EQ(List->RemoveItem(&Root), -1);
    EXPECT_THROW(List->Delete(5), EListError);
    AddElement(&Root, QStringLiteral("z"));
    // First and Last are no plain getters: they cut the list down to that one item. The link of
    // the remaining y must be cleared too, or it would still lead to the removed z.
    List->First();
    EXPECT_EQ(ChildTags(&Root), QStringList({"y"}));
    EXPECT_EQ(Root.GetNode(0)->NextSibling(), nullptr);
}

TEST(HtNodeModel, DeleteChildOfAStrangerRaises)
{
    THtmlNode Root(QStringLiteral("div"));
    THtmlNode Other(QStringLiteral("p"));
    try {
        Root.DeleteChild(&Other);
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), u"Child node not found");
    }
    AddElement(&Root, QStringLiteral("b"));
    // Repeated with a child present, so the error does not depend on the list being empty.
    EXPECT_THROW(Root.DeleteChild(&Other), Exception);
    Root.DeleteAllChildren();
    EXPECT_EQ(Root.Count(), 0);
}

namespace {
// Filled by RecordRoot and shared through the hook, which is a plain function pointer and cannot
// carry any state.
std::vector<const THtNode*> DestroyedRoots;
// Keeps the address for comparison only. The node is being destroyed, so the stored pointer must
// not be dereferenced later.
void RecordRoot(THtNode* Node)
{
    DestroyedRoots.push_back(Node);
}
}  // namespace

TEST(HtNodeModel, RootNodeDestroyHookSeesOnlyRoots)
{
    DestroyedRoots.clear();
    RootNodeDestroyHook = &RecordRoot;
    {
        auto Root = std::make_unique<THtmlNode>(QStringLiteral("html"));
        THtNode* Body = AddElement(Root.get(), QStringLiteral("body"));
        AddElement(AddElement(Body, QStringLiteral("div")), QStringLiteral("p"));
        // A node freed from within a tree does not reach the hook, whether it is deleted on its
        // own or goes down with its root.
        Root->DeleteChild(AddElement(Root.get(), QStringLiteral("x")));
        EXPECT_TRUE(DestroyedRoots.empty());
        // Taken before the reset, because afterwards the pointer is no longer available from Root.
        const THtNode* Expected = Root.get();
        Root.reset();
        EXPECT_EQ(DestroyedRoots, std::vector<const THtNode*>{Expected});
    }
    // The hook is global, so without this the roots of later tests would be recorded as well.
    RootNodeDestroyHook = nullptr;
}

TEST(HtNodeModel, DeepTreesAreBuiltWalkedAndFreedWithoutRecursion)
{
    // Deep enough that one nested call per level would risk exhausting the stack while building,
    // walking or freeing the tree.
    constexpr int Depth = 200000;
    TCountedNode::Destroyed = 0;
    auto Root = std::make_unique<THtmlNode>(QStringLiteral("div"));
    THtNode* Node = Root.get();
    for (int i = 0; i < Depth; ++i)
        Node = AddElement(Node, QStringLiteral("div"), TCountedNode::StaticClass());
    AddTextChild(Node, QStringLiteral("deep"));
    EXPECT_EQ(Root->TextContent(), u"deep");
    // No p exists, so the search has to walk the full depth before it gives up.
    EXPECT_EQ(Root->FindNode(u"p"), nullptr);
    EXPECT_EQ(Node->Last(), Node->GetNode(0));
    // Dropping a deep subtree through the child list.
    Root->GetNode(0)->GetNode(0)->DeleteAllChildren();
    // The root is a plain THtmlNode and is not counted. Its child and grandchild survive, so of
    // the 200000 counted nodes all but two are gone; the reset below frees the last two.
    EXPECT_EQ(TCountedNode::Destroyed, Depth - 2);
    Root.reset();
    EXPECT_EQ(TCountedNode::Destroyed, Depth);
}

TEST(HtNodeModel, ReferenceCountedListsLiveByTheirReferences)
{
    THtNodeListPtr Query = THtNodeList::NewQuery();
    EXPECT_EQ(Query->RefCount(), 1);
    EXPECT_TRUE(Query->IsRefCounted());
    {
        // The interface pointer takes a second reference and drops it at the end of the block,
        // where the count is 1 again.
        IHtNodeListPtr View = Query.QueryInterface<IHtNodeList>();
        ASSERT_TRUE(View);
        EXPECT_EQ(Query->RefCount(), 2);
        try {
            // A counted list lives until its last reference goes, so freeing it directly is
            // refused with an exception and both holders stay valid.
            THtNodeList::Free(Query.Get());
            FAIL() << "no exception";
        } catch (const EInvalidPointer& E) {
            EXPECT_EQ(E.Message(), u"THtNodeList");
        }
        THtmlNode Node(QStringLiteral("p"));
        EXPECT_EQ(View->AddNode(&Node), &Node);
        EXPECT_EQ(View->GetCount(), 1);
        EXPECT_EQ(View->FirstNode(), &Node);
        // Node lives on the stack of this block while Query outlives it. It has to be taken out
        // here, or the list would keep a dangling pointer; having no parent, it is not freed.
        View->Remove();
    }
    EXPECT_EQ(Query->RefCount(), 1);

    auto Owned = std::make_unique<THtNodeList>(false, false);
    Owned->AddRef();
    EXPECT_EQ(Owned->RefCount(), 0) << "a list that is not counted ignores references";
    // Free destroys the list, so the unique_ptr has to let go of it first to avoid freeing it
    // twice.
    THtNodeList::Free(Owned.release());
}

TEST(HtNodeModel, ListItemIndexCountsItemsInsideCells)
{
    THtmlNode Ul(QStringLiteral("ul"));
    Ul.SetAttr(QStringLiteral("start"), QStringLiteral("5"));
    THtNode* A = AddElement(&Ul, QStringLiteral("li"));
    // Two items of the outer list sit inside a table cell, with a nested ol between them. In
    // document order the outer items are A, B, C and D.
    THtNode* Td =
        AddElement(AddElement(AddElement(&Ul, QStringLiteral("table")), QStringLiteral("tr")), QStringLiteral("td"));
    THtNode* B = AddElement(Td, QStringLiteral("li"));
    THtNode* Nested = AddElement(AddElement(Td, QStringLiteral("ol")), QStringLiteral("li"));
    THtNode* C = AddElement(Td, QStringLiteral("li"));
    THtNode* D = AddElement(&Ul, QStringLiteral("li"));

    EXPECT_EQ(D->ListItemIndex(), 1) << "without cell items: the tag index";
    // Set by hand for this test. Without it D counts only the li siblings before it, which is A
    // alone, so the items in the cell are missed.
    Ul.HasCellItems = true;
    EXPECT_EQ(A->ListItemIndex(), 0);
    // In document order B is number 1. It lies inside the table and not directly in the list, so
    // start - 1 = 4 is added as well. D is a direct child and gets its plain 3.
    EXPECT_EQ(B->ListItemIndex(), 1 + 4) << "found inside a child of the list: start - 1 added";
    EXPECT_EQ(C->ListItemIndex(), 2 + 4) << "the nested list is skipped";
    EXPECT_EQ(D->ListItemIndex(), 3);
    EXPECT_EQ(Nested->ListItemIndex(), 0);
    EXPECT_EQ(Td->ListItemIndex(), 0) << "only an li counts";
}

TEST(HtNodeModel, TypedAttributeAccessors)
{
    THtmlNode Node(QStringLiteral("x"));
    Node.SetAttrI(QStringLiteral("i"), -42);
    // SetAttrF keeps at most two decimals, so 1.505 is stored as 1.51 and a whole number without a
    // fraction. Reading back gives the rounded value, not the original.
    Node.SetAttrF(QStringLiteral("f"), 1.505);
    Node.SetAttrF(QStringLiteral("g"), 3.0);
    Node.SetFloat(QStringLiteral("h"), 0.25);
    Node.SetAttrB(QStringLiteral("b"), true);
    Node.SetDate(QStringLiteral("d"), DayCount(2024, 3, 5));
    Node.SetTime(QStringLiteral("t"), TimeOfDay(7, 8, 9));
    Node.SetDateTime(QStringLiteral("dt"), DayCount(2024, 3, 5) + TimeOfDay(7, 8, 9));
    const std::vector<std::pair<const char16_t*, const char16_t*>> Texts = {
        {u"i", u"-42"}, {u"f", u"1.51"},       {u"g", u"3"},        {u"h", u"0.25"},
        {u"b", u"1"},   {u"d", u"2024-03-05"}, {u"t", u"07:08:09"}, {u"dt", u"2024-03-05T07:08:09"}};
    for (const auto& [Name, Text] : Texts)
        EXPECT_EQ(Node.GetAttribute(Name), QStringView(Text)) << QString::fromUtf16(Name).toStdString();

    EXPECT_EQ(Node.GetAttrI(u"i"), -42);
    EXPECT_DOUBLE_EQ(Node.GetAttrF(u"f"), 1.51);
    EXPECT_DOUBLE_EQ(Node.GetFloat(u"h"), 0.25);
    EXPECT_TRUE(Node.GetAttrB(u"b"));
    EXPECT_DOUBLE_EQ(Node.GetDate(u"d"), DayCount(2024, 3, 5));
    // The text holds whole seconds and the value is a fraction of a day, so a small rounding
    // difference is allowed: 1e-9 days is less than a tenth of a millisecond.
    EXPECT_NEAR(Node.GetTime(u"t"), TimeOfDay(7, 8, 9), 1e-9);
    EXPECT_NEAR(Node.GetDateTime(u"dt"), DayCount(2024, 3, 5) + TimeOfDay(7, 8, 9), 1e-9);

    for (const char* Text : {"true", "on"}) {
        Node.SetAttr(QStringLiteral("b"), QString::fromLatin1(Text));
        EXPECT_TRUE(Node.GetAttrB(u"b")) << Text;
    }
    // Only "1" and the lower-case "true" and "on" read as true in this test; other words are false
    // and raise no error.
    for (const char* Text : {"TRUE", "yes", "0"}) {
        Node.SetAttr(QStringLiteral("b"), QString::fromLatin1(Text));
        EXPECT_FALSE(Node.GetAttrB(u"b")) << Text;
    }
    Node.SetAttr(QStringLiteral("bad"), QStringLiteral("12x"));
    // The integer getter raises for bad and for missing text, so callers must be sure the
    // attribute is there. The float and date getters below answer 0 instead, which cannot be told
    // from a stored 0.
    EXPECT_THROW(Node.GetAttrI(u"bad"), EConvertError);
    EXPECT_THROW(Node.GetAttrI(u"absent"), EConvertError);
    EXPECT_EQ(Node.GetAttrF(u"bad"), 0);
    EXPECT_EQ(Node.GetDate(u"bad"), 0);
    EXPECT_EQ(Node.GetDate(u"absent"), 0);
}

TEST(HtNodeModel, SearchesByNameAndAttribute)
{
    THtmlNode Root(QStringLiteral("html"));
    THtNode* Body = AddElement(&Root, QStringLiteral("body"));
    THtNode* First = AddElement(Body, QStringLiteral("div"));
    THtNode* Deep = AddElement(First, QStringLiteral("span"));
    Deep->SetAttr(QStringLiteral("role"), QStringLiteral("note"));
    THtNode* Second = AddElement(Body, QStringLiteral("div"));
    Second->SetAttr(QStringLiteral("role"), QStringLiteral("main"));
    AddElement(Second, QStringLiteral("span"));

    // The path starts at the children of the node that is asked, so html is not named. Each part
    // is exactly one level, which is why "body/span" finds nothing although a span lies deeper.
    EXPECT_EQ(Root.NodebyName(u"body/div/span"), Deep);
    EXPECT_EQ(Root.NodebyName(u"body/span"), nullptr);
    // The index counts from 0 among the children with that tag, so 1 is the second div and 2 is
    // past the end.
    EXPECT_EQ(Body->NodebyNameIndex(u"div", 1), Second);
    EXPECT_EQ(Body->NodebyNameIndex(u"div", 2), nullptr);
    EXPECT_EQ(Body->NodebyAttr(u"ROLE", u"main"), Second);
    EXPECT_EQ(Body->NodebyNameAttr(u"div", u"role", u""), First);
    EXPECT_EQ(Root.FindNode(u"span"), Deep) << "a child before its siblings' subtrees";
    EXPECT_EQ(Root.FindNode(u"DIV"), nullptr) << "tags compare case-sensitively";
    EXPECT_EQ(Root.FindNodebyAttr(u"", u"role", u"main"), Second);
    EXPECT_EQ(Root.FindNodebyAttr(u"span", u"role", u""), Second->GetNode(0));
    // Tag and attribute have to match on the same node; the role "note" belongs to the span inside
    // the div.
    EXPECT_EQ(Root.FindNodebyAttr(u"div", u"role", u"note"), nullptr);
}

TEST(HtNodeModel, TreeEditsMoveChildren)
{
    THtmlNode Root(QStringLiteral("div"));
    AddElement(&Root, QStringLiteral("a"));
    auto* X = static_cast<THtmlNode*>(AddElement(&Root, QStringLiteral("x")));
    AddElement(X, QStringLiteral("b"));
    AddElement(X, QStringLiteral("c"));
    AddElement(&Root, QStringLiteral("d"));

    // True places the children before X and false, used further down, places them after it. X
    // itself stays in the tree, now empty.
    X->MoveChildrentoParent(true);
    EXPECT_EQ(ChildTags(&Root), QStringList({"a", "b", "c", "x", "d"}));
    EXPECT_EQ(X->Count(), 0);
    EXPECT_EQ(Root.GetNode(1)->Parent(), &Root);
    ExpectLinked(&Root);

    auto* Holder = static_cast<THtmlNode*>(Root.GetNode(3));
    AddElement(Holder, QStringLiteral("y"));
    // Holder is itself a child of Root and cannot move into itself, so it stays behind. Position 0
    // puts the others ahead of the y it already had.
    Root.MoveChildrento(Holder, 0);
    EXPECT_EQ(ChildTags(&Root), QStringList({"x"}));
    EXPECT_EQ(ChildTags(Holder), QStringList({"a", "b", "c", "d", "y"}));
    EXPECT_EQ(Holder->GetNode(0)->Parent(), Holder);
    ExpectLinked(Holder);

    // A child that holds the target stays where it is.
    THtNode* Inner = AddElement(Holder->GetNode(0), QStringLiteral("inner"));
    // The first child "a" contains Inner, and moving it would make the tree circular. The others
    // are appended, which is what -1 asks for.
    Holder->MoveChildrento(Inner, -1);
    EXPECT_EQ(ChildTags(Holder), QStringList({"a"}));
    EXPECT_EQ(ChildTags(Inner), QStringList({"b", "c", "d", "y"}));

    Holder->MoveChildrentoParent(false);
    EXPECT_EQ(ChildTags(&Root), QStringList({"x", "a"}));
    // The first node is placed before the second, which turns x, a into a, x.
    Root.MoveNode(Root.GetNode(1), Root.GetNode(0));
    EXPECT_EQ(ChildTags(&Root), QStringList({"a", "x"}));
    Root.Exchange(Root.GetNode(0), Root.GetNode(1));
    EXPECT_EQ(ChildTags(&Root), QStringList({"x", "a"}));
    ExpectLinked(&Root);

    THtmlNode Copy(QStringLiteral("input"));
    THtmlNode Source(QStringLiteral("input"));
    Source.SetAttr(QStringLiteral("checked"), QStringLiteral("checked"));
    // Index 0 is certain only because "checked" is still the sole attribute. After the copy the
    // item is looked up by name, since the list is sorted.
    Source.Attributes()->GetItem(0)->Valueless = true;
    Source.SetAttr(QStringLiteral("ID"), QStringLiteral("n"));
    Copy.CopyAttributesFrom(&Source);
    EXPECT_EQ(Copy.Id(), u"n");
    EXPECT_TRUE(Copy.Attributes()->GetItem(Copy.Attributes()->Indexof(u"checked"))->Valueless);
}

TEST(HtNodeModel, InnerTextSetterKeepsOneTextChild)
{
    THtmlNode Node(QStringLiteral("p"));
    AddElement(&Node, QStringLiteral("b"));
    AddTextChild(&Node, QStringLiteral("old"));
    // Neither the element nor the old text survives; a single text child holds the new content.
    Node.SetInnerText(QStringLiteral("new"));
    ASSERT_EQ(Node.Count(), 1);
    EXPECT_TRUE(Node.GetNode(0)->IsText());
    EXPECT_EQ(Node.GetNode(0)->Content(), u"new");

    THtNode* Kept = Node.GetNode(0);
    AddElement(&Node, QStringLiteral("i"));
    Node.SetInnerText(QStringLiteral("again"));
    // The existing text node is reused, so pointers to it stay valid, and only the element behind
    // it is removed.
    EXPECT_EQ(Node.GetNode(0), Kept);
    EXPECT_EQ(ChildTags(&Node), QStringList({"#again"}));

    Node.SetStyleClass(QStringLiteral("c1"));
    EXPECT_EQ(Node.ClassName(), u"c1");
    // An empty class removes the attribute altogether, whereas SetAttribute on an existing list
    // would store the empty value.
    Node.SetStyleClass(QString());
    EXPECT_FALSE(Node.HasAttribute(u"class"));
    Node.SetSelfStyle(QStringLiteral("color: red"));
    EXPECT_EQ(Node.SelfStyle(), u"color: red");
}

TEST(HtNodeModel, EnumerateElementsNumbersTaggedNodes)
{
    THtmlNode Root(QStringLiteral("body"));
    AddElement(&Root, QStringLiteral("!"));
    THtNode* Packet = AddElement(&Root, QStringLiteral("DataPacket"));
    AddTextChild(Packet, QStringLiteral("t"));
    THtNode* Row = AddElement(Packet, QStringLiteral("row"));
    THtNode* Named = AddElement(&Root, QStringLiteral("datapacket"));
    Named->SetAttr(QStringLiteral("id"), QStringLiteral("own"));

    // Numbers run in document order over the elements, skipping the comment and the text: body 0,
    // DataPacket 1, row 2, datapacket 3. DataPacket also receives its number as id, while the
    // other one keeps the id it already had.
    Root.EnumerateElements();
    EXPECT_EQ(Root.GetAttribute(u"_id"), u"0");
    EXPECT_FALSE(Root.GetNode(0)->HasAttribute(u"_id"));
    EXPECT_EQ(Packet->GetAttribute(u"_id"), u"1");
    EXPECT_EQ(Packet->GetAttribute(u"id"), u"1");
    EXPECT_EQ(Row->GetAttribute(u"_id"), u"2");
    EXPECT_EQ(Named->GetAttribute(u"_id"), u"3");
    EXPECT_EQ(Named->GetAttribute(u"id"), u"own");
    // This is a separate count that does not agree with the "_id" of 2 given to the same node.
    EXPECT_EQ(static_cast<THtmlNode*>(Row)->AbsoluteTagIndex(), 4);
}

TEST(HtNodeModel, JQueryStyleOperationsReplaceTheItems)
{
    THtmlNode Root(QStringLiteral("body"));
    THtNodeListPtr Query = THtNodeList::NewQuery();
    for (const char* Id : {"a", "b"}) {
        THtNode* Div = AddElement(&Root, QStringLiteral("div"));
        Div->SetAttr(QStringLiteral("id"), QString::fromLatin1(Id));
        Query->Add(Div);
    }
    EXPECT_EQ(Query->GetAttr(QStringLiteral("id")), u"a,b");
    // Each call returns the list, which allows the chain. The event name gets the prefix "on", so
    // "click" is stored as the attribute onclick.
    Query->Attribute(QStringLiteral("title"), QStringLiteral("t"))->on(QStringLiteral("click"), QStringLiteral("f()"));
    EXPECT_EQ(Root.GetNode(1)->GetAttribute(u"onclick"), u"f()");
    EXPECT_EQ(Query->GetCSS(QStringLiteral("color")), QString());

    // Adds a new span to each div and then holds the spans instead of the divs, so every later
    // call works on the new nodes.
    Query->Append(QStringLiteral("span"));
    ASSERT_EQ(Query->Count(), 2);
    EXPECT_EQ(Query->GetNode(0)->Tag(), u"span");
    EXPECT_EQ(Query->GetNode(0)->Parent(), Root.GetNode(0));
    // The items change again, this time to the new text nodes. That is why two Parent calls are
    // needed to get from the texts through the spans back to the divs.
    Query->SetText(QStringLiteral("hi"));
    EXPECT_TRUE(Query->GetNode(1)->IsText());
    EXPECT_EQ(Root.GetNode(1)->GetNode(0)->GetNode(0)->Content(), u"hi");
    Query->Parent()->Parent();
    EXPECT_EQ(Query->GetAttr(QStringLiteral("id")), u"a,b");
    Query->Children();
    EXPECT_EQ(Query->Count(), 2);
    EXPECT_EQ(Query->GetNode(1)->Tag(), u"span");
    // From the spans this climbs to the divs, then to body, and finally to nothing, because body
    // has no parent.
    Query->Parent()->Parent()->Parent();
    EXPECT_EQ(Query->Count(), 0) << "items without parent drop out";

    int Seen = 0;
    THtNodeListEnumerator Enumerator = Root.Nodes()->GetEnumerator();
    // The enumerator starts before the first item, so MoveNext has to succeed before GetCurrent is
    // asked.
    while (Enumerator.MoveNext())
        Seen += Enumerator.GetCurrent()->Tag() == u"div";
    EXPECT_EQ(Seen, 2);
    // A child list keeps its own items.
    Root.Nodes()->Children();
    EXPECT_EQ(ChildTags(&Root), QStringList({"div", "div"}));
}
