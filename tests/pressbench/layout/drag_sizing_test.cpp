/*
 * Drives dragging and resizing with simulated mouse events and checks what they leave in the
 * document. A drag is a move over the element, a press, further moves and a release; scripts that
 * run on the way are recorded as "event@id:code", so their order can be compared. The resizing
 * tests call the element's sizing methods directly, with the current element, handle and user size
 * held by the document. Most cases build a fresh document, because both kinds of action change
 * flags, styles and the tree.
 */
#include "fake_table_queries.h"
#include "mouse_test_document.h"
#include "pressbench/css/animations.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/css/element_style.h"
#include "pressbench/dom/animated_values.h"
#include "pressbench/layout/image_element.h"

#include <gtest/gtest.h>

namespace {

// A translated transform's offsets in px.
TPointF Translation(TElement& E)
{
    TTransform T;
    E.Style()->GetTransform(T, false);
    TMeasure* X = T.TranslateX(false);
    TMeasure* Y = T.TranslateY(false);
    // A transform without a translation has no measures, and its offsets count as 0.
    return {X ? X->GetValue() : 0, Y ? Y->GetValue() : 0};
}

// Records the group a dropped group tag undoes.
class TUngroupRecorder : public TFakeTableQueries
{
public:
    void UngroupField(TElement* Table, const QString& Field, int Column) const override
    {
        // Kept as "table field column", so one string comparison covers all three arguments.
        Calls << QStringLiteral("%1 %2 %3").arg(NameOf(Table), Field).arg(Column);
    }
    // Mutable because the overridden method is const.
    mutable QStringList Calls;
};

}  // namespace

TEST(DragSizing, TheDragStartsPastTenPixelsWithOneDragstart)
{
    struct TCase
    {
        int DX;
        int DY;
        bool Moves;
    };
    // The limit applies to each axis by itself and has to be exceeded: (10, 10) does not start a
    // drag although the straight distance is about 14, while (11, 0) does. The sign does not
    // matter.
    const TCase Cases[] = {{10, 10, false}, {-10, -10, false}, {11, 0, true}, {0, 11, true}, {-11, 3, true}};
    for (const TCase& C : Cases) {
        const auto Doc = MouseDocument(QStringLiteral(
            "<div id=d draggable=true ondragstart=\"start\" style=\"margin:20px;width:100px;height:60px\">x</div>"));
        TScriptsOn On(*Doc);
        const TPoint P = CentreOf(*Doc, QStringLiteral("d"));
        // A move without a button first, so the element is already under the mouse when the press
        // comes.
        Doc->OnMouseMove(P.X, P.Y, 0);
        Doc->OnMouseDown(P.X, P.Y, ssLeft, true);
        // The press alone picks the drag element; whether it really moves is decided by the next
        // events.
        ASSERT_EQ(Doc->DragElement, &ById(*Doc, QStringLiteral("d")));
        Doc->OnMouseMove(P.X + C.DX, P.Y + C.DY, ssLeft);
        const TElement& D = ById(*Doc, QStringLiteral("d"));
        EXPECT_EQ(D.Flags.Has(efDragMoved), C.Moves) << C.DX << ',' << C.DY;
        if (!C.Moves) {
            EXPECT_TRUE(On.Scripts.Runs.isEmpty()) << C.DX << ',' << C.DY;
            // The remaining checks concern a drag that has begun.
            continue;
        }
        // Later moves follow the mouse without a second dragstart.
        Doc->OnMouseMove(P.X + 2 * C.DX, P.Y + 2 * C.DY, ssLeft);
        EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("dragstart@d:start")}) << C.DX << ',' << C.DY;
        // The offset is measured from the press point and not from the previous move, so it is
        // twice the step and the steps are not added up.
        EXPECT_EQ(Doc->DragX, 2 * C.DX);
        EXPECT_EQ(Doc->DragY, 2 * C.DY);
    }
}

TEST(DragSizing, AClickWithoutMoveLeavesNoTrace)
{
    const auto Doc =
        MouseDocument(QStringLiteral("<div id=d draggable=true ondrop=\"drop\" ondragend=\"end\" onclick=\"click\" "
                                     "style=\"position:absolute;left:5px;top:6px;width:80px;height:40px\">x</div>"));
    TScriptsOn On(*Doc);
    // Saved for comparison, since a drag of an absolute element writes its position into this
    // attribute.
    const QString StyleBefore = ById(*Doc, QStringLiteral("d")).GetAttribute(QStringLiteral("style"));
    const TRectF Before = BoxOf(*Doc, QStringLiteral("d"));
    ClickAt(*Doc, CentreOf(*Doc, QStringLiteral("d")));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // The drop and dragend handlers are present but must stay silent: a press and release in place
    // is a click and nothing more.
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("click@d:click")});
    EXPECT_EQ(D.GetAttribute(QStringLiteral("style")), StyleBefore);
    EXPECT_EQ(D.Style()->Position(), epAbsolute);
    EXPECT_EQ(BoxOf(*Doc, QStringLiteral("d")).Left, Before.Left);
    EXPECT_EQ(Doc->DragElement, nullptr);
    EXPECT_FALSE(D.Flags.Has(efDrag));
}

TEST(DragSizing, AnAbsoluteDragWritesLeftAndTopInPixels)
{
    const auto Doc = MouseDocument(QStringLiteral(
        "<div id=d draggable=true ondragstart=\"start\" ondragend=\"end\" style=\"position:absolute;left:10px;"
        "top:20px;width:50px;height:50px\">x</div>"));
    TScriptsOn On(*Doc);
    const TPoint P = CentreOf(*Doc, QStringLiteral("d"));
    // The element starts at left 10 and top 20, so a move by (30, 40) must end at 40 and 60.
    DragFromTo(*Doc, P, {P.X + 30, P.Y + 40});
    TElement& D = ById(*Doc, QStringLiteral("d"));
    // Written into the element's style attribute.
    const QString Style = D.GetAttribute(QStringLiteral("style"));
    EXPECT_TRUE(Style.contains(QStringLiteral("left:40px;"))) << qPrintable(Style);
    EXPECT_TRUE(Style.contains(QStringLiteral("top:60px;"))) << qPrintable(Style);
    // The attribute has changed; styles and layout are computed again in this order before the box
    // is measured.
    Doc->RecalcStyles();
    Doc->Recalc();
    const TRectF R = BoxOf(*Doc, QStringLiteral("d"));
    EXPECT_FLOAT_EQ(R.Left, 40);
    EXPECT_FLOAT_EQ(R.Top, 60);
    // The drag offset is cleared on release, otherwise it would add to the position just written.
    EXPECT_EQ(Doc->DragX, 0);
    EXPECT_EQ(Doc->DragY, 0);
    EXPECT_EQ(On.Scripts.Runs, (QStringList{QStringLiteral("dragstart@d:start"), QStringLiteral("dragend@d:end")}));
}

TEST(DragSizing, AStaticTranslatedElementKeepsItsMoveAsPixels)
{
    struct TCase
    {
        const char* Transform;
        TPointF Expected;
    };
    // The move of (20, 30) is added to an existing translation, 10 + 20 and 5 + 30. A rotation has
    // none, so there the move itself becomes the translation.
    const TCase Cases[] = {{"translate(10px, 5px)", {30, 35}}, {"rotate(0deg)", {20, 30}}};
    for (const TCase& C : Cases) {
        const auto Doc = MouseDocument(
            QStringLiteral("<div id=d draggable=true style=\"transform:%1;width:50px;height:50px\">x</div>")
                .arg(QString::fromLatin1(C.Transform)));
        const TPoint P = CentreOf(*Doc, QStringLiteral("d"));
        DragFromTo(*Doc, P, {P.X + 20, P.Y + 30});
        Doc->RecalcStyles();
        TElement& D = ById(*Doc, QStringLiteral("d"));
        // The move is kept in the transform; the element must not be turned into a positioned one.
        EXPECT_EQ(D.Style()->Position(), epStatic) << C.Transform;
        const TPointF T = Translation(D);
        EXPECT_FLOAT_EQ(T.X, C.Expected.X) << C.Transform;
        EXPECT_FLOAT_EQ(T.Y, C.Expected.Y) << C.Transform;
    }

    // Without a transform a static element keeps no trace of the drag.
    const auto Doc = MouseDocument(QStringLiteral("<div id=d draggable=true style=\"width:50px;height:50px\">x</div>"));
    const TPoint P = CentreOf(*Doc, QStringLiteral("d"));
    DragFromTo(*Doc, P, {P.X + 20, P.Y + 30});
    Doc->RecalcStyles();
    EXPECT_FALSE(ById(*Doc, QStringLiteral("d")).Style()->HasTransform());
    // The attribute is compared as a whole, so any added declaration would fail.
    EXPECT_EQ(ById(*Doc, QStringLiteral("d")).GetAttribute(QStringLiteral("style")),
              QStringLiteral("width:50px;height:50px"));
}

TEST(DragSizing, TheDropBubblesFromTheInnermostElement)
{
    const auto Doc = MouseDocument(QStringLiteral(
        "<div id=outer ondrop=\"o\" style=\"padding:10px\"><div id=mid ondrop=\"m\" style=\"padding:10px\"><p id=in "
        "ondrop=\"i\" style=\"margin:0\">text here</p></div></div><div id=d "
        "draggable=true ondragend=\"end\" "
        "style=\"position:absolute;left:300px;top:0;width:40px;height:40px\">d</div>"));
    TScriptsOn On(*Doc);
    TElement* const Body = Doc->BodyElement;
    // Set from code because the markup holds just the content of the body; it gives the outermost
    // target a handler as well.
    Body->SetAttribute(QStringLiteral("ondrop"), QStringLiteral("b"));
    // Over the text of the innermost paragraph, inside two padded boxes.
    const TRectF In = BoxOf(*Doc, QStringLiteral("in"));
    DragFromTo(*Doc, CentreOf(*Doc, QStringLiteral("d")), {int(In.Left) + 4, int(In.Top + In.Bottom) / 2});
    // The drop runs from the paragraph outwards to the body, and dragend on the dragged element
    // comes last.
    EXPECT_EQ(On.Scripts.Runs,
              (QStringList{QStringLiteral("drop@in:i"), QStringLiteral("drop@mid:m"), QStringLiteral("drop@outer:o"),
                           QStringLiteral("drop@body:b"), QStringLiteral("dragend@d:end")}))
        << qPrintable(On.Scripts.Runs.join(u' '));
    // The drop is handled at once and must not wait in the event list, where it could run a second
    // time.
    for (const THtElementEvent& Ev : Doc->ElementEvents)
        EXPECT_NE(Ev.Event, u"drop");
}

TEST(DragSizing, AGroupTagReleasedOverAHeaderCellUngroupsAndGoes)
{
    // The tag has to react to a release over the header cell whether or not a mouse move came
    // before it.
    for (const bool Moved : {false, true}) {
        const auto Doc = MouseDocument(QStringLiteral(
            "<table id=t><tr><th id=h style=\"width:100px;height:30px\">H</th></tr></table><div><span id=g "
            "class=\"group-tag\" field=\"price\" draggable=true style=\"display:inline-block;width:50px;"
            "height:20px\">tag</span></div>"));
        const TUngroupRecorder Tables;
        const TPoint From = CentreOf(*Doc, QStringLiteral("g"));
        const TPoint To = CentreOf(*Doc, QStringLiteral("h"));
        if (Moved) {
            DragFromTo(*Doc, From, To);
        } else {
            // Press on the tag and release over the header with no move between them, so the drag
            // threshold is never passed.
            Doc->OnMouseMove(From.X, From.Y, 0);
            Doc->OnMouseDown(From.X, From.Y, ssLeft, true);
            Doc->OnMouseDown(To.X, To.Y, ssLeft, false);
        }
        // The table's id, the tag's field attribute and column 0, the header cell the mouse was
        // released over.
        EXPECT_EQ(Tables.Calls, QStringList{QStringLiteral("t price 0")}) << Moved;
        // The tag is gone from the tree, so the document may keep no pointer to it: the drag
        // element, the pressed element and the waiting events are checked in turn.
        EXPECT_EQ(Doc->FindNodebyAttr(u"", u"id", QStringLiteral("g")), nullptr) << Moved;
        EXPECT_EQ(Doc->DragElement, nullptr);
        EXPECT_EQ(Doc->PressedElement, nullptr);
        for (const THtElementEvent& Ev : Doc->ElementEvents)
            EXPECT_TRUE(Ev.E == nullptr || NameOf(Ev.E) != u"g");
    }
}

TEST(DragSizing, SortableDropSlidesTheSiblingsFromTheirOldPlaces)
{
    const auto Doc = MouseDocument(
        QStringLiteral("<style>p { margin:0; height:20px; transition: left 1s linear, top 1s linear }</style><div id=c "
                       "class=sortable><p id=a draggable=true>a</p><p id=b>b</p><p id=z>z</p></div>"));
    const TPoint From = CentreOf(*Doc, QStringLiteral("a"));
    // Three lines of 20 px each: the press is at the middle of the first, about 10, and 45 further
    // down is 55, inside the third line, which spans 40 to 60.
    DragFromTo(*Doc, From, {From.X, From.Y + 45});
    // Dropped on the third line, before its element.
    TElement& C = ById(*Doc, QStringLiteral("c"));
    QString Order;
    // Children without a tag, such as text, are not part of the order.
    for (int i = 0; i < C.Count(); ++i)
        if (TElement* E = C.ChildElement(i); E && !E->Tag().isEmpty())
            Order += NameOf(E);
    EXPECT_EQ(Order, QStringLiteral("baz"));
    // Each top transition starts at the old place as an offset from the new
    // one (the dragged element's old place is where it was let go) and ends
    // at 0; z kept its place.
    const struct
    {
        const char* Id;
        float Offset;
    } Moves[] = {{"a", 25}, {"b", 20}};
    for (const auto& M : Moves) {
        const TElementStyle& S = StyleOf(*Doc, QString::fromLatin1(M.Id));
        // An element may have no transition list at all; that is treated like a list without the
        // entry.
        const int i = S.Transitions ? S.Transitions->IndexOf(QStringLiteral("top")) : -1;
        ASSERT_GE(i, 0) << M.Id;
        const TCSSTransition* T = S.Transitions->Objects(i);
        ASSERT_TRUE(T->Running) << M.Id;
        const auto* A = dynamic_cast<const TAnimatedFloat*>(T->Animator);
        ASSERT_NE(A, nullptr) << M.Id;
        EXPECT_FLOAT_EQ(A->StartValue, M.Offset) << M.Id;
        EXPECT_FLOAT_EQ(A->EndValue, 0) << M.Id;
    }
    const TElementStyle& Z = StyleOf(*Doc, QStringLiteral("z"));
    const int i = Z.Transitions ? Z.Transitions->IndexOf(QStringLiteral("top")) : -1;
    // The last element either has no such transition or has one that is not running.
    EXPECT_TRUE(i < 0 || !Z.Transitions->Objects(i)->Running);
}

TEST(DragSizing, ATinyWidthAfterALargeOneIsASlip)
{
    struct TCase
    {
        qint32 UserWidth;
        int Wanted;
        qint32 Kept;
    };
    // A width of 5 is ignored when the previous one was 26 or more, but accepted after 25 or when
    // none was set. After 200 a width of 15 is still taken, so the smallness of the new value
    // counts and not the size of the jump. Ignoring means the previous width is kept.
    const TCase Cases[] = {{200, 5, 200}, {200, 15, 15}, {0, 5, 5}, {25, 5, 5}, {26, 5, 26}, {200, 0, 200}};
    for (const TCase& C : Cases) {
        const auto Doc = MouseDocument(
            QStringLiteral("<div id=r style=\"resize:both;overflow:auto;width:100px;height:50px\">x</div>"));
        TElement& R = ById(*Doc, QStringLiteral("r"));
        R.BeginSizing(true, false, 0, 0);
        // Plays the part of the width reached by earlier tracking, which the next step is compared
        // with.
        R.SetUserWidth(C.UserWidth);
        const TRectF B = R.BorderRect();
        // SizeTrack takes a mouse coordinate. The border, surface and inner offsets are added here
        // so that the width it derives is the wanted one.
        const float X = float(C.Wanted) + B.Left + R.GetSurfaceLeft() + R.InnerDeltaX();
        R.SizeTrack(int(X), 10);
        EXPECT_EQ(R.GetUserWidth(), C.Kept) << C.UserWidth << ' ' << C.Wanted;
        EXPECT_EQ(Doc->Cursor, crSizeWE);
        EXPECT_TRUE(Doc->NeedRecalc);
    }
}

TEST(DragSizing, TheLeftHandleKeepsAnImagesRatioUnlessShift)
{
    struct TCase
    {
        bool Proportional;
        int Shift;
        qint32 Height;
    };
    // An image of 100 by 50 narrowed to 60 gets the height 60 * 50 / 100 = 30. With Shift held, or
    // with the document option off, the user height stays 0, which means it was not set.
    const TCase Cases[] = {{true, ssLeft, 30}, {true, ssLeft | ssShift, 0}, {false, ssLeft, 0}};
    for (const TCase& C : Cases) {
        const auto Doc = MouseDocument(
            QStringLiteral("<img id=i style=\"display:block;width:100px;height:50px;resize:both;overflow:auto\">"));
        Doc->ProportionalImageResize = C.Proportional;
        TElement& I = ById(*Doc, QStringLiteral("i"));
        I.Flags.Include(efDesignerSelected);
        Doc->SizingElement = &I;
        const TRectF Box = BoxOf(*Doc, QStringLiteral("i"));
        // The press is at the middle of the left edge, which selects handle 4. The shift state is
        // given here, at the press, not to the later tracking call.
        I.DoMouseDown(Box.Left, (Box.Top + Box.Bottom) / 2, C.Shift, false, true);
        ASSERT_EQ(Doc->SizingHandle, 4);
        ASSERT_TRUE(I.Flags.Has(efHSizeTracking));
        // The left edge 40 px to the right: 60 px wide.
        const TRectF B = I.BorderRect();
        // With the left handle the right edge stays fixed, so the mouse has to be 60 px to the
        // left of it.
        const float X = B.Right + I.GetSurfaceLeft() + I.InnerDeltaX() - 60;
        // Cleared so that the check below sees just what the tracking step itself asks for.
        Doc->NeedRecalc = false;
        I.SizeTrack(int(X), int(Box.Top) + 5);
        EXPECT_EQ(I.GetUserWidth(), 60) << C.Proportional << ' ' << C.Shift;
        EXPECT_EQ(I.GetUserHeight(), C.Height) << C.Proportional << ' ' << C.Shift;
        EXPECT_EQ(Doc->Cursor, crSizeWE);
        EXPECT_FALSE(Doc->NeedRecalc) << "a designer-selected image only repaints";
        EXPECT_TRUE(Doc->NeedRepaint);
    }
}

TEST(DragSizing, BeginSizingNumbersTheHandle)
{
    struct TCase
    {
        const char* Resize;
        bool Horizontal;
        bool Vertical;
        int Handle;
        bool H;
        bool V;
    };
    // The handle number follows from the directions asked for: 8 for both, 7 for vertical, 5 for
    // horizontal. The tracking flags also need the style's permission, so "horizontal" with both
    // directions still gives handle 8 but tracks the width alone, and "none" tracks nothing.
    const TCase Cases[] = {
        {"both", true, true, 8, true, true},      {"both", false, true, 7, false, true},
        {"both", true, false, 5, true, false},    {"horizontal", true, true, 8, true, false},
        {"vertical", true, true, 8, false, true}, {"none", true, false, 5, false, false},
    };
    for (const TCase& C : Cases) {
        const auto Doc = StyledDocument(
            QString(), QStringLiteral("<div id=r style=\"overflow:auto;resize:%1\">x</div>").arg(C.Resize));
        TElement& R = ById(*Doc, QStringLiteral("r"));
        R.BeginSizing(C.Horizontal, C.Vertical, 0, 0);
        EXPECT_EQ(Doc->SizingElement, &R);
        EXPECT_EQ(Doc->SizingHandle, C.Handle) << C.Resize << C.Horizontal << C.Vertical;
        EXPECT_EQ(R.Flags.Has(efHSizeTracking), C.H) << C.Resize << C.Horizontal << C.Vertical;
        EXPECT_EQ(R.Flags.Has(efVSizeTracking), C.V) << C.Resize << C.Horizontal << C.Vertical;
        R.EndSizing();
        // Both flags must be gone after the end, whichever of them had been set.
        EXPECT_FALSE(R.Flags.Has(efHSizeTracking) || R.Flags.Has(efVSizeTracking));
    }
}

TEST(DragSizing, UserSizesExistOnlyWhileSizing)
{
    const auto Doc = StyledDocument(QString(), QStringLiteral("<div id=a>a</div><div id=b>b</div>"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    TElement& B = ById(*Doc, QStringLiteral("b"));
    A.BeginSizing(true, true, 0, 0);
    A.SetUserWidth(120);
    A.SetUserHeight(40);
    EXPECT_EQ(A.GetUserWidth(), 120);
    EXPECT_EQ(A.GetUserHeight(), 40);
    // The sizes set through one element do not show on another: b is not the one being sized and
    // reports 0.
    EXPECT_EQ(B.GetUserWidth(), 0);
    EXPECT_EQ(B.GetUserHeight(), 0);
    // Ends the sizing without touching the element. Its user sizes read 0 at once, so code that
    // wants to keep them has to read them before this pointer is cleared.
    Doc->SizingElement = nullptr;
    EXPECT_EQ(A.GetUserWidth(), 0);
    EXPECT_EQ(A.GetUserHeight(), 0);
}
