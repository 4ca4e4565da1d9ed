/*
 * Connects the layout engine to the widget controls: one static factory object looks up, creates,
 * finds and fills widgets and hands them back wrapped in TWidgetControl. The wrapper's flag is
 * true for widgets created here and false for one found on the form.
 */
#include "pressbench/layout/controls/control_factory.h"

#include "pressbench/layout/controls/component_text.h"
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/controls/widget_control.h"
#include "pressbench/layout/host_control.h"

#include <QWidget>

namespace {

class TWidgetControlFactory final : public THtControlFactory
{
public:
    bool IsRegistered(const QString& ClassName) const override { return ControlClassRegistered(ClassName); }

    std::unique_ptr<THtHostedControl> Create(THtHostControl* Host, const QString& ClassName) override
    {
        auto* HostWidget = dynamic_cast<QWidget*>(Host);
        if (!HostWidget || !ControlClassRegistered(ClassName))
            return nullptr;
        return std::make_unique<TWidgetControl>(CreateControlOfClass(ClassName, HostWidget), true);
    }

    std::unique_ptr<THtHostedControl> FindByName(THtHostControl* Host, const QString& Name) override
    {
        auto* HostWidget = dynamic_cast<QWidget*>(Host);
        if (!HostWidget || !HostWidget->parentWidget())
            return nullptr;
        QWidget* Found = FindControlByName(Name, HostWidget->window());
        // The host and the widgets that contain it are refused, since a control cannot be placed
        // inside itself.
        if (!Found || Found == HostWidget || Found->isAncestorOf(HostWidget))
            return nullptr;
        return std::make_unique<TWidgetControl>(Found, false);
    }

    void ReadFromText(THtHostControl* Host, std::unique_ptr<THtHostedControl>& Control, const QString& Text) override
    {
        auto* Existing = dynamic_cast<TWidgetControl*>(Control.get());
        if (Control && !Existing)
            throw EHtControlError(QStringLiteral("Invalid class typecast"));
        // An existing widget is filled in place and keeps its wrapper; only a new one gets
        // wrapped. On an error Control still holds what it held before.
        QWidget* W = ReadControlFromText(Text, Existing ? Existing->Widget() : nullptr, dynamic_cast<QWidget*>(Host));
        if (!Existing)
            Control = std::make_unique<TWidgetControl>(W, true);
    }
};

TWidgetControlFactory Factory;

}  // namespace

void InstallControlFactory()
{
    SetHtControlFactory(&Factory);
}

void UninstallControlFactory()
{
    // Leaves a factory that someone else has installed since in place.
    if (HtControlFactory() == &Factory)
        SetHtControlFactory(nullptr);
}
