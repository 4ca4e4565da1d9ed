/*
 * Exercises edits of the element tree: inserting, moving and deleting nodes, setting content from
 * HTML, and the effect on document links, hover, styles and order keys. Elements carry a key in
 * Index that is meant to grow in document order. An insert takes a key next to or between those of
 * its neighbours, and when none fits it sets IndexesDirty on the document; RecalcIndexes then
 * renumbers the tree and clears the flag. Some tests build bare trees by hand, others start from
 * parsed and styled HTML. Further tests cover queries on elements, such as their lines, neighbours
 * and z layers.
 */
#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_errors.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include "layout_test_support.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint64 Key = 10000;  // one unit of an order key

// Every element of the tree in document order has a larger key than the
// one before.
bool KeysInDocumentOrder(THtDocument& Doc)
{
    // Starting from the document's own key makes the first element prove that it lies above its
    // root.
    qint64 Last = Doc.Index;
    for (THtNode* N = Doc.NextNode(); N; N = N->NextNode()) {
        const TElement* E = AsElement(N);
        // Nodes that are no elements have no key to compare.
        if (!E)
            continue;
        // Equal keys fail as well: 10000, 20000, 20000 is rejected at the third, since a tie gives
        // no order.
        if (E->Index <= Last)
            return false;
        Last = E->Index;
    }
    return true;
}

// A document with a div holding three p elements, keys renumbered.
struct TThreeParagraphs
{
    TThreeParagraphs()
    {
        Div = AddNew(Doc, QStringLiteral("div"));
        // The loop variable is a reference to the pointer, so the assignment fills the array
        // itself.
        for (TElement*& P : Ps)
            P = AddNew(*Div, QStringLiteral("p"));
        // Gives the keys room between neighbours, which the tests of mid-points rely on.
        Doc.RecalcIndexes();
    }

    // Holds the tree that Div and Ps point into. The pointers are not owners, so they dangle once
    // a test deletes those elements.
    THtDocument Doc;
    TElement* Div = nullptr;
    TElement* Ps[3] = {};
};

}  // namespace

TEST(TreeEditing, AddTakesMidPointOfParentAndFirstChild)
{
    TThreeParagraphs T;
    auto E = std::make_unique<TElement>(QStringLiteral("span"));
    // The tree takes over the pointer, so the unique_ptr has to release it, or the element would
    // be deleted twice.
    TElement* Added = T.Div->Add(E.release());
    // With keys of 10000 for the div and 20000 for its first child, the new key is 15000. The
    // element itself still goes to the end of the child list, behind the three paragraphs, so its
    // key alone does not tell its place.
    EXPECT_EQ(Added->Index, (T.Div->Index + T.Ps[0]->Index) / 2);
    EXPECT_EQ(T.Div->ChildElement(3), Added);
    EXPECT_EQ(Added->GetDocument(), &T.Doc);
}

TEST(TreeEditing, InsertBeforeFirstChildTakesItsKeyLessOne)
{
    THtDocument Doc;
    TElement* Div = AddNew(Doc, QStringLiteral("div"));
    TElement* First = AddNew(*Div, QStringLiteral("p"));
    auto E = std::make_unique<TElement>(QStringLiteral("h1"));
    TElement* Inserted = Div->InsertBefore(First, E.release());
    EXPECT_EQ(Div->ChildElement(0), Inserted);
    // The key is taken from the child alone, without regard to the parent. If the div had 20000
    // and the child 30000, the new element would get 20000, which is not above its parent, and the
    // document has to be flagged.
    EXPECT_EQ(Inserted->Index, First->Index - Key);
    EXPECT_TRUE(Doc.IndexesDirty) << "the parent's key was passed";
    Doc.RecalcIndexes();
    EXPECT_TRUE(KeysInDocumentOrder(Doc));
}

TEST(TreeEditing, InsertsKeepDocumentOrder)
{
    TThreeParagraphs T;
    TElement* After = T.Div->InsertAfter(T.Ps[0], new TElement(QStringLiteral("em")));
    TElement* Before = T.Div->InsertBefore(T.Ps[2], new TElement(QStringLiteral("b")));
    // A null reference means "before all children".
    TElement* First = T.Div->InsertAfter(nullptr, new TElement(QStringLiteral("i")));
    TElement* Last = T.Div->AppendChild(new TElement(QStringLiteral("u")));
    // The children are now i, p, em, p, b, p, u, so the new ones stand at 0, 2, 4 and 6.
    EXPECT_EQ(T.Div->ChildElement(0), First);
    EXPECT_EQ(T.Div->ChildElement(2), After);
    EXPECT_EQ(T.Div->ChildElement(4), Before);
    EXPECT_EQ(T.Div->ChildElement(6), Last);
    // The gaps left by renumbering are wide enough for all four inserts.
    EXPECT_FALSE(T.Doc.IndexesDirty);
    EXPECT_TRUE(KeysInDocumentOrder(T.Doc));
}

TEST(TreeEditing, FailedInsertLeavesTheElementWhereItWas)
{
    TThreeParagraphs T;
    TElement* Other = AddNew(T.Doc, QStringLiteral("section"));
    TElement* Stranger = AddNew(*Other, QStringLiteral("p"));
    // The element to move is already a child of the div, while the reference belongs to another
    // parent. The reference has to be checked before the element is detached, or a failed call
    // would leave it without a parent.
    for (const bool After : {true, false}) {
        try {
            if (After)
                T.Div->InsertAfter(Stranger, T.Ps[1]);
            else
                T.Div->InsertBefore(Stranger, T.Ps[1]);
            FAIL() << "the reference is no child";
        } catch (const EHtLayoutException& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Element not found"));
        }
        EXPECT_EQ(T.Ps[1]->THtNode::Parent(), T.Div);
        EXPECT_EQ(T.Div->ChildElement(1), T.Ps[1]);
    }
}

TEST(TreeEditing, InsertingIntoOwnSubtreeRaises)
{
    TThreeParagraphs T;
    // An element placed below itself would close a loop in the tree, and a walk over it would not
    // end. The check comes before any change, so the div keeps its three children.
    EXPECT_THROW(T.Ps[0]->Add(T.Div), EHtLayoutException);
    EXPECT_THROW(T.Div->Add(T.Div), EHtLayoutException);
    EXPECT_EQ(T.Div->Count(), 3);
}

TEST(TreeEditing, KeysThatRunOutMarkIndexesDirty)
{
    TThreeParagraphs T;
    // Neighbour keys one ten-thousandth apart leave no mid-point.
    T.Ps[1]->Index = T.Ps[0]->Index + 1;
    // Between k and k + 1 the integer mid-point is k again, which is not above the first
    // paragraph. The insert still succeeds but only flags the document; renumbering is left to the
    // caller.
    T.Div->InsertAfter(T.Ps[0], new TElement(QStringLiteral("em")));
    EXPECT_TRUE(T.Doc.IndexesDirty);
    T.Doc.RecalcIndexes();
    EXPECT_FALSE(T.Doc.IndexesDirty);
    EXPECT_TRUE(KeysInDocumentOrder(T.Doc));
}

TEST(TreeEditing, InsertHTMLPutsNodesFirst)
{
    auto Doc = StyledDocument(QString(), QStringLiteral("<div id=d><i>old</i></div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // New nodes go in front of the existing children in their written order, and the first of them
    // is returned.
    THtNode* First = D.InsertHTML(QStringLiteral("<b>bold</b>text"));
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->Tag(), u"b");
    EXPECT_EQ(D.GetNode(0), First);
    EXPECT_TRUE(D.GetNode(1)->IsText());
    EXPECT_EQ(D.GetNode(2)->Tag(), u"i");
    EXPECT_EQ(D.Count(), 3);
    EXPECT_TRUE(KeysInDocumentOrder(*Doc));
    // Empty markup yields no node, so the result is null and the children stay as they are.
    EXPECT_EQ(D.InsertHTML(QString()), nullptr);
    EXPECT_EQ(D.Count(), 3);
}

TEST(TreeEditing, ParentGivesDetachedSubtreeTheDocument)
{
    THtDocument Doc;
    TElement* Host = AddNew(Doc, QStringLiteral("div"));
    auto Root = std::make_unique<TElement>(QStringLiteral("section"));
    TElement* Mid = AddNew(*Root, QStringLiteral("p"));
    TElement* Leaf = AddNew(*Mid, QStringLiteral("span"));
    EXPECT_EQ(Leaf->GetDocument(), nullptr);
    // The document link has to reach every level, not just the root of the added subtree.
    Host->Add(Root.release());
    EXPECT_EQ(Mid->GetDocument(), &Doc);
    EXPECT_EQ(Leaf->GetDocument(), &Doc);
    EXPECT_FALSE(Leaf->Flags.Has(efPseudoCalculated));

    // A subtree moved to another document follows it there.
    THtDocument Other;
    TElement* Section = Host->ChildElement(0);
    // A pseudo-element is reached through its own accessor, so passing on the document has to
    // cover it besides the children.
    Section->SetPseudo(psBefore, std::make_unique<TElement>());
    Other.Add(Section);
    EXPECT_EQ(Leaf->GetDocument(), &Other);
    EXPECT_EQ(Section->Pseudo(psBefore)->GetDocument(), &Other);
}

TEST(TreeEditing, StyleChangedInInactiveDocument)
{
    TThreeParagraphs T;
    for (TElement* P : T.Ps)
        P->SetStyleCalculated(true);
    T.Doc.Active = false;
    // Cleared so that a later true can only come from StyleChanged.
    T.Doc.Changed = false;
    // With false only this element loses its calculated style, and the inactive document is not
    // marked. With true the siblings lose theirs too, and the document is marked although it is
    // inactive.
    T.Ps[0]->StyleChanged(false);
    EXPECT_FALSE(T.Ps[0]->StyleCalculated());
    EXPECT_TRUE(T.Ps[1]->StyleCalculated());
    EXPECT_FALSE(T.Doc.Changed);
    T.Ps[0]->StyleChanged(true);
    EXPECT_FALSE(T.Ps[1]->StyleCalculated()) << "sibling selectors are evaluated again";
    EXPECT_TRUE(T.Doc.Changed);
}

TEST(TreeEditing, EndLineSkipsHiddenRuns)
{
    TElement E(QStringLiteral("span"));
    EXPECT_EQ(E.StartLine(), 0);
    EXPECT_EQ(E.EndLine(), 0);
    for (const int Line : {2, 3, 4}) {
        THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
        B->Line = Line;
    }
    E.LineBlocks->GetBlock(2)->Flags.Include(trfHidden);
    EXPECT_EQ(E.StartLine(), 2);
    EXPECT_EQ(E.EndLine(), 3);
    E.LineBlocks->GetBlock(1)->Flags.Include(trfHidden);
    E.LineBlocks->GetBlock(0)->Flags.Include(trfHidden);
    EXPECT_EQ(E.EndLine(), 2) << "the first block counts even when hidden";
}

TEST(TreeEditing, HoverClimbsToSurvivingAncestor)
{
    TThreeParagraphs T;
    T.Doc.HoverElement = T.Ps[1];
    T.Div->DeleteChild(T.Ps[1]);
    // The document keeps a plain pointer to the hovered element. Deletion has to move it to an
    // ancestor that stays, or it would point to freed memory.
    EXPECT_EQ(T.Doc.HoverElement, T.Div);
    T.Doc.HoverElement = T.Ps[0];
    // Here the hovered paragraph goes as part of a larger subtree, so it is not enough to compare
    // the pointer with the deleted element.
    T.Doc.DeleteChild(T.Div);
    EXPECT_EQ(T.Doc.HoverElement, &T.Doc);
}

TEST(TreeEditing, NavigationAndZLayers)
{
    TThreeParagraphs T;
    TElement* Inner = AddNew(*T.Ps[0], QStringLiteral("b"));
    // PreviousElement walks back in document order and so enters the preceding sibling's subtree,
    // ending at its last element. For a first child it gives the parent.
    EXPECT_EQ(T.Ps[1]->PreviousElement(), Inner);
    EXPECT_EQ(T.Ps[0]->PreviousElement(), T.Div);
    // Next stays among the siblings, whereas NextElement goes down into the children first.
    EXPECT_EQ(T.Ps[0]->Next(), T.Ps[1]);
    EXPECT_EQ(T.Ps[0]->NextElement(), Inner);
    for (const int Z : {15, 0, -3, 15, 0})
        T.Div->AddZLayer(Z);
    // The layers are kept sorted and without duplicates: five calls leave three values.
    EXPECT_EQ(T.Div->ZLayers, (std::vector<int>{-3, 0, 15}));
}

TEST(TreeEditing, ScriptHooksAreInertWithoutAdapter)
{
    TThreeParagraphs T;
    EXPECT_EQ(T.Ps[0]->CallScript(QStringLiteral("f"), 3), 0);
    T.Ps[0]->AddEventListener(QStringLiteral("click"), nullptr);
    // The fixture's address only serves to recognise the second entry.
    T.Ps[0]->AddEventListener(QStringLiteral("click"), &T);
    T.Ps[0]->RunImmediateEvent(QStringLiteral("click"));
    // The null handler is stored as well, so running the event has to cope with an entry that has
    // nothing to call.
    ASSERT_EQ(T.Ps[0]->Rare().EventListeners.size(), 2u);
    EXPECT_EQ(T.Ps[0]->Rare().EventListeners[1].Handler, &T) << "handlers stay in the order of adding";
}

TEST(TreeEditing, DeepDocumentAtTheNestingCap)
{
    QString Html;
    // The divs are left open, so each one nests in the one before.
    for (int i = 0; i < 400; ++i)
        Html += QStringLiteral("<div class=d>");
    Html += QStringLiteral("x");
    auto Doc = StyledDocument(QStringLiteral(".d::before{content:\"b\"} .d::after{content:counter(n)}"
                                             " .d{counter-increment:n}"),
                              Html);
    TElement* Deepest = AsElement(Doc->FindNode(u"div"));
    int Depth = 0;
    while (Deepest && Deepest->ChildElement(0) && Deepest->ChildElement(0)->Tag() == u"div") {
        Deepest = Deepest->ChildElement(0);
        ++Depth;
    }
    // The bound is well below the 400 divs written, which leaves room for a limit on nesting.
    EXPECT_GE(Depth, 200);
    EXPECT_NE(Deepest->Pseudo(psBefore), nullptr);
    Doc->Reindex();
    EXPECT_TRUE(KeysInDocumentOrder(*Doc));
    Doc->ClearJointMatrices();
    Doc->HoverElement = Deepest;
    // Moving the deep subtree out and back runs SetParent over all of it.
    TElement* Top = AsElement(Doc->FindNode(u"div"));
    TElement* Holder = AddNew(*Doc, QStringLiteral("section"));
    Holder->Add(Top);
    EXPECT_EQ(Deepest->GetDocument(), Doc.get());
    // Set by hand so that the order checked below shows that RecalcStyles renumbers as well.
    Doc->IndexesDirty = true;
    Doc->RecalcStyles();
    EXPECT_TRUE(KeysInDocumentOrder(*Doc));
    Doc->DeleteChild(Holder);
    // The pointer has to climb over the whole deleted nest and the section around it.
    EXPECT_EQ(Doc->HoverElement, Doc.get());
}

TEST(TreeEditing, LineElements)
{
    THtDocument Doc;
    auto Made = std::make_unique<TBaseInputElement>(QStringLiteral("input"));
    TBaseInputElement* Input = Made.get();
    Doc.AppendChild(Made.release());
    TElement* Span = AddNew(Doc, QStringLiteral("span"));
    auto Text = std::make_unique<TTextElement>();
    TTextElement* T = Text.get();
    Span->AppendChild(Text.release());
    EXPECT_FALSE(T->IsLineElement()) << "not visible";
    // The casts give the list one element type, which the compiler cannot deduce from three
    // different pointer types.
    for (TElement* E : {static_cast<TElement*>(Input), Span, static_cast<TElement*>(T)})
        E->Flags.Include(efVisible);
    EXPECT_TRUE(T->IsLineElement());
    EXPECT_FALSE(Span->IsLineElement()) << "not replaced";
    // For a replaced element the display and position decide: inline-block counts, but not once it
    // is taken out of the flow by absolute positioning.
    Input->Style()->FDisplay = dsInlineBlock;
    EXPECT_TRUE(Input->IsLineElement());
    Input->Style()->FPosition = epAbsolute;
    EXPECT_FALSE(Input->IsLineElement());
    // Back in the flow, so that the block display alone is the reason for the next answer.
    Input->Style()->FPosition = epRelative;
    Input->Style()->FDisplay = dsBlock;
    EXPECT_FALSE(Input->IsLineElement());
    EXPECT_EQ(Input->GetDisplayValue(), QString());
    EXPECT_FALSE(Input->GetDisabled());
}

TEST(TreeEditing, HtmlSettersKeepDocumentLinksAndOrder)
{
    auto Doc = StyledDocument(QString(), QStringLiteral("<div id=d><i>old</i></div><p id=p>after</p>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // Loading may have left these flags set; cleared, they show what the setter itself does.
    Doc->NeedRecalc = Doc->NeedRepaint = Doc->IndexesDirty = false;
    D.SetInnerHTML(QStringLiteral("<b>new</b><u>more</u>"));
    ASSERT_EQ(D.Count(), 2);
    EXPECT_EQ(D.GetNode(0)->Tag(), u"b");
    EXPECT_EQ(AsElement(D.GetNode(1))->GetDocument(), Doc.get());
    EXPECT_TRUE(Doc->NeedRecalc && Doc->NeedRepaint && Doc->IndexesDirty);

    D.AddHTML(QStringLiteral("<em>tail</em>"));
    EXPECT_EQ(D.LastChild()->Tag(), u"em");
    EXPECT_FALSE(Doc->IndexesDirty) << "restyling renumbered the keys";
    EXPECT_TRUE(KeysInDocumentOrder(*Doc));

    Doc->NeedRecalc = Doc->IndexesDirty = false;
    // The element object stays and takes over the new tag and content, so the reference D remains
    // valid. Its old style no longer fits and is dropped.
    D.SetOuterHTML(QStringLiteral("<section id=s>swap</section>"));
    EXPECT_EQ(D.Tag(), u"section");
    EXPECT_FALSE(D.StyleCalculated());
    EXPECT_TRUE(Doc->NeedRecalc && Doc->IndexesDirty);

    Doc->NeedRecalc = false;
    D.SetInnerText(QStringLiteral("plain"));
    EXPECT_EQ(D.Count(), 1);
    EXPECT_TRUE(D.GetNode(0)->IsText());
    EXPECT_TRUE(Doc->NeedRecalc);
}

TEST(TreeEditing, MovingAChildWithinItsParent)
{
    TThreeParagraphs T;
    TElement* const* P = T.Ps;
    // The order goes from 0 1 2 to 2 0 1, then to 2 1 0. The last call finds its element already
    // in place and changes nothing. In the second call, taking out the moved child shifts the
    // reference by one, which the insert has to allow for.
    T.Div->InsertBefore(P[0], P[2]);
    T.Div->InsertAfter(P[1], P[0]);
    T.Div->InsertAfter(P[2], P[1]);
    EXPECT_EQ(T.Div->ChildElement(0), P[2]);
    EXPECT_EQ(T.Div->ChildElement(1), P[1]);
    EXPECT_EQ(T.Div->ChildElement(2), P[0]);
    EXPECT_EQ(T.Div->Count(), 3);
    EXPECT_TRUE(T.Doc.IndexesDirty || KeysInDocumentOrder(T.Doc)) << "keys out of order are flagged";
    T.Doc.RecalcIndexes();
    EXPECT_TRUE(KeysInDocumentOrder(T.Doc));
}

TEST(TreeEditing, AppendChildrenMovesFromSeveralParentsInOrder)
{
    TThreeParagraphs T;
    TElement* Section = AddNew(T.Doc, QStringLiteral("section"));
    TElement* S = AddNew(*Section, QStringLiteral("p"));
    TElement* Group = AddNew(T.Doc, QStringLiteral("tbody"));
    // The order of the list decides the order of the children, whichever parents they come from.
    Group->AppendChildren({T.Ps[0], T.Ps[2], S});
    ASSERT_EQ(Group->Count(), 3);
    EXPECT_EQ(Group->ChildElement(0), T.Ps[0]);
    EXPECT_EQ(Group->ChildElement(1), T.Ps[2]);
    EXPECT_EQ(Group->ChildElement(2), S);
    EXPECT_EQ(T.Ps[0]->NextSibling(), T.Ps[2]);
    EXPECT_EQ(S->NextSibling(), nullptr);
    for (const TElement* E : {T.Ps[0], T.Ps[2], S})
        EXPECT_EQ(E->THtNode::Parent(), Group);
    ASSERT_EQ(T.Div->Count(), 1);
    EXPECT_EQ(T.Div->ChildElement(0), T.Ps[1]);
    // The remaining paragraph lost both neighbours, so its sibling link must not lead into the new
    // group.
    EXPECT_EQ(T.Ps[1]->NextSibling(), nullptr);
    EXPECT_EQ(Section->Count(), 0);
    EXPECT_TRUE(T.Doc.IndexesDirty || KeysInDocumentOrder(T.Doc));
    T.Doc.RecalcIndexes();
    EXPECT_TRUE(KeysInDocumentOrder(T.Doc));
    // Into its own subtree: nothing moves.
    EXPECT_THROW(T.Ps[0]->AppendChildren({T.Ps[1], Group}), EHtLayoutException);
    // The first paragraph of the list could have moved by itself; only the group, which contains
    // the target, is refused. The whole list therefore has to be checked before the first move.
    EXPECT_EQ(Group->Count(), 3);
    EXPECT_EQ(T.Div->Count(), 1);
}
