/*
 * Keeps a map from lower-case class name to the registered spelling and a constructor function.
 * Registration fills it, CreateControlOfClass looks a class up and runs its constructor, so a
 * class has to be registered before a document can create it. The search by control name works on
 * the live widget tree and does not use the map.
 */
#include "pressbench/layout/controls/control_classes.h"

#include "pressbench/layout/controls/vcl_controls.h"

#include <QMap>

namespace {

QMap<QString, std::pair<QString, TControlConstructor>>& Classes()
{
    // Built on first use, so a registration during static initialisation finds it ready.
    static QMap<QString, std::pair<QString, TControlConstructor>> Map;
    return Map;
}

}  // namespace

void RegisterControlClass(const QString& ClassName, TControlConstructor Constructor)
{
    Classes().insert(ClassName.toLower(), {ClassName, std::move(Constructor)});
}

void UnregisterControlClass(const QString& ClassName)
{
    Classes().remove(ClassName.toLower());
}

bool ControlClassRegistered(const QString& ClassName)
{
    return !ClassName.isEmpty() && Classes().contains(ClassName.toLower());
}

QStringList RegisteredControlClasses()
{
    QStringList Names;
    for (const auto& Entry : std::as_const(Classes()))
        Names << Entry.first;
    return Names;
}

QWidget* CreateControlOfClass(const QString& ClassName, QWidget* Parent)
{
    const auto It = Classes().constFind(ClassName.toLower());
    if (It == Classes().constEnd())
        return nullptr;
    QWidget* W = It->second(Parent);
    // The caller decides when the control appears. The constructor must not return null.
    W->hide();
    return W;
}

void RegisterControlClasses()
{
    RegisterControlClass<TEdit>();
    RegisterControlClass<TMaskEdit>();
    RegisterControlClass<TNumberBox>();
    RegisterControlClass<TDateTimePicker>();
    RegisterControlClass<TMemo>();
    RegisterControlClass<TComboBox>();
    RegisterControlClass<TInternalListBox>();
    RegisterControlClass<TButton>();
    RegisterControlClass<TCheckBox>();
    RegisterControlClass<TLabel>();
    RegisterControlClass<TPanel>();
}

QWidget* FindControlByName(const QString& Name, QWidget* Parent)
{
    if (!Parent || Name.isEmpty())
        return nullptr;
    // Parent's own name is not tested. A match deep inside an earlier child wins over a later
    // direct child.
    for (QObject* Child : Parent->children()) {
        auto* W = qobject_cast<QWidget*>(Child);
        if (!W)
            continue;
        if (W->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return W;
        if (QWidget* Found = FindControlByName(Name, W))
            return Found;
    }
    return nullptr;
}
