#pragma once
// Registries of the wizard: page classes by the page class names that
// schemes write (TWizardManager), and a name registry of classes
// (TClassManager) that nothing in this program fills. Page units register
// their classes from the wizard library's start-up (wizard_units.h), e.g.
//   RegisterWizardFrame(FrameClassOf<TWizardCmdFrame>(), QStringLiteral("Cmd"));

#include "snippetry/foundation/generic_hash.h"
#include "snippetry/options/converter_manager.h"  // DemangledTypeName

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeinfo>

class QMetaObject;
class QWidget;
class TCommonWizardFrame;

// A class reference of a page class: its name and its construction. Create
// makes the page with Owner as its parent and runs the page's creation
// (AfterConstruction), so Init has run when the page is handed out.
struct TWizardFrameClassInfo
{
    QString ClassName;
    std::function<std::unique_ptr<TCommonWizardFrame>(QWidget* Owner)> Create;
};
using TWizardFrameClass = const TWizardFrameClassInfo*;

// The class reference of TFrame, one per class for the life of the process.
template <class TFrame>
TWizardFrameClass FrameClassOf()
{
    static const TWizardFrameClassInfo Info{DemangledTypeName(typeid(TFrame).name()),
                                            [](QWidget* Owner) -> std::unique_ptr<TCommonWizardFrame> {
                                                auto Frame = std::make_unique<TFrame>(Owner);
                                                Frame->AfterConstruction();
                                                return Frame;
                                            }};
    return &Info;
}

class TWizardManager
{
public:
    // A later registration under the same name (letter case ignored)
    // replaces the earlier one.
    void RegisterClass(TWizardFrameClass FrameClass, const QString& Name);
    // Null when no class is registered under Name.
    TWizardFrameClass GetFrameClass(const QString& Name) const;
    // Removes a registration; tests use it to undo their own.
    void UnregisterClass(const QString& Name);
    // The registered names as first registered.
    QStringList Names() const;
    // Removes every registration.
    void Clear();

private:
    THash<QString, TWizardFrameClass> FClasses;
    QStringList FNames;
};

// The process-wide page registry.
TWizardManager& WizardManager();

// What page units call when the program starts; both forward to
// WizardManager().RegisterClass.
void RegisterWizardFrame(TWizardFrameClass FrameClass, const QString& Name);
void RegisterWizardFrame(const QString& Name, TWizardFrameClass FrameClass);

class TClassManager
{
public:
    // An existing name keeps its first class.
    void RegisterClass(const QString& AName, const QMetaObject* AClass);
    // Null for an unknown name (letter case ignored).
    const QMetaObject* GetClass(const QString& AName) const;

private:
    THash<QString, const QMetaObject*> FClasses;
};

TClassManager& ClassManager();
