#pragma once
// Documents shown in a THtWidgetHost with the program's control classes,
// control factory and form tags: laid out, then painted once so that the
// hosted controls are placed.

#include "pressbench/elements/forms/form_registration.h"
#include "pressbench/layout/controls/control_classes.h"
#include "pressbench/layout/controls/control_factory.h"
#include "pressbench/layout/controls/widget_control.h"
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/laid_out_html.h"

#include <stdexcept>

inline std::unique_ptr<THtDocument> HostedHtml(THtWidgetHost& Host, const QString& Html, int Width = 400,
                                               const std::function<void(THtDocument&)>& Setup = {})
{
    StartStyleUnits();
    RegisterFormClasses();
    RegisterControlClasses();
    InstallControlFactory();
    Host.resize(Width, 600);
    auto Doc = LaidOutHtml(Html, Width, [&](THtDocument& D) {
        Host.SetDocument(&D);
        if (Setup)
            Setup(D);
    });
    Host.grab();
    return Doc;
}

template <class T>
T& HostedById(const THtDocument& Doc, const QString& Id)
{
    auto* E = dynamic_cast<T*>(&ById(Doc, Id));
    if (!E)
        throw std::invalid_argument("#" + Id.toStdString() + " has another class");
    return *E;
}

// The widget behind a hosted control; nil for none.
template <class W = QWidget>
W* WidgetOf(THtHostedControl* C)
{
    auto* Wrapper = dynamic_cast<TWidgetControl*>(C);
    return Wrapper ? qobject_cast<W*>(Wrapper->Widget()) : nullptr;
}
