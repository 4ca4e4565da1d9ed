#include "host_reflection.h"

namespace {

bool SameName(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

template <class TList, class TPred>
auto FindUp(const THostClass* C, TList THostClass::*List, TPred Pred) -> decltype(&(C->*List).front())
{
    for (; C; C = C->Parent)
        for (const auto& Item : C->*List)
            if (Pred(Item))
                return &Item;
    return nullptr;
}

QString ParamText(const THostParam& P)
{
    QString S = P.ByRef ? QStringLiteral("var ") : P.IsConst ? QStringLiteral("const ") : QString();
    S += P.Name + QStringLiteral(": ");
    if (P.IsOpenArray)
        S +=
            QStringLiteral("array of ") + (P.Type && P.Type->Element ? P.Type->Element->Name : QStringLiteral("const"));
    else if (P.Type)
        S += P.Type->Name;
    return S;
}

}  // namespace

QString THostMethod::Declaration() const
{
    QString S = IsConstructor  ? QStringLiteral("constructor ")
                : IsDestructor ? QStringLiteral("destructor ")
                : Result       ? QStringLiteral("function ")
                               : QStringLiteral("procedure ");
    if (IsClassMethod && !IsConstructor)
        S.prepend(QStringLiteral("class "));
    S += Name;
    if (!Params.empty()) {
        QStringList Parts;
        for (const THostParam& P : Params)
            Parts << ParamText(P);
        S += QLatin1Char('(') + Parts.join(QStringLiteral("; ")) + QLatin1Char(')');
    }
    if (Result && !IsConstructor)
        S += QStringLiteral(": ") + Result->Name;
    return S;
}

QString THostProperty::Declaration() const
{
    return QStringLiteral("property ") + Name + QStringLiteral(": ") + (Type ? Type->Name : QString());
}

std::vector<const THostMethod*> THostClass::GetMethods() const
{
    std::vector<const THostMethod*> All;
    for (const THostClass* C = this; C; C = C->Parent)
        for (const THostMethod& M : C->Methods)
            All.push_back(&M);
    return All;
}

const THostMethod* THostClass::FindDeclaredMethod(const QString& AName) const
{
    for (const THostMethod& M : Methods)
        if (SameName(M.Name, AName))
            return &M;
    return nullptr;
}

const THostProperty* THostClass::FindProperty(const QString& AName) const
{
    return FindUp(this, &THostClass::Properties, [&](const THostProperty& P) { return SameName(P.Name, AName); });
}

const THostIndexedProperty* THostClass::FindIndexedProperty(const QString& AName) const
{
    const bool Default = AName == u"[";
    return FindUp(this, &THostClass::IndexedProperties,
                  [&](const THostIndexedProperty& P) { return Default ? P.IsDefault : SameName(P.Name, AName); });
}

const THostField* THostClass::FindField(const QString& AName) const
{
    return FindUp(this, &THostClass::Fields, [&](const THostField& F) { return SameName(F.Name, AName); });
}

THostRegistry& THostRegistry::Instance()
{
    static THostRegistry Registry;
    return Registry;
}

THostClass& THostRegistry::AddClass(const QMetaObject* Meta)
{
    const std::lock_guard<std::mutex> Guard(FLock);
    for (const auto& C : FClasses)
        if (C->Meta == Meta)
            return *C;
    const THostClass* Parent = Meta->superClass() ? FindLocked(Meta->superClass(), true) : nullptr;
    FClasses.push_back(std::make_unique<THostClass>(QString::fromLatin1(Meta->className()), Meta, Parent));
    return *FClasses.back();
}

THostClass& THostRegistry::AddType(const QString& Name, const THostType* Helped)
{
    const std::lock_guard<std::mutex> Guard(FLock);
    for (const auto& C : FClasses)
        if (!C->Meta && SameName(C->Name, Name))
            return *C;
    FClasses.push_back(std::make_unique<THostClass>(Name, nullptr, nullptr));
    FClasses.back()->Helped = Helped;
    return *FClasses.back();
}

const THostClass* THostRegistry::Find(const QMetaObject* Meta, bool Nearest) const
{
    const std::lock_guard<std::mutex> Guard(FLock);
    return FindLocked(Meta, Nearest);
}

const THostClass* THostRegistry::FindLocked(const QMetaObject* Meta, bool Nearest) const
{
    for (; Meta; Meta = Nearest ? Meta->superClass() : nullptr)
        for (const auto& C : FClasses)
            if (C->Meta == Meta)
                return C.get();
    return nullptr;
}

bool HostObjectIs(const QObject* Obj, const QMetaObject* Meta)
{
    return Obj && Meta && Obj->metaObject()->inherits(Meta);
}
