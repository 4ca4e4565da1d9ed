/*
 * Runs the program's start-up and checks three registries it fills: the layout's tag-to-class map,
 * the list of control classes and the control factory. The tags are compared pair by pair from a
 * table, and the control names are asked of both the class list and the factory, so a name known
 * to only one of them fails.
 */
#include "pressbench/app/startup.h"

#include "pressbench/elements/forms/frames_labels.h"
#include "pressbench/elements/forms/input_element.h"
#include "pressbench/elements/forms/select_element.h"
#include "pressbench/elements/forms/textarea_element.h"
#include "pressbench/layout/control_element.h"
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/hosted_control.h"

#include <gtest/gtest.h>

// Program start registers the form-and-frames tags, the "control" tag of
// the layout defaults, the control classes and the control factory.
TEST(ElementRegistry, StartupRegistersTheFormTagsAndTheControlLibrary)
{
    InitializePressbenchUnits();
    const TElementClasses& Classes = LayoutElementClasses();
    const struct
    {
        // A plain C string, so that a failing comparison can print the tag as it stands.
        const char* Tag;
        THtNodeClass Class;
    } Tags[] = {
        {"frameset", TFrameSetElement::StaticClass()}, {"frame", TFrameElement::StaticClass()},
        {"label", THtLabelElement::StaticClass()},     {"!", THtCommentElement::StaticClass()},
        {"fieldset", TFieldSetElement::StaticClass()}, {"input", TInputElement::StaticClass()},
        {"select", TSelectElement::StaticClass()},     {"textarea", TTextAreaElement::StaticClass()},
        {"control", TControlElement::StaticClass()},
    };
    for (const auto& T : Tags)
        EXPECT_EQ(Classes.GetElementClass(QString::fromLatin1(T.Tag)), T.Class) << T.Tag;

    // Fatal, since the checks below call through this pointer.
    ASSERT_NE(HtControlFactory(), nullptr);
    for (const char* Name : {"TEdit", "TMaskEdit", "TNumberBox", "TDateTimePicker", "TComboBox", "TInternalListBox",
                             "TMemo", "TButton", "TCheckBox", "TLabel", "TPanel"}) {
        EXPECT_TRUE(ControlClassRegistered(QString::fromLatin1(Name))) << Name;
        // The factory is asked in lower case and the class list in the mixed-case spelling:
        // "TEdit" there is "tedit" here.
        EXPECT_TRUE(HtControlFactory()->IsRegistered(QString::fromLatin1(Name).toLower())) << Name;
    }
    // The factory answers no for a real Qt widget class outside its own names, and for an empty
    // name.
    EXPECT_FALSE(HtControlFactory()->IsRegistered(QStringLiteral("QLineEdit")));
    EXPECT_FALSE(HtControlFactory()->IsRegistered(QString()));
}
