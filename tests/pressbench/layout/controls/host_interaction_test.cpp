/*
 * Shows a document in a widget host and checks what passes between them: scroll bar values, mouse
 * moves, cursor shapes and button states. THosted joins host and document, lays out at a width of
 * 300 and paints once so that the bars are in place. Tests then move a bar, send a mouse event or
 * change the document, and read the effect from the other side or from the painted pixels.
 */
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/laid_out_html.h"
#include "pressbench/layout/overflow_scroll.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A document shown in a 300 x 200 host; the host is set before layout.
struct THosted
{
    explicit THosted(const QString& Html)
        : Doc(LaidOutHtml(Html, 300, [this](THtDocument& D) { Host.SetDocument(&D); }))
    {
        Host.resize(300, 200);
        Show();
    }
    // Doc is destroyed before Host, as members go in reverse order, so the host must let go of the
    // document first.
    ~THosted() { Host.SetDocument(nullptr); }
    // One paint of the widget; the bars take their places.
    QImage Show() { return Host.grab().toImage(); }
    TElement& E(const char* Id) const { return ById(*Doc, QString::fromLatin1(Id)); }
    // Gives the first bar of that direction, or null if there is none; it suits documents with a
    // single scrolling box.
    QScrollBar* Bar(Qt::Orientation O) const
    {
        for (QScrollBar* B : Host.findChildren<QScrollBar*>())
            if (B->orientation() == O)
                return B;
        return nullptr;
    }
    void Move(int X, int Y, Qt::MouseButtons Buttons = Qt::NoButton, Qt::KeyboardModifiers Keys = Qt::NoModifier)
    {
        // Qt reports no causing button for a move; the buttons held down go in the next argument.
        // sendEvent returns after the event is handled, so the cursor can be read at once.
        QMouseEvent Event(QEvent::MouseMove, QPointF(X, Y), Host.mapToGlobal(QPointF(X, Y)), Qt::NoButton, Buttons,
                          Keys);
        QCoreApplication::sendEvent(&Host, &Event);
    }

    // Host must stay declared before Doc, because Doc's initialiser already hands the document to
    // it.
    THtWidgetHost Host;
    std::unique_ptr<THtDocument> Doc;
};

// A 100 x 100 scrolling box whose content has a red stripe 50 px down.
const QString StripeBox =
    QStringLiteral("<div id=s style='width:100px;height:100px;overflow:auto'><div style='height:50px'></div>"
                   "<div style='height:10px;background:#ff0000'></div><div style='height:300px'></div></div>");

// The limits leave room for small colour differences in the painted image.
bool IsRed(QRgb C)
{
    return qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60;
}

}  // namespace

TEST(HostInteraction, ScrollBarsGetRangePageAndPositionAfterLayout)
{
    THosted H(StripeBox);
    QScrollBar* V = H.Bar(Qt::Vertical);
    ASSERT_NE(V, nullptr);
    EXPECT_TRUE(V->isVisibleTo(&H.Host));
    EXPECT_EQ(V->minimum(), 0);
    // The content is 50 + 10 + 300 = 360 high and the box shows 100, so the bar ends at 260.
    EXPECT_EQ(V->maximum(), 360 - 100) << "the last position leaves one page of the range";
    EXPECT_EQ(V->pageStep(), 100);
    EXPECT_EQ(V->value(), 0);
    // QRect::right() is one less than the true edge, so 1 is added to get the box width.
    EXPECT_EQ(V->geometry().right() + 1, 100);
    QScrollBar* Hb = H.Bar(Qt::Horizontal);
    ASSERT_NE(Hb, nullptr);
    // The horizontal bar exists but stays hidden, since the content fits the width and overflow is
    // auto.
    EXPECT_FALSE(Hb->isVisibleTo(&H.Host));
    // Script writes move the bar.
    H.E("s").SetScrollTop(30);
    EXPECT_EQ(V->value(), 30);
}

TEST(HostInteraction, MovingTheBarScrollsAndRepaints)
{
    THosted H(StripeBox);
    QImage Before = H.Show();
    // The stripe covers rows 50 to 59. Scrolled by 50 it covers 0 to 9, so rows 55 and 5 change
    // places.
    EXPECT_TRUE(IsRed(Before.pixel(10, 55)));
    EXPECT_FALSE(IsRed(Before.pixel(10, 5)));
    H.Bar(Qt::Vertical)->setValue(50);
    EXPECT_EQ(H.E("s").GetScrollTop(), 50);
    const QImage After = H.Show();
    EXPECT_TRUE(IsRed(After.pixel(10, 5))) << "the stripe moved up by the offset";
    EXPECT_FALSE(IsRed(After.pixel(10, 55)));
}

TEST(HostInteraction, BarsHideForPagedDocumentsAndInvisibleElements)
{
    THosted H(StripeBox);
    ASSERT_TRUE(H.Bar(Qt::Vertical)->isVisibleTo(&H.Host));
    H.Doc->Paged = true;
    // Setting Paged changes no bar until the positions are updated; no new layout is needed.
    H.Doc->UpdateOverflowPositions();
    EXPECT_FALSE(H.Bar(Qt::Vertical)->isVisibleTo(&H.Host));
    H.Doc->Paged = false;
    H.Doc->UpdateOverflowPositions();
    EXPECT_TRUE(H.Bar(Qt::Vertical)->isVisibleTo(&H.Host));

    THosted Hidden(QStringLiteral("<div style='visibility:hidden;width:100px;height:100px;overflow:scroll'>"
                                  "<div style='height:300px'></div></div>"));
    for (QScrollBar* B : Hidden.Host.findChildren<QScrollBar*>())
        EXPECT_FALSE(B->isVisibleTo(&Hidden.Host));
}

TEST(HostInteraction, TheWalkPutsTheCursorShapeOnTheWidget)
{
    THosted H(
        QStringLiteral("<div id=r style='width:100px;height:40px;resize:horizontal;overflow:hidden'></div>"
                       "<div style='height:20px'></div><div id=d style='width:100px;height:40px;resize:both'></div>"
                       "<div id=p style='margin-top:20px;width:100px;height:40px;cursor:pointer'></div>"));
    // The handles of #d depend on this flag. #d starts at 40 + 20 = 60, so (2, 62) lies just
    // inside its top left corner.
    H.E("d").Flags.Include(efDesignerSelected);
    const struct
    {
        int X, Y;
        Qt::CursorShape Shape;
    } Cases[] = {
        {98, 20, Qt::SplitHCursor},    // the resize edge of #r
        {2, 62, Qt::SizeFDiagCursor},  // the top-left handle of #d
        {50, 130, Qt::PointingHandCursor},
        {250, 190, Qt::ArrowCursor},
    };
    for (const auto& C : Cases) {
        H.Move(C.X, C.Y);
        EXPECT_EQ(H.Host.cursor().shape(), C.Shape) << C.X << ", " << C.Y;
    }
}

TEST(HostInteraction, ButtonsAndKeysBecomeTheShiftState)
{
    const struct
    {
        Qt::MouseButtons Buttons;
        Qt::KeyboardModifiers Keys;
        bool Double;
        TShiftState State;
    } Cases[] = {
        {Qt::LeftButton, Qt::ShiftModifier, false, ssLeft | ssShift},
        {Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, false, ssRight | ssCtrl | ssAlt},
        {Qt::MiddleButton, Qt::NoModifier, true, ssMiddle | ssDouble},
        {Qt::NoButton, Qt::NoModifier, false, 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ShiftStateOf(C.Buttons, C.Keys, C.Double), C.State);

    // The left button held over a resize edge shows no split cursor.
    THosted H(QStringLiteral("<div id=r style='width:100px;height:40px;resize:horizontal;overflow:hidden'></div>"));
    // The second move, with no button held, brings the split cursor back, so the held button
    // leaves nothing behind.
    H.Move(98, 20, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(H.Host.cursor().shape(), Qt::ArrowCursor);
    H.Move(98, 20);
    EXPECT_EQ(H.Host.cursor().shape(), Qt::SplitHCursor);
}

TEST(HostInteraction, CursorShapesOfEveryCursor)
{
    // Splitting and sizing cursors stay apart: crHSplit gives the split shape, crSizeWE the plain
    // horizontal one.
    const std::pair<TCursor, Qt::CursorShape> Cases[] = {
        {crDefault, Qt::ArrowCursor},      {crCross, Qt::CrossCursor},           {crIBeam, Qt::IBeamCursor},
        {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},        {crSizeNWSE, Qt::SizeFDiagCursor},
        {crSizeWE, Qt::SizeHorCursor},     {crHSplit, Qt::SplitHCursor},         {crVSplit, Qt::SplitVCursor},
        {crHelp, Qt::WhatsThisCursor},     {crHandPoint, Qt::PointingHandCursor}};
    for (const auto& [Cursor, Shape] : Cases)
        EXPECT_EQ(CursorShapeOf(Cursor), Shape) << int(Cursor);
}
