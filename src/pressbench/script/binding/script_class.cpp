#include "script_class.h"

#include "host_invokers.h"
#include "host_values.h"
#include "rtti_method.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/object_handles.h"

#include "platform/reflection/host_reflection.h"

#include <algorithm>

bool TScriptMetaClass::GetCompletionList(THtScriptParser&, QStringList&, const QString&)
{
    return false;
}

TScriptClass::TScriptClass(const QString& AName, const QMetaObject* AHostClass)
    : HostClass(AHostClass), Methods(std::make_unique<THtProcBucketList>()), fName(AName), fDeclaration(AName)
{}

TScriptClass::~TScriptClass()
{
    ObjectHandles::Forget(this);
}

void TScriptClass::SetName(const QString& AName)
{
    fName = AName;
    fDeclaration = AName;
}

void TScriptClass::SetGenericHandler(THtGenericMethodHandler Handler)
{
    FGenericHandler = std::move(Handler);
    if (FGenericHandler)
        FInheritedGenericHandler = FGenericHandler;
}

std::shared_ptr<TScriptMetaClass> TScriptClass::MetaClass() const
{
    if (FMetaClass || !Parent)
        return FMetaClass;
    return Parent->FMetaClass;
}

TScriptClass* TScriptClass::ClassOfType(const THostType* Type)
{
    if (!Type || Type->Kind != THostTypeKind::Class || !Type->MetaType || !FParser)
        return nullptr;
    if (Type->MetaType == HostClass)
        return this;
    if (TScriptClass* C = FParser->FindClassbyHostClass(Type->MetaType))
        return C;
    return FParser->RegisterClass(QString(), {}, Type->MetaType);
}

TScriptFunc* TScriptClass::AddRTTIMethod(const THostMethod& M)
{
    auto F = std::make_unique<TScriptFunc>(true);
    F->SetName(M.Name);
    if (!M.IsClassMethod && !M.IsConstructor)
        F->IsMethod = true;
    else if (!M.IsStatic)
        F->ClassPtr = HostClass;
    F->IsConstructor = M.IsConstructor;
    F->AutoFreeResult = M.IsConstructor;
    F->IsDestructor = M.IsDestructor;
    F->ParamCount = F->MinParamCount = std::min<int>(int(M.Params.size()), MaxScriptParams);
    std::vector<int> Types;
    for (int i = 0; i < F->ParamCount; ++i) {
        const THostParam& P = M.Params[size_t(i)];
        TFuncParam& Q = F->Params[size_t(i)];
        Q.Name = P.Name;
        Q.ParamType = std::uint16_t(DataTypeOfHost(P.Type) | (P.IsOpenArray ? varArray : 0));
        Q.ParamClass = ClassOfType(P.Type);
        Q.VarFlag = P.ByRef;
        Types.push_back(Q.ParamType);
    }
    if (M.IsConstructor) {
        F->ResultType = varObject;
        F->ResultClass = this;
    } else {
        F->ResultType = std::uint16_t(DataTypeOfHost(M.Result));
        F->ResultClass = ClassOfType(M.Result);
    }
    F->Declaration = M.Declaration();
    F->Owner = FParser;
    // Imported methods convert their arguments by the host parameter types,
    // which keep what data type codes lose (classes, pointers, sets, records).
    const auto Method = std::make_shared<THtRTTIMethod>(M);
    F->HostCaller = [Method, Owner = FParser](QObject* AObject, TScriptStack& Stack, int StackTop, int Count,
                                              Variant& Res) {
        Method->DoInvoke(Owner ? *Owner : THtScriptGlobal::Instance(), AObject, nullptr, Count, Stack, StackTop, Res);
    };
    if (TScriptFunc* Kept = Methods->FindOverload(F->FunName(), Types, false)) {
        if (Kept->Declaration.isEmpty())
            Kept->Declaration = F->Declaration;
        return Kept;
    }
    return Methods->Add(std::move(F));
}

void TScriptClass::GetClassMethods()
{
    if (!HostType && HostClass)
        HostType = THostRegistry::Instance().Find(HostClass);
    if (!HostType)
        return;
    if (HostClass == &QObject::staticMetaObject) {
        if (const THostMethod* Create = HostType->FindDeclaredMethod(QStringLiteral("create")))
            AddRTTIMethod(*Create);
        return;
    }
    const auto Visible = [](THostVisibility V) { return V >= THostVisibility::Public; };
    for (const THostMethod& M : HostType->Methods)
        if (Visible(M.Visibility) && M.Complete)
            AddRTTIMethod(M);
    for (const THostProperty& P : HostType->Properties) {
        if (!Visible(P.Visibility))
            continue;
        THtClassProperty& C = ObtainProperty(P.Name, DataTypeOfHost(P.Type), false);
        C.Declaration = P.Declaration();
        C.ResultClass = ClassOfType(P.Type);
    }
    for (const THostIndexedProperty& P : HostType->IndexedProperties) {
        if (!Visible(P.Visibility))
            continue;
        THtClassProperty& C = ObtainProperty(P.Name, DataTypeOfHost(P.Type), P.IsDefault);
        C.Declaration =
            QStringLiteral("property ") + P.Name + QStringLiteral("[]: ") + (P.Type ? P.Type->Name : QString());
        const auto Accessor = [this](const THostMethod* M) -> TScriptFunc* {
            if (!M)
                return nullptr;
            TScriptFunc* F = FindMethod(M->Name, false, M->IsStatic);
            return F ? F : AddRTTIMethod(*M);
        };
        C.Getter = Accessor(P.ReadMethod);
        C.Setter = Accessor(P.WriteMethod);
        if (P.ReadMethod)
            for (const THostParam& I : P.ReadMethod->Params)
                C.IndexTypes.push_back(DataTypeOfHost(I.Type));
    }
    for (const THostField& P : HostType->Fields) {
        if (!Visible(P.Visibility))
            continue;
        THtClassProperty& C = ObtainProperty(P.Name, DataTypeOfHost(P.Type), false);
        C.Declaration = QStringLiteral("field ") + P.Name + (P.Type ? QStringLiteral(": ") + P.Type->Name : QString());
        C.IsField = true;
        C.ResultClass = ClassOfType(P.Type);
    }
}

THtClassProperty& TScriptClass::ObtainProperty(const QString& AName, int ResultType, bool IsDefault)
{
    const QString LName = AName.toLower();
    for (const auto& P : Properties)
        if (P->LName == LName)
            return *P;
    auto P = std::make_unique<THtClassProperty>();
    P->LName = LName;
    P->Name = AName;
    P->ResultType = ResultType;
    P->IsDefault = IsDefault;
    Properties.push_back(std::move(P));
    return *Properties.back();
}

TScriptFunc* TScriptClass::RegisterMethod(const QString& ADeclaration, THostInvoke Addr, bool AutoFreeResult)
{
    std::unique_ptr<TScriptFunc> F(
        FParser->RegisterFunc(ADeclaration, {}, nullptr, nullptr, false, AutoFreeResult, true));
    F->Owner = FParser;
    F->IsMethod = true;
    if (Addr)
        SelectHostCaller(*F, std::move(Addr));
    return Methods->Add(std::move(F));
}

void TScriptClass::RegisterProperty(const QString& AName, const QString& PropType, THostInvoke Getter,
                                    THostInvoke Setter, const QString& IndexType, bool IsDefault)
{
    THtClassProperty& P = ObtainProperty(AName, TypeNameToVarType(PropType), IsDefault);
    if (!IndexType.isEmpty()) {
        P.Getter = RegisterMethod(AName + QStringLiteral("(index: ") + IndexType + QStringLiteral("): ") + PropType,
                                  std::move(Getter));
        P.IndexTypes = {TypeNameToVarType(IndexType)};
        if (Setter)
            P.Setter = RegisterMethod(AName + QStringLiteral("__set(index: ") + IndexType + QStringLiteral("; v: ")
                                          + PropType + u')',
                                      std::move(Setter));
    } else {
        P.Getter = RegisterMethod(AName + QStringLiteral(": ") + PropType, std::move(Getter));
        if (Setter)
            P.Setter = RegisterMethod(AName + QStringLiteral("__set(v: ") + PropType + u')', std::move(Setter));
    }
    P.Declaration = P.Getter->Declaration;
}

void TScriptClass::RegisterField(const QString& AName, const QString& FieldType, THostInvoke Read)
{
    if (FindProperty(AName))
        return;
    THtClassProperty& P = ObtainProperty(AName, TypeNameToVarType(FieldType), false);
    P.Declaration = QStringLiteral("field ") + AName + QStringLiteral(": ") + FieldType;
    P.Getter = RegisterMethod(AName + QStringLiteral(": ") + FieldType, std::move(Read));
}

TScriptFunc* TScriptClass::FindMethod(const QString& AName, bool ClassOnly, bool AllowInherited) const
{
    if (TScriptFunc* F = Methods->Find(AName, ClassOnly))
        return F;
    return AllowInherited && Parent ? Parent->FindMethod(AName, ClassOnly, true) : nullptr;
}

TScriptFunc* TScriptClass::FindMethod(const QString& AName, const std::vector<int>& AParamTypes, bool ClassOnly) const
{
    if (Methods->Bucket(AName))
        return Methods->FindOverload(AName, AParamTypes, ClassOnly);
    return Parent ? Parent->FindMethod(AName, AParamTypes, false) : nullptr;
}

THtClassProperty* TScriptClass::FindProperty(const QString& AName) const
{
    const QString LName = AName.toLower();
    for (const auto& P : Properties)
        if (P->LName == LName)
            return P.get();
    return Parent ? Parent->FindProperty(AName) : nullptr;
}

namespace {

// The family of a default property's index type: numbers, texts (72 is the
// GUID text of the host types) or any.
int IndexFamily(int Type)
{
    if (Type == 72)
        return 3;
    const int Family = (Type & ~varTypeMask) ? 0 : VarTypeFamily(Type);
    return Family <= 3 ? Family : 0;
}

}  // namespace

THtClassProperty* TScriptClass::FindDefaultProperty(int DataType) const
{
    for (const auto& P : Properties) {
        if (!P->IsDefault || !P->Indexed())
            continue;
        const int Family = IndexFamily(P->IndexTypes.front());
        if (Family == 0 || Family == IndexFamily(DataType))
            return P.get();
    }
    return Parent ? Parent->FindDefaultProperty(DataType) : nullptr;
}

bool TScriptClass::HasMethod(const QString& AName) const
{
    if (FindMethod(AName, false, true))
        return true;
    if (HostType)
        for (const THostMethod* M : HostType->GetMethods())
            if (M->Name.compare(AName, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void TScriptClass::GetDeclarations(QStringList& L, bool ClassMethods, const QString& Filter) const
{
    const QString F = Filter.toLower();
    std::vector<TScriptFunc*> All;
    Methods->GetAll(All);
    for (const TScriptFunc* M : All) {
        if (!M->FunName().startsWith(F) || M->FunName().endsWith(u"__set"))
            continue;
        if (!ClassMethods || M->ClassPtr || !M->ObjectPtr)
            L << M->Declaration;
    }
    if (ClassMethods)
        return;
    for (const auto& P : Properties)
        if (P->LName.startsWith(F))
            L << P->Declaration;
    if (Parent && Parent->HostClass != &QObject::staticMetaObject)
        Parent->GetDeclarations(L, false, Filter);
}
