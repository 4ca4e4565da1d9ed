/*
 * Checks the registry that maps page names to frame classes, and the separate class manager. The
 * two settle duplicate names in opposite ways: the page registry takes the latest class, the class
 * manager keeps the first. Both ignore case.
 */
#include "snippetry/wizard/wizard_manager.h"

#include "snippetry/wizard/common_wizard_frame.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Adds nothing to its base; it gives the registry a second class to tell apart.
class TOtherTestPage : public TWizardTestPage
{
public:
    using TWizardTestPage::TWizardTestPage;
};

TEST(PageRegistry, LaterRegistrationWinsAndNamesIgnoreCase)
{
    TScopedPages Pages;
    const TWizardFrameClass First = FrameClassOf<TWizardTestPage>();
    const TWizardFrameClass Second = FrameClassOf<TOtherTestPage>();
    EXPECT_EQ(First->ClassName, QStringLiteral("TWizardTestPage"));
    EXPECT_EQ(Second->ClassName, QStringLiteral("TOtherTestPage"));

    Pages.Register(QStringLiteral("RegistryProbe"), First);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("registryprobe")), First);
    // Goes past Pages on purpose. Pages noted the state before the first registration, so its
    // destructor still clears the name.
    RegisterWizardFrame(QStringLiteral("REGISTRYPROBE"), Second);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("RegistryProbe")), Second);
    EXPECT_EQ(WizardManager().Names().filter(QStringLiteral("registryprobe"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(WizardManager().GetFrameClass(QStringLiteral("RegistryProbeNot")), nullptr);

    const auto Page = Second->Create(nullptr);
    ASSERT_NE(dynamic_cast<TOtherTestPage*>(Page.get()), nullptr);
    EXPECT_EQ(static_cast<TOtherTestPage*>(Page.get())->Inits, 1) << "Init runs once the page is made";
}

// The names themselves are checked by the program's registry test.
TEST(PageRegistry, EveryPageOfTheWizardUnitsMakesItsPage)
{
    // Relies on the wizard units having been started before the tests run.
    const QStringList Registered = WizardManager().Names();
    EXPECT_FALSE(Registered.isEmpty());
    for (const QString& Name : Registered) {
        const TWizardFrameClass FrameClass = WizardManager().GetFrameClass(Name);
        ASSERT_NE(FrameClass, nullptr);
        // Declared before Page, so the page is destroyed first and leaves its parent. The other
        // way round, the owner would delete a page that the pointer still holds.
        QWidget Owner;
        const auto Page = FrameClass->Create(&Owner);
        EXPECT_NE(Page, nullptr) << Name.toStdString();
    }
}

TEST(PageRegistry, ClassManagerKeepsTheFirstClass)
{
    // A local manager, so the program's own registry stays empty for the last check.
    TClassManager Manager;
    Manager.RegisterClass(QStringLiteral("Widget"), &QWidget::staticMetaObject);
    Manager.RegisterClass(QStringLiteral("WIDGET"), &QObject::staticMetaObject);
    EXPECT_EQ(Manager.GetClass(QStringLiteral("widget")), &QWidget::staticMetaObject);
    EXPECT_EQ(Manager.GetClass(QStringLiteral("Other")), nullptr);
    EXPECT_EQ(ClassManager().GetClass(QStringLiteral("Widget")), nullptr) << "nothing fills the program's registry";
}

}  // namespace
