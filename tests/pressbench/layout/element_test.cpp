/*
 * Builds small element trees, mostly by hand and in a few cases from styled HTML, then sets public
 * fields directly and checks what the elements, their line blocks and the document answer. No test
 * asks for a layout pass, so rectangles, flags and joint matrices are planted before the query
 * that reads them. The document is the state the tests share with their elements: it holds the
 * references to elements in use, the default font and the doctype flag, and it must outlive the
 * raw pointers taken from the tree.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/ht_global.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include "layout_test_support.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <memory>

TEST(LayoutElement, NewElementIsBare)
{
    const TElement E(QStringLiteral("div"));
    EXPECT_EQ(E.M.Flags, mfIdentity);
    // A default-constructed matrix is the reference, so the six entries are compared with whatever
    // the type itself starts from and not with literals.
    const THtMatrixData Identity;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(E.M.Data[i], Identity.Data[i]);
    EXPECT_EQ(E.MJoint, nullptr);
    ASSERT_NE(E.LineBlocks, nullptr);
    EXPECT_EQ(E.LineBlocks->Count(), 0);
    EXPECT_EQ(E.SelfFlow, nullptr);
    EXPECT_NE(E.Style(), nullptr);
    EXPECT_EQ(E.Style()->Element(), &E);
}

TEST(LayoutElement, DestroyedElementsLeaveNoDocumentReference)
{
    THtDocument Doc;
    TElement* Outer = AddNew(Doc, QStringLiteral("div"));
    TElement* Inner = AddNew(*Outer, QStringLiteral("p"));
    TElement* Leaf = AddNew(*Inner, QStringLiteral("span"));
    TElement* Table = AddNew(Doc, QStringLiteral("table"));
    Doc.DragElement = Leaf;
    Doc.SizingElement = Leaf;
    Doc.ActiveTable = Table;
    Doc.HoverElement = Leaf;
    Doc.PressedElement = Inner;
    Doc.Selection.StartElement = Leaf;
    // Both calls come before the deletion, so any event recorded for the leaf exists by the time
    // its references have to be dropped.
    Doc.RunEvent(QStringLiteral("load"), 0);
    Leaf->RunEvent(QStringLiteral("click"), 0);
    TElement* Deleted = nullptr;
    // Only the first reported element is kept. That must be the root of the removed subtree,
    // whatever is reported after it.
    Doc.OnElementDeleted = [&Deleted](TElement* E) {
        if (!Deleted)
            Deleted = E;
    };

    // The subtree goes; references inside it climb to the survivor.
    Outer->DeleteChild(Inner);
    // Drag and sizing references are dropped, while hover and pressed references move up to Outer,
    // the nearest ancestor still in the tree.
    EXPECT_EQ(Doc.DragElement, nullptr);
    EXPECT_EQ(Doc.SizingElement, nullptr);
    EXPECT_EQ(Doc.HoverElement, Outer);
    EXPECT_EQ(Doc.PressedElement, Outer);
    EXPECT_TRUE(Doc.Selection.Empty());
    EXPECT_EQ(Deleted, Inner);
    // Inner and Leaf dangle from here on. Their addresses may be compared but must not be
    // dereferenced.
    for (const THtElementEvent& Ev : Doc.ElementEvents) {
        EXPECT_NE(Ev.E, Leaf);
        EXPECT_NE(Ev.Target, Leaf);
    }
    // The table lies outside the deleted subtree, so its reference stays until the table itself is
    // deleted.
    EXPECT_EQ(Doc.ActiveTable, Table);
    Doc.DeleteChild(Table);
    EXPECT_EQ(Doc.ActiveTable, nullptr);
}

TEST(LayoutElement, DocumentDefaults)
{
    THtDocument Doc;
    TElement* E = AddNew(Doc, QStringLiteral("p"));
    // A size of 0 counts as unset and falls back to 16; a positive size such as 12 is returned as
    // it is.
    Doc.DefaultFontSize = 0;
    EXPECT_EQ(E->DefaultFontSize(), 16.0f);
    Doc.DefaultFontSize = 12;
    EXPECT_EQ(E->DefaultFontSize(), 12.0f);
    EXPECT_EQ(E->DefaultFontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(E->GetDocument(), &Doc);
    EXPECT_TRUE(E->DoctypeMissing());
    Doc.NoDoctypeSeen = false;
    EXPECT_FALSE(E->DoctypeMissing());
}

// The white space of a line block is not simply the declared value. A forced line break turns
// nowrap into pre-line so that it can still break, and a block that is not a text run answers
// nowrap even when normal is declared. The inline-block run keeps its declared value.
TEST(LayoutElement, LineBlockWhiteSpace)
{
    struct TCase
    {
        const char* Name;
        bool LineBreak;
        bool TextRun;
        TDisplayStyle Display;
        TWhiteSpace Declared;
        TWhiteSpace Expected;
        // Expected while the break flag is set. In these cases just the ones whose resulting white
        // space is nowrap refuse the break; pre still allows it.
        bool CanBreak;
    };
    const TCase Cases[] = {
        {"text in nowrap", false, true, dsInline, wsNowrap, wsNowrap, false},
        {"line break in nowrap", true, true, dsInline, wsNowrap, wsPreLine, true},
        {"block run", false, false, dsBlock, wsNormal, wsNowrap, false},
        {"inline-block run", false, false, dsInlineBlock, wsPre, wsPre, true},
        {"text in normal", false, true, dsBlock, wsNormal, wsNormal, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TElement E(QStringLiteral("span"));
        E.Flags.Set(efLineBreak, C.LineBreak);
        E.Style()->FDisplay = C.Display;
        E.Style()->WhiteSpace = C.Declared;
        THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
        B->Flags.Include(trfBreakBefore);
        B->Flags.Set(trfText, C.TextRun);
        EXPECT_EQ(B->WhiteSpace(), C.Expected);
        EXPECT_EQ(B->CanBreakBefore(), C.CanBreak);
        // Without the flag there is no break, whatever the white space says.
        B->Flags.Exclude(trfBreakBefore);
        EXPECT_FALSE(B->CanBreakBefore());
    }
}

TEST(LayoutElement, LineBlockRectangle)
{
    TElement E(QStringLiteral("span"));
    THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
    B->Left = 10;
    B->Top = 20;
    B->LogicalWidth = 100;
    B->LogicalHeight = 30;
    // Right is 10 + 100 and bottom is 20 + 30.
    EXPECT_EQ(B->LogicalR(), (TRectF{10, 20, 110, 50}));
    E.Flags.Include(efVertical);
    // In a vertical element the axes swap: the block's Top becomes the left edge and its
    // LogicalHeight the width, which gives 20 to 50 across and 10 to 110 down.
    EXPECT_EQ(B->LogicalR(), (TRectF{20, 10, 50, 110}));
}

TEST(LayoutElement, ApplyUserSizeAddsInnerDeltaForBorderBox)
{
    auto Doc = StyledDocument(QString(), QStringLiteral("<div id=a style=\"box-sizing:border-box;padding:10px;"
                                                        "border:1px solid black\">x</div>"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    Doc->SizingElement = &A;
    A.Flags.Include(efHSizeTracking);
    // The tracked width of 200 gains the two 10 px paddings and is written to the element's own
    // style as 220. The 1 px borders do not enter that figure.
    A.SetUserWidth(200);
    A.ApplyUserSize();
    QString Style = A.SelfStyle();
    // Blanks are removed so that the match does not depend on how the declaration is spaced.
    Style.remove(u' ');
    EXPECT_TRUE(Style.contains(QStringLiteral("width:220px"))) << Style.toStdString();
    // Only horizontal tracking was switched on, so no height may be written.
    EXPECT_FALSE(Style.contains(QStringLiteral("height"))) << Style.toStdString();
    EXPECT_EQ(Doc->SizingElement, nullptr);
    EXPECT_FALSE(A.Flags.Has(efHSizeTracking));
    EXPECT_TRUE(Doc->NeedRecalc);
}

TEST(LayoutElement, BoundingClientRectOfTranslatedElement)
{
    THtDocument Doc;
    TElement* Outer = AddNew(Doc, QStringLiteral("div"));
    TElement* Inner = AddNew(*Outer, QStringLiteral("div"));
    Inner->OuterRect = TRectF{10, 20, 110, 70};
    EXPECT_EQ(Inner->GetBoundingClientRect(), (TRectF{10, 20, 110, 70}));
    // A transformed ancestor moves the box by its joint matrix.
    Outer->MJoint = std::make_unique<THtCustomMatrix>();
    // Inner has no matrix of its own, yet its box moves by its parent's: 10 + 5 = 15 and 20 - 4 =
    // 16 for the left top corner, 115 and 66 for the right bottom one.
    Outer->MJoint->Translate(5, -4);
    EXPECT_EQ(Inner->GetBoundingClientRect(), (TRectF{15, 16, 115, 66}));
}

TEST(LayoutElement, PseudoElementsAreOwnedAndMirrored)
{
    THtDocument Doc;
    TElement* E = AddNew(Doc, QStringLiteral("p"));
    auto P = std::make_unique<TElement>();
    // The raw pointer is taken before the move, because P is empty once the element owns the
    // pseudo element.
    TElement* Raw = P.get();
    E->SetPseudo(psBefore, std::move(P));
    EXPECT_EQ(E->Pseudo(psBefore), Raw);
    EXPECT_EQ(E->Before, Raw);
    EXPECT_EQ(Raw->THtNode::Parent(), E);
    EXPECT_EQ(Raw->GetDocument(), &Doc);
    EXPECT_EQ(E->Count(), 0) << "a pseudo element joins no child list";
    // Passing null removes the pseudo element and clears the mirror field too. Raw must not be
    // used after this.
    E->SetPseudo(psBefore, nullptr);
    EXPECT_EQ(E->Before, nullptr);
}

TEST(LayoutElement, TextFlagsOnlyOnTextElements)
{
    THtDocument Doc;
    TElement* Div = AddNew(Doc, QStringLiteral("div"));
    auto Text = std::make_unique<TTextElement>();
    TTextElement* T = Text.get();
    // The released pointer hands ownership of the text element to the tree, and T stays usable as
    // long as Doc lives.
    Div->AppendChild(Text.release());
    EXPECT_EQ(T->Style(), Div->Style()) << "a text element shares its parent's style";
    // Set from the document, the flag has to travel down through the div to reach the text; below
    // it is cleared by a call on the text element itself.
    Doc.SetTextFlag(tfInSelection, true, nullptr, true, false);
    EXPECT_TRUE(T->TextFlags.Has(tfInSelection));
    T->SetTextFlag(tfInSelection, false, Div, false, true);
    EXPECT_FALSE(T->TextFlags.Has(tfInSelection));
}

TEST(LayoutElement, GlobalServicesInterfaceId)
{
    EXPECT_EQ(IHtGlobal::IID, QUuid(QStringLiteral("{6196871B-1E0E-4E84-BFA3-4E187A99AEB1}")));
}

TEST(LayoutElement, FixedLayer)
{
    auto Doc = StyledDocument(QString(), QStringLiteral("<div id=f style=\"position:fixed\"><p id=c>x</p></div>"
                                                        "<p id=s>y</p>"));
    EXPECT_TRUE(ById(*Doc, QStringLiteral("f")).InFixedLayer());
    EXPECT_FALSE(ById(*Doc, QStringLiteral("s")).InFixedLayer());
    Doc->HasFixedAttachment = true;
    // The paragraph is not fixed itself and counts through its fixed parent. The sibling outside
    // stays out of the layer both before and after the attachment flag is set.
    EXPECT_TRUE(ById(*Doc, QStringLiteral("c")).InFixedLayer());
    EXPECT_FALSE(ById(*Doc, QStringLiteral("s")).InFixedLayer());
}
