/*
 * Drives elements with direct mouse calls and hand-set boxes, then checks the flags, queued events
 * and document fields left behind. The tests write OuterRect themselves and build pointer
 * positions from the origin that Place returns. DoMouseDown carries both halves of a click: its
 * last argument is true for the press and false for the release, so the order of the calls decides
 * what is queued. The state is split between the element (Flags, style) and the document
 * (ElementEvents, SizingElement, SizingHandle, DragElement), so the table-driven mouse cases build
 * a fresh document for each row.
 */
#include "pressbench/css/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The events queued on the document, as "name@id".
QStringList QueuedEvents(const THtDocument& Doc)
{
    QStringList Names;
    // An event without an element is still listed, with an empty id after the at sign, so it
    // cannot slip past a comparison of the whole list.
    for (const THtElementEvent& Ev : Doc.ElementEvents)
        Names << Ev.Event + u'@' + (Ev.E ? Ev.E->GetAttribute(QStringLiteral("id")) : QString());
    return Names;
}

bool Active(const THtDocument& Doc, const QString& Id)
{
    return StyleOf(Doc, Id).CurrentPC.Contains(pcActive);
}

// E's margin box placed at (0, 0, W, H) of its container; answers its
// document origin.
TPointF Place(TElement& E, float W, float H)
{
    // The box has to be set before the origin is read. Callers add offsets within the box to the
    // result: with W = 100, Origin.X + 99 is one unit inside the right edge.
    E.OuterRect = {0, 0, W, H};
    return {E.RealLeft(), E.RealTop()};
}

}  // namespace

TEST(ElementAttributes, PressAndReleaseRunTheMouseEventsAndTheClick)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p>a</p>"));
    TElement& P = ById(*Doc, QStringLiteral("p"));
    P.DoMouseDown(1, 1, ssLeft, false, true);
    EXPECT_TRUE(Active(*Doc, QStringLiteral("p")));
    // ssDouble on the release adds dblclick behind click; it does not replace it. The expected
    // list also fixes the order, with mouseup before click.
    P.DoMouseDown(1, 1, ssLeft | ssDouble, false, false);
    EXPECT_FALSE(Active(*Doc, QStringLiteral("p")));
    EXPECT_EQ(QueuedEvents(*Doc), (QStringList{QStringLiteral("mousedown@p"), QStringLiteral("mouseup@p"),
                                               QStringLiteral("click@p"), QStringLiteral("dblclick@p")}));

    // A release without a press on the element runs nothing.
    Doc->ElementEvents.clear();
    P.DoMouseDown(1, 1, ssLeft, false, false);
    EXPECT_TRUE(Doc->ElementEvents.empty());
}

TEST(ElementAttributes, ReleaseAfterADragOrIgnoredRunsNoClick)
{
    // Two ways to lose the click, one per pass: true marks the element as dragged and leaves
    // Ignore off, false leaves the mark off and passes Ignore as true. Exactly one cause is at
    // work each time.
    for (const bool DragMoved : {true, false}) {
        const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p>a</p>"));
        TElement& P = ById(*Doc, QStringLiteral("p"));
        P.DoMouseDown(1, 1, ssLeft, false, true);
        // Removes the mousedown of the press, so that an empty queue further down means the
        // release queued neither mouseup nor click.
        Doc->ElementEvents.clear();
        if (DragMoved)
            P.Flags.Include(efDragMoved);
        P.DoMouseDown(1, 1, ssLeft, /*Ignore*/ !DragMoved, false);
        EXPECT_TRUE(Doc->ElementEvents.empty()) << DragMoved;
        EXPECT_FALSE(Active(*Doc, QStringLiteral("p"))) << "the active state goes all the same";
        // The release also takes the drag mark away, so it does not carry over to the next click.
        EXPECT_FALSE(P.Flags.Has(efDragMoved));
    }
}

TEST(ElementAttributes, PressNearTheEdgeOfTheSizingElementStartsSizing)
{
    struct TCase
    {
        const char* Resize;
        float DX;  // from the right edge
        float DY;  // from the bottom edge
        bool Horizontal;
        bool Vertical;
        // What SizingHandle must hold afterwards. In these rows 5 goes with the right edge, 7 with
        // the bottom edge, 8 with the corner and 0 with no sizing.
        int Handle;
    };
    // Offsets count outward from the right and bottom edges of a 100 by 50 box. {4, -20} is the
    // point (104, 30) and still grabs the right edge, {6, -20} at (106, 30) does not. An axis the
    // resize value rules out gives nothing: vertical at (103, 30) stays at 0. At the corner, (98,
    // 48) sizes both ways with handle 8, while (98, 52), just below the box, sizes the height
    // alone with handle 7.
    const TCase Cases[] = {
        {"both", 4, -20, true, false, 5},      {"both", 6, -20, false, false, 0},
        {"both", -4, -20, true, false, 5},     {"horizontal", 3, -20, true, false, 5},
        {"vertical", 3, -20, false, false, 0}, {"both", -50, 4, false, true, 7},
        {"vertical", -50, -3, false, true, 7}, {"both", -2, -2, true, true, 8},
        {"both", -2, 2, false, true, 7},       {"none", 0, 0, false, false, 0},
    };
    for (const TCase& C : Cases) {
        const auto Doc = StyledDocument(
            QString(), QStringLiteral("<div id=d style=\"overflow:auto; resize:%1\">a</div>").arg(C.Resize));
        TElement& D = ById(*Doc, QStringLiteral("d"));
        const TPointF Origin = Place(D, 100, 50);
        // Naming the element here is what offers its edges for sizing in this test; the designer
        // test below gets there through efDesignerSelected instead.
        Doc->SizingElement = &D;
        D.DoMouseDown(Origin.X + 100 + C.DX, Origin.Y + 50 + C.DY, ssLeft, false, true);
        const QString Where = QStringLiteral("%1 %2,%3").arg(C.Resize).arg(C.DX).arg(C.DY);
        EXPECT_EQ(D.Flags.Has(efHSizeTracking), C.Horizontal) << qPrintable(Where);
        EXPECT_EQ(D.Flags.Has(efVSizeTracking), C.Vertical) << qPrintable(Where);
        EXPECT_EQ(Doc->SizingHandle, C.Handle) << qPrintable(Where);
    }
}

TEST(ElementAttributes, DesignerHandlesFollowTheResizeDirection)
{
    struct TCase
    {
        const char* Resize;
        float X;
        float Y;
        int Handle;
        bool Horizontal;
        bool Vertical;
    };
    // Coordinates count from the top left corner of the 100 by 50 box. The position decides the
    // handle and the resize value limits the axes: (99, 49) gives handle 8 under both and under
    // horizontal, but horizontal tracks the width alone. At (50, 49) horizontal still reports
    // handle 7 with neither axis tracked, so a non-zero SizingHandle does not by itself mean that
    // sizing is under way.
    const TCase Cases[] = {
        {"both", 99, 49, 8, true, true},      {"horizontal", 99, 49, 8, true, false},
        {"vertical", 50, 49, 7, false, true}, {"horizontal", 50, 49, 7, false, false},
        {"both", 50, 25, 0, false, false},
    };
    for (const TCase& C : Cases) {
        const auto Doc = StyledDocument(
            QString(), QStringLiteral("<div id=d style=\"overflow:auto; resize:%1\">a</div>").arg(C.Resize));
        TElement& D = ById(*Doc, QStringLiteral("d"));
        const TPointF Origin = Place(D, 100, 50);
        D.Flags.Include(efDesignerSelected);
        D.DoMouseDown(Origin.X + C.X, Origin.Y + C.Y, ssLeft, false, true);
        EXPECT_EQ(Doc->SizingHandle, C.Handle) << C.Resize << ' ' << C.X;
        EXPECT_EQ(D.Flags.Has(efHSizeTracking), C.Horizontal) << C.Resize << ' ' << C.X;
        EXPECT_EQ(D.Flags.Has(efVSizeTracking), C.Vertical) << C.Resize << ' ' << C.X;
    }

    // Without EnableResize the handles are not offered.
    const auto Doc =
        StyledDocument(QString(), QStringLiteral("<div id=d style=\"overflow:auto; resize:both\">a</div>"));
    Doc->EnableResize = false;
    TElement& D = ById(*Doc, QStringLiteral("d"));
    const TPointF Origin = Place(D, 100, 50);
    D.Flags.Include(efDesignerSelected);
    // The same corner point gave handle 8 in the table above, so the 0 expected here comes from
    // EnableResize alone.
    D.DoMouseDown(Origin.X + 99, Origin.Y + 49, ssLeft, false, true);
    EXPECT_EQ(Doc->SizingHandle, 0);
}

TEST(ElementAttributes, ResizeHandlesOfARectangle)
{
    // The rectangle is 200 by 100, with edge middles at x = 200 and y = 150. Handles are numbered
    // row by row: 1 to 3 along the top, 4 and 5 at the sides, 6 to 8 along the bottom.
    const TRectF R{100, 100, 300, 200};
    // Corner handles reach further inward than outward: (108, 108) and (292, 192), eight units in,
    // still hit, while (95, 100), five units out, and (291, 200), nine units in, miss. Edge
    // handles sit at the middle of an edge and do not run along it, so (205, 98) and (300, 160)
    // miss.
    const struct
    {
        float X, Y;
        int Handle;
    } Cases[] = {{96, 96, 1},   {108, 108, 1}, {95, 100, 0},  {200, 98, 2},  {205, 98, 0},
                 {302, 97, 3},  {96, 150, 4},  {300, 154, 5}, {300, 160, 0}, {100, 204, 6},
                 {200, 200, 7}, {292, 192, 8}, {200, 150, 0}, {291, 200, 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(ResizeHandleAt(R, C.X, C.Y), C.Handle) << C.X << ',' << C.Y;
}

TEST(ElementAttributes, DraggableElementsStartADragThatEndsOnRelease)
{
    // The attribute and the style property must lead to the same drag, so both spellings go
    // through the whole press and release.
    for (const QString& Html :
         {QStringLiteral("<p id=p draggable=true>a</p>"), QStringLiteral("<p id=p style=\"draggable:true\">a</p>")}) {
        const auto Doc = StyledDocument(QString(), Html);
        TElement& P = ById(*Doc, QStringLiteral("p"));
        // The press alone starts the drag and records its point; no movement is needed first.
        P.DoMouseDown(7, 9, ssLeft, false, true);
        ASSERT_EQ(Doc->DragElement, &P) << qPrintable(Html);
        EXPECT_TRUE(P.Flags.Has(efDrag));
        EXPECT_EQ(Doc->DragPoint.X, 7);
        EXPECT_EQ(Doc->DragPoint.Y, 9);
        EXPECT_EQ(P.Style()->Position(), epRelative) << "a static element is relative while dragged";

        // The release ends the drag without a separate call: the flag, the borrowed relative
        // position and DragElement all go back.
        P.DoMouseDown(7, 9, ssLeft, false, false);
        EXPECT_FALSE(P.Flags.Has(efDrag));
        EXPECT_EQ(P.Style()->Position(), epStatic);
        EXPECT_EQ(Doc->DragElement, nullptr);
        EXPECT_TRUE(QueuedEvents(*Doc).contains(QStringLiteral("click@p"))) << "no move: a plain click";
    }

    // No drag while another element is being sized.
    const auto Doc = StyledDocument(QString(), QStringLiteral("<p id=p draggable=true>a</p><p id=q>b</p>"));
    Doc->SizingElement = &ById(*Doc, QStringLiteral("q"));
    ById(*Doc, QStringLiteral("p")).DoMouseDown(1, 1, ssLeft, false, true);
    EXPECT_EQ(Doc->DragElement, nullptr);
}

TEST(ElementAttributes, DropOntoAnOwnDescendantChangesNothing)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<div id=c class=sortable><p id=a>a<span id=in "
                                                              "class=sortable>x</span></p><p id=b>b</p></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& In = ById(*Doc, QStringLiteral("in"));
    Place(C, 10000, 10000);
    Place(A, 500, 100);
    // Inner + (20, 10) is the middle of the nested 40 by 20 box. That box is a sortable container,
    // but it lies inside the dragged element, and inserting A there would make A its own
    // descendant.
    const TPointF Inner = Place(In, 40, 20);
    A.BeginDrag(0, 0);
    A.DropDraggedElement(int(Inner.X + 20), int(Inner.Y + 10));
    EXPECT_EQ(C.ChildElement(0), &A);
    EXPECT_EQ(C.ChildElement(1), &ById(*Doc, QStringLiteral("b")));
    // A drop that moves nothing still ends the drag.
    EXPECT_FALSE(A.Flags.Has(efDrag));
}

TEST(ElementAttributes, DropReordersASortableList)
{
    struct TCase
    {
        int DragX;
        const char* Order;
    };
    // The items span 0 to 100, 100 to 200 and 200 to 300, so the middles of the other two are 150
    // and 250. The expected orders fit a comparison with these: 230 is past the first but short of
    // the second (bac), 250 reaches the second (bca), and -500 is before both (abc).
    for (const TCase& C : {TCase{230, "bac"}, TCase{250, "bca"}, TCase{-500, "abc"}}) {
        const auto Doc = StyledDocument(
            QString(), QStringLiteral("<div id=c class=sortable><p id=a>a</p><p id=b>b</p><p id=z>c</p></div>"));
        TElement& List = ById(*Doc, QStringLiteral("c"));
        List.OuterRect = {0, 0, 300, 20};
        List.EnsureSelfFlow();
        // The third item is z because c is already the id of the list. Its text is still c, which
        // is what the expected orders spell.
        const char* Ids[] = {"a", "b", "z"};
        for (int i = 0; i < 3; ++i)
            ById(*Doc, QString::fromLatin1(Ids[i])).OuterRect = {100.0f * float(i), 0, 100.0f * float(i + 1), 20};
        TElement& A = ById(*Doc, QStringLiteral("a"));
        A.BeginDrag(0, 0);
        // Written after BeginDrag, in place of mouse moves. The drop point below is the same (150,
        // 10) in each pass, so DragX alone accounts for the different orders.
        Doc->DragX = C.DragX;
        const TPointF Inside = List.ClienttoDocument(TPointF{150, 10});
        A.DropDraggedElement(int(Inside.X), int(Inside.Y));
        QString Order;
        // The order is read back from the tree, passing over children with an empty tag such as
        // text nodes.
        for (int i = 0; i < List.Count(); ++i)
            if (TElement* E = List.ChildElement(i); E && !E->Tag().isEmpty())
                Order += E->GetInnerText().trimmed();
        EXPECT_EQ(Order, QString::fromLatin1(C.Order)) << C.DragX;
        EXPECT_FALSE(A.Flags.Has(efDrag));
    }
}

namespace {

// The element's text child and inline markers chained into Owner's flow:
// start marker, text block (at Left, 0, width 50, height 20), end marker.
void ChainInline(TFlow& Flow, TElement& Inline, float Left)
{
    // Inline needs its text as first child. The markers belong to Inline and the text block to
    // that child, which is why FirstRun gives different blocks for the two.
    TElement* Text = Inline.ChildElement(0);
    THtLineBlock* Start = Inline.LineBlocks->CreateBlock(&Inline);
    Start->Flags = {trfInlineStart};
    THtLineBlock* Body = Text->LineBlocks->CreateBlock(Text);
    Body->Flags = {trfText};
    // Counted from one: for "text" this is Start 1 and Count 4, the whole string.
    Body->Start = 1;
    Body->Count = Text->Content().size();
    Body->Left = Left;
    Body->LogicalWidth = 50;
    Body->LogicalHeight = 20;
    THtLineBlock* End = Inline.LineBlocks->CreateBlock(&Inline);
    End->Flags = {trfInlineEnd};
    // Appends behind whatever the flow already holds, so a second call hangs its start marker on
    // the end marker of the first. The order of the calls is thus the order in which the blocks
    // are walked.
    for (THtLineBlock* B : {Start, Body, End}) {
        if (Flow.LastBlock)
            Flow.LastBlock->SetNextBlock(B);
        else
            Flow.FirstBlock = B;
        Flow.LastBlock = B;
    }
}

}  // namespace

TEST(ElementAttributes, LineBlockUnderAPoint)
{
    const auto Doc =
        StyledDocument(QString(), QStringLiteral("<div id=d><span id=s>text</span><b id=b class=hit>bold</b></div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    D.OuterRect = {0, 0, 500, 100};
    TFlow& Flow = *D.EnsureSelfFlow();
    Flow.ContentRect = {0, 0, 500, 100};
    // Both texts lie under the same point: the first one decides.
    ChainInline(Flow, S, 10);
    ChainInline(Flow, B, 10);
    THtLineBlock* SpanStart = S.FirstRun();
    THtLineBlock* SpanText = S.ChildElement(0)->FirstRun();
    THtLineBlock* BoldStart = B.FirstRun();
    // The centre of the real rectangle holds wherever the flow lies in the document, and keeps the
    // point away from the edges.
    const TRectF R = SpanText->RealRect();
    const float X = (R.Left + R.Right) / 2;
    const float Y = (R.Top + R.Bottom) / 2;

    // GetLineBlockAt takes Y before X and answers through Res, which starts as null on each call
    // so that null means no match.
    const auto Hit = [&](const QString& Tag, const QString& Class, bool Outside = false) {
        THtLineBlock* Res = nullptr;
        D.GetLineBlockAt(Tag, Class, Outside, Res, Y, X);
        return Res;
    };
    EXPECT_EQ(Hit(QString(), QString()), SpanText);
    EXPECT_EQ(Hit(QStringLiteral("*"), QString()), SpanStart) << "text gives way to its tagged element";
    EXPECT_EQ(Hit(QStringLiteral("span"), QString()), SpanStart);
    // The bold element has this class and lies under the point too, but the walk ends at the
    // span's text, which fails the filter.
    EXPECT_EQ(Hit(QString(), QStringLiteral("hit")), nullptr) << "later blocks are not tested";
    EXPECT_EQ(Hit(QString(), QString(), true), nullptr) << "points outside take nothing";

    S.Flags.Include(efDragMoved);
    EXPECT_EQ(Hit(QStringLiteral("*"), QString()), BoldStart) << "a dragged element lets the walk go on";
    S.Flags.Exclude(efDragMoved);

    // A point beside every block finds the element itself when it matches.
    THtLineBlock* Own = D.LineBlocks->CreateBlock(&D);
    THtLineBlock* Res = nullptr;
    D.AddClass(QStringLiteral("box"));
    // The text centre is at (35, 10) in the flow, so this is about (335, 60): clear of both texts
    // but inside D's 500 by 100 box.
    D.GetLineBlockAt(QString(), QStringLiteral("box"), false, Res, Y + 50, X + 300);
    EXPECT_EQ(Res, Own);
}
