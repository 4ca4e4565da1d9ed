#include "variables.h"

#include "object_handles.h"
#include "script_errors.h"

#include "pressbench/dom/ht_checksums.h"

#include <QObject>

#include <algorithm>

std::uint32_t ScriptNameHash(const QString& Name)
{
    return StrCRC32(Name.toLower());
}

TExVariable::TExVariable(const QString& AName, const THtVarHooks* AHooks, int ADataType, bool AIsTemp)
    : NameHash(ScriptNameHash(AName)), fHooks(AHooks), fIsTemp(AIsTemp), fDataType(ADataType), FName(AName)
{}

TExVariable::~TExVariable()
{
    FreeOwnedRecord();
}

void TExVariable::FireGet() const
{
    if (!fIsTemp && fHooks && fHooks->OnGetVar)
        fHooks->OnGetVar(const_cast<TExVariable&>(*this));
}

Variant TExVariable::Value() const
{
    FireGet();
    return FValue;
}

void TExVariable::FreeOwnedRecord()
{
    if (IsRecord && FValue.IsObject() && FValue.Handle() != 0)
        delete ObjectHandles::Lookup(FValue.Handle());
    IsRecord = false;
}

Variant TExVariable::Converted(const Variant& V) const
{
    switch (fDataType) {
    case varSmallint:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
        // Integer conversion cut to the declared width.
        return Variant::OfInteger(TVarKind(fDataType), V.ToInt64());
    case varInteger: return Variant(V.ToInt32());
    case varSingle:
    case varDouble: return Variant(V.ToDouble());
    case varCurrency:
    case varDate:
    case varBoolean:
    case varInt64:
    case varUInt64: return V.AsType(TVarKind(fDataType));
    case varOleStr:
    case varUString: return V.IsEmpty() || V.IsNull() ? Variant(QString()) : Variant(V.ToString());
    case varAnsiString: return V.IsEmpty() || V.IsNull() ? Variant(QString()) : Variant::OfAnsiString(V.ToString());
    default: return V;
    }
}

void TExVariable::SetValue(const Variant& V)
{
    FMetaObject.reset();
    FreeOwnedRecord();
    FValue = Converted(V);
    if (!fIsTemp && fHooks && fHooks->OnSetVar)
        fHooks->OnSetVar(*this);
}

QObject* TExVariable::AsObject() const
{
    FireGet();
    if (FValue.IsZeroPayload())
        throw EHtScriptException(QStringLiteral("Object %1 is null").arg(FName));
    QObject* Obj = nullptr;
    switch (FValue.Kind()) {
    case varObject:
    case varInt64: Obj = ObjectHandles::Lookup(FValue.RawUInt()); break;
    case varInteger: Obj = ObjectHandles::Lookup(std::uint64_t(std::uint32_t(FValue.RawInt()))); break;
    default: break;
    }
    if (!Obj)
        throw EHtScriptException(QStringLiteral("Object instance expected"));
    return Obj;
}

void TExVariable::SetAsObject(QObject* Obj)
{
    SetValue(Variant::OfObject(ObjectHandles::HandleOf(Obj)));
    IsRecord = IsRecordWrapper(Obj);
}

void TExVariable::SetNull()
{
    FValue = Variant::Null();
}

void TExVariable::Release()
{
    FMetaObject.reset();
    FreeOwnedRecord();
    if (FValue.IsObject())
        FValue.Relabel(varInt64);  // handles are 64-bit: no bits are lost
}

QString TExVariable::DataTypeAsString() const
{
    if (fDataType == varObject && fDataClass)
        return DataClassName;
    return DataTypeName(fDataType);
}

TExVariables::TExVariables(const THtVarHooks* AHooks) : fHooks(AHooks)
{}

TExVariables::~TExVariables() = default;

TExVariable* TExVariables::GetVariable(const QString& Name, bool Add)
{
    const std::uint32_t Hash = ScriptNameHash(Name);
    for (const std::unique_ptr<TExVariable>& V : FList)
        if (V->NameHash == Hash && V->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return V.get();
    return Add ? AddVariable(Name) : nullptr;
}

TExVariable* TExVariables::Append(std::unique_ptr<TExVariable> V)
{
    if (fCount == fSize) {
        fSize += std::max(fSize / 2, 4);
        FList.reserve(size_t(fSize));
    }
    FList.push_back(std::move(V));
    ++fCount;
    return FList.back().get();
}

TExVariable* TExVariables::AddVariable(const QString& Name)
{
    return Append(std::make_unique<TExVariable>(Name, fHooks));
}

TExVariable* TExVariables::AddLocalVariable(const QString& Name, int DataType)
{
    auto V = std::make_unique<TExVariable>(Name, nullptr, DataType);
    if (DataType == varAnsiString || DataType == varUString)
        V->RawValue() = Variant(QString());
    return Append(std::move(V));
}

TExVariable* TExVariables::GetVar(int Index) const
{
    if (Index < 0 || Index >= fCount)
        throw EListError(QStringLiteral("Variable index out of bound"));
    return FList[size_t(Index)].get();
}
