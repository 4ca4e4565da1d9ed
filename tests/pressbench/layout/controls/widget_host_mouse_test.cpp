/*
 * Sends Qt mouse events to a widget host and checks what the document makes of them: hover,
 * clicks, drags and failing scripts. TShown lays out and paints one document in a host, and its
 * Send builds and delivers each event synchronously. TScriptsOn records the scripts that run, in
 * order, along with the button reported.
 */
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/laid_out_html.h"
#include "pressbench/layout/mouse_test_document.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A document shown and painted in a 300 x 200 host.
struct TShown
{
    // The callback uses Host while Doc is still being initialised, so Host must stay declared
    // before Doc.
    explicit TShown(const QString& Html) : Doc(LaidOutHtml(Html, 300, [this](THtDocument& D) { Host.SetDocument(&D); }))
    {
        Host.resize(300, 200);
        // Paints into a pixmap, so the widget need not be on screen.
        Host.grab();
    }
    // Detaches the document while both are alive; Doc is destroyed before Host.
    ~TShown() { Host.SetDocument(nullptr); }
    // One Qt mouse event of Type at (X, Y).
    void Send(QEvent::Type Type, int X, int Y, Qt::MouseButton Button, Qt::MouseButtons Buttons)
    {
        // Buttons is the state after the event, so a release of the one held button passes
        // NoButton there.
        QMouseEvent Event(Type, QPointF(X, Y), Host.mapToGlobal(QPointF(X, Y)), Button, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&Host, &Event);
    }

    THtWidgetHost Host;
    std::unique_ptr<THtDocument> Doc;
};

}  // namespace

TEST(MouseEvents, TheWidgetHandsQtMouseInputToTheDocument)
{
    TShown S(QStringLiteral("<div id=b onclick=\"click\" ondblclick=\"double\" onmousedown=\"down\" "
                            "style=\"width:100px;height:40px\">b</div>"));
    THtDocument* Doc = S.Doc.get();
    TScriptsOn On(*Doc);
    S.Send(QEvent::MouseMove, 50, 20, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(NameOf(Doc->HoverElement), QStringLiteral("b"));
    // A click, then a double click: Qt sends press, release, double click,
    // release.
    S.Send(QEvent::MouseButtonPress, 50, 20, Qt::LeftButton, Qt::LeftButton);
    S.Send(QEvent::MouseButtonRelease, 50, 20, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(On.Scripts.Runs, (QStringList{QStringLiteral("mousedown@b:down"), QStringLiteral("click@b:click")}));
    EXPECT_EQ(On.Scripts.Buttons.last(), 1);
    S.Send(QEvent::MouseButtonDblClick, 50, 20, Qt::LeftButton, Qt::LeftButton);
    S.Send(QEvent::MouseButtonRelease, 50, 20, Qt::LeftButton, Qt::NoButton);
    // Skips the two runs of the first click. The second press comes as a double click event and
    // still has to run mousedown; click then runs before dblclick.
    EXPECT_EQ(On.Scripts.Runs.mid(2), (QStringList{QStringLiteral("mousedown@b:down"), QStringLiteral("click@b:click"),
                                                   QStringLiteral("dblclick@b:double")}));
    // The right button reports 3.
    S.Send(QEvent::MouseButtonPress, 50, 20, Qt::RightButton, Qt::RightButton);
    S.Send(QEvent::MouseButtonRelease, 50, 20, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(On.Scripts.Runs.last(), QStringLiteral("click@b:click"));
    EXPECT_EQ(On.Scripts.Buttons.last(), 3);
}

TEST(MouseEvents, TheWidgetDragsWithTheLeftButtonHeld)
{
    TShown S(QStringLiteral(
        "<div id=d draggable=true style=\"position:absolute;left:10px;top:10px;width:50px;height:50px\">d</div>"));
    THtDocument* Doc = S.Doc.get();
    S.Send(QEvent::MouseMove, 30, 30, Qt::NoButton, Qt::NoButton);
    S.Send(QEvent::MouseButtonPress, 30, 30, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(NameOf(Doc->DragElement), QStringLiteral("d"));
    // A move has no button of its own; the held one shows only in Buttons.
    S.Send(QEvent::MouseMove, 60, 70, Qt::NoButton, Qt::LeftButton);
    // The pointer went 60 - 30 = 30 across and 70 - 30 = 40 down from the press, so the box lands
    // at left 10 + 30 = 40.
    EXPECT_EQ(Doc->DragX, 30);
    EXPECT_EQ(Doc->DragY, 40);
    S.Send(QEvent::MouseButtonRelease, 60, 70, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Doc->DragElement, nullptr);
    EXPECT_TRUE(ById(*Doc, QStringLiteral("d")).GetAttribute(QStringLiteral("style")).contains(u"left:40px;"));
}

TEST(MouseEvents, AFailingHandlerStopsAtTheWidget)
{
    TShown S(QStringLiteral("<div id=b onclick=\"boom\" style=\"width:100px;height:40px\">b</div>"));
    TScriptsOn On(*S.Doc);
    On.Scripts.OnRun = [](TElement*, const QString&, const QString&) { throw std::runtime_error("handler failed"); };
    S.Send(QEvent::MouseMove, 50, 20, Qt::NoButton, Qt::NoButton);
    S.Send(QEvent::MouseButtonPress, 50, 20, Qt::LeftButton, Qt::LeftButton);
    EXPECT_NO_THROW(S.Send(QEvent::MouseButtonRelease, 50, 20, Qt::LeftButton, Qt::NoButton));
    EXPECT_EQ(On.Scripts.Runs, QStringList{QStringLiteral("click@b:boom")});
    // The exception must not leave the event marked as running.
    EXPECT_TRUE(S.Doc->RunningEvents.empty());
    EXPECT_FALSE(S.Doc->FProcessingEvents);
}
