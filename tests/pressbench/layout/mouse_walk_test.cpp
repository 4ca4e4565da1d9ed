/*
 * Runs mouse-move passes over small laid-out pages and checks what each pass leaves on the
 * document: the target element, the cursor and the element offered for resizing. Walk clears these
 * three results before every pass, so the cases of a table can share one page without one case
 * leaking into the next. The handle and cursor lookups and the enter and leave calls of TElement
 * are tested directly, with no pass over the document.
 */
#include "interactive_html.h"

#include "pressbench/css/element_style.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/mouse_walk.h"

#include <gtest/gtest.h>

namespace {

// One mouse-move walk over the document, as its mouse handling runs it.
TElement* Walk(THtDocument& Doc, int X, int Y, TShiftState State = 0)
{
    // A pass that hits nothing may leave these fields alone, so a value from an earlier pass would
    // look like a fresh result.
    Doc.Event.Target = nullptr;
    Doc.Cursor = crDefault;
    Doc.SizingElement = nullptr;
    Doc.MouseMove(X, Y, THtDrawInfo{}, false, State);
    return Doc.Event.Target;
}

// Null gives "(none)", which no id in these pages uses, so a missed hit can't be mistaken for an
// element.
QString IdOf(const TElement* E)
{
    return E ? E->GetAttribute(u"id") : QStringLiteral("(none)");
}

}  // namespace

TEST(MouseHover, ResizeEdgeIsStrictlyWithinFourPixels)
{
    // The right edge lies at the margin plus 100, and the distance must be below 4 px on either
    // side: 96 is 4 px from 100 and misses, 97 is 3 px away and hits, 102 is 2 px outside and
    // still hits.
    const struct
    {
        const char* Margin;
        int X;
        TShiftState State;
        TCursor Cursor;
    } Cases[] = {
        {"0", 96, 0, crDefault},       // 4 px from the edge at 100
        {"0", 97, 0, crHSplit},        // 3 px
        {"0.5px", 97, 0, crHSplit},    // 3.5 px from the edge at 100.5
        {"0.5px", 96, 0, crDefault},   // 4.5 px
        {"0", 102, 0, crHSplit},       // just outside the box
        {"0", 98, ssLeft, crDefault},  // the left button is down
        {"0", 98, ssShift | ssLeft, crDefault},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Margin) + " " + std::to_string(C.X));
        // CSS resize applies only where overflow is not visible, hence the overflow:hidden.
        TInteractiveHtml H(QStringLiteral("<div id=r style='margin-left:%1;width:100px;height:50px;"
                                          "resize:horizontal;overflow:hidden'></div>")
                               .arg(QString::fromLatin1(C.Margin)));
        Walk(*H.Doc, C.X, 20, C.State);
        EXPECT_EQ(H.Doc->Cursor, C.Cursor);
        // Cursor and element must agree: a default cursor goes with no sizing element.
        EXPECT_EQ(H.Doc->SizingElement, C.Cursor == crDefault ? nullptr : &H.E("r"));
    }
    // The bottom edge of a vertical resizer gives the other split.
    TInteractiveHtml V(
        QStringLiteral("<div id=r style='width:100px;height:50px;resize:vertical;overflow:hidden'></div>"));
    // y 48 is 2 px above the bottom edge at 50.
    Walk(*V.Doc, 20, 48);
    EXPECT_EQ(V.Doc->Cursor, crVSplit);
    // The same point loses its resize cursor once the document's switch is off.
    V.Doc->EnableResize = false;
    Walk(*V.Doc, 20, 48);
    EXPECT_EQ(V.Doc->Cursor, crDefault);
}

TEST(MouseHover, TargetFollowsPointerEventsAndPaintOrder)
{
    // Box a covers y 100 to 150 and its negative margin pulls b up to 120, so y 130 lies in both
    // and y 110 in a alone.
    TInteractiveHtml H(
        QStringLiteral("<div id=p style='pointer-events:none;width:100px;height:100px'>"
                       "<div id=c style='pointer-events:auto;width:50px;height:50px'></div></div>"
                       "<div id=a style='height:50px;margin-bottom:-30px'></div><div id=b style='height:50px'></div>"));
    const struct
    {
        int X, Y;
        const char* Target;
    } Cases[] = {
        {10, 10, "c"},    // the child of a pointer-events: none box is still visited
        {100, 130, "b"},  // overlapping siblings: the later one
        {100, 110, "a"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IdOf(Walk(*H.Doc, C.X, C.Y)), QString::fromLatin1(C.Target)) << C.X << ", " << C.Y;
    // (70, 70) is inside p but outside its 50 px child.
    EXPECT_NE(IdOf(Walk(*H.Doc, 70, 70)), QStringLiteral("p")) << "pointer-events: none is never the target";
}

TEST(MouseHover, HighestZLayerIsTriedFirst)
{
    // hi comes before lo in the source, so going by source order alone would pick lo at (10, 10).
    TInteractiveHtml H(QStringLiteral(
        "<div id=s style='position:relative;z-index:0;width:200px;height:200px'>"
        "<div id=hi style='position:absolute;z-index:2;left:0;top:0;width:50px;height:50px'></div>"
        "<div id=lo style='position:absolute;z-index:1;left:0;top:0;width:100px;height:100px'></div></div>"));
    EXPECT_EQ(IdOf(Walk(*H.Doc, 10, 10)), QStringLiteral("hi"));
    EXPECT_EQ(IdOf(Walk(*H.Doc, 70, 70)), QStringLiteral("lo"));
    EXPECT_EQ(IdOf(Walk(*H.Doc, 150, 150)), QStringLiteral("s"));
}

TEST(MouseHover, DesignerHandlesSetTheSizingCursor)
{
    TInteractiveHtml H(
        QStringLiteral("<div style='padding:20px'><div id=d style='width:100px;height:50px;resize:both'></div></div>"));
    TElement& D = H.E("d");
    D.Flags.Include(efDesignerSelected);
    H.Doc->EnableResize = false;  // only the handles decide
    // The box covers (20, 20) to (120, 70). Points up to 2 px off a handle still count, such as
    // (118, 68) for the bottom right corner, while the centre has no handle.
    const struct
    {
        int X, Y;
        TCursor Cursor;
    } Cases[] = {
        {20, 45, crSizeWE}, {20, 22, crSizeNWSE}, {70, 20, crSizeNS}, {118, 68, crSizeNWSE}, {70, 45, crDefault}};
    for (const auto& C : Cases) {
        Walk(*H.Doc, C.X, C.Y);
        EXPECT_EQ(H.Doc->Cursor, C.Cursor) << C.X << ", " << C.Y;
        EXPECT_EQ(H.Doc->SizingElement, C.Cursor == crDefault ? nullptr : &D);
    }
}

TEST(MouseHover, SizingHandleAtBands)
{
    // Handles count in rows from the top left: 1 2 3, then 4 and 5 at the sides, then 6 7 8; 0 is
    // none. The band reaches 4 px outside the box, but 8 px inwards from the left edge: x 8 gives
    // 4 and x 9 gives 0. Along the top edge the middle handle ends 4 px from the centre: x 54
    // gives 2, x 55 gives 0.
    const TRectF R{0, 0, 100, 50};
    const struct
    {
        int X, Y;
        int Handle;
    } Cases[] = {
        {0, 0, 1},   {50, 0, 2},   {100, 0, 3}, {0, 25, 4},  {100, 25, 5}, {0, 50, 6},
        {50, 50, 7}, {100, 50, 8}, {50, 25, 0}, {-4, -4, 1}, {-5, 25, 0},  {104, 54, 8},
        {8, 25, 4},  {9, 25, 0},   {0, 30, 0},  {54, 0, 2},  {55, 0, 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TElement::SizingHandleAt(R, C.X, C.Y), C.Handle) << C.X << ", " << C.Y;
    // A short box: the top-left corner wins over the middle of the left edge.
    EXPECT_EQ(TElement::SizingHandleAt(TRectF{0, 0, 100, 8}, 0, 4), 1);
    // y 4 is also the middle of the right edge, yet the top-right corner wins there too.
    EXPECT_EQ(TElement::SizingHandleAt(TRectF{0, 0, 100, 8}, 100, 4), 3);
}

TEST(MouseHover, CursorTables)
{
    // Opposite handles share a cursor, and numbers outside 1 to 8 fall back to the default.
    const std::pair<int, TCursor> Handles[] = {{0, crDefault},  {1, crSizeNWSE}, {2, crSizeNS},   {3, crSizeNESW},
                                               {4, crSizeWE},   {5, crSizeWE},   {6, crSizeNESW}, {7, crSizeNS},
                                               {8, crSizeNWSE}, {9, crDefault}};
    for (const auto& [Handle, Cursor] : Handles)
        EXPECT_EQ(TElement::HandleCursor(Handle), Cursor) << Handle;
    const std::pair<TCSSCursor, TCursor> Css[] = {
        {ecAuto, crDefault},   {ecDefault, crDefault}, {ecCrossHair, crCross}, {ecPointer, crHandPoint},
        {ecText, crIBeam},     {ecHelp, crHelp},       {ecWResize, crSizeWE},  {ecEResize, crSizeWE},
        {ecNResize, crSizeNS}, {ecSResize, crSizeNS}};
    for (const auto& [C, Cursor] : Css)
        EXPECT_EQ(TElement::CssCursorToCursor(C), Cursor) << int(C);
    // The tables compare names only and would still pass if the values were renumbered, so two are
    // pinned here.
    EXPECT_EQ(int(crHSplit), -14);
    EXPECT_EQ(int(crHandPoint), -21);
}

TEST(MouseHover, EnterAndLeaveFireOnceEach)
{
    TInteractiveHtml H(QStringLiteral("<div id=d>x</div><a id=l href='u'>link</a>"));
    QStringList Log;
    H.Doc->OnElementEnter = [&](TElement* E) { Log << "enter " + IdOf(E); };
    H.Doc->OnElementExit = [&](TElement* E) { Log << "exit " + IdOf(E); };
    H.Doc->OnURLEnter = [&](TElement* E) { Log << "url " + IdOf(E); };
    H.Doc->OnURLExit = [&](TElement* E) { Log << "url out " + IdOf(E); };
    // A link after another sibling is a link too.
    EXPECT_TRUE(H.E("l").Style()->CurrentPC.Contains(pcLink));
    EXPECT_FALSE(H.E("d").Style()->CurrentPC.Contains(pcLink));
    for (const char* Id : {"d", "l"}) {
        TElement& E = H.E(Id);
        // Each call is made twice: a repeat that fired its callback again would add an extra entry
        // to Log.
        E.MouseEnter();
        E.MouseEnter();
        EXPECT_TRUE(E.Style()->CurrentPC.Contains(pcHover));
        E.MouseLeave();
        E.MouseLeave();
        EXPECT_FALSE(E.Style()->CurrentPC.Contains(pcHover));
    }
    // The div fires element events only; the link adds its URL event after the element event, both
    // on entering and on leaving.
    EXPECT_EQ(Log, (QStringList{"enter d", "exit d", "enter l", "url l", "exit l", "url out l"}));
}
