#pragma once
// The registry of control classes that documents and component
// descriptions may create, by class name (compared without case), and the
// search for a control by its name on a form.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

using TControlConstructor = std::function<QWidget*(QWidget* Parent)>;

// Registers (or replaces) ClassName.
void RegisterControlClass(const QString& ClassName, TControlConstructor Constructor);
template <class T>
void RegisterControlClass()
{
    RegisterControlClass(QString::fromLatin1(T::staticMetaObject.className()),
                         [](QWidget* Parent) -> QWidget* { return new T(Parent); });
}
void UnregisterControlClass(const QString& ClassName);
bool ControlClassRegistered(const QString& ClassName);
QStringList RegisteredControlClasses();
// A new control of a registered class, child of Parent; nil for a class
// that is not registered.
QWidget* CreateControlOfClass(const QString& ClassName, QWidget* Parent);
// The program's control classes: the edits, number box, date picker, memo,
// lists, button, check box, label and panel.
void RegisterControlClasses();

// The first control under Parent, in child order and depth first, whose
// name equals Name without case; nil when none does.
QWidget* FindControlByName(const QString& Name, QWidget* Parent);
