/*
 * Checks, on bare widgets, the registry that makes controls by class name and the access to
 * control properties by name. The first test creates, adds and removes classes and looks widgets
 * up by object name. The second sorts property names into kinds, then writes and reads values as
 * text. The registry is shared by the whole program, so a class added in a test is taken out
 * again.
 */
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/controls/control_factory.h"
#include "pressbench/layout/controls/control_properties.h"
#include "pressbench/layout/controls/vcl_controls.h"
#include "pressbench/layout/controls/widget_host.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HostedControl, TheRegistryCreatesOnlyRegisteredClassesAndFindsByName)
{
    RegisterControlClasses();
    QWidget Form;
    // Class names match in any case. Made is declared after Form and so is destroyed first; the
    // other way round, Form would delete its child and Made would delete it again.
    std::unique_ptr<QWidget> Made(CreateControlOfClass(QStringLiteral("tnumberbox"), &Form));
    ASSERT_NE(qobject_cast<TNumberBox*>(Made.get()), nullptr);
    EXPECT_TRUE(Made->isHidden());
    // QWidget is a real Qt class but is not registered, so it gives null, as an empty name does.
    EXPECT_EQ(CreateControlOfClass(QStringLiteral("QWidget"), &Form), nullptr);
    EXPECT_EQ(CreateControlOfClass(QString(), &Form), nullptr);

    RegisterControlClass(QStringLiteral("TScratch"), [](QWidget* P) -> QWidget* { return new TLabel(P); });
    EXPECT_TRUE(RegisteredControlClasses().contains(QStringLiteral("TScratch")));
    UnregisterControlClass(QStringLiteral("tscratch"));
    EXPECT_FALSE(ControlClassRegistered(QStringLiteral("TScratch")));

    // Depth first, in child order: the nested match before the later sibling.
    auto* First = new TPanel(&Form);
    auto* Deep = new TEdit(First);
    // Both names match "target" when case is ignored, so only the order of the walk decides:
    // First, Deep, Later.
    Deep->setObjectName(QStringLiteral("Target"));
    auto* Later = new TEdit(&Form);
    Later->setObjectName(QStringLiteral("TARGET"));
    EXPECT_EQ(FindControlByName(QStringLiteral("target"), &Form), Deep);
    EXPECT_EQ(FindControlByName(QStringLiteral("none"), &Form), nullptr);
    EXPECT_EQ(FindControlByName(QString(), &Form), nullptr);
}

TEST(HostedControl, PropertiesByNameConvertByTheirKind)
{
    TEdit Edit;
    // Qt's own windowTitle and styleSheet count as unknown here. A dotted path needs a known last
    // part: Font.Style resolves, maxLength.x does not.
    const struct
    {
        const char* Name;
        THtControlPropertyKind Kind;
    } Kinds[] = {
        {"maxlength", cpkInteger}, {"Alignment", cpkEnumeration}, {"ReadOnly", cpkEnumeration},
        {"TextHint", cpkOther},    {"Font.Style", cpkOther},      {"Left", cpkInteger},
        {"windowTitle", cpkNone},  {"styleSheet", cpkNone},       {"maxLength.x", cpkNone},
    };
    for (const auto& K : Kinds)
        EXPECT_EQ(ControlPropertyKind(&Edit, QString::fromLatin1(K.Name)), K.Kind) << K.Name;
    TNumberBox Number;
    EXPECT_EQ(ControlPropertyKind(&Number, QStringLiteral("MaxValue")), cpkFloat);

    SetControlPropertyText(&Edit, QStringLiteral("alignment"), QStringLiteral("ta-center"));
    EXPECT_EQ(ControlPropertyText(&Edit, QStringLiteral("Alignment")), QStringLiteral("taCenter"));
    // An unknown enumeration name does not throw; the earlier taCenter stays.
    SetControlPropertyText(&Edit, QStringLiteral("alignment"), QStringLiteral("taNowhere"));
    EXPECT_EQ(Edit.Alignment(), TVcl::taCenter);
    SetControlPropertyText(&Edit, QStringLiteral("readonly"), QStringLiteral("true"));
    EXPECT_TRUE(Edit.isReadOnly());
    SetControlPropertyText(&Edit, QStringLiteral("font.style"), QStringLiteral("[fsBold, fsUnderline]"));
    EXPECT_EQ(ControlPropertyText(&Edit, QStringLiteral("Font.Style")), QStringLiteral("[fsBold,fsUnderline]"));
    EXPECT_THROW(SetControlPropertyText(&Edit, QStringLiteral("MaxLength"), QStringLiteral("1.5")), EConvertError);
    EXPECT_THROW(SetControlPropertyText(&Edit, QStringLiteral("windowTitle"), QStringLiteral("x")), EHtControlError);
    SetControlPropertyText(&Number, QStringLiteral("Mode"), QStringLiteral("nbm-float"));
    // Unlike the integer property above, a float property takes bad text without an exception and
    // reads back as 0.
    SetControlPropertyText(&Number, QStringLiteral("MaxValue"), QStringLiteral("abc"));
    EXPECT_EQ(ControlPropertyText(&Number, QStringLiteral("MaxValue")), QStringLiteral("0"));
    SetControlPropertyText(&Number, QStringLiteral("MaxValue"), QStringLiteral("12.5"));
    EXPECT_EQ(ControlPropertyText(&Number, QStringLiteral("MaxValue")), QStringLiteral("12.5"));
}
