#include "snippetry/wizard/wizard_manager.h"

#include "snippetry/foundation/string_routines.h"

void TWizardManager::RegisterClass(TWizardFrameClass FrameClass, const QString& Name)
{
    if (!FClasses.Exists(Name))
        FNames << Name;
    FClasses.Put(Name, FrameClass);
}

TWizardFrameClass TWizardManager::GetFrameClass(const QString& Name) const
{
    return FClasses.Get(Name);
}

void TWizardManager::UnregisterClass(const QString& Name)
{
    FClasses.Remove(Name);
    FNames.removeIf([&Name](const QString& Each) { return TextEquals(Each, Name); });
}

QStringList TWizardManager::Names() const
{
    return FNames;
}

void TWizardManager::Clear()
{
    FClasses.Clear();
    FNames.clear();
}

TWizardManager& WizardManager()
{
    static TWizardManager Manager;
    return Manager;
}

void RegisterWizardFrame(TWizardFrameClass FrameClass, const QString& Name)
{
    WizardManager().RegisterClass(FrameClass, Name);
}

void RegisterWizardFrame(const QString& Name, TWizardFrameClass FrameClass)
{
    WizardManager().RegisterClass(FrameClass, Name);
}

void TClassManager::RegisterClass(const QString& AName, const QMetaObject* AClass)
{
    FClasses.Add(AName, AClass);
}

const QMetaObject* TClassManager::GetClass(const QString& AName) const
{
    return FClasses.Get(AName);
}

TClassManager& ClassManager()
{
    static TClassManager Manager;
    return Manager;
}
