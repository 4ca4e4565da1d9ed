/*
 * Checks the control element, which puts a widget into a document. The widget may be found by name
 * on the surrounding form, made from a registered class, read from a component description or
 * handed in by the program. The tests then follow it through attributes, font scale, placement,
 * visibility and serialising, and check who owns it. HostedHtml registers what is needed, lays the
 * document out and paints once; the paged test does these steps itself and expects no widget.
 */
#include "hosted_form_document.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/layout/control_element.h"
#include "pressbench/layout/controls/vcl_controls.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/paged_test_document.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

TControlElement& ControlById(const THtDocument& Doc, const char* Id = "c")
{
    return HostedById<TControlElement>(Doc, QString::fromLatin1(Id));
}

}  // namespace

TEST(HostedControl, TheDefaultClassesHaveTheControlTag)
{
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("CONTROL")), TControlElement::StaticClass());
}

TEST(HostedControl, ANameFindsAControlTwoPanelsDeepAndLeavesItWithTheForm)
{
    QWidget Form;
    auto* Outer = new TPanel(&Form);
    auto* Inner = new TPanel(Outer);
    auto* Edit = new TEdit(Inner);
    Edit->setObjectName(QStringLiteral("CustomerName"));
    // The host stands beside the panels, not above them, so the search has to begin at the form to
    // reach the edit.
    auto* Host = new THtWidgetHost(&Form);
    QPointer<TEdit> Watch(Edit);
    {
        // The inner scope destroys the document before the last check, so that the check sees what
        // the document leaves behind.
        auto Doc = HostedHtml(*Host, QStringLiteral("<control id=c name=customername text=Ada></control>"));
        TControlElement& C = ControlById(*Doc);
        ASSERT_NE(C.Control(), nullptr);
        EXPECT_EQ(WidgetOf(C.Control()), Edit);
        // The found widget is moved out of its panel into the host, but the element does not own
        // it.
        EXPECT_EQ(Edit->parentWidget(), Host);
        EXPECT_FALSE(C.FOwnsControl);
        EXPECT_EQ(Edit->text(), QStringLiteral("Ada"));
        EXPECT_EQ(C.Name, QStringLiteral("customername"));
    }
    // A QPointer turns null when its object is deleted, so this proves that the edit is still
    // alive.
    EXPECT_FALSE(Watch.isNull());  // not freed with the document
}

TEST(HostedControl, ARegisteredClassIsMadeAndAnUnregisteredOneRefused)
{
    THtWidgetHost Host;
    // Attributes that name no known property, such as windowtitle and stylesheet, are dropped
    // without an exception, although SetControlPropertyText throws for windowTitle. QLineEdit
    // exists in Qt but is not registered, so it is refused just like an invented name.
    auto Doc = HostedHtml(Host, QStringLiteral("<control id=c type=tedit text=hello windowtitle=evil "
                                               "stylesheet='color:red'></control>"
                                               "<control id=q type=QLineEdit></control>"
                                               "<control id=n type=TNoSuchClass></control>"));
    TControlElement& C = ControlById(*Doc);
    auto* Edit = WidgetOf<TEdit>(C.Control());
    ASSERT_NE(Edit, nullptr);
    EXPECT_TRUE(C.FOwnsControl);
    EXPECT_EQ(Edit->text(), QStringLiteral("hello"));
    EXPECT_TRUE(Edit->windowTitle().isEmpty());
    EXPECT_TRUE(Edit->styleSheet().isEmpty());
    EXPECT_FALSE(Edit->isHidden());
    for (const char* Id : {"q", "n"}) {
        TControlElement& None = ControlById(*Doc, Id);
        EXPECT_EQ(None.Control(), nullptr) << Id;
        float W = 0;
        float H = 0;
        bool Keep = true;
        // Without a widget there is no natural size to report, and the call says so by returning
        // false.
        EXPECT_FALSE(None.GetNaturalSize(W, H, Keep));
    }
}

TEST(HostedControl, AComponentDescriptionFillsTheControl)
{
    THtWidgetHost Host;
    // The element's text is read as a description with nested objects. OnClick names a handler
    // that this test does not supply, and loading still goes through.
    auto Doc = HostedHtml(Host, QStringLiteral("<control id=c type=TPanel>object Box: TPanel\n"
                                               "  Caption = 'Order'\n  Width = 120\n  Height = 40\n"
                                               "  object Send: TButton\n    Caption = 'Send'\n"
                                               "    OnClick = SendClick\n  end\nend</control>"
                                               "<control id=t>object Label1: TLabel\n  Caption = 'made'\nend"
                                               "</control>"));
    auto* Panel = WidgetOf<TPanel>(ControlById(*Doc).Control());
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->Caption(), QStringLiteral("Order"));
    // The name after "object" becomes the Qt object name, which makes the nested button findable.
    auto* Send = Panel->findChild<TButton*>(QStringLiteral("Send"));
    ASSERT_NE(Send, nullptr);
    EXPECT_EQ(Send->text(), QStringLiteral("Send"));
    // The description makes no boxes of its own.
    EXPECT_EQ(ControlById(*Doc).CalcWidth(), 120);
    // Without a type the description names the class.
    auto* Label = WidgetOf<TLabel>(ControlById(*Doc, "t").Control());
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->text(), QStringLiteral("made"));
}

TEST(HostedControl, EnumerationAttributesMayHaveDashes)
{
    // Dashes and case are ignored, so bs-none and BSNONE both mean bsNone and remove the frame.
    // The other two rows leave it on.
    const struct
    {
        const char* Value;
        bool Frame;
    } Cases[] = {{"bs-none", false}, {"BSNONE", false}, {"bsSingle", true}, {"bs-dotted", true}};
    for (const auto& C : Cases) {
        THtWidgetHost Host;
        auto Doc = HostedHtml(
            Host, QStringLiteral("<control id=c type=TEdit borderstyle='%1'></control>").arg(QLatin1String(C.Value)));
        auto* Edit = WidgetOf<TEdit>(ControlById(*Doc).Control());
        ASSERT_NE(Edit, nullptr);
        EXPECT_EQ(Edit->hasFrame(), C.Frame) << C.Value;
    }
}

TEST(HostedControl, ANonIntegerForAnIntegerPropertyReachesTheLayoutCaller)
{
    THtWidgetHost Host;
    // This differs from an input element, where maxlength=five quietly gives 0; here the exception
    // leaves the layout and reaches whoever started it.
    EXPECT_THROW(HostedHtml(Host, QStringLiteral("<control type=TEdit maxlength=ten></control>")), EConvertError);
}

TEST(HostedControl, TheFontFollowsTheSceneScale)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<control id=c type=TEdit style='font-size:16px'></control>"));
    TControlElement& C = ControlById(*Doc);
    ASSERT_NE(C.Control(), nullptr);
    // 16 px are 12 points at 96 pixels per inch. With a scale of 1.5 this becomes 12 * 1.5 = 18.
    EXPECT_EQ(C.Control()->FontSize(), 12);
    Doc->Surface->Scene.Scale = 1.5;
    // Updating the positions is enough to apply the new scale; the document is not laid out again.
    C.UpdateOverflowPositions();
    EXPECT_EQ(C.Control()->FontSize(), 18);
}

TEST(HostedControl, TheControlMovesOnlyWhenOffByMoreThanOnePixel)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<p>x</p><control id=c type=TEdit style='width:100px;height:20px'>"
                                               "</control>"));
    TControlElement& C = ControlById(*Doc);
    ASSERT_NE(C.Control(), nullptr);
    const TRect Placed = C.Control()->Bounds();
    EXPECT_EQ(Placed.Left, C.ControlClientLeft());
    EXPECT_EQ(Placed.Top, C.ControlClientTop());
    EXPECT_EQ(Placed.Right - Placed.Left, 100);
    EXPECT_EQ(Placed.Bottom - Placed.Top, 20);
    const struct
    {
        int Dx;
        // A shift of 1 either way is tolerated and stays. A shift of 2 or more is put back to the
        // laid out place.
        bool Kept;
    } Cases[] = {{1, true}, {-1, true}, {2, false}, {-5, false}};
    for (const auto& K : Cases) {
        // Each shift is counted from the original place, so one that was kept does not add to the
        // next.
        const TRect Nudged{Placed.Left + K.Dx, Placed.Top, Placed.Right + K.Dx, Placed.Bottom};
        C.Control()->SetBounds(Nudged);
        C.UpdateOverflowPositions();
        EXPECT_EQ(C.Control()->Left(), K.Kept ? Nudged.Left : Placed.Left) << K.Dx;
    }
}

TEST(HostedControl, HiddenElementsHideTheirControl)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<div id=d><control id=c type=TButton caption=Go></control></div>"));
    TControlElement& C = ControlById(*Doc);
    ASSERT_NE(C.Control(), nullptr);
    EXPECT_TRUE(C.Control()->Visible());
    // The style goes on the parent, so the control must notice that an ancestor is hidden.
    ById(*Doc, QStringLiteral("d")).SetSelfStyle(QStringLiteral("display:none"));
    // The new style takes effect in two steps: layout first, then a paint that updates the widget.
    Doc->CalcSize(400, 600);
    Host.grab();
    EXPECT_FALSE(C.Control()->Visible());
}

TEST(HostedControl, ValuesAreWrittenBackWhenSerialised)
{
    THtWidgetHost Host;
    auto Doc = HostedHtml(Host, QStringLiteral("<control id=c type=TCheckBox checked=false caption=Agree "
                                               "alignment=x></control>"));
    auto* Box = WidgetOf<TCheckBox>(ControlById(*Doc).Control());
    ASSERT_NE(Box, nullptr);
    // These changes touch the widget only. GetOuterHTML has to fetch them, or the markup would
    // still say checked=false and Agree.
    Box->setChecked(true);
    Box->setText(QStringLiteral("Yes"));
    const QString Html = ControlById(*Doc).GetOuterHTML();
    EXPECT_TRUE(Html.contains(QStringLiteral("checked=\"True\""))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("caption=\"Yes\""))) << Html.toStdString();
    // An alignment that names no known value is kept as it was written and not replaced by the
    // widget's current one.
    EXPECT_TRUE(Html.contains(QStringLiteral("alignment=\"x\""))) << Html.toStdString();
}

TEST(HostedControl, PagedLayoutCreatesNoControlAndLaysNoContentOut)
{
    StartStyleUnits();
    RegisterControlClasses();
    InstallControlFactory();
    THtWidgetHost Host;
    auto Doc = PrintDocument(QStringLiteral("<control id=c type=TEdit>some content text</control>"));
    // The host is attached before the pages are made, so the missing control is due to paging and
    // not to a missing host.
    Doc->Control = &Host;
    Doc->GeneratePagesForPrint();
    TControlElement& C = ControlById(*Doc);
    EXPECT_EQ(C.Control(), nullptr);
    EXPECT_TRUE(Host.findChildren<TEdit*>().isEmpty());
    ASSERT_GT(C.Count(), 0);
    const TElement* Text = C.ChildElement(0);
    ASSERT_NE(Text, nullptr);
    // The text stays in the tree as a child but gets no runs, whether its line blocks are absent
    // or merely empty.
    EXPECT_TRUE(!Text->LineBlocks || !Text->FirstRun());
    Doc->Control = nullptr;
}

TEST(HostedControl, AHostHandsInItsOwnControl)
{
    THtWidgetHost Host;
    // Declared before Doc because the callback stored in the document refers to it.
    std::vector<TElement*> Announced;
    auto Doc = HostedHtml(Host, QStringLiteral("<control id=c></control>"), 400, [&](THtDocument& D) {
        // The callback fills the pointer it is given, and the element then takes that control as
        // its own. Neither a type nor a description is needed.
        D.OnCreateControl = [&Host](THtDocument*, TElement*, std::unique_ptr<THtHostedControl>& Control) {
            Control = std::make_unique<TWidgetControl>(new TButton(&Host), true);
        };
        D.AfterControlCreated = [&](TElement* E, THtHostedControl*) { Announced.push_back(E); };
    });
    TControlElement& C = ControlById(*Doc);
    EXPECT_NE(WidgetOf<TButton>(C.Control()), nullptr);
    EXPECT_TRUE(C.FOwnsControl);
    // The list holds exactly one entry, so the announcement came once and for this element.
    EXPECT_EQ(Announced, std::vector<TElement*>{&C});
}
