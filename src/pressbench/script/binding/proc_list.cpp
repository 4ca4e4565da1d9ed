#include "script_class.h"

namespace {

bool CallableWithoutInstance(const TScriptFunc& F)
{
    return F.IsConstructor || F.ClassPtr || !F.ObjectPtr;
}

}  // namespace

int VarTypeFamily(int Type)
{
    switch (Type & varTypeMask) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case 21: return 1;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varExtended: return 2;
    case varOleStr:
    case varAnsiString:
    case varUString: return 3;
    case varBoolean: return 4;
    case varObject: return 5;
    default: return 0;
    }
}

bool DeclaredTypeAccepts(int Declared, int Given)
{
    if (Declared == 0 || Given == 0 || Declared == varVariant || Given == varVariant)
        return true;
    if ((Declared & varArray) != (Given & varArray))
        return false;
    const int D = VarTypeFamily(Declared);
    const int G = VarTypeFamily(Given);
    // Integers widen to floats; nil (an Integer 0) may stand for an object,
    // whose conversion then takes only live handles or 0; every other
    // family matches only itself.
    return D == 0 || G == 0 || D == G || (D == 2 && G == 1) || (D == 5 && Given == varInteger);
}

TScriptFunc* THtProcBucketList::Add(std::unique_ptr<TScriptFunc> Func)
{
    const QString Name = Func->FunName();
    return Add(Name, std::move(Func));
}

TScriptFunc* THtProcBucketList::Add(const QString& Name, std::unique_ptr<TScriptFunc> Func)
{
    const QString Key = Name.toLower();
    auto [It, Added] = FItems.try_emplace(Key);
    if (Added)
        FOrder.push_back(Key);
    for (const auto& F : It->second.Items)
        if (F.get() == Func.get())
            return F.get();
    It->second.Items.push_back(std::move(Func));
    return It->second.Items.back().get();
}

const THtProcBucket* THtProcBucketList::Bucket(const QString& Name) const
{
    const auto It = FItems.find(Name.toLower());
    return It == FItems.end() ? nullptr : &It->second;
}

TScriptFunc* THtProcBucketList::Find(const QString& Name, bool ClassOnly) const
{
    const THtProcBucket* B = Bucket(Name);
    if (!B)
        return nullptr;
    for (const auto& F : B->Items)
        if (!ClassOnly || CallableWithoutInstance(*F))
            return F.get();
    return nullptr;
}

TScriptFunc* THtProcBucketList::FindOverload(const QString& Name, const std::vector<int>& ParamTypes,
                                             bool ClassOnly) const
{
    const THtProcBucket* B = Bucket(Name);
    if (!B)
        return nullptr;
    const int Count = int(ParamTypes.size());
    for (const auto& F : B->Items) {
        if (ClassOnly && !CallableWithoutInstance(*F))
            continue;
        if (Count < F->MinParamCount || (F->ParamCount >= 0 && Count > F->ParamCount))
            continue;
        bool Accepts = true;
        for (int i = 0; i < Count && i < MaxScriptParams && F->ParamCount >= 0 && Accepts; ++i)
            Accepts = DeclaredTypeAccepts(F->Params[size_t(i)].ParamType, ParamTypes[size_t(i)]);
        if (Accepts)
            return F.get();
    }
    return nullptr;
}

void THtProcBucketList::GetAll(std::vector<TScriptFunc*>& List) const
{
    for (const QString& Name : FOrder)
        for (const auto& F : FItems.at(Name).Items)
            List.push_back(F.get());
}
