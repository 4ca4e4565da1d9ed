// Every control exposes its bound value as the USER property with a change
// signal, so a page can move values generically through QMetaObject.
#include "platform/widgets/button_edit.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaProperty>

#include <functional>
#include <memory>

namespace {

// Hit() takes no arguments, and Qt lets a slot take fewer arguments than the signal sends, so one
// counter fits whatever value a control's change signal carries. Q_OBJECT is needed because the
// slot is looked up by name at run time.
class TCounter : public QObject
{
    Q_OBJECT

public:
    int Count = 0;

public slots:
    void Hit() { ++Count; }
};

struct TBoundCase
{
    const char* Name;
    // A factory rather than a widget, because the table is static: a widget stored in it would
    // outlive the test that uses it.
    std::function<std::unique_ptr<QWidget>()> Make;
    const char* Property;
    // First must differ from what a fresh control reads, and Second from First, or the signals the
    // test waits for would not come.
    QVariant First;
    QVariant Second;
};

std::unique_ptr<QWidget> MakeRadioGroup()
{
    auto Group = std::make_unique<TRadioGroup>();
    Group->SetItems({"None", "Fit to page", "Other"});
    return Group;
}

// Both test values, 7 and 3, lie within 1 to 10, so clamping does not disturb the round trip.
std::unique_ptr<QWidget> MakeSpinEdit()
{
    auto Edit = std::make_unique<TSpinEdit>();
    Edit->SetMinValue(1);
    Edit->SetMaxValue(10);
    return Edit;
}

std::unique_ptr<QWidget> MakeFloatSpinEdit()
{
    auto Edit = std::make_unique<TFloatSpinEdit>();
    Edit->SetMaxValue(10);
    return Edit;
}

const std::vector<TBoundCase>& BoundCases()
{
    static const std::vector<TBoundCase> Cases = {
        {"radio group", MakeRadioGroup, "ItemIndex", 2, 0},
        {"button edit", [] { return std::make_unique<TButtonEdit>(); }, "Text", QString("a.pdf"), QString()},
        {"spin edit", MakeSpinEdit, "Value", 7, 3},
        {"float spin edit", MakeFloatSpinEdit, "Value", 2.5, 0.25},
        {"colour edit", [] { return std::make_unique<TColorEdit>(); }, "SelectedColor",
         int(RGBToColor(0x12, 0x34, 0x56)), int(RGBToColor(0xFF, 0, 0))},
    };
    return Cases;
}

TEST(PlatformWidgets, BoundPropertyIsTheUserPropertyAndRoundTrips)
{
    for (const TBoundCase& Case : BoundCases()) {
        SCOPED_TRACE(Case.Name);
        const std::unique_ptr<QWidget> Widget = Case.Make();
        const QMetaProperty Property = Widget->metaObject()->userProperty();
        ASSERT_TRUE(Property.isValid());
        EXPECT_STREQ(Property.name(), Case.Property);
        ASSERT_TRUE(Property.hasNotifySignal());

        TCounter Counter;
        // The notify signal is known only as a QMetaMethod, so connect() needs the slot in the
        // same form.
        const QMetaMethod Hit = Counter.metaObject()->method(Counter.metaObject()->indexOfSlot("Hit()"));
        ASSERT_TRUE(QObject::connect(Widget.get(), Property.notifySignal(), &Counter, Hit));

        ASSERT_TRUE(Widget->setProperty(Case.Property, Case.First));
        EXPECT_EQ(Widget->property(Case.Property), Case.First);
        // The first change may signal more than once, so the later checks compare with this
        // reading instead of a fixed count.
        const int AfterFirst = Counter.Count;
        EXPECT_GE(AfterFirst, 1);

        Widget->setProperty(Case.Property, Case.First);
        EXPECT_EQ(Counter.Count, AfterFirst) << "setting the same value again is no change";

        ASSERT_TRUE(Widget->setProperty(Case.Property, Case.Second));
        // The button edit is set to a null QString here; QString treats null and empty as equal,
        // so either form passes.
        EXPECT_EQ(Widget->property(Case.Property), Case.Second);
        EXPECT_GT(Counter.Count, AfterFirst);
    }
}

}  // namespace

#include "bound_property_test.moc"
