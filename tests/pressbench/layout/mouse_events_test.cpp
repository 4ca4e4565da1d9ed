/*
 * Drives documents with mouse moves, presses, releases and wheel turns, and checks the events,
 * hover state, selection, dragging and resizing that follow. Handlers come from attributes in the
 * markup; TScriptsOn records each run in Scripts.Runs as "event@element:script", in order of
 * execution. Events are first queued, by mouse input or by RunEvent, and ProcessElementEvents then
 * runs them as a batch. The last argument of OnMouseDown tells a press (true) from a release
 * (false). Positions are taken from the finished layout, so a test that changes the document
 * recalculates it before pointing at it again.
 */
#include "mouse_test_document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

TTextElement& TextChildOf(const THtDocument& Doc, const QString& Id)
{
    // Looks at the first child alone, so the element must begin with its text. The exception names
    // the id, where a null reference would crash the whole test program.
    auto* T = dynamic_cast<TTextElement*>(ById(Doc, Id).ChildElement(0));
    if (!T)
        throw std::invalid_argument("no text in #" + Id.toStdString());
    return *T;
}

// The point in the middle of the line where character Index of the text
// begins.
TPoint CharStart(const TTextElement& T, int Index)
{
    const TPointF P = T.CharPoint(Index, false);
    // Takes the height from the first line, so the point is right just for text that doesn't wrap.
    // Line is relative to the element, hence the added real top.
    const TRectF Line = T.Rects(0);
    const float Top = T.GetRealTop();
    // Adding 0.5 before the cast rounds a non-negative X to the nearest pixel; a bare cast would
    // cut it off and could land before the character.
    return {int(P.X + 0.5f), int(Top + (Line.Top + Line.Bottom) / 2)};
}

}  // namespace

TEST(MouseEvents, ViewportAndDocumentPointsFollowOffsetAndScale)
{
    const auto Doc = MouseDocument(QStringLiteral("<p>x</p>"));
    const struct
    {
        float OffsetX, OffsetY, Scale;
        TPointF View, Page;
    } Cases[] = {{0, 0, 1, {10, 20}, {10, 20}},
                 {-5, -40, 1, {10, 20}, {15, 60}},
                 {-5, -40, 2, {10, 20}, {10, 50}},
                 {3, 0, 0.5f, {10, 20}, {17, 40}}};
    for (const auto& C : Cases) {
        Doc->FDocOffsetX = C.OffsetX;
        Doc->FDocOffsetY = C.OffsetY;
        Doc->Surface->Scene.Scale = C.Scale;
        // The page point is the view point divided by the scale, minus the offset: with scale 2
        // and offsets -5 and -40, (10, 20) becomes 10 / 2 + 5 = 10 and 20 / 2 + 40 = 50. The way
        // back adds the offset first and then multiplies.
        const TPointF P = Doc->ViewporttoDocument(C.View);
        EXPECT_FLOAT_EQ(P.X, C.Page.X) << C.Scale;
        EXPECT_FLOAT_EQ(P.Y, C.Page.Y) << C.Scale;
        const TPointF V = Doc->DocumenttoViewport(P);
        EXPECT_FLOAT_EQ(V.X, C.View.X) << C.Scale;
        EXPECT_FLOAT_EQ(V.Y, C.View.Y) << C.Scale;
    }
}

TEST(MouseEvents, PressesRoundHalfToEvenAndTheWheelAwayFromZero)
{
    const auto Doc = MouseDocument(QStringLiteral("<p>x</p>"));
    // The offsets put both page coordinates on a tie: 3 - 0.5 and 2 + 0.5 are both 2.5. That is
    // the value on which the two rounding rules differ.
    Doc->FDocOffsetX = 0.5f;
    Doc->FDocOffsetY = -0.5f;
    Doc->OnMouseDown(3, 2, 0, true);
    EXPECT_EQ(Doc->Event.PageX, 2);  // 2.5
    EXPECT_EQ(Doc->Event.PageY, 2);  // 2.5
    // The client position is the raw input, untouched by the offset.
    EXPECT_EQ(Doc->Event.ClientX, 3);
    Doc->OnMouseWheel(0, -120, TPoint{3, 2});
    EXPECT_EQ(Doc->Event.PageX, 3);
    EXPECT_EQ(Doc->Event.PageY, 3);
    // Points far out of range saturate instead of overflowing.
    Doc->OnMouseMove(INT_MAX, INT_MIN, ssLeft);
    Doc->OnMouseDown(INT_MAX, INT_MIN, ssLeft, true);
    Doc->OnMouseDown(INT_MIN, INT_MAX, ssLeft, false);
    // The checks below see the values of this last call. As a float, INT_MAX becomes 2147483648,
    // one more than an int can hold, so even the small offset here needs a clamp before the cast.
    Doc->OnMouseWheel(0, INT_MIN, TPoint{INT_MIN, INT_MAX});
    EXPECT_EQ(Doc->Event.PageX, INT_MIN);
    EXPECT_EQ(Doc->Event.PageY, INT_MAX);
}

TEST(MouseEvents, ATouchReleaseAfterAPanKeepsTheSelection)
{
    const struct
    {
        float Pan;
        bool Kept;
    } Cases[] = {{6, true}, {-6, true}, {5, false}, {0, false}};
    for (const auto& C : Cases) {
        const auto Doc = MouseDocument(QStringLiteral("<p id=p>Hello world</p><div style=\"height:900px\"></div>"));
        Doc->TouchEnabled = true;
        TTextElement& T = TextChildOf(*Doc, QStringLiteral("p"));
        Doc->Selection.SetStartElement(&T);
        Doc->Selection.StartPos = 1;
        Doc->Selection.SetEndElement(&T);
        Doc->Selection.EndPos = 4;
        // Keeps both points of the selection far from the touch at (200, 300).
        Doc->Selection.LeftPoint = {-100, -100};
        Doc->Selection.RightPoint = {-100, -100};
        ASSERT_FALSE(Doc->Selection.Empty());
        Doc->OnMouseDown(200, 300, ssLeft | ssTouch, true);
        // The finger is released where it went down; what tells a pan from a tap here is how far
        // the document offset moved in between.
        Doc->FDocOffsetY -= C.Pan;
        Doc->OnMouseDown(200, 300, ssLeft | ssTouch, false);
        EXPECT_EQ(!Doc->Selection.Empty(), C.Kept) << C.Pan;
    }
}

TEST(MouseEvents, ALinksClickEndsTheBatch)
{
    const struct
    {
        const char* Tag;
        bool OuterRuns;
    } Cases[] = {{"a", false}, {"span", true}};
    for (const auto& C : Cases) {
        const auto Doc =
            MouseDocument(QStringLiteral("<div id=box onclick=\"box\"><%1 id=x href=\"#\" onmouseup=\"up\" "
                                         "onclick=\"own\" style=\"display:inline-block;width:60px;"
                                         "height:20px\">x</%1></div>")
                              .arg(QString::fromLatin1(C.Tag)));
        TScriptsOn On(*Doc);
        // One click queues mouseup and click for x and a click for the enclosing box. After the
        // link's own click the rest of the batch is dropped, so the box stays silent; a span with
        // the same attributes lets it run.
        ClickAt(*Doc, CentreOf(*Doc, QStringLiteral("x")));
        const QStringList& Runs = On.Scripts.Runs;
        EXPECT_TRUE(Runs.contains(QStringLiteral("mouseup@x:up"))) << C.Tag;
        EXPECT_TRUE(Runs.contains(QStringLiteral("click@x:own"))) << C.Tag;
        EXPECT_EQ(Runs.contains(QStringLiteral("click@box:box")), C.OuterRuns) << C.Tag;
    }
}

TEST(MouseEvents, AClickQueuedWhileABatchRunsRunsInTheNextBatch)
{
    const auto Doc = MouseDocument(QStringLiteral("<p id=a onclick=\"first\">a</p><p id=b onclick=\"second\">b</p>"));
    TScriptsOn On(*Doc);
    TElement& B = ById(*Doc, QStringLiteral("b"));
    On.Scripts.OnRun = [&](TElement*, const QString&, const QString& Script) {
        // Queues the second click while the first batch is still running. The test for "first"
        // keeps the run of b from queueing itself again.
        if (Script == u"first")
            B.RunEvent(QStringLiteral("click"), 0);
    };
    ById(*Doc, QStringLiteral("a")).RunEvent(QStringLiteral("click"), 0);
    Doc->ProcessElementEvents();
    // The new click waits for the next call, so a handler that queues events can't prolong the
    // batch it runs in.
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("click@a:first")});
    Doc->ProcessElementEvents();
    EXPECT_EQ(On.Scripts.Runs, (QStringList{QStringLiteral("click@a:first"), QStringLiteral("click@b:second")}));
}

TEST(MouseEvents, TheButtonFollowsTheQueuedShiftState)
{
    const auto Doc = MouseDocument(QStringLiteral("<p id=p onclick=\"x\">p</p>"));
    TScriptsOn On(*Doc);
    const struct
    {
        int Shift;
        int Button;
    } Cases[] = {{ssRight, 3}, {ssMiddle, 2}, {ssLeft, 1}, {0, 0}, {ssLeft | ssRight, 1}, {ssShift, 0}};
    for (const auto& C : Cases) {
        ById(*Doc, QStringLiteral("p")).RunEvent(QStringLiteral("click"), C.Shift);
        Doc->ProcessElementEvents();
        ASSERT_FALSE(On.Scripts.Buttons.isEmpty());
        EXPECT_EQ(On.Scripts.Buttons.last(), C.Button) << C.Shift;
        // The shift state travels with the queued event and is put into Event when the event runs,
        // not when it is queued.
        EXPECT_EQ(Doc->Event.Shift, C.Shift);
    }
}

TEST(MouseEvents, LeavingClimbsOnlyToTheCommonAncestor)
{
    const QString Html =
        QStringLiteral("<div id=outer style=\"padding:20px\"><div id=inner style=\"height:20px\">in</div></div>"
                       "<div id=other style=\"height:40px\">o</div>");
    const struct
    {
        QStringList Path;
        QStringList Left;
    } Cases[] = {
        {{"inner", "outer"}, {"inner"}},
        {{"inner", "other"}, {"inner", "outer"}},
        {{"outer", "inner"}, {}},
        {{"inner", "outer", "other"}, {"inner", "outer"}},
    };
    for (const auto& C : Cases) {
        const auto Doc = MouseDocument(Html);
        QStringList Left;
        QStringList Entered;
        Doc->OnElementExit = [&](TElement* E) { Left << NameOf(E); };
        Doc->OnElementEnter = [&](TElement* E) { Entered << NameOf(E); };
        for (const QString& Id : C.Path) {
            // The top padding of outer lies outside inner.
            const TRectF R = BoxOf(*Doc, Id);
            // The centre of outer won't do: with 20 of padding around a child 20 high, it lies at
            // 30, inside inner. Five pixels from the corner is still padding.
            const TPoint P = Id == u"outer" ? TPoint{int(R.Left) + 5, int(R.Top) + 5} : CentreOf(*Doc, Id);
            Doc->OnMouseMove(P.X, P.Y, 0);
            EXPECT_EQ(NameOf(Doc->HoverElement), Id) << qPrintable(C.Path.join(u'>'));
        }
        EXPECT_EQ(Left, C.Left) << qPrintable(C.Path.join(u'>'));
        // Moving on to a child or a parent must not enter the first element again.
        EXPECT_EQ(Entered.count(C.Path.first()), 1) << "entered once";
    }
}

// A closed details shows only its summary; "open" opens it from the start;
// each click turns it over.
TEST(MouseEvents, DetailsOpenByAttributeOrClickAndCloseByClick)
{
    for (const bool OpenAtStart : {false, true}) {
        SCOPED_TRACE(OpenAtStart ? "open" : "closed");
        const auto Doc =
            MouseDocument(QStringLiteral("<details id=d%1><summary id=s style=\"display:block;height:20px\">"
                                         "S</summary><p id=p style=\"margin:0;height:30px\">P</p></details>"
                                         "<p id=after style=\"margin:0\">after</p>")
                              .arg(OpenAtStart ? QStringLiteral(" open") : QString()));
        // IsOpen belongs to the details class, so the cast also proves that the tag created that
        // type.
        auto* D = dynamic_cast<TDetailsElement*>(&ById(*Doc, QStringLiteral("d")));
        ASSERT_NE(D, nullptr);
        const auto Shows = [&](bool Open) {
            EXPECT_EQ(D->IsOpen(), Open);
            EXPECT_EQ(ById(*Doc, QStringLiteral("p")).Display() != dsNone, Open);
            const TRectF R = BoxOf(*Doc, QStringLiteral("d"));
            // The summary is 20 high and the paragraph 30, which makes 50 when open and 20 when
            // closed.
            EXPECT_FLOAT_EQ(R.Bottom - R.Top, Open ? 50 : 20);
        };
        Shows(OpenAtStart);
        // The first click reverses the starting state and the second restores it, so both
        // directions are tested from either start.
        for (const bool Open : {!OpenAtStart, OpenAtStart}) {
            ClickAt(*Doc, CentreOf(*Doc, QStringLiteral("s")));
            // The click changes whether the paragraph is displayed. Styles come first, because the
            // layout takes its heights from them.
            Doc->RecalcStyles();
            Doc->Recalc();
            Shows(Open);
        }
    }
}

TEST(MouseEvents, DragOverQueuesEnterAndLeaveAlongTheAncestors)
{
    const auto Doc = MouseDocument(QStringLiteral(
        "<div id=a ondragenter=\"in\" ondragleave=\"out\" style=\"padding:10px\"><div id=b ondragenter=\"in\" "
        "ondragleave=\"out\" style=\"height:40px\">b</div></div><div id=c ondragenter=\"in\" ondragleave=\"out\" "
        "style=\"height:60px\">c</div><div id=d draggable=true style=\"position:absolute;left:300px;top:0;"
        "width:40px;height:40px\">d</div>"));
    TScriptsOn On(*Doc);
    const TPoint D = CentreOf(*Doc, QStringLiteral("d"));
    const TPoint B = CentreOf(*Doc, QStringLiteral("b"));
    const TPoint C = CentreOf(*Doc, QStringLiteral("c"));
    // A drag takes three steps: hover over the draggable element, press on it, then move with the
    // button held.
    Doc->OnMouseMove(D.X, D.Y, 0);
    Doc->OnMouseDown(D.X, D.Y, ssLeft, true);
    Doc->OnMouseMove(B.X, B.Y, ssLeft);
    // b entered with its ancestors, then a entered with its ancestors.
    EXPECT_EQ(On.Scripts.Runs, (QStringList{QStringLiteral("dragenter@b:in"), QStringLiteral("dragenter@a:in"),
                                            QStringLiteral("dragenter@a:in")}));
    // The list runs from the innermost element outwards and may go on past a, so its exact length
    // is left open.
    ASSERT_GE(Doc->FDragOverList.size(), 3u);
    EXPECT_EQ(Doc->FDragOverList[0], &ById(*Doc, QStringLiteral("b")));
    EXPECT_EQ(Doc->FDragOverList[1], &ById(*Doc, QStringLiteral("a")));

    On.Scripts.Runs.clear();
    // One pixel further is still inside b. The list of elements under the pointer stays the same,
    // and handlers must not fire on every move.
    Doc->OnMouseMove(B.X + 1, B.Y, ssLeft);
    EXPECT_TRUE(On.Scripts.Runs.isEmpty()) << "no change, no events";

    // The new element's enter comes before the old one's leave, so a handler may see c entered
    // while b has not yet been left.
    Doc->OnMouseMove(C.X, C.Y, ssLeft);
    // c entered; b, the first element left, leaves with its ancestors.
    EXPECT_EQ(On.Scripts.Runs, (QStringList{QStringLiteral("dragenter@c:in"), QStringLiteral("dragleave@b:out"),
                                            QStringLiteral("dragleave@a:out")}));
    EXPECT_EQ(Doc->FDragOverList.front(), &ById(*Doc, QStringLiteral("c")));

    On.Scripts.Runs.clear();
    // Releasing the button ends the drag: the element under the pointer gets its leave, and both
    // the list and the dragged element are reset so that the next move starts clean.
    Doc->OnMouseDown(C.X, C.Y, ssLeft, false);
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("dragleave@c:out")});
    EXPECT_TRUE(Doc->FDragOverList.empty());
    EXPECT_EQ(Doc->DragElement, nullptr);
}

TEST(MouseEvents, ResizingByTheEdgeEndsWithResizeend)
{
    const auto Doc = MouseDocument(QStringLiteral(
        "<div id=r onresize=\"sizing\" onresizeend=\"done\" style=\"resize:both;overflow:auto;width:100px;"
        "height:50px\">x</div>"));
    TScriptsOn On(*Doc);
    const TRectF R = BoxOf(*Doc, QStringLiteral("r"));
    const int Y = int((R.Top + R.Bottom) / 2);
    // Two pixels inside the right border is close enough to grab the edge.
    const int Edge = int(R.Right) - 2;
    Doc->OnMouseMove(Edge, Y, 0);
    // Hovering without a button already chooses the element to size; the press then starts the
    // tracking.
    ASSERT_EQ(Doc->SizingElement, &ById(*Doc, QStringLiteral("r")));
    Doc->OnMouseDown(Edge, Y, ssLeft, true);
    EXPECT_TRUE(ById(*Doc, QStringLiteral("r")).Flags.Has(efHSizeTracking));
    Doc->OnMouseMove(int(R.Left) + 150, Y, ssLeft);
    // The width is the distance from the left edge to the pointer. Adding the pointer's travel to
    // the old width would give 100 + 52 = 152, because the edge was grabbed two pixels inside.
    EXPECT_EQ(ById(*Doc, QStringLiteral("r")).GetUserWidth(), 150);
    Doc->OnMouseDown(int(R.Left) + 150, Y, ssLeft, false);
    EXPECT_TRUE(On.Scripts.Runs.contains(QStringLiteral("resize@r:sizing")));
    // Comparing the filtered list as a whole also proves that resizeend ran exactly once, however
    // many resize events came before it.
    EXPECT_EQ(On.Scripts.Runs.filter(QStringLiteral("resizeend")), QStringList{QStringLiteral("resizeend@r:done")});
    EXPECT_EQ(Doc->SizingElement, nullptr);
    EXPECT_EQ(Doc->SizingUserWidth, 0);
    EXPECT_FALSE(ById(*Doc, QStringLiteral("r")).Flags.Has(efHSizeTracking));
    // The dragged width reaches the box once styles and layout are recalculated.
    Doc->RecalcStyles();
    Doc->Recalc();
    const TRectF After = BoxOf(*Doc, QStringLiteral("r"));
    EXPECT_FLOAT_EQ(After.Right - After.Left, 150);
}

TEST(MouseEvents, DraggingOverTextSelectsIt)
{
    const struct
    {
        int From;
        int To;
        const char* Text;
    } Cases[] = {{1, 6, "Hello"}, {7, 12, "world"}, {6, 1, "Hello"}};
    for (const auto& C : Cases) {
        const auto Doc = MouseDocument(QStringLiteral("<p id=p style=\"margin:0\">Hello world</p>"));
        Doc->EnableSelection = true;
        const TTextElement& T = TextChildOf(*Doc, QStringLiteral("p"));
        DragFromTo(*Doc, CharStart(T, C.From), CharStart(T, C.To));
        EXPECT_EQ(GetSelectedText(*Doc), QString::fromLatin1(C.Text)) << C.From << ' ' << C.To;
    }
}

TEST(MouseEvents, TheQueueSkipsElementsWithADisabledAttribute)
{
    const struct
    {
        const char* Attribute;
        // The presence of the attribute decides, not its value, so disabled="false" disables as
        // well.
        bool Runs;
    } Cases[] = {{"", true}, {"disabled", false}, {"disabled=\"false\"", false}, {"disabled=\"disabled\"", false}};
    for (const auto& C : Cases) {
        const auto Doc =
            MouseDocument(QStringLiteral("<div id=e %1 onclick=\"hit\">e</div>").arg(QString::fromLatin1(C.Attribute)));
        TScriptsOn On(*Doc);
        QStringList Clicked;
        // The host's OnClick callback follows the same rule as the scripts, so both are checked.
        Doc->OnClick = [&](TElement* E) { Clicked << NameOf(E); };
        ClickAt(*Doc, CentreOf(*Doc, QStringLiteral("e")));
        EXPECT_EQ(On.Scripts.Runs.contains(QStringLiteral("click@e:hit")), C.Runs) << C.Attribute;
        EXPECT_EQ(Clicked.contains(QStringLiteral("e")), C.Runs) << C.Attribute;
        // Just the disabled element is skipped; the click still reaches its ancestors.
        EXPECT_TRUE(Clicked.contains(QStringLiteral("body"))) << "its container still runs";
    }
}

TEST(MouseEvents, AFailingHandlerEndsTheBatchAndReachesTheCaller)
{
    const auto Doc = MouseDocument(QStringLiteral("<p id=a onclick=\"boom\">a</p><p id=b onclick=\"fine\">b</p>"));
    TScriptsOn On(*Doc);
    On.Scripts.OnRun = [](TElement*, const QString&, const QString& Script) {
        if (Script == u"boom")
            throw std::runtime_error("handler failed");
    };
    ById(*Doc, QStringLiteral("a")).RunEvent(QStringLiteral("click"), 0);
    ById(*Doc, QStringLiteral("b")).RunEvent(QStringLiteral("click"), 0);
    // The exception passes through ProcessElementEvents to the caller. The failing script is in
    // the record because it is noted before it runs, while the click on b is lost with the rest of
    // the batch.
    EXPECT_THROW(Doc->ProcessElementEvents(), std::runtime_error);
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("click@a:boom")});
    // Both queues and the running flag have to be reset on the way out of a failed batch too; the
    // click on b below relies on it.
    EXPECT_TRUE(Doc->RunningEvents.empty());
    EXPECT_TRUE(Doc->ElementEvents.empty());
    EXPECT_FALSE(Doc->FProcessingEvents);

    // The earlier click on b was dropped, not postponed, so it has to be queued again.
    ById(*Doc, QStringLiteral("b")).RunEvent(QStringLiteral("click"), 0);
    Doc->ProcessElementEvents();
    EXPECT_EQ(On.Scripts.Runs.last(), QStringLiteral("click@b:fine"));
}

TEST(MouseEvents, EventsNeverReachDestroyedElements)
{
    const auto Doc =
        MouseDocument(QStringLiteral("<div id=box><p id=a onclick=\"a\">a</p><p id=b onclick=\"b\">b</p></div>"));
    TScriptsOn On(*Doc);
    TElement& Box = ById(*Doc, QStringLiteral("box"));
    // A handler removes a later element of its own batch.
    On.Scripts.OnRun = [&](TElement*, const QString&, const QString& Script) {
        if (Script == u"a")
            Box.DeleteChild(&ById(*Doc, QStringLiteral("b")));
    };
    ById(*Doc, QStringLiteral("a")).RunEvent(QStringLiteral("click"), 0);
    ById(*Doc, QStringLiteral("b")).RunEvent(QStringLiteral("click"), 0);
    Doc->ProcessElementEvents();
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("click@a:a")});

    // The hovered and pressed element goes between two calls.
    Doc->Recalc();
    // The deletion changed the layout, so it is rebuilt and painted before a position is taken
    // from it.
    PaintDocument(*Doc);
    const TPoint P = CentreOf(*Doc, QStringLiteral("a"));
    Doc->OnMouseMove(P.X, P.Y, 0);
    Doc->OnMouseDown(P.X, P.Y, ssLeft, true);
    ASSERT_EQ(NameOf(Doc->HoverElement), QStringLiteral("a"));
    // Here a is both the hovered and the pressed element. Its removal has to clear the pointers
    // the document keeps to it, as the next mouse call would otherwise use freed memory.
    Box.DeleteChild(&ById(*Doc, QStringLiteral("a")));
    EXPECT_EQ(Doc->Event.Target, nullptr);
    Doc->RecalcStyles();
    Doc->Recalc();
    // The release and the move arrive where a used to be; neither may produce an event for it.
    Doc->OnMouseDown(P.X, P.Y, ssLeft, false);
    Doc->OnMouseMove(P.X, P.Y + 1, 0);
    // The one entry left for a is the click from the first half of the test.
    EXPECT_EQ(On.Scripts.Runs.filter(QStringLiteral("@a")), QStringList{QStringLiteral("click@a:a")});
}
